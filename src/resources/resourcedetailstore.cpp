/*
 * Reads and writes the resource data behind the detail windows. For each window a table of columns
 * says how a box's content becomes a stored value. saveResource and saveSkills both write the
 * resource row through writeResource, each in its own transaction; saveSkills then adds or updates
 * the link row in process_resource. Callers may pass the record they showed, and a row that is no
 * longer the same is refused. The resource handle belongs to the session and is shared, so a
 * failed write must cancel its pending edit.
 */
#include "resources/resourcedetailstore.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <cmath>

namespace zerv {

namespace {

const QString kResource = QStringLiteral("Resource");
const QString kGlobal = QStringLiteral("Global");

// Describes the columns each window may write: the storing rule, a width for the cut texts, the
// text for Null and, for a few, what a lone "." is stored as.
QList<DetailColumn> buildColumns(DetailWindow window)
{
    using R = FieldRule;
    // Without a last argument the "." text is empty, and storedValue then treats "." like any
    // other input.
    const auto text = [](const char *column, R rule, int width, const char *nullText, const char *dot = "") {
        return DetailColumn{{column, rule, width, QStringLiteral("")}, nullText, dot};
    };
    const auto number = [](const char *column, const char *nullText) {
        return DetailColumn{{column, R::Number}, nullText, {}};
    };
    switch (window) {
    case DetailWindow::Description:
        return {
            text("res_notes", R::AsIs, 0, "No Resource Description held!"),
            text("dofq", R::AsIs, 0, "No Resource Description held!"),
            text("res_rate", R::AsIs, 0, "No Resource Rate held!"),
            text("res_type", R::AsIs, 0, "No Resource Type held!"),
            text("res_partno", R::CutTrim, 200, "No Catalogue No Held!"),
            text("res_supplierno", R::CutTrim, 200, "No Catalogue No Held!"),
            text("res_lotno", R::CutTrim, 200, "N/A!"),
        };
    case DetailWindow::Inventory:
        return {
            text("res_partno", R::CutTrim, 200, "No Catalogue No Held!"),
            text("res_supplierno", R::CutTrim, 200, "No Catalogue No Held!"),
            text("res_lotno", R::CutTrim, 200, "No Catalogue No Held!"),
            text("binlocationmajor", R::CutTrim, 20, "N/A", "N/A"),
            text("binlocationminor", R::CutTrim, 20, "N/A", "N/A"),
            text("supplier", R::Trim, 0, "N/A", "No Supplier!"),
            text("alternatesupplier", R::Trim, 0, "N/A", "No Supplier!"),
            number("currentstocklevel", "1"),
            number("reorderqty", "1"),
            number("reorderweeks", "1"),
            number("lgHeight", "0"),
            number("lgWidth", "0"),
            number("lglength", "0"),
        };
    case DetailWindow::Costs:
        return {
            text("dofq", R::Trim, 0, ""),         text("res_type", R::Trim, 0, ""),
            number("usagecapitation", "0"),       number("residualvalue", "0"),
            number("depreciation", "0"),          number("valueeach", "0"),
            number("maintenance", "0"),           number("servicelife", "1"),
            {{"isfixedasset", R::YesNo}, {}, {}}, {{"israwmaterial", R::YesNo}, {}, {}},
        };
    case DetailWindow::Qualifications:
        return {text("qualifications", R::AsIs, 0, "")};
    case DetailWindow::SpecialSkills:
        // No columns here: the two texts of this window live in process_resource and go through
        // saveSkills, so storedValue throws for any column asked of this window.
        return {};
    }
    return {};
}

// Hands out a reference to the session's own handle, so the index, position or pending edit set
// through it is seen by its other users too.
RecordHandle &resources()
{
    return session().rsResources;
}

void writeAll(RecordHandle &rs, const ResourceValues &values)
{
    for (const auto &[column, value] : values)
        rs.setValue(column, value);
}

// The save of the resource row inside the caller's transaction.
DetailSave writeResource(const QString &title, const DetailValues &values, const QString &form,
                         const std::optional<RecordValues> &shown = std::nullopt)
{
    RecordHandle &rs = resources();
    // With no resource rows at all nothing is added here, not even a new title. The caller learns
    // this from the result and not from an exception.
    if (!rs.isOpen() || rs.recordCount() == 0)
        return DetailSave::Nothing;
    // The resource shown keeps its title as stored; a new one is keyed as typed keys are.
    const qint64 row = isPlaceholderKey(title) ? 0 : ResourceStore::findResource(trimSpaces(title));
    // A title that was found is only trimmed, while a new one also has its spaces folded, because
    // it is about to become a key.
    const QString t = row ? trimSpaces(title) : trimSpaces(foldKeySpaces(title));
    // An existing title is held to the rule for names already stored, a new one to the rule for
    // new keys. Both are checked before the handle is touched, so a refusal leaves no edit to
    // cancel.
    if (const QString why = row ? heldNameRefusal(t) : keyRefusal(t); !why.isEmpty())
        throw DbError(why);
    // The resource shown is no longer the one of that title (removed or renamed meanwhile).
    if (shown && row != shown->rowId())
        throwChangedSinceShown();
    rs.setIndex(QStringLiteral("description"));
    rs.setLockEdits(false);
    // Everything from here to update runs under one catch, since an exception between addNew or
    // edit and update would leave the shared handle with a half-made row.
    try {
        if (row == 0) {
            if (const QString why = heldKeyRefusal(QStringLiteral("resources"), QStringLiteral("res_desc"), t, 0);
                !why.isEmpty())
                throw DbError(why);
            // A new row takes the title, the values common to both cases and the add-only ones,
            // and is marked "A". The other branch leaves res_desc alone, uses the edit-only values
            // and marks "E".
            rs.addNew();
            rs.setValue("res_desc", t);
            writeAll(rs, values.both);
            writeAll(rs, values.addOnly);
            rs.setValue("recstate", "A");
        } else {
            // First the handle moves to the row, then the row is compared with the one shown, and
            // only then does editing begin; a changed row is refused before any value is set.
            goToRowForChange(rs, QStringLiteral("description"), row, QStringLiteral("resource"));
            refuseChangedSinceShown(rs, shown);
            rs.edit();
            writeAll(rs, values.both);
            writeAll(rs, values.editOnly);
            rs.setValue("recstate", "E");
        }
        // Has to follow the writes above and precede update, so that the derived costs are worked
        // out with the new values and stored in the same step.
        if (values.derivedCosts)
            ResourceStore::writeDerivedCosts(rs);
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    // Reached only when update has succeeded; a refused or cancelled write leaves no entry from
    // here.
    WriteAuditTrail(form, kResource, t, row == 0 ? QStringLiteral("Add") : QStringLiteral("Edit"));
    return row == 0 ? DetailSave::Added : DetailSave::Edited;
}

// The link row of the keys, its record state and whether any was found.
struct LinkRow
{
    qint64 rowId = 0;
    QVariant roleDetail;
    QVariant specialSkills;
    QVariant recstate;
};

// Finds the one link row for a department, top process and resource, ignoring the case of ASCII
// letters. Several rows can match, and the sort order decides which one counts.
std::optional<LinkRow> findLink(const SkillsKeys &keys)
{
    // The deletion test sorts first, then rows without a process_name, then the lowest row id. If
    // rows 5 and 9 match and are marked alike, with process_name 'Weld' in 5 and Null in 9, row 9
    // is taken, because IS NOT NULL gives 0 for it and 1 for row 5.
    const QList<QVariantList> rows
        = session().dbModel->rows(QStringLiteral(
                                      "SELECT _rowid_, role_detail, specialskills, recstate FROM process_resource "
                                      "WHERE dept_title = ? COLLATE NOCASE AND parent_process = ? COLLATE NOCASE "
                                      "AND res_desc = ? COLLATE NOCASE "
                                      "ORDER BY %1, (process_name IS NOT NULL), _rowid_ LIMIT 1")
                                      .arg(QLatin1String(foundrow::kMarkedDeleted)),
                                  {trimSpaces(keys.department), trimSpaces(keys.parentProcess),
                                   trimSpaces(keys.resource)});
    if (rows.isEmpty())
        return std::nullopt;
    // The positions follow the SELECT list above; a column added there in the middle shifts them.
    const QVariantList &r = rows.first();
    return LinkRow{r.at(0).toLongLong(), r.at(1), r.at(2), r.at(3)};
}

QVariant orNull(const QVariant &value)
{
    return value.isValid() ? value : QVariant();
}

} // namespace

// The tables are built once, at the first call, and the returned reference stays valid while the
// program runs.
const QList<DetailColumn> &ResourceDetailStore::columns(DetailWindow window)
{
    // The window's number is the index into this list, so the entries must stand in the order of
    // the DetailWindow values. A new window needs its entry at the matching place.
    static const QList<QList<DetailColumn>> all = {
        buildColumns(DetailWindow::Description),   buildColumns(DetailWindow::Inventory),
        buildColumns(DetailWindow::Costs),         buildColumns(DetailWindow::Qualifications),
        buildColumns(DetailWindow::SpecialSkills),
    };
    return all.at(int(window));
}

// Turns a box's content into the value to store, trying "." first, then an empty number, then the
// column's rule. In the inventory window "." in binlocationmajor gives "N/A", and an empty
// currentstocklevel gives 0.0, not the "1" of its Null text.
QVariant ResourceDetailStore::storedValue(DetailWindow window, const QString &column, const QVariant &boxValue)
{
    for (const DetailColumn &c : columns(window)) {
        if (c.def.field.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // Only a box holding exactly "." stands for no choice; " ." is kept, trimmed.
        if (!c.dotText.isEmpty() && boxValue.toString() == QLatin1String("."))
            return c.dotText;
        if (c.def.rule == FieldRule::Number && boxValue.toString().isEmpty())
            return 0.0;
        // The namespace is needed: inside the class the plain name finds this three-argument
        // member and hides the free function.
        return zerv::storedValue(c.def, boxValue);
    }
    // An unknown column is an error and not skipped, so a wrongly bound box shows up at once
    // instead of losing its input.
    throw DbError(QStringLiteral("The resource window does not write the column \"%1\".").arg(column));
}

// Keeps the order of the boxes. One unknown column throws and no list is returned, so there is no
// partial result to save.
ResourceValues ResourceDetailStore::storedValues(DetailWindow window, const ResourceValues &boxes)
{
    ResourceValues out;
    for (const auto &[column, box] : boxes)
        out.append({column, storedValue(window, column, box)});
    return out;
}

bool ResourceDetailStore::hasResources()
{
    const RecordHandle &rs = resources();
    return session().isOpen() && rs.isOpen() && rs.recordCount() > 0;
}

std::optional<ResourceRecord> ResourceDetailStore::findResource(const QString &title)
{
    return ResourceStore::readResource(ResourceStore::findResource(title));
}

// Commits only if writeResource returns; an exception from it passes the commit by and goes on to
// the caller. The handle is put to idle after the commit, once the row is finished with.
DetailSave ResourceDetailStore::saveResource(const QString &title, const DetailValues &values, const QString &form,
                                             const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const DetailSave done = writeResource(title, values, form, shown);
    transaction.commit();
    resources().idle();
    return done;
}

// Null types are left out. When none remain the caller's text becomes the single entry, so the
// list is not empty as long as the query succeeds.
QStringList ResourceDetailStore::resourceTypes(const QString &noneText)
{
    QStringList out;
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral("SELECT res_type FROM res_type WHERE res_type IS NOT NULL ORDER BY res_type, _rowid_")))
        out << r.at(0).toString();
    if (out.isEmpty())
        out << noneText;
    return out;
}

// Picks departments whose layer is 'Supplier' apart from surrounding spaces, and skips those
// titled ".". The sorting is by layer and row, not by title, so the names do not come out
// alphabetically.
QStringList ResourceDetailStore::supplierTitles()
{
    QStringList out;
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral("SELECT dept_title FROM departments WHERE trim(layer_desc) = 'Supplier' "
                            "AND dept_title IS NOT NULL AND trim(dept_title) <> '.' ORDER BY layer_desc, _rowid_")))
        out << trimSpaces(r.at(0).toString());
    if (out.isEmpty())
        out << QStringLiteral("No Suppliers on file!");
    return out;
}

