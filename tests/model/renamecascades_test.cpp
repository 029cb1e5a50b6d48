/*
 * Checks that renaming a record also rewrites the copies of its name held in other tables, and
 * that a refused or failed rename leaves the data as it was. cascadeCases() describes eight rename
 * functions as data: where the record's name lives, which fields repeat it and how each stores the
 * new one. The fixture opens a new database per test, placeModel() fills it and works out the
 * expected values, and the parameterised tests call the case's function and compare. The remaining
 * tests build single situations by hand on the same fixture, using its database and message
 * recorder.
 */
#include "model/renamecascades.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zerv;

namespace {

// How a field is to hold the new name afterwards.
enum class Rule { Passed, Trim, Trim200, Cut200, Trim30, Keep };

// Works out what a field should hold after a rename. kNewName is 202 long: Passed gives it
// unchanged, Cut200 its first 200, so the two leading blanks stay and the two trailing ones go,
// Trim leaves 198, and Trim30 the first 30 of those. oldValue matters to Keep alone.
QString expected(Rule rule, const QString &oldValue, const QString &newName)
{
    const QString t = newName.trimmed();
    switch (rule) {
    case Rule::Passed:
        return newName;
    case Rule::Trim:
        return t;
    case Rule::Trim200:
        return t.left(200);
    case Rule::Cut200:
        return newName.left(200);
    case Rule::Trim30:
        return t.left(30);
    case Rule::Keep:
        return oldValue;
    }
    // The switch has no default, so a compiler can warn when a new Rule lacks a case; this return
    // covers the path past the switch.
    return {};
}

// One field that repeats the record's name. A table with several such fields has one entry per
// field, because their rules can differ: in the KPI case process_relations takes dest_entity as
// Passed but source_entity as Trim.
struct Link
{
    const char *table;
    const char *field;
    Rule rule;
    // When set, a rewritten row is also expected to change its recstate to "E", unless it is
    // marked "D".
    bool marksEdited = false;
};

// One rename function with the outcome expected of it. cascadeCases() fills these members by
// position, so a member inserted in the middle shifts the values after it in each case.
struct CascadeCase
{
    const char *name;
    std::function<CascadeResult(const QString &, const QString &)> rename;
    const char *masterTable;
    const char *masterField;
    Rule masterRule;
    // When false, the record's own recstate is expected to stay "." although its name changed.
    // Department is the one case that sets it.
    bool masterMarksEdited;
    QList<Link> links;
    bool exact = false;              // names compare untrimmed
    // The injected trigger fires per updated row, so this has to be the master table or a table in
    // links, where placeModel() leaves a row holding the old name.
    const char *failTable = nullptr; // a table written late in the cascade
    QString failText;
};

// A new name that tells every value rule apart: blanks around it, quotes, a comma, "&", and
// 200 characters up to its last one, the longest name a link holds whole.
const QString kNewName = "  O'Neil & Sons, \"Quality\" " + QString(173, 'x') + "  ";

// Tail of six of the eight failure texts. The two blanks at its start belong to the text, which is
// compared whole. Department spells out its own ending and Customer has none.
const QString kContact = "  Please contact Halvern Software (01632 960777)!";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CascadeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CascadeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Gives one case per rename function. Rows are placed just for the fields listed in links, so a
// field added to a cascade is not checked until it has an entry here. A Keep entry does the
// opposite job: it proves that a field holding the same text is left alone.
QList<CascadeCase> cascadeCases()
{
    // A link can sit on the case's own table, such as departments.Parent. Its rows fill the link
    // field and not the name field, so they do not act as further holders of the name.
    return {
        {"Department",
         RenameDepartment,
         "departments",
         "dept_title",
         Rule::Trim,
         true,
         {{"tblDocumentRegister", "LinkedTo", Rule::Trim},
          {"member", "dept_title", Rule::Trim},
          {"dept_process", "dept_title", Rule::Trim200},
          {"departments", "Parent", Rule::Trim, true},
          {"zerv", "dept_title", Rule::Trim},
          {"dept_objective", "dept_title", Rule::Trim},
          {"process", "dept_title", Rule::Trim},
          {"kpis", "dept_title", Rule::Trim},
          {"dept_resource", "dept_title", Rule::Trim},
          {"process_relations", "dept_title", Rule::Trim},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_relations", "dest_entity", Rule::Trim},
          {"dept_customer", "dept_title", Rule::Trim},
          {"internalcomms", "source_entity", Rule::Trim},
          {"tblorganisationstructure", "dest_entity", Rule::Passed},
          {"tblorganisationstructure", "source_entity", Rule::Passed},
          {"internalcomms", "dest_entity", Rule::Trim},
          {"tblOrgBudget", "donating", Rule::Passed},
          {"tblOrgBudget", "receiving", Rule::Passed},
          {"deptcommittee", "dept_title", Rule::Trim},
          {"tblISITRel", "Dest", Rule::Trim},
          {"processsupplier", "dept_title", Rule::Trim},
          {"processsupplier", "supplier", Rule::Trim},
          {"tblProcessIT", "dept_title", Rule::Trim},
          {"tblSwimLaneOwner", "dept_title", Rule::Trim},
          {"tblDocumentRegister", "dept_title", Rule::Trim},
          {"process_kpi", "dept_title", Rule::Trim},
          {"process_resource", "dept_title", Rule::Trim},
          {"stakeholder", "Parent", Rule::Trim},
          {"resources", "supplier", Rule::Trim},
          {"resources", "alternatesupplier", Rule::Trim},
          {"diagramnotes", "diagram", Rule::Trim},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200},
          // Who saved a row first, read by nothing; the audit trail is history.
          {"process_customer", "dept_title", Rule::Keep},
          {"tblProcessStakeholder", "dept_title", Rule::Keep},
          {"tblProcessStore", "dept_title", Rule::Keep},
          {"tblSwimLane", "dept_title", Rule::Keep},
          {"tblAuditTrail", "recordkey", Rule::Keep}},
         false,
         "tblOrgBudget",
         "There was an error editing Department Data!  If fault persists please contact Halvern Software "
         "(01632 960777)!"},
        {"Process",
         RenameProcess,
         "process",
         "process_name",
         Rule::Trim,
         false,
         {{"process", "parent_process", Rule::Trim, true},
          {"tblprocess_or", "process_name", Rule::Passed},
          {"dept_process", "process_name", Rule::Trim},
          {"dept_process", "parent_process", Rule::Trim},
          {"process_customer", "process_name", Rule::Trim},
          {"process_customer", "parent_process", Rule::Trim},
          {"process_kpi", "process_name", Rule::Trim},
          {"process_kpi", "parent_process", Rule::Trim},
          {"process_purpose", "process_name", Rule::Trim},
          {"process_relations", "parent_process", Rule::Trim},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_relations", "dest_entity", Rule::Trim},
          {"process_resource", "process_name", Rule::Trim},
          {"process_resource", "parent_process", Rule::Trim},
          {"tblProcessInventory", "process_name", Rule::Cut200},
          {"tblProcessInventory", "parent_process", Rule::Cut200},
          {"tblProcessInTransitInventory", "Source", Rule::Cut200},
          {"tblProcessInTransitInventory", "Dest", Rule::Cut200},
          {"tblProcessInTransitInventory", "parent_process", Rule::Cut200},
          {"tblProcessInTransitInventory", "process_name", Rule::Cut200},
          {"tblSwimLane", "parent_process", Rule::Trim200},
          {"tblSwimLaneOwner", "parent_process", Rule::Trim200},
          {"processobjective", "process_name", Rule::Trim},
          {"processobjective", "parent_process", Rule::Trim},
          {"processsupplier", "process_name", Rule::Trim},
          {"processsupplier", "parent_process", Rule::Trim},
          {"tblProcessDefectList", "process_name", Rule::Trim},
          {"tblProcessDefectList", "parent_process", Rule::Trim},
          {"tblProcessFMEA", "process_name", Rule::Trim},
          {"tblProcessFMEA", "parent_process", Rule::Trim},
          {"tblProcessIT", "process_name", Rule::Trim},
          {"tblProcessIT", "parent_process", Rule::Trim},
          {"tblProcessRisk", "process_name", Rule::Trim},
          {"tblProcessRisk", "parent_process", Rule::Trim},
          {"tblProcessStakeholder", "process_name", Rule::Trim},
          {"tblProcessStakeholder", "parent_process", Rule::Trim},
          {"tblProcessStore", "process_name", Rule::Trim},
          {"tblProcessStore", "parent_process", Rule::Trim},
          {"tblProcessAudit", "process_name", Rule::Trim},
          {"tblProcessAudit", "parent_process", Rule::Trim},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim200},
          {"tblDocumentRegister", "parent_process", Rule::Trim},
          {"tblDocumentList", "LinkedTo", Rule::Trim},
          {"diagramnotes", "diagram", Rule::Trim},
          {"tblAuditTrail", "recordkey", Rule::Keep}},
         false,
         "tblSwimLaneOwner",
         "There was an error editing Process title!" + kContact},
        {"KPI",
         RenameKPI,
         "kpis",
         "Name",
         Rule::Trim200,
         false,
         {{"zerv", "Name", Rule::Trim200},
          {"kpi_link", "parent_kpi", Rule::Trim200},
          {"kpi_link", "child_kpi", Rule::Trim200},
          {"process_relations", "dest_entity", Rule::Passed},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_kpi", "Name", Rule::Trim200},
          {"tblResourceCard", "Name", Rule::Trim200},
          {"kpis", "kpi_parent", Rule::Trim200},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200}},
         false,
         "process_kpi",
         "There was an error editing Indicator title!" + kContact},
        {"Resource",
         RenameResource,
         "resources",
         "res_desc",
         Rule::Passed,
         false,
         {{"process_resource", "res_desc", Rule::Trim},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_relations", "dest_entity", Rule::Trim},
          {"dept_resource", "res_desc", Rule::Trim},
          {"tblStoreInventory", "res_desc", Rule::Cut200},
          {"tblProcessInventory", "res_desc", Rule::Cut200},
          {"tblProcessInTransitInventory", "res_desc", Rule::Cut200},
          {"tblResourceCard", "res_desc", Rule::Trim},
          {"member", "res_desc", Rule::Trim},
          {"resources", "parentresource", Rule::Trim},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200}},
         false,
         "tblProcessInTransitInventory",
         "There was an error editing Resource title!" + kContact},
        {"Committee",
         RenameCommittee,
         "committee",
         "committee_title",
         Rule::Passed,
         false,
         {{"deptcommittee", "committee_title", Rule::Passed}, {"committeemember", "committee_title", Rule::Passed}},
         true,
         "committeemember",
         "There was an error editing Committee title!" + kContact},
        {"ISIT",
         RenameISIT,
         "tblISIT",
         "acronym",
         Rule::Trim30,
         false,
         {{"tblISITRel", "Source", Rule::Trim},
          {"tblProcessIT", "Title", Rule::Trim200},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_relations", "dest_entity", Rule::Trim},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200}},
         false,
         "tblISIT",
         "There was an error editing IS/IT acronym!" + kContact},
        {"Customer",
         RenameCustomer,
         "customer",
         "customer",
         Rule::Passed,
         false,
         {{"process_customer", "customer", Rule::Trim},
          {"process_relations", "parent_process", Rule::Trim},
          {"process_relations", "source_entity", Rule::Trim},
          {"process_relations", "dest_entity", Rule::Trim},
          {"dept_customer", "customer", Rule::Trim},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200},
          {"tblAuditTrail", "recordkey", Rule::Keep}},
         false,
         "process_relations",
         "There was an error in Edit Customer Title!"},
        {"Store",
         RenameStore,
         "tblStore",
         "storetitle",
         Rule::Trim200,
         false,
         {{"tblStoreInventory", "storetitle", Rule::Trim200},
          {"tblProcessStore", "storetitle", Rule::Trim200},
          {"process_relations", "source_entity", Rule::Trim200},
          {"process_relations", "dest_entity", Rule::Trim200},
          {"tblDocumentRegister", "LinkedTo", Rule::Trim200},
          {"tblProcessInTransitInventory", "Source", Rule::Trim200},
          {"tblProcessInTransitInventory", "Dest", Rule::Trim200}},
         false,
         "tblProcessInTransitInventory",
         "There was an error editing Store title!" + kContact},
    };
}

