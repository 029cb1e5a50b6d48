#include "forms/windowkeys.h"

#include "forms/accesskeys.h"
#include "forms/taborder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zerv {

namespace {

const char kTabOrderSet[] = "zervTabOrderSet";

// The toolkit's own windows (message boxes, file and print dialogs) keep the keys they have.
bool isProgramWindow(const QWidget *top)
{
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
        return false;
    if (qobject_cast<const QMainWindow *>(top))
        return false;
    return top->metaObject()->className()[0] != 'Q';
}

// The focus a window opens with: the first box, where the window's load puts it nowhere else. The
// load may disable or hide that box for a moment (the toolkit then moves the focus on) or leave it
// where Tab cannot reach it (read-only while browsing): once the load is done the focus goes back
// to the box, or on to the first box that shows then.
class FirstFocus : public QObject
{
public:
    FirstFocus(QWidget *window, QWidget *first)
        : QObject(window)
        , m_window(window)
        , m_first(first)
    {
        first->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { settle(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_first && (event->type() == QEvent::EnabledChange || event->type() == QEvent::Hide))
            m_moved = true;
        return false;
    }

private:
    void settle()
    {
        arrangeTabOrder(m_window);
        QWidget *focus = m_window->focusWidget();
        const bool chosen = focus != m_first && !m_moved; // the load chose it
        if (!(takesTabNow(focus, m_window) && (chosen || focus == m_first))) {
            QWidget *first = m_first && takesTabNow(m_first, m_window) ? m_first.data() : firstTabStop(m_window);
            if (first)
                first->setFocus(Qt::OtherFocusReason);
        }
        deleteLater();
    }

    QWidget *m_window;
    QPointer<QWidget> m_first;
    bool m_moved = false;
};

class WindowKeys : public QObject
{
public:
    explicit WindowKeys(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("zervWindowKeys"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::Show)
            || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (type == QEvent::Show) {
            firstShow(widget);
            return false;
        }
        QWidget *window = keyWindowOf(widget);
        if (!window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods == Qt::AltModifier)
            return accessKey(window, key);
        if (type == QEvent::KeyPress && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // The controls shown now, where they stand now (a page turned, a button shown).
            arrangeTabOrder(window);
        }
        return false;
    }

private:
    static bool accessKey(QWidget *window, QKeyEvent *key)
    {
        if (key->type() == QEvent::ShortcutOverride) {
            if (accessKeyButtons(window, key->key()).isEmpty())
                return false; // not the window's: the menus may take it
            key->accept();
            return true;
        }
        if (useAccessKey(window, key->key()))
            return true;
        // Alt with a letter no button of the window offers: never typed into a box.
        return !key->text().isEmpty() && key->text().at(0).isLetterOrNumber();
    }

    // Before the window's own show (its load) runs: the focus starts on the first box (firstFocus).
    static void firstShow(QWidget *widget)
    {
        if (widget->property(kTabOrderSet).toBool() || keyWindowOf(widget) != widget)
            return;
        widget->setProperty(kTabOrderSet, true);
        arrangeTabOrder(widget);
        if (!widget->focusWidget()) {
            if (QWidget *first = firstTabStop(widget)) {
                first->setFocus(Qt::OtherFocusReason);
                new FirstFocus(widget, first);
            }
        }
    }
};

} // namespace

QWidget *keyWindowOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame->widget();
        if (w->isWindow())
            return isProgramWindow(w) ? w : nullptr;
    }
    return nullptr;
}

void ownWindowKeys()
{
    static QPointer<WindowKeys> keys;
    if (keys || !qApp)
        return;
    keys = new WindowKeys(qApp);
    qApp->installEventFilter(keys);
}

} // namespace zerv
