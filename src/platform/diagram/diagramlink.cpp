/*
 * Draws the relation between two symbols as a straight line with optional arrow heads and a
 * centred label. updateGeometry() derives the line and the bounding rectangle from the two
 * symbols; painting, hit testing and distances then work from that stored result. A change of text
 * or style therefore goes through updateGeometry() as well. The constructor computes no geometry,
 * so until the first such run the line is empty and paint() draws nothing.
 */
#include "platform/diagram/diagramlink.h"

#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

namespace zerv {

namespace {

const QColor SelectionColor(0x1e, 0x88, 0xe5);
constexpr qreal ParallelGap = 10.0; // between links that join the same two symbols

// A zero-length line gives a zero vector, so callers shift by nothing instead of dividing by zero.
// A line from (0, 0) to (10, 0) gives (0, 1).
QPointF unitNormal(const QLineF &line)
{
    const qreal length = line.length();
    if (length <= 0)
        return QPointF(0, 0);
    return QPointF(-line.dy() / length, line.dx() / length);
}

} // namespace

DiagramLink::DiagramLink(DiagramControl *control, const DiagramLinkDef &def, DiagramSymbol *source,
                         DiagramSymbol *destination, std::shared_ptr<const LinkStyle> style)
    : m_control(control)
    , m_style(std::move(style))
    , m_className(def.className)
    , m_text(def.text)
    , m_userName(def.userName)
    , m_userId(def.userId)
    , m_source(source)
    , m_destination(destination)
{
    setFlags(ItemIsSelectable);
    // The item takes no mouse presses itself, so a click never selects it through Qt's own item
    // handling.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(0);
}

void DiagramLink::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
}

void DiagramLink::setStyle(std::shared_ptr<const LinkStyle> style)
{
    m_style = std::move(style);
    updateGeometry();
}

qreal DiagramLink::arrowLength() const
{
    return 7.0 + 2.0 * m_style->width;
}

// Recomputes this link alone. When a link joins or leaves a pair, the others of that pair need
// their own call, since their index or the total has changed.
void DiagramLink::updateGeometry()
{
    if (!m_source || !m_destination)
        return;
    const QPointF c1 = QRectF(m_source->bounds()).center();
    const QPointF c2 = QRectF(m_destination->bounds()).center();

    // Links joining the same two symbols are spread side by side instead of overlapping.
    int index = 0;
    int total = 0;
    for (DiagramLink *other : std::as_const(m_source->m_links)) {
        const bool samePair = (other->m_source == m_source && other->m_destination == m_destination)
                              || (other->m_source == m_destination && other->m_destination == m_source);
        if (!samePair)
            continue;
        if (other == this)
            index = total;
        ++total;
    }
    QPointF from = c1;
    QPointF to = c2;
    if (total > 1) {
        // Both directions share one normal, fixed by m_sequence. Two links get shifts of -5 and 5
        // along it, three get -10, 0 and 10. If the normal turned with the direction, two opposite
        // links would both land on the same side.
        const bool forward = m_source->m_sequence < m_destination->m_sequence;
        const QPointF normal = unitNormal(forward ? QLineF(c1, c2) : QLineF(c2, c1));
        const QPointF shift = normal * ((index - (total - 1) / 2.0) * ParallelGap);
        from += shift;
        to += shift;
    }
    const QPointF p1 = m_source->borderPoint(from, to);
    const QPointF p2 = m_destination->borderPoint(to, from);

    // Must come before m_bounds changes, because the scene still needs the old rectangle for its
    // index and the repaint.
    prepareGeometryChange();
    m_line = QLineF(p1, p2);
    const qreal margin = arrowLength() + m_style->width * 2 + 2;
    m_bounds = QRectF(p1, p2).normalized().adjusted(-margin, -margin, margin, margin);
    const QString label = m_text.trimmed();
    if (!label.isEmpty() && m_control) {
        // The padding must match the label box in paint(), or the label would be drawn outside the
        // bounding rectangle.
        const QSizeF size = m_control->labelMetrics().size(0, label) + QSizeF(8, 4);
        QRectF box(QPointF(0, 0), size);
        box.moveCenter(m_line.center());
        m_bounds |= box;
    }
    update();
}

qreal DiagramLink::distanceTo(const QPointF &p) const
{
    const QPointF a = m_line.p1();
    const QPointF b = m_line.p2();
    const QPointF ab = b - a;
    const qreal lengthSquared = QPointF::dotProduct(ab, ab);
    qreal t = lengthSquared > 0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0;
    // Clamped to the segment: for a line from (0, 0) to (100, 0), the point (130, 40) gives t =
    // 1.3, held at 1, so the distance is 50, to the end point.
    t = qBound(0.0, t, 1.0);
    return QLineF(p, a + ab * t).length();
}

QRectF DiagramLink::boundingRect() const
{
    return m_bounds;
}

