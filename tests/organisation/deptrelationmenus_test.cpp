/*
 * Opens the relation, report and league windows from their menus and checks that each works on the
 * department the user picked. The league tests go further and send real mouse events to the grid
 * and its header, to check sorting, column widths and which row a double click acts on. Those
 * tests let pending events run before they measure, since sizes and positions come from the layout
 * as drawn. Grid contents are read through column, which follows the row order at that moment.
 */
#include "forms/catalogreport.h"
#include "forms/popupmenus.h"
#include "model/selection.h"
#include "organisation/frmdeptleague.h"
#include "organisation/frmdeptlists.h"
#include "organisation/frmdeptobjshow.h"
#include "organisation/frmdeptprint.h"
#include "platform/grid.h"
#include "support/nothingcut.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

struct DeptRelationMenuTest : SampleWindowFixture
{
    void popUp(const QString &title, const QString &item)
    {
        setPopupHandler([this, item](QMenu *, QWidget *) { menus->action(item)->trigger(); });
        ShowDeptPopup(title, window.get());
    }
    // Reads the cells from the top row down, so the position of a text in the result is also its
    // row in the grid, until the grid is sorted or filled again.
    static QStringList column(const Grid *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, c);
        return out;
    }
};

} // namespace

TEST_F(DeptRelationMenuTest, DepartmentMenuOpensTheRelationWindows)
{
    popUp("Production", "mnuDeptObjecives");
    auto *objectives = child<frmDeptObjShow>();
    ASSERT_NE(objectives, nullptr);
    EXPECT_EQ(column(objectives->grdDeptObjective, 2), QStringList({"Operational", "Operational"}));
    // A type saved stays.
    objectives->edit();
    // The cell is changed after edit and read again after save, so the check covers what the grid
    // holds once the save is done.
    objectives->grdDeptObjective->setCell(0, 2, "Strategic");
    ASSERT_TRUE(objectives->save());
    EXPECT_EQ(objectives->grdDeptObjective->cellText(0, 2), "Strategic");

    popUp("Production", "mnuDeptProcess");
    auto *processes = child<frmDeptProcess>();
    ASSERT_NE(processes, nullptr);
    EXPECT_GT(processes->grid()->rows(), 0);
    popUp("Production", "mnuResource");
    ASSERT_NE(child<frmDeptResShow>(), nullptr);
    popUp("Production", "mnuStakeholder");
    ASSERT_NE(child<frmDeptStakeholder>(), nullptr);
    Settings::setValue("Data", "EditPlan", "True");
    popUp("Production", "mnuDeptStaffList");
    auto *staff = child<frmDeptKeyPeopleShow>();
    ASSERT_NE(staff, nullptr);
    const QStringList surnames = column(staff->grid(), 3);
    EXPECT_TRUE(surnames.contains("Doyle"));
}

TEST_F(DeptRelationMenuTest, ReportMenusOpenLeaguesOrphansAndCatalogues)
{
    menus->action("mnuSWOTLeagur")->trigger();
    menus->action("mnuSWOTLeagur")->trigger();
    auto *league = child<frmSWOTLeague>();
    ASSERT_NE(league, nullptr);
    EXPECT_GT(league->grdLinks->rows(), 3);
    menus->action("mnuPESTLeague")->trigger();
    ASSERT_NE(child<frmPESTLeague>(), nullptr);
    menus->action("mnuOrphanOrganisation")->trigger();
    ASSERT_NE(child<frmDeptOrphan>(), nullptr);

    const QString pdf = folder.filePath("catalogue.pdf");
    // The output file is set before printing, so the catalogue goes to a PDF in the test's folder
    // whose existence can be checked.
    CatalogueReportJob::setOutputFile(pdf);
    menus->action("mnuOrganisationCatalogue")->trigger();
    auto *catalogue = child<frmDeptCatalogue>();
    ASSERT_NE(catalogue, nullptr);
    catalogue->box("chkHeader")->setChecked(true);
    catalogue->box("chkSWOT")->setChecked(true);
    EXPECT_TRUE(catalogue->print());
    EXPECT_TRUE(QFile::exists(pdf));
    // The output file is set on the class, not on a window, so it is emptied here to keep it from
    // reaching later reports.
    CatalogueReportJob::setOutputFile({});
    menus->action("mnuKeyPersonnelCatalogue")->trigger();
    ASSERT_NE(child<frmKeyPersonnelCatalogue>(), nullptr);
}

