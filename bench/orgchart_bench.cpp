// The organisation chart on a large model (2,000 unplaced departments whose titles hold "," and
// "&", about 3,000 structure links), each action against its floor measured in the same run:
//   Draw:        DrawOrgChart with every layer; floor: the diagram control's bare build of the same
//                symbols and links plus one indexed read per row of the tables the drawing reads
//   Layer:       the sub-branch layer off and on; floor: the same symbols removed and built again,
//                reading each department and structure link once
//   First save:  the first Save after drawing a fresh copy of the model, which cleans every title
//                and so renames nearly every department; floor: the same renames, one cascade each,
//                in one transaction, plus one indexed UPDATE per further row the save writes
//   Moved save:  Save after moving every symbol; floor: the same work with SQLite and Qt's own
//                hash: one read of each row of the tables the save checks against what was drawn
//                (departments with their places, structure and informal links), each filed under
//                its key as NOCASE reads it; each drawn department and link found by its names;
//                only the rows not as the save leaves them written: the moved departments whose
//                stored box differs given their boxes, one prepared UPDATE each, and the structure
//                links found that do not hold "E", in one UPDATE over a JSON list of their keys;
//                in a transaction that locks the file only at its first write. Beside it, the
//                floor handed its rows: the same reads, and the very rows the save writes (logged
//                while a save runs), by their keys, found by nothing. On a copy of the model, so
//                that its moves stay out of the other actions
//   Save:        Save with nothing changed; floors: the same, with nothing moved (nothing
//                written, nothing synced)
//   Large first save: the first Save after drawing a fresh copy of the model that
//                make_large_model writes (5,000 departments), whose rows overflow a small page
//                cache; floor: the same renames as one UPDATE per table and field over a
//                temporary table of old and new titles, in one transaction, with the page cache
//                the save takes for it; beside it, four first saves of a model a quarter of its
//                size (every size divided by four), each on its own fresh copy: the save grows
//                with the data where the two take about as long
// Each save runs as the pad's window runs it, in a long action with a progress report; the small
// saves' floors are tools/orgsavefloor.h's, which tools/time_orgsave.sh also times against the save
// in the program. The redraw after a save is the drawing above, timed apart.
// Prints the medians and one summary line per action; run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true on a busy machine, and through
// bench/callgrind_ratios.py for instruction counts.
//
//   build-<you>/bench/orgchart_bench [benchmark options]
#include "../tools/largemodel.h"
#include "../tools/orgsavefloor.h"
#include "drawncapture.h"
#include "everyrowread.h"
#include "meantimereporter.h"
#include "printedmessages.h"

#include "forms/longaction.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/renamecascades.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/orgchart/orgchartsave.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/roomycache.h"
#include "platform/settings.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace zerv;
using orgsavefloor::FloorStatements;
using orgsavefloor::WrittenRows;

namespace {

bool subBranch(const QString &className)
{
    return className == OrgClass::SubBranch;
}

qint64 changedRows()
{
    return session().dbModel->scalar("SELECT total_changes()").toLongLong();
}

// The moved save's floor: its own copy of the model as that save left it, and the rows it writes.
struct MovedFloor
{
    std::unique_ptr<Database> db;
    WrittenRows rows;
    int turn = 0;
};

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    QString pristine; // the model as written, never opened by the pad
    QString work;     // the copy the actions run on
    std::unique_ptr<DiagramControl> control;
    std::unique_ptr<QTreeWidget> tree;
    std::unique_ptr<OrgChartDrawing> drawing;
    Drawn all;
    Drawn layer;
    // The model as the benchmark left it: saved once by the pad and drawn from that, or not.
    bool saved = false;
    // The renames the first save makes (drawn name, cleaned text), and the rows it writes beside
    // the cascades.
    std::vector<std::pair<QString, QString>> renames;
    qint64 firstSaveRows = 0;
    qint64 cascadeRows = 0;
    // The structure links of the saved chart, for the floors' indexed statements.
    std::vector<std::pair<QString, QString>> pairs;
    MovedFloor moved;
};

std::unique_ptr<Bench> g_bench;

