// The map's model side: the generators' rows, the link removal dispatch and the save's writers.

#include "mapfixture.h"

#include "pads/strategymap/strategymapstore.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using MapStoreTest = MapFixture;

// Flattens the far ends into one "key:class" text in row order, so a single comparison covers
// keys, classes, order and number of ends. An end without a class keeps its colon, as in "Old:",
// and a result without ends gives an empty text whatever its status is.
QString ends(const MapGeneratorRows &rows)
{
    QStringList out;
    for (const MapFarEnd &end : rows.ends)
        out << end.key + ":" + end.className;
    return out.join(", ");
}

// One generator call with the outcome it must give; expected is written in the format ends()
// produces, so the order of its entries counts.
struct GeneratorCase
{
    MapGenerator generator;
    const char *title;
    // Checked apart from the ends because an empty text occurs with NoMatch, with Found and with
    // EmptyTable, and the text alone could not tell these three apart.
    MapGeneratorRows::Status status;
    const char *expected;
};

TEST_F(MapStoreTest, GeneratorsFindTheLiveFarEndsAndTheirClasses)
{
    using G = MapGenerator;
    // Padding and letter case are treated differently: " Margin " still finds its parent, while
    // "margin" counts as Found yet brings none of the far ends that "Margin" has. "Nothing" is on
    // file in no letter case and gives NoMatch.
    const GeneratorCase cases[] = {
        // A KPI marked "D", without a class or without a row keeps its place; the "D" link goes.
        {G::ChildKpis, "Margin", MapGeneratorRows::Found, "Sales:KPI Effective, Old:, Odd:, Gone:"},
        // The class comes from the perspective's title as well as from its key word.
        {G::ParentKpis, " Margin ", MapGeneratorRows::Found, "Cost:KPI Evolve"},
        {G::ChildKpis, "Nothing", MapGeneratorRows::NoMatch, ""},
        {G::ChildKpis, "margin", MapGeneratorRows::Found, ""},
        // A department marked "D" leaves no trace; a padded "Supplier" layer is a supplier.
        {G::IndicatorDepts, "Margin", MapGeneratorRows::Found, "Finance:Generic Rectangle, Acme:Supplier"},
        {G::DeptIndicators, "Finance", MapGeneratorRows::Found, "Margin:KPI Economic"},
        {G::ProcessSuppliers, "Cut", MapGeneratorRows::Found, "Acme:Supplier"},
        {G::ProcessDepts, "Cut", MapGeneratorRows::Found, "Finance:Generic Rectangle"},
        {G::DeptProcesses, "Finance", MapGeneratorRows::Found, "Cut:Process"},
        {G::ProcessCustomers, "Cut", MapGeneratorRows::EmptyTable, ""},
    };
    for (const GeneratorCase &c : cases) {
        const MapGeneratorRows rows = StrategyMapStore::generatorRows(c.generator, c.title);
        // The failure text adds the generator's number because several generators are run with the
        // same title.
        EXPECT_EQ(rows.status, c.status) << c.title << " " << int(c.generator);
        EXPECT_EQ(ends(rows), QString(c.expected)) << c.title << " " << int(c.generator);
    }
}

// Covers the translations between the three spellings of a perspective: key word, title and symbol
// class. Text that belongs to no perspective gives an empty result instead of an error, and
// callers can rely on that.
TEST_F(MapStoreTest, PerspectiveKeyWordsComeFromKeyWordOrTitle)
{
    EXPECT_EQ(StrategyMapStore::perspectiveKeyWord(" Evolve "), "Evolve");
    EXPECT_EQ(StrategyMapStore::perspectiveKeyWord("Growth and Learning"), "Evolve");
    EXPECT_EQ(StrategyMapStore::perspectiveKeyWord("No Quadrant"), "");
    // kpiClass drops the blank and classKeyWord puts it back: "Spare 2" becomes "Spare2", and
    // "Spare1" becomes "Spare 1". A class that is not a KPI class, such as "Process", has no key
    // word.
    EXPECT_EQ(StrategyMapStore::kpiClass("Spare 2"), "Spare2");
    EXPECT_EQ(StrategyMapStore::classKeyWord("Spare1"), "Spare 1");
    EXPECT_EQ(StrategyMapStore::classKeyWord("Process"), "");
}

