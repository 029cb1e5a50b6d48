/*
 * Checks how processes are added, edited, renamed and listed, and how the figures for time,
 * defects, sigma and cost are worked out from them. Each test starts from the small tree of
 * ProcessFixture. A ProcessEdit built by named goes to addProcess or saveProcess, and the effect
 * is read from the row, from the audit list or from a dump that must stay equal when nothing may
 * be written. The figures are mostly checked with tables of cases, each giving the input beside
 * the worked result.
 */
#include "processfixture.h"

#include "processes/processstore.h"

#include <tuple>

using namespace zerv;
using namespace zerv::test;

namespace {

using StoreTest = ProcessFixture;

// Builds an edit that carries a name and the given fields alone. Budget, balance and the shown
// record stay unset unless a test fills them in.
ProcessEdit named(const QString &name, ProcessValues values = {})
{
    ProcessEdit e;
    e.name = name;
    e.values = std::move(values);
    return e;
}

TEST_F(StoreTest, AnAddStoresEveryBoxByItsRuleWithStateAAndAuditRows)
{
    ProcessEdit e = named("  Returns  ", {{"catalogueid", "CAT-0123456789-ABCDEFGHIJ"},
                                          {"printorder", 3},
                                          {"dept_title", "Sales"},
                                          {"decomposed", true},
                                          {"process_type", "?"},
                                          {"processlevel", "Procedure"},
                                          {"auditdate", QDate(2025, 3, 1)},
                                          {"makelive", true},
                                          {"parent_process", " Despatch "},
                                          {"StartDate", QDate(2024, 5, 1)},
                                          {"leanstatus", " VA "},
                                          {"productexitrateperiod", " Weekly "},
                                          {"achievedProductionRate", 100.5},
                                          {"Notes", "  kept as typed "},
                                          {"Location", ""}});
    e.budget = DurationParts{1, 2, 3};
    e.balance = DurationParts{0, 1, 0};
    // No sysconf row exists, so the budget counts a 24-hour day: 1440 + 120 + 3 = 1563 minutes.
    const qint64 row = ProcessStore::addProcess(e, "Process Description Despatch");

    // The rules differ by field: the catalogue id is cut to 20 characters, true is stored as -1,
    // dates become midnight, an empty text becomes "?", and most texts are trimmed while Notes
    // keeps its spaces.
    const QList<QPair<QString, QVariant>> expected = {
        {"process_name", "Returns"},
        {"catalogueid", "CAT-0123456789-ABCDE"},
        {"printorder", 3.0},
        {"dept_title", "Sales"},
        {"decomposed", -1},
        {"process_type", "?"},
        {"processlevel", "Procedure"},
        {"auditdate", "2025-03-01T00:00:00"},
        {"makelive", -1},
        {"parent_process", "Despatch"},
        {"StartDate", "2024-05-01T00:00:00"},
        {"leanstatus", "VA"},
        {"productexitrateperiod", "Weekly"},
        {"achievedProductionRate", 100.5},
        {"Notes", "  kept as typed "},
        {"Location", "?"},
        {"originaltime", 1563.0},
        {"originalbalance", 60.0},
        {"recstate", "A"},
    };
    // Compared as text, so a number may come back as an integer or a real without failing the
    // test.
    for (const auto &[field, value] : expected)
        EXPECT_EQ(processValue(row, field).toString(), value.toString()) << field.toStdString();
    EXPECT_EQ(audit(), (QStringList{"Add Returns", "Add Returns"}));
    // After an add the session's process record stands on the new row.
    EXPECT_EQ(session().rsProcess.rowId(), row);
}

TEST_F(StoreTest, TheBudgetTakesTheModelsWorkingDay)
{
    ProcessEdit e = named("Returns");
    e.budget = DurationParts{1, 2, 3};
    add("sysconf", {{"standardworkingdayhours", 8}});
    const qint64 row = ProcessStore::addProcess(e, "f");
    // With an 8-hour day the same budget is 480 + 120 + 3 = 603 minutes.
    EXPECT_EQ(processValue(row, "originaltime").toDouble(), 603.0);

    // Shown and saved unchanged, the budget stays.
    ProcessEdit same = named("Returns");
    // 603 minutes turn back into 1 day, 2 hours and 3 minutes. If the way there and back were not
    // exact, this save would count as a change and leave an "E" and audit rows.
    same.budget = Duration::fromMinutes(603);
    const QString before = dump();
    ProcessStore::saveProcess(row, same, "f");
    EXPECT_EQ(dump(), before);
}

TEST_F(StoreTest, AddRefusesPlaceholdersAndHeldNames)
{
    // The message quotes the trimmed typed name first and then the stored spelling. A deleted
    // process still holds its name, and the message says so.
    const struct
    {
        QString name;
        QString message;
    } cases[] = {
        {"?", "Please enter a name for the process!"},
        {"  ?  ", "Please enter a name for the process!"},
        {"   ", "Please enter a name for the process!"},
        {"despatch ", "despatch already exists in your model as \"Despatch\"!"},
        {"Loading", "Loading already exists in your model as a deleted record!"},
    };
    const QString before = dump();
    for (const auto &c : cases) {
        try {
            ProcessStore::addProcess(named(c.name), "f");
            // ADD_FAILURE lets the loop go on, so one case that fails does not hide the rest.
            ADD_FAILURE() << "added " << c.name.toStdString();
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), c.message) << c.name.toStdString();
        }
    }
    EXPECT_EQ(dump(), before);
}

