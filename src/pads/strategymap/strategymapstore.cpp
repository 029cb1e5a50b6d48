#include "pads/strategymap/strategymapstore.h"

#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace zerv {

namespace {

Database &model()
{
    return session().database();
}

QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// A null record state counts as deleted, an empty one as live.
bool isLive(const QVariant &recstate)
{
    return recstate.isValid() && !recstate.isNull() && trimSpaces(recstate.toString()) != QLatin1String("D");
}

// How the save names a row that a symbol or link stands for besides its own record.
QString heldRowKey(const QString &table, const QString &key)
{
    return table + QChar(0x1f) + noCaseKey(trimSpaces(key));
}

// A key that names a record: not empty, "?" or ".".
bool namesSomething(const QString &key)
{
    const QString t = trimSpaces(key);
    return !t.isEmpty() && t != QLatin1String("?") && t != QLatin1String(".");
}

bool hasRows(Database &db, const QString &table)
{
    return db.scalar(QString("SELECT EXISTS(SELECT 1 FROM \"%1\")").arg(table)).toBool();
}

// The record at a link row's far end, as findRecord finds it for the far field (trimmed when
// asked): its table, key field and the columns wanted.
struct FarLookup
{
    const char *table = nullptr;
    const char *key = nullptr;
    const char *columns = nullptr;
    bool trimmed = false;
};

// A live link row a generator walks: its far-end field and the record found for it, if any.
struct WalkedRow
{
    QString far;
    bool hasFar = false;
    std::array<QString, 2> farColumns; // the lookup's columns as text (null as empty)
    bool farLive = false;
};

// As isLive() answers for a record state column.
bool columnLive(const RawQuery &row, int column)
{
    const QByteArrayView state = row.bytes(column, true);
    return state.data() && !(state.size() == 1 && state.at(0) == 'D');
}

// The text of a column that often repeats from row to row (a KPI's perspective, say), converted
// only when it changes.
class RepeatedText
{
public:
    const QString &text(const RawQuery &row, int column)
    {
        const QByteArrayView b = row.bytes(column);
        if (!m_valid || QByteArrayView(m_bytes) != b) {
            m_valid = true;
            m_bytes.assign(b.data() ? b.data() : "", size_t(b.size()));
            m_text = b.isEmpty() ? QString() : QString::fromUtf8(b);
        }
        return m_text;
    }

private:
    bool m_valid = false;
    std::string m_bytes;
    QString m_text;
};

// The live rows a seek on the key field finds for a trimmed title and walks while the trimmed key
// is that title (letter case counting), in index order; *matched tells whether any row's trimmed
// key is the title in any letter case, marked rows included. One statement: each link row comes
// with every record its far end names, and the one findRecord would answer is kept (a live row
// before one marked deleted, then the same letter case, then the first). The far field's own text
// is read only when keepFar asks for it.
QList<WalkedRow> linkRows(Database &db, const QString &table, const QString &keyField, const QString &farField,
                          const FarLookup &lookup, const QString &title, bool keepFar, bool *matched)
{
    const QString key = QString("l.\"%1\"").arg(keyField);
    QString select = QString("SELECT l.rowid, l.\"%1\", l.recstate, %2").arg(farField, key);
    QString join;
    QString order = key + " COLLATE NOCASE, l.rowid";
    int farColumns = 0;
    if (lookup.table) {
        const QString farKey = QString("g.\"%1\"").arg(QLatin1String(lookup.key));
        const QString farValue = QString(lookup.trimmed ? "trim(l.\"%1\")" : "l.\"%1\"").arg(farField);
        QStringList columns;
        for (const QString &c : QString::fromLatin1(lookup.columns).split(','))
            columns << "g." + c.trimmed();
        farColumns = int(columns.size());
        Q_ASSERT(farColumns <= int(WalkedRow().farColumns.size()));
        select += ", g.rowid, " + columns.join(", ") + ", g.recstate, " + farKey;
        join = QString(" LEFT JOIN \"%1\" g ON %2 = %3 COLLATE NOCASE")
                   .arg(QLatin1String(lookup.table), farKey, farValue);
        order += ", g.rowid";
    }
    const QString sql = select
                        + QString(" FROM \"%1\" l%2 WHERE %3 ORDER BY %4").arg(table, join, keyRange(key, "?1"), order);
    const QByteArray titleBytes = title.toUtf8();
    QList<WalkedRow> walked;
    QList<RepeatedText> farTexts(farColumns);
    *matched = false;
    RawQuery raw(db, sql);
    raw.bindText(1, title);
    bool started = false;
    qint64 linkRow = 0;
    bool walking = false; // the current link row is walked
    int bestRank = 4;
    while (raw.step()) {
        const qint64 row = raw.integer(0);
        if (!started || row != linkRow) {
            started = true;
            linkRow = row;
            bestRank = 4;
            // The key with its trailing spaces cut, as rtrim() cuts them.
            QByteArrayView linkKey = raw.bytes(3);
            while (!linkKey.isEmpty() && linkKey.back() == ' ')
                linkKey.chop(1);
            const bool hasKey = linkKey.data() != nullptr;
            const bool exact = hasKey && linkKey == QByteArrayView(titleBytes);
            *matched = *matched || exact
                       || (hasKey && QString::fromUtf8(linkKey).compare(title, Qt::CaseInsensitive) == 0);
            walking = exact && columnLive(raw, 2);
            if (walking) {
                walked.append(WalkedRow());
                if (keepFar)
                    walked.last().far = raw.text(1);
            }
        }
        if (!walking || !lookup.table || raw.isNull(4))
            continue;
        const bool live = columnLive(raw, 5 + farColumns);
        // Both keys are text here: a null matches nothing.
        const bool sameCase = raw.bytes(6 + farColumns) == raw.bytes(1, lookup.trimmed);
        const int rank = (live ? 0 : 2) + (sameCase ? 0 : 1);
        if (rank >= bestRank)
            continue;
        bestRank = rank;
        WalkedRow &current = walked.last();
        current.hasFar = true;
        current.farLive = live;
        for (int c = 0; c < farColumns; ++c)
            current.farColumns[c] = farTexts[c].text(raw, 5 + c);
    }
    return walked;
}

// The first row whose key fields hold the values (letter case ignored), a live row before one
// marked deleted: the columns asked for; empty when there is none. The index gives the rows in
// row order, so the choice needs no sorting.
QVariantList seekLive(Database &db, const QString &table, const QStringList &keys, const QVariantList &values,
                      const QString &columns = QStringLiteral("rowid"))
{
    // The statement's text is made once per table, keys and columns: a save seeks thousands of rows.
    static QHash<QString, QString> texts;
    QString &sql = texts[table + QChar(0x1f) + keys.join(QChar(0x1e)) + QChar(0x1f) + columns];
    if (sql.isEmpty()) {
        QStringList where;
        for (int i = 0; i < keys.size(); ++i)
            where << QString("\"%1\" = ?%2 COLLATE NOCASE").arg(keys.at(i)).arg(i + 1);
        sql = QString("SELECT %1, recstate FROM \"%2\" WHERE %3 ORDER BY rowid").arg(columns, table, where.join(" AND "));
    }
    const QList<QVariantList> rows = db.rows(sql, values);
    for (const QVariantList &row : rows) {
        if (isLive(row.last()))
            return row.mid(0, row.size() - 1);
    }
    return rows.isEmpty() ? QVariantList() : rows.first().mid(0, rows.first().size() - 1);
}

// A record found by its key field as an index seek finds it (letter case ignored, a live row
// before one marked deleted, then the same letter case first): the columns asked for, then the
// record state.
std::optional<QVariantList> findRecord(Database &db, const QString &table, const QString &keyField,
                                       const QString &columns, const QString &key)
{
    // The statement's text is made once per table, key field and columns: a save seeks thousands
    // of records.
    struct Shape
    {
        QString table;
        QString keyField;
        QString columns;
        bool operator==(const Shape &) const = default;
    };
    struct ShapeHash
    {
        size_t operator()(const Shape &s) const { return qHashMulti(0, s.table, s.keyField, s.columns); }
    };
    static std::unordered_map<Shape, QString, ShapeHash> texts;
    QString &sql = texts[Shape{table, keyField, columns}];
    if (sql.isEmpty()) {
        sql = QString("SELECT %1, recstate, \"%3\" FROM \"%2\" WHERE \"%3\" = ?1 COLLATE NOCASE ORDER BY rowid")
                  .arg(columns, table, keyField);
    }
    // Read straight from the statement, stopping at a live row of the same letter case.
    const QByteArray keyBytes = key.toUtf8();
    RawQuery query(db, sql);
    query.bindUtf8(1, keyBytes);
    const int count = query.columnCount() - 2; // the columns asked for
    std::optional<QVariantList> best;
    int bestRank = 4;
    while (bestRank > 0 && query.step()) {
        const QVariant state = query.value(count);
        const bool sameCase = query.bytes(count + 1) == QByteArrayView(keyBytes);
        const int rank = (isLive(state) ? 0 : 2) + (sameCase ? 0 : 1);
        if (rank >= bestRank)
            continue;
        bestRank = rank;
        QVariantList row;
        row.reserve(count + 1);
        for (int i = 0; i < count; ++i)
            row.append(query.value(i));
        row.append(state);
        best = std::move(row);
    }
    return best;
}

struct KpiClassRow
{
    const char *keyWord;
    const char *className;
};

constexpr KpiClassRow kKpiClasses[] = {
    {"Economic", "KPI Economic"}, {"Effective", "KPI Effective"}, {"Efficient", "KPI Efficient"},
    {"Evolve", "KPI Evolve"},     {"Spare 1", "Spare1"},          {"Spare 2", "Spare2"},
};

QString classOfKeyWord(const QString &keyWord)
{
    for (const KpiClassRow &row : kKpiClasses) {
        if (keyWord == QLatin1String(row.keyWord))
            return QString::fromLatin1(row.className);
    }
    return {};
}

// The KPI classes of the quadrants met during one call, read once.
class KpiClasses
{
public:
    QString classOf(const QString &quadrant)
    {
        auto it = m_cache.constFind(quadrant);
        if (it == m_cache.constEnd())
            it = m_cache.insert(quadrant, StrategyMapStore::kpiClass(quadrant));
        return *it;
    }

private:
    QHash<QString, QString> m_cache;
};

struct WalkDef
{
    const char *table;
    const char *key;
    const char *far;
    FarLookup lookup = {};
    bool drawsFar = true; // the far field's own text names the symbol drawn
};

FarLookup withTrim(FarLookup lookup, bool trimmed)
{
    lookup.trimmed = trimmed;
    return lookup;
}

WalkDef walkOf(MapGenerator g)
{
    const FarLookup kKpiClassOf{"kpis", "Name", "quadrant", false};
    const FarLookup kKpi{"kpis", "Name", "Name, quadrant", true};
    const FarLookup kDept{"departments", "dept_title", "dept_title, layer_desc", false};
    // Only whether the far end's record is live: the end is drawn by the link's own text.
    const FarLookup kProcess{"process", "process_name", "process_name", true};
    switch (g) {
    case MapGenerator::ChildKpis:
        return {"kpi_link", "parent_kpi", "child_kpi", kKpiClassOf};
    case MapGenerator::ParentKpis:
        return {"kpi_link", "child_kpi", "parent_kpi", kKpiClassOf};
    case MapGenerator::IndicatorDepts:
        return {"zerv", "Name", "dept_title", withTrim(kDept, true), false};
    case MapGenerator::IndicatorProcesses:
        return {"process_kpi", "Name", "process_name", {"process", "process_name", "process_name", true}, false};
    case MapGenerator::IndicatorResources:
        return {"tblResourceCard", "Name", "res_desc", {"resources", "res_desc", "res_desc", true}, false};
    case MapGenerator::DeptParents:
        return {"tblorganisationstructure", "dest_entity", "source_entity", {"departments", "dept_title", "layer_desc"}};
    case MapGenerator::DeptChildren:
        return {"tblorganisationstructure", "source_entity", "dest_entity", withTrim(kDept, true)};
    case MapGenerator::DeptObjectives:
        return {"dept_objective",
                "dept_title",
                "objective_name",
                {"objectives", "objective_name", "objective_name"},
                false};
    case MapGenerator::DeptIndicators:
        return {"zerv", "dept_title", "Name", kKpi, false};
    case MapGenerator::DeptProcesses:
        return {"dept_process", "dept_title", "process_name", kProcess};
    case MapGenerator::ObjectiveDepts:
        return {"dept_objective", "objective_name", "dept_title", kDept, false};
    case MapGenerator::ObjectiveProcesses:
        return {"process", "objective_name", "process_name"};
    case MapGenerator::ProcessIndicators:
        return {"process_kpi", "process_name", "Name", kKpi, false};
    case MapGenerator::ResourceIndicators:
        return {"tblResourceCard", "res_desc", "Name", kKpi, false};
    case MapGenerator::ProcessDepts:
        return {"dept_process", "process_name", "dept_title", withTrim(kDept, true)};
    case MapGenerator::ProcessSuppliers:
        return {"processsupplier", "process_name", "supplier", withTrim(kDept, true)};
    case MapGenerator::ProcessResources:
        return {"process_resource", "process_name", "res_desc", {"resources", "res_desc", "res_desc", true}};
    case MapGenerator::ResourceProcesses:
        return {"process_resource", "res_desc", "process_name", kProcess};
    case MapGenerator::ProcessCustomers:
        return {"process_customer", "process_name", "customer", {"customer", "customer", "customer", true}};
    case MapGenerator::CustomerProcesses:
        return {"process_customer", "customer", "process_name", kProcess};
    }
    return {"", "", ""};
}

} // namespace

