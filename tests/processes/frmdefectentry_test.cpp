/*
 * Drives the windows that add and edit a defect by clicks and typing, then reads
 * tblProcessDefectList to see what was stored. Both follow one cycle: SetData names the process
 * (and the defect to edit), cmdAdd starts the entry, and cmdSave or cmdCancel ends it, with
 * isEntering telling whether one is open. A refused save leaves the entry open with what was
 * typed.
 */
#include "processes/frmdefectentry.h"

#include "forms/controls.h"
#include "platform/database.h"
#include "support/modelfixture.h"

#include <QLineEdit>
#include <QTest>

namespace zerv::test {

namespace {

struct FrmDefectEntryTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        // Make is its own parent and Cut sits below it. The parent stored with a defect of Cut,
        // and the process a defect is elevated to, both come from this pair.
        add("process", {{"process_name", "Make"}, {"parent_process", "Make"}});
        add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}});
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList titles(const QString &process)
    {
        QStringList out;
        // The row order keeps the titles as they were added, so a test can compare whole lists.
        for (const QVariantList &r : db().rows("SELECT defecttitle FROM tblProcessDefectList WHERE process_name = ? "
                                               "ORDER BY _rowid_",
                                               {process}))
            out << r.at(0).toString();
        return out;
    }
};

} // namespace

TEST_F(FrmDefectEntryTest, AddTwiceRefusesTheHeldTitle)
{
    frmAddDefect w;
    w.SetData(" Cut ");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Add Defect: Cut");
    ASSERT_TRUE(w.cmdAdd->isVisible());
    click(w.cmdAdd);
    w.txtDefectTitle->setText("Splinters ");
    w.pvnActualDefects->setValue(3);
    click(w.cmdSave);
    click(w.cmdAdd);
    // The title is matched without regard to case or outer blanks, so this one meets the stored
    // "Splinters", while the message quotes it as typed.
    w.txtDefectTitle->setText(" splinters");
    click(w.cmdSave);
    EXPECT_EQ(msgs.lastText(), " splinters is already onffile as a defect for Cut!");
    EXPECT_EQ(titles("Cut"), QStringList{"Splinters"});
    // SQLite's || writes a real number with its decimal point, so a score of 3 reads 3.0. Make was
    // never given to the window, which finds the parent itself.
    EXPECT_EQ(db().scalar("SELECT parent_process || '/' || defectscore FROM tblProcessDefectList").toString(),
              "Make/3.0");
}

// Save stands where Add stood, so a second click there saves. Notes left on the placeholder Add put
// in are stored as no notes, and the box then shows what was stored.
TEST_F(FrmDefectEntryTest, SaveStandsOnAddsSpotAndNotesLeftOnThePlaceholderStoreNothing)
{
    frmAddDefect w;
    w.SetData("Cut");
    w.show();
    // Taken while Add is still showing and kept in window coordinates, so that childAt can later
    // find whichever button stands there.
    const QPoint addSpot = w.cmdAdd->mapTo(&w, w.cmdAdd->rect().center());
    const auto clickAddSpot = [&] {
        QWidget *hit = w.childAt(addSpot);
        // A failed ASSERT returns from the lambda only; the test body goes on to its own checks.
        ASSERT_TRUE(hit);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&w, addSpot));
    };
    struct Case
    {
        QString title;
        QString notes; // null: left as Add showed it
        QString stored;
    };
    const Case cases[] = {{"Splinters", QString(), ""}, {"Warp", "bent", "bent"}};
    for (const Case &c : cases) {
        clickAddSpot();
        ASSERT_TRUE(w.isEntering());
        EXPECT_EQ(w.childAt(addSpot), w.cmdSave);
        EXPECT_EQ(w.txtDefectNotes->text(), "?");
        w.txtDefectTitle->selectAll();
        QTest::keyClicks(w.txtDefectTitle, c.title);
        // A null string means the box is not touched at all; an empty one would still select the
        // placeholder and go through the typing branch.
        if (!c.notes.isNull()) {
            w.txtDefectNotes->selectAll();
            QTest::keyClicks(w.txtDefectNotes, c.notes);
        }
        clickAddSpot();
        EXPECT_FALSE(w.isEntering()) << msgs.lastText().toStdString();
        EXPECT_EQ(db().scalar("SELECT defectnotes FROM tblProcessDefectList WHERE defecttitle = ?", {c.title}).toString(),
                  c.stored);
        EXPECT_EQ(w.txtDefectNotes->text(), c.stored);
    }
    EXPECT_EQ(titles("Cut"), (QStringList{"Splinters", "Warp"}));
}

// The boxes take typing before Add (Edit) as after it: Add starts the entry with what was typed,
// filling only the boxes left alone, and Edit keeps it over the row it reads again.
TEST_F(FrmDefectEntryTest, WhatIsTypedBeforeAddOrEditIsKept)
{
    frmAddDefect w;
    w.SetData("Cut");
    w.show();
    QTest::keyClicks(w.txtDefectTitle, "Early");
    // Without the selection the 4 would join the digits already in the box.
    w.pvnActualDefects->selectAll();
    QTest::keyClicks(w.pvnActualDefects, "4");
    click(w.cmdAdd);
    EXPECT_EQ(w.txtDefectTitle->text(), "Early");
    EXPECT_EQ(w.txtDefectNotes->text(), "?");
    EXPECT_EQ(w.pvnAnticipatedDefects->value(), 0);
    EXPECT_EQ(w.pvnActualDefects->value(), 4);
    click(w.cmdSave);
    // The two slashes side by side show notes held as an empty string. A NULL would make the whole
    // joined text NULL.
    EXPECT_EQ(db().scalar("SELECT defecttitle || '/' || defectnotes || '/' || defectscore FROM tblProcessDefectList")
                  .toString(),
              "Early//4.0");
    // After the save the boxes count as shown: the next Add starts afresh.
    click(w.cmdAdd);
    EXPECT_EQ(w.txtDefectTitle->text(), "?");
    EXPECT_EQ(w.pvnActualDefects->value(), 0);

    frmEditDefect edit;
    edit.SetData("Cut", "Early");
    edit.show();
    edit.txtDefectNotes->selectAll();
    QTest::keyClicks(edit.txtDefectNotes, "typed first");
    // In the edit window cmdAdd is the button that starts the edit, so the notes above were typed
    // before the row was read again.
    click(edit.cmdAdd);
    EXPECT_EQ(edit.txtDefectNotes->text(), "typed first");
    EXPECT_EQ(edit.txtDefectTitle->text(), "Early");
    click(edit.cmdSave);
    EXPECT_EQ(db().scalar("SELECT defectnotes FROM tblProcessDefectList WHERE defecttitle = 'Early'").toString(),
              "typed first");
}

