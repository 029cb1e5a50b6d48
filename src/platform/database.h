#pragma once

#include "platform/dberror.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace SQLite {
class Database;
class Exception;
class Statement;
} // namespace SQLite

struct sqlite3_stmt;

namespace zerv {

// A table or column name as SQL writes it: in double quotes.
QString quoted(const QString &name);

// Binds a QVariant to a statement parameter (1-based); bool is stored as -1/0, dates as ISO text.
void bindVariant(SQLite::Statement &statement, int index, const QVariant &value);
// Reads a column as a QVariant (null -> invalid QVariant).
QVariant columnVariant(SQLite::Statement &statement, int column);

// The database layer's error for an SQLite failure: a busy file in plain words (kind Busy), any
// other failure with SQLite's text after context.
DbError dbErrorFrom(const SQLite::Exception &e, const QString &path, const QString &context = {});

// Resets a statement when the scope ends, also on a failure, so that no read keeps its lock on
// the file between user actions.
class StatementScope
{
public:
    explicit StatementScope(SQLite::Statement &statement)
        : m_statement(statement)
    {
    }
    ~StatementScope();
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    SQLite::Statement &m_statement;
};

// SQLite's NOCASE comparison, answer for answer, as every model connection uses it: faster on the
// long shared beginnings of the model's keys.
int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right);

class Database;
class ReaderKeys;

// A cached statement read straight through SQLite's own calls, for walks over thousands of rows
// where the column wrappers' cost shows. Reset, with its bindings cleared, when the scope ends.
class RawQuery
{
public:
    RawQuery(Database &db, const QString &sql);
    ~RawQuery();
    RawQuery(const RawQuery &) = delete;
    RawQuery &operator=(const RawQuery &) = delete;

    void bindText(int index, const QString &text);
    void bindUtf8(int index, QByteArrayView utf8);
    void bindInteger(int index, qint64 value);
    // Ready to step again from the first row, the bindings kept.
    void reset();
    // The next row; false at the end. Throws DbError.
    bool step();

    bool isNull(int column) const;
    // Whether the column holds text (ask before reading it: a read may convert it).
    bool isText(int column) const;
    qint64 integer(int column) const;
    // The column as UTF-8, valid until the next step; its data() is null exactly when the column
    // is. With trimmed, spaces at either end cut as SQLite's trim() cuts them.
    QByteArrayView bytes(int column, bool trimmed = false) const;
    // The column as text, null as empty.
    QString text(int column) const;
    // The column as text as value() would give it: null as a null string, an empty text as an
    // empty one, a number as its digits.
    QString textOrNull(int column) const;
    // The column as columnVariant() reads it.
    QVariant value(int column) const;
    int columnCount() const;

private:
    sqlite3_stmt *m_statement = nullptr;
};

// One SQLite database file. Model files use the rollback journal (they may sit on network
// shares) and a busy timeout, so that two copies of the program can share one file.
class Database
{
public:
    enum class OpenMode { ReadWrite, ReadOnly, Create };

    Database(const QString &path, OpenMode mode);
    ~Database();

    // Whether the file may be written: it and its folder (where the journal goes) carry a write
    // permission and the user may write them.
    static bool canWrite(const QString &path);

    // Whether another connection (another program, another copy) keeps the file from being read,
    // or with forWriting from being written, for longer than waitMs. It reads the schema, or takes
    // the write lock and gives it back at once: nothing is written.
    static bool isBusy(const QString &path, bool forWriting, int waitMs);

    // Whether this process's code holds a write transaction open (a Transaction), and with it its
    // file's write lock: every other copy's write waits until it ends, so nothing may wait for the
    // user meanwhile.
    static bool writeTransactionOpen();

    // How long a statement waits for a file another connection holds (milliseconds); tests
    // shorten it.
    static int busyTimeout();
    static void setBusyTimeout(int ms);
    // This connection's, taken as it opened.
    int waitMs() const { return m_waitMs; }

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    SQLite::Database &sql() { return *m_db; }

