/*
 * Runs the delete, recall and purge cascades on real model files and compares the whole database
 * with what each should leave. The effect lists state, link by link, what a mark or purge does,
 * and the parameterised round trip applies them to a snapshot in step with the calls. A second
 * parameterised test makes one table fail and expects nothing to have changed. The remaining tests
 * add their own rows for cases the lists cannot express, such as refusals, questions and their
 * order, audit rows, twins of one key and a separate finance database. Answers to messages are
 * scripted before the call that asks.
 */
#include "model/cascademodel.h"

#include "model/deletecascades.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

using E = Effect;

// What the mark of each kind does to the rows that name its key (with the recall undoing the
// "D"s), and what its final delete does.
const QList<Effect> kDepartmentMark = {
    {"departments.dept_title", E::Own, "D"},
    {"dept_objective.dept_title", E::Exact, "D"},
    {"dept_process.dept_title", E::Exact, "D"},
    {"dept_resource.dept_title", E::Exact, "D"},
    {"dept_customer.dept_title", E::Exact, "D"},
    {"process_relations.dept_title", E::Exact, "D"},
    {"process_relations.source_entity", E::Exact, "D"},
    {"process_relations.dest_entity", E::Exact, "D"},
    {"process.dept_title", E::Trimmed, "dept_title=?"},
    {"zerv.dept_title", E::Trimmed, "D"},
    {"deptcommittee.dept_title", E::Exact, "D"},
    {"tblorganisationstructure.dest_entity", E::Trimmed, "D"},
    {"tblorganisationstructure.source_entity", E::Trimmed, "D"},
    {"tblOrgBudget.donating", E::Trimmed, "D"},
    {"tblOrgBudget.receiving", E::Trimmed, "D"},
};
// The purge takes the department row with blanks around its title too, where the mark takes only
// the exact one. Processes are kept and lose their department: their dept_title becomes "?", as it
// does at the mark.
const QList<Effect> kDepartmentPurge = {
    {"departments.dept_title", E::Trimmed, "-"},
    {"dept_objective.dept_title", E::Exact, "-"},
    {"dept_process.dept_title", E::Exact, "-"},
    {"dept_resource.dept_title", E::Exact, "-"},
    {"dept_customer.dept_title", E::Exact, "-"},
    {"process_relations.dept_title", E::Exact, "dept_title=."},
    // a relation's ends may name a record of another kind: it only loses its owner
    {"process_relations.source_entity", E::Exact, "dept_title=."},
    {"process_relations.dest_entity", E::Exact, "dept_title=."},
    {"process.dept_title", E::Trimmed, "dept_title=?"},
    {"zerv.dept_title", E::Trimmed, "-"},
    {"deptcommittee.dept_title", E::Exact, "-"},
    {"tblorganisationstructure.dest_entity", E::Trimmed, "-"},
    {"tblorganisationstructure.source_entity", E::Trimmed, "-"},
    {"tblOrgBudget.donating", E::Trimmed, "-"},
    {"tblOrgBudget.receiving", E::Trimmed, "-"},
};

// Only the last entry is not a "D": sub-processes stay live and have their parent_process replaced
// by "?". Both the purge list and the objective's mark are built from this list, so a change here
// alters what those cases expect as well.
const QList<Effect> kProcessMark = {
    {"dept_process.process_name", E::Trimmed, "D"},
    {"dept_process.parent_process", E::Trimmed, "D"},
    {"process_customer.process_name", E::Trimmed, "D"},
    {"process_customer.parent_process", E::Trimmed, "D"},
    {"process_kpi.process_name", E::Trimmed, "D"},
    {"process_kpi.parent_process", E::Trimmed, "D"},
    {"process_purpose.process_name", E::Trimmed, "D"},
    {"process_resource.process_name", E::Trimmed, "D"},
    {"process_resource.parent_process", E::Trimmed, "D"},
    {"process_relations.parent_process", E::Trimmed, "D"},
    {"process.process_name", E::Trimmed, "D"},
    {"processsupplier.process_name", E::Exact, "D"},
    {"tblProcessAudit.process_name", E::Exact, "D"},
    {"tblprocess_or.process_name", E::Exact, "D"},
    {"process.parent_process", E::Trimmed, "parent_process=?"},
};
// Starts from the mark, turns each "D" into a deletion and adds the tables that only the purge
// touches. It reads kProcessMark while static objects are being set up, so it has to stay below
// that list in this file.
const QList<Effect> kProcessPurge = [] {
    QList<Effect> purge;
    for (Effect e : kProcessMark) {
        // The "parent_process=?" entry passes through unchanged, because the purge deletes no
        // sub-process.
        if (e.change == "D")
            e.change = "-";
        purge.append(e);
    }
    // Position 13 is tblprocess_or.process_name, counted from 0 in kProcessMark. Inserting or
    // removing an entry before it there means changing this number too.
    purge[13].rows = E::Trimmed; // decisions: any spelling once trimmed
    // The mark leaves these links alone, so their rows still hold "A" when the purge deletes them.
    for (const char *link :
         {"tblProcessInventory.process_name", "tblProcessInventory.parent_process",
          "tblProcessInTransitInventory.Source", "tblProcessInTransitInventory.Dest",
          "tblProcessInTransitInventory.parent_process", "tblProcessInTransitInventory.process_name",
          "processsupplier.parent_process", "tblProcessIT.process_name", "tblProcessIT.parent_process",
          "tblProcessStakeholder.process_name", "tblProcessStakeholder.parent_process", "tblProcessStore.process_name",
          "tblProcessStore.parent_process", "processobjective.process_name", "tblProcessDefectList.process_name",
          "tblProcessFMEA.process_name", "tblProcessRisk.process_name", "tblSwimLane.parent_process",
          "tblSwimLaneOwner.parent_process"})
        purge.append({link, E::Trimmed, "-"});
    // A sub-process's own rows stay with it; their parent follows its own.
    for (const char *link : {"processobjective.parent_process", "tblProcessDefectList.parent_process",
                             "tblProcessFMEA.parent_process", "tblProcessRisk.parent_process"})
        purge.append({link, E::Trimmed, "parent_process=?"});
    return purge;
}();

// The first three entries are the objective's own. The recall case cuts them off with mid(0, 3),
// because recalling an objective does not bring back its process, so new entries of its own must
// go in front of kProcessMark and that count must grow with them.
const QList<Effect> kObjectiveMark = QList<Effect>{
    {"objectives.objective_name", E::Own, "D"},
    {"process.objective_name", E::Trimmed, "objective_name=?"},
    {"dept_objective.objective_name", E::Trimmed, "D"},
} + kProcessMark; // its own process goes with it
// No process rows are listed, because the mark before it has already replaced the key with "?" in
// their objective_name and parent_process. ObjectivePurgeTakesItsProcessesWithTheirLinks covers an
// objective that is purged without being marked.
const QList<Effect> kObjectivePurge = {
    {"objectives.objective_name", E::Own, "-"},
    {"dept_objective.objective_name", E::Trimmed, "-"},
    {"processobjective.objective_name", E::Trimmed, "-"},
    {"objectivecsf.objective_name", E::Trimmed, "-"},
};

// Links between KPIs match the exact name, while cards and process links also match it with blanks
// around it. The row " Margin " in kpi_link must therefore stay "A" where the one in process_kpi
// becomes "D".
const QList<Effect> kKPIMark = {
    {"kpi_link.parent_kpi", E::Exact, "D"},
    {"kpi_link.child_kpi", E::Exact, "D"},
    {"process_kpi.Name", E::Trimmed, "D"},
    {"zerv.Name", E::Trimmed, "D"},
    {"kpis.Name", E::Own, "D"},
    {"tblResourceCard.Name", E::Trimmed, "D"},
};
// The same links and spellings as the mark, with the rows deleted. The kpis row " Margin "
// outlives both steps, since that table is matched by the exact name.
const QList<Effect> kKPIPurge = {
    {"kpi_link.parent_kpi", E::Exact, "-"},
    {"kpi_link.child_kpi", E::Exact, "-"},
    {"process_kpi.Name", E::Trimmed, "-"},
    {"zerv.Name", E::Trimmed, "-"},
    {"kpis.Name", E::Own, "-"},
    {"tblResourceCard.Name", E::Trimmed, "-"},
};

