#include "platform/grid.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPrinter>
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
    grid.addRow({"Cut"});                 // missing values leave empty cells
    grid.addRow({"Buy", 1, 2}, 0);       // at position 0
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
