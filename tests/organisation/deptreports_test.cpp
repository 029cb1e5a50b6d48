#include "support/modelfixture.h"

#include "forms/catalogreport.h"
#include "organisation/deptrelationsstore.h"
#include "organisation/deptreports.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

struct DeptReportTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        RegisterDeptReportSections();
        CatalogueReportJob::setOutputFile(folder.filePath("report.pdf"));
    }
    void TearDown() override
    {
        CatalogueReportJob::setOutputFile({});
        OpenModelFixture::TearDown();
    }
};

} // namespace

// The catalogue reads the departments' fields once for all of them; each department's part is what
// its own report prints, a live row found before one marked deleted under the same title.
TEST_F(DeptReportTest, TheCatalogueOfEveryDepartmentPrintsWhatEachOwnReportPrints)
{
    add("departments", {{"dept_title", "Sales"}, {"Contact", "Ann"}, {"budget", 1200.5}, {"political", "Calm"},
                        {"strengths", "Staff"}, {"recstate", "."}});
    add("departments", {{"dept_title", "Stores"}, {"Contact", "Gone"}, {"recstate", "D"}});
    add("departments", {{"dept_title", "STORES"}, {"Contact", "Bob"}, {"threats", "Damp"}, {"recstate", "A"}});
    add("departments", {{"dept_title", "Audit "}, {"fax", "0123"}, {"recstate", "E"}});
    const auto sectionText = [](const QString &group, const QString &section, const QString &subject, bool all) {
        CatalogueReportJob job("t");
        CatalogueReport r;
        r.setReportGroup(group);
        r.setSubject(subject);
        r.setSectionTitle(section);
        r.setScope(all);
        r.run();
        return job.sections().isEmpty() ? QString() : job.sections().first().second;
    };
    QStringList titles;
    for (const QVariantList &row : DeptRelationsStore::leagueRows(League::Swot))
        titles << row.at(0).toString();
    ASSERT_GE(titles.size(), 3);
    QString everything;
    for (const auto &[group, section] : {std::pair{"Organisation", "Header"}, {"PEST", "PEST"}, {"SWOT", "SWOT"}}) {
        QString each;
        for (const QString &title : titles)
            each += sectionText(group, section, title, false);
        const QString catalogue = sectionText(group, section, "Catalogue", true);
        EXPECT_EQ(catalogue, each) << section;
        everything += catalogue;
    }
    for (const char *printed : {"Ann", "Bob", "Calm", "Staff", "Damp"})
        EXPECT_TRUE(everything.contains(printed)) << printed;
    EXPECT_FALSE(everything.contains("Gone"));
}
