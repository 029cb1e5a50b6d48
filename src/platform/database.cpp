/*
 * Wraps one SQLite connection: SQL text is looked up in a cache of prepared statements, bound from
 * QVariants, stepped, and reset when a scope object ends, with SQLite failures turned into
 * DbError. RawQuery walks rows on the same connection through a second cache of bare statements.
 * SQLite's update and rollback hooks feed a change counter and a per-table record of this
 * connection's own row changes. Transactions nest through a shared depth: the outermost is a
 * BEGIN, inner ones are savepoints, and checks queued with checkAtCommit() run just before their
 * level commits. Cached statements have to go before the connection closes.
 */
#include "platform/database.h"
#include "platform/progresstick.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/roomycache.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QtAlgorithms>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace zerv {

namespace {
// Virtual machine steps between two ticks of a running statement: a few tens of microseconds.
constexpr int kTickInstructions = 2000;
} // namespace

QString quoted(const QString &name)
{
    return '"' + name + '"';
}

// Statements are keyed by their exact SQL text, so two spellings of one query are prepared twice.
struct Database::Cache
{
    QHash<QString, std::shared_ptr<SQLite::Statement>> statements;
    QHash<QString, sqlite3_stmt *> rawStatements;
    // Tables' columns by lower-case name, as the schema of schemaVersion holds them.
    QHash<QString, QStringList> columns;
    qint64 schemaVersion = -1;

    ~Cache()
    {
        // The shared pointers finalize the wrapped statements by themselves; the raw handles have
        // no owner but this map.
        for (sqlite3_stmt *statement : std::as_const(rawStatements))
            sqlite3_finalize(statement);
    }
};

void bindVariant(SQLite::Statement &st, int index, const QVariant &value)
{
    // An invalid QVariant and a typed but null one (a null QDate, say) both become SQL NULL.
    if (!value.isValid() || value.isNull()) {
        st.bind(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        st.bind(index, value.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        st.bind(index, value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        st.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        st.bind(index, value.toDouble());
        break;
    case QMetaType::QDate:
        st.bind(index, value.toDate().toString(Qt::ISODate).toStdString());
        break;
    case QMetaType::QDateTime:
        st.bind(index, value.toDateTime().toString(Qt::ISODate).toStdString());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        st.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    default:
        // Half a character would reach the file as "?".
        st.bind(index, wholeCharacters(value.toString()).toStdString());
        break;
    }
}

namespace {

// A column as a QVariant, read through SQLite::Column or anything with its calls.
template<typename Column>
QVariant variantOf(const Column &c)
{
    switch (c.getType()) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = c.getInt64();
        // The type follows the value, not the column: 2147483647 comes back as an int, 2147483648
        // as a qint64.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(c.getDouble());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(c.getBlob()), c.getBytes()));
    default:
        return QVariant(QString::fromUtf8(c.getText(), c.getBytes()));
    }
}

// SQLite::Column's calls on a raw statement.
struct RawColumn
{
    sqlite3_stmt *statement;
    int column;

    int getType() const { return sqlite3_column_type(statement, column); }
    qint64 getInt64() const { return sqlite3_column_int64(statement, column); }
    double getDouble() const { return sqlite3_column_double(statement, column); }
    const void *getBlob() const { return sqlite3_column_blob(statement, column); }
    const char *getText() const { return reinterpret_cast<const char *>(sqlite3_column_text(statement, column)); }
    int getBytes() const { return sqlite3_column_bytes(statement, column); }
};

} // namespace

QVariant columnVariant(SQLite::Statement &st, int column)
{
    return variantOf(st.getColumn(column));
}

DbError dbErrorFrom(const SQLite::Exception &e, const QString &path, const QString &context)
{
    const int code = e.getErrorCode();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return DbError(modelBusyText(path), DbError::Busy).withCode(code);
    // The low byte of an SQLite code is its primary code, so an extended form would match here
    // too.
    if ((code & 0xff) == SQLITE_FULL)
        return DbError(diskFullText(path)).withCode(code);
    return DbError(context.isEmpty() ? QString::fromUtf8(e.what()) : context + QString::fromUtf8(e.what()))
        .withCode(code);
}

StatementScope::~StatementScope()
{
    // tryReset() returns the statement's error where reset() would throw it; this may run while a
    // failed step is already unwinding, and a second exception then would end the program.
    m_statement.tryReset();
}

// SQLite's NOCASE folds ASCII letters only.
static inline unsigned char noCaseFold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;

// Eight bytes with their ASCII capitals in lower case, as noCaseFold does one byte.
static inline quint64 foldWord(quint64 x)
{
    const quint64 low = x & ~kHighs;                       // each byte's low seven bits: no carries
    const quint64 fromA = low + 0x3f3f3f3f3f3f3f3fULL;     // bit 7 set where low >= 'A'
    const quint64 pastZ = low + 0x2525252525252525ULL;     // bit 7 set where low > 'Z'
    const quint64 capitals = fromA & ~pastZ & ~x & kHighs; // and the byte is ASCII
    // 0x80 shifted right by two is 0x20, the bit that parts 'A' (0x41) from 'a' (0x61). 'Z' (0x5a)
    // plus 0x25 gives 0x7f, so it still counts as a capital; '[' (0x5b) gives 0x80 and is left
    // alone.
    return x | (capitals >> 2);
}
#endif

// Eight bytes at a time while they are equal but for letter case: keys often share long
// beginnings, and one written in capitals should not fall back to a byte at a time.
int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    const int n = std::min(leftLength, rightLength);
    int i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Only whole words inside both keys are read; a tail of up to seven bytes is left to the byte
    // loop.
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        quint64 y;
        // Copied rather than read through a cast pointer, as the keys may start at any address.
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        // A zero byte ends SQLite's comparison early. The lowest flagged byte is exact: the first
        // that differs after folding or is zero; the byte loop takes it from there.
        const quint64 zero = (x - kOnes) & ~x & kHighs;
        quint64 stop = x ^ y;
        if (stop)
            stop = foldWord(x) ^ foldWord(y);
        // Looking for a zero in x is enough: a zero in y alone already makes the folded words
        // differ at that byte.
        stop |= zero;
        if (stop) {
            // On a little-endian machine the first byte in memory is the lowest. If the fourth
            // byte is the first to differ, the lowest set bit is one of 24 to 31, and dividing by
            // 8 moves i on by 3.
            i += qCountTrailingZeroBits(stop) / 8;
            break;
        }
    }
#endif
    for (; i < n; ++i) {
        if (a[i] == 0) {
            // SQLite's comparison ends here; the lengths decide a tie.
            if (b[i] != 0)
                return -int(noCaseFold(b[i]));
            break;
        }
        const int d = int(noCaseFold(a[i])) - int(noCaseFold(b[i]));
        if (d)
            return d;
    }
    // Equal over the shorter length, so the shorter key sorts first: "AB" against "abc" gives 2 -
    // 3 = -1.
    return leftLength - rightLength;
}

