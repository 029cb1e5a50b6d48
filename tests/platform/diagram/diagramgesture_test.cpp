// The user's gestures, driven with mouse and key events on the view: selection, rubber band, move,
// resize, in-place edit, link drawing, the Delete key and its event order, read-only mode, and the
// keys and wheel the pads handle themselves.

#include "diagramtesthelpers.h"

#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Fixture for the gesture tests: a fresh chart of three symbols, each 120 by 60, and one link from
// A to B. A spans x 40 to 160 and y 40 to 100, B stands to its right from x 300, and C below A
// from y 260. The bare scene coordinates in the tests rest on this layout: (600, 500), for
// example, is background because no symbol reaches that far. Moving or resizing these boxes means
// checking those points again.
class DiagramGestureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control = makeControl();
        a = addBox(*control, "A", 1, 40, 40);
        b = addBox(*control, "B", 2, 300, 40);
        c = addBox(*control, "C", 3, 40, 260);
        ab = addLinkByName(*control, "A", "B");
        // The drawing is settled here, with pending events run, so that a gesture starts from a
        // finished layout and a log made later in the test holds only what the test itself causes.
        control->redraw();
        QCoreApplication::processEvents();
    }

    // The open in-place editor (a closed one may linger hidden until the event loop turns).
    QTextEdit *editor() const
    {
        // The editor is looked up among the children of the view's viewport and not kept in a
        // pointer, since every edit may open a new one. The result is null when none is visible,
        // so a test that types must have opened one first.
        for (QTextEdit *edit : control->view()->viewport()->findChildren<QTextEdit *>()) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    std::unique_ptr<DiagramControl> control;
    // These pointers do not own anything: the symbols and the link belong to the chart. Once a
    // test has removed one or cleared the chart, it may be read only until the event loop turns.
    DiagramSymbol *a = nullptr;
    DiagramSymbol *b = nullptr;
    DiagramSymbol *c = nullptr;
    DiagramLink *ab = nullptr;
};

