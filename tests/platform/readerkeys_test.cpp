#include "platform/readerkeys.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zerv;

// Names that read the same are one name; names a reader tells apart stay two.
TEST(ReaderKey, NamesThatReadTheSameAreOne)
{
    struct Case
    {
        QString a;
        QString b;
        bool one;
    };
    const QList<Case> cases = {
        {"Café Beta", "CAFÉ BETA", true},
        {"Café Beta", "Cafe\u0301 Beta", true},                              // decomposed accent
        {"Café Beta", "\uFF23\uFF41\uFF46é \uFF22\uFF45\uFF54\uFF41", true}, // full-width letters
        {"Café Beta", "Café\r\nBeta", true},
        {"Café Beta", "Café \n Beta", true}, // the blanks around a break with it
        {"Café Beta", "Café\n\nBeta", true},
        {"Café Beta", "Café\u2028Beta", true}, // Unicode's line separator
        {"Café Beta", "\nCafé Beta\r\n", true},
        {"Sales", "Sales\u00A0", true},
        {"Sales Team", "Sales\tTeam", true},
        {"Sales", "  SALES ", true},
        {"Straße", "STRASSE", true},
        {"ΟΔΟΣ", "οδος", true}, // final sigma
        {"Ǆemal", "ǅEMAL", true},
        {"file", "\uFB01le", true}, // a ligature
        {"Sales", "Sale", false},
        {"Café", "Cafe", false},
        {"Sales  Team", "Sales Team", true}, // a run of blanks reads as one
        {"quality  assurance", "Quality Assurance", true},
        {"Caf\u00E9 \u00A0 Beta", "Café Beta", true},
        {"Sales\t\tTeam", "SALES TEAM", true},
        {"SalesTeam", "Sales Team", false},
        {"Sales", "Sales\u200B", false},         // refused when typed, kept apart
        {"A", "\u0391", false},                  // Latin and Greek capitals
        {"إدارة الجودة", "إدارة الجـودة", true}, // tatweel only stretches the word
        {"إدارة الجودة", "إدارة الجــــودة", true},
        {"مصنع", "مـصـنـع", true},
        {"Sales", "Sales\u0640", true},
        {"إدارة الجودة", "إدارة الجوده", false}, // another letter
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isSameKey(c.a, c.b), c.one) << c.a.toStdString() << " | " << c.b.toStdString();
        EXPECT_EQ(readerKey(c.a) == readerKey(c.b), c.one);
    }
    EXPECT_EQ(readerKey("  Sales and Marketing "), "sales and marketing");
    EXPECT_EQ(readerKey(" Sales   and  Marketing "), "sales and marketing");
}

