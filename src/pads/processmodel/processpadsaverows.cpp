#include "pads/processmodel/processpadsaverows.h"

#include "model/keyrules.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/foundrow.h"
#include "platform/rowbatch.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <vector>

namespace zerv::padrows {

namespace {

// "a" = ?, "b" = ?: the fields a rewrite sets.
QString assignments(const QStringList &fields)
{
    QStringList sets;
    for (const QString &f : fields)
        sets << QStringLiteral("\"%1\" = ?").arg(f);
    return sets.join(QStringLiteral(", "));
}

// A key as a reader reads it (readerKey), in UTF-8: the fields of one key joined, each ended by a
// byte no typed name holds.
constexpr char kEndOfField = '\0';

template<typename Text>
void appendKeyField(QByteArray &out, Text text)
{
    appendReaderKeyUtf8(out, text);
    out += kEndOfField;
}

// The scope of a key of several fields (its first) is found as trimmedKeyCondition finds it: blanks
// around cut, letter case ignored as NOCASE ignores it; the key within the scope is read as a
// reader reads it.
QString scopeKey(const QString &text)
{
    return noCaseKey(trimSpaces(text));
}

bool isDeleted(QByteArrayView state)
{
    return state == "D";
}

// The record states saves write, shared rather than kept per row; empty for any other.
QByteArrayView stateLetter(char c)
{
    switch (c) {
    case 'A':
        return "A";
    case 'D':
        return "D";
    case 'E':
        return "E";
    default:
        return {};
    }
}

struct SeenRow
{
    qint64 rowId;
    QByteArrayView state; // trimmed, UTF-8
};

// The rows of one table in one scope, by their key fields (the scope field left out).
struct KeyRows
{
    explicit KeyRows(std::pmr::memory_resource &keys)
        : keys(keys)
    {
    }

    QString table;
    QStringList fields;
    // The same as the savers name them, to tell the set apart without making strings.
    QByteArray table8;
    QList<QByteArray> fields8;
    bool scoped = false;
    QString scope; // the scope field's value as the statements find it (scopeKey)
    // Keys view the walk's store of key bytes: thousands of rows, no string each.
    std::pmr::memory_resource &keys;
    QHash<QByteArrayView, SeenRow> rows;
    mutable QByteArray lookup;

    // The key's values past the scope (its fields in this set's order, as setFor matched them).
    // Made in one buffer, valid until the next call: keys are sought by the thousand.
    QByteArrayView keyOf(const Key &key) const
    {
        lookup.resize(0);
        for (qsizetype i = scoped ? 1 : 0; i < key.size(); ++i)
            appendKeyField(lookup, key.at(i).value.toString());
        return lookup;
    }
    // The same of a row given by its fields and values; none when a key field is missing or
    // null (such a row is never found).
    std::optional<QByteArrayView> keyOf(const QStringList &names, const QVariantList &values) const
    {
        lookup.resize(0);
        for (qsizetype i = scoped ? 1 : 0; i < fields.size(); ++i) {
            const qsizetype at = names.indexOf(fields.at(i));
            if (at < 0 || !values.at(at).isValid())
                return std::nullopt;
            appendKeyField(lookup, values.at(at).toString());
        }
        return QByteArrayView(lookup);
    }
    // Bytes kept for the walk's life.
    QByteArrayView kept(QByteArrayView bytes)
    {
        char *to = static_cast<char *>(keys.allocate(size_t(bytes.size()), 1));
        std::memcpy(to, bytes.data(), size_t(bytes.size()));
        return QByteArrayView(to, bytes.size());
    }
    // A record state kept for the walk's life: the letters saves write shared, any other copied.
    QByteArrayView keptState(QByteArrayView state)
    {
        if (state.isEmpty())
            return {};
        if (const QByteArrayView letter = stateLetter(state.front()); state.size() == 1 && !letter.isEmpty())
            return letter;
        return kept(state);
    }
    QByteArrayView keptState(const QString &trimmed)
    {
        if (trimmed.size() == 1 && trimmed.front().unicode() < 0x80) {
            const char letter = char(trimmed.front().unicode());
            return keptState(QByteArrayView(&letter, 1));
        }
        return keptState(QByteArrayView(trimmed.toUtf8()));
    }

