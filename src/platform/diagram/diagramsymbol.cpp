/*
 * Draws one symbol of a diagram as a graphics item, fits its text into the outline and keeps the
 * attached links in step with it. The scene position follows the whole-number geometry fields, and
 * m_settingGeometry tells a move made here from one made through the item. Changes of text, user
 * name, geometry and selection go to the control, unless there is none or the symbol is marked
 * removed. Painting lays down shape, picture, text and selection marks in that order. The small
 * geometry helpers are shared by drawing, link ends and text fitting, so a change to one moves all
 * of these together. Text layout is put off until the next paint that needs it.
 */
#include "platform/diagram/diagramsymbol.h"

#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <cmath>
#include <limits>

namespace zerv {

namespace {

const QColor SelectionColor(0x1e, 0x88, 0xe5);
const QColor TargetColor(0x43, 0xa0, 0x47);
// Measured on the screen, not in the scene: every use multiplies it by the scene length of one
// pixel, so handles keep their size at any zoom.
constexpr qreal HandlePixels = 7.0;
constexpr qreal TextPadX = 4.0;
constexpr qreal TextPadY = 2.0;
// The floor for shrinking text. A style whose own font is smaller than this is tried at its own
// size only.
constexpr int MinTextPixels = 8;

// Holds a position within the signed 16-bit range, so 40000 becomes 32767. The far edge, position
// plus size, may still lie beyond it.
int clampCoordinate(int value)
{
    return qBound(int(std::numeric_limits<qint16>::min()), value, int(std::numeric_limits<qint16>::max()));
}

// A negative size becomes 0 here, so a caller that gives negative sizes a meaning must deal with
// them first, as the constructor does.
int clampSize(int value)
{
    return qBound(0, value, int(std::numeric_limits<qint16>::max()));
}

// Rounds down also below zero, where plain integer division would round towards zero: -1 by 80
// gives -1, not 0.
int floorDiv(int value, int by)
{
    return int(std::floor(double(value) / by));
}

// A 160 x 40 box gets an inset of min(40, 20) = 20, which makes its slanted sides run at 45
// degrees; a narrow box is held to a quarter of its width. The corners go round in order and stay
// convex, as leavePolygon needs.
QPolygonF hexagon(const QRectF &r)
{
    const qreal inset = qMin(r.width() / 4.0, r.height() / 2.0);
    return QPolygonF({QPointF(r.left() + inset, r.top()), QPointF(r.right() - inset, r.top()),
                      QPointF(r.right(), r.center().y()), QPointF(r.right() - inset, r.bottom()),
                      QPointF(r.left() + inset, r.bottom()), QPointF(r.left(), r.center().y())});
}

QPolygonF diamond(const QRectF &r)
{
    return QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                      QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
}

// The radius shrinks with small boxes: 160 x 40 gives 8, 20 x 20 gives 5.
qreal roundRadius(const QRectF &r)
{
    return qMin(8.0, qMin(r.width(), r.height()) / 4.0);
}

// The band is 14 high from a height of 42 on and a third of the height below that. The drawn title
// line and the top of the text area both come from here.
qreal containerBand(const QRectF &r)
{
    return qMin(14.0, r.height() / 3.0);
}

qreal documentWave(const QRectF &r)
{
    return qMin(10.0, r.height() / 6.0);
}

// This is the full height of the lid's ellipse, so the straight sides begin half of it below the
// top. A height of 40 gives 10.
qreal cylinderCap(const QRectF &r)
{
    return qMin(12.0, r.height() / 4.0);
}

// Where the ray from `from` towards `to` leaves the convex polygon (from inside it).
QPointF leavePolygon(const QPolygonF &polygon, const QPointF &from, const QPointF &to)
{
    // QLineF treats both lines as endless when it intersects them, so the checks in the loop must
    // throw out hits beside the edge and hits behind the start.
    const QLineF ray(from, to);
    QPointF best = from;
    qreal bestDistance = -1;
    for (int i = 0; i < polygon.size(); ++i) {
        const QLineF edge(polygon.at(i), polygon.at((i + 1) % polygon.size()));
        QPointF hit;
        if (ray.intersects(edge, &hit) == QLineF::NoIntersection)
            continue;
        // The hit must lie on the edge and ahead of `from`.
        const qreal along = QPointF::dotProduct(hit - edge.p1(), edge.p2() - edge.p1());
        // The projection runs from 0 to the squared edge length. The small slack keeps a ray
        // through a corner from being refused by both neighbouring edges through rounding.
        if (along < -1e-6 || along > QPointF::dotProduct(edge.p2() - edge.p1(), edge.p2() - edge.p1()) + 1e-6)
            continue;
        if (QPointF::dotProduct(hit - from, to - from) < 0)
            continue;
        const qreal distance = QLineF(from, hit).length();
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = hit;
        }
    }
    // Still the starting point when no edge was hit.
    return best;
}

} // namespace