void save(Bench &b)
{
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    // Some fifty times slower under valgrind: what a save of a few milliseconds never shows (its
    // progress, the long action's window) is not counted there either.
    const bool slowed = RUNNING_ON_VALGRIND;
    if (slowed)
        LongAction::setShowAfterMs(std::numeric_limits<int>::max());
    // As the pad's window saves: in a long action telling how far it got.
    LongAction action(QStringLiteral("Saving the chart"), nullptr);
    ChartSaveProgress progress;
    progress.report = [&action](int done, int total) { action.progress(done, total, QString()); };
    if (slowed)
        progress.afterMs = std::numeric_limits<int>::max();
    OrgChartSave::readChart(*b.control, symbols, links);
    OrgChartSave::save(symbols, links, "bench", false, progress);
}

void draw(Bench &b)
{
    b.drawing->DrawOrgChart(OrgLayers::every());
}

// A fresh copy of the model, as the pad's user first meets it, drawn.
void freshModel(Bench &b, bool drawn = true)
{
    session().closeDatabase();
    QFile::remove(b.work);
    QFile::copy(b.pristine, b.work);
    session().openDatabase(b.work);
    session().setEditAllowed(true);
    b.saved = false;
    if (drawn)
        draw(b);
}

// The model saved once by the pad and the chart drawn again from it, as after the first Save.
void savedModel(Bench &b)
{
    if (!b.saved) {
        freshModel(b);
        save(b);
        b.saved = true;
    }
    draw(b);
}

// As many statements as rows written, each seeking the structure link table's key index (the
// first save's rows beyond its cascades).
void indexedUpdates(Bench &b, qint64 rows)
{
    Database &db = *session().dbModel;
    for (qint64 n = 0; n < rows; ++n) {
        const auto &[source, dest] = b.pairs.at(size_t(n) % b.pairs.size());
        db.exec("UPDATE tblorganisationstructure SET recstate = 'E' WHERE source_entity = ? COLLATE NOCASE AND "
                "dest_entity = ? COLLATE NOCASE",
                {source, dest});
    }
}

WrittenRows writtenRows(const std::function<void()> &work)
{
    orgsavefloor::startLogging(*session().dbModel);
    work();
    return orgsavefloor::stopLogging(*session().dbModel);
}

void renameAlone(Bench &b)
{
    for (const auto &[from, to] : b.renames)
        RenameDepartment(from, to);
}

// Rows one save writes on the model as it stands.
qint64 rowsWritten(const std::function<void()> &work)
{
    const qint64 before = changedRows();
    work();
    return changedRows() - before;
}

Bench &bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<Bench>();
    Bench &b = *g_bench;
    Settings::useFolder(b.dir.path()); // never the user's settings
    Settings::setValue("Data", "UseAudit", "False");
    MessageSeam::install(&b.boxes);
    b.pristine = b.dir.filePath("large.mdb");
    b.work = b.dir.filePath("work.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeChartModel(b.pristine);
    b.control = std::make_unique<DiagramControl>();
    b.tree = std::make_unique<QTreeWidget>();
    b.drawing = std::make_unique<OrgChartDrawing>(b.control.get(), b.tree.get());

    freshModel(b);
    b.all = capture(*b.control, 1);
    b.layer = capture(*b.control, 1, subBranch);
    b.renames = orgsavefloor::firstSaveRenames(*b.control);
    std::printf("departments %d, structure links %d; drawn: %d symbols, %d links; sub-branch layer %zu symbols, "
                "%zu links\n",
                session().dbModel->scalar("SELECT count(*) FROM departments").toInt(),
                session().dbModel->scalar("SELECT count(*) FROM tblorganisationstructure").toInt(),
                b.control->symbolCount(), b.control->linkCount(), b.layer.symbols.size(), b.layer.links.size());
    b.firstSaveRows = rowsWritten([&] { save(b); });
    for (DiagramLink *l : b.control->links()) {
        if (l->className() == OrgClass::Structure || l->className() == OrgClass::SubBranchLink
            || l->className() == OrgClass::RedLine) {
            QString source = l->source()->text();
            QString dest = l->destination()->text();
            b.pairs.push_back({ReplaceSpecialChars(source), ReplaceSpecialChars(dest)});
        }
    }
    freshModel(b, false);
    b.cascadeRows = rowsWritten([&] {
        Database::Transaction t(*session().dbModel);
        renameAlone(b);
        t.commit();
    });
    std::printf("first save: %zu renames writing %lld rows, %lld rows in all\n", b.renames.size(),
                static_cast<long long>(b.cascadeRows), static_cast<long long>(b.firstSaveRows));
    return b;
}

