#pragma once

#include "forms/fieldbinding.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// What the KPI detail windows read and write beside the KPI store: one KPI's own fields saved to
// the KPI the window was opened for, its weighting on a department's score card, its data status
// on a process model and the objectives it supports. Writes run in one transaction, honour the
// read-only setting and throw DbError leaving the model as it was. Nothing here shows a window.

// Column and the value to store, in writing order.
using KpiFields = QList<QPair<QString, QVariant>>;

enum class KpiDetailSave { Edited, Added };

// Where a weighting went.
enum class WeightingSave {
    Saved,
    NoScorecards, // the score card table is empty
    NoEntry,      // the KPI is not on that department's score card
};

struct DataStatus
{
    QVariant remarks;
    QVariant collectDeliver; // false: data collection point; true: delivery point
    bool operator==(const DataStatus &) const = default;
};

class KpiDetailStore
{
public:
    static QString refusalDeleted()
    {
        return QStringLiteral("This KPI is marked as deleted. Restore it before you change it.");
    }

    // Saves the fields to the KPI of that name (letter case ignored, a live row before one marked
    // "D"): an edit with recstate "E", or, when no row has the name, a new row under it with
    // recstate "A"; then the audit row "Edit" or "Add". A field handed over invalid is not written.
    // A KPI marked "D" is refused, so is a placeholder name or one another KPI holds trimmed. Given
    // the KPI's row as the window showed it, a row another user changed (or removed) since is refused.
    static KpiDetailSave saveKpiFields(const QString &name, const KpiFields &fields, const QString &form,
                                       const std::optional<RecordValues> &shown = std::nullopt);
    // The same, and then the weighting of the KPI on the department's score card (none: kept;
    // weightingSaved still says whether there is an entry to hold one). Given the weighting as the
    // window showed it, an entry whose weighting another user changed since is refused.
    static KpiDetailSave saveScoreGuide(const QString &name, const KpiFields &fields, const QString &form,
                                        const QString &department, std::optional<double> weighting,
                                        WeightingSave *weightingSaved,
                                        const std::optional<RecordValues> &shown = std::nullopt,
                                        std::optional<double> weightingShown = std::nullopt);

    // The weighting shown for the KPI on the department's score card: 1 with no score card row, 0
    // for a Null weighting, otherwise as stored.
    static double weighting(const QString &name, const QString &department);

    // The data status row of the KPI on the department's process model under the parent process
    // (letter case ignored, a live row first); none when there is none.
    static std::optional<DataStatus> readDataStatus(const QString &department, const QString &parent,
                                                    const QString &name);
    // Edits every live row of that key (letter case ignored), each with its audit row, or adds one
    // when there is none. remarks invalid, delivery none: the stored value stays (a new row: none
    // and a delivery point). Rows only marked "D" are refused; so is a change another user made
    // since the status was shown (`shown`: as readDataStatus gave it).
    static KpiDetailSave saveDataStatus(const QString &department, const QString &parent, const QString &name,
                                        const QVariant &remarks, std::optional<bool> delivery, const QString &form,
                                        const std::optional<DataStatus> &shown = std::nullopt);

    // The objectives the KPI supports: for each score card row of the KPI (trimmed name), the live
    // objectives that the department's live objective links name, in score card and link order,
    // repeats kept.
    static QStringList scorecardObjectives(const QString &name);
    // Every KPI name in name order, deleted and placeholder rows too; "No KPIs on record" when none.
    static QStringList allKpiNames();
};

} // namespace zerv
