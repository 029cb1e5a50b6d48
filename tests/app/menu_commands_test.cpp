#include "app/frmzervmdi.h"
#include "app/menucoverage.h"
#include "forms/formtext.h"
#include "menus_fixture.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/secondcopy.h"
#include "standin_window.h"
#include "support/modulesfake.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <functional>

using namespace zerv;

namespace {

// The windows of later subsystems that the commands open.
const QStringList kLaterWindows = {"frmZervOrg",
                                   "frmIndOrg",
                                   "frmCommittee",
                                   "frmObjective",
                                   "frmKeyPersonnelCatalogue",
                                   "frmPESTLeague",
                                   "frmSWOTLeague",
                                   "frmDeptCatalogue",
                                   "frmDeptOrphan",
                                   "frmDeptObjShow",
                                   "frmDeptProcess",
                                   "frmDeptSwimLaneNotes",
                                   "frmDeptResShow",
                                   "frmDeptStakeholder",
                                   "frmDeptKeyPeopleShow",
                                   "frmDeptPrint",
                                   "frmCommitteeDescShow",
                                   "frmCommitteeShow",
                                   "frmCommitteeMemberShow",
                                   "frmCustomer",
                                   "frmCustShow",
                                   "frmCustDescription",
                                   "frmProcessShow",
                                   "frmProcessDef",
                                   "frmProcessInput",
                                   "frmProcessObjective",
                                   "frmProcessAudit",
                                   "frmProcessKeyDates",
                                   "frmChildProcess",
                                   "frmProcessModel",
                                   "frmProcessDefectList",
                                   "frmProcessRelShow",
                                   "frmResourceScoreCard",
                                   "frmResource",
                                   "frmResourceShow",
                                   "frmResourceCosts",
                                   "frmResourceQualifications",
                                   "frmResourceSpecialSkills",
                                   "frmResourceInventory",
                                   "frmResourcePrint",
                                   "frmKPITitleShow",
                                   "frmKPIMethod",
                                   "frmKPIValidation",
                                   "frmKPIObj",
                                   "frmKPIScoreGuide",
                                   "frmKPIPrint"};

// The main menus on a small model: departments Sales (its own model file named per test) and Gone
// (marked deleted); processes Top, Make (decomposed, child of Top), Raw (not decomposed, its parent
// missing) and Old (marked deleted); resources Lathe, "?" and Scrap (deleted); customer Acme;
// member Ann Lee; KPI Speed. Modules record their calls; later windows are stand-ins.
struct MenuCommandFixture : test::MenuFixture
{
    // The order matters: the base fixture supplies the folder, the model file is created and
    // filled, and then the session opens it. The handles can be placed only after that, because
    // they belong to the open session. Tests that need another starting point move the handles or
    // change the selection themselves.
    void SetUp() override
    {
        MenuFixture::SetUp();
        path = folder.filePath("zerv_T.mdb");
        ModelFactory::createModel(path);
        {
            // This connection lives in its own block so that it is closed before the session opens
            // the same file. The rows cover the cases that commands must tell apart: live and
            // deleted marks, a parent that exists and one that does not, and the "?" placeholder
            // resource.
            Database db(path, Database::OpenMode::ReadWrite);
            db.exec("INSERT INTO departments (dept_title, deptmodelpath, recstate) VALUES ('Sales', '?', 'A'), "
                    "('Gone', 'x', 'D')");
            db.exec("INSERT INTO process (process_name, parent_process, dept_title, decomposed, recstate) VALUES "
                    "('Top', 'Global', 'Works', 1, 'A'), ('Make', 'Top', 'Sales', 1, 'A'), "
                    "('Raw', 'Nowhere', 'Sales', 0, 'A'), ('Old', 'Top', 'Sales', 1, 'D')");
            db.exec("INSERT INTO resources (res_desc, recstate) VALUES ('Lathe', 'A'), ('?', 'A'), ('Scrap', 'D')");
            db.exec("INSERT INTO customer (customer, recstate) VALUES ('Acme', 'A')");
            db.exec("INSERT INTO member (forename, surname, recstate) VALUES ('Ann', 'Lee', 'A')");
            db.exec("INSERT INTO kpis (Name, recstate) VALUES ('Speed', 'A')");
        }
        session().openDatabase(path);
        // The session is shared by the tests, so the department, parent process and swim lane are
        // set here rather than taken from whatever ran before. Several expected values depend on
        // them, for example "frmProcessModel(Global, Make)".
        session().strCurrentDept = "Global";
        session().strParentProcess = "Global";
        session().strSelectedSwimLane.clear();
        // The module cases expect this path as DataPath, and one test removes the setting to see a
        // command do nothing.
        Settings::setValue("Data", "datapath", path);
        for (const QString &form : kLaterWindows)
            registerStandIn(form);
        hostChildWindows();
        // Nothing is really started: the request goes to the log and the starter reports success.
        // Only the last component of the program path is kept, so a program at ".../zerv" with one
        // model argument is logged as "zerv " followed by the model path.
        setProgramStarter([this](const QString &program, const QStringList &arguments) {
            started.append(QDir(program).dirName() + " " + arguments.join(" "));
            return true;
        });
        place("rsDepartments", "title", "Sales");
        place("rsProcess", "process_name", "Make");
        place("rsResources", "description", "Lathe");
        place("rsCustomer", "customer", "Acme");
        // The handles and these selected names are separate state, and commands may read either,
        // so both are set to the same records. A test that wants to know which one a command uses
        // changes just one of them.
        selection().strSelectedDept = "Sales";
        selection().strSelectedProcess = "Make";
        selection().strSelectedKPI = "Speed";
    }

    // The starter and the window host capture this fixture, so both are dropped before it goes
    // away. The session values are put back to "Global" for the next test, and the base is torn
    // down last, after the model has been closed.
    void TearDown() override
    {
        setProgramStarter({});
        WindowRegistry::setWindowHost({});
        session().closeDatabase();
        session().strCurrentDept = "Global";
        session().strParentProcess = "Global";
        session().strSelectedSwimLane.clear();
        MenuFixture::TearDown();
    }

    // Child windows in the main window's area, the newest active, as the main window hosts them.
    void hostChildWindows()
    {
        // Commands for the pad depend on which child window is active, so the new window is
        // activated explicitly after it is shown.
        WindowRegistry::setWindowHost([this](QWidget *w) {
            QMdiSubWindow *sub = mdiArea()->addSubWindow(w);
            sub->show();
            mdiArea()->setActiveSubWindow(sub);
        });
    }

    void registerStandIn(const QString &form)
    {
        WindowRegistry::registerWindow(form, [this, form] {
            windows.append("new " + form);
            return new test::StandInWindow(form, &windows);
        });
    }

    // Gives the session's own handle for a recordset name, not a copy, so moving it moves what the
    // commands will see. The table is looked up on each call, so a handle fetched after the
    // session is reopened belongs to the new connection. An unlisted name throws, which fails the
    // test at once instead of testing the wrong table.
    RecordHandle &handle(const QString &name)
    {
        for (const auto &[handleName, table] : {QPair<QString, QString>{"rsDepartments", "departments"},
                                                {"rsProcess", "process"},
                                                {"rsResources", "resources"},
                                                {"rsCustomer", "customer"},
                                                {"rsProcessRelations", "process_relations"}}) {
            if (handleName == name)
                return *session().byTable(table);
        }
        throw std::logic_error("unknown handle");
    }

    // Leaves the handle on the row, as the pop-up routine would.
    void place(const QString &rs, const QString &index, const QString &key)
    {
        RecordHandle &h = handle(rs);
        // The index names the column that seek compares, so it is set first. For example,
        // "rsProcess", "process_name", "Raw" leaves the process handle on the row of Raw.
        h.setIndex(index);
        h.moveFirst();
        h.seek("=", key);
        // A fatal assertion inside a helper ends the helper, not the calling test. After a failed
        // seek the test runs on with the handle on no matching row, so this failure should be read
        // before any later ones.
        ASSERT_FALSE(h.noMatch()) << qPrintable(key);
    }

