#include "pads/processmodel/processpadsaverows.h"

#include "platform/database.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QHash>

#include <memory>
#include <vector>

namespace zerv::padrows {

namespace {

QString where(const Key &key, QVariantList &params)
{
    QStringList terms;
    for (const KeyField &k : key) {
        terms << QStringLiteral("\"%1\" = ? COLLATE NOCASE").arg(QLatin1String(k.field));
        params << k.value;
    }
    return terms.join(QStringLiteral(" AND "));
}

// The row the key finds: the first live one, else the first marked "D". Two index probes rather
// than an ordered pick, which would sort in a temporary table on every call.
QString pickedRow(const char *table, const Key &key, bool hasState, QVariantList &params)
{
    const QString t = QLatin1String(table);
    if (!hasState)
        return QStringLiteral("(SELECT min(_rowid_) FROM \"%1\" WHERE %2)").arg(t, where(key, params));
    const QString live = where(key, params);
    const QString any = where(key, params);
    return QStringLiteral("coalesce((SELECT min(_rowid_) FROM \"%1\" WHERE %2 AND (recstate IS NULL OR trim(recstate) "
                          "<> 'D')), (SELECT min(_rowid_) FROM \"%1\" WHERE %3))")
        .arg(t, live, any);
}

// A key value as the indexes compare it: letter case ignored for A to Z only.
// The fields of one key joined, each folded and ended by a separator no typed name holds.
constexpr QChar kEndOfField = QChar(0);

bool isDeleted(const QString &state)
{
    return state == QLatin1String("D");
}

struct FoundRow
{
    qint64 rowId = 0;
    QString state; // trimmed
};

// The rows of one table in one scope, by their key fields (the scope field left out).
struct KeyRows
{
    QString table;
    QStringList fields;
    bool scoped = false;
    QString scope; // the scope field's value, folded
    QHash<QString, FoundRow> rows;
    QHash<QStringList, QString> updates; // the rewrite statement by the fields it sets

