#include "platform/diagram/diagramview_p.h"

#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/focusframe.h"
#include "platform/menupoint.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace zerv {

namespace {

constexpr qreal LinkPickPixels = 5.0;   // how near a click must come to a link
constexpr qreal LinkBandPixels = 6.0;   // a drag from this near a symbol's edge draws a link
constexpr qreal LinkBandMinPixels = 36; // ...on symbols at least this big on the screen
constexpr int MinSymbolSize = 4;
constexpr int KeyMoveStep = 10; // drawing units an arrow moves a symbol

// Moves the symbols from their places by delta, as a drag or the arrows do: they stop at the
// drawing's left and top edge, keeping their places among each other; one that stood beyond it
// comes back to it.
void moveFrom(const QList<QPair<DiagramSymbol *, QPoint>> &starts, QPoint delta)
{
    for (const auto &entry : starts) {
        if (entry.second.x() >= DiagramControl::PlaceEdge)
            delta.setX(qMax(delta.x(), DiagramControl::PlaceEdge - entry.second.x()));
        if (entry.second.y() >= DiagramControl::PlaceEdge)
            delta.setY(qMax(delta.y(), DiagramControl::PlaceEdge - entry.second.y()));
    }
    for (const auto &entry : starts)
        entry.first->moveTo(qMax(DiagramControl::PlaceEdge, entry.second.x() + delta.x()),
                            qMax(DiagramControl::PlaceEdge, entry.second.y() + delta.y()));
}

} // namespace

