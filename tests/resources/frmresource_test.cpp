#include "resourcefixture.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/samplemodel.h"
#include "platform/grid.h"
#include "resources/frmresource.h"
#include "resources/frmresourceprint.h"
#include "resources/resourcestore.h"
#include "resources/resourceregistration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

// The window on the sample model.
struct FrmResourceTest : OpenModelFixture
{
    void SetUp() override
    {
        OpenModelFixture::SetUp();
        session().closeDatabase();
        path = folder.filePath("sample.mdb");
        writeSampleModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        w = std::make_unique<frmResource>();
        w->load();
    }
    void TearDown() override
    {
        w.reset();
        OpenModelFixture::TearDown();
    }
    void show(const QString &title)
    {
        w->moveFirst();
        for (int i = 0; i < 100 && w->txtResResDesc->text() != title; ++i)
            w->moveNext();
        ASSERT_EQ(w->txtResResDesc->text(), title);
    }
    QStringList column(Grid *grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->item(r, col)->text();
        return out;
    }

    std::unique_ptr<frmResource> w;
};

TEST_F(FrmResourceTest, ShowsTheSampleResourcesWithTheirLists)
{
    show("Master Joiner");
    EXPECT_TRUE(w->windowTitle().startsWith("Resource Profile: Master Joiner"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Tasks);
    EXPECT_TRUE(column(w->grdResourceTaskList, 2).contains("Cut and Machine Timber"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Personnel);
    EXPECT_TRUE(column(w->grdKP, 1).contains("Hartley"));
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Departments);
    EXPECT_TRUE(column(w->grdDepartments, 0).contains("Workshop Joinery"));
    show("FSC Oak Boards");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Kpis);
    EXPECT_TRUE(column(w->grdResourceIndicator, 0).contains("Timber Yield per Cubic Metre"));
}

TEST_F(FrmResourceTest, ListClicksPopUpTheDepartmentAndKpiMenus)
{
    QMenu entity, kpis;
    entity.setObjectName("mnuEntity");
    kpis.setObjectName("mnuKPIS");
    setMainMenuFinder([&](const QString &name) { return name == "mnuEntity" ? &entity : name == "mnuKPIS" ? &kpis : nullptr; });
    QStringList popped;
    setPopupHandler([&popped](QMenu *m, QWidget *) { popped << m->objectName(); });
    show("Master Joiner");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Departments);
    emit w->grdDepartments->gridClick(0, 0);
    EXPECT_EQ(session().rsDepartments.text("dept_title"), w->grdDepartments->item(0, 0)->text());
    show("FSC Oak Boards");
    w->tabfrmDeptSupp->setCurrentIndex(frmResource::Kpis);
    emit w->grdResourceIndicator->gridClick(0, 1);
    EXPECT_EQ(popped, (QStringList{"mnuEntity", "mnuKPIS"}));
    setPopupHandler({});
    setMainMenuFinder({});
}

TEST_F(FrmResourceTest, AddsEditsRenamesAndDeletes)
{
    const int before = count("SELECT count(*) FROM resources");
    ASSERT_TRUE(w->addRecord());
    w->txtResResDesc->setText("Spindle Moulder");
    w->PVNWeeksPerYear->setValue(45.5);
    w->pvnDaysPerWeek->setValue(4.5);
    w->pvnHoursPerDay->setValue(7.25);
    w->curMaintenance->setValue(100000);
    w->curCapitation->setValue(0);
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources"), before + 1);
    EXPECT_DOUBLE_EQ(ResourceStore::readResource(ResourceStore::findResource("Spindle Moulder"))->value("costperhour").toDouble(),
                     67.37);
    EXPECT_EQ(w->txtResResDesc->text(), "Spindle Moulder");
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);

    // Rename the shown resource: its links follow.
    show("Master Joiner");
    ASSERT_TRUE(w->editRecord());
    w->txtResResDesc->setText("Lead Joiner");
    ASSERT_TRUE(w->saveRecord());
    EXPECT_EQ(count("SELECT count(*) FROM process_resource WHERE res_desc = 'Master Joiner'"), 0);
    EXPECT_GT(count("SELECT count(*) FROM process_resource WHERE res_desc = 'Lead Joiner'"), 0);
    EXPECT_GT(count("SELECT count(*) FROM member WHERE res_desc = 'Lead Joiner'"), 0);

    // Delete purges the resource shown, not the title typed over it.
    w->txtResResDesc->setText("FSC Oak Boards");
    msgs.answer(AnswerYes);
    ASSERT_TRUE(w->deleteShownRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Lead Joiner'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'FSC Oak Boards'"), 1);
    const QStringList trail = audit();
    EXPECT_TRUE(trail.contains("Add Spindle Moulder"));
    EXPECT_TRUE(trail.contains("Edit Lead Joiner"));
    EXPECT_TRUE(trail.contains("FlagDel Lead Joiner"));
}