    // Keeps the row a seek finds (rows come in any order).
    void offer(QByteArrayView key, const SeenRow &row)
    {
        const auto it = rows.find(key);
        if (it == rows.end())
            rows.insert(kept(key), row);
        else if (foundrow::replaces(isDeleted(it->state), it->rowId, isDeleted(row.state), row.rowId))
            *it = row;
    }
};

// How a held rewrite is checked: not at all, the row live, or the row live and holding the values
// expected of the whole numbers the rewrite sets.
enum class Check { Unchecked, Live, LiveAsExpected };

// Rewrites of one table held back to go in one statement, all setting the same fields and checked
// alike. A table holds at most one batch per check, each of rows of its own.
struct HeldRows
{
    QString table;
    QStringList fields;
    QLatin1String state;
    Check check;
    std::unique_ptr<RowBatch> rows;
    QSet<qint64> rowIds;
};

struct Walk
{
    Database *db = nullptr;
    std::pmr::monotonic_buffer_resource keys{64 * 1024};
    std::vector<std::unique_ptr<KeyRows>> sets;
    std::vector<HeldRows> held;                               // of one kind of rewrite per table
    QHash<std::pair<QString, QStringList>, QString> rewrites; // by table and the fields set
    Walk *outer = nullptr;
    // The last scope sought and its key: a walk seeks thousands of keys in one scope.
    QString scopeText;
    QString scopeKey;

    const QString &scopeKeyOf(const QString &text)
    {
        if (text != scopeText || scopeText.isNull()) {
            scopeText = text;
            scopeKey = padrows::scopeKey(text);
        }
        return scopeKey;
    }
};

// A checked rewrite that found its row other than the walk read it: the save is not written over it.
DbError notAsRead(const QString &table)
{
    return DbError(QStringLiteral("A row of \"%1\" was changed or deleted while it was saved. Nothing was saved; "
                                  "please save again.")
                       .arg(table),
                   DbError::Conflict);
}

// What a checked rewrite adds to its WHERE: the row live, and each field expected as ?n onwards
// (or as the batch's r.value->>n onwards where n is given as a column of r).
QString checks(const QString &table, const QStringList &expected, int first, bool ofBatch)
{
    QString sql = QStringLiteral(" AND NOT ") + foundrow::markedDeleted(quoted(table));
    for (const QString &f : expected) {
        sql += QStringLiteral(" AND %1.%2 IS %3")
                   .arg(quoted(table), quoted(f),
                        ofBatch ? QStringLiteral("r.value->>%1").arg(first) : QStringLiteral("?%1").arg(first));
        ++first;
    }
    return sql;
}

void writeHeld(Walk &walk, const QString &table)
{
    for (auto it = walk.held.begin(); it != walk.held.end();) {
        if (it->table != table) {
            ++it;
            continue;
        }
        // Taken out first: a failed statement is not run again. A checked row not as expected is
        // a row the statement left.
        const std::unique_ptr<RowBatch> rows = std::move(it->rows);
        const qsizetype checked = it->check == Check::Unchecked ? 0 : it->rowIds.size();
        it = walk.held.erase(it);
        if (rows->flush() < checked)
            throw notAsRead(table);
    }
}

void writeAllHeld(Walk &walk)
{
    while (!walk.held.empty()) {
        // A copy: writeHeld takes the batch that holds the name out of the walk.
        const QString table = walk.held.front().table;
        writeHeld(walk, table);
    }
}

qsizetype fieldAt(const QStringList &fields, QLatin1String name)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).size() == name.size() && fields.at(i) == name)
            return i;
    }
    return -1;
}

