// What the sections of one print read once for all of them: one of each type, let go once the
// report is printed.

#include "forms/catalogreport.h"
#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zerv;

namespace {

template<typename Tag>
struct Counted
{
    Counted() { ++alive; }
    ~Counted() { --alive; }
    Counted(const Counted &) = delete;
    Counted &operator=(const Counted &) = delete;
    static inline int alive = 0;
};

struct Names : Counted<Names>
{
    QStringList names;
};

struct Totals : Counted<Totals>
{
    QList<int> totals;
};

} // namespace

TEST(CatalogueJobShared, EachTypeKeepsItsOwnRowsUntilThePrintIsMade)
{
    test::TestFolder folder;
    const QString pdf = folder.filePath("report.pdf");
    CatalogueReportJob::setOutputFile(pdf);
    {
        CatalogueReportJob job(QStringLiteral("Shared"));
        job.shared<Names>().names << QStringLiteral("Margin");
        job.shared<Totals>().totals << 12;
        EXPECT_EQ(job.shared<Names>().names, QStringList{QStringLiteral("Margin")});
        EXPECT_EQ(job.shared<Totals>().totals, QList<int>{12});
        EXPECT_EQ(Names::alive, 1);
        EXPECT_EQ(Totals::alive, 1);

        job.addSection(QStringLiteral("Heading"), QStringLiteral("Line\n"));
        EXPECT_TRUE(job.finish(nullptr));
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(Names::alive, 0);
        EXPECT_EQ(Totals::alive, 0);
    }
    {
        // A print that never comes lets them go with the job.
        CatalogueReportJob job(QStringLiteral("Not printed"));
        job.shared<Names>();
        EXPECT_EQ(Names::alive, 1);
    }
    EXPECT_EQ(Names::alive, 0);
    CatalogueReportJob::setOutputFile({});
}
