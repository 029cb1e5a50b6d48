// The score card builder's window: drawing, organisation context, save, delete, right-clicks,
// adds, wheel and scroll pad, read-only.

#include "cardfixture.h"
#include "padtesthelpers.h"

#include "forms/controls.h"
#include "forms/messageseam.h"
#include "forms/recordselect.h"
#include "model/selection.h"
#include "pads/padshared.h"
#include "pads/scorecard/frmindorg.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsView>
#include <QListWidget>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// Opens the builder's window on the fixture's model and finds its symbols by number. A window
// opened for a department numbers its box 1, then each KPI and its status dot in turn, so with the
// fixture's rows Margin is 2, its dot 3, Sales 4 and its dot 5. The title and key count from
// 20000001, apart from the symbols a user adds.
struct BuilderTest : CardFixture
{
    std::unique_ptr<frmIndOrg> open(const QString &department = QString())
    {
        auto w = std::make_unique<frmIndOrg>();
        // The test is for null, not empty: the default argument skips SetData and gives a blank
        // pad, while an empty string would still be passed on.
        if (!department.isNull())
            w->SetData(department, department);
        w->load();
        w->show();
        return w;
    }
    static DiagramSymbol *byId(frmIndOrg &w, qint32 id) { return symbolById(w.drawing(), id); }
    static QString describe(const DiagramSymbol *s) { return describeSymbol(s); }
    static void selectOnly(frmIndOrg &w, DiagramSymbol *s) { zerv::test::selectOnly(w.drawing(), s); }
};

TEST_F(BuilderTest, CardDrawsKpisDotsAndKeyWithTheirIds)
{
    auto w = open("Finance");
    QStringList seen;
    for (const DiagramSymbol *s : w->drawing()->symbols())
        seen << describe(s);
    // Each string reads number, class, text, top and left, width by height, user name. A dot
    // stands at its KPI's top, 100 to the right: Margin at left 240 has its dot at 340. Sales has
    // no stored place, so it is put at 1000,1000. The key's boxes run from left 800 in steps of
    // 80.
    EXPECT_EQ(seen,
              QStringList(
                  {"1|Generic Rectangle|Finance|480,400|80x80|Finance", "2|KPI Economic|Margin|120,240|80x40|Margin",
                   "3|dashboard|.|120,340|20x20|MarginR", "4|KPI Effective|Sales|1000,1000|80x40|Sales",
                   "5|dashboard|.|1000,1100|20x20|SalesR", "20000001|Text Class| Score Card for Finance|40,40|400x40|",
                   "20000002|Text Class|Diagram Key|800,80|80x40|",
                   "20000003|Generic Rectangle|Department|880,80|80x40|", "20000004|KPI Economic|Money|960,80|80x40|",
                   "20000005|KPI Effective|Effective|1040,80|80x40|", "20000006|KPI Efficient|Efficient|1120,80|80x40|",
                   "20000007|KPI Evolve|Growth|1200,80|80x40|", "20000008|Spare1|Spare 1|1280,80|80x40|",
                   "20000009|Spare2|Spare 2|1360,80|80x40|"}))
        << "Old (KPI deleted), Lost (no KPI) and Gone (taken off the card) are left out";
    EXPECT_EQ(msgs.seen().size(), 1) << "one note for the KPI placed at 1000";
    EXPECT_TRUE(msgs.lastText().startsWith("New Performance Indicators have been automatically added"));
    EXPECT_EQ(w->windowTitle(), "Zerv for Finance");
    // The counter stands at the last card symbol, 5, and ignores the key's high numbers; the next
    // symbol added gets 6.
    EXPECT_EQ(w->runningId(), 5);
    EXPECT_TRUE(w->cmdKPIFin->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdDept->isVisibleTo(w.get()));
    EXPECT_EQ(w->cmdKPIFin->text(), "Money KPIs");
    EXPECT_FALSE(w->cmdSpare1->isVisibleTo(w.get())) << "a spare perspective still titled Spare 1 is not offered";
}

TEST_F(BuilderTest, KeyOfFewerThanSixPerspectivesShowsMissingTitlesEmpty)
{
    // Three perspectives lose their row and a fourth only its title; both must end as an empty
    // box.
    db().exec("DELETE FROM zervquads WHERE tnname IN ('Spare 1', 'Spare 2', 'Efficient')");
    db().exec("UPDATE zervquads SET quadrant_name = NULL WHERE tnname = 'Effective'");
    auto w = open("Finance");
    QStringList titles;
    // The six numbers stay tied to their perspectives whatever rows exist, so Evolve's title is
    // still at 20000007 although Efficient before it is missing.
    for (qint32 id = 20000004; id <= 20000009; ++id)
        titles << byId(*w, id)->text();
    EXPECT_EQ(titles, QStringList({"Money", "", "", "Growth", "", ""}));
    EXPECT_EQ(w->windowTitle(), "Zerv for Finance");
}

