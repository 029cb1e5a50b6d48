#include "app/modelfiles.h"

#include "forms/formtext.h"
#include "forms/longaction.h"
#include "forms/messageseam.h"
#include "forms/showmessage.h"
#include "model/audittrail.h"
#include "model/currentusers.h"
#include "model/keyrules.h"
#include "model/modelfactory.h"
#include "model/modelidentity.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "model/seeding.h"
#include "platform/database.h"
#include "platform/freedmemory.h"
#include "platform/freefilename.h"
#include "platform/modelfilelock.h"
#include "platform/progresstick.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"
#include "platform/wholefile.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>

namespace zerv {

namespace {

constexpr int kHeadTitleLength = 200;
// How long a copy waits for another copy that is writing the model.
constexpr int kBusyRetries = 100;
constexpr int kBusyWaitMs = 100;

std::string fileName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// A snapshot is copied this many pages at a time, the work ticking between (see progresstick.h).
constexpr int kSnapshotPagesPerStep = 256;

// Copies every page of the source into the destination, in one step unless pagesPerStep says how
// many at a time: the destination either ends up a copy of the source or, on failure, stays as it
// was. A source read in steps is held in one read transaction by the caller, or another
// connection's write starts the copy over.
void backupDatabase(SQLite::Database &destination, SQLite::Database &source, int pagesPerStep = -1)
{
    SQLite::Backup backup(destination, source);
    for (int busy = 0;;) {
        const int rc = backup.executeStep(pagesPerStep);
        if (rc == SQLITE_DONE)
            return;
        if (rc == SQLITE_OK) {
            ProgressTick::tick();
            continue;
        }
        if (++busy > kBusyRetries)
            throw DbError(modelBusyText(QString::fromStdString(source.getFilename())), DbError::Busy);
        QThread::msleep(kBusyWaitMs);
    }
}

// A snapshot is copied this many bytes at a time, the work ticking between.
constexpr int kSnapshotBlockBytes = 1 << 20;

// Copies the model file's bytes as they stand, a block at a time. The caller holds a read
// transaction on the model: while it lasts no writer can change the file, as long as the model
// keeps a rollback journal. The file is read through the engine's own handle, since closing one of
// ours would drop the engine's locks on it. False, having written nothing, where the file cannot be
// copied so (a model with a write-ahead log holds part of its content beside the file).
bool copyModelFile(Database &model, const QString &to)
{
    if (model.scalar("PRAGMA journal_mode").toString().compare("wal", Qt::CaseInsensitive) == 0)
        return false;
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(model.sql().getHandle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    QFile out(to);
    // Unbuffered: a block that cannot be written says so here, not in a close nobody hears.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw SQLite::Exception(out.errorString().toStdString(), SQLITE_CANTOPEN);
    QByteArray block(kSnapshotBlockBytes, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < size;) {
        const int n = int(std::min<sqlite3_int64>(block.size(), size - at));
        const int rc = file->pMethods->xRead(file, block.data(), n, at);
        if (rc != SQLITE_OK)
            throw SQLite::Exception(sqlite3_errstr(rc), rc);
        if (out.write(block.constData(), n) != n)
            throw SQLite::Exception(out.errorString().toStdString(), SQLITE_IOERR_WRITE);
        at += n;
        ProgressTick::tick();
    }
    return true;
}

// Whether a snapshot of that name stands in the folder or is being written there: under the
// private name of another copy's write (or one a killed write left), unless that name sorts after
// ours. Two copies that take one name at once keep it for one of them only.
bool snapshotNameTaken(const QDir &dir, const QString &name, const QString &ours = {})
{
    if (QFileInfo::exists(dir.filePath(name)))
        return true;
    const QString privatePrefix = "." + name + ".";
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.startsWith(privatePrefix) && WholeFile::isPrivateName(entry) && entry != ours
            && (ours.isEmpty() || entry < ours))
            return true;
    }
    return false;
}

QString describe(const SQLite::Exception &e)
{
    return QString::fromUtf8(e.what());
}

// A copy of the model taken or put back while its own connection writes it would hold that write's
// pages half done: refused until the write is over.
void refuseWhileWritten(Database &model)
{
    if (model.transactionDepth() > 0 || sqlite3_txn_state(model.sql().getHandle(), "main") == SQLITE_TXN_WRITE)
        throw DbError("The model is being written; please try again.", DbError::Conflict);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString ModelFiles::completeModelFileName(const QString &typedName)
{
    QString name = typedName.trimmed();
    if (!name.startsWith("zerv_"))
        name = "zerv_" + name;
    if (!name.endsWith(".mdb"))
        name += ".mdb";
    return name;
}

QString ModelFiles::modelFilePath(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

bool ModelFiles::staysInFolder(const QString &name)
{
    return !name.contains('/') && !name.contains('\\') && !name.contains("..") && !name.contains(QChar(0));
}

bool ModelFiles::isPlainFileName(const QString &name)
{
    if (!staysInFolder(name) || name.startsWith('-'))
        return false;
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    // Format characters as a key refuses them (a joiner in a word of a joining script stays).
    return invisibleKeyRefusal(name).isEmpty();
}

QStringList ModelFiles::modelFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // Name filters ignore letter case unless told otherwise.
    return QDir(folder).entryList({kModelFilePattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void ModelFiles::writeOrganisationHead(Database &db, const QString &organisation)
{
    const QString title = cutTo(foldKeySpaces(organisation).trimmed(), kHeadTitleLength);
    if (title.isEmpty())
        return;
    Database::Transaction transaction(db);
    db.exec("DELETE FROM departments");
    RecordHandle departments(&db, modelSchema().table("departments"));
    departments.addNew();
    departments.setValue("dept_title", title);
    departments.setValue("layer_desc", kHeadMarker);
    departments.setValue("Parent", kHeadMarker);
    departments.setValue("recstate", "A");
    departments.update();
    transaction.commit();
}

void ModelFiles::createModelFile(const QString &path, const QString &organisation)
{
    const QFileInfo target(path);
    if (target.exists())
        throw DbError(QString("The file \"%1\" already exists; it is not replaced.").arg(path));
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw DbError(QString("The folder \"%1\" does not exist.").arg(folder.path()));

    // Built under a private name and then given its own: a half-built file never carries a model's name.
    QString building;
    for (int n = 1;; ++n) {
        building = folder.filePath(QString(".%1.building%2").arg(target.fileName()).arg(n));
        if (!QFileInfo::exists(building))
            break;
    }
    auto removeBuilding = [&building] {
        QFile::remove(building + "-journal");
        QFile::remove(building);
    };
    try {
        ModelFactory::createModel(building);
        Database db(building, Database::OpenMode::ReadWrite);
        writeOrganisationHead(db, organisation);
        writeStandardPerspectives(db);
        ModelIdentities::write(db, ModelIdentities::fresh(path));
    } catch (...) {
        removeBuilding();
        throw;
    }
    // Renaming never replaces an existing file, so a file made meanwhile under that name survives.
    if (!QFile::rename(building, path)) {
        removeBuilding();
        throw DbError(QString("The new model could not be saved as \"%1\".").arg(path));
    }
}

QString ModelFiles::modelFolder()
{
    const QString remembered = Settings::value("Data", "modelpath", "No Default File").trimmed();
    if (!remembered.isEmpty() && remembered != "No Default File")
        return remembered;
    // A fresh install remembers no folder until a model is changed: the open model's own is the one.
    const QString open = session().modelFilePath();
    return open.isEmpty() ? QString() : QFileInfo(open).absolutePath();
}

QString ModelFiles::snapshotFolder()
{
    const QString folder = modelFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath("snapshots");
}

QString ModelFiles::snapshotName(const QString &prefix, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return prefix + QString::number(d.day()) + QString::number(d.month()) + QString::number(d.year()) + "_taken_at_"
           + QString::number(t.hour()) + QString::number(t.minute()) + ".mdb";
}

QString ModelFiles::freeFileName(const QString &folder, const QString &name)
{
    return zerv::freeFileName(folder, name);
}

QString ModelFiles::takeSnapshot(Database &model, const QString &folder, const QString &prefix, const QDateTime &when)
{
    if (folder.isEmpty())
        throw DbError("No model folder is remembered, so there is no snapshot folder.");
    refuseWhileWritten(model);
    const QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkdir(folder))
            throw DbError(QString("The snapshot folder \"%1\" could not be created.").arg(folder));
        syncFolder(QFileInfo(dir.absolutePath()).absolutePath());
    }

    // Written under a private name and moved into place when whole: a snapshot cut short never
    // carries a snapshot's name, and none ever replaces another.
    const QString base = snapshotName(prefix, when);
    for (int n = 1;; ++n) {
        const QString name = zerv::numberedFileName(base, n);
        if (snapshotNameTaken(dir, name))
            continue;
        const QString path = dir.filePath(name);
        WholeFile file(path);
        if (!file.isOpen())
            throw DbError(QString("The snapshot \"%1\" could not be written: %2").arg(path, file.error()));
        if (snapshotNameTaken(dir, name, QFileInfo(file.privatePath()).fileName()))
            continue;
        try {
            Database::ReadScope reading(model);
            // The read lock is taken now and held to the end, so that nobody's write starts the copy over.
            model.scalar("SELECT count(*) FROM sqlite_master");
            if (!copyModelFile(model, file.privatePath())) {
                SQLite::Database copy(fileName(file.privatePath()), SQLite::OPEN_READWRITE);
                // No journal beside the private file: a killed snapshot leaves only the file itself,
                // which the next start removes, and never a journal that would empty it when opened.
                copy.exec("PRAGMA journal_mode=OFF");
                backupDatabase(copy, model.sql(), kSnapshotPagesPerStep);
            }
        } catch (const SQLite::Exception &e) {
            if (file.diskIsFull())
                throw DbError(diskFullText(path));
            throw DbError(QString("The snapshot \"%1\" could not be written: %2").arg(path, describe(e)));
        }
        // A name another program took meanwhile is passed over, and never replaced.
        if (file.commitAsNew())
            return path;
        if (!file.nameTaken())
            throw DbError(QString("The snapshot \"%1\" could not be written: %2").arg(path, file.error()));
    }
}

void ModelFiles::checkModelFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QString("\"%1\" does not exist.").arg(path));
    bool model = false;
    try {
        Database db(path, Database::OpenMode::ReadOnly);
        model = db.scalar("PRAGMA quick_check").toString() == "ok" && ModelFactory::isModel(db);
    } catch (const DbError &e) {
        // A file another copy holds is busy, not damaged.
        if (e.kind() == DbError::Busy)
            throw;
    }
    if (!model)
        throw DbError(notAModelFileText(path), DbError::NotADatabase);
}

void ModelFiles::restoreSnapshot(Database &model, const QString &snapshotPath)
{
    checkModelFile(snapshotPath);
    if (sameFile(snapshotPath, model.path()))
        throw DbError("The snapshot is the open model itself.");
    refuseWhileWritten(model);

    // The model stays itself after the roll back, whoever's snapshot it took.
    ModelIdentity own;
    try {
        own = ModelIdentities::read(model);
    } catch (const DbError &) {
    }
    // Who has the model open now stays true after the roll back.
    QStringList userColumns;
    QList<QVariantList> users;
    if (model.hasTable("tblCurrentUsers")) {
        userColumns = model.columns("tblCurrentUsers");
        users = model.rows("SELECT * FROM tblCurrentUsers");
    }

    try {
        SQLite::Database source(fileName(snapshotPath), SQLite::OPEN_READONLY);
        backupDatabase(model.sql(), source);
    } catch (const SQLite::Exception &e) {
        throw DbError(QString("The snapshot \"%1\" could not be restored: %2").arg(snapshotPath, describe(e)));
    }
    model.noteChange();

    // The model has been replaced; what follows completes it and must not report the roll back as failed.
    try {
        ModelFactory::upgrade(model, modelSchema());
    } catch (...) {
    }
    try {
        ModelIdentities::write(model, own.isKnown() ? own : ModelIdentities::fresh(model.path()));
    } catch (...) {
    }
    if (userColumns.isEmpty())
        return;
    try {
        const QStringList present = model.columns("tblCurrentUsers");
        QList<int> kept;
        QStringList names;
        for (int i = 0; i < userColumns.size(); ++i) {
            if (present.contains(userColumns[i], Qt::CaseInsensitive)) {
                kept.append(i);
                names.append("\"" + userColumns[i] + "\"");
            }
        }
        Database::Transaction transaction(model);
        model.exec("DELETE FROM tblCurrentUsers");
        const QString insert = QString("INSERT INTO tblCurrentUsers (%1) VALUES (%2)")
                                   .arg(names.join(", "), QStringList(names.size(), "?").join(", "));
        for (const QVariantList &row : users) {
            QVariantList values;
            for (int i : kept)
                values.append(row.value(i));
            model.exec(insert, values);
        }
        transaction.commit();
    } catch (...) {
    }
}

ModelFiles::SnapshotFacts ModelFiles::snapshotFacts(const QString &path)
{
    SnapshotFacts facts;
    // Written once by the snapshot's backup and only read afterwards.
    facts.taken = QFileInfo(path).lastModified();
    try {
        Database db(path, Database::OpenMode::ReadOnly);
        facts.organisation = headDepartmentTitle(db);
        facts.takenOf = ModelIdentities::read(db);
    } catch (const DbError &) {
    }
    return facts;
}

QStringList ModelFiles::otherUsersLoggedOn(Database &model)
{
    return zerv::otherUsersLoggedOn(model);
}

namespace {

constexpr char kModelNameMessage[]
    = "Model names may not contain \"/\", \"\\\", \"..\" or control characters, nor begin with \"-\"!";
constexpr char kSnapshotNameMessage[]
    = "Snapshot names may not contain \"/\", \"\\\", \"..\" or control characters, nor begin with \"-\"!";

// "the organisation \"Beta Org\"", or that there is none to name.
QString organisationText(const std::optional<QString> &organisation)
{
    if (!organisation)
        return "no organisation head";
    return "the organisation \"" + *organisation + "\"";
}

// In words, so that no reader takes 1 November for 11 January.
QString takenText(const QDateTime &when)
{
    if (!when.isValid())
        return "at a time that cannot be read";
    return "on " + when.toString("dddd d MMMM yyyy 'at' HH:mm");
}

bool sameOrganisation(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->compare(*b, Qt::CaseInsensitive) == 0;
}

// Why a snapshot may not be one of the open model, in words; empty when it is this organisation's
// snapshot of this very model.
QString snapshotDoubt(const QString &name, const QString &modelPath, const ModelFiles::SnapshotFacts &facts,
                      const std::optional<QString> &organisation, const ModelIdentity &thisModel)
{
    QStringList doubts;
    if (!sameOrganisation(facts.organisation, organisation))
        doubts << "The snapshot " + name + " is not a snapshot of this organisation: it holds "
                      + organisationText(facts.organisation) + ", while the model " + modelPath + " holds "
                      + organisationText(organisation) + ".";
    const QString subject = doubts.isEmpty() ? "The snapshot " + name : QString("It");
    if (!facts.takenOf.isKnown())
        doubts << subject
                      + " does not say which model it was taken of (a snapshot taken by an older version of the "
                        "program does not), so it may be a snapshot of another model of the folder.";
    else if (!thisModel.isKnown() || facts.takenOf.id != thisModel.id)
        doubts << subject + " was taken of another model, whose file was called " + facts.takenOf.fileName
                      + ", not of the model " + modelPath + ".";
    return doubts.join(' ');
}

void beep(int times)
{
    for (int i = 0; i < times; ++i)
        QApplication::beep();
}

bool isPlaceholder(const QString &trimmed)
{
    return trimmed == "." || trimmed == "?";
}

// The log-on row that the main window writes when it opens a model at start-up, for a model
// opened from a model-file window.
void writeLoggedOn(const QString &caption)
{
    ModelSession &s = session();
    if (s.boolModelOpen != 0)
        WriteAuditTrail(caption, "Logged on", s.strModelPath, "Logged on");
}

// Runs the window's closing of the other child windows; when one stays open the command is
// refused ("Please close the other windows before <doing>.").
bool closedOtherWindows(const std::function<bool()> &closeOtherWindows, const QString &doing, ModelFileResult &result,
                        QWidget *parent)
{
    if (!closeOtherWindows || closeOtherWindows())
        return true;
    ShowInfo("Please close the other windows before " + doing + ".", parent);
    result.status = ModelFileResult::Refused;
    return false;
}

// Steps 1 to 4 shared by the new-model and change-model windows: the model name is there, is
// completed, and names a file in the folder. A name for a new file is a plain one as typed and as
// completed; an existing file is opened by any name that stays in the folder.
bool completeModelName(const QString &modelName, const QString &folder, ModelFileResult &result, QWidget *parent,
                       bool newFile)
{
    const QString trimmed = modelName.trimmed();
    if (trimmed.isEmpty()) {
        beep(2);
        ShowInfo("You MUST enter a target file name", parent);
        result.status = ModelFileResult::Refused;
        result.focus = ModelFileResult::FocusTarget;
        return false;
    }
    result.fileName = ModelFiles::completeModelFileName(trimmed);
    const bool plain = newFile ? ModelFiles::isPlainFileName(trimmed) && ModelFiles::isPlainFileName(result.fileName)
                               : ModelFiles::staysInFolder(result.fileName);
    if (!plain) {
        ShowInfo(kModelNameMessage, parent);
        result.status = ModelFileResult::Refused;
        result.focus = ModelFileResult::FocusTarget;
        return false;
    }
    result.path = ModelFiles::modelFilePath(folder, result.fileName);
    return true;
}

} // namespace

ModelFileResult ModelFileCommands::createNewModel(const QString &organisation, const QString &modelName,
                                                  const QString &folder, bool loadModel, QWidget *parent,
                                                  const std::function<bool()> &closeOtherWindows,
                                                  const std::function<void(const QString &)> &nameCompleted)
{
    ModelFileResult result;
    const QString title = organisation.trimmed();
    if (title.isEmpty()) {
        ShowInfo("You MUST enter a Company or Organisation Name", parent);
        result.status = ModelFileResult::Refused;
        result.focus = ModelFileResult::FocusTitle;
        result.clearTitle = true;
        return result;
    }
    if (isPlaceholder(title))
        return result;
    // The organisation is the head department's title: a key, as the windows key one.
    if (const QString why = invisibleKeyRefusal(title); !why.isEmpty()) {
        ShowInfo(why, parent);
        result.status = ModelFileResult::Refused;
        result.focus = ModelFileResult::FocusTitle;
        return result;
    }
    if (!completeModelName(modelName, folder, result, parent, true))
        return result;
    // The name box shows the name completed from here on.
    if (nameCompleted)
        nameCompleted(result.fileName);
    if (QFileInfo::exists(result.path)) {
        ShowInfo("Entered file name already exists!", parent);
        result.status = ModelFileResult::Refused;
        return result;
    }
    // The windows showing the old model's records go before the new model replaces it.
    if (loadModel && !closedOtherWindows(closeOtherWindows, "loading the new model", result, parent))
        return result;

    setHourglassPointer();
    try {
        ModelFiles::createModelFile(result.path, title);
    } catch (...) {
        setDefaultMousePointer();
        // The model open until now stays open: there is nothing to change to.
        ShowInfo("There was an error creating your new model, please telephoe " + Support::onPhone(), parent);
        result.status = ModelFileResult::Failed;
        return result;
    }
    WriteAuditTrail(kNewModelCaption, "Create New Model", result.path, "Edit");
    setDefaultMousePointer();
    messageBox("The Travonel", "Congratulations " + result.path.trimmed() + " has been created!", MessageButtons::Ok,
               MessageIcon::Information, parent);

    if (loadModel) {
        // Waited for while the current model is still open, as at Change Current Model.
        const auto forgetLock = qScopeGuard([] { session().forgetOpening(); });
        if (session().lockForOpening(result.path) == ModelSession::OpenLock::Cancelled) {
            result.status = ModelFileResult::Done;
            return result;
        }
        closeOpenModel();
        session().strModelPath = result.path;
        OpenCurrentModel();
        writeLoggedOn(kNewModelCaption);
    }
    result.status = ModelFileResult::Done;
    return result;
}

ModelFileResult ModelFileCommands::changeModel(const QString &modelName, const QString &folder, QWidget *parent,
                                               const std::function<bool()> &closeOtherWindows)
{
    ModelFileResult result;
    if (isPlaceholder(modelName.trimmed()))
        return result;
    if (!completeModelName(modelName, folder, result, parent, false))
        return result;
    if (!FileExists(result.path)) {
        ShowInfo("Entered file name does not exist!", parent);
        result.status = ModelFileResult::Refused;
        return result;
    }
    // Waited for while the current model is still open, so that giving up keeps it; the lock
    // taken is the one the open then holds.
    const auto forgetLock = qScopeGuard([] { session().forgetOpening(); });
    if (session().lockForOpening(result.path) == ModelSession::OpenLock::Cancelled)
        return result;
    // A file that cannot be opened as a model is refused while the current model is still open.
    try {
        ModelFiles::checkModelFile(result.path);
    } catch (const DbError &e) {
        ShowInfo(e.message(), parent);
        result.status = ModelFileResult::Refused;
        return result;
    }
    // The windows showing the old model's records go before the model they show.
    if (!closedOtherWindows(closeOtherWindows, "changing the model", result, parent))
        return result;

    setHourglassPointer();
    closeOpenModel();
    session().strModelPath = result.path;
    Settings::setValue("Data", "datapath", result.path);
    Settings::setValue("Data", "modelpath", folder);
    PrepareModelFile(result.path);
    OpenModel(result.path);
    SetMainCaption();
    // A model that turned out busy after all leaves nothing open, and no model menus to show.
    if (session().isOpen())
        ShowModelMenus();
    writeLoggedOn(kChangeModelCaption);
    setDefaultMousePointer();
    result.status = ModelFileResult::Done;
    return result;
}

ModelFileResult ModelFileCommands::takeSnapshot(QWidget *parent)
{
    ModelFileResult result;
    ModelSession &s = session();
    if (!s.isOpen()) {
        ShowInfo("There is no model open to take a snapshot of.", parent);
        result.status = ModelFileResult::Failed;
        return result;
    }
    setHourglassPointer();
    try {
        // A large model takes a while: the copy ticks between its steps, and the window paints.
        LongAction action(QStringLiteral("Taking a snapshot of the model"), parent);
        result.path = ModelFiles::takeSnapshot(*s.dbModel, ModelFiles::snapshotFolder(), ModelFiles::kSnapshotPrefix);
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo("The snapshot could not be taken. " + e.message(), parent);
        result.status = ModelFileResult::Failed;
        return result;
    }
    setDefaultMousePointer();
    result.fileName = QFileInfo(result.path).fileName();
    result.status = ModelFileResult::Done;
    return result;
}

ModelFileResult ModelFileCommands::rollBack(const QString &snapshotName, bool skipSafetyCopy,
                                            const std::function<bool()> &closeOtherWindows, QWidget *parent)
{
    ModelFileResult result;
    const QString name = snapshotName.trimmed();
    if (name.isEmpty())
        return result;
    auto refuse = [&](const QString &message) {
        ShowInfo(message, parent);
        result.status = ModelFileResult::Refused;
        return result;
    };
    auto fail = [&](const QString &message) {
        setDefaultMousePointer();
        ShowInfo(message, parent);
        result.status = ModelFileResult::Failed;
        return result;
    };

    if (!ModelFiles::isPlainFileName(name))
        return refuse(kSnapshotNameMessage);
    const QString folder = ModelFiles::snapshotFolder();
    // Only a snapshot that the folder lists, named exactly as listed, is rolled back.
    if (!ModelFiles::modelFiles(folder).contains(name))
        return refuse("Please choose a snapshot listed in the snapshot folder " + folder + "!");
    result.fileName = name;
    result.path = QDir(folder).filePath(name);

    ModelSession &s = session();
    if (!s.isOpen())
        return refuse("There is no model open to roll back.");
    if (!s.isWritable())
        return refuse("The model is read only, so it cannot be rolled back.");
    const QString modelPath = s.strModelPath.trimmed();
    // Whether another copy has the model open is the file lock's to tell: the users list misses
    // a second copy of one user and keeps users whose copy died. It only names whom to ask.
    auto refuseShared = [&] {
        if (!s.holdsFileLock() || !s.sharedWithOtherCopies())
            return refuse("The model " + modelPath
                          + " cannot be rolled back: whether another copy of the program "
                            "has it open cannot be told, because its lock file "
                          + ModelFileLock::lockFilePath(s.modelFilePath()) + " cannot be used.");
        QStringList others;
        try {
            others = ModelFiles::otherUsersLoggedOn(*s.dbModel);
        } catch (const DbError &) {
        }
        return refuse("The model " + modelPath
                      + " cannot be rolled back while another copy of the program has it "
                        "open. Ask everyone using it to close it first"
                      + (others.isEmpty() ? QString(" (the list of current users names nobody else: it may be a "
                                                    "copy of your own).")
                                          : ": " + others.join(", ") + "."));
    };
    if (!s.holdsFileLock() || s.sharedWithOtherCopies())
        return refuseShared();
    try {
        ModelFiles::checkModelFile(result.path);
    } catch (const DbError &e) {
        return refuse(e.message());
    }

    const ModelFiles::SnapshotFacts facts = ModelFiles::snapshotFacts(result.path);
    const std::optional<QString> ours = [&]() -> std::optional<QString> {
        try {
            return headDepartmentTitle(*s.dbModel);
        } catch (const DbError &) {
            return std::nullopt;
        }
    }();
    const ModelIdentity thisModel = [&] {
        try {
            return ModelIdentities::read(*s.dbModel);
        } catch (const DbError &) {
            return ModelIdentity();
        }
    }();
    if (!AskYesNo("Do you want to roll back the model " + modelPath + " to the snapshot " + name + "?\n\n"
                      + "The snapshot holds " + organisationText(facts.organisation) + " and was taken "
                      + takenText(facts.taken) + ".\n\n"
                      + "Everything in the model will be replaced by what the snapshot holds.",
                  parent))
        return result;
    // The snapshot folder is shared by every model of the folder, and the names cannot tell them
    // apart: another organisation's snapshot, and one of another model or of a model it does not
    // name, are asked about again.
    if (const QString doubt = snapshotDoubt(name, modelPath, facts, ours, thisModel); !doubt.isEmpty()) {
        const int answer = messageBox(kAppTitle,
                                      doubt
                                          + "\n\nRolling back replaces this whole model with what the snapshot "
                                            "holds. Do you still want to roll back?",
                                      MessageButtons::YesNoDefaultNo, MessageIcon::Warning, parent);
        if (answer != AnswerYes)
            return result;
    }
    if (!closedOtherWindows(closeOtherWindows, "rolling back", result, parent))
        return result;
    // Someone may have opened the model while the question was open; from here until the
    // restored model is open again, nobody else can.
    if (!s.holdModelAlone())
        return refuseShared();
    struct ShareAgain
    {
        ModelSession &s;
        ~ShareAgain() { s.shareModelAgain(); }
    } shareAgain{s};
    // The pages the copy read and wrote are not needed once the restored model is open again.
    const auto giveBack = qScopeGuard([] { giveBackFreedMemory(); });

    setHourglassPointer();
    if (!skipSafetyCopy) {
        try {
            ModelFiles::takeSnapshot(*s.dbModel, folder, ModelFiles::kRollBackPrefix);
        } catch (const DbError &e) {
            return fail("The model was not rolled back, because the snapshot of it before the roll back could "
                        "not be taken. "
                        + e.message());
        }
    }
    try {
        ModelFiles::restoreSnapshot(*s.dbModel, result.path);
    } catch (const DbError &e) {
        return fail("The model was not rolled back; it is as it was. " + e.message());
    }
    WriteAuditTrail(kSnapshotCaption, "Roll Back", result.path, "Roll Back");
    // The handles and the log-on start afresh on the restored model.
    closeOpenModel();
    OpenModel(s.strModelPath);
    SetMainCaption();
    ShowModelMenus();
    writeLoggedOn(kSnapshotCaption);
    setDefaultMousePointer();
    result.status = ModelFileResult::Done;
    return result;
}

} // namespace zerv
