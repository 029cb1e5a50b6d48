/*
 * Binds the items of the organisation menu, the reports menu and the department pop-up to their
 * handlers. RegisterDepartmentCommands hands the window registry a function or a window name for
 * each item, and the functions of the unnamed namespace do the work once an item is chosen. A
 * handler typically checks permission and context, gathers the data path and a title, then runs a
 * module or opens a window. The title usually comes from the row session().rsDepartments stands
 * on; departmentBudget and viewModel use selection().strSelectedDept instead, and the overlay and
 * group items use the symbol selected on the organisation pad. Nothing is cached here, so handlers
 * depend on the shared session, selection and settings as they stand at that moment.
 */
#include "organisation/deptcommands.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/showmessage.h"
#include "forms/windowregistry.h"
#include "model/financedb.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "organisation/deptlinks.h"
#include "organisation/orgpadoverlays.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QWidget>

#include <stdexcept>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

const QString kTravonel = QStringLiteral("Travonel");
// Used both to find the pad and in the window lists of the registrations below, so the two cannot
// drift apart.
const QString kOrgPad = QStringLiteral("frmZervOrg");

// The title of the department the pop-up was offered on; empty when rsDepartments stands on no
// live row (the command then ends without a word).
QString currentTitle()
{
    // The fallback QString() is null, not merely empty, and departmentWindow and departmentReports
    // rely on that by testing isNull().
    RecordHandle &rs = session().rsDepartments;
    return isLiveRow(rs) ? rs.text("dept_title") : QString();
}

// The same test as currentTitle, for handlers that must stop before they ask for permission-bound
// data or run a module.
bool hasCurrentDepartment()
{
    return isLiveRow(session().rsDepartments);
}

// Stakeholder views that name a missing module.
void stakeholderView(const QString &method)
{
    // Only ModuleRun::Failed brings the message; any other outcome ends here without a word.
    if (runModuleCommand(ModuleId::Stakeholder, {{"DataPath", RefreshDataPath()}}, method) == ModuleRun::Failed)
        tellUser(kAppTitle,
                 "You do not appear to have the latest Stakeholder support file installed Please contact Halvern "
                 "Software",
                 MessageIcon::Critical);
}

void keyPersonnelMissing()
{
    tellUser(kAppTitle, "You do not appear to have the key personnel management DLL loaded", MessageIcon::Information);
}

// The whole key personnel screen for users who may see every record; others only their own.
void keyPersonnel()
{
    // The returned path is dropped on purpose of order: both module calls below read it through
    // strDataPath(), so the refresh has to come first.
    RefreshDataPath();
    try {
        if (personnelAllowed()) {
            if (runModuleCommand(ModuleId::KeyPersonnel, {{"DataPath", strDataPath()}}, "ShowKeyPersonnel")
                == ModuleRun::Failed)
                keyPersonnelMissing();
            // Stops here even after a failed run, so a user with full permission never falls
            // through to the single-record path.
            return;
        }
        // Without full permission the user needs Data/OwnProfile, and the record shown is the one
        // named by Data/Profile.
        if (!settingIsTrue("Data", "OwnProfile", "True")) {
            tellUser(kAppTitle, "You do not have permission to view personnel records", MessageIcon::Information);
            return;
        }
        const QString profile = trimSpaces(Settings::value("Data", "Profile", "True"));
        // A profile of "Select" ends the command silently, before any lookup is tried.
        if (profile == QLatin1String("Select"))
            return;
        // Splitting on runs of white space with empty parts skipped makes "Ann   Lee" give "Ann"
        // and "Lee". QStringList::value answers an empty string past the end, so a one-word
        // profile seeks with an empty surname instead of reading out of range.
        const QStringList words = profile.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        RecordHandle &members = session().rsMember;
        if (!members.isOpen() || members.recordCount() <= 0)
            return;
        // The index must be chosen before the seek, and the two key values follow its order,
        // forename then surname. This moves the shared rsMember, which stays on the record found.
        members.setIndex("forename_surname");
        members.moveFirst();
        members.seek("=", QVariantList{words.value(0), words.value(1)});
        if (members.noMatch()) {
            tellUser(kAppTitle, "There is no personnel record on file for " + profile + "!", MessageIcon::Information);
            return;
        }
        // The names handed over are those stored in the record, not the words typed in the
        // setting.
        if (runModuleCommand(ModuleId::KeyPersonnel,
                             {{"Forename", members.value("forename")},
                              {"Surname", members.value("surname")},
                              {"DataPath", strDataPath()}},
                             "ShowPersonnelRecord")
            == ModuleRun::Failed)
            keyPersonnelMissing();
    } catch (const std::exception &) {
        // An exception from the lookup or the module gives the same message as a failed run, so
        // nothing derived from std::exception leaves the handler.
        keyPersonnelMissing();
    }
}

