// The department orphan list and a league fill on the large model, each against its floor, in one
// run; prints the ratios at the end.
//   orphan list: one prepared indexed lookup per live department and table searched
//   league fill: one ordered SELECT of the departments plus Grid::setRows of those rows
#include "../tools/largemodel.h"

#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include "meantimereporter.h"

#include <benchmark/benchmark.h>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

// Times the department orphan list and a league fill against hand-written floors that do the bare
// database and grid work. The fixture writes one large model and opens it through the session, and
// the code under test and the floors all read that open model. It is built once, on the first call
// of fixture(), which main makes before the benchmarks start, so the writing stays out of the
// timings. The reporter then supplies the mean times by benchmark name for the two ratios.
struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        largemodel::makeLargeModel(dir.filePath("large.mdb"));
        session().openDatabase(dir.filePath("large.mdb"));
        for (const QVariantList &row : session().dbModel->rows("SELECT dept_title, recstate FROM departments")) {
            // A null title or state, the title "." and the state "D" leave a department out; the
            // state is trimmed first, so "D " counts as "D".
            if (!row.at(0).isNull() && !row.at(1).isNull() && row.at(0).toString() != "."
                && trimSpaces(row.at(1).toString()) != "D")
                live.append(trimSpaces(row.at(0).toString()));
        }
    }
    QTemporaryDir dir;
    QStringList live;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Takes a number from each run so that its result is used; the total is not reported.
int sink = 0;

void BM_OrphanList(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        sink += int(DeptRelationsStore::orphanLists().noParent.size());
}

void BM_OrphanFloor(benchmark::State &state)
{
    Database &db = *session().dbModel;
    // Six table and column pairs, so 1,000 live departments would cost 6,000 lookups per
    // iteration.
    const char *checks[][2] = {{"tblorganisationstructure", "dest_entity"},
                               {"tblorganisationstructure", "source_entity"},
                               {"dept_objective", "dept_title"},
                               {"zerv", "dept_title"},
                               {"dept_process", "dept_title"},
                               {"process", "dept_title"}};
    std::vector<std::unique_ptr<SQLite::Statement>> statements;
    // Prepared before the loop, so the floor times lookups and not SQL parsing. Table and column
    // names cannot be bound, hence they go into the text.
    for (const auto &c : checks)
        statements.push_back(std::make_unique<SQLite::Statement>(
            db.sql(),
            QString("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE LIMIT 1").arg(c[0], c[1]).toStdString()));
    for (auto _ : state) {
        for (const QString &title : fixture().live) {
            const std::string key = title.toStdString();
            for (auto &st : statements) {
                // SQLite refuses a new binding on a statement that has been stepped and not reset.
                st->reset();
                st->bind(1, key);
                sink += st->executeStep() ? 1 : 0;
            }
        }
    }
}

void BM_LeagueFill(benchmark::State &state)
{
    fixture();
    // One grid serves all iterations; only replacing its rows is timed.
    Grid grid({"Department", "Strengths", "Weaknesses", "Opportunities", "Threats"});
    for (auto _ : state) {
        grid.setRows(DeptRelationsStore::leagueRows(League::Swot));
        sink += grid.rows();
    }
}

void BM_LeagueFloor(benchmark::State &state)
{
    Database &db = *session().dbModel;
    Grid grid({"Department", "Strengths", "Weaknesses", "Opportunities", "Threats"});
    for (auto _ : state) {
        // The row id settles titles that differ only in case, so the order is fixed.
        grid.setRows(db.rows("SELECT dept_title, strengthscore, weaknessscore, opportunityscore, threatscore "
                             "FROM departments ORDER BY dept_title COLLATE NOCASE, _rowid_"));
        sink += grid.rows();
    }
}

} // namespace

BENCHMARK(BM_OrphanList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrphanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    benchmark::Initialize(&argc, argv);
    fixture();
    MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions; means of 30 and 20 ms give 1.50.
    const double orphans = reporter.mean("BM_OrphanList") / reporter.mean("BM_OrphanFloor");
    const double league = reporter.mean("BM_LeagueFill") / reporter.mean("BM_LeagueFloor");
    std::printf("Live departments: %lld\n", static_cast<long long>(fixture().live.size()));
    std::printf("  orphan list / floor  %.2f\n", orphans);
    std::printf("  league fill / floor  %.2f\n", league);
    benchmark::Shutdown();
    // Closed here, before the static fixture is destroyed and its temporary folder removed.
    session().closeDatabase();
    return 0;
}
