// The KPI information plan's window: adds, naming, the key, the related-item commands, save,
// link removal and clicks, read-only.

#include "padtesthelpers.h"
#include "planfixture.h"

#include "forms/controls.h"
#include "forms/messageseam.h"
#include "forms/windowregistry.h"
#include "model/selection.h"
#include "pads/padshared.h"
#include "pads/scorecard/frmkpirel.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zerv;
using namespace zerv::test;

namespace {

// Opens real plan windows over the model that PlanFixture sets up and checks them through strings:
// a symbol reads id|class|text|top,left|width x height|userName, a link reads source>destination,
// class, userName, userId. Top comes before left in a described symbol, while moveTo and addSymbol
// take left first.
struct PlanTest : PlanFixture
{
    void TearDown() override
    {
        // One test registers window factories that capture a local list by reference. The registry
        // is static, so those factories must not survive into the next test.
        WindowRegistry::reset();
        PlanFixture::TearDown();
    }
    // The test owns the window, and every symbol pointer taken from its drawing is good only while
    // that window lives. Model rows that the window reads while opening must be changed before
    // this call.
    std::unique_ptr<frmKPIRel> open()
    {
        auto w = std::make_unique<frmKPIRel>();
        w->show();
        return w;
    }
    static DiagramSymbol *byId(frmKPIRel &w, qint32 id) { return symbolById(w.drawing(), id); }
    // Gives the first match in drawing order, or nullptr. When two symbols share a text, as the
    // two Finance ones do in the sponsor test, the one drawn earlier is returned.
    static DiagramSymbol *byText(frmKPIRel &w, const QString &text)
    {
        for (DiagramSymbol *s : w.drawing()->symbols()) {
            if (s->text() == text)
                return s;
        }
        return nullptr;
    }
    static QString describe(const DiagramSymbol *s) { return describeSymbol(s); }
    // The symbols from the nth on, described.
    static QStringList symbolsFrom(frmKPIRel &w, int first)
    {
        QStringList out;
        const QList<DiagramSymbol *> all = w.drawing()->symbols();
        for (int i = first; i < all.size(); ++i)
            out << describe(all.at(i));
        return out;
    }
    // The four strings go in with one arg call, which takes strings only, so the numeric user id
    // needs a call of its own for %5.
    static QStringList drawnLinks(frmKPIRel &w)
    {
        QStringList out;
        for (const DiagramLink *l : w.drawing()->links())
            out << QString("%1>%2 %3 %4 %5")
                       .arg(l->source()->text(), l->destination()->text(), l->className(), l->userName())
                       .arg(l->userId());
        return out;
    }
    // The qualified name is needed because this member hides the free function of the same name.
    static void selectOnly(frmKPIRel &w, DiagramSymbol *s) { zerv::test::selectOnly(w.drawing(), s); }
    // A named KPI symbol drawn as the related-item commands draw one, selected.
    static DiagramSymbol *placeKpi(frmKPIRel &w, const QString &cls, const QString &name, int top, int left)
    {
        DiagramSymbol *s = w.drawing()->addSymbol({cls, name, name, 1000000, left, top, 80, 80});
        selectOnly(w, s);
        return s;
    }
    // isVisibleTo asks whether the button would show once its window does, so a button hidden by
    // the pad is told apart from a window that is not on screen.
    static bool shown(frmKPIRel &w, QWidget *b) { return b->isVisibleTo(&w); }
};

// Follows the id counter and the placing rule together. The first symbol gets id 2 at 1,1; each
// later one goes 80 below the selected symbol at the same left edge, and adding clears the
// selection, so the test selects again before each add that should be placed below another.
TEST_F(PlanTest, OpensEmptyWithTheStartButtonsAndAddsBelowTheSelectedSymbol)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Travonel, KPI Information Plan");
    EXPECT_EQ(w->drawing()->symbolCount(), 0);
    EXPECT_EQ(w->cmdKPIFin->text(), "Money KPIs");
    EXPECT_EQ(w->cmdKPIEvolve->text(), "Growth KPIs");
    for (QWidget *b : {w->cmdKPIFin, w->cmdKPIEvolve, w->cmdKPIText, w->cmdfrmIndOrgClear, w->cmdfrmIndOrgQuit})
        EXPECT_TRUE(shown(*w, b)) << b->objectName().toStdString();
    for (QWidget *b : {w->cmdfrmIndOrgSave, w->cmdfrmIndOrgPrint, w->cmdLinkedKPI, w->cmdXQuadrant, w->cmdSpare1})
        EXPECT_FALSE(shown(*w, b)) << b->objectName().toStdString();

    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    EXPECT_EQ(describe(byId(*w, 2)), "2|KPI Economic||1,1|80x80|");
    selectOnly(*w, byId(*w, 2));
    // Left 500, top 300: the next symbol is expected at top 300 + 80 = 380 with left still 500.
    byId(*w, 2)->moveTo(500, 300);
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    EXPECT_EQ(describe(byId(*w, 3)), "3|KPI Economic||380,500|80x80|");
    EXPECT_EQ(w->drawing()->symbolCount(), 2) << "the Economic button adds no status dot";
    EXPECT_EQ(w->drawing()->selectedSymbolCount(), 0);
    selectOnly(*w, byId(*w, 3));
    // The selected symbol is Economic, so the counter goes 3 + 3 + 1 = 7. No dot is drawn for it,
    // since it has no name yet.
    QTest::mouseClick(w->cmdKPIEfficient, Qt::LeftButton);
    EXPECT_EQ(describe(byId(*w, 7)), "7|KPI Efficient||460,500|80x80|") << "three ids kept for the Economic one";
    for (QWidget *b : {w->cmdKPIFin, w->cmdfrmIndOrgSave, w->cmdfrmIndOrgPrint, w->cmdfrmIndOrgClip, w->cmdLinkedKPI,
                       w->cmdParentKPI, w->cmdSponsorDept, w->cmdUserDept, w->cmdXQuadrant})
        EXPECT_TRUE(shown(*w, b)) << b->objectName().toStdString();
    EXPECT_FALSE(shown(*w, w->cmdSpare1));
    // Nothing is selected after the last add, so the text falls back to 1,1. It carries id 0 and
    // takes none from the counter.
    QTest::mouseClick(w->cmdKPIText, Qt::LeftButton);
    EXPECT_EQ(describe(w->drawing()->symbols().last()), "0|Text Class|TEXT|1,1|80x40|");

