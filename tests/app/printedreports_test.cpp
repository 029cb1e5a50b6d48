// The reports and printed lists of the sample model as a user prints them, read back from the PDF.

#include "committees/frmcommitteeprint.h"
#include "customers/frmcustomerprint.h"
#include "forms/catalogreport.h"
#include "forms/windowregistry.h"
#include "kpi/frmkpiprint.h"
#include "objectives/frmobjcatalogue.h"
#include "objectives/frmobjective.h"
#include "objectives/objectivecatalogue.h"
#include "organisation/frmdeptnotes.h"
#include "organisation/frmdeptprint.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/strategymap/frmporcessorshow.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/frmprocessprint.h"
#include "processes/frmprocessrelshow.h"
#include "resources/frmresource.h"
#include "resources/frmresourceprint.h"
#include "support/reportoutputfile.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

using namespace zerv;
using namespace zerv::test;

namespace {

// Prints into a PDF and reads the text back, so the tests judge what reaches the page. Locale and
// currency symbol are fixed here because the expected amounts are spelt with them.
struct PrintedReports : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        // A user whose short date is day/month/year.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The symbol of the setting, not the one the program starts with.
        Settings::setValue("Data", "CurrencySymbol", "€");
        // Held in an optional because it needs the base fixture's folder, which is there only once
        // the base SetUp() has run.
        pdf = output.emplace(folder).path;
    }
    void TearDown() override
    {
        // Let go before the base TearDown(), since it was made on the base's folder.
        output.reset();
        // The default locale belongs to the whole process, so tests that run later would otherwise
        // format with the British one.
        QLocale::setDefault(QLocale::system());
        SampleWindowFixture::TearDown();
    }

    // The pages of what print() sent to the printer.
    QStringList printed(const std::function<void()> &print)
    {
        // Without this a report that prints nothing would be judged by the pages of the one
        // before.
        QFile::remove(pdf);
        print();
        return pdfPages(pdf);
    }
    // Prints one section of the report service, for the subject alone or, with allRecords, as the
    // catalogue. The name serves both as the job's name and as the section title. A section about
    // a link takes both ends in one subject, joined by "~".
    QStringList section(const QString &group, const QString &name, const QString &subject, bool allRecords)
    {
        return printed([&] {
            CatalogueReportJob job(name);
            CatalogueReport report;
            report.setSubject(subject);
            report.setReportGroup(group);
            report.setSectionTitle(name);
            report.setScope(allRecords);
            report.run();
            // Finished inside the callable, because printed() reads the file as soon as the
            // callable returns.
            job.finish(nullptr);
        });
    }
    // Ticks each box the window lists, so that the print covers all the parts it offers and not
    // just its defaults.
    static void ticked(ReportOptionsWindow &w)
    {
        w.show();
        for (QCheckBox *box : w.boxes())
            box->setChecked(true);
    }
    // A stored amount as the money boxes show it under the symbol of the setting.
    static QString money(const QVariant &stored, int places = 2)
    {
        // Amounts are stored in ten-thousandths: 12500000000 becomes €1,250,000.00. A stored 9 is
        // €0.0009 with four places, but would be €0.00 with two. The grouping comes from the
        // default locale set in SetUp().
        return "€" + QLocale().toString(stored.toLongLong() / 10000.0, 'f', places);
    }
    Database &db() { return *session().dbModel; }

    std::optional<ReportOutputFile> output;
    QString pdf;
};

