#pragma once

#include "platform/diagram/diagrampalette.h"
#include "platform/diagram/diagramtypes.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QVariant>

#include <memory>

namespace zerv {

class DiagramControl;
class DiagramSymbol;

// A link (relation) between two symbols, drawn from border to border with the arrow heads of its
// class. Links lie under symbols. Made by DiagramControl::addLink; a link removed from the chart
// keeps its ends readable until control returns to the event loop.
class DiagramLink : public QGraphicsItem
{
public:
    enum { Type = UserType + 702 };
    int type() const override { return Type; }

    QString className() const { return m_className; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    qint32 userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    DiagramSymbol *source() const { return m_source; }           // sourceentity
    DiagramSymbol *destination() const { return m_destination; } // destinationentity
    bool isOnChart() const { return !m_removed; }
    // Drawn by a pad from a row of the model, rather than by the user: a pad's save checks that
    // row, and one another user removed or marked deleted meanwhile is reported, never added again.
    void markDrawnFromRow() { m_drawnFromRow = true; }
    bool isDrawnFromRow() const { return m_drawnFromRow; }
    // What else of the model the link stands for, as its pad keeps it.
    void markDrawnFields(const QVariant &fields) { m_drawnFields = fields; }
    const QVariant &drawnFields() const { return m_drawnFields; }
    const QString &classNameRef() const { return m_className; }
    // Asks the processor for the fields a walk over every link reads (see DiagramSymbol).
    void prefetchFields() const;
    DiagramControl *control() const { return m_control; }
    const LinkStyle &style() const { return *m_style; }

    // The drawn line, border to border, in scene units.
    QLineF line() const { return m_line; }
    // Distance from a scene point to the drawn line.
    qreal distanceTo(const QPointF &scenePos) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    friend class DiagramControl;
    friend class DiagramSymbol;
    DiagramLink(DiagramControl *control, const DiagramLinkDef &def, DiagramSymbol *source, DiagramSymbol *destination,
                std::shared_ptr<const LinkStyle> style);

    void setStyle(std::shared_ptr<const LinkStyle> style);
    void updateGeometry();
    qreal arrowLength() const;
    void paintArrow(QPainter *painter, const QPointF &tip, const QPointF &from) const;

    DiagramControl *m_control;
    std::shared_ptr<const LinkStyle> m_style;
    QString m_className;
    QString m_text;
    QString m_userName;
    qint32 m_userId = 0;
    bool m_drawnFromRow = false;
    QVariant m_drawnFields;
    DiagramSymbol *m_source = nullptr;
    DiagramSymbol *m_destination = nullptr;
    QLineF m_line;
    QRectF m_bounds;
    quint64 m_sequence = 0;
    qsizetype m_slot = -1;
    quint64 m_selectStamp = 0;
    bool m_removed = false;
};

} // namespace zerv
