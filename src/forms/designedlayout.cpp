#include "forms/designedlayout.h"

#include "forms/screensettings.h"

#include <QEvent>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <numeric>

namespace zerv {

DesignedLayout::DesignedLayout(QWidget *parent, QWidget *origin)
    : QLayout(parent)
    , m_origin(origin)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // A page moves without resizing when only its tab strip changes height.
    if (origin && origin != parent)
        parent->installEventFilter(this);
}

DesignedLayout::~DesignedLayout()
{
    for (const Entry &entry : std::as_const(m_entries))
        delete entry.item;
}

void DesignedLayout::place(QWidget *control, const QRect &twips, int follows)
{
    addChildWidget(control);
    m_entries.append({new QWidgetItem(control), twipsToPixels(twips), follows});
    // At its place from now on: a window fits its captions to their places before it shows.
    control->setGeometry(twipsToPixels(twips).translated(-originOffset()));
    invalidate();
}

QRect DesignedLayout::designedPlace(const QWidget *control) const
{
    for (const Entry &entry : m_entries) {
        if (entry.item->widget() == control)
            return entry.place;
    }
    return {};
}

void DesignedLayout::addItem(QLayoutItem *item)
{
    // Items come with their places through place(); one added otherwise stands at the top left.
    m_entries.append({item, QRect(QPoint(), item->sizeHint()), Stays});
}

QLayoutItem *DesignedLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *DesignedLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

QPoint DesignedLayout::originOffset() const
{
    QWidget *own = parentWidget();
    if (!own || !m_origin || m_origin == own || !m_origin->isAncestorOf(own))
        return {};
    return own->mapTo(m_origin, QPoint());
}

QList<int> DesignedLayout::dropsBelow(int pageTop) const
{
    QList<int> drops(m_entries.size(), 0);
    if (pageTop <= 0)
        return drops;
    QList<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_entries.at(a).place.top() < m_entries.at(b).place.top(); });
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QRect place = m_entries.at(order.at(i)).place;
        int drop = qMax(0, pageTop - place.top());
        // One above it in its columns pushes it by what the room between them does not take; a
        // control the design lets overlap it moves with it.
        for (qsizetype j = 0; j < i; ++j) {
            const QRect above = m_entries.at(order.at(j)).place;
            if (above.top() >= place.top() || above.right() < place.left() || above.left() > place.right())
                continue;
            drop = qMax(drop, drops.at(order.at(j)) - qMax(0, place.top() - above.bottom() - 1));
        }
        drops[order.at(i)] = drop;
    }
    return drops;
}

QRect DesignedLayout::extent(const QList<int> &drops) const
{
    QRect all;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        all |= m_entries.at(i).place.translated(0, drops.at(i));
    return all;
}

QSize DesignedLayout::minimumSize() const
{
    const QPoint offset = originOffset();
    const QRect all = extent(dropsBelow(offset.y()));
    return QSize(qMax(0, all.right() + 1 - offset.x()), qMax(0, all.bottom() + 1 - offset.y()));
}

void DesignedLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QPoint offset = originOffset();
    const QList<int> drops = dropsBelow(offset.y());
    const QRect all = extent(drops);
    const int dx = qMax(0, rect.width() - (all.right() + 1 - offset.x()));
    const int dy = qMax(0, rect.height() - (all.bottom() + 1 - offset.y()));
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        QRect at = entry.place.translated(rect.topLeft() - offset + QPoint(0, drops.at(i)));
        if (entry.follows & Widens)
            at.setWidth(at.width() + dx);
        if (entry.follows & Deepens)
            at.setHeight(at.height() + dy);
        if (entry.follows & KeepsRight)
            at.translate(dx, 0);
        if (entry.follows & KeepsBottom)
            at.translate(0, dy);
        // Straight onto the widget: a hidden control keeps its place too, at the designed size
        // whatever its size policy.
        if (QWidget *control = entry.item->widget())
            control->setGeometry(at);
        else
            entry.item->setGeometry(at);
    }
}

bool DesignedLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Move)
        invalidate();
    return QLayout::eventFilter(watched, event);
}

} // namespace zerv