// SQLite hands back the pointer given at registration, here the Database. It calls this in the
// middle of a write, so nothing reached from here may run a statement on the same connection.
static void countChange(void *self, int, const char *database, const char *table, sqlite3_int64 rowId)
{
    static_cast<Database *>(self)->noteRowChange(database, table, rowId);
}

static void countRollback(void *self)
{
    static_cast<Database *>(self)->noteRollback();
}

struct Database::OwnRows
{
    QByteArray table;
    QHash<qint64, quint64> changedAt;
};

void Database::noteRowChange(const char *database, const char *table, qint64 rowId)
{
    // The counter moves before it is stored below, so a changed row never holds 0, which
    // ownChangeOf() gives for a row never touched.
    noteChange();
    m_readerKeys->noteRow(database, table, rowId);
    // A temporary or attached table may bear the same name as one of the file's; its row ids must
    // not mix with those.
    if (std::strcmp(database, "main") != 0)
        return;
    // Writes come table by table: the last table's rows are looked for first.
    if (!m_lastOwnRows || sqlite3_stricmp(table, m_lastOwnRows->table.constData()) != 0) {
        const auto it = std::find_if(m_ownRows.begin(), m_ownRows.end(), [table](const std::unique_ptr<OwnRows> &o) {
            return sqlite3_stricmp(table, o->table.constData()) == 0;
        });
        if (it != m_ownRows.end()) {
            m_lastOwnRows = it->get();
        } else {
            // Each OwnRows lives on the heap behind its unique_ptr, so m_lastOwnRows still points
            // at it when the vector grows.
            m_ownRows.push_back(std::make_unique<OwnRows>());
            m_lastOwnRows = m_ownRows.back().get();
            m_lastOwnRows->table = QByteArray(table);
        }
    }
    m_lastOwnRows->changedAt.insert(rowId, m_changeCounter);
}

