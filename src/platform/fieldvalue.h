#pragma once

#include <QVariant>

namespace zerv {

struct FieldDef;

// A field's value as the file stores it, read as a record handle hands it over: money as an amount
// (the file keeps ten-thousandths), a date as a date or a date and time (the file keeps ISO text).
QVariant valueFromStorage(const FieldDef &field, const QVariant &stored);

// A stored money value as an amount (the file keeps ten-thousandths); Null gives 0.
double moneyFromStorage(const QVariant &stored);

} // namespace zerv
