#include "platform/storedpairs.h"
#include "platform/asciilower.h"
#include "platform/database.h"
#include "platform/rowbatch.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

// A key made from stored bytes matches as the key made from the decoded text does, whichever
// way it is made (spaces at either end cut or kept), and the quick lower-case key is Qt's own.
TEST(StoredPairs, Utf8KeysAgreeWithTextKeys)
{
    const QStringList texts{"",
                            " ",
                            "Works",
                            "  Works Yard  ",
                            "WORKS yard",
                            "A@Z[a`z{",
                            "Ärger Ölfeld Éa",
                            QString::fromUtf8("Caf\xc3\xa9 \xf0\x9f\x98\x80 Zed"),
                            "abcdefghIJKLMNOPqrstuvwxYZ",
                            "\tTabbed\t",
                            "Sales, North & South",
                            " \u00d6lfeld Works "};
    for (const QString &text : texts) {
        EXPECT_EQ(noCaseKeyUtf8(text), noCaseKey(trimSpaces(text)).toUtf8()) << text.toStdString();
        QByteArray fromStored("x");
        appendNoCaseKeyUtf8(fromStored, text.toUtf8());
        EXPECT_EQ(fromStored, "x" + noCaseKeyUtf8(text)) << text.toStdString();
        QByteArray uncut("x");
        appendNoCaseUtf8(uncut, text);
        EXPECT_EQ(uncut, "x" + noCaseKey(text).toUtf8()) << text.toStdString();
        QByteArray uncutFromStored("x");
        appendNoCaseUtf8(uncutFromStored, QByteArrayView(text.toUtf8()));
        EXPECT_EQ(uncutFromStored, uncut) << text.toStdString();
        QString decoded("x");
        appendNoCaseKeyOfUtf8(decoded, text.toUtf8());
        EXPECT_EQ(decoded, "x" + noCaseKey(text)) << text.toStdString();
        EXPECT_EQ(lowerKey(text), text.toLower()) << text.toStdString();
        for (const QString &other : texts) {
            const bool sameKey = noCaseKey(trimSpaces(text)) == noCaseKey(trimSpaces(other));
            EXPECT_EQ(noCaseKeyUtf8(text) == noCaseKeyUtf8(other), sameKey)
                << text.toStdString() << " / " << other.toStdString();
        }
    }
}

