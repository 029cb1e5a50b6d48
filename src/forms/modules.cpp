/*
 * Describes the optional modules, tells which are present and runs commands on them. RunModule
 * checks the names against the table, has the current ModuleHost create the object, sets the
 * properties and calls the method; a failed creation becomes ModuleNotInstalled when the module's
 * library is not in the program folder. Such misses are also counted, so that a MissingModuleWatch
 * can tell the user about one that passed without a message. LibraryScope lets several presence
 * checks share one folder listing, and the data path lives in one string that RefreshDataPath
 * renews from the settings.
 */
#include "forms/modules.h"

#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/showmessage.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include <QDir>
#include <QFileInfo>

namespace zerv {

namespace {

// One row for each module. The second entry is the name put into the messages, so Finance reads
// "The finance module is not installed."; the fourth is the library looked for in the program
// folder, where nullptr makes ModulePresent false; the last lists the property and method names
// RunModule accepts. A name used by a command but absent from its row ends in a logic_error.
QList<ModuleInfo> buildModules()
{
    using M = ModuleId;
    return {
        {M::ModelUtilities,
         "model utilities",
         "{D42DB36D-BCFE-40C1-9F8E-C4F4843382B1}",
         nullptr,
         false,
         {"CompressModel", "DeleteModels", "DataPath", "ShowCurrentUsers", "ShowAuditTrail", "MaintainImportDirectory",
          "MaintainExportDirectory"}},
        {M::DataImport,
         "model data import",
         "{C42AA1B2-466C-44E8-BC7A-7CCED7080BF1}",
         "tnimportdata.dll",
         false,
         {"AppendData", "DataPath"}},
        {M::UserStatus,
         "user status",
         "{1DFCE10C-E5D9-4638-B148-3808397281FB}",
         "halvernTNUserConfig.dll",
         false,
         {"ShowUserStatus"}},
        {M::SystemConfiguration,
         "system configuration",
         "{174B76CF-4DE6-430E-97F1-DC1710930014}",
         nullptr,
         false,
         {"ShowConfiguration", "ConfigurationPage"}},
        {M::KeyDocuments,
         "key documents",
         "{DE535EC7-33CA-498C-A385-6C56C6547C60}",
         nullptr,
         false,
         {"ShowCharter", "ShowVisionStatement", "ShowMissionStatement", "DataPath"}},
        {M::Finance,
         "finance",
         "{C648B8C1-CD58-40B4-ACC4-5D3F17CC1B44}",
         "halvernTNFinance.dll",
         false,
         {"DepartmentTitle", "DataPath", "ShowDepartmentBudget", "ShowBudgets", "ShowBudgetGroups", "ModelFolder",
          "DonatingDepartment", "ReceivingDepartment", "ShowMoneyFlow"}},
        {M::DepartmentGroups,
         "department groups",
         "{D65A2EF2-76B8-4EA0-BB1C-87C642C37808}",
         "TNGroups.dll",
         false,
         {"DataPath", "MergeDepartments", "ShowGroups", "AllocateToGroup", "DepartmentTitle"}},
        {M::KeyPersonnel,
         "key personnel",
         "{79063209-379B-49B0-86A9-0D41018E9DB3}",
         "halvernKeyPersonnel.dll",
         false,
         {"ShowPersonnelRecord", "ShowKeyPersonnel", "Surname", "Forename", "DataPath", "AddressMode",
          "DepartmentTitle", "ShowAppraisalPurposes", "ShowAppraisalGrades", "ShowDepartmentSeniority"}},
        {M::Stakeholder,
         "stakeholder",
         "{35B8D8E7-88FE-42B6-8606-9A721EEFF534}",
         "halvernTNStakeholder.dll",
         false,
         {"DataPath", "StakeholderName", "ShowStakeholder", "ShowStakeholders", "ShowImpact", "ShowInfluence",
          "ShowRADCII"}},
        {M::ISIT,
         "IS/IT systems",
         "{028FD449-CA59-482C-87CD-A55602A35767}",
         "halvernTNISIT.dll",
         false,
         {"DataPath", "ShowInfrastructure", "SystemTitle", "ShowSystem", "SourceTitle", "DestinationTitle", "ShowLink"}},
        {M::Stores,
         "stores and lean analysis",
         "{EFB25957-CEE5-4FA8-8AAA-C17E022D4831}",
         "halvernTNStores.dll",
         false,
         {"DataPath", "ShowStores", "ProcessName", "AnalyseProcess", "StoreTitle", "ShowStore"}},
        {M::ActivityCosting,
         "activity-based costing",
         "{2C8C85B1-FDC0-479C-A480-0AAC72E0C051}",
         "halvernABC.dll",
         false,
         {"ShowActivityCosting", "ProcessName", "DataPath", "ShowWorkBreakdown"}},
        {M::SoftMeasures,
         "soft measures",
         "{3C867114-A4DC-4E79-8AF9-F551FBEAE3BF}",
         "halvernSoftMeasures.dll",
         false,
         {"ModelFolder", "DataPath", "KPIName", "DepartmentTitle", "ShowDashboard", "ShowInternalStatus",
          "RecordInternalScores", "ShowReportProgramme", "ShowInternalResults", "ShowExternalResults",
          "ShowExternalScoring", "ResourceTitle", "ShowResourceDashboard", "ProcessName", "ShowProcessDashboard"}},
        {M::Concept,
         "concept",
         "{57D27C85-9C2F-4F29-AA9D-6844E560BF20}",
         "ideasdesk.dll",
         false,
         {"ShowConcepts", "DataPath", "ModelFolder"}},
        {M::StrategyMap,
         "strategy map",
         "{024DD258-A026-407F-92F5-7389C4CA8B99}",
         nullptr,
         false,
         {"DataPath", "ModelFolder", "ShowStrategyMap"}},
        {M::DocumentLibrary,
         "document library",
         "{722A3139-A191-4E40-8E36-4FC290C77571}",
         nullptr,
         false,
         {"ShowDocuments", "RecordName", "RecordKind", "DataPath", "DocumentName", "ShowDocument", "DepartmentTitle",
          "ProcessName", "SourceName", "DestinationName", "ShowLinkDocuments"}},
        {M::ImageLibrary,
         "image library",
         "{070B500D-B747-46A3-AA64-E4E3EEF9BF94}",
         nullptr,
         false,
         {"SubjectName", "DataPath", "ShowImages", "ShowImageCatalogue"}},
        {M::ProcessReport,
         "process report",
         "{AC2BEBD6-FC7A-4B57-9592-E1CBE2E9D01B}",
         nullptr,
         false,
         {"DataPath", "PrintSetUp", "ShowProcessReports", "ProcessName"}},
        {M::SupportMail,
         "support mail",
         "{3DF8270A-737F-41FD-BF21-BE9ABE8EC63C}",
         nullptr,
         false,
         {"CompanyName", "AppKey", "ProductTitle", "SupportAddress", "SendMail", "MailFlag", "DataPath"}},
        {M::LanguageEditor,
         "language editor",
         "{0B44D3C3-165F-4CDC-A814-6C9B99DAE308}",
         nullptr,
         true,
         {"DataPath", "RegKey", "ApplicationName", "EditData", "EditSystemMessages"}},
        {M::QAReview, "QA review", "{D90640EF-0ED2-45D2-935B-BE54F27F9518}", nullptr, true, {"review"}},
        {M::Tutorial, "tutorial", "{C27E6C81-1BE9-40F9-B2C2-E990CE6E3C31}", nullptr, true, {"LoadTutorialScreen"}},
        {M::PdfViewer,
         "PDF viewer",
         "{265A8A4B-9AF4-452B-B90E-1A3BF6F4EFFD}",
         "HALVERNPDFReader.dll",
         true,
         {"AppName", "pdfPath", "ReadPDFDocument"}},
        {M::ModelCreation,
         "model creation",
         "{89029075-3BE1-45AA-A131-34A5C7684DF6}",
         "TNCreateModel.dll",
         true,
         {"ModelPath", "CreateModel"}},
        {M::WebPageLauncher,
         "web page launcher",
         "{0C7B94BC-A6AA-4EF3-968B-3D16ECAED0C6}",
         nullptr,
         false,
         {"OpenPage", "PagePath", "Host"}},
        // Tested only by the process pop-up before it opens the process audit window.
        {M::ProcessAudit, "process audit", "", "halvernTNProcessAudit.dll", false, {}},
        {M::TimePlanning,
         "time planning",
         "{039D34E3-E5DF-45B0-AA60-11E3BAA2716F}",
         "halvernTNTime.dll",
         false,
         {"DataPath", "SubjectDate", "SubjectKind", "ShowChart"}},
    };
}

// The program's host: there is nothing to load, so every module is reported as not installed.
class NoModulesHost : public ModuleHost
{
public:
    // Never returns an object. RunModule replaces the first error with ModuleNotInstalled, but
    // passes the second on unchanged, so a module whose library file is there ends as a plain
    // ModuleError.
    std::unique_ptr<ModuleObject> create(ModuleId id) override
    {
        const ModuleInfo &info = moduleInfo(id);
        if (!ModulePresent(id))
            throw ModuleError(QStringLiteral("The %1 module is not installed").arg(info.name));
        throw ModuleError(QStringLiteral("The %1 module cannot be loaded on this system").arg(info.name));
    }
};

// The string that stands in for the built-in data path, or null when there is none. Handing out
// the pointer by reference lets setDataPathHolder replace it.
QString *&dataPathHolder()
{
    static QString *holder = nullptr;
    return holder;
}

// The modules that could not be created so far, and the last of them.
struct MissingModules
{
    int count = 0;
    // Only a starting value: it means nothing until count has risen.
    ModuleId last = ModuleId::Finance;
};

MissingModules &missingModules()
{
    static MissingModules missing;
    return missing;
}

ModuleHost *&installedHost()
{
    static ModuleHost *host = nullptr;
    return host;
}

// Guards against a misspelt name in the calling code. Debug builds stop at the assertion; where
// assertions are compiled out, the logic_error takes over.
void checkMember(const ModuleInfo &info, const QString &member)
{
    Q_ASSERT_X(info.members.contains(member), "RunModule", qPrintable(member));
    if (!info.members.contains(member))
        throw std::logic_error(
            QStringLiteral("%1 is no member of the %2 module").arg(member, QString::fromLatin1(info.name)).toStdString());
}

} // namespace

const QList<ModuleInfo> &allModules()
{
    // Built on first use and kept until the program ends, so the references moduleInfo returns
    // stay valid.
    static const QList<ModuleInfo> modules = buildModules();
    return modules;
}

const ModuleInfo &moduleInfo(ModuleId id)
{
    for (const ModuleInfo &info : allModules()) {
        if (info.id == id)
            return info;
    }
    // Reached only when an enum value has no row in the table, so a new ModuleId needs its row
    // before it is used.
    throw std::logic_error("unknown module");
}

namespace {
// The innermost scope alive, or null. Scopes form a chain through m_outer and must end in the
// reverse order of their creation, as objects on the stack do.
LibraryScope *libraryScope = nullptr;
}

LibraryScope::LibraryScope()
    : m_outer(libraryScope)
{
    libraryScope = this;
}

LibraryScope::~LibraryScope()
{
    libraryScope = m_outer;
}

// The listing is kept by the outermost scope, so nested scopes share it and it outlives the inner
// ones. One folder is remembered at a time; asking for another replaces it. A file added while the
// scope lives is not seen until the folder is listed again.
QStringList LibraryScope::entries(const QDir &folder)
{
    if (m_outer)
        return m_outer->entries(folder);
    // m_listed is needed besides the entries, since an empty folder gives an empty list that is
    // still a valid answer.
    if (!m_listed || m_folder != folder.path()) {
        m_folder = folder.path();
        m_entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        m_listed = true;
    }
    return m_entries;
}

bool LibraryPresent(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // Outside any LibraryScope the folder is read again on each call, so a caller with many checks
    // gains by holding a scope.
    const QDir folder(programFolder());
    // The libraries' names come in mixed case; a Linux folder tells the cases apart.
    const QStringList entries = libraryScope ? libraryScope->entries(folder)
                                             : folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // The path is built from the entry's own spelling: asked for "halvernABC.dll", a folder
        // holding "HalvernAbc.DLL" is checked under the latter name. The first entry that matches
        // decides, and FileExists is asked at that moment, even when the listing is an older one.
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return FileExists(folder.filePath(entry));
    }
    return false;
}