quint64 Database::ownChangeOf(const QString &table, qint64 rowId) const
{
    const QByteArray name = table.toUtf8();
    for (const std::unique_ptr<OwnRows> &o : m_ownRows) {
        if (sqlite3_stricmp(name.constData(), o->table.constData()) == 0)
            return o->changedAt.value(rowId, 0);
    }
    return 0;
}

qint64 Database::dataVersion()
{
    return scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

bool Database::checkAtCommit(std::function<void()> check)
{
    // A ReadScope does not count as a transaction here: it raises m_depth but leaves m_transaction
    // at -1.
    if (m_transaction < 0)
        return false;
    m_commitChecks.push_back({m_transaction, std::move(check)});
    return true;
}

void Database::runCommitChecks(int level)
{
    // Taken out first: a check that throws leaves none of its level behind for the rollback.
    std::vector<std::function<void()>> checks;
    for (auto it = m_commitChecks.begin(); it != m_commitChecks.end();) {
        // Only this level's own checks run. Those of a savepoint run as it is released, and do not
        // wait for the outer COMMIT.
        if (it->level == level) {
            checks.push_back(std::move(it->check));
            it = m_commitChecks.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::function<void()> &check : checks)
        check();
}

void Database::dropCommitChecks(int level)
{
    // Everything from this level inwards goes, since rolling back a transaction undoes the
    // savepoints within it as well.
    m_commitChecks.erase(std::remove_if(m_commitChecks.begin(), m_commitChecks.end(),
                                        [level](const CommitCheck &c) { return c.level >= level; }),
                         m_commitChecks.end());
}

void Database::noteRollback()
{
    noteChange();
    m_readerKeys->noteRollback();
}

// A statement that runs long, and each statement as it starts (work made of many short ones), let
// the window showing the work's progress paint; neither stops it.
static int tickWhileRunning(void *)
{
    ProgressTick::tick();
    // Any other value would make SQLite break off the statement with SQLITE_INTERRUPT.
    return 0;
}

static int tickOnStatement(unsigned, void *, void *, void *)
{
    ProgressTick::tick();
    return 0;
}

namespace {

// The write transactions this process's code holds open (Database::Transaction, outermost).
int writeTransactions = 0;

} // namespace

bool Database::writeTransactionOpen()
{
    return writeTransactions > 0;
}

Database::Database(const QString &path, OpenMode mode)
    : m_path(path)
    , m_readOnly(mode == OpenMode::ReadOnly)
    , m_waitMs(busyTimeout())
    , m_cache(std::make_unique<Cache>())
    , m_readerKeys(std::make_unique<ReaderKeys>(*this))
{
    if (mode != OpenMode::Create && !QFileInfo::exists(path))
        throw DbError(QString("The model file \"%1\" does not exist.").arg(path), DbError::NotOpen);
    // One thread uses a connection: no locking on every call.
    int flags = SQLite::OPEN_NOMUTEX | SQLite::OPEN_READWRITE;
    if (mode == OpenMode::ReadOnly)
        flags = SQLite::OPEN_NOMUTEX | SQLite::OPEN_READONLY;
    else if (mode == OpenMode::Create)
        flags |= SQLite::OPEN_CREATE;
    try {
        m_db = std::make_unique<SQLite::Database>(path.toStdString(), flags, m_waitMs);
        // Reading the schema proves this is an SQLite database at all.
        m_db->exec("SELECT count(*) FROM sqlite_master");
        // Registering under the built-in name replaces NOCASE for this connection. The file's
        // indexes may have been sorted by SQLite's own version, so both must order any two keys
        // alike, or lookups would miss rows.
        sqlite3_create_collation(m_db->getHandle(), "NOCASE", SQLITE_UTF8, nullptr, compareNoCase);
        // A negative cache_size counts KiB; a positive one would count pages.
        m_db->exec(QString("PRAGMA cache_size=-%1").arg(kUsualCacheKiB).toStdString());
        m_db->exec("PRAGMA foreign_keys=OFF");
    } catch (const SQLite::Exception &e) {
        m_db.reset();
        const int code = e.getErrorCode();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            throw DbError(notAModelFileText(path), DbError::NotADatabase);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DbError(modelBusyText(path), DbError::Busy);
        throw DbError(QString("The model file \"%1\" could not be opened: %2").arg(path, e.what()), DbError::NotOpen);
    }
    // Hooks come after the last step that can throw: a constructor that throws runs no destructor,
    // and the callbacks would have no one to detach them. It also means the opening statements
    // above send no ticks.
    sqlite3_update_hook(m_db->getHandle(), &countChange, this);
    sqlite3_rollback_hook(m_db->getHandle(), &countRollback, this);
    sqlite3_progress_handler(m_db->getHandle(), kTickInstructions, &tickWhileRunning, nullptr);
    sqlite3_trace_v2(m_db->getHandle(), SQLITE_TRACE_STMT, &tickOnStatement, nullptr);
}

Database::~Database()
{
    // The statements go first, as SQLite will not fully close a connection that still has any.
    m_cache.reset();
    if (m_db) {
        // Members die in reverse order of declaration, so m_readerKeys is gone before m_db closes.
        // With the hooks cleared, no callback can reach a half-destroyed object.
        sqlite3_update_hook(m_db->getHandle(), nullptr, nullptr);
        sqlite3_rollback_hook(m_db->getHandle(), nullptr, nullptr);
        sqlite3_progress_handler(m_db->getHandle(), 0, nullptr, nullptr);
        sqlite3_trace_v2(m_db->getHandle(), 0, nullptr, nullptr);
    }
}

// Runs of the same SQL share one statement: preparing it again while an earlier run is still being
// stepped resets that run. The reference is good for as long as the cache lives.
SQLite::Statement &Database::prepare(const QString &sql)
{
    auto it = m_cache->statements.find(sql);
    if (it == m_cache->statements.end()) {
        try {
            it = m_cache->statements.insert(sql, std::make_shared<SQLite::Statement>(*m_db, sql.toStdString()));
        } catch (const SQLite::Exception &e) {
            throw DbError(QString("%1\n(%2)").arg(e.what(), sql));
        }
    } else {
        // A run that failed left its error in the statement; it was reported then, and reset()
        // would report it again on this new run.
        (*it)->tryReset();
        (*it)->clearBindings();
    }
    return **it;
}

static void bindAll(SQLite::Statement &st, const QVariantList &params)
{
    // The list counts from 0 and SQLite's parameters from 1, so params.at(0) goes to the first
    // "?".
    for (int i = 0; i < params.size(); ++i)
        bindVariant(st, i + 1, params.at(i));
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    try {
        // Without parameters the text goes to SQLite uncached, which also lets it hold several
        // statements parted by semicolons. A "?" inside a string literal merely sends it the
        // prepared way.
        if (params.isEmpty() && !sql.contains('?'))
            return m_db->exec(sql.toStdString());
        SQLite::Statement &st = prepare(sql);
        StatementScope scope(st);
        bindAll(st, params);
        st.exec();
        return st.getChanges();
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_path);
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    try {
        SQLite::Statement &st = prepare(sql);
        StatementScope scope(st);
        bindAll(st, params);
        QVariant result;
        // One step is enough. Any further rows are left unread, and the scope's reset then ends
        // the read.
        if (st.executeStep())
            result = columnVariant(st, 0);
        return result;
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_path);
    }
}

QList<QVariantList> Database::rows(const QString &sql, const QVariantList &params)
{
    try {
        SQLite::Statement &st = prepare(sql);
        StatementScope scope(st);
        bindAll(st, params);
        QList<QVariantList> result;
        const int n = st.getColumnCount();
        while (st.executeStep()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(columnVariant(st, i));
            // Each value is a copy, so the rows outlive the statement's reset; the whole result is
            // held in memory.
            result.append(row);
        }
        return result;
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_path);
    }
}

