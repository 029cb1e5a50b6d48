/*
 * Tests how a model's perspective rows are completed, how perspectives are looked up, and how
 * empty tables get their first row. The first test goes through OpenModel, which does the
 * completing itself; the other two use openDatabase, so that the tables hold just what the test
 * puts in. Repeated calls are part of the checks, because opening or seeding again must not add
 * rows.
 */
#include "support/sessionfixture.h"

#include "model/seeding.h"

using namespace zerv;
using zerv::test::SessionTest;

namespace {

QStringList perspectives(Database &db)
{
    QStringList rows;
    // A row becomes "title|key|picture". The picture is cut to the last part of its path, as the
    // folder differs from run to run, and a NULL path shows as "-".
    for (const QVariantList &r : db.rows("SELECT quadrant_name, tnname, bitmappath FROM zervquads ORDER BY rowid"))
        rows.append(r.value(0).toString() + "|" + r.value(1).toString() + "|"
                    + (r.value(2).isValid() ? QDir(r.value(2).toString()).dirName() : QString("-")));
    return rows;
}

} // namespace

TEST_F(SessionTest, FourPerspectivesGetTheirSpareRowsOnce)
{
    const QString path = newModel("zerv_Quads.mdb");
    {
        Database db(path, Database::OpenMode::ReadWrite);
        // The rows go in without a tnname. 'Customers' is not among the known perspectives, and
        // 'Evolve ' ends in a blank.
        db.exec("INSERT INTO zervquads (quadrant_name) VALUES ('Economic'), ('Efficient'), ('Customers'), "
                "('Evolve ')");
    }
    OpenModel(path);
    // Four rows become six. 'Evolve ' keeps its title but gets the trimmed key, while Customers
    // gets neither key nor picture.
    const QStringList expected = {
        "Economic|Economic|blank.gif", "Efficient|Efficient|blank.gif", "Customers||-",
        "Evolve |Evolve|blank.gif",    "Spare 1|Spare 1|blank.gif",     "Spare 2|Spare 2|blank.gif",
    };
    EXPECT_EQ(perspectives(*session().dbModel), expected);
    EXPECT_EQ(session().dbModel->scalar("SELECT bitmappath FROM zervquads WHERE tnname = 'Spare 1'").toString(),
              QDir(folder.path()).filePath("ico/blank.gif"));

    OpenModel(path); // a second open changes nothing
    EXPECT_EQ(perspectives(*session().dbModel), expected);
}

TEST_F(SessionTest, PerspectiveLookups)
{
    const QString path = newModel("zerv_Lookups.mdb");
    session().openDatabase(path);
    EXPECT_EQ(GetQuadrantKey("KPI Economic"), ""); // empty table
    EXPECT_EQ(GetQuadrantTitle("Spare 1"), "");
    session().dbModel->exec("INSERT INTO zervquads (tnname, quadrant_name) VALUES ('Economic', ' Money '), "
                            "('Spare 1', 'People')");
    struct Case
    {
        QString in;
        QString key;
        QString title;
    };
    // An empty table answers "", whereas a filled one without a match answers "No". The key lookup
    // turns "Spare1" into "Spare 1" and minds the case of its input; the title lookup takes the
    // key as stored and trims ' Money ' to "Money".
    const QList<Case> cases = {
        {"KPI Economic", "Economic", "No"},
        {"kpi economic", "No", "No"},
        {"Spare1", "Spare 1", "No"},
        {"Spare 1", "No", "People"},
        {"Economic", "No", "Money"},
        {"Spare2", "No", "No"},
        {"Spare 2", "No", "No"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetQuadrantKey(c.in), c.key) << c.in.toStdString();
        EXPECT_EQ(GetQuadrantTitle(c.in), c.title) << c.in.toStdString();
    }
    // The lookups leave the shared handle on this index, so code that needs another order has to
    // set it again.
    EXPECT_EQ(session().rsZervQuads.index(), "tnname");
}

TEST_F(SessionTest, EmptyTablesAreSeededOnceAndFilledOnesLeftAlone)
{
    const QString path = newModel("zerv_Seed.mdb");
    session().openDatabase(path);
    // One table is filled beforehand, so that a row already there can be told from a seeded one.
    session().dbModel->exec("INSERT INTO customer (customer) VALUES ('.')");
    SeedEmptyTables();
    SeedEmptyTables();
    const QStringList seeded = {
        "objectives",
        "resources",
        "res_type",
        "zerv",
        "kpis",
        "techniques",
        "series",
        "staff",
        "sysconf",
        "dept_resource",
        "dept_objective",
        "process",
        "dept_process",
        "process_resource",
        "process_kpi",
        "process_relations",
        "process_type",
        "purpose",
        "stakeholder",
        "dept_purpose",
        "stakeholder_purpose",
        "process_purpose",
        "process_customer",
        "dept_customer",
        "customer",
        "internalcomms",
        "strategystatement",
        "charter",
    };
    // Exactly one row after two calls: the second call finds the tables filled and adds nothing.
    for (const QString &table : seeded)
        EXPECT_EQ(session().dbModel->scalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toInt(), 1)
            << table.toStdString();
    EXPECT_EQ(session().dbModel->scalar("SELECT customer FROM customer").toString(), ".");
    EXPECT_EQ(session().dbModel->scalar("SELECT count(*) FROM committee").toInt(), 0); // not a seeded table
}
