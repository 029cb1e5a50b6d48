#include "processfixture.h"

#include "processes/processstore.h"

using namespace zerv;
using namespace zerv::test;

namespace {

using StoreTest = ProcessFixture;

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
    const qint64 row = ProcessStore::addProcess(e, "Process Description Despatch");

    const QList<QPair<QString, QVariant>> expected = {
        {"process_name", "Returns"},       {"catalogueid", "CAT-0123456789-ABCDE"},
        {"printorder", 3.0},               {"dept_title", "Sales"},
        {"decomposed", -1},                 {"process_type", "?"},
        {"processlevel", "Procedure"},     {"auditdate", "2025-03-01T00:00:00"},
        {"makelive", -1},                   {"parent_process", "Despatch"},
        {"StartDate", "2024-05-01T00:00:00"},       {"leanstatus", "VA"},
        {"productexitrateperiod", "Weekly"}, {"achievedProductionRate", 100.5},
        {"Notes", "  kept as typed "},     {"Location", "?"},
        {"originaltime", 1563.0},          {"originalbalance", 60.0},
        {"recstate", "A"},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(processValue(row, field).toString(), value.toString()) << field.toStdString();
    EXPECT_EQ(audit(), (QStringList{"Add Returns", "Add Returns"}));
    EXPECT_EQ(session().rsProcess.rowId(), row);
}

TEST_F(StoreTest, TheBudgetTakesTheModelsWorkingDay)
{
    ProcessEdit e = named("Returns");
    e.budget = DurationParts{1, 2, 3};
    add("sysconf", {{"standardworkingdayhours", 8}});
    const qint64 row = ProcessStore::addProcess(e, "f");
    EXPECT_EQ(processValue(row, "originaltime").toDouble(), 603.0);

    // Shown and saved unchanged, the budget stays.
    ProcessEdit same = named("Returns");
    same.budget = Duration::fromMinutes(603);
    const QString before = dump();
    ProcessStore::saveProcess(row, same, "f");
    EXPECT_EQ(dump(), before);
}

TEST_F(StoreTest, AddRefusesPlaceholdersAndHeldNames)
{
    const struct { QString name; QString message; } cases[] = {
        {"?", "Please enter a name for the process!"},
        {"  ?  ", "Please enter a name for the process!"},
        {"   ", "Please enter a name for the process!"},
        {"despatch ", "despatch already exists in your model!"},
        {"Loading", "Loading already exists in your model as a deleted record!"},
    };
    const QString before = dump();
    for (const auto &c : cases) {
        try {
            ProcessStore::addProcess(named(c.name), "f");
            ADD_FAILURE() << "added " << c.name.toStdString();
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), c.message) << c.name.toStdString();
        }
    }
    EXPECT_EQ(dump(), before);
}

TEST_F(StoreTest, AnEditWritesTheChangedFieldsWithStateEAndCarriesTheDatesToTheObjective)
{
    ProcessEdit e = named("Despatch", {{"Notes", "Ship it"}, {"StartDate", QDate(2024, 1, 10)},
                                       {"enddate", QDate(2024, 3, 1)}, {"actualstartdate", QDate(2024, 1, 12)}});
    ProcessStore::saveProcess(despatch, e, "Process Description Despatch");
    EXPECT_EQ(processValue(despatch, "Notes").toString(), "Ship it");
    EXPECT_EQ(processValue(despatch, "enddate").toString(), "2024-03-01T00:00:00");
    EXPECT_EQ(processValue(despatch, "recstate").toString(), "E");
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
    add("tblProcessInTransitInventory", {{"Source", "Despatch"}, {"Dest", "Despatch "}, {"parent_process", "Despatch"}});
    add("tblProcessDefectList", {{"process_name", "Despatch"}, {"parent_process", "Despatch"}, {"defecttitle", "Late"}});
    add("tblProcessRisk", {{"process_name", "despatch"}, {"parent_process", "Despatch"}});
    ProcessStore::saveProcess(despatch, named(" Shipping ", {{"Notes", "Renamed"}}), "f");

    EXPECT_EQ(processValue(despatch, "process_name").toString(), "Shipping");
    EXPECT_EQ(processValue(despatch, "recstate").toString(), "E");
    EXPECT_EQ(processValue(packing, "parent_process").toString(), "Shipping");
    EXPECT_EQ(processValue(loading, "parent_process").toString(), "Shipping");
    EXPECT_EQ(db().scalar("SELECT parent_process FROM tblSwimLane"), "Shipping");
    EXPECT_EQ(db().scalar("SELECT Source || '/' || Dest || '/' || parent_process FROM tblProcessInTransitInventory"),
              "Shipping/Shipping/Shipping");
    EXPECT_EQ(db().scalar("SELECT process_name || '/' || parent_process FROM tblProcessDefectList"),
              "Shipping/Shipping");
    // Another letter case is another name.
    EXPECT_EQ(db().scalar("SELECT process_name || '/' || parent_process FROM tblProcessRisk"), "despatch/Shipping");
    EXPECT_EQ(audit(), (QStringList{"Edit Shipping", "Edit Shipping"}));
}

