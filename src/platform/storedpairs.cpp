/*
 * Holds pairs of text fields in an arena and finds them by hash, comparing the fields themselves
 * to settle equal hashes. load() and add() file rows whose fields read as their keys in m_rows and
 * m_index; add() puts the others in m_otherwise, which find() scans only after the index has
 * missed. The two lists never hold the same pair twice, because both ways in look it up first.
 */
#include "platform/storedpairs.h"

#include "platform/database.h"
#include "platform/storedtext.h"

#include <QAnyStringView>

#include <cstring>

namespace zerv {

bool StoredPairs::Row::sameEnds(const QString &a, const QString &b) const
{
    return QAnyStringView::equal(QUtf8StringView(first()), a) && QAnyStringView::equal(QUtf8StringView(second()), b);
}

// Copies bytes into the arena, which frees them only when the whole object goes. The copy has no
// closing zero, so the sizes in Row must travel with it.
const char *StoredPairs::keep(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return "";
    char *to = static_cast<char *>(m_memory.allocate(size_t(bytes.size()), 1));
    std::memcpy(to, bytes.data(), size_t(bytes.size()));
    return to;
}

// Only the stored side is cut here, so the keys passed in must already have their end spaces cut.
// A stored "Smith " is found by the key "smith".
qsizetype StoredPairs::findIndex(QByteArrayView first, QByteArrayView second, quint64 hash) const
{
    return m_index.find(hash, [&](qsizetype at) {
        const Row &row = m_rows[size_t(at)];
        return sameNoCase(spacesCut(row.first()), first) && sameNoCase(spacesCut(row.second()), second);
    });
}

void StoredPairs::file(quint64 hash, const Row &row)
{
    // The index is told the place before the row is pushed: with five rows held, the new one gets
    // place 5. The callback remakes a hash from a row's fields, so the hash passed in must agree
    // with the fields.
    m_index.insert(hash, qsizetype(m_rows.size()), [this](qsizetype at) {
        const Row &filed = m_rows[size_t(at)];
        return pairHash(keyHash(spacesCut(filed.first())), keyHash(spacesCut(filed.second())));
    });
    m_rows.push_back(row);
}

void StoredPairs::load(RawQuery &query, qsizetype expectedRows)
{
    const bool withState = query.columnCount() > 3;
    m_rows.reserve(size_t(qMax<qsizetype>(expectedRows, 64)));
    m_index.reserve(expectedRows);
    while (query.step()) {
        const QByteArrayView first = query.bytes(1);
        const QByteArrayView second = query.bytes(2);
        const bool live = !withState || query.bytes(3, true) != QByteArrayView("D");
        const QByteArrayView firstKey = spacesCut(first);
        const QByteArrayView secondKey = spacesCut(second);
        const quint64 hash = pairHash(keyHash(firstKey), keyHash(secondKey));
        const qsizetype at = findIndex(firstKey, secondKey, hash);
        if (at >= 0) {
            // A repeated pair keeps the first row's key and fields and gains only its live mark:
            // "D" followed by "A" leaves the first row, now live.
            m_rows[size_t(at)].live = m_rows[size_t(at)].live || live;
            continue;
        }
        // The views belong to the statement's current row, so the fields are copied before the
        // next step.
        file(hash, {query.integer(0), keep(first), keep(second), qint32(first.size()), qint32(second.size()), live,
                    withState && query.bytes(3) == QByteArrayView("E")});
    }
}

const StoredPairs::Row *StoredPairs::find(const Key &first, const Key &second) const
{
    const qsizetype at = findIndex(first.bytes, second.bytes, pairHash(first.hash, second.hash));
    if (at >= 0)
        return &m_rows[size_t(at)];
    for (const auto &added : m_otherwise) {
        if (sameNoCase(added->first, first.bytes) && sameNoCase(added->second, second.bytes))
            return &added->row;
    }
    return nullptr;
}

void StoredPairs::add(const Key &first, const Key &second, qint64 rowId, const QString &a, const QString &b)
{
    if (find(first, second))
        return;
    m_added = true;
    const QByteArray a8 = a.toUtf8();
    const QByteArray b8 = b.toUtf8();
    // Filing needs fields that read as the key, or a remade hash would differ. A name cut from
    // "Longfellow" to "Longfel" fails this and goes to m_otherwise under its full key.
    if (sameNoCase(spacesCut(a8), first.bytes) && sameNoCase(spacesCut(b8), second.bytes)) {
        file(pairHash(first.hash, second.hash), {rowId, keep(a8), keep(b8), qint32(a8.size()), qint32(b8.size()), true});
        return;
    }
    auto added = std::make_unique<Added>();
    added->first = first.bytes.toByteArray();
    added->second = second.bytes.toByteArray();
    added->firstField = a8;
    added->secondField = b8;
    // The row points into the byte arrays of its own Added, which stays in place on the heap while
    // the vector grows.
    added->row = {rowId,
                  added->firstField.constData(),
                  added->secondField.constData(),
                  qint32(a8.size()),
                  qint32(b8.size()),
                  true};
    m_otherwise.push_back(std::move(added));
}

void StoredPairs::prefetch(const Key &first, const Key &second, int stage) const
{
    const quint64 hash = pairHash(first.hash, second.hash);
    if (stage == 0) {
        m_index.prefetch(hash);
        return;
    }
    // Stage 2 reads the row to learn where its fields lie, so it pays only once stage 1 has
    // brought the row in. No answer depends on these stages; find() does its own comparing.
    const qsizetype at = m_index.likelyEntry(hash);
    if (at < 0)
        return;
    const Row &row = m_rows[size_t(at)];
    if (stage == 1) {
        __builtin_prefetch(&row);
        return;
    }
    __builtin_prefetch(row.firstData);
    __builtin_prefetch(row.secondData);
}

} // namespace zerv
