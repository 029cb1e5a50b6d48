#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace zerv {

class Database;

// A row whose text field reads as a name reads.
struct NameHolder
{
    qint64 row = 0;
    QString text;  // the field as stored
    QString state; // its recstate; null where the table has none
};

// Where field holds key with blanks around it cut, written so that the field's NOCASE index finds
// the rows rather than a walk over the table: the range of values that begin with the key in
// NOCASE's letter case and go on, if at all, with a blank and what sorts before "!" (so no name
// that goes on with a word of its own: only blanks may follow, and a blank sorts before "!"), and
// the range of values that begin with a blank, of which trim(field) = key picks the rows. Field
// and key are SQL expressions: a quoted column, "?", another table's column.
QString keyRange(const QString &field, const QString &key);
QString blankFirstRange(const QString &field);
// The whole condition, in any letter case (trim(field) = key COLLATE NOCASE) or, with caseCounts,
// as the key is spelt. With key "?" it takes three parameters: trimmedKeyParams(key).
QString trimmedKeyCondition(const QString &field, const QString &key = QStringLiteral("?"), bool caseCounts = false);
QVariantList trimmedKeyParams(const QString &trimmedKey);

// The records whose names in a table's text field read as a name reads (readerKey). A name of
// plain ASCII is found as SQLite's NOCASE finds it, through the field's index; the others (an
// accent, a full-width letter, a line break, a no-break space) NOCASE cannot find, so those a
// field holds are read once per connection and kept by their keys. This connection's changes
// reach them row by row through its update hook (and its rollbacks); another connection's commit,
// a change of the schema or a change the hook does not see (a delete of a whole table) has the
// field's stored bytes read again, and only the names whose bytes changed keyed again; another
// connection's commit that left the field's index as it was (its pages read raw say so) has
// nothing read again. A name of plain ASCII with a run of blanks is kept as those are.
class ReaderKeys
{
public:
    explicit ReaderKeys(Database &db);
    ~ReaderKeys();
    ReaderKeys(const ReaderKeys &) = delete;
    ReaderKeys &operator=(const ReaderKeys &) = delete;

    // The rows of table whose field's reader's key is key (made by readerKey), in row order. Table
    // and field are the program's own names. Throws DbError.
    QList<NameHolder> holders(const QString &table, const QString &field, const QString &key);

    // The names whose keys were worked out so far, and the names read from the tables so far:
    // what the checks read again (tests, benchmarks).
    qint64 keyedNames() const { return m_keyedNames; }
    qint64 readNames() const { return m_readNames; }

    // From the connection's hooks, and as a transaction begins.
    void noteRow(const char *database, const char *table, qint64 rowId);
    void noteRollback();
    void noteBegin();
    // After this connection's commit or rollback of a whole transaction.
    void noteTransactionEnd();

private:
    struct Field;
    Field &field(const QString &table, const QString &field);
    // committed: no transaction was open when the caller asked.
    void bringUpToDate(Field &f, bool committed);
    void load(Field &f);
    void reread(Field &f);
    size_t keyOf(const QString &text);
    qint64 indexRootOf(const Field &f);

    Database &m_db;
    std::vector<std::unique_ptr<Field>> m_fields;
    qint64 m_hookedRows = 0; // rows the update hook reported
    qint64 m_keyedNames = 0;
    qint64 m_readNames = 0;
    bool m_othersCommit = false; // another connection's commit was seen
};

} // namespace zerv
