/*
 * Walks, seeks and edits the rows of one SQLite table through a cursor that holds a copy of the
 * current row. The columns are read at first use, and the first row only when a call needs a
 * position. Moves and seeks build SQL from the terms of the chosen index, and the position is kept
 * as a key (the index values, then _rowid_), so a step can go on even from a row that is gone.
 * Changes go through addNew() or edit(), then setValue(), then update(); moving, seeking or
 * deleting in between drops them. Values are held in their stored form and converted on the way in
 * and out.
 */
#include "platform/recordhandle.h"

#include "platform/database.h"
#include "platform/fieldvalue.h"
#include "platform/tabledef.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <utility>

namespace zerv {

namespace {

// Rows read ahead are trusted this long: a change by another copy of the program within it is
// no different from one made a moment after the read, and Update still detects it.
constexpr qint64 kReadAheadLifeMs = 250;
// Most rows one read brings. step() doubles the batch from 8 (16, 32, up to 512) as a walk uses
// its batches up, so a long walk takes few queries and a short one reads little.
constexpr int kMaxBatch = 512;

} // namespace

RecordHandle::RecordHandle(Database *db, const TableDef *table)
    : m_table(table)
{
    if (!db || !table)
        return;
    // A model opens a handle on every table; a table's columns are read when its handle is
    // first used, so a start reads only the tables it needs.
    m_unread = db;
    // Row key order until setIndex() picks another. With no index columns the position key is the
    // row key alone, which fits this single term.
    m_orderTerms = {"_rowid_"};
}

// Runs its body until one read of the columns succeeds; m_unread is both the database to read from
// and the sign that this is still to do. The calls that need the columns come through here,
// directly or by requireOpen().
void RecordHandle::readColumns() const
{
    if (!m_unread)
        return;
    // Only what the file holds is read here; the handle itself is never a constant.
    auto *self = const_cast<RecordHandle *>(this);
    // A file that cannot be read now (busy, damaged) is the caller's failure, and the next use
    // reads again: never a handle left silently unusable for the session.
    const QStringList present = m_unread->columns(m_table->name);
    // Cleared only after columns() has returned: had it thrown, m_unread would still be set and
    // the next call would try again. A table found missing is not looked for again.
    Database *db = std::exchange(self->m_unread, nullptr);
    if (present.isEmpty())
        return; // no such table in this file: the handle stays unusable
    const QString key = m_table->keyColumn();
    QStringList selected{"_rowid_"};
    for (const QString &c : present) {
        // A key column that the table definition does list as a field is kept and can be read by
        // name.
        if (c.compare(key, Qt::CaseInsensitive) == 0 && m_table->field(c) == nullptr)
            continue; // our own row key is not a field
        // The number is taken before the append, so it is the column's place in m_columns,
        // m_fieldDefs and a row's values, which must stay in step. In the select list _rowid_
        // comes first, so column c is result column c + 1.
        self->m_columnByName.insert(c.toLower(), m_columns.size());
        self->m_columns.append(c);
        self->m_fieldDefs.append(m_table->field(c));
        selected.append(quoted(c));
    }
    self->m_selectList = selected.join(", ");
    self->m_db = db;
    self->m_pos = FirstPending;
    // m_unread is null by now, so this call looks the column up instead of storing the names
    // again.
    if (!m_stateField.isEmpty())
        self->preferRowsNotMarked(m_stateField, m_deletedMark);
}

// Answers false where the columns cannot be read now, instead of throwing. m_unread stays set in
// that case, so a later call may still answer true.
bool RecordHandle::isOpen() const
{
    try {
        readColumns();
    } catch (const DbError &) {
        return false;
    }
    return m_db != nullptr;
}

// Null when the table is not in the file or the handle was closed; throws DbError when the columns
// cannot be read.
Database *RecordHandle::database() const
{
    readColumns();
    return m_db;
}

// Carries out the move to the first row that readColumns() left pending. moveFirst() does not call
// back here, so there is no recursion. A failed read leaves the handle Unpositioned rather than
// throwing, so callers that need a row report "No current record", and the next step() tries the
// read again.
void RecordHandle::settle() const
{
    readColumns();
    if (m_pos != FirstPending || !m_db)
        return;
    // Only the position is read here; the handle itself is never a constant.
    auto *self = const_cast<RecordHandle *>(this);
    try {
        self->moveFirst();
    } catch (const DbError &) {
        self->m_pos = Unpositioned;
    }
}

bool RecordHandle::hasCurrentRow() const
{
    settle();
    return m_pos == OnRow;
}

// m_unread is cleared as well, or a handle not used yet would open itself at the next call.
// m_table stays, so the NotOpen error can still name the table.
void RecordHandle::close()
{
    m_unread = nullptr;
    m_db = nullptr;
    m_pos = Unpositioned;
    m_ahead.clear();
    m_editMode = NoEdit;
}

QString RecordHandle::tableName() const
{
    return m_table ? m_table->name : QString();
}

// Reads the columns if need be, then throws NotOpen if there is still no database. Code that uses
// m_db or m_columns relies on this having run.
void RecordHandle::requireOpen() const
{
    readColumns();
    if (!m_db)
        throw DbError(QString("The table \"%1\" is not open.").arg(tableName()), DbError::NotOpen);
}

// Letter case does not count. A table missing from the file gives false here, where column()
// throws.
bool RecordHandle::hasField(const QString &field) const
{
    readColumns();
    return m_columnByName.contains(field.toLower());
}

int RecordHandle::column(const QString &field) const
{
    requireOpen();
    const auto it = m_columnByName.constFind(field.toLower());
    if (it == m_columnByName.constEnd())
        throw DbError(QString("The table \"%1\" has no field \"%2\".").arg(tableName(), field));
    return *it;
}

// Gives an index's columns by number and its ORDER BY terms. Text columns compare without regard
// to ASCII letter case. The closing _rowid_ makes the order total: rows with equal keys get a
// fixed place, without which step() could repeat or skip some. An index on a text Name and a
// number Year gives Name COLLATE NOCASE, Year, _rowid_. Throws if the file lacks one of the
// columns.
std::pair<QList<int>, QStringList> RecordHandle::orderOf(const IndexDef &index) const
{
    QList<int> columns;
    QStringList terms;
    for (const QString &c : index.columns) {
        const int col = column(c);
        columns.append(col);
        const FieldDef *f = m_fieldDefs.at(col);
        terms.append(f && f->isText() ? quoted(m_columns.at(col)) + " COLLATE NOCASE" : quoted(m_columns.at(col)));
    }
    terms.append("_rowid_");
    return {columns, terms};
}

// The ORDER BY list for an index, for use in a query of the caller's own; the handle's index and
// position stay as they are.
QString RecordHandle::walkOrder(const QString &name) const
{
    requireOpen();
    if (name.isEmpty() || name.compare("PrimaryKey", Qt::CaseInsensitive) == 0)
        return QStringLiteral("_rowid_");
    const IndexDef *index = m_table->index(name);
    if (!index)
        throw DbError(QString("The table \"%1\" has no index \"%2\".").arg(tableName(), name));
    return orderOf(*index).second.join(", ");
}

void RecordHandle::setIndex(const QString &name)
{
    requireOpen();
    // Settled under the old order: a handle not used yet takes its first row by that order and
    // keeps it as the current row under the new one.
    settle();
    // These rows were read in the old order and would be wrong neighbours under the new one.
    dropReadAhead();
    if (name.isEmpty()) {
        m_index = nullptr;
        m_indexColumns.clear();
        m_orderTerms = {"_rowid_"};
        m_positionKey = currentPositionKey();
        return;
    }
    const IndexDef *index = m_table->index(name);
    // Reached only when the table defines no index of that name itself; one it does define is used
    // like any other.
    if (!index && name.compare("PrimaryKey", Qt::CaseInsensitive) == 0) {
        // The row's own key: insertion order, sought by row key.
        m_primaryKey.name = "PrimaryKey";
        // The address marks this case: seek() compares m_index with it to take its one key as a
        // row key.
        m_index = &m_primaryKey;
        m_indexColumns.clear();
        m_orderTerms = {"_rowid_"};
        if (m_pos == OnRow || m_pos == OnDeleted)
            m_positionKey = currentPositionKey();
        return;
    }
    if (!index)
        throw DbError(QString("The table \"%1\" has no index \"%2\".").arg(tableName(), name));
    auto [columns, terms] = orderOf(*index);
    m_index = index;
    m_indexColumns = columns;
    m_orderTerms = terms;
    // fetch() pairs the key's values with m_orderTerms by place, so the key must be built again
    // whenever the terms change. A deleted row still has its values in m_row, so its place can be
    // worked out too.
    if (m_pos == OnRow || m_pos == OnDeleted)
        m_positionKey = currentPositionKey();
}

QString RecordHandle::index() const
{
    return m_index ? m_index->name : QString();
}

// The current row's place in the index order: its index column values, then its row key, in the
// same order as m_orderTerms.
QVariantList RecordHandle::currentPositionKey() const
{
    QVariantList key;
    for (int col : m_indexColumns)
        key.append(m_row.values.value(col));
    key.append(m_row.rowId);
    return key;
}

// Turns a caller's value into the form the column stores. Null stays null, and a column the table
// definition does not know takes the value as it is. A case that cannot convert breaks out of the
// switch to the shared end, where blank text becomes null and other values throw DbError.
QVariant RecordHandle::toStorage(int col, const QVariant &value) const
{
    const FieldDef *f = m_fieldDefs.at(col);
    if (!f || !value.isValid() || value.isNull())
        return value.isNull() ? QVariant() : value;
    // Text is read in the C locale, with a point for decimals: "12.5" gives 12.5, while "12,5"
    // sets ok to false.
    const auto numberFrom = [&](bool *ok) {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            return t.toDouble(ok);
        }
        *ok = value.canConvert<double>();
        return value.toDouble();
    };
    bool ok = true;
    switch (f->type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::Bool)
            return QString(value.toBool() ? "True" : "False");
        return value.toString();
    case FieldType::YesNo:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? -1 : 0;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare("True", Qt::CaseInsensitive) == 0 || t.compare("Yes", Qt::CaseInsensitive) == 0)
                return -1;
            if (t.compare("False", Qt::CaseInsensitive) == 0 || t.compare("No", Qt::CaseInsensitive) == 0)
                return 0;
        }
        {
            const double d = numberFrom(&ok);
            if (!ok)
                break;
            // Yes is stored as -1 whatever the number was: 1, 5 and "-1" all give -1.
            return d != 0 ? -1 : 0;
        }
    case FieldType::Byte:
    case FieldType::Int:
    case FieldType::Long:
    case FieldType::Counter: {
        const double d = numberFrom(&ok);
        if (!ok)
            break;
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        return QVariant(qint64(std::llround(d)));
    }
    case FieldType::Single:
    case FieldType::Double: {
        const double d = numberFrom(&ok);
        if (!ok)
            break;
        return d;
    }
    case FieldType::Currency: {
        const double d = numberFrom(&ok);
        if (!ok)
            break;
        // Currency is held as a whole number of ten-thousandths: 12.34 is stored as 123400, and
        // further decimals are rounded off.
        return QVariant(qint64(std::llround(d * 10000.0)));
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDate)
            return f->type == FieldType::Date ? value.toDate().toString(Qt::ISODate)
                                              : QDateTime(value.toDate(), QTime(0, 0)).toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else
            dt = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
            if (!d.isValid()) {
                ok = false;
                break;
            }
            dt = QDateTime(d, QTime(0, 0));
        }
        // A Date field drops the time only at midnight: 2024-05-01 00:00 is stored as 2024-05-01,
        // but 08:30 that day as 2024-05-01T08:30:00. A DateTime field writes the time in both
        // cases.
        return f->type == FieldType::Date && dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                                      : dt.toString(Qt::ISODate);
    }
    case FieldType::Blob:
        return value.toByteArray();
    }
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant(); // an empty entry in a number or date field is no value
    throw DbError(QString("\"%1\" is not a valid value for the field \"%2\" of \"%3\".")
                      .arg(value.toString(), f->name, tableName()));
}

