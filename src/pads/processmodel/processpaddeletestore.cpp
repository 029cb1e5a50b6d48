/*
 * Takes what a deleted pad symbol or link stands for out of the model tables. deleteSymbol puts
 * its questions first, then opens one transaction in which the deleter of the symbol's class runs,
 * followed by the removal of the symbol's links, and commits. The class deleters open no
 * transaction themselves and come down to removeRows, which deletes the rows, or markRows, which
 * keeps them with recstate "D"; which of the two applies depends on the class. DeleteSwimLane and
 * DeleteLinkRelations serve deleted links and each run a transaction of their own. Names are
 * trimmed on both sides of a comparison, so padded stored values still match.
 */
#include "pads/processmodel/processpaddeletestore.h"

#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "pads/processmodel/processmodeldrawing.h"
#include "pads/processmodel/processpadsavestore.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

const QString kTitle = QStringLiteral("The Travonel");
// The action word of each audit row written here, the same for rows deleted and rows marked.
const QString kFlagDel = QStringLiteral("FlagDel");

Database &model()
{
    return session().writableDatabase();
}

// Reads the whole list of row keys before returning, so removeRows and markRows don't change a
// table while its query is still being walked.
QList<qint64> rowIds(const QString &sql, const QVariantList &params)
{
    QList<qint64> ids;
    for (const QVariantList &r : model().rows(sql, params))
        ids.append(r.at(0).toLongLong());
    return ids;
}

// Removes the rows the query finds (its first column the row key), one audit row each when
// amendment is given.
int removeRows(const QString &table, const QString &where, const QVariantList &params, const QString &caption = {},
               const QString &amendment = {}, const QString &key = {})
{
    // Table and condition are pasted into the SQL as text, so they must be constants of this code;
    // names from the pad go in through params. Working by _rowid_ lets duplicates go one by one,
    // each with its own audit row.
    const QList<qint64> ids = rowIds("SELECT _rowid_ FROM " + table + " WHERE " + where, params);
    for (qint64 id : ids) {
        model().exec("DELETE FROM " + table + " WHERE _rowid_ = ?", {id});
        // An empty amendment, the default, means the rows go without an audit row.
        if (!amendment.isEmpty())
            WriteAuditTrail(caption, amendment, key, kFlagDel);
    }
    return int(ids.size());
}

// Marks the rows "D", one audit row each when amendment is given.
int markRows(const QString &table, const QString &where, const QVariantList &params, const QString &caption = {},
             const QString &amendment = {}, const QString &key = {})
{
    // The condition doesn't look at recstate, so the count returned is of the rows matched,
    // including those that already carried "D".
    const QList<qint64> ids = rowIds("SELECT _rowid_ FROM " + table + " WHERE " + where, params);
    for (qint64 id : ids) {
        model().exec("UPDATE " + table + " SET recstate = 'D' WHERE _rowid_ = ?", {id});
        if (!amendment.isEmpty())
            WriteAuditTrail(caption, amendment, key, kFlagDel);
    }
    return int(ids.size());
}

// Both process classes share the same questions and the same deleter; deleteSymbol asks here each
// time so that the two choices agree.
bool isProcess(const QString &className)
{
    return className == ProcessClass::Process || className == ProcessClass::OwnedProcess;
}

bool hasNote(const QString &diagram, const QString &note)
{
    return model()
        .scalar("SELECT 1 FROM diagramnotes WHERE trim(diagram) = ? AND trim(Notes) = ? LIMIT 1",
                {trimSpaces(diagram), trimSpaces(note)})
        .isValid();
}

} // namespace

// Read at each audit row rather than stored, so the default follows the session's current Top
// Process until setCaption gives a fixed text.
QString ProcessPadDeleteStore::caption() const
{
    return m_caption.isEmpty() ? QStringLiteral("Process Model: ") + session().strParentProcess : m_caption;
}

