/*
 * Reads and writes resources and works out the figures that depend on them. Changes to a single
 * resource go through the session's shared handle rsResources: box contents pass through
 * storedValue, then the hourly rate, minute rate and available time are derived from what the row
 * holds. Lists for windows and reports are read by SQL from the model database instead and leave
 * that handle alone. Titles are the key that ties tasks, score cards, staff and stock to a
 * resource, so a change of title runs a rename cascade inside the same transaction as the edit.
 */
#include "resources/resourcestore.h"

#include "forms/duration.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordadd.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/fieldvalue.h"
#include "platform/recordhandle.h"
#include "platform/tabledef.h"
#include "platform/texttools.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace zerv {

namespace {

const QString kResource = QStringLiteral("Resource");
// The longest title storedTitle lets through, in characters.
constexpr int kTitleWidth = 200;

// The columns the resource window may write, with their storing rules. The title and the three
// derived figures are not among them: saveResource sets res_desc itself and writeDerivedCosts sets
// the others.
QList<FieldBindingDef> buildColumns()
{
    using R = FieldRule;
    QList<FieldBindingDef> c = {
        {"res_notes", R::Trim, 0, "No Resource description!"},
        {"parentresource", R::Trim, 0, ""},
        {"supplier", R::Trim, 0, ""},
        {"alternatesupplier", R::Trim, 0, ""},
        {"qualifications", R::Trim, 0, "No qualification details held!"},
        {"binlocationmajor", R::CutTrim, 20, ""},
        {"binlocationminor", R::CutTrim, 20, ""},
        {"valueeach", R::Number},
        {"residualvalue", R::Number},
        {"depreciation", R::Number},
        {"usagecapitation", R::Number},
        {"maintenance", R::Number},
        {"dofq", R::Trim, 0, ""},
        {"res_type", R::Trim, 0, ""},
        {"res_partno", R::CutTrim, 200, ""},
        {"res_supplierno", R::CutTrim, 200, ""},
        {"res_lotno", R::CutTrim, 200, ""},
        {"isfixedasset", R::YesNo},
        {"israwmaterial", R::YesNo},
    };
    // These share one rule and need no width or text, so they are added in a loop; a new plain
    // number column belongs here.
    for (const char *number : {"lgHeight", "lgWidth", "lglength", "servicelife", "currentstocklevel", "reorderqty",
                               "reorderweeks", "daysperweek", "weeksperyear", "HoursPerDay"})
        c.append({number, R::Number});
    return c;
}

// A pick or bin-location box reading "." holds no choice.
QString dotPlaceholder(const QString &column)
{
    static const QHash<QString, QString> placeholders = {
        {"parentresource", "No Parent Resource!"},
        {"supplier", "No Supplier!"},
        {"alternatesupplier", "No Supplier!"},
        {"binlocationmajor", "N/A"},
        {"binlocationminor", "N/A"},
    };
    // A column not in the table gives an empty text, which storedValue reads as "no rule for a
    // dot".
    return placeholders.value(column);
}

void goToResource(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, QStringLiteral("description"), rowId, QStringLiteral("resource"));
}

// Null counts as 0 in the cost figures, so a row with gaps can still be worked out.
double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// Writes the values and the costs derived from what the row then holds: on an edit only when a
// value they derive from is among them.
void writeValues(RecordHandle &rs, const ResourceValues &values, bool adding)
{
    static const QStringList costInputs = {"weeksperyear", "daysperweek", "HoursPerDay", "maintenance",
                                           "usagecapitation"};
    // A new row has its costs worked out even when none of the inputs was given.
    bool costsChange = adding;
    for (const auto &[name, box] : values) {
        // The title is the record's key and is set by the add or the save itself, after its own
        // checks.
        if (name.compare(QLatin1String("res_desc"), Qt::CaseInsensitive) == 0)
            continue;
        rs.setValue(name, ResourceStore::storedValue(name, box));
        // Names are compared without regard to case, as callers may write "hoursperday" for
        // HoursPerDay.
        costsChange = costsChange || costInputs.contains(name, Qt::CaseInsensitive);
    }
    // Must follow the loop: the figures are read back from the row, so new values and those left
    // as they were are used together.
    if (costsChange)
        ResourceStore::writeDerivedCosts(rs);
}

} // namespace