QVariant RecordHandle::fromStorage(int col, const QVariant &value) const
{
    const FieldDef *f = m_fieldDefs.at(col);
    return f ? valueFromStorage(*f, value) : value;
}

// Reads up to limit rows after bound (before it when not forward), nearest first. The comparison
// of several columns is split into one query per level, deepest first. For (5, "b", row 7) going
// forward these are: first = 5, second = "b", _rowid_ > 7; then first = 5, second > "b"; then
// first > 5. The ranges do not overlap and each lies further off than the one before, so the
// results joined are in index order. Fewer values than terms bind a leading part of the index.
QList<RecordHandle::Row> RecordHandle::fetch(const QVariantList &bound, bool withRowId, bool forward, bool inclusive,
                                             int limit) const
{
    QList<Row> result;
    const int n = bound.size();
    const QString direction = forward ? "" : " DESC";
    QStringList order;
    for (const QString &term : m_orderTerms)
        order.append(term + direction);
    const QString orderBy = " ORDER BY " + order.join(", ");
    const auto termFor = [&](int i) { return withRowId && i == n - 1 ? QString("_rowid_") : m_orderTerms.at(i); };

    for (int level = n - 1; level >= -1 && result.size() < limit; --level) {
        // level -1 is only used when nothing is bound: every row.
        if (level == -1 && n > 0)
            break;
        QStringList conditions;
        QVariantList params;
        // The columns before this level are held equal. Null needs IS NULL, since "= ?" is never
        // true for it.
        for (int j = 0; j < level; ++j) {
            if (bound.at(j).isNull()) {
                conditions.append(termFor(j) + " IS NULL");
            } else {
                conditions.append(termFor(j) + " = ?");
                params.append(bound.at(j));
            }
        }
        if (level >= 0) {
            // Only the deepest level may take in the bound itself; at a shallower one, "or equal"
            // would bring back rows the deeper levels cover.
            const bool orEqual = inclusive && level == n - 1;
            const QVariant &v = bound.at(level);
            const QString term = termFor(level);
            if (forward) {
                // SQLite sorts nulls first. Going forward from a null, the rows after it are those
                // that are not null; with the bound included, all rows under the prefix qualify
                // and no condition is needed.
                if (v.isNull()) {
                    if (!orEqual)
                        conditions.append(term + " IS NOT NULL");
                } else {
                    conditions.append(term + (orEqual ? " >= ?" : " > ?"));
                    params.append(v);
                }
            } else {
                if (v.isNull()) {
                    if (!orEqual)
                        continue; // nothing sorts before a null
                    conditions.append(term + " IS NULL");
                } else {
                    // Nulls sort before any value but fail "<", so going backward they are asked
                    // for by name, or a walk back would stop short of them.
                    conditions.append("(" + term + (orEqual ? " <= ?" : " < ?") + " OR " + term + " IS NULL)");
                    params.append(v);
                }
            }
        }
        QString sql = "SELECT " + m_selectList + " FROM " + quoted(m_table->name);
        if (!conditions.isEmpty())
            sql += " WHERE " + conditions.join(" AND ");
        sql += orderBy + " LIMIT ?";
        // Only the rows still lacking: with a limit of 8 and 3 found at the deeper levels, this
        // one reads at most 5.
        params.append(limit - result.size());
        try {
            SQLite::Statement &st = m_db->prepare(sql);
            StatementScope scope(st);
            for (int i = 0; i < params.size(); ++i)
                bindVariant(st, i + 1, params.at(i));
            const int columns = m_columns.size();
            while (st.executeStep()) {
                Row row;
                row.rowId = st.getColumn(0).getInt64();
                row.values.reserve(columns);
                for (int c = 0; c < columns; ++c)
                    row.values.append(columnVariant(st, c + 1));
                result.append(std::move(row));
            }
        } catch (const SQLite::Exception &e) {
            throw dbErrorFrom(e, m_db ? m_db->path() : QString(), QString("Reading \"%1\" failed: ").arg(tableName()));
        }
        if (level == -1)
            break;
    }
    return result;
}

