/*
 * While a KeyboardMenuPoint lives, popupMenuPoint answers its point instead of the mouse cursor's.
 */
#include "platform/menupoint.h"

#include <QCursor>

#include <optional>

namespace zerv {

namespace {

std::optional<QPoint> &keyPoint()
{
    static std::optional<QPoint> point;
    return point;
}

} // namespace

KeyboardMenuPoint::KeyboardMenuPoint(const QPoint &global)
    : m_had(keyPoint().has_value())
    , m_before(keyPoint().value_or(QPoint()))
{
    keyPoint() = global;
}

KeyboardMenuPoint::~KeyboardMenuPoint()
{
    // Nested points must end in reverse order: each puts back what it found, the outermost leaving
    // none.
    if (m_had)
        keyPoint() = m_before;
    else
        keyPoint().reset();
}

QPoint popupMenuPoint()
{
    return keyPoint().value_or(QCursor::pos());
}

} // namespace zerv
