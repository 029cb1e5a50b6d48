// The builder from the main window's menus on the sample model.

#include "support/samplewindowfixture.h"

#include "forms/controls.h"
#include "organisation/frmdeptprint.h"
#include "pads/scorecard/frmindorg.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

using ScoreCardMenuTest = SampleWindowFixture;

TEST_F(ScoreCardMenuTest, MenusShareOneBuilderAndThePopUpOpensOnePerDepartment)
{
    const auto builders = [this] {
        QList<frmIndOrg *> all;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (auto *w = qobject_cast<frmIndOrg *>(sub->widget()))
                all << w;
        }
        return all;
    };
    WindowRegistry::runMenuCommand("mnudeppttscorecard");
    WindowRegistry::runMenuCommand("mnuIndHeir");
    ASSERT_EQ(builders().size(), 1);
    EXPECT_EQ(builders().first()->drawing()->symbolCount(), 0);
    EXPECT_FALSE(builders().first()->cmdDept->isHidden());

    RecordHandle &rs = session().rsDepartments;
    rs.setIndex("title");
    rs.seek("=", "Production");
    ASSERT_FALSE(rs.noMatch());
    WindowRegistry::runMenuCommand("mnuDeptScoreCard");
    WindowRegistry::runMenuCommand("mnuDeptScoreCard");
    ASSERT_EQ(builders().size(), 3);
    frmIndOrg *card = builders().last();
    EXPECT_EQ(card->windowTitle(), "Zerv for Production");
    QStringList kpis;
    for (const DiagramSymbol *s : card->drawing()->symbols()) {
        if (s->className().startsWith("KPI") && s->userId() < frmIndOrg::TitleId)
            kpis << s->text();
    }
    kpis.sort();
    EXPECT_EQ(kpis, QStringList({"Orders Despatched on Time", "Timber Yield per Cubic Metre", "Warranty Returns Rate"}));

    // Reports for the builder's selected symbol.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(card->parentWidget()));
    card->drawing()->deselectAll();
    card->drawing()->symbols().first()->setSelected(true);
    WindowRegistry::runMenuCommand("mnuDeptReports");
    auto *print = child<frmDeptPrint>();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->titleBox()->text(), "Production");
}

} // namespace
