/*
 * Runs the one-resource report window and the catalogue window, and checks which sections are
 * printed, in what order and for which subject. The real section writers produce an actual PDF in
 * the fixture's folder; record() then replaces them with writers that only note their request in
 * seen. The writers and the output file are set through static calls, so SetUp and TearDown have
 * to put both back around each test.
 */
#include "resourcefixture.h"

#include "forms/catalogreport.h"
#include "resources/frmresourceprint.h"
#include "resources/resourcereports.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

struct ResourceReportTest : ResourceFixture
{
    void SetUp() override
    {
        ResourceFixture::SetUp();
        RegisterResourceReportSections();
        pdf = folder.filePath("report.pdf");
        CatalogueReportJob::setOutputFile(pdf);
    }
    // The recording writers hold a pointer to this fixture, so the real ones are registered again
    // before it goes. Otherwise a later report could call into a destroyed object.
    void TearDown() override
    {
        CatalogueReportJob::setOutputFile({});
        RegisterResourceReportSections();
        ResourceFixture::TearDown();
    }
    // Every section records what it was handed.
    void record()
    {
        // Adding a writer under a section name already in use replaces the earlier one, so the
        // order of the sections stays as it was.
        for (const QString &section : resourceReportSections())
            CatalogueReport::addWriter("Resources", section, [this, section](const CatalogueRequest &r) {
                seen << section + ": " + r.subject + (r.allRecords ? " all" : " one");
                return QString("text\n");
            });
    }
    static void tickAll(QWidget &w)
    {
        for (QCheckBox *box : w.findChildren<QCheckBox *>())
            box->setChecked(true);
    }
    QString pdf;
    QStringList seen;
};

TEST_F(ResourceReportTest, OneResourcePrintsTheTickedSectionsInRunOrderAsOneReport)
{
    frmResourcePrint w;
    w.setRecord(" Lathe ");
    w.show();
    EXPECT_EQ(w.txtDeptTitle1->text(), "Lathe");
    EXPECT_EQ(w.windowTitle(), "Travonel Resource Report Utility");

    // The real sections, as the job gathers them.
    tickAll(w);
    // This run must come before record(), as it is the one that takes the real sections through to
    // a file with content.
    ASSERT_TRUE(w.report());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 0);

    record();
    // The subject is whatever the box holds, trimmed; it need not be the record that was set or
    // any stored title.
    w.txtDeptTitle1->setText("  Anything typed ");
    ASSERT_TRUE(w.report());
    EXPECT_EQ(seen, (QStringList{"Resource Description: Anything typed one",
                                 "Complex Resource Description: Anything typed one",
                                 "Resource Task Descriptions: Anything typed one",
                                 "Resource Monitoring Indicators Descriptions: Anything typed one"}));

    // Reset unticks the simple profile and the task list only.
    w.reset();
    EXPECT_FALSE(w.chkHeader->isChecked());
    EXPECT_TRUE(w.chkResourceProfileComplex->isChecked());
    EXPECT_FALSE(w.chkObjectives->isChecked());
    EXPECT_TRUE(w.chkResourceIndicators->isChecked());
}

TEST_F(ResourceReportTest, TheCatalogueCoversEveryResourceWithItsSubjectWords)
{
    record();
    frmResCatalogue w;
    w.show();
    w.chkResourceProfileComplex->setChecked(true);
    w.chkObjectives->setChecked(true);
    ASSERT_TRUE(w.report());
    // The two subjects differ in the case of their first letter, and the comparison is exact, so
    // both spellings matter.
    EXPECT_EQ(seen,
              (QStringList{"Complex Resource Description: No one all", "Resource Task Descriptions: no one all"}));
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(ResourceReportTest, TheTitleBoxFollowsTheResourceItWasGiven)
{
    // A "?" leaves the box empty, an unknown title puts the message in it, and a match in another
    // letter case shows the title as stored.
    const std::pair<const char *, const char *> cases[] = {{"?", ""},
                                                           {"Nobody", "No Resource Sent!"},
                                                           {"lathe tool", "Lathe Tool"}};
    for (const auto &[given, shown] : cases) {
        frmResourcePrint w;
        w.setRecord(given);
        w.show();
        EXPECT_EQ(w.txtDeptTitle1->text(), shown) << given;
    }
}

TEST_F(ResourceReportTest, NothingPrintsWithoutResourcesOrTicks)
{
    record();
    frmResourcePrint w;
    w.setRecord("Lathe");
    w.show();
    // Resources still exist at this point, so the missing ticks alone cause the refusal. Below it
    // is the other way round: everything is ticked and the table is empty.
    EXPECT_FALSE(w.report()); // nothing ticked
    tickAll(w);
    db().exec("DELETE FROM resources");
    EXPECT_FALSE(w.report());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