// Reads one row by its key as the table holds it now; empty if it is gone.
std::optional<RecordHandle::Row> RecordHandle::readRow(qint64 rowId) const
{
    try {
        SQLite::Statement &st = m_db->prepare("SELECT " + m_selectList + " FROM " + quoted(m_table->name)
                                              + " WHERE _rowid_ = ?");
        StatementScope scope(st);
        st.bind(1, static_cast<int64_t>(rowId));
        std::optional<Row> result;
        if (st.executeStep()) {
            Row row;
            row.rowId = rowId;
            for (int c = 0; c < m_columns.size(); ++c)
                row.values.append(columnVariant(st, c + 1));
            result = row;
        }
        return result;
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_db ? m_db->path() : QString(), QString("Reading \"%1\" failed: ").arg(tableName()));
    }
}

// Makes row the current one. The change counter kept with it lets refreshIfStale() tell whether
// the copy may be out of date.
void RecordHandle::setCurrent(const Row &row)
{
    m_row = row;
    m_rowVersion = m_db->changeCounter();
    m_pos = OnRow;
    m_positionKey = currentPositionKey();
}

void RecordHandle::dropReadAhead()
{
    m_ahead.clear();
    m_batch = 8;
}

// Both ends use the same read: for the last row the order is reversed, so the first row fetched is
// the wanted one either way and the rest are its neighbours in the direction of travel.
void RecordHandle::moveToEnd(bool first)
{
    requireOpen();
    cancelUpdate();
    dropReadAhead();
    const QList<Row> rows = fetch({}, false, first, true, m_batch);
    if (rows.isEmpty()) {
        m_pos = first ? AtEof : AtBof;
        // An empty key at an end means the table had no rows, which bof() and eof() rely on.
        // step() keeps the key when it runs off an end.
        m_positionKey.clear();
        return;
    }
    keepReadAhead(rows, first);
}

