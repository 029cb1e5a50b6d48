#include "forms/chartsetup.h"

#include "platform/diagram/diagramcontrol.h"
#include "platform/systeminfo.h"

#include <QDir>

namespace zerv {

void setChartDisplayOptions(DiagramControl *drawing, int secondOption)
{
    drawing->setDisplayOption(3, 0);
    drawing->setDisplayOption(7, 1);
    drawing->setDisplayOption(2, secondOption);
    drawing->setDisplayOption(10, 0);
}

void loadChartPalette(DiagramControl *drawing, const char *paletteFile)
{
    for (int i = 1; i <= 3; ++i)
        drawing->setIndexedDisplayOption(700, i, 0);
    drawing->loadPalette(QDir(programFolder()).filePath(QString::fromLatin1(paletteFile)));
    drawing->setGridLines(false);
}

} // namespace zerv