QPainterPath DiagramLink::shape() const
{
    QPainterPath path;
    path.moveTo(m_line.p1());
    path.lineTo(m_line.p2());
    QPainterPathStroker stroker;
    stroker.setWidth(m_style->width + 6);
    return stroker.createStroke(path);
}

QVariant DiagramLink::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The control hears of a change after it has happened, and no longer once the link is removed.
    if (change == ItemSelectedHasChanged && m_control && !m_removed)
        m_control->linkSelectionChanged(this, value.toBool());
    return QGraphicsItem::itemChange(change, value);
}

void DiagramLink::paintArrow(QPainter *painter, const QPointF &tip, const QPointF &from) const
{
    const QLineF line(tip, from);
    const qreal length = line.length();
    if (length <= 0)
        return;
    const QPointF unit = (from - tip) / length;
    const QPointF normal(-unit.y(), unit.x());
    // Short links get a smaller head, at most 60% of the line. With a size of 10, the back corners
    // lie 10 behind the tip and 4.2 to each side, and the notch 8 behind it.
    const qreal arrow = qMin(arrowLength(), length * 0.6);
    const qreal half = arrow * 0.42;
    const QPointF base = tip + unit * arrow;
    const QPolygonF head({tip, base + normal * half, tip + unit * (arrow * 0.8), base - normal * half});
    painter->drawPolygon(head);
}

void DiagramLink::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (m_line.length() < 0.5 || !m_control)
        return;
    const LinkStyle &style = *m_style;
    const bool marked = isSelected() && m_control && !m_control->isRendering();
    const bool arrowAtEnd = style.arrows == LinkArrows::End || style.arrows == LinkArrows::Both;
    const bool arrowAtStart = style.arrows == LinkArrows::Start || style.arrows == LinkArrows::Both;

    // The line stops inside the arrow head, so that its end never shows past the tip.
    QLineF body = m_line;
    const qreal length = m_line.length();
    // With a head of 10 the line stops 7 behind the tip, just inside the notch at 8. A short line
    // loses at most 42% per arrow, so with two arrows 16% is left and the body never turns round.
    const qreal cut = qMin(arrowLength(), length * 0.6) * 0.7;
    const QPointF unit = (m_line.p2() - m_line.p1()) / length;
    if (arrowAtEnd)
        body.setP2(m_line.p2() - unit * cut);
    if (arrowAtStart)
        body.setP1(m_line.p1() + unit * cut);

    if (marked) {
        const qreal lod = option->levelOfDetailFromTransform(painter->worldTransform());
        // Divided by the zoom, the extra 6 units stay 6 pixels on the screen: at half size they
        // are 12 scene units.
        QPen glow(QColor(SelectionColor.red(), SelectionColor.green(), SelectionColor.blue(), 90),
                  style.width + 6.0 / qMax(lod, 0.01), Qt::SolidLine, Qt::RoundCap);
        painter->setPen(glow);
        painter->drawLine(m_line);
    }

    const QColor color = marked ? SelectionColor.darker(120) : style.line;
    Qt::PenStyle penStyle = Qt::SolidLine;
    if (style.style == LinkLineStyle::Dashed)
        penStyle = Qt::DashLine;
    else if (style.style == LinkLineStyle::Dotted)
        penStyle = Qt::DotLine;
    QPen pen(color, style.width, penStyle, Qt::FlatCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (style.style == LinkLineStyle::Double) {
        const QPointF shift = unitNormal(m_line) * (style.width * 1.3);
        painter->drawLine(body.translated(shift));
        painter->drawLine(body.translated(-shift));
    } else {
        painter->drawLine(body);
    }

    painter->setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->setBrush(color);
    if (arrowAtEnd)
        paintArrow(painter, m_line.p2(), m_line.p1());
    if (arrowAtStart)
        paintArrow(painter, m_line.p1(), m_line.p2());

    const QString label = m_text.trimmed();
    if (!label.isEmpty()) {
        const qreal lod = option->levelOfDetailFromTransform(painter->worldTransform());
        // Text under 2.5 pixels is left out: a 12 pixel font disappears below a zoom of about
        // 0.21.
        if (m_control->labelFont().pixelSize() * lod >= 2.5) {
            const QSizeF size = m_control->labelMetrics().size(0, label) + QSizeF(8, 4);
            QRectF box(QPointF(0, 0), size);
            box.moveCenter(m_line.center());
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(255, 255, 255, 225));
            painter->drawRoundedRect(box, 3, 3);
            painter->setFont(m_control->labelFont());
            painter->setPen(color.darker(130));
            painter->drawText(box, Qt::AlignCenter, label);
        }
    }
}

void DiagramLink::prefetchFields() const
{
    __builtin_prefetch(&m_className);
    __builtin_prefetch(&m_destination);
}

} // namespace zerv