QList<QPair<QString, QString>> StrategyMapStore::perspectives()
{
    QList<QPair<QString, QString>> out;
    for (const QVariantList &row : model().rows(
             QStringLiteral("SELECT quadrant_name, tnname FROM zervquads ORDER BY tnname COLLATE NOCASE, rowid")))
        out.append({textOf(row.at(0)), textOf(row.at(1))});
    return out;
}

QString StrategyMapStore::perspectiveKeyWord(const QString &quadrant)
{
    const QString q = trimSpaces(quadrant);
    if (!classOfKeyWord(q).isEmpty())
        return q;
    for (const auto &row : perspectives()) {
        if (trimSpaces(row.first) == q && !q.isEmpty())
            return trimSpaces(row.second);
    }
    return {};
}

QString StrategyMapStore::kpiClass(const QString &quadrant)
{
    return classOfKeyWord(perspectiveKeyWord(quadrant));
}

bool StrategyMapStore::isKpiClass(const QString &className)
{
    return !classKeyWord(className).isEmpty();
}

QString StrategyMapStore::classKeyWord(const QString &className)
{
    for (const KpiClassRow &row : kKpiClasses) {
        if (className == QLatin1String(row.className))
            return QString::fromLatin1(row.keyWord);
    }
    return {};
}

MapGeneratorRows StrategyMapStore::generatorRows(MapGenerator g, const QString &mainTitle)
{
    Database &db = model();
    const WalkDef walk = walkOf(g);
    MapGeneratorRows result;
    if (!hasRows(db, walk.table))
        return result;
    bool matched = false;
    const QList<WalkedRow> rows = linkRows(db, walk.table, walk.key, walk.far, walk.lookup, trimSpaces(mainTitle),
                                           walk.drawsFar, &matched);
    result.status = matched ? MapGeneratorRows::Found : MapGeneratorRows::NoMatch;
    KpiClasses kpiClasses;

    for (const WalkedRow &row : rows) {
        const QString &far = row.far;
        const auto &farColumns = row.farColumns;
        const bool liveFar = row.hasFar && row.farLive;
        switch (g) {
        case MapGenerator::ChildKpis:
        case MapGenerator::ParentKpis: {
            // A KPI without a live row or a class keeps its place and its link.
            QString cls;
            if (liveFar)
                cls = kpiClasses.classOf(farColumns.at(0));
            result.ends.append({far, cls, liveFar});
            break;
        }
        case MapGenerator::IndicatorDepts:
        case MapGenerator::ObjectiveDepts: {
            if (!liveFar)
                continue;
            const bool supplier = trimSpaces(farColumns.at(1)) == QLatin1String("Supplier");
            result.ends.append(
                {farColumns.at(0), supplier ? QStringLiteral("Supplier") : QStringLiteral("Generic Rectangle"), true});
            break;
        }
        case MapGenerator::IndicatorProcesses:
            if (liveFar)
                result.ends.append({farColumns.at(0), QStringLiteral("Process"), true});
            break;
        case MapGenerator::IndicatorResources:
            if (liveFar)
                result.ends.append({farColumns.at(0), QStringLiteral("Resource"), true});
            break;
        case MapGenerator::DeptParents: {
            // A supplier above the department, or a parent gone from the model, keeps its place.
            QString cls;
            if (liveFar && farColumns.at(0) != QLatin1String("Supplier"))
                cls = QStringLiteral("Generic Rectangle");
            result.ends.append({far, cls, !cls.isEmpty()});
            break;
        }
        case MapGenerator::DeptChildren:
            result.ends.append({far, QStringLiteral("Generic Rectangle"), liveFar});
            break;
        case MapGenerator::DeptObjectives:
            if (liveFar)
                result.ends.append({farColumns.at(0), QStringLiteral("Objective"), true});
            break;
        case MapGenerator::DeptIndicators:
        case MapGenerator::ProcessIndicators:
        case MapGenerator::ResourceIndicators:
            if (!liveFar)
                continue;
            result.ends.append({farColumns.at(0), kpiClasses.classOf(farColumns.at(1)), true});
            break;
        case MapGenerator::DeptProcesses:
        case MapGenerator::ResourceProcesses:
        case MapGenerator::CustomerProcesses:
            result.ends.append({far, QStringLiteral("Process"), liveFar});
            break;
        case MapGenerator::ObjectiveProcesses:
            // The walked row is the process's own, live.
            result.ends.append({far, QStringLiteral("Process"), true});
            break;
        case MapGenerator::ProcessDepts:
        case MapGenerator::ProcessSuppliers: {
            // A department gone from the model leaves no trace; one of another layer keeps its place.
            if (!liveFar)
                continue;
            const bool suppliers = g == MapGenerator::ProcessSuppliers;
            const QString layer = suppliers ? QStringLiteral("Supplier") : QStringLiteral("Internal Dept");
            const bool drawn = trimSpaces(farColumns.at(1)) == layer;
            const QString key = suppliers ? farColumns.at(0) : far;
            const QString cls = suppliers ? QStringLiteral("Supplier") : QStringLiteral("Generic Rectangle");
            result.ends.append({key, drawn ? cls : QString(), drawn});
            break;
        }
        case MapGenerator::ProcessResources:
            result.ends.append({far, QStringLiteral("Resource"), liveFar});
            break;
        case MapGenerator::ProcessCustomers:
            result.ends.append({far, QStringLiteral("Customer"), liveFar});
            break;
        }
    }
    // A process's objective, live now, is one the map stands for, and so is the process its link
    // names: the save will not bring them back once another user removes them.
    for (MapFarEnd &end : result.ends) {
        if (end.recordLive && end.className == QLatin1String("Process")) {
            end.linkHeldRows.append(heldRowKey(QStringLiteral("process"), end.key));
            const QString objective = cutTo(trimSpaces(end.key), StrategyMapStore::ObjectiveNameWidth);
            const auto row = findRecord(db, "objectives", "objective_name", "rowid", objective);
            if (row && isLive(row->at(1)))
                end.heldRows.append(heldRowKey(QStringLiteral("objectives"), objective));
        }
    }
    return result;
}

