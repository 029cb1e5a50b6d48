/*
 * Exercises the static calls of DeptRelationsStore against a small model database. A test adds
 * rows straight into the tables, makes store calls, then compares either the lists the store
 * returns or the raw rows left behind. Rows carry a recstate: a new one is "A", a changed one "E",
 * a removed one "D", and removal keeps the row. Writes also depend on the session's edit right,
 * which is state shared with the store.
 */
#include "relationsfixture.h"

#include "organisation/deptrelationsstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

using namespace zerv;
using namespace zerv::test;

namespace {

using RelationsStoreTest = RelationsFixture;

// Flattens each row to one string, so a single list comparison checks fields, number of rows and
// order together. An empty field shows as nothing between two bars, as in "Keep||N/K|?".
QStringList titles(const QList<DeptObjectiveRow> &rows)
{
    QStringList out;
    for (const DeptObjectiveRow &r : rows)
        out << r.objective + "|" + r.quadrant + "|" + r.status + "|" + r.order;
    return out;
}

} // namespace

TEST_F(RelationsStoreTest, ObjectiveLinks)
{
    using S = DeptRelationsStore;
    // One scenario: act makes the store calls, salesLinks is the full set of Sales links expected
    // afterwards. Links the calls should leave alone, and removed ones, have to be listed too.
    struct Case
    {
        const char *name;
        std::function<void(RelationsStoreTest &)> act;
        QList<QVariantList> salesLinks; // objective, status, state
    };
    // Stands for a database NULL, which is not the same as an empty string: a link expected with
    // null has had no status written.
    const QVariant null;
    const QList<Case> cases = {
        {"adopt twice adds one link",
         [](auto &) {
             // The second call differs only in blanks and letter case and must find the first
             // link, so it returns false and the link count stays at three.
             EXPECT_TRUE(S::adoptObjective("Sales", "Keep"));
             EXPECT_FALSE(S::adoptObjective(" Sales ", "keep"));
         },
         {{"Grow", "Strategic", "A"}, {"Old", null, "A"}, {"Keep", null, "A"}}},
        {"save rewrites every listed link",
         [](auto &) {
             // Grow has a link, so it takes the new status and turns "E"; Keep has none and is
             // inserted as "A"; the entry with an empty title is skipped. Old is not in the list
             // and stays, so saving never removes a link by omission.
             S::saveDeptObjectives("Sales", {{"Grow", "Principal"}, {"Keep", "N/K"}, {"", "Strategic"}});
         },
         {{"Grow", "Principal", "E"}, {"Old", null, "A"}, {"Keep", "N/K", "A"}}},
        {"both removals flag the link",
         [](auto &) {
             // Returns true only when a live link was flagged. The row and its status stay in the
             // table with state "D".
             EXPECT_TRUE(S::removeObjective("Sales", " Grow "));
             EXPECT_FALSE(S::removeObjective("Sales", "Grow"));     // already removed
             EXPECT_FALSE(S::removeObjective("Sales", "Economic")); // a quadrant is no objective
         },
         {{"Grow", "Strategic", "D"}, {"Old", null, "A"}}},
        {"a removed objective adopted again",
         [](auto &) {
             // The flagged row is taken up again instead of a second one being added: there are
             // still two links, and Grow is back at "A" with its old status "Strategic".
             S::removeObjective("Sales", "Grow");
             EXPECT_TRUE(S::adoptObjective("Sales", "Grow"));
         },
         {{"Grow", "Strategic", "A"}, {"Old", null, "A"}}},
        {"a title no live objective holds is refused",
         [](auto &) {
             // Old still has a Sales link, but its objective is deleted, so it counts as unknown
             // just like a title that never existed.
             EXPECT_EQ(S::unknownObjectives({{"Grow", ""}, {"Old", ""}, {"Nothing", ""}}),
                       QStringList({"Old", "Nothing"}));
             // Grow comes first in the list and is valid, yet it must keep "Strategic" and "A":
             // one unknown title refuses the whole save.
             EXPECT_THROW(S::saveDeptObjectives("Sales", {{"Grow", "Principal"}, {"Nothing", ""}}), DbError);
         },
         {{"Grow", "Strategic", "A"}, {"Old", null, "A"}}},
        {"read-only writes nothing",
         [](auto &) {
             session().setEditAllowed(false);
             EXPECT_THROW(S::adoptObjective("Sales", "Keep"), DbError);
             EXPECT_THROW(S::removeObjective("Sales", "Grow"), DbError);
             EXPECT_THROW(S::saveDeptObjectives("Sales", {{"Grow", "Principal"}}), DbError);
             // The edit right belongs to the session and outlives the case, so it is given back
             // here. The expectations above do not leave the function when they fail, so this line
             // is still reached.
             session().setEditAllowed(true);
         },
         {{"Grow", "Strategic", "A"}, {"Old", null, "A"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the rows for real, including those flagged "D", so that no case sees the links
        // of the one before.
        db().exec("DELETE FROM dept_objective WHERE dept_title = 'Sales'");
        add("dept_objective",
            {{"dept_title", "Sales"}, {"objective_name", "Grow"}, {"objective_status", "Strategic"}, {"recstate", "A"}});
        add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Old"}, {"recstate", "A"}});
        c.act(*this);
        EXPECT_EQ(linkRows("Sales"), c.salesLinks);
    }
}

TEST_F(RelationsStoreTest, SharedWhenTwoDepartmentsHoldTheObjective)
{
    DeptRelationsStore::adoptObjective("Sales", "Keep"); // adopting never marks it
    EXPECT_EQ(db().scalar("SELECT shared FROM objectives WHERE objective_name = 'Keep'").toInt(), 0);
    // Takes the adopted link away so that the save below has to create it. Stores already holds
    // Keep, which makes Sales the second department.
    db().exec("DELETE FROM dept_objective WHERE dept_title = 'Sales' AND objective_name = 'Keep'");
    DeptRelationsStore::saveDeptObjectives("Sales", {{"Keep", ""}});
    // True is stored as -1 here, so a comparison with 1 would miss it.
    EXPECT_EQ(db().scalar("SELECT shared FROM objectives WHERE objective_name = 'Keep'").toInt(), -1);
}

TEST_F(RelationsStoreTest, ListsStopAtTheDepartmentAndLeaveOutRemovedRows)
{
    using S = DeptRelationsStore;
    // Old is deleted; an order nobody gave shows as "?".
    EXPECT_EQ(titles(S::deptObjectives("Sales")), QStringList({"Grow|Economic|Strategic|?"}));
    // Keep has no quadrant. The department's list leaves it empty, while the list of available
    // objectives below shows "N/K" for the same objective.
    EXPECT_EQ(titles(S::deptObjectives("Stores")), QStringList({"Keep||N/K|?"}));
    QStringList available;
    for (const AvailableObjective &o : S::availableObjectives())
        available << o.objective + "|" + o.quadrant;
    EXPECT_EQ(available, QStringList({"Grow|Economic", "Keep|N/K"}));
    // With no usable row in the type table the store offers three built-in types. One real type
    // replaces all three, and a "?" row is not offered.
    EXPECT_EQ(S::objectiveTypes(), QStringList({"Strategic", "Principal", "Functional"}));
    add("objectivetype", {{"objectivetype", "Tactical"}});
    add("objectivetype", {{"objectivetype", "?"}});
    EXPECT_EQ(S::objectiveTypes(), QStringList({"Tactical"}));

    const QList<DeptProcessRow> processes = S::deptProcesses("Sales");
    // Stops the test here if the count is wrong, because at() below must not be called past the
    // end.
    ASSERT_EQ(processes.size(), 2);
    EXPECT_EQ(processes.at(0).process, "Quote");
    EXPECT_EQ(processes.at(0).parent, "Sell");
    EXPECT_EQ(processes.at(0).startDate, QDate(2020, 3, 2));
    // A process without a parent reads "N/A", and one without a start date reads 1 January 1980.
    EXPECT_EQ(processes.at(1).parent, "N/A");
    EXPECT_EQ(processes.at(1).startDate, QDate(1980, 1, 1));

    const QList<DeptResourceRow> resources = S::deptResources("Sales");
    ASSERT_EQ(resources.size(), 1);
    EXPECT_EQ(resources.at(0).resource + "/" + resources.at(0).process, "Van/Quote");
    EXPECT_EQ(S::deptStakeholders("Sales"), QStringList({"Bank"}));
    EXPECT_EQ(S::deptStaff("Sales"), QList<QVariantList>({{"M1", ".", "Ann", "Jones", ".", "."},
                                                          {"M2", "Mr", "Bob", "Smith", "123", "Head"}}));
    EXPECT_TRUE(S::deptProcesses("Nowhere").isEmpty());
    // The lookup ignores letter case and returns the spelling held in the table. A missing
    // department gives an empty optional, whereas a missing process name gives an empty string.
    EXPECT_EQ(S::departmentTitle("sales"), std::optional<QString>("Sales"));
    EXPECT_FALSE(S::departmentTitle("Nowhere"));
    EXPECT_EQ(S::resourceName("van"), "Van");
    EXPECT_EQ(S::processName("Nothing"), "");
}

TEST_F(RelationsStoreTest, LeagueRowsInTitleOrderWithNullScoresAsZero)
{
    db().exec("UPDATE departments SET strengthscore = 7, techscore = 3 WHERE dept_title = 'Sales' AND recstate = '.'");
    // A title that is only a dot between blanks is left out of the league, but "?" is kept. That
    // makes four rows: "?", Accounts, Sales, Stores, with Sales at index 2.
    add("departments", {{"dept_title", " . "}, {"recstate", "."}});
    add("departments", {{"dept_title", "?"}, {"recstate", "E"}});
    const QList<QVariantList> swot = DeptRelationsStore::leagueRows(League::Swot);
    ASSERT_EQ(swot.size(), 4);
    EXPECT_EQ(swot.at(0).at(0), "?");
    // The title is followed by four scores. Strength is the first of the SWOT scores and tech the
    // last of the PEST ones, and the scores nobody set come out as 0.
    EXPECT_EQ(swot.at(2), QVariantList({"Sales", 7.0, 0, 0, 0}));
    EXPECT_EQ(DeptRelationsStore::leagueRows(League::Pest).at(2), QVariantList({"Sales", 0, 0, 0, 3.0}));
}

TEST_F(RelationsStoreTest, OrphanChecks)
{
    const OrphanLists lists = DeptRelationsStore::orphanLists();
    // A link marked "D" still ties a department.
    EXPECT_EQ(lists.noParent, QStringList({"Accounts", "Stores"}));
    // The lists are independent, so one department can stand in several: Stores has neither a
    // parent nor a child.
    EXPECT_EQ(lists.noChildren, QStringList({"Sales", "Stores"}));
    EXPECT_EQ(lists.noObjective, QStringList({"Accounts"}));
    EXPECT_EQ(lists.noOwnedProcesses, QStringList({"Accounts"}));
    EXPECT_EQ(lists.noOperatingProcesses, QStringList({"Accounts", "Stores"}));
    EXPECT_EQ(lists.noScorecard, QStringList({"Accounts", "Sales"}));
    // An empty table lists every live department.
    db().exec("DELETE FROM zerv");
    EXPECT_EQ(DeptRelationsStore::orphanLists().noScorecard, QStringList({"Accounts", "Sales", "Stores"}));
}

TEST_F(RelationsStoreTest, Notes)
{
    using S = DeptRelationsStore;
    // A link's notes; no link: none; a new link "A", a held one "E"; a deleted one stays as it is.
    EXPECT_EQ(S::deptProcessNotes("Sales", "Quote")->notes, QVariant("Weekly"));
    // Invoice is a process of Sales, but without a link row there is no notes record at all, not
    // an empty one.
    EXPECT_FALSE(S::deptProcessNotes("Sales", "Invoice"));
    S::saveDeptProcessNotes("Sales", "Invoice", "Monthly");
    S::saveDeptProcessNotes(" Sales", "Quote ", "Daily");
    add("dept_process", {{"dept_title", "Stores"}, {"process_name", "Count"}, {"Notes", "Kept"}, {"recstate", "D"}});
    EXPECT_FALSE(S::deptProcessNotes("Stores", "Count"));
    // Unlike adopting an objective, saving notes does not revive a removed link; it throws and
    // leaves "Kept" in place.
    EXPECT_THROW(S::saveDeptProcessNotes("Stores", "Count", "Over"), DbError);
    EXPECT_EQ(db().rows("SELECT dept_title, process_name, Notes, recstate FROM dept_process ORDER BY _rowid_"),
              QList<QVariantList>({{"Sales", "Quote", "Daily", "E"},
                                   {"Sales", "Invoice", "Monthly", "A"},
                                   {"Stores", "Count", "Kept", "D"}}));

    // Here the link exists and only its notes are NULL; the next line has no link, so nothing is
    // returned.
    EXPECT_FALSE(S::swimLaneNotes("Sales", "Quote")->notes.isValid());
    EXPECT_FALSE(S::swimLaneNotes("Stores", "Quote"));
    S::saveSwimLaneNotes("Sales", "Quote", "Lane notes");
    S::saveSwimLaneNotes("Stores", "Quote", "New lane");
    add("tblSwimLaneOwner", {{"parent_process", "Count"}, {"dept_title", "Stores"}, {"recstate", "D"}});
    EXPECT_THROW(S::saveSwimLaneNotes("Stores", "Count", "x"), DbError);
    EXPECT_EQ(db().rows(
                  "SELECT parent_process, dept_title, swimlanenotes, recstate FROM tblSwimLaneOwner ORDER BY _rowid_"),
              QList<QVariantList>({{"Quote", "Sales", "Lane notes", "E"},
                                   {"Quote", "Stores", "New lane", "A"},
                                   {"Count", "Stores", QVariant(), "D"}}));
    session().setEditAllowed(false);
    EXPECT_THROW(S::saveSwimLaneNotes("Sales", "Quote", "x"), DbError);
    EXPECT_THROW(S::saveDeptProcessNotes("Sales", "Quote", "x"), DbError);
}

// Every department's processes and objectives read at once list, for each department, what its own
// read lists: the same rows in the same order, a title matched with blanks trimmed and letter case
// kept, an objective found with blanks trimmed and letter case ignored.
TEST_F(RelationsStoreTest, EveryDepartmentsListsReadAtOnceListAsEachDepartmentsOwnRead)
{
    using S = DeptRelationsStore;
    add("process",
        {{"process_name", "Pack"}, {"dept_title", " Sales  "}, {"parent_process", " Ship "}, {"recstate", "E"}});
    add("process", {{"process_name", "Audit"}, {"dept_title", "SALES"}, {"recstate", "A"}});
    add("process", {{"process_name", "Bill"}, {"dept_title", "Sales"}, {"StartDate", "2021-01-05"}, {"recstate", "A"}});
    // A process named "?" is expected in neither read.
    add("process", {{"process_name", "?"}, {"dept_title", "Sales"}, {"recstate", "A"}});
    add("process", {{"process_name", "Stray"}, {"recstate", "A"}});
    add("process", {{"process_name", "Unnamed"}, {"dept_title", ""}, {"recstate", "A"}});
    // Matches the link " keep" once blanks and case are ignored, but it is deleted, so its
    // quadrant "Evolve" must not appear.
    add("objectives", {{"objective_name", "keep "}, {"quadrant", "Evolve"}, {"recstate", "D"}});
    // A second live match for Grow. The links must still show "Economic" from the other row, not
    // "Effective".
    add("objectives", {{"objective_name", " GROW"}, {"quadrant", "Effective"}, {"recstate", "A"}});
    add("dept_objective", {{"dept_title", "Sales "}, {"objective_name", " keep"}, {"recstate", "A"}});
    add("dept_objective",
        {{"dept_title", "SALES"}, {"objective_name", "grow"}, {"objective_status", "?"}, {"recstate", "E"}});
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Nothing"}, {"recstate", "A"}});
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Keep"}, {"recstate", "D"}});

    const auto processes = [](const QList<DeptProcessRow> &rows) {
        QStringList out;
        for (const DeptProcessRow &r : rows)
            out << r.process + "|" + r.parent + "|" + r.startDate.toString(Qt::ISODate);
        return out;
    };
    const QHash<QString, QList<DeptProcessRow>> allProcesses = S::processesByDepartment();
    const QHash<QString, QList<DeptObjectiveRow>> allObjectives = S::objectivesByDepartment();
    for (const QString title : {"Sales", " Sales ", "SALES", "sales", "Stores", "Accounts", "Nowhere", "", "  "}) {
        // The map is keyed by trimmed title, so " Sales " looks up "Sales". The key "sales" does
        // not exist and gives an empty list, which the department's own read must then give too.
        EXPECT_EQ(processes(allProcesses.value(trimSpaces(title))), processes(S::deptProcesses(title)))
            << qPrintable(title);
        EXPECT_EQ(titles(allObjectives.value(trimSpaces(title))), titles(S::deptObjectives(title)))
            << qPrintable(title);
    }
    // The title with blanks first, then in the order stored.
    EXPECT_EQ(processes(allProcesses.value("Sales")), QStringList({"Pack|Ship|1980-01-01", "Quote|Sell|2020-03-02",
                                                                   "Invoice|N/A|1980-01-01", "Bill|N/A|2021-01-05"}));
    EXPECT_EQ(processes(allProcesses.value("SALES")), QStringList({"Audit|N/A|1980-01-01"}));
    // The objective is shown as the link spells it, blanks included. Old and Nothing are missing
    // because no live objective stands behind them.
    EXPECT_EQ(titles(allObjectives.value("Sales")), QStringList({"Grow|Economic|Strategic|?", " keep||N/K|?"}));
    // A status of "?" reads "N/K", the same as no status.
    EXPECT_EQ(titles(allObjectives.value("SALES")), QStringList({"grow|Economic|N/K|?"}));
}