TEST_F(DiagramGestureTest, ClicksSelectAndReportTheirButton)
{
    EventLog log(*control);
    Mouse mouse(*control);
    mouse.click(mouse.centre(a));
    EXPECT_TRUE(a->isSelected());
    mouse.click(mouse.centre(b), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(control->selectedSymbolCount(), 2);
    // With two symbols selected, selectedSymbol() gives B, the one clicked last.
    EXPECT_EQ(control->selectedSymbol(), b);
    mouse.click(mouse.centre(c));
    EXPECT_EQ(control->selectedSymbols(), QList<DiagramSymbol *>({c}));
    mouse.click(mouse.at(QPointF(600, 500)));
    EXPECT_EQ(control->selectedSymbolCount(), 0);
    mouse.click(mouse.at(ab->line().center()));
    EXPECT_EQ(control->selectedLink(), ab);
    EXPECT_TRUE(ab->isSelected());
    // The number at the end is the button code, 1 for the left button. Ctrl does not change it,
    // and a click on the link is reported as a link click only, not as a background click too.
    EXPECT_EQ(log.lines(), QStringList({"click A 1", "click B 1", "click C 1", "background 1", "link click A>B 1"}));
}

TEST_F(DiagramGestureTest, RightPressSelectsTheSymbolAloneBeforeTheHandlerRuns)
{
    a->setSelected(true);
    c->setSelected(true);
    QString seen;
    // The text is put together inside the handler, so it records the selection as a pad would find
    // it at that moment. Reading the selection after the click would not show whether it changed
    // before or after the signal.
    QObject::connect(control.get(), &DiagramControl::symbolClicked, control.get(), [&](DiagramSymbol *s, int button) {
        seen = QString("%1 %2 selected=%3 count=%4")
                   .arg(s->text())
                   .arg(button)
                   .arg(control->selectedSymbol()->text())
                   .arg(control->selectedSymbolCount());
    });
    Mouse mouse(*control);
    mouse.click(mouse.centre(b), Qt::RightButton);
    EXPECT_EQ(seen, "B 2 selected=B count=1");
    // A right press on a symbol already selected keeps the selection.
    a->setSelected(true);
    // B is still selected from the click before, so A makes two, and the right press on A must
    // leave both.
    mouse.click(mouse.centre(a), Qt::RightButton);
    EXPECT_EQ(control->selectedSymbolCount(), 2);
}

TEST_F(DiagramGestureTest, RightDoubleClickGivesTheSecondCode)
{
    EventLog log(*control);
    Mouse mouse(*control);
    // Without deferral the first press reports code 2 at once and the second press adds code 3, so
    // a pad gets both for one double click, on a symbol as on the background.
    mouse.doubleClick(mouse.centre(a), Qt::RightButton);
    mouse.doubleClick(mouse.at(QPointF(600, 500)), Qt::RightButton);
    EXPECT_EQ(log.lines(), QStringList({"click A 2", "click A 3", "background 2", "background 3"}));
}

TEST_F(DiagramGestureTest, RubberBandSelectsTheSymbolsItCrosses)
{
    Mouse mouse(*control);
    // The band runs from (10, 10) to (500, 150). It covers A and B and the link between them but
    // ends well above C, which starts at y 260.
    mouse.drag(mouse.at(QPointF(10, 10)), mouse.at(QPointF(500, 150)));
    EXPECT_EQ(control->selectedSymbols(), QList<DiagramSymbol *>({a, b}));
    EXPECT_FALSE(ab->isSelected()) << "the band selects symbols only";
    // Ctrl adds to what is selected.
    mouse.drag(mouse.at(QPointF(10, 240)), mouse.at(QPointF(200, 400)), Qt::ControlModifier);
    EXPECT_EQ(control->selectedSymbolCount(), 3);
}

TEST_F(DiagramGestureTest, DragMovesEverySelectedSymbolAndTheLinksFollow)
{
    EventLog log(*control);
    a->setSelected(true);
    b->setSelected(true);
    const QLineF before = ab->line();
    Mouse mouse(*control);
    // The drag starts on A but carries B too. The press must not cut the selection down to A, or B
    // would stay behind. At this zoom a pixel is a scene unit, so A goes from (40, 40) to (70,
    // 90).
    mouse.drag(mouse.centre(a), mouse.centre(a) + QPoint(30, 50));
    EXPECT_EQ(QPoint(a->left(), a->top()), QPoint(70, 90));
    EXPECT_EQ(QPoint(b->left(), b->top()), QPoint(330, 90));
    EXPECT_EQ(QPoint(c->left(), c->top()), QPoint(40, 260));
    EXPECT_EQ(ab->line(), before.translated(30, 50));
    // Selecting from code raises no click, the drag raises one for the symbol under the mouse, and
    // each moved symbol is then reported by itself.
    EXPECT_EQ(log.lines(), QStringList({"click A 1", "moved A", "moved B"}));
    // A click without a drag on one of several selected symbols keeps that one alone.
    mouse.click(mouse.centre(b));
    EXPECT_EQ(control->selectedSymbols(), QList<DiagramSymbol *>({b}));
}

TEST_F(DiagramGestureTest, HandleDragResizes)
{
    EventLog log(*control);
    c->setSelected(true);
    Mouse mouse(*control);
    // The symbol has to be selected for its handles to take the drag. The corner is worked out
    // from the current bounds, and the left handle further down is worked out again because the
    // first resize has moved it.
    const QPoint corner = mouse.at(QPointF(c->right(), c->bottom()));
    mouse.drag(corner, corner + QPoint(40, 20));
    EXPECT_EQ(c->bounds(), QRect(40, 260, 160, 80));
    const QPoint left = mouse.at(QPointF(c->left(), c->top() + c->height() / 2.0));
    mouse.drag(left, left + QPoint(500, 0)); // past the right edge: stops at the minimum
    // After the first drag C runs from x 40 to 200. Pulling its left edge 500 to the right would
    // take it to 540, so it stops 4 short of the right edge, at 196. The right edge itself never
    // moves.
    EXPECT_EQ(c->bounds(), QRect(196, 260, 4, 80));
    // A resize is reported as a move, and pressing a handle does not count as a click on the
    // symbol.
    EXPECT_EQ(log.lines(), QStringList({"moved C", "moved C"}));
}

TEST_F(DiagramGestureTest, DoubleClickEditsTheTextInPlace)
{
    EventLog log(*control);
    Mouse mouse(*control);
    mouse.doubleClick(mouse.centre(a));
    ASSERT_NE(editor(), nullptr);
    // Selecting all first makes the typed keys replace the old text instead of adding to it.
    editor()->selectAll();
    QTest::keyClicks(editor(), "Finance");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(a->text(), "Finance");
    EXPECT_EQ(a->userName(), "A") << "the user string never changes";
    EXPECT_TRUE(control->symbolExists("Finance"));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);

    mouse.doubleClick(mouse.centre(b));
    editor()->selectAll();
    QTest::keyClicks(editor(), "Dropped");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(b->text(), "B");

    // Leaving the editor (a click elsewhere) commits; so does a zoom.
    mouse.doubleClick(mouse.centre(c));
    editor()->selectAll();
    QTest::keyClicks(editor(), "Kept");
    mouse.click(mouse.at(QPointF(600, 500)));
    EXPECT_EQ(c->text(), "Kept");
    EXPECT_EQ(editor(), nullptr);
    mouse.doubleClick(mouse.centre(c));
    editor()->selectAll();
    QTest::keyClicks(editor(), "Zoomed");
    control->zoomIn();
    EXPECT_EQ(c->text(), "Zoomed");
    EXPECT_TRUE(log.lines().contains("edited Finance"));
    EXPECT_TRUE(log.lines().contains("edited Kept"));
    // The lines are joined because contains() on the list matches whole entries only. This way the
    // dropped text is found wherever it might stand in a line.
    EXPECT_FALSE(log.lines().join('|').contains("Dropped"));
}

