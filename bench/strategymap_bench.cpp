// The cause-and-effect map on the large model, one department given 2,000 far ends on its card,
// objectives and processes. Side by side in one run:
//   ShowMy:      the department's four "Show My" commands; floor: the control's bare build of the
//                same symbols and links plus one indexed read per table the commands read, each
//                link row with the record it names, as the other pads' draws
//   Save:        the save of that map; floor: one indexed statement per row the save finds or writes,
//                in one transaction
// The machine's speed drifts over seconds; repetitions run in random order keep both sides of a
// ratio under the same drift:
//   build/bench/strategymap_bench --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
#include "../tools/largemodel.h"
#include "drawncapture.h"
#include "meantimereporter.h"
#include "printedmessages.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/strategymap/strategymapdrawing.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

const QString kDept = QStringLiteral("Map Bench Department");
constexpr int kFarEnds = 2000;

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    std::unique_ptr<QWidget> window;
    DiagramControl *control = nullptr;
    std::unique_ptr<StrategyMapDrawing> drawing;
    std::vector<DiagramSymbolDef> symbols;
    std::vector<std::pair<int, int>> links; // indexes into symbols
};

// Deleted before the application ends, so that the large model's folder goes with it.
std::unique_ptr<Bench> g_bench;

Bench &bench()
{
    static Bench *b = [] {
        g_bench = std::make_unique<Bench>();
        Bench *b = g_bench.get();
        Settings::useFolder(b->dir.path());
        MessageSeam::install(&b->boxes);
        std::fprintf(stderr, "Writing the large model ...\n");
        const QString path = b->dir.filePath("large.mdb");
        largemodel::makeLargeModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        Database &db = *session().dbModel;
        Database::Transaction t(db);
        for (const char *q : {"Economic", "Efficient", "Effective", "Evolve", "Spare 1", "Spare 2"})
            db.exec("INSERT INTO zervquads (tnname, quadrant_name) VALUES (?, ?)", {q, q});
        db.exec("INSERT INTO departments (dept_title, layer_desc, recstate) VALUES (?, 'Internal Dept', '.')", {kDept});
        const QList<QVariantList> kpis = db.rows("SELECT Name FROM kpis LIMIT ?", {kFarEnds});
        for (const QVariantList &k : kpis) {
            db.exec("UPDATE kpis SET quadrant = 'Economic', recstate = '.' WHERE Name = ?", {k.at(0)});
            db.exec("INSERT INTO zerv (Name, dept_title, quadrant, recstate) VALUES (?, ?, 'Economic', '.')",
                    {k.at(0), kDept});
        }
        for (int i = 0; i < kFarEnds; ++i) {
            const QString objective = QString("Map Objective %1").arg(i);
            db.exec("INSERT INTO objectives (objective_name, recstate) VALUES (?, '.')", {objective});
            db.exec("INSERT INTO dept_objective (dept_title, objective_name, recstate) VALUES (?, ?, '.')",
                    {kDept, objective});
            const QString process = QString("Map Process %1").arg(i);
            db.exec("INSERT INTO process (process_name, parent_process, dept_title, recstate) "
                    "VALUES (?, 'Top', ?, '.')",
                    {process, kDept});
            db.exec("INSERT INTO dept_process (dept_title, process_name, parent_process, recstate) "
                    "VALUES (?, ?, 'Top', '.')",
                    {kDept, process});
        }
        t.commit();
        b->window = std::make_unique<QWidget>();
        b->control = new DiagramControl(b->window.get());
        b->drawing = std::make_unique<StrategyMapDrawing>(b->control, b->window.get());
        return b;
    }();
    return *b;
}

// The department's four commands on a fresh map.
void showMy(Bench &b)
{
    b.drawing->clear();
    DiagramSymbolDef dept;
    dept.className = "Generic Rectangle";
    dept.text = dept.userName = kDept;
    dept.userId = 1;
    // Where 400 rows of far ends still fit the map's 16-bit placement.
    dept.left = 800;
    dept.top = 200;
    DiagramSymbol *main = b.control->addSymbol(dept);
    StrategyMapDrawing::globals().strKPIPadTitle = kDept;
    const QStringList accepted{"Generic Rectangle", "Supplier"};
    // Each command runs on the symbol its menu was opened on, selected.
    for (const QList<MapGenerator> &generators :
         {QList<MapGenerator>{MapGenerator::DeptParents, MapGenerator::DeptChildren},
          QList<MapGenerator>{MapGenerator::DeptObjectives}, QList<MapGenerator>{MapGenerator::DeptProcesses},
          QList<MapGenerator>{MapGenerator::DeptIndicators}}) {
        main->setSelected(true);
        b.drawing->showMy(accepted, generators);
    }
}

void capture(Bench &b)
{
    b.symbols.clear();
    b.links.clear();
    QHash<DiagramSymbol *, int> index;
    for (DiagramSymbol *s : b.control->symbols()) {
        const DiagramSymbolDef def = symbolDef(s);
        index.insert(s, int(b.symbols.size()));
        b.symbols.push_back(def);
    }
    for (DiagramLink *l : b.control->links())
        b.links.push_back({index.value(l->source()), index.value(l->destination())});
}

