/*
 * Shows rows of values in a table, lets chosen cells be edited, and prints the table. Values are
 * wrapped in items that hold both the value and its shown text; an edit passes from the delegate
 * through the model into the same item and is then announced by a signal. Changes to the model ask
 * for one deferred fit of the column widths. Both print calls, with and without a dialog, end in
 * the same page drawing. A column's date format has to be set before its rows are added, as each
 * item takes its own copy.
 */
#include "platform/grid.h"

#include "platform/dateedit.h"
#include "platform/focusframe.h"
#include "platform/printdialog.h"
#include "platform/prompt.h"
#include "platform/textprinter.h"
#include "platform/wholefile.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTimer>

namespace zerv {

namespace {

// Integer division by this turns a designed width of 1500 twips into 100 pixels.
constexpr int kTwipsPerPixel = 15;

// A cell that keeps the value it was given, shows a date as a date (no time, no ISO text) and
// sorts numbers as numbers and dates as dates.
class GridItem : public QTableWidgetItem
{
public:
    explicit GridItem(const QVariant &value, const QString &dateFormat = Grid::defaultDateFormat())
        : QTableWidgetItem(Grid::valueText(value, dateFormat), QTableWidgetItem::UserType)
        , m_dateFormat(dateFormat)
    {
        // The value goes under UserRole, where cell(), the date comparison and the editors read
        // it. The shown text could not stand in for it: a date and time has lost its time there.
        QTableWidgetItem::setData(Qt::UserRole, value);
        // Whether a cell takes typing is the grid's decision (Grid::edit).
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsEditable);
    }

    QTableWidgetItem *clone() const override { return new GridItem(data(Qt::UserRole), m_dateFormat); }

    // What the user types becomes the cell's value; a date chosen in the date box shows as a date.
    void setData(int role, const QVariant &value) override
    {
        if (role == Qt::EditRole) {
            // Value and text change together, otherwise cell() would return the old value under
            // the new text. A number typed in the plain editor is kept as a string; it still sorts
            // as a number, because the comparison reads the text.
            QTableWidgetItem::setData(Qt::UserRole, value);
            QTableWidgetItem::setData(role, Grid::valueText(value, m_dateFormat));
            return;
        }
        QTableWidgetItem::setData(role, value);
    }

    // Two dates compare by time, two numbers by size, so 9 comes before 10, and the rest as text
    // without regard to case. An empty cell's text is no number and therefore sorts after the
    // numbers.
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        if (isDate(mine) && isDate(theirs))
            return dateTimeOf(mine) < dateTimeOf(theirs);
        bool okA = false;
        bool okB = false;
        const double a = text().toDouble(&okA);
        const double b = other.text().toDouble(&okB);
        if (okA && okB)
            return a < b;
        // With "12" against "abc" this gives true, and false the other way round, which keeps the
        // order consistent for the sort.
        if (okA != okB)
            return okA; // numbers before texts
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }

private:
    static bool isDate(const QVariant &v)
    {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    }
    // A plain date counts as the start of its day, so it sorts before a date and time later on
    // that day and the two kinds can stand in one column.
    static QDateTime dateTimeOf(const QVariant &v)
    {
        return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
    }

    QString m_dateFormat;
};

// One path for the whole program, handed out by reference so that setOutputFile can write it.
// While it is not empty, prints go to that PDF file, without a print dialog or a check of the
// printer.
QString &printOutputFile()
{
    static QString path;
    return path;
}

// Why the printer cannot take a print; empty when it can.
QString unusablePrinter(const QPrinter &printer)
{
    // With no printer set up, the print would silently go to a PDF file without a name.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return QStringLiteral("no printer is set up on this computer, or none is chosen as the default printer.");
    if (!printer.isValid())
        return QStringLiteral("the printer ") + printer.printerName() + QStringLiteral(" cannot be used.");
    return QString();
}