// What every printed report must read like: no empty page, no placeholder for a value, every date
// in the one report format ("1 April 2025"), no field names for labels.
void expectReadable(const QStringList &pages, const QString &what)
{
    // A failed ASSERT leaves only this helper, not the test that called it; a caller that goes on
    // to use the first page must check for an empty list itself.
    ASSERT_FALSE(pages.isEmpty()) << qPrintable(what);
    static const QRegularExpression oneFormat(
        "\\b\\d{1,2} (January|February|March|April|May|June|July|August|September|October|November|December) "
        "\\d{4}\\b");
    // Catches such forms as 2025-04-01, 1/4/25, "Tuesday, April 1", "1 Apr 2025" and "April 1,
    // 2025".
    static const QRegularExpression otherDates(
        "\\b\\d{4}-\\d{2}-\\d{2}\\b|\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b|\\b(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day, \\w+ "
        "\\d"
        "|\\b\\d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* \\d{2,4}\\b"
        "|\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* \\d{1,2},? \\d{4}\\b");
    // A label followed by nothing but "?" or ".", or a line that is just "?". A label with nothing
    // after it passes, as that is how an empty value prints.
    static const QRegularExpression placeholderValue(":\\s*[?.]\\s*$|^\\s*\\?\\s*$");
    // The match minds case, so the column name "budget:" is caught while the proper label
    // "Budget:" passes.
    static const QRegularExpression fieldName("\\b(res_type|binlocationmajor|lgHeight|dept_title|budget|cyclecost):");
    for (int p = 0; p < pages.size(); ++p) {
        QString words = pages.at(p);
        // Digits go along with the blanks, so a page that carries only its page number counts as
        // empty.
        words.remove(QRegularExpression("[\\s\\d]"));
        EXPECT_FALSE(words.isEmpty()) << qPrintable(what) << ": page " << p + 1 << " is empty";
        for (const QString &line : pages.at(p).split('\n')) {
            // The accepted dates are cut out first because the other pattern would match them too:
            // "1 April 2025" also fits its day, month and year form. What is left and still looks
            // like a date is in a wrong format.
            EXPECT_FALSE(QString(line).remove(oneFormat).contains(otherDates))
                << qPrintable(what) << ": " << qPrintable(line);
            EXPECT_FALSE(line.contains(placeholderValue)) << qPrintable(what) << ": " << qPrintable(line);
            EXPECT_FALSE(line.contains(fieldName)) << qPrintable(what) << ": " << qPrintable(line);
        }
    }
}

TEST_F(PrintedReports, EverySectionWithMoneyPrintsItWithTheCurrencySymbolOfTheSetting)
{
    // One amount column: which section prints it, where it is stored and the label it stands
    // under. The label and the amount are matched together, so a right figure under a wrong label
    // fails.
    struct Case
    {
        const char *group;
        const char *section;
        const char *table;
        const char *key;
        const char *column;
        const char *label;
        int places = 2; // the places the window shows
    };
    const Case cases[] = {
        {"Organisation", "Header", "departments", "dept_title", "budget", "Budget"},
        {"Main Process Simple", "Complex Process Catalogue Entry", "process", "process_name", "cyclecost", "Cycle Cost"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "valueeach", "Value (Ea)"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "residualvalue", "Residual Value"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "depreciation",
         "Straight Line Depreciation"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "usagecapitation",
         "Capitation or Up Front Cost"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "maintenance", "Yearly Maint Cost"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "costperhour", "Hourly Rate"},
        {"Resources", "Complex Resource Description", "resources", "res_desc", "costperminute", "Cost Per Minute", 4},
    };
    for (const Case &c : cases) {
        const QString what = QString("%1 / %2").arg(c.section, c.column);
        // Takes the record with the greatest amount in the column, leaving out deleted ones; a
        // record without a state counts as live. An amount above zero is needed, since a zero
        // would not show whether the scaling is right.
        const QList<QVariantList> rows = db().rows(
            QString("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE \"%2\" > 0 AND "
                    "trim(coalesce(recstate, '')) <> 'D' ORDER BY \"%2\" DESC LIMIT 1")
                .arg(c.key, c.column, c.table));
        ASSERT_EQ(rows.size(), 1) << qPrintable(what); // the sample holds such an amount
        const QString subject = rows.first().at(0).toString().trimmed();
        const QVariant stored = rows.first().at(1);

        const QString one = section(c.group, c.section, subject, false).join('\n');
        EXPECT_TRUE(one.contains(QString("%1: %2").arg(c.label, money(stored, c.places))))
            << qPrintable(what + "\n" + one);
        // The catalogue of all records prints it alike.
        const QString all = section(c.group, c.section, subject, true).join('\n');
        EXPECT_TRUE(all.contains(QString("%1: %2").arg(c.label, money(stored, c.places)))) << qPrintable(what);
    }

    // Production's budget, as the issue saw it.
    const QString header = section("Organisation", "Header", "Production", false).join('\n');
    EXPECT_TRUE(header.contains("Budget: €" + QLocale().toString(1250000.0, 'f', 2))) << qPrintable(header);
    // The same budget as stored, in ten-thousandths; seeing it would mean the raw number was
    // printed.
    EXPECT_FALSE(header.contains("12500000000"));

    // Stock in transit on a process link carries its value as money.
    const QList<QVariantList> transit = db().rows(
        "SELECT t.Source, t.Dest FROM tblProcessInTransitInventory t JOIN resources r ON r.res_desc = t.res_desc "
        "WHERE r.valueeach > 0 LIMIT 1");
    // The query asks for a resource with a value, as a link carrying only worthless stock would
    // have no amount to look for.
    ASSERT_EQ(transit.size(), 1);
    const QString link = section("Organisation Structure", "Organisation Relationship",
                                 transit.first().at(0).toString().trimmed() + "~"
                                     + transit.first().at(1).toString().trimmed(),
                                 false)
                             .join('\n');
    // Asks for the symbol, grouped digits and two decimals, as in "value €1,200.00", without tying
    // the test to one amount.
    EXPECT_TRUE(link.contains(QRegularExpression("value €[\\d,]+\\.\\d\\d"))) << qPrintable(link);
}

