/*
 * Drives AddTopProcessToModel against a small test database and checks the rows, the audit entries
 * and the questions it leaves behind. Each test queues its message answers first, because the
 * questions are asked inside the call and take them in order. The fixture's helpers flatten three
 * tables and the audit trail into strings, so one comparison covers what was written and what was
 * not. The return value is checked beside the rows, since Added, Live, Restored and Nothing differ
 * in what they may write.
 */
#include "pads/processmodel/processpadtopstore.h"
#include "processpadfixture.h"
#include "support/testsupport.h"

#include "forms/messageseam.h"

namespace zerv::test {

namespace {

struct NewTop : ProcessPadFixture
{
    QStringList added()
    {
        // The literal first column tells the tables apart. Objectives give an empty department so
        // that the three selects have equal column counts.
        return rows("SELECT 'process', process_name, dept_title, recstate FROM process UNION ALL "
                    "SELECT 'objective', objective_name, '', recstate FROM objectives UNION ALL "
                    "SELECT 'dept', objective_name, dept_title, recstate FROM dept_objective");
    }
    QStringList trail()
    {
        // Row id order lets a test check the order of the writes too.
        return rows("SELECT amendmenttype, recordkey, operation FROM tblAuditTrail ORDER BY _rowid_");
    }
};

} // namespace

TEST_F(NewTop, EmptyModelAsksItsOwnQuestions)
{
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    EXPECT_EQ(AddTopProcessToModel(" Make ", " Works ", "Process Model : Make"), NewTopProcess::Added);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Do you want to make this process an objective?",
                                               "The Travonel: Do you want to make this process an Objective?"}));
    // The blanks around " Make " and " Works " are gone from all three tables.
    EXPECT_EQ(added(), QStringList({"process|Make|Works|A", "objective|Make||A", "dept|Make|Works|A"}));
    EXPECT_EQ(trail(), QStringList({"Process|Make|Add", "Objective|Make|Add", "Dept Objective|Works Make|Add"}));
}

TEST_F(NewTop, ObjectiveRowsOnlyWhenMissingAndNamesCutOnce)
{
    // With a process already in the model both questions are worded differently from the empty
    // model's.
    process("Cut", "Build", "Works");
    add("objectives", {{"objective_name", "Make"}, {"recstate", "."}});
    add("dept_objective", {{"dept_title", "Works"}, {"objective_name", "Make"}});
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    EXPECT_EQ(AddTopProcessToModel("Make", "Works", "Pad"), NewTopProcess::Added);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Do you want to make your new process an objective?",
                                               "The Travonel: Do you want to make this process an objective?"}));
    EXPECT_EQ(count("SELECT count(*) FROM objectives"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective"), 1);
    EXPECT_EQ(trail(), QStringList({"Process|Make|Add"}));

    // A long name is cut before it is sought: the second right click finds the process.
    const QString longName = QString(250, 'x');
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    EXPECT_EQ(AddTopProcessToModel(longName, "Works", "Pad"), NewTopProcess::Added);
    EXPECT_EQ(rows("SELECT length(objective_name) FROM dept_objective ORDER BY _rowid_ DESC LIMIT 1"),
              QStringList{"200"});
    // (the audit trail keeps 200 characters of a key)
    EXPECT_EQ(trail().last(), "Dept Process|" + ("Works " + QString(200, 'x')).left(200) + "|Add");
    msgs.clear();
    EXPECT_EQ(AddTopProcessToModel(longName, "Works", "Pad"), NewTopProcess::Live);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(NewTop, NoAndNothingAndDeleted)
{
    process("Cut", "Build", "Works");
    msgs.answer(AnswerNo);
    EXPECT_EQ(AddTopProcessToModel("Make", "Works", "Pad"), NewTopProcess::Added);
    // No to the first question also drops the second one, and no objective row is written.
    EXPECT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(added(), QStringList({"process|Cut|Works|.", "process|Make|Works|A"}));

    for (const char *text : {"?", " . ", "   "})
        EXPECT_EQ(AddTopProcessToModel(text, "Works", "Pad"), NewTopProcess::Nothing);

    // A deleted process comes back only through the restore question.
    process("Old", "Build", "Works", "D");
    msgs.clear();
    msgs.answer(AnswerNo);
    EXPECT_EQ(AddTopProcessToModel("Old", "Works", "Pad"), NewTopProcess::Nothing);
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Old' AND recstate = 'D'"), 1);
    msgs.answer(AnswerYes);
    EXPECT_EQ(AddTopProcessToModel("Old", "Works", "Pad"), NewTopProcess::Restored);
    // Restoring reuses the deleted row; a second "Old" row would make this 2.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Old'"), 1);
}

} // namespace zerv::test
