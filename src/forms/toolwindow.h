#pragma once

class QWidget;

namespace zerv {

// The width a window needs to show its whole title in its title bar beside the frame's buttons.
int titleBarWidth(const QWidget *window);

// Makes a window of its own a tool window of its parent, the main window: it stays above the main
// window and is at least as wide as its title needs.
void makeToolWindow(QWidget *window);

} // namespace zerv
