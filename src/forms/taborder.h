#pragma once

#include <QList>

class QTabWidget;
class QWidget;

namespace zerv {

// The controls of a window that Tab can reach, in reading order: top to bottom, then left to right,
// the controls of a frame together where the frame stands, a tab control's tab bar before its pages
// and the pages in their order. A frame is a group box, a framed panel, a scroll area, a widget
// marked as one (markAsFrame), and also a frame drawn round its sibling controls (an outline with
// none of its own): it holds the controls whose centres lie inside it. Controls placed on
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

// A widget that draws a frame round controls, its own or its siblings beneath it (a row of buttons
// in a rounded outline): Tab reads it as a frame.
void markAsFrame(QWidget *outline);
bool readsAsFrame(const QWidget *w);

// Controls that the user sees as one group without a frame round them (a block of options under
// one heading): Tab goes through them together, in reading order, where the block stands.
void readTogether(const QList<QWidget *> &controls);
// The controls read together with this one, itself included; empty when it is in no such group.
QList<QWidget *> controlsReadTogether(const QWidget *control);

// Puts the window's controls into the focus chain in reading order, so that Tab and Shift+Tab
// follow it.
void arrangeTabOrder(QWidget *window);

} // namespace zerv
