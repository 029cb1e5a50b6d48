/*
 * Drives the maintenance window on a small scratch model: tests tick options, click the buttons or
 * press F1, then read back labels, messages, settings and the export written. The fixture
 * registers the windows once the model is open and answers Yes by default, so a run started from
 * the window goes through its steps unattended. One test opens the window through the registry;
 * the others that need one build it on the stack. The sample model's test runs the export with no
 * window at all.
 */
#include "exportfixture.h"

#include "forms/controls.h"
#include "forms/windowregistry.h"
#include "maintenance/frmexportchanges.h"
#include "maintenance/maintainmodelrun.h"
#include "maintenance/maintenanceregistration.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace zerv;

namespace {

struct MaintainWindow : test::ExportTest
{
    void SetUp() override
    {
        ExportTest::SetUp();
        RegisterMaintenanceWindows();
        msgs.setDefaultAnswer(AnswerYes);
    }
    void TearDown() override
    {
        // Undone in the reverse of SetUp's order: the registry is emptied while the session still
        // has its model and view.
        WindowRegistry::reset();
        ExportTest::TearDown();
    }
};

// A label's text as read: the breaks a long path may take are no characters of it.
QString shownText(const QLabel *label)
{
    // U+200B is the zero-width space. Left in, it would make a comparison with a plain path fail
    // although both look the same on screen.
    return label->text().remove(QChar(0x200b));
}

} // namespace

TEST_F(MaintainWindow, OpensOnceWithTheModelAndTheRememberedTexts)
{
    // The blanks around the stored time are there to be dropped: the label below is expected
    // without them.
    Settings::setValue("Data", "AuditTrailCleared", " 16/12/2026 10:00:00 ");
    auto *window = qobject_cast<frmExportChanges *>(WindowRegistry::openWindow("frmExportChanges"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Travonel, maintain " + path);
    EXPECT_EQ(shownText(window->lblModel), "Export and re flagging will be carried out on: " + path);
    EXPECT_EQ(window->lblRecentExport->text(), "Most recent export file: None");
    EXPECT_EQ(window->lblAuditClear->text(), "Audit Last cleared on 16/12/2026 10:00:00");
    for (const char *name :
         {"chkExportData", "chkIncludeHead", "chkDeleteRecords", "chkRecalRecords", "chkResetFlags", "chkAudit",
          "chkCompact", "cmdReset", "cmdAdd", "cmdQuit", "Shape1", "Shape2", "Label1", "Label2"})
        EXPECT_NE(window->findChild<QWidget *>(name), nullptr) << name;
    // Loading sets this label from the settings, here to "None", so a marker text that outlives
    // the second openWindow shows that the same window came back without loading again.
    window->lblRecentExport->setText("shown");
    EXPECT_EQ(WindowRegistry::openWindow("frmExportChanges"), window); // shown again, not loaded again
    EXPECT_EQ(window->lblRecentExport->text(), "shown");
}

TEST_F(MaintainWindow, ResetUnticksFiveOptions)
{
    frmExportChanges window;
    // Every box starts ticked, so whatever is still ticked after the click is what Reset leaves
    // alone: the audit and recall options.
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        box->setChecked(true);
    window.cmdReset->click();
    QStringList ticked;
    for (QCheckBox *box : window.findChildren<QCheckBox *>()) {
        if (box->isChecked())
            ticked << box->objectName();
    }
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"chkAudit", "chkRecalRecords"}));
}

TEST_F(MaintainWindow, CommitExportsAndShowsTheNewFile)
{
    add("departments", {{"dept_title", "Sales"}, {"Parent", "Head"}, {"recstate", "E"}});
    frmExportChanges window;
    window.chkExportData->setChecked(true);
    window.cmdAdd->click();
    const QString file = Settings::value("Data", "MostRecentExport");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(shownText(window.lblRecentExport), "Most recent export file: " + file);
    EXPECT_EQ(msgs.lastText(), "Your exported data has been stored in: " + file);
    EXPECT_TRUE(window.chkExportData->isChecked()); // the run leaves the options as they were
}

