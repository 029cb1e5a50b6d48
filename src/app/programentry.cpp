#include "app/programentry.h"

#include "app/frmsplash.h"
#include "app/frmzervmdi.h"
#include "app/quitsignals.h"
#include "forms/messageprompt.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>

namespace zerv {

int runProgram(QApplication &app)
{
    MessagePrompt::installForProgram();
    auto *splash = new frmSplash;
    splash->show();
    app.processEvents();

    frmZervMDI window;
    window.buildMenus();
    window.load(QCoreApplication::arguments().mid(1).join(' '));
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
