/*
 * Runs the smaller process windows on the sample model, from the menu command through edit and
 * save to the stored row. The windows take no arguments: they find their subject in shared state,
 * either the current row of the session's process recordset or the names in selection(), so these
 * must be set before the menu command runs. Questions to the user are answered in advance through
 * msgs. The last test goes on to the printed catalogue.
 */
#include "forms/catalogreport.h"
#include "forms/duration.h"
#include "model/selection.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "processes/frmprocessdef.h"
#include "processes/frmprocessobjective.h"
#include "processes/frmprocessorphan.h"
#include "processes/frmprocessprint.h"
#include "processes/frmprocessrelshow.h"
#include "processes/frmprocessreportingfrequecy.h"
#include "processes/frmprocessshow.h"
#include "processes/frmprocessstatus2.h"
#include "processes/frmsupplierlist.h"
#include "processes/processreports.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

namespace zerv::test {

namespace {

using LookupSampleTest = SampleWindowFixture;

} // namespace

TEST_F(LookupSampleTest, TheMenusOpenTheWindowsOnTheSampleModelsRows)
{
    // A reference, not a copy: the seek has to move the session's own recordset, because the
    // window shows its current row. The index is chosen first, since seek searches by the current
    // index.
    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.seek("=", "Cut and Machine Timber");
    WindowRegistry::runMenuCommand("mnuProcessDefPop");
    ASSERT_TRUE(child<frmProcessShow>());
    EXPECT_EQ(child<frmProcessShow>()->txtProcessName->text(), "Cut and Machine Timber");

    // A link is known by its two ends, so both names must be set before the window opens.
    selection().strLinkSource = "Oakwood Timber Merchants";
    selection().strLinkDest = "Cut and Machine Timber";
    WindowRegistry::runMenuCommand("mnuProcessLinkNotes");
    auto *link = child<frmProcessRelShow>();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->txtNotes->toPlainText(), "Boards delivered weekly to the timber yard.");
    ASSERT_EQ(link->grdIntransit->rows(), 1);
    EXPECT_EQ(link->grdIntransit->cellText(0, 0), "FSC Oak Boards");

    for (const char *item : {"mnuProcessSeries", "mnuProcessStatus", "mnuPreferredSupplier", "mnuOrphanProcesses"})
        WindowRegistry::runMenuCommand(item);
    EXPECT_FALSE(child<frmProcessReportingFrequecy>()->txtSeries->text().isEmpty());
    EXPECT_FALSE(child<frmProcessStatus2>()->txtStatus2->text().isEmpty());
    EXPECT_GT(child<frmSupplierList>()->grdSupplier->rows(), 0);
    ASSERT_TRUE(child<frmProcessOrphan>());
    // None of the windows may have raised a message while opening.
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(LookupSampleTest, ADescriptionAndALinksTransitAndStockSaveOnTheSampleModel)
{
    Database &db = *session().dbModel;
    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.seek("=", "Cut and Machine Timber");
    WindowRegistry::runMenuCommand("mnuProcessDefPop");
    auto *show = child<frmProcessShow>();
    ASSERT_TRUE(show);
    ASSERT_TRUE(show->editView());
    show->txtProcessDesc->setText("Boards cut to the cutting list.");
    ASSERT_TRUE(show->saveView());
    // Counts on the name, the new text and the edited mark together, so 1 means that all three are
    // in the same row.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM process WHERE process_name = 'Cut and Machine Timber' AND "
                        "Notes = 'Boards cut to the cutting list.' AND recstate = 'E'")
                  .toInt(),
              1);

    selection().strLinkSource = "Oakwood Timber Merchants";
    selection().strLinkDest = "Cut and Machine Timber";
    WindowRegistry::runMenuCommand("mnuProcessLinkNotes");
    auto *link = child<frmProcessRelShow>();
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->editView());
    link->PVNDays->setValue(1);
    link->PVNHours->setValue(2);
    link->PVNMinutes->setValue(0);
    // Column 2 of the transit grid is the good stock; the check below finds the 12 in
    // goodinventory.
    link->grdIntransit->setCell(0, 2, "12");
    ASSERT_TRUE(link->saveView());
    const QString where = "source_entity = 'Oakwood Timber Merchants' AND dest_entity = 'Cut and Machine Timber'";
    // The expected minutes come from the same conversion as the program uses, so the test does not
    // fix how many hours a day has.
    EXPECT_EQ(db.scalar("SELECT durationtotalinminutes FROM process_relations WHERE " + where).toInt(),
              int(Duration::toMinutes({1, 2, 0, 0})));
    EXPECT_EQ(db.scalar("SELECT goodinventory FROM tblProcessInTransitInventory WHERE res_desc = 'FSC Oak Boards' AND "
                        "Source = 'Oakwood Timber Merchants'")
                  .toInt(),
              12);
}