// The style must not be null, since the size is read from it here. As no mouse button is accepted,
// presses are not delivered to the symbol itself.
DiagramSymbol::DiagramSymbol(DiagramControl *control, const DiagramSymbolDef &def,
                             std::shared_ptr<const SymbolStyle> style)
    : m_control(control)
    , m_style(std::move(style))
    , m_className(def.className)
    , m_text(def.text)
    , m_userName(def.userName)
    , m_userId(def.userId)
{
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(restingZ());
    m_left = clampCoordinate(def.left);
    m_top = clampCoordinate(def.top);
    // A negative size asks for the style's own: -1 with the default style gives 160 x 40. Zero is
    // a real size and stays 0.
    m_width = clampSize(def.width < 0 ? m_style->size.width() : def.width);
    m_height = clampSize(def.height < 0 ? m_style->size.height() : def.height);
    // Without the flag, setPos would come back through itemChange and report a move to the control
    // while the symbol is still being built.
    m_settingGeometry = true;
    setPos(m_left, m_top);
    m_settingGeometry = false;
}

// The control hears of the change before it happens, with both texts, so text read from the symbol
// during that call is still the old one. Setting the same text again reports nothing.
void DiagramSymbol::setText(const QString &text)
{
    if (text == m_text)
        return;
    if (m_control && !m_removed)
        m_control->symbolTextChanging(this, m_text, text);
    m_text = text;
    invalidateText();
}

// Follows the same order as setText, but asks for no repaint because the user name is not drawn.
void DiagramSymbol::setUserName(const QString &userName)
{
    if (userName == m_userName)
        return;
    if (m_control && !m_removed)
        m_control->symbolUserNameChanging(this, m_userName, userName);
    m_userName = userName;
}

// The comparison comes after clamping, so asking for 40000 when the symbol already stands at 32767
// counts as no change and reports nothing.
void DiagramSymbol::setGeometry(int left, int top, int width, int height)
{
    left = clampCoordinate(left);
    top = clampCoordinate(top);
    width = clampSize(width);
    height = clampSize(height);
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    const bool resized = width != m_width || height != m_height;
    if (resized) {
        // This must come before the size fields change, because boundingRect is worked out from
        // them and the scene has to see the old area first. A mere move needs no such call, as
        // setPos takes care of it.
        prepareGeometryChange();
        m_width = width;
        m_height = height;
        invalidateText();
    }
    m_left = left;
    m_top = top;
    // Keeps itemChange from handling this move as well; links and control are then told once,
    // below, when all four fields are in place.
    m_settingGeometry = true;
    setPos(left, top);
    m_settingGeometry = false;
    geometryChanged();
}

// Columns are 80 wide and counted from 0: a left edge of 0 to 79 is column 0, 160 is column 2 and
// -1 is column -1.
int DiagramSymbol::coordX() const
{
    return floorDiv(m_left, 80);
}

// Rows are 40 high and, unlike the columns, counted from 1: a top of 0 gives 1, 40 gives 2 and -1
// gives 0.
int DiagramSymbol::coordY() const
{
    return floorDiv(m_top, 40) + 1;
}

void DiagramSymbol::bringIntoView()
{
    if (m_control && !m_removed)
        m_control->bringIntoView(this);
}

// Reports the colour in effect: the symbol's own if it has a valid one, otherwise the style's. The
// caller cannot tell which of the two it was.
qint32 DiagramSymbol::textColor() const
{
    return numberFromColor(m_textColor.isValid() ? m_textColor : m_style->text);
}