TEST_F(DeptRelationMenuTest, DepartmentReportsForThePopupsDepartment)
{
    // The working department is made to differ from the pop-up's. If both were Production, the
    // title check could not tell which of them the window had used.
    session().strCurrentDept = "Sales and Marketing"; // the process pad's working department
    popUp("Production", "mnuDeptReports");
    auto *print = child<frmDeptPrint>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->titleBox()->text(), "Production");
}

TEST_F(DeptRelationMenuTest, LeagueRowsPopUpTheDepartmentMenu)
{
    menus->action("mnuPESTLeague")->trigger();
    auto *league = child<frmPESTLeague>();
    ASSERT_NE(league, nullptr);
    // A title that is not in the league gives -1, which the next check stops before it is used as
    // a row.
    const int row = int(column(league->grdLinks, 0).indexOf("Production"));
    ASSERT_GE(row, 0);
    QString popped;
    setPopupHandler([&](QMenu *menu, QWidget *) {
        popped = menu->objectName();
        menus->action("mnuDeptObjecives")->trigger();
    });
    // Emitting the signal tests the league's answer to a double click without mouse positions. The
    // handler then picks the objectives item, so the window that opens shows which department was
    // passed on.
    emit league->grdLinks->gridDoubleClick(row, 3); // a score cell: the row's department
    EXPECT_EQ(popped, "mnuEntity");
    auto *objectives = child<frmDeptObjShow>();
    ASSERT_NE(objectives, nullptr);
    EXPECT_EQ(objectives->department(), "Production");
}

// A double click on a league's row, made while another window is in front, pops up the menu for the
// department the user saw under the mouse, also in a league sorted on a score or scrolled; the
// list is read again once the click is done.
TEST_F(DeptRelationMenuTest, TheDoubleClickThatBringsALeagueForwardActsOnTheRowClicked)
{
    // The window is made large and active first, because the test depends on which MDI window is
    // in front and on the clicked cell being in view.
    window->resize(1200, 900);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The first pass clicks Production in a sorted league, the second the last row after scrolling
    // to the end; both are places where the row differs from the one a refilled, unscrolled list
    // would show there.
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "sorted");
        menus->action("mnuSWOTLeagur")->trigger();
        auto *league = child<frmSWOTLeague>();
        ASSERT_NE(league, nullptr);
        QCoreApplication::processEvents();
        Grid *grid = league->grdLinks;
        QWidget *heading = grid->horizontalHeader()->viewport();
        // Five pixels inside the left edge of column 1, in the coordinates of the header's
        // viewport, which receives the click.
        const QPoint strengths(grid->horizontalHeader()->sectionViewportPosition(1) + 5, heading->height() / 2);
        QTest::mouseDClick(heading, Qt::LeftButton, {}, strengths);
        // The first double click sorts on the column and the second turns the order round; the
        // check on the top row confirms the order before the test goes on.
        QTest::mouseDClick(heading, Qt::LeftButton, {}, strengths); // high scores first
        ASSERT_EQ(grid->cellText(0, 0), "Sample and Sons");
        // The title is read after the sort, so for the scrolled pass it is the department at the
        // bottom of the sorted list.
        const QString wanted = scrolled ? grid->cellText(grid->rows() - 1, 0) : QStringLiteral("Production");
        const int row = int(column(grid, 0).indexOf(wanted));
        if (scrolled)
            grid->scrollToBottom();
        QCoreApplication::processEvents();
        // The cell's place is worked out after scrolling, since visualRect is relative to the
        // viewport and moves with it. A point outside the viewport would miss the cell, hence the
        // check that follows.
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        ASSERT_TRUE(grid->viewport()->rect().contains(at));

        menus->action("mnuOrphanOrganisation")->trigger(); // another window comes in front
        QCoreApplication::processEvents();
        // The league must be behind another window here, or the double click would not be the one
        // that brings it forward.
        ASSERT_NE(area->activeSubWindow()->widget(), league);
        QString popped;
        // No menu item is chosen; the handler notes the selected department at the moment the menu
        // appears.
        setPopupHandler([&](QMenu *, QWidget *) { popped = selection().strSelectedDept; });
        // This one double click both activates the league and picks a row. Were the list read
        // again in between, the rows would return to title order and the same point could lie on
        // another department.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(area->activeSubWindow()->widget(), league);
        EXPECT_EQ(popped, wanted);
        // Then the list reads in title order again.
        QTRY_COMPARE(grid->cellText(0, 0), QStringLiteral("Brightfix Hardware Supplies"));
        // The handler refers to popped, which ends with this pass, so it is removed before then.
        // The league is closed as well, so that the next pass opens its own.
        setPopupHandler({});
        league->quit();
        QCoreApplication::processEvents();
    }
}

