/*
 * Reads, checks and saves department rows, their boxes on the organisation chart and their links
 * to each other, and copies a department's contact into the key personnel. A save opens a
 * transaction, puts the shared rsDepartments handle on the row, compares it with what the user was
 * shown, writes the converted values, adds the audit rows and commits. Since that handle is
 * shared, a step that may move it is followed by going back to the row before fields are read or
 * changed. Typed values pass through one column table, which decides how each is stored. Messages
 * about a shifted chart box wait until the commit.
 */
#include "organisation/departmentstore.h"

#include "forms/duration.h"
#include "forms/formtext.h"
#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordadd.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/freeplace.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QHash>
#include <QRect>

#include <algorithm>

#include <cmath>

namespace zerv {

namespace {

// Names the subject in the audit rows, and is the amendment type of an added department when the
// caller gives none.
const QString kDepartments = QStringLiteral("Departments");
// Limits a department's own title and also the copy of it put on a key person, so that both are
// cut alike.
constexpr int kTitleWidth = 200;

// Builds the rule table for the columns the department windows write: column name, conversion
// rule, width for the rules that cut, and a text. dept_title is not in it, because a title goes
// through storedTitle and the rename instead; layer_desc is in it, but writeValues passes over it.
QList<FieldBindingDef> buildColumns()
{
    using R = FieldRule;
    const QString notKnown = QStringLiteral("N/K");
    QList<FieldBindingDef> c = {
        {"objective_id", R::AsIs, 0, "No Mission Statement Held!"},
        {"dept_desc", R::AsIs, 0, "No description held!"},
        {"assignbenefit", R::Flag},
        {"declarebenefit", R::Flag},
        {"publishwebpages", R::Flag},
        {"layer_desc", R::Trim, 0, "?"},
        {"controlleddocumentpath", R::AsIs},
        {"workingdocumentpath", R::AsIs},
        {"forecolour", R::Colour},
        {"backcolour", R::Colour},
        {"deptmodelpath", R::Trim, 0, "?"},
        {"vorrelurl", R::Trim, 0, "No Vorrel URL held!"},
        {"Contact", R::CutTrim, 50, notKnown},
        {"address_1", R::CutTrim, 50, notKnown},
        {"address_2", R::CutTrim, 50, notKnown},
        {"address_3", R::CutTrim, 50, notKnown},
        {"address_4", R::CutTrim, 50, notKnown},
        {"address_5", R::CutTrim, 50, notKnown},
        {"post_code", R::CutTrim, 40, notKnown},
        {"telephone", R::CutTrim, 40, notKnown},
        {"fax", R::CutTrim, 50, notKnown},
        {"e_mail", R::CutTrim, 50, notKnown},
        {"depturl", R::CutTrim, 250, notKnown},
        {"vatno", R::CutTrim, 30, notKnown},
        {"RegistrationNo", R::CutTrim, 30, notKnown},
        {"siccode", R::CutTrim, 30, notKnown},
        {"bitmappath", R::Trim, 0, "."},
        {"weblogopath", R::Trim, 0, "."},
        {"locallogopath", R::Trim, 0, "."},
        {"useweblogo", R::YesNo},
        {"intentwide", R::Number},
        {"intentheight", R::Number},
        {"intent_loc_x", R::Number},
        {"intent_loc_y", R::Number},
    };
    // These texts share one rule, as the scores below do, so a further column of either kind only
    // needs its name in the list.
    for (const char *text :
         {"strengths", "weaknesses", "opportunities", "threats", "political", "environment", "social", "technological"})
        c.append({text, R::Trim, 0, "?"});
    for (const char *score : {"strengthscore", "weaknessscore", "opportunityscore", "threatscore", "polscore",
                              "econscore", "socialscore", "techscore"})
        c.append({score, R::Number});
    return c;
}

// Puts rsDepartments on the department's row, ready to be changed.
void goToDepartment(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, QStringLiteral("title"), rowId, QStringLiteral("department"));
}

// Converts each value by its column's rule and sets it on the record; edit() or addNew() must have
// been called before. Columns that are not in the values are not touched. A caller that accepts
// layer_desc has to write it itself, as saveDepartment and addDepartment do.
void writeValues(RecordHandle &rs, const DeptValues &values)
{
    for (const auto &[name, box] : values) {
        if (name == QLatin1String("layer_desc"))
            continue; // written with the type change
        rs.setValue(name, DepartmentStore::storedValue(name, box));
    }
}

// Answers the first value given for the column, or nullptr when the caller gave none, which is
// different from a value that is empty. The pointer leads into `values` and lasts only as long as
// that list is unchanged.
const QVariant *valueOf(const DeptValues &values, const QString &name)
{
    for (const auto &pair : values) {
        if (pair.first == name)
            return &pair.second;
    }
    return nullptr;
}

} // namespace

