/*
 * Drives the department windows as a user would: give the window a department with SetData, show
 * it, act through buttons, keys, signals or direct calls, then check its grids, the messages
 * raised and the rows written. Answers to questions are queued in msgs before the action that asks
 * them, since the question comes up inside that action. Print targets, settings and the edit right
 * live outside the windows, so they are set before the step that depends on them.
 */
#include "relationsfixture.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "model/schema.h"
#include "organisation/deptreports.h"
#include "organisation/frmdeptleague.h"
#include "organisation/frmdeptlists.h"
#include "organisation/frmdeptnotes.h"
#include "organisation/frmdeptobjshow.h"
#include "organisation/frmdeptprint.h"
#include "platform/grid.h"
#include "support/modulesfake.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

using DeptWindowsTest = RelationsFixture;

// Reads a column from top to bottom, including the empty entry row a grid shows while adding.
// Callers use this to check the set of rows and their order in one comparison.
QStringList columnOf(const Grid *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->cellText(r, column);
    return out;
}

// Finds the first row whose first column equals the text exactly, or gives -1 when there is none.
int rowOf(const Grid *grid, const QString &text)
{
    return int(columnOf(grid, 0).indexOf(text));
}

} // namespace

TEST_F(DeptWindowsTest, ObjectivesAdoptTypeAndSave)
{
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Keep"}, {"recstate", "A"}});
    // Leaves Sales with a removed link to Keep, so adopting it below has to revive that row.
    db().exec("UPDATE dept_objective SET recstate = 'D' WHERE dept_title = 'Sales' AND objective_name = 'Keep'");
    frmDeptObjShow w;
    w.SetData(" Sales ", "Sales");
    w.show();
    EXPECT_EQ(w.txtObjShowTitle->text(), "Sales");
    // Sales also has a live link to Old, but that objective is deleted, so the link is not listed.
    EXPECT_EQ(columnOf(w.grdDeptObjective, 0), QStringList({"Grow"}));
    EXPECT_FALSE(w.grdAvailableObjective->isVisible());

    w.cmdAdd->click();
    // Adopting works only in the Add state, so going on without it would make the checks below
    // meaningless.
    ASSERT_EQ(w.state(), frmDeptObjShow::State::Add);
    EXPECT_TRUE(w.grdAvailableObjective->isVisible());
    // The available list shows every live objective, even one the department already has; adopt()
    // does the refusing.
    EXPECT_EQ(columnOf(w.grdAvailableObjective, 0), QStringList({"Grow", "Keep"}));
    EXPECT_FALSE(w.adopt(rowOf(w.grdAvailableObjective, "Grow"))); // already adopted: nothing
    // A type chosen before an adoption stays on its objective; keys never rebuild the list.
    w.grdDeptObjective->setCell(0, 2, "Principal");
    QTest::keyClick(w.grdDeptObjective, Qt::Key_Down);
    EXPECT_EQ(w.grdDeptObjective->cellText(0, 2), "Principal");
    EXPECT_TRUE(w.adopt(rowOf(w.grdAvailableObjective, "Keep"))); // a removed link taken up again
    // The empty last title is the entry row, where a title can be typed while adding.
    EXPECT_EQ(columnOf(w.grdDeptObjective, 0), QStringList({"Grow", "Keep", ""}));
    EXPECT_EQ(w.grdDeptObjective->cellText(0, 2), "Principal");

    // Old was not listed in the window, so its link keeps "A" while Grow and Keep turn "E".
    ASSERT_TRUE(w.save());
    EXPECT_EQ(w.state(), frmDeptObjShow::State::Browse);
    // Every listed link is marked edited; a type left as listed ("N/K" for none) is not written.
    EXPECT_EQ(linkRows("Sales"),
              QList<QVariantList>({{"Grow", "Principal", "E"}, {"Old", QVariant(), "A"}, {"Keep", QVariant(), "E"}}));
    EXPECT_EQ(columnOf(w.grdDeptObjective, 2), QStringList({"Principal", "N/K"}));
    EXPECT_EQ(w.grdDeptObjective->item(0, 0)->foreground().color(), QColor(0, 128, 0));
}

