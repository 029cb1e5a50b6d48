#pragma once

#include "model/modelhandles.h"
#include "platform/database.h"
#include "platform/modelfilelock.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace zerv {

// What the model session asks of the main window. The program's main window installs itself as
// the session's view; without one (tests, tools) these requests go nowhere.
class SessionView
{
public:
    virtual ~SessionView() = default;
    virtual void showModelMenus() = 0;
    virtual void hideModelMenus() = 0;
    virtual QString mainCaption() const = 0;
    virtual void setMainCaption(const QString &caption) = 0;
    // The second panel of the status bar: the current model.
    virtual void setModelStatusText(const QString &text) = 0;
    // The third panel of the status bar: the table the active window works on.
    virtual void setTableStatusText(const QString &) {}
    // Shows a new load error window, modeless.
    virtual void showLoadError() = 0;
    // Whether the open model can be changed at all; the main window keeps it in sight.
    virtual void setReadOnlyMark(bool) {}
    virtual void restoreCursor() {}
};

// The state of the open model, one for the whole program: the database, its path, the open and
// edit flags, and the shared record handles (rsDepartments ...).
class ModelSession : public ModelHandles
{
public:
    static ModelSession &instance();
    ModelSession() = default;
    ModelSession(const ModelSession &) = delete;
    ModelSession &operator=(const ModelSession &) = delete;

    std::unique_ptr<Database> dbModel;
    QString strModelPath = "No Default File"; // in network form after an open
    int boolModelOpen = 0;                    // True -1, False 0
    int boolSpellAsYouType = 0;               // True -1, False 0

    // The current selection that the pads, grids and menu commands keep.
    QString strShownProcess = "Global";
    QString strParentProcess = "Global";
    QString strCurrentDept = "Global";
    QString strSelectedSwimLane;

    SessionView *view = nullptr;
    // False in a second copy: the model it was started on is not the one the user's next start
    // opens, so the openers never remember a path for it.
    bool remembersModelPath = true;

    // How the open that follows may have a model: writable with its file lock held; read-only
    // (the file or its folder may not be written, the lock cannot be asked, or another copy holds
    // the model alone, or another program keeps it busy, and the user chose so or nobody could be
    // asked); or not at all (the user gave up waiting).
    enum class OpenLock { Writable, ReadOnly, Cancelled };
    // Takes the file lock of the model at path for the open that follows: PrepareModelFile writes
    // and openDatabase opens under it. While another copy holds the model alone (a roll back, a
    // compaction), waits behind the installed LockWait, with none installed the model is to open
    // read-only; then, while another program keeps the file busy (an SQLite transaction of its
    // own), waits behind it too, with none installed the open meets the busy file. Asked once: the
    // answer stands for that file until its open or forgetOpening().
    OpenLock lockForOpening(const QString &path);
    // Lets go of a lock taken for an open that did not follow.
    void forgetOpening();
    // Opens the database and every table's handle, and joins the copies that hold the file: never
    // writable without its lock (see lockForOpening). Throws DbError (kind Cancelled when the user
    // gave up waiting); the session is then closed.
    void openDatabase(const QString &path);
    // Closes every handle and the database.
    void closeDatabase();
    // The connection a file was just prepared on: the open of the same file that follows takes
    // it over rather than read the file's schema once more.
    void keepPrepared(std::unique_ptr<Database> db);
    bool isOpen() const { return dbModel != nullptr; }
    // Whether the model may be changed: editing allowed and the file open for writing.
    bool isWritable() const;
    void setEditAllowed(bool allowed);
    // Throws DbError (ReadOnly) when the model may not be changed.
    void requireWritable() const;
    // The open model's database; throws DbError (NotOpen) when no model is open.
    Database &database() const;
    // The same, after requireWritable().
    Database &writableDatabase() const;
    // The file this computer has open (strModelPath may be in network form).
    QString modelFilePath() const { return dbModel ? dbModel->path() : QString(); }
    // Whether another copy of the program has the open model open too.
    bool sharedWithOtherCopies() const { return m_fileLock.othersHold(); }
    // Whether this copy holds the model's file lock at all (without it, others cannot be told).
    bool holdsFileLock() const { return m_fileLock.isHeld(); }
    // Whether this copy may write the model file at path (compact it, tidy it up): not one it has
    // open read-only, nor one it had open read-only last, until it opens it writable again.
    bool mayWriteFile(const QString &path) const;
    // Why the open model is read-only when its lock decided it (not a file the user may not write).
    QString readOnlyReason() const { return m_readOnlyReason; }
    // Holds the open model alone while its whole content is replaced: false while another copy
    // has it open; copies opening it meanwhile wait until shareModelAgain().
    bool holdModelAlone() { return m_fileLock.holdAlone(); }
    void shareModelAgain() { m_fileLock.shareAgain(); }

private:
    void showWriteState() const;
    // The steps of lockForOpening: the file lock, waiting while another copy holds the model
    // alone; then, while another program keeps the file busy, waiting for it.
    void takeFileLock(const QString &file, const QString &model);
    void waitWhileBusy(const QString &file, const QString &model);

