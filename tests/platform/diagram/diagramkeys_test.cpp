// The drawing by the keyboard: arrows select a symbol and move it, Ctrl and the arrows go on to
// the nearest symbol that way, Shift+F10 and the Menu key raise the right click of what is
// selected, with the pop-up placed beside it.

#include "diagramtesthelpers.h"

#include "platform/diagram/diagramsymbol.h"
#include "platform/menupoint.h"

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

class DiagramKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control = makeControl();
        addBox(*control, "Title", DiagramTitleKeyUserId + 1, 0, 0);
        a = addBox(*control, "A", 1, 40, 100);
        b = addBox(*control, "B", 2, 300, 100);
        c = addBox(*control, "C", 3, 40, 300);
        control->redraw();
        control->view()->setFocus();
        QCoreApplication::processEvents();
        log = std::make_unique<EventLog>(*control);
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(control->view(), Qt::Key(key), mods);
    }
    QString selected() const
    {
        DiagramSymbol *s = control->selectedSymbol();
        return s ? s->text() : QStringLiteral("none");
    }

    std::unique_ptr<DiagramControl> control;
    std::unique_ptr<EventLog> log;
    DiagramSymbol *a = nullptr;
    DiagramSymbol *b = nullptr;
    DiagramSymbol *c = nullptr;
};

} // namespace

TEST_F(DiagramKeysTest, ArrowsSelectAndMoveTheSymbol)
{
    press(Qt::Key_Down);
    EXPECT_EQ(selected(), "A") << "the first in reading order, past the title";
    EXPECT_EQ(a->bounds().topLeft(), QPoint(40, 100));
    press(Qt::Key_Right);
    EXPECT_EQ(a->bounds().topLeft(), QPoint(50, 100));
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(a->bounds().topLeft(), QPoint(50, 101));
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(selected(), "B");
    press(Qt::Key_Left, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selected(), "C");
    press(Qt::Key_Up, Qt::ControlModifier);
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(selected(), "A") << "nothing further up: the selection stays";
    EXPECT_EQ(log->lines(), QStringList({"moved A", "moved A"}));
    EXPECT_EQ(b->bounds().topLeft(), QPoint(300, 100));
}

TEST_F(DiagramKeysTest, SymbolsMovedTogetherStopTogetherAtTheEdge)
{
    Mouse mouse(*control);
    mouse.click(mouse.centre(a));
    mouse.click(mouse.centre(b), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(control->selectedSymbolCount(), 2);
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(a->bounds().topLeft(), QPoint(DiagramControl::PlaceEdge, 100));
    EXPECT_EQ(b->left() - a->left(), 260) << "kept their places towards one another, as a drag does";
}

TEST_F(DiagramKeysTest, AReadOnlyDrawingIsOnlyWalked)
{
    control->setReadOnly(true);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(a->bounds().topLeft(), QPoint(40, 100));
    EXPECT_EQ(log->lines(), QStringList());
}

TEST_F(DiagramKeysTest, MenuKeysRaiseTheRightClickOfTheSelection)
{
    QPoint at;
    QObject::connect(control.get(), &DiagramControl::symbolClicked, control.get(),
                     [&at](DiagramSymbol *, int) { at = popupMenuPoint(); });
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}, {"Menu", Qt::Key_Menu, Qt::NoModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        log->clear();
        control->deselectAll();
        press(k.key, k.mods);
        press(Qt::Key_Right, Qt::ControlModifier);
        press(Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(selected(), "B");
        press(k.key, k.mods);
        EXPECT_EQ(log->lines(), QStringList({"background 2", "click B 2"}));
        QGraphicsView *view = control->view();
        EXPECT_EQ(at, view->viewport()->mapToGlobal(view->mapFromScene(QRectF(b->bounds()).center())));
    }
}