// The first row becomes the current one and the rest wait for step(). rows must not be empty. The
// direction, change counter and clock noted here are what step() checks before it uses them.
void RecordHandle::keepReadAhead(const QList<Row> &rows, bool forward)
{
    setCurrent(rows.first());
    m_ahead = rows.mid(1);
    m_aheadForward = forward;
    m_aheadVersion = m_db->changeCounter();
    m_aheadAge.start();
}

void RecordHandle::moveFirst()
{
    moveToEnd(true);
}

void RecordHandle::moveLast()
{
    moveToEnd(false);
}

// Moves one row in index order, from the read-ahead where it still holds, else by a query from
// m_positionKey. After deleteCurrent() that key still marks the deleted row's place, so the step
// lands on its neighbour. Running off the end is no error, but a further step the same way throws
// NoCurrentRow.
void RecordHandle::step(bool forward)
{
    requireOpen();
    settle();
    cancelUpdate();
    if (m_pos == (forward ? AtEof : AtBof))
        throw DbError("No current record.", DbError::NoCurrentRow);
    // From the opposite end the step enters the table again: movePrevious() at the end of file
    // lands on the last row.
    if (m_pos == Unpositioned || m_pos == (forward ? AtBof : AtEof)) {
        forward ? moveFirst() : moveLast();
        return;
    }
    const bool aheadValid = !m_ahead.isEmpty() && m_aheadForward == forward && m_aheadVersion == m_db->changeCounter()
                            && m_aheadAge.isValid() && m_aheadAge.elapsed() < kReadAheadLifeMs;
    if (aheadValid) {
        setCurrent(m_ahead.takeFirst());
        return;
    }
    // Grows only when the batch was used up in this direction; rows that went stale or a change of
    // direction leave the size as it is.
    if (m_aheadForward == forward && m_batch < kMaxBatch && m_ahead.isEmpty())
        m_batch = std::min(m_batch * 2, kMaxBatch);
    const QList<Row> rows = fetch(m_positionKey, true, forward, false, m_batch);
    m_ahead.clear();
    if (rows.isEmpty()) {
        m_pos = forward ? AtEof : AtBof;
        return;
    }
    keepReadAhead(rows, forward);
}

