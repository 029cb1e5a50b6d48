#include "platform/readerkeys.h"

#include "platform/database.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace zerv {

namespace {

// Rows noted one by one up to this many, or a quarter of the rows the field was last read from;
// past it the field's names are read again whole, which then costs less.
constexpr size_t kNotedRows = 512;

} // namespace

QString trimmedKeyCondition(const QString &field)
{
    // Its rows are those that begin with the key (then only blanks may follow, and a blank sorts
    // before "!") and those that begin with a blank; the trim picks them.
    const QString f = quoted(field);
    return QStringLiteral("((%1 >= ?1 COLLATE NOCASE AND %1 < ?2 COLLATE NOCASE) OR (%1 >= ' ' COLLATE NOCASE AND "
                          "%1 < '!' COLLATE NOCASE)) AND trim(%1) = ?1 COLLATE NOCASE")
        .arg(f);
}

QVariantList trimmedKeyParams(const QString &trimmedKey)
{
    return {trimmedKey, trimmedKey + QLatin1Char('!')};
}

struct ReaderKeys::Field
{
    QString table;
    QString field;
    QByteArray tableUtf8;
    bool hasState = false;
    // The names that are not plain ASCII, by their keys (each list in row order), and each such
    // row's key.
    QHash<QString, QList<qint64>> byKey;
    QHash<qint64, QString> keys;
    size_t rowsRead = 0; // by the last whole read
    // Rows changed since the names were last brought up to date, to read again.
    std::vector<qint64> changed;
    bool readAll = true;
    // Rows changed in the open transaction: a rollback takes them back without a word from the
    // update hook. Unknown when the field was first asked for inside the transaction.
    std::vector<qint64> inTransaction;
    bool transactionUnknown = false;
    // What the names were read under.
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    qint64 unhooked = -1;

    size_t notedLimit() const { return std::max(kNotedRows, rowsRead / 4); }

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
        const auto it = keys.find(rowId);
        if (it == keys.end())
            return;
        const auto holders = byKey.find(*it);
        if (holders != byKey.end()) {
            holders->removeOne(rowId);
            if (holders->isEmpty())
                byKey.erase(holders);
        }
        keys.erase(it);
    }

    // Keeps the row's name when NOCASE cannot find it.
    void keep(qint64 rowId, const QString &text)
    {
        if (isPrintableAscii(text))
            return;
        const QString key = readerKey(text);
        QList<qint64> &held = byKey[key];
        held.insert(std::lower_bound(held.begin(), held.end(), rowId), rowId);
        keys.insert(rowId, key);
    }

    QString stateColumn() const { return hasState ? QStringLiteral("recstate") : QStringLiteral("NULL"); }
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

void ReaderKeys::noteBegin()
{
    for (const std::unique_ptr<Field> &f : m_fields) {
        f->inTransaction.clear();
        f->transactionUnknown = false;
    }
}

void ReaderKeys::load(Field &f)
{
    f.byKey.clear();
    f.keys.clear();
    f.hasState = m_db.columns(f.table).contains(QStringLiteral("recstate"), Qt::CaseInsensitive);
    // Only the row and the name: the field's index holds both, and SQLite walks it, not the table.
    // The stored bytes tell a plain name without decoding it.
    RawQuery q(m_db, QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE %1 IS NOT NULL").arg(quoted(f.field), quoted(f.table)));
    f.rowsRead = 0;
    while (q.step()) {
        ++f.rowsRead;
        if (!isPrintableAscii(q.bytes(1)))
            f.keep(q.integer(0), q.textOrNull(1));
    }
}

void ReaderKeys::reread(Field &f)
{
    std::sort(f.changed.begin(), f.changed.end());
    f.changed.erase(std::unique(f.changed.begin(), f.changed.end()), f.changed.end());
    RawQuery q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1 AND %1 IS NOT NULL")
                         .arg(quoted(f.field), quoted(f.table)));
    for (const qint64 rowId : f.changed) {
        f.remove(rowId);
        q.bindInteger(1, rowId);
        if (q.step())
            f.keep(rowId, q.textOrNull(0));
        q.reset();
    }
}

void ReaderKeys::bringUpToDate(Field &f, bool committed)
{
    const qint64 dataVersion = m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    const qint64 schemaVersion = m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    // A delete of a whole table changes rows the update hook never hears of.
    const qint64 unhooked = sqlite3_total_changes64(m_db.sql().getHandle()) - m_hookedRows;
    if (dataVersion != f.dataVersion || schemaVersion != f.schemaVersion || unhooked != f.unhooked)
        f.readAll = true;
    if (f.readAll) {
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
    const bool committed = sqlite3_get_autocommit(m_db.sql().getHandle()) != 0;
    Database::ReadScope read(m_db);
    try {
        bringUpToDate(f, committed);
    } catch (...) {
        f.readAll = true;
        throw;
    }
    QList<NameHolder> out;
    const QString columns =
        QStringLiteral("SELECT _rowid_, %1, %2 FROM %3 WHERE ").arg(quoted(f.field), f.stateColumn(), quoted(f.table));
    if (isPrintableAscii(key)) {
        // The plain names that read so are those NOCASE finds, through the field's index.
        RawQuery q(m_db, columns + trimmedKeyCondition(f.field));
        q.bindText(1, key);
        q.bindText(2, key + QLatin1Char('!'));
        while (q.step()) {
            const QString text = q.textOrNull(1);
            if (readerKey(text) == key)
                out.append({q.integer(0), text, q.textOrNull(2)});
        }
    }
    const auto kept = f.byKey.constFind(key);
    if (kept != f.byKey.cend()) {
        RawQuery q(m_db, columns + QStringLiteral("_rowid_ = ?1"));
        for (const qint64 rowId : *kept) {
            q.bindInteger(1, rowId);
            if (q.step() && readerKey(q.textOrNull(1)) == key)
                out.append({rowId, q.textOrNull(1), q.textOrNull(2)});
            q.reset();
        }
    }
    // The index gives its two ranges one after the other, not in row order.
    std::sort(out.begin(), out.end(), [](const NameHolder &a, const NameHolder &b) { return a.row < b.row; });
    return out;
}

} // namespace zerv
