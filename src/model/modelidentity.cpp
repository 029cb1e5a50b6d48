#include "model/modelidentity.h"

#include "model/modelfactory.h"
#include "model/schema.h"
#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

namespace zerv::ModelIdentities {

namespace {

constexpr char kNodeField[] = "modelnode";

QString fileNameOf(const QString &modelFile)
{
    return QFileInfo(modelFile).fileName();
}

// The file itself, whatever it is called: a rename keeps it, a copy is another.
QString nodeOf(const QString &modelFile)
{
    struct stat st = {};
    if (stat(QFile::encodeName(modelFile).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

bool hasNodeField(Database &db)
{
    return db.columns(kTable).contains(kNodeField, Qt::CaseInsensitive);
}

// Files of older programs have the table without the node.
void makeTable(Database &db)
{
    ModelFactory::completeTable(db, *modelSchema().table(kTable));
}

} // namespace

ModelIdentity read(Database &db)
{
    ModelIdentity identity;
    if (!db.hasTable(kTable))
        return identity;
    const QString node = hasNodeField(db) ? QString(kNodeField) : QStringLiteral("NULL");
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT modelid, modelfile, %2 FROM \"%1\" WHERE trim(modelid) <> '' ORDER BY _rowid_ LIMIT 1")
            .arg(kTable, node));
    if (rows.isEmpty())
        return identity;
    identity.id = rows.first().value(0).toString().trimmed();
    identity.fileName = rows.first().value(1).toString();
    identity.node = rows.first().value(2).toString();
    return identity;
}

ModelIdentity fresh(const QString &modelFile)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), fileNameOf(modelFile), nodeOf(modelFile)};
}

void write(Database &db, const ModelIdentity &identity)
{
    Database::Transaction transaction(db);
    makeTable(db);
    db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(kTable));
    db.exec(QStringLiteral("INSERT INTO \"%1\" (modelid, modelfile, %2) VALUES (?, ?, ?)").arg(kTable, kNodeField),
            {identity.id, identity.fileName, identity.node});
    transaction.commit();
}

void makeOwn(Database &db, const QString &modelFile)
{
    const ModelIdentity here{QString(), fileNameOf(modelFile), nodeOf(modelFile)};
    // Another file under another name is a copy; the same file renamed, or the same name moved, is
    // this model.
    const auto isOwn = [&](const ModelIdentity &held) {
        return held.isKnown() && (held.fileName == here.fileName || (!held.node.isEmpty() && held.node == here.node));
    };
    const auto upToDate = [&](const ModelIdentity &held) {
        return isOwn(held) && held.fileName == here.fileName && held.node == here.node;
    };
    if (upToDate(read(db)))
        return;
    // Read again inside the write: two copies opening one file at once give it one identity.
    Database::Transaction transaction(db);
    const ModelIdentity held = read(db);
    if (upToDate(held))
        return;
    write(db, isOwn(held) ? ModelIdentity{held.id, here.fileName, here.node} : fresh(modelFile));
    transaction.commit();
}

} // namespace zerv::ModelIdentities
