#include "platform/storedpairs.h"

#include "platform/database.h"
#include "platform/storedtext.h"

#include <QAnyStringView>

#include <cstring>

namespace zerv {

bool StoredPairs::Row::sameEnds(const QString &a, const QString &b) const
{
    return QAnyStringView::equal(QUtf8StringView(first), a) && QAnyStringView::equal(QUtf8StringView(second), b);
}

QByteArrayView StoredPairs::keep(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return bytes.data() ? QByteArrayView("", 0) : QByteArrayView();
    char *to = static_cast<char *>(m_memory.allocate(size_t(bytes.size()), 1));
    std::memcpy(to, bytes.data(), size_t(bytes.size()));
    return QByteArrayView(to, bytes.size());
}

qsizetype StoredPairs::findIndex(QByteArrayView first, QByteArrayView second, quint64 hash) const
{
    return m_index.find(hash, [&](qsizetype at) {
        const Row &row = m_rows[size_t(at)];
        return row.firstKey == first && row.secondKey == second;
    });
}

void StoredPairs::load(RawQuery &query, bool keepFields)
{
    const bool withState = query.columnCount() > 3;
    m_rows.reserve(1024);
    while (query.step()) {
        const QByteArrayView first = query.bytes(1);
        const QByteArrayView second = query.bytes(2);
        const bool live = !withState || query.bytes(3, true) != QByteArrayView("D");
        char *key = static_cast<char *>(m_memory.allocate(size_t(first.size() + second.size()), 1));
        const QByteArrayView firstKey(key, writeNoCaseKeyUtf8(key, first));
        const QByteArrayView secondKey(key + firstKey.size(),
                                       writeNoCaseKeyUtf8(key + firstKey.size(), second));
        const quint64 hash = pairHash(keyHash(firstKey), keyHash(secondKey));
        const qsizetype at = findIndex(firstKey, secondKey, hash);
        if (at >= 0) {
            m_rows[size_t(at)].live = m_rows[size_t(at)].live || live;
            continue;
        }
        m_index.insert(hash, qsizetype(m_rows.size()));
        m_rows.push_back({query.integer(0), keepFields ? keep(first) : QByteArrayView(),
                          keepFields ? keep(second) : QByteArrayView(), live, firstKey, secondKey});
    }
}

const StoredPairs::Row *StoredPairs::find(const Key &first, const Key &second) const
{
    const qsizetype at = findIndex(first.bytes, second.bytes, pairHash(first.hash, second.hash));
    return at < 0 ? nullptr : &m_rows[size_t(at)];
}

void StoredPairs::add(const Key &first, const Key &second, qint64 rowId, const QString &a, const QString &b)
{
    const quint64 hash = pairHash(first.hash, second.hash);
    if (findIndex(first.bytes, second.bytes, hash) >= 0)
        return;
    const QByteArray a8 = a.toUtf8();
    const QByteArray b8 = b.toUtf8();
    m_index.insert(hash, qsizetype(m_rows.size()));
    m_rows.push_back({rowId, keep(a8), keep(b8), true, keep(first.bytes), keep(second.bytes)});
}

} // namespace zerv