void BM_Draw(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { draw(b); }, "Draw, every layer");
}

void BM_DrawFloor(benchmark::State &state)
{
    Bench &b = bench();
    DiagramControl floor;
    timed(
        state,
        [&] {
            floor.clear();
            QCoreApplication::processEvents();
        },
        [&] {
            readEveryRow(kDrawnTables);
            build(floor, b.all);
        },
        "Draw, every layer floor");
}

void BM_Layer(benchmark::State &state)
{
    Bench &b = bench();
    draw(b);
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            b.drawing->switchLayer(OrgLayer::SubDepts, false);
            b.drawing->switchLayer(OrgLayer::SubDepts, true);
        },
        "Sub Dept layer off and on");
}

void BM_LayerFloor(benchmark::State &state)
{
    Bench &b = bench();
    draw(b);
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            for (DiagramSymbol *s : b.control->symbols()) {
                if (subBranch(s->className()) && s->userId() < DiagramTitleKeyUserId)
                    b.control->removeSymbol(s);
            }
            readEveryRow({"departments", "tblorganisationstructure"});
            build(*b.control, b.layer);
        },
        "Sub Dept layer off and on floor");
}

void BM_FirstSave(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state,
        [&] {
            freshModel(b);
            QCoreApplication::processEvents();
        },
        [&] { save(b); }, "First save after drawing");
}

void BM_FirstSaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state,
        [&] {
            freshModel(b, false);
            QCoreApplication::processEvents();
        },
        [&] {
            Database::Transaction t(*session().dbModel);
            renameAlone(b);
            indexedUpdates(b, std::max<qint64>(b.firstSaveRows - b.cascadeRows, 0));
            t.commit();
        },
        "First save after drawing floor");
}

// Every symbol moved, by turns there and back, so that each save writes every place.
void moveEverySymbol(Bench &b, int &turn)
{
    const int by = turn++ % 2 ? -40 : 40;
    for (DiagramSymbol *s : b.control->symbols()) {
        if (s->userId() < DiagramTitleKeyUserId)
            s->moveTo(s->left() + by, s->top() + by);
    }
    QCoreApplication::processEvents();
}

// What a save with nothing changed writes once the chart was drawn from a saved model and saved
// again (the first save after drawing may still settle a sub-branch drawn under two parents).
const WrittenRows &unchangedSaveRows(Bench &b)
{
    static std::optional<WrittenRows> rows;
    if (!rows) {
        savedModel(b);
        save(b);
        draw(b);
        rows = writtenRows([&] { save(b); });
        std::printf("a save with nothing changed writes %zu structure links and %zu departments\n", rows->links.size(),
                    rows->departments.size());
    }
    return *rows;
}

MovedFloor &movedFloor(Bench &b)
{
    MovedFloor &floor = b.moved;
    if (!floor.db) {
        unchangedSaveRows(b);
        savedModel(b);
        int turn = 0;
        moveEverySymbol(b, turn);
        floor.rows = writtenRows([&] { save(b); });
        const QString path = b.dir.filePath("movedfloor.mdb");
        QFile::copy(b.work, path);
        floor.db = std::make_unique<Database>(path, Database::OpenMode::ReadWrite);
        floor.db->useRollbackJournal();
        std::printf("a save after moving every symbol writes %zu structure links and moves %zu departments\n",
                    floor.rows.links.size(), floor.rows.departments.size());
    }
    return floor;
}

void BM_MovedSave(benchmark::State &state)
{
    Bench &b = bench();
    savedModel(b);
    int turn = 0;
    // Drawn again before each move, as the pad draws the chart again after every save: the save
    // compares each row with the box the chart was drawn from.
    timed(
        state,
        [&] {
            draw(b);
            moveEverySymbol(b, turn);
        },
        [&] { save(b); }, "Save after moving every symbol");
}

void BM_MovedSaveHandedFloor(benchmark::State &state)
{
    Bench &b = bench();
    MovedFloor &f = movedFloor(b);
    FloorStatements floor(*f.db);
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] { benchmark::DoNotOptimize(floor.save(f.rows, f.turn++ % 2 ? -40 : 40)); },
        "Save after moving every symbol floor, handed its rows");
}

