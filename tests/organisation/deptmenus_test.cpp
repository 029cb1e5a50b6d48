/*
 * Drives the department windows through menu actions and checks what reaches the screen, the
 * departments table and the audit records. Each test triggers an action, directly or through a
 * scripted pop-up, finds the window that opened, and edits and saves through the window's own
 * methods. Message box answers are queued before the step that asks.
 */
#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "organisation/frmdept.h"
#include "organisation/frmdeptcolour.h"
#include "organisation/frmdeptviews.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// The sample model behind the main window with its menus; windows open in its MDI area.
struct DeptMenuTest : SampleWindowFixture
{
    // The department pop-up over the department, choosing the item.
    void popUp(const QString &title, const QString &item)
    {
        // The handler has to be in place before the pop-up is shown, as it stands in for the
        // user's choice. It holds its own copy of the item name, so it does not depend on the
        // argument living on.
        setPopupHandler([this, item](QMenu *, QWidget *) { menus->action(item)->trigger(); });
        ShowDeptPopup(title, window.get());
    }
};

TEST_F(DeptMenuTest, DepartmentDescriptionsOpensTheRecordWindowOnce)
{
    menus->action("mnuDeptDesc")->trigger();
    menus->action("mnuDeptDesc")->trigger();
    // The second trigger has to reuse the window of the first, so the count stays at one.
    EXPECT_EQ(area->subWindowList().size(), 1);
    frmDept *w = child<frmDept>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window->statusPanelText(3), "Current Table: Deptss ");
    EXPECT_FALSE(w->txtDeptTitle->text().isEmpty());
    ASSERT_TRUE(w->editRecord());
    w->txtContact->setText("Eleanor Sample");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(audited("Edit", w->txtDeptTitle->text()), 1);
}

TEST_F(DeptMenuTest, PopupItemsOpenTheViewsForTheDepartment)
{
    const QString dept = "Sales and Marketing";
    popUp(dept, "mnuSWOT");
    popUp(dept, "mnuPEST");
    popUp(dept, "mnuMission");
    auto *swot = child<frmDeptSWOT>();
    ASSERT_NE(swot, nullptr);
    ASSERT_NE(child<frmDeptPest>(), nullptr);
    ASSERT_NE(child<frmDeptShow>(), nullptr);
    EXPECT_EQ(swot->windowTitle(), "SWOT Analysis " + dept);
    ASSERT_TRUE(swot->editView());
    swot->texts[0]->setText("Loyal garden centres");
    ASSERT_TRUE(swot->saveView());
    EXPECT_EQ(session().dbModel->scalar("SELECT strengths FROM departments WHERE dept_title = ?", {dept}).toString(),
              "Loyal garden centres");
    // One save gives one audit record, under the department's title.
    EXPECT_EQ(audited("Edit", dept), 1);

    Settings::setValue("Mission", "All", "False");
    popUp(dept, "mnuMission");
    EXPECT_EQ(msgs.lastText(), "Your model does not allow each department to have a separate Mission/Vision!");
    // The three windows are those opened above; the refused request adds no fourth.
    EXPECT_EQ(area->subWindowList().size(), 3);
}

TEST_F(DeptMenuTest, LeavingAViewWhileEditingAsksToSave)
{
    popUp("Human Resources", "mnuSWOT");
    popUp("Human Resources", "mnuPEST");
    auto *swot = child<frmDeptSWOT>();
    // The MDI area activates frames, not the views inside them, and a view's frame is its parent
    // widget.
    QMdiSubWindow *swotFrame = qobject_cast<QMdiSubWindow *>(swot->parentWidget());
    QMdiSubWindow *pestFrame = qobject_cast<QMdiSubWindow *>(child<frmDeptPest>()->parentWidget());
    // PEST was opened last, so SWOT is brought forward first; activating PEST later is then a real
    // change of window that leaves the edited view.
    area->setActiveSubWindow(swotFrame);
    ASSERT_TRUE(swot->editView());
    swot->scores[2]->setValue(65);
    // Emptied here so that the count of two below covers just the questions about this edit: one
    // on moving to PEST, one on closing.
    msgs.clear();
    msgs.answer(AnswerNo);
    area->setActiveSubWindow(pestFrame);
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");
    EXPECT_TRUE(swot->isEditing()); // No keeps the edit
    msgs.answer(AnswerYes);
    swotFrame->close(); // the view is left: asked again, and saved
    EXPECT_EQ(msgs.seen().size(), 2);
    // The third score box is stored in opportunityscore, so the 65 set above, kept through the No,
    // is what the Yes writes.
    EXPECT_EQ(session()
                  .dbModel->scalar("SELECT opportunityscore FROM departments WHERE dept_title = 'Human Resources'")
                  .toDouble(),
              65);
}

TEST_F(DeptMenuTest, ColoursOpensAWindowOfItsOwn)
{
    popUp("Customer Service", "mnuDeptColour");
    frmDeptColour *colours = nullptr;
    // This window is not in the MDI area, so it is looked for among the application's top-level
    // widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<frmDeptColour *>(w))
            colours = c;
    }
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->windowTitle(), "Org Chart Colour SelectorCustomer Service");
    ASSERT_TRUE(colours->editView());
    colours->PVNLeft->setValue(480);
    ASSERT_TRUE(colours->saveView());
    // The number in PVNLeft is stored in intent_loc_y, so 480 is read back from that column.
    EXPECT_EQ(session()
                  .dbModel->scalar("SELECT intent_loc_y FROM departments WHERE dept_title = 'Customer Service'")
                  .toDouble(),
              480);
    EXPECT_EQ(audited("Edit", "Customer Service"), 1);
    colours->close();
}

} // namespace