const QList<FieldBindingDef> &DepartmentStore::columns()
{
    // Built on the first call and kept, so references handed out by columns() and column() stay
    // good for the rest of the run.
    static const QList<FieldBindingDef> all = buildColumns();
    return all;
}

const FieldBindingDef &DepartmentStore::column(const QString &name)
{
    return findColumn(columns(), name, "The department windows do not write the column \"%1\".");
}

QVariant DepartmentStore::storedValue(const QString &name, const QVariant &box)
{
    // The zerv:: is needed: without it the name would resolve to this member function, which takes
    // a column name and not a column definition.
    return zerv::storedValue(column(name), box);
}

QString DepartmentStore::storedTitle(const QString &title)
{
    // The trim comes last because the cut can end on a space: a folded title with no space in
    // front, a letter as its 199th character and a space as its 200th is stored with 199
    // characters.
    return trimSpaces(cutTo(foldKeySpaces(title), kTitleWidth));
}

// Answers the reason the title is refused, or an empty text when it can be used. The checks run
// from the title alone to the comparison with other rows; rowId is 0 for a department still to be
// added. Emptiness and the search for a holder go by the stored form, so two long titles that
// differ only after the cut count as the same.
QString DepartmentStore::titleRefusal(qint64 rowId, const QString &title)
{
    if (storedTitle(title).isEmpty())
        return QStringLiteral("A department must have a title!");
    if (const QString why = keyRefusal(title); !why.isEmpty())
        return why;
    const QString t = storedTitle(title);
    return heldKeyRefusal(QStringLiteral("departments"), QStringLiteral("dept_title"), t, rowId);
}

std::optional<DepartmentRecord> DepartmentStore::readDepartment(qint64 rowId)
{
    return readStoredRecord<DepartmentRecord>(session().rsDepartments, QStringLiteral("title"), rowId);
}

qint64 DepartmentStore::findDepartment(const QString &title)
{
    return findLiveRowFirst(session().rsDepartments, QStringLiteral("title"), QStringLiteral("departments"),
                            QStringLiteral("dept_title"), title);
}

