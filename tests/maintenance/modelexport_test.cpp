/*
 * Checks the export of a model: which rows of each table go out, how rows sharing a key are
 * merged, in what order they are written, and what stays behind in the export folder. Most tests
 * add rows to the fixture's open model, call exportNow() and read the result through a connection
 * of its own. The list of export steps ties the parts together: it names the tables, fields and
 * keys that are compared with the schema and with the rows that arrive. Others cover file names,
 * the document prefix, budgets kept in a separate finance database, and the removal of what a
 * killed export left.
 */
#include "exportfixture.h"

#include "model/financedb.h"
#include "model/modelfactory.h"
#include "model/schema.h"
#include "platform/settings.h"
#include "platform/wholefile.h"

#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zerv;
using zerv::test::ExportTest;

namespace {

// One row per entry: index 0 is ".", 1 to 3 are "A", "E" and "D", 4 is an empty text and 5 is
// null. "." and null count as unchanged while the empty text counts as changed, so a table that
// takes only changed rows gives four of the six.
const QVariantList kStates{".", "A", "E", "D", "", QVariant()};

// Which of the rows in kStates each table's export takes ("every" or the changed ones).
struct StateCase
{
    const char *table;
    // True where the table's rows go out whatever their state, false where "." and null stay
    // behind.
    bool every;
};

// Has an entry for each of the 31 steps. The test walks this list and not exportSteps(), so a new
// step without an entry here would go unchecked by it.
const QList<StateCase> kStateCases = {
    {"departments", false},
    {"dept_process", true},
    {"dept_customer", true},
    {"committee", false},
    {"committeemember", true},
    {"committeerole", true},
    {"deptcommittee", true},
    {"member", false},
    {"customer", false},
    {"internalcomms", true},
    {"kpi_link", true},
    {"kpis", false},
    {"objectives", false},
    {"dept_objective", true},
    {"process", false},
    {"process_kpi", true},
    {"process_customer", true},
    {"process_relations", true},
    {"process_resource", true},
    {"processsupplier", true},
    {"resources", false},
    {"dept_resource", true},
    {"zerv", true},
    {"stakeholder", false},
    {"tblorganisationstructure", true},
    {"tblResourceCard", true},
    {"tblAuditTrail", true},
    {"tblDocumentRegister", true},
    {"tblPhotoAlbum", false},
    {"tblOrgBudget", false},
    {"tblBudgetCode", false},
};

const ExportStep &stepOf(const QString &table)
{
    for (const ExportStep &s : exportSteps()) {
        if (s.table == table)
            return s;
    }
    static const ExportStep none;
    ADD_FAILURE() << "no step for " << table.toStdString();
    return none;
}

// A value for a field of row i, distinct per row in every field.
QVariant valueFor(const FieldDef &f, int i)
{
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return QString("%1-%2").arg(f.name).arg(i);
    case FieldType::YesNo:
        // Only two values exist here, 0 for even rows and -1 for odd ones, so a yes/no field
        // cannot tell rows apart; rows are found again by a text field.
        return i % 2 ? -1 : 0;
    case FieldType::Single:
    case FieldType::Double:
        return i + 0.5;
    case FieldType::Date:
        return QString("2020-01-0%1").arg(i + 1);
    case FieldType::DateTime:
        return QString("2020-01-02T10:00:0%1").arg(i);
    default:
        return i + 1;
    }
}

} // namespace

TEST(ExportSteps, EveryListedFieldAndKeyIsAModelField)
{
    QStringList missing;
    for (const ExportStep &step : exportSteps()) {
        const TableDef *table = modelSchema().table(step.table);
        ASSERT_NE(table, nullptr) << step.table.toStdString();
        for (const QString &f : step.fields + step.keys) {
            if (!table->field(f))
                missing << step.table + "." + f;
        }
    }
    EXPECT_EQ(missing, QStringList());
    EXPECT_EQ(exportSteps().size(), 31);
    QStringList copies;
    for (const ExportStep &step : exportSteps()) {
        if (!copies.contains(step.copy))
            copies << step.copy;
    }
    EXPECT_EQ(copies.size(), 21);
}

