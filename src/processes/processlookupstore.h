#pragma once

#include "forms/duration.h"
#include "forms/fieldbinding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// The process description's lists and objective offer, a pad link's notes and stock in transit, the
// operating frequencies (series), the process status codes, the objectives a process supports, and
// the supplier and orphan lists. Reads never move the shared handles; every write runs in one
// transaction (a savepoint inside a caller's), refuses a read-only model and throws DbError leaving
// the model as it was.

// A link's row of process_relations, as stored.
struct ProcessLinkNotes
{
    qint64 rowId = 0;
    QVariant notes;       // relnotes
    QVariant status;      // leanstatus
    QVariant days;        // durationdays
    QVariant hours;       // durationhours
    QVariant minutes;     // durationminutes
    QVariant total;       // durationtotalinminutes
    bool deleted = false; // the only row of the link is marked "D"
    bool operator==(const ProcessLinkNotes &) const = default;
};

// A stock line in transit on a link, as the grid shows it.
struct TransitLine
{
    QString resource; // res_desc of the stock row, as stored
    QString partNo;   // "NA" when the resource holds none
    double good = 0;
    double inRepair = 0;
    double scrap = 0;
    double lineTotal = 0;
    double lineValue = 0; // the line's value (ResourceCost::stockLineValue)
};

// A link as its window showed it: its row (none when it had none) and its stock in transit.
struct LinkShown
{
    std::optional<ProcessLinkNotes> link;
    QList<TransitLine> stock;
};

// A grid row handed to the save: the resource and the three quantity cells as typed.
struct TransitEntry
{
    QString resource;
    QString good;
    QString inRepair;
    QString scrap;
};

struct LinkSave
{
    QVariant notes;             // invalid: the stored notes stay (an untouched placeholder)
    QVariant status;            // likewise
    DurationParts transit;      // days, hours and minutes of the boxes
    bool transitChanged = true; // false: the boxes show the stored time untouched
    QList<TransitEntry> stock;
    QString parentProcess;          // strParentProcess, written into the stock rows
    std::optional<LinkShown> shown; // the link as the window showed it
};

struct SeriesEdit
{
    QString name;   // the name box as typed
    QVariant notes; // trimmed on save; invalid keeps it Null
    double rate = 0;
    QVariant period; // invalid: Null
};

// One row of the supplier list: "." for an empty field.
struct SupplierRow
{
    QString title;
    QString contact;
    QString telephone;
    QString email;
};

// The four orphan lists: trimmed process names in process-name order.
struct ProcessOrphanLists
{
    QStringList noOwningDept;
    QStringList noOperatingDept;
    QStringList noKpi;
    QStringList noResource;
};

class ProcessLookupStore
{
public:
    // The description window's lists, in index order. Statuses: not Null and live (the single
    // "No Status!" on an empty table). Departments: every row ("D" included) but "?"
    // ("No Organisation on file!"). Objectives: live rows ("No Objectives on file for Master Dept!").
    static QStringList descriptionStatuses();
    static QStringList descriptionDepartments();
    static QStringList descriptionObjectives();
    // Whether saving the objective should offer to add it to the department's objective list:
    // the model may be changed, the objective (trimmed) is neither empty nor ".", the department
    // is on file and live, and its list lacks the objective.
    static bool offersDeptObjective(const QString &department, const QString &objective);
    // Adds the objective to the department's list, recstate "A".
    static void addDeptObjective(const QString &department, const QString &objective);

