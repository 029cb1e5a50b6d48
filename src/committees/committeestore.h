#pragma once

#include "forms/fieldbinding.h"
#include "model/cascaderesult.h"
#include "model/recordadd.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// The reads and writes of the committee windows on the open model of session(): a committee's
// row, its checked add and rename, its deleted mark and restore, its members and department
// links, its remit and description. Every write runs in one transaction (a savepoint inside a
// caller's), honours the read-only setting and writes its audit row (amendment type
// "Committee"); a failure throws DbError and leaves the model as it was.

struct CommitteeRecord : StoredRecord
{
    // The title, trimmed; empty when it is Null.
    QString title() const { return trimmedText(QStringLiteral("committee_title")); }
};

// A committee's values as a window hands them over: the column and the box's content (text; bool
// for the main-board box; a colour number). A column left out keeps its stored value.
using CommitteeValues = QList<QPair<QString, QVariant>>;

// One listed membership of a committee with its person.
struct CommitteeMemberRow
{
    QString memberId;
    QString title;            // "N/K" when unknown
    QString forename;         // "N/K" when unknown
    QString surname;          // "N/K" when unknown
    QVariant appointment;     // as stored (Null when none)
    QVariant appointmentDate; // as stored (Null when none)
    RecordValues row;         // the membership row as read
};

// What a save of the members grid writes for one listed membership: a value left unset keeps the
// stored one.
struct CommitteeMemberEdit
{
    QString memberId;
    std::optional<QString> appointment;
    std::optional<QVariant> appointmentDate;          // a Null QVariant clears it
    std::optional<RecordValues> shown = std::nullopt; // the membership row the grid listed
};

// A person of the key-personnel table as the member selection lists them.
struct CommitteePerson
{
    QString memberId;
    QString surname;
    QString forename;
    // "surname forename", each trimmed.
    QString text() const;
};

class CommitteeStore
{
public:
    static const QList<FieldBindingDef> &columns();
    // The column's rule; throws DbError for a column the committee windows do not write.
    static const FieldBindingDef &column(const QString &name);

    // A title as it is stored: its first 200 characters, trimmed.
    static QString storedTitle(const QString &title);
    // Why the committee at rowId (0: one still to be added) cannot take the title: empty, a
    // placeholder, or another committee holds it (letter case ignored, also one marked deleted).
    static QString titleRefusal(qint64 rowId, const QString &title);

    static std::optional<CommitteeRecord> readCommittee(qint64 rowId);
    // The row of the committee of that title (trimmed; letter case ignored), a live one before one
    // marked deleted; 0 when none. Leaves rsCommittee on it, index "committee_title".
    static qint64 findCommittee(const QString &title);

    // Adds a committee after the re-add check (which may offer to restore a deleted namesake):
    // only a free title is added, at 1000, 1000 with recstate "A" and the audit row "Add". The row
    // is the added or restored one (0: none).
    static AddOutcome addCommittee(const QString &title, const CommitteeValues &values, const QString &form);
    // Saves the committee at rowId: a changed title (letter case counts) is checked and renamed
    // through the rename cascade (links and members follow), the values are written, recstate
    // becomes "E", audit row "Edit". Refuses a committee marked deleted, and one another user
    // changed since it was shown (`shown`: the row as the window read it).
    static void saveCommittee(qint64 rowId, const QString &title, const CommitteeValues &values, const QString &form,
                              const std::optional<RecordValues> &shown = std::nullopt);
    // Marks the committee at rowId deleted ("D"), the committee alone; audit row "FlagDel".
    static void flagCommitteeDeleted(qint64 rowId, const QString &form);
    // Restores the committee at rowId with its links and members after the cascade's question;
    // the audit row "Restore" only when it was done.
    static CascadeResult restoreCommittee(qint64 rowId, const QString &form);

    // The live memberships of the committee (recstate not "D", a member id), in the index's order.
    static QList<CommitteeMemberRow> members(const QString &title);
    // The departments of the committee's live links, in the index's order.
    static QStringList departments(const QString &title);
    // The roles offered for an appointment: every titled role but ".", trimmed, in role order.
    static QStringList roles();

    // Writes the listed memberships: each found one gets its changed values and recstate "E",
    // one no longer found is added ("A"); one audit row "Edit". A membership another user changed
    // or removed since the grid listed it (its shown row) is refused (DbError Conflict), nothing
    // written.
    static void saveMembers(const QString &title, const QList<CommitteeMemberEdit> &rows, const QString &form);
    // Marks one membership deleted; false when there was no live one. Audit row "FlagDel".
    static bool removeMember(const QString &title, const QString &memberId, const QString &form);
    // Marks the committee's link to the department deleted; false when there was no live one.
    static bool removeDepartmentLink(const QString &title, const QString &department, const QString &form);

    // The member selection: the live people with a surname, by surname and forename; the people
    // of the committee's live memberships (recstate set and not "D"), by surname and forename.
    static QList<CommitteePerson> availablePeople();
    static QList<CommitteePerson> memberPeople(const QString &title);
    // Makes the person a member: an existing live membership is left as it is, one marked "D" is
    // revived ("E", appointed now), none is added ("A", appointed now). False when nothing was
    // written. Audit row "Add".
    static bool addMember(const QString &title, const QString &memberId, const QString &form);

    // The remit and description windows save to their committee's key: an existing committee is
    // edited ("E"); a key not in the table is added after the re-add check ("A"); an empty key is
    // refused. A value left unset keeps the stored one. Given the committee's row as the window
    // showed it, a change another user made since (or the committee gone) is refused. Returns the
    // row written (0: none).
    static qint64 saveRemit(const QString &key, const std::optional<QString> &remit, std::optional<bool> mainBoard,
                            const QString &form, const std::optional<RecordValues> &shown = std::nullopt);
    static qint64 saveDescription(const QString &key, const std::optional<QString> &description,
                                  std::optional<qint64> foreColour, std::optional<qint64> backColour,
                                  const QString &form, const std::optional<RecordValues> &shown = std::nullopt);

    // The number of rows of the committee table (every state).
    static int committeeCount();
};

} // namespace zerv
