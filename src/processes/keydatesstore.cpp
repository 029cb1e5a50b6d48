/*
 * Saves the dates and time budget of a process and works out how its time relates to its parent
 * and children. saveProcess and addProcess build the column values with processValues, write the
 * row through ProcessMeasureStore and copy the dates to the objective of the same name, all before
 * one commit. The remaining methods only read: they give the totals, the budget limit and the
 * lists to choose from.
 */
#include "processes/keydatesstore.h"

#include "forms/systemhelpers.h"
#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"
#include "processes/processstore.h"

namespace zerv {

namespace {

using Values = QList<QPair<QString, QVariant>>;

Values processValues(const KeyDatesSave &save)
{
    Values values = save.fields;
    // No period means the column is not written at all. A period that is present but blank is
    // stored as "No Series!", so clearing the box differs from leaving it alone.
    if (save.period) {
        const QString period = trimSpaces(*save.period);
        values.append(
            {QStringLiteral("productexitrateperiod"), period.isEmpty() ? QStringLiteral("No Series!") : period});
    }
    if (save.allocatedMinutes)
        values.append({QStringLiteral("originaltime"), *save.allocatedMinutes});
    return values;
}

// The live objective bearing the name (trimmed); 0 when none.
qint64 objectiveRow(const QString &name)
{
    return session()
        .database()
        .scalar(QStringLiteral("SELECT _rowid_ FROM objectives WHERE trim(objective_name) = ? COLLATE NOCASE "
                               "AND ifnull(trim(recstate), '') <> 'D' ORDER BY _rowid_ LIMIT 1"),
                {trimSpaces(name)})
        .toLongLong();
}

// The process's dates into the objective of its name, with the objective's audit row.
void saveObjectiveDates(const QString &name, const Values &fields, const QString &caption)
{
    const qint64 row = objectiveRow(name);
    // Not every process has an objective of its name; without one there is nothing to update and
    // no audit row.
    if (row == 0)
        return;
    const QList<QPair<QString, QString>> map = {{QStringLiteral("StartDate"), QStringLiteral("plannedstart")},
                                                {QStringLiteral("enddate"), QStringLiteral("PlannedEnd")},
                                                {QStringLiteral("actualstartdate"), QStringLiteral("ActualStart")},
                                                {QStringLiteral("actualenddate"), QStringLiteral("ActualEnd")}};
    QStringList sets;
    QVariantList params;
    // Pairs each date column of the process with its column in the objective. Only dates found in
    // the list are set, so a list with just "enddate" updates PlannedEnd and leaves the other
    // three. The column names come from the fixed map; the values are bound as parameters.
    for (const auto &[processField, objectiveField] : map) {
        for (const auto &[field, value] : fields) {
            // A date the user emptied goes too: the objective keeps the process's dates as shown.
            if (field.compare(processField, Qt::CaseInsensitive) == 0) {
                sets << QStringLiteral("\"%1\" = ?").arg(objectiveField);
                params << value;
            }
        }
    }
    if (sets.isEmpty())
        return;
    // The row id goes in last, to match the placeholder in the WHERE clause after those of the
    // dates.
    params << row;
    session().writableDatabase().exec(QStringLiteral("UPDATE objectives SET %1 WHERE _rowid_ = ?")
                                          .arg(sets.join(QStringLiteral(", "))),
                                      params);
    WriteAuditTrail(caption, QStringLiteral("Objective"), trimSpaces(name), QStringLiteral("Amend dates"));
}

// Reads the name back from the row. A save without a rename does not use save.name, so the
// objective has to be found by the name actually stored.
QString storedName(qint64 rowId)
{
    return trimSpaces(session()
                          .database()
                          .scalar(QStringLiteral("SELECT process_name FROM process WHERE _rowid_ = ?"), {rowId})
                          .toString());
}

} // namespace

bool KeyDatesStore::saveProcess(qint64 rowId, const KeyDatesSave &save, const QString &caption,
                                const std::optional<QString> &renameFrom)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Checked first: the rename below changes the row itself.
    refuseRowChangedSinceShown(QStringLiteral("process"), rowId, save.shown);
    // The cascade is skipped when no rename was asked for or when both names count as the same.
    if (renameFrom && !IsSameName(*renameFrom, save.name)) {
        const QString oldName = trimSpaces(*renameFrom);
        const CascadeResult result = objectiveRow(oldName) != 0 ? RenameObjective(oldName, save.name)
                                                                : RenameProcess(oldName, save.name);
        // The caller gets false and not an exception, as the cascade has already told the user.
        // The rollback undoes what it may have written before it stopped.
        if (result != CascadeResult::Done) {
            transaction.rollback();
            return false;
        }
    }
    Values values = processValues(save);
    values.append({QStringLiteral("originalbalance"), save.devolvedMinutes});
    // The row is addressed by its id, which still finds it after the name has changed. No shown
    // record is passed here: the check was made above, and the rename may since have altered the
    // row.
    ProcessMeasureStore::saveProcessFields(rowId, values, caption);
    saveObjectiveDates(storedName(rowId), save.dates, caption);
    transaction.commit();
    return true;
}

