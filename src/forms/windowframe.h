#pragma once

#include <functional>

class QWidget;

namespace zerv {

// Closes the window a widget is: its MDI frame when it is a child window of the main window,
// else the widget itself. False when the close was refused.
bool closeChildWindow(QWidget *window);

// Makes a window of its own (a tool window such as the colours window) stay above the main window:
// it becomes a tool window owned by the main window, where there is one.
void keepAboveMainWindow(QWidget *window);

// Closes the window as soon as another child window of the main window becomes active (once per
// window; nothing for a window outside the main window). Its own dialogs do not close it.
void closeWhenDeactivated(QWidget *window);

// Runs activated each time the window's child-window frame becomes the active child window of
// the main window (coming back from another child window); nothing for a window outside the main
// window. Call once the window is in its frame (on its first show).
void whenChildWindowActivated(QWidget *window, const std::function<void()> &activated);

// Centres a child window in the main window's client area, a window of its own on the screen.
void centreWindow(QWidget *window);
// Centres a window of its own on the screen; a child window of the main window keeps its place.
void centreOnScreenUnlessChild(QWidget *window);

// The width a window needs to show its whole title in its title bar beside the frame's buttons.
int titleBarWidth(const QWidget *window);

} // namespace zerv
