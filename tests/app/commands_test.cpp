/*
 * Runs menu commands by item name through the window registry and checks what they do to modules,
 * the desktop, message boxes and windows. The fixture swaps the desktop opener for one that
 * records paths, while the module fake and the message recorder log calls and texts in order. Its
 * installed and failing sets decide whether a command reaches its module, says it is not installed
 * or gives a fault warning. The logs grow from one command to the next, so a test clears them
 * before a run it wants to judge alone. The last two tests use a real model file, since captions
 * are stored in and translated from its tables.
 */
#include "app/commands.h"
#include "menus_fixture.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "support/modulesfake.h"

#include <QCloseEvent>

using namespace zerv;

namespace {

struct CommandFixture : test::MenuFixture
{
    // The base is set up first and torn down last, so what this fixture changes lies wholly inside
    // the life of the base.
    void SetUp() override
    {
        MenuFixture::SetUp();
        // desktopWorks is read at each call, not when the opener is set, so a test can make the
        // desktop fail halfway through.
        setDesktopOpener([this](const QString &path) {
            opened.append(path);
            return desktopWorks;
        });
        menus->showModelMenus();
    }

    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it is taken out before the fixture is
        // destroyed.
        setDesktopOpener({});
        // The session is reached through a function and not owned by the fixture. A test that took
        // the edit right away must not leave the next one without it.
        session().setEditAllowed(true);
        MenuFixture::TearDown();
    }

    void run(const QString &item) { WindowRegistry::runMenuCommand(item); }

    // Each entry is the box's title, a colon and its text, so a comparison with these also checks
    // which title the command used.
    QStringList texts() const { return msgs.titledTexts(); }

    // A registered stand-in for a window of a later subsystem; counts the instances made.
    void registerWindow(const QString &formName)
    {
        // The factory runs later, once per window really built, so it keeps its own copy of the
        // form name. A command that brings back an open window leaves the count as it was.
        WindowRegistry::registerWindow(formName, [this, formName] {
            ++made[formName];
            return new QWidget;
        });
    }

    test::RecordingModules modules;
    // A path is added before the opener answers, so attempts that fail are listed too.
    QStringList opened;
    bool desktopWorks = true;
    QHash<QString, int> made;
};

// The first call also supplies the module's name: the part before its first dot. "model
// utilities.DataPath=%1" gives "model utilities", which the not-installed checks put into the
// expected message.
struct ModuleCommand
{
    const char *item;
    QStringList calls; // with "%1" for the data path
};

} // namespace

// A missing path and the placeholder text "No Default File" both stop these commands before a
// module is created. With a real path, the path is handed over first and the action called second.
TEST_F(CommandFixture, ModelUtilitiesNeedAModelPath)
{
    const QList<ModuleCommand> commands = {
        {"mnuAppendData", {"model data import.DataPath=%1", "model data import.AppendData"}},
        {"mnuDeleteModels", {"model utilities.DataPath=%1", "model utilities.DeleteModels"}},
        {"mnuCompress", {"model utilities.DataPath=%1", "model utilities.CompressModel"}},
        {"mnuMaintainExportDirectory", {"model utilities.DataPath=%1", "model utilities.MaintainExportDirectory"}},
        {"mnuMaintainImportDirectory", {"model utilities.DataPath=%1", "model utilities.MaintainImportDirectory"}},
        {"mnuAuditTrail", {"model utilities.DataPath=%1", "model utilities.ShowAuditTrail"}},
        {"mnuViewCurrentModelUsers", {"model utilities.DataPath=%1", "model utilities.ShowCurrentUsers"}},
    };
    // Both modules are installed, so a count of zero below can only come from the path check and
    // not from a missing module.
    modules.installed = {ModuleId::ModelUtilities, ModuleId::DataImport};
    // The empty string stands for a setting that is not there at all: it is removed, not stored as
    // blank.
    for (const QString &path : {QString(), QString("No Default File")}) {
        if (path.isEmpty())
            Settings::remove("Data", "datapath");
        else
            Settings::setValue("Data", "datapath", path);
        for (const ModuleCommand &command : commands)
            run(command.item);
        EXPECT_EQ(modules.created, 0);
    }

    Settings::setValue("Data", "datapath", "/models/zerv_A.mdb");
    for (const ModuleCommand &command : commands) {
        modules.calls.clear();
        run(command.item);
        QStringList expected;
        // arg() is used just where the marker is present, because Qt prints a warning when a
        // string has no place for the argument.
        for (const QString &call : command.calls)
            expected.append(call.contains("%1") ? call.arg("/models/zerv_A.mdb") : call);
        EXPECT_EQ(modules.calls, expected) << command.item;
    }
    EXPECT_EQ(strDataPath(), "/models/zerv_A.mdb");

    // Not installed: each says so.
    modules.installed.clear();
    // The real path is still stored, so the commands pass the path check and it is the missing
    // module that they report.
    for (const ModuleCommand &command : commands) {
        msgs.clear();
        run(command.item);
        EXPECT_EQ(msgs.lastText(), "The " + command.calls.first().section('.', 0, 0) + " module is not installed.")
            << command.item;
    }
}