// A rewrite setting whole numbers (or nothing) and a plain record state: the common case of a
// save, which re-marks and moves thousands of rows. Gives the numbers in field order and the
// state; false for any other rewrite.
bool numbersOf(const QStringList &fields, const QVariantList &values, std::vector<std::optional<qint64>> &numbers,
               QLatin1String &state)
{
    numbers.clear();
    state = QLatin1String();
    const qsizetype stateAt = fieldAt(fields, QLatin1String("recstate"));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QVariant &v = values.at(i);
        if (i == stateAt) {
            if (v.typeId() != QMetaType::QString)
                return false;
            const QString text = v.toString();
            if (text == QLatin1String("E"))
                state = QLatin1String("E");
            else if (text == QLatin1String("A"))
                state = QLatin1String("A");
            else
                return false;
        } else if (!v.isValid() || v.isNull()) {
            numbers.push_back(std::nullopt);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            numbers.push_back(v.toLongLong());
        } else {
            return false;
        }
    }
    return true;
}

// The numbers the fields set, in order, each row's as r.value->>1 onwards, followed by the values
// a check expects of them.
QString heldStatement(const QString &table, const QStringList &fields, QLatin1String state, Check check)
{
    QStringList sets;
    QStringList numbers;
    for (const QString &f : fields) {
        if (f == QLatin1String("recstate")) {
            sets << QStringLiteral("\"recstate\" = '%1'").arg(state);
        } else {
            numbers << f;
            sets << QStringLiteral("\"%1\" = r.value->>%2").arg(f).arg(numbers.size());
        }
    }
    const QString set = sets.join(QStringLiteral(", "));
    const QString checked = check == Check::Unchecked ? QString()
                                                      : checks(table, check == Check::Live ? QStringList() : numbers,
                                                               int(numbers.size()) + 1, true);
    if (numbers.isEmpty())
        return QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ IN (SELECT value FROM json_each(?))%3")
            .arg(table, set, checked);
    return QStringLiteral("UPDATE \"%1\" SET %2 FROM json_each(?) AS r WHERE \"%1\"._rowid_ = r.value->>0%3")
        .arg(table, set, checked);
}

// Whether expected names every field of the rewrite but its record state, in order.
bool expectsEveryNumber(const QStringList &fields, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &f : fields) {
        if (f == QLatin1String("recstate"))
            continue;
        if (at >= expected.size() || expected.at(at) != f)
            return false;
        ++at;
    }
    return at == expected.size() && at > 0;
}