// A league's columns share its width as drawn: Department the wide one, never a side scroll bar,
// nothing cut at the window's own size; a much wider window widens them alike.
TEST_F(DeptRelationMenuTest, ALeaguesColumnsShareItsWidthAsDrawn)
{
    menus->action("mnuPESTLeague")->trigger();
    auto *league = child<frmPESTLeague>();
    ASSERT_NE(league, nullptr);
    QCoreApplication::processEvents();
    Grid *grid = league->grdLinks;
    auto widths = [grid] {
        QList<int> out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->columnWidth(c);
        return out;
    };
    // Checks that the columns fill the viewport to within 4 pixels and never exceed it: in a
    // viewport of 800 the total must be from 796 to 800. The small gap leaves room for widths
    // rounded to whole pixels.
    auto expectShared = [&] {
        const QList<int> w = widths();
        int total = 0;
        for (int c = 0; c < w.size(); ++c) {
            total += w.at(c);
            if (c > 0) {
                EXPECT_GT(w.first(), w.at(c));
            }
        }
        EXPECT_LE(total, grid->viewport()->width());
        EXPECT_GE(total, grid->viewport()->width() - 4);
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    };
    expectShared();
    test::expectNothingCut(league);

    // The league was the last window opened, so the active frame is its frame; resizing that
    // resizes the grid within.
    QMdiSubWindow *frame = area->activeSubWindow();
    frame->resize(1400, 600);
    QCoreApplication::processEvents();
    expectShared();
    const QList<int> wide = widths();
    // The columns after the first should be equal, but sharing out whole pixels may leave them one
    // apart.
    for (int c = 2; c < wide.size(); ++c)
        EXPECT_NEAR(wide.at(c), wide.at(1), 1);
    // The designed ratio is 4980 / 1500 = 3.32, so 3.22 to 3.42 passes; 332 pixels beside 100
    // would match it.
    EXPECT_NEAR(double(wide.first()) / wide.at(1), 4980.0 / 1500.0, 0.1);
}

// A league keeps its designed widths through a sort and the refill that follows it, the department
// names whole; the refill puts the rows back in title order, and the sort mark goes with it.
TEST_F(DeptRelationMenuTest, ALeagueKeepsItsWidthsThroughASortAndDropsItsMarkOnARefill)
{
    for (const char *item : {"mnuSWOTLeagur", "mnuPESTLeague"}) {
        SCOPED_TRACE(item);
        menus->action(item)->trigger();
        LeagueWindow *league = nullptr;
        // Both leagues are reached through their common base type, so the active window is cast
        // instead of being looked up by its own class.
        if (QMdiSubWindow *active = area->activeSubWindow())
            league = qobject_cast<LeagueWindow *>(active->widget());
        ASSERT_NE(league, nullptr);
        Grid *grid = league->grdLinks;
        QCoreApplication::processEvents();
        const auto widths = [&] {
            QList<int> out;
            for (int c = 0; c < grid->columnCount(); ++c)
                out << grid->columnWidth(c);
            return out;
        };
        // Widths and titles are noted before the sort, as the state that the refill has to bring
        // back.
        const QList<int> designed = widths();
        const QStringList titles = column(grid, 0);
        // The middle of the heading is used because a double click near a border between headings
        // can resize a column instead of sorting. With a left edge at 300 and a width of 80 the
        // click lands at 340.
        const int heading = grid->horizontalHeader()->sectionViewportPosition(2) + grid->columnWidth(2) / 2;
        QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                           QPoint(heading, grid->horizontalHeader()->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(widths(), designed);
        // Without this check a click that sorted nothing would let the later checks on order pass
        // unnoticed.
        EXPECT_NE(column(grid, 0), titles) << "sorted on a score";
        EXPECT_EQ(cutTexts(grid), QStringList()) << "after the sort";
        // Read again (as when the user comes back to it): in title order, unmarked, as designed.
        league->fillLeague();
        QCoreApplication::processEvents();
        // fillLeague is called directly here, so the return to title order does not depend on
        // switching windows.
        EXPECT_EQ(column(grid, 0), titles);
        EXPECT_FALSE(grid->horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(widths(), designed);
        league->close();
    }
}