void keyPersonnelCatalogue()
{
    // Refreshed before the permission test, so the path is brought up to date even when the user
    // is then refused.
    RefreshDataPath();
    if (!personnelAllowed()) {
        tellUser(kAppTitle, "You do not have permission to view personnel records!", MessageIcon::Information);
        return;
    }
    R::openWindow("frmKeyPersonnelCatalogue");
}

void documentCatalogue()
{
    // Trimmed before the comparison, so blanks around "No Default File" do not hide it; in that
    // case the library is not started.
    const QString path = trimSpaces(RefreshDataPath());
    if (path == QLatin1String("No Default File"))
        return;
    tryRunModule(ModuleId::DocumentLibrary, {{"DataPath", path}}, "ShowDocuments");
}

void imageCatalogue()
{
    if (runModuleCommand(ModuleId::ImageLibrary, {{"DataPath", trimSpaces(RefreshDataPath())}, {"SubjectName", "All"}},
                         "ShowImageCatalogue")
        == ModuleRun::Failed)
        ShowInfo("There was an unexpected error, please call " + Support::onPhone());
}

// The steps four department items share on the organisation pad: the symbol selected there, the
// pad's informal links unticked, then the item's own calls while the pad is the active window.
void onOrganisationPad(const std::function<void(QWidget *pad, const QString &text)> &calls)
{
    // The pad is looked up by name rather than taken from the active window; whether it is also
    // the active one is tested further down, after the symbol.
    QWidget *pad = R::openInstance(kOrgPad);
    DiagramControl *chart = diagramOf(pad, "idoOrg");
    DiagramSymbol *symbol = chart ? chart->selectedSymbol() : nullptr;
    if (!symbol)
        return;
    // Copied out of the symbol before the calls run, so they work on the text and do not depend on
    // the symbol surviving changes to the chart.
    const QString text = symbol->text();
    // Done before the active window is compared, so the box is cleared even when the command is
    // then refused with the message below.
    if (auto *box = pad->findChild<QCheckBox *>("chkIntComms"))
        box->setChecked(false);
    // No active window ends the command silently; a different active window is answered with a
    // message.
    QWidget *active = activeChildWindow();
    if (!active)
        return;
    if (active != pad) {
        tellUser(kTravonel, "This menu option os not available for this screen!", MessageIcon::Information);
        return;
    }
    calls(pad, text);
}

// The pad is known only as a QWidget, so its overlay interface is reached by a cross-cast that
// needs run-time type information. A pad that does not implement OrgPadOverlays raises an
// exception, which the overlay handlers here do not catch.
OrgPadOverlays &overlaysOf(QWidget *pad)
{
    auto *overlays = dynamic_cast<OrgPadOverlays *>(pad);
    if (!overlays)
        throw std::runtime_error("The organisation pad draws no overlays");
    return *overlays;
}

void informalLinks()
{
    // Deletion comes before drawing, so that choosing the item again replaces the links rather
    // than adding a second set.
    onOrganisationPad([](QWidget *pad, const QString &text) {
        overlaysOf(pad).DeleteInformal();
        overlaysOf(pad).DrawInternalCommsLinks(text);
    });
}

void budgetOverlay()
{
    // Tested first, so the finance database is not opened without its module. The opening then
    // precedes the pad checks and happens even when no symbol is selected.
    if (!ModulePresent(ModuleId::Finance))
        return;
    OpenFinanceDatabase();
    onOrganisationPad([](QWidget *pad, const QString &text) {
        overlaysOf(pad).DeleteMoney();
        overlaysOf(pad).DrawMoneyFlowLinks(text);
    });
}

void departmentGroups(const QString &method)
{
    // The pad itself is not needed, only the symbol's text. The callback runs before
    // onOrganisationPad returns.
    onOrganisationPad([method](QWidget *, const QString &text) {
        // The data path as the last command left it.
        tryRunModule(ModuleId::DepartmentGroups, {{"DataPath", strDataPath()}, {"DepartmentTitle", trimSpaces(text)}},
                     method);
    });
}