TEST_F(BuilderTest, PlacedDepartmentDrawsParentsAndChildrenInRowsOfFiveWithLinks)
{
    // Seven parents are more than one row of five holds, so two of them must start a second row.
    for (int i = 1; i <= 7; ++i) {
        dept(QString("P%1").arg(i), "Internal Dept");
        structure(QString("P%1").arg(i), "Finance");
    }
    // Dead is marked "D" and must appear neither among the boxes nor in the links below.
    structure("Dead", "Finance");
    structure("Finance", "Sales Office");
    structure("Finance", "Head");
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "Remember"}, {"coordx", 600}, {"coordy", 700}});
    auto w = open();
    // Ticked while the pad has no department yet, so parents, children and links are drawn once
    // one is picked.
    for (QCheckBox *b : {w->chkParent, w->chkChild, w->chkRels})
        b->setChecked(true);
    QTest::mouseClick(w->cmdDept, Qt::LeftButton);
    // An empty pad's counter starts at 1, so the first box added by hand is 2, not 1 as on a card
    // opened for a department.
    DiagramSymbol *box = byId(*w, 2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(describe(box), "2|Generic Rectangle|Department|480,480|80x80|");
    EXPECT_TRUE(w->cmdfrmIndOrgSave->isVisibleTo(w.get()));
    selectOnly(*w, box);
    // The answer is arranged before the click because the picker opens inside entityClick.
    answerPicker("Finance");
    w->entityClick(box, DiagramRightButton);
    EXPECT_EQ(box->text(), "Finance");
    EXPECT_EQ(w->drawing()->selectedSymbolCount(), 0);

    QStringList places;
    for (const DiagramSymbol *s : w->drawing()->symbols()) {
        // A child box shares the class "Generic Rectangle" with the key's Department box and with
        // the placed department. The first is kept out by its high number, the second by its
        // pointer.
        if (s->className() == "Parent Dept" || s->className() == "Org Head"
            || (s->className() == "Generic Rectangle" && s->userId() < 20000000 && s != box))
            places << QString("%1 %2,%3").arg(s->text()).arg(s->top()).arg(s->left());
    }
    // The first parent row is centred on the department's left of 480, from 320 to 640. The sixth
    // parent starts the next row 160 lower, at left 240. Children stand below the department, at
    // 920.
    EXPECT_EQ(places, QStringList({"P1 120,320", "P2 120,400", "P3 120,480", "P4 120,560", "P5 120,640", "P6 280,240",
                                   "P7 280,320", "Sales Office 920,320", "Head 920,400"}));
    QStringList links;
    for (const DiagramLink *l : w->drawing()->links())
        links << l->userName() + ' ' + l->source()->text() + '>' + l->destination()->text();
    // Seven parents and two children give nine links, each running from the upper department to
    // the lower one.
    EXPECT_EQ(links.size(), 9);
    EXPECT_EQ(links.first(), "1000001 P1>Finance");
    EXPECT_EQ(links.last(), "1000009 Finance>Head");
    EXPECT_EQ(w->drawing()->findSymbolsByTrimmedText("Remember").size(), 1);
}