// One row written by the fixture, and what it should hold afterwards.
struct Placed
{
    QString table;
    QString field;
    // The SQLite rowid, which finds the row again after its name has changed.
    qint64 row;
    QString value;
    // Null, as opposed to empty, means that the table has no recstate column and no mark is
    // checked.
    QString recstate;
};

class RenameCascade : public ::testing::Test
{
protected:
    // The file has to exist before the session can open it. Editing is allowed explicitly because
    // a rename is declined without it.
    void SetUp() override
    {
        ModelFactory::createModel(folder.filePath("zerv_T.mdb"));
        session().openDatabase(folder.filePath("zerv_T.mdb"));
        session().setEditAllowed(true);
    }
    // Runs before the fixture's members are destroyed, so the database is closed while its folder
    // still exists. Editing is switched back on because the session outlives the test and one test
    // switches it off.
    void TearDown() override
    {
        session().closeDatabase();
        session().setEditAllowed(true);
    }

    // Valid between SetUp() and TearDown(), while the session has a model open.
    Database &db() { return *session().dbModel; }

    // insert() and placeModel() both ask here, so the columns written and the mark expected agree
    // for a table without recstate.
    bool hasState(const QString &table) { return db().columns(table).contains("recstate"); }

    // Adds a row with one field filled, plus recstate where the table has it, and returns its
    // rowid. Table and field names go into the text as quoted identifiers because SQL parameters
    // can stand only for values; the values are bound, so quotes in them need no escaping.
    qint64 insert(const QString &table, const QString &field, const QString &value, const QString &recstate)
    {
        if (hasState(table))
            db().exec(QString("INSERT INTO \"%1\" (\"%2\", recstate) VALUES (?, ?)").arg(table, field),
                      {value, recstate});
        else
            db().exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(table, field), {value});
        // Refers to the latest insert on this connection, so it has to be read before another row
        // is added.
        return db().scalar("SELECT last_insert_rowid()").toLongLong();
    }

    // Reads by rowid, since a search by name would miss a row that was rewritten wrongly.
    QString valueOf(const Placed &p)
    {
        return db()
            .scalar(QString("SELECT \"%1\" FROM \"%2\" WHERE _rowid_ = ?").arg(p.field, p.table), {p.row})
            .toString();
    }
    // Needs a table with a recstate column; the caller tests Placed::recstate for null first.
    QString stateOf(const Placed &p)
    {
        return db().scalar(QString("SELECT recstate FROM \"%1\" WHERE _rowid_ = ?").arg(p.table), {p.row}).toString();
    }

    // Every table of the case as text, to prove that a refused or failed rename changed nothing.
    QString dump(const CascadeCase &c)
    {
        QStringList tables{c.masterTable};
        for (const Link &l : c.links)
            tables.append(l.table);
        // Several links can name one table, and a link can name the master table; each table is
        // dumped once.
        tables.removeDuplicates();
        QString text;
        for (const QString &t : tables) {
            // Reads whole rows, so a stray write to a field outside links shows as well. The fixed
            // row order makes two dumps of unchanged data equal.
            for (const QVariantList &row : db().rows(QString("SELECT * FROM \"%1\" ORDER BY _rowid_").arg(t))) {
                text += t + ':';
                for (const QVariant &v : row)
                    text += v.toString() + '|';
                text += '\n';
            }
        }
        return text;
    }

    // The master row "Sales" and, per link field, rows holding the name in every form: another
    // letter case first (an index walk would stop there), exact, with blanks, marked "D", and
    // another name.
    QList<Placed> placeModel(const CascadeCase &c, const QString &oldName = "Sales")
    {
        QList<Placed> placed;
        // Inserted first and returned as the first element: the test for untitled records takes
        // placed.first() as the record itself and the rest as links.
        const qint64 master = insert(c.masterTable, c.masterField, oldName, ".");
        placed.append({c.masterTable, c.masterField, master, expected(c.masterRule, oldName, kNewName),
                       c.masterMarksEdited ? "E" : "."});
        for (const Link &l : c.links) {
            const bool state = hasState(l.table);
            // holds says whether the cascade should see the old name in this value. For
            // departments.Parent, "Sales" marked "." is expected to become the new name marked
            // "E", "Sales" marked "D" the new name still marked "D", and "SALES" stays as it is.
            // In a Keep link none of the rows change.
            const auto add = [&](const QString &value, const QString &recstate, bool holds) {
                const qint64 row = insert(l.table, l.field, value, recstate);
                const bool rewritten = holds && l.rule != Rule::Keep;
                placed.append({l.table, l.field, row, rewritten ? expected(l.rule, value, kNewName) : value,
                               !state                                          ? QString()
                               : rewritten && l.marksEdited && recstate != "D" ? "E"
                                                                               : recstate});
            };
            // Links are matched by letter case, unlike the search for the record itself, so
            // "SALES" is another name here.
            add(oldName.toUpper(), ".", false);
            add(oldName, ".", true);
            // Blanks around the name do not make it another name, except in the Committee case,
            // where exact is set and this row has to stay as it is.
            add("  " + oldName + " ", "A", !c.exact);
            // A link marked deleted follows the rename too, as long as the record has no deleted
            // namesake that the link could belong to.
            if (state)
                add(oldName, "D", true);
            add("Buying", ".", false);
        }
        return placed;
    }

    test::TestFolder folder;
    test::ScriptedMessages msgs;
};

