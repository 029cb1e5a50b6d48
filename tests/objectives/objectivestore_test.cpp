/*
 * Checks how objectives are added, edited, renamed, marked and listed in a model database. A test
 * queues its answers to the message boxes first, in the order the questions will come, then calls
 * the store and reads the rows back by row id or with a counting query. The audit trail is
 * compared as entity/name/action strings. Tests of refusals and failures dump the model before and
 * after, so a stray write in a table the dump covers shows up. Much rests on links being held by
 * name: a name changed in one table must change in the others too.
 */
#include "objectives/objectivestore.h"
#include "model/renamecascades.h"
#include "objectives/objectivefixture.h"

using namespace zerv;
using namespace zerv::test;

namespace {

// Values that differ from their stored form: the id and the quadrant carry blanks, and the id is
// longer than its column keeps. The actual dates stay unset, so tests can see what becomes of an
// empty date.
ObjectiveValues newValues(const QString &name)
{
    ObjectiveValues v;
    v.name = name;
    v.objectiveId = " AB12345 ";
    v.description = "Win the south";
    v.actionPlan = "Plan";
    v.csf = "People";
    v.target = "Ten more";
    v.quadrant = " Financial ";
    v.plannedStart = QDate(2025, 1, 6);
    v.plannedEnd = QDate(2025, 12, 19);
    v.charter = true;
    return v;
}

// One pair of answers to the two questions an add asks: the process catalogue first, the
// department's list second.
struct OfferCase
{
    const char *name;
    int processAnswer;
    int deptAnswer;
};

class AddOffers : public ObjectiveFixture, public ::testing::WithParamInterface<OfferCase>
{};

TEST_P(AddOffers, RowsAndAuditFollowTheAnswers)
{
    const OfferCase &c = GetParam();
    // Answers are taken in the order they are queued, so swapping these two lines would swap the
    // cases.
    msgs.answer(c.processAnswer);
    msgs.answer(c.deptAnswer);
    // The "?" in the pair raises no question of its own, while "Sales " is trimmed and leads to
    // the second one.
    const qint64 row = ObjectiveStore::SaveNewObjective(newValues("  Win South  "), {"?", "Sales "},
                                                        "Travonel, Objectives");
    ASSERT_EQ(msgs.seen().size(), 2);
    EXPECT_EQ(msgs.seen().at(0).title, "Travonel");
    EXPECT_EQ(msgs.seen().at(0).text, "Do you wish to add Win South to the process catalogue?");
    EXPECT_EQ(msgs.seen().at(1).title, "The Travonel");
    // Only the question shows the names in capitals; the link row checked further down keeps
    // "Sales" and "Win South".
    EXPECT_EQ(msgs.seen().at(1).text, "Do you want to add WIN SOUTH to the objective list of SALES?");

    EXPECT_EQ(value("objectives", row, "objective_name"), "Win South");
    EXPECT_EQ(value("objectives", row, "recstate"), "A");
    // " AB12345 " is trimmed to seven characters and then cut to five, which leaves AB123.
    EXPECT_EQ(value("objectives", row, "objectiveid"), "AB123");
    EXPECT_EQ(value("objectives", row, "quadrant"), "Financial");
    EXPECT_EQ(value("objectives", row, "plannedstart"), "2025-01-06");
    EXPECT_FALSE(value("objectives", row, "ActualStart").isValid()) << "an empty date stays empty";
    // A ticked flag is stored as -1 and an unticked one as 0, so a query for 1 would find nothing.
    EXPECT_EQ(value("objectives", row, "ischarterbased"), -1);
    EXPECT_EQ(value("objectives", row, "ismissionbased"), 0);

    const bool process = c.processAnswer == AnswerYes;
    // The process added takes the objective's name as its own name, its parent and its objective.
    // The date is matched by its beginning because a process date is stored with a time after it.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = 'Win South' AND parent_process = 'Win South' "
                    "AND objective_name = 'Win South' AND recstate = 'A' AND StartDate LIKE '2025-01-06%'"),
              process ? 1 : 0);
    const bool link = c.deptAnswer == AnswerYes;
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE dept_title = 'Sales' AND objective_name = 'Win South' "
                    "AND recstate = 'A'"),
              link ? 1 : 0);
    // No process of the name among the processes on file: its "Add" row stands whatever the answer.
    EXPECT_EQ(auditTrail(), (QStringList{"Objective/Win South/Add", "Process/Win South/Add"}));
}

