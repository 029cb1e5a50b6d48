/*
 * Runs the SQL behind the process lookups: choice lists, link notes with their stock in transit,
 * operating frequencies, status codes, supported objectives and listings of suppliers and orphaned
 * processes. Readers query the session's database directly, trim the text and mostly compare names
 * without regard to case. Writers take the writable database, open a transaction, repeat the
 * checks inside it and commit last, so a refusal thrown as DbError comes before the commit. The
 * refusal methods return an empty text for acceptance. A recstate of "D" marks a deleted row, and
 * where several rows share a name the live one is read first.
 */
#include "processes/processlookupstore.h"

#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/resourcecost.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/foundrow.h"
#include "platform/texttools.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zerv {

namespace {

// Width to which the text columns of a stock row in transit are cut before they are written.
constexpr int kLinkWidth = 200;

// For reading; the methods that write ask the session for writableDatabase() instead.
Database &db()
{
    return session().database();
}

// Tells a stored value from NULL. A stored empty text still counts as held, so callers that care
// about blanks test for them separately.
bool held(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A row whose record state holds a value other than "D".
bool live(const QVariant &recstate)
{
    // A NULL state is not live, while a blank one is. Some queries below draw this line
    // differently in their SQL, so check each before swapping one test for the other.
    return held(recstate) && trimSpaces(recstate.toString()) != QLatin1String("D");
}

// A table name cannot be bound as an SQL parameter, so it is put into the text; callers pass fixed
// names only.
bool tableEmpty(const QString &table)
{
    return !db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(table)).toBool();
}

// Live rows of a link first, then by the order they were stored.
const QString kLiveFirst = foundrow::liveFirst();

// With no() this forms a three-way test: a NULL flag answers false to both, so an undecided flag
// is never taken for either answer.
bool yes(const QVariant &flag)
{
    return held(flag) && flag.toBool();
}

bool no(const QVariant &flag)
{
    return held(flag) && !flag.toBool();
}

// NULL and blank both become ".", which lets suppliers() detect a missing title with one
// comparison.
QString shownOrDot(const QVariant &value)
{
    const QString text = held(value) ? trimSpaces(value.toString()) : QString();
    return text.isEmpty() ? QStringLiteral(".") : text;
}

} // namespace

// Description window

QStringList ProcessLookupStore::descriptionStatuses()
{
    // The message stands in for the list only when the table has no rows at all. A table holding
    // nothing but deleted codes gives an empty list.
    if (tableEmpty(QStringLiteral("tblProcessStatus")))
        return {QStringLiteral("No Status!")};
    QStringList out;
    for (const QVariantList &row : db().rows(
             QStringLiteral("SELECT Status, recstate FROM tblProcessStatus ORDER BY Status COLLATE NOCASE, _rowid_"))) {
        if (held(row.at(0)) && live(row.at(1)))
            out << row.at(0).toString();
    }
    return out;
}

QStringList ProcessLookupStore::descriptionDepartments()
{
    if (tableEmpty(QStringLiteral("departments")))
        return {QStringLiteral("No Organisation on file!")};
    QStringList out;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT dept_title FROM departments ORDER BY dept_title COLLATE NOCASE, _rowid_"))) {
        // Departments are not filtered by recstate here; only a NULL title and the title "?" are
        // dropped.
        if (held(row.at(0)) && trimSpaces(row.at(0).toString()) != QLatin1String("?"))
            out << row.at(0).toString();
    }
    return out;
}

QStringList ProcessLookupStore::descriptionObjectives()
{
    if (tableEmpty(QStringLiteral("objectives")))
        return {QStringLiteral("No Objectives on file for Master Dept!")};
    QStringList out;
    for (const QVariantList &row : db().rows(QStringLiteral(
             "SELECT objective_name, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE, _rowid_"))) {
        if (held(row.at(0)) && live(row.at(1)))
            out << row.at(0).toString();
    }
    return out;
}

// True only when the model is writable, both names are filled in, the department is on file and
// the pair is not yet stored. addDeptObjective() relies on the same answer before it inserts.
bool ProcessLookupStore::offersDeptObjective(const QString &department, const QString &objective)
{
    const QString dept = trimSpaces(department);
    const QString obj = trimSpaces(objective);
    if (!session().isWritable() || dept.isEmpty() || obj.isEmpty() || obj == QLatin1String("."))
        return false;
    // coalesce turns a NULL state into blank, so a department without a state counts as on file,
    // which live() would not accept.
    const bool onFile = db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM departments WHERE dept_title = ? "
                                                   "COLLATE NOCASE AND trim(coalesce(recstate, '')) <> 'D')"),
                                    {dept})
                            .toBool();
    if (!onFile)
        return false;
    // The recstate of the pair is not looked at: a stored pair blocks a second one whatever its
    // state.
    return !db().scalar(QStringLiteral(
                            "SELECT EXISTS (SELECT 1 FROM dept_objective WHERE dept_title = ? COLLATE NOCASE "
                            "AND objective_name = ? COLLATE NOCASE)"),
                        {dept, obj})
                .toBool();
}

