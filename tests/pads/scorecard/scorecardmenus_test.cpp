// The score card builder and the information plan from the main window's menus on the sample model.

#include "support/modelrows.h"
#include "support/nothingcut.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include "forms/controls.h"
#include "forms/screensettings.h"
#include "organisation/frmdeptprint.h"
#include "pads/scorecard/frmindorg.h"
#include "pads/scorecard/frmkpirel.h"
#include "pads/strategymap/frmkpilink.h"
#include "padtesthelpers.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using ScoreCardMenuTest = SampleWindowFixture;

TEST_F(ScoreCardMenuTest, MenusShareOneBuilderAndThePopUpOpensOnePerDepartment)
{
    // Gathers the builders afresh at each call, since every command may open another. The area
    // lists its windows in order of creation, so last() is the newest.
    const auto builders = [this] {
        QList<frmIndOrg *> all;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (auto *w = qobject_cast<frmIndOrg *>(sub->widget()))
                all << w;
        }
        return all;
    };
    // Both menu items lead to the same window: the second finds the builder that the first one
    // opened.
    WindowRegistry::runMenuCommand("mnudeppttscorecard");
    WindowRegistry::runMenuCommand("mnuIndHeir");
    ASSERT_EQ(builders().size(), 1);
    EXPECT_EQ(builders().first()->drawing()->symbolCount(), 0);
    EXPECT_FALSE(builders().first()->cmdDept->isHidden());

    // The pop-up's command takes its department from the session's current department record, so
    // that record has to be found first. The index is set before seek(), which searches by it.
    RecordHandle &rs = session().rsDepartments;
    rs.setIndex("title");
    rs.seek("=", "Production");
    ASSERT_FALSE(rs.noMatch());
    WindowRegistry::runMenuCommand("mnuDeptScoreCard");
    WindowRegistry::runMenuCommand("mnuDeptScoreCard");
    // The pop-up's command opens a new builder each time, even for the same department: one from
    // the menu and two from here make three.
    ASSERT_EQ(builders().size(), 3);
    frmIndOrg *card = builders().last();
    EXPECT_EQ(card->windowTitle(), "Zerv for Production");
    QStringList kpis;
    for (const DiagramSymbol *s : card->drawing()->symbols()) {
        // Ids from TitleId up belong to the title and the key, so the bound keeps them out of the
        // department's own KPIs.
        if (s->className().startsWith("KPI") && s->userId() < frmIndOrg::TitleId)
            kpis << s->text();
    }
    // Sorted so that the order in which the KPIs were drawn doesn't matter.
    kpis.sort();
    EXPECT_EQ(kpis, QStringList({"Orders Despatched on Time", "Timber Yield per Cubic Metre", "Warranty Returns Rate"}));

    // Reports from the pop-up on the builder's first symbol, its department.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(card->parentWidget()));
    // Leaves the department as the one selected symbol, so the report can't pick up another.
    card->drawing()->deselectAll();
    card->drawing()->symbols().first()->setSelected(true);
    // The handler acts in place of a user choosing from the pop-up, and has to be set before the
    // click that brings the menu up.
    setPopupHandler([](QMenu *, QWidget *) { WindowRegistry::runMenuCommand("mnuDeptReports"); });
    card->entityClick(card->drawing()->symbols().first(), DiagramRightButton);
    // Cleared at once, so that a later pop-up doesn't run this command again.
    setPopupHandler({});
    auto *print = child<frmDeptPrint>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->titleBox()->text(), "Production");
}