// The ends of a process relation are matched here with blanks ignored, unlike in the department
// lists, where the same two fields take only the exact key.
const QList<Effect> kResourceMark = {
    {"tblResourceCard.res_desc", E::Trimmed, "D"},      {"dept_resource.res_desc", E::Exact, "D"},
    {"process_resource.res_desc", E::Trimmed, "D"},     {"process_relations.source_entity", E::Trimmed, "D"},
    {"process_relations.dest_entity", E::Trimmed, "D"}, {"resources.res_desc", E::Own, "D"},
};
// The store, process and in-transit inventories appear only here: marking a resource leaves its
// stock rows live, and the final delete removes them.
const QList<Effect> kResourcePurge = {
    {"dept_resource.res_desc", E::Exact, "-"},
    {"process_resource.res_desc", E::Trimmed, "-"},
    {"process_relations.source_entity", E::Trimmed, "-"},
    {"process_relations.dest_entity", E::Trimmed, "-"},
    {"resources.res_desc", E::Own, "-"},
    {"tblStoreInventory.res_desc", E::Trimmed, "-"},
    {"tblProcessInventory.res_desc", E::Trimmed, "-"},
    {"tblProcessInTransitInventory.res_desc", E::Trimmed, "-"},
    {"tblResourceCard.res_desc", E::Trimmed, "-"},
};

// dept_customer matches only "Acme", while process_customer also matches " Acme ". The two tables
// therefore end with different numbers of marked rows for the same key.
const QList<Effect> kCustomerMark = {
    {"process_customer.customer", E::Trimmed, "D"},
    {"dept_customer.customer", E::Exact, "D"},
    {"customer.customer", E::Own, "D"},
};
// Touches the rows the mark touched and no others, so after the purge the rows " Acme " in
// customer and dept_customer are still expected, with recstate "A".
const QList<Effect> kCustomerPurge = {
    {"process_customer.customer", E::Trimmed, "-"},
    {"dept_customer.customer", E::Exact, "-"},
    {"customer.customer", E::Own, "-"},
};

// This list must hold nothing but "D" changes. The round trip has no mark function for committees
// and sets recstate itself for each entry, without looking at the change.
const QList<Effect> kCommitteeMark = {
    {"committee.committee_title", E::Own, "D"},
    {"deptcommittee.committee_title", E::Exact, "D"},
    {"committeemember.committee_title", E::Exact, "D"},
};
// The member rows themselves are not listed: a committee's purge takes the seats in
// committeemember and leaves the people.
const QList<Effect> kCommitteePurge = {
    {"committee.committee_title", E::Own, "-"},
    {"deptcommittee.committee_title", E::Exact, "-"},
    {"committeemember.committee_title", E::Exact, "-"},
};

// Keeps only the "D" entries, since a recall does not restore a field that was overwritten. For
// kDepartmentMark 14 of the 15 entries are turned round, and process.dept_title stays "?" after
// the recall.
QList<Effect> recallOf(const QList<Effect> &mark)
{
    QList<Effect> recall;
    for (const Effect &e : mark) {
        if (e.change == "D")
            recall.append({e.link, e.rows, "."});
    }
    return recall;
}

using Call = std::function<CascadeResult(const QString &)>;

// One kind of record with its three operations and the effects expected of them. The cases are
// written as brace lists in this order, so a new field belongs at the end with a default, as
// recallEffects has.
struct RoundTrip
{
    // Also becomes the name of the test case, so it must be unique and made of letters, digits or
    // underscores.
    const char *kind;
    const char *key;
    Call mark;   // null: marked by another window (set directly)
    Call recall; // null: the recall of all deleted records
    Call purge;  // null: no final delete
    // Must not be empty: the round trip takes its first entry before it looks for a better one.
    QList<Effect> markEffects;
    QList<Effect> purgeEffects;
    QList<Effect> recallEffects = {}; // empty: the recall undoes every "D" of the mark
};

// GoogleTest finds this through the namespace of RoundTrip and prints the kind; without it a
// failure would show the bytes of the struct.
void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << trip.kind;
}

// Reads the whole model again and reports all differences under the name of the stage. It does not
// stop the test, so one wrong row can be reported again at later stages, because expected keeps
// its own value.
void expectModel(CascadeModel &m, const Snapshot &expected, const char *stage)
{
    const QString d = CascadeModel::diff(expected, m.snapshot());
    EXPECT_TRUE(d.isEmpty()) << stage << ":\n" << d.toStdString();
}

} // namespace

class CascadeRoundTrip : public ::testing::TestWithParam<RoundTrip>
{};

// mark -> recall -> mark -> purge, every table compared with what the step should have done.
TEST_P(CascadeRoundTrip, MarkRecallMarkPurge)
{
    // The model links the trip's key everywhere. Expected is read from the database just once,
    // before the first call, and from then on changes only through the effects, so a mistake in
    // one step cannot creep into the expectation of the next.
    const RoundTrip &trip = GetParam();
    CascadeModel m(trip.key);
    ScriptedMessages msgs;
    // The kinds differ in whether and how often they ask, so every question gets a Yes and this
    // test checks only the data.
    msgs.setDefaultAnswer(AnswerYes);
    Snapshot expected = m.snapshot();

    // Used for both marks. The second one runs on a model where fields such as process.dept_title
    // already hold "?", and must lead to the same result as the effects applied a second time.
    const auto mark = [&](const char *stage) {
        if (trip.mark) {
            EXPECT_EQ(trip.mark(trip.key), CascadeResult::Done) << stage;
        } else {
            // No function marks this kind, so the rows that the effects name are marked directly,
            // by rowid, to give the recall and the purge something to work on.
            for (const Effect &e : trip.markEffects)
                for (qint64 row : m.rowsOf(e.link, e.rows))
                    m.db().exec(QString("UPDATE \"%1\" SET recstate = 'D' WHERE rowid = ?")
                                    .arg(e.link.section('.', 0, 0)),
                                {row});
        }
        m.apply(expected, trip.markEffects);
        expectModel(m, expected, stage);
    };

    mark("mark");

    // A link restored since the mark is no longer marked: the recall leaves it as it is.
    Effect link = trip.markEffects.first();
    // Looks for a marked link instead of the record itself, because restoring a link still leaves
    // the record marked for the recall to find. For Department this is dept_objective.dept_title.
    // AnalysisGroup has no links, so the first effect, its own row, is kept.
    for (const Effect &e : trip.markEffects) {
        if (e.change == "D" && e.rows != E::Own) {
            link = e;
            break;
        }
    }
    // The first row is the one with the key exactly as given, which the recall would have matched
    // had it still been marked.
    const qint64 restored = m.rowsOf(link.link, link.rows).first();
    const QString linkTable = link.link.section('.', 0, 0);
    m.db().exec(QString("UPDATE \"%1\" SET recstate = 'E' WHERE rowid = ?").arg(linkTable), {restored});
    // The same change is made in the expectation. Since "." effects act only on "D", neither apply
    // nor applyRecallAll will alter this "E".
    expected[linkTable][restored]["recstate"] = "E";

    if (trip.recall) {
        EXPECT_EQ(trip.recall(trip.key), CascadeResult::Done);
        // Only Objective gives its own recall effects. For the other kinds they are derived from
        // the mark.
        m.apply(expected, trip.recallEffects.isEmpty() ? recallOf(trip.markEffects) : trip.recallEffects);
    } else {
        EXPECT_EQ(RecallDeletedRecords(), CascadeResult::Done);
        // Processes and KPIs have no recall of their own here. The general recall sweeps whole
        // tables, so the expectation does too, instead of following the links of the mark.
        CascadeModel::applyRecallAll(expected);
    }
    expectModel(m, expected, "recall");
    // Asks the database directly, so this rule is tested even if the expectation above were
    // changed along with the effects.
    EXPECT_EQ(m.db().scalar(QString("SELECT recstate FROM \"%1\" WHERE rowid = ?").arg(linkTable), {restored}), "E");

    // The recalled rows now hold "." and the restored link "E". Marking again must turn both into
    // "D", which shows that a mark does not depend on the state "A".
    mark("second mark");

    // An analysis group has no final delete, so its trip ends with the second mark.
    if (trip.purge) {
        EXPECT_EQ(trip.purge(trip.key), CascadeResult::Done);
        m.apply(expected, trip.purgeEffects);
        expectModel(m, expected, "purge");
    }
}