// Holds back the rewrite of one row when it is of the common kind; answers false when it was
// not (the caller writes it at once).
bool hold(Walk &walk, const QString &table, qint64 rowId, const QStringList &fields, const QVariantList &values,
          const Expected *expected)
{
    static thread_local std::vector<std::optional<qint64>> numbers;
    static thread_local std::vector<std::optional<qint64>> expectedNumbers;
    QLatin1String state;
    if (!numbersOf(fields, values, numbers, state))
        return false;
    Check check = Check::Unchecked;
    if (expected) {
        // Held only where it expects the values of every number it sets, or nothing but the row
        // live; a checked rewrite sets a record state, as the table has one.
        QLatin1String noState;
        if (state.isEmpty())
            return false;
        if (expected->first.isEmpty())
            check = Check::Live;
        else if (expectsEveryNumber(fields, expected->first)
                 && numbersOf(expected->first, expected->second, expectedNumbers, noState))
            check = Check::LiveAsExpected;
        else
            return false;
    }
    // Another kind of rewrite of the same table, or a row held already under another check or
    // expecting values (what its first rewrite expects stands until it is written): those held go
    // first, in their order.
    auto it = walk.held.end();
    bool first = true;
    for (auto h = walk.held.begin(); h != walk.held.end(); ++h) {
        if (h->table != table)
            continue;
        if (h->fields != fields || h->state != state
            || (h->rowIds.contains(rowId) && (h->check != check || check == Check::LiveAsExpected))) {
            first = false;
            break;
        }
        if (h->check == check)
            it = h;
    }
    if (!first) {
        writeHeld(walk, table);
        it = walk.held.end();
    }
    if (it == walk.held.end()) {
        walk.held.push_back({table,
                             fields,
                             state,
                             check,
                             std::make_unique<RowBatch>(*walk.db, heldStatement(table, fields, state, check)),
                             {}});
        it = walk.held.end() - 1;
    }
    if (check == Check::LiveAsExpected)
        numbers.insert(numbers.end(), expectedNumbers.begin(), expectedNumbers.end());
    it->rowIds.insert(rowId);
    if (numbers.empty())
        it->rows->add(rowId);
    else
        it->rows->add(rowId, numbers);
    return true;
}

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
    const bool scoped = key.size() > 1;
    const QString *scope = nullptr;
    for (const auto &set : walk.sets) {
        if (set->scoped != scoped || set->fields8.size() != key.size() || qstrcmp(set->table8, table) != 0)
            continue;
        bool same = true;
        for (qsizetype i = 0; i < key.size() && same; ++i)
            same = qstrcmp(set->fields8.at(i), key.at(i).field) == 0;
        if (!same)
            continue;
        if (scoped) {
            if (!scope)
                scope = &walk.scopeKeyOf(key.first().value.toString());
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
    writeHeld(walk, QLatin1String(table));
    auto set = std::make_unique<KeyRows>(walk.keys);
    set->table = QLatin1String(table);
    set->fields = namesOf(key);
    set->table8 = table;
    for (const KeyField &k : key)
        set->fields8 << QByteArray(k.field);
    set->scoped = key.size() > 1;
    QStringList columns;
    for (const QString &f : set->fields)
        columns << QLatin1Char('"') + f + QLatin1Char('"');
    QString sql = QStringLiteral("SELECT _rowid_, %1, recstate FROM \"%2\"")
                      .arg(columns.join(QStringLiteral(", ")), set->table);
    const QString scope = set->scoped ? trimSpaces(key.first().value.toString()) : QString();
    if (set->scoped) {
        set->scope = walk.scopeKeyOf(key.first().value.toString());
        sql += QStringLiteral(" WHERE ") + trimmedKeyCondition(quoted(set->fields.first()), QStringLiteral("?1"));
    }
    // Read straight from the statement, keys made from its UTF-8: a walk may read thousands of
    // rows here.
    RawQuery query(*walk.db, sql);
    if (set->scoped)
        query.bindText(1, scope);
    const int first = set->scoped ? 2 : 1;
    const int stateColumn = int(set->fields.size()) + 1;
    QByteArray rowKey;
    while (query.step()) {
        rowKey.resize(0);
        bool complete = true;
        for (int c = first; c < stateColumn && complete; ++c) {
            complete = !query.isNull(c);
            appendKeyField(rowKey, query.bytes(c));
        }
        if (complete)
            set->offer(rowKey, {query.integer(0), set->keptState(query.bytes(stateColumn, true))});
    }
    walk.sets.push_back(std::move(set));
    return *walk.sets.back();
}

void dropOthers(Walk &walk, const QString &table, const KeyRows *keep)
{
    std::erase_if(walk.sets,
                  [&](const std::unique_ptr<KeyRows> &set) { return set.get() != keep && set->table == table; });
}

// The rewrite of one row by its row key, checked where expected is given.
void writeRow(Database &db, const QString &table, qint64 rowId, const QStringList &fields, const QVariantList &values,
              const Expected *expected, const QString *sql = nullptr)
{
    QVariantList params = values;
    params << rowId;
    QString own;
    if (!sql) {
        own = QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = ?%3")
                  .arg(table, assignments(fields), QString::number(params.size()))
              + (expected ? checks(table, expected->first, int(params.size()) + 1, false) : QString());
        sql = &own;
    }
    if (expected)
        params += expected->second;
    if (db.exec(*sql, params) == 0 && expected)
        throw notAsRead(table);
}

// Holds the rewrite of one row by its row key back with the others of its kind, or writes it at
// once after those held for its table.
void rewriteRow(Walk &walk, const QString &table, qint64 rowId, const QStringList &fields, const QVariantList &values,
                const Expected *expected = nullptr)
{
    if (hold(walk, table, rowId, fields, values, expected))
        return;
    writeHeld(walk, table);
    if (expected) {
        writeRow(*walk.db, table, rowId, fields, values, expected);
        return;
    }
    auto sql = walk.rewrites.find({table, fields});
    if (sql == walk.rewrites.end())
        sql = walk.rewrites.insert({table, fields}, QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = ?%3")
                                                        .arg(table, assignments(fields))
                                                        .arg(fields.size() + 1));
    writeRow(*walk.db, table, rowId, fields, values, nullptr, &*sql);
}

// Rewrites the row of the set the key found.
void rewriteAt(Walk &walk, KeyRows &set, QHash<QByteArrayView, SeenRow>::iterator it, const Key &key,
               const QStringList &fields, const QVariantList &values, const Expected *expected = nullptr)
{
    rewriteRow(walk, set.table, it->rowId, fields, values, expected);

    // What this set and the table's other sets know stays true.
    bool stale = false;
    const qsizetype stateAt = fieldAt(fields, QLatin1String("recstate"));
    if (stateAt >= 0) {
        const QByteArrayView state = set.keptState(trimSpaces(values.at(stateAt).toString()));
        stale = isDeleted(state) && !isDeleted(it->state);
        it->state = state;
    }
    for (const KeyField &f : key) {
        const qsizetype at = fieldAt(fields, QLatin1String(f.field));
        if (at >= 0
            && (!isSameKey(values.at(at).toString(), f.value.toString())
                || scopeKey(values.at(at).toString()) != scopeKey(f.value.toString())))
            stale = true;
    }
    const QString table = set.table;
    if (stale)
        dropOthers(walk, table, nullptr);
    else
        dropOthers(walk, table, &set);
}

bool rewriteIn(Walk &walk, KeyRows &set, const Key &key, const QStringList &fields, const QVariantList &values)
{
    const auto it = set.rows.find(set.keyOf(key));
    if (it == set.rows.end())
        return false;
    rewriteAt(walk, set, it, key, fields, values);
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

void writeRows()
{
    if (activeWalk)
        writeAllHeld(*activeWalk);
}

void forgetRows()
{
    if (activeWalk) {
        writeAllHeld(*activeWalk);
        activeWalk->sets.clear();
    }
}

void rewriteRow(Database &db, const char *table, qint64 rowId, const QStringList &fields, const QVariantList &values)
{
    if (Walk *walk = walkOn(db)) {
        rewriteRow(*walk, QLatin1String(table), rowId, fields, values);
        return;
    }
    writeRow(db, QLatin1String(table), rowId, fields, values, nullptr);
}

void rewriteChecked(Database &db, const char *table, qint64 rowId, const Edit &edit, const Expected &expected)
{
    if (Walk *walk = walkOn(db)) {
        rewriteRow(*walk, QLatin1String(table), rowId, edit.first, edit.second, &expected);
        return;
    }
    writeRow(db, QLatin1String(table), rowId, edit.first, edit.second, &expected);
}

bool hasRows(Database &db, const char *table)
{
    if (Walk *walk = walkOn(db))
        writeHeld(*walk, QLatin1String(table));
    return db.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(QLatin1String(table))).isValid();
}

namespace {

// The row the key finds, sought in the file: the holders of the key's last field (its most telling),
// whose other fields hold the key's as the walk's rows are found.
std::optional<std::pair<qint64, QString>> soughtRow(Database &db, const char *table, const Key &key, bool hasState)
{
    if (key.isEmpty() || !complete(key))
        return std::nullopt;
    const KeyField &last = key.back();
    const QList<NameHolder> holders = keyHolders(db, QLatin1String(table), QLatin1String(last.field),
                                                 last.value.toString());
    std::optional<RawQuery> others;
    if (key.size() > 1) {
        QStringList columns;
        for (qsizetype i = 0; i + 1 < key.size(); ++i)
            columns << quoted(QLatin1String(key.at(i).field));
        others.emplace(db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1")
                               .arg(columns.join(QStringLiteral(", ")), quoted(QLatin1String(table))));
    }
    const auto holdsKey = [&](qint64 row) {
        if (!others)
            return true;
        others->bindInteger(1, row);
        bool same = others->step();
        for (int c = 0; same && c + 1 < key.size(); ++c) {
            const QString stored = others->textOrNull(c);
            const QString wanted = key.at(c).value.toString();
            same = !others->isNull(c) && (c == 0 ? scopeKey(stored) == scopeKey(wanted) : isSameKey(stored, wanted));
        }
        others->reset();
        return same;
    };
    std::optional<std::pair<qint64, QString>> found;
    for (const NameHolder &h : holders) {
        const QString state = hasState ? trimSpaces(h.state) : QString();
        if (found && !foundrow::replaces(found->second == QLatin1String("D"), state == QLatin1String("D")))
            continue;
        if (holdsKey(h.row))
            found = std::pair(h.row, state);
    }
    return found;
}

// The row the key finds, from the walk's rows where it has read them: its row key and its state
// (trimmed; empty where the table keeps none).
std::optional<std::pair<qint64, QString>> seek(Database &db, const char *table, const Key &key, bool hasState)
{
    if (Walk *walk = walkOn(db); walk && hasState && complete(key)) {
        KeyRows &set = setFor(*walk, table, key);
        const auto it = set.rows.constFind(set.keyOf(key));
        if (it == set.rows.cend())
            return std::nullopt;
        return std::pair(it->rowId, recordStateText(it->state));
    }
    if (Walk *walk = walkOn(db))
        writeHeld(*walk, QLatin1String(table));
    return soughtRow(db, table, key, hasState);
}

} // namespace

std::optional<FoundRow> foundRow(Database &db, const char *table, const Key &key)
{
    const auto row = seek(db, table, key, true);
    if (!row)
        return std::nullopt;
    return FoundRow{row->first, row->second != QLatin1String("D")};
}

std::optional<QString> found(Database &db, const char *table, const Key &key, bool hasState)
{
    const auto row = seek(db, table, key, hasState);
    if (!row)
        return std::nullopt;
    return row->second;
}

std::optional<qint64> rewriteLive(Database &db, const char *table, const Key &key,
                                  const std::function<CheckedEdit(qint64 rowId)> &edit)
{
    if (Walk *walk = walkOn(db); walk && complete(key)) {
        KeyRows &set = setFor(*walk, table, key);
        const auto it = set.rows.find(set.keyOf(key));
        if (it == set.rows.end() || isDeleted(it->state))
            return std::nullopt;
        const qint64 rowId = it->rowId;
        const CheckedEdit checked = edit(rowId);
        rewriteAt(*walk, set, it, key, checked.edit.first, checked.edit.second, &checked.expected);
        return rowId;
    }
    const std::optional<FoundRow> row = foundRow(db, table, key);
    if (!row || !row->live)
        return std::nullopt;
    const CheckedEdit checked = edit(row->rowId);
    rewriteChecked(db, table, row->rowId, checked.edit, checked.expected);
    return row->rowId;
}

bool rewrite(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values,
             bool hasState)
{
    // A table the walk has read is written by row key; any other as the key finds it.
    if (Walk *walk = walkOn(db); walk && hasState && complete(key)) {
        if (KeyRows *set = existingSet(*walk, table, key))
            return rewriteIn(*walk, *set, key, fields, values);
        dropOthers(*walk, QLatin1String(table), nullptr);
        writeHeld(*walk, QLatin1String(table));
    }
    const std::optional<std::pair<qint64, QString>> row = soughtRow(db, table, key, hasState);
    if (!row)
        return false;
    QVariantList params = values;
    params << row->first;
    return db.exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = ?")
                       .arg(QLatin1String(table), assignments(fields)),
                   params)
           > 0;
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
        if (set->scoped && scopeKey(values.at(fields.indexOf(set->fields.first())).toString()) != set->scope)
            return false;
        if (const std::optional<QByteArrayView> k = set->keyOf(fields, values))
            set->offer(*k, {rowId, set->keptState(state)});
        return false;
    });
}

bool rewriteFound(Database &db, const char *table, const Key &key, const QStringList &fields, const QVariantList &values)
{
    if (Walk *walk = walkOn(db); walk && complete(key))
        return rewriteIn(*walk, setFor(*walk, table, key), key, fields, values);
    return rewrite(db, table, key, fields, values);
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
