/*
 * Reads and writes KPI records and works out the lists that depend on them. Writes go through the
 * session's shared rsKPIs handle, which finding, adding, saving and deleting all move, while lists
 * and links are read with SQL from the same database. Each box value passes through a table of
 * column rules before it reaches the handle, and adding and saving run inside a transaction. The
 * link lists are written once against an abstract source of rows, which answers either name by
 * name or from whole tables read once; both kinds must give the same rows in the same order.
 */
#include "kpi/kpistore.h"

#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "platform/asciilower.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace zerv {

namespace {

const QString kKpis = QStringLiteral("KPIs");
// The widths storedName cuts a title to. A title of 150 characters is cut to 100 when the KPI is
// added but stays whole when it is edited.
constexpr int kAddedNameWidth = 100;
constexpr int kEditedNameWidth = 200;

using kpivalue::isDeletedMark;
// A linked record counts only with a record state that is present and not "D".
using kpivalue::isLive;

// The columns storedValue accepts, each with its rule, the width to cut to, the text stored for an
// empty box and, where it differs, the text for an empty box on an edit. Name and recstate are
// absent because addKpi and saveKpi set them themselves; a box for either makes storedValue throw.
QList<KpiColumn> buildColumns()
{
    using R = KpiRule;
    QList<KpiColumn> c = {
        {"effect_date", R::Date},
        {"end_date", R::Date},
        {"dept_title", R::AsIs, 0, "No Sponsor On Record"},
        {"aim", R::AsIs, 0, "No Aim or Description Held"},
        {"quadrant", R::Quadrant, 0, "No Quadrant"},
        {"Type", R::AsIs, 0, "?"},
        {"Formula", R::AsIs, 0, "No Calculation Method On Record"},
        {"Average", R::Trim, 0, "No Mean"},
        {"upper_tolerance", R::CutTrim, 10, "No Upper"},
        {"lower_tolerance", R::CutTrim, 10, "No Lower"},
        {"expressed_as", R::CutTrim, 150, "No Expression Entered"},
        {"technique", R::AsIs, 0, "None Selected"},
        {"series", R::AsIs, 0, "None Selected"},
        {"AnalysisGroup", R::Trim, 0, "."},
        {"threshold", R::Flag},
        {"recordasscore", R::Flag},
        {"anticipatedminimum", R::CutTrim, 10, "0"},
        {"anticipatedmaximum", R::CutTrim, 10, "0"},
        {"badness_check", R::AsIs, 0, "No KPI Validation Method Entered", "No KPI Impact Analysis undertaken"},
        {"nextreportdate", R::Date},
        {"scoreinstructions", R::AsIs, 0, "No score guide held"},
        {"currentstatus", R::Trim, 0, "."},
    };
    for (const char *number : {"meanstart", "upperstart", "uppermeanstart", "upperupperstart", "lowermeanstart",
                               "lowerupperstart", "uppertrigger", "lowertrigger"})
        c.append({number, R::Number});
    for (const char *colour : {"lowercolour", "uppercolour", "averagecolour"})
        c.append({colour, R::Colour});
    for (const char *image : {"upperscoreimage", "averagescoreimage", "lowerscoreimage"})
        c.append({image, R::AsIs, 0, "No"});
    for (const char *flag : {"efqm", "internal", "benchmarked", "customer", "people", "society", "publicscore",
                             "thisisatoplevelindicator", "usemyimages"})
        c.append({flag, R::Flag});
    return c;
}

// Puts rsKPIs on the KPI's row, index "name".
void goToKpi(RecordHandle &rs, qint64 rowId)
{
    goToRowForChange(rs, QStringLiteral("name"), rowId, QStringLiteral("KPI"), MarkedRows::Allowed);
}

// The rows of a table whose key holds the name exactly, as a walk of the key's index from a seek
// meets them: the index keeps equal keys (letter case ignored) in insertion order, and the walk
// ends at the first row whose key differs from the name.
QList<QVariantList> walkLinks(const QString &table, const QString &key, const QString &otherColumn, const QString &name)
{
    const QList<QVariantList> rows = session().database().rows(QStringLiteral(
                                                                   "SELECT \"%2\", \"%3\" FROM \"%1\" WHERE \"%2\" = ? "
                                                                   "COLLATE NOCASE ORDER BY _rowid_")
                                                                   .arg(table, key, otherColumn),
                                                               {name});
    QList<QVariantList> out;
    // The query ignores letter case, so the exact comparison is made here, and it stops the walk
    // instead of skipping the row. With the keys "Margin", "margin", "Margin" in row order, a walk
    // for "Margin" returns the first row only.
    for (const QVariantList &row : rows) {
        if (row.at(0).toString() != name)
            break;
        out.append(row);
    }
    return out;
}

// The row a seek on the key finds: a live one before one marked "D". Columns as asked, then recstate.
class Lookup
{
public:
    // The record state is added after the columns asked for, so callers find it as the last value
    // of the row.
    Lookup(const QString &table, const QString &key, const QString &columns)
        : m_sql(QStringLiteral("SELECT %3, recstate FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE ORDER BY %4 LIMIT 1")
                    .arg(table, key, columns, foundrow::liveFirst()))
    {
    }
    // Empty when no row holds the key.
    const QVariantList &find(const QString &key)
    {
        // A key without a row is remembered too, as an empty list, so it is not asked for again.
        // The result refers into m_seen and should be used before another find, which may add a
        // key and move the entries.
        auto it = m_seen.constFind(key);
        if (it == m_seen.constEnd()) {
            const QList<QVariantList> rows = session().database().rows(m_sql, {key});
            it = m_seen.insert(key, rows.isEmpty() ? QVariantList() : rows.first());
        }
        return *it;
    }

private:
    QString m_sql;
    QHash<QString, QVariantList> m_seen;
};

// Perspective rows: title and key word, in insertion order.
QList<QPair<QString, QString>> perspectives()
{
    QList<QPair<QString, QString>> out;
    for (const QVariantList &row :
         session().database().rows(QStringLiteral("SELECT quadrant_name, tnname FROM zervquads ORDER BY _rowid_")))
        out.append({row.at(0).toString(), row.at(1).toString()});
    return out;
}

// The perspective row of a title, or else of a key word (trimmed; letter case ignored); -1: none.
int perspectiveIndex(const QList<QPair<QString, QString>> &rows, const QString &title)
{
    // Titles are tried on all rows before any key word. If one row has the key word "Evolve" and a
    // later one the title "Evolve", the later row is the one found.
    const QString t = trimSpaces(title);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < rows.size(); ++i) {
            const QString candidate = pass == 0 ? rows.at(i).first : rows.at(i).second;
            if (candidate.compare(t, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

// The name a KPI row lists under among the live ones (trimmed); none for a row not live.
std::optional<QString> liveNameOf(const QVariant &name, const QVariant &recstate)
{
    // A name of "." marks a row that is not listed, whatever its state. A name of blanks comes
    // back as an empty string, not as none, so a caller that wants no empty names must test for
    // them.
    if (!isLive(recstate) || !name.isValid() || name.isNull())
        return std::nullopt;
    const QString trimmed = trimSpaces(name.toString());
    if (trimmed == QLatin1String("."))
        return std::nullopt;
    return trimmed;
}

} // namespace

// Where the link lists read their rows: per name (the walks and lookups above, each lookup's rows
// kept for one list), or for every name at once (LinkRowsOfAll).
class LinkRows
{
public:
    // Lets an implementation be destroyed through a pointer to this base.
    virtual ~LinkRows() = default;
    // Gives rows of two values, the key and the other column, in row order, up to the first whose
    // key differs from the name in letter case. Every implementation must stop at the same row, or
    // a report on one KPI and the catalogue would list different links.
    virtual QList<QVariantList> walk(const QString &table, const QString &key, const QString &otherColumn,
                                     const QString &name)
        = 0;
    // As Lookup::find, for a lookup of those columns on the table's key.
    virtual const QVariantList &find(const QString &table, const QString &key, const QString &columns,
                                     const QString &value)
        = 0;
    // The perspectives, read once for the lists.
    const QList<QPair<QString, QString>> &perspectiveRows()
    {
        // The optional tells "not read yet" from "read and empty", so an empty table is not read
        // again for each list.
        if (!m_perspectives)
            m_perspectives = perspectives();
        return *m_perspectives;
    }

protected:
    // Which walk or lookup of a table is meant, as one key.
    static QString which(const QString &table, const QString &key, const QString &columns)
    {
        // The line break keeps the parts apart, so that different splits of the same letters do
        // not share a key.
        return table + QLatin1Char('\n') + key + QLatin1Char('\n') + columns;
    }

private:
    std::optional<QList<QPair<QString, QString>>> m_perspectives;
};

namespace {

// Asks the database for each name separately. KpiStore makes a new one for every list, so the rows
// it remembers never outlast that list and the next call sees the current data.
class LinkRowsOfOne : public LinkRows
{
public:
    QList<QVariantList> walk(const QString &table, const QString &key, const QString &otherColumn,
                             const QString &name) override
    {
        return walkLinks(table, key, otherColumn, name);
    }
    const QVariantList &find(const QString &table, const QString &key, const QString &columns,
                             const QString &value) override
    {
        const QString lookup = which(table, key, columns);
        // One Lookup for each table, key and set of columns, kept so that its remembered rows
        // serve the whole list.
        auto it = m_lookups.find(lookup);
        if (it == m_lookups.end())
            it = m_lookups.emplace(lookup, std::make_unique<Lookup>(table, key, columns)).first;
        return it->second->find(value);
    }

private:
    std::map<QString, std::unique_ptr<Lookup>> m_lookups;
};

// A link row holds a parent and a child, and the KPI is sought on the side opposite to the one
// listed. For a row with parent "Profit" and child "Margin", asking for the parents of "Margin"
// gives "Profit", and asking for the children of "Profit" gives "Margin".
QList<LinkedKpi> linkedKpis(LinkRows &source, const QString &name, bool parents)
{
    const auto &quads = source.perspectiveRows();
    QList<LinkedKpi> out;
    const QString key = parents ? QStringLiteral("child_kpi") : QStringLiteral("parent_kpi");
    const QString other = parents ? QStringLiteral("parent_kpi") : QStringLiteral("child_kpi");
    for (const QVariantList &link : source.walk(QStringLiteral("kpi_link"), key, other, name)) {
        const QVariant linked = link.at(1);
        if (!linked.isValid() || linked.isNull())
            continue;
        // The row found holds the quadrant at 0 and the record state at 1.
        const QVariantList &row = source.find(QStringLiteral("kpis"), QStringLiteral("Name"),
                                              QStringLiteral("quadrant"), linked.toString());
        // A linked KPI without a row of its own is left out on both sides.
        if (row.isEmpty() || !isLive(row.at(1)))
            continue;
        // A null quadrant prints as "No Quadrant". A quadrant that matches a perspective by title
        // or key word prints as that perspective's title, and any other text prints as it is
        // stored, trimmed.
        QString perspective = QStringLiteral("No Quadrant");
        if (row.at(0).isValid() && !row.at(0).isNull()) {
            const int i = perspectiveIndex(quads, row.at(0).toString());
            perspective = trimSpaces(i >= 0 ? quads.at(i).first : row.at(0).toString());
        }
        out.append({linked.toString(), perspective});
    }
    return out;
}

// The processes the KPI is linked to on the process models: the live process row of each link.
template<typename Take>
QStringList linkedProcesses(LinkRows &source, const QString &name, const QString &columns, Take take)
{
    // Entries follow the order of the link rows and are not made unique: two links to the same
    // process give two entries.
    QStringList out;
    for (const QVariantList &link : source.walk(QStringLiteral("process_relations"), QStringLiteral("source_entity"),
                                                QStringLiteral("dest_entity"), name)) {
        if (!link.at(1).isValid() || link.at(1).isNull())
            continue;
        const QVariantList &row = source.find(QStringLiteral("process"), QStringLiteral("process_name"), columns,
                                              link.at(1).toString());
        // The caller's first column must hold a value and the last one is the record state, so a
        // live process without an objective adds nothing to the list of objectives.
        if (!row.isEmpty() && isLive(row.last()) && row.at(0).isValid() && !row.at(0).isNull())
            out.append(take(row));
    }
    return out;
}

// Goes through the linked processes to the objective each one names, so two processes with one
// objective list it twice.
QStringList supportedObjectives(LinkRows &source, const QString &name)
{
    return linkedProcesses(source, name, QStringLiteral("objective_name"),
                           [](const QVariantList &row) { return row.at(0).toString(); });
}

// The name is taken from the process row, whose letter case may differ from the text in the link.
QStringList collectionProcesses(LinkRows &source, const QString &name)
{
    return linkedProcesses(source, name, QStringLiteral("process_name"),
                           [](const QVariantList &row) { return row.at(0).toString(); });
}

// A score card entry counts only while its department has a live row of its own, and the title is
// given as that row spells it.
QStringList scorecardDepartments(LinkRows &source, const QString &name)
{
    QStringList out;
    for (const QVariantList &entry :
         source.walk(QStringLiteral("zerv"), QStringLiteral("Name"), QStringLiteral("dept_title"), name)) {
        if (!entry.at(1).isValid() || entry.at(1).isNull())
            continue;
        const QVariantList &row = source.find(QStringLiteral("departments"), QStringLiteral("dept_title"),
                                              QStringLiteral("dept_title"), entry.at(1).toString());
        if (!row.isEmpty() && isLive(row.at(1)) && row.at(0).isValid() && !row.at(0).isNull())
            out.append(row.at(0).toString());
    }
    return out;
}

// Unlike the departments, the resource named by an entry is not looked up: its text is listed as
// the entry holds it.
QStringList resourceScorecards(LinkRows &source, const QString &name)
{
    QStringList out;
    for (const QVariantList &entry :
         source.walk(QStringLiteral("tblResourceCard"), QStringLiteral("Name"), QStringLiteral("res_desc"), name)) {
        if (entry.at(1).isValid() && !entry.at(1).isNull())
            out.append(entry.at(1).toString());
    }
    return out;
}

// The rows of a table that may stand for a key (letter case ignored as NOCASE does), read once for
// every key: the first live one by row, else the first marked deleted, as Lookup finds it.
QHash<QString, QVariantList> bestRowsByKey(const QString &table, const QString &key, const QString &columns)
{
    // The hash keeps the chosen row for each key, and live notes whether that choice is a live
    // one. A missing record state counts as live in the SQL below, since only "D" gives 1.
    QHash<QString, QVariantList> out;
    QHash<QString, bool> live;
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT \"%2\", %3, recstate, CASE WHEN trim(recstate) = 'D' THEN 1 ELSE 0 END FROM \"%1\" "
                       "WHERE \"%2\" IS NOT NULL ORDER BY _rowid_")
            .arg(table, key, columns));
    for (const QVariantList &row : rows) {
        const QString k = noCaseKey(row.first().toString());
        const bool isLiveRow = row.last().toInt() == 0;
        const auto it = live.constFind(k);
        // Rows come in row order, so a live choice is final and a marked one gives way only to a
        // live row. For one key with row 1 marked "D" and rows 2 and 3 live, row 1 is taken, row 2
        // replaces it and row 3 is passed over.
        if (it != live.constEnd() && (*it || !isLiveRow))
            continue;
        live.insert(k, isLiveRow);
        // Drops the key in front and the marker at the end, which leaves the columns and then the
        // record state, the same shape Lookup gives. With one column the row has four values, and
        // mid(1, 2) keeps the middle two.
        out.insert(k, row.mid(1, row.size() - 2));
    }
    return out;
}

// Reads a whole table at the first question about it and answers the rest from memory, which pays
// off when every KPI is asked for. What it has read is not refreshed, so it should live no longer
// than the report it serves.
class LinkRowsOfAll : public LinkRows
{
public:
    QList<QVariantList> walk(const QString &table, const QString &key, const QString &otherColumn,
                             const QString &name) override
    {
        const QString walked = which(table, key, otherColumn);
        auto groups = m_walks.find(walked);
        if (groups == m_walks.end()) {
            // Each key's rows in row order, as the walk of one name meets them.
            QHash<QString, QList<QVariantList>> byKey;
            for (QVariantList &row : session().database().rows(
                     QStringLiteral("SELECT \"%2\", \"%3\" FROM \"%1\" WHERE \"%2\" IS NOT NULL ORDER BY _rowid_")
                         .arg(table, key, otherColumn)))
                byKey[noCaseKey(row.first().toString())].append(std::move(row));
            groups = m_walks.emplace(walked, std::move(byKey)).first;
        }
        QList<QVariantList> out;
        // The groups ignore letter case, as NOCASE does in the query for one name; the exact
        // comparison follows below.
        const auto rows = groups->second.constFind(noCaseKey(name));
        if (rows == groups->second.constEnd())
            return out;
        // Stops at the first key in another letter case, exactly as walkLinks does. The two must
        // be changed together.
        for (const QVariantList &row : *rows) {
            if (row.at(0).toString() != name)
                break;
            out.append(row);
        }
        return out;
    }
    const QVariantList &find(const QString &table, const QString &key, const QString &columns,
                             const QString &value) override
    {
        const QString lookup = which(table, key, columns);
        auto rows = m_finds.find(lookup);
        if (rows == m_finds.end())
            rows = m_finds.emplace(lookup, bestRowsByKey(table, key, columns)).first;
        // A table's rows are not changed once they are read, so the reference stays good as long
        // as this object lives. A key without a row gets m_none, since a reference to a local
        // empty list would dangle.
        const auto it = rows->second.constFind(noCaseKey(value));
        return it == rows->second.constEnd() ? m_none : *it;
    }

private:
    std::map<QString, QHash<QString, QList<QVariantList>>> m_walks;
    std::map<QString, QHash<QString, QVariantList>> m_finds;
    const QVariantList m_none{};
};

// The text for "none" appears only when the query gives no rows at all. If there are rows but each
// is null or skipped, the list comes back empty.
QStringList listOf(const QString &sql, const QString &none, const std::function<bool(const QString &)> &skip = {})
{
    const QList<QVariantList> rows = session().database().rows(sql);
    if (rows.isEmpty())
        return {none};
    QStringList out;
    for (const QVariantList &row : rows) {
        if (!row.at(0).isValid() || row.at(0).isNull())
            continue;
        const QString text = row.at(0).toString();
        if (!skip || !skip(text))
            out.append(text);
    }
    return out;
}

} // namespace

QString KpiOrphans::noRowsAtAll(Tab tab)
{
    switch (tab) {
    case NoDeptScorecard:
        return QStringLiteral("No Organisation scorecard entries at all");
    case NoResourceScorecard:
        return QStringLiteral("No Resource Scorecard entries at all");
    case NoProcessLinks:
        return QStringLiteral("No KPI Process links at all");
    case NoKpiLinks:
    case TabCount:
        break;
    }
    // Serves the KPI links tab, and TabCount as well, which is a count and not a tab.
    return QStringLiteral("No KPI Links at all");
}

const QList<KpiColumn> &KpiStore::columns()
{
    // Built at the first call and kept for the rest of the run, so the pointers column() hands out
    // stay valid.
    static const QList<KpiColumn> all = buildColumns();
    return all;
}

const KpiColumn *KpiStore::column(const QString &name)
{
    for (const KpiColumn &c : columns()) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Turns what a box holds into what the column stores. An invalid result means "leave the field
// alone", and both addKpi and saveKpi skip such a value. A column without a rule is an error, not
// something to pass over.
QVariant KpiStore::storedValue(const QString &name, const QVariant &box, bool adding)
{
    const KpiColumn *c = column(name);
    if (!c)
        throw DbError(QStringLiteral("The KPI window does not write the column \"%1\".").arg(name));
    switch (c->rule) {
    case KpiRule::AsIs:
    case KpiRule::Trim:
    case KpiRule::CutTrim:
    case KpiRule::Quadrant: {
        const QString raw = box.toString();
        // Blanks count as empty. An empty badness_check stores "No KPI Validation Method Entered"
        // on an add but "No KPI Impact Analysis undertaken" on an edit; a column without a second
        // text uses the first in both cases.
        if (trimSpaces(raw).isEmpty())
            return adding || c->emptyWhenEdited.isEmpty() ? c->empty : c->emptyWhenEdited;
        if (c->rule == KpiRule::AsIs)
            return raw;
        if (c->rule == KpiRule::Trim)
            return trimSpaces(raw);
        // Trimmed before it is cut, so blanks in front do not use up the width.
        if (c->rule == KpiRule::CutTrim)
            return cutTo(trimSpaces(raw), c->width);
        return resolveQuadrant(raw);
    }
    case KpiRule::Flag:
        return box.toBool();
    case KpiRule::Number:
        // Text that is not a number is stored as 0.
        return box.toDouble();
    case KpiRule::Colour:
        // Kept as a signed 32-bit number with the same bits, so a colour above 2147483647 turns
        // negative: 4278190080 is stored as -16777216.
        return static_cast<qint32>(box.toLongLong());
    case KpiRule::Date: {
        const QDate date = box.toDate();
        if (date.isValid())
            return date;
        // A blank next reporting date is not a date: the field keeps what it holds.
        if (c->name == QLatin1String("nextreportdate"))
            return {};
        // The other date columns take today's date when the box holds none.
        return QDate::currentDate();
    }
    }
    return box;
}

QString KpiStore::storedName(const QString &title, bool adding)
{
    // Spaces are folded and trimmed before the cut, so the width applies to the name as it is
    // kept. An empty title gets a stand-by name only on an add; on an edit it stays empty, and
    // titleRefusal turns it down.
    const QString t = trimSpaces(foldKeySpaces(title));
    if (adding && t.isEmpty())
        return QStringLiteral("No Name for KPI on record!");
    return cutTo(t, adding ? kAddedNameWidth : kEditedNameWidth);
}

// Quantitative wins when both are ticked. With neither ticked there is no answer, which is not the
// same as false.
std::optional<bool> KpiStore::recordAsScore(bool qualitativeTicked, bool quantitativeTicked)
{
    if (quantitativeTicked)
        return false;
    if (qualitativeTicked)
        return true;
    return std::nullopt;
}

// Gives the reason a title cannot be used, or an empty string when it can. saveKpi calls it inside
// its transaction, before anything is changed.
QString KpiStore::titleRefusal(qint64 rowId, const QString &title)
{
    const QString wanted = storedName(title, false);
    if (wanted.isEmpty())
        return QStringLiteral("A name cannot be empty!");
    Database &db = session().database();
    const QString stored = db.scalar(QStringLiteral("SELECT Name FROM kpis WHERE _rowid_ = ?"), {rowId}).toString();
    // An unchanged name passes before the key rules are applied, so a KPI can still be saved under
    // the name it already has. Both sides go through storedName, so blanks around the title make
    // no difference.
    if (storedName(stored, false) == wanted)
        return {};
    if (const QString why = keyRefusal(wanted); !why.isEmpty())
        return why;
    return heldKeyRefusal(QStringLiteral("kpis"), QStringLiteral("Name"), wanted, rowId);
}

std::optional<KpiRecord> KpiStore::readKpi(qint64 rowId)
{
    return readStoredRecord<KpiRecord>(session().rsKPIs, QStringLiteral("name"), rowId);
}

// Finds the row with SQL and then moves rsKPIs to it, so the caller can read the handle straight
// away. Letter case is ignored, and a row marked deleted is found when no live one has the name.
// The name is used as given, so callers trim it. The answer is 0 when the model is closed, no row
// matches or the handle cannot reach the row.
qint64 KpiStore::findKpi(const QString &name)
{
    RecordHandle &rs = session().rsKPIs;
    if (!session().isOpen() || !rs.isOpen())
        return 0;
    rs.setIndex(QStringLiteral("name"));
    Lookup lookup(QStringLiteral("kpis"), QStringLiteral("Name"), QStringLiteral("_rowid_"));
    const QVariantList &row = lookup.find(name);
    if (row.isEmpty())
        return 0;
    const qint64 rowId = row.first().toLongLong();
    return rs.goToRow(rowId) ? rowId : 0;
}

qint64 KpiStore::firstLiveKpi()
{
    // A row without a record state counts as live here. Names that differ only in letter case are
    // ordered by row.
    return session()
        .database()
        .scalar(QStringLiteral("SELECT _rowid_ FROM kpis WHERE recstate IS NULL OR trim(recstate) <> 'D' "
                               "ORDER BY Name COLLATE NOCASE, _rowid_ LIMIT 1"))
        .toLongLong();
}

qint64 KpiStore::addKpi(const QString &title, const KpiValues &values, const QString &form)
{
    Database &db = session().writableDatabase();
    // The checks, the row and the audit entry all use this stored form, not the title as typed.
    const QString name = storedName(title, true);
    // One record per name: a namesake marked deleted keeps it until it is restored or purged.
    if (const QString why = keyRefusal(name); !why.isEmpty())
        throw DbError(why);
    RecordHandle &rs = session().rsKPIs;
    Database::Transaction transaction(db);
    // Inside the write transaction: no other copy adds the name between the check and the row.
    if (const QString why = heldKeyRefusal(QStringLiteral("kpis"), QStringLiteral("Name"), name, 0); !why.isEmpty())
        throw DbError(why);
    qint64 row = 0;
    try {
        rs.setIndex(QStringLiteral("name"));
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), name);
        // Every flag starts as false, so one that is missing from the values is stored as false
        // and not left unset.
        for (const KpiColumn &c : columns()) {
            if (c.rule == KpiRule::Flag)
                rs.setValue(c.name, false);
        }
        for (const auto &[column, box] : values) {
            // Values come after the flags' defaults and so replace them. An invalid result leaves
            // the field as addNew made it.
            const QVariant stored = storedValue(column, box, true);
            if (stored.isValid())
                rs.setValue(column, stored);
        }
        rs.setValue(QStringLiteral("recstate"), QStringLiteral("A"));
        rs.update();
        // Taken right after the update, while the new row is still the last one changed through
        // the handle.
        row = rs.lastModified();
    } catch (...) {
        // Drops the half-filled record from the shared handle, which later callers use too. The
        // exception then leaves the function before the commit.
        rs.cancelUpdate();
        throw;
    }
    // Written before the commit, so an exception here also keeps the new KPI from being committed.
    WriteAuditTrail(form, kKpis, name, QStringLiteral("Add"));
    transaction.commit();
    // Leaves the shared handle on the new KPI.
    rs.goToRow(row);
    return row;
}

