#pragma once

#include "forms/fieldbinding.h"
#include "model/recordadd.h"
#include "model/resourcecost.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

class RecordHandle;

// The reads and writes of the resource windows on the open model of session(): a resource's row
// with its derived costs, its rename and purge, the lists of its tabs and the resource groups.
// Every write runs in one transaction (a savepoint inside a caller's), honours the read-only
// setting and writes its audit row; a failure throws DbError and leaves the model as it was.

struct ResourceRecord : StoredRecord
{
    QString title() const { return trimmedText(QStringLiteral("res_desc")); }
};

// A resource's values as the window hands them over: the column and the box's content (text;
// bool for a check box; number). A column left out keeps its stored value.
using ResourceValues = QList<QPair<QString, QVariant>>;

// The costs worked out from the capacity and cost figures. No hourly or minute cost when the
// hours per year come to 0.
struct DerivedCosts
{
    std::optional<double> costPerHour;
    std::optional<double> costPerMinute;
    double availableTime = 0;
};

struct TaskRow
{
    QString department;
    QString parentProcess;
    QString process;
    QVariant taskText; // what the resource does in the process (role_detail)
    QVariant effectiveDate;
    long long days = 0;
    int hours = 0;
    int minutes = 0;
    QVariant cost; // the allocated minutes at the stored cost per minute; empty when the resource has none
};

struct TaskList
{
    QList<TaskRow> rows;
    double totalCost = 0;
    double workload = 0; // allocated minutes as a percentage of the available minutes
};

struct IndicatorRow
{
    QString kpi;
    QString perspective;
};

struct StaffRow
{
    QString forename;
    QString surname;
    QString department;
    QString memberId;
};

enum class InventoryKind { InProcess, InTransit, InStore };

struct InventoryRow
{
    QStringList holders; // process; sending and receiving process; store
    QVariant good;
    QVariant inRepair;
    QVariant scrap;
    QVariant lineTotal; // empty when a quantity is
    QVariant lineValue; // the line's value (ResourceCost::stockLineValue); empty when Good is
};

// The live resources (titled, with a record state other than "D") that no process uses and that
// are on no score card, trimmed, in title order. Rows marked "D" of either kind count as use.
struct ResourceOrphans
{
    QStringList noProcess;
    QStringList noScorecard;
};

// A resource's task in one process of a top process's model (a process_resource row).
struct TaskKeys
{
    QString topProcess;
    QString process;
    QString resource;
};

using TaskRecord = StoredRecord;

// What the tasking window saves of a task: a field left out keeps what the task holds (a new task
// takes an empty text or 0). With `shown`, the task row as the window read it (rowAsShown of a
// missing row when there was none), a task another user added or changed since is refused.
struct TaskEdit
{
    std::optional<QString> roleDetail;
    std::optional<QString> sla;
    std::optional<double> allocatedMinutes; // whole minutes as stored
    std::optional<double> count;            // resources of this kind on the task
    std::optional<RecordValues> shown;
};

// A KPI placed on a resource's score card, as the card draws and saves it.
struct CardSymbol
{
    QString name;    // the KPI's name as stored
    QString keyWord; // its perspective's key word (tblResourceCard.quadrant)
    int top = 0;     // coordx
    int left = 0;    // coordy
    // A symbol drawn from a card row, or saved since: the KPI's name as that row held it, and
    // whether the symbol no longer stands where it was drawn or saved. Empty for a symbol placed
    // on the card since.
    QString drawnName{};
    bool moved = true;
    // Where that row held the symbol then (left, top): a moved symbol is written only while the
    // row still holds it there.
    std::optional<QPoint> drawnPlace{};
    // The card row itself (0: none known): two symbols of one KPI may stand for two rows.
    qint64 drawnRow = 0;
};

// What a save of the card left unwritten, by the symbols' names.
struct CardSaveReport
{
    // Drawn from a row that another user renamed, marked deleted or removed since; and those symbols.
    QSet<QString> goneSince;
    QList<int> gone;
    // Naming no KPI of the model.
    QSet<QString> noKpi;
    // Per symbol: whether its row holds it now (written, or drawn and still there), and that row.
    QList<bool> held;
    QHash<int, qint64> heldRows;
    // The drawn names of the symbols the user moved whose row another user moved since the
    // drawing: the row keeps their place, which placesKept gives by symbol (left, top).
    QSet<QString> movedSince;
    QHash<int, QPoint> placesKept;
};

// A KPI offered beside the card: its name and its perspective, both as the KPI holds them.
struct CardPick
{
    QString name;
    QString quadrant;
};

class ResourceStore
{
public:
    // The places a cost per minute is shown and printed with: a cheap resource's minute costs
    // less than a hundredth.
    static constexpr int CostPerMinutePlaces = 4;
    static const QList<FieldBindingDef> &columns();
    // What a box's content is stored as in the column (placeholders for empty or "." boxes).
    static QVariant storedValue(const QString &column, const QVariant &boxValue);

    // A title as it is stored: its first 200 characters, trimmed; "No Title!" when empty.
    static QString storedTitle(const QString &title);
    // Why the resource at rowId (0: one still to be added) cannot take the title: a placeholder
    // ("?", "."), or another resource holds it (letter case ignored, also one marked deleted).
    static QString titleRefusal(qint64 rowId, const QString &title);