    // Run with the window open, so the button must look at the KPIs when clicked. The four symbols
    // that stay are two Economic, one Efficient and the text.
    db().exec("DELETE FROM kpis");
    QTest::mouseClick(w->cmdKPIEvolve, Qt::LeftButton);
    EXPECT_EQ(w->drawing()->symbolCount(), 4) << "a model without KPIs: nothing";
}

// Naming a KPI through the picker sets off the rest: the status dot, its picture from the settings
// and, for the first KPI named only, the diagram key. The second half repeats the naming to show
// which of these happen again.
TEST_F(PlanTest, NamingGivesTheDotThePictureAndOnceTheKey)
{
    db().exec("UPDATE kpis SET currentstatus = 'Upper', usemyimages = 0 WHERE Name = 'Margin'");
    db().exec("UPDATE kpis SET currentstatus = 'Amber' WHERE Name = 'Sales'");
    QImage up(4, 4, QImage::Format_RGB32);
    up.fill(Qt::green);
    ASSERT_TRUE(up.save(folder.filePath("up.png")));
    // The dot's picture is looked up by status, so the key here has to match the currentstatus
    // given to Margin above.
    Settings::setValue("KPI", "Upper", folder.filePath("up.png"));
    auto w = open();
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    DiagramSymbol *margin = byId(*w, 2);
    selectOnly(*w, margin);
    QStringList listed;
    // The answer is set before the click because the picker opens and closes inside entityClick.
    answerPicker("Margin", &listed);
    w->entityClick(margin, DiagramRightButton);
    // Gone is offered because the KPI itself is live; it is its link row that is marked deleted,
    // as the count in the link removal test shows.
    EXPECT_EQ(listed, QStringList({"Gone", "Margin"})) << "live KPIs of the Economic quadrant";
    EXPECT_EQ(margin->text(), "Margin");
    // Picking fills the text only. The userName stays empty, unlike a symbol drawn by the
    // related-item commands.
    EXPECT_EQ(margin->userName(), "");
    EXPECT_TRUE(w->hasUnsavedChanges()) << "the symbol added is a change to save, whatever it is named";
    // The symbol has id 2 and naming it raises the counter by 3, so the dot gets 2 + 3 = 5. The
    // dot stands at the KPI's top and 180 to the right of its left edge, 1 + 180 = 181.
    EXPECT_EQ(w->entityCounter(), 5);
    const DiagramSymbol *dot = byId(*w, 5);
    ASSERT_NE(dot, nullptr) << "an Upper status gives the Economic symbol its dot";
    EXPECT_EQ(describe(dot), "5|dashboard|.|1,181|20x20|MarginRR");
    EXPECT_EQ(QFileInfo(dot->graphic()).fileName(), "up.png");
    EXPECT_TRUE(w->keyDrawn());
    // The title stands at its row, clear of the KPI symbols drawn before it.
    const DiagramSymbol *title = byId(*w, frmKPIRel::KeyFirstId);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "KPI Relatioship Diagram for Margin");
    EXPECT_EQ(title->top(), 40);
    EXPECT_GE(title->left(), 40);
    EXPECT_EQ(title->bounds().size(), QSize(400, 40));
    // Title and key symbols are passed over, since the title would otherwise be found to overlap
    // itself.
    for (const DiagramSymbol *s : w->drawing()->symbols()) {
        if (!s->isTitleOrKey()) {
            EXPECT_FALSE(s->bounds().intersects(title->bounds())) << qPrintable(s->text());
        }
    }
    QStringList key;
    // Stops at the first id not found, so a gap in the key's numbering shows up as a list cut
    // short.
    for (qint32 id = frmKPIRel::KeyFirstId + 1; byId(*w, id); ++id)
        key << describe(byId(*w, id));
    EXPECT_EQ(key,
              QStringList(
                  {"20000002|Text Class|Diagram Key|800,160|80x40|",
                   "20000003|Generic Rectangle|Department|880,80|80x40|", "20000004|KPI Economic|Money|960,80|80x40|",
                   "20000005|KPI Effective|Effective|1040,80|80x40|", "20000006|KPI Efficient|Efficient|1120,80|80x40|",
                   "20000007|KPI Evolve|Growth|1200,80|80x40|", "20000008|Parent Dept|Sponsor Dept|880,200|80x40|",
                   "20000009|Generic RoundRect|User Dept|1040,200|80x40|", "20000010|Process|Process|1200,200|80x40|"}))
        << "spare quadrants still titled Spare stay out of the key";

    // A second KPI: its dot, no second key; a picker closed unchosen leaves the symbol blank.
    w->drawing()->deselectAll();
    // With nothing selected the counter goes up by one, 5 + 1 = 6.
    QTest::mouseClick(w->cmdKPIEffective, Qt::LeftButton);
    DiagramSymbol *sales = byId(*w, 6);
    selectOnly(*w, sales);
    answerPicker(QString());
    w->entityClick(sales, DiagramRightButton);
    EXPECT_EQ(sales->text(), "");
    // A cancelled pick uses up no ids, which is why the dot drawn further down gets 6 + 3 = 9.
    EXPECT_EQ(w->entityCounter(), 6);
    selectOnly(*w, sales);
    answerPicker("Sales");
    const int before = w->drawing()->symbolCount();
    w->entityClick(sales, DiagramRightButton);
    // Just the dot is added. A second key would bring ten more symbols, the title and nine
    // entries.
    EXPECT_EQ(w->drawing()->symbolCount(), before + 1);
    ASSERT_NE(byId(*w, 9), nullptr) << "an Amber status: the dot takes the counter gone up by 3";
    EXPECT_EQ(byId(*w, 9)->userName(), "SalesRR");
}

