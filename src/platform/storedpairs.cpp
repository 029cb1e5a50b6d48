#include "platform/storedpairs.h"

#include "platform/database.h"

#include <QAnyStringView>

#include <cstring>

namespace zerv {

static void appendBytes(QByteArray &out, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    std::memcpy(out.data() + start, bytes.data(), size_t(bytes.size()));
}

bool StoredPairs::Row::sameEnds(const QString &a, const QString &b) const
{
    return QAnyStringView::equal(QUtf8StringView(first), a) && QAnyStringView::equal(QUtf8StringView(second), b);
}

void StoredPairs::pairKey(QByteArray &out, QByteArrayView first, QByteArrayView second)
{
    out.resize(0);
    appendBytes(out, first);
    out.resize(out.size() + 1, '\x1f');
    appendBytes(out, second);
}

void StoredPairs::load(RawQuery &query, bool keepFields)
{
    // Offsets first: the buffers grow while the rows are read, so views are taken after.
    struct Offsets
    {
        qint64 rowId;
        qsizetype key, keyLength, field, firstLength, secondLength;
    };
    std::vector<Offsets> read;
    while (query.step()) {
        const QByteArrayView first = query.bytes(1);
        const QByteArrayView second = query.bytes(2);
        Offsets o{query.integer(0), m_keys.size(), 0, m_fields.size(), keepFields ? first.size() : 0,
                  keepFields ? second.size() : 0};
        appendNoCaseKeyUtf8(m_keys, first);
        m_keys.resize(m_keys.size() + 1, '\x1f');
        appendNoCaseKeyUtf8(m_keys, second);
        o.keyLength = m_keys.size() - o.key;
        if (keepFields) {
            appendBytes(m_fields, first);
            appendBytes(m_fields, second);
        }
        read.push_back(o);
    }
    m_rows.reserve(read.size());
    m_byKey.reserve(qsizetype(read.size()));
    for (const Offsets &o : read) {
        const QByteArrayView key(m_keys.constData() + o.key, o.keyLength);
        if (m_byKey.contains(key))
            continue;
        m_byKey.insert(key, qsizetype(m_rows.size()));
        const char *field = m_fields.constData() + o.field;
        m_rows.push_back({o.rowId, QByteArrayView(field, o.firstLength),
                          QByteArrayView(field + o.firstLength, o.secondLength)});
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
