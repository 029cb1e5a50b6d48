#include "platform/storedpairs.h"

#include "platform/database.h"
#include "platform/storedtext.h"

#include <QAnyStringView>

#include <algorithm>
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

// Room for n more bytes past used, doubling so that a load of thousands of rows copies its bytes
// a few times at most; the buffer's size is set to what was used once the load is done.
static char *roomFor(QByteArray &buffer, qsizetype used, qsizetype n)
{
    if (used + n > buffer.size())
        buffer.resize(std::max(used + n, 2 * buffer.size() + 64 * 1024));
    return buffer.data() + used;
}

void StoredPairs::load(RawQuery &query, bool keepFields)
{
    // Offsets first: the buffers grow while the rows are read, so views are taken after.
    struct Offsets
    {
        qint64 rowId;
        qsizetype key, keyLength, field, firstLength, secondLength;
        bool live;
    };
    std::vector<Offsets> read;
    const bool withState = query.columnCount() > 3;
    qsizetype keysUsed = m_keys.size();
    qsizetype fieldsUsed = m_fields.size();
    while (query.step()) {
        const QByteArrayView first = query.bytes(1);
        const QByteArrayView second = query.bytes(2);
        Offsets o{query.integer(0), keysUsed, 0, fieldsUsed, keepFields ? first.size() : 0,
                  keepFields ? second.size() : 0, !withState || query.bytes(3, true) != QByteArrayView("D")};
        char *key = roomFor(m_keys, keysUsed, first.size() + 1 + second.size());
        qsizetype n = writeNoCaseKeyUtf8(key, first);
        key[n++] = '\x1f';
        n += writeNoCaseKeyUtf8(key + n, second);
        o.keyLength = n;
        keysUsed += n;
        if (keepFields) {
            char *field = roomFor(m_fields, fieldsUsed, first.size() + second.size());
            if (!first.isEmpty())
                std::memcpy(field, first.data(), size_t(first.size()));
            if (!second.isEmpty())
                std::memcpy(field + first.size(), second.data(), size_t(second.size()));
            fieldsUsed += first.size() + second.size();
        }
        read.push_back(o);
    }
    m_keys.resize(keysUsed);
    m_fields.resize(fieldsUsed);
    m_rows.reserve(read.size());
    m_byKey.reserve(qsizetype(read.size()));
    for (const Offsets &o : read) {
        const QByteArrayView key(m_keys.constData() + o.key, o.keyLength);
        if (const auto at = m_byKey.constFind(key); at != m_byKey.cend()) {
            m_rows[size_t(*at)].live = m_rows[size_t(*at)].live || o.live;
            continue;
        }
        m_byKey.insert(key, qsizetype(m_rows.size()));
        const char *field = m_fields.constData() + o.field;
        m_rows.push_back({o.rowId, QByteArrayView(field, o.firstLength),
                          QByteArrayView(field + o.firstLength, o.secondLength), o.live});
    }
}

const StoredPairs::Row *StoredPairs::find(QByteArrayView key) const
{
    const auto it = m_byKey.constFind(key);
    if (it != m_byKey.cend())
        return &m_rows[size_t(*it)];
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
