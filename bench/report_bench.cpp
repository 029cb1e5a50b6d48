// The catalogues on the large model, as the user prints them from their report windows. The
// organisation catalogue ("Description and Mission" of every department): from the click on Print
// to the printer dialog, against one plain SELECT of the departments' rows; and to the report
// written as a PDF file. Then the organisation catalogue and the KPI catalogue with every section
// ticked, from the click on Print to the PDF file. Each print's floor, measured in the same run, is
// one set-based read of every row the report prints, then the very lines the report prints (the
// same text in the same fonts, at the same places, a new page where the report starts one) drawn by
// a bare QPainter::drawText loop into a QPdfWriter: what Qt itself takes to write those pages.
// Prints the medians and one summary line per action; run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true on a busy machine, and through
// bench/callgrind_ratios.py for instruction counts.
//
//   build-<you>/bench/report_bench [benchmark options]
#include "../tools/largemodel.h"

#include "forms/catalogreport.h"
#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "kpi/frmkpiprint.h"
#include "kpi/kpireports.h"
#include "meantimereporter.h"
#include "model/modelsession.h"
#include "organisation/deptreports.h"
#include "organisation/frmdeptprint.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/textprinter.h"
#include "printedmessages.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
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
constexpr char kEveryToPdf[] = "Organisation catalogue, every section, to PDF";
constexpr char kEveryToPdfFloor[] = "Organisation catalogue, every section, to PDF floor";
constexpr char kKpiToPdf[] = "KPI catalogue, every section, to PDF";
constexpr char kKpiToPdfFloor[] = "KPI catalogue, every section, to PDF floor";

using Lines = QList<TextPrinter::PrintedLine>;

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    std::unique_ptr<frmDeptCatalogue> window;
    std::unique_ptr<frmDeptCatalogue> everySection;
    std::unique_ptr<frmKPICatalogue> kpis;
    // The lines each catalogue prints, as its report prints them, taken once.
    Lines windowLines;
    Lines everySectionLines;
    Lines kpiLines;
    // The page the reports print on.
    QPageLayout page;
    QString pdf;
};

std::unique_ptr<Bench> g_bench;

// The lines of the report that the sections make, printed once.
Lines linesOf(const QString &title, const QList<std::pair<QString, QString>> &sections, const QString &path)
{
    Lines lines;
    CatalogueReportJob::setOutputFile(path);
    {
        CatalogueReportJob job(title);
        for (const auto &[group, section] : sections) {
            CatalogueReport report;
            report.setModelPath(session().strModelPath);
            report.setSubject(QStringLiteral("Catalogue"));
            report.setReportGroup(group);
            report.setSectionTitle(section);
            report.setScope(true);
            report.run();
        }
        TextPrinter report;
        report.setTitle(title);
        for (const auto &[heading, text] : job.sections())
            report.addSection(heading, text);
        report.setKeepPrintedLines(true);
        if (report.printToPdf(path))
            lines = report.printedLines();
    }
    CatalogueReportJob::setOutputFile({});
    return lines;
}

Lines linesOf(const ReportOptionsWindow &window, const QString &path)
{
    QList<std::pair<QString, QString>> sections;
    for (const ReportBox &box : window.tickedSections())
        sections.append({box.group, box.section});
    return linesOf(window.reportTitle(), sections, path);
}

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
    RegisterKpiReportSections();
    b.pdf = b.dir.filePath("catalogue.pdf");
    b.window = std::make_unique<frmDeptCatalogue>();
    b.window->show();
    b.window->box(QStringLiteral("chkHeader"))->setChecked(true);
    b.everySection = std::make_unique<frmDeptCatalogue>();
    b.everySection->show();
    for (QCheckBox *box : b.everySection->boxes())
        box->setChecked(true);
    b.kpis = std::make_unique<frmKPICatalogue>();
    b.kpis->show();
    for (QCheckBox *box : b.kpis->findChildren<QCheckBox *>())
        box->setChecked(true);
    QCoreApplication::processEvents();
    b.windowLines = linesOf(*b.window, b.pdf);
    b.everySectionLines = linesOf(*b.everySection, b.pdf);
    QList<std::pair<QString, QString>> kpiSections;
    for (const QString &section : kpiReportSections())
        kpiSections.append({QStringLiteral("KPI"), section});
    b.kpiLines = linesOf(b.kpis->reportTitle(), kpiSections, b.pdf);
    QPrinter printer(QPrinter::HighResolution); // as the reports set theirs up
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    b.page = printer.pageLayout();
    std::fprintf(stderr, "Lines printed: %lld, %lld (%d pages), %lld (%d pages)\n", qlonglong(b.windowLines.size()),
                 qlonglong(b.everySectionLines.size()),
                 b.everySectionLines.isEmpty() ? 0 : b.everySectionLines.last().page + 1, qlonglong(b.kpiLines.size()),
                 b.kpiLines.isEmpty() ? 0 : b.kpiLines.last().page + 1);
    return b;
}