    // The key's values past the scope (its fields in this set's order, as setFor matched them).
    QString keyOf(const Key &key) const
    {
        QString out;
        for (qsizetype i = scoped ? 1 : 0; i < key.size(); ++i) {
            appendNoCaseKey(out, key.at(i).value.toString());
            out += kEndOfField;
        }
        return out;
    }
    // The same of a row given by its fields and values; none when a key field is missing or
    // null (such a row is never found).
    std::optional<QString> keyOf(const QStringList &names, const QVariantList &values) const
    {
        QString out;
        for (qsizetype i = scoped ? 1 : 0; i < fields.size(); ++i) {
            const qsizetype at = names.indexOf(fields.at(i));
            if (at < 0 || !values.at(at).isValid())
                return std::nullopt;
            appendNoCaseKey(out, values.at(at).toString());
            out += kEndOfField;
        }
        return out;
    }
    // Keeps the row a seek finds: the first live one, else the first marked "D" (rows come in
    // the order of their row keys).
    void offer(const QString &key, const FoundRow &row)
    {
        const auto it = rows.find(key);
        if (it == rows.end())
            rows.insert(key, row);
        else if (isDeleted(it->state) && !isDeleted(row.state))
            *it = row;
    }
};

struct Walk
{
    Database *db = nullptr;
    std::vector<std::unique_ptr<KeyRows>> sets;
    Walk *outer = nullptr;
};

Walk *activeWalk = nullptr;

Walk *walkOn(Database &db)
{
    return activeWalk && activeWalk->db == &db ? activeWalk : nullptr;
}

QStringList namesOf(const Key &key)
{
    QStringList names;
    for (const KeyField &k : key)
        names << QLatin1String(k.field);
    return names;
}

bool complete(const Key &key)
{
    for (const KeyField &k : key) {
        if (!k.value.isValid())
            return false;
    }
    return true;
}

KeyRows *existingSet(Walk &walk, const char *table, const Key &key)
{
    const QLatin1String t(table);
    const bool scoped = key.size() > 1;
    std::optional<QString> scope;
    for (const auto &set : walk.sets) {
        if (set->table != t || set->scoped != scoped || set->fields.size() != key.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < key.size() && same; ++i)
            same = set->fields.at(i) == QLatin1String(key.at(i).field);
        if (!same)
            continue;
        if (scoped) {
            if (!scope)
                scope = noCaseKey(key.first().value.toString());
            if (set->scope != *scope)
                continue;
        }
        return set.get();
    }
    return nullptr;
}

// The set of the key's table and scope, read in one statement the first time it is asked for.
KeyRows &setFor(Walk &walk, const char *table, const Key &key)
{
    if (KeyRows *set = existingSet(walk, table, key))
        return *set;
    auto set = std::make_unique<KeyRows>();
    set->table = QLatin1String(table);
    set->fields = namesOf(key);
    set->scoped = key.size() > 1;
    QStringList columns;
    for (const QString &f : set->fields)
        columns << QLatin1Char('"') + f + QLatin1Char('"');
    QString sql = QStringLiteral("SELECT _rowid_, %1, recstate FROM \"%2\"").arg(columns.join(QStringLiteral(", ")), set->table);
    QVariantList params;
    if (set->scoped) {
        set->scope = noCaseKey(key.first().value.toString());
        sql += QStringLiteral(" WHERE \"%1\" = ? COLLATE NOCASE").arg(set->fields.first());
        params << key.first().value;
    }
    sql += QStringLiteral(" ORDER BY _rowid_");
    // Read straight from the statement: a walk may read thousands of rows here.
    try {
        SQLite::Statement &st = walk.db->prepare(sql);
        StatementScope scope(st);
        for (qsizetype i = 0; i < params.size(); ++i)
            bindVariant(st, int(i + 1), params.at(i));
        const int first = set->scoped ? 2 : 1;
        const int stateColumn = int(set->fields.size()) + 1;
        QString key;
        while (st.executeStep()) {
            key.clear();
            bool complete = true;
            for (int c = first; c < stateColumn && complete; ++c) {
                const SQLite::Column column = st.getColumn(c);
                complete = !column.isNull();
                appendNoCaseKey(key, QString::fromUtf8(column.getText(), column.getBytes()));
                key += kEndOfField;
            }
            if (!complete)
                continue;
            const SQLite::Column state = st.getColumn(stateColumn);
            set->offer(key, {st.getColumn(0).getInt64(),
                             trimSpaces(QString::fromUtf8(state.getText(), state.getBytes()))});
        }
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e);
    }
    walk.sets.push_back(std::move(set));
    return *walk.sets.back();
}

void dropOthers(Walk &walk, const QString &table, const KeyRows *keep)
{
    std::erase_if(walk.sets, [&](const std::unique_ptr<KeyRows> &set) {
        return set.get() != keep && set->table == table;
    });
}

bool rewriteIn(Walk &walk, KeyRows &set, const Key &key, const QStringList &fields, const QVariantList &values)
{
    const auto it = set.rows.find(set.keyOf(key));
    if (it == set.rows.end())
        return false;
    auto sql = set.updates.find(fields);
    if (sql == set.updates.end()) {
        QStringList sets;
        for (const QString &f : fields)
            sets << QStringLiteral("\"%1\" = ?").arg(f);
        sql = set.updates.insert(fields, QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = ?")
                                             .arg(set.table, sets.join(QStringLiteral(", "))));
    }
    QVariantList params = values;
    params << it->rowId;
    walk.db->exec(*sql, params);

    // What this set and the table's other sets know stays true.
    bool stale = false;
    const qsizetype stateAt = fields.indexOf(QStringLiteral("recstate"));
    if (stateAt >= 0) {
        const QString state = trimSpaces(values.at(stateAt).toString());
        stale = isDeleted(state) && !isDeleted(it->state);
        it->state = state;
    }
    for (const KeyField &f : key) {
        const qsizetype at = fields.indexOf(QLatin1String(f.field));
        if (at >= 0 && noCaseKey(values.at(at).toString()) != noCaseKey(f.value.toString()))
            stale = true;
    }
    const QString table = set.table;
    if (stale)
        dropOthers(walk, table, nullptr);
    else
        dropOthers(walk, table, &set);
    return true;
}

} // namespace

