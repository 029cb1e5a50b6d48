/*
 * Drives frmDeptSupp, the window on the res_type table, against a small test model and checks its
 * boxes, its resource list, the messages it raises and the rows it leaves behind. The fixture
 * writes the rows first and loads the window afterwards, so a test starts on the first of two
 * groups and then calls the window's record methods or sends it keys and grid signals. Answers to
 * questions are set on msgs before the call that asks. Two tests drop the fixture's window and
 * build their own, because they need another parent or an empty table at load.
 */
#include "resourcefixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "resources/frmdeptsupp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zerv;
using namespace zerv::test;

namespace {

struct FrmDeptSuppTest : ResourceFixture
{
    void SetUp() override
    {
        ResourceFixture::SetUp();
        // A second group, with an empty description and the flag off, gives moveNext and the
        // delete somewhere to land.
        add("res_type", {{"res_type", "Tools"}, {"type_desc", ""}, {"israwmaterial", false}});
        db().exec("UPDATE resources SET res_type = 'Machines' WHERE res_desc IN ('Lathe', 'Old Drill')");
        // Joiner's group is stored with spaces round it, yet the tests count it among the
        // Machines, so the list and the rename both have to match the trimmed title.
        db().exec("UPDATE resources SET res_type = ' Machines ' WHERE res_desc = 'Joiner'");
        db().exec("UPDATE res_type SET israwmaterial = 1 WHERE res_type = 'Machines'");
        w = std::make_unique<frmDeptSupp>();
        w->load();
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes down the model it was loaded from.
        w.reset();
        ResourceFixture::TearDown();
    }
    // Reads column 0 of the resource list with its tab current, then puts tab 0 back so that the
    // caller goes on from the tab it was on at load.
    QStringList members()
    {
        w->tabfrmDeptSupp->setCurrentIndex(1);
        QStringList out;
        for (int r = 0; r < w->grdResource->rows(); ++r)
            out << w->grdResource->item(r, 0)->text();
        w->tabfrmDeptSupp->setCurrentIndex(0);
        return out;
    }
    std::unique_ptr<frmDeptSupp> w;
};

TEST_F(FrmDeptSuppTest, ShowsAGroupWithItsResources)
{
    EXPECT_EQ(w->txtResTypeResType->text(), "Machines");
    EXPECT_EQ(w->txtResTypeTypeDesc->text(), "Machine tools");
    EXPECT_TRUE(w->chkIsRawMaterial->isChecked());
    EXPECT_EQ(members(), (QStringList{"Joiner", "Lathe", "Old Drill"}));
    w->moveNext();
    EXPECT_EQ(w->txtResTypeTypeDesc->text(), "No descriptive notes on record!");
    EXPECT_FALSE(w->chkIsRawMaterial->isChecked());
}

TEST_F(FrmDeptSuppTest, AddRefusesAHeldTitleAndStaysAdding)
{
    // The held title is "Tools", so "tools" is refused whatever its case. The window stays in Add
    // with the typed text, which is why the second save needs no new addRecord.
    ASSERT_TRUE(w->addRecord());
    w->txtResTypeResType->setText("tools");
    w->txtResTypeTypeDesc->setText("Typed");
    EXPECT_FALSE(w->saveRecord());
    EXPECT_EQ(msgs.lastText(), "A record already exists!");
    EXPECT_EQ(w->state(), RecordWindow::State::Add);
    EXPECT_EQ(w->txtResTypeTypeDesc->text(), "Typed");
    w->txtResTypeResType->setText("Fixtures");
    w->txtResTypeTypeDesc->setText("");
    ASSERT_TRUE(w->saveRecord());
    // An empty description is stored as a fixed text, not as an empty string.
    EXPECT_EQ(db().scalar("SELECT type_desc FROM res_type WHERE res_type = 'Fixtures'").toString(), "No Description!");
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(FrmDeptSuppTest, RenameCarriesIntoResourcesAndDeleteDetachesThem)
{
    ASSERT_TRUE(w->editRecord());
    w->txtResTypeResType->setText("Machine Tools");
    ASSERT_TRUE(w->saveRecord());
    // All 3 rows follow the rename, the one stored as ' Machines ' included.
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_type = 'Machine Tools'"), 3);
    EXPECT_EQ(members(), (QStringList{"Joiner", "Lathe", "Old Drill"}));

    msgs.answer(AnswerYes);
    ASSERT_TRUE(w->deleteShownRecord());
    // Of the two groups one row is left: the delete removes the row and does not just flag it.
    EXPECT_EQ(count("SELECT count(*) FROM res_type"), 1);
    // The resources outlive their group and carry '.' as their group title.
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_type = '.'"), 3);
    EXPECT_EQ(w->txtResTypeResType->text(), "Tools");
    EXPECT_TRUE(members().isEmpty());
}

TEST_F(FrmDeptSuppTest, ReadOnlyModelOffersNoAdd)
{
    session().setEditAllowed(false);
    EXPECT_FALSE(w->addRecord());
}

} // namespace

namespace {

TEST_F(FrmDeptSuppTest, AFullTitleSaysSoAndMakesRoomForTheKey)
{
    ASSERT_TRUE(w->editRecord());
    // 199 + 1 = 200 characters, exactly the limit.
    const QString full = QString(199, 'a') + 'b';
    w->txtResTypeResType->setText(full);
    msgs.clear();
    // Delete types nothing, so it raises no message even in a full box.
    QTest::keyClick(w->txtResTypeResType, Qt::Key_Delete);
    EXPECT_TRUE(msgs.seen().isEmpty());
    w->txtResTypeResType->setText(full);
    w->txtResTypeResType->setCursorPosition(200);
    QTest::keyClick(w->txtResTypeResType, Qt::Key_X);
    EXPECT_EQ(msgs.lastText(), "resource Group titles can be a maximum of 200 characters!");
    // The last character gives way: the 'b' is dropped and the 'x' takes its place, so the length
    // stays at 200.
    EXPECT_EQ(w->txtResTypeResType->text(), QString(199, 'a') + 'x');
    w->cancelEdit();
}

} // namespace

namespace {

// The listed resources' menu: a double-click on a row or a right click on the rows (for the current
// row); a right click below the rows opens nothing.
TEST_F(FrmDeptSuppTest, RightClickOrDoubleClickOnAListedResourcePopsUpItsMenu)
{
    QMenu resource;
    resource.setObjectName("mnuResourcePop");
    setMainMenuFinder([&](const QString &name) { return name == "mnuResourcePop" ? &resource : nullptr; });
    QStringList popped;
    // Instead of a menu, the title the session's resource recordset stands on is noted, which
    // shows that the recordset was moved to the row before the menu came up.
    setPopupHandler([&popped](QMenu *, QWidget *) { popped << session().rsResources.text("res_desc"); });
    w->tabfrmDeptSupp->setCurrentIndex(1);
    ASSERT_EQ(w->grdResource->rows(), 3);
    w->grdResource->setCurrentCell(1, 0);
    // The rows are Joiner, Lathe, Old Drill, so row 1 gives "Lathe", the click at -1 gives nothing
    // and the double-click on row 0 gives "Joiner".
    emit w->grdResource->gridRightClick(1, 0);
    emit w->grdResource->gridRightClick(-1, -1);
    emit w->grdResource->gridDoubleClick(0, 0);
    EXPECT_EQ(popped, (QStringList{"Lathe", "Joiner"}));
    // The finder and the handler hold references to locals of this test, so both are emptied
    // before those locals go.
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(FrmDeptSuppTest, F7ChecksTheDescriptionWhileAddingOrEditing)
{
    // Presses F7 on a misspelt description and tells whether a modal dialog came up. The timer
    // fires inside the dialog's own event loop, where it closes the dialog; without it keyClick
    // would not return.
    const auto checks = [this] {
        w->txtResTypeTypeDesc->setText("Machine tols");
        bool asked = false;
        QTimer::singleShot(0, [&asked] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        QTest::keyClick(w->txtResTypeTypeDesc, Qt::Key_F7);
        // If no dialog opened, the timer is still waiting; it has to run here, while the asked it
        // refers to exists.
        QCoreApplication::processEvents();
        return asked;
    };
    EXPECT_FALSE(checks());
    ASSERT_TRUE(w->editRecord());
    EXPECT_TRUE(checks());
    w->cancelEdit();
    ASSERT_TRUE(w->addRecord());
    EXPECT_TRUE(checks());
    w->cancelEdit();
}

// Another child window becoming active while a group is added or edited asks to save; Yes saves.
TEST_F(FrmDeptSuppTest, LeavingTheWindowWhileEditingAsksToSave)
{
    w.reset();
    QMdiArea area;
    // Not deleted by the test: the sub window takes the widget and the area takes the sub window.
    auto *groups = new frmDeptSupp;
    QMdiSubWindow *sub = area.addSubWindow(groups);
    QMdiSubWindow *other = area.addSubWindow(new QWidget);
    groups->load();
    area.show();
    sub->show();
    other->show();
    area.setActiveSubWindow(sub);
    area.setActiveSubWindow(other); // browsing: nothing asked
    EXPECT_TRUE(msgs.seen().isEmpty());
    area.setActiveSubWindow(sub);
    ASSERT_TRUE(groups->editRecord());
    groups->txtResTypeTypeDesc->setText("Lathes and saws");
    msgs.answer(AnswerYes);
    area.setActiveSubWindow(other);
    EXPECT_EQ(msgs.lastText(), "Do you want to save amended data?");
    EXPECT_FALSE(groups->isEditing());
    EXPECT_EQ(db().scalar("SELECT type_desc FROM res_type WHERE res_type = 'Machines'").toString(), "Lathes and saws");
}

// A table without groups opens with "?" in its boxes; Cancel of an add and a change of tab then say
// that there are none.
TEST_F(FrmDeptSuppTest, AnEmptyTableSaysSoAfterCancelAndATabChange)
{
    w.reset();
    db().exec("DELETE FROM res_type");
    w = std::make_unique<frmDeptSupp>();
    w->load();
    EXPECT_EQ(w->txtResTypeResType->text(), "?");
    ASSERT_TRUE(w->addRecord());
    w->txtResTypeResType->setText("Half typed");
    w->cancelEdit();
    EXPECT_EQ(w->txtResTypeResType->text(), "No resource types on record");
    // This text has no exclamation mark, unlike the one shown for a group whose description is
    // empty.
    EXPECT_EQ(w->txtResTypeTypeDesc->text(), "No descriptive notes on record");

    // A fresh window, so that the text can only come from the change of tab and not from the
    // cancel above.
    w.reset();
    w = std::make_unique<frmDeptSupp>();
    w->load();
    w->tabfrmDeptSupp->setCurrentIndex(1);
    EXPECT_EQ(w->txtResTypeResType->text(), "No resource types on record");
    EXPECT_EQ(w->txtResTypeTypeDesc->text(), "No descriptive notes on record");
}

} // namespace