qint64 readAll(const char *sql)
{
    SQLite::Statement &read = session().database().prepare(sql);
    read.reset();
    qint64 bytes = 0;
    while (read.executeStep()) {
        for (int c = 0; c < read.getColumnCount(); ++c)
            bytes += read.getColumn(c).getBytes();
    }
    read.reset();
    return bytes;
}

// The departments' rows that the section prints, read once.
void readRows()
{
    benchmark::DoNotOptimize(
        readAll("SELECT dept_title, Parent, Contact, telephone, fax, e_mail, objective_id, purpose, "
                "budget, dept_desc, recstate FROM departments ORDER BY dept_title COLLATE NOCASE"));
}

// The rows of every section of the organisation catalogue, each section's read once, set-based.
void readEverySectionsRows()
{
    readRows();
    qint64 bytes = 0;
    for (const char *sql :
         {"SELECT political, environment, social, technological, strengths, weaknesses, opportunities, "
          "threats FROM departments ORDER BY dept_title COLLATE NOCASE",
          "SELECT objective_name, quadrant, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE",
          "SELECT dept_title, process_name, parent_process, StartDate, recstate FROM process "
          "ORDER BY dept_title COLLATE NOCASE, _rowid_",
          "SELECT dept_title, Name, recstate FROM kpis ORDER BY dept_title COLLATE NOCASE, Name COLLATE NOCASE"})
        bytes += readAll(sql);
    benchmark::DoNotOptimize(bytes);
}

// The rows of every section of the KPI catalogue, each table's read once, set-based.
void readEveryKpiRows()
{
    qint64 bytes = 0;
    for (const char *sql :
         {"SELECT * FROM kpis ORDER BY Name COLLATE NOCASE",
          "SELECT Name, dept_title FROM zerv ORDER BY Name COLLATE NOCASE",
          "SELECT dept_title, recstate FROM departments ORDER BY dept_title COLLATE NOCASE",
          "SELECT Name, res_desc FROM tblResourceCard ORDER BY Name COLLATE NOCASE",
          "SELECT child_kpi, parent_kpi FROM kpi_link ORDER BY child_kpi COLLATE NOCASE",
          "SELECT parent_kpi, child_kpi FROM kpi_link ORDER BY parent_kpi COLLATE NOCASE",
          "SELECT quadrant_name, tnname FROM zervquads",
          "SELECT source_entity, dest_entity FROM process_relations ORDER BY source_entity COLLATE NOCASE",
          "SELECT process_name, objective_name, recstate FROM process ORDER BY process_name COLLATE NOCASE"})
        bytes += readAll(sql);
    benchmark::DoNotOptimize(bytes);
}