TEST_F(BuilderTest, SaveAddsAndMovesThenTheRenameIsKeptByTheSymbol)
{
    kpi("Profit", "Money");
    auto w = open("Finance");
    msgs.clear();
    DiagramSymbol *margin = byId(*w, 2);
    // moveTo takes left, then top, whereas the table keeps top in coordx and left in coordy. This
    // move is therefore expected below as 200, 300.
    margin->moveTo(300, 200);
    selectOnly(*w, margin);
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    DiagramSymbol *added = byId(*w, 6);
    ASSERT_NE(added, nullptr);
    // With one symbol selected the new one goes 80 below its top and at the same left: 200 + 80 =
    // 280, left 300.
    EXPECT_EQ(describe(added), "6|KPI Economic||280,300|80x80|");
    // The opened card has 14 symbols, five for the card and nine for the title and key.
    EXPECT_EQ(w->drawing()->symbolCount(), 15) << "the Economic button adds no status dot";
    selectOnly(*w, added);
    QStringList listed;
    answerPicker("Profit", &listed);
    w->entityClick(added, DiagramRightButton);
    // Gone is offered because only its card row is marked "D" while its KPI is live. Old is
    // missing because the KPI itself is marked, and Sales because it belongs to another
    // perspective.
    EXPECT_EQ(listed, QStringList({"Gone", "Margin", "Profit"}))
        << "live KPIs of the Economic perspective, by key word or title";
    EXPECT_EQ(added->text(), "Profit");
    // Only the shown text changes here. The user name still holds "Margin", and that is how the
    // save finds the row to rename.
    margin->setText("Gross Margin");

    QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Scorecard saved successfully!");
    // A row that was moved or renamed is marked "E", a new one "A".
    EXPECT_EQ(db().rows("SELECT Name, coordx, coordy, recstate FROM zerv WHERE dept_title = 'Finance' AND "
                        "Name IN ('Gross Margin', 'Profit') ORDER BY rowid"),
              QList<QVariantList>({{"Gross Margin", 200, 300, "E"}, {"Profit", 280, 300, "A"}}));
    // The symbol must take over the new name once saved, or the next save would look for "Margin"
    // again and rename the KPI added below.
    EXPECT_EQ(margin->userName(), "Gross Margin");

    // A KPI added under the old name since keeps its name at the next save.
    kpi("Margin", "Money");
    QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Margin'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Gross Margin'"), 1);
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Two users: the card is drawn; another copy moves Profit and saves. This user drags Margin by the
// mouse and saves without touching Profit: Profit keeps the other copy's place.
TEST_F(BuilderTest, ASaveKeepsThePlaceAnotherUserGaveAKpiLeftAlone)
{
    kpi("Profit", "Money");
    card("Profit", "Finance", "Economic", 500, 500);
    auto w = open("Finance");
    DiagramControl *card = w->drawing();
    DiagramSymbol *margin = byId(*w, 2);
    ASSERT_EQ(margin->text(), "Margin");
    ASSERT_EQ(card->findSymbolsByTrimmedText("Profit").size(), 1);
    {
        // A second connection plays the other user. It goes out of scope with the block, before
        // the window saves.
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("UPDATE zerv SET coordx = 600, coordy = 650, recstate = 'E' WHERE Name = 'Profit'");
    }
    dragSymbol(card, margin, QPoint(30, 60));
    // Makes sure that the drag really moved the symbol; otherwise the save would have nothing of
    // Margin's to write and the test would prove little.
    ASSERT_NE(margin->top(), 120);

    QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Scorecard saved successfully!");
    // Margin's expected place is read from the symbol, because the distance on the card depends on
    // the zoom the mouse worked at.
    EXPECT_EQ(db().rows("SELECT Name, coordx, coordy FROM zerv WHERE dept_title = 'Finance' AND "
                        "Name IN ('Margin', 'Profit') ORDER BY rowid"),
              QList<QVariantList>({{"Margin", margin->top(), margin->left()}, {"Profit", 600, 650}}));
}

// Two users: while the card is open another copy changes the row Margin was drawn from. The user
// moves Sales (and in one case retitles Margin) and saves: Margin is reported by its drawn name in
// the save's one message and left as the other copy left it (never marked "E" again, added again,
// or renamed); Sales is saved. Margin leaves the card with its status dot, so the next save is
// silent about it.
TEST_F(BuilderTest, ARowAnotherUserChangedSinceTheDrawingIsReportedNotWritten)
{
    struct Case
    {
        const char *name;
        // One or more statements parted by "; ", run one at a time on the second connection.
        const char *theirs;
        const char *mine;      // Margin's new title on the card; empty: left alone
        const char *rowsAfter; // Finance's rows of Margin or Gross
    };
    const Case cases[] = {
        {"card row marked deleted", "UPDATE zerv SET recstate = 'D' WHERE Name = 'Margin'", "",
         "Margin|Finance|Economic|120|240|D"},
        {"card row removed", "DELETE FROM zerv WHERE Name = 'Margin'", "Net Margin", ""},
        {"renamed with its KPI",
         "UPDATE kpis SET Name = 'Gross' WHERE Name = 'Margin'; UPDATE zerv SET Name = 'Gross' WHERE Name = 'Margin'",
         "Net Margin", "Gross|Finance|Economic|120|240|."},
        {"KPI marked deleted", "UPDATE kpis SET recstate = 'D' WHERE Name = 'Margin'", "",
         "Margin|Finance|Economic|120|240|."},
    };
    // Looks for both names, so a row renamed by the other user is found as well as one left under
    // its old name.
    const auto rowsOf = [this] {
        QStringList out;
        for (const QString &row : cards()) {
            if (row.startsWith("Margin|") || row.startsWith("Gross|"))
                out << row;
        }
        return out.join("; ");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so Margin, its possible new names and the audit trail are
        // put back before each window opens.
        db().exec("DELETE FROM zerv WHERE Name IN ('Margin', 'Gross')");
        db().exec("DELETE FROM kpis WHERE Name IN ('Margin', 'Gross', 'Net Margin')");
        db().exec("DELETE FROM tblAuditTrail");
        kpi("Margin", "Money");
        // Adding the row anew places it after Sales in row order, so the symbols are found by
        // their text below and not by the fixed numbers 2 and 4.
        card("Margin", "Finance", "Economic", 120, 240);
        // Counted after the set-up and before the other user's change. No case adds or removes a
        // KPI row, so the count must be the same after the save.
        const int kpis = count("SELECT count(*) FROM kpis");
        auto w = open("Finance");
        DiagramSymbol *margin = w->drawing()->findSymbolsByTrimmedText("Margin").value(0);
        DiagramSymbol *sales = w->drawing()->findSymbolsByTrimmedText("Sales").value(0);
        ASSERT_TRUE(margin && sales);
        sales->moveTo(600, 500);
        // Where Margin is retitled, its text no longer matches its user name; the message must
        // still give the drawn name.
        if (*c.mine)
            margin->setText(c.mine);
        {
            Database other(db().path(), Database::OpenMode::ReadWrite);
            for (const QString &sql : QString(c.theirs).split("; "))
                other.exec(sql);
        }
        // Opening the card or an earlier case may have left messages, and the next check compares
        // the whole list.
        msgs.clear();
        QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(),
                  QStringList({"The Travonel: Scorecard saved. Another user has renamed or removed Margin since the "
                               "score card was drawn: not saved."}));
        // The pointer is still used after the symbol has left the card, so taking a symbol off
        // must not destroy it at once.
        EXPECT_FALSE(margin->isOnChart());
        for (const DiagramSymbol *dot : w->drawing()->symbols())
            EXPECT_NE(dot->userName(), "MarginR") << "its status dot goes with it";
        EXPECT_EQ(rowsOf(), c.rowsAfter);
        EXPECT_EQ(count("SELECT count(*) FROM kpis"), kpis) << "no KPI added or renamed";
        EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Net Margin'"), 0);
        // Sales was moved to left 600, top 500, and coordx holds the top, hence "500,600".
        EXPECT_EQ(db().scalar("SELECT coordx || ',' || coordy || ' ' || recstate FROM zerv WHERE Name = 'Sales'")
                      .toString(),
                  "500,600 E");
        // Moving Sales on the card leaves no audit entry, so the trail must be empty for Margin
        // and Sales alike.
        EXPECT_EQ(audit(), QStringList());
        msgs.clear();
        QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Scorecard saved successfully!"}));
    }
}