qint64 KeyDatesStore::addProcess(const KeyDatesSave &save, const QString &caption)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    Values values = processValues(save);
    // Nothing is devolved yet, so the balance starts as the whole time: 90 allocated minutes give
    // 90 in both originaltime and originalbalance. Without a time the balance is 0 and
    // originaltime is not written.
    values.append({QStringLiteral("originalbalance"), save.allocatedMinutes.value_or(0)});
    values.append({QStringLiteral("allocateddays"), double(save.allocated.days)});
    values.append({QStringLiteral("allocatedhours"), save.allocated.hours});
    values.append({QStringLiteral("allocatedminutes"), save.allocated.minutes});
    const qint64 row = ProcessMeasureStore::addProcess(save.name, values, caption);
    saveObjectiveDates(storedName(row), save.dates, caption);
    transaction.commit();
    return row;
}

double KeyDatesStore::devolvedMinutes(const QString &process)
{
    if (!session().isOpen() || trimSpaces(process).isEmpty())
        return 0;
    return SumChildProcessTimes(process);
}

std::optional<double> KeyDatesStore::processMinutes(const QString &process)
{
    // None means there is no such process; a process on file without a time gives 0. timeBudget
    // turns down both.
    if (!session().isOpen() || trimSpaces(process).isEmpty())
        return std::nullopt;
    const std::optional<ProcessRecord> row = ProcessStore::readProcess(ProcessStore::findProcess(trimSpaces(process)));
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("originaltime")).toDouble();
}

std::optional<double> KeyDatesStore::timeBudget(const QString &process, const QString &parent)
{
    const QString top = trimSpaces(parent);
    const std::optional<double> parentTime = processMinutes(top);
    // Written as "not greater than 0" so that zero, a negative time and a value that is not a
    // number all end here.
    if (!parentTime || !(*parentTime > 0))
        return std::nullopt;
    // The parent's other children, counted as the devolved total counts them.
    const QVariant others
        = session().database().scalar(QStringLiteral(
                                          "SELECT total(originaltime) FROM process WHERE trim(parent_process) = ? "
                                          "AND trim(process_name) <> ? AND trim(process_name) <> ? "
                                          "AND ifnull(recstate, '') <> 'D' AND originaltime > 0"),
                                      {top, top, trimSpaces(process)});
    // With 600 minutes for the parent and 150 and 200 for two other children, 250 are left. The
    // result is negative when the others already exceed the parent's time. total() gives 0 when
    // there are no other children, so the whole time is then free.
    return *parentTime - others.toDouble();
}

QStringList KeyDatesStore::seriesList()
{
    return ProcessStore::seriesList();
}

QStringList KeyDatesStore::statusList()
{
    if (!session().isOpen())
        return {};
    Database &db = session().database();
    // This looks for rows of any state. A table whose statuses are all marked "D" therefore gives
    // an empty list, not "No Status!".
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tblProcessStatus)")).toBool())
        return {QStringLiteral("No Status!")};
    QStringList out;
    for (const QVariantList &row :
         db.rows(QStringLiteral("SELECT Status FROM tblProcessStatus WHERE Status IS NOT NULL "
                                "AND ifnull(trim(recstate), '') <> 'D' "
                                "ORDER BY Status COLLATE NOCASE, _rowid_")))
        out.append(row.at(0).toString());
    return out;
}

} // namespace zerv
