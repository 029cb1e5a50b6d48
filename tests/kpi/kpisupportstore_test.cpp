/*
 * Tests the stores behind the KPI support and detail windows, KpiSupportStore and KpiDetailStore,
 * by saving through them and reading the tables back with plain SQL. KPIs and objectives hold a
 * perspective, technique or period by its title, so much of the first half checks which rows a
 * retitle or a delete reaches and which it must leave alone. Techniques and periods run through
 * the same test bodies, driven by a table of their names. The second half covers saves that find
 * their row by name: KPI fields, score card weighting and data status, and ends with the
 * objectives reached through a KPI's score cards.
 */
#include "kpi/kpisupportstore.h"
#include "kpi/kpidetailstore.h"
#include "kpi/kpistore.h"
#include "kpifixture.h"
#include "model/modelsession.h"
#include "model/seeding.h"
#include "platform/database.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

struct SupportStoreTest : KpiFixture
{
    // Finds the row by its key word, which a retitle leaves alone, so the same call still works
    // once quadrant_name has changed.
    qint64 perspective(const QString &key)
    {
        return db().scalar("SELECT _rowid_ FROM zervquads WHERE tnname = ?", {key}).toLongLong();
    }
    // Returns the first column of each row as text. NULL becomes "<null>" so that it cannot pass
    // for an empty string. Comparing several rows needs an ORDER BY in the query.
    QStringList column(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &r : db().rows(sql))
            out << (r.at(0).isNull() ? QString("<null>") : r.at(0).toString());
        return out;
    }
    // Joins name and perspective into one text, such as "Margin|Financial", so that a whole list
    // can be compared at once.
    static QStringList names(const QList<ListedRecord> &list)
    {
        QStringList out;
        for (const ListedRecord &r : list)
            out << r.name + '|' + (r.perspective.isNull() ? QString("<null>") : r.perspective.toString());
        return out;
    }
};

TEST_F(SupportStoreTest, RetitleCarriesTheStoredTitleIntoKpisAndObjectives)
{
    // Three of these spellings name the perspective once trimmed and compared without letter case.
    // "Spare 10" must survive, which shows that the whole title is matched and not its beginning.
    for (const char *q : {"Spare 1", " Spare 1  ", "Spare 10", "spare 1"})
        add("objectives", {{"objective_name", QString("O ") + q}, {"quadrant", q}, {"recstate", "."}});
    // A deleted objective is retitled as well, so it would not come back naming a title that no
    // longer exists.
    add("objectives", {{"objective_name", "Gone"}, {"quadrant", "Spare 1"}, {"recstate", "D"}});
    // No quadrant at all: this row has to stay NULL.
    add("objectives", {{"objective_name", "Unset"}, {"recstate", "."}});
    add("kpis", {{"Name", "Spare A"}, {"quadrant", " Spare 1"}, {"recstate", "."}});
    add("kpis", {{"Name", "Spare B"}, {"quadrant", "Spare 1"}, {"recstate", "D"}});
    add("kpis", {{"Name", "Spare C"}, {"quadrant", "Spare 12"}, {"recstate", "."}});

    // Title and path are trimmed, and the empty description is replaced by a placeholder text.
    KpiSupportStore::savePerspective(perspective("Spare 1"), "  Growth ", "", " /pics/g.bmp ");

    // Titles match as their index compares them: letter case ignored.
    EXPECT_EQ(column("SELECT quadrant FROM objectives ORDER BY _rowid_"),
              QStringList({"Growth", "Growth", "Spare 10", "Growth", "Growth", "<null>"}));
    // The underscore stands for exactly one character, so only Spare A, B and C are read.
    EXPECT_EQ(column("SELECT quadrant FROM kpis WHERE Name LIKE 'Spare _' ORDER BY _rowid_"),
              QStringList({"Growth", "Growth", "Spare 12"}));
    // Joining with || gives NULL if any part is NULL, so a match also shows that all three columns
    // are filled.
    EXPECT_EQ(column("SELECT quadrant_name || '|' || quadrant_desc || '|' || bitmappath FROM zervquads WHERE tnname = "
                     "'Spare 1'"),
              QStringList({"Growth|No Description!|/pics/g.bmp"}));
    // A spare given a title comes into use in the KPI window's list.
    EXPECT_TRUE(KpiStore::perspectiveList().contains("Growth"));
    // The score guide finds a perspective by the title the KPIs hold.
    EXPECT_EQ(GetQuadrantTitle("Growth"), "Growth");
    // The key word finds the perspective too and gives its present title, not the key word itself.
    EXPECT_EQ(GetQuadrantTitle("Spare 1"), "Growth");
    EXPECT_EQ(GetQuadrantTitle("Financial"), "Financial");
    EXPECT_EQ(GetQuadrantTitle("Nowhere"), "No");

    // An empty box stores "No Title!", and so do the rows that named the perspective.
    KpiSupportStore::savePerspective(perspective("Spare 1"), "", "Text", ".");
    // The KPI held "Growth" by now, so this retitle had to start from the title stored by the one
    // before.
    EXPECT_EQ(column("SELECT quadrant FROM kpis WHERE Name = 'Spare A'"), QStringList({"No Title!"}));
    // The three spellings of "Spare 1" and the deleted objective make four; "Spare 10" and the
    // NULL row stay out.
    EXPECT_EQ(column("SELECT count(*) FROM objectives WHERE quadrant = 'No Title!'"), QStringList({"4"}));
}