// The order matters: go to the row, refuse it if it changed since it was shown, check the title,
// rename, and only then write the fields. One transaction spans all of it, so a rename is not
// committed when a later step throws.
void KpiStore::saveKpi(qint64 rowId, const QString &title, const KpiValues &values, const QString &form,
                       const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsKPIs;
    Database::Transaction transaction(db);
    try {
        goToRowForChange(rs, QStringLiteral("name"), rowId, QStringLiteral("KPI"));
        refuseChangedSinceShown(rs, shown);
        if (const QString why = titleRefusal(rowId, title); !why.isEmpty())
            throw DbError(why);
        // Copied before the rename, because the cascade needs the old name to find what refers to
        // it.
        const QString oldName = rs.text(QStringLiteral("Name"));
        // Letter case counts: "margin" renames "Margin"; blanks around the title do not.
        if (RenamesRecord(titleAsShown(shown, QStringLiteral("Name"), oldName), title, storedName(title, false))) {
            // The name is changed only through the cascade. Other tables refer to a KPI by its
            // name as text, so writing Name alone with the fields below would leave their links
            // pointing at the old one.
            if (RenameKPI(oldName, title) != CascadeResult::Done)
                throw DbError(QStringLiteral("The KPI could not be renamed."));
            // Puts the handle on the row again, so that the edit below opens this KPI wherever the
            // cascade left rsKPIs.
            goToKpi(rs, rowId);
        }
        rs.edit();
        for (const auto &[column, box] : values) {
            // Stored by the rules for an edit, which may use another text for an empty box than an
            // add does. Fields without a value here keep what they hold.
            const QVariant stored = storedValue(column, box, false);
            if (stored.isValid())
                rs.setValue(column, stored);
        }
        rs.setValue(QStringLiteral("recstate"), QStringLiteral("E"));
        rs.update();
    } catch (...) {
        // Ends the pending edit on the shared handle before the error goes on to the caller.
        rs.cancelUpdate();
        throw;
    }
    WriteAuditTrail(form, kKpis, title, QStringLiteral("Edit"));
    transaction.commit();
    rs.goToRow(rowId);
}

