/*
 * Holds the program's NOCASE compare against SQLite's own and then checks the RawQuery reader. A
 * plain SQLite connection serves as the reference: both sides order the same fixed and random
 * texts, and each reads an index the other wrote. The RawQuery tests cover how columns read, that
 * a query left early gives up its lock, and that a busy database or bad SQL throws.
 */
#include "platform/database.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <random>
#include <string>

using namespace zerv;

namespace {

// A connection with SQLite's own NOCASE, none of ours.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &path = QStringLiteral(":memory:"))
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
    }
    // The statement goes first, as sqlite3_close refuses while one is still open. Finalizing null
    // does nothing, so a connection that never ordered texts closes as well.
    ~PlainConnection()
    {
        sqlite3_finalize(m_order);
        sqlite3_close(m_db);
    }
    // A copy would finalize and close the same handles a second time.
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;

    // -1, 0 or 1 as SQLite's NOCASE orders the two texts.
    int order(const std::string &a, const std::string &b)
    {
        // Prepared on first use and kept, as the random test calls this tens of thousands of
        // times. For a greater first text the difference is 1 - 0 = 1, for a smaller one 0 - 1 =
        // -1, for equal ones 0.
        if (!m_order)
            sqlite3_prepare_v2(m_db, "SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)", -1, &m_order,
                               nullptr);
        sqlite3_reset(m_order);
        // The length is given so that bytes after a zero byte are bound too.
        sqlite3_bind_text(m_order, 1, a.data(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_order, 2, b.data(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(m_order);
        const int result = sqlite3_column_int(m_order, 0);
        sqlite3_reset(m_order);
        return result;
    }

    // First column of the first row, or an empty text for no row or NULL. The one step also runs a
    // statement without rows, such as CREATE INDEX.
    std::string text(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        std::string result;
        // The column's memory belongs to the statement, so it is copied before the finalize.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            result = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_order = nullptr;
};

int ours(const std::string &a, const std::string &b)
{
    // A compare promises only the sign of its result, so it is brought down to -1, 0 or 1 to match
    // order().
    const int r = compareNoCase(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
    return (r > 0) - (r < 0);
}

// Texts sharing long beginnings, as the model's keys do, from bytes where folding and SQLite's
// stop at a zero byte matter.
std::string randomText(std::mt19937 &random, const std::string &stem)
{
    // The length is needed to keep the closing zero byte in the alphabet.
    static const std::string alphabet("aAzZ@[`{ 0\x7f\x80\xc3\xa9\xff\0", 16);
    std::string text = stem.substr(0, random() % (stem.size() + 1));
    const int extra = int(random() % 12);
    for (int i = 0; i < extra; ++i)
        text += alphabet[random() % alphabet.size()];
    return text;
}

// NOCASE folds ASCII letters only.
QString asciiUpper(QString text)
{
    // QString::toUpper would also turn é into É, which NOCASE holds to be different, and the seek
    // would miss.
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

} // namespace

TEST(NoCaseCollation, OrdersAsSqlitesOwn)
{
    PlainConnection sqlite;
    // Added as a string of its own, since a literal would end at its zero byte.
    const std::string nul(1, '\0');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"", "a"},
        {"Sales", "SALES"},
        {"Value of Orders Delivered On-Time 24", "VALUE OF ORDERS DELIVERED ON-TIME 25"},
        {"Value of Orders Delivered On-Time 24", "Value of Orders Delivered On-Time 2"},
        {"abcdefgh", "abcdefgH"},
        {"aBcDeFgHiJkLmNoPqRsTuVwXyZ@[", "AbCdEfGhIjKlMnOpQrStUvWxYz`{"}, // capitals beside @ [ ` {
        {"Value Of Orders Delivered", "vALUE oF oRDERS dELIVERED"},
        {"abcdefghij", "abcdefgh"},
        {"@", "`"},
        {"[", "a"},
        {"Z", "a"},
        {"\xc3\xa9", "\xc3\x89"},
        {"abcdefg" + nul + "x", "abcdefg" + nul + "y"}, // SQLite stops at the zero byte
        {"abcdefg" + nul + "x", "ABCDEFG" + nul + "yyy"},
        {"abc" + nul, "abcd"},
        {"abcd", "abc" + nul},
        {"abcdefgh" + nul + "z", "abcdefgh" + nul},
    };
    // Both directions, so that a wrong sign for one order of the arguments shows.
    for (const auto &[a, b] : cases) {
        EXPECT_EQ(ours(a, b), sqlite.order(a, b)) << "'" << a << "' / '" << b << "'";
        EXPECT_EQ(ours(b, a), sqlite.order(b, a)) << "'" << b << "' / '" << a << "'";
    }
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20261217);
    const std::string stem = "Average Cost of Invoices Disputed (Rolling";
    int differences = 0;
    for (int i = 0; i < 40000 && differences < 5; ++i) {
        const std::string a = randomText(random, stem);
        std::string b = randomText(random, stem);
        if (i % 2) {
            // The same text with letters in the other case and perhaps one byte changed: equal but
            // for case over whole runs of eight bytes, then a difference anywhere.
            b = a;
            // Flipping bit 0x20 changes the case of an ASCII letter: 'A' is 0x41, 'a' is 0x61.
            for (char &c : b) {
                if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2)
                    c = char(c ^ 0x20);
            }
            if (!b.empty() && random() % 2)
                b[random() % b.size()] = "aZ[`@{\x80\0"[random() % 8];
        }
        if (ours(a, b) != sqlite.order(a, b) || ours(b, a) != sqlite.order(b, a)) {
            ++differences;
            ADD_FAILURE() << "'" << a << "' / '" << b << "'";
        }
    }
}

