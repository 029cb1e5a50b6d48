/*
 * Turns each request to mark, recall or purge a record into one call of execute. The path is the
 * same throughout: refusal may end it at once, then comes the question where the cascade has one,
 * then execute receives the work as functions on a Run, the message for a failure and usually a
 * last function that puts session handles back on an index. Where several operations on one kind
 * of record differ little, they share a helper that takes an Op. A row number found by the work
 * reaches the last function through a local variable that both capture by reference.
 */
#include "model/deletecascades.h"

#include "model/deletecascades_core.h"
#include "model/deletecascades_exec.h"
#include "model/modelsession.h"
#include "platform/supportline.h"

namespace zerv {

using namespace cascade;

namespace {

// With AlreadyAsked the || stops before ask, so no window opens and the answer counts as Yes.
bool asked(Confirm confirm, const QString &title, const QString &text, Icon icon)
{
    return confirm == Confirm::AlreadyAsked || ask(title, text, icon);
}

// The organisation head is never marked or purged.
bool refuseHead(const QString &title)
{
    // Returning true means that the user has already been told, so the caller has only to return
    // Declined.
    if (!namesHead(organisationHeads(*session().dbModel), title))
        return false;
    tell(kTheTravonel, "You CANNOT Delete the Organisatio Head", Icon::None);
    return true;
}

// The key and the work are captured by value, because the returned function outlives the
// temporaries passed in here. References held inside the work itself stay references, so the
// variables they name must live until execute has returned. The key is set before the work starts,
// as the steps take no key of their own.
Work keyed(const QString &key, const std::function<void(Run &)> &work)
{
    return [key, work](Run &r) {
        r.setKeys({key});
        work(r);
    };
}

} // namespace

// Departments ----------------------------------------------------------------------------------

CascadeResult DeleteDepartment(const QString &title, Confirm confirm)
{
    // Stands before the check for the head, so a refused cascade shows neither that message nor
    // the question.
    if (auto refused = refusal())
        return *refused;
    // The trimmed name serves the texts only. The cascade is given title as it came, since some
    // steps compare the key exactly.
    const QString t = trimBlanks(title);
    if (refuseHead(title))
        return CascadeResult::Declined;
    if (!asked(confirm, kTravonel, "Are you sure you want to delete " + t + " ", Icon::None))
        return CascadeResult::Declined;
    qint64 row = 0;
    // The department's own cascade and its budget rows are two separate pieces of work. Cascades
    // without a budget part pass {} in the second place.
    return execute(keyed(title,
                         [&row](Run &r) {
                             departments(r, Op::Mark);
                             // Read only after departments has run, and left in row for the last
                             // function, which puts rsDepartments on it.
                             row = r.firstOwn();
                         }),
                   keyed(title, [](Run &r) { departmentBudget(r, Op::Mark); }),
                   {kTravonel, "It was not possible to completely delete " + t + "." + kContact}, [&row] {
                       rest(session().rsDepartments, "title", row);
                       rest(session().rsProcess, "process_name");
                   });
}

// Differs from the other two department cascades in that it does not check for the organisation
// head, and its question does not name the department, so the trimmed title is used for the
// failure text alone.
CascadeResult RecallDepartment(const QString &title, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(title);
    if (confirm == Confirm::AskUser
        && !Prompt::current().askTranslated(kTheTravonel, "Are you sure you want to recall displayed data?"))
        return CascadeResult::Declined;
    qint64 row = 0;
    return execute(keyed(title,
                         [&row](Run &r) {
                             departments(r, Op::Recall);
                             row = r.firstOwn();
                         }),
                   keyed(title, [](Run &r) { departmentBudget(r, Op::Recall); }),
                   {kTravonel, "It was not possible to completely recall " + t + "." + kContact},
                   [&row] { rest(session().rsDepartments, "title", row); });
}

CascadeResult PurgeDepartment(const QString &title, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(title);
    if (refuseHead(title))
        return CascadeResult::Declined;
    // A No is confirmed with a second message here, which DeleteDepartment does not do. With
    // AlreadyAsked this branch cannot be reached.
    if (!asked(confirm, kTravonel, "Are you sure you want to delete " + t + " ", Icon::Critical)) {
        tell(kTheTravonel, t + kNotDeleted, Icon::Information);
        return CascadeResult::Declined;
    }
    return execute(keyed(title,
                         [](Run &r) {
                             departments(r, Op::Purge);
                             r.closeKeys("Departments");
                         }),
                   keyed(title, [](Run &r) { departmentBudget(r, Op::Purge); }),
                   {kTravonel, "It was not possible to completely delete " + t + "." + kContact}, [] {
                       // The department's row has been deleted, so unlike the mark and the recall
                       // there is no row number to return to.
                       rest(session().rsDepartments, "title");
                       rest(session().rsProcess, "process_name");
                   });
}

// Processes ------------------------------------------------------------------------------------

namespace {

// Serves the mark and the purge only, which is why the failure text can say "deleting" in both
// cases. It asks nothing, so a caller has to get the user's consent first.
CascadeResult processCascade(const QString &name, Op op)
{
    if (auto refused = refusal())
        return *refused;
    return execute(keyed(name,
                         [op](Run &r) {
                             processes(r, op);
                             // The name is passed for a purge only, and after the cascade itself
                             // has run. The helpers for KPIs, resources and customers follow the
                             // same pattern.
                             r.closeKeys(op == Op::Purge ? "Process" : QString());
                         }),
                   {},
                   {kTravonel, "There was an error deleting " + trimBlanks(name)
                                   + "  Please try again later, but if fault persists please contact "
                                   + Support::onLocalPhone() + "!"},
                   [] { rest(session().rsProcess, "process_name"); });
}

} // namespace

CascadeResult DeleteProcess(const QString &name)
{
    return processCascade(name, Op::Mark);
}

CascadeResult PurgeProcess(const QString &name)
{
    return processCascade(name, Op::Purge);
}

// Objectives -----------------------------------------------------------------------------------

namespace {

// Shared by the cascade and ConfirmDeleteObjective, so that both ask in the same words: "recall"
// with " Cut costs " gives "Are you sure you want to recall Cut costs?". Both values go in through
// a single arg call, which fills the two places in one pass, so a "%1" inside a name is left as it
// stands.
QString objectiveQuestion(const char *verb, const QString &name)
{
    return QString("Are you sure you want to %1 %2?").arg(QLatin1String(verb), trimBlanks(name));
}

CascadeResult objectiveCascade(const QString &name, Op op, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(name);
    // Mark and purge both count as not recalling, so they share the question and the failure text.
    const bool recall = op == Op::Recall;
    if (!asked(confirm, kTravonel, objectiveQuestion(recall ? "recall" : "delete", name), Icon::None))
        return CascadeResult::Declined;
    return execute(keyed(name, [op](Run &r) { objectives(r, op); }), {},
                   {kTravonel,
                    QString("There was an error %1 %2!").arg(recall ? "recalling" : "deleting", t) + kContact},
                   [recall] {
                       // rsObjectives is put back after all three operations, rsProcess only after
                       // a mark or a purge.
                       rest(session().rsObjectives, "objective_name");
                       if (!recall)
                           rest(session().rsProcess, "process_name");
                   });
}

} // namespace

// Writes nothing and does not consult refusal. A caller that got a Yes should go on with
// DeleteObjective and Confirm::AlreadyAsked, or the user is asked the same question twice.
bool ConfirmDeleteObjective(const QString &name)
{
    return ask(kTravonel, objectiveQuestion("delete", name), Icon::None);
}

CascadeResult DeleteObjective(const QString &name, Confirm confirm)
{
    return objectiveCascade(name, Op::Mark, confirm);
}

CascadeResult RecallObjective(const QString &name, Confirm confirm)
{
    return objectiveCascade(name, Op::Recall, confirm);
}

CascadeResult PurgeObjective(const QString &name, Confirm confirm)
{
    return objectiveCascade(name, Op::Purge, confirm);
}

// KPIs -----------------------------------------------------------------------------------------

namespace {

// Called with Mark or Purge, never with Recall, so the wording "deleting" fits both. No row number
// is collected, and rsKPIs is only put back on its index.
CascadeResult kpiCascade(const QString &name, Op op)
{
    if (auto refused = refusal())
        return *refused;
    return execute(keyed(name,
                         [op](Run &r) {
                             kpis(r, op);
                             r.closeKeys(op == Op::Purge ? "KPIs" : QString());
                         }),
                   {}, {kTravonel, "There was an error deleting " + trimBlanks(name) + " from model!" + kContact},
                   [] { rest(session().rsKPIs, "name"); });
}

} // namespace

CascadeResult DeleteKPI(const QString &name)
{
    return kpiCascade(name, Op::Mark);
}

CascadeResult PurgeKPI(const QString &name)
{
    return kpiCascade(name, Op::Purge);
}

// Resources ------------------------------------------------------------------------------------

namespace {

CascadeResult resourceCascade(const QString &description, Op op)
{
    if (auto refused = refusal())
        return *refused;
    // Stays 0 for a purge, which leaves no row to stand on, and otherwise takes the number of the
    // resource's own row. The failure text below is the one in this file that does not name the
    // record.
    qint64 row = 0;
    return execute(keyed(description,
                         [op, &row](Run &r) {
                             resources(r, op);
                             if (op != Op::Purge)
                                 row = r.firstOwn();
                             r.closeKeys(op == Op::Purge ? "Resources" : QString());
                         }),
                   {},
                   {kTheTravonel,
                    op == Op::Recall ? "Unexpected error recalling resources" : "Unexpected error deleting resources",
                    Icon::Information, true},
                   [&row] { rest(session().rsResources, "description", row); });
}

} // namespace

CascadeResult DeleteResource(const QString &description)
{
    return resourceCascade(description, Op::Mark);
}

CascadeResult RecallResource(const QString &description)
{
    return resourceCascade(description, Op::Recall);
}

CascadeResult PurgeResource(const QString &description)
{
    return resourceCascade(description, Op::Purge);
}

// Customers ------------------------------------------------------------------------------------

namespace {

CascadeResult customerCascade(const QString &name, Op op)
{
    if (auto refused = refusal())
        return *refused;
    qint64 row = 0;
    const QString verb = op == Op::Recall ? "recalling" : "deleting";
    // The order inside the work matters: customers runs first, then the row number is read, then
    // the keys are closed. A recall thus ends with row filled in and no name passed to closeKeys,
    // a purge with row still 0 and the name "Customer".
    return execute(keyed(name,
                         [op, &row](Run &r) {
                             customers(r, op);
                             if (op != Op::Purge)
                                 row = r.firstOwn();
                             r.closeKeys(op == Op::Purge ? "Customer" : QString());
                         }),
                   {}, {kTravonel, "There was an error " + verb + " " + trimBlanks(name) + "!" + kContact},
                   [&row] { rest(session().rsCustomer, "customer", row); });
}

} // namespace

CascadeResult DeleteCustomer(const QString &name)
{
    return customerCascade(name, Op::Mark);
}

CascadeResult RecallCustomer(const QString &name)
{
    return customerCascade(name, Op::Recall);
}

CascadeResult PurgeCustomer(const QString &name)
{
    return customerCascade(name, Op::Purge);
}

// Committees -----------------------------------------------------------------------------------

CascadeResult PurgeCommittee(const QString &title, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(title);
    // Asked before any work is handed to execute, so a No leaves the model untouched and only
    // shows the message that the committee was not deleted.
    if (!asked(confirm, kTravonel, "Are you sure you want to delete " + t + " ", Icon::None)) {
        tell(kTheTravonel, t + kNotDeleted, Icon::Information);
        return CascadeResult::Declined;
    }
    return execute(keyed(title,
                         [](Run &r) {
                             committees(r, Op::Purge);
                             r.closeKeys("Committees");
                         }),
                   {},
                   {kTravonel, "It was not possible to delete completely " + t + ".  If fault persists please contact "
                                   + Support::bracketed() + " !"},
                   [] { rest(session().rsCommittee, "committee_title"); });
}

CascadeResult RestoreCommittee(const QString &title, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(title);
    if (!asked(confirm, kTravonel, "Are you sure you want to restore " + t + " ", Icon::None))
        return CascadeResult::Declined;
    qint64 row = 0;
    // Unlike the purge above, this keeps the number of the committee's row, so that rsCommittee
    // can stand on the restored record afterwards.
    return execute(keyed(title,
                         [&row](Run &r) {
                             committees(r, Op::Recall);
                             row = r.firstOwn();
                         }),
                   {},
                   {kTravonel, "It was not possible to restore " + t + ".  If fault persists please contact "
                                   + Support::bracketed() + " !"},
                   [&row] { rest(session().rsCommittee, "committee_title", row); });
}

// Analysis groups ------------------------------------------------------------------------------

namespace {

CascadeResult analysisGroupCascade(const QString &name, Op op, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(name);
    // The callers pass Mark or Recall only, so everything that is not a recall is a mark here.
    // There is no purge to provide for, hence no closeKeys.
    const bool recall = op == Op::Recall;
    if (!asked(confirm, kTravonel, QString("Are you sure you want to %1 %2 ").arg(recall ? "recall" : "delete", t),
               Icon::None))
        return CascadeResult::Declined;
    return execute(keyed(name, [op](Run &r) { analysisGroups(r, op); }), {},
                   {kTravonel, QString("It was not possible to %1 %2.").arg(recall ? "recall" : "delete completely", t)
                                   + "  If fault persists please contact " + Support::bracketed() + " !"},
                   [] { rest(session().rsAnalysisGroup, "analysisgroup"); });
}

} // namespace

CascadeResult DeleteAnalysisGroup(const QString &name, Confirm confirm)
{
    return analysisGroupCascade(name, Op::Mark, confirm);
}

CascadeResult RecallAnalysisGroup(const QString &name, Confirm confirm)
{
    return analysisGroupCascade(name, Op::Recall, confirm);
}

// Organisation chart ---------------------------------------------------------------------------

CascadeResult PurgeStakeholder(const QString &name, Confirm confirm)
{
    if (auto refused = refusal())
        return *refused;
    const QString t = trimBlanks(name);
    // This and the department purge are the two cascades that ask with Icon::Critical.
    if (!asked(confirm, kTheTravonel, "Are you sure you want to delete " + t + "?", Icon::Critical)) {
        tell(kTheTravonel, t + kNotDeleted, Icon::Information);
        return CascadeResult::Declined;
    }
    return execute(keyed(name,
                         [](Run &r) {
                             stakeholders(r, true);
                             r.closeKeys("Stakeholder");
                         }),
                   {},
                   {kTravonel, "It was not possible to delete completely " + t + ".  If fault persists please contact "
                                   + Support::bracketed() + " !"},
                   [] { rest(session().rsStakeholder, "stakeholder_name"); });
}

CascadeResult DeleteMoneyFlow(const QString &firstTitle, const QString &secondTitle)
{
    if (auto refused = refusal())
        return *refused;
    // Runs on the budget database instead of the model, and with two titles instead of one key, so
    // keyed is not used. Capturing the parameters by reference relies on execute finishing the
    // work before it returns. There is no last function, as no session handle is moved here.
    return execute(budgetDatabase(), [&](Run &r) { moneyFlow(r, firstTitle, secondTitle); }, {},
                   {kTravonel, "It was not possible to delete the money flows between " + trimBlanks(firstTitle)
                                   + " and " + trimBlanks(secondTitle) + "." + kContact});
}

CascadeResult DeleteISIT(const QString &title)
{
    if (auto refused = refusal())
        return *refused;
    qint64 row = 0;
    return execute(keyed(title,
                         [&row](Run &r) {
                             // findOwn has to come first, because markOwn and firstOwn take no key
                             // and work on the row it found. Only tblISIT is written; a link
                             // between two systems is marked separately by DeleteISITLink.
                             r.findOwn("tblISIT", "Title", KeyForm::AsPassed);
                             r.markOwn("tblISIT", "D");
                             row = r.firstOwn();
                         }),
                   {}, {kTravonel, "It was not possible to delete " + trimBlanks(title) + "." + kContact},
                   [&row] { rest(session().rsISIT, "title", row); });
}

CascadeResult DeleteISITLink(const QString &sourceTitle, const QString &destTitle)
{
    if (auto refused = refusal())
        return *refused;
    // Here the trimmed titles are also the values the query compares, not just text for the
    // message.
    const QString source = trimBlanks(sourceTitle);
    const QString dest = trimBlanks(destTitle);
    return execute(
        [&](Run &r) {
            // In a model that lacks the table or one of these columns the work ends without
            // writing and without an error, so the user sees no failure message.
            if (!r.has("tblISITRel", {"Source", "Dest", "recstate"}))
                return;
            // The inner query picks at most one row, even among duplicates. Say row 4 holds crm to
            // Ledger and row 9 holds CRM to Ledger: for CRM and Ledger both match without regard
            // to case, but the exact test gives 0 for row 4 and 1 for row 9, so descending order
            // takes row 9. With no exact match the lowest rowid wins. If nothing matches, the
            // inner query yields NULL, which equals no rowid, and no row changes. A link in the
            // opposite direction is not touched.
            r.exec("UPDATE tblISITRel SET recstate = 'D' WHERE rowid = "
                   "(SELECT rowid FROM tblISITRel WHERE Source = ?1 COLLATE NOCASE AND Dest = ?2 COLLATE NOCASE "
                   "ORDER BY (Source = ?1 AND Dest = ?2) DESC, rowid LIMIT 1)",
                   {source, dest});
        },
        {}, {kTravonel, "It was not possible to delete the link from " + source + " to " + dest + "." + kContact});
}

} // namespace zerv
