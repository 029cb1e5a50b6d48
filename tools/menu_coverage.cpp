// Prints what every item of the main window's menus and pop-ups does today: one line per item
// (name, caption, and "window", "command", "module" or "waits"), then "waits N of M". It builds the
// main window's menus offscreen on a fresh model in a temporary folder; nothing is clicked.
#include "app/frmzervmdi.h"
#include "app/menucoverage.h"
#include "app/menus.h"
#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/settings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "menu_coverage: no temporary folder\n");
        return 1;
    }
    // The user's settings stay untouched.
    zerv::Settings::useFolder(folder.filePath("settings"));
    try {
        const QString model = folder.filePath("zerv_Coverage.mdb");
        zerv::ModelFactory::createModel(model);
        zerv::session().openDatabase(model);
    } catch (const zerv::DbError &e) {
        std::fprintf(stderr, "menu_coverage: %s\n", qPrintable(e.message()));
        return 1;
    }
    int result = 1;
    {
        zerv::frmZervMDI window;
        window.buildMenus();
        if (zerv::MainMenus *menus = zerv::MainMenus::current()) {
            for (const QString &line : zerv::menuCoverageReport(*menus))
                std::printf("%s\n", qPrintable(line));
            result = 0;
        }
    }
    zerv::session().closeDatabase();
    return result;
}