// The complex process entry prints the cycle cost the process window shows, worked out from the
// tasks, not a stale stored one.
TEST_F(PrintedReports, TheComplexProcessEntryPrintsTheWorkedOutCycleCost)
{
    // With the stored cost at zero in each row, the amount expected below can come only from the
    // calculation.
    db().exec("UPDATE process SET cyclecost = 0");
    const QString entry = section("Main Process Simple", "Complex Process Catalogue Entry",
                                  "Make and Deliver Garden Furniture", false)
                              .join('\n');
    EXPECT_TRUE(entry.contains("Cycle Cost: €1,484.68")) << qPrintable(entry);
}

// A catalogue of names typed in Japanese and Arabic holds them in its text as typed: a search for
// 工程内不良率 finds it, no kanji reads as a radical.
TEST_F(PrintedReports, ACatalogueHoldsJapaneseAndArabicAsTyped)
{
    const QString notes = QStringLiteral("工程内不良率と売上高、自動車の見積もり");
    const QString purpose = QStringLiteral("خفض العيوب إلى أقل من ١٪");
    db().exec("UPDATE departments SET dept_desc = ?, purpose = ? WHERE dept_title = 'Production'", {notes, purpose});
    QFile::remove(pdf);
    {
        // Written out instead of calling section(), because here the job's name differs from the
        // section title. For the same reason the old file is removed by hand above.
        CatalogueReportJob job(QStringLiteral("Description and Mission"));
        CatalogueReport report;
        report.setSubject(QStringLiteral("Production"));
        report.setReportGroup(QStringLiteral("Organisation"));
        report.setSectionTitle(QStringLiteral("Header"));
        report.setScope(false);
        report.run();
        job.finish(nullptr);
    }
    const QString text = pdfTextAsHeld(pdf);
    EXPECT_TRUE(text.contains(notes)) << qPrintable(text);
    // The Arabic words as typed (where a reader puts "١٪" beside them is its own reading of the line).
    EXPECT_TRUE(text.contains(QStringLiteral("خفض العيوب إلى أقل من"))) << qPrintable(text);
    // The range spans the two Unicode blocks of CJK radicals. Some of those look the same as
    // ordinary kanji: the first character of the notes, 工, is U+5DE5 but has a twin at U+2F2F,
    // which a search for the typed word would not find. Going by UCS-4 makes each step one whole
    // character.
    for (const char32_t c : text.toUcs4())
        EXPECT_FALSE(c >= 0x2E80 && c <= 0x2FDF) << "radical U+" << std::hex << int(c);
}

