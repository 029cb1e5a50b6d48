/*
 * Supplies the commands and widgets that several pads use: zooming, printing, copying, help, a row
 * of buttons and a tree beside the drawing. Printing asks one program-wide chooser, which can be
 * replaced. PadTree reports double clicks and their key equivalents through one signal, and keeps
 * the width of its widest row until something changes it. PadCommandRow takes the buttons as its
 * children and works out their places afresh whenever it moves or is resized. Tree and drawing are
 * linked by name: a node's trimmed text is matched with the symbols' user names.
 */
#include "pads/padshared.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/screensettings.h"
#include "forms/systemhelpers.h"
#include "forms/taborder.h"
#include "model/modelsession.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/focusframe.h"
#include "platform/printdialog.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrinter>
#include <QUrl>

namespace zerv {

namespace {

PadPrinterChooser &printerChooser()
{
    // Built at the first call, so it is ready however early a pad or a test asks for it; the
    // reference returned lets setPadPrinterChooser replace it for the whole program.
    static PadPrinterChooser chooser = [](QPrinter &printer, QWidget *parent) {
        return execPrintDialog(printer, parent);
    };
    return chooser;
}

} // namespace

// The chooser must hold a callable: choosePadPrinter calls it unchecked, and an empty
// std::function throws std::bad_function_call.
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

// Top comes before left in the parameters. Both are int, so the compiler does not notice a call
// that swaps them.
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
    return QStringLiteral("Symbols still showing their placeholder text (%1) were not saved: name them first.")
        .arg(listed);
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
    // The count must match exactly: with selected at 1, a request made while two symbols are
    // selected does nothing.
    if (drawing->selectedSymbolCount() != selected)
        return;
    if (code == DiagramZoomRequestIn)
        drawing->zoomIn();
    else if (code == DiagramZoomRequestOut)
        drawing->zoomOut();
}

void closePadWindow(QWidget *pad)
{
    // In a child window the pad is only the content of its frame, so the frame is what must close.
    // The cast also gives null for a pad without a parent, which then closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(pad->parentWidget()))
        frame->close();
    else
        pad->close();
}

void runPadPrint(QWidget *pad, const std::function<bool(QPrinter &)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer queue names the job by the pad's caption.
    printer.setDocName(trimSpaces(pad->windowTitle()));
    // A cancelled choice skips the printing but still resets the pointer below. The result of
    // print is not looked at.
    if (choosePadPrinter(printer, pad))
        print(printer);
    setDefaultMousePointer();
}

void copyPadDrawing(DiagramControl *drawing, const std::function<void(bool)> &capturing)
{
    drawing->selectAllSymbols();
    // The callback is tested before each call because the default is an empty std::function, which
    // throws when called. All symbols are still selected when this method returns.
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
    // Inserting a name a second time replaces the pointer kept in the hash; it does not delete the
    // earlier button.
    buttons.insert(name, b);
    b->installEventFilter(pad);
    return b;
}

PadTree *makePadTree(QWidget *pad)
{
    auto *tree = new PadTree(pad);
    tree->setObjectName(QStringLiteral("pvtOrg"));
    // A twip is 1/1440 inch, so 2415 twips come to 161 pixels on a screen of 96 dots an inch.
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
    // Any answer other than Yes, including closing the box, ends here before a connection is made.
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  Is "
                                  "this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question)
        != AnswerYes)
        return;
    const QString host = Settings::value("Data", "DemoHost", "www.travonel.example");
    // Nothing is put between the two parts, so pagePath has to bring its own leading slash.
    const QString page = host + pagePath;
    try {
        // A launcher that cannot run reports it by an exception, which is what leads to the
        // desktop's browser below.
        RunModule(ModuleId::WebPageLauncher, {{"Host", host}, {"PagePath", page}}, "OpenPage");
    } catch (const std::exception &) {
        OpenURL(page);
        setDefaultMousePointer();
    }
}

