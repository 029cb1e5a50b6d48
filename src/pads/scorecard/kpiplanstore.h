#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zerv {

// A symbol of the information plan as the save reads it.
struct KpiPlanSymbol
{
    QString className;
    QString text;
    QString userName;
    qint32 userId = 0;
    // The KPI's name as the model held it when the plan drew it or last saved it; empty for a
    // symbol placed since and not named from the model.
    QString drawnFrom{};
};

// A link of the plan: its ends as indexes into the symbols handed with it (source: the parent).
struct KpiPlanLink
{
    int source = -1;
    int destination = -1;
    bool drawn = false; // drawn from a row of the model, rather than by the user
};

struct KpiPlanSaveResult
{
    QList<int> renamed;   // symbols whose rename was carried through the model
    QList<int> unsaved;   // symbols left unsaved (a rename or a restore declined, a KPI gone); their links too
    QList<int> gone;      // of those, the symbols whose KPI another user took away
    QList<int> held;      // KPI symbols whose KPI the model now holds
    QList<int> linksHeld; // links whose row the model now holds
    // What another user renamed, deleted or removed since the plan was drawn, by the drawn names:
    // nothing is written for it.
    QSet<QString> goneSince;
};

// A child or parent KPI of a link row as the plan draws it.
struct KpiPlanRelative
{
    bool placeholder = false; // the KPI cannot be shown: "No Child Title" / "No Parent Title"
    QString name;
    QString symbolClass; // empty: a quadrant outside the six, no symbol (the link still)
};

// The sponsor department of a KPI.
struct KpiPlanSponsor
{
    QString text;              // the department's title, or a placeholder
    bool isDepartment = false; // false: a placeholder, which keeps the control's colours
    qint64 textColour = 0;     // 0x00BBGGRR; 0 or less: none chosen
    qint64 backColour = 0;
};

// A score card row of a KPI: the department whose card holds it.
struct KpiPlanUser
{
    bool rowTakenOff = false; // marked "D": leaves a gap only
    QString department;       // as the row stores it
    bool drawn = false;       // the department is live in the model
    qint64 textColour = 0;
    qint64 backColour = 0;
};

// The KPI information plan's reads and its save, on the open model of session(). Reads never
// write; each write runs in one transaction and throws DbError leaving the model as it was.
// Questions go through the prompt interface. Names are compared trimmed, as the KPIs store them.
class KpiPlanStore
{
public:
    static constexpr qint32 TitleKeyIdBase = 20000000;
    static constexpr int NameWidth = 200;

    static bool hasKpis();
    static bool hasKpiLinks();
    // The child (parent) KPIs of the KPI's live link rows in the order of the link index: a child
    // marked deleted (a parent missing) stands as a placeholder, a child missing (a parent marked
    // deleted) or one without name or quadrant is left out. *found: the KPI has link rows.
    static QList<KpiPlanRelative> children(const QString &kpi, bool *found);
    static QList<KpiPlanRelative> parents(const QString &kpi, bool *found);
    // The KPI's sponsor; none when the KPI is not in the model.
    static std::optional<KpiPlanSponsor> sponsor(const QString &kpi);
    // The KPI's score card rows in the order of their index.
    static QList<KpiPlanUser> users(const QString &kpi);
    // The live processes the KPI leads to, once per live relation row.
    static QStringList processes(const QString &kpi);
    // The status dot picture of a KPI: red, amber or green as stored, the KPI's picture for
    // "Upper", "Mean" and "Lower"; empty (no dot) for anything else.
    static QString statusPicture(const QString &kpi);

    // Saves the drawing: new KPIs (name trimmed and cut, the quadrant's title), renames carried
    // through the model, and the links between two KPI symbols as parent and child rows (names
    // trimmed and cut as the KPIs'). Title and key symbols, blank and placeholder texts and other
    // classes are passed over. A symbol or link drawn from the model is checked against its row
    // first: one whose KPI or link row is no longer live under the drawn names is not written, and
    // goes to goneSince. Writes no audit rows.
    static KpiPlanSaveResult save(const QList<KpiPlanSymbol> &symbols, const QList<KpiPlanLink> &links);
    // A link taken off the drawing: its row is marked "D" when its source is a KPI symbol. Answers
    // whether a row was marked.
    static bool flagLinkDeleted(const QString &sourceClass, const QString &sourceText, const QString &destText);

private:
    // One run of the save, in its transaction.
    static KpiPlanSaveResult saveOnce(const QList<KpiPlanSymbol> &symbols, const QList<KpiPlanLink> &links);
};

} // namespace zerv
