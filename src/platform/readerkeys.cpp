#include "platform/readerkeys.h"

#include "platform/database.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace zerv {

namespace {

// Rows noted one by one up to this many (or a quarter of the field's rows); past it the field is
// read again whole, which then costs less.
constexpr size_t kNotedRows = 2048;

} // namespace

struct ReaderKeys::Field
{
    QString table;
    QString field;
    QByteArray tableUtf8;
    bool hasState = false;
    QHash<QString, QList<qint64>> byKey; // each list in row order
    QHash<qint64, NameHolder> rows;
    // Rows changed since the keys were last brought up to date, to read again.
    std::vector<qint64> changed;
    bool readAll = true;
    // Rows changed in the open transaction: a rollback takes them back without a word from the
    // update hook. Unknown when the field was first read inside the transaction.
    std::vector<qint64> inTransaction;
    bool transactionUnknown = false;
    // What the keys were read under.
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    qint64 unhooked = -1;

    size_t notedLimit() const { return std::max(kNotedRows, size_t(rows.size()) / 4); }

    void note(qint64 rowId)
    {
        if (!readAll) {
            changed.push_back(rowId);
            if (changed.size() > notedLimit()) {
                readAll = true;
                changed.clear();
            }
        }
        if (!transactionUnknown) {
            inTransaction.push_back(rowId);
            if (inTransaction.size() > notedLimit()) {
                transactionUnknown = true;
                inTransaction.clear();
            }
        }
    }

    void remove(qint64 rowId)
    {
        const auto it = rows.find(rowId);
        if (it == rows.end())
            return;
        const QString key = readerKey(it->text);
        const auto holders = byKey.find(key);
        if (holders != byKey.end()) {
            holders->removeOne(rowId);
            if (holders->isEmpty())
                byKey.erase(holders);
        }
        rows.erase(it);
    }

    void insert(NameHolder holder)
    {
        QList<qint64> &held = byKey[readerKey(holder.text)];
        held.insert(std::lower_bound(held.begin(), held.end(), holder.row), holder.row);
        rows.insert(holder.row, std::move(holder));
    }
};

ReaderKeys::ReaderKeys(Database &db)
    : m_db(db)
{
}

ReaderKeys::~ReaderKeys() = default;

ReaderKeys::Field &ReaderKeys::field(const QString &table, const QString &field)
{
    for (const std::unique_ptr<Field> &f : m_fields) {
        if (f->table.compare(table, Qt::CaseInsensitive) == 0 && f->field.compare(field, Qt::CaseInsensitive) == 0)
            return *f;
    }
    auto f = std::make_unique<Field>();
    f->table = table;
    f->field = field;
    f->tableUtf8 = table.toUtf8();
    // Changes made before now in an open transaction were not noted.
    f->transactionUnknown = !sqlite3_get_autocommit(m_db.sql().getHandle());
    m_fields.push_back(std::move(f));
    return *m_fields.back();
}

void ReaderKeys::noteRow(const char *database, const char *table, qint64 rowId)
{
    ++m_hookedRows;
    if (std::strcmp(database, "main") != 0)
        return;
    for (const std::unique_ptr<Field> &f : m_fields) {
        if (sqlite3_stricmp(table, f->tableUtf8.constData()) == 0)
            f->note(rowId);
    }
}

void ReaderKeys::noteRollback()
{
    for (const std::unique_ptr<Field> &f : m_fields) {
        if (f->transactionUnknown) {
            f->readAll = true;
            f->changed.clear();
        } else if (!f->readAll) {
            f->changed.insert(f->changed.end(), f->inTransaction.begin(), f->inTransaction.end());
        }
    }
}

void ReaderKeys::load(Field &f)
{
    f.byKey.clear();
    f.rows.clear();
    f.hasState = m_db.columns(f.table).contains(QStringLiteral("recstate"), Qt::CaseInsensitive);
    RawQuery q(m_db, QStringLiteral("SELECT _rowid_, %1, %2 FROM %3 WHERE %1 IS NOT NULL")
                         .arg(quoted(f.field), f.hasState ? QStringLiteral("recstate") : QStringLiteral("NULL"),
                              quoted(f.table)));
    while (q.step())
        f.insert({q.integer(0), q.textOrNull(1), q.textOrNull(2)});
}

void ReaderKeys::reread(Field &f)
{
    std::sort(f.changed.begin(), f.changed.end());
    f.changed.erase(std::unique(f.changed.begin(), f.changed.end()), f.changed.end());
    RawQuery q(m_db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE _rowid_ = ?1 AND %1 IS NOT NULL")
                         .arg(quoted(f.field), f.hasState ? QStringLiteral("recstate") : QStringLiteral("NULL"),
                              quoted(f.table)));
    for (const qint64 rowId : f.changed) {
        f.remove(rowId);
        q.bindInteger(1, rowId);
        if (q.step())
            f.insert({rowId, q.textOrNull(0), q.textOrNull(1)});
        q.reset();
    }
}

void ReaderKeys::bringUpToDate(Field &f)
{
    const bool committed = sqlite3_get_autocommit(m_db.sql().getHandle()) != 0;
    Database::ReadScope read(m_db);
    const qint64 dataVersion = m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    const qint64 schemaVersion = m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    // A delete of a whole table changes rows the update hook never hears of.
    const qint64 unhooked = sqlite3_total_changes64(m_db.sql().getHandle()) - m_hookedRows;
    if (dataVersion != f.dataVersion || schemaVersion != f.schemaVersion || unhooked != f.unhooked)
        f.readAll = true;
    if (f.readAll) {
        f.changed.clear();
        load(f);
        f.readAll = false;
    } else if (!f.changed.empty()) {
        reread(f);
    }
    f.changed.clear();
    f.dataVersion = dataVersion;
    f.schemaVersion = schemaVersion;
    f.unhooked = unhooked;
    if (committed) {
        f.inTransaction.clear();
        f.transactionUnknown = false;
    }
}

QList<NameHolder> ReaderKeys::holders(const QString &table, const QString &fieldName, const QString &key)
{
    Field &f = field(table, fieldName);
    try {
        bringUpToDate(f);
    } catch (...) {
        f.readAll = true;
        throw;
    }
    QList<NameHolder> out;
    for (const qint64 rowId : f.byKey.value(key))
        out.append(f.rows.value(rowId));
    return out;
}

} // namespace zerv
