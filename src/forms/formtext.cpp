#include "forms/formtext.h"

#include <QApplication>

namespace zerv {

QString trimSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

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
