/*
 * Supplies the actions behind the main window's menus and ties them to the menu items by name.
 * RegisterMainCommands() fills the window registry; when an item is chosen, its action typically
 * collects settings such as the model path and passes them, with a method name, to a separately
 * loaded module. Other actions open a registered window, or hand a file to the desktop through
 * OpenWithDesktop(). Message boxes and modules get the main window as parent, looked up at each
 * call, so registration does not depend on that window existing. Actions that can fail either
 * report it themselves or stop the exception before it leaves.
 */
#include "app/commands.h"

#include "app/menus.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/showmessage.h"
#include "forms/translation.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

namespace zerv {

namespace {

// Stands for "no model chosen": modelPathSet() compares against it, and languageEditor() uses it
// as the default when no path is stored.
const QString kNoDefaultFile = QStringLiteral("No Default File");
// Handed to the support mail module as the maker's technical support.
const QString kSupportAddress = QStringLiteral("techsupport@halvernsoftware.co.uk");

// Returned by reference so that setDesktopOpener() can assign to it. While it is empty,
// OpenWithDesktop() uses the desktop services. Being local to the function, it is constructed on
// first use, whatever the order of static initialisation.
std::function<bool(const QString &)> &desktopOpener()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}

// Null while there is no current MainMenus, so callers that use the window, not just pass it on as
// a parent, test it first.
QWidget *mainWindow()
{
    MainMenus *menus = MainMenus::current();
    return menus ? menus->window() : nullptr;
}

// The model check of the run-module pattern: no model path, no command.
bool modelPathSet()
{
    return trimSpaces(RefreshDataPath()) != kNoDefaultFile;
}

// A model utilities command: refreshed data path, model check, no message on an error.
void runModelUtility(const QString &method, bool hourglass)
{
    // The check comes before the pointer change, so a command without a model ends with the
    // pointer untouched. It also calls RefreshDataPath() before strDataPath() is read below.
    if (!modelPathSet())
        return;
    if (hourglass)
        setHourglassPointer();
    tryRunModule(ModuleId::ModelUtilities, {{"DataPath", strDataPath()}}, method, mainWindow());
    if (hourglass)
        setDefaultMousePointer();
}

// Follows the same steps as runModelUtility() with the hourglass on, but runs the import module,
// which that helper cannot name.
void appendData()
{
    if (!modelPathSet())
        return;
    setHourglassPointer();
    tryRunModule(ModuleId::DataImport, {{"DataPath", strDataPath()}}, "AppendData", mainWindow());
    setDefaultMousePointer();
}

void allocatePermission()
{
    tryRunModule(ModuleId::UserStatus, {}, "ShowUserStatus", mainWindow());
}

// The page is passed as text: the menu item asks for "0", the key document question for "1". Only
// ModuleRun::Failed becomes an exception. From the key document question it travels up to the
// catch in OpenKeyDocument(), which shows the message.
void systemConfiguration(const QString &page)
{
    // A failure is the caller's to report; a module that is not installed has said so.
    if (runModuleCommand(ModuleId::SystemConfiguration, {{"ConfigurationPage", page}}, "ShowConfiguration", mainWindow())
        == ModuleRun::Failed)
        throw ModuleError(QStringLiteral("The system configuration module failed"));
}

void readMeNow()
{
    if (!session().isWritable()) {
        messageBox(kAppTitle, "You do not have access rights to the Release notes!", MessageButtons::Ok,
                   MessageIcon::Information, mainWindow());
        return;
    }
    // The release notes in the desktop's text viewer; the program does not wait for it.
    OpenWithDesktop(QDir(trimSpaces(programFolder())).filePath("ReadMe.txt"));
}

void exitProgram()
{
    // Closing the main window runs the exit routine and ends the program.
    if (QWidget *window = mainWindow())
        window->close();
}

// The registry may give no window, in which case nothing is shown; the pointer is reset either
// way.
void snapshot()
{
    if (QWidget *window = WindowRegistry::newWindow("frmSnapshot"))
        WindowRegistry::showWindow(window);
    setDefaultMousePointer();
}

// There is no modelPathSet() test here, so the module receives whatever RefreshDataPath() returns,
// even the text for no model.
void budgetGroups()
{
    tryRunModule(ModuleId::Finance, {{"ModelFolder", ModelFolder()}, {"DataPath", RefreshDataPath()}},
                 "ShowBudgetGroups", mainWindow());
}

// Reads the stored path straight from the settings, without RefreshDataPath(). Exceptions are left
// to the two callers, which both catch everything.
void languageEditor(const QString &method)
{
    const QString dataPath = trimSpaces(Settings::value("Data", "datapath", kNoDefaultFile));
    tryRunModule(ModuleId::LanguageEditor,
                 {{"DataPath", dataPath}, {"RegKey", kAppKey}, {"ApplicationName", kAppTitle}}, method, mainWindow());
}

void screenAndCaptions()
{
    try {
        languageEditor("EditData");
    } catch (...) {
    }
}

void languageSystemMessages()
{
    try {
        // The captions are collected before the editor starts, and both calls share one try, so a
        // failure while collecting means the editor is not opened.
        CollectFormCaptions(mainWindow());
        languageEditor("EditSystemMessages");
    } catch (...) {
        setDefaultMousePointer();
    }
}

// The appraisal commands: either setting lets the user in.
void appraisal(const QString &method)
{
    if (!personnelAllowed()) {
        messageBox(kAppTitle, "You do not have perrmission to view personnel records", MessageButtons::Ok,
                   MessageIcon::Information, mainWindow());
    } else {
        // The result is needed here to show this command's own message, hence runModuleCommand()
        // and not tryRunModule(). Only Failed is tested, as a missing module has already been
        // reported.
        if (runModuleCommand(ModuleId::KeyPersonnel, {}, method, mainWindow()) == ModuleRun::Failed)
            messageBox(kAppTitle, "You do not appear to have the key personnel management DLL loaded",
                       MessageButtons::Ok, MessageIcon::Information, mainWindow());
    }
    setDefaultMousePointer();
}

void printSetUp()
{
    tryRunModule(ModuleId::ProcessReport, {{"DataPath", RefreshDataPath()}}, "PrintSetUp", mainWindow());
}

void mainHelp()
{
    try {
        const QString help = QDir(trimSpaces(programFolder())).filePath("help/TNMainHelp.chm");
        // Without the help file the command does nothing and shows no message.
        if (FileExists(help))
            OpenWithDesktop(help);
    } catch (...) {
        setDefaultMousePointer();
    }
}

void powerPointTutorials()
{
    setDefaultMousePointer();
    if (runModuleCommand(ModuleId::Tutorial, {}, "LoadTutorialScreen", mainWindow()) == ModuleRun::Failed) {
        ShowMessage(kAppKey, kAppTitle,
                    "Your Tutorial DLL has not been properly installed!.  Please report this fault to "
                        + Support::onPhone(),
                    StyleInformation, mainWindow());
    }
}

void emailTechSupport()
{
    const ModuleRun run = runModuleCommand(ModuleId::SupportMail,
                                           {{"AppKey", kAppKey},
                                            {"ProductTitle", kAppTitle},
                                            {"CompanyName", "Halvern Software"},
                                            {"SupportAddress", kSupportAddress},
                                            {"MailFlag", true},
                                            {"DataPath", trimSpaces(RefreshDataPath())}},
                                           "SendMail", mainWindow());
    if (run == ModuleRun::Failed) {
        ShowMessage(kAppKey, kAppTitle,
                    "You do not appear to have the Tech Support E Mail handler installed.  Please report this "
                    "fault to "
                        + Support::onPhone(),
                    StyleInformation, mainWindow());
    }
    setDefaultMousePointer();
}

void keyDocumentModule(const QString &method)
{
    tryRunModule(ModuleId::KeyDocuments, {{"DataPath", RefreshDataPath()}}, method, mainWindow());
}

// A numbered key holds no document while it keeps its unset text, "?" or a value ending in "??".
bool unallocated(const QString &value, const QString &unsetText)
{
    const QString trimmed = trimSpaces(value);
    return trimmed == unsetText || trimmed == QLatin1String("?") || trimmed.endsWith(QLatin1String("??"));
}

// The pointer is reset first, so the question is not asked under an hourglass. Any answer but Yes
// simply returns. After Yes, a failing configuration module throws out of here into
// OpenKeyDocument().
void offerKeyDocumentConfiguration(const QString &question)
{
    setDefaultMousePointer();
    if (messageBox(kAppTitle, question, MessageButtons::YesNo, MessageIcon::Question, mainWindow()) == AnswerYes)
        systemConfiguration("1");
}

} // namespace

