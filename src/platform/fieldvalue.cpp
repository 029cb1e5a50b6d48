/*
 * Turns stored column values into program values by field type; what is not money or a readable
 * date passes through unchanged.
 */
#include "platform/fieldvalue.h"

#include "platform/tabledef.h"

#include <QDate>
#include <QDateTime>

namespace zerv {

QVariant valueFromStorage(const FieldDef &field, const QVariant &stored)
{
    if (!stored.isValid())
        return stored;
    switch (field.type) {
    case FieldType::Currency:
        return moneyFromStorage(stored);
    case FieldType::Date:
    case FieldType::DateTime: {
        const QString t = stored.toString();
        // ISO date text has ten characters, as 2024-05-03; longer text is read with its time.
        if (t.size() <= 10) {
            const QDate d = QDate::fromString(t, Qt::ISODate);
            return d.isValid() ? QVariant(d) : stored;
        }
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : stored;
    }
    default:
        return stored;
    }
}

double moneyFromStorage(const QVariant &stored)
{
    // A stored 123456 gives 12.3456.
    return stored.isValid() && !stored.isNull() ? stored.toLongLong() / 10000.0 : 0.0;
}

} // namespace zerv
