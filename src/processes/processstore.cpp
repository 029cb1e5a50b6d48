/*
 * Reads and changes the process records of the open model and works out the time, cost, stock and
 * quality figures that go with them. Changes go through the session's shared process handle inside
 * a transaction, with each typed value converted by its column's rule first; lookups and lists
 * mostly use SQL directly. The quality figures form a chain: the defect rows give scores, the
 * scores and the achieved rate give defects per million, and the conversion rows turn that into a
 * sigma. Because the handle is shared, methods that move it leave it on a known row or put it
 * back.
 */
#include "processes/processstore.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordadd.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "model/resourcecost.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace zerv {

namespace {

const QString kProcess = QStringLiteral("Process");
const QString kQuestion = QStringLiteral("?");

// These are the columns a window's values may be written to: addProcess and saveProcess look up
// each field here. The name, the original time and balance and the record state are missing on
// purpose, since those methods set them in their own steps.
QList<FieldBindingDef> buildColumns()
{
    using R = FieldRule;
    QList<FieldBindingDef> c = {
        {"catalogueid", R::CutTrim, 20, kQuestion},
        {"printorder", R::Number},
        {"dept_title", R::Trim, 0, kQuestion},
        {"decomposed", R::YesNo},
        {"process_type", R::Trim, 0, kQuestion},
        {"processlevel", R::CutTrim, 20, kQuestion},
        {"auditdate", R::Date},
        {"makelive", R::YesNo},
        {"publishtoweb", R::YesNo},
        {"isauditable", R::YesNo},
        {"parent_process", R::Trim, 0, kQuestion},
        {"objective_name", R::Trim, 0, kQuestion},
        {"StartDate", R::Date},
        {"enddate", R::Date},
        {"actualstartdate", R::Date},
        {"actualenddate", R::Date},
        {"leanstatus", R::Trim, 0, kQuestion},
        {"flagasmilestone", R::YesNo},
        {"cyclecost", R::Number},
        {"productexitrateperiod", R::Trim, 0, kQuestion},
        {"productexitrate", R::Number},
        {"achievedProductionRate", R::Number},
        {"processdefectrate", R::Number},
        {"processyield", R::Number},
        {"defectspermillion", R::Number},
        {"inventoryrefreshperiod", R::Trim, 0, kQuestion},
        {"usestoreinrequirements", R::YesNo},
        {"usewipinrequirements", R::YesNo},
        {"useintransitinrequirements", R::YesNo},
    };
    // The longer free texts are bound AsIs, unlike the Trim columns above, so they stay in a loop
    // of their own.
    for (const char *text :
         {"Location", "Notes", "cost_of_doing", "cost_of_not_doing", "drivers", "Controls", "inputs", "outputs"})
        c.append({text, R::AsIs, 0, kQuestion});
    return c;
}

// A list row: its state holds a value and it is not "D".
bool listed(const QVariant &recstate)
{
    // A Null state fails this test. That is stricter than the task query in resourceTasks, where a
    // Null state still counts as live.
    return recstate.isValid() && !recstate.isNull() && !isDeletedMark(recstate);
}

Database &db()
{
    return session().database();
}

bool hasRows(const QString &table)
{
    return db().scalar("SELECT EXISTS (SELECT 1 FROM \"" + table + "\")").toBool();
}

double number(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Two values equal as the model keeps them: Null only equals Null; numbers, dates and texts compare
// by their kind.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null and an empty text are different here, so going from one to the other counts as a change
    // and is written.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    const auto isDateKind = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    // One date among the two is enough to compare both as dates, so a stored date text can equal a
    // typed date.
    if (isDateKind(a) || isDateKind(b))
        return a.toDate() == b.toDate(); // dates are kept without their time of day
    const auto isNumberKind = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    // The small tolerance absorbs rounding in doubles: 0.1 + 0.2 and 0.3 count as equal, so a
    // figure that was worked out again does not cause a write. A number against a numeric text is
    // compared by value too.
    if (isNumberKind(a) || isNumberKind(b))
        return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
    // Texts must match exactly, letter case and spaces included, so a change of case alone is
    // written.
    return a.toString() == b.toString();
}

// Puts rsProcess on the process's row, ready to be changed.
void goToProcess(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, QStringLiteral("process_name"), rowId, QStringLiteral("process"));
}

