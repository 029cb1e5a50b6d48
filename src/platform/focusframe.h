#pragma once

class QAbstractScrollArea;
class QWidget;

namespace zerv {

// A frame in the highlight colour just inside the edge of a box's viewport, painted while the box
// has the focus: the style draws none round a multi-line box or a grid, so a user could not tell
// where the focus is (least of all in an empty grid or a read-only box). Call at the end of the
// viewport's paint.
void paintFocusFrame(QWidget *viewport);

// The same frame on a box whose class is not ours (a list, a tree, an empty one too): painted
// after the viewport's own paint while the box has the focus, and again as the focus comes and
// goes and as the box scrolls.
void keepFocusFrame(QAbstractScrollArea *box);

} // namespace zerv
