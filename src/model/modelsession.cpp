#include "model/modelsession.h"

#include "model/audittrail.h"
#include "model/currentusers.h"
#include "model/modelfactory.h"
#include "model/modelidentity.h"
#include "model/schema.h"
#include "model/seeding.h"
#include "model/tidyup.h"
#include "platform/busypointer.h"
#include "platform/dberror.h"
#include "platform/freedmemory.h"
#include "platform/lockwait.h"
#include "platform/networkpath.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace zerv {

namespace {

constexpr char kHeadMarker[] = "ORGANISATIONAL HEAD";

void rememberModelPath(const QString &path)
{
    if (session().remembersModelPath)
        Settings::setValue("Data", "datapath", trimSpaces(path));
}

QString modelStatusText(const QString &path)
{
    return "Current Organisation Model: " + trimSpaces(path) + " ";
}

void tellUser(const QString &text)
{
    Prompt::current().tell("Travonel", text, Prompt::Icon::Warning);
}

QString quotedNames(const QStringList &names)
{
    return "\"" + names.join("\", \"") + "\"";
}

// A model file that lacks tables is told about on opening, and one that may be written gets them,
// empty, so that every way of opening it leaves the same model behind.
void completeMissingTables()
{
    ModelSession &s = session();
    QStringList missing;
    try {
        missing = ModelFactory::missingTables(*s.dbModel);
    } catch (...) {
        return;
    }
    if (missing.isEmpty())
        return;
    const bool one = missing.size() == 1;
    const QString model = trimSpaces(s.strModelPath);
    const QString tables = QString(one ? "table " : "tables ") + quotedNames(missing);
    if (!s.dbModel->isReadOnly()) {
        try {
            ModelFactory::upgrade(*s.dbModel, modelSchema());
            s.openAll(s.dbModel.get(), modelSchema());
            tellUser(QString("The model %1 had no %2: %3 been added, empty.")
                         .arg(model, tables, one ? "it has" : "they have"));
            return;
        } catch (...) {
        }
    }
    tellUser(
        QString("The model %1 has no %2: the windows that use %3 cannot work.").arg(model, tables, one ? "it" : "them"));
}

// Said once when a model opens that may not be written; the main window keeps the mark in sight.
void tellIfReadOnly()
{
    ModelSession &s = session();
    if (s.dbModel && s.dbModel->isReadOnly()) {
        // The status bar names the model the message speaks of, not the one open before it.
        if (s.view)
            s.view->setModelStatusText(modelStatusText(s.strModelPath));
        const QString reason = s.readOnlyReason();
        tellUser(!reason.isEmpty() ? reason
                                   : "The model " + trimSpaces(s.strModelPath)
                                         + " is opened read-only: you may not write to its file or its folder, so "
                                           "nothing in it can be changed.");
    }
}

// Who holds the model alone, as far as the model's current-users list tells while it is held.
QString heldAloneText(const QString &model, const QString &file)
{
    const QStringList others = otherUsersLoggedOnNow(file);
    return "The model " + model + " is being rolled back or compacted by another copy of the program"
           + (others.isEmpty() ? QString(" (the list of current users names nobody else: it may be a copy of your own)")
                               : " (the list of current users names " + others.join(", ") + ")")
           + ", which holds it alone until it is done.";
}

constexpr char kWaitChoices[] = "Open Read-Only opens it now, without changes; Cancel does not open it.";

QString lockFileUnusable(const QString &file)
{
    return "its lock file " + ModelFileLock::lockFilePath(file) + " cannot be used";
}

// The file a lock is taken for, one spelling for one file.
QString lockedFile(const QString &path)
{
    return ModelFileLock::canonicalModelFile(localModelPath(trimSpaces(path)));
}

// A model that is not opened for now, and no damage: nothing is open, nothing falls back to the
// sample, and the remembered model stays the user's choice. The user is told why.
void notOpenedForNow(const QString &why)
{
    ModelSession &s = session();
    s.closeDatabase();
    s.boolModelOpen = 0;
    if (s.view)
        s.view->restoreCursor();
    HideModelMenus();
    tellUser(why);
}

void choosePathOfCurrentModel()
{
    ModelSession &s = session();
    const QString trimmed = trimSpaces(s.strModelPath);
    if (trimmed == kNoDefaultFileMarker || trimmed.isEmpty()) {
        s.strModelPath = sampleModelPath();
        rememberModelPath(s.strModelPath);
    }
}

// Older model files call the objective description "desc"; the objective window reads "descriptionn".
void renameObjectiveDescription(Database &db)
{
    const QStringList columns = db.columns("objectives");
    const bool hasOld = columns.contains("desc", Qt::CaseInsensitive);
    const bool hasNew = columns.contains("descriptionn", Qt::CaseInsensitive);
    if (!hasOld)
        return;
    if (!hasNew) {
        db.exec("ALTER TABLE objectives RENAME COLUMN \"desc\" TO descriptionn");
        return;
    }
    // An upgrade added the new field beside the old one: carry the texts over, never lose them.
    db.exec("UPDATE objectives SET descriptionn = \"desc\" WHERE (descriptionn IS NULL OR descriptionn = '') "
            "AND \"desc\" IS NOT NULL");
}

// Steps common to both openers once the tables are open; each failure ends its own step only.
void tidyAndCompleteModel()
{
    // A model that may be written knows which model it is, so that its snapshots can tell.
    if (session().dbModel && session().mayWriteFile(session().modelFilePath())) {
        try {
            ModelIdentities::makeOwn(*session().dbModel, session().modelFilePath());
        } catch (...) {
        }
    }
    try {
        TidyUpModel("True");
    } catch (...) {
    }
    try {
        AddSparePerspectives();
    } catch (...) {
    }
}

// A file another copy holds busy is waited for, under the busy pointer, a few times the busy
// timeout before the open gives up (DbError::Busy).
void openWaitingWhileBusy(const QString &path)
{
    BusyPointer pointer;
    for (int attempt = 1;; ++attempt) {
        try {
            session().openDatabase(path);
            return;
        } catch (const DbError &e) {
            session().closeDatabase();
            if (e.kind() != DbError::Busy || attempt == 3)
                throw;
        }
    }
}

void logOn()
{
    try {
        LogOnCurrentUser();
    } catch (...) {
    }
}

void failedCurrentModel()
{
    ModelSession &s = session();
    if (s.view)
        s.view->restoreCursor();
    HideModelMenus();
    if (s.view)
        s.view->showLoadError();
    s.boolModelOpen = 0;
}

// Caption and status panel from the head department; false when the model has none.
bool showHeadDepartment()
{
    ModelSession &s = session();
    const std::optional<QString> head = headDepartmentTitle();
    if (head && s.view) {
        s.view->setMainCaption("Travonel for " + *head);
        s.view->setModelStatusText(modelStatusText(s.strModelPath));
    }
    return head.has_value();
}

} // namespace

