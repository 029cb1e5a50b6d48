// The map's drawing: generators' layout, the title and key, the events and the save.

#include "mapfixture.h"

#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/windowregistry.h"

#include "platform/settings.h"

#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using MapDrawingTest = MapDrawingFixture;

// The generators run in turn on one drawing, so the second starts with Margin and Sales already
// there. Both places follow from the KPI's top of 440: children go to 440 - 320 = 120, parents to
// 440 + 320 = 760, and a single symbol keeps the KPI's left of 240.
TEST_F(MapDrawingTest, ChildrenRowAboveAndParentsBelowTheKpi)
{
    // Column 3, row 12.
    DiagramSymbol *margin = symbol("KPI Economic", "Margin", 1, 240, 440);
    generate(margin, MapGenerator::ChildKpis);
    EXPECT_EQ(placed(), QStringList({"Sales KPI Effective 240,120"})) << "places of KPIs without a symbol stay empty";
    EXPECT_EQ(linkLines(), QStringList({"Margin>Sales"}));
    generate(margin, MapGenerator::ParentKpis);
    // The argument of placed() is how many of the first symbols to leave out: here Margin and
    // Sales, so that only the newly drawn parent is compared.
    EXPECT_EQ(placed(2), QStringList({"Cost KPI Evolve 240,760"})) << "parents start 320 below the KPI";
    // A link runs from parent to child whichever end was drawn first, so the parent's link reads
    // Cost>Margin.
    EXPECT_EQ(linkLines(), QStringList({"Margin>Sales", "Cost>Margin"}));
    EXPECT_EQ(drawing->lgEntCtr, 6);
    EXPECT_EQ(drawing->lgRelCtr, 2000025);
}

TEST_F(MapDrawingTest, RowsOfFiveAndReusedIds)
{
    for (int i = 1; i <= 6; ++i)
        add("process_customer", {{"process_name", "Cut"}, {"customer", QString("C%1").arg(i)}, {"recstate", "."}});
    DiagramSymbol *cut = symbol("Process", "Cut", 7, 80, 200); // column 1, row 6
    // C1 stands on the map before the generator runs. It is still drawn again among the six, but
    // the new symbol takes this one's id, 9.
    DiagramSymbol *c1 = symbol("Customer", "C1", 9, 0, 0);
    generate(cut, MapGenerator::ProcessCustomers);
    const QStringList shown = placed(2);
    ASSERT_EQ(shown.size(), 6);
    // Against Cut at 80,200 the first customer stands 420 to the right and 160 above. Places in a
    // row are 80 apart, so the fifth is at 500 + 4 * 80 = 820, and the sixth wraps back to 500 in
    // a row 80 lower.
    EXPECT_EQ(shown.first(), "C1 Customer 500,40");
    EXPECT_EQ(shown.at(4), "C5 Customer 820,40");
    EXPECT_EQ(shown.at(5), "C6 Customer 500,120");
    EXPECT_EQ(control->symbols().at(2)->userId(), c1->userId()) << "a far end on the map lends its id";
    EXPECT_EQ(drawing->lgChildID, 5000006);
}

// "Show My Organisation Links" on a department with many parents and children: the parents' rows
// would run down over the department and the children, so each block moves as a whole to where
// nothing stands. A block that fits keeps its planned place.
TEST_F(MapDrawingTest, ShowMyOrganisationLinksDrawsBlocksThatCoverNothing)
{
    // Finance is the destination of 25 rows and the source of 25 others, so it gets as many
    // parents as children.
    for (int i = 1; i <= 25; ++i) {
        const QString parent = QString("Parent %1").arg(i);
        const QString child = QString("Child %1").arg(i);
        dept(parent, "Internal Dept");
        dept(child, "Internal Dept");
        add("tblorganisationstructure", {{"source_entity", parent}, {"dest_entity", "Finance"}, {"recstate", "."}});
        add("tblorganisationstructure", {{"source_entity", "Finance"}, {"dest_entity", child}, {"recstate", "."}});
    }
    DiagramSymbol *finance = symbol("Generic Rectangle", "Finance", 1, 800, 800);
    // As the menu on it opens: the current symbol, selected.
    StrategyMapDrawing::globals().strKPIPadTitle = finance->text();
    finance->setSelected(true);
    drawing->showMy({"Generic Rectangle", "Supplier"}, {MapGenerator::DeptParents, MapGenerator::DeptChildren});
    const QList<DiagramSymbol *> all = control->symbols();
    // Finance itself, 25 parents and 25 children. They are stored in drawing order, which the
    // indexes below rely on: 0 is Finance, 1 to 25 the parents, 26 to 50 the children.
    ASSERT_EQ(all.size(), 51);
    for (int i = 0; i < all.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a symbol with itself.
        for (int j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i]->bounds().intersects(all[j]->bounds()))
                << qPrintable(all[i]->text()) << " covers " << qPrintable(all[j]->text());
    }
    EXPECT_EQ(linkLines().size(), 50);
    // The parents' block goes up just clear of the department; the children's fits where it was
    // planned, 320 below the department.
    EXPECT_EQ(all.at(1)->bounds().topLeft(), QPoint(800, 400));
    EXPECT_EQ(all.at(26)->bounds().topLeft(), QPoint(800, 1120));
}

