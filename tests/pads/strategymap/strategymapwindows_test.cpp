// The map's windows: the map itself, the KPI relationship window and the supplier link window.

#include "mapfixture.h"

#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "pads/strategymap/frmkpilink.h"
#include "pads/strategymap/frmnewdocument.h"
#include "pads/strategymap/frmprocesskpi.h"
#include "pads/strategymap/frmprocesssupplier.h"
#include "pads/strategymap/strategymapregistration.h"
#include "support/modulesfake.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using MapWindowsTest = MapFixture;

// Follows one link through two windows: the first finds no row and adds it, the second loads what
// was stored and edits it. The inner block closes the first window, so the second can take its
// values only from the table.
TEST_F(MapWindowsTest, KpiLinkWindowShowsQuestionMarksThenAddsAndEdits)
{
    {
        frmKPILink window;
        window.SetData(" Sales ", "Cost");
        window.show();
        EXPECT_EQ(window.txtKPIParent->text(), "Sales");
        EXPECT_EQ(window.txtRemarks->text(), "?");
        EXPECT_EQ(window.txtDataSummary->text(), "?");
        // The save button shows only in edit mode: hidden on opening, hidden again after a
        // successful save. The window must be shown first, because isVisible() is false for any
        // child of an unshown window.
        EXPECT_FALSE(window.cmdSave->isVisible());
        window.editLink();
        window.txtRemarks->setText("  because  ");
        EXPECT_TRUE(window.saveLink());
        EXPECT_FALSE(window.cmdSave->isVisible());
    }
    // The remarks lose their blanks, while the data summary that nobody touched is stored as the
    // "?" on display.
    EXPECT_EQ(state("SELECT remarks || '|' || datasummary || '|' || recstate FROM kpi_link WHERE parent_kpi = 'Sales'"),
              "because|?|A");
    frmKPILink again;
    again.SetData("Sales", "Cost");
    again.show();
    EXPECT_EQ(again.txtRemarks->text(), "because");
    again.editLink();
    // Nothing was typed, yet the save still counts as an edit and turns the row's "A" into "E".
    EXPECT_TRUE(again.saveLink());
    EXPECT_EQ(state("SELECT group_concat(recstate) FROM kpi_link WHERE parent_kpi = 'Sales'"), "E");
}

// SetData is left out on purpose, so the window has no KPI names. The save must return false, keep
// edit mode open for another try and write no row keyed by "?".
TEST_F(MapWindowsTest, KpiLinkWindowWithoutKeysRefusesToSave)
{
    frmKPILink window;
    window.show();
    window.editLink();
    EXPECT_FALSE(window.saveLink());
    EXPECT_TRUE(window.cmdSave->isVisible()) << "stays in edit mode";
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = '?'"), 0);
}

TEST_F(MapWindowsTest, SupplierLinkWindowKeepsTheLinksNotes)
{
    add("series", {{"series_name", "Monthly"}});
    add("series", {{"series_name", "?"}});
    // The session is shared by the windows and outlives them, so the department is set before a
    // window is built and put back to "Global" at the end.
    session().strCurrentDept = "Finance";
    {
        frmProcessSupplier window;
        window.SetData("Make", "Cut", "Acme");
        window.show();
        EXPECT_EQ(window.txtServiceDescription->text(), "?");
        // "Monthly" must head the list although a series named "?" is on file as well.
        EXPECT_EQ(window.cboDeliveryPeriod->findText("Monthly"), 0);
        window.editLink();
        window.txtServiceDescription->setText("Timber");
        window.txtAddress[0]->setText(QString(40, 'a')); // the box stops at 30
        window.cboDeliveryPeriod->setEditText("Monthly");
        EXPECT_TRUE(window.saveLink());
    }
    EXPECT_EQ(count("SELECT count(*) FROM processsupplier"), 1) << "the map's link row is the one written";
    // The row ends as "E", not "A", because the link was already on file: the window fills in the
    // notes of the row the map made.
    EXPECT_EQ(state("SELECT servicedescription || '|' || deliveryperiod || '|' || length(address1) || '|' || recstate "
                    "FROM processsupplier"),
              "Timber|Monthly|30|E");
    // Without SetData there is no link to write to, so the save is refused and the number of rows
    // stays at 1.
    frmProcessSupplier unkeyed;
    unkeyed.show();
    EXPECT_FALSE(unkeyed.saveLink());
    EXPECT_EQ(count("SELECT count(*) FROM processsupplier"), 1);
    session().strCurrentDept = "Global";
}

