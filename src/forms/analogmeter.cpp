/*
 * Draws a half-circle dial with three coloured bands and five marked values. The setters store the
 * limits and colours and ask for a repaint. Painting and the size hints use the same tick and
 * label geometry, so the labels measured for the smallest size are the ones drawn.
 */
#include "forms/analogmeter.h"

#include "forms/colourchooser.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zerv {

AnalogMeter::AnalogMeter(QWidget *parent)
    : QWidget(parent)
{
}

void AnalogMeter::setBands(double targetStart, double targetFinish)
{
    m_start = targetStart;
    m_finish = targetFinish;
    update();
}

void AnalogMeter::setColours(qint32 lower, qint32 target, qint32 upper)
{
    m_lower = lower;
    m_target = target;
    m_upper = upper;
    update();
}

// Zero is always on the scale, and scaleMaximum likewise keeps 100 on it. The span is thus at
// least 100, and angleOf never divides by zero; limits of 120 and 150 give a scale from 0 to 150.
double AnalogMeter::scaleMinimum() const
{
    return std::min({0.0, m_start, m_finish});
}

double AnalogMeter::scaleMaximum() const
{
    return std::max({100.0, m_start, m_finish});
}

QSize AnalogMeter::sizeHint() const
{
    return QSize(180, 110).expandedTo(minimumSizeHint());
}

// Gives the full circle's diameter though only its upper half is drawn, hence the doubled height.
// 8 pixels of width and 24 of height stay free: 180 by 110 gives min(172, 172) = 172.
int AnalogMeter::dialSide(const QSize &size)
{
    return std::min(size.width() - 8, 2 * (size.height() - 24));
}

// Marks run from 0 to 4 in quarters of the span; on a scale from 0 to 150, mark 1 reads 37.5.
QString AnalogMeter::scaleText(int mark) const
{
    const double low = scaleMinimum();
    const double high = scaleMaximum();
    return QString::number(low + (high - low) * mark / 4, 'g', 4);
}

QList<QLineF> AnalogMeter::scaleTicks(int side, const QSize &size)
{
    QList<QLineF> ticks;
    if (side <= 20)
        return ticks;
    const QRectF dial((size.width() - side) / 2.0, 4, side, side);
    const double thickness = side / 8.0;
    const QPointF centre = dial.center();
    const double outer = side / 2.0;
    // Ticks reach past the band's inner edge: with a side of 160 the band covers radii 60 to 80
    // and the tick 54 to 80.
    const double inner = outer - thickness * 1.3;
    for (int i = 0; i <= 4; ++i) {
        // Mark 0 lies at 180 degrees on the left, mark 2 at the top, mark 4 on the right. The sine
        // is negated because y grows downwards on screen.
        const double angle = qDegreesToRadians(180.0 - 45.0 * i);
        const QPointF unit(std::cos(angle), -std::sin(angle));
        ticks.append(QLineF(centre + inner * unit, centre + outer * unit));
    }
    return ticks;
}

QList<QRectF> AnalogMeter::scaleLabelRects(int side, const QSize &size) const
{
    QList<QRectF> rects;
    const QList<QLineF> ticks = scaleTicks(side, size);
    if (ticks.isEmpty())
        return rects;
    const QPointF centre((size.width() - side) / 2.0 + side / 2.0, 4 + side / 2.0);
    const QFontMetricsF fm(font());
    // Each value stands inside its tick's inner end, its nearest side a few pixels clear of it.
    constexpr double gap = 3;
    for (int i = 0; i < ticks.size(); ++i) {
        const QLineF &tick = ticks.at(i);
        const QPointF unit = (tick.p2() - tick.p1()) / tick.length();
        const QSizeF text(fm.horizontalAdvance(scaleText(i)) + 2, fm.height());
        // Half the text box's extent along the tick's direction: half the width at the ends of the
        // scale, half the height at the top.
        const double reach = text.width() / 2 * std::abs(unit.x()) + text.height() / 2 * std::abs(unit.y());
        const double radius = QLineF(centre, tick.p1()).length() - gap - reach;
        const QPointF at = centre + radius * unit;
        rects.append(QRectF(at - QPointF(text.width() / 2, text.height() / 2), text));
    }
    return rects;
}

QList<QRectF> AnalogMeter::scaleLabelRects() const
{
    return scaleLabelRects(dialSide(size()), size());
}

QList<QLineF> AnalogMeter::scaleTicks() const
{
    return scaleTicks(dialSide(size()), size());
}

QSize AnalogMeter::minimumSizeHint() const
{
    // The smallest dial on which no two of the scale's values touch.
    for (int side = 60;; side += 4) {
        // The reverse of dialSide: 60 gives 68 by 54, which yields 60 again. Steps of 4 keep the
        // halving exact.
        const QSize size(side + 8, side / 2 + 24);
        const QList<QRectF> rects = scaleLabelRects(side, size);
        bool apart = true;
        for (int i = 1; i < rects.size(); ++i)
            apart = apart && !rects.at(i - 1).intersects(rects.at(i));
        if (apart || side > 600)
            return size;
    }
}

void AnalogMeter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double low = scaleMinimum();
    const double high = scaleMaximum();
    const int side = dialSide(size());
    if (side <= 20)
        return;
    const QRectF dial((width() - side) / 2.0, 4, side, side);
    const double thickness = side / 8.0;
    // The pen is centred on its path, so the arc is drawn half a thickness inside the dial to keep
    // its outer edge on the rim.
    const QRectF band = dial.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    // Angles run from 180 degrees (the scale's start, on the left) to 0 (its end, on the right).
    const auto angleOf = [&](double value) { return 180.0 - 180.0 * (value - low) / (high - low); };
    // Sorting the limits lets them be given in either order.
    const double from = std::min(m_start, m_finish);
    const double to = std::max(m_start, m_finish);
    const struct
    {
        double a, b;
        qint32 colour;
    } bands[] = {{low, from, m_lower}, {from, to, m_target}, {to, high, m_upper}};
    for (const auto &b : bands) {
        // A band without width is skipped, such as the lower one when the target starts at 0.
        if (b.b <= b.a)
            continue;
        QPen pen(ColourChooser::toColor(b.colour), thickness, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        const double start = angleOf(b.a);
        // Qt counts arcs in sixteenths of a degree, anticlockwise when positive. A band from 0 to
        // 50 on a scale to 100 starts at 2880 and spans -1440, clockwise to the top.
        p.drawArc(band, int(start * 16), int((angleOf(b.b) - start) * 16));
    }
    // The scale: five marks with their values under the dial's edge.
    p.setPen(palette().color(QPalette::WindowText));
    const QList<QRectF> labels = scaleLabelRects(side, size());
    const QList<QLineF> ticks = scaleTicks(side, size());
    for (int i = 0; i < ticks.size(); ++i) {
        p.drawLine(ticks.at(i));
        if (i < labels.size())
            p.drawText(labels.at(i), Qt::AlignCenter, scaleText(i));
    }
}

} // namespace zerv
