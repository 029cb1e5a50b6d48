// Where symbols can stand: the view opens at the drawing's origin, the user's moves and resizes
// stop at its left and top edge, and new symbols find a place nothing else covers.

#include "diagramtesthelpers.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

QPointF viewTopLeft(const DiagramControl &control)
{
    return control.view()->mapToScene(QPoint(0, 0));
}

TEST(DiagramPlaceTest, ViewShowsTheDrawingFromItsOriginAlsoZoomedOut)
{
    auto control = makeControl();
    addBox(*control, "A", 1, 360, 160);
    addBox(*control, "B", 2, 360, 360);
    control->redraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(control->horizontalOrigin(), 0);
    EXPECT_EQ(control->verticalOrigin(), 0);
    for (int i = 0; i < 4; ++i) {
        control->zoomOut();
        QCoreApplication::processEvents();
        EXPECT_GE(viewTopLeft(*control).x(), -0.5) << "zoom step " << i;
        EXPECT_GE(viewTopLeft(*control).y(), -0.5) << "zoom step " << i;
    }
    // A symbol drawn left of the origin widens the drawing so that it can be reached.
    addBox(*control, "Far", 3, -300, -200);
    control->redraw();
    EXPECT_LE(control->view()->sceneRect().left(), -300);
    EXPECT_LE(control->view()->sceneRect().top(), -200);
}

TEST(DiagramPlaceTest, MovesAndResizesStopAtTheDrawingsEdge)
{
    auto control = makeControl();
    DiagramSymbol *a = addBox(*control, "A", 1, 40, 60);
    DiagramSymbol *b = addBox(*control, "B", 2, 200, 30);
    DiagramSymbol *c = addBox(*control, "C", 3, 40, 300);
    control->redraw();
    QCoreApplication::processEvents();
    Mouse mouse(*control);

    // Dragged far up and left, the pair stops as its nearer member meets each edge.
    a->setSelected(true);
    b->setSelected(true);
    mouse.drag(mouse.centre(a), mouse.centre(a) - QPoint(300, 300));
    EXPECT_EQ(a->bounds().topLeft(), QPoint(DiagramControl::PlaceEdge, 31));
    EXPECT_EQ(b->bounds().topLeft(), QPoint(161, DiagramControl::PlaceEdge));

    // A left or top handle dragged past the edge stops there too.
    control->deselectAll();
    c->setSelected(true);
    const QPoint leftHandle = mouse.at(QPointF(c->left(), c->top() + c->height() / 2.0));
    mouse.drag(leftHandle, leftHandle - QPoint(200, 0));
    EXPECT_EQ(c->bounds(), QRect(DiagramControl::PlaceEdge, 300, 159, 60));

    // A symbol drawn beyond the edge comes back to it when the user moves it.
    DiagramSymbol *far = addBox(*control, "Far", 4, -50, 400);
    control->redraw();
    QCoreApplication::processEvents();
    control->deselectAll();
    mouse.drag(mouse.centre(far), mouse.centre(far) + QPoint(10, 0));
    EXPECT_EQ(far->bounds().topLeft(), QPoint(DiagramControl::PlaceEdge, 400));
}

TEST(DiagramPlaceTest, FreePlaceKeepsClearOfEverySymbolAndOnTheScreen)
{
    auto control = makeControl(QSize(600, 400));
    addBox(*control, "A", 1, 100, 100, QString(), "Generic Rectangle", 80, 80);
    // Free: the place wanted.
    EXPECT_EQ(control->freePlace(QPoint(300, 100), QSize(80, 80)), QPoint(300, 100));
    // Taken: ten more at the same wanted place all find their own, on the screen.
    const QRectF seen = control->view()->mapToScene(control->view()->viewport()->rect()).boundingRect();
    QList<QRect> placed{QRect(100, 100, 80, 80)};
    for (int i = 0; i < 10; ++i) {
        const QPoint at = control->freePlace(QPoint(100, 100), QSize(80, 40));
        const QRect rect(at, QSize(80, 40));
        for (const QRect &other : std::as_const(placed))
            EXPECT_FALSE(rect.intersects(other)) << i;
        EXPECT_GE(rect.left(), DiagramControl::PlaceEdge);
        EXPECT_GE(rect.top(), DiagramControl::PlaceEdge);
        EXPECT_TRUE(seen.contains(QRectF(rect))) << i;
        placed.append(rect);
        addBox(*control, QString("N%1").arg(i), 10 + i, at.x(), at.y(), QString(), "Generic Rectangle", 80, 40);
    }
    // The nearest free place comes first: just below the one taken.
    auto fresh = makeControl(QSize(600, 400));
    addBox(*fresh, "A", 1, 100, 100, QString(), "Generic Rectangle", 80, 80);
    EXPECT_EQ(fresh->freePlace(QPoint(100, 100), QSize(80, 80)), QPoint(100, 200));
    // Never left of or above the edge, even when the symbol wanted there is at the edge.
    addBox(*fresh, "Edge", 2, 1, 1, QString(), "Generic Rectangle", 80, 80);
    const QPoint atEdge = fresh->freePlace(QPoint(1, 1), QSize(80, 80));
    EXPECT_GE(atEdge.x(), DiagramControl::PlaceEdge);
    EXPECT_GE(atEdge.y(), DiagramControl::PlaceEdge);
    EXPECT_NE(atEdge, QPoint(1, 1));
}

