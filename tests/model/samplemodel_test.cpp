/*
 * Writes the sample model to a test folder and checks the finished file, mostly with plain SQL.
 * The fixture creates the file and keeps a read-only connection to it, which the tests query
 * directly or through texts(). Many of the queries select offenders, so an empty list or a count
 * of zero is the passing result, and counts above zero are asked for where an empty table would
 * hide a gap. One test also opens the same file through ModelSession, to see that its record
 * handles work on this data.
 */
#include "model/samplemodel.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace zerv;

namespace {

// GoogleTest builds a new fixture object for each test, so each one writes and reads a file of its
// own and nothing done in one test reaches the next.
class SampleModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file has to be written before the connection is made, because a read-only connection
        // needs an existing file.
        path = folder.filePath("zerv_SampleandSons.mdb");
        writeSampleModel(path);
        db = std::make_unique<Database>(path, Database::OpenMode::ReadOnly);
    }

    // Returns the first column of the result as text, in the order the query gives the rows. A
    // caller that expects more than one entry therefore needs an ORDER BY, as list comparison is
    // sensitive to order. A query without rows gives an empty list.
    QStringList texts(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &row : db->rows(sql))
            out.append(row.value(0).toString());
        return out;
    }

    // Members are destroyed in reverse order of declaration, so db closes its connection before
    // the folder object goes. Keep folder declared above db.
    test::TestFolder folder;
    QString path;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(SampleModel, OpensWithEveryHandleUsableAndRefusesToOverwrite)
{
    ModelSession s;
    s.openDatabase(path);
    const QList<RecordHandle *> handles = s.all();
    // The number is fixed on purpose: a handle added to the session or taken from it makes the
    // test stop here, before the loop runs.
    ASSERT_EQ(handles.size(), 91);
    for (RecordHandle *h : handles) {
        ASSERT_TRUE(h->isOpen()) << h->tableName().toStdString();
        EXPECT_NO_THROW(h->moveFirst()) << h->tableName().toStdString();
        // Shipped as after a reset of the record states: every row live and unchanged.
        if (h->hasField("recstate")) {
            // IS NOT also catches NULL. With <> the comparison would yield NULL for such a row,
            // and the row would drop out of the count instead of failing the check.
            EXPECT_EQ(db->scalar(QString("SELECT count(*) FROM \"%1\" WHERE recstate IS NOT '.'").arg(h->tableName()))
                          .toInt(),
                      0)
                << h->tableName().toStdString();
        }
    }
    // The index comes first, since the seek looks its key up in the index that is set: here the
    // key is a Parent value and not a title. The match is asserted before a field is read from the
    // found row.
    s.rsDepartments.setIndex("parent");
    s.rsDepartments.seek("=", "ORGANISATIONAL HEAD");
    ASSERT_FALSE(s.rsDepartments.noMatch());
    EXPECT_EQ(s.rsDepartments.text("dept_title"), "Sample and Sons");
    // Closed before the second write is tried, so that the refusal is not owed to the session's
    // hold on the file.
    s.closeDatabase();

    EXPECT_THROW(writeSampleModel(path), DbError);
    // A connection of its own reads the file again: the 12 departments show that the refused write
    // has not emptied or replaced it.
    EXPECT_EQ(Database(path, Database::OpenMode::ReadOnly).scalar("SELECT count(*) FROM departments").toInt(), 12);
}

