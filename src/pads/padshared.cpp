#include "pads/padshared.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/screensettings.h"
#include "forms/systemhelpers.h"
#include "model/modelsession.h"
#include "platform/printdialog.h"
#include "platform/systeminfo.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "platform/texttools.h"


#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrinter>
#include <QUrl>

namespace zerv {

namespace {

PadPrinterChooser &printerChooser()
{
    static PadPrinterChooser chooser = [](QPrinter &printer, QWidget *parent) {
        return execPrintDialog(printer, parent);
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

void applyScoreCardPadOptions(DiagramControl *drawing)
{
    setChartDisplayOptions(drawing, 1);
    loadChartPalette(drawing, DiagramPalette::MainFileName);
}

DiagramSymbol *addPadSymbol(DiagramControl *drawing, const QString &className, const QString &text,
                            const QString &userName, qint32 id, int top, int left, int width, int height)
{
    DiagramSymbolDef symbol;
    symbol.className = className;
    symbol.text = text;
    symbol.userName = userName;
    symbol.userId = id;
    symbol.top = top;
    symbol.left = left;
    symbol.width = width;
    symbol.height = height;
    return drawing->addSymbol(symbol);
}

DiagramSymbol *placePadSymbol(DiagramControl *drawing, const DiagramSymbolDef &def)
{
    DiagramSymbol *symbol = drawing->placeSymbol(def);
    drawing->bringIntoView(symbol);
    return symbol;
}

QString placeholdersNotSavedText(const QString &listed)
{
    return QStringLiteral("Symbols still showing their placeholder text (%1) were not saved: name them first.").arg(listed);
}

void padZoomButton(DiagramControl *drawing, bool in)
{
    drawing->zoom(in ? DiagramZoomIn : DiagramZoomOut, 5);
    if (in && drawing->selectedSymbolCount() == 1) {
        if (DiagramSymbol *symbol = drawing->selectedSymbol())
            drawing->bringIntoView(symbol);
    }
    setDefaultMousePointer();
}

void padZoomRequest(DiagramControl *drawing, int code, int selected)
{
    if (drawing->selectedSymbolCount() != selected)
        return;
    if (code == DiagramZoomRequestIn)
        drawing->zoomIn();
    else if (code == DiagramZoomRequestOut)
        drawing->zoomOut();
}

void closePadWindow(QWidget *pad)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(pad->parentWidget()))
        frame->close();
    else
        pad->close();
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

void runPadPrint(QWidget *pad, const std::function<bool(QPrinter &)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer queue names the job by the pad's caption.
    printer.setDocName(trimSpaces(pad->windowTitle()));
    if (choosePadPrinter(printer, pad))
        print(printer);
    setDefaultMousePointer();
}

void copyPadDrawing(DiagramControl *drawing, const std::function<void(bool)> &capturing)
{
    drawing->selectAllSymbols();
    if (capturing)
        capturing(true);
    drawing->copyPictureToClipboard();
    if (capturing)
        capturing(false);
}

EnhancedButton *addPadButton(QHash<QString, EnhancedButton *> &buttons, const QString &name, const QString &caption,
                             QWidget *pad)
{
    EnhancedButton *b = makeButton(name, caption, pad);
    buttons.insert(name, b);
    b->installEventFilter(pad);
    return b;
}

PadTree *makePadTree(QWidget *pad)
{
    auto *tree = new PadTree(pad);
    tree->setObjectName(QStringLiteral("pvtOrg"));
    tree->setFixedWidth(twipsToPixels(2415));
    return tree;
}

void openPadHelp(const QString &fileName)
{
    const QString help = QDir(programFolder()).filePath(QStringLiteral("help/") + fileName);
    if (FileExists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    setDefaultMousePointer();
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
    // A long name shows whole and the tree scrolls sideways, rather than cutting it short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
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

} // namespace zerv