void showSwimLaneNotesItem(bool shown)
{
    // The item is looked for by object name under every top-level window, so the pads need no
    // pointer to the main window; windows without it are passed over.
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

PadTree::PadTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // A double click is reported through nodeDoubleClicked instead, so it must not also open or
    // close the branch.
    setExpandsOnDoubleClick(false);
    // Every row is one line of the tree's font: the tree need not ask each of thousands its height.
    setUniformRowHeights(true);
    // A long name shows whole and the tree scrolls sideways, rather than cutting it short.
    header()->setStretchLastSection(false);
    // In this mode the header asks sizeHintForColumn for the width, and does so repeatedly; that
    // is why the answer is kept in m_widest.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each signal below can change which rows show or how wide they are. The handler only drops
    // the kept width; measuring waits until the next time it is asked for.
    const auto changed = [this] { m_widest.reset(); };
    QAbstractItemModel *rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows, &QAbstractItemModel::dataChanged, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
    connect(this, &QTreeView::expanded, this, changed);
    connect(this, &QTreeView::collapsed, this, changed);
    keepFocusFrame(this);
}

void PadTree::doItemsLayout()
{
    m_widest.reset(); // rows may have been hidden or shown
    QTreeWidget::doItemsLayout();
}

qreal PadTree::roughWidth(const QString &text) const
{
    // The character widths hold for one font only, so a changed font starts a new table.
    if (!m_rough || m_rough->font() != font())
        m_rough.emplace(font());
    return m_rough->of(text);
}

int PadTree::sizeHintForColumn(int column) const
{
    // The kept width holds only for the same column, font and indentation. The sign of the
    // indentation records whether the root is decorated: 20 when it is, -20 when not, so switching
    // the decoration also measures again.
    if (!m_widest || m_widest->column != column || m_widest->font != font()
        || m_widest->indentation != (rootIsDecorated() ? indentation() : -indentation()))
        m_widest = Widest{column, widestRow(column), font(), rootIsDecorated() ? indentation() : -indentation()};
    return m_widest->width;
}

