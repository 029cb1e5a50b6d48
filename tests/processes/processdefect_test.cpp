/*
 * Checks how ProcessMeasureStore keeps defect rows, defect measures and process facts, working on
 * a small tree of processes. The defect rules sit in one table of cases: each runs a few store
 * calls in order, then compares the returned results and the complete contents of the defect
 * table. The remaining tests cover reading and deleting, the measures on the process row, the
 * roll-up to a parent, and a separate facts database. The store functions are static and work on
 * the open model, so the fixture's process rows are the state that decides which parent a defect
 * is filed under.
 */
#include "processes/processmeasurestore.h"

#include "model/schema.h"
#include "platform/dberror.h"
#include "support/modelfixture.h"

#include <functional>

namespace zerv::test {

namespace {

// A top process "Make" (parent "."), its child "Cut" and grandchild "Saw", and a self-parented top "Sell".
struct ProcessDefectTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        add("process", {{"process_name", "Make"}, {"parent_process", "."}});
        add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}});
        add("process", {{"process_name", "Saw"}, {"parent_process", "Cut"}});
        add("process", {{"process_name", "Sell"}, {"parent_process", "Sell"}});
    }
    // Every defect row as "process/parent/title/notes/anticipated/actual", in row order.
    QStringList defects()
    {
        QStringList out;
        // Ordering by row id gives the order of insertion, so expected rows can be listed in the
        // order the steps add them. A rename keeps its row id and therefore its place.
        for (const QVariantList &r : db().rows("SELECT process_name, parent_process, defecttitle, defectnotes, "
                                               "anticipateddefectscore, defectscore FROM tblProcessDefectList "
                                               "ORDER BY _rowid_")) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            out << cells.join('/');
        }
        return out;
    }
};

using Step = std::function<DefectResult()>;

// The defaults make an untouched row end in "n/1/2", so a step that changes the notes or scores
// stands out in the expected text.
DefectEntry entry(const QString &title, const QString &notes = "n", double anticipated = 1, double actual = 2)
{
    return {title, notes, anticipated, actual};
}

} // namespace

