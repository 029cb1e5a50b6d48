/*
 * Holds the rules for customer records, their process links and the status words, and carries out
 * their reads and writes on the session's model. Box contents become column values through one
 * table of widths and empty texts. A typical save starts a transaction, puts a shared handle on
 * the row, compares it with what the user was shown, then edits, updates and commits. Deleting a
 * customer only marks the row through recstate, so the reads have to filter such rows themselves.
 * Renames and restores go through cascades, and changes to customers can leave an entry in the
 * audit trail.
 */
#include "customers/customerstore.h"

#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordadd.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QHash>

namespace zerv {

namespace {

// What the status box shows when no status is chosen.
const QString kSelectStatus = QStringLiteral("Select");
// The first text is offered as a list item and the second stands in the box when the status table
// is empty. isStatusPlaceholder must know both, or they would be saved as a customer's status.
const QString kNoStatusItem = QStringLiteral("No Status on File");
const QString kNoStatusText = QStringLiteral("No Status On File!");
const QString kStatusNotHeld = QStringLiteral("Not Held"); // the status window's Null

// The name used for customers in audit entries, while kIndex below is the index that rsCustomer is
// set to.
const QString kCustomer = QStringLiteral("Customer");
const QString kIndex = QStringLiteral("customer");

// A column's rule per layout: its width (0: not cut) and what an empty box stores.
struct ColumnRule
{
    int registerWidth;
    int addressWidth;
    const char *empty;
};

// The keys are in lower case, so a column name has to be lowered before it is looked up.
const QHash<QString, ColumnRule> &rules()
{
    static const QHash<QString, ColumnRule> all = {
        {"customer", {70, 70, "?"}},
        {"contact", {70, 70, "?"}},
        {"description", {0, 0, "No descriptive notes on record!"}},
        {"address_1", {30, 50, "?"}},
        {"address_2", {30, 50, "?"}},
        {"address_3", {30, 50, "?"}},
        {"address_4", {30, 50, "?"}},
        {"address_5", {30, 50, "?"}},
        {"postcode", {15, 10, "?"}},
        {"telno", {30, 30, "?"}},
        {"email", {30, 30, "?"}},
        {"fax", {30, 30, "?"}},
        {"url", {200, 200, "?"}},
        {"status", {20, 20, "."}},
    };
    return all;
}

// Builds the bindings from the register widths. The names keep the spelling of the columns, and
// only the lookup uses lower case. A width of 0, as for the description, means the text is taken
// as it is.
QList<FieldBindingDef> buildColumns()
{
    QList<FieldBindingDef> c;
    for (const char *name : {"customer", "Contact", "Description", "address_1", "address_2", "address_3", "address_4",
                             "address_5", "postcode", "telno", "email", "fax", "URL", "Status"}) {
        const ColumnRule rule = rules().value(QString::fromLatin1(name).toLower());
        c.append({QString::fromLatin1(name), rule.registerWidth > 0 ? FieldRule::CutTrim : FieldRule::AsIs,
                  rule.registerWidth, QString::fromLatin1(rule.empty)});
    }
    return c;
}

// Puts rsCustomer on the customer's row, ready to be changed.
void goToCustomer(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, kIndex, rowId, QStringLiteral("customer"));
}

// Leaves out the title, whatever its letter case in the list. The title may only change through
// the add or rename paths, which check it first. The caller must have a record in edit or add
// mode.
void writeValues(RecordHandle &rs, const CustomerValues &values)
{
    for (const auto &[name, value] : values) {
        if (name.compare(QLatin1String("customer"), Qt::CaseInsensitive) != 0)
            rs.setValue(name, value);
    }
}

// Converts each box through CustomerStore::storedValue, so an unknown column throws before
// anything is set on the row.
CustomerValues storedValues(const CustomerValues &boxes)
{
    CustomerValues out;
    for (const auto &[name, box] : boxes)
        out.append({name, CustomerStore::storedValue(name, box)});
    return out;
}

// One status row per word: "?", "." and blanks are no word.
void refuseStatusWord(qint64 rowId, const QString &status)
{
    // The checks run on the stored form, cut and in capitals, because that is what must be unique.
    // Each check runs only if the one before it had no objection, so the user sees the first
    // reason.
    const QString word = CustomerStore::storedStatus(status);
    QString why = heldNameRefusal(word);
    if (why.isEmpty())
        why = changedKeyRefusal(QStringLiteral("tblCustomerStatus"), QStringLiteral("Status"), rowId, word);
    if (why.isEmpty())
        why = heldKeyRefusal(QStringLiteral("tblCustomerStatus"), QStringLiteral("Status"), word, rowId);
    if (!why.isEmpty())
        throw DbError(why);
}

// Renames the customer at rowId when the title box was changed (letter case counts), after the
// checks. Leaves rsCustomer on the row; returns the title it keeps (an unchanged one as the file
// holds it).
QString renameIfChanged(RecordHandle &rs, qint64 rowId, const QString &box, const std::optional<RecordValues> &shown)
{
    const QString oldTitle = trimSpaces(rs.text("customer"));
    const QString wanted = CustomerStore::storedTitle(box);
    // Compares with the title the window showed as well as the typed and stored forms. Without a
    // real change no title check or cascade runs, so an old title that today's rules would refuse
    // can still be kept.
    if (!RenamesRecord(titleAsShown(shown, QStringLiteral("customer"), oldTitle), box, wanted))
        return oldTitle;
    if (const QString why = CustomerStore::titleRefusal(rowId, wanted); !why.isEmpty())
        throw DbError(why);
    // A result other than Done throws, so the caller's transaction is not committed with a
    // half-finished rename.
    if (RenameCustomer(oldTitle, wanted) != CascadeResult::Done)
        throw DbError(QStringLiteral("The customer could not be renamed."));
    // The caller goes on to edit the current row, so the handle is put back on it whatever the
    // cascade did.
    goToCustomer(rs, rowId);
    return wanted;
}

} // namespace

