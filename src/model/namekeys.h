#pragma once

#include <QString>

namespace zerv {

// Name keys are compared after removing leading and trailing blanks only (not tabs or line
// breaks), as SQLite's trim() does, so that C++ and SQL agree on which rows hold a name.
inline QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The first `length` characters, never splitting a surrogate pair.
inline QString cutTo(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace zerv