TEST_F(MapDrawingTest, FindEntityByTitleSkipsTitleAndKeyAndTakesTheLast)
{
    symbol("Text Class", "Margin", 20000001, 0, 0);
    // An id of 0 means no match: the text symbol has the right title but is not taken as an
    // entity.
    EXPECT_EQ(drawing->FindEntityByTitle("Margin"), 0);
    symbol("KPI Economic", " Margin", 4, 0, 0);
    symbol("KPI Economic", "Margin ", 5, 0, 0);
    // Blanks around the stored title do not prevent a match, and of the two KPIs the one added
    // later, id 5, is returned.
    EXPECT_EQ(drawing->FindEntityByTitle("Margin"), 5);
}

// A generator that finds no rows gives one message of its own and draws nothing, so the two
// symbols placed here are still the only ones at the end.
TEST_F(MapDrawingTest, MessagesOfEmptyAndUnlinkedRecords)
{
    DiagramSymbol *finance = symbol("Generic Rectangle", "Finance", 1, 0, 0);
    generate(finance, MapGenerator::DeptParents);
    generate(finance, MapGenerator::DeptObjectives);
    DiagramSymbol *cut = symbol("Process", "Cut", 2, 400, 400);
    generate(cut, MapGenerator::ProcessResources);
    EXPECT_EQ(msgs.titledTexts(),
              QStringList({
                  "The Travonel: There are no Organisation links defined in the current model!",
                  "The Travonel: There are no Department Objective links defined in the current model!",
                  "The Travonel: There are no Process Resource entries!",
              }));
    EXPECT_EQ(control->symbolCount(), 2);
}

TEST_F(MapDrawingTest, NamingTheFirstKpiDrawsTitleAndKeyOnce)
{
    QStringList asked;
    StrategyMapDrawing::setPicker([&](const QString &kind, const QString &key) {
        asked << kind + "/" + key;
        // The request is logged before this test, so the size is 1 during the first call. The KPI
        // gets a name and the process gets an empty answer, as from a picker closed without a
        // choice.
        return asked.size() == 1 ? QString("Margin") : QString();
    });
    DiagramSymbol *kpi = symbol("KPI Economic", "", 1, 480, 360);
    DiagramSymbol *process = symbol("Process", " ", 2, 480, 560);
    for (DiagramSymbol *s : {kpi, process}) {
        // EntityClick is given only the button and works on the selected symbol, so exactly one
        // must be selected before each click.
        control->deselectAll();
        s->setSelected(true);
        drawing->EntityClick(DiagramRightButton);
    }
    // A KPI's picker is asked with the perspective from its class name, without the "KPI " in
    // front. The process symbol's text is a single blank, which counts as unnamed, so it is asked
    // for as well.
    EXPECT_EQ(asked, QStringList({"kpis/Economic", "process/Process"}));
    EXPECT_EQ(kpi->text(), "Margin");
    EXPECT_EQ(process->text(), " ") << "a closed picker names nothing";
    EXPECT_TRUE(drawing->boolKeyDrawn);
    EXPECT_TRUE(control->symbolExists("KPI Relatioship Diagram for Margin"));
    EXPECT_TRUE(control->symbolExists("Growth and Learning"));
    EXPECT_FALSE(control->symbolExists("Spare 1")) << "an unnamed spare perspective has no sample";
}

