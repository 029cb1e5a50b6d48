#include "forms/catalogreport.h"
#include "organisation/frmdeptleague.h"
#include "organisation/frmdeptlists.h"
#include "organisation/frmdeptobjshow.h"
#include "organisation/frmdeptprint.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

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
    CatalogueReportJob::setOutputFile(pdf);
    menus->action("mnuOrganisationCatalogue")->trigger();
    auto *catalogue = child<frmDeptCatalogue>();
    ASSERT_NE(catalogue, nullptr);
    catalogue->box("chkHeader")->setChecked(true);
    catalogue->box("chkSWOT")->setChecked(true);
    EXPECT_TRUE(catalogue->print());
    EXPECT_TRUE(QFile::exists(pdf));
    CatalogueReportJob::setOutputFile({});
    menus->action("mnuKeyPersonnelCatalogue")->trigger();
    ASSERT_NE(child<frmKeyPersonnelCatalogue>(), nullptr);
}

TEST_F(DeptRelationMenuTest, DepartmentReportsForThePopupsDepartment)
{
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
    const int row = int(column(league->grdLinks, 0).indexOf("Production"));
    ASSERT_GE(row, 0);
    QString popped;
    setPopupHandler([&](QMenu *menu, QWidget *) {
        popped = menu->objectName();
        menus->action("mnuDeptObjecives")->trigger();
    });
    emit league->grdLinks->gridDoubleClick(row, 3); // a score cell: the row's department
    EXPECT_EQ(popped, "mnuEntity");
    auto *objectives = child<frmDeptObjShow>();
    ASSERT_NE(objectives, nullptr);
    EXPECT_EQ(objectives->department(), "Production");
}