// A department window for the current department, handed (title, second), shown. No window and no
// word without a live department.
void departmentWindow(const QString &form, bool recordsMode = false)
{
    // Tests null rather than empty, matching the fallback of currentTitle for a missing live row.
    const QString title = currentTitle();
    if (title.isNull())
        return;
    // The second argument is the title again or the word "Records": for a department "Sales" the
    // window receives Sales, Sales normally and Sales, Records in records mode.
    openDetailWindow(form, {title, recordsMode ? QStringLiteral("Records") : title});
}

void swimLaneNotes()
{
    // The lane comes from the session, so this item needs no current department. Trimming serves
    // only the blank test; the window receives the lane as stored.
    const QString lane = session().strSelectedSwimLane;
    if (trimSpaces(lane).isEmpty())
        return;
    openDetailWindow("frmDeptSwimLaneNotes", {lane, session().strParentProcess});
}

void dashboard()
{
    if (!hasCurrentDepartment())
        return;
    tryRunModule(ModuleId::SoftMeasures,
                 {{"DataPath", RefreshDataPath()}, {"ModelFolder", ModelFolder()}, {"DepartmentTitle", currentTitle()}},
                 "ShowDashboard");
}

// Staff List and Address and Contact Details: only Data/EditPlan lets the user see personnel data.
bool editPlanAllows(MessageIcon refusalIcon)
{
    if (settingIsTrue("Data", "EditPlan", "False"))
        return true;
    tellUser(kAppTitle, "You do not have permission to view Personnel Records!", refusalIcon);
    return false;
}

void staffList()
{
    RefreshDataPath();
    // Permission is tested before the department, so a refused user gets the message even when no
    // department is current, while a permitted user without a department sees nothing.
    if (!editPlanAllows(MessageIcon::None) || !hasCurrentDepartment())
        return;
    try {
        departmentWindow("frmDeptKeyPeopleShow");
    } catch (const std::exception &) {
        tellUser(kTravonel,
                 "There was an error loading the department staff list!  If fault persists please contact "
                     + Support::onPhone() + "!",
                 MessageIcon::Warning);
    }
}

void addressDetails()
{
    // The same order as in staffList: the refusal comes first, and a missing department ends
    // silently.
    if (!editPlanAllows(MessageIcon::Information) || !hasCurrentDepartment())
        return;
    if (runModuleCommand(ModuleId::KeyPersonnel,
                         {{"DataPath", RefreshDataPath()}, {"DepartmentTitle", currentTitle()}, {"AddressMode", true}},
                         "ShowKeyPersonnel")
        == ModuleRun::Failed)
        keyPersonnelMissing();
}

void departmentBudget()
{
    // Takes the selected department rather than the current row and does not test it, so an empty
    // selection reaches the module as an empty title.
    if (runModuleCommand(ModuleId::Finance,
                         {{"ModelFolder", ModelFolder()},
                          {"DataPath", RefreshDataPath()},
                          {"DepartmentTitle", selection().strSelectedDept}},
                         "ShowDepartmentBudget")
        == ModuleRun::Failed)
        tellUser(kTravonel,
                 "You do not have the finance module properly installed,  Please contact Halvern Software for advice",
                 MessageIcon::Critical);
}

void departmentDocuments()
{
    const QString title = trimSpaces(currentTitle());
    // The empty test covers both a missing live row and a blank title; a title of "?" is passed
    // over in the same silent way.
    if (title.isEmpty() || title == QLatin1String("?"))
        return;
    if (runModuleCommand(ModuleId::DocumentLibrary,
                         {{"DataPath", trimSpaces(RefreshDataPath())},
                          {"RecordKind", "Department"},
                          {"RecordName", title}},
                         "ShowDocuments")
        == ModuleRun::Failed)
        tellUser(kAppTitle,
                 "There was an unexpected error loading the Document Catalogue!  Please report this to Halvern "
                 "Software on +44(0)1632960777!",
                 MessageIcon::Warning);
}

void departmentImages()
{
    if (!hasCurrentDepartment())
        return;
    if (runModuleCommand(ModuleId::ImageLibrary,
                         {{"DataPath", trimSpaces(RefreshDataPath())}, {"SubjectName", trimSpaces(currentTitle())}},
                         "ShowImages")
        == ModuleRun::Failed)
        tellUser(kTravonel,
                 "There was an error loading frmPhotoAlbum!  If fault persists please contact " + Support::bracketed()
                     + "!",
                 MessageIcon::Warning);
}