TEST_F(MapDrawingTest, ANamedKpiShowsItsPerspectivesPictureWhenTheSettingAsks)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString picture = folder.filePath("economic.png");
    ASSERT_TRUE(image.save(picture));
    // The path is stored with a blank on each side, while the symbol is expected to carry the bare
    // path: it must be trimmed on the way.
    db().exec("UPDATE zervquads SET bitmappath = ?1 WHERE tnname = 'Economic'", {" " + picture + " "});
    StrategyMapDrawing::setPicker([](const QString &, const QString &) { return QString("Margin"); });
    struct Case
    {
        const char *setting;
        const char *className;
        bool shown;
    };
    const Case cases[] = {
        {"True", "KPI Economic", true},
        {" True ", "KPI Economic", true},
        {"False", "KPI Economic", false},
        {"True", "KPI Effective", false}, // a perspective without a picture
    };
    for (const Case &c : cases) {
        Settings::setValue("Data", "UseKPIBitMaps", c.setting);
        // Each case needs a fresh symbol without text, because it is the naming on the click that
        // sets the picture.
        DiagramSymbol *kpi = symbol(c.className, "", 1, 480, 360);
        control->deselectAll();
        kpi->setSelected(true);
        drawing->EntityClick(DiagramRightButton);
        ASSERT_EQ(kpi->text(), "Margin");
        EXPECT_EQ(kpi->graphic(), c.shown ? picture : QString()) << c.setting << c.className;
        EXPECT_EQ(kpi->stretchBitmap(), c.shown);
        if (c.shown) {
            EXPECT_EQ(kpi->textColor(), 0);
        }
    }
    // The setting is written through a static call and is not part of the drawing, so the test
    // turns it off again itself.
    Settings::setValue("Data", "UseKPIBitMaps", "False");
}

// A link window that notes the keys it is handed.
class KeysNoted : public QWidget, public KeysTarget
{
public:
    KeysNoted(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    // The + operators bind before <<, so each call adds one entry, such as "frmKPILink(Margin,
    // Sales)".
    void setKeys(const QStringList &keys) override { *m_log << m_name + "(" + keys.join(", ") + ")"; }

private:
    QString m_name;
    // Not owned: the list must outlive the window.
    QStringList *m_log;
};

TEST_F(MapDrawingTest, LinkClickOpensTheLinksWindowByName)
{
    QStringList opened;
    // Owns the windows the factories make, since those hand out plain pointers. It is declared
    // after the log the windows write to, so it is destroyed first.
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const char *name : {"frmKPILink", "frmProcessSupplier", "frmDeptRelShow", "frmCustStatus"}) {
        // The two locals are captured by reference, but name by value because it changes with each
        // pass of the loop.
        WindowRegistry::registerWindow(name, [&opened, &windows, name] {
            windows.push_back(std::make_unique<KeysNoted>(QString::fromLatin1(name), &opened));
            return windows.back().get();
        });
    }
    DiagramSymbol *margin = symbol("KPI Economic", "Margin", 1, 0, 0);
    DiagramSymbol *sales = symbol("KPI Evolve", "Sales", 2, 200, 0);
    DiagramSymbol *spare = symbol("Spare1", "Spare", 3, 400, 0);
    DiagramSymbol *acme = symbol("Supplier", "Acme", 4, 0, 200);
    DiagramSymbol *cut = symbol("Process", "Cut", 5, 200, 200);
    DiagramSymbol *finance = symbol("Generic Rectangle", "Finance", 6, 400, 200);
    DiagramSymbol *shop = symbol("Customer", "Shop", 7, 600, 200);
    for (DiagramLink *l :
         {link(margin, sales), link(spare, margin), link(acme, cut), link(acme, finance), link(shop, finance)}) {
        control->deselectAll();
        l->setSelected(true);
        drawing->RelationClick(DiagramRightButton);
    }
    // The keys follow the window, not the direction of the link: Acme>Cut gives the top process,
    // the process and then the supplier. frmCustStatus is registered too, so its absence here
    // comes from the link and not from an unknown window name.
    EXPECT_EQ(opened, QStringList({"frmKPILink(Margin, Sales)", "frmProcessSupplier(Make, Cut, Acme)",
                                   "frmDeptRelShow(Acme, Finance)"}))
        << "a spare KPI and a customer without a process open nothing";
    // The registered factories refer to locals of this test, so the reset has to come before it
    // returns.
    WindowRegistry::reset();
}