// Operations with a further defaulted argument, such as the Confirm of PurgeDepartment, are
// wrapped in lambdas, because a function pointer does not carry default arguments and would not
// fit Call. The nullptr entries choose the branches in the test body: Process and KPI use the
// general recall, Committee is marked directly and AnalysisGroup is not purged.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CascadeRoundTrip,
    ::testing::Values(
        RoundTrip{"Department", "Sales", [](const QString &k) { return DeleteDepartment(k); },
                  [](const QString &k) { return RecallDepartment(k); },
                  [](const QString &k) { return PurgeDepartment(k); }, kDepartmentMark, kDepartmentPurge},
        RoundTrip{"Process", "Make", DeleteProcess, nullptr, PurgeProcess, kProcessMark, kProcessPurge},
        RoundTrip{"Objective", "Grow", [](const QString &k) { return DeleteObjective(k); },
                  [](const QString &k) { return RecallObjective(k); },
                  [](const QString &k) { return PurgeObjective(k); }, kObjectiveMark, kObjectivePurge,
                  recallOf(kObjectiveMark.mid(0, 3))},
        RoundTrip{"KPI", "Margin", DeleteKPI, nullptr, PurgeKPI, kKPIMark, kKPIPurge},
        RoundTrip{"Resource", "Lathe", DeleteResource, RecallResource, PurgeResource, kResourceMark, kResourcePurge},
        RoundTrip{"Customer", "Acme", DeleteCustomer, RecallCustomer, PurgeCustomer, kCustomerMark, kCustomerPurge},
        RoundTrip{"Committee", "Board", nullptr, [](const QString &k) { return RestoreCommittee(k); },
                  [](const QString &k) { return PurgeCommittee(k); }, kCommitteeMark, kCommitteePurge},
        RoundTrip{"AnalysisGroup",
                  "Region",
                  [](const QString &k) { return DeleteAnalysisGroup(k); },
                  [](const QString &k) { return RecallAnalysisGroup(k); },
                  nullptr,
                  {{"analysisgroup.AnalysisGroup", E::Own, "D"}},
                  {}}),
    [](const auto &info) { return std::string(info.param.kind); });

namespace {

// Joins four columns of each audit row, as in "frmMaintainModel|Stakeholder|Bank|FinalDel". Rows
// come in rowid order, so a test can check the sequence of entries as well as their text.
QStringList auditRows(CascadeModel &m)
{
    QStringList out;
    for (const QVariantList &row :
         m.db().rows("SELECT Form, amendmenttype, recordkey, operation FROM tblAuditTrail ORDER BY rowid"))
        out << QString("%1|%2|%3|%4")
                   .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString());
    return out;
}

// Keeps the order in which the messages appeared, so comparing the list also checks that no
// further message was shown.
QStringList texts(const ScriptedMessages &msgs)
{
    QStringList out;
    for (const SeenMessage &s : msgs.seen())
        out << s.text;
    return out;
}

} // namespace

// Covers the operations that the round trip does not: the stakeholder's purge, which has no mark,
// and the marks of money flows, systems and the links between systems, which are told apart by one
// or two names.
TEST(DeleteCascades, OrganisationChartOperations)
{
    CascadeModel m("Bank");
    // With auditing on, the declined purge below also proves that a No writes no audit row, since
    // the snapshots take in tblAuditTrail.
    Settings::setValue("Data", "UseAudit", "True");
    Snapshot expected = m.snapshot();
    ScriptedMessages msgs;

    // No: the stakeholder stays and the user is told so; nothing reaches the audit trail.
    msgs.answer(AnswerNo);
    // The name is passed with blanks around it, yet both messages show it without them.
    EXPECT_EQ(PurgeStakeholder(" Bank "), CascadeResult::Declined);
    EXPECT_EQ(texts(msgs), QStringList({"Are you sure you want to delete Bank?",
                                        "Bank has not been deleted use the redraw or model layer options to refresh "
                                        "and redisplay!"}));
    expectModel(m, expected, "declined");

    // Yes: the stakeholder goes with its process links; chart links name their ends by name
    // only, which a department may share, and stay.
    msgs.clear();
    msgs.answer(AnswerYes);
    EXPECT_EQ(PurgeStakeholder("Bank"), CascadeResult::Done);
    // Of the stakeholder rows only the exact "Bank" goes, while " Bank " stays. Of the process
    // links both of these spellings go.
    m.apply(expected, {{"stakeholder.stakeholder_name", E::Own, "-"},
                       {"tblProcessStakeholder.stakeholder_name", E::Trimmed, "-"}});
    // The audit rows are taken over from the actual model, so that the comparison covers the other
    // tables. Their contents are checked separately just below.
    expected["tblAuditTrail"] = m.snapshot()["tblAuditTrail"];
    expectModel(m, expected, "purged");
    EXPECT_EQ(auditRows(m), QStringList({"Function DeleteStakeholder|Stakeholder|Bank|Delete",
                                         "frmMaintainModel|Stakeholder|Bank|FinalDel"}));

    // The marks of the chart: the first row of each direction or pair, blanks around titles aside.
    const qint64 flow = m.add("tblOrgBudget", {{"donating", "Sales"}, {"receiving", "Buying"}});
    // Equal to the row before it, to show that one call marks a single row in each direction and
    // leaves a duplicate live.
    const qint64 twin = m.add("tblOrgBudget", {{"donating", "Sales"}, {"receiving", "Buying"}});
    // The flow in the opposite direction. Deleting Sales to Buying marks this row too, as both
    // directions count as one connection for money flows.
    const qint64 back = m.add("tblOrgBudget", {{"donating", "Buying"}, {"receiving", "Sales"}});
    const qint64 link = m.add("tblISITRel", {{"Source", "Ledger"}, {"Dest", "Payroll"}});
    // Unlike a money flow, a link between systems has a direction: the row from Payroll to Ledger
    // must stay "A" when Ledger to Payroll is deleted.
    const qint64 reverse = m.add("tblISITRel", {{"Source", "Payroll"}, {"Dest", "Ledger"}});
    const qint64 system = m.add("tblISIT", {{"Title", "Ledger"}});
    msgs.clear();
    EXPECT_EQ(DeleteMoneyFlow("Sales", "Buying"), CascadeResult::Done);
    // The blanks after and before the names must be ignored, or no row would match and link would
    // stay "A".
    EXPECT_EQ(DeleteISITLink(" Ledger", "Payroll "), CascadeResult::Done);
    EXPECT_EQ(DeleteISIT("Ledger"), CascadeResult::Done);
    // These three marks ask no question and show no notice.
    EXPECT_TRUE(msgs.seen().isEmpty());
    const auto state = [&](const char *table, qint64 row) {
        return m.db().scalar(QString("SELECT recstate FROM %1 WHERE rowid = ?").arg(table), {row}).toString();
    };
    EXPECT_EQ(state("tblOrgBudget", flow), "D");
    EXPECT_EQ(state("tblOrgBudget", twin), "A");
    EXPECT_EQ(state("tblOrgBudget", back), "D");
    EXPECT_EQ(state("tblISITRel", link), "D");
    EXPECT_EQ(state("tblISITRel", reverse), "A");
    EXPECT_EQ(state("tblISIT", system), "D");
}

