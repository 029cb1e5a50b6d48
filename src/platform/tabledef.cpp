/*
 * Turns a schema text into table definitions and those definitions into SQLite statements.
 * parseSchema() reads line by line, and field and index lines belong to the table line last read,
 * so order matters: table, then its fields, then the indexes over them. The definitions then give
 * the CREATE statements, with sqlType() choosing each column's storage and keyColumn() the row
 * key. Faults in the text are thrown as DbError with their line number.
 */
#include "platform/tabledef.h"

#include "platform/dberror.h"

#include <QRegularExpression>

namespace zerv {

// The key column given to a table that declares no Counter field.
static const char kOwnKeyColumn[] = "zrowid";

// Currency and YesNo count as numbers, as sqlType() stores both as integers. Dates, text and blobs
// do not, nor does a type missing from this list.
bool FieldDef::isNumeric() const
{
    switch (type) {
    case FieldType::Byte:
    case FieldType::Int:
    case FieldType::Long:
    case FieldType::Counter:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::YesNo:
        return true;
    default:
        return false;
    }
}

QString FieldDef::sqlType() const
{
    switch (type) {
    case FieldType::Text:
        // A size of 0 or less means 255. SQLite does not enforce the number, so a length limit has
        // to be kept by the code that writes the field.
        return QString("TEXT(%1)").arg(size > 0 ? size : 255);
    case FieldType::Memo:
        return "TEXT";
    // A number nobody gave stays empty (Null): the windows show their own text or value for it,
    // never a 0 nobody typed.
    case FieldType::Byte:
    case FieldType::Int:
    case FieldType::Long:
        return "INTEGER";
    case FieldType::Counter:
        // This exact wording makes the column SQLite's own row id, so a new row that leaves it
        // empty is numbered by the database.
        return "INTEGER PRIMARY KEY";
    case FieldType::Single:
    case FieldType::Double:
        return "REAL";
    // Money is kept exact: ten-thousandths in an integer.
    case FieldType::Currency:
        // An amount of 12.5 is therefore stored as 125000, and readers must divide by 10000.
        return "INTEGER";
    // A yes/no field is never empty: No until set.
    case FieldType::YesNo:
        return "INTEGER NOT NULL DEFAULT 0";
    case FieldType::Date:
        return "DATE";
    case FieldType::DateTime:
        return "DATETIME";
    case FieldType::Blob:
        return "BLOB";
    }
    return "TEXT";
}

// Finds the first item whose name matches in any letter case, or null. The pointer goes into the
// list and holds only while the list is not changed.
template<typename T>
static const T *findByName(const QList<T> &list, const QString &name)
{
    for (const T &item : list) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

const FieldDef *TableDef::field(const QString &name) const
{
    return findByName(fields, name);
}

const IndexDef *TableDef::index(const QString &name) const
{
    return findByName(indexes, name);
}

// The first Counter field is the key; a table without one falls back to the added column, which
// createTableSql() then has to create.
QString TableDef::keyColumn() const
{
    for (const FieldDef &f : fields) {
        if (f.type == FieldType::Counter)
            return f.name;
    }
    return kOwnKeyColumn;
}

QString TableDef::physicalIndexName(const IndexDef &index) const
{
    // SQLite keeps index names unique across the whole database, not per table, so the table's
    // name goes in front: index "byName" of "people" becomes "people__byName".
    return name + "__" + index.name;
}

QString TableDef::createTableSql() const
{
    QStringList columns;
    if (keyColumn() == kOwnKeyColumn)
        columns.append(QString("\"%1\" INTEGER PRIMARY KEY").arg(kOwnKeyColumn));
    for (const FieldDef &f : fields)
        columns.append(QString("\"%1\" %2").arg(f.name, f.sqlType()));
    // Both values go into one arg() call, which fills the places in a single pass; a "%1" inside a
    // name is not filled again. IF NOT EXISTS means an existing table is left as it is, even when
    // its fields differ from these.
    return QString("CREATE TABLE IF NOT EXISTS \"%1\" (%2)").arg(name, columns.join(", "));
}

QString TableDef::createIndexSql(const IndexDef &index) const
{
    QStringList terms;
    for (const QString &column : index.columns) {
        const FieldDef *f = field(column);
        // Text columns are indexed under NOCASE, so a unique index treats "Smith" and "SMITH" as
        // the same value, and a lookup needs the same collation to use the index. The name is
        // written as the field declares it, whatever case the index line used.
        terms.append(f && f->isText() ? QString("\"%1\" COLLATE NOCASE").arg(f->name)
                                      : QString("\"%1\"").arg(f ? f->name : column));
    }
    return QString("CREATE %1INDEX IF NOT EXISTS \"%2\" ON \"%3\" (%4)")
        .arg(index.unique ? "UNIQUE " : "", physicalIndexName(index), name, terms.join(", "));
}

const TableDef *SchemaDef::table(const QString &name) const
{
    return findByName(tables, name);
}

// Type words match in any letter case: "Text(40)" gives a text field of size 40, and a bare "text"
// gets 255. The error quotes the type as it was written.
static FieldDef parseField(const QString &name, const QString &typeText, int lineNo)
{
    static const QRegularExpression textSize("^text\\((\\d+)\\)$", QRegularExpression::CaseInsensitiveOption);
    FieldDef f;
    f.name = name;
    const QString t = typeText.toLower();
    if (auto m = textSize.match(t); m.hasMatch()) {
        f.type = FieldType::Text;
        f.size = m.captured(1).toInt();
    } else if (t == "text") {
        f.type = FieldType::Text;
        f.size = 255;
    } else {
        static const QList<QPair<QString, FieldType>> kinds
            = {{"memo", FieldType::Memo},     {"byte", FieldType::Byte},         {"int", FieldType::Int},
               {"long", FieldType::Long},     {"counter", FieldType::Counter},   {"single", FieldType::Single},
               {"double", FieldType::Double}, {"currency", FieldType::Currency}, {"yesno", FieldType::YesNo},
               {"date", FieldType::Date},     {"datetime", FieldType::DateTime}, {"blob", FieldType::Blob}};
        bool found = false;
        for (const auto &[word, kind] : kinds) {
            if (word == t) {
                f.type = kind;
                found = true;
            }
        }
        if (!found)
            throw DbError(QString("Schema line %1: unknown field type \"%2\".").arg(lineNo).arg(typeText));
    }
    return f;
}

SchemaDef parseSchema(const QString &text)
{
    SchemaDef schema;
    int lineNo = 0;
    for (const QString &raw : text.split('\n')) {
        // Counted before blank lines and # comments are skipped, so the number in an error matches
        // the line in the text.
        ++lineNo;
        // Trimming also removes the carriage return of a text with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList words = line.split(QRegularExpression("\\s+"));
        const QString &verb = words.first();
        if (verb == "table" && (words.size() == 2 || words.size() == 3)) {
            TableDef t;
            t.name = words.at(1);
            // A "-" stands for no handle and leaves the field at its default.
            if (words.size() == 3 && words.at(2) != "-")
                t.handle = words.at(2);
            schema.tables.append(t);
        } else if (schema.tables.isEmpty()) {
            // Reached by any other line while there is no table yet, which is what makes the calls
            // to last() below valid.
            throw DbError(QString("Schema line %1: a field or index before any table.").arg(lineNo));
        } else if (verb == "field" && words.size() == 3) {
            TableDef &t = schema.tables.last();
            // The first declaration of a name wins, in any letter case. A repeat is passed over
            // without its type being read, so a bad type there raises no error.
            if (!t.field(words.at(1)))
                t.fields.append(parseField(words.at(1), words.at(2), lineNo));
        } else if (verb == "index" && (words.size() == 3 || words.size() == 4)) {
            IndexDef index;
            index.name = words.at(1);
            // The columns are one word split at commas, as in "surname,forename"; a space after
            // the comma would make them two words.
            index.columns = words.at(2).split(',', Qt::SkipEmptyParts);
            index.unique = words.size() == 4 && words.at(3) == "unique";
            TableDef &t = schema.tables.last();
            for (const QString &c : index.columns) {
                // Fields must stand above the indexes that use them, since only those read so far
                // are known here.
                if (!t.field(c))
                    throw DbError(
                        QString("Schema line %1: index %2 names an unknown field %3.").arg(lineNo).arg(index.name, c));
            }
            if (!t.index(index.name))
                t.indexes.append(index);
        } else {
            throw DbError(QString("Schema line %1: cannot read \"%2\".").arg(lineNo).arg(line));
        }
    }
    return schema;
}

} // namespace zerv
