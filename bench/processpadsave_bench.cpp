// The process modelling pad's Save with nothing changed, on one department's model of one Top
// Process (about 2,000 symbols of every kind, 3,000 relations), auditing off: the save walks over
// the symbols and the links in one transaction, against their floor measured in the same run, one
// indexed statement per row the save writes, in one transaction. The redraw after a save is the
// drawing of processmodel_bench, timed apart. Prints the medians and the ratio.
//
//   build-<you>/bench/processpadsave_bench [runs]
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsavestore.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace zerv;

namespace {

class NoBoxes : public MessageSeam
{
public:
    int show(QWidget *, const QString &title, const QString &text, MessageButtons, MessageIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return AnswerNo;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir settings;
    Settings::useFolder(settings.path());
    Settings::setValue("Data", "UseAudit", "False");
    NoBoxes boxes;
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
    DiagramControl &control = *pad.pad();
    ProcessPadSaveStore walks;
    const auto redraw = [&] {
        control.clear();
        QCoreApplication::processEvents();
        pad.drawing().lngUserID = 1;
        pad.strStartDept = dept;
        pad.strStartProcess = top;
        pad.ShowModel();
        session().strCurrentDept = dept;
        session().strParentProcess = top;
    };
    Database &db = *session().dbModel;
    const auto save = [&] {
        Database::Transaction transaction(db);
        walks.SaveModelSymbols(control, QStringLiteral("Process"));
        walks.SaveModelRelations(control);
        walks.OfferProcessOwnership();
        transaction.commit();
    };
    // A first save stores what the drawing placed, as the pad does before it draws again.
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
    std::printf("drawn: %d symbols, %d links; a save writes %lld rows\n", control.symbolCount(), control.linkCount(),
                static_cast<long long>(written));

    const double saving = medianMs(runs, save);
    const double floor = medianMs(runs, [&] {
        Database::Transaction transaction(db);
        // As many statements as the save writes rows, each seeking the link table's key index.
        for (qint64 n = 0; n < written; ++n) {
            const auto &[source, dest] = pairs.at(size_t(n) % pairs.size());
            db.exec("UPDATE process_relations SET recstate = 'E' WHERE parent_process = ? COLLATE NOCASE AND "
                    "dest_entity = ? COLLATE NOCASE AND source_entity = ? COLLATE NOCASE",
                    {top, dest, source});
        }
        transaction.commit();
    });
    std::printf("\nmedian of %d runs (ms)%13s %10s %10s %7s\n", runs, "", "save", "floor", "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Save, nothing changed", saving, floor, saving / floor);
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
