// The process modelling pad on one department's model of one Top Process (about 2,000 symbols of
// every kind, 3,000 relations) in a large model, each action against its floor measured in the
// same run:
//   ShowModel:   ShowModel on a cleared pad; floor: the diagram control's bare build of the same
//                symbols and links plus one indexed read per table the drawing reads
//   Layer:       the indicators layer off and on; floor: the same symbols removed and built again
//                after one indexed read of each table the layer reads
//   First save:  the first Save after drawing a fresh copy of the model (auditing off: the walks
//                over the symbols and links in one transaction); floor: one indexed UPDATE per row
//                the save writes, in one transaction
//   Moved save:  Save after moving every symbol; floor as above
//   Save:        Save with nothing changed; floor as above
// The redraw after a save is the ShowModel above, timed apart. Prints the medians and one summary
// line per action; run with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
// on a busy machine, and through bench/callgrind_ratios.py for instruction counts.
//
//   build-<you>/bench/processmodel_bench [benchmark options]
#include "../tools/largemodel.h"
#include "drawncapture.h"
#include "meantimereporter.h"
#include "printedmessages.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsavestore.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace zerv;

namespace {

const QStringList kDrawnTables{"dept_process",    "process",
                               "process_kpi",     "kpis",
                               "zervquads",       "process_customer",
                               "customer",        "processsupplier",
                               "departments",     "tblProcessStakeholder",
                               "stakeholder",     "tblProcessIT",
                               "tblISIT",         "tblDocumentRegister",
                               "tblDocumentList", "process_resource",
                               "resources",       "tblSwimLaneOwner",
                               "tblprocess_or",   "tblSwimLane",
                               "diagramnotes",    "process_relations"};

bool indicator(const QString &c)
{
    return c.startsWith("KPI ") || c == "Spare1" || c == "Spare2" || c == "dashboard";
}

// One indexed read of each table: the model's rows by their key, a master table whole.
void readTables(const QString &top, const QStringList &tables)
{
    static const QHash<QString, QString> keys = {{"dept_process", "parent_process"},
                                                 {"process", "parent_process"},
                                                 {"process_kpi", "parent_process"},
                                                 {"process_customer", "parent_process"},
                                                 {"processsupplier", "parent_process"},
                                                 {"tblProcessStakeholder", "parent_process"},
                                                 {"tblProcessIT", "parent_process"},
                                                 {"tblDocumentRegister", "LinkedTo"},
                                                 {"process_resource", "parent_process"},
                                                 {"tblSwimLaneOwner", "parent_process"},
                                                 {"tblprocess_or", "process_name"},
                                                 {"tblSwimLane", "parent_process"},
                                                 {"diagramnotes", "diagram"},
                                                 {"process_relations", "parent_process"}};
    Database &db = *session().dbModel;
    for (const QString &table : tables) {
        const QString key = keys.value(table);
        if (key.isEmpty())
            db.rows(QString("SELECT * FROM \"%1\"").arg(table));
        else
            db.rows(QString("SELECT * FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE").arg(table, key), {top});
    }
}

struct Bench
{
    QTemporaryDir dir;
    PrintedMessages boxes{AnswerNo};
    QString pristine; // the model as written, never saved by the pad
    QString work;     // the copy the actions run on
    QString dept;
    QString top;
    std::unique_ptr<frmProcessModel> pad;
    ProcessPadSaveStore walks;
    Drawn all;
    Drawn layer;
    bool saved = false;                             // the work copy saved once by the pad and drawn from that
    std::vector<std::pair<QString, QString>> pairs; // the model's links, for the floors' statements
};

std::unique_ptr<Bench> g_bench;

DiagramControl &control(Bench &b)
{
    return *b.pad->pad();
}

void clearPad(Bench &b)
{
    control(b).clear();
    QCoreApplication::processEvents();
    b.pad->drawing().lngUserID = 1;
    b.pad->strStartDept = b.dept;
    b.pad->strStartProcess = b.top;
}

// The pad drawn again, as after a save.
void redraw(Bench &b)
{
    clearPad(b);
    b.pad->ShowModel();
    session().strCurrentDept = b.dept;
    session().strParentProcess = b.top;
}

void save(Bench &b)
{
    Database &db = *session().dbModel;
    Database::Transaction transaction(db);
    b.walks.SaveModelSymbols(control(b), QStringLiteral("Process"));
    b.walks.SaveModelRelations(control(b));
    b.walks.OfferProcessOwnership();
    transaction.commit();
}

void freshModel(Bench &b)
{
    b.pad.reset();
    session().closeDatabase();
    QFile::remove(b.work);
    QFile::copy(b.pristine, b.work);
    session().openDatabase(b.work);
    session().setEditAllowed(true);
    b.pad = std::make_unique<frmProcessModel>();
    b.pad->Load();
    b.saved = false;
    redraw(b);
}

void savedModel(Bench &b)
{
    if (!b.saved) {
        freshModel(b);
        save(b);
        b.saved = true;
    }
    redraw(b);
}

qint64 rowsWritten(const std::function<void()> &work)
{
    const auto changed = [] { return session().dbModel->scalar("SELECT total_changes()").toLongLong(); };
    const qint64 before = changed();
    work();
    return changed() - before;
}

// As many statements as rows written, each seeking the link table's key index.
void indexedUpdates(Bench &b, qint64 rows)
{
    Database &db = *session().dbModel;
    Database::Transaction transaction(db);
    for (qint64 n = 0; n < rows; ++n) {
        const auto &[source, dest] = b.pairs.at(size_t(n) % b.pairs.size());
        db.exec("UPDATE process_relations SET recstate = 'E' WHERE parent_process = ? COLLATE NOCASE AND "
                "dest_entity = ? COLLATE NOCASE AND source_entity = ? COLLATE NOCASE",
                {b.top, dest, source});
    }
    transaction.commit();
}

// Every symbol moved, by turns there and back, so that each save writes every place.
void moveEverySymbol(Bench &b, int &turn)
{
    const int by = turn++ % 2 ? -40 : 40;
    for (DiagramSymbol *s : control(b).symbols()) {
        if (s->userId() < ProcessPadKeyUserId && s->left() > 0)
            s->moveTo(s->left() + by, s->top() + by);
    }
    QCoreApplication::processEvents();
}

Bench &bench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<Bench>();
    Bench &b = *g_bench;
    Settings::useFolder(b.dir.path());
    Settings::setValue("Data", "UseAudit", "False");
    MessageSeam::install(&b.boxes);
    b.pristine = b.dir.filePath("large.mdb");
    b.work = b.dir.filePath("work.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::Sizes def;
    def.departments = 500;
    def.processes = 2000;
    def.kpis = 500;
    def.resources = 200;
    def.customers = 100;
    def.links = 20000;
    largemodel::makeLargeModel(b.pristine, def);
    std::tie(b.dept, b.top) = largemodel::addProcessModel(b.pristine);
    freshModel(b);
    b.all = capture(control(b), 0);
    b.layer = capture(control(b), 0, indicator);
    std::printf("drawn: %d symbols, %d links; indicators layer %zu symbols, %zu links\n", control(b).symbolCount(),
                control(b).linkCount(), b.layer.symbols.size(), b.layer.links.size());
    for (const QVariantList &r : session().dbModel->rows("SELECT source_entity, dest_entity FROM process_relations "
                                                         "WHERE parent_process = ? COLLATE NOCASE",
                                                         {b.top}))
        b.pairs.push_back({r.at(0).toString(), r.at(1).toString()});
    return b;
}

void BM_ShowModel(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [&] { clearPad(b); }, [&] { b.pad->ShowModel(); }, "ShowModel on a cleared pad");
}

