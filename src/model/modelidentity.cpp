#include "model/modelidentity.h"

#include "model/schema.h"
#include "platform/database.h"

#include <QFileInfo>
#include <QUuid>

namespace zerv::ModelIdentities {

namespace {

QString fileNameOf(const QString &modelFile)
{
    return QFileInfo(modelFile).fileName();
}

void makeTable(Database &db)
{
    if (!db.hasTable(kTable))
        db.exec(modelSchema().table(kTable)->createTableSql());
}

} // namespace

ModelIdentity read(Database &db)
{
    ModelIdentity identity;
    if (!db.hasTable(kTable))
        return identity;
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("SELECT modelid, modelfile FROM \"%1\" WHERE trim(modelid) <> '' ORDER BY _rowid_ LIMIT 1")
                    .arg(kTable));
    if (rows.isEmpty())
        return identity;
    identity.id = rows.first().value(0).toString().trimmed();
    identity.fileName = rows.first().value(1).toString();
    return identity;
}

ModelIdentity fresh(const QString &modelFile)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), fileNameOf(modelFile)};
}

void write(Database &db, const ModelIdentity &identity)
{
    Database::Transaction transaction(db);
    makeTable(db);
    db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(kTable));
    db.exec(QStringLiteral("INSERT INTO \"%1\" (modelid, modelfile) VALUES (?, ?)").arg(kTable),
            {identity.id, identity.fileName});
    transaction.commit();
}

void makeOwn(Database &db, const QString &modelFile)
{
    const auto isOwn = [&] {
        const ModelIdentity held = read(db);
        return held.isKnown() && held.fileName == fileNameOf(modelFile);
    };
    if (isOwn())
        return;
    // Read again inside the write: two copies opening one file at once give it one identity.
    Database::Transaction transaction(db);
    if (isOwn())
        return;
    write(db, fresh(modelFile));
    transaction.commit();
}

} // namespace zerv::ModelIdentities