// A quadrant row that is missing and a spare that is renamed are treated differently: Efficient
// keeps its place in the key with an empty text, Spare 2 is left out, and Spare 1 appears once its
// title is no longer the default.
TEST_F(PlanTest, KeyOfFewerQuadrantsLeavesTitlesEmptyAndShowsUsedSpares)
{
    // Done before the window opens, because the caption and visibility of the spare button are
    // already settled when open() returns.
    db().exec("DELETE FROM zervquads WHERE tnname IN ('Efficient', 'Spare 2')");
    db().exec("UPDATE zervquads SET quadrant_name = 'Social' WHERE tnname = 'Spare 1'");
    auto w = open();
    EXPECT_TRUE(shown(*w, w->cmdSpare1));
    EXPECT_EQ(w->cmdSpare1->text(), "Social KPIs");
    // Called directly, so the key is drawn without any KPI having been named.
    w->DrawDiagramKey();
    QStringList texts;
    for (const DiagramSymbol *s : w->drawing()->symbols()) {
        // The symbol class is Spare1 without a space, while the row's tnname is Spare 1 with one.
        if (s->className().startsWith("KPI") || s->className().startsWith("Spare"))
            texts << s->className() + '=' + s->text();
    }
    EXPECT_EQ(texts, QStringList({"KPI Economic=Money", "KPI Effective=Effective",
                                  "KPI Efficient=", "KPI Evolve=Growth", "Spare1=Social"}));
}