// Chooses questions and deleter by class, with name, department and Top Process trimmed once at
// the start. Keep comes back only from a No to the first question about a process or a note,
// before anything is written. A failure during the delete is not an outcome but an exception,
// which passes commit by.
PadDeleteOutcome ProcessPadDeleteStore::deleteSymbol(const QString &className, const QString &record)
{
    ModelSession &s = session();
    Database &db = s.writableDatabase();
    Prompt &prompt = Prompt::current();
    const QString name = trimSpaces(record);
    const QString dept = trimSpaces(s.strCurrentDept);
    const QString top = trimSpaces(s.strParentProcess);

    // The questions come first: a No changes nothing, and no question waits inside a transaction.
    bool purge = false;
    if (isProcess(className)) {
        // With no name, or with no process in the catalogue at all, there is nothing to delete:
        // the user is told so and the symbol just leaves the pad.
        if (name.isEmpty() || !db.scalar("SELECT 1 FROM process LIMIT 1").isValid()) {
            prompt.tellTranslated(kTitle, QStringLiteral("This process has not been saved to the model, no supporting "
                                                         "data will be removed!"));
            return PadDeleteOutcome::Remove;
        }
        if (!prompt.askTranslated(kTitle, QStringLiteral("Are you sure you want to delete selected process?")))
            return PadDeleteOutcome::Keep;
        // Asked only when the catalogue holds the name. A No here doesn't stop the delete: purge
        // stays false and the process leaves this model but stays in the catalogue.
        if (db.scalar("SELECT 1 FROM process WHERE trim(process_name) = ? LIMIT 1", {name}).isValid())
            purge = prompt.ask(kTitle,
                               QStringLiteral("Do you want to delete ") + name
                                   + QStringLiteral(" from the process catalogue?"),
                               Prompt::Icon::Critical);
    } else if (className == ProcessClass::Text) {
        // A note without a stored row goes without a question, since nothing would be lost from
        // the model.
        if (name.isEmpty() || !hasNote(top, name))
            return PadDeleteOutcome::Remove;
        if (!prompt.askTranslated(kTitle, QStringLiteral("Are you sure you want to delete selected text?")))
            return PadDeleteOutcome::Keep;
    } else if (name.isEmpty()) {
        // Never saved: nothing of it is in the model.
        return PadDeleteOutcome::Remove;
    }

    // Spans the class deleter and the link removal, so that a throw from either leaves the model
    // as it was.
    Database::Transaction transaction(db);
    if (isProcess(className))
        DeleteProcessSymbol(dept, top, name, purge);
    else if (className == ProcessClass::Text)
        DeleteTextNote(top, name);
    else if (className == ProcessClass::Document)
        DeleteDocumentSymbol(top, name);
    else if (className == ProcessClass::ISIT)
        DeleteISITSymbol(dept, top, name);
    else if (className == ProcessClass::LaneOwner)
        DeleteLaneOwnerSymbol(dept, top, name);
    else if (className == ProcessClass::Resource)
        DeleteResourceSymbol(dept, top, name);
    else if (className == ProcessClass::Store)
        DeleteStoreSymbol(top, name);
    else if (className == ProcessClass::Supplier)
        DeleteSupplierSymbol(dept, top, name);
    else if (className == ProcessClass::Stakeholder)
        DeleteStakeholderSymbol(top, name);
    else if (className == ProcessClass::Customer)
        DeleteCustomerSymbol(top, name);
    else if (className == ProcessClass::Decision)
        DeleteDecisionSymbol(top, name);
    else if (ProcessClass::kpiClasses().contains(className))
        DeleteKPISymbol(top, name);
    else if (className == ProcessClass::LaneStart || className == ProcessClass::LaneEnd)
        DeleteLanePoint(top, className, name);
    else
        return PadDeleteOutcome::Remove; // status dots and the like stand for no record
    // Reached by each class that has a deleter, so a symbol whose deleter doesn't touch
    // process_relations, such as a stakeholder, has its links dealt with here.
    ProcessPadSaveStore::DeleteSymbolRelations(top, name);
    transaction.commit();
    return PadDeleteOutcome::Remove;
}

