// The final deletes on a large model, each against its floor: one indexed statement per table the
// cascade visits, inside one transaction. Every run starts from a fresh copy of the model; the
// measured time is the call alone, commit included. Prints cascade/floor ratios at the end.
#include "../tools/largemodel.h"

#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"

#include "meantimereporter.h"
#include "printedmessages.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

using namespace zerv;

namespace {

// Sends the cascading deletes and hand-written DELETE statements for the same records through one
// timing harness, so that the two sides differ only in the call measured. The fixture writes one
// template database and copies it for each iteration; measure() opens the copy, times the call
// itself and hands the time to the library. BM_Cascade and BM_Floor choose their call by the same
// number, which ZERV_PAIR passes to both. The session, the message counter and the fixture are
// shared by the whole program, so main installs the settings folder and the message seam before it
// builds the fixture.
PrintedMessages &boxes()
{
    static PrintedMessages b;
    return b;
}

struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        hubs = largemodel::makeLargeModel(dir.filePath("template.mdb"));
    }

    // Gives the session an unpurged model again, since a purge leaves nothing for a second one to
    // delete.
    void openCopy()
    {
        session().closeDatabase();
        const QString path = dir.filePath("work.mdb");
        // QFile::copy does not overwrite, so the copy of the previous iteration has to go first,
        // and it has to be closed before that.
        QFile::remove(path);
        QFile::copy(dir.filePath("template.mdb"), path);
        session().openDatabase(path);
        session().setEditAllowed(true);
    }

    // Deletes its folder when the static fixture is destroyed at exit; main closes the session
    // before then.
    QTemporaryDir dir;
    largemodel::Hubs hubs;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Looks up the session's database on each call, because openCopy() replaces it; do not keep the
// reference across iterations.
Database &db()
{
    return *session().dbModel;
}

