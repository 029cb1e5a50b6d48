/*
 * Runs the database work of a cascade and speaks to the user through the current Prompt. A caller
 * checks refusal() first, then hands execute() its work as functions on a Run. Audit rows gathered
 * by that Run are copied out and written only once the commit has succeeded, and the handles are
 * placed last. Money-flow work shares the transaction when its tables stand in the same database,
 * and otherwise follows in a second one.
 */
#include "model/deletecascades_exec.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"

namespace zerv::cascade {

bool ask(const QString &title, const QString &text, Icon icon)
{
    return Prompt::current().ask(title, text, icon);
}

void tell(const QString &title, const QString &text, Icon icon)
{
    Prompt::current().tell(title, text, icon);
}

std::optional<CascadeResult> refusal()
{
    if (!session().isOpen())
        return CascadeResult::Failed;
    if (!session().isWritable())
        return CascadeResult::Declined;
    return std::nullopt;
}

// The fallback dereferences the session's model database, so a model must be open: refusal() has
// to come first.
Database &budgetDatabase()
{
    RecordHandle &budget = session().rsOrgBudget;
    if (budget.isOpen() && budget.database())
        return *budget.database();
    return *session().dbModel;
}

CascadeResult execute(Database &db, const Work &work, const Work &budget, const Failure &failure,
                      const std::function<void()> &after)
{
    Database *budgetDb = budget ? &budgetDatabase() : nullptr;
    // An empty budget leaves the pointer null, and then neither budget branch runs.
    const bool budgetApart = budgetDb && budgetDb != &db;
    QList<AuditRow> audit;
    try {
        Database::Transaction transaction(db);
        Run run(db);
        run.auditing = Settings::value("Data", "UseAudit", "False") == "True";
        if (work)
            work(run);
        if (budget && !budgetApart)
            budget(run);
        run.closeKeys({});
        transaction.commit();
        // The Run ends with this block, so its rows are copied out. A DbError before this point
        // leaves through the catch, so no audit row tells of work that was not committed.
        audit = run.audit;
    } catch (const DbError &) {
        if (failure.translated)
            Prompt::current().tellTranslated(failure.title, failure.text);
        else
            tell(failure.title, failure.text, failure.icon);
        return CascadeResult::Failed;
    }
    if (budgetApart) {
        try {
            Database::Transaction transaction(*budgetDb);
            Run run(*budgetDb);
            // Audit rows of this second Run are not collected.
            budget(run);
            transaction.commit();
        } catch (const DbError &) {
            // The finance database's money flows follow the model as far as they can; the
            // model's work stands either way.
        }
    }
    for (const AuditRow &row : audit)
        WriteAuditTrail(row.form, row.amendmentType, row.recordKey, row.operation);
    if (after) {
        try {
            after();
        } catch (const DbError &) {
            // Placing the handles is a courtesy to the windows; the work is done.
        }
    }
    return CascadeResult::Done;
}

CascadeResult execute(const Work &work, const Work &budget, const Failure &failure, const std::function<void()> &after)
{
    return execute(*session().dbModel, work, budget, failure, after);
}

void rest(RecordHandle &handle, const QString &index, qint64 row)
{
    if (!handle.isOpen())
        return;
    handle.setIndex(index);
    if (row > 0 && handle.goToRow(row))
        return;
    handle.moveFirst();
}

} // namespace zerv::cascade