// A KPI placed on the card and saved stands for its row from then on: removed by another user
// before the next save, it is reported, not added again.
TEST_F(BuilderTest, AKpiSavedFromTheCardIsCheckedAtTheNextSave)
{
    kpi("Profit", "Money");
    auto w = open("Finance");
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    DiagramSymbol *added = byId(*w, 6);
    ASSERT_NE(added, nullptr);
    selectOnly(*w, added);
    answerPicker("Profit");
    w->entityClick(added, DiagramRightButton);
    ASSERT_EQ(added->text(), "Profit");
    // This first save adds the row and ties the symbol to it; the second save is the one under
    // test.
    QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
    ASSERT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Profit'"), 1);
    {
        Database other(db().path(), Database::OpenMode::ReadWrite);
        other.exec("DELETE FROM zerv WHERE Name = 'Profit'");
    }
    // Moved so that Profit differs from its last saved place when the second save comes to it.
    added->moveTo(700, 700);
    msgs.clear();
    QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: Scorecard saved. Another user has renamed or removed "
                                               "Profit since the score card was drawn: not saved."}));
    // The removed row must not come back, although the symbol was itself added in this window.
    EXPECT_EQ(count("SELECT count(*) FROM zerv WHERE Name = 'Profit'"), 0);
}

