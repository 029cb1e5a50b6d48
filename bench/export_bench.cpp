// The export of changes on a large model (a fifth of its rows changed) as the Maintain Current Model
// window runs it (its question answered, its progress window and event loop, up to the message
// that names the file), against its floor: the sqlite3 shell, with its own settings and collations
// (journal_mode=off, synchronous=off), running the statements the export runs (the model's tables,
// one INSERT ... SELECT per step, the indexes after the rows) in one transaction, then one sync of
// its file before it is moved into place, as the export syncs its own. The snapshot as the Snapshot
// window takes it, against a plain copy of the model file synced and moved into place the same way.
// Each side makes its file inside the measured time. The roll back as the Snapshot window runs it
// ("Do Not Take Snapshot Before Roll Back" ticked), from the Yes to its question until the model
// is open again, against the sqlite3 shell's quick_check of the snapshot and its .restore of it
// into the model, both with the program's page cache: the same in-place copy, journalled and
// synced. Prints the medians, the summary
// lines and each action's peak memory; on a busy machine run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true.
//
//   build/bench/export_bench [benchmark options]   (needs the sqlite3 shell on the path)
#include "../tools/exportfloor.h"
#include "../tools/largemodel.h"

#include "app/modelfiles.h"
#include "forms/messageseam.h"
#include "maintenance/exportsteps.h"
#include "maintenance/maintainmodelrun.h"
#include "maintenance/modelexport.h"
#include "model/modelidentity.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/roomycache.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/wholefile.h"

#include "meantimereporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

using namespace zerv;

namespace {

constexpr char kStoredText[] = "Your exported data has been stored in";
constexpr char kRollBackQuestion[] = "Do you want to roll back the model";

// The run's question is answered Yes and its closing message noted when it shows, the moment the
// user's wait ends, and so is the roll back's question, where the wait begins; any other message
// is printed.
class QuietMessages : public MessageSeam
{
public:
    int show(QWidget *, const QString &title, const QString &text, MessageButtons, MessageIcon) override
    {
        if (text.startsWith(kStoredText))
            stored = std::chrono::steady_clock::now();
        else if (text.startsWith(kRollBackQuestion))
            rollBackAnswered = std::chrono::steady_clock::now();
        else if (text != QLatin1String("Are you sure you want to carry out the changes selected?"))
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return AnswerYes;
    }

    std::chrono::steady_clock::time_point stored;
    std::chrono::steady_clock::time_point rollBackAnswered;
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
        session().strModelPath = model();
        session().openDatabase(model());
        session().boolModelOpen = -1;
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

// Puts the file on the disk and moves it into place, as the export and the snapshot do theirs.
void syncAndMove(const QString &file, const QString &target)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0)
        std::abort();
    syncFolder(QFileInfo(target).absolutePath());
}

QString scriptFile()
{
    static const QString path = [] {
        const QString file = fixture().dir.filePath("floor.sql");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(exportFloorScript().toUtf8()) < 0)
            std::abort();
        return file;
    }();
    return path;
}

void floorExport()
{
    const QString building = fixture().dir.filePath(".floor.mdb.building");
    QProcess shell;
    shell.start("sqlite3", {"-bail", building, ".read " + scriptFile()});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", shell.readAllStandardError().constData());
        std::abort();
    }
    syncAndMove(building, fixture().dir.filePath("floor.mdb"));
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

// From the OK of the window to its closing message.
void BM_Export(benchmark::State &state)
{
    Fixture &f = fixture();
    MaintainOptions options;
    options.exportData = true;
    for (auto _ : state) {
        clearExports();
        f.messages.stored = {};
        peakmemory::Measure memory;
        const auto start = std::chrono::steady_clock::now();
        callgrindSection("Export of changes", [&] { MaintainModelRun().run(options); });
        if (f.messages.stored == std::chrono::steady_clock::time_point())
            std::abort();
        memory.record("BM_Export");
        state.SetIterationTime(std::chrono::duration<double>(f.messages.stored - start).count());
    }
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
    timed(state, clearSnapshots,
          measured("BM_Snapshot",
                   [] {
                       if (ModelFileCommands::takeSnapshot(nullptr).status != ModelFileResult::Done)
                           std::abort();
                   }),
          "Snapshot");
    clearSnapshots();
}

void BM_SnapshotFloor(benchmark::State &state)
{
    fixture();
    timed(
        state, clearSnapshots,
        [] {
            const QString building = fixture().dir.filePath(".copy.mdb.building");
            std::filesystem::copy_file(fixture().model().toStdString(), building.toStdString());
            syncAndMove(building, fixture().dir.filePath("copy.mdb"));
        },
        "Snapshot floor");
    clearSnapshots();
}

// The snapshot rolled back to, taken once (the snapshot benchmarks empty the folder).
QString rollBackSnapshot()
{
    static QString path;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // As the program's open leaves it: the snapshot then says whose it is.
        ModelIdentities::makeOwn(*session().dbModel, fixture().model());
        path = ModelFiles::takeSnapshot(*session().dbModel, ModelFiles::snapshotFolder(), "zerv_rollback_bench_");
    }
    return path;
}

void BM_RollBack(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        const QString snapshot = rollBackSnapshot();
        QCoreApplication::processEvents();
        Fixture &f = fixture();
        f.messages.rollBackAnswered = {};
        peakmemory::Measure memory;
        if (ModelFileCommands::rollBack(QFileInfo(snapshot).fileName(), true).status != ModelFileResult::Done)
            std::abort();
        const auto end = std::chrono::steady_clock::now();
        memory.record("BM_RollBack");
        if (f.messages.rollBackAnswered == std::chrono::steady_clock::time_point())
            std::abort();
        state.SetIterationTime(std::chrono::duration<double>(end - f.messages.rollBackAnswered).count());
    }
}

void BM_RollBackFloor(benchmark::State &state)
{
    fixture();
    timed(
        state, [] { rollBackSnapshot(); },
        [] {
            const QString snapshot = rollBackSnapshot();
            QProcess shell;
            // With the program's page cache (kUsualCacheKiB): the shell's own, a sixteenth of it, has
            // the copy spill pages to the model, and sync its journal first, sixteen times as often.
            const QString cache = QString::number(-kUsualCacheKiB);
            shell.start("sqlite3", {"-bail", fixture().model(), "PRAGMA cache_size=" + cache,
                                    "ATTACH '" + snapshot + "' AS snapshot", "PRAGMA snapshot.cache_size=" + cache,
                                    "PRAGMA snapshot.quick_check", "DETACH snapshot", ".restore '" + snapshot + "'"});
            if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0
                || shell.readAllStandardOutput().trimmed() != "ok") {
                std::fprintf(stderr, "sqlite3: %s\n", shell.readAllStandardError().constData());
                std::abort();
            }
        });
}

} // namespace

TIMED_PAIR(BM_Export, BM_ExportFloor, 5);
TIMED_PAIR(BM_Snapshot, BM_SnapshotFloor, 5);
TIMED_PAIR(BM_RollBack, BM_RollBackFloor, 5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the long actions' windows as the program has them
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    runWithRatios(&argc, argv,
                  {{"Export of changes", "BM_Export", "BM_ExportFloor"},
                   {"Snapshot", "BM_Snapshot", "BM_SnapshotFloor"},
                   {"Roll back", "BM_RollBack", "BM_RollBackFloor"}});
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
