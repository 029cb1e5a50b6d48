#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

class QPrinter;

namespace zerv {

// The grid of the record windows: rows filled from arrays under a heading row, a current cell,
// click, double-click, right-click, key and drag events, sorting on request and printing.
// Rows count from 0; an event on the heading row reports the row HeadingRow.
//
// While shown, columns fit their headings and cells and the last one takes the room that is left
// (an empty grid shares it among its columns), so nothing is cut while there is room; the widths the window gives are kept for columns that
// take typing (a typed text has room) and until the grid shows.
//
// Cells are read-only unless the window edits: columns given an editor (a choice list that opens on
// one click, a date box, plain text) and the entry row's column 0 take typing only while
// setEditing(true); each change the user makes reports cellEdited. Return on a row reports
// gridDoubleClick for it, as a double click does (below the rows too where that is on).
class Grid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int HeadingRow = -4;
    enum class Editor { None, Text, Choice, Date };

    explicit Grid(QWidget *parent = nullptr);
    // Headings and, optionally, column widths in twips (15 twips a pixel).
    Grid(const QStringList &headings, const QList<int> &widthsTwips = {}, QWidget *parent = nullptr);
    ~Grid() override;

    void setColumns(const QStringList &headings, const QList<int> &widthsTwips = {});
    // Fits the columns to their headings and cells now (the grid does it itself once its rows or
    // size change).
    void fitColumns();
    // Whether the columns share the grid's width as their given widths share theirs, never a column
    // narrower than its heading: no side scrolling, the first column taking what its cells need from
    // the others' room first (a cell still wider is shortened). Off by default.
    void setColumnsShareTheWidth(bool on);
    // Wide enough for every column's heading and cells (up to three quarters of the screen), so a
    // window opens showing its columns.
    QSize minimumSizeHint() const override;
    QString heading(int column) const;
    void setHeading(int column, const QString &text);

    // Empties every row (the columns stay).
    void clearRows();
    // Adds a row at position (-1: after the last one); missing values leave their cells empty.
    // Returns the row's index.
    int addRow(const QVariantList &values, int position = -1);
    void setRows(const QList<QVariantList> &rows);
    int rows() const { return rowCount(); }

    // The value of a cell as it was given; invalid for an empty cell or a cell outside the grid.
    QVariant cell(int row, int column) const;
    QString cellText(int row, int column) const;
    // What the cell shows: its text, a figure's or a date's digits in those of the grid's locale
    // (as its window's boxes show them: Arabic's own), what was given as text as it stands.
    QString shownText(int row, int column) const;
    void setCell(int row, int column, const QVariant &value);
    // The values of one row.
    QVariantList rowValues(int row) const;

    // Dates (QDate, QDateTime) show in the column's format, the date alone; by default
    // defaultDateFormat(), "1 April 2025".
    void setColumnDateFormat(int column, const QString &format);
    QString columnDateFormat(int column) const;
    static QString defaultDateFormat();
    // The text a cell shows for the value.
    static QString valueText(const QVariant &value, const QString &dateFormat);

    // Sorts the rows by the column: numbers as numbers, dates as dates, texts without regard to letter case.
    void sortBy(int column, bool ascending = true);
    // The rows are no longer in a heading's order: the sort mark goes.
    void clearSortMark();

    // Editing. A column's editor (choices for Editor::Choice, in order); the entry row (-1: none),
    // whose column 0 takes text; and whether the window edits now.
    void setColumnEditor(int column, Editor editor, const QStringList &choices = {});
    Editor columnEditor(int column) const { return m_editors.value(column, Editor::None); }
    QStringList columnChoices(int column) const { return m_choices.value(column); }
    void setEntryRow(int row) { m_entryRow = row; }
    int entryRow() const { return m_entryRow; }
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // Whether a left double click on the empty space below the last row reports gridDoubleClick
    // with row -1 (the windows that add a row there); off by default.
    void setDoubleClickBelowRows(bool on) { m_belowRows = on; }
    // Whether the cell takes typing now; whether a cell's editor is open.
    bool cellEditable(int row, int column) const;
    bool isCellEditorOpen() const { return state() == QAbstractItemView::EditingState; }

    // The window's short name for the list; a print without a title goes by it in the printer
    // queue, any other by its title.
    void setPrintName(const QString &name) { m_printName = name; }
    QString printName() const { return m_printName; }
    // What the printer queue calls a print of the list under the title.
    QString jobName(const QString &title) const;

    // Prints the rows under the title, headings on every page; the columns share the page's width by
    // their content and long texts wrap. False (nothing printed) for an empty grid.
    // A PDF file appears only whole; why says what failed for a file the printer writes.
    bool print(QPrinter *printer, const QString &title, QString *why = nullptr) const;
    // Shows the printer dialog and prints; false when the user cancels, the grid is empty or the
    // print fails. A failed print tells the user that nothing was printed, and printFailed() says so.
    bool printWithDialog(const QString &title, QWidget *dialogParent = nullptr);
    bool printFailed() const { return m_printFailed; }
    // Prints on the default printer without a dialog; false for an empty grid or a failed print. With
    // no printer to print on, or a print that fails, tells the user that nothing was printed and why.
    bool printWithoutDialog(const QString &title);
    // Where grid prints go instead of a printer (a PDF file; empty: the printer). For tests and
    // for printing to a file.
    static void setOutputFile(const QString &path);
    static QString outputFile();

signals:
    void gridClick(int row, int column);
    void gridDoubleClick(int row, int column);
    // A double click with the right button: the print request.
    void printRequest(int row, int column);
    void gridKeyPress(int key, Qt::KeyboardModifiers modifiers);
    // A click with the right button on a row (HeadingRow on the headings, -1 below the last row).
    void gridRightClick(int row, int column);
    // The user changed a cell while the window edits.
    void cellEdited(int row, int column);
    // A drag started from the cell; the drag carries the cell's text.
    void dragStart(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void setUp();
    void scheduleFit();
    // The width each column's heading and cells need (0 for a hidden column).
    QList<int> contentWidths() const;
    void shareTheWidth(int room);
    // The width a column's heading needs: the sort mark's room beside the sorted heading only.
    int headingRoom(int column) const;
    bool printTo(QPrinter &printer, const QString &title, QString *why) const;
    bool printRows(QPrinter *printer, const QString &title) const;
    // The columns a print shows: those the user sees.
    QList<int> printedColumns() const;

    QList<int> m_designedWidths; // pixels, by column
    bool m_fitPending = false;
    mutable int m_contentWidth = -1; // the columns' total; -1 until measured again
    QHash<int, Editor> m_editors;
    QHash<int, QString> m_dateFormats;
    QHash<int, QStringList> m_choices;
    int m_entryRow = -1;
    bool m_editing = false;
    bool m_belowRows = false;
    bool m_shareTheWidth = false;
    QString m_printName;
    bool m_printFailed = false;
};

} // namespace zerv
