// Closing the program on the large model: the exit routine (log off, close, compaction only when
// a tenth of the file is free) against closing the model alone, with nothing deleted; and the
// exit once a tenth of the pages is free, where the compaction runs. Prints the ratio at the end;
// bench/callgrind_ratios.py build/bench/exit_bench --benchmark_filter=NothingFree prints it in
// instructions.
#include "../tools/largemodel.h"
#include "callgrindsection.h"

#include "app/exitapplication.h"
#include "forms/messageprompt.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

using namespace zerv;

namespace {

struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        largemodel::makeLargeModel(dir.filePath("template.mdb"));
        std::fprintf(stderr, "Large model: %lld MB\n", QFileInfo(dir.filePath("template.mdb")).size() / (1024 * 1024));
    }

    QString work() const { return dir.filePath("zerv_Work.mdb"); }

    // A fresh copy, opened as the program opens it.
    void openCopy(bool freeATenth)
    {
        session().closeDatabase();
        QFile::remove(work());
        QFile::copy(dir.filePath("template.mdb"), work());
        if (freeATenth) {
            Database db(work(), Database::OpenMode::ReadWrite);
            const qint64 pages = db.scalar("PRAGMA page_count").toLongLong();
            // Rows go, table by table, until a tenth of the pages are free.
            const QStringList tables = {"process_relations", "dept_process",
                                        "process_kpi",       "zerv",
                                        "process_resource",  "process_customer",
                                        "kpi_link",          "member",
                                        "process",           "kpis",
                                        "departments"};
            bool deleted = true;
            while (deleted && db.scalar("PRAGMA freelist_count").toLongLong() * 10 < pages) {
                deleted = false;
                for (const QString &table : tables) {
                    if (db.scalar("PRAGMA freelist_count").toLongLong() * 10 >= pages)
                        break;
                    deleted |= db.exec(
                                   QString("DELETE FROM \"%1\" WHERE rowid IN (SELECT rowid FROM \"%1\" LIMIT 5000)")
                                       .arg(table))
                               > 0;
                }
            }
        }
        ::sync(); // the copy's writes land before the clock starts
        session().strModelPath = work();
        session().openDatabase(work());
        session().boolModelOpen = -1;
    }

    QTemporaryDir dir;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Each label's closes, over every repetition: run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true on a busy machine.
std::map<std::string, std::vector<double>> &closes()
{
    static std::map<std::string, std::vector<double>> m;
    return m;
}

enum class Close { ModelOnly, ExitRoutine };

void BM_Close(benchmark::State &state, const char *label, Close how, bool freeATenth)
{
    for (auto _ : state) {
        fixture().openCopy(freeATenth);
        const auto start = std::chrono::steady_clock::now();
        if (how == Close::ModelOnly)
            callgrindSection("Exit, nothing deleted floor", [] { closeOpenModel(); });
        else if (!freeATenth)
            callgrindSection("Exit, nothing deleted", [] { ExitApplication(); });
        else
            ExitApplication();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        closes()[label].push_back(seconds);
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Close, ModelOnly_NothingFree, "plain", Close::ModelOnly, false)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Close, ExitRoutine_NothingFree, "exit", Close::ExitRoutine, false)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Close, ExitRoutine_ATenthFree, "exitFree", Close::ExitRoutine, true)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings; no tidy-up, no audit trail
    MessagePrompt::installForProgram();
    benchmark::Initialize(&argc, argv);
    fixture();
    // One unmeasured round, so that neither side pays for cold caches.
    fixture().openCopy(false);
    closeOpenModel();
    benchmark::RunSpecifiedBenchmarks();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double plain = median(closes()["plain"]);
    const double exit = median(closes()["exit"]);
    if (plain > 0)
        std::printf("exit %.2f ms, close only (floor) %.2f ms: ratio of medians with nothing deleted %.2f\n",
                    exit * 1000, plain * 1000, exit / plain);
    benchmark::Shutdown();
    session().closeDatabase();
    return 0;
}