// Built on the first call and kept, so references to the list and its entries stay valid while the
// program runs.
const QList<FieldBindingDef> &CustomerStore::columns()
{
    static const QList<FieldBindingDef> all = buildColumns();
    return all;
}

const FieldBindingDef &CustomerStore::column(const QString &name)
{
    return findColumn(columns(), name, "The customer windows do not write the column \"%1\".");
}

// Turns what a box holds into what the column stores. The order matters: a status placeholder
// becomes Null before the empty-text rule could turn it into ".", and only text that is left over
// is cut. The column name may be in any letter case.
QVariant CustomerStore::storedValue(const QString &name, const QVariant &box, CustomerLayout layout)
{
    const QString key = name.toLower();
    const auto it = rules().constFind(key);
    // A name outside the rule table is an error rather than a value passed through, so no column
    // is written without a rule.
    if (it == rules().constEnd())
        throw DbError(QStringLiteral("The customer windows do not write the column \"%1\".").arg(name));
    const QString raw = box.toString();
    // No status chosen (the box empty or still showing what the list said): nothing is stored.
    if (key == QLatin1String("status") && isStatusPlaceholder(raw))
        return QVariant();
    if (trimSpaces(raw).isEmpty()) {
        // The address block's empty contact reads as the register's title placeholder.
        if (key == QLatin1String("contact") && layout == CustomerLayout::AddressBlock)
            return QStringLiteral("No Customer Title Held!");
        return QString::fromLatin1(it->empty);
    }
    // The layouts differ for some columns. An address line of 40 characters is cut to 30 in the
    // register but kept whole in the address block, while a postcode has 15 characters in the
    // register and only 10 in the address block.
    const int width = layout == CustomerLayout::Register ? it->registerWidth : it->addressWidth;
    // Trimmed before the cut so that outer blanks take no room, and after it because the cut can
    // end on a blank.
    if (key == QLatin1String("customer"))
        return trimSpaces(cutTo(trimSpaces(foldKeySpaces(raw)), width));
    // A contact is no key, so its inner spaces are not folded as they are for titles and statuses.
    if (key == QLatin1String("contact"))
        return trimSpaces(cutTo(trimSpaces(raw), width));
    if (key == QLatin1String("status"))
        return trimSpaces(cutTo(trimSpaces(foldKeySpaces(raw)), width));
    // The remaining columns are cut but not trimmed, so a leading blank in an address line stays.
    // The description has width 0 and is stored in full.
    return width > 0 ? cutTo(raw, width) : raw;
}

QString CustomerStore::storedTitle(const QString &title)
{
    return trimSpaces(cutTo(trimSpaces(foldKeySpaces(title)), TitleWidth));
}

