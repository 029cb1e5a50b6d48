/*
 * Checks trimming, cutting, counting and case folding of text at their edges: blanks other than
 * the space, characters of two code units, and letters outside ASCII. Trimming and cutting are
 * compared with written-out results. Case folding is held against a real SQLite database, then
 * against a plain A to Z rule over every 16-bit code unit.
 */
#include "platform/texttools.h"

#include "platform/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zerv;

TEST(TextTools, TrimSpacesRemovesBlanksOnlyAtBothEnds)
{
    EXPECT_EQ(trimSpaces("  Sales  "), "Sales");
    // Only the space character counts as a blank, so a tab or newline at an end stays and also
    // stops the trimming.
    EXPECT_EQ(trimSpaces("\tSales \n"), "\tSales \n");
    EXPECT_EQ(trimSpaces(" \tSales\n "), "\tSales\n");
    EXPECT_EQ(trimSpaces("   "), "");
    EXPECT_EQ(trimSpaces(""), "");
    EXPECT_EQ(trimSpaces("Sales and Marketing"), "Sales and Marketing");
}

TEST(TextTools, CutCountsCharactersAndNeverSplitsOne)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two code units, one character
    ASSERT_EQ(smile.size(), 2);
    struct Case
    {
        QString text;
        qsizetype length;
        QString expected;
    };
    // Lengths are in characters: 199 letters and the smile are 201 code units but 200 characters,
    // so a cut to 200 keeps them all. Zero and negative lengths give an empty text.
    const QList<Case> cases = {
        {"Sales", 3, "Sal"},
        {"Sales", 5, "Sales"},
        {"Sales", 200, "Sales"},
        {"Sales", 0, ""},
        {"Sales", -1, ""},
        {"ab" + smile, 3, "ab" + smile}, // the last character kept whole
        {"ab" + smile + "c", 3, "ab" + smile},
        {smile + smile + smile, 2, smile + smile},
        {QString(199, 'x') + smile, 200, QString(199, 'x') + smile},
        {QString(199, 'x') + smile + "y", 200, QString(199, 'x') + smile},
    };
    for (const Case &c : cases) {
        const QString cut = cutTo(c.text, c.length);
        EXPECT_EQ(cut, c.expected) << c.text.toStdString() << " cut to " << c.length;
        EXPECT_EQ(cut.toUtf8(), c.expected.toUtf8()); // no lone half of a pair turned into "?"
    }
    EXPECT_EQ(characterCount(QString(199, 'x') + smile), 200);
    EXPECT_EQ(characterCount(smile + "a"), 2);
    EXPECT_EQ(characterCount(""), 0);
}

// Equal keys exactly when SQLite's NOCASE finds the texts equal: ASCII letters only fold.
TEST(TextTools, NoCaseKeyAgreesWithSqlite)
{
    // Declared before the database, so that it is destroyed after it and the folder outlives the
    // open file.
    QTemporaryDir dir;
    Database db(dir.filePath("nocase.db"), Database::OpenMode::Create);
    const QList<QPair<QString, QString>> pairs = {
        {"Sales", "SALES"},
        {"Sales", "sales "},
        {"Straße", "STRASSE"},
        {"\u00e9t\u00e9", "\u00c9T\u00c9"},
        {"Map Process 1", "map process 1"},
        {"A-Z[", "a-z["},
        {"@", "`"},
        {"", ""},
        {"\u0130", "i"},
    };
    for (const auto &[a, b] : pairs) {
        // COLLATE binds to ?2 alone, yet it governs the whole comparison.
        const bool sqliteEqual = db.scalar("SELECT ?1 = ?2 COLLATE NOCASE", {a, b}).toInt() == 1;
        EXPECT_EQ(noCaseKey(a) == noCaseKey(b), sqliteEqual) << a.toStdString() << " / " << b.toStdString();
    }
    EXPECT_EQ(noCaseKey("Map BENCH Département"), "map bench département");
    // Every code unit in every place of the words folded four at a time: only A to Z change.
    QString all;
    // An int counter, since a char16_t would wrap from 0xFFFF to 0 and the loop would never end.
    for (int u = 0; u <= 0xFFFF; ++u)
        all.append(QChar(char16_t(u)));
    // Rotating moves each unit through all four places: "A" (65) is at index 65, place 1, then at
    // 64, place 0.
    for (int shift = 0; shift < 4; ++shift) {
        const QString text = all.mid(shift) + all.left(shift);
        const QString key = noCaseKey(text);
        ASSERT_EQ(key.size(), text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            const char16_t expected = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
            ASSERT_EQ(key.at(i).unicode(), expected) << "code unit " << int(u) << " at " << i;
        }
    }
}