TEST_F(StoreTest, AnEditWritesTheChangedFieldsWithStateEAndCarriesTheDatesToTheObjective)
{
    // The start is the stored day again and the end moves from 10 February to 1 March. The actual
    // start is new, and no actual end is given.
    ProcessEdit e = named("Despatch", {{"Notes", "Ship it"},
                                       {"StartDate", QDate(2024, 1, 10)},
                                       {"enddate", QDate(2024, 3, 1)},
                                       {"actualstartdate", QDate(2024, 1, 12)}});
    ProcessStore::saveProcess(despatch, e, "Process Description Despatch");
    EXPECT_EQ(processValue(despatch, "Notes").toString(), "Ship it");
    EXPECT_EQ(processValue(despatch, "enddate").toString(), "2024-03-01T00:00:00");
    EXPECT_EQ(processValue(despatch, "recstate").toString(), "E");
    // The objective named like the process takes its dates: planned from start and end, actual
    // from the actual ones. Coalesce shows the missing end as "none", as a NULL would blank the
    // whole joined text.
    EXPECT_EQ(db().scalar("SELECT substr(plannedstart, 1, 10) || ' ' || substr(PlannedEnd, 1, 10) || ' ' || "
                          "substr(ActualStart, 1, 10) || ' ' || coalesce(ActualEnd, 'none') || ' ' || recstate "
                          "FROM objectives"),
              "2024-01-10 2024-03-01 2024-01-12 none E");
    EXPECT_EQ(audit(), (QStringList{"Amend dates Despatch", "Edit Despatch", "Edit Despatch"}));

    // Saved again unchanged: nothing at all is written.
    const QString before = dump();
    ProcessStore::saveProcess(despatch, e, "Process Description Despatch");
    EXPECT_EQ(dump(), before);
}

TEST_F(StoreTest, ARenameCarriesTheNameThroughTheModelInTheSave)
{
    add("tblSwimLane", {{"parent_process", "Despatch"}});
    // "Despatch " with its trailing space must follow the rename too.
    add("tblProcessInTransitInventory", {{"Source", "Despatch"}, {"Dest", "Despatch "}, {"parent_process", "Despatch"}});
    add("tblProcessDefectList", {{"process_name", "Despatch"}, {"parent_process", "Despatch"}, {"defecttitle", "Late"}});
    add("tblProcessRisk", {{"process_name", "despatch"}, {"parent_process", "Despatch"}});
    ProcessStore::saveProcess(despatch, named(" Shipping ", {{"Notes", "Renamed"}}), "f");

    EXPECT_EQ(processValue(despatch, "process_name").toString(), "Shipping");
    EXPECT_EQ(processValue(despatch, "recstate").toString(), "E");
    EXPECT_EQ(processValue(packing, "parent_process").toString(), "Shipping");
    // Loading is marked deleted and still gets the new parent name; otherwise it would point at a
    // process that no longer exists.
    EXPECT_EQ(processValue(loading, "parent_process").toString(), "Shipping");
    EXPECT_EQ(db().scalar("SELECT parent_process FROM tblSwimLane"), "Shipping");
    EXPECT_EQ(db().scalar("SELECT Source || '/' || Dest || '/' || parent_process FROM tblProcessInTransitInventory"),
              "Shipping/Shipping/Shipping");
    EXPECT_EQ(db().scalar("SELECT process_name || '/' || parent_process FROM tblProcessDefectList"),
              "Shipping/Shipping");
    // Another letter case is another name.
    EXPECT_EQ(db().scalar("SELECT process_name || '/' || parent_process FROM tblProcessRisk"), "despatch/Shipping");
    // The audit rows carry the new name, not the one the process had before the save.
    EXPECT_EQ(audit(), (QStringList{"Edit Shipping", "Edit Shipping"}));
}