// A cheap resource's minute prints as the resource window shows it, not rounded to nothing.
TEST_F(PrintedReports, ACheapResourcesCostPerMinutePrintsWithTheWindowsPlaces)
{
    // 2,000 a year over 2,222,222 minutes: 0.0009 a minute (money in ten-thousandths).
    db().exec("UPDATE resources SET costperminute = 9 WHERE res_desc = 'Sales Adviser'");
    // Opened after the update, so that the record it shows has the changed cost.
    WindowRegistry::runMenuCommand("mnuDeptSupp");
    auto *w = child<frmResource>();
    ASSERT_TRUE(w);
    w->moveFirst();
    // The limit of 100 steps keeps a missing record from looping forever; the ASSERT after the
    // loop then reports it.
    for (int i = 0; i < 100 && w->txtResResDesc->text() != "Sales Adviser"; ++i)
        w->moveNext();
    ASSERT_EQ(w->txtResResDesc->text(), "Sales Adviser");
    EXPECT_EQ(w->PVminute->text(), "€0.0009");

    // The click brings up the chooser that the next line looks for, so the report is reached the
    // way a user reaches it.
    w->button("cmdReport")->click();
    frmResourcePrint *chooser = child<frmResourcePrint>();
    ASSERT_TRUE(chooser);
    for (QCheckBox *box : chooser->findChildren<QCheckBox *>())
        box->setChecked(true);
    const QString text = printed([&] { chooser->report(); }).join('\n');
    EXPECT_TRUE(text.contains("Cost Per Minute: €0.0009")) << qPrintable(text);
    // The line break is part of the check: the right text "€0.0009" also begins with "€0.00", and
    // without the break this would fail on correct output.
    EXPECT_FALSE(text.contains("Cost Per Minute: €0.00\n"));
}

// Each catalogue is printed with its options ticked and then held to the same rules of reading,
// with a few checks of its own where a general rule cannot tell right from wrong.
TEST_F(PrintedReports, EveryCatalogueReadsRightPageByPage)
{
    frmDeptCatalogue departments;
    ticked(departments);
    const QStringList organisation = printed([&] { departments.print(); });
    expectReadable(organisation, "Organisation Catalogue");
    // The SWOT of a department without one prints its labels with nothing after them.
    EXPECT_TRUE(organisation.join('\n').contains(QRegularExpression("Strengths:\\s*\\n\\s*Weaknesses:")));

    frmKPICatalogue kpis;
    // This window is not passed to ticked(), which takes a ReportOptionsWindow, so its boxes are
    // found and ticked here.
    kpis.show();
    for (QCheckBox *box : kpis.findChildren<QCheckBox *>())
        box->setChecked(true);
    expectReadable(printed([&] { kpis.print(); }), "KPI Catalogue");

    frmObjCatalogue objectives;
    objectives.show();
    objectives.chkCurrentCatalogue->setChecked(true);
    const QStringList objectivePages = printed([&] { objectives.print(); });
    expectReadable(objectivePages, "Objective Catalogue");

    frmResCatalogue resources;
    ticked(resources);
    const QStringList resourcePages = printed([&] { resources.report(); });
    expectReadable(resourcePages, "Resource Catalogue");
    const QString resourceText = resourcePages.join('\n');
    // The flag must read as a word that ends the line, not as the number or truth value it may be
    // stored as.
    EXPECT_TRUE(resourceText.contains(QRegularExpression("Is Fixed Asset: (Yes|No)\\n")));
    EXPECT_TRUE(resourceText.contains(QRegularExpression("This Resource is material, not person: (Yes|No)\\n")));
    // A task lists what the resource does there.
    const QString task = db().scalar("SELECT trim(role_detail) FROM process_resource WHERE trim(role_detail) <> '' "
                                     "AND trim(role_detail) NOT IN ('?', '.') LIMIT 1")
                             .toString();
    ASSERT_FALSE(task.isEmpty());
    // Both sides are reduced to single blanks, since a long detail is broken over several lines on
    // the page.
    EXPECT_TRUE(resourceText.simplified().contains(task.simplified())) << qPrintable(task);

    frmCustomerCatalogue customers;
    ticked(customers);
    expectReadable(printed([&] { customers.print(); }), "Customer Catalogue");

    frmKeyPersonnelCatalogue people;
    ticked(people);
    expectReadable(printed([&] { people.print(); }), "Key Personnel Catalogue");
}

TEST_F(PrintedReports, EverySingleRecordReportReadsRight)
{
    // Sets the record before the window is shown and ticked, then prints it. The subject goes into
    // the failure text, so that a broken report can be told from the others.
    const auto one = [&](ReportOptionsWindow &w, const QString &subject) {
        w.setRecord(subject);
        ticked(w);
        expectReadable(printed([&] { w.print(); }), w.windowTitle() + " " + subject);
    };
    frmProcessPrint process;
    // The subjects in this test are picked by query for having something to print: a process with
    // a cost, a committee with an appointment date, a customer linked to a process. An empty
    // record would pass the rules too easily.
    one(process, db().scalar("SELECT process_name FROM process WHERE cyclecost > 0 LIMIT 1").toString());
    frmCommitteePrint committee;
    one(committee,
        db().scalar("SELECT committee_title FROM committeemember WHERE appointmentdate IS NOT NULL LIMIT 1").toString());
    frmCustomerPrint customer;
    one(customer, db().scalar("SELECT customer FROM process_customer LIMIT 1").toString());
    // The department options print one section at a time.
    for (const QString box :
         {"chkHeader", "chkObjectives", "chkPEST", "chkProcesses", "chkResources", "chkIndicators", "chkSWOT"}) {
        // A new window for each turn, so that no box ticked earlier adds its section to this one.
        frmDeptPrint department;
        department.setRecord("Production");
        department.show();
        department.box(box)->setChecked(true);
        expectReadable(printed([&] { department.print(); }), "Department Report " + box);
    }
}