// Needs a row open for adding or editing, since it sets values without calling update() itself.
void ResourceStore::writeDerivedCosts(RecordHandle &rs)
{
    const DerivedCosts costs = ResourceStore::derivedCosts(number(rs.value("weeksperyear")),
                                                           number(rs.value("daysperweek")),
                                                           number(rs.value("HoursPerDay")),
                                                           number(rs.value("maintenance")),
                                                           number(rs.value("usagecapitation")));
    // With no working hours both rates come back empty and the row's stored rates stay as they
    // are; only the available time is written.
    if (costs.costPerHour)
        rs.setValue("costperhour", *costs.costPerHour);
    if (costs.costPerMinute)
        rs.setValue("costperminute", *costs.costPerMinute);
    rs.setValue("availabletime", costs.availableTime);
}

namespace {

QString trimmedText(const QVariant &value)
{
    return trimSpaces(value.toString());
}

// The value as money, rounded to the currency's four decimals.
double money(double value)
{
    return ResourceStore::roundHalfEven(value, 4);
}

} // namespace

const QList<FieldBindingDef> &ResourceStore::columns()
{
    static const QList<FieldBindingDef> all = buildColumns();
    return all;
}

// Three rules in order: a lone "." in a pick or bin box becomes that column's placeholder, an
// empty number box becomes 0, and the rest follows the column's own rule. So "." in supplier is
// stored as "No Supplier!" and an empty valueeach as 0.
QVariant ResourceStore::storedValue(const QString &name, const QVariant &box)
{
    const FieldBindingDef &def = findColumn(columns(), name, "The resource window does not write the column \"%1\".");
    const QString dot = dotPlaceholder(def.field);
    // The box is trimmed for the test only, so " . " counts as a dot too.
    if (!dot.isEmpty() && trimSpaces(box.toString()) == QLatin1String("."))
        return dot;
    if (def.rule == FieldRule::Number && (!box.isValid() || box.isNull() || box.toString().isEmpty()))
        return 0.0;
    // The zerv:: prefix is needed: inside this member the free function of the same name is
    // hidden.
    return zerv::storedValue(def, box);
}

QString ResourceStore::storedTitle(const QString &title)
{
    // Trimming comes after the cut, so a title cut just behind a space does not end in one. The
    // result is never empty, as a blank title becomes "No Title!".
    const QString t = trimSpaces(cutTo(foldKeySpaces(title), kTitleWidth));
    return t.isEmpty() ? QStringLiteral("No Title!") : t;
}

// Gives the reason a title cannot be used, or an empty text when it can. The title is put into its
// stored form first, so the check sees what would be written.
QString ResourceStore::titleRefusal(qint64 rowId, const QString &title)
{
    const QString t = storedTitle(title);
    // The rules on the text itself come first; only a title that passes them is looked up among
    // those held.
    if (const QString why = keyRefusal(t); !why.isEmpty())
        return why;
    return heldKeyRefusal(QStringLiteral("resources"), QStringLiteral("res_desc"), t, rowId);
}

// With 48 weeks, 5 days, 8 hours, a maintenance of 20000 and a capitation of 4000, the available
// time is 115200 minutes, the hours are 1920 and the hourly rate is 24000 / 1920 = 12.5.
DerivedCosts ResourceStore::derivedCosts(double weeksPerYear, double daysPerWeek, double hoursPerDay,
                                         double maintenance, double capitation)
{
    DerivedCosts out;
    out.availableTime = daysPerWeek * weeksPerYear * hoursPerDay * 60;
    // Both the add and the edit divide by the two-decimal hours, so one set of figures gives one rate.
    const double hours = roundHalfEven(weeksPerYear * (daysPerWeek * hoursPerDay), 2);
    // Tested after rounding: 1 week of 1 day of 0.004 hours rounds to 0 hours, so both rates stay
    // empty and no division by zero happens, while the available time is already set.
    if (hours == 0)
        return out;
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    // The hourly rate works on whole amounts; under the default rounding mode a half goes to the
    // even neighbour, so 2.5 counts as 2.
    const double m = std::nearbyint(maintenance);
    const double c = std::nearbyint(capitation);
    double base = 0;
    // The amounts stay doubles, so the sum can be tested against the 32-bit range without
    // overflowing. Outside it, or for a NaN, which fails these comparisons, the base stays 0 and
    // so does the hourly rate.
    if (m >= lo && m <= hi && c >= lo && c <= hi && m + c >= lo && m + c <= hi)
        base = m + c;
    out.costPerHour = roundHalfEven(base / hours, 2);
    // Uses the amounts before rounding and the minutes, not the hourly rate, so it need not equal
    // costPerHour / 60 exactly.
    out.costPerMinute = ResourceCost::perMinute(maintenance, capitation, out.availableTime);
    return out;
}