void RecordHandle::moveNext()
{
    step(true);
}

void RecordHandle::movePrevious()
{
    step(false);
}

bool RecordHandle::bof() const
{
    requireOpen();
    settle();
    if (m_pos == AtBof)
        return true;
    return m_pos == AtEof && m_positionKey.isEmpty(); // an empty table is at both ends
}

bool RecordHandle::eof() const
{
    requireOpen();
    settle();
    if (m_pos == AtEof)
        return true;
    return m_pos == AtBof && m_positionKey.isEmpty();
}

// Counted by SQLite at each call, whatever the position, and rows marked deleted count too.
int RecordHandle::recordCount() const
{
    requireOpen();
    return m_db->scalar("SELECT count(*) FROM " + quoted(m_table->name)).toInt();
}

// Finds the first row that meets the comparison in index order; for "<=" and "<" it is the last
// such row. Fewer keys than index columns are allowed and match on the leading ones. Without a
// match m_noMatch is set and the current row stays as it was, but a pending edit is already
// dropped.
void RecordHandle::seek(const QString &comparison, const QVariantList &keys)
{
    requireOpen();
    cancelUpdate();
    if (!m_index)
        throw DbError(QString("Seek on \"%1\" needs an index.").arg(tableName()));
    const bool byRowKey = m_index == &m_primaryKey;
    if (keys.isEmpty() || keys.size() > std::max<qsizetype>(m_indexColumns.size(), byRowKey ? 1 : 0))
        throw DbError(QString("Seek on index \"%1\" of \"%2\" was given %3 keys.")
                          .arg(m_index->name, tableName())
                          .arg(keys.size()));
    QVariantList bound;
    // Keys take the stored form of their column, or they would not compare with what is stored: a
    // currency key of 12.34 is sought as 123400.
    for (int i = 0; i < keys.size(); ++i)
        bound.append(byRowKey ? QVariant(keys.at(i).toLongLong()) : toStorage(m_indexColumns.at(i), keys.at(i)));

    QList<Row> rows;
    const QString op = comparison.trimmed();
    if (op == "=") {
        QStringList conditions;
        QVariantList params;
        for (int i = 0; i < bound.size(); ++i) {
            if (bound.at(i).isNull()) {
                conditions.append(m_orderTerms.at(i) + " IS NULL");
            } else {
                conditions.append(m_orderTerms.at(i) + " = ?");
                params.append(bound.at(i));
            }
        }
        // Among rows of equal keys a live row comes before one marked deleted.
        QStringList order = m_orderTerms;
        // Placed just before _rowid_, so it decides only between rows of equal index columns. The
        // comparison gives 0 for a live row and 1 for a marked one, and 0 sorts first; coalesce
        // makes a null state count as live.
        if (!m_stateColumn.isEmpty())
            order.insert(order.size() - 1, "coalesce(trim(" + m_stateColumn + "), '') = ?");
        // Appended after the keys because its "?" stands in ORDER BY, behind those of WHERE.
        if (!m_stateColumn.isEmpty())
            params.append(m_deletedMark);
        const QString sql = "SELECT " + m_selectList + " FROM " + quoted(m_table->name) + " WHERE "
                            + conditions.join(" AND ") + " ORDER BY " + order.join(", ") + " LIMIT 1";
        for (const QVariantList &values : m_db->rows(sql, params)) {
            Row row;
            row.rowId = values.first().toLongLong();
            row.values = values.mid(1);
            rows.append(row);
        }
    } else if (op == ">=" || op == ">") {
        // With part of the keys, ">" passes over all rows that share them, while ">=" starts at
        // the first of these.
        rows = fetch(bound, false, true, op == ">=", 1);
    } else if (op == "<=" || op == "<") {
        rows = fetch(bound, false, false, op == "<=", 1);
    } else {
        throw DbError(QString("\"%1\" is not a seek comparison.").arg(comparison));
    }
    dropReadAhead();
    m_noMatch = rows.isEmpty();
    if (!m_noMatch)
        setCurrent(rows.first());
}

