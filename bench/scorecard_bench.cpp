// The score card builder on the large model, one department's card holding 2,000 KPIs. Side by
// side in one run:
//   Draw:  the card drawn (KPIs, status dots, key); floor: the control's bare build of the same
//          symbols plus one indexed read per card row
//   Save:  the unchanged card saved; floor: one indexed statement per card row in one transaction
//
//   build-<you>/bench/scorecard_bench
#include "../tools/largemodel.h"
#include "drawncapture.h"
#include "meantimereporter.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/scorecard/frmindorg.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "printedmessages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

// The setup's inserts, the draw and the floor's update all use this title, so they work on the
// same card.
const QString kDept = QStringLiteral("Card Bench Department");
constexpr int kKpis = 2000;

// Members are destroyed in reverse order, so the window goes before the message boxes and the
// temporary folder, which were set up ahead of it.
struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes{AnswerOk, QStringLiteral("Scorecard saved successfully!")};
    std::unique_ptr<frmIndOrg> window;
    std::vector<DiagramSymbolDef> symbols;
    std::vector<QString> pictures; // the graphic of each captured symbol
    QStringList names;
};

// Deleted before the application ends, so that the large model's folder goes with it.
std::unique_ptr<Bench> g_bench;

// The first benchmark to run pays for the setup, outside its clock, and later calls return the
// same object. The static pointer does not own it: g_bench does, so this must not be called once
// main has reset g_bench.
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
        // One transaction holds the whole setup, so its thousands of statements share a single
        // commit.
        Database::Transaction t(db);
        db.exec("DELETE FROM zervquads");
        for (const char *q : {"Economic", "Efficient", "Effective", "Evolve", "Spare 1", "Spare 2"})
            db.exec("INSERT INTO zervquads (tnname, quadrant_name) VALUES (?, ?)", {q, q});
        db.exec("INSERT INTO departments (dept_title, layer_desc, recstate) VALUES (?, 'Internal Dept', '.')", {kDept});
        const QList<QVariantList> kpis = db.rows("SELECT Name FROM kpis LIMIT ?", {kKpis});
        const char *words[] = {"Economic", "Efficient", "Effective", "Evolve"};
        // The counter chooses both the quadrant and the place. The words rotate, so 2,000 KPIs
        // give 500 to each. Columns hold 40 KPIs: number 0 lands at (120, 240), number 39 at (120,
        // 4920), number 40 starts the next column at (180, 240), and number 1999 ends at (3060,
        // 4920).
        int i = 0;
        for (const QVariantList &k : kpis) {
            const char *word = words[i % 4];
            db.exec("UPDATE kpis SET quadrant = ?, recstate = '.', currentstatus = 'Upper' WHERE Name = ?",
                    {word, k.at(0)});
            // Every KPI has a place of its own on the card.
            db.exec("INSERT INTO zerv (Name, dept_title, quadrant, quad_no, coordx, coordy, recstate) "
                    "VALUES (?, ?, ?, '1', ?, ?, '.')",
                    {k.at(0), kDept, word, 120 + (i / 40) * 60, 240 + (i % 40) * 120});
            b->names << k.at(0).toString();
            ++i;
        }
        t.commit();
        b->window = std::make_unique<frmIndOrg>();
        return b;
    }();
    return *b;
}

void draw(Bench &b)
{
    b.window->clearCard();
    b.window->DrawScoreCard(kDept);
}

// Both vectors are filled in one pass, so pictures[i] belongs to symbols[i]; an empty picture
// keeps its slot to hold that match.
void capture(Bench &b)
{
    b.symbols.clear();
    b.pictures.clear();
    for (DiagramSymbol *s : b.window->drawing()->symbols()) {
        const DiagramSymbolDef def = symbolDef(s);
        b.symbols.push_back(def);
        b.pictures.push_back(s->graphic());
    }
}

void BM_Draw(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [&] { b.window->clearCard(); }, [&] { b.window->DrawScoreCard(kDept); }, "Draw (2,000 KPIs)");
    // The card from the last pass is kept as the floor's input, so both sides build the same
    // symbols.
    capture(b);
}

void BM_DrawFloor(benchmark::State &state)
{
    Bench &b = bench();
    // The floor can run first, or alone under a filter; it then draws the card once, untimed, to
    // have symbols to copy.
    if (b.symbols.empty()) {
        draw(b);
        capture(b);
    }
    DiagramControl *control = b.window->drawing();
    Database &db = *session().dbModel;
    timed(
        state, [&] { control->clear(); },
        [&] {
            // The names are those collected in the setup, one for each row put on the card.
            for (const QString &name : b.names)
                db.scalar("SELECT rowid FROM kpis WHERE Name = ? COLLATE NOCASE", {name});
            for (size_t i = 0; i < b.symbols.size(); ++i) {
                DiagramSymbol *s = control->addSymbol(b.symbols[i]);
                if (!b.pictures[i].isEmpty()) {
                    s->setGraphic(b.pictures[i]);
                    s->setStretchBitmap(true);
                }
            }
        },
        "Draw (2,000 KPIs) floor");
}

void BM_Save(benchmark::State &state)
{
    Bench &b = bench();
    // BM_DrawFloor leaves symbols in the control that the window did not draw, so the card is
    // drawn again before it is saved.
    draw(b);
    timed(
        state, [] {}, [&] { b.window->SaveScoreCard(); }, "Save unchanged");
}

void BM_SaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    Database &db = *session().dbModel;
    timed(
        state, [] {},
        [&] {
            // The transaction opens and commits inside the timed part, so the floor includes the
            // cost of the commit.
            Database::Transaction t(db);
            for (const QString &name : b.names)
                db.exec(
                    "UPDATE zerv SET recstate = 'E' WHERE Name = ? COLLATE NOCASE AND dept_title = ? COLLATE NOCASE",
                    {name, kDept});
            t.commit();
        },
        "Save unchanged floor");
}

} // namespace

TIMED_PAIR(BM_Draw, BM_DrawFloor, 5);
TIMED_PAIR(BM_Save, BM_SaveFloor, 5);

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"Draw (2,000 KPIs)", "BM_Draw", "BM_DrawFloor"}, {"Save unchanged", "BM_Save", "BM_SaveFloor"}});
    // g_bench is still null when a filter selects no benchmark. Otherwise the order matters: the
    // window goes while the database is open, and the folder goes only after the database has let
    // go of its file.
    if (g_bench)
        g_bench->window.reset();
    session().closeDatabase();
    g_bench.reset();
    return 0;
}