// Works on the stored form, so a title that differs from another only beyond the cut is judged by
// what would be written. The empty test comes first, then the general key rules, and the search
// for another holder last. An empty result means the title is accepted.
QString CustomerStore::titleRefusal(qint64 rowId, const QString &title)
{
    const QString t = storedTitle(title);
    if (t.isEmpty())
        return QStringLiteral("A customer must have a title!");
    if (const QString why = keyRefusal(t); !why.isEmpty())
        return why;
    return heldKeyRefusal(QStringLiteral("customer"), QStringLiteral("customer"), t, rowId);
}

std::optional<CustomerRecord> CustomerStore::readCustomer(qint64 rowId)
{
    return readStoredRecord<CustomerRecord>(session().rsCustomer, kIndex, rowId);
}

qint64 CustomerStore::findCustomer(const QString &title)
{
    return findLiveRowFirst(session().rsCustomer, kIndex, QStringLiteral("customer"), QStringLiteral("customer"), title);
}

// Leaves out the "." row, rows marked deleted and rows without any record state. A closed model
// gives an empty list.
QStringList CustomerStore::customerTitles()
{
    QStringList out;
    if (!session().isOpen())
        return out;
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral("SELECT customer FROM customer WHERE customer IS NOT NULL AND trim(customer) <> '.' "
                            "AND recstate IS NOT NULL AND trim(recstate) <> 'D' "
                            "ORDER BY customer COLLATE NOCASE, _rowid_")))
        out << trimSpaces(r.at(0).toString());
    return out;
}

// addRecord is given the re-add check and the writing of the other columns as two functions. The
// boxes are converted inside the second one, so a column without a rule only throws when that
// function runs.
AddOutcome CustomerStore::addCustomer(const QString &title, const CustomerValues &values, const QString &form)
{
    // The title is cut before it is checked, so the row and its later links name one customer.
    const QString t = storedTitle(title);
    RecordHandle &rs = session().rsCustomer;
    return addRecord(
        {rs, kIndex, QStringLiteral("customer"), t, form, kCustomer}, [&] { return CheckNewCustomer(t); },
        [&] { writeValues(rs, storedValues(values)); });
}

