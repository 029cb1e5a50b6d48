// The floor of the organisation chart's small saves, for tools/time_orgsave.sh:
//   orgsave_floor log-start <model>          logs the rows updated from now on
//   orgsave_floor log-stop <model> <rows>    writes the rows logged to <rows> (JSON), logging no more
//   orgsave_floor drawn <model> <drawn>      draws the model's chart (every layer, off screen) and
//                                            writes what the save finds rows for to <drawn> (JSON)
//   orgsave_floor run <model> <rows> [by]    writes those rows again as the floor handed them does
//                                            (moving each department by `by` and back when given),
//                                            printing the time in ms of the second run, its
//                                            connection warm and then idle for IDLE_MS (none
//                                            unless given)
//   orgsave_floor find <model> <rows> <drawn> [by]
//                                            the same, the floor finding the drawn rows itself
//                                            and writing those not as the save leaves them
//                                            (moving each department the save moved, as <rows>
//                                            show, by `by` and back)
//   orgsave_floor first <model>              the first save's floor on a model of make_large_model
//                                            (the renames of its chart drawn off screen, then
//                                            timed), printing the time in ms
#include "orgsavefloor.h"

#include "model/modelsession.h"
#include "platform/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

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

// The chart of the model as the pad draws it, with every layer, as read by `read`.
template<typename Read>
auto readDrawnChart(const QString &model, Read read)
{
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's
    session().openDatabase(model);
    DiagramControl control;
    QTreeWidget tree;
    OrgChartDrawing drawing(&control, &tree);
    drawing.DrawOrgChart(OrgLayers::every());
    const auto d = read(control);
    session().closeDatabase();
    return d;
}

// What the save finds rows for.
DrawnChart drawnChart(const QString &model)
{
    return readDrawnChart(model, [](DiagramControl &control) { return drawnChartOf(control); });
}

QByteArray readAll(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("the rows could not be read");
    return in.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Only the drawing needs widgets, drawn off screen.
    const bool draws = command == "drawn" || command == "first";
    if (draws)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(draws ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList args = app->arguments();
    const bool known = command == "log-start" || command == "log-stop" || command == "run" || command == "find"
                       || command == "drawn" || command == "first";
    if (args.size() < 3 || !known || (command != "log-start" && command != "first" && args.size() < 4)
        || (command == "find" && args.size() < 5)) {
        std::fprintf(stderr, "usage: orgsave_floor log-start <model> | log-stop <model> <rows> | "
                             "drawn <model> <drawn> | run <model> <rows> [by] | find <model> <rows> <drawn> [by] | "
                             "first <model>\n");
        return 2;
    }
    try {
        if (command == "drawn") {
            QFile out(args.at(3));
            if (!out.open(QIODevice::WriteOnly) || out.write(toJson(drawnChart(args.at(2)))) < 0)
                throw std::runtime_error("the drawing could not be written");
            return 0;
        }
        const auto renames = command == "first" ? readDrawnChart(args.at(2), firstSaveRenames)
                                                : std::vector<std::pair<QString, QString>>();
        Database db(args.at(2), Database::OpenMode::ReadWrite);
        db.useRollbackJournal();
        if (command == "first") {
            QElapsedTimer timer;
            timer.start();
            renameFloor(db, renames);
            std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
            return 0;
        }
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
        const WrittenRows w = fromJson(readAll(args.at(3)));
        const bool finds = command == "find";
        const int byAt = finds ? 5 : 4;
        const bool moved = args.size() > byAt;
        const int by = moved ? args.at(byAt).toInt() : 0;
        FindingFloor finding(db);
        FloorStatements &handed = finding; // the same statements, handed the rows
        // Moved by `by`, or back to the drawing's places.
        std::array<DrawnChart, 2> drawn;
        if (finds) {
            drawn[1] = drawnChartFromJson(readAll(args.at(4)));
            drawn[0] = drawn[1];
            for (DrawnChart::Department &d : drawn[0].departments) {
                d.left += by;
                d.top += by;
            }
            // The departments the save moved, as its rows show: the user's gesture may have taken
            // in fewer than the chart holds.
            QSet<QString> movedTitles;
            for (const qint64 row : w.departments)
                movedTitles.insert(db.scalar("SELECT dept_title FROM departments WHERE _rowid_ = ?", {row}).toString());
            for (DrawnChart &turn : drawn) {
                for (DrawnChart::Department &d : turn.departments)
                    d.moved = moved && movedTitles.contains(d.name);
            }
        }
        // Each row is stepped through SQLite, whose calls the compiler keeps.
        const auto once = [&](int move) {
            if (finds)
                finding.save(drawn[move == by ? 0 : 1]);
            else
                handed.save(w, moved ? std::optional<int>(move) : std::nullopt);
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
        // The floor's moves are the save's: a difference would make the line say little.
        if (finds && moved && finding.lastPlaced != w.departments.size())
            std::fprintf(stderr, "the floor placed %zu departments, the save %zu\n", finding.lastPlaced,
                         w.departments.size());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