    void run(const QString &item) { WindowRegistry::runMenuCommand(item); }

    // Each entry is the title, a colon and the text, as in "The Travonel: ...". Buttons and icons
    // are not part of it and are checked through msgs.seen() where they matter.
    QStringList texts() const { return msgs.titledTexts(); }

    // Empties the four logs and nothing else: open windows, settings, selection and handle
    // positions stay as they are. Calling it just before a command makes the following comparison
    // cover that command alone.
    void clearAll()
    {
        msgs.clear();
        modules.calls.clear();
        windows.clear();
        started.clear();
    }

    test::RecordingModules modules;
    QString path;
    QStringList windows;
    QStringList started;
};

// The modules every module command may create.
const QSet<ModuleId> kAllModules = {ModuleId::Finance,         ModuleId::DepartmentGroups,
                                    ModuleId::Stakeholder,     ModuleId::ISIT,
                                    ModuleId::Concept,         ModuleId::StrategyMap,
                                    ModuleId::DocumentLibrary, ModuleId::ImageLibrary,
                                    ModuleId::ActivityCosting, ModuleId::Stores,
                                    ModuleId::SoftMeasures,    ModuleId::KeyPersonnel,
                                    ModuleId::QAReview,        ModuleId::ProcessReport};

// One menu item with its expected behaviour in two of the three module states. The message for a
// missing module needs no field, because the test builds it from the first call.
struct ModuleCase
{
    const char *item;
    // The order is significant. The last entry must be the call that does the work, because the
    // test drops it for a failing module, and the text before the first dot of the first entry
    // must be the module's name as the messages give it.
    QStringList calls;  // with the module installed; "%1" the model path
    // An empty list means that the command is expected to stay silent when its module fails, not
    // that the case is left out.
    QStringList failed; // messages when the installed module fails
};

} // namespace

// Each module command calls its module; without it the command says that the module is not
// installed; an installed module that fails takes the command's own error path.
TEST_F(MenuCommandFixture, ModuleCommandsCallTheirModuleOrTakeTheMissingModulePath)
{
    const QString stakeholder = "The Travonel: You do not appear to have the latest Stakeholder support file "
                                "installed Please contact Halvern Software";
    // Expected subjects follow the rows and names placed in SetUp: Sales for departments, Make for
    // processes, Lathe for resources and Speed for KPIs. Activity costing is the exception in the
    // process group and is expected to get "Global", while Analyse and Reports get "Make".
    const QList<ModuleCase> cases = {
        {"mnuFundingStructure",
         {"finance.ModelFolder=No Default File", "finance.DataPath=%1", "finance.ShowBudgets"},
         {}},
        {"mnuGroups", {"department groups.DataPath=%1", "department groups.MergeDepartments"}, {}},
        {"mnuDeptStakeHolder", {"stakeholder.DataPath=%1", "stakeholder.ShowStakeholders"}, {}},
        {"mnuStakeholderRADCII", {"stakeholder.DataPath=%1", "stakeholder.ShowRADCII"}, {stakeholder}},
        {"mnuStakeholderImpact", {"stakeholder.DataPath=%1", "stakeholder.ShowImpact"}, {stakeholder}},
        {"mnuStakeholderInfluence", {"stakeholder.DataPath=%1", "stakeholder.ShowInfluence"}, {stakeholder}},
        {"mnuISIT", {"IS/IT systems.DataPath=%1", "IS/IT systems.ShowInfrastructure"}, {}},
        {"mnuConceptModel", {"concept.ModelFolder=" + programDir(), "concept.DataPath=%1", "concept.ShowConcepts"}, {}},
        {"mnuDecisionConvergence",
         {"strategy map.DataPath=%1", "strategy map.ModelFolder=No Default File", "strategy map.ShowStrategyMap"},
         {}},
        {"mnuDocumentCatalogue", {"document library.DataPath=%1", "document library.ShowDocuments"}, {}},
        {"mnuFullImageCatalgoue",
         {"image library.DataPath=%1", "image library.SubjectName=All", "image library.ShowImageCatalogue"},
         {"The Travonel: There was an unexpected error, please call Halvern Software on +44 (0)1632 960777"}},
        {"mnuBudgetBreakdown", {"finance.DataPath=%1", "finance.ShowBudgets"}, {}},
        {"mnuWorkBreakDown", {"activity-based costing.DataPath=%1", "activity-based costing.ShowWorkBreakdown"}, {}},
        {"mnuStores", {"stores and lean analysis.DataPath=%1", "stores and lean analysis.ShowStores"}, {}},
        {"mnuIndicatorReportProgramme",
         {"soft measures.DataPath=%1", "soft measures.ModelFolder=No Default File", "soft measures.ShowReportProgramme"},
         {}},
        // Department pop-up, on Sales
        {"mnuDashboard",
         {"soft measures.DataPath=%1", "soft measures.ModelFolder=No Default File",
          "soft measures.DepartmentTitle=Sales", "soft measures.ShowDashboard"},
         {}},
        {"mnuFinance",
         {"finance.ModelFolder=No Default File", "finance.DataPath=%1", "finance.DepartmentTitle=Sales",
          "finance.ShowDepartmentBudget"},
         {"Travonel: You do not have the finance module properly installed,  Please contact Halvern Software for "
          "advice"}},
        {"mnuBudgetBalance", {"finance.ModelFolder=No Default File", "finance.DataPath=%1", "finance.ShowBudgets"}, {}},
        {"mnuDeptDocuments",
         {"document library.DataPath=%1", "document library.RecordKind=Department", "document library.RecordName=Sales",
          "document library.ShowDocuments"},
         {"The Travonel: There was an unexpected error loading the Document Catalogue!  Please report this to "
          "Halvern Software on +44(0)1632960777!"}},
        {"mnuDeptImage",
         {"image library.DataPath=%1", "image library.SubjectName=Sales", "image library.ShowImages"},
         {"Travonel: There was an error loading frmPhotoAlbum!  If fault persists please contact Halvern Software "
          "(01632 960777)!"}},
        // Process pop-up, on Make
        {"mnuProcessABC",
         {"activity-based costing.DataPath=%1", "activity-based costing.ProcessName=Global",
          "activity-based costing.ShowActivityCosting"},
         {}},
        {"mnuProcessAnalyse",
         {"stores and lean analysis.DataPath=%1", "stores and lean analysis.ProcessName=Make",
          "stores and lean analysis.AnalyseProcess"},
         {}},
        {"mnuProcessReports",
         {"process report.DataPath=%1", "process report.ProcessName=Make", "process report.ShowProcessReports"},
         {}},
        {"mnuProcessImage",
         {"image library.DataPath=%1", "image library.SubjectName=Make", "image library.ShowImages"},
         {"Travonel: There was an error loading frmPhotoAlbum data!  If fault persists please contact Halvern "
          "Software (01632 960777)!"}},
        // Resource and KPI pop-ups, on Lathe and Speed
        {"mnuResourceImages",
         {"image library.DataPath=%1", "image library.SubjectName=Lathe", "image library.ShowImages"},
         {}},
        {"mnuRecordScores",
         {"soft measures.DataPath=%1", "soft measures.ModelFolder=No Default File", "soft measures.KPIName=Speed",
          "soft measures.DepartmentTitle=Global", "soft measures.RecordInternalScores"},
         {}},
        {"mnuControlChart",
         {"soft measures.DataPath=%1", "soft measures.ModelFolder=No Default File", "soft measures.KPIName=Speed",
          "soft measures.DepartmentTitle=Global", "soft measures.ShowInternalStatus"},
         {}},
    };
    enum class Module { Installed, Missing, Failing };
    // Every case runs in all three states. Installed fills only the installed set, Failing fills
    // only the failing set, and Missing leaves both empty, so the states never overlap.
    for (const Module state : {Module::Installed, Module::Missing, Module::Failing}) {
        modules.installed = state == Module::Installed ? kAllModules : QSet<ModuleId>();
        modules.failing = state == Module::Failing ? kAllModules : QSet<ModuleId>();
        for (const ModuleCase &c : cases) {
            clearAll();
            // The hourglass is put up beforehand so that its removal can be seen; without it the
            // pointer check below would pass whatever the command did.
            setHourglassPointer();
            run(c.item);
            QStringList expected;
            // The path is filled in only where "%1" occurs, because QString::arg warns when there
            // is no marker to replace. The final call of each case has no marker, so it can be put
            // back unchanged further down.
            for (const QString &call : c.calls)
                expected.append(call.contains("%1") ? call.arg(path) : call);
            // The module's own property calls stand before a failing call.
            expected.removeLast();
            // For mnuGroups an installed module gives "department groups.DataPath=" with the path
            // and then "department groups.MergeDepartments". A failing one gives just the first,
            // since the call that fails is not recorded, and a missing one gives nothing.
            if (state == Module::Installed)
                expected.append(c.calls.last());
            EXPECT_EQ(modules.calls, state == Module::Missing ? QStringList() : expected) << c.item;
            // Taking the text before the first dot turns "IS/IT systems.DataPath=%1" into "IS/IT
            // systems", so the expected message is "The Travonel: The IS/IT systems module is not
            // installed."
            const QStringList told = state == Module::Installed ? QStringList()
                                     : state == Module::Failing
                                         ? c.failed
                                         : QStringList{"The Travonel: The " + c.calls.first().section('.', 0, 0)
                                                       + " module is not installed."};
            EXPECT_EQ(texts(), told) << c.item;
            EXPECT_TRUE(windows.isEmpty()) << c.item;
            // A missing or failing module's path resets the mouse pointer.
            if (state != Module::Installed) {
                EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.item;
            }
            // The pointer is not checked for an installed module, so it is put back here in every
            // state and no hourglass is carried into the next case.
            setDefaultMousePointer();
        }
    }
    modules.failing.clear();
    setDefaultMousePointer();

    // Without a model path Document Catalogue does nothing at all.
    modules.installed = kAllModules;
    // All modules are installed at this point, so an empty call log can only come from the missing
    // path and not from a missing module.
    Settings::remove("Data", "datapath");
    clearAll();
    run("mnuDocumentCatalogue");
    EXPECT_TRUE(modules.calls.isEmpty());
}

