#include "../../../tools/largemodel.h"

#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/orgchart/orgchartsave.h"
#include "platform/diagram/diagramcontrol.h"
#include "support/modelfixture.h"

#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

namespace zerv::test {

namespace {

// The chart's saves as a user makes them: the first after drawing (which renames every title
// holding "," or "&"), one after moving every symbol, and one with nothing changed, each followed
// by the redraw. Answers the digest of the model afterwards.
QString saveThreeTimes()
{
    DiagramControl control;
    QTreeWidget tree;
    OrgChartDrawing drawing(&control, &tree);
    const OrgLayers layers = OrgLayers::every();
    const auto save = [&] {
        QList<ChartSymbol> symbols;
        QList<ChartLink> links;
        OrgChartSave::readChart(control, symbols, links);
        OrgChartSave::save(symbols, links, "Travonel, Organisation Pad", true);
        drawing.DrawOrgChart(layers);
    };
    drawing.DrawOrgChart(layers);
    save();
    for (DiagramSymbol *s : control.symbols()) {
        if (s->userId() < DiagramTitleKeyUserId)
            s->moveTo(s->left() + 40, s->top() + 20);
    }
    save();
    save();
    return modelDigest(*session().dbModel);
}

} // namespace

// What the chart's saves write stays as it was before they were made fast: the digests were taken
// with the save that reloaded every department after each rename and read every stored link.
struct OrgSaveDigest : ::testing::Test
{
    void TearDown() override { session().closeDatabase(); }

    TestFolder folder;
    ScriptedMessages msgs;
};

// The renames of one save made one by one, or all set-based in small parts: the same model.
struct OrgSaveDigestBy : OrgSaveDigest, ::testing::WithParamInterface<int>
{
    void SetUp() override { DepartmentRenames::setTogetherFrom(GetParam(), 7); }
    void TearDown() override
    {
        DepartmentRenames::setTogetherFrom(kDefaultTogetherFrom);
        OrgSaveDigest::TearDown();
    }
    const int kDefaultTogetherFrom = DepartmentRenames::togetherFrom();
};

INSTANTIATE_TEST_SUITE_P(Renames, OrgSaveDigestBy, ::testing::Values(1, std::numeric_limits<int>::max()),
                         [](const auto &info) { return info.param == 1 ? "SetBased" : "OneByOne"; });

TEST_P(OrgSaveDigestBy, SampleModel)
{
    openSampleModelCopy(folder);
    EXPECT_EQ(saveThreeTimes(), "a8904d9421aa8530317eb8422f7616a10fd5d0ab");
}

TEST_P(OrgSaveDigestBy, LargeModel)
{
    Settings::setValue("Data", "UseAudit", "True");
    const QString path = folder.filePath("zerv_Large.mdb");
    largemodel::Sizes def;
    def.departments = 300;
    def.processes = 200;
    def.kpis = 100;
    def.resources = 40;
    def.customers = 20;
    def.links = 40000;
    largemodel::makeLargeModel(path, def);
    {
        // Every department unplaced; the layers shared out among the kinds the chart draws.
        Database db(path, Database::OpenMode::ReadWrite);
        db.exec("UPDATE departments SET layer_desc = CASE layer_desc WHEN 'Layer 4' THEN 'Internal Sub Branch' "
                "WHEN 'Layer 5' THEN 'Supplier' WHEN 'Layer 6' THEN 'Purpose' ELSE 'Internal Dept' END "
                "WHERE layer_desc LIKE 'Layer %'");
    }
    session().openDatabase(path);
    session().setEditAllowed(true);
    // Taken again once the renames carried into every table naming a department, and the large
    // model named its hub departments from those tables too.
    EXPECT_EQ(saveThreeTimes(), "e48c6a4821815f6c33e72b273e7c9fcbc4e618b4");
}

} // namespace zerv::test