bool StrategyMapStore::findProcess(const QString &name, QString *parentProcess, bool *live)
{
    const auto row = findRecord(model(), "process", "process_name", "parent_process", name);
    if (!row)
        return false;
    *parentProcess = textOf(row->at(0));
    *live = isLive(row->at(1));
    return true;
}

bool StrategyMapStore::hasObjective(const QString &name)
{
    return findRecord(model(), "objectives", "objective_name", "rowid", trimSpaces(name)).has_value();
}

bool StrategyMapStore::hasKpi(const QString &name)
{
    return findRecord(model(), "kpis", "Name", "rowid", trimSpaces(name)).has_value();
}

QString StrategyMapStore::perspectivePicture(const QString &keyWord)
{
    return textOf(model().scalar("SELECT bitmappath FROM zervquads WHERE tnname = ?1 COLLATE NOCASE "
                                 "ORDER BY tnname COLLATE NOCASE, rowid LIMIT 1",
                                 {keyWord}));
}

namespace {

const QStringList kKpiLinkKeys{"parent_kpi", "child_kpi"};

} // namespace

KpiLinkNotes StrategyMapStore::kpiLinkNotes(const QString &parent, const QString &child)
{
    const QVariantList row = seekLive(model(), "kpi_link", kKpiLinkKeys, {parent, child}, "remarks, datasummary, rowid");
    if (row.isEmpty())
        return {};
    const auto shown = [](const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("."); };
    return {true, shown(row.at(0)), shown(row.at(1)), rowAsShown(QStringLiteral("kpi_link"), row.at(2).toLongLong())};
}

namespace {

// Updates the fields given (none: left as stored) of the row, with recstate "E".
void updateGiven(Database &db, const QString &table, const QVariant &row,
                 const QList<QPair<QString, std::optional<QVariant>>> &fields)
{
    QStringList sets;
    QVariantList params;
    for (const auto &[field, value] : fields) {
        if (value) {
            sets << QStringLiteral("\"%1\" = ?").arg(field);
            params << *value;
        }
    }
    sets << QStringLiteral("recstate = 'E'");
    params << row;
    db.exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), params);
}

std::optional<QVariant> trimmedGiven(const std::optional<QString> &text)
{
    return text ? std::optional<QVariant>(trimSpaces(*text)) : std::nullopt;
}

} // namespace

QString StrategyMapStore::saveKpiLinkNotes(const QString &parent, const QString &child,
                                           const std::optional<QString> &remarks,
                                           const std::optional<QString> &dataSummary,
                                           const std::optional<RecordValues> &shown)
{
    if (!namesSomething(parent) || !namesSomething(child))
        throw DbError(QStringLiteral("The link names no KPI at one of its ends."));
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QVariant row = seekLive(db, "kpi_link", kKpiLinkKeys, {trimSpaces(parent), trimSpaces(child)}).value(0);
    refuseRowChangedSinceShown(QStringLiteral("kpi_link"), row.toLongLong(), shown);
    QString state;
    if (row.isValid()) {
        state = "E";
        updateGiven(db, "kpi_link", row,
                    {{"remarks", trimmedGiven(remarks)}, {"datasummary", trimmedGiven(dataSummary)}});
    } else {
        state = "A";
        db.exec("INSERT INTO kpi_link (parent_kpi, child_kpi, remarks, datasummary, recstate) "
                "VALUES (?1, ?2, ?3, ?4, 'A')",
                {trimSpaces(parent), trimSpaces(child), trimSpaces(remarks.value_or(QString())),
                 trimSpaces(dataSummary.value_or(QString()))});
    }
    transaction.commit();
    return state;
}

