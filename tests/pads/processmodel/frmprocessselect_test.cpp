/*
 * Checks how the process picker fills and narrows its lists, how a pick becomes the chosen
 * process, and how the pad itself uses a chooser. The fixture stores processes and objectives
 * first; the picker tests then load a picker, pick by row number and compare the picker, the
 * session and the tables with what they expect. Because rows are picked by number, the stored
 * names and the order of the lists decide what a pick means: a new row here can shift the picks
 * further down.
 */
#include "processpadfixture.h"

#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/frmprocessselect.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace zerv::test {

namespace {

QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Processes stored with -1 turn up in the parent list and those with 0 in the child list. "Gone"
// and "Old Aim" are marked "D" so that the tests can see them left out.
struct ProcessPicker : ProcessPadFixture
{
    void SetUp() override
    {
        ProcessPadFixture::SetUp();
        process("Build", "Build", "Works", ".", -1);
        process("Assemble", "Build", "Works", QVariant(), -1); // no record state: live
        process("Cut", "Build", "Works", ".", 0);
        process("Paint", "Build", "Finishing", ".", 0);
        process("Gone", "Build", "Works", "D", 0);
        // The names "?" and "." trade places: the full child list shows "?" without ".", the list
        // filtered by department shows "." without "?".
        process("?", "Build", "Works", ".", 0);
        process(".", "Build", "Works", ".", 0);
        add("objectives", {{"objective_name", "Grow Sales"}, {"recstate", "."}});
        add("objectives", {{"objective_name", "Cut"}, {"recstate", "."}});
        add("objectives", {{"objective_name", "?"}, {"recstate", "."}});
        add("objectives", {{"objective_name", "Old Aim"}, {"recstate", "D"}});
    }
    void TearDown() override
    {
        // The chooser is set on the class, not on one pad, and the last test's lambda holds
        // references to its locals. Left in place it would outlive them and reach later tests.
        frmProcessModel::setProcessChooser({});
        ProcessPadFixture::TearDown();
    }
};

TEST_F(ProcessPicker, ListsFillAndNarrow)
{
    frmProcessSelect picker;
    // The blanks around the department are deliberate: the filter below must still find the rows
    // stored under "Works".
    picker.SetData("process2", " Works ", false);
    picker.Load();
    EXPECT_EQ(session().strParentProcess, "?");
    EXPECT_EQ(entries(picker.listParentProcess), QStringList({"Assemble", "Build"}));
    EXPECT_EQ(entries(picker.listChildProcess), QStringList({"?", "Cut", "Paint"}));
    EXPECT_EQ(entries(picker.lisObjectives), QStringList({"Cut", "Grow Sales"}));
    picker.chkFilterChildProcess->setChecked(true);
    // "Paint" drops out because it belongs to Finishing.
    EXPECT_EQ(entries(picker.listChildProcess), QStringList({".", "Cut"}));
    picker.SetData("process2", "Nobody");
    // The box is already checked, and setChecked() with an unchanged value emits no signal. Going
    // off and on again makes the list refill for "Nobody".
    picker.chkFilterChildProcess->setChecked(false);
    picker.chkFilterChildProcess->setChecked(true);
    EXPECT_EQ(entries(picker.listChildProcess), QStringList({"No Processes on file!"}));
    add("dept_objective", {{"dept_title", "Works"}, {"objective_name", "Grow Sales"}, {"recstate", "."}});
    picker.chkDeptObjectives->setChecked(true);
    EXPECT_EQ(entries(picker.lisObjectives), QStringList({"Grow Sales"}));

    // Type-ahead scrolls without choosing; text no entry begins with takes the selection away.
    picker.listChildProcess->setCurrentRow(0);
    picker.txtSearchChildren->setText("zz");
    EXPECT_TRUE(picker.listChildProcess->selectedItems().isEmpty());
}

TEST_F(ProcessPicker, PicksAProcessOrAnObjective)
{
    {
        frmProcessSelect picker;
        picker.Load();
        // Unfiltered, the list reads "?", "Cut", "Paint", so row 1 is "Cut".
        picker.listChildProcess->setCurrentRow(1);
        picker.pickProcess(picker.listChildProcess);
        EXPECT_EQ(picker.chosenProcess(), "Cut");
        EXPECT_EQ(session().strParentProcess, "Cut");
        EXPECT_TRUE(picker.boolChildProcessPicked);
    }
    {
        // An objective a process bears already adds nothing.
        frmProcessSelect picker;
        picker.Load();
        picker.lisObjectives->setCurrentRow(0);
        const int before = count("SELECT count(*) FROM process");
        picker.pickObjective();
        EXPECT_EQ(picker.chosenProcess(), "Cut");
        EXPECT_EQ(count("SELECT count(*) FROM process"), before);
    }
    {
        frmProcessSelect picker;
        picker.Load();
        // Row 1 is "Grow Sales", an objective without a process of that name, so the pick has to
        // store one, in state 'A', and record it in the audit.
        picker.lisObjectives->setCurrentRow(1);
        picker.pickObjective();
        EXPECT_EQ(picker.chosenProcess(), "Grow Sales");
        EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Grow Sales' AND objective_name = "
                        "'Grow Sales' AND recstate = 'A' AND decomposed = 0"),
                  1);
        EXPECT_EQ(audit().last(), "Add Grow Sales");
    }
    {
        // An empty objectives list: the pick adds nothing.
        db().exec("DELETE FROM objectives");
        frmProcessSelect picker;
        picker.Load();
        const int before = count("SELECT count(*) FROM process");
        picker.pickObjective();
        EXPECT_TRUE(picker.chosenProcess().isEmpty());
        EXPECT_EQ(count("SELECT count(*) FROM process"), before);
    }
}

// The pad's right click on the Top Process placeholder names it and loads its model.
TEST_F(ProcessPicker, RightClickOnThePlaceholderLoadsTheModel)
{
    placed("Cut", 100, 100);
    QString askedKind;
    // Stands in for the dialog: it notes the kind asked for and, as the picker does, leaves the
    // choice in the session as well as returning it.
    frmProcessModel::setProcessChooser([&](const QString &kind, const QString &, bool, QWidget *) {
        askedKind = kind;
        session().strParentProcess = "Build";
        return QString("Build");
    });
    frmProcessModel pad;
    pad.Load();
    pad.drawing().addDepartmentBox("Works");
    pad.drawing().PlaceTopProcess("Top Process");
    DiagramSymbol *placeholder = pad.pad()->symbols().last();
    placeholder->setSelected(true);
    pad.symbolClicked(placeholder, DiagramRightButton);
    EXPECT_EQ(askedKind, "process2");
    QStringList texts;
    for (DiagramSymbol *s : pad.pad()->symbols())
        texts << s->text();
    // The box and placeholder drawn by hand are gone; what remains comes from loading "Build",
    // with "Cut" from the row placed at the top of the test.
    EXPECT_EQ(texts, QStringList({"Works", "Build", "Cut"}));
    EXPECT_EQ(pad.windowTitle(), "Process Model: Build");
}

} // namespace zerv::test
