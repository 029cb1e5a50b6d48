/*
 * Reads and writes the committees of the open model with their members and department links. Apart
 * from restoreCommittee, the writes open a transaction, put a shared record handle on the row,
 * write it through writeRow, add an audit entry and commit; leaving before the commit keeps
 * nothing. Removing sets recstate to "D" and leaves the row in the table, so readers have to weigh
 * that mark. The remit and description windows save by title through saveKeyed, which adds a
 * missing committee first. As the handles belong to the session, a call can move the row another
 * caller was on.
 */
#include "committees/committeestore.h"

#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QHash>

#include <functional>

namespace zerv {

namespace {

const QString kCommittee = QStringLiteral("Committee");
// Stands for a part of a member's name when the person is not found or that part is blank.
const QString kNotKnown = QStringLiteral("N/K");

QString trimmed(const QVariant &value)
{
    return trimSpaces(value.toString());
}

// Puts rsCommittee on the committee's row, ready to be changed (a row marked deleted too: its
// callers decide).
void goToCommittee(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, QStringLiteral("committee_title"), rowId, QStringLiteral("committee"), MarkedRows::Allowed);
}

// The handle must already be in an edit or an add. The rule that turns a box's value into the
// stored one comes from columns(), so a column new to the windows needs an entry there.
void writeValues(RecordHandle &rs, const CommitteeValues &values)
{
    for (const auto &[name, box] : values)
        rs.setValue(name, storedValue(CommitteeStore::column(name), box));
}

// The row keys of the table's rows whose trimmed key field equals the trimmed key (letter case
// counting, as the committee's links compare), in the index's order.
QList<qint64> rowsOf(RecordHandle &rs, const QString &field, const QString &key, const QString &extra = {},
                     const QVariantList &extraParams = {})
{
    QList<qint64> out;
    const QString f = '"' + field + '"';
    // The key is bound twice, once for each comparison, and extraParams follow, so the
    // placeholders in extra must come after both. The table and field names stand in the text
    // itself, because an SQL parameter can hold only a value.
    for (const QVariantList &r : rs.database()->rows("SELECT _rowid_ FROM \"" + rs.tableName() + "\" WHERE " + f
                                                         + " = ? COLLATE NOCASE AND trim(" + f + ") = ?" + extra
                                                         + " ORDER BY " + f + " COLLATE NOCASE, _rowid_",
                                                     QVariantList{key, key} + extraParams))
        out << r.at(0).toLongLong();
    return out;
}

// The committee's membership of the person: its row (a live one first), 0 when none.
qint64 membershipOf(const QString &title, const QString &memberId)
{
    RecordHandle &rs = session().rsCommitteeMember;
    // The callers move this same handle to the row returned, so its index is set here for them.
    rs.setIndex(QStringLiteral("committee_member"));
    const QList<QVariantList> rows
        = rs.database()->rows(QStringLiteral(
                                  "SELECT _rowid_, recstate FROM committeemember WHERE trim(committee_title) = ? AND "
                                  "trim(memberid) = ? ORDER BY _rowid_"),
                              {trimSpaces(title), trimSpaces(memberId)});
    // Rows 4 (marked "D") and 9 (live) give 9. With both marked the answer is 4, the lowest row
    // key, so a caller still has to look at the mark.
    for (const QVariantList &r : rows) {
        if (!isDeletedMark(r.at(1)))
            return r.at(0).toLongLong();
    }
    return rows.isEmpty() ? 0 : rows.first().at(0).toLongLong();
}

void requireTitle(const QString &title)
{
    if (trimSpaces(title).isEmpty())
        throw DbError(QStringLiteral("A committee must have a title!"));
}

enum class Write { Edit, Add };

// Writes the handle's current row, or a new one: set() puts the values in. A failure leaves the
// handle out of its edit.
void writeRow(RecordHandle &rs, Write how, const std::function<void()> &set)
{
    try {
        rs.setLockEdits(false);
        if (how == Write::Add)
            rs.addNew();
        else
            rs.edit();
        set();
        rs.update();
    } catch (...) {
        // The handle outlives this call, so the edit is dropped before the exception goes on;
        // otherwise the next user would find it half-way through a write.
        rs.cancelUpdate();
        throw;
    }
}

// The handle must already be on the row. Only recstate is written, so the other fields keep what a
// later restore needs.
void markRow(RecordHandle &rs, const char *state)
{
    writeRow(rs, Write::Edit, [&rs, state] { rs.setValue("recstate", state); });
}

} // namespace

