// The diagram control against a bare QGraphicsScene holding the same items: a drawing of 2,000
// symbols and 3,000 links is built, rendered to an image, walked reading every member (what a
// pad's save does) and half of it removed during a walk.
//
// A key press moving a large selection (every symbol, as a rubber band round the whole drawing
// takes them, and every other row of them) is timed on the shown, zoomed-out drawing until it has
// painted, against its floor: the same move of the same symbols without the check that they cover
// no other symbol. The two are run in turns and their medians printed as one line each.
//
//   build-<you>/bench/diagram_bench --benchmark_counters_tabular=true
//   bench/callgrind_ratios.py build-<you>/bench/diagram_bench --benchmark_filter=KeyMove

#include "callgrindsection.h"
#include "meantimereporter.h"
#include "mediantime.h"

#include "platform/diagram/diagramcontrol.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zerv;

namespace {

// Builds one fixed drawing, a grid of 50 columns by 40 rows, both in the diagram control and as
// plain scene items, and times the same work on each. The small index helpers give both builders
// the same names, places and link ends, so the two sides stay comparable. Benchmarks that consume
// or freshly need a drawing rebuild it with the clock paused, while the walks reuse one. Key moves
// run on a shown control whose press counter alternates the direction. After the registered
// benchmarks, main times key moves and their floor again in turns for the summary.
constexpr int SymbolCount = 2000;
// The first 1,999 links join consecutive symbols and the other 1,001 go down a row. Above 3,949
// links the lower end would pass the last symbol.
constexpr int LinkCount = 3000;
constexpr int Columns = 50;
constexpr int SymbolWidth = 120;
constexpr int SymbolHeight = 60;
// The steps exceed the symbol size by 40 both ways, so a key step of 10 on alternate rows does not
// make symbols overlap.
constexpr int StepX = 160;
constexpr int StepY = 100;
constexpr qreal RenderScale = 0.4; // text still drawn at this size

const char *const SymbolClasses[] = {"Generic Rectangle", "Supplier",     "Process",
                                     "Generic Circle",    "KPI Economic", "Internal Dept"};
const char *const LinkClasses[] = {"Generic Relation", "Red Line", "Internal Comms", "doubleline"};

// Symbol 7 is "Department 0007". The names are unique, which matters because link ends refer to
// symbols by this text.
QString symbolName(int i)
{
    return QStringLiteral("Department %1").arg(i, 4, 10, QLatin1Char('0'));
}

// Symbol 57 is in column 7 of row 1, at (1120, 100).
QPoint symbolPlace(int i)
{
    return QPoint((i % Columns) * StepX, (i / Columns) * StepY);
}

// Link k joins these two symbols: neighbours along a row, then each symbol to the one below.
QPair<int, int> linkEnds(int k)
{
    // The run does not stop at a row's end: link 49 joins symbol 49, the last of row 0, to symbol
    // 50, the first of row 1.
    if (k < SymbolCount - 1)
        return {k, k + 1};
    // Link 1999 gives i = 0 and joins symbols 0 and 50; the last link, 2999, joins 1000 and 1050.
    const int i = k - (SymbolCount - 1);
    return {i, i + Columns};
}

// Symbols go in before links, because the links name their ends by symbol text.
void buildControl(DiagramControl &control)
{
    for (int i = 0; i < SymbolCount; ++i) {
        const QPoint p = symbolPlace(i);
        DiagramSymbolDef def;
        def.className = SymbolClasses[i % 6];
        def.text = symbolName(i);
        def.userName = def.text;
        // Symbol ids run from 1 to 2000 and link ids start at 100000, so the two ranges do not
        // meet.
        def.userId = i + 1;
        def.left = p.x();
        def.top = p.y();
        def.width = SymbolWidth;
        def.height = SymbolHeight;
        control.addSymbol(def);
    }
    // Ends named by text with running numbers, as the pads' drawers pass them.
    for (int k = 0; k < LinkCount; ++k) {
        const auto [from, to] = linkEnds(k);
        DiagramLinkDef def;
        def.className = LinkClasses[k % 4];
        def.userName = symbolName(from) + QLatin1Char(' ') + QString::number(k + 1);
        def.userId = 100000 + k;
        // Made by the same function as the symbol's text, so the two match exactly. Both ends of a
        // link carry its number, counted from 1.
        def.source = {symbolName(from), k + 1};
        def.destination = {symbolName(to), k + 1};
        control.addLink(def);
    }
}

QImage renderTarget(const QRectF &source)
{
    // Rounded up so that a partial pixel at the right or bottom edge is kept. A source of about
    // 8000 by 4000 gives an image of about 3200 by 1600.
    QImage image(qCeil(source.width() * RenderScale), qCeil(source.height() * RenderScale), QImage::Format_RGB32);
    // A new QImage has undefined contents until it is filled.
    image.fill(Qt::white);
    return image;
}

// The floor: plain Qt items, a rectangle with a text child per symbol and a line per link.
struct BareDrawing
{
    // The scene owns the items added to it and deletes those still in it when it is destroyed; the
    // vectors below only point at them.
    QGraphicsScene scene;
    std::vector<QGraphicsRectItem *> boxes;
    std::vector<QGraphicsLineItem *> lines;
    std::vector<std::vector<int>> linesOf; // per box, its lines