namespace {

QVariant supplierRow(Database &db, const QString &top, const QString &process, const QString &supplier)
{
    return seekLive(db, "processsupplier", {"parent_process", "process_name", "supplier"}, {top, process, supplier})
        .value(0);
}

} // namespace

SupplierLinkNotes StrategyMapStore::supplierLink(const QString &topProcess, const QString &process,
                                                 const QString &supplier)
{
    Database &db = model();
    const QVariant row = supplierRow(db, topProcess, process, supplier);
    SupplierLinkNotes notes;
    if (!row.isValid())
        return notes;
    notes.row = rowAsShown(QStringLiteral("processsupplier"), row.toLongLong());
    const QVariantList r
        = db.rows("SELECT servicedescription, deliverydescription, deliveryperiod, address1, address2, "
                  "address3, address4, address5 FROM processsupplier WHERE rowid = ?1",
                  {row})
              .value(0);
    const auto shown = [&](int i) {
        return r.at(i).isValid() && !r.at(i).isNull() ? r.at(i).toString() : QStringLiteral("?");
    };
    notes.found = true;
    notes.serviceDescription = shown(0);
    notes.deliveryDescription = shown(1);
    notes.deliveryPeriod = shown(2);
    for (int i = 0; i < 5; ++i)
        notes.address[i] = shown(3 + i);
    return notes;
}

QString StrategyMapStore::saveSupplierLink(const QString &topProcess, const QString &process, const QString &supplier,
                                           const QString &department, const SupplierLinkSave &save)
{
    if (!namesSomething(topProcess) || !namesSomething(process) || !namesSomething(supplier))
        throw DbError(QStringLiteral("The link names no process or no supplier."));
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QVariant row = supplierRow(db, topProcess, process, supplier);
    refuseRowChangedSinceShown(QStringLiteral("processsupplier"), row.toLongLong(), save.shown);
    QList<QPair<QString, std::optional<QVariant>>> fields{{"servicedescription", save.serviceDescription},
                                                          {"deliverydescription", save.deliveryDescription},
                                                          {"deliveryperiod", save.deliveryPeriod}};
    for (int i = 0; i < 5; ++i) {
        const std::optional<QString> line = save.address.value(i);
        fields.append({QStringLiteral("address%1").arg(i + 1),
                       line ? std::optional<QVariant>(cutTo(trimSpaces(*line), 30)) : std::nullopt});
    }
    QString state;
    if (row.isValid()) {
        state = "E";
        updateGiven(db, "processsupplier", row, fields);
    } else {
        state = "A";
        QVariantList values;
        for (const auto &field : std::as_const(fields))
            values << field.second.value_or(QStringLiteral("?"));
        values << topProcess << process << supplier << department;
        db.exec("INSERT INTO processsupplier (servicedescription, deliverydescription, deliveryperiod, address1, "
                "address2, address3, address4, address5, parent_process, process_name, supplier, dept_title, recstate) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 'A')",
                values);
    }
    transaction.commit();
    return state;
}

namespace {

QVariant processKpiRow(Database &db, const QString &top, const QString &process, const QString &kpi)
{
    return seekLive(db, "process_kpi", {"parent_process", "process_name", "Name"}, {top, process, kpi}).value(0);
}

} // namespace

QString StrategyMapStore::processKpiNotes(const QString &topProcess, const QString &process, const QString &kpi,
                                          bool *found, RecordValues *shown)
{
    Database &db = model();
    const QVariant row = processKpiRow(db, topProcess, process, kpi);
    *found = row.isValid();
    if (shown)
        *shown = rowAsShown(QStringLiteral("process_kpi"), row.toLongLong());
    if (!row.isValid())
        return QStringLiteral("?");
    const QVariant remarks = db.scalar("SELECT remarks FROM process_kpi WHERE rowid = ?1", {row});
    return remarks.isValid() && !remarks.isNull() ? remarks.toString() : QStringLiteral("?");
}

QString StrategyMapStore::saveProcessKpiNotes(const QString &topProcess, const QString &process, const QString &kpi,
                                              const QString &department, const std::optional<QString> &remarks,
                                              const std::optional<RecordValues> &shown)
{
    if (!namesSomething(topProcess) || !namesSomething(process) || !namesSomething(kpi))
        throw DbError(QStringLiteral("The link names no process or no KPI."));
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QVariant row = processKpiRow(db, topProcess, process, kpi);
    refuseRowChangedSinceShown(QStringLiteral("process_kpi"), row.toLongLong(), shown);
    QString state;
    if (row.isValid()) {
        state = "E";
        updateGiven(db, "process_kpi", row, {{"remarks", remarks ? std::optional<QVariant>(*remarks) : std::nullopt}});
    } else {
        state = "A";
        db.exec("INSERT INTO process_kpi (parent_process, process_name, Name, dept_title, remarks, recstate) "
                "VALUES (?1, ?2, ?3, ?4, ?5, 'A')",
                {topProcess, process, kpi, department, trimSpaces(remarks.value_or(QString()))});
    }
    transaction.commit();
    return state;
}

bool StrategyMapStore::registerDocument(const QString &name, const QString &path, const QString &webPath,
                                        const QString &synopsis, const QString &linkedTo, const QString &linkedBy)
{
    const QString key = trimSpaces(name);
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String("New Doc"))
        throw DbError(QStringLiteral("Please give the document a model name."));
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    if (db.scalar("SELECT rowid FROM tblDocumentList WHERE DocumentName = ?1 COLLATE NOCASE LIMIT 1", {key}).isValid())
        return false;
    const QDate today = QDate::currentDate();
    // The file's extension and the day it was registered.
    const QString reference = trimSpaces(trimSpaces(path).right(3).toUpper()
                                         + QLocale().toString(today, QLocale::ShortFormat));
    db.exec("INSERT INTO tblDocumentList (DocumentName, documentmodelname, documentpath, webpath, synopsis, "
            "documentreference, dateontomodel, LinkedTo, linkedby, publishtoweb, recstate) "
            "VALUES (?1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 'A')",
            {key, trimSpaces(path), trimSpaces(webPath), trimSpaces(synopsis), reference, today, trimSpaces(linkedTo),
             cutTo(trimSpaces(linkedBy), 50)});
    transaction.commit();
    return true;
}

QStringList StrategyMapStore::deliveryPeriods()
{
    QStringList out;
    for (const QVariantList &r :
         model().rows("SELECT series_name FROM series ORDER BY series_name COLLATE NOCASE, rowid")) {
        if (!r.at(0).isValid() || r.at(0).isNull())
            continue;
        const QString name = trimSpaces(r.at(0).toString());
        if (name != QLatin1String(".") && name != QLatin1String("?"))
            out.append(name);
    }
    return out;
}

bool StrategyMapStore::departmentAddresses(const QString &title, QVariant *mail, QVariant *web)
{
    const auto row = findRecord(model(), "departments", "dept_title", "e_mail, depturl", title);
    if (!row)
        return false;
    *mail = row->at(0);
    *web = row->at(1);
    return true;
}

// --- Link removal ------------------------------------------------------------------------------

