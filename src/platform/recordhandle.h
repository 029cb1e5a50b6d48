#pragma once

#include "platform/dberror.h"
#include "platform/tabledef.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zerv {

class Database;

// A table-type record handle on one table: a current index and a current row, shared by whoever
// holds the handle. Rows run in the current index's order (text keys without regard to letter
// case, equal keys in insertion order), or in insertion order when no index is set.
// Every failure throws DbError.
class RecordHandle
{
public:
    enum EditMode { NoEdit = 0, EditInProgress = 1, AddInProgress = 2 };

    RecordHandle() = default;
    RecordHandle(Database *db, const TableDef *table);

    bool isOpen() const;
    void close();
    QString tableName() const;
    Database *database() const;
    const TableDef *table() const { return m_table; }

    // Selects a named index ("title", "parent" ...); an empty name returns to insertion order.
    void setIndex(const QString &name);
    QString index() const;
    // The ORDER BY terms of the order the handle walks its rows in: the index's fields (text
    // without regard to letter case), then the order the rows were added.
    QString walkOrder() const { return m_orderTerms.join(", "); }
    // The same for the named index, the handle left as it is; throws DbError for an index the
    // table does not have.
    QString walkOrder(const QString &index) const;

    // comparison is "=", ">=", ">", "<=" or "<"; one value per key column (a prefix is allowed).
    // An "=" seek among rows of equal keys takes one whose stateField does not hold deletedMark
    // (trimmed) before one that does; otherwise the first in index order.
    void preferRowsNotMarked(const QString &stateField, const QString &deletedMark);
    void seek(const QString &comparison, const QVariantList &keys);
    void seek(const QString &comparison, const QVariant &key) { seek(comparison, QVariantList{key}); }
    bool noMatch() const { return m_noMatch; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const;
    int recordCount() const;

    // Moves to the row with this row key; false (and no move) when it no longer exists.
    bool goToRow(qint64 rowId);
    qint64 rowId() const;
    // The row key of the row most recently added or updated through this handle.
    qint64 lastModified() const { return m_lastModified; }

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    EditMode editMode() const { return m_editMode; }

    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    void setValue(const QString &field, const QVariant &value);
    bool hasField(const QString &field) const;

    // Accepted for the original engine's calls; locking is always optimistic here.
    void setLockEdits(bool) {}
    void idle() {}

private:
    // FirstPending: opened, and on the first row once anything asks where it is. A model opens
    // every table at once, so reading each table's first row at the open would cost every start.
    enum Position { Unpositioned, FirstPending, OnRow, AtBof, AtEof, OnDeleted };
    struct Row
    {
        qint64 rowId = 0;
        QVariantList values;
    };

    void requireOpen() const;
    int column(const QString &field) const;
    QVariant toStorage(int column, const QVariant &value) const;
    QVariant fromStorage(int column, const QVariant &value) const;
    QVariantList currentPositionKey() const;
    QList<Row> fetch(const QVariantList &bound, bool withRowId, bool forward, bool inclusive, int limit) const;
    std::optional<Row> readRow(qint64 rowId) const;
    void setCurrent(const Row &row);
    void step(bool forward);
    void moveToEnd(bool first);
    void keepReadAhead(const QList<Row> &rows, bool forward);
    void dropReadAhead();
    void refreshIfStale() const;
    void settle() const;
    void readColumns() const;
    // The index's columns and order terms (see walkOrder).
    std::pair<QList<int>, QStringList> orderOf(const IndexDef &index) const;

    Database *m_db = nullptr;
    Database *m_unread = nullptr; // opened, its columns not read yet
    const TableDef *m_table = nullptr;
    QString m_selectList;
    QStringList m_columns;               // columns present in the file, in select order (after the row key)
    QList<const FieldDef *> m_fieldDefs; // per column, null for columns the schema does not know
    QHash<QString, int> m_columnByName;  // lower-case name -> column
    const IndexDef *m_index = nullptr;
    IndexDef m_primaryKey;
    QList<int> m_indexColumns;
    QStringList m_orderTerms; // SQL order terms without direction, row key last

    Position m_pos = Unpositioned;
    mutable Row m_row;
    mutable quint64 m_rowVersion = 0;
    QVariantList m_positionKey; // key of the current (or deleted) row, row key last
    bool m_noMatch = false;
    QString m_stateColumn; // quoted; empty: no preference among equal keys
    QString m_stateField;
    QString m_deletedMark;

    QList<Row> m_ahead;
    bool m_aheadForward = true;
    quint64 m_aheadVersion = 0;
    QElapsedTimer m_aheadAge;
    int m_batch = 8;

    EditMode m_editMode = NoEdit;
    QVariantList m_editValues;
    QVariantList m_original;
    QList<bool> m_dirty;
    qint64 m_lastModified = 0;
};

} // namespace zerv
