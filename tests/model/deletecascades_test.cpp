#include "model/cascademodel.h"

#include "model/deletecascades.h"
#include "model/modelsession.h"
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
    {"departments.dept_title", E::Own, "D"},           {"dept_objective.dept_title", E::Exact, "D"},
    {"dept_process.dept_title", E::Exact, "D"},        {"dept_resource.dept_title", E::Exact, "D"},
    {"dept_customer.dept_title", E::Exact, "D"},       {"process_relations.dept_title", E::Exact, "D"},
    {"process_relations.source_entity", E::Exact, "D"}, {"process_relations.dest_entity", E::Exact, "D"},
    {"process.dept_title", E::Trimmed, "dept_title=?"}, {"zerv.dept_title", E::Trimmed, "D"},
    {"deptcommittee.dept_title", E::Exact, "D"},       {"tblorganisationstructure.dest_entity", E::Trimmed, "D"},
    {"tblorganisationstructure.source_entity", E::Trimmed, "D"}, {"tblOrgBudget.donating", E::Trimmed, "D"},
    {"tblOrgBudget.receiving", E::Trimmed, "D"},
};
const QList<Effect> kDepartmentPurge = {
    {"departments.dept_title", E::Trimmed, "-"},        {"dept_objective.dept_title", E::Exact, "-"},
    {"dept_process.dept_title", E::Exact, "-"},         {"dept_resource.dept_title", E::Exact, "-"},
    {"dept_customer.dept_title", E::Exact, "-"},        {"process_relations.dept_title", E::Exact, "dept_title=."},
    {"process_relations.source_entity", E::Exact, "-"}, {"process_relations.dest_entity", E::Exact, "-"},
    {"process.dept_title", E::Trimmed, "dept_title=?"}, {"zerv.dept_title", E::Trimmed, "-"},
    {"deptcommittee.dept_title", E::Exact, "-"},        {"tblorganisationstructure.dest_entity", E::Trimmed, "-"},
    {"tblorganisationstructure.source_entity", E::Trimmed, "-"}, {"tblOrgBudget.donating", E::Trimmed, "-"},
    {"tblOrgBudget.receiving", E::Trimmed, "-"},
};

const QList<Effect> kProcessMark = {
    {"dept_process.process_name", E::Trimmed, "D"},     {"dept_process.parent_process", E::Trimmed, "D"},
    {"process_customer.process_name", E::Trimmed, "D"}, {"process_customer.parent_process", E::Trimmed, "D"},
    {"process_kpi.process_name", E::Trimmed, "D"},      {"process_kpi.parent_process", E::Trimmed, "D"},
    {"process_purpose.process_name", E::Trimmed, "D"},  {"process_resource.process_name", E::Trimmed, "D"},
    {"process_resource.parent_process", E::Trimmed, "D"}, {"process_relations.parent_process", E::Trimmed, "D"},
    {"process.process_name", E::Trimmed, "D"},          {"processsupplier.process_name", E::Exact, "D"},
    {"tblProcessAudit.process_name", E::Exact, "D"},    {"tblprocess_or.process_name", E::Exact, "D"},
    {"process.parent_process", E::Trimmed, "parent_process=?"},
};
const QList<Effect> kProcessPurge = [] {
    QList<Effect> purge;
    for (Effect e : kProcessMark) {
        if (e.change == "D")
            e.change = "-";
        purge.append(e);
    }
    purge[13].rows = E::Trimmed; // decisions: any spelling once trimmed
    for (const char *link :
         {"tblProcessInventory.process_name", "tblProcessInventory.parent_process", "tblProcessInTransitInventory.Source",
          "tblProcessInTransitInventory.Dest", "tblProcessInTransitInventory.parent_process",
          "tblProcessInTransitInventory.process_name", "process_relations.source_entity",
          "process_relations.dest_entity", "processsupplier.parent_process", "tblProcessIT.process_name",
          "tblProcessIT.parent_process", "tblProcessStakeholder.process_name", "tblProcessStakeholder.parent_process",
          "tblProcessStore.process_name", "tblProcessStore.parent_process", "processobjective.process_name",
          "processobjective.parent_process", "tblProcessDefectList.process_name",
          "tblProcessDefectList.parent_process", "tblProcessFMEA.process_name", "tblProcessFMEA.parent_process",
          "tblProcessRisk.process_name", "tblProcessRisk.parent_process", "tblSwimLane.parent_process",
          "tblSwimLaneOwner.parent_process"})
        purge.append({link, E::Trimmed, "-"});
    return purge;
}();

