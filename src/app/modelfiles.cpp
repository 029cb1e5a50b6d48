#include "app/modelfiles.h"

#include "model/modelfactory.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "platform/systeminfo.h"
#include "platform/settings.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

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

// Copies every page of the source into the destination in one step: the destination either ends
// up a copy of the source or, on failure, stays as it was.
void backupDatabase(SQLite::Database &destination, SQLite::Database &source)
{
    SQLite::Backup backup(destination, source);
    for (int attempt = 0;; ++attempt) {
        const int rc = backup.executeStep(-1);
        if (rc == SQLITE_DONE)
            return;
        if (attempt >= kBusyRetries)
            throw DbError("The model is in use by another copy of the program; please try again.",
                          DbError::Conflict);
        QThread::msleep(kBusyWaitMs);
    }
}

QString describe(const SQLite::Exception &e)
{
    return QString::fromUtf8(e.what());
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

bool ModelFiles::isPlainFileName(const QString &name)
{
    return !name.contains('/') && !name.contains('\\') && !name.contains("..")
        && !name.contains(QChar(0));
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
    const QString title = organisation.trimmed().left(kHeadTitleLength);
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

QString ModelFiles::snapshotFolder()
{
    const QString modelFolder = Settings::value("Data", "modelpath", "No Default File").trimmed();
    if (modelFolder.isEmpty() || modelFolder == "No Default File")
        return {};
    return QDir(modelFolder).filePath("snapshots");
}

QString ModelFiles::snapshotName(const QString &prefix, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return prefix + QString::number(d.day()) + QString::number(d.month()) + QString::number(d.year())
        + "_taken_at_" + QString::number(t.hour()) + QString::number(t.minute()) + ".mdb";
}

QString ModelFiles::freeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString stem = name.left(name.size() - suffix.size());
    for (int n = 2;; ++n) {
        const QString candidate = QString("%1_%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QString ModelFiles::takeSnapshot(Database &model, const QString &folder, const QString &prefix,
                                 const QDateTime &when)
{
    if (folder.isEmpty())
        throw DbError("No model folder is remembered, so there is no snapshot folder.");
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkdir(folder))
        throw DbError(QString("The snapshot folder \"%1\" could not be created.").arg(folder));

    // The file is created exclusively: a snapshot never overwrites another one.
    const QString base = snapshotName(prefix, when);
    QString path;
    for (;;) {
        path = dir.filePath(freeFileName(folder, base));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(path))
            throw DbError(QString("The snapshot \"%1\" could not be written: %2").arg(path, file.errorString()));
    }
    try {
        SQLite::Database copy(fileName(path), SQLite::OPEN_READWRITE);
        backupDatabase(copy, model.sql());
    } catch (const SQLite::Exception &e) {
        QFile::remove(path);
        throw DbError(QString("The snapshot \"%1\" could not be written: %2").arg(path, describe(e)));
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

void ModelFiles::checkModelFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QString("\"%1\" does not exist.").arg(path));
    try {
        Database db(path, Database::OpenMode::ReadOnly);
        if (db.scalar("PRAGMA quick_check").toString() != "ok" || !db.hasTable("departments"))
            throw DbError(QString("\"%1\" is not a model file or is damaged.").arg(path), DbError::NotADatabase);
    } catch (const DbError &e) {
        if (e.kind() == DbError::NotADatabase)
            throw;
        throw DbError(QString("\"%1\" is not a model file or is damaged.").arg(path), DbError::NotADatabase);
    }
}

void ModelFiles::restoreSnapshot(Database &model, const QString &snapshotPath)
{
    checkModelFile(snapshotPath);
    if (sameFile(snapshotPath, model.path()))
        throw DbError("The snapshot is the open model itself.");
    if (model.transactionDepth() > 0)
        throw DbError("The model is being written; please try again.", DbError::Conflict);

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

QStringList ModelFiles::otherUsersLoggedOn(Database &model)
{
    const QString me = GetWindowsUserName().trimmed().left(200);
    const QString machine = GetMachineName().trimmed();
    QStringList others;
    for (const QVariantList &row :
         model.rows("SELECT UserName, currentmachine, loggedin FROM tblCurrentUsers")) {
        if (row.value(2).toInt() == 0)
            continue;
        const QString user = row.value(0).toString().trimmed();
        const QString at = row.value(1).toString().trimmed();
        if (user.compare(me, Qt::CaseInsensitive) == 0 && at.compare(machine, Qt::CaseInsensitive) == 0)
            continue;
        others.append(at.isEmpty() ? user : QString("%1 on %2").arg(user, at));
    }
    return others;
}

} // namespace zerv