// Shows children below a KPI and parents above it, and checks that a related KPI already on the
// pad is linked rather than drawn twice. The fixture's own children of Margin come first, followed
// by C1 to C5.
TEST_F(PlanTest, ChildrenAndParentsStandInRowsOfFiveWithPlaceholders)
{
    for (int i = 1; i <= 5; ++i) {
        kpi(QString("C%1").arg(i), "Growth");
        link("Margin", QString("C%1").arg(i));
    }
    auto w = open();
    DiagramSymbol *margin = placeKpi(*w, "KPI Economic", "Margin", 400, 800); // X0 800, Y0 400
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    // Sales stands at 400 + 240 = 640 down and 800 + 80 = 880 across. C4 is at left 1520, so C5
    // would be at 1680; as the sixth it goes back 320 to 1360 and down from 880 to 960.
    EXPECT_EQ(symbolsFrom(*w, 1),
              QStringList({"1500000|KPI Effective|Sales|640,880|80x80|Sales",
                           "1500001|KPI Evolve|No Child Title|880,960|80x80|No Child Title",
                           "1500002|KPI Evolve|C1|880,1040|80x80|C1", "1500003|KPI Evolve|C2|880,1200|80x80|C2",
                           "1500004|KPI Evolve|C3|880,1360|80x80|C3", "1500005|KPI Evolve|C4|880,1520|80x80|C4",
                           "1500006|KPI Evolve|C5|960,1360|80x80|C5"}))
        << "a deleted child's placeholder moves the rest down; the sixth starts a row 80 down, 320 back";
    QStringList l = drawnLinks(*w);
    ASSERT_EQ(l.size(), 7);
    // Each link carries its number both as userName and as userId. The seven links take 2 to 8.
    EXPECT_EQ(l.at(0), "Margin>Sales Generic Relation 2 2");
    EXPECT_EQ(l.at(1), "Margin>No Child Title Generic Relation 3 3");
    EXPECT_EQ(w->drawing()->selectedSymbolCount(), 0);

    // Parents of Sales: Margin is already drawn (linked, not drawn again), Nobody is missing.
    DiagramSymbol *sales = byText(*w, "Sales");
    selectOnly(*w, sales); // X0 880, Y0 640
    QTest::mouseClick(w->cmdParentKPI, Qt::LeftButton);
    // Eight symbols are there already, Margin and seven children. Margin is parent 0 and is not
    // redrawn, so Nobody's placeholder keeps the number of parent 1, id 5000001, and stands 400
    // above Sales and 80 to its right.
    EXPECT_EQ(symbolsFrom(*w, 8), QStringList({"5000001|KPI Evolve|No Parent Title|240,960|80x80|No Parent Title"}));
    l = drawnLinks(*w);
    // The number is 10, not 9: the link from Margin that was found on the pad still used one up.
    EXPECT_EQ(l.mid(7), QStringList({"No Parent Title>Sales Generic Relation 10 10"}))
        << "the link from Margin is on the pad already: not drawn twice";
    Q_UNUSED(margin);

    // Nothing found, and a symbol of another class.
    msgs.clear();
    // C1 is a KPI without children and gets the plain notice; the department symbol after it is of
    // the wrong class and is refused by both commands. The texts differ slightly from command to
    // command and are compared word for word.
    selectOnly(*w, byText(*w, "C1"));
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    DiagramSymbol *dept = w->drawing()->addSymbol({"Generic Rectangle", "Finance", "", 7, 0, 0, 80, 80});
    selectOnly(*w, dept);
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    selectOnly(*w, dept);
    QTest::mouseClick(w->cmdParentKPI, Qt::LeftButton);
    EXPECT_EQ(msgs.titledTexts(), QStringList({"The Travonel: There are no CHILD links for selected Indicator!",
                                               "The Travonel: You can only show KPI Links using this drawing pad!",
                                               "The Travonel: You can only show KPI links using this modelling pad!"}));
}

