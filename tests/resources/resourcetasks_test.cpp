/*
 * Checks how the resource store costs and saves tasks, keeps a resource's score card and builds
 * KPI pick lists, and drives the task window on top of it. Two fixtures extend a shared one: the
 * first sets the figures behind times and costs, the second empties the card table and fills it
 * with rows in different states. The tests call the store or the window, then read the tables back
 * with their own SQL and compare row states and audit entries.
 */
#include "resourcefixture.h"

#include "model/deletecascades.h"
#include "model/renamecascades.h"
#include "resources/frmresourcetask.h"

#include "forms/controls.h"

#include <QLineEdit>

using namespace zerv;
using namespace zerv::test;

namespace {

// Lathe's task in Turn of the Make model: 600 minutes, 3 resources; Lathe's capitation 20000 over
// 96000 minutes a year; an 8-hour working day.
struct TaskTest : ResourceFixture
{
    // The base set-up runs first because the updates below change rows it has put in; an UPDATE
    // that matches no row is no SQL error, so the figures would quietly stay as they were.
    void SetUp() override
    {
        ResourceFixture::SetUp();
        add("sysconf", {{"standardworkingdayhours", 8}});
        // Money is held in ten-thousandths: 200000000 is 20000.00. At 0.2083 a minute, 600 minutes
        // cost 125 and three resources 375.
        db().exec("UPDATE resources SET usagecapitation = 200000000 WHERE res_desc = 'Lathe'");
        db().exec("UPDATE process_resource SET AllocatedTime = 600, numberthisprocess = 3, dept_title = 'Works' "
                  "WHERE process_name = 'Turn' AND res_desc = 'Lathe' AND dept_title = 'Works'");
        add("process", {{"process_name", "Make"}, {"dept_title", "Works"}, {"recstate", "."}});
        db().exec("UPDATE process SET originaltime = 960 WHERE process_name = 'Turn'");
    }
    std::unique_ptr<frmResourceTask> open(const QStringList &keys)
    {
        auto w = std::make_unique<frmResourceTask>();
        w->setKeys(keys);
        w->load();
        return w;
    }
    // The column name is joined into the SQL, as a name cannot be bound. Only tasks directly under
    // Make are looked at, and of several matches the lowest rowid is read.
    QVariant taskValue(const QString &process, const QString &column, const QString &resource = "Lathe")
    {
        return db().scalar("SELECT \"" + column
                               + "\" FROM process_resource WHERE parent_process = 'Make' "
                                 "AND process_name = ? AND res_desc = ? ORDER BY _rowid_ LIMIT 1",
                           {process, resource});
    }
};

// Minutes times the resource's cost per minute (maintenance and capitation over its minutes a
// year), rounded to 0.01; the total is the count times that single cost as shown.
TEST_F(TaskTest, TaskCostIsTheMinutesAtTheCostPerMinute)
{
    // 9600000 is 960.00, so a minute costs 0.01: 600 minutes make 6, and two of them 12.
    db().exec("UPDATE resources SET maintenance = 9600000, availabletime = 96000 WHERE res_desc = 'Lathe Tool'");
    const struct
    {
        const char *resource;
        double minutes;
        double count;
        // Empty stands for a resource that cannot be costed; zero minutes or a count of zero still
        // gives a cost, with a total of 0.
        std::optional<TaskCost> cost;
    } cases[] = {
        {"Lathe", 600, 3, TaskCost{125, 375}},  // 20000 over 96000 minutes: 0.2083 a minute
        {"Lathe", 10, 3, TaskCost{2.08, 6.24}}, // 3 x the 2.08 shown, not the 6.25 of 3 x 2.0833
        {"Lathe", 0.5, 1, TaskCost{0.10, 0.10}}, {"Lathe", 600, 0, TaskCost{125, 0}}, {"Lathe", 0, 3, TaskCost{0, 0}},
        {"Lathe Tool", 600, 2, TaskCost{6, 12}}, // maintenance 960 a year counts too
        {"Old Drill", 600, 3, std::nullopt},     // marked deleted
        {"Joiner", 600, 3, std::nullopt},        // no minutes a year
        {"Nobody", 600, 3, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<TaskCost> cost = ResourceStore::taskCost(c.resource, c.minutes, c.count);
        // Ends the test on a mismatch, because the lines below read the expected cost whenever one
        // came back, and it might be empty.
        ASSERT_EQ(cost.has_value(), c.cost.has_value()) << c.resource;
        if (cost) {
            EXPECT_DOUBLE_EQ(cost->single, c.cost->single) << c.resource << " " << c.minutes;
            EXPECT_DOUBLE_EQ(cost->total, c.cost->total) << c.resource << " " << c.minutes;
        }
    }
}

// Loading must leave the row alone. The save then stores the edited text, the time put together
// again from its parts, and the cost as now worked out.
TEST_F(TaskTest, WindowShowsTheTaskAndSavesItUnchanged)
{
    const QVariant storedCost = taskValue("Turn", "processresourcecost");
    auto w = open({"Make", "Turn", "Lathe"});
    EXPECT_EQ(w->txtResTitle->text(), "Lathe");
    EXPECT_EQ(w->txtMasterProcess->text(), "Make");
    // 600 minutes at 480 a day: one day takes 480, and the 120 left are two hours and no minutes.
    EXPECT_EQ(w->pvnBalanceDays->value(), 1);
    EXPECT_EQ(w->pvnBalanceHours->value(), 2);
    EXPECT_EQ(w->pvnBalanceMinutes->value(), 0);
    EXPECT_EQ(w->PVNDays->value(), 2); // 960 minutes of the process
    EXPECT_DOUBLE_EQ(w->pvcEmploymentCost->value(), 125);
    EXPECT_DOUBLE_EQ(w->PVCTotalResourceCost->value(), 375);
    EXPECT_EQ(taskValue("Turn", "processresourcecost"), storedCost); // showing writes nothing
    EXPECT_TRUE(taskValue("Turn", "sla").isNull());
    EXPECT_EQ(w->txtSLA->text(), ""); // a Null text shows empty
    EXPECT_TRUE(msgs.seen().isEmpty());

    // A department other than the task's own, to prove that saving an existing task does not move
    // it to the session's.
    session().strCurrentDept = "Elsewhere";
    ASSERT_TRUE(w->editView());
    w->txtSLA->setText("Same day");
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(taskValue("Turn", "AllocatedTime").toInt(), 600);
    EXPECT_EQ(taskValue("Turn", "sla").toString(), "Same day");
    EXPECT_EQ(taskValue("Turn", "recstate").toString(), "E");
    EXPECT_EQ(taskValue("Turn", "dept_title").toString(), "Works");            // kept
    EXPECT_EQ(taskValue("Turn", "processresourcecost").toLongLong(), 3750000); // 375.00 in ten-thousandths
    EXPECT_EQ(value(lathe, "recstate").toString(), "E");
    EXPECT_EQ(audit(), QStringList{"Edit Lathe"});
}

// With no row for these keys the window offers default texts, unlike an existing row, whose Null
// shows empty. Saving adds the task with state "A" at 100,100 and stores a default text that was
// left untouched.
TEST_F(TaskTest, ANewTaskIsAddedWithItsResource)
{
    session().strCurrentDept = "Global"; // no pad ran: the top process's department
    auto w = open({"Make", "Plane", "Bench Saw"});
    EXPECT_EQ(w->txtSLA->text(), "No Service Level Agreement Recorded");
    EXPECT_EQ(w->txtResourceTask->text(), "No Detailed task description held");
    ASSERT_TRUE(w->editView());
    w->pvnBalanceHours->setValue(1);
    w->pvnBalanceMinutes->setValue(30);
    ASSERT_TRUE(w->saveView());
    EXPECT_EQ(taskValue("Plane", "recstate", "Bench Saw").toString(), "A");
    EXPECT_EQ(taskValue("Plane", "coord_x", "Bench Saw").toInt(), 100);
    EXPECT_EQ(taskValue("Plane", "coord_y", "Bench Saw").toInt(), 100);
    EXPECT_EQ(taskValue("Plane", "AllocatedTime", "Bench Saw").toInt(), 90);
    EXPECT_EQ(taskValue("Plane", "dept_title", "Bench Saw").toString(), "Works");
    EXPECT_EQ(taskValue("Plane", "role_detail", "Bench Saw").toString(), "No Detailed task description held");
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Bench Saw' AND recstate = 'A'"), 1);
    EXPECT_EQ(audit(), QStringList{"Add Bench Saw"});
}

// Three saves with no values given: a resource "?" throws, a task marked deleted throws, but a
// deleted resource is accepted, its task added while its own row stays "D".
TEST_F(TaskTest, SaveRefusesAMissingResourceAndADeletedTaskAndLeavesADeletedResource)
{
    EXPECT_THROW(ResourceStore::saveTask({"Make", "Turn", "?"}, {}, "Works", "T"), DbError);
    db().exec("UPDATE process_resource SET recstate = 'D' WHERE process_name = 'Bore'");
    EXPECT_THROW(ResourceStore::saveTask({"Make", "Bore", "Lathe"}, {}, "Works", "T"), DbError);
    ResourceStore::saveTask({"Make", "Turn", "Old Drill"}, {}, "Works", "T");
    EXPECT_EQ(value(oldDrill, "recstate").toString(), "D"); // not revived
    EXPECT_EQ(taskValue("Turn", "recstate", "Old Drill").toString(), "A");
    // Even the save that went through leaves no audit entry: it added a task but did not bring the
    // resource back.
    EXPECT_TRUE(audit().isEmpty());
}

// Both layers refuse on their own: the window answers false, and the store throws for a caller
// that goes past the window.
TEST_F(TaskTest, ReadOnlyModelOffersNoEdit)
{
    session().setEditAllowed(false);
    auto w = open({"Make", "Turn", "Lathe"});
    EXPECT_FALSE(w->editView());
    EXPECT_THROW(ResourceStore::saveTask({"Make", "Turn", "Lathe"}, {}, "Works", "T"), DbError);
}

// The score card's rows.
struct CardTest : ResourceFixture
{
    // The card table is emptied first so that tests can compare whole results. Lathe then has five
    // rows, three of them drawable; Lathe Tool has two, neither drawable. A row added here changes
    // what later tests expect.
    void SetUp() override
    {
        ResourceFixture::SetUp();
        db().exec("DELETE FROM tblResourceCard");
        // This is the KPI's own quadrant, which the pick lists show. A drawn symbol takes its card
        // row's instead: Scrap Rate is "Customer" as a KPI but drawn as "Effective".
        db().exec("UPDATE kpis SET quadrant = 'Economic' WHERE Name = 'Uptime'");
        place("Uptime", "Economic", 300, 500, "A");
        place("Scrap Rate", "Effective", 100, 0, "E"); // left 0: drawn
        place("Noise", "Nowhere", 100, 100, ".");      // drawn by the window's rule (unknown quadrant)
        place("Retired", "Economic", 100, 100, "A");   // KPI deleted
        place("Missing", "Economic", 100, 100, "A");   // no such KPI
        place("Uptime", "Economic", 100, QVariant(), "A", "Lathe Tool"); // not placed
        place("Scrap Rate", "Economic", 100, 100, "D", "Lathe Tool");    // deleted row
    }
    // The axes are crossed: coordx holds the distance from the top, coordy the one from the left.
    // Both are variants so that Null can stand for a symbol not placed.
    void place(const QString &kpi, const QString &quadrant, QVariant top, QVariant left, const QString &state,
               const QString &resource = "Lathe")
    {
        add("tblResourceCard", {{"Name", kpi},
                                {"res_desc", resource},
                                {"quadrant", quadrant},
                                {"coordx", top},
                                {"coordy", left},
                                {"recstate", state}});
    }
    QVariant cardValue(const QString &kpi, const QString &column)
    {
        return db().scalar("SELECT \"" + column + "\" FROM tblResourceCard WHERE Name = ? AND res_desc = 'Lathe'",
                           {kpi});
    }
};

// Blanks around the resource's name do not matter. A deleted or unknown KPI drops its row from the
// card, while an unknown quadrant or a left of 0 does not.
TEST_F(CardTest, DrawsLivePlacedRowsOfLiveKpis)
{
    const QList<CardSymbol> rows = ResourceStore::cardSymbols(" Lathe ");
    QStringList names;
    for (const CardSymbol &s : rows)
        names << s.name + "@" + QString::number(s.top) + "," + QString::number(s.left) + ":" + s.keyWord;
    EXPECT_EQ(names, (QStringList{"Uptime@300,500:Economic", "Scrap Rate@100,0:Effective", "Noise@100,100:Nowhere"}));
    EXPECT_TRUE(ResourceStore::cardSymbols("Lathe Tool").isEmpty());
    // Rows that are not drawn still count here, so a card with nothing to show differs from having
    // no card rows, as with Joiner.
    EXPECT_TRUE(ResourceStore::hasCardRows("Lathe Tool"));
    EXPECT_FALSE(ResourceStore::hasCardRows("Joiner"));
}

TEST_F(CardTest, SaveAddsOrPlacesAgainInOneTransaction)
{
    // The third name is passed over without an error, so the result is 2; "Noise " finds its row
    // despite the trailing blank.
    const int saved = ResourceStore::saveCard("Lathe",
                                              {{"Uptime", "Effective", 40, 60},
                                               {"Noise ", "Economic", 200, 200},
                                               {"Nothing", "Economic", 1, 1}},
                                              "Card");
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(cardValue("Uptime", "coordx").toInt(), 40);
    EXPECT_EQ(cardValue("Uptime", "coordy").toInt(), 60);
    EXPECT_EQ(cardValue("Uptime", "quadrant").toString(), "Economic"); // kept
    EXPECT_EQ(cardValue("Uptime", "recstate").toString(), "E");
    EXPECT_EQ(audit(), (QStringList{"Add Lathe Uptime", "Add Lathe Noise"}));
    ResourceStore::saveCard("Lathe Tool", {{"Noise", "Evolve", 5, 6}}, "Card");
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE res_desc = 'Lathe Tool' AND Name = 'Noise' "
                    "AND quadrant = 'Evolve' AND recstate = 'A'"),
              1);
    // A position out of range rolls the whole save back.
    EXPECT_THROW(ResourceStore::saveCard("Lathe", {{"Uptime", "Economic", 7, 7}, {"Noise", "Economic", 70000, 1}},
                                         "Card"),
                 DbError);
    // The position 7 came before the bad one and was valid by itself, so the old 40 shows it was
    // undone too.
    EXPECT_EQ(cardValue("Uptime", "coordx").toInt(), 40);
    EXPECT_THROW(ResourceStore::saveCard(" ", {{"Uptime", "Economic", 7, 7}}, "Card"), DbError);
}

