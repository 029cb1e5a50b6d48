#pragma once

#include <Qt>
#include <QtGlobal>

class QWidget;

namespace zerv {

// The X11 Motif window manager hints (_MOTIF_WM_HINTS): which functions the window manager offers
// and which decorations it draws.
struct MotifHints
{
    enum : quint32 {
        FunctionsFlag = 1u << 0,
        DecorationsFlag = 1u << 1,
        FunctionResize = 1u << 1,
        FunctionMove = 1u << 2,
        FunctionMinimise = 1u << 3,
        FunctionMaximise = 1u << 4,
        FunctionClose = 1u << 5,
        DecorBorder = 1u << 1,
        DecorResizeHandle = 1u << 2,
        DecorTitle = 1u << 3,
        DecorMenu = 1u << 4,
        DecorMinimise = 1u << 5,
        DecorMaximise = 1u << 6,
    };
    quint32 flags = 0;
    quint32 functions = 0;
    quint32 decorations = 0;
};

// A title bar with its border and window menu, never a minimise or maximise button: the close
// button only where the window has one, resizing only where it may be resized.
MotifHints titleBarHints(bool closeButton, bool resizable);

// A window of its own (a message box, a record picker) whose title bar offers no minimise or
// maximise button: asks the window manager for that title bar each time the window is shown, also
// one that draws every button unless told otherwise; the close button as the window's flags say.
// Nothing for a window inside another, or off X11. A later call only changes `resizable`.
void askTitleBarWithoutMinMax(QWidget *window, bool resizable);
bool asksTitleBarWithoutMinMax(const QWidget *window);

// The toolkit's flags for a title bar with the close button only. Without CustomizeWindowHint the
// window manager draws every button whatever the other hints say.
Qt::WindowFlags closeOnlyWindowFlags(Qt::WindowType type);

} // namespace zerv