void DiagramSymbol::setTextColor(qint32 bgr)
{
    m_textColor = colorFromNumber(bgr);
    update();
}

qint32 DiagramSymbol::backColor() const
{
    return numberFromColor(m_backColor.isValid() ? m_backColor : m_style->fill);
}

void DiagramSymbol::setBackColor(qint32 bgr)
{
    m_backColor = colorFromNumber(bgr);
    update();
}

// An empty path removes the picture and counts as success. If a picture cannot be loaded, the old
// one and its path stay in place and the result is false.
bool DiagramSymbol::setGraphic(const QString &path)
{
    if (path.isEmpty()) {
        m_graphicPath.clear();
        m_pixmap = QPixmap();
        update();
        return true;
    }
    const QPixmap pixmap = m_control ? m_control->loadPicture(path) : QPixmap(path);
    if (pixmap.isNull())
        return false;
    m_graphicPath = path;
    m_pixmap = pixmap;
    update();
    return true;
}

void DiagramSymbol::setStretchBitmap(bool stretch)
{
    m_stretch = stretch;
    update();
}

// Only 1 means text running upwards; any other number becomes 0. The text must be fitted anew
// because width and height swap their roles.
void DiagramSymbol::setTextOrientation(int orientation)
{
    m_textOrientation = orientation == 1 ? 1 : 0;
    invalidateText();
}

void DiagramSymbol::setFrame(int frame)
{
    m_frame = frame;
    update();
}

// The symbol keeps its size, but the line width alters the bounding area and the shape alters
// where links meet the border, hence the geometry notice and the link updates. The new style must
// not be null.
void DiagramSymbol::setStyle(std::shared_ptr<const SymbolStyle> style)
{
    prepareGeometryChange();
    m_style = std::move(style);
    invalidateText();
    for (DiagramLink *link : std::as_const(m_links))
        link->updateGeometry();
}

// Links are brought up to date first, so the control finds them already in their new place when it
// is called.
void DiagramSymbol::geometryChanged()
{
    for (DiagramLink *link : std::as_const(m_links))
        link->updateGeometry();
    if (m_control && !m_removed)
        m_control->symbolGeometryChanged(this);
}

// Only marks the layout as stale; paintText does the work, so several changes in a row cost one
// fitting.
void DiagramSymbol::invalidateText()
{
    m_textDirty = true;
    update();
}

QVariant DiagramSymbol::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemPositionHasChanged:
        if (!m_settingGeometry) {
            // Moved through the item itself: keep whole numbers and the links in step.
            const QPointF p = value.toPointF();
            // Whole numbers are kept, so an x of 10.6 is stored as 11.
            m_left = clampCoordinate(qRound(p.x()));
            m_top = clampCoordinate(qRound(p.y()));
            geometryChanged();
        }
        break;
    // This notice arrives before the state flips. boundingRect depends on isSelected, so at
    // ItemSelectedHasChanged it would be too late to announce the old area.
    case ItemSelectedChange:
        prepareGeometryChange(); // the handles lie outside the outline
        break;
    case ItemSelectedHasChanged:
        // A selected symbol is raised, so its handles are not hidden by neighbours at the resting
        // level; titles and keys stay where they are.
        setZValue(value.toBool() && !isTitleOrKey() ? 2 : restingZ());
        if (m_control && !m_removed)
            m_control->symbolSelectionChanged(this, value.toBool());
        break;
    default:
        break;
    }
    return QGraphicsItem::itemChange(change, value);
}

// Must cover everything paint draws. A 1.5 wide line gives 1.75 on each side; selection adds 10
// screen pixels, of which the handles take 7 and the rest is for pens.
QRectF DiagramSymbol::boundingRect() const
{
    qreal margin = m_style->lineWidth / 2.0 + 1.0;
    if (isSelected() && m_control)
        margin += (HandlePixels + 3.0) * m_control->scenePerPixel();
    else if (m_control && m_control->linkTarget() == this)
        margin += 4.0 * m_control->scenePerPixel();
    return QRectF(-margin, -margin, m_width + 2 * margin, m_height + 2 * margin);
}

// The whole box counts as hit, even the empty corners of a diamond. The inherited version would
// use the bounding area, which grows when the symbol is selected.
QPainterPath DiagramSymbol::shape() const
{
    QPainterPath path;
    path.addRect(0, 0, m_width, m_height);
    return path;
}