TEST_F(StoreTest, ARenameOntoAHeldNameOrAFailedWriteLeavesTheModelAsItWas)
{
    add("tblSwimLane", {{"parent_process", "Despatch"}});
    const QString before = dump();
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("Invoicing", {{"Notes", "x"}}), "f"), DbError);
    // "loading" meets the deleted Loading in another letter case, so deleted names block a rename
    // just as they block an add.
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("loading", {{"Notes", "x"}}), "f"), DbError);
    // The trigger makes the database itself refuse the write of Notes, after the name has passed
    // its checks. It stands for a failure in the middle of a save, which must undo the rename as a
    // whole.
    db().exec("CREATE TRIGGER injected BEFORE UPDATE OF Notes ON process BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("Shipping", {{"Notes", "x"}}), "f"), DbError);
    EXPECT_EQ(dump(), before);
    // Checked on its own because tblSwimLane is not among the tables in the dump.
    EXPECT_EQ(db().scalar("SELECT parent_process FROM tblSwimLane"), "Despatch");
}

TEST_F(StoreTest, ARowChangedOrMarkedDeletedSinceShownIsNotSaved)
{
    // The record as the user first saw it. Handed back in the edit, it lets the save notice that
    // the row has changed in the meantime.
    const RecordValues shown = ProcessStore::readProcess(despatch)->fields;
    db().exec("UPDATE process SET Notes = 'theirs' WHERE _rowid_ = ?", {despatch});
    ProcessEdit e = named("Despatch", {{"Notes", "mine"}});
    e.shown = shown;
    EXPECT_THROW(ProcessStore::saveProcess(despatch, e, "f"), DbError);
    EXPECT_EQ(processValue(despatch, "Notes").toString(), "theirs");
    // A row marked deleted is refused even without a shown record to compare.
    EXPECT_THROW(ProcessStore::saveProcess(loading, named("Loading", {{"Notes", "mine"}}), "f"), DbError);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(StoreTest, ListsLeaveOutWhatTheirFiltersSay)
{
    add("departments", {{"dept_title", "Sales "}, {"recstate", "."}});
    add("departments", {{"dept_title", "Gone"}, {"recstate", "D"}});
    add("departments", {{"dept_title", "No state"}});
    add("series", {{"series_name", "Weekly"}, {"recstate", "D"}});
    add("series", {{"series_name", " . "}});
    add("process_type", {{"process_type", "Core"}});
    // Departments need a state other than "D", so the row without one is left out. The title comes
    // back as stored, with its trailing space.
    EXPECT_EQ(ProcessStore::departmentList(), QStringList{"Sales "});
    // The rule for series is different: a deleted one stays on the list, and just the placeholder
    // name "." is dropped.
    EXPECT_EQ(ProcessStore::seriesList(), QStringList{"Weekly"});
    EXPECT_EQ(ProcessStore::typeList(), QStringList{"Core"});
    // Loading is missing because it is marked deleted; the rest are in name order.
    EXPECT_EQ(ProcessStore::parentList(), (QStringList{"Despatch", "Invoicing", "Packing"}));
    EXPECT_EQ(ProcessStore::objectiveList(), QStringList{"Despatch"});
    EXPECT_EQ(ProcessStore::statusList(), QStringList{"No Status!"});
    db().exec("DELETE FROM departments");
    db().exec("DELETE FROM process_type");
    EXPECT_EQ(ProcessStore::departmentList(), QStringList{"No Depts on Record"});
    // With no types on file the list gives the same message line as the departments do.
    EXPECT_EQ(ProcessStore::typeList(), QStringList{"No Depts on Record"});
    EXPECT_EQ(ProcessStore::levelList(), (QStringList{"Select", "Process", "Procedure", "Activity"}));
}

TEST_F(StoreTest, OriginalTimeIsTheParentsBudget)
{
    // Orphan has 90 minutes of its own, but its parent is not on file, so the answer is 0 and not
    // 90.
    add("process", {{"process_name", "Orphan"}, {"parent_process", "Nowhere"}, {"originaltime", 90}});
    // A negative time must not come through as a negative budget.
    add("process", {{"process_name", "Idle"}, {"originaltime", -5}});
    const struct
    {
        QString name;
        double minutes;
    } cases[] = {
        {"Despatch", 480}, {"Packing", 480}, {"Orphan", 0}, {"Unknown", 0}, {"Idle", 0}, {"Invoicing", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProcessStore::GetProcessOriginalTime(c.name), c.minutes) << c.name.toStdString();
}

TEST_F(StoreTest, SigmaMeasuresOfTheWorkedExample)
{
    // The result is the number of rows added. The second call finds the table filled and adds
    // none.
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 49);
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 0);
    const QList<SigmaRow> table = ProcessStore::sigmaConversion();
    ASSERT_EQ(table.size(), 49);
    EXPECT_EQ(table.first().defectsPerMillion, 933200);
    EXPECT_EQ(table.last().sigma, 6);

    // Three defects in 100 give a yield of 97 and 0.03 per unit. Three defect rows count as three
    // opportunities, so 0.01 per opportunity and 10,000 per million. The running figure is 100 of
    // 125, so 80 per cent.
    const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics({1, 2, 0}, 100, 125, table);
    EXPECT_DOUBLE_EQ(m.defectRate, 3);
    EXPECT_DOUBLE_EQ(m.yield.value_or(-1), 97);
    EXPECT_DOUBLE_EQ(m.defectsPerUnit, 0.03);
    EXPECT_DOUBLE_EQ(m.defectsPerOpportunity, 0.01);
    EXPECT_DOUBLE_EQ(m.defectsPerMillion, 10000);
    EXPECT_EQ(m.sigma, 3.75);
    EXPECT_DOUBLE_EQ(m.runningPercent, 80);

    // A figure on a row of the table is rated by that row: the look-up passes over rows at or above it.
    const struct
    {
        double dpm;
        double sigma;
    } lookups[] = {
        {900000, 0.125}, {920000, 0}, {1e9, 0},      {800000, 0.625}, {10000, 3.75},
        {0, 6},          {66800, 3},  {12200, 3.75}, {915450, 0.125}, {3.4, 6},
    };
    for (const auto &l : lookups)
        EXPECT_EQ(ProcessStore::sigmaRating(l.dpm, table), l.sigma) << l.dpm;
    // An empty table gives 0 instead of failing.
    EXPECT_EQ(ProcessStore::sigmaRating(10000, {}), 0);
}