TEST_F(CommandFixture, ModulesRunWithoutModelCheck)
{
    modules.installed = {ModuleId::Finance,    ModuleId::ProcessReport,  ModuleId::SystemConfiguration,
                         ModuleId::UserStatus, ModuleId::LanguageEditor, ModuleId::KeyDocuments};
    // The blanks show who trims: finance, process report and key documents receive the path as
    // stored, while the language editor receives "/m/zerv_A.mdb".
    Settings::setValue("Data", "datapath", " /m/zerv_A.mdb ");
    const QList<ModuleCommand> commands = {
        {"mnuBudgetGroups",
         {"finance.ModelFolder=No Default File", "finance.DataPath= /m/zerv_A.mdb ", "finance.ShowBudgetGroups"}},
        {"mnuPrintSetUp", {"process report.DataPath= /m/zerv_A.mdb ", "process report.PrintSetUp"}},
        {"mnuSystemConfiguration",
         {"system configuration.ConfigurationPage=0", "system configuration.ShowConfiguration"}},
        {"mnuAllocatePermission", {"user status.ShowUserStatus"}},
        {"mnuScreenandCaptions",
         {"language editor.DataPath=/m/zerv_A.mdb", "language editor.RegKey=ZERV",
          "language editor.ApplicationName=The Travonel", "language editor.EditData"}},
        {"mnuLanguageSystemMessages",
         {"language editor.DataPath=/m/zerv_A.mdb", "language editor.RegKey=ZERV",
          "language editor.ApplicationName=The Travonel", "language editor.EditSystemMessages"}},
        {"mnuKeyDocOne", {"key documents.DataPath= /m/zerv_A.mdb ", "key documents.ShowCharter"}},
        {"mnuVisionStatement", {"key documents.DataPath= /m/zerv_A.mdb ", "key documents.ShowVisionStatement"}},
        {"mnuMissionStatement", {"key documents.DataPath= /m/zerv_A.mdb ", "key documents.ShowMissionStatement"}},
    };
    for (const ModuleCommand &command : commands) {
        modules.calls.clear();
        run(command.item);
        EXPECT_EQ(modules.calls, command.calls) << command.item;
    }
    // Budget Groups and Print Set Up hand "No Default File" on when no model path is stored.
    Settings::remove("Data", "datapath");
    modules.calls.clear();
    run("mnuPrintSetUp");
    // value(0) gives an empty string when nothing was called, so a silent command fails this check
    // instead of reading past the end of the list.
    EXPECT_EQ(modules.calls.value(0), "process report.DataPath=No Default File");

    // Not installed: each says so, rather than ending without a word.
    modules.installed.clear();
    // The path setting is gone by now, yet the commands still get as far as looking for their
    // module, which shows again that no model is needed.
    for (const ModuleCommand &command : commands) {
        msgs.clear();
        run(command.item);
        EXPECT_EQ(msgs.lastText(), "The " + command.calls.first().section('.', 0, 0) + " module is not installed.")
            << command.item;
    }
}

