#include "app/programentry.h"

#include "app/frmsplash.h"
#include "app/frmzervmdi.h"
#include "app/quitsignals.h"
#include "forms/messageprompt.h"
#include "platform/freedmemory.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>

namespace zerv {

SplashStepsBack::SplashStepsBack(QWidget *splash)
    : m_splash(splash), m_next(&MessageSeam::current())
{
    MessageSeam::install(this);
}

SplashStepsBack::~SplashStepsBack()
{
    MessageSeam::install(m_next);
}

void SplashStepsBack::stepBack()
{
    if (m_splash)
        m_splash->hide();
}

int SplashStepsBack::show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
                          MessageIcon icon)
{
    stepBack();
    return m_next->show(parent, title, text, buttons, icon);
}

int SplashStepsBack::showTimed(QWidget *parent, const QString &title, const QString &text,
                               MessageButtons buttons, MessageIcon icon, int closeAfterMs)
{
    stepBack();
    return m_next->showTimed(parent, title, text, buttons, icon, closeAfterMs);
}

int runProgram(QApplication &app)
{
    keepFreedMemory();
    MessagePrompt::installForProgram();
    auto *splash = new frmSplash;
    splash->show();
    app.processEvents();

    frmZervMDI window;
    {
        SplashStepsBack startUpMessages(splash);
        window.buildMenus();
        window.load(QCoreApplication::arguments().mid(1).join(' '));
    }
    window.showAsLoaded();
    splash->close();
    delete splash;

    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &window, &frmZervMDI::endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.endSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &frmZervMDI::endSession);
    return app.exec();
}

} // namespace zerv