// Every orphan list and league prints each name whole, however wide, with its headings.
TEST_F(PrintedReports, OrphanListsAndLeaguesPrintWideNamesWhole)
{
    // Two kinds of width in one name: ordinary words that can wrap at blanks, and a run of 60
    // broad letters that offers no blank to wrap at.
    const QString wide = "Finance and Administration of the Northern Region Distribution Warehouse Number Seven "
                         "and its Annexe "
                         + QString(60, QChar('W'));
    // The name goes into five tables because the windows below list different kinds of record. The
    // rows are live and are given no links, which is what puts them on the orphan lists.
    db().exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES (?, '', 'A')", {wide});
    db().exec("INSERT INTO kpis (Name, recstate) VALUES (?, 'A')", {wide});
    db().exec("INSERT INTO process (process_name, recstate) VALUES (?, 'A')", {wide});
    db().exec("INSERT INTO resources (res_desc, recstate) VALUES (?, 'A')", {wide});
    db().exec("INSERT INTO objectives (objective_name, recstate) VALUES (?, 'A')", {wide});

    // Wrapping can put a break anywhere in a long name, even inside the run of W, so blanks are
    // taken out of both the page text and the expected text before they are compared.
    const QRegularExpression blanks("\\s");
    for (const char *form : {"frmKPIOrphan", "frmProcessOrphan", "frmResourceOrphan", "frmObjectiveOrphan",
                             "frmDeptOrphan", "frmSWOTLeague", "frmPESTLeague"}) {
        QWidget *w = WindowRegistry::openWindow(form);
        ASSERT_NE(w, nullptr) << form;
        int withWide = 0;
        for (Grid *grid : w->findChildren<Grid *>()) {
            // A grid without rows has no names to compare, so it is passed over; the count after
            // the loop makes sure that not all of a window's grids were.
            if (grid->rows() == 0)
                continue;
            const QString title = QString(form) + " " + grid->objectName();
            QString text = printed([&] { grid->printWithDialog(title, w); }).join(' ');
            text.remove(blanks);
            for (int c = 0; c < grid->columnCount(); ++c)
                EXPECT_TRUE(text.contains(QString(grid->heading(c)).remove(blanks))) << qPrintable(title) << c;
            for (int r = 0; r < grid->rows(); ++r)
                EXPECT_TRUE(text.contains(grid->cellText(r, 0).remove(blanks))) << qPrintable(title) << r;
            // Counts the rows holding the wide name, each true comparison adding one. Without it
            // the checks above could pass on short names alone.
            for (int r = 0; r < grid->rows(); ++r)
                withWide += grid->cellText(r, 0).trimmed() == wide;
        }
        EXPECT_GT(withWide, 0) << form; // the wide name went through this window's lists
    }
}

// Words of the report service's own (its groups and section keys) that no report prints as a
// title or a heading.
const QStringList kInternalWords = {"Header",
                                    "ProcessOP",
                                    "Process",
                                    "Objective",
                                    "Indicator",
                                    "PEST",
                                    "SWOT",
                                    "Main Objective",
                                    "Main Process Simple",
                                    "Link",
                                    "ProcessOr",
                                    "Organisation",
                                    "Organisation Structure",
                                    "Profile",
                                    "Personnel Record",
                                    "Dept Person Record",
                                    "Dept Process",
                                    "Committee",
                                    "Customer",
                                    "Resources",
                                    "KPI"};

