#pragma once

#include <Qt>

class QWidget;

namespace zerv {

class DiagramControl;

// The scroll pad beside a drawing (PVMultiBtn1): four arrow buttons, PVMultiBtn1Up, ...Down,
// ...Left and ...Right, each moving one scroll origin of the drawing by 100 of its units.

// Builds the pad as a child of parent, wired to the drawing.
QWidget *makeScrollPad(DiagramControl *drawing, QWidget *parent);
// Where a press takes an origin: from 0 or less to 1 (the step is lost), else by the step, within
// the 16 bits an origin holds.
int scrollPadOrigin(int origin, int step);
// One press: the origin moves as scrollPadOrigin says; the drawing is redrawn only after a step.
void scrollPadStep(DiagramControl *drawing, Qt::Orientation orientation, int step);

// What a turn of the mouse wheel over a drawing does, by its key state and the sign of its turn:
// with Shift the vertical origin moves 100 (down for a turn towards the user), with Ctrl alone the
// horizontal one (left for a turn towards the user); without a key the drawing zooms (out towards
// the user). Other keys, and no turn, do nothing.
struct PadWheelStep
{
    enum Kind { Nothing, Scroll, Zoom } kind = Nothing;
    Qt::Orientation orientation = Qt::Vertical; // Scroll
    int step = 0;                               // Scroll: added to the origin
    int zoomDirection = 0;                      // Zoom: DiagramZoomIn or DiagramZoomOut
};
PadWheelStep padWheelStep(int delta, int keyState);
// Applies the turn (the drawing's wheelTurned event): a scroll is followed by a redraw, a step past
// the 16 bits of an origin is abandoned; a zoom brings the one selected symbol into view.
void padWheelTurned(DiagramControl *drawing, int delta, int keyState);

} // namespace zerv