TEST_F(ExportTest, EachTableTakesItsRowsWithEveryFieldCarried)
{
    for (const StateCase &c : kStateCases) {
        const ExportStep &step = stepOf(c.table);
        const TableDef *table = modelSchema().table(c.table);
        for (int i = 0; i < kStates.size(); ++i) {
            QVariantMap row;
            for (const QString &f : step.fields)
                row.insert(f, valueFor(*table->field(f), i));
            // The state is set wherever the table has one, even if the step does not list it for
            // writing, because it can decide whether the row goes out. It also replaces the
            // generated text where the step does list it.
            if (table->field("recstate"))
                row.insert("recstate", kStates.at(i));
            add(c.table, row);
        }
    }
    const QString file = exportNow();
    Database exported(file, Database::OpenMode::ReadOnly);

    for (const StateCase &c : kStateCases) {
        SCOPED_TRACE(c.table);
        const ExportStep &step = stepOf(c.table);
        QString tag;
        // The first listed text field apart from recstate identifies a row: valueFor gave it the
        // field's name and the row number, so row 3 of a field called Name holds "Name-3".
        for (const QString &f : step.fields) {
            if (modelSchema().table(c.table)->field(f)->isText() && f != "recstate") {
                tag = f;
                break;
            }
        }
        // Which source rows arrived, by their tag.
        QStringList expected;
        for (int i = 0; i < kStates.size(); ++i) {
            const QVariant state = kStates.at(i);
            const bool changed = !state.isNull() && state.toString() != ".";
            if (c.every || changed)
                expected << QString("%1-%2").arg(tag).arg(i);
        }
        QStringList arrived;
        for (const QVariantList &r :
             exported.rows(QString("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(tag, c.table)))
            arrived << r.value(0).toString();
        EXPECT_EQ(arrived, expected);

        // Every listed field as the source holds it (the diagram places of departments shifted).
        for (const QString &f : step.fields) {
            const QString sql = QString("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(f, c.table, tag);
            // The first row expected to arrive, row 0 where all go out and row 1 where only
            // changed ones do. That one row is compared field by field; the others are checked by
            // their tag alone.
            const QString rowTag = expected.value(0);
            QVariant want = db().scalar(sql, {rowTag});
            // The export adds 1000 to a department's intent_loc_y, so the source value has to be
            // raised before the two are compared; a value in intent_loc_x is carried as it is.
            if (QString(c.table) == "departments" && f == "intent_loc_y")
                want = want.toDouble() + 1000;
            EXPECT_EQ(exported.scalar(sql, {rowTag}), want) << f.toStdString();
        }
    }
}

// The export file is a model file as the factory makes one, whatever order it is built in: the
// same tables and indexes under the same names and definitions, the indexes holding its rows.
TEST_F(ExportTest, TheFileIsAFactoryMadeModelWithItsRows)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    add("departments", {{"dept_title", "Audit"}, {"recstate", "."}});
    add("kpis", {{"Name", "Margin"}, {"dept_title", "Sales"}, {"recstate", "A"}});
    const QString file = exportNow();
    const QString made = folder.filePath("factory.mdb");
    ModelFactory::createModel(made);
    // Ordered by type and name, and without the root page, so that neither the order of creation
    // nor the place in the file makes a difference between two equal schemas.
    const QString schema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";
    Database exported(file, Database::OpenMode::ReadOnly);
    const QList<QVariantList> exportedSchema = exported.rows(schema);
    EXPECT_EQ(exportedSchema, Database(made, Database::OpenMode::ReadOnly).rows(schema));
    EXPECT_GT(exportedSchema.size(), modelSchema().tables.size());
    EXPECT_EQ(exported.scalar("PRAGMA integrity_check").toString(), "ok");
    // INDEXED BY makes SQLite refuse the query when it cannot use that index, so a found row comes
    // through the index and not from a scan. "SALES" finding "Sales" needs the NOCASE collation.
    const QString seek = "SELECT dept_title FROM departments INDEXED BY departments__title "
                         "WHERE dept_title = 'SALES' COLLATE NOCASE";
    EXPECT_EQ(exported.scalar(seek), QVariant("Sales"));
    EXPECT_EQ(rowsOf(file, "departments", {"dept_title"}), QStringList{"Sales"});
    EXPECT_EQ(rowsOf(file, "kpis", {"Name", "dept_title"}), QStringList{"Margin|Sales"});
}

TEST_F(ExportTest, FieldsNotListedAreNotWritten)
{
    add("customer", {{"customer", "Acme"}, {"Contact", "Jo"}, {"recstate", "A"}});
    add("objectives", {{"objective_name", "Grow"}, {"descriptionn", "Grow the business"}, {"recstate", "E"}});
    const QString file = exportNow();
    EXPECT_EQ(rowsOf(file, "customer", {"customer", "Contact"}), QStringList{"Acme|~"});
    EXPECT_EQ(rowsOf(file, "objectives", {"objective_name", "descriptionn"}), QStringList{"Grow|Grow the business"});
}

// Rows added in order, and what the export holds of them (fields joined by "|", null "~").
struct KeyCase
{
    const char *name;
    const char *table;
    QStringList fields;
    QList<QVariantList> rows;
    QStringList expected;
};

class ExportKeys : public ExportTest, public ::testing::WithParamInterface<KeyCase>
{};

TEST_P(ExportKeys, OneRowPerKey)
{
    const KeyCase &c = GetParam();
    // Rows are added in the order given, which is what "first" and "last" mean in the expected
    // results. A row shorter than the field list gives null for the rest, as QList::value()
    // returns an empty variant past the end.
    for (const QVariantList &values : c.rows) {
        QVariantMap row;
        for (int i = 0; i < c.fields.size(); ++i)
            row.insert(c.fields.at(i), values.value(i));
        add(c.table, row);
    }
    EXPECT_EQ(rowsOf(exportNow(), c.table, c.fields), c.expected);
}

// Each case shows what makes two rows one. For process_resource the third row is dropped although
// its process is Ship, since process_name is no part of that key, while "Van " with a blank stays
// apart from "Van". For zerv the third row repeats department and Name in another letter case and
// goes, whatever its quadrant. For kpi_link the surviving row keeps Cost and Margin as first
// written but takes "last", null and D from the later one. Customers "?", " . " and null are left
// out; "?x" counts as a name.
INSTANTIATE_TEST_SUITE_P(
    Copies, ExportKeys,
    ::testing::Values(
        KeyCase{"FirstRowOfAKeyWinsLetterCaseIgnored",
                "dept_process",
                {"dept_title", "parent_process", "process_name", "coord_x", "recstate"},
                {{"Sales", "Global", "Pack", 1, "."},
                 {"SALES", "global", "pack", 2, "E"},
                 {"Sales", "Global", "Ship", 3, "D"}},
                {"Sales|Global|Pack|1|.", "Sales|Global|Ship|3|D"}},
        KeyCase{"BlanksCountWhereTheKeyIsNotTrimmed",
                "process_resource",
                {"dept_title", "parent_process", "res_desc", "process_name"},
                {{"Sales", "Global", "Van", "Pack"},
                 {"Sales", "Global", "Van ", "Pack"},
                 {"sales", "GLOBAL", "van", "Ship"}},
                {"Sales|Global|Van|Pack", "Sales|Global|Van |Pack"}},
        KeyCase{"TrimmedKeysMatchAcrossBlanks",
                "process_relations",
                {"parent_process", "dest_entity", "source_entity", "dept_title"},
                {{"Global", "Pack", "Ship", "a"}, {" Global", "Pack ", "ship", "b"}, {"Global", "Ship", "Pack", "c"}},
                {"Global|Pack|Ship|a", "Global|Ship|Pack|c"}},
        KeyCase{"KpiLinkKeepsTheFirstKeyAndTheLastTexts",
                "kpi_link",
                {"parent_kpi", "child_kpi", "remarks", "datasummary", "recstate"},
                {{"Cost", "Margin", "first", "one", "."}, {"COST", "margin", "last", QVariant(), "D"}},
                {"Cost|Margin|last|~|D"}},
        KeyCase{"ScoreCardRowsOfOneSlotAllExported",
                "zerv",
                {"dept_title", "Name", "quadrant", "quad_no", "recstate"},
                {{"Sales", "Cost", "Financial", 1, "A"},
                 {"Sales", "Margin", "Financial", 1, "."},
                 {"sales", "COST", "Customer", 2, "E"}},
                {"Sales|Cost|Financial|1|A", "Sales|Margin|Financial|1|."}},
        KeyCase{"ProcessKpisOfEachProcessExported",
                "process_kpi",
                {"parent_process", "process_name", "Name", "dept_title"},
                {{"Global", "Pack", "Cost", "Sales"},
                 {"Global", "Ship", "Cost", "Sales"},
                 {" Global ", "pack", "Cost ", "Sales"}},
                {"Global|Pack|Cost|Sales", "Global|Ship|Cost|Sales"}},
        KeyCase{"CustomerLinksOfEachProcessAndOnlyNamedCustomers",
                "process_customer",
                {"parent_process", "process_name", "customer", "recstate"},
                {{"Global", "Pack", "Greenacre", "."},
                 {"Global", "Ship", "Greenacre", "D"},
                 {"Global", "Bill", "Greenacre", "A"},
                 {"Global", "Pack", "?", "A"},
                 {"Global", "Pack", " . ", "A"},
                 {"Global", "Pack", QVariant(), "A"},
                 {"Global", "Pack", "?x", "A"},
                 {"global", "PACK", "greenacre", "E"}},
                {"Global|Pack|Greenacre|.", "Global|Ship|Greenacre|D", "Global|Bill|Greenacre|A", "Global|Pack|?x|A"}},
        KeyCase{"SuppliersOfEachProcessExported",
                "processsupplier",
                {"dept_title", "parent_process", "process_name", "supplier"},
                {{"Sales", "Global", "Pack", "Boxes Ltd"},
                 {"Sales", "Global", "Ship", "Boxes Ltd"},
                 {"SALES", "global", "pack", "boxes ltd"}},
                {"Sales|Global|Pack|Boxes Ltd", "Sales|Global|Ship|Boxes Ltd"}},
        KeyCase{"NullKeysMatchEachOther",
                "tblorganisationstructure",
                {"source_entity", "dest_entity", "Notes"},
                {{"Sales", QVariant(), "one"}, {"Sales", QVariant(), "two"}, {"Sales", "Buying", "three"}},
                {"Sales|~|one", "Sales|Buying|three"}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// Where a link table's shared handle stands on an index, the first row of a key is the first in
// that index's order, the last gives the texts of the last, and rows are written in that order.
TEST_F(ExportTest, LinksWalkTheIndexTheirHandleStandsOn)
{
    add("dept_process",
        {{"dept_title", "Sales"}, {"parent_process", "Global"}, {"process_name", "Ship"}, {"coord_x", 1}});
    add("dept_process",
        {{"dept_title", "Sales"}, {"parent_process", "Global"}, {"process_name", "Pack"}, {"coord_x", 2}});
    add("dept_process",
        {{"dept_title", "SALES"}, {"parent_process", "GLOBAL"}, {"process_name", "pack"}, {"coord_x", 3}});
    add("kpi_link", {{"parent_kpi", "Margin"}, {"child_kpi", "Cost"}, {"remarks", "first"}});
    add("kpi_link", {{"parent_kpi", "Cost"}, {"child_kpi", "Price"}, {"remarks", "only"}});
    add("kpi_link", {{"parent_kpi", "margin"}, {"child_kpi", "COST"}, {"remarks", "last"}});
    // By process_name the walk meets Pack (2), pack (3), Ship (1): the row with 3 repeats the key
    // of Pack and is dropped, and Ship comes last although it was added first.
    session().rsDeptProcess.setIndex("process_name");
    // By parent_kpi the order is Cost, Margin, margin. The two Margin rows share a key, so the
    // first gives the spelling and the last gives the remark.
    session().rsKPILink.setIndex("parent_kpi");
    const QString file = exportNow();
    EXPECT_EQ(rowsOf(file, "dept_process", {"process_name", "coord_x"}), (QStringList{"Pack|2", "Ship|1"}));
    EXPECT_EQ(rowsOf(file, "kpi_link", {"parent_kpi", "child_kpi", "remarks"}),
              (QStringList{"Cost|Price|only", "Margin|Cost|last"}));
}

TEST_F(ExportTest, HeadRuleAndDiagramPlaces)
{
    const QStringList fields{"dept_title", "intent_loc_y", "intent_loc_x"};
    const QVariantMap unplaced{{"intent_loc_y", QVariant()}, {"intent_loc_x", QVariant()}};
    const auto department = [&](const QVariantMap &values) {
        QVariantMap row = unplaced;
        row.insert(values);
        add("departments", row);
    };
    department({{"dept_title", "Head"}, {"Parent", "ORGANISATIONAL HEAD"}, {"recstate", "E"}});
    // Marked ".", so it stays out even when the head is asked for: the option lifts only the rule
    // about the parent, not the one about the state.
    department({{"dept_title", "Unchanged Head"}, {"Parent", "ORGANISATIONAL HEAD"}, {"recstate", "."}});
    // The head is recognised by the exact capitals, so this one counts as an ordinary department
    // and needs no option.
    department({{"dept_title", "Lower Case"}, {"Parent", "Organisational Head"}, {"recstate", "E"}});
    department({{"dept_title", "No Parent"}, {"recstate", "A"}});
    // A department with places has 1000 added to intent_loc_y only: 250 and 250 become 1250 and
    // 250. Those without places get 1000 for both.
    department(
        {{"dept_title", "Placed"}, {"Parent", "Head"}, {"intent_loc_y", 250}, {"intent_loc_x", 250}, {"recstate", "D"}});
    // Only the head waits for the box: a department added on the chart (no Parent) is exported.
    EXPECT_EQ(rowsOf(exportNow(false, "a.mdb"), "departments", fields),
              (QStringList{"Lower Case|1000.0|1000.0", "No Parent|1000.0|1000.0", "Placed|1250.0|250.0"}));
    EXPECT_EQ(rowsOf(exportNow(true, "b.mdb"), "departments", fields),
              (QStringList{"Head|1000.0|1000.0", "Lower Case|1000.0|1000.0", "No Parent|1000.0|1000.0",
                           "Placed|1250.0|250.0"}));
}

// A department added on the organisation chart has no Parent: it is a changed department like any
// other, exported without "Include Organisation Head".
TEST_F(ExportTest, ADepartmentAddedOnTheChartIsExported)
{
    add("departments", {{"dept_title", "Sample and Sons"}, {"Parent", "ORGANISATIONAL HEAD"}, {"recstate", "A"}});
    add("departments", {{"dept_title", "Logistics"},
                        {"layer_desc", "Department"},
                        {"intent_loc_x", 400},
                        {"intent_loc_y", 300},
                        {"recstate", "A"}});
    EXPECT_EQ(rowsOf(exportNow(false), "departments", {"dept_title", "Parent", "recstate"}),
              QStringList{"Logistics|~|A"});
}

// An export killed part-way leaves its partial file and journal, which this user's note names: the
// next export takes away those no copy is still writing. Every file no note of his names stays (one
// of another user's copies, say), and so does a file a note names that is no partial export.
TEST_F(ExportTest, AnExportRemovesThePartialFilesAKilledOneLeft)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    const QDir dir(ModelExport::exportFolder());
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    // Writes a small file and, if old, sets its time back an hour so that its age no longer
    // protects it. The flush comes first because text written on closing would renew the time.
    const auto makeFile = [&](const QString &name, bool old) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        file.flush();
        if (old)
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    };
    const QString notes = ModelExport::notesFolder();
    ASSERT_TRUE(QDir().mkpath(notes));
    const auto note = [&](const QString &name) {
        QFile file(QDir(notes).filePath(QString("1-%1").arg(QDir(notes).count())));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dir.filePath(name).toUtf8());
    };
    // Seven notes. Three of them name files that do not count as partial exports: one is a
    // finished export, one begins with .other and one lacks the leading dot.
    for (const char *name : {".zerv_1712202614.mdb.exporting1", ".zerv_9912202614.mdb.exporting3",
                             ".zerv_5512202614.mdb.exporting1", "zerv_1112202614.mdb", ".other.mdb.exporting1",
                             "zerv_1712202614.mdb.exporting1", ".zerv_7712202614.mdb.exporting2"})
        note(name);
    makeFile(".zerv_1712202614.mdb.exporting1", true);
    makeFile(".zerv_1712202614.mdb.exporting1-journal", true);
    makeFile(".zerv_9912202614.mdb.exporting3-journal", true); // its file gone already
    WriteLock running; // another copy still writing its export holds the file's lock
    ASSERT_TRUE(running.create(dir.filePath(".zerv_5512202614.mdb.exporting1")));
    makeFile(".zerv_3312202614.mdb.exporting1", true); // no note of this user names it
    makeFile("zerv_1112202614.mdb", true);             // a finished export
    makeFile(".keep.exporting", true);                 // not of the export's naming
    makeFile(".other.mdb.exporting1", true);
    makeFile("zerv_1712202614.mdb.exporting1", true);
    // One another copy holds open in a transaction stays, however old.
    const QString held = dir.filePath(".zerv_7712202614.mdb.exporting2");
    {
        Database writer(held, Database::OpenMode::Create);
        writer.exec("CREATE TABLE t (x)");
    }
    // Made an hour old too, so that its open transaction is the only thing that keeps it.
    QFile(held).setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    Database writer(held, Database::OpenMode::ReadWrite);
    writer.exec("BEGIN IMMEDIATE");
    writer.exec("INSERT INTO t VALUES (1)");

    const QString exported = exportNow(false, "zerv_2012202614.mdb");
    // Ends the transaction before the folder is listed, so that no journal of it appears among the
    // files.
    writer.exec("ROLLBACK");
    EXPECT_EQ(exportFolderFiles(),
              (QStringList{".keep.exporting", ".other.mdb.exporting1", ".zerv_3312202614.mdb.exporting1",
                           ".zerv_5512202614.mdb.exporting1", ".zerv_7712202614.mdb.exporting2", "zerv_1112202614.mdb",
                           "zerv_1712202614.mdb.exporting1", "zerv_2012202614.mdb"}));
    EXPECT_EQ(rowsOf(exported, "departments", {"dept_title"}), QStringList{"Sales"});
    // The notes of the files still being written stay for a later start.
    EXPECT_EQ(QDir(notes).entryList(QDir::Files).size(), 2);
}

// A writer killed in the middle of its transaction leaves the file and its hot journal, which its
// note names; once they have lain a while, the next export takes both away.
TEST_F(ExportTest, AnExportRemovesWhatAWriterKilledMidwayLeft)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    const QDir dir(ModelExport::exportFolder());
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    const QString partial = dir.filePath(".zerv_1712202614.mdb.exporting1");
    // A real process has to die here: an exception or an early return would still run destructors
    // and give SQLite the chance to roll back.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The note belongs to the child, and SIGKILL lets no destructor run, so it is still there
        // for the next export to read.
        WriteNote note(ModelExport::notesFolder());
        note.name(partial);
        sqlite3 *db = nullptr;
        sqlite3_open(partial.toUtf8().constData(), &db);
        // A small cache spills to the file before the commit: the journal holds the pages' old state.
        sqlite3_exec(db,
                     "PRAGMA cache_size=8; CREATE TABLE t (x); BEGIN; "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                     "INSERT INTO t SELECT randomblob(100) FROM n;",
                     nullptr, nullptr, nullptr);
        // About 2 MB went in (20000 blobs of 100 bytes) against a cache of eight pages, so the
        // file has been written to and the transaction is still open when the process stops.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(exportFolderFiles(),
              (QStringList{".zerv_1712202614.mdb.exporting1", ".zerv_1712202614.mdb.exporting1-journal"}));
    for (const QString &name : exportFolderFiles()) {
        QFile file(dir.filePath(name));
        // ReadWrite and not WriteOnly: the latter would empty the file, and the partial data and
        // its journal are what the test is about.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }

    exportNow(false, "zerv_2012202614.mdb");
    EXPECT_EQ(exportFolderFiles(), QStringList{"zerv_2012202614.mdb"});
    EXPECT_EQ(QDir(ModelExport::notesFolder()).entryList(QDir::Files), QStringList{});
}

TEST_F(ExportTest, KpisWalkInNameOrderAndStayOnIt)
{
    add("kpis", {{"Name", "b Margin"}, {"recstate", "A"}});
    add("kpis", {{"Name", "A Cost"}, {"recstate", "E"}});
    add("kpis", {{"Name", "c Unchanged"}, {"recstate", "."}});
    // Added as b, A, c and written as A, b: the walk follows the name index and not the order of
    // adding, and c is passed over as unchanged.
    EXPECT_EQ(rowsOf(exportNow(), "kpis", {"Name"}), (QStringList{"A Cost", "b Margin"}));
    EXPECT_EQ(session().rsKPIs.index(), "name");
    // The session's own handle is left on that index and at its first row, which is what code
    // using the handle after an export will find.
    EXPECT_EQ(session().rsKPIs.text("Name"), "A Cost");
}

TEST_F(ExportTest, NothingOfTheOpenModelChanges)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    add("kpi_link", {{"parent_kpi", "Cost"}, {"child_kpi", "Margin"}, {"recstate", "."}});
    const QStringList before = test::dumpModel(db());
    exportNow();
    EXPECT_EQ(test::dumpModel(db()), before);
}

TEST(ExportFileName, DigitsWithoutLeadingZeros)
{
    // 5 January 2026, 0:05 gives 5, 1, 2026, 0, 5 behind the prefix. With nothing between the
    // parts, different times can give one name: 1:11 and 11:1 both end in 111. The export then
    // takes the next free number.
    EXPECT_EQ(ModelExport::exportFileName("FIN", QDateTime(QDate(2026, 1, 5), QTime(0, 5))), "zerv_FIN5120260"
                                                                                             "5.mdb");
    EXPECT_EQ(ModelExport::exportFileName("", QDateTime(QDate(2026, 11, 30), QTime(23, 59))), "zerv_3011202623"
                                                                                              "59.mdb");
}

struct PrefixCase
{
    const char *name;
    QString employing;
    QVariant docprefix; // of the department "Finance"
    QString expected;
};

class ExportPrefix : public ExportTest, public ::testing::WithParamInterface<PrefixCase>
{};

TEST_P(ExportPrefix, DocumentPrefixOfTheEmployingDepartment)
{
    const PrefixCase &c = GetParam();
    add("departments", {{"dept_title", "Finance"}, {"docprefix", c.docprefix}, {"recstate", "."}});
    // A department really called None, so that the setting "None" giving no prefix is shown to be
    // a rule and not a failed search. "none" is not that word and finds this department, since
    // titles match in any letter case.
    add("departments", {{"dept_title", "None"}, {"docprefix", "NN"}, {"recstate", "."}});
    if (!c.employing.isNull())
        Settings::setValue("Registration", "EmployingDepartment", c.employing);
    EXPECT_EQ(ModelExport::documentPrefix(), c.expected);
}

// The prefix becomes part of a file name, so path characters and dots are removed: "../x" leaves
// x, and a value with slashes, a colon and a dot between its letters leaves abcde. Blanks around
// it go too, and " . " leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportPrefix,
    ::testing::Values(PrefixCase{"DefaultNone", QString(), "FIN", ""}, PrefixCase{"NoneExactly", "None", "FIN", ""},
                      PrefixCase{"LowerCaseNoneIsATitle", "none", "FIN", "NN"},
                      PrefixCase{"Unknown", "Buying", "FIN", ""}, PrefixCase{"Found", "finance", " FIN ", "FIN"},
                      PrefixCase{"Dot", "Finance", " . ", ""}, PrefixCase{"Null", "Finance", QVariant(), ""},
                      PrefixCase{"LeavesNoFolder", "Finance", "../x", "x"},
                      PrefixCase{"Separators", "Finance", "a/b\\c:d.e", "abcde"},
                      PrefixCase{"KeepsDashAndUnderscore", "Finance", "Q-A_1", "Q-A_1"}),
    [](const ::testing::TestParamInfo<PrefixCase> &info) { return std::string(info.param.name); });

