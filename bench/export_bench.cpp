// The export of changes on a large model (a fifth of its rows changed) against its floor: a
// factory-made file attached to the model's connection and one INSERT ... SELECT per exported
// table, in one transaction. Both sides make their file and commit inside the measured time.
// Prints the export/floor ratio at the end.
#include "../tools/largemodel.h"

#include "maintenance/exportsteps.h"
#include "maintenance/modelexport.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include "meantimereporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

using namespace zerv;

namespace {

struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        largemodel::makeLargeModel(dir.filePath("large.mdb"));
        setProgramFolder(dir.path());
        session().openDatabase(dir.filePath("large.mdb"));
        session().setEditAllowed(true);
    }

    QTemporaryDir dir;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void clearExports()
{
    QDir folder(ModelExport::exportFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    QFile::remove(fixture().dir.filePath("floor.mdb"));
}

QString filterOf(ExportStep::Rows rows)
{
    switch (rows) {
    case ExportStep::Rows::Every:
        return {};
    case ExportStep::Rows::ChangedTrimmed:
        return " WHERE trim(recstate) <> '.'";
    case ExportStep::Rows::NamedCustomer:
        return " WHERE trim(customer) NOT IN ('.', '?')";
    default:
        return " WHERE recstate <> '.'";
    }
}

void floorExport()
{
    const QString path = fixture().dir.filePath("floor.mdb");
    ModelFactory::createModel(path);
    Database &db = *session().dbModel;
    db.exec("ATTACH DATABASE ? AS floor", {path});
    {
        Database::Transaction transaction(db);
        for (const ExportStep &step : exportSteps()) {
            QStringList fields;
            for (const QString &f : step.fields)
                fields << '"' + f + '"';
            db.exec(QString("INSERT INTO floor.\"%1\" (%2) SELECT %2 FROM main.\"%1\"%3")
                        .arg(step.table, fields.join(", "), filterOf(step.rows)));
        }
        transaction.commit();
    }
    db.exec("DETACH DATABASE floor");
}

void measure(benchmark::State &state, const std::function<void()> &call)
{
    fixture();
    for (auto _ : state) {
        clearExports();
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    clearExports();
}

void BM_Export(benchmark::State &state)
{
    measure(state, [] { ModelExport::exportChanges(ModelExport::exportFolder(), "zerv_bench.mdb", false); });
}

void BM_Floor(benchmark::State &state)
{
    measure(state, floorExport);
}

class RatioReporter : public MeanTimeReporter
{
public:
    void printRatio()
    {
        const double e = mean("BM_Export");
        const double f = mean("BM_Floor");
        if (e > 0 && f > 0)
            std::printf("\nExport against its floor: export %9.1f ms, floor %9.1f ms, ratio %.2f\n", e, f, e / f);
    }
};

} // namespace

BENCHMARK(BM_Export)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    session().closeDatabase();
    return 0;
}