// Works outward in scope: first this department's rows, then those of the Top Process in whatever
// department, then the lanes of the model the process itself heads, and with purge the catalogue.
// The steps before the purge run whatever its value.
void ProcessPadDeleteStore::DeleteProcessSymbol(const QString &dept, const QString &top, const QString &name, bool purge)
{
    const QString d = trimSpaces(dept);
    const QString t = trimSpaces(top);
    const QString n = trimSpaces(name);
    // Audit key of the rows found by Top Process. For department "Finance", Top Process "Sales"
    // and process "Invoicing" it is "Sales Invoicing", while the placement row is audited as
    // "Finance Invoicing".
    const QString topKey = t + QLatin1Char(' ') + n;
    // Its placement and links in this department's model of the Top Process.
    removeRows(QStringLiteral("dept_process"),
               "trim(dept_title) = ? AND trim(parent_process) = ? AND "
               "trim(process_name) = ?",
               {d, t, n}, caption(), QStringLiteral("Dept Process"), d + QLatin1Char(' ') + n);
    // The name is bound twice because the process may stand at either end. With both ends in one
    // condition, a link from the process to itself is found and audited once.
    removeRows(QStringLiteral("process_relations"),
               "trim(dept_title) = ? AND trim(parent_process) = ? AND (trim(dest_entity) = ? OR "
               "trim(source_entity) = ?)",
               {d, t, n, n}, caption(), QStringLiteral("Process Relations"), topKey);
    // Its KPI, resource and customer links in the Top Process's model, whatever the department.
    const QString inModel = QStringLiteral("trim(parent_process) = ? AND trim(process_name) = ?");
    removeRows(QStringLiteral("process_kpi"), inModel, {t, n}, caption(), QStringLiteral("Process KPI"), topKey);
    removeRows(QStringLiteral("process_resource"), inModel, {t, n}, caption(), QStringLiteral("Process Resource"),
               topKey);
    removeRows(QStringLiteral("process_customer"), inModel, {t, n}, caption(), QStringLiteral("Process customer"),
               topKey);
    // The lanes of its own model.
    removeRows(QStringLiteral("tblSwimLane"), QStringLiteral("trim(parent_process) = ?"), {n});
    // Here the process's own name is matched against parent_process, as in the line before, so
    // lanes of the model it was deleted from stay.
    removeRows(QStringLiteral("tblSwimLaneOwner"), QStringLiteral("trim(parent_process) = ?"), {n});
    // Out of the catalogue together with everything that names it.
    if (purge && PurgeProcess(n) != CascadeResult::Done)
        throw DbError(QStringLiteral("The process could not be deleted from the catalogue."));
}

// Notes are known only by their text, so each note of the diagram with the same trimmed text goes
// along with it. No audit row is written.
void ProcessPadDeleteStore::DeleteTextNote(const QString &diagram, const QString &note)
{
    removeRows(QStringLiteral("diagramnotes"), QStringLiteral("trim(diagram) = ? AND trim(Notes) = ?"),
               {trimSpaces(diagram), trimSpaces(note)});
}

// Goes by Top Process without a department, so links in other departments' models of it are
// included. Empty audit texts keep it silent. The answer adds the rows matched as source to those
// matched as destination.
int ProcessPadDeleteStore::markRelations(const QString &top, const QString &name, const QString &sourceAudit,
                                         const QString &destAudit, const QString &auditKey, bool remove)
{
    const QVariantList params{trimSpaces(top), trimSpaces(name)};
    // A function pointer carries no default arguments, which is why both calls below pass all six.
    // removeRows and markRows must keep the same signature for this choice to compile.
    const auto act = remove ? removeRows : markRows;
    return act(QStringLiteral("process_relations"),
               QStringLiteral("trim(parent_process) = ? AND trim(source_entity) = ?"), params, caption(), sourceAudit,
               auditKey)
           + act(QStringLiteral("process_relations"),
                 QStringLiteral("trim(parent_process) = ? AND trim(dest_entity) = ?"), params, caption(), destAudit,
                 auditKey);
}

