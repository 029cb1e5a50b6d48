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
        DiagramLinkDef def;
        def.className = "Generic Relation";
        def.source = {QString("S%1").arg(i), 0};
        def.destination = {QString("S%1").arg(i + 1), 0};
        control->addLink(def);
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

// Links taken away together leave each symbol's links, their order and the lines of those left
// between the same two symbols as taking them one by one does.
TEST(DiagramClear, LinksRemovedTogetherLeaveWhatRemovingEachLeaves)
{
    struct Drawn
    {
        std::unique_ptr<DiagramControl> control = makeControl();
        QList<DiagramLink *> links;
    };
    const auto draw = [] {
        Drawn d;
        addBox(*d.control, "A", 1, 0, 0);
        addBox(*d.control, "B", 2, 400, 0);
        addBox(*d.control, "C", 3, 0, 300);
        // Links of other classes between the same two symbols are drawn side by side.
        const QList<QStringList> links = {{"A", "B", "Generic Relation"}, {"A", "B", "Second"},
                                          {"B", "A", "Generic Relation"}, {"A", "C", "Generic Relation"},
                                          {"C", "B", "Generic Relation"}, {"A", "B", "Third"}};
        for (const QStringList &l : links)
            d.links.append(addLinkByName(*d.control, l.at(0), l.at(1), l.at(2)));
        return d;
    };
    Drawn each = draw();
    Drawn together = draw();
    auto other = makeControl();
    addBox(*other, "X", 1, 0, 0);
    addBox(*other, "Y", 2, 400, 0);
    DiagramLink *foreign = addLinkByName(*other, "X", "Y");
    for (int i : {0, 2, 3})
        EXPECT_TRUE(each.control->removeLink(each.links.at(i)));
    EXPECT_EQ(together.control->removeLinks({together.links.at(0), together.links.at(2), together.links.at(0), nullptr,
                                             foreign, together.links.at(3)}),
              3);
    EXPECT_TRUE(foreign->isOnChart());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(together.links.at(i)->isOnChart(), each.links.at(i)->isOnChart()) << i;
        if (each.links.at(i)->isOnChart()) {
            EXPECT_EQ(together.links.at(i)->line(), each.links.at(i)->line()) << i;
        }
    }
    const QList<DiagramSymbol *> symbols = together.control->symbols();
    const QList<DiagramSymbol *> eachSymbols = each.control->symbols();
    for (int s = 0; s < symbols.size(); ++s) {
        QList<int> left;
        QList<int> eachLeft;
        for (DiagramLink *link : symbols.at(s)->links())
            left.append(int(together.links.indexOf(link)));
        for (DiagramLink *link : eachSymbols.at(s)->links())
            eachLeft.append(int(each.links.indexOf(link)));
        EXPECT_EQ(left, eachLeft) << symbols.at(s)->text().toStdString();
    }
    EXPECT_EQ(together.control->links().size(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(together.control->scene()->items().size(), 3 + 3);
}

} // namespace zerv::test