// Per million from the unrounded figure per opportunity; no defect data, no rating.
TEST_F(StoreTest, DefectsPerMillionAndTheRatingFollowTheExactFigures)
{
    ProcessStore::FillSigmaConversion();
    const QList<SigmaRow> table = ProcessStore::sigmaConversion();
    // 27 defects in 10,000 are 0.0027 per unit and, over two opportunities, 0.00135. Rows with a
    // score of 0 are data and earn the best rating, while an empty list or no achieved output
    // leaves the rating without a value.
    const struct
    {
        QList<double> scores;
        double achieved;
        double perOpportunity;
        double perMillion;
        std::optional<double> sigma;
    } cases[] = {
        {{20, 7}, 10000, 0.00135, 1350, 4.375}, // 27 defects, 2 opportunities: between 4.375 and 4.5
        {{1, 2, 0}, 100, 0.01, 10000, 3.75},
        {{0.5}, 400, 0.00125, 1250, 4.5}, // fractional
        {{0, 0}, 50, 0, 0, 6},            // defect rows without defects: the best rating
        {{}, 50, 0, 0, std::nullopt},     // no defect rows
        {{4}, 0, 0, 0, std::nullopt},     // nothing achieved
    };
    for (const auto &c : cases) {
        const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics(c.scores, c.achieved, 0, table);
        EXPECT_DOUBLE_EQ(m.defectsPerOpportunity, c.perOpportunity) << c.achieved;
        // The step to a million can leave a tiny floating-point remainder, so this one is compared
        // with a tolerance.
        EXPECT_NEAR(m.defectsPerMillion, c.perMillion, 1e-6) << c.achieved;
        EXPECT_EQ(m.sigma, c.sigma) << c.achieved;
    }
}