// Names and titles are matched without regard to case or outer spaces: "sell " finds "Sell", and "
// warp " is a duplicate of "Warp" within the same process. The same title under another process is
// allowed, as "Saw" and "Cut" both holding "Warp" shows.
TEST_F(ProcessDefectTest, DefectRowCases)
{
    struct Case
    {
        // Printed when a case fails; without it the shared loop would not tell which case it was.
        const char *what;
        QList<Step> steps;
        // Needs one entry for each step, in the same order, since the two lists are compared as
        // wholes.
        QList<DefectResult> results;
        QStringList rows;
    };
    using S = ProcessMeasureStore;
    // The parent stored depends on the call. Adding to "Make", whose parent is ".", files the row
    // as Make/Make, but saving that row again copies the parent as it stands and gives
    // Make/./Warp. Elevating moves a row one level up: Saw/Cut/Warp becomes Cut/Make/Warp, with
    // the scores passed in, not those stored. A process whose parent is "." or itself has nowhere
    // to elevate to and returns NoParent. Saving over a title that is not on file adds the row.
    const QList<Case> cases = {
        {"top process stores its own name as parent",
         {[] { return S::addDefect("Make", entry(" Warp ", " bent ")); }},
         {DefectResult::Done},
         {"Make/Make/Warp/bent/1/2"}},
        {"a self-parented top stores its own name",
         {[] { return S::addDefect("sell ", entry("Late")); }},
         {DefectResult::Done},
         {"Sell/Sell/Late/n/1/2"}},
        {"a child stores its parent; a trimmed duplicate is refused",
         {[] { return S::addDefect("Cut", entry("Warp")); }, [] { return S::addDefect("Cut", entry(" warp ")); }},
         {DefectResult::Done, DefectResult::TitleHeld},
         {"Cut/Make/Warp/n/1/2"}},
        {"no process, no row", {[] { return S::addDefect("Paint", entry("Warp")); }}, {DefectResult::ProcessMissing}, {}},
        {"an edit under a new title renames the loaded row",
         {[] { return S::addDefect("Cut", entry("Warp")); },
          [] { return S::saveDefect("Cut", "Warp", entry("Twist", "t", 3, 4)); }},
         {DefectResult::Done, DefectResult::Done},
         {"Cut/Make/Twist/t/3/4"}},
        {"an edit to a title the process holds is refused",
         {[] { return S::addDefect("Cut", entry("Warp")); }, [] { return S::addDefect("Cut", entry("Twist")); },
          [] { return S::saveDefect("Cut", "Warp", entry("Twist")); }},
         {DefectResult::Done, DefectResult::Done, DefectResult::TitleHeld},
         {"Cut/Make/Warp/n/1/2", "Cut/Make/Twist/n/1/2"}},
        {"an edit of a top process copies its parent \".\"",
         {[] { return S::addDefect("Make", entry("Warp")); },
          [] { return S::saveDefect("Make", "Warp", entry("Warp")); }},
         {DefectResult::Done, DefectResult::Done},
         {"Make/./Warp/n/1/2"}},
        {"an edit of a row gone meanwhile adds it",
         {[] { return S::saveDefect("Cut", "Gone", entry("Warp")); }},
         {DefectResult::Done},
         {"Cut/Make/Warp/n/1/2"}},
        {"elevate moves the row to the parent with the grandparent",
         {[] { return S::addDefect("Saw", entry("Warp")); },
          [] { return S::elevateDefect("Saw", entry("Warp", "up", 5, 6)); }},
         {DefectResult::Done, DefectResult::Done},
         {"Cut/Make/Warp/up/5/6"}},
        {"elevate refuses a title the parent holds",
         {[] { return S::addDefect("Saw", entry("Warp")); }, [] { return S::addDefect("Cut", entry("Warp")); },
          [] { return S::elevateDefect("Saw", entry("Warp")); }},
         {DefectResult::Done, DefectResult::Done, DefectResult::TitleHeld},
         {"Saw/Cut/Warp/n/1/2", "Cut/Make/Warp/n/1/2"}},
        {"elevate from a top process, dotted or self-parented, does nothing",
         {[] { return S::addDefect("Make", entry("Warp")); }, [] { return S::elevateDefect("Make", entry("Warp")); },
          [] { return S::addDefect("Sell", entry("Late")); }, [] { return S::elevateDefect("Sell", entry("Late")); }},
         {DefectResult::Done, DefectResult::NoParent, DefectResult::Done, DefectResult::NoParent},
         {"Make/Make/Warp/n/1/2", "Sell/Sell/Late/n/1/2"}},
        {"elevate of a title not on file does nothing",
         {[] { return S::addDefect("Saw", entry("Warp")); }, [] { return S::elevateDefect("Saw", entry("Bend")); }},
         {DefectResult::Done, DefectResult::DefectMissing},
         {"Saw/Cut/Warp/n/1/2"}},
    };
    for (const Case &c : cases) {
        // SetUp runs once for the whole test, not once per case, so rows left by the previous case
        // would otherwise show up in this one.
        db().exec("DELETE FROM tblProcessDefectList");
        QList<DefectResult> results;
        for (const Step &step : c.steps)
            results << step();
        EXPECT_EQ(results, c.results) << c.what;
        // Compares the whole table and not just the row concerned, so a refused step that had
        // still written or removed something would be noticed.
        EXPECT_EQ(defects(), c.rows) << c.what;
    }
}

// Reading and deleting use the same loose matching as adding, while the value returned is the
// stored "Warp", not the "WARP " that was asked for.
TEST_F(ProcessDefectTest, DeleteRemovesOnlyTheNamedRowAndReadsTrimmed)
{
    ProcessMeasureStore::addDefect("Cut", entry("Warp", " notes "));
    ProcessMeasureStore::addDefect("Cut", entry("Twist"));
    const auto read = ProcessMeasureStore::readDefect(" cut", "WARP ");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "Warp");
    EXPECT_EQ(read->notes, "notes");
    // A title that is not held returns false and leaves the other rows alone; it does not raise an
    // error.
    EXPECT_FALSE(ProcessMeasureStore::deleteDefect("Cut", "Bend"));
    EXPECT_TRUE(ProcessMeasureStore::deleteDefect("Cut", "warp"));
    EXPECT_EQ(defects(), QStringList{"Cut/Make/Twist/n/1/2"});
    session().setEditAllowed(false);
    // On a read-only model the delete throws instead of returning false, so a caller can tell "not
    // allowed" from "not found". The row named here does exist.
    EXPECT_THROW(ProcessMeasureStore::deleteDefect("Cut", "Twist"), DbError);
}

} // namespace zerv::test

