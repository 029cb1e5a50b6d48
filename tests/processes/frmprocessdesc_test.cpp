/*
 * Exercises the window that maintains process types and objective types, opened from its menu in
 * the sample model. Changes go through the buttons and are then checked in the tables, including
 * the records that refer to a type, since deleting or renaming one has to reach those as well.
 */
#include "processes/frmprocessdesc.h"

#include "forms/controls.h"
#include "support/samplewindowfixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace zerv::test {

namespace {

struct FrmProcessDescTest : SampleWindowFixture
{
    frmProcessDesc *open()
    {
        menus->action("mnuProcessTypes")->trigger();
        return child<frmProcessDesc>();
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Returns the first cell as a number, so the SQL passed in should be a count.
    int rowsWith(const QString &sql, const QVariantList &params = {})
    {
        return session().dbModel->scalar(sql, params).toInt();
    }
};

} // namespace

TEST_F(FrmProcessDescTest, AddsEditsAndDeletesAProcessTypeAskingFirst)
{
    frmProcessDesc *w = open();
    ASSERT_TRUE(w);
    const int types = rowsWith("SELECT count(*) FROM process_type");
    click(w->cmdAdd);
    ASSERT_TRUE(w->isAdding());
    // The blanks around the title are trimmed on save, and the empty description gets its default
    // wording.
    w->txtProcessType->setText("  Finishing ");
    click(w->cmdSave);
    EXPECT_FALSE(w->isAdding());
    EXPECT_EQ(w->txtProcessType->text(), "Finishing");
    EXPECT_EQ(w->txtProcessDesc->text(), "No descriptive notes on record!");
    EXPECT_EQ(rowsWith("SELECT count(*) FROM process_type"), types + 1);

    // A held title is refused and the entry stays as typed.
    click(w->cmdAdd);
    // The check for a held title ignores case, so this clashes with "Finishing".
    w->txtProcessType->setText("FINISHING");
    click(w->cmdSave);
    EXPECT_TRUE(w->isAdding());
    EXPECT_EQ(msgs.lastText(), "A record already exists for entered data!");
    click(w->cmdCancel);

    // Puts the new type in use, to show what its deletion does to a process.
    session().dbModel->exec("UPDATE process SET process_type = 'Finishing' WHERE _rowid_ = 1");
    msgs.answer(AnswerNo);
    click(w->cmdDelete);
    EXPECT_EQ(rowsWith("SELECT count(*) FROM process_type"), types + 1);
    msgs.answer(AnswerYes);
    click(w->cmdDelete);
    EXPECT_EQ(msgs.lastText(), "Are you sure you want to delete displayed data?");
    EXPECT_EQ(rowsWith("SELECT count(*) FROM process_type"), types);
    // The process itself stays, with "?" in place of the deleted type.
    EXPECT_EQ(rowsWith("SELECT count(*) FROM process WHERE process_type = '?' AND _rowid_ = 1"), 1);
}

TEST_F(FrmProcessDescTest, ObjectiveTypeRenameReachesDepartmentObjectives)
{
    frmProcessDesc *w = open();
    ASSERT_TRUE(w);
    session().dbModel->exec("INSERT INTO objectivetype (objectivetype, type_desc) VALUES ('Aaa growth', 'x')");
    // The trailing blank is intended: the rename must still match this objective to the trimmed
    // type.
    session().dbModel->exec("INSERT INTO dept_objective (dept_title, objective_name, objective_status) "
                            "VALUES ('Sales', 'More', 'Aaa growth ')");
    // The window opened before the rows were inserted, so it has to read them in.
    w->load();
    w->TabProcess->setCurrentIndex(1);
    EXPECT_EQ(w->txtObjectiveType->text(), "Aaa growth");
    click(w->cmdEdit);
    w->txtObjectiveType->setText("Aaa steady growth");
    click(w->cmdSave);
    EXPECT_EQ(rowsWith("SELECT count(*) FROM dept_objective WHERE objective_status = 'Aaa steady growth'"), 1);
    EXPECT_EQ(w->txtObjectiveType->text(), "Aaa steady growth");
}

TEST_F(FrmProcessDescTest, ReadOnlyModelOffersNoChanges)
{
    // Set before the window opens, as the buttons are checked without a reload.
    session().setEditAllowed(false);
    frmProcessDesc *w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->cmdAdd->isVisible());
    EXPECT_FALSE(w->cmdEdit->isVisible());
    EXPECT_FALSE(w->cmdDelete->isVisible());
}

} // namespace zerv::test