// Surname first, the order the lists of people are sorted in: "John" and " Smith " give "Smith
// John".
QString CommitteePerson::text() const
{
    return trimSpaces(surname) + ' ' + trimSpaces(forename);
}

// The columns a window may hand over in CommitteeValues, each with its storing rule. Title,
// recstate and coordinates are not among them, because the store's own methods set those.
const QList<FieldBindingDef> &CommitteeStore::columns()
{
    static const QList<FieldBindingDef> all = {
        {"committee_remit", FieldRule::AsIs}, {"committee_desc", FieldRule::AsIs}, {"ismainboard", FieldRule::YesNo},
        {"forecolour", FieldRule::Colour},    {"backcolour", FieldRule::Colour},
    };
    return all;
}

const FieldBindingDef &CommitteeStore::column(const QString &name)
{
    return findColumn(columns(), name, "The committee windows do not write the column \"%1\".");
}

// The order counts: the width is measured after the blanks are folded, and the trim comes last
// because the cut can leave a blank at the end. With a width of 10, "Audit and Risk" would be cut
// to "Audit and " and stored as "Audit and".
QString CommitteeStore::storedTitle(const QString &title)
{
    return trimSpaces(cutTo(foldKeySpaces(title), kKeyWidth));
}

// Gives the reason why the title cannot be stored, or an empty text when it can. The checks use
// the stored form, not the typed one, and the first refusal found is returned. rowId names the
// committee that is to carry the title.
QString CommitteeStore::titleRefusal(qint64 rowId, const QString &title)
{
    const QString t = storedTitle(title);
    if (t.isEmpty())
        return QStringLiteral("A committee must have a title!");
    if (const QString why = keyRefusal(t); !why.isEmpty())
        return why;
    return heldKeyRefusal(QStringLiteral("committee"), QStringLiteral("committee_title"), t, rowId);
}

std::optional<CommitteeRecord> CommitteeStore::readCommittee(qint64 rowId)
{
    return readStoredRecord<CommitteeRecord>(session().rsCommittee, QStringLiteral("committee_title"), rowId);
}

// Compares trimmed titles without regard to letter case and gives the live row with the lowest
// key, else the first one marked deleted, else 0. A hit also moves rsCommittee to that row. A
// caller that needs a live committee must check the mark itself, as rowForKey does.
qint64 CommitteeStore::findCommittee(const QString &title)
{
    ModelSession &s = session();
    RecordHandle &rs = s.rsCommittee;
    const QString t = trimSpaces(title);
    if (!s.isOpen() || !rs.isOpen() || t.isEmpty())
        return 0;
    const QList<QVariantList> rows = rs.database()->rows(
        QStringLiteral("SELECT _rowid_, recstate FROM committee WHERE trim(committee_title) = ? COLLATE NOCASE "
                       "ORDER BY _rowid_"),
        {t});
    qint64 found = 0;
    for (const QVariantList &r : rows) {
        if (!isDeletedMark(r.at(1))) {
            found = r.at(0).toLongLong();
            break;
        }
    }
    if (!found && !rows.isEmpty())
        found = rows.first().at(0).toLongLong();
    if (found) {
        rs.setIndex(QStringLiteral("committee_title"));
        rs.goToRow(found);
    }
    return found;
}

