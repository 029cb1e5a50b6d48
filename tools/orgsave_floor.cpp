// The floor of the organisation chart's small saves, for tools/time_orgsave.sh:
//   orgsave_floor log-start <model>          logs the rows updated from now on
//   orgsave_floor log-stop <model> <rows>    writes the rows logged to <rows> (JSON), logging no more
//   orgsave_floor run <model> <rows> [by]    writes those rows again as the floor does (moving each
//                                            department by `by` and back when given), printing the
//                                            time in ms of the second run, its connection warm
//                                            and then idle for IDLE_MS (none unless given)
#include "orgsavefloor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace zerv;
using namespace zerv::orgsavefloor;

namespace {

QByteArray toJson(const WrittenRows &w)
{
    QJsonArray links;
    for (qint64 row : w.links)
        links.append(row);
    QJsonArray departments;
    for (qint64 row : w.departments)
        departments.append(row);
    return QJsonDocument(QJsonObject{{"links", links}, {"departments", departments}}).toJson();
}

WrittenRows fromJson(const QByteArray &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    WrittenRows w;
    for (const QJsonValue &row : o.value("links").toArray())
        w.links.push_back(row.toInteger());
    for (const QJsonValue &row : o.value("departments").toArray())
        w.departments.push_back(row.toInteger());
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (args.size() < 3 || (command != "log-start" && command != "log-stop" && command != "run")
        || (command != "log-start" && args.size() < 4)) {
        std::fprintf(stderr, "usage: orgsave_floor log-start <model> | log-stop <model> <rows> | "
                             "run <model> <rows> [by]\n");
        return 2;
    }
    try {
        Database db(args.at(2), Database::OpenMode::ReadWrite);
        db.useRollbackJournal();
        if (command == "log-start") {
            startLogging(db);
            return 0;
        }
        if (command == "log-stop") {
            const WrittenRows w = stopLogging(db);
            QFile out(args.at(3));
            if (!out.open(QIODevice::WriteOnly) || out.write(toJson(w)) < 0)
                throw std::runtime_error("the rows could not be written");
            std::printf("%zu structure links, %zu departments\n", w.links.size(), w.departments.size());
            return 0;
        }
        QFile in(args.at(3));
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("the rows could not be read");
        const WrittenRows w = fromJson(in.readAll());
        const bool moved = args.size() > 4;
        const int by = moved ? args.at(4).toInt() : 0;
        FloorStatements floor(db);
        // Each row is stepped through SQLite, whose calls the compiler keeps.
        const auto once = [&](int move) {
            floor.save(w, moved ? std::optional<int>(move) : std::nullopt);
        };
        // Once to fill the connection's cache, as the program's is filled by the drawing it saves;
        // a move there and back.
        once(by);
        // Then idle as long as the program stands idle before its save (IDLE_MS), so that both
        // start alike.
        QThread::msleep(qEnvironmentVariableIntValue("IDLE_MS"));
        QElapsedTimer timer;
        timer.start();
        once(-by);
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("%.3f\n", ms);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
