#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace zerv::test {

// The shown, enabled controls under root that a user clicks or types into: buttons, check and
// option boxes, line and text boxes, combo and spin boxes, grids and lists, tab bars and diagrams.
// A line box inside a combo or spin box goes with its owner.
QList<QWidget *> clickableControls(QWidget *root);

// Clicks at a point of a top-level window as the mouse does: the window system's click, which the
// widget hierarchy hands to whatever lies there.
void clickInWindow(QWidget *topLevel, QPoint at);

// The controls under root that the mouse does not reach at their centres, one line each: what
// `childAt` finds there from the control's frame (its child-window frame or its own window), and
// which widget a real click there reaches. The clicks are swallowed before anything acts on them.
// Empty when every control takes its clicks.
QStringList controlsCoveredFromTheMouse(QWidget *root);

} // namespace zerv::test