// Given in item coordinates and used both for drawing and for clipping the picture. Containers and
// text-only symbols take the plain rectangle.
QPainterPath DiagramSymbol::outline() const
{
    const QRectF r(0, 0, m_width, m_height);
    QPainterPath path;
    switch (m_style->shape) {
    case SymbolShape::RoundedRectangle:
        path.addRoundedRect(r, roundRadius(r), roundRadius(r));
        break;
    case SymbolShape::Ellipse:
        path.addEllipse(r);
        break;
    case SymbolShape::Point: {
        const qreal d = qMin(r.width(), r.height());
        path.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        break;
    }
    case SymbolShape::Hexagon:
        path.addPolygon(hexagon(r));
        path.closeSubpath();
        break;
    case SymbolShape::Diamond:
        path.addPolygon(diamond(r));
        path.closeSubpath();
        break;
    case SymbolShape::Document: {
        const qreal wave = documentWave(r);
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - wave);
        // The left control point lies below the box, but the curve itself does not reach it: its
        // lowest part stays about 0.3 of a wave above the bottom edge.
        path.cubicTo(QPointF(r.right() - r.width() / 4, r.bottom() - 2 * wave),
                     QPointF(r.left() + r.width() / 4, r.bottom() + wave), QPointF(r.left(), r.bottom() - wave));
        path.closeSubpath();
        break;
    }
    case SymbolShape::Cylinder: {
        const qreal cap = cylinderCap(r);
        path.moveTo(r.left(), r.top() + cap / 2);
        // A negative sweep runs clockwise: from the left end over the top to the right, and for
        // the foot from the right end under the bottom back to the left. Each arc begins where the
        // path already stands, so no stray line appears.
        path.arcTo(QRectF(r.left(), r.top(), r.width(), cap), 180, -180);
        path.lineTo(r.right(), r.bottom() - cap / 2);
        path.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 0, -180);
        path.closeSubpath();
        break;
    }
    default:
        path.addRect(r);
        break;
    }
    return path;
}

// Works in scene coordinates, unlike outline. It expects a start inside the box and hands the
// start back when it lies outside, when the box is empty or when both points coincide.
QPointF DiagramSymbol::borderPoint(const QPointF &from, const QPointF &towards) const
{
    const QRectF r(m_left, m_top, m_width, m_height);
    if (r.isEmpty() || !r.contains(from))
        return from;
    const QPointF d = towards - from;
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()))
        return from;

    switch (m_style->shape) {
    case SymbolShape::Ellipse:
    case SymbolShape::Point: {
        // Dividing by the half axes turns the ellipse into a unit circle, and t solves |p + t d| =
        // 1. From the centre of a 160 x 40 ellipse towards a point 160 to the right, qa is 4, qb 0
        // and qc -1, so t is 0.5 and the border lies 80 to the right.
        qreal a = r.width() / 2;
        qreal b = r.height() / 2;
        if (m_style->shape == SymbolShape::Point)
            a = b = qMin(a, b);
        const QPointF c = r.center();
        const qreal px = (from.x() - c.x()) / a;
        const qreal py = (from.y() - c.y()) / b;
        const qreal dx = d.x() / a;
        const qreal dy = d.y() / b;
        const qreal qa = dx * dx + dy * dy;
        const qreal qb = 2 * (px * dx + py * dy);
        const qreal qc = px * px + py * py - 1;
        const qreal disc = qb * qb - 4 * qa * qc;
        // The start may lie in a corner of the box outside the curve, from where the line can miss
        // the ellipse altogether.
        if (disc < 0)
            return from;
        // The larger root is where the line leaves the ellipse. The bound keeps the result between
        // the two given points.
        const qreal t = (-qb + std::sqrt(disc)) / (2 * qa);
        return from + d * qBound(0.0, t, 1.0);
    }
    case SymbolShape::Hexagon:
        return leavePolygon(hexagon(r), from, towards);
    case SymbolShape::Diamond:
        return leavePolygon(diamond(r), from, towards);
    default: {
        // Finds the first side reached, as a fraction of the way. From the centre of a 160 x 40
        // box with d = (160, 20), the right side gives 0.5 and the bottom 1, so the line leaves at
        // 0.5, 80 right and 10 down.
        qreal t = 1.0;
        if (d.x() > 0)
            t = qMin(t, (r.right() - from.x()) / d.x());
        else if (d.x() < 0)
            t = qMin(t, (r.left() - from.x()) / d.x());
        if (d.y() > 0)
            t = qMin(t, (r.bottom() - from.y()) / d.y());
        else if (d.y() < 0)
            t = qMin(t, (r.top() - from.y()) / d.y());
        return from + d * qMax(0.0, t);
    }
    }
}