ModelSession &ModelSession::instance()
{
    static ModelSession theSession;
    return theSession;
}

bool ModelSession::isWritable() const
{
    return m_editAllowed && !(dbModel && dbModel->isReadOnly());
}

bool ModelSession::mayWriteFile(const QString &path) const
{
    const QString file = lockedFile(path);
    if (dbModel && lockedFile(dbModel->path()) == file)
        return !dbModel->isReadOnly();
    return !m_readOnlyFiles.contains(file);
}

void ModelSession::requireWritable() const
{
    if (!isWritable())
        throw DbError(QStringLiteral("The model is read-only: nothing can be changed."), DbError::ReadOnly);
}

Database &ModelSession::database() const
{
    if (!dbModel)
        throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
    return *dbModel;
}

Database &ModelSession::writableDatabase() const
{
    Database &db = database();
    requireWritable();
    return db;
}

void ModelSession::setEditAllowed(bool allowed)
{
    m_editAllowed = allowed;
    showWriteState();
}

void ModelSession::showWriteState() const
{
    if (view)
        view->setReadOnlyMark(isOpen() && !isWritable());
}

ModelSession::OpenLock ModelSession::lockForOpening(const QString &path)
{
    const QString file = lockedFile(path);
    if (file == m_openingFile && (m_openingChoice != OpenLock::Writable || m_openingLock.isHeld()))
        return m_openingChoice;
    forgetOpening();
    m_openingFile = file;
    const QString model = trimSpaces(path);
    takeFileLock(file, model);
    if (m_openingChoice != OpenLock::Cancelled)
        waitWhileBusy(file, model);
    return m_openingChoice;
}

