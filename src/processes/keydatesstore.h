#pragma once

#include "forms/duration.h"
#include "forms/fieldbinding.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// What the key dates window saves into the process row.
struct KeyDatesSave
{
    QString name;                           // the name box: the process's (new) name
    QList<QPair<QString, QVariant>> fields; // the bound boxes to write (description, dates, status, exit rate)
    QList<QPair<QString, QVariant>> dates;  // the four date boxes as shown, for the objective of the name
    std::optional<QString> period;          // productexitrateperiod; none: the stored period stays
    DurationParts allocated;                // the time allocated to the process as entered
    std::optional<double> allocatedMinutes; // originaltime; none: the stored time stays
    double devolvedMinutes = 0;             // originalbalance: the time devolved to the children
    std::optional<RecordValues> shown;      // the process row as the window showed it
};

// The key dates and time budget of one process. Every save runs in one transaction and throws
// DbError leaving the model as it was.
class KeyDatesStore
{
public:
    // Writes the process row (recstate "E", an "Edit" audit row); parent_process and dept_title
    // are left as they are. A row another user changed since save.shown is refused (DbError
    // Conflict) before anything is written, the rename included. With renameFrom (the rename path) the process first takes the name box's
    // name through the process rename cascade, or the objective's when an objective bears the old
    // name (it renames its process with it). Then the dates go into the objective of the process's
    // name (an "Amend dates" audit row). False when the cascade declined or failed (it has told the
    // user): nothing is written.
    static bool saveProcess(qint64 rowId, const KeyDatesSave &save, const QString &caption,
                            const std::optional<QString> &renameFrom = std::nullopt);
    // Adds the process (recstate "A", an "Add" audit row) with its allocated days, hours and minutes
    // and its time as both totals; then the objective's dates. The caller has run the re-add check.
    static qint64 addProcess(const KeyDatesSave &save, const QString &caption);

    // The devolved total of a process: the time of its live children, itself left out.
    static double devolvedMinutes(const QString &process);
    // The stored time of the process of that name; none when there is no such process.
    static std::optional<double> processMinutes(const QString &process);
    // The most time, in minutes, the process may take within the parent: the parent's time less
    // the time of its other live children. None when the parent is not on file or has no time.
    static std::optional<double> timeBudget(const QString &process, const QString &parent);
    // The series names, "." left out ("No Time Series On File!" for an empty table).
    static QStringList seriesList();
    // The statuses not marked "D", an empty state counting as live ("No Status!" for an empty table).
    static QStringList statusList();
};

} // namespace zerv
