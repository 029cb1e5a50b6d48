// The cause-and-effect map on the sample model, as a user walks it from the main window's menu.

#include "pads/strategymap/frmbuildorgfromkpis.h"
#include "pads/strategymap/frmkpilink.h"
#include "pads/strategymap/frmprocesssupplier.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "support/samplewindowfixture.h"

#include <QCheckBox>

namespace zerv::test {

namespace {

const QString kMargin = QStringLiteral("Gross Margin on Furniture Sales");
const QString kCut = QStringLiteral("Cut and Machine Timber");

struct MapSampleTest : SampleWindowFixture
{
    void TearDown() override
    {
        StrategyMapDrawing::setPicker({});
        SampleWindowFixture::TearDown();
    }
    DiagramSymbol *place(const QString &className, int left, int top)
    {
        DiagramSymbolSpec spec;
        spec.className = className;
        spec.left = left;
        spec.top = top;
        spec.width = 80;
        spec.height = 40;
        DiagramSymbol *s = map->map()->addSymbol(spec);
        rightClick(s);
        return s;
    }
    void rightClick(DiagramSymbol *s)
    {
        map->map()->deselectAll();
        s->setSelected(true);
        map->drawing().EntityClick(DiagramRightButton);
    }
    void show(DiagramSymbol *s, MapGenerator generator)
    {
        StrategyMapDrawing::globals().strKPIPadTitle = s->text();
        map->drawing().generate(generator);
    }
    DiagramLink *linkBetween(const QString &from, const QString &to)
    {
        for (DiagramLink *l : map->map()->links()) {
            if (l->source()->text() == from && l->destination()->text() == to)
                return l;
        }
        return nullptr;
    }
    void clickLink(DiagramLink *l)
    {
        map->map()->deselectAll();
        l->setSelected(true);
        map->drawing().RelationClick(DiagramRightButton);
    }
    QString model(const QString &sql)
    {
        return session().dbModel->scalar(sql).toString();
    }

    frmBuildOrgFromKPIs *map = nullptr;
};

} // namespace

TEST_F(MapSampleTest, NameShowLinkSaveAndDeleteOnTheSampleModel)
{
    StrategyMapDrawing::setPicker([](const QString &kind, const QString &) {
        return kind == QLatin1String("kpis") ? kMargin : kCut;
    });
    WindowRegistry::runMenuCommand("mnuStategyMaps");
    map = child<frmBuildOrgFromKPIs>();
    ASSERT_TRUE(map);

    DiagramSymbol *margin = place("KPI Economic", 800, 400);
    EXPECT_EQ(margin->text(), kMargin);
    EXPECT_TRUE(map->map()->symbolExists("KPI Relatioship Diagram for " + kMargin));

    show(margin, MapGenerator::ChildKpis);
    show(margin, MapGenerator::IndicatorDepts);
    for (const char *drawn : {"Debtor Days", "Timber Yield per Cubic Metre", "Sample and Sons",
                              "Finance and Administration", "Sales and Marketing"})
        EXPECT_TRUE(map->map()->symbolExists(drawn)) << drawn;

    DiagramLink *toDebtorDays = linkBetween(kMargin, "Debtor Days");
    ASSERT_TRUE(toDebtorDays);
    clickLink(toDebtorDays);
    EXPECT_TRUE(window->findChild<frmKPILink *>());

    DiagramSymbol *cut = place("Process", 800, 1400);
    EXPECT_EQ(cut->text(), kCut);
    show(cut, MapGenerator::ProcessSuppliers);
    DiagramLink *supplier = linkBetween("Oakwood Timber Merchants", kCut);
    ASSERT_TRUE(supplier);
    clickLink(supplier);
    EXPECT_TRUE(window->findChild<frmProcessSupplier *>());

    // A KPI-to-department link of the user's own, saved.
    DiagramSymbol *production = map->map()->addSymbol(
        {.className = "Generic Rectangle", .text = "Production", .userName = "Production", .left = 1600, .top = 400,
         .width = 80, .height = 40});
    DiagramLinkSpec spec;
    spec.className = "Generic Relation";
    spec.source.symbol = margin;
    spec.destination.symbol = production;
    map->map()->addLink(spec);
    map->saveMap();
    EXPECT_EQ(model("SELECT recstate FROM zerv WHERE Name = '" + kMargin + "' AND dept_title = 'Production'"), "A");
    EXPECT_EQ(audited("Add", kMargin + " Production"), 1);

    // With the option ticked a deleted link marks its row.
    map->box("chkDeletePermission")->setChecked(true);
    map->map()->removeLink(linkBetween(kMargin, "Debtor Days"), DiagramNotify::Events);
    EXPECT_EQ(model("SELECT recstate FROM kpi_link WHERE parent_kpi = '" + kMargin + "' AND child_kpi = 'Debtor Days'"),
              "D");
}

} // namespace zerv::test