// A failure part-way leaves the model as it was, tells the user and writes no audit row.
struct FailureCase
{
    // Names the test case and labels the comparison when it fails.
    const char *name;
    const char *key;
    // Has to be a table in which the call changes at least one row. The trigger fires per row, so
    // with no matching row the call would succeed and the case would fail.
    const char *table; // the table whose writes fail
    const char *event; // "UPDATE" or "DELETE"
    // Needed for the recalls and for the purge of marked records. They act on rows in state "D",
    // and a new model has none.
    bool markFirst;    // the records are marked before the failing call
    std::function<CascadeResult()> call;
    // The exact text of the last message shown. Earlier ones, such as a question answered with
    // Yes, are not compared.
    const char *message;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case builds its own model, so the trigger it adds goes away with that model's file.
class CascadeFailure : public ::testing::TestWithParam<FailureCase>
{};

TEST_P(CascadeFailure, LeavesTheModelUnchanged)
{
    const FailureCase &c = GetParam();
    CascadeModel m(c.key);
    Settings::setValue("Data", "UseAudit", "True");
    // This runs before the trigger exists, because in the "UPDATE" cases the trigger would stop
    // the marking itself. The organisation head has recstate "." and is therefore not marked.
    if (c.markFirst) {
        Database::Transaction transaction(m.db());
        for (const TableDef &t : modelSchema().tables) {
            if (t.field("recstate") && t.name != "tblAuditTrail")
                m.db().exec(QString("UPDATE \"%1\" SET recstate = 'D' WHERE recstate = 'A'").arg(t.name));
        }
        transaction.commit();
    }
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open. Changes the cascade made earlier to other tables disappear only if the cascade rolls
    // them back, and that is what the comparison checks.
    m.db().exec(QString("CREATE TRIGGER zerv_injected BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, 'injected'); END")
                    .arg(c.event, c.table));
    // Taken after the marking and after the trigger is in place, so the only thing between the two
    // snapshots is the call under test.
    const Snapshot before = m.snapshot();
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);

    EXPECT_EQ(c.call(), CascadeResult::Failed);
    // The audit trail is part of the comparison, so an audit row written before the failure must
    // be gone as well.
    expectModel(m, before, c.name);
    // Stops the test here if nothing was shown, because last() needs at least one message.
    ASSERT_FALSE(msgs.seen().isEmpty());
    EXPECT_EQ(msgs.seen().last().text, c.message);
    // A single Ok button shows that the failure is reported as a notice and not put as a question.
    EXPECT_EQ(msgs.seen().last().buttons, MessageButtons::Ok);
}

// The cases fail in different tables, for example zerv when a department is marked and
// deptcommittee when it is purged. RecallDepartment gets " Sales" and must report "Sales". The
// texts differ in punctuation and spacing from one operation to the next and are compared letter
// by letter.
INSTANTIATE_TEST_SUITE_P(
    PartWay, CascadeFailure,
    ::testing::Values(
        FailureCase{
            "DeleteDepartment", "Sales", "zerv", "UPDATE", false, [] { return DeleteDepartment("Sales"); },
            "It was not possible to completely delete Sales.  If fault persists please contact Halvern Software "
            "(01632 960777)!"},
        FailureCase{
            "PurgeDepartment", "Sales", "deptcommittee", "DELETE", false, [] { return PurgeDepartment("Sales"); },
            "It was not possible to completely delete Sales.  If fault persists please contact Halvern Software "
            "(01632 960777)!"},
        FailureCase{
            "RecallDepartment", "Sales", "tblorganisationstructure", "UPDATE", true,
            [] { return RecallDepartment(" Sales"); },
            "It was not possible to completely recall Sales.  If fault persists please contact Halvern Software "
            "(01632 960777)!"},
        FailureCase{"PurgeProcess", "Make", "tblProcessInventory", "DELETE", false, [] { return PurgeProcess("Make"); },
                    "There was an error deleting Make  Please try again later, but if fault persists please contact "
                    "Halvern Software on 01632 960777!"},
        FailureCase{
            "DeleteObjective", "Grow", "dept_objective", "UPDATE", false, [] { return DeleteObjective("Grow"); },
            "There was an error deleting Grow!  If fault persists please contact Halvern Software (01632 960777)!"},
        FailureCase{
            "PurgeCustomer", "Acme", "dept_customer", "DELETE", false, [] { return PurgeCustomer("Acme"); },
            "There was an error deleting Acme!  If fault persists please contact Halvern Software (01632 960777)!"},
        FailureCase{"RecallResource", "Lathe", "resources", "UPDATE", true, [] { return RecallResource("Lathe"); },
                    "Unexpected error recalling resources"},
        FailureCase{"PurgeMarkedRecords", "Acme", "customer", "DELETE", true,
                    [] { return PurgeMarkedRecords(Confirm::AlreadyAsked); },
                    "It was not possible to finally delete the flagged records; nothing has been deleted.  If fault "
                    "persists please contact Halvern Software (01632 960777)!"},
        FailureCase{
            "RecallDeletedRecords", "Sales", "kpi_link", "UPDATE", true, [] { return RecallDeletedRecords(); },
            "It was not possible to recover the deleted records; nothing has been recovered.  If fault persists "
            "please contact Halvern Software (01632 960777)!"},
        FailureCase{"PurgeStakeholder", "Bank", "tblProcessStakeholder", "DELETE", false,
                    [] { return PurgeStakeholder("Bank"); },
                    "It was not possible to delete completely Bank.  If fault persists please contact Halvern Software "
                    "(01632 960777) !"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Every cascade with its key, for the refusals.
const QList<std::pair<const char *, std::function<CascadeResult()>>> &everyCascade()
{
    // A new cascade has to be added here by hand, or the read-only test will not cover it. The key
    // is the one that test builds its model with, so the names occur in the tables. The calls take
    // no arguments, which lets operations with one name, two names or none share a list.
    static const QList<std::pair<const char *, std::function<CascadeResult()>>> all = {
        {"DeleteDepartment", [] { return DeleteDepartment("Sales"); }},
        {"RecallDepartment", [] { return RecallDepartment("Sales"); }},
        {"PurgeDepartment", [] { return PurgeDepartment("Sales"); }},
        {"DeleteProcess", [] { return DeleteProcess("Sales"); }},
        {"PurgeProcess", [] { return PurgeProcess("Sales"); }},
        {"DeleteObjective", [] { return DeleteObjective("Sales"); }},
        {"RecallObjective", [] { return RecallObjective("Sales"); }},
        {"PurgeObjective", [] { return PurgeObjective("Sales"); }},
        {"DeleteKPI", [] { return DeleteKPI("Sales"); }},
        {"PurgeKPI", [] { return PurgeKPI("Sales"); }},
        {"DeleteResource", [] { return DeleteResource("Sales"); }},
        {"RecallResource", [] { return RecallResource("Sales"); }},
        {"PurgeResource", [] { return PurgeResource("Sales"); }},
        {"DeleteCustomer", [] { return DeleteCustomer("Sales"); }},
        {"RecallCustomer", [] { return RecallCustomer("Sales"); }},
        {"PurgeCustomer", [] { return PurgeCustomer("Sales"); }},
        {"PurgeCommittee", [] { return PurgeCommittee("Sales"); }},
        {"RestoreCommittee", [] { return RestoreCommittee("Sales"); }},
        {"DeleteAnalysisGroup", [] { return DeleteAnalysisGroup("Sales"); }},
        {"RecallAnalysisGroup", [] { return RecallAnalysisGroup("Sales"); }},
        {"PurgeStakeholder", [] { return PurgeStakeholder("Sales"); }},
        {"DeleteMoneyFlow", [] { return DeleteMoneyFlow("Sales", "Sales"); }},
        {"DeleteISIT", [] { return DeleteISIT("Sales"); }},
        {"DeleteISITLink", [] { return DeleteISITLink("Sales", "Sales"); }},
        {"PurgeMarkedRecords", [] { return PurgeMarkedRecords(); }},
        {"RecallDeletedRecords", [] { return RecallDeletedRecords(); }},
    };
    return all;
}

} // namespace

// With editing off, each operation in the list must be declined before it asks, tells or writes
// anything.
TEST(DeleteCascades, ReadOnlyModelIsNeverWritten)
{
    CascadeModel m("Sales");
    // Gives the purge and the recall of marked records something to act on. In a model without
    // marks they would leave the data unchanged whether or not they respected the read-only state.
    m.db().exec("UPDATE departments SET recstate = 'D' WHERE dept_title = 'Other'");
    m.db().exec("UPDATE process SET recstate = 'D'");
    const Snapshot before = m.snapshot();
    // Turned off only after the rows above are marked and the snapshot is taken. The model's
    // destructor turns it on again for the next test.
    session().setEditAllowed(false);
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);
    for (const auto &[name, call] : everyCascade())
        EXPECT_EQ(call(), CascadeResult::Declined) << name;
    // No message may appear at all: a question before the refusal would ask the user about
    // something that cannot happen.
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    expectModel(m, before, "read-only");
}

// The head is recognised by its title with case and surrounding blanks ignored, so both spellings
// in the loop are refused.
TEST(DeleteCascades, OrganisationHeadIsNeverMarkedOrPurged)
{
    CascadeModel m("Sales");
    const Snapshot before = m.snapshot();
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);
    for (const char *title : {"Acme Org", " acme org "}) {
        msgs.clear();
        EXPECT_EQ(PurgeDepartment(title), CascadeResult::Declined);
        EXPECT_EQ(DeleteDepartment(title), CascadeResult::Declined);
        // Two equal texts, one for the purge and one for the delete. The wording must match the
        // program's message letter for letter, spelling included.
        EXPECT_EQ(texts(msgs), QStringList(2, "You CANNOT Delete the Organisatio Head"));
    }
    expectModel(m, before, "head");

    // Marked by hand, it survives the purge of marked records, unasked, and the user is told.
    m.db().exec("UPDATE departments SET recstate = 'D' WHERE dept_title = 'Acme Org'");
    msgs.clear();
    // Done is the expected result although the head was skipped: it is passed over with a notice
    // and does not make the purge fail. The head keeps its "D".
    EXPECT_EQ(PurgeMarkedRecords(), CascadeResult::Done);
    EXPECT_EQ(texts(msgs), QStringList("You CANNOT Delete the Organisatio Head"));
    EXPECT_EQ(m.db().scalar("SELECT recstate FROM departments WHERE dept_title = 'Acme Org'"), "D");
}

