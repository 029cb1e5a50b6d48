// The model-wide purge of marked records and recall of deleted records.

#include "model/deletecascades.h"

#include "model/deletecascades_core.h"
#include "model/deletecascades_exec.h"
#include "model/modelsession.h"
#include "platform/database.h"

#include <QHash>

namespace zerv {

using namespace cascade;

namespace {

// Two parallel lists: keys[i] is the key of the row whose rowid is rows[i]. Filling them through
// add() keeps them in step, which setKeys() relies on when it is given both.
struct Marked
{
    QList<qint64> rows;
    QStringList keys;

    void add(qint64 row, const QString &key)
    {
        rows.append(row);
        keys.append(key);
    }
};

// Asks the session's handle rather than the database: an unknown table, a closed handle, a handle
// on another database or a missing field all give false. Callers then skip the table without an
// error, so a budget table that stands in the finance database is passed over when the model's
// database is asked about it.
bool holds(Database &db, const QString &table, const QStringList &fields)
{
    RecordHandle *handle = session().byTable(table);
    if (!handle || !handle->isOpen() || handle->database() != &db)
        return false;
    for (const QString &f : fields) {
        if (!handle->hasField(f))
            return false;
    }
    return true;
}

// The rows marked "D" (exactly) whose key field holds a value, in the order of the key's index
// (ordered is false: in the order the rows were added).
Marked marked(Database &db, const QString &table, const QString &field, bool ordered = true)
{
    Marked result;
    if (!holds(db, table, {field, "recstate"}))
        return result;
    const QString order = ordered ? QString("\"%1\" COLLATE NOCASE, rowid").arg(field) : QString("rowid");
    // Rows whose key is NULL are left out here, so the purge stages that load their keys from this
    // list do not touch them. An empty key is not NULL and is returned.
    for (const QVariantList &row :
         db.rows(QString("SELECT rowid, \"%1\" FROM \"%2\" WHERE recstate = 'D' COLLATE NOCASE "
                         "AND recstate = 'D' AND \"%1\" IS NOT NULL ORDER BY %3")
                     .arg(field, table, order)))
        result.add(row.at(0).toLongLong(), row.at(1).toString());
    return result;
}

// Reads through the Run's own database, so a stage inside the transaction sees what the earlier
// stages have already changed or deleted.
Marked marked(Run &r, const QString &table, const QString &field, bool ordered = true)
{
    return marked(r.db(), table, field, ordered);
}

// Keeps the records that the user agrees to delete; tells of each that stays.
Marked confirmed(const Marked &candidates, const std::function<bool(const QString &)> &question)
{
    // The question shows the key trimmed, but the key is kept as stored, with its rowid, because
    // the cascades need the stored form.
    Marked kept;
    for (int i = 0; i < candidates.keys.size(); ++i) {
        if (question(trimBlanks(candidates.keys.at(i))))
            kept.add(candidates.rows.at(i), candidates.keys.at(i));
    }
    return kept;
}

// Deletes by record state alone, with no cascade and no audit row. With a keyField, marked rows
// whose key is NULL stay.
void deleteMarked(Run &r, const QString &table, const QString &keyField = {})
{
    QStringList fields{"recstate"};
    if (!keyField.isEmpty())
        fields.append(keyField);
    if (!holds(r.db(), table, fields))
        return;
    QString sql = QString("DELETE FROM \"%1\" WHERE recstate = 'D' COLLATE NOCASE AND recstate = 'D'").arg(table);
    if (!keyField.isEmpty())
        sql += QString(" AND \"%1\" IS NOT NULL").arg(keyField);
    r.exec(sql);
}

// keyField: a record's key; a row is then recalled only while no live row holds its key, so
// that a key never names two live records.
// Returns how many rows were recalled.
int recallMarked(Run &r, const QString &table, const QString &state, const QString &keyField = {})
{
    if (!holds(r.db(), table, {"recstate"}))
        return 0;
    QString sql = QString("UPDATE \"%1\" SET recstate = ? WHERE recstate = 'D' COLLATE NOCASE AND recstate = 'D'")
                      .arg(table);
    // A live row is one whose state is anything but 'D', a NULL state included. If "Sales" is
    // marked and another "Sales" has the state ".", the marked one stays marked. A NULL key equals
    // nothing in the subquery, so such a row is recalled. Without a key field each marked row of
    // the table is recalled.
    if (!keyField.isEmpty() && holds(r.db(), table, {keyField}))
        sql += QString(" AND NOT EXISTS (SELECT 1 FROM \"%1\" AS y WHERE y.\"%2\" COLLATE NOCASE = \"%1\".\"%2\" "
                       "AND y.\"%2\" = \"%1\".\"%2\" AND coalesce(y.recstate, '') <> 'D')")
                   .arg(table, keyField);
    return r.exec(sql, {state});
}

// The handles that other windows seek without setting an index.
void restMainHandles()
{
    // Passed to execute() as its last step, after the commit. No row is named, so each open handle
    // goes to the first row of its index.
    ModelSession &s = session();
    rest(s.rsDepartments, "title");
    rest(s.rsProcess, "process_name");
    rest(s.rsResources, "description");
    rest(s.rsKPIs, "name");
    rest(s.rsObjectives, "objective_name");
    rest(s.rsStakeholder, "stakeholder_name");
    rest(s.rsCustomer, "customer");
}

} // namespace

// Works in two phases: it reads the marked departments, objectives and committees and settles the
// questions about them, then deletes everything through one execute() call. The other kinds are
// not asked about and are read inside the transaction. A record the user declines keeps its mark,
// so the next purge offers it again.
CascadeResult PurgeMarkedRecords(Confirm perRecord)
{
    if (auto refused = refusal())
        return *refused;
    Database &db = *session().dbModel;

    // The final deletes that ask, ask before anything is written: the purge then runs as one.
    Marked departmentRows;
    Marked objectiveRows;
    Marked committeeRows;
    QStringList markedHeads;
    // This reading happens outside execute(), so its DbError has to be caught here.
    try {
        const Marked candidates = marked(db, "departments", "dept_title");
        const QStringList heads = organisationHeads(db);
        for (int i = 0; i < candidates.keys.size(); ++i) {
            // Titles are compared without regard to blanks and letter case, so with a head called
            // "Head Office" a marked row "head office " is withheld too. A withheld title never
            // reaches departmentRows, and so neither the question nor the cascade.
            if (namesHead(heads, candidates.keys.at(i)))
                markedHeads.append(candidates.keys.at(i));
            else
                departmentRows.add(candidates.rows.at(i), candidates.keys.at(i));
        }
        objectiveRows = marked(db, "objectives", "objective_name");
        committeeRows = marked(db, "committee", "committee_title", false);
    } catch (const DbError &) {
        tell(kTravonel, "It was not possible to read the flagged records; nothing has been deleted." + kContact,
             Icon::Warning);
        return CascadeResult::Failed;
    }
    // The head stays, marked as it is; the user hears why.
    for (int i = 0; i < markedHeads.size(); ++i)
        tell(kTheTravonel, "You CANNOT Delete the Organisatio Head", Icon::None);
    if (perRecord == Confirm::AskUser) {
        departmentRows = confirmed(departmentRows, [](const QString &t) {
            if (ask(kTravonel, "Are you sure you want to delete " + t + " ", Icon::Critical))
                return true;
            tell(kTheTravonel, t + kNotDeleted, Icon::Information);
            return false;
        });
        // A declined objective stays without a message, whereas departments and committees get
        // one.
        objectiveRows = confirmed(objectiveRows, [](const QString &t) {
            return ask(kTravonel, "Are you sure you want to delete " + t + "?", Icon::None);
        });
        committeeRows = confirmed(committeeRows, [](const QString &t) {
            if (ask(kTravonel, "Are you sure you want to delete " + t + " ", Icon::None))
                return true;
            tell(kTheTravonel, t + kNotDeleted, Icon::Information);
            return false;
        });
    }

    // Each marked row goes by its row key. Where a live record of its kind keeps the name (an
    // older file may hold both), the rows that name it are that record's and stay.
    QStringList budgetKeys;
    // Each stage calls this before its cascade, because the cascades work on whatever keys the Run
    // holds and the previous stage's keys are still there.
    const auto load = [](Run &r, const Marked &rows, const QString &table, const QString &field) {
        r.setKeys(rows.keys, rows.rows);
        r.holdKeysOfLiveRecords(table, field);
    };
    const auto work = [&](Run &r) {
        load(r, departmentRows, "departments", "dept_title");
        // Collected after load(), which decides what is held, and before the cascade removes the
        // departments. The budget work runs later, perhaps on another database, and cannot find
        // this out for itself. With "Sales" held by a live namesake and "Stores" not held, only
        // "Stores" is passed on.
        for (int i = 0; i < departmentRows.keys.size(); ++i) {
            if (!r.isHeld(i))
                budgetKeys.append(departmentRows.keys.at(i));
        }
        departments(r, Op::Purge);
        r.closeKeys("Departments");

        // Departments go first: their processes are unassigned and stay unless marked themselves.
        load(r, marked(r, "process", "process_name"), "process", "process_name");
        processes(r, Op::Purge);
        r.closeKeys("Process");

        load(r, marked(r, "resources", "res_desc"), "resources", "res_desc");
        resources(r, Op::Purge);
        r.closeKeys("Resources");

        load(r, marked(r, "kpis", "Name"), "kpis", "Name");
        kpis(r, Op::Purge);
        r.closeKeys("KPIs");

        load(r, objectiveRows, "objectives", "objective_name");
        // This can delete processes that are not marked. If process "Sell" serves objective
        // "Grow", then "Sell" only has its objective set to "?", but a process named "Grow" and
        // the sub-processes with "Grow" as parent are purged. The Run may hold process names
        // afterwards.
        objectives(r, Op::Purge);

        load(r, marked(r, "stakeholder", "stakeholder_name"), "stakeholder", "stakeholder_name");
        stakeholders(r, false);

        load(r, marked(r, "customer", "customer"), "customer", "customer");
        customers(r, Op::Purge);
        r.closeKeys("Customer");

        load(r, committeeRows, "committee", "committee_title");
        committees(r, Op::Purge);
        r.closeKeys("Committees");

        // A member who is gone leaves no committee membership behind.
        r.setKeys(marked(r, "member", "memberid", false).keys);
        // Must follow the reading of the keys above, which needs the marked rows, and precede the
        // pruning below. Were the marked members still present there, each key would match its own
        // row and be dropped, and no membership would be deleted.
        deleteMarked(r, "member", "memberid");
        // Drops the keys that a surviving member still bears. If one member "7" was marked and
        // another "7" is live, the key goes and the committee rows of "7" stay.
        if (r.has("member", {"memberid"}))
            r.exec("DELETE FROM temp.zerv_keys WHERE EXISTS (SELECT 1 FROM member AS x "
                   "WHERE x.memberid COLLATE NOCASE = zerv_keys.k AND x.memberid = zerv_keys.k)");
        r.deleteRows("committeemember", {"memberid"}, Match::Exact);

        // Memberships marked in their own right, whose member may still exist.
        deleteMarked(r, "committeemember", "memberid");
        for (const char *table : {"tblDocumentRegister", "tblPhotoAlbum", "tblorganisationstructure", "internalcomms"})
            deleteMarked(r, table);
    };
    const auto budget = [&](Run &r) {
        // Depends on budgetKeys having been filled by work, which execute() runs first. The two
        // calls after the cascade take flows and codes that were marked themselves, whatever
        // department they name.
        r.setKeys(budgetKeys);
        departmentBudget(r, Op::Purge);
        deleteMarked(r, "tblOrgBudget");
        deleteMarked(r, "tblBudgetCode");
    };
    return execute(work, budget,
                   {kTravonel,
                    "It was not possible to finally delete the flagged records; nothing has been deleted." + kContact},
                   restMainHandles);
}

CascadeResult RecallDeletedRecords(int *recalled)
{
    if (auto refused = refusal())
        return *refused;
    // A table missing from this map yields an empty field name, and recallMarked() then leaves out
    // its check for a live namesake.
    static const QHash<QString, QString> keyOf = {
        {"departments", "dept_title"},    {"process", "process_name"},
        {"resources", "res_desc"},        {"kpis", "Name"},
        {"objectives", "objective_name"}, {"stakeholder", "stakeholder_name"},
        {"customer", "customer"},         {"committee", "committee_title"},
    };
    int count = 0;
    const auto work = [&count](Run &r) {
        count = 0;
        // The order of the tables does not affect the result, since each update looks only at its
        // own table.
        for (const char *table : {"departments",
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
                                  "internalcomms"})
            count += recallMarked(r, table, ".", keyOf.value(table));
    };
    // A recalled budget flow or code reads as edited since the last reset.
    const auto budget = [&count](Run &r) {
        // Adds 0 where the table is not open in this Run's database.
        count += recallMarked(r, "tblOrgBudget", "E");
        count += recallMarked(r, "tblBudgetCode", "E");
    };
    const CascadeResult result
        = execute(work, budget,
                  {kTravonel,
                   "It was not possible to recover the deleted records; nothing has been recovered." + kContact},
                  restMainHandles);
    // The caller may pass null when it does not want the count. Any result but Done reports 0,
    // because a failed transaction keeps none of the rows counted so far.
    if (recalled)
        *recalled = result == CascadeResult::Done ? count : 0;
    return result;
}

} // namespace zerv
