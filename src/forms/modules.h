#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include <stdexcept>

class QDir;
class QWidget;

namespace zerv {

// The maker's optional modules: separate components installed beside the program. The program
// creates a module's object for one command, sets its properties, calls one method and drops it.
enum class ModuleId {
    ModelUtilities,
    DataImport,
    UserStatus,
    SystemConfiguration,
    KeyDocuments,
    Finance,
    DepartmentGroups,
    KeyPersonnel,
    Stakeholder,
    ISIT,
    Stores,
    ActivityCosting,
    SoftMeasures,
    Concept,
    StrategyMap,
    DocumentLibrary,
    ImageLibrary,
    ProcessReport,
    SupportMail,
    LanguageEditor,
    QAReview,
    Tutorial,
    PdfViewer,
    ModelCreation,
    WebPageLauncher,
    ProcessAudit,
    TimePlanning,
};

struct ModuleInfo
{
    ModuleId id;
    const char *name;    // for messages and logs
    const char *classId; // the class the module is created by
    const char *library; // the file whose presence is tested; nullptr when none is tested
    bool byName;         // addressed by member names rather than its default interface
    QStringList members; // the members the program uses, in the order of the module's interface
};

const ModuleInfo &moduleInfo(ModuleId id);
const QList<ModuleInfo> &allModules();

// True when the file lies in the program folder, its name compared without regard to letter case.
bool LibraryPresent(const QString &fileName);

// While one lives, LibraryPresent lists the program folder once: the menus ask for every module
// at once, and nothing is installed meanwhile.
class LibraryScope
{
public:
    LibraryScope();
    ~LibraryScope();
    LibraryScope(const LibraryScope &) = delete;
    LibraryScope &operator=(const LibraryScope &) = delete;

    QStringList entries(const QDir &folder);

private:
    LibraryScope *m_outer;
    bool m_listed = false;
    QString m_folder;
    QStringList m_entries;
};
// A module is present only when its library file is in the program folder; a module without a
// library file is never present.
bool ModulePresent(ModuleId id);

// Tells the user that the module is not installed ("The process report module is not installed.").
void tellModuleNotInstalled(ModuleId id, QWidget *window = nullptr);

// Raised when a module's object cannot be created or a call into it fails; the calling command's
// error path decides what the user sees.
class ModuleError : public std::runtime_error
{
public:
    explicit ModuleError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Raised when a module's object cannot be created because the module is not installed (rather than
// installed and failing): the user is told that, never a fault report.
class ModuleNotInstalled : public ModuleError
{
public:
    explicit ModuleNotInstalled(ModuleId id);
    ModuleId id() const { return m_id; }

private:
    ModuleId m_id;
};

// For a command's catch: when the error is a module that is not installed, tells the user so and
// returns true; any other error is left to the command's own error path.
bool toldModuleNotInstalled(const std::exception &error, QWidget *window = nullptr);

// One created module object.
class ModuleObject
{
public:
    virtual ~ModuleObject() = default;
    virtual void setProperty(const QString &member, const QVariant &value) = 0;
    virtual void call(const QString &method) = 0;
};

// Creates module objects. The program's host raises ModuleError for every module: none ships with
// the program and their libraries are not loadable here. Tests install a host that records calls.
class ModuleHost
{
public:
    virtual ~ModuleHost() = default;
    virtual std::unique_ptr<ModuleObject> create(ModuleId id) = 0;

    static ModuleHost &current();
    // Installs a host (tests); nullptr restores the program's own. Does not take ownership.
    static void install(ModuleHost *host);
};

using ModuleProperties = QList<QPair<QString, QVariant>>;

// The run-module pattern: creates the module's object, sets the properties in the order given,
// calls the method and releases the object. Every name must be one of the module's members.
// Throws ModuleNotInstalled when the module cannot be created and is not installed, ModuleError
// when it cannot be created otherwise or fails.
void RunModule(ModuleId id, const ModuleProperties &properties, const QString &method);

// Watches one command for a module it could not create. A menu item stays on view whether its
// module is installed or not: when the module was missing and the command said nothing, the user
// is told that it is not installed, so that no item ends without a word.
class MissingModuleWatch
{
public:
    MissingModuleWatch();
    void tellIfUnexplained() const;

private:
    int m_missing;
    int m_messages;
};

// The model path the commands hand to the modules: the main window's strDataPath while the main
// window lends it, else one of the program's own.
QString &strDataPath();
// The main window lends its strDataPath (nullptr takes it back).
void setDataPathHolder(QString *holder);
// Reads the setting Data/datapath (default "No Default File") into strDataPath and returns it.
QString RefreshDataPath();
// The folder of the model files handed to the modules: Data/modelpath, default "No Default File".
QString ModelFolder();

} // namespace zerv