// Example: a value of 1000 with a residual of 100 over 4 years gives (1000 - 100) / 4 = 225 a
// year. The tests are written negated so that a NaN is turned away as well.
std::optional<double> ResourceStore::depreciation(double valueEach, double residual, double serviceLife)
{
    // Straight line: what the resource loses over its service life, which divides as it is (half a
    // year too). A residual value of 0 is the usual case: all of the value is lost.
    if (!(valueEach > 0) || !(residual >= 0) || !(serviceLife > 0))
        return std::nullopt;
    const double perYear = (valueEach - residual) / serviceLife;
    // A very small service life can push the quotient to infinity even though each input passed.
    if (!std::isfinite(perYear))
        return std::nullopt;
    return roundHalfEven(perYear, 2);
}

std::optional<ResourceRecord> ResourceStore::readResource(qint64 rowId)
{
    return readStoredRecord<ResourceRecord>(session().rsResources, QStringLiteral("description"), rowId);
}

// Gives the row key, or 0 when the model or the set is closed, empty or has no such title. On a
// match the shared handle is left on the row found.
qint64 ResourceStore::findResource(const QString &title)
{
    ModelSession &s = session();
    RecordHandle &rs = s.rsResources;
    if (!s.isOpen() || !rs.isOpen() || rs.recordCount() == 0)
        return 0;
    // The seek searches the current index, so the index has to be chosen first.
    rs.setIndex(QStringLiteral("description"));
    rs.seek(QStringLiteral("="), trimSpaces(title));
    return rs.noMatch() ? 0 : rs.rowId();
}

AddOutcome ResourceStore::addResource(const QString &title, const ResourceValues &values, const QString &form)
{
    // The title is put into its stored form once, and that same text is used both as the new key
    // and in the check for a new resource.
    const QString t = storedTitle(title);
    RecordHandle &rs = session().rsResources;
    return addRecord(
        {rs, QStringLiteral("description"), QStringLiteral("res_desc"), t, form, kResource},
        [&] { return CheckNewResource(t); }, [&] { writeValues(rs, values, true); });
}

// Runs in a fixed order: find the row, refuse it if it changed since it was shown, rename if
// needed, then edit, audit and commit. An error on the way to the commit leaves by exception.
void ResourceStore::saveResource(qint64 rowId, const QString &title, const ResourceValues &values, const QString &form,
                                 const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsResources;
    Database::Transaction transaction(db);
    try {
        goToResource(rs, rowId);
        // Has to come before the rename and the edit, which would themselves change the row being
        // compared.
        refuseChangedSinceShown(rs, shown);
        // Read before anything changes, since the cascade needs the old title to find the rows
        // that refer to it.
        const QString oldTitle = trimSpaces(rs.text("res_desc"));
        QString wanted = storedTitle(title);
        // An unchanged title stays as the file holds it.
        if (!RenamesRecord(titleAsShown(shown, QStringLiteral("res_desc"), oldTitle), title, wanted)) {
            wanted = oldTitle;
        } else {
            if (const QString why = titleRefusal(rowId, wanted); !why.isEmpty())
                throw DbError(why);
            // The rename of the dependent rows comes before the row's own edit; if it does not
            // finish, the throw leaves the transaction uncommitted.
            if (RenameResource(oldTitle, wanted) != CascadeResult::Done)
                throw DbError(QStringLiteral("The resource could not be renamed."));
            // The edit below acts on the handle's current row, so the handle is put back on this
            // resource after the cascade.
            goToResource(rs, rowId);
        }
        rs.setLockEdits(false);
        rs.edit();
        // Written in both cases; for an unchanged title this is the old one, trimmed.
        rs.setValue("res_desc", wanted);
        writeValues(rs, values, false);
        rs.setValue("recstate", "E");
        rs.update();
    } catch (...) {
        // Drops the pending edit so the shared handle is not left in the middle of one, then
        // passes the error on.
        rs.cancelUpdate();
        throw;
    }
    // Written before the commit, so a failure here keeps the edit from being committed without its
    // audit row.
    WriteAuditTrail(form, kResource, trimSpaces(rs.text("res_desc")), QStringLiteral("Edit"));
    transaction.commit();
    rs.idle();
    // Leaves the shared handle on the saved resource for whoever reads it next.
    rs.goToRow(rowId);
}

