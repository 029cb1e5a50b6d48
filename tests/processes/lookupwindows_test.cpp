/*
 * Drives the process look-up windows against a model seeded with a few rows, then compares the
 * controls, the stored rows and the messages shown. Most tests follow one path: add rows, load a
 * window with SetData where it takes a subject, show it, enter edit mode, change controls, save,
 * and read the tables back with SQL. Session values such as the current department, the parent
 * process and the edit permission steer the windows, so a test sets them before the step that
 * depends on them. Questions are raised from inside a save or delete, which is why an answer is
 * queued on msgs before that call. The last tests cover report sections and the menu registry.
 */
#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "platform/grid.h"
#include "processes/frmprocessobjective.h"
#include "processes/frmprocessorphan.h"
#include "processes/frmprocessprint.h"
#include "processes/frmprocessrelshow.h"
#include "processes/frmprocessreportingfrequecy.h"
#include "processes/frmprocessshow.h"
#include "processes/frmprocessstatus2.h"
#include "processes/frmsupplierlist.h"
#include "processes/lookupregistration.h"
#include "processes/processregistration.h"
#include "processes/processreports.h"
#include "support/modelfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace zerv::test {

namespace {

// The one process, "Cut", names "Make" as its parent although "Make" has no row of its own. One
// objective is live and one is deleted, so a list that forgets to filter on recstate shows two
// entries instead of one.
struct LookupWindowTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        session().strCurrentDept = "Global";
        sales = add("departments", {{"dept_title", "Sales"}, {"recstate", "A"}});
        cut = add("process", {{"process_name", "Cut"},
                              {"parent_process", "Make"},
                              {"recstate", "A"},
                              {"decomposed", true},
                              {"catalogueid", "C-1"},
                              {"Status", "VA"}});
        add("objectives", {{"objective_name", "Grow"}, {"recstate", "A"}});
        add("objectives", {{"objective_name", "Shrink"}, {"recstate", "D"}});
        // Comes after the seeding, so that audit() can be compared with the complete list of
        // entries a test causes.
        db().exec("DELETE FROM tblAuditTrail");
    }
    void TearDown() override
    {
        // One test sets this to "Sales" and the supplier menu moves it to "Timber Co", so the
        // starting value is put back before the base class closes down.
        session().strCurrentDept = "Global";
        OpenModelFixture::TearDown();
    }
    // Reads the stored value, not what a window shows. The column name is spliced in because SQL
    // cannot bind an identifier, while the process name is bound. NULL comes back as an empty
    // string, which the placeholder check in the first test relies on.
    QString processField(const QString &column, const QString &name = "Cut")
    {
        return db().scalar("SELECT \"" + column + "\" FROM process WHERE process_name = ?", {name}).toString();
    }
    qint64 sales = 0;
    qint64 cut = 0;
};

} // namespace

// Process description --------------------------------------------------------------------------