// The type "ORGANISATIONAL HEAD" chosen in the record window does not make a department the head.
TEST(DeleteCascades, TheHeadTypeAloneMakesNoHead)
{
    CascadeModel m("Sales");
    // The head that the model's constructor adds also has the Parent value "ORGANISATIONAL HEAD".
    // This row and the next have only the same layer_desc, which must not be enough.
    const qint64 typed = m.add("departments", {{"dept_title", "Typed"}, {"layer_desc", "ORGANISATIONAL HEAD"}});
    const qint64 marked = m.add("departments",
                                {{"dept_title", "Marked"}, {"layer_desc", "ORGANISATIONAL HEAD"}, {"recstate", "D"}});
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);
    EXPECT_EQ(DeleteDepartment("Typed"), CascadeResult::Done);
    EXPECT_EQ(m.db().scalar("SELECT recstate FROM departments WHERE rowid = ?", {typed}), "D");
    // Takes both rows: the one marked by the delete just above and the one inserted with "D".
    EXPECT_EQ(PurgeMarkedRecords(), CascadeResult::Done);
    for (qint64 row : {typed, marked})
        EXPECT_EQ(m.db().scalar("SELECT count(*) FROM departments WHERE rowid = ?", {row}).toInt(), 0) << row;
    for (const QString &text : texts(msgs))
        EXPECT_NE(text, "You CANNOT Delete the Organisatio Head");
    // The real head, with recstate ".", has to come through the same purge.
    EXPECT_EQ(m.db().scalar("SELECT count(*) FROM departments WHERE dept_title = 'Acme Org'").toInt(), 1);
}