    // Round to the decimals, halves to the even digit.
    static double roundHalfEven(double value, int decimals) { return zerv::roundHalfEven(value, decimals); }
    // Hours per year H = weeks × days × hours rounded to two decimals; the hourly cost is the yearly
    // maintenance and capitation, each rounded to a whole unit, over H. The cost per minute is the
    // tasks' own (ResourceCost::perMinute over the available minutes), unrounded.
    static DerivedCosts derivedCosts(double weeksPerYear, double daysPerWeek, double hoursPerDay, double maintenance,
                                     double capitation);
    // Writes the derived costs and the available minutes of the row being edited or added, from the
    // figures it then holds (Null counting 0). With no hours a year the costs keep what it holds.
    static void writeDerivedCosts(RecordHandle &rs);
    // Straight-line depreciation a year: (value - residual) / service life in years, to 0.01; none
    // unless the value each and the life are above 0 and the residual value is 0 or more.
    static std::optional<double> depreciation(double valueEach, double residual, double serviceLife);

    static std::optional<ResourceRecord> readResource(qint64 rowId);
    // The row of the resource of that title (trimmed; letter case ignored), a live one first; 0 when none.
    static qint64 findResource(const QString &title);

    // Adds a resource after the re-add check (which may ask to restore a deleted namesake): only a
    // free title is added, with recstate "A", the derived costs and the audit row "Add".
    static AddOutcome addResource(const QString &title, const ResourceValues &values, const QString &form);
    // Saves the resource at rowId: a changed title (letter case counts) is renamed through the
    // rename cascade, the values are written, recstate becomes "E", audit row "Edit". A row another
    // user changed since it was shown (`shown`: the row as the window read it) is refused.
    static void saveResource(qint64 rowId, const QString &title, const ResourceValues &values, const QString &form,
                             const std::optional<RecordValues> &shown = std::nullopt);
    // Purges the resource at rowId and writes the audit row "FlagDel" when the purge was done.
    static bool purgeResource(qint64 rowId, const QString &form);
    // The row of a resource marked "D" that holds the title while no live one does (read as a
    // reader reads it, keyHolders); 0 otherwise.
    static qint64 deletedNamesake(const QString &title);
    // Marks a resource marked "D" live ("A") again; no audit row. False when the row is not marked.
    static bool restoreResource(qint64 rowId);

    // The live resources' titles, trimmed, in title order ("No Resources on file!" for none).
    static QStringList resourceTitles();
    // The resource window's pick lists: every resource, those marked "D" too, its title trimmed
    // and blank titles left out; every resource type as stored. Each gives its placeholder
    // entry for an empty table.
    static QStringList parentResourceTitles();
    static QStringList resourceTypes();

    // The lists of the resource's tabs (by its trimmed title, letter case counting). Card rows and
    // KPIs marked deleted are left off the indicators, as the score card leaves them off; so are
    // staff marked deleted.
    static TaskList tasks(const ResourceRecord &resource);
    static QList<IndicatorRow> indicators(const QString &title);
    static QStringList departments(const QString &title);
    static QList<StaffRow> staff(const QString &title);
    static QList<InventoryRow> inventory(InventoryKind kind, const ResourceRecord &resource);

    static ResourceOrphans orphans();

    // Tasks. The row of the task (live rows first; letter case ignored); 0 when none.
    static bool hasTaskRows();
    static qint64 findTask(const QString &topProcess, const QString &process, const QString &resource);
    static std::optional<TaskRecord> readTask(qint64 rowId);
    // The process's longest duration in minutes, when the process is live and has one above 0.
    static std::optional<double> processDuration(const QString &process);
    // The task's cost for the resource (ResourceCost::ofTask).
    static std::optional<TaskCost> taskCost(const QString &resource, double allocatedMinutes, double count)
    {
        return ResourceCost::ofTask(resource, allocatedMinutes, count);
    }
    // Saves a task in one transaction: the resource row is marked edited (audit "Edit"), or added
    // under the key when there is none (audit "Add"; one marked deleted is left alone); then the
    // task row with its cost. An existing task keeps its department; a new one takes the current
    // department, or the top process's department when that is "Global". Returns the task's row.
    // A task changed since edit.shown is refused (DbError Conflict), nothing written.
    static qint64 saveTask(const TaskKeys &keys, const TaskEdit &edit, const QString &currentDept, const QString &form);

    // Score card. The live measurable resources offered for a card, in title order.
    static QStringList measurableResources();
    // The card's rows to draw, in the order the card keeps them: named, placed (coordy has a
    // value), live, and naming a live KPI.
    static QList<CardSymbol> cardSymbols(const QString &resource);
    static bool hasCardRows(const QString &resource);
    // The live KPIs measured on the processes the resource works in, and those on the score cards
    // of the departments whose models use it; once per link.
    static QList<CardPick> kpisByProcess(const QString &resource);
    static QList<CardPick> kpisByDepartment(const QString &resource);
    // Saves the named symbols in one transaction: a KPI of the model gets its row added ("A") or
    // placed again ("E", perspective kept), each with the audit row "Add". A symbol drawn from a
    // row is checked against it: one whose row is no longer live under the drawn name (another
    // user renamed, deleted or removed it) is not written, and one that was not moved keeps the
    // place the row holds. Symbols naming no KPI are passed over. What was left unwritten goes to
    // `report`. Returns the number written.
    static int saveCard(const QString &resource, const QList<CardSymbol> &symbols, const QString &form,
                        CardSaveReport *report = nullptr);
    // Marks the KPI's row of the card deleted with the audit row "FlagDel"; false when it has none.
    static bool flagCardSymbol(const QString &resource, const QString &kpi, const QString &form);

    // Resource groups. A resource belongs to the group its trimmed res_type names (letter case counting).
    // Whether a group other than the one at rowId (0: none) holds the title (read as a reader reads
    // it, keyHolders).
    static bool groupTitleHeld(qint64 rowId, const QString &title);
    // The resources of the group, by title, every record state.
    static QStringList groupMembers(const QString &group);
    // Gives the group's resources the new group title; part of the caller's transaction.
    static int moveGroupMembers(const QString &oldGroup, const QString &newGroup);
};

} // namespace zerv