// Every report the program prints through its report service bears a title saying what it is, its
// sections headed in words, and its dates in the one format.
TEST_F(PrintedReports, EveryReportHasATitleSayingWhatItIsAndHeadingsInWords)
{
    // Goes through the service's own table of sections, so a newly added section is checked
    // without touching this test. Inside the loop the name section means the key and hides the
    // fixture's method.
    for (const auto &[group, section] : CatalogueReport::sections()) {
        const QString heading = CatalogueReport::heading(group, section);
        EXPECT_FALSE(kInternalWords.contains(heading)) << qPrintable(group + " / " + section + ": " + heading);
    }

    const QString kpi = "Customer Satisfaction Score";
    const QString objective = "Delight Every Customer";
    // This process is used three times: the process report prints it, the decision below is stored
    // under it, and the decision window is opened with it.
    const QString process = db().scalar("SELECT process_name FROM process WHERE cyclecost > 0 LIMIT 1").toString();
    const QString committee = db().scalar("SELECT committee_title FROM committee LIMIT 1").toString();
    // The decision window further down asks for this very name under the same process, so both
    // texts must be changed together.
    db().exec("INSERT INTO tblprocess_or (process_name, or_name, preferedoption) VALUES (?, 'Kiln or air dry', 'Kiln')",
              {process});

    // Making the window and printing it are separate steps, so the loop can own the window in
    // between. print is handed what make returned, which is null for the task list, as that report
    // writes to the PDF without a window.
    struct Case
    {
        QString what;
        std::function<QWidget *()> make; // the window (owned by the test), or none
        std::function<void(QWidget *)> print;
        QString title;
    };
    // An empty subject means a catalogue, which has no record to set. The window is handed back so
    // that a row can make and prepare it in one expression.
    const auto options = [](ReportOptionsWindow *w, const QString &subject = {}) {
        if (!subject.isEmpty())
            w->setRecord(subject);
        ticked(*w);
        return w;
    };
    // The cast is not checked at run time, so this may be paired only with a make that returns a
    // ReportOptionsWindow.
    const auto viaOptions = [](QWidget *w) { static_cast<ReportOptionsWindow *>(w)->print(); };
    const auto kpiOptions = [](KpiReportOptions *w) {
        w->show();
        for (QCheckBox *box : w->findChildren<QCheckBox *>())
            box->setChecked(true);
        return w;
    };
    // Finds the button by its object name, which lets windows of unrelated types share this step.
    const auto click = [](QWidget *w) { w->findChild<QAbstractButton *>("cmdPrint")->click(); };
    // The rows refer to the local texts above by reference, so the list must not outlive this
    // test.
    std::vector<Case> cases = {
        {"organisation catalogue", [&] { return options(new frmDeptCatalogue); }, viaOptions, "Organisation Catalogue"},
        {"key personnel", [&] { return options(new frmKeyPersonnelCatalogue); }, viaOptions, "Key Personnel Catalogue"},
        {"KPI catalogue", [&] { return kpiOptions(new frmKPICatalogue); },
         [](QWidget *w) { static_cast<KpiReportOptions *>(w)->print(); }, "Performance Indicator Catalogue"},
        {"KPI report",
         [&] {
             auto *w = new frmKPIPrint;
             w->setRecord(kpi);
             return kpiOptions(w);
         },
         [](QWidget *w) { static_cast<KpiReportOptions *>(w)->print(); }, "Performance Indicator Report: " + kpi},
        {"objective catalogue",
         [] {
             auto *w = new frmObjCatalogue;
             w->show();
             w->chkCurrentCatalogue->setChecked(true);
             return w;
         },
         [](QWidget *w) { static_cast<frmObjCatalogue *>(w)->print(); }, "Objective Catalogue"},
        {"objective report", [] { return WindowRegistry::openWindow("frmObjective"); },
         [&](QWidget *w) {
             auto *o = static_cast<frmObjective *>(w);
             // Steps through the records until the name matches, ten steps at the most.
             for (int i = 0; i < 10 && trimSpaces(o->txtObjectiveName->text()) != objective; ++i)
                 o->moveNext();
             // A failure here leaves only this lambda. Nothing is printed then, and the loop below
             // goes on to the next report.
             ASSERT_EQ(trimSpaces(o->txtObjectiveName->text()), objective);
             // printTab() comes after the switch to the tab whose printout is wanted.
             o->tabObjective->setCurrentIndex(frmObjective::Description);
             o->printTab();
         },
         "Objective Report: " + objective},
        {"objective task list", [] { return nullptr; },
         [&](QWidget *) { ObjectiveTaskListReport(objective).printToPdf(pdf); }, "Objective Task List " + objective},
        {"resource catalogue", [&] { return options(new frmResCatalogue); },
         [](QWidget *w) { static_cast<frmResCatalogue *>(w)->report(); }, "Resource Catalogue"},
        {"resource report", [&] { return options(new frmResourcePrint, "CNC Router"); },
         [](QWidget *w) { static_cast<frmResourcePrint *>(w)->report(); }, "Resource Report: CNC Router"},
        {"process report", [&] { return options(new frmProcessPrint, process); }, viaOptions,
         "Process Report: " + process},
        {"customer catalogue", [&] { return options(new frmCustomerCatalogue); }, viaOptions, "Customer Catalogue"},
        {"customer report", [&] { return options(new frmCustomerPrint, "Greenacre Garden Centres"); }, viaOptions,
         "Customer Report: Greenacre Garden Centres"},
        {"committee report", [&] { return options(new frmCommitteePrint, committee); }, viaOptions,
         "Committee Report: " + committee},
        {"department process notes",
         [] {
             auto *w = new frmDeptProcessDescription;
             w->SetData("Production", "Take Customer Order");
             w->show();
             return w;
         },
         [](QWidget *w) { static_cast<frmDeptProcessDescription *>(w)->print(); }, "Department Process Relationship"},
        {"process link notes",
         [] {
             auto *w = new frmProcessRelShow;
             w->SetData("Take Customer Order", "Plan Production Run");
             w->show();
             return w;
         },
         click, "Communication Link Notes"},
        {"organisation link notes",
         [] {
             auto *w = new frmDeptRelShow;
             w->SetData("Customer Service", "Finishing and Assembly");
             w->show();
             return w;
         },
         click, "Communication Link Notes"},
        {"process decision",
         [&] {
             // Built like the other note windows: the pair it describes is set first, then it is
             // shown, and printing is left to the button.
             auto *w = new frmPorcessorShow;
             w->SetData(process, "Kiln or air dry");
             w->show();
             return w;
         },
         click, "Process Decision Report"},
    };
    for (const char *box :
         {"chkHeader", "chkObjectives", "chkPEST", "chkProcesses", "chkResources", "chkIndicators", "chkSWOT"}) {
        // The box name is captured by value, because the loop variable is gone by the time the row
        // is run. The seven rows expect the same title, whichever section is ticked.
        cases.push_back({QString("department report ") + box,
                         [box] {
                             auto *w = new frmDeptPrint;
                             w->setRecord("Production");
                             w->show();
                             w->box(box)->setChecked(true);
                             return w;
                         },
                         viaOptions, "Department Report: Production"});
    }

    // Each report is made, printed and dropped before the next. Its first page must open with the
    // title and then a blank, so a title that merely starts alike, such as a plural, does not
    // pass.
    for (const Case &c : cases) {
        // Takes over the window and deletes it at the end of the turn; a null pointer is fine
        // here.
        std::unique_ptr<QWidget> window(c.make());
        const QStringList pages = printed([&] { c.print(window.get()); });
        expectReadable(pages, c.what);
        // The empty print has already been reported by expectReadable(), which returns here all
        // the same; pages.first() needs a page to exist.
        if (pages.isEmpty())
            continue;
        // The title heads the first page (a long one wraps).
        EXPECT_TRUE(pages.first().simplified().startsWith(c.title + ' ')) << qPrintable(c.what + "\n" + pages.first());
        for (const QString &page : pages) {
            // Compares whole lines, so "Customer" standing alone as a heading fails while
            // "Customer Report: Greenacre Garden Centres" passes.
            for (const QString &line : page.split('\n'))
                EXPECT_FALSE(kInternalWords.contains(line.trimmed())) << qPrintable(c.what + ": " + line);
        }
    }
}

