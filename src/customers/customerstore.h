#pragma once

#include "forms/fieldbinding.h"
#include "model/recordadd.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// The reads and writes of the customer windows on the open model of session(): a customer's row
// (register, address block, description), its rename, mark and restore, the link rows of the
// processes that serve it, and the customer status words. Every write runs in one transaction (a
// savepoint inside a caller's), honours the read-only setting and throws DbError leaving the model
// as it was.

struct CustomerRecord : StoredRecord
{
    // The title, trimmed; empty when it is Null.
    QString title() const { return trimmedText(QStringLiteral("customer")); }
};

// A customer's values as a window hands them over: the column and the box's text. A column left
// out keeps its stored value.
using CustomerValues = QList<QPair<QString, QVariant>>;

// How a window's boxes are stored: the register's widths, or the address block's.
enum class CustomerLayout { Register, AddressBlock };

// One line of the register's processes page.
struct ServingProcess
{
    QVariant parentProcess; // Null when the link holds none
    QDate startDate;        // today when the process, or its start date, is missing
};

// A process that serves a customer, with what its first link that says so records.
struct ServedProcess
{
    QString process; // process_customer.process_name, trimmed
    QVariant serviceDelivered;
    QVariant costOfLosing;
};

// The status list of the customer windows.
struct StatusList
{
    QStringList items;
    QString text; // what the status box shows after the fill
};

// A customer-process link's two texts (Null when a field is Null).
struct CustomerLink
{
    QVariant serviceDelivered;
    QVariant costOfLosing;
    RecordValues row; // the link row as read
};

// What the customer-process interface window saves: a text or the status left out keeps what is
// stored. With the rows as the window showed them, a change another user made since is refused.
struct CustomerLinkSave
{
    std::optional<QString> serviceDelivered;
    std::optional<QString> costOfLosing;
    std::optional<QString> status;
    std::optional<RecordValues> shownLink;     // rowAsShown of a missing link when there was none
    std::optional<RecordValues> shownCustomer; // checked when the status is written
};

class CustomerStore
{
public:
    static constexpr int TitleWidth = 70;
    static constexpr int StatusWidth = 20;

    // The columns the register binds, with the widths that stop typing.
    static const QList<FieldBindingDef> &columns();
    static const FieldBindingDef &column(const QString &name);
    // The status box's texts that choose no status: empty, "?", ".", or what the list showed for none.
    static bool isStatusPlaceholder(const QString &text);
    // What a box's text is stored as in the column, for the window's layout (no status: Null).
    static QVariant storedValue(const QString &column, const QVariant &box,
                                CustomerLayout layout = CustomerLayout::Register);
    // A title as it is stored: trimmed, its first 70 characters, trimmed again.
    static QString storedTitle(const QString &title);
    // Why the customer at rowId (0: one still to be added) cannot take the title: empty, a
    // placeholder, or another customer holds it (letter case ignored, also one marked deleted).
    static QString titleRefusal(qint64 rowId, const QString &title);

    static std::optional<CustomerRecord> readCustomer(qint64 rowId);
    // The row of the customer of that title (trimmed; letter case ignored), a live one first; 0
    // when none. Leaves rsCustomer on it, index "customer".
    static qint64 findCustomer(const QString &title);
    // The live customers' titles (not Null, not "."), in title order.
    static QStringList customerTitles();

    // The register. Add: the re-add check (which may restore a deleted namesake, its values kept),
    // then a free title is added with the values, recstate "A" and the audit row "Add".
    static AddOutcome addCustomer(const QString &title, const CustomerValues &values, const QString &form);
    // Saves the customer at rowId: a changed title (letter case counts) is refused when another
    // customer holds it, else renamed through the model; the values are written, recstate "E",
    // audit row "Edit". A row marked deleted is refused; so is a row another user changed since
    // it was shown.
    static void saveCustomer(qint64 rowId, const QString &title, const CustomerValues &values, const QString &form,
                             const std::optional<RecordValues> &shown = std::nullopt);
    // Marks the customer row alone "D" (its links keep their state) and writes "FlagDel".
    static void markDeleted(qint64 rowId, const QString &form);
    // Recalls the customer and its links marked "D"; "Restore" only when the recall was done.
    static bool restoreCustomer(qint64 rowId, const QString &form);

    // The pop-up windows (address block, description): saves to the window's own customer at
    // rowId, a changed title being its checked rename; a customer gone meanwhile (or none found
    // on opening) comes back only through the re-add check under the title typed. auditForm empty:
    // no audit row. Given the row as the window showed it, a change another user made since is
    // refused. The outcome: the re-add check's answer (Free for an edit or a plain add) and the
    // customer's row (0 when nothing was written).
    static AddOutcome saveOwnCustomer(qint64 rowId, const QString &title, const CustomerValues &stored,
                                      const QString &auditForm,
                                      const std::optional<RecordValues> &shown = std::nullopt);

    // The processes serving the customer: one line per link row naming it (every record state),
    // in the order of the link index "customer".
    static QList<ServingProcess> servingProcesses(const QString &title);
    // Each process the customer is served by, once (letter case ignored), in link order; links
    // marked deleted and links without a process name are left out.
    static QList<ServedProcess> servedProcesses(const QString &title);
    // Every customer's processes in one read of the links, as servedProcesses lists them, by the
    // customer's title trimmed with its ASCII letters in lower case (noCaseKey).
    static QHash<QString, QList<ServedProcess>> servedProcessesByCustomer();

    // The customer-process link of the three keys (any record state); none when there is no row.
    static std::optional<CustomerLink> readLink(const QString &topProcess, const QString &process,
                                                const QString &customer);
    // Writes the link's texts given (trimmed), adding the row with the department and recstate "A"
    // when it is missing; then the status, when given (trimmed, first 20), into the customer of
    // that title when it exists and is not marked deleted. No audit row. A link or customer
    // another user changed since save's shown rows is refused (DbError Conflict), nothing written.
    static void saveLink(const QString &topProcess, const QString &process, const QString &customer,
                         const QString &department, const CustomerLinkSave &save);
    static void saveLink(const QString &topProcess, const QString &process, const QString &customer,
                         const QString &department, const QString &serviceDelivered, const QString &costOfLosing,
                         const std::optional<QString> &status)
    {
        saveLink(topProcess, process, customer, department,
                 CustomerLinkSave{serviceDelivered, costOfLosing, status, std::nullopt, std::nullopt});
    }

    // The status words offered: rows with a Status other than "." and a record state other than
    // "D" (a Null state is not offered), trimmed, in "status" order. Leaves rsCustomerStatus on
    // its first row.
    static StatusList statusList();
    // The live customers (recstate set, not "D"; title not Null or ".") whose trimmed status
    // equals the trimmed word, letter case counting, in "status" order.
    static QStringList customersWithStatus(const QString &status);
    // A status word as stored: its first 20 characters, trimmed, upper case.
    static QString storedStatus(const QString &status);
    // The status look-up: adds a word (recstate "A"), rewrites one, removes one for good.
    static qint64 addStatus(const QString &status, const QString &description);
    // A status another user changed since it was shown (`shown`) is refused.
    static void updateStatus(qint64 rowId, const QString &status, const QString &description,
                             const std::optional<RecordValues> &shown = std::nullopt);
    static void deleteStatus(qint64 rowId);
};

} // namespace zerv
