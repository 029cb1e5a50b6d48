#pragma once

#include "platform/asciilower.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace zerv {

// A hash of key bytes as NOCASE matches them (ASCII letters in any case hash alike), quick on the
// short keys of names: eight bytes at a time, with no copy made in lower case first.
inline quint64 keyHash(QByteArrayView key)
{
    constexpr quint64 k = 0x9e3779b97f4a7c15ULL;
    quint64 h = quint64(key.size()) * k;
    const char *p = key.data();
    qsizetype n = key.size();
    for (; n >= 8; n -= 8, p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ lowerAsciiLanes<uchar>(w)) * k;
        h ^= h >> 29;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ lowerAsciiLanes<uchar>(w)) * k;
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    return h ^ (h >> 32);
}

// Whether two keys match as NOCASE matches them: ASCII letters in either case alike, every other
// byte as it stands.
inline bool sameNoCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    const char *p = a.data();
    const char *q = b.data();
    qsizetype n = a.size();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y && lowerAsciiLanes<uchar>(x) != lowerAsciiLanes<uchar>(y))
            return false;
    }
    if (n > 0) {
        quint64 x = 0;
        quint64 y = 0;
        std::memcpy(&x, p, size_t(n));
        std::memcpy(&y, q, size_t(n));
        return x == y || lowerAsciiLanes<uchar>(x) == lowerAsciiLanes<uchar>(y);
    }
    return true;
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
    template<typename Matches>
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
    // For walks that ask for what they will look up some keys ahead: the slot a hash starts at,
    // then the first entry filed under a hash like it (which the caller may ask for in turn).
    void prefetch(quint64 hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[size_t(hash) & m_mask]);
    }
    qsizetype likelyEntry(quint64 hash) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 check = quint32(hash >> 32) | 1;
        size_t at = size_t(hash) & m_mask;
        for (int tries = 0; tries < 4 && m_slots[at].check; ++tries, at = (at + 1) & m_mask) {
            if (m_slots[at].check == check)
                return qsizetype(m_slots[at].entry);
        }
        return -1;
    }
    // Files an entry not yet held under its key's hash; hashOf(entry) gives the hash of any entry
    // filed, for when the table grows.
    template<typename HashOf>
    void insert(quint64 hash, qsizetype entry, HashOf &&hashOf)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow(m_slots.empty() ? 64 : m_slots.size() * 2, hashOf);
        place(hash, quint32(entry));
        ++m_used;
    }
    // Room for this many entries without growing.
    void reserve(qsizetype entries)
    {
        if (m_used == 0 && size_t(entries) * 2 > m_slots.size()) {
            size_t size = 64;
            while (size < size_t(entries) * 2)
                size *= 2;
            m_slots.assign(size, Slot());
            m_mask = size - 1;
        }
    }
    void clear()
    {
        m_slots.clear();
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
    }
    template<typename HashOf>
    void grow(size_t size, HashOf &hashOf)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(size, Slot());
        m_mask = size - 1;
        for (const Slot &slot : old) {
            if (slot.check)
                place(hashOf(qsizetype(slot.entry)), slot.entry);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    size_t m_mask = 0;
};

} // namespace zerv
