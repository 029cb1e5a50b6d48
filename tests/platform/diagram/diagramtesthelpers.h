/*
 * Puts a diagram control on screen, fills it with symbols and links, works its view with synthetic
 * mouse events and keeps what it signals as text for tests to compare. A test makes the control
 * first, adds its symbols, then redraws and lets pending events run before it turns scene places
 * into view pixels. The log and the mouse helper both work on a control they don't own, so it has
 * to stay alive while they are in use.
 */
#pragma once

#include "platform/diagram/diagramcontrol.h"

#include <QApplication>
#include <QGraphicsView>
#include <QSet>
#include <QStringList>
#include <QtTest/QtTest>

#include <memory>

namespace zerv::test {

// A shown control of a fixed size, so that views map the same way in every run.
inline std::unique_ptr<DiagramControl> makeControl(QSize size = QSize(800, 600))
{
    auto control = std::make_unique<DiagramControl>();
    control->resize(size);
    control->show();
    QApplication::setActiveWindow(control.get()); // focus moves as on a desktop
    control->redraw();
    // Runs the events still queued after the show and redraw, so that the caller doesn't start
    // mapping coordinates with a layout pending.
    QCoreApplication::processEvents();
    return control;
}

inline DiagramSymbol *addBox(DiagramControl &control, const QString &text, qint32 userId, int left, int top,
                             const QString &userName = QString(),
                             const QString &className = QStringLiteral("Generic Rectangle"), int width = 120,
                             int height = 60)
{
    DiagramSymbolDef def;
    def.className = className;
    def.text = text;
    // Only a null name falls back to the text: with "A" and no name given the symbol is named "A",
    // while an empty but non-null string is passed on as it is.
    def.userName = userName.isNull() ? text : userName;
    def.userId = userId;
    def.left = left;
    def.top = top;
    def.width = width;
    def.height = height;
    return control.addSymbol(def);
}

inline DiagramLink *addLinkByName(DiagramControl &control, const QString &source, const QString &destination,
                                  const QString &className = QStringLiteral("Generic Relation"), qint32 userId = 0)
{
    DiagramLinkDef def;
    def.className = className;
    def.userId = userId;
    // Both ends are given by name alone; their other fields keep the defaults of the definition.
    def.source.name = source;
    def.destination.name = destination;
    return control.addLink(def);
}

// Records every event of a control as a line of text, in order.
class EventLog
{
public:
    // Signals emitted before this point are not logged. The connections capture this log but last
    // as long as the control, so the control must emit none of these signals once the log is gone.
    explicit EventLog(DiagramControl &control)
    {
        QObject::connect(&control, &DiagramControl::symbolClicked, &control, [this](DiagramSymbol *s, int button) {
            add(QString("click %1 %2").arg(s->text()).arg(button));
        });
        QObject::connect(&control, &DiagramControl::linkClicked, &control, [this](DiagramLink *l, int button) {
            add(QString("link click %1>%2 %3").arg(l->source()->text(), l->destination()->text()).arg(button));
        });
        QObject::connect(&control, &DiagramControl::backgroundClicked, &control,
                         [this](int button) { add(QString("background %1").arg(button)); });
        QObject::connect(&control, &DiagramControl::symbolMoved, &control,
                         [this](DiagramSymbol *s) { add(QString("moved %1").arg(s->text())); });
        QObject::connect(&control, &DiagramControl::symbolDeleteRequested, &control,
                         [this, &control](DiagramSymbol *s, bool *cancel) {
                             // The line is written before the veto is looked up, so a refused
                             // request is logged too, with the state and count as they stand while
                             // the request is made.
                             add(QString("delete request %1 onChart=%2 selected=%3 count=%4")
                                     .arg(s->text())
                                     .arg(s->isOnChart())
                                     .arg(s->isSelected())
                                     .arg(control.symbolCount()));
                             // Matches the whole text, case included, so symbols sharing a text
                             // are refused together. Without a match the flag keeps the value it
                             // came with.
                             if (m_veto.contains(s->text()))
                                 *cancel = true;
                         });
        // Reads the texts of both ends, so these must still exist while the signal is handled.
        QObject::connect(&control, &DiagramControl::linkDeleted, &control, [this, &control](DiagramLink *l) {
            add(QString("link deleted %1>%2 onChart=%3 links=%4")
                    .arg(l->source()->text(), l->destination()->text())
                    .arg(l->isOnChart())
                    .arg(control.linkCount()));
        });
        QObject::connect(&control, &DiagramControl::symbolAdded, &control,
                         [this](DiagramSymbol *s) { add(QString("added %1").arg(s->className())); });
        QObject::connect(&control, &DiagramControl::linkDrawn, &control, [this](DiagramLink *l) {
            add(QString("drawn %1>%2 %3 id=%4")
                    .arg(l->source()->text(), l->destination()->text(), l->className())
                    .arg(l->userId()));
        });
        QObject::connect(&control, &DiagramControl::symbolTextEdited, &control,
                         [this](DiagramSymbol *s) { add(QString("edited %1").arg(s->text())); });
        QObject::connect(&control, &DiagramControl::zoomRequested, &control,
                         [this](int code) { add(QString("zoom %1").arg(code)); });
        QObject::connect(&control, &DiagramControl::wheelTurned, &control,
                         [this](int delta, int keys) { add(QString("wheel %1 %2").arg(delta).arg(keys)); });
    }

    void veto(const QString &text) { m_veto.insert(text); }
    const QStringList &lines() const { return m_lines; }
    // Forgets the lines only; vetoes stay in force.
    void clear() { m_lines.clear(); }

private:
    void add(const QString &line) { m_lines.append(line); }

    QStringList m_lines;
    QSet<QString> m_veto;
};

// Mouse work on the control's view, in the view's coordinates.
class Mouse
{
public:
    explicit Mouse(DiagramControl &control)
        : m_control(control)
    {
    }

    QWidget *viewport() const { return m_control.view()->viewport(); }
    // Holds for the present scroll and zoom only, so take the point again after either changes.
    QPoint at(const QPointF &scenePos) const { return m_control.view()->mapFromScene(scenePos); }
    // QRectF gives the true middle: a box at 500 with width 120 yields 560, where the integer
    // QRect centre would yield 559.
    QPoint centre(const DiagramSymbol *symbol) const { return at(QRectF(symbol->bounds()).center()); }

    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(viewport(), button, mods, pos);
        QTest::mouseRelease(viewport(), button, mods, pos);
    }

    void doubleClick(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, {}, pos);
        QTest::mouseRelease(viewport(), button, {}, pos);
        // In Qt the double click event takes the place of the second press, hence a release of its
        // own.
        QTest::mouseDClick(viewport(), button, {}, pos);
        QTest::mouseRelease(viewport(), button, {}, pos);
    }

    // Press, move in a few steps, release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(viewport(), Qt::LeftButton, mods, from);
        // Multiplying before dividing makes the last step land exactly on the target: a drag of 10
        // pixels goes to 3, 5, 8 and 10. The modifiers go with the press and release, not with
        // these moves.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport(), from + (to - from) * i / 4);
        QTest::mouseRelease(viewport(), Qt::LeftButton, mods, to);
    }

    void wheel(int delta, Qt::KeyboardModifiers mods = {})
    {
        const QPointF pos = viewport()->rect().center();
        // The turn goes in as a vertical angle delta, in eighths of a degree, with no pixel delta;
        // a common wheel notch is 120.
        QWheelEvent event(pos, viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }

private:
    DiagramControl &m_control;
};

} // namespace zerv::test
