// The indicator support tables on a large model, each against its floor, measured in one run:
// prints the median times and their ratios.
//   retitle:   a perspective retitle carried into KPIs and objectives; floor: one UPDATE per
//              rewritten table in one transaction
//   delete:    a technique delete blanking its KPIs; floor: the UPDATE of kpis and the DELETE in one
//              transaction
//   KPI list:  a perspective's KPI list; floor: one indexed SELECT
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "kpi/kpisupportstore.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zerv;

namespace {

int sink = 0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(dir.filePath("large.mdb"));
    session().openDatabase(dir.filePath("large.mdb"));
    session().setEditAllowed(true);
    Database &db = *session().dbModel;
    {
        // Perspectives, techniques and objectives that name them, spread over the KPIs.
        Database::Transaction t(db);
        for (const char *q : {"Economic", "Efficient", "Effective", "Evolve", "Spare 1", "Spare 2"})
            db.exec("INSERT INTO zervquads (tnname, quadrant_name, bitmappath) VALUES (?, ?, '.')", {q, q});
        for (int i = 0; i < 20; ++i)
            db.exec("INSERT INTO techniques (technique, \"Desc\") VALUES (?, 'd')", {QString("Technique %1").arg(i)});
        db.exec("UPDATE kpis SET technique = 'Technique ' || (_rowid_ % 20)");
        static const char *quads[] = {"Economic", "Efficient", "Effective", "Evolve"};
        for (int i = 0; i < 5000; ++i)
            db.exec("INSERT INTO objectives (objective_name, quadrant, recstate) VALUES (?, ?, '.')",
                    {QString("Objective %1").arg(i), quads[i % 4]});
        t.commit();
    }
    const qint64 economic = db.scalar("SELECT _rowid_ FROM zervquads WHERE tnname = 'Economic'").toLongLong();
    const int runs = 9;
    const auto title = [](int i) { return QString(i % 2 ? "Economic" : "Money"); };
    const auto old = [](int i) { return QString(i % 2 ? "Money" : "Economic"); };

    const auto nothing = [](int) {};
    const double retitle = medianMs(runs, nothing, [&](int i) {
        KpiSupportStore::savePerspective(economic, title(i), "Money matters", ".");
    });
    // The floor starts from the title the last timed retitle left.
    const int offset = runs % 2;
    const double retitleFloor = medianMs(runs, nothing, [&](int i) {
        Database::Transaction t(db);
        for (const char *table : {"objectives", "kpis"})
            db.exec(QString("UPDATE %1 SET quadrant = ? WHERE trim(quadrant) = ?").arg(table),
                    {title(i + offset), old(i + offset)});
        db.exec("UPDATE zervquads SET quadrant_name = ?, quadrant_desc = ?, bitmappath = ? WHERE _rowid_ = ?",
                {title(i + offset), "Money matters", ".", economic});
        t.commit();
    });

    qint64 row = 0;
    const auto addTechnique = [&](int) {
        db.exec("INSERT INTO techniques (technique, \"Desc\") VALUES ('Bench', 'd')");
        row = db.scalar("SELECT last_insert_rowid()").toLongLong();
        db.exec("UPDATE kpis SET technique = 'Bench' WHERE _rowid_ % 20 = 0");
    };
    // Both delete the same technique, re-made untimed before each run.
    const double remove = medianMs(runs, addTechnique,
                                   [&](int) { KpiSupportStore::deleteEntry(SupportTable::Techniques, row); });
    const double removeFloor = medianMs(runs, addTechnique, [&](int) {
        Database::Transaction t(db);
        db.exec("UPDATE kpis SET technique = '?' WHERE trim(technique) = ?", {"Bench"});
        db.exec("DELETE FROM techniques WHERE _rowid_ = ?", {row});
        t.commit();
    });

    const QString wanted = db.scalar("SELECT quadrant_name FROM zervquads WHERE _rowid_ = ?", {economic}).toString();
    const double list = medianMs(runs, nothing,
                                 [&](int) { sink += int(KpiSupportStore::perspectiveKpis(wanted).size()); });
    const double listFloor = medianMs(runs, nothing, [&](int) {
        sink += int(
            db.rows("SELECT Name, recstate, quadrant FROM kpis WHERE quadrant = ? COLLATE NOCASE", {wanted}).size());
    });

    std::printf("KPIs: %d, objectives: %d\n", db.scalar("SELECT count(*) FROM kpis").toInt(),
                db.scalar("SELECT count(*) FROM objectives").toInt());
    std::printf("  perspective retitle  %8.3f ms, floor %8.3f ms, ratio %.2f\n", retitle, retitleFloor,
                retitle / retitleFloor);
    std::printf("  technique delete     %8.3f ms, floor %8.3f ms, ratio %.2f\n", remove, removeFloor,
                remove / removeFloor);
    std::printf("  perspective KPI list %8.3f ms, floor %8.3f ms, ratio %.2f\n", list, listFloor, list / listFloor);
    session().closeDatabase();
    return sink == -1;
}
