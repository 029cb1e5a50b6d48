/*
 * Reserves the lowest value of a spin box as "none", marked by a dynamic property on the box
 * itself.
 */
#include "forms/numberornone.h"

#include <QDoubleSpinBox>

namespace zerv {

namespace {

const char *const kNoNumber = "zervNoNumber";

} // namespace

void allowNoNumber(QDoubleSpinBox *box)
{
    // A second call would lower the minimum again, from -1 to -2 for a box that began at 0.
    if (allowsNoNumber(box))
        return;
    box->setProperty(kNoNumber, true);
    box->setMinimum(box->minimum() - 1);
    box->setSpecialValueText(QStringLiteral(" "));
}

bool allowsNoNumber(const QDoubleSpinBox *box)
{
    return box && box->property(kNoNumber).toBool();
}

void setNumberOrNone(QDoubleSpinBox *box, std::optional<double> value)
{
    // Real numbers stay above the reserved minimum: with minimum -1, a value of -5 becomes 0, not
    // none.
    if (value || !allowsNoNumber(box))
        box->setValue(qMax(value.value_or(0.0), allowsNoNumber(box) ? box->minimum() + 1 : box->minimum()));
    else
        box->setValue(box->minimum());
}

std::optional<double> numberOrNone(const QDoubleSpinBox *box)
{
    if (allowsNoNumber(box) && box->value() == box->minimum())
        return std::nullopt;
    return box->value();
}

} // namespace zerv
