#pragma once

#include <QList>

class QWidget;

namespace zerv {

// The controls of a window that Tab can reach, in reading order: top to bottom, then left to right,
// the controls of a frame (a group box, a framed panel, a scroll area) together where the frame
// stands, a tab control's tab bar before its pages and the pages in their order. Controls placed on
// one row (their tops less than half the smaller height apart) read from left to right. Only what
// shows now is placed (the current page of a tab control, the buttons of the current mode): the rest
// keeps its place in the focus chain until it shows, and a box that takes no focus while its record
// is browsed is left where it is.
QList<QWidget *> readingOrder(QWidget *window);

// The first control of the window, in reading order, that Tab can reach now, a box (a line, text,
// combo or spin box) before the other controls; null if none.
QWidget *firstTabStop(QWidget *window);

// Whether Tab can reach the control now: inside the window, shown, enabled and taking the focus.
bool takesTabNow(const QWidget *control, const QWidget *window);

// A control whose parts (a spin box's line, a grid's cell editor, a tab bar's arrows) go with it:
// Tab reaches it as one.
bool isWholeControl(const QWidget *w);

// Puts the window's controls into the focus chain in reading order, so that Tab and Shift+Tab
// follow it.
void arrangeTabOrder(QWidget *window);

} // namespace zerv
