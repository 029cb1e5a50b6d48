#pragma once

#include "forms/fieldbinding.h"
#include "model/recordstate.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace zerv {

// The KPI table as the KPI windows read and write it, on the open model of session(). Reads come
// back as plain values; every write runs in one transaction (a savepoint inside a caller's),
// honours the read-only setting and writes its audit row; a failure throws DbError and leaves the
// model as it was. Nothing here shows a window.

// How the KPI stores read a value: Null (or absent), a record state marked deleted, a record state
// that is present and not "D".
namespace kpivalue {
inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
using zerv::isDeletedMark;
inline bool isLive(const QVariant &recstate)
{
    return !isNull(recstate) && !isDeletedMark(recstate);
}
} // namespace kpivalue

// A KPI as the store reads it: its row and every column as stored (a Null column reads invalid).
struct KpiRecord : StoredRecord
{
    bool isNull(const QString &column) const { return fields.isNull(column); }
    // The name as stored; empty when it is Null.
    QString name() const { return value(QStringLiteral("Name")).toString(); }
};

// What the window's boxes hold, by column, in writing order: text for a text or combo box, bool
// for a check box, double for a number box, qint32 for a colour (0x00BBGGRR), QDate for a date box
// (an invalid date: the box is blank). A column left out keeps its stored value; a new row leaves
// it Null (flags false).
using KpiValues = QList<QPair<QString, QVariant>>;

// How a box's content is stored in a KPI column.
enum class KpiRule {
    AsIs,     // the text as it stands
    Trim,     // trimmed
    CutTrim,  // trimmed, then cut to the width
    Quadrant, // a perspective title as the perspectives table holds it
    Flag,     // true or false
    Number,   // a double
    Colour,   // a colour number
    Date,     // a date; a blank box stores today (next reporting date: not written)
};

struct KpiColumn
{
    KpiColumn(const QString &name, KpiRule rule, int width = 0, const QString &empty = {},
              const QString &emptyWhenEdited = {})
        : name(name)
        , rule(rule)
        , width(width)
        , empty(empty)
        , emptyWhenEdited(emptyWhenEdited)
    {
    }
    QString name;
    KpiRule rule = KpiRule::AsIs;
    int width = 0;           // CutTrim
    QString empty;           // stored for a blank text box
    QString emptyWhenEdited; // when an edit stores another text for a blank box
};

// A KPI linked to the one shown, with its perspective.
struct LinkedKpi
{
    QString name;
    QString perspective;
    bool operator==(const LinkedKpi &) const = default;
};

// The four lists of the orphan window: live KPIs without a department scorecard entry, without a
// resource scorecard entry, without a process link and without a parent KPI link.
struct KpiOrphans
{
    enum Tab { NoDeptScorecard, NoResourceScorecard, NoProcessLinks, NoKpiLinks, TabCount };
    QStringList lists[TabCount];
    // The row listed for every live KPI when the linked table holds no rows at all.
    static QString noRowsAtAll(Tab tab);
};

class KpiStore
{
public:
    // The columns the KPI window writes, with their rules.
    static const QList<KpiColumn> &columns();
    static const KpiColumn *column(const QString &name);
    // What a box's content is stored as; an invalid result means the column is not written.
    static QVariant storedValue(const QString &column, const QVariant &boxValue, bool adding);
    // A title as it is stored: trimmed, then cut to 100 characters on an add and 200 on an edit;
    // a blank title adds "No Name for KPI on record!".
    static QString storedName(const QString &title, bool adding);
    // The record-as pair of boxes as one flag: the quantitative box wins; none when neither is ticked.
    static std::optional<bool> recordAsScore(bool qualitativeTicked, bool quantitativeTicked);
    // Why the KPI at rowId cannot be saved under the title: it is blank, or another KPI holds it
    // (letter case ignored, also one marked deleted). Empty when it can.
    static QString titleRefusal(qint64 rowId, const QString &title);

    // The KPI at rowId, or none. Leaves rsKPIs on its row, index "name".
    static std::optional<KpiRecord> readKpi(qint64 rowId);
    // The row of the KPI of that name (letter case ignored, blanks counting), a live one before one
    // marked deleted; 0 when there is none. Leaves rsKPIs on it, index "name".
    static qint64 findKpi(const QString &name);
    // The first row of the index "name" not marked deleted (0: none).
    static qint64 firstLiveKpi();