TEST_F(LookupSampleTest, FrequenciesStatusesAnObjectiveAndTheCatalogueEntryOnTheSampleModel)
{
    Database &db = *session().dbModel;
    const auto count = [&db](const QString &sql) { return db.scalar(sql).toInt(); };

    WindowRegistry::runMenuCommand("mnuProcessSeries");
    auto *series = child<frmProcessReportingFrequecy>();
    ASSERT_TRUE(series);
    ASSERT_TRUE(series->addRecord());
    series->txtSeries->setText("Fortnightly");
    ASSERT_TRUE(series->saveRecord());
    // Edits the record just added without seeking it, so the window must still stand on it after
    // the save.
    ASSERT_TRUE(series->editRecord());
    series->txtSeries->setText("Every Two Weeks");
    ASSERT_TRUE(series->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM series WHERE series_name = 'Every Two Weeks'"), 1);
    // Puts the recordset on the record shown before it is deleted, so the delete cannot hit
    // another row.
    ASSERT_TRUE(series->seekShownRecord());
    // The delete asks for confirmation, so the answer must be waiting before the call.
    msgs.answer(AnswerYes);
    ASSERT_TRUE(series->deleteShownRecord());
    // Looks for both names, since a rename that added a row instead of changing it would leave
    // 'Fortnightly' behind.
    EXPECT_EQ(count("SELECT count(*) FROM series WHERE series_name IN ('Fortnightly', 'Every Two Weeks')"), 0);

    WindowRegistry::runMenuCommand("mnuProcessStatus");
    auto *status = child<frmProcessStatus2>();
    ASSERT_TRUE(status);
    ASSERT_TRUE(status->addRecord());
    // Saved without the blanks and in capitals, as 'QA'.
    status->txtStatus2->setText(" qa ");
    ASSERT_TRUE(status->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessStatus WHERE Status = 'QA' AND recstate = 'A'"), 1);

    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.seek("=", "Cut and Machine Timber");
    // The process is given both as the current row and as the selected name, for the objective
    // window and the impact window opened later.
    selection().strSelectedProcess = "Cut and Machine Timber";
    WindowRegistry::runMenuCommand("mnuProcessObjective");
    auto *objectives = child<frmProcessObjective>();
    ASSERT_TRUE(objectives);
    const QStringList choices = objectives->grdObjective->columnChoices(0);
    ASSERT_FALSE(choices.isEmpty());
    // Counted beforehand, because the sample model may hold links already and only the increase
    // matters.
    const int linked = count("SELECT count(*) FROM processobjective");
    ASSERT_TRUE(objectives->editView());
    // Comes before the cell is set: the choice goes into the last row, and the count of one more
    // link shows that this was a new row and not an existing one overwritten.
    objectives->rowEvent(-1);
    objectives->grdObjective->setCell(objectives->grdObjective->rows() - 1, 0, choices.first());
    ASSERT_TRUE(objectives->saveView());
    EXPECT_EQ(count("SELECT count(*) FROM processobjective"), linked + 1);

    // The impact window's Print opens the report options on its process; one ticked section makes a PDF.
    RegisterProcessReportSections();
    WindowRegistry::runMenuCommand("mnuProcessDescPop");
    auto *impact = child<frmProcessDef>();
    ASSERT_TRUE(impact);
    auto *print = impact->findChild<QAbstractButton *>("cmdPrint");
    ASSERT_TRUE(print);
    print->click();
    auto *options = child<frmProcessPrint>();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->titleBox()->text(), "Cut and Machine Timber");
    const QString pdf = folder.filePath("catalogue.pdf");
    // The output path is a static setting that outlasts this report. It is set back after
    // printing, so that a later report does not write into this test's folder.
    CatalogueReportJob::setOutputFile(pdf);
    options->box("chkProcessSimple")->setChecked(true);
    EXPECT_TRUE(options->print());
    CatalogueReportJob::setOutputFile(QString());
    // The size is 0 for a missing file too, so this one check covers both that the PDF exists and
    // that it has content.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

} // namespace zerv::test