TEST_F(SampleModel, HasOneHeadAndEveryParentExists)
{
    // The head is marked twice, in Parent and in layer_desc, and a single row must carry both
    // marks. Comparing with a one-entry list checks the number of heads and the title together.
    EXPECT_EQ(texts("SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD' "
                    "AND layer_desc = 'ORGANISATIONAL HEAD'"),
              QStringList{"Sample and Sons"});
    // Looks for orphans: departments whose Parent is no department's title. The head is left out
    // because its Parent holds the mark and not a title.
    EXPECT_EQ(texts("SELECT dept_title FROM departments d WHERE Parent <> 'ORGANISATIONAL HEAD' AND NOT EXISTS "
                    "(SELECT 1 FROM departments p WHERE p.dept_title = d.Parent)"),
              QStringList{});
    // Three layers below the head, a sub-branch and a supplier, every one of them live.
    EXPECT_EQ(texts("SELECT DISTINCT layer_desc FROM departments ORDER BY 1"),
              (QStringList{"Internal Dept", "Internal Sub Branch", "ORGANISATIONAL HEAD", "Supplier"}));
    // The two joins climb from c to its parent p and on to its grandparent g, and g has to be the
    // head. The result is the number of departments exactly two steps below the head, which is 3.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM departments c JOIN departments p ON c.Parent = p.dept_title "
                         "JOIN departments g ON p.Parent = g.dept_title WHERE g.Parent = 'ORGANISATIONAL HEAD'")
                  .toInt(),
              3);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM departments WHERE recstate IS NULL OR recstate = 'D'").toInt(), 0);
}

// Each entry is turned into one query that lists the link values found in none of the allowed
// places. A new link is covered by adding an entry; the loop needs no change.
TEST_F(SampleModel, EveryLinkNamesRecordsThatExist)
{
    // table.field of the link, then the tables.fields that may hold what it names.
    const QList<std::pair<QString, QStringList>> links = {
        {"tblorganisationstructure.source_entity",
         {"departments.dept_title", "stakeholder.stakeholder_name", "committee.committee_title"}},
        {"tblorganisationstructure.dest_entity", {"departments.dept_title"}},
        {"internalcomms.source_entity", {"departments.dept_title"}},
        {"internalcomms.dest_entity", {"departments.dept_title"}},
        {"stakeholder.Parent", {"departments.dept_title"}},
        {"deptcommittee.committee_title", {"committee.committee_title"}},
        {"deptcommittee.dept_title", {"departments.dept_title"}},
        {"committeemember.committee_title", {"committee.committee_title"}},
        {"committeemember.memberid", {"member.memberid"}},
        {"committeemember.appointment", {"committeerole.Role"}},
        {"member.dept_title", {"departments.dept_title"}},
        {"member.res_desc", {"resources.res_desc"}},
        {"kpis.dept_title", {"departments.dept_title"}},
        {"kpis.quadrant", {"zervquads.tnname"}},
        {"kpis.technique", {"techniques.technique"}},
        {"kpis.series", {"series.series_name"}},
        {"kpis.AnalysisGroup", {"analysisgroup.AnalysisGroup"}},
        {"kpis.kpi_parent", {"kpis.Name"}},
        {"kpi_link.parent_kpi", {"kpis.Name"}},
        {"kpi_link.child_kpi", {"kpis.Name"}},
        {"zerv.Name", {"kpis.Name"}},
        {"zerv.dept_title", {"departments.dept_title"}},
        {"zerv.quadrant", {"zervquads.tnname"}},
        {"objectives.quadrant", {"zervquads.quadrant_name"}},
        {"objectivecsf.objective_name", {"objectives.objective_name"}},
        {"dept_objective.dept_title", {"departments.dept_title"}},
        {"dept_objective.objective_name", {"objectives.objective_name"}},
        {"dept_objective.objective_status", {"objectivetype.objectivetype"}},
        {"process.parent_process", {"process.process_name"}},
        {"process.dept_title", {"departments.dept_title"}},
        {"process.objective_name", {"objectives.objective_name"}},
        {"process.process_type", {"process_type.process_type"}},
        {"process.leanstatus", {"tblProcessStatus.Status"}},
        {"processobjective.process_name", {"process.process_name"}},
        {"processobjective.objective_name", {"objectives.objective_name"}},
        {"dept_process.dept_title", {"departments.dept_title"}},
        {"dept_process.parent_process", {"process.process_name"}},
        {"dept_process.process_name", {"process.process_name"}},
        {"process_relations.parent_process", {"process.process_name"}},
        {"process_relations.dept_title", {"departments.dept_title"}},
        {"process_relations.source_entity",
         {"process.process_name", "customer.customer", "departments.dept_title", "resources.res_desc", "kpis.Name"}},
        {"process_relations.dest_entity",
         {"process.process_name", "customer.customer", "departments.dept_title", "resources.res_desc", "kpis.Name"}},
        {"process_kpi.process_name", {"process.process_name"}},
        {"process_kpi.parent_process", {"process.process_name"}},
        {"process_kpi.Name", {"kpis.Name"}},
        {"process_customer.process_name", {"process.process_name"}},
        {"process_customer.customer", {"customer.customer"}},
        {"processsupplier.process_name", {"process.process_name"}},
        {"processsupplier.supplier", {"departments.dept_title"}},
        {"process_resource.process_name", {"process.process_name"}},
        {"process_resource.res_desc", {"resources.res_desc"}},
        {"dept_customer.dept_title", {"departments.dept_title"}},
        {"dept_customer.customer", {"customer.customer"}},
        {"dept_resource.dept_title", {"departments.dept_title"}},
        {"dept_resource.res_desc", {"resources.res_desc"}},
        {"customer.Status", {"tblCustomerStatus.Status"}},
        {"resources.res_type", {"res_type.res_type"}},
        {"resources.supplier", {"departments.dept_title"}},
        {"tblResourceCard.Name", {"kpis.Name"}},
        {"tblResourceCard.res_desc", {"resources.res_desc"}},
    };
    for (const auto &[link, masters] : links) {
        // Splits at the dot: "stakeholder.Parent" gives the table stakeholder and the field
        // Parent. The masters are split the same way below.
        const QString table = link.section('.', 0, 0);
        const QString field = link.section('.', 1, 1);
        // One NOT EXISTS clause per master, later joined with AND, so a value is reported when no
        // master holds it. For tblorganisationstructure.source_entity that makes three clauses,
        // and a name found in committee alone is enough to pass.
        QStringList absent;
        for (const QString &master : masters)
            absent.append(QString("NOT EXISTS (SELECT 1 FROM \"%1\" m WHERE m.\"%2\" = l.\"%3\")")
                              .arg(master.section('.', 0, 0), master.section('.', 1, 1), field));
        // Placeholders stand for "none" and name nothing.
        const QString sql = QString("SELECT l.\"%1\" FROM \"%2\" l WHERE l.\"%1\" IS NOT NULL AND l.\"%1\" NOT IN "
                                    "('?', '.', 'No Supplier!') AND %3")
                                .arg(field, table, absent.join(" AND "));
        EXPECT_EQ(texts(sql), QStringList{}) << link.toStdString();
        // An empty table would pass the check above without testing anything, so the table must
        // hold at least one row.
        EXPECT_GT(db->scalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toInt(), 0) << link.toStdString();
    }
}