// Tries combinations of four settings on four commands: Key Personnel, its catalogue, Staff List
// and Address. The expected results show two separate permissions. The first two commands can be
// opened through either EditPlan or SeePersonnel, and Key Personnel can also fall back to the
// user's own profile, while the last two depend on EditPlan alone.
TEST_F(MenuCommandFixture, PersonnelChecks)
{
    struct Case
    {
        // For these four settings a null pointer means that the key is removed, which is a
        // different case from "False". With everything removed the catalogue still opens, but
        // Staff List and Address are refused.
        const char *editPlan;
        const char *seePersonnel;
        const char *ownProfile;
        const char *profile;
        QStringList keyPersonnel; // module calls or messages of Key Personnel
        bool catalogue;           // the catalogue opens
        bool staff;               // Staff List and Address and Contact Details allowed
    };
    const QString refused = "The Travonel: You do not have permission to view personnel records";
    // The values are chosen for their spelling as well as their meaning. " True " counts as
    // permission, so blanks are trimmed, but "true" does not, so letter case matters. The profile
    // " Ann  Lee " must split into forename Ann and surname Lee in spite of the extra blanks, and
    // "Select" is expected to end without a call or a message.
    const QList<Case> cases = {
        {"True", "False", nullptr, nullptr, {"key personnel.DataPath=%1", "key personnel.ShowKeyPersonnel"}, true, true},
        {" True ", "False", nullptr, nullptr, {"key personnel.DataPath=%1", "key personnel.ShowKeyPersonnel"}, true, true},
        {"False", "True", nullptr, nullptr, {"key personnel.DataPath=%1", "key personnel.ShowKeyPersonnel"}, true, false},
        {nullptr, nullptr, nullptr, nullptr, {"key personnel.DataPath=%1", "key personnel.ShowKeyPersonnel"}, true, false},
        {"true",
         "false",
         "True",
         " Ann  Lee ",
         {"key personnel.Forename=Ann", "key personnel.Surname=Lee", "key personnel.DataPath=%1",
          "key personnel.ShowPersonnelRecord"},
         false,
         false},
        {"False", "False", "False", "Ann Lee", {refused}, false, false},
        {"False", "False", "True", "Select", {}, false, false},
        {"False", "False", "True", "Ann", {"The Travonel: There is no personnel record on file for Ann!"}, false, false},
        {"False",
         "False",
         "True",
         nullptr,
         {"The Travonel: There is no personnel record on file for True!"},
         false,
         false},
    };
    modules.installed = {ModuleId::KeyPersonnel};
    // Removing the key for a null value also clears what the previous case wrote, so each case
    // sees exactly its own four settings.
    const auto set = [](const char *key, const char *value) {
        value ? Settings::setValue("Data", key, value) : Settings::remove("Data", key);
    };
    for (const Case &c : cases) {
        set("EditPlan", c.editPlan);
        set("SeePersonnel", c.seePersonnel);
        set("OwnProfile", c.ownProfile);
        set("Profile", c.profile);
        // A removed setting leaves its place blank, so the case with nothing set is labelled "///"
        // in a failure.
        const QString label = QString("%1/%2/%3/%4").arg(c.editPlan, c.seePersonnel, c.ownProfile, c.profile);

        clearAll();
        run("mnuKeyPersonnel");
        QStringList expected;
        for (const QString &line : c.keyPersonnel)
            expected.append(line.contains("%1") ? line.arg(path) : line);
        // Calls and messages are compared as one list because each case expects one or the other,
        // or neither. A command that called the module and also complained would not match.
        EXPECT_EQ(modules.calls + texts(), expected) << qPrintable(label);

        clearAll();
        run("mnuKeyPersonnelCatalogue");
        EXPECT_EQ(windows, c.catalogue ? QStringList{"new frmKeyPersonnelCatalogue"} : QStringList())
            << qPrintable(label);
        EXPECT_EQ(texts(), c.catalogue ? QStringList()
                                       : QStringList{"The Travonel: You do not have permission to view personnel "
                                                     "records!"})
            << qPrintable(label);
        WindowRegistry::reset();
        RegisterSubsystemWindows();
        for (const QString &form : kLaterWindows)
            registerStandIn(form);
        hostChildWindows();

        // Only Data/EditPlan lets Staff List and Address and Contact Details in.
        clearAll();
        // Both commands write to the logs before these are checked. They can still be told apart:
        // Staff List opens a window, while Address calls the module with AddressMode set.
        run("mnuDeptStaffList");
        run("mnuDeptAddress");
        if (c.staff) {
            EXPECT_EQ(windows, QStringList({"new frmDeptKeyPeopleShow", "frmDeptKeyPeopleShow(Sales, Sales)"}));
            EXPECT_EQ(modules.calls,
                      QStringList({"key personnel.DataPath=" + path, "key personnel.DepartmentTitle=Sales",
                                   "key personnel.AddressMode=true", "key personnel.ShowKeyPersonnel"}));
        } else {
            EXPECT_TRUE(windows.isEmpty() && modules.calls.isEmpty()) << qPrintable(label);
            // The size is asserted first because the icon checks below read both entries by
            // position.
            ASSERT_EQ(msgs.seen().size(), 2);
            EXPECT_EQ(texts(), QStringList(2, "The Travonel: You do not have permission to view Personnel Records!"));
            // The two refusals have the same text, so the icon is the only thing that tells them
            // apart. The order is that of the runs: Staff List first, then Address.
            EXPECT_EQ(msgs.seen().at(0).icon, MessageIcon::None);
            EXPECT_EQ(msgs.seen().at(1).icon, MessageIcon::Information);
        }
    }
    // The module missing: Key Personnel and Address say so; failing, they report the fault.
    modules.installed.clear();
    set("EditPlan", "True");
    clearAll();
    run("mnuKeyPersonnel");
    run("mnuDeptAddress");
    EXPECT_EQ(texts(), QStringList(2, "The Travonel: The key personnel module is not installed."));
    // The installed set is still empty here, so the different message comes from the failing set
    // alone.
    modules.failing = {ModuleId::KeyPersonnel};
    clearAll();
    run("mnuKeyPersonnel");
    run("mnuDeptAddress");
    modules.failing.clear();
    EXPECT_EQ(texts(),
              QStringList(2, "The Travonel: You do not appear to have the key personnel management DLL loaded"));
}

