// A process's cycle cost reads the same in every window that shows it: worked out from its tasks as
// the process window works it out, and never written by showing it.
#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "processes/frmprocess.h"
#include "processes/frmprocessshow.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace zerv;
using namespace zerv::test;

namespace {

using OneCycleCost = SampleWindowFixture;

TEST_F(OneCycleCost, TheProcessDetailsShowTheCycleCostTheProcessWindowWorksOut)
{
    // Stored costs that no longer match the tasks: showing puts the worked-out figure in front.
    Database &db = *session().dbModel;
    db.exec("UPDATE process SET cyclecost = 0");
    db.exec("UPDATE process SET cyclecost = 123400 WHERE process_name = 'Manage Customer Accounts'");
    const struct
    {
        const char *process;
        const char *shown;
    } cases[] = {
        {"Make and Deliver Garden Furniture", "£1,484.68"},
        {"Design New Product Range", "£1,669.57"},
        {"Manage Customer Accounts", "£12.34"}, // no tasks: the cost it holds
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.process);
        menus->action("mnuProcessDesc")->trigger();
        auto *process = child<frmProcess>();
        ASSERT_TRUE(process);
        process->moveFirst();
        for (int i = 0; i < 30 && process->txtProcessNames.first()->text() != c.process; ++i)
            process->moveNext();
        ASSERT_EQ(process->txtProcessNames.first()->text(), c.process);
        EXPECT_EQ(process->PVCCycleCost->text(), c.shown);

        setPopupHandler([this](QMenu *, QWidget *) { menus->action("mnuProcessDefPop")->trigger(); });
        ShowProcessPopup(c.process, window.get());
        setPopupHandler({});
        QCoreApplication::processEvents();
        auto *details = child<frmProcessShow>();
        ASSERT_TRUE(details);
        EXPECT_TRUE(details->windowTitle().startsWith("Travonel, Process Details:- "));
        EXPECT_EQ(details->PVCCycleCost->text(), c.shown);
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(db.scalar("SELECT sum(cyclecost) FROM process").toLongLong(), 123400); // showing wrote nothing
}

} // namespace
