/*
 * Runs an application-modal dialog that retries the caller's lock callback from a timer until it
 * succeeds or the user gives up. The wait call builds the window on the stack and blocks in
 * exec(), whose nested event loop drives both timer and buttons. Each way out leaves its outcome
 * in the window, to be read once exec() returns.
 */
#include "forms/lockwaitwindow.h"

#include "platform/titlebarhints.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zerv {

namespace {

constexpr int kAskEveryMs = 250;

std::function<void(frmLockWait *)> &windowObserver()
{
    static std::function<void(frmLockWait *)> observer;
    return observer;
}

} // namespace

frmLockWait::frmLockWait(const QString &title, const QString &text, std::function<bool()> tryLock, bool readOnlyOffered,
                         QWidget *parent)
    : QDialog(parent, closeOnlyWindowFlags(Qt::Dialog))
    , m_tryLock(std::move(tryLock))
{
    setObjectName(QStringLiteral("frmLockWait"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    askTitleBarWithoutMinMax(this, false);

    lblWhy = new QLabel(text, this);
    lblWhy->setObjectName(QStringLiteral("lblWhy"));
    lblWhy->setWordWrap(true);
    lblWhy->setMinimumWidth(420);
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("barWaiting"));
    bar->setTextVisible(false);
    // An empty range makes the bar a moving busy sign, as the length of the wait is unknown.
    bar->setRange(0, 0);
    cmdReadOnly = new QPushButton(QStringLiteral("Open Read-Only"), this);
    cmdReadOnly->setObjectName(QStringLiteral("cmdReadOnly"));
    cmdReadOnly->setVisible(readOnlyOffered);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReadOnly);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWhy);
    layout->addWidget(bar);
    layout->addLayout(buttons);

    connect(cmdReadOnly, &QPushButton::clicked, this, [this] {
        m_outcome = LockWait::Outcome::ReadOnly;
        done(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmLockWait::reject);
    m_poll = new QTimer(this);
    m_poll->setInterval(kAskEveryMs);
    connect(m_poll, &QTimer::timeout, this, &frmLockWait::poll);
    m_poll->start();
}

// QDialog routes Escape and the title bar's close here too, so all three ways of giving up stop
// the timer.
void frmLockWait::reject()
{
    m_poll->stop();
    m_outcome = LockWait::Outcome::Cancelled;
    QDialog::reject();
}

void frmLockWait::poll()
{
    // A failed try leaves the timer running for another in 250 ms; without a callback only the
    // user can end the wait.
    if (!m_tryLock || !m_tryLock())
        return;
    // Stopped first, so that a lock already had is not asked for again.
    m_poll->stop();
    m_outcome = LockWait::Outcome::LockHad;
    done(QDialog::Accepted);
}

LockWait::Outcome WindowLockWait::wait(const QString &title, const QString &text, const std::function<bool()> &tryLock,
                                       bool readOnlyOffered)
{
    frmLockWait window(title, text, tryLock, readOnlyOffered, QApplication::activeWindow());
    // The buttons are for clicking, whatever pointer the open before put up.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The zero timer fires only once exec() runs its event loop, so the observer gets a window
    // already shown.
    if (windowObserver())
        QTimer::singleShot(0, &window, [&window] { windowObserver()(&window); });
    window.exec();
    // Pops just the arrow pushed above, which brings back an hourglass set before the wait.
    QGuiApplication::restoreOverrideCursor();
    return window.outcome();
}

WindowLockWait &WindowLockWait::instance()
{
    // Static, so the pointer handed to install stays valid after installForProgram returns.
    static WindowLockWait wait;
    return wait;
}

void WindowLockWait::installForProgram()
{
    LockWait::install(&instance());
}

void WindowLockWait::setWindowObserver(std::function<void(frmLockWait *)> observer)
{
    windowObserver() = std::move(observer);
}

} // namespace zerv
