#pragma once

#include "forms/fieldbinding.h"
#include "model/cascaderesult.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// An objective as its row holds it; a field that holds nothing is an invalid QVariant.
struct ObjectiveRecord
{
    qint64 rowId = 0;
    QString name;         // objective_name as stored
    QVariant objectiveId; // objectiveid
    QVariant description; // descriptionn
    QVariant actionPlan;  // action_plan
    QVariant csf;
    QVariant target; // Target
    QVariant quadrant;
    QDate plannedStart; // invalid when the field holds nothing
    QDate plannedEnd;
    QDate actualStart;
    QDate actualEnd;
    QVariant charter; // ischarterbased
    QVariant mission; // ismissionbased
    QVariant vision;  // isvisionbased
    QString recstate;
};

// What the objective window hands over to be saved. A value left unset keeps the stored value on
// an edit (a box the user did not touch); on an add a text or date left unset stores none and a flag
// false. A date that is not valid is stored as no date.
struct ObjectiveValues
{
    QString name; // the name box as typed
    std::optional<QString> objectiveId;
    std::optional<QString> description;
    std::optional<QString> actionPlan;
    std::optional<QString> csf;
    std::optional<QString> target;
    std::optional<QString> quadrant;
    std::optional<QDate> plannedStart;
    std::optional<QDate> plannedEnd;
    std::optional<QDate> actualStart;
    std::optional<QDate> actualEnd;
    std::optional<bool> charter;
    std::optional<bool> mission;
    std::optional<bool> vision;
};

// Where a new objective window came from: the key and department its opener handed over ("?"
// and a department when a department's objective list asked for a new objective).
struct ObjectiveOpener
{
    QString objective;
    QString department;
};

// A process listed for an objective, with its planned dates (invalid when none is held).
struct ObjectiveProcessRow
{
    QString name;
    QDate start;
    QDate end;
};

// A KPI measured on an objective's processes, with its perspective's title.
struct ObjectiveKpiRow
{
    QString name;
    QString perspective;
};

// A critical success factor of an objective as its row holds it.
struct CsfRecord
{
    qint64 rowId = 0;
    QString objective;
    QString title;
    QVariant notes;     // CSFdescription
    QVariant financial; // financialimpact
    QVariant efficient; // efficientimpact
    QVariant effective; // effectiveimpact
    QVariant evolve;    // evolveimpact
    QVariant scores[4]; // economicscore, efficientscore, effectivescore, evolvescore
    QDate plannedIn;    // invalid when not set
    QDate actualIn;
    bool operator==(const CsfRecord &) const = default;
};

// What the CSF editor hands over to be saved: a value left unset keeps the stored one (an added
// CSF: an empty text, a score of 0, no date).
struct CsfValues
{
    QString title;
    std::optional<QString> notes;
    std::optional<QString> financial;
    std::optional<QString> efficient;
    std::optional<QString> effective;
    std::optional<QString> evolve;
    std::optional<double> scores[4];
    std::optional<QDate> plannedIn; // an invalid date: not set
    std::optional<QDate> actualIn;
};

// The writes and reads of the objective windows on the open model of session(). Every write runs
// in one transaction (a savepoint inside a caller's), honours the read-only setting and writes its
// audit rows only with the change; a failure throws DbError and leaves the model as it was.
// Questions go through the prompt interface, before anything is written.
class ObjectiveStore
{
public:
    static constexpr int kNameWidth = 70;
    // The short user code, stored trimmed.
    static constexpr int kIdWidth = 5;

    // A typed name as the row stores it: trimmed, its first 70 characters.
    static QString storedName(const QString &typed);
    // Why the objective at rowId (0: one still to be added) cannot take the name: it is empty or a
    // placeholder, or another objective holds it (letter case ignored, also one marked deleted).
    // Empty when it can.
    static QString nameRefusal(qint64 rowId, const QString &typed);

    // The row of the objective of that name (trimmed; letter case ignored), a live one before one
    // marked deleted; 0 when there is none. Leaves rsObjectives on it, index "objective_name".
    static qint64 findObjective(const QString &name);
    static std::optional<ObjectiveRecord> read(qint64 rowId);