void DiagramSymbol::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const qreal lod = option->levelOfDetailFromTransform(painter->worldTransform());
    const QRectF r(0, 0, m_width, m_height);
    const QColor fill = m_backColor.isValid() ? m_backColor : m_style->fill;
    paintShape(painter, r, fill);
    if (!m_pixmap.isNull())
        paintPicture(painter, r);
    if (!m_text.isEmpty() && m_style->shape != SymbolShape::Point)
        paintText(painter, r, lod);
    // Selection marks are left out while the control is rendering. The check also guards
    // paintSelection, which uses the control without testing it.
    if (m_control && !m_control->isRendering())
        paintSelection(painter, r, lod);
}

void DiagramSymbol::paintShape(QPainter *painter, const QRectF &r, const QColor &fill) const
{
    const SymbolStyle &style = *m_style;
    QPen pen(Qt::NoPen);
    // A width of 0 has to become "no pen" explicitly, since Qt would draw a pen of width 0 as a
    // hairline.
    if (style.lineStyle != Qt::NoPen && style.lineWidth > 0 && style.line.alpha() > 0) {
        pen = QPen(style.line, style.lineWidth, style.lineStyle, Qt::FlatCap, Qt::RoundJoin);
    }
    const bool textOnly = style.shape == SymbolShape::TextOnly;
    if (textOnly) {
        // A text note has no box; a fill colour set on it still shows behind the text.
        if (m_backColor.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_backColor);
            painter->drawRect(r);
        }
        // Returning here also means that a text-only symbol gets no inner frame.
        return;
    }
    painter->setPen(pen);
    painter->setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));

    switch (style.shape) {
    case SymbolShape::Container: {
        painter->drawRect(r);
        const qreal band = containerBand(r);
        QColor bandColor = style.line;
        bandColor.setAlpha(40);
        painter->setPen(Qt::NoPen);
        painter->setBrush(bandColor);
        // Half the line width lies inside the box, so the tint starts there and does not darken
        // the border.
        const qreal inset = style.lineWidth / 2;
        painter->drawRect(QRectF(r.left() + inset, r.top() + inset, r.width() - 2 * inset, band - inset));
        // The pen is needed again for the line under the band and for the inner frame further
        // down.
        painter->setPen(pen);
        painter->drawLine(QPointF(r.left(), r.top() + band), QPointF(r.right(), r.top() + band));
        break;
    }
    case SymbolShape::Cylinder: {
        painter->drawPath(outline());
        const qreal cap = cylinderCap(r);
        painter->setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. This is the lower half of the lid, its front rim;
        // the upper half is already part of the outline.
        painter->drawArc(QRectF(r.left(), r.top(), r.width(), cap), 180 * 16, 180 * 16);
        break;
    }
    default:
        painter->drawPath(outline());
        break;
    }

    if (m_frame != 0) {
        painter->setBrush(Qt::NoBrush);
        // The distance is 4 for a 160 x 40 box and shrinks with small ones: 12 x 12 gives 2.
        const qreal inset = qMin(4.0, qMin(r.width(), r.height()) / 6.0);
        QPainterPath inner;
        if (style.shape == SymbolShape::RoundedRectangle) {
            const QRectF ir = r.adjusted(inset, inset, -inset, -inset);
            inner.addRoundedRect(ir, roundRadius(ir), roundRadius(ir));
        } else if (style.shape == SymbolShape::Ellipse) {
            inner.addEllipse(r.adjusted(inset, inset, -inset, -inset));
        } else {
            inner.addRect(r.adjusted(inset, inset, -inset, -inset));
        }
        painter->drawPath(inner);
    }
}

