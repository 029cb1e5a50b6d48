#include "objectives/frmobjcatalogue.h"
#include "objectives/frmobjective.h"
#include "objectives/frmobjectiveorphan.h"
#include "objectives/objectivecatalogue.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

using ObjectiveReportsTest = SampleWindowFixture;

TEST_F(ObjectiveReportsTest, OrphanListsAreBuiltOnceAndOpenTheObjective)
{
    menus->action("mnuOrphanObjectives")->trigger();
    auto *w = child<frmObjectiveOrphan>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grdNoDeptObjective->rows(), 0);
    ASSERT_EQ(w->grdNoObjectiveProcesses->rows(), 1);
    EXPECT_EQ(w->grdNoObjectiveProcesses->cellText(0, 0), "Develop Our People");

    // Built once: the menu again shows the same lists.
    session().dbModel->exec("DELETE FROM dept_objective");
    menus->action("mnuOrphanObjectives")->trigger();
    EXPECT_EQ(child<frmObjectiveOrphan>(), w);
    EXPECT_EQ(w->grdNoDeptObjective->rows(), 0);

    EXPECT_FALSE(w->openObjective(w->grdNoObjectiveProcesses, Grid::HeadingRow));
    ASSERT_TRUE(w->openObjective(w->grdNoObjectiveProcesses, 0));
    auto *objective = child<frmObjective>();
    ASSERT_NE(objective, nullptr);
    EXPECT_TRUE(objective->isNarrow());
    EXPECT_EQ(objective->txtObjectiveName->text(), "Develop Our People");
}

TEST_F(ObjectiveReportsTest, CataloguePrintsEveryObjectiveOnlyWhenTicked)
{
    menus->action("mnuObjectiveCatalogue")->trigger();
    auto *w = child<frmObjCatalogue>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->reportCaptions.size(), 7);
    int printed = 0;
    int sections = 0;
    w->printReport = [&](const TextPrinter &report, QWidget *) {
        ++printed;
        sections = report.sectionCount();
        return true;
    };
    w->print();
    EXPECT_EQ(printed, 0) << "not ticked";
    w->chkCurrentCatalogue->setChecked(true);
    w->print();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(sections, 5);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_FALSE(w->chkCurrentCatalogue->isChecked());

    const QString pdf = folder.filePath("catalogue.pdf");
    ASSERT_TRUE(ObjectiveCatalogueReport(QString(), true).printToPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(ObjectiveCatalogueReport("reduce timber waste", false).sectionCount(), 1);
    EXPECT_TRUE(ObjectiveTaskListReport("Delight Every Customer").printToPdf(folder.filePath("tasks.pdf")));
}

} // namespace
