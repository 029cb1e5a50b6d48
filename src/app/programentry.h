#pragma once

#include "forms/messageseam.h"
#include "platform/lockwait.h"

#include <QPointer>
#include <QWidget>

class QApplication;

namespace zerv {

// The program entry: the splash window, the main window's load and show, then the event loop.
// Whatever ends the run (the window closed, Exit, the desktop session ending, a quit signal),
// the exit routine runs once before the program ends.
int runProgram(QApplication &app);

class frmZervMDI;
class QuitSignals;

// What asks the program to end from outside (a quit signal, the desktop session ending) ends the
// main window's session; an event loop ended without Exit still runs the exit routine.
void endSessionWhenAsked(QApplication &app, frmZervMDI &window, QuitSignals &quitSignals);

// While the start-up runs, the first message box, or the window an open waits behind, takes the
// splash window away before it opens: the splash stays on top of every window and would hide it.
// Puts back the seams it found when it goes.
class SplashStepsBack : public MessageSeam, public LockWait
{
public:
    explicit SplashStepsBack(QWidget *splash);
    ~SplashStepsBack() override;
    SplashStepsBack(const SplashStepsBack &) = delete;
    SplashStepsBack &operator=(const SplashStepsBack &) = delete;

    int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
             MessageIcon icon) override;
    int showTimed(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons, MessageIcon icon,
                  int closeAfterMs) override;
    Outcome wait(const QString &title, const QString &text, const std::function<bool()> &tryLock,
                 bool readOnlyOffered) override;

private:
    void stepBack();

    QPointer<QWidget> m_splash;
    MessageSeam *m_next;
    LockWait *m_nextWait;
};

} // namespace zerv