static int &busyTimeoutMs()
{
    static int ms = 5000;
    return ms;
}

int Database::busyTimeout()
{
    return busyTimeoutMs();
}

void Database::setBusyTimeout(int ms)
{
    busyTimeoutMs() = ms;
}

bool Database::isBusy(const QString &path, bool forWriting, int waitMs)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_NOMUTEX | (forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    int rc = sqlite3_open_v2(path.toStdString().c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Each statement below may wait this long, so a check for writing can take about twice
        // waitMs.
        sqlite3_busy_timeout(db, waitMs);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && forWriting) {
            // BEGIN IMMEDIATE asks for the write lock at once; a plain BEGIN would succeed even
            // while another connection is writing.
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    // Closed after a failed open too, since SQLite usually gives a handle even then; closing null
    // does nothing.
    sqlite3_close(db);
    // Other failures, such as a missing file, answer false: they are not a matter of waiting.
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool Database::canWrite(const QString &path)
{
    const auto writable = [](const QFileInfo &info) {
        const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        return info.exists() && info.isWritable() && (info.permissions() & anyWrite);
    };
    const QFileInfo file(path);
    return writable(file) && writable(QFileInfo(file.absolutePath()));
}

void Database::useRollbackJournal()
{
    if (!m_readOnly)
        scalar("PRAGMA journal_mode=DELETE");
}

sqlite3_stmt *Database::prepareRaw(const QString &sql)
{
    // A reference to the map's slot, created as null when the SQL is new; preparing below fills
    // the cache through it.
    sqlite3_stmt *&statement = m_cache->rawStatements[sql];
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db->getHandle(), text.constData(), int(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK) {
            // Built before the cleanup, because it takes its message from the connection, and
            // later calls there may replace it. The slot is then removed, so the next call
            // prepares afresh.
            const SQLite::Exception e(m_db->getHandle(), rc);
            sqlite3_finalize(statement);
            m_cache->rawStatements.remove(sql);
            throw DbError(QString("%1\n(%2)").arg(e.what(), sql));
        }
    }
    return statement;
}

// Shares its statement with any other RawQuery of the same SQL on this connection, so two of them
// must not be alive at once.
RawQuery::RawQuery(Database &db, const QString &sql)
    : m_statement(db.prepareRaw(sql))
{
    // A run that failed left its error in the statement; it was reported then.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

RawQuery::~RawQuery()
{
    // Resetting ends the read and its lock on the file. It does not drop the bindings; clearing
    // them frees the copies SQLite holds.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void RawQuery::bindText(int index, const QString &text)
{
    bindUtf8(index, wholeCharacters(text).toUtf8());
}

// SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the view may point into a
// temporary, as bindText() has it do.
void RawQuery::bindUtf8(int index, QByteArrayView utf8)
{
    // An empty view may have no data; SQLite reads a null pointer as NULL, not as ''.
    sqlite3_bind_text(m_statement, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_TRANSIENT);
}

void RawQuery::bindInteger(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void RawQuery::reset()
{
    sqlite3_reset(m_statement);
}

bool RawQuery::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement knows its connection, and that knows its file, so the error can name the model
    // without a Database at hand.
    sqlite3 *handle = sqlite3_db_handle(m_statement);
    throw dbErrorFrom(SQLite::Exception(handle, rc), QString::fromUtf8(sqlite3_db_filename(handle, "main")));
}

bool RawQuery::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 RawQuery::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView RawQuery::bytes(int column, bool trimmed) const
{
    // The text is asked for before its length: this call may turn a number into text, and the byte
    // count has to be that of the converted form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const QByteArrayView stored(text, text ? sqlite3_column_bytes(m_statement, column) : 0);
    return trimmed ? spacesCut(stored) : stored;
}

QString RawQuery::text(int column) const
{
    const QByteArrayView b = bytes(column);
    return b.isEmpty() ? QString() : QString::fromUtf8(b);
}

bool RawQuery::isText(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_TEXT;
}

QString RawQuery::textOrNull(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        // An empty text has a non-null pointer, so it comes out as an empty QString and stays
        // distinct from the null one above.
        return QString::fromUtf8(bytes(column));
    default:
        return value(column).toString();
    }
}

QVariant RawQuery::value(int column) const
{
    return variantOf(RawColumn{m_statement, column});
}

int RawQuery::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool Database::hasTable(const QString &table)
{
    // Only real tables count; a view of that name gives false.
    return scalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", {table}).toInt()
           > 0;
}

QStringList Database::columns(const QString &table)
{
    // Opening a model asks for tables' columns more than once: what was read stands until a
    // committed change of the schema (here or in another copy). Within a transaction the schema
    // may yet be rolled back, so the table is asked each time.
    const bool committed = sqlite3_get_autocommit(m_db->getHandle()) != 0;
    if (committed) {
        // SQLite raises this number with each change of the schema, whichever connection commits
        // it, so one cheap query tells whether the lists still hold.
        const qint64 version = scalar("PRAGMA schema_version").toLongLong();
        if (version != m_cache->schemaVersion) {
            m_cache->columns.clear();
            m_cache->schemaVersion = version;
        }
        const auto it = m_cache->columns.constFind(table.toLower());
        if (it != m_cache->columns.constEnd())
            return *it;
    }
    QStringList names;
    // Each row of table_info describes one column, and its second field is the name. An unknown
    // table gives no rows, and that empty list is cached like any other.
    for (const QVariantList &row : rows(QString("PRAGMA table_info(\"%1\")").arg(table)))
        names.append(row.at(1).toString());
    if (committed)
        m_cache->columns.insert(table.toLower(), names);
    return names;
}

// The level is the depth found on entry: the outermost gets 0 and issues BEGIN, the next gets 1
// and opens savepoint zerv_sp1, so nested names never clash. Transactions must end in the reverse
// order of their start.
Database::Transaction::Transaction(Database &db, TransactionLock lock)
    : m_db(db)
    , m_level(db.m_depth)
    , m_outer(db.m_transaction)
{
    if (m_level == 0) {
        m_db.exec(lock == TransactionLock::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        ++writeTransactions;
        m_db.m_readerKeys->noteBegin(); // what came before is committed or rolled back
    } else {
        m_db.exec(QString("SAVEPOINT zerv_sp%1").arg(m_level));
    }
    // Raised only once the statement has succeeded. If it throws, no destructor runs to lower the
    // depth again.
    ++m_db.m_depth;
    m_db.m_transaction = m_level;
}

void Database::Transaction::close()
{
    m_open = false;
    --m_db.m_depth;
    m_db.m_transaction = m_outer;
}

Database::Transaction::~Transaction()
{
    if (m_open) {
        try {
            // A destructor must not throw, perhaps during another failure. rollback() closes the
            // object before it runs any SQL, so the depth is right even when the SQL fails.
            rollback();
        } catch (...) {
        }
    }
}

void Database::Transaction::commit()
{
    if (!m_open)
        return;
    // Run while the transaction is still open. A check that throws leaves m_open set, so the
    // destructor or the caller can still roll back; the same holds when COMMIT itself fails, as on
    // a busy file.
    m_db.runCommitChecks(m_level);
    if (m_level == 0) {
        m_db.exec("COMMIT");
        --writeTransactions;
    } else {
        m_db.exec(QString("RELEASE zerv_sp%1").arg(m_level));
    }
    close();
    // Messages held back meanwhile are shown only now, with the write lock given up, so no other
    // copy waits on the user.
    if (m_level == 0) {
        m_db.m_readerKeys->noteTransactionEnd();
        Prompt::showHeldMessages();
    }
}

Database::ReadScope::ReadScope(Database &db)
    : m_db(db)
{
    // The autocommit test also catches a transaction begun through plain SQL, which m_depth does
    // not know of; a second BEGIN would fail there.
    if (m_db.m_depth > 0 || !sqlite3_get_autocommit(m_db.m_db->getHandle()))
        return;
    m_db.exec("BEGIN");
    m_began = true;
    ++m_db.m_depth; // a transaction begun inside is a savepoint of this one
}

Database::ReadScope::~ReadScope()
{
    if (!m_began)
        return;
    --m_db.m_depth;
    try {
        // Nothing was written under this scope's own name, but COMMIT can still fail, for instance
        // on a busy file. ROLLBACK then ends the transaction, so that the connection does not keep
        // its lock.
        m_db.exec("COMMIT");
    } catch (...) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Database::Transaction::rollback()
{
    if (!m_open)
        return;
    // Closed before any SQL runs, so a ROLLBACK that throws is not tried again by the destructor.
    close();
    m_db.dropCommitChecks(m_level);
    if (m_level == 0) {
        --writeTransactions;
        m_db.exec("ROLLBACK");
        m_db.noteChange();
        m_db.m_readerKeys->noteTransactionEnd();
    } else {
        m_db.exec(QString("ROLLBACK TO zerv_sp%1").arg(m_level));
        // ROLLBACK TO undoes the changes but leaves the savepoint itself on SQLite's stack;
        // RELEASE takes it off.
        m_db.exec(QString("RELEASE zerv_sp%1").arg(m_level));
        m_db.noteRollback(); // the rollback hook hears only of whole transactions
    }
    // Not while a failure unwinds: its handler shows its own box, and the held ones before it.
    if (m_level == 0 && std::uncaught_exceptions() == 0)
        Prompt::showHeldMessages();
}

} // namespace zerv