// The lines drawn one by one into a PDF file of the reports' page, in the reports' 96 dpi units.
void drawLines(const Lines &lines, const QPageLayout &page, const QString &pdf)
{
    QPdfWriter writer(pdf);
    writer.setPageLayout(page);
    writer.setResolution(96);
    QPainter painter(&writer);
    int onPage = 0;
    for (const TextPrinter::PrintedLine &line : lines) {
        if (line.page != onPage) {
            writer.newPage();
            onPage = line.page;
        }
        if (!line.font.isCopyOf(painter.font()))
            painter.setFont(line.font);
        painter.drawText(line.baseline, line.text);
    }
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

void BM_DialogFloor(benchmark::State &state)
{
    bench();
    timed(
        state, [] { QCoreApplication::processEvents(); }, readRows, kToDialogFloor);
}

// From the click on the window's Print to the report written to its PDF file (of at least
// minBytes: a blank page is no report), and the most memory it took over what was held before.
void clickToPdf(benchmark::State &state, const char *name, QAbstractButton *print, const char *label, qint64 minBytes)
{
    Bench &b = bench();
    CatalogueReportJob::setOutputFile(b.pdf);
    timed(
        state,
        [&] {
            QFile::remove(b.pdf);
            QCoreApplication::processEvents();
        },
        [&] {
            const peakmemory::Measure memory;
            print->click();
            memory.record(name);
        },
        label);
    CatalogueReportJob::setOutputFile({});
    if (QFileInfo(b.pdf).size() < minBytes)
        state.SkipWithError("no whole PDF written");
}

// The rows read, then the report's lines drawn into a PDF file (of at least minBytes).
void floorToPdf(benchmark::State &state, const std::function<void()> &read, const Lines &lines, const char *label,
                qint64 minBytes)
{
    Bench &b = bench();
    const QString pdf = b.dir.filePath("floor.pdf");
    if (lines.isEmpty()) {
        state.SkipWithError("the report printed no lines");
        return;
    }
    timed(
        state,
        [&] {
            QFile::remove(pdf);
            QCoreApplication::processEvents();
        },
        [&] {
            read();
            drawLines(lines, b.page, pdf);
        },
        label);
    if (QFileInfo(pdf).size() < minBytes)
        state.SkipWithError("the floor wrote no whole PDF");
}

void BM_ToPdf(benchmark::State &state)
{
    clickToPdf(state, "BM_ToPdf", bench().window->cmdReport, kToPdf, 1);
}

void BM_Floor(benchmark::State &state)
{
    floorToPdf(state, readRows, bench().windowLines, kToPdfFloor, 1);
}

// Every section ticked.
void BM_EveryToPdf(benchmark::State &state)
{
    clickToPdf(state, "BM_EveryToPdf", bench().everySection->cmdReport, kEveryToPdf, 1000000);
}

void BM_EveryFloor(benchmark::State &state)
{
    floorToPdf(state, readEverySectionsRows, bench().everySectionLines, kEveryToPdfFloor, 1000000);
}

void BM_KpiToPdf(benchmark::State &state)
{
    clickToPdf(state, "BM_KpiToPdf", bench().kpis->cmdPrint, kKpiToPdf, 1000000);
}

void BM_KpiFloor(benchmark::State &state)
{
    floorToPdf(state, readEveryKpiRows, bench().kpiLines, kKpiToPdfFloor, 1000000);
}

} // namespace

BENCHMARK(BM_ToDialog)->UseManualTime()->Iterations(iterationsOr(7))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogFloor)->UseManualTime()->Iterations(iterationsOr(7))->Unit(benchmark::kMillisecond);
TIMED_PAIR(BM_ToPdf, BM_Floor, 5);
TIMED_PAIR(BM_EveryToPdf, BM_EveryFloor, 3);
TIMED_PAIR(BM_KpiToPdf, BM_KpiFloor, 3);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{kToDialog, "BM_ToDialog", "BM_DialogFloor"},
                   {kToPdf, "BM_ToPdf", "BM_Floor"},
                   {kEveryToPdf, "BM_EveryToPdf", "BM_EveryFloor"},
                   {kKpiToPdf, "BM_KpiToPdf", "BM_KpiFloor"}});
    if (g_bench) {
        g_bench->window.reset();
        g_bench->everySection.reset();
        g_bench->kpis.reset();
        session().closeDatabase();
        MessageSeam::install(nullptr);
        g_bench.reset(); // the large model's folder goes with it
    }
    return 0;
}
