#pragma once

#include <QByteArray>
#include <QString>

#include "platform/keyindex.h"
#include "platform/storedtext.h"

#include <memory_resource>
#include <vector>

namespace zerv {

class RawQuery;

// Stored rows of two text fields (a link's two ends), found by the NOCASE keys of both ends; the
// first row in read order holds a pair. Keys and fields are kept in one arena, read straight from
// the statement, so that a save over thousands of links allocates a handful of times.
class StoredPairs
{
public:
    // An end's key as noCaseKeyUtf8 makes it, with its hash: made once per end, not per lookup.
    struct Key
    {
        QByteArrayView bytes;
        quint64 hash = 0;
    };
    static Key keyOf(QByteArrayView noCaseKey) { return {noCaseKey, keyHash(noCaseKey)}; }

    struct Row
    {
        qint64 rowId = 0;
        QByteArrayView first; // as stored
        QByteArrayView second;
        // Some row of the pair is not marked deleted (read when the query gives a record state).
        bool live = true;
        QByteArrayView firstKey;
        QByteArrayView secondKey;

        // Whether the stored fields are exactly a and b.
        bool sameEnds(const QString &a, const QString &b) const;
    };

    StoredPairs() = default;
    StoredPairs(const StoredPairs &) = delete; // its rows view its own buffers
    StoredPairs &operator=(const StoredPairs &) = delete;

    // Reads rows of (row key, first field, second field[, record state]); without keepFields the
    // rows found hold their row keys only.
    void load(RawQuery &query, bool keepFields = true);
    // The row of the pair (first, second), or null; it stays until the next add.
    const Row *find(const Key &first, const Key &second) const;
    // A row the caller has just written; nothing when the pair is held.
    void add(const Key &first, const Key &second, qint64 rowId, const QString &a, const QString &b);
    bool isEmpty() const { return m_rows.empty(); }

private:
    QByteArrayView keep(QByteArrayView bytes);
    qsizetype findIndex(QByteArrayView first, QByteArrayView second, quint64 hash) const;

    std::pmr::monotonic_buffer_resource m_memory{64 * 1024};
    std::vector<Row> m_rows;
    KeyIndex m_index;
};

} // namespace zerv
