// The KPI orphan list and the grids of the most-linked KPI on a large model, each against its floor,
// measured in one run: prints the median times and their ratios.
//   orphans: one prepared indexed lookup per live KPI and linked table
//   grids:   the indexed SELECTs the five grids need (link rows, then the far end of each link)
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "kpi/kpistore.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zerv;

namespace {

// The timed code adds its row counts and hits here, and main's return value reads it, so the
// compiler cannot discard the lookups as unused work.
int sink = 0;

// Runs four lookups for each name and does not stop at the first hit, so 100 names cost 400 steps.
// Preparing the four statements happens inside the call and is therefore part of the measured
// time.
void orphanFloor(Database &db, const QStringList &names)
{
    // Table and column pairs go into the SQL text because SQLite cannot bind identifiers; only the
    // name is a parameter.
    const char *checks[][2] = {{"zerv", "Name"},
                               {"tblResourceCard", "Name"},
                               {"process_kpi", "Name"},
                               {"kpi_link", "child_kpi"}};
    std::vector<std::unique_ptr<SQLite::Statement>> statements;
    for (const auto &c : checks)
        statements.push_back(std::make_unique<SQLite::Statement>(
            db.sql(),
            QString("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE LIMIT 1").arg(c[0], c[1]).toStdString()));
    for (const QString &name : names) {
        const std::string key = name.toStdString();
        for (auto &st : statements) {
            // A step that found a row leaves the statement active, and SQLite refuses a new
            // binding until it is reset.
            st->reset();
            st->bind(1, key);
            sink += st->executeStep() ? 1 : 0;
        }
    }
}

// Takes the KPI name as the key of five link queries and steps through the far end of each link
// without reading its columns.
void gridFloor(Database &db, const QString &kpi)
{
    const std::string key = kpi.toStdString();
    // Both statements are prepared once per grid; the far one is reset and rebound for each link
    // row, so a grid with 50 non-null links costs 50 lookups.
    const auto each = [&](const char *sql, const char *farSql) {
        SQLite::Statement links(db.sql(), sql);
        SQLite::Statement far(db.sql(), farSql);
        links.bind(1, key);
        while (links.executeStep()) {
            // A link without a far end has nothing to look up.
            if (links.getColumn(0).isNull())
                continue;
            far.reset();
            far.bind(1, links.getColumn(0).getString());
            sink += far.executeStep() ? 1 : 0;
        }
    };
    each("SELECT parent_kpi FROM kpi_link WHERE child_kpi = ? COLLATE NOCASE",
         "SELECT quadrant, recstate FROM kpis WHERE Name = ? COLLATE NOCASE LIMIT 1");
    each("SELECT child_kpi FROM kpi_link WHERE parent_kpi = ? COLLATE NOCASE",
         "SELECT quadrant, recstate FROM kpis WHERE Name = ? COLLATE NOCASE LIMIT 1");
    each("SELECT dest_entity FROM process_relations WHERE source_entity = ? COLLATE NOCASE",
         "SELECT objective_name, recstate FROM process WHERE process_name = ? COLLATE NOCASE LIMIT 1");
    // Reads the same links as the query before it, because two grids are filled from them; only
    // the column fetched from process differs.
    each("SELECT dest_entity FROM process_relations WHERE source_entity = ? COLLATE NOCASE",
         "SELECT process_name, recstate FROM process WHERE process_name = ? COLLATE NOCASE LIMIT 1");
    each("SELECT dept_title FROM zerv WHERE Name = ? COLLATE NOCASE",
         "SELECT dept_title, recstate FROM departments WHERE dept_title = ? COLLATE NOCASE LIMIT 1");
}

// Adding up the sizes makes use of all five results, so each list has to be built.
void grids(const QString &kpi)
{
    sink += int(KpiStore::parentKpis(kpi).size() + KpiStore::childKpis(kpi).size()
                + KpiStore::supportedObjectives(kpi).size() + KpiStore::collectionProcesses(kpi).size()
                + KpiStore::scorecardDepartments(kpi).size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large model ...\n");
    const largemodel::Hubs hubs = largemodel::makeLargeModel(dir.filePath("large.mdb"));
    session().openDatabase(dir.filePath("large.mdb"));
    Database &db = *session().dbModel;
    // Read once, outside the timing, so the floor is not charged for finding the names.
    const QStringList live = KpiStore::liveKpiNames();
    const int runs = 9;

    KpiStore::orphans(); // warm the cache alike for both
    const double orphans = medianMs(runs, [] { sink += int(KpiStore::orphans().lists[0].size()); });
    const double orphansFloor = medianMs(runs, [&] { orphanFloor(db, live); });
    grids(hubs.kpi);
    const double hub = medianMs(runs, [&] { grids(hubs.kpi); });
    const double hubFloor = medianMs(runs, [&] { gridFloor(db, hubs.kpi); });

    std::printf("Live KPIs: %lld; most-linked KPI: %s\n", static_cast<long long>(live.size()), qPrintable(hubs.kpi));
    // A ratio above 1 means slower than the floor: 3 ms against 2 ms prints 1.50.
    std::printf("  orphan list     %8.3f ms, floor %8.3f ms, ratio %.2f\n", orphans, orphansFloor,
                orphans / orphansFloor);
    std::printf("  hub KPI grids   %8.3f ms, floor %8.3f ms, ratio %.2f\n", hub, hubFloor, hub / hubFloor);
    session().closeDatabase();
    // The sink starts at 0 and gains only counts, so this comparison normally yields exit code 0.
    return sink == -1;
}
