/*
 * Gathers rows in memory and hands them to one SQL statement as a single JSON text. Values lie
 * flat in one array in step with the row keys, and a hash gives a key's place, so that a key
 * repeated with values overwrites them. flush() builds the text, empties the batch and runs the
 * statement, after which rows can be added again.
 */
#include "platform/rowbatch.h"

#include "platform/database.h"

#include <charconv>

namespace zerv {

RowBatch::RowBatch(Database &db, QString sql)
    : m_db(db)
    , m_sql(std::move(sql))
{
}

void RowBatch::add(qint64 rowId)
{
    // A row key met twice is one row to the statement's IN: nothing to look up here.
    m_rowIds.push_back(rowId);
}

void RowBatch::add(qint64 rowId, std::span<const std::optional<qint64>> values)
{
    // The width may change only while the batch is empty: at width 2, the row at place 3 has its
    // values at 6 and 7.
    Q_ASSERT(m_rowIds.empty() || values.size() == m_width);
    m_width = values.size();
    if (const auto it = m_at.constFind(rowId); it != m_at.cend()) {
        std::copy(values.begin(), values.end(), m_values.begin() + ptrdiff_t(*it * m_width));
        return;
    }
    m_at.insert(rowId, m_rowIds.size());
    m_rowIds.push_back(rowId);
    m_values.insert(m_values.end(), values.begin(), values.end());
}

namespace {

void appendNumber(std::string &json, qint64 n)
{
    char digits[24];
    json.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

} // namespace

std::string rowKeysJson(std::span<const qint64> rowIds)
{
    std::string json;
    // Twelve characters a number is an estimate; longer keys only make the string grow.
    json.reserve(rowIds.size() * 12 + 2);
    json += '[';
    for (size_t row = 0; row < rowIds.size(); ++row) {
        if (row)
            json += ',';
        appendNumber(json, rowIds[row]);
    }
    return json += ']';
}

int RowBatch::flush()
{
    if (m_rowIds.empty())
        return 0;
    std::string json;
    if (m_width == 0) {
        json = rowKeysJson(m_rowIds);
    } else {
        json.reserve(m_rowIds.size() * (m_width + 1) * 12 + 2);
        json += '[';
        for (size_t row = 0; row < m_rowIds.size(); ++row) {
            json += row ? ",[" : "[";
            appendNumber(json, m_rowIds[row]);
            for (size_t i = 0; i < m_width; ++i) {
                json += ',';
                const std::optional<qint64> &value = m_values[row * m_width + i];
                if (value)
                    appendNumber(json, *value);
                else
                    json += "null";
            }
            json += ']';
        }
        json += ']';
    }
    // Emptied before the statement runs, so a throw from exec() leaves no rows for the next
    // flush().
    m_rowIds.clear();
    m_values.clear();
    m_at.clear();
    return m_db.exec(m_sql, {QString::fromLatin1(json.data(), qsizetype(json.size()))});
}

} // namespace zerv
