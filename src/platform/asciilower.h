#pragma once

#include <QString>
#include <QtGlobal>

#include <cstring>

namespace zerv {

// ASCII letters in lower case among the lanes of a 64-bit word of code units (UTF-16 char16_t or
// UTF-8 uchar), every other unit as it stands: each lane tests 'A' <= u <= 'Z' on its bits below
// the top one (so no carry crosses lanes), passes over lanes whose top bit is set, and sets the
// lower-case bit.
template<typename Unit>
inline quint64 lowerAsciiLanes(quint64 x)
{
    static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2);
    constexpr quint64 ones = sizeof(Unit) == 1 ? 0x0101010101010101ULL : 0x0001000100010001ULL;
    constexpr quint64 top = sizeof(Unit) == 1 ? 0x80 : 0x8000;
    constexpr quint64 high = top * ones;
    constexpr int toCaseBit = sizeof(Unit) == 1 ? 2 : 10; // top >> this is the 0x20 between 'A' and 'a'
    const quint64 v = x & ~high;
    const quint64 atLeastA = (v + (top - 'A') * ones) & high;
    const quint64 pastZ = (v + (top - 'Z' - 1) * ones) & high;
    return x | ((atLeastA & ~pastZ & ~x & high) >> toCaseBit);
}

// Copies n code units with ASCII letters in lower case and every other unit as it stands, a word
// of lanes at a time: keys are made by the thousand.
template<typename Unit>
void lowerAsciiLetters(const Unit *from, Unit *to, qsizetype n)
{
    constexpr qsizetype lanes = 8 / sizeof(Unit);
    qsizetype i = 0;
    for (; i + lanes <= n; i += lanes) {
        quint64 x;
        std::memcpy(&x, from + i, sizeof x);
        x = lowerAsciiLanes<Unit>(x);
        std::memcpy(to + i, &x, sizeof x);
    }
    for (; i < n; ++i) {
        const Unit u = from[i];
        to[i] = Unit(u - Unit('A')) < 26 ? Unit(u + ('a' - 'A')) : u;
    }
}

// Keeps one space of each run of spaces among the n units at data, in place; the new length.
template<typename Unit>
qsizetype keepOneSpacePerRun(Unit *data, qsizetype n)
{
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == Unit(' ') && out > 0 && data[out - 1] == Unit(' '))
            continue;
        data[out++] = data[i];
    }
    return out;
}

// text.toString().toLower(), without Qt's case tables when text is plain ASCII (as names mostly
// are): keys made by the thousand spend most of their time there.
inline QString lowerKey(QStringView text)
{
    const char16_t *from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (from[i] >= 0x80)
            return text.toString().toLower();
    }
    QString key(text.size(), Qt::Uninitialized);
    lowerAsciiLetters(from, reinterpret_cast<char16_t *>(key.data()), text.size());
    return key;
}

// The text as the database's NOCASE compares it: ASCII letters in lower case, every other unit as
// it stands.
inline QString noCaseKey(QStringView text)
{
    QString key(text.size(), Qt::Uninitialized);
    lowerAsciiLetters(reinterpret_cast<const char16_t *>(text.utf16()), reinterpret_cast<char16_t *>(key.data()),
                      text.size());
    return key;
}

} // namespace zerv