// The editors of the editable cells: a choice list that opens at once, a date box, plain text.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(Grid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        switch (editorOf(index)) {
        case Grid::Editor::Choice: {
            auto *box = new QComboBox(parent);
            box->addItems(m_grid->columnChoices(index.column()));
            // Picking an entry commits and closes at once, so the user need not leave the cell
            // first. The casts are needed because createEditor is const and the signals are not.
            connect(box, &QComboBox::activated, this, [this, box] {
                emit const_cast<GridDelegate *>(this)->commitData(box);
                emit const_cast<GridDelegate *>(this)->closeEditor(box);
            });
            // The view places the editor in its cell after this method returns, so the list waits
            // for the event loop before it opens. With the box as context, the call is dropped if
            // the box is gone by then.
            QTimer::singleShot(0, box, [box] { box->showPopup(); });
            return box;
        }
        case Grid::Editor::Date:
            return new DateEdit(parent);
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    // The choice and date boxes start from the stored value, not from the shown text, as "3 May
    // 2024" would not convert back to a date. The plain editor starts from the text.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::UserRole);
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A value that is not among the choices gives index -1, so the box shows none chosen;
            // setModelData then leaves the cell as it was.
            box->setCurrentIndex(box->findText(value.toString()));
            return;
        }
        if (auto *box = qobject_cast<DateEdit *>(editor)) {
            const QDate date = value.toDate();
            // An empty cell, or one without a readable date, opens on today.
            box->setDate(date.isValid() ? date : QDate::currentDate());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            if (box->currentIndex() < 0)
                return;
            model->setData(index, box->currentText());
        } else if (auto *box = qobject_cast<DateEdit *>(editor)) {
            // A typed date not yet taken (the cell was left at once) is taken, or refused, now.
            box->commitTyping();
            // The date is passed on as a date, so GridItem::setData can keep it and format it for
            // the cell.
            model->setData(index, box->date());
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        // Sent after the model has the value, so a receiver that calls cell() reads the new one.
        // It is sent even when the value is the same as before, but not when no choice was made.
        emit m_grid->cellEdited(index.row(), index.column());
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only painting and measuring use the locale's digits; cellText(), sorting and printing
        // keep the plain ones.
        option->text = m_grid->shownText(index.row(), index.column());
    }

private:
    Grid::Editor editorOf(const QModelIndex &index) const
    {
        // The first cell of the entry row takes plain text even where its column has no editor.
        // This has to agree with cellEditable(), which decides whether an editor is opened at all.
        const Grid::Editor editor = m_grid->columnEditor(index.column());
        if (editor == Grid::Editor::None && index.row() == m_grid->entryRow() && index.column() == 0)
            return Grid::Editor::Text;
        return editor;
    }

    Grid *m_grid;
};

} // namespace

Grid::Grid(QWidget *parent)
    : QTableWidget(parent)
{
    setUp();
}

Grid::Grid(const QStringList &headings, const QList<int> &widthsTwips, QWidget *parent)
    : QTableWidget(parent)
{
    setUp();
    setColumns(headings, widthsTwips);
}

Grid::~Grid()
{
    // The table's model goes with the view's children and resets as it goes: by then this is no
    // longer a Grid, so nothing of the model may reach it.
    disconnect(model(), nullptr, this, nullptr);
}

void Grid::setUp()
{
    // Nothing opens an editor until setEditing(true) changes the triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    // The last column takes the room that is left (fitColumns), without being cut below its text.
    horizontalHeader()->setStretchLastSection(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // The table clones this item when an editor writes to a cell that has none, so a value typed
    // into an empty cell also gets its value and text kept apart.
    setItemPrototype(new GridItem(QVariant()));
    setItemDelegate(new GridDelegate(this));

    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A choice list opens on one click: a double click is the windows' own gesture.
        if (m_editing && columnEditor(column) == Editor::Choice && cellEditable(row, column))
            QAbstractItemView::edit(model()->index(row, column));
        emit gridClick(row, column);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit gridClick(HeadingRow, column); });
    // Rows come one at a time: the columns fit once the window has added them.
    for (auto signal :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsInserted})
        connect(model(), signal, this, &Grid::scheduleFit);
    connect(model(), &QAbstractItemModel::dataChanged, this, &Grid::scheduleFit);
    connect(model(), &QAbstractItemModel::headerDataChanged, this, &Grid::scheduleFit);
    connect(model(), &QAbstractItemModel::modelReset, this, &Grid::scheduleFit);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { emit gridDoubleClick(HeadingRow, column); });
}

