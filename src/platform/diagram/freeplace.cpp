/*
 * Looks for an empty place for a box on a grid of candidate places around a wanted point, and
 * tests whether two boxes overlap. The search walks square rings outwards and sorts each ring by
 * true distance before it asks the caller's test. The wanted place itself, ring 0, is not tried,
 * so a caller that would accept it has to test it first.
 */
#include "platform/diagram/freeplace.h"

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zerv {

bool boxCovers(const QRect &a, const QRect &b, int margin)
{
    const QRect overlap = a.intersected(b);
    return overlap.width() > margin && overlap.height() > margin;
}

std::optional<QPoint> nearestFreePlace(const QPoint &wanted, const QSize &size, int edge,
                                       const std::function<bool(const QRect &)> &isFree,
                                       const std::optional<QRect> &within)
{
    const QSize box(qMax(size.width(), 1), qMax(size.height(), 1));
    // With `edge` 0 and a wanted point of (-50, 30), places may go left to -50 but up only to 0.
    const int minLeft = qMin(wanted.x(), edge);
    const int minTop = qMin(wanted.y(), edge);
    const int maxLeft = std::numeric_limits<qint16>::max() - box.width();
    const int maxTop = std::numeric_limits<qint16>::max() - box.height();
    // Places a symbol's size and a gap apart, ring by ring around the one wanted, nearest first.
    constexpr int Gap = 20;
    constexpr int MaxRings = 64;
    const int stepX = box.width() + Gap;
    const int stepY = box.height() + Gap;
    bool reached = false;
    for (int ring = 1; ring <= MaxRings; ++ring) {
        QList<QPoint> steps;
        for (int j = -ring; j <= ring; ++j) {
            for (int i = -ring; i <= ring; ++i) {
                if (qMax(std::abs(i), std::abs(j)) == ring)
                    steps.append(QPoint(i, j));
            }
        }
        // A ring is square, not round: for a 100 by 40 box the steps are 120 and 60, so ring 1
        // tries below (60), above (60), right and left (120), then the corners (about 134).
        std::stable_sort(steps.begin(), steps.end(), [&](const QPoint &a, const QPoint &b) {
            const qint64 da = qint64(a.x() * stepX) * (a.x() * stepX) + qint64(a.y() * stepY) * (a.y() * stepY);
            const qint64 db = qint64(b.x() * stepX) * (b.x() * stepX) + qint64(b.y() * stepY) * (b.y() * stepY);
            if (da != db)
                return da < db;
            // Equally near: below, then right, left and above.
            return a.y() != b.y() ? a.y() > b.y() : a.x() > b.x();
        });
        bool inside = false;
        for (const QPoint &step : std::as_const(steps)) {
            const QRect place(wanted.x() + step.x() * stepX, wanted.y() + step.y() * stepY, box.width(), box.height());
            if (place.left() < minLeft || place.top() < minTop || place.left() > maxLeft || place.top() > maxTop)
                continue;
            if (within) {
                if (!within->intersects(place))
                    continue;
                // A place that merely touches the part counts as reaching it, though only one
                // wholly inside can be returned.
                inside = true;
                if (!within->contains(place))
                    continue;
            }
            if (isFree(place))
                return place.topLeft();
        }
        // Until a ring has touched the part the search goes on, since the wanted point may lie
        // outside it.
        if (within && reached && !inside)
            break; // the rings have left the part looked in
        reached = reached || inside;
    }
    return std::nullopt;
}

} // namespace zerv
