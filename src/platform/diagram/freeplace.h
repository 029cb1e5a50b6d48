#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace zerv {

// Whether box `a` would cover box `b`: they overlap by more than `margin` both ways, also where one
// holds the other whole. Boxes that only touch do not.
bool boxCovers(const QRect &a, const QRect &b, int margin);

// The nearest place to `wanted` where a box of the size is free (`isFree`), looked for ring by ring
// around it at steps of the box's size and a gap, nearest first, equally near ones below, right,
// left, then above. Never left of or above `wanted` and `edge`, whichever is the smaller, nor
// beyond a 16-bit place. With `within`, only places wholly inside it count, and the search ends
// once the rings have left it. None when no place is found.
std::optional<QPoint> nearestFreePlace(const QPoint &wanted, const QSize &size, int edge,
                                       const std::function<bool(const QRect &)> &isFree,
                                       const std::optional<QRect> &within = std::nullopt);

} // namespace zerv