// The row of the first record whose key field matches as a seek finds it (letter case ignored),
// a live one first; 0 when none.
qint64 seekRow(const QString &table, const QString &field, const QString &key, bool trimmed)
{
    const QString f = '"' + field + '"';
    // Some tables have no record state. Selecting NULL in its place keeps the row shape the same,
    // and the first match is then returned.
    const bool hasState = db().columns(table).contains(QStringLiteral("recstate"));
    const QList<QVariantList> rows = db().rows("SELECT _rowid_, " + QString(hasState ? "recstate" : "NULL") + " FROM \""
                                                   + table + "\" WHERE " + (trimmed ? "trim(" + f + ")" : f)
                                                   + " = ? COLLATE NOCASE ORDER BY " + f + " COLLATE NOCASE, _rowid_",
                                               {trimmed ? trimSpaces(key) : key});
    // With matches in rows 4 (marked "D"), 7 and 9, the result is 7. If row 4 is the sole match,
    // the result is 4, so a caller that must not touch a deleted record has to test the state
    // itself.
    for (const QVariantList &row : rows) {
        if (!isDeletedMark(row.at(1)))
            return row.at(0).toLongLong();
    }
    return rows.isEmpty() ? 0 : rows.first().at(0).toLongLong();
}

// A list of one field of a table in its index order, with the list's filters.
QStringList listOf(const QString &table, const QString &field, const QString &placeholder, bool stateTest,
                   bool skipDot = false)
{
    if (!session().isOpen())
        return {};
    // The placeholder stands for a table without rows. A table whose rows are all filtered out
    // gives an empty list instead.
    if (!hasRows(table))
        return {placeholder};
    const QString f = '"' + field + '"';
    QStringList items;
    for (const QVariantList &row : db().rows("SELECT " + f + ", " + QString(stateTest ? "recstate" : "NULL")
                                             + " FROM \"" + table + "\" ORDER BY " + f + " COLLATE NOCASE, _rowid_")) {
        const QVariant value = row.at(0);
        if (!value.isValid() || value.isNull())
            continue;
        if (stateTest && !listed(row.at(1)))
            continue;
        // A row holding just "." is skipped when the caller asks for it, even with spaces around
        // the dot.
        if (skipDot && trimSpaces(value.toString()) == QLatin1String("."))
            continue;
        items.append(value.toString());
    }
    return items;
}

// The condition is joined straight onto the table name, so it must be empty or begin with a space;
// its values are bound through params.
QList<ProcessRecord> readProcesses(const QString &where, const QVariantList &params)
{
    QList<ProcessRecord> result;
    if (!session().isOpen())
        return result;
    const QList<QVariantList> ids = db().rows("SELECT _rowid_ FROM process" + where
                                                  + " ORDER BY process_name COLLATE NOCASE, _rowid_",
                                              params);
    // The handle is shared with the rest of the session, so its current row is noted before the
    // loop and restored after it. If it had none, it stays on the last row read. A row that can no
    // longer be reached is left out.
    RecordHandle &rs = session().rsProcess;
    const qint64 back = rs.hasCurrentRow() ? rs.rowId() : 0;
    for (const QVariantList &id : ids) {
        if (rs.goToRow(id.at(0).toLongLong())) {
            ProcessRecord record;
            record.rowId = id.at(0).toLongLong();
            record.fields = RecordValues::fromHandle(rs);
            result.append(record);
        }
    }
    if (back > 0)
        rs.goToRow(back);
    return result;
}