// Two conditions must both hold before the review opens. Unless EFQMHasAccess switches it off, the
// user name has to begin with the installed code; and unless EFQMOwnDept is "False", the employing
// department has to be the selected one, here Sales. The rows below fail them one at a time as
// well as together.
TEST_F(MenuCommandFixture, QAAccessCheck)
{
    struct Case
    {
        const char *hasAccess;
        const char *ownDept;
        const char *employing;
        const char *code;
        bool allowed;
    };
    const QString user = GetWindowsUserName();
    // The code is taken from the real account name, so the matching case works on whichever
    // machine runs the test; a name shorter than three characters is used whole. The array must
    // stay alive as long as the cases do, because they keep a bare pointer into it.
    const QByteArray prefix = user.left(3).toUtf8();
    // In the row with " Sales ", "true" asks for no code and the department matches once trimmed,
    // so access is given. The row after it also skips the code, but "Any" is not Sales, so it is
    // refused.
    const QList<Case> cases = {
        {"False", "False", nullptr, nullptr, true},
        {nullptr, nullptr, nullptr, nullptr, false},           // no access code installed, department not "Any"
        {nullptr, "False", nullptr, prefix.constData(), true}, // the user name begins with the code
        {nullptr, "False", nullptr, "zz-no-user", false},
        {"true", nullptr, " Sales ", nullptr, true}, // only exactly "True" asks for the code
        {"False", nullptr, "Any", nullptr, false},
        {"False", "false", "Any", nullptr, false}, // only exactly "False" lets every department in
    };
    modules.installed = {ModuleId::QAReview};
    const auto set = [](const char *key, const char *value) {
        value ? Settings::setValue("Registration", key, value) : Settings::remove("Registration", key);
    };
    for (const Case &c : cases) {
        set("EFQMHasAccess", c.hasAccess);
        set("EFQMOwnDept", c.ownDept);
        set("EmployingDepartment", c.employing);
        set("EFQMUserName", c.code);
        // An earlier allowed case leaves "Sales" in this setting. Removing it means that a value
        // found afterwards was written by this run.
        Settings::remove("Data", "PassedDept");
        clearAll();
        run("mnuQA");
        const QString label = QString("%1/%2/%3/%4").arg(c.hasAccess, c.ownDept, c.employing, c.code);
        if (c.allowed) {
            EXPECT_EQ(modules.calls, QStringList{"QA review.review"}) << qPrintable(label);
            // The department reaches the review through this setting rather than as a property
            // call, so the call log alone would not show a wrong one.
            EXPECT_EQ(Settings::value("Data", "PassedDept"), "Sales");
            EXPECT_TRUE(msgs.seen().isEmpty());
        } else {
            EXPECT_TRUE(modules.calls.isEmpty()) << qPrintable(label);
            // "unset" is the fallback handed to the lookup, so getting it back proves that a
            // refused command wrote no department.
            EXPECT_EQ(Settings::value("Data", "PassedDept", "unset"), "unset");
            EXPECT_EQ(texts(), QStringList{"The Travonel: You do not have accesss to this facility!"});
        }
    }
}

// Checks which arguments each pop-up item passes to its window. They come from different places:
// the record handles, the selected names, the session's department and parent process, and the
// ends of the selected link.
TEST_F(MenuCommandFixture, PopupWindowsGetTheirSelection)
{
    struct Case
    {
        const char *item;
        QStringList windows;
    };
    // The lane, the parent and the link ends get values that differ from each other, so a swapped
    // or wrongly sourced argument shows in the log. "Ship" is not a process of the model; the link
    // notes window is expected to get the name just as it was selected.
    session().strSelectedSwimLane = "Lane A";
    session().strParentProcess = "Top";
    selection().strLinkSource = "Make";
    selection().strLinkDest = "Ship";
    // The two process model items differ in where the department comes from. The model of Make
    // opens as (Global, Make) with the session's current department. The parent's model opens as
    // (Works, Top): the row of Make names Top as its parent, and the row of Top names Works.
    const QList<Case> cases = {
        {"mnuDeptObjecives", {"new frmDeptObjShow", "frmDeptObjShow(Sales, Sales)"}},
        {"mnuDeptProcess", {"new frmDeptProcess", "frmDeptProcess(Sales, Sales)"}},
        {"mnuDeptSwimLane", {"new frmDeptSwimLaneNotes", "frmDeptSwimLaneNotes(Lane A, Top)"}},
        {"mnuResource", {"new frmDeptResShow", "frmDeptResShow(Sales, Sales)"}},
        {"mnuDeptScoreCard", {"new frmIndOrg", "frmIndOrg(Sales, Sales)"}},
        {"mnuStakeholder", {"new frmDeptStakeholder", "frmDeptStakeholder(Sales, Records)"}},
        {"mnuCustAddress", {"new frmCustShow", "frmCustShow(Acme, Acme)"}},
        {"mnuCustDesc", {"new frmCustDescription", "frmCustDescription(Acme, Acme)"}},
        {"mnuProcessDefPop", {"new frmProcessShow", "frmProcessShow(Make, Records)"}},
        {"mnuProcessDescPop", {"new frmProcessDef", "frmProcessDef(Make, Records)"}},
        {"mnuProcessInputs", {"new frmProcessInput", "frmProcessInput(Make, Records)"}},
        {"mnuProcessObjective", {"new frmProcessObjective", "frmProcessObjective(Make)"}},
        {"mnuKeyDates", {"new frmProcessKeyDates", "frmProcessKeyDates(Make, Records)"}},
        {"mnuChildProcess", {"new frmChildProcess", "frmChildProcess(Make, Records)"}},
        {"mnuProcessModel", {"new frmProcessModel", "frmProcessModel(Global, Make)"}},
        {"mnuParentProcessModel", {"new frmProcessModel", "frmProcessModel(Works, Top)"}},
        {"mnuProcessDefectOpportunities", {"new frmProcessDefectList", "frmProcessDefectList(Make)"}},
        {"mnuProcessLinkNotes", {"new frmProcessRelShow", "frmProcessRelShow(Make, Ship)"}},
        {"mnuResDescPop", {"new frmResourceShow", "frmResourceShow(Lathe, Records)"}},
        {"mnuResourceCosts", {"new frmResourceCosts", "frmResourceCosts(Lathe, Records)"}},
        {"mnuResourceQualifications", {"new frmResourceQualifications", "frmResourceQualifications(Lathe, Records)"}},
        {"mnuResourceSpecialSkills", {"new frmResourceSpecialSkills", "frmResourceSpecialSkills(Lathe, Records)"}},
        {"mnuResourceIndicators", {"new frmResourceScoreCard", "frmResourceScoreCard(Lathe, Records)"}},
        {"mnuInventoryInformation", {"new frmResourceInventory", "frmResourceInventory(Lathe, Records)"}},
        {"mnuResourceReports", {"new frmResourcePrint", "frmResourcePrint(Lathe)"}},
        {"mnuKPIDesc", {"new frmKPITitleShow", "frmKPITitleShow(Speed, Speed)"}},
        {"mnuKPIMethod", {"new frmKPIMethod", "frmKPIMethod(Speed, Speed)"}},
        {"mnuKPIValidation", {"new frmKPIValidation", "frmKPIValidation(Speed, Speed)"}},
        {"mnuKPIObjectives", {"new frmKPIObj", "frmKPIObj(Speed, Speed)"}},
        {"mnuScoreGuide", {"new frmKPIScoreGuide", "frmKPIScoreGuide(Speed, Speed)"}},
        {"mnuKPIRep", {"new frmKPIPrint", "frmKPIPrint(Speed, Speed)"}},
    };
    for (const Case &c : cases) {
        // Twice: a new window each time.
        for (int i = 0; i < 2; ++i) {
            clearAll();
            run(c.item);
            EXPECT_EQ(windows, c.windows) << c.item;
            EXPECT_TRUE(msgs.seen().isEmpty()) << c.item;
        }
    }
    // Parent Process Model leaves rsProcess on the right-clicked process.
    EXPECT_EQ(handle("rsProcess").text("process_name"), "Make");
}

