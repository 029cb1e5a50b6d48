#include "pads/padshared.h"

#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/systemhelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <limits>

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QPrintDialog>
#include <QPrinter>

namespace zerv {

namespace {

PadPrinterChooser &printerChooser()
{
    static PadPrinterChooser chooser = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return chooser;
}

} // namespace

void setPadPrinterChooser(PadPrinterChooser chooser)
{
    printerChooser() = std::move(chooser);
}

bool choosePadPrinter(QPrinter &printer, QWidget *parent)
{
    return printerChooser()(printer, parent);
}

bool printPadDrawing(DiagramControl *drawing, QPrinter &printer, const QString &faultText)
{
    const int result = drawing->print(printer);
    setDefaultMousePointer();
    if (result == DiagramPrintOk)
        return true;
    messageBox(kAppTitle, faultText + QString::number(result) + QStringLiteral("!"), MessageButtons::Ok,
               MessageIcon::Information);
    return false;
}

void viewPadDemonstration(const QString &pagePath)
{
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  Is "
                                  "this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question)
        != AnswerYes)
        return;
    const QString host = Settings::value("Data", "DemoHost", "www.travonel.example");
    const QString page = host + pagePath;
    try {
        RunModule(ModuleId::WebPageLauncher, {{"Host", host}, {"PagePath", page}}, "OpenPage");
    } catch (const std::exception &) {
        OpenURL(page);
        setDefaultMousePointer();
    }
}

void showSwimLaneNotesItem(bool shown)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *action = top->findChild<QAction *>(QStringLiteral("mnuDeptSwimLane"))) {
            action->setEnabled(shown);
            action->setVisible(shown);
        }
    }
}

QString padTreeNotesTip()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Tree View Notes") + crlf + crlf
           + "To Open a tree view branch or node, double left click on a node text entry, then click on the + symbol "
           + crlf + crlf + "To focus the drawing pad on a department, double right click on a tree node." + crlf
           + "The selected item will then be highlightd and you can then right click " + crlf
           + "to Zoom In, access drop down menu items etc." + crlf + crlf;
}

PadTree::PadTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setExpandsOnDoubleClick(false);
}

void PadTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (node && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emit nodeDoubleClicked(node, event->button());
    event->accept();
}

void focusPadTreeNode(DiagramControl *drawing, QTreeWidgetItem *node)
{
    drawing->deselectAll();
    if (!node)
        return;
    const QString name = trimSpaces(node->text(0));
    if (!drawing->symbolExists(name) || drawing->symbolCount() == 0)
        return;
    const QList<DiagramSymbol *> symbols = drawing->symbols();
    for (DiagramSymbol *symbol : symbols) {
        if (trimSpaces(symbol->userName()) == name)
            symbol->setSelected(true);
    }
}

PadWheelStep padWheelStep(int delta, int keyState)
{
    // The turn counts by its sign (touchpads send less than a notch).
    PadWheelStep step;
    if (delta == 0)
        return step;
    const bool towardsUser = delta < 0;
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
        const int next = (vertical ? drawing->verticalOrigin() : drawing->horizontalOrigin()) + step.step;
        // An origin is a 16-bit value: a step past it is abandoned.
        if (next > std::numeric_limits<qint16>::max() || next < std::numeric_limits<qint16>::min())
            return;
        if (vertical)
            drawing->setVerticalOrigin(next);
        else
            drawing->setHorizontalOrigin(next);
        drawing->redraw();
    }
}

int scrollPadOrigin(int origin, int step)
{
    if (origin <= 0)
        return 1;
    return qBound(int(std::numeric_limits<qint16>::min()), origin + step, int(std::numeric_limits<qint16>::max()));
}

void scrollPadBy(DiagramControl *drawing, Qt::Orientation orientation, int step)
{
    const bool vertical = orientation == Qt::Vertical;
    const int origin = vertical ? drawing->verticalOrigin() : drawing->horizontalOrigin();
    const int next = scrollPadOrigin(origin, step);
    if (vertical)
        drawing->setVerticalOrigin(next);
    else
        drawing->setHorizontalOrigin(next);
    if (origin > 0)
        drawing->redraw();
}

QWidget *makePadArrows(DiagramControl *drawing, QObject *keyFilter, QWidget *parent)
{
    auto *arrows = new QWidget(parent);
    arrows->setObjectName(QStringLiteral("PVMultiBtn1"));
    auto *grid = new QGridLayout(arrows);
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
    const Arrow all[] = {{"PVMultiBtn1Up", Qt::UpArrow, 0, 1, Qt::Vertical, -100},
                         {"PVMultiBtn1Down", Qt::DownArrow, 2, 1, Qt::Vertical, 100},
                         {"PVMultiBtn1Left", Qt::LeftArrow, 1, 0, Qt::Horizontal, -100},
                         {"PVMultiBtn1Right", Qt::RightArrow, 1, 2, Qt::Horizontal, 100}};
    for (const Arrow &a : all) {
        auto *b = new QToolButton(arrows);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setArrowType(a.arrow);
        if (keyFilter)
            b->installEventFilter(keyFilter);
        grid->addWidget(b, a.row, a.column);
        QObject::connect(b, &QToolButton::clicked, arrows,
                         [drawing, o = a.orientation, s = a.step] { scrollPadBy(drawing, o, s); });
    }
    return arrows;
}

} // namespace zerv
