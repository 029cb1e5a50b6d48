/*
 * Opens two report windows from their menu actions and checks what they list and print. The orphan
 * lists are read from their grids, and a grid row then opens the objective it names. The catalogue
 * is printed to a PDF in the test's folder; since a PDF is only checked by its size, the wording
 * is checked on the catalogue text instead.
 */
#include "forms/catalogreport.h"
#include "objectives/frmobjcatalogue.h"
#include "objectives/frmobjective.h"
#include "objectives/frmobjectiveorphan.h"
#include "objectives/objectivecatalogue.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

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

    // The heading row names no objective, so it opens nothing; row 0 opens the name read from the
    // grid above.
    EXPECT_FALSE(w->openObjective(w->grdNoObjectiveProcesses, Grid::HeadingRow));
    ASSERT_TRUE(w->openObjective(w->grdNoObjectiveProcesses, 0));
    auto *objective = child<frmObjective>();
    ASSERT_NE(objective, nullptr);
    EXPECT_TRUE(objective->isNarrow());
    EXPECT_EQ(objective->txtObjectiveName->text(), "Develop Our People");
}

TEST_F(ObjectiveReportsTest, CataloguePrintsEveryObjectiveOnlyWhenTicked)
{
    // Child windows become active only in an active main window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    menus->action("mnuObjectiveCatalogue")->trigger();
    auto *w = child<frmObjCatalogue>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->reportCaptions.size(), 7);
    const QString pdf = folder.filePath("catalogue.pdf");
    CatalogueReportJob::setOutputFile(pdf);
    w->print();
    // This check must come before the second print, which does create the file.
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "not ticked";
    w->chkCurrentCatalogue->setChecked(true);
    w->print();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The output file is set on the job class, not on this window, so it would outlast the test if
    // left set.
    CatalogueReportJob::setOutputFile({});
    // Coming back to the catalogue from another active child window clears the tick.
    QMdiSubWindow *other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    bringForward(frameOf(w));
    EXPECT_FALSE(w->chkCurrentCatalogue->isChecked());

    const QString all = ObjectiveCatalogueText(QString(), true);
    EXPECT_EQ(all.count("Objective Title: "), 5);
    // The title and each part's caption head what follows them.
    EXPECT_TRUE(all.contains(TextPrinter::headingLine("Objective Title: Reduce Timber Waste") + "\n\n"
                             + TextPrinter::headingLine("Objective Description") + "\n"));
    // A search by name ignores letter case and picks one of the five objectives.
    EXPECT_EQ(ObjectiveCatalogueText("reduce timber waste", false).count("Objective Title: "), 1);
    EXPECT_TRUE(ObjectiveTaskListReport("Delight Every Customer").printToPdf(folder.filePath("tasks.pdf")));
}

} // namespace