// Runs the pop-up items in three situations with no usable record: on a row marked deleted, past
// the last row, and with no model open. In each of them a command has to end without a window, a
// module call or a message.
TEST_F(MenuCommandFixture, PopupCommandsOnAMissingOrDeletedRecordEndSilently)
{
    const QStringList departmentItems = {"mnuMission",    "mnuPEST",          "mnuSWOT",
                                         "mnuDeptColour", "mnuDeptObjecives", "mnuDeptProcess",
                                         "mnuResource",   "mnuDeptScoreCard", "mnuStakeholder",
                                         "mnuDashboard",  "mnuDeptDocuments", "mnuDeptImage",
                                         "mnuQA",         "mnuDeptAddress",   "mnuDeptStaffList",
                                         "mnuDeptReports"};
    const QStringList processItems = {"mnuProcessDefPop",      "mnuProcessDescPop",
                                      "mnuProcessInputs",      "mnuProcessObjective",
                                      "mnuProcessAudit",       "mnuKeyDates",
                                      "mnuChildProcess",       "mnuProcessModel",
                                      "mnuParentProcessModel", "mnuProcessDefectOpportunities",
                                      "mnuProcessAnalyse",     "mnuProcessReports",
                                      "mnuProcessImage"};
    const QStringList resourceItems
        = {"mnuResDescPop",         "mnuResourceCosts",        "mnuResourceQualifications", "mnuResourceSpecialSkills",
           "mnuResourceIndicators", "mnuInventoryInformation", "mnuResourceReports",        "mnuResourceImages"};
    // These settings and the library file take away the other reasons a command could stop or
    // complain, such as a missing module or a refused permission. What remains to explain the
    // silence is the record.
    modules.installed = kAllModules;
    Settings::setValue("Data", "EditPlan", "True");
    Settings::setValue("Registration", "EFQMHasAccess", "False");
    Settings::setValue("Registration", "EFQMOwnDept", "False");
    addProgramFile("halvernTNProcessAudit.dll");
    const auto check = [this](const QStringList &items, const QString &where) {
        for (const QString &item : items) {
            clearAll();
            const qsizetype shown = QApplication::topLevelWidgets().size() + mdiArea()->subWindowList().size();
            run(item);
            EXPECT_EQ(QApplication::topLevelWidgets().size() + mdiArea()->subWindowList().size(), shown)
                << qPrintable(item);
            EXPECT_TRUE(windows.isEmpty() && modules.calls.isEmpty() && msgs.seen().isEmpty())
                << qPrintable(item + " " + where) << qPrintable(windows.join(",") + modules.calls.join(","));
        }
    };
    // Marked deleted.
    place("rsDepartments", "title", "Gone");
    place("rsProcess", "process_name", "Old");
    place("rsResources", "description", "Scrap");
    check(departmentItems + processItems + resourceItems, "on a deleted row");
    // On no row at all.
    for (const char *rs : {"rsDepartments", "rsProcess", "rsResources", "rsCustomer"}) {
        // Moving to the last row and then one further leaves the handle past the end, on no
        // record. Customers take part from here on, because the model has no deleted customer for
        // the first round.
        handle(rs).moveLast();
        handle(rs).moveNext();
    }
    check(departmentItems + processItems + resourceItems + QStringList{"mnuCustAddress", "mnuCustDesc"},
          "past the end");
    // Without a model.
    session().closeDatabase();
    check(departmentItems + processItems + resourceItems + QStringList{"mnuCustAddress", "mnuCustDesc"},
          "without a model");
}

// Covers what a department's stored model path may hold: the placeholder, nothing, blanks, an
// existing file and files that cannot be found. Only the existing file may start a second copy.
TEST_F(MenuCommandFixture, ViewModelStartsASecondCopyOnTheDepartmentsModel)
{
    struct Case
    {
        QVariant modelPath;
        QStringList started;
        QStringList messages;
    };
    const QString model = folder.filePath("zerv_Sales model.mdb");
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. An existing file is enough, since the starter only records the request.
    QFile(model).open(QIODevice::WriteOnly);
    const QString warning = "Travonel: There is no valid Model Path for selected Department, correct format is "
                            "'//Server/Models/zerv_Department.mdb'!!";
    // " ? " is trimmed to the placeholder and ends in silence, while NULL and blanks bring the
    // warning about the path format. Blanks around a real path are removed before it is looked up
    // and passed on, so the start log shows the bare path.
    const QList<Case> cases = {
        {" ? ", {}, {}},
        {QVariant(), {}, {warning}},
        {"  ", {}, {warning}},
        {"  " + model + " ", {"zerv " + model}, {}},
        // A file not found here, also in the network form the warning recommends: said so.
        {folder.filePath("zerv_None.mdb"),
         {},
         {"The Travonel: The model file " + folder.filePath("zerv_None.mdb") + " cannot be found!"}},
        {"//Server/Models/zerv_Department.mdb",
         {},
         {"The Travonel: The model file //Server/Models/zerv_Department.mdb cannot be found!"}},
    };
    for (const Case &c : cases) {
        // The path is bound as a parameter, so the empty QVariant is stored as NULL and the paths
        // need no quoting.
        session().dbModel->exec("UPDATE departments SET deptmodelpath = ? WHERE dept_title = 'Sales'", {c.modelPath});
        place("rsProcess", "process_name", "Make"); // another handle: the row of Sales is read afresh
        clearAll();
        run("mnuDeptModel");
        EXPECT_EQ(started, c.started) << qPrintable(c.modelPath.toString());
        EXPECT_EQ(texts(), c.messages) << qPrintable(c.modelPath.toString());
        // The command must leave the department handle on Sales in each case, including those
        // where it only warns.
        EXPECT_EQ(handle("rsDepartments").text("dept_title"), "Sales");
    }
    // A department marked deleted, or none of that title: nothing.
    session().dbModel->exec("UPDATE departments SET deptmodelpath = ? WHERE dept_title = 'Gone'", {model});
    for (const char *title : {"Gone", "Nobody"}) {
        // Only the selected name changes and the handle stays on Sales, whose row is live. Silence
        // here shows that the command goes by the selected name. Gone was given an existing file
        // just above, so it is the deleted mark that stops it and not a bad path.
        selection().strSelectedDept = title;
        clearAll();
        run("mnuDeptModel");
        EXPECT_TRUE(started.isEmpty() && msgs.seen().isEmpty()) << title;
    }
}

