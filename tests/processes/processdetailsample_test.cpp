/*
 * Takes the process detail windows through the route a user follows on the sample model: a pop-up
 * menu command opens the window, mouse clicks start and end the edit, and the database is read to
 * see what was kept. The window gets its process from the session's record handle and the current
 * selection, so both are set before the command runs. The first test edits three windows in turn
 * on the same process, and the second follows the question asked when an edit is left unsaved.
 */
#include "forms/controls.h"
#include "model/selection.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "processes/frmprocessdef.h"
#include "processes/frmprocessinput.h"
#include "processes/frmprocesskeydates.h"
#include "support/samplewindowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace zerv::test {

namespace {

const QString kMake = QStringLiteral("Make and Deliver Garden Furniture");

// The process pop-up's detail windows on the sample model, as a user reaches them.
struct ProcessDetailSampleTest : SampleWindowFixture
{
    // The caller names the window type, which has to match the menu item. The result is null when
    // no such window opened, so callers assert on it first.
    template<typename W>
    W *openFromPopUp(const char *item)
    {
        RecordHandle &rs = session().rsProcess;
        // seek searches by the current index, so the index is chosen before the name is looked up.
        rs.setIndex("process_name");
        rs.seek("=", kMake);
        selection().strSelectedProcess = kMake;
        WindowRegistry::runMenuCommand(item);
        return child<W>();
    }
    // Goes to the database and not to a control, so it shows what a save really wrote.
    QVariant field(const QString &column)
    {
        return session().dbModel->scalar("SELECT \"" + column + "\" FROM process WHERE process_name = ?", {kMake});
    }
    // Sends real mouse events instead of calling the slot, so a disabled button would not react.
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
};

} // namespace

TEST_F(ProcessDetailSampleTest, KeyDatesImpactWithAStockLineAndInputsAreKeptFromThePopUp)
{
    auto *dates = openFromPopUp<frmProcessKeyDates>("mnuKeyDates");
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->windowTitle(), "Travonel, Process Key Dates " + kMake);
    const QString parent = field("parent_process").toString();
    click(dates->cmdEdit);
    dates->PVNHours->setValue(3);
    dates->PVNMinutes->setValue(15);
    dates->pvnNoOfTimesInSeries->setValue(12);
    click(dates->cmdSave2);
    EXPECT_FALSE(dates->isEditing());
    EXPECT_EQ(field("productexitrate").toDouble(), 12);
    // 3 hours and 15 minutes make 195 minutes; the days already in the window are added at 8 hours
    // each.
    EXPECT_EQ(field("originaltime").toDouble(), dates->PVNDays->value() * 8 * 60 + 195);
    EXPECT_EQ(field("parent_process").toString(), parent); // the pad's context is not written
    // The count is cumulative: each of the three saves adds one entry, giving 1, 2 and 3.
    EXPECT_EQ(audited("Edit", kMake), 1);

    auto *impact = openFromPopUp<frmProcessDef>("mnuProcessDescPop");
    ASSERT_TRUE(impact);
    EXPECT_TRUE(impact->grdInventory->columnChoices(frmProcessDef::ResDesc).contains("FSC Oak Boards"));
    click(impact->cmdEdit);
    impact->txtControls->setText("Moisture checked on every delivery.");
    impact->addStockLine();
    // The process may already have stock lines, so the new one is addressed as the last row.
    const int line = impact->grdInventory->rows() - 1;
    impact->grdInventory->setCell(line, frmProcessDef::ResDesc, "FSC Oak Boards");
    impact->grdInventory->setCell(line, frmProcessDef::Good, "4");
    impact->grdInventory->setCell(line, frmProcessDef::InRepair, "1");
    click(impact->cmdSave);
    EXPECT_FALSE(impact->isEditing());
    EXPECT_EQ(field("Controls").toString(), "Moisture checked on every delivery.");
    EXPECT_EQ(session()
                  .dbModel
                  ->scalar("SELECT goodinventory + inrepairinventory FROM tblProcessInventory "
                           "WHERE process_name = ? AND res_desc = 'FSC Oak Boards'",
                           {kMake})
                  .toInt(),
              5);
    EXPECT_EQ(audited("Edit", kMake), 2);

    auto *inputs = openFromPopUp<frmProcessInput>("mnuProcessInputs");
    ASSERT_TRUE(inputs);
    click(inputs->cmdEdit);
    inputs->txtInputs->setText("Oak boards, fixings, oil.");
    inputs->txtOutputs->setText("Delivered garden furniture.");
    click(inputs->cmdSave);
    EXPECT_EQ(field("inputs").toString(), "Oak boards, fixings, oil.");
    EXPECT_EQ(field("outputs").toString(), "Delivered garden furniture.");
    EXPECT_EQ(audited("Edit", kMake), 3);
    EXPECT_EQ(field("recstate").toString(), "E");
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(ProcessDetailSampleTest, KeyDatesAskOnceToSaveWhenLeftWhileEditing)
{
    window->activateWindow();
    // The test turns on changes of the active window, so it waits until the main window really is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    WindowRegistry::runMenuCommand("mnuProcessDesc"); // another child window to go to
    // Taken before the dates window opens, because opening that makes it the active one.
    QMdiSubWindow *other = area->activeSubWindow();
    auto *dates = openFromPopUp<frmProcessKeyDates>("mnuKeyDates");
    ASSERT_TRUE(dates);
    auto *frame = qobject_cast<QMdiSubWindow *>(dates->parentWidget());
    ASSERT_TRUE(frame);
    const auto asked = [this] { return int(msgs.titledTexts().filter("Do you want to save amended data?").size()); };
    click(dates->cmdEdit);
    dates->pvnNoOfTimesInSeries->setValue(99);
    msgs.clear();
    // A default answer serves however many questions come, so a repeated prompt shows up in the
    // count.
    msgs.setDefaultAnswer(AnswerNo);
    // Going to another window: asked once; No keeps the edit without saving.
    area->setActiveSubWindow(other);
    QApplication::processEvents();
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(dates->isEditing());
    // Closing it: asked once more for that leave, and No closes it without asking again.
    area->setActiveSubWindow(frame);
    QApplication::processEvents();
    // Restarts the count, so the 1 below belongs to closing alone.
    msgs.clear();
    click(dates->cmdQuit);
    QApplication::processEvents();
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(child<frmProcessKeyDates>(), nullptr);
    EXPECT_NE(field("productexitrate").toDouble(), 99);
}

} // namespace zerv::test
