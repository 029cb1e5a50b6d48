// Every pad opened from its menus: a symbol the user drags onto or into another, or resizes over it,
// takes the nearest place where it covers nothing, and the save stores that place; a symbol a pad
// adds lands where nothing stands.

#include "forms/popupmenus.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/scorecard/padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "support/productionchoosers.h"
#include "support/samplewindowfixture.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QTest>

#include <functional>

namespace zerv::test {

namespace {

struct PadDropTest : SampleWindowFixture
{
    // The pad the menu item opened, on top of the workspace.
    QWidget *lastPad() const
    {
        return area->subWindowList().isEmpty() ? nullptr : area->subWindowList().last()->widget();
    }
    QWidget *fromMenu(const char *item)
    {
        menus->action(item)->trigger();
        QCoreApplication::processEvents();
        return lastPad();
    }
    QWidget *fromPopup(const std::function<void()> &popUp, const char *item)
    {
        setPopupHandler([this, item](QMenu *, QWidget *) { menus->action(item)->trigger(); });
        popUp();
        setPopupHandler({});
        QCoreApplication::processEvents();
        return lastPad();
    }
    void click(QWidget *pad, const char *button)
    {
        auto *b = pad->findChild<QAbstractButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

DiagramControl *drawingOf(QWidget *pad)
{
    return pad ? pad->findChild<DiagramControl *>() : nullptr;
}

// The symbols whose boxes the symbol's box overlaps.
QStringList overlapped(DiagramControl *c, const DiagramSymbol *symbol)
{
    QStringList texts;
    for (DiagramSymbol *s : c->symbols()) {
        if (s != symbol && s->isVisible() && s->bounds().intersects(symbol->bounds()))
            texts << s->text();
    }
    return texts;
}

// Presses the mouse at one point of the drawing and lets go at another, both in sight once the
// other symbol is brought into view.
void dragBetween(DiagramControl *c, DiagramSymbol *onto, const QPointF &fromScene, const QPointF &toScene)
{
    c->bringIntoView(onto);
    QCoreApplication::processEvents();
    QWidget *viewport = c->view()->viewport();
    const QPoint from = c->view()->mapFromScene(fromScene);
    const QPoint to = c->view()->mapFromScene(toScene);
    ASSERT_TRUE(viewport->rect().contains(from) && viewport->rect().contains(to)) << "both in sight";
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(viewport, from + (to - from) * i / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

// Drags the symbol by its centre onto the other's centre, as the mouse does.
void dragOnto(DiagramControl *c, DiagramSymbol *moved, DiagramSymbol *onto)
{
    c->deselectAll();
    dragBetween(c, onto, QRectF(moved->bounds()).center(), QRectF(onto->bounds()).center());
}

struct DropCase
{
    const char *name;
    // Opens the pad as the user does and readies what is dragged; the second time, to read what
    // the save stored.
    std::function<QWidget *(bool again)> open;
    QString moved;
    QString onto;
    const char *save; // nullptr: the pad stores no places
};

// Drags the symbol's corner that faces the other onto the other's centre, as the mouse does.
void resizeOnto(DiagramControl *c, DiagramSymbol *resized, DiagramSymbol *onto)
{
    selectOnly(c, resized);
    const QRectF box(resized->bounds());
    const QPointF target = QRectF(onto->bounds()).center();
    const QPointF corner(target.x() > box.center().x() ? box.right() : box.left(),
                         target.y() > box.center().y() ? box.bottom() : box.top());
    dragBetween(c, onto, corner, target);
}

struct PadCasesTest : PadDropTest
{
    void SetUp() override
    {
        PadDropTest::SetUp();
        window->resize(1600, 1000);
        // The first two KPIs the resource score card lists for CNC Router's departments.
        QWidget *card = fromPopup([this] { ShowResourcePopup("CNC Router", window.get()); }, "mnuResourceIndicators");
        Grid *list = card ? card->findChild<Grid *>("grdIndicatorByDept") : nullptr;
        ASSERT_TRUE(list && list->rows() >= 2);
        cardKpis = {list->cellText(0, 0), list->cellText(1, 0)};
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Two symbols from the pad's own add command, named so that they can be found.
    static QWidget *addTwo(QWidget *pad, const std::function<void()> &add)
    {
        DiagramControl *c = drawingOf(pad);
        for (const char *text : {"First", "Second"}) {
            c->deselectAll();
            add();
            c->symbols().last()->setText(QString::fromLatin1(text));
        }
        return pad;
    }

    // Every pad, opened as the user does, with a symbol to move and one to move it onto.
    QList<DropCase> padCases()
    {
        return {
            {"organisation chart", [this](bool) { return fromMenu("mnuHeirarchy"); }, "Workshop Joinery",
             "Finishing and Assembly", "cmdSave"},
            {"process pad",
             [this](bool) {
                 QWidget *pad = fromMenu("mnuProcessPad");
                 click(pad, "cmdDept");
                 auto *p = qobject_cast<frmProcessModel *>(pad);
                 DiagramSymbol *top = symbolOf(p->pad(), "Top Process");
                 p->pad()->deselectAll();
                 top->setSelected(true);
                 p->symbolClicked(top, DiagramRightButton);
                 return pad;
             },
             "Take Customer Order", "Plan Production Run", "cmdSave"},
            {"department score card",
             [this](bool) {
                 return fromPopup([this] { ShowDeptPopup("Production", window.get()); }, "mnuDeptScoreCard");
             },
             "Orders Despatched on Time", "Timber Yield per Cubic Metre", "cmdfrmIndOrgSave"},
            {"resource score card",
             [this](bool again) {
                 QWidget *pad = fromPopup([this] { ShowResourcePopup("CNC Router", window.get()); },
                                          "mnuResourceIndicators");
                 if (!again) {
                     // An empty KPI from the button, then two KPIs picked from the list: each pick lands
                     // where nothing stands. The empty one goes again before the save.
                     click(pad, "cmdKPIFin");
                     DiagramControl *c = drawingOf(pad);
                     DiagramSymbol *empty = c->symbols().last();
                     Grid *list = pad->findChild<Grid *>("grdIndicatorByDept");
                     EXPECT_TRUE(list && list->rows() >= 2);
                     for (const QString &kpi : {cardKpis.value(0), cardKpis.value(1)}) {
                         EXPECT_EQ(list->cellText(0, 0), kpi);
                         emit list->gridDoubleClick(0, 0);
                         DiagramSymbol *picked = c->symbols().last();
                         EXPECT_EQ(picked->text(), kpi);
                         EXPECT_EQ(overlapped(c, picked), QStringList()) << "the pick lands where nothing stands";
                     }
                     c->removeSymbol(empty);
                 }
                 return pad;
             },
             cardKpis.value(1), cardKpis.value(0), "cmdSave"},
            {"cause-and-effect map",
             [this](bool) {
                 return addTwo(fromMenu("mnuStategyMaps"), [this] { menus->action("mnuStrategyObjective")->trigger(); });
             },
             "Second", "First", nullptr},
            {"KPI information plan",
             [this](bool) {
                 QWidget *pad = fromMenu("mnuKPITech");
                 return addTwo(pad, [this, pad] { click(pad, "cmdKPIFin"); });
             },
             "Second", "First", nullptr},
        };
    }

    // The gesture moves or resizes the moved symbol over the other: it ends where it covers
    // nothing, and the save stores that place, drawn so again when the pad opens.
    void expectFreeAndStored(const DropCase &k,
                             const std::function<void(DiagramControl *, DiagramSymbol *, DiagramSymbol *)> &gesture)
    {
        SCOPED_TRACE(k.name);
        QWidget *pad = k.open(false);
        ASSERT_NE(pad, nullptr);
        DiagramControl *c = drawingOf(pad);
        ASSERT_NE(c, nullptr);
        DiagramSymbol *moved = symbolOf(c, k.moved);
        ASSERT_NE(moved, nullptr) << qPrintable(k.moved);
        DiagramSymbol *onto = k.onto.isEmpty() ? c->symbols().last() : symbolOf(c, k.onto);
        ASSERT_NE(onto, nullptr) << qPrintable(k.onto);
        const QString ontoText = onto->text();
        const QRect ontoBox = onto->bounds();
        gesture(c, moved, onto);
        EXPECT_EQ(overlapped(c, moved), QStringList());
        EXPECT_EQ(onto->bounds(), ontoBox) << "the other keeps its place";
        EXPECT_GE(moved->left(), DiagramControl::PlaceEdge);
        EXPECT_GE(moved->top(), DiagramControl::PlaceEdge);
        const QRect placed = moved->bounds();
        if (k.save) {
            click(pad, k.save);
            msgs.setDefaultAnswer(AnswerNo);
            area->closeAllSubWindows();
            msgs.setDefaultAnswer(AnswerOk);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Drawn again from what the save stored.
            pad = k.open(true);
            ASSERT_NE(pad, nullptr);
            c = drawingOf(pad);
            moved = symbolOf(c, k.moved);
            ASSERT_NE(moved, nullptr) << "stored";
            EXPECT_EQ(moved->bounds().topLeft(), placed.topLeft());
            EXPECT_EQ(overlapped(c, moved), QStringList());
            EXPECT_NE(symbolOf(c, ontoText), nullptr);
        }
        msgs.setDefaultAnswer(AnswerNo);
        area->closeAllSubWindows();
        msgs.setDefaultAnswer(AnswerOk);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList cardKpis;
};

TEST_F(PadCasesTest, ASymbolDroppedOntoAnotherTakesAPlaceWhereItCoversNothingAndIsStoredThere)
{
    const auto chosen = productionsModelChosen();
    QList<DropCase> cases = padCases();
    // Dropped wholly inside a larger symbol: the committee into the organisation's head.
    DropCase inside = cases.first();
    inside.name = "organisation chart, inside a larger symbol";
    inside.moved = "Health and Safety Committee";
    inside.onto = "Sample and Sons";
    cases.append(inside);
    for (const DropCase &k : std::as_const(cases))
        expectFreeAndStored(k, [](DiagramControl *c, DiagramSymbol *moved, DiagramSymbol *onto) {
            dragOnto(c, moved, onto);
        });
}

TEST_F(PadCasesTest, ASymbolResizedOverAnotherTakesAPlaceWhereItCoversNothingAndIsStoredThere)
{
    const auto chosen = productionsModelChosen();
    for (const DropCase &k : padCases())
        expectFreeAndStored(k, [](DiagramControl *c, DiagramSymbol *resized, DiagramSymbol *onto) {
            const QSize before = resized->bounds().size();
            resizeOnto(c, resized, onto);
            EXPECT_NE(resized->bounds().size(), before) << "resized";
        });
}

} // namespace
} // namespace zerv::test