namespace {

// Marks the first row (index order) of the key "D"; answers whether one was marked.
bool flagRow(Database &db, const QString &table, const QString &first, const QString &second, const QString &firstValue,
             const QString &secondValue)
{
    const QVariant row
        = db.scalar(QString("SELECT rowid FROM \"%1\" WHERE \"%2\" = ?1 COLLATE NOCASE AND \"%3\" = ?2 COLLATE NOCASE "
                            "ORDER BY \"%2\" COLLATE NOCASE, \"%3\" COLLATE NOCASE, rowid LIMIT 1")
                        .arg(table, first, second),
                    {trimSpaces(firstValue), trimSpaces(secondValue)});
    if (!row.isValid())
        return false;
    db.exec(QString("UPDATE \"%1\" SET recstate = 'D' WHERE rowid = ?1").arg(table), {row});
    return true;
}

bool isDeptClass(const QString &c)
{
    return c == QLatin1String("Generic Rectangle") || c == QLatin1String("Supplier");
}

} // namespace

bool StrategyMapStore::removeLink(const MapLinkRow &link)
{
    Database &db = session().writableDatabase();
    const QString s = trimSpaces(link.sourceClass);
    const QString d = trimSpaces(link.destClass);
    const QString src = trimSpaces(link.sourceText);
    const QString dst = trimSpaces(link.destText);
    Database::Transaction transaction(db);
    bool written = false;
    if (s == QLatin1String("Process")) {
        if (d == QLatin1String("Generic Rectangle"))
            written = flagRow(db, "dept_process", "dept_title", "process_name", dst, src);
    } else if (s == QLatin1String("Customer")) {
        if (d == QLatin1String("Process"))
            written = flagRow(db, "process_customer", "process_name", "customer", dst, src);
    } else if (s == QLatin1String("Resource")) {
        if (d == QLatin1String("Process"))
            written = flagRow(db, "process_resource", "process_name", "res_desc", dst, src);
    } else if (s == QLatin1String("Objective")) {
        if (d == QLatin1String("Generic Rectangle")) {
            written = flagRow(db, "dept_objective", "dept_title", "objective_name", dst, src);
        } else if (d == QLatin1String("Process")) {
            // The link stands for the process's objective, not for a row of a link table.
            const QVariant row = seekLive(db, "process", {"process_name"}, {dst}).value(0);
            if (row.isValid())
                written = db.exec("UPDATE process SET objective_name = '.' WHERE rowid = ?1 "
                                  "AND trim(objective_name) = ?2",
                                  {row, src})
                          > 0;
        }
    } else if (s == QLatin1String("Generic Rectangle")) {
        if (d == QLatin1String("Objective"))
            written = flagRow(db, "dept_objective", "dept_title", "objective_name", src, dst);
        else if (isDeptClass(d))
            written = flagRow(db, "tblorganisationstructure", "source_entity", "dest_entity", src, dst);
    } else if (s == QLatin1String("Supplier")) {
        if (d == QLatin1String("Process"))
            written = flagRow(db, "processsupplier", "process_name", "supplier", dst, src);
    } else if (d == QLatin1String("Generic Rectangle")) {
        written = flagRow(db, "zerv", "Name", "dept_title", src, dst);
    } else if (d == QLatin1String("Process")) {
        written = flagRow(db, "process_kpi", "process_name", "Name", dst, src);
    } else if (d == QLatin1String("Resource")) {
        written = flagRow(db, "tblResourceCard", "Name", "res_desc", src, dst);
    } else {
        written = flagRow(db, "kpi_link", "parent_kpi", "child_kpi", src, dst);
    }
    transaction.commit();
    return written;
}

// --- Save ----------------------------------------------------------------------------------------

MapLinkKind StrategyMapStore::linkKind(const QString &sourceClass, const QString &destClass)
{
    const QString s = trimSpaces(sourceClass);
    const QString d = trimSpaces(destClass);
    const bool sKpi = isKpiClass(s);
    if (isDeptClass(d)) {
        return sKpi || isDeptClass(s) || s == QLatin1String("Objective") ? MapLinkKind::Written
                                                                         : MapLinkKind::Unsupported;
    }
    if (isKpiClass(d))
        return sKpi ? MapLinkKind::Written : MapLinkKind::Unsupported;
    if (d == QLatin1String("Process")) {
        return isDeptClass(s) || s == QLatin1String("Objective") || s == QLatin1String("Customer")
                   ? MapLinkKind::Written
                   : MapLinkKind::Unsupported;
    }
    if (d == QLatin1String("Resource"))
        return sKpi || s == QLatin1String("Process") ? MapLinkKind::Written : MapLinkKind::Unsupported;
    return MapLinkKind::Ignored;
}

namespace {

// The find-or-add writers, inside the save's transaction. Each notes the key of a row it added
// or revived.
class MapWriter
{
    // Links sharing one end from which their rows are read at once, and at most how many rows
    // per link that read may take.
    static constexpr int GroupFrom = 16;
    static constexpr int GroupRowsPerLink = 8;

    struct LinkGroup
    {
        bool checked = false;
        bool read = false;
        QHash<QString, QVariantList> rows; // by the other end's NOCASE form
    };

public:
    MapWriter(Database &db, bool processesAreObjectives, bool departmentsOwnProcesses,
              const QList<MapSymbolRow> &symbols, const QList<MapLinkRow> &links)
        : m_db(db)
        , m_processesAreObjectives(processesAreObjectives)
        , m_departmentsOwnProcesses(departmentsOwnProcesses)
        , m_groupsAt(db.changeCounter())
    {
        for (const MapSymbolRow &symbol : symbols) {
            for (const QString &row : symbol.heldRows)
                m_held.insert(row);
        }
        for (const MapLinkRow &link : links) {
            ++m_endCounts[noCaseOf(trimSpaces(link.sourceText))];
            ++m_endCounts[noCaseOf(trimSpaces(link.destText))];
            for (const QString &row : link.heldRows)
                m_held.insert(row);
        }
    }

    QStringList changed;
    QSet<QString> gone; // drawn names of what another user renamed, deleted or removed since
    // The other rows the symbol or link last written stands for now.
    QStringList heldNow;

    // A symbol the map drew from a record, still named as drawn, whose record is no longer live:
    // another user renamed, deleted or removed it since. It is told, and neither it nor a link
    // to it is written.
    bool goneSince(const QString &className, const QString &text, const QString &drawnFrom)
    {
        const QString drawn = trimSpaces(drawnFrom);
        if (drawn.isEmpty() || noCaseKey(drawn) != noCaseKey(text))
            return false;
        const auto [table, field, width] = recordOf(className);
        if (table.isEmpty())
            return false;
        const auto row = findRecord(m_db, table, field, QStringLiteral("rowid"), cutTo(text, width));
        if (row && isLive(row->at(1)))
            return false;
        gone.insert(drawn);
        m_goneEnds.insert(noCaseKey(drawn));
        return true;
    }

    // Answers whether the model now holds the symbol's record live.
    bool symbol(const QString &className, const QString &text)
    {
        heldNow.clear();
        if (className == QLatin1String("Generic Rectangle"))
            return department(text, QStringLiteral("Internal Dept"));
        if (className == QLatin1String("Supplier"))
            return department(text, QStringLiteral("Supplier"));
        if (className == QLatin1String("Resource"))
            return record(QStringLiteral("resources"), QStringLiteral("res_desc"),
                          cutTo(text, StrategyMapStore::RecordNameWidth), Revive::Resource);
        if (className == QLatin1String("Customer"))
            return record(QStringLiteral("customer"), QStringLiteral("customer"),
                          cutTo(text, StrategyMapStore::RecordNameWidth), Revive::Customer);
        if (className == QLatin1String("Objective"))
            return objective(text, Revive::Recall);
        if (className == QLatin1String("Process"))
            return process(text);
        if (StrategyMapStore::isKpiClass(className))
            return kpi(text, StrategyMapStore::classKeyWord(className));
        return false;
    }

