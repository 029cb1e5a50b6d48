/*
 * Decides whether a name about to be added is free, held by a live row, or held by a deleted row
 * that the user may bring back. The public functions only pick a handle, an index and whether to
 * announce a duplicate; check() does the rest for them all. Besides its result it leaves the
 * handle standing on the row it found, which addRecord reads afterwards to report the row.
 */
#include "model/readdchecks.h"

#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/schema.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

using HandleOf = RecordHandle ModelHandles::*;

struct CheckDef
{
    HandleOf handle;
    // An index name, which need not be the name of a field; the field searched is the index's
    // first column.
    const char *index;
    // When false, a live duplicate is only returned as InUse and telling the user is left to the
    // caller.
    bool announceLive;
};

ReAddResult check(const CheckDef &def, const QString &name)
{
    ModelSession &s = session();
    // The same folded and trimmed key serves the refusal, the search and the messages.
    const QString key = trimSpaces(foldKeySpaces(name));
    if (const QString why = keyRefusal(key); !why.isEmpty()) {
        Prompt::current().tell("The Travonel", why);
        return ReAddResult::Failed;
    }
    try {
        RecordHandle &h = s.*def.handle;
        if (!h.isOpen())
            throw DbError(QString("The table \"%1\" is not open.").arg(h.tableName()), DbError::NotOpen);
        // An empty table holds no namesake, so nothing is searched and the handle keeps its index.
        if (h.recordCount() == 0)
            return ReAddResult::Free;
        h.setIndex(def.index);
        const IndexDef *index = h.table()->index(def.index);
        // The records whose names read as this one does, in row order.
        const QList<NameHolder> rows = keyHolders(*h.database(), h.tableName(), index->columns.first(), key);
        if (rows.isEmpty())
            return ReAddResult::Free;
        // One deleted and then added again leaves two rows: the live one is the record, and of
        // two live ones the one spelt as typed.
        QList<NameHolder> live = rows;
        // With rows 4 (D) and 9 (A) only 9 stays in live, so the answer is InUse and no restore is
        // offered.
        live.removeIf([](const NameHolder &row) { return isDeletedMark(row.state); });
        if (!live.isEmpty()) {
            h.goToRow(preferredHolder(live, key));
            if (def.announceLive)
                Prompt::current().tell("The Travonel", heldByRefusal(live, key));
            return ReAddResult::InUse;
        }
        // Only deleted rows are left here; the handle moves to the first before the question, so
        // it stands there after a No too.
        h.goToRow(rows.first().row);
        if (!s.isWritable() || h.database()->isReadOnly())
            return ReAddResult::Failed; // a read-only model offers no restore
        if (!Prompt::current().ask("The Travonel", key
                                                       + " already exists but has previously been deleted, do you "
                                                         "want to restore it?"))
            return ReAddResult::KeptDeleted;
        h.edit();
        // Only the state is written, so the row comes back with its old spelling and other fields,
        // not with the name as typed.
        h.setValue("recstate", "A");
        h.update();
        return ReAddResult::Restored;
    } catch (const DbError &e) {
        Prompt::current().tell("Travonel", key + " could not be checked or restored: " + e.message(),
                               Prompt::Icon::Warning);
        return ReAddResult::Failed;
    }
}

} // namespace

QString keptDeletedMessage(const QString &name)
{
    return trimSpaces(name) + " already exists in your model as a deleted record! Restore it, or choose another name.";
}

ReAddResult CheckNewDepartment(const QString &title)
{
    return check({&ModelHandles::rsDepartments, "title", false}, title);
}

ReAddResult CheckNewISIT(const QString &title)
{
    return check({&ModelHandles::rsISIT, "title", false}, title);
}

ReAddResult CheckNewStakeholder(const QString &name)
{
    return check({&ModelHandles::rsStakeholder, "stakeholder_name", true}, name);
}

ReAddResult CheckNewProcess(const QString &name)
{
    return check({&ModelHandles::rsProcess, "process_name", false}, name);
}

ReAddResult CheckNewCommittee(const QString &title)
{
    return check({&ModelHandles::rsCommittee, "committee_title", true}, title);
}

ReAddResult CheckNewCustomer(const QString &name)
{
    return check({&ModelHandles::rsCustomer, "customer", true}, name);
}

ReAddResult CheckNewKPI(const QString &name)
{
    return check({&ModelHandles::rsKPIs, "name", true}, name);
}

ReAddResult CheckNewResource(const QString &description)
{
    return check({&ModelHandles::rsResources, "description", true}, description);
}

} // namespace zerv
