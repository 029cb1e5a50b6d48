#pragma once

#include "platform/texttools.h"

#include <QString>
#include <QVariant>

namespace zerv::detail {

// A field compared with a text: a field with no value fails every comparison.
inline bool trimmedEquals(const QVariant &field, const QString &text)
{
    return field.isValid() && !field.isNull() && trimSpaces(field.toString()) == text;
}

} // namespace zerv::detail
