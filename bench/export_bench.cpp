// The export of changes on a large model (a fifth of its rows changed) against its floor: in one
// transaction on a new file, the model's tables created, one INSERT ... SELECT per exported table,
// then the model's indexes built. Both sides make their file and commit inside the measured time.
// Prints the medians and the summary line; on a busy machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true.
#include "../tools/largemodel.h"

#include "maintenance/exportsteps.h"
#include "maintenance/modelexport.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include "meantimereporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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
    // A connection of its own on the new file, with the model attached and the page cache every
    // connection has, as the export has.
    Database db(path, Database::OpenMode::Create);
    db.exec("ATTACH DATABASE ? AS model", {session().dbModel->path()});
    Database::Transaction transaction(db);
    ModelFactory::createTables(db, modelSchema());
    for (const ExportStep &step : exportSteps()) {
        QStringList fields;
        for (const QString &f : step.fields)
            fields << '"' + f + '"';
        db.exec(QString("INSERT INTO main.\"%1\" (%2) SELECT %2 FROM model.\"%1\"%3")
                    .arg(step.table, fields.join(", "), filterOf(step.rows)));
    }
    ModelFactory::createIndexes(db, modelSchema());
    transaction.commit();
}

void BM_Export(benchmark::State &state)
{
    fixture();
    timed(state, clearExports, [] { ModelExport::exportChanges(ModelExport::exportFolder(), "zerv_bench.mdb", false); },
          "Export of changes");
    clearExports();
}

void BM_ExportFloor(benchmark::State &state)
{
    fixture();
    timed(state, clearExports, floorExport, "Export of changes floor");
    clearExports();
}

} // namespace

TIMED_PAIR(BM_Export, BM_ExportFloor, 5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    runWithRatios(&argc, argv, {{"Export of changes", "BM_Export", "BM_ExportFloor"}});
    session().closeDatabase();
    return 0;
}