INSTANTIATE_TEST_SUITE_P(Each, AddOffers,
                         ::testing::Values(OfferCase{"YesYes", AnswerYes, AnswerYes},
                                           OfferCase{"YesNo", AnswerYes, AnswerNo},
                                           OfferCase{"NoYes", AnswerNo, AnswerYes},
                                           OfferCase{"NoNo", AnswerNo, AnswerNo}),
                         [](const auto &info) { return std::string(info.param.name); });

// A process named Audit is already on file, so there is nothing to offer; the empty department
// leaves out the second question as well. No answer is queued because none may be needed.
TEST_F(ObjectiveFixture, AddBesideAnExistingProcessTakesItsPlannedDatesWithoutAsking)
{
    ObjectiveValues v = newValues("Audit");
    // With no planned end in the objective, the process's own end date must be left alone; the
    // planned start is still carried over.
    v.plannedEnd = QDate();
    ObjectiveStore::SaveNewObjective(v, {"", ""}, "F");
    EXPECT_TRUE(msgs.seen().isEmpty());
    const qint64 audit = db().scalar("SELECT _rowid_ FROM process WHERE process_name = 'Audit'").toLongLong();
    EXPECT_EQ(value("process", audit, "StartDate"), "2025-01-06T00:00:00");
    EXPECT_FALSE(value("process", audit, "enddate").isValid()) << "no date of the objective wipes none of the process";
    EXPECT_EQ(value("process", audit, "recstate"), "A");
    // The action reads "Editdates" after an add but "Edit Dates" after an edit, so the two texts
    // cannot be swapped in a query on the trail.
    EXPECT_EQ(auditTrail(), (QStringList{"Objective/Audit/Add", "Process/Audit/Editdates"}));
}

// In AddOffers a process that was declined still leaves its "Add" row, because other processes are
// on file. With the process table empty, No leaves the objective's row alone.
TEST_F(ObjectiveFixture, WithNoProcessesOnFileOnlyAProcessAddedIsAudited)
{
    db().exec("DELETE FROM process");
    // No has to run first: answering Yes adds a process, and the table would then not be empty for
    // the other pass.
    for (const int answer : {AnswerNo, AnswerYes}) {
        // Clearing the trail in each pass lets the comparison below see just that pass's rows.
        db().exec("DELETE FROM tblAuditTrail");
        const QString name = answer == AnswerYes ? "North" : "South";
        msgs.answer(answer);
        ObjectiveStore::SaveNewObjective(newValues(name), {"", ""}, "F");
        QStringList expected{"Objective/" + name + "/Add"};
        if (answer == AnswerYes)
            expected << "Process/" + name + "/Add";
        EXPECT_EQ(auditTrail(), expected);
    }
}

TEST_F(ObjectiveFixture, AddRefusesAPlaceholderOrAHeldNameAndWritesNothingWhileReadOnly)
{
    const QStringList before = dumpModel(db());
    // Each pair holds a typed name and the message expected for it. A name held under another
    // spelling is quoted as stored, so "grow sales " is answered with "Grow Sales"; a name typed
    // exactly as held is not quoted back. A deleted objective still holds its name.
    const QList<QPair<QString, QString>> cases{{"  ", "You MUST enter an objective name!"},
                                               {" ? ", "You MUST enter an objective name!"},
                                               {"grow sales ",
                                                "grow sales already exists in your model as \"Grow Sales\"!"},
                                               {"Old Aim",
                                                "Old Aim already exists in your model as a deleted record!"}};
    for (const auto &[name, why] : cases) {
        try {
            ObjectiveStore::SaveNewObjective(newValues(name), {"?", "Sales"}, "F");
            // Reached only when the save did not throw, which would mean the name was accepted.
            ADD_FAILURE() << name.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), why);
        }
    }
    // The model becomes read-only after the loop, so that the refusals above are due to the names
    // alone. "Fresh" is a free name and is refused for the read-only state only.
    session().setEditAllowed(false);
    EXPECT_THROW(ObjectiveStore::SaveNewObjective(newValues("Fresh"), {"", ""}, "F"), DbError);
    // Refusal comes before any question: nobody is asked about a process or department for an
    // objective that cannot be saved.
    EXPECT_TRUE(msgs.seen().isEmpty());
    EXPECT_EQ(dumpModel(db()), before);
}