int PadTree::widestRow(int column) const
{
    // Each row's width is first reckoned from its characters' own widths, which kerning changes
    // by little; only the rows that may be the widest are then measured as Qt measures them.
    struct Row
    {
        QTreeWidgetItem *item;
        int indent;
        qreal rough;
    };
    std::vector<Row> rows;
    const bool treeColumn = header()->visualIndex(column) == 0;
    const auto indentOf = [&](int level) {
        // Only the column shown first carries the indent. With 20 pixels a level and a decorated
        // root, a row at level 2 starts at (2 + 1) * 20 = 60.
        return treeColumn ? (level + (rootIsDecorated() ? 1 : 0)) * indentation() : 0;
    };
    // A stack instead of recursion. Children are pushed last to first, so rows come off in the
    // order shown. A hidden row is dropped before its children are pushed, which leaves out its
    // whole branch.
    std::vector<std::pair<QTreeWidgetItem *, int>> pending; // the rows shown, with their levels
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back({topLevelItem(i), 0});
    while (!pending.empty()) {
        const auto [item, level] = pending.back();
        pending.pop_back();
        if (item->isHidden())
            continue;
        rows.push_back({item, indentOf(level), indentOf(level) + roughWidth(item->text(column))});
        if (item->childCount() > 0 && item->isExpanded()) { // asking costs a search of the siblings
            for (int i = item->childCount() - 1; i >= 0; --i)
                pending.push_back({item->child(i), level + 1});
        }
    }
    if (rows.empty())
        return -1;
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.rough > b.rough; });
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (const Row &row : rows) {
        // Rows come in falling order of rough width, so the first that cannot win ends the search.
        // With 200 measured, a row reckoned at 180 could reach 180 * 1.05 + 8 = 197 and stops it;
        // one at 183 could reach just over 200 and is measured. The test for widest > 0 makes sure
        // that the first row is measured.
        if (widest > 0 && row.rough * 1.05 + 8 < widest)
            break;
        const QModelIndex index = indexFromItem(row.item, column);
        // The delegate's size leaves out the indent, so it is added here.
        widest = qMax(widest, row.indent + itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return widest;
}

void PadTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (node && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emit nodeDoubleClicked(node, event->button());
    // The base class is not called, so none of Qt's own double-click handling runs, on a node or
    // on empty space.
    event->accept();
}

void PadTree::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter on the numeric keypad arrives with KeypadModifier set; left in, it would match neither
    // of the two cases below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        if (QTreeWidgetItem *node = currentItem())
            emit nodeDoubleClicked(node, mods == Qt::ShiftModifier ? Qt::RightButton : Qt::LeftButton);
        // The key is used up even when there is no current node. Other combinations, such as Ctrl
        // with Return, go on to the base class.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void focusPadTreeNode(DiagramControl *drawing, QTreeWidgetItem *node)
{
    // Done before any check, so a null node or a name without a symbol leaves the drawing with
    // nothing selected.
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

PadCommandRow::PadCommandRow(QWidget *pad, const QList<Place> &places, int rightMargin, Outline outline, int margin)
    : QWidget(pad)
    , m_pad(pad)
    , m_places(places)
    , m_rightMargin(rightMargin)
    , m_outline(outline)
    , m_margin(margin)
{
    markAsFrame(this);
    for (const Place &place : m_places) {
        // The row becomes the parent, so the buttons are deleted with it and their positions count
        // from its left edge.
        place.button->setParent(this);
        // The given or usual width is a minimum: a caption that needs more room widens its button.
        // The size is fixed here, so a longer caption set later does not change it.
        const int width = qMax(place.width > 0 ? place.width : twipsToPixels(855),
                               place.button->minimumSizeHint().width());
        place.button->setFixedSize(width, qMax(twipsToPixels(360), place.button->sizeHint().height()));
    }
}

QSize PadCommandRow::minimumSizeHint() const
{
    // This origin makes the shift zero. With a row width of 0, a last button held to the right
    // margin falls back to directly after the one before it, which gives the narrowest layout.
    const QList<int> xs = positions(leftmost() - m_margin, 0, 0);
    int height = 0;
    int right = 0;
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        height = qMax(height, m_places.at(i).button->height());
        right = qMax(right, xs.at(i) + m_places.at(i).button->width());
    }
    return {right + m_margin, height + 2 * m_margin};
}

int PadCommandRow::leftmost() const
{
    // Needs at least one place; first() must not be called on an empty list.
    int x = m_places.first().x;
    for (const Place &place : m_places)
        x = qMin(x, place.x);
    return x;
}

QList<int> PadCommandRow::positions(int origin, int padWidth, int rowWidth) const
{
    // With the row starting at 100, a margin of 4 and the leftmost place at 90, the shift is 14,
    // and that button lands at 90 + 14 - 100 = 4, just inside the margin. A row that starts far
    // enough left shifts nothing.
    const int shift = qMax(0, origin + m_margin - leftmost());
    QList<int> xs;
    int next = m_margin;
    int previousNext = next;
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        const Place &place = m_places.at(i);
        int x = place.x + shift - origin;
        if (m_rightMargin >= 0 && i == m_places.size() - 1) {
            // With its place at 300, a pad 500 wide and a right margin of 80, the last button goes
            // to 420 from the pad's edge. The next line holds it within the row, but keeping clear
            // of the button before it takes precedence over both.
            x = qMax(place.x, padWidth - m_rightMargin) - origin;
            x = qMin(x, rowWidth - m_margin - place.button->width());
        }
        // A button sharing the place before it only keeps clear of the one before that.
        const int least = place.sharesPrevious ? previousNext : next;
        xs.append(qMax(x, least));
        if (!place.sharesPrevious)
            previousNext = next;
        // Suppose a button at 4 is 57 wide, so next is 63. One sharing its place and 70 wide also
        // stands at 4 and raises next to 76, so the button after them clears the wider of the two,
        // with a gap of 2 pixels.
        next = qMax(place.sharesPrevious ? next : 0, xs.last() + place.button->width() + 2);
    }
    return xs;
}

void PadCommandRow::arrange()
{
    // The places count from the pad's edge, so the row's own offset is needed. It changes when the
    // row moves, which is why a move arranges the buttons as well as a resize. The pad must be an
    // ancestor of the row for mapTo to work.
    const QList<int> xs = positions(mapTo(m_pad, QPoint()).x(), m_pad->width(), width());
    for (qsizetype i = 0; i < m_places.size(); ++i)
        m_places.at(i).button->move(xs.at(i), m_margin);
}

void PadCommandRow::paintEvent(QPaintEvent *)
{
    // Stays null for Outline::Row. For Outline::Buttons it grows to enclose the geometry of all
    // the buttons, hidden ones included, plus the margin.
    QRect around;
    if (m_outline == Outline::Buttons) {
        for (const Place &place : m_places)
            around |= place.button->geometry();
        around.adjust(-m_margin, -m_margin, m_margin, m_margin);
    }
    drawRoundedOutline(this, palette().color(QPalette::Dark), around);
}

} // namespace zerv