TEST_F(DeptWindowsTest, ObjectivesRemoveTheRowsObjectiveAndRefuseUnknownTitles)
{
    frmDeptObjShow w;
    w.SetData("Sales");
    w.show();
    w.edit();
    // A double click on the Status cell removes the row's objective, after the question.
    msgs.answer(AnswerNo);
    emit w.grdDeptObjective->gridDoubleClick(0, 2);
    EXPECT_EQ(w.grdDeptObjective->rows(), 1);
    // The same double click with the other answer. The link is flagged "D" at once and does not
    // wait for a save, so cancel() below does not bring it back.
    msgs.answer(AnswerYes);
    emit w.grdDeptObjective->gridDoubleClick(0, 2);
    EXPECT_EQ(w.grdDeptObjective->rows(), 0);
    EXPECT_EQ(linkRows("Sales").value(0), QVariantList({"Grow", "Strategic", "D"}));
    w.cancel();

    // The right-click path: No to printing, Yes to removing flags the link and drops its row only then.
    w.adopt(0); // not adding: nothing
    // Adopts behind the window's back; the window shows the new link only after refill().
    DeptRelationsStore::adoptObjective("Sales", "Keep");
    w.refill();
    ASSERT_EQ(columnOf(w.grdDeptObjective, 0), QStringList({"Keep"}));
    // Answers are used in the order queued: this one goes to the print question, the next to the
    // removal question.
    msgs.answer(AnswerNo);
    msgs.answer(AnswerYes);
    w.rightClick(0);
    EXPECT_EQ(w.grdDeptObjective->rows(), 0);
    // Index 2 because removed links keep their place: Grow, Old, Keep.
    EXPECT_EQ(linkRows("Sales").value(2), QVariantList({"Keep", QVariant(), "D"}));

    // A typed title no live objective holds is refused; the window stays adding.
    w.add();
    // The entry row exists because the window is adding. The title is typed into it directly,
    // bypassing the list of available objectives and so reaching the check in save().
    const int entry = w.grdDeptObjective->entryRow();
    ASSERT_GE(entry, 0);
    w.grdDeptObjective->setCell(entry, 0, "Old");
    // Empties the message log so that lastText() can only come from the save.
    msgs.clear();
    EXPECT_FALSE(w.save());
    EXPECT_EQ(w.state(), frmDeptObjShow::State::Add);
    EXPECT_TRUE(msgs.lastText().contains("Old"));
    // The one live link left is the one to Old that Sales had from the start; Grow and Keep are
    // flagged, and the refused save added nothing.
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE dept_title = 'Sales' AND recstate <> 'D'"), 1);
}

TEST_F(DeptWindowsTest, ObjectivesOfferNoEditWhileReadOnly)
{
    session().setEditAllowed(false);
    frmDeptObjShow w;
    w.SetData("Sales");
    w.show();
    EXPECT_FALSE(w.cmdAdd->isVisible());
    // Called directly because the button is hidden: the method itself has to refuse as well.
    w.add();
    EXPECT_EQ(w.state(), frmDeptObjShow::State::Browse);
    // Only the print question needs an answer. The message count below shows that no second
    // question followed.
    msgs.answer(AnswerNo);
    w.rightClick(0);
    EXPECT_EQ(msgs.seen().size(), 1); // no delete question
}