// Leaves out the title band, lid or wave. A 160 x 40 cylinder keeps 152 x 26. On a tiny symbol the
// sides can come out negative, so users of the result have to check for room.
QRectF DiagramSymbol::textRect() const
{
    QRectF r(0, 0, m_width, m_height);
    if (m_style->shape == SymbolShape::Container)
        r.setTop(containerBand(r));
    else if (m_style->shape == SymbolShape::Cylinder)
        r.setTop(cylinderCap(r));
    else if (m_style->shape == SymbolShape::Document)
        r.setBottom(r.bottom() - documentWave(r));
    return r.adjusted(TextPadX, TextPadY, -TextPadX, -TextPadY);
}

// Gives the width open to a centred text block of the given height. In a 160 x 80 diamond a block
// 20 high takes a quarter of the height, leaving 160 * 0.75 - 8 = 112. The result can be negative.
qreal DiagramSymbol::textWidthAt(qreal textHeight, bool withinOutline) const
{
    // Slanted sides leave the more room the nearer the text keeps to the middle line.
    const bool vertical = m_textOrientation == 1;
    const qreal across = vertical ? m_height : m_width;
    const qreal along = vertical ? m_width : m_height;
    const qreal part = along > 0 ? qBound(0.0, textHeight / along, 1.0) : 1.0;
    if (withinOutline && m_style->shape == SymbolShape::Diamond)
        return across * (1 - part) - 2 * TextPadX;
    if (withinOutline && m_style->shape == SymbolShape::Hexagon) {
        const qreal inset = vertical ? 0.0 : qMin(m_width / 4.0, m_height / 2.0);
        return across - 2 * inset * part - 2 * TextPadX;
    }
    const QRectF tr = textRect();
    return vertical ? tr.height() : tr.width();
}

// The result goes into m_fit even when nothing fits: it then holds the last size tried, with a
// width of at least 1 and fits set to false. The dirty mark is left alone.
void DiagramSymbol::fitText() const
{
    // The largest size, down to a readable minimum, at which the text wraps between words inside
    // the outline; a small slanted shape then lets its text run over its sides, within its box;
    // below that the text breaks anywhere.
    m_fit = TextFit{};
    const QRectF tr = textRect();
    const qreal room = m_textOrientation == 1 ? tr.width() : tr.height();
    const bool slanted = m_style->shape == SymbolShape::Diamond || m_style->shape == SymbolShape::Hexagon;
    QFont font = m_style->font;
    // A font set in points reports a pixel size of -1, so the real size is asked of QFontInfo. The
    // lower bound of 1 keeps setPixelSize within what it accepts.
    const int largest = qMax(1, font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize());
    for (const bool withinOutline : {true, false}) {
        // For upright shapes the second round would measure the very same width again.
        if (!withinOutline && !slanted)
            break;
        for (int pixels = largest;; --pixels) {
            font.setPixelSize(pixels);
            const QFontMetricsF fm(font);
            qreal height = fm.height();
            qreal width = textWidthAt(height, withinOutline);
            QRectF bounds;
            // Width depends on height and height on wrapping, so both are worked out in turn,
            // starting from one line. In a 160 x 80 diamond, a block that wraps to 40 high narrows
            // the width from 112 to 72 and is measured again. Three passes are the limit.
            for (int pass = 0; pass < 3 && width > 1; ++pass) {
                bounds = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
                if (qFuzzyCompare(bounds.height(), height))
                    break;
                height = bounds.height();
                width = textWidthAt(height, withinOutline);
            }
            m_fit.font = font;
            m_fit.width = qMax(1.0, width);
            m_fit.height = bounds.height();
            // A single word wider than the room makes the bounds wider than the width and so fails
            // here, which leads to a smaller font.
            m_fit.fits = width > 1 && bounds.width() <= width + 0.5 && bounds.height() <= room + 0.5;
            if (m_fit.fits)
                return;
            if (pixels <= qMin(MinTextPixels, largest))
                break;
        }
    }
}

// Empty text and points count as fitting because paint draws no text for them. Otherwise the text
// is measured afresh on each call, and m_fit is overwritten.
bool DiagramSymbol::textFitsShape() const
{
    if (m_text.isEmpty() || m_style->shape == SymbolShape::Point)
        return true;
    fitText();
    return m_fit.fits;
}