// Saves the register's view of a customer, including a rename, in one transaction. The audit entry
// is written before the commit, so an exception from it also keeps the change from being
// committed.
void CustomerStore::saveCustomer(qint64 rowId, const QString &title, const CustomerValues &values, const QString &form,
                                 const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomer;
    Database::Transaction transaction(db);
    // Declared outside the try block because the audit entry after it needs the final title.
    QString wanted = storedTitle(title);
    try {
        goToCustomer(rs, rowId);
        // Has to come before the rename, which itself changes the row and would make the
        // comparison fail.
        refuseChangedSinceShown(rs, shown);
        wanted = renameIfChanged(rs, rowId, title, shown);
        rs.setLockEdits(false);
        rs.edit();
        // Also written when nothing was renamed. In that case it is the old title without outer
        // blanks.
        rs.setValue("customer", wanted);
        writeValues(rs, storedValues(values));
        rs.setValue("recstate", "E");
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, kCustomer, wanted, QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
}

// Keeps the row and its values and only sets recstate to "D", so restoreCustomer can find it again
// by its row number. A missing row is an error here, while restoreCustomer returns false for it.
void CustomerStore::markDeleted(qint64 rowId, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomer;
    Database::Transaction transaction(db);
    try {
        goToCustomer(rs, rowId);
        rs.setLockEdits(false);
        rs.edit();
        rs.setValue("recstate", "D");
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, kCustomer, rs.text("customer"), QStringLiteral("FlagDel"));
    transaction.commit();
    rs.idle();
}

// The title is read before the cascade because the cascade works by title, not by row. If it does
// not report Done, the function returns without a commit or an audit entry.
bool CustomerStore::restoreCustomer(qint64 rowId, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomer;
    rs.setIndex(kIndex);
    if (rowId <= 0 || !rs.goToRow(rowId))
        return false;
    const QString title = rs.text("customer");
    Database::Transaction transaction(db);
    if (RecallCustomer(title) != CascadeResult::Done)
        return false;
    WriteAuditTrail(form, kCustomer, title, QStringLiteral("Restore"));
    transaction.commit();
    // Sets the index and row again, so the caller finds the shared handle on the restored
    // customer.
    rs.setIndex(kIndex);
    rs.goToRow(rowId);
    return true;
}

namespace {

// One attempt at saving a window's own customer. An existing row is renamed if needed and edited;
// a row that is gone is added again or restored, depending on the re-add check. The values must
// already be in stored form, since they are written without conversion.
AddOutcome saveOwnCustomerOnce(qint64 rowId, const QString &title, const CustomerValues &stored,
                               const QString &auditForm, const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomer;
    const QString wanted = CustomerStore::storedTitle(title);
    Database::Transaction transaction(db);
    AddOutcome out;
    // Becomes "Add" only when a new row is written. It then names the audit entry and also keeps
    // the edit step below from running on a row that is already complete.
    QString operation = QStringLiteral("Edit");
    try {
        rs.setIndex(kIndex);
        if (rowId > 0 && rs.goToRow(rowId)) {
            goToCustomer(rs, rowId);
            refuseChangedSinceShown(rs, shown);
            // The returned title is not needed: a rename has already written it, and without one
            // the title column is left alone.
            renameIfChanged(rs, rowId, title, shown);
            out.rowId = rowId;
        } else {
            // The window's customer is gone: it comes back only as the re-add check allows.
            out.check = CheckNewCustomer(wanted);
            // Free means nothing stands in the way of the title, so all columns are written here
            // and the row starts with recstate "A".
            if (out.check == ReAddResult::Free) {
                rs.setLockEdits(false);
                rs.addNew();
                rs.setValue("customer", wanted);
                writeValues(rs, stored);
                rs.setValue("recstate", "A");
                rs.update();
                out.rowId = rs.lastModified();
                operation = QStringLiteral("Add");
            } else if (out.check == ReAddResult::Restored) {
                // A restored customer is taken from the row the handle stands on. The operation
                // stays "Edit", so the window's values are written over the restored ones below.
                out.rowId = rs.rowId();
            } else {
                // Neither free nor restored: nothing has been written by this function, and the
                // caller learns the reason from out.check. The row number is not set.
                return out;
            }
        }
        // Shared by the row that was still there and the one just restored.
        if (operation == QLatin1String("Edit")) {
            rs.setLockEdits(false);
            rs.edit();
            writeValues(rs, stored);
            rs.setValue("recstate", "E");
            rs.update();
        }
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    // A window that passes no form name saves without an audit entry.
    if (!auditForm.isEmpty())
        WriteAuditTrail(auditForm, kCustomer, wanted, operation);
    transaction.commit();
    rs.idle();
    rs.goToRow(out.rowId);
    return out;
}

} // namespace

AddOutcome CustomerStore::saveOwnCustomer(qint64 rowId, const QString &title, const CustomerValues &stored,
                                          const QString &auditForm, const std::optional<RecordValues> &shown)
{
    // Filled by the lambda on each run, so after a repeated save the caller gets the outcome of
    // the last one.
    AddOutcome out;
    // The re-add check's question is asked before the transaction; the save runs again with the answer.
    writeAskingFirst([&] { out = saveOwnCustomerOnce(rowId, title, stored, auditForm, shown); });
    return out;
}

// Lists one line per link, so a process linked twice appears twice, unlike in servedProcesses.
// Letter case counts when the customer is compared, and links marked deleted are not left out.
QList<ServingProcess> CustomerStore::servingProcesses(const QString &title)
{
    QList<ServingProcess> out;
    if (!session().isOpen())
        return out;
    Database &db = *session().dbModel;
    const QList<QVariantList> links
        = db.rows(QStringLiteral("SELECT parent_process FROM process_customer WHERE trim(customer) = ? "
                                 "ORDER BY customer COLLATE NOCASE, _rowid_"),
                  {trimSpaces(title)});
    // Stands in as the start date when the link names no process, the process is not found or its
    // date cannot be read. It is taken once, so all lines of one call agree even around midnight.
    const QDate today = QDate::currentDate();
    for (const QVariantList &link : links) {
        ServingProcess line;
        line.parentProcess = link.at(0);
        line.startDate = today;
        if (!link.at(0).isNull()) {
            const QVariant start = db.scalar(QStringLiteral(
                                                 "SELECT StartDate FROM process WHERE process_name = ? COLLATE NOCASE "
                                                 "ORDER BY process_name COLLATE NOCASE, _rowid_ LIMIT 1"),
                                             {link.at(0)});
            if (!start.isNull() && start.isValid()) {
                // Only the first ten characters are read, so "2020-03-01 00:00:00" gives 1 March
                // 2020.
                const QDate date = QDate::fromString(start.toString().left(10), Qt::ISODate);
                if (date.isValid())
                    line.startDate = date;
            }
        }
        out.append(line);
    }
    return out;
}

namespace {

// Each process of the links once (the first link's values, what it left empty filled in by later
// links), in the order the links were stored.
QList<ServedProcess> servedBy(const QList<QVariantList> &links)
{
    QList<ServedProcess> out;
    // Maps the case-folded process name to its position in out. A position stays valid when the
    // list grows, where a pointer to an entry might not.
    QHash<QString, qsizetype> seen;
    for (const QVariantList &link : links) {
        const QString process = trimSpaces(link.at(0).toString());
        if (isPlaceholderKey(process))
            continue;
        const QString key = process.toCaseFolded();
        const auto held = seen.constFind(key);
        if (held == seen.constEnd()) {
            seen.insert(key, out.size());
            out.append({process, link.at(1), link.at(2)});
            continue;
        }
        // A later link of the same process fills in what the first left empty.
        ServedProcess &first = out[*held];
        // Only gaps are filled. If the first link has no service and cost "high", and a later one
        // has service "repairs" and cost "low", the result is "repairs" and "high".
        if (trimSpaces(first.serviceDelivered.toString()).isEmpty())
            first.serviceDelivered = link.at(1);
        if (trimSpaces(first.costOfLosing.toString()).isEmpty())
            first.costOfLosing = link.at(2);
    }
    return out;
}

// servedBy reads the columns by position, so this order must match its indexes 0, 1 and 2.
const QString kServedColumns = QStringLiteral("process_name, service_delivered, cost_of_losing");

} // namespace

// Rows without a record state count as live here, because coalesce turns Null into an empty text
// before the comparison with "D".
QList<ServedProcess> CustomerStore::servedProcesses(const QString &title)
{
    if (!session().isOpen())
        return {};
    return servedBy(
        session().dbModel->rows(QStringLiteral(
                                    "SELECT %1 FROM process_customer WHERE trim(customer) = ? COLLATE NOCASE "
                                    "AND trim(coalesce(recstate, '')) <> 'D' ORDER BY _rowid_")
                                    .arg(kServedColumns),
                                {trimSpaces(title)}));
}

// Reads all links in one query and groups them by customer, which spares a query per customer.
// Look up a title in the result with noCaseKey of its trimmed form, since those are the keys.
QHash<QString, QList<ServedProcess>> CustomerStore::servedProcessesByCustomer()
{
    QHash<QString, QList<ServedProcess>> out;
    if (!session().isOpen())
        return out;
    QHash<QString, QList<QVariantList>> links;
    // The customer comes first in the row and mid(1) drops it again, so servedBy sees the same
    // columns as in servedProcesses.
    for (const QVariantList &row :
         session().dbModel->rows(QStringLiteral("SELECT customer, %1 FROM process_customer WHERE customer IS NOT NULL "
                                                "AND trim(coalesce(recstate, '')) <> 'D' ORDER BY _rowid_")
                                     .arg(kServedColumns)))
        links[noCaseKey(trimSpaces(row.at(0).toString()))].append(row.mid(1));
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        out.insert(it.key(), servedBy(it.value()));
    return out;
}

// A link is known by top process, process and customer together. If several rows match, the one
// with the lowest row number is used, and saveLink chooses the same way, so the row shown is the
// row saved.
std::optional<CustomerLink> CustomerStore::readLink(const QString &topProcess, const QString &process,
                                                    const QString &customer)
{
    if (!session().isOpen())
        return std::nullopt;
    const QList<QVariantList> rows = session().dbModel->rows(
        QStringLiteral(
            "SELECT service_delivered, cost_of_losing, _rowid_ FROM process_customer WHERE parent_process = ? "
            "COLLATE NOCASE AND process_name = ? COLLATE NOCASE AND customer = ? COLLATE NOCASE "
            "ORDER BY _rowid_ LIMIT 1"),
        {trimSpaces(topProcess), trimSpaces(process), trimSpaces(customer)});
    if (rows.isEmpty())
        return std::nullopt;
    // The row as it was read goes back with the two texts, as the state to compare with when the
    // link is saved.
    return CustomerLink{rows.first().at(0), rows.first().at(1),
                        rowAsShown(QStringLiteral("process_customer"), rows.first().at(2).toLongLong())};
}

// Writes the link and, if a status was given, the customer's status in a single transaction, so
// neither is stored without the other. The link is updated if it exists and added if not. The
// department is only written for a new link.
void CustomerStore::saveLink(const QString &topProcess, const QString &process, const QString &customer,
                             const QString &department, const CustomerLinkSave &save)
{
    Database &db = session().writableDatabase();
    RecordHandle &links = session().rsProcessCustomer;
    RecordHandle &customers = session().rsCustomer;
    const QString top = trimSpaces(topProcess);
    const QString name = trimSpaces(process);
    const QString who = trimSpaces(customer);
    Database::Transaction transaction(db);
    try {
        const QVariant row
            = db.scalar(QStringLiteral(
                            "SELECT _rowid_ FROM process_customer WHERE parent_process = ? COLLATE NOCASE AND "
                            "process_name = ? COLLATE NOCASE AND customer = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                        {top, name, who});
        // Runs before any edit. When no link was found the row number passed is 0.
        refuseRowChangedSinceShown(QStringLiteral("process_customer"), row.toLongLong(), save.shownLink);
        links.setIndex(QStringLiteral("parent_process_customer"));
        links.setLockEdits(false);
        if (row.isValid() && !row.isNull() && links.goToRow(row.toLongLong())) {
            links.edit();
            // A link marked deleted keeps its mark: its texts are changed, but saving does not
            // bring it back.
            if (!isDeletedMark(links.value("recstate")))
                links.setValue("recstate", "E");
        } else {
            links.addNew();
            links.setValue("parent_process", top);
            links.setValue("process_name", name);
            links.setValue("customer", who);
            links.setValue("dept_title", department);
            links.setValue("recstate", "A");
        }
        // A text that was not given leaves its column untouched, whereas one given as empty is
        // stored as empty.
        if (save.serviceDelivered)
            links.setValue("service_delivered", trimSpaces(*save.serviceDelivered));
        if (save.costOfLosing)
            links.setValue("cost_of_losing", trimSpaces(*save.costOfLosing));
        links.update();
        // The status goes to this link's own customer only, never to whichever row a failed seek
        // would leave the handle on.
        customers.setIndex(kIndex);
        const QList<QVariantList> found
            = db.rows(QStringLiteral(
                          "SELECT _rowid_, recstate FROM customer WHERE customer = ? COLLATE NOCASE ORDER BY _rowid_"),
                      {who});
        // Without a status the loop runs over an empty list and no customer is touched. Otherwise
        // the first row not marked deleted gets the status, and the break keeps any later row of
        // the same title as it is.
        for (const QVariantList &f : save.status ? found : QList<QVariantList>()) {
            if (isDeletedMark(f.at(1)))
                continue;
            refuseRowChangedSinceShown(QStringLiteral("customer"), f.at(0).toLongLong(), save.shownCustomer);
            if (!customers.goToRow(f.at(0).toLongLong()))
                continue;
            customers.setLockEdits(false);
            customers.edit();
            // A placeholder such as "Select" becomes Null here, which clears the customer's
            // status.
            customers.setValue("Status", storedValue(QStringLiteral("Status"), *save.status));
            customers.setValue("recstate", "E");
            customers.update();
            break;
        }
    } catch (...) {
        // Either handle may have been in the middle of a change, so both are reset before the
        // error goes on.
        links.cancelUpdate();
        customers.cancelUpdate();
        throw;
    }
    transaction.commit();
    links.idle();
}

// The fixed texts are compared with their exact letter case, so a status word "SELECT" is a real
// status and not the prompt "Select".
bool CustomerStore::isStatusPlaceholder(const QString &text)
{
    const QString t = trimSpaces(text);
    return t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("?") || t == kSelectStatus || t == kNoStatusItem
           || t == kNoStatusText || t == kStatusNotHeld;
}

// Gives the items of the status box and the text it starts with. An empty table gives a single
// notice item instead of an empty list. If the table has rows but none can be offered, the list is
// empty and the box still says "Select".
StatusList CustomerStore::statusList()
{
    StatusList out;
    RecordHandle &rs = session().rsCustomerStatus;
    if (!session().isOpen() || !rs.isOpen())
        return out;
    if (rs.recordCount() <= 0) {
        out.items << kNoStatusItem;
        out.text = kNoStatusText;
        return out;
    }
    out.text = kSelectStatus;
    rs.setIndex(QStringLiteral("status"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant status = rs.value("Status");
        const QVariant state = rs.value("recstate");
        if (status.isNull() || !status.isValid() || trimSpaces(status.toString()) == QLatin1String("."))
            continue;
        // A row without a record state is left out as well as a deleted one, which is why
        // addStatus always sets it.
        if (state.isNull() || !state.isValid() || trimSpaces(state.toString()) == QLatin1String("D"))
            continue;
        out.items << trimSpaces(status.toString());
    }
    // The loop ends past the last row, so the shared handle is put back on a real one.
    rs.moveFirst();
    return out;
}

// Returns the live customers with that status. Titles that are Null or "." and rows without a
// record state are passed over.
QStringList CustomerStore::customersWithStatus(const QString &status)
{
    QStringList out;
    if (!session().isOpen())
        return out;
    const QString word = trimSpaces(status);
    for (const QVariantList &r :
         session()
             .dbModel->rows(QStringLiteral(
                                "SELECT customer, Status, recstate FROM customer WHERE trim(Status) = ? COLLATE NOCASE "
                                "ORDER BY Status COLLATE NOCASE, _rowid_"),
                            {word})) {
        const QVariant title = r.at(0);
        const QVariant state = r.at(2);
        // The query ignores letter case and this test does not, so "Active" is not listed when
        // "ACTIVE" was asked for.
        if (trimSpaces(r.at(1).toString()) != word)
            continue;
        if (title.isNull() || !title.isValid() || trimSpaces(title.toString()) == QLatin1String("."))
            continue;
        if (state.isNull() || !state.isValid() || isDeletedMark(state))
            continue;
        out << trimSpaces(title.toString());
    }
    return out;
}

// Capitals make words that differ only in letter case the same, so "gold" and "Gold" are both
// stored as "GOLD". The trim after the cut removes a blank left at the edge.
QString CustomerStore::storedStatus(const QString &status)
{
    return trimSpaces(cutTo(foldKeySpaces(status), StatusWidth)).toUpper();
}

// The word is checked with row number 0 because it has no row yet. A refusal throws before the
// transaction starts.
qint64 CustomerStore::addStatus(const QString &status, const QString &description)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomerStatus;
    refuseStatusWord(0, status);
    Database::Transaction transaction(db);
    qint64 row = 0;
    try {
        rs.setIndex(QStringLiteral("status"));
        rs.setLockEdits(false);
        rs.addNew();
        rs.setValue("Status", storedStatus(status));
        rs.setValue("Desc", trimSpaces(description));
        // A new word carries a record state, so the status lists offer it.
        rs.setValue("recstate", "A");
        rs.update();
        row = rs.lastModified();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    transaction.commit();
    rs.idle();
    return row;
}

// The word is checked before the transaction, the row inside it. The record state is left as it
// is, and customers that carry the old word are not changed here.
void CustomerStore::updateStatus(qint64 rowId, const QString &status, const QString &description,
                                 const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomerStatus;
    refuseStatusWord(rowId, status);
    Database::Transaction transaction(db);
    try {
        rs.setIndex(QStringLiteral("status"));
        if (rowId <= 0 || !rs.goToRow(rowId))
            throw DbError(QStringLiteral("The status is no longer in the model: another user has removed it."),
                          DbError::NoCurrentRow);
        // Needs the handle on the row already, and must come before edit(), so that another user's
        // change is not overwritten.
        refuseChangedSinceShown(rs, shown);
        rs.setLockEdits(false);
        rs.edit();
        rs.setValue("Status", storedStatus(status));
        rs.setValue("Desc", trimSpaces(description));
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    transaction.commit();
    rs.idle();
}

// Removes the row itself, unlike markDeleted for customers, so a status cannot be brought back
// through its record state. A row that is already gone is not an error: nothing is deleted and the
// empty transaction is committed.
void CustomerStore::deleteStatus(qint64 rowId)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCustomerStatus;
    Database::Transaction transaction(db);
    rs.setIndex(QStringLiteral("status"));
    if (rowId > 0 && rs.goToRow(rowId))
        rs.deleteCurrent();
    transaction.commit();
}

} // namespace zerv
