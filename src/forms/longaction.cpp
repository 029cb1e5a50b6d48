#include "forms/longaction.h"

#include "platform/progresstick.h"
#include "platform/titlebarhints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <limits>
#include <utility>
#include <vector>

namespace zerv {

namespace {

// Ten paints a second keep the moving bar moving. Each paint waits for the window system and for
// the threads Qt fills the bar with, waits that grow on a busy machine and hold the work up.
constexpr int kPaintEveryMs = 100;
// The most showNow waits for the window system to put the window up.
constexpr int kFirstPaintWaitMs = 150;

LongAction *&currentAction()
{
    static LongAction *action = nullptr;
    return action;
}

int &showAfter()
{
    static int ms = 500;
    return ms;
}

// What waits for the work to end (afterWork).
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> &waitingForTheWork()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    return waiting;
}

std::function<qint64()> &givenClock()
{
    static std::function<qint64()> clock;
    return clock;
}

// Milliseconds on a clock that only goes forward.
qint64 clockMs()
{
    if (givenClock())
        return givenClock()();
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

std::function<void(QWidget *)> &windowObserver()
{
    static std::function<void(QWidget *)> observer;
    return observer;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    // A window closed from its title bar waits for the work too.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// While the events go through, what the user does is taken and dropped; painting, layout and
// the window system's own business go on.
class InputTaker : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        // A close taken is refused, and says so: a quit closing every window would otherwise take
        // the progress window for closed while it stays, and close it again for ever.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }
};

} // namespace

class LongActionWindow : public QDialog
{
public:
    LongActionWindow(const QString &text, QWidget *parent)
        : QDialog(parent, closeOnlyWindowFlags(Qt::Dialog))
    {
        // Its close is refused until the work ends (closeEvent below).
        askTitleBarWithoutMinMax(this, false);
        setObjectName(QStringLiteral("frmLongAction"));
        setWindowTitle(QApplication::applicationDisplayName());
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(text);
        m_label->setObjectName(QStringLiteral("lblProgress"));
        m_label->setMinimumWidth(320);
        m_label->setWordWrap(true);
        m_bar = new QProgressBar;
        m_bar->setObjectName(QStringLiteral("barProgress"));
        m_bar->setTextVisible(false);
        m_bar->setRange(0, 0);
        layout->addWidget(m_label);
        layout->addWidget(m_bar);
    }

    void setText(const QString &text)
    {
        if (m_label->text() != text)
            m_label->setText(text);
    }

    void setProgress(qint64 done, qint64 total)
    {
        if (total <= 0) {
            m_bar->setRange(0, 0);
            return;
        }
        // The bar counts in ints; a long count is scaled down.
        const qint64 scale = total / std::numeric_limits<int>::max() + 1;
        m_bar->setRange(0, int(total / scale));
        m_bar->setValue(int(qBound<qint64>(0, done, total) / scale));
    }

    bool painted() const { return m_painted; }

    void finish()
    {
        m_finished = true;
        close();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_painted = true;
        QDialog::paintEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (m_finished)
            event->accept();
        else
            event->ignore();
    }
    void reject() override
    {
        if (m_finished)
            QDialog::reject();
    }

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_finished = false;
    bool m_painted = false;
};

LongAction::LongAction(const QString &text, QWidget *parent)
    : m_text(text)
    , m_parent(parent)
    , m_outer(currentAction())
    , m_screen(qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_outer) {
        m_outer->progress(0, 0, text);
        return;
    }
    currentAction() = this;
    m_startedMs = clockMs();
    m_nextTickMs = showAfter();
    if (m_screen)
        m_previousTick = ProgressTick::install([this] { tick(); });
}

LongAction::~LongAction()
{
    if (m_outer)
        return;
    if (m_screen)
        ProgressTick::install(std::move(m_previousTick));
    if (m_window) {
        // What the user did since the last tick goes to the window, not to whatever is in
        // front once it has gone. The action still counts as running meanwhile, for afterWork.
        letEventsThrough();
        m_window->finish();
        delete m_window;
        m_window = nullptr;
    }
    currentAction() = nullptr;
    for (auto &[context, then] : std::exchange(waitingForTheWork(), {})) {
        if (context)
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
    }
}

LongAction *LongAction::current()
{
    return currentAction();
}

void LongAction::afterWork(QObject *context, std::function<void()> then)
{
    if (!currentAction())
        then();
    else
        waitingForTheWork().emplace_back(context, std::move(then));
}

void LongAction::setShowAfterMs(int ms)
{
    showAfter() = qMax(0, ms);
}

int LongAction::showAfterMs()
{
    return showAfter();
}

void LongAction::setWindowObserver(std::function<void(QWidget *)> observer)
{
    windowObserver() = std::move(observer);
}

void LongAction::progress(qint64 done, qint64 total, const QString &text)
{
    if (m_outer) {
        m_outer->progress(done, total, text);
        return;
    }
    m_done = done;
    m_total = total;
    if (!text.isEmpty())
        m_text = text;
    tick();
}

void LongAction::tick()
{
    if (m_outer) {
        m_outer->tick();
        return;
    }
    if (!m_screen || elapsedMs() < m_nextTickMs)
        return;
    if (!m_window)
        showWindow();
    m_window->setText(m_text);
    m_window->setProgress(m_done, m_total);
    letEventsThrough();
    m_nextTickMs = elapsedMs() + kPaintEveryMs;
}

qint64 LongAction::elapsedMs() const
{
    return clockMs() - m_startedMs;
}

void LongAction::setClock(std::function<qint64()> clock)
{
    givenClock() = std::move(clock);
}

void LongAction::showNow()
{
    if (m_outer) {
        m_outer->showNow();
        return;
    }
    if (!m_screen)
        return;
    if (!m_window)
        showWindow();
    m_window->setText(m_text);
    m_window->setProgress(m_done, m_total);
    QElapsedTimer waited;
    waited.start();
    letEventsThrough();
    while (!m_window->painted() && waited.elapsed() < kFirstPaintWaitMs) {
        QThread::msleep(2);
        letEventsThrough();
    }
    // What was painted goes to the screen.
    letEventsThrough();
    m_nextTickMs = elapsedMs() + kPaintEveryMs;
}

void LongAction::showWindow()
{
    QWidget *parent = m_parent ? m_parent->window() : QApplication::activeWindow();
    m_window = new LongActionWindow(m_text, parent);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (windowObserver())
        windowObserver()(m_window);
}

void LongAction::letEventsThrough()
{
    static bool inside = false;
    if (inside)
        return; // work that an event started ticks inside this turn
    inside = true;
    InputTaker taker;
    QCoreApplication::instance()->installEventFilter(&taker);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&taker);
    inside = false;
}

} // namespace zerv