void BM_Save(benchmark::State &state)
{
    Bench &b = bench();
    savedModel(b);
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { save(b); }, "Save, nothing changed");
}

void BM_SaveHandedFloor(benchmark::State &state)
{
    Bench &b = bench();
    const WrittenRows &rows = unchangedSaveRows(b);
    FloorStatements floor(*session().dbModel);
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { benchmark::DoNotOptimize(floor.save(rows)); },
        "Save, nothing changed floor, handed its rows");
}

void BM_SaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    unchangedSaveRows(b); // the chart as settled as the save meets it
    savedModel(b);
    const orgsavefloor::DrawnChart drawn = orgsavefloor::drawnChartOf(*b.control);
    orgsavefloor::FindingFloor floor(*session().dbModel);
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { benchmark::DoNotOptimize(floor.save(drawn)); },
        "Save, nothing changed floor");
}

void BM_MovedSaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    MovedFloor &f = movedFloor(b);
    // The chart as the moved save left its copy, then moved back and there again by turns: the
    // symbols that moved as the save's did.
    savedModel(b);
    int moves = 0;
    moveEverySymbol(b, moves);
    std::array<orgsavefloor::DrawnChart, 2> turns{orgsavefloor::drawnChartOf(*b.control), {}};
    turns[1] = turns[0];
    for (orgsavefloor::DrawnChart::Department &d : turns[1].departments) {
        if (d.moved) {
            d.left -= 40;
            d.top -= 40;
        }
    }
    orgsavefloor::FindingFloor floor(*f.db);
    floor.save(turns[1]); // its copy as the drawing now stands
    int turn = 0;
    size_t placed = 0;
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            benchmark::DoNotOptimize(floor.save(turns[size_t(turn++ % 2)]));
            placed = floor.lastPlaced;
        },
        "Save after moving every symbol floor");
    // Its moves are the save's; the save's rows may hold one it wrote for its parent or layer.
    std::printf("the finding floor places %zu departments, the save %zu\n", placed, f.rows.departments.size());
}

// The model of make_large_model as it writes it, or one of its parts (every size divided): made
// only when its actions run.
struct LargeBench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    QString pristine;
    // The copies saved, each with its own chart: one for the whole model, four for a quarter.
    struct Copy
    {
        QString work;
        std::unique_ptr<DiagramControl> control;
        std::unique_ptr<QTreeWidget> tree;
        std::unique_ptr<OrgChartDrawing> drawing;
    };
    std::vector<Copy> copies;
    std::vector<std::pair<QString, QString>> renames; // drawn name, cleaned text
};

std::unique_ptr<LargeBench> g_large;
std::unique_ptr<LargeBench> g_quarter;

// A fresh copy of the model, opened, and drawn on its chart when asked.
void freshLarge(LargeBench &b, LargeBench::Copy &copy, bool drawn)
{
    session().closeDatabase();
    QFile::remove(copy.work);
    QFile::copy(b.pristine, copy.work);
    session().openDatabase(copy.work);
    session().setEditAllowed(true);
    if (drawn)
        copy.drawing->DrawOrgChart(OrgLayers::every());
}

void freshLarge(LargeBench &b, bool drawn)
{
    freshLarge(b, b.copies.front(), drawn);
}

LargeBench &large(int parts = 1)
{
    std::unique_ptr<LargeBench> &made = parts == 1 ? g_large : g_quarter;
    if (made)
        return *made;
    made = std::make_unique<LargeBench>();
    LargeBench &b = *made;
    Settings::useFolder(b.dir.path());
    Settings::setValue("Data", "UseAudit", "False");
    MessageSeam::install(&b.boxes);
    b.pristine = b.dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the model of make_large_model%s ...\n", parts == 1 ? "" : ", a part of it");
    largemodel::makeLargeModel(b.pristine, largemodel::partOf(parts));
    b.copies.resize(size_t(parts));
    for (size_t k = 0; k < b.copies.size(); ++k) {
        LargeBench::Copy &copy = b.copies[k];
        copy.work = b.dir.filePath(QString("work%1.mdb").arg(k));
        copy.control = std::make_unique<DiagramControl>();
        copy.tree = std::make_unique<QTreeWidget>();
        copy.drawing = std::make_unique<OrgChartDrawing>(copy.control.get(), copy.tree.get());
    }
    freshLarge(b, true);
    b.renames = orgsavefloor::firstSaveRenames(*b.copies.front().control);
    std::printf("large model%s: %d departments, %lld link rows; drawn: %d symbols, %d links; the first save "
                "renames %zu\n",
                parts == 1 ? "" : qPrintable(QString(" in %1 parts, one").arg(parts)),
                session().dbModel->scalar("SELECT count(*) FROM departments").toInt(),
                static_cast<long long>(largemodel::partOf(parts).links), b.copies.front().control->symbolCount(),
                b.copies.front().control->linkCount(), b.renames.size());
    return b;
}

