/*
 * Moves a drawing's two scroll origins, from four arrow buttons or from the mouse wheel. A
 * button's click runs scrollPadStep, which reads one origin, has scrollPadOrigin work out the next
 * and writes it back. A wheel turn goes through padWheelStep, which only decides, and
 * padWheelTurned, which acts on the decision. Neither path keeps state between calls: the origins
 * live in the drawing.
 */
#include "forms/scrollpad.h"

#include "forms/taborder.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"

#include <QGridLayout>
#include <QToolButton>
#include <QWidget>

#include <limits>

namespace zerv {

QWidget *makeScrollPad(DiagramControl *drawing, QWidget *parent)
{
    auto *pad = new QWidget(parent);
    pad->setObjectName(QStringLiteral("PVMultiBtn1"));
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    struct Arrow
    {
        const char *name;
        Qt::ArrowType arrow;
        int row, column;
        Qt::Orientation orientation;
        int step;
    };
    const Arrow arrows[] = {{"PVMultiBtn1Up", Qt::UpArrow, 0, 1, Qt::Vertical, -100},
                            {"PVMultiBtn1Down", Qt::DownArrow, 2, 1, Qt::Vertical, 100},
                            {"PVMultiBtn1Left", Qt::LeftArrow, 1, 0, Qt::Horizontal, -100},
                            {"PVMultiBtn1Right", Qt::RightArrow, 1, 2, Qt::Horizontal, 100}};
    QList<QWidget *> buttons;
    for (const Arrow &a : arrows) {
        auto *b = new QToolButton(pad);
        buttons.append(b);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setArrowType(a.arrow);
        grid->addWidget(b, a.row, a.column);
        // The step and orientation are copied into the handler because the array they come from is
        // gone once the pad is built. With the drawing as context object, the connection ends when
        // the drawing is destroyed.
        QObject::connect(b, &QToolButton::clicked, drawing,
                         [drawing, o = a.orientation, s = a.step] { scrollPadStep(drawing, o, s); });
    }
    // One control to the keyboard: Tab goes through its arrows before it goes on.
    readTogether(buttons);
    return pad;
}

int scrollPadOrigin(int origin, int step)
{
    // From 50 a step of -100 gives -50, and the next press gives 1 whichever arrow it was.
    if (origin <= 0)
        return 1;
    // The sum is made in int and then held at the limit: 32700 + 100 becomes 32767.
    return qBound(int(std::numeric_limits<qint16>::min()), origin + step, int(std::numeric_limits<qint16>::max()));
}

void scrollPadStep(DiagramControl *drawing, Qt::Orientation orientation, int step)
{
    const bool vertical = orientation == Qt::Vertical;
    const int origin = vertical ? drawing->verticalOrigin() : drawing->horizontalOrigin();
    const int next = scrollPadOrigin(origin, step);
    if (vertical)
        drawing->setVerticalOrigin(next);
    else
        drawing->setHorizontalOrigin(next);
    // Tests the origin as it was before the press, so a step from 50 to -50 is still redrawn.
    if (origin > 0)
        drawing->redraw();
}

PadWheelStep padWheelStep(int delta, int keyState)
{
    // The turn counts by its sign (touchpads send less than a notch).
    PadWheelStep step;
    if (delta == 0)
        return step;
    const bool towardsUser = delta < 0;
    // Shift is tested as one bit, so Shift with Ctrl scrolls vertically; Ctrl is compared whole,
    // so Ctrl with a key other than Shift falls through to Nothing.
    if (keyState & DiagramShiftKey) {
        step.kind = PadWheelStep::Scroll;
        step.orientation = Qt::Vertical;
        step.step = towardsUser ? 100 : -100;
    } else if (keyState == 0) {
        step.kind = PadWheelStep::Zoom;
        step.zoomDirection = towardsUser ? DiagramZoomOut : DiagramZoomIn;
    } else if (keyState == DiagramCtrlKey) {
        step.kind = PadWheelStep::Scroll;
        step.orientation = Qt::Horizontal;
        step.step = towardsUser ? -100 : 100;
    }
    return step;
}

void padWheelTurned(DiagramControl *drawing, int delta, int keyState)
{
    const PadWheelStep step = padWheelStep(delta, keyState);
    if (step.kind == PadWheelStep::Zoom) {
        drawing->zoom(step.zoomDirection, 5);
        if (drawing->selectedSymbolCount() == 1) {
            if (DiagramSymbol *symbol = drawing->selectedSymbol())
                drawing->bringIntoView(symbol);
        }
    } else if (step.kind == PadWheelStep::Scroll) {
        const bool vertical = step.orientation == Qt::Vertical;
        // Unlike a button, the wheel steps from 0 or less as from anywhere else: 0 goes to -100,
        // not to 1.
        const int next = (vertical ? drawing->verticalOrigin() : drawing->horizontalOrigin()) + step.step;
        // From 32700 a step of 100 is dropped and the origin stays, where a button would go on to
        // 32767.
        if (next > std::numeric_limits<qint16>::max() || next < std::numeric_limits<qint16>::min())
            return;
        if (vertical)
            drawing->setVerticalOrigin(next);
        else
            drawing->setHorizontalOrigin(next);
        drawing->redraw();
    }
}

} // namespace zerv