const QList<Effect> kObjectiveMark = QList<Effect>{
    {"objectives.objective_name", E::Own, "D"},
    {"process.objective_name", E::Trimmed, "objective_name=?"},
    {"dept_objective.objective_name", E::Trimmed, "D"},
} + kProcessMark; // its own process goes with it
const QList<Effect> kObjectivePurge = {
    {"objectives.objective_name", E::Own, "-"},         {"dept_objective.objective_name", E::Trimmed, "-"},
    {"processobjective.objective_name", E::Trimmed, "-"}, {"objectivecsf.objective_name", E::Trimmed, "-"},
};

const QList<Effect> kKPIMark = {
    {"kpi_link.parent_kpi", E::Exact, "D"}, {"kpi_link.child_kpi", E::Exact, "D"}, {"process_kpi.Name", E::Trimmed, "D"},
    {"zerv.Name", E::Trimmed, "D"},         {"kpis.Name", E::Own, "D"},
};
const QList<Effect> kKPIPurge = {
    {"kpi_link.parent_kpi", E::Exact, "-"}, {"kpi_link.child_kpi", E::Exact, "-"}, {"process_kpi.Name", E::Trimmed, "-"},
    {"zerv.Name", E::Trimmed, "-"},         {"kpis.Name", E::Own, "-"},         {"tblResourceCard.Name", E::Trimmed, "-"},
};

const QList<Effect> kResourceMark = {
    {"tblResourceCard.res_desc", E::Trimmed, "D"},      {"dept_resource.res_desc", E::Exact, "D"},
    {"process_resource.res_desc", E::Trimmed, "D"},     {"process_relations.source_entity", E::Trimmed, "D"},
    {"process_relations.dest_entity", E::Trimmed, "D"}, {"resources.res_desc", E::Own, "D"},
};
const QList<Effect> kResourcePurge = {
    {"dept_resource.res_desc", E::Exact, "-"},          {"process_resource.res_desc", E::Trimmed, "-"},
    {"process_relations.source_entity", E::Trimmed, "-"}, {"process_relations.dest_entity", E::Trimmed, "-"},
    {"resources.res_desc", E::Own, "-"},                {"tblStoreInventory.res_desc", E::Trimmed, "-"},
    {"tblProcessInventory.res_desc", E::Trimmed, "-"},  {"tblProcessInTransitInventory.res_desc", E::Trimmed, "-"},
    {"tblResourceCard.res_desc", E::Trimmed, "-"},
};

const QList<Effect> kCustomerMark = {
    {"process_customer.customer", E::Trimmed, "D"},
    {"dept_customer.customer", E::Exact, "D"},
    {"customer.customer", E::Own, "D"},
};
const QList<Effect> kCustomerPurge = {
    {"process_customer.customer", E::Trimmed, "-"},     {"dept_customer.customer", E::Exact, "-"},
    {"customer.customer", E::Own, "-"},                 {"process_relations.source_entity", E::Trimmed, "-"},
    {"process_relations.dest_entity", E::Trimmed, "-"},
};

const QList<Effect> kCommitteeMark = {
    {"committee.committee_title", E::Own, "D"},
    {"deptcommittee.committee_title", E::Exact, "D"},
    {"committeemember.committee_title", E::Exact, "D"},
};
const QList<Effect> kCommitteePurge = {
    {"committee.committee_title", E::Own, "-"},
    {"deptcommittee.committee_title", E::Exact, "-"},
    {"committeemember.committee_title", E::Exact, "-"},
};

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

struct RoundTrip
{
    const char *kind;
    const char *key;
    Call mark;          // null: marked by another window (set directly)
    Call recall;        // null: the recall of all deleted records
    Call purge;         // null: no final delete
    QList<Effect> markEffects;
    QList<Effect> purgeEffects;
    QList<Effect> recallEffects = {}; // empty: the recall undoes every "D" of the mark
};

