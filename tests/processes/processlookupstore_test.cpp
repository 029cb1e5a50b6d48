/*
 * Checks the store functions behind the process lookups: links between processes with their
 * transit time and stock, frequencies, status codes, supported objectives, suppliers and the lists
 * of processes that lack something. Tests seed an open model with add, call the static functions
 * of Store, and read the result back through the store or through plain SQL. The seeded rows carry
 * a recstate, where "D" marks a deleted row, "A" an added one and "E" an edited one; much of what
 * is checked is which of these states a list admits and which a save leaves behind. Refused saves
 * are checked by comparing a dump of the tables before and after.
 */
#include "processes/processlookupstore.h"

#include "platform/dberror.h"
#include "support/modelfixture.h"

#include <functional>

namespace zerv::test {

namespace {

using Store = ProcessLookupStore;

struct LookupStoreTest : OpenModelFixture
{
    // Gives the named tables as one text for a comparison before and after a call. NULL and empty
    // text come out alike, so a change from one to the other would not show.
    QString dump(const QStringList &tables)
    {
        QString text;
        for (const QString &table : tables) {
            for (const QVariantList &row : db().rows("SELECT * FROM \"" + table + "\" ORDER BY _rowid_")) {
                for (const QVariant &v : row)
                    text += v.toString() + '|';
                text += '\n';
            }
        }
        return text;
    }
    // Takes the first column of the result only, so tests join several fields with || in the SQL.
    // One NULL among them makes the whole joined value NULL, which reads as empty text here; hence
    // the coalesce in some queries.
    QStringList column(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql))
            out << r.at(0).toString();
        return out;
    }
};

} // namespace

TEST_F(LookupStoreTest, DescriptionListsKeepDeletedDepartmentsButNotDeletedObjectivesOrStatuses)
{
    // With nothing on file a list holds one message line instead of being empty, so a caller
    // cannot tell "none" from the size alone.
    EXPECT_EQ(Store::descriptionStatuses(), QStringList{"No Status!"});
    EXPECT_EQ(Store::descriptionDepartments(), QStringList{"No Organisation on file!"});
    EXPECT_EQ(Store::descriptionObjectives(), QStringList{"No Objectives on file for Master Dept!"});
    add("tblProcessStatus", {{"Status", "VA"}, {"recstate", "A"}});
    add("tblProcessStatus", {{"Status", "NVA"}, {"recstate", "D"}});
    add("departments", {{"dept_title", "Sales"}, {"recstate", "D"}});
    // A title that is just the placeholder "?" is left out, spaces around it or not, although the
    // row is in state "A".
    add("departments", {{"dept_title", " ? "}, {"recstate", "A"}});
    add("departments", {{"dept_title", "Accounts"}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Grow"}, {"recstate", "."}});
    add("objectives", {{"objective_name", "Shrink"}, {"recstate", "D"}});
    EXPECT_EQ(Store::descriptionStatuses(), QStringList{"VA"});
    // Sales is marked deleted and still listed. The order is by name, as Accounts was added last.
    EXPECT_EQ(Store::descriptionDepartments(), (QStringList{"Accounts", "Sales"}));
    EXPECT_EQ(Store::descriptionObjectives(), QStringList{"Grow"});
}

TEST_F(LookupStoreTest, TheObjectiveIsOfferedOnlyToALiveDepartmentOnFileThatLacksIt)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "A"}});
    add("departments", {{"dept_title", "Closed"}, {"recstate", "D"}});
    struct Case
    {
        const char *dept;
        const char *objective;
        bool offered;
    } cases[] = {
        {"Global", "Grow", false},                              // no department of that title: the pad's default
        {"Sales", ".", false},                                  // "." is never offered, also on an empty table
        {"Sales", " ", false},       {"Closed", "Grow", false}, // deleted department
        {" sales ", " Grow ", true},                            // empty dept_objective
    };
    // No dept_objective row exists yet, so a refusal here comes from the department or the
    // objective and not from a pair already held.
    for (const Case &c : cases)
        EXPECT_EQ(Store::offersDeptObjective(c.dept, c.objective), c.offered) << c.dept << " " << c.objective;
    // Both names carry an outer space that must be gone in the stored row, or the exact match in
    // the next query would find nothing.
    Store::addDeptObjective(" Sales", "Grow ");
    EXPECT_EQ(count("SELECT count(*) FROM dept_objective WHERE dept_title = 'Sales' AND objective_name = 'Grow' "
                    "AND recstate = 'A'"),
              1);
    // The pair is now held as "Grow"; the check ignores letter case, so "grow" is not offered a
    // second time.
    EXPECT_FALSE(Store::offersDeptObjective("Sales", "grow"));
    // Sales is live and lacks "Shrink", so the refusal below can come only from editing being
    // turned off.
    session().setEditAllowed(false);
    EXPECT_FALSE(Store::offersDeptObjective("Sales", "Shrink"));
}