    // Answers whether the model now holds what the link stands for, live.
    bool link(const MapLinkRow &l)
    {
        const QString s = trimSpaces(l.sourceClass);
        const QString d = trimSpaces(l.destClass);
        const QString src = trimSpaces(l.sourceText);
        const QString dst = trimSpaces(l.destText);
        const bool sKpi = StrategyMapStore::isKpiClass(s);
        heldNow.clear();
        m_linkHeld = l.heldRows;
        // No link is written to a symbol the save passed over.
        if (!m_goneEnds.isEmpty() && (m_goneEnds.contains(noCaseKey(src)) || m_goneEnds.contains(noCaseKey(dst))))
            return false;
        m_drawnLink = l.drawn;
        m_linkName = QStringLiteral("the link from %1 to %2").arg(src, dst);
        if (isDeptClass(d)) {
            if (sKpi)
                return linkRow(QStringLiteral("zerv"), {QStringLiteral("Name"), QStringLiteral("dept_title")},
                               {cutTo(src, 200), cutTo(dst, 200)},
                               {{QStringLiteral("quadrant"), StrategyMapStore::classKeyWord(s)}}, QStringLiteral("E"));
            if (isDeptClass(s))
                return linkRow(QStringLiteral("tblorganisationstructure"),
                               {QStringLiteral("source_entity"), QStringLiteral("dest_entity")}, {src, dst}, {},
                               QStringLiteral("E"));
            if (s == QLatin1String("Objective")
                && masterExists(QStringLiteral("departments"), QStringLiteral("dept_title"), dst))
                return linkRow(QStringLiteral("dept_objective"),
                               {QStringLiteral("dept_title"), QStringLiteral("objective_name")},
                               {dst, cutTo(src, StrategyMapStore::ObjectiveNameWidth)}, {}, QStringLiteral("A"));
        } else if (StrategyMapStore::isKpiClass(d)) {
            // The KPI names as they stand on the symbols.
            return linkRow(QStringLiteral("kpi_link"), {QStringLiteral("parent_kpi"), QStringLiteral("child_kpi")},
                           {l.sourceText, l.destText}, {}, QStringLiteral("A"));
        } else if (d == QLatin1String("Process")) {
            const auto process = findRecord(m_db, QStringLiteral("process"), QStringLiteral("process_name"),
                                            QStringLiteral("rowid, parent_process, dept_title, objective_name"), dst);
            if (!process)
                return false;
            const QString parent = trimSpaces(textOf(process->at(1)));
            if (isDeptClass(s)) {
                // A supplier's link the model holds as the process's supplier is found there: it
                // places the supplier in no process model.
                if (s == QLatin1String("Supplier") && suppliesProcess(src, dst))
                    return true;
                const bool held = linkRow(QStringLiteral("dept_process"),
                                          {QStringLiteral("dept_title"), QStringLiteral("process_name")}, {src, dst},
                                          {{QStringLiteral("parent_process"), textOf(process->at(1))},
                                           {QStringLiteral("coord_x"), 1000},
                                           {QStringLiteral("coord_y"), 1000}},
                                          QStringLiteral("A"));
                if (m_departmentsOwnProcesses)
                    ownProcess(process->at(0), dst, src);
                return held;
            }
            if (s == QLatin1String("Objective")) {
                // Drawn from the process's objective: one another user changed since stays.
                const QString objective = trimSpaces(textOf(process->at(3)));
                if (m_drawnLink && noCaseKey(objective) != noCaseKey(cutTo(src, StrategyMapStore::ObjectiveNameWidth))) {
                    gone.insert(m_linkName);
                    return false;
                }
                return setProcessObjective(process->at(0), dst, src);
            }
            if (s == QLatin1String("Customer")) {
                return linkRow(QStringLiteral("process_customer"),
                               {QStringLiteral("process_name"), QStringLiteral("customer")}, {dst, src},
                               {{QStringLiteral("parent_process"), parent},
                                {QStringLiteral("dept_title"), trimSpaces(textOf(process->at(2)))},
                                {QStringLiteral("coord_x"), 1000},
                                {QStringLiteral("coord_y"), 1000}},
                               QStringLiteral("A"));
            }
        } else if (d == QLatin1String("Resource")) {
            if (sKpi) {
                if (masterExists(QStringLiteral("resources"), QStringLiteral("res_desc"), dst))
                    return linkRow(QStringLiteral("tblResourceCard"),
                                   {QStringLiteral("Name"), QStringLiteral("res_desc")}, {src, dst},
                                   {{QStringLiteral("quadrant"), StrategyMapStore::classKeyWord(s)},
                                    {QStringLiteral("coordx"), 1000},
                                    {QStringLiteral("coordy"), 1000}},
                                   QStringLiteral("A"));
            } else if (s == QLatin1String("Process")) {
                const auto process = findRecord(m_db, QStringLiteral("process"), QStringLiteral("process_name"),
                                                QStringLiteral("parent_process, dept_title"), src);
                if (!process)
                    return false;
                // Keyed by the process itself, so that each process of a resource gets its row.
                return linkRow(QStringLiteral("process_resource"),
                               {QStringLiteral("process_name"), QStringLiteral("res_desc")}, {src, dst},
                               {{QStringLiteral("parent_process"), trimSpaces(textOf(process->at(0)))},
                                {QStringLiteral("dept_title"), textOf(process->at(1))},
                                {QStringLiteral("coord_x"), 1000},
                                {QStringLiteral("coord_y"), 1000}},
                               QStringLiteral("A"));
            }
        }
        return false;
    }

private:
    enum class Revive { Recall, Resource, Customer, Edit };

    struct RecordTable
    {
        QString table;
        QString field;
        int width = 0;
    };
    // The table, key field and key width of the record a symbol class stands for.
    static RecordTable recordOf(const QString &className)
    {
        if (className == QLatin1String("Generic Rectangle") || className == QLatin1String("Supplier"))
            return {QStringLiteral("departments"), QStringLiteral("dept_title"), StrategyMapStore::RecordNameWidth};
        if (className == QLatin1String("Resource"))
            return {QStringLiteral("resources"), QStringLiteral("res_desc"), StrategyMapStore::RecordNameWidth};
        if (className == QLatin1String("Customer"))
            return {QStringLiteral("customer"), QStringLiteral("customer"), StrategyMapStore::RecordNameWidth};
        if (className == QLatin1String("Objective"))
            return {QStringLiteral("objectives"), QStringLiteral("objective_name"),
                    StrategyMapStore::ObjectiveNameWidth};
        if (className == QLatin1String("Process"))
            return {QStringLiteral("process"), QStringLiteral("process_name"), StrategyMapStore::RecordNameWidth};
        if (StrategyMapStore::isKpiClass(className))
            return {QStringLiteral("kpis"), QStringLiteral("Name"), 255};
        return {};
    }

    // Each answer is kept until the save next writes: a map's links name the same few departments
    // over and over.
    bool masterExists(const QString &table, const QString &field, const QString &key)
    {
        if (m_db.changeCounter() != m_mastersAt) {
            m_masters.clear();
            m_mastersAt = m_db.changeCounter();
        }
        const QString id = table + QChar(0x1f) + key;
        auto it = m_masters.constFind(id);
        if (it == m_masters.constEnd())
            it = m_masters.insert(id, findRecord(m_db, table, field, QStringLiteral("rowid"), key).has_value());
        return *it;
    }