// A link as drawn, from source symbol to destination symbol, and whether removing it must mark a
// row.
struct RemovalCase
{
    const char *sourceClass;
    const char *source;
    const char *destClass;
    const char *dest;
    // The loop reads this as a yes or no: a name expects removeLink to return true and one more
    // marked row, nullptr expects false and no change.
    const char *table; // the row expected "D"; nullptr: nothing written
};

// The cases run one after another on the same tables, so marked rows pile up. Each case therefore
// compares the number of marked rows before and after its own call instead of expecting a fixed
// total.
TEST_F(MapStoreTest, LinkRemovalMarksOnlyTheLinksRow)
{
    add("dept_objective", {{"dept_title", "Finance"}, {"objective_name", "Grow"}, {"recstate", "."}});
    // The same pair is stored in both directions, so that the check after the loop can show that
    // removing Finance > Acme leaves Acme > Finance alone.
    add("tblorganisationstructure", {{"source_entity", "Finance"}, {"dest_entity", "Acme"}, {"recstate", "."}});
    add("tblorganisationstructure", {{"source_entity", "Acme"}, {"dest_entity", "Finance"}, {"recstate", "."}});
    // The pair of classes picks the table and the names pick the row in it. The last pair, a
    // resource and an objective, has no table to write to and must be turned down without touching
    // anything.
    const RemovalCase cases[] = {
        {"KPI Economic", "Margin", "KPI Effective", " Sales ", "kpi_link"},
        {"KPI Economic", "Margin", "Generic Rectangle", "Finance", "zerv"},
        {"Supplier", "Acme", "Process", "Cut", "processsupplier"},
        {"Process", "Cut", "Generic Rectangle", "Finance", "dept_process"},
        {"Objective", "Grow", "Generic Rectangle", "Finance", "dept_objective"},
        {"Generic Rectangle", "Finance", "Supplier", "Acme", "tblorganisationstructure"},
        {"Resource", "Saw", "Objective", "Grow", nullptr},
    };
    for (const RemovalCase &c : cases) {
        // UNION ALL matters here: a plain UNION would fold equal recstate values into one, so the
        // count of "D" could never pass 1 and the difference would be 0 from the second removal
        // on.
        const int before = count(
            "SELECT count(*) FROM (SELECT recstate FROM kpi_link UNION ALL SELECT recstate FROM zerv "
            "UNION ALL SELECT recstate FROM processsupplier UNION ALL SELECT recstate FROM "
            "dept_process UNION ALL SELECT recstate FROM dept_objective UNION ALL SELECT recstate "
            "FROM tblorganisationstructure) WHERE recstate = 'D'");
        const bool written = StrategyMapStore::removeLink({c.sourceClass, c.source, c.destClass, c.dest});
        const int after = count(
            "SELECT count(*) FROM (SELECT recstate FROM kpi_link UNION ALL SELECT recstate FROM zerv "
            "UNION ALL SELECT recstate FROM processsupplier UNION ALL SELECT recstate FROM "
            "dept_process UNION ALL SELECT recstate FROM dept_objective UNION ALL SELECT recstate "
            "FROM tblorganisationstructure) WHERE recstate = 'D'");
        EXPECT_EQ(written, c.table != nullptr) << c.source << ">" << c.dest;
        // Exactly one more, so a removal that marks too many rows fails just as one that marks
        // none.
        EXPECT_EQ(after - before, c.table ? 1 : 0) << c.source << ">" << c.dest;
    }
    EXPECT_EQ(state("SELECT recstate FROM tblorganisationstructure WHERE source_entity = 'Acme'"), ".")
        << "the reverse structure link stays live";
    // The first case passed " Sales " with blanks around it, so this also shows that the name is
    // trimmed before the row is sought.
    EXPECT_EQ(state("SELECT recstate FROM kpi_link WHERE child_kpi = 'Sales'"), "D");
}