TEST_F(SupportStoreTest, RetitleOntoATitleInUseIsRefused)
{
    add("objectives", {{"objective_name", "Sky"}, {"quadrant", "Blue Sky"}, {"recstate", "."}});
    // Each is held by another perspective once blanks and letter case are set aside; "Blue Sky" is
    // the title of the second spare.
    for (const QString &taken : {QString("financial"), QString(" Efficient "), QString("BLUE SKY")}) {
        try {
            KpiSupportStore::savePerspective(perspective("Spare 1"), taken, "", "");
            ADD_FAILURE() << taken.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), "A record already exists for entered data!");
        }
    }
    // The title is unchanged after three refused saves.
    EXPECT_EQ(column("SELECT quadrant_name FROM zervquads WHERE tnname = 'Spare 1'"), QStringList({"Spare 1"}));
    EXPECT_EQ(column("SELECT quadrant FROM objectives"), QStringList({"Blue Sky"}));
    // Its own title, in another letter case, is no clash.
    KpiSupportStore::savePerspective(perspective("Spare 2"), "BLUE SKY", "", "");
    // A change of letter case alone is carried into the objectives like any other retitle.
    EXPECT_EQ(column("SELECT quadrant FROM objectives"), QStringList({"BLUE SKY"}));
}

TEST_F(SupportStoreTest, PerspectiveListsSkipDeletedStatelessAndUnnamedRows)
{
    // The first three rows each fail for one reason: a "?" name, a blank name, no state. "Cost"
    // passes with state "E" and is shown trimmed. "Lower" drops out because this list compares the
    // quadrant in exact letter case, unlike a retitle.
    add("kpis", {{"Name", "?"}, {"quadrant", "Financial"}, {"recstate", "."}});
    add("kpis", {{"Name", "  "}, {"quadrant", "Financial"}, {"recstate", "."}});
    add("kpis", {{"Name", "Stateless"}, {"quadrant", "Financial"}});
    add("kpis", {{"Name", " Cost "}, {"quadrant", "Financial"}, {"recstate", "E"}});
    add("kpis", {{"Name", "Lower"}, {"quadrant", "financial"}, {"recstate", "E"}});
    // The title asked for is trimmed first. Margin comes before Cost, so the list is not sorted by
    // name.
    EXPECT_EQ(names(KpiSupportStore::perspectiveKpis(" Financial ")),
              QStringList({"Margin|Financial", "Cost|Financial"}));
    add("objectives", {{"objective_name", "Grow"}, {"quadrant", "Evolve"}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Cut"}, {"quadrant", "Evolve"}, {"recstate", "D"}});
    EXPECT_EQ(names(KpiSupportStore::perspectiveObjectives("Evolve")), QStringList({"Grow|Evolve"}));
    // An empty title matches nothing instead of listing KPIs without a perspective.
    EXPECT_TRUE(KpiSupportStore::perspectiveKpis("").isEmpty());
}

// Techniques and periods behave alike: one case per table.
struct EntryCase
{
    SupportTable table;
    // Shown in failure traces and built into the KPI names, which keeps those of the two passes
    // apart.
    const char *name;
    const char *column; // of kpis
    const char *tableName;
    // The column of the entry's own table that holds its title.
    const char *titleColumn;
};

// For periods the word series is both a column of kpis and the name of the table; the title itself
// is in series_name.
const EntryCase entryCases[] = {
    {SupportTable::Techniques, "techniques", "technique", "techniques", "technique"},
    {SupportTable::Periods, "periods", "series", "series", "series_name"},
};

TEST_F(SupportStoreTest, TechniquesAndPeriodsAddEditRefuseDuplicatesAndDelete)
{
    for (const EntryCase &c : entryCases) {
        // Adds the table's name to a failure, since both passes run the same lines.
        SCOPED_TRACE(c.name);
        const QString table = c.tableName;
        const QString title = c.titleColumn;
        const bool periods = c.table == SupportTable::Periods;
        // Row 0 asks for a new entry; the row id that comes back is used for the later edit and
        // delete.
        const qint64 survey = KpiSupportStore::saveEntry(c.table, 0, "  Survey ", "  Asked ");
        // An empty title is accepted and stored as "No Title!", whereas a title made of blanks is
        // refused.
        const qint64 other = KpiSupportStore::saveEntry(c.table, 0, "", "");
        EXPECT_EQ(column("SELECT " + title + " FROM " + table + " ORDER BY _rowid_"),
                  QStringList({"Survey", "No Title!"}));
        // Only the periods table has its state read: "A" after an add, and "E" further down for
        // the one row that was edited.
        if (periods) {
            EXPECT_EQ(column("SELECT recstate FROM series ORDER BY _rowid_"), QStringList({"A", "A"}));
        }
        // A title is cut to 30 characters.
        EXPECT_EQ(KpiSupportStore::storedTitle(c.table, QString(40, 'x')).size(), 30);

        // A title another row holds is refused, for an add and a retitle.
        for (qint64 row : {qint64(0), other}) {
            // The title is trimmed and compared without letter case, so " SURVEY" clashes with
            // "Survey".
            EXPECT_THROW(KpiSupportStore::saveEntry(c.table, row, " SURVEY", "x"), DbError);
        }
        // An entry may keep its own title in another letter case; an empty text means no
        // objection.
        EXPECT_EQ(KpiSupportStore::titleRefusal(c.table, survey, "survey"), "");
        KpiSupportStore::saveEntry(c.table, other, "Count", "Tallied");
        EXPECT_EQ(column("SELECT " + title + " FROM " + table + " ORDER BY _rowid_"), QStringList({"Survey", "Count"}));
        if (periods) {
            EXPECT_EQ(column("SELECT recstate FROM series ORDER BY _rowid_"), QStringList({"A", "E"}));
        }
        // Ordered by title: "Count" was added second but comes before "Survey".
        EXPECT_EQ(KpiSupportStore::rowOrder(c.table), QList<qint64>({other, survey}));

        const QString col = c.column;
        // The order matters: the loop below marks the second row as deleted, and the expected
        // lists follow these positions.
        const QList<QVariant> held = {"Survey", " Survey ", "Surveys", QVariant(), "survey", "Count"};
        QList<qint64> rows;
        for (int i = 0; i < held.size(); ++i)
            rows << add("kpis", {{"Name", QString("K%1 %2").arg(i).arg(c.name)},
                                 {col, held.at(i)},
                                 {"recstate", i == 1 ? "D" : "."}});
        // Titles match as their index compares them: letter case ignored, blanks counting.
        EXPECT_EQ(names(KpiSupportStore::entryKpis(c.table, "Survey")),
                  QStringList({QString("K0 %1|?").arg(c.name), QString("K4 %1|?").arg(c.name)}));
        // Removes the entry itself and puts "?" into the KPIs that named it.
        KpiSupportStore::deleteEntry(c.table, survey);
        QStringList after;
        for (qint64 row : rows)
            after << (kpiValue(row, col).isNull() ? QString("<null>") : kpiValue(row, col).toString());
        // The deleted KPI holding " Survey " is cleared too, though entryKpis did not list it: a
        // delete reaches further than the list shows. "Surveys", NULL and "Count" are kept.
        EXPECT_EQ(after, QStringList({"?", "?", "Surveys", "<null>", "?", "Count"}));
        EXPECT_EQ(column("SELECT " + title + " FROM " + table), QStringList({"Count"}));
        db().exec("DELETE FROM " + table);
    }
}

// A retitle and a delete reach every KPI that names the entry as the titles' index matches it:
// letter case ignored, blanks around it too; a KPI naming another entry keeps it.
TEST_F(SupportStoreTest, RetitlesAndDeletesReachTheKpisInAnyLetterCase)
{
    for (const EntryCase &c : entryCases) {
        SCOPED_TRACE(c.name);
        const QString col = c.column;
        const qint64 entry = KpiSupportStore::saveEntry(c.table, 0, "Survey", "");
        QList<qint64> rows;
        // Three spellings of one title, then a longer title and a NULL that must come through
        // untouched; the third row is marked deleted.
        const QList<QVariant> held = {"Survey", "survey", " SURVEY ", "Surveys", QVariant()};
        for (int i = 0; i < held.size(); ++i)
            rows << add("kpis", {{"Name", QString("R%1 %2").arg(i).arg(c.name)},
                                 {col, held.at(i)},
                                 {"recstate", i == 2 ? "D" : "E"}});
        // Reads the rows afresh on each call, so the same check serves after every step.
        const auto values = [&] {
            QStringList out;
            for (qint64 row : rows)
                out << (kpiValue(row, col).isNull() ? QString("<null>") : kpiValue(row, col).toString());
            return out;
        };
        KpiSupportStore::saveEntry(c.table, entry, "Poll", "");
        // The deleted KPI with " SURVEY " is renamed along with the live ones.
        EXPECT_EQ(values(), QStringList({"Poll", "Poll", "Poll", "Surveys", "<null>"}));
        // A change of letter case alone is a retitle too.
        KpiSupportStore::saveEntry(c.table, entry, "POLL", "");
        EXPECT_EQ(values(), QStringList({"POLL", "POLL", "POLL", "Surveys", "<null>"}));
        // The retitle has just made all spellings alike, so one is changed back to make the delete
        // face a letter case other than the entry's own.
        db().exec("UPDATE kpis SET \"" + col + "\" = 'poll' WHERE _rowid_ = ?", {rows.at(1)});
        KpiSupportStore::deleteEntry(c.table, entry);
        EXPECT_EQ(values(), QStringList({"?", "?", "?", "Surveys", "<null>"}));
        // The pattern wants one character and then a blank after the R, so "R0 techniques" goes
        // and the fixture's "Returns" stays.
        db().exec("DELETE FROM kpis WHERE Name LIKE 'R_ %'");
    }
}

TEST_F(SupportStoreTest, PlaceholderTitlesAreRefused)
{
    const qint64 spare = perspective("Spare 1");
    // "?" is what a delete leaves in the KPIs, so an entry with that title would lay claim to KPIs
    // whose entry is gone. Titles are trimmed first, which makes " . " the same as ".".
    for (const QString &title : {QString("?"), QString(" . "), QString("   ")}) {
        EXPECT_THROW(KpiSupportStore::savePerspective(spare, title, "", ""), DbError) << title.toStdString();
        for (const EntryCase &c : entryCases)
            EXPECT_THROW(KpiSupportStore::saveEntry(c.table, 0, title, ""), DbError) << title.toStdString();
    }
    EXPECT_EQ(column("SELECT quadrant_name FROM zervquads WHERE tnname = 'Spare 1'"), QStringList({"Spare 1"}));
    // Nothing was inserted before the refusals.
    EXPECT_EQ(column("SELECT count(*) FROM techniques"), QStringList({"0"}));
}

TEST_F(SupportStoreTest, EntryListsSkipDeletedStatelessAndUnnamedKpis)
{
    // Each row up to "Gone" breaks one rule: "?" for a name, a blank name, no name, no state,
    // marked deleted.
    add("kpis", {{"Name", "?"}, {"technique", "Poll"}, {"recstate", "."}});
    add("kpis", {{"Name", " "}, {"technique", "Poll"}, {"recstate", "."}});
    add("kpis", {{"technique", "Poll"}, {"recstate", "."}});
    add("kpis", {{"Name", "No State"}, {"technique", "Poll"}});
    add("kpis", {{"Name", "Gone"}, {"technique", "Poll"}, {"recstate", "D"}});
    // An empty quadrant is listed as it is, while a KPI added without one shows "?" in the test
    // above.
    add("kpis", {{"Name", "Blank Q"}, {"technique", "Poll"}, {"quadrant", ""}, {"recstate", "."}});
    // Blanks count in this list, so " Poll" is left out although a retitle of "Poll" would reach
    // it.
    add("kpis", {{"Name", "Padded"}, {"technique", " Poll"}, {"recstate", "."}});
    db().exec("UPDATE kpis SET technique = 'Poll' WHERE Name = 'Margin'");
    // Sorted by name: Blank Q was added long after Margin but comes first.
    EXPECT_EQ(names(KpiSupportStore::entryKpis(SupportTable::Techniques, "Poll")),
              QStringList({"Blank Q|", "Margin|Financial"}));
    // Periods: Margin's "Monthly".
    EXPECT_EQ(names(KpiSupportStore::entryKpis(SupportTable::Periods, "Monthly")), QStringList({"Margin|Financial"}));
}

TEST_F(SupportStoreTest, DeletingWhileKpisIsEmptyRemovesOnlyTheRow)
{
    // With no KPIs left there is nothing to clear, and the delete must still go through.
    db().exec("DELETE FROM kpis");
    const qint64 row = KpiSupportStore::saveEntry(SupportTable::Periods, 0, "Weekly", "");
    KpiSupportStore::deleteEntry(SupportTable::Periods, row);
    EXPECT_EQ(KpiSupportStore::rowCount(SupportTable::Periods), 0);
}

TEST_F(SupportStoreTest, ReadOnlyModelRefusesEveryWrite)
{
    // Saved while editing is still allowed, so that the refused edit and delete below have a real
    // row to act on.
    const qint64 row = KpiSupportStore::saveEntry(SupportTable::Techniques, 0, "Poll", "");
    session().setEditAllowed(false);
    EXPECT_THROW(KpiSupportStore::saveEntry(SupportTable::Techniques, row, "Vote", ""), DbError);
    EXPECT_THROW(KpiSupportStore::deleteEntry(SupportTable::Techniques, row), DbError);
    EXPECT_THROW(KpiSupportStore::savePerspective(perspective("Spare 1"), "X", "", ""), DbError);
    // The entry is neither renamed nor removed.
    EXPECT_EQ(column("SELECT technique FROM techniques"), QStringList({"Poll"}));
}

// The detail windows' store --------------------------------------------------------------------

using DetailStoreTest = SupportStoreTest;

TEST_F(DetailStoreTest, FieldsGoToTheNamedKpiAddingOnlyAMissingOne)
{
    // The KPI is found by name in any letter case and its stored name is kept.
    EXPECT_EQ(KpiDetailStore::saveKpiFields("margin", {{"Formula", "a/b"}, {"series", QVariant()}}, "frmKPIMethod"),
              KpiDetailSave::Edited);
    EXPECT_EQ(kpiValue(margin, "Formula").toString(), "a/b");
    EXPECT_EQ(kpiValue(margin, "series").toString(), "Monthly"); // invalid: left as stored
    EXPECT_EQ(kpiValue(margin, "recstate").toString(), "E");
    // No KPI has this name once trimmed, so one is added with the trimmed name and state "A".
    EXPECT_EQ(KpiDetailStore::saveKpiFields(" Fresh ", {{"badness_check", "Risky"}}, "frmKPIValidation"),
              KpiDetailSave::Added);
    EXPECT_EQ(column("SELECT Name || '|' || badness_check || '|' || recstate FROM kpis WHERE Name = 'Fresh'"),
              QStringList({"Fresh|Risky|A"}));
    try {
        KpiDetailStore::saveKpiFields("Old Measure", {{"Formula", "x"}}, "frmKPIMethod");
        ADD_FAILURE();
    } catch (const DbError &e) {
        // A KPI marked deleted is neither edited nor doubled by a new row; the save is refused
        // with this message.
        EXPECT_EQ(e.message(), KpiDetailStore::refusalDeleted());
    }
    EXPECT_EQ(kpiValue(old, "recstate").toString(), "D");
    // A name of blanks is refused, so no nameless KPI is added.
    EXPECT_THROW(KpiDetailStore::saveKpiFields("  ", {{"Formula", "x"}}, "frmKPIMethod"), DbError);
    // The audit uses the name as it was handed over, hence "margin" and not "Margin". The refused
    // saves leave no row.
    EXPECT_EQ(audit(), QStringList({"Edit margin", "Add Fresh"}));
}

TEST_F(DetailStoreTest, WeightingShownAndSaved)
{
    // No weighting is given here, so the column stays unset; the next row holds a real 0.
    add("zerv", {{"Name", "Yield"}, {"dept_title", "Sales"}, {"recstate", "."}});
    add("zerv", {{"Name", "Yield"}, {"dept_title", "Finance"}, {"weighting", 0}, {"recstate", "."}});
    add("zerv", {{"Name", "Returns"}, {"dept_title", "Sales"}, {"weighting", 2.5}, {"recstate", "."}});
    // Without a score card entry for the department the weighting shown is 1, while an entry whose
    // weighting is unset shows 0.
    EXPECT_EQ(KpiDetailStore::weighting("Yield", "Nowhere"), 1);
    EXPECT_EQ(KpiDetailStore::weighting("Yield", "Sales"), 0);
    EXPECT_EQ(KpiDetailStore::weighting("Yield", "finance"), 0);
    EXPECT_EQ(KpiDetailStore::weighting("Returns", "Sales"), 2.5);

    WeightingSave saved = WeightingSave::Saved;
    // The last argument receives what became of the weighting, apart from the KPI's own fields.
    KpiDetailStore::saveScoreGuide("Yield", {{"aim", "Aim"}}, "frmKPIScoreGuide", "Finance", 0, &saved);
    EXPECT_EQ(saved, WeightingSave::Saved);
    // A saved 0 stays 0 and is not taken for a missing weighting, which would show as 1.
    EXPECT_EQ(KpiDetailStore::weighting("Yield", "Finance"), 0);
    KpiDetailStore::saveScoreGuide("Yield", {{"aim", "Aim"}}, "frmKPIScoreGuide", "Nowhere", 3, &saved);
    // Score cards exist, but none for this KPI and department; the save adds no entry.
    EXPECT_EQ(saved, WeightingSave::NoEntry);
    db().exec("DELETE FROM zerv");
    KpiDetailStore::saveScoreGuide("Yield", {{"aim", "Aim 2"}}, "frmKPIScoreGuide", "Sales", 3, &saved);
    // An empty score card table is reported differently from a single missing entry.
    EXPECT_EQ(saved, WeightingSave::NoScorecards);
    // The KPI's own fields are stored even when the weighting had nowhere to go.
    EXPECT_EQ(kpiValue(yield, "aim").toString(), "Aim 2");
}

TEST_F(DetailStoreTest, DataStatusEditsTheRowFoundWhateverItsLetterCase)
{
    // Department, process and KPI name together find a row of this table.
    add("process_kpi", {{"dept_title", "Sales"},
                        {"parent_process", "Order"},
                        {"Name", "Margin"},
                        {"remarks", "Kept"},
                        {"collect_deliver", false},
                        {"recstate", "."}});
    EXPECT_EQ(KpiDetailStore::saveDataStatus("SALES", "order", "MARGIN", "Now", true, "frmKPIDataStatus"),
              KpiDetailSave::Edited);
    // The department keeps its stored spelling, the remarks are replaced, the tick is stored as -1
    // and the state becomes "E".
    EXPECT_EQ(column(
                  "SELECT dept_title || '|' || remarks || '|' || collect_deliver || '|' || recstate FROM process_kpi "
                  "WHERE parent_process = 'Order'"),
              QStringList({"Sales|Now|-1|E"}));
    const std::optional<DataStatus> status = KpiDetailStore::readDataStatus("sales", "ORDER", "margin");
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->remarks.toString(), "Now");
    // Untouched remarks stay; a new key adds a row.
    EXPECT_EQ(KpiDetailStore::saveDataStatus("Sales", "Order", "Margin", QVariant(), false, "frmKPIDataStatus"),
              KpiDetailSave::Edited);
    // The invalid remarks value meant "leave as stored"; an empty text would be a value of its
    // own.
    EXPECT_EQ(column("SELECT remarks FROM process_kpi WHERE parent_process = 'Order'"), QStringList({"Now"}));
    // The process differs, which makes it a new key although department and KPI are the same.
    EXPECT_EQ(KpiDetailStore::saveDataStatus("Sales", "Ship", "Margin", "New", false, "frmKPIDataStatus"),
              KpiDetailSave::Added);
    EXPECT_EQ(column("SELECT recstate FROM process_kpi WHERE parent_process = 'Ship'"), QStringList({"A"}));
    // Each audit text holds the department and KPI as handed over, without the process.
    EXPECT_EQ(audit(), QStringList({"Edit SALES MARGIN", "Edit Sales Margin", "Add Sales Margin"}));
}

TEST_F(DetailStoreTest, SupportedObjectivesKeepRepeatsAndSkipDeletedLinks)
{
    // Of these four only "Grow" and "Win" can be listed: "Cut" is marked deleted and "Tidy" has no
    // state.
    add("objectives", {{"objective_name", "Grow"}, {"recstate", "."}});
    add("objectives", {{"objective_name", "Cut"}, {"recstate", "D"}});
    add("objectives", {{"objective_name", "Tidy"}});
    add("objectives", {{"objective_name", "Win"}, {"recstate", "A"}});
    // Sales gives "Grow" only, as its link to "Win" is deleted. Finance gives "Grow", in the
    // objective's own spelling, and "Win"; its "Missing" names no objective. Old Stores gives the
    // second "Win".
    for (const auto &[dept, objective, state] : {std::tuple{"Sales", "Grow", "."},
                                                 {"Sales", "Cut", "."},
                                                 {"Sales", "Tidy", "."},
                                                 {"Sales", "Win", "D"},
                                                 {"Finance", "grow", "A"},
                                                 {"Finance", "Win", "E"},
                                                 {"Finance", "Missing", "."},
                                                 {"Old Stores", "Win", "."}}) {
        add("dept_objective", {{"dept_title", dept}, {"objective_name", objective}, {"recstate", state}});
    }
    // Margin's score cards: Sales, Finance, Old Stores ("D" still counts), Null, Nowhere.
    EXPECT_EQ(KpiDetailStore::scorecardObjectives(" Margin "), QStringList({"Grow", "Grow", "Win", "Win"}));
    // Yield has no score cards, so there are no departments to follow to objectives.
    EXPECT_TRUE(KpiDetailStore::scorecardObjectives("Yield").isEmpty());
}

} // namespace