bool OpenWithDesktop(const QString &path)
{
    // An installed opener replaces the desktop completely, and its result is returned as it
    // stands. Callers read false as "could not be opened"; OpenKeyDocument() turns it into its
    // warning.
    if (desktopOpener())
        return desktopOpener()(path);
    // fromLocalFile() keeps a drive letter such as "C:" from being read as a URL scheme.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Passing an empty function brings back the desktop services.
void setDesktopOpener(std::function<bool(const QString &)> opener)
{
    desktopOpener() = std::move(opener);
}

// Returns true when no window was left open against the request, which includes finding no MDI
// area at all. The area is taken from the window to spare; if that is null or not inside an MDI
// subwindow, the main window's central widget is tried, and then no window is spared.
bool CloseChildWindows(QWidget *except)
{
    auto *own = except ? qobject_cast<QMdiSubWindow *>(except->parentWidget()) : nullptr;
    QMdiArea *area = own ? own->mdiArea() : nullptr;
    if (!area) {
        if (auto *window = qobject_cast<QMainWindow *>(mainWindow()))
            area = qobject_cast<QMdiArea *>(window->centralWidget());
    }
    if (!area)
        return true;
    // A window that will not close (unsaved data) stays; the others still close.
    bool allClosed = true;
    // subWindowList() returns a list of its own, so closing windows does not disturb the loop. The
    // test against own comes first, so the spared window is never asked to close and does not
    // affect the result.
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub != own && !sub->close())
            allClosed = false;
    }
    return allClosed;
}