// This link has no row of its own: it is the objective_name field of the process. Removing it must
// clear that field and leave the process itself live.
TEST_F(MapStoreTest, ObjectiveToProcessLinkClearsOnlyItsOwnObjective)
{
    db().exec("UPDATE process SET objective_name = 'Grow' WHERE process_name = 'Cut'");
    // The refused call comes first, while the process still holds "Grow". Naming another objective
    // must return false and leave the field as it is, or the next call would find nothing to
    // clear.
    EXPECT_FALSE(StrategyMapStore::removeLink({"Objective", "Other", "Process", "Cut"}));
    EXPECT_TRUE(StrategyMapStore::removeLink({"Objective", "Grow", "Process", "Cut"}));
    // The first "." is the cleared objective name, the second the untouched recstate of a live
    // row.
    EXPECT_EQ(state("SELECT objective_name || recstate FROM process WHERE process_name = 'Cut'"), "..");
}

// One drawn link, the kind that linkKind must give its pair of classes, and a query to run after
// the save.
struct SaveCase
{
    const char *sourceClass;
    const char *source;
    const char *destClass;
    const char *dest;
    MapLinkKind kind;
    // The query must always give 1. A row that must be absent is therefore asked for as "1 -
    // count(*)", which turns no rows into 1.
    const char *check; // SQL that counts the row written; nullptr: none
};