// Each label changes as its step completes: the export's file shows behind the box that names it,
// the audit trail's clearing behind the box that tells of it, not only when the run has ended.
TEST_F(MaintainWindow, EachLabelChangesAsItsStepCompletes)
{
    // Stands in front of the scripted messages and notes both labels at the moment a box would
    // appear, then passes the call on so that the scripted answer still counts. It installs itself
    // when built and puts the inner seam back when destroyed.
    struct LabelsAtEachBox : MessageSeam
    {
        LabelsAtEachBox(test::ScriptedMessages &inner, frmExportChanges &window)
            : m_inner(inner)
            , m_window(window)
        {
            install(this);
        }
        ~LabelsAtEachBox() override { install(&m_inner); }
        int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                 MessageIcon icon) override
        {
            seen.append({text, shownText(m_window.lblRecentExport), m_window.lblAuditClear->text()});
            return m_inner.show(parent, title, text, buttons, icon);
        }
        test::ScriptedMessages &m_inner;
        frmExportChanges &m_window;
        QList<QStringList> seen;
    };
    add("departments", {{"dept_title", "Sales"}, {"Parent", "Head"}, {"recstate", "E"}});
    frmExportChanges window;
    window.show();
    window.chkExportData->setChecked(true);
    window.chkAudit->setChecked(true);
    // Built after the window and so destroyed before it, which keeps the reference to the window
    // valid for as long as the seam is installed.
    LabelsAtEachBox boxes(msgs, window);
    window.cmdAdd->click();
    const QString file = Settings::value("Data", "MostRecentExport");
    const QString cleared = "Audit Last cleared on " + Settings::value("Data", "AuditTrailCleared");
    ASSERT_TRUE(QFile::exists(file));
    const QString none = "Most recent export file: None";
    const QString never = "Audit Last cleared on Never";
    const QString exported = "Most recent export file: " + file;
    EXPECT_EQ(boxes.seen, (QList<QStringList>{
                              {"Are you sure you want to carry out the changes selected?", none, never},
                              {"Your exported data has been stored in: " + file, exported, never},
                              {"Are you sure you want to clear the Audit Trail?", exported, never},
                              {"Your audit trail has been cleared!", exported, cleared},
                          }));
}

// The sample model after a department's edit: the export holds that department, every customer
// link of each process and every score card row.
TEST_F(MaintainWindow, SampleModelExport)
{
    // The small fixture model gives way to a copy of the sample, so the edit below never touches
    // the sample itself.
    session().closeDatabase();
    const QString sample = folder.filePath("zerv_SampleandSons.mdb");
    ASSERT_TRUE(QFile::copy(test::sampleModelPath(), sample));
    session().openDatabase(sample);
    session().strModelPath = sample;
    db().exec(
        "UPDATE departments SET dept_desc = 'Makes garden furniture', recstate = 'E' WHERE dept_title = 'Production'");
    MaintainOptions o;
    o.exportData = true;
    MaintainModelRun().run(o);
    const QString file = Settings::value("Data", "MostRecentExport");
    EXPECT_EQ(rowsOf(file, "departments", {"dept_title", "dept_desc", "recstate"}),
              QStringList{"Production|Makes garden furniture|E"});
    // Links and score card rows go out whatever their state, so these two counts hang on the
    // sample's content and not on the edit.
    EXPECT_EQ(rowsOf(file, "process_customer", {"process_name", "customer"}).filter("Greenacre Garden Centres").size(),
              3);
    EXPECT_EQ(rowsOf(file, "zerv", {"Name"}).size(), 17);
}

TEST_F(MaintainWindow, F1OnAnOptionOrButtonOpensTheHelpWhenItIsThere)
{
    QList<QUrl> opened;
    Shell::setOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    frmExportChanges window;
    QTest::keyClick(window.chkAudit, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty()); // no help file: nothing happens
    QDir(folder.path()).mkpath("help");
    program->addFile("help/manfiles.chm");
    QTest::keyClick(window.chkAudit, Qt::Key_F1);
    QTest::keyClick(window.cmdQuit, Qt::Key_F1);
    QTest::keyClick(window.lblModel, Qt::Key_F1);
    // Three keys are pressed once the help exists but two openings are expected: the option and
    // the button react, the label does not.
    EXPECT_EQ(opened, (QList<QUrl>(2, QUrl::fromLocalFile(folder.filePath("help/manfiles.chm")))));
    // The lambda refers to a local list, so it must be taken out before the test returns.
    Shell::setOpener({});
    EXPECT_TRUE(msgs.seen().isEmpty());
}