// The yield is the share of the achieved output free of defects, in per cent: one helper for
// every window that works it out.
TEST_F(StoreTest, YieldIsTheShareOfTheOutputFreeOfDefects)
{
    // The yield is (achieved - defects) / achieved in per cent: (10,000 - 27) / 10,000 gives
    // 99.73. 120 defects in 100 would give -20 and are held at 0. With an achieved output of 0 or
    // less there is no yield at all, rather than a 0.
    const struct
    {
        QList<double> scores;
        double achieved;
        std::optional<double> yield;
    } cases[] = {
        {{20, 7}, 10000, 99.73}, // 27 in 10,000, beside 1,350 per million
        {{5}, 200, 97.5},        {{2, 3}, 100, 95},        {{0.5}, 200, 99.75}, // fractional
        {{0}, 100, 100},         {{}, 100, 100},                                // no defect rows: all of it is good
        {{60, 60}, 100, 0},                                                     // never below 0
        {{5}, 0, std::nullopt},                                                 // no achieved output, no yield
        {{}, 0, std::nullopt},   {{5}, -10, std::nullopt},
    };
    for (const auto &c : cases) {
        double defects = 0;
        for (double s : c.scores)
            defects += s;
        const std::optional<double> yield = ProcessStore::processYield(c.achieved, defects);
        // An ASSERT, because the code below reads the value out of the optional and must not go on
        // if it is missing.
        ASSERT_EQ(yield.has_value(), c.yield.has_value()) << defects << " in " << c.achieved;
        const auto [rate, sumYield] = ProcessStore::ComputeDefectRateAndYield(c.scores, c.achieved);
        EXPECT_DOUBLE_EQ(rate, defects);
        // The conversion table is left empty, as the yield does not depend on the rating.
        const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics(c.scores, c.achieved, 0, {});
        if (c.yield) {
            EXPECT_NEAR(*yield, *c.yield, 1e-9) << defects << " in " << c.achieved;
            // Compared exactly, not with a tolerance: the three ways to the yield must agree to
            // the last digit.
            EXPECT_EQ(sumYield, yield);
            EXPECT_EQ(m.yield, yield);
        } else {
            EXPECT_FALSE(sumYield.has_value());
            EXPECT_FALSE(m.yield.has_value());
        }
    }
}

TEST_F(StoreTest, AConversionTableWithAnyRowIsLeftAlone)
{
    add("tbl6SigmaConversion", {{"defectspermillion", 5}, {"sigma", 1}});
    // A single row, even one unlike the standard figures, is enough to stop the fill, so a model's
    // own table is not mixed with it.
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbl6SigmaConversion"), 1);
}

// The cycle cost adds the tasks' costs as the tasking window works them out; tasks marked "D" (a
// resource taken off the pad) are left out, and no task left gives 0.
TEST_F(StoreTest, CycleCostCountsTheLiveTasks)
{
    // A minute of Planer costs 0.105, of Sander 0.0425 (capitation over 60,000 minutes a year).
    add("resources",
        {{"res_desc", "Planer"}, {"usagecapitation", 63000000}, {"availabletime", 60000}, {"recstate", "."}});
    add("resources", {{"res_desc", "Sander"},
                      {"usagecapitation", 25500000},
                      {"maintenance", 0},
                      {"availabletime", 60000},
                      {"recstate", "."}});
    add("resources",
        {{"res_desc", "Scrapped"}, {"usagecapitation", 60000000}, {"availabletime", 60000}, {"recstate", "D"}});
    // 100 minutes of Planer cost 10.50 and of Sander 4.25, together 14.75. 100.5 minutes of Planer
    // are 10.5525, given as 10.55. With no live task left there is no value, whereas live tasks
    // that cost nothing give 0.
    const struct
    {
        const char *label;
        QList<std::tuple<const char *, double, const char *>> tasks; // resource, minutes, recstate
        std::optional<double> cycleCost;                             // none: the stored cost stands
    } cases[] = {
        {"both", {{"Planer", 100, "."}, {"Sander", 100, "E"}}, 14.75},
        {"one marked D", {{"Planer", 100, "."}, {"Sander", 100, "D"}}, 10.50},
        {"all marked D", {{"Planer", 100, "D"}, {"Sander", 100, "D"}}, std::nullopt},
        {"none", {}, std::nullopt},
        {"fractional minutes", {{"Planer", 100.5, "A"}}, 10.55},
        {"no time, a deleted resource", {{"Planer", -1, "."}, {"Scrapped", 100, "."}}, 0},
    };
    for (const auto &c : cases) {
        // Tasks of the previous case would otherwise be added to this one's cost.
        db().exec("DELETE FROM process_resource");
        // A negative number of minutes stands for a task without an allocated time. The stored
        // processresourcecost is deliberately far too high, so a cost read from it instead of
        // worked out would show at once. " Despatch" with its space must still be found.
        for (const auto &[resource, minutes, state] : c.tasks)
            add("process_resource", {{"parent_process", " Despatch"},
                                     {"process_name", "Packing"},
                                     {"res_desc", resource},
                                     {"AllocatedTime", minutes < 0 ? QVariant() : QVariant(minutes)},
                                     {"numberthisprocess", 1},
                                     {"processresourcecost", 999990000},
                                     {"recstate", state}});
        EXPECT_EQ(ProcessStore::cycleCost("Despatch"), c.cycleCost) << c.label;
    }
}

