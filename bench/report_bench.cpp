// The organisation catalogue ("Description and Mission" of every department) on the large model, as
// the user prints it from its report window: from the click on Print to the printer dialog, and to
// the report written as a PDF file, each against its floor measured in the same run: the same rows
// of the departments read once by one plain SELECT. Then the catalogue with every section ticked,
// from the click on Print to the PDF file, against its floor: one set-based read of every section's
// rows and the same finished report printed by QTextDocument alone. Prints the medians and one
// summary line per action; run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true on a busy machine, and through
// bench/callgrind_ratios.py for instruction counts.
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
#include "platform/textprinter.h"
#include "printedmessages.h"
#include "meantimereporter.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace zerv;

namespace {

constexpr char kToDialog[] = "Organisation catalogue to the print dialog";
constexpr char kToDialogFloor[] = "Organisation catalogue to the print dialog floor";
constexpr char kToPdf[] = "Organisation catalogue to PDF";
constexpr char kToPdfFloor[] = "Organisation catalogue to PDF floor";
constexpr char kEveryToPdf[] = "Organisation catalogue, every section, to PDF";
constexpr char kEveryToPdfFloor[] = "Organisation catalogue, every section, to PDF floor";

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    std::unique_ptr<frmDeptCatalogue> window;
    std::unique_ptr<frmDeptCatalogue> everySection;
    // The report of every section as the catalogue finishes it, made once.
    TextPrinter everySectionReport;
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
    b.everySection = std::make_unique<frmDeptCatalogue>();
    b.everySection->show();
    for (QCheckBox *box : b.everySection->boxes())
        box->setChecked(true);
    QCoreApplication::processEvents();
    // The finished report of every section, for its floor.
    CatalogueReportJob::setOutputFile(b.pdf);
    {
        CatalogueReportJob job(b.everySection->reportTitle());
        for (const ReportBox &box : b.everySection->tickedSections()) {
            CatalogueReport report;
            report.setModelPath(path);
            report.setReportGroup(box.group);
            report.setSectionTitle(box.section);
            report.setScope(true);
            report.run();
        }
        b.everySectionReport.setTitle(b.everySection->reportTitle());
        for (const auto &[heading, text] : job.sections())
            b.everySectionReport.addSection(heading, text);
    }
    CatalogueReportJob::setOutputFile({});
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

// The rows of every section of the catalogue, each section's read once, set-based.
void readEverySectionsRows()
{
    readRows();
    qint64 bytes = 0;
    for (const char *sql : {"SELECT political, environment, social, technological, strengths, weaknesses, opportunities, "
                            "threats FROM departments ORDER BY dept_title COLLATE NOCASE",
                            "SELECT objective_name, quadrant, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE",
                            "SELECT dept_title, process_name, parent_process, StartDate, recstate FROM process "
                            "ORDER BY dept_title COLLATE NOCASE, _rowid_",
                            "SELECT dept_title, Name, recstate FROM kpis ORDER BY dept_title COLLATE NOCASE, Name COLLATE NOCASE"}) {
        SQLite::Statement &read = session().database().prepare(sql);
        read.reset();
        while (read.executeStep()) {
            for (int c = 0; c < read.getColumnCount(); ++c)
                bytes += read.getColumn(c).getBytes();
        }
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

// From the click on the window's Print to the report written to its PDF file (of at least
// minBytes: a blank page is no report).
void clickToPdf(benchmark::State &state, frmDeptCatalogue &window, const char *label, qint64 minBytes)
{
    Bench &b = bench();
    CatalogueReportJob::setOutputFile(b.pdf);
    timed(state, [&] {
        QFile::remove(b.pdf);
        QCoreApplication::processEvents();
    }, [&] { window.cmdReport->click(); }, label);
    CatalogueReportJob::setOutputFile({});
    if (QFileInfo(b.pdf).size() < minBytes)
        state.SkipWithError("no whole PDF written");
}

void BM_ToPdf(benchmark::State &state)
{
    clickToPdf(state, *bench().window, kToPdf, 1);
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

// Every section ticked.
void BM_EveryToPdf(benchmark::State &state)
{
    clickToPdf(state, *bench().everySection, kEveryToPdf, 1000000);
}

// The same finished report printed by QTextDocument alone (laid out in pages of its own size, as
// it prints a report of this length whole), after one set-based read of every section's rows.
void BM_EveryFloor(benchmark::State &state)
{
    Bench &b = bench();
    std::unique_ptr<QTextDocument> doc;
    std::unique_ptr<QPrinter> printer;
    const QString pdf = b.dir.filePath("floor.pdf");
    timed(state, [&] {
        QFile::remove(pdf);
        QCoreApplication::processEvents();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::A4));
        doc.reset(b.everySectionReport.buildDocument());
        // The page in the document's own pixels, with the report's 2 cm margins.
        doc->setPageSize(QSizeF(printer->width() * 96.0 / printer->logicalDpiX(),
                                printer->height() * 96.0 / printer->logicalDpiY()));
        QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        frame.setMargin(2 / 2.54 * 96);
        doc->rootFrame()->setFrameFormat(frame);
    }, [&] {
        readEverySectionsRows();
        doc->print(printer.get());
    }, kEveryToPdfFloor);
    if (QFileInfo(pdf).size() < 1000000)
        state.SkipWithError("the floor wrote no whole PDF");
}

} // namespace

BENCHMARK(BM_ToDialog)->UseManualTime()->Iterations(iterationsOr(7))->Unit(benchmark::kMillisecond);
TIMED_PAIR(BM_ToPdf, BM_Floor, 5);
TIMED_PAIR(BM_EveryToPdf, BM_EveryFloor, 3);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{kToDialog, "BM_ToDialog", "BM_Floor"},
                   {kToPdf, "BM_ToPdf", "BM_Floor"},
                   {kEveryToPdf, "BM_EveryToPdf", "BM_EveryFloor"}});
    if (g_bench) {
        g_bench->window.reset();
        g_bench->everySection.reset();
        session().closeDatabase();
        MessageSeam::install(nullptr);
        g_bench.reset(); // the large model's folder goes with it
    }
    return 0;
}