// The resource of that description as a seek finds it: its row values, none when not on file.
std::optional<QVariantList> resourceRow(const QString &description)
{
    const qint64 row = seekRow(QStringLiteral("resources"), QStringLiteral("res_desc"), description, false);
    if (row == 0)
        return std::nullopt;
    // Callers pick these values by position: 1 is the part number, 2 the unit value, 3 the raw
    // material flag and 5 the record state. Changing the column order means changing
    // resourceTasks, inventory and storeDeliveries too.
    const QList<QVariantList> rows
        = db().rows(QStringLiteral(
                        "SELECT res_desc, res_partno, valueeach, israwmaterial, isfixedasset, recstate FROM resources "
                        "WHERE _rowid_ = ?"),
                    {row});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The stored minutes of a duration as days, hours and minutes texts (minutes two digits).
void durationTexts(const QVariant &minutes, QString &days, QString &hours, QString &mins)
{
    // A Null duration leaves the three texts as the caller had them.
    if (!minutes.isValid() || minutes.isNull())
        return;
    // Rounding to whole seconds comes before the split, so small errors in the stored minutes
    // cannot shift a part: 2.25 minutes becomes 135 seconds. A minutes part of 5 is then shown as
    // "05".
    const long long seconds = std::llround(std::nearbyint(minutes.toDouble() * 60.0));
    const DurationParts parts = Duration::split(seconds, Duration::dayHours());
    days = QString::number(parts.days);
    hours = QString::number(parts.hours);
    mins = QStringLiteral("%1").arg(parts.minutes, 2, 10, QLatin1Char('0'));
}

// Each row holds defects per million and its sigma. The defects must fall from row to row, because
// sigmaRating walks down the rows and stops at the first figure below the one it is given.
const SigmaRow kSeed[] = {
    {933200, 0},    {915450, 0.125}, {894400, 0.25}, {869700, 0.375}, {841300, 0.5},  {809200, 0.625},
    {773400, 0.75}, {734050, 0.875}, {691500, 1},    {645650, 1.125}, {598700, 1.25}, {549750, 1.375},
    {500000, 1.5},  {450250, 1.625}, {401300, 1.75}, {354350, 1.875}, {300500, 2},    {265959, 2.125},
    {226600, 2.25}, {190800, 2.375}, {158700, 2.5},  {130300, 2.625}, {105600, 2.75}, {84550, 2.875},
    {66800, 3},     {52100, 3.125},  {40100, 3.25},  {30400, 3.375},  {22700, 3.5},   {16800, 3.625},
    {12200, 3.75},  {8800, 3.875},   {6200, 4},      {4350, 4.125},   {3000, 4.25},   {2050, 4.375},
    {1300, 4.5},    {900, 4.625},    {600, 4.75},    {400, 4.875},    {230, 5},       {180, 5.125},
    {130, 5.25},    {80, 5.375},     {30, 5.5},      {23.5, 5.625},   {16.7, 5.75},   {10.05, 5.875},
    {3.4, 6},
};
// The yield at each position belongs to the kSeed row at the same position, so a row added to or
// taken from one table must change the other as well.
const double kSeedYield[] = {
    6.68,   8.455,  10.56,  13.03,  15.87,  19.08,  22.66,    26.595,   30.05,  35.85,    40.13,  45.025, 50,
    54.975, 59.87,  64.565, 69.15,  73.405, 77.34,  80.92,    84.13,    86.97,  89.44,    91.545, 93.32,  94.79,
    95.99,  96.96,  97.73,  98.32,  98.78,  99.12,  99.38,    99.565,   99.7,   99.795,   99.87,  99.91,  99.94,
    99.96,  99.977, 99.982, 99.987, 99.992, 99.997, 99.99767, 99.99833, 99.999, 99.99966,
};
// FillSigmaConversion runs one counter through both tables, so unequal lengths would read past the
// end of the shorter one.
static_assert(std::size(kSeed) == 49 && std::size(kSeedYield) == 49);

} // namespace

const QList<FieldBindingDef> &ProcessStore::columns()
{
    static const QList<FieldBindingDef> all = buildColumns();
    return all;
}

const FieldBindingDef &ProcessStore::column(const QString &name)
{
    return findColumn(columns(), name, "The process window does not write the column \"%1\".");
}

QString ProcessStore::storedName(const QString &typed)
{
    // Trimming comes last because the cut can fall just after a space between two words, which
    // would leave a space at the end of the name.
    return trimSpaces(cutTo(foldKeySpaces(typed), kNameWidth));
}

QString ProcessStore::nameRefusal(qint64 rowId, const QString &typed)
{
    // An empty result means the name may be used. The general key rules see the text as typed,
    // while the test for a name already taken uses the form that would be stored. The row id is
    // that of the record being named, and 0 stands for a new one.
    const QString name = storedName(typed);
    if (name.isEmpty() || isPlaceholderKey(name))
        return QStringLiteral("Please enter a name for the process!");
    if (const QString why = keyRefusal(typed); !why.isEmpty())
        return why;
    return heldKeyRefusal(QStringLiteral("process"), QStringLiteral("process_name"), name, rowId);
}