TEST_F(BuilderTest, SaveFailureIsReportedAndChangesNothing)
{
    auto w = open("Finance");
    msgs.clear();
    byId(*w, 2)->moveTo(10, 10);
    // The trigger makes each update of zerv fail. It is created after the card is open, so only
    // the save meets it.
    db().exec("CREATE TRIGGER injected BEFORE UPDATE ON zerv BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Called directly instead of through the button, so that the returned result can be checked.
    EXPECT_FALSE(w->SaveScoreCard());
    EXPECT_TRUE(msgs.lastText().startsWith("There was an unexpected error, please contact"));
    // Neither the new place nor the "E" mark may stay behind when the update fails.
    EXPECT_EQ(db().rows("SELECT coordx, recstate FROM zerv WHERE Name = 'Margin'"), QList<QVariantList>({{120, "."}}));
}

TEST_F(BuilderTest, DeletingTakesTheEventsKpiOffTheCardOnly)
{
    // The note is drawn after the four KPI symbols and dots, which makes it symbol 6 in the loop
    // below.
    add("diagramnotes", {{"diagram", "Finance"}, {"Notes", "Remember"}, {"coordx", 600}, {"coordy", 700}});
    auto w = open("Finance");
    DiagramControl *d = w->drawing();
    // Sales is selected; Margin's symbol is the one deleted.
    selectOnly(*w, byId(*w, 4));
    ASSERT_TRUE(d->removeSymbol(byId(*w, 2), DiagramNotify::Events));
    // Neither a dot, a note, the key nor the department box takes anything off.
    for (qint32 id : {5, 6, 20000005, 1})
        d->removeSymbol(byId(*w, id), DiagramNotify::Events);
    EXPECT_EQ(db().rows("SELECT Name, recstate FROM zerv WHERE Name IN ('Margin', 'Sales') ORDER BY rowid"),
              QList<QVariantList>({{"Margin", "D"}, {"Sales", "."}}));
    // One entry stands for all these removals, so the other symbols wrote nothing to the audit
    // trail either.
    EXPECT_EQ(audit(), QStringList({"FlagDel Margin Finance"}));
    // With the department box gone nothing more is flagged.
    d->removeSymbol(byId(*w, 4), DiagramNotify::Events);
    EXPECT_EQ(db().scalar("SELECT recstate FROM zerv WHERE Name = 'Sales'").toString(), ".");
}

// A KPI's status dot follows its KPI's drag to the KPI's right, taking the nearest free place
// when that would cover another symbol, and goes when the KPI's symbol is deleted.
TEST_F(BuilderTest, AKpisStatusDotFollowsItsDragAndGoesWithIt)
{
    auto w = open("Finance");
    DiagramControl *d = w->drawing();
    DiagramSymbol *margin = byId(*w, 2);
    DiagramSymbol *marginDot = byId(*w, 3);
    DiagramSymbol *sales = byId(*w, 4);
    DiagramSymbol *salesDot = byId(*w, 5);
    ASSERT_TRUE(margin && marginDot && sales && salesDot);
    // Far apart on the card: out far enough to see both.
    const auto inSight = [d](const DiagramSymbol *s) {
        return d->view()->viewport()->rect().contains(d->view()->mapFromScene(QRectF(s->bounds()).center()));
    };
    // Zooms out one step at a time and stops as soon as both are in sight; the limit of six keeps
    // a failure from looping for ever.
    for (int i = 0; i < 6 && !(inSight(margin) && inSight(sales)); ++i)
        QTest::mouseClick(w->cmdfrmIndOrgZoomOut, Qt::LeftButton);
    ASSERT_TRUE(inSight(margin) && inSight(sales));
    // Drags are measured in view pixels. Mapping two card points and subtracting them turns a card
    // distance into pixels at the current zoom.
    const auto toScene = [d](QPointF scene) { return d->view()->mapFromScene(scene); };

    // Dragged to an empty part of the card, beside where it stood.
    selectOnly(*w, margin);
    const QPointF from = QRectF(margin->bounds()).center();
    dragSymbol(d, margin, toScene(from + QPointF(160, 240)) - toScene(from));
    ASSERT_NE(margin->bounds().topLeft(), QPoint(240, 120));
    EXPECT_EQ(marginDot->bounds(), QRect(margin->left() + 100, margin->top(), 20, 20));

    // Dropped where its dot would land on Sales: the KPI stays, the dot takes a free place.
    selectOnly(*w, margin);
    // The centre that puts the KPI 100 left of Sales: with Sales at 1000,1000 the KPI's corner is
    // at left 900, its centre at 940,1020. Its dot would then land at left 1000, right on Sales.
    const QPointF wanted = QPointF(sales->left() - 100, sales->top()) + QPointF(40, 20);
    dragSymbol(d, margin, toScene(wanted) - toScene(QRectF(margin->bounds()).center()));
    // Zoomed out, one pixel covers more than one unit of the card, so the place can only be met
    // approximately.
    EXPECT_LE((margin->bounds().topLeft() - QPoint(sales->left() - 100, sales->top())).manhattanLength(), 2)
        << "within the mouse's step zoomed out";
    EXPECT_FALSE(marginDot->bounds().intersects(sales->bounds()));
    EXPECT_FALSE(marginDot->bounds().intersects(margin->bounds()));
    EXPECT_EQ(salesDot->bounds(), QRect(sales->left() + 100, sales->top(), 20, 20)) << "Sales's own dot stays";

    // The Delete key takes the KPI's symbol and its dot; the other KPI keeps its own.
    selectOnly(*w, margin);
    // By now the dot stands away from its usual place, so its removal must follow from belonging
    // to Margin and not from its position.
    QTest::keyClick(d->view()->viewport(), Qt::Key_Delete);
    EXPECT_FALSE(margin->isOnChart());
    EXPECT_FALSE(marginDot->isOnChart());
    EXPECT_TRUE(sales->isOnChart());
    EXPECT_TRUE(salesDot->isOnChart());
}

// One click and the two selections expected after it. Button 2 is the right one, 1 the left, and
// "-" means that the click left the selection as it was.
struct ClickCase
{
    const char *className;
    const char *text;
    int button;
    const char *dept; // strSelectedDept afterwards
    const char *kpi;  // strSelectedKPI afterwards
};

TEST_F(BuilderTest, RightClickActsByClass)
{
    auto w = open("Finance");
    const ClickCase cases[] = {
        {"Generic Rectangle", "Sales Office", 2, "Finance", "-"}, // a child box: the card's department
        {"Parent Dept", "Sales Office", 2, "Sales Office", "-"},
        {"Org Head", "Head", 2, "Head", "-"},
        {"Generic RoundRect", "Acme", 2, "Acme", "-"},
        {"KPI Evolve", " Sales ", 2, "-", "Sales"},
        {"Spare2", "Margin", 2, "-", "Margin"},
        {"KPI Evolve", "Sales", 1, "-", "-"}, // a left click does nothing
        {"dashboard", ".", 2, "-", "-"},
        {"Text Class", "Finance", 2, "-", "-"},
    };
    // The first symbol gets 101, clear of the card's own numbers and of the key's.
    qint32 id = 100;
    for (const ClickCase &c : cases) {
        // Both are set to a mark before each click, so a selection left alone can be told from one
        // that was emptied.
        selection().strSelectedDept = "-";
        selection().strSelectedKPI = "-";
        DiagramSymbolDef def{c.className, c.text, QString(), ++id, 0, 0, 80, 80};
        DiagramSymbol *s = w->drawing()->addSymbol(def);
        selectOnly(*w, s);
        w->entityClick(s, c.button);
        // The first case shows that a plain rectangle gives the card's department, Finance, and
        // not its own text. The " Sales " case shows that the text is trimmed before it is used.
        EXPECT_EQ(selection().strSelectedDept, c.dept) << c.className << ' ' << c.text;
        EXPECT_EQ(selection().strSelectedKPI, c.kpi) << c.className << ' ' << c.text;
    }
    // Two symbols selected: nothing.
    selection().strSelectedKPI = "-";
    byId(*w, 2)->setSelected(true);
    byId(*w, 4)->setSelected(true);
    w->entityClick(byId(*w, 2), DiagramRightButton);
    EXPECT_EQ(selection().strSelectedKPI, "-");
}

TEST_F(BuilderTest, BlankKpiSymbolsAreNamedFromTheirPerspective)
{
    // The perspective's key word has a space, "Spare 1", while the symbol class is "Spare1"; the
    // picker must still match the two.
    kpi("Spare Thing", "Spare 1");
    auto w = open("Finance");
    w->addKpiSymbol("Spare1"); // its button is hidden while the perspective keeps its default title
    DiagramSymbol *spare = byId(*w, 6);
    selectOnly(*w, spare);
    QStringList listed;
    answerPicker("Spare Thing", &listed);
    // Set before the click to show that filling in a spare symbol does not touch the selected KPI.
    selection().strSelectedKPI = "kept";
    w->entityClick(spare, DiagramRightButton);
    EXPECT_EQ(listed, QStringList({"Spare Thing"}));
    EXPECT_EQ(spare->text(), "Spare Thing");
    EXPECT_EQ(selection().strSelectedKPI, "kept") << "only the Economic class empties the selection";

    // An Economic symbol: the selection is emptied; a picker closed unchosen leaves it blank.
    w->drawing()->deselectAll();
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    DiagramSymbol *economic = byId(*w, 7);
    selectOnly(*w, economic);
    // A null name closes the picker without a choice.
    answerPicker(QString());
    w->entityClick(economic, DiagramRightButton);
    EXPECT_EQ(selection().strSelectedKPI, "");
    EXPECT_EQ(economic->text(), "");
}

// Each where nothing else stands: at 1,1 the card's own symbols stand, so the nearest free place
// on the screen (the card opens zoomed out as far as it needs to show whole).
TEST_F(BuilderTest, AddsGoBelowTheOneSelectedSymbolElseAtOneOne)
{
    auto w = open("Finance");
    DiagramSymbol *anchor = byId(*w, 2);
    anchor->moveTo(320, 480);
    selectOnly(*w, anchor);
    QTest::mouseClick(w->cmdKPIEvolve, Qt::LeftButton);
    // One symbol is selected at left 320, top 480, so the new one takes left 320 and top 480 + 80
    // = 560.
    EXPECT_EQ(describe(byId(*w, 6)), "6|KPI Evolve||560,320|80x80|");
    // A second selected symbol leaves no single anchor, so the place is sought from 1,1. There an
    // 80 by 80 box would cover the card's title at 40,40; the free place found is top 101, left 1.
    byId(*w, 4)->setSelected(true);
    QTest::mouseClick(w->cmdKPIEffective, Qt::LeftButton);
    EXPECT_EQ(describe(byId(*w, 7)), "7|KPI Effective||101,1|80x80|");
    // Text does not go below the selected symbol even when there is just one: it is placed from
    // 1,1 like the symbol before it.
    selectOnly(*w, anchor);
    QTest::mouseClick(w->cmdKPIText, Qt::LeftButton);
    EXPECT_EQ(describe(byId(*w, 8)), "8|Text Class|TEXT|141,141|120x120|");
    for (DiagramSymbol *s : w->drawing()->symbols()) {
        for (DiagramSymbol *added : {byId(*w, 7), byId(*w, 8)}) {
            if (s != added) {
                EXPECT_FALSE(s->bounds().intersects(added->bounds())) << qPrintable(describe(s));
            }
        }
    }
    EXPECT_EQ(anchor->isSelected(), true) << "adding leaves the selection alone";
}

TEST_F(BuilderTest, WheelAndScrollPad)
{
    auto w = open("Finance");
    DiagramControl *d = w->drawing();
    struct WheelCase
    {
        // The wheel's turn and its flags, then the expected change of the vertical origin, the
        // horizontal origin and the zoom.
        int delta, flags, dy, dx, dzoom;
    };
    // Only the sign of the turn counts: -40 scrolls as far as -120, and 240 no further than 120.
    // Flag 1 scrolls vertically and wins when 2 is set too, 2 scrolls horizontally, 0 zooms, and 4
    // does nothing. A turn of -120 raises the vertical origin by 100 but lowers the horizontal
    // one.
    const WheelCase cases[] = {{-120, 3, 100, 0, 0}, {120, 1, -100, 0, 0}, {-120, 2, 0, -100, 0}, {240, 2, 0, 100, 0},
                               {-120, 0, 0, 0, -1},  {120, 0, 0, 0, 1},    {-120, 4, 0, 0, 0},    {-40, 1, 100, 0, 0}};
    for (const WheelCase &c : cases) {
        // Set afresh for each case, as the one before has moved them; 500 leaves room for 100
        // either way.
        d->setVerticalOrigin(500);
        d->setHorizontalOrigin(500);
        const int zoom = d->zoomLevel();
        w->wheelTurned(c.delta, c.flags);
        EXPECT_EQ(d->zoomLevel() - zoom, c.dzoom) << c.delta << ' ' << c.flags;
        if (c.dzoom != 0)
            continue; // a zoom keeps the centre, not the origins
        EXPECT_EQ(d->verticalOrigin() - 500, c.dy) << c.delta << ' ' << c.flags;
        EXPECT_EQ(d->horizontalOrigin() - 500, c.dx) << c.delta << ' ' << c.flags;
    }
    d->setZoomLevel(0);
    d->setVerticalOrigin(0);
    auto *down = w->PVMultiBtn1->findChild<QAbstractButton *>("PVMultiBtn1Down");
    QTest::mouseClick(down, Qt::LeftButton);
    // From 0 the first click only reaches 1; from there each click adds the full 100.
    EXPECT_EQ(d->verticalOrigin(), 1);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(d->verticalOrigin(), 101);
}

TEST_F(BuilderTest, ClearAsksForUnsavedChangesAndEmptiesThePad)
{
    auto w = open("Finance");
    w->chkParent->setChecked(true);
    msgs.clear();
    QTest::mouseClick(w->cmdfrmIndOrgClear, Qt::LeftButton);
    // Drawing a card and ticking a box do not count as changes to save.
    EXPECT_TRUE(msgs.seen().isEmpty()) << "nothing to save: no question";
    EXPECT_EQ(w->drawing()->symbolCount(), 0);
    EXPECT_FALSE(w->chkParent->isChecked());
    // Back to the count of an empty pad, so the next symbol added gets 2.
    EXPECT_EQ(w->runningId(), 1);
    EXPECT_TRUE(w->cmdDept->isVisibleTo(w.get()));
    EXPECT_FALSE(w->cmdfrmIndOrgSave->isVisibleTo(w.get()));

    auto again = open("Finance");
    byId(*again, 2)->moveTo(5, 5);
    // The signal is sent by hand so that the window hears of the move as it would after a drag.
    emit again->drawing()->symbolMoved(byId(*again, 2));
    msgs.answer(AnswerCancel);
    QTest::mouseClick(again->cmdfrmIndOrgClear, Qt::LeftButton);
    EXPECT_GT(again->drawing()->symbolCount(), 0) << "Cancel keeps the card";
    msgs.answer(AnswerYes);
    QTest::mouseClick(again->cmdfrmIndOrgClear, Qt::LeftButton);
    EXPECT_EQ(again->drawing()->symbolCount(), 0);
    // The top was set to 5, which is what coordx holds.
    EXPECT_EQ(db().scalar("SELECT coordx FROM zerv WHERE Name = 'Margin'").toInt(), 5) << "Yes saved first";
}

TEST_F(BuilderTest, ReadOnlyModelIsViewedOnly)
{
    // Set before the window is opened, so that it is drawn for viewing from the start.
    session().setEditAllowed(false);
    auto w = open("Finance");
    for (QWidget *b : {static_cast<QWidget *>(w->cmdKPIFin), static_cast<QWidget *>(w->cmdKPIText),
                       static_cast<QWidget *>(w->cmdfrmIndOrgSave), static_cast<QWidget *>(w->cmdDept),
                       static_cast<QWidget *>(w->cmdDashboard)})
        EXPECT_FALSE(b->isVisibleTo(w.get())) << b->objectName().toStdString();
    for (QWidget *b : {w->cmdfrmIndOrgClear, w->cmdfrmIndOrgPrint, w->cmdfrmIndOrgClip})
        EXPECT_TRUE(b->isVisibleTo(w.get())) << b->objectName().toStdString();
    EXPECT_TRUE(w->drawing()->isReadOnly());
    w->drawing()->removeSymbol(byId(*w, 2), DiagramNotify::Events);
    // The row keeps its "." even though the symbol's removal was asked for with events.
    EXPECT_EQ(db().scalar("SELECT recstate FROM zerv WHERE Name = 'Margin'").toString(), ".");
    EXPECT_FALSE(w->SaveScoreCard());
}

TEST_F(BuilderTest, LabelsWithoutPerspectivesAndPrintAndScreenShot)
{
    // With no perspectives at all the Economic button reads "No Quads", while the spare one keeps
    // its own caption.
    db().exec("DELETE FROM zervquads");
    auto w = open();
    EXPECT_EQ(w->cmdKPIFin->text(), "No Quads");
    EXPECT_EQ(w->cmdSpare1->text(), "Spare 1");

    auto card = open("Finance");
    expectPrintsAndCopies(card->cmdfrmIndOrgPrint, card->cmdfrmIndOrgClip, folder.filePath("card.pdf"));
    // After printing and copying, the whole card is left selected.
    EXPECT_EQ(card->drawing()->selectedSymbolCount(), card->drawing()->symbolCount());
    expectAPrintIntoAGoneFolderSaysWhy(card->cmdfrmIndOrgPrint, msgs, folder.path());
}

} // namespace
