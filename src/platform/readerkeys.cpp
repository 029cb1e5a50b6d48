#include "platform/readerkeys.h"

#include "platform/database.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace zerv {

namespace {

// Rows noted one by one up to this many, or a quarter of the rows the field was last read from;
// past it the field's names are read again whole, which then costs less.
constexpr size_t kNotedRows = 512;

quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A varint of the file format at p; its length into length.
quint64 varint(const uchar *p, int &length)
{
    quint64 v = 0;
    for (length = 1; length <= 8; ++length, ++p) {
        v = (v << 7) | (*p & 0x7f);
        if (!(*p & 0x80))
            return v;
    }
    return (v << 8) | *p;
}

// A print of the pages of one index b-tree as they stand in the file: the same print, the same
// entries. It tells whether another copy's commit, which SQLite only says changed the file, changed
// this index, at the cost of reading its pages rather than walking its entries. Read through
// SQLite's own file handle (another handle's close would drop the connection's locks), inside a
// read transaction, so that no writer changes the file meanwhile. Empty where the file does not
// hold the committed pages alone (a write-ahead log) or the pages are not those of an index.
class IndexPrint
{
public:
    IndexPrint(Database &db)
        : m_db(db)
    {
    }

    std::optional<size_t> of(qint64 rootPage)
    {
        sqlite3_file *file = nullptr;
        if (rootPage <= 0
            || sqlite3_file_control(m_db.sql().getHandle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
            || !file || !file->pMethods)
            return std::nullopt;
        if (m_db.scalar(QStringLiteral("PRAGMA journal_mode"))
                .toString()
                .compare(QLatin1String("wal"), Qt::CaseInsensitive)
            == 0)
            return std::nullopt;
        m_file = file;
        m_pageSize = m_db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        m_pages = m_db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        uchar header[100];
        if (m_pageSize < 512 || !read(0, header, sizeof header))
            return std::nullopt;
        m_usable = m_pageSize - header[20];
        m_mostLocal = (m_usable - 12) * 64 / 255 - 23;
        m_leastLocal = (m_usable - 12) * 32 / 255 - 23;
        // Room past the page for a cell's first bytes, which are read before they are checked.
        m_page.assign(size_t(m_pageSize) + 16, 0);
        size_t print = 0;
        std::vector<quint32> pending{quint32(rootPage)};
        qint64 visited = 0;
        while (!pending.empty()) {
            const quint32 page = pending.back();
            pending.pop_back();
            if (!readPage(page, visited, print))
                return std::nullopt;
            const uchar *p = m_page.data() + (page == 1 ? 100 : 0);
            const bool interior = p[0] == 2;
            if (!interior && p[0] != 10)
                return std::nullopt;
            const int cells = p[3] << 8 | p[4];
            const uchar *pointers = p + (interior ? 12 : 8);
            if (interior)
                pending.push_back(be32(p + 8));
            std::vector<quint32> overflows;
            for (int i = 0; i < cells; ++i) {
                const int at = pointers[2 * i] << 8 | pointers[2 * i + 1];
                if (at >= m_pageSize)
                    return std::nullopt;
                const uchar *cell = m_page.data() + at;
                if (interior) {
                    pending.push_back(be32(cell));
                    cell += 4;
                }
                // Most entries are short: a one-byte length, kept on the page whole.
                if (*cell < 0x80 && *cell <= m_mostLocal)
                    continue;
                int length = 0;
                const quint64 payload = varint(cell, length);
                const qint64 local = localPayload(payload);
                if (qint64(payload) > local) {
                    if (cell + length + local + 4 > m_page.data() + m_pageSize)
                        return std::nullopt;
                    overflows.push_back(be32(cell + length + local));
                }
            }
            // An entry's bytes past its page are in the chain of its overflow pages.
            for (quint32 next : overflows) {
                while (next != 0) {
                    if (!readPage(next, visited, print))
                        return std::nullopt;
                    next = be32(m_page.data());
                }
            }
        }
        return print;
    }

private:
    bool read(qint64 offset, uchar *to, int size)
    {
        return m_file->pMethods->xRead(m_file, to, size, offset) == SQLITE_OK;
    }
    bool readPage(quint32 page, qint64 &visited, size_t &print)
    {
        if (page == 0 || page > m_pages || ++visited > m_pages)
            return false;
        if (!read(qint64(page - 1) * m_pageSize, m_page.data(), int(m_pageSize)))
            return false;
        print = qHash(QByteArrayView(reinterpret_cast<const char *>(m_page.data()), m_pageSize), print ^ page);
        return true;
    }
    // The bytes of an index entry of payload bytes kept on its own page, as the file format
    // reckons them.
    qint64 localPayload(quint64 payload) const
    {
        if (qint64(payload) <= m_mostLocal)
            return qint64(payload);
        const qint64 k = m_leastLocal + (qint64(payload) - m_leastLocal) % (m_usable - 4);
        return k <= m_mostLocal ? k : m_leastLocal;
    }

    Database &m_db;
    sqlite3_file *m_file = nullptr;
    qint64 m_pageSize = 0;
    qint64 m_usable = 0;
    qint64 m_mostLocal = 0; // the most and least of an entry's bytes kept on its page
    qint64 m_leastLocal = 0;
    qint64 m_pages = 0;
    std::vector<uchar> m_page;
};

} // namespace

QString keyRange(const QString &field, const QString &key)
{
    return QStringLiteral("(%1 >= %2 COLLATE NOCASE AND %1 < %2 || ' !' COLLATE NOCASE)").arg(field, key);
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
    // The root page of an index that holds every row's field first, and the print of its pages
    // when the kept names were last the file's own (none after this connection changed the table).
    qint64 indexRoot = 0;
    std::optional<size_t> print;
    // Asked for since the last transaction ended (an add's check, before its transaction or in
    // it): the next end takes the print again where that transaction dropped it, so that another
    // copy's commit after it has nothing read again at the next check.
    bool askedLately = false;
    // What the names were read under.
    qint64 dataVersion = -1;
    qint64 schemaVersion = -1;
    qint64 unhooked = -1;

    size_t notedLimit() const { return std::max(kNotedRows, rowsRead / 4); }

    // No change of the table in the open transaction is known to reach the file: its index
    // pages there are the committed ones, those the kept names were read from.
    bool untouchedInTransaction() const { return !transactionUnknown && inTransaction.empty(); }

    void note(qint64 rowId)
    {
        print.reset();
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
        // A table the transaction did not change is as it was, its print with it.
        if (!f->untouchedInTransaction())
            f->print.reset();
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

void ReaderKeys::noteTransactionEnd()
{
    std::vector<Field *> unprinted;
    for (const std::unique_ptr<Field> &f : m_fields) {
        f->inTransaction.clear();
        f->transactionUnknown = false;
        if (std::exchange(f->askedLately, false) && !f->print && f->loaded && !f->readAll && f->indexRoot > 0)
            unprinted.push_back(f.get());
    }
    // A print costs a read of the index; it pays only where other copies commit too.
    if (unprinted.empty() || !m_othersCommit)
        return;
    sqlite3 *handle = m_db.sql().getHandle();
    // Never a wait: while another copy commits the print stays untaken, and the next check reads
    // the names.
    sqlite3_busy_timeout(handle, 0);
    try {
        Database::ReadScope read(m_db);
        const qint64 dataVersion = m_db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
        const qint64 schemaVersion = m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
        const qint64 unhooked = sqlite3_total_changes64(handle) - m_hookedRows;
        for (Field *f : unprinted) {
            // No other copy has committed since the names were brought up to date: the file holds
            // what this connection left, the kept names with the rows it changed.
            if (dataVersion == f->dataVersion && schemaVersion == f->schemaVersion && unhooked == f->unhooked)
                f->print = IndexPrint(m_db).of(f->indexRoot);
        }
    } catch (...) {
    }
    sqlite3_busy_timeout(handle, m_db.waitMs());
}

void ReaderKeys::load(Field &f)
{
    if (!f.loaded || f.schemaVersion != m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong()) {
        f.hasState = m_db.columns(f.table).contains(QStringLiteral("recstate"), Qt::CaseInsensitive);
        f.indexRoot = indexRootOf(f);
    }
    // Only the row and the name: the field's index holds both, and SQLite walks it, not the table.
    // The stored bytes tell a plain name, and one unchanged since the last read, without decoding
    // it: after another copy's commit only the names it wrote are keyed again.
    RawQuery q(m_db,
               QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE %1 IS NOT NULL").arg(quoted(f.field), quoted(f.table)));
    f.print.reset(); // of the names before
    // Read first, the names are keyed as they come; read again, they are matched with the kept
    // ones in row order afterwards, and only those not kept so are read once more and keyed.
    const bool first = f.kept.empty();
    std::vector<KeptName> next;
    next.reserve(f.kept.size());
    bool inOrder = true;
    f.rowsRead = 0;
    while (q.step()) {
        ++f.rowsRead;
        ++m_readNames;
        const QByteArrayView bytes = q.bytes(1);
        if (isPlainName(bytes))
            continue;
        KeptName name{q.integer(0), bytesHash(bytes), 0};
        if (first)
            name.key = keyOf(q.textOrNull(1));
        inOrder = inOrder && (next.empty() || next.back().row < name.row);
        next.push_back(name);
    }
    if (!inOrder)
        std::sort(next.begin(), next.end(), byRow);
    if (!first) {
        std::vector<size_t> fresh; // of the names in next not kept as they stand
        auto kept = f.kept.cbegin();
        for (size_t i = 0; i < next.size(); ++i) {
            while (kept != f.kept.cend() && kept->row < next[i].row)
                ++kept;
            if (kept != f.kept.cend() && kept->row == next[i].row && kept->bytes == next[i].bytes)
                next[i].key = kept->key;
            else
                fresh.push_back(i);
        }
        if (!fresh.empty()) {
            RawQuery named(m_db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1").arg(quoted(f.field), quoted(f.table)));
            for (const size_t i : fresh) {
                ++m_readNames;
                named.bindInteger(1, next[i].row);
                if (named.step())
                    next[i].key = keyOf(named.textOrNull(0));
                named.reset();
            }
        }
    }
    next.shrink_to_fit();
    f.kept = std::move(next);
    f.loaded = true;
}

qint64 ReaderKeys::indexRootOf(const Field &f)
{
    for (const QVariantList &index :
         m_db.rows(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"partial\" = 0"), {f.table})) {
        const QVariant first = m_db.scalar(QStringLiteral("SELECT name FROM pragma_index_info(?) WHERE seqno = 0"),
                                           {index.at(0)});
        if (first.toString().compare(f.field, Qt::CaseInsensitive) == 0)
            return m_db
                .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND name = ?"),
                        {index.at(0)})
                .toLongLong();
    }
    return 0;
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
        ++m_readNames;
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
    if (schemaVersion != f.schemaVersion || unhooked != f.unhooked) {
        f.readAll = true;
    } else if (dataVersion != f.dataVersion && !f.readAll) {
        m_othersCommit = true;
        // Another copy committed: its names are read again only where it changed this field's index.
        // A print is kept only while this connection has not changed the table, so the index's
        // pages in the file are the committed ones, inside a write transaction too.
        const std::optional<size_t> now = f.print ? IndexPrint(m_db).of(f.indexRoot) : std::nullopt;
        f.readAll = !now || *now != *f.print;
    }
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
    f.askedLately = true;
    if (committed) {
        f.inTransaction.clear();
        f.transactionUnknown = false;
        // The kept names are the file's own now.
        if (!f.print)
            f.print = IndexPrint(m_db).of(f.indexRoot);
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
    const QString columns = QStringLiteral("SELECT _rowid_, %1, %2 FROM %3 WHERE ")
                                .arg(quoted(f.field), f.stateColumn(), quoted(f.table));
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