// An index this program writes is in the order SQLite's own check expects, and one SQLite wrote
// answers this program's seeks.
TEST(NoCaseCollation, IndexesAgreeWithSqlitesOwn)
{
    test::TestFolder folder;
    const QString ourFile = folder.filePath("ours.mdb");
    std::mt19937 random(7);
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        QString name = QString::fromStdString(randomText(random, "Time to Close Invoices Disputed & Partners"));
        // The compare stops at a zero byte, which would leave the number at the end out of it.
        name.remove(QChar(0));
        names << name + QString::number(i);
    }
    {
        Database db(ourFile, Database::OpenMode::Create);
        db.exec("CREATE TABLE t (name TEXT)");
        // Made before the rows, so each insert finds its place by this program's compare.
        db.exec("CREATE INDEX t_name ON t (name COLLATE NOCASE)");
        Database::Transaction t(db);
        for (const QString &name : std::as_const(names))
            db.exec("INSERT INTO t VALUES (?)", {name});
        t.commit();
    }
    {
        PlainConnection sqlite(ourFile);
        // The check walks t_name with SQLite's compare and reports entries out of order.
        EXPECT_EQ(sqlite.text("PRAGMA integrity_check"), "ok");
        sqlite.text("CREATE INDEX t_name_2 ON t (name COLLATE NOCASE)");
    }
    Database db(ourFile, Database::OpenMode::ReadWrite);
    for (const QString &name : std::as_const(names)) {
        // INDEXED BY makes the query fail rather than scan the table, so the name is sought in the
        // index SQLite wrote. The capitals make the seek depend on folding.
        ASSERT_GE(db.scalar("SELECT count(*) FROM t INDEXED BY t_name_2 WHERE name = ?1 COLLATE NOCASE",
                            {asciiUpper(name)})
                      .toInt(),
                  1)
            << name.toStdString();
    }
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST(RawQuery, ReadsColumnsAndLeavesNoLockBehind)
{
    test::TestFolder folder;
    const QString file = folder.filePath("t.mdb");
    // Both connections meet a held lock at once.
    const int before = Database::busyTimeout();
    // Set only around the two openings, then put back for other tests.
    Database::setBusyTimeout(0);
    Database db(file, Database::OpenMode::Create);
    Database other(file, Database::OpenMode::ReadWrite);
    Database::setBusyTimeout(before);
    db.exec("CREATE TABLE t (a TEXT, b INTEGER)");
    db.exec("INSERT INTO t VALUES ('  x y  ', 5), (NULL, NULL), ('', 0), ('Map', 7)");
    {
        RawQuery q(db, "SELECT a, b FROM t WHERE rowid <= ?1 ORDER BY rowid");
        // The rowid is an integer, so SQLite turns the bound "3" into a number. Compared as text
        // it would be above every integer and the fourth row would come too.
        q.bindText(1, "3");
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.bytes(0), "  x y  ");
        EXPECT_EQ(q.bytes(0, true), "x y");
        EXPECT_EQ(q.text(0), "  x y  ");
        EXPECT_EQ(q.integer(1), 5);
        EXPECT_FALSE(q.isNull(0));
        ASSERT_TRUE(q.step());
        // bytes() is empty for NULL and for '' alike; isNull() tells them apart.
        EXPECT_TRUE(q.isNull(0));
        EXPECT_TRUE(q.bytes(0).isEmpty());
        EXPECT_TRUE(q.text(0).isNull());
        ASSERT_TRUE(q.step());
        EXPECT_FALSE(q.isNull(0));
        EXPECT_TRUE(q.bytes(0, true).isEmpty());
        EXPECT_FALSE(q.step());
    }
    {
        // Left part-way through: the scope's end resets it, and the next run starts afresh.
        RawQuery q(db, "SELECT a, b FROM t WHERE rowid <= ?1 ORDER BY rowid");
        q.bindText(1, "4");
        ASSERT_TRUE(q.step());
    }
    // This needs every reader gone. With no waiting time, a read lock left by the query above
    // would fail it at once.
    EXPECT_NO_THROW(other.exec("BEGIN EXCLUSIVE"));
    {
        RawQuery q(db, "SELECT a, b FROM t WHERE rowid <= ?1 ORDER BY rowid");
        q.bindText(1, "4");
        try {
            q.step();
            ADD_FAILURE() << "read through an exclusive lock";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Busy);
        }
    }
    other.exec("ROLLBACK");
    // The run that met the lock must not spoil the same SQL afterwards: all four rows come.
    RawQuery again(db, "SELECT a, b FROM t WHERE rowid <= ?1 ORDER BY rowid");
    again.bindText(1, "4");
    int rows = 0;
    while (again.step())
        ++rows;
    EXPECT_EQ(rows, 4);
    EXPECT_THROW(RawQuery(db, "SELECT no_such_column FROM t"), DbError);
}

TEST(RawQuery, TextOrNullReadsEachColumnAsTheVariantReadsIt)
{
    test::TestFolder folder;
    Database db(folder.filePath("t.mdb"), Database::OpenMode::Create);
    // Without a declared type the column keeps each value as number, text or blob, so the
    // conversions to text are tested as well.
    db.exec("CREATE TABLE t (a)");
    db.exec("INSERT INTO t VALUES (NULL), (''), ('  Sales & Co '), (12), (1.5), (x'4142'), ('Ærø')");
    const QList<QVariantList> rows = db.rows("SELECT a FROM t ORDER BY rowid");
    RawQuery q(db, "SELECT a FROM t ORDER BY rowid");
    for (const QVariantList &row : rows) {
        ASSERT_TRUE(q.step());
        const QVariant &v = row.at(0);
        const QString expected = v.isValid() && !v.isNull() ? v.toString() : QString();
        EXPECT_EQ(q.textOrNull(0), expected);
        // A null QString equals an empty one, so the line above cannot tell NULL from ''.
        EXPECT_EQ(q.textOrNull(0).isNull(), expected.isNull()) << expected.toStdString();
    }
    EXPECT_FALSE(q.step());
}
