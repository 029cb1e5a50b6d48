#include "forms/windowregistry.h"

#include "forms/formtext.h"
#include "forms/modules.h"
#include "forms/systemhelpers.h"
#include "forms/windowframe.h"
#include "forms/windowkeys.h"

#include <QChildEvent>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace zerv {

namespace {

struct Registry
{
    QHash<QString, WindowRegistry::Factory> factories;
    QHash<QString, QPointer<QWidget>> sharedInstances;
    QHash<QString, WindowRegistry::Command> commands;
    QHash<QString, WindowRegistry::MenuKind> kinds;
    QHash<QString, QStringList> commandForms;
    QList<MenuStateRow> menuStates;
    std::function<void(QWidget *)> host;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Keeps a child window's frame with the window inside. It closes when the window closes itself: a
// close that the window accepts hides it at once, so a hide right after a close event is the window
// gone. It closes when the window is deleted on its own: the frame loses its child then, which it
// is told while it is whole (a frame that deletes its children is not told, and is left alone). It
// opens at least at the window's opening size, and grows when the window outgrows it (a layout of
// fixed size showing a larger page), so no control is cut off.
class ChildWindowFrame : public QObject
{
public:
    ChildWindowFrame(QMdiSubWindow *frame, QWidget *window)
        : QObject(frame)
        , m_frame(frame)
        , m_frameObject(frame)
        , m_window(window)
        , m_area(frame->mdiArea())
        , m_opener(m_area ? m_area->currentSubWindow() : nullptr)
    {
        window->installEventFilter(this);
        frame->installEventFilter(this);
        fitChildFrame(frame);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frameObject) {
            if (event->type() == QEvent::ChildRemoved && static_cast<QChildEvent *>(event)->child() == m_window) {
                closeFrame();
            } else if (event->type() == QEvent::Show && !m_opened) {
                // The window's load has run: its caption and controls are set.
                m_opened = true;
                openChildFrame(m_frame);
            }
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::Close) {
            m_closing = true;
            // A close the window refused leaves no hide behind it.
            QTimer::singleShot(0, this, [this] { m_closing = false; });
        } else if (event->type() == QEvent::Hide && m_closing) {
            m_closing = false;
            closeFrame();
        } else if (event->type() == QEvent::Resize && m_frame && !m_frame->isMaximized() && !m_frame->isMinimized()) {
            auto *window = static_cast<QWidget *>(watched);
            if (!m_frame->rect().contains(window->geometry()))
                m_frame->resize(m_frame->size().expandedTo(m_frame->sizeHint()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void closeFrame()
    {
        // The window has closed already: the frame goes without asking it again.
        if (m_frame && !m_frame->property("zervClosing").toBool()) {
            const bool wasActive = m_area && m_area->currentSubWindow() == m_frame;
            m_frame->setProperty("zervClosing", true);
            m_frame->hide();
            m_frame->deleteLater();
            if (wasActive)
                returnToOpener();
        }
    }

    // The user goes back to the window this one was opened from, not to whichever the area
    // would pick next; after the area has made its own choice.
    void returnToOpener()
    {
        if (!m_opener || m_opener == m_frame)
            return;
        QTimer::singleShot(0, m_area, [area = m_area, opener = m_opener] {
            if (area && opener && opener->isVisible() && !opener->property("zervClosing").toBool())
                area->setActiveSubWindow(opener);
        });
    }

    QPointer<QMdiSubWindow> m_frame;
    // For telling the frame's events and its lost child by address only, never used as objects.
    const QObject *m_frameObject;
    const QObject *m_window;
    QPointer<QMdiArea> m_area;
    QPointer<QMdiSubWindow> m_opener;
    bool m_closing = false;
    bool m_opened = false;
};

QWidget *create(const QString &formName)
{
    const auto factory = registry().factories.value(formName);
    if (!factory) {
        ShowNotCodedMessage();
        return nullptr;
    }
    return factory();
}

} // namespace

void WindowRegistry::registerWindow(const QString &formName, Factory factory)
{
    registry().factories.insert(formName, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString &formName)
{
    return registry().factories.contains(formName);
}

QStringList WindowRegistry::registeredWindows()
{
    QStringList names = registry().factories.keys();
    names.sort();
    return names;
}

QWidget *WindowRegistry::openWindow(const QString &formName)
{
    QWidget *window = openInstance(formName);
    if (!window) {
        window = create(formName);
        if (!window)
            return nullptr;
        registry().sharedInstances.insert(formName, window);
    }
    showWindow(window);
    return window;
}

QWidget *WindowRegistry::openInstance(const QString &formName)
{
    return registry().sharedInstances.value(formName).data();
}

QWidget *WindowRegistry::newWindow(const QString &formName)
{
    return create(formName);
}

void WindowRegistry::showWindow(QWidget *window)
{
    if (!window)
        return;
    // Already a child window: bring it back to the front.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        window->show();
        sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        return;
    }
    if (registry().host) {
        registry().host(window);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowRegistry::setWindowHost(std::function<void(QWidget *)> host)
{
    registry().host = std::move(host);
}

QMdiSubWindow *WindowRegistry::addChildWindow(QMdiArea *area, QWidget *window)
{
    ownWindowKeys();
    QMdiSubWindow *frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    applyFixedBorder(frame);
    new ChildWindowFrame(frame, window);
    return frame;
}

void WindowRegistry::setMenuCommand(const QString &itemName, MenuKind kind, Command command, const QStringList &forms)
{
    registry().commands.insert(itemName, std::move(command));
    registry().kinds.insert(itemName, kind);
    registry().commandForms.insert(itemName, forms);
}

void WindowRegistry::setMenuCommand(const QString &itemName, Command command)
{
    setMenuCommand(itemName, MenuKind::Command, std::move(command));
}

void WindowRegistry::setMenuWindow(const QString &itemName, const QString &formName)
{
    setMenuCommand(itemName, MenuKind::Window, [formName] { openWindow(formName); }, {formName});
}

bool WindowRegistry::hasMenuCommand(const QString &itemName)
{
    return registry().commands.contains(itemName);
}

WindowRegistry::Coverage WindowRegistry::menuCoverage(const QString &itemName)
{
    const Registry &r = registry();
    if (!r.commands.contains(itemName))
        return Coverage::Waits;
    for (const QString &form : r.commandForms.value(itemName)) {
        if (!isRegistered(form))
            return Coverage::Waits;
    }
    switch (r.kinds.value(itemName)) {
    case MenuKind::Window:
        return Coverage::Window;
    case MenuKind::Module:
        return Coverage::Module;
    case MenuKind::Command:
        break;
    }
    return Coverage::Command;
}

void WindowRegistry::runMenuCommand(const QString &itemName)
{
    // A copy: the command may rewire items while it runs.
    const Command command = registry().commands.value(itemName);
    const MissingModuleWatch watch;
    try {
        if (command)
            command();
        else
            ShowNotCodedMessage();
    } catch (...) {
        // An error ends only the command in which it occurs.
        setDefaultMousePointer();
    }
    if (menuCoverage(itemName) == Coverage::Module)
        watch.tellIfUnexplained();
}

void WindowRegistry::addMenuState(const MenuStateRow &row)
{
    registry().menuStates.append(row);
}

QList<MenuStateRow> WindowRegistry::menuStates()
{
    return registry().menuStates;
}

void WindowRegistry::reset()
{
    Registry &r = registry();
    for (const QPointer<QWidget> &window : std::as_const(r.sharedInstances)) {
        if (window) {
            QWidget *outer = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget()
                                                                                   : window.data();
            delete outer;
        }
    }
    r = Registry();
}

} // namespace zerv