// An address line is stored trimmed, then cut to 30: blanks typed before it take no room, so 40
// characters of which 10 are leading blanks keep all 30 real ones; a 31st is refused.
TEST_F(MapWindowsTest, SupplierAddressLinesCountOnlyTheirRealCharacters)
{
    session().strCurrentDept = "Finance";
    const QString address = QStringLiteral("12 Long Lane, Upper Netherfold"); // 30 characters
    // The test rests on this length. ASSERT stops it here if the text is ever changed, since the
    // later checks would then prove nothing about the limit.
    ASSERT_EQ(address.size(), 30);
    {
        frmProcessSupplier window;
        window.SetData("Make", "Cut", "Acme");
        window.show();
        window.editLink();
        QLineEdit *line = window.txtAddress[0];
        line->clear();
        // Typed key by key, because the limit has to hold while the user types. The line takes all
        // 40 characters, 10 blanks and 30 real ones, and refuses the 41st.
        QTest::keyClicks(line, QString(10, ' ') + address);
        EXPECT_EQ(line->text(), QString(10, ' ') + address);
        QTest::keyClicks(line, "X");
        EXPECT_EQ(line->text(), QString(10, ' ') + address) << "a full line takes no more";
        EXPECT_TRUE(window.saveLink());
    }
    // The whole address is stored: trimming comes before the cut. Cutting first would keep the 10
    // blanks and only 20 characters of the address.
    EXPECT_EQ(state("SELECT address1 FROM processsupplier"), address);
    session().strCurrentDept = "Global";
}

// Adding and editing treat blanks differently: a new row gets trimmed remarks, an existing one
// keeps them exactly as typed.
TEST_F(MapWindowsTest, ProcessKpiWindowAddsTrimmedThenEditsAsTyped)
{
    session().strCurrentDept = "Finance";
    {
        frmProcessKPI window;
        window.SetData("Make", "Cut", "Margin");
        window.show();
        EXPECT_EQ(window.txtRemarks->text(), "?");
        window.editLink();
        window.txtRemarks->setText(" counts ");
        EXPECT_TRUE(window.saveLink());
    }
    // SetData takes no department, yet the stored row must carry "Finance".
    EXPECT_EQ(state("SELECT remarks || '|' || dept_title || '|' || recstate FROM process_kpi"), "counts|Finance|A");
    frmProcessKPI again;
    again.SetData("Make", "Cut", "Margin");
    again.show();
    // editLink is not called this time: saveLink works without edit mode.
    again.txtRemarks->setText(" kept ");
    EXPECT_TRUE(again.saveLink());
    EXPECT_EQ(state("SELECT remarks || '|' || recstate FROM process_kpi"), " kept |E");
    frmProcessKPI unkeyed;
    unkeyed.show();
    EXPECT_FALSE(unkeyed.saveLink());
    EXPECT_EQ(count("SELECT count(*) FROM process_kpi"), 1);
    session().strCurrentDept = "Global";
}

TEST_F(MapWindowsTest, KpiRelationshipWindowIsCaptionedAndOpensCentred)
{
    frmKPILink window;
    // The size is set before the window is shown, so that it is centred with its final size.
    window.resize(300, 200);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Travonel KPI Relationship");
    // The available area leaves out taskbars and the like, so its centre can differ from that of
    // the full screen. Two pixels are allowed for rounding.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(window.geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(window.geometry().center().y(), screen.center().y(), 2);
}

// Docs of the process KPI window: only for a KPI on file, never for "?" or an empty name.
TEST_F(MapWindowsTest, ProcessKpiDocumentsOnlyForAKpiOnFile)
{
    // Stands in for the real modules and records what is asked of them. It has to exist, with the
    // document library marked as installed, before a button is clicked.
    RecordingModules modules;
    modules.installed = {ModuleId::DocumentLibrary};
    add("kpis", {{"Name", "Margin"}, {"recstate", "A"}});
    for (const char *kpi : {"Margin", "Lost KPI", "?", ""}) {
        frmProcessKPI window;
        window.SetData("Make", "Cut", kpi);
        window.show();
        window.cmdDocument->click();
    }
    // Counted over all four windows: "Margin" alone opens the library, while "Lost KPI", which has
    // no row, "?" and the empty name open nothing.
    EXPECT_EQ(modules.created, 1);
    EXPECT_TRUE(modules.calls.contains("document library.RecordName=Margin"));
}