// All links go into one save and are checked afterwards, so the cases can affect one another. The
// same input is then saved again to show that a save with nothing new writes nothing.
TEST_F(MapStoreTest, SaveWritesEachLinkInItsOneDirection)
{
    add("resources", {{"res_desc", "Saw"}, {"recstate", "."}});
    // "Plane" has the same parent process and department as "Cut", so the two differ only by name
    // when both are linked to the resource "Saw".
    add("process",
        {{"process_name", "Plane"}, {"parent_process", "Make"}, {"dept_title", "Finance"}, {"recstate", "."}});
    // Direction decides the kind: a KPI drawn to a department is Written, the same two symbols
    // drawn the other way are Unsupported. Pairs that are Unsupported or Ignored have no query,
    // since no row is expected for them.
    const SaveCase cases[] = {
        {"KPI Economic", "Margin", "Generic Rectangle", "Works", MapLinkKind::Written,
         "SELECT count(*) FROM zerv WHERE Name = 'Margin' AND dept_title = 'Works' AND quadrant = 'Economic' "
         "AND recstate = 'A'"},
        {"Generic Rectangle", "Works", "KPI Economic", "Margin", MapLinkKind::Unsupported, nullptr},
        {"KPI Economic", "Margin", "KPI Evolve", "Cost", MapLinkKind::Written,
         "SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Margin' AND child_kpi = 'Cost' AND recstate = 'A'"},
        {"Generic Rectangle", "Finance", "Supplier", "Acme", MapLinkKind::Written,
         "SELECT count(*) FROM tblorganisationstructure WHERE source_entity = 'Finance' AND dest_entity = 'Acme'"},
        {"Customer", "Shop", "Process", "Cut", MapLinkKind::Written,
         "SELECT count(*) FROM process_customer WHERE customer = 'Shop' AND parent_process = 'Make' "
         "AND dept_title = 'Finance' AND coord_x = 1000"},
        // A supplier the model holds as the process's supplier is placed in no process model; one
        // it does not hold is.
        {"Supplier", "Acme", "Process", "Cut", MapLinkKind::Written,
         "SELECT 1 - count(*) FROM dept_process WHERE dept_title = 'Acme' AND process_name = 'Cut'"},
        {"Supplier", "Acme", "Process", "Plane", MapLinkKind::Written,
         "SELECT count(*) FROM dept_process WHERE dept_title = 'Acme' AND process_name = 'Plane'"},
        {"Process", "Cut", "Resource", "Saw", MapLinkKind::Written,
         "SELECT count(*) FROM process_resource WHERE process_name = 'Cut' AND res_desc = 'Saw'"},
        // A second process of the same resource and model gets its own row.
        {"Process", "Plane", "Resource", "Saw", MapLinkKind::Written,
         "SELECT count(*) FROM process_resource WHERE process_name = 'Plane' AND res_desc = 'Saw'"},
        {"KPI Economic", "Margin", "Process", "Cut", MapLinkKind::Unsupported, nullptr},
        {"Process", "Cut", "KPI Economic", "Margin", MapLinkKind::Unsupported, nullptr},
        {"Process", "Cut", "Objective", "Grow", MapLinkKind::Ignored, nullptr},
        {"KPI Economic", "Margin", "Customer", "Shop", MapLinkKind::Ignored, nullptr},
    };
    QList<MapLinkRow> links;
    // The links that cannot be written go into the list too, so the save has to pass over them and
    // still write the others.
    for (const SaveCase &c : cases) {
        EXPECT_EQ(StrategyMapStore::linkKind(c.sourceClass, c.destClass), c.kind) << c.source << ">" << c.dest;
        links.append({c.sourceClass, c.source, c.destClass, c.dest});
    }
    // Symbols are saved beside the links: "Works" needs a department row, " Shop " is padded to
    // show trimming, and a process still named "?" must get no row.
    const QList<MapSymbolRow> symbols{{"Generic Rectangle", "Works", 1},
                                      {"Customer", " Shop ", 2},
                                      {"Process", "?", 3},
                                      {"Text Class", "Key", 20000001}};
    const MapSaveResult first = StrategyMapStore::save(symbols, links, false, false);
    for (const SaveCase &c : cases) {
        if (c.check) {
            EXPECT_EQ(count(c.check), 1) << c.source << ">" << c.dest;
        }
    }
    // Two fields run together: the layer "Internal Dept" and the recstate "A" of a row just added.
    EXPECT_EQ(state("SELECT layer_desc || recstate FROM departments WHERE dept_title = 'Works'"), "Internal DeptA");
    // The symbol says " Shop " and the link says "Shop"; one row means that both were taken as the
    // same customer.
    EXPECT_EQ(count("SELECT count(*) FROM customer WHERE customer = 'Shop'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM process WHERE process_name = '?'"), 0);
    EXPECT_TRUE(first.changedKeys.contains("Works"));

    // Every row is on file by now, so a changed key here means that some writer fails to recognise
    // its own row and would write it again at each save.
    const MapSaveResult second = StrategyMapStore::save(symbols, links, false, false);
    EXPECT_TRUE(second.changedKeys.isEmpty()) << second.changedKeys.join("|").toStdString();
}

// Writers differ in how they bring a marked row back: the KPI's department link and the customer
// become "E", the objective link and the KPI link become "A". Code that reads recstate can't
// assume one value for a revived row.
TEST_F(MapStoreTest, SaveRevivesMarkedRowsAsEachWriterSays)
{
    add("zerv", {{"Name", "Sales"}, {"dept_title", "Finance"}, {"recstate", "D"}});
    add("dept_objective", {{"dept_title", "Finance"}, {"objective_name", "Grow"}, {"recstate", "D"}});
    add("customer", {{"customer", "Shop"}, {"recstate", "D"}});
    db().exec("UPDATE kpi_link SET recstate = 'D' WHERE child_kpi = 'Sales'");
    const MapSaveResult result = StrategyMapStore::save({{"Customer", "Shop", 1}},
                                                        {{"KPI Effective", "Sales", "Generic Rectangle", "Finance"},
                                                         {"Objective", "Grow", "Generic Rectangle", "Finance"},
                                                         {"KPI Economic", "Margin", "KPI Effective", "Sales"}},
                                                        false, false);
    // group_concat shows the number of rows as well as their state: a plain "E" is one revived
    // row, whereas a second row added beside the marked one would give "D,A".
    EXPECT_EQ(state("SELECT group_concat(recstate) FROM zerv WHERE Name = 'Sales'"), "E");
    EXPECT_EQ(state("SELECT group_concat(recstate) FROM dept_objective"), "A");
    EXPECT_EQ(state("SELECT group_concat(recstate) FROM kpi_link WHERE child_kpi = 'Sales'"), "A");
    EXPECT_EQ(state("SELECT group_concat(recstate) FROM customer"), "E");
    // One customer and three links, each reported once.
    EXPECT_EQ(result.changedKeys.size(), 4);
}

