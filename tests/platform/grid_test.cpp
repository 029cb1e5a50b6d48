#include "platform/grid.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zerv;

namespace {

QStringList column(const Grid &grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid.rows(); ++r)
        values.append(grid.cellText(r, c));
    return values;
}

} // namespace

TEST(Grid, RowsFromArraysUnderTheHeadings)
{
    Grid grid({"Process", "Days", "Hours"}, {3000, 600, 600});
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.heading(1), "Days");
    EXPECT_EQ(grid.columnWidth(0), 200); // twips to pixels
    grid.addRow({"Make", 3, 6});
    grid.addRow({"Cut"});          // missing values leave empty cells
    grid.addRow({"Buy", 1, 2}, 0); // at position 0
    EXPECT_EQ(column(grid, 0), QStringList({"Buy", "Make", "Cut"}));
    EXPECT_EQ(grid.cell(1, 1), QVariant(3));
    EXPECT_FALSE(grid.cell(2, 1).isValid());
    EXPECT_FALSE(grid.cell(9, 9).isValid());
    EXPECT_EQ(grid.rowValues(0), QVariantList({"Buy", 1, 2}));
    grid.setCurrentCell(1, 0);
    EXPECT_EQ(grid.currentRow(), 1);
    grid.setRows({{"X", 1}, {"Y", 2}});
    EXPECT_EQ(grid.rows(), 2);
    grid.clearRows();
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(grid.columnCount(), 3);
}

// A figure or a date shows in the digits of the grid's locale, as the boxes beside it show theirs;
// a text shows as it was given, and the cell keeps its value and text.
TEST(Grid, FiguresAndDatesShowInTheLocalesDigits)
{
    const QLocale arabic(QLocale::Arabic, QLocale::SaudiArabia);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const struct
    {
        QVariant value;
        const QLocale *locale;
        const char *shown;
    } cases[] = {
        {12.5, &arabic, "١٢٫٥"},
        {-3, &arabic, "\u061C-٣"},
        {qint64(1200), &arabic, "١٢٠٠"},
        {QDate(2027, 3, 5), &arabic, "٥ March ٢٠٢٧"},
        {QStringLiteral("Line 2"), &arabic, "Line 2"}, // typed text as typed
        {QStringLiteral("£47.92"), &arabic, "£47.92"}, // a window's own text
        {12.5, &british, "12.5"},
        {QDate(2027, 3, 5), &british, "5 March 2027"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        Grid grid({"Value"});
        grid.setLocale(*c.locale);
        grid.addRow({c.value});
        EXPECT_EQ(grid.shownText(0, 0), QString::fromUtf8(c.shown));
        EXPECT_EQ(grid.cell(0, 0), c.value);
    }
}

TEST(Grid, SortsNumbersAsNumbersAndTextsWithoutCase)
{
    Grid grid({"Name", "Score"});
    grid.setRows({{"beta", 10}, {"Alpha", 9}, {"gamma", 100}});
    grid.sortBy(1);
    EXPECT_EQ(column(grid, 1), QStringList({"9", "10", "100"}));
    grid.sortBy(0);
    EXPECT_EQ(column(grid, 0), QStringList({"Alpha", "beta", "gamma"}));
    grid.sortBy(1, false);
    EXPECT_EQ(column(grid, 1), QStringList({"100", "10", "9"}));
}

TEST(Grid, ReportsClicksDoubleClicksAndPrintRequests)
{
    Grid grid({"Name", "Score"});
    grid.resize(400, 300);
    grid.show();
    grid.setRows({{"A", 1}, {"B", 2}});
    QSignalSpy clicks(&grid, &Grid::gridClick);
    QSignalSpy doubles(&grid, &Grid::gridDoubleClick);
    QSignalSpy prints(&grid, &Grid::printRequest);

    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first(), QVariantList({1, 1}));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_GE(doubles.size(), 1);
    EXPECT_EQ(doubles.last(), QVariantList({1, 1}));

    emit grid.horizontalHeader()->sectionDoubleClicked(0);
    EXPECT_EQ(doubles.last(), QVariantList({Grid::HeadingRow, 0}));

    QTest::mouseDClick(grid.viewport(), Qt::RightButton, {}, cell.center());
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, cell.center());
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.first(), QVariantList({1, 1}));
}