// Marks the KPI and what hangs on it through the delete cascade. The answer is false when the row
// has no name or the cascade is not completed, and then no audit entry is written.
bool KpiStore::deleteKpi(qint64 rowId, const QString &form)
{
    session().writableDatabase();
    RecordHandle &rs = session().rsKPIs;
    goToKpi(rs, rowId);
    // Copied out of the row first, since the name is needed for the cascade and again for the
    // audit entry afterwards.
    const QVariant name = rs.value(QStringLiteral("Name"));
    if (!name.isValid() || name.isNull())
        return false;
    if (DeleteKPI(name.toString()) != CascadeResult::Done)
        return false;
    WriteAuditTrail(form, kKpis, name.toString(), QStringLiteral("FlagDel"));
    return true;
}

namespace {

// One reporting period: whole months, or days.
struct ReportPeriod
{
    // One of the two is above zero in every period made here; nextReportDate divides by it.
    int months = 0;
    int days = 0;
    QDate after(const QDate &from, qint64 periods) const
    {
        // Counted from the first date each time, not from the last result, so month ends do not
        // drift. From 31 January, one month on is the end of February and two months on is 31
        // March; stepping on from 28 February would give 28 March.
        return months > 0 ? from.addMonths(int(periods * months)) : from.addDays(periods * days);
    }
};

// The period a word names ("Week", "Monthly", "ANNUAL" ...); none for any other text.
std::optional<ReportPeriod> periodOfWord(const QString &text)
{
    // Hours count as one day, because report dates have no time of day.
    static const QList<std::pair<QStringList, ReportPeriod>> words = {
        {{"hour", "hours", "hourly", "day", "days", "daily"}, {0, 1}},
        {{"week", "weeks", "weekly"}, {0, 7}},
        {{"month", "months", "monthly"}, {1, 0}},
        {{"quarter", "quarters", "quarterly"}, {3, 0}},
        {{"year", "years", "yearly", "annual", "annually"}, {12, 0}},
    };
    // The whole text must be one of the words: "Weekly" with blanks around it matches, "Week 1"
    // does not.
    const QString word = trimSpaces(text).toLower();
    for (const auto &[names, period] : words) {
        if (names.contains(word))
            return period;
    }
    return std::nullopt;
}

// The period of the series of that name: its own repeat period, else what its name says, else a week.
ReportPeriod seriesPeriod(const QString &series)
{
    // With no model open the value stays empty, matches no word and leaves the choice to the
    // series name.
    const QVariant period
        = session().isOpen()
              ? session().database().scalar(QStringLiteral(
                                                "SELECT repeatperiod FROM series WHERE trim(series_name) = ? "
                                                "COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                                            {trimSpaces(series)})
              : QVariant();
    // A series called "Sales" with the repeat period "Monthly" gives one month. Without a usable
    // repeat period, a series called "Quarterly" gives three months and "Sales" gives seven days.
    if (const auto own = periodOfWord(period.toString()))
        return *own;
    return periodOfWord(series).value_or(ReportPeriod{0, 7});
}

} // namespace

QDate KpiStore::nextReportDate(const QVariant &stored, const QVariant &series, const QDateTime &now)
{
    // Without a stored date that can be read, the report is due today.
    if (!stored.isValid() || stored.isNull())
        return now.date();
    const QDate date = stored.toDate();
    if (!date.isValid())
        return now.date();
    const QString s = series.toString();
    // A date still to come is kept, and so is any date whose series is blank, since there is no
    // period to move it by. The stored day counts as passed once its midnight is over.
    if (now <= date.startOfDay() || series.isNull() || s.isEmpty())
        return date;
    // Whole periods on from the stored date, until one falls after today.
    const ReportPeriod period = seriesPeriod(s);
    const QDate today = now.date();
    // Starts near today instead of at the stored date, so an old date needs few steps. Weekly from
    // 1 March with today 20 March: 19 / 7 gives 2, which is 15 March, and the loop moves on to 22
    // March. Quarterly from 31 January with today 10 November: 10 / 3 - 1 gives 2, which is 31
    // July, and the loop passes 31 October to reach 31 January.
    qint64 periods = 1;
    if (period.days > 0)
        periods = std::max<qint64>(1, date.daysTo(today) / period.days);
    else
        periods = std::max(1, ((today.year() - date.year()) * 12 + today.month() - date.month()) / period.months - 1);
    QDate next = period.after(date, periods);
    while (next.isValid() && next <= today)
        next = period.after(date, ++periods);
    // If the sum leaves the range of valid dates, the stored date is returned.
    return next.isValid() ? next : date;
}

// Empty when the model has no perspectives at all, "None" when it has some but the title matches
// none of them.
QString KpiStore::perspectiveKeyWord(const QString &title)
{
    const auto rows = perspectives();
    if (rows.isEmpty())
        return {};
    const int i = perspectiveIndex(rows, title);
    return i < 0 ? QStringLiteral("None") : trimSpaces(rows.at(i).second);
}

QString KpiStore::resolveQuadrant(const QString &title)
{
    const auto rows = perspectives();
    const int i = perspectiveIndex(rows, title);
    // A key word or a title in other letter case becomes the title as stored; text that matches
    // nothing is kept unchanged, so no entry is lost.
    return i < 0 ? title : rows.at(i).first;
}

quint32 KpiStore::perspectiveColour(const QString &keyWord)
{
    static const QHash<QString, quint32> colours = {
        {"Economic", 0x00C0C000}, {"Efficient", 0x000000FF}, {"Effective", 0x0000C000},
        {"Evolve", 0x0000C0C0},   {"Spare 1", 0x00800080},   {"Spare 2", 0x00FF0000},
    };
    // Key words are compared with their letter case. Any other text, such as the "None" from
    // perspectiveKeyWord, gets the window's text colour.
    return colours.value(keyWord, WindowTextColour);
}

QStringList KpiStore::departmentList()
{
    return listOf(QStringLiteral("SELECT dept_title FROM departments ORDER BY dept_title COLLATE NOCASE, _rowid_"),
                  QStringLiteral("No Depts On Record"));
}

QStringList KpiStore::perspectiveList()
{
    // The spare perspectives not yet taken into use stay out of the list.
    return listOf(QStringLiteral("SELECT quadrant_name FROM zervquads ORDER BY _rowid_"),
                  QStringLiteral("No Quads On Record"),
                  [](const QString &t) { return trimSpaces(t).startsWith(QLatin1String("Spare")); });
}

QStringList KpiStore::techniqueList()
{
    return listOf(QStringLiteral("SELECT technique FROM techniques ORDER BY technique COLLATE NOCASE, _rowid_"),
                  QStringLiteral("No Techniques"));
}

QStringList KpiStore::seriesList()
{
    return listOf(QStringLiteral("SELECT series_name FROM series ORDER BY series_name COLLATE NOCASE, _rowid_"),
                  QStringLiteral("No Series"));
}

QStringList KpiStore::analysisGroupList()
{
    return listOf(QStringLiteral(
                      "SELECT AnalysisGroup FROM analysisgroup ORDER BY AnalysisGroup COLLATE NOCASE, _rowid_"),
                  QStringLiteral("No Analysis Groups!"));
}

QList<LinkedKpi> KpiStore::parentKpis(const QString &name)
{
    LinkRowsOfOne rows;
    return linkedKpis(rows, name, true);
}

QList<LinkedKpi> KpiStore::childKpis(const QString &name)
{
    LinkRowsOfOne rows;
    return linkedKpis(rows, name, false);
}

QStringList KpiStore::supportedObjectives(const QString &name)
{
    LinkRowsOfOne rows;
    // The namespace is needed here: inside the class the plain name means this member, which hides
    // the function that takes a source of rows.
    return zerv::supportedObjectives(rows, name);
}

QStringList KpiStore::collectionProcesses(const QString &name)
{
    LinkRowsOfOne rows;
    return zerv::collectionProcesses(rows, name);
}

QStringList KpiStore::scorecardDepartments(const QString &name)
{
    LinkRowsOfOne rows;
    return zerv::scorecardDepartments(rows, name);
}

QStringList KpiStore::resourceScorecards(const QString &name)
{
    LinkRowsOfOne rows;
    return zerv::resourceScorecards(rows, name);
}

// Goes through the live KPIs in name order and puts each on the tab of every linked table that has
// no row for it. One KPI can stand on several tabs.
KpiOrphans KpiStore::orphans()
{
    Database &db = session().database();
    struct Check
    {
        QString table;
        QString column;
    };
    // Indexed by Tab, so the order must follow that enumeration. The last check looks at the child
    // side only, so a KPI that is only a parent counts as having no link there.
    const Check checks[KpiOrphans::TabCount] = {{"zerv", "Name"},
                                                {"tblResourceCard", "Name"},
                                                {"process_kpi", "Name"},
                                                {"kpi_link", "child_kpi"}};
    bool empty[KpiOrphans::TabCount];
    // The inner LIMIT makes the count 0 or 1, so a large table is not counted to the end.
    for (int t = 0; t < KpiOrphans::TabCount; ++t)
        empty[t] = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM \"%1\" LIMIT 1)").arg(checks[t].table))
                       .toInt()
                   == 0;
    KpiOrphans out;
    try {
        // One prepared indexed lookup per live KPI and linked table.
        SQLite::Statement *lookups[KpiOrphans::TabCount];
        for (int t = 0; t < KpiOrphans::TabCount; ++t)
            lookups[t] = &db.prepare(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE LIMIT 1")
                                         .arg(checks[t].table, checks[t].column));
        SQLite::Statement &kpis = db.prepare(
            QStringLiteral("SELECT Name, recstate FROM kpis ORDER BY Name COLLATE NOCASE, _rowid_"));
        while (kpis.executeStep()) {
            const SQLite::Column name = kpis.getColumn(0);
            const SQLite::Column state = kpis.getColumn(1);
            // A KPI without a name or a record state is left out, as are those marked "D" and
            // those named ".".
            if (name.isNull() || state.isNull())
                continue;
            const std::string key = name.getString();
            const QString text = QString::fromStdString(key);
            if (trimSpaces(QString::fromStdString(state.getString())) == QLatin1String("D")
                || trimSpaces(text) == QLatin1String("."))
                continue;
            for (int t = 0; t < KpiOrphans::TabCount; ++t) {
                // An empty table needs no lookup. Its message is added for each live KPI, so with
                // three live KPIs the tab holds it three times.
                if (empty[t]) {
                    out.lists[t].append(KpiOrphans::noRowsAtAll(static_cast<KpiOrphans::Tab>(t)));
                    continue;
                }
                SQLite::Statement &lookup = *lookups[t];
                // SQLite refuses to bind a value to a statement that has been stepped and not
                // reset, so the reset must come first.
                lookup.reset();
                // The name is looked up as it is stored and trimmed only for display.
                lookup.bind(1, key);
                if (!lookup.executeStep())
                    out.lists[t].append(trimSpaces(text));
            }
        }
        // A lookup that found its row is still standing on it, and resetting it ends that read.
        // The statements are only borrowed from the database object, so they are left ready for
        // their next use.
        kpis.reset();
        for (SQLite::Statement *lookup : lookups)
            lookup->reset();
    } catch (const SQLite::Exception &e) {
        // Callers meet the same error type here as from the rest of the store.
        throw DbError(QString::fromUtf8(e.what()));
    }
    return out;
}