// The builder's button row, opened empty from the menu (Dept shown) and on a department from its
// pop-up (Clear, Save, Print and Scr Shot): each button at its designed place, or all moved along
// together just past the layer options where the screen font makes those wider than designed,
// Dept and Clear on one spot, the row framed by its outline and each button met by the mouse.
TEST_F(ScoreCardMenuTest, ButtonRowStandsAtItsDesignedPlacesWithinItsFrame)
{
    // Left edges in twips. Dept and Clear differ by 45 twips, which is 3 pixels at 96 dots an
    // inch, so they share a spot and can't both be shown.
    const std::pair<const char *, int> places[] = {{"cmdDept", 4080},
                                                   {"cmdfrmIndOrgClear", 4035},
                                                   {"cmdfrmIndOrgSave", 4905},
                                                   {"cmdfrmIndOrgPrint", 5730},
                                                   {"cmdfrmIndOrgClip", 6555}};
    // Found before the loop because its second item, the pop-up's command, opens on the current
    // department record. The first item opens empty.
    RecordHandle &rs = session().rsDepartments;
    rs.setIndex("title");
    rs.seek("=", "Production");
    ASSERT_FALSE(rs.noMatch());
    for (const char *item : {"mnuIndHeir", "mnuDeptScoreCard"}) {
        SCOPED_TRACE(item);
        WindowRegistry::runMenuCommand(item);
        QCoreApplication::processEvents();
        ASSERT_NE(area->activeSubWindow(), nullptr);
        auto *card = qobject_cast<frmIndOrg *>(area->activeSubWindow()->widget());
        ASSERT_NE(card, nullptr);
        // Gives a control's place in the card's own coordinates, whatever container it sits in. A
        // missing control gives a null rectangle, which no frame contains.
        const auto rectOf = [card](const char *name) {
            QWidget *w = card->findChild<QWidget *>(name);
            return w ? QRect(w->mapTo(card, QPoint()), w->size()) : QRect();
        };
        // The furthest right edge of all check boxes is the point that the button row must stay
        // clear of.
        int optionsEnd = 0;
        for (QCheckBox *box : card->findChildren<QCheckBox *>())
            optionsEnd = qMax(optionsEnd, rectOf(box->objectName().toLatin1().constData()).right());
        // Clear's distance from its designed place sets the shift for the whole row, so a button
        // that moved by another amount fails below. With Clear at 279 pixels instead of 269 the
        // shift is 10, and each other button must be off by 10 too.
        const int shift = rectOf("cmdfrmIndOrgClear").x() - twipsToPixels(4035);
        EXPECT_GE(shift, 0);
        const QRect frame = rectOf("Shape5");
        EXPECT_GT(frame.left(), optionsEnd);
        // Checked only for a moved row: at its designed place the frame may stand further from the
        // options than 12 pixels.
        if (shift > 0) {
            EXPECT_LE(frame.left(), optionsEnd + 12) << "moved no further than the options need";
        }
        for (const auto &[name, left] : places) {
            SCOPED_TRACE(name);
            const QRect at = rectOf(name);
            EXPECT_EQ(at.x(), twipsToPixels(left) + shift);
            EXPECT_TRUE(frame.contains(at));
            auto *b = card->findChild<QAbstractButton *>(name);
            // childAt() passes over hidden widgets, so only a visible button can be met. For that
            // one it shows that neither the frame nor a neighbour lies on top.
            if (b->isVisible()) {
                EXPECT_EQ(card->childAt(at.center()), b);
            }
        }
        // For two truth values "not equal" means that exactly one of the buttons is visible.
        EXPECT_NE(card->cmdDept->isVisible(), card->cmdfrmIndOrgClear->isVisible());
    }
}