TEST_F(StoreTest, DefectsAndGridsAreReadWithoutWriting)
{
    add("tblProcessDefectList", {{"process_name", "Despatch "}, {"anticipateddefectscore", 2}, {"defectscore", 1}});
    add("tblProcessDefectList", {{"process_name", "Despatch"}, {"defecttitle", "Late"}, {"defectscore", 2}});
    const QList<DefectRow> defects = ProcessStore::defects("Despatch");
    // Both rows count, the one stored as "Despatch " too. The row with the higher score comes
    // first although it was added last, so the untitled one is second and shows "NA".
    ASSERT_EQ(defects.size(), 2);
    EXPECT_EQ(defects.at(1).title, "NA");
    // The scores come from defectscore; the anticipated score of 2 on the first row plays no part.
    EXPECT_EQ(ProcessStore::scoresOf(defects), (QList<double>{2, 1}));

    add("resources", {{"res_desc", "Clerk"}, {"israwmaterial", 0}, {"recstate", "."}, {"valueeach", 25000}});
    add("resources", {{"res_desc", "Tape"}, {"israwmaterial", 1}, {"recstate", "."}, {"res_partno", "T1"}});
    add("process_resource", {{"parent_process", "Despatch"},
                             {"process_name", "Pack"},
                             {"res_desc", "Clerk"},
                             {"processresourcecost", 105000},
                             {"AllocatedTime", 600}});
    add("process_resource", {{"parent_process", "Despatch"}, {"res_desc", "Tape"}});
    add("process_resource", {{"parent_process", "Despatch"}, {"res_desc", "Gone"}, {"processresourcecost", 42500}});

    // The day length must be on file before the tasks are read, since it decides how 600 minutes
    // are split.
    add("sysconf", {{"standardworkingdayhours", 8}});
    const QList<ResourceTaskRow> tasks = ProcessStore::resourceTasks("Despatch");
    // Tape is a raw material and Gone has no resources row, so Clerk is the one task shown.
    ASSERT_EQ(tasks.size(), 1);
    // 600 minutes on an 8-hour day are 1 day, 2 hours and 0 minutes; joined to the name, with the
    // minutes as "00", they read "Clerk1200".
    EXPECT_EQ(tasks.first().resource + tasks.first().days + tasks.first().hours + tasks.first().minutes, "Clerk1200");

    add("tblProcessInventory", {{"parent_process", "Despatch"},
                                {"res_desc", "Clerk"},
                                {"goodinventory", 3},
                                {"inrepairinventory", 1},
                                {"baddinventory", 2}});
    add("tblProcessInventory", {{"parent_process", "Despatch"}, {"res_desc", "Gone"}, {"goodinventory", 1}});
    const QList<ProcessInventoryRow> lines = ProcessStore::inventory("Despatch");
    ASSERT_EQ(lines.size(), 1);
    // The total takes in all three counts, 3 + 1 + 2 = 6, while the value is 3 * 2.50.
    EXPECT_EQ(lines.first().lineTotal, 6);
    EXPECT_DOUBLE_EQ(lines.first().value, 7.5); // the good items only
    // A line whose resource is gone is not shown, and stays.
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory"), 2);
}

} // namespace