namespace zerv::test {

// The period is optional in the save: when it is left unset the stored "Weekly" survives, and when
// given it is trimmed and replaces the old one.
TEST_F(ProcessDefectTest, MeasuresSaveKeepsTheStoredPeriodWithoutOne)
{
    db().exec("UPDATE process SET productexitrateperiod = 'Weekly' WHERE process_name = 'Cut'");
    DefectMeasuresSave save;
    save.defectsPerMillion = 10000;
    save.achieved = 100;
    save.defectRate = 3;
    save.yield = 2;
    save.planned = 125;
    EXPECT_TRUE(ProcessMeasureStore::saveDefectMeasures(" cut", save));
    // In SQL, joining with a NULL gives NULL, so a lost period would empty the whole text and not
    // just its first part. The yield of 2 reads as "2.0" because it is held as a real number.
    EXPECT_EQ(db().scalar("SELECT productexitrateperiod || '/' || processyield || '/' || recstate FROM process "
                          "WHERE process_name = 'Cut'")
                  .toString(),
              "Weekly/2.0/E");
    save.period = " Monthly ";
    ProcessMeasureStore::saveDefectMeasures("Cut", save);
    EXPECT_EQ(db().scalar("SELECT productexitrateperiod FROM process WHERE process_name = 'Cut'").toString(),
              "Monthly");
    // Measures live on the process row, so for a process that is not on file there is nothing to
    // update and the call returns false.
    EXPECT_FALSE(ProcessMeasureStore::saveDefectMeasures("Paint", save));
}

// A defect added to a top process is filed with that process as its own parent (Make/Make/Late).
// Choosing rows by parent "Make" alone would therefore return "Late" as if it came from a child,
// so the process's own rows have to be left out.
TEST_F(ProcessDefectTest, ChildDefectsLeaveOutATopProcessOwnRows)
{
    ProcessMeasureStore::addDefect("Make", entry("Late"));
    ProcessMeasureStore::addDefect("Cut", entry("Warp"));
    const QList<ChildDefectRow> rows = ProcessMeasureStore::childDefects("Make");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().title, "Warp");
    EXPECT_EQ(rows.first().process, "Cut");
}

TEST_F(ProcessDefectTest, FactIsAppendedToTheFactsFile)
{
    const QString path = folder.filePath("organisationfacts.mdb");
    {
        // Kept in its own block so that this connection is gone before the store opens the same
        // file to append.
        Database facts(path, Database::OpenMode::Create);
        facts.exec(factsSchema().table("tblProcessFacts")->createTableSql());
    }
    ProcessFact fact;
    fact.process = "Cut";
    fact.parent = "Make";
    fact.runningPercent = 80;
    fact.defectCount = 3;
    ProcessMeasureStore::appendProcessFact(path, fact);
    Database facts(path, Database::OpenMode::ReadOnly);
    // The single running percentage fills two columns, cyclicefficiency and usedcapacity, which is
    // why 80 appears twice.
    EXPECT_EQ(facts
                  .scalar("SELECT process_name || '/' || cyclicefficiency || '/' || usedcapacity || '/' || "
                          "defectopprtunitycount FROM tblProcessFacts")
                  .toString(),
              "Cut/80.0/80.0/3");
    // A facts file that does not exist is an error for the caller to handle; the append does not
    // create one.
    EXPECT_ANY_THROW(ProcessMeasureStore::appendProcessFact(folder.filePath("none.mdb"), fact));
}

} // namespace zerv::test