// Joins the fixture with a case as parameter, so a TEST_P runs once per entry of cascadeCases().
// The TEST_F tests use the plain RenameCascade and run once.
class RenameCascades : public RenameCascade, public ::testing::WithParamInterface<CascadeCase>
{};

// Compares row by row, so a failure names the table, field and row. The rows that must not change
// are checked in the same loop, their expected value being the one inserted.
TEST_P(RenameCascades, RewritesEveryRowThatHoldsTheNameAndNoOther)
{
    const CascadeCase &c = GetParam();
    const QList<Placed> placed = placeModel(c);
    EXPECT_EQ(c.rename("Sales", kNewName), CascadeResult::Done);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    for (const Placed &p : placed) {
        const std::string where = (p.table + "." + p.field + " row " + QString::number(p.row)).toStdString();
        EXPECT_EQ(valueOf(p), p.value) << where;
        // isNull() rather than isEmpty(): null stands for a table without the column, where
        // stateOf() would have nothing to select.
        if (!p.recstate.isNull()) {
            EXPECT_EQ(stateOf(p), p.recstate) << where;
        }
    }
}

// Proves that the cascade is one transaction: writes made before the failing table is reached have
// to be undone as well.
TEST_P(RenameCascades, FailurePartWayLeavesTheModelUnchanged)
{
    const CascadeCase &c = GetParam();
    placeModel(c);
    // The trigger aborts the first UPDATE of a row in failTable. It comes after placeModel() for
    // clarity of order, though inserts do not fire it.
    db().exec(QString("CREATE TRIGGER injected BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'injected'); END")
                  .arg(c.failTable));
    const QString before = dump(c);
    EXPECT_EQ(c.rename("Sales", kNewName), CascadeResult::Failed);
    EXPECT_EQ(dump(c), before);
    // Asserted, because first() on an empty list is invalid.
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().first().title, "Travonel");
    EXPECT_EQ(msgs.lastText(), c.failText);
    // A depth above zero would mean that the failed rename left its transaction open, and later
    // writes would then join it.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A name counts as taken whatever the holder's recstate, and the comparison ignores letter case
