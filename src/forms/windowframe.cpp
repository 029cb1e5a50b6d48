#include "forms/windowframe.h"

#include "forms/recordtarget.h"
#include "model/modelsession.h"

#include <QApplication>
#include <QFontMetrics>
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
    if (!sub || window->property("closesWhenDeactivated").toBool())
        return;
    window->setProperty("closesWhenDeactivated", true);
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, window,
                     [window](Qt::WindowStates before, Qt::WindowStates now) {
                         if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                             closeChildWindow(window);
                     });
}

} // namespace zerv