void BM_ShowModelFloor(benchmark::State &state)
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
            readTables(b.top, kDrawnTables);
            build(floor, b.all);
        },
        "ShowModel on a cleared pad floor");
}

void BM_Layer(benchmark::State &state)
{
    Bench &b = bench();
    redraw(b);
    QCheckBox *box = b.pad->layerBox(ProcessLayer::Indicators);
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            box->setChecked(false);
            box->setChecked(true);
        },
        "Indicators layer off and on");
}

void BM_LayerFloor(benchmark::State &state)
{
    Bench &b = bench();
    redraw(b);
    timed(
        state, [] { QCoreApplication::processEvents(); },
        [&] {
            for (DiagramSymbol *s : control(b).symbols()) {
                if (indicator(s->className()))
                    control(b).removeSymbol(s);
            }
            readTables(b.top, {"process_kpi", "kpis", "zervquads", "process_relations"});
            build(control(b), b.layer);
        },
        "Indicators layer off and on floor");
}

void BM_FirstSave(benchmark::State &state)
{
    Bench &b = bench();
    timed(
        state, [&] { freshModel(b); }, [&] { save(b); }, "First save after drawing");
}

// The rows a save writes, found once on the model as that action meets it.
qint64 rowsOf(Bench &b, const char *what, const std::function<void()> &prepare)
{
    static QHash<QString, qint64> rows;
    if (!rows.contains(what)) {
        prepare();
        rows.insert(what, rowsWritten([&] { save(b); }));
        std::printf("%s writes %lld rows\n", what, static_cast<long long>(rows.value(what)));
    }
    return rows.value(what);
}

