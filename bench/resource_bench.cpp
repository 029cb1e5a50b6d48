// The resource window's Tasks tab for a resource with 2,000 tasks and the save that renames that
// resource, on a large model, each against its floor, measured in one run: prints the median times
// and their ratios (medians, one summary line per action); run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true on a busy machine, and through
// bench/callgrind_ratios.py for instruction counts.
//   tasks:  the indexed reads its walk needs (the resource's task rows, then per row its process
//           and its department)
//   rename: one indexed UPDATE per field that names a resource, in one transaction
#include "../tools/largemodel.h"

#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "meantimereporter.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "printedmessages.h"
#include "resources/resourcestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace zerv;

namespace {

int sink = 0;

const char *const kReferences[][2] = {
    {"resources", "res_desc"},
    {"process_resource", "res_desc"},
    {"process_relations", "source_entity"},
    {"process_relations", "dest_entity"},
    {"dept_resource", "res_desc"},
    {"tblStoreInventory", "res_desc"},
    {"tblProcessInventory", "res_desc"},
    {"tblProcessInTransitInventory", "res_desc"},
    {"tblResourceCard", "res_desc"},
    {"member", "res_desc"},
    {"resources", "parentresource"},
};

// The busy resource: costs, 2,000 tasks in existing processes of existing departments, and rows
// naming it in every field that refers to a resource.
QString addBusyResource(Database &db)
{
    const QString title = QStringLiteral("Senior \"Lead\" Welder & Fabricator, O'Neil's Bay");
    const QList<QVariantList> processes = db.rows(
        "SELECT process_name, parent_process, dept_title FROM process ORDER BY _rowid_ LIMIT 2000");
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
            db.exec(QString("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(ref[0], ref[1]), {i == 0   ? title.toUpper()
                                                                                            : i == 1 ? "  " + title + " "
                                                                                                     : title});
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

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    QString title;
    QString other = QStringLiteral("Renamed \"Lead\" Welder & Fabricator, O'Neil's Yard");
    qint64 row = 0;
    std::optional<ResourceRecord> record;
};

std::unique_ptr<Bench> g_bench;

Bench &bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<Bench>();
    Bench &b = *g_bench;
    Settings::useFolder(b.dir.path()); // never the user's settings
    MessageSeam::install(&b.boxes);
    MessagePrompt::installForProgram();
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(b.dir.filePath("large.mdb"));
    session().openDatabase(b.dir.filePath("large.mdb"));
    session().setEditAllowed(true);
    b.title = addBusyResource(*session().dbModel);
    b.row = ResourceStore::findResource(b.title);
    b.record = ResourceStore::readResource(b.row);
    std::printf("Resource with %lld tasks shown\n", static_cast<long long>(ResourceStore::tasks(*b.record).rows.size()));
    return b;
}

void BM_Tasks(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] {}, [&] { sink += int(ResourceStore::tasks(*b.record).rows.size()); }, "Tasks tab");
}

void BM_TasksFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] {}, [&] { tasksFloor(*session().dbModel, b.title); }, "Tasks tab floor");
}

// Each run renames the resource back and forth.
void BM_Rename(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] {},
        [&] {
            ResourceStore::saveResource(b.row, b.other, {}, QStringLiteral("Bench"));
            std::swap(b.title, b.other);
        },
        "Renaming save");
}

void BM_RenameFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] {},
        [&] {
            renameFloor(*session().dbModel, b.title, b.other);
            std::swap(b.title, b.other);
        },
        "Renaming save floor");
}

} // namespace

TIMED_PAIR(BM_Tasks, BM_TasksFloor, 9);
TIMED_PAIR(BM_Rename, BM_RenameFloor, 10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"Tasks tab (2,000 tasks)", "BM_Tasks", "BM_TasksFloor"},
                   {"Renaming save", "BM_Rename", "BM_RenameFloor"}});
    if (g_bench) {
        session().closeDatabase();
        MessageSeam::install(nullptr);
        g_bench.reset(); // the large model's folder goes with it
    }
    return sink == -1;
}
