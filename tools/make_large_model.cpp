// Writes a large model for speed measurements: make_large_model <new model file> [links]
#include "largemodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || QFileInfo::exists(args.at(1))) {
        std::fprintf(stderr, "usage: make_large_model <new model file> [link rows]\n"
                             "The file must not exist yet.\n");
        return 2;
    }
    zerv::largemodel::Sizes def;
    if (args.size() > 2)
        def.links = args.at(2).toInt();
    QElapsedTimer timer;
    timer.start();
    try {
        const zerv::largemodel::Hubs hubs = zerv::largemodel::makeLargeModel(args.at(1), def);
        std::printf("Written %s in %.1f s\nhub department: %s\nhub process: %s\nhub KPI: %s\n",
                    qPrintable(args.at(1)), timer.elapsed() / 1000.0, qPrintable(hubs.department),
                    qPrintable(hubs.process), qPrintable(hubs.kpi));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
