#include "forms/windowframe.h"

#include "forms/recordtarget.h"
#include "model/modelsession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace zerv {

bool closeChildWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub->close();
    return window->close();
}

void keepAboveMainWindow(QWidget *window)
{
    auto *main = dynamic_cast<QWidget *>(session().view);
    if (!window || !main || main == window)
        return;
    const bool visible = window->isVisible();
    window->setParent(main, (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    if (visible)
        window->show();
}

int titleBarWidth(const QWidget *window)
{
    // The icon, the close, minimise and maximise buttons and the margins of a title bar.
    constexpr int kTitleBarFrame = 3 * 32 + 24 + 16;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarFrame;
}

bool handRecord(QWidget *window, const QString &key, const QString &context)
{
    auto *target = dynamic_cast<RecordTarget *>(window);
    if (!target)
        return false;
    target->setRecord(key, context);
    return true;
}

void closeWhenDeactivated(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || window->property("closesWhenDeactivated").toBool())
        return;
    window->setProperty("closesWhenDeactivated", true);
    // Only another child window taking over closes it: the window's own dialogs (the printer
    // dialog, a message box) leave no child window active and close nothing under them.
    QObject::connect(area, &QMdiArea::subWindowActivated, window, [window, sub](QMdiSubWindow *active) {
        if (active && active != sub)
            closeChildWindow(window);
    });
}

void whenChildWindowActivated(QWidget *window, const std::function<void()> &activated)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub)
        return;
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, window,
                     [activated](Qt::WindowStates before, Qt::WindowStates now) {
                         if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                             activated();
                     });
}

void centreOnScreenUnlessChild(QWidget *window)
{
    if (qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.x() + (area.width() - window->width()) / 2,
                     area.y() + (area.height() - window->height()) / 2);
    }
}

void centreWindow(QWidget *window)
{
    // A child window is centred in the main window's client area, a window of its own on the screen.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    QRect area;
    if (QWidget *host = frame->parentWidget())
        area = host->rect();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        frame->move(area.left() + (area.width() - frame->width()) / 2, area.top() + (area.height() - frame->height()) / 2);
}

} // namespace zerv