// Names the state column and the mark that seek() uses to rank rows of equal keys. Before the
// columns are read the names are only stored, and readColumns() calls this again. A table without
// the column gets an empty m_stateColumn, and seek() then ranks by the index alone.
void RecordHandle::preferRowsNotMarked(const QString &stateField, const QString &deletedMark)
{
    if (m_unread) {
        // Taken up when the columns are read.
        m_stateField = stateField;
        m_deletedMark = deletedMark;
        return;
    }
    const int col = m_columnByName.value(stateField.toLower(), -1);
    m_stateColumn = col < 0 ? QString() : quoted(m_columns.at(col));
    m_deletedMark = deletedMark;
}

// Moves to a row by its key, whatever the index; steps from there follow the index order. If the
// row is not there the position stays, though a pending edit is dropped.
bool RecordHandle::goToRow(qint64 rowId)
{
    requireOpen();
    cancelUpdate();
    const std::optional<Row> row = readRow(rowId);
    if (!row)
        return false;
    dropReadAhead();
    setCurrent(*row);
    return true;
}

qint64 RecordHandle::rowId() const
{
    requireOpen();
    settle();
    if (m_pos != OnRow)
        throw DbError("No current record.", DbError::NoCurrentRow);
    return m_row.rowId;
}

// Reads the current row again if the database's change counter has moved since it was read.
// m_positionKey is left alone, so a step still goes on from where the row was found.
void RecordHandle::refreshIfStale() const
{
    if (m_rowVersion == m_db->changeCounter())
        return;
    const std::optional<Row> row = readRow(m_row.rowId);
    if (!row)
        throw DbError(QString("The record of \"%1\" has been deleted.").arg(tableName()), DbError::NoCurrentRow);
    m_row = *row;
    m_rowVersion = m_db->changeCounter();
}

