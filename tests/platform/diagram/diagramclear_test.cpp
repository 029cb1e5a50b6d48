#include "diagramtesthelpers.h"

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

} // namespace zerv::test
