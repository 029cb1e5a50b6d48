/*
 * Drives the committee window through its own buttons, grid and double clicks, then checks the
 * outcome in the database, in printed files and in the messages shown. The fixture opens the
 * window from the menu before each test, so a test body starts on a live window in browse state.
 * Edits go through the member grid and are read back by SQL. Printing and the optional modules are
 * redirected to a file path or a recording fake, and that redirection has to be in place before
 * the click that uses it.
 */
#include "committees/frmcommittee.h"
#include "committees/frmcommitteeprint.h"
#include "forms/catalogreport.h"
#include "platform/grid.h"
#include "support/modulesfake.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

// The window stands on this committee when it opens: the print test finds the title without moving
// to any record.
const QString kBoard = QStringLiteral("Board of Directors");

struct CommitteeEditTest : SampleWindowFixture
{
    // The base set-up must run first, as it supplies the menus used here. A fatal failure in this
    // method makes GoogleTest skip the test body, so no test goes on with a null window.
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        menus->action("mnuCommittees")->trigger();
        w = child<frmCommittee>();
        ASSERT_NE(w, nullptr);
    }
    void click(const char *name) { w->button(QString::fromLatin1(name))->click(); }
    // The field is joined into the SQL because a placeholder can bind a value but not a column
    // name; pass only fixed names. A NULL comes back as an empty string. The role should be unique
    // in the committee, since no order is given.
    QString membership(const QString &field, const QString &appointment)
    {
        return session()
            .dbModel
            ->scalar("SELECT \"" + field
                         + "\" FROM committeemember WHERE committee_title = ? AND "
                           "appointment = ?",
                     {kBoard, appointment})
            .toString();
    }

    frmCommittee *w = nullptr;
};

TEST_F(CommitteeEditTest, MemberGridSaveChangesRolesAndDatesAndKeepsEmptyDates)
{
    // The window has already loaded its record, so stepping to the next one and back to the top
    // makes the grid show the changed date.
    session().dbModel->exec("UPDATE committeemember SET appointmentdate = NULL WHERE appointment = 'Secretary'");
    click("cmdNext");
    click("cmdTop");
    Grid *grid = w->grdCommitteeMember;
    ASSERT_EQ(grid->cellText(1, frmCommittee::ColAppointment), "Secretary");
    EXPECT_TRUE(grid->cellText(1, frmCommittee::ColDate).isEmpty());

    w->tabCommittee->setCurrentIndex(frmCommittee::MembersTab);
    click("cmdEdit");
    EXPECT_EQ(grid->columnChoices(frmCommittee::ColAppointment),
              QStringList({"Chair", "Director", "Member", "Secretary", "Treasurer"}));
    EXPECT_TRUE(grid->cellEditable(0, frmCommittee::ColAppointment));
    EXPECT_TRUE(grid->cellEditable(0, frmCommittee::ColDate));
    EXPECT_FALSE(grid->cellEditable(0, frmCommittee::ColSurname));
    grid->setCell(0, frmCommittee::ColAppointment, "Treasurer");
    grid->setCell(2, frmCommittee::ColDate, QDate(2025, 1, 6));
    click("cmdSave");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
    EXPECT_FALSE(grid->cellEditable(0, frmCommittee::ColAppointment));

    // Four rows carry the edited mark although only rows 0 and 2 were changed.
    EXPECT_EQ(session()
                  .dbModel
                  ->scalar("SELECT count(*) FROM committeemember WHERE committee_title = ? AND "
                           "recstate = 'E'",
                           {kBoard})
                  .toInt(),
              4);
    EXPECT_EQ(membership("recstate", "Treasurer"), "E");
    EXPECT_TRUE(membership("appointmentdate", "Secretary").isEmpty());
    // Row 0 got a new role but kept its date, so looking it up as Treasurer finds the old one.
    EXPECT_TRUE(membership("appointmentdate", "Treasurer").startsWith("2023-04-03"));
    // The trailing % lets a time follow the stored date.
    EXPECT_EQ(session()
                  .dbModel->scalar("SELECT count(*) FROM committeemember WHERE appointmentdate LIKE '2025-01-06%'")
                  .toInt(),
              1);
    EXPECT_EQ(grid->cellText(2, frmCommittee::ColDate), "6 January 2025");
    EXPECT_EQ(audited("Edit", kBoard), 1);
}

TEST_F(CommitteeEditTest, ReportPrintsTheCommitteeAndItsMembersToPdf)
{
    click("cmdPrint");
    auto *options = child<frmCommitteePrint>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Travonel Committee Report Utility");
    EXPECT_EQ(options->titleBox()->text(), kBoard);
    options->box("chkHeader")->setChecked(true);
    options->box("chkMembership")->setChecked(true);
    const QString pdf = folder.filePath("committee.pdf");
    CatalogueReportJob::setOutputFile(pdf);
    EXPECT_TRUE(options->print());
    // The output path is static, so it is reset before anything else prints.
    CatalogueReportJob::setOutputFile({});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    options->close();

    // The departments tab prints its list.
    w->tabCommittee->setCurrentIndex(frmCommittee::DepartmentsTab);
    msgs.clear();
    const QString list = folder.filePath("departments.pdf");
    Grid::setOutputFile(list);
    click("cmdPrint");
    Grid::setOutputFile({});
    EXPECT_GT(QFileInfo(list).size(), 0);
    EXPECT_TRUE(msgs.seen().isEmpty()) << qPrintable(msgs.titledTexts().join('|'));
}

} // namespace

namespace {

TEST_F(CommitteeEditTest, DocsAndKeyPersonnelUseTheirModulesOrSayTheyFailed)
{
    RecordingModules modules;
    click("cmdDocument");
    EXPECT_EQ(msgs.lastText(), "The document library module is not installed.");
    w->memberDoubleClicked(0, 0);
    EXPECT_EQ(msgs.lastText(), "The key personnel module is not installed.");
    // Neither module has been added to the installed set yet, so the changed message shows that
    // failing takes precedence.
    modules.failing = {ModuleId::DocumentLibrary, ModuleId::KeyPersonnel};
    click("cmdDocument");
    EXPECT_EQ(
        msgs.lastText(),
        "There has been an unexpected error.  Please report this fault to Halvern Software on +44 (0)1632 960777");
    w->memberDoubleClicked(0, 0);
    EXPECT_EQ(msgs.lastText(), "There was an error displaying selected data, please report this to Halvern Software on "
                               "+44 (0)1632 960777!");
    modules.failing.clear();
    modules.calls.clear();

    modules.installed = {ModuleId::DocumentLibrary, ModuleId::KeyPersonnel};
    msgs.clear();
    click("cmdDocument");
    EXPECT_TRUE(modules.calls.contains("document library.RecordKind=Committee"));
    EXPECT_TRUE(modules.calls.contains("document library.RecordName=" + kBoard));
    w->memberDoubleClicked(0, 0);
    EXPECT_TRUE(modules.calls.contains("key personnel.Forename=Arthur"));
    EXPECT_TRUE(modules.calls.contains("key personnel.Surname=Sample"));
    EXPECT_TRUE(msgs.seen().isEmpty());

    // Without the personnel right the double click does nothing.
    modules.calls.clear();
    // Both modules are still installed, so an empty call list can only come from this setting,
    // which takes effect on the window already open.
    Settings::setValue("Data", "SeePersonnel", "False");
    w->memberDoubleClicked(0, 0);
    EXPECT_TRUE(modules.calls.isEmpty());
}

} // namespace
