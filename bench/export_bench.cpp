// The export of changes on a large model (a fifth of its rows changed) as Maintain Current Model
// runs it, against its floor: bare SQLite, as its own shell would do it, making the model's tables
// in a new file, one INSERT ... SELECT per exported table, then the model's indexes, in one
// transaction. The snapshot as the Snapshot window takes it, against a plain copy of the model
// file. Each side makes its file inside the measured time. Prints the medians, the summary lines
// and each action's peak memory; on a busy machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true.
#include "../tools/largemodel.h"

#include "app/modelfiles.h"
#include "forms/messageseam.h"
#include "maintenance/exportsteps.h"
#include "maintenance/maintainmodelrun.h"
#include "maintenance/modelexport.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include "meantimereporter.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

using namespace zerv;

namespace {

// The export's and the snapshot's own messages are answered at once; any other is printed.
class QuietMessages : public MessageSeam
{
public:
    int show(QWidget *, const QString &title, const QString &text, MessageButtons, MessageIcon) override
    {
        if (!text.startsWith("Your exported data has been stored in"))
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return AnswerOk;
    }
};

struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        largemodel::makeLargeModel(model());
        setProgramFolder(dir.path());
        Settings::setValue("Data", "modelpath", dir.path());
        MessageSeam::install(&messages);
        session().openDatabase(model());
        session().setEditAllowed(true);
    }

    QString model() const { return dir.filePath("large.mdb"); }

    QTemporaryDir dir;
    QuietMessages messages;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// What the user's next click finds: the events of the last action handled (its message's own
// loop runs them in the program), the folder without the last action's file.
void clearFolder(const QString &path)
{
    QCoreApplication::processEvents();
    QDir folder(path);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

void clearExports()
{
    clearFolder(ModelExport::exportFolder());
    QFile::remove(fixture().dir.filePath("floor.mdb"));
}

void clearSnapshots()
{
    clearFolder(ModelFiles::snapshotFolder());
    QFile::remove(fixture().dir.filePath("copy.mdb"));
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

void run(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n(%s)\n", error, qPrintable(sql));
        sqlite3_free(error);
        std::abort();
    }
}

// A connection as the shell opens it: SQLite's own settings and collations, nothing of ours.
void floorExport()
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().dir.filePath("floor.mdb").toUtf8().constData(), &db);
    run(db, QString("ATTACH DATABASE '%1' AS model").arg(fixture().model()));
    run(db, "BEGIN");
    for (const TableDef &table : modelSchema().tables)
        run(db, table.createTableSql());
    for (const ExportStep &step : exportSteps()) {
        QStringList fields;
        for (const QString &f : step.fields)
            fields << '"' + f + '"';
        run(db, QString("INSERT INTO main.\"%1\" (%2) SELECT %2 FROM model.\"%1\"%3")
                    .arg(step.table, fields.join(", "), filterOf(step.rows)));
    }
    for (const TableDef &table : modelSchema().tables) {
        for (const IndexDef &index : table.indexes)
            run(db, table.createIndexSql(index));
    }
    run(db, "COMMIT");
    sqlite3_close(db);
}

// Runs the action once, keeping its peak memory under the benchmark's name.
std::function<void()> measured(const char *benchmark, const std::function<void()> &action)
{
    return [=] {
        peakmemory::Measure memory;
        action();
        memory.record(benchmark);
    };
}

void BM_Export(benchmark::State &state)
{
    fixture();
    MaintainModelRun maintain;
    timed(state, clearExports, measured("BM_Export", [&] {
              if (!maintain.exportChanges(false))
                  std::abort();
          }),
          "Export of changes");
    clearExports();
}

void BM_ExportFloor(benchmark::State &state)
{
    fixture();
    timed(state, clearExports, floorExport, "Export of changes floor");
    clearExports();
}

void BM_Snapshot(benchmark::State &state)
{
    fixture();
    timed(state, clearSnapshots, measured("BM_Snapshot", [] {
              if (ModelFileCommands::takeSnapshot(nullptr).status != ModelFileResult::Done)
                  std::abort();
          }),
          "Snapshot");
    clearSnapshots();
}

void BM_SnapshotFloor(benchmark::State &state)
{
    fixture();
    timed(state, clearSnapshots, [] {
              std::filesystem::copy_file(fixture().model().toStdString(),
                                         fixture().dir.filePath("copy.mdb").toStdString());
          },
          "Snapshot floor");
    clearSnapshots();
}

} // namespace

TIMED_PAIR(BM_Export, BM_ExportFloor, 5);
TIMED_PAIR(BM_Snapshot, BM_SnapshotFloor, 5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the long actions' windows as the program has them
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    runWithRatios(&argc, argv,
                  {{"Export of changes", "BM_Export", "BM_ExportFloor"}, {"Snapshot", "BM_Snapshot", "BM_SnapshotFloor"}});
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