// The builder as its menu item opens it: every control at its designed place and size, with its
// caption shown whole; Dept moves none of them, and neither the window nor the drawing's room
// changes size.
TEST_F(ScoreCardMenuTest, EveryControlStandsAtItsDesignedPlaceAndDeptMovesNone)
{
    // Makes the main window large enough to hold the builder at its full designed size.
    window->resize(1600, 1000);
    auto *card = qobject_cast<frmIndOrg *>(openFromMenu("mnudeppttscorecard"));
    ASSERT_NE(card, nullptr);
    // Left, top, width and height in twips, as designed. findChild() also finds hidden controls,
    // so Clear is measured while Dept is shown and Dept after it has gone.
    const std::pair<const char *, QRect> places[] = {
        {"idoIndOrg", {0, 0, 10200, 6915}},
        {"PVMultiBtn1", {10845, 240, 495, 495}},
        {"cmdfrmIndOrgZoomIn", {10290, 120, 510, 375}},
        {"cmdfrmIndOrgZoomOut", {10290, 600, 510, 360}},
        {"cmdKPIFin", {10320, 1080, 810, 735}},
        {"cmdKPIEfficient", {10320, 1800, 810, 735}},
        {"cmdKPIEffective", {10320, 2520, 810, 735}},
        {"cmdKPIEvolve", {10320, 3360, 810, 735}},
        {"cmdSpare1", {10320, 4200, 810, 735}},
        {"cmdSpare2", {10320, 5040, 810, 735}},
        {"cmdKPIText", {10320, 5880, 810, 735}},
        {"Label2", {240, 6960, 2685, 210}},
        {"chkfrmIndOrgGrid", {840, 7200, 1095, 195}},
        {"chkRels", {840, 7440, 1335, 255}},
        {"chkParent", {2160, 7200, 1695, 255}},
        {"chkChild", {2160, 7440, 1695, 255}},
        {"cmdViewMovie", {120, 7200, 495, 495}},
        {"cmdDept", {4080, 7200, 735, 375}},
        {"cmdfrmIndOrgClear", {4035, 7200, 750, 375}},
        {"cmdfrmIndOrgSave", {4905, 7200, 750, 375}},
        {"cmdfrmIndOrgPrint", {5730, 7200, 750, 375}},
        {"cmdfrmIndOrgClip", {6555, 7200, 990, 375}},
        {"Shape5", {3945, 7080, 3750, 555}},
        {"cmdDashboard", {7920, 7080, 1170, 495}},
        {"cmdfrmIndOrgQuit", {10440, 7440, 750, 375}},
    };
    // Run before and after Dept, with the moment named in the message. A failed ASSERT leaves only
    // this lambda, and the test goes on.
    const auto expectPlaces = [&](const char *when) {
        for (const auto &[name, twips] : places) {
            QWidget *control = card->findChild<QWidget *>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(QRect(control->mapTo(card, QPoint()), control->size()), twipsToPixels(twips))
                << name << " " << when;
        }
    };
    expectPlaces("as opened");
    // The builder's parent is its frame in the window area. Its size and that of the drawing's
    // viewport are noted now, to compare after the click.
    QWidget *frame = card->parentWidget();
    const QSize frameSize = frame->size();
    QWidget *room = card->drawing()->view()->viewport();
    const QSize roomSize = room->size();

    // Aimed at a point of the main window instead of at the button itself, as a user's click would
    // be.
    clickInWindow(window.get(), card->cmdDept->mapTo(window.get(), card->cmdDept->rect().center()));
    QCoreApplication::processEvents();
    // These two show that the click took effect. Without them the second comparison could pass
    // because nothing had happened.
    ASSERT_FALSE(card->cmdDept->isVisible());
    ASSERT_TRUE(card->cmdKPIFin->isVisible());
    expectPlaces("after Dept");
    EXPECT_EQ(frame->size(), frameSize);
    EXPECT_EQ(room->size(), roomSize);
    test::expectNothingCut(card);
}

// A league's pop-up, opened by a double click on a department, opens that department's score card
// on its drawing: the title, the department and each KPI with its status dot in view.
TEST_F(ScoreCardMenuTest, ScoreCardFromALeaguesPopUpOpensOnItsDrawing)
{
    // Room enough for the card to open with its whole drawing in view.
    window->resize(1600, 1000);
    QWidget *league = openFromMenu("mnuPESTLeague");
    ASSERT_NE(league, nullptr);
    auto *grid = league->findChild<Grid *>("grdLinks");
    ASSERT_NE(grid, nullptr);
    int row = 0;
    // Looks the department up by its text, so the test doesn't depend on how the league is sorted.
    // The row stops at rows() if it isn't listed, which the check below catches.
    while (row < grid->rows() && grid->cellText(row, 0) != "Production")
        ++row;
    ASSERT_LT(row, grid->rows());
    // Triggers the menu's own action, where the other tests run the command by name. It is set
    // before the double click, since that brings up the pop-up.
    setPopupHandler([this](QMenu *, QWidget *) { menus->action("mnuDeptScoreCard")->trigger(); });
    // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport and
    // not to the grid.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    QCoreApplication::processEvents();
    setPopupHandler({});
    ASSERT_NE(area->activeSubWindow(), nullptr);
    auto *card = qobject_cast<frmIndOrg *>(area->activeSubWindow()->widget());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), "Zerv for Production");
    QGraphicsView *view = card->drawing()->view();
    // The part of the scene that shows in the view without scrolling.
    const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
    QStringList inView, outOfView;
    for (const DiagramSymbol *s : card->drawing()->symbols()) {
        // Leaves out the key from its heading on. A symbol counts as in view only if its whole
        // bounds are, so one cut off at the edge lands in outOfView.
        if (s->userId() < frmIndOrg::KeyHeadingId)
            (seen.contains(QRectF(s->bounds())) ? inView : outOfView) << s->userName() + " " + s->text();
    }
    // Compared with an empty list instead of counted, so a failure names the symbols that can't be
    // seen.
    EXPECT_EQ(outOfView, QStringList());
    // The title, the department, three KPIs and their three dots.
    EXPECT_EQ(inView.size(), 8) << qPrintable(inView.join(", "));
}