void ProcessLookupStore::addDeptObjective(const QString &department, const QString &objective)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    // Asked again inside the transaction, because the pair may have been stored since the offer
    // was made. In that case nothing is inserted and no error is raised.
    if (!offersDeptObjective(department, objective))
        return;
    d.exec(QStringLiteral("INSERT INTO dept_objective (dept_title, objective_name, recstate) VALUES (?, ?, 'A')"),
           {trimSpaces(department), trimSpaces(objective)});
    transaction.commit();
}

// Link notes

std::optional<ProcessLinkNotes> ProcessLookupStore::readLink(const QString &source, const QString &dest)
{
    // Since live rows sort first, a row marked "D" comes back only when the link has no live row.
    // It is returned with its deleted flag set rather than hidden, which is how saveLink() can
    // refuse to write to it.
    const QList<QVariantList> rows = db().rows(
        QStringLiteral("SELECT _rowid_, relnotes, leanstatus, durationdays, durationhours, durationminutes, "
                       "durationtotalinminutes, recstate FROM process_relations WHERE source_entity = ? COLLATE NOCASE "
                       "AND dest_entity = ? COLLATE NOCASE ORDER BY ")
            + kLiveFirst + QStringLiteral(" LIMIT 1"),
        {trimSpaces(source), trimSpaces(dest)});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    // The values fill the struct by position, so the SELECT's columns, the indexes here and the
    // order of the struct's fields must change together.
    return ProcessLinkNotes{r.at(0).toLongLong(),
                            r.at(1),
                            r.at(2),
                            r.at(3),
                            r.at(4),
                            r.at(5),
                            r.at(6),
                            trimSpaces(r.at(7).toString()) == QLatin1String("D")};
}

QStringList ProcessLookupStore::linkStatuses()
{
    QStringList out;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT Status FROM tblProcessStatus ORDER BY Status COLLATE NOCASE, _rowid_"))) {
        // Blank codes and the "." placeholder are dropped; recstate is not read for this list.
        const QString code = trimSpaces(row.at(0).toString());
        if (!code.isEmpty() && code != QLatin1String("."))
            out << code;
    }
    return out;
}

// Reads the stock rows of the link in stored order and looks up the resource of each for its part
// number and unit value. saveLink() calls it again to compare the stored stock with what was
// shown, so a change in order or filtering here also changes what counts as a conflict.
QList<TransitLine> ProcessLookupStore::transitLines(const QString &source, const QString &dest)
{
    QList<TransitLine> out;
    const QList<QVariantList> stock = db().rows(
        QStringLiteral(
            "SELECT res_desc, goodinventory, inrepairinventory, baddinventory FROM tblProcessInTransitInventory "
            "WHERE Source = ? COLLATE NOCASE AND Dest = ? COLLATE NOCASE ORDER BY _rowid_"),
        {trimSpaces(source), trimSpaces(dest)});
    for (const QVariantList &row : stock) {
        if (!held(row.at(0)))
            continue;
        // Of several resources with the same description the live one is taken, so a deleted
        // namesake does not hide the stock line.
        const QList<QVariantList> resource
            = db().rows(QStringLiteral(
                            "SELECT res_partno, valueeach, recstate FROM resources WHERE res_desc = ? COLLATE NOCASE "
                            "ORDER BY ")
                            + kLiveFirst + QStringLiteral(" LIMIT 1"),
                        {trimSpaces(row.at(0).toString())});
        if (resource.isEmpty() || !live(resource.first().at(2)))
            continue; // a stock row of a missing or deleted resource stays in the table unseen
        TransitLine line;
        line.resource = row.at(0).toString();
        const QString partNo = trimSpaces(resource.first().at(0).toString());
        line.partNo = partNo.isEmpty() ? QStringLiteral("NA") : partNo;
        // A NULL quantity reads as 0, so it adds nothing to the total.
        line.good = row.at(1).toDouble();
        line.inRepair = row.at(2).toDouble();
        line.scrap = row.at(3).toDouble();
        // With 5 good, 2 in repair and 1 scrap the total is 8, but the value below is worked out
        // from the 5 good ones alone.
        line.lineTotal = line.good + line.inRepair + line.scrap;
        line.lineValue = ResourceCost::stockLineValue(moneyFromStorage(resource.first().at(1)), line.good);
        out << line;
    }
    return out;
}

