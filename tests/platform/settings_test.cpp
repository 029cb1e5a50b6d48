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