TEST_F(ScoreCardMenuTest, InformationPlanDrawsAKpisSurroundingsAndSavesANewLink)
{
    // Run twice to show that the plan is a single window: the second command must not open
    // another.
    WindowRegistry::runMenuCommand("mnuKPITech");
    WindowRegistry::runMenuCommand("mnuKPITech");
    QList<frmKPIRel *> plans;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (auto *w = qobject_cast<frmKPIRel *>(sub->widget()))
            plans << w;
    }
    ASSERT_EQ(plans.size(), 1);
    frmKPIRel *plan = plans.first();
    DiagramControl *d = plan->drawing();

    QTest::mouseClick(plan->cmdKPIFin, Qt::LeftButton);
    DiagramSymbol *kpi = d->symbols().first();
    // Moved away from the corner, so that there is room for related items around it.
    kpi->moveTo(800, 400);
    kpi->setSelected(true);
    // Queued before the click because the picker is modal: entityClick() doesn't return until it
    // closes, and the answer runs inside the picker's own event loop.
    answerPicker("Gross Margin on Furniture Sales");
    plan->entityClick(kpi, DiagramRightButton);
    ASSERT_EQ(kpi->text(), "Gross Margin on Furniture Sales");
    EXPECT_EQ(d->findSymbolsByTrimmedText(".").size(), 1) << "its status dot";
    EXPECT_TRUE(plan->keyDrawn());

    // Each button works on the selected symbol, and drawing may change the selection, so the KPI
    // is selected again before each click.
    for (QAbstractButton *b : {plan->cmdLinkedKPI, plan->cmdSponsorDept, plan->cmdUserDept}) {
        d->deselectAll();
        kpi->setSelected(true);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList drawn;
    for (const DiagramSymbol *s : d->symbols()) {
        // The id range picks out the related items. The KPI in the middle and the status dots fall
        // outside it, as the expected list shows.
        if (s->userId() >= 1000000 && s->userId() < 20000000)
            drawn << s->className() + '=' + s->text();
    }
    // In the order of the buttons: linked KPIs, then the sponsor as a rectangle, then the using
    // departments as rounded ones. Finance and Administration comes twice because it is both
    // sponsor and user.
    EXPECT_EQ(drawn,
              QStringList({"KPI Economic=Debtor Days", "KPI Efficient=Timber Yield per Cubic Metre",
                           "Generic Rectangle=Finance and Administration", "Generic RoundRect=Sample and Sons",
                           "Generic RoundRect=Finance and Administration", "Generic RoundRect=Sales and Marketing"}));

    // Reports from the pop-up on the plan's department symbol.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(plan->parentWidget()));
    // Only the department may be selected when the report opens, not the KPI left selected by the
    // loop above.
    d->deselectAll();
    DiagramSymbol *sales = d->findSymbolsByTrimmedText("Sales and Marketing").first();
    sales->setSelected(true);
    setPopupHandler([](QMenu *, QWidget *) { WindowRegistry::runMenuCommand("mnuDeptReports"); });
    plan->entityClick(sales, DiagramRightButton);
    setPopupHandler({});
    auto *print = child<frmDeptPrint>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->titleBox()->text(), "Sales and Marketing");

    // A new link between the two children, saved, and its notes.
    DiagramLinkDef between{"Generic Relation",
                           " ",
                           "",
                           7,
                           {"Debtor Days", 0, nullptr},
                           {"Timber Yield per Cubic Metre", 0, nullptr}};
    // The link names its ends by the symbols' texts. The first end is saved as the parent and the
    // second as the child, which the query and the notes below both rely on.
    DiagramLink *link = d->addLink(between);
    ASSERT_NE(link, nullptr);
    // Saved before the notes are opened, so that the link already has its row.
    ASSERT_TRUE(plan->SaveKPIs());
    EXPECT_EQ(session()
                  .dbModel
                  ->scalar("SELECT recstate FROM kpi_link WHERE parent_kpi = 'Debtor Days' AND "
                           "child_kpi = 'Timber Yield per Cubic Metre'")
                  .toString(),
              "A");
    link->setSelected(true);
    // Unlike a symbol's right click this needs no pop-up handler: the notes are expected straight
    // from the click.
    plan->linkClick(link, DiagramRightButton);
    auto *notes = child<frmKPILink>();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->parentKpi(), "Debtor Days");
    EXPECT_EQ(notes->childKpi(), "Timber Yield per Cubic Metre");
}

