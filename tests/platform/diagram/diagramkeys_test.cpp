// The drawing by the keyboard: arrows select a symbol and move it, Ctrl and the arrows go on to
// the nearest symbol that way, Shift+F10 and the Menu key raise the right click of what is
// selected, with the pop-up placed beside it; L draws a link, Page Down and Page Up reach the
// links; the drawing shows when it has the keys.

#include "diagramtesthelpers.h"

#include "platform/diagram/diagramsymbol.h"
#include "platform/menupoint.h"

#include <QLineEdit>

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

// With a symbol selected, L begins a link of the link class in force: the arrows, plain or with
// Ctrl, choose its other end from the one chosen so far (never the symbol itself nor the title),
// Return draws it, Escape or another key drops it; the mouse passing meanwhile keeps it.
TEST_F(DiagramKeysTest, LBeginsALinkWhoseOtherEndTheArrowsChoose)
{
    control->setUserLinkClass("Internal Comms");
    press(Qt::Key_Down);
    ASSERT_EQ(selected(), "A");
    log->clear();
    press(Qt::Key_L);
    press(Qt::Key_Return);
    EXPECT_EQ(control->linkCount(), 0) << "no other end chosen yet";
    press(Qt::Key_Right);
    QTest::mouseMove(control->view()->viewport(), QPoint(5, 5));
    press(Qt::Key_Return);
    EXPECT_EQ(log->lines(), QStringList({"drawn A>B Internal Comms id=0"}));
    EXPECT_EQ(selected(), "A");
    EXPECT_EQ(a->bounds().topLeft(), QPoint(40, 100)) << "the arrows chose; they moved nothing";

    // From B on down to C, with Ctrl as without.
    press(Qt::Key_L);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ControlModifier);
    press(Qt::Key_Enter);
    EXPECT_EQ(log->lines().last(), "drawn A>C Internal Comms id=0");

    // Dropped by Escape, by another key (which then does as ever), and the title is no end.
    press(Qt::Key_L);
    press(Qt::Key_Right);
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    press(Qt::Key_L);
    press(Qt::Key_Right);
    press(Qt::Key_Plus);
    press(Qt::Key_Return);
    press(Qt::Key_L);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(control->linkCount(), 2);
    EXPECT_EQ(log->lines().last(), "zoom 3");

    // Read-only: L begins nothing, the arrows only walk.
    control->setReadOnly(true);
    press(Qt::Key_L);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(control->linkCount(), 2);
    EXPECT_EQ(selected(), "C");
}

// Page Down and Page Up go through the links of the selected symbol, each selected as a click on
// it selects it; Shift+F10 then raises its right click, Delete removes it as ever, and the arrows
// go on from it to the symbols. With nothing selected they go through every link.
TEST_F(DiagramKeysTest, PageKeysReachTheLinksOfTheSelectedSymbol)
{
    addLinkByName(*control, "A", "B");
    addLinkByName(*control, "C", "A");
    addLinkByName(*control, "B", "C");
    press(Qt::Key_Down);
    ASSERT_EQ(selected(), "A");
    log->clear();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp})
        press(key);
    EXPECT_EQ(log->lines(),
              QStringList({"link click A>B 1", "link click C>A 1", "link click A>B 1", "link click C>A 1"}));
    EXPECT_EQ(control->selectedSymbolCount(), 0);
    ASSERT_TRUE(control->selectedLink() && control->selectedLink()->isSelected());

    log->clear();
    press(Qt::Key_F10, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(log->lines(), QStringList({"link click C>A 2", "link deleted C>A onChart=0 links=2"}));

    press(Qt::Key_Down);
    ASSERT_EQ(selected(), "A");
    press(Qt::Key_PageDown);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(selected(), "B") << "from the middle of A>B";

    control->deselectAll();
    log->clear();
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    EXPECT_EQ(log->lines(), QStringList({"link click A>B 1", "link click B>C 1"}));
}

// The drawing shows that it has the keys, as a box does: a frame in the highlight colour just
// inside its edge, gone when the focus leaves. F2 and Return leave the keys with the drawing.
TEST_F(DiagramKeysTest, TheDrawingShowsAFrameWhileItHasTheKeys)
{
    QWidget *viewport = control->view()->viewport();
    const QColor highlight = viewport->palette().color(QPalette::Active, QPalette::Highlight);
    const auto edges = [viewport] {
        const QImage shot = viewport->grab().toImage();
        return QList<QColor>({shot.pixelColor(shot.width() / 2, 1), shot.pixelColor(1, shot.height() / 2)});
    };
    ASSERT_TRUE(control->view()->hasFocus());
    EXPECT_EQ(edges(), QList<QColor>({highlight, highlight}));

    press(Qt::Key_Down);
    press(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "Sales");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(a->text(), "Sales");
    EXPECT_TRUE(control->view()->hasFocus());

    QLineEdit other(control.get());
    other.show();
    other.setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(control->view()->hasFocus());
    EXPECT_NE(edges().first(), highlight);
    EXPECT_NE(edges().last(), highlight);
}

// Symbols moved together by a key cover none of their own; one that comes over a symbol outside
// them (a wide one standing from far left) goes on to a free place, the rest keep theirs.
TEST_F(DiagramKeysTest, AMoveByKeyPushesAsideOnlyWhatCoversASymbolOutside)
{
    DiagramSymbol *wide = addBox(*control, "Wide", 4, 1, 460, QString(), "Generic Rectangle", 700, 60);
    DiagramSymbol *over = addBox(*control, "Over", 5, 640, 395);
    DiagramSymbol *beside = addBox(*control, "Beside", 6, 900, 395);
    DiagramSymbol *twin = addBox(*control, "Twin", 7, 960, 400); // overlaps Beside: moved with it
    control->deselectAll();
    for (DiagramSymbol *s : {over, beside, twin})
        s->setSelected(true);
    log->clear();
    press(Qt::Key_Down);
    EXPECT_FALSE(over->bounds().intersects(wide->bounds()));
    EXPECT_EQ(beside->bounds().topLeft(), QPoint(900, 405));
    EXPECT_EQ(twin->bounds().topLeft(), QPoint(960, 410));
    EXPECT_EQ(wide->bounds().topLeft(), QPoint(1, 460));
    EXPECT_EQ(log->lines(), QStringList({"moved Over", "moved Beside", "moved Twin"}));
}

// Escape with nothing under way takes the selection away, as a click on the background does, so
// that the menu keys reach the background; with Ctrl they raise the right double click (a pad's
// second gesture) of what is selected.
TEST_F(DiagramKeysTest, EscapeLeavesTheSelectionAndCtrlRaisesTheRightDoubleClick)
{
    press(Qt::Key_Down);
    press(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    press(Qt::Key_Menu, Qt::ControlModifier);
    press(Qt::Key_Escape);
    EXPECT_EQ(control->selectedSymbolCount(), 0);
    press(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(log->lines(), QStringList({"click A 3", "click A 3", "background 3", "background 2"}));
}

// Ctrl and an arrow take first the symbol standing in the same column (or row) that way, however
// far aside its centre, before one farther on.
TEST_F(DiagramKeysTest, CtrlArrowsTakeTheSymbolInTheSameColumnFirst)
{
    DiagramSymbol *wide = addBox(*control, "Wide", 4, 600, 100, QString(), "Generic Rectangle", 300, 60);
    addBox(*control, "Far Below", 5, 700, 300);
    addBox(*control, "Just Below", 6, 600, 200, QString(), "Generic Rectangle", 60, 60);
    control->deselectAll();
    wide->setSelected(true);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(selected(), "Just Below");
}