// Offers the resources the grid does not hold yet. The names are compared trimmed and with their
// case, so the grid's texts must be spelled as stored to be left out.
QStringList ProcessLookupStore::transitResourceChoices(const QStringList &heldInGrid)
{
    QSet<QString> taken;
    for (const QString &text : heldInGrid)
        taken.insert(trimSpaces(text));
    QStringList out;
    for (const QVariantList &row : db().rows(QStringLiteral(
             "SELECT res_desc, isfixedasset, israwmaterial, recstate FROM resources ORDER BY res_desc COLLATE NOCASE, "
             "_rowid_"))) {
        const QString name = trimSpaces(row.at(0).toString());
        // A resource must be explicitly not a fixed asset and explicitly a raw material; a NULL in
        // either flag keeps it out. A NULL recstate does not, as only "D" is excluded.
        if (name.isEmpty() || taken.contains(name) || !no(row.at(1)) || !yes(row.at(2))
            || trimSpaces(row.at(3).toString()) == QLatin1String("D"))
            continue;
        out << name;
    }
    return out;
}

// Turns a typed quantity into a whole number, or into nullopt when it is not a usable number. A
// blank cell counts as 0, so a grid row need not be filled in completely.
std::optional<qint64> ProcessLookupStore::wholeQuantity(const QString &text)
{
    const QString t = trimSpaces(text);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double value = t.toDouble(&ok);
    // The first attempt takes only the "C" form with a decimal point. The user's locale is tried
    // when that fails, so "1,5" under a locale with a decimal comma gives 1.5 and is then rounded
    // to 2.
    if (!ok)
        value = QLocale().toDouble(t, &ok);
    // The parser can accept infinities and NaN, so they are ruled out here along with values
    // beyond 2147483647 in either direction. This also keeps the cast below in range.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return std::nullopt;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<qint64>(std::nearbyint(value)); // halves go to the even neighbour
}

// Returns the message for the first quantity that cannot be read, or an empty text. saveLink()
// depends on it: once it passes, each entry with a resource has three quantities that convert.
QString ProcessLookupStore::transitRefusal(const QList<TransitEntry> &stock)
{
    for (int i = 0; i < stock.size(); ++i) {
        const TransitEntry &e = stock.at(i);
        // Rows without a resource are not checked because saveLink() does not store them. They
        // still count in the row number, so the message matches the position in the list, starting
        // at 1.
        if (trimSpaces(e.resource).isEmpty())
            continue;
        for (const QString &cell : {e.good, e.inRepair, e.scrap}) {
            if (!wholeQuantity(cell))
                return QStringLiteral("Row %1 (%2): \"%3\" is not a number. Nothing was saved.")
                    .arg(i + 1)
                    .arg(trimSpaces(e.resource), cell);
        }
    }
    return {};
}

namespace {

// The stock in transit holds the same resources and quantities (its values follow the resources).
bool sameStock(const QList<TransitLine> &now, const QList<TransitLine> &shown)
{
    // Passing both end iterators makes lists of different length unequal instead of reading past
    // the shorter one. Lines are compared pairwise, so the order matters too.
    return std::equal(now.begin(), now.end(), shown.begin(), shown.end(),
                      [](const TransitLine &a, const TransitLine &b) {
                          return a.resource == b.resource && a.good == b.good && a.inRepair == b.inRepair
                                 && a.scrap == b.scrap;
                      });
}

} // namespace