WalkRows::WalkRows(Database &db)
{
    auto *walk = new Walk;
    walk->db = &db;
    walk->outer = activeWalk;
    activeWalk = walk;
}

WalkRows::~WalkRows()
{
    Walk *walk = activeWalk;
    activeWalk = walk->outer;
    delete walk;
}

void forgetRows()
{
    if (activeWalk)
        activeWalk->sets.clear();
}

bool hasRows(Database &db, const char *table)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(QLatin1String(table))).isValid();
}

std::optional<QString> found(Database &db, const char *table, const Key &key, bool hasState)
{
    if (Walk *walk = walkOn(db); walk && hasState && complete(key)) {
        KeyRows &set = setFor(*walk, table, key);
        const auto it = set.rows.constFind(set.keyOf(key));
        if (it == set.rows.cend())
            return std::nullopt;
        return it->state;
    }
    QVariantList params;
    const QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE _rowid_ = %3")
                            .arg(hasState ? QStringLiteral("recstate") : QStringLiteral("NULL"), QLatin1String(table),
                                 pickedRow(table, key, hasState, params));
    const QList<QVariantList> rows = db.rows(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return trimSpaces(rows.first().at(0).toString());
}

bool rewrite(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values,
             bool hasState)
{
    // A table the walk has read is written by row key; any other as the key finds it.
    if (Walk *walk = walkOn(db); walk && hasState && complete(key)) {
        if (KeyRows *set = existingSet(*walk, table, key))
            return rewriteIn(*walk, *set, key, fields, values);
        dropOthers(*walk, QLatin1String(table), nullptr);
    }
    QStringList sets;
    for (const QString &f : fields)
        sets << QStringLiteral("\"%1\" = ?").arg(f);
    QVariantList params = values;
    const QString sql = QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = %3")
                            .arg(QLatin1String(table), sets.join(QStringLiteral(", ")),
                                 pickedRow(table, key, hasState, params));
    return db.exec(sql, params) > 0;
}

void insert(Database &db, const char *table, const QStringList &fields, const QVariantList &values)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << QLatin1Char('"') + f + QLatin1Char('"');
    db.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(QLatin1String(table), quoted.join(QStringLiteral(", ")),
                     QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
    Walk *walk = walkOn(db);
    if (!walk)
        return;
    // The new row joins the sets of its table whose key it fills.
    const qint64 rowId = db.sql().getLastInsertRowid();
    const QString t = QLatin1String(table);
    const qsizetype stateAt = fields.indexOf(QStringLiteral("recstate"));
    const QString state = stateAt >= 0 ? trimSpaces(values.at(stateAt).toString()) : QString();
    std::erase_if(walk->sets, [&](const std::unique_ptr<KeyRows> &set) {
        if (set->table != t)
            return false;
        for (const QString &f : set->fields) {
            if (!fields.contains(f))
                return true; // a key field the insert leaves to its default
        }
        if (set->scoped && noCaseKey(values.at(fields.indexOf(set->fields.first())).toString()) != set->scope)
            return false;
        if (const std::optional<QString> k = set->keyOf(fields, values))
            set->offer(*k, {rowId, state});
        return false;
    });
}

bool upsert(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values,
            const QStringList &newFields, const QVariantList &newValues)
{
    if (Walk *walk = walkOn(db); walk && complete(key)) {
        if (rewriteIn(*walk, setFor(*walk, table, key), key, fields, values))
            return false;
    } else if (rewrite(db, table, key, fields, values)) {
        return false;
    }
    insert(db, table, newFields, newValues);
    return true;
}

} // namespace zerv::padrows
