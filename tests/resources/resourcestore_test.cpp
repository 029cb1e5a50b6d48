/*
 * Covers the resource store from its plain calculations up to whole saves, renames, purges and the
 * lists that fill the resource window. The ResourceRules tests call static functions with no model
 * open, while the StoreTest ones run on the shared fixture and read their results back from the
 * database. Saves are checked together with their audit entries and with the tables that refer to
 * a resource by title, since a rename must reach all of those or change nothing.
 */
#include "resourcefixture.h"

#include "resources/frmresource.h"
#include "resources/resourcestore.h"

#include <QComboBox>

using namespace zerv;
using namespace zerv::test;

namespace {

using StoreTest = ResourceFixture;

// These give 45.5 x 4.5 x 7.25 x 60 = 89066.25 minutes a year. The amounts are in whole units
// here, unlike the ten-thousandths of the raw rows in the fixture.
const ResourceValues kCosts = {{"weeksperyear", 45.5},
                               {"daysperweek", 4.5},
                               {"HoursPerDay", 7.25},
                               {"maintenance", 100000},
                               {"usagecapitation", 0}};

TEST(ResourceRules, DerivedCosts)
{
    const DerivedCosts c = ResourceStore::derivedCosts(45.5, 4.5, 7.25, 100000, 0);
    // 100000 over 1484.4375 hours is 67.3655..., and the hourly cost is rounded to two places. The
    // cost per minute is worked out from the cost base and not from this rounded figure.
    EXPECT_DOUBLE_EQ(*c.costPerHour, 67.37);
    EXPECT_DOUBLE_EQ(*c.costPerMinute, 100000 / 89066.25);
    EXPECT_DOUBLE_EQ(c.availableTime, 89066.25);
    // With no hours there is nothing to divide by, so both costs are empty optionals while the
    // available time is still a real 0.
    const DerivedCosts none = ResourceStore::derivedCosts(45.5, 4.5, 0, 100000, 0);
    EXPECT_FALSE(none.costPerHour);
    EXPECT_FALSE(none.costPerMinute);
    EXPECT_DOUBLE_EQ(none.availableTime, 0);
    // The cost base rounds each amount to a whole unit, halves to even: 1000 + 2000.
    EXPECT_DOUBLE_EQ(*ResourceStore::derivedCosts(1, 1, 1, 1000.50, 2000.50).costPerHour, 3000);
    // An amount of 3e9 makes the hourly cost come out as 0, which is still a value and not an
    // empty optional.
    EXPECT_DOUBLE_EQ(*ResourceStore::derivedCosts(1, 1, 1, 3e9, 1).costPerHour, 0);
}

// Cost per minute: the yearly maintenance and capitation over the minutes a year, kept unrounded.
TEST(ResourceRules, CostPerMinuteIsKeptUnrounded)
{
    const struct
    {
        double weeks, days, hours, maintenance, capitation;
        std::optional<double> perMinute;
    } cases[] = {
        {46, 5, 8, 500, 0, 500.0 / 110400}, // 0.0045 a minute, not 0.00
        {40, 5, 8, 0, 20000, 20000.0 / 96000},
        {46, 5, 7.5, 250, 250, 500.0 / 103500}, // fractional hours
        {46, 5, 8, 0, 0, 0.0},
        {0, 5, 8, 500, 0, std::nullopt}, // not available: no cost per minute
    };
    for (const auto &c : cases) {
        const std::optional<double> perMinute
            = ResourceStore::derivedCosts(c.weeks, c.days, c.hours, c.maintenance, c.capitation).costPerMinute;
        // This has to be an ASSERT: if the two sides differed, the code below would read an empty
        // optional.
        ASSERT_EQ(perMinute.has_value(), c.perMinute.has_value()) << c.weeks;
        if (perMinute) {
            EXPECT_DOUBLE_EQ(*perMinute, *c.perMinute) << c.maintenance;
        }
    }
}

// Straight-line depreciation: (value - residual) / life in years, whatever the life (a fractional
// one divides as it is); none (the box keeps its figure) without a value each, with a negative
// residual value or without a life.
TEST(ResourceRules, DepreciationIsWorkedOutWheneverItCanBe)
{
    // Results are rounded to two places: (1000.40 - 100.60) / 3 is 299.933... and gives 299.93. A
    // residual above the value is allowed and gives a negative figure, (10 - 20) / 2 = -5. A life
    // of 1e-320 is above zero, but dividing 9000 by it overflows a double, so it counts as no
    // figure.
    const struct
    {
        double value, residual, life;
        std::optional<double> depreciation;
    } cases[] = {
        {10000, 1000, 2.5, 3600},
        {10000, 0, 5, 2000}, // no residual value: the whole value over the life
        {1000.40, 100.60, 3, 299.93},
        {10, 5, 0.4, 12.5}, // under half a year
        {10, 5, 0.5, 10},
        {10, 5, 0.6, 8.33},
        {10, 20, 2, -5},
        {0, 0, 5, std::nullopt},
        {0, 100, 5, std::nullopt},
        {10000, -1, 5, std::nullopt},
        {10000, 1000, 0, std::nullopt},
        {10000, 1000, -1, std::nullopt},
        {10000, 1000, 1e-320, std::nullopt}, // no figure a box can show
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResourceStore::depreciation(c.value, c.residual, c.life), c.depreciation)
            << c.value << " " << c.residual << " " << c.life;
}

TEST(ResourceRules, CutsAndPlaceholders)
{
    // Which empty boxes get a placeholder depends on the column: res_notes and qualifications do,
    // dofq and res_type stay empty, and a missing figure becomes 0.0. Notes are trimmed here,
    // whereas the detail store's description window keeps their spaces.
    const struct
    {
        const char *column;
        QVariant box;
        QVariant stored;
    } cases[] = {
        {"res_notes", "", "No Resource description!"},
        {"res_notes", "  Turns wood ", "Turns wood"},
        {"qualifications", "", "No qualification details held!"},
        {"parentresource", ".", "No Parent Resource!"},
        {"parentresource", " Lathe ", "Lathe"},
        {"supplier", ".", "No Supplier!"},
        {"alternatesupplier", ".", "No Supplier!"},
        {"binlocationmajor", ".", "N/A"},
        {"binlocationminor", QString(26, 'b'), QString(20, 'b')},
        {"res_partno", QString(230, 'p'), QString(200, 'p')},
        {"dofq", "", ""},
        {"res_type", "", ""},
        {"valueeach", QVariant(), 0.0},
        {"isfixedasset", false, false},
        {"israwmaterial", true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResourceStore::storedValue(c.column, c.box), c.stored) << c.column;
    EXPECT_EQ(ResourceStore::storedTitle(""), "No Title!");
    // The cut falls among the spaces and the trim comes after it. Trimming first would leave a
    // space at the end of the stored title.
    EXPECT_EQ(ResourceStore::storedTitle(QString(199, 'x') + "  yz"), QString(199, 'x'));
}

TEST_F(StoreTest, AddAndEditStoreTheSameDerivedCosts)
{
    // The title is trimmed before it is checked and stored. rowId is usable because the check came
    // back as Free.
    const AddOutcome added = ResourceStore::addResource("  Press ", kCosts, "Resource Profile: Lathe");
    ASSERT_EQ(added.check, ReAddResult::Free);
    EXPECT_EQ(value(added.rowId, "res_desc").toString(), "Press");
    EXPECT_EQ(value(added.rowId, "recstate").toString(), "A");
    EXPECT_DOUBLE_EQ(value(added.rowId, "costperhour").toDouble(), 67.37);
    EXPECT_DOUBLE_EQ(value(added.rowId, "costperminute").toDouble(), 1.1228); // to the currency's four places
    EXPECT_DOUBLE_EQ(value(added.rowId, "availabletime").toDouble(), 89066.25);
    EXPECT_DOUBLE_EQ(value(added.rowId, "weeksperyear").toDouble(), 45.5);

    // The same inputs go through the edit path, so the two paths can't drift apart in how they
    // derive costs.
    ResourceStore::saveResource(lathe, "Lathe", kCosts, "f");
    EXPECT_DOUBLE_EQ(value(lathe, "costperhour").toDouble(), 67.37);
    EXPECT_DOUBLE_EQ(value(lathe, "costperminute").toDouble(), 1.1228);
    EXPECT_EQ(value(lathe, "recstate").toString(), "E");
    // No hours: the edit keeps the stored costs.
    ResourceStore::saveResource(lathe, "Lathe", {{"HoursPerDay", 0}}, "f");
    EXPECT_DOUBLE_EQ(value(lathe, "costperhour").toDouble(), 67.37);
    EXPECT_DOUBLE_EQ(value(lathe, "availabletime").toDouble(), 0);
    // A cheap resource's minute is stored as it comes to, not as 0.00.
    ResourceStore::saveResource(lathe, "Lathe",
                                {{"weeksperyear", 46},
                                 {"daysperweek", 5},
                                 {"HoursPerDay", 8},
                                 {"maintenance", 500},
                                 {"usagecapitation", 0}},
                                "f");
    EXPECT_DOUBLE_EQ(value(lathe, "costperminute").toDouble(), 0.0045);
    EXPECT_DOUBLE_EQ(value(lathe, "availabletime").toDouble(), 110400);
    // Each save leaves one entry, under the trimmed title and in the order of the calls.
    EXPECT_EQ(audit(), (QStringList{"Add Press", "Edit Lathe", "Edit Lathe", "Edit Lathe"}));
}

TEST_F(StoreTest, ReAddRefusalsAddNothing)
{
    const int before = count("SELECT count(*) FROM resources");
    // The answer is set before the loop so that a question about the deleted title is met with No,
    // which leaves Old Drill as it was.
    msgs.answer(AnswerNo);
    const struct
    {
        const char *title;
        ReAddResult result;
    } cases[] = {
        {"lathe", ReAddResult::InUse},
        {"Old Drill", ReAddResult::KeptDeleted},
        {"?", ReAddResult::Failed},
        {" . ", ReAddResult::Failed},
    };
    // "lathe" is refused although the stored title is "Lathe", so letter case doesn't make a title
    // free. " . " is trimmed to the "." placeholder and fails like "?".
    for (const auto &c : cases)
        EXPECT_EQ(ResourceStore::addResource(c.title, kCosts, "f").check, c.result) << c.title;
    EXPECT_EQ(count("SELECT count(*) FROM resources"), before);
    EXPECT_EQ(value(oldDrill, "recstate").toString(), "D");
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(StoreTest, RenameCarriesTheTitleIntoEveryReferringField)
{
    // No fixture resource has a parent, so Chuck supplies the parentresource value that the rename
    // must change.
    add("resources", {{"res_desc", "Chuck"}, {"parentresource", "Lathe"}, {"recstate", "A"}});
    // With no values passed, the title is the only thing the caller asks to change.
    ResourceStore::saveResource(lathe, " Big Lathe ", {}, "f");
    EXPECT_EQ(value(lathe, "res_desc").toString(), "Big Lathe");
    for (const auto &[table, field] : QList<QPair<QString, QString>>{{"process_resource", "res_desc"},
                                                                     {"dept_resource", "res_desc"},
                                                                     {"tblResourceCard", "res_desc"},
                                                                     {"member", "res_desc"},
                                                                     {"tblProcessInventory", "res_desc"},
                                                                     {"tblProcessInTransitInventory", "res_desc"},
                                                                     {"tblStoreInventory", "res_desc"},
                                                                     {"process_relations", "source_entity"},
                                                                     {"resources", "parentresource"}}) {
        // Both counts are needed: the first shows that no old title is left, the second that the
        // rows were changed and not removed or blanked.
        EXPECT_EQ(count("SELECT count(*) FROM \"" + table + "\" WHERE \"" + field + "\" = 'Lathe'"), 0)
            << table.toStdString();
        EXPECT_GT(count("SELECT count(*) FROM \"" + table + "\" WHERE \"" + field + "\" = 'Big Lathe'"), 0)
            << table.toStdString();
    }
    // Letter case alone is a rename too.
    ResourceStore::saveResource(lathe, "BIG LATHE", {}, "f");
    // The two rows are Ann and the deleted Bob, so the cascade doesn't look at recstate.
    EXPECT_EQ(count("SELECT count(*) FROM member WHERE res_desc = 'BIG LATHE'"), 2);
    EXPECT_EQ(audit(), (QStringList{"Edit Big Lathe", "Edit BIG LATHE"}));
}

TEST_F(StoreTest, RefusedOrFailedRenameChangesNothing)
{
    // Comparing a dump of the whole model also catches a stray write, such as the new notes being
    // stored before the title is refused.
    const QStringList before = dumpModel(db());
    // These are a title in use, one held by a deleted resource in another letter case, and a
    // placeholder. Each throws before anything is kept.
    for (const char *title : {"Lathe Tool", "old drill", "?"}) {
        EXPECT_THROW(ResourceStore::saveResource(lathe, title, {{"res_notes", "changed"}}, "f"), DbError) << title;
        EXPECT_EQ(dumpModel(db()), before) << title;
    }
    // A step of the cascade that fails takes the whole save back.
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON member BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The dump is taken again with the trigger in place, so the comparison covers only what the
    // save did.
    const QStringList armed = dumpModel(db());
    EXPECT_THROW(ResourceStore::saveResource(lathe, "Big Lathe", {{"res_notes", "changed"}}, "f"), DbError);
    EXPECT_EQ(dumpModel(db()), armed);
}

TEST_F(StoreTest, PurgeTakesTheShownResource)
{
    EXPECT_TRUE(ResourceStore::purgeResource(lathe, "f"));
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Lathe'"), 0);
    // Lathe Tool begins with the purged title and must survive, which shows that the purge matches
    // whole titles.
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Lathe Tool'"), 1);
    EXPECT_TRUE(audit().contains("FlagDel Lathe"));
}

TEST_F(StoreTest, TabFills)
{
    // This local record hides the fixture's row id of the same name, hence the this-> on the
    // right.
    const ResourceRecord lathe = *ResourceStore::readResource(this->lathe);
    const TaskList tasks = ResourceStore::tasks(lathe);
    // The fixture gives Lathe three tasks; the one in the unknown department "Nowhere" is left off
    // the list and out of the totals.
    ASSERT_EQ(tasks.rows.size(), 2);
    EXPECT_EQ(tasks.rows[0].process, "Turn");
    EXPECT_EQ(tasks.rows[0].effectiveDate.toDate(), QDate(2025, 1, 6));
    EXPECT_EQ(tasks.rows[0].minutes, 30);
    // 30 minutes at the resource's 0.50 a minute.
    EXPECT_EQ(tasks.rows[0].cost.toDouble(), 15);
    // The 90 minutes of Bore are split into 1 hour and 30 minutes, but the cost is taken on all
    // 90: 90 x 0.50 = 45.
    EXPECT_EQ(tasks.rows[1].hours, 1);
    EXPECT_EQ(tasks.rows[1].minutes, 30);
    EXPECT_EQ(tasks.rows[1].cost.toDouble(), 45);
    EXPECT_FALSE(tasks.rows[1].effectiveDate.isValid()); // no such process
    EXPECT_DOUBLE_EQ(tasks.totalCost, 60);
    // The workload is a percentage to two places: 120 of 96000 minutes is 0.125, and the half goes
    // to the even digit, giving 0.12.
    EXPECT_DOUBLE_EQ(tasks.workload, 0.12);
    EXPECT_EQ(ResourceStore::tasks(*ResourceStore::readResource(joiner)).rows.size(), 0);

    QStringList indicators;
    for (const IndicatorRow &r : ResourceStore::indicators("Lathe"))
        indicators << r.kpi + '/' + r.perspective;
    EXPECT_EQ(indicators, (QStringList{"Uptime/Financial", "Scrap Rate/Customer", "Noise/N/A"}));

    EXPECT_EQ(ResourceStore::departments(" Lathe "), QStringList{"Works"});
    const QList<StaffRow> staff = ResourceStore::staff("Lathe");
    ASSERT_EQ(staff.size(), 1);
    EXPECT_EQ(staff[0].forename, "Ann");
    EXPECT_EQ(staff[0].memberId, "W1");

    const QList<InventoryRow> process = ResourceStore::inventory(InventoryKind::InProcess, lathe);
    ASSERT_EQ(process.size(), 1);
    EXPECT_EQ(process[0].lineTotal.toDouble(), 13);
    EXPECT_EQ(process[0].lineValue.toDouble(), 45); // 10 good at 4.50; in repair and scrap count nothing
    const QList<InventoryRow> transit = ResourceStore::inventory(InventoryKind::InTransit, lathe);
    ASSERT_EQ(transit.size(), 1);
    EXPECT_EQ(transit[0].holders, (QStringList{"Turn", "Bore"}));
    const QList<InventoryRow> store = ResourceStore::inventory(InventoryKind::InStore, lathe);
    ASSERT_EQ(store.size(), 1);
    // The in-repair figure is Null, so the total must be Null or invalid and not a sum of the
    // other two.
    EXPECT_FALSE(store[0].lineTotal.isValid() && !store[0].lineTotal.isNull());
    // No value each: every line is worth 0.
    EXPECT_EQ(ResourceStore::inventory(InventoryKind::InProcess, *ResourceStore::readResource(latheTool))[0]
                  .lineValue.toDouble(),
              0);
}

// A task marked "D" (its resource taken off the process pad) is neither listed nor counted in the
// total cost and the workload.
TEST_F(StoreTest, TaskListAndWorkloadLeaveOutDeletedTasks)
{
    // Each pair holds the states of the Turn and Bore tasks, in that order. " D " shows that a
    // state is trimmed before it is compared, and nullptr is written as Null.
    const struct
    {
        QList<const char *> states;
        int rows;
        double totalCost;
        double workload;
    } cases[] = {
        {{".", "E"}, 2, 60, 0.12},     // 30 and 90 minutes at 0.50 a minute, 120 of 96,000 minutes
        {{".", "D"}, 1, 15, 0.03},     // the 90-minute task deleted
        {{" D ", "D"}, 0, 0, 0},       // every task deleted
        {{nullptr, "A"}, 2, 60, 0.12}, // no state counts as live
    };
    for (const auto &c : cases) {
        // Every case starts from an empty table, so that only its own two tasks count.
        db().exec("DELETE FROM process_resource");
        const double minutes[] = {30, 90};
        for (int i = 0; i < 2; ++i) {
            task("Works", i == 0 ? "Turn" : "Bore", minutes[i]);
            // The process name is the only key used here, which is why the two tasks must belong
            // to different processes.
            db().exec("UPDATE process_resource SET recstate = ? WHERE process_name = ?",
                      {c.states[i] ? QVariant(c.states[i]) : QVariant(), i == 0 ? "Turn" : "Bore"});
        }
        const TaskList tasks = ResourceStore::tasks(*ResourceStore::readResource(lathe));
        EXPECT_EQ(tasks.rows.size(), c.rows) << c.rows;
        EXPECT_DOUBLE_EQ(tasks.totalCost, c.totalCost) << c.rows;
        EXPECT_DOUBLE_EQ(tasks.workload, c.workload) << c.rows;
    }
}

TEST_F(StoreTest, AllocatedHalvesRoundTheRunningTotalToEven)
{
    // The fixture's own tasks have to go, as their minutes would hide the rounding of the two
    // halves.
    db().exec("DELETE FROM process_resource");
    task("Works", "Turn", 2.5);
    task("Works", "Turn", 2.5);
    // 0 + 2.5 -> 2, 2 + 2.5 -> 4: 400 / 96000.
    EXPECT_DOUBLE_EQ(ResourceStore::tasks(*ResourceStore::readResource(lathe)).workload, 0.0);
    // With only 400 minutes available the rounding shows: 4 of 400 is 1 percent, while an
    // unrounded sum of 5 would give 1.25.
    db().exec("UPDATE resources SET availabletime = 400 WHERE _rowid_ = ?", {lathe});
    EXPECT_DOUBLE_EQ(ResourceStore::tasks(*ResourceStore::readResource(lathe)).workload, 1);
}

} // namespace

namespace {

TEST_F(StoreTest, OrphansListLiveResourcesNothingUses)
{
    // Its recstate is Null. For a task that counts as live, but a resource without a state is not
    // examined for orphans.
    add("resources", {{"res_desc", "Stateless"}});
    add("resources", {{"res_desc", "."}, {"recstate", "A"}});
    add("resources", {{"res_desc", "Spare"}, {"recstate", "E"}});
    // Spare's only card is marked "D" and still counts as a card, so Spare is missing from
    // noScorecard. It has no task and is listed in noProcess.
    add("tblResourceCard", {{"Name", "Uptime"}, {"res_desc", "Spare"}, {"recstate", "D"}});
    const ResourceOrphans orphans = ResourceStore::orphans();
    // Lathe has tasks and a card; Lathe Tool has a task; Old Drill, Stateless and "." are not examined.
    EXPECT_EQ(orphans.noProcess, (QStringList{"Joiner", "Spare"}));
    EXPECT_EQ(orphans.noScorecard, (QStringList{"Joiner", "Lathe Tool"}));
}

} // namespace

namespace {

// Reads a list in display order without trimming, so a test sees both the order and any spaces
// kept in an item.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The resource window's four pick lists hold rows marked "D" too; suppliers come in the order of
// the layer index (not by title), without "." or untitled ones; blank resource titles are left out;
// resource types are shown as stored.
TEST_F(StoreTest, ResourceWindowPickListsShowEveryRowAsTheirIndexesOrderThem)
{
    // These rows are added in an order that differs from the order of their titles, so sorting the
    // suppliers by title would fail the check below.
    add("departments", {{"dept_title", "Old Supplier"}, {"layer_desc", "Supplier"}, {"recstate", "D"}});
    add("departments", {{"dept_title", " . "}, {"layer_desc", "Supplier"}, {"recstate", "."}});
    add("departments", {{"dept_title", QVariant()}, {"layer_desc", "Supplier"}, {"recstate", "."}});
    add("departments", {{"dept_title", " Acme "}, {"layer_desc", "Supplier"}, {"recstate", "."}});
    add("resources", {{"res_desc", "   "}, {"recstate", "A"}});
    add("res_type", {{"res_type", " Spaced "}, {"type_desc", "x"}});
    frmResource w;
    w.load();
    const QStringList suppliers{"Timber Co", "Old Supplier", "Acme"};
    // Acme was stored with spaces around it and is shown trimmed, unlike the resource types below.
    EXPECT_EQ(items(w.cboSupplier), suppliers);
    EXPECT_EQ(items(w.cboAlternateSupplier), suppliers);
    // The deleted Old Drill is offered as a parent too, and the list follows the titles and not
    // the order in which the rows were added.
    EXPECT_EQ(items(w.cboParentResource), (QStringList{"Joiner", "Lathe", "Lathe Tool", "Old Drill"}));
    // The leading space is kept, and it also sorts " Spaced " ahead of "Machines".
    EXPECT_EQ(items(w.cmbResType), (QStringList{" Spaced ", "Machines"}));
}

} // namespace
