// The organisation catalogue ("Description and Mission" of every department) on the large model, as
// the user prints it from its report window: from the click on Print to the printer dialog, and to
// the report written as a PDF file, each against its floor measured in the same run: the same rows
// of the departments read once by one plain SELECT. Prints the medians and one summary line per
// action; run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true on a busy
// machine, and through bench/callgrind_ratios.py for instruction counts.
//
//   build-<you>/bench/report_bench [benchmark options]
#include "../tools/largemodel.h"

#include "forms/catalogreport.h"
#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "organisation/deptreports.h"
#include "organisation/frmdeptprint.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "printedmessages.h"
#include "meantimereporter.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace zerv;

namespace {

constexpr char kToDialog[] = "Organisation catalogue to the print dialog";
constexpr char kToDialogFloor[] = "Organisation catalogue to the print dialog floor";
constexpr char kToPdf[] = "Organisation catalogue to PDF";
constexpr char kToPdfFloor[] = "Organisation catalogue to PDF floor";

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    std::unique_ptr<frmDeptCatalogue> window;
    QString pdf;
};

std::unique_ptr<Bench> g_bench;

Bench &bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<Bench>();
    Bench &b = *g_bench;
    Settings::useFolder(b.dir.path()); // never the user's settings
    MessageSeam::install(&b.boxes);
    MessagePrompt::installForProgram();
    const QString path = b.dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(path);
    setProgramFolder(b.dir.path());
    session().openDatabase(path);
    session().strModelPath = path;
    RegisterDeptReportSections();
    b.pdf = b.dir.filePath("catalogue.pdf");
    b.window = std::make_unique<frmDeptCatalogue>();
    b.window->show();
    b.window->box(QStringLiteral("chkHeader"))->setChecked(true);
    QCoreApplication::processEvents();
    return b;
}

// The departments' rows that the section prints, read once.
void readRows()
{
    SQLite::Statement &read = session().database().prepare(
        "SELECT dept_title, Parent, Contact, telephone, fax, e_mail, objective_id, purpose, budget, dept_desc, "
        "recstate FROM departments ORDER BY dept_title COLLATE NOCASE");
    read.reset();
    qint64 bytes = 0;
    while (read.executeStep()) {
        for (int c = 0; c < read.getColumnCount(); ++c)
            bytes += read.getColumn(c).getBytes();
    }
    benchmark::DoNotOptimize(bytes);
}

// From the click on Print to the printer dialog, which the bench answers with Cancel.
void BM_ToDialog(benchmark::State &state)
{
    Bench &b = bench();
    CatalogueReportJob::setOutputFile({});
    std::chrono::steady_clock::time_point reached;
    int dialogs = 0;
    CatalogueReportJob::setPrinterDialog([&](QPrinter &, QWidget *) {
        reached = std::chrono::steady_clock::now();
        // The callgrind section runs from the click to here (see callgrindsection.h).
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(kToDialog);
        ++dialogs;
        return false;
    });
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
        b.window->cmdReport->click();
        state.SetIterationTime(std::chrono::duration<double>(reached - start).count());
    }
    CatalogueReportJob::setPrinterDialog({});
    if (dialogs != int(state.iterations()))
        state.SkipWithError("the printer dialog was not shown");
}

// From the click on Print to the report written to its PDF file.
void BM_ToPdf(benchmark::State &state)
{
    Bench &b = bench();
    CatalogueReportJob::setOutputFile(b.pdf);
    timed(state, [&] {
        QFile::remove(b.pdf);
        QCoreApplication::processEvents();
    }, [&] { b.window->cmdReport->click(); }, kToPdf);
    CatalogueReportJob::setOutputFile({});
    if (!QFile::exists(b.pdf))
        state.SkipWithError("no PDF written");
}

void BM_Floor(benchmark::State &state)
{
    bench();
    // One floor for both actions; under callgrind it is also counted, untimed, as the dialog's.
    timed(state, [] {
        QCoreApplication::processEvents();
        callgrindSection(kToDialogFloor, readRows);
    }, readRows, kToPdfFloor);
}

} // namespace

BENCHMARK(BM_ToDialog)->UseManualTime()->Iterations(iterationsOr(7))->Unit(benchmark::kMillisecond);
TIMED_PAIR(BM_ToPdf, BM_Floor, 5);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{kToDialog, "BM_ToDialog", "BM_Floor"}, {kToPdf, "BM_ToPdf", "BM_Floor"}});
    if (g_bench) {
        g_bench->window.reset();
        session().closeDatabase();
        MessageSeam::install(nullptr);
        g_bench.reset(); // the large model's folder goes with it
    }
    return 0;
}