// Sorts the stored value into cases, in an order that matters: unset texts are caught before the
// file test, since they name no file, and the kind of document is looked at only once the file is
// known to exist. Word processor documents go to the desktop, anything else to the PDF viewer
// module.
void OpenKeyDocument(const QString &key, const QString &unsetText)
{
    // The unset text doubles as the default, so a key that was never stored is treated like one
    // still holding its placeholder.
    const QString value = Settings::value("KeyDocuments", key, unsetText);
    const QString trimmed = trimSpaces(value);
    try {
        if (unallocated(value, unsetText)) {
            offerKeyDocumentConfiguration("You need to allocate a key document to the selected menu option. Do "
                                          "you want to display the Key Document Configuration screen?");
        } else if (!FileExists(value)) {
            offerKeyDocumentConfiguration(trimmed
                                          + " does not seem to be on your system. Do you want to display "
                                            "the Key Document Configuration screen?");
        } else if (trimmed.endsWith(QLatin1String("doc"))) {
            // A refusal by the desktop is thrown so that it ends in the same warning as the other
            // failures.
            if (!OpenWithDesktop(value))
                throw ModuleError("no word processor");
        } else if (ModulePresent(ModuleId::PdfViewer)) {
            RunModule(ModuleId::PdfViewer, {{"AppName", "Travonel"}, {"pdfPath", trimmed}}, "ReadPDFDocument");
        } else {
            ShowMessage(kAppKey, kAppTitle,
                        "You do not have the Halvern PDF file viewer, please contact " + Support::onPhone(),
                        StyleInformation, mainWindow());
        }
    } catch (...) {
        // Reached from a failed configuration screen as well as from a failed open, which is why
        // the text points to the configuration. The pointer is reset before the box waits for an
        // answer.
        setDefaultMousePointer();
        messageBox("Travonel",
                   "It was not possible to open " + trimmed + ". Please check the System Configuration Screen!",
                   MessageButtons::Ok, MessageIcon::Warning, mainWindow());
    }
    setDefaultMousePointer();
}

