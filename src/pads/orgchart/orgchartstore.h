#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zerv {

class Database;
class RecordValues;

// The rows the organisation chart is drawn from, read from the open model of session() in the
// order of the index the chart walks them by. OrgChartStore writes nothing. A failure throws DbError.
//
// Texts are kept as stored (untrimmed); a null text is a null QString. Numbers are empty when the
// field is null.

// A symbol's place and size as a row holds them, each read by storedNumber: none where the row holds
// none (a row without a top is not placed yet).
struct OrgBox
{
    std::optional<qint64> left;
    std::optional<qint64> top;
    std::optional<qint64> width;
    std::optional<qint64> height;

    bool operator==(const OrgBox &) const = default;
};

struct OrgDepartmentRow
{
    qint64 rowId = 0;
    QString title;
    QString parent;
    QString layer;
    QString recstate;
    std::optional<qint64> left;   // intent_loc_x
    std::optional<qint64> top;    // intent_loc_y; empty: not yet placed
    std::optional<qint64> width;  // intentwide
    std::optional<qint64> height; // intentheight
    QString bitmapPath;
    bool useWebLogo = false;
    std::optional<qint64> foreColour;
    std::optional<qint64> backColour;

    OrgBox box() const { return {left, top, width, height}; }
};

// A row of one of the link tables: structure links, informal links, committee links (committee
// to department), IS/IT links (system to element) and money flows (donating to receiving).
struct OrgLinkRow
{
    qint64 rowId = 0;
    QString source;
    QString destination;
    QString recstate;
};

// A stakeholder, committee, IS/IT system or text note with its place on the chart.
struct OrgPlacedRow
{
    qint64 rowId = 0;
    QString text; // name, title or the note's text
    QString recstate;
    std::optional<qint64> left;
    std::optional<qint64> top;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> foreColour;
    std::optional<qint64> backColour;

    OrgBox box() const { return {left, top, width, height}; }
};

class OrgChartStore
{
public:
    // Every department in table-key order.
    static QList<OrgDepartmentRow> departments();
    // Every structure link, in insertion order.
    static QList<OrgLinkRow> structureLinks();
    // Every informal link in the order of the key (start, then end department).
    static QList<OrgLinkRow> informalLinks();
    // Every committee link in the order of its key (committee, then department).
    static QList<OrgLinkRow> committeeLinks();
    // Every IS/IT link, in insertion order.
    static QList<OrgLinkRow> isitLinks();
    // The money flows that leave the department (donating, trimmed, equal to the trimmed title),
    // from the finance database while it is open, else from the model.
    static QList<OrgLinkRow> moneyFlowsFrom(const QString &title);

    // Stakeholders, committees and IS/IT systems in the order of their name.
    static QList<OrgPlacedRow> stakeholders();
    static QList<OrgPlacedRow> committees();
    static QList<OrgPlacedRow> isitSystems();
    // The text notes of the diagram "Organisation" (trimmed, exact).
    static QList<OrgPlacedRow> textNotes();

    // The title of the first department (in key order) whose Parent is "ORGANISATIONAL HEAD",
    // letter case ignored.
    static std::optional<QString> headTitle();

    // Whether a table of the open model holds rows.
    static bool hasRows(const QString &table);

    // The live children (trimmed dest_entity) of a structure-link source, trimmed and exact, in
    // the order of the source index.
    static QList<QString> childrenOf(const QString &parent);

private:
    static Database &model();
    static QList<OrgLinkRow> links(const QString &table, const QString &source, const QString &dest,
                                   const QString &order);
    static QList<OrgPlacedRow> boxes(const QString &table, const QString &name);
};

// The stored text cut to a whole number: empty for a null field or one that holds no number.
std::optional<qint64> storedNumber(const QVariant &value);

// The notes of an informal link between two departments, read as shown and saved against it.
class InformalLinkNotesStore
{
public:
    // The pair's row, a live one before one marked deleted; none when there is none.
    static RecordValues read(const QString &source, const QString &destination);
    // Refuses another copy's change since shown. Notes are written only when given (the user
    // changed them), else the row is only re-marked; a pair without a row is added only for notes
    // that hold something.
    static void save(const QString &source, const QString &destination, const RecordValues &shown,
                     const std::optional<QVariant> &notes);
};

} // namespace zerv
