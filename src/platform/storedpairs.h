#pragma once

#include <QByteArray>
#include <QString>

#include "platform/keyindex.h"
#include "platform/storedtext.h"

#include <memory>
#include <memory_resource>
#include <vector>

namespace zerv {

class RawQuery;

// Stored rows of two text fields (a link's two ends), found by the keys of both ends as NOCASE
// matches them (spaces at either end cut, ASCII letters in any case); the first row in read order
// holds a pair. The fields are kept in one arena, read straight from the statement and compared
// as they stand, so that a save over thousands of links allocates a handful of times and makes no
// key of its own per row.
class StoredPairs
{
public:
    // An end's key with its hash, made once per end rather than once per lookup: text with spaces
    // at either end cut, in UTF-8, in any letter case.
    struct Key
    {
        QByteArrayView bytes;
        quint64 hash = 0;
    };
    static Key keyOf(QByteArrayView cut) { return {cut, keyHash(cut)}; }

    struct Row
    {
        qint64 rowId = 0;
        const char *firstData = nullptr; // as stored
        const char *secondData = nullptr;
        qint32 firstSize = 0;
        qint32 secondSize = 0;
        // Some row of the pair is not marked deleted (read when the query gives a record state).
        bool live = true;
        // This row holds the record state "E" as it stands: re-marking it would write nothing.
        bool edited = false;
        // The caller has written this row since it was read (markWritten).
        bool writtenHere = false;

        QByteArrayView first() const { return {firstData, firstSize}; }
        QByteArrayView second() const { return {secondData, secondSize}; }
        // Whether the stored fields are exactly a and b.
        bool sameEnds(const QString &a, const QString &b) const;
    };

    StoredPairs() = default;
    StoredPairs(const StoredPairs &) = delete; // its rows view its own buffers
    StoredPairs &operator=(const StoredPairs &) = delete;

    // Reads rows of (row key, first field, second field[, record state]), with room made for
    // about expectedRows of them.
    void load(RawQuery &query, qsizetype expectedRows = 0);
    // The row of the pair (first, second), or null; it stays until the next add.
    const Row *find(const Key &first, const Key &second) const;
    // The place of the pair among the rows read or added as their fields read (which stays), or
    // -1; then find() finds it only among rows added under other keys.
    qsizetype placeOf(const Key &first, const Key &second) const
    {
        return findIndex(first.bytes, second.bytes, pairHash(first.hash, second.hash));
    }
    const Row &rowAt(qsizetype place) const { return m_rows[size_t(place)]; }
    // Asks the processor for what find(first, second) will read, for walks over thousands of
    // pairs: stage 0 its slot, then (some pairs later, once that has come) 1 its row, then 2 the
    // row's fields.
    void prefetch(const Key &first, const Key &second, int stage) const;
    // A row the caller has just written; nothing when the pair is held.
    void add(const Key &first, const Key &second, qint64 rowId, const QString &a, const QString &b);
    bool isEmpty() const { return m_rows.empty() && m_otherwise.empty(); }
    // Whether a row was added since the rows were read.
    bool hasAdded() const { return m_added; }
    // Notes that the caller wrote the row (one this holds): its fields as read may be stale.
    void markWritten(const Row &row) { const_cast<Row &>(row).writtenHere = true; }

private:
    const char *keep(QByteArrayView bytes);
    qsizetype findIndex(QByteArrayView first, QByteArrayView second, quint64 hash) const;
    void file(quint64 hash, const Row &row);

    std::pmr::monotonic_buffer_resource m_memory{64 * 1024};
    std::vector<Row> m_rows;
    KeyIndex m_index;
    bool m_added = false;
    // Rows added under keys their fields do not read as (a name cut to fit its field), found by
    // the keys they were added under.
    struct Added
    {
        QByteArray first;
        QByteArray second;
        QByteArray firstField;
        QByteArray secondField;
        Row row;
    };
    std::vector<std::unique_ptr<Added>> m_otherwise;
};

} // namespace zerv
