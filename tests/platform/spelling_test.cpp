/*
 * Tries the spell checker on single words and lines of text, then a correcting session built on
 * it. The shared checker needs an en_GB dictionary. The session holds the text, and each next()
 * moves to the misspelt word that replace() or ignoreAll() then acts on.
 */
#include "platform/spelling.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(SpellChecker, FindsAMisspeltWordAndSuggestsTheRightOne)
{
    const SpellChecker &checker = SpellChecker::instance();
    ASSERT_TRUE(checker.isAvailable()) << "no en_GB dictionary";
    EXPECT_TRUE(checker.isCorrect("organisation")); // British spelling
    EXPECT_TRUE(checker.isCorrect("don't"));
    EXPECT_FALSE(checker.isCorrect("recieve"));
    EXPECT_TRUE(checker.suggestions("recieve").contains("receive"));

    const SpellChecker::Word w = checker.nextMisspelt("Goods we recieve in 2nd-hand crates", 0);
    EXPECT_EQ(w.text, "recieve");
    EXPECT_EQ(w.start, 9);
    // Position 10 lies inside the word that starts at 9, and its tail is not reported; length 0
    // means nothing was found.
    EXPECT_EQ(checker.nextMisspelt("Goods we recieve", 10).length, 0);
}

TEST(SpellChecker, WordsSkipNumbersAndSplitAtHyphensAndQuotes)
{
    QStringList texts;
    for (const SpellChecker::Word &w : SpellChecker::words("'Quoted' well-known 3rd user's A4 café"))
        texts.append(w.text);
    // 3rd and A4 drop out whole for their digits; the apostrophe stays inside user's but is cut
    // from around Quoted.
    EXPECT_EQ(texts, QStringList({"Quoted", "well", "known", "user's", "café"}));
}

TEST(SpellChecker, MissingDictionaryIsNotAvailableAndPassesEverything)
{
    SpellChecker missing("/nonexistent/en_GB.aff", "/nonexistent/en_GB.dic");
    EXPECT_FALSE(missing.isAvailable());
    EXPECT_TRUE(missing.isCorrect("recieve"));
}

TEST(SpellingSession, ReplacesIgnoresAndCountsCorrections)
{
    SpellingSession s(SpellChecker::instance(), "I recieve teh parcel, teh box and recieve more");
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), "recieve");
    EXPECT_TRUE(s.suggestions().contains("receive"));
    s.replace("receive");
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), "teh");
    s.ignoreAll(); // both "teh" are passed over
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), "recieve");
    // receive is as long as recieve, so the first correction leaves this word at 34.
    EXPECT_EQ(s.start(), 34);
    s.replace("recieve"); // the same text is no correction
    EXPECT_FALSE(s.next());
    EXPECT_EQ(s.text(), "I receive teh parcel, teh box and recieve more");
    EXPECT_EQ(s.corrections(), 1);
}