TEST(Grid, PrintsItsRowsUnderTheTitle)
{
    test::TestFolder folder;
    Grid grid({"KPI", "Weight"});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("empty.pdf"));
    EXPECT_FALSE(grid.print(&printer, "Scorecard"));
    EXPECT_FALSE(QFile::exists(folder.filePath("empty.pdf")));

    for (int i = 0; i < 200; ++i) // more than one page
        grid.addRow({QString("KPI %1").arg(i), i});
    printer.setOutputFileName(folder.filePath("grid.pdf"));
    EXPECT_TRUE(grid.print(&printer, "Scorecard"));
    QFile pdf(folder.filePath("grid.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2); // headings repeat on each page
}

TEST(Grid, ReportsRightClicksOnRows)
{
    Grid grid({"Name", "Score"});
    grid.resize(400, 300);
    grid.show();
    grid.setRows({{"A", 1}, {"B", 2}});
    QSignalSpy rights(&grid, &Grid::gridRightClick);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(1, 0)).center());
    ASSERT_EQ(rights.size(), 1);
    EXPECT_EQ(rights.first(), QVariantList({1, 0}));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, QPoint(5, grid.viewport()->height() - 5));
    EXPECT_EQ(rights.last(), QVariantList({-1, -1}));
}

TEST(Grid, ReportsADoubleClickBelowTheRowsOnlyWhenAsked)
{
    Grid grid({"Name", "Score"});
    grid.resize(400, 300);
    grid.show();
    grid.setRows({{"A", 1}});
    QSignalSpy doubles(&grid, &Grid::gridDoubleClick);
    const QPoint below(5, grid.viewport()->height() - 5);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(doubles.isEmpty());
    grid.setDoubleClickBelowRows(true);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, below);
    ASSERT_EQ(doubles.size(), 1);
    EXPECT_EQ(doubles.first(), QVariantList({-1, 0}));
}

// Return, Enter and Space on the current row act as a double click does; Space in a cell the user
// types into is typed.
TEST(Grid, KeysOnTheCurrentRowActAsADoubleClick)
{
    Grid grid({"Name", "Score"});
    grid.resize(400, 300);
    grid.show();
    grid.setRows({{"A", 1}, {"B", 2}});
    grid.setFocus();
    grid.setCurrentCell(1, 0);
    QSignalSpy doubles(&grid, &Grid::gridDoubleClick);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(&grid, key);
    EXPECT_EQ(doubles.size(), 3);
    EXPECT_EQ(doubles.last(), QVariantList({1, 0}));

    grid.setEntryRow(1);
    grid.setEditing(true);
    ASSERT_TRUE(grid.cellEditable(1, 0));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(doubles.size(), 3) << "typed into the cell";
}

TEST(Grid, CellsTakeTypingOnlyWhereAndWhileTheWindowEdits)
{
    Grid grid({"Objective", "Quadrant", "Status", "Due"});
    grid.resize(600, 300);
    grid.show();
    grid.setRows({{"Grow", "Economic", "N/K"}, {}});
    grid.setColumnEditor(2, Grid::Editor::Choice, {"Strategic", "Principal"});
    grid.setColumnEditor(3, Grid::Editor::Date);
    grid.setEntryRow(1);
    EXPECT_FALSE(grid.cellEditable(0, 2)); // not editing yet
    grid.setEditing(true);
    EXPECT_TRUE(grid.cellEditable(0, 2));
    EXPECT_TRUE(grid.cellEditable(1, 3));
    EXPECT_TRUE(grid.cellEditable(1, 0)); // the entry row's title
    EXPECT_FALSE(grid.cellEditable(0, 0));
    EXPECT_FALSE(grid.cellEditable(1, 1));

    QSignalSpy edited(&grid, &Grid::cellEdited);
    // One click opens the choice list; picking an entry is the cell's new value.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
    auto *choice = grid.viewport()->findChild<QComboBox *>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 2);
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    EXPECT_EQ(grid.cell(0, 2), QVariant("Principal"));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.first(), QVariantList({0, 2}));

    // Typing into the entry row's empty title cell; leaving edit hands over the open editor's text.
    grid.setCurrentCell(1, 0);
    QTest::keyClicks(&grid, "N"); // a typed key opens the cell's editor
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ew");
    grid.setEditing(false);
    EXPECT_EQ(grid.cellText(1, 0), "New");
    EXPECT_EQ(grid.cell(1, 0), QVariant("New"));
    EXPECT_FALSE(grid.isCellEditorOpen());

    // Outside edit a click opens nothing.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
    QApplication::processEvents();
    EXPECT_FALSE(grid.isCellEditorOpen());
}