void BM_ShowMy(benchmark::State &state)
{
    Bench &b = bench();
    // Each command starts from an idle event loop, as a user's does; so does the floor's build.
    timed(
        state,
        [&] {
            b.drawing->clear();
            QCoreApplication::processEvents();
        },
        [&] { showMy(b); }, "Show My (four commands)");
    capture(b);
}

// The rows the four commands draw: each link table read once by the department's key, with the
// record each row's far end names and the columns that choose its symbol.
void readLinkTables(Database &db)
{
    static const char *const reads[] = {
        "SELECT l.source_entity, l.recstate, g.dept_title, g.layer_desc, g.recstate FROM tblorganisationstructure l "
        "LEFT JOIN departments g ON g.dept_title = l.source_entity COLLATE NOCASE "
        "WHERE l.dest_entity = ? COLLATE NOCASE",
        "SELECT l.dest_entity, l.recstate FROM tblorganisationstructure l WHERE l.source_entity = ? COLLATE NOCASE",
        "SELECT l.objective_name, l.recstate, g.objective_name, g.recstate FROM dept_objective l "
        "LEFT JOIN objectives g ON g.objective_name = l.objective_name COLLATE NOCASE "
        "WHERE l.dept_title = ? COLLATE NOCASE",
        "SELECT l.process_name, l.recstate FROM dept_process l WHERE l.dept_title = ? COLLATE NOCASE",
        ("SELECT l.Name, l.recstate, g.Name, g.quadrant, g.recstate FROM zerv l "
         "LEFT JOIN kpis g ON g.Name = trim(l.Name) COLLATE NOCASE WHERE l.dept_title = ? COLLATE NOCASE"),
    };
    for (const char *sql : reads)
        db.rows(QString::fromLatin1(sql), {kDept});
}

void BM_ShowMyFloor(benchmark::State &state)
{
    Bench &b = bench();
    if (b.symbols.empty()) {
        showMy(b);
        capture(b);
    }
    timed(
        state,
        [&] {
            b.control->clear();
            QCoreApplication::processEvents();
        },
        [&] {
            readLinkTables(*session().dbModel);
            std::vector<DiagramSymbol *> made;
            made.reserve(b.symbols.size());
            for (const DiagramSymbolDef &def : b.symbols)
                made.push_back(b.control->addSymbol(def));
            for (const auto &[from, to] : b.links) {
                DiagramLinkDef def;
                def.className = "Generic Relation";
                def.text = " ";
                def.source.symbol = made[from];
                def.destination.symbol = made[to];
                b.control->addLink(def);
            }
        },
        "Show My (four commands) floor");
}

void BM_Save(benchmark::State &state)
{
    Bench &b = bench();
    showMy(b);
    // Save is pressed from an idle event loop, as the floor's statements start from one.
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { b.drawing->save(); }, "Save");
}

// One indexed statement for each record and link row the save writes or finds.
void BM_SaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    showMy(b);
    Database &db = *session().dbModel;
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            Database::Transaction t(db);
            for (DiagramSymbol *s : b.control->symbols()) {
                if (s->className() == QLatin1String("Objective"))
                    db.scalar("SELECT rowid FROM objectives WHERE objective_name = ? COLLATE NOCASE", {s->text()});
                else if (s->className() == QLatin1String("Process"))
                    db.scalar("SELECT rowid FROM process WHERE process_name = ? COLLATE NOCASE", {s->text()});
                else if (s->className() == QLatin1String("Generic Rectangle"))
                    db.scalar("SELECT rowid FROM departments WHERE dept_title = ? COLLATE NOCASE", {s->text()});
                else
                    db.scalar("SELECT rowid FROM kpis WHERE Name = ? COLLATE NOCASE", {s->text()});
            }
            for (DiagramLink *l : b.control->links()) {
                if (l->source()->className() == QLatin1String("Objective"))
                    db.scalar(
                        "SELECT rowid FROM dept_objective WHERE dept_title = ? COLLATE NOCASE AND objective_name = ? "
                        "COLLATE NOCASE",
                        {l->destination()->text(), l->source()->text()});
                else
                    db.scalar("SELECT rowid FROM zerv WHERE Name = ? COLLATE NOCASE AND dept_title = ? COLLATE NOCASE",
                              {l->source()->text(), l->destination()->text()});
            }
            t.commit();
        },
        "Save floor");
}

} // namespace

TIMED_PAIR(BM_ShowMy, BM_ShowMyFloor, 5);
TIMED_PAIR(BM_Save, BM_SaveFloor, 5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"Show My (four commands)", "BM_ShowMy", "BM_ShowMyFloor"}, {"Save", "BM_Save", "BM_SaveFloor"}});
    session().closeDatabase();
    g_bench.reset();
    return 0;
}