// Follows the checks that process items make before opening anything, using Raw, which is not
// decomposed and whose parent "Nowhere" has no row. The later steps rely on the handle still being
// on Raw, so the order of the sections matters.
TEST_F(MenuCommandFixture, ProcessChecksBeforeTheirWindows)
{
    modules.installed = kAllModules;
    // Not decomposed: the question first; No opens nothing, Yes opens the pad.
    place("rsProcess", "process_name", "Raw");
    for (const char *item : {"mnuProcessModel", "mnuParentProcessModel"}) {
        clearAll();
        // The answer is queued before the command runs, because the command asks and goes on
        // within the same call.
        msgs.answer(AnswerNo);
        run(item);
        EXPECT_EQ(texts(),
                  QStringList{"The Travonel: This process has not been modelled, do you want to model it now?"});
        // value(0) gives a default entry when no message was told, so a missing question fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(msgs.seen().value(0).buttons, MessageButtons::YesNo);
        EXPECT_TRUE(windows.isEmpty()) << item;
    }
    clearAll();
    msgs.answer(AnswerYes);
    run("mnuProcessModel");
    EXPECT_EQ(windows, QStringList({"new frmProcessModel", "frmProcessModel(Global, Raw)"}));
    // The parent is not on file: nothing opens, and the handle is back on Raw.
    clearAll();
    msgs.answer(AnswerYes);
    // Yes takes the command past the question to the search for "Nowhere", which finds no row.
    run("mnuParentProcessModel");
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(handle("rsProcess").text("process_name"), "Raw");
    // The index is checked as well as the row, because a lookup of the parent may switch it, and a
    // later seek by name depends on it.
    EXPECT_EQ(handle("rsProcess").index(), "process_name");

    // Analyse needs a decomposed process.
    clearAll();
    // All modules are installed, so the empty call log below comes from the decomposed check and
    // not from a missing module.
    run("mnuProcessAnalyse");
    EXPECT_EQ(texts(), QStringList{"The Travonel: This process has not been decomposed.  It cannot be analysed until "
                                   "it has.  Analyse the parent instead!"});
    EXPECT_TRUE(modules.calls.isEmpty());

    // Process Audit needs its library in the program folder (any letter case).
    selection().strSelectedProcess = "Earlier";
    clearAll();
    // "Earlier" acts as a marker. A refused command has to leave the selected process alone, and
    // once the library is present the same command has to replace it with Raw, the process the
    // handle is on.
    run("mnuProcessAudit");
    EXPECT_EQ(texts(), QStringList{"The Travonel: You do not have the Travonel process Audit library installed, please "
                                   "call Halvern Software on +44 1632 960777 for details!"});
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(selection().strSelectedProcess, "Earlier");
    addProgramFile("HALVERNTNPROCESSAUDIT.DLL");
    clearAll();
    run("mnuProcessAudit");
    EXPECT_EQ(windows, QStringList({"new frmProcessAudit", "frmProcessAudit(Raw, Records)"}));
    EXPECT_EQ(selection().strSelectedProcess, "Raw");
}