TEST(StoredPairs, FindsTheFirstRowOfAKeyAndKeepsItsEndsAsStored)
{
    test::TestFolder folder;
    Database db(folder.filePath("p.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE links (a TEXT, b TEXT)");
    db.exec("INSERT INTO links VALUES ('Works', 'Sales'), (' works ', 'SALES'), (NULL, 'Sales'), ('Caf\xc3\xa9', 'X')");
    StoredPairs pairs;
    {
        RawQuery q(db, "SELECT rowid, a, b FROM links ORDER BY rowid");
        pairs.load(q);
    }
    // Keys as a save makes them from the ends' names.
    std::vector<QByteArray> made;
    const auto key = [&made](const QString &end) {
        made.push_back(noCaseKeyUtf8(end));
        return StoredPairs::keyOf(made.back());
    };
    const StoredPairs::Row *row = pairs.find(key("WORKS"), key("sales "));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rowId, 1);
    EXPECT_TRUE(row->sameEnds("Works", "Sales"));
    EXPECT_FALSE(row->sameEnds("works", "Sales"));
    EXPECT_FALSE(pairs.find(key("Sales"), key("Works"))); // a pair has its order

    ASSERT_TRUE(pairs.find(key(""), key("Sales")));
    EXPECT_TRUE(pairs.find(key(""), key("Sales"))->sameEnds("", "Sales"));
    ASSERT_TRUE(pairs.find(key(QString::fromUtf8("CAF\xc3\xa9")), key("x")));
    EXPECT_EQ(pairs.find(key(QString::fromUtf8("CAF\xc3\xa9")), key("x"))->rowId, 4);

    // Only ASCII letters fold, as NOCASE: an upper-case É is another key.
    EXPECT_FALSE(pairs.find(key(QString::fromUtf8("CAF\xc3\x89")), key("x")));

    // A row written since is found; one of a key already held adds nothing.
    EXPECT_FALSE(pairs.find(key("Works"), key("Stores")));
    pairs.add(key("Works"), key("Stores"), 9, "Works", "Stores");
    ASSERT_TRUE(pairs.find(key("WORKS"), key("stores")));
    EXPECT_EQ(pairs.find(key("Works"), key("Stores"))->rowId, 9);
    EXPECT_TRUE(pairs.find(key("Works"), key("Stores"))->sameEnds("Works", "Stores"));
    pairs.add(key("works"), key("sales"), 10, "works", "sales");
    EXPECT_EQ(pairs.find(key("works"), key("sales"))->rowId, 1);

    // A row written with a name cut to fit its field is found by the name it was written for.
    const QString longName = QString(" Long") + QString(250, 'x');
    pairs.add(key(longName), key("Sales"), 11, longName.trimmed().left(200), "Sales");
    ASSERT_TRUE(pairs.find(key(longName.toUpper()), key("SALES")));
    EXPECT_EQ(pairs.find(key(longName), key("Sales"))->rowId, 11);
    EXPECT_TRUE(pairs.find(key(longName), key("Sales"))->sameEnds(longName.trimmed().left(200), "Sales"));
    pairs.add(key(longName), key("Sales"), 12, longName.trimmed().left(200), "Sales");
    EXPECT_EQ(pairs.find(key(longName), key("Sales"))->rowId, 11);

    // Thousands of pairs, filed as the table grows, each found by its own keys alone.
    StoredPairs many;
    for (int n = 0; n < 5000; ++n)
        many.add(key(QString("Dept %1").arg(n)), key(QString("Dept %1").arg(n / 7)), n + 1, "a", "b");
    made.clear();
    int found = 0;
    for (int n = 0; n < 5000; ++n) {
        const StoredPairs::Row *r = many.find(key(QString("DEPT %1").arg(n)), key(QString("dept %1").arg(n / 7)));
        found += r && r->rowId == n + 1;
        made.clear();
    }
    EXPECT_EQ(found, 5000);
    EXPECT_FALSE(many.find(key("Dept 14"), key("Dept 1")));
}

TEST(RowBatch, WritesEveryRowOnceAsSeparateStatementsWould)
{
    test::TestFolder folder;
    Database db(folder.filePath("b.mdb"), Database::OpenMode::Create);
    db.exec("CREATE TABLE t (x REAL, y REAL, state TEXT)");
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO t VALUES (1, 1, 'A')");

    RowBatch marks(db, "UPDATE t SET state = 'E' WHERE _rowid_ IN (SELECT value FROM json_each(?))");
    EXPECT_EQ(marks.flush(), 0);
    marks.add(2);
    marks.add(4);
    marks.add(2);
    EXPECT_EQ(marks.flush(), 2);
    EXPECT_TRUE(marks.isEmpty());

    RowBatch moves(db, "UPDATE t SET x = r.value->>1, y = r.value->>2 FROM json_each(?) AS r "
                       "WHERE t._rowid_ = r.value->>0");
    moves.add(1, {-40, 7});
    moves.add(3, {5, std::nullopt});
    moves.add(1, {12345678901, 0}); // the later values win, as a second statement's would
    EXPECT_EQ(moves.flush(), 2);
    QStringList rows;
    for (const QVariantList &r : db.rows("SELECT x, typeof(x), y, typeof(y), state FROM t ORDER BY rowid")) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? "null" : v.toString());
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"12345678901|real|0|real|A", "1|real|1|real|E", "5|real|null|null|A",
                                 "1|real|1|real|E", "1|real|1|real|A"}));
}