TEST_F(ExportTest, ATakenNameGetsTheNextFreeNumber)
{
    add("departments", {{"dept_title", "Sales"}, {"Parent", "Head"}, {"recstate", "E"}});
    const QString first = exportNow(false, "zerv_1712202614.mdb");
    const QString second = exportNow(false, "zerv_1712202614.mdb");
    EXPECT_EQ(QFileInfo(first).fileName(), "zerv_1712202614.mdb");
    EXPECT_EQ(QFileInfo(second).fileName(), "zerv_1712202614_2.mdb");
    EXPECT_EQ(exportFolderFiles(), (QStringList{"zerv_1712202614.mdb", "zerv_1712202614_2.mdb"}));
    EXPECT_EQ(rowsOf(first, "departments", {"dept_title"}), QStringList{"Sales"});
}

TEST_F(ExportTest, AFailureInALateCopyLeavesNoFile)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    db().exec("DROP TABLE tblBudgetCode"); // the last copy cannot read its table
    // By then the earlier copies have written their rows, so there is a partial file to take away.
    // The exception carries the name of the copy that failed.
    try {
        exportNow();
        FAIL() << "the export succeeded";
    } catch (const ExportError &e) {
        EXPECT_EQ(e.copy(), "ExportBudgetChanges");
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(exportFolderFiles(), QStringList());
}

