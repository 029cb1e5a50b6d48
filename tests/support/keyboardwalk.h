#pragma once

#include <QList>
#include <QStringList>

class QAbstractButton;
class QMenuBar;
class QWidget;

namespace zerv::test {

// The controls of a window that Tab reaches now: shown, enabled, taking the focus by Tab, each whole
// (a spin box with its line, a grid with its cells).
QList<QWidget *> tabStops(QWidget *window);

// The text boxes and grids the window shows now (on the current page of each tab control) that Tab
// cannot reach: one line for each. Empty when the keyboard reaches every one.
QStringList unreachedBoxes(QWidget *window);

// Presses Alt with the underlined letter of each shown, enabled button of the window, as the user
// does at the keyboard of the window the focus is in; the press is caught before the button acts.
// A key that two or more buttons offer is pressed once for each: every press moves the focus on to
// the next of them and presses none. One line for each key that does otherwise (presses another
// button or none, opens a menu of the main window). Empty when every key works its own buttons.
QStringList accessKeyFaults(QWidget *window);

// Opens each menu of the main window by its Alt key, where no button of the window offers that
// key, and leaves it by Escape, as the user does at the keyboard of the window the focus is in. One
// line for the first fault: no menu opened, the menu still open, the keyboard not back on the
// control that had it. Empty when the keyboard came back every time.
QStringList menuLeftFaults(QWidget *window, QMenuBar *menuBar);

// Presses the button by Space with the focus on it, as the user does. Where the button hid itself
// or was disabled, one line when the focus went outside the window, or onto anything but a box to
// type into while the window shows one. Empty otherwise.
QStringList focusFaultsAfterPressing(QWidget *window, QAbstractButton *button);

// Walks the window with Tab from the focus it has, as the user does, once round. One line for
// each fault: the focus outside the window, a control reached twice or never, a step back against
// reading order (top to bottom, then left to right, within each frame and tab page) other than the
// one step from the last control to the first, and a start elsewhere than the first box (the first
// control where no box takes the focus; a folder tree or list standing before every box counts as
// one) unless startsAnywhere. Empty when Tab reads the window.
QStringList tabOrderFaults(QWidget *window, bool startsAnywhere = false);

} // namespace zerv::test