void BM_FirstSaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    const qint64 rows = rowsOf(b, "the first save after drawing", [&] { freshModel(b); });
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { indexedUpdates(b, rows); },
        "First save after drawing floor");
}

void BM_MovedSave(benchmark::State &state)
{
    Bench &b = bench();
    savedModel(b);
    int turn = 0;
    timed(
        state, [&] { moveEverySymbol(b, turn); }, [&] { save(b); }, "Save after moving every symbol");
}

void BM_MovedSaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    const qint64 rows = rowsOf(b, "a save after moving every symbol", [&] {
        savedModel(b);
        int turn = 0;
        moveEverySymbol(b, turn);
    });
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { indexedUpdates(b, rows); },
        "Save after moving every symbol floor");
}

void BM_Save(benchmark::State &state)
{
    Bench &b = bench();
    savedModel(b);
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { save(b); }, "Save, nothing changed");
}

void BM_SaveFloor(benchmark::State &state)
{
    Bench &b = bench();
    const qint64 rows = rowsOf(b, "a save with nothing changed", [&] { savedModel(b); });
    timed(
        state, [] { QCoreApplication::processEvents(); }, [&] { indexedUpdates(b, rows); },
        "Save, nothing changed floor");
}

} // namespace

TIMED_PAIR(BM_ShowModel, BM_ShowModelFloor, 5);
TIMED_PAIR(BM_Layer, BM_LayerFloor, 5);
TIMED_PAIR(BM_FirstSave, BM_FirstSaveFloor, 3);
TIMED_PAIR(BM_MovedSave, BM_MovedSaveFloor, 5);
TIMED_PAIR(BM_Save, BM_SaveFloor, 5);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    runWithRatios(&argc, argv,
                  {{"ShowModel on a cleared pad", "BM_ShowModel", "BM_ShowModelFloor"},
                   {"Indicators layer off and on", "BM_Layer", "BM_LayerFloor"},
                   {"First save after drawing", "BM_FirstSave", "BM_FirstSaveFloor"},
                   {"Save after moving every symbol", "BM_MovedSave", "BM_MovedSaveFloor"},
                   {"Save, nothing changed", "BM_Save", "BM_SaveFloor"}});
    MessageSeam::install(nullptr);
    if (g_bench) {
        g_bench->pad.reset();
        session().closeDatabase();
        g_bench.reset(); // the large model's folder goes with it
    }
    return 0;
}
