#include "model/renamecascades.h"

#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Statement.h>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zerv {

namespace {

constexpr auto kOrgHead = "ORGANISATIONAL HEAD";

int g_failuresToCaller = 0;
QString g_failureReason; // of the last failure its caller tells

void tellFailure(const QString &text, const std::exception &error)
{
    if (g_failuresToCaller == 0) {
        Prompt::current().tell("Travonel", text, Prompt::Icon::Warning);
        return;
    }
    const auto *engine = dynamic_cast<const SQLite::Exception *>(&error);
    g_failureReason = engine ? dbErrorFrom(*engine, session().modelFilePath()).message() : failureReason(error);
}

// How the new name is written into a field; stored models rely on each table's rule.
enum class Written { AsPassed, Trimmed, TrimmedCut200, Cut200, TrimmedCut30, TrimmedCut70 };

QString valueFor(Written written, const QString &newName)
{
    switch (written) {
    case Written::AsPassed:
        return newName;
    case Written::Trimmed:
        return trimSpaces(newName);
    case Written::TrimmedCut200:
        return cutTo(trimSpaces(newName), 200);
    case Written::Cut200:
        return cutTo(newName, 200);
    case Written::TrimmedCut30:
        return cutTo(trimSpaces(newName), 30);
    case Written::TrimmedCut70:
        return trimSpaces(cutTo(trimSpaces(newName), 70));
    }
    return newName;
}

using HandleOf = RecordHandle ModelHandles::*;

struct FieldStep
{
    HandleOf handle;
    const char *field;
    Written written;
    bool markEdited = false; // the row's recstate becomes "E" (a row marked "D" keeps its mark)
};

struct CascadeDef
{
    FieldStep master;        // the renamed record's own row
    const char *masterIndex; // the index its handle is left on
    std::vector<FieldStep> links;
    QString failText;
    bool exactMatch = false;           // names compare exactly, untrimmed (committee titles)
    bool nothingWithoutMaster = false; // an empty master table ends the rename at once
};

// A condition that finds the rows whose field holds `key` (trimmed, or exactly) through the field's
// index (built COLLATE NOCASE).
struct Condition
{
    QString sql;
    QVariantList params;
};

Condition holding(const QString &field, const QString &key, bool exact, bool ignoreCase)
{
    const QString f = quoted(field);
    if (exact) {
        return {f + " = ? COLLATE NOCASE" + (ignoreCase ? QString() : " AND " + f + " = ?"),
                ignoreCase ? QVariantList{key} : QVariantList{key, key}};
    }
    return {trimmedKeyCondition(f, "?", !ignoreCase), trimmedKeyParams(key)};
}

// The recstate of a row a rename edits, the row's columns named after prefix: "E", and a row marked
// deleted keeps its mark.
QString markedState(const QString &prefix)
{
    return "CASE WHEN trim(" + prefix + "recstate) = 'D' THEN " + prefix + "recstate ELSE 'E' END";
}

// Whether a rename writes a link row of the table named prefix: a row marked deleted keeps the
// old name while another record still holds it (oldKept, SQL).
QString writesLinkRow(const QString &prefix, const QString &oldKept)
{
    return "NOT (" + foundrow::markedDeleted(prefix) + " AND " + oldKept + ")";
}

// The one statement that writes a link field: the new value (SQL), the row's edited mark (SQL,
// none where the field asks for none) and the rows written.
QString linkFieldWrite(const QString &table, const QString &field, const QString &value, const QString &state,
                       const QString &rows)
{
    return "UPDATE " + table + " SET " + field + " = " + value + (state.isEmpty() ? QString() : ", recstate = " + state)
           + " WHERE " + rows;
}

// Thrown inside a cascade when the new name is held by another record: nothing is written and
// the user is told why.
struct Refused
{
    QString why;
};

class RenameRun
{
public:
    RenameRun(const CascadeDef &def, const QString &oldName, const QString &newName)
        : m_def(def)
        , m_old(oldName)
        , m_typed(newName)
        , m_new(foldKeySpaces(newName))
    {
    }

    // extra runs inside the transaction after the checks and before the rows are written.
    CascadeResult run(const std::function<void(RenameRun &)> &extra = {});
    // The checks and writes of run() inside the caller's transaction, for a cascade that carries
    // another one with it: a refusal throws Refused, a failure DbError; nothing is told.
    void perform(const std::function<void(RenameRun &)> &extra = {});
    bool changesName() const { return !IsSameName(m_old, m_typed); }
    // A record with no name yet (a row a new model starts with): no row links to it by its name.
    bool namesUntitled() const { return trimSpaces(m_old).isEmpty(); }
    // The checks of run() that need no model: why the rename is declined, in words for the user,
    // or empty.
    QString declined() const;
    // The reads and checks of perform() inside a transaction the caller holds, writing nothing:
    // a refusal throws Refused, a failure DbError; nothing is told.
    void plan();
    qint64 masterRow() const { return m_masterRow; }
    const QString &linkKey() const { return m_linkKey; }
    bool oldKeptByAnother() const { return m_oldKeptByAnother; }
    const QString &newName() const { return m_new; }

    // The rows of a table that link to the renamed record through the field.
    Condition linkCondition(const QString &field, bool tableHasState) const
    {
        Condition c = holding(field, m_linkKey, m_def.exactMatch, false);
        if (m_oldKeptByAnother && tableHasState)
            c.sql += " AND " + writesLinkRow(QString(), "1");
        return c;
    }

private:
    RecordHandle &handle(HandleOf h) const { return session().*h; }
    bool usable(const FieldStep &step) const
    {
        RecordHandle &h = handle(step.handle);
        return h.isOpen() && h.hasField(step.field);
    }
    QString keyFor(const QString &name) const { return m_def.exactMatch ? name : trimSpaces(name); }
    Database &databaseOf(RecordHandle &h) { return begin(h.database()); }
    Database &begin(Database *db);
    void findMaster();
    void findUntitled();
    QString refusal();
    void writeMaster();
    void writeLink(const FieldStep &step);

