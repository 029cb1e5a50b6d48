/*
 * Pushes a wait cursor onto Qt's override stack and pops it later, each only if a QGuiApplication
 * existed at construction.
 */
#include "platform/busypointer.h"

#include <QGuiApplication>

namespace zerv {

BusyPointer::BusyPointer()
    : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zerv