bool ModulePresent(ModuleId id)
{
    const ModuleInfo &info = moduleInfo(id);
    // A row without a library is never present, so any failure to create that module is reported
    // by RunModule as not installed.
    return info.library && LibraryPresent(QString::fromLatin1(info.library));
}

ModuleError::ModuleError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

// Keeps the id beside the text, so that a handler can name the module to the user without parsing
// the message.
ModuleNotInstalled::ModuleNotInstalled(ModuleId id)
    : ModuleError(QStringLiteral("The %1 module is not installed").arg(QString::fromLatin1(moduleInfo(id).name)))
    , m_id(id)
{
}

// Sorts out an error caught as a plain std::exception: true means the user has been told, false
// leaves the error to the caller.
bool toldModuleNotInstalled(const std::exception &error, QWidget *window)
{
    const auto *missing = dynamic_cast<const ModuleNotInstalled *>(&error);
    if (!missing)
        return false;
    tellModuleNotInstalled(missing->id(), window);
    return true;
}

ModuleHost &ModuleHost::current()
{
    static NoModulesHost programHost;
    // Passing nullptr to install() brings the program's own host back. An installed host is not
    // owned and must outlive its use.
    return installedHost() ? *installedHost() : programHost;
}

void ModuleHost::install(ModuleHost *host)
{
    installedHost() = host;
}

