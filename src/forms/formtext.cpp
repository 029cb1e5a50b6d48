/*
 * Pushes a wait cursor on Qt's override stack, or pops that stack until empty.
 */
#include "forms/formtext.h"

#include <QApplication>

namespace zerv {

void setDefaultMousePointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void setHourglassPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

} // namespace zerv
