/*
 * Checks the KPI report sections, the two print windows and the orphan window against a small
 * hand-built model, and the orphan window once more against the sample model. A CatalogueReport is
 * never handed its job: the test creates a CatalogueReportJob first, then each run() adds a
 * section to it, and the texts are read back from the job. Several tests rest on equality between
 * two routes to the same text, so they also check for known words, because two empty texts would
 * compare equal.
 */
#include "kpifixture.h"

#include "forms/catalogreport.h"
#include "kpi/frmkpiorphan.h"
#include "kpi/frmkpiprint.h"
#include "kpi/kpireports.h"
#include "kpi/kpistore.h"
#include "platform/grid.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

// Adds the report sections and a PDF target to the KPI model. The helpers are static because they
// work through the current job or a given grid and need no fixture state.
struct KpiReportTest : KpiFixture
{
    void SetUp() override
    {
        // The base call comes first because it opens the model and fills the rows that the
        // sections read.
        KpiFixture::SetUp();
        RegisterKpiReportSections();
        pdf = folder.filePath("report.pdf");
        CatalogueReportJob::setOutputFile(pdf);
    }
    void TearDown() override
    {
        // The output path is a static setting that outlives the fixture, so it is cleared here;
        // otherwise a later test would still print to this test's path.
        CatalogueReportJob::setOutputFile({});
        KpiFixture::TearDown();
    }
    // The texts of the sections of one print of the catalogue, in run order.
    static QStringList catalogueTexts(const QStringList &sections)
    {
        // The job has to exist before the first run() and stay alive until its sections are read.
        // All sections run under this one job, which makes them a single print.
        CatalogueReportJob job("t");
        for (const QString &section : sections) {
            CatalogueReport r;
            r.setReportGroup("KPI");
            r.setSubject("Catalogue");
            r.setSectionTitle(section);
            r.setScope(true);
            r.run();
        }
        QStringList out;
        for (const auto &[heading, text] : job.sections())
            out << text;
        return out;
    }
    // Reads only the first column, where the orphan grids show the KPI name.
    static QStringList rows(const Grid *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->cellText(r, 0);
        return out;
    }
    QString pdf;
};

TEST_F(KpiReportTest, PrintRunsTheTickedSectionsInRunOrderAsOneReport)
{
    frmKPIPrint w;
    // The blanks around the name are deliberate input: the window has to trim " Margin " to
    // "Margin", and the writer below must receive the trimmed name too.
    w.setRecord(" Margin ", "Sales");
    w.show();
    EXPECT_EQ(w.txtKPI->text(), "Margin");
    for (QCheckBox *box : w.findChildren<QCheckBox *>())
        box->setChecked(true);
    // The writer registered here supplies the text of one section and logs each request. The log
    // tells a print for one KPI ("one") from a print of the whole catalogue ("all").
    QStringList seen;
    CatalogueReport::addWriter("KPI", "KPI Data Collection", [&](const CatalogueRequest &r) {
        seen << r.subject + (r.allRecords ? " all" : " one");
        return QString("Quote\n");
    });
    ASSERT_TRUE(w.print());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 0);
    // Compared before the loop below, which runs the same section again for Margin. A single entry
    // shows that the window asked for it once.
    EXPECT_EQ(seen, QStringList{"Margin one"});

    // The headings as the job gathers them, in run order.
    CatalogueReportJob job("t");
    for (const QString &section : kpiReportSections()) {
        CatalogueReport r;
        r.setReportGroup("KPI");
        r.setSubject("Margin");
        r.setSectionTitle(section);
        r.run();
    }
    EXPECT_EQ(job.headings(), (QList<QString>{"KPI Description", "KPI Data Delivery", "KPI Monitored Resources",
                                              "KPI Information Specification", "KPI Data Collection",
                                              "KPI Cross Perspective Links", "KPI Supported Objectives"}));
}

