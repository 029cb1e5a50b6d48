#pragma once

#include <QStringList>

class QWidget;

namespace zerv::test {

// What a shown window cuts at its present size, one line each: its caption in the title bar, a
// control its parents hide (controlsOutOfSight), a label, button or check box too narrow for its
// text, a tab elided or pushed out of its bar, a grid heading or cell narrower than its text or
// out of the grid's view. Empty when everything shows whole.
QStringList cutTexts(QWidget *window);

// Fails the running test with the cut texts of the window, named after its title.
void expectNothingCut(QWidget *window);

} // namespace zerv::test
