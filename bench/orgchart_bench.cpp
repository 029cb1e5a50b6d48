// The organisation chart drawn from a large model (2,000 unplaced departments, about 3,000
// structure links), and one layer switched off and on, each against its floor measured in the
// same run: the diagram control's own build of the same symbols and links plus one indexed read
// per row the drawing reads; and Save with nothing changed against one indexed statement per row
// it writes, in one transaction (the redraw after a save is the drawing above, timed apart).
// Prints the medians and the ratios.
//
//   build-<you>/bench/orgchart_bench [runs]
#include "../tools/largemodel.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/orgchart/orgchartsave.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "drawncapture.h"
#include "printedmessages.h"
#include "mediantime.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zerv;

namespace {


OrgLayers everyLayer()
{
    OrgLayers l;
    l.subDepts = l.purposes = l.suppliers = l.stakeholders = l.committees = l.isit = l.textNotes = l.informal = true;
    return l;
}

// One indexed read per row of the tables the drawing reads.
void readEveryRow(const QStringList &tables)
{
    Database &db = *session().dbModel;
    for (const QString &table : tables) {
        const QList<QVariantList> keys = db.rows(QString("SELECT _rowid_ FROM \"%1\"").arg(table));
        SQLite::Statement &read = db.prepare(QString("SELECT * FROM \"%1\" WHERE _rowid_ = ?").arg(table));
        for (const QVariantList &key : keys) {
            read.reset();
            read.bind(1, static_cast<int64_t>(key.at(0).toLongLong()));
            read.executeStep();
        }
    }
}




} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    PrintedMessages boxes;
    MessageSeam::install(&boxes);

    QTemporaryDir dir;
    const QString path = dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::Spec spec;
    spec.departments = 2000;
    spec.processes = 500;
    spec.kpis = 200;
    spec.resources = 50;
    spec.customers = 20;
    spec.links = 120000; // 3,000 structure links
    largemodel::makeLargeModel(path, spec);
    {
        // Every department unplaced; the layers shared out among them.
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("UPDATE departments SET intent_loc_x = NULL, intent_loc_y = NULL, intentwide = NULL, "
                "intentheight = NULL");
        db.exec("UPDATE departments SET layer_desc = CASE layer_desc WHEN 'Layer 4' THEN 'Internal Sub Branch' "
                "WHEN 'Layer 5' THEN 'Supplier' WHEN 'Layer 6' THEN 'Purpose' ELSE 'Internal Dept' END "
                "WHERE layer_desc LIKE 'Layer %'");
    }
    session().openDatabase(path);
    const QStringList tables{"departments", "tblorganisationstructure", "internalcomms", "stakeholder", "committee",
                             "deptcommittee", "diagramnotes"};
    std::printf("departments %d, structure links %d\n",
                session().dbModel->scalar("SELECT count(*) FROM departments").toInt(),
                session().dbModel->scalar("SELECT count(*) FROM tblorganisationstructure").toInt());

    DiagramControl control;
    QTreeWidget tree;
    OrgChartDrawing drawing(&control, &tree);
    drawing.DrawOrgChart(everyLayer());
    const Drawn all = capture(control, 1);
    const auto subBranch = [](const QString &c) { return c == OrgClass::SubBranch; };
    const Drawn layer = capture(control, 1, subBranch);
    std::printf("drawn: %d symbols, %d links; sub-branch layer %zu symbols, %zu links\n", control.symbolCount(),
                control.linkCount(), layer.symbols.size(), layer.links.size());

    std::vector<double> draw, drawFloor, toggle, toggleFloor;
    for (int i = 0; i < runs; ++i) {
        draw.push_back(timeIt([&] { drawing.DrawOrgChart(everyLayer()); }));
        drawFloor.push_back(timeIt([&] {
            DiagramControl floor;
            readEveryRow(tables);
            build(floor, all);
        }));
        toggle.push_back(timeIt([&] {
            drawing.switchLayer(OrgLayer::SubDepts, false);
            drawing.switchLayer(OrgLayer::SubDepts, true);
        }));
        toggleFloor.push_back(timeIt([&] {
            // The same symbols removed and built again, reading each department and structure link once.
            for (DiagramSymbol *s : control.symbols()) {
                if (subBranch(s->className()) && s->userId() < DiagramTitleKeyUserId)
                    control.removeSymbol(s);
            }
            readEveryRow({"departments", "tblorganisationstructure"});
            build(control, layer);
        }));
    }
    // Save with nothing changed: a first save stores what the drawing placed by the cursor, then
    // every save rewrites the same rows. The floor writes each row the save writes (the links it
    // re-marks) with one statement seeking its index, in one transaction.
    drawing.DrawOrgChart(everyLayer());
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    OrgChartSave::readChart(control, symbols, links);
    OrgChartSave::save(symbols, links, "bench", false);
    // As the pad does after a save: the chart drawn again from what was saved.
    drawing.DrawOrgChart(everyLayer());
    OrgChartSave::readChart(control, symbols, links);
    const auto changedRows = [] { return session().dbModel->scalar("SELECT total_changes()").toLongLong(); };
    const qint64 before = changedRows();
    OrgChartSave::save(symbols, links, "bench", false);
    const qint64 written = changedRows() - before;
    std::vector<QPair<QString, QString>> pairs;
    for (const ChartLink &l : links) {
        if (l.className == OrgClass::Structure || l.className == OrgClass::SubBranchLink
            || l.className == OrgClass::RedLine)
            pairs.push_back({symbols.at(l.source).text, symbols.at(l.destination).text});
    }
    std::printf("save writes %lld rows\n", static_cast<long long>(written));
    std::vector<double> saving, saveFloor;
    for (int i = 0; i < runs; ++i) {
        saving.push_back(timeIt([&] {
            QList<ChartSymbol> s;
            QList<ChartLink> l;
            OrgChartSave::readChart(control, s, l);
            OrgChartSave::save(s, l, "bench", false);
        }));
        saveFloor.push_back(timeIt([&] {
            Database &db = *session().dbModel;
            Database::Transaction transaction(db);
            // As many statements as the save writes rows, each seeking the link table's key index.
            for (qint64 n = 0; n < written; ++n) {
                const auto &[source, dest] = pairs.at(size_t(n) % pairs.size());
                db.exec("UPDATE tblorganisationstructure SET recstate = 'E' WHERE source_entity = ? COLLATE "
                        "NOCASE AND dest_entity = ? COLLATE NOCASE",
                        {source, dest});
            }
            transaction.commit();
        }));
    }

    const double d = median(draw), df = median(drawFloor), t = median(toggle), tf = median(toggleFloor);
    const double sv = median(saving), sf = median(saveFloor);
    std::printf("\nmedian of %d runs (ms)%13s %10s %10s %7s\n", runs, "", "drawing", "floor", "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "DrawOrgChart, every layer", d, df, d / df);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Sub Dept layer off and on", t, tf, t / tf);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Save, nothing changed", sv, sf, sv / sf);
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
