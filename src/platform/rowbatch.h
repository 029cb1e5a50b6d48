#pragma once

#include <QHash>
#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zerv {

class Database;

// Row keys as the JSON list such a statement reads, e.g. [3,17,42].
std::string rowKeysJson(std::span<const qint64> rowIds);

// Many rows written by one statement, for saves that write thousands of them: a statement per row
// costs more than the row. The rows go to the statement as one JSON array bound to its only
// parameter, which it reads with json_each: plain row keys, as in
//   UPDATE t SET recstate = 'E' WHERE _rowid_ IN (SELECT value FROM json_each(?))
// or rows of a row key and whole numbers (null for none), as in
//   UPDATE t SET a = r.value->>1, b = r.value->>2 FROM json_each(?) AS r WHERE t._rowid_ = r.value->>0
// A row added again replaces its earlier values, as a second statement would have; plain row keys
// go as added, since the IN takes each once.
class RowBatch
{
public:
    RowBatch(Database &db, QString sql);

    void add(qint64 rowId);
    void add(qint64 rowId, std::span<const std::optional<qint64>> values);
    void add(qint64 rowId, std::initializer_list<std::optional<qint64>> values)
    {
        add(rowId, std::span<const std::optional<qint64>>(values.begin(), values.size()));
    }
    bool isEmpty() const { return m_rowIds.empty(); }
    // The rows added since the statement last ran (a row added again counts once, but for plain
    // row keys).
    qsizetype size() const { return qsizetype(m_rowIds.size()); }

    // Runs the statement over the rows added since it last ran; the rows it changed. Throws
    // DbError.
    int flush();

private:
    Database &m_db;
    QString m_sql;
    size_t m_width = 0;
    std::vector<qint64> m_rowIds;
    std::vector<std::optional<qint64>> m_values; // m_width per row
    QHash<qint64, size_t> m_at;                  // row key -> its place
};

} // namespace zerv