void RunModule(ModuleId id, const ModuleProperties &properties, const QString &method)
{
    // The names are checked before a host is asked, so a wrong one shows up even on a machine
    // where the module is absent.
    const ModuleInfo &info = moduleInfo(id);
    for (const auto &property : properties)
        checkMember(info, property.first);
    checkMember(info, method);

    // The miss is recorded just before the throw, so it stays on record even if a caller swallows
    // the exception. MissingModuleWatch relies on this.
    const auto noteMissing = [id] {
        ++missingModules().count;
        missingModules().last = id;
    };
    std::unique_ptr<ModuleObject> module;
    try {
        module = ModuleHost::current().create(id);
    } catch (const ModuleError &) {
        // The host's error alone does not tell absent from broken. With the library missing it
        // becomes ModuleNotInstalled; with the library there, the host's own error goes on as it
        // came.
        if (!ModulePresent(id)) {
            noteMissing();
            throw ModuleNotInstalled(id);
        }
        throw;
    }
    // A host may also return null instead of throwing; the same distinction is made for it.
    if (!module) {
        if (!ModulePresent(id)) {
            noteMissing();
            throw ModuleNotInstalled(id);
        }
        throw ModuleError(QStringLiteral("The %1 module could not be created").arg(info.name));
    }
    // Properties are set in the order given and before the call, so the method finds them in
    // place. An error from here on reaches the caller unchanged and is not counted as a missing
    // module; the object is released either way.
    for (const auto &property : properties)
        module->setProperty(property.first, property.second);
    module->call(method);
}

