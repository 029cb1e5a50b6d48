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

// The reads and writes of the process record window on the open model of session(): a process's
// row, the lists its boxes choose from, its time budget, its defects and six-sigma measures, its
// resource tasks and inventory. Every write runs in one transaction (a savepoint inside a
// caller's), honours the read-only setting and writes its audit rows with the change; a failure
// throws DbError and leaves the model as it was. Reads never move the shared handles' rows except
// where a function says so, and never write.

// A process as its row holds it: every column as stored.
struct ProcessRecord : StoredRecord
{
    // process_name, trimmed; empty when it is Null.
    QString name() const { return trimmedText(QStringLiteral("process_name")); }
};

// A process's values as the window hands them over: the column and the box's content (text; bool
// for a check box; number; date). A column left out keeps its stored value (a placeholder the
// user did not touch).
using ProcessValues = QList<QPair<QString, QVariant>>;

struct ProcessEdit
{
    QString name; // the name box as typed (after ReplaceSpecialChars)
    ProcessValues values;
    // The time budget (originaltime) and, on an add, its balance (originalbalance) as days,
    // hours and minutes of the model's working day; none keeps the stored value.
    std::optional<DurationParts> budget;
    std::optional<DurationParts> balance;
    // The row as the window showed it: when another user changed it since, nothing is saved.
    std::optional<RecordValues> shown;
};

// One defect opportunity of a process, as the defect grid lists it.
struct DefectRow
{
    QString title;        // defecttitle, "NA" when it holds nothing
    QVariant anticipated; // anticipateddefectscore
    QVariant score;       // defectscore
};

// One row of the six-sigma conversion table, in stored order.
struct SigmaRow
{
    double defectsPerMillion = 0;
    double sigma = 0;
};

struct SigmaMeasures
{
    double defectRate = 0;
    std::optional<double> yield; // none without achieved output
    double defectsPerUnit = 0;
    double defectsPerOpportunity = 0;
    double defectsPerMillion = 0;
    std::optional<double> sigma; // none without defect data (no defect, or an achieved rate of 0)
    double runningPercent = 0;   // the used capacity
};

// A resource task of the process (the "HR Tasks" grid).
struct ResourceTaskRow
{
    QString resource; // res_desc of the resource's row
    QString task;     // process_name of the process_resource row
    QString parent;   // parent_process of the row
    QVariant cost;    // the task's cost (ResourceCost::ofTask); empty when it has none
    QString days;     // AllocatedTime as days, hours and minutes (two digits); empty when not held
    QString hours;
    QString minutes;
};

// An inventory line held at the process.
struct ProcessInventoryRow
{
    QString resource;
    QVariant partNo;
    double good = 0;
    double inRepair = 0;
    double scrap = 0;
    double lineTotal = 0; // good + in repair + scrap
    double value = 0;     // the line's value (ResourceCost::stockLineValue)
};

// A delivery from a store drawn on the model of the process's parent.
struct StoreDeliveryRow
{
    QString source;
    QString dest;
    QString resource;
    QVariant route;       // strandcolour of the link
    double lineValue = 0; // the line's value (ResourceCost::stockLineValue)
    double good = 0;
    double inRepair = 0;
    double bad = 0;
    QVariant status;      // leanstatus of the link
    double lineTotal = 0; // good + in repair + bad
};

class ProcessStore
{
public:
    static constexpr int kNameWidth = 200;

    // The columns the process window writes, with their rules (widths and empty values once).
    static const QList<FieldBindingDef> &columns();
    // The column's rule; throws DbError for a column the window does not write.
    static const FieldBindingDef &column(const QString &name);

    // A typed name as the row stores it: its first 200 characters, trimmed.
    static QString storedName(const QString &typed);
    // Why the process at rowId (0: one still to be added) cannot take the name: it is empty or a
    // placeholder, or another process holds it (letter case ignored, also one marked deleted).
    // Empty when it can.
    static QString nameRefusal(qint64 rowId, const QString &typed);

    // The row of the process of that name (trimmed; letter case ignored), a live one before one
    // marked deleted; 0 when there is none. Leaves rsProcess on it, index "process_name".
    static qint64 findProcess(const QString &name);
    // The process at rowId; leaves rsProcess on its row, index "process_name".
    static std::optional<ProcessRecord> readProcess(qint64 rowId);
    // Every process, in name order (rows marked deleted too), without moving rsProcess.
    static QList<ProcessRecord> allProcesses();
    // The processes whose parent_process (trimmed) is the name, in name order.
    static QList<ProcessRecord> childProcesses(const QString &name);

    // Adds the process: the name checked as nameRefusal does, the values by their columns'
    // rules, the budget and balance, recstate "A" and the audit rows "Add". Returns its row;
    // leaves rsProcess on it.
    static qint64 addProcess(const ProcessEdit &edit, const QString &form);
    // Saves the process at rowId in one transaction: a changed name (trimmed, letter case counting)
    // is checked and carried through RenameProcess, the changed values and budget are written with
    // recstate "E" and the audit rows "Edit", and the objective of the process's name takes the
    // four dates ("Objective"/"Amend dates") when they differ. A save that changes nothing writes
    // nothing. Refuses a row marked deleted. Leaves rsProcess on the row.
    static void saveProcess(qint64 rowId, const ProcessEdit &edit, const QString &form);
    // A process marked deleted comes back live (recstate "A"); nothing else is written.
    static void restoreProcess(qint64 rowId);

    // The lists of the window's combo boxes: the items as stored, in index order; the placeholder
    // item only when the table has no rows.
    static QStringList departmentList();
    static QStringList objectiveList();
    static QStringList statusList();
    static QStringList seriesList();
    static QStringList parentList();
    static QStringList typeList();
    static QStringList levelList();

    // The time budget the parent of the named process holds (its own for a top process), in
    // minutes; 0 when there is none above 0.
    static double GetProcessOriginalTime(const QString &name);
    // The cost of one cycle: the costs of the process's tasks not marked deleted, each as the
    // tasking window works it out; none when it has no such task (its stored cost stands).
    static std::optional<double> cycleCost(const QString &name);

    // Defects and six-sigma measures.
    static QList<DefectRow> defects(const QString &name);
    static QList<SigmaRow> sigmaConversion();
    // Seeds the conversion table when it holds no row (49 rows, one transaction); returns the
    // rows added. Adds nothing while the model is read-only.
    static int FillSigmaConversion();
    // The yield: the share of the achieved output free of defects, in per cent,
    // (achieved - defects) / achieved x 100, never below 0; none without achieved output.
    static std::optional<double> processYield(double achieved, double defects);
    // The defect rate (the sum of the scores: the defects found) and the yield of the achieved output.
    static std::pair<double, std::optional<double>> ComputeDefectRateAndYield(const QList<double> &scores,
                                                                              double achieved);
    static SigmaMeasures ComputeSigmaMetrics(const QList<double> &scores, double achieved, double planned,
                                             const QList<SigmaRow> &conversion);
    static double sigmaRating(double defectsPerMillion, const QList<SigmaRow> &conversion);
    // The scores of a defect list (a score not held counts 0).
    static QList<double> scoresOf(const QList<DefectRow> &defects);

    // Grids of the window.
    // The process's tasks on live resources that are not raw material; tasks marked deleted are
    // left out, as the cycle cost leaves them out.
    static QList<ResourceTaskRow> resourceTasks(const QString &name);
    static QList<ProcessInventoryRow> inventory(const QString &name);
    static QList<StoreDeliveryRow> storeDeliveries(const QString &parentName);
};

} // namespace zerv