// The QA review module is offered only to its registered user, and only for the user's own
// department unless the setting allows every department.
bool qaAccess(const QString &title)
{
    if (Settings::value("Registration", "EFQMHasAccess", "True") == QLatin1String("True")) {
        // The access code is set at installation; without one nobody is let in.
        const QString code = trimSpaces(Settings::value("Registration", "EFQMUserName"));
        // The empty test is essential: left(0) of any user name is empty and would equal an empty
        // code, letting everyone in.
        if (code.isEmpty() || trimSpaces(GetWindowsUserName().left(code.size())) != code)
            return false;
    }
    // Only the exact word "False" lifts the own-department rule. Both titles are trimmed, but
    // letter case counts.
    if (Settings::value("Registration", "EFQMOwnDept", "True") != QLatin1String("False")
        && trimSpaces(title) != trimSpaces(Settings::value("Registration", "EmployingDepartment", "Any")))
        return false;
    return true;
}

void qaReview()
{
    if (!hasCurrentDepartment())
        return;
    const QString title = currentTitle();
    if (!qaAccess(title)) {
        tellUser(kAppTitle, "You do not have accesss to this facility!", MessageIcon::Information);
        return;
    }
    // The module is started with no arguments, so this setting carries the title and must be
    // written before the run.
    Settings::setValue("Data", "PassedDept", title);
    tryRunModule(ModuleId::QAReview, {}, "review");
}

// The department's own model in a second copy of the program.
void viewModel()
{
    RecordHandle &rs = session().rsDepartments;
    if (!rs.isOpen() || rs.recordCount() <= 0)
        return;
    // The seek moves the shared rsDepartments to the selected department, so handlers that read
    // the current row afterwards see that one.
    rs.setIndex("title");
    rs.moveFirst();
    rs.seek("=", selection().strSelectedDept);
    if (!rs.noMatch() && isLiveRow(rs)) {
        // Three outcomes: a Null or blank path brings the message, "?" does nothing, and any other
        // text starts the model with the trimmed path.
        const QVariant path = rs.value("deptmodelpath");
        const QString trimmed = trimSpaces(path.toString());
        if (path.isNull() || trimmed.isEmpty())
            tellUser(kTravonel,
                     "There is no valid Model Path for selected Department, correct format is "
                     "'//Server/Models/zerv_Department.mdb'!!",
                     MessageIcon::Warning);
        else if (trimmed != QLatin1String("?"))
            DeptLinks::startDepartmentModel(trimmed, activeChildWindow());
    }
    setDefaultMousePointer();
}

// The report options for the department the pop-up was opened on, like every other item of the
// pop-up: not the process pad's working department nor a pad's selection, which name another
// department whenever the pop-up came from a list.
void departmentReports()
{
    try {
        const QString title = currentTitle();
        if (!title.isNull())
            openDetailWindow("frmDeptPrint", {title});
    } catch (const std::exception &) {
        tellUser(kTravonel,
                 "It was not possible to load Department Reports Screen at this time.  If fault persists please "
                 "contact "
                     + Support::bracketed() + "!",
                 MessageIcon::Critical);
    }
    setDefaultMousePointer();
}

// A department pop-up window whose errors end the command quietly.
void quietDepartmentWindow(const QString &item, const QString &form, bool recordsMode = false)
{
    // The lambda is kept by the registry and runs long after this function returns, so form and
    // recordsMode are captured by value; references would dangle.
    R::setMenuCommand(item, Kind::Window,
                      [form, recordsMode] {
                          try {
                              departmentWindow(form, recordsMode);
                          } catch (const std::exception &) {
                          }
                          // Stands after the catch, so the pointer is reset whether the window
                          // opened or an exception was swallowed.
                          setDefaultMousePointer();
                      },
                      {form});
}

} // namespace