TEST_F(LookupStoreTest, TransitTotalGoesThroughTheWorkingDayAndAnUnchangedTimeKeepsItsTotal)
{
    LinkSave save;
    save.transit = {2, 3, 15, 0};
    Store::saveLink("Cut", "Pack", save); // no sysconf row: a 24-hour day
    // Link names are matched without regard to letter case or outer spaces.
    auto link = Store::readLink(" cut ", "pack");
    ASSERT_TRUE(link);
    // Two days of 1440 minutes plus 3 hours 15 minutes: 2880 + 195 = 3075.
    EXPECT_DOUBLE_EQ(link->total.toDouble(), 2 * 24 * 60 + 195);
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE recstate = 'A' AND source_entity = 'Cut'"), 1);

    add("sysconf", {{"standardworkingdayhours", 8}});
    // The minute moves from 15 to 16 so that the time counts as changed. The total is then worked
    // out again with the 8-hour day: 2 * 480 + 196 = 1156.
    save.transit = {2, 3, 16, 0};
    Store::saveLink("Cut", "Pack", save);
    EXPECT_DOUBLE_EQ(Store::readLink("Cut", "Pack")->total.toDouble(), 2 * 8 * 60 + 196);
    // The second save updates the same link and moves its state from "A" to "E".
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE recstate = 'E'"), 1);

    // A total stored with another day length stays while the time is unchanged.
    db().exec("UPDATE process_relations SET durationtotalinminutes = 1096");
    // The days, hours and minutes are those of the previous save, so 1096 must stand although the
    // 8-hour day would give 1156. 1096 is what the same time comes to on a 7.5-hour day: 900 +
    // 196.
    Store::saveLink("Cut", "Pack", save);
    EXPECT_DOUBLE_EQ(Store::readLink("Cut", "Pack")->total.toDouble(), 1096);
    EXPECT_EQ(count("SELECT count(*) FROM process_relations"), 1);
}