TEST_F(DeptWindowsTest, ListsShowTheDepartmentsRows)
{
    frmDeptProcess processes;
    processes.SetData("Sales", "Sales");
    processes.show();
    EXPECT_EQ(processes.windowTitle(), "Travonel, Department Processes :- Sales");
    EXPECT_EQ(columnOf(processes.grid(), 0), QStringList({"Quote", "Invoice"}));
    EXPECT_EQ(processes.grid()->cellText(1, 1), "N/A");
    EXPECT_EQ(processes.grid()->cellText(1, 2), "Tuesday, January 1, 1980");

    frmDeptResShow resources;
    resources.SetData("Sales");
    resources.show();
    EXPECT_EQ(columnOf(resources.grid(), 0), QStringList({"Van"}));

    frmDeptStakeholder stakeholders;
    // No department has this title, so the title box stays empty and the list has no rows, while
    // the window caption still shows the title passed in.
    stakeholders.SetData("Nowhere", "Records");
    stakeholders.show();
    EXPECT_EQ(stakeholders.titleBox()->text(), "");
    EXPECT_EQ(stakeholders.grid()->rows(), 0);
    EXPECT_EQ(stakeholders.windowTitle(), "Travonel, Department Stakeholder List:- Nowhere");

    frmDeptKeyPeopleShow staff;
    staff.SetData("Sales");
    staff.show();
    EXPECT_EQ(columnOf(staff.grid(), 3), QStringList({"Jones", "Smith"}));
    EXPECT_EQ(staff.grid()->cellText(0, 5), ".");
    // Coming back to the window lists what changed meanwhile.
    add("member", {{"memberid", "M5"}, {"surname", "Young"}, {"dept_title", "Sales"}, {"recstate", "A"}});
    staff.refresh();
    EXPECT_EQ(staff.grid()->rows(), 3);
}

TEST_F(DeptWindowsTest, StaffCommandsTestThePersonnelRightBeforeActing)
{
    // Takes the place of the real modules and records each property set and each method called, in
    // order, as text.
    RecordingModules modules;
    modules.installed.insert(ModuleId::KeyPersonnel);
    Settings::setValue("Data", "SeePersonnel", "False");
    frmDeptKeyPeopleShow staff;
    staff.SetData("Sales");
    staff.show();
    // Puts the cursor on the second person, Bob Smith.
    staff.grid()->setCurrentCell(1, 0);
    QTest::keyClick(staff.grid(), Qt::Key_Down); // any other key: nothing, no refusal
    QTest::keyClick(staff.grid(), Qt::Key_PageDown);
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Only Page Down together with Ctrl is the command that opens a personnel record; the plain
    // keys above must not even raise the refusal.
    QTest::keyClick(staff.grid(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(msgs.lastText(), "You do not have permission to view personnel records!");
    // Seniority is refused silently: the message count stays at one.
    staff.seniority(); // no word
    EXPECT_EQ(msgs.seen().size(), 1);
    EXPECT_TRUE(modules.calls.isEmpty());

    Settings::setValue("Data", "SeePersonnel", "True");
    Settings::setValue("Data", "datapath", "/m.mdb");
    // Sets the row again, since the keys sent above may have moved the cursor, and the record
    // opened is that of the current row.
    staff.grid()->setCurrentCell(1, 0);
    QTest::keyClick(staff.grid(), Qt::Key_PageDown, Qt::ControlModifier);
    staff.seniority();
    // Each property has to be set before the call that uses it: name and data path before the
    // record is shown, data path and department before the seniority list.
    EXPECT_EQ(modules.calls,
              QStringList({"key personnel.Forename=Bob", "key personnel.Surname=Smith", "key personnel.DataPath=/m.mdb",
                           "key personnel.ShowPersonnelRecord", "key personnel.DataPath=/m.mdb",
                           "key personnel.DepartmentTitle=Sales", "key personnel.ShowDepartmentSeniority"}));
    modules.installed.clear();
    staff.keyPersonnelScreen();
    EXPECT_EQ(msgs.lastText(), "The key personnel module is not installed.");
    // A module that fails to load has its own message, different from that of one not installed.
    modules.failing = {ModuleId::KeyPersonnel};
    staff.keyPersonnelScreen();
    EXPECT_EQ(msgs.lastText(), "You do not appear to have the key personnel management DLL loaded");
}

TEST_F(DeptWindowsTest, StaffListPrintedWithoutADialogSaysWhenNothingCameOut)
{
    frmDeptKeyPeopleShow staff;
    staff.SetData("Sales");
    staff.show();
    // A printer that cannot take the print.
    Grid::setOutputFile(folder.filePath("no such folder/staff.pdf"));
    EXPECT_FALSE(staff.print());
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Nothing was printed: the file \""
                                               + QDir::toNativeSeparators(folder.filePath("no such folder/staff.pdf"))
                                               + "\" could not be written: No such file or directory."}));
    // The output file is a static setting of Grid. Clearing it sends the next print to a printer
    // again.
    Grid::setOutputFile({});

    // With a printer present the call below would really print, so the rest is skipped there. The
    // checks above have already run by then.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    msgs.clear();
    EXPECT_FALSE(staff.print());
    EXPECT_EQ(msgs.lastText(), "Nothing was printed: no printer is set up on this computer, or none is chosen as the "
                               "default printer.");
}

