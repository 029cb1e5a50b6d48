#pragma once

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_start = 30;
    double m_finish = 70;
    qint32 m_lower = 0x0000FF00;
    qint32 m_target = 0x0000FFFF;
    qint32 m_upper = 0x000000FF;
};

} // namespace zerv