// A working day that is not whole hours counts as stored, both for the total saved and for the
// days, hours and minutes shown from it.
TEST_F(LookupStoreTest, TransitTotalCountsTheWorkingDayAsStored)
{
    // A 7.5-hour day has 450 minutes, so 2 days 3:15 is 900 + 195 = 1095; with 7.25 hours it is
    // 870 + 195 = 1065. The 449 case lies one minute short of a 7.5-hour day and must still read
    // as 7 hours 29 minutes, not as a day.
    const struct
    {
        QVariant dayHours;
        DurationParts transit;
        double total;
    } cases[] = {
        {7.5, {2, 3, 15, 0}, 1095},       {7.25, {2, 3, 15, 0}, 1065},
        {8, {2, 3, 15, 0}, 1155},         {7.5, {0, 7, 29, 0}, 449},
        {7.5, {0, 0, 0, 0}, 0},           {0, {2, 3, 15, 0}, 3075}, // no working day: 24 hours
        {QVariant(), {1, 0, 0, 0}, 1440},
    };
    // The loop changes the day length with an UPDATE, which needs a row to act on.
    add("sysconf", {{"standardworkingdayhours", 8}});
    for (const auto &c : cases) {
        db().exec("UPDATE sysconf SET standardworkingdayhours = ?", {c.dayHours});
        // Without this the link of the previous round would still be there, and where two cases
        // share the same time the unchanged time would keep the old total.
        db().exec("DELETE FROM process_relations");
        LinkSave save;
        save.transit = c.transit;
        Store::saveLink("Cut", "Pack", save);
        EXPECT_DOUBLE_EQ(Store::readLink("Cut", "Pack")->total.toDouble(), c.total)
            << c.dayHours.toString().toStdString();
        // The way back uses the same stored day length: 1095 minutes on a 7.5-hour day is 2 days
        // of 450 and a rest of 195, so 3 hours 15 minutes.
        EXPECT_EQ(Duration::fromMinutes(c.total), c.transit) << c.total;
    }
}

TEST_F(LookupStoreTest, UntouchedNotesAndStatusKeepTheirStoredValues)
{
    add("process_relations",
        {{"source_entity", "Cut"}, {"dest_entity", "Pack"}, {"relnotes", "By van"}, {"recstate", "."}});
    // The save must tell a placeholder from a typed value. If it wrote the placeholders, "By van"
    // would be lost and the NULL status would become text.
    LinkSave save; // notes and status left as their placeholders
    Store::saveLink("Cut", "Pack", save);
    EXPECT_EQ(Store::readLink("Cut", "Pack")->notes.toString(), "By van");
    EXPECT_TRUE(Store::readLink("Cut", "Pack")->status.isNull());
}

TEST_F(LookupStoreTest, StockLinesShowLiveResourcesWithTheirValue)
{
    add("resources", {{"res_desc", "Oak"},
                      {"res_partno", "OK-1"},
                      {"valueeach", 25000},
                      {"recstate", "A"},
                      {"isfixedasset", false},
                      {"israwmaterial", true}}); // 2.50 in ten-thousandths
    // Glue has neither a part number nor a value, which is the case for the "NA" and the 0 checked
    // below.
    add("resources", {{"res_desc", "Glue"}, {"recstate", "A"}, {"isfixedasset", false}, {"israwmaterial", true}});
    add("resources", {{"res_desc", "Ash"}, {"recstate", "D"}, {"isfixedasset", false}, {"israwmaterial", true}});
    // A fixed asset and, in the next row, a resource that is no raw material: both are live, yet
    // neither may appear among the transit choices.
    add("resources", {{"res_desc", "Lathe"}, {"recstate", "A"}, {"isfixedasset", true}, {"israwmaterial", true}});
    add("resources", {{"res_desc", "Labour"}, {"recstate", "A"}, {"isfixedasset", false}, {"israwmaterial", false}});
    for (const char *r : {"Oak", "Glue", "Ash"})
        add("tblProcessInTransitInventory", {{"Source", "Cut"},
                                             {"Dest", "Pack"},
                                             {"res_desc", r},
                                             {"goodinventory", 3},
                                             {"inrepairinventory", 1},
                                             {"baddinventory", 2}});
    // The lines come back with Oak first, as the rows were added, while the choices further down
    // are in name order.
    const QList<TransitLine> lines = Store::transitLines("Cut", "Pack");
    ASSERT_EQ(lines.size(), 2); // the deleted resource's row stays unseen
    EXPECT_EQ(lines.at(0).partNo, "OK-1");
    // All three counts make up the total, 3 + 1 + 2 = 6, but the value takes the good items alone:
    // 3 * 2.50 = 7.50.
    EXPECT_DOUBLE_EQ(lines.at(0).lineTotal, 6);
    EXPECT_DOUBLE_EQ(lines.at(0).lineValue, 7.5); // the 3 good items
    EXPECT_EQ(lines.at(1).partNo, "NA");
    EXPECT_DOUBLE_EQ(lines.at(1).lineValue, 0);
    // The argument lists resources already in use. "Oak " has a trailing space and still takes Oak
    // out of the choices.
    EXPECT_EQ(Store::transitResourceChoices({"Oak "}), QStringList{"Glue"});
    EXPECT_EQ(Store::transitResourceChoices({}), (QStringList{"Glue", "Oak"}));
}