// Returns false when there is no record, the title is Null or the cascade does not finish; the
// audit row is written only after the cascade has reported success.
bool ResourceStore::purgeResource(qint64 rowId, const QString &form)
{
    const std::optional<ResourceRecord> record = readResource(rowId);
    if (!record)
        return false;
    const QVariant title = record->value("res_desc");
    // The cascade gets the title as stored, while the audit row gets it trimmed.
    if (title.isNull() || PurgeResource(title.toString()) != CascadeResult::Done)
        return false;
    WriteAuditTrail(form, kResource, trimSpaces(title.toString()), QStringLiteral("FlagDel"));
    return true;
}

// Finds a deleted row that could be brought back instead of adding the title anew; 0 means there
// is none, or that a live row holds the title.
qint64 ResourceStore::deletedNamesake(const QString &title)
{
    const QString t = storedTitle(title);
    if (t.isEmpty() || !session().isOpen())
        return 0;
    qint64 deleted = 0;
    // All holders are looked at, as a live one may follow a deleted one: deleted row 4 and live
    // row 9 give 0, deleted rows 4 and 9 give 4.
    for (const NameHolder &h : keyHolders(QStringLiteral("resources"), QStringLiteral("res_desc"), t)) {
        if (!isDeletedMark(h.state))
            return 0; // a live namesake: Save refuses the title
        if (!deleted)
            deleted = h.row;
    }
    return deleted;
}

bool ResourceStore::restoreResource(qint64 rowId)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // The state is tested in the update itself, so a row that is gone or no longer marked "D" is
    // left alone and the result is false.
    const int changed = db.exec(QStringLiteral(
                                    "UPDATE resources SET recstate = 'A' WHERE _rowid_ = ? AND trim(recstate) = 'D'"),
                                {rowId});
    transaction.commit();
    return changed == 1;
}

QStringList ResourceStore::resourceTitles()
{
    QStringList out;
    // The IS NULL test is needed because in SQL a Null compared with 'D' is not true, and rows
    // without a state would drop out.
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral("SELECT res_desc FROM resources WHERE res_desc IS NOT NULL AND (recstate IS NULL OR "
                            "trim(recstate) <> 'D') ORDER BY res_desc COLLATE NOCASE")))
        out << trimmedText(r.at(0));
    // Callers get at least one entry, so they must not take the first one for a title without
    // looking it up.
    if (out.isEmpty())
        out << QStringLiteral("No Resources on file!");
    return out;
}

// Unlike resourceTitles, this lists rows of every record state. The placeholder depends on the
// table having no rows, so rows with only blank titles give an empty list.
QStringList ResourceStore::parentResourceTitles()
{
    Database &db = *session().dbModel;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM resources")).toLongLong() == 0)
        return {QStringLiteral("No Resources on file!")};
    QStringList out;
    // A Null title fails the comparison too, so it is left out along with the blank ones; the row
    // key settles the order of equal titles.
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT res_desc FROM resources WHERE trim(res_desc) <> '' "
                                                        "ORDER BY res_desc COLLATE NOCASE, _rowid_")))
        out << trimmedText(r.at(0));
    return out;
}

QStringList ResourceStore::resourceTypes()
{
    QStringList out;
    for (const QVariantList &r : session().dbModel->rows(QStringLiteral(
             "SELECT res_type FROM res_type WHERE res_type IS NOT NULL ORDER BY res_type COLLATE NOCASE, _rowid_")))
        out << r.at(0).toString();
    if (out.isEmpty())
        out << QStringLiteral("No Res Type on Record");
    return out;
}

