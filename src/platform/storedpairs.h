#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/storedtext.h"

#include <memory_resource>
#include <vector>

namespace zerv {

class RawQuery;

// Stored rows of two text fields (a link's two ends), found by the pair's key; the first row in
// read order holds a key. Keys and fields are kept in one arena, read straight from the
// statement, so that a save over thousands of links allocates a handful of times.
class StoredPairs
{
public:
    struct Row
    {
        qint64 rowId = 0;
        QByteArrayView first; // as stored
        QByteArrayView second;
        // Some row of the pair is not marked deleted (read when the query gives a record state).
        bool live = true;

        // Whether the stored fields are exactly a and b.
        bool sameEnds(const QString &a, const QString &b) const;
    };

    StoredPairs() = default;
    StoredPairs(const StoredPairs &) = delete; // its rows view its own buffers
    StoredPairs &operator=(const StoredPairs &) = delete;

    // Reads rows of (row key, first field, second field[, record state]); without keepFields the
    // rows found hold their row keys only.
    void load(RawQuery &query, bool keepFields = true);
    // The row of a pair key (see pairKey), or null.
    const Row *find(QByteArrayView key) const;
    // A row the caller has just written.
    void add(const QByteArray &key, qint64 rowId, const QString &first, const QString &second);
    bool isEmpty() const { return m_byKey.isEmpty() && m_added.isEmpty(); }

    // The pair key of two keys made by noCaseKeyUtf8, written into out.
    static void pairKey(QByteArray &out, QByteArrayView first, QByteArrayView second);

private:
    QByteArrayView keep(QByteArrayView bytes);

    std::pmr::monotonic_buffer_resource m_memory{64 * 1024};
    std::vector<Row> m_rows;
    QHash<QByteArrayView, qsizetype> m_byKey; // its row's place in m_rows, plus one
    struct Added
    {
        QByteArray first;
        QByteArray second;
        Row row;
    };
    QHash<QByteArray, Added> m_added;
};

} // namespace zerv