    void note(const QString &key) { changed.append(key); }

    bool suppliesProcess(const QString &supplier, const QString &process)
    {
        const QVariantList row = seekLive(m_db, QStringLiteral("processsupplier"),
                                          {QStringLiteral("process_name"), QStringLiteral("supplier")},
                                          {process, supplier}, QStringLiteral("recstate"));
        return !row.isEmpty() && isLive(row.at(0));
    }

    // A new record's name typed with characters that cannot be seen would read as another's, and
    // one that reads as a held one ("ＭＡＲＧＩＮ" beside "Margin") is that one's.
    static void refuseInvisible(const QString &name)
    {
        if (const QString why = invisibleKeyRefusal(name); !why.isEmpty())
            throw DbError(trimSpaces(name) + QStringLiteral(": ") + why);
    }
    static void refuseNew(const QString &table, const QString &field, const QString &name)
    {
        refuseInvisible(name);
        if (const QString why = heldKeyRefusal(table, field, name, 0); !why.isEmpty())
            throw DbError(why);
    }

    // Finds the record by its key; adds it ("A") when missing; a row marked "D" is revived.
    // Answers whether the record is live now.
    bool record(const QString &table, const QString &field, const QString &name, Revive revive,
                const QList<QPair<QString, QVariant>> &extra = {})
    {
        const auto row = findRecord(m_db, table, field, QStringLiteral("rowid"), name);
        if (!row) {
            refuseNew(table, field, name);
            insert(table, {{field, name}}, extra);
            note(name);
            return true;
        }
        if (isLive(row->at(1)))
            return true;
        CascadeResult result = CascadeResult::Done;
        switch (revive) {
        case Revive::Recall:
            result = table == QLatin1String("departments") ? RecallDepartment(name) : RecallObjective(name);
            break;
        case Revive::Resource:
            result = RecallResource(name);
            break;
        case Revive::Customer:
            m_db.exec(QString("UPDATE \"%1\" SET \"%2\" = ?1, recstate = 'E' WHERE rowid = ?2").arg(table, field),
                      {name, row->at(0)});
            break;
        case Revive::Edit:
            m_db.exec(QString("UPDATE \"%1\" SET recstate = 'E' WHERE rowid = ?1").arg(table), {row->at(0)});
            break;
        }
        if (result == CascadeResult::Failed)
            throw DbError(QString("%1 could not be recalled.").arg(name));
        if (result == CascadeResult::Done)
            note(name);
        return result == CascadeResult::Done;
    }

    bool department(const QString &title, const QString &layer)
    {
        return record(QStringLiteral("departments"), QStringLiteral("dept_title"),
                      cutTo(title, StrategyMapStore::RecordNameWidth), Revive::Recall,
                      {{QStringLiteral("layer_desc"), layer}});
    }

    bool objective(const QString &name, Revive revive)
    {
        return record(QStringLiteral("objectives"), QStringLiteral("objective_name"),
                      cutTo(name, StrategyMapStore::ObjectiveNameWidth), revive);
    }

    bool process(const QString &name)
    {
        const QString key = cutTo(name, StrategyMapStore::RecordNameWidth);
        QList<QPair<QString, QVariant>> extra{{QStringLiteral("parent_process"), key},
                                              {QStringLiteral("decomposed"), 0}};
        // Objective names are 70 wide wherever they are kept.
        if (m_processesAreObjectives)
            extra.append({QStringLiteral("objective_name"), cutTo(key, StrategyMapStore::ObjectiveNameWidth)});
        const bool held = record(QStringLiteral("process"), QStringLiteral("process_name"), key, Revive::Edit, extra);
        if (m_processesAreObjectives) {
            // One this map stands for that another user removed or marked "D" since stays so.
            const QString objectiveName = cutTo(name, StrategyMapStore::ObjectiveNameWidth);
            const QString row = heldRowKey(QStringLiteral("objectives"), objectiveName);
            const auto found = findRecord(m_db, QStringLiteral("objectives"), QStringLiteral("objective_name"),
                                          QStringLiteral("rowid"), objectiveName);
            if (m_held.contains(row) && !(found && isLive(found->at(1)))) {
                gone.insert(QStringLiteral("the objective %1").arg(trimSpaces(objectiveName)));
                heldNow.append(row); // and so at every save
            } else if (objective(name, Revive::Edit)) {
                heldNow.append(row);
            }
        }
        return held;
    }

    // A KPI symbol names a KPI: a missing one is added under its perspective's title; one marked
    // deleted is offered for restoring.
    bool kpi(const QString &name, const QString &keyWord)
    {
        const auto row = findRecord(m_db, QStringLiteral("kpis"), QStringLiteral("Name"), QStringLiteral("rowid"), name);
        if (row && isLive(row->at(1)))
            return true;
        if (row) {
            const bool restored = CheckNewKPI(name) == ReAddResult::Restored;
            if (restored)
                note(name);
            return restored;
        }
        refuseNew(QStringLiteral("kpis"), QStringLiteral("Name"), name);
        QString title = keyWord;
        for (const auto &p : StrategyMapStore::perspectives()) {
            if (trimSpaces(p.second) == keyWord)
                title = p.first;
        }
        insert(QStringLiteral("kpis"), {{QStringLiteral("Name"), cutTo(name, 255)}},
               {{QStringLiteral("quadrant"), title}});
        note(name);
        return true;
    }

    // Finds or adds a link row by its two key fields; a row marked "D" gets reviveState. Answers
    // whether the row is live now.
    bool linkRow(const QString &table, const QStringList &keys, const QStringList &values,
                 const QList<QPair<QString, QVariant>> &extra, const QString &reviveState)
    {
        const QVariantList found = seekLink(table, keys, values);
        const QString key = values.at(0) + ' ' + values.at(1);
        // Drawn from a row another user removed or marked deleted since: left so.
        if (m_drawnLink && (found.isEmpty() || !isLive(found.at(1)))) {
            gone.insert(m_linkName);
            return false;
        }
        if (found.isEmpty()) {
            insert(table, {{keys.at(0), values.at(0)}, {keys.at(1), values.at(1)}}, extra);
            const QVariant row = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
            keepGroups(table, values, {row, QStringLiteral("A")});
            note(key);
        } else if (!isLive(found.at(1))) {
            m_db.exec(QString("UPDATE \"%1\" SET recstate = ?1 WHERE rowid = ?2").arg(table),
                      {reviveState, found.at(0)});
            keepGroups(table, values, {found.at(0), reviveState});
            note(key);
        }
        return true;
    }

    // A link row as seekLive finds it (rowid, record state; empty when there is none). Where the
    // map holds many links sharing one end, the table's rows for that end are read at once.
    QVariantList seekLink(const QString &table, const QStringList &keys, const QStringList &values)
    {
        if (m_db.changeCounter() != m_groupsAt) { // written by something the groups do not follow
            m_groups.clear();
            m_groupsAt = m_db.changeCounter();
        }
        const int first = m_endCounts.value(noCaseOf(trimSpaces(values.at(0))));
        const int second = m_endCounts.value(noCaseOf(trimSpaces(values.at(1))));
        const int shared = first >= second ? 0 : 1;
        const int links = std::max(first, second);
        if (links >= GroupFrom) {
            LinkGroup &group = m_groups[groupId(table, shared, values.at(shared))];
            if (!group.checked)
                readGroup(group, table, keys.at(shared), keys.at(1 - shared), values.at(shared), links);
            if (group.read)
                return group.rows.value(noCaseOf(values.at(1 - shared)));
        }
        return seekLive(m_db, table, keys, {values.at(0), values.at(1)}, QStringLiteral("rowid, recstate"));
    }