    bool m_editAllowed = true;
    ModelFileLock m_fileLock;
    QString m_readOnlyReason;
    // The files this copy opened read-only last (canonical paths).
    QSet<QString> m_readOnlyFiles;
    std::unique_ptr<Database> m_prepared;
    // The lock taken for the open that follows, and what it decided.
    ModelFileLock m_openingLock;
    QString m_openingFile;
    OpenLock m_openingChoice = OpenLock::Writable;
    QString m_openingReason;
};

inline ModelSession &session()
{
    return ModelSession::instance();
}

inline const char kNoDefaultFileMarker[] = "No Default File";

// The sample model in the program folder.
QString sampleModelPath();

// Opens that model (closing one that is open, with its user logged off); when it cannot be opened,
// opens the sample model through OpenCurrentModel and leaves boolModelOpen False.
void OpenModel(const QString &path);
// Opens the model at strModelPath; when that fails, hides the model menus and shows the load error window.
void OpenCurrentModel();
// Logs the user off and closes the handles and the database. Leaves strModelPath and boolModelOpen.
void CloseModel();
// Ends the work with the open model, as an exit does, before another is opened: the "Logged off"
// audit row naming it (so before strModelPath names the next), CloseModel, boolModelOpen False.
void closeOpenModel();

enum class CompactResult { Compacted, NotNeeded, InUse, NoFile, ReadOnly, Failed };
// Always (the Compact command), or only when it would reclaim space: free pages at least a tenth
// of the file (the exit).
enum class CompactWhen { Always, SpaceToReclaim };
// Compacts the closed model at strModelPath in place; only when no copy of the program holds it,
// and never one this copy may not write (ReadOnly: see ModelSession::mayWriteFile).
// A file that is no model is left as it is (Failed). A compaction that fails (a full disk, say)
// leaves the model as it was; why, when given, then says what went wrong.
CompactResult CompactModel(CompactWhen when = CompactWhen::Always, QString *why = nullptr);
CompactResult compactModelFile(const QString &path, CompactWhen when = CompactWhen::Always, QString *why = nullptr);
// Whether a compaction of the file db has open would reclaim space (CompactWhen::SpaceToReclaim).
bool spaceToReclaim(Database &db);

// Brings a model file up to date before it is opened (missing tables, fields and indexes).
void PrepareModelFile(const QString &path);

// The main window's menus for an open model, and for none.
void ShowModelMenus();
void HideModelMenus();
// Caption "Travonel for " + the head department, and the model path in the status bar.
void SetMainCaption();
// The title of the organisation's head department, when the model has one.
std::optional<QString> headDepartmentTitle();
// The same for any model file's database (a snapshot, say).
std::optional<QString> headDepartmentTitle(Database &db);

} // namespace zerv