QVariant RecordHandle::value(const QString &field) const
{
    const int col = column(field);
    // While adding or editing, the pending values answer. This comes before settle(), whose move
    // to the first row would drop them, and lets a new row be read with no current row.
    if (m_editMode != NoEdit)
        return fromStorage(col, m_editValues.at(col));
    settle();
    if (m_pos != OnRow)
        throw DbError("No current record.", DbError::NoCurrentRow);
    refreshIfStale();
    return fromStorage(col, m_row.values.at(col));
}

void RecordHandle::setValue(const QString &field, const QVariant &value)
{
    const int col = column(field);
    if (m_editMode == NoEdit)
        throw DbError(QString("Update of \"%1\" without AddNew or Edit.").arg(tableName()));
    if (m_fieldDefs.at(col) && m_fieldDefs.at(col)->type == FieldType::Counter)
        throw DbError(QString("The field \"%1\" is numbered by the database.").arg(field));
    // If the conversion throws, the old value and its dirty mark both stay.
    m_editValues[col] = toStorage(col, value);
    m_dirty[col] = true;
}

// Starts a new row in memory; nothing is written before update(). No current row is needed, and
// the position does not change.
void RecordHandle::addNew()
{
    requireOpen();
    if (m_db->isReadOnly())
        throw DbError("The model is open read-only.", DbError::ReadOnly);
    cancelUpdate();
    m_editValues.clear();
    // Fields the caller does not set stay empty, as the table gives them; a yes/no field is No.
    for (const FieldDef *f : m_fieldDefs)
        m_editValues.append(f && f->type == FieldType::YesNo ? QVariant(0) : QVariant());
    // A new row is an added row unless the caller says otherwise.
    if (const auto it = m_columnByName.constFind("recstate"); it != m_columnByName.constEnd())
        m_editValues[*it] = QString("A");
    m_dirty = QList<bool>(m_columns.size(), false);
    m_editMode = AddInProgress;
}

void RecordHandle::edit()
{
    requireOpen();
    if (m_db->isReadOnly())
        throw DbError("The model is open read-only.", DbError::ReadOnly);
    cancelUpdate();
    settle();
    if (m_pos != OnRow)
        throw DbError("No current record.", DbError::NoCurrentRow);
    // Read afresh, so the edit starts from what the table holds now and update() reports only
    // changes made after this point.
    const std::optional<Row> fresh = readRow(m_row.rowId);
    if (!fresh)
        throw DbError(QString("The record of \"%1\" has been deleted by another user.").arg(tableName()),
                      DbError::Conflict);
    m_row = *fresh;
    m_rowVersion = m_db->changeCounter();
    // Kept apart from m_editValues, which setValue() overwrites: update() compares the row with
    // these.
    m_original = fresh->values;
    m_editValues = fresh->values;
    m_dirty = QList<bool>(m_columns.size(), false);
    m_editMode = EditInProgress;
}

void RecordHandle::cancelUpdate()
{
    m_editMode = NoEdit;
    m_editValues.clear();
    m_original.clear();
    m_dirty.clear();
}