// Only registers; no handler runs here. The optional list at the end of a registration names the
// window the command opens or works on, so it has to change together with the handler.
void RegisterDepartmentCommands()
{
    // Organisation menu
    R::setMenuCommand("mnuFundingStructure", Kind::Module, [] {
        tryRunModule(ModuleId::Finance, {{"ModelFolder", ModelFolder()}, {"DataPath", RefreshDataPath()}},
                     "ShowBudgets");
    });
    R::setMenuCommand("mnuGroups", Kind::Module, [] {
        tryRunModule(ModuleId::DepartmentGroups, {{"DataPath", RefreshDataPath()}}, "MergeDepartments");
    });
    R::setMenuCommand("mnuDeptStakeHolder", Kind::Module, [] {
        tryRunModule(ModuleId::Stakeholder, {{"DataPath", RefreshDataPath()}}, "ShowStakeholders");
    });
    R::setMenuCommand("mnuStakeholderRADCII", Kind::Module, [] { stakeholderView("ShowRADCII"); });
    R::setMenuCommand("mnuStakeholderImpact", Kind::Module, [] { stakeholderView("ShowImpact"); });
    R::setMenuCommand("mnuStakeholderInfluence", Kind::Module, [] { stakeholderView("ShowInfluence"); });
    R::setMenuCommand("mnuKeyPersonnel", Kind::Module, keyPersonnel);
    R::setMenuCommand("mnuISIT", Kind::Module, [] {
        setHourglassPointer();
        tryRunModule(ModuleId::ISIT, {{"DataPath", RefreshDataPath()}}, "ShowInfrastructure");
        setDefaultMousePointer();
    });

    // Reports menu
    R::setMenuWindow("mnuPESTLeague", "frmPESTLeague");
    R::setMenuWindow("mnuSWOTLeagur", "frmSWOTLeague");
    R::setMenuCommand("mnuDocumentCatalogue", Kind::Module, documentCatalogue);
    R::setMenuCommand("mnuFullImageCatalgoue", Kind::Module, imageCatalogue);
    R::setMenuWindow("mnuOrganisationCatalogue", "frmDeptCatalogue");
    R::setMenuCommand("mnuKeyPersonnelCatalogue", Kind::Window, keyPersonnelCatalogue, {"frmKeyPersonnelCatalogue"});
    R::setMenuWindow("mnuOrphanOrganisation", "frmDeptOrphan");
    R::setMenuCommand("mnuBudgetBreakdown", Kind::Module, [] {
        tryRunModule(ModuleId::Finance, {{"DataPath", RefreshDataPath()}}, "ShowBudgets");
    });

    // Department pop-up
    R::setMenuCommand("mnuDeptAddress", Kind::Module, addressDetails);
    R::setMenuCommand("mnuInformalCommunication", Kind::Command, informalLinks, {kOrgPad});
    quietDepartmentWindow("mnuDeptObjecives", "frmDeptObjShow");
    quietDepartmentWindow("mnuDeptProcess", "frmDeptProcess");
    // Written out because swimLaneNotes works on a lane and not on a department title; it keeps
    // the quiet error handling and pointer reset of quietDepartmentWindow.
    R::setMenuCommand("mnuDeptSwimLane", Kind::Window,
                      [] {
                          try {
                              swimLaneNotes();
                          } catch (const std::exception &) {
                          }
                          setDefaultMousePointer();
                      },
                      {"frmDeptSwimLaneNotes"});
    quietDepartmentWindow("mnuResource", "frmDeptResShow");
    quietDepartmentWindow("mnuDeptScoreCard", "frmIndOrg");
    R::setMenuCommand("mnuDashboard", Kind::Module, dashboard);
    // The one pop-up window here opened in records mode.
    quietDepartmentWindow("mnuStakeholder", "frmDeptStakeholder", true);
    R::setMenuCommand("mnuDeptStaffList", Kind::Window, staffList, {"frmDeptKeyPeopleShow"});
    R::setMenuCommand("mnuFinance", Kind::Module, departmentBudget);
    R::setMenuCommand("mnuBudgetOverlay", Kind::Command, budgetOverlay, {kOrgPad});
    R::setMenuCommand("mnuBudgetBalance", Kind::Module, [] {
        tryRunModule(ModuleId::Finance, {{"ModelFolder", ModelFolder()}, {"DataPath", RefreshDataPath()}},
                     "ShowBudgets");
    });
    R::setMenuCommand("mnuDeptWhichGroup", Kind::Module, [] { departmentGroups("ShowGroups"); }, {kOrgPad});
    R::setMenuCommand("mnuDeptGroupAllocate", Kind::Module, [] { departmentGroups("AllocateToGroup"); }, {kOrgPad});
    R::setMenuCommand("mnuQA", Kind::Module, qaReview);
    R::setMenuCommand("mnuDeptDocuments", Kind::Module, departmentDocuments);
    R::setMenuCommand("mnuDeptModel", Kind::Command, viewModel);
    R::setMenuCommand("mnuDeptReports", Kind::Window, departmentReports, {"frmDeptPrint"});
    R::setMenuCommand("mnuDeptImage", Kind::Module, departmentImages);
}

} // namespace zerv