TEST_F(LookupStoreTest, StockSaveChecksEveryCellFirstAndWritesNothingOnABadOne)
{
    LinkSave save;
    save.notes = "Daily";
    // Row 1 is good and row 2 has a bad cell, so a save that wrote row by row would leave Oak
    // behind when it reached "x5".
    save.stock = {{"Oak", "3", "1", "2"}, {"Pine", "4", "x5", "0"}};
    // Both tables are compared because the notes belong to the link and the counts to the stock
    // table; a refused save may touch neither.
    const QString before = dump({"process_relations", "tblProcessInTransitInventory"});
    try {
        Store::saveLink("Cut", "Pack", save);
        FAIL() << "saved";
    } catch (const DbError &e) {
        // The message counts rows from 1 and quotes the cell as typed.
        EXPECT_EQ(e.message(), "Row 2 (Pine): \"x5\" is not a number. Nothing was saved.");
    }
    EXPECT_EQ(dump({"process_relations", "tblProcessInTransitInventory"}), before);
}

TEST_F(LookupStoreTest, StockSaveSkipsBlankRowsAndTheLaterOfTwoRowsWins)
{
    session().strParentProcess = "Make";
    LinkSave save;
    save.parentProcess = "Make";
    // An empty cell counts as 0 and a row with a blank name is passed over. "oak" is the same
    // resource as "Oak", so the last row replaces the first one's figures.
    save.stock = {{"Oak", "3", "", "2.5"}, {"  ", "1", "1", "1"}, {"Pine", "1", "0", "0"}, {"oak", "7", "1", "3.5"}};
    Store::saveLink("Cut", "Pack", save);
    // There is one row for the two spellings. It takes the later spelling and counts, with 3.5
    // stored as the whole number 4, and stands ahead of Pine. The link's source goes into
    // process_name.
    EXPECT_EQ(column(
                  "SELECT res_desc || ':' || goodinventory || ':' || inrepairinventory || ':' || baddinventory "
                  "|| ':' || parent_process || ':' || process_name FROM tblProcessInTransitInventory ORDER BY _rowid_"),
              (QStringList{"oak:7:1:4:Make:Cut", "Pine:1:0:0:Make:Cut"}));
    // The result tells whether a line was removed: "PINE" finds Pine in any letter case, and the
    // second call finds nothing.
    EXPECT_TRUE(Store::deleteTransitLine("Cut", "Pack", "PINE"));
    EXPECT_FALSE(Store::deleteTransitLine("Cut", "Pack", "Pine"));
}