// The first argument is the key by which a menu item finds its action, so it has to match the
// item's name exactly. setMenuWindow() suits items that only open a window; setMenuCommand() takes
// a function, with an optional kind and the windows it opens.
void RegisterMainCommands()
{
    using R = WindowRegistry;
    constexpr auto Module = WindowRegistry::MenuKind::Module;
    constexpr auto Window = WindowRegistry::MenuKind::Window;
    // File
    R::setMenuCommand("mnuCreateModel", Window,
                      [] {
                          // A window that keeps its work (a Cancel on its question) stops the command.
                          if (!CloseChildWindows())
                              return;
                          R::openWindow("frmNewModel");
                      },
                      {"frmNewModel"});
    R::setMenuWindow("mnuChangeModel", "frmChangeModel");
    R::setMenuCommand("mnuAppendData", Module, appendData);
    // The flag asks for the hourglass during the call; among these utilities only the audit trail
    // goes without it.
    R::setMenuCommand("mnuDeleteModels", Module, [] { runModelUtility("DeleteModels", true); });
    R::setMenuWindow("mnuMaintainModel", "frmExportChanges");
    R::setMenuCommand("mnuCompress", Module, [] { runModelUtility("CompressModel", true); });
    R::setMenuCommand("mnuMaintainExportDirectory", Module, [] { runModelUtility("MaintainExportDirectory", true); });
    R::setMenuCommand("mnuMaintainImportDirectory", Module, [] { runModelUtility("MaintainImportDirectory", true); });
    R::setMenuCommand("mnuAuditTrail", Module, [] { runModelUtility("ShowAuditTrail", false); });
    R::setMenuCommand("mnuViewCurrentModelUsers", Module, [] { runModelUtility("ShowCurrentUsers", true); });
    R::setMenuCommand("mnuAllocatePermission", Module, allocatePermission);
    // systemConfiguration() throws when its module fails, and the catch keeps that exception from
    // leaving the menu callback.
    R::setMenuCommand("mnuSystemConfiguration", Module, [] {
        try {
            systemConfiguration("0");
        } catch (...) {
        }
    });
    R::setMenuCommand("mnuReadMeNow", readMeNow);
    R::setMenuCommand("mnuExit", exitProgram);
    // Key Documents
    R::setMenuCommand("mnuKeyDocOne", Module, [] { keyDocumentModule("ShowCharter"); });
    R::setMenuCommand("mnuVisionStatement", Module, [] { keyDocumentModule("ShowVisionStatement"); });
    R::setMenuCommand("mnuMissionStatement", Module, [] { keyDocumentModule("ShowMissionStatement"); });
    // The item names and the settings keys are numbered differently: items Two to Five read keys
    // Four to Seven. The second argument must equal the placeholder stored for that key, or an
    // unset entry would be taken for a file name.
    R::setMenuCommand("mnuKeyDocTwo", [] { OpenKeyDocument("Four", "No Key Doc Four"); });
    R::setMenuCommand("mnuKeyDocThree", [] { OpenKeyDocument("Five", "No Key Doc Five"); });
    R::setMenuCommand("mnuKeyDocFour", [] { OpenKeyDocument("Six", "No Key Doc Six"); });
    R::setMenuCommand("mnuKeyDocFive", [] { OpenKeyDocument("Seven", "No Key Doc Seven"); });
    // Tools
    R::setMenuCommand("mnuSnapshot", Window, snapshot, {"frmSnapshot"});
    R::setMenuCommand("mnuBudgetGroups", Module, budgetGroups);
    R::setMenuCommand("mnuScreenandCaptions", Module, screenAndCaptions);
    R::setMenuCommand("mnuLanguageSystemMessages", Module, languageSystemMessages);
    R::setMenuCommand("mnuApraisalGrade", Module, [] { appraisal("ShowAppraisalGrades"); });
    R::setMenuCommand("mnuAppraisalPurpose", Module, [] { appraisal("ShowAppraisalPurposes"); });
    R::setMenuWindow("mnuProcessStatus", "frmProcessStatus2");
    R::setMenuWindow("mnuCustomerStatus", "frmCustomerStatus");
    R::setMenuCommand("mnuPrintSetUp", Module, printSetUp);
    R::setMenuCommand("mnuStandardScreens", SwitchStandardScreens);
    // Help
    R::setMenuCommand("mnuMainHelp", mainHelp);
    R::setMenuCommand("mnuPowerPointTutorials", Module, powerPointTutorials);
    R::setMenuCommand("mnuEMailTechSupport", Module, emailTechSupport);
}

} // namespace zerv
