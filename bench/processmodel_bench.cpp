// The process modelling pad on one department's model of one Top Process (about 2,000 symbols of
// every kind, 3,000 relations): ShowModel on a cleared pad, and the indicators layer off and on,
// each against its floor measured in the same run: the diagram control's bare build of the same
// symbols and links plus one indexed read per table the drawing reads; and Save with nothing
// changed (auditing off: the save walks over the symbols and links in one transaction) against
// one indexed statement per row it writes, in one transaction (the redraw after a save is the
// ShowModel above, timed apart). Prints medians and ratios.
//
//   build-<you>/bench/processmodel_bench [runs]
#include "../tools/largemodel.h"
#include "drawncapture.h"
#include "mediantime.h"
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
#include <QTemporaryDir>

#include <cstdio>

using namespace zerv;

namespace {

// One indexed read of each table: the model's rows by their key, a master table whole.
int readTables(const QString &dept, const QString &top, const QStringList &tables)
{
    static const QHash<QString, QString> keys = {
        {"dept_process", "parent_process"}, {"process", "parent_process"}, {"process_kpi", "parent_process"},
        {"process_customer", "parent_process"}, {"processsupplier", "parent_process"},
        {"tblProcessStakeholder", "parent_process"}, {"tblProcessIT", "parent_process"},
        {"tblDocumentRegister", "LinkedTo"}, {"process_resource", "parent_process"},
        {"tblSwimLaneOwner", "parent_process"}, {"tblprocess_or", "process_name"}, {"tblSwimLane", "parent_process"},
        {"diagramnotes", "diagram"}, {"process_relations", "parent_process"}};
    Database &db = *session().dbModel;
    int rows = 0;
    for (const QString &table : tables) {
        const QString key = keys.value(table);
        rows += key.isEmpty() ? db.rows(QString("SELECT * FROM \"%1\"").arg(table)).size()
                              : db.rows(QString("SELECT * FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE").arg(table, key),
                                        {top}).size();
    }
    (void)dept;
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir settings;
    Settings::useFolder(settings.path());
    Settings::setValue("Data", "UseAudit", "False");
    PrintedMessages boxes{AnswerNo};
    MessageSeam::install(&boxes);

    QTemporaryDir dir;
    const QString path = dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::Spec spec;
    spec.departments = 500;
    spec.processes = 2000;
    spec.kpis = 500;
    spec.resources = 200;
    spec.customers = 100;
    spec.links = 20000;
    largemodel::makeLargeModel(path, spec);
    const auto [dept, top] = largemodel::addProcessModel(path);
    session().openDatabase(path);
    session().setEditAllowed(true);

    frmProcessModel pad;
    pad.Load();
    const auto clearPad = [&](int) {
        pad.pad()->clear();
        QCoreApplication::processEvents();
        pad.drawing().lngUserID = 1;
        pad.strStartDept = dept;
        pad.strStartProcess = top;
    };
    const auto show = [&](int) { pad.ShowModel(); };
    clearPad(0);
    show(0);
    DiagramControl &control = *pad.pad();
    const Drawn all = capture(control, 0);
    const auto indicator = [](const QString &c) {
        return c.startsWith("KPI ") || c == "Spare1" || c == "Spare2" || c == "dashboard";
    };
    const Drawn layer = capture(control, 0, indicator);
    std::printf("drawn: %d symbols, %d links; indicators layer %zu symbols, %zu links\n", control.symbolCount(),
                control.linkCount(), layer.symbols.size(), layer.links.size());

    const QStringList tables{"dept_process", "process", "process_kpi", "kpis", "zervquads", "process_customer",
                             "customer", "processsupplier", "departments", "tblProcessStakeholder", "stakeholder",
                             "tblProcessIT", "tblISIT", "tblDocumentRegister", "tblDocumentList", "process_resource",
                             "resources", "tblSwimLaneOwner", "tblprocess_or", "tblSwimLane", "diagramnotes",
                             "process_relations"};
    QCheckBox *box = pad.layerBox(ProcessLayer::Indicators);
    const double draw = medianMs(runs, clearPad, show);
    DiagramControl floor;
    const double drawFloor = medianMs(
        runs,
        [&](int) {
            floor.clear();
            QCoreApplication::processEvents();
        },
        [&](int) {
            readTables(dept, top, tables);
            build(floor, all);
        });
    const double toggle = medianMs(runs, [&] {
        box->setChecked(false);
        box->setChecked(true);
    });
    const double toggleFloor = medianMs(runs, [&] {
        for (DiagramSymbol *s : control.symbols()) {
            if (indicator(s->className()))
                control.removeSymbol(s);
        }
        readTables(dept, top, {"process_kpi", "kpis", "zervquads", "process_relations"});
        build(control, layer);
    });
    // Save with nothing changed: a first save stores what the drawing placed, the pad is drawn
    // again from it, and then every save rewrites the same rows. The floor writes as many rows as
    // the save, each with one statement seeking the link table's key index, in one transaction.
    ProcessPadSaveStore walks;
    Database &db = *session().dbModel;
    const auto redraw = [&] {
        clearPad(0);
        show(0);
        session().strCurrentDept = dept;
        session().strParentProcess = top;
    };
    const auto save = [&] {
        Database::Transaction transaction(db);
        walks.SaveModelSymbols(control, QStringLiteral("Process"));
        walks.SaveModelRelations(control);
        walks.OfferProcessOwnership();
        transaction.commit();
    };
    redraw();
    save();
    redraw();
    const auto changedRows = [&] { return db.scalar("SELECT total_changes()").toLongLong(); };
    const qint64 before = changedRows();
    save();
    const qint64 written = changedRows() - before;
    std::vector<std::pair<QString, QString>> pairs;
    for (const QVariantList &r : db.rows("SELECT source_entity, dest_entity FROM process_relations WHERE "
                                         "parent_process = ? COLLATE NOCASE",
                                         {top}))
        pairs.push_back({r.at(0).toString(), r.at(1).toString()});
    std::printf("a save with nothing changed writes %lld rows\n", static_cast<long long>(written));
    const double saving = medianMs(runs, save);
    const double saveFloor = medianMs(runs, [&] {
        Database::Transaction transaction(db);
        for (qint64 n = 0; n < written; ++n) {
            const auto &[source, dest] = pairs.at(size_t(n) % pairs.size());
            db.exec("UPDATE process_relations SET recstate = 'E' WHERE parent_process = ? COLLATE NOCASE AND "
                    "dest_entity = ? COLLATE NOCASE AND source_entity = ? COLLATE NOCASE",
                    {top, dest, source});
        }
        transaction.commit();
    });

    std::printf("\nmedian of %d runs (ms)%13s %10s %10s %7s\n", runs, "", "pad", "floor", "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "ShowModel on a cleared pad", draw, drawFloor, draw / drawFloor);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Indicators layer off and on", toggle, toggleFloor,
                toggle / toggleFloor);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Save, nothing changed", saving, saveFloor, saving / saveFloor);
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