// Many links sharing one end are sought in one read of that end's rows; the rows written are
// those one seek per link writes: letter case ignored, a live row before a marked one, a marked
// one revived, a NULL key matching nothing, a link drawn twice written once. A department with
// far more rows than the map has links is still sought link by link.
TEST_F(MapStoreTest, ManyLinksToOneEndWriteWhatOneSeekPerLinkWrites)
{
    // The second round adds 400 rows to its department against 21 links, the first adds none, and
    // both must end the same. Each round has its own department, so the rows of one do not count
    // in the other.
    for (const auto &[dept, filler] : {std::pair<QString, int>{"Works", 0}, {"Plant", 400}}) {
        for (int i = 0; i < filler; ++i)
            add("zerv", {{"Name", QString("Filler %1").arg(i)}, {"dept_title", dept}, {"recstate", "."}});
        add("zerv", {{"Name", "K0"}, {"dept_title", dept}, {"recstate", "."}});
        // Stored as "WORKS" or "PLANT" and marked, so it is found only if letter case is ignored,
        // and then it is revived rather than added again.
        add("zerv", {{"Name", "K1"}, {"dept_title", dept.toUpper()}, {"recstate", "D"}});
        add("zerv", {{"Name", "k2"}, {"dept_title", dept}, {"recstate", "."}});
        // The marked K3 is stored before the live one. Taking the first match would revive it and
        // leave two live rows for one link.
        add("zerv", {{"Name", "K3"}, {"dept_title", dept}, {"recstate", "D"}});
        add("zerv", {{"Name", "K3"}, {"dept_title", dept}, {"recstate", "E"}});
        add("zerv", {{"Name", QVariant()}, {"dept_title", dept}, {"recstate", "."}});
        QList<MapLinkRow> links;
        for (int i = 0; i < 20; ++i)
            links.append({"KPI Economic", QString("K%1").arg(i), "Generic Rectangle", dept});
        // K5 is drawn a second time; the row that its first link adds must satisfy this one.
        links.append({"KPI Economic", "K5", "Generic Rectangle", dept});
        const int before = count("SELECT count(*) FROM zerv");

        const MapSaveResult first = StrategyMapStore::save({}, links, false, false);
        // K0 to K19 are 20 names, of which K0, K1, K2 and K3 have rows, leaving 16 to add.
        EXPECT_EQ(count("SELECT count(*) FROM zerv") - before, 16) << dept.toStdString(); // K4, K5 ... K19
        EXPECT_EQ(first.changedKeys.size(), 17) << dept.toStdString();                    // and K1 revived
        // In the order stored: K1 revived "E", k2 untouched ".", the marked K3 still "D", the live
        // K3 still "E", and a single "A" for K5. NOCASE is needed to include K1, whose department
        // is in capitals.
        EXPECT_EQ(state("SELECT group_concat(recstate, '') FROM (SELECT recstate FROM zerv "
                        "WHERE dept_title = ? COLLATE NOCASE AND Name IN ('K1', 'k2', 'K3', 'K5') ORDER BY rowid)",
                        {dept}),
                  "E.DEA")
            << dept.toStdString();
        EXPECT_TRUE(StrategyMapStore::save({}, links, false, false).changedKeys.isEmpty()) << dept.toStdString();
    }
}

