/*
 * Checks the child process window on the sample model, opened from the menu or filled through
 * SetData, and the ProcessMeasureStore query that lists children. The menu command takes no
 * process name, so the fixture first moves the session's process handle and the selection to the
 * wanted process.
 */
#include "processes/frmchildprocess.h"

#include "model/selection.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "processes/processmeasurestore.h"
#include "support/samplewindowfixture.h"

#include <QLineEdit>

namespace zerv::test {

namespace {

const QString kDesign = QStringLiteral("Design New Product Range");

struct FrmChildProcessTest : SampleWindowFixture
{
    void onProcess(const QString &name)
    {
        RecordHandle &rs = session().rsProcess;
        rs.setIndex("process_name");
        rs.seek("=", name);
        selection().strSelectedProcess = name;
    }
};

} // namespace

TEST_F(FrmChildProcessTest, PopUpListsTheLiveChildrenButNotTheSelfParentedTop)
{
    onProcess(kDesign);
    WindowRegistry::runMenuCommand("mnuChildProcess");
    auto *w = child<frmChildProcess>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtProcessName->text(), kDesign);
    QStringList listed;
    for (int r = 0; r < w->grdProcess->rows(); ++r)
        listed << w->grdProcess->cellText(r, 0);
    // The design process is its own parent, so a bare match on the parent name would list it too.
    EXPECT_EQ(listed, (QStringList{"Research Market Trends", "Prototype New Design", "Approve Design for Production"}));
}

TEST_F(FrmChildProcessTest, MarkedChildrenAndMarkedParentsListNothing)
{
    session().dbModel->exec("UPDATE process SET recstate = 'D' WHERE process_name = 'Prototype New Design'");
    EXPECT_EQ(ProcessMeasureStore::childProcesses(kDesign),
              (QStringList{"Research Market Trends", "Approve Design for Production"}));
    // Two children are still live here, yet a marked parent lists none.
    session().dbModel->exec("UPDATE process SET recstate = 'D' WHERE process_name = ?", {kDesign});
    EXPECT_TRUE(ProcessMeasureStore::childProcesses(kDesign).isEmpty());
    EXPECT_TRUE(ProcessMeasureStore::childProcesses("No such process").isEmpty());
    auto *w = new frmChildProcess;
    // A name of blanks counts as none passed.
    w->SetData("  ");
    WindowRegistry::showWindow(w);
    EXPECT_EQ(w->txtProcessName->text(), "No Process Passed!");
    EXPECT_EQ(w->grdProcess->rows(), 0);
}

} // namespace zerv::test
