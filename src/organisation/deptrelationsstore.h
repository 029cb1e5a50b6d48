#pragma once

#include "forms/fieldbinding.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// What the department relation windows read and write on the open model of session(): a
// department's adopted objectives (dept_objective), its processes, the resources its processes
// use, its stakeholders and staff, the notes on its process links and swim lanes, the SWOT and PEST
// league rows and the orphan lists. Lists leave out rows marked "D" and rows without a record
// state. Every write checks the read-only setting, runs in one transaction and throws DbError
// leaving the model as it was.

// One adopted objective as the department list shows it.
struct DeptObjectiveRow
{
    QString objective; // as stored
    QString quadrant;  // the objective's perspective
    QString status;    // "N/K" when there is none or it is "?"
    QString order;     // "?" when there is none
    RecordValues link; // the link row as read
};

// An objective offered for adoption.
struct AvailableObjective
{
    QString objective;
    QString quadrant; // "N/K" when there is none
};

// One row of the department list handed to a save: the title in column 0, the type in column 2,
// and the link row the list showed for it (none for a title typed in).
struct DeptObjectiveEntry
{
    QString objective;
    QString status;
    std::optional<RecordValues> shown = std::nullopt;
};

struct DeptProcessRow
{
    QString process;
    QString parent;  // "N/A" when there is none
    QDate startDate; // 1 Jan 1980 when there is none
};

struct DeptResourceRow
{
    QString resource;
    QString process;
};

// A department-process link or a swim lane with its notes as stored (null when none are held).
struct LinkNotes
{
    QString department;
    QString process;
    QVariant notes;
    RecordValues row; // the row as read
};

enum class League { Swot, Pest };

// The six orphan lists, each in title order.
struct OrphanLists
{
    QStringList noParent;
    QStringList noChildren;
    QStringList noObjective;
    QStringList noOwnedProcesses;
    QStringList noOperatingProcesses;
    QStringList noScorecard;
};

class DeptRelationsStore
{
public:
    // The department's title as stored (the live row first), none when no department holds it.
    static std::optional<QString> departmentTitle(const QString &title);
    // Each department's parent as the organisation chart draws it, by the department's trimmed
    // title: the source of its first live structure link that comes from the live head or a live
    // internal department.
    static QHash<QString, QString> chartParents();

    // Objectives.
    static QList<DeptObjectiveRow> deptObjectives(const QString &department);
    // Every department's objectives in one read of the links and one of the objectives, as
    // deptObjectives lists them, by the department's title as deptObjectives is given it (trimmed).
    static QHash<QString, QList<DeptObjectiveRow>> objectivesByDepartment();
    static QList<AvailableObjective> availableObjectives();
    // The titles of the objective types; "Strategic", "Principal", "Functional" when none are held.
    static QStringList objectiveTypes();
    // Adopts the objective: a new link "A" (the title cut to 200 characters); a link removed
    // earlier is taken up again as "A". False when the department holds it already.
    static bool adoptObjective(const QString &department, const QString &objective);
    // Titles of the entries that no live objective holds (a save refuses them).
    static QStringList unknownObjectives(const QList<DeptObjectiveEntry> &entries);
    // Writes the listed links: each held link gets "E" and its type when the entry's differs from
    // the type shown, a title not yet linked a new link "A" (and the objective is marked shared when
    // two or more departments hold it). Refuses (DbError, nothing written) an entry whose title no
    // live objective holds, and one whose link another user changed or removed since it was shown.
    static void saveDeptObjectives(const QString &department, const QList<DeptObjectiveEntry> &entries);
    // Marks the link removed ("D"); false when the department holds no such link.
    static bool removeObjective(const QString &department, const QString &objective);
    // Sets the objective's shared flag when two or more links hold its title. Part of the
    // caller's transaction.
    static void markObjectiveShared(const QString &objective);

    // Processes, resources, stakeholders and staff of the department.
    static QList<DeptProcessRow> deptProcesses(const QString &department);
    // Every department's processes in one read of the table, as deptProcesses lists them, by the
    // department's title as deptProcesses is given it (trimmed).
    static QHash<QString, QList<DeptProcessRow>> processesByDepartment();
    static QList<DeptResourceRow> deptResources(const QString &department);
    static QStringList deptStakeholders(const QString &department);
    // Six columns: memberid, Title, forename, surname, telephone, deptseniority; "." where empty.
    static QList<QVariantList> deptStaff(const QString &department);
    // The stored name of a process, resource or stakeholder of that name; empty when none.
    static QString processName(const QString &name);
    static QString resourceName(const QString &name);
    static QString stakeholderName(const QString &name);

    // The notes of a department-process link; none when there is no live link.
    static std::optional<LinkNotes> deptProcessNotes(const QString &department, const QString &process);
    // Writes the notes of the link: a held link "E", none a new link "A" (names cut to 200).
    // Refuses a link marked "D". Null notes store no text; none leave the stored notes. With
    // `shown` (the row as read, none when there was no link) a link another user added or changed
    // since is refused (DbError Conflict).
    static void saveDeptProcessNotes(const QString &department, const QString &process,
                                     const std::optional<QVariant> &notes,
                                     const std::optional<RecordValues> &shown = std::nullopt);
    // The notes of the swim lane the department holds in the process's model; none without a lane.
    static std::optional<LinkNotes> swimLaneNotes(const QString &department, const QString &process);
    // Writes the lane's notes ("E"), or adds a lane row with the names and notes ("A"). Refuses a
    // lane marked "D", and (as saveDeptProcessNotes) one changed since it was shown.
    static void saveSwimLaneNotes(const QString &department, const QString &process,
                                  const std::optional<QVariant> &notes,
                                  const std::optional<RecordValues> &shown = std::nullopt);

    // The league: title and the four scores (null as 0) of each listed department, in title order.
    static QList<QVariantList> leagueRows(League league);
    // The live departments missing each of the six ties.
    static OrphanLists orphanLists();
};

} // namespace zerv
