/*
 * Tests the process details window on a small model with one process and two process types. Each
 * test sets the process, shows the window, edits through the controls and reads the table and
 * audit trail back. Together they cover changing a held process, adding one that is not on file,
 * and a model that may not be edited.
 */
#include "processes/frmprocessinput.h"

#include "forms/controls.h"
#include "support/modelfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace zerv::test {

namespace {

struct FrmProcessInputTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        add("process", {{"process_name", "Make"},
                        {"parent_process", "Make"},
                        {"recstate", "A"},
                        {"inputs", "Oak"},
                        {"outputs", "Chairs"},
                        {"process_type", "Core"}});
        add("process_type", {{"process_type", "Core"}});
        add("process_type", {{"process_type", "Support"}});
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString field(const QString &column, const QString &name = "Make")
    {
        return db().scalar("SELECT \"" + column + "\" FROM process WHERE process_name = ?", {name}).toString();
    }
};

} // namespace

TEST_F(FrmProcessInputTest, ShowsPlaceholdersAndSavesEditedTextsWithAnAuditRow)
{
    frmProcessInput w;
    // The blanks are trimmed before the lookup, so this finds "Make".
    w.SetData(" Make ", "Records");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Travonel, Process Details:- Make");
    EXPECT_EQ(w.txtDrivers->text(), "No Process drivers held!");
    EXPECT_EQ(w.cboProcessType->count(), 2);
    EXPECT_EQ(w.cboProcessType->currentText(), "Core");
    click(w.cmdEdit);
    EXPECT_FALSE(w.txtProcessName->isEnabled());
    // Emptying a held text is a change, so the default wording is stored in its place, while the
    // untouched outputs stay as they were.
    w.txtInputs->setText("");
    w.cboProcessType->setCurrentText("Support");
    click(w.cmdSave);
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(field("drivers").isEmpty()); // the untouched placeholder is not written
    EXPECT_EQ(field("inputs"), "No inputs Held!");
    EXPECT_EQ(field("outputs"), "Chairs");
    EXPECT_EQ(field("process_type"), "Support");
    EXPECT_EQ(field("recstate"), "E");
    EXPECT_EQ(audit(), QStringList{"Edit Make"});
}

TEST_F(FrmProcessInputTest, AProcessNotOnFileIsAddedOnSave)
{
    frmProcessInput w;
    // Nothing is written for an unknown name until Save, which then creates the process.
    w.SetData("Paint");
    w.show();
    click(w.cmdEdit);
    w.txtOutputs->setText("Painted chairs");
    click(w.cmdSave);
    EXPECT_EQ(field("outputs", "Paint"), "Painted chairs");
    // A new process gets state A and an "Add" audit row, where a changed one gets E and "Edit".
    EXPECT_EQ(field("recstate", "Paint"), "A");
    EXPECT_EQ(audit(), QStringList{"Add Paint"});
}

TEST_F(FrmProcessInputTest, ReadOnlyModelOffersNoEdit)
{
    // Set before the window is built, so it comes up without the Edit button.
    session().setEditAllowed(false);
    frmProcessInput w;
    w.SetData("Make");
    w.show();
    EXPECT_FALSE(w.cmdEdit->isVisible());
}

} // namespace zerv::test