// Writes notes, status and transit time of one link and then its stock in transit, all in one
// transaction. An invalid notes or status value means "leave as stored". The order is: check the
// quantities, read the link, refuse conflicts and deleted links, write the link, write the stock.
void ProcessLookupStore::saveLink(const QString &source, const QString &dest, const LinkSave &save)
{
    Database &d = session().writableDatabase();
    // Must come before the stock loop, which dereferences the converted quantities without testing
    // them again.
    const QString refusal = transitRefusal(save.stock);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    const QString from = trimSpaces(source);
    const QString to = trimSpaces(dest);
    Database::Transaction transaction(d);
    // Read inside the transaction, so that the row checked for changes is the row updated below.
    const std::optional<ProcessLinkNotes> link = readLink(from, to);
    // Refused only where another change touched a field this save writes.
    if (save.shown) {
        const std::optional<ProcessLinkNotes> &was = save.shown->link;
        // A link that appeared or vanished since it was shown is always a conflict. That test
        // comes first and makes it valid to dereference was once link is known to hold a value.
        // The other fields count only if this save carries them: if someone else changed the notes
        // and this save brings only a status, it goes through and keeps the new notes.
        const bool touched = link.has_value() != was.has_value()
                             || (link
                                 && (link->rowId != was->rowId || link->deleted != was->deleted
                                     || (save.notes.isValid() && link->notes != was->notes)
                                     || (save.status.isValid() && link->status != was->status)
                                     || (save.transitChanged
                                         && (link->days != was->days || link->hours != was->hours
                                             || link->minutes != was->minutes || link->total != was->total))))
                             || (!save.stock.isEmpty() && !sameStock(transitLines(from, to), save.shown->stock));
        if (touched)
            throwChangedSinceShown();
    }
    // Applies even when the caller passed no shown state, since the UPDATE below would set
    // recstate to "E" and so bring the deleted link back.
    if (link && link->deleted)
        throw DbError(QStringLiteral("The link from %1 to %2 has been deleted from the model.").arg(from, to));

    // An unchanged transit time keeps its stored fields; a changed one is worked out with the
    // model's working day.
    const auto part = [](const QVariant &v) { return std::llround(v.toDouble()); };
    // Stored parts are rounded before comparing, so a stored 2.0 hours equals an entered 2. For a
    // new link this is false and the entered time is always written.
    const bool sameTime = link
                          && (!save.transitChanged
                              || (part(link->days) == save.transit.days && part(link->hours) == save.transit.hours
                                  && part(link->minutes) == save.transit.minutes));
    // The stored total is kept with an unchanged time, so a save that touches only the notes does
    // not recalculate it. A NULL total is worked out even then, from the time in the save.
    const double total = sameTime && held(link->total) ? link->total.toDouble() : Duration::toMinutes(save.transit);
    // An invalid value falls back to the stored one, or to NULL when the link is new.
    const QVariant notes = save.notes.isValid() ? save.notes : (link ? link->notes : QVariant());
    const QVariant status = save.status.isValid() ? save.status : (link ? link->status : QVariant());
    // The order must match the first six placeholders of both statements below; each then appends
    // its own values, the row id or the two link ends.
    const QVariantList values = {notes,
                                 sameTime ? link->days : QVariant(double(save.transit.days)),
                                 sameTime ? link->hours : QVariant(double(save.transit.hours)),
                                 sameTime ? link->minutes : QVariant(double(save.transit.minutes)),
                                 status,
                                 total};
    if (link) {
        d.exec(QStringLiteral("UPDATE process_relations SET relnotes = ?, durationdays = ?, durationhours = ?, "
                              "durationminutes = ?, leanstatus = ?, durationtotalinminutes = ?, recstate = 'E' "
                              "WHERE _rowid_ = ?"),
               values + QVariantList{link->rowId});
    } else {
        d.exec(QStringLiteral("INSERT INTO process_relations (relnotes, durationdays, durationhours, durationminutes, "
                              "leanstatus, durationtotalinminutes, source_entity, dest_entity, recstate) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
               values + QVariantList{from, to});
    }

    // Rows are only added or updated here. A stored line missing from the entries stays in the
    // table; removing one is the task of deleteTransitLine().
    for (const TransitEntry &e : save.stock) {
        // Trimmed again after the cut, as cutting in the middle of a text can leave a space at the
        // end.
        const QString resource = trimSpaces(cutTo(trimSpaces(e.resource), kLinkWidth));
        if (resource.isEmpty())
            continue;
        // Ordered for both statements below. The source is passed twice, once as process_name and
        // once as Source.
        const QVariantList fields = {cutTo(save.parentProcess, kLinkWidth),
                                     cutTo(from, kLinkWidth),
                                     cutTo(from, kLinkWidth),
                                     cutTo(to, kLinkWidth),
                                     resource,
                                     *wholeQuantity(e.good),
                                     *wholeQuantity(e.inRepair),
                                     *wholeQuantity(e.scrap)};
        // Looked up anew for each entry, so it also sees rows written earlier in this loop.
        // Entries "Bolt" with 5 good and then "bolt" with 7 leave one row, spelled "bolt" and
        // holding 7.
        const QVariant row
            = d.scalar(QStringLiteral(
                           "SELECT _rowid_ FROM tblProcessInTransitInventory WHERE Source = ? COLLATE NOCASE AND "
                           "Dest = ? COLLATE NOCASE AND res_desc = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                       {from, to, resource});
        if (held(row)) {
            d.exec(QStringLiteral("UPDATE tblProcessInTransitInventory SET parent_process = ?, process_name = ?, "
                                  "Source = ?, Dest = ?, res_desc = ?, goodinventory = ?, inrepairinventory = ?, "
                                  "baddinventory = ? WHERE _rowid_ = ?"),
                   fields + QVariantList{row});
        } else {
            d.exec(QStringLiteral(
                       "INSERT INTO tblProcessInTransitInventory (parent_process, process_name, Source, Dest, "
                       "res_desc, goodinventory, inrepairinventory, baddinventory) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   fields);
        }
    }
    transaction.commit();
}

// Removes one line and tells whether there was one; a missing line is not an error.
bool ProcessLookupStore::deleteTransitLine(const QString &source, const QString &dest, const QString &resource)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    // The inner SELECT limits the deletion to the row stored first, so a duplicate line for the
    // same resource survives and needs another call.
    const int removed
        = d.exec(QStringLiteral(
                     "DELETE FROM tblProcessInTransitInventory WHERE _rowid_ = (SELECT _rowid_ FROM "
                     "tblProcessInTransitInventory WHERE Source = ? COLLATE NOCASE AND Dest = ? COLLATE NOCASE AND "
                     "res_desc = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1)"),
                 {trimSpaces(source), trimSpaces(dest), trimSpaces(resource)});
    transaction.commit();
    return removed > 0;
}

// Operating frequencies

QString ProcessLookupStore::seriesNameToStore(qint64 rowId, const QString &typed)
{
    // For an existing series, a typed name that differs from the stored one only in spacing
    // returns the stored text unchanged. saveSeries() then sees no rename and leaves the processes
    // alone. New series pass 0 and skip this.
    if (rowId > 0) {
        const QVariant stored = db().scalar(QStringLiteral("SELECT series_name FROM series WHERE _rowid_ = ?"), {rowId});
        if (held(stored) && trimSpaces(foldKeySpaces(stored.toString())) == trimSpaces(foldKeySpaces(typed)))
            return stored.toString();
    }
    // Spaces are folded and trimmed before the cut so that they do not use up the width, and
    // trimmed once more in case the cut ends on a space.
    return trimSpaces(cutTo(trimSpaces(foldKeySpaces(typed)), SeriesNameWidth));
}

// Checks the name in the form that would be stored, not as typed, so two names that become equal
// after folding and cutting are caught. A missing name is reported first, then an inadmissible
// change of the key, then a name already in use.
QString ProcessLookupStore::seriesRefusal(qint64 rowId, const QString &typed)
{
    const QString name = trimSpaces(seriesNameToStore(rowId, typed));
    if (isPlaceholderKey(name))
        return QStringLiteral("Please enter a name for the frequency!");
    if (const QString why = changedKeyRefusal(QStringLiteral("series"), QStringLiteral("series_name"), rowId, name);
        !why.isEmpty())
        return why;
    if (!keyHolders(QStringLiteral("series"), QStringLiteral("series_name"), name, rowId).isEmpty())
        return QStringLiteral("The frequency you have created is already in the database!");
    return {};
}

namespace {

// Only a missing value becomes NULL; blank text is passed on trimmed. The status counterpart
// description() turns blank text into NULL as well.
QVariant trimmedOrNull(const QVariant &value)
{
    if (!held(value))
        return {};
    return trimSpaces(value.toString());
}

// Bridges the two styles of reporting: the refusal methods return a text that a window can show,
// while the writers need an exception that leaves before the commit.
void refuse(const QString &refusal)
{
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

} // namespace

qint64 ProcessLookupStore::addSeries(const SeriesEdit &edit)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    // Row id 0 says that the name belongs to no stored row yet.
    refuse(seriesRefusal(0, edit.name));
    d.exec(QStringLiteral("INSERT INTO series (series_name, series_desc, repeatrate, repeatperiod, recstate) "
                          "VALUES (?, ?, ?, ?, 'A')"),
           {seriesNameToStore(0, edit.name), trimmedOrNull(edit.notes), edit.rate, edit.period});
    // SQLite reports the last insert of this connection, so no other insert may come between the
    // INSERT and this query.
    const qint64 row = d.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    transaction.commit();
    return row;
}

// Saves a series and carries a new name over to the processes. All checks run before the first
// write: the row must still exist, must be as it was shown, and the name must be acceptable.
void ProcessLookupStore::saveSeries(qint64 rowId, const SeriesEdit &edit, const std::optional<RecordValues> &shown)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const QList<QVariantList> rows = d.rows(QStringLiteral("SELECT series_name FROM series WHERE _rowid_ = ?"), {rowId});
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The frequency shown is no longer on file."));
    refuseRowChangedSinceShown(QStringLiteral("series"), rowId, shown);
    refuse(seriesRefusal(rowId, edit.name));
    // Taken before the UPDATE overwrites it, since the processes can only be found by the old
    // name.
    const QString oldName = trimSpaces(rows.first().at(0).toString());
    const QString newName = seriesNameToStore(rowId, edit.name);
    // Processes refer to a series by name, so renaming "Daily" to "Weekdays" must change them in
    // the same transaction or they would point to nothing. A blank old name is left out because it
    // would match every process with a blank series. The comparison respects case, so correcting
    // "daily" to "Daily" is carried over as well.
    if (!oldName.isEmpty() && oldName != trimSpaces(newName)) {
        // Every process naming the series follows it; rows marked "D" or without a state keep theirs.
        d.exec(QStringLiteral("UPDATE process SET series = ?, recstate = CASE WHEN recstate IS NOT NULL AND "
                              "trim(recstate) NOT IN ('', 'D') THEN 'E' ELSE recstate END WHERE trim(series) = ?"),
               {newName, oldName});
    }
    d.exec(QStringLiteral("UPDATE series SET series_name = ?, series_desc = ?, repeatrate = ?, repeatperiod = ?, "
                          "recstate = 'E' WHERE _rowid_ = ?"),
           {newName, trimmedOrNull(edit.notes), edit.rate, edit.period, rowId});
    transaction.commit();
}

// Processes using the series are set to the "." placeholder first, so none keeps the name of a
// series that is gone. Their recstate is not changed. The series row itself is really deleted, not
// marked "D".
void ProcessLookupStore::deleteSeries(qint64 rowId)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const QList<QVariantList> rows = d.rows(QStringLiteral("SELECT series_name FROM series WHERE _rowid_ = ?"), {rowId});
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The frequency shown is no longer on file."));
    const QString name = trimSpaces(rows.first().at(0).toString());
    // A blank name would match every process with a blank series, so those are left as they are.
    if (!name.isEmpty())
        d.exec(QStringLiteral("UPDATE process SET series = '.' WHERE trim(series) = ?"), {name});
    d.exec(QStringLiteral("DELETE FROM series WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
}

// Lists the processes naming the series, sorted by name. Processes with a NULL or blank state are
// left out along with the deleted ones, so the list can be shorter than the set that a rename or
// deletion touches.
QStringList ProcessLookupStore::seriesProcesses(const QString &seriesName)
{
    const QString name = trimSpaces(seriesName);
    QStringList out;
    if (name.isEmpty())
        return out;
    // "+" keeps the name index out: walking it visits every process in name order, while a scan
    // and a sort of the few it selects is several times quicker.
    for (const QVariantList &row :
         db().rows(QStringLiteral(
                       "SELECT process_name FROM process WHERE trim(series) = ? AND process_name IS NOT NULL AND "
                       "trim(coalesce(recstate, '')) NOT IN ('', 'D') ORDER BY +process_name COLLATE NOCASE, "
                       "_rowid_"),
                   {name}))
        out << row.at(0).toString();
    return out;
}

// Process status codes

QString ProcessLookupStore::storedStatus(const QString &typed)
{
    // Gives the one form in which a code is stored, for example "run" as "RUN". The check and both
    // writers go through it, so what was checked is what is written.
    return trimSpaces(cutTo(foldKeySpaces(typed), StatusWidth)).toUpper();
}

// Same order of checks as for a series name: missing code, inadmissible change of the key, code
// held by another row.
QString ProcessLookupStore::statusRefusal(qint64 rowId, const QString &typed)
{
    const QString code = storedStatus(typed);
    if (isPlaceholderKey(code))
        return QStringLiteral("Please enter a status code!");
    if (const QString why = changedKeyRefusal(QStringLiteral("tblProcessStatus"), QStringLiteral("Status"), rowId, code);
        !why.isEmpty())
        return why;
    return heldByRefusal(keyHolders(QStringLiteral("tblProcessStatus"), QStringLiteral("Status"), code, rowId), code);
}

namespace {

// Keeps blank descriptions out of the table by storing NULL for them.
QVariant description(const QString &text)
{
    const QString t = trimSpaces(text);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

qint64 ProcessLookupStore::addStatus(const QString &code, const QString &desc)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    // Checked inside the transaction, with 0 standing for a row that does not exist yet.
    refuse(statusRefusal(0, code));
    d.exec(QStringLiteral("INSERT INTO tblProcessStatus (Status, \"Desc\", recstate) VALUES (?, ?, 'A')"),
           {storedStatus(code), description(desc)});
    const qint64 row = d.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    transaction.commit();
    return row;
}

void ProcessLookupStore::updateStatus(qint64 rowId, const QString &code, const QString &desc,
                                      const std::optional<RecordValues> &shown)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    refuse(statusRefusal(rowId, code));
    refuseRowChangedSinceShown(QStringLiteral("tblProcessStatus"), rowId, shown);
    // exec returns the number of rows changed. Anything but 1 means the row was removed in the
    // meantime, and the throw skips the commit.
    if (d.exec(QStringLiteral("UPDATE tblProcessStatus SET Status = ?, \"Desc\" = ?, recstate = 'E' WHERE _rowid_ = ?"),
               {storedStatus(code), description(desc), rowId})
        != 1)
        throw DbError(QStringLiteral("The status shown is no longer on file."));
    transaction.commit();
}

// Deletes the row outright. An id that no longer exists changes nothing and raises no error, and
// the processes carrying the code are not touched.
void ProcessLookupStore::deleteStatus(qint64 rowId)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    d.exec(QStringLiteral("DELETE FROM tblProcessStatus WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
}

QStringList ProcessLookupStore::statusProcesses(const QString &code)
{
    const QString c = trimSpaces(code);
    QStringList out;
    if (c.isEmpty())
        return out;
    // The first comparison ignores case, which lets SQLite use a case-insensitive index where
    // there is one; the second then demands the exact case. Processes with a blank state are
    // included here, but not those with a NULL one.
    for (const QVariantList &row :
         db().rows(QStringLiteral(
                       "SELECT process_name FROM process WHERE Status = ? COLLATE NOCASE AND trim(Status) = ? AND "
                       "process_name IS NOT NULL AND trim(process_name) <> '.' AND recstate IS NOT NULL AND "
                       "trim(recstate) <> 'D' ORDER BY _rowid_"),
                   {c, c}))
        out << trimSpaces(row.at(0).toString());
    return out;
}

// Supported objectives

QStringList ProcessLookupStore::liveObjectives()
{
    QStringList out;
    for (const QVariantList &row : db().rows(QStringLiteral(
             "SELECT objective_name, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE, _rowid_"))) {
        // Unlike descriptionObjectives(), this leaves out the "." entry and gives an empty list,
        // not a message, when the table has no rows.
        if (held(row.at(0)) && live(row.at(1)) && trimSpaces(row.at(0).toString()) != QLatin1String("."))
            out << row.at(0).toString();
    }
    return out;
}

// Follows the stored links of the process to the objectives themselves. The names returned are
// spelled as in the objectives table, and a link whose objective is missing, deleted or without a
// state is passed over but stays stored.
QStringList ProcessLookupStore::supportedObjectives(const QString &process)
{
    QStringList out;
    const QList<QVariantList> links
        = db().rows(QStringLiteral(
                        "SELECT objective_name FROM processobjective WHERE process_name = ? COLLATE NOCASE AND "
                        "trim(process_name) = ? ORDER BY _rowid_"),
                    {trimSpaces(process), trimSpaces(process)});
    for (const QVariantList &link : links) {
        if (!held(link.at(0)))
            continue;
        const QList<QVariantList> objective
            = db().rows(QStringLiteral(
                            "SELECT objective_name, recstate FROM objectives WHERE objective_name = ? COLLATE NOCASE "
                            "ORDER BY ")
                            + kLiveFirst + QStringLiteral(" LIMIT 1"),
                        {trimSpaces(link.at(0).toString())});
        if (!objective.isEmpty() && held(objective.first().at(0)) && live(objective.first().at(1)))
            out << objective.first().at(0).toString();
    }
    return out;
}

// Marks the process as edited, sets its main objective if one is given, and adds the missing
// links. It never removes a link, so leaving an objective out of the list does not unlink it;
// removeSupportedObjective() does that.
void ProcessLookupStore::saveSupportedObjectives(const QString &process, const std::optional<QString> &mainObjective,
                                                 const QStringList &objectives,
                                                 const std::optional<RecordValues> &shown)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const QString name = trimSpaces(process);
    const QList<QVariantList> rows
        = d.rows(QStringLiteral(
                     "SELECT _rowid_, parent_process, recstate FROM process WHERE process_name = ? COLLATE NOCASE "
                     "ORDER BY ")
                     + kLiveFirst + QStringLiteral(" LIMIT 1"),
                 {name});
    // Live rows sort first, so a "D" here means that no live process has this name.
    if (rows.isEmpty() || trimSpaces(rows.first().at(2).toString()) == QLatin1String("D"))
        throw DbError(name + QStringLiteral(" is no longer on file; nothing was saved."));
    const qint64 row = rows.first().at(0).toLongLong();
    refuseRowChangedSinceShown(QStringLiteral("process"), row, shown);
    const QVariant parent = rows.first().at(1);
    // Without a main objective the column is left out of the statement, so the stored one stays.
    // The row becomes "E" in both cases, even if only links are added.
    d.exec(mainObjective ? QStringLiteral("UPDATE process SET objective_name = ?, recstate = 'E' WHERE _rowid_ = ?")
                         : QStringLiteral("UPDATE process SET recstate = 'E' WHERE _rowid_ = ?"),
           mainObjective ? QVariantList{*mainObjective, row} : QVariantList{row});
    // Holds lower-case names, so "Safety" and "safety" in one list are handled once.
    QSet<QString> done;
    for (const QString &typed : objectives) {
        const QString objective = trimSpaces(typed);
        if (objective.isEmpty() || done.contains(objective.toLower()))
            continue;
        done.insert(objective.toLower());
        // Makes repeated saves harmless: an objective already linked, in whatever case, gets no
        // second row.
        const bool linked = d.scalar(QStringLiteral(
                                         "SELECT EXISTS (SELECT 1 FROM processobjective WHERE process_name = ? "
                                         "COLLATE NOCASE AND objective_name = ? COLLATE NOCASE)"),
                                     {name, objective})
                                .toBool();
        if (!linked)
            d.exec(QStringLiteral("INSERT INTO processobjective (parent_process, process_name, objective_name) "
                                  "VALUES (?, ?, ?)"),
                   {parent, name, objective});
    }
    transaction.commit();
}

// Removes the first stored link of the pair only and returns false when there was none. The
// objective itself and the process row stay as they are.
bool ProcessLookupStore::removeSupportedObjective(const QString &process, const QString &objective)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const int removed
        = d.exec(QStringLiteral(
                     "DELETE FROM processobjective WHERE _rowid_ = (SELECT _rowid_ FROM processobjective WHERE "
                     "process_name = ? COLLATE NOCASE AND objective_name = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1)"),
                 {trimSpaces(process), trimSpaces(objective)});
    transaction.commit();
    return removed > 0;
}

// Listings

QList<SupplierRow> ProcessLookupStore::suppliers()
{
    QList<SupplierRow> out;
    // The trimmed comparison demands the exact spelling "Supplier", although the first one ignores
    // case. Rows come in stored order, not by title.
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT dept_title, Contact, telephone, e_mail FROM departments WHERE layer_desc = "
                                  "'Supplier' COLLATE NOCASE AND trim(layer_desc) = 'Supplier' ORDER BY _rowid_"))) {
        SupplierRow s{shownOrDot(row.at(0)), shownOrDot(row.at(1)), shownOrDot(row.at(2)), shownOrDot(row.at(3))};
        // A missing title was turned into "." above, so this drops untitled suppliers. Missing
        // contact details remain visible as ".".
        if (s.title != QLatin1String("."))
            out << s;
    }
    return out;
}