// Either setting is enough to let the user in, and so is having neither stored. Refusal needs
// stored values of which none counts as "True".
TEST_F(CommandFixture, AppraisalNeedsEitherPersonnelSetting)
{
    struct Case
    {
        const char *editPlan;
        const char *seePersonnel;
        bool allowed;
    };
    // " True " passes for SeePersonnel, so blanks around it are ignored, but "true" in EditPlan is
    // refused, so the case of the letters matters.
    const QList<Case> cases = {{"True", "False", true},
                               {"False", " True ", true},
                               {"False", "false", false},
                               {nullptr, nullptr, true},
                               {"true", "False", false}};
    modules.installed = {ModuleId::KeyPersonnel};
    for (const Case &c : cases) {
        // A null pointer removes the setting, which is not the same as storing "False": removed
        // settings allow access, "False" in both refuses it.
        c.editPlan ? Settings::setValue("Data", "EditPlan", c.editPlan) : Settings::remove("Data", "EditPlan");
        c.seePersonnel ? Settings::setValue("Data", "SeePersonnel", c.seePersonnel)
                       : Settings::remove("Data", "SeePersonnel");
        msgs.clear();
        modules.calls.clear();
        run("mnuApraisalGrade");
        run("mnuAppraisalPurpose");
        if (c.allowed) {
            EXPECT_EQ(modules.calls,
                      QStringList({"key personnel.ShowAppraisalGrades", "key personnel.ShowAppraisalPurposes"}));
            EXPECT_TRUE(msgs.seen().isEmpty());
        } else {
            EXPECT_TRUE(modules.calls.isEmpty());
            // Two commands ran, so the refusal is expected twice, once for each.
            EXPECT_EQ(texts(), QStringList(2, "The Travonel: You do not have perrmission to view personnel records"));
        }
    }
    // The last case of the loop left access refused. It is granted again here, or the commands
    // would stop at the refusal and never reach the module.
    Settings::setValue("Data", "EditPlan", "True");
    modules.installed.clear();
    msgs.clear();
    run("mnuApraisalGrade");
    // The installed set is still empty here. Marking the module as failing is enough to change the
    // answer from "not installed" to the command's own warning.
    modules.failing = {ModuleId::KeyPersonnel};
    run("mnuApraisalGrade");
    modules.failing.clear();
    EXPECT_EQ(texts(),
              QStringList({"The Travonel: The key personnel module is not installed.",
                           "The Travonel: You do not appear to have the key personnel management DLL loaded"}));
}

TEST_F(CommandFixture, ReleaseNotes)
{
    // Without the edit right the command must stop at its message, before anything is passed to
    // the desktop.
    session().setEditAllowed(false);
    run("mnuReadMeNow");
    EXPECT_EQ(texts(), QStringList{"The Travonel: You do not have access rights to the Release notes!"});
    EXPECT_TRUE(opened.isEmpty());

    msgs.clear();
    session().setEditAllowed(true);
    run("mnuReadMeNow");
    EXPECT_EQ(opened, QStringList{QDir(programDir()).filePath("ReadMe.txt")});
    EXPECT_TRUE(msgs.seen().isEmpty());
}

// With no help file the command ends silently, with neither a message nor an attempt to open. Once
// the file exists, its full path goes to the desktop.
TEST_F(CommandFixture, MainHelpOpensOnlyAnExistingFile)
{
    run("mnuMainHelp");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(msgs.seen().isEmpty());

    // The folder has to be there before the file can be put into it.
    QDir(programDir()).mkpath("help");
    addProgramFile("help/TNMainHelp.chm");
    run("mnuMainHelp");
    EXPECT_EQ(opened, QStringList{QDir(programDir()).filePath("help/TNMainHelp.chm")});
}

TEST_F(CommandFixture, HelpModulesMissing)
{
    // Not installed: each says so; installed but failing: the fault report.
    run("mnuPowerPointTutorials");
    run("mnuEMailTechSupport");
    EXPECT_EQ(texts(), QStringList({"The Travonel: The tutorial module is not installed.",
                                    "The Travonel: The support mail module is not installed."}));
    msgs.clear();
    modules.failing = {ModuleId::Tutorial, ModuleId::SupportMail};
    run("mnuPowerPointTutorials");
    run("mnuEMailTechSupport");
    modules.failing.clear();
    // Failed attempts may have left calls in the log, and the count of seven further down must
    // cover the last command alone.
    modules.calls.clear();
    EXPECT_EQ(texts(), QStringList({"The Travonel: Your Tutorial DLL has not been properly installed!.  Please "
                                    "report this fault to Halvern Software on +44 (0)1632 960777",
                                    "The Travonel: You do not appear to have the Tech Support E Mail handler "
                                    "installed.  Please report this fault to Halvern Software on +44 (0)1632 960777"}));

    msgs.clear();
    modules.installed = {ModuleId::SupportMail};
    // The path is stored with blanks and expected without them, so this command trims it before
    // handing it on.
    Settings::setValue("Data", "datapath", " /m/zerv_A.mdb ");
    run("mnuEMailTechSupport");
    EXPECT_TRUE(msgs.seen().isEmpty());
    // The list is checked in two slices, entries 0 to 2 and 4 to 6. Entry 3 counts towards the
    // size, but its content is not compared.
    ASSERT_EQ(modules.calls.size(), 7);
    EXPECT_EQ(modules.calls.mid(0, 3), QStringList({"support mail.AppKey=ZERV", "support mail.ProductTitle=The Travonel",
                                                    "support mail.CompanyName=Halvern Software"}));
    EXPECT_EQ(modules.calls.mid(4), QStringList({"support mail.MailFlag=true", "support mail.DataPath=/m/zerv_A.mdb",
                                                 "support mail.SendMail"}));
}