TEST_F(StoreTest, ARenameOntoAHeldNameOrAFailedWriteLeavesTheModelAsItWas)
{
    add("tblSwimLane", {{"parent_process", "Despatch"}});
    const QString before = dump();
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("Invoicing", {{"Notes", "x"}}), "f"), DbError);
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("loading", {{"Notes", "x"}}), "f"), DbError);
    db().exec("CREATE TRIGGER injected BEFORE UPDATE OF Notes ON process BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(ProcessStore::saveProcess(despatch, named("Shipping", {{"Notes", "x"}}), "f"), DbError);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(db().scalar("SELECT parent_process FROM tblSwimLane"), "Despatch");
}

TEST_F(StoreTest, ARowChangedOrMarkedDeletedSinceShownIsNotSaved)
{
    const RecordValues shown = ProcessStore::readProcess(despatch)->fields;
    db().exec("UPDATE process SET Notes = 'theirs' WHERE _rowid_ = ?", {despatch});
    ProcessEdit e = named("Despatch", {{"Notes", "mine"}});
    e.shown = shown;
    EXPECT_THROW(ProcessStore::saveProcess(despatch, e, "f"), DbError);
    EXPECT_EQ(processValue(despatch, "Notes").toString(), "theirs");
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
    EXPECT_EQ(ProcessStore::departmentList(), QStringList{"Sales "});
    EXPECT_EQ(ProcessStore::seriesList(), QStringList{"Weekly"});
    EXPECT_EQ(ProcessStore::typeList(), QStringList{"Core"});
    EXPECT_EQ(ProcessStore::parentList(), (QStringList{"Despatch", "Invoicing", "Packing"}));
    EXPECT_EQ(ProcessStore::objectiveList(), QStringList{"Despatch"});
    EXPECT_EQ(ProcessStore::statusList(), QStringList{"No Status!"});
    db().exec("DELETE FROM departments");
    db().exec("DELETE FROM process_type");
    EXPECT_EQ(ProcessStore::departmentList(), QStringList{"No Depts on Record"});
    EXPECT_EQ(ProcessStore::typeList(), QStringList{"No Depts on Record"});
    EXPECT_EQ(ProcessStore::levelList(), (QStringList{"Select", "Process", "Procedure", "Activity"}));
}