// Columns beyond the list of widths get no designed width: contentWidths() then reads 0 for them,
// and shareTheWidth() gives them a weight of 1. Surplus widths are dropped.
void Grid::setColumns(const QStringList &headings, const QList<int> &widthsTwips)
{
    setColumnCount(int(headings.size()));
    setHorizontalHeaderLabels(headings);
    m_designedWidths.clear();
    // -1 marks the measured width as out of date; minimumSizeHint() measures again when it is next
    // asked.
    m_contentWidth = -1;
    for (int c = 0; c < widthsTwips.size() && c < columnCount(); ++c) {
        m_designedWidths.append(widthsTwips.at(c) / kTwipsPerPixel);
        setColumnWidth(c, m_designedWidths.last());
    }
    scheduleFit();
}

void Grid::scheduleFit()
{
    // Only the first change after a measurement tells the layout. Later ones find -1 here, so
    // adding a thousand rows does not ask for a thousand layouts.
    if (m_contentWidth >= 0) {
        m_contentWidth = -1;
        updateGeometry();
    }
    // One queued fit serves a whole run of changes. A hidden grid queues none, because showEvent()
    // fits the columns itself.
    if (m_fitPending || !isVisible())
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        // A resize may have fitted the columns meanwhile and cleared the flag, in which case the
        // queued call has nothing left to do.
        if (m_fitPending)
            fitColumns();
    });
}

QList<int> Grid::contentWidths() const
{
    const QHeaderView *header = horizontalHeader();
    QList<int> widths(columnCount(), 0);
    for (int c = 0; c < columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int width = qMax(header->sectionSizeHint(c), sizeHintForColumn(c));
        // A column that takes typing does not shrink below its designed width, as its cells may
        // still be empty. With a heading of 60, cells of 80 and a design of 120, a read-only
        // column gets 80 and an editable one 120.
        if (columnEditor(c) != Editor::None || (c == 0 && m_entryRow >= 0))
            width = qMax(width, m_designedWidths.value(c));
        widths[c] = width;
    }
    return widths;
}

QSize Grid::minimumSizeHint() const
{
    QSize size = QTableWidget::minimumSizeHint();
    if (m_contentWidth < 0) {
        // The sum is kept until scheduleFit() discards it, since layouts ask for this size often
        // and measuring the columns reads their cells.
        m_contentWidth = 0;
        for (int width : contentWidths())
            m_contentWidth += width;
    }
    const QScreen *shown = screen();
    const int most = shown ? shown->availableGeometry().width() * 3 / 4 : 1024;
    // Room for the vertical scroll bar is counted even while none is shown, so its appearing does
    // not cut into the columns. Columns of 500, a frame of 1 and a bar of 16 ask for 518, limited
    // to 1440 on a screen 1920 wide.
    const int wanted = m_contentWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    size.setWidth(qMax(size.width(), qMin(wanted, most)));
    return size;
}

void Grid::fitColumns()
{
    // Cleared at the start, so a fit called directly also cancels a queued one, while a change
    // made from here on can queue another.
    m_fitPending = false;
    const QHeaderView *header = horizontalHeader();
    QList<int> widths = contentWidths();
    int last = -1;
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        total += widths.at(c);
        last = c;
    }
    if (last < 0)
        return;
    // The room beside a vertical scroll bar that the rows will need.
    int room = viewport()->width();
    // The row header is hidden, but its length is still the height of all rows together. Taking
    // off the bar's width beforehand avoids a fit that is too wide as soon as the bar appears.
    if (!verticalScrollBar()->isVisible() && verticalHeader()->length() > viewport()->height())
        room -= verticalScrollBar()->sizeHint().width();
    if (m_shareTheWidth) {
        shareTheWidth(room);
        return;
    }
    // The room that is left goes to the last column; an empty grid shares it among its columns,
    // so that no heading stands cramped beside one wide empty column.
    if (total < room && rowCount() == 0) {
        QList<int> shown;
        for (int c = 0; c < columnCount(); ++c) {
            if (!header->isSectionHidden(c))
                shown.append(c);
        }
        // Three columns of 80, 60 and 59 in a room of 300 leave 101: each gets 33 and the last
        // also the remainder of 2, giving 113, 93 and 94.
        const int spare = room - total;
        for (int c : shown)
            widths[c] += spare / int(shown.size());
        widths[last] += spare % int(shown.size());
    } else if (total < room) {
        // When the columns need more than the room, neither branch applies: they keep their
        // content widths and the grid scrolls sideways.
        widths[last] += room - total;
    }
    for (int c = 0; c < columnCount(); ++c) {
        if (!header->isSectionHidden(c) && columnWidth(c) != widths.at(c))
            setColumnWidth(c, widths.at(c));
    }
}

