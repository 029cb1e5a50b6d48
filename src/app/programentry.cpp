/*
 * Runs the program from the splash window to the end of the event loop. While the main window
 * loads, a temporary object stands in front of the message seam and the lock wait, hides the
 * splash and passes each call on to the one it found. The main window is then shown, the splash
 * goes, and the outside requests to end are connected just before the event loop starts.
 */
#include "app/programentry.h"

#include "app/frmsplash.h"
#include "app/frmzervmdi.h"
#include "app/quitsignals.h"
#include "app/startup.h"
#include "forms/lockwaitwindow.h"
#include "forms/messageprompt.h"
#include "platform/freedmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSessionManager>
#include <QStringList>
#include <QWindow>

namespace zerv {

SplashStepsBack::SplashStepsBack(QWidget *splash)
    : m_splash(splash)
    , m_next(&MessageSeam::current())
    , m_nextWait(LockWait::installed())
{
    // Only after m_next has been read: installed earlier, this object would find itself and pass
    // its calls to itself.
    MessageSeam::install(this);
    // Without a wait of the program's an open does not wait, and nothing shows.
    if (m_nextWait)
        LockWait::install(this);
}

SplashStepsBack::~SplashStepsBack()
{
    MessageSeam::install(m_next);
    LockWait::install(m_nextWait);
}

void SplashStepsBack::stepBack()
{
    // The QPointer turns null once the splash is deleted, so a later call does nothing.
    if (m_splash)
        m_splash->hide();
}

int SplashStepsBack::show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                          MessageIcon icon)
{
    stepBack();
    return m_next->show(parent, title, text, buttons, icon);
}

int SplashStepsBack::showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                               MessageIcon icon, int closeAfterMs)
{
    stepBack();
    return m_next->showTimed(parent, title, text, buttons, icon, closeAfterMs);
}

LockWait::Outcome SplashStepsBack::wait(const QString &title, const QString &text, const std::function<bool()> &tryLock,
                                        bool readOnlyOffered)
{
    stepBack();
    // m_nextWait is set whenever this runs as the installed wait, because the constructor installs
    // it only then.
    return m_nextWait->wait(title, text, tryLock, readOnlyOffered);
}

namespace {

// The window is mapped and painted before the caller goes on: an open that waits on a busy model
// file blocks the event loop, and an unpainted splash would stay black all that time.
void paintBeforeGoingOn(QWidget *window)
{
    QElapsedTimer waited;
    waited.start();
    // The limit of 2000 ms lets the start go on where the window is never exposed.
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window->repaint();
    QCoreApplication::processEvents();
}

} // namespace

int runProgram(QApplication &app)
{
    keepFreedMemory();
    MessagePrompt::installForProgram();
    WindowLockWait::installForProgram();
    removeWhatKilledWritesLeft();
    auto *splash = new frmSplash;
    splash->show();
    paintBeforeGoingOn(splash);

    frmZervMDI window;
    {
        SplashStepsBack startUpMessages(splash);
        window.buildMenus();
        // The first argument is the program's name. The others are joined with blanks, so "My" and
        // "Model.mdb" arrive as "My Model.mdb".
        window.load(QCoreApplication::arguments().mid(1).join(' '));
    }
    window.showAsLoaded();
    splash->close();
    delete splash;

    // Declared after the window and so destroyed before it: no quit signal can reach a window
    // already gone.
    QuitSignals quitSignals;
    endSessionWhenAsked(app, window, quitSignals);
    return app.exec();
}

void endSessionWhenAsked(QApplication &app, frmZervMDI &window, QuitSignals &quitSignals)
{
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &window, &frmZervMDI::endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.endSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &frmZervMDI::endRun);
}

} // namespace zerv
