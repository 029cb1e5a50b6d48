/*
 * Checks how the detail windows' values are turned into stored ones and how a save chooses between
 * editing, adding and doing nothing. The first test calls the conversion rules with no model open;
 * the others run on the fixture's register and read the row back through findResource.
 * saveResource finds its row by trimmed title, so the tests can pass a title and never need a row
 * id.
 */
#include "resourcefixture.h"

#include "resources/resourcedetailstore.h"

using namespace zerv;
using namespace zerv::test;

namespace {

using Store = ResourceDetailStore;

// The window is part of the rule, so each case names one along with its column. An exact "." in a
// supplier box becomes "No Supplier!" and in a bin box "N/A", text is trimmed and then cut to the
// column's length, and an empty figure is stored as 0.0. The description window alone keeps its
// text untouched, spaces included.
TEST(ResourceDetailRules, BoxesAreStoredByTheirWindowsRules)
{
    const QString long25 = QString(25, 'b');
    const QString long250 = QString(250, 'p');
    struct Case
    {
        DetailWindow window;
        const char *column;
        QVariant box;
        QVariant stored;
    };
    const Case cases[] = {
        {DetailWindow::Description, "res_notes", " Oak, kiln dried ", " Oak, kiln dried "}, // as the box holds it
        {DetailWindow::Description, "res_rate", "", ""},
        {DetailWindow::Inventory, "supplier", ".", "No Supplier!"},
        {DetailWindow::Inventory, "alternatesupplier", " .", "."}, // only exactly "." stands for none
        {DetailWindow::Inventory, "supplier", " Timber Co ", "Timber Co"},
        {DetailWindow::Inventory, "binlocationmajor", ".", "N/A"},
        {DetailWindow::Inventory, "binlocationminor", long25, QString(20, 'b')},
        {DetailWindow::Inventory, "res_partno", long250, QString(200, 'p')},
        {DetailWindow::Inventory, "res_lotno", " L7 ", "L7"},
        {DetailWindow::Inventory, "currentstocklevel", 2.5, 2.5},
        {DetailWindow::Costs, "dofq", " Each ", "Each"},
        {DetailWindow::Costs, "maintenance", "", 0.0},
        {DetailWindow::Costs, "israwmaterial", false, false},
        {DetailWindow::Qualifications, "qualifications", "City and Guilds", "City and Guilds"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Store::storedValue(c.window, c.column, c.box), c.stored)
            << c.column << " " << c.box.toString().left(30).toStdString();
    // res_notes is no column of the costs window, so asking for it there throws instead of storing
    // the value by another window's rule.
    EXPECT_THROW(Store::storedValue(DetailWindow::Costs, "res_notes", "x"), DbError);
}

struct DetailStoreTest : ResourceFixture
{
    // The base SetUp has to run first, since it opens the model that add() writes to.
    void SetUp() override
    {
        ResourceFixture::SetUp();
        add("sysconf", {{"standardworkingdayhours", 8}});
    }
};

// The costs window's days a week and hours a day are stored as the resource window stores them, on
// an existing row and on an added one, with the minutes a year from the row's weeks a year.
TEST_F(DetailStoreTest, AvailabilityIsMinutesAYearOnBothPaths)
{
    // Money is written here in ten-thousandths, so 5000000 is a maintenance of 500. With the
    // fixture's capitation of 48000 that makes the cost base 48500.
    db().exec("UPDATE resources SET weeksperyear = 46, maintenance = 5000000 WHERE res_desc = 'Lathe'");
    const struct
    {
        const char *title;
        Availability shown;
        double minutes;
        double perMinute;
    } cases[] = {
        {"Lathe", {5, 7.5}, 103500, 48500.0 / 103500},  // 46 weeks; capitation 48000 and maintenance 500
        {"Lathe", {4.5, 7.25}, 90045, 48500.0 / 90045}, // fractional days and hours
        {"Lathe", {0, 8}, 0, 48500.0 / 90045},          // not available: the cost per minute stays
        {"Press", {5, 7.5}, 0, 0.0},                    // added: no weeks a year yet, so no cost
    };
    // The order of the cases matters, because the Lathe cases work on one row in turn. 46 weeks x
    // 5 days x 7.5 hours x 60 is 103500 minutes, and 46 x 4.5 x 7.25 x 60 is 90045. The third case
    // sets the minutes to 0 and expects the cost per minute left by the second.
    for (const auto &c : cases) {
        Store::saveResource(c.title, Store::availabilityValues(c.shown), "f");
        const std::optional<ResourceRecord> row = Store::findResource(c.title);
        ASSERT_TRUE(row) << c.title;
        EXPECT_DOUBLE_EQ(row->value("daysperweek").toDouble(), c.shown.days) << c.title;
        EXPECT_DOUBLE_EQ(row->value("HoursPerDay").toDouble(), c.shown.hours) << c.title;
        EXPECT_DOUBLE_EQ(row->value("availabletime").toDouble(), c.minutes) << c.title << " " << c.shown.days;
        // The stored cost has four decimal places, so it may differ from the exact quotient by up
        // to half of the last one: 48500 / 103500 is 0.46859... and is kept as 0.4686.
        EXPECT_NEAR(row->value("costperminute").toDouble(), c.perMinute, 0.00005) << c.shown.days;
        const Availability shown = Store::availability(*row);
        EXPECT_EQ(shown.days, c.shown.days);
        EXPECT_EQ(shown.hours, c.shown.hours);
    }
    // Null days and hours are read back as 1 each, not as 0.
    db().exec("UPDATE resources SET daysperweek = NULL, HoursPerDay = NULL WHERE res_desc = 'Joiner'");
    const Availability none = Store::availability(*Store::findResource("Joiner"));
    EXPECT_EQ(none.days, 1);
    EXPECT_EQ(none.hours, 1);
}

TEST_F(DetailStoreTest, SaveWritesTheRowOfTheTitleOrAddsIt)
{
    // The three sets differ in when they are written: the first on both paths, the second only
    // when a row is added, the third only when one is edited. Giving dofq a different text in the
    // last two shows which path ran.
    const DetailValues values{{{"res_rate", "2 a day"}}, {{"dofq", "added"}}, {{"dofq", "edited"}}};
    struct Case
    {
        const char *title;
        DetailSave done;
        const char *recstate;
        const char *dofq;
        const char *audit;
    };
    const Case cases[] = {
        {" Lathe ", DetailSave::Edited, "E", "edited", "Edit Lathe"},
        {"Bench Saw", DetailSave::Added, "A", "added", "Add Bench Saw"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Store::saveResource(c.title, values, "T"), c.done) << c.title;
        const auto row = Store::findResource(c.title);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("recstate").toString(), c.recstate);
        EXPECT_EQ(row->value("res_rate").toString(), "2 a day");
        EXPECT_EQ(row->value("dofq").toString(), c.dofq);
        EXPECT_EQ(audit().last(), c.audit);
    }
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Bench Saw'"), 1);
}

TEST_F(DetailStoreTest, SaveRefusesDeletedAndPlaceholderTitlesAndWritesNothingWithoutResources)
{
    // A deleted title, the "?" placeholder and an empty title all throw, so none of them falls
    // through to the add path.
    for (const char *title : {"Old Drill", "?", ""})
        EXPECT_THROW(Store::saveResource(title, {{{"res_rate", "x"}}, {}, {}}, "T"), DbError) << title;
    EXPECT_EQ(value(oldDrill, "recstate").toString(), "D");
    EXPECT_TRUE(value(oldDrill, "res_rate").isNull());
    session().setEditAllowed(false);
    EXPECT_THROW(Store::saveResource("Lathe", {}, "T"), DbError);
    // Editing is allowed again before the table is emptied, so the Nothing result below comes from
    // the missing resources and not from the refusal.
    session().setEditAllowed(true);
    db().exec("DELETE FROM resources");
    EXPECT_EQ(Store::saveResource("Lathe", {{{"res_rate", "x"}}, {}, {}}, "T"), DetailSave::Nothing);
    EXPECT_EQ(count("SELECT count(*) FROM resources"), 0);
    EXPECT_TRUE(audit().isEmpty());
}

} // namespace
