#include "../../../tools/largemodel.h"

#include "model/modelsession.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsavestore.h"
#include "platform/diagram/diagramcontrol.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

namespace zerv::test {

namespace {

// The pad's saves of one model as a user makes them: the first after drawing, one after moving
// every symbol, and one with nothing changed (each redraws the pad).
void saveThreeTimes(const QString &dept, const QString &top)
{
    frmProcessModel pad;
    pad.setRecord(dept, top);
    pad.Load();
    pad.cmdSave();
    for (DiagramSymbol *s : pad.pad()->symbols()) {
        if (s->userId() < ProcessPadKeyUserId && s->left() > 0)
            s->moveTo(s->left() + 40, s->top() + 20);
    }
    pad.cmdSave();
    pad.cmdSave();
}

} // namespace

// What the pad's saves write stays as it was before they were made fast: the digests were taken
// with the save walks as they stood before, and again once a symbol left alone stopped writing
// its place (an element drawn once from several link rows then keeps each row's own place), and
// once the Level box's "Select" stopped being stored as the Top Process's level, a drawn
// element's missing allocation stopped being added, and each symbol of an element drawn more than
// once kept its own row's link and place. The large model's digest was taken again once its hub
// records were named from the further tables the renames carry (the old model's still held).
struct ProcessPadSaveDigest : ::testing::Test
{
    void SetUp() override
    {
        ProcessPadSaveWalks::install(&walks);
        msgs.setDefaultAnswer(AnswerNo); // no department takes another's Top Process over
    }
    void TearDown() override
    {
        ProcessPadSaveWalks::install(nullptr);
        session().closeDatabase();
    }

    TestFolder folder;
    ScriptedMessages msgs;
    ProcessPadSaveStore walks;
};

TEST_F(ProcessPadSaveDigest, EveryModelOfTheSample)
{
    openSampleModelCopy(folder);
    for (const QVariantList &m : session().dbModel->rows(
             "SELECT DISTINCT dept_title, parent_process FROM dept_process ORDER BY dept_title, parent_process"))
        saveThreeTimes(m.at(0).toString(), m.at(1).toString());
    EXPECT_EQ(modelDigest(*session().dbModel), "8eab943e1c3654c7f63356c8e81fa7d7ce01e379");
}

TEST_F(ProcessPadSaveDigest, LargeModel)
{
    Settings::setValue("Data", "UseAudit", "True");
    const QString path = folder.filePath("zerv_Large.mdb");
    largemodel::Sizes def;
    def.departments = 200;
    def.processes = 400;
    def.kpis = 100;
    def.resources = 40;
    def.customers = 20;
    def.links = 20000;
    largemodel::makeLargeModel(path, def);
    largemodel::ProcessModelDef model;
    model.processes = 120;
    model.kpis = 40;
    model.customers = 20;
    model.suppliers = 20;
    model.stakeholders = 20;
    model.systems = 20;
    model.documents = 12;
    model.decisions = 20;
    model.resources = 40;
    model.laneOwners = 8;
    model.lanes = 8;
    model.notes = 8;
    model.relations = 600;
    const auto [dept, top] = largemodel::addProcessModel(path, model);
    session().openDatabase(path);
    session().setEditAllowed(true);
    saveThreeTimes(dept, top);
    EXPECT_EQ(modelDigest(*session().dbModel), "700875549ffacb21654100503bdf3b1d200b0014");
}

} // namespace zerv::test
