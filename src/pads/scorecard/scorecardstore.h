#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QSet>
#include <QString>

#include <optional>

namespace zerv {

// One KPI of a department's card as the drawing places it.
struct ScoreCardKpi
{
    QString name;    // zerv.Name as stored
    QString keyWord; // zerv.quadrant as stored
    int top = 1000;
    int left = 1000;
    // No usable place was stored (empty, or beyond a 16-bit place): the KPI stands at 1000, 1000.
    bool placedAutomatically = false;
    // The row holds the place the KPI stands at (both places usable, 1000 among them).
    bool placeStored = false;
    QString statusPicture; // the KPI's status picture file
    qint64 rowId = 0;      // the card row it is drawn from
};

// A perspective of the card's key.
struct ScoreCardPerspective
{
    QString keyWord;       // "Economic" ... "Spare 2"
    QString symbolClass;   // "KPI Economic" ... "Spare2"
    QString title;         // the user's title; empty when the row or its title is missing
    bool hasTitle = false; // a row of the key word holds a title
    QString picture;       // the perspective's picture file; empty for none (missing or the blank one)
};

// A parent or child organisation element of the card's department.
struct ScoreCardRelative
{
    QString title;     // as the structure row holds it
    QString className; // "Parent Dept", "Generic Rectangle" or "Org Head"
};

// A stored text note of the card's department. A note without text or without a usable place
// is not drawn but still takes its running id.
struct ScoreCardNote
{
    bool drawn = false;
    QString text;
    int left = 0;
    int top = 0;
};

// A symbol of the card as the save reads it.
struct ScoreCardSymbol
{
    QString className;
    QString text;
    QString userName;
    qint32 userId = 0;
    int top = 0;
    int left = 0;
    // Moved since the card was drawn or saved, or added since: its place is written. One the user
    // left alone keeps the place the file holds, which another user may have set.
    bool placeChanged = true;
    // The KPI's name as the card row held it when the card was drawn or last saved; empty for a
    // symbol placed since.
    QString drawnFrom{};
    // Where that row held the symbol then (left, top); none when it held no usable place.
    std::optional<QPoint> drawnPlace{};
    // The card row itself (0: none known): two symbols of one KPI may stand for two rows.
    qint64 drawnRow = 0;
};

struct ScoreCardSaveResult
{
    QList<int> renamed;          // symbols whose rename was carried through the model
    QList<int> unsaved;          // symbols left unsaved (a rename or a restore declined, a row gone)
    QList<int> held;             // KPI symbols whose card row the model now holds
    QHash<int, qint64> heldRows; // and that row, by symbol
    // The drawn names of the symbols whose row or KPI another user renamed, deleted or removed
    // since the drawing: they are not written.
    QSet<QString> goneSince;
    QList<int> gone; // and those symbols
    // The drawn names of the symbols the user moved whose row another user moved since the drawing:
    // the row keeps their place, which placesKept gives by symbol (left, top).
    QSet<QString> movedSince;
    QHash<int, QPoint> placesKept;
};

// What both score card pads' saves do with a KPI symbol, inside their transaction.
// A symbol drawn from the model whose text differs from its user string (the name it was drawn
// with): the rename is carried through the model. False when the cascade declined (the symbol
// stays unsaved); throws DbError when it failed. *renamed: a rename was made.
bool carryKpiRename(const QString &userName, const QString &text, bool *renamed);
// A KPI marked deleted that a save meets: the user is asked to restore it; kept deleted, its name
// is not free for a new one and the user is told so. True when it was restored.
bool restoreKpiForSave(const QString &name);

// The score cards (table zerv) as the score card builder reads and writes them, on the open model
// of session(). Reads never write; each write runs in one transaction and throws DbError leaving
// the model as it was. Questions go through the prompt interface.
class ScoreCardStore
{
public:
    static constexpr qint32 TitleKeyIdBase = 20000000;

    // The card of a department: its zerv rows in the order of the department index, leaving out
    // rows taken off the card ("D") and rows whose KPI is missing or marked deleted.
    static QList<ScoreCardKpi> readCard(const QString &department);
    // The six perspectives in the key's order: Economic, Effective, Efficient, Evolve, Spare 1,
    // Spare 2.
    static QList<ScoreCardPerspective> perspectives();
    static bool hasPerspectiveRows();
    static bool hasDepartments();
    // A department's chosen text and back colours (0x00BBGGRR); 0 or less: none chosen.
    static QPair<qint64, qint64> departmentColours(const QString &title);
    // Direct parents and children of the department that are live internal departments or the
    // organisation head, in the structure index's order.
    static QList<ScoreCardRelative> parents(const QString &department);
    static QList<ScoreCardRelative> children(const QString &department);
    static QList<ScoreCardNote> notes(const QString &department);

    // Saves the KPI symbols (title and key ids, blank titles and other classes are passed over) as
    // the card of the department: a KPI already on the card moves ("E"; to where it stands when
    // placeChanged), a new one is added ("A") with a kpis row when the model lacks the KPI. A symbol
    // drawn from a row (drawnFrom) is checked against it first: when that row or its KPI is no
    // longer live under the drawn name, the symbol is reported and nothing is written for it; when
    // the row holds another place than drawnPlace, another user moved it: it keeps their place. A
    // symbol whose user string differs from its text is renamed first; a rename the cascade
    // declines leaves the symbol unsaved.
    static ScoreCardSaveResult save(const QString &department, const QList<ScoreCardSymbol> &symbols,
                                    const QString &formName);
    // Takes a KPI off the department's card: its rows of the pair are marked "D". Answers how many.
    static int takeOff(const QString &kpi, const QString &department, const QString &formName);

private:
    // One run of the save, in its transaction.
    static ScoreCardSaveResult saveOnce(const QString &department, const QList<ScoreCardSymbol> &symbols,
                                        const QString &formName);
};

} // namespace zerv