// Without a process in the condition, the KPI leaves each process of the Top Process it is tied
// to: three ties give three rows deleted and three audit rows with the same key. Its links are
// deleted too, not marked.
void ProcessPadDeleteStore::DeleteKPISymbol(const QString &top, const QString &name)
{
    const QString t = trimSpaces(top);
    const QString n = trimSpaces(name);
    const QString key = t + QLatin1Char(' ') + n;
    removeRows(QStringLiteral("process_kpi"), QStringLiteral("trim(parent_process) = ? AND trim(Name) = ?"), {t, n},
               caption(), QStringLiteral("Process KPI"), key);
    markRelations(t, n, QStringLiteral("Process RElations"), QStringLiteral("Process Relations"), key, true);
}

// Marks instead of deleting, in the models of all departments under this Top Process. The audit
// key is Top Process and customer for the customer rows, but the customer alone for the links.
void ProcessPadDeleteStore::DeleteCustomerSymbol(const QString &top, const QString &name)
{
    const QString t = trimSpaces(top);
    const QString n = trimSpaces(name);
    markRows(QStringLiteral("process_customer"), QStringLiteral("trim(parent_process) = ? AND trim(customer) = ?"),
             {t, n}, caption(), QStringLiteral("Process Customer"), t + QLatin1Char(' ') + n);
    markRelations(t, n, QStringLiteral("Process Relations"), QStringLiteral("Process Relations"), n, false);
}

void ProcessPadDeleteStore::DeleteSupplierSymbol(const QString &dept, const QString &top, const QString &name)
{
    // Every link of the supplier in this department's model, or the symbol would return.
    markRows(QStringLiteral("processsupplier"),
             QStringLiteral("trim(dept_title) = ? AND trim(parent_process) = ? AND trim(supplier) = ?"),
             {trimSpaces(dept), trimSpaces(top), trimSpaces(name)});
    // Untrimmed names may be passed on, as markRelations trims them itself; the empty texts mean
    // that no audit row is written.
    markRelations(top, name, {}, {}, {}, false);
}

// The resource rows are marked for this department only, with audit rows; the links are marked for
// the whole Top Process, without.
void ProcessPadDeleteStore::DeleteResourceSymbol(const QString &dept, const QString &top, const QString &name)
{
    const QString t = trimSpaces(top);
    const QString n = trimSpaces(name);
    markRows(QStringLiteral("process_resource"),
             QStringLiteral("trim(dept_title) = ? AND trim(parent_process) = ? AND trim(res_desc) = ?"),
             {trimSpaces(dept), t, n}, caption(), QStringLiteral("Process Resource"), t + QLatin1Char(' ') + n);
    markRelations(t, n, {}, {}, {}, false);
}

// Same scopes as for a resource: the system's rows by department, its links by Top Process.
// Neither leaves an audit row.
void ProcessPadDeleteStore::DeleteISITSymbol(const QString &dept, const QString &top, const QString &title)
{
    markRows(QStringLiteral("tblProcessIT"),
             QStringLiteral("trim(dept_title) = ? AND trim(parent_process) = ? AND trim(Title) = ?"),
             {trimSpaces(dept), trimSpaces(top), trimSpaces(title)});
    markRelations(top, title, {}, {}, {}, false);
}

// Marks the rows in whatever department and leaves the links to the closing step of deleteSymbol.
void ProcessPadDeleteStore::DeleteStakeholderSymbol(const QString &top, const QString &name)
{
    markRows(QStringLiteral("tblProcessStakeholder"),
             QStringLiteral("trim(parent_process) = ? AND trim(stakeholder_name) = ?"),
             {trimSpaces(top), trimSpaces(name)});
}

// Deletes the store's rows and links outright, so no "D" row remains of them. The final true is
// what makes markRelations remove instead of mark.
void ProcessPadDeleteStore::DeleteStoreSymbol(const QString &top, const QString &name)
{
    removeRows(QStringLiteral("tblProcessStore"), QStringLiteral("trim(parent_process) = ? AND trim(storetitle) = ?"),
               {trimSpaces(top), trimSpaces(name)});
    markRelations(top, name, {}, {}, {}, true);
}