    // Adds a KPI under the title (cut to 100) with the values, recstate "A" and the audit row
    // "Add". The caller has run the re-add check: a placeholder name and one another KPI holds
    // (live, or marked deleted after a declined restore) are refused. Returns the row.
    static qint64 addKpi(const QString &title, const KpiValues &values, const QString &form);
    // Saves the KPI at rowId: a changed title (trimmed, letter case counting) goes through
    // RenameKPI after the checks of titleRefusal, every value is written by its column's rule,
    // recstate becomes "E" and the audit row "Edit" is written. A row marked deleted is refused;
    // so is a row another user changed since it was shown.
    static void saveKpi(qint64 rowId, const QString &title, const KpiValues &values, const QString &form,
                        const std::optional<RecordValues> &shown = std::nullopt);
    // Flags the KPI at rowId and its links deleted through DeleteKPI and writes the audit row
    // "FlagDel"; false (nothing written) when the cascade did not run to its end.
    static bool deleteKpi(qint64 rowId, const QString &form);

    // The next reporting date shown for a stored one: none stored gives today; one that has
    // passed moves on by whole periods of the series until it falls after today; otherwise (or
    // without a series) it stays. The period is the series' own repeat period (hour and day a
    // day, week, month, quarter, year), else what the series' name says, else a week.
    static QDate nextReportDate(const QVariant &stored, const QVariant &series, const QDateTime &now);

    // The fixed key word of the perspective of that title (trimmed); "None" when no perspective
    // has it; empty when there are no perspectives. A stored key word is found too.
    static QString perspectiveKeyWord(const QString &title);
    // The perspective's title as the perspectives table holds it; the text unchanged when none has it.
    static QString resolveQuadrant(const QString &title);
    // The text colour of a perspective's key word (0x00BBGGRR), the window-text colour 0x80000008
    // for any other.
    static quint32 perspectiveColour(const QString &keyWord);
    static constexpr quint32 WindowTextColour = 0x80000008;

    // The lists of the KPI window, in the order of their tables' indexes.
    static QStringList departmentList();
    static QStringList perspectiveList();
    static QStringList techniqueList();
    static QStringList seriesList();
    static QStringList analysisGroupList();

    // Where the KPI of that name (as the title box shows it) is linked: its parent and child KPIs,
    // the objectives of the processes it is linked to, the processes that collect it and the
    // departments whose scorecards hold it. Each walk takes the link rows that hold the name
    // exactly, in index order, up to the first one that differs only in letter case; linked
    // records are listed only when live.
    static QList<LinkedKpi> parentKpis(const QString &name);
    static QList<LinkedKpi> childKpis(const QString &name);
    static QStringList supportedObjectives(const QString &name);
    static QStringList collectionProcesses(const QString &name);
    static QStringList scorecardDepartments(const QString &name);
    // The resources whose scorecards hold the KPI, as the entries name them.
    static QStringList resourceScorecards(const QString &name);

    // The orphan lists, each in the order of the index "name"; one indexed lookup per live KPI
    // and linked table.
    static KpiOrphans orphans();
    // The names of the live KPIs (trimmed), in the order of the index "name".
    static QStringList liveKpiNames();
    // The record of each of those names as readKpi reads the row findKpi finds for it (names
    // without one left out), in that order, handed to take one at a time: one read of the table
    // for all, and no more than one record held at once. Only the columns asked for (all when
    // none are) are read. Leaves rsKPIs as it is.
    static void forEachLiveKpi(const QStringList &columns, const std::function<void(const KpiRecord &kpi)> &take);
};

class LinkRows;

// The link lists of KpiStore for every KPI of a catalogue: each table is read once, when a list
// first needs it, and each answer is the list KpiStore gives for the name alone (so long as the
// tables do not change meanwhile).
class KpiCatalogueLinks
{
public:
    KpiCatalogueLinks();
    ~KpiCatalogueLinks();
    KpiCatalogueLinks(const KpiCatalogueLinks &) = delete;
    KpiCatalogueLinks &operator=(const KpiCatalogueLinks &) = delete;

    QList<LinkedKpi> parentKpis(const QString &name);
    QList<LinkedKpi> childKpis(const QString &name);
    QStringList supportedObjectives(const QString &name);
    QStringList collectionProcesses(const QString &name);
    QStringList scorecardDepartments(const QString &name);
    QStringList resourceScorecards(const QString &name);

private:
    std::unique_ptr<LinkRows> m_rows;
};

} // namespace zerv
