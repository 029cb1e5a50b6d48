#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace zerv {

// A gauge of three coloured bands on a half-circle dial: the lower colour up to the target start,
// the target colour to the target finish, the upper colour beyond. It has no needle. The scale
// runs from 0 to 100, widened to take any limit outside that range. Colours are 0x00BBGGRR.
class AnalogMeter : public QWidget
{
    Q_OBJECT
public:
    explicit AnalogMeter(QWidget *parent = nullptr);

    void setBands(double targetStart, double targetFinish);
    void setColours(qint32 lower, qint32 target, qint32 upper);

    double targetStart() const { return m_start; }
    double targetFinish() const { return m_finish; }
    qint32 lowerColour() const { return m_lower; }
    qint32 targetColour() const { return m_target; }
    qint32 upperColour() const { return m_upper; }
    double scaleMinimum() const;
    double scaleMaximum() const;

    QSize sizeHint() const override;
    // Small enough for a narrow page, large enough that the scale's values stand apart.
    QSize minimumSizeHint() const override;
    // Where the scale's five values stand at the meter's present size; empty when it is too small
    // to draw.
    QList<QRectF> scaleLabelRects() const;
    // The scale's five tick marks, from the inner end to the dial's edge.
    QList<QLineF> scaleTicks() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The dial's width at a widget size.
    static int dialSide(const QSize &size);
    QList<QRectF> scaleLabelRects(int side, const QSize &size) const;
    static QList<QLineF> scaleTicks(int side, const QSize &size);
    QString scaleText(int mark) const;

    double m_start = 30;
    double m_finish = 70;
    qint32 m_lower = 0x0000FF00;
    qint32 m_target = 0x0000FFFF;
    qint32 m_upper = 0x000000FF;
};

} // namespace zerv
