#pragma once

namespace zerv {

class DiagramControl;

// How a chart window sets up its drawing when it opens.

// Display options 3, 7, 2 (to secondOption) and 10, as every chart window but the process pad
// starts with.
void setChartDisplayOptions(DiagramControl *drawing, int secondOption);
// Options 700/1 to 700/3 off, the palette file read from the program folder, no grid lines.
void loadChartPalette(DiagramControl *drawing, const char *paletteFile);

} // namespace zerv
