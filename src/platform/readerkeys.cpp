#include "platform/readerkeys.h"

#include "platform/database.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace zerv {

namespace {

// Rows noted one by one up to this many, or a quarter of the rows the field was last read from;
// past it the field's names are read again whole, which then costs less.
constexpr size_t kNotedRows = 512;

} // namespace

QString keyRange(const QString &field, const QString &key)
{
    return QStringLiteral("(%1 >= %2 COLLATE NOCASE AND %1 < %2 || '!' COLLATE NOCASE)").arg(field, key);
}

QString blankFirstRange(const QString &field)
{
    return QStringLiteral("(%1 >= ' ' COLLATE NOCASE AND %1 < '!' COLLATE NOCASE)").arg(field);
}

QString trimmedKeyCondition(const QString &field, const QString &key, bool caseCounts)
{
    return QStringLiteral("(%1 OR %2) AND trim(%3) = %4%5")
        .arg(keyRange(field, key), blankFirstRange(field), field, key,
             caseCounts ? QString() : QStringLiteral(" COLLATE NOCASE"));
}

QVariantList trimmedKeyParams(const QString &trimmedKey)
{
    return {trimmedKey, trimmedKey, trimmedKey};
}

// A kept name: its row, a hash of its stored bytes (to tell whether it has changed) and a hash of
// its reader's key (to find it). Hashes are small beside the names; a key's holders are read
// again and compared whole before they are answered.
struct KeptName
{
    qint64 row = 0;
    size_t bytes = 0;
    size_t key = 0;
};

size_t bytesHash(QByteArrayView utf8)
{
    return qHash(utf8, 0);
}

size_t keyHash(const QString &key)
{
    return qHash(key, 0);
}

bool byRow(const KeptName &a, const KeptName &b)
{
    return a.row < b.row;
}

struct ReaderKeys::Field
{
    QString table;
    QString field;
    QByteArray tableUtf8;
    bool hasState = false;
    bool loaded = false;
    // The names that are not plain (isPlainName), in row order.
    std::vector<KeptName> kept;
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

    const KeptName *find(qint64 rowId) const
    {
        const auto it = std::lower_bound(kept.begin(), kept.end(), KeptName{rowId}, byRow);
        return it != kept.end() && it->row == rowId ? &*it : nullptr;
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
    if (!f.loaded || f.schemaVersion != m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong())
        f.hasState = m_db.columns(f.table).contains(QStringLiteral("recstate"), Qt::CaseInsensitive);
    // Only the row and the name: the field's index holds both, and SQLite walks it, not the table.
    // The stored bytes tell a plain name, and one unchanged since the last read, without decoding
    // it: after another copy's commit only the names it wrote are keyed again.
    RawQuery q(m_db, QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE %1 IS NOT NULL").arg(quoted(f.field), quoted(f.table)));
    std::vector<KeptName> next;
    next.reserve(f.kept.size());
    bool inOrder = true;
    f.rowsRead = 0;
    while (q.step()) {
        ++f.rowsRead;
        const QByteArrayView bytes = q.bytes(1);
        if (isPlainName(bytes))
            continue;
        KeptName name{q.integer(0), bytesHash(bytes), 0};
        const KeptName *before = f.find(name.row);
        name.key = before && before->bytes == name.bytes ? before->key : keyOf(q.textOrNull(1));
        inOrder = inOrder && (next.empty() || next.back().row < name.row);
        next.push_back(name);
    }
    if (!inOrder)
        std::sort(next.begin(), next.end(), byRow);
    next.shrink_to_fit();
    f.kept = std::move(next);
    f.loaded = true;
}

size_t ReaderKeys::keyOf(const QString &text)
{
    ++m_keyedNames;
    return keyHash(readerKey(text));
}

void ReaderKeys::reread(Field &f)
{
    std::sort(f.changed.begin(), f.changed.end());
    f.changed.erase(std::unique(f.changed.begin(), f.changed.end()), f.changed.end());
    RawQuery q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1 AND %1 IS NOT NULL")
                         .arg(quoted(f.field), quoted(f.table)));
    std::vector<KeptName> now; // the changed rows' names as they stand, in row order
    for (const qint64 rowId : f.changed) {
        q.bindInteger(1, rowId);
        if (q.step() && !isPlainName(q.bytes(0)))
            now.push_back({rowId, bytesHash(q.bytes(0)), keyOf(q.textOrNull(0))});
        q.reset();
    }
    // The kept names of rows not changed, merged with the changed rows' names.
    std::vector<KeptName> next;
    next.reserve(f.kept.size() + now.size());
    auto changed = f.changed.cbegin();
    auto fresh = now.cbegin();
    for (const KeptName &k : f.kept) {
        while (fresh != now.cend() && fresh->row < k.row)
            next.push_back(*fresh++);
        while (changed != f.changed.cend() && *changed < k.row)
            ++changed;
        if (changed == f.changed.cend() || *changed != k.row)
            next.push_back(k);
    }
    next.insert(next.end(), fresh, now.cend());
    f.kept = std::move(next);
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
        RawQuery q(m_db, columns + trimmedKeyCondition(quoted(f.field)));
        for (int i = 1; i <= 3; ++i)
            q.bindText(i, key);
        while (q.step()) {
            // The others are kept, and found below.
            if (!isPlainName(q.bytes(1)))
                continue;
            const QString text = q.textOrNull(1);
            if (readerKey(text) == key)
                out.append({q.integer(0), text, q.textOrNull(2)});
        }
    }
    const size_t wanted = keyHash(key);
    std::optional<RawQuery> q;
    for (const KeptName &k : f.kept) {
        if (k.key != wanted)
            continue;
        if (!q)
            q.emplace(m_db, columns + QStringLiteral("_rowid_ = ?1"));
        q->bindInteger(1, k.row);
        if (q->step() && readerKey(q->textOrNull(1)) == key)
            out.append({k.row, q->textOrNull(1), q->textOrNull(2)});
        q->reset();
    }
    // The index gives its two ranges one after the other, not in row order.
    std::sort(out.begin(), out.end(), [](const NameHolder &a, const NameHolder &b) { return a.row < b.row; });
    return out;
}

} // namespace zerv