TEST_F(ObjectiveFixture, ALongNameIsCutOnceAndUsedEverywhere)
{
    // Trimmed, the name has 65 + 1 + 7 = 73 characters. The cut at 70 leaves the 65 letters, the
    // blank and "bcde". Trimming comes first, or the two leading blanks would use up part of the
    // 70.
    const QString typed = "  " + QString(65, 'a') + " bcdefgh  ";
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    const qint64 row = ObjectiveStore::SaveNewObjective(newValues(typed), {"?", "Sales"}, "F");
    const QString stored = QString(65, 'a') + " bcde";
    EXPECT_EQ(value("objectives", row, "objective_name"), stored);
    // The process and the department link must hold the same cut name as the objective. If they
    // kept the typed name, a lookup by the stored one would miss them.
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = ? AND objective_name = ?", {stored, stored}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE objective_name = ?", {stored}), 1);
    // The stored, shortened name finds the row again.
    EXPECT_EQ(ObjectiveStore::findObjective(stored), row);
}

TEST_F(ObjectiveFixture, EditWritesTheFieldsAndTheProcessDatesWithoutRewritingAnUnchangedName)
{
    // A name stored longer by a pad keeps its length and its links when only other fields change.
    const QString longName = QString(120, 'L');
    const qint64 row = add("objectives", {{"objective_name", longName}, {"recstate", "."}});
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", longName}, {"recstate", "A"}});
    // The leading blank makes the typed name differ from the stored one in blanks alone, which
    // must not count as a rename.
    ObjectiveValues v = newValues(" " + longName);
    // A target of blanks only is replaced by a fixed sentence, unlike the unset description below,
    // which leaves its column untouched.
    v.target = "   ";
    v.description.reset(); // a placeholder left alone keeps the stored value
    ObjectiveStore::SaveEditedObjective(row, v, "F");
    EXPECT_EQ(value("objectives", row, "objective_name"), longName);
    EXPECT_EQ(value("objectives", row, "Target"), "No Action Plan Target Held!");
    EXPECT_FALSE(value("objectives", row, "descriptionn").isValid());
    EXPECT_EQ(value("objectives", row, "recstate"), "E");
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE objective_name = ?", {longName}), 1);

    ObjectiveValues g = newValues("Grow Sales");
    g.actualStart = QDate(2025, 2, 3);
    // This objective has a process of its own name, so its planned start goes to StartDate and its
    // actual start to actualstartdate, and the process is marked E.
    ObjectiveStore::SaveEditedObjective(grow, g, "F");
    EXPECT_EQ(value("process", own, "StartDate"), "2025-01-06T00:00:00");
    EXPECT_EQ(value("process", own, "actualstartdate"), "2025-02-03T00:00:00");
    EXPECT_EQ(value("process", own, "recstate"), "E");
    // The long name has no process of its own and leaves one row; Grow Sales leaves one for the
    // objective and one for its process.
    EXPECT_EQ(auditTrail(), (QStringList{"Objective/" + longName + "/Edit", "Objective/Grow Sales/Edit",
                                         "Process/Grow Sales/Edit Dates"}));
    // A deleted objective cannot be edited, even under its own unchanged name.
    EXPECT_THROW(ObjectiveStore::SaveEditedObjective(oldAim, newValues("Old Aim"), "F"), DbError);
}