TEST_F(ExportTest, BudgetsAreReadWhereTheirHandlesStand)
{
    // A row that must not appear: the handles stand on the finance database by the time of the
    // export, and the model's own budget table is not read.
    add("tblOrgBudget", {{"donating", "In the model"}, {"recstate", "E"}});
    const QString finance = folder.filePath("TNFinance.mdb");
    ModelFactory::createDatabase(finance, financeSchema());
    {
        Database db(finance, Database::OpenMode::ReadWrite);
        db.exec(
            "INSERT INTO tblOrgBudget (donating, amount, recstate) VALUES ('Sales', 12500000, 'E'), ('Old', 0, '.')");
        db.exec("INSERT INTO tblBudgetCode (budgetcode, budgettitle, recstate) VALUES ('B1', 'Travel', 'A')");
    }
    Settings::setValue("Data", "modelpath", folder.path());
    OpenFinanceDatabase();
    // Without this check the test could not tell a handle that never moved from a wrong export.
    ASSERT_EQ(session().rsOrgBudget.database()->path(), finance);
    const QString file = exportNow();
    EXPECT_EQ(rowsOf(file, "tblOrgBudget", {"donating", "amount", "recstate"}), QStringList{"Sales|12500000|E"});
    // recstate reads as null because the step for budget codes does not write it, though the A in
    // it is what lets the row through. In tblOrgBudget it is written, and "Old" stays behind with
    // its ".".
    EXPECT_EQ(rowsOf(file, "tblBudgetCode", {"budgetcode", "budgettitle", "recstate"}), QStringList{"B1|Travel|~"});
    // The finance session is shared through instance(), so it is put back before the next test.
    FinanceSession::instance().reset();
}

