/*
 * Turns amounts into money text, each overload ending in the one that takes the number of places.
 */
#include "forms/money.h"

#include "platform/settings.h"
#include "platform/texttools.h"

#include <QLocale>

namespace zerv {

QString currencySymbol()
{
    return trimSpaces(Settings::value("Data", "CurrencySymbol", QStringLiteral("£")));
}

QString moneyText(double amount)
{
    return moneyText(amount, 2);
}

QString moneyText(double amount, int places)
{
    return currencySymbol() + QLocale().toString(amount, 'f', places);
}

QString moneyText(const QVariant &amount)
{
    if (!amount.isValid() || amount.isNull())
        return QString();
    return moneyText(amount.toDouble());
}

} // namespace zerv