    const CascadeDef &m_def;
    const QString m_old;
    const QString m_typed;
    const QString m_new;
    QString m_linkKey;
    qint64 m_masterRow = -1;
    bool m_oldKeptByAnother = false;
    std::map<Database *, std::unique_ptr<Database::Transaction>> m_transactions;
    std::vector<Database *> m_order;
    bool m_joined = false; // the caller holds the transactions
};

Database &RenameRun::begin(Database *db)
{
    if (!m_joined && !m_transactions.count(db)) {
        m_transactions[db] = std::make_unique<Database::Transaction>(*db);
        m_order.push_back(db);
    }
    return *db;
}

void RenameRun::findMaster()
{
    m_linkKey = keyFor(m_old);
    if (!usable(m_def.master))
        return;
    RecordHandle &h = handle(m_def.master.handle);
    Database &db = databaseOf(h);
    const QString f = m_def.master.field;
    // The rows a seek under the old name finds; the one holding it exactly and live is preferred.
    const Condition c = holding(f, m_linkKey, m_def.exactMatch, true);
    const QList<QVariantList> rows = db.rows("SELECT _rowid_, " + quoted(f)
                                                 + (h.hasField("recstate") ? ", recstate" : ", NULL") + " FROM "
                                                 + quoted(h.tableName()) + " WHERE " + c.sql + " ORDER BY " + quoted(f)
                                                 + " COLLATE NOCASE, _rowid_",
                                             c.params);
    int best = -1;
    int bestRank = 4;
    for (int i = 0; i < rows.size(); ++i) {
        const bool exact = keyFor(rows.at(i).at(1).toString()) == m_linkKey;
        const int rank = (exact ? 0 : 2) + (isDeletedMark(rows.at(i).at(2)) ? 1 : 0);
        if (rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    if (best < 0)
        return;
    m_masterRow = rows.at(best).at(0).toLongLong();
    m_linkKey = keyFor(rows.at(best).at(1).toString());
    // Another record still under the old name (one deleted and then added again) keeps the link
    // rows that were marked deleted with it. Those holding the name exactly are among the rows
    // the seek found.
    m_oldKeptByAnother = false;
    for (int i = 0; i < rows.size() && !m_oldKeptByAnother; ++i)
        m_oldKeptByAnother = i != best && keyFor(rows.at(i).at(1).toString()) == m_linkKey;
}

// The untitled row being named: the one its handle stands on (the caller's record), else the only
// one the table holds. Refused where it cannot be told.
void RenameRun::findUntitled()
{
    m_linkKey.clear();
    m_masterRow = -1;
    if (!usable(m_def.master))
        throw Refused{"A name cannot be empty!"};
    RecordHandle &h = handle(m_def.master.handle);
    const QString f = quoted(m_def.master.field);
    QList<qint64> untitled;
    for (const QVariantList &row : databaseOf(h).rows("SELECT _rowid_ FROM " + quoted(h.tableName()) + " WHERE " + f
                                                      + " IS NULL OR trim(" + f + ") = '' ORDER BY _rowid_"))
        untitled << row.at(0).toLongLong();
    const qint64 current = h.isOpen() && h.hasCurrentRow() ? h.rowId() : -1;
    if (untitled.contains(current))
        m_masterRow = current;
    else if (untitled.size() == 1)
        m_masterRow = untitled.first();
    else
        throw Refused{"A name cannot be empty!"};
}

// Why the new name cannot be taken (another record, live or deleted, holds a name that reads as
// it does), or empty. The renamed record's own row never refuses it: "sales" renames "Sales".
QString RenameRun::refusal()
{
    if (!usable(m_def.master))
        return {};
    RecordHandle &h = handle(m_def.master.handle);
    Database &db = databaseOf(h);
    const QString stored = trimSpaces(valueFor(m_def.master.written, m_new));
    return heldByRefusal(keyHolders(db, h.tableName(), m_def.master.field, stored, m_masterRow), stored);
}

void RenameRun::writeMaster()
{
    if (m_masterRow < 0)
        return;
    const FieldStep &step = m_def.master;
    RecordHandle &h = handle(step.handle);
    const bool mark = step.markEdited && h.hasField("recstate");
    databaseOf(h).exec(linkFieldWrite(quoted(h.tableName()), quoted(step.field), "?",
                                      mark ? markedState(QString()) : QString(), "_rowid_ = ?"),
                       {valueFor(step.written, m_new), m_masterRow});
}

void RenameRun::writeLink(const FieldStep &step)
{
    if (!usable(step))
        return; // a table or field this model lacks holds no links
    RecordHandle &h = handle(step.handle);
    const bool hasState = h.hasField("recstate");
    const Condition c = linkCondition(step.field, hasState);
    databaseOf(h).exec(linkFieldWrite(quoted(h.tableName()), quoted(step.field), "?",
                                      step.markEdited && hasState ? markedState(QString()) : QString(), c.sql),
                       QVariantList{valueFor(step.written, m_new)} + c.params);
}

QString RenameRun::declined() const
{
    // Every link must still name the record: a placeholder or a name its links cannot hold whole
    // is refused.
    return keyRefusal(m_new);
}

void RenameRun::plan()
{
    m_joined = true;
    findMaster();
    if (const QString why = refusal(); !why.isEmpty())
        throw Refused{why};
}

CascadeResult RenameRun::run(const std::function<void(RenameRun &)> &extra)
{
    ModelSession &s = session();
    if (!changesName())
        return CascadeResult::Done;
    if (!s.isWritable())
        return CascadeResult::Declined;
    if (const QString why = declined(); !why.isEmpty()) {
        Prompt::current().tell("The Travonel", why);
        return CascadeResult::Declined;
    }
    try {
        perform(extra);
    } catch (const Refused &refused) {
        m_transactions.clear(); // no lock is held while the user reads the message
        Prompt::current().tell("The Travonel", refused.why);
        return CascadeResult::Declined;
    } catch (const std::exception &e) {
        m_transactions.clear(); // rolls back
        tellFailure(m_def.failText, e);
        return CascadeResult::Failed;
    }
    m_transactions.clear();
    // Leave the record's own handle on its key index and on the renamed row, for the callers
    // that go on to write its other fields.
    try {
        RecordHandle &h = handle(m_def.master.handle);
        if (h.isOpen()) {
            h.setIndex(m_def.masterIndex);
            if (m_masterRow >= 0)
                h.goToRow(m_masterRow);
        }
    } catch (const DbError &) {
    }
    return CascadeResult::Done;
}

void RenameRun::perform(const std::function<void(RenameRun &)> &extra)
{
    ModelSession &s = session();
    if (!s.isOpen())
        throw DbError("No model is open.", DbError::NotOpen);
    begin(s.dbModel.get()); // the model's own transaction comes first
    RecordHandle &master = handle(m_def.master.handle);
    if (m_def.nothingWithoutMaster && (!master.isOpen() || master.recordCount() == 0))
        return;
    if (namesUntitled()) {
        // The record takes the name; a blank in a link row names nothing, so nothing is carried (nor
        // is an objective's own process renamed: the blank process is another record).
        findUntitled();
        if (const QString why = refusal(); !why.isEmpty())
            throw Refused{why};
        writeMaster();
    } else {
        findMaster();
        if (const QString why = refusal(); !why.isEmpty())
            throw Refused{why};
        if (extra)
            extra(*this);
        writeMaster();
        for (const FieldStep &step : m_def.links)
            writeLink(step);
    }
    // The side databases (the finance file) first: the model's commit comes last.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        m_transactions.at(*it)->commit();
}

const QString kContact = "  Please contact " + Support::bracketed() + "!";

const CascadeDef &departmentCascade()
{
    static const CascadeDef def{{&ModelHandles::rsDepartments, "dept_title", Written::Trimmed, true},
                                "title",
                                {
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::Trimmed},
                                    {&ModelHandles::rsMember, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsDeptProcess, "dept_title", Written::TrimmedCut200},
                                    {&ModelHandles::rsDepartments, "Parent", Written::Trimmed, true},
                                    {&ModelHandles::rsZerv, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsDeptObjective, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcess, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsKPIs, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsDeptResource, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::Trimmed},
                                    {&ModelHandles::rsDeptCustomer, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsInternalComms, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsOrganisationStructure, "dest_entity", Written::AsPassed},
                                    {&ModelHandles::rsOrganisationStructure, "source_entity", Written::AsPassed},
                                    {&ModelHandles::rsInternalComms, "dest_entity", Written::Trimmed},
                                    {&ModelHandles::rsOrgBudget, "donating", Written::AsPassed},
                                    {&ModelHandles::rsOrgBudget, "receiving", Written::AsPassed},
                                    // The rows that the pads, lists and windows still seek by the department's title: left
                                    // behind, they would be lost to the department under its new one.
                                    {&ModelHandles::rsDeptCommittee, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsISITRel, "Dest", Written::Trimmed},
                                    {&ModelHandles::rsProcessSupplier, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcessSupplier, "supplier", Written::Trimmed},
                                    {&ModelHandles::rsProcessIT, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsSwimLaneOwner, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsDocumentRegister, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcessKPI, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsProcessResource, "dept_title", Written::Trimmed},
                                    {&ModelHandles::rsStakeholder, "Parent", Written::Trimmed},
                                    {&ModelHandles::rsResources, "supplier", Written::Trimmed},
                                    {&ModelHandles::rsResources, "alternatesupplier", Written::Trimmed},
                                    {&ModelHandles::rsDiagramNotes, "diagram", Written::Trimmed},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                "There was an error editing Department Data!  If fault persists please contact "
                                    + Support::bracketed() + "!"};
    return def;
}

const CascadeDef &processCascade()
{
    static const CascadeDef
        def{{&ModelHandles::rsProcess, "process_name", Written::Trimmed},
            "process_name",
            {
                {&ModelHandles::rsProcess, "parent_process", Written::Trimmed, true},
                {&ModelHandles::rsProcessOr, "process_name", Written::AsPassed},
                {&ModelHandles::rsDeptProcess, "process_name", Written::Trimmed},
                {&ModelHandles::rsDeptProcess, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessCustomer, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessCustomer, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessKPI, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessKPI, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessPurpose, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessRelations, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                {&ModelHandles::rsProcessRelations, "dest_entity", Written::Trimmed},
                {&ModelHandles::rsProcessResource, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessResource, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessInventory, "process_name", Written::Cut200},
                {&ModelHandles::rsProcessInventory, "parent_process", Written::Cut200},
                {&ModelHandles::rsProcessInTransitInventory, "Source", Written::Cut200},
                {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::Cut200},
                {&ModelHandles::rsProcessInTransitInventory, "parent_process", Written::Cut200},
                {&ModelHandles::rsProcessInTransitInventory, "process_name", Written::Cut200},
                {&ModelHandles::rsSwimLane, "parent_process", Written::TrimmedCut200},
                {&ModelHandles::rsSwimLaneOwner, "parent_process", Written::TrimmedCut200},
                // The tables the purge visits too: a rename that left them behind would orphan their rows.
                {&ModelHandles::rsProcessObjective, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessObjective, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessSupplier, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessSupplier, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessDefectList, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessDefectList, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessFMEA, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessFMEA, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessIT, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessIT, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessRisk, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessRisk, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessStakeholder, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessStakeholder, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessStore, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessStore, "parent_process", Written::Trimmed},
                {&ModelHandles::rsProcessAudit, "process_name", Written::Trimmed},
                {&ModelHandles::rsProcessAudit, "parent_process", Written::Trimmed},
                // A Top Process's documents and notes, and the documents linked to the process.
                {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::TrimmedCut200},
                {&ModelHandles::rsDocumentRegister, "parent_process", Written::Trimmed},
                {&ModelHandles::rsDocumentList, "LinkedTo", Written::Trimmed},
                {&ModelHandles::rsDiagramNotes, "diagram", Written::Trimmed},
            },
            QString("There was an error editing Process title!") + kContact};
    return def;
}

const CascadeDef &kpiCascade()
{
    static const CascadeDef def{{&ModelHandles::rsKPIs, "Name", Written::TrimmedCut200},
                                "name",
                                {
                                    {&ModelHandles::rsZerv, "Name", Written::TrimmedCut200},
                                    {&ModelHandles::rsKPILink, "parent_kpi", Written::TrimmedCut200},
                                    {&ModelHandles::rsKPILink, "child_kpi", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::AsPassed},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsProcessKPI, "Name", Written::TrimmedCut200},
                                    {&ModelHandles::rsResourceCard, "Name", Written::TrimmedCut200},
                                    {&ModelHandles::rsKPIs, "kpi_parent", Written::TrimmedCut200},
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::Trimmed},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                QString("There was an error editing Indicator title!") + kContact};
    return def;
}

const CascadeDef &resourceCascade()
{
    static const CascadeDef def{{&ModelHandles::rsResources, "res_desc", Written::AsPassed},
                                "description",
                                {
                                    {&ModelHandles::rsProcessResource, "res_desc", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::Trimmed},
                                    {&ModelHandles::rsDeptResource, "res_desc", Written::Trimmed},
                                    {&ModelHandles::rsStoreInventory, "res_desc", Written::Cut200},
                                    {&ModelHandles::rsProcessInventory, "res_desc", Written::Cut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "res_desc", Written::Cut200},
                                    {&ModelHandles::rsResourceCard, "res_desc", Written::Trimmed},
                                    {&ModelHandles::rsMember, "res_desc", Written::Trimmed},
                                    {&ModelHandles::rsResources, "parentresource", Written::Trimmed},
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::Trimmed},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                QString("There was an error editing Resource title!") + kContact};
    return def;
}

const CascadeDef &committeeCascade()
{
    static const CascadeDef def{{&ModelHandles::rsCommittee, "committee_title", Written::AsPassed},
                                "committee_title",
                                {
                                    {&ModelHandles::rsDeptCommittee, "committee_title", Written::AsPassed},
                                    {&ModelHandles::rsCommitteeMember, "committee_title", Written::AsPassed},
                                },
                                QString("There was an error editing Committee title!") + kContact,
                                true,
                                true};
    return def;
}

const CascadeDef &isitCascade()
{
    // The caller has written the system's new title; the acronym follows it, and so do the rows
    // that name the system by its title.
    static const CascadeDef def{{&ModelHandles::rsISIT, "acronym", Written::TrimmedCut30},
                                "acronym",
                                {
                                    {&ModelHandles::rsISITRel, "Source", Written::Trimmed},
                                    {&ModelHandles::rsProcessIT, "Title", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::Trimmed},
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::Trimmed},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                QString("There was an error editing IS/IT acronym!") + kContact};
    return def;
}

const CascadeDef &customerCascade()
{
    static const CascadeDef def{{&ModelHandles::rsCustomer, "customer", Written::AsPassed},
                                "customer",
                                {
                                    {&ModelHandles::rsProcessCustomer, "customer", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "parent_process", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::Trimmed},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::Trimmed},
                                    // The departments' allocations of the customer, which the pads draw it by.
                                    {&ModelHandles::rsDeptCustomer, "customer", Written::Trimmed},
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::Trimmed},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                "There was an error in Edit Customer Title!"};
    return def;
}

const CascadeDef &storeCascade()
{
    static const CascadeDef def{{&ModelHandles::rsStore, "storetitle", Written::TrimmedCut200},
                                "storetitle",
                                {
                                    {&ModelHandles::rsStoreInventory, "storetitle", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessStore, "storetitle", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessRelations, "source_entity", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessRelations, "dest_entity", Written::TrimmedCut200},
                                    {&ModelHandles::rsDocumentRegister, "LinkedTo", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Source", Written::TrimmedCut200},
                                    {&ModelHandles::rsProcessInTransitInventory, "Dest", Written::TrimmedCut200},
                                },
                                QString("There was an error editing Store title!") + kContact};
    return def;
}

const CascadeDef &objectiveCascade()
{
    // The objective's row and the links that name the objective; its own process (the one that
    // bears its name) follows through the process cascade.
    static const CascadeDef def{{&ModelHandles::rsObjectives, "objective_name", Written::TrimmedCut70},
                                "objective_name",
                                {
                                    {&ModelHandles::rsProcess, "objective_name", Written::TrimmedCut70},
                                    {&ModelHandles::rsDeptObjective, "objective_name", Written::TrimmedCut70},
                                    {&ModelHandles::rsObjectiveCSF, "objective_name", Written::TrimmedCut70},
                                    {&ModelHandles::rsProcessObjective, "objective_name", Written::TrimmedCut70},
                                },
                                Support::contactFault()};
    return def;
}

int g_togetherFrom = 1;
size_t g_firstPart = 200;
constexpr double kPartMs = 500;

// Names compare as the cascades' checks do: as a reader reads them.
QString batchKey(const QString &name)
{
    return readerKey(name);
}

using Planned = std::vector<std::unique_ptr<RenameRun>>;

// Empties a table row by row: a delete of a whole table goes unheard by the connection's update
// hook and so has the reader's keys of every name read again (ReaderKeys). A single rename empties
// only its table of renames so; the written rows of many renames go at once, cheaper than row by row.
const QString kEveryRow = QStringLiteral(" WHERE 1");

// Runs a statement that each part of the renames repeats, compiled once.
void execPrepared(Database &db, const QString &sql)
{
    try {
        SQLite::Statement &st = db.prepare(sql);
        StatementScope scope(st);
        st.exec();
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, db.path());
    }
}

// The written forms of the renames being made, keyed by the name their link rows hold, in a
// temporary table of each database written: each step is then one statement. The tables stay with
// the connection, emptied before each use: made again for every rename, they would have every
// statement that reads them compiled again.
class RenameTable
{
public:
    // The renames that the next statements make.
    void hold(Planned::const_iterator first, Planned::const_iterator last)
    {
        m_first = first;
        m_last = last;
        ++m_generation;
    }

    // The table of db, holding the renames held.
    void fill(Database &db)
    {
        int &filled = m_filled[&db]; // 0 until the first use of this run
        if (filled == m_generation)
            return;
        if (filled == 0) {
            execPrepared(db, "CREATE TEMP TABLE IF NOT EXISTS zerv_renamed (linkkey TEXT PRIMARY KEY, master INTEGER, "
                             "kept INTEGER, v0 TEXT, v1 TEXT, v2 TEXT, v3 TEXT, v4 TEXT, v5 TEXT)");
            execPrepared(db, "CREATE INDEX IF NOT EXISTS temp.zerv_renamed_master ON zerv_renamed (master)");
            execPrepared(
                db, "CREATE TEMP TABLE IF NOT EXISTS zerv_written (id INTEGER PRIMARY KEY, value TEXT, state TEXT)");
        }
        filled = m_generation;
        execPrepared(db, "DELETE FROM temp.zerv_renamed" + kEveryRow);
        SQLite::Statement &st = db.prepare("INSERT INTO temp.zerv_renamed VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (auto r = m_first; r != m_last; ++r) {
            StatementScope scope(st);
            bindVariant(st, 1, (*r)->linkKey());
            if ((*r)->masterRow() >= 0)
                st.bind(2, static_cast<int64_t>((*r)->masterRow()));
            else
                st.bind(2);
            st.bind(3, (*r)->oldKeptByAnother() ? 1 : 0);
            for (int w = 0; w < 6; ++w)
                bindVariant(st, 4 + w, valueFor(Written(w), (*r)->newName()));
            st.exec();
        }
    }

private:
    Planned::const_iterator m_first;
    Planned::const_iterator m_last;
    int m_generation = 0;
    std::map<Database *, int> m_filled;
};

// Whether an index of the table begins with the field, compared in any letter case.
bool leadsNoCaseIndex(Database &db, const QString &table, const QString &field)
{
    for (const QVariantList &index : db.rows("SELECT name FROM pragma_index_list(?)", {table})) {
        const QList<QVariantList> first = db.rows("SELECT name, coll FROM pragma_index_xinfo(?) WHERE seqno = 0",
                                                  {index.at(0)});
        if (!first.isEmpty() && first.first().at(0).toString().compare(field, Qt::CaseInsensitive) == 0
            && first.first().at(1).toString().compare("NOCASE", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString column(Written written)
{
    return "v" + QString::number(int(written));
}

using Renames = std::vector<std::pair<QString, QString>>;

// The department cascade, for one rename or many: the checks and reads of each rename in the order
// given (none of them sees another's rows: DepartmentRenames::canTake), then one statement per
// table and field for all of them, in one transaction. Inside a caller's transaction the renames
// take a savepoint only with ownSavepoint: for many renames it would copy every page they change
// once more, and the caller that makes them so rolls back on a failure. The user is told of a
// declined rename once the transaction has ended, so that no lock is held while it is read. A
// failure is told once; every rename that was to be written, and every one not tried, answers
// Failed.
class DepartmentRenameRun
{
public:
    DepartmentRenameRun(const Renames &renames, const std::function<void(int)> &done, bool ownSavepoint)
        : m_renames(renames)
        , m_done(done)
        , m_ownSavepoint(ownSavepoint)
        , m_results(renames.size(), CascadeResult::Failed) // until committed
    {
    }

    std::vector<CascadeResult> run()
    {
        try {
            plan();
            writeInParts();
            // The side databases (the finance file) first: the model's commit comes last.
            for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
                m_transactions.at(*it)->commit();
        } catch (const std::exception &e) {
            m_transactions.clear(); // rolls back
            tellDeclined();
            tellFailure(m_def.failText, e);
            return m_results;
        }
        m_transactions.clear();
        finish();
        return m_results;
    }

private:
    // Step 1, each rename in the order given: one that changes nothing is done, one the model or its
    // name refuses is declined; the others' rows are read (the renamed record, whether another still
    // holds the old name) and they are planned.
    void plan()
    {
        for (size_t i = 0; i < m_renames.size(); ++i) {
            auto run = std::make_unique<RenameRun>(m_def, m_renames[i].first, m_renames[i].second);
            if (!run->changesName()) {
                m_results[i] = CascadeResult::Done;
                continue;
            }
            if (!m_s.isWritable()) {
                m_results[i] = CascadeResult::Declined;
                continue;
            }
            const QString why = run->namesUntitled() ? QStringLiteral("A name cannot be empty!") : run->declined();
            if (!why.isEmpty()) {
                m_declined.append(why);
                m_results[i] = CascadeResult::Declined;
                continue;
            }
            if (!m_s.isOpen())
                throw DbError("No model is open.", DbError::NotOpen);
            begin(m_s.dbModel.get()); // the model's own transaction comes first
            try {
                run->plan();
            } catch (const Refused &refused) {
                m_declined.append(refused.why);
                m_results[i] = CascadeResult::Declined;
                continue;
            }
            m_planned.push_back(std::move(run));
            m_indexOf.push_back(i);
        }
        m_heads.resize(m_planned.size());
    }

    // Step 2, the planned renames in parts of about half a second each, so that the caller can tell
    // how far it got: each part costs one pass over the tables besides its rows.
    void writeInParts()
    {
        size_t part = g_firstPart;
        for (auto first = m_planned.cbegin(); first != m_planned.cend();) {
            QElapsedTimer clock;
            clock.start();
            const auto last = first + qint64(std::min(part, size_t(m_planned.cend() - first)));
            writePart(first, last);
            const size_t made = size_t(last - first);
            first = last;
            if (m_done)
                m_done(first == m_planned.cend() ? int(m_renames.size())
                                                 : int(m_indexOf[size_t(first - m_planned.cbegin()) - 1]) + 1);
            const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
            part = std::clamp(size_t(double(made) * kPartMs / double(ms)), g_firstPart, size_t(1) << 20);
        }
    }

    // One part: the heads its renamed departments are parents of, their own rows, then every field
    // that names a department.
    void writePart(Planned::const_iterator first, Planned::const_iterator last)
    {
        m_table.hold(first, last);
        m_held = size_t(last - first);
        noteHeads(first, last);
        writeField(m_def.master, true);
        for (const FieldStep &step : m_def.links)
            writeField(step, false);
    }

    // A renamed department's child that is the organisation's head names it in the settings (the
    // last one in the parent index wins), under its title as it stands when that rename is made: a
    // head renamed before it in the same part takes its new title.
    void noteHeads(Planned::const_iterator first, Planned::const_iterator last)
    {
        RecordHandle &h = m_s.rsDepartments;
        const auto parent = std::find_if(m_def.links.cbegin(), m_def.links.cend(), [](const FieldStep &step) {
            return step.handle == &ModelHandles::rsDepartments && QLatin1String(step.field) == QLatin1String("Parent");
        });
        if (parent == m_def.links.cend() || !h.isOpen() || !h.hasField("Parent") || !h.hasField("layer_desc"))
            return;
        Database &db = *h.database();
        m_table.fill(db);
        std::map<QString, std::pair<qint64, QString>> headOf; // by the name renamed from
        // Any letter case of "head" (the LIKE) holds every spelling of the organisational head.
        for (const QVariantList &row :
             db.rows("SELECT * FROM ("
                     + picked(db, *parent, false,
                              "r.linkkey AS k, t._rowid_ AS id, t.dept_title AS title, t.layer_desc AS layer, "
                              "t.Parent AS parent")
                     + ") WHERE layer LIKE '%head%' ORDER BY parent COLLATE NOCASE, id")) {
            if (trimSpaces(row.at(3).toString().toUpper()) == QLatin1String(kOrgHead))
                headOf[row.at(0).toString()] = {row.at(1).toLongLong(), trimSpaces(row.at(2).toString())};
        }
        std::map<qint64, QString> renamedRow; // the rows the part's renames made so far write, and their titles
        for (auto r = first; r != last; ++r) {
            if (const auto head = headOf.find((*r)->linkKey()); head != headOf.end()) {
                const auto renamed = renamedRow.find(head->second.first);
                m_heads[size_t(r - m_planned.cbegin())] = renamed != renamedRow.end() ? renamed->second
                                                                                      : head->second.second;
            }
            if ((*r)->masterRow() >= 0)
                renamedRow[(*r)->masterRow()] = trimSpaces(valueFor(m_def.master.written, (*r)->newName()));
        }
    }

    // One field of a table: the rows the part's renames pick take their new names (and an edited
    // mark where the field asks for one).
    void writeField(const FieldStep &step, bool master)
    {
        RecordHandle &h = m_s.*step.handle;
        if (!h.isOpen() || !h.hasField(step.field))
            return; // a table or field this model lacks holds no links
        Database &db = begin(h.database());
        m_table.fill(db);
        const QString t = quoted(h.tableName());
        const QString f = quoted(step.field);
        const bool mark = step.markEdited && h.hasField("recstate");
        if (m_held == 1) {
            // One rename: its value is the same for every row, which is written as it is found.
            execPrepared(db, linkFieldWrite(t, f, "(SELECT " + column(step.written) + " FROM temp.zerv_renamed)",
                                            mark ? markedState(QString()) : QString(),
                                            "_rowid_ IN (" + picked(db, step, master, "t._rowid_") + ")"));
            return;
        }
        // The rows to write, and what each gets, are picked into a table of their own first: a
        // statement that calls a function (trim) while it writes many rows keeps a journal of its
        // own, a copy of every page it changes that the transaction changed before, and the write
        // that follows calls none.
        execPrepared(db, "DELETE FROM temp.zerv_written");
        execPrepared(db, "INSERT OR IGNORE INTO temp.zerv_written "
                             + picked(db, step, master,
                                      "t._rowid_, r." + column(step.written) + ", "
                                          + (mark ? markedState("t.") : QString("NULL"))));
        const QString written = " FROM temp.zerv_written WHERE id = " + t + "._rowid_)";
        execPrepared(db, linkFieldWrite(t, f, "(SELECT value" + written, mark ? "(SELECT state" + written : QString(),
                                        "_rowid_ IN (SELECT id FROM temp.zerv_written)"));
    }

    // The rows of the step's table that the part's renames write, as a SELECT of columns from the
    // rename r and the table's row t: the renamed departments' own rows, or the rows whose field
    // holds a renamed title with blanks around it cut (holding() in one statement for all of them).
    QString picked(Database &db, const FieldStep &step, bool master, const QString &columns)
    {
        RecordHandle &h = m_s.*step.handle;
        const QString t = quoted(h.tableName());
        const QString f = quoted(step.field);
        const QString select = "SELECT " + columns + " FROM ";
        if (master)
            return select + "temp.zerv_renamed r CROSS JOIN " + t + " t ON t._rowid_ = r.master";
        // A row marked deleted keeps the old name while another record still holds it.
        const QString holds = "trim(t." + f + ") = r.linkkey"
                              + (h.hasField("recstate") ? " AND " + writesLinkRow("t", "r.kept <> 0") : QString());
        // Through the field's index, a seek per name (its own range) and one range of the values
        // that begin with a blank; without one, a pass over the table. One name is sought so
        // whatever the table holds.
        if (m_held == 1 || leadsIndex(db, h.tableName(), step.field))
            return select + "temp.zerv_renamed r CROSS JOIN " + t + " t ON " + keyRange("t." + f, "r.linkkey")
                   + " WHERE " + holds + " UNION ALL " + select + t + " t CROSS JOIN temp.zerv_renamed r ON " + holds
                   + " WHERE " + blankFirstRange("t." + f);
        return select + t + " t CROSS JOIN temp.zerv_renamed r ON " + holds;
    }

    bool leadsIndex(Database &db, const QString &table, const QString &field)
    {
        const auto key = std::make_tuple(&db, table, field);
        auto indexed = m_leadsIndex.find(key);
        if (indexed == m_leadsIndex.end())
            indexed = m_leadsIndex.emplace(key, leadsNoCaseIndex(db, table, field)).first;
        return indexed->second;
    }

    Database &begin(Database *db)
    {
        if (!m_transactions.count(db) && (m_ownSavepoint || db->transactionDepth() == 0)) {
            m_transactions[db] = std::make_unique<Database::Transaction>(*db);
            m_order.push_back(db);
        }
        return *db;
    }

    void tellDeclined()
    {
        for (const QString &why : std::as_const(m_declined))
            Prompt::current().tell("The Travonel", why);
    }

    // Step 3, once committed: the answers, the heads' names in the settings, the refusals told, and
    // the department handle, as after the last rename alone, on its title index and that row.
    void finish()
    {
        for (size_t k = 0; k < m_planned.size(); ++k) {
            m_results[m_indexOf[k]] = CascadeResult::Done;
            if (m_heads[k])
                Settings::setValue("Org head", "Name", *m_heads[k]);
        }
        tellDeclined();
        if (m_done)
            m_done(int(m_renames.size()));
        try {
            RecordHandle &h = m_s.rsDepartments;
            if (!m_planned.empty() && h.isOpen()) {
                h.setIndex(m_def.masterIndex);
                if (m_planned.back()->masterRow() >= 0)
                    h.goToRow(m_planned.back()->masterRow());
            }
        } catch (const DbError &) {
        }
    }

    const Renames &m_renames;
    const std::function<void(int)> &m_done;
    const bool m_ownSavepoint;
    ModelSession &m_s = session();
    const CascadeDef &m_def = departmentCascade();
    std::vector<CascadeResult> m_results;
    Planned m_planned;
    std::vector<size_t> m_indexOf;               // of each planned rename among the renames
    std::vector<std::optional<QString>> m_heads; // of the planned renames
    QStringList m_declined;
    std::map<Database *, std::unique_ptr<Database::Transaction>> m_transactions;
    std::vector<Database *> m_order;
    RenameTable m_table;
    size_t m_held = 0; // renames in the part being written
    std::map<std::tuple<Database *, QString, QString>, bool> m_leadsIndex;
};

std::vector<CascadeResult> renameDepartments(const Renames &renames, const std::function<void(int)> &done,
                                             bool ownSavepoint)
{
    return DepartmentRenameRun(renames, done, ownSavepoint).run();
}

} // namespace

RenameFailuresToldByCaller::RenameFailuresToldByCaller()
{
    if (g_failuresToCaller++ == 0)
        g_failureReason.clear();
}

QString RenameFailuresToldByCaller::reason()
{
    return g_failureReason;
}

RenameFailuresToldByCaller::~RenameFailuresToldByCaller()
{
    --g_failuresToCaller;
}

bool DepartmentRenames::touches(const QString &name) const
{
    // Asked once per department a save walks, mostly with none held.
    return !m_keys.isEmpty() && m_keys.contains(batchKey(name));
}

void DepartmentRenames::add(const QString &oldTitle, const QString &newTitle)
{
    m_renames.emplace_back(oldTitle, newTitle);
    m_keys.insert(batchKey(oldTitle));
    m_keys.insert(batchKey(newTitle));
}

int DepartmentRenames::togetherFrom()
{
    return g_togetherFrom;
}

void DepartmentRenames::setTogetherFrom(int renames, int firstPart)
{
    g_togetherFrom = renames;
    g_firstPart = size_t(std::max(firstPart, 1));
}

std::vector<CascadeResult> DepartmentRenames::run(const std::function<void(int)> &done)
{
    Renames renames;
    renames.swap(m_renames);
    m_keys.clear();
    if (int(renames.size()) >= g_togetherFrom)
        return renameDepartments(renames, done, false);
    // Each alone, for the tests that compare the two.
    std::vector<CascadeResult> results(renames.size(), CascadeResult::Failed);
    for (size_t i = 0; i < renames.size(); ++i) {
        results[i] = RenameDepartment(renames[i].first, renames[i].second);
        if (done)
            done(int(i + 1));
        // The failure was told; what the rest would meet (a full disk) is not told again.
        if (results[i] == CascadeResult::Failed)
            break;
    }
    return results;
}

bool IsSameName(const QString &oldName, const QString &newName)
{
    const QString old = trimSpaces(oldName);
    return old == trimSpaces(newName) || old == trimSpaces(foldKeySpaces(newName));
}

bool RenamesRecord(const QString &held, const QString &box, const QString &stored)
{
    return stored != trimSpaces(held) && !IsSameName(held, box);
}

CascadeResult RenameDepartment(const QString &oldTitle, const QString &newTitle)
{
    return renameDepartments({{oldTitle, newTitle}}, {}, true).front();
}

CascadeResult RenameProcess(const QString &oldName, const QString &newName)
{
    return RenameRun(processCascade(), oldName, newName).run();
}

CascadeResult RenameObjective(const QString &oldName, const QString &newName)
{
    RenameRun run(objectiveCascade(), oldName, newName);
    return run.run([&](RenameRun &) {
        RenameRun own(processCascade(), oldName, ObjectiveNameAsStored(newName));
        if (own.changesName())
            own.perform();
    });
}

QString ObjectiveNameAsStored(const QString &name)
{
    return valueFor(Written::TrimmedCut70, foldKeySpaces(name));
}

CascadeResult RenameKPI(const QString &oldName, const QString &newName)
{
    return RenameRun(kpiCascade(), oldName, newName).run();
}

CascadeResult RenameResource(const QString &oldName, const QString &newName)
{
    return RenameRun(resourceCascade(), oldName, newName).run();
}

CascadeResult RenameCommittee(const QString &oldTitle, const QString &newTitle)
{
    return RenameRun(committeeCascade(), oldTitle, newTitle).run();
}

CascadeResult RenameISIT(const QString &oldAcronym, const QString &newAcronym)
{
    return RenameRun(isitCascade(), oldAcronym, newAcronym).run();
}

CascadeResult RenameCustomer(const QString &oldName, const QString &newName)
{
    return RenameRun(customerCascade(), oldName, newName).run();
}

CascadeResult RenameStore(const QString &oldTitle, const QString &newTitle)
{
    RenameRun run(storeCascade(), oldTitle, newTitle);
    return run.run([&](RenameRun &r) {
        // A store placed on a model under the new title is held even when the list lacks it; its
        // own places, under any name that reads as its own, are not another's.
        RecordHandle &placed = session().rsProcessStore;
        if (!placed.isOpen())
            return;
        const QString stored = valueFor(Written::TrimmedCut200, foldKeySpaces(newTitle));
        QList<NameHolder> others = keyHolders(*placed.database(), "tblProcessStore", "storetitle", stored);
        const QString own = readerKey(r.linkKey());
        others.removeIf([&own](const NameHolder &h) { return readerKey(h.text) == own; });
        if (!others.isEmpty())
            throw Refused{alreadyExistsText(stored, others.first().text)};
    });
}

CascadeResult RenameLaneOwner(const QString &topProcess, const QString &dept, const QString &oldName,
                              const QString &typedName)
{
    const QString newName = foldKeySpaces(typedName);
    ModelSession &s = session();
    if (IsSameName(oldName, typedName))
        return CascadeResult::Done;
    if (!s.isWritable())
        return CascadeResult::Declined;
    if (const QString why = keyRefusal(newName); !why.isEmpty() || trimSpaces(oldName).isEmpty()) {
        Prompt::current().tell("The Travonel", why.isEmpty() ? QString("A name cannot be empty!") : why);
        return CascadeResult::Declined;
    }
    const QString stored = trimSpaces(newName);
    const QString owners
        = "SELECT _rowid_, laneowner FROM tblSwimLaneOwner WHERE parent_process = ? COLLATE NOCASE AND "
          "dept_title = ? COLLATE NOCASE";
    const QVariantList model{trimSpaces(topProcess), trimSpaces(dept)};
    try {
        Database &db = s.writableDatabase();
        Database::Transaction transaction(db);
        const QVariant row = db.scalar(owners + " AND laneowner = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1",
                                       model + QVariantList{trimSpaces(oldName)});
        if (!row.isValid())
            return CascadeResult::Done;
        // The model's other lane owners, compared as a reader reads them.
        const QList<NameHolder> others = holdersAmong(db.rows(owners + " AND _rowid_ <> ?", model + QVariantList{row}),
                                                      stored);
        if (!others.isEmpty()) {
            transaction.rollback();
            Prompt::current().tell("The Travonel", alreadyExistsText(stored, others.first().text));
            return CascadeResult::Declined;
        }
        db.exec("UPDATE tblSwimLaneOwner SET laneowner = ? WHERE _rowid_ = ?", {stored, row});
        transaction.commit();
    } catch (const std::exception &e) {
        tellFailure(QString("There was an error editing the lane owner!") + kContact, e);
        return CascadeResult::Failed;
    }
    return CascadeResult::Done;
}

} // namespace zerv