// Lists the resource's tasks and adds up their cost and minutes in one pass; the workload at the
// end sets those minutes against the resource's available time.
TaskList ResourceStore::tasks(const ResourceRecord &resource)
{
    TaskList out;
    Database &db = *session().dbModel;
    // A task's time costs what the tasking window shows for one resource: the same rate, rounded once.
    const std::optional<double> perMinute = ResourceCost::perMinute(number(resource.value("maintenance")),
                                                                    number(resource.value("usagecapitation")),
                                                                    number(resource.value("availabletime")));
    long long minutes = 0;
    const double dayHours = Duration::dayHours(); // read once for the whole list
    // Each reading of the clock looks the time zone up again: once for the whole list.
    const QDateTime now = QDateTime::currentDateTime();
    // The title is tested twice: once ignoring case, once trimmed and exact, so for "Crane" a row
    // reading "crane" passes the first test and fails the second. Tasks of a department not on
    // file are left out.
    const QList<QVariantList> rows = db.rows(
        // The task's process (its first row of that name) is found once and read by its row key.
        // A task marked deleted (its resource taken off the process model) is neither listed nor counted.
        QStringLiteral("SELECT pr.dept_title, pr.parent_process, pr.process_name, pr.AllocatedTime, p.StartDate, "
                       "p._rowid_ IS NOT NULL, pr.role_detail "
                       "FROM process_resource pr LEFT JOIN process p ON p._rowid_ = (SELECT q._rowid_ FROM process q "
                       "WHERE q.process_name = pr.process_name COLLATE NOCASE ORDER BY q._rowid_ LIMIT 1) "
                       "WHERE pr.res_desc = ? COLLATE NOCASE AND trim(pr.res_desc) = ? "
                       "AND (pr.recstate IS NULL OR trim(pr.recstate) <> 'D') "
                       "AND EXISTS (SELECT 1 FROM departments d WHERE d.dept_title = pr.dept_title COLLATE NOCASE) "
                       "ORDER BY pr._rowid_"),
        {resource.title(), resource.title()});
    for (const QVariantList &r : rows) {
        TaskRow row;
        const auto orQuery = [](const QVariant &v) { return v.isNull() ? QStringLiteral("?") : v.toString(); };
        row.department = orQuery(r.at(0));
        row.parentProcess = orQuery(r.at(1));
        row.process = orQuery(r.at(2));
        row.taskText = r.at(6);
        // Column 5 tells whether a process row was found. Without one the date is left unset; with
        // one that has no start date, the current time stands in.
        if (r.at(5).toBool())
            // The file keeps the start date as ISO text: the task shows it as a date.
            row.effectiveDate = r.at(4).isNull() ? QVariant(now)
                                                 : valueFromStorage(FieldDef{QString(), FieldType::DateTime}, r.at(4));
        // A task without an allocated time costs 0 and adds nothing to the minutes, so it does not
        // affect the workload.
        if (r.at(3).isNull()) {
            row.cost = 0.0;
        } else {
            const double allocated = r.at(3).toDouble();
            // The time is held in minutes and split from seconds: 1.5 becomes 90. A value that is
            // not finite skips llround, whose result would be unspecified, and shows as an empty
            // duration.
            const DurationParts parts = std::isfinite(allocated)
                                            ? Duration::split(std::llround(allocated * 60.0), dayHours)
                                            : DurationParts{};
            row.days = parts.days;
            row.hours = parts.hours;
            row.minutes = parts.minutes;
            // The running sum is rounded to a whole minute at each task: 10.4 and 10.4 give 10,
            // then 20.4, which becomes 20.
            minutes = static_cast<long long>(std::nearbyint(double(minutes) + allocated));
            // Without a rate the time still counts towards the workload, but the task's cost is
            // left unset and the total unchanged.
            if (perMinute) {
                const double cost = ResourceCost::forMinutes(*perMinute, allocated, 1).single;
                row.cost = cost;
                // Rounded at each step, so the total stays a four-decimal amount instead of
                // gathering binary fractions.
                out.totalCost = money(out.totalCost + cost);
            }
        }
        out.rows.append(row);
    }
    const double available = number(resource.value("availabletime"));
    // A percentage: 11520 minutes of 115200 available give 10. With no tasks or no available time
    // it is not set, which also avoids dividing by zero.
    if (!out.rows.isEmpty() && available > 0)
        out.workload = roundHalfEven(double(minutes) * 100 / available, 2);
    return out;
}