    // Meant for one call on a fresh drawing: boxes and lines are appended, and the link indices
    // assume that both start empty.
    void build()
    {
        const QPen boxPen(QColor(0x2f, 0x5d, 0x8a), 1.5);
        const QBrush boxBrush(QColor(0xea, 0xf2, 0xfb));
        const QPen linePen(QColor(0x37, 0x47, 0x4f), 1.5);
        boxes.reserve(SymbolCount);
        // Gives each box an empty list up front, since the link loop indexes this vector directly.
        linesOf.assign(SymbolCount, {});
        for (int i = 0; i < SymbolCount; ++i) {
            // The rectangle starts at its own origin and setPos places it, so the text child's
            // position is relative to the box.
            auto *box = scene.addRect(0, 0, SymbolWidth, SymbolHeight, boxPen, boxBrush);
            box->setPos(symbolPlace(i));
            box->setData(0, i + 1);
            box->setData(1, QString::fromLatin1(SymbolClasses[i % 6]));
            box->setData(2, symbolName(i));
            // Lines keep the default level 0 and run from centre to centre, so the boxes cover
            // their ends.
            box->setZValue(1);
            // The box is the text's parent: the text moves with it and is deleted with it.
            auto *text = new QGraphicsSimpleTextItem(symbolName(i), box);
            text->setPos(8, 22);
            boxes.push_back(box);
        }
        lines.reserve(LinkCount);
        for (int k = 0; k < LinkCount; ++k) {
            const auto [from, to] = linkEnds(k);
            const QPointF centre(SymbolWidth / 2.0, SymbolHeight / 2.0);
            // The centre offset is (60, 30), so link 0 runs from (60, 30) to (220, 30).
            const QPointF a = QPointF(symbolPlace(from)) + centre;
            const QPointF b = QPointF(symbolPlace(to)) + centre;
            auto *line = scene.addLine(QLineF(a, b), linePen);
            line->setData(0, 100000 + k);
            line->setData(1, QString::fromLatin1(LinkClasses[k % 4]));
            // The ends are stored as indices into boxes, which the walk uses to reach the symbols'
            // data.
            line->setData(2, from);
            line->setData(3, to);
            lines.push_back(line);
            linesOf[from].push_back(k);
            linesOf[to].push_back(k);
        }
    }
};

void BM_ControlBuild(benchmark::State &state)
{
    for (auto _ : state) {
        // Constructing the empty control is left out of the time; only filling it counts.
        state.PauseTiming();
        auto control = std::make_unique<DiagramControl>();
        state.ResumeTiming();
        buildControl(*control);
        benchmark::DoNotOptimize(control->linkCount());
        state.PauseTiming();
        control.reset();
        // Events still queued after the control is gone are handled here, so they do not run in
        // the next round's timed part.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_BareSceneBuild(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareDrawing>();
        state.ResumeTiming();
        bare->build();
        benchmark::DoNotOptimize(bare->lines.size());
        state.PauseTiming();
        // Deleting the scene with its items is not part of the build, so it happens while the
        // clock is paused.
        bare.reset();
        state.ResumeTiming();
    }
}

void BM_ControlRender(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new control for each round, so every timed render is the first one of its drawing.
        auto control = std::make_unique<DiagramControl>();
        buildControl(*control);
        const QRectF source = control->drawingRect();
        QImage image = renderTarget(source);
        state.ResumeTiming();
        QPainter painter(&image);
        control->renderDrawing(&painter, QRectF(0, 0, image.width(), image.height()));
        // Ending the painter before the clock pauses keeps the completion of the drawing in the
        // measured time.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        control.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_BareSceneRender(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareDrawing>();
        bare->build();
        // Leaves a margin of 20 on each side of the items.
        const QRectF source = bare->scene.itemsBoundingRect().adjusted(-20, -20, 20, 20);
        QImage image = renderTarget(source);
        state.ResumeTiming();
        QPainter painter(&image);
        // Shape antialiasing is off in a new painter and has to be asked for when the scene is
        // rendered directly.
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        bare->scene.render(&painter, QRectF(0, 0, image.width(), image.height()), source);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
}

void BM_ControlWalk(benchmark::State &state)
{
    // The walk changes nothing, so one drawing serves all iterations.
    DiagramControl control;
    buildControl(control);
    for (auto _ : state) {
        qint64 sum = 0;
        // nextSymbol takes no argument: the control itself holds the place in the walk.
        for (DiagramSymbol *s = control.firstSymbol(); s; s = control.nextSymbol()) {
            sum += s->className().size() + s->text().size() + s->userName().size() + s->userId();
            sum += s->left() + s->top() + s->right() + s->bottom() + s->isSelected();
        }
        for (DiagramLink *l = control.firstLink(); l; l = control.nextLink()) {
            sum += l->className().size() + l->text().size() + l->userName().size() + l->userId();
            sum += l->source()->text().size() + l->destination()->text().size();
            sum += l->source()->className().size() + l->destination()->className().size();
        }
        // The sum has no meaning of its own; it makes every value read count as used, so the reads
        // cannot be dropped.
        benchmark::DoNotOptimize(sum);
    }
}

void BM_BareSceneWalk(benchmark::State &state)
{
    BareDrawing bare;
    bare.build();
    for (auto _ : state) {
        qint64 sum = 0;
        for (QGraphicsRectItem *box : bare.boxes) {
            const QRectF r = box->sceneBoundingRect();
            // The cast and first() hold because build gives each box exactly one child, its text.
            const auto *text = static_cast<QGraphicsSimpleTextItem *>(box->childItems().first());
            sum += box->data(1).toString().size() + text->text().size() + box->data(2).toString().size();
            // The bounding rectangle includes half the pen's width on each side, which cancels in
            // the sum: box 0 gives -0.75 - 0.75 + 120.75 + 60.75 = 180.
            sum += box->data(0).toInt() + qRound(r.left() + r.top() + r.right() + r.bottom()) + box->isSelected();
        }
        for (QGraphicsLineItem *line : bare.lines) {
            const auto *from = bare.boxes[size_t(line->data(2).toInt())];
            const auto *to = bare.boxes[size_t(line->data(3).toInt())];
            sum += line->data(1).toString().size() + line->data(0).toInt();
            sum += from->data(2).toString().size() + to->data(2).toString().size();
            sum += from->data(1).toString().size() + to->data(1).toString().size();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ControlRemoveHalfDuringWalk(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto control = std::make_unique<DiagramControl>();
        buildControl(*control);
        // Events left over from building are handled before the clock starts.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        int n = 0;
        for (DiagramSymbol *s = control->firstSymbol(); s; s = control->nextSymbol()) {
            // Takes the second, fourth and so on, 1,000 of the 2,000 symbols. The walk must go on
            // from a symbol that has just been removed, which is the case being timed.
            if (n++ % 2 == 1)
                control->removeSymbol(s);
        }
        QCoreApplication::processEvents(); // the removed items are deleted here
        benchmark::DoNotOptimize(control->symbolCount());
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}

void BM_BareSceneRemoveHalfDuringWalk(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareDrawing>();
        bare->build();
        state.ResumeTiming();
        for (size_t i = 0; i < bare->boxes.size(); ++i) {
            if (i % 2 == 0)
                continue;
            // A line sits in the lists of both its ends, and both may be removed. Link 2000 joins
            // symbols 1 and 51: box 1 deletes it and clears its slot, and box 51 then finds null
            // and passes over it.
            for (int k : bare->linesOf[i]) {
                if (QGraphicsLineItem *line = bare->lines[size_t(k)]) {
                    // removeItem hands the item back to the caller, who has to delete it.
                    bare->scene.removeItem(line);
                    delete line;
                    bare->lines[size_t(k)] = nullptr;
                }
            }
            bare->scene.removeItem(bare->boxes[i]);
            delete bare->boxes[i];
            // Slots are cleared and not erased, so the indices in linesOf and in the loop stay
            // valid.
            bare->boxes[i] = nullptr;
        }
        benchmark::DoNotOptimize(bare->scene.items().size());
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
}

// The drawing on the screen, zoomed out to show it whole, with a selection to move by the keys.
struct MovedSelection
{
    // The values travel as benchmark arguments and are cast back in BM_KeyMove.
    enum Kind { EverySymbol, EveryOtherRow };

    explicit MovedSelection(Kind kind)
    {
        control.resize(1400, 900);
        buildControl(control);
        // Clear of the drawing's edge, where a move up would stop.
        for (DiagramSymbol *symbol : control.symbols())
            symbol->moveTo(symbol->left() + 100, symbol->top() + 100);
        control.setZoomLevel(-11);
        // The control must be visible to paint at all; handling the events here keeps the first
        // painting out of the timed moves.
        control.show();
        QCoreApplication::processEvents();
        for (DiagramSymbol *symbol : control.symbols()) {
            // Takes off the shift of 100 made above: a top of 300 is row 2 and selected, 200 is
            // row 1 and not. Alternate rows come to 1,000 symbols.
            const int row = (symbol->top() - 100) / StepY;
            symbol->setSelected(kind == EverySymbol || row % 2 == 0);
        }
        control.view()->setFocus();
        // Paints the new selection now, so that the first timed press does not pay for it.
        QCoreApplication::processEvents();
    }

    // Down, then Up back, so the drawing stays where it was.
    Qt::Key nextKey() { return (++presses % 2) ? Qt::Key_Down : Qt::Key_Up; }

    // As the user presses the key, until the drawing has painted.
    void press()
    {
        // Asked for once and used for both events; a second call would advance the counter and
        // release a different key.
        const Qt::Key key = nextKey();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take the event over, so a local object
        // will do.
        QCoreApplication::sendEvent(control.view(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(control.view(), &up);
        QCoreApplication::processEvents();
    }

    // The floor: the selected symbols moved by the key's step through the control, as the key
    // moves them, with nothing checked, until the drawing has painted.
    void moveAlone()
    {
        // Shares the counter with press(). When the two are called in turns on a fresh drawing,
        // press() gets every Down and this gets every Up, and each pair ends where it began.
        const int step = nextKey() == Qt::Key_Down ? 10 : -10;
        for (DiagramSymbol *symbol : control.selectedSymbols())
            symbol->moveTo(symbol->left(), symbol->top() + step);
        // Needs a selection that is not empty, which both kinds provide.
        control.view()->ensureVisible(QRectF(control.selectedSymbol()->bounds()));
        QCoreApplication::processEvents();
    }

    DiagramControl control;
    // Raised before it is tested, so the first move is Down and the second Up.
    int presses = 0;
};

// One source for the benchmark's label, the instruction dump's and the summary line's, so they
// agree. The returned literals last as long as the program.
const char *keyMoveLabel(MovedSelection::Kind kind, bool floor)
{
    if (kind == MovedSelection::EverySymbol)
        return floor ? "Key move, every symbol floor" : "Key move, every symbol";
    return floor ? "Key move, every other row floor" : "Key move, every other row";
}

void BM_KeyMove(benchmark::State &state)
{
    const auto kind = MovedSelection::Kind(state.range(0));
    const bool floor = state.range(1) != 0;
    // Built before the loop, so neither the time nor the instruction count includes setting up the
    // drawing.
    MovedSelection drawing(kind);
    state.SetLabel(keyMoveLabel(kind, floor));
    for (auto _ : state)
        callgrindSection(keyMoveLabel(kind, floor), [&] { floor ? drawing.moveAlone() : drawing.press(); });
}

// The two in turns on one drawing, so that a busy machine slows both alike.
void printKeyMoveLines()
{
    // An unset, unreadable, zero or negative value falls back to 15.
    const int runs = qEnvironmentVariableIntValue("BENCH_ITERATIONS") > 0
                         ? qEnvironmentVariableIntValue("BENCH_ITERATIONS")
                         : 15;
    std::printf("\nmedians of %d key presses, each until painted, floor in turns\n", runs);
    for (const auto kind : {MovedSelection::EverySymbol, MovedSelection::EveryOtherRow}) {
        // The selection is made in the constructor, so each kind needs a drawing of its own.
        MovedSelection drawing(kind);
        std::vector<double> press;
        std::vector<double> floor;
        for (int i = 0; i < runs; ++i) {
            press.push_back(timeIt([&] { drawing.press(); }));
            floor.push_back(timeIt([&] { drawing.moveAlone(); }));
        }
        printSummaryLine(keyMoveLabel(kind, false), median(press), median(floor));
    }
}

} // namespace

// The product of the two lists gives four runs: each selection with the key press (0) and with its
// floor (1).
BENCHMARK(BM_KeyMove)
    ->ArgsProduct({{MovedSelection::EverySymbol, MovedSelection::EveryOtherRow}, {0, 1}})
    ->Iterations(iterationsOr(20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlRemoveHalfDuringWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSceneRemoveHalfDuringWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Only a default: a platform already set in the environment is kept. It has to be in place
    // before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so anything left is unknown and ends the
    // program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The summary does its own timing whatever benchmarks were selected; any non-empty
    // BENCH_NO_SUMMARY leaves it out.
    if (qEnvironmentVariableIsEmpty("BENCH_NO_SUMMARY"))
        printKeyMoveLines();
    return 0;
}