// Calls take once for each live name, in name order, with only the columns asked for; an empty
// list of columns means all of them. If the model is closed, nothing is called.
void KpiStore::forEachLiveKpi(const QStringList &columns, const std::function<void(const KpiRecord &kpi)> &take)
{
    RecordHandle &rs = session().rsKPIs;
    if (!session().isOpen() || !rs.isOpen() || !rs.table())
        return;
    // The table's fields the file holds, as the handle reads them.
    const QStringList present = session().database().columns(rs.table()->name);
    QList<const FieldDef *> fields;
    QStringList quoted;
    for (const FieldDef &f : rs.table()->fields) {
        if (!present.contains(f.name, Qt::CaseInsensitive)
            || (!columns.isEmpty() && !columns.contains(f.name, Qt::CaseInsensitive)))
            continue;
        fields.append(&f);
        quoted.append(QLatin1Char('"') + f.name + QLatin1Char('"'));
    }
    if (fields.isEmpty())
        return;
    // In the order of the index "name", as liveKpiNames lists them.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT _rowid_, Name, recstate, CASE WHEN trim(recstate) = 'D' THEN 1 ELSE 0 END, %1 FROM kpis "
                       "ORDER BY Name COLLATE NOCASE, _rowid_")
            .arg(quoted.join(QLatin1Char(','))));
    // Four values come before the fields: row id, name, record state and deleted marker. The rest
    // of the row follows the order of fields, and fromStored relies on that when it pairs them.
    constexpr int kFirstField = 4;
    // The row findKpi takes for a name: the first live one by row, else the first marked deleted.
    QHash<QString, qsizetype> found;
    // Live rows come before marked ones, and within each group the lower row id comes first.
    const auto before = [&rows](qsizetype a, qsizetype b) {
        const int deadA = rows.at(a).at(3).toInt();
        const int deadB = rows.at(b).at(3).toInt();
        return deadA != deadB ? deadA < deadB : rows.at(a).at(0).toLongLong() < rows.at(b).at(0).toLongLong();
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).at(1).isNull())
            continue;
        // Rows arrive in name order, not by row id, so a later one may still be the better choice
        // and replace the earlier.
        const auto it = found.find(noCaseKey(rows.at(i).at(1).toString()));
        if (it == found.end())
            found.insert(noCaseKey(rows.at(i).at(1).toString()), i);
        else if (before(i, *it))
            *it = i;
    }
    for (const QVariantList &live : rows) {
        const std::optional<QString> name = liveNameOf(live.at(1), live.at(2));
        if (!name || name->isEmpty())
            continue;
        // The record handed over is the one chosen for the name, not always the row being listed.
        // With live rows "Margin" and "margin", both turns hand over the one with the lower row
        // id, just as findKpi would.
        const auto it = found.constFind(noCaseKey(*name));
        if (it == found.constEnd())
            continue;
        const QVariantList &row = rows.at(*it);
        KpiRecord kpi;
        kpi.rowId = row.at(0).toLongLong();
        kpi.fields = RecordValues::fromStored(kpi.rowId, fields, row.mid(kFirstField));
        take(kpi);
    }
}

