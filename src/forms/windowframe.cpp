#include "forms/windowframe.h"

#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "model/modelsession.h"
#include "platform/titlebarhints.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace zerv {

namespace {

const char kOpeningSizeProperty[] = "zervOpeningSize";
const char kOpeningPlaceProperty[] = "zervOpeningPlace";
const char kFixedBorderProperty[] = "zervFixedBorder";

} // namespace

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
    // The icon, the close, minimise and maximise buttons (the close button only on a fixed border)
    // and the margins of a title bar.
    const int titleBarFrame = (hasFixedBorder(window) ? 1 : 3) * 32 + 24 + 16;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + titleBarFrame;
}

void setOpeningSize(QWidget *window, int widthTwips, int heightTwips)
{
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    window->setProperty(kOpeningSizeProperty, size);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        fitChildFrame(frame);
    else
        window->resize(size);
}

QSize openingSize(const QWidget *window)
{
    return window->property(kOpeningSizeProperty).toSize();
}

namespace {

} // namespace

void setFixedBorder(QWidget *window)
{
    window->setProperty(kFixedBorderProperty, true);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        applyFixedBorder(frame);
        return;
    }
    // A dialog or tool window stays a window of its own: its own flags are what the window manager
    // decorates. Any other window gets its frame when the workspace takes it in.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Dialog || type == Qt::Tool) {
        window->setWindowFlags(closeOnlyWindowFlags(type) | (window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
        askTitleBarWithoutMinMax(window, false);
    }
}

bool hasFixedBorder(const QWidget *window)
{
    return window && window->property(kFixedBorderProperty).toBool();
}

void applyFixedBorder(QMdiSubWindow *frame)
{
    if (!hasFixedBorder(frame->widget()))
        return;
    const Qt::WindowFlags fixed = closeOnlyWindowFlags(Qt::SubWindow);
    if (frame->windowFlags() != fixed)
        frame->setWindowFlags(fixed);
    if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
}

void setOpeningPlace(QWidget *window, OpeningPlace place)
{
    window->setProperty(kOpeningPlaceProperty, int(place));
}

void openChildFrame(QMdiSubWindow *frame)
{
    applyFixedBorder(frame);
    fitChildFrame(frame);
    QWidget *window = frame->widget();
    if (!window)
        return;
    switch (OpeningPlace(window->property(kOpeningPlaceProperty).toInt())) {
    case OpeningPlace::AsPlaced:
        break;
    case OpeningPlace::Centred:
        centreWindow(window);
        break;
    case OpeningPlace::StoredPlace:
        RestoreFormPosition(window);
        break;
    case OpeningPlace::TopLeft:
        frame->move(0, 0);
        break;
    }
}

void fitChildFrame(QMdiSubWindow *frame)
{
    QWidget *window = frame->widget();
    if (!window || frame->isMaximized() || frame->isMinimized())
        return;
    // The opening size where the window states one, else the size the area gave the frame; never
    // below what the window's controls need, as their latest changes ask. A page not shown yet
    // keeps the sizes its controls had before the window's load gave them their fonts: asked
    // afresh, every page counts as it will show.
    for (QWidget *control : window->findChildren<QWidget *>())
        control->updateGeometry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QSize wanted = openingSize(window);
    if (!wanted.isValid())
        wanted = frame->size();
    // A window of fixed size fills its frame exactly: no strip of frame beside it. With a fixed
    // border it keeps its width too, and the title bar shortens a longer title.
    const bool fixedSize = window->minimumSize() == window->maximumSize();
    if (fixedSize)
        wanted = frame->minimumSizeHint();
    wanted = wanted.expandedTo(frame->minimumSizeHint());
    if (!fixedSize || !hasFixedBorder(window))
        wanted.setWidth(qMax(wanted.width(), titleBarWidth(window)));
    if (wanted == frame->size())
        return;
    const QRect room = frame->parentWidget() ? frame->parentWidget()->rect() : QRect();
    const QPoint centred((room.width() - frame->width()) / 2, (room.height() - frame->height()) / 2);
    const bool wasCentred = room.isValid() && (frame->pos() - centred).manhattanLength() <= 2;
    const QRect before = frame->geometry();
    frame->resize(wanted);
    if (!room.isValid())
        return;
    QPoint place = frame->pos();
    if (wasCentred) {
        place = QPoint((room.width() - wanted.width()) / 2, (room.height() - wanted.height()) / 2);
    } else {
        // Only the growth is taken back: a frame already past the edge stays where it was put.
        if (before.right() <= room.right() && frame->geometry().right() > room.right())
            place.rx() -= frame->geometry().right() - room.right();
        if (before.bottom() <= room.bottom() && frame->geometry().bottom() > room.bottom())
            place.ry() -= frame->geometry().bottom() - room.bottom();
    }
    frame->move(qMax(place.x(), qMin(frame->x(), 0)), qMax(place.y(), qMin(frame->y(), 0)));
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

namespace {

// Follows the window into its child-window frame, where the workspace tells of the activation; a
// window of its own hears it itself.
class FrontWatch : public QObject
{
public:
    FrontWatch(QWidget *window, std::function<void()> activated)
        : QObject(window)
        , m_window(window)
        , m_activated(std::move(activated))
    {
        window->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::WindowActivate && m_window->isWindow())
            m_activated();
        else if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            follow();
        return false;
    }

private:
    void follow()
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(m_window->parentWidget());
        QMdiArea *area = frame ? frame->mdiArea() : nullptr;
        if (frame == m_frame || !area)
            return;
        m_frame = frame;
        m_lastActive = area->activeSubWindow();
        disconnect(m_connection);
        m_connection = connect(area, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *active) {
            // No child window active is the main window in the background (a box, another
            // program): coming back from there is not coming to the front.
            if (!active)
                return;
            const bool cameForward = active == frame && m_lastActive != frame;
            m_lastActive = active;
            if (cameForward && m_frame == frame)
                m_activated();
        });
        // The workspace made the frame active before the window was watched in it.
        if (m_lastActive == frame && m_window->isVisible())
            m_activated();
    }

    QWidget *m_window;
    std::function<void()> m_activated;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QMdiSubWindow> m_lastActive; // the child window active last
    QMetaObject::Connection m_connection;
};

} // namespace

void whenBroughtToFront(QWidget *window, const std::function<void()> &activated)
{
    new FrontWatch(window, activated);
}

namespace {

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

} // namespace

void centreOnScreenUnlessChild(QWidget *window)
{
    if (qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return;
    centreOnScreen(window);
}

void centreWindow(QWidget *window)
{
    // A child window (or its frame) is centred in the main window's client area. A window of its
    // own is centred on the screen, also one owned by the main window: the owner stays where it is.
    auto *frame = qobject_cast<QMdiSubWindow *>(window);
    if (!frame)
        frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (frame) {
        if (const QWidget *host = frame->parentWidget()) {
            const QRect area = host->rect();
            frame->move(area.left() + (area.width() - frame->width()) / 2,
                        area.top() + (area.height() - frame->height()) / 2);
        }
        return;
    }
    if (window->isWindow())
        centreOnScreen(window);
}

} // namespace zerv