// The result counts symbols, not rows: four symbols end in two rows. Noise is added at 1,2 with
// state "A", then its second symbol finds that row, moves it to 3,4 and turns it to "E".
TEST_F(CardTest, SymbolsOfOneKpiShareARowAndADeletedRowComesBack)
{
    EXPECT_EQ(ResourceStore::saveCard("Lathe Tool ",
                                      {{"Scrap Rate", "Effective", 10, 20},
                                       {"scrap rate ", "Effective", 30, 40},
                                       {"Noise", "Evolve", 1, 2},
                                       {"Noise", "Evolve", 3, 4}},
                                      "Card"),
              4);
    const auto row = [this](const char *kpi) {
        return db().rows("SELECT coordx, coordy, quadrant, recstate FROM tblResourceCard WHERE Name = ? "
                         "AND res_desc = 'Lathe Tool'",
                         {kpi});
    };
    // The row marked deleted is placed again, keeping its perspective; the last position wins.
    EXPECT_EQ(row("Scrap Rate"), (QList<QVariantList>{{30, 40, "Economic", "E"}}));
    EXPECT_EQ(row("Noise"), (QList<QVariantList>{{3, 4, "Evolve", "E"}}));
}

// Of a KPI's rows, the first live one is placed again whatever the letter case of its name, also
// behind a deleted one; a row already "E" keeps exactly that, any other state becomes "E".
TEST_F(CardTest, PlacingAgainTakesTheFirstLiveRowAndMarksItEdited)
{
    // With the deleted row first, a search that stopped at the first matching name would revive
    // it. That may happen only where no live row exists, as in the test above.
    place("Scrap Rate", "Economic", 1, 1, "D", "Joiner");
    place("SCRAP RATE", "Effective", 2, 2, "E", "Joiner");
    place("scrap rate", "Effective", 3, 3, "A", "Joiner");
    place("Uptime", "Economic", 4, 4, "E ", "Joiner");
    EXPECT_EQ(ResourceStore::saveCard("Joiner", {{"Scrap rate", "Evolve", 50, 60}, {"Uptime", "Evolve", 70, 80}},
                                      "Card"),
              2);
    EXPECT_EQ(db().rows("SELECT Name, quadrant, coordx, typeof(coordx), coordy, typeof(coordy), recstate "
                        "FROM tblResourceCard WHERE res_desc = 'Joiner' ORDER BY _rowid_"),
              (QList<QVariantList>{{"Scrap Rate", "Economic", 1, "integer", 1, "integer", "D"},
                                   {"SCRAP RATE", "Effective", 50, "integer", 60, "integer", "E"},
                                   {"scrap rate", "Effective", 3, "integer", 3, "integer", "A"},
                                   {"Uptime", "Economic", 70, "integer", 80, "integer", "E"}}));
    // Placed again once more, each where it was moved.
    ResourceStore::saveCard("Joiner", {{"SCRAP RATE", "Evolve", -5, 0}, {"uptime", "Evolve", 9, 10}}, "Card");
    // The filter on "E" also shows that neither the deleted row nor the "A" row was picked up this
    // time. Negative and zero positions are accepted.
    EXPECT_EQ(db().rows("SELECT coordx, coordy, recstate FROM tblResourceCard WHERE res_desc = 'Joiner' "
                        "AND recstate = 'E' ORDER BY _rowid_"),
              (QList<QVariantList>{{-5, 0, "E"}, {9, 10, "E"}}));
}