// In tblprocess_or the Top Process stands in process_name, not parent_process, and the decision is
// known by or_name; its links still go by parent_process.
void ProcessPadDeleteStore::DeleteDecisionSymbol(const QString &top, const QString &key)
{
    removeRows(QStringLiteral("tblprocess_or"), QStringLiteral("trim(process_name) = ? AND trim(or_name) = ?"),
               {trimSpaces(top), trimSpaces(key)});
    markRelations(top, key, {}, {}, {}, true);
}

// The Top Process is matched against LinkedTo, so the same document placed under another one keeps
// its row there.
void ProcessPadDeleteStore::DeleteDocumentSymbol(const QString &top, const QString &name)
{
    // Only its placement: its links and its place in the document list stay.
    removeRows(QStringLiteral("tblDocumentRegister"), QStringLiteral("trim(LinkedTo) = ? AND trim(DocumentName) = ?"),
               {trimSpaces(top), trimSpaces(name)});
}

// The values are bound Top Process first, then department, the reverse of the parameter order; a
// change to the condition must keep the two in step.
void ProcessPadDeleteStore::DeleteLaneOwnerSymbol(const QString &dept, const QString &top, const QString &owner)
{
    removeRows(QStringLiteral("tblSwimLaneOwner"),
               QStringLiteral("trim(parent_process) = ? AND trim(dept_title) = ? AND trim(laneowner) = ?"),
               {trimSpaces(top), trimSpaces(dept), trimSpaces(owner)});
}

// One row holds both ends of a lane, so deleting either point removes the whole lane.
void ProcessPadDeleteStore::DeleteLanePoint(const QString &top, const QString &className, const QString &name)
{
    // Any class other than LaneEnd counts as a start point; deleteSymbol passes only the two lane
    // classes. The column name can be joined into the SQL because it is one of these two
    // constants.
    const QString field = className == ProcessClass::LaneEnd ? QStringLiteral("laneendname")
                                                             : QStringLiteral("lanestartname");
    removeRows(QStringLiteral("tblSwimLane"), "trim(parent_process) = ? AND trim(" + field + ") = ?",
               {trimSpaces(top), trimSpaces(name)});
}

int ProcessPadDeleteStore::DeleteSwimLane(const QString &top, const QString &startName)
{
    // An empty name would match each lane of the model whose start name is blank, so it ends here
    // with nothing removed.
    if (trimSpaces(startName).isEmpty())
        return 0;
    Database::Transaction transaction(model());
    const int removed = removeRows(QStringLiteral("tblSwimLane"),
                                   QStringLiteral("trim(parent_process) = ? AND trim(lanestartname) = ?"),
                                   {trimSpaces(top), trimSpaces(startName)});
    transaction.commit();
    return removed;
}

// Needs both ends named: with one of them empty it answers 0 and opens no transaction. The
// department plays no part, so the link goes from each department's model of the Top Process.
int ProcessPadDeleteStore::DeleteLinkRelations(const QString &top, const QString &source, const QString &destination)
{
    const QString s = trimSpaces(source);
    const QString d = trimSpaces(destination);
    if (s.isEmpty() || d.isEmpty())
        return 0;
    Database::Transaction transaction(model());
    // For ends A and B the values bound are top, A, B, B, A, which finds a row stored A to B as
    // well as one stored B to A. The audit key is "A B", in the order of the call, whichever way
    // the row was stored.
    const int removed = removeRows(QStringLiteral("process_relations"),
                                   QStringLiteral("trim(parent_process) = ? AND ((trim(source_entity) = ? AND "
                                                  "trim(dest_entity) = ?) OR (trim(source_entity) = ? AND "
                                                  "trim(dest_entity) = ?))"),
                                   {trimSpaces(top), s, d, d, s}, caption(), QStringLiteral("Process Relations"),
                                   s + QLatin1Char(' ') + d);
    transaction.commit();
    return removed;
}

} // namespace zerv