// Every field the rename reaches, holding "Grow Sales" or a near miss.
TEST_F(ObjectiveFixture, RenameCarriesTheNameIntoEveryFieldItReaches)
{
    // This link names the process both as itself and as its parent, so the rename has to change
    // two columns of one row.
    add("process_kpi",
        {{"process_name", "Grow Sales"}, {"parent_process", "Grow Sales"}, {"Name", "Orders"}, {"recstate", "A"}});
    add("tblProcessInventory", {{"process_name", "Grow Sales"}, {"parent_process", "Grow Sales"}});
    // The near miss: its name begins with the old one but is longer, so it must stay. A rename
    // that matched beginnings would change it.
    add("objectivecsf", {{"objective_name", "Grow Sales Two"}, {"CSFTitle", "Other"}});
    const QString fresh = "  Grow Revenue  ";
    ObjectiveStore::SaveEditedObjective(grow, newValues(fresh), "F");
    // Each pair is a counting query and the number of rows it must find. For process_kpi the 5
    // parents are four links already in the model plus the one added above, while only the added
    // one carries the name in process_name. Among the processes, one takes the new name itself,
    // and three more are marked E because of the names they refer to.
    const QList<QPair<QString, int>> holders{
        {"SELECT count(*) FROM objectives WHERE objective_name = 'Grow Revenue' AND recstate = 'E'", 1},
        {"SELECT count(*) FROM process WHERE process_name = 'Grow Revenue' AND recstate = 'E'", 1},
        {"SELECT count(*) FROM process WHERE parent_process = 'Grow Revenue'", 4},
        {"SELECT count(*) FROM process WHERE objective_name = 'Grow Revenue'", 4},
        {"SELECT count(*) FROM dept_process WHERE process_name = 'Grow Revenue' AND parent_process = 'Grow Revenue'", 1},
        {"SELECT count(*) FROM process_kpi WHERE parent_process = 'Grow Revenue'", 5},
        {"SELECT count(*) FROM process_kpi WHERE process_name = 'Grow Revenue'", 1},
        {"SELECT count(*) FROM process_resource WHERE parent_process = 'Grow Revenue'", 2},
        {"SELECT count(*) FROM process_relations WHERE parent_process = 'Grow Revenue' AND dest_entity = 'Grow "
         "Revenue'",
         1},
        {"SELECT count(*) FROM process_customer WHERE process_name = 'Grow Revenue' AND parent_process = 'Grow "
         "Revenue'",
         1},
        {"SELECT count(*) FROM dept_objective WHERE objective_name = 'Grow Revenue'", 2},
        {"SELECT count(*) FROM objectivecsf WHERE objective_name = 'Grow Revenue'", 1},
        {"SELECT count(*) FROM processobjective WHERE objective_name = 'Grow Revenue'", 1},
        {"SELECT count(*) FROM tblProcessInventory WHERE process_name = 'Grow Revenue'", 1},
        {"SELECT count(*) FROM objectivecsf WHERE objective_name = 'Grow Sales Two'", 1},
        {"SELECT count(*) FROM process WHERE recstate = 'E' AND process_name <> 'Grow Revenue'", 3},
    };
    for (const auto &[sql, n] : holders)
        EXPECT_EQ(count(sql), n) << sql.toStdString();
    // Looks for the old name in three columns at once, so a row left half renamed is counted here
    // even if the queries above are satisfied.
    EXPECT_EQ(count(
                  "SELECT count(*) FROM process WHERE 'Grow Sales' IN (process_name, parent_process, objective_name)"),
              0);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
}

// Names are compared after trimming but with letter case, so blanks alone change nothing while
// capitals alone are a rename that runs through the links.
TEST_F(ObjectiveFixture, RenameByLetterCaseRenamesAndByBlanksDoesNot)
{
    ObjectiveStore::SaveEditedObjective(grow, newValues("  Grow Sales "), "F");
    EXPECT_EQ(value("objectives", grow, "objective_name"), "Grow Sales");
    EXPECT_EQ(value("process", own, "recstate"), "E"); // the dates only
    // An add under a held name is refused whatever its letter case, so the search for a holder
    // must pass over the row being edited. Otherwise an objective could never change its own
    // capitals.
    ObjectiveStore::SaveEditedObjective(grow, newValues("GROW SALES"), "F");
    EXPECT_EQ(value("objectives", grow, "objective_name"), "GROW SALES");
    EXPECT_EQ(value("process", own, "process_name"), "GROW SALES");
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE objective_name = 'GROW SALES'"), 2);
}