// Marks one or more records of many kinds, runs a single purge and checks the questions, the
// deleted rows, the rows left behind and the audit trail. One department is refused by the user to
// show that this does not hold up the others.
TEST(DeleteCascades, PurgeOfMarkedRecords)
{
    // The key is a name that the rows below do not use, and the model's own rows hold "A" or ".",
    // so only the "D" rows added here start anything.
    CascadeModel m("Unused");
    Settings::setValue("Data", "UseAudit", "True");
    const auto add = [&](const char *table, const QVariantMap &values) { return m.add(table, values); };
    const auto gone = [&](const char *table, qint64 row) {
        return m.db().scalar(QString("SELECT count(*) FROM \"%1\" WHERE rowid = ?").arg(table), {row}).toInt() == 0;
    };
    const auto state = [&](const char *table, qint64 row) {
        return m.db().scalar(QString("SELECT recstate FROM \"%1\" WHERE rowid = ?").arg(table), {row}).toString();
    };

    const qint64 buying = add("departments", {{"dept_title", "Buying"}, {"recstate", "D"}});
    const qint64 sales = add("departments", {{"dept_title", "Sales"}, {"recstate", "D"}});
    const qint64 buyingLink = add("dept_process", {{"dept_title", "Buying"}});
    const qint64 salesLink = add("dept_process", {{"dept_title", "Sales"}});
    // A live process in a purged department. It must survive with "?" as its department.
    const qint64 pack = add("process", {{"process_name", "Pack"}, {"dept_title", "Buying"}});
    const qint64 make = add("process", {{"process_name", "Make"}, {"recstate", "D"}});
    // A live sub-process of the marked process Make. It must survive with "?" as its parent.
    const qint64 cut = add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}});
    const qint64 cost = add("kpis", {{"Name", "Cost"}, {"recstate", "D"}});
    const qint64 margin = add("kpis", {{"Name", "Margin"}, {"recstate", "D"}});
    // Not marked itself; it goes because it names the marked KPI Cost.
    const qint64 costCard = add("zerv", {{"Name", "Cost"}});
    const qint64 grow = add("objectives", {{"objective_name", "Grow"}, {"recstate", "D"}});
    const qint64 bank = add("stakeholder", {{"stakeholder_name", "Bank"}, {"recstate", "D"}});
    const qint64 bankLink = add("tblProcessStakeholder", {{"stakeholder_name", "Bank"}});
    const qint64 acme = add("customer", {{"customer", "Acme"}, {"recstate", "D"}});
    const qint64 board = add("committee", {{"committee_title", "Board"}, {"recstate", "D"}});
    const qint64 boardMember = add("committeemember", {{"committee_title", "Board"}, {"memberid", "m1"}});
    const qint64 leaver = add("member", {{"memberid", "m2"}, {"recstate", "D"}});
    // Council is no marked committee. This seat goes because its member m2 is purged, whereas the
    // seat of m1 goes with the committee Board.
    const qint64 leaverSeat = add("committeemember", {{"committee_title", "Council"}, {"memberid", "m2"}});
    // A marked resource without a res_desc. The purge has no key to follow for it and must leave
    // the row as it is.
    const qint64 nameless = add("resources", {{"recstate", "D"}});
    QList<qint64> kept;
    // Only an exact capital "D" counts as marked. The small letter, the "D" after a blank and the
    // live row must all be kept.
    for (const char *s : {"d", " D", "A"})
        kept << add("internalcomms", {{"source_entity", "x"}, {"recstate", s}});
    const qint64 note = add("internalcomms", {{"source_entity", "x"}, {"recstate", "D"}});
    const qint64 flow = add("tblOrgBudget", {{"donating", "x"}, {"recstate", "D"}});
    const qint64 code = add("tblBudgetCode", {{"budgetcode", "x"}, {"recstate", "D"}});
    // The purge of marked records does not take analysis groups, so this one must still be there
    // with its "D" afterwards.
    const qint64 group = add("analysisgroup", {{"AnalysisGroup", "Region"}, {"recstate", "D"}});

    ScriptedMessages msgs;
    // One answer for each message in the order listed below: Yes for Buying, No for Sales, Ok for
    // the notice that Sales stays, then Yes for Grow and Yes for Board.
    for (int answer : {AnswerYes, AnswerNo, AnswerOk, AnswerYes, AnswerYes})
        msgs.answer(answer);
    EXPECT_EQ(PurgeMarkedRecords(), CascadeResult::Done);
    // Only departments, the objective and the committee are asked about. The process, the KPIs,
    // the customer, the stakeholder and the member go without a question. The blank at the end of
    // some texts is part of them.
    EXPECT_EQ(texts(msgs),
              QStringList({"Are you sure you want to delete Buying ", "Are you sure you want to delete Sales ",
                           "Sales has not been deleted use the redraw or model layer options to refresh "
                           "and redisplay!",
                           "Are you sure you want to delete Grow?", "Are you sure you want to delete Board "}));

    for (auto [table, row] : QList<std::pair<const char *, qint64>>{{"departments", buying},
                                                                    {"dept_process", buyingLink},
                                                                    {"process", make},
                                                                    {"kpis", cost},
                                                                    {"kpis", margin},
                                                                    {"zerv", costCard},
                                                                    {"objectives", grow},
                                                                    {"stakeholder", bank},
                                                                    {"tblProcessStakeholder", bankLink},
                                                                    {"customer", acme},
                                                                    {"committee", board},
                                                                    {"committeemember", boardMember},
                                                                    {"member", leaver},
                                                                    {"committeemember", leaverSeat},
                                                                    {"internalcomms", note},
                                                                    {"tblOrgBudget", flow},
                                                                    {"tblBudgetCode", code}})
        EXPECT_TRUE(gone(table, row)) << table << " " << row;
    EXPECT_EQ(state("departments", sales), "D"); // answered No
    // The refusal protects the links too: Sales keeps its dept_process row, unmarked.
    EXPECT_EQ(state("dept_process", salesLink), "A");
    EXPECT_EQ(m.db().scalar("SELECT dept_title FROM process WHERE rowid = ?", {pack}), "?");
    EXPECT_EQ(m.db().scalar("SELECT parent_process FROM process WHERE rowid = ?", {cut}), "?");
    EXPECT_EQ(state("resources", nameless), "D");
    EXPECT_EQ(state("analysisgroup", group), "D");
    for (qint64 row : kept)
        EXPECT_FALSE(gone("internalcomms", row));

    const QStringList audit = auditRows(m);
    for (const char *row :
         {"Function DeleteDept|departments|Buying|Delete", "frmMaintainModel|Departments|Buying|FinalDel",
          "Function DeleteProcess|Process|Make|Delete", "frmMaintainModel|Process|Make|FinalDel",
          "frmMaintainModel|KPIs|Cost|FinalDel", "frmMaintainModel|KPIs|Margin|FinalDel",
          "Function DeleteObjective|Objective|Grow|Delete", "frmMaintainModel|Objectives|Grow|FinalDel",
          "frmMaintainModel|Customer|Acme|FinalDel", "frmMaintainModel|Committees|Board|FinalDel"})
        EXPECT_TRUE(audit.contains(row)) << row;
    EXPECT_FALSE(audit.contains("frmMaintainModel|Departments|Sales|FinalDel"));
    // The operation's own entry must come before the final one. indexOf would give -1 for an
    // absent row and pass here, but the loop above has already required both.
    EXPECT_LT(audit.indexOf("Function DeleteDept|departments|Buying|Delete"),
              audit.indexOf("frmMaintainModel|Departments|Buying|FinalDel"));
    // The record handles are shared through the session, so code that searches them after a purge
    // relies on finding these indexes selected.
    EXPECT_EQ(session().rsProcess.index(), "process_name");
    EXPECT_EQ(session().rsDepartments.index(), "title");
}

// Marks rows throughout the model and checks that the general recall restores exactly the tables
// and states that applyRecallAll describes.
TEST(DeleteCascades, RecallOfDeletedRecords)
{
    CascadeModel m("Sales");
    Database::Transaction transaction(m.db());
    for (const TableDef &t : modelSchema().tables) {
        // Marks two rows of every three by rowid: 1 and 2 become "D", 3 is left, 4 and 5 become
        // "D". Each table with three or more rows thus holds marked and unmarked rows together.
        // The audit trail is left out.
        if (t.field("recstate") && t.name != "tblAuditTrail")
            m.db().exec(QString("UPDATE \"%1\" SET recstate = 'D' WHERE rowid % 3 <> 0").arg(t.name));
    }
    transaction.commit();
    // States that look like a mark but are not, and one that is already live. None of them may
    // change.
    for (const char *s : {"d", " D", "E"})
        m.add("departments", {{"dept_title", "Kept"}, {"recstate", s}});
    // Inserted without add, which would have set the state to "A".
    m.db().exec("INSERT INTO departments (dept_title) VALUES ('No state')");
    // Taken after the marking, so expected starts with the "D" rows that applyRecallAll then turns
    // round.
    Snapshot expected = m.snapshot();

    EXPECT_EQ(RecallDeletedRecords(), CascadeResult::Done);
    CascadeModel::applyRecallAll(expected);
    expectModel(m, expected, "recall");
    // Tables the recall does not sweep keep their marks.
    EXPECT_GT(m.db().scalar("SELECT count(*) FROM tblISIT WHERE recstate = 'D'").toInt(), 0);
    // Shows that budget rows really were recalled, and to "E" instead of ".".
    EXPECT_GT(m.db().scalar("SELECT count(*) FROM tblOrgBudget WHERE recstate = 'E'").toInt(), 0);

    // Repeating the recall still reports Done and changes nothing, so finding no marked rows is
    // not treated as a failure.
    EXPECT_EQ(RecallDeletedRecords(), CascadeResult::Done); // again: nothing left to do
    expectModel(m, expected, "second recall");
}

