/*
 * Drives the resource costs window against the fixture's database. A test first shapes a resource
 * row with SQL, then opens the window on that title, changes boxes between editView and saveView,
 * and reads the stored row and audit list back. The window's derived figures, available time and
 * depreciation, are checked both on screen and in the row, since showing a figure and storing it
 * are separate steps.
 */
#include "resourcefixture.h"

#include "forms/controls.h"
#include "resources/frmresourcecosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

// An 8-hour working day.
struct CostsTest : ResourceFixture
{
    void SetUp() override
    {
        ResourceFixture::SetUp();
        add("sysconf", {{"standardworkingdayhours", 8}});
    }
    // The keys go in before load, which looks up the record they name. The caller owns the window,
    // so it is destroyed at the end of the test.
    std::unique_ptr<frmResourceCosts> open(const QString &title)
    {
        auto w = std::make_unique<frmResourceCosts>();
        w->setKeys({title, "Records"});
        w->load();
        return w;
    }
};

TEST_F(CostsTest, ShowsAvailabilityAndDepreciationAndSavesThem)
{
    // Value each 1000 and residual 100, in ten-thousandths.
    db().exec("UPDATE resources SET daysperweek = 5, HoursPerDay = 7.5, weeksperyear = 46, servicelife = 7, "
              "residualvalue = 1000000, valueeach = 10000000, originaltime = 2850 WHERE res_desc = 'Lathe'");
    auto w = open("Lathe");
    EXPECT_EQ(w->windowTitle(), "Travonel, Resource Cost and Value Definition");
    // Despite its name, this box shows the daysperweek column.
    EXPECT_EQ(w->pvnDaysPerYear->value(), 5);
    EXPECT_EQ(w->pvnHoursPerDay->value(), 7.5);
    // 900 / 7 is 128.5714..., which the box holds rounded to two decimals.
    EXPECT_EQ(w->curDepreciation->value(), 128.57); // (1000 - 100) / 7
    EXPECT_TRUE(w->chkIsFixedAsset->isChecked());
    EXPECT_FALSE(w->chkIsRawMaterial->isChecked());
    EXPECT_EQ(value(lathe, "depreciation").toDouble(), 0); // showing writes nothing

    ASSERT_TRUE(w->editView());
    ASSERT_TRUE(w->saveView());
    // Days a week by hours a day by weeks a year, in minutes: 5 * 7.5 * 46 * 60 = 103500.
    EXPECT_EQ(value(lathe, "availabletime").toDouble(), 103500);
    EXPECT_EQ(value(lathe, "originaltime").toDouble(), 2850); // no longer written
    // Depreciation is stored as the plain amount, not in ten-thousandths like valueeach and
    // residualvalue.
    EXPECT_EQ(value(lathe, "depreciation").toDouble(), 128.57);
    EXPECT_EQ(value(lathe, "isfixedasset").toBool(), true);
    EXPECT_EQ(value(lathe, "recstate").toString(), "E");

    // No service life: the depreciation cannot be worked out, and the box keeps what it held.
    ASSERT_TRUE(w->editView());
    w->pvnDaysPerYear->setValue(4);
    w->pvnHoursPerDay->setValue(2);
    w->pvnServiceLife->setValue(0);
    ASSERT_TRUE(w->saveView());
    // The 46 weeks still come from the row, so the product is 22080; available time is worked out
    // again even though the depreciation cannot be.
    EXPECT_EQ(value(lathe, "availabletime").toDouble(), 4 * 2 * 46 * 60);
    EXPECT_EQ(w->curDepreciation->text(), "£128.57");
    EXPECT_EQ(value(lathe, "depreciation").toDouble(), 128.57);
    EXPECT_EQ(audit(), (QStringList{"Edit Lathe", "Edit Lathe"}));

    // ... nor what the user types there.
    ASSERT_TRUE(w->editView());
    // Selecting everything first makes the typed digits replace the old amount. Tab then leaves
    // the box, and the text is afterwards in its currency form. Service life is still 0, so no
    // calculated figure overwrites the typed one.
    QTest::keyClick(w->curDepreciation, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->curDepreciation, "25000");
    QTest::keyClick(w->curDepreciation, Qt::Key_Tab);
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(w->curDepreciation->text(), "£25,000.00");
    EXPECT_EQ(value(lathe, "depreciation").toDouble(), 25000);
}

TEST_F(CostsTest, NullsShowDefaultsAndAnAddStoresItsAvailableTime)
{
    db().exec("UPDATE resources SET servicelife = NULL, daysperweek = NULL, HoursPerDay = NULL, availabletime = NULL "
              "WHERE res_desc = 'Joiner'");
    auto w = open("Joiner");
    EXPECT_EQ(w->pvnServiceLife->value(), 1);
    EXPECT_EQ(w->pvnDaysPerYear->value(), 1);
    EXPECT_EQ(w->pvnHoursPerDay->value(), 1);
    ASSERT_TRUE(w->editView());
    ASSERT_TRUE(w->saveView());
    // The 1s shown for Null columns are for display only. Saving untouched boxes must not turn
    // them into real figures, nor derive an available time from them.
    for (const char *column : {"servicelife", "daysperweek", "HoursPerDay", "availabletime"})
        EXPECT_TRUE(value(joiner, column).isNull()) << column;

    // No resource has this title yet, so the save inserts a row, marked 'A' and audited as an Add,
    // where an existing row gets 'E' and an Edit.
    auto added = open("Bench Saw");
    ASSERT_TRUE(added->editView());
    added->pvnDaysPerYear->setValue(5);
    added->pvnHoursPerDay->setValue(7.5);
    ASSERT_TRUE(added->saveView());
    // The new row keeps the days and hours entered but has an available time of 0. The ifnull
    // accepts either Null or 0 in originaltime.
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Bench Saw' AND recstate = 'A' "
                    "AND availabletime = 0 AND daysperweek = 5 AND HoursPerDay = 7.5 AND ifnull(originaltime, 0) = 0"),
              1);
    EXPECT_EQ(audit(), (QStringList{"Edit Joiner", "Add Bench Saw"}));
}

} // namespace