TEST_F(DiagramGestureTest, DraggingFromOneSymbolOntoAnotherDrawsALink)
{
    EventLog log(*control);
    control->setUserLinkClass("Internal Comms");
    Mouse mouse(*control);
    // Shift makes the drag from the middle of a symbol draw a link; without it the same drag would
    // move C.
    mouse.drag(mouse.centre(c), mouse.centre(b), Qt::ShiftModifier);
    ASSERT_EQ(control->linkCount(), 2);
    DiagramLink *drawn = control->links().last();
    EXPECT_EQ(drawn->source(), c);
    EXPECT_EQ(drawn->destination(), b);
    EXPECT_EQ(drawn->className(), "Internal Comms");
    // A link drawn by the user starts with id 0 and no text, and takes its class from
    // setUserLinkClass().
    EXPECT_EQ(drawn->userId(), 0);
    EXPECT_TRUE(drawn->text().isEmpty());

    // From the edge of a symbol no modifier is needed.
    mouse.drag(mouse.at(QPointF(a->left() + 2, a->top() + 30)), mouse.centre(c));
    EXPECT_EQ(control->linkCount(), 3);
    EXPECT_EQ(QPoint(a->left(), a->top()), QPoint(40, 40)) << "drawing a link moves nothing";

    // Self-links, drops on the background and repeats draw nothing.
    mouse.drag(mouse.centre(c), mouse.centre(c) + QPoint(10, 10), Qt::ShiftModifier);
    mouse.drag(mouse.centre(c), mouse.at(QPointF(600, 500)), Qt::ShiftModifier);
    mouse.drag(mouse.centre(c), mouse.centre(b), Qt::ShiftModifier);
    EXPECT_EQ(control->linkCount(), 3);
    EXPECT_EQ(log.lines().filter("drawn"),
              QStringList({"drawn C>B Internal Comms id=0", "drawn A>C Internal Comms id=0"}));
}

// Once a pad's link button has begun link drawing, a plain drag from the middle of one symbol onto
// another draws a link and moves nothing, one link after another, until Escape on the drawing ends
// it; then the drag moves again.
TEST_F(DiagramGestureTest, LinkDrawingLetsAPlainDragDrawLinksUntilEscape)
{
    EventLog log(*control);
    QList<bool> told;
    QObject::connect(control.get(), &DiagramControl::linkDrawingChanged, control.get(),
                     [&told](bool on) { told << on; });
    control->setUserLinkClass("Internal Comms");
    control->setLinkDrawing(true);
    Mouse mouse(*control);
    mouse.drag(mouse.centre(c), mouse.centre(b));
    mouse.drag(mouse.centre(a), mouse.centre(c));
    EXPECT_EQ(log.lines().filter("drawn"),
              QStringList({"drawn C>B Internal Comms id=0", "drawn A>C Internal Comms id=0"}));
    // The presses still raise clicks, so the log is filtered: only a move would show that a drag
    // had been taken the ordinary way.
    EXPECT_EQ(log.lines().filter("moved"), QStringList());
    EXPECT_EQ(c->bounds().topLeft(), QPoint(40, 260));

    QTest::keyClick(control->view(), Qt::Key_Escape);
    EXPECT_FALSE(control->linkDrawing());
    mouse.drag(mouse.centre(c), mouse.centre(c) + QPoint(0, 100));
    EXPECT_EQ(control->linkCount(), 3);
    EXPECT_EQ(log.lines().filter("moved"), QStringList({"moved C"}));
    // One signal for each change of mode and none for each link drawn. The list is compared before
    // the mode is turned on again below, which would add to it.
    EXPECT_EQ(told, QList<bool>({true, false}));

    // A read-only drawing draws nothing, link drawing or not.
    control->setLinkDrawing(true);
    control->setReadOnly(true);
    mouse.drag(mouse.centre(a), mouse.centre(b));
    EXPECT_EQ(control->linkCount(), 3);
}