// Purges an unmarked objective and follows the effect down the process tree: direct children of
// the objective are deleted with their links, while processes further down are only detached.
TEST(DeleteCascades, ObjectivePurgeTakesItsProcessesWithTheirLinks)
{
    CascadeModel m("Unused");
    Settings::setValue("Data", "UseAudit", "True");
    m.add("objectives", {{"objective_name", "Grow"}});
    // The process that carries the objective's name and is its own parent.
    const qint64 own = m.add("process",
                             {{"process_name", "Grow"}, {"parent_process", "Grow"}, {"objective_name", "Grow"}});
    const qint64 plan = m.add("process", {{"process_name", "Plan"}, {"parent_process", "Grow"}});
    // One level further down. Its parent Plan is deleted, but the process itself stays and gets
    // "?" as its parent.
    const qint64 detail = m.add("process", {{"process_name", "Detail"}, {"parent_process", "Plan"}});
    // Belongs to the objective by objective_name only and stands under itself in the tree, so it
    // survives and loses just the objective.
    const qint64 serve = m.add("process",
                               {{"process_name", "Serve"}, {"parent_process", "Serve"}, {"objective_name", "Grow"}});
    const qint64 placed = m.add("dept_process",
                                {{"dept_title", "Sales"}, {"process_name", "Plan"}, {"parent_process", "Grow"}});
    // This placement goes because its parent_process names Plan, although the process Detail that
    // it places survives.
    const qint64 inPlan = m.add("dept_process",
                                {{"dept_title", "Sales"}, {"process_name", "Detail"}, {"parent_process", "Plan"}});
    const qint64 measured = m.add("process_kpi", {{"process_name", "Plan"}, {"Name", "Margin"}});
    ScriptedMessages msgs;
    // A single Yes is scripted: the deletion of the two processes follows from the one question
    // about the objective.
    msgs.answer(AnswerYes);

    EXPECT_EQ(PurgeObjective("Grow"), CascadeResult::Done);
    EXPECT_EQ(m.db().scalar("SELECT count(*) FROM objectives WHERE objective_name = 'Grow'").toInt(), 0);
    for (auto [table, row] : QList<std::pair<const char *, qint64>>{{"process", own},
                                                                    {"process", plan},
                                                                    {"dept_process", placed},
                                                                    {"dept_process", inPlan},
                                                                    {"process_kpi", measured}})
        EXPECT_EQ(m.db().scalar(QString("SELECT count(*) FROM %1 WHERE rowid = ?").arg(table), {row}).toInt(), 0)
            << table;
    EXPECT_EQ(m.db().scalar("SELECT parent_process FROM process WHERE rowid = ?", {detail}), "?");
    EXPECT_EQ(m.db().scalar("SELECT objective_name FROM process WHERE rowid = ?", {serve}), "?");
    // Both entries of the objective come before those of its processes, and the processes have a
    // "Delete" entry each but no "FinalDel".
    EXPECT_EQ(auditRows(m),
              QStringList({"Function DeleteObjective|Objective|Grow|Delete",
                           "frmMaintainModel|Objectives|Grow|FinalDel", "Function DeleteProcess|Process|Grow|Delete",
                           "Function DeleteProcess|Process|Plan|Delete"}));
}

// A caller that has already asked passes Confirm::AlreadyAsked, and the operation then runs
// without a message.
TEST(DeleteCascades, OneQuestionPerAction)
{
    CascadeModel m("Region");
    ScriptedMessages msgs;
    EXPECT_EQ(DeleteAnalysisGroup("Region", Confirm::AlreadyAsked), CascadeResult::Done);
    EXPECT_EQ(PurgeDepartment("Region", Confirm::AlreadyAsked), CascadeResult::Done);
    EXPECT_TRUE(msgs.seen().isEmpty());
    // Scripted only now, after the check that the first two calls asked nothing.
    msgs.answer(AnswerNo);
    EXPECT_EQ(RecallAnalysisGroup("Region"), CascadeResult::Declined);
    EXPECT_EQ(texts(msgs), QStringList({"Are you sure you want to recall Region "}));
    // The "D" comes from the first call. A declined recall must leave it.
    EXPECT_EQ(m.db().scalar("SELECT recstate FROM analysisgroup WHERE AnalysisGroup = 'Region'"), "D");
}

// The money flows may stand in the finance database: the cascades follow them there.
TEST(DeleteCascades, MoneyFlowsInTheFinanceDatabase)
{
    CascadeModel m("Unused");
    const QString path = m.folder.filePath("TNFinance.mdb");
    // Builds a second file with the finance tables only, beside the model in the test's folder.
    ModelFactory::createDatabase(path, financeSchema());
    Database finance(path, Database::OpenMode::ReadWrite);
    // The second row ends its name with a blank, "Sales ", and must still be taken as a flow to
    // Sales. The third is already marked and names neither end as Sales.
    finance.exec("INSERT INTO tblOrgBudget (donating, receiving, recstate) VALUES ('Sales', 'Buying', 'A'), "
                 "('Buying', 'Sales ', 'A'), ('Buying', 'Stores', 'D')");
    finance.exec("INSERT INTO tblBudgetCode (budgetcode, recstate) VALUES ('CAPEX', 'D')");
    // From here the session's handles for these two tables point to the finance file. They refer
    // to the local finance object, which must stay alive and open while they are in use.
    session().rsOrgBudget = RecordHandle(&finance, financeSchema().table("tblOrgBudget"));
    session().rsBudgetCode = RecordHandle(&finance, financeSchema().table("tblBudgetCode"));
    const auto states = [&](const char *table) {
        QStringList out;
        for (const QVariantList &row : finance.rows(QString("SELECT recstate FROM %1 ORDER BY rowid").arg(table)))
            out << row.at(0).toString();
        return out;
    };
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);

    EXPECT_EQ(DeleteDepartment("Sales"), CascadeResult::Done);
    // The first two rows are marked by the cascade, and the third was marked from the start.
    EXPECT_EQ(states("tblOrgBudget"), QStringList({"D", "D", "D"}));
    EXPECT_EQ(RecallDeletedRecords(), CascadeResult::Done);
    // The general recall restores all marked flows to "E", including the one that the department
    // did not mark.
    EXPECT_EQ(states("tblOrgBudget"), QStringList({"E", "E", "E"}));
    EXPECT_EQ(states("tblBudgetCode"), QStringList({"E"}));

    EXPECT_EQ(DeleteMoneyFlow("Buying", "Stores"), CascadeResult::Done);
    // Only the flow between Buying and Stores is marked again, which leaves exactly one row for
    // the next purge to take.
    EXPECT_EQ(states("tblOrgBudget"), QStringList({"E", "E", "D"}));
    EXPECT_EQ(PurgeMarkedRecords(), CascadeResult::Done);
    EXPECT_EQ(states("tblOrgBudget"), QStringList({"E", "E"}));
    EXPECT_EQ(PurgeDepartment("Sales"), CascadeResult::Done);
    // The department's purge deletes the two remaining flows although they are live, since it goes
    // by the name and not by the mark.
    EXPECT_TRUE(states("tblOrgBudget").isEmpty());
    // The handles are closed before the test ends, because finance is destroyed before the model
    // and the session outlives both.
    session().rsOrgBudget.close();
    session().rsBudgetCode.close();
}