// Deleting keeps the row and sets its state to "D". A KPI with no row on the card gives false and
// no audit entry.
TEST_F(CardTest, DeleteFlagsTheKpisRow)
{
    EXPECT_TRUE(ResourceStore::flagCardSymbol("Lathe", "Uptime", "Card"));
    EXPECT_EQ(cardValue("Uptime", "recstate").toString(), "D");
    EXPECT_FALSE(ResourceStore::flagCardSymbol("Lathe", "Never Saved", "Card"));
    EXPECT_EQ(audit(), QStringList{"FlagDel Lathe Uptime"});
}

// Each step needs the one before, hence the ASSERTs. Both Uptime rows, Lathe's and the unplaced
// one of Lathe Tool, follow the trimmed new name. Recalling them sets ".", not the "A" they had
// before deletion.
TEST_F(CardTest, KpiRenameAndDeleteReachTheCards)
{
    ASSERT_EQ(RenameKPI("Uptime", "  Availability  "), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE Name = 'Availability'"), 2);
    ASSERT_EQ(DeleteKPI("Availability"), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE Name = 'Availability' AND recstate = 'D'"), 2);
    ASSERT_EQ(RecallDeletedRecords(), CascadeResult::Done);
    EXPECT_EQ(count("SELECT count(*) FROM tblResourceCard WHERE Name = 'Availability' AND recstate = '.'"), 2);
}

TEST_F(CardTest, PickListsFollowTheResourcesProcessesAndDepartments)
{
    add("process_kpi", {{"process_name", "Turn"}, {"Name", "Uptime"}});
    add("process_kpi", {{"process_name", "Bore"}, {"Name", "Uptime"}});
    add("process_kpi", {{"process_name", "Bore"}, {"Name", "Retired"}});
    add("zerv", {{"dept_title", "Works"}, {"Name", "Scrap Rate"}});
    const auto names = [](const QList<CardPick> &picks) {
        QStringList out;
        for (const CardPick &p : picks)
            out << p.name + ":" + p.quadrant;
        return out;
    };
    // Once per link: Turn (twice, in two departments' models) and Bore; the deleted KPI is left off.
    EXPECT_EQ(names(ResourceStore::kpisByProcess("Lathe")),
              (QStringList{"Uptime:Economic", "Uptime:Economic", "Uptime:Economic"}));
    EXPECT_EQ(names(ResourceStore::kpisByDepartment("Lathe")).first(), "Scrap Rate:Customer");
    EXPECT_TRUE(ResourceStore::kpisByProcess("?").isEmpty());
    // Both get the same flag, but Old Drill is marked deleted and so stays off the list.
    db().exec("UPDATE resources SET israwmaterial = 1 WHERE res_desc IN ('Lathe', 'Old Drill')");
    EXPECT_EQ(ResourceStore::measurableResources(), QStringList{"Lathe"});
}

} // namespace
