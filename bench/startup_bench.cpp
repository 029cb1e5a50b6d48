// Opening the model of make_large_model (5,000 departments, 10,040 KPIs), each action against its
// floor measured in the same run, on a fresh copy of the file each time:
//   Tidy-up:  TidyUpModel at the open, on the open model; floor: the same checks as set-based SQL
//             (placeholder keys, broken organisation links, member identifiers against their
//             department's prefix, the default rows) with the same writes, in one transaction
//   Start-up: the main window built, loaded with the model and shown, as the program starts;
//             floor: opening the file plus those checks
// Prints the medians and one summary line per action; on a busy machine run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
//
//   QT_QPA_PLATFORM=offscreen build-<you>/bench/startup_bench [benchmark options]
#include "../tools/largemodel.h"
#include "meantimereporter.h"
#include "printedmessages.h"

#include "app/frmzervmdi.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "model/tidyup.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace zerv;

namespace {

// A day that is no month's last: the month-end question stays away.
const QDate kMidMonth(2024, 3, 15);

struct Bench
{
    Bench()
    {
        setProgramFolder(dir.path());
        Settings::useFolder(dir.path()); // never the user's settings
        MessageSeam::install(&boxes);
        std::fprintf(stderr, "Writing the model of make_large_model ...\n");
        largemodel::makeLargeModel(pristine());
    }

    QString pristine() const { return dir.filePath("large.mdb"); }
    QString work() const { return dir.filePath("zerv_Work.mdb"); }

    // A fresh copy of the model, its writes on the disk before the clock starts.
    void freshCopy()
    {
        session().closeDatabase();
        QFile::remove(work());
        QFile::copy(pristine(), work());
        ::sync();
    }

    QTemporaryDir dir;
    PrintedMessages boxes;
};

Bench &bench()
{
    static Bench b;
    return b;
}

// The tidy-up as set-based SQL, each check one statement that SQLite answers from the tables'
// indexes where it can, and the same writes: the departments without a title go (the model of
// make_large_model has some), the default rows are added where missing; the other checks find
// nothing to change on that model and only count.
void tidyUpChecks(Database &db)
{
    Database::Transaction t(db);
    db.exec("DELETE FROM departments WHERE dept_title IS NULL");
    const QList<std::pair<const char *, const char *>> keys = {
        {"departments", "dept_title"},
        {"process", "process_name"},
        {"objectives", "objective_name"},
        {"kpis", "Name"},
        {"zerv", "Name"},
        {"resources", "res_desc"},
        {"customer", "customer"},
        {"committee", "committee_title"},
    };
    for (const auto &[table, key] : keys) {
        // "." and "?" with blanks after them: the keys from "." up to "/" and from "?" up to "@".
        db.scalar(
            QString("SELECT count(*) FROM \"%1\" WHERE (\"%2\" COLLATE NOCASE >= '.' AND \"%2\" COLLATE NOCASE < '/') "
                    "OR (\"%2\" COLLATE NOCASE >= '?' AND \"%2\" COLLATE NOCASE < '@')")
                .arg(table, key));
    }
    db.scalar("SELECT count(*) FROM tblorganisationstructure WHERE trim(source_entity) IN ('.', 'ORGANISATIONAL HEAD') "
              "OR trim(dest_entity) IN ('.', 'ORGANISATIONAL HEAD')");
    db.scalar("SELECT count(*) FROM member m JOIN departments d ON d.dept_title = m.dept_title COLLATE NOCASE "
              "WHERE m.recstate IS NOT NULL AND m.recstate <> 'D' AND d.docprefix IS NOT NULL "
              "AND m.memberid IS NOT trim(d.docprefix) || '/' || m.rec_id");
    db.exec("INSERT INTO tblProcessStatus (Status) SELECT column1 FROM (VALUES ('VA'), ('NVA'), ('NNVA')) "
            "WHERE NOT EXISTS (SELECT 1 FROM tblProcessStatus)");
    db.exec("INSERT INTO sysconf (_rowid_) SELECT NULL WHERE NOT EXISTS (SELECT 1 FROM sysconf)");
    t.commit();
}

void openSession()
{
    Bench &b = bench();
    b.freshCopy();
    session().openDatabase(b.work());
    session().setEditAllowed(true);
}

void BM_TidyUp(benchmark::State &state)
{
    timed(
        state, openSession, [] { TidyUpModel("True", kMidMonth); }, "Tidy-up at the open");
}

void BM_TidyUpFloor(benchmark::State &state)
{
    timed(
        state, openSession, [] { tidyUpChecks(*session().dbModel); }, "Tidy-up at the open floor");
}

void BM_StartUp(benchmark::State &state)
{
    Bench &b = bench();
    std::unique_ptr<frmZervMDI> window;
    const auto before = [&] {
        window.reset();
        b.freshCopy();
        Settings::setValue("Data", "datapath", b.work());
        QApplication::processEvents();
    };
    timed(
        state, before,
        [&] {
            window = std::make_unique<frmZervMDI>();
            window->buildMenus();
            window->load(QString());
            window->showAsLoaded();
            QApplication::processEvents();
        },
        "Start-up to the main window");
    window.reset();
    session().closeDatabase();
}

void BM_StartUpFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [&] { b.freshCopy(); },
        [&] {
            Database db(b.work(), Database::OpenMode::ReadWrite);
            tidyUpChecks(db);
        },
        "Start-up to the main window floor");
}

} // namespace

TIMED_PAIR(BM_TidyUp, BM_TidyUpFloor, 5);
TIMED_PAIR(BM_StartUp, BM_StartUpFloor, 5);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"Tidy-up at the open", "BM_TidyUp", "BM_TidyUpFloor"},
                   {"Start-up to the main window", "BM_StartUp", "BM_StartUpFloor"}});
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
