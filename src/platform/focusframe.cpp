#include "platform/focusframe.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace zerv {

void paintFocusFrame(QWidget *viewport)
{
    QPainter painter(viewport);
    QPen pen(viewport->palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport->rect()).adjusted(1, 1, -1, -1));
}

} // namespace zerv