// and outer blanks: "STORES " collides with "Stores". The message repeats the name as passed,
// trimmed, so it starts with "STORES".
TEST_P(RenameCascades, RefusesANameAnotherRecordHolds)
{
    const CascadeCase &c = GetParam();
    placeModel(c);
    // Held live, held by a record marked deleted, and held in another letter case with blanks.
    const QList<QPair<QString, QString>> holders{{"Marketing", "."}, {"Archive", "D"}, {"Stores", "E"}};
    for (const auto &[name, state] : holders)
        insert(c.masterTable, c.masterField, name, state);
    const QString before = dump(c);
    // The list holds plain literals, so each turn builds its own QString from one of them.
    for (const QString taken : {"Marketing", " Archive", "STORES "}) {
        msgs.clear();
        EXPECT_EQ(c.rename("Sales", taken), CascadeResult::Declined) << taken.toStdString();
        ASSERT_EQ(msgs.seen().size(), 1);
        EXPECT_TRUE(msgs.lastText().startsWith(QString(taken).trimmed() + " already exists in your model"))
            << msgs.lastText().toStdString();
    }
    EXPECT_EQ(dump(c), before);
    // A change of letter case only is the record's own name: allowed.
    msgs.clear();
    // The link rows spelled "SALES" from placeModel() must not make this look like a name in use.
    EXPECT_EQ(c.rename("Sales", "SALES"), CascadeResult::Done);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

// The two outcomes differ though neither writes: an unchanged name is Done, a read-only model is
// Declined. Both are silent.
TEST_P(RenameCascades, SameNameAndReadOnlyWriteNothing)
{
    const CascadeCase &c = GetParam();
    placeModel(c);
    const QString before = dump(c);
    EXPECT_EQ(c.rename("Sales", "Sales"), CascadeResult::Done);
    EXPECT_EQ(c.rename("Sales", " Sales  "), CascadeResult::Done);
    EXPECT_EQ(dump(c), before);
    // Comes last, since it holds for the rest of the test; TearDown() undoes it.
    session().setEditAllowed(false);
    EXPECT_EQ(c.rename("Sales", "Marketing"), CascadeResult::Declined);
    EXPECT_EQ(dump(c), before);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_P(RenameCascades, PlaceholdersAndNamesTooLongForTheLinksAreRefused)
{
    const CascadeCase &c = GetParam();
    placeModel(c);
    const QString before = dump(c);
    // One character that takes two UTF-16 code units, so size() and the number of characters
    // differ: 199 letters and this one make 201 units but 200 characters.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Three groups: placeholders and blanks, names over 200 characters, and names with invisible
    // or direction-changing characters. A leading blank counts towards the length, so a blank and
    // 200 letters is refused as 201. The emoji entry is 199 + 1 + 1 = 201 characters.
    for (const QString &name : {QString("?"), QString(" . "), QString("   "), QString(201, 'x'),
                                QString(" ") + QString(200, 'x'), QString(199, 'x') + emoji + "y", QString("\u00A0\t"),
                                QString("Mark\u00ADeting"), QString("\u202EMarketing"), QString("Marketing\u200B")}) {
        msgs.clear();
        EXPECT_EQ(c.rename("Sales", name), CascadeResult::Declined) << name.size();
        ASSERT_EQ(msgs.seen().size(), 1) << name.size();
        EXPECT_EQ(msgs.seen().first().title, "The Travonel");
    }
    EXPECT_EQ(dump(c), before);
    // Blanks that only look like spaces rename nothing.
    EXPECT_EQ(c.rename("Sales", "Sales\u00A0\t"), CascadeResult::Done);
    EXPECT_EQ(dump(c), before);
    // 200 characters, the last one a pair of code units, is taken whole.
    if (!c.exact) {
        msgs.clear();
        EXPECT_EQ(c.rename("Sales", QString(199, 'x') + emoji), CascadeResult::Done);
        EXPECT_TRUE(msgs.seen().isEmpty());
    }
}

// A new model's rows: the record has no name yet, nor have the link rows it starts with. The record
// its handle stands on takes the name and no link row is written; where the handle tells no
// untitled row and the table holds several, nothing is written. A batch of department renames
// still declines it.
TEST_P(RenameCascades, AnUntitledRecordTakesTheNameWithNothingCarried)
{
    const CascadeCase &c = GetParam();
    // With an empty old name, most of the rows placed for a link hold nothing but blanks, so a
    // cascade that searched for the empty name would rewrite them.
    const QList<Placed> placed = placeModel(c, "");
    RecordHandle *handle = session().byTable(c.masterTable);
    ASSERT_TRUE(handle);
    // The rename has no name to search by, so the row this handle stands on tells which record is
    // meant.
    ASSERT_TRUE(handle->goToRow(placed.first().row));
    const QString before = dump(c);
    // Wrapped because c.name is a plain pointer, and == on two pointers would compare addresses,
    // not text.
    if (QLatin1String(c.name) == QLatin1String("Department")) {
        EXPECT_EQ(c.rename("", kNewName), CascadeResult::Declined);
        EXPECT_EQ(msgs.lastText(), "A name cannot be empty!");
        EXPECT_EQ(dump(c), before);
        return;
    }
    // Takes the values as they are now. Placed::value cannot serve for the links here, since it
    // expects the name to be carried.
    QStringList links;
    for (const Placed &p : placed)
        links << valueOf(p);
    EXPECT_EQ(c.rename("  ", kNewName), CascadeResult::Done);
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    EXPECT_EQ(valueOf(placed.first()), placed.first().value);
    // Starts at 1 to skip the master row, which was just checked against its new name.
    for (qsizetype i = 1; i < placed.size(); ++i)
        EXPECT_EQ(valueOf(placed.at(i)), links.at(i))
            << placed.at(i).table.toStdString() << "." << placed.at(i).field.toStdString();

    // Two untitled records and the handle on neither: which one is meant cannot be told.
    const qint64 other = insert(c.masterTable, c.masterField, "", ".");
    insert(c.masterTable, c.masterField, " ", ".");
    // Puts the handle on the record that now has a name, so it points to neither of the two
    // untitled rows.
    ASSERT_TRUE(handle->goToRow(placed.first().row));
    msgs.clear();
    const QString named = dump(c);
    EXPECT_EQ(c.rename("", "Marketing"), CascadeResult::Declined);
    EXPECT_EQ(msgs.lastText(), "A name cannot be empty!");
    EXPECT_EQ(dump(c), named);
    // The same call succeeds once the handle stands on an untitled row, although the other one is
    // still there.
    ASSERT_TRUE(handle->goToRow(other));
    EXPECT_EQ(c.rename("", "Marketing"), CascadeResult::Done);
    EXPECT_EQ(db().scalar(QString("SELECT \"%1\" FROM \"%2\" WHERE _rowid_ = ?").arg(c.masterField, c.masterTable),
                          {other})
                  .toString()
                  .trimmed(),
              "Marketing");
}

// The case name becomes the end of the test name, as in
// RewritesEveryRowThatHoldsTheNameAndNoOther/KPI. It therefore has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Each, RenameCascades, ::testing::ValuesIn(cascadeCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RenameCascade, RecordMarkedDeletedKeepsItsMark)
{
    // The department itself and a sub-process marked "D" get the new name and stay deleted.
    const qint64 dept = insert("departments", "dept_title", "Sales", "D");
    const qint64 sub = insert("process", "process_name", "Packing", "D");
    // insert() fills one field, so the parent is set in a second step.
    db().exec("UPDATE process SET parent_process = 'Despatch' WHERE _rowid_ = ?", {sub});
    insert("process", "process_name", "Despatch", ".");
    EXPECT_EQ(RenameDepartment("Sales", "Marketing"), CascadeResult::Done);
    EXPECT_EQ(RenameProcess("Despatch", "Shipping"), CascadeResult::Done);
    // Joining name and mark checks both at once. "ShippingD" below also shows that "D" wins over
    // the "E" that this link otherwise sets.
    EXPECT_EQ(db().scalar("SELECT dept_title || recstate FROM departments WHERE _rowid_ = ?", {dept}), "MarketingD");
    EXPECT_EQ(db().scalar("SELECT parent_process || recstate FROM process WHERE _rowid_ = ?", {sub}), "ShippingD");
}

TEST_F(RenameCascade, LinksOfADeletedNamesakeStayWithIt)
{
    // A KPI deleted with its links, then added again under the same name with links of its own:
    // renaming the live one takes its own links and leaves the deleted one's where they were.
    insert("kpis", "Name", "Sales", "D");
    // Added after the deleted namesake, so it has the higher rowid; taking the first row with that
    // name would rename the wrong record.
    const qint64 live = insert("kpis", "Name", "Sales", "A");
    const qint64 oldLink = insert("zerv", "Name", "Sales", "D");
    const qint64 newLink = insert("zerv", "Name", "Sales", "A");
    EXPECT_EQ(RenameKPI("Sales", "Revenue"), CascadeResult::Done);
    EXPECT_EQ(db().scalar("SELECT Name FROM kpis WHERE _rowid_ = ?", {live}), "Revenue");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM kpis WHERE Name = 'Sales' AND recstate = 'D'"), 1);
    EXPECT_EQ(db().scalar("SELECT Name FROM zerv WHERE _rowid_ = ?", {oldLink}), "Sales");
    EXPECT_EQ(db().scalar("SELECT Name FROM zerv WHERE _rowid_ = ?", {newLink}), "Revenue");
}

TEST_F(RenameCascade, OldNameInAnotherLetterCaseFindsTheRecordAndItsLinks)
{
    // The record is found as a seek finds it; its links are those that hold its stored name.
    const qint64 kpi = insert("kpis", "Name", "Sales", ".");
    const qint64 link = insert("zerv", "Name", "Sales", ".");
    // Links are compared with the stored "Sales", not with the "sales" passed in, which would
    // match none of them.
    EXPECT_EQ(RenameKPI("sales", "Revenue"), CascadeResult::Done);
    EXPECT_EQ(db().scalar("SELECT Name FROM kpis WHERE _rowid_ = ?", {kpi}), "Revenue");
    EXPECT_EQ(db().scalar("SELECT Name FROM zerv WHERE _rowid_ = ?", {link}), "Revenue");
}

// A store placed on a model under its own title may take another letter case of it; a title
// another store holds on a model, in any form a reader reads as it, refuses the rename.
TEST_F(RenameCascade, AStoresOwnPlacesNeverRefuseItsRename)
{
    const qint64 yard = insert("tblStore", "storetitle", "Yard", ".");
    insert("tblProcessStore", "storetitle", "Yard", ".");
    // This title has no record in tblStore, so the refusal further down can come only from the
    // place on a model.
    insert("tblProcessStore", "storetitle", "Caf\u00E9 Depot", ".");
    EXPECT_EQ(RenameStore("Yard", "YARD"), CascadeResult::Done);
    EXPECT_EQ(db().scalar("SELECT storetitle FROM tblStore WHERE _rowid_ = ?", {yard}), "YARD");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tblProcessStore WHERE storetitle = 'YARD'"), 1);
    msgs.clear();
    // SQLite's own case folding covers ASCII letters alone, so matching the accented letter needs
    // a Unicode comparison. The message quotes the spelling found, which differs from the one
    // passed.
    EXPECT_EQ(RenameStore("YARD", "CAF\u00C9 DEPOT"), CascadeResult::Declined);
    EXPECT_EQ(msgs.lastText(), "CAF\u00C9 DEPOT already exists in your model as \"Caf\u00E9 Depot\"!");
    EXPECT_EQ(db().scalar("SELECT storetitle FROM tblStore WHERE _rowid_ = ?", {yard}), "YARD");
}

// The setting lies outside the database, so a rollback cannot restore it. The test therefore fails
// a rename first and checks that the setting was not touched, then lets the same rename succeed.
TEST_F(RenameCascade, OrganisationHeadSettingFollowsOnlyACommittedRename)
{
    insert("departments", "dept_title", "Sales", ".");
    const qint64 child = insert("departments", "dept_title", "Head Office", ".");
    // The layer text has outer blanks and mixed letter case on purpose: the row still has to be
    // recognised as the organisation head.
    db().exec("UPDATE departments SET Parent = 'Sales', layer_desc = '  organisational Head ' WHERE _rowid_ = ?",
              {child});
    Settings::setValue("Org head", "Name", "unchanged");
    db().exec("CREATE TRIGGER injected BEFORE UPDATE ON member BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Gives the trigger a row to fire on. Without a member linked to "Sales" the first rename
    // would go through.
    insert("member", "dept_title", "Sales", ".");
    EXPECT_EQ(RenameDepartment("Sales", "Marketing"), CascadeResult::Failed);
    EXPECT_EQ(Settings::value("Org head", "Name"), "unchanged");
    db().exec("DROP TRIGGER injected");
    EXPECT_EQ(RenameDepartment("Sales", "Marketing"), CascadeResult::Done);
    // The setting takes the title of the child under the renamed department, not the new name
    // "Marketing".
    EXPECT_EQ(Settings::value("Org head", "Name"), "Head Office");
    EXPECT_EQ(db().scalar("SELECT Parent || recstate FROM departments WHERE _rowid_ = ?", {child}), "MarketingE");
}

// The renamed customer is the second row, so a handle left on the first one would be noticed. Its
// rowid stays the same because the row is updated in place.
TEST_F(RenameCascade, RenamedRecordsHandleStandsOnItsRow)
{
    insert("customer", "customer", "Acme", ".");
    const qint64 zenith = insert("customer", "customer", "Zenith", ".");
    // Clears the index so that the check below shows the rename selecting "customer" itself.
    session().rsCustomer.setIndex("");
    EXPECT_EQ(RenameCustomer("Zenith", "Apex"), CascadeResult::Done);
    EXPECT_EQ(session().rsCustomer.index(), "customer");
    EXPECT_EQ(session().rsCustomer.rowId(), zenith);
    EXPECT_EQ(session().rsCustomer.text("customer"), "Apex");
}

// A zero timer is ready at once but fires only when events are processed, so it reveals a cascade
// that lets the event loop run halfway through its writes.
TEST_F(RenameCascade, NoWindowEventRunsInsideACascade)
{
    insert("resources", "res_desc", "Drill", ".");
    for (int i = 0; i < 20; ++i)
        insert("process_resource", "res_desc", "Drill", ".");
    bool ran = false;
    // The lambda refers to a local variable, so the timer has to fire before the test returns. The
    // checks before processEvents() are EXPECTs for that reason: an ASSERT could leave early.
    QTimer::singleShot(0, [&ran] { ran = true; });
    EXPECT_EQ(RenameResource("Drill", "Lathe"), CascadeResult::Done);
    EXPECT_FALSE(ran);
    // Shows that the timer was really pending; otherwise the check above would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// With no committee record to rename, the result is still Done, without a write: the link keeps
// "Board" rather than pointing to a name that no record holds.
TEST_F(RenameCascade, CommitteeTableEmptyRenamesNothing)
{
    const qint64 link = insert("deptcommittee", "committee_title", "Board", ".");
    EXPECT_EQ(RenameCommittee("Board", "Council"), CascadeResult::Done);
    EXPECT_EQ(db().scalar("SELECT committee_title FROM deptcommittee WHERE _rowid_ = ?", {link}), "Board");
}

} // namespace
