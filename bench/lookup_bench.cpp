// The process look-ups on the large model: building the orphan lists (alone and as the orphan window
// loads them into its grids) against one prepared indexed lookup per live process and link table,
// and showing a frequency with its processes (the window's
// grid) against one statement selecting them. Prints the median times and the ratios at the end.
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "processes/frmprocessorphan.h"
#include "processes/frmprocessreportingfrequecy.h"
#include "processes/processlookupstore.h"

#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

using namespace zerv;

namespace {

int sink = 0;
frmProcessReportingFrequecy *window = nullptr;
const QString kSeries = QStringLiteral("Series 0"); // the first in name order: the one the window shows

// The floor of the orphan lists: the live processes, then one prepared lookup per process in each
// of the three link tables.
void orphanFloor()
{
    Database &db = session().database();
    const QList<QVariantList> names = db.rows(
        "SELECT process_name FROM process WHERE recstate IS NOT NULL AND trim(recstate) <> 'D' "
        "AND process_name IS NOT NULL ORDER BY process_name COLLATE NOCASE");
    for (const char *table : {"process_resource", "process_kpi", "dept_process"}) {
        SQLite::Statement &lookup = db.prepare(
            QString("SELECT 1 FROM %1 WHERE process_name = ? COLLATE NOCASE LIMIT 1").arg(table));
        for (const QVariantList &row : names) {
            lookup.reset();
            bindVariant(lookup, 1, row.at(0));
            sink += lookup.executeStep() ? 1 : 0;
        }
        lookup.reset();
    }
}

void orphans()
{
    sink += ProcessLookupStore::orphans().noResource.size();
}

// The window's load: the four lists into their grids.
void orphanWindow()
{
    frmProcessOrphan orphans;
    orphans.show();
    sink += 1;
}

void seriesFloor()
{
    sink += session().database().rows("SELECT process_name FROM process WHERE trim(series) = ?", {kSeries}).size();
}

void showSeries()
{
    window->FillProcessGrid();
    sink += 1;
}

void BM_OrphanFloor(benchmark::State &state)
{
    for (auto _ : state)
        orphanFloor();
}
void BM_OrphanLists(benchmark::State &state)
{
    for (auto _ : state)
        orphans();
}
void BM_OrphanWindow(benchmark::State &state)
{
    for (auto _ : state)
        orphanWindow();
}
void BM_SeriesFloor(benchmark::State &state)
{
    for (auto _ : state)
        seriesFloor();
}
void BM_ShowSeries(benchmark::State &state)
{
    for (auto _ : state)
        showSeries();
}
BENCHMARK(BM_OrphanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrphanLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrphanWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowSeries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(dir.filePath("large.mdb"));
    session().openDatabase(dir.filePath("large.mdb"));
    session().setEditAllowed(true);
    {
        // Twenty frequencies, every process operating at one of them.
        Database &db = session().database();
        Database::Transaction transaction(db);
        for (int i = 0; i < 20; ++i)
            db.exec("INSERT INTO series (series_name, recstate) VALUES (?, 'A')", {QString("Series %1").arg(i)});
        db.exec("UPDATE process SET series = 'Series ' || (_rowid_ % 20)");
        transaction.commit();
    }
    window = new frmProcessReportingFrequecy;
    window->show();
    std::fprintf(stderr, "%s shown with %d processes\n", qPrintable(window->txtSeries->text()),
                 int(ProcessLookupStore::seriesProcesses(kSeries).size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double orphanFloorMs = medianMs(15, orphanFloor);
    const double orphanMs = medianMs(15, orphans);
    const double orphanWindowMs = medianMs(15, orphanWindow);
    const double seriesFloorMs = medianMs(31, seriesFloor);
    const double showMs = medianMs(31, showSeries);
    std::printf(
        "orphan floor %.2f ms\norphan lists %.2f ms (%.2fx)\norphan window %.2f ms (%.2fx)\nseries floor %.2f ms\n"
        "show a frequency %.2f ms (%.2fx)\n",
        orphanFloorMs, orphanMs, orphanMs / orphanFloorMs, orphanWindowMs, orphanWindowMs / orphanFloorMs,
        seriesFloorMs, showMs, showMs / seriesFloorMs);
    delete window;
    session().closeDatabase();
    return sink < 0;
}