TEST_F(ObjectiveFixture, RenameToAHeldNameOrAFailureChangesNothing)
{
    const QStringList before = dumpModel(db());
    // Three kinds of holder: another objective in other letter case, a deleted objective, and a
    // process. An objective may be added beside the process Audit, but not renamed to it, since
    // the rename would give a second process that name.
    for (const QString held : {"cut costs", "Old Aim", "Audit"}) {
        try {
            ObjectiveStore::SaveEditedObjective(grow, newValues(held), "F");
            ADD_FAILURE() << held.toStdString();
        } catch (const DbError &e) {
            // Only the beginning is compared, because the rest of the message depends on the
            // spelling held and on whether the record is deleted.
            EXPECT_TRUE(e.message().startsWith(held + " already exists in your model")) << e.message().toStdString();
        }
    }
    // Straight through the cascade: refused with a message.
    EXPECT_EQ(RenameObjective("Grow Sales", "Audit"), CascadeResult::Declined);
    EXPECT_EQ(msgs.lastText(), "Audit already exists in your model!");
    // A failure at the last table the cascade writes undoes the objective and its process too.
    db().exec("CREATE TRIGGER injected BEFORE UPDATE ON processobjective BEGIN SELECT RAISE(ABORT, 'x'); END");
    // Cleared so that the next text read is the one from the failing rename, not the refusal
    // before it.
    msgs.clear();
    EXPECT_EQ(RenameObjective("Grow Sales", "Grow Revenue"), CascadeResult::Failed);
    EXPECT_EQ(msgs.lastText(), "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777");
    // The same failure reaches a caller of the store as an exception, and the edit of the other
    // fields is undone with it.
    EXPECT_THROW(ObjectiveStore::SaveEditedObjective(grow, newValues("Grow Revenue"), "F"), DbError);
    db().exec("DROP TRIGGER injected");
    EXPECT_EQ(dumpModel(db()), before);
    // A rollback that left a transaction open would not show in the dump, but it would show here
    // as a depth above zero.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The texts of the builders, line by line.
TEST_F(ObjectiveFixture, BuildersComposeTheTextsAndWriteThemOnce)
{
    // These settings bring in the optional parts: the notes and resources of the action plan and
    // the KPIs of the targets.
    Settings::setValue("Objective", "Include Process Notes", "True");
    Settings::setValue("Objective", "Include Resources", "True");
    Settings::setValue("Objective", "Include KPIs", "True");
    // A process without a description is given a line with the current date, so the expected text
    // has to be built with it.
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    const QString rule = "\r\n-----------------------------\r\n";
    // The blocks follow the start dates: Start Process, which has no dates, comes first, then
    // 01/02, 15/02 and 01/03. Missing dates leave blanks after "Start" and "End" and do not drop
    // the line. Just Close Deals has resources to list.
    const QString plan = "Objective Action Plan \r\n-----------------\r\n"
                         "Start Process Start  End \r\n\r\nNo Process Description as at "
                         + today + "\r\n\r\nNo allocated Resources\r\n" + rule
                         + "Grow Sales Start 01/02/2024 End 30/06/2024\r\n\r\nTop level"
                           "\r\n\r\nNo allocated Resources\r\n"
                         + rule
                         + "Close Deals Start 15/02/2024 End 30/04/2024\r\n\r\nSign contracts"
                           "\r\n\r\nAllocated Resources\r\n\r\nSales van\r\nLaptop"
                         + rule + "Find Leads Start 01/03/2024 End 31/03/2024\r\n\r\nNo Process Description as at "
                         + today + "\r\n\r\nNo allocated Resources\r\n" + rule;
    EXPECT_EQ(ObjectiveStore::composeActionPlan("Grow Sales "), plan);

    // The %1 takes the name of the process that collects the figures: Orders is measured by Close
    // Deals and by Find Leads, so the same block is expected twice with different names.
    const QString orders = "\r\nPerformance Target :- Orders\r\n\r\nTarget Type :- Economic\r\n\r\n"
                           "Data Collection Process :- %1\r\n\r\nTarget Values \r\n\r\n"
                           "              Mean          :- 80%\r\n"
                           "              Upper Limit :- 95%\r\n"
                           "              Lower Limit :- 60%\r\n\r\n"
                           "All values expressed as \r\n\r\n%\r\n\r\n"
                           "Method of Calculation :- \r\n\r\nWon / quoted\r\n\r\n-----------------\r\n";
    // Calls has no target figures, so its block goes from the "Target Values" heading straight to
    // the closing rule.
    const QString calls = "\r\nPerformance Target :- Calls\r\n\r\nTarget Type :- Growth\r\n\r\n"
                          "Data Collection Process :- Close Deals\r\n\r\nTarget Values \r\n\r\n-----------------\r\n";
    const QString targets = ObjectiveStore::composeTargets("Grow Sales");
    EXPECT_TRUE(targets.startsWith("Performance Targets \r\n-----------------\r\n" + orders.arg("Close Deals") + calls))
        << targets.toStdString();
    EXPECT_TRUE(targets.endsWith(orders.arg("Find Leads"))) << targets.toStdString();
    EXPECT_EQ(targets.count("Performance Target :- Gone"), 1) << "a KPI marked deleted still contributes";

    // No changes nothing; Yes writes the composed text.
    msgs.answer(AnswerNo);
    // Answering No still returns true: false is kept for a write that failed, as the last part of
    // this test shows.
    EXPECT_TRUE(ObjectiveStore::BuildObjectiveActionPlan("Grow Sales"));
    EXPECT_FALSE(value("objectives", grow, "action_plan").isValid());
    EXPECT_EQ(msgs.lastText(), "Overwrite existing Action Plan?");
    // Two answers for two builders, as each asks before it overwrites its own column.
    msgs.answer(AnswerYes);
    msgs.answer(AnswerYes);
    EXPECT_TRUE(ObjectiveStore::BuildObjectiveActionPlan("grow sales"));
    EXPECT_TRUE(ObjectiveStore::BuildObjectiveTargets("Grow Sales"));
    EXPECT_EQ(msgs.lastText(), "Overwrite existing Objective Targets?");
    EXPECT_EQ(value("objectives", grow, "action_plan"), plan);
    EXPECT_EQ(value("objectives", grow, "Target"), targets);
    // Writing a built text leaves the record state at ".", whereas saving an edit sets it to E.
    EXPECT_EQ(value("objectives", grow, "recstate"), ".");

    // No such objective: nothing asked. A failed write keeps the old text.
    msgs.clear();
    // An unknown objective also returns true, with nothing to write and nobody asked.
    EXPECT_TRUE(ObjectiveStore::BuildObjectiveTargets("Nobody"));
    EXPECT_TRUE(msgs.seen().isEmpty());
    db().exec("CREATE TRIGGER injected BEFORE UPDATE ON objectives BEGIN SELECT RAISE(ABORT, 'x'); END");
    // Spelled in lower case, the setting does not bring the KPIs in, so the text composed now is
    // the bare heading. It differs from the stored targets, and a write that slipped through would
    // therefore be noticed.
    Settings::setValue("Objective", "Include KPIs", "true");
    msgs.answer(AnswerYes);
    EXPECT_FALSE(ObjectiveStore::BuildObjectiveTargets("Grow Sales"));
    EXPECT_EQ(value("objectives", grow, "Target"), targets);
    EXPECT_EQ(ObjectiveStore::composeTargets("Grow Sales"), "Performance Targets \r\n-----------------\r\n");
}

// One marking function with its expected effect. The marked query gives the rows of its own table
// that must end up as D, while total is the growth in D rows over five tables, so marking too much
// is caught as well.
struct MarkCase
{
    const char *name;
    CascadeResult (*mark)(const QString &);
    const char *marked; // a query counting the rows that must be "D" afterwards
    int count;
    int total; // every row it marks (the objective's own process takes its links with it)
};

class LinkMarks : public ObjectiveFixture, public ::testing::WithParamInterface<MarkCase>
{};

TEST_P(LinkMarks, MarkOnlyTheRowsNamingTheProcess)
{
    const MarkCase &c = GetParam();
    // The same name in capitals is a different process to the marking functions, which compare
    // letter case. This row must stay unmarked, or the DeptProcess case would find one too many.
    add("dept_process", {{"dept_title", "Sales"}, {"process_name", "GROW SALES"}, {"recstate", "A"}});
    // UNION ALL keeps repeated values. A plain UNION would fold equal record states into one row,
    // and the count could never pass 1.
    const int before = count("SELECT count(*) FROM (SELECT recstate FROM dept_process UNION ALL SELECT recstate FROM "
                             "process_kpi UNION ALL SELECT recstate FROM process_resource UNION ALL SELECT recstate "
                             "FROM process_relations UNION ALL SELECT recstate FROM process) WHERE recstate = 'D'");
    EXPECT_EQ(c.mark("Grow Sales"), CascadeResult::Done);
    EXPECT_EQ(count(c.marked), c.count);
    const int after = count("SELECT count(*) FROM (SELECT recstate FROM dept_process UNION ALL SELECT recstate FROM "
                            "process_kpi UNION ALL SELECT recstate FROM process_resource UNION ALL SELECT recstate "
                            "FROM process_relations UNION ALL SELECT recstate FROM process) WHERE recstate = 'D'");
    // Comparing growth and not the bare count lets the model hold deleted rows from the start.
    EXPECT_EQ(after - before, c.total);
    // Read-only comes last, since the first call has to be free to write.
    session().setEditAllowed(false);
    EXPECT_EQ(c.mark("Grow Sales"), CascadeResult::Declined);
}

// For ObjectiveProcesses the 12 are the objective's 4 processes and the links of its own process,
// counted by the other cases: 1 department, 4 KPIs, 2 resources and 1 relation.
INSTANTIATE_TEST_SUITE_P(
    Each, LinkMarks,
    ::testing::Values(
        MarkCase{"DeptProcess", ObjectiveStore::DeleteDeptProcessLinks,
                 "SELECT count(*) FROM dept_process WHERE recstate = 'D' AND process_name = 'Grow Sales'", 1, 1},
        MarkCase{"ProcessKPI", ObjectiveStore::DeleteProcessKPILinks,
                 "SELECT count(*) FROM process_kpi WHERE recstate = 'D' AND parent_process = 'Grow Sales'", 4, 4},
        MarkCase{"ProcessResource", ObjectiveStore::DeleteProcessResourceLinks,
                 "SELECT count(*) FROM process_resource WHERE recstate = 'D'", 2, 2},
        MarkCase{"ProcessRelations", ObjectiveStore::DeleteProcessRelations,
                 "SELECT count(*) FROM process_relations WHERE recstate = 'D'", 1, 1},
        MarkCase{"ObjectiveProcesses", ObjectiveStore::DeleteObjectiveProcesses,
                 "SELECT count(*) FROM process WHERE recstate = 'D' AND objective_name = 'Grow Sales'", 4, 12}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ObjectiveFixture, PageListsReadTheObjectivesLinks)
{
    EXPECT_EQ(ObjectiveStore::perspectiveTitles(), (QStringList{"Financial", "Growth"}));
    EXPECT_EQ(ObjectiveStore::csfTitles("Grow Sales "), QStringList{"Trained staff"});
    // Every objective's CSFs read at once list for each objective what its own read lists.
    add("objectivecsf", {{"objective_name", " Grow Sales "}, {"CSFTitle", " New stock "}});
    // In capitals this is another objective's key, so "Loud" must not turn up under "Grow Sales".
    add("objectivecsf", {{"objective_name", "GROW SALES"}, {"CSFTitle", "Loud"}});
    // A title of "." stands for no title and is left out of the list.
    add("objectivecsf", {{"objective_name", "Grow Sales"}, {"CSFTitle", "."}});
    add("objectivecsf", {{"CSFTitle", "Nobody's"}});
    const QHash<QString, QStringList> csfs = ObjectiveStore::csfTitlesByObjective();
    // Keys are trimmed but keep their letter case. For "Nothing" the hash has no entry and gives
    // an empty list, the same as the single read.
    for (const QString objective : {"Grow Sales", " Grow Sales ", "GROW SALES", "grow sales", "Nothing"})
        EXPECT_EQ(csfs.value(objective.trimmed()), ObjectiveStore::csfTitles(objective)) << qPrintable(objective);
    EXPECT_EQ(csfs.value("Grow Sales"), (QStringList{"New stock", "Trained staff"}));
    const QList<ObjectiveKpiRow> kpis = ObjectiveStore::kpis("Grow Sales");
    ASSERT_EQ(kpis.size(), 2) << "measured twice, listed once; the deleted KPI left out";
    EXPECT_EQ(kpis.at(0).name, "Orders");
    EXPECT_EQ(kpis.at(0).perspective, "Financial") << "the key word";
    EXPECT_EQ(kpis.at(1).name, "Calls");
    EXPECT_EQ(kpis.at(1).perspective, "Growth") << "then the title";
    EXPECT_EQ(ObjectiveStore::departments("Grow Sales"), QStringList{"Sales"});
    QStringList primary;
    for (const ObjectiveProcessRow &p : ObjectiveStore::primaryProcesses("Grow Sales"))
        primary << p.name;
    // The order is not that of the action plan, where Close Deals comes before Find Leads by date.
    // Start Process, which has a block there, is not listed here at all.
    EXPECT_EQ(primary, (QStringList{"Grow Sales", "Find Leads", "Close Deals"}));
    const QList<ObjectiveProcessRow> secondary = ObjectiveStore::secondaryProcesses("Grow Sales");
    ASSERT_EQ(secondary.size(), 1);
    EXPECT_EQ(secondary.first().name, "Audit");
    // The result tells whether there was a link to withdraw: true for Sales, whose link then
    // leaves the list, and false for a department without one.
    EXPECT_TRUE(ObjectiveStore::withdrawDepartment("Sales", "Grow Sales"));
    EXPECT_TRUE(ObjectiveStore::departments("Grow Sales").isEmpty());
    EXPECT_FALSE(ObjectiveStore::withdrawDepartment("Nowhere", "Grow Sales"));
}

TEST_F(ObjectiveFixture, OrphanListsLeaveOutDeletedUnstatedAndDotObjectives)
{
    // The "." objective is left out of both lists, but "?" is listed like a normal name.
    add("objectives", {{"objective_name", "."}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "?"}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Adopted Once"}, {"recstate", "A"}});
    // A department link marked deleted still counts as a link here, so "Adopted Once" is absent
    // from the first list. It has no process and so appears in the second.
    add("dept_objective", {{"dept_title", "Sales"}, {"objective_name", "Adopted Once"}, {"recstate", "D"}});
    EXPECT_EQ(ObjectiveStore::objectivesWithoutDepartment(), (QStringList{"?", "Cut Costs"}));
    EXPECT_EQ(ObjectiveStore::objectivesWithoutProcess(), (QStringList{"?", "Adopted Once"}));
    // Once the links and processes are really gone, both lists hold the same four names. Old Aim
    // stays out because it is itself deleted.
    db().exec("DELETE FROM dept_objective");
    db().exec("DELETE FROM process");
    EXPECT_EQ(ObjectiveStore::objectivesWithoutDepartment(),
              (QStringList{"?", "Adopted Once", "Cut Costs", "Grow Sales"}));
    EXPECT_EQ(ObjectiveStore::objectivesWithoutProcess(), ObjectiveStore::objectivesWithoutDepartment());
}

} // namespace