// Returns the live string, so assigning to the result changes the path for everyone. An installed
// holder takes precedence over the built-in string.
QString &strDataPath()
{
    if (dataPathHolder())
        return *dataPathHolder();
    static QString path = QStringLiteral("No Default File");
    return path;
}

void setDataPathHolder(QString *holder)
{
    // The pointer is kept, not the text: the string must outlive its use here, and the current
    // path is not copied into it.
    dataPathHolder() = holder;
}

QString RefreshDataPath()
{
    // Writes through the reference, so an installed holder is updated too and later readers of
    // strDataPath see the new value.
    strDataPath() = Settings::value("Data", "datapath", "No Default File");
    return strDataPath();
}

QString ModelFolder()
{
    // Read from the settings on every call; unlike the data path, no copy is kept.
    return Settings::value("Data", "modelpath", "No Default File");
}

// Takes both counters as they stand now, so it must be created before the work it is to watch.
MissingModuleWatch::MissingModuleWatch()
    : m_missing(missingModules().count)
    , m_messages(messageBoxesShown())
{
}

void MissingModuleWatch::tellIfUnexplained() const
{
    // Silent when no module was missed since the start, or when a box of any kind has appeared,
    // which is taken as the explanation. If the count went from 2 to 4 with no box shown, one
    // message names only the later of the two modules.
    if (missingModules().count == m_missing || messageBoxesShown() != m_messages)
        return;
    tellModuleNotInstalled(missingModules().last);
}

void tellModuleNotInstalled(ModuleId id, QWidget *window)
{
    // The command may have set a busy pointer before its module failed; it is reset before the
    // message waits for the user.
    setDefaultMousePointer();
    ShowInfo(QStringLiteral("The %1 module is not installed.").arg(QString::fromLatin1(moduleInfo(id).name)), window);
}

} // namespace zerv
