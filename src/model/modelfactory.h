#pragma once

#include <QString>
#include <QStringList>

namespace zerv {

class Database;
struct SchemaDef;
struct TableDef;

// Makes model files: creates a new one with every table and index, or brings an existing one up
// to date by adding what is missing. It never drops a table, a field or a row.
class ModelFactory
{
public:
    // Refuses a path that already exists. Throws DbError.
    static void createModel(const QString &path);
    static void createDatabase(const QString &path, const SchemaDef &schema);
    // Adds missing tables, fields and indexes. A file that is not an SQLite database or holds no
    // model (isModel), or is damaged where something must be added, is refused
    // (DbError::NotADatabase) and left untouched; a file that lacks nothing is only read.
    static void upgradeModel(const QString &path);
    // Whether the database holds a model: every model, however old, has its departments table.
    // An empty file, or an SQLite database of something else, has none.
    static bool isModel(Database &db);
    // Throws DbError::NotADatabase, naming the file, when it holds no model.
    static void requireModel(Database &db);
    static void upgrade(Database &db, const SchemaDef &schema);
    // Makes the table, or adds the fields and indexes it lacks, without the damage check: for a
    // caller about to write that one table. Run inside the caller's transaction.
    static void completeTable(Database &db, const TableDef &table);
    // A new file made in two halves, for a caller that fills the tables in between: an index
    // built over the rows already in costs far less than one kept up to date row by row. Run
    // inside the caller's transaction; together they make what createDatabase makes.
    static void createTables(Database &db, const SchemaDef &schema);
    static void createIndexes(Database &db, const SchemaDef &schema);
    // The model's tables that the file lacks, in the model's order (the file's identity aside).
    static QStringList missingTables(Database &db);
};

} // namespace zerv