void saveLarge(LargeBench::Copy &copy)
{
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(*copy.control, symbols, links);
    OrgChartSave::save(symbols, links, "bench", false);
}

void BM_LargeFirstSave(benchmark::State &state)
{
    LargeBench &b = large();
    timed(
        state,
        [&] {
            freshLarge(b, true);
            QCoreApplication::processEvents();
        },
        [&] { saveLarge(b.copies.front()); }, "Large model, first save");
}

// The first save of a quarter of the large model, four times over, each on a fresh copy drawn
// first: the whole model's first save against it is its growth against growing with the data.
// Only the saves are timed, and counted under callgrind.
void BM_LargeFirstSaveQuarters(benchmark::State &state)
{
    LargeBench &b = large(4);
    for (auto _ : state) {
        double seconds = 0;
        CALLGRIND_START_INSTRUMENTATION;
        for (LargeBench::Copy &copy : b.copies) {
            freshLarge(b, copy, true);
            QCoreApplication::processEvents();
            CALLGRIND_TOGGLE_COLLECT;
            const auto start = std::chrono::steady_clock::now();
            saveLarge(copy);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            CALLGRIND_TOGGLE_COLLECT;
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("Large model, first save floor, four saves of a quarter of it");
        state.SetIterationTime(seconds);
    }
}

void BM_LargeFirstSaveFloor(benchmark::State &state)
{
    LargeBench &b = large();
    timed(
        state,
        [&] {
            freshLarge(b, false);
            QCoreApplication::processEvents();
        },
        [&] { orgsavefloor::renameFloor(*session().dbModel, b.renames); }, "Large model, first save floor");
}

} // namespace

TIMED_PAIR(BM_Draw, BM_DrawFloor, 5);
TIMED_PAIR(BM_Layer, BM_LayerFloor, 5);
TIMED_PAIR(BM_FirstSave, BM_FirstSaveFloor, 2);
TIMED_PAIR(BM_MovedSave, BM_MovedSaveFloor, 5);
TIMED(BM_MovedSaveHandedFloor, 5);
TIMED_PAIR(BM_Save, BM_SaveFloor, 5);
TIMED(BM_SaveHandedFloor, 5);
TIMED_PAIR(BM_LargeFirstSave, BM_LargeFirstSaveFloor, 2);
TIMED(BM_LargeFirstSaveQuarters, 2);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"DrawOrgChart, every layer", "BM_Draw", "BM_DrawFloor"},
                   {"Sub Dept layer off and on", "BM_Layer", "BM_LayerFloor"},
                   {"First save after drawing (renames)", "BM_FirstSave", "BM_FirstSaveFloor"},
                   {"Save after moving every symbol", "BM_MovedSave", "BM_MovedSaveFloor"},
                   {"  against a floor handed its rows", "BM_MovedSave", "BM_MovedSaveHandedFloor"},
                   {"Save, nothing changed", "BM_Save", "BM_SaveFloor"},
                   {"  against a floor handed its rows", "BM_Save", "BM_SaveHandedFloor"},
                   {"First save on the large model (renames)", "BM_LargeFirstSave", "BM_LargeFirstSaveFloor"},
                   {"  against four saves of a quarter of it", "BM_LargeFirstSave", "BM_LargeFirstSaveQuarters"}});
    MessageSeam::install(nullptr);
    if (g_bench) {
        g_bench->drawing.reset();
        session().closeDatabase();
        g_bench.reset(); // the large model's folder goes with it
    }
    for (std::unique_ptr<LargeBench> *made : {&g_large, &g_quarter}) {
        if (!*made)
            continue;
        for (LargeBench::Copy &copy : (*made)->copies)
            copy.drawing.reset();
        session().closeDatabase();
        made->reset();
    }
    return 0;
}