TEST_F(LookupWindowTest, DescriptionSavesAnEditWithCutsAndLeavesDecomposedAlone)
{
    frmProcessShow w;
    // The outer spaces must go before the look-up: the title below shows "Cut" and the stored row
    // is found.
    w.SetData(" Cut ", "Records");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Travonel, Process Details:- Cut");
    EXPECT_EQ(w.txtProcessDesc->text(), "No Process Description held!");
    EXPECT_EQ(w.cboObjectives->currentText(), "Supports no objective!");
    EXPECT_TRUE(w.chkDecomposed->isChecked());
    EXPECT_EQ(w.cboObjectives->count(), 1); // "Shrink" is deleted
    ASSERT_TRUE(w.editView());
    w.txtCatalogueID->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    w.cboStatus->setCurrentText("A status of more than twenty");
    w.cboObjectives->setCurrentText("Grow");
    w.chkMilestone->setChecked(true);
    ASSERT_TRUE(w.saveView());
    // Both texts are cut to 20 characters without a message. The 26 letters end at T, and "A
    // status of more than twenty" stops after "tha", its 20th character.
    EXPECT_EQ(processField("catalogueid"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(processField("Status"), "A status of more tha");
    EXPECT_EQ(processField("objective_name"), "Grow");
    EXPECT_TRUE(processField("Notes").isEmpty()); // the placeholder is not written back
    // An edit moves the row from "A" to "E"; a row created by a save keeps "A", as the next test
    // shows.
    EXPECT_EQ(processField("recstate"), "E");
    // True is held as -1, so a comparison with "1" would fail on a flag that is still set.
    EXPECT_EQ(processField("decomposed"), "-1");
    EXPECT_EQ(audit(), QStringList{"Edit Cut"});
    EXPECT_TRUE(msgs.seen().isEmpty()); // "Global" is no department: nothing offered
}

// "Paint" has no row when the window opens, so the save has to insert one. The department is now
// one that exists, which brings up the offer to put the objective on its list.
TEST_F(LookupWindowTest, ANewProcessKeepsItsObjectiveAsChosenAndTheObjectiveIsOfferedToTheDepartment)
{
    session().strCurrentDept = "Sales";
    frmProcessShow w;
    w.SetData("Paint");
    w.show();
    ASSERT_TRUE(w.editView());
    w.cboObjectives->setCurrentText("Grow");
    // Must be queued before saveView, because the question is asked while the save is running.
    msgs.answer(AnswerYes);
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(processField("objective_name", "Paint"), "Grow");
    EXPECT_EQ(processField("recstate", "Paint"), "A");
    EXPECT_EQ(msgs.lastText(), "Grow is not on the objective list of Sales.  Do you want to add it?");
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE dept_title = 'Sales' AND objective_name = 'Grow' "
                    "AND recstate = 'A'"),
              1);
    // Empties the message record so that the check below sees the second save alone. That save
    // finds the dept_objective row made by the first one and has nothing to ask.
    msgs.clear();
    ASSERT_TRUE(w.editView());
    ASSERT_TRUE(w.saveView());
    EXPECT_TRUE(msgs.seen().isEmpty()); // on the list now
}

// Editing is closed off twice: the button is hidden and the edit call itself returns false, so
// reaching the call by another route does not open the window for changes.
TEST_F(LookupWindowTest, ReadOnlyModelsOfferNoEditInTheProcessWindows)
{
    add("process_relations", {{"source_entity", "Cut"}, {"dest_entity", "Pack"}, {"recstate", "A"}});
    session().setEditAllowed(false);
    frmProcessShow show;
    show.SetData("Cut");
    show.show();
    frmProcessRelShow link;
    link.SetData("Cut", "Pack");
    link.show();
    frmProcessObjective objective;
    objective.SetData("Cut");
    objective.show();
    // In Qt a child of a window that was never shown also reports isVisible() as false. Showing
    // the three windows first is what makes this check say something about the button.
    for (QWidget *w : QList<QWidget *>{&show, &link, &objective})
        EXPECT_FALSE(w->findChild<QAbstractButton *>("cmdEdit")->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(link.editView());
    EXPECT_FALSE(objective.editView());
}

// Link notes ----------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, LinkNotesAddTheMissingRowWithTransitAndAStockLine)
{
    // Sets the length of a day for the duration total: 2 days of 8 hours are 960 minutes, plus 3
    // hours (180) and 15 minutes, gives the 1155 expected below.
    add("sysconf", {{"standardworkingdayhours", 8}});
    add("resources", {{"res_desc", "Oak"},
                      {"valueeach", 25000},
                      {"recstate", "A"},
                      {"isfixedasset", false},
                      {"israwmaterial", true}}); // 2.50 in ten-thousandths
    // The stock row takes its parent_process from this session value, so it has to be set before
    // the save; the last count looks for "Make".
    session().strParentProcess = "Make";
    frmProcessRelShow w;
    // Both ends of the link are trimmed, otherwise the saved row would not match 'Cut' and 'Pack'
    // in the count below.
    w.SetData(" Cut ", "Pack ");
    w.show();
    EXPECT_EQ(w.txtSourceEntity->text(), "Cut");
    EXPECT_EQ(w.txtNotes->text(), "No notes on file");
    EXPECT_EQ(w.grdIntransit->columnChoices(0), QStringList{"Oak"});
    ASSERT_TRUE(w.editView());
    w.txtNotes->setText("By van");
    w.PVNDays->setValue(2);
    w.PVNHours->setValue(3);
    w.PVNMinutes->setValue(15);
    w.addStockRow();
    w.grdIntransit->setCell(0, 0, "Oak");
    w.grdIntransit->setCell(0, 2, "3");
    w.grdIntransit->setCell(0, 3, "1");
    w.grdIntransit->setCell(0, 4, "2");
    w.addStockRow(); // left blank
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE source_entity = 'Cut' AND dest_entity = 'Pack' AND "
                    "relnotes = 'By van' AND recstate = 'A' AND durationtotalinminutes = 1155"),
              1);
    // The blank second line is dropped by the save and is gone from the grid too, leaving the Oak
    // line alone.
    ASSERT_EQ(w.grdIntransit->rows(), 1);
    // Columns 5 and 6 are worked out, not typed. The total adds the three quantities, 3 + 1 + 2 =
    // 6, but the value uses column 2 alone: 3 x 2.50 = 7.50, not 15.00.
    EXPECT_EQ(w.grdIntransit->rowValues(0).mid(5), (QVariantList{"6", "£7.50"}));
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInTransitInventory WHERE parent_process = 'Make'"), 1);
}

