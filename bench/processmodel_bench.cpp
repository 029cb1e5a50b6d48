// The process modelling pad on one department's model of one Top Process (about 2,000 symbols of
// every kind, 3,000 relations): ShowModel on a cleared pad, and the indicators layer off and on,
// each against its floor measured in the same run: the diagram control's bare build of the same
// symbols and links plus one indexed read per table the drawing reads. Prints medians and ratios.
//
//   build-<you>/bench/processmodel_bench [runs]
#include "../tools/largemodel.h"
#include "mediantime.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>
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
        return AnswerOk;
    }
};

struct Drawn
{
    std::vector<DiagramSymbolSpec> symbols;
    std::vector<DiagramLinkSpec> links;
};

Drawn capture(DiagramControl &control, const std::function<bool(const QString &)> &symbolClass = {})
{
    Drawn d;
    for (DiagramSymbol *s : control.symbols()) {
        if (!symbolClass || symbolClass(s->className()))
            d.symbols.push_back({s->className(), s->text(), s->userName(), s->userId(), s->left(), s->top(),
                                 s->width(), s->height()});
    }
    for (DiagramLink *l : control.links()) {
        if (symbolClass && !symbolClass(l->source()->className()) && !symbolClass(l->destination()->className()))
            continue;
        DiagramLinkSpec spec;
        spec.className = l->className();
        spec.userName = l->userName();
        spec.userId = l->userId();
        spec.source = {l->source()->text(), 0};
        spec.destination = {l->destination()->text(), 0};
        d.links.push_back(spec);
    }
    return d;
}

void build(DiagramControl &control, const Drawn &d)
{
    for (const DiagramSymbolSpec &s : d.symbols)
        control.addSymbol(s);
    for (const DiagramLinkSpec &l : d.links)
        control.addLink(l);
}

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
    const Drawn all = capture(control);
    const auto indicator = [](const QString &c) {
        return c.startsWith("KPI ") || c == "Spare1" || c == "Spare2" || c == "dashboard";
    };
    const Drawn layer = capture(control, indicator);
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
    std::printf("\nmedian of %d runs (ms)%13s %10s %10s %7s\n", runs, "", "pad", "floor", "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "ShowModel on a cleared pad", draw, drawFloor, draw / drawFloor);
    std::printf("%-34s %10.1f %10.1f %7.2f\n", "Indicators layer off and on", toggle, toggleFloor,
                toggle / toggleFloor);
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