TEST_F(CommandFixture, WindowsOpenOnceOrAnewAndUnbuiltOnesSayNotCoded)
{
    // An item whose window nobody has built says so.
    WindowRegistry::setMenuWindow("mnuProcessStatus", "frmNotBuiltYet");
    run("mnuProcessStatus");
    EXPECT_EQ(texts(), QStringList{"General System Message: Sorry this option not coded yet!"});
    // The item gets its window name back, because the rounds below run it again and count
    // frmProcessStatus2.
    WindowRegistry::setMenuWindow("mnuProcessStatus", "frmProcessStatus2");

    msgs.clear();
    for (const char *form :
         {"frmChangeModel", "frmSnapshot", "frmProcessStatus2", "frmCustomerStatus", "frmExportChanges"})
        registerWindow(form);
    // Two rounds tell the two kinds of window apart: one that is brought back when already open is
    // made once, one that opens anew is made twice.
    for (int i = 0; i < 2; ++i) {
        for (const char *item :
             {"mnuChangeModel", "mnuSnapshot", "mnuProcessStatus", "mnuCustomerStatus", "mnuMaintainModel"})
            run(item);
    }
    EXPECT_EQ(made.value("frmChangeModel"), 1);
    // The snapshot is the one window here that opens anew each time, so two rounds make two of
    // them.
    EXPECT_EQ(made.value("frmSnapshot"), 2);
    EXPECT_EQ(made.value("frmProcessStatus2"), 1);
    EXPECT_EQ(made.value("frmCustomerStatus"), 1);
    EXPECT_EQ(made.value("frmExportChanges"), 1);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(CommandFixture, NewClosesEveryChildWindowFirst)
{
    // Opened windows must land in the MDI area, otherwise there would be no child windows for the
    // command to close.
    WindowRegistry::setWindowHost([this](QWidget *w) { mdiArea()->addSubWindow(w)->show(); });
    registerWindow("frmSnapshot");
    registerWindow("frmNewModel");
    run("mnuSnapshot");
    run("mnuSnapshot");
    ASSERT_EQ(mdiArea()->subWindowList().size(), 2);

    run("mnuCreateModel");
    // Closed windows go by deferred deletion, and no event loop is running to carry it out.
    // Sending those events by hand lets the count below see the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(mdiArea()->subWindowList().first()->widget(), WindowRegistry::openInstance("frmNewModel"));
}

TEST_F(CommandFixture, ExitClosesTheMainWindow)
{
    // The filter is declared after the fixture's window exists and dies before it. Qt drops a
    // destroyed filter object by itself, so the window is not left with a dangling one.
    struct Watcher : QObject
    {
        bool closed = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                closed = true;
            // Returning false lets the event go on to the window, so the watcher sees the close
            // without stopping it.
            return false;
        }
    } watcher;
    window->installEventFilter(&watcher);
    window->show();
    run("mnuExit");
    EXPECT_TRUE(watcher.closed);
}

