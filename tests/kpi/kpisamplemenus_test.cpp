/*
 * Drives the KPI windows of the sample model through the main window's menu actions, as a user
 * would, and checks the results in other open windows and in the database. One test changes the
 * support tables and watches the lists of a KPI window that was already open; the other opens the
 * detail windows from the pop-up, saves through three of them and reads the columns back. Windows
 * are found among the MDI subwindows, so a menu action must run before its window is looked up.
 */
#include "forms/controls.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "kpi/frmind.h"
#include "kpi/frmindsupp.h"
#include "kpi/kpidetailwindows.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

using namespace zerv;
using namespace zerv::test;

namespace {

// The sample model behind the main window: the support tables from the Performance Indicators menu
// and the detail windows from the KPI pop-up.
struct KpiSampleMenuTest : SampleWindowFixture
{
    // The handler takes the place of a user choosing from the menu, so it must be set before
    // ShowKPIPopup runs. It copies the item name because it may outlive this call.
    void popUp(const QString &kpi, const QString &item)
    {
        setPopupHandler([this, item](QMenu *, QWidget *) { menus->action(item)->trigger(); });
        ShowKPIPopup(kpi, window.get());
    }
    // Reads the open database directly, so a check shows what was saved and not just what a window
    // displays.
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return session().dbModel->scalar(sql, params);
    }
    // Has to be a KPI of the sample model: the pop-up, the window titles and the queries all use
    // this exact name.
    static constexpr const char *kpi = "Customer Satisfaction Score";
};

TEST_F(KpiSampleMenuTest, SupportTablesRetitleASpareAndKeepTechniquesAndPeriods)
{
    // The KPI window is opened before any support entry changes, so the list checks below show
    // that an open window is refreshed.
    menus->action("mnuIndDesc")->trigger();
    auto *kpiWindow = child<frmInd>();
    ASSERT_TRUE(kpiWindow);
    // Triggered twice on purpose: the second call must reuse the window, which the count of 1
    // confirms.
    menus->action("mnuIndSupp")->trigger();
    menus->action("mnuIndSupp")->trigger();
    auto *w = child<frmIndSupp>();
    ASSERT_TRUE(w);
    int found = 0;
    for (QMdiSubWindow *sub : area->subWindowList())
        found += qobject_cast<frmIndSupp *>(sub->widget()) ? 1 : 0;
    EXPECT_EQ(found, 1);

    // Stops after six steps, so a missing "Spare 1" fails the assertion below instead of looping
    // for ever.
    for (int i = 0; i < 6 && w->txtQuadrantName->text() != "Spare 1"; ++i)
        w->moveNext();
    ASSERT_EQ(w->txtQuadrantName->text(), "Spare 1");
    ASSERT_TRUE(w->editEntry());
    w->txtQuadrantName->setText("Community");
    ASSERT_TRUE(w->saveEntry());
    EXPECT_NE(kpiWindow->cmbfrmIndQuadrant->findText("Community"), -1);
    EXPECT_EQ(kpiWindow->cmbfrmIndQuadrant->findText("Spare 2"), -1);

    // Nobody is there to answer a question box, so every question from here on gets Yes.
    msgs.setDefaultAnswer(AnswerYes);
    // Both tabs go through the same add, rename and delete cycle; only the title field and the
    // list in the KPI window differ.
    for (int tab : {int(frmIndSupp::TechniquesTab), int(frmIndSupp::PeriodsTab)}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(w->showTab(tab));
        QLineEdit *title = tab == frmIndSupp::TechniquesTab ? w->txtTechnique : w->txtSeriesName;
        QComboBox *list = tab == frmIndSupp::TechniquesTab ? kpiWindow->cmbfrmIndTechnique : kpiWindow->cmbfrmIndSeries;
        ASSERT_TRUE(w->addEntry());
        title->setText("Fortnightly Check");
        ASSERT_TRUE(w->saveEntry());
        EXPECT_EQ(title->text(), "Fortnightly Check");
        EXPECT_NE(list->findText("Fortnightly Check"), -1);
        ASSERT_TRUE(w->editEntry());
        title->setText("Spot Check");
        ASSERT_TRUE(w->saveEntry());
        EXPECT_EQ(title->text(), "Spot Check");
        EXPECT_NE(list->findText("Spot Check"), -1);
        ASSERT_TRUE(w->deleteEntry());
        EXPECT_EQ(list->findText("Spot Check"), -1);
    }
    // Both titles used above end in "Check", so the pattern would catch a leftover under the first
    // name or the second.
    EXPECT_EQ(value("SELECT count(*) FROM techniques WHERE technique LIKE '%Check'").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM series WHERE series_name LIKE '%Check'").toInt(), 0);
}

TEST_F(KpiSampleMenuTest, TheKpiPopupOpensTheFiveDetailWindows)
{
    // Each item opens its own window, and subWindowList() gives them in creation order, so the
    // names expected below follow the order of this list.
    for (const char *item : {"mnuKPIDesc", "mnuKPIMethod", "mnuKPIValidation", "mnuKPIObjectives", "mnuScoreGuide"})
        popUp(kpi, item);
    QStringList forms;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (auto *d = qobject_cast<KpiDetailWindow *>(sub->widget())) {
            forms << d->objectName();
            EXPECT_EQ(d->txtKPITitle->text(), kpi) << d->objectName().toStdString();
        }
    }
    EXPECT_EQ(forms,
              QStringList({"frmKPITitleShow", "frmKPIMethod", "frmKPIValidation", "frmKPIObj", "frmKPIScoreGuide"}));

    auto *method = child<frmKPIMethod>();
    ASSERT_TRUE(method->editView());
    method->txtKPIMethod->setText("Average of the returned survey scores");
    ASSERT_TRUE(method->saveView());
    auto *risk = child<frmKPIValidation>();
    ASSERT_TRUE(risk->editView());
    risk->txtKPIBadnessCheck->setText("Few surveys come back");
    ASSERT_TRUE(risk->saveView());
    // Picked by object name and then cast. If no window has the name or the cast fails, guide
    // stays null and the assertion stops the test before it is used.
    KpiScoreGuide *guide = nullptr;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub->widget()->objectName() == "frmKPIScoreGuide")
            guide = qobject_cast<KpiScoreGuide *>(sub->widget());
    }
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->txtKPIQuadrant->text().isEmpty());
    EXPECT_NE(guide->txtKPIQuadrant->text(), "No");
    ASSERT_TRUE(guide->editView());
    guide->txtKPITarget->setText("85");
    ASSERT_TRUE(guide->saveView());
    // The three windows edit different columns of the same row, so all three values must survive
    // together; a save that wrote back stale columns would lose an earlier one.
    EXPECT_EQ(value("SELECT Formula FROM kpis WHERE Name = ?", {kpi}).toString(),
              "Average of the returned survey scores");
    EXPECT_EQ(value("SELECT badness_check FROM kpis WHERE Name = ?", {kpi}).toString(), "Few surveys come back");
    EXPECT_EQ(value("SELECT Average FROM kpis WHERE Name = ?", {kpi}).toString(), "85");
    // One audit entry for each of the three saves; opening the windows adds no "Edit".
    EXPECT_EQ(audited("Edit", kpi), 3);

    // Docs: the document library is not installed. Print: the KPI print options for the KPI.
    msgs.clear();
    method->cmdDocument->click();
    EXPECT_FALSE(msgs.seen().isEmpty());
    // Counted just before the click, so the check holds however many windows are already open.
    const int before = area->subWindowList().size();
    method->cmdPrint->click();
    EXPECT_EQ(area->subWindowList().size(), before + 1);
}

} // namespace
