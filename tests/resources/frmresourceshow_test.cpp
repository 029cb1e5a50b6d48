/*
 * Drives the resource show window through load, edit and save against the fixture's register, and
 * checks the boxes, the stored row and the audit entries. Each test gets its window from open(),
 * which sets the keys before load(), and then calls editView() ahead of any change to the boxes.
 * saveView() edits the row of the title or adds one when no row has it. A deleted resource is
 * refused at editView(), and an empty resources table makes the save succeed without writing.
 */
#include "resourcefixture.h"

#include "forms/controls.h"
#include "forms/tablestatus.h"
#include "resources/frmresourceshow.h"

#include <QComboBox>
#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

struct ShowTest : ResourceFixture
{
    std::unique_ptr<frmResourceShow> open(const QString &title)
    {
        auto w = std::make_unique<frmResourceShow>();
        w->setKeys({title, "Records"});
        w->load();
        return w;
    }
};

TEST_F(ShowTest, ShowsTheRowAndKeepsUntouchedNullsOnSave)
{
    db().exec("UPDATE resources SET res_notes = 'Centre lathe', res_type = 'Obsolete' WHERE res_desc = 'Lathe'");
    // The spaces around the title test that it is trimmed before the row is looked up.
    auto w = open(" Lathe ");
    EXPECT_EQ(w->windowTitle(), "Travonel, Resource Description");
    EXPECT_EQ(w->txtResTitle->text(), "Lathe");
    EXPECT_EQ(w->txtResNotes->toPlainText(), "Centre lathe");
    EXPECT_EQ(w->txtResRate->text(), "No Resource Rate held!");
    EXPECT_EQ(w->txtLotNo->text(), "N/A!");
    EXPECT_EQ(w->cboResType->currentText(), "Obsolete"); // not one of the list's types
    EXPECT_EQ(w->cboResType->itemText(0), "Machines");

    ASSERT_TRUE(w->editView());
    w->txtDofQ->setText("One machine");
    // The box takes all 210 characters; the cut to 200 shows only in the stored value.
    w->txtPartNo->setText(QString(210, 'p'));
    ASSERT_TRUE(w->saveView());
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(value(lathe, "dofq").toString(), "One machine");
    EXPECT_EQ(value(lathe, "res_partno").toString(), QString(200, 'p'));
    EXPECT_TRUE(value(lathe, "res_rate").isNull()); // the placeholder is not stored
    EXPECT_EQ(value(lathe, "res_notes").toString(), "Centre lathe");
    EXPECT_EQ(value(lathe, "recstate").toString(), "E");
    EXPECT_EQ(audit(), QStringList{"Edit Lathe"});
}

TEST_F(ShowTest, UnknownTitleIsShownAndAddedOnSave)
{
    auto w = open("Bench Saw");
    EXPECT_EQ(w->txtResTitle->text(), "Bench Saw");
    // With no row behind the title the rate box stays empty; the "No Resource Rate held!" text
    // belongs to a row whose rate is Null.
    EXPECT_EQ(w->txtResRate->text(), "");
    ASSERT_TRUE(w->editView());
    w->txtResRate->setText("Daily");
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Bench Saw' AND recstate = 'A' "
                    "AND res_rate = 'Daily'"),
              1);
    EXPECT_EQ(audit(), QStringList{"Add Bench Saw"});
}

TEST_F(ShowTest, DeletedResourceIsShownButNotEdited)
{
    auto w = open("Old Drill");
    EXPECT_EQ(w->txtResTitle->text(), "Old Drill");
    EXPECT_FALSE(w->editView());
    EXPECT_TRUE(msgs.lastText().contains("marked as deleted"));
    EXPECT_EQ(value(oldDrill, "recstate").toString(), "D");
}

TEST_F(ShowTest, EmptyModelSavesNothing)
{
    db().exec("DELETE FROM resources");
    // Emptying res_type as well makes the type list fall back to its placeholder item.
    db().exec("DELETE FROM res_type");
    auto w = open("Lathe");
    EXPECT_EQ(w->cboResType->itemText(0), "No Resource Types Defined!");
    ASSERT_TRUE(w->editView());
    ASSERT_TRUE(w->saveView());
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(count("SELECT count(*) FROM resources"), 0);
    EXPECT_TRUE(audit().isEmpty());
}

} // namespace
