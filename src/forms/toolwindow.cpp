#include "forms/toolwindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace zerv {

namespace {

// The icon, the close, minimise and maximise buttons and the margins of a title bar.
constexpr int kTitleBarFrame = 3 * 32 + 24 + 16;

} // namespace

int titleBarWidth(const QWidget *window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarFrame;
}

void makeToolWindow(QWidget *window)
{
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setMinimumWidth(qMax(window->minimumWidth(), titleBarWidth(window)));
}

} // namespace zerv