// Goes from the resource's live score card rows to the indicator of that name and on to its
// perspective, one lookup for each step.
QList<IndicatorRow> ResourceStore::indicators(const QString &title)
{
    QList<IndicatorRow> out;
    Database &db = *session().dbModel;
    const QString t = trimSpaces(title);
    const QList<QVariantList> cards
        = db.rows(QStringLiteral(
                      "SELECT Name FROM tblResourceCard WHERE res_desc = ? COLLATE NOCASE AND trim(res_desc) = ? "
                      "AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY _rowid_"),
                  {t, t});
    for (const QVariantList &card : cards) {
        const QList<QVariantList> kpi
            = db.rows(QStringLiteral("SELECT Name, quadrant FROM kpis WHERE Name = ? COLLATE NOCASE "
                                     "AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY _rowid_ LIMIT 1"),
                      {trimmedText(card.at(0))});
        // A card whose indicator is missing or marked deleted is left out of the list.
        if (kpi.isEmpty())
            continue;
        IndicatorRow row{kpi.first().at(0).toString(), QStringLiteral("N/A")};
        // The perspective: by its key word, else by its title.
        const QVariant quadrant = kpi.first().at(1);
        if (!quadrant.isNull()) {
            QVariant name
                = db.scalar(QStringLiteral(
                                "SELECT quadrant_name FROM zervquads WHERE tnname = ? COLLATE NOCASE LIMIT 1"),
                            {quadrant});
            // Tried only when the key word gave nothing, since the column may hold the
            // perspective's title instead.
            if (!name.isValid() || name.isNull())
                name = db.scalar(QStringLiteral("SELECT quadrant_name FROM zervquads WHERE trim(quadrant_name) = ? "
                                                "COLLATE NOCASE LIMIT 1"),
                                 {trimmedText(quadrant)});
            // If neither lookup finds a name, the "N/A" set above stays.
            if (name.isValid() && !name.isNull())
                row.perspective = trimmedText(name);
        }
        out.append(row);
    }
    return out;
}

QStringList ResourceStore::departments(const QString &title)
{
    QStringList out;
    const QString t = trimSpaces(title);
    // Leaves out Null departments and the "." placeholder. The record state is not looked at here.
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral(
                 "SELECT dept_title FROM dept_resource WHERE res_desc = ? COLLATE NOCASE AND trim(res_desc) = ? "
                 "AND dept_title IS NOT NULL AND trim(dept_title) <> '.' ORDER BY _rowid_"),
             {t, t}))
        out << trimmedText(r.at(0));
    return out;
}

QList<StaffRow> ResourceStore::staff(const QString &title)
{
    QList<StaffRow> out;
    const QString t = trimSpaces(title);
    for (const QVariantList &r : session().dbModel->rows(
             QStringLiteral(
                 "SELECT forename, surname, dept_title, memberid FROM member WHERE res_desc = ? COLLATE NOCASE "
                 "AND trim(res_desc) = ? AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY _rowid_"),
             {t, t}))
        out.append({trimmedText(r.at(0)), trimmedText(r.at(1)), trimmedText(r.at(2)), trimmedText(r.at(3))});
    // The values are placed by position, so the order of the selected columns must match the order
    // of StaffRow's fields.
    return out;
}

