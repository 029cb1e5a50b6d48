#pragma once

#include <QPoint>

namespace zerv {

// Where a pop-up menu opens: under the mouse, or, while a key opens it (Shift+F10, the Menu key),
// at the place the control the keyboard works on gives.
class KeyboardMenuPoint
{
public:
    explicit KeyboardMenuPoint(const QPoint &global);
    ~KeyboardMenuPoint();
    KeyboardMenuPoint(const KeyboardMenuPoint &) = delete;
    KeyboardMenuPoint &operator=(const KeyboardMenuPoint &) = delete;

private:
    bool m_had;
    QPoint m_before;
};

QPoint popupMenuPoint();

} // namespace zerv
