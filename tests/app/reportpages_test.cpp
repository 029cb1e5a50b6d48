// What the printed catalogues hold when there is little to print, and what the printer queue calls
// each print, as a user prints them from the menus.

#include "forms/catalogreport.h"
#include "forms/reportoptions.h"
#include "organisation/frmdeptleague.h"
#include "pads/orgchart/frmzervorg.h"
#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "platform/grid.h"
#include "platform/textprinter.h"
#include "support/reportoutputfile.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <optional>

using namespace zerv;
using namespace zerv::test;

namespace {

// Each test prints to the one PDF path fixed in SetUp, either from a window that open() brought up
// or by running the report itself, and then reads the file back: pdfPages gives the text page by
// page, pdfinfo the job's title. As the path stays the same, a loop that prints several times
// removes the file first; otherwise a print that never happened would be judged by the one before
// it.
struct ReportPages : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        pdf = output.emplace(folder).path;
    }
    void TearDown() override
    {
        // The output goes before the base, whose folder it was built from, tears down. The
        // choosers are static, so the ones a test set would outlast it if they were not emptied
        // here; TearDown runs even after a fatal assertion.
        output.reset();
        frmZervOrg::setPrinterChooser({});
        frmBuildOrgFromKPIs::setPrinterChooser({});
        SampleWindowFixture::TearDown();
    }
    Database &db() { return *session().dbModel; }

    // The window the menu command opened.
    QWidget *open(const char *command)
    {
        menus->action(command)->trigger();
        QMdiSubWindow *sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Ticks every box of the window and presses its print button, by mouse.
    static void tickAllAndPrint(QWidget *w)
    {
        // A click on a box already ticked would clear it, so those are passed over. The point 8
        // pixels in aims at the tick mark; the middle of a box stretched wide can lie beyond its
        // label, where a click does nothing.
        for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        // The button goes by one of two names. If neither is found, the assertion leaves just this
        // function, and the caller goes on to fail on the missing print.
        auto *print = w->findChild<QAbstractButton *>("cmdReport");
        if (!print)
            print = w->findChild<QAbstractButton *>("cmdPrint");
        ASSERT_NE(print, nullptr) << qPrintable(w->objectName());
        QTest::mouseClick(print, Qt::LeftButton);
    }
    // The printed lines, trimmed, without the blank ones.
    QStringList printedLines() const
    {
        QStringList out;
        for (const QString &line : pdfPages(pdf).join('\n').split('\n')) {
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
        }
        return out;
    }
    // The name the printer queue gave the job (the PDF's title).
    QString jobName() const
    {
        QProcess info;
        info.start("pdfinfo", {pdf});
        // The name is empty if pdfinfo cannot start, takes over 30 seconds or reports no title, so
        // a comparison with a real title fails.
        if (!info.waitForFinished(30000))
            return {};
        for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
            // "Title:" is six characters and the trim takes the padding: "Title:   Organisation
            // Catalogue" gives "Organisation Catalogue".
            if (line.startsWith("Title:"))
                return line.mid(6).trimmed();
        }
        return {};
    }

    std::optional<ReportOutputFile> output;
    QString pdf;
};

// Each heading once, in this order, each over "None".
void expectHeadingsOverNone(const QStringList &lines, const QStringList &headings, const QString &what)
{
    qsizetype from = 0;
    for (const QString &heading : headings) {
        const qsizetype at = lines.indexOf(heading, from);
        ASSERT_GE(at, 0) << qPrintable(what + ": " + heading + " missing or out of order\n" + lines.join('\n'));
        EXPECT_EQ(lines.value(at + 1), "None") << qPrintable(what + ": " + heading);
        from = at + 1;
    }
}

// The sample's catalogues run over many pages; a line that heads what follows (a record's title, a
// caption, a label over a list) never ends one.
TEST_F(ReportPages, NoPageOfACatalogueEndsWithALineThatHeadsWhatFollows)
{
    int pageEnds = 0;
    for (const auto &[group, name] : CatalogueReport::sections()) {
        const QString what = group + " / " + name;
        QFile::remove(pdf);
        QSet<QString> heads, others; // the text's lines by what they are
        {
            // The report is not handed the job, yet its text turns up in job.sections(), so the
            // job has to exist before run(). The block ends the job before the PDF is read.
            CatalogueReportJob job("Catalogue");
            CatalogueReport report;
            report.setReportGroup(group);
            report.setSectionTitle(name);
            report.setScope(true);
            report.run();
            for (const auto &[heading, text] : job.sections()) {
                heads.insert(heading);
                for (QString line : text.split('\n')) {
                    // The mark comes off once it has been noted, so that the text compares equal
                    // to the PDF's. The same text can land in both sets, as a title that is also a
                    // plain value elsewhere.
                    const bool marked = line.contains(TextPrinter::HeadingMark);
                    line = line.remove(TextPrinter::HeadingMark).trimmed();
                    (marked ? heads : others).insert(line);
                }
            }
            ASSERT_TRUE(job.finish(nullptr)) << qPrintable(what);
        }
        const QStringList pages = pdfPages(pdf);
        // The last page is left out: nothing follows it that a heading could be parted from.
        for (int p = 0; p + 1 < pages.size(); ++p) {
            QStringList lines;
            for (const QString &line : pages.at(p).split('\n')) {
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
            }
            ASSERT_GE(lines.size(), 2) << qPrintable(what);
            ASSERT_EQ(lines.last(), QString::number(p + 1)) << qPrintable(what); // the page number
            const QString last = lines.at(lines.size() - 2);
            // A text known both as a heading and as a plain line cannot be told apart in the PDF,
            // so it is let through.
            EXPECT_FALSE(heads.contains(last) && !others.contains(last))
                << qPrintable(what) << ": page " << p + 1 << " ends with " << qPrintable(last);
            ++pageEnds;
        }
    }
    // Were each report to fit on one page, the loop would check nothing and still pass; this count
    // rules that out.
    EXPECT_GT(pageEnds, 10);
}