TEST_F(FrmDefectEntryTest, AddIsHiddenForAProcessNotOnFile)
{
    frmAddDefect w;
    // The fixture adds only Make and Cut, so no process row matches this name.
    w.SetData("Paint");
    w.show();
    EXPECT_FALSE(w.cmdAdd->isVisible());
}

TEST_F(FrmDefectEntryTest, EditRenamesElevatesAndDeletesAfterAsking)
{
    add("tblProcessDefectList", {{"process_name", "Cut"},
                                 {"parent_process", "Make"},
                                 {"defecttitle", "Warp"},
                                 {"defectnotes", "bent"},
                                 {"anticipateddefectscore", 1},
                                 {"defectscore", 2}});
    auto *w = new frmEditDefect;
    w->SetData("Cut", "Warp");
    w->show();
    EXPECT_EQ(w->txtDefectNotes->text(), "bent");
    click(w->cmdAdd);
    w->txtDefectTitle->setText("Twist");
    click(w->cmdSave);
    // A single title shows that the rename changed the row in place and added no second one.
    EXPECT_EQ(titles("Cut"), QStringList{"Twist"});
    EXPECT_EQ(w->defectTitle(), "Twist");

    // The reply has to be set before the click, because the question is asked and answered inside
    // it.
    msgs.answer(AnswerNo);
    click(w->cmdDelete);
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete displayed data?");
    EXPECT_EQ(titles("Cut"), QStringList{"Twist"});

    msgs.answer(AnswerYes);
    click(w->cmdElevate);
    // Elevating moves the defect: it leaves Cut and turns up under Make, the parent process.
    EXPECT_EQ(titles("Cut"), QStringList{});
    EXPECT_EQ(titles("Make"), QStringList{"Twist"});
    delete w;
}

} // namespace zerv::test

namespace zerv::test {

TEST_F(FrmDefectEntryTest, AnEditOverAnotherCopysChangeIsRefusedAndBoxesLeftAloneAreNotWrittenBack)
{
    const qint64 row = add("tblProcessDefectList", {{"process_name", "Cut"},
                                                    {"parent_process", "Make"},
                                                    {"defecttitle", "Warp"},
                                                    {"defectnotes", "bent"},
                                                    {"anticipateddefectscore", 1},
                                                    {"defectscore", 2}});
    const auto otherCopyWrites = [&](const QString &set) {
        // A second connection to the same file plays the other user. It lives only for this call,
        // so it is gone before the window saves.
        Database other(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE tblProcessDefectList SET " + set + " WHERE _rowid_ = ?", {row});
    };
    const auto value = [&](const char *field) {
        // A column name cannot be a bound parameter, so it is put into the text; the row is bound.
        return db().scalar(QString("SELECT %1 FROM tblProcessDefectList WHERE _rowid_ = ?").arg(field), {row});
    };
    auto w = std::make_unique<frmEditDefect>();
    w->SetData("Cut", "Warp");
    w->show();
    click(w->cmdAdd);
    w->txtDefectNotes->setText("typed");
    // Written after cmdAdd read the row with a score of 2. The save then finds 7 in the file and
    // is refused, although only the notes were typed here.
    otherCopyWrites("defectscore = 7");
    msgs.clear();
    click(w->cmdSave);
    EXPECT_TRUE(msgs.lastText().contains("changed by another user")) << msgs.lastText().toStdString();
    EXPECT_TRUE(w->isEntering());
    EXPECT_EQ(w->txtDefectNotes->text(), "typed");
    EXPECT_EQ(value("defectnotes").toString(), "bent");
    EXPECT_EQ(value("defectscore").toDouble(), 7);

    // Cancel shows the change; the edit made again saves the notes alone. The other copy's
    // anticipated figure, which the box shows rounded, stays as written.
    click(w->cmdCancel);
    EXPECT_EQ(w->pvnActualDefects->value(), 7);
    // This write comes before cmdAdd, so the new edit starts from it and can be saved. Both values
    // would show a needless write-back: 2.4 would come back rounded, and the title could lose its
    // trailing blank.
    otherCopyWrites("anticipateddefectscore = 2.4, defecttitle = 'Warp '");
    click(w->cmdAdd);
    w->txtDefectNotes->setText("typed");
    msgs.clear();
    click(w->cmdSave);
    EXPECT_FALSE(w->isEntering()) << msgs.lastText().toStdString();
    EXPECT_EQ(value("defectnotes").toString(), "typed");
    EXPECT_EQ(value("anticipateddefectscore").toDouble(), 2.4);
    EXPECT_EQ(value("defecttitle").toString(), "Warp ");
    EXPECT_EQ(value("defectscore").toDouble(), 7);
}

} // namespace zerv::test
