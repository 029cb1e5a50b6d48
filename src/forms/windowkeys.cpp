#include "forms/windowkeys.h"

#include "forms/accesskeys.h"
#include "forms/taborder.h"
#include "forms/textboxtext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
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

// Where the focus goes when the control that had it vanished: the first box the user types into
// now, else the first control Tab reaches.
QWidget *focusAfterVanished(QWidget *window)
{
    QWidget *box = firstBoxToTypeInto(window);
    return box ? box : firstTabStop(window);
}

// Shown, enabled and taking the focus: a control the keyboard can go back to.
bool canTakeFocusBack(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

class WindowKeys : public QObject
{
public:
    explicit WindowKeys(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("zervWindowKeys"));
        connect(qApp, &QApplication::focusChanged, this, &WindowKeys::focusChanged);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::Show
             && type != QEvent::Hide && type != QEvent::EnabledChange)
            || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (type == QEvent::EnabledChange) {
            if (!widget->isEnabled())
                focusChildVanished(widget);
            return false;
        }
        if (type == QEvent::Show) {
            firstShow(widget);
            return false;
        }
        if (type == QEvent::Hide) {
            // A menu left by Escape or by a click elsewhere: once no menu shows any more, the
            // keyboard goes back to the window that had it.
            if (qobject_cast<QMenu *>(widget) && widget->isWindow())
                QTimer::singleShot(0, this, [this] { giveKeyboardBack(); });
            else if (!widget->isWindow())
                focusChildVanished(widget);
            return false;
        }
        QWidget *window = keyWindowOf(widget);
        if (!window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers()
                                           & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (mods == Qt::AltModifier)
            return accessKey(window, key);
        if (type == QEvent::KeyPress && mods == Qt::NoModifier && key->key() == Qt::Key_Down)
            return downFromUnset(qobject_cast<QComboBox *>(widget));
        if (type == QEvent::KeyPress && mods == Qt::NoModifier) {
            if (returnPresses(widget, key) || typeIntoPage(window, widget, key) || escapeCloses(window, widget, key))
                return true;
            replacePlaceholder(widget, key);
        }
        if (type == QEvent::KeyPress && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // The controls shown now, where they stand now (a page turned, a button shown).
            arrangeTabOrder(window);
        }
        return false;
    }

private:
    void focusChanged(QWidget *old, QWidget *now)
    {
        if (now && keyWindowOf(now))
            m_lastFocus = now;
        // Back from a question that opened as the control vanished.
        if (m_afterQuestion && now && keyWindowOf(now) == m_movedWindow)
            QTimer::singleShot(0, this, [this] { focusAfterVanishedControl(); });
        // The child-window frame that the toolkit's move reached hands the focus on into its
        // window: still the toolkit's move.
        if (m_movedWindow && old && old == m_movedTo && qobject_cast<QMdiSubWindow *>(old)) {
            m_movedTo = now;
            return;
        }
        // The control that had the focus hid itself or was disabled, and the toolkit moved the
        // focus on down the chain (to Close or Quit, often): unless the window's own code chooses
        // a control meanwhile, the focus goes to the first box the user types into now. A page
        // turned away, or a frame hidden, leaves the focus where the toolkit puts it.
        QWidget *window = old ? keyWindowOf(old) : nullptr;
        if (!window || !window->isVisible() || !window->isEnabled()
            || !(old->isHidden() || old->testAttribute(Qt::WA_ForceDisabled)))
            return;
        if (now && keyWindowOf(now) != window)
            return;
        const bool pending = m_movedWindow != nullptr;
        m_movedWindow = window;
        m_movedTo = now;
        if (!pending)
            QTimer::singleShot(0, this, [this] { focusAfterVanishedControl(); });
    }

    void focusAfterVanishedControl()
    {
        QPointer<QWidget> window = m_movedWindow;
        // A question opened as the control vanished: the focus is put right once it has closed
        // and given the focus back to the window.
        m_afterQuestion = window && (QApplication::activePopupWidget() || QApplication::activeModalWidget());
        if (m_afterQuestion)
            return;
        m_movedWindow = nullptr;
        if (!window || !window->isVisible() || QApplication::focusWidget() != m_movedTo.data())
            return;
        if (QWidget *target = focusAfterVanished(window))
            target->setFocus(Qt::OtherFocusReason);
    }

    // The control a window's focus stands on hid itself or was disabled while the window did not
    // hold the keyboard (a question just closed, the window system not yet given it back): the
    // toolkit leaves the focus there and, when the window gets the keyboard again, moves it on down
    // the chain. Unless the window's own code chooses a control meanwhile, the focus then stands
    // on the first box the user types into now.
    void focusChildVanished(QWidget *widget)
    {
        QWidget *window = keyWindowOf(widget);
        if (!window || window == widget)
            return;
        QWidget *child = window->focusWidget();
        if (!child || !(child == widget || widget->isAncestorOf(child)))
            return;
        QWidget *focus = QApplication::focusWidget();
        if (focus && keyWindowOf(focus) == window)
            return; // the toolkit moves it on now: focusChanged sees to it
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(window), child = QPointer<QWidget>(child)] {
            if (!window || !window->isVisible() || window->focusWidget() != child.data())
                return;
            if (child && takesTabNow(child, window))
                return;
            if (QWidget *target = focusAfterVanished(window))
                target->setFocus(Qt::OtherFocusReason);
        });
    }

    void giveKeyboardBack()
    {
        if (QApplication::activePopupWidget())
            return;
        // Only where the menu bar or the workspace itself kept the focus: not where a window has
        // it, nor in a box the chosen command opened.
        QWidget *focus = QApplication::focusWidget();
        auto *main = focus ? qobject_cast<QMainWindow *>(focus->window()) : nullptr;
        if (!main || keyWindowOf(focus))
            return;
        QWidget *target = m_lastFocus;
        if (!canTakeFocusBack(target) || target->window() != main)
            target = nullptr;
        // The window that had the keys is the one in front of the workspace; another that the
        // click or the command brought to the front takes them instead.
        auto *area = main->findChild<QMdiArea *>();
        QMdiSubWindow *front = area ? area->activeSubWindow() : nullptr;
        if (front && front->widget() && (!target || keyWindowOf(target) != front->widget())) {
            QWidget *inner = front->widget();
            target = canTakeFocusBack(inner->focusWidget()) ? inner->focusWidget() : firstTabStop(inner);
        }
        if (target)
            target->setFocus(Qt::PopupFocusReason);
    }

    QPointer<QWidget> m_lastFocus;
    QPointer<QWidget> m_movedWindow;
    QPointer<QWidget> m_movedTo;
    bool m_afterQuestion = false;

    // Down in a list that stands on its "?" (nothing chosen): the first value, as Down from
    // nothing picks, though the "?" stands last in the list.
    static bool downFromUnset(QComboBox *combo)
    {
        if (!combo || combo->currentText() != QLatin1String("?")
            || combo->itemText(combo->currentIndex()) != QLatin1String("?")
            || (combo->lineEdit() && combo->lineEdit()->isReadOnly()))
            return false;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            if (text == QLatin1String("?")
                || !(combo->model()->flags(combo->model()->index(i, combo->modelColumn())) & Qt::ItemIsEnabled))
                continue;
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            emit combo->textActivated(text);
            return true;
        }
        return false;
    }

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

    // What the user types into a box that holds only the "?" of nothing entered replaces it
    // rather than running on into it (a multi-line box reached by Tab, or a title Add put the
    // focus in, keeps its cursor at the start).
    static void replacePlaceholder(QWidget *widget, QKeyEvent *key)
    {
        if (key->text().isEmpty() || !key->text().at(0).isPrint() || !isTextBox(widget) || !widget->hasFocus()
            || textBoxReadOnly(widget) || textBoxText(widget).trimmed() != QLatin1String("?"))
            return;
        selectTextBoxRange(widget, 0, int(textBoxText(widget).size()));
    }

    // Return or Enter presses the focused button, as Space does and as desktop dialogs do.
    static bool returnPresses(QWidget *widget, QKeyEvent *key)
    {
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !widget->hasFocus()
            || !(qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget)))
            return false;
        auto *button = static_cast<QAbstractButton *>(widget);
        if (!button->isEnabled() || !button->isVisible())
            return false;
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            push->showMenu();
        else
            button->click();
        return true;
    }

    // A key typed on a tab bar goes into the first box of the page the bar shows, where the user
    // types now: the text is never lost on the bar. With no such box it does nothing, as ever.
    static bool typeIntoPage(QWidget *window, QWidget *widget, QKeyEvent *key)
    {
        auto *bar = qobject_cast<QTabBar *>(widget);
        auto *tabs = bar ? qobject_cast<QTabWidget *>(bar->parentWidget()) : nullptr;
        QWidget *page = tabs ? tabs->currentWidget() : nullptr;
        if (!page || key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        arrangeTabOrder(window);
        for (QWidget *w : readingOrder(window)) {
            if (!page->isAncestorOf(w) || !typesIntoNow(w, window))
                continue;
            w->setFocus(Qt::OtherFocusReason);
            QWidget *into = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())
                                ? QApplication::focusWidget()
                                : w;
            QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(into, &typed);
            return true;
        }
        return false;
    }

    // Escape that came up to the window with nothing in it taking the key does what the window's
    // own Quit, Close or Cancel button does: that button's click (so that its close asks what it
    // asks), else the close of its child-window frame or of itself. A dialog without such a button
    // keeps its own Escape.
    static bool escapeCloses(QWidget *window, QWidget *widget, QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Escape || widget != window || key->modifiers() != Qt::NoModifier)
            return false;
        if (QAbstractButton *button = closeButton(window)) {
            button->click();
            return true;
        }
        // A window of its own (a picker a child window opened) closes alone: never the child
        // window behind it, which would take the picker down from under its own event loop.
        for (QWidget *w = window->isWindow() ? nullptr : window->parentWidget(); w; w = w->parentWidget()) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(w)) {
                frame->close();
                return true;
            }
        }
        if (!window->isWindow() || qobject_cast<QDialog *>(window))
            return false;
        window->close();
        return true;
    }

    // The shown, enabled button that closes the window: Quit, Close or Exit before Cancel, by its
    // caption or its name.
    static QAbstractButton *closeButton(QWidget *window)
    {
        QAbstractButton *cancel = nullptr;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || keyWindowOf(button) != window
                || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                continue;
            const QString caption = button->text().remove(QLatin1Char('&')).trimmed();
            const QString name = button->objectName();
            const auto is = [&](const char *word) {
                const QLatin1String w(word);
                return caption.compare(w, Qt::CaseInsensitive) == 0 || name.endsWith(w, Qt::CaseInsensitive);
            };
            if (is("Quit") || is("Close") || is("Exit") || caption == QLatin1String("Close Me"))
                return button;
            if (!cancel && is("Cancel"))
                cancel = button;
        }
        return cancel;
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

QWidget *firstBoxToTypeInto(QWidget *window)
{
    arrangeTabOrder(window);
    for (QWidget *w : readingOrder(window)) {
        if (typesIntoNow(w, window))
            return w;
    }
    return nullptr;
}

bool typesIntoNow(QWidget *control, QWidget *window)
{
    if (!takesTabNow(control, window))
        return false;
    if (isTextBox(control))
        return !textBoxReadOnly(control);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        return !spin->isReadOnly();
    return qobject_cast<QComboBox *>(control) != nullptr;
}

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