qint64 ProcessStore::findProcess(const QString &name)
{
    ModelSession &s = session();
    RecordHandle &rs = s.rsProcess;
    if (!s.isOpen() || !rs.isOpen())
        return 0;
    // Finding a process also moves the shared handle onto it, so the caller can read the fields
    // straight away. The match ignores letter case and outer spaces and prefers a live record; 0
    // means the model is closed, nothing matched or the row could not be reached.
    rs.setIndex(QStringLiteral("process_name"));
    const qint64 row = seekRow(QStringLiteral("process"), QStringLiteral("process_name"), name, true);
    return row > 0 && rs.goToRow(row) ? row : 0;
}

std::optional<ProcessRecord> ProcessStore::readProcess(qint64 rowId)
{
    return readStoredRecord<ProcessRecord>(session().rsProcess, QStringLiteral("process_name"), rowId);
}

QList<ProcessRecord> ProcessStore::allProcesses()
{
    return readProcesses({}, {});
}

QList<ProcessRecord> ProcessStore::childProcesses(const QString &name)
{
    // The comparison minds letter case, since trim() drops any collation of the column. A top
    // process is its own parent and so is among its own children, which matters to a caller that
    // walks down the tree. Children marked deleted are returned too.
    return readProcesses(QStringLiteral(" WHERE trim(parent_process) = ?"), {trimSpaces(name)});
}

qint64 ProcessStore::addProcess(const ProcessEdit &edit, const QString &form)
{
    RecordHandle &rs = session().rsProcess;
    // Two audit rows: the insert's and the window's own.
    const NewRecord record{rs,
                           QStringLiteral("process_name"),
                           QStringLiteral("process_name"),
                           storedName(edit.name),
                           form,
                           kProcess,
                           2};
    // One record per name: a namesake marked deleted keeps it until it is restored or purged.
    const auto refuse = refuseWhen([&] { return nameRefusal(0, edit.name); });
    return addRecord(record, refuse,
                     [&] {
                         // A field that columns() does not list fails the lookup instead of being
                         // written unconverted.
                         for (const auto &[field, box] : edit.values)
                             rs.setValue(field, storedValue(column(field), box));
                         // Durations that were not given are stored as 0 in a new record, whereas
                         // saveProcess leaves the stored time alone when no budget is given.
                         rs.setValue("originaltime", edit.budget ? Duration::toMinutes(*edit.budget) : 0.0);
                         rs.setValue("originalbalance", edit.balance ? Duration::toMinutes(*edit.balance) : 0.0);
                     })
        .rowId;
}

