#include "model/modelfactory.h"

#include "model/modelidentity.h"
#include "model/schema.h"
#include "platform/database.h"

#include <QFileInfo>
#include <QSet>

namespace zerv {

void ModelFactory::createModel(const QString &path)
{
    createDatabase(path, modelSchema());
}

void ModelFactory::createDatabase(const QString &path, const SchemaDef &schema)
{
    if (QFileInfo::exists(path))
        throw DbError(QString("The file \"%1\" already exists; it is not replaced.").arg(path));
    Database db(path, Database::OpenMode::Create);
    upgrade(db, schema);
}

void ModelFactory::upgradeModel(const QString &path)
{
    Database db(path, Database::OpenMode::ReadWrite);
    requireModel(db);
    upgrade(db, modelSchema());
}

bool ModelFactory::isModel(Database &db)
{
    return db.hasTable("departments");
}

void ModelFactory::requireModel(Database &db)
{
    if (!isModel(db))
        throw DbError(notAModelFileText(db.path()), DbError::NotADatabase);
}

QStringList ModelFactory::missingTables(Database &db)
{
    QSet<QString> present;
    for (const QVariantList &row : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'"))
        present.insert(row.value(0).toString().toLower());
    QStringList missing;
    for (const TableDef &table : modelSchema().tables) {
        // The file's own identity is no table of the windows: it is made when missing, without a word.
        if (table.name == ModelIdentities::kTable)
            continue;
        if (!present.contains(table.name.toLower()))
            missing.append(table.name);
    }
    return missing;
}

// Whether the file lacks a table, field or index of the schema, read from its schema alone.
static bool lacksAnything(Database &db, const SchemaDef &schema)
{
    QSet<QString> present;
    for (const QVariantList &row : db.rows("SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'index')"))
        present.insert(row.value(0).toString());
    for (const TableDef &table : schema.tables) {
        if (!present.contains(table.name.toLower()))
            return true;
        for (const IndexDef &index : table.indexes) {
            if (!present.contains(table.physicalIndexName(index).toLower()))
                return true;
        }
        QSet<QString> columns;
        for (const QString &c : db.columns(table.name))
            columns.insert(c.toLower());
        for (const FieldDef &f : table.fields) {
            if (f.type != FieldType::Counter && !columns.contains(f.name.toLower()))
                return true;
        }
    }
    return false;
}

void ModelFactory::upgrade(Database &db, const SchemaDef &schema)
{
    // A file that lacks nothing is neither written nor read through by the check below, which
    // reads every page: on a large model that is most of the time the program takes to start.
    if (!lacksAnything(db, schema))
        return;
    const QString check = db.scalar("PRAGMA quick_check").toString();
    if (check != "ok")
        throw DbError(QString("\"%1\" is damaged (%2); it was left as it is.").arg(db.path(), check),
                      DbError::NotADatabase);
    Database::Transaction transaction(db);
    for (const TableDef &table : schema.tables)
        completeTable(db, table);
    transaction.commit();
}

void ModelFactory::completeTable(Database &db, const TableDef &table)
{
    if (!db.hasTable(table.name)) {
        db.exec(table.createTableSql());
    } else {
        QSet<QString> present;
        for (const QString &c : db.columns(table.name))
            present.insert(c.toLower());
        for (const FieldDef &f : table.fields) {
            if (present.contains(f.name.toLower()) || f.type == FieldType::Counter)
                continue;
            // SQLite cannot add a NOT NULL column without a default: the yes/no default covers it.
            db.exec(QString("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(table.name, f.name, f.sqlType()));
        }
    }
    for (const IndexDef &index : table.indexes)
        db.exec(table.createIndexSql(index));
}

void ModelFactory::createTables(Database &db, const SchemaDef &schema)
{
    for (const TableDef &table : schema.tables)
        db.exec(table.createTableSql());
}

void ModelFactory::createIndexes(Database &db, const SchemaDef &schema)
{
    for (const TableDef &table : schema.tables) {
        for (const IndexDef &index : table.indexes)
            db.exec(table.createIndexSql(index));
    }
}

} // namespace zerv