TEST_F(CommandFixture, KeyDocumentsWithoutADocumentOfferTheConfiguration)
{
    // The number in the item's name is not the settings key: item Two reads "Four", Three reads
    // "Five", and so on up to Five with "Seven".
    const QList<QPair<const char *, QString>> keys = {{"mnuKeyDocTwo", "Four"},
                                                      {"mnuKeyDocThree", "Five"},
                                                      {"mnuKeyDocFour", "Six"},
                                                      {"mnuKeyDocFive", "Seven"}};
    const QString question = "You need to allocate a key document to the selected menu option. Do you want to "
                             "display the Key Document Configuration screen?";
    // Unset, "?", and a value ending in "??": each item asks about its own key.
    modules.installed = {ModuleId::SystemConfiguration};
    for (const QString &value : {QString(), QString(" ? "), QString("/docs/plan.doc??")}) {
        for (const auto &[item, key] : keys) {
            // A null string removes the key, while " ? " is stored with its blanks and must still
            // count as no document.
            value.isNull() ? Settings::remove("KeyDocuments", key) : Settings::setValue("KeyDocuments", key, value);
            msgs.clear();
            modules.calls.clear();
            msgs.answer(AnswerYes);
            run(item);
            // This has to be an ASSERT, since first() on an empty list is not allowed and the
            // checks below use it.
            ASSERT_EQ(msgs.seen().size(), 1) << item;
            EXPECT_EQ(msgs.seen().first().text, question);
            EXPECT_EQ(msgs.seen().first().buttons, MessageButtons::YesNo);
            // Yes opens the configuration on page 1, whereas the System Configuration item itself
            // opens it on page 0.
            EXPECT_EQ(modules.calls, QStringList({"system configuration.ConfigurationPage=1",
                                                  "system configuration.ShowConfiguration"}));
        }
    }
    // No: nothing else happens.
    msgs.clear();
    modules.calls.clear();
    msgs.answer(AnswerNo);
    run("mnuKeyDocTwo");
    EXPECT_EQ(msgs.seen().size(), 1);
    EXPECT_TRUE(modules.calls.isEmpty());

    // A missing file names the trimmed path; without the configuration module that is said, and
    // when the module fails the warning follows.
    modules.installed.clear();
    Settings::setValue("KeyDocuments", "Five", " /gone/plan.doc ");
    const QString missingFile = "The Travonel: /gone/plan.doc does not seem to be on your system. Do you want to "
                                "display the Key Document Configuration screen?";
    msgs.clear();
    msgs.answer(AnswerYes);
    run("mnuKeyDocThree");
    EXPECT_EQ(texts(), QStringList({missingFile, "The Travonel: The system configuration module is not installed."}));
    // The installed set stays empty; the failing set alone brings the command to its warning,
    // which follows the question about the missing file.
    modules.failing = {ModuleId::SystemConfiguration};
    msgs.clear();
    msgs.answer(AnswerYes);
    run("mnuKeyDocThree");
    modules.failing.clear();
    EXPECT_EQ(texts(), QStringList({missingFile, "Travonel: It was not possible to open /gone/plan.doc. Please check "
                                                 "the System Configuration Screen!"}));
    // The log is never cleared in this test, so this covers all its runs: a missing document is
    // not passed to the desktop.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CommandFixture, KeyDocumentOpensByItsKind)
{
    QDir(folder.path()).mkpath("docs");
    // The files are empty but must exist, or the command would ask about a missing file. EXPECT is
    // used because a gtest ASSERT returns without a value and will not compile in a lambda that
    // returns one.
    const auto document = [this](const QString &name) {
        const QString path = QDir(folder.filePath("docs")).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString doc = document("charter.doc");
    // Only the lower-case ending ".doc" counts as a word-processor file here. "plan.DOC" and
    // "plan.docx" both take the viewer's way and end in its message.
    const QString upper = document("plan.DOC");
    const QString docx = document("plan.docx");
    const QString pdf = document("report.pdf");
    Settings::setValue("KeyDocuments", "Four", doc);
    Settings::setValue("KeyDocuments", "Five", upper);
    Settings::setValue("KeyDocuments", "Six", docx);
    Settings::setValue("KeyDocuments", "Seven", pdf);

    // A word-processor file opens with the desktop's application.
    run("mnuKeyDocTwo");
    EXPECT_EQ(opened, QStringList{doc});
    EXPECT_TRUE(msgs.seen().isEmpty());

    // Anything else needs the PDF viewer, which is not there.
    const QString noViewer = "The Travonel: You do not have the Halvern PDF file viewer, please contact Halvern "
                             "Software on +44 (0)1632 960777";
    for (const char *item : {"mnuKeyDocThree", "mnuKeyDocFour", "mnuKeyDocFive"})
        run(item);
    EXPECT_EQ(texts(), QStringList(3, noViewer));
    // The one entry is still charter.doc from the first run, so none of the other three documents
    // fell back to the desktop.
    EXPECT_EQ(opened.size(), 1);

    // With the viewer's library and module.
    msgs.clear();
    // The library file and the module are both put in place before the viewer is expected to work.
    addProgramFile("halvernpdfreader.dll");
    modules.installed = {ModuleId::PdfViewer};
    run("mnuKeyDocFive");
    EXPECT_EQ(modules.calls,
              QStringList({"PDF viewer.AppName=Travonel", "PDF viewer.pdfPath=" + pdf, "PDF viewer.ReadPDFDocument"}));
    EXPECT_TRUE(msgs.seen().isEmpty());

    // No application for a word-processor file: the warning names the document.
    desktopWorks = false;
    run("mnuKeyDocTwo");
    // The opener has recorded the path but answered false, and the command turns that answer into
    // the warning.
    EXPECT_EQ(texts(), QStringList{"Travonel: It was not possible to open " + doc
                                   + ". Please check the System Configuration Screen!"});
}

namespace {

// The command fixture with a model open.
struct ModelCommandFixture : CommandFixture
{
    // This makes the model file but does not open it in the session. Each test calls openDatabase
    // itself, which leaves room to write rows into the file beforehand.
    void SetUp() override
    {
        CommandFixture::SetUp();
        path = folder.filePath("zerv_T.mdb");
        ModelFactory::createModel(path);
    }
    void TearDown() override
    {
        // The session gives up the model file before the base fixture is torn down.
        session().closeDatabase();
        CommandFixture::TearDown();
    }
    // Reads through the session's own connection, so the model must have been opened first.
    QStringList collectedCaptions() const
    {
        QStringList captions;
        for (const QVariantList &row : session().dbModel->rows("SELECT Caption FROM tblLanguageExtension"))
            captions.append(row.value(0).toString());
        return captions;
    }
    QString path;
};

} // namespace

TEST_F(ModelCommandFixture, SystemMessagesCollectsTheMenuCaptionsFirst)
{
    session().openDatabase(path);
    // The neighbouring language command is run first to show that it collects nothing, so the rows
    // found later come from the system messages command.
    run("mnuScreenandCaptions");
    EXPECT_TRUE(collectedCaptions().isEmpty());

    run("mnuLanguageSystemMessages");
    const QStringList captions = collectedCaptions();
    for (const char *caption : {"&File", "Change Current Model", "Release Notes (Readme.txt)", "&Mission Statement"})
        EXPECT_TRUE(captions.contains(caption)) << caption;
    // Entries with the caption "-" must not be stored as text to translate, and "&Reports" must
    // have a single row.
    EXPECT_FALSE(captions.contains("-"));
    EXPECT_EQ(captions.count("&Reports"), 1);
}

TEST_F(ModelCommandFixture, MenuStateTranslatesBeforeSettingItsOwnCaptions)
{
    {
        // The connection lives only in this block, so it is finished before the session opens the
        // same file.
        Database db(path, Database::OpenMode::ReadWrite);
        // The first caption is translated in the menus and stays so. The other two have
        // translations as well, but showModelMenus writes these captions itself.
        for (const auto &[caption, translation] : QList<QPair<QString, QString>>{{"&File", "&Fichier"},
                                                                                 {"Hide Standard Screens", "Cacher"},
                                                                                 {"Organisation Charter", "Charte"}})
            db.exec("INSERT INTO tblLanguageExtension (Caption, translation) VALUES (?, ?)", {caption, translation});
    }
    session().openDatabase(path);
    Settings::setValue("Registration", "UseLanguageExtension", "True");
    Settings::setValue("Registration", "LanguageVariant", "1");
    // The set-up already ran this once without the language settings, so it runs again now that
    // the model is open and translation is switched on.
    menus->showModelMenus();
    EXPECT_EQ(caption("mnuFile"), "&Fichier");
    // "Cacher" is in the table, yet the English text shows, because the menu state sets this
    // caption after translating. In the other order, this and the charter's caption would come out
    // translated.
    EXPECT_EQ(caption("mnuStandardScreens"), "Hide Standard Screens");
    EXPECT_EQ(caption("mnuKeyDocOne"), "Organisation Charter");
}