TEST_F(DeptWindowsTest, NotesWindowsKeepTheirPlaceholdersOutOfTheModel)
{
    frmDeptProcessDescription link;
    link.SetData("Sales", "Invoice");
    link.show();
    // Invoice has no link yet, so the box shows a placeholder. Saving it unchanged must store NULL
    // and not this text.
    EXPECT_EQ(link.textBox()->text(), "No notes on file");
    ASSERT_TRUE(link.editView());
    ASSERT_TRUE(link.saveView()); // untouched: the link is added without text
    EXPECT_EQ(db().rows("SELECT Notes, recstate FROM dept_process WHERE process_name = 'Invoice'"),
              QList<QVariantList>({{QVariant(), "A"}}));

    frmDeptSwimLaneNotes lane;
    lane.SetData("Sales", "Quote");
    lane.show();
    EXPECT_EQ(lane.nameBox(0)->text(), "Quote");
    // This link exists but its notes are NULL, which this window shows as a dot. Since the link is
    // already held, saving marks it "E" instead of adding one.
    EXPECT_EQ(lane.textBox()->text(), ".");
    ASSERT_TRUE(lane.editView());
    lane.textBox()->setText("Handles quotes");
    ASSERT_TRUE(lane.saveView());
    EXPECT_EQ(db().rows("SELECT swimlanenotes, recstate FROM tblSwimLaneOwner"),
              QList<QVariantList>({{"Handles quotes", "E"}}));
}

TEST_F(DeptWindowsTest, LeagueAndOrphanWindows)
{
    db().exec("UPDATE departments SET strengthscore = 9 WHERE dept_title = 'Accounts'");
    frmSWOTLeague league;
    league.show();
    EXPECT_EQ(columnOf(league.grdLinks, 0), QStringList({"Accounts", "Sales", "Stores"}));
    // Column 1 holds the strength score. The first double click sorts by it and the second
    // reverses the order.
    league.headingDoubleClick(1);
    league.headingDoubleClick(1);
    EXPECT_EQ(columnOf(league.grdLinks, 0).first(), "Accounts"); // highest strength first
    league.fillLeague();                                         // activation restores the title order
    EXPECT_EQ(columnOf(league.grdLinks, 0), QStringList({"Accounts", "Sales", "Stores"}));

    frmDeptOrphan orphans;
    orphans.show();
    // Stops the test if a list is missing, because at(5) below needs all six.
    ASSERT_EQ(orphans.grids().size(), 6);
    EXPECT_EQ(orphans.tabDept->currentIndex(), 0);
    EXPECT_EQ(columnOf(orphans.grids().at(2), 0), QStringList({"Accounts"}));
    EXPECT_EQ(columnOf(orphans.grids().at(5), 0), QStringList({"Accounts", "Sales"}));
    // A failing read is reported.
    db().exec("ALTER TABLE zerv RENAME TO zerv_gone");
    // Rebuilding reads all the lists, and the failure in one of them must give exactly one
    // message.
    orphans.buildLists();
    EXPECT_EQ(msgs.seen().size(), 1);
    db().exec("ALTER TABLE zerv_gone RENAME TO zerv");
}