void Grid::setColumnsShareTheWidth(bool on)
{
    m_shareTheWidth = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    scheduleFit();
}

// Each column first gets room in proportion to its designed width, then the first takes what its
// cells lack from the others. Take designs of 100, 100 and 200 in a room of 400, with a first
// column needing 160 and other headings of 50 and 60: the second gives 50, the third 10, and the
// widths end as 160, 50 and 190.
void Grid::shareTheWidth(int room)
{
    const QHeaderView *header = horizontalHeader();
    QList<int> shown;
    int given = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (!header->isSectionHidden(c)) {
            shown.append(c);
            // A weight of at least 1 keeps a column without a designed width visible, and keeps
            // the sum that is divided by below above zero.
            given += qMax(1, m_designedWidths.value(c, 1));
        }
    }
    if (shown.isEmpty())
        return;
    QList<int> widths(columnCount(), 0);
    int others = 0;
    for (int c : std::as_const(shown)) {
        widths[c] = qMax(headingRoom(c), room * qMax(1, m_designedWidths.value(c, 1)) / given);
        if (c != shown.first())
            others += widths.at(c);
    }
    const int first = shown.first();
    // Without rows only the heading counts, so the first column of an empty grid takes nothing
    // beyond that from the others.
    const int needed = qMax(headingRoom(first), rowCount() > 0 ? sizeHintForColumn(first) : 0);
    // The first column's cells take room from the others, down to their headings.
    for (int c : std::as_const(shown)) {
        if (c == first || room - others >= needed)
            continue;
        // The columns give from left to right, each down to its heading, until the first has
        // enough; those further right may keep their full share.
        const int spare = widths.at(c) - headingRoom(c);
        const int taken = qMin(spare, needed - (room - others));
        widths[c] -= taken;
        others -= taken;
    }
    // What integer division left over ends up here too. If the headings alone are wider than the
    // room, the first column still keeps its heading.
    widths[first] = qMax(headingRoom(first), room - others);
    for (int c : std::as_const(shown)) {
        if (columnWidth(c) != widths.at(c))
            setColumnWidth(c, widths.at(c));
    }
}

int Grid::headingRoom(int column) const
{
    const QHeaderView *header = horizontalHeader();
    const int hint = header->sectionSizeHint(column);
    // The header keeps the sort mark's room beside every heading, though only one shows it.
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() == column)
        return hint;
    const int mark = header->sizeHint().height() + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A hint of 90 with a header 20 high and a margin of 4 leaves 66 for a heading without the
    // mark.
    return qMax(1, hint - mark);
}

void Grid::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // Changes made while the grid was hidden queued no fit, so the columns are fitted here before
    // the first paint.
    fitColumns();
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    if (isVisible())
        fitColumns();
}

QString Grid::heading(int column) const
{
    const QTableWidgetItem *item = horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

void Grid::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *item = horizontalHeaderItem(column))
        item->setText(text);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

// Headings, column editors and date formats stay; only the cells and rows go.
void Grid::clearRows()
{
    clearContents();
    setRowCount(0);
}

int Grid::addRow(const QVariantList &values, int position)
{
    // A position outside the rows, such as the 9th in a grid of five, adds the row at the end. The
    // row actually used is returned.
    const int row = position < 0 || position > rowCount() ? rowCount() : position;
    insertRow(row);
    for (int c = 0; c < values.size() && c < columnCount(); ++c) {
        // An invalid value gets no item, so cell() returns an invalid value for it again. Values
        // beyond the last column are dropped.
        if (values.at(c).isValid())
            setItem(row, c, new GridItem(values.at(c), columnDateFormat(c)));
    }
    return row;
}

