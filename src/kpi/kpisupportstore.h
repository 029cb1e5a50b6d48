#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zerv {

// The three reference tables that KPIs name by title: the scorecard perspectives (zervquads),
// the measurement techniques (techniques) and the measurement periods (series). Reads come back as
// plain values; every write runs in one transaction (a savepoint inside a caller's), honours the
// read-only setting and throws DbError leaving the model as it was. Nothing here shows a window.
enum class SupportTable { Perspectives, Techniques, Periods };

// One row as stored (a Null column reads invalid).
struct SupportEntry
{
    qint64 rowId = 0;
    QVariant title;
    QVariant description;
    QVariant bitmap; // perspectives only
    bool operator==(const SupportEntry &) const = default;
};

// A KPI or objective listed under a reference entry, with its perspective as stored.
struct ListedRecord
{
    QString name;
    QVariant perspective;
    bool operator==(const ListedRecord &) const = default;
};

class KpiSupportStore
{
public:
    // Typing limits of the titles.
    static constexpr int PerspectiveTitleWidth = 10;
    static constexpr int ReferenceTitleWidth = 30;

    static QString refusalDuplicate() { return QStringLiteral("A record already exists for entered data!"); }

    // The rows in the order the window moves through them: perspectives as stored, techniques and
    // periods by title.
    static QList<qint64> rowOrder(SupportTable table);
    static std::optional<SupportEntry> read(SupportTable table, qint64 rowId);
    static int rowCount(SupportTable table);

    // What a title or description box is stored as: the trimmed text, the placeholder for an
    // empty box (a box holding only blanks stores an empty text); a title is cut to its width.
    static QString storedTitle(SupportTable table, const QString &box);
    static QString storedDescription(const QString &box);
    // Why the row (0: a new one) cannot take the title: another row of the table holds it
    // (trimmed, letter case ignored). Empty when it can.
    static QString titleRefusal(SupportTable table, qint64 rowId, const QString &box);

    // Saves the perspective at rowId. A box left out (nullopt: the user did not touch it) keeps
    // what is stored. A changed title is carried, exactly as stored, into the KPIs and objectives
    // whose trimmed perspective equals the old title (letter case ignored, rows marked "D" too). A
    // placeholder title is refused, so is an entry another user changed since it was shown (`shown`).
    static void savePerspective(qint64 rowId, const std::optional<QString> &titleBox,
                                const std::optional<QString> &descriptionBox, const std::optional<QString> &bitmapPath,
                                const std::optional<SupportEntry> &shown = std::nullopt);
    // Adds (rowId 0) or rewrites a technique or period and returns its row. A period added gets the
    // record state "A", an edited one "E". A box left out keeps what is stored (an add takes it as
    // empty). A changed title is carried into the KPIs that name the old one, as for a perspective.
    // Placeholder titles and a change since shown are refused.
    static qint64 saveEntry(SupportTable table, qint64 rowId, const std::optional<QString> &titleBox,
                            const std::optional<QString> &descriptionBox,
                            const std::optional<SupportEntry> &shown = std::nullopt);
    // Sets "?" in the KPIs that name the technique or period by its stored title (trimmed, letter
    // case ignored, rows marked "D" too; a KPI without one keeps it), then removes the row.
    static void deleteEntry(SupportTable table, qint64 rowId);

    // The live KPIs (and objectives) of a perspective title: those whose trimmed perspective is the
    // trimmed title, leaving out unnamed, "?" and blank names and rows marked "D" or without a state.
    static QList<ListedRecord> perspectiveKpis(const QString &title);
    static QList<ListedRecord> perspectiveObjectives(const QString &title);
    // The live KPIs whose technique (period) is the title shown (letter case ignored, blanks
    // counting), by the same rules; the perspective "?" when the KPI has none.
    static QList<ListedRecord> entryKpis(SupportTable table, const QString &title);
};

} // namespace zerv