// Writes the pending row. Adding leaves the current row where it was and puts the new key in
// m_lastModified; editing writes only the fields that were set. If the write fails or finds a
// conflict, the pending values stay until cancelUpdate() or a call that makes it.
void RecordHandle::update()
{
    requireOpen();
    if (m_editMode == NoEdit)
        throw DbError(QString("Update of \"%1\" without AddNew or Edit.").arg(tableName()));
    const QString table = quoted(m_table->name);
    try {
        if (m_editMode == AddInProgress) {
            QStringList names;
            QStringList marks;
            for (int c = 0; c < m_columns.size(); ++c) {
                // Counters are left out so that the database numbers them. The other columns are
                // all named, so a field nobody set is written as null and a default in the table
                // does not apply.
                if (m_fieldDefs.at(c) && m_fieldDefs.at(c)->type == FieldType::Counter)
                    continue;
                names.append(quoted(m_columns.at(c)));
                marks.append("?");
            }
            const QString sql = names.isEmpty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                                : "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES ("
                                                      + marks.join(", ") + ")";
            SQLite::Statement &st = m_db->prepare(sql);
            StatementScope scope(st);
            int p = 1;
            for (int c = 0; c < m_columns.size(); ++c) {
                if (m_fieldDefs.at(c) && m_fieldDefs.at(c)->type == FieldType::Counter)
                    continue;
                bindVariant(st, p++, m_editValues.at(c));
            }
            st.exec();
            m_lastModified = m_db->sql().getLastInsertRowid();
            cancelUpdate();
            return;
        }

        QStringList sets;
        QVariantList params;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!m_dirty.at(c))
                continue;
            sets.append(quoted(m_columns.at(c)) + " = ?");
            params.append(m_editValues.at(c));
        }
        // No field was set, so nothing is written and no conflict is looked for.
        if (sets.isEmpty()) {
            m_lastModified = m_row.rowId;
            cancelUpdate();
            return;
        }
        // Optimistic locking: the row must still hold what Edit read.
        QStringList same{"_rowid_ = ?"};
        params.append(m_row.rowId);
        for (int c = 0; c < m_columns.size(); ++c) {
            // IS rather than "=", since a column that was null and still is must count as
            // unchanged. The parameters follow the text: new values, row key, then the original
            // values.
            same.append(quoted(m_columns.at(c)) + " IS ?");
            params.append(m_original.at(c));
        }
        SQLite::Statement &st = m_db->prepare("UPDATE " + table + " SET " + sets.join(", ") + " WHERE "
                                              + same.join(" AND "));
        int changed = 0;
        {
            StatementScope scope(st);
            for (int i = 0; i < params.size(); ++i)
                bindVariant(st, i + 1, params.at(i));
            st.exec();
            changed = st.getChanges();
        }
        if (changed == 0) {
            throw DbError(QString("The record of \"%1\" was changed or deleted by another user since it "
                                  "was read. Nothing was saved; please read it again.")
                              .arg(tableName()),
                          DbError::Conflict);
        }
        m_lastModified = m_row.rowId;
        cancelUpdate();
        // Read back so that m_row holds what was stored. If an index column changed, the new
        // position key makes the next step go on from the row's new place.
        if (const std::optional<Row> fresh = readRow(m_lastModified)) {
            m_row = *fresh;
            m_rowVersion = m_db->changeCounter();
            m_positionKey = currentPositionKey();
        }
        dropReadAhead();
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_db ? m_db->path() : QString(), QString("Saving to \"%1\" failed: ").arg(tableName()));
    }
}

// Deletes the current row by its key alone; unlike update(), it does not compare the values. m_row
// and m_positionKey stay, so step() can go on from the gap, while value() and rowId() throw
// NoCurrentRow until the handle moves.
void RecordHandle::deleteCurrent()
{
    requireOpen();
    if (m_db->isReadOnly())
        throw DbError("The model is open read-only.", DbError::ReadOnly);
    cancelUpdate();
    settle();
    if (m_pos != OnRow)
        throw DbError("No current record.", DbError::NoCurrentRow);
    m_db->exec("DELETE FROM " + quoted(m_table->name) + " WHERE _rowid_ = ?", {m_row.rowId});
    m_pos = OnDeleted;
    dropReadAhead();
}

} // namespace zerv
