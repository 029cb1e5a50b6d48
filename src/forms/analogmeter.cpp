#include "forms/analogmeter.h"

#include "forms/colourchooser.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zerv {

AnalogMeter::AnalogMeter(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(120, 70);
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
    return {180, 110};
}

void AnalogMeter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double low = scaleMinimum();
    const double high = scaleMaximum();
    const int side = std::min(width() - 8, 2 * (height() - 24));
    if (side <= 20)
        return;
    const QRectF dial((width() - side) / 2.0, 4, side, side);
    const double thickness = side / 8.0;
    const QRectF band = dial.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    // Angles run from 180 degrees (the scale's start, on the left) to 0 (its end, on the right).
    const auto angleOf = [&](double value) { return 180.0 - 180.0 * (value - low) / (high - low); };
    const double from = std::min(m_start, m_finish);
    const double to = std::max(m_start, m_finish);
    const struct
    {
        double a, b;
        qint32 colour;
    } bands[] = {{low, from, m_lower}, {from, to, m_target}, {to, high, m_upper}};
    for (const auto &b : bands) {
        if (b.b <= b.a)
            continue;
        QPen pen(ColourChooser::toColor(b.colour), thickness, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        const double start = angleOf(b.a);
        p.drawArc(band, int(start * 16), int((angleOf(b.b) - start) * 16));
    }
    // The scale: five marks with their values under the dial's edge.
    p.setPen(palette().color(QPalette::WindowText));
    const QPointF centre = dial.center();
    const double radius = side / 2.0;
    for (int i = 0; i <= 4; ++i) {
        const double value = low + (high - low) * i / 4;
        const double angle = qDegreesToRadians(angleOf(value));
        const QPointF outer(centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle));
        const QPointF inner(centre.x() + (radius - thickness * 1.3) * std::cos(angle),
                            centre.y() - (radius - thickness * 1.3) * std::sin(angle));
        p.drawLine(inner, outer);
        const QString text = QString::number(value, 'g', 4);
        const QPointF at(centre.x() + (radius - thickness * 2.2) * std::cos(angle),
                         centre.y() - (radius - thickness * 2.2) * std::sin(angle));
        p.drawText(QRectF(at.x() - 24, at.y() - 8, 48, 16), Qt::AlignCenter, text);
    }
}

} // namespace zerv