    // Link notes. The link's row by its two names (trimmed; letter case ignored), a live one before
    // one marked "D"; none when the link has no row.
    static std::optional<ProcessLinkNotes> readLink(const QString &source, const QString &dest);
    // The link status list: every trimmed status code but "." and empty, in code order.
    static QStringList linkStatuses();
    // The link's stock lines whose resource is live, in the order the rows were stored.
    static QList<TransitLine> transitLines(const QString &source, const QString &dest);
    // The resources the stock grid offers: raw materials that are no fixed asset, trimmed, in
    // description order, but those the grid already holds (letter case counting).
    static QStringList transitResourceChoices(const QStringList &held);
    // Why a stock row cannot be saved ("Row 2: ..."); empty when every row can. Each quantity must
    // be empty (0) or a number.
    static QString transitRefusal(const QList<TransitEntry> &stock);
    // Saves the link's notes, status and transit time (the row added "A" when missing, else "E"; the
    // total through Duration, an unchanged time keeping its stored fields) and its stock rows (blank
    // rows skipped; a resource twice: the later row's quantities). Refuses a bad quantity (naming
    // its row), a link whose row is marked "D", and a link or stock another user changed since
    // save.shown (DbError Conflict), writing nothing.
    static void saveLink(const QString &source, const QString &dest, const LinkSave &save);
    // Removes the link's stock row of the resource; false when there is none.
    static bool deleteTransitLine(const QString &source, const QString &dest, const QString &resource);
    // Quantity text as a stored whole number (the nearest, a half to the even neighbour); none for
    // text that is not a number. Empty text is 0.
    static std::optional<qint64> wholeQuantity(const QString &text);

    // Operating frequencies.
    static constexpr int SeriesNameWidth = 20;
    // The name the row would store: an unchanged name (trimmed, letter case counting) as stored,
    // else the trimmed name cut to 20 characters.
    static QString seriesNameToStore(qint64 rowId, const QString &typed);
    // Why the name cannot be stored for the row (0: a new one): empty or "?", or another row holds
    // it (letter case ignored). Empty when it can.
    static QString seriesRefusal(qint64 rowId, const QString &typed);
    // Adds a series, recstate "A".
    static qint64 addSeries(const SeriesEdit &edit);
    // Saves the series, recstate "E"; a changed name is carried into every process naming the old
    // one (trimmed), whatever its state; live processes are marked "E".
    // A row another user changed since it was shown (`shown`) is refused.
    static void saveSeries(qint64 rowId, const SeriesEdit &edit,
                           const std::optional<RecordValues> &shown = std::nullopt);
    // Deletes the series; every process naming it gets ".".
    static void deleteSeries(qint64 rowId);
    // The live processes (trimmed) operating at the series, in process-name order.
    static QStringList seriesProcesses(const QString &seriesName);

    // Process status codes.
    static constexpr int StatusWidth = 30;
    // A typed code as stored: its first 30 characters, trimmed, in capitals.
    static QString storedStatus(const QString &typed);
    // Why the code cannot be stored for the row (0: a new one): empty, "?", or held by another row.
    static QString statusRefusal(qint64 rowId, const QString &typed);
    // Adds a code with its description (trimmed), recstate "A".
    static qint64 addStatus(const QString &code, const QString &description);
    // Changes the row's code and description, recstate "E"; processes keep the old code.
    static void updateStatus(qint64 rowId, const QString &code, const QString &description,
                             const std::optional<RecordValues> &shown = std::nullopt);
    static void deleteStatus(qint64 rowId);
    // The live processes whose Status (trimmed) is the code, names trimmed, "." left out.
    static QStringList statusProcesses(const QString &code);

    // Supported objectives. The live objectives' names as stored ("." left out), in name order.
    static QStringList liveObjectives();
    // The objectives the process is linked to whose objective is live, as the objectives table
    // names them.
    static QStringList supportedObjectives(const QString &process);
    // Stores the main objective exactly as given (recstate "E"; none: the stored one stays) and
    // links the process to each named objective it lacks (blank names skipped), parent_process from
    // the process. Refuses a process that is no longer on file, or one another user changed since
    // it was shown (`shown`; DbError Conflict), writing nothing.
    static void saveSupportedObjectives(const QString &process, const std::optional<QString> &mainObjective,
                                        const QStringList &objectives,
                                        const std::optional<RecordValues> &shown = std::nullopt);
    // Removes the link; false when there is none.
    static bool removeSupportedObjective(const QString &process, const QString &objective);

    // Every department on the layer "Supplier" ("D" included) with a title, in layer order.
    static QList<SupplierRow> suppliers();
    // The live processes lacking an owning department, an operating department, a KPI or a resource.
    static ProcessOrphanLists orphans();
};

} // namespace zerv