TEST_F(PrintedReports, TheCustomerReportsListEachServingProcessOnce)
{
    const QString greenacre = "Greenacre Garden Centres";
    // Take Customer Order serves Greenacre under a second top process too; a deleted link serves no one.
    db().exec("INSERT INTO process_customer (parent_process, process_name, customer, recstate) "
              "VALUES ('Plan Production Run', 'Take Customer Order', ?, '.')",
              {greenacre});
    db().exec("INSERT INTO process_customer (parent_process, process_name, customer, recstate) "
              "VALUES ('Make and Deliver Garden Furniture', 'Inspect and Pack', ?, 'D')",
              {greenacre});
    // The names expected exactly once each. Take Customer Order is the telling one, as it has more
    // than one link to this customer and would show twice if links were listed instead of
    // processes.
    const QStringList served = {"Make and Deliver Garden Furniture", "Take Customer Order", "Deliver to Customer"};

    frmCustomerPrint one;
    one.setRecord(greenacre);
    one.show();
    one.chkCustomerInterface->setChecked(true);
    const QString report = printed([&] { one.print(); }).join('\n');
    const QString links = report.mid(report.indexOf("Customer Process Links"));
    ASSERT_FALSE(links.isEmpty()) << qPrintable(report);
    // Counts only lines made up of the name and nothing else, so a mention of the process inside a
    // sentence does not raise the count.
    for (const QString &process : served)
        EXPECT_EQ(links.count(QRegularExpression("^" + process + "$", QRegularExpression::MultilineOption)), 1)
            << qPrintable(process + "\n" + links);
    EXPECT_FALSE(links.contains("Inspect and Pack"));
    EXPECT_TRUE(links.contains("Service Delivered: Weekly order schedule confirmed by e-mail."));

    // The catalogue lists Greenacre's processes the same way, before the next customer's.
    frmCustomerCatalogue all;
    all.show();
    all.chkCustomerInterface->setChecked(true);
    const QString catalogue = printed([&] { all.print(); }).join('\n');
    // Looks for the customer's name on a line of its own, which is the start of its entry, not a
    // mention elsewhere in the catalogue.
    const qsizetype from = catalogue.indexOf(
        QRegularExpression("^" + greenacre + "$", QRegularExpression::MultilineOption));
    const qsizetype to = catalogue.indexOf("Hollybank Hotels Group", from);
    // Both ends are checked before the text between them is cut out; otherwise the counts below
    // could be taken over the wrong stretch.
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    const QString block = catalogue.mid(from, to - from);
    for (const QString &process : served)
        EXPECT_EQ(block.count(QRegularExpression("^" + process + "$", QRegularExpression::MultilineOption)), 1)
            << qPrintable(block);
}

