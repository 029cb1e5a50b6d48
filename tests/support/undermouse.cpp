#include "support/undermouse.h"

#include "platform/diagram/diagramcontrol.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace zerv::test {

namespace {

bool isClickable(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (qobject_cast<const QHeaderView *>(w))
        return false; // part of its grid
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent);
    if (qobject_cast<const QAbstractButton *>(w))
        return !qobject_cast<const QTabBar *>(parent); // a tab bar's scroll arrows come and go with its room
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const DiagramControl *>(w);
}

// What the user sees the control in: its child window's frame, or its own window.
QWidget *frameOf(QWidget *control)
{
    QWidget *w = control;
    while (!w->isWindow() && !qobject_cast<QMdiSubWindow *>(w))
        w = w->parentWidget();
    return w;
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

bool takes(const QWidget *control, const QWidget *found)
{
    return found && (found == control || control->isAncestorOf(found));
}

// Notes the widget a click's press reaches first and swallows the click there, so that no control
// acts on it.
class PressCatcher : public QObject
{
public:
    PressCatcher() { qApp->installEventFilter(this); }
    ~PressCatcher() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> pressed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false; // the window system's window hands the click on to the widgets
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!pressed)
                pressed = static_cast<QWidget *>(watched);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

QList<QWidget *> clickableControls(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isEnabled() && isClickable(w))
            out.append(w);
    }
    return out;
}

void clickInWindow(QWidget *topLevel, QPoint at)
{
    QWindow *handle = topLevel->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "no window to click in: " << qPrintable(describe(topLevel));
        return;
    }
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

QStringList controlsCoveredFromTheMouse(QWidget *root)
{
    QStringList out;
    for (QWidget *control : clickableControls(root)) {
        // A box that lets the mouse through while its record is only browsed takes it while the
        // record is edited: it is checked as it will be then.
        const bool locked = control->testAttribute(Qt::WA_TransparentForMouseEvents);
        control->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        const QPoint centre = control->rect().center();
        QWidget *frame = frameOf(control);
        QWidget *found = frame->childAt(control->mapTo(frame, centre));
        if (frame == control)
            found = control;
        QWidget *top = control->window();
        const QPoint at = control->mapTo(top, centre);
        QPointer<QWidget> reached;
        {
            PressCatcher catcher;
            clickInWindow(top, at);
            reached = catcher.pressed;
        }
        control->setAttribute(Qt::WA_TransparentForMouseEvents, locked);
        if (takes(control, found) && takes(control, reached))
            continue;
        out.append(QStringLiteral("%1 at %2,%3 lies under %4, a click reaches %5")
                       .arg(describe(control))
                       .arg(at.x())
                       .arg(at.y())
                       .arg(describe(found), describe(reached)));
    }
    return out;
}

} // namespace zerv::test