// Adds a committee, or lets the re-add check bring back a deleted one of that title. The caller
// must read the outcome's check field: values are written only when it is Free, so a restored
// committee keeps its own.
AddOutcome CommitteeStore::addCommittee(const QString &title, const CommitteeValues &values, const QString &form)
{
    Database &db = session().writableDatabase();
    requireTitle(title);
    const QString t = storedTitle(title);
    RecordHandle &rs = session().rsCommittee;
    AddOutcome out;
    // The restore question is asked before the transaction; the add runs again with the answer.
    writeAskingFirst([&] {
        Database::Transaction transaction(db);
        // The body can run a second time with the user's answer, and nothing of the first run may
        // remain in the outcome.
        out = AddOutcome{};
        out.check = CheckNewCommittee(t);
        if (out.check != ReAddResult::Free) {
            // A restore has already changed the model, so it gets its audit entry and the commit
            // here. The other outcomes return without a commit.
            if (out.check == ReAddResult::Restored) {
                // The row key is read from where the check left the handle, and is 0 when it
                // stands on no row.
                out.rowId = rs.hasCurrentRow() ? rs.rowId() : 0;
                WriteAuditTrail(form, kCommittee, t, QStringLiteral("Restore"));
                transaction.commit();
            }
            return;
        }
        rs.setIndex(QStringLiteral("committee_title"));
        writeRow(rs, Write::Add, [&] {
            rs.setValue("committee_title", t);
            writeValues(rs, values);
            rs.setValue("coord_x", 1000);
            rs.setValue("coord_y", 1000);
            rs.setValue("recstate", "A");
        });
        out.rowId = rs.lastModified();
        WriteAuditTrail(form, kCommittee, t, QStringLiteral("Add"));
        transaction.commit();
    });
    // Only a plain add goes on, to put the handle on its new row once the transaction is over.
    if (out.check != ReAddResult::Free)
        return out;
    rs.idle();
    rs.goToRow(out.rowId);
    return out;
}