// Each objective link asks after its own department, however many links name the same one.
TEST_F(MapStoreTest, ObjectiveLinksOnlyReachDepartmentsOnFile)
{
    // Known and unknown departments alternate, so an answer carried over from the link before
    // would either write a row for "Nowhere" or lose one for "Finance".
    StrategyMapStore::save({},
                           {{"Objective", "Grow", "Generic Rectangle", "Finance"},
                            {"Objective", "Plan", "Generic Rectangle", "Nowhere"},
                            {"Objective", "Plan", "Generic Rectangle", "Finance"},
                            {"Objective", "Grow", "Generic Rectangle", "Nowhere"}},
                           false, false);
    // The inner ORDER BY fixes the order in which the rows are joined, which is the order of the
    // links.
    EXPECT_EQ(state("SELECT group_concat(dept_title || ':' || objective_name, ',') FROM "
                    "(SELECT * FROM dept_objective ORDER BY rowid)"),
              "Finance:Grow,Finance:Plan");
}

TEST_F(MapStoreTest, SaveAddsKpisAndObjectivesCutTo70)
{
    const QString longName = QString(80, 'p');
    // The third argument, off in the other saves here, is on: the KPI symbol then gets a row in
    // kpis and the process name one in objectives.
    StrategyMapStore::save({{"KPI Evolve", "Staff Turnover", 1}, {"Process", longName, 2}}, {}, true, false);
    // The class "KPI Evolve" is stored as the perspective's title, not as its key word; the final
    // "A" is the recstate.
    EXPECT_EQ(state("SELECT quadrant || recstate FROM kpis WHERE Name = 'Staff Turnover'"), "Growth and LearningA");
    // count() simply returns the number selected, here a length. The process is found by all 80
    // characters, so its name is kept whole and only the objective name made from it is cut to 70.
    EXPECT_EQ(count("SELECT length(objective_name) FROM process WHERE process_name = ?", {longName}), 70);
    EXPECT_EQ(count("SELECT length(objective_name) FROM objectives WHERE objective_name LIKE 'ppp%'"), 70);
}

TEST_F(MapStoreTest, AFailedSaveChangesNothing)
{
    // The trigger makes the insert of the KPI link fail, so the save breaks while it also has a
    // new department to write.
    db().exec("CREATE TRIGGER failing BEFORE INSERT ON kpi_link BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const int departments = count("SELECT count(*) FROM departments");
    EXPECT_THROW(StrategyMapStore::save({{"Generic Rectangle", "Works", 1}},
                                        {{"KPI Economic", "Margin", "KPI Evolve", "Cost"}}, false, false),
                 DbError);
    // The count is back where it was: department and link stand or fall together, and "Works" must
    // not remain without its link.
    EXPECT_EQ(count("SELECT count(*) FROM departments"), departments);
}

TEST_F(MapStoreTest, KpiLinkNotesAddThenEditAndRefuseMissingKeys)
{
    EXPECT_FALSE(StrategyMapStore::kpiLinkNotes("Sales", "Cost").found);
    // The keys are trimmed, as the next call without blanks finds the same row: it returns "E" for
    // an edit where this one returns "A" for an add.
    EXPECT_EQ(StrategyMapStore::saveKpiLinkNotes(" Sales ", "Cost", "  why ", "?"), "A");
    EXPECT_EQ(StrategyMapStore::saveKpiLinkNotes("Sales", "Cost", "because", "data"), "E");
    const KpiLinkNotes notes = StrategyMapStore::kpiLinkNotes("Sales", "Cost");
    EXPECT_EQ(notes.remarks, "because");
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Sales'"), 1);
    EXPECT_EQ(StrategyMapStore::kpiLinkNotes("Margin", "Sales").remarks, ".") << "a null field shows \".\"";
    // Placeholders and blanks are no keys. Storing them would make a link between KPIs that do not
    // exist, so the call throws instead of returning a state.
    for (const char *key : {"?", ".", " "})
        EXPECT_THROW(StrategyMapStore::saveKpiLinkNotes(key, "Cost", "x", "y"), DbError) << key;
}

} // namespace