Availability ResourceDetailStore::availability(const ResourceRecord &resource)
{
    // Only a missing or Null figure becomes 1; a stored 0 stays 0.
    const auto figure = [&resource](const char *column) {
        const QVariant value = resource.value(QString::fromLatin1(column));
        return value.isValid() && !value.isNull() ? value.toDouble() : 1.0;
    };
    return {figure("daysperweek"), figure("HoursPerDay")};
}

// The figures go into the values written for new and existing rows alike. The flag makes
// writeResource work out the derived costs again in the same update.
DetailValues ResourceDetailStore::availabilityValues(const Availability &shown)
{
    DetailValues values;
    values.both = {{"daysperweek", shown.days}, {"HoursPerDay", shown.hours}};
    values.derivedCosts = true;
    return values;
}

// An empty answer means editing is allowed. 'Global' as either the top process or the department
// stands for no open model; the comparison is exact, so "global" does not count.
QString ResourceDetailStore::skillsRefusal(const SkillsKeys &keys)
{
    if (trimSpaces(keys.parentProcess) == kGlobal || trimSpaces(keys.department) == kGlobal)
        return QStringLiteral("No process model is open: special skills belong to a resource's part in a process "
                              "model. Open the model on the process pad first.");
    if (const QString why = heldNameRefusal(trimSpaces(keys.resource)); !why.isEmpty())
        return why;
    return {};
}

