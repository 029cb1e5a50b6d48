// The resource window's Tasks tab for a resource with 2,000 tasks and the save that renames that
// resource, on a large model, each against its floor, measured in one run: prints the median times
// and their ratios.
//   tasks:  the indexed reads its walk needs (the resource's task rows, then per row its process
//           and its department)
//   rename: one indexed UPDATE per field that names a resource, in one transaction
#include "../tools/largemodel.h"

#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "resources/resourcestore.h"
#include "printedmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zerv;

namespace {


double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int sink = 0;

const char *const kReferences[][2] = {
    {"resources", "res_desc"},          {"process_resource", "res_desc"},
    {"process_relations", "source_entity"}, {"process_relations", "dest_entity"},
    {"dept_resource", "res_desc"},      {"tblStoreInventory", "res_desc"},
    {"tblProcessInventory", "res_desc"}, {"tblProcessInTransitInventory", "res_desc"},
    {"tblResourceCard", "res_desc"},    {"member", "res_desc"},
    {"resources", "parentresource"},
};

// The busy resource: costs, 2,000 tasks in existing processes of existing departments, and rows
// naming it in every field that refers to a resource.
QString addBusyResource(Database &db)
{
    const QString title = QStringLiteral("Senior \"Lead\" Welder & Fabricator, O'Neil's Bay");
    const QList<QVariantList> processes =
        db.rows("SELECT process_name, parent_process, dept_title FROM process ORDER BY _rowid_ LIMIT 2000");
    Database::Transaction transaction(db);
    db.exec("INSERT INTO resources (res_desc, recstate, costperminute, availabletime, usagecapitation) "
            "VALUES (?, '.', 0.52, 96000, 50000)",
            {title});
    for (int i = 0; i < 2000; ++i) {
        const QVariantList &p = processes.at(i % processes.size());
        db.exec("INSERT INTO process_resource (process_name, parent_process, dept_title, res_desc, AllocatedTime, "
                "recstate) VALUES (?, ?, ?, ?, ?, '.')",
                {p.at(0), p.at(1), p.at(2), title, 30 + i % 600});
    }
    for (const auto &ref : kReferences) {
        if (QString(ref[1]) == "res_desc" && QString(ref[0]) == "resources")
            continue;
        if (QString(ref[0]) == "process_resource")
            continue;
        for (int i = 0; i < 40; ++i)
            db.exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(ref[0], ref[1]),
                    {i == 0 ? title.toUpper() : i == 1 ? "  " + title + " " : title});
    }
    transaction.commit();
    return title;
}

void tasksFloor(Database &db, const QString &title)
{
    SQLite::Statement tasks(db.sql(), "SELECT process_name, dept_title, AllocatedTime FROM process_resource "
                                      "WHERE res_desc = ? COLLATE NOCASE");
    SQLite::Statement process(db.sql(), "SELECT StartDate FROM process WHERE process_name = ? COLLATE NOCASE LIMIT 1");
    SQLite::Statement dept(db.sql(), "SELECT 1 FROM departments WHERE dept_title = ? COLLATE NOCASE LIMIT 1");
    tasks.bind(1, title.toStdString());
    while (tasks.executeStep()) {
        for (auto [st, column] : {std::pair{&process, 0}, std::pair{&dept, 1}}) {
            st->reset();
            if (tasks.getColumn(column).isNull())
                continue;
            st->bind(1, tasks.getColumn(column).getString());
            sink += st->executeStep() ? 1 : 0;
        }
    }
}

void renameFloor(Database &db, const QString &from, const QString &to)
{
    Database::Transaction transaction(db);
    for (const auto &ref : kReferences)
        db.exec(QString("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%2\" = ? COLLATE NOCASE").arg(ref[0], ref[1]), {to, from});
    transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    PrintedMessages boxes;
    MessageSeam::install(&boxes);
    MessagePrompt::installForProgram();
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(dir.filePath("large.mdb"));
    session().openDatabase(dir.filePath("large.mdb"));
    session().setEditAllowed(true);
    Database &db = *session().dbModel;
    const int runs = 9;

    QString title = addBusyResource(db);
    const qint64 row = ResourceStore::findResource(title);
    const ResourceRecord record = *ResourceStore::readResource(row);
    const int taskCount = int(ResourceStore::tasks(record).rows.size());
    const double tasks = medianMs(runs, [&] { sink += int(ResourceStore::tasks(record).rows.size()); });
    const double tasksBase = medianMs(runs, [&] { tasksFloor(db, title); });

    QString other = QStringLiteral("Renamed \"Lead\" Welder & Fabricator, O'Neil's Yard");
    const double rename = medianMs(runs, [&] {
        ResourceStore::saveResource(row, other, {}, QStringLiteral("Bench"));
        std::swap(title, other);
    });
    const double renameBase = medianMs(runs, [&] {
        renameFloor(db, title, other);
        std::swap(title, other);
    });

    std::printf("Resource with %d tasks shown\n", taskCount);
    std::printf("  Tasks tab       %8.3f ms, floor %8.3f ms, ratio %.2f\n", tasks, tasksBase, tasks / tasksBase);
    std::printf("  renaming save   %8.3f ms, floor %8.3f ms, ratio %.2f\n", rename, renameBase, rename / renameBase);
    session().closeDatabase();
    MessageSeam::install(nullptr);
    return sink == -1;
}