// Collects processes lacking a resource, a KPI, an operating department or an owning department.
// The four tests are independent, so a process without resources whose dept_title is "." appears
// in two lists. Each list keeps the name order of the query.
ProcessOrphanLists ProcessLookupStore::orphans()
{
    ProcessOrphanLists out;
    // One walk over the processes; each link test is one indexed lookup.
    const QString sql = QStringLiteral(
        "SELECT p.process_name, p.dept_title, "
        "EXISTS (SELECT 1 FROM process_resource r WHERE r.process_name = p.process_name COLLATE NOCASE), "
        "EXISTS (SELECT 1 FROM process_kpi k WHERE k.process_name = p.process_name COLLATE NOCASE), "
        "EXISTS (SELECT 1 FROM dept_process o WHERE o.process_name = p.process_name COLLATE NOCASE) "
        "FROM process p WHERE p.recstate IS NOT NULL AND trim(p.recstate) <> 'D' AND p.process_name IS NOT NULL "
        "AND trim(p.process_name) <> '.' ORDER BY p.process_name COLLATE NOCASE, p._rowid_");
    for (const QVariantList &row : db().rows(sql)) {
        const QString name = trimSpaces(row.at(0).toString());
        if (!row.at(2).toBool())
            out.noResource << name;
        if (!row.at(3).toBool())
            out.noKpi << name;
        if (!row.at(4).toBool())
            out.noOperatingDept << name;
        // Only the "." placeholder counts as having no owner; a NULL dept_title is not listed.
        if (held(row.at(1)) && trimSpaces(row.at(1).toString()) == QLatin1String("."))
            out.noOwningDept << name;
    }
    return out;
}

} // namespace zerv