// An older file may hold a live and a marked row of one key: the purge of marked records takes
// the marked row by its row key and leaves the live record with every row that names it; a
// delete marks the live row.
TEST(DeleteCascades, ALiveRecordBesideAMarkedTwinIsLeftWhole)
{
    struct Kind
    {
        // With field, names the record's own row. The links below are rows of other tables, or for
        // processes also of the same table, that name it.
        const char *table;
        const char *field;
        std::function<CascadeResult(const QString &)> mark; // null: the kind has no mark
        QStringList links;
    };
    const QList<Kind> kinds = {
        {"departments",
         "dept_title",
         [](const QString &t) { return DeleteDepartment(t); },
         {"dept_objective.dept_title", "dept_process.dept_title", "tblorganisationstructure.source_entity",
          "zerv.dept_title", "deptcommittee.dept_title"}},
        {"process",
         "process_name",
         [](const QString &t) { return DeleteProcess(t); },
         {"dept_process.process_name", "process_kpi.parent_process", "processobjective.process_name",
          "process.parent_process"}},
        {"kpis", "Name", [](const QString &t) { return DeleteKPI(t); }, {"kpi_link.parent_kpi", "zerv.Name"}},
        {"resources",
         "res_desc",
         [](const QString &t) { return DeleteResource(t); },
         {"dept_resource.res_desc", "process_resource.res_desc", "tblResourceCard.res_desc"}},
        {"objectives",
         "objective_name",
         [](const QString &t) { return DeleteObjective(t); },
         {"dept_objective.objective_name", "objectivecsf.objective_name", "processobjective.objective_name"}},
        {"customer",
         "customer",
         [](const QString &t) { return DeleteCustomer(t); },
         {"dept_customer.customer", "process_customer.customer"}},
        {"committee", "committee_title", {}, {"deptcommittee.committee_title", "committeemember.committee_title"}},
        {"stakeholder", "stakeholder_name", {}, {"tblProcessStakeholder.stakeholder_name"}},
    };
    for (const Kind &kind : kinds) {
        // Adds the table to each failure message, since all kinds run through the same lines.
        SCOPED_TRACE(kind.table);
        // A new model for each kind, so that marks and deletions of one cannot affect the next.
        CascadeModel m("Unused");
        // Added before the live row and so given the lower rowid. A purge that looked up the
        // record by name could meet either row, so the rowids are kept to tell them apart.
        const qint64 twin = m.add(kind.table, {{kind.field, "Finance"}, {"recstate", "D"}});
        const qint64 live = m.add(kind.table, {{kind.field, "Finance"}, {"recstate", "A"}});
        QList<std::pair<QString, qint64>> links;
        for (const QString &link : kind.links)
            links.append(
                {link.section('.', 0, 0), m.add(link.section('.', 0, 0), {{link.section('.', 1), "Finance"}})});
        const auto exists = [&](const QString &table, qint64 row) {
            return m.db().scalar(QString("SELECT count(*) FROM \"%1\" WHERE rowid = ?").arg(table), {row}).toInt() == 1;
        };
        const auto state = [&](qint64 row) {
            return m.db().scalar(QString("SELECT recstate FROM \"%1\" WHERE rowid = ?").arg(kind.table), {row});
        };
        ScriptedMessages msgs;
        msgs.setDefaultAnswer(AnswerYes);
        EXPECT_EQ(PurgeMarkedRecords(), CascadeResult::Done);
        EXPECT_FALSE(exists(kind.table, twin));
        EXPECT_EQ(state(live), "A");
        for (const auto &[table, row] : links) {
            EXPECT_TRUE(exists(table, row)) << table.toStdString();
            // Not every linked table needs to have a recstate. For one without it, the row's
            // existence is all there is to check.
            if (modelSchema().table(table)->field("recstate")) {
                EXPECT_EQ(m.db().scalar(QString("SELECT recstate FROM \"%1\" WHERE rowid = ?").arg(table), {row}), "A")
                    << table.toStdString();
            }
        }
        if (kind.mark) {
            // A second twin marked before the live row: the delete marks the live one.
            const qint64 older = m.add(kind.table, {{kind.field, "Finance"}, {"recstate", "D"}});
            // The new twin would get a rowid after the live row. Moving it to the number freed by
            // the purged twin puts it in front, so that a search in rowid order meets the marked
            // row first and must go on to the live one.
            m.db().exec(QString("UPDATE \"%1\" SET rowid = ? WHERE rowid = ?").arg(kind.table), {twin, older});
            EXPECT_EQ(kind.mark("Finance"), CascadeResult::Done);
            EXPECT_EQ(state(live), "D");
        }
    }
}

// A department and a stakeholder of one name: purging one leaves the other's links.
TEST(DeleteCascades, ANameSharedByTwoKindsTakesOnlyThePurgedKindsLinks)
{
    // Department, stakeholder and customer all get the name Finance, and each purge may take only
    // the rows of its own kind.
    CascadeModel m("Unused");
    m.add("departments", {{"dept_title", "Finance"}});
    m.add("departments", {{"dept_title", "Payroll"}});
    m.add("stakeholder", {{"stakeholder_name", "Finance"}});
    m.add("customer", {{"customer", "Finance"}});
    // The chart link between Finance and Payroll belongs to the departments, so the stakeholder's
    // purge must not touch it.
    const qint64 reporting = m.add("tblorganisationstructure",
                                   {{"source_entity", "Finance"}, {"dest_entity", "Payroll"}});
    // Names Finance as one end but belongs to Payroll, which makes it possible to tell whether a
    // purge changes the ends, the owner or the whole row.
    const qint64 relation = m.add("process_relations",
                                  {{"source_entity", "Finance"}, {"dest_entity", "Make"}, {"dept_title", "Payroll"}});
    const qint64 stake = m.add("tblProcessStakeholder", {{"stakeholder_name", "Finance"}});
    const auto exists = [&](const char *table, qint64 row) {
        return m.db().scalar(QString("SELECT count(*) FROM \"%1\" WHERE rowid = ?").arg(table), {row}).toInt() == 1;
    };
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);

    EXPECT_EQ(PurgeStakeholder("Finance"), CascadeResult::Done);
    EXPECT_TRUE(exists("tblorganisationstructure", reporting));
    EXPECT_FALSE(exists("tblProcessStakeholder", stake));

    EXPECT_EQ(PurgeCustomer("Finance"), CascadeResult::Done);
    // The customer's purge takes neither the relation nor its owner, although source_entity holds
    // the same name.
    EXPECT_TRUE(exists("process_relations", relation));
    EXPECT_EQ(m.db().scalar("SELECT dept_title FROM process_relations WHERE rowid = ?", {relation}), "Payroll");

    // The department's own links go; a relation that names it keeps its ends and loses its owner.
    EXPECT_EQ(PurgeDepartment("Finance"), CascadeResult::Done);
    EXPECT_FALSE(exists("tblorganisationstructure", reporting));
    EXPECT_TRUE(exists("process_relations", relation));
    // The owner was Payroll and not the purged department. It is replaced by "." all the same,
    // because an end of the relation names Finance.
    EXPECT_EQ(m.db().scalar("SELECT dept_title FROM process_relations WHERE rowid = ?", {relation}), ".");
}

// A process purged leaves the rows its sub-processes own; their parent follows the sub-process's.
TEST(DeleteCascades, PurgedProcessLeavesItsSubProcessesRows)
{
    CascadeModel m("Unused");
    m.add("process", {{"process_name", "Make"}});
    const qint64 cut = m.add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}});
    QList<std::pair<QString, qint64>> owned;
    // In each table the first row belongs to the sub-process Cut and names Make only as parent.
    // The second belongs to Make itself, under another parent, so that only its process_name can
    // lead to its deletion.
    for (const char *table : {"processobjective", "tblProcessDefectList", "tblProcessFMEA", "tblProcessRisk"}) {
        owned.append({table, m.add(table, {{"process_name", "Cut"}, {"parent_process", "Make"}})});
        m.add(table, {{"process_name", "Make"}, {"parent_process", "Global"}});
    }
    ScriptedMessages msgs;
    EXPECT_EQ(PurgeProcess("Make"), CascadeResult::Done);
    // The sub-process is detached, and the rows it owns must show the same "?" so that they still
    // agree with it.
    EXPECT_EQ(m.db().scalar("SELECT parent_process FROM process WHERE rowid = ?", {cut}), "?");
    for (const auto &[table, row] : owned) {
        EXPECT_EQ(m.db().scalar(QString("SELECT parent_process FROM \"%1\" WHERE rowid = ?").arg(table), {row}), "?")
            << table.toStdString();
        // Counts by name instead of by rowid, so it also shows that no other row of Make is left
        // in the table.
        EXPECT_EQ(m.db().scalar(QString("SELECT count(*) FROM \"%1\" WHERE process_name = 'Make'").arg(table)).toInt(), 0)
            << table.toStdString();
    }
}
