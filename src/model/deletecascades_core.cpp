#include "model/deletecascades_core.h"

#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/readerkeys.h"

#include <QSet>

#include <utility>

namespace zerv::cascade {

namespace {

constexpr Match Exact = Match::Exact;
constexpr Match Trimmed = Match::Trimmed;

// The record-state action of a mark, a recall or a purge on the rows that name a key.
void act(Run &r, Op op, const QString &table, const QStringList &fields, Match match)
{
    switch (op) {
    case Op::Mark:
        r.markRows(table, fields, match, "D");
        break;
    case Op::Recall:
        r.recallRows(table, fields, match);
        break;
    case Op::Purge:
        r.deleteRows(table, fields, match);
        break;
    }
}

void actOwn(Run &r, Op op, const QString &table)
{
    switch (op) {
    case Op::Mark:
        r.markOwn(table, "D");
        break;
    case Op::Recall:
        r.recallOwn(table);
        break;
    case Op::Purge:
        r.deleteOwn(table);
        break;
    }
}

// One "Delete" audit row per key whose own row was found, naming the row as stored, trimmed.
void auditOwn(Run &r, const QString &table, const QString &field, const QString &form, const QString &type)
{
    if (!r.auditing)
        return;
    for (const QVariantList &row : r.ownRows(table, field)) {
        if (row.at(3).isValid())
            r.auditKey(row.at(0).toInt(), form, type, trimBlanks(row.at(3).toString()), "Delete");
    }
}

} // namespace

void departments(Run &r, Op op)
{
    if (op != Op::Purge) {
        r.findOwn("departments", "dept_title", KeyForm::AsPassed);
        actOwn(r, op, "departments");
        for (const char *table : {"dept_objective", "dept_process", "dept_resource", "dept_customer"})
            act(r, op, table, {"dept_title"}, Exact);
        act(r, op, "process_relations", {"dept_title", "source_entity", "dest_entity"}, Exact);
        // The department's processes are unassigned, not marked; a recall cannot tell which
        // processes were the department's, so it leaves them.
        if (op == Op::Mark)
            r.setField("process", {"dept_title"}, Trimmed, "dept_title", "?");
        act(r, op, "zerv", {"dept_title"}, Trimmed);
        act(r, op, "deptcommittee", {"dept_title"}, Exact);
        act(r, op, "tblorganisationstructure", {"dest_entity", "source_entity"}, Trimmed);
        return;
    }

    if (r.auditing) {
        for (const QVariantList &row : r.counts("departments", "dept_title", Trimmed)) {
            if (row.at(3).toInt() > 0)
                r.auditKey(row.at(0).toInt(), "Function DeleteDept", "departments", row.at(2).toString(), "Delete");
        }
    }
    r.deleteOwn("departments"); // a marked row handed over by the purge of marked records
    r.deleteRows("departments", {"dept_title"}, Trimmed);
    for (const char *table : {"dept_objective", "dept_process", "dept_resource", "dept_customer"})
        r.deleteRows(table, {"dept_title"}, Exact);
    // A relation names its ends by name only, which a process, a customer or a resource may share:
    // the relations that name the department lose their owner, as those of its own models do.
    r.setField("process_relations", {"dept_title", "source_entity", "dest_entity"}, Exact, "dept_title", ".");
    r.setField("process", {"dept_title"}, Trimmed, "dept_title", "?");
    r.deleteRows("zerv", {"dept_title"}, Trimmed);
    r.deleteRows("deptcommittee", {"dept_title"}, Exact);
    r.deleteRows("tblorganisationstructure", {"dest_entity", "source_entity"}, Trimmed);
}

void departmentBudget(Run &r, Op op)
{
    act(r, op, "tblOrgBudget", {"donating", "receiving"}, Trimmed);
}

void processes(Run &r, Op op)
{
    if (op == Op::Recall)
        return; // processes come back with the recall of all deleted records

    const QStringList both{"process_name", "parent_process"};
    if (op == Op::Purge && r.auditing) {
        for (const QVariantList &row : r.counts("process", "process_name", Trimmed)) {
            for (int n = row.at(3).toInt(); n > 0; --n)
                r.auditKey(row.at(0).toInt(), "Function DeleteProcess", "Process", row.at(2).toString(), "Delete");
        }
    }
    act(r, op, "dept_process", both, Trimmed);
    act(r, op, "process_customer", both, Trimmed);
    act(r, op, "process_kpi", both, Trimmed);
    act(r, op, "process_purpose", {"process_name"}, Trimmed);
    act(r, op, "process_resource", both, Trimmed);
    act(r, op, "process_relations", {"parent_process"}, Trimmed);
    if (op == Op::Purge)
        r.deleteOwn("process"); // a marked row handed over by the purge of marked records
    act(r, op, "process", {"process_name"}, Trimmed);
    act(r, op, "processsupplier", {"process_name"}, Exact);
    act(r, op, "tblProcessAudit", {"process_name"}, Exact);
    act(r, op, "tblprocess_or", {"process_name"}, op == Op::Purge ? Trimmed : Exact);
    if (op == Op::Purge) {
        r.deleteRows("tblProcessInventory", both, Trimmed);
        r.deleteRows("tblProcessInTransitInventory", {"Source", "Dest", "parent_process", "process_name"}, Trimmed);
    }
    // Sub-processes are cut loose, one level down.
    r.setField("process", {"parent_process"}, Trimmed, "parent_process", "?");

    if (op != Op::Purge)
        return;
    // Rows that would otherwise name a process that no longer exists: the suppliers and symbols
    // of its model and its own rows in the other process tables. Relations name their ends by
    // name only (a department or customer may share it) and stay, as the mark leaves them.
    r.deleteRows("processsupplier", {"parent_process"}, Trimmed);
    for (const char *table : {"tblProcessIT", "tblProcessStakeholder", "tblProcessStore"})
        r.deleteRows(table, both, Trimmed);
    // A sub-process's own rows name the purged process as their parent: the sub-process stays,
    // so they stay, their parent following the sub-process's own ("?").
    for (const char *table : {"processobjective", "tblProcessDefectList", "tblProcessFMEA", "tblProcessRisk"}) {
        r.deleteRows(table, {"process_name"}, Trimmed);
        r.setField(table, {"parent_process"}, Trimmed, "parent_process", "?");
    }
    r.deleteRows("tblSwimLane", {"parent_process"}, Trimmed);
    r.deleteRows("tblSwimLaneOwner", {"parent_process"}, Trimmed);
}

void objectives(Run &r, Op op)
{
    r.findOwn("objectives", "objective_name", KeyForm::AsPassed);
    if (op == Op::Purge)
        auditOwn(r, "objectives", "objective_name", "Function DeleteObjective", "Objective");
    actOwn(r, op, "objectives");

    QStringList processKeys;
    if (op != Op::Recall && r.has("process", {"process_name", "parent_process", "objective_name"})) {
        // Before any process changes: which objectives processes serve, and the objective's own
        // process (the process bearing its name) with the sub-processes that name it as parent.
        QSet<qint64> seen;
        for (const QVariantList &row : r.counts("process", "objective_name", Trimmed)) {
            if (row.at(3).toInt() == 0 || r.isHeld(row.at(0).toInt()))
                continue;
            const QString key = row.at(1).toString();
            const QList<QVariantList> own
                = r.rows("SELECT rowid, process_name FROM process WHERE process_name = ?1 COLLATE NOCASE "
                         "ORDER BY process_name = ?1 DESC, rowid LIMIT 1",
                         {key});
            const QList<QVariantList> subs
                = r.rows("SELECT rowid, process_name FROM process WHERE parent_process = ?1 COLLATE NOCASE "
                         "AND parent_process = ?1 ORDER BY rowid",
                         {key});
            if (op == Op::Mark) {
                if (!own.isEmpty() || !subs.isEmpty())
                    processKeys.append(key);
                continue;
            }
            for (const QVariantList &p : own + subs) {
                if (p.at(1).isValid() && !seen.contains(p.at(0).toLongLong())) {
                    seen.insert(p.at(0).toLongLong());
                    processKeys.append(p.at(1).toString());
                }
            }
        }
        r.setField("process", {"objective_name"}, Trimmed, "objective_name", "?");
    }
    act(r, op, "dept_objective", {"objective_name"}, Trimmed);
    if (op == Op::Purge) {
        // Links that would name an objective that no longer exists.
        r.deleteRows("processobjective", {"objective_name"}, Trimmed);
        r.deleteRows("objectivecsf", {"objective_name"}, Trimmed);
        r.closeKeys("Objectives");
    }
    if (processKeys.isEmpty())
        return;
    // Marking hands the objective's name to the process mark; purging removes the own process
    // and its sub-processes with everything that names them.
    r.setKeys(processKeys);
    processes(r, op);
    r.closeKeys({});
}

void kpis(Run &r, Op op)
{
    r.findOwn("kpis", "Name", KeyForm::Trimmed);
    if (op == Op::Purge && r.auditing) {
        const QList<QVariantList> own = r.ownRows("kpis", "Name");
        const QList<QVariantList> links = r.counts("kpi_link", "parent_kpi", Exact);
        for (int i = 0; i < own.size(); ++i) {
            const QVariantList &row = own.at(i);
            const QString name = row.at(3).isValid() ? trimBlanks(row.at(3).toString()) : row.at(2).toString();
            for (int n = i < links.size() ? links.at(i).at(3).toInt() : 0; n > 0; --n)
                r.auditKey(row.at(0).toInt(), "Function DeleteKPI", "KPIs", name, "Delete");
            if (row.at(3).isValid())
                r.auditKey(row.at(0).toInt(), "Function DeleteKPI", "KPIs", name, "Delete");
        }
    }
    act(r, op, "kpi_link", {"parent_kpi", "child_kpi"}, Exact);
    act(r, op, "process_kpi", {"Name"}, Trimmed);
    act(r, op, "zerv", {"Name"}, Trimmed);
    actOwn(r, op, "kpis");
    // Resource score-card placements go with their KPI (a purge would leave them naming none).
    if (op == Op::Purge)
        r.deleteRows("tblResourceCard", {"Name"}, Trimmed);
    else
        act(r, op, "tblResourceCard", {"Name"}, Trimmed);
}

void resources(Run &r, Op op)
{
    if (op != Op::Purge) {
        act(r, op, "tblResourceCard", {"res_desc"}, Trimmed);
        act(r, op, "dept_resource", {"res_desc"}, Exact);
        act(r, op, "process_resource", {"res_desc"}, Trimmed);
        act(r, op, "process_relations", {"source_entity", "dest_entity"}, Trimmed);
        r.findOwn("resources", "res_desc", KeyForm::AsPassed);
        actOwn(r, op, "resources");
        return;
    }
    r.deleteRows("dept_resource", {"res_desc"}, Exact);
    r.deleteRows("process_resource", {"res_desc"}, Trimmed);
    r.deleteRows("process_relations", {"source_entity", "dest_entity"}, Trimmed);
    r.findOwn("resources", "res_desc", KeyForm::Trimmed);
    auditOwn(r, "resources", "res_desc", "Function DeleteResorce", "Resources");
    r.deleteOwn("resources");
    for (const char *table : {"tblStoreInventory", "tblProcessInventory", "tblProcessInTransitInventory"})
        r.deleteRows(table, {"res_desc"}, Trimmed);
    // Score-card placements would name a resource that no longer exists.
    r.deleteRows("tblResourceCard", {"res_desc"}, Trimmed);
}

void customers(Run &r, Op op)
{
    // The purge compares the process links as the mark does, so that no link marked with the
    // customer outlives it.
    act(r, op, "process_customer", {"customer"}, Trimmed);
    act(r, op, "dept_customer", {"customer"}, Exact);
    r.findOwn("customer", "customer", KeyForm::AsPassed);
    if (op == Op::Purge)
        auditOwn(r, "customer", "customer", "Function Delete Customer", "Customers");
    actOwn(r, op, "customer");
}

void committees(Run &r, Op op)
{
    r.findOwn("committee", "committee_title", KeyForm::AsPassed);
    if (op == Op::Purge)
        auditOwn(r, "committee", "committee_title", "Function Delete Committee", "Committees");
    actOwn(r, op, "committee");
    act(r, op, "deptcommittee", {"committee_title"}, Exact);
    act(r, op, "committeemember", {"committee_title"}, Exact);
}

void analysisGroups(Run &r, Op op)
{
    r.findOwn("analysisgroup", "AnalysisGroup", KeyForm::AsPassed);
    actOwn(r, op, "analysisgroup");
}

void stakeholders(Run &r, bool withAudit)
{
    r.findOwn("stakeholder", "stakeholder_name", KeyForm::AsPassed);
    if (withAudit && r.auditing) {
        for (const QVariantList &row : r.ownRows("stakeholder", "stakeholder_name")) {
            if (row.at(3).isValid())
                r.auditKey(row.at(0).toInt(), "Function DeleteStakeholder", "Stakeholder", row.at(2).toString(),
                           "Delete");
        }
    }
    r.deleteOwn("stakeholder");
    // Its process links would name a stakeholder that no longer exists. Chart links name their
    // ends by name only, which a department may share: they stay.
    r.deleteRows("tblProcessStakeholder", {"stakeholder_name"}, Trimmed);
}

void moneyFlow(Run &r, const QString &first, const QString &second)
{
    if (!r.has("tblOrgBudget", {"donating", "receiving", "recstate"}))
        return;
    for (const auto &[a, b] : {std::pair(first, second), std::pair(second, first)}) {
        r.exec("UPDATE tblOrgBudget SET recstate = 'D' WHERE rowid = "
               "(SELECT rowid FROM tblOrgBudget WHERE donating = ?1 COLLATE NOCASE AND receiving = ?2 COLLATE NOCASE "
               "ORDER BY (donating = ?1 AND receiving = ?2) DESC, rowid LIMIT 1)",
               {a, b});
    }
}

QStringList organisationHeads(Database &db)
{
    RecordHandle &departments = session().rsDepartments;
    if (!departments.isOpen() || departments.database() != &db || !departments.hasField("Parent"))
        return {};
    QStringList titles;
    for (const QVariantList &row :
         db.rows("SELECT dept_title FROM departments WHERE " + keyRange("Parent", "?1") + " AND rtrim(Parent) = ?1",
                 {QString(kOrganisationHeadMarker)})) {
        const QString title = trimBlanks(row.at(0).toString());
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles;
}

bool namesHead(const QStringList &heads, const QString &key)
{
    return heads.contains(trimBlanks(key), Qt::CaseInsensitive);
}

} // namespace zerv::cascade