TEST_F(StoreTest, OriginalTimeIsTheParentsBudget)
{
    add("process", {{"process_name", "Orphan"}, {"parent_process", "Nowhere"}, {"originaltime", 90}});
    add("process", {{"process_name", "Idle"}, {"originaltime", -5}});
    const struct { QString name; double minutes; } cases[] = {
        {"Despatch", 480}, {"Packing", 480}, {"Orphan", 0}, {"Unknown", 0}, {"Idle", 0}, {"Invoicing", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProcessStore::GetProcessOriginalTime(c.name), c.minutes) << c.name.toStdString();
}

TEST_F(StoreTest, SigmaMeasuresOfTheWorkedExample)
{
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 49);
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 0);
    const QList<SigmaRow> table = ProcessStore::sigmaConversion();
    ASSERT_EQ(table.size(), 49);
    EXPECT_EQ(table.first().defectsPerMillion, 933200);
    EXPECT_EQ(table.last().sigma, 6);

    const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics({1, 2, 0}, 100, 125, table);
    EXPECT_DOUBLE_EQ(m.defectRate, 3);
    EXPECT_DOUBLE_EQ(m.yield, 2);
    EXPECT_DOUBLE_EQ(m.defectsPerUnit, 0.03);
    EXPECT_DOUBLE_EQ(m.defectsPerOpportunity, 0.01);
    EXPECT_DOUBLE_EQ(m.defectsPerMillion, 10000);
    EXPECT_DOUBLE_EQ(m.sigma, 3.75);
    EXPECT_DOUBLE_EQ(m.runningPercent, 80);

    EXPECT_DOUBLE_EQ(ProcessStore::ComputeDefectRateAndYield({0.5}, 200).second, -1);
    const SigmaMeasures none = ProcessStore::ComputeSigmaMetrics({}, 50, 0, table);
    EXPECT_EQ(none.defectRate + none.yield + none.defectsPerUnit + none.defectsPerMillion + none.runningPercent, 0);
    EXPECT_EQ(none.sigma, 6);
    const SigmaMeasures idle = ProcessStore::ComputeSigmaMetrics({4}, 0, 10, table);
    EXPECT_EQ(idle.yield + idle.defectsPerUnit + idle.defectsPerMillion, 0);
    EXPECT_EQ(idle.runningPercent, 0);

    const struct { double dpm; double sigma; } lookups[] = {
        {900000, 0.125}, {920000, 0}, {1e9, 0}, {800000, 0.625}, {10000, 3.75}, {0, 6},
    };
    for (const auto &l : lookups)
        EXPECT_EQ(ProcessStore::sigmaRating(l.dpm, table), l.sigma) << l.dpm;
    EXPECT_EQ(ProcessStore::sigmaRating(10000, {}), 0);
}

TEST_F(StoreTest, AConversionTableWithAnyRowIsLeftAlone)
{
    add("tbl6SigmaConversion", {{"defectspermillion", 5}, {"sigma", 1}});
    EXPECT_EQ(ProcessStore::FillSigmaConversion(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbl6SigmaConversion"), 1);
}

TEST_F(StoreTest, DefectsCycleCostAndGridsAreReadWithoutWriting)
{
    add("tblProcessDefectList", {{"process_name", "Despatch "}, {"anticipateddefectscore", 2}, {"defectscore", 1}});
    add("tblProcessDefectList", {{"process_name", "Despatch"}, {"defecttitle", "Late"}, {"defectscore", 2}});
    const QList<DefectRow> defects = ProcessStore::defects("Despatch");
    ASSERT_EQ(defects.size(), 2);
    EXPECT_EQ(defects.at(1).title, "NA");
    EXPECT_EQ(ProcessStore::scoresOf(defects), (QList<double>{2, 1}));

    EXPECT_FALSE(ProcessStore::cycleCost("Despatch"));
    add("resources", {{"res_desc", "Clerk"}, {"israwmaterial", 0}, {"recstate", "."}, {"valueeach", 25000}});
    add("resources", {{"res_desc", "Tape"}, {"israwmaterial", 1}, {"recstate", "."}, {"res_partno", "T1"}});
    add("process_resource", {{"parent_process", "Despatch"}, {"process_name", "Pack"}, {"res_desc", "Clerk"},
                             {"processresourcecost", 105000}, {"AllocatedTime", 600}});
    add("process_resource", {{"parent_process", "Despatch"}, {"res_desc", "Tape"}});
    add("process_resource", {{"parent_process", "Despatch"}, {"res_desc", "Gone"}, {"processresourcecost", 42500}});
    EXPECT_DOUBLE_EQ(*ProcessStore::cycleCost("Despatch"), 14.75);

    add("sysconf", {{"standardworkingdayhours", 8}});
    const QList<ResourceTaskRow> tasks = ProcessStore::resourceTasks("Despatch");
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().resource + tasks.first().days + tasks.first().hours + tasks.first().minutes, "Clerk1200");

    add("tblProcessInventory", {{"parent_process", "Despatch"}, {"res_desc", "Clerk"}, {"goodinventory", 3},
                                {"inrepairinventory", 1}, {"baddinventory", 2}});
    add("tblProcessInventory", {{"parent_process", "Despatch"}, {"res_desc", "Gone"}, {"goodinventory", 1}});
    const QList<ProcessInventoryRow> lines = ProcessStore::inventory("Despatch");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().lineTotal, 6);
    EXPECT_DOUBLE_EQ(lines.first().value, 15.0);
    // A line whose resource is gone is not shown, and stays.
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessInventory"), 2);
}

} // namespace
