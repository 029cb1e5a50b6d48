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

void StoredPairs::pairKey(QByteArray &out, QByteArrayView first, QByteArrayView second)
{
    out.resize(first.size() + 1 + second.size());
    char *to = out.data();
    if (!first.isEmpty())
        std::memcpy(to, first.data(), size_t(first.size()));
    to[first.size()] = '\x1f';
    if (!second.isEmpty())
        std::memcpy(to + first.size() + 1, second.data(), size_t(second.size()));
}

QByteArrayView StoredPairs::keep(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return bytes.data() ? QByteArrayView("", 0) : QByteArrayView();
    char *to = static_cast<char *>(m_memory.allocate(size_t(bytes.size()), 1));
    std::memcpy(to, bytes.data(), size_t(bytes.size()));
    return QByteArrayView(to, bytes.size());
}

void StoredPairs::load(RawQuery &query, bool keepFields)
{
    const bool withState = query.columnCount() > 3;
    while (query.step()) {
        const QByteArrayView first = query.bytes(1);
        const QByteArrayView second = query.bytes(2);
        const bool live = !withState || query.bytes(3, true) != QByteArrayView("D");
        char *key = static_cast<char *>(m_memory.allocate(size_t(first.size() + 1 + second.size()), 1));
        qsizetype n = writeNoCaseKeyUtf8(key, first);
        key[n++] = '\x1f';
        n += writeNoCaseKeyUtf8(key + n, second);
        qsizetype &at = m_byKey[QByteArrayView(key, n)];
        if (at) {
            m_rows[size_t(at - 1)].live = m_rows[size_t(at - 1)].live || live;
            continue;
        }
        at = qsizetype(m_rows.size()) + 1;
        m_rows.push_back({query.integer(0), keepFields ? keep(first) : QByteArrayView(),
                          keepFields ? keep(second) : QByteArrayView(), live});
    }
}

const StoredPairs::Row *StoredPairs::find(QByteArrayView key) const
{
    const auto it = m_byKey.constFind(key);
    if (it != m_byKey.cend())
        return &m_rows[size_t(*it - 1)];
    if (m_added.isEmpty())
        return nullptr;
    const auto added = m_added.constFind(key.toByteArray());
    return added == m_added.cend() ? nullptr : &added->row;
}

void StoredPairs::add(const QByteArray &key, qint64 rowId, const QString &first, const QString &second)
{
    if (m_byKey.contains(key) || m_added.contains(key))
        return;
    Added &added = m_added[key];
    added.first = first.toUtf8();
    added.second = second.toUtf8();
    added.row = {rowId, added.first, added.second};
}

} // namespace zerv
