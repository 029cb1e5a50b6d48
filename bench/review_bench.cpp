// The review calendar on a large model with a review date on every process: marking a month's
// days and filling one day's list, each against its floor, one statement reading every review date.
// Prints the median times and the ratios at the end.
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "processes/processmeasurestore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>

using namespace zerv;

namespace {

const QDate kMonth(2026, 4, 1);
int sink = 0;

void readEveryReviewDate()
{
    sink += session().database().rows("SELECT auditdate FROM process WHERE auditdate IS NOT NULL").size();
}

void markMonth()
{
    // The six weeks a month page shows.
    sink += ProcessMeasureStore::reviewDays(kMonth.addDays(-3), kMonth.addDays(38)).size();
}

void fillDay()
{
    sink += ProcessMeasureStore::reviewList(kMonth.addDays(9)).size();
}

void BM_ReadEveryReviewDate(benchmark::State &state)
{
    for (auto _ : state)
        readEveryReviewDate();
}
void BM_MarkMonth(benchmark::State &state)
{
    for (auto _ : state)
        markMonth();
}
void BM_FillDayList(benchmark::State &state)
{
    for (auto _ : state)
        fillDay();
}
BENCHMARK(BM_ReadEveryReviewDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDayList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(dir.filePath("large.mdb"));
    session().openDatabase(dir.filePath("large.mdb"));
    {
        // A review date on every process, at midnight, spread over two years.
        Database &db = session().database();
        Database::Transaction transaction(db);
        const QList<QVariantList> rows = db.rows("SELECT _rowid_ FROM process");
        for (int i = 0; i < rows.size(); ++i)
            db.exec("UPDATE process SET auditdate = ? WHERE _rowid_ = ?",
                    {QDateTime(QDate(2025, 6, 1).addDays(i % 730), QTime(0, 0)), rows.at(i).at(0)});
        transaction.commit();
        std::fprintf(stderr, "%lld processes with review dates\n", static_cast<long long>(rows.size()));
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double floor = medianMs(31, readEveryReviewDate);
    const double month = medianMs(31, markMonth);
    const double day = medianMs(31, fillDay);
    std::printf("read every review date %.2f ms\nmark a month %.2f ms (%.2fx)\nfill a day's list %.2f ms (%.2fx)\n",
                floor, month, month / floor, day, day / floor);
    session().closeDatabase();
    return sink < 0;
}