TEST_F(ReportPages, PlannedObjectivesPrintsItsHeadingOverNoneWhenTheModelHoldsNoObjectives)
{
    // Departments still link objectives the model no longer holds.
    db().exec("DELETE FROM objectives");
    ASSERT_GT(db().scalar("SELECT count(*) FROM dept_objective").toInt(), 0);
    QWidget *w = open("mnuOrganisationCatalogue");
    ASSERT_NE(w, nullptr);
    tickAllAndPrint(w);
    const QStringList lines = printedLines();
    expectHeadingsOverNone(lines, {"Planned Objectives"}, "Organisation Catalogue");
    // Every ticked section, in the order they run.
    qsizetype from = 0;
    // What stands beneath these is not checked, just their order. A missing heading gives -1,
    // which fails; max() then leaves from where it was, so the later headings are still looked
    // for.
    for (const QString heading : {"Description and Mission", "Planned Objectives", "Process Catalogue (Owned)",
                                  "PEST Analysis", "Indicators", "SWOT Analysis"}) {
        const qsizetype at = lines.indexOf(heading, from);
        EXPECT_GE(at, from) << qPrintable(heading);
        from = std::max(from, at + 1);
    }
}

// The rows stay in their tables, so the reports have to leave them out by recstate. The cases
// share one model and the marks pile up: when the KPI catalogue prints, departments and objectives
// are marked too.
TEST_F(ReportPages, EveryCataloguePrintsEachTickedSectionOverNoneWhenNoRecordIsLive)
{
    struct Case
    {
        const char *command;
        QStringList tables; // every row marked deleted
        QStringList headings;
    };
    const Case cases[] = {
        {"mnuOrganisationCatalogue",
         {"departments", "objectives"},
         {"Description and Mission", "Planned Objectives", "Process Catalogue (Owned)", "PEST Analysis", "Indicators",
          "SWOT Analysis"}},
        {"mnuKPICatalogue",
         {"kpis"},
         {"KPI Description", "KPI Data Delivery", "KPI Monitored Resources", "KPI Information Specification",
          "KPI Data Collection", "KPI Cross Perspective Links", "KPI Supported Objectives"}},
        {"mnuResourceCatalogue",
         {"resources"},
         {"Resource Description", "Complex Resource Description", "Resource Task Descriptions",
          "Resource Monitoring Indicators Descriptions"}},
        {"mnuCustomerCatalogue", {"customer"}, {"Customer Details", "Customer Process Links"}},
        {"mnuKeyPersonnelCatalogue", {"member"}, {"Profile by Surname", "Profile by Surname in Department"}},
        {"mnuObjectiveCatalogue", {"objectives"}, {"Objective Details"}},
    };
    for (const Case &c : cases) {
        for (const QString &table : c.tables)
            db().exec(QString("UPDATE \"%1\" SET recstate = 'D'").arg(table));
        QFile::remove(pdf);
        QWidget *w = open(c.command);
        ASSERT_NE(w, nullptr) << c.command;
        tickAllAndPrint(w);
        expectHeadingsOverNone(printedLines(), c.headings, c.command);
    }
}

TEST_F(ReportPages, EveryPrintGoesByTheReportsTitleInThePrinterQueue)
{
    // The two pads get their printer from a chooser, here one that prints to the test's PDF; the
    // league and the catalogue get there through the output set up in SetUp.
    frmZervOrg::setPrinterChooser(pdfPrinterTo(pdf));
    frmBuildOrgFromKPIs::setPrinterChooser(pdfPrinterTo(pdf));
    struct Case
    {
        const char *command;
        std::function<void(QWidget *)> print;
        QString name;
    };
    // Makes the click on a named button for the table below. The name is captured by value, since
    // a reference to the parameter would dangle once this call returns.
    const auto button = [](const char *name) {
        return [name](QWidget *w) {
            auto *b = w->findChild<QAbstractButton *>(name);
            ASSERT_NE(b, nullptr) << name;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"mnuSWOTLeagur",
         [](QWidget *w) {
             // A right double click on a row prints the league.
             Grid *grid = w->findChild<Grid *>("grdLinks");
             ASSERT_NE(grid, nullptr);
             ASSERT_GT(grid->rows(), 0);
             const QPoint row = grid->visualRect(grid->model()->index(0, 0)).center();
             QTest::mouseDClick(grid->viewport(), Qt::RightButton, {}, row);
             // The button comes up again, as a mouse's does: later clicks meet no button held.
             QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, row);
         },
         "Orgaisation SWOT Analysis"},
        {"mnuHeirarchy", button("cmdPrint"), "Travonel, Organisation Pad"},
        {"mnuStategyMaps", button("cmdfrmIndOrgPrint"), "Travonel, Cause and Effect Relationships"},
        {"mnuOrganisationCatalogue", [](QWidget *w) { tickAllAndPrint(w); }, "Organisation Catalogue"},
    };
    for (const Case &c : cases) {
        QFile::remove(pdf);
        QWidget *w = open(c.command);
        ASSERT_NE(w, nullptr) << c.command;
        c.print(w);
        ASSERT_TRUE(QFile::exists(pdf)) << c.command;
        EXPECT_EQ(jobName(), c.name) << c.command;
    }
}

} // namespace