TEST(Grid, PrintedColumnsShareThePageByTheirContentAndLongTextsWrap)
{
    test::TestFolder folder;
    // Columns far too narrow on screen, as a window may leave them.
    Grid grid({"Resource Title", "Strengths", ""}, {300, 300, 300});
    const QStringList names
        = {"Finance and Administration of the Northern Region Distribution Warehouse Number Seven and its Annexe",
           QString(150, QChar('W')), // one word wider than the page
           "Van"};
    for (const QString &name : names)
        grid.addRow({name, 12, " "});
    grid.hideColumn(2);
    const QString path = folder.filePath("wide.pdf");
    Grid::setOutputFile(path);
    EXPECT_TRUE(grid.printWithDialog("Resource Orphans No Scorecard"));
    Grid::setOutputFile({});

    const QStringList pages = test::pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // Every text whole, wrapped or not; nothing elided.
    QString flat = pages.first();
    flat.remove(QRegularExpression("\\s"));
    for (const QString &text : names + QStringList{"Resource Orphans No Scorecard", "Resource Title", "Strengths"})
        EXPECT_TRUE(flat.contains(QString(text).remove(' '))) << qPrintable(text);
    EXPECT_FALSE(pages.first().contains("...")); // no elided text
}

TEST(Grid, PrintsWithoutADialogUnderItsJobName)
{
    test::TestFolder folder;
    Grid grid({"Dept"});
    grid.setPrintName("deptres");
    EXPECT_EQ(grid.printName(), "deptres");
    Grid::setOutputFile(folder.filePath("list.pdf"));
    EXPECT_FALSE(grid.printWithoutDialog("Empty")); // nothing to print
    grid.addRow({"Sales"});
    EXPECT_TRUE(grid.printWithoutDialog("Department Resource List Sales"));
    EXPECT_TRUE(grid.printWithDialog("Again")); // the output file stands in for the dialog
    Grid::setOutputFile({});
    QFile pdf(folder.filePath("list.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// An empty grid shares its room among its columns: no heading stands cramped beside a wide last
// column; its first rows then fit the columns to their text again.
TEST(Grid, AnEmptyGridSharesItsRoomAmongItsColumns)
{
    Grid grid({"Resource Role", "Task", "Parent Process", "Cost", "Days", "Hours", "Minutes"});
    grid.resize(700, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    int all = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        all += grid.columnWidth(c);
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c) + 40) << c;
    }
    EXPECT_EQ(all, grid.viewport()->width());
    EXPECT_LT(grid.columnWidth(6), grid.viewport()->width() / 3);

    grid.addRow({"CNC Router", "Cut and Machine Timber", "Make and Deliver Garden Furniture", "120.00", "0", "2", "30"});
    const QFontMetrics fm = grid.fontMetrics();
    QTRY_VERIFY(grid.columnWidth(2) > fm.horizontalAdvance("Make and Deliver Garden Furniture"));
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance("Cut and Machine Timber"));
}

// Shown, the columns fit their headings and cells whatever widths the window gave, and the last one
// takes the room that is left; the grid asks for room for all of them.
TEST(Grid, ColumnsFitTheirTextAndTheLastTakesTheRest)
{
    Grid grid({"Parent Process", "Start date", "Note"}, {600, 6000, 300});
    grid.addRow({"Make and Deliver Garden Furniture", "1 April 2025", "x"});
    grid.resize(900, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QFontMetrics fm = grid.fontMetrics();
    QTRY_VERIFY(grid.columnWidth(0) > fm.horizontalAdvance("Make and Deliver Garden Furniture"));
    // The designed 400 pixels of the second column give way to its text.
    EXPECT_LT(grid.columnWidth(1), 200);
    EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance("1 April 2025"));
    const int all = grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2);
    EXPECT_EQ(all, grid.viewport()->width());
    EXPECT_GE(grid.minimumSizeHint().width(),
              grid.columnWidth(0) + grid.columnWidth(1) + grid.horizontalHeader()->sectionSizeHint(2));

    // A longer text widens its column once it is in.
    const int before = grid.columnWidth(1);
    grid.setCell(0, 1, "Wednesday, 1 April 2025 at the works");
    QTRY_VERIFY(grid.columnWidth(1) > before);
    EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance("Wednesday, 1 April 2025 at the works"));
}