void ModelSession::takeFileLock(const QString &file, const QString &model)
{
    if (!Database::canWrite(file)) {
        // Opened read-only whatever the lock says; held where it can be, it tells a copy that
        // wants the model alone that it is open here.
        m_openingLock.acquire(file, ModelFileLock::Mode::Shared);
        m_openingChoice = OpenLock::ReadOnly;
        return;
    }
    if (m_openingLock.acquire(file, ModelFileLock::Mode::Shared))
        return;
    m_openingChoice = OpenLock::ReadOnly;
    if (m_openingLock.refusal() == ModelFileLock::Refusal::NoLockFile) {
        m_openingReason
            = "The model " + model + " is opened read-only: " + lockFileUnusable(file)
              + ", so other copies of the program could not tell that it is open here. Nothing in it can be changed.";
        return;
    }
    const QString why = heldAloneText(model, file);
    LockWait *wait = LockWait::installed();
    if (!wait) {
        m_openingReason = why
                          + " It is opened read-only meanwhile: nothing in it can be changed until it is opened "
                            "again.";
        return;
    }
    const LockWait::Outcome outcome = wait->wait(
        QStringLiteral("Travonel"), why + "\n\nIt opens as soon as that copy is done. " + kWaitChoices,
        [this, &file] { return m_openingLock.acquire(file, ModelFileLock::Mode::Shared); }, true);
    if (outcome == LockWait::Outcome::LockHad && m_openingLock.isHeld()) {
        m_openingChoice = OpenLock::Writable;
    } else if (outcome == LockWait::Outcome::Cancelled) {
        m_openingChoice = OpenLock::Cancelled;
        m_openingReason = "The model " + model
                          + " has not been opened: another copy of the program holds it alone "
                            "while it rolls it back or compacts it. Open it with File > Manage Organisation Files > "
                            "Change Current Model once that copy is done.";
    } else {
        m_openingLock.release();
        m_openingReason = "The model " + model
                          + " is opened read-only, as you chose while another copy of the "
                            "program rolled it back or compacted it: nothing in it can be changed until it is opened "
                            "again.";
    }
}

void ModelSession::waitWhileBusy(const QString &file, const QString &model)
{
    LockWait *wait = LockWait::installed();
    const bool writing = m_openingChoice == OpenLock::Writable;
    // Another copy's ordinary write is over in a moment: only a longer hold is waited for in sight.
    if (!wait || !QFileInfo::exists(file) || !Database::isBusy(file, writing, std::min(Database::busyTimeout(), 500)))
        return;
    // Whether the program that keeps the model busy is another copy, only the lock file can tell.
    QString why = "The model " + model + " is busy: ";
    if (!m_openingLock.isHeld() && m_openingLock.refusal() == ModelFileLock::Refusal::NoLockFile)
        why += "another program is using it and keeps it from being opened. It cannot be told whether that is "
               "another copy of this program: "
               + lockFileUnusable(file) + ", and the model opens read-only.";
    else if (!m_openingLock.isHeld() || m_openingLock.othersHold())
        why += "another program, or another copy of this one, is using it and keeps it from being opened.";
    else
        why += "another program, not a copy of this one, is using it and keeps it from being opened.";
    // A program that keeps even readers out (an exclusive transaction) leaves nothing to open read-only.
    const bool readable = !Database::isBusy(file, false, 0);
    if (!readable)
        why += " It keeps the file locked so that it cannot even be read now, so it cannot be opened read-only "
               "either.";
    const LockWait::Outcome outcome = wait->wait(
        QStringLiteral("Travonel"),
        why + "\n\nIt opens as soon as that program lets it go. "
            + (readable ? kWaitChoices : "Cancel does not open it."),
        [&file, writing] { return !Database::isBusy(file, writing, 0); }, readable);
    if (outcome == LockWait::Outcome::LockHad)
        return;
    if (outcome == LockWait::Outcome::Cancelled) {
        m_openingChoice = OpenLock::Cancelled;
        m_openingReason = "The model " + model
                          + " has not been opened: another program is using it. Open it with "
                            "File > Manage Organisation Files > Change Current Model once that program lets it go.";
        return;
    }
    if (writing) {
        m_openingChoice = OpenLock::ReadOnly;
        m_openingReason = "The model " + model
                          + " is opened read-only, as you chose while another program was using "
                            "it: nothing in it can be changed until it is opened again.";
    }
}