TEST_F(FrmResourceTest, DeleteAnsweredNoKeepsTheResource)
{
    show("Master Joiner");
    msgs.answer(AnswerNo);
    EXPECT_FALSE(w->deleteShownRecord());
    EXPECT_EQ(count("SELECT count(*) FROM resources WHERE res_desc = 'Master Joiner'"), 1);
}

TEST_F(FrmResourceTest, RefusedAddsStayInAddModeWithTheTypedValues)
{
    const int before = count("SELECT count(*) FROM resources");
    for (const char *title : {"master joiner", "?", "."}) {
        ASSERT_TRUE(w->isEditing() || w->addRecord());
        w->txtResResDesc->setText(title);
        w->txtQualifications->setText("Typed");
        EXPECT_FALSE(w->saveRecord()) << title;
        EXPECT_EQ(w->state(), RecordWindow::State::Add) << title;
        EXPECT_EQ(w->txtQualifications->text(), "Typed");
    }
    EXPECT_EQ(count("SELECT count(*) FROM resources"), before);
    w->cancelEdit();
    EXPECT_EQ(w->state(), RecordWindow::State::Browse);
}

TEST_F(FrmResourceTest, ReadOnlyModelOffersNoAdd)
{
    session().setEditAllowed(false);
    EXPECT_FALSE(w->addRecord());
    EXPECT_FALSE(w->editRecord());
}

TEST_F(FrmResourceTest, CtrlHOpensTheResourceWindow)
{
    RegisterResourceCommands();
    QWidget *window = WindowRegistry::newWindow("frmResource");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(qobject_cast<frmResource *>(window), nullptr);
    delete window;
}

TEST_F(FrmResourceTest, ReportOpensTheChooserForTheResourceShown)
{
    RegisterResourceCommands();
    show("Master Joiner");
    msgs.clear();
    w->button("cmdReport")->click();
    frmResourcePrint *chooser = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmResourcePrint *>(top))
            chooser = found;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->txtDeptTitle1->text(), "Master Joiner");
    EXPECT_TRUE(msgs.seen().isEmpty());
    delete chooser;
}

TEST_F(FrmResourceTest, ModuleButtonsEndSilentlyWithoutTheirModules)
{
    EXPECT_EQ(w->button("cmdDashboard"), nullptr); // no soft measures library
    show("Master Joiner");
    msgs.clear();
    for (const char *name : {"cmdDocument", "cmdImage"}) {
        ASSERT_NE(w->button(name), nullptr) << name;
        w->button(name)->click();
    }
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(FrmResourceTest, ScoreCardOnlyForAMeasurableResource)
{
    show("Master Joiner");
    msgs.clear();
    w->chkIsRawMaterial->setChecked(false);
    w->button("cmdZerv")->click();
    EXPECT_EQ(msgs.lastText(), "This resource is not flagged as measureable!");
    msgs.clear();
    w->chkIsRawMaterial->setChecked(true);
    w->button("cmdZerv")->click(); // the score card window is not there yet
    EXPECT_NE(msgs.lastText(), "This resource is not flagged as measureable!");
}

} // namespace
