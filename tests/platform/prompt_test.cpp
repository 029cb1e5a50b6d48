#include "platform/prompt.h"

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// Records what the data layer asked and answers from a fixed reply.
class RecordingPrompt : public Prompt
{
public:
    Answer show(const QString &title, const QString &text, Buttons buttons, Icon icon, Text kind) override
    {
        seen.append({title, text, buttons, icon, kind});
        return reply;
    }
    struct Seen
    {
        QString title;
        QString text;
        Buttons buttons;
        Icon icon;
        Text kind;
    };
    QList<Seen> seen;
    Answer reply = Answer::Yes;
};

// Puts the installed prompt back whatever the test does.
struct PromptTest : ::testing::Test
{
    Prompt *before = &Prompt::current();
    void TearDown() override { Prompt::install(before); }
};

} // namespace

TEST_F(PromptTest, TheInstalledPromptHearsEveryQuestionAndMessage)
{
    RecordingPrompt prompt;
    Prompt::install(&prompt);
    EXPECT_TRUE(Prompt::current().ask("The Travonel", "Delete?"));
    prompt.reply = Prompt::Answer::No;
    EXPECT_FALSE(Prompt::current().askTranslated("The Travonel", "Recall?"));
    Prompt::current().tell("Travonel", "Failed", Prompt::Icon::Warning);
    prompt.reply = Prompt::Answer::Cancel;
    EXPECT_EQ(Prompt::current().askYesNoCancel("The Travonel", "Save?"), Prompt::Answer::Cancel);
    ASSERT_EQ(prompt.seen.size(), 4);
    EXPECT_EQ(prompt.seen.at(0).buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(prompt.seen.at(0).icon, Prompt::Icon::Question);
    EXPECT_EQ(prompt.seen.at(1).kind, Prompt::Text::Translated);
    EXPECT_EQ(prompt.seen.at(2).buttons, Prompt::Buttons::Ok);
    EXPECT_EQ(prompt.seen.at(2).icon, Prompt::Icon::Warning);
    EXPECT_EQ(prompt.seen.at(2).text, "Failed");
    EXPECT_EQ(prompt.seen.at(3).buttons, Prompt::Buttons::YesNoCancel);
}

TEST_F(PromptTest, WithNoPromptInstalledEveryQuestionIsDeclined)
{
    Prompt::install(nullptr);
    EXPECT_FALSE(Prompt::current().ask("The Travonel", "Delete?"));
    EXPECT_FALSE(Prompt::current().askTranslated("The Travonel", "Recall?"));
    EXPECT_EQ(Prompt::current().askYesNoCancel("The Travonel", "Save?"), Prompt::Answer::Cancel);
}