// The statements handed out for running the export elsewhere copy what the export itself copies:
// run into a file of the model's tables, they give it the export's rows, in its order.
TEST_F(ExportTest, TheCopyStatementsWriteTheExportsRows)
{
    add("departments", {{"dept_title", "Sales"}, {"recstate", "E"}});
    add("departments", {{"dept_title", "Audit"}, {"recstate", "."}});
    add("kpis", {{"Name", "Margin"}, {"dept_title", "Sales"}, {"recstate", "A"}});
    add("kpis", {{"Name", "MARGIN"}, {"dept_title", "Audit"}, {"recstate", "E"}});
    const QString file = exportNow();
    const QString elsewhere = folder.filePath("elsewhere.mdb");
    {
        Database db(elsewhere, Database::OpenMode::Create);
        ModelFactory::createTables(db, modelSchema());
        const QStringList statements = ModelExport::copyStatements(false);
        ASSERT_FALSE(statements.isEmpty());
        // The attached model is what the later statements read, and an attachment lasts only as
        // long as its connection, so the list is run in order on one connection.
        EXPECT_TRUE(statements.first().startsWith("ATTACH DATABASE '")) << statements.first().toStdString();
        for (const QString &sql : statements)
            db.exec(sql);
    }
    Database exported(file, Database::OpenMode::ReadOnly);
    Database copied(elsewhere, Database::OpenMode::ReadOnly);
    EXPECT_EQ(test::dumpModel(copied, {}), test::dumpModel(exported, {}));
    // Keeps two empty files from passing as equal.
    EXPECT_EQ(rowsOf(elsewhere, "departments", {"dept_title"}), QStringList{"Sales"});
}