namespace {

// The box a department's row gives it on the chart (left, top, width, height), when it is placed.
std::optional<QRect> chartBoxOf(const QVariant &x, const QVariant &y, const QVariant &wide, const QVariant &high)
{
    // A box needs both coordinates to be on the chart; a department lacking either takes up no
    // room there and blocks nobody.
    if (x.isNull() || y.isNull() || !x.isValid() || !y.isValid())
        return std::nullopt;
    // The width decides whether the stored size counts at all. Width 0 with height 50 gives the
    // default 160 by 80, while width 120 with no height gives 120 by 80.
    const bool sized = !wide.isNull() && wide.toDouble() > 0;
    const int width = sized ? int(std::lround(wide.toDouble())) : 160;
    const int height = sized && !high.isNull() && high.isValid() ? int(std::lround(high.toDouble())) : 80;
    return QRect(int(std::lround(x.toDouble())), int(std::lround(y.toDouble())), width, height);
}

// A chart box placed or sized by hand (`given` answers the values typed, none for a box left as
// it was) goes where it covers no other live department's box: its own place, else the nearest
// free place, as a drop on the chart goes. Answers that place (intent_loc_x, intent_loc_y) when
// it is not the one typed.
std::optional<QPoint> freeChartPlace(Database &db, const RecordHandle &rs, qint64 rowId,
                                     const std::function<std::optional<QVariant>(const char *)> &given)
{
    // The order matters: the values are collected by position and handed to chartBoxOf as left,
    // top, width and height.
    const char *fields[] = {"intent_loc_x", "intent_loc_y", "intentwide", "intentheight"};
    QVariantList box;
    bool typed = false;
    for (const char *field : fields) {
        const std::optional<QVariant> value = given(field);
        // One typed value is enough to have the box checked; the missing ones come from the row,
        // so a new width is tested at the stored place. With none typed the box is left where it
        // is, even if it overlaps another, and the other departments are not read.
        typed = typed || value.has_value();
        box.append(value.value_or(rs.value(QString::fromLatin1(field))));
    }
    const std::optional<QRect> mine = typed ? chartBoxOf(box.at(0), box.at(1), box.at(2), box.at(3)) : std::nullopt;
    if (!mine)
        return std::nullopt;
    QList<QRect> others;
    // The department's own row is left out, or its old box would block the new one. The test for a
    // null recstate is needed because a comparison with null is not true in SQL, and such rows
    // would otherwise drop out although they count as live.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT intent_loc_x, intent_loc_y, intentwide, intentheight FROM departments "
                                "WHERE _rowid_ <> ?1 AND (recstate IS NULL OR trim(recstate) <> 'D')"),
                 {rowId})) {
        if (const std::optional<QRect> other = chartBoxOf(r.at(0), r.at(1), r.at(2), r.at(3)))
            others.append(*other);
    }
    // The typed place is judged by boxCovers with its margin, but a replacement by
    // QRect::intersects, which is true as soon as two boxes share a pixel. A place chosen by the
    // search therefore shares no pixel with another department's box.
    const bool covers = std::any_of(others.cbegin(), others.cend(), [&](const QRect &other) {
        return boxCovers(*mine, other, DiagramControl::CoverMargin);
    });
    if (!covers)
        return std::nullopt;
    return nearestFreePlace(mine->topLeft(), mine->size(), DiagramControl::PlaceEdge, [&](const QRect &place) {
        return std::none_of(others.cbegin(), others.cend(), [&](const QRect &other) { return other.intersects(place); });
    });
}

void writeChartPlace(RecordHandle &rs, const std::optional<QPoint> &place)
{
    if (!place)
        return;
    rs.setValue("intent_loc_x", place->x());
    rs.setValue("intent_loc_y", place->y());
}

// Once the place is saved: the user typed another.
void tellChartPlaceKept(const std::optional<QPoint> &place)
{
    if (place)
        Prompt::current().tell(QStringLiteral("The Travonel"),
                               QStringLiteral("Another department's box stands there: this one is kept at the nearest "
                                              "free place, Org Chart Top %1, Left %2.")
                                   .arg(place->x())
                                   .arg(place->y()));
}

} // namespace

