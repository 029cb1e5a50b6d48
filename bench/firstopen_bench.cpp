// The first open of two windows on the model make_large_model writes (5,000 departments, 20,080
// processes), measured in one run, each from an idle event loop to its first paint done:
//   Organisation pad: the pad built (its chart drawn from the model) and shown, to the chart's
//                first paint; floor: one indexed read per row of the tables the drawing reads,
//                then the same symbols and links as plain rectangle, text and line items added to
//                a bare QGraphicsScene (each text in its symbol's font: the same letters, shaped
//                alike, without ligatures), shown in a view of the pad's size at the same place and
//                painted once
//   First paint alone: the pad's show to its chart's first paint; floor: the bare scene's view
//                shown and painted once
//   The same two with the pad's scene given Qt's tree index again before its first paint, as the
//                control had it before (the bare scene keeps Qt's default, that tree index); and the
//                pad against a stricter floor, the bare scene without an index
//   Processes window: the window built, loaded and shown, to its first paint (no floor); beside it
//                the same with its combo boxes left to Qt, which measures every row at the first show
// Prints the medians of several runs and one summary line per action; the machine's load goes
// with the figures. Through bench/callgrind_ratios.py it counts the instructions of the pad's build
// and of its first paint against the floors without an index, on the last run (give it two).
//
//   build/bench/firstopen_bench [runs [model written by make_large_model, copied first]]
#include "../tools/largemodel.h"
#include "callgrindsection.h"
#include "everyrowread.h"
#include "firstpaint.h"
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
#include <ctime>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

// Wall time and the processor time of this thread since the start, in milliseconds: on a machine
// busy with other work the second is the steadier.
class Stopwatch
{
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return cpuNow() - m_cpu; }

private:
    static double cpuNow()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

// Times of one action over the runs.
struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(double wallMs, double cpuMs)
    {
        wall.push_back(wallMs);
        cpu.push_back(cpuMs);
    }
};

// What the pad drew: symbols (box and text) and links (line), as plain items.
struct Drawing
{
    struct Symbol
    {
        QRectF rect;
        QString text;
        QFont font; // the symbol's, so that the floor shapes the same searchable text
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
        d.symbols.push_back({QRectF(s->bounds()), s->text(), s->style().font});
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
    BareScene(const Drawing &d, bool indexed)
    {
        if (!indexed)
            scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        for (const QLineF &line : d.links)
            scene.addLine(line);
        for (const Drawing::Symbol &s : d.symbols) {
            QGraphicsRectItem *box = scene.addRect(s.rect, QPen(Qt::black), QBrush(Qt::white));
            auto *text = new QGraphicsSimpleTextItem(s.text, box);
            text->setFont(s.font);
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

// Work counted under callgrind when labelled (see callgrindsection.h), run alone otherwise.
template<typename Work>
void section(const char *label, Work &&work)
{
    if (label)
        callgrindSection(label, work);
    else
        work();
}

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
    if (argc > 2) {
        QFile::copy(QString::fromLocal8Bit(argv[2]), path);
    } else {
        std::fprintf(stderr, "Writing the large model ...\n");
        largemodel::makeLargeModel(path);
    }
    session().openDatabase(path);
    session().setEditAllowed(true);

    // Organisation pad.
    Drawing drawing;
    Times open, openFloor, paint, paintFloor, treeOpen, treePaint, unindexedOpenFloor, unindexedPaintFloor;
    for (int run = 0; run < runs; ++run) {
        // As it opens, and with the scene given a tree index again before its first paint.
        for (const bool tree : {false, true}) {
            QCoreApplication::processEvents();
            Stopwatch clock;
            std::unique_ptr<frmZervOrg> pad;
            DiagramControl *control = nullptr;
            // Counted on the last run, so that the fonts' first load falls outside.
            const bool counted = !tree && run == runs - 1;
            section(counted ? "Organisation pad, built" : nullptr, [&] {
                pad = std::make_unique<frmZervOrg>();
                control = pad->findChild<DiagramControl *>();
            });
            if (tree)
                control->scene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
            const double built = clock.wallMs();
            const double builtCpu = clock.cpuMs();
            section(counted ? "Organisation pad, first paint" : nullptr,
                    [&] { showUntilPainted(pad.get(), control->view()->viewport()); });
            (tree ? treeOpen : open).add(clock.wallMs(), clock.cpuMs());
            (tree ? treePaint : paint).add(clock.wallMs() - built, clock.cpuMs() - builtCpu);
            if (run == 0 && !tree) {
                drawing = capture(control);
                std::printf("organisation pad: %zu symbols, %zu links, view %dx%d\n", drawing.symbols.size(),
                            drawing.links.size(), drawing.viewSize.width(), drawing.viewSize.height());
            }
            pad.reset();
            QCoreApplication::processEvents();
        }

        for (const bool indexed : {true, false}) {
            Stopwatch clock;
            std::unique_ptr<BareScene> bare;
            const bool counted = !indexed && run == runs - 1;
            section(counted ? "Organisation pad, built floor" : nullptr, [&] {
                readEveryRow(kDrawnTables);
                bare = std::make_unique<BareScene>(drawing, indexed);
            });
            const double bareBuilt = clock.wallMs();
            const double bareBuiltCpu = clock.cpuMs();
            section(counted ? "Organisation pad, first paint floor" : nullptr,
                    [&] { showUntilPainted(&bare->view, bare->view.viewport()); });
            (indexed ? openFloor : unindexedOpenFloor).add(clock.wallMs(), clock.cpuMs());
            (indexed ? paintFloor : unindexedPaintFloor).add(clock.wallMs() - bareBuilt, clock.cpuMs() - bareBuiltCpu);
            bare.reset();
            QCoreApplication::processEvents();
        }
    }

    // Processes window, as it opens and with its boxes left to Qt, which measures every row.
    Times processes, everyRow;
    for (int run = 0; run < runs; ++run) {
        for (const bool sized : {true, false}) {
            QCoreApplication::processEvents();
            Stopwatch clock;
            auto window = std::make_unique<frmProcess>();
            if (!sized)
                qDeleteAll(window->findChildren<QObject *>(QStringLiteral("widestRowSizer")));
            showUntilPainted(window.get(), window.get());
            (sized ? processes : everyRow).add(clock.wallMs(), clock.cpuMs());
            window.reset();
            QCoreApplication::processEvents();
        }
    }

    for (const bool cpu : {false, true}) {
        const auto of = [cpu](const Times &t) { return median(cpu ? t.cpu : t.wall); };
        std::printf("\nmedians of %d runs, %s\n", runs, cpu ? "processor time of the program's thread" : "wall time");
        printSummaryLine("Organisation pad, open to first paint", of(open), of(openFloor));
        printSummaryLine("Organisation pad, first paint alone", of(paint), of(paintFloor));
        printSummaryLine("Organisation pad, open, floor without index", of(open), of(unindexedOpenFloor));
        printSummaryLine("Organisation pad, paint, floor without index", of(paint), of(unindexedPaintFloor));
        printSummaryLine("Organisation pad, open, tree index (as before)", of(treeOpen), of(openFloor));
        printSummaryLine("Organisation pad, paint, tree index (as before)", of(treePaint), of(paintFloor));
        std::printf("%-44s %10.1f ms\n", "Processes window, first open", of(processes));
        std::printf("%-44s %10.1f ms\n", "Processes window, every row measured", of(everyRow));
    }
    return 0;
}
