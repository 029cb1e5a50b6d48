// The organisation catalogue of a model large enough that the whole report runs past two thousand
// four hundred pages, where a report laid out as one document at the printer's resolution
// overflows its coordinates and prints as a single blank page.
#include "../../tools/largemodel.h"

#include "forms/catalogreport.h"
#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "organisation/deptreports.h"
#include "organisation/frmdeptprint.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace zerv;

TEST(LargeOrganisationCatalogue, EverySectionPrintsWholePastTheLengthOneLaidOutDocumentCanHold)
{
    test::TestFolder folder;
    test::ScriptedMessages msgs;
    const QString path = folder.filePath("zerv_Large.mdb");
    // The departments, processes and KPIs of the large model; few link rows, which the catalogue
    // does not print.
    largemodel::Sizes sizes;
    sizes.links = 2000;
    sizes.hubLinks = 2;
    largemodel::makeLargeModel(path, sizes);
    {
        Database db(path, Database::OpenMode::ReadWrite);
        for (const char *objective : {"Grow \"Key\" Accounts", "Cut Waste"})
            db.exec("INSERT INTO objectives (objective_name, quadrant, recstate) VALUES (?, 'Economic', '.')",
                    {objective});
    }
    session().openDatabase(path);
    RegisterDeptReportSections();
    const QString pdf = folder.filePath("catalogue.pdf");
    CatalogueReportJob::setOutputFile(pdf);

    frmDeptCatalogue w;
    w.show();
    for (QCheckBox *box : w.boxes())
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_EQ(w.tickedSections().size(), 6);
    QTest::mouseClick(w.cmdReport, Qt::LeftButton);
    CatalogueReportJob::setOutputFile({});

    EXPECT_TRUE(msgs.seen().isEmpty()) << qPrintable(msgs.lastText());
    const QStringList pages = test::pdfPages(pdf);
    EXPECT_GT(pages.size(), 2400);
    const int live = int(DeptRelationsStore::leagueRows(League::Swot).size());
    ASSERT_GT(live, 4000);
    int departmentLines = 0;
    QString text;
    static const QRegularExpression department("^Department: ", QRegularExpression::MultilineOption);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages.at(p).contains(QRegularExpression("[A-Za-z]"))) << "page " << p + 1 << " is empty";
        departmentLines += int(pages.at(p).count(department));
        text += pages.at(p);
    }
    // Every department under each of the five sections that list departments.
    EXPECT_EQ(departmentLines, 5 * live);
    for (const QString heading : {"Description and Mission", "Planned Objectives", "Process Catalogue (Owned)",
                                  "PEST Analysis", "Indicators", "SWOT Analysis"})
        EXPECT_TRUE(text.contains("\n" + heading + "\n")) << qPrintable(heading);
    const QString last = DeptRelationsStore::leagueRows(League::Swot).last().at(0).toString();
    EXPECT_EQ(text.count("Department: " + last + "\n"), 5) << qPrintable(last);
    session().closeDatabase();
}