DiagramTextEditor::DiagramTextEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void DiagramTextEditor::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::ShiftModifier)) {
        emit committed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void DiagramTextEditor::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A pop-up (the editor's own context menu) takes the focus without ending the edit.
    if (event->reason() != Qt::PopupFocusReason)
        emit committed();
}

DiagramView::DiagramView(DiagramControl *control, QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , m_control(control)
{
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing, false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setBackgroundBrush(Qt::white);
    m_rightClickTimer.setSingleShot(true);
    connect(&m_rightClickTimer, &QTimer::timeout, this, [this] {
        const DiagramControl::RemovalHold hold(m_control);
        rightClick(m_rightPressScene, DiagramRightButton);
    });
}

qreal DiagramView::scenePerPixel() const
{
    const qreal scale = transform().m11();
    return scale > 0 ? 1.0 / scale : 1.0;
}

DiagramSymbol *DiagramView::symbolAt(const QPointF &scenePos) const
{
    const QList<QGraphicsItem *> hits = scene()->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder,
                                                       transform());
    for (QGraphicsItem *item : hits) {
        if (item->type() == DiagramSymbol::Type)
            return static_cast<DiagramSymbol *>(item);
    }
    return nullptr;
}

DiagramLink *DiagramView::linkAt(const QPointF &scenePos) const
{
    const qreal tolerance = LinkPickPixels * scenePerPixel();
    const QRectF area(scenePos.x() - tolerance, scenePos.y() - tolerance, 2 * tolerance, 2 * tolerance);
    const QList<QGraphicsItem *> hits = scene()->items(area, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder,
                                                       transform());
    DiagramLink *best = nullptr;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (QGraphicsItem *item : hits) {
        if (item->type() != DiagramLink::Type)
            continue;
        auto *link = static_cast<DiagramLink *>(item);
        const qreal distance = link->distanceTo(scenePos);
        if (distance <= tolerance + link->style().width / 2 && distance < bestDistance) {
            best = link;
            bestDistance = distance;
        }
    }
    return best;
}

DiagramSymbol *DiagramView::handleAt(const QPointF &scenePos, int *handle) const
{
    if (m_control->isReadOnly())
        return nullptr;
    const qreal reach = 8 * scenePerPixel();
    const QRectF area(scenePos.x() - reach, scenePos.y() - reach, 2 * reach, 2 * reach);
    const QList<QGraphicsItem *> hits = scene()->items(area, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder,
                                                       transform());
    for (QGraphicsItem *item : hits) {
        if (item->type() != DiagramSymbol::Type || !item->isSelected())
            continue;
        auto *symbol = static_cast<DiagramSymbol *>(item);
        const int h = symbol->handleAt(scenePos, scenePerPixel());
        if (h >= 0) {
            *handle = h;
            return symbol;
        }
    }
    return nullptr;
}

bool DiagramView::startsLink(DiagramSymbol *symbol, const QPointF &scenePos, Qt::KeyboardModifiers modifiers) const
{
    // A title or key is no end of a link, whatever the gesture.
    if (m_control->isReadOnly() || symbol->isTitleOrKey())
        return false;
    if ((modifiers & Qt::ShiftModifier) || m_control->linkDrawing())
        return true;
    const qreal spp = scenePerPixel();
    if (symbol->width() < LinkBandMinPixels * spp || symbol->height() < LinkBandMinPixels * spp)
        return false;
    const qreal band = LinkBandPixels * spp;
    const QRectF inner = QRectF(symbol->bounds()).adjusted(band, band, -band, -band);
    return !inner.contains(scenePos);
}

void DiagramView::updateHoverCursor(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    int handle = -1;
    if (handleAt(scenePos, &handle)) {
        viewport()->setCursor(DiagramSymbol::handleCursor(handle));
        return;
    }
    if (DiagramSymbol *symbol = symbolAt(scenePos)) {
        if (m_control->isReadOnly())
            viewport()->setCursor(Qt::PointingHandCursor);
        else if (startsLink(symbol, scenePos, modifiers))
            viewport()->setCursor(Qt::CrossCursor);
        else
            viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    if (linkAt(scenePos))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void DiagramView::selectAlone(QGraphicsItem *item)
{
    if (item->isSelected() && scene()->selectedItems().size() == 1)
        return;
    scene()->clearSelection();
    item->setSelected(true);
}

void DiagramView::resetGesture()
{
    m_gesture = Gesture::None;
    m_pressSymbol = nullptr;
    m_moveStart.clear();
    if (m_band)
        m_band->hide();
    if (m_linkLine) {
        delete m_linkLine;
        m_linkLine = nullptr;
    }
    m_control->setLinkTarget(nullptr);
}

void DiagramView::forgetSymbol(DiagramSymbol *symbol)
{
    if (symbol == m_editSymbol)
        cancelEdit();
    bool involved = symbol == m_pressSymbol;
    for (const auto &entry : std::as_const(m_moveStart))
        involved = involved || entry.first == symbol;
    if (involved)
        resetGesture();
    if (m_control->linkTarget() == symbol)
        m_control->setLinkTarget(nullptr);
    if (symbol == m_linkAnchor)
        m_linkAnchor = nullptr;
}

void DiagramView::forgetAll()
{
    cancelEdit();
    resetGesture();
    m_linkAnchor = nullptr;
}

void DiagramView::mousePressEvent(QMouseEvent *event)
{
    // Handlers may run modal loops: what leaves the chart meanwhile stays readable.
    const DiagramControl::RemovalHold hold(m_control);
    setFocus(Qt::MouseFocusReason);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    if (m_rightClickTimer.isActive() && event->button() != Qt::RightButton) {
        // Another button ends the wait: the held right click is raised first.
        m_rightClickTimer.stop();
        rightClick(m_rightPressScene, DiagramRightButton);
    }
    if (event->button() == Qt::LeftButton)
        leftPress(event, scenePos);
    else if (event->button() == Qt::RightButton)
        rightPress(scenePos);
    event->accept();
}

void DiagramView::leftPress(QMouseEvent *event, const QPointF &scenePos)
{
    resetGesture();
    m_pressScene = scenePos;
    m_pressView = event->position().toPoint();
    m_pressModifiers = event->modifiers();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;

    int handle = -1;
    if (DiagramSymbol *symbol = handleAt(scenePos, &handle)) {
        m_gesture = Gesture::Resizing;
        m_pressSymbol = symbol;
        m_handle = handle;
        m_resizeStart = symbol->bounds();
        return;
    }
    if (DiagramSymbol *symbol = symbolAt(scenePos)) {
        m_pressSymbol = symbol;
        m_pressWasSelected = symbol->isSelected();
        if (ctrl) {
            symbol->setSelected(!symbol->isSelected());
            m_gesture = symbol->isSelected() ? Gesture::Pressing : Gesture::None;
        } else if (startsLink(symbol, scenePos, event->modifiers())) {
            selectAlone(symbol);
            m_gesture = Gesture::Linking;
        } else {
            if (!symbol->isSelected())
                selectAlone(symbol);
            m_gesture = Gesture::Pressing;
        }
        emit m_control->symbolClicked(symbol, DiagramLeftButton);
        if (!symbol->isOnChart())
            resetGesture();
        return;
    }
    if (DiagramLink *link = linkAt(scenePos)) {
        if (ctrl)
            link->setSelected(!link->isSelected());
        else
            selectAlone(link);
        m_control->setLastClickedLink(link);
        emit m_control->linkClicked(link, DiagramLeftButton);
        return;
    }
    if (!ctrl)
        m_control->deselectAll();
    m_gesture = Gesture::RubberBand;
    emit m_control->backgroundClicked(DiagramLeftButton);
}

void DiagramView::rightPress(const QPointF &scenePos)
{
    resetGesture();
    if (!m_control->deferRightClick()) {
        rightClick(scenePos, DiagramRightButton);
        return;
    }
    // Select at once; the click code waits to see whether a second press follows.
    if (DiagramSymbol *symbol = symbolAt(scenePos)) {
        if (!symbol->isSelected())
            selectAlone(symbol);
    } else if (DiagramLink *link = linkAt(scenePos)) {
        if (!link->isSelected())
            selectAlone(link);
        m_control->setLastClickedLink(link);
    }
    m_rightPressScene = scenePos;
    m_rightClickTimer.start(QApplication::doubleClickInterval());
}

void DiagramView::rightClick(const QPointF &scenePos, int code)
{
    if (DiagramSymbol *symbol = symbolAt(scenePos)) {
        // Handlers act on the selection: the symbol pressed is selected first.
        if (!symbol->isSelected())
            selectAlone(symbol);
        emit m_control->symbolClicked(symbol, code);
        return;
    }
    if (DiagramLink *link = linkAt(scenePos)) {
        if (!link->isSelected())
            selectAlone(link);
        m_control->setLastClickedLink(link);
        emit m_control->linkClicked(link, code);
        return;
    }
    emit m_control->backgroundClicked(code);
}

QRect DiagramView::resizedRect(const QPointF &scenePos) const
{
    const QPoint delta = (scenePos - m_pressScene).toPoint();
    int left = m_resizeStart.left();
    int top = m_resizeStart.top();
    int right = m_resizeStart.left() + m_resizeStart.width();
    int bottom = m_resizeStart.top() + m_resizeStart.height();
    switch (m_handle) {
    case 0:
        left += delta.x();
        top += delta.y();
        break;
    case 1:
        top += delta.y();
        break;
    case 2:
        right += delta.x();
        top += delta.y();
        break;
    case 3:
        right += delta.x();
        break;
    case 4:
        right += delta.x();
        bottom += delta.y();
        break;
    case 5:
        bottom += delta.y();
        break;
    case 6:
        left += delta.x();
        bottom += delta.y();
        break;
    case 7:
        left += delta.x();
        break;
    default:
        break;
    }
    // An edge dragged past the drawing's start stops there.
    if (left != m_resizeStart.left())
        left = qMax(left, qMin(DiagramControl::PlaceEdge, m_resizeStart.left()));
    if (top != m_resizeStart.top())
        top = qMax(top, qMin(DiagramControl::PlaceEdge, m_resizeStart.top()));
    // The edge held keeps a minimum size instead of crossing over the other.
    if (right - left < MinSymbolSize) {
        if (m_handle == 0 || m_handle == 6 || m_handle == 7)
            left = right - MinSymbolSize;
        else
            right = left + MinSymbolSize;
    }
    if (bottom - top < MinSymbolSize) {
        if (m_handle == 0 || m_handle == 1 || m_handle == 2)
            top = bottom - MinSymbolSize;
        else
            bottom = top + MinSymbolSize;
    }
    return QRect(left, top, right - left, bottom - top);
}

void DiagramView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF scenePos = mapToScene(event->position().toPoint());
    if (!(event->buttons() & Qt::LeftButton)) {
        // A link begun by the keys waits for its keys, whatever the mouse does meanwhile.
        if (m_gesture != Gesture::None && m_gesture != Gesture::KeyLinking)
            resetGesture();
        updateHoverCursor(scenePos, event->modifiers());
        return;
    }
    const bool dragged = (event->position().toPoint() - m_pressView).manhattanLength()
                         >= QApplication::startDragDistance();
    switch (m_gesture) {
    case Gesture::Pressing:
        if (!dragged || m_control->isReadOnly())
            break;
        m_gesture = Gesture::Moving;
        m_moveStart.clear();
        for (DiagramSymbol *symbol : m_control->selectedSymbols())
            m_moveStart.append({symbol, QPoint(symbol->left(), symbol->top())});
        [[fallthrough]];
    case Gesture::Moving:
        moveFrom(m_moveStart, (scenePos - m_pressScene).toPoint());
        break;
    case Gesture::Resizing: {
        const QRect r = resizedRect(scenePos);
        m_pressSymbol->setGeometry(r.left(), r.top(), r.width(), r.height());
        break;
    }
    case Gesture::Linking: {
        if (!dragged && !m_linkLine)
            break;
        showLinkLine(QRectF(m_pressSymbol->bounds()).center(), scenePos);
        DiagramSymbol *target = symbolAt(scenePos);
        m_control->setLinkTarget(target != m_pressSymbol ? target : nullptr);
        break;
    }
    case Gesture::KeyLinking:
        break;
    case Gesture::RubberBand:
        if (!dragged)
            break;
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(QRect(m_pressView, event->position().toPoint()).normalized());
        m_band->show();
        break;
    case Gesture::None:
        break;
    }
    event->accept();
}

void DiagramView::mouseReleaseEvent(QMouseEvent *event)
{
    const DiagramControl::RemovalHold hold(m_control);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const Gesture gesture = m_gesture;
    DiagramSymbol *pressed = m_pressSymbol;
    const QList<QPair<DiagramSymbol *, QPoint>> moved = m_moveStart;
    const QRect resizeStart = m_resizeStart;
    const bool bandShown = m_band && m_band->isVisible();
    const QRect bandRect = m_band ? m_band->geometry() : QRect();
    resetGesture();

    switch (gesture) {
    case Gesture::Pressing:
        // A plain click on one of several selected symbols keeps that one alone.
        if (pressed && m_pressWasSelected && !(m_pressModifiers & Qt::ControlModifier)
            && m_control->selectedSymbolCount() > 1)
            selectAlone(pressed);
        break;
    case Gesture::Moving: {
        // A symbol dropped onto another would hide it: it goes on to the nearest free place.
        QList<DiagramSymbol *> dropped;
        for (const auto &entry : moved)
            dropped.append(entry.first);
        m_control->uncover(dropped);
        for (const auto &entry : moved) {
            DiagramSymbol *symbol = entry.first;
            if (symbol->isOnChart() && QPoint(symbol->left(), symbol->top()) != entry.second)
                emit m_control->symbolMoved(symbol);
        }
        break;
    }
    case Gesture::Resizing:
        // Grown over another, the symbol keeps its new size and goes on to the nearest free place.
        if (pressed && pressed->isOnChart())
            m_control->uncover({pressed});
        if (pressed && pressed->isOnChart() && pressed->bounds() != resizeStart)
            emit m_control->symbolMoved(pressed);
        break;
    case Gesture::Linking: {
        DiagramSymbol *target = symbolAt(scenePos);
        if (pressed && target && target != pressed)
            m_control->userDrawLink(pressed, target);
        break;
    }
    case Gesture::KeyLinking:
        break;
    case Gesture::RubberBand:
        if (bandShown) {
            const QPolygonF area = mapToScene(bandRect);
            const QList<QGraphicsItem *> hits = scene()->items(area, Qt::IntersectsItemShape, Qt::AscendingOrder,
                                                               transform());
            for (QGraphicsItem *item : hits) {
                if (item->type() == DiagramSymbol::Type)
                    item->setSelected(true);
            }
        }
        break;
    case Gesture::None:
        break;
    }
    updateHoverCursor(scenePos, event->modifiers());
    event->accept();
}

void DiagramView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const DiagramControl::RemovalHold hold(m_control);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A held first press is the double-click's own: it raises nothing.
        m_rightClickTimer.stop();
        rightClick(scenePos, DiagramRightDoubleClick);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    resetGesture();
    if (DiagramSymbol *symbol = symbolAt(scenePos)) {
        if (!m_control->isReadOnly())
            startEdit(symbol);
    } else if (!linkAt(scenePos) && !m_control->isReadOnly() && !m_control->userSymbolClass().isEmpty()) {
        if (DiagramSymbol *symbol = m_control->userAddSymbol(scenePos))
            startEdit(symbol);
    }
    event->accept();
}

void DiagramView::keyPressEvent(QKeyEvent *event)
{
    const DiagramControl::RemovalHold hold(m_control);
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (m_gesture == Gesture::KeyLinking) {
        if (keyLinkKey(event->key())) {
            event->accept();
            return;
        }
        resetGesture(); // any other key drops the link begun and does as ever
    }
    switch (event->key()) {
    case Qt::Key_Delete:
        if (!m_control->isReadOnly()) {
            resetGesture();
            m_control->deleteSelection();
        }
        event->accept();
        return;
    case Qt::Key_Plus:
        emit m_control->zoomRequested(DiagramZoomRequestIn);
        event->accept();
        return;
    case Qt::Key_Minus:
        emit m_control->zoomRequested(DiagramZoomRequestOut);
        event->accept();
        return;
    case Qt::Key_F2:
        if (!m_control->isReadOnly() && m_control->selectedSymbolCount() == 1)
            startEdit(m_control->selectedSymbol());
        event->accept();
        return;
    case Qt::Key_Escape:
        if (m_gesture == Gesture::Moving) {
            for (const auto &entry : std::as_const(m_moveStart))
                entry.first->moveTo(entry.second.x(), entry.second.y());
        } else if (m_gesture == Gesture::Resizing && m_pressSymbol) {
            m_pressSymbol->setGeometry(m_resizeStart.left(), m_resizeStart.top(), m_resizeStart.width(),
                                       m_resizeStart.height());
        }
        // Escape ends the drawing of links a link button began, too; with nothing under way it
        // takes the selection away, as a click on the background does (the background's own
        // pop-up is then the menu keys'). The drawing keeps the key whatever it did, so that a
        // further press never closes the pad.
        if (m_gesture == Gesture::None && !m_control->linkDrawing())
            m_control->deselectAll();
        resetGesture();
        m_control->setLinkDrawing(false);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        arrowKey(event->key(), event->modifiers());
        event->accept();
        return;
    case Qt::Key_L:
        if (mods == Qt::NoModifier) {
            startKeyLink();
            event->accept();
            return;
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (mods == Qt::NoModifier) {
            walkLinks(event->key() == Qt::Key_PageDown);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
        if (mods == Qt::NoModifier || mods == Qt::ControlModifier) {
            keyboardMenu(mods == Qt::ControlModifier ? DiagramRightDoubleClick : DiagramRightButton);
            event->accept();
            return;
        }
        break;
    case Qt::Key_F10:
        // With Ctrl too, the right double click (a pad's second gesture).
        if (mods == Qt::ShiftModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            keyboardMenu(mods == Qt::ShiftModifier ? DiagramRightButton : DiagramRightDoubleClick);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Other keys must not scroll the view behind the pads' backs.
    event->ignore();
}

namespace {

// How far the box `to` lies from `from` in the direction of the arrow key, centre to centre;
// negative when it does not lie that way. Across the arrow counts twice, beyond where the two
// boxes stand side by side, so that one straight on (in the same column or row) is taken first.
qreal distanceToward(const QRectF &from, const QRectF &to, int key)
{
    const QPointF d = to.center() - from.center();
    const bool across = key == Qt::Key_Up || key == Qt::Key_Down; // the arrow runs up or down
    const qreal along = key == Qt::Key_Left    ? -d.x()
                        : key == Qt::Key_Right ? d.x()
                        : key == Qt::Key_Up    ? -d.y()
                                               : d.y();
    const qreal aside = std::abs(across ? d.x() : d.y());
    const qreal together = across ? (from.width() + to.width()) / 2 : (from.height() + to.height()) / 2;
    if (along <= 0 || aside > along * 2)
        return -1;
    return along + 2 * qMax<qreal>(0, aside - together);
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

DiagramSymbol *DiagramView::nearestToward(const QRectF &from, int key, const DiagramSymbol *except) const
{
    DiagramSymbol *next = nullptr;
    qreal best = -1;
    for (DiagramSymbol *symbol : m_control->symbols()) {
        // The pad's own title and key are not the pad's items: the keys pass them by.
        if (symbol == except || symbol->isTitleOrKey() || !symbol->isVisible())
            continue;
        const qreal d = distanceToward(from, QRectF(symbol->bounds()), key);
        if (d >= 0 && (best < 0 || d < best)) {
            best = d;
            next = symbol;
        }
    }
    return next;
}

void DiagramView::arrowKey(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    DiagramSymbol *current = m_control->selectedSymbol();
    // With a symbol selected the arrows move it (Shift: by one point), as a drag does; Ctrl and
    // the arrows go on to the nearest symbol that way; with a link selected, the arrows go on to
    // the nearest symbol that way from its middle; with nothing selected, an arrow selects the
    // first symbol in reading order.
    if (current && !m_control->isReadOnly() && !(modifiers & Qt::ControlModifier)) {
        const int step = (modifiers & Qt::ShiftModifier) ? 1 : KeyMoveStep;
        const QPoint delta(key == Qt::Key_Left    ? -step
                           : key == Qt::Key_Right ? step
                                                  : 0,
                           key == Qt::Key_Up     ? -step
                           : key == Qt::Key_Down ? step
                                                 : 0);
        resetGesture();
        QList<QPair<DiagramSymbol *, QPoint>> starts;
        for (DiagramSymbol *symbol : m_control->selectedSymbols())
            starts.append({symbol, QPoint(symbol->left(), symbol->top())});
        moveFrom(starts, delta);
        QList<DiagramSymbol *> moved;
        for (const auto &[symbol, start] : std::as_const(starts)) {
            if (QPoint(symbol->left(), symbol->top()) != start)
                moved.append(symbol);
        }
        m_control->uncover(moved);
        for (DiagramSymbol *symbol : std::as_const(moved)) {
            if (symbol->isOnChart())
                emit m_control->symbolMoved(symbol);
        }
        if (current->isOnChart())
            ensureVisible(QRectF(current->bounds()));
        return;
    }
    DiagramSymbol *next = nullptr;
    DiagramLink *link = current ? nullptr : m_control->selectedLink();
    if (current) {
        next = nearestToward(QRectF(current->bounds()), key, current);
    } else if (link && link->isSelected()) {
        next = nearestToward(QRectF(link->line().center(), QSizeF()), key, nullptr);
    } else {
        for (DiagramSymbol *symbol : m_control->symbols()) {
            if (symbol->isTitleOrKey() || !symbol->isVisible())
                continue;
            if (!next || symbol->top() < next->top() || (symbol->top() == next->top() && symbol->left() < next->left()))
                next = symbol;
        }
    }
    if (!next)
        return;
    selectAlone(next);
    ensureVisible(QRectF(next->bounds()));
}

void DiagramView::startKeyLink()
{
    DiagramSymbol *source = m_control->selectedSymbol();
    if (m_control->isReadOnly() || !source || source->isTitleOrKey() || m_control->selectedSymbolCount() != 1)
        return;
    resetGesture();
    m_gesture = Gesture::KeyLinking;
    m_pressSymbol = source;
}

bool DiagramView::keyLinkKey(int key)
{
    DiagramSymbol *source = m_pressSymbol;
    DiagramSymbol *target = m_control->linkTarget();
    if (isArrow(key)) {
        // Plain or with Ctrl alike: the other end goes on to the nearest symbol that way.
        const DiagramSymbol *from = target ? target : source;
        DiagramSymbol *next = nearestToward(QRectF(from->bounds()), key, source);
        if (next && next != target) {
            m_control->setLinkTarget(next);
            showLinkLine(QRectF(source->bounds()).center(), QRectF(next->bounds()).center());
            ensureVisible(QRectF(next->bounds()));
        }
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!target)
            return true; // no other end chosen yet
        resetGesture();
        m_control->userDrawLink(source, target);
        return true;
    case Qt::Key_Escape:
        resetGesture();
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true; // on the way to a Ctrl+arrow
    default:
        return false;
    }
}

void DiagramView::walkLinks(bool forward)
{
    // From a selected symbol its links, in the order they were drawn; from a link the other links
    // of the symbol walked from; with nothing selected every link of the drawing.
    DiagramSymbol *symbol = m_control->selectedSymbol();
    DiagramLink *current = symbol ? nullptr : m_control->selectedLink();
    if (current && !current->isSelected())
        current = nullptr;
    if (symbol)
        m_linkAnchor = symbol;
    else if (!current || (current->source() != m_linkAnchor && current->destination() != m_linkAnchor))
        m_linkAnchor = nullptr;
    QList<DiagramLink *> links = m_linkAnchor ? m_linkAnchor->links() : m_control->links();
    links.removeIf([](const DiagramLink *link) { return !link->isOnChart() || !link->isVisible(); });
    if (links.isEmpty())
        return;
    const qsizetype at = current ? links.indexOf(current) : -1;
    const qsizetype n = links.size();
    const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    selectLink(links.at(next));
}

void DiagramView::selectLink(DiagramLink *link)
{
    // As a click on it selects it.
    resetGesture();
    selectAlone(link);
    m_control->setLastClickedLink(link);
    ensureVisible(link->boundingRect());
    emit m_control->linkClicked(link, DiagramLeftButton);
}

void DiagramView::showLinkLine(const QPointF &from, const QPointF &to)
{
    if (!m_linkLine) {
        m_linkLine = scene()->addLine(QLineF(from, to));
        QPen pen(QColor(0x1e, 0x88, 0xe5), 1.5, Qt::DashLine);
        pen.setCosmetic(true);
        m_linkLine->setPen(pen);
        m_linkLine->setZValue(10);
    }
    m_linkLine->setLine(QLineF(from, to));
}

void DiagramView::keyboardMenu(int code)
{
    const DiagramControl::RemovalHold hold(m_control);
    resetGesture();
    // The pop-up of what is selected, as a right click on it gives, opening beside it.
    DiagramSymbol *symbol = m_control->selectedSymbol();
    DiagramLink *link = symbol ? nullptr : m_control->selectedLink();
    if (link && !link->isSelected())
        link = nullptr; // clicked once, since left by a click on the background
    QPoint at = viewport()->rect().center();
    if (symbol)
        at = mapFromScene(QRectF(symbol->bounds()).center());
    else if (link)
        at = mapFromScene(link->line().center());
    const QPoint inside(qBound(0, at.x(), viewport()->width() - 1), qBound(0, at.y(), viewport()->height() - 1));
    const KeyboardMenuPoint point(viewport()->mapToGlobal(inside));
    if (symbol)
        emit m_control->symbolClicked(symbol, code);
    else if (link)
        emit m_control->linkClicked(link, code);
    else
        emit m_control->backgroundClicked(code);
}

void DiagramView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    updateFocusFrame();
}

void DiagramView::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView::focusOutEvent(event);
    updateFocusFrame();
}

void DiagramView::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    // The drawing shows that it has the keys, as a box does.
    if (hasFocus())
        paintFocusFrame(viewport());
}

void DiagramView::updateFocusFrame(QPoint shift)
{
    constexpr int Width = 3; // the frame's pen and its antialiased edge
    const QRect r = viewport()->rect();
    QRegion strips;
    for (const QPoint &by : {QPoint(), shift}) {
        strips += QRect(r.left(), r.top(), r.width(), Width).translated(by);
        strips += QRect(r.left(), r.bottom() - Width + 1, r.width(), Width).translated(by);
        strips += QRect(r.left(), r.top(), Width, r.height()).translated(by);
        strips += QRect(r.right() - Width + 1, r.top(), Width, r.height()).translated(by);
    }
    viewport()->update(strips);
}

void DiagramView::wheelEvent(QWheelEvent *event)
{
    const DiagramControl::RemovalHold hold(m_control);
    // The pads scroll or zoom themselves; the view only passes the wheel on.
    // One event per whole notch (120), whatever steps a fine-grained wheel reports.
    constexpr int Notch = 120;
    const QPoint angle = event->angleDelta();
    const int turn = angle.y() != 0 ? angle.y() : angle.x();
    if ((turn > 0 && m_wheelRest < 0) || (turn < 0 && m_wheelRest > 0))
        m_wheelRest = 0; // a change of direction drops the part turned the other way
    m_wheelRest += turn;
    const int notches = m_wheelRest / Notch;
    m_wheelRest -= notches * Notch;
    int keyState = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        keyState |= DiagramShiftKey;
    if (event->modifiers() & Qt::ControlModifier)
        keyState |= DiagramCtrlKey;
    if (event->modifiers() & Qt::AltModifier)
        keyState |= DiagramAltKey;
    for (int i = 0; i < std::abs(notches); ++i)
        emit m_control->wheelTurned(notches > 0 ? Notch : -Notch, keyState);
    event->accept();
}

void DiagramView::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu of its own: the pads pop theirs up from the click events; from the keyboard, as the
    // Menu key does.
    if (event->reason() == QContextMenuEvent::Keyboard)
        keyboardMenu();
    event->accept();
}

void DiagramView::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, Qt::white);
    // Where symbols stand left of or above the drawing's edge, the view shows more than the
    // drawing: what lies beyond the edge is shaded, so the line where a drag stops can be seen.
    const QColor beyond(0xd9, 0xdd, 0xe3);
    if (rect.left() < DiagramControl::PlaceEdge)
        painter->fillRect(QRectF(rect.left(), rect.top(), DiagramControl::PlaceEdge - rect.left(), rect.height()),
                          beyond);
    if (rect.top() < DiagramControl::PlaceEdge)
        painter->fillRect(QRectF(rect.left(), rect.top(), rect.width(), DiagramControl::PlaceEdge - rect.top()), beyond);
    if (!m_control->gridLines())
        return;
    const qreal scale = transform().m11();
    qreal step = 40;
    while (step * scale < 8)
        step *= 2;
    const qreal majorStep = step * 5;
    QPen minor(QColor(0xec, 0xef, 0xf3), 1);
    minor.setCosmetic(true);
    QPen major(QColor(0xd5, 0xdc, 0xe4), 1);
    major.setCosmetic(true);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const qreal left = std::floor(rect.left() / step) * step;
    const qreal top = std::floor(rect.top() / step) * step;
    QVector<QLineF> minorLines;
    QVector<QLineF> majorLines;
    for (qreal x = left; x <= rect.right(); x += step) {
        const QLineF line(x, rect.top(), x, rect.bottom());
        (std::fmod(std::abs(x), majorStep) < 0.5 ? majorLines : minorLines).append(line);
    }
    for (qreal y = top; y <= rect.bottom(); y += step) {
        const QLineF line(rect.left(), y, rect.right(), y);
        (std::fmod(std::abs(y), majorStep) < 0.5 ? majorLines : minorLines).append(line);
    }
    painter->setPen(minor);
    painter->drawLines(minorLines);
    painter->setPen(major);
    painter->drawLines(majorLines);
    painter->restore();
}