// The layout is kept between paints and rebuilt only when marked dirty. A 12 pixel font at a zoom
// of 0.2 comes to 2.4 and is skipped; the dirty mark then survives until the text is large enough
// to draw.
void DiagramSymbol::paintText(QPainter *painter, const QRectF &r, qreal lod)
{
    // Too small to read at this zoom: leave it out rather than smear it.
    if (m_style->font.pixelSize() * lod < 2.5)
        return;
    QRectF tr = textRect();
    const bool vertical = m_textOrientation == 1;
    const bool overPicture = !m_pixmap.isNull();
    if (m_textDirty) {
        fitText();
        m_textFont = m_fit.font;
        m_staticText.setTextFormat(Qt::PlainText);
        m_staticText.setTextWidth(m_fit.width);
        m_staticText.setText(m_text);
        m_staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        QTextOption textOption(Qt::AlignHCenter);
        textOption.setWrapMode(m_fit.fits ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_staticText.setTextOption(textOption);
        // No usable painter scale equals this zero matrix, so the comparison below is sure to
        // prepare the new text.
        m_preparedFor = QTransform(0, 0, 0, 0, 0, 0); // none
        m_textDirty = false;
    }
    const qreal layoutWidth = m_fit.width;
    if (layoutWidth <= 1)
        return;
    const QColor color = m_textColor.isValid() ? m_textColor : m_style->text;

    painter->save();
    if (overPicture) {
        // Over a picture the text sits on a light band at the foot, so that it stays readable.
        const qreal h = qMin(qMax(m_fit.height, QFontMetricsF(m_textFont).height()) + 2 * TextPadY, r.height());
        QRectF band(r.left(), r.bottom() - h, r.width(), h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 200));
        painter->drawRect(band);
        tr = band.adjusted(TextPadX, TextPadY, -TextPadX, -TextPadY);
    }
    if (vertical) {
        // After the turn x runs up the symbol and y runs to the right, which is why width and
        // height of the text area are swapped in the vertical branches below.
        painter->translate(tr.left(), tr.bottom());
        painter->rotate(-90);
    }
    // Laid out once for the painter's scale; drawing then reuses the glyph positions.
    QTransform scale = painter->deviceTransform();
    // The shift is taken out so that scrolling or moving the symbol keeps the prepared layout;
    // only a new zoom or rotation makes it again.
    scale.setMatrix(scale.m11(), scale.m12(), scale.m13(), scale.m21(), scale.m22(), scale.m23(), 0, 0, scale.m33());
    if (scale != m_preparedFor) {
        m_staticText.prepare(scale, m_textFont);
        m_preparedFor = scale;
    }
    const QSizeF size = m_staticText.size();
    painter->setFont(m_textFont);
    painter->setPen(color);
    const qreal available = vertical ? tr.width() : tr.height();
    // Clipping is set only for text that is too tall, and the painter's restore lifts it again.
    if (size.height() > available + 0.5)
        painter->setClipRect(vertical ? QRectF(0, 0, tr.height(), tr.width())
                                      : tr.adjusted(-TextPadX, -TextPadY, TextPadX, TextPadY),
                             Qt::IntersectClip);
    if (vertical) {
        const qreal x = qMax(0.0, (tr.width() - size.height()) / 2);
        painter->drawStaticText(QPointF((tr.height() - layoutWidth) / 2, x), m_staticText);
    } else {
        // Text taller than its room starts at the top instead of being centred, so its first lines
        // stay visible.
        const qreal y = tr.top() + qMax(0.0, (tr.height() - size.height()) / 2);
        const qreal left = r.center().x() - layoutWidth / 2;
        painter->drawStaticText(QPointF(left, y), m_staticText);
    }
    painter->restore();
}