    // Reads the group unless the table holds far more rows for that end than the map has links.
    void readGroup(LinkGroup &group, const QString &table, const QString &sharedKey, const QString &otherKey,
                   const QString &value, int links)
    {
        group.checked = true;
        const QString where = QString("FROM \"%1\" WHERE \"%2\" = ?1 COLLATE NOCASE").arg(table, sharedKey);
        if (m_db.scalar("SELECT count(*) " + where, {value}).toLongLong() > qint64(links) * GroupRowsPerLink)
            return;
        group.read = true;
        for (const QVariantList &row :
             m_db.rows(QString("SELECT \"%1\", rowid, recstate %2 ORDER BY rowid").arg(otherKey, where), {value})) {
            if (row.at(0).isNull())
                continue; // NULL equals nothing
            // As seekLive answers: the first live row, else the first row.
            QVariantList &answer = group.rows[noCaseKey(row.at(0).toString())];
            if (answer.isEmpty() || (!isLive(answer.at(1)) && isLive(row.at(2))))
                answer = {row.at(1), row.at(2)};
        }
    }

    // After the save's own write of a link row: the groups it belongs to learn its answer.
    void keepGroups(const QString &table, const QStringList &values, const QVariantList &answer)
    {
        for (int shared : {0, 1}) {
            auto it = m_groups.find(groupId(table, shared, values.at(shared)));
            if (it != m_groups.end() && it->read)
                it->rows.insert(noCaseOf(values.at(1 - shared)), answer);
        }
        m_groupsAt = m_db.changeCounter();
    }

    QString groupId(const QString &table, int shared, const QString &value)
    {
        return table + QChar(0x1f) + QChar(u'0' + shared) + QChar(0x1f) + noCaseOf(value);
    }

    // NOCASE forms made once each: a map's links name the same ends over and over.
    const QString &noCaseOf(const QString &text)
    {
        auto it = m_noCase.constFind(text);
        if (it == m_noCase.constEnd())
            it = m_noCase.insert(text, noCaseKey(text));
        return *it;
    }

    void insert(const QString &table, const QList<QPair<QString, QVariant>> &keys,
                const QList<QPair<QString, QVariant>> &extra)
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (const auto &list : {keys, extra}) {
            for (const auto &pair : list) {
                names.append('"' + pair.first + '"');
                marks.append(QString("?%1").arg(values.size() + 1));
                values.append(pair.second);
            }
        }
        names.append(QStringLiteral("recstate"));
        marks.append(QString("?%1").arg(values.size() + 1));
        values.append(QStringLiteral("A"));
        const bool inStep = m_db.changeCounter() == m_groupsAt;
        m_db.exec(QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), values);
        // A link row added here is handed to its groups by linkRow; a record row is in none.
        if (inStep)
            m_groupsAt = m_db.changeCounter();
    }

    // The process and its sub-processes get the value, and recstate "E", as the Part has it: one
    // marked "D" comes back, unless the map stands for it (its link drew or last saved it) and
    // another user removed it or marked it "D" since: that stays so and is told. Answers whether
    // the process itself holds the value now.
    bool forProcessTree(const QVariant &rowId, const QString &process, const QString &field, const QString &value)
    {
        const QList<QVariantList> tree
            = m_db.rows(QStringLiteral("SELECT rowid, process_name, recstate FROM process WHERE rowid = ?1 "
                                       "OR (%1 AND rtrim(parent_process) = ?2)")
                            .arg(keyRange(QStringLiteral("parent_process"), QStringLiteral("?2"))),
                        {rowId, process});
        QSet<QString> found;
        bool topHeld = false;
        const bool inStep = m_db.changeCounter() == m_groupsAt;
        for (const QVariantList &row : tree) {
            const QString name = trimSpaces(textOf(row.at(1)));
            const QString key = heldRowKey(QStringLiteral("process"), name);
            found.insert(key);
            if (!isLive(row.at(2)) && m_held.contains(key)) {
                gone.insert(QStringLiteral("the process %1").arg(name));
                heldNow.append(key); // and so at every save
                continue;
            }
            m_db.exec(QString("UPDATE process SET \"%1\" = ?1, recstate = 'E' WHERE rowid = ?2").arg(field),
                      {value, row.at(0)});
            heldNow.append(key);
            topHeld = topHeld || row.at(0).toLongLong() == rowId.toLongLong();
        }
        // One of the tree this map stood for that another user removed since is told too.
        for (const QString &key : std::as_const(m_linkHeld)) {
            if (key.startsWith(QStringLiteral("process") + QChar(0x1f)) && !found.contains(key))
                gone.insert(QStringLiteral("a sub-process of %1").arg(trimSpaces(process)));
        }
        if (inStep) // process rows are in no group
            m_groupsAt = m_db.changeCounter();
        return topHeld;
    }

    bool ownProcess(const QVariant &rowId, const QString &process, const QString &dept)
    {
        return forProcessTree(rowId, process, QStringLiteral("dept_title"), dept);
    }

    bool setProcessObjective(const QVariant &rowId, const QString &process, const QString &objective)
    {
        return forProcessTree(rowId, process, QStringLiteral("objective_name"),
                              cutTo(objective, StrategyMapStore::ObjectiveNameWidth));
    }

    Database &m_db;
    QSet<QString> m_held;     // the other rows the map's symbols and links stand for
    QStringList m_linkHeld;   // those of the link being written
    QSet<QString> m_goneEnds; // NOCASE forms of the names in gone
    bool m_drawnLink = false; // the link being written was drawn from a row
    QString m_linkName;       // and how it is told
    QHash<QString, bool> m_masters;
    quint64 m_mastersAt = 0;
    bool m_processesAreObjectives;
    bool m_departmentsOwnProcesses;
    QHash<QString, int> m_endCounts; // links per end text (trimmed, NOCASE form)
    QHash<QString, QString> m_noCase;
    QHash<QString, LinkGroup> m_groups;
    quint64 m_groupsAt;
};

} // namespace

MapSaveResult StrategyMapStore::save(const QList<MapSymbolRow> &symbols, const QList<MapLinkRow> &links,
                                     bool processesAreObjectives, bool departmentsOwnProcesses)
{
    Database &db = session().writableDatabase();
    MapSaveResult result;
    // The recall steps' questions are asked before the transaction; each run reads the model afresh.
    writeAskingFirst([&] {
        Database::Transaction transaction(db);
        MapWriter writer(db, processesAreObjectives, departmentsOwnProcesses, symbols, links);
        result = MapSaveResult{};
        for (int i = 0; i < symbols.size(); ++i) {
            const MapSymbolRow &symbol = symbols.at(i);
            const QString text = trimSpaces(symbol.text);
            if (symbol.userId >= 20000000 || text.isEmpty() || text == QLatin1String("?"))
                continue;
            const QString className = trimSpaces(symbol.className);
            writer.heldNow.clear();
            if (!writer.goneSince(className, text, symbol.drawnFrom) && writer.symbol(className, text))
                result.heldSymbols.insert(i);
            result.symbolRows.insert(i, writer.heldNow);
        }
        for (int i = 0; i < links.size(); ++i) {
            const MapLinkRow &link = links.at(i);
            if (linkKind(link.sourceClass, link.destClass) != MapLinkKind::Written)
                continue;
            if (writer.link(link))
                result.heldLinks.insert(i);
            result.linkRows.insert(i, writer.heldNow);
        }
        transaction.commit();
        result.changedKeys = writer.changed;
        result.goneSince = writer.gone;
    });
    return result;
}

} // namespace zerv