TEST_F(MenuCommandFixture, ResourceChecksBeforeTheirWindows)
{
    // Reports on the placeholder resource opens nothing.
    place("rsResources", "description", "?");
    clearAll();
    run("mnuResourceReports");
    EXPECT_TRUE(windows.isEmpty());

    // Resource Score Card needs resources; Resource Scorecards does not.
    clearAll();
    run("mnuResourceScoreCard");
    // The main menu item opens the score card without a record, so the log holds the creation
    // entry and no second one with arguments.
    EXPECT_EQ(windows, QStringList{"new frmResourceScoreCard"});
    session().closeDatabase();
    // The session is closed first so that the rows can be deleted over a separate connection. That
    // connection is a temporary and ends with the statement, before the session opens the file
    // again.
    Database(path, Database::OpenMode::ReadWrite).exec("DELETE FROM resources");
    session().openDatabase(path);
    // A score card was opened above, and the last check of this test expects "new
    // frmResourceScoreCard" once more. The registry is therefore emptied and filled again before
    // the second half.
    WindowRegistry::reset();
    RegisterSubsystemWindows();
    for (const QString &form : kLaterWindows)
        registerStandIn(form);
    clearAll();
    // The refusal has to take the hourglass down too, which can be seen only if it was up before
    // the command.
    setHourglassPointer();
    run("mnuResourceScoreCard");
    EXPECT_EQ(texts(), QStringList{"The Travonel: You cannot view resource scorecards until you have created Resource "
                                   "Definitions!"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(windows.isEmpty());
    // The logs need no clearing here: the window log was just found empty, and the earlier message
    // is not compared again.
    run("mnuKPIResourceCard");
    EXPECT_EQ(windows, QStringList{"new frmResourceScoreCard"});
}

// Each strand item writes a word into the selected link's row and an audit entry beside it. The
// row is found by parent process, department, source and destination, and is added when there is
// none yet.
TEST_F(MenuCommandFixture, StrandItemsSetTheLinksStyle)
{
    // The second value is the exact text expected in strandcolour. Two different items store
    // "purple", and the letter case varies between words, so the comparison has to be exact.
    const QList<QPair<const char *, const char *>> strands = {{"mnuPreFerredLink", "Pref"},
                                                              {"mnuProcessLinkRedStrand", "Red"},
                                                              {"mnuProcessLinkYellowStrand", "Yellow"},
                                                              {"mnuProcessLinkGreenStrand", "Green"},
                                                              {"mnuProcessLinkPurple2", "purple"},
                                                              {"mnuProcessLinkBlueStrand", "Blue"},
                                                              {"mnuProcessLinkPurple", "purple"},
                                                              {"mnuProcessLinkStandard", "standard"},
                                                              {"mnuprocessdoublearrow", "doubleline"},
                                                              {"mnuProcessDoubleRed", "doublere"},
                                                              {"mnuProcessDoubleYellow", "doubleye"},
                                                              {"mnuProcessDoubleGreen", "doublegr"},
                                                              {"mnuProcessDoubleBlue", "doublebl"}};
    Settings::setValue("Data", "UseAudit", "True");
    // The blanks after "Top " and "Ship " are deliberate. If the command stored or looked up the
    // keys untrimmed, the stored row would not match the one expected below.
    session().strParentProcess = "Top ";
    session().strCurrentDept = "Sales";
    selection().strLinkSource = "Make";
    selection().strLinkDest = "Ship ";
    // The table is queried again on each call, so every check sees the state after the latest
    // command.
    const auto rows = [] {
        return session().dbModel->rows("SELECT parent_process, dept_title, source_entity, dest_entity, strandcolour, "
                                       "recstate FROM process_relations");
    };
    for (const auto &[item, word] : strands) {
        clearAll();
        run(item);
        EXPECT_EQ(texts(), QStringList{"The Travonel: Strand change will be displayed after you save the model!"});
        const QList<QVariantList> all = rows();
        // Still one row after each of the thirteen items means that the later choices found the
        // row the first one added. It also guards the read of the first row that follows.
        ASSERT_EQ(all.size(), 1) << item;
        EXPECT_EQ(all.first().value(4).toString(), word) << item;
    }
    // The first choice added the row, its keys trimmed as they are sought; later ones edited it.
    EXPECT_EQ(rows().first(), QVariantList({"Top", "Sales", "Make", "Ship", "doublebl", "A"}));
    const auto audit = [] {
        return session().dbModel->rows("SELECT Form, amendmenttype, recordkey, operation FROM tblAuditTrail WHERE "
                                       "Form = 'Change Process Link' ORDER BY _rowid_");
    };
    // Although one link row is reused, each choice adds its own audit entry. The entries are read
    // in the order of insertion, so the first belongs to mnuPreFerredLink and the last to
    // mnuProcessDoubleBlue.
    ASSERT_EQ(audit().size(), strands.size());
    EXPECT_EQ(audit().first(),
              QVariantList({"Change Process Link", "Process Relation", "Make Ship", "Change Strand Blue"}));
    EXPECT_EQ(audit().last(),
              QVariantList({"Change Process Link", "Process Relation", "Make Ship", "Change strand Blue"}));

    // A link drawn since the last save gets its row; the audit key names the destination first.
    selection().strLinkSource = "Saw";
    selection().strLinkDest = "Make";
    run("mnuProcessDoubleYellow");
    EXPECT_EQ(rows().last(), QVariantList({"Top", "Sales", "Saw", "Make", "doubleye", "A"}));
    EXPECT_EQ(audit().last(),
              QVariantList({"Change Process Link", "Process Relation", "Make Saw", "change strand Blue"}));

    // A row found is marked "A" whatever its mark, a live row before one marked deleted.
    session().dbModel->exec(
        "INSERT INTO process_relations (parent_process, dept_title, source_entity, dest_entity, "
        "recstate) VALUES ('Top', 'Sales', 'Ship', 'Bill', 'D'), ('Top', 'Sales', 'Ship', 'Bill', 'E'), "
        "('Top', 'Sales', 'Pack', 'Bill', 'D')");
    // Ship has two rows for the same link, marked "D" and "E", and the command has to pick the
    // second. Pack has just a deleted one, which is taken and becomes "A" again.
    for (const char *source : {"Ship", "Pack"}) {
        selection().strLinkSource = source;
        selection().strLinkDest = "Bill";
        clearAll();
        run("mnuProcessLinkGreenStrand");
    }
    // One row from the strand loop, one for Saw and the three inserted here make five, so neither
    // command added a row of its own.
    EXPECT_EQ(rows().size(), 5);
    EXPECT_EQ(rows().mid(2), QList<QVariantList>({{"Top", "Sales", "Ship", "Bill", QVariant(), "D"},
                                                  {"Top", "Sales", "Ship", "Bill", "Green", "A"},
                                                  {"Top", "Sales", "Pack", "Bill", "Green", "A"}}));

    // A read-only model is not written.
    session().setEditAllowed(false);
    clearAll();
    run("mnuProcessLinkRedStrand");
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(rows().first().value(4).toString(), "doublebl");
    // Edit permission belongs to the shared session and TearDown does not touch it, so it is given
    // back here. The checks above do not end the test when they fail, so this line is still
    // reached.
    session().setEditAllowed(true);
}

namespace {

// The fixture with the organisation pad open and active, its chart holding the given symbols.
struct OrgPadFixture : MenuCommandFixture
{
    void SetUp() override
    {
        MenuCommandFixture::SetUp();
        WindowRegistry::registerWindow("frmZervOrg", [this] {
            pad = new test::StandInPad("frmZervOrg", "idoOrg", &windows);
            return pad;
        });
        WindowRegistry::openWindow("frmZervOrg");
        ASSERT_NE(pad, nullptr);
        // The position in the list is what select() takes: 0 is Board, 1 is Sales and 2 is Audit
        // Committee. Sales is also a department row in the model; the other two are just texts on
        // the chart.
        for (const char *text : {"Board", "Sales", "Audit Committee"})
            symbols.append(pad->chart->addSymbol({"Department", text}));
        // Drops whatever opening the pad wrote to the logs, so tests start from empty ones with
        // the pad active.
        clearAll();
    }

    // Clears the old selection first, so afterwards exactly the given symbols are selected. For
    // example, select({0, 2}) leaves Board and Audit Committee selected, whatever was selected
    // before.
    void select(const QList<int> &which)
    {
        pad->chart->deselectAll();
        for (int i : which)
            symbols.at(i)->setSelected(true);
    }

    // Set by the window factory and not owned here; the window host places the pad in the main
    // window's area.
    test::StandInPad *pad = nullptr;
    QList<DiagramSymbol *> symbols;
};

} // namespace

// Runs each committee item twice: with one symbol selected, whose text must become the window's
// subject, and with two selected, which must open the window without a committee.
TEST_F(OrgPadFixture, CommitteeCommandsOpenForTheOneSelectedSymbolAndDeselectIt)
{
    struct Case
    {
        const char *item;
        QString withOne;  // window log entry for "Audit Committee"
        QString withNone; // and when the selection is not a single symbol
    };
    // Without a single symbol the remit window still gets its second argument, so
    // "frmCommitteeShow(, Records)" has an empty first one, while the other two windows get no
    // arguments at all.
    const QList<Case> cases = {
        {"mnuCommitteeDescription", "frmCommitteeDescShow(Audit Committee, Records)", "frmCommitteeDescShow()"},
        {"mnuCommitteeRemit", "frmCommitteeShow(Audit Committee, Records)", "frmCommitteeShow(, Records)"},
        {"mnuCommitteeKeyPersonnel", "frmCommitteeMemberShow(Audit Committee)", "frmCommitteeMemberShow()"},
    };
    for (const Case &c : cases) {
        select({2});
        clearAll();
        run(c.item);
        // Entry 0 is the creation of the window and entry 1 its opening call. value(1) gives an
        // empty string when that call is missing, so the check fails without reading past the
        // list.
        EXPECT_EQ(windows.value(1), c.withOne) << c.item;
        // The command has to clear the selection on the chart itself, which is why each run below
        // selects its symbols again.
        EXPECT_EQ(pad->chart->selectedSymbolCount(), 0) << c.item;

        select({0, 2});
        clearAll();
        run(c.item);
        EXPECT_EQ(windows.value(1), c.withNone) << c.item;
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
}

TEST_F(OrgPadFixture, DepartmentItemsOnThePad)
{
    modules.installed = {ModuleId::DepartmentGroups};
    // The path is deliberately different from the one in the Data settings. If the groups command
    // refreshed it first, the module would be given the fixture's model path instead.
    strDataPath() = "/old/zerv_A.mdb";
    // Nothing selected: nothing at all, the box stays ticked.
    run("mnuInformalCommunication");
    EXPECT_TRUE(windows.isEmpty() && msgs.seen().isEmpty());
    EXPECT_TRUE(pad->intComms->isChecked());

    select({1});
    run("mnuInformalCommunication");
    // The old links are deleted before the new ones are drawn for the selected department, and the
    // log order shows both steps.
    EXPECT_EQ(windows, QStringList({"DeleteInformal", "DrawInternalCommsLinks(Sales)"}));
    EXPECT_FALSE(pad->intComms->isChecked());

    // View Groups hands the data path as it stands, not refreshed.
    clearAll();
    run("mnuDeptWhichGroup");
    EXPECT_EQ(modules.calls, QStringList({"department groups.DataPath=/old/zerv_A.mdb",
                                          "department groups.DepartmentTitle=Sales", "department groups.ShowGroups"}));

    // Budget Overlay only with the finance library.
    clearAll();
    // The symbol for Sales is still selected, so the missing library file is what keeps the
    // command silent. Once the file is there the same command draws, although the finance module
    // is not in the installed set.
    run("mnuBudgetOverlay");
    EXPECT_TRUE(windows.isEmpty());
    addProgramFile("halverntnfinance.dll");
    run("mnuBudgetOverlay");
    EXPECT_EQ(windows, QStringList({"DeleteMoney", "DrawMoneyFlowLinks(Sales)"}));

    // Another child window active: the box is unticked all the same, then the message.
    WindowRegistry::openWindow("frmCommittee");
    // The box was unticked by the earlier run, so it is ticked again to make this second change
    // visible. frmCommittee was opened last and is now the active child window.
    pad->intComms->setChecked(true);
    clearAll();
    run("mnuInformalCommunication");
    EXPECT_EQ(texts(), QStringList{"Travonel: This menu option os not available for this screen!"});
    EXPECT_FALSE(pad->intComms->isChecked());
    EXPECT_TRUE(windows.isEmpty());
}

// Reports opens on the department the pop-up left rsDepartments on, whichever window is active,
// whatever the pad selects and whatever the process pad works on.
TEST_F(OrgPadFixture, DepartmentReportsForThePopupsDepartment)
{
    for (const char *active : {"frmZervOrg", "frmCommittee"}) {
        SCOPED_TRACE(active);
        WindowRegistry::openWindow(active);
        // Board is planted as the selected symbol and as the session's current department. A
        // command that read either of them would open "frmDeptPrint(Board)" instead of the
        // expected Sales.
        select({0});
        session().strCurrentDept = "Board";
        place("rsDepartments", "title", "Sales");
        clearAll();
        run("mnuDeptReports");
        EXPECT_EQ(windows, QStringList({"new frmDeptPrint", "frmDeptPrint(Sales)"}));
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
}

// Builds the real menus without the fixture and checks how the registry classes each item: opening
// a window, calling a module, running a command, or waiting for a window that is not registered
// yet.
TEST(MenuCoverage, WaitsListsTheItemsOfLaterWindows)
{
    // Declared before the main window, so it is destroyed after it. The model inside is closed
    // explicitly at the end of the test, before the folder goes.
    test::TestFolder folder;
    QDir(folder.path()).mkpath("program");
    setProgramFolder(folder.filePath("program"));
    ModelFactory::createModel(folder.filePath("zerv_C.mdb"));
    session().openDatabase(folder.filePath("zerv_C.mdb"));
    WindowRegistry::reset();
    frmZervMDI window;
    window.buildMenus();
    // The pointer is used on the next line, so a missing menu has to end the test here.
    ASSERT_NE(MainMenus::current(), nullptr);
    const MainMenus &menus = *MainMenus::current();

    QStringList waiting;
    QHash<QString, QString> words;
    for (const MenuCoverageLine &line : menuCoverage(menus)) {
        words.insert(line.name, coverageWord(line.coverage));
        if (line.coverage == WindowRegistry::Coverage::Waits)
            waiting.append(line.name);
    }
    // The hash is keyed by item name, so this counts distinct names: a name listed twice would
    // make the total fall short.
    EXPECT_EQ(words.size(), 196);
    EXPECT_EQ(menuCoverageReport(menus).last(), QString("waits %1 of 196").arg(waiting.size()));
    for (const auto &[item, word] : {QPair<QString, QString>{"mnuChangeModel", "window"},
                                     {"mnuDeptDesc", "window"},
                                     {"mnuFundingStructure", "module"},
                                     {"mnuKeyPersonnel", "module"},
                                     {"mnuDeptModel", "command"},
                                     {"mnuProcessLinkRedStrand", "command"}})
        EXPECT_EQ(words.value(item), word) << qPrintable(item);
    // The comparison with this list goes one way. A waiting item that is not listed fails, but a
    // listed item that no longer waits does not, so registering a window needs no edit here.
    const QStringList expected
        = {// Windows of later subsystems
           "mnuHeirarchy", "mnudeppttscorecard", "mnuCommittees", "mnuProcessPad", "mnuProcessDesc",
           "mnuProcessReviewForecast", "mnuCustomer", "mnuProcessSeries", "mnuResourceScoreCard", "mnuDeptSupp",
           "mnuResourceSupport", "mnuIndHeir", "mnuKPIResourceCard", "mnuKPITech", "mnuIndDesc", "mnuIndSupp",
           "mnuAnalysisGroup", "mnuStategyMaps", "mnuPESTLeague", "mnuSWOTLeagur", "mnuOrganisationCatalogue",
           "mnuCustomerCatalogue", "mnuPreferredSupplier", "mnuKPICatalogue", "mnuResourceCatalogue",
           "mnuKeyPersonnelCatalogue", "mnuObjectiveCatalogue", "mnuOrphanOrganisation", "mnuOrphanObjectives",
           "mnuOrgphanPerformanceIndicators", "mnuOrphanProcesses", "mnuOrphanResources", "mnuProcessReview",
           "mnuProcessStatus", "mnuCustomerStatus",
           // Department pop-up: detail windows and the organisation pad's drawing
           "mnuInformalCommunication", "mnuDeptObjecives", "mnuDeptProcess", "mnuDeptSwimLane", "mnuResource",
           "mnuDeptScoreCard", "mnuStakeholder", "mnuDeptStaffList", "mnuBudgetOverlay", "mnuDeptWhichGroup",
           "mnuDeptGroupAllocate", "mnuDeptReports",
           // Process, resource, KPI, customer and committee pop-ups
           "mnuProcessDefPop", "mnuProcessDescPop", "mnuProcessInputs", "mnuProcessObjective", "mnuProcessAudit",
           "mnuKeyDates", "mnuChildProcess", "mnuProcessModel", "mnuParentProcessModel",
           "mnuProcessDefectOpportunities", "mnuResDescPop", "mnuResourceCosts", "mnuResourceQualifications",
           "mnuResourceSpecialSkills", "mnuResourceIndicators", "mnuInventoryInformation", "mnuResourceReports",
           "mnuKPIDesc", "mnuKPIMethod", "mnuKPIValidation", "mnuKPIObjectives", "mnuScoreGuide", "mnuKPIRep",
           "mnuCustAddress", "mnuCustDesc", "mnuCommitteeDescription", "mnuCommitteeRemit", "mnuCommitteeKeyPersonnel",
           // The pads' own pop-ups
           "mnuAddOrgDept", "mnuAddOrgSupplier", "mnuAddorgInternalDept", "mnuAddOrgStakeholder", "mnuAddorgPurpose",
           "mnuAddorgCommitee", "mnuStrategyAddEconomic", "mnuStrategyAddEfficient", "mnuStrategyAddEffective",
           "mnuStrategyAddEvolve", "mnuStrategySpare1", "mnuStrategyAddSpare2", "mnuStrategyObjective",
           "mnuStrategyProcess", "mnuStrategyDepartment", "mnuStrategySupplier", "mnuStrategyCustomers",
           "mnuStrategyResource", "mnuStrategyLinks", "mnuStrategyDeptObjectiveLinks", "mnuStrategyDeptProcess",
           "mnuStrategyDeptIndicators", "mnuStrategyObjectiveDept", "mnuStrategyObjectiveProcesses",
           "mnuStrategyProcessResources", "mnuStrategyProcessCustomers", "mnuStrategyProcessPerformanceMeasures",
           "mnuStrategyProcessSuppliers", "mnuStrategyProcessorganisationLinks", "mnuStrategyIndicatorDeptLinks",
           "mnuStrategyIndicatorProcessLinks", "mnuStrategyIndicatorResourceLinks",
           "mnuStrategyIndicatorToIndicatorLinks", "mnuStrategyCustomerProcesses", "mnuStrategyResourceIndicators",
           "mnuStrategyReourceProcesses",
           // Process link pop-up: the notes window
           "mnuProcessLinkNotes"};
    // Nothing else waits. As the later subsystems register their windows, their items leave the
    // list (on a fresh checkout of this stage the two lists are equal: waits 114 of 195).
    for (const QString &item : waiting)
        EXPECT_TRUE(expected.contains(item)) << qPrintable(item);

    // A registered window turns its items from waiting into windows.
    const qsizetype before = waiting.size();
    // Remembered before the registration below changes the answer. If frmIndOrg was registered
    // already, its items were not waiting and the count cannot drop.
    const bool scoreCardsWaited = waiting.contains("mnudeppttscorecard");
    // The factory is not run by these checks; for the coverage it is enough that the form name is
    // registered.
    WindowRegistry::registerWindow("frmIndOrg", [] { return new QWidget; });
    EXPECT_EQ(WindowRegistry::menuCoverage("mnudeppttscorecard"), WindowRegistry::Coverage::Window);
    EXPECT_EQ(WindowRegistry::menuCoverage("mnuDeptScoreCard"), WindowRegistry::Coverage::Window);
    if (scoreCardsWaited) {
        // Three items depend on this one form, so a report that ended in "waits 114 of 196" would
        // now end in "waits 111 of 196". The total stays the same because items only change class.
        EXPECT_EQ(menuCoverageReport(menus).last(), QString("waits %1 of 196").arg(before - 3));
    }

    // There is no TearDown for this test, so the registry, the session and the program folder are
    // put back by hand for the tests that follow.
    WindowRegistry::reset();
    session().closeDatabase();
    setProgramFolder(QString());
}