TEST_F(PrintedReports, TheObjectiveCatalogueStartsWithAnObjectiveAndListsItsSuccessFactors)
{
    // The row a new model is seeded with, and an objective whose factors are kept only in the CSF table.
    db().exec("INSERT INTO objectives DEFAULT VALUES");
    db().exec("UPDATE objectives SET csf = NULL WHERE objective_name = 'Grow Garden Furniture Sales'");

    frmObjCatalogue w;
    w.show();
    w.chkCurrentCatalogue->setChecked(true);
    const QStringList pages = printed([&] { w.print(); });
    expectReadable(pages, "Objective Catalogue");
    const QString text = pages.join('\n');
    // Captures what follows the label up to the end of the line. An objective without a name would
    // add an empty entry to the list.
    static const QRegularExpression titles("^Objective Title:(.*)$", QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch &m : titles.globalMatch(text))
        names << m.captured(1).trimmed();
    // The whole list is compared, order included, so an extra, missing or misplaced objective
    // fails. The unnamed row added above must leave no trace.
    EXPECT_EQ(names, (QStringList{"Delight Every Customer", "Develop Our People", "Grow Garden Furniture Sales",
                                  "Launch a Sustainable Product Range", "Reduce Timber Waste"}));

    const qsizetype grow = text.indexOf("Objective Title: Grow Garden Furniture Sales");
    // Cuts from the first factors heading after this objective's title up to the targets heading,
    // so another objective's factors cannot stand in for these.
    const QString factors = text.mid(text.indexOf("Critical Success Factors", grow)).section("Objective Targets", 0, 0);
    // Compared with single blanks, as the page wraps the text. The second factor has no actual
    // date, and its label is expected to be left out altogether, not printed with nothing after
    // it.
    EXPECT_EQ(factors.simplified(),
              "Critical Success Factors Trade accounts kept: Keep every garden centre account we have. Planned Date "
              "In: 30 June 2025 Actual Date In: 20 June 2025 Online shop orders: Take a fifth of sales through the "
              "online shop. Planned Date In: 31 December 2025")
        << qPrintable(factors);
}

} // namespace
