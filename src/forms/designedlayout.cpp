#include "forms/designedlayout.h"

#include "forms/screensettings.h"

#include <QWidget>
#include <QWidgetItem>

namespace zerv {

DesignedLayout::DesignedLayout(QWidget *parent, QWidget *origin)
    : QLayout(parent)
    , m_origin(origin)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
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

QSize DesignedLayout::minimumSize() const
{
    QRect extent;
    for (const Entry &entry : m_entries)
        extent |= entry.place;
    const QPoint offset = originOffset();
    return QSize(qMax(0, extent.right() + 1 - offset.x()), qMax(0, extent.bottom() + 1 - offset.y()));
}

void DesignedLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QPoint offset = originOffset();
    const QSize designed = minimumSize();
    const int dx = qMax(0, rect.width() - designed.width());
    const int dy = qMax(0, rect.height() - designed.height());
    for (const Entry &entry : std::as_const(m_entries)) {
        QRect at = entry.place.translated(rect.topLeft() - offset);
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

} // namespace zerv