    // Runs one statement with bound parameters; returns the number of rows changed.
    int exec(const QString &sql, const QVariantList &params = {});
    // Runs a query and returns its first column of the first row (invalid when no row).
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Runs a query and returns every row.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    // A cached prepared statement, reset and with its bindings cleared.
    SQLite::Statement &prepare(const QString &sql);
    // The same for RawQuery.
    sqlite3_stmt *prepareRaw(const QString &sql);

    bool hasTable(const QString &table);
    QStringList columns(const QString &table);

    // Switches a writable file to the rollback journal, which works on shared folders (the
    // write-ahead log needs shared memory). Opening alone never changes the journal.
    void useRollbackJournal();

    // Grows with every change made on this connection (inserts, updates, deletes, rollbacks):
    // record handles drop what they have read ahead when it moves.
    quint64 changeCounter() const { return m_changeCounter; }
    void noteChange() { ++m_changeCounter; }
    // From SQLite's update hook and the rollbacks (savepoints' too).
    void noteRowChange(const char *database, const char *table, qint64 rowId);
    void noteRollback();

    // This connection's own changes row by row: the change counter as this connection last
    // inserted, updated or deleted the row of the table (0: it never did, rolled back or not).
    quint64 ownChangeOf(const QString &table, qint64 rowId) const;
    // SQLite's data_version: it moves when another connection commits to the file, never for a
    // commit of this one.
    qint64 dataVersion();

    // A check a write asks for once its statements are done: run as the innermost open
    // transaction (or savepoint) commits, in the order asked; one that throws keeps it from
    // committing, so its caller rolls it back. Dropped when it rolls back. False, and nothing
    // kept, while no transaction is open.
    bool checkAtCommit(std::function<void()> check);

    // The reader's keys of the names in the tables' fields, kept for this connection.
    ReaderKeys &readerKeys() { return *m_readerKeys; }

    int transactionDepth() const { return m_depth; }

    // Begins a transaction, or a savepoint inside one; rolls back unless committed.
    // How an outermost transaction takes the file: at once, other copies' writes waiting until it
    // ends, or at its first write (until then it reads the file as one copy holds it): one that may
    // find nothing to write keeps no other copy waiting. A write of the second kind fails as busy,
    // without waiting, while another copy is writing; the caller starts again with the first.
    enum class TransactionLock { Immediate, AtFirstWrite };

    class Transaction
    {
    public:
        explicit Transaction(Database &db, TransactionLock lock = TransactionLock::Immediate);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();
        void rollback();

    private:
        void close();
        Database &m_db;
        int m_level;
        int m_outer; // the level of the transaction this one is a savepoint of; -1 for none
        bool m_open = true;
    };

    // One read transaction over many statements (a drawing runs hundreds): the file is locked and
    // checked once instead of once per statement. Inside a transaction it adds nothing. Never hold
    // one over a question to the user: other copies cannot write meanwhile.
    class ReadScope
    {
    public:
        explicit ReadScope(Database &db);
        ~ReadScope();
        ReadScope(const ReadScope &) = delete;
        ReadScope &operator=(const ReadScope &) = delete;

    private:
        Database &m_db;
        bool m_began = false;
    };

private:
    struct Cache;
    struct OwnRows;
    struct CommitCheck
    {
        int level;
        std::function<void()> check;
    };
    void runCommitChecks(int level);
    void dropCommitChecks(int level);
    QString m_path;
    bool m_readOnly = false;
    int m_waitMs = 0;
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<Cache> m_cache;
    std::unique_ptr<ReaderKeys> m_readerKeys;
    quint64 m_changeCounter = 0;
    int m_depth = 0;
    int m_transaction = -1; // the innermost open transaction's level
    std::vector<CommitCheck> m_commitChecks;
    std::vector<std::unique_ptr<OwnRows>> m_ownRows;
    OwnRows *m_lastOwnRows = nullptr;
};

} // namespace zerv