// Saves title and values together: a new title goes through the rename cascade first, then the row
// itself is written. The values in shown are those the window displayed, and a row changed since
// then is refused. After a successful save the handle is back on the row.
void CommitteeStore::saveCommittee(qint64 rowId, const QString &title, const CommitteeValues &values,
                                   const QString &form, const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommittee;
    Database::Transaction transaction(db);
    QString wanted;
    try {
        goToRowForChange(rs, QStringLiteral("committee_title"), rowId, QStringLiteral("committee"));
        // Must come before the first write, as the rename below would itself change the row being
        // compared.
        refuseChangedSinceShown(rs, shown);
        const QString oldTitle = rs.text("committee_title");
        wanted = storedTitle(title);
        // An untouched title stays as the file holds it.
        if (!RenamesRecord(titleAsShown(shown, QStringLiteral("committee_title"), oldTitle), title, wanted))
            wanted = trimSpaces(cutTo(oldTitle, kKeyWidth));
        // An oldTitle with blanks around it, or longer than the key width, differs from wanted
        // even when the user left it alone. It then takes the rename path too, so that the links
        // follow the title the row is given.
        if (wanted != oldTitle) {
            if (const QString why = titleRefusal(rowId, wanted); !why.isEmpty())
                throw DbError(why);
            // The cascade finds the old title as stored and writes the new one as given.
            if (RenameCommittee(oldTitle, wanted) != CascadeResult::Done)
                throw DbError(QStringLiteral("The committee could not be renamed."));
            // The cascade works on the committee's rows as well, so the handle is put back on this
            // one before the edit.
            goToCommittee(rs, rowId);
        }
        writeRow(rs, Write::Edit, [&] {
            rs.setValue("committee_title", wanted);
            writeValues(rs, values);
            rs.setValue("recstate", "E");
        });
    } catch (...) {
        // writeRow cancels its own edit; this covers the steps before it, such as a refusal or a
        // failed rename.
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, kCommittee, wanted, QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
}

// Marks only the committee's own row; its memberships and department links are not touched here. A
// row that is marked already is accepted and marked again.
void CommitteeStore::flagCommitteeDeleted(qint64 rowId, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommittee;
    Database::Transaction transaction(db);
    goToCommittee(rs, rowId);
    const QString title = trimmed(rs.value("committee_title"));
    markRow(rs, "D");
    WriteAuditTrail(form, kCommittee, title, QStringLiteral("FlagDel"));
    transaction.commit();
    rs.idle();
}

// The cascade is given the title as stored, blanks included, while the audit entry takes it
// trimmed. Only a finished restore is entered in the trail, and a row that cannot be read gives
// Failed.
CascadeResult CommitteeStore::restoreCommittee(qint64 rowId, const QString &form)
{
    const std::optional<CommitteeRecord> record = readCommittee(rowId);
    if (!record)
        return CascadeResult::Failed;
    const QVariant title = record->value("committee_title");
    const CascadeResult result = RestoreCommittee(title.toString());
    if (result == CascadeResult::Done)
        WriteAuditTrail(form, kCommittee, trimmed(title), QStringLiteral("Restore"));
    return result;
}

// Lists the live memberships with names looked up through rsMember. A membership whose person is
// not found stays in the list as "N/K", whereas memberPeople leaves it out. Both shared handles
// change their index and their row.
QList<CommitteeMemberRow> CommitteeStore::members(const QString &title)
{
    QList<CommitteeMemberRow> out;
    ModelSession &s = session();
    RecordHandle &rs = s.rsCommitteeMember;
    RecordHandle &people = s.rsMember;
    const QString t = trimSpaces(title);
    if (!s.isOpen() || !rs.isOpen() || t.isEmpty())
        return out;
    const QList<qint64> rows = rowsOf(rs, "committee_title", t,
                                      QStringLiteral(" AND (recstate IS NULL OR trim(recstate) <> 'D')"));
    rs.setIndex(QStringLiteral("committee_title"));
    people.setIndex(QStringLiteral("memberid"));
    for (qint64 row : rows) {
        if (!rs.goToRow(row))
            continue;
        const QString id = rs.text("memberid");
        // A membership is looked up and saved by its member id, so a row without one could not be
        // worked with; saveMembers skips blank ids too.
        if (trimSpaces(id).isEmpty())
            continue;
        CommitteeMemberRow m;
        m.memberId = id;
        m.appointment = rs.value("appointment");
        m.appointmentDate = rs.value("appointmentdate");
        // Keeps the row as it was read, which a later check for changes by another user needs.
        m.row = RecordValues::fromHandle(rs);
        m.title = m.forename = m.surname = kNotKnown;
        // The names set above are replaced only on a hit, and a blank field in the person's record
        // still reads as "N/K".
        if (people.isOpen() && people.recordCount() > 0) {
            people.seek("=", id);
            if (!people.noMatch()) {
                const auto orNotKnown = [](const QVariant &v) {
                    const QString text = trimSpaces(v.toString());
                    return text.isEmpty() ? kNotKnown : text;
                };
                m.title = orNotKnown(people.value("Title"));
                m.forename = orNotKnown(people.value("forename"));
                m.surname = orNotKnown(people.value("surname"));
            }
        }
        out << m;
    }
    // The loop leaves the handle on the last membership read, so it goes back to the first row.
    // The count keeps moveFirst off an empty table.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    return out;
}

QStringList CommitteeStore::departments(const QString &title)
{
    QStringList out;
    const QString t = trimSpaces(title);
    if (!session().isOpen() || t.isEmpty())
        return out;
    // The first comparison ignores letter case and the second does not: for "Board" a link stored
    // as "BOARD" passes the first and is dropped by the second. A link with no recstate counts as
    // live.
    for (const QVariantList &r :
         session()
             .database()
             .rows(QStringLiteral("SELECT dept_title FROM deptcommittee WHERE committee_title = ? COLLATE NOCASE AND "
                                  "trim(committee_title) = ? AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY "
                                  "committee_title COLLATE NOCASE, _rowid_"),
                   {t, t})) {
        if (!r.at(0).isNull() && !r.at(0).toString().isEmpty())
            out << r.at(0).toString();
    }
    return out;
}

QStringList CommitteeStore::roles()
{
    QStringList out;
    if (!session().isOpen())
        return out;
    for (const QVariantList &r : session().database().rows(
             QStringLiteral("SELECT Role FROM committeerole ORDER BY Role COLLATE NOCASE, _rowid_"))) {
        const QString role = trimmed(r.at(0));
        if (!role.isEmpty() && role != QLatin1String("."))
            out << role;
    }
    return out;
}

// All rows go into one transaction, so a refusal on a later row keeps none of the earlier ones.
// Members missing from the list stay as they are; taking one out is the work of removeMember. One
// audit entry stands for the whole list.
void CommitteeStore::saveMembers(const QString &title, const QList<CommitteeMemberEdit> &rows, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommitteeMember;
    const QString t = storedTitle(title);
    requireTitle(t);
    Database::Transaction transaction(db);
    for (const CommitteeMemberEdit &edit : rows) {
        if (trimSpaces(edit.memberId).isEmpty())
            continue;
        const qint64 row = membershipOf(t, edit.memberId);
        refuseRowChangedSinceShown(QStringLiteral("committeemember"), row, edit.shown);
        // One not listed and removed meanwhile is added again.
        const bool live = row && rs.goToRow(row) && !isDeletedMark(rs.value("recstate"));
        // A membership marked deleted is not written over: live is false and a second row is added
        // beside it. membershipOf prefers the live row, so the next save finds the new one.
        // addMember, by contrast, brings the marked row back.
        writeRow(rs, live ? Write::Edit : Write::Add, [&] {
            if (!live) {
                rs.setValue("committee_title", t);
                rs.setValue("memberid", edit.memberId);
            }
            rs.setValue("recstate", live ? "E" : "A");
            // An appointment or date that is not set keeps the stored value, which is different
            // from one set to blank.
            if (edit.appointment)
                rs.setValue("appointment", *edit.appointment);
            if (edit.appointmentDate)
                rs.setValue("appointmentdate", *edit.appointmentDate);
        });
    }
    WriteAuditTrail(form, kCommittee, t, QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    if (rs.recordCount() > 0)
        rs.moveFirst();
}

// Gives false, with nothing written, when the person has no membership or it is marked deleted
// already.
bool CommitteeStore::removeMember(const QString &title, const QString &memberId, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommitteeMember;
    Database::Transaction transaction(db);
    const qint64 row = membershipOf(title, memberId);
    if (!row || !rs.goToRow(row) || isDeletedMark(rs.value("recstate")))
        return false;
    markRow(rs, "D");
    WriteAuditTrail(form, kCommittee, trimSpaces(title) + ' ' + trimSpaces(memberId), QStringLiteral("FlagDel"));
    transaction.commit();
    rs.idle();
    // The removed row is only marked and still in the table, so there is a first row to go to.
    rs.moveFirst();
    return true;
}

// Marks the live links between the committee and the department, and gives false when there is
// none. Both titles are compared trimmed and with letter case counting.
bool CommitteeStore::removeDepartmentLink(const QString &title, const QString &department, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsDeptCommittee;
    Database::Transaction transaction(db);
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT _rowid_ FROM deptcommittee WHERE trim(committee_title) = ? AND trim(dept_title) = ? "
                      "AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY _rowid_"),
                  {trimSpaces(title), trimSpaces(department)});
    if (rows.isEmpty())
        return false;
    rs.setIndex(QStringLiteral("committee_dept"));
    // The same pair can stand in more than one row. Marking just the first would leave the
    // department linked, so the loop goes through them all, and a single audit entry covers them.
    for (const QVariantList &r : rows) {
        if (rs.goToRow(r.at(0).toLongLong()))
            markRow(rs, "D");
    }
    WriteAuditTrail(form, kCommittee, trimSpaces(title) + ' ' + trimSpaces(department), QStringLiteral("FlagDel"));
    transaction.commit();
    rs.idle();
    rs.moveFirst();
    return true;
}

