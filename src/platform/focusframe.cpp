#include "platform/focusframe.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollBar>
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

namespace {

class FocusFrameKeeper : public QObject
{
public:
    explicit FocusFrameKeeper(QAbstractScrollArea *box)
        : QObject(box)
        , m_box(box)
        , m_viewport(box->viewport())
    {
        box->installEventFilter(this);
        m_viewport->installEventFilter(this);
        // A scroll moves the frame with the rows: it is painted again where it belongs.
        for (QScrollBar *bar : {box->horizontalScrollBar(), box->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                if (m_box->hasFocus() && m_viewport)
                    m_viewport->update();
            });
    }

protected:
    // The viewport is kept from the start: a box being destroyed still has events (its focus
    // going), when it no longer is one to ask.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box) {
            if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && m_viewport)
                m_viewport->update();
            return false;
        }
        if (event->type() != QEvent::Paint || m_painting || watched != m_viewport)
            return false;
        // The box paints first, then the frame goes over it, in the same paint.
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        if (m_box->hasFocus())
            paintFocusFrame(m_viewport);
        return true;
    }

private:
    QAbstractScrollArea *m_box;
    QPointer<QWidget> m_viewport;
    bool m_painting = false;
};

} // namespace

void keepFocusFrame(QAbstractScrollArea *box)
{
    new FocusFrameKeeper(box);
}

} // namespace zerv
