#include "platform/settings.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(Settings, ReadsDefaultsAndStoresValuesInTheTestFolder)
{
    test::TestFolder folder;
    EXPECT_EQ(Settings::value("Data", "datapath", "No Default File"), "No Default File");
    Settings::setValue("Data", "datapath", "/tmp/x.mdb");
    EXPECT_EQ(Settings::value("Data", "datapath", "No Default File"), "/tmp/x.mdb");
    Settings::setPositionValue("frmDept", "1,2,3,4");
    EXPECT_EQ(Settings::positionValue("frmDept"), "1,2,3,4");
    EXPECT_TRUE(QFile::exists(folder.filePath("settings/ZERV.ini")));
    EXPECT_TRUE(QFile::exists(folder.filePath("settings/HalvernApp.ini")));
}

#include "platform/systeminfo.h"

TEST(SystemInfo, FileExistsAndMonthLastDay)
{
    test::TestFolder folder;
    QFile f(folder.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(f.fileName()));
    EXPECT_FALSE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(folder.filePath("missing")));
    EXPECT_EQ(MonthLastDay(2, 2024), QDate(2024, 2, 29));
    EXPECT_EQ(MonthLastDay(2, 2023), QDate(2023, 2, 28));
    EXPECT_EQ(MonthLastDay(12, 2023), QDate(2023, 12, 31));
    EXPECT_EQ(MonthLastDay(4, 2023), QDate(2023, 4, 30));
}