QList<CommitteePerson> CommitteeStore::availablePeople()
{
    QList<CommitteePerson> out;
    if (!session().isOpen())
        return out;
    // Only people with a real surname are offered: blank and "?" are left out. A person without a
    // recstate is left out as well, unlike in members, where a membership without one counts as
    // live.
    for (const QVariantList &r : session().database().rows(QStringLiteral(
             "SELECT memberid, surname, forename FROM member WHERE surname IS NOT NULL AND trim(surname) NOT IN ('', "
             "'?') AND recstate IS NOT NULL AND trim(recstate) <> 'D' ORDER BY surname COLLATE NOCASE, forename "
             "COLLATE NOCASE, _rowid_"))) {
        if (trimmed(r.at(0)).isEmpty())
            continue; // no key to keep a membership by
        out << CommitteePerson{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
    }
    return out;
}

QList<CommitteePerson> CommitteeStore::memberPeople(const QString &title)
{
    QList<CommitteePerson> out;
    const QString t = trimSpaces(title);
    if (!session().isOpen() || t.isEmpty())
        return out;
    // The grouping lists a person once even with several live membership rows: the ids "12" and
    // "12 " count as one. The inner join drops memberships whose person is not in the table.
    for (const QVariantList &r : session().database().rows(
             QStringLiteral("SELECT p.memberid, p.surname, p.forename FROM committeemember c JOIN member p ON "
                            "trim(p.memberid) = trim(c.memberid) WHERE trim(c.committee_title) = ? AND c.recstate IS "
                            "NOT NULL AND trim(c.recstate) <> 'D' AND p.surname IS NOT NULL AND trim(p.surname) NOT IN "
                            "('', '?') GROUP BY trim(c.memberid) ORDER BY p.surname COLLATE NOCASE, p.forename "
                            "COLLATE NOCASE, c._rowid_"),
             {t}))
        out << CommitteePerson{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()};
    return out;
}

// Makes the person a member, dated now. A membership marked deleted is brought back in its old row
// and keeps its old appointment text, since only recstate and the date are written. False means a
// blank member id or a membership that is already live; a blank title throws.
bool CommitteeStore::addMember(const QString &title, const QString &memberId, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommitteeMember;
    const QString t = storedTitle(title);
    requireTitle(t);
    if (trimSpaces(memberId).isEmpty())
        return false;
    Database::Transaction transaction(db);
    const qint64 row = membershipOf(t, memberId);
    const bool exists = row && rs.goToRow(row);
    if (exists && !isDeletedMark(rs.value("recstate")))
        return false;
    writeRow(rs, exists ? Write::Edit : Write::Add, [&] {
        if (!exists) {
            rs.setValue("committee_title", t);
            rs.setValue("memberid", trimSpaces(memberId));
        }
        // A row brought back is marked as edited and a new one as added, but the audit trail says
        // "Add" for both.
        rs.setValue("recstate", exists ? "E" : "A");
        rs.setValue("appointmentdate", QDateTime::currentDateTime());
    });
    WriteAuditTrail(form, kCommittee, t + ' ' + trimSpaces(memberId), QStringLiteral("Add"));
    transaction.commit();
    rs.idle();
    rs.moveFirst();
    return true;
}

namespace {

// The row the remit or description window writes: its committee (live), or one added for a key
// not yet in the table after the re-add check.
struct KeyedRow
{
    qint64 rowId = 0;
    // True only for a row inserted by this save. Its recstate "A" must then stay and its audit
    // entry is already written, so saveKeyedOnce leaves both alone.
    bool added = false;
};

// Runs inside the transaction of saveKeyedOnce, so the one addCommittee opens is nested in it. The
// handle may end up on another row, and the caller has to go to the row returned.
KeyedRow rowForKey(const QString &key, const QString &form)
{
    const QString t = CommitteeStore::storedTitle(key);
    requireTitle(t);
    const qint64 found = CommitteeStore::findCommittee(t);
    if (found) {
        const auto record = CommitteeStore::readCommittee(found);
        // A committee marked deleted is not used as it stands. It goes on to addCommittee, whose
        // check decides whether it is restored.
        if (record && !record->isDeleted())
            return {found, false};
    }
    // Added without values, because saveKeyedOnce writes them afterwards in the same way for a
    // found, a restored or a new row.
    const AddOutcome added = CommitteeStore::addCommittee(t, {}, form);
    switch (added.check) {
    case ReAddResult::Free:
        return {added.rowId, true};
    // A restored committee counts as not added, so the save marks it "E" and writes an "Edit"
    // entry after the "Restore" one.
    case ReAddResult::Restored:
        return {added.rowId, false};
    case ReAddResult::KeptDeleted:
        throw DbError(keptDeletedMessage(t));
    default:
        throw DbError(QStringLiteral("The committee could not be saved."));
    }
}

// One attempt at the save, which may be run again after a question. With shown set the window
// displayed an existing committee, and it must still be the same one; without it the key may be
// new.
qint64 saveKeyedOnce(const QString &key, const CommitteeValues &values, const QString &form,
                     const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsCommittee;
    Database::Transaction transaction(db);
    if (shown) {
        // The committee shown, as it was shown: not renamed, removed or changed by another user since.
        const qint64 found = CommitteeStore::findCommittee(CommitteeStore::storedTitle(key));
        // After a rename by another user the old title finds 0 or a different row. Example: row 7
        // was shown and the title now finds 0, so the save is refused before rowForKey could add a
        // second committee under the old title.
        if (found != shown->rowId())
            throwChangedSinceShown();
        goToCommittee(rs, found);
        refuseChangedSinceShown(rs, shown);
    }
    const KeyedRow target = rowForKey(key, form);
    // The lookup and the add both move the shared handle, so it is put on the target before the
    // edit.
    goToCommittee(rs, target.rowId);
    writeRow(rs, Write::Edit, [&] {
        writeValues(rs, values);
        if (!target.added)
            rs.setValue("recstate", "E");
    });
    if (!target.added)
        WriteAuditTrail(form, kCommittee, CommitteeStore::storedTitle(key), QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    rs.goToRow(target.rowId);
    return target.rowId;
}

qint64 saveKeyed(const QString &key, const CommitteeValues &values, const QString &form,
                 const std::optional<RecordValues> &shown)
{
    qint64 rowId = 0;
    // The re-add check's question is asked before the transaction; the save runs again with the answer.
    writeAskingFirst([&] { rowId = saveKeyedOnce(key, values, form, shown); });
    return rowId;
}

} // namespace

qint64 CommitteeStore::saveRemit(const QString &key, const std::optional<QString> &remit, std::optional<bool> mainBoard,
                                 const QString &form, const std::optional<RecordValues> &shown)
{
    // Only what is set goes into the list, so an unset remit or flag keeps its stored value while
    // an empty remit is written as empty.
    CommitteeValues values;
    if (mainBoard)
        values.append({"ismainboard", *mainBoard});
    if (remit)
        values.append({"committee_remit", *remit});
    return saveKeyed(key, values, form, shown);
}

qint64 CommitteeStore::saveDescription(const QString &key, const std::optional<QString> &description,
                                       std::optional<qint64> foreColour, std::optional<qint64> backColour,
                                       const QString &form, const std::optional<RecordValues> &shown)
{
    CommitteeValues values;
    if (description)
        values.append({"committee_desc", *description});
    if (foreColour)
        values.append({"forecolour", *foreColour});
    if (backColour)
        values.append({"backcolour", *backColour});
    // With nothing set the save still runs: it marks an existing committee as edited, or adds one
    // for a new key.
    return saveKeyed(key, values, form, shown);
}

// Gives 0 when no model or no committee table is open, so 0 alone does not prove an empty table.
int CommitteeStore::committeeCount()
{
    RecordHandle &rs = session().rsCommittee;
    return session().isOpen() && rs.isOpen() ? rs.recordCount() : 0;
}

} // namespace zerv
