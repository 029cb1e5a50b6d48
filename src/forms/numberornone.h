#pragma once

#include <optional>

class QDoubleSpinBox;

namespace zerv {

// A number box that may hold no number (a figure that cannot be worked out): it then shows
// nothing and hands back no value. Such a box keeps its lowest value for "none", one below the
// range it had.
void allowNoNumber(QDoubleSpinBox *box);
bool allowsNoNumber(const QDoubleSpinBox *box);
void setNumberOrNone(QDoubleSpinBox *box, std::optional<double> value);
// The box's number; none when it shows none.
std::optional<double> numberOrNone(const QDoubleSpinBox *box);

} // namespace zerv
