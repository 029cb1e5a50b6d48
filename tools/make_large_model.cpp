// Writes a large model for speed measurements: make_large_model <new model file> [links], a part of
// it (every size divided into `parts`): make_large_model --part <parts> <new model file>, or the
// organisation chart's model: make_large_model --chart <new model file>
#include "largemodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

// Strips the mode switches from the argument list first, so that the file name sits at index 1 in
// every mode. It then builds either the chart model or the sized one. Exit code 2 means unusable
// arguments or an existing file, 1 a build that threw, 0 success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool chart = args.size() > 1 && args.at(1) == QLatin1String("--chart");
    if (chart)
        args.removeAt(1);
    int parts = 1;
    if (args.size() > 2 && args.at(1) == QLatin1String("--part")) {
        // Text that is no number reads as 0 and is raised to 1, the full size, so the divisor is
        // never below 1.
        parts = std::max(1, args.at(2).toInt());
        // "--part 10 m.mdb 500" becomes "m.mdb 500".
        args.remove(1, 2);
    }
    if (args.size() < 2 || QFileInfo::exists(args.at(1))) {
        std::fprintf(stderr, "usage: make_large_model <new model file> [link rows]\n"
                             "       make_large_model --part <parts> <new model file>\n"
                             "       make_large_model --chart <new model file>\n"
                             "The file must not exist yet.\n");
        return 2;
    }
    if (chart) {
        try {
            zerv::largemodel::makeChartModel(args.at(1));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        std::printf("Written %s\n", qPrintable(args.at(1)));
        return 0;
    }
    zerv::largemodel::Sizes def = zerv::largemodel::partOf(parts);
    // Replaces the link count after the division by `parts`, so a count given with --part is taken
    // whole: 500 stays 500.
    if (args.size() > 2)
        def.links = args.at(2).toInt();
    QElapsedTimer timer;
    timer.start();
    try {
        const zerv::largemodel::Hubs hubs = zerv::largemodel::makeLargeModel(args.at(1), def);
        std::printf("Written %s in %.1f s\nhub department: %s\nhub process: %s\nhub KPI: %s\n", qPrintable(args.at(1)),
                    timer.elapsed() / 1000.0, qPrintable(hubs.department), qPrintable(hubs.process),
                    qPrintable(hubs.kpi));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
