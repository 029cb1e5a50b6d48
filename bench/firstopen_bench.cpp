// The first open of two windows on the model make_large_model writes (5,000 departments, 20,080
// processes), measured in one run, each from an idle event loop to its first paint done:
//   Organisation pad: the pad built (its chart drawn from the model) and shown, to the chart's
//                first paint; floor: one indexed read per row of the tables the drawing reads,
//                then the same symbols and links as plain rectangle, text and line items added to
//                a bare QGraphicsScene, shown in a view of the pad's size at the same place and
//                painted once
//   First paint alone: the pad's show to its chart's first paint; floor: the bare scene's view
//                shown and painted once
//   Processes window: the window built, loaded and shown, to its first paint (no floor)
// Prints the medians of several runs and one summary line per action; the machine's load goes
// with the figures.
//
//   build/bench/firstopen_bench [runs]
#include "../tools/largemodel.h"
#include "callgrindsection.h"
#include "mediantime.h"
#include "printedmessages.h"

#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "pads/orgchart/frmzervorg.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "processes/frmprocess.h"

#include <SQLiteCpp/Statement.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

const QStringList kDrawnTables{"departments", "tblorganisationstructure", "internalcomms", "stakeholder",
                               "committee",   "deptcommittee",            "diagramnotes"};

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

// Notes the first paint of a widget.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *watched) { watched->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Shows the window and lets events through until the watched widget has painted.
void showUntilPainted(QWidget *window, QWidget *watched)
{
    FirstPaint paint(watched);
    window->show();
    while (!paint.painted)
        QCoreApplication::processEvents();
}

// What the pad drew: symbols (box and text) and links (line), as plain items.
struct Drawing
{
    struct Symbol
    {
        QRectF rect;
        QString text;
    };
    std::vector<Symbol> symbols;
    std::vector<QLineF> links;
    QSize viewSize;
    QPoint scroll;
    QTransform transform;
};

Drawing capture(DiagramControl *control)
{
    Drawing d;
    for (DiagramSymbol *s : control->symbols())
        d.symbols.push_back({QRectF(s->bounds()), s->text()});
    for (DiagramLink *l : control->links())
        d.links.push_back(l->line());
    d.viewSize = control->view()->size();
    d.scroll = {control->view()->horizontalScrollBar()->value(), control->view()->verticalScrollBar()->value()};
    d.transform = control->view()->transform();
    return d;
}

// The floor's scene: the same items as a bare scene holds them, in a view like the pad's.
struct BareScene
{
    explicit BareScene(const Drawing &d)
    {
        for (const QLineF &line : d.links)
            scene.addLine(line);
        for (const Drawing::Symbol &s : d.symbols) {
            QGraphicsRectItem *box = scene.addRect(s.rect, QPen(Qt::black), QBrush(Qt::white));
            auto *text = new QGraphicsSimpleTextItem(s.text, box);
            text->setPos(s.rect.topLeft() + QPointF(4, 2));
        }
        view.setScene(&scene);
        view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(d.viewSize);
        view.setTransform(d.transform);
        view.horizontalScrollBar()->setValue(d.scroll.x());
        view.verticalScrollBar()->setValue(d.scroll.y());
    }
    QGraphicsScene scene;
    QGraphicsView view;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    Settings::setValue("Data", "UseAudit", "False");
    PrintedMessages boxes;
    MessageSeam::install(&boxes);
    const QString path = dir.filePath("large.mdb");
    std::fprintf(stderr, "Writing the large model ...\n");
    largemodel::makeLargeModel(path);
    session().openDatabase(path);
    session().setEditAllowed(true);

    // Organisation pad.
    Drawing drawing;
    std::vector<double> open, openFloor, paint, paintFloor;
    for (int run = 0; run < runs; ++run) {
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        auto pad = std::make_unique<frmZervOrg>();
        const double built = clock.nsecsElapsed() / 1e6;
        auto *control = pad->findChild<DiagramControl *>();
        showUntilPainted(pad.get(), control->view()->viewport());
        const double total = clock.nsecsElapsed() / 1e6;
        open.push_back(total);
        paint.push_back(total - built);
        if (run == 0) {
            drawing = capture(control);
            std::printf("organisation pad: %zu symbols, %zu links, view %dx%d\n", drawing.symbols.size(),
                        drawing.links.size(), drawing.viewSize.width(), drawing.viewSize.height());
        }
        pad.reset();
        QCoreApplication::processEvents();

        clock.restart();
        readEveryRow(kDrawnTables);
        auto bare = std::make_unique<BareScene>(drawing);
        const double bareBuilt = clock.nsecsElapsed() / 1e6;
        showUntilPainted(&bare->view, bare->view.viewport());
        const double bareTotal = clock.nsecsElapsed() / 1e6;
        openFloor.push_back(bareTotal);
        paintFloor.push_back(bareTotal - bareBuilt);
        bare.reset();
        QCoreApplication::processEvents();
    }

    // Processes window.
    std::vector<double> processes;
    for (int run = 0; run < runs; ++run) {
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<frmProcess>();
        showUntilPainted(window.get(), window.get());
        processes.push_back(clock.nsecsElapsed() / 1e6);
        window.reset();
        QCoreApplication::processEvents();
    }

    std::printf("\nmedians of %d runs\n", runs);
    printSummaryLine("Organisation pad, open to first paint", median(open), median(openFloor));
    printSummaryLine("Organisation pad, first paint alone", median(paint), median(paintFloor));
    std::printf("%-44s %10.1f ms\n", "Processes window, first open", median(processes));
    return 0;
}
