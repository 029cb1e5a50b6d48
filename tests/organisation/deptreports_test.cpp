/*
 * Checks the text of the department report sections, comparing the catalogue of all departments
 * with the reports of single ones and with the parents the organisation chart would give. Sections
 * are registered and an output file set before each test. A CatalogueReportJob then gathers what
 * CatalogueReport::run() produces, and the tests read that text from the job instead of opening
 * the file.
 */
#include "support/modelfixture.h"

#include "forms/catalogreport.h"
#include "organisation/deptrelationsstore.h"
#include "organisation/deptreports.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// The base class goes first in SetUp because the report path lies in its folder. TearDown runs the
// other way round, and clears the static output path before the base class closes down.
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
    add("departments", {{"dept_title", "Sales"},
                        {"Contact", "Ann"},
                        {"budget", 1200.5},
                        {"political", "Calm"},
                        {"strengths", "Staff"},
                        {"recstate", "."}});
    add("departments", {{"dept_title", "Stores"}, {"Contact", "Gone"}, {"recstate", "D"}});
    // Has the same title as the deleted row above when case is ignored. The live row must win
    // although it was stored later, so Bob is printed and "Gone" is not.
    add("departments", {{"dept_title", "STORES"}, {"Contact", "Bob"}, {"threats", "Damp"}, {"recstate", "A"}});
    add("departments", {{"dept_title", "Audit "}, {"fax", "0123"}, {"recstate", "E"}});
    // Runs one section and returns its text, or an empty string if nothing was produced. The
    // report is never handed the job, so the job has to be created before run() and kept until its
    // sections are read.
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
    // The league gives the titles in title order, which the catalogue has to follow for the joined
    // texts to be equal.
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
    // Two empty texts would also be equal, so this makes sure that the departments' fields really
    // were printed.
    for (const char *printed : {"Ann", "Bob", "Calm", "Staff", "Damp"})
        EXPECT_TRUE(everything.contains(printed)) << printed;
    EXPECT_FALSE(everything.contains("Gone"));
}

// A department whose row names no parent prints the parent the organisation chart draws it under:
// the first live structure link into it from the head or an internal department. A parent the row
// holds prints as it is.
TEST_F(DeptReportTest, TheCataloguePrintsTheParentTheChartShowsWhereTheRowHoldsNone)
{
    for (const auto &[title, layer, parent] : {std::tuple{"Head Office", "ORGANISATIONAL HEAD", ""},
                                               {"Works", "Internal Dept", ""},
                                               {"Paint Shop", "Internal Dept", ""},
                                               {"Stores", "Internal Dept", "Works"},
                                               {"Saw Mill", "Supplier", ""},
                                               {"Loose", "Internal Dept", ""},
                                               {"Old Works", "Internal Dept", ""}})
        add("departments", {{"dept_title", title}, {"layer_desc", layer}, {"Parent", parent}, {"recstate", "A"}});
    db().exec("UPDATE departments SET recstate = 'D' WHERE dept_title = 'Old Works'");
    // The order of these links decides the result. For Paint Shop the first comes from a supplier,
    // the second is itself deleted, the third starts at a deleted department, and the fourth, from
    // "Works " with a trailing blank, is the first that counts. The later link from Head Office
    // comes too late.
    for (const auto &[source, dest, state] : {std::tuple{"Head Office", "Works", "E"},
                                              {"Saw Mill", "Paint Shop", "."},
                                              {"Head Office", "Paint Shop", "D"},
                                              {"Old Works", "Paint Shop", "."},
                                              {"Works ", "Paint Shop", "A"},
                                              {"Head Office", "Paint Shop", "A"},
                                              {"Head Office", "Stores", "A"},
                                              {"Saw Mill", "Loose", "."}})
        add("tblorganisationstructure", {{"source_entity", source}, {"dest_entity", dest}, {"recstate", state}});
    const struct
    {
        const char *department;
        const char *parent;
    } cases[] = {
        {"Works", "Head Office"}, // drawn under the head
        {"Paint Shop", "Works"},  // the first live link from a department the chart walks
        {"Stores", "Works"},      // the row's own parent
        {"Loose", ""},            // only a supplier's link: no parent
        {"Head Office", ""},
    };
    CatalogueReportJob job("t");
    CatalogueReport r;
    r.setReportGroup("Organisation");
    r.setSubject("Catalogue");
    r.setSectionTitle("Header");
    r.setScope(true);
    r.run();
    ASSERT_EQ(job.sections().size(), 1);
    const QString text = job.sections().first().second;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.department);
        // The line break in the pattern ends the title, so a longer title beginning with the same
        // words cannot match.
        const qsizetype at = text.indexOf(QString("Department: %1\n").arg(c.department));
        ASSERT_GE(at, 0);
        // With a parent, a blank and the name follow the colon; without one the line ends right at
        // the colon.
        const QString parentLine = QString("  Parent Department (if applicable):%1\n")
                                       .arg(*c.parent ? QString(" ") + c.parent : QString());
        // The first parent line after the department's heading must be the expected one. Searching
        // for the expected line alone could find that of a later department.
        EXPECT_EQ(text.indexOf("  Parent Department (if applicable):", at), text.indexOf(parentLine, at));
        // If neither line were found, both positions would be -1 and equal, so the line must also
        // exist.
        EXPECT_GE(text.indexOf(parentLine, at), 0);
    }
}