// The steps build on each other: rename first, then the changed fields, then the dates of the
// objective with the same name, then the audit rows. All of it shares one transaction, so an error
// at any step leaves nothing committed. A save that changes nothing writes no record and no audit
// row.
void ProcessStore::saveProcess(qint64 rowId, const ProcessEdit &edit, const QString &form)
{
    Database &database = session().writableDatabase();
    RecordHandle &rs = session().rsProcess;
    Database::Transaction transaction(database);
    QString name;
    bool changed = false;
    bool datesCarried = false;
    try {
        goToProcess(rs, rowId);
        // This has to come before the rename, which changes the record itself and would make it
        // look altered by someone else.
        refuseChangedSinceShown(rs, edit.shown);
        const QString oldName = trimSpaces(rs.text("process_name"));
        name = oldName;
        const QString wanted = storedName(edit.name);
        // Letter case counts: "packing" renames "Packing".
        if (RenamesRecord(titleAsShown(edit.shown, QStringLiteral("process_name"), oldName), edit.name, wanted)) {
            if (const QString why = nameRefusal(rowId, edit.name); !why.isEmpty())
                throw DbError(why);
            if (RenameProcess(oldName, wanted) != CascadeResult::Done)
                throw DbError(QStringLiteral("The process could not be renamed."));
            name = wanted;
            changed = true;
            // The rename works on the stored data by its own route, so the handle is put back on
            // the row before its fields are compared with the window's.
            goToProcess(rs, rowId);
        }
        // Changes are collected before the edit begins, so unchanged fields are not written and a
        // value that fails to convert stops the save before the edit is opened.
        ProcessValues writes;
        for (const auto &[field, box] : edit.values) {
            QVariant stored = storedValue(column(field), box);
            // A top process is its own parent: the box still shows the old name.
            if (changed && field == QLatin1String("parent_process") && trimSpaces(stored.toString()) == oldName)
                stored = name;
            if (!sameValue(stored, rs.value(field)))
                writes.append({field, stored});
        }
        std::optional<double> budget;
        if (edit.budget) {
            const QVariant stored = rs.value("originaltime");
            // The stored minutes are passed along with the typed parts. A Null is passed as NaN,
            // because 0 would be taken for a real duration.
            const double minutes = Duration::toMinutes(*edit.budget, QStringLiteral("Standard"),
                                                       stored.isNull() ? qQNaN() : stored.toDouble());
            // Null does not equal 0, so a budget of 0 is written over a Null.
            if (!sameValue(minutes, stored))
                budget = minutes;
        }
        // After a rename the record is updated even if no other field differs, so that its state
        // becomes "E".
        if (!writes.isEmpty() || budget || changed) {
            rs.setLockEdits(false);
            rs.edit();
            for (const auto &[field, value] : writes)
                rs.setValue(field, value);
            if (budget)
                rs.setValue("originaltime", *budget);
            rs.setValue("recstate", "E");
            rs.update();
            changed = true;
        }

        // The objective of the process's name takes its dates.
        RecordHandle &objectives = session().rsObjectives;
        // The lookup uses the new name after a rename. It runs even when no process field changed,
        // so an objective whose dates differ is brought into line by any save.
        const qint64 objective = seekRow(QStringLiteral("objectives"), QStringLiteral("objective_name"), name, true);
        if (objective > 0 && objectives.isOpen()) {
            objectives.setIndex(QStringLiteral("objective_name"));
            // The seek ignores letter case but this test does not: with a process "Packing", an
            // objective "packing" keeps its own dates. It also turns away an objective marked
            // deleted, which the seek can return.
            if (objectives.goToRow(objective) && !isDeletedMark(objectives.value("recstate"))
                && trimSpaces(objectives.text("objective_name")) == name) {
                // Going to the row again makes the dates below come from the record as just
                // stored, and not from the window's values.
                goToProcess(rs, rowId);
                const QList<QPair<const char *, const char *>> dates = {{"plannedstart", "StartDate"},
                                                                        {"PlannedEnd", "enddate"},
                                                                        {"ActualStart", "actualstartdate"},
                                                                        {"ActualEnd", "actualenddate"}};
                QList<QPair<QString, QVariant>> moved;
                for (const auto &[to, from] : dates) {
                    const QVariant value = rs.value(from);
                    // A Null in the process clears the objective's date, and a time of day is
                    // dropped before comparing and storing.
                    const QVariant date = value.isNull() ? QVariant() : QVariant(value.toDate());
                    if (!sameValue(date, objectives.value(to)))
                        moved.append({to, date});
                }
                if (!moved.isEmpty()) {
                    objectives.setLockEdits(false);
                    objectives.edit();
                    for (const auto &[field, value] : moved)
                        objectives.setValue(field, value);
                    objectives.setValue("recstate", "E");
                    objectives.update();
                    datesCarried = true;
                }
            }
        }
    } catch (...) {
        // Both handles outlive this call, so an edit left open would still be pending for whoever
        // uses them next.
        rs.cancelUpdate();
        session().rsObjectives.cancelUpdate();
        throw;
    }
    // The audit rows are written before the commit, so they are kept or lost together with the
    // change they describe.
    if (datesCarried)
        WriteAuditTrail(form, QStringLiteral("Objective"), name, QStringLiteral("Amend dates"));
    if (changed) {
        // The update's row and the window's own.
        WriteAuditTrail(form, kProcess, name, QStringLiteral("Edit"));
        WriteAuditTrail(form, kProcess, name, QStringLiteral("Edit"));
    }
    transaction.commit();
    // After the commit the handle is released from the change and put back on the saved row, where
    // the window expects to go on reading.
    rs.idle();
    rs.setIndex(QStringLiteral("process_name"));
    rs.goToRow(rowId);
}