// One query shape serves the three kinds of stock; only the table and the columns naming the
// holder differ.
QList<InventoryRow> ResourceStore::inventory(InventoryKind kind, const ResourceRecord &resource)
{
    QString table = QStringLiteral("tblProcessInventory");
    QString holders = QStringLiteral("process_name");
    if (kind == InventoryKind::InTransit) {
        table = QStringLiteral("tblProcessInTransitInventory");
        holders = QStringLiteral("Source, Dest");
    } else if (kind == InventoryKind::InStore) {
        table = QStringLiteral("tblStoreInventory");
        holders = QStringLiteral("storetitle");
    }
    // Stock in transit has two holders, source and destination, so its quantities start at column
    // 2 instead of 1.
    const int holderCount = kind == InventoryKind::InTransit ? 2 : 1;
    const QString t = resource.title();
    const QVariant each = resource.value("valueeach");
    const double valueEach = each.isNull() ? 0.0 : each.toDouble();
    QList<InventoryRow> out;
    // The table and column names joined into the text are the fixed ones above; the title is bound
    // as a parameter.
    for (const QVariantList &r :
         session().dbModel->rows("SELECT " + holders + ", goodinventory, inrepairinventory, baddinventory FROM " + table
                                     + " WHERE res_desc = ? COLLATE NOCASE AND trim(res_desc) = ? ORDER BY _rowid_",
                                 {t, t})) {
        InventoryRow row;
        for (int i = 0; i < holderCount; ++i)
            row.holders << r.at(i).toString();
        row.good = r.at(holderCount);
        row.inRepair = r.at(holderCount + 1);
        row.scrap = r.at(holderCount + 2);
        // The total is given only when all three quantities are known; one Null leaves it unset
        // rather than counting it as 0.
        const bool complete = !row.good.isNull() && !row.inRepair.isNull() && !row.scrap.isNull();
        if (complete)
            row.lineTotal = row.good.toDouble() + row.scrap.toDouble() + row.inRepair.toDouble();
        // Only good stock is valued: 3 good, 1 in repair and 2 scrapped give a total of 6 but a
        // value for 3. A Null good quantity gives a Null value, and a resource without a positive
        // value gives 0.
        if (valueEach > 0)
            row.lineValue = row.good.isNull()
                                ? QVariant()
                                : QVariant(money(ResourceCost::stockLineValue(valueEach, row.good.toDouble())));
        else
            row.lineValue = 0.0;
        out.append(row);
    }
    return out;
}

ResourceOrphans ResourceStore::orphans()
{
    ResourceOrphans out;
    // Rows with an empty or Null state are left out as well as those marked deleted, so only
    // resources with another mark are checked.
    for (const QVariantList &r : session().dbModel->rows(QStringLiteral(
             "SELECT trim(r.res_desc), "
             "EXISTS (SELECT 1 FROM process_resource p WHERE p.res_desc = r.res_desc COLLATE NOCASE), "
             "EXISTS (SELECT 1 FROM tblResourceCard c WHERE c.res_desc = r.res_desc COLLATE NOCASE) "
             "FROM resources r WHERE r.res_desc IS NOT NULL AND trim(r.res_desc) <> '.' "
             "AND trim(coalesce(r.recstate, '')) NOT IN ('', 'D') ORDER BY r.res_desc COLLATE NOCASE, r._rowid_"))) {
        // The two tests are independent, so a resource with neither a process nor a score card
        // appears in both lists.
        if (!r.at(1).toBool())
            out.noProcess << r.at(0).toString();
        if (!r.at(2).toBool())
            out.noScorecard << r.at(0).toString();
    }
    return out;
}

bool ResourceStore::groupTitleHeld(qint64 rowId, const QString &title)
{
    // The table and its title column are both called res_type.
    return !keyHolders(QStringLiteral("res_type"), QStringLiteral("res_type"), title, rowId).isEmpty();
}

// Members are matched on the trimmed group name and given in title order, with deleted ones
// included and the "." placeholder left out.
QStringList ResourceStore::groupMembers(const QString &group)
{
    QStringList out;
    for (const QVariantList &r :
         session().dbModel->rows(QStringLiteral(
                                     "SELECT res_desc FROM resources WHERE trim(res_type) = ? AND res_desc IS NOT NULL "
                                     "AND trim(res_desc) <> '.' ORDER BY res_desc COLLATE NOCASE, _rowid_"),
                                 {trimSpaces(group)}))
        out << r.at(0).toString();
    return out;
}

// Moves every row of the old group, "." and deleted ones included, so the count returned can
// exceed the number of titles groupMembers lists. It opens no transaction of its own, and the new
// name is stored as given, without trimming.
int ResourceStore::moveGroupMembers(const QString &oldGroup, const QString &newGroup)
{
    return session().dbModel->exec(QStringLiteral("UPDATE resources SET res_type = ? WHERE trim(res_type) = ?"),
                                   {newGroup, trimSpaces(oldGroup)});
}

} // namespace zerv
