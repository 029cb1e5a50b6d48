#include "diagramtesthelpers.h"

#include "platform/diagram/diagramlink.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace zerv::test {

// A drawing cleared once the scene has indexed it: everything goes, the index stays the scene's
// own and the control draws again at once.
TEST(DiagramClear, ClearsAnIndexedDrawing)
{
    auto control = makeControl();
    for (int i = 0; i < 2000; ++i)
        addBox(*control, QString("S%1").arg(i), i + 1, (i % 50) * 160, (i / 50) * 100);
    for (int i = 0; i + 1 < 2000; ++i) {
        DiagramLinkSpec spec;
        spec.className = "Generic Relation";
        spec.source = {QString("S%1").arg(i), 0};
        spec.destination = {QString("S%1").arg(i + 1), 0};
        control->addLink(spec);
    }
    control->redraw();
    QCoreApplication::processEvents();
    const QGraphicsScene::ItemIndexMethod method = control->scene()->itemIndexMethod();
    control->clear();
    EXPECT_EQ(control->symbolCount(), 0);
    EXPECT_EQ(control->scene()->items().size(), 0);
    EXPECT_EQ(control->scene()->itemIndexMethod(), method);
    addBox(*control, "Again", 1, 0, 0);
    EXPECT_TRUE(control->symbolExists("Again"));
}

// A link taken away is gone for the user at once (not drawn, not hit) and leaves the scene when
// the event loop turns; a clear in between still leaves the scene empty.
TEST(DiagramClear, RemovedLinkIsGoneAtOnceAndLeavesTheSceneAtThePurge)
{
    auto control = makeControl();
    addBox(*control, "A", 1, 0, 0);
    addBox(*control, "B", 2, 400, 0);
    DiagramLink *link = addLinkByName(*control, "A", "B");
    QCoreApplication::processEvents();
    const QPointF middle(260, 30);
    const auto linksAt = [&] {
        int n = 0;
        for (QGraphicsItem *item : control->scene()->items(QRectF(middle - QPointF(4, 4), QSizeF(8, 8))))
            n += item->type() == DiagramLink::Type && item->isVisible();
        return n;
    };
    ASSERT_EQ(linksAt(), 1);
    control->removeLink(link);
    EXPECT_EQ(linksAt(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(control->scene()->items().size(), 2);

    control->removeLink(addLinkByName(*control, "B", "A"));
    control->clear();
    EXPECT_EQ(control->scene()->items().size(), 0);
    QCoreApplication::processEvents();
}

} // namespace zerv::test