// A title laid over a symbol lies beneath it: a Shift-drag there links the symbol, and the title is
// never the end of a link.
TEST_F(DiagramGestureTest, ATitleLiesBeneathTheSymbolsAndStartsNoLink)
{
    // A user id above DiagramTitleKeyUserId makes this symbol a title. It spans x 20 to 420 and y
    // 250 to 290, and so overlaps the upper half of C.
    DiagramSymbol *title = addBox(*control, "Plan for C", DiagramTitleKeyUserId + 1, 20, 250, QString(), "Text Class",
                                  400, 40);
    EXPECT_LT(title->zValue(), c->zValue());
    title->setSelected(true);
    // Selecting the title must not lift it above the symbols, or it would take the mouse from
    // them.
    EXPECT_LT(title->zValue(), c->zValue());
    title->setSelected(false);
    Mouse mouse(*control);
    mouse.drag(mouse.centre(c), mouse.centre(b), Qt::ShiftModifier);
    ASSERT_EQ(control->linkCount(), 2);
    EXPECT_EQ(control->links().last()->source(), c);
    // This point, (400, 270), is on the title but clear of C, so the drag really starts on the
    // title.
    mouse.drag(mouse.at(QPointF(title->right() - 20, title->top() + 20)), mouse.centre(b), Qt::ShiftModifier);
    EXPECT_EQ(control->linkCount(), 2);
}

TEST_F(DiagramGestureTest, DeleteKeyRemovesASelectedLinkWithItsEndsReadable)
{
    EventLog log(*control);
    Mouse mouse(*control);
    mouse.click(mouse.at(ab->line().center()));
    log.clear();
    QTest::keyClick(control->view(), Qt::Key_Delete);
    // By the time the event arrives the link is off the chart and no longer counted, yet its two
    // ends can still be read.
    EXPECT_EQ(log.lines(), QStringList({"link deleted A>B onChart=0 links=0"}));
    EXPECT_EQ(control->symbolCount(), 3);
}

TEST_F(DiagramGestureTest, DeleteKeyAsksPerSymbolWhileItIsOnTheChartAndSelected)
{
    EventLog log(*control);
    log.veto("B");
    addLinkByName(*control, "C", "A");
    a->setSelected(true);
    b->setSelected(true);
    c->setSelected(true);
    QTest::keyClick(control->view(), Qt::Key_Delete);
    // The counts show that symbols go one at a time: A is asked about while three stand, then two
    // are left. B is refused, so there are still two when C is asked about.
    EXPECT_EQ(log.lines(), QStringList({"delete request A onChart=1 selected=1 count=3",
                                        "delete request B onChart=1 selected=1 count=2",
                                        "delete request C onChart=1 selected=1 count=2"}))
        << "the links of a deleted symbol go without events";
    EXPECT_EQ(control->symbols(), QList<DiagramSymbol *>({b}));
    // Both links had an end at A, so they went with it although B stayed.
    EXPECT_EQ(control->linkCount(), 0);

    // With the switch on, they are reported too, their ends still readable.
    log.clear();
    DiagramSymbol *d = addBox(*control, "D", 4, 300, 260);
    addLinkByName(*control, "B", "D");
    control->setLinkEventsOnSymbolDelete(true);
    // B survived the first Delete, so the selection is emptied to make the key ask about D alone.
    control->deselectAll();
    d->setSelected(true);
    QTest::keyClick(control->view(), Qt::Key_Delete);
    EXPECT_EQ(log.lines(),
              QStringList({"delete request D onChart=1 selected=1 count=2", "link deleted B>D onChart=0 links=0"}));
}

