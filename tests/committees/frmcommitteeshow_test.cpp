/*
 * Opens the remit and description windows of a committee by title, edits them and reads the
 * committee row back. The steps run in a fixed order: SetData names the committee, load fills the
 * boxes, editView opens them for change and saveView writes. editView answers false when there is
 * no title or the session forbids editing, and nothing is written then.
 */
#include "committeefixture.h"

#include "committees/frmcommitteeshow.h"
#include "forms/colourchooser.h"
#include "forms/controls.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

using TextWindowTest = CommitteeFixture;

TEST_F(TextWindowTest, RemitSavesToTheKeyItWasOpenedFor)
{
    frmCommitteeShow w;
    w.SetData(" Board ", "Records");
    w.load();
    EXPECT_EQ(w.windowTitle(), "Committee Remit Statement Board");
    EXPECT_EQ(w.nameBox(0)->text(), "Board");
    EXPECT_TRUE(w.nameBox(0)->isReadOnly());
    EXPECT_EQ(w.textBox()->text(), "Runs it");
    EXPECT_TRUE(w.chkIsMainBoard->isChecked());
    ASSERT_TRUE(w.editView());
    w.textBox()->setText("Steers the firm");
    w.chkIsMainBoard->setChecked(false);
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(committeeField(board, "committee_remit").toString(), "Steers the firm");
    EXPECT_EQ(committeeField(board, "ismainboard").toInt(), 0);
    EXPECT_EQ(committeeField(board, "recstate").toString(), "E");
    // Still three rows: the save updated Board rather than adding a second committee.
    EXPECT_EQ(count("SELECT count(*) FROM committee"), 3);

    // A committee without a remit: the note is not saved as its remit.
    frmCommitteeShow safetyRemit;
    safetyRemit.SetData("Safety");
    safetyRemit.load();
    EXPECT_EQ(safetyRemit.textBox()->text(), "No Remit Statement held!");
    ASSERT_TRUE(safetyRemit.editView());
    ASSERT_TRUE(safetyRemit.saveView());
    EXPECT_TRUE(committeeField(safety, "committee_remit").isNull());
}

TEST_F(TextWindowTest, NewKeyIsAddedEmptyKeyAndReadOnlyModelAreRefused)
{
    frmCommitteeShow added;
    added.SetData("Works Council", "Records");
    added.load();
    // An unknown title starts with an empty box, while the existing Safety row without a remit
    // shows the note.
    EXPECT_TRUE(added.textBox()->text().isEmpty());
    ASSERT_TRUE(added.editView());
    added.textBox()->setText("Talks");
    ASSERT_TRUE(added.saveView());
    // Joins the state "A", the remit "Talks" and the starting coord_x 1000. A Null in one of them
    // would make the whole result Null.
    EXPECT_EQ(db().scalar("SELECT recstate || committee_remit || coord_x FROM committee WHERE committee_title = "
                          "'Works Council'")
                  .toString(),
              "ATalks1000");

    frmCommitteeShow none;
    none.SetData("");
    none.load();
    EXPECT_EQ(none.windowTitle(), "Travonel");
    EXPECT_FALSE(none.editView());

    session().setEditAllowed(false);
    frmCommitteeDescShow readOnly;
    readOnly.SetData("Board");
    readOnly.load();
    EXPECT_FALSE(readOnly.editView());
    // The fixture's three rows and Works Council; neither refused window added one.
    EXPECT_EQ(count("SELECT count(*) FROM committee"), 4);
}

TEST_F(TextWindowTest, DescriptionKeepsTheColoursItDoesNotChange)
{
    // Sets up one colour that is Null and one that is not, since a save has to keep both as they
    // are: a Null must not come back as a colour number.
    db().exec("UPDATE committee SET committee_desc = 'Family', backcolour = NULL, forecolour = 8421376 WHERE "
              "_rowid_ = ?",
              {board});
    frmCommitteeDescShow w;
    w.SetData("Board", "Records");
    w.load();
    EXPECT_EQ(w.windowTitle(), " Travonel, Committee Description Board");
    EXPECT_EQ(w.textBox()->text(), "Family");
    EXPECT_EQ(w.ccFore->colour(), 8421376);
    EXPECT_FALSE(w.ccBack->hasColour());
    ASSERT_TRUE(w.editView());
    w.textBox()->setText("The directors");
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(committeeField(board, "committee_desc").toString(), "The directors");
    EXPECT_EQ(committeeField(board, "forecolour").toLongLong(), 8421376);
    EXPECT_TRUE(committeeField(board, "backcolour").isNull());
    EXPECT_EQ(committeeField(board, "recstate").toString(), "E");
}

} // namespace
