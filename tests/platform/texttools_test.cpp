#include "platform/texttools.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(TextTools, TrimSpacesRemovesBlanksOnlyAtBothEnds)
{
    EXPECT_EQ(trimSpaces("  Sales  "), "Sales");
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
    const QList<Case> cases = {
        {"Sales", 3, "Sal"},
        {"Sales", 5, "Sales"},
        {"Sales", 200, "Sales"},
        {"Sales", 0, ""},
        {"Sales", -1, ""},
        {"ab" + smile, 3, "ab" + smile},      // the last character kept whole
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