// In the last query a top process is one that is its own parent, and its model is the set of
// dept_process rows with the same parent_process and department.
TEST_F(SampleModel, KpisInAllFourPerspectivesAndEveryChartElementPlaced)
{
    EXPECT_EQ(texts("SELECT DISTINCT quadrant FROM kpis ORDER BY 1"),
              (QStringList{"Economic", "Effective", "Efficient", "Evolve"}));
    EXPECT_EQ(texts("SELECT tnname FROM zervquads ORDER BY tnname"),
              (QStringList{"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"}));
    // By the link list above, kpis hold a perspective's tnname but objectives its quadrant_name,
    // so in the sample these four words have to serve as both.
    for (const char *quadrant : {"Economic", "Efficient", "Effective", "Evolve"}) {
        EXPECT_GT(db->scalar("SELECT count(*) FROM objectives WHERE quadrant = ?", {quadrant}).toInt(), 0) << quadrant;
    }
    // The chart drawers fail on a stakeholder without a place and on a size without its other half.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM departments WHERE intent_loc_x IS NULL OR intent_loc_y IS NULL "
                         "OR intentwide <= 0 OR intentheight <= 0")
                  .toInt(),
              0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM stakeholder WHERE coord_x IS NULL OR coord_y IS NULL").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM committee WHERE coord_y IS NULL OR intHeight IS NULL").toInt(), 0);
    // Each top process has a model: sub-processes placed in it.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM process p WHERE p.parent_process = p.process_name AND NOT EXISTS "
                         "(SELECT 1 FROM dept_process d WHERE d.parent_process = p.process_name "
                         "AND d.dept_title = p.dept_title)")
                  .toInt(),
              0);
}