void DiagramView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The frame scrolled along with the drawing: painted again where it stands and where it went.
    if (hasFocus())
        updateFocusFrame(QPoint(dx, dy));
    if (m_editor && m_editSymbol)
        commitEdit();
}

void DiagramView::startEdit(DiagramSymbol *symbol)
{
    if (!symbol || !symbol->isOnChart() || m_control->isReadOnly())
        return;
    if (m_editor)
        commitEdit();
    m_editSymbol = symbol;
    auto *editor = new DiagramTextEditor(viewport());
    m_editor = editor;
    QFont font = symbol->style().font;
    font.setPixelSize(qMax(8, qRound(font.pixelSize() * transform().m11())));
    editor->setFont(font);
    editor->setPlainText(symbol->text());
    QTextCursor cursor = editor->textCursor();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    editor->setTextCursor(cursor);
    QRect area = mapFromScene(QRectF(symbol->bounds())).boundingRect();
    area.setWidth(qMax(area.width(), 100));
    area.setHeight(qMax(area.height(), QFontMetrics(font).height() * 2 + 8));
    editor->setGeometry(area);
    connect(editor, &DiagramTextEditor::committed, this, &DiagramView::commitEdit);
    connect(editor, &DiagramTextEditor::cancelled, this, &DiagramView::cancelEdit);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void DiagramView::commitEdit()
{
    finishEdit(true);
}

void DiagramView::cancelEdit()
{
    finishEdit(false);
}

void DiagramView::finishEdit(bool apply)
{
    const DiagramControl::RemovalHold hold(m_control);
    DiagramTextEditor *editor = m_editor;
    DiagramSymbol *symbol = m_editSymbol;
    if (!editor)
        return;
    m_editor = nullptr;
    m_editSymbol = nullptr;
    editor->disconnect(this);
    const QString text = editor->toPlainText();
    // The keys go back to the drawing before the editor hides: hidden with them, it would hand
    // them to its window, which passes them on to its first control.
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    if (apply && symbol && symbol->isOnChart() && !m_control->isReadOnly() && text != symbol->text()) {
        symbol->setText(text);
        emit m_control->symbolTextEdited(symbol);
    }
}

} // namespace zerv