// Runs one measured call per iteration on a fresh copy of the model. Without the commit, the call
// runs inside an outer transaction that is rolled back afterwards, unmeasured: that times the
// work alone, the disk writes of the commit left out on both sides.
void measure(benchmark::State &state, bool withCommit, const std::function<bool()> &call)
{
    for (auto _ : state) {
        fixture().openCopy();
        // Set back after the copy is opened, so that a count above zero below belongs to this
        // iteration's call.
        boxes().shown = 0;
        std::optional<Database::Transaction> outer;
        if (!withCommit)
            outer.emplace(db());
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call();
        const auto end = std::chrono::steady_clock::now();
        outer.reset();
        // A message shown during the call counts as a failure, even when the call reports success.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (!ok || boxes().shown) {
            state.SkipWithError("the call failed");
            break;
        }
        // The library expects seconds here, and uses this time because the benchmarks are
        // registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The floor of a single record: per table one statement on its key fields' indexes.
struct TableKeys
{
    // One table and the fields in it that may hold the deleted key; a row goes if one of them
    // matches.
    const char *table;
    QStringList fields;
};

// Deletes the rows naming the key, table by table, then optionally blanks one field in rows that
// are to stay. The numbered parameter ?1 lets one bound key serve all the terms: donating and
// receiving become "donating" = ?1 COLLATE NOCASE OR "receiving" = ?1 COLLATE NOCASE.
void singleFloor(const QString &key, const QList<TableKeys> &tables, const QString &setTable = {},
                 const QString &setField = {})
{
    Database::Transaction transaction(db());
    for (const TableKeys &t : tables) {
        QStringList terms;
        for (const QString &f : t.fields)
            terms << QString("\"%1\" = ?1 COLLATE NOCASE").arg(f);
        db().exec(QString("DELETE FROM \"%1\" WHERE %2").arg(t.table, terms.join(" OR ")), {key});
    }
    // These rows outlive the record they refer to: the reference becomes a literal question mark,
    // which inside the SQL quotes is text and not a parameter.
    if (!setTable.isEmpty())
        db().exec(QString("UPDATE \"%1\" SET \"%2\" = '?' WHERE \"%2\" = ?1 COLLATE NOCASE").arg(setTable, setField),
                  {key});
    transaction.commit();
}

// The process table is missing here because BM_Floor passes it as the table to update: a
// department's processes stay and only lose their dept_title.
const QList<TableKeys> kDepartmentTables = {
    {"departments", {"dept_title"}},
    {"dept_objective", {"dept_title"}},
    {"dept_process", {"dept_title"}},
    {"dept_resource", {"dept_title"}},
    {"dept_customer", {"dept_title"}},
    {"process_relations", {"dept_title", "source_entity", "dest_entity"}},
    {"zerv", {"dept_title"}},
    {"deptcommittee", {"dept_title"}},
    {"tblorganisationstructure", {"source_entity", "dest_entity"}},
    {"tblOrgBudget", {"donating", "receiving"}},
};

// The process table is listed by process_name alone. Rows that have the key as parent_process are
// kept and updated by singleFloor() afterwards.
const QList<TableKeys> kProcessTables = {
    {"dept_process", {"process_name", "parent_process"}},
    {"process_customer", {"process_name", "parent_process"}},
    {"process_kpi", {"process_name", "parent_process"}},
    {"process_purpose", {"process_name"}},
    {"process_resource", {"process_name", "parent_process"}},
    {"process_relations", {"parent_process", "source_entity", "dest_entity"}},
    {"process", {"process_name"}},
    {"processsupplier", {"process_name", "parent_process"}},
    {"tblProcessAudit", {"process_name"}},
    {"tblprocess_or", {"process_name"}},
    {"tblProcessInventory", {"process_name", "parent_process"}},
    {"tblProcessInTransitInventory", {"Source", "Dest", "parent_process", "process_name"}},
    {"tblProcessIT", {"process_name", "parent_process"}},
    {"tblProcessStakeholder", {"process_name", "parent_process"}},
    {"tblProcessStore", {"process_name", "parent_process"}},
    {"processobjective", {"process_name", "parent_process"}},
    {"tblProcessDefectList", {"process_name", "parent_process"}},
    {"tblProcessFMEA", {"process_name", "parent_process"}},
    {"tblProcessRisk", {"process_name", "parent_process"}},
    {"tblSwimLane", {"parent_process"}},
    {"tblSwimLaneOwner", {"parent_process"}},
};

// The floor of the purge of all marked records: the marked keys of each kind gathered once, then
// per table one statement that deletes its marked rows and the rows naming a marked key.
void markedFloor()
{
    struct Kind
    {
        // The letter that the terms below use for this kind, and also the ending of its temporary
        // table, as in floor_D.
        const char *name;
        const char *table;
        const char *field;
    };
    // Each letter used after a colon in the list below needs an entry here, or its statement would
    // name a temporary table that was not created.
    static const QList<Kind> kinds = {
        {"D", "departments", "dept_title"},    {"P", "process", "process_name"},
        {"R", "resources", "res_desc"},        {"K", "kpis", "Name"},
        {"O", "objectives", "objective_name"}, {"S", "stakeholder", "stakeholder_name"},
        {"C", "customer", "customer"},         {"M", "committee", "committee_title"},
        {"I", "member", "memberid"},
    };
    // table, own marked rows go, then field:kinds
    static const QList<std::pair<const char *, QStringList>> tables = {
        {"departments", {"*"}},
        {"dept_objective", {"dept_title:D", "objective_name:O"}},
        {"dept_process", {"dept_title:D", "process_name:P", "parent_process:P"}},
        {"dept_resource", {"dept_title:D", "res_desc:R"}},
        {"dept_customer", {"dept_title:D", "customer:C"}},
        {"process_relations", {"source_entity:DPRC", "dest_entity:DPRC", "parent_process:P"}},
        {"process", {"*"}},
        {"zerv", {"dept_title:D", "Name:K"}},
        {"deptcommittee", {"dept_title:D", "committee_title:M"}},
        {"tblorganisationstructure", {"*", "source_entity:DS", "dest_entity:D"}},
        {"tblOrgBudget", {"*", "donating:D", "receiving:D"}},
        {"process_customer", {"process_name:P", "parent_process:P", "customer:C"}},
        {"process_kpi", {"process_name:P", "parent_process:P", "Name:K"}},
        {"process_purpose", {"process_name:P"}},
        {"process_resource", {"process_name:P", "parent_process:P", "res_desc:R"}},
        {"processsupplier", {"process_name:P", "parent_process:P"}},
        {"tblProcessAudit", {"process_name:P"}},
        {"tblprocess_or", {"process_name:P"}},
        {"tblProcessInventory", {"process_name:P", "parent_process:P", "res_desc:R"}},
        {"tblProcessInTransitInventory", {"Source:P", "Dest:P", "parent_process:P", "process_name:P", "res_desc:R"}},
        {"tblProcessIT", {"process_name:P", "parent_process:P"}},
        {"tblProcessStakeholder", {"process_name:P", "parent_process:P", "stakeholder_name:S"}},
        {"tblProcessStore", {"process_name:P", "parent_process:P"}},
        {"processobjective", {"process_name:P", "parent_process:P", "objective_name:O"}},
        {"tblProcessDefectList", {"process_name:P", "parent_process:P"}},
        {"tblProcessFMEA", {"process_name:P", "parent_process:P"}},
        {"tblProcessRisk", {"process_name:P", "parent_process:P"}},
        {"tblSwimLane", {"parent_process:P"}},
        {"tblSwimLaneOwner", {"parent_process:P"}},
        {"resources", {"*"}},
        {"tblResourceCard", {"res_desc:R", "Name:K"}},
        {"tblStoreInventory", {"res_desc:R"}},
        {"kpis", {"*"}},
        {"kpi_link", {"parent_kpi:K", "child_kpi:K"}},
        {"objectives", {"*"}},
        {"objectivecsf", {"objective_name:O"}},
        {"stakeholder", {"*"}},
        {"customer", {"*"}},
        {"committee", {"*"}},
        {"committeemember", {"*", "committee_title:M", "memberid:I"}},
        {"member", {"*"}},
        {"tblDocumentRegister", {"*"}},
        {"tblPhotoAlbum", {"*"}},
        {"internalcomms", {"*"}},
        {"tblBudgetCode", {"*"}},
    };
    // The keys are gathered before the first delete. The departments table is emptied of its
    // marked rows first, yet later statements still have to know the names those rows held.
    Database::Transaction transaction(db());
    for (const Kind &k : kinds) {
        // Temporary tables live as long as the connection. IF NOT EXISTS and the DELETE after it
        // let this function run again on the same connection without old keys.
        db().exec(QString("CREATE TEMP TABLE IF NOT EXISTS floor_%1 (k TEXT)").arg(k.name));
        db().exec(QString("DELETE FROM temp.floor_%1").arg(k.name));
        // The second comparison uses the column's own collation and narrows the first, which
        // ignores case. NULL keys are left out, as they could match nothing in the IN tests.
        db().exec(QString("INSERT INTO temp.floor_%1 SELECT \"%3\" FROM \"%2\" "
                          "WHERE recstate = 'D' COLLATE NOCASE AND recstate = 'D' AND \"%3\" IS NOT NULL")
                      .arg(k.name, k.table, k.field));
    }
    // Builds one DELETE per table with its terms joined by OR, so a row that matches several terms
    // is still deleted by a single statement.
    for (const auto &[table, terms] : tables) {
        QStringList where;
        for (const QString &term : terms) {
            if (term == "*") {
                where << "recstate = 'D' COLLATE NOCASE";
                continue;
            }
            const QString field = term.section(':', 0, 0);
            // Each letter after the colon adds one test. "source_entity:DS" gives source_entity IN
            // floor_D OR source_entity IN floor_S. The collation stands on the left operand, which
            // is the side SQLite takes it from for IN.
            for (const QChar kind : term.section(':', 1))
                where << QString("\"%1\" COLLATE NOCASE IN (SELECT k FROM temp.floor_%2)").arg(field, kind);
        }
        db().exec(QString("DELETE FROM \"%1\" WHERE %2").arg(table, where.join(" OR ")));
    }
    transaction.commit();
}

// The number selects the call: 0 a department, 1 a process, otherwise all marked records, where
// the key goes unused. A result other than Done returns false, and measure() then ends the
// benchmark with an error.
void BM_Cascade(benchmark::State &state, int which, bool withCommit)
{
    const QString key = which == 0 ? fixture().hubs.department : fixture().hubs.process;
    measure(state, withCommit, [&] {
        switch (which) {
        case 0:
            return PurgeDepartment(key, Confirm::AlreadyAsked) == CascadeResult::Done;
        case 1:
            return PurgeProcess(key) == CascadeResult::Done;
        default:
            return PurgeMarkedRecords(Confirm::AlreadyAsked) == CascadeResult::Done;
        }
    });
}

// The numbers must mean the same as in BM_Cascade, or the ratio would compare different deletes.
// The floor returns true in each case, so only a shown message makes measure() reject it.
void BM_Floor(benchmark::State &state, int which, bool withCommit)
{
    const QString key = which == 0 ? fixture().hubs.department : fixture().hubs.process;
    measure(state, withCommit, [&] {
        switch (which) {
        case 0:
            singleFloor(key, kDepartmentTables, "process", "dept_title");
            break;
        case 1:
            singleFloor(key, kProcessTables, "process", "parent_process");
            break;
        default:
            markedFloor();
            break;
        }
        return true;
    });
}

// Takes the mean times from its base class once the runs are over and pairs them by benchmark
// name.
class RatioReporter : public MeanTimeReporter
{
public:
    void printRatios()
    {
        std::printf("\nCascade against its floor (mean time of one call):\n");
        for (const char *name : {"PurgeDepartment", "PurgeProcess", "PurgeMarkedRecords"}) {
            for (const char *how : {"Committed", "WorkOnly"}) {
                // Gives for instance "/PurgeDepartmentCommitted", to match the function/case name
                // that BENCHMARK_CAPTURE registers. A name changed in ZERV_PAIR has to change here
                // as well.
                const std::string suffix = std::string("/") + name + how;
                const double c = mean("BM_Cascade" + suffix);
                const double f = mean("BM_Floor" + suffix);
                // Prints only pairs with both means above zero, which also keeps the division
                // valid.
                if (c > 0 && f > 0)
                    std::printf("  %-20s %-9s cascade %9.3f ms, floor %9.3f ms, ratio %.2f\n", name, how, c, f, c / f);
            }
        }
    }
};

} // namespace