void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << trip.kind;
}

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
    const RoundTrip &trip = GetParam();
    CascadeModel m(trip.key);
    ScriptedMessages msgs;
    msgs.setDefaultAnswer(AnswerYes);
    Snapshot expected = m.snapshot();

    const auto mark = [&](const char *stage) {
        if (trip.mark) {
            EXPECT_EQ(trip.mark(trip.key), CascadeResult::Done) << stage;
        } else {
            for (const Effect &e : trip.markEffects)
                for (qint64 row : m.rowsOf(e.link, e.rows))
                    m.db().exec(QString("UPDATE \"%1\" SET recstate = 'D' WHERE rowid = ?").arg(e.link.section('.', 0, 0)),
                                {row});
        }
        m.apply(expected, trip.markEffects);
        expectModel(m, expected, stage);
    };

    mark("mark");

    // A link restored since the mark is no longer marked: the recall leaves it as it is.
    Effect link = trip.markEffects.first();
    for (const Effect &e : trip.markEffects) {
        if (e.change == "D" && e.rows != E::Own) {
            link = e;
            break;
        }
    }
    const qint64 restored = m.rowsOf(link.link, link.rows).first();
    const QString linkTable = link.link.section('.', 0, 0);
    m.db().exec(QString("UPDATE \"%1\" SET recstate = 'E' WHERE rowid = ?").arg(linkTable), {restored});
    expected[linkTable][restored]["recstate"] = "E";

    if (trip.recall) {
        EXPECT_EQ(trip.recall(trip.key), CascadeResult::Done);
        m.apply(expected, trip.recallEffects.isEmpty() ? recallOf(trip.markEffects) : trip.recallEffects);
    } else {
        EXPECT_EQ(RecallDeletedRecords(), CascadeResult::Done);
        CascadeModel::applyRecallAll(expected);
    }
    expectModel(m, expected, "recall");
    EXPECT_EQ(m.db().scalar(QString("SELECT recstate FROM \"%1\" WHERE rowid = ?").arg(linkTable), {restored}), "E");

    mark("second mark");

    if (trip.purge) {
        EXPECT_EQ(trip.purge(trip.key), CascadeResult::Done);
        m.apply(expected, trip.purgeEffects);
        expectModel(m, expected, "purge");
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, CascadeRoundTrip,
    ::testing::Values(
        RoundTrip{"Department", "Sales", [](const QString &k) { return DeleteDepartment(k); },
                  [](const QString &k) { return RecallDepartment(k); }, [](const QString &k) { return PurgeDepartment(k); },
                  kDepartmentMark, kDepartmentPurge},
        RoundTrip{"Process", "Make", DeleteProcess, nullptr, PurgeProcess, kProcessMark, kProcessPurge},
        RoundTrip{"Objective", "Grow", [](const QString &k) { return DeleteObjective(k); },
                  [](const QString &k) { return RecallObjective(k); }, [](const QString &k) { return PurgeObjective(k); },
                  kObjectiveMark, kObjectivePurge, recallOf(kObjectiveMark.mid(0, 3))},
        RoundTrip{"KPI", "Margin", DeleteKPI, nullptr, PurgeKPI, kKPIMark, kKPIPurge},
        RoundTrip{"Resource", "Lathe", DeleteResource, RecallResource, PurgeResource, kResourceMark, kResourcePurge},
        RoundTrip{"Customer", "Acme", DeleteCustomer, RecallCustomer, PurgeCustomer, kCustomerMark, kCustomerPurge},
        RoundTrip{"Committee", "Board", nullptr, [](const QString &k) { return RestoreCommittee(k); },
                  [](const QString &k) { return PurgeCommittee(k); }, kCommitteeMark, kCommitteePurge},
        RoundTrip{"AnalysisGroup", "Region", [](const QString &k) { return DeleteAnalysisGroup(k); },
                  [](const QString &k) { return RecallAnalysisGroup(k); }, nullptr,
                  {{"analysisgroup.AnalysisGroup", E::Own, "D"}}, {}}),
    [](const auto &info) { return std::string(info.param.kind); });