TEST_F(DeptWindowsTest, ReportOptionsAskTheCatalogueForTheTickedSections)
{
    const QString pdf = folder.filePath("report.pdf");
    // A static setting shared by the reports of the three windows below, and cleared on the last
    // line.
    CatalogueReportJob::setOutputFile(pdf);
    RegisterDeptReportSections();
    frmDeptPrint print;
    print.SetData("Sales");
    print.show();
    EXPECT_EQ(print.titleBox()->text(), "Sales");
    print.box("chkIndicators")->click();
    // Ticking PEST unticks the indicators box, so only one section is left.
    print.box("chkPEST")->click(); // one section at a time
    EXPECT_EQ(print.tickedSections().size(), 1);
    EXPECT_EQ(print.tickedSections().first().group, "PEST");
    EXPECT_TRUE(print.print());
    EXPECT_TRUE(QFile::exists(pdf));
    print.cmdReset->click();
    EXPECT_TRUE(print.tickedSections().isEmpty());

    // The catalogue prints whatever row the departments handle stands on.
    session().rsDepartments.setIndex("title");
    session().rsDepartments.moveLast();
    // Moves the handle past its last row, where there is no current department to read.
    session().rsDepartments.moveNext();
    frmDeptCatalogue catalogue;
    catalogue.show();
    for (QCheckBox *box : catalogue.boxes())
        box->setChecked(true);
    // Removes the earlier report, so that finding the file again proves the catalogue wrote it.
    QFile::remove(pdf);
    EXPECT_TRUE(catalogue.print());
    EXPECT_TRUE(QFile::exists(pdf));

    frmKeyPersonnelCatalogue people;
    people.show();
    for (QCheckBox *box : people.boxes())
        box->setChecked(true);
    // Reset does not clear every box here, as it does in the single department's window: it goes
    // back to a default choice.
    people.cmdReset->click(); // "Profile by Surname" only
    EXPECT_FALSE(people.box("chkHeader")->isChecked());
    EXPECT_TRUE(people.box("chkDeptPerson")->isChecked());
    CatalogueReportJob::setOutputFile({});
}

TEST_F(DeptWindowsTest, AnAdoptedObjectiveHasNoOrderUntilOneIsGiven)
{
    // A file whose table still gives every number 0 when nobody sets one.
    const TableDef *table = modelSchema().table("dept_objective");
    db().exec("DROP TABLE dept_objective");
    db().exec(table->createTableSql().replace("\"status_order\" INTEGER", "\"status_order\" INTEGER DEFAULT 0"));
    // Dropping the table dropped its indexes too, so they are created again from the schema.
    for (const IndexDef &index : table->indexes)
        db().exec(table->createIndexSql(index));
    // If the text to replace were not found, the table would be made without the default and the
    // checks below would prove nothing.
    ASSERT_EQ(db().scalar("SELECT count(*) FROM pragma_table_info('dept_objective') WHERE name = 'status_order' "
                          "AND dflt_value = '0'")
                  .toInt(),
              1);
    frmDeptObjShow w;
    w.SetData("Sales", "Sales");
    w.show();
    w.cmdAdd->click();
    ASSERT_TRUE(w.adopt(rowOf(w.grdAvailableObjective, "Keep")));
    // An insert that left the column out would get 0 from the table, so NULL here shows that
    // adopting writes it explicitly.
    EXPECT_TRUE(db().scalar("SELECT status_order FROM dept_objective WHERE objective_name = 'Keep'").isNull());
    EXPECT_TRUE(db().scalar("SELECT objective_status FROM dept_objective WHERE objective_name = 'Keep'").isNull());
    const int row = rowOf(w.grdDeptObjective, "Keep");
    ASSERT_GE(row, 0);
    // The missing order reads "?" in column 4, where a stored 0 would look like an order somebody
    // gave.
    EXPECT_EQ(w.grdDeptObjective->cellText(row, 4), "?");
}
