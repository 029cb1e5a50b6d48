#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// The currency symbol of the setting Data/CurrencySymbol (trimmed; "£" when unset).
QString currencySymbol();

// An amount as the money boxes show it: the currency symbol, then the amount with the locale's
// group separators and two decimals ("£1,250,000.00").
QString moneyText(double amount);
// The same with that many places (a cost per minute of a cheap resource: "£0.0009").
QString moneyText(double amount, int places);
// The same for a value that may be empty: nothing for Null.
QString moneyText(const QVariant &amount);

} // namespace zerv
