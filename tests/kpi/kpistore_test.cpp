/*
 * Runs KpiStore and GetKPIStatusImage against the rows that KpiFixture puts in a model, and reads
 * the outcome back from the tables, the audit list and the session's KPI handle. The first tests
 * cover writing: box values become stored values, which add, edit and delete then put into kpis
 * and carry into the tables that hold a KPI by its name. The later ones cover reading: reporting
 * dates, perspectives, colours, pictures, link grids, orphan tabs and the window's lists. Margin
 * and Yield serve as live KPIs and Old Measure as one marked deleted. Several tests rewrite
 * fixture rows part way, so their expectations hold only in the order written.
 */
#include "kpifixture.h"

#include "kpi/kpistatusimage.h"
#include "kpi/kpistore.h"
#include "platform/systeminfo.h"

#include <QDir>

using namespace zerv;
using namespace zerv::test;

namespace {

using KpiStoreTest = KpiFixture;

TEST_F(KpiStoreTest, FieldRulesForAddAndEdit)
{
    // An empty effect_date falls back to the current day, so the expected value has to come from
    // the clock.
    const QDate today = QDate::currentDate();
    // Where a text is both trimmed and cut, trimming comes first: " 123456789012 " gives ten
    // digits, while cutting first would leave nine. The dept_title " Sales " and the unmatched
    // quadrant " Unheard " keep their blanks. Only an empty badness_check is stored differently by
    // an add and an edit. An empty nextreportdate gives no value at all, unlike effect_date.
    const struct
    {
        const char *column;
        QVariant box;
        // Expected when the last argument of storedValue is true, as for a new KPI.
        QVariant added;
        QVariant edited;
    } cases[] = {
        {"dept_title", "", "No Sponsor On Record", "No Sponsor On Record"},
        {"dept_title", " Sales ", " Sales ", " Sales "},
        {"aim", "   ", "No Aim or Description Held", "No Aim or Description Held"},
        {"quadrant", "  ", "No Quadrant", "No Quadrant"},
        {"quadrant", " financial ", "Financial", "Financial"},
        {"quadrant", "Economic", "Financial", "Financial"},
        {"quadrant", " Unheard ", " Unheard ", " Unheard "},
        {"Type", "", "?", "?"},
        {"Formula", "", "No Calculation Method On Record", "No Calculation Method On Record"},
        {"Average", "  12.5  ", "12.5", "12.5"},
        {"Average", "", "No Mean", "No Mean"},
        {"upper_tolerance", " 123456789012 ", "1234567890", "1234567890"},
        {"upper_tolerance", "", "No Upper", "No Upper"},
        {"lower_tolerance", "", "No Lower", "No Lower"},
        {"expressed_as", QString(160, 'x'), QString(150, 'x'), QString(150, 'x')},
        {"expressed_as", "", "No Expression Entered", "No Expression Entered"},
        {"technique", "", "None Selected", "None Selected"},
        {"series", "", "None Selected", "None Selected"},
        {"AnalysisGroup", "", ".", "."},
        {"AnalysisGroup", " Results ", "Results", "Results"},
        {"currentstatus", "", ".", "."},
        {"currentstatus", " Upper ", "Upper", "Upper"},
        {"badness_check", "", "No KPI Validation Method Entered", "No KPI Impact Analysis undertaken"},
        {"scoreinstructions", "", "No score guide held", "No score guide held"},
        {"upperscoreimage", "", "No", "No"},
        {"anticipatedminimum", "", "0", "0"},
        {"anticipatedmaximum", " 12345678901 ", "1234567890", "1234567890"},
        {"threshold", true, true, true},
        {"publicscore", false, false, false},
        {"meanstart", 42.5, 42.5, 42.5},
        {"lowercolour", qint64(0x0000FF00), qint32(0x0000FF00), qint32(0x0000FF00)},
        {"effect_date", QDate(), today, today},
        {"end_date", QDate(2027, 1, 31), QDate(2027, 1, 31), QDate(2027, 1, 31)},
        {"nextreportdate", QDate(), QVariant(), QVariant()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KpiStore::storedValue(c.column, c.box, true), c.added)
            << c.column << " " << c.box.toString().toStdString();
        EXPECT_EQ(KpiStore::storedValue(c.column, c.box, false), c.edited)
            << c.column << " " << c.box.toString().toStdString();
    }
    // This column is refused outright instead of having its text passed on.
    EXPECT_THROW(KpiStore::storedValue("xlinkfinance", "?", true), DbError);

    // An add cuts the name to 100 characters; the next line shows that an edit lets 150 through
    // uncut.
    EXPECT_EQ(KpiStore::storedName(QString(120, 'n'), true), QString(100, 'n'));
    EXPECT_EQ(KpiStore::storedName(QString(150, 'n'), false), QString(150, 'n'));
    // Blanks alone become a placeholder name here, whereas saveKpi refuses such a title before it
    // is stored.
    EXPECT_EQ(KpiStore::storedName("  ", true), "No Name for KPI on record!");
    EXPECT_EQ(KpiStore::storedName(" Margin ", false), "Margin");

    // The record-as boxes: the quantitative box wins; neither ticked writes nothing.
    EXPECT_EQ(KpiStore::recordAsScore(true, false), std::optional<bool>(true));
    EXPECT_EQ(KpiStore::recordAsScore(false, true), std::optional<bool>(false));
    // The second argument is the quantitative box, so both ticked gives the same false as that box
    // alone.
    EXPECT_EQ(KpiStore::recordAsScore(true, true), std::optional<bool>(false));
    EXPECT_EQ(KpiStore::recordAsScore(false, false), std::nullopt);
}

// Hands over only a few fields and checks that the others are still filled in, so a new row does
// not depend on the caller naming every column.
TEST_F(KpiStoreTest, AddWritesEveryFieldWithFalseFlagsAndItsAuditRow)
{
    const qint64 row = KpiStore::addKpi(" Stock Turns ",
                                        {{"aim", "Turn stock"},
                                         {"badness_check", "Counted twice"},
                                         {"Formula", ""},
                                         {"efqm", true},
                                         {"quadrant", "evolve"}},
                                        "Travonel, Indicators");
    // An assertion, because the reads below make no sense without a real row id.
    ASSERT_GT(row, 0);
    EXPECT_EQ(kpiValue(row, "Name").toString(), "Stock Turns");
    EXPECT_EQ(kpiValue(row, "aim").toString(), "Turn stock");
    EXPECT_EQ(kpiValue(row, "badness_check").toString(), "Counted twice");
    EXPECT_EQ(kpiValue(row, "Formula").toString(), "No Calculation Method On Record");
    // The quadrant was handed over as "evolve": the lookup ignores letter case and the stored
    // title's own spelling is written.
    EXPECT_EQ(kpiValue(row, "quadrant").toString(), "Evolve");
    // A ticked flag is stored as -1, so SQL that compares a flag with 1 would miss it.
    EXPECT_EQ(kpiValue(row, "efqm").toInt(), -1);
    // This flag and the next were not handed over; they are written as 0.
    EXPECT_EQ(kpiValue(row, "publicscore").toInt(), 0);
    EXPECT_EQ(kpiValue(row, "thisisatoplevelindicator").toInt(), 0);
    EXPECT_EQ(kpiValue(row, "recstate").toString(), "A");
    EXPECT_EQ(audit(), QStringList{"Add Stock Turns"});
    // The session's shared handle is left on the new row, so code that runs after an add finds the
    // new KPI current.
    EXPECT_EQ(session().rsKPIs.rowId(), row);

    // A live KPI of the name is refused, and so is one marked deleted whose restore was declined:
    // it keeps the name.
    EXPECT_THROW(KpiStore::addKpi("margin", {}, "f"), DbError);
    EXPECT_THROW(KpiStore::addKpi("Old Measure", {}, "f"), DbError);
    // The deleted row still stands alone: the refused add put no second row beside it.
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Old Measure'"), 1);
    // Refused adds leave no audit row.
    EXPECT_EQ(audit(), QStringList{"Add Stock Turns"});
}

TEST_F(KpiStoreTest, AnEditStoresEveryValueHandedOverAndRenamesTheLinks)
{
    // " 40 " is to be trimmed, and the empty badness_check is to take the placeholder for an edit,
    // not the one for an add.
    const KpiValues values = {{"aim", "Earn more"},
                              {"Formula", "Sales less costs"},
                              {"Average", " 40 "},
                              {"badness_check", ""},
                              {"scoreinstructions", "Score it"},
                              {"series", "Weekly"},
                              {"quadrant", "Efficient"},
                              {"publicscore", false},
                              {"recordasscore", true},
                              {"meanstart", 25.0},
                              {"averagecolour", qint32(0x00FFFF)}};
    KpiStore::saveKpi(margin, "Gross Margin", values, "Indicator Description Margin");
    EXPECT_EQ(kpiValue(margin, "Name").toString(), "Gross Margin");
    EXPECT_EQ(kpiValue(margin, "aim").toString(), "Earn more");
    EXPECT_EQ(kpiValue(margin, "Formula").toString(), "Sales less costs");
    EXPECT_EQ(kpiValue(margin, "Average").toString(), "40");
    EXPECT_EQ(kpiValue(margin, "badness_check").toString(), "No KPI Impact Analysis undertaken");
    EXPECT_EQ(kpiValue(margin, "scoreinstructions").toString(), "Score it");
    EXPECT_EQ(kpiValue(margin, "quadrant").toString(), "Efficient");
    EXPECT_EQ(kpiValue(margin, "recordasscore").toInt(), -1);
    EXPECT_EQ(kpiValue(margin, "meanstart").toDouble(), 25.0);
    // The state goes from "." to "E", which marks the row as edited.
    EXPECT_EQ(kpiValue(margin, "recstate").toString(), "E");
    EXPECT_EQ(kpiValue(margin, "dept_title").toString(), "Sales"); // not handed over: kept
    // The link tables hold the KPI by name and not by row id, so a rename that missed them would
    // cut Margin off from its links.
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Gross Margin'"), 1);
    // Six rows follow the rename, though the objective and process grids show only four entries
    // for Margin: rows that the grids leave out are renamed too.
    EXPECT_EQ(count("SELECT count(*) FROM process_relations WHERE source_entity = 'Gross Margin'"), 6);
    // Likewise five score card rows are renamed where the department grid lists two.
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Gross Margin'"), 5);
    EXPECT_EQ(audit(), QStringList{"Edit Gross Margin"});
}

TEST_F(KpiStoreTest, ATitleChangedInLetterCaseIsRenamedAndBlanksAroundItAreNot)
{
    // An empty value map still saves the title. Margin's own row is no clash, although its name
    // matches when letter case is ignored.
    KpiStore::saveKpi(margin, "MARGIN", {}, "f");
    EXPECT_EQ(kpiValue(margin, "Name").toString(), "MARGIN");
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'MARGIN'"), 1);
    // Trimmed, the title equals the stored one, so the three links that name Yield as child must
    // still find it.
    KpiStore::saveKpi(yield, " Yield  ", {}, "f");
    EXPECT_EQ(kpiValue(yield, "Name").toString(), "Yield");
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE child_kpi = 'Yield'"), 3);
}

TEST_F(KpiStoreTest, RefusedTitlesWriteNothing)
{
    // Titles are trimmed before the check. A clash in another letter case quotes the stored
    // spelling, so "yield " is reported as yield against "Yield". A deleted record keeps its name
    // and has a message of its own.
    const struct
    {
        QString title;
        QString message;
    } cases[] = {
        {"   ", "A name cannot be empty!"},
        {"Yield", "Yield already exists in your model!"},
        {"yield ", "yield already exists in your model as \"Yield\"!"},
        {"Old Measure", "Old Measure already exists in your model as a deleted record!"},
    };
    for (const auto &c : cases) {
        // titleRefusal gives the message without saving; saveKpi must then throw the very same
        // text.
        EXPECT_EQ(KpiStore::titleRefusal(margin, c.title), c.message) << c.title.toStdString();
        try {
            KpiStore::saveKpi(margin, c.title, {{"aim", "Changed"}}, "f");
            // Reached only when no exception came; without it the message check in the handler
            // would be skipped unnoticed.
            ADD_FAILURE() << "saved under " << c.title.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(kpiValue(margin, "Name").toString(), "Margin");
        // A new aim went along with each refused title, so the old one shows that a refusal holds
        // back the other fields as well.
        EXPECT_EQ(kpiValue(margin, "aim").toString(), "Earn");
        EXPECT_EQ(kpiValue(margin, "recstate").toString(), ".");
    }
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Margin'"), 1);
    // An empty text means the title may be used; the KPI's own row does not count as a clash.
    EXPECT_TRUE(KpiStore::titleRefusal(margin, "Margin").isEmpty());
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(KpiStoreTest, DeletedRowsAndReadOnlyModelsAreNotWritten)
{
    EXPECT_THROW(KpiStore::saveKpi(old, "Old Measure", {{"aim", "x"}}, "f"), DbError);
    // Still "D": an edit that got through would have set "E" and brought the record back to life.
    EXPECT_EQ(kpiValue(old, "recstate").toString(), "D");
    // From here on all three kinds of write must throw; deleteKpi does so too instead of returning
    // false.
    session().setEditAllowed(false);
    EXPECT_THROW(KpiStore::saveKpi(margin, "Margin", {{"aim", "x"}}, "f"), DbError);
    EXPECT_THROW(KpiStore::addKpi("New", {}, "f"), DbError);
    EXPECT_THROW(KpiStore::deleteKpi(margin, "f"), DbError);
    EXPECT_EQ(kpiValue(margin, "aim").toString(), "Earn");
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(KpiStoreTest, DeleteFlagsTheKpiOfTheRowWithItsLinks)
{
    EXPECT_TRUE(KpiStore::deleteKpi(margin, "Indicator Description Margin"));
    // Deleting only sets the state to "D"; the row stays in the table and goes on holding its
    // name.
    EXPECT_EQ(kpiValue(margin, "recstate").toString(), "D");
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE parent_kpi = 'Margin' AND recstate = 'D'"), 1);
    // All five score card rows are flagged, the same number that a rename reaches.
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Margin' AND recstate = 'D'"), 5);
    // Yield is the child in Margin's link; the link is flagged but the KPI at its other end is
    // left alone.
    EXPECT_EQ(kpiValue(yield, "recstate").toString(), "A");
    EXPECT_EQ(audit(), QStringList{"FlagDel Margin"});
}

// A date that has passed moves on by the series' own period until it falls after today.
TEST_F(KpiStoreTest, NextReportingDateMovesOnByTheSeriesPeriodUntilAfterToday)
{
    // The step is taken from repeatperiod and not from the series name; "Odd" carries a period
    // that has no rule of its own and so falls back to a week.
    const std::pair<const char *, const char *> series[] = {
        {"Weekly", "Week"}, {"Monthly", "Month"}, {"Quarterly", "Quarter"}, {"Annually", "Year"},
        {"Daily", "Day"},   {"Hourly", "Hour"},   {"Odd", "Fortnight"},
    };
    for (const auto &[name, period] : series)
        add("series", {{"series_name", name}, {"repeatrate", 1}, {"repeatperiod", period}});
    // A fixed moment keeps the results the same on every run. The time matters: 15 June begins
    // before 09:30, so that date counts as passed and Monthly gives 15 July.
    const QDateTime now(QDate(2026, 6, 15), QTime(9, 30));
    // From 31 January, five whole months give 30 June; stepping month by month would slip to the
    // 28th after February. From 1 March, fifteen weeks reach 14 June, which has passed, so sixteen
    // give 21 June. Hourly lands on 16 June like Daily, not later on the 15th. Without a stored
    // date today is shown; without a series even a passed date stays.
    const struct
    {
        QVariant stored;
        QVariant series;
        QDate shown;
    } cases[] = {
        {QVariant(), "Monthly", QDate(2026, 6, 15)},
        {QDate(2025, 7, 1), "Quarterly", QDate(2026, 7, 1)}, // the next quarter date after today
        {QDate(2026, 6, 15), "Monthly", QDate(2026, 7, 15)}, // earlier today counts as passed
        {QDate(2026, 3, 1), "monthly", QDate(2026, 7, 1)},   // as many periods as it takes
        {QDate(2026, 1, 31), "Monthly", QDate(2026, 6, 30)}, // months counted from the stored day
        {QDate(2026, 3, 1), "Annually", QDate(2027, 3, 1)},
        {QDate(2026, 3, 1), "ANNUAL", QDate(2027, 3, 1)}, // no such series: its name says a year
        {QDate(2026, 3, 1), "Daily", QDate(2026, 6, 16)},
        {QDate(2016, 3, 1), "Hourly", QDate(2026, 6, 16)},
        {QDate(2026, 3, 1), "Weekly", QDate(2026, 6, 21)},
        {QDate(2026, 3, 1), " Weekly ", QDate(2026, 6, 21)},
        {QDate(2026, 3, 1), "Odd", QDate(2026, 6, 21)}, // a period of its own making: a week
        {QDate(2026, 3, 1), QVariant(), QDate(2026, 3, 1)},
        {QDate(2026, 3, 1), "", QDate(2026, 3, 1)},
        {QDate(2026, 6, 16), "Monthly", QDate(2026, 6, 16)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KpiStore::nextReportDate(c.stored, c.series, now), c.shown)
            << c.stored.toString().toStdString() << " " << c.series.toString().toStdString();
}

TEST_F(KpiStoreTest, ReadingAKpiWritesNothing)
{
    // Long past, so nextReportDate would move it on; readKpi has to hand it back as stored.
    db().exec("UPDATE kpis SET nextreportdate = '2020-01-01' WHERE _rowid_ = ?", {margin});
    const auto record = KpiStore::readKpi(margin);
    // The record is dereferenced below, so the test must stop here if it is missing.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name(), "Margin");
    // Columns are found whatever their letter case.
    EXPECT_EQ(record->value("NEXTREPORTDATE").toDate(), QDate(2020, 1, 1));
    // A NULL is reported as NULL; the placeholder texts come in when values are stored, not when
    // they are read.
    EXPECT_TRUE(record->isNull("Formula"));
    EXPECT_FALSE(record->isDeleted());
    EXPECT_EQ(kpiValue(margin, "nextreportdate").toString(), "2020-01-01");
    // An unknown row gives an empty optional, not an exception.
    EXPECT_EQ(KpiStore::readKpi(9999), std::nullopt);
}

TEST_F(KpiStoreTest, PerspectiveLookupsAndColours)
{
    // "Economic" is the key word of the perspective titled "Financial", and either text resolves
    // to that title. A text that matches nothing gets the key word "None" and comes back
    // unchanged, blanks included.
    const struct
    {
        QString title;
        QString keyWord;
        QString resolved;
    } lookups[] = {
        {"Financial", "Economic", "Financial"}, {" financial ", "Economic", "Financial"},
        {"Economic", "Economic", "Financial"},  {"Blue Sky", "Spare 2", "Blue Sky"},
        {"Nowhere", "None", "Nowhere"},         {" Nowhere ", "None", " Nowhere "},
    };
    for (const auto &c : lookups) {
        EXPECT_EQ(KpiStore::perspectiveKeyWord(c.title), c.keyWord) << c.title.toStdString();
        EXPECT_EQ(KpiStore::resolveQuadrant(c.title), c.resolved) << c.title.toStdString();
    }
    // Key words are compared exactly here: "economic" gets the same fallback colour as "None" and
    // an empty text.
    const struct
    {
        const char *keyWord;
        quint32 colour;
    } colours[] = {{"Economic", 0x00C0C000}, {"Efficient", 0x000000FF}, {"Effective", 0x0000C000},
                   {"Evolve", 0x0000C0C0},   {"Spare 1", 0x00800080},   {"Spare 2", 0x00FF0000},
                   {"None", 0x80000008},     {"", 0x80000008},          {"economic", 0x80000008}};
    for (const auto &c : colours)
        EXPECT_EQ(KpiStore::perspectiveColour(c.keyWord), c.colour) << c.keyWord;

    db().exec("DELETE FROM zervquads");
    // With no perspectives at all the key word is empty, not "None"; perspectiveColour gives both
    // the same colour.
    EXPECT_EQ(KpiStore::perspectiveKeyWord("Financial"), "");
    EXPECT_EQ(KpiStore::resolveQuadrant(" Economic "), " Economic ");
}

TEST_F(KpiStoreTest, StatusPictures)
{
    // The amber fallback picture is looked for in the images folder below this path.
    setProgramFolder(folder.path());
    const QString amber = QDir(folder.path()).filePath("images/amber.bmp");
    Settings::setValue("KPI", "Upper", " /pics/up.bmp ");
    // A known status takes its picture from the settings, or "No" when none is set there. With
    // useMine ticked the KPI's own picture is used instead, and amber if it has none. The status
    // must match exactly: "upper" and " Upper" both fall through to amber. Paths are trimmed.
    const struct
    {
        QVariant status;
        QVariant useMine;
        QVariant own;
        QString picture;
    } cases[] = {
        {"Upper", false, QVariant(), "/pics/up.bmp"},
        {"Mean", false, QVariant(), "No"},
        {"Mean", true, " /own/mean.bmp ", "/own/mean.bmp"},
        {"Mean", true, QVariant(), amber},
        {".", false, QVariant(), amber},
        {"Select", false, QVariant(), amber},
        {"upper", false, QVariant(), amber},
        {" Upper", false, QVariant(), amber},
        {QVariant(), false, QVariant(), amber},
    };
    for (const auto &c : cases) {
        // One row is rewritten for each case; the values are bound in the order of the question
        // marks.
        db().exec("UPDATE kpis SET currentstatus = ?, usemyimages = ?, averagescoreimage = ? WHERE _rowid_ = ?",
                  {c.status, c.useMine, c.own, yield});
        // The name is trimmed before the lookup, and the second argument has no bearing on the
        // result.
        EXPECT_EQ(GetKPIStatusImage(" Yield ", "ignored"), c.picture) << c.status.toString().toStdString();
    }
    // A KPI that is not in the model; the handle already on the KPI is not moved.
    EXPECT_EQ(GetKPIStatusImage("Nobody"), amber);
    // Other code shares this handle, so both its index and its row are set here to catch a lookup
    // that shifts either.
    RecordHandle &rs = session().rsKPIs;
    rs.setIndex("quadrant");
    rs.goToRow(yield);
    GetKPIStatusImage("Yield");
    EXPECT_EQ(rs.index(), "quadrant");
    EXPECT_EQ(rs.rowId(), yield);
    // Undoes the setting and the folder made above so that they do not reach later tests.
    Settings::remove("KPI", "Upper");
    setProgramFolder(QString());
}

TEST_F(KpiStoreTest, LinkGridsListLiveRecordsUpToTheFirstNameDifferingInCase)
{
    EXPECT_EQ(KpiStore::parentKpis("Yield"), (QList<LinkedKpi>{{"Margin", "Financial"}}));
    // Parent and child grids read the same links from opposite ends, each with the quadrant of the
    // KPI at the far end.
    EXPECT_EQ(KpiStore::childKpis("Yield"), (QList<LinkedKpi>{{"Returns", "No Quadrant"}}));
    EXPECT_EQ(KpiStore::childKpis("Margin"), (QList<LinkedKpi>{{"Yield", "Efficient"}}));
    EXPECT_TRUE(KpiStore::parentKpis("Margin").isEmpty());
    // Repeated links are listed once per link, not merged.
    EXPECT_EQ(KpiStore::supportedObjectives("Margin"), (QStringList{"Grow", "Grow"}));
    EXPECT_EQ(KpiStore::supportedObjectives("Yield"), QStringList{"?"});
    EXPECT_EQ(KpiStore::collectionProcesses("Margin"), (QStringList{"Quote", "Invoice"}));
    EXPECT_EQ(KpiStore::scorecardDepartments("Margin"), (QStringList{"Sales", "Finance"}));
    EXPECT_EQ(KpiStore::scorecardDepartments("Pad KPI"), QStringList{"Sales"}); // the entry's own mark is not read
    // Exact letter case is needed here, though addKpi treats "margin" as the same name as
    // "Margin".
    EXPECT_TRUE(KpiStore::collectionProcesses("margin").isEmpty());

    // A table name cannot be bound as a parameter, so it is put into the text.
    for (const char *table : {"kpi_link", "process_relations", "zerv"})
        db().exec(QString("DELETE FROM %1").arg(table));
    EXPECT_TRUE(KpiStore::parentKpis("Yield").isEmpty());
    EXPECT_TRUE(KpiStore::supportedObjectives("Margin").isEmpty());
    EXPECT_TRUE(KpiStore::scorecardDepartments("Margin").isEmpty());
}

TEST_F(KpiStoreTest, OrphanTabsListLiveKpisWithoutLinks)
{
    // The blanks after the name matter: the score card row for "Trend" does not match it, so the
    // KPI stays on the orphan tab, where its name is shown trimmed.
    add("kpis", {{"Name", "Trend  "}, {"recstate", "."}});
    add("zerv", {{"Name", "Trend"}, {"dept_title", "Sales"}, {"recstate", "."}});
    KpiOrphans o = KpiStore::orphans();
    EXPECT_EQ(o.lists[KpiOrphans::NoDeptScorecard], (QStringList{"Returns", "Trend", "Yield"}));
    // An empty score card table gives its message once for each of the five live KPIs, in place of
    // their names.
    EXPECT_EQ(o.lists[KpiOrphans::NoResourceScorecard], QStringList(5, "No Resource Scorecard entries at all"));
    EXPECT_EQ(o.lists[KpiOrphans::NoProcessLinks], (QStringList{"Margin", "Pad KPI", "Returns", "Trend"}));
    EXPECT_EQ(o.lists[KpiOrphans::NoKpiLinks], (QStringList{"Margin", "Pad KPI", "Trend"}));

    db().exec("DELETE FROM zerv");
    // The entry is marked deleted, yet it is enough to take Returns off the resource tab below.
    add("tblResourceCard", {{"Name", "Returns"}, {"res_desc", "Oak"}, {"recstate", "D"}});
    // The lists are a snapshot, so they have to be read again after the tables change.
    o = KpiStore::orphans();
    EXPECT_EQ(o.lists[KpiOrphans::NoDeptScorecard], QStringList(5, "No Organisation scorecard entries at all"));
    EXPECT_EQ(o.lists[KpiOrphans::NoResourceScorecard], (QStringList{"Margin", "Pad KPI", "Trend", "Yield"}));
    EXPECT_EQ(KpiStore::liveKpiNames(), (QStringList{"Margin", "Pad KPI", "Returns", "Trend", "Yield"}));
}

TEST_F(KpiStoreTest, ListsOfTheWindow)
{
    // "Spare 1" is missing because its title is still its key word; the other spare has been
    // retitled "Blue Sky" and is listed. The order is not alphabetical.
    EXPECT_EQ(KpiStore::perspectiveList(), (QStringList{"Financial", "Efficient", "Effective", "Evolve", "Blue Sky"}));
    EXPECT_EQ(KpiStore::departmentList(), (QStringList{"Finance", "Old Stores", "Sales"}));
    // An empty table gives one message entry, so the list is never empty.
    EXPECT_EQ(KpiStore::techniqueList(), QStringList{"No Techniques"});
    EXPECT_EQ(KpiStore::seriesList(), QStringList{"No Series"});
    EXPECT_EQ(KpiStore::analysisGroupList(), QStringList{"No Analysis Groups!"});
    add("series", {{"series_name", "Weekly"}});
    add("series", {{"series_name", "Annual"}});
    // Sorted by name, not by the order in which the rows were added.
    EXPECT_EQ(KpiStore::seriesList(), (QStringList{"Annual", "Weekly"}));
    // A leading blank does not make the spare count as titled: it stays hidden. "spare parts" is
    // shown, so the test is on the whole title and not on how it begins.
    db().exec("UPDATE zervquads SET quadrant_name = ' Spare 1' WHERE tnname = 'Spare 1'");
    db().exec("UPDATE zervquads SET quadrant_name = 'spare parts' WHERE tnname = 'Spare 2'");
    EXPECT_EQ(KpiStore::perspectiveList(),
              (QStringList{"Financial", "Efficient", "Effective", "Evolve", "spare parts"}));
    db().exec("DELETE FROM zervquads");
    EXPECT_EQ(KpiStore::perspectiveList(), QStringList{"No Quads On Record"});
}

} // namespace