// Reads nothing yet; each table is read when the first list needs it and then serves all later
// names.
KpiCatalogueLinks::KpiCatalogueLinks()
    : m_rows(std::make_unique<LinkRowsOfAll>())
{
}

// Defined here, where LinkRows is a complete type, because destroying the owned object needs its
// full definition.
KpiCatalogueLinks::~KpiCatalogueLinks() = default;

QList<LinkedKpi> KpiCatalogueLinks::parentKpis(const QString &name)
{
    return linkedKpis(*m_rows, name, true);
}

QList<LinkedKpi> KpiCatalogueLinks::childKpis(const QString &name)
{
    return linkedKpis(*m_rows, name, false);
}

QStringList KpiCatalogueLinks::supportedObjectives(const QString &name)
{
    // Walks the same link table as collectionProcesses does, so within one object its rows are
    // read only once for both lists.
    return zerv::supportedObjectives(*m_rows, name);
}

QStringList KpiCatalogueLinks::collectionProcesses(const QString &name)
{
    return zerv::collectionProcesses(*m_rows, name);
}

QStringList KpiCatalogueLinks::scorecardDepartments(const QString &name)
{
    return zerv::scorecardDepartments(*m_rows, name);
}

QStringList KpiCatalogueLinks::resourceScorecards(const QString &name)
{
    return zerv::resourceScorecards(*m_rows, name);
}

// Names come trimmed and are not made unique. A live KPI whose name is only blanks appears as an
// empty entry, whereas forEachLiveKpi passes over it.
QStringList KpiStore::liveKpiNames()
{
    QStringList out;
    for (const QVariantList &kpi : session().database().rows(
             QStringLiteral("SELECT Name, recstate FROM kpis ORDER BY Name COLLATE NOCASE, _rowid_"))) {
        if (const std::optional<QString> name = liveNameOf(kpi.at(0), kpi.at(1)))
            out.append(*name);
    }
    return out;
}

} // namespace zerv
