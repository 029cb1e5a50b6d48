#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace zerv {

class Database;

// Row helpers of the process pad's savers. A key of several fields is sought within its first, its
// scope (a Top Process, a department), as trimmedKeyCondition finds it; a key's other fields, and a
// key of one field, compare as a reader reads them (readerKey). Where several rows hold a key, the
// row it finds is foundrow's: a live one before one marked "D".
namespace padrows {

struct KeyField
{
    const char *field;
    QVariant value;
};
using Key = QList<KeyField>;

bool hasRows(Database &db, const char *table);
// The record state of the row the key finds (empty when it has none); none when no row holds it.
std::optional<QString> found(Database &db, const char *table, const Key &key, bool hasState = true);
// The row the key finds, as found() finds it: its row key and whether it is live (not marked "D").
struct FoundRow
{
    qint64 rowId = 0;
    bool live = false;
};
std::optional<FoundRow> foundRow(Database &db, const char *table, const Key &key);
// The fields a rewrite sets and their values.
using Edit = std::pair<QStringList, QVariantList>;
// What a checked rewrite expects the row to hold as stored, besides being live (not marked "D"):
// each field as the caller read it ("f" IS ?).
using Expected = std::pair<QStringList, QVariantList>;
struct CheckedEdit
{
    Edit edit;
    Expected expected;
};
// Rewrites the row the key finds only while it is live, with the edit made for its row key (edit
// reads no row through these functions), checked as rewriteChecked checks it; answers that row
// key, none when no live row holds the key and nothing was written.
std::optional<qint64> rewriteLive(Database &db, const char *table, const Key &key,
                                  const std::function<CheckedEdit(qint64 rowId)> &edit);
// Rewrites one row by its row key only where it is live and holds what is expected: the statement
// says so and the rows it changed are counted. A row that does not (the file is not as it was
// read) throws DbError, and the save rolls back rather than write over it.
void rewriteChecked(Database &db, const char *table, qint64 rowId, const Edit &edit, const Expected &expected = {});
// Rewrites the fields of the row the key finds in one statement; answers whether a row was found.
bool rewrite(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values,
             bool hasState = true);
// found() and then rewrite() of what it found, seeking the key once.
bool rewriteFound(Database &db, const char *table, const Key &key, const QStringList &fields,
                  const QVariantList &values);
void insert(Database &db, const char *table, const QStringList &fields, const QVariantList &values);
// rewrite, or insert the row (every field it gets) when no row holds the key; answers true when
// a row was added.
bool upsert(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values,
            const QStringList &newFields, const QVariantList &newValues);

// Rewrites the fields of one row by its row key, unchecked: a row this user added or met again.
void rewriteRow(Database &db, const char *table, qint64 rowId, const QStringList &fields, const QVariantList &values);

// While one lives, the functions above read the rows they seek on its database once per table and
// scope (the rows sharing the key's first field, or the whole table for a one-field key), find
// keys there and write the rows they found by row key: a save walk seeks thousands of keys.
// Rewrites that set whole numbers and a record state of "A" or "E" are held back and written
// together, per table in one statement, before anything else here reads or writes that table.
// Code that reads or writes those tables by other means during the walk (cascades, re-add
// checks, its own statements) calls writeRows() before it and forgetRows() after it; the walk
// calls writeRows() at its end.
class WalkRows
{
public:
    explicit WalkRows(Database &db);
    ~WalkRows();
    WalkRows(const WalkRows &) = delete;
    WalkRows &operator=(const WalkRows &) = delete;
};
void writeRows();
void forgetRows();

} // namespace padrows

} // namespace zerv
