// Prints the sqlite3 shell's script of the export floor for a model: export_floor_script <model>
// The script reads the model and writes whatever file the shell is given, e.g.
//   export_floor_script zerv_Large.mdb > floor.sql && sqlite3 -bail floor.mdb ".read floor.sql"
#include "exportfloor.h"

#include "model/modelsession.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || !QFileInfo(args.at(1)).isFile()) {
        std::fprintf(stderr, "usage: export_floor_script <model file>\n");
        return 2;
    }
    QTemporaryDir settings;
    zerv::Settings::useFolder(settings.path()); // never the user's settings
    try {
        zerv::session().openDatabase(QFileInfo(args.at(1)).absoluteFilePath());
        std::fputs(zerv::exportFloorScript().toUtf8().constData(), stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    zerv::session().closeDatabase();
    return 0;
}