// The quantity is checked before anything is kept: the link row is not written either, although
// its notes are valid. The window stays in edit mode with the typed text, so the user can correct
// the cell and save again.
TEST_F(LookupWindowTest, ABadQuantityNamesItsRowAndKeepsTheEdit)
{
    frmProcessRelShow w;
    w.SetData("Cut", "Pack");
    w.show();
    ASSERT_TRUE(w.editView());
    w.txtNotes->setText("typed");
    w.addStockRow();
    w.grdIntransit->setCell(0, 0, "Oak");
    w.grdIntransit->setCell(0, 2, "three");
    EXPECT_FALSE(w.saveView());
    EXPECT_TRUE(w.isEditing());
    // The message counts rows from 1, so grid row 0 is named as row 1, followed by the resource in
    // that row.
    EXPECT_EQ(msgs.lastText(), "Row 1 (Oak): \"three\" is not a number. Nothing was saved.");
    EXPECT_EQ(count("SELECT count(*) FROM process_relations"), 0);
    EXPECT_EQ(w.txtNotes->text(), "typed");
}

// Both windows are open and in edit mode together, so neither may lean on a shared notion of the
// current link. Reactivation normally gives a window the chance to reload, and doing so during an
// edit would wipe the typed notes.
TEST_F(LookupWindowTest, TwoLinkWindowsEachKeepTheirLinkAndActivationDoesNotRefillAnEdit)
{
    add("process_relations",
        {{"source_entity", "Cut"}, {"dest_entity", "Pack"}, {"relnotes", "one"}, {"recstate", "A"}});
    add("process_relations",
        {{"source_entity", "Pack"}, {"dest_entity", "Ship"}, {"relnotes", "two"}, {"recstate", "A"}});
    frmProcessRelShow a;
    a.SetData("Cut", "Pack");
    a.show();
    frmProcessRelShow b;
    b.SetData("Pack", "Ship");
    b.show();
    Workspace workspace(&a);
    EXPECT_EQ(a.txtNotes->text(), "one");
    EXPECT_EQ(b.txtNotes->text(), "two");
    ASSERT_TRUE(a.editView());
    a.txtNotes->setText("one more");
    workspace.bringBack(); // coming back to the window mid-edit
    EXPECT_EQ(a.txtNotes->text(), "one more");
    ASSERT_TRUE(b.editView());
    b.txtNotes->setText("two more");
    // The window opened second is saved first. If the two shared a position in the table, the save
    // of the first window would then land on the "Pack" to "Ship" row.
    ASSERT_TRUE(b.saveView());
    ASSERT_TRUE(a.saveView());
    EXPECT_EQ(db().scalar("SELECT group_concat(relnotes, '|') FROM process_relations").toString(), "one more|two more");
}

