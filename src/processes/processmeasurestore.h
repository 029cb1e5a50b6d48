#pragma once

#include "forms/fieldbinding.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// One process due for review on a day, as the review list shows it.
struct ReviewListRow
{
    QString process; // trimmed
    QString parent;  // trimmed; "N/A" when none is stored
    QDateTime start; // 1 January 1980 when none is stored
};

// One defect opportunity of a process as the defect entry windows show and write it.
struct DefectEntry
{
    QString title;
    QString notes;
    double anticipated = 0;
    double actual = 0;
    bool operator==(const DefectEntry &other) const = default;
};

// A defect opportunity of a child process, as the child-defect grid lists it.
struct ChildDefectRow
{
    QString title; // "NA" when it holds nothing
    QVariant anticipated;
    QVariant score;
    QString process;
};

// The figures the defect opportunities window saves into the process row.
struct DefectMeasuresSave
{
    double defectsPerMillion = 0;
    double defectRate = 0;
    std::optional<double> yield;       // none without achieved output
    std::optional<QString> period;     // none: the stored period stays
    std::optional<double> achieved;    // achievedProductionRate; none: the stored rate stays
    std::optional<double> planned;     // productexitrate; none: the stored rate stays
    std::optional<RecordValues> shown; // the process row as the window showed it
};

// One row of the facts database's table, the fourteen figures of one saved set of measures.
struct ProcessFact
{
    QString process;
    QString parent;
    double exitRate = 0;
    double defectsPerMillion = 0;
    double achieved = 0;
    double defectRate = 0;
    double runningPercent = 0;
    std::optional<double> sigma; // none without a rating
    std::optional<double> yield; // none without achieved output
    int defectCount = 0;
    double defectsPerOpportunity = 0;
    double defectsPerUnit = 0;
};

// What a defect write did; anything but Done wrote nothing.
enum class DefectResult { Done, ProcessMissing, TitleHeld, DefectMissing, NoParent };

// One row of the process-type or objective-type look-up.
struct TypeEntry
{
    qint64 rowId = 0;
    QVariant title;       // as stored (may be Null)
    QVariant description; // as stored (may be Null)
};

// A change to a row of a type look-up: what to write (none: the field is left as stored), over
// the row as the window showed it (none: not checked).
struct TypeChange
{
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<TypeEntry> shown;
};

// The process review dates and the process and objective type look-ups. Reads return plain values;
// every write runs in one transaction and throws DbError leaving the model as it was.
class ProcessMeasureStore
{
public:
    // Writes the fields into the process row with recstate "E" and an "Edit" audit row under the
    // caller's caption. A row marked "D" or gone is refused; so is one another user changed since
    // it was shown (`shown`: the row as the window read it).
    static void saveProcessFields(qint64 rowId, const QList<QPair<QString, QVariant>> &values, const QString &form,
                                  const std::optional<RecordValues> &shown = std::nullopt);
    // Adds a process of that name with the fields, recstate "A" and an "Add" audit row. The caller
    // has run the re-add check; a placeholder name and one another process holds (live or marked
    // deleted) are refused.
    static qint64 addProcess(const QString &name, const QList<QPair<QString, QVariant>> &values, const QString &form);

    // The days between first and last (both included) on which a review date falls. A review
    // date counts only at midnight: one with another time of day matches no day.
    static QSet<QDate> reviewDays(const QDate &first, const QDate &last);
    // The processes due for review on the day, in process-name order; unnamed and "?" rows left out.
    static QList<ReviewListRow> reviewList(const QDate &day);
    // Makes the day (at midnight) the review date of the process row; nothing else of the row changes.
    // A row another user changed since it was shown (`shown`) is refused (DbError Conflict).
    static void setReviewDate(qint64 processRow, const QDate &day,
                              const std::optional<RecordValues> &shown = std::nullopt);

    // The process's defect opportunity of that title (both trimmed, letter case ignored).
    static std::optional<DefectEntry> readDefect(const QString &process, const QString &title);
    // Adds a defect opportunity: its parent_process is the process's own, or the process's name
    // for a top process ("." or itself as parent). A title the process holds is refused.
    static DefectResult addDefect(const QString &process, const DefectEntry &entry);
    // Saves the row loaded under loadedTitle (renamed when the title changed; a new row when it is
    // gone). A changed title that the process already holds is refused. With shown (the row as the
    // window read it): a row another user changed since is refused (DbError Conflict), and only the
    // boxes that differ from it are written.
    static DefectResult saveDefect(const QString &process, const QString &loadedTitle, const DefectEntry &entry,
                                   const std::optional<DefectEntry> &shown = std::nullopt);
    // Removes the process's defect opportunity of that title; false when there was none.
    static bool deleteDefect(const QString &process, const QString &title);
    // Moves the process's defect opportunity of the entry's title to the parent process. A top
    // process has no parent; a title the parent already holds is refused. With shown, as saveDefect:
    // a row another user changed since is refused, and only the boxes that differ from it are written.
    static DefectResult elevateDefect(const QString &process, const DefectEntry &entry,
                                      const std::optional<DefectEntry> &shown = std::nullopt);

    // The live children of a live process, in the order they were added; empty when the process
    // is not on file or is marked "D". A process that is its own parent is not its own child.
    static QStringList childProcesses(const QString &process);

    // The defect opportunities whose parent is the process, other than a top process's own.
    static QList<ChildDefectRow> childDefects(const QString &process);
    // Writes the measures into the process row (recstate "E"); false when the process is not on file.
    // A row another user changed since save.shown is refused (DbError Conflict), nothing written.
    static bool saveDefectMeasures(const QString &process, const DefectMeasuresSave &save);
    // Appends the fact, dated today, to the facts database at path. Throws DbError when the file
    // cannot be opened or the row is not written.
    static void appendProcessFact(const QString &path, const ProcessFact &fact);

    // Process types and objective types, in title order.
    static QList<TypeEntry> processTypes();
    static QList<TypeEntry> objectiveTypes();
    static constexpr int ObjectiveTypeWidth = 50;
    static QString blankDescription() { return QStringLiteral("No descriptive notes on record!"); }

    // Why a title may not be stored for the row (0 for a new row): blank, or held by another row
    // (trimmed, letter case ignored). Empty when it may.
    static QString processTypeRefusal(qint64 rowId, const QString &title);
    static QString objectiveTypeRefusal(qint64 rowId, const QString &title);

    // Adds a process type: the title trimmed, a blank description stored as blankDescription().
    static qint64 addProcessType(const QString &title, const QString &description);
    // Changes the row's title and description; processes keep the old title. A row another user
    // changed or removed since it was shown is refused (DbError Conflict), nothing written.
    static void updateProcessType(qint64 rowId, const TypeChange &change);
    static void updateProcessType(qint64 rowId, const QString &title, const QString &description)
    {
        updateProcessType(rowId, TypeChange{title, description, std::nullopt});
    }
    // Deletes the type; processes that held its title get "?".
    static void deleteProcessType(qint64 rowId);

    // Adds (rowId 0) or changes an objective type: the title trimmed and cut to 50. A changed title
    // is carried, as stored, into the department objectives that held the old one. A change over a
    // row another user changed or removed since it was shown is refused (DbError Conflict).
    static qint64 saveObjectiveType(qint64 rowId, const TypeChange &change);
    static qint64 saveObjectiveType(qint64 rowId, const QString &title, const QString &description)
    {
        return saveObjectiveType(rowId, TypeChange{title, description, std::nullopt});
    }
    // Deletes the type; department objectives that held its title get "?".
    static void deleteObjectiveType(qint64 rowId);
};

} // namespace zerv