// A symbol dropped so that it would cover another (their boxes overlap by more than the margin,
// also one wholly inside the other) goes on to the nearest place where it covers nothing; a touch
// and symbols moved together keep where the drop put them. Nothing goes past the drawing's edge.
TEST(DiagramPlaceTest, ADropThatWouldCoverASymbolTakesTheNearestPlaceWhereItCoversNothing)
{
    struct Case
    {
        const char *name;
        QRect other;   // the symbol already there
        QPoint dropAt; // where the drag puts the dragged box's top left
        bool moves;    // whether the drop is moved on
    };
    const int m = DiagramControl::CoverMargin;
    const Case cases[] = {
        {"one unit beside", QRect(300, 200, 120, 60), QPoint(301, 201), true},
        {"half over", QRect(300, 200, 120, 60), QPoint(360, 230), true},
        {"touching by the margin", QRect(300, 200, 120, 60), QPoint(420 - m, 200), false},
        {"wholly inside a larger box", QRect(280, 180, 200, 100), QPoint(300, 200), true},
        {"holding a smaller box whole", QRect(320, 210, 40, 20), QPoint(300, 200), true},
        {"onto one at the edge", QRect(1, 1, 120, 60), QPoint(1, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl();
        addBox(*control, "Other", 1, c.other.left(), c.other.top(), QString(), "Generic Rectangle", c.other.width(),
               c.other.height());
        DiagramSymbol *dragged = addBox(*control, "Dragged", 2, 500, 450);
        control->redraw();
        QCoreApplication::processEvents();
        EventLog log(*control);
        Mouse mouse(*control);
        const QPoint start = mouse.centre(dragged);
        const QPoint offset = c.dropAt - dragged->bounds().topLeft();
        mouse.drag(start, mouse.at(QRectF(dragged->bounds()).center() + offset));
        const QRect dropped(c.dropAt, dragged->bounds().size());
        if (c.moves) {
            EXPECT_NE(dragged->bounds().topLeft(), c.dropAt);
            EXPECT_FALSE(dragged->bounds().intersects(c.other));
            EXPECT_GE(dragged->left(), DiagramControl::PlaceEdge);
            EXPECT_GE(dragged->top(), DiagramControl::PlaceEdge);
            // Near the drop: within a step of the symbol's own size.
            EXPECT_LE(std::abs(dragged->left() - c.dropAt.x()), 2 * dropped.width());
            EXPECT_LE(std::abs(dragged->top() - c.dropAt.y()), 2 * dropped.height());
        } else {
            EXPECT_EQ(dragged->bounds(), dropped);
        }
        EXPECT_EQ(log.lines().filter("moved"), QStringList{"moved Dragged"});
    }

    // Two symbols moved together keep their places towards one another, even overlapping, where
    // they cover nothing else.
    auto control = makeControl();
    DiagramSymbol *a = addBox(*control, "A", 1, 100, 100);
    DiagramSymbol *b = addBox(*control, "B", 2, 150, 120);
    control->redraw();
    QCoreApplication::processEvents();
    a->setSelected(true);
    b->setSelected(true);
    Mouse mouse(*control);
    mouse.drag(mouse.centre(a), mouse.centre(a) + QPoint(200, 150));
    EXPECT_EQ(b->bounds().topLeft() - a->bounds().topLeft(), QPoint(50, 20));

    // A symbol placed by code where another stands takes the nearest free place.
    DiagramSymbol *placed = control->placeSymbol(
        {"Generic Rectangle", "New", QString(), 3, a->left(), a->top(), 120, 60});
    EXPECT_FALSE(placed->bounds().intersects(a->bounds()));
    EXPECT_FALSE(placed->bounds().intersects(b->bounds()));
}

// A symbol dropped a little aside, over its own kin (its status dot, its twin), stays where it is
// dropped; over any other symbol it goes on to a free place.
TEST(DiagramPlaceTest, ASymbolsOwnKinNeverPushesItAside)
{
    struct Case
    {
        const char *name;
        QRect other;
        const char *otherKin;
        bool moves;
    };
    const Case cases[] = {
        {"its status dot", QRect(600, 450, 20, 20), "Margin", false},
        {"its twin", QRect(500, 450, 80, 40), "Margin", false},
        {"another's dot", QRect(600, 450, 20, 20), "Sales", true},
        {"a symbol of no kin", QRect(600, 450, 20, 20), "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl();
        DiagramSymbol *other = addBox(*control, "Other", 1, c.other.left(), c.other.top(), QString(),
                                      "Generic Rectangle", c.other.width(), c.other.height());
        other->setKin(c.otherKin);
        DiagramSymbol *dragged = addBox(*control, "Margin", 2, 500, 450, QString(), "Generic Rectangle", 80, 40);
        dragged->setKin("Margin");
        control->redraw();
        QCoreApplication::processEvents();
        Mouse mouse(*control);
        const QPoint dropAt(530, 450);
        mouse.drag(mouse.centre(dragged), mouse.at(QRectF(dragged->bounds()).center() + QPointF(30, 0)));
        if (c.moves)
            EXPECT_FALSE(dragged->bounds().intersects(other->bounds()));
        else
            EXPECT_EQ(dragged->bounds().topLeft(), dropAt);
    }
}

// A symbol resized over another keeps its new size and goes on to the nearest place where it
// covers nothing; grown only to touch it, it stays.
TEST(DiagramPlaceTest, ASymbolResizedOverAnotherTakesTheNearestFreePlace)
{
    struct Case
    {
        const char *name;
        int rightTo; // where the right handle is dragged to
        bool moves;
    };
    const Case cases[] = {
        {"grown over the other", 360, true},
        {"grown round the other", 460, true},
        {"grown to touch it", 300 + DiagramControl::CoverMargin, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto control = makeControl();
        DiagramSymbol *grown = addBox(*control, "Grown", 1, 100, 100);
        DiagramSymbol *other = addBox(*control, "Other", 2, 300, 110, QString(), "Generic Rectangle", 80, 40);
        control->redraw();
        QCoreApplication::processEvents();
        grown->setSelected(true);
        EventLog log(*control);
        Mouse mouse(*control);
        const QPoint handle = mouse.at(QPointF(grown->left() + grown->width(), grown->top() + grown->height() / 2.0));
        mouse.drag(handle, mouse.at(QPointF(c.rightTo, grown->top() + grown->height() / 2.0)));
        const QSize size(c.rightTo - 100, 60);
        EXPECT_EQ(grown->bounds().size(), size);
        if (c.moves) {
            EXPECT_FALSE(grown->bounds().intersects(other->bounds()));
            EXPECT_LE(std::abs(grown->top() - 100), 2 * size.height());
        } else {
            EXPECT_EQ(grown->bounds().topLeft(), QPoint(100, 100));
        }
        EXPECT_EQ(other->bounds(), QRect(300, 110, 80, 40));
        EXPECT_EQ(log.lines().filter("moved"), QStringList{"moved Grown"});
    }
}

TEST(DiagramPlaceTest, FreePlaceTowardsAnEdgePassesWhatStandsInTheWay)
{
    auto control = makeControl();
    addBox(*control, "A", 1, 100, 100, QString(), "Generic Rectangle", 80, 80);
    addBox(*control, "B", 2, 150, 200, QString(), "Generic Rectangle", 80, 80);
    const QSize block(200, 100);
    EXPECT_EQ(control->freePlaceTowards(QPoint(400, 100), block, Qt::BottomEdge), QPoint(400, 100)) << "free";
    EXPECT_EQ(control->freePlaceTowards(QPoint(50, 90), block, Qt::BottomEdge), QPoint(50, 280));
    EXPECT_EQ(control->freePlaceTowards(QPoint(50, 150), block, Qt::TopEdge), QPoint(50, 0));
    EXPECT_EQ(control->freePlaceTowards(QPoint(50, 150), block, Qt::RightEdge), QPoint(230, 150));
    // No room before the 16 bits of a place run out.
    addBox(*control, "Edge", 3, 0, 32600, QString(), "Generic Rectangle", 400, 100);
    EXPECT_EQ(control->freePlaceTowards(QPoint(0, 32550), block, Qt::BottomEdge), std::nullopt);
}

} // namespace