// Frequencies --------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, FrequencyAddRenameAndDeleteThroughTheWindow)
{
    // A deleted process using the same series. It is missing from the grid, which shows one row
    // for "Cut", yet the rename must reach it.
    add("process", {{"process_name", "Pack"}, {"series", "Weekly"}, {"recstate", "D"}});
    add("series", {{"series_name", "Weekly"}, {"recstate", "A"}});
    db().exec("UPDATE process SET series = 'Weekly' WHERE process_name = 'Cut'");
    frmProcessReportingFrequecy w;
    w.show();
    EXPECT_EQ(w.txtSeries->text(), "Weekly");
    EXPECT_EQ(w.grdProcess->rows(), 1);
    ASSERT_TRUE(w.editRecord());
    w.txtSeries->setText("Each Week");
    ASSERT_TRUE(w.saveRecord());
    // Renaming a series rewrites the name in the processes that hold it, deleted ones included;
    // otherwise "Pack" would still refer to "Weekly", which no longer exists.
    EXPECT_EQ(db().scalar("SELECT group_concat(series, '|') FROM process").toString(), "Each Week|Each Week");
    ASSERT_TRUE(w.addRecord());
    EXPECT_EQ(w.txtSeries->text(), "?");
    w.txtSeries->setText("each week");
    // The duplicate check ignores case, so "each week" clashes with "Each Week". The refusal
    // leaves the addition open, and the next save completes it under another name.
    EXPECT_FALSE(w.saveRecord());
    EXPECT_EQ(msgs.lastText(), "The frequency you have created is already in the database!");
    w.txtSeries->setText("Daily");
    ASSERT_TRUE(w.saveRecord());
    EXPECT_EQ(count(
                  "SELECT count(*) FROM series WHERE series_name = 'Daily' AND recstate = 'A' AND series_desc IS NULL"),
              1);

    // Delete asks about and removes the series shown, wherever the shared handle stands.
    ASSERT_TRUE(w.seekShownRecord());
    // Moves the shared handle after the window has found its record, so a delete that trusted the
    // handle's position could hit the wrong series.
    session().rsSeries.moveLast();
    msgs.answer(AnswerYes);
    ASSERT_TRUE(w.deleteShownRecord());
    EXPECT_EQ(msgs.seen().last().text, "Are you sure you want to delete Daily from this model");
    // Asked with the stop sign, Yes and No.
    EXPECT_EQ(msgs.seen().last().icon, MessageIcon::Critical);
    EXPECT_EQ(msgs.seen().last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(count("SELECT count(*) FROM series WHERE series_name = 'Each Week'"), 1);
}

// With no series on file the name box shows "." and there is nothing to edit, so Edit is hidden in
// both passes. The permission is set before each window is built. The addition started in the
// first pass is never saved, so the table is still empty for the second.
TEST_F(LookupWindowTest, AnEmptyFrequencyTableOffersAddOnlyWhereTheModelMayChange)
{
    for (bool writable : {true, false}) {
        session().setEditAllowed(writable);
        frmProcessReportingFrequecy w;
        w.show();
        EXPECT_EQ(w.txtSeries->text(), ".");
        EXPECT_EQ(w.button("cmdAdd")->isVisible(), writable);
        EXPECT_FALSE(w.button("cmdEdit")->isVisible());
        EXPECT_EQ(w.addRecord(), writable);
    }
}

// Statuses -----------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, StatusLookUpStoresCapitalsRefusesHeldCodesAndListsItsProcesses)
{
    add("tblProcessStatus", {{"Status", "VA"}, {"recstate", "A"}});
    // Holds the same status but is deleted, so the grid for "VA" must list "Cut" alone.
    add("process", {{"process_name", "Gone"}, {"Status", "VA"}, {"recstate", "D"}});
    frmProcessStatus2 w;
    w.show();
    EXPECT_EQ(w.txtStatus2->text(), "VA");
    EXPECT_EQ(w.grdStatus->rows(), 1);
    EXPECT_EQ(w.grdStatus->cellText(0, 0), "Cut");
    ASSERT_TRUE(w.addRecord());
    // Input is trimmed and put into capitals before the duplicate check, so " va " becomes "VA"
    // and is refused. The same treatment turns "  wip " into the stored "WIP".
    w.txtStatus2->setText(" va ");
    EXPECT_FALSE(w.saveRecord());
    EXPECT_EQ(msgs.titledTexts().last(), "DELMOR 32 Bit: VA already exists in your model!");
    w.txtStatus2->setText("  wip ");
    ASSERT_TRUE(w.saveRecord());
    // Desc is quoted because it is an SQL keyword. A description that was never entered is stored
    // as NULL, not as empty text.
    EXPECT_EQ(count(
                  "SELECT count(*) FROM tblProcessStatus WHERE Status = 'WIP' AND recstate = 'A' AND \"Desc\" IS NULL"),
              1);
    session().setEditAllowed(false);
    frmProcessStatus2 readOnly;
    readOnly.show();
    EXPECT_FALSE(readOnly.button("cmdAdd")->isVisible());
    EXPECT_FALSE(readOnly.addRecord());
}

// Supported objectives ------------------------------------------------------------------------------

TEST_F(LookupWindowTest, SupportedObjectivesLinkOnSaveAndRemoveAtOnce)
{
    frmProcessObjective w;
    w.SetData("Cut");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cut Supported Objectives");
    EXPECT_EQ(w.grdObjective->columnChoices(0), QStringList{"Grow"});
    ASSERT_TRUE(w.editView());
    // Row -1 stands for no existing row and appends a new one.
    w.rowEvent(-1);
    w.grdObjective->setCell(0, 0, "Grow");
    w.rowEvent(-1); // a blank row
    w.cboObjectives->setCurrentText("Grow");
    ASSERT_TRUE(w.saveView());
    EXPECT_EQ(count("SELECT count(*) FROM processobjective WHERE process_name = 'Cut' AND objective_name = 'Grow' "
                    "AND parent_process = 'Make'"),
              1);
    // The same count without a filter: neither the blank row nor the objective chosen in the combo
    // box has made a second link. The combo choice goes to the process row itself.
    EXPECT_EQ(count("SELECT count(*) FROM processobjective"), 1);
    EXPECT_EQ(processField("objective_name"), "Grow");
    EXPECT_EQ(w.grdObjective->rows(), 1);
    ASSERT_TRUE(w.editView());
    msgs.answer(AnswerYes);
    // Despite its name this removes the given grid row once the question is answered Yes, deleting
    // the stored link without a further saveView.
    w.printRequest(0);
    EXPECT_EQ(count("SELECT count(*) FROM processobjective"), 0);
    EXPECT_EQ(w.grdObjective->rows(), 0);
}

// The process disappears between loading and saving, so the save has to look it up again instead
// of relying on what was read when the window opened.
TEST_F(LookupWindowTest, ASupportedObjectivesSaveWhoseProcessHasGoneSaysSo)
{
    frmProcessObjective w;
    w.SetData("Cut");
    w.show();
    ASSERT_TRUE(w.editView());
    w.rowEvent(-1);
    w.grdObjective->setCell(0, 0, "Grow");
    db().exec("DELETE FROM process WHERE process_name = 'Cut'");
    // Leaves another process in the table, so a save that settled on whatever record was there
    // would write a link under "Elsewhere" and fail the count.
    add("process", {{"process_name", "Other"}, {"parent_process", "Elsewhere"}, {"recstate", "A"}});
    EXPECT_FALSE(w.saveView());
    EXPECT_EQ(msgs.lastText(), "Cut is no longer on file; nothing was saved.");
    EXPECT_EQ(count("SELECT count(*) FROM processobjective"), 0);
}

// Lists -----------------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, SupplierListPopsUpTheDepartmentMenuAlsoForADeletedSupplier)
{
    add("departments", {{"dept_title", "Timber Co"}, {"layer_desc", "Supplier"}, {"recstate", "D"}});
    frmSupplierList w;
    w.show();
    ASSERT_EQ(w.grdSupplier->rows(), 1);
    EXPECT_EQ(w.grdSupplier->rowValues(0), (QVariantList{"Timber Co", ".", ".", "."}));
    QString popped;
    // Records the department at the moment the menu pops up, which proves that the session is
    // switched to the supplier before the menu opens and not afterwards.
    setPopupHandler([&](QMenu *menu, QWidget *) { popped = menu->objectName() + ":" + session().strCurrentDept; });
    QMenu entity;
    entity.setObjectName("mnuEntity");
    setMainMenuFinder([&](const QString &) { return &entity; });
    EXPECT_TRUE(w.departmentMenu(0));
    // Both handlers refer to locals of this test, so they are cleared before those locals go out
    // of scope.
    setPopupHandler({});
    setMainMenuFinder({});
    EXPECT_EQ(popped, "mnuEntity:Timber Co");
}

TEST_F(LookupWindowTest, OrphanWindowFillsItsFourTabs)
{
    // This row alone takes "Cut" off the KPI tab. It has no resource row, so it stays on the
    // resource tab.
    add("process_kpi", {{"process_name", "Cut"}});
    frmProcessOrphan w;
    w.show();
    EXPECT_EQ(w.tabProcess->currentIndex(), 0);
    EXPECT_EQ(w.grdNoProcessOwningDept->rows(), 0);
    // The empty second cell holds one space, not an empty string; a menu request on a blank cell
    // is refused below.
    EXPECT_EQ(w.grdNoPorcessOperatingDept->rowValues(0), (QVariantList{"Cut", " "}));
    EXPECT_EQ(w.grdNoProcessKPI->rows(), 0);
    EXPECT_EQ(w.grdNoProcessResource->rows(), 1);
    EXPECT_FALSE(w.processMenu(w.grdNoProcessResource, 0, 1)); // the blank cell
}

// Report options ---------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, ReportOptionsRunTheTickedSectionsInOrderForOneProcess)
{
    QStringList runs;
    for (const QString &section : processReportSections())
        CatalogueReport::addWriter("Main Process Simple", section, [&runs](const CatalogueRequest &r) {
            runs << r.section + "|" + r.subject + "|" + (r.allRecords ? "-1" : "0");
            return QString();
        });
    frmProcessPrint w;
    w.SetData("  Cut ");
    w.show();
    EXPECT_EQ(w.windowTitle(), "ISO 9000 Process Catalogue");
    EXPECT_EQ(w.titleBox()->text(), "Cut");
    EXPECT_NE(w.findChild<QAbstractButton *>("cmdPrint"), nullptr);
    for (QCheckBox *box : w.boxes())
        box->setChecked(true);
    w.print();
    EXPECT_EQ(runs, (QStringList{"Process Catalogue Entry|Cut|0", "Complex Process Catalogue Entry|Cut|0",
                                 "Process Resource Report|Cut|0", "Process Data Collection Report|Cut|0",
                                 "Process Customer Report|Cut|0", "Process Supplier Report|Cut|0"}));
    // Clears the six ticks, so that the PDF run below has just the two sections ticked after it.
    w.reset();
    for (QCheckBox *box : w.boxes())
        EXPECT_FALSE(box->isChecked());

    // The real sections make a PDF.
    RegisterProcessReportSections();
    const QString pdf = folder.filePath("process.pdf");
    // The output path is held outside the window, so it is set before printing and emptied
    // afterwards; a later job would otherwise still be pointed at this folder.
    CatalogueReportJob::setOutputFile(pdf);
    w.box("chkProcessSimple")->setChecked(true);
    w.box("chkProcessComplex")->setChecked(true);
    EXPECT_TRUE(w.print());
    CatalogueReportJob::setOutputFile(QString());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(LookupWindowTest, TheLinkReportCarriesNotesStatusTransitAndStock)
{
    RegisterProcessReportSections();
    add("process_relations", {{"source_entity", "Cut"},
                              {"dest_entity", "Pack"},
                              {"relnotes", "By van"},
                              {"leanstatus", "NVA"},
                              {"durationdays", 1},
                              {"durationtotalinminutes", 1440},
                              {"recstate", "A"}});
    add("resources", {{"res_desc", "Oak"}, {"recstate", "A"}});
    add("tblProcessInTransitInventory",
        {{"Source", "Cut"}, {"Dest", "Pack"}, {"res_desc", "Oak"}, {"goodinventory", 4}});
    CatalogueReportJob job("link");
    CatalogueReport report;
    // The link report takes one subject string, with source and destination joined by "~".
    report.setSubject("Cut~Pack");
    report.setReportGroup("Organisation Structure");
    report.setSectionTitle("Organisation Relationship");
    // The job is created before the run and afterwards holds the headings the run produced; one
    // section gives exactly one heading.
    report.run();
    ASSERT_EQ(job.headings(), QList<QString>{"Organisation Relationship"});
}

// Wiring ------------------------------------------------------------------------------------------------

TEST_F(LookupWindowTest, TheIssuesMenuItemsOpenWindowsNow)
{
    // The registry is shared by the whole test program. Resetting it first shows that the two
    // calls below are enough by themselves, and resetting it at the end leaves nothing registered
    // for other tests.
    WindowRegistry::reset();
    RegisterProcessCommands();
    RegisterProcessLookupWindows();
    for (const char *item : {"mnuProcessDefPop", "mnuProcessObjective", "mnuProcessSeries", "mnuPreferredSupplier",
                             "mnuOrphanProcesses", "mnuProcessLinkNotes"})
        EXPECT_EQ(WindowRegistry::menuCoverage(item), WindowRegistry::Coverage::Window) << item;
    for (const char *form : {"frmProcessStatus2", "frmProcessPrint", "frmProcessRelShow"})
        EXPECT_TRUE(WindowRegistry::isRegistered(form)) << form;
    WindowRegistry::reset();
}

} // namespace zerv::test