// Returns the two texts together with the whole row as read, which the caller hands back to
// saveSkills for the comparison.
std::optional<SkillsRecord> ResourceDetailStore::readSkills(const SkillsKeys &keys)
{
    if (!session().isOpen())
        return std::nullopt;
    const std::optional<LinkRow> link = findLink(keys);
    if (!link)
        return std::nullopt;
    return SkillsRecord{link->rowId, link->roleDetail, link->specialSkills,
                        rowAsShown(QStringLiteral("process_resource"), link->rowId)};
}

// Writes the resource row first and the link second, both in one transaction. The result speaks of
// the resource row only: it can be Edited although the link was newly inserted.
DetailSave ResourceDetailStore::saveSkills(const SkillsKeys &keys, const QVariant &roleDetail,
                                           const QVariant &specialSkills, const QString &form,
                                           const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    // Checked again here although the window asks before editing, because the session's department
    // and top process may have moved on since.
    if (const QString why = skillsRefusal(keys); !why.isEmpty())
        throw DbError(why);
    Database::Transaction transaction(db);
    // No column values are passed, so an existing resource only gets its record state and audit
    // entry, while a new one gets its title as well.
    const DetailSave done = writeResource(keys.resource, {}, form);
    const std::optional<LinkRow> link = findLink(keys);
    // A deleted link is refused, not revived. The throw comes before the commit, so the resource
    // write above is not committed either.
    if (link && isDeletedMark(link->recstate))
        throw DbError(QStringLiteral("This resource's part in the process model has been deleted."));
    // Row id 0 stands for no link, which lets the check also cover a link that appeared or
    // vanished since the window read it.
    refuseRowChangedSinceShown(QStringLiteral("process_resource"), link ? link->rowId : 0, shown);
    const QString department = trimSpaces(keys.department);
    const QString parent = trimSpaces(keys.parentProcess);
    const QString resource = trimSpaces(keys.resource);
    if (link) {
        // The keys are written again because findLink ignores case: a link stored as 'weld' and
        // saved under 'Weld' takes the new spelling.
        QString sql = QStringLiteral("UPDATE process_resource SET parent_process = ?, res_desc = ?, dept_title = ?, "
                                     "recstate = 'E'");
        QVariantList params{parent, resource, department};
        for (const auto &[column, value] :
             {std::pair{"role_detail", roleDetail}, std::pair{"specialskills", specialSkills}}) {
            // Validity decides, not emptiness: an invalid value means unchanged and is left out,
            // while an emptied text is still written. Each piece of SQL adds its parameter in the
            // same step, so the row id can be appended last for the WHERE.
            if (value.isValid()) {
                sql += QStringLiteral(", %1 = ?").arg(QLatin1String(column));
                params << value;
            }
        }
        db.exec(sql + QStringLiteral(" WHERE _rowid_ = ?"), params << link->rowId);
    } else {
        // An insert names both text columns, so a text that was not handed over is stored as Null
        // instead of being left out.
        db.exec(QStringLiteral("INSERT INTO process_resource (parent_process, res_desc, dept_title, role_detail, "
                               "specialskills, coord_x, coord_y, recstate) VALUES (?, ?, ?, ?, ?, 100, 100, 'A')"),
                {parent, resource, department, orNull(roleDetail), orNull(specialSkills)});
    }
    transaction.commit();
    resources().idle();
    return done;
}

} // namespace zerv