TEST_F(KpiReportTest, NothingPrintsWithoutKpisOrTicks)
{
    frmKPICatalogue w;
    w.show();
    EXPECT_FALSE(w.print()); // nothing ticked
    // With a box ticked, the missing KPIs are the only reason left to refuse. They are deleted
    // after the window is shown, so print() has to notice the empty table itself.
    w.chkKPICatalogue->setChecked(true);
    db().exec("DELETE FROM kpis");
    EXPECT_FALSE(w.print());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(KpiReportTest, TheCatalogueCoversEveryLiveKpi)
{
    CatalogueReportJob job("t");
    CatalogueReport r;
    r.setReportGroup("KPI");
    r.setSubject("Catalogue");
    r.setSectionTitle("KPI Description");
    r.setScope(true);
    r.run();
    // However many KPIs the catalogue covers, they share one section and so one heading.
    ASSERT_EQ(job.headings().size(), 1);
    EXPECT_TRUE(job.finish(nullptr));
    EXPECT_TRUE(QFile::exists(pdf));
}

// The catalogue reads each table once for every KPI; what it prints of each is what the KPI's own
// report prints, however its link rows spell the names.
TEST_F(KpiReportTest, TheCatalogueOfEveryKpiPrintsWhatEachKpisOwnReportPrints)
{
    add("zerv", {{"Name", "MARGIN"}, {"dept_title", "Finance"}, {"recstate", "."}}); // ends the walk
    add("zerv", {{"Name", "Margin"}, {"dept_title", "Sales"}, {"recstate", "."}});
    add("zerv", {{"Name", "Margin "}, {"dept_title", "Finance"}, {"recstate", "."}});
    add("zerv", {{"Name", "Yield"}, {"dept_title", "nowhere"}, {"recstate", "."}});
    add("departments", {{"dept_title", "Nowhere"}, {"recstate", "D"}});
    add("departments", {{"dept_title", "NOWHERE"}, {"recstate", "A"}}); // live, so found before the deleted row
    add("tblResourceCard", {{"Name", "Yield"}, {"res_desc", "Lathe"}, {"recstate", "."}});
    add("tblResourceCard", {{"Name", "yield"}, {"res_desc", "Drill"}, {"recstate", "."}}); // ends the walk
    // Differs from the live "Returns" only in letter case and is deleted, so the catalogue and the
    // single report must settle on the same row for that name.
    add("kpis", {{"Name", "returns"}, {"quadrant", "Evolve"}, {"recstate", "D"}});
    // Each call has a job of its own, so nothing read for one text can be reused for the next. A
    // section that produced nothing gives an empty string.
    const auto sectionText = [](const QString &section, const QString &subject, bool all) {
        CatalogueReportJob job("t");
        CatalogueReport r;
        r.setReportGroup("KPI");
        r.setSubject(subject);
        r.setSectionTitle(section);
        r.setScope(all);
        r.run();
        return job.sections().isEmpty() ? QString() : job.sections().first().second;
    };
    const QStringList names = KpiStore::liveKpiNames();
    // Without names the joined text would be empty and the comparison below would prove little.
    // The fixture has four live KPIs: Margin, Yield, Returns and Pad KPI.
    ASSERT_GE(names.size(), 4);
    QString everything;
    for (const QString &section : kpiReportSections()) {
        QString each;
        for (const QString &name : names)
            each += sectionText(section, name, false);
        const QString catalogue = sectionText(section, "Catalogue", true);
        // The catalogue must equal the single reports joined in the order of liveKpiNames(), with
        // nothing added between them.
        EXPECT_EQ(catalogue, each) << qPrintable(section);
        everything += catalogue;
    }
    // NOWHERE shows that Yield's "nowhere" found the live department, Lathe comes from Yield's
    // first resource row, and "Yield (Efficient)" is a link with its perspective.
    for (const char *printed : {"NOWHERE", "Lathe", "Yield (Efficient)", "Grow"})
        EXPECT_TRUE(everything.contains(printed)) << printed;
    // Drill sits on the row spelled "yield", where the walk has already ended.
    EXPECT_FALSE(everything.contains("Drill"));
}

// The sections of one print read the KPIs and their links once for all of them: each prints what
// it prints alone, and the next print reads the model as it stands then.
TEST_F(KpiReportTest, TheSectionsOfOnePrintPrintWhatEachPrintsAloneAndTheNextPrintReadsAfresh)
{
    const auto print = catalogueTexts;
    QStringList alone;
    for (const QString &section : kpiReportSections())
        alone += print({section});
    EXPECT_EQ(print(kpiReportSections()), alone);

    // Added after the first prints, so rows kept beyond the life of a job would show up as a
    // missing Zeal below.
    add("kpis", {{"Name", "Zeal"}, {"Average", "12"}, {"recstate", "."}});
    add("zerv", {{"Name", "Zeal"}, {"dept_title", "Sales"}, {"recstate", "."}});
    const QStringList again = print(kpiReportSections());
    ASSERT_EQ(again.size(), alone.size());
    // The indexes follow kpiReportSections(): 0 is the description, 1 the data delivery and 3 the
    // information specification, which carries the Average of 12.
    EXPECT_TRUE(again.at(0).contains("Zeal"));
    EXPECT_TRUE(again.at(1).contains("Zeal\n  Sales\n"));
    EXPECT_TRUE(again.at(3).contains("12"));
    EXPECT_FALSE(alone.join("").contains("Zeal"));
}

// A section made twice in one print prints the same both times, though it took its rows the
// first time.
TEST_F(KpiReportTest, ASectionMadeTwiceInOnePrintPrintsTheSameTwice)
{
    const QStringList made = catalogueTexts(
        {"KPI Description", "KPI Data Delivery", "KPI Description", "KPI Data Delivery"});
    ASSERT_EQ(made.size(), 4);
    // Rules out that the repeated sections match only because they are empty.
    EXPECT_TRUE(made.at(0).contains("Margin"));
    EXPECT_EQ(made.at(2), made.at(0));
    EXPECT_EQ(made.at(3), made.at(1));
}

TEST_F(KpiReportTest, OrphanWindowListsItsFourTabs)
{
    frmKPIOrphan w;
    w.show();
    EXPECT_EQ(w.tabKPI->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), "Performance Indicator Orphans");
    // Pad KPI is absent although its only scorecard row is deleted, so a deleted row still counts
    // as an entry here.
    EXPECT_EQ(rows(w.grdNoDeptScorecard), (QStringList{"Returns", "Yield"}));
    // The fixture has no resource rows, so the grid shows this text once for each of the four live
    // KPIs instead of their names.
    EXPECT_EQ(rows(w.grdNoResourceScorecard), QStringList(4, "No Resource Scorecard entries at all"));
    // Yield is missing because the process_kpi row for Plan names it.
    EXPECT_EQ(rows(w.grdNoKPIProcesses), (QStringList{"Margin", "Pad KPI", "Returns"}));
    // Only being a child counts as linked: Margin is the parent of Yield but nobody's child, so it
    // is listed, while Returns is a child of Yield and is not.
    EXPECT_EQ(rows(w.grdNoKPILinks), (QStringList{"Margin", "Pad KPI"}));
    EXPECT_EQ(w.grdNoKPILinks->cellText(0, 1), " ");
    // A row that names no KPI says so.
    emit w.grdNoResourceScorecard->gridDoubleClick(0, 0);
    EXPECT_EQ(msgs.lastText(),
              "No Resource Scorecard entries at all is not in the database, please save this scorecard!");
}

} // namespace

namespace {

// Has no model of its own; the test opens a copy of the sample. TearDown closes the database while
// the folder holding that copy still exists, since members are destroyed later.
struct SampleOrphans : ::testing::Test
{
    TestFolder folder;
    ScriptedMessages msgs;
    void TearDown() override { session().closeDatabase(); }
};

TEST_F(SampleOrphans, TheSampleModelListsNoneSixTwoAndThree)
{
    openSampleModelCopy(folder);
    frmKPIOrphan w;
    w.show();
    QList<int> counts;
    for (const Grid *grid : w.grids())
        counts << grid->rows();
    // The counts come in the order of grids(), so reordering the grids breaks this as surely as a
    // changed query.
    EXPECT_EQ(counts, (QList<int>{0, 6, 2, 3}));
    EXPECT_EQ(w.grdNoKPIProcesses->cellText(0, 0), "Gross Margin on Furniture Sales");
    EXPECT_EQ(w.grdNoKPIProcesses->cellText(1, 0), "Training Days per Employee");
}

} // namespace