void Grid::setRows(const QList<QVariantList> &rows)
{
    clearRows();
    // The rows are made in one step before they are filled, which reports one insertion instead of
    // one per row; setItem also needs its row to exist.
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &values = rows.at(r);
        for (int c = 0; c < values.size() && c < columnCount(); ++c) {
            if (values.at(c).isValid())
                setItem(r, c, new GridItem(values.at(c), columnDateFormat(c)));
        }
    }
}

QString Grid::defaultDateFormat()
{
    return QStringLiteral("d MMMM yyyy");
}

QString Grid::valueText(const QVariant &value, const QString &dateFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(dateFormat);
    // The time is left out of the text only; the item still keeps it in its value.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(dateFormat);
    return value.toString();
}

void Grid::setColumnDateFormat(int column, const QString &format)
{
    m_dateFormats.insert(column, format);
}

QString Grid::columnDateFormat(int column) const
{
    return m_dateFormats.value(column, defaultDateFormat());
}

QVariant Grid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->data(Qt::UserRole) : QVariant();
}

QString Grid::cellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

QString Grid::shownText(int row, int column) const
{
    const QString text = cellText(row, column);
    const QLocale shownIn = locale();
    const QString zero = shownIn.zeroDigit();
    // Nothing needs changing for a locale with plain digits. A zero digit of more than one UTF-16
    // unit cannot be used in the replacement below, which adds to a single unit, so the text stays
    // plain.
    if (zero == QLatin1String("0") || zero.size() != 1)
        return text;
    const int type = cell(row, column).typeId();
    const bool date = type == QMetaType::QDate || type == QMetaType::QDateTime;
    const bool figure = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                        || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    // Text such as a code "A12" keeps its digits as entered, since it is not an amount or a date.
    if (!date && !figure)
        return text;
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        // The digits of a script follow one another from its zero: with a zero at U+0660, a 7
        // becomes U+0667. Points and minus signs change in numbers alone, as in a date they are
        // separators.
        if (c >= u'0' && c <= u'9')
            shown += QChar(char16_t(zero.at(0).unicode() + (c.unicode() - u'0')));
        else if (figure && c == u'.')
            shown += shownIn.decimalPoint();
        else if (figure && c == u'-')
            shown += shownIn.negativeSign();
        else
            shown += c;
    }
    return shown;
}

void Grid::setCell(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // setItem deletes the item that was there, whereas takeItem hands it to the caller, hence the
    // delete below. Deleting null where the cell was empty does nothing.
    if (value.isValid())
        setItem(row, column, new GridItem(value, columnDateFormat(column)));
    else
        delete takeItem(row, column);
}

QVariantList Grid::rowValues(int row) const
{
    QVariantList values;
    for (int c = 0; c < columnCount(); ++c)
        values.append(cell(row, c));
    return values;
}