TEST_F(LookupStoreTest, ALinkMarkedDeletedIsNotRevived)
{
    add("process_relations", {{"source_entity", "Cut"}, {"dest_entity", "Pack"}, {"recstate", "D"}});
    // The save must fail rather than update the row or add a second link beside it. The count that
    // follows shows that the row is still in state "D".
    EXPECT_THROW(Store::saveLink("Cut", "Pack", {}), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE recstate = 'D'"), 1);
}

TEST_F(LookupStoreTest, SeriesNamesAreCutToTwentyButAnUnchangedLongNameStaysAsStored)
{
    // The name is trimmed and then cut to 20 characters, which leaves "Twice every single w". The
    // description is trimmed too.
    const qint64 weekly = Store::addSeries({" Twice every single working week ", "  notes ", 2, "Week"});
    EXPECT_EQ(column("SELECT series_name || '|' || series_desc || '|' || recstate FROM series"),
              QStringList{"Twice every single w|notes|A"});
    // Added straight to the table, past the store's cut, to stand for a stored name longer than 20
    // characters.
    const qint64 long30 = add("series", {{"series_name", "A name of exactly thirty chars"}});
    const qint64 proc = add("process",
                            {{"process_name", "Cut"}, {"series", "A name of exactly thirty chars"}, {"recstate", "."}});
    // Apart from the trailing space the name is the stored one, so it counts as unchanged: it is
    // not cut, and no rename runs through the processes. A rename would have moved the process
    // from "." to "E".
    Store::saveSeries(long30, {"A name of exactly thirty chars ", "x", 1, "Day"});
    EXPECT_EQ(db().scalar("SELECT series_name FROM series WHERE _rowid_ = ?", {long30}).toString(),
              "A name of exactly thirty chars");
    EXPECT_EQ(db().scalar("SELECT series FROM process WHERE _rowid_ = ?", {proc}).toString(),
              "A name of exactly thirty chars");
    EXPECT_EQ(db().scalar("SELECT recstate FROM process WHERE _rowid_ = ?", {proc}).toString(), "."); // untouched
    // The first argument is the row being edited. The name is held by the other row, in another
    // letter case, so it is refused.
    EXPECT_EQ(Store::seriesRefusal(long30, "twice every single w"),
              "The frequency you have created is already in the database!");
    EXPECT_EQ(Store::seriesRefusal(weekly, "?"), "Please enter a name for the frequency!");
    // The name is cut before it is compared. Its first 20 characters match the stored "Twice every
    // single w" apart from letter case, so the add fails.
    EXPECT_THROW(Store::addSeries({"Twice Every Single Working Week", {}, 0, {}}), DbError);
}

TEST_F(LookupStoreTest, RenameAndDeleteReachEveryProcessNamingTheSeries)
{
    const qint64 s = add("series", {{"series_name", "Weekly"}, {"recstate", "A"}});
    add("process", {{"process_name", "Live"}, {"series", "Weekly "}, {"recstate", "A"}});
    add("process", {{"process_name", "Gone"}, {"series", "Weekly"}, {"recstate", "D"}});
    add("process", {{"process_name", "NoState"}, {"series", "Weekly"}});
    add("process", {{"process_name", "Other"}, {"series", "Daily"}, {"recstate", "A"}});
    // The list shows processes with a live state only: the one marked "D" and the one without a
    // state are left out, though a rename reaches both.
    EXPECT_EQ(Store::seriesProcesses("Weekly"), QStringList{"Live"});
    // A rename must also reach deleted and stateless rows, or they would name a series that no
    // longer exists. "Weekly " is matched despite its trailing space.
    Store::saveSeries(s, {"Each Week", {}, 1, "Week"});
    // Only the live row becomes "E". The deleted row keeps "D" so that the rename does not revive
    // it, and a NULL state stays NULL.
    EXPECT_EQ(
        column("SELECT process_name || ':' || series || ':' || coalesce(recstate, '-') FROM process ORDER BY _rowid_"),
        (QStringList{"Live:Each Week:E", "Gone:Each Week:D", "NoState:Each Week:-", "Other:Daily:A"}));
    // The series row is removed for good, and processes that named it get the placeholder "." in
    // its place.
    Store::deleteSeries(s);
    EXPECT_EQ(column("SELECT series FROM process ORDER BY _rowid_"), (QStringList{".", ".", ".", "Daily"}));
    EXPECT_EQ(count("SELECT count(*) FROM series"), 0);
}

TEST_F(LookupStoreTest, StatusCodesAreStoredInCapitalsCutAndRefusedWhenEmptyOrHeld)
{
    EXPECT_EQ(Store::storedStatus("  va "), "VA");
    // The cut to 30 characters comes before the trim: 25 spaces and 10 letters are 35 characters,
    // of which 25 spaces and "abcde" remain. Trimming first would keep all ten letters.
    EXPECT_EQ(Store::storedStatus(QString(25, ' ') + "abcdefghij"), "ABCDE");
    EXPECT_EQ(Store::storedStatus(QString(40, 'x')), QString(30, 'X'));
    const qint64 va = Store::addStatus("  va ", " adds value ");
    EXPECT_EQ(column("SELECT Status || '|' || \"Desc\" || '|' || recstate FROM tblProcessStatus"),
              QStringList{"VA|adds value|A"});
    const qint64 nva = Store::addStatus("nva", "");
    struct Case
    {
        qint64 row;
        const char *code;
        const char *refusal;
    } cases[] = {
        {0, "", "Please enter a status code!"},
        {0, " ? ", "Please enter a status code!"},
        {0, "Va", "VA already exists in your model!"},
        {nva, "va", "VA already exists in your model!"},
        {va, "va", ""},
        {0, "WIP", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Store::statusRefusal(c.row, c.code), c.refusal) << c.code;
    // Add and update apply the refusal themselves, so a caller that did not ask statusRefusal
    // first still cannot store a blank or held code.
    EXPECT_THROW(Store::addStatus("?", ""), DbError);
    Store::updateStatus(nva, "nnva", "x");
    // The code and the state are read as one text: "NNVA" followed by "E" for an edited row.
    EXPECT_EQ(db().scalar("SELECT Status || recstate FROM tblProcessStatus WHERE _rowid_ = ?", {nva}).toString(),
              "NNVAE");
    EXPECT_THROW(Store::updateStatus(nva, "VA", "x"), DbError);
    Store::deleteStatus(nva);
    EXPECT_EQ(count("SELECT count(*) FROM tblProcessStatus"), 1);
}

TEST_F(LookupStoreTest, StatusProcessesAreLiveNamedRowsOfThatStatusOnly)
{
    add("process", {{"process_name", " Cut "}, {"Status", "VA"}, {"recstate", "A"}});
    add("process", {{"process_name", "Gone"}, {"Status", "VA"}, {"recstate", "D"}});
    add("process", {{"process_name", "."}, {"Status", "VA"}, {"recstate", "A"}});
    add("process", {{"process_name", "NoState"}, {"Status", "VA"}});
    add("process", {{"process_name", "Lean"}, {"leanstatus", "VA"}, {"recstate", "A"}});
    add("process", {{"process_name", "Other"}, {"Status", "NVA"}, {"recstate", "A"}});
    // Of the six rows just Cut qualifies. The others are deleted, named by a placeholder, without
    // a state, of another status, or carry VA in leanstatus, which does not count here. The name
    // comes back trimmed.
    EXPECT_EQ(Store::statusProcesses(" VA "), QStringList{"Cut"});
}

TEST_F(LookupStoreTest, SupportedObjectivesListLiveObjectivesAndSaveOnlyMissingPairs)
{
    add("objectives", {{"objective_name", "Grow"}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Shrink"}, {"recstate", "D"}});
    add("objectives", {{"objective_name", "."}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Save"}, {"recstate", "."}});
    add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}, {"recstate", "A"}});
    // The pair names a deleted objective. It is not shown as supported, but the row stays in the
    // table through the saves below.
    add("processobjective", {{"process_name", "Cut"}, {"objective_name", "Shrink"}});
    add("processobjective", {{"process_name", "Cut"}, {"objective_name", "grow"}});
    EXPECT_EQ(Store::liveObjectives(), (QStringList{"Grow", "Save"}));
    // The stored pair says "grow"; the list gives the objective's own spelling.
    EXPECT_EQ(Store::supportedObjectives("Cut"), QStringList{"Grow"});

    // Grow is already held as "grow", the blank entries are passed over, and "Save" and "save"
    // make one row, so this adds a single pair.
    Store::saveSupportedObjectives("Cut", " typed objective", {"Grow", "", "  ", "Save", "save"});
    // The new pair takes its parent from the process row, hence "Make". The seeded pairs have
    // none, and without coalesce their joined text would be NULL.
    EXPECT_EQ(column("SELECT coalesce(parent_process, '') || ':' || process_name || ':' || objective_name FROM "
                     "processobjective ORDER BY _rowid_"),
              (QStringList{":Cut:Shrink", ":Cut:grow", "Make:Cut:Save"}));
    // The typed objective goes into the process row as it was typed, with its leading space, and
    // the row turns to "E".
    EXPECT_EQ(db().scalar("SELECT objective_name || recstate FROM process").toString(), " typed objectiveE");
    // Saving the same objectives again must not add pairs a second time, so the count stays at 3.
    Store::saveSupportedObjectives("Cut", " typed objective", {"Grow", "Save"});
    EXPECT_EQ(count("SELECT count(*) FROM processobjective"), 3);

    EXPECT_TRUE(Store::removeSupportedObjective("Cut", "Save"));
    EXPECT_FALSE(Store::removeSupportedObjective("Cut", "Save"));
    EXPECT_EQ(Store::supportedObjectives("Cut"), QStringList{"Grow"});
}

TEST_F(LookupStoreTest, ASaveWhoseProcessHasGoneWritesNothing)
{
    add("process", {{"process_name", "Other"}, {"parent_process", "Make"}, {"recstate", "A"}});
    add("process", {{"process_name", "Cut"}, {"parent_process", "Make"}, {"recstate", "D"}});
    const QString before = dump({"process", "processobjective"});
    // A process marked deleted and one that has no row are treated alike and give the same
    // message.
    for (const char *name : {"Cut", "Missing"}) {
        try {
            Store::saveSupportedObjectives(name, "Grow", {"Grow"});
            FAIL() << name;
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString(name) + " is no longer on file; nothing was saved.");
        }
    }
    EXPECT_EQ(dump({"process", "processobjective"}), before);
}

TEST_F(LookupStoreTest, ReadOnlyModelsRefuseEveryWrite)
{
    const qint64 s = add("series", {{"series_name", "Weekly"}});
    const qint64 v = add("tblProcessStatus", {{"Status", "VA"}});
    add("process", {{"process_name", "Cut"}, {"recstate", "A"}});
    // Turned off after the seeding, so that the updates and deletes below have real rows they
    // could change.
    session().setEditAllowed(false);
    const QString before = dump({"series", "tblProcessStatus", "process", "process_relations", "processobjective"});
    // Some of these would find nothing to do, such as removing a pair that is not held. They must
    // throw all the same, so the edit right is checked before the row is looked for.
    const std::function<void()> writes[] = {
        [] { Store::saveLink("Cut", "Pack", {}); },
        [] { Store::deleteTransitLine("Cut", "Pack", "Oak"); },
        [] {
            Store::addSeries({"Daily", {}, 1, {}});
        },
        [s] {
            Store::saveSeries(s, {"Each Week", {}, 1, {}});
        },
        [s] { Store::deleteSeries(s); },
        [] { Store::addStatus("WIP", ""); },
        [v] { Store::updateStatus(v, "VX", ""); },
        [v] { Store::deleteStatus(v); },
        [] { Store::saveSupportedObjectives("Cut", "Grow", {"Grow"}); },
        [] { Store::removeSupportedObjective("Cut", "Grow"); },
        [] { Store::addDeptObjective("Sales", "Grow"); },
    };
    for (const auto &write : writes)
        EXPECT_THROW(write(), DbError);
    EXPECT_EQ(dump({"series", "tblProcessStatus", "process", "process_relations", "processobjective"}), before);
}

TEST_F(LookupStoreTest, SuppliersAreTheSupplierLayerWithDotsForEmptyFields)
{
    add("departments",
        {{"dept_title", "Timber Co"}, {"layer_desc", "Supplier"}, {"Contact", " Ann "}, {"recstate", "D"}});
    add("departments", {{"dept_title", "Sales"}, {"layer_desc", "Department"}});
    // A supplier row without a title is left out of the list.
    add("departments", {{"layer_desc", "Supplier"}, {"Contact", "Nobody"}});
    add("departments", {{"dept_title", "Glue Ltd"}, {"layer_desc", "Supplier"}, {"e_mail", "a@b.c"}});
    const QList<SupplierRow> rows = Store::suppliers();
    // Timber Co is marked "D" and still counts as a supplier. It comes first as the row added
    // first, not by name.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(QStringList({rows.at(0).title, rows.at(0).contact, rows.at(0).telephone, rows.at(0).email}),
              (QStringList{"Timber Co", "Ann", ".", "."}));
    EXPECT_EQ(QStringList({rows.at(1).title, rows.at(1).contact, rows.at(1).telephone, rows.at(1).email}),
              (QStringList{"Glue Ltd", ".", ".", "a@b.c"}));
}

TEST_F(LookupStoreTest, OrphanListsFollowTheirRules)
{
    // Each case gives the department, the link rows present and the letters of the lists expected.
    // Owning counts "." with or without spaces as no department, but neither NULL (Gamma) nor "?"
    // (Delta). Deleted rows, rows without a state and placeholder names appear in no list.
    struct Case
    {
        const char *name;
        QVariant recstate;
        QVariant dept;
        bool resource, kpi, operating; // link rows present
        const char *lists;             // O owning, P operating, K KPI, R resource
    } cases[] = {
        {"Alpha", "A", ".", false, false, false, "OPKR"},   {"Beta", ".", " . ", true, true, true, "O"},
        {"Gamma", "E", QVariant(), true, false, true, "K"}, {"Delta", "A", "?", false, true, true, "R"},
        {"Epsilon", "A", "Sales", true, true, false, "P"},  {"?", "A", "No Department Allocated", true, true, true, ""},
        {"Zeta", "D", ".", false, false, false, ""},        {"Eta", QVariant(), ".", false, false, false, ""},
        {" . ", "A", ".", false, false, false, ""},
    };
    for (const Case &c : cases) {
        add("process", {{"process_name", c.name}, {"recstate", c.recstate}, {"dept_title", c.dept}});
        // Link rows count whatever their own state.
        if (c.resource)
            add("process_resource", {{"process_name", c.name}, {"recstate", "D"}});
        if (c.kpi)
            add("process_kpi", {{"process_name", c.name}});
        // The link row holds the name in capitals, so a match that minded letter case would report
        // the process as having no operating department.
        if (c.operating)
            add("dept_process", {{"process_name", QString(c.name).toUpper()}});
    }
    // A second Beta, marked deleted and without link rows of its own, must not put the name in a
    // list twice.
    add("process", {{"process_name", "Beta"}, {"recstate", "D"}, {"dept_title", "."}});
    const ProcessOrphanLists lists = Store::orphans();
    for (const Case &c : cases) {
        const QString name = QString(c.name).trimmed();
        const QString lists_ = c.lists;
        // Checked in both directions: a name must be in the lists its letters give and missing
        // from the others.
        EXPECT_EQ(lists.noOwningDept.contains(name), lists_.contains('O')) << c.name;
        EXPECT_EQ(lists.noOperatingDept.contains(name), lists_.contains('P')) << c.name;
        EXPECT_EQ(lists.noKpi.contains(name), lists_.contains('K')) << c.name;
        EXPECT_EQ(lists.noResource.contains(name), lists_.contains('R')) << c.name;
    }
    EXPECT_EQ(lists.noOwningDept, (QStringList{"Alpha", "Beta"})); // name order, each once
}

} // namespace zerv::test
