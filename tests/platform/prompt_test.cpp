#include "platform/prompt.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <functional>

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

namespace {

QStringList refusals;
void noteRefusal(const QString &fault)
{
    refusals << fault;
}

// A prompt that notes whether a write transaction was open when each box showed.
class LockWatchingPrompt : public RecordingPrompt
{
public:
    Answer show(const QString &title, const QString &text, Buttons buttons, Icon icon, Text kind) override
    {
        lockedAtShow << Database::writeTransactionOpen();
        if (atShow)
            atShow();
        return RecordingPrompt::show(title, text, buttons, icon, kind);
    }
    QList<bool> lockedAtShow;
    std::function<void()> atShow;
};

// A model file of one table in a folder of its own, and the prompt installed.
struct LockFixture
{
    explicit LockFixture(const char *name)
        : path(folder.filePath(name))
        , db(path, Database::OpenMode::Create)
    {
        db.exec("CREATE TABLE t (x)");
        Prompt::install(&prompt);
    }
    test::TestFolder folder;
    QString path;
    Database db;
    LockWatchingPrompt prompt;
};

} // namespace

// While a write transaction holds the model's write lock, no box is shown. A question there is
// refused as a fault: reported, and the write fails, so that nothing is stored on an answer nobody
// gave. A message waits until the transaction has ended, committed or rolled back. A transaction
// on another connection of the program counts too; a read scope does not.
TEST_F(PromptTest, NothingIsAskedOrShownWhileAWriteTransactionIsOpen)
{
    LockFixture model("zerv_Locked.mdb");
    const QString &path = model.path;
    Database &db = model.db;
    LockWatchingPrompt &prompt = model.prompt;
    Prompt::setRefusalHook(noteRefusal);
    const struct
    {
        const char *name;
        std::function<void()> box;
        bool question;
    } boxes[] = {
        {"tell", [] { Prompt::current().tell("The Travonel", "Saved"); }, false},
        {"ask", [] { Prompt::current().ask("The Travonel", "Restore?"); }, true},
        {"ask with cancel", [] { Prompt::current().askYesNoCancel("The Travonel", "Save?"); }, true},
        {"tell translated", [] { Prompt::current().tellTranslated("The Travonel", "Saved"); }, false},
        {"ask translated", [] { Prompt::current().askTranslated("The Travonel", "Restore?"); }, true},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        refusals.clear();
        prompt.seen.clear();
        prompt.lockedAtShow.clear();
        {
            Database::ReadScope reading(db);
            b.box();
        }
        EXPECT_EQ(prompt.seen.size(), 1);
        for (const bool commit : {false, true}) {
            Database other(path, Database::OpenMode::ReadWrite);
            Database &writer = commit ? db : other;
            Database::Transaction writing(writer);
            writer.exec("INSERT INTO t VALUES (1)");
            if (b.question) {
                EXPECT_THROW(b.box(), DbError);
            } else {
                b.box();
            }
            if (commit)
                writing.commit();
            else
                writing.rollback();
        }
        EXPECT_EQ(refusals.size(), b.question ? 2 : 0);
        if (b.question) {
            EXPECT_TRUE(refusals.first().contains("while the model was locked for writing"))
                << refusals.first().toStdString();
        }
        EXPECT_EQ(prompt.seen.size(), b.question ? 1 : 3);
        EXPECT_FALSE(prompt.lockedAtShow.contains(true));
    }
    Prompt::setRefusalHook([](const QString &fault) { ADD_FAILURE() << fault.toStdString(); });
}

// A write run through writeAskingFirst asks its question before its transaction: the run that met
// it is rolled back, the question asked with nothing locked, and the write runs again with the
// answer, reading afresh what it relies on (another user writes while the question is open); its
// message shows once, after it.
TEST_F(PromptTest, AWriteAsksItsQuestionFirstAndRunsAgainWithTheAnswer)
{
    LockFixture model("zerv_Asked.mdb");
    const QString &path = model.path;
    Database &db = model.db;
    LockWatchingPrompt &prompt = model.prompt;
    prompt.reply = Prompt::Answer::Yes;
    prompt.atShow = [&] {
        if (prompt.seen.isEmpty()) {
            test::NoBusyWait noWait;
            Database other(path, Database::OpenMode::ReadWrite);
            other.exec("INSERT INTO t VALUES ('theirs')");
        }
    };
    int runs = 0;
    QList<int> seenRows;
    writeAskingFirst([&] {
        ++runs;
        Database::Transaction t(db);
        seenRows << db.scalar("SELECT count(*) FROM t").toInt();
        db.exec("INSERT INTO t VALUES ('mine')");
        Prompt::current().tell("The Travonel", "Written");
        if (Prompt::current().ask("The Travonel", "Keep it?"))
            t.commit();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seenRows, (QList<int>{0, 1}));
    EXPECT_EQ(db.scalar("SELECT group_concat(x, ' ') FROM t").toString(), "theirs mine");
    ASSERT_EQ(prompt.seen.size(), 2);
    EXPECT_EQ(prompt.seen.at(0).text, "Keep it?");
    EXPECT_EQ(prompt.seen.at(1).text, "Written");
    EXPECT_EQ(prompt.lockedAtShow, (QList<bool>{false, false}));
}