void ProcessStore::restoreProcess(qint64 rowId)
{
    Database &database = session().writableDatabase();
    RecordHandle &rs = session().rsProcess;
    Database::Transaction transaction(database);
    try {
        // Rows marked deleted have to be allowed here, since such a row is the one to bring back.
        goToRowForChange(rs, QStringLiteral("process_name"), rowId, QStringLiteral("process"), MarkedRows::Allowed);
        rs.setLockEdits(false);
        rs.edit();
        // The state "A" passes the test in listed(), so the process shows up again in lists such
        // as parentList.
        rs.setValue("recstate", "A");
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
}

QStringList ProcessStore::departmentList()
{
    return listOf(QStringLiteral("departments"), QStringLiteral("dept_title"), QStringLiteral("No Depts on Record"),
                  true);
}

QStringList ProcessStore::objectiveList()
{
    return listOf(QStringLiteral("objectives"), QStringLiteral("objective_name"),
                  QStringLiteral("No Objectives On File!"), true);
}

QStringList ProcessStore::statusList()
{
    return listOf(QStringLiteral("tblProcessStatus"), QStringLiteral("Status"), QStringLiteral("No Status!"), true);
}

QStringList ProcessStore::seriesList()
{
    // No state is tested for the series; the dot row is skipped instead.
    return listOf(QStringLiteral("series"), QStringLiteral("series_name"), QStringLiteral("No Time Series On File!"),
                  false, true);
}

QStringList ProcessStore::parentList()
{
    // The process being edited is offered as well, which lets a top process name itself as parent.
    return listOf(QStringLiteral("process"), QStringLiteral("process_name"), QStringLiteral("No Processes on Record"),
                  true);
}

QStringList ProcessStore::typeList()
{
    // Rows of every state are offered, as the types' own window keeps them.
    return listOf(QStringLiteral("process_type"), QStringLiteral("process_type"), QStringLiteral("No Depts on Record"),
                  false);
}

QStringList ProcessStore::levelList()
{
    // These choices are fixed, so they are available even when no model is open.
    return {QStringLiteral("Select"), QStringLiteral("Process"), QStringLiteral("Procedure"),
            QStringLiteral("Activity")};
}

// A process below another takes the original time of its parent, not its own. If "Packing" holds
// 30 minutes and its parent "Shipping" holds 120, asking for "Packing" gives 120. The search goes
// up one level and no further.
double ProcessStore::GetProcessOriginalTime(const QString &name)
{
    if (!session().isOpen() || !hasRows(QStringLiteral("process")))
        return 0;
    qint64 row = seekRow(QStringLiteral("process"), QStringLiteral("process_name"), name, false);
    if (row == 0)
        return 0;
    QList<QVariantList> rows
        = db().rows(QStringLiteral("SELECT process_name, parent_process, originaltime FROM process WHERE _rowid_ = ?"),
                    {row});
    if (rows.isEmpty())
        return 0;
    const QVariant own = rows.first().at(0);
    const QVariant parent = rows.first().at(1);
    // A Null parent or the process's own name marks the top of a tree, and the row already read is
    // used. A parent that is not on file gives 0 and does not fall back to the process's own time.
    if (parent.isValid() && !parent.isNull() && parent.toString() != own.toString()) {
        row = seekRow(QStringLiteral("process"), QStringLiteral("process_name"), trimSpaces(parent.toString()), false);
        if (row == 0)
            return 0;
        rows = db().rows(QStringLiteral(
                             "SELECT process_name, parent_process, originaltime FROM process WHERE _rowid_ = ?"),
                         {row});
        if (rows.isEmpty())
            return 0;
    }
    const double minutes = number(rows.first().at(2));
    // Null and negative times both come out as 0.
    return minutes > 0 ? minutes : 0;
}

std::optional<double> ProcessStore::cycleCost(const QString &name)
{
    return ResourceCost::cycleCost(name);
}

QList<DefectRow> ProcessStore::defects(const QString &name)
{
    QList<DefectRow> result;
    if (!session().isOpen())
        return result;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT defecttitle, anticipateddefectscore, defectscore FROM tblProcessDefectList "
                                  "WHERE trim(process_name) = ? ORDER BY process_name COLLATE NOCASE, _rowid_"),
                   {trimSpaces(name)})) {
        const QVariant title = row.at(0);
        // The scores keep their stored form, so a Null can still be told from a 0 until scoresOf
        // converts it.
        result.append({title.isNull() ? QStringLiteral("NA") : title.toString(), row.at(1), row.at(2)});
    }
    return result;
}

QList<SigmaRow> ProcessStore::sigmaConversion()
{
    QList<SigmaRow> result;
    if (!session().isOpen())
        return result;
    // The rows are read in the order they were inserted, which is the falling order sigmaRating
    // depends on.
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT defectspermillion, sigma FROM tbl6SigmaConversion ORDER BY _rowid_")))
        result.append({number(row.at(0)), number(row.at(1))});
    return result;
}

