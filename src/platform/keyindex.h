#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace zerv {

// A hash of key bytes, quick on the short keys of names: eight bytes at a time.
inline quint64 keyHash(QByteArrayView key)
{
    constexpr quint64 k = 0x9e3779b97f4a7c15ULL;
    quint64 h = quint64(key.size()) * k;
    const char *p = key.data();
    qsizetype n = key.size();
    for (; n >= 8; n -= 8, p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ w) * k;
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    return h ^ (h >> 32);
}

// The hash of an ordered pair of keys from their own hashes: (a, b) and (b, a) differ.
inline quint64 pairHash(quint64 first, quint64 second)
{
    quint64 h = (first ^ (second >> 17 | second << 47)) * 0x9e3779b97f4a7c15ULL + second;
    h ^= h >> 31;
    h *= 0xd6e8feb86659fd93ULL;
    return h ^ (h >> 32);
}

// Entries of the caller's, found by their keys' hashes: an open-addressed table of entry numbers
// that the caller's keys are compared against. Thousands of keys filed and found per save cost a
// few allocations, where a hash of nodes allocates one per key.
class KeyIndex
{
public:
    // The entry of a hash whose key `matches` (called with an entry number), else -1.
    template <typename Matches>
    qsizetype find(quint64 hash, Matches &&matches) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 check = quint32(hash >> 32) | 1;
        for (size_t at = size_t(hash) & m_mask;; at = (at + 1) & m_mask) {
            const Slot &slot = m_slots[at];
            if (!slot.check)
                return -1;
            if (slot.check == check && matches(qsizetype(slot.entry)))
                return qsizetype(slot.entry);
        }
    }
    // Files an entry not yet held under its key's hash.
    void insert(quint64 hash, qsizetype entry)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        place(hash, quint32(entry));
        ++m_used;
    }
    void reserve(qsizetype entries)
    {
        while (size_t(entries) * 2 > m_slots.size())
            grow();
    }
    void clear()
    {
        m_slots.clear();
        m_hashes.clear();
        m_used = 0;
        m_mask = 0;
    }

private:
    struct Slot
    {
        quint32 check = 0; // the hash's high half, never 0 where filed
        quint32 entry = 0;
    };
    void place(quint64 hash, quint32 entry)
    {
        size_t at = size_t(hash) & m_mask;
        while (m_slots[at].check)
            at = (at + 1) & m_mask;
        m_slots[at] = {quint32(hash >> 32) | 1, entry};
        if (m_hashes.size() <= entry)
            m_hashes.resize(size_t(entry) + 1);
        m_hashes[entry] = hash;
    }
    void grow()
    {
        const size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(size, Slot());
        m_mask = size - 1;
        for (const Slot &slot : old) {
            if (slot.check)
                place(m_hashes[slot.entry], slot.entry);
        }
    }

    std::vector<Slot> m_slots;
    std::vector<quint64> m_hashes; // per entry, to file it again when the table grows
    size_t m_used = 0;
    size_t m_mask = 0;
};

} // namespace zerv
