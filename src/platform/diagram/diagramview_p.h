#pragma once

// Internal to the diagram control: the view that carries the user's gestures.

#include "platform/diagram/diagramtypes.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

class QGraphicsLineItem;
class QRubberBand;

namespace zerv {

class DiagramControl;
class DiagramLink;
class DiagramSymbol;

// The in-place text editor: Enter or leaving it commits, Esc cancels, Shift+Enter breaks a line.
class DiagramTextEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit DiagramTextEditor(QWidget *parent);

signals:
    void committed();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class DiagramView : public QGraphicsView
{
    Q_OBJECT
public:
    DiagramView(DiagramControl *control, QGraphicsScene *scene, QWidget *parent);

    // Drops any gesture under way (the items it held may be leaving the chart).
    void resetGesture();
    void forgetSymbol(DiagramSymbol *symbol);
    // Every symbol leaves the chart: nothing the keys walk from stays.
    void forgetAll();
    void startEdit(DiagramSymbol *symbol);
    void commitEdit();
    void cancelEdit();
    DiagramSymbol *editedSymbol() const { return m_editSymbol; }
    bool isEditing() const { return m_editor != nullptr; }

    DiagramSymbol *symbolAt(const QPointF &scenePos) const;
    DiagramLink *linkAt(const QPointF &scenePos) const;
    DiagramSymbol *handleAt(const QPointF &scenePos, int *handle) const;
    // A held right press (see DiagramControl::setDeferRightClick) is forgotten unraised.
    void dropPendingRightClick() { m_rightClickTimer.stop(); }
    bool hasPendingRightClick() const { return m_rightClickTimer.isActive(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // KeyLinking: a link begun by the keys from m_pressSymbol, its other end the link target.
    enum class Gesture { None, Pressing, Moving, Resizing, Linking, RubberBand, KeyLinking };

    bool startsLink(DiagramSymbol *symbol, const QPointF &scenePos, Qt::KeyboardModifiers modifiers) const;
    void updateHoverCursor(const QPointF &scenePos, Qt::KeyboardModifiers modifiers);
    void finishEdit(bool apply);
    void leftPress(QMouseEvent *event, const QPointF &scenePos);
    void rightPress(const QPointF &scenePos);
    void rightClick(const QPointF &scenePos, int code);
    // The keyboard: arrows select and move symbols, Shift+F10 and the Menu key raise the right
    // click of what is selected (with Ctrl the right double click), L begins a link whose other
    // end the arrows choose, Page Down and Page Up go through the links.
    void arrowKey(int key, Qt::KeyboardModifiers modifiers);
    void keyboardMenu(int code = DiagramRightButton);
    // The nearest symbol from the box in the direction of the arrow key (titles and keys passed
    // by); null when none lies that way.
    DiagramSymbol *nearestToward(const QRectF &from, int key, const DiagramSymbol *except) const;
    void startKeyLink();
    // A key while a link is begun by the keys; false when the key is not one of the link's.
    bool keyLinkKey(int key);
    void walkLinks(bool forward);
    void selectLink(DiagramLink *link);
    void showLinkLine(const QPointF &from, const QPointF &to);
    // Repaints where the focus frame stands, and where a scroll by `shift` has carried it.
    void updateFocusFrame(QPoint shift = QPoint());
    void selectAlone(QGraphicsItem *item);
    qreal scenePerPixel() const;
    QRect resizedRect(const QPointF &scenePos) const;

    DiagramControl *m_control;
    Gesture m_gesture = Gesture::None;
    QPointF m_pressScene;
    QPoint m_pressView;
    Qt::KeyboardModifiers m_pressModifiers;
    DiagramSymbol *m_pressSymbol = nullptr;
    bool m_pressWasSelected = false;
    int m_handle = -1;
    QRect m_resizeStart;
    QList<QPair<DiagramSymbol *, QPoint>> m_moveStart;
    QRubberBand *m_band = nullptr;
    QGraphicsLineItem *m_linkLine = nullptr;
    DiagramSymbol *m_linkAnchor = nullptr; // whose links Page Down and Page Up go through
    QPointer<DiagramTextEditor> m_editor;
    DiagramSymbol *m_editSymbol = nullptr;
    QTimer m_rightClickTimer;
    QPointF m_rightPressScene;
    int m_wheelRest = 0; // wheel turn short of a whole notch
};

} // namespace zerv