TEST_F(ScoreCardMenuTest, BuilderPlacesADepartmentAndItsSavedCardComesBack)
{
    WindowRegistry::runMenuCommand("mnudeppttscorecard");
    auto *builder = child<frmIndOrg>();
    ASSERT_NE(builder, nullptr);
    DiagramControl *d = builder->drawing();
    QTest::mouseClick(builder->cmdDept, Qt::LeftButton);
    DiagramSymbol *box = d->symbols().first();
    // The picker fills the selected symbol, so the new box has to be the only one selected.
    selectOnly(d, box);
    answerPicker("Production");
    builder->entityClick(box, DiagramRightButton);
    // Writes each KPI as "text top,left", top first, while moveTo() takes left first: moveTo(600,
    // 300) reads back as "300,600".
    const auto kpisOf = [](DiagramControl *drawing) {
        QStringList kpis;
        for (const DiagramSymbol *s : drawing->symbols()) {
            if (s->className().startsWith("KPI") && s->userId() < frmIndOrg::TitleId)
                kpis << QString("%1 %2,%3").arg(s->text()).arg(s->top()).arg(s->left());
        }
        kpis.sort();
        return kpis;
    };
    ASSERT_EQ(kpisOf(d).size(), 3);
    EXPECT_EQ(d->findSymbolsByTrimmedText(".").size(), 3) << "each KPI's dot";
    EXPECT_NE(symbolById(d, frmIndOrg::TitleId), nullptr) << "the key";

    DiagramSymbol *orders = d->findSymbolsByTrimmedText("Orders Despatched on Time").first();
    orders->moveTo(600, 300);
    // Raised by hand, so that whatever listens for a moved symbol hears of this move as it would
    // of a drag.
    emit d->symbolMoved(orders);
    // Selected before the next KPI is added, because the new one takes its place from it; see the
    // position expected after reopening.
    selectOnly(d, orders);
    QTest::mouseClick(builder->cmdKPIFin, Qt::LeftButton);
    // A new symbol goes to the end of the list, so the last one is the KPI just added.
    DiagramSymbol *added = d->symbols().last();
    selectOnly(d, added);
    answerPicker("Debtor Days");
    builder->entityClick(added, DiagramRightButton);
    ASSERT_EQ(added->text(), "Debtor Days");
    QTest::mouseClick(builder->cmdfrmIndOrgSave, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Scorecard saved successfully!");
    QTest::mouseClick(builder->cmdfrmIndOrgQuit, Qt::LeftButton);
    // A closed window is deleted later, by a posted event. Sending those events now makes sure the
    // old builder is gone, so the one found after reopening is really a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(child<frmIndOrg>(), nullptr) << "saved: closed without a question";

    // Opens the card again through the pop-up's command, so what it shows comes from the saved
    // rows and not from the old drawing.
    RecordHandle &rs = session().rsDepartments;
    rs.setIndex("title");
    rs.seek("=", "Production");
    ASSERT_FALSE(rs.noMatch());
    WindowRegistry::runMenuCommand("mnuDeptScoreCard");
    auto *again = child<frmIndOrg>();
    ASSERT_NE(again, nullptr);
    const QStringList kpis = kpisOf(again->drawing());
    EXPECT_TRUE(kpis.contains("Orders Despatched on Time 300,600")) << kpis.join('\n').toStdString();
    // Debtor Days was added with Orders Despatched on Time selected, so it stands in the same
    // column, 80 lower: 300 + 80 = 380 from the top and 600 from the left.
    EXPECT_TRUE(kpis.contains("Debtor Days 380,600")) << kpis.join('\n').toStdString();
    // The three KPIs the department had and the one added.
    EXPECT_EQ(kpis.size(), 4);
}

// The builder on each sample department that has a card, saved twice with nothing changed: no row
// is added or deleted and nothing but record states changes.
TEST_F(ScoreCardMenuTest, UnchangedSavesOfEveryDepartmentsCardAddAndDeleteNothing)
{
    Database &db = *session().dbModel;
    // Taken once, before the first save. Every later comparison goes back to it, so small changes
    // can't build up unseen from card to card.
    const QStringList before = rowsAndKeys(db);
    // Only departments with at least one card row that isn't deleted, each named once.
    const QList<QVariantList> cards = db.rows(
        "SELECT DISTINCT dept_title FROM zerv WHERE recstate <> 'D' ORDER BY dept_title");
    // Guards against a test that passes because the loop had little or nothing to go through.
    ASSERT_GE(cards.size(), 5);
    RecordHandle &rs = session().rsDepartments;
    rs.setIndex("title");
    for (const QVariantList &c : cards) {
        const QString dept = c.at(0).toString();
        SCOPED_TRACE(dept.toStdString());
        rs.seek("=", dept);
        ASSERT_FALSE(rs.noMatch());
        WindowRegistry::runMenuCommand("mnuDeptScoreCard");
        auto *card = child<frmIndOrg>();
        ASSERT_NE(card, nullptr);
        // Shows that the window found is this department's card, and not one left over from the
        // round before.
        ASSERT_EQ(card->windowTitle(), "Zerv for " + dept);
        EXPECT_GT(card->drawing()->symbolCount(), 0);
        // The second save starts from what the first one wrote, so it catches a save that doesn't
        // recognise its own rows and adds them again.
        for (int save = 0; save < 2; ++save) {
            // Cleared for each save, so the list below must hold exactly one message.
            msgs.clear();
            QTest::mouseClick(card->cmdfrmIndOrgSave, Qt::LeftButton);
            EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: Scorecard saved successfully!"});
            EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
        }
        QTest::mouseClick(card->cmdfrmIndOrgQuit, Qt::LeftButton);
        // The old card must be deleted before the next round, or child() could find it instead of
        // the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(child<frmIndOrg>(), nullptr);
    }
}

// The information plan on each sample KPI with links, its related items all shown, saved twice
// with nothing changed: no row is added or deleted and nothing but record states changes.
TEST_F(ScoreCardMenuTest, UnchangedSavesOfEveryLinkedKpisPlanAddAndDeleteNothing)
{
    Database &db = *session().dbModel;
    const QStringList before = rowsAndKeys(db);
    // Takes KPIs at either end of a link. The link rows aren't filtered by state, so a KPI whose
    // links are all deleted is included too.
    const QList<QVariantList> kpis = db.rows(
        "SELECT Name, quadrant FROM kpis WHERE recstate <> 'D' AND Name IN (SELECT parent_kpi FROM kpi_link "
        "UNION SELECT child_kpi FROM kpi_link) ORDER BY Name");
    ASSERT_GE(kpis.size(), 5);
    WindowRegistry::runMenuCommand("mnuKPITech");
    auto *plan = child<frmKPIRel>();
    ASSERT_NE(plan, nullptr);
    DiagramControl *d = plan->drawing();
    // The KPI's quadrant chooses the button, so the new symbol gets the class that goes with that
    // KPI.
    const QHash<QString, QAbstractButton *> adds{{"Economic", plan->cmdKPIFin},
                                                 {"Efficient", plan->cmdKPIEfficient},
                                                 {"Effective", plan->cmdKPIEffective},
                                                 {"Evolve", plan->cmdKPIEvolve}};
    for (const QVariantList &k : kpis) {
        const QString name = k.at(0).toString();
        SCOPED_TRACE(name.toStdString());
        // One plan window serves all KPIs, so it is emptied first; the count of one symbol below
        // depends on that.
        plan->clearPlan();
        ASSERT_TRUE(adds.contains(k.at(1).toString()));
        QTest::mouseClick(adds.value(k.at(1).toString()), Qt::LeftButton);
        ASSERT_EQ(d->symbolCount(), 1);
        DiagramSymbol *kpi = d->symbols().first();
        kpi->moveTo(1200, 800);
        selectOnly(d, kpi);
        answerPicker(name);
        plan->entityClick(kpi, DiagramRightButton);
        // If the picker doesn't list the name, answerPicker() closes it unchosen and the text
        // stays as it was, which stops the test here.
        ASSERT_EQ(kpi->text(), name);
        for (QAbstractButton *b :
             {plan->cmdLinkedKPI, plan->cmdParentKPI, plan->cmdSponsorDept, plan->cmdUserDept, plan->cmdXQuadrant}) {
            // Selected anew before each button, so that the related items are drawn for this KPI
            // and not for one just added.
            selectOnly(d, kpi);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // Makes sure there are links to save, since an empty plan would change nothing anyway.
        EXPECT_GT(d->linkCount(), 0);
        for (int save = 0; save < 2; ++save) {
            msgs.clear();
            QTest::mouseClick(plan->cmdfrmIndOrgSave, Qt::LeftButton);
            // The plan saves without a word, unlike the builder with its success message, so
            // anything said here is a question or a complaint.
            EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
            EXPECT_EQ(dumpChanges(before, rowsAndKeys(db)), QStringList());
        }
    }
}

} // namespace
