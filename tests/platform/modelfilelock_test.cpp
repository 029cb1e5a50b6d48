#include "platform/modelfilelock.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

// A copy that holds the model alone (while it replaces the file) gets it only with nobody else
// there, and keeps opening copies out until it shares it again.
TEST(ModelFileLocks, HoldingAloneWaitsForNobodyAndKeepsOthersOut)
{
    test::TestFolder folder;
    const QString model = folder.filePath("zerv_Alone.mdb");
    ModelFileLock mine;
    ASSERT_TRUE(mine.acquire(model, ModelFileLock::Mode::Shared));
    {
        ModelFileLock other;
        ASSERT_TRUE(other.acquire(model, ModelFileLock::Mode::Shared));
        EXPECT_TRUE(mine.othersHold());
        EXPECT_FALSE(mine.holdAlone());
        EXPECT_TRUE(other.isHeld()) << "a refused attempt leaves the other copy as it was";
    }
    EXPECT_FALSE(mine.othersHold());
    ASSERT_TRUE(mine.holdAlone());
    ModelFileLock opening;
    EXPECT_FALSE(opening.acquire(model, ModelFileLock::Mode::Shared));
    EXPECT_EQ(opening.refusal(), ModelFileLock::Refusal::Held);
    mine.shareAgain();
    EXPECT_TRUE(opening.acquire(model, ModelFileLock::Mode::Shared));
    EXPECT_TRUE(mine.othersHold());
    EXPECT_TRUE(mine.isHeld());
}