void DiagramSymbol::paintPicture(QPainter *painter, const QRectF &r) const
{
    // Keeps the picture off the border line; a text-only symbol has no border to spare.
    const qreal inset = m_style->shape == SymbolShape::TextOnly ? 0 : m_style->lineWidth;
    const QRectF inner = r.adjusted(inset, inset, -inset, -inset);
    if (inner.isEmpty())
        return;
    painter->save();
    painter->setClipPath(outline(), Qt::IntersectClip);
    if (m_stretch) {
        painter->drawPixmap(inner, m_pixmap, m_pixmap.rect());
    } else {
        // Own size, shrunk only when it does not fit; centred.
        QSizeF size = m_pixmap.size();
        // A 200 x 50 picture in a 100 x 100 area becomes 100 x 25, while a 50 x 50 one keeps its
        // size.
        if (size.width() > inner.width() || size.height() > inner.height())
            size.scale(inner.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(inner.center());
        painter->drawPixmap(target, m_pixmap, m_pixmap.rect());
    }
    painter->restore();
}

void DiagramSymbol::paintSelection(QPainter *painter, const QRectF &r, qreal lod) const
{
    // The scene length of one screen pixel: at double zoom it is 0.5. Together with the cosmetic
    // pens it keeps the marks equally large at every zoom.
    const qreal px = lod > 0 ? 1.0 / lod : 1.0;
    if (m_control->linkTarget() == this) {
        QPen pen(TargetColor, 2.5);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(-3 * px, -3 * px, 3 * px, 3 * px));
    }
    if (!isSelected())
        return;
    QPen pen(SelectionColor, 1.5, Qt::DashLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(-2 * px, -2 * px, 2 * px, 2 * px));
    // In a read-only control the dashed frame still shows the selection, but no handles are
    // offered.
    if (m_control->isReadOnly())
        return;
    QPen handlePen(SelectionColor, 1.2);
    handlePen.setCosmetic(true);
    painter->setPen(handlePen);
    painter->setBrush(Qt::white);
    const qreal half = HandlePixels / 2.0 * px;
    for (const QPointF &p : handleCentres(r, half))
        painter->drawRect(QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half));
}

// The order is fixed: clockwise from the top left, with corners at even indices. handleAt returns
// these indices and handleCursor interprets them. The points come out in the same coordinates as
// the rectangle passed in.
std::array<QPointF, 8> DiagramSymbol::handleCentres(const QRectF &r, qreal half)
{
    // Just outside the outline, so that no handle covers the symbol's text.
    const QRectF a = r.adjusted(-half, -half, half, half);
    return {a.topLeft(),     QPointF(a.center().x(), a.top()),    a.topRight(),   QPointF(a.right(), a.center().y()),
            a.bottomRight(), QPointF(a.center().x(), a.bottom()), a.bottomLeft(), QPointF(a.left(), a.center().y())};
}

// Takes scene coordinates and allows 5 screen pixels each way from a handle's centre, a little
// more than is drawn. Where handles of a small symbol overlap, the lowest index wins; -1 means
// none. Selection and read-only state are not looked at here.
int DiagramSymbol::handleAt(const QPointF &scenePos, qreal scenePerPixel) const
{
    const QRectF r(m_left, m_top, m_width, m_height);
    const std::array<QPointF, 8> points = handleCentres(r, HandlePixels / 2.0 * scenePerPixel);
    const qreal half = (HandlePixels / 2.0 + 1.5) * scenePerPixel;
    for (int i = 0; i < 8; ++i) {
        if (qAbs(scenePos.x() - points[i].x()) <= half && qAbs(scenePos.y() - points[i].y()) <= half)
            return i;
    }
    return -1;
}

// Opposite handles, n and n + 4, share a cursor, and -1 from handleAt gives the plain arrow.
Qt::CursorShape DiagramSymbol::handleCursor(int handle)
{
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void DiagramSymbol::prefetchFields() const
{
    // The fields a walk reads run from the class name to the drawn fields.
    __builtin_prefetch(&m_className);
    __builtin_prefetch(&m_userName);
    __builtin_prefetch(&m_storedPlace);
    __builtin_prefetch(&m_drawnFields);
}

// Reads the string and variant members to find their data, so it gains most once prefetchFields
// has brought those members in. These are hints for speed and change no result.
void DiagramSymbol::prefetchTexts() const
{
    __builtin_prefetch(m_text.constData());
    __builtin_prefetch(m_userName.constData());
    const QVariant::Private &drawn = m_drawnFields.data_ptr();
    // Only a shared variant keeps its value in a separate block; a small value lies inside the
    // variant, and there is no pointer to follow.
    if (drawn.is_shared)
        __builtin_prefetch(drawn.data.shared);
}

} // namespace zerv