void ModelSession::forgetOpening()
{
    m_openingLock.release();
    m_openingFile.clear();
    m_openingChoice = OpenLock::Writable;
    m_openingReason.clear();
}

void ModelSession::openDatabase(const QString &path)
{
    closeDatabase();
    const OpenLock choice = lockForOpening(path);
    if (choice == OpenLock::Cancelled) {
        const QString why = m_openingReason;
        forgetOpening();
        throw DbError(why, DbError::Cancelled);
    }
    // This copy is announced before anything is read; the open takes the lock over.
    m_fileLock = std::move(m_openingLock);
    m_readOnlyReason = m_openingReason;
    forgetOpening();
    const bool writable = choice == OpenLock::Writable;
    try {
        std::unique_ptr<Database> db = std::move(m_prepared);
        if (db
            && !(writable && !db->isReadOnly()
                 && QFileInfo(db->path()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()))
            db.reset();
        if (!db)
            db = std::make_unique<Database>(path,
                                            writable ? Database::OpenMode::ReadWrite : Database::OpenMode::ReadOnly);
        // A file that holds no model is refused as it is, before anything writes to it.
        ModelFactory::requireModel(*db);
        db->useRollbackJournal();
        dbModel = std::move(db);
        if (dbModel->isReadOnly())
            m_readOnlyFiles.insert(lockedFile(path));
        else
            m_readOnlyFiles.remove(lockedFile(path));
        openAll(dbModel.get(), modelSchema());
    } catch (...) {
        // No lock is kept for a model that is not open.
        closeDatabase();
        throw;
    }
    showWriteState();
}

void ModelSession::keepPrepared(std::unique_ptr<Database> db)
{
    m_prepared = std::move(db);
}

void ModelSession::closeDatabase()
{
    closeAll();
    dbModel.reset();
    m_fileLock.release();
    m_readOnlyReason.clear();
    showWriteState();
}

QString sampleModelPath()
{
    return QDir(trimSpaces(programFolder())).filePath("sample/zerv_SampleandSons.mdb");
}

std::optional<QString> headDepartmentTitle(Database &db)
{
    // The first head in the parent index's order, read at once: walking the index row by row
    // costs a large model a noticeable part of its start-up. Only parents that begin with the
    // mark or with a blank can be it once trimmed: two ranges of the index hold them.
    const QList<QVariantList> heads
        = db.rows(QStringLiteral(
                      "SELECT dept_title FROM departments WHERE %1 ORDER BY Parent COLLATE NOCASE, _rowid_ LIMIT 1")
                      .arg(trimmedKeyCondition(QStringLiteral("Parent"), QStringLiteral("?1"), true)),
                  {QString::fromLatin1(kHeadMarker)});
    if (heads.isEmpty())
        return std::nullopt;
    return trimSpaces(heads.first().at(0).toString());
}

std::optional<QString> headDepartmentTitle()
{
    RecordHandle &rs = session().rsDepartments;
    if (rs.recordCount() == 0)
        return std::nullopt;
    const std::optional<QString> title = headDepartmentTitle(session().database());
    rs.setIndex("title");
    rs.moveFirst();
    return title;
}

void SetMainCaption()
{
    ModelSession &s = session();
    try {
        showHeadDepartment();
    } catch (...) {
        if (s.view)
            s.view->setMainCaption("The Travonel");
    }
}

void ShowModelMenus()
{
    if (SessionView *v = session().view)
        v->showModelMenus();
}

void HideModelMenus()
{
    if (SessionView *v = session().view)
        v->hideModelMenus();
}

void OpenModel(const QString &path)
{
    ModelSession &s = session();
    closeOpenModel();
    s.boolModelOpen = 0;

    bool chosen = true;
    QString refusal;
    try {
        s.strModelPath = trimSpaces(path).isEmpty() ? QString(kNoDefaultFileMarker) : path;
        if (trimSpaces(s.strModelPath) == kNoDefaultFileMarker) {
            s.strModelPath = sampleModelPath();
            rememberModelPath(s.strModelPath);
        }
    } catch (...) {
        chosen = false;
    }
    if (chosen) {
        try {
            s.strModelPath = GetUNCPath(s.strModelPath);
        } catch (...) {
        }
        const QString file = localModelPath(trimSpaces(s.strModelPath));
        bool busy = false;
        try {
            openWaitingWhileBusy(file);
        } catch (const DbError &e) {
            if (e.kind() == DbError::Cancelled) {
                notOpenedForNow(e.message());
                return;
            }
            busy = e.kind() == DbError::Busy;
            refusal = e.message();
            chosen = false;
        } catch (...) {
            refusal = QString("The model file \"%1\" could not be opened.").arg(file);
            chosen = false;
        }
        if (busy) {
            notOpenedForNow(modelBusyText(file));
            return;
        }
        // The load error window reports a sample model that cannot be opened.
        if (QFileInfo(file).absoluteFilePath() == QFileInfo(sampleModelPath()).absoluteFilePath())
            refusal.clear();
    }
    if (!chosen) {
        // The chosen file cannot be opened: the sample model takes its place.
        if (s.view)
            s.view->restoreCursor();
        s.strModelPath = sampleModelPath();
        rememberModelPath(s.strModelPath);
        OpenCurrentModel();
        // Told once the sample's own open is known: it may fail too (the load error window says so).
        if (!refusal.isEmpty())
            tellUser(refusal
                     + (s.boolModelOpen == -1 ? "\n\nThe sample model is opened in its place."
                                              : "\n\nThe sample model could not be opened in its place either."));
        s.boolModelOpen = 0;
        return;
    }

    completeMissingTables();
    tidyAndCompleteModel();
    ShowModelMenus();
    logOn();
    tellIfReadOnly();
    s.boolModelOpen = -1;
}

void OpenCurrentModel()
{
    ModelSession &s = session();
    closeOpenModel();
    try {
        choosePathOfCurrentModel();
        s.strModelPath = GetUNCPath(s.strModelPath);
    } catch (...) {
    }
    const QString file = localModelPath(trimSpaces(s.strModelPath));
    try {
        // Field renames go before the handles read the table layout, under the lock the open holds.
        if (Database::canWrite(file) && s.lockForOpening(file) == ModelSession::OpenLock::Writable) {
            Database db(file, Database::OpenMode::ReadWrite);
            ModelFactory::requireModel(db);
            renameObjectiveDescription(db);
        }
    } catch (...) {
    }
    try {
        s.openDatabase(file);
    } catch (const DbError &e) {
        if (e.kind() == DbError::Cancelled)
            notOpenedForNow(e.message());
        else
            failedCurrentModel();
        return;
    } catch (...) {
        failedCurrentModel();
        return;
    }

    completeMissingTables();
    tidyAndCompleteModel();
    logOn();

    try {
        showHeadDepartment();
        SeedEmptyTables();
        s.rsInternalComms = RecordHandle(s.dbModel.get(), modelSchema().table("internalcomms"));
        if (!s.rsInternalComms.isOpen())
            throw DbError("The model has no table \"internalcomms\".", DbError::NotOpen);
        s.boolModelOpen = -1;
        rememberModelPath(s.strModelPath);
        ShowModelMenus();
    } catch (...) {
        failedCurrentModel();
        return;
    }
    tellIfReadOnly();
}

void closeOpenModel()
{
    ModelSession &s = session();
    if (s.isOpen()) {
        // The audit row and the log-off in one commit: the model is synced once as it closes.
        std::optional<Database::Transaction> together;
        if (AuditTrailOn() && s.dbModel && !s.dbModel->isReadOnly()) {
            try {
                together.emplace(*s.dbModel);
            } catch (const DbError &) {
                // Each writes on its own, as far as it can.
            }
        }
        WriteAuditTrail("Travonel", "Logged off", s.strModelPath, "Logged off");
        try {
            LogOffCurrentUser();
        } catch (...) {
        }
        if (together) {
            try {
                together->commit();
            } catch (const DbError &) {
            }
            together.reset();
        }
        s.closeDatabase();
    }
    s.boolModelOpen = 0;
}

void CloseModel()
{
    ModelSession &s = session();
    try {
        LogOffCurrentUser();
    } catch (...) {
    }
    s.closeDatabase();
}

CompactResult compactModelFile(const QString &path, CompactWhen when, QString *why)
{
    if (!FileExists(path))
        return CompactResult::NoFile;
    if (!session().mayWriteFile(path))
        return CompactResult::ReadOnly;
    // What the rewrite read and built is not needed once the file is written.
    const auto giveBack = qScopeGuard([] { giveBackFreedMemory(); });
    ModelFileLock lock;
    if (!lock.acquire(path, ModelFileLock::Mode::Exclusive))
        return CompactResult::InUse;
    try {
        Database db(path, Database::OpenMode::ReadWrite);
        if (!ModelFactory::isModel(db))
            return CompactResult::Failed; // not ours to rewrite
        if (when == CompactWhen::SpaceToReclaim && !spaceToReclaim(db))
            return CompactResult::NotNeeded;
        // In place: the file is rewritten inside one transaction and never removed.
        db.exec("VACUUM");
    } catch (const std::exception &e) {
        if (why)
            *why = failureReason(e);
        return CompactResult::Failed;
    } catch (...) {
        return CompactResult::Failed;
    }
    return CompactResult::Compacted;
}

bool spaceToReclaim(Database &db)
{
    const qint64 pages = db.scalar("PRAGMA page_count").toLongLong();
    const qint64 free = db.scalar("PRAGMA freelist_count").toLongLong();
    return free * 10 >= pages;
}

CompactResult CompactModel(CompactWhen when, QString *why)
{
    const QString path = trimSpaces(session().strModelPath);
    if (path.isEmpty() || path == kNoDefaultFileMarker)
        return CompactResult::NoFile;
    try {
        return compactModelFile(localModelPath(path), when, why);
    } catch (const std::exception &e) {
        if (why)
            *why = failureReason(e);
        return CompactResult::Failed;
    } catch (...) {
        return CompactResult::Failed;
    }
}

void PrepareModelFile(const QString &path)
{
    try {
        const QString file = localModelPath(trimSpaces(path));
        if (!FileExists(file) || !Database::canWrite(file))
            return;
        // Written only under the lock that the open then holds.
        if (session().lockForOpening(file) != ModelSession::OpenLock::Writable)
            return;
        auto db = std::make_unique<Database>(file, Database::OpenMode::ReadWrite);
        ModelFactory::requireModel(*db);
        renameObjectiveDescription(*db);
        // Missing tables are added by the open, which tells the user which they were.
        if (ModelFactory::missingTables(*db).isEmpty())
            ModelFactory::upgrade(*db, modelSchema());
        session().keepPrepared(std::move(db));
    } catch (...) {
        // The open that follows fails as well, or asks for the lock again.
        session().forgetOpening();
    }
    if (SessionView *v = session().view)
        v->restoreCursor();
}

} // namespace zerv
