// A copy of the program's writing stopped in the middle, for tests that kill it there: it starts a
// print to a PDF file or an export, says "halted" on its output once the write is well under way,
// and waits there to be killed.
//
//   haltedwriter print <settings folder> <pdf file>
//   haltedwriter export <settings folder> <program folder> <model file>

#include "maintenance/modelexport.h"
#include "model/modelsession.h"
#include "platform/progresstick.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/textprinter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

using namespace zerv;

namespace {

[[noreturn]] void halt()
{
    std::fputs("halted\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    Settings::useFolder(args.at(1));

    if (args.at(0) == QLatin1String("print") && args.size() == 3) {
        // Long enough to span many pages: it halts with some of them written.
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("Line %1 of the report that is being printed\n").arg(i);
        int ticks = 0;
        ProgressTick::install([&ticks] {
            if (++ticks == 10000)
                halt();
        });
        TextPrinter("Killed Report", text).printToPdf(args.at(2));
        return 1;
    }
    if (args.at(0) == QLatin1String("export") && args.size() == 4) {
        setProgramFolder(args.at(2));
        session().openDatabase(args.at(3));
        session().strModelPath = args.at(3);
        const QString name = QStringLiteral("zerv_killed.mdb");
        const QDir folder(ModelExport::exportFolder());
        // Halts inside the export's transaction: its private file and journal are there.
        ProgressTick::install([&] {
            for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::Hidden))
                if (f.fileName().endsWith(QLatin1String("-journal")))
                    halt();
        });
        ModelExport::exportChanges(folder.path(), name, false);
        return 1;
    }
    return 2;
}