TEST_F(DiagramGestureTest, ReadOnlyModeRefusesEveryChangeByTheUser)
{
    EventLog log(*control);
    control->setReadOnly(true);
    Mouse mouse(*control);
    const QRect aBefore = a->bounds();
    const QRect cBefore = c->bounds();

    mouse.drag(mouse.centre(a), mouse.centre(a) + QPoint(40, 40)); // move
    c->setSelected(true);
    const QPoint corner = mouse.at(QPointF(c->right(), c->bottom()));
    mouse.drag(corner, corner + QPoint(40, 40));                                  // resize
    mouse.drag(mouse.centre(c), mouse.centre(b), Qt::ShiftModifier);              // link
    mouse.drag(mouse.at(QPointF(a->left() + 2, a->top() + 30)), mouse.centre(c)); // link
    mouse.doubleClick(mouse.centre(a));                                           // rename
    QTest::keyClick(control->view(), Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    control->selectAllSymbols();
    // Ctrl adds the link to the selected symbols, so the Delete key has both kinds to refuse.
    mouse.click(mouse.at(ab->line().center()), Qt::LeftButton, Qt::ControlModifier);
    QTest::keyClick(control->view(), Qt::Key_Delete); // delete

    EXPECT_EQ(a->bounds(), aBefore);
    EXPECT_EQ(c->bounds(), cBefore);
    EXPECT_EQ(a->text(), "A");
    EXPECT_EQ(control->symbolCount(), 3);
    EXPECT_EQ(control->linkCount(), 1);
    // Any other line, such as a move, an edit, a drawn link or a delete request, would mean that a
    // change had got through or been offered to the pads.
    for (const QString &line : log.lines())
        EXPECT_TRUE(line.startsWith("click") || line.startsWith("link click") || line.startsWith("background"))
            << qPrintable(line);
    EXPECT_TRUE(log.lines().contains("click A 1")) << "clicks still reach the pads";

    control->setReadOnly(false);
    // The same double click now opens the editor, which shows that it was the mode that kept it
    // shut above.
    mouse.doubleClick(mouse.centre(a));
    EXPECT_NE(editor(), nullptr);
}

TEST_F(DiagramGestureTest, ZoomKeysAndTheWheelAreHandedToThePad)
{
    EventLog log(*control);
    Mouse mouse(*control);
    const int origin = control->verticalOrigin();
    QTest::keyClick(control->view(), Qt::Key_Plus);
    QTest::keyClick(control->view(), Qt::Key_Minus);
    mouse.wheel(-120, Qt::ShiftModifier);
    mouse.wheel(120, Qt::ControlModifier);
    mouse.wheel(-120);
    // Plus gives zoom code 3 and Minus code 4. The last number of a wheel line is the modifier: 1
    // for Shift, 2 for Ctrl, 0 for none.
    EXPECT_EQ(log.lines(), QStringList({"zoom 3", "zoom 4", "wheel -120 1", "wheel 120 2", "wheel -120 0"}));
    EXPECT_EQ(control->zoomLevel(), 0) << "the pads decide whether to zoom";
    EXPECT_EQ(control->verticalOrigin(), origin);
}

TEST_F(DiagramGestureTest, HandlersMayRemoveTheClickedSymbol)
{
    // A pad removing the symbol in its click handler (the process pad's Top Process does), then
    // running a modal loop (a picker): the symbol must outlive the loop for the view's sake.
    QObject::connect(control.get(), &DiagramControl::symbolClicked, control.get(), [&](DiagramSymbol *s, int) {
        control->removeSymbol(s);
        // Running the events here stands in for the modal loop, where deferred deletion could
        // otherwise take the symbol while its click is still being handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(s->text().size(), 1);
    });
    Mouse mouse(*control);
    mouse.drag(mouse.centre(a), mouse.centre(a) + QPoint(50, 50));
    EXPECT_EQ(control->symbolCount(), 2);
    QCoreApplication::processEvents();
    mouse.click(mouse.centre(c));
    EXPECT_EQ(control->symbolCount(), 1);
}

TEST_F(DiagramGestureTest, HandlersMayClearTheChartAndDrawItAgain)
{
    // A pad redrawing its whole chart from a click (after a save or a layer switch), then running a
    // modal loop: what the click touched stays readable; the new drawing takes the mouse at once,
    // and the old one is given back when the event loop turns.
    bool redrawn = false;
    QObject::connect(control.get(), &DiagramControl::symbolClicked, control.get(), [&](DiagramSymbol *s, int) {
        // Only the first click redraws. The clicks further down would otherwise clear the chart
        // again, and the check on the text "C" would fail for them.
        if (std::exchange(redrawn, true))
            return;
        control->clear();
        addBox(*control, "A", 1, 40, 40);
        addBox(*control, "Z", 9, 300, 260);
        QCoreApplication::processEvents();
        EXPECT_EQ(s->text(), "C");
        EXPECT_FALSE(s->isOnChart());
    });
    Mouse mouse(*control);
    // The place is taken while C still exists, since the pointer must not be used after the
    // redraw.
    const QPoint atC = mouse.centre(c);
    mouse.click(atC);
    EXPECT_EQ(control->symbolCount(), 2);
    QCoreApplication::processEvents();
    // One scene left among the control's children means that the old drawing has been deleted and
    // does not pile up with each redraw.
    EXPECT_EQ(control->findChildren<QGraphicsScene *>().size(), 1);
    EXPECT_EQ(control->scene()->items().size(), 2);
    mouse.click(mouse.centre(control->symbols().last()));
    EXPECT_TRUE(control->symbols().last()->isSelected());
    mouse.click(atC);
    EXPECT_EQ(control->selectedSymbolCount(), 0) << "nothing stands where C stood";
}

TEST_F(DiagramGestureTest, UserSymbolClassLetsADoubleClickAddASymbol)
{
    EventLog log(*control);
    control->setUserSymbolClass("Text Class");
    Mouse mouse(*control);
    mouse.doubleClick(mouse.at(QPointF(600, 450)));
    ASSERT_EQ(control->symbolCount(), 4);
    EXPECT_EQ(control->symbols().last()->className(), "Text Class");
    EXPECT_EQ(log.lines().filter("added"), QStringList({"added Text Class"}));
    // The new symbol opens for editing at once, so the user can type its text straight away.
    EXPECT_NE(editor(), nullptr);
}

} // namespace