    // The two offers of a new objective, asked before anything is written: whether to add a
    // process of its name to the process catalogue (asked only when no process bears the name),
    // and, for a window opened for a department's new objective, whether to put it on that
    // department's objective list (asked only when the department does not list it).
    static bool OfferObjectiveProcess(const ObjectiveValues &values);
    static bool OfferDeptObjectiveLink(const ObjectiveValues &values, const ObjectiveOpener &opener);
    struct Offers
    {
        bool addProcess = false;
        bool addDeptLink = false;
    };
    // Adds the objective (recstate "A", audit "Objective"/"Add"). A live process of its name takes
    // the planned dates (audit "Process"/"Editdates"); an accepted process offer adds one ("A",
    // "Process"/"Add"), an accepted department offer the link ("A"). Returns the new row; leaves
    // rsObjectives on it. The overload without offers asks them first.
    static qint64 SaveNewObjective(const ObjectiveValues &values, const ObjectiveOpener &opener, Offers offers,
                                   const QString &form);
    static qint64 SaveNewObjective(const ObjectiveValues &values, const ObjectiveOpener &opener, const QString &form);
    // Saves the objective at rowId: a changed name (trimmed, letter case counting) is carried
    // through RenameObjective after the checks of nameRefusal; an unchanged one is not rewritten.
    // recstate "E", audit "Objective"/"Edit"; the live process of the name takes the four dates
    // (recstate "E", audit "Process"/"Edit Dates"). Refuses a row marked deleted, and a row another
    // user changed since it was shown (`shown`: the row as the window read it).
    static void SaveEditedObjective(qint64 rowId, const ObjectiveValues &values, const QString &form,
                                    const std::optional<RecordValues> &shown = std::nullopt);

    // Rebuild the action plan or the targets of the objective of that name from its processes
    // after asking whether to overwrite them; the text is composed first and written once.
    // False only when a failure stopped them (nothing is then written).
    static bool BuildObjectiveActionPlan(const QString &name);
    static bool BuildObjectiveTargets(const QString &name);
    // After a process of that name was saved: rebuild its objective's texts as the settings say.
    // False when no objective has that name.
    static bool RebuildObjectiveTexts(const QString &name);
    // The texts those builders write, for the objective of that name.
    static QString composeActionPlan(const QString &name);
    static QString composeTargets(const QString &name);
    // Hooks the process windows call; they do nothing.
    static void NotifyProcessChange(const QString &processName);

    // Mark "D" on the rows that refer to the process of that name (compared exactly): its
    // department links, KPI links, resource links and model relations; and the objective's own
    // process with its links, its sub-processes and the processes serving the objective (compared
    // trimmed).
    static CascadeResult DeleteDeptProcessLinks(const QString &name);
    static CascadeResult DeleteProcessKPILinks(const QString &name);
    static CascadeResult DeleteProcessResourceLinks(const QString &name);
    static CascadeResult DeleteProcessRelations(const QString &name);
    static CascadeResult DeleteObjectiveProcesses(const QString &objectiveName);

    // Lists of the objective window's pages, read without moving the shared handles.
    static QStringList perspectiveTitles();
    static QStringList csfTitles(const QString &objective);
    // Every objective's CSF titles in one read, as csfTitles lists them, by the objective's title
    // as csfTitles is given it (trimmed).
    static QHash<QString, QStringList> csfTitlesByObjective();
    static QList<ObjectiveKpiRow> kpis(const QString &objective);
    static QStringList departments(const QString &objective);
    static QList<ObjectiveProcessRow> primaryProcesses(const QString &objective);
    static QList<ObjectiveProcessRow> secondaryProcesses(const QString &objective);
    // Withdraws the department's adoption of the objective (recstate "D"); false when none was found.
    static bool withdrawDepartment(const QString &department, const QString &objective);

    // Critical success factors, one row per objective and title (trimmed, cut to 200). A title that
    // is empty or a placeholder, or that another CSF of the objective holds (letter case ignored), is
    // refused with the reason; the CSF rows keep no record state and write no audit rows. An update
    // given the CSF as shown refuses a change another user made since.
    static std::optional<CsfRecord> findCsf(const QString &objective, const QString &title);
    static std::optional<CsfRecord> readCsf(qint64 rowId);
    static QString csfTitleRefusal(const QString &objective, const QString &title, qint64 exceptRow);
    // Why no CSF can be added to the objective (one with no title); empty when one can.
    static QString csfObjectiveRefusal(const QString &objective);
    static qint64 addCsf(const QString &objective, const CsfValues &values);
    static void updateCsf(qint64 rowId, const CsfValues &values, const std::optional<CsfRecord> &shown = std::nullopt);
    static void deleteCsf(qint64 rowId);

    // The live objectives (in name order, trimmed) that no department adopted, and that no process serves.
    static QStringList objectivesWithoutDepartment();
    static QStringList objectivesWithoutProcess();
};

} // namespace zerv