TEST_F(MapWindowsTest, NewDocumentRegistersOnceAndRefusesPlaceholderNames)
{
    RegisterStrategyMapWindows();
    // The window is made by its name alone, and the cast shows that the name leads to the right
    // type. The caller owns the new window, hence the unique_ptr.
    std::unique_ptr<QWidget> registered(WindowRegistry::newWindow("frmNewDocument"));
    EXPECT_NE(qobject_cast<frmNewDocument *>(registered.get()), nullptr);
    WindowRegistry::reset();

    session().strParentProcess = "Make";
    // An empty name, a padded "." and "New Doc" are not accepted as names. Each refusal leaves
    // documentModel() at "." and the dialog open.
    for (const char *name : {"", " . ", "New Doc"}) {
        frmNewDocument window;
        window.txtDocumentModelName->setText(name);
        EXPECT_FALSE(window.saveDocument()) << name;
        EXPECT_EQ(window.documentModel(), ".");
        EXPECT_EQ(window.result(), 0) << "stays open";
    }
    EXPECT_EQ(count("SELECT count(*) FROM tblDocumentList"), 0);
    // Drops the messages gathered so far, so the check after the next loop sees only those of the
    // two accepted saves.
    msgs.clear();
    // The same document is saved twice. Both saves succeed and hand back the trimmed name, but the
    // entry is announced only once, so the second must find the first one's row.
    for (int i = 0; i < 2; ++i) {
        frmNewDocument window;
        window.txtDocumentModelName->setText(" Cutting List ");
        window.txtUpdateWith->setText("/docs/cutting.pdf");
        EXPECT_TRUE(window.saveDocument());
        EXPECT_EQ(window.documentModel(), "Cutting List");
    }
    EXPECT_EQ(msgs.titledTexts(),
              QStringList({"Travonel Document Librarian: Your new Document registry entry has been made"}));
    // LinkedTo is the session's parent process, and the stored reference begins with the file's
    // extension in capitals, "PDF" for cutting.pdf.
    EXPECT_EQ(state(
                  "SELECT LinkedTo || '|' || substr(documentreference, 1, 3) || '|' || recstate FROM tblDocumentList"),
              "Make|PDF|A");
    session().strParentProcess = "Global";
}

TEST_F(MapWindowsTest, MapOpensEmptyAndHidesSaveWhenReadOnly)
{
    {
        frmBuildOrgFromKPIs map;
        EXPECT_EQ(map.map()->symbolCount(), 0);
        EXPECT_TRUE(map.map()->deferRightClick());
        EXPECT_FALSE(map.box("chkDeletePermission")->isChecked());
        // isHidden() is used because the map is never shown: isVisible() would be false for every
        // button, whereas isHidden() tells whether this one was hidden on purpose.
        EXPECT_FALSE(map.button("cmdfrmIndOrgSave")->isHidden());
    }
    // Set before the second map is built, so that the map opens read-only; the first one is
    // already gone.
    session().setEditAllowed(false);
    frmBuildOrgFromKPIs readOnly;
    EXPECT_TRUE(readOnly.button("cmdfrmIndOrgSave")->isHidden());
    EXPECT_FALSE(readOnly.box("chkDeletePermission")->isEnabled());
}

TEST_F(MapWindowsTest, WheelZoomsAndScrollsByTheKeys)
{
    frmBuildOrgFromKPIs map;
    map.resize(800, 600);
    map.show();
    DiagramControl *c = map.map();
    const int zoom = c->zoomLevel();
    // The usual wheel notch is 120. Without keys, turning down lowers the zoom by one step and
    // turning up restores it.
    map.wheelTurned(-120, 0);
    EXPECT_EQ(c->zoomLevel(), zoom - 1);
    map.wheelTurned(120, 0);
    EXPECT_EQ(c->zoomLevel(), zoom);
    const int y = c->verticalOrigin();
    // With both keys held, Shift decides: the view moves down by 100 and does not move sideways.
    map.wheelTurned(-120, DiagramShiftKey | DiagramCtrlKey);
    EXPECT_EQ(c->verticalOrigin(), y + 100) << "Shift with Ctrl scrolls down only";
    const int x = c->horizontalOrigin();
    // Ctrl alone scrolls sideways, and with the opposite sign: here a positive turn raises the
    // origin by 100, while the vertical scroll above needed a negative one.
    map.wheelTurned(120, DiagramCtrlKey);
    EXPECT_EQ(c->horizontalOrigin(), x + 100);
}

} // namespace