// Saves an edit in one transaction, in a fixed order: the rename, then the turning of links on a
// type change, then the search for a chart place, and last the fields. A title or value that is
// not given keeps what the row holds. A refusal is thrown as DbError, and the transaction is then
// left without a commit.
void DepartmentStore::saveDepartment(qint64 rowId, const DepartmentEdit &edit, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsDepartments;
    Database::Transaction transaction(db);
    QString oldTitle;
    bool renamed = false;
    std::optional<QPoint> place;
    try {
        goToDepartment(rs, rowId);
        // Has to follow the move to the row, since it compares the handle's current row, and
        // precede every write, so that another user's change is not overwritten.
        refuseChangedSinceShown(rs, edit.shown);
        oldTitle = trimSpaces(rs.text("dept_title"));
        QString title = oldTitle;
        if (edit.title) {
            const QString wanted = storedTitle(*edit.title);
            // Letter case counts: "sales" renames "Sales".
            if (RenamesRecord(titleAsShown(edit.shown, QStringLiteral("dept_title"), oldTitle), *edit.title, wanted)) {
                // Checked before the rename touches anything. The row's own id goes along, as this
                // title belongs to an existing department.
                if (const QString why = titleRefusal(rowId, wanted); !why.isEmpty())
                    throw DbError(why);
                // Any result but Done is thrown, so a rename that did not finish is not committed
                // together with the field changes.
                if (RenameDepartment(oldTitle, wanted) != CascadeResult::Done)
                    throw DbError(QStringLiteral("The department could not be renamed."));
                title = wanted;
                renamed = true;
                // The rename may have moved the shared handle and has changed the row, so it is
                // fetched again before the type and chart fields are read from it.
                goToDepartment(rs, rowId);
            }
        }
        // The type: an empty box stores "?" and turns nothing round.
        std::optional<QString> type;
        // With no type given, `type` stays unset and the stored one is kept. Links are turned only
        // when the trimmed texts differ, letter case counting: stored "Division " against typed
        // "Division" turns nothing.
        if (const QVariant *typed = valueOf(edit.values, QStringLiteral("layer_desc"))) {
            const QString text = trimSpaces(typed->toString());
            type = text.isEmpty() ? QStringLiteral("?") : text;
            const QVariant stored = rs.value("layer_desc");
            if (!text.isEmpty() && edit.reverseLinksOnTypeChange && stored.isValid()
                && trimSpaces(stored.toString()) != text) {
                // `title` is the new one after a rename, so the links are looked up by the name
                // the department has by now.
                ReverseDepartmentLinks(title, typed->toString());
                goToDepartment(rs, rowId);
            }
        }
        // Worked out before edit(), while the handle still gives the stored values for the fields
        // that were not typed.
        place = freeChartPlace(db, rs, rowId, [&edit](const char *field) {
            const QVariant *typed = valueOf(edit.values, QString::fromLatin1(field));
            return typed ? std::optional<QVariant>(*typed) : std::nullopt;
        });
        rs.setLockEdits(false);
        rs.edit();
        writeValues(rs, edit.values);
        // Must come after writeValues, which has just set the typed coordinates; the other way
        // round they would replace the free place.
        writeChartPlace(rs, place);
        if (type)
            rs.setValue("layer_desc", *type);
        rs.setValue("recstate", "E");
        rs.update();
    } catch (...) {
        // Drops a half-filled edit so that the shared handle is usable for the next caller. A
        // failure before edit() also ends here.
        rs.cancelUpdate();
        throw;
    }
    const QString title = trimSpaces(rs.text("dept_title"));
    // A rename leaves two audit rows: "Sales" turned into "Marketing" writes "Sales Marketing" as
    // "Rename", then "Marketing" as "Edit". Both are written before the commit, so they stand or
    // fall with the change.
    if (renamed)
        WriteAuditTrail(form, kDepartments, oldTitle + ' ' + title, QStringLiteral("Rename"));
    WriteAuditTrail(form, kDepartments, title, QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
    // Told after the commit, so that no transaction stays open while the user reads the message.
    tellChartPlaceKept(place);
}

// Adds a department through addRecord and answers its row. The title is passed in its stored form,
// apart from the values, which the callback writes into the new record.
qint64 DepartmentStore::addDepartment(const QString &title, const DeptValues &values, const QString &form,
                                      const QString &amendmentType)
{
    RecordHandle &rs = session().rsDepartments;
    // One record per title: a namesake marked deleted keeps it until it is restored or purged.
    const auto refuse = refuseWhen([&] { return titleRefusal(0, title); });
    return addRecord({rs, QStringLiteral("title"), QStringLiteral("dept_title"), storedTitle(title), form,
                      amendmentType.isEmpty() ? kDepartments : amendmentType},
                     refuse,
                     [&] {
                         writeValues(rs, values);
                         // writeValues leaves the type out, so it is set here, an empty one as
                         // "?". A new department turns no links.
                         if (const QVariant *typed = valueOf(values, QStringLiteral("layer_desc"))) {
                             const QString text = trimSpaces(typed->toString());
                             rs.setValue("layer_desc", text.isEmpty() ? QStringLiteral("?") : text);
                         }
                     })
        .rowId;
}

// Turns round the links in which the department is the destination; those in which it is the
// source stay. For "Sales", a link from "Board" to "Sales" becomes one from "Sales" to "Board". It
// opens no transaction and writes no audit row itself; saveDepartment calls it inside its own
// transaction.
int DepartmentStore::ReverseDepartmentLinks(const QString &title, const QString &newType)
{
    Q_UNUSED(newType);
    ModelSession &s = session();
    Database &db = *s.dbModel;
    // The links are found first and then turned, each once: turning one changes the column
    // the walk would go by.
    const QList<QVariantList> links
        = db.rows(QStringLiteral(
                      "SELECT _rowid_, source_entity FROM tblorganisationstructure WHERE trim(dest_entity) = ? "
                      "ORDER BY _rowid_"),
                  {trimSpaces(title)});
    for (const QVariantList &link : links) {
        // A link marked deleted is turned too but keeps its "D", so turning does not bring it
        // back; any other becomes "E".
        db.exec(QStringLiteral("UPDATE tblorganisationstructure SET source_entity = ?, dest_entity = ?, "
                               "recstate = CASE WHEN trim(recstate) = 'D' THEN recstate ELSE 'E' END "
                               "WHERE _rowid_ = ?"),
                {title, link.at(1), link.at(0)});
    }
    // Counts every link turned, those marked deleted included.
    return int(links.size());
}

// Saves only what the chart can change: size, place, colours and layer. It works in the manner of
// saveDepartment, but the layer is written as given and turns no links. Answers the place the box
// was moved to, or nothing when it stands where it was asked to, so that the caller can redraw it.
std::optional<QPoint> DepartmentStore::saveChartBox(qint64 rowId, const ChartBox &box, const QString &form)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsDepartments;
    Database::Transaction transaction(db);
    std::optional<QPoint> moved;
    try {
        goToDepartment(rs, rowId);
        refuseChangedSinceShown(rs, box.shown);
        // One table serves both the search for a free place and the writing below, so the two
        // cannot disagree about which values were given.
        const std::pair<const char *, std::optional<double>> typed[] = {{"intentwide", box.intentWide},
                                                                        {"intentheight", box.intentHeight},
                                                                        {"intent_loc_x", box.intentLocX},
                                                                        {"intent_loc_y", box.intentLocY}};
        moved = freeChartPlace(db, rs, rowId, [&typed](const char *field) -> std::optional<QVariant> {
            for (const auto &[name, value] : typed) {
                if (qstrcmp(name, field) == 0 && value)
                    return QVariant(*value);
            }
            return std::nullopt;
        });
        rs.setLockEdits(false);
        rs.edit();
        if (box.foreColour)
            rs.setValue("forecolour", *box.foreColour);
        if (box.backColour)
            rs.setValue("backcolour", *box.backColour);
        for (const auto &[field, value] : typed) {
            if (value)
                rs.setValue(field, *value);
        }
        // Replaces the coordinates the loop has just written, so it has to follow it.
        writeChartPlace(rs, moved);
        if (box.layer)
            rs.setValue("layer_desc", *box.layer);
        rs.setValue("recstate", "E");
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, kDepartments, trimSpaces(rs.text("dept_title")), QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
    tellChartPlaceKept(moved);
    return moved;
}

// Compares the whole trimmed text, ignoring letter case: " n/a " is a placeholder, "None yet" is
// not. An empty text counts as one.
bool DepartmentStore::isPlaceholderText(const QString &text)
{
    static const QStringList placeholders = {"?", ".", "N/K", "N/A", "None", "None Selected", "Not Held", "Unknown"};
    const QString t = trimSpaces(text);
    if (t.isEmpty())
        return true;
    for (const QString &p : placeholders) {
        if (t.compare(p, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Adds the department's contact as a key person unless it is a placeholder or the surname is
// already held. The whole contact text serves as the surname, cut to 30 characters, and that cut
// form is also the one looked up.
ContactCopyResult DepartmentStore::CopyContactToMember(const ContactCopy &copy, const QString &form)
{
    if (isPlaceholderText(copy.contact))
        return ContactCopyResult::NoContact;
    // Trimmed before the cut, so that spaces in front do not use up the width.
    const auto member = [](const QString &text, int width) { return cutTo(trimSpaces(text), width); };
    const QString surname = member(copy.contact, 30);
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsMember;
    Database::Transaction transaction(db);
    try {
        // seek goes by the index set here, so this has to come first.
        rs.setIndex(QStringLiteral("surname"));
        if (rs.recordCount() > 0) {
            rs.seek("=", surname);
            // Leaving here skips the commit, but nothing has been written yet.
            if (!rs.noMatch())
                return ContactCopyResult::AlreadyHeld;
        }
        rs.setLockEdits(false);
        rs.addNew();
        rs.setValue("surname", surname);
        for (int i = 0; i < 5; ++i)
            rs.setValue(QStringLiteral("address%1").arg(i + 1), member(copy.address.value(i), 50));
        rs.setValue("postcode", member(copy.postCode, 15));
        rs.setValue("telephone", member(copy.telephone, 50));
        rs.setValue("dept_title", member(copy.deptTitle, kTitleWidth));
        rs.setValue("email", member(copy.email, 30));
        rs.setValue("recstate", "A");
        rs.update();
        // The record is saved first and read back because memberid is made from its rec_id. That
        // takes a second edit in the same transaction, so a failure in between leaves no person
        // without an id.
        const qint64 row = rs.lastModified();
        if (!rs.goToRow(row))
            throw DbError(QStringLiteral("The new key person could not be found again."), DbError::NoCurrentRow);
        // Uses the row number when rec_id holds nothing; either way at most 10 characters are
        // kept.
        const QString id = member(rs.value("rec_id").isValid() ? rs.text("rec_id") : QString::number(row), 10);
        rs.edit();
        rs.setValue("memberid", id);
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, QStringLiteral("Key Personnel"), surname, QStringLiteral("Add"));
    transaction.commit();
    rs.idle();
    return ContactCopyResult::Added;
}

// Lists the allotted and used time of the department's processes in row order, split into days,
// hours and minutes. Without an open model the list is empty.
QList<ProcessTimeRow> DepartmentStore::processTimes(const QString &title)
{
    QList<ProcessTimeRow> result;
    ModelSession &s = session();
    if (!s.isOpen())
        return result;
    const QList<QVariantList> rows
        = s.dbModel->rows(QStringLiteral(
                              "SELECT process_name, originaltime, originalbalance, recstate, decomposed FROM process "
                              "WHERE trim(dept_title) = ? ORDER BY _rowid_"),
                          {trimSpaces(title)});
    const double dayHours = Duration::dayHours(QStringLiteral("Standard"));
    const auto parts = [dayHours](const QVariant &minutes) {
        // The stored minutes are multiplied by 60 and rounded to a whole number before the split:
        // 90 is passed on as 5400, and 1.5 as 90. A null time counts as 0.
        return Duration::split(std::llround(minutes.toDouble() * 60.0), dayHours);
    };
    for (const QVariantList &r : rows) {
        // Leaves out processes marked deleted and those whose decomposed is 0; a null there also
        // reads as 0.
        if (isDeletedMark(r.at(3)) || r.at(4).toInt() == 0)
            continue;
        const DurationParts alloc = parts(r.at(1));
        const DurationParts used = parts(r.at(2));
        result.append({trimSpaces(r.at(0).toString()), alloc.days, alloc.hours, alloc.minutes, used.days, used.hours,
                       used.minutes});
    }
    return result;
}

// Answers the other ends of the department's live links. With a link from "Board" to "Sales",
// asking for "Sales" as child gives "Board", and asking for "Board" not as child gives "Sales".
// Names come back as stored, and one linked twice is listed twice.
QStringList DepartmentStore::reportingLines(const QString &title, bool asChild)
{
    QStringList result;
    ModelSession &s = session();
    if (!s.isOpen())
        return result;
    const QString key = asChild ? QStringLiteral("dest_entity") : QStringLiteral("source_entity");
    const QString other = asChild ? QStringLiteral("source_entity") : QStringLiteral("dest_entity");
    // Only the two fixed column names are put into the text of the query; the title is bound as a
    // value, so quotes in it do no harm.
    const QList<QVariantList> rows
        = s.dbModel->rows(QStringLiteral(
                              "SELECT %1, recstate FROM tblorganisationstructure WHERE trim(%2) = ? ORDER BY _rowid_")
                              .arg(other, key),
                          {trimSpaces(title)});
    for (const QVariantList &r : rows) {
        if (!isDeletedMark(r.at(1)))
            result.append(r.at(0).toString());
    }
    return result;
}

} // namespace zerv
