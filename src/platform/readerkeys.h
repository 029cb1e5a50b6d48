#pragma once

#include <QHash>
#include <QList>
#include <QString>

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

// The reader's keys (readerKey) of the names in tables' text fields, for the checks that a name
// is one a record holds already: SQLite's NOCASE cannot find them, so a field's names are read once
// per connection and kept. This connection's changes reach them row by row through its update
// hook (and its rollbacks); another connection's commit, a change of the schema or a change the
// hook does not see (a delete of a whole table) has the field read again.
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

    // From the connection's hooks.
    void noteRow(const char *database, const char *table, qint64 rowId);
    void noteRollback();

private:
    struct Field;
    Field &field(const QString &table, const QString &field);
    void bringUpToDate(Field &f);
    void load(Field &f);
    void reread(Field &f);

    Database &m_db;
    std::vector<std::unique_ptr<Field>> m_fields;
    qint64 m_hookedRows = 0; // rows the update hook reported
};

} // namespace zerv