int ProcessStore::FillSigmaConversion()
{
    ModelSession &s = session();
    // A table that already has rows is left untouched, so the model's own figures are not mixed
    // with these. The result is the number of rows added, 49 or 0.
    if (!s.isOpen() || !s.isWritable() || hasRows(QStringLiteral("tbl6SigmaConversion")))
        return 0;
    Database &database = s.writableDatabase();
    // One transaction covers all the rows. A partly filled table would count as filled on the next
    // call and stay incomplete.
    Database::Transaction transaction(database);
    for (size_t i = 0; i < std::size(kSeed); ++i)
        database.exec(QStringLiteral("INSERT INTO tbl6SigmaConversion (yieldpercent, defectspermillion, sigma) "
                                     "VALUES (?, ?, ?)"),
                      {kSeedYield[i], kSeed[i].defectsPerMillion, kSeed[i].sigma});
    transaction.commit();
    return int(std::size(kSeed));
}

std::optional<double> ProcessStore::processYield(double achieved, double defects)
{
    // Written as "not greater than" so that NaN is caught as well; a test for "0 or less" would
    // let it through.
    if (!(achieved > 0) || !std::isfinite(achieved) || !std::isfinite(defects))
        return std::nullopt;
    // With 200 achieved and 10 defects the yield is 95. With 10 achieved and 15 defects it would
    // be -50 and is held at 0.
    return std::max(0.0, (achieved - defects) / achieved * 100.0);
}

std::pair<double, std::optional<double>> ProcessStore::ComputeDefectRateAndYield(const QList<double> &scores,
                                                                                 double achieved)
{
    double rate = 0;
    for (double score : scores)
        rate += score;
    return {rate, processYield(achieved, rate)};
}

// For scores 3 and 5 with 200 achieved and 250 planned: the rate is 8, the yield 96, the defects
// per unit 0.04, per opportunity 8 / (200 * 2) = 0.02 and per million 20000. The seeded conversion
// rows rate that at 3.5, and the running figure is 80 percent.
SigmaMeasures ProcessStore::ComputeSigmaMetrics(const QList<double> &scores, double achieved, double planned,
                                                const QList<SigmaRow> &conversion)
{
    SigmaMeasures m;
    const auto [rate, yield] = ComputeDefectRateAndYield(scores, achieved);
    m.defectRate = rate;
    m.yield = yield;
    // A division by zero leaves its measure at 0. The figures are kept unrounded: per million is
    // worked out from the exact figure per opportunity, and the windows store them as worked out.
    if (achieved != 0)
        m.defectsPerUnit = m.defectRate / achieved;
    // Each score counts as one opportunity, a score of 0 included, so the length of the list
    // matters as well as its sum.
    if (achieved != 0 && !scores.isEmpty()) {
        m.defectsPerOpportunity = m.defectRate / (achieved * scores.size());
        m.defectsPerMillion = m.defectsPerOpportunity * 1000000.0;
        // Without defect data there is nothing to rate.
        m.sigma = sigmaRating(m.defectsPerMillion, conversion);
    }
    if (planned != 0)
        m.runningPercent = achieved / planned * 100.0;
    return m;
}

double ProcessStore::sigmaRating(double defectsPerMillion, const QList<SigmaRow> &conversion)
{
    if (conversion.isEmpty())
        return 0;
    // The first row is never compared: the rating is the sigma of the row before the first later
    // row below the figure, or of the last row.
    int i = 1;
    while (i < conversion.size() && !(conversion.at(i).defectsPerMillion < defectsPerMillion))
        ++i;
    return conversion.at(i - 1).sigma;
}

QList<double> ProcessStore::scoresOf(const QList<DefectRow> &defects)
{
    QList<double> scores;
    // A Null score becomes 0 but stays in the list, so it still counts as an opportunity.
    for (const DefectRow &d : defects)
        scores.append(number(d.score));
    return scores;
}

