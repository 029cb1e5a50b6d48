#pragma once

// The tables, fields and indexes a record handle works over, and the text form they are read from.

#include <QList>
#include <QString>
#include <QStringList>

namespace zerv {

enum class FieldType { Text, Memo, Byte, Int, Long, Counter, Single, Double, Currency, YesNo, Date, DateTime, Blob };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // text fields only

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    bool isNumeric() const;
    QString sqlType() const;
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QString handle; // the shared record handle's name ("rsDepartments"); empty for side databases
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    const FieldDef *field(const QString &name) const; // letter case ignored
    const IndexDef *index(const QString &name) const; // letter case ignored
    // The column that holds the row's own integer key (a counter field, or our own).
    QString keyColumn() const;
    // The name of the physical index: index names are global in one SQLite file.
    QString physicalIndexName(const IndexDef &index) const;
    QString createTableSql() const;
    QString createIndexSql(const IndexDef &index) const;
};

struct SchemaDef
{
    QList<TableDef> tables;
    const TableDef *table(const QString &name) const; // letter case ignored
};

// Parses the schema text: "table <name> <handle>", "field <name> <type>", "index <name> <cols> [unique]".
// Throws DbError on a line it cannot read.
SchemaDef parseSchema(const QString &text);

} // namespace zerv