// Registers four benchmarks per delete: cascade and floor, each with and without the commit. The
// iteration count is fixed because the library would otherwise choose it from the measured time
// alone, blind to the model copied before each call. The last line has no semicolon; the use
// supplies it.
#define ZERV_PAIR(name, which, runs) \
    BENCHMARK_CAPTURE(BM_Cascade, name##Committed, which, true) \
        ->UseManualTime() \
        ->Iterations(runs) \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Floor, name##Committed, which, true) \
        ->UseManualTime() \
        ->Iterations(runs) \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Cascade, name##WorkOnly, which, false) \
        ->UseManualTime() \
        ->Iterations(runs) \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Floor, name##WorkOnly, which, false) \
        ->UseManualTime() \
        ->Iterations(runs) \
        ->Unit(benchmark::kMillisecond)

// The second argument is the case number in both switches, the third the number of iterations.
ZERV_PAIR(PurgeDepartment, 0, 9);
ZERV_PAIR(PurgeProcess, 1, 9);
ZERV_PAIR(PurgeMarkedRecords, 2, 5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings; no audit trail
    MessageSeam::install(&boxes());
    MessagePrompt::installForProgram(); // the cascades ask and tell through the seam
    benchmark::Initialize(&argc, argv);
    // Built here so that the model is written before the first benchmark starts.
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // Taken out before the static message object is destroyed at exit.
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
