#pragma once

#include <QString>
#include <QVariant>

namespace zerv::detail {

// Trimming in this program removes blanks only, at both ends.
inline QString trimSpaces(const QString &text)
{
    int start = 0;
    int end = text.size();
    while (start < end && text.at(start) == ' ')
        ++start;
    while (end > start && text.at(end - 1) == ' ')
        --end;
    return text.mid(start, end - start);
}

// A field compared with a text: a field with no value fails every comparison.
inline bool trimmedEquals(const QVariant &field, const QString &text)
{
    return field.isValid() && !field.isNull() && trimSpaces(field.toString()) == text;
}

} // namespace zerv::detail