TEST_F(MapDrawingTest, DeletedLinksReachTheModelOnlyByTheUserWithPermission)
{
    DiagramSymbol *margin = symbol("KPI Economic", "Margin", 1, 0, 0);
    DiagramSymbol *sales = symbol("KPI Effective", "Sales", 2, 200, 0);
    DiagramSymbol *finance = symbol("Generic Rectangle", "Finance", 3, 400, 0);
    // Deletions reach RelationDeleted through this signal, both the user's and those made by
    // clearing, so the drawing has to tell them apart.
    QObject::connect(control, &DiagramControl::linkDeleted, control,
                     [this](DiagramLink *l) { drawing->RelationDeleted(l); });
    DiagramLink *toSales = link(margin, sales);
    DiagramLink *toFinance = link(margin, finance);

    control->removeLink(toSales, DiagramNotify::Events);
    EXPECT_EQ(state("SELECT recstate FROM kpi_link WHERE child_kpi = 'Sales'"), ".") << "option unticked";
    drawing->deletePermission = true;
    drawing->clearRelationships = true;
    // Sales is not an end of the one link left, Margin>Finance, yet that link goes too: the
    // clearing is not limited to links of the current title.
    StrategyMapDrawing::globals().strKPIPadTitle = "Sales";
    drawing->RemoveRelationshipsFromDiagram();
    EXPECT_EQ(control->linkCount(), 0);
    EXPECT_EQ(state("SELECT recstate FROM zerv WHERE dept_title = 'Finance'"), ".") << "clearing stays on the drawing";
    Q_UNUSED(toFinance);

    // The first link was removed while the option was unticked, so it is drawn again. Deleting it
    // now marks the row "D" and keeps it in the table, which also shows that the clearing before
    // did not switch off later deletions by the user.
    DiagramLink *again = link(margin, sales);
    control->removeLink(again, DiagramNotify::Events);
    EXPECT_EQ(state("SELECT recstate FROM kpi_link WHERE child_kpi = 'Sales'"), "D");
}

TEST_F(MapDrawingTest, SaveReportsAndRemovesUnsupportedLinksThenWrites)
{
    DiagramSymbol *margin = symbol("KPI Economic", "Margin", 1, 0, 0);
    DiagramSymbol *works = symbol("Generic Rectangle", "Works", 2, 200, 0);
    DiagramSymbol *cut = symbol("Process", "Cut", 3, 400, 0);
    link(margin, works);
    link(margin, cut);
    // With the option ticked and the signal connected, the link that save() itself removes could
    // mark a row deleted. The process_kpi row added below must stay "." to show that it does not.
    drawing->deletePermission = true;
    QObject::connect(control, &DiagramControl::linkDeleted, control,
                     [this](DiagramLink *l) { drawing->RelationDeleted(l); });
    add("process_kpi", {{"process_name", "Cut"}, {"Name", "Margin"}, {"recstate", "."}});
    drawing->save();
    EXPECT_EQ(msgs.titledTexts(),
              QStringList(
                  {"The Travonel: The link from Margin to Cut is currently not supported and will be deleted!"}));
    EXPECT_EQ(linkLines(), QStringList({"Margin>Works"}));
    EXPECT_EQ(state("SELECT recstate FROM process_kpi"), ".");
    // Margin>Works is a kind of link the model holds, so the same save writes it as a new row in
    // state "A" and audits it, despite the link reported beside it.
    EXPECT_EQ(state("SELECT recstate FROM zerv WHERE dept_title = 'Works'"), "A");
    EXPECT_TRUE(audit().contains("Add Works"));
}

TEST_F(MapDrawingTest, ShowMyOnASupplierRunsTheDepartmentItems)
{
    add("tblorganisationstructure", {{"source_entity", "Acme"}, {"dest_entity", "Finance"}, {"recstate", "."}});
    DiagramSymbol *acme = symbol("Supplier", "Acme", 1, 400, 400);
    StrategyMapDrawing::globals().strKPIPadTitle = "Acme";
    acme->setSelected(true);
    // The supplier's class is in the list, so the department generator runs for it. Afterwards
    // nothing is left selected.
    drawing->showMy({"Generic Rectangle", "Supplier"}, {MapGenerator::DeptChildren});
    EXPECT_EQ(linkLines(), QStringList({"Acme>Finance"}));
    EXPECT_EQ(control->selectedSymbolCount(), 0);
}

TEST_F(MapDrawingTest, AddSymbolItemsUseThePlacementPointOrTheNearestFreePlace)
{
    StrategyMapDrawing::globals().lgKPIPadID = 7;
    drawing->addSymbol("Objective", 80, 40);
    drawing->addSymbol("Objective", 80, 40);
    drawing->addSymbol("Objective", 80, 40);
    // The second stands below the first, the third above it.
    EXPECT_EQ(placed(0), QStringList({" Objective 480,360", " Objective 480,420", " Objective 480,300"}));
    EXPECT_EQ(control->symbols().first()->userName(), "7");
}

} // namespace