// Places the three kinds of neighbour around Margin at top 400, left 800: the sponsor at 800 - 240
// = 560, the user department at 800 + 320 = 1120, and the processes in a row at 400 + 240 = 640.
TEST_F(PlanTest, SponsorUsersAndProcessesAroundTheKpi)
{
    auto w = open();
    DiagramSymbol *margin = placeKpi(*w, "KPI Economic", "Margin", 400, 800);
    QTest::mouseClick(w->cmdSponsorDept, Qt::LeftButton);
    // A command that succeeds clears the selection, so Margin has to be selected again before the
    // next one.
    selectOnly(*w, margin);
    QTest::mouseClick(w->cmdUserDept, Qt::LeftButton);
    selectOnly(*w, margin);
    QTest::mouseClick(w->cmdXQuadrant, Qt::LeftButton);
    EXPECT_EQ(symbolsFrom(*w, 1),
              QStringList({"1500001|Generic Rectangle|Finance|400,560|80x80|1500001",
                           "1500002|Generic RoundRect|Finance|400,1120|80x80|1500002",
                           "4|Process|Make|640,440|80x80|Make", "8|Process|Make|640,520|80x80|Make"}))
        << "Dead and Nowhere get no symbol; a card row taken off leaves a gap";
    // Finance is drawn twice; byText returns the sponsor, which was drawn first.
    EXPECT_EQ(byText(*w, "Finance")->textColor(), 255);
    EXPECT_EQ(byText(*w, "Finance")->backColor(), 65280);
    // The sponsor's link name ends in a question mark and the user's does not, which keeps the two
    // links between the same texts apart. A process link is named by its own number and the
    // process, and that number is its symbol's id plus 2.
    EXPECT_EQ(drawnLinks(*w),
              QStringList({"Margin>Finance Generic Relation MarginFinance? 2000001",
                           "Margin>Finance Used By MarginFinance 2000002", "Margin>Make Generic Relation 6Make 6",
                           "Margin>Make Generic Relation 10Make 10"}));

    // A KPI without sponsor, and the refusals.
    DiagramSymbol *sales = placeKpi(*w, "KPI Effective", "Sales", 0, 0);
    QTest::mouseClick(w->cmdSponsorDept, Qt::LeftButton);
    EXPECT_EQ(w->drawing()->symbols().last()->text(), "No Sponsor On Record!");
    EXPECT_EQ(w->drawing()->symbols().last()->left(), -240);
    Q_UNUSED(sales);
    msgs.clear();
    for (QAbstractButton *b : {w->cmdSponsorDept, w->cmdUserDept, w->cmdXQuadrant}) {
        // Make is a Process symbol, a class that all three commands refuse.
        selectOnly(*w, byText(*w, "Make"));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    EXPECT_EQ(msgs.titledTexts(),
              QStringList({"The Travonel: You can only show sponsors for KPI symbols using this drawing pad!",
                           "The Travonel: You can only show KPI Links using this modelling pad!",
                           "The Travonel: You can only show KPI Links using this modelling pad!"}));
}

TEST_F(PlanTest, APlaceBeyondSixteenBitsIsReportedAndAddsNothing)
{
    auto w = open();
    placeKpi(*w, "KPI Economic", "Margin", 0, -32768); // 80 x coordx leaves the range
    // Margin is selected once, by placeKpi. The later commands still find it selected because each
    // failure leaves the selection alone.
    for (QAbstractButton *b : {w->cmdLinkedKPI, w->cmdParentKPI, w->cmdXQuadrant}) {
        msgs.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(msgs.seen().size(), 1) << b->objectName().toStdString();
        EXPECT_TRUE(msgs.lastText().startsWith("There was an unexpected error"));
    }
    // Margin alone is left, so a failing command must not leave some of its symbols behind.
    EXPECT_EQ(w->drawing()->symbolCount(), 1);
    EXPECT_EQ(w->drawing()->selectedSymbolCount(), 1) << "a failure leaves the selection";
}

// Saves a rename, a new KPI and a new link in one go, then saves again to show that nothing is
// written twice.
TEST_F(PlanTest, SaveWritesNewKpisAndLinksOnceAndKeepsTheRename)
{
    auto w = open();
    DiagramSymbol *margin = placeKpi(*w, "KPI Economic", "Margin", 400, 800);
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    // The blanks around the name are there on purpose: the row is expected under the trimmed name.
    DiagramSymbol *fresh = w->drawing()->addSymbol({"KPI Evolve", " Fresh ", "", 9, 0, 0, 80, 80});
    // The source end is the parent and the destination end the child, so this is saved as
    // Fresh>Gross Margin. That the child goes in under its new name shows the rename and the new
    // link agree.
    DiagramLinkDef drawn{"Generic Relation", " ", "", 1, {{}, 0, fresh}, {{}, 0, margin}};
    w->drawing()->addLink(drawn);
    // Only the text changes. The userName still says Margin, which is how the save can find the
    // row and links to rename.
    margin->setText("Gross Margin");
    // Leaves just the rows that lead to Sales, so a link saved for the placeholder would stand out
    // as an extra row. That its row is gone is also not reported.
    db().exec("DELETE FROM kpi_link WHERE child_kpi <> 'Sales'");
    w->SaveKPIs();
    EXPECT_EQ(msgs.seen().size(), 0) << "the save says nothing when it succeeds";
    EXPECT_EQ(db().rows("SELECT Name, quadrant, recstate FROM kpis WHERE Name = 'Fresh'"),
              QList<QVariantList>({{"Fresh", "Growth", "A"}}));
    // Rows that were there keep the state ".", also when renamed; the row written by the save has
    // the state A.
    EXPECT_EQ(links(), QStringList({"Gross Margin>Sales .", "Nobody>Sales .", "Old>Sales .", "Fresh>Gross Margin A"}))
        << "the rename is carried; the placeholder's link is not saved";
    EXPECT_EQ(margin->userName(), "Gross Margin");
    w->SaveKPIs();
    EXPECT_EQ(links().size(), 4) << "a second save adds nothing";
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Two users: the user places Margin, names it from the picker and shows its children; another copy
// then changes Sales or the link row it was drawn from. The user saves: what changed is reported
// by its drawn name and left as the other copy left it (no KPI or link added again or revived, no
// question asked); Margin's own row is untouched.
TEST_F(PlanTest, AKpiOrLinkAnotherUserChangedSinceTheDrawingIsReportedNotWritten)
{
    struct Case
    {
        const char *name;
        // SQL statements parted by "; " and run one by one, so no value in them may contain that
        // sequence.
        const char *theirs;
        const char *gone;      // as reported
        const char *kpisAfter; // the KPIs named Sales or Turnover, with their states
        const char *linkAfter; // Margin's link rows to them
    };
    const Case cases[] = {
        {"KPI removed", "DELETE FROM kpis WHERE Name = 'Sales'", "Sales", "", "Margin>Sales ."},
        {"KPI renamed with its links",
         "UPDATE kpis SET Name = 'Turnover' WHERE Name = 'Sales'; "
         "UPDATE kpi_link SET child_kpi = 'Turnover' WHERE child_kpi = 'Sales'",
         "Sales", "Turnover .", "Margin>Turnover ."},
        {"KPI marked deleted", "UPDATE kpis SET recstate = 'D' WHERE Name = 'Sales'", "Sales", "Sales D",
         "Margin>Sales ."},
        {"link marked deleted", "UPDATE kpi_link SET recstate = 'D' WHERE parent_kpi = 'Margin' AND child_kpi = 'Sales'",
         "the link from Margin to Sales", "Sales .", "Margin>Sales D"},
        {"link removed", "DELETE FROM kpi_link WHERE parent_kpi = 'Margin' AND child_kpi = 'Sales'",
         "the link from Margin to Sales", "Sales .", ""},
    };
    // Gives each row as its first two columns with a space between, rows joined by "; ". No rows
    // give an empty string, which is what the cases expect for something removed.
    const auto rows = [this](const QString &sql) {
        QStringList out;
        for (const QVariantList &r : db().rows(sql))
            out << r.at(0).toString() + ' ' + r.at(1).toString();
        return out.join("; ");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so what the last one left of Sales and Turnover goes
        // before a fresh pair of rows is put in.
        db().exec("DELETE FROM kpis WHERE Name IN ('Sales', 'Turnover')");
        db().exec("DELETE FROM kpi_link WHERE parent_kpi = 'Margin' AND child_kpi IN ('Sales', 'Turnover')");
        kpi("Sales", "Effective");
        link("Margin", "Sales");
        auto w = open();
        QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
        DiagramSymbol *margin = byId(*w, 2);
        ASSERT_NE(margin, nullptr);
        selectOnly(*w, margin);
        answerPicker("Margin");
        w->entityClick(margin, DiagramRightButton);
        ASSERT_EQ(margin->text(), "Margin");
        selectOnly(*w, margin);
        QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
        ASSERT_NE(byText(*w, "Sales"), nullptr);
        {
            // A second connection to the same file, closed at the end of this block so that it is
            // finished before the save begins.
            Database other(db().path(), Database::OpenMode::ReadWrite);
            for (const QString &sql : QString(c.theirs).split("; "))
                other.exec(sql);
        }
        // Counted after the other copy's change, so a KPI it removed is not mistaken for something
        // the save did.
        const int kpis = count("SELECT count(*) FROM kpis");
        msgs.clear();
        QTest::mouseClick(w->cmdfrmIndOrgSave, Qt::LeftButton);
        EXPECT_EQ(msgs.titledTexts(), QStringList{QString("The Travonel: Another user has renamed or removed %1 since "
                                                          "the KPI information plan was drawn: not saved.")
                                                      .arg(c.gone)});
        EXPECT_EQ(rows("SELECT Name, recstate FROM kpis WHERE Name IN ('Sales', 'Turnover') ORDER BY rowid"),
                  c.kpisAfter);
        EXPECT_EQ(rows("SELECT parent_kpi || '>' || child_kpi, recstate FROM kpi_link WHERE parent_kpi = 'Margin' "
                       "AND child_kpi IN ('Sales', 'Turnover') ORDER BY rowid"),
                  c.linkAfter);
        EXPECT_EQ(count("SELECT count(*) FROM kpis"), kpis) << "no KPI added";
        EXPECT_EQ(rows("SELECT Name, recstate FROM kpis WHERE Name = 'Margin'"), "Margin .");
        // A KPI another user took away leaves the plan and its print, as a redraw would; what was
        // not saved is still to save.
        EXPECT_EQ(byText(*w, "Sales") == nullptr, QString(c.gone) == "Sales");
        EXPECT_TRUE(w->hasUnsavedChanges());
        // Wrapped in a QString because comparing two char pointers would compare addresses, not
        // text.
        if (QString(c.gone) == "Sales") {
            const QString pdf = QFileInfo(db().path()).dir().filePath("plan.pdf");
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            ASSERT_TRUE(w->printPlan(printer));
            const QString printed = test::pdfPages(pdf).join('\n');
            // Shows that text can be read from the PDF at all; without it, an empty result would
            // let the check for Sales pass.
            EXPECT_TRUE(printed.contains("Margin")) << qPrintable(printed);
            EXPECT_FALSE(printed.contains("Sales")) << qPrintable(printed);
        }
    }
}

// Tells two ways of losing a link apart: removing a single link reaches the database, while
// clearing the pad empties the drawing and leaves the rows as they are.
TEST_F(PlanTest, RemovingALinkMarksItsRowButClearingDoesNot)
{
    auto w = open();
    DiagramSymbol *margin = placeKpi(*w, "KPI Economic", "Margin", 400, 800);
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    // The first link drawn is the one to Sales. Events asks for the notification through which the
    // window learns of the removal and marks the row.
    w->drawing()->removeLink(w->drawing()->links().first(), DiagramNotify::Events);
    EXPECT_EQ(db().scalar("SELECT recstate FROM kpi_link WHERE parent_kpi = 'Margin' AND child_kpi = 'Sales'").toString(),
              "D");
    Q_UNUSED(margin);
    QTest::mouseClick(w->cmdfrmIndOrgClear, Qt::LeftButton);
    EXPECT_EQ(w->drawing()->symbolCount(), 0);
    // Back to the starting value, so the next symbol gets id 2 as in a newly opened window.
    EXPECT_EQ(w->entityCounter(), 1);
    EXPECT_FALSE(w->keyDrawn());
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE recstate = 'D'"), 2) << "only the removed one and Gone's";
    EXPECT_FALSE(shown(*w, w->cmdfrmIndOrgSave));
}

TEST_F(PlanTest, ClearAndQuitAskWhenThereIsSomethingToSave)
{
    auto w = open();
    DiagramSymbol *fresh = w->drawing()->addSymbol({"KPI Evolve", "Fresh", "", 9, 0, 0, 80, 80});
    // The symbol was put straight on the drawing, so the signal of an in-place edit is sent by
    // hand to give the window a change to ask about.
    emit w->drawing()->symbolTextEdited(fresh);
    // Answers are set before the click because the question is asked while the click is being
    // handled.
    msgs.answer(AnswerCancel);
    QTest::mouseClick(w->cmdfrmIndOrgClear, Qt::LeftButton);
    EXPECT_EQ(w->drawing()->symbolCount(), 1) << "Cancel keeps the plan";
    msgs.answer(AnswerYes);
    QTest::mouseClick(w->cmdfrmIndOrgQuit, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Fresh'"), 1) << "Yes saved first";
    // Closed but not destroyed: the test still holds the window, so asking it is valid.
    EXPECT_FALSE(w->isVisible());
}

// One right or left click on a symbol and the three selection fields expected after it. "-" is the
// value set before each click, so it means the field was not touched.
struct ClickCase
{
    const char *className;
    const char *text;
    // 2 is the right button and 1 the left.
    int button;
    const char *dept; // strSelectedDept afterwards
    const char *kpi;  // strSelectedKPI afterwards
    const char *process;
};

TEST_F(PlanTest, RightClickActsByClass)
{
    add("process", {{"process_name", "Assemble"}, {"recstate", "."}});
    auto w = open();
    const ClickCase cases[] = {
        {"Generic Rectangle", "Finance", 2, "Finance", "-", "-"},
        {"Generic RoundRect", "Sales Office", 2, "Sales Office", "-", "-"},
        {"Parent Dept", "Acme", 2, "Acme", "-", "-"},
        {"Process", "Assemble", 2, "-", "-", "Assemble"},
        {"KPI Evolve", "Sales", 2, "-", "Sales", "-"},
        {"Spare2", "Margin", 2, "-", "Margin", "-"},
        {"KPI Evolve", "Sales", 1, "-", "-", "-"},
        {"Org Head", "Head", 2, "-", "-", "-"},
        {"dashboard", ".", 2, "-", "-", "-"},
    };
    // Raised before each use, so the symbols, which pile up on the same pad and at the same place,
    // all have their own id.
    qint32 id = 100;
    for (const ClickCase &c : cases) {
        selection().strSelectedDept = "-";
        selection().strSelectedKPI = "-";
        selection().strSelectedProcess = "-";
        DiagramSymbol *s = w->drawing()->addSymbol({c.className, c.text, QString(), ++id, 0, 0, 80, 80});
        selectOnly(*w, s);
        w->entityClick(s, c.button);
        EXPECT_EQ(selection().strSelectedDept, c.dept) << c.className;
        EXPECT_EQ(selection().strSelectedKPI, c.kpi) << c.className;
        EXPECT_EQ(selection().strSelectedProcess, c.process) << c.className;
    }
}

TEST_F(PlanTest, LinkRightClickOpensTheLinkWindowsAndSurvivesAFailure)
{
    QStringList opened;
    // Each factory notes which form was asked for and then throws, so no window is built and the
    // error path is tested too. The return type is spelled out because a body that only throws
    // would be taken to return void.
    for (const char *form : {"frmKPILink", "frmDeptRelShow"})
        WindowRegistry::registerWindow(form, [&opened, form]() -> QWidget * {
            opened << form;
            throw std::runtime_error("no window");
        });
    auto w = open();
    struct Case
    {
        const char *sourceClass;
        const char *destClass;
        const char *opens;
    };
    qint32 id = 10;
    for (const Case &c :
         {Case{"KPI Economic", "KPI Evolve", "frmKPILink"}, Case{"KPI Economic", "Process", ""},
          Case{"Generic Rectangle", "KPI Evolve", "frmDeptRelShow"}, Case{"Spare1", "KPI Evolve", "frmDeptRelShow"}}) {
        opened.clear();
        msgs.clear();
        DiagramSymbol *a = w->drawing()->addSymbol({c.sourceClass, "A", "", ++id, 0, 0, 80, 80});
        DiagramSymbol *b = w->drawing()->addSymbol({c.destClass, "B", "", ++id, 200, 200, 80, 80});
        DiagramLink *l = w->drawing()->addLink({"Generic Relation", " ", "", ++id, {{}, 0, a}, {{}, 0, b}});
        l->setSelected(true);
        // The left click must open nothing; the right click on the same selected link is the one
        // that counts.
        w->linkClick(l, DiagramLeftButton);
        EXPECT_TRUE(opened.isEmpty());
        w->linkClick(l, DiagramRightButton);
        EXPECT_EQ(opened.join(','), c.opens) << c.sourceClass << ' ' << c.destClass;
        // One message for each attempt to open a window, and none where the pair of classes opens
        // nothing.
        EXPECT_EQ(msgs.seen().size(), opened.size()) << "the failure is reported and the pad goes on";
    }
}

// With editing off the drawing commands still work, but neither removing a link nor saving may
// reach the database.
TEST_F(PlanTest, ReadOnlyModelIsNeverWritten)
{
    session().setEditAllowed(false);
    auto w = open();
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    EXPECT_FALSE(shown(*w, w->cmdfrmIndOrgSave));
    EXPECT_TRUE(shown(*w, w->cmdLinkedKPI));
    DiagramSymbol *margin = placeKpi(*w, "KPI Economic", "Margin", 400, 800);
    QTest::mouseClick(w->cmdLinkedKPI, Qt::LeftButton);
    w->drawing()->removeLink(w->drawing()->links().first(), DiagramNotify::Events);
    // The one row is Gone's from the fixture. The same removal on an editable model gives 2.
    EXPECT_EQ(count("SELECT count(*) FROM kpi_link WHERE recstate = 'D'"), 1);
    margin->setText("Gross Margin");
    EXPECT_FALSE(w->SaveKPIs());
    EXPECT_EQ(count("SELECT count(*) FROM kpis WHERE Name = 'Gross Margin'"), 0);
}

// Covers the view controls, which change how the drawing is shown: zooming, grid lines, and
// scrolling by wheel and pad.
TEST_F(PlanTest, ZoomRequestNeedsOneSelectedSymbolAndGridLinesToggle)
{
    auto w = open();
    DiagramControl *d = w->drawing();
    DiagramSymbol *a = d->addSymbol({"KPI Evolve", "A", "", 2, 0, 0, 80, 80});
    DiagramSymbol *b = d->addSymbol({"KPI Evolve", "B", "", 3, 100, 100, 80, 80});
    a->setSelected(true);
    b->setSelected(true);
    // Two symbols are selected, so the request is ignored and the level stays at 0.
    w->zoomRequest(DiagramZoomRequestIn);
    EXPECT_EQ(d->zoomLevel(), 0);
    selectOnly(*w, a);
    w->zoomRequest(DiagramZoomRequestIn);
    EXPECT_EQ(d->zoomLevel(), 1);
    // Ticking the box from code leaves the grid off. The click then unticks the box and yet turns
    // the grid on, so the two stand opposite each other.
    w->chkGridLines->setChecked(true);
    QTest::mouseClick(w->chkGridLines, Qt::LeftButton);
    EXPECT_TRUE(d->gridLines()) << "each click switches, whatever the box shows";
    QTest::mouseClick(w->chkGridLines, Qt::LeftButton);
    EXPECT_FALSE(d->gridLines());

    // The wheel and the scroll pad move an origin by 100; from 0 the pad first sets it to 1.
    d->setZoomLevel(0);
    d->setVerticalOrigin(500);
    // A turn of -120 with Shift held moves the vertical origin from 500 to 600.
    w->wheelTurned(-120, DiagramShiftKey);
    EXPECT_EQ(d->verticalOrigin(), 600);
    d->setVerticalOrigin(0);
    auto *down = w->PVMultiBtn1->findChild<QAbstractButton *>("PVMultiBtn1Down");
    ASSERT_NE(down, nullptr);
    QTest::mouseClick(down, Qt::LeftButton);
    // The first click takes 0 to 1, and the second adds the full step, 1 + 100 = 101.
    EXPECT_EQ(d->verticalOrigin(), 1);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(d->verticalOrigin(), 101);
}

TEST_F(PlanTest, PrintAndScreenShot)
{
    auto w = open();
    QTest::mouseClick(w->cmdKPIFin, Qt::LeftButton);
    QTest::mouseClick(w->cmdKPIText, Qt::LeftButton);
    expectPrintsAndCopies(w->cmdfrmIndOrgPrint, w->cmdfrmIndOrgClip, folder.filePath("plan.pdf"));
    // Adding leaves nothing selected, so it is printing or copying that has selected both symbols.
    EXPECT_EQ(w->drawing()->selectedSymbolCount(), 2);
}

} // namespace