void Grid::sortBy(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    // This sorts once. Automatic sorting is off, so rows added afterwards stay where they were put
    // until the next call.
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void Grid::clearSortMark()
{
    if (horizontalHeader()->isSortIndicatorShown()) {
        horizontalHeader()->setSortIndicatorShown(false);
        // The room a heading needs depends on whether the mark is shown, so the widths are worked
        // out again.
        scheduleFit();
    }
}

void Grid::setColumnEditor(int column, Editor editor, const QStringList &choices)
{
    if (editor == Editor::None)
        m_editors.remove(column);
    else
        m_editors.insert(column, editor);
    m_choices.insert(column, choices);
    // Whether a column has an editor decides if its designed width is a lower limit, so the widths
    // may change.
    scheduleFit();
}

void Grid::setEditing(bool editing)
{
    if (!editing && state() == QAbstractItemView::EditingState) {
        // An open editor hands its value over before the window reads the cells.
        const auto editors = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Open editors are direct children of the viewport. Each goes through the delegate's
        // setModelData, so cellEdited can be sent from here, while m_editing is still true.
        for (QWidget *editor : editors) {
            if (editor->isVisible()) {
                commitData(editor);
                // NoHint closes the editor without moving on to open the next cell.
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
        }
    }
    m_editing = editing;
    // These triggers apply to the whole grid; Grid::edit then turns away the cells that are not
    // editable.
    setEditTriggers(editing ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

bool Grid::cellEditable(int row, int column) const
{
    if (!m_editing || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    // A negative entry row means there is none, and cannot match because the row has been checked
    // to be 0 or more.
    return columnEditor(column) != Editor::None || (row == m_entryRow && column == 0);
}

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The items all carry the editable flag, so this test is what keeps read-only cells closed,
    // whichever trigger or direct call asks for an editor.
    if (!index.isValid() || !cellEditable(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void Grid::setOutputFile(const QString &path)
{
    printOutputFile() = path;
}

QString Grid::outputFile()
{
    return printOutputFile();
}

bool Grid::printTo(QPrinter &printer, const QString &title, QString *why) const
{
    // The set output file wins over whatever format and file the printer already had.
    if (!printOutputFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printOutputFile());
    }
    return print(&printer, title, why);
}

bool Grid::printWithoutDialog(const QString &title)
{
    if (rowCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Without a dialog the user sees no printer at all: say why nothing came out.
    QString why = printOutputFile().isEmpty() ? unusablePrinter(printer) : QString();
    // A reason found beforehand skips the print altogether. Otherwise printing may fill in its own
    // reason, and the general sentence serves when it gives none.
    if (!why.isEmpty() || !printTo(printer, title, &why)) {
        Prompt::current().tell(QStringLiteral("The Travonel"),
                               QStringLiteral("Nothing was printed: ")
                                   + (why.isEmpty() ? QStringLiteral("the printer could not be used.") : why),
                               Prompt::Icon::Warning);
        return false;
    }
    return true;
}

namespace {

// The page's width shared out over the columns by their content: when all fit, each column takes
// the room in proportion to its widest text; when not, the narrow ones keep their width and the
// wide ones share what is left alike (their texts wrap).
QList<double> columnWidths(const QList<double> &natural, double pageWidth)
{
    QList<double> widths = natural;
    double total = 0;
    for (double w : natural)
        total += w;
    if (natural.isEmpty() || total <= 0)
        return widths;
    if (total <= pageWidth) {
        // Natural widths of 50 and 100 on a page of 300 become 100 and 200.
        for (double &w : widths)
            w = w / total * pageWidth;
        return widths;
    }
    QList<bool> open(natural.size(), true);
    double room = pageWidth;
    int openCount = int(natural.size());
    // A column no wider than an equal share is settled at its own width, which can only raise the
    // share of the others, so the test is repeated. For 60, 110 and 400 on a page of 300, the
    // share of 100 settles the first, the next of 120 the second, and the third gets the remaining
    // 130.
    for (bool settled = false; !settled && openCount > 0;) {
        settled = true;
        const double share = room / openCount;
        for (int c = 0; c < natural.size(); ++c) {
            if (open[c] && natural[c] <= share) {
                open[c] = false;
                room -= natural[c];
                --openCount;
                settled = false;
            }
        }
    }
    for (int c = 0; c < natural.size(); ++c) {
        if (open[c])
            widths[c] = room / openCount;
    }
    return widths;
}

} // namespace

QList<int> Grid::printedColumns() const
{
    QList<int> columns;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            columns.append(c);
    }
    return columns;
}

QString Grid::jobName(const QString &title) const
{
    // The printer queue names the job by the list's title; the print name stands in without one.
    return title.trimmed().isEmpty() ? m_printName : title.trimmed();
}

bool Grid::print(QPrinter *printer, const QString &title, QString *why) const
{
    // An empty grid gives false without a reason, so a caller has to look at the row count to tell
    // this from a failure.
    if (!printer || rowCount() == 0 || columnCount() == 0)
        return false;
    return printWhole(
        *printer, [&] { return printRows(printer, title); }, why);
}

bool Grid::printRows(QPrinter *printer, const QString &title) const
{
    // The name has to be set before the painter begins, as the job starts with it.
    if (!jobName(title).isEmpty())
        printer->setDocName(jobName(title));
    QPainter painter;
    if (!painter.begin(printer))
        return false;

    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The painter's origin is the corner of the printable area, not of the paper, so the margins
    // in the page rectangle's position must not be added again.
    const QRectF area(0, 0, page.width(), page.height());
    QFont bodyFont = plainLettersFont(font());
    // A font set in pixels reports a point size of -1 and is printed at 9 points; smaller fonts
    // are raised to 8.
    bodyFont.setPointSizeF(qMax(8.0, bodyFont.pointSizeF() > 0 ? bodyFont.pointSizeF() : 9.0));
    QFont headFont = bodyFont;
    headFont.setBold(true);
    QFont titleFont = bodyFont;
    titleFont.setBold(true);
    titleFont.setPointSizeF(bodyFont.pointSizeF() * 1.4);

    const QList<int> columns = printedColumns();
    if (columns.isEmpty()) {
        painter.end();
        return false;
    }
    QList<QStringList> texts; // the heading row, then the rows
    texts.append(QStringList());
    for (int c : std::as_const(columns))
        texts.first().append(heading(c));
    for (int r = 0; r < rowCount(); ++r) {
        QStringList row;
        for (int c : std::as_const(columns))
            row.append(cellText(r, c));
        texts.append(row);
    }

    painter.setFont(bodyFont);
    const double lineHeight = painter.fontMetrics().height() * 1.3;
    const double pad = lineHeight * 0.2;
    // A cell's text wraps at word boundaries, and inside a word too long for its column.
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QList<double> natural(columns.size(), 0.0);
    for (int i = 0; i < texts.size(); ++i) {
        // Measured for the printer, whose pixels are far finer than the screen's; screen metrics
        // would make the columns much too narrow.
        const QFontMetricsF metrics(i == 0 ? headFont : bodyFont, printer);
        for (int k = 0; k < columns.size(); ++k) {
            // The widest line of a cell counts, not its whole text, since line breaks are kept in
            // print. The extra unit gives rounding some slack, so a text that just fits does not
            // wrap.
            for (const QString &line : texts.at(i).at(k).split(QLatin1Char('\n')))
                natural[k] = qMax(natural[k], metrics.horizontalAdvance(line) + 2 * pad + 1);
        }
    }
    // A column without heading or text would otherwise have hardly more than its padding.
    for (double &w : natural)
        w = qMax(w, 4 * pad);
    const QList<double> widths = columnWidths(natural, area.width());

    // The height of a row whose cells wrap in their columns.
    auto rowHeight = [&](const QStringList &row, const QFont &f) {
        painter.setFont(f);
        double height = lineHeight;
        for (int k = 0; k < row.size(); ++k) {
            // The box is practically endless in height, so the measured height depends on the
            // wrapping alone. The width stays at least 1 where a narrow column is used up by its
            // padding.
            const QRectF box(0, 0, qMax(1.0, widths.at(k) - 2 * pad), 1e6);
            height = qMax(height, painter.boundingRect(box, row.at(k), wrap).height() + 2 * pad);
        }
        // One long cell may not take more than half a page; drawRow clips the text that goes
        // beyond. The limit holds for the heading row too.
        return qMin(height, area.height() / 2);
    };
    auto drawRow = [&](double y, const QStringList &row, const QFont &f, double height) {
        painter.setFont(f);
        double x = area.left();
        for (int k = 0; k < row.size(); ++k) {
            const QRectF cellRect(x + pad, y + pad, widths.at(k) - 2 * pad, height - 2 * pad);
            painter.save();
            painter.setClipRect(cellRect);
            painter.drawText(cellRect, row.at(k), wrap);
            painter.restore();
            x += widths.at(k);
        }
        painter.drawLine(QPointF(area.left(), y + height), QPointF(area.right(), y + height));
    };

    const double headHeight = rowHeight(texts.first(), headFont);
    int pageNumber = 1;
    // Draws the title, page number and headings, and returns where the first row goes. It reads
    // the page number when called, so the number has to be raised before.
    auto startPage = [&]() -> double {
        double y = area.top();
        painter.setFont(titleFont);
        const double titleHeight = painter.fontMetrics().height() * 1.5;
        painter.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.setFont(bodyFont);
        painter.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(pageNumber));
        y += titleHeight;
        drawRow(y, texts.first(), headFont, headHeight);
        return y + headHeight;
    };

    double y = startPage();
    bool rowOnPage = false;
    for (int i = 1; i < texts.size(); ++i) {
        const double height = rowHeight(texts.at(i), bodyFont);
        // The very first row is drawn even if it does not fit, as a new page would offer no more
        // room. After a page turn the row is drawn without a second test, so a page does not end
        // up with headings alone.
        if (rowOnPage && y + height > area.bottom()) {
            if (!printer->newPage()) {
                painter.end();
                return false;
            }
            ++pageNumber;
            y = startPage();
        }
        drawRow(y, texts.at(i), bodyFont, height);
        y += height;
        rowOnPage = true;
    }
    // Ending the painter finishes the job, and an error may show only then, so the printer's state
    // is read after it.
    return painter.end() && printer->printerState() != QPrinter::Error && printer->printerState() != QPrinter::Aborted;
}

bool Grid::printWithDialog(const QString &title, QWidget *dialogParent)
{
    // Reset first, so that after a false result the flag tells a failed print from a cancelled
    // dialog or an empty list.
    m_printFailed = false;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog offers a file named after the job.
    printer.setDocName(jobName(title));
    if (printOutputFile().isEmpty()) {
        if (!execPrintDialog(printer, dialogParent ? dialogParent : this))
            return false;
    }
    QString why;
    if (printTo(printer, title, &why))
        return true;
    // An empty list prints nothing by design; anything else that prints nothing has failed.
    if (rowCount() > 0 && !printedColumns().isEmpty()) {
        m_printFailed = true;
        // Where printing gave no reason, the printer's final settings decide the wording: the user
        // may have chosen a PDF file in the dialog, and then the file is named.
        if (why.isEmpty())
            why = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
                      ? QStringLiteral("the file \"%1\" could not be written.")
                            .arg(QDir::toNativeSeparators(printer.outputFileName()))
                      : QStringLiteral("the printer could not be used.");
        Prompt::current().tell(QStringLiteral("The Travonel"), QStringLiteral("Nothing was printed: ") + why,
                               Prompt::Icon::Warning);
    }
    return false;
}

void Grid::mousePressEvent(QMouseEvent *event)
{
    // The base goes first, so the clicked row is already current when the signal arrives. A click
    // outside the cells is reported as -1 for both row and column.
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        emit gridRightClick(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    }
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The cell is looked up before the base class handles the event, because that sends signals
    // whose receivers may change the rows.
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const int column = index.isValid() ? index.column() : -1;
    if (event->button() == Qt::RightButton) {
        // A right double click ends here, so it does not also count as a double click on the row.
        emit printRequest(row, column);
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (index.isValid())
        emit gridDoubleClick(row, column);
    else if (m_belowRows)
        emit gridDoubleClick(-1, columnAt(int(event->position().x())));
}

void Grid::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (hasFocus())
        paintFocusFrame(viewport()); // an empty grid shows it has the focus too
}

void Grid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    // Whether paintEvent draws the frame depends on the focus, and the frame runs along the whole
    // edge, so repainting the current cell would not be enough.
    viewport()->update();
}

void Grid::focusOutEvent(QFocusEvent *event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // Sent before the grid acts on the key. The current row is read afterwards, so a change made
    // by a receiver is taken into account.
    emit gridKeyPress(event->key(), event->modifiers());
    // Return acts as a double click does: on the current row, or below the rows where the window
    // adds a row there (an empty grid too); so does Space on a cell the user cannot type into.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // In an empty grid the current row is -1, which is not editable, so Space works there as
    // Return does.
    const bool space = event->key() == Qt::Key_Space && !cellEditable(currentRow(), currentColumn());
    // The keypad's Enter carries a modifier of its own, which was removed above; with Ctrl, Shift
    // or Alt the key goes to the base class. While an editor is open, Return belongs to it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || space) && mods == Qt::NoModifier
        && !isCellEditorOpen()) {
        const int row = currentRow();
        const int column = qMax(0, currentColumn());
        if (row >= 0 && row < rowCount())
            emit gridDoubleClick(row, column);
        else if (m_belowRows)
            emit gridDoubleClick(-1, column);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void Grid::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0)
        return;
    // Sent before the drag begins, since exec() returns only after the drop and a receiver may
    // need to know the source row during it.
    emit dragStart(row, column);
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The drag carries the cell's plain text, from the first column when none is current. The drag
    // object takes over the data.
    mime->setText(cellText(row, column < 0 ? 0 : column));
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

} // namespace zerv
