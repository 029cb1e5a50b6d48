// A resource's score card with 2,000 KPIs placed on it, on a large model: drawn, and saved with
// nothing changed, each against its floor measured in the same run: the diagram control's own
// build of the same symbols plus one indexed read per card row; and one indexed statement per
// card row, in one transaction. Prints the medians and one summary line per action; run with
// --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true on a busy machine, and
// through bench/callgrind_ratios.py for instruction counts.
//
//   build-<you>/bench/resourcecard_bench [benchmark options]
#include "../tools/largemodel.h"

#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "meantimereporter.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "printedmessages.h"
#include "resources/frmresourcescorecard.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

constexpr int kCardRows = 2000;

// The busy resource: measurable, with 2,000 live KPIs placed on its card in a grid.
QString addCard(Database &db)
{
    const QString resource
        = db.scalar("SELECT res_desc FROM resources WHERE trim(recstate) <> 'D' ORDER BY _rowid_ LIMIT 1").toString();
    const QList<QVariantList> kpis = db.rows(
        "SELECT Name, quadrant FROM kpis WHERE trim(recstate) <> 'D' ORDER BY _rowid_ LIMIT "
        + QString::number(kCardRows));
    Database::Transaction transaction(db);
    db.exec("UPDATE resources SET israwmaterial = -1 WHERE res_desc = ?", {resource});
    for (int i = 0; i < kpis.size(); ++i)
        db.exec("INSERT INTO tblResourceCard (Name, res_desc, quadrant, coordx, coordy, recstate) "
                "VALUES (?, ?, ?, ?, ?, 'A')",
                {kpis.at(i).at(0), resource, kpis.at(i).at(1), 100 + (i / 40) * 100, 100 + (i % 40) * 100});
    transaction.commit();
    return resource;
}

std::vector<DiagramSymbolDef> capture(DiagramControl &control)
{
    std::vector<DiagramSymbolDef> out;
    for (DiagramSymbol *s : control.symbols())
        out.push_back(
            {s->className(), s->text(), s->userName(), s->userId(), s->left(), s->top(), s->width(), s->height()});
    return out;
}

// One indexed read per card row of the resource.
void readCardRows(Database &db, const QString &resource)
{
    const QList<QVariantList> keys = db.rows("SELECT _rowid_ FROM tblResourceCard WHERE res_desc = ? COLLATE NOCASE",
                                             {resource});
    SQLite::Statement &read = db.prepare("SELECT * FROM tblResourceCard WHERE _rowid_ = ?");
    for (const QVariantList &key : keys) {
        read.reset();
        read.bind(1, static_cast<int64_t>(key.at(0).toLongLong()));
        read.executeStep();
    }
}

// One statement per card row, seeking the row by its unique index, in one transaction.
void writeCardRows(Database &db, const QString &resource, const std::vector<DiagramSymbolDef> &symbols)
{
    Database::Transaction transaction(db);
    SQLite::Statement &write = db.prepare("UPDATE tblResourceCard SET coordx = ?, coordy = ?, recstate = 'E' "
                                          "WHERE Name = ? COLLATE NOCASE AND res_desc = ? COLLATE NOCASE");
    const std::string res = resource.toStdString();
    for (const DiagramSymbolDef &s : symbols) {
        if (s.userId >= frmResourceScoreCard::KeyIdBase)
            continue;
        write.reset();
        write.bind(1, s.top);
        write.bind(2, s.left);
        write.bind(3, s.text.toStdString());
        write.bind(4, res);
        write.exec();
    }
    transaction.commit();
}

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes;
    QString resource;
    std::unique_ptr<frmResourceScoreCard> card;
    std::vector<DiagramSymbolDef> drawn;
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
    const QString path = b.dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::Sizes def;
    def.departments = 1000;
    def.processes = 4000;
    def.kpis = 4000;
    def.resources = 500;
    def.links = 40000;
    largemodel::makeLargeModel(path, def);
    session().openDatabase(path);
    session().setEditAllowed(true);
    Database &db = *session().dbModel;
    b.resource = addCard(db);
    b.card = std::make_unique<frmResourceScoreCard>();
    b.card->load();
    b.card->chooseResource(b.resource);
    b.drawn = capture(*b.card->idoResourceCard);
    std::printf("Score card of one resource: %d card rows, %zu symbols drawn\n",
                db.scalar("SELECT count(*) FROM tblResourceCard WHERE res_desc = ?", {b.resource}).toInt(),
                b.drawn.size());
    return b;
}

void BM_Draw(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { b.card->chooseResource(b.resource); },
        "Resource score card drawn");
}

void BM_DrawFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            DiagramControl floor;
            readCardRows(*session().dbModel, b.resource);
            for (const DiagramSymbolDef &s : b.drawn)
                floor.addSymbol(s);
        },
        "Resource score card drawn floor");
}

void BM_Save(benchmark::State &state)
{
    Bench &b = bench();
    b.card->chooseResource(b.resource);
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { b.card->saveCard(); }, "Resource score card save");
}

void BM_SaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] { writeCardRows(*session().dbModel, b.resource, b.drawn); }, "Resource score card save floor");
}

} // namespace

TIMED_PAIR(BM_Draw, BM_DrawFloor, 7);
TIMED_PAIR(BM_Save, BM_SaveFloor, 7);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"Resource score card drawn", "BM_Draw", "BM_DrawFloor"},
                   {"Resource score card save", "BM_Save", "BM_SaveFloor"}});
    if (g_bench) {
        g_bench->card.reset();
        session().closeDatabase();
        MessageSeam::install(nullptr);
        g_bench.reset(); // the large model's folder goes with it
    }
    return 0;
}
