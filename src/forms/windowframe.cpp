#include "forms/windowframe.h"

#include "forms/recordtarget.h"
#include "model/modelsession.h"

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

bool handRecord(QWidget *window, const QString &key, const QString &context)
{
    auto *target = dynamic_cast<RecordTarget *>(window);
    if (!target)
        return false;
    target->setRecord(key, context);
    return true;
}

} // namespace zerv
