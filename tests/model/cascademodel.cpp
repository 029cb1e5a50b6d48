/*
 * Fills a new model database with known rows, then predicts and compares its contents around a
 * cascade. The constructor creates the file, opens it through the shared session and records the
 * rowids added for each link. A test takes a snapshot, lets apply or applyRecallAll change that
 * copy in memory as the cascade should change the tables, and gives diff the copy and a fresh
 * snapshot. The open database belongs to the session, so a model must be destroyed before the next
 * one is built.
 */
#include "model/cascademodel.h"

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"

#include <QStringList>

namespace zerv::test {

// The strings are also the keys of m_rows, so an effect must spell a link with the same capitals
// as here. A link that is not listed has no rows, and apply then changes nothing for it without
// complaint.
const QStringList &CascadeModel::links()
{
    static const QStringList all = {
        "departments.dept_title",
        "dept_objective.dept_title",
        "dept_objective.objective_name",
        "dept_process.dept_title",
        "dept_process.process_name",
        "dept_process.parent_process",
        "dept_resource.dept_title",
        "dept_resource.res_desc",
        "dept_customer.dept_title",
        "dept_customer.customer",
        "process_relations.dept_title",
        "process_relations.source_entity",
        "process_relations.dest_entity",
        "process_relations.parent_process",
        "process.process_name",
        "process.dept_title",
        "process.objective_name",
        "process.parent_process",
        "zerv.dept_title",
        "zerv.Name",
        "deptcommittee.dept_title",
        "deptcommittee.committee_title",
        "tblorganisationstructure.source_entity",
        "tblorganisationstructure.dest_entity",
        "tblOrgBudget.donating",
        "tblOrgBudget.receiving",
        "process_customer.process_name",
        "process_customer.parent_process",
        "process_customer.customer",
        "process_kpi.process_name",
        "process_kpi.parent_process",
        "process_kpi.Name",
        "process_purpose.process_name",
        "process_resource.process_name",
        "process_resource.parent_process",
        "process_resource.res_desc",
        "processsupplier.process_name",
        "processsupplier.parent_process",
        "tblProcessAudit.process_name",
        "tblprocess_or.process_name",
        "tblProcessInventory.process_name",
        "tblProcessInventory.parent_process",
        "tblProcessInventory.res_desc",
        "tblProcessInTransitInventory.Source",
        "tblProcessInTransitInventory.Dest",
        "tblProcessInTransitInventory.parent_process",
        "tblProcessInTransitInventory.process_name",
        "tblProcessInTransitInventory.res_desc",
        "tblProcessIT.process_name",
        "tblProcessIT.parent_process",
        "tblProcessStakeholder.process_name",
        "tblProcessStakeholder.parent_process",
        "tblProcessStakeholder.stakeholder_name",
        "tblProcessStore.process_name",
        "tblProcessStore.parent_process",
        "processobjective.process_name",
        "processobjective.parent_process",
        "processobjective.objective_name",
        "tblProcessDefectList.process_name",
        "tblProcessDefectList.parent_process",
        "tblProcessFMEA.process_name",
        "tblProcessFMEA.parent_process",
        "tblProcessRisk.process_name",
        "tblProcessRisk.parent_process",
        "tblSwimLane.parent_process",
        "tblSwimLaneOwner.parent_process",
        "objectives.objective_name",
        "objectivecsf.objective_name",
        "kpis.Name",
        "kpi_link.parent_kpi",
        "kpi_link.child_kpi",
        "resources.res_desc",
        "tblResourceCard.res_desc",
        "tblResourceCard.Name",
        "tblStoreInventory.res_desc",
        "customer.customer",
        "committee.committee_title",
        "committeemember.committee_title",
        "committeemember.memberid",
        "analysisgroup.AnalysisGroup",
        "stakeholder.stakeholder_name",
        "tblISIT.Title",
        "tblISITRel.Source",
        "tblISITRel.Dest",
        "member.memberid",
    };
    return all;
}

// Each link gets four rows of its own, in which add sets only that field and, where the table has
// one, recstate. For "Sales" and departments.dept_title they hold "Sales", " Sales ", "SALES" and
// "Other".
CascadeModel::CascadeModel(const QString &key)
    : m_key(key)
{
    const QString path = folder.filePath("zerv_Cascades.mdb");
    ModelFactory::createModel(path);
    session().openDatabase(path);
    // The cascades decline to write while editing is off, so a model starts with it on.
    session().setEditAllowed(true);
    Database::Transaction transaction(db());
    // The head of the organisation. Its recstate is given as ".", which keeps add from setting "A"
    // and so keeps it out of updates that mark only "A" rows.
    add("departments", {{"dept_title", "Acme Org"},
                        {"Parent", "ORGANISATIONAL HEAD"},
                        {"layer_desc", "ORGANISATIONAL HEAD"},
                        {"recstate", "."}});
    for (const QString &link : links()) {
        const QString table = link.section('.', 0, 0);
        const QString field = link.section('.', 1);
        // The order is fixed: rowsOf picks the spellings by position, the key at 0 and the key
        // with blanks at 1.
        for (const QString &spelling : {key, " " + key + " ", key.toUpper()})
            m_rows[link].append(add(table, {{field, spelling}}));
        // This rowid is not recorded, so no effect expects a change to it and diff reports a
        // cascade that reaches too far.
        add(table, {{field, "Other"}});
    }
    transaction.commit();
}

// Editing is turned back on because a test may have turned it off. The folder member is destroyed
// after this body, so the database in it is closed first.
CascadeModel::~CascadeModel()
{
    session().setEditAllowed(true);
    session().closeDatabase();
}

Database &CascadeModel::db()
{
    return *session().dbModel;
}

// Names, marks and parameters are filled in one pass over the map, so the n-th mark always belongs
// to the n-th column. Values are bound, not written into the statement, so blanks and quotes in
// them arrive unchanged.
qint64 CascadeModel::add(const QString &table, const QVariantMap &values)
{
    QVariantMap row = values;
    const TableDef *def = modelSchema().table(table);
    if (def && def->field("recstate") && !row.contains("recstate"))
        row.insert("recstate", "A");
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names.append('"' + it.key() + '"');
        marks.append("?");
        params.append(it.value());
    }
    db().exec(QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), params);
    // SQLite keeps this number per connection, so it has to be read before another insert runs on
    // it.
    return db().scalar("SELECT last_insert_rowid()").toLongLong();
}