namespace {

struct ReaderKeysTest : ::testing::Test
{
    void SetUp() override
    {
        path = dir.filePath("keys.db");
        db = std::make_unique<Database>(path, Database::OpenMode::Create);
        db->exec("CREATE TABLE dept (title TEXT, recstate TEXT)");
        db->exec("CREATE INDEX dept_title ON dept (title COLLATE NOCASE)");
        for (const QString t : {"Café Beta", "Sales\u00A0", "Works"})
            db->exec("INSERT INTO dept (title, recstate) VALUES (?, '.')", {t});
    }
    // The rows whose titles read as name does.
    QList<qint64> holders(const QString &name)
    {
        QList<qint64> rows;
        for (const NameHolder &h : db->readerKeys().holders("dept", "title", readerKey(name)))
            rows << h.row;
        return rows;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
};

} // namespace

// The keys read once follow every change: this connection's rows as it writes them and takes
// them back, another connection's commit, and a delete of the whole table.
TEST_F(ReaderKeysTest, KeysFollowEveryChangeOfTheTable)
{
    using Rows = QList<qint64>;
    EXPECT_EQ(holders("CAFÉ BETA"), Rows{1});
    EXPECT_EQ(holders("sales"), Rows{2});
    EXPECT_EQ(db->readerKeys().holders("dept", "title", readerKey("Sales")).first().text, "Sales\u00A0");

    db->exec("UPDATE dept SET title = 'Sales' WHERE _rowid_ = 2");
    db->exec("INSERT INTO dept (title, recstate) VALUES ('SALES', 'D')");
    EXPECT_EQ(holders("Sales"), (Rows{2, 4}));
    db->exec("DELETE FROM dept WHERE _rowid_ = 4");
    EXPECT_EQ(holders("Sales"), Rows{2});

    {
        // Read inside a transaction that is then rolled back, whole or to a savepoint: the names
        // come back as they were.
        Database::Transaction outer(*db);
        db->exec("UPDATE dept SET title = 'Cafe\u0301 Two' WHERE _rowid_ = 1");
        {
            Database::Transaction inner(*db);
            db->exec("UPDATE dept SET title = 'Plain' WHERE _rowid_ = 1");
            db->exec("INSERT INTO dept (title) VALUES ('\uFF37ORKS')");
            EXPECT_EQ(holders("works"), (Rows{3, 4}));
            EXPECT_EQ(holders("café two"), Rows{});
        }
        EXPECT_EQ(holders("works"), Rows{3});
        EXPECT_EQ(holders("café two"), Rows{1});
    }
    EXPECT_EQ(holders("café two"), Rows{});
    EXPECT_EQ(holders("Café Beta"), Rows{1});

    {
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("UPDATE dept SET title = 'Ｗｏｒｋｓ Yard' WHERE _rowid_ = 3");
    }
    EXPECT_EQ(holders("works yard"), Rows{3});
    EXPECT_EQ(holders("works"), Rows{});

    db->exec("DELETE FROM dept"); // emptied without a word to the update hook
    EXPECT_EQ(holders("works yard"), Rows{});
}

// Many changes at once have the field read again whole, inside the transaction as after it.
TEST_F(ReaderKeysTest, ManyChangesReadTheFieldAgain)
{
    ASSERT_EQ(holders("works"), QList<qint64>{3});
    {
        Database::Transaction t(*db);
        for (int i = 0; i < 5000; ++i)
            db->exec("INSERT INTO dept (title) VALUES (?)", {QString("Unit %1").arg(i)});
        db->exec("UPDATE dept SET title = 'Unit Ω' WHERE title = 'Works'");
        EXPECT_EQ(holders("UNIT ω").size(), 1);
        EXPECT_EQ(holders("unit 4999").size(), 1);
    }
    EXPECT_EQ(holders("unit 4999").size(), 0);
    EXPECT_EQ(holders("unit ω").size(), 0);
    EXPECT_EQ(holders("works"), QList<qint64>{3});
}

// The holders come in row order, a name an older file keeps with blanks in front included.
TEST_F(ReaderKeysTest, HoldersComeInRowOrder)
{
    db->exec("INSERT INTO dept (title, recstate) VALUES ('  Yard', 'D')");
    db->exec("INSERT INTO dept (title, recstate) VALUES ('YARD', '.')");
    EXPECT_EQ(holders("yard"), (QList<qint64>{4, 5}));
}

// A plain name with a run of blanks is one with the name spelt with one blank, whichever of the
// two is stored; each holder comes once.
TEST_F(ReaderKeysTest, ARunOfBlanksInAPlainNameReadsAsOne)
{
    db->exec("INSERT INTO dept (title, recstate) VALUES ('Quality  Assurance', '.')");
    db->exec("INSERT INTO dept (title, recstate) VALUES ('QUALITY ASSURANCE', 'D')");
    db->exec("INSERT INTO dept (title, recstate) VALUES ('Works  ', '.')");
    for (const QString typed : {"quality assurance", "Quality  Assurance", "quality \u00A0 assurance"})
        EXPECT_EQ(holders(typed), (QList<qint64>{4, 5})) << typed.toStdString();
    EXPECT_EQ(holders("works"), (QList<qint64>{3, 6}));
    EXPECT_EQ(holders("QualityAssurance"), QList<qint64>{});
}

// Another copy's commit has only the names it wrote keyed again: one to another table none.
TEST_F(ReaderKeysTest, AnotherCopysCommitHasOnlyItsNamesKeyedAgain)
{
    db->exec("CREATE TABLE other (name TEXT)");
    {
        Database::Transaction t(*db);
        for (int i = 0; i < 100; ++i)
            db->exec("INSERT INTO dept (title) VALUES (?)", {QString("Unité %1").arg(i)});
        t.commit();
    }
    ASSERT_EQ(holders("UNITÉ 7"), QList<qint64>{11});
    const qint64 keyed = db->readerKeys().keyedNames();
    {
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("INSERT INTO other (name) VALUES ('Café')");
    }
    EXPECT_EQ(holders("unité 8"), QList<qint64>{12});
    EXPECT_EQ(db->readerKeys().keyedNames(), keyed);
    {
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("UPDATE dept SET title = 'Unité Neuf' WHERE _rowid_ = 13");
        other.exec("DELETE FROM dept WHERE _rowid_ = 14");
    }
    EXPECT_EQ(holders("unité neuf"), QList<qint64>{13});
    EXPECT_EQ(holders("unité 9"), QList<qint64>{});
    EXPECT_EQ(holders("unité 10"), QList<qint64>{});
    EXPECT_EQ(holders("UNITÉ 11"), QList<qint64>{15});
    EXPECT_EQ(db->readerKeys().keyedNames(), keyed + 1);

    // This connection's rename, which another copy then takes back.
    db->exec("UPDATE dept SET title = 'Unité Douze' WHERE _rowid_ = 16");
    EXPECT_EQ(holders("unité douze"), QList<qint64>{16});
    {
        Database other(path, Database::OpenMode::ReadWrite);
        other.exec("UPDATE dept SET title = 'Unité 12' WHERE _rowid_ = 16");
    }
    EXPECT_EQ(holders("unité 12"), QList<qint64>{16});
    EXPECT_EQ(holders("unité douze"), QList<qint64>{});
}

// Beside another copy that commits, an add's check in its write transaction after that copy's
// commit, the add before it committed or refused: a commit that changed no name has nothing read
// again but the row the last add wrote, and one that changed a name is seen.
TEST_F(ReaderKeysTest, AnAddsCheckAfterAnotherCopysCommitReadsOnlyWhatItChanged)
{
    db->exec("CREATE TABLE other (name TEXT)");
    {
        Database::Transaction t(*db);
        for (int i = 0; i < 100; ++i)
            db->exec("INSERT INTO dept (title) VALUES (?)",
                     {QString(i % 2 ? "Unité %1" : "Unit %1").arg(i)}); // row i + 4
        t.commit();
    }
    using Rows = QList<qint64>;
    ASSERT_EQ(holders("unité 1"), Rows{5});
    Database(path, Database::OpenMode::ReadWrite).exec("INSERT INTO other (name) VALUES ('First')");
    ASSERT_EQ(holders("unité 1"), Rows{5}); // the other copy is seen
    const struct
    {
        const char *what;
        bool addWrote;       // the add before wrote its row and committed; else it was refused
        const char *another; // another copy's commit
        bool changesAName;
        QString name; // then looked up
        Rows holders;
    } cases[] = {
        {"another field", true, "UPDATE dept SET recstate = 'E' WHERE _rowid_ = 5", false, "unité 1", {5}},
        {"another table", true, "INSERT INTO other (name) VALUES ('Café')", false, "unit 2", {6}},
        {"another field after a refusal", false, "UPDATE dept SET recstate = 'A' WHERE _rowid_ = 6", false, "UNIT 2", {6}},
        {"a rename to an accented name",
         true,
         "UPDATE dept SET title = 'Unité Neuve' WHERE _rowid_ = 7",
         true,
         "unité neuve",
         {7}},
        {"a rename to a plain name",
         true,
         "UPDATE dept SET title = 'Unit Nine' WHERE _rowid_ = 9",
         true,
         "unit nine",
         {9}},
        {"a rename after a refusal",
         false,
         "UPDATE dept SET title = 'Unité Onze' WHERE _rowid_ = 11",
         true,
         "UNITÉ ONZE",
         {11}},
        {"a new row", true, "INSERT INTO dept (_rowid_, title) VALUES (500, 'Café Neuf')", true, "café neuf", {500}},
        {"a delete", true, "DELETE FROM dept WHERE _rowid_ = 13", true, "unité 9", {}},
    };
    int added = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            Database::Transaction add(*db);
            const QString name = QString("Ajouté %1").arg(++added);
            ASSERT_EQ(holders(name), Rows{});
            if (c.addWrote) {
                db->exec("INSERT INTO dept (title) VALUES (?)", {name});
                add.commit();
            }
        }
        {
            Database other(path, Database::OpenMode::ReadWrite);
            other.exec(c.another);
        }
        const qint64 read = db->readerKeys().readNames();
        Database::Transaction add(*db);
        EXPECT_EQ(holders(c.name), c.holders);
        if (!c.changesAName) {
            EXPECT_EQ(db->readerKeys().readNames() - read, c.addWrote ? 1 : 0);
        }
    }
    EXPECT_EQ(holders("unité 3"), Rows{});
    EXPECT_EQ(holders("unité 5"), Rows{});
}