TEST_F(DiagramGestureTest, DeferredRightClickWaitsForASecondPress)
{
    control->setDeferRightClick(true);
    EventLog log(*control);
    Mouse mouse(*control);
    // The margin over the double-click interval leaves the timer room to fire on a slow machine.
    const int wait = QApplication::doubleClickInterval() + 150;

    mouse.click(mouse.centre(b), Qt::RightButton);
    EXPECT_TRUE(log.lines().isEmpty()) << "the click waits for the double-click interval";
    EXPECT_TRUE(b->isSelected()) << "selection follows the press at once";
    QTest::qWait(wait);
    EXPECT_EQ(log.lines(), QStringList({"click B 2"}));

    log.clear();
    mouse.doubleClick(mouse.centre(a), Qt::RightButton);
    mouse.doubleClick(mouse.at(QPointF(600, 500)), Qt::RightButton);
    QTest::qWait(wait);
    EXPECT_EQ(log.lines(), QStringList({"click A 3", "background 3"})) << "a double-click raises code 3 alone";

    log.clear();
    mouse.click(mouse.centre(c), Qt::RightButton);
    // The left press ends the wait at once: C's click is reported before A's, so the pads see
    // clicks in the order they were made, with no qWait() needed.
    mouse.click(mouse.centre(a));
    EXPECT_EQ(log.lines(), QStringList({"click C 2", "click A 1"})) << "another button ends the wait";
}

TEST_F(DiagramGestureTest, WheelTurnsOncePerWholeNotch)
{
    EventLog log(*control);
    Mouse mouse(*control);
    mouse.wheel(-40);
    mouse.wheel(-40);
    EXPECT_TRUE(log.lines().isEmpty());
    mouse.wheel(-40);
    mouse.wheel(60);
    mouse.wheel(60);
    mouse.wheel(240, Qt::ShiftModifier);
    // Parts of a notch add up: three turns of -40 make one -120, with nothing reported at -80, and
    // two of 60 make one 120. A turn of 240 is split into two events of 120, each with its
    // modifier.
    EXPECT_EQ(log.lines(), QStringList({"wheel -120 0", "wheel 120 0", "wheel 120 1", "wheel 120 1"}));
}