// In these rows process_name is the task and parent_process the process it belongs to, so the name
// is matched against the parent.
QList<ResourceTaskRow> ProcessStore::resourceTasks(const QString &name)
{
    QList<ResourceTaskRow> result;
    if (!session().isOpen())
        return result;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT res_desc, process_name, parent_process, numberthisprocess, AllocatedTime "
                                  "FROM process_resource WHERE trim(parent_process) = ? "
                                  "AND (recstate IS NULL OR trim(recstate) <> 'D') "
                                  "ORDER BY parent_process COLLATE NOCASE, _rowid_"),
                   {trimSpaces(name)})) {
        // Tasks marked deleted are left out, as the cycle cost leaves them out.
        if (row.at(0).isNull())
            continue;
        const auto resource = resourceRow(row.at(0).toString());
        // Live resources that are not raw material.
        if (!resource || !listed(resource->at(5)) || resource->at(3).toBool())
            continue;
        ResourceTaskRow task;
        // The name comes from the resource record, so the task shows the spelling on file even if
        // its own row differs in letter case.
        task.resource = resource->at(0).toString();
        task.task = row.at(1).toString();
        task.parent = row.at(2).toString();
        // The task's cost as the tasking window and the cycle cost work it out.
        if (!row.at(4).isNull()) {
            // A task without allocated time, or one for which no cost can be worked out, keeps its
            // cost unset.
            if (const std::optional<TaskCost> cost = ResourceCost::ofTask(task.resource, number(row.at(4)),
                                                                          number(row.at(3))))
                task.cost = cost->total;
        }
        durationTexts(row.at(4), task.days, task.hours, task.minutes);
        result.append(task);
    }
    return result;
}

QList<ProcessInventoryRow> ProcessStore::inventory(const QString &name)
{
    QList<ProcessInventoryRow> result;
    if (!session().isOpen())
        return result;
    for (const QVariantList &row :
         db().rows(QStringLiteral(
                       "SELECT res_desc, goodinventory, inrepairinventory, baddinventory FROM tblProcessInventory "
                       "WHERE trim(parent_process) = ? ORDER BY parent_process COLLATE NOCASE, _rowid_"),
                   {trimSpaces(name)})) {
        // A line whose resource is gone, or marked deleted, is not shown (and showing deletes nothing).
        const auto resource = row.at(0).isNull() ? std::nullopt : resourceRow(row.at(0).toString());
        if (!resource || !listed(resource->at(5)))
            continue;
        ProcessInventoryRow line;
        line.resource = resource->at(0).toString();
        line.partNo = resource->at(1);
        line.good = number(row.at(1));
        line.inRepair = number(row.at(2));
        line.scrap = number(row.at(3));
        // The total counts all three stocks but the value is worked from the good stock alone:
        // with 10 good, 2 in repair and 1 scrap the total is 13 and the value rests on 10.
        line.lineTotal = line.good + line.inRepair + line.scrap;
        const double each = moneyFromStorage(resource->at(2));
        line.value = ResourceCost::stockLineValue(each, line.good);
        result.append(line);
    }
    return result;
}

QList<StoreDeliveryRow> ProcessStore::storeDeliveries(const QString &parentName)
{
    QList<StoreDeliveryRow> result;
    if (!session().isOpen())
        return result;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT Source, Dest, res_desc, goodinventory, inrepairinventory, baddinventory "
                                  "FROM tblProcessInTransitInventory WHERE trim(parent_process) = ? "
                                  "ORDER BY parent_process COLLATE NOCASE, _rowid_"),
                   {trimSpaces(parentName)})) {
        const QString source = row.at(0).toString();
        const QString dest = row.at(1).toString();
        // The delivery row holds just the stock; its route and status come from the pad link
        // between the same two ends. A delivery without such a link is left out.
        const QList<QVariantList> links
            = db().rows(QStringLiteral(
                            "SELECT strandcolour, leanstatus FROM process_relations WHERE source_entity = ? COLLATE "
                            "NOCASE AND dest_entity = ? COLLATE NOCASE ORDER BY source_entity COLLATE NOCASE, "
                            "dest_entity COLLATE NOCASE, _rowid_ LIMIT 1"),
                        {source, dest});
        if (links.isEmpty() || row.at(2).isNull())
            continue;
        const auto resource = resourceRow(row.at(2).toString());
        // This keeps deliveries that start from a store. Stock moving between two processes fails
        // the lookup in tblStore and is skipped.
        if (!resource
            || seekRow(QStringLiteral("tblStore"), QStringLiteral("storetitle"), trimSpaces(source), false) == 0)
            continue;
        StoreDeliveryRow d;
        d.source = source;
        d.dest = dest;
        d.resource = row.at(2).toString();
        d.route = links.first().at(0);
        d.good = number(row.at(3));
        d.inRepair = number(row.at(4));
        d.bad = number(row.at(5));
        d.status = links.first().at(1);
        // As in inventory, the value rests on the good stock while the total also takes in the
        // repair and bad stock.
        d.lineValue = ResourceCost::stockLineValue(moneyFromStorage(resource->at(2)), d.good);
        d.lineTotal = d.good + d.inRepair + d.bad;
        result.append(d);
    }
    return result;
}

} // namespace zerv