// Own and Exact both give the first rowid, and Trimmed gives the first two. The row in capitals is
// never returned, so a cascade that ignores case shows up as a difference.
QList<qint64> CascadeModel::rowsOf(const QString &link, Effect::Rows rows) const
{
    const QList<qint64> all = m_rows.value(link);
    if (all.size() < 2)
        return {};
    return rows == Effect::Trimmed ? all.mid(0, 2) : all.mid(0, 1);
}

// Column names are stored in lower case, so expected values must be set under lower-case names
// such as "recstate", whatever the table's own spelling.
Snapshot CascadeModel::snapshot()
{
    Snapshot result;
    for (const TableDef &table : modelSchema().tables) {
        const QStringList columns = db().columns(table.name);
        QStringList quoted;
        for (const QString &c : columns)
            quoted.append('"' + c + '"');
        QMap<qint64, QVariantMap> rows;
        for (const QVariantList &row :
             db().rows(QString("SELECT rowid, %1 FROM \"%2\"").arg(quoted.join(", "), table.name))) {
            QVariantMap values;
            // Column 0 of the result is the rowid, so the table's columns start at 1.
            for (int i = 0; i < columns.size(); ++i)
                values.insert(columns.at(i).toLower(), row.at(i + 1));
            rows.insert(row.at(0).toLongLong(), values);
        }
        result.insert(table.name, rows);
    }
    return result;
}

// Effects find their rows by recorded rowid, not by current contents. A row whose dept_title a
// mark has changed to "?" is therefore still found when the purge effects are applied.
void CascadeModel::apply(Snapshot &expected, const QList<Effect> &effects) const
{
    for (const Effect &e : effects) {
        const QString table = e.link.section('.', 0, 0);
        for (qint64 row : rowsOf(e.link, e.rows)) {
            // Without this check the index operator below would create an empty row for one that
            // has already been removed.
            if (!expected[table].contains(row))
                continue;
            QVariantMap &values = expected[table][row];
            // Removing the row ends the life of the reference above, so nothing after this branch
            // may use values.
            if (e.change == "-")
                expected[table].remove(row);
            else if (e.change == "D")
                values["recstate"] = "D";
            else if (e.change == ".") {
                // A row set to "E" since the mark stays "E".
                if (values.value("recstate") == "D")
                    values["recstate"] = ".";
            } else
                values[e.change.section('=', 0, 0).toLower()] = e.change.section('=', 1);
        }
    }
}

// Unlike apply, this visits all rows of the swept tables, whichever key they name.
void CascadeModel::applyRecallAll(Snapshot &expected)
{
    static const QStringList swept = {"departments",
                                      "tblResourceCard",
                                      "process",
                                      "process_resource",
                                      "process_relations",
                                      "process_customer",
                                      "process_kpi",
                                      "processsupplier",
                                      "resources",
                                      "kpis",
                                      "objectives",
                                      "stakeholder",
                                      "customer",
                                      "committee",
                                      "member",
                                      "zerv",
                                      "tblorganisationstructure",
                                      "dept_objective",
                                      "dept_process",
                                      "dept_customer",
                                      "dept_resource",
                                      "kpi_link",
                                      "committeemember",
                                      "tblPhotoAlbum",
                                      "tblDocumentRegister",
                                      "internalcomms",
                                      "tblOrgBudget",
                                      "tblBudgetCode"};
    for (const QString &table : swept) {
        // Budget rows come back as "E", the others as ".".
        const QString state = table.startsWith("tblOrgBudget") || table == "tblBudgetCode" ? "E" : ".";
        for (QVariantMap &values : expected[table]) {
            if (values.value("recstate") == "D")
                values["recstate"] = state;
        }
    }
}

// An empty result means no difference. A changed cell gives a line such as: departments row 2:
// recstate is "A", expected "D".
QString CascadeModel::diff(const Snapshot &expected, const Snapshot &actual)
{
    QStringList out;
    for (auto t = expected.cbegin(); t != expected.cend(); ++t) {
        const QMap<qint64, QVariantMap> other = actual.value(t.key());
        for (auto r = t->cbegin(); r != t->cend(); ++r) {
            if (!other.contains(r.key()))
                out << QString("%1 row %2 is gone").arg(t.key()).arg(r.key());
            else if (other.value(r.key()) != r.value()) {
                for (auto c = r->cbegin(); c != r->cend(); ++c) {
                    if (other.value(r.key()).value(c.key()) != c.value())
                        out << QString("%1 row %2: %3 is \"%4\", expected \"%5\"")
                                   .arg(t.key())
                                   .arg(r.key())
                                   .arg(c.key(), other.value(r.key()).value(c.key()).toString(), c.value().toString());
                }
            }
        }
        // The loop above cannot see rows that only the actual table holds, so a second pass looks
        // for them.
        for (auto r = other.cbegin(); r != other.cend(); ++r) {
            if (!t->contains(r.key()))
                out << QString("%1 row %2 is still there").arg(t.key()).arg(r.key());
        }
    }
    return out.join('\n');
}

} // namespace zerv::test
