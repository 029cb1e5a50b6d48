#pragma once

#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

class QPrinter;

namespace zerv {

// The grid of the record windows: read-only rows filled from arrays under a heading row, a current
// cell, click, double-click, key and drag events, sorting on request and printing.
// Rows count from 0; an event on the heading row reports the row HeadingRow.
class Grid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int HeadingRow = -4;

    explicit Grid(QWidget *parent = nullptr);
    // Headings and, optionally, column widths in twips (15 twips a pixel).
    Grid(const QStringList &headings, const QList<int> &widthsTwips = {}, QWidget *parent = nullptr);

    void setColumns(const QStringList &headings, const QList<int> &widthsTwips = {});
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
    void setCell(int row, int column, const QVariant &value);
    // The values of one row.
    QVariantList rowValues(int row) const;

    // Sorts the rows by the column: numbers as numbers, texts without regard to letter case.
    void sortBy(int column, bool ascending = true);

    // Prints the rows under the title, headings on every page; false (nothing printed) for an empty grid.
    bool print(QPrinter *printer, const QString &title) const;
    // Shows the printer dialog and prints; false when the user cancels or the grid is empty.
    bool printWithDialog(const QString &title, QWidget *dialogParent = nullptr);

signals:
    void gridClick(int row, int column);
    void gridDoubleClick(int row, int column);
    // A double click with the right button: the print request.
    void printRequest(int row, int column);
    void gridKeyPress(int key, Qt::KeyboardModifiers modifiers);
    // A drag started from the cell; the drag carries the cell's text.
    void dragStart(int row, int column);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void setUp();
};

} // namespace zerv
