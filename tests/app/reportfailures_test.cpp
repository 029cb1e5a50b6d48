// Reports that cannot be made while another program holds the model: each says so, and why.

#include "forms/catalogreport.h"
#include "kpi/frmkpiprint.h"
#include "objectives/frmobjcatalogue.h"
#include "organisation/frmdeptnotes.h"
#include "organisation/frmdeptprint.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/strategymap/frmporcessorshow.h"
#include "platform/dberror.h"
#include "processes/frmprocessrelshow.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

struct ReportFailures : SampleWindowFixture
{
    void openModel() override
    {
        // The session gives up on a held model at once rather than after the usual wait.
        timeout = Database::busyTimeout();
        Database::setBusyTimeout(50);
        SampleWindowFixture::openModel();
    }
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        pdf = folder.filePath("report.pdf");
        CatalogueReportJob::setOutputFile(pdf);
    }
    void TearDown() override
    {
        CatalogueReportJob::setOutputFile({});
        SampleWindowFixture::TearDown();
        Database::setBusyTimeout(timeout);
    }
    // Another program holding the model alone, as "BEGIN EXCLUSIVE" in a database tool does.
    std::unique_ptr<Database> holdModel()
    {
        auto other = std::make_unique<Database>(session().modelFilePath(), Database::OpenMode::ReadWrite);
        other->exec("BEGIN EXCLUSIVE");
        return other;
    }
    // A click at a control's centre; a box is ticked at its mark (its caption does not fill it).
    static void click(QWidget *control)
    {
        QPoint at = control->rect().center();
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            QStyleOptionButton option;
            option.initFrom(box);
            at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
        }
        clickInWindow(control->window(), control->mapTo(control->window(), at));
    }

    int timeout = 0;
    QString pdf;
};

} // namespace

// The KPI catalogue from its menu, two sections ticked and printed by the mouse while another
// program holds the model: the user is told that nothing was printed, and why.
TEST_F(ReportFailures, TheKpiCatalogueSaysWhichSectionsCouldNotBeMadeAndWhy)
{
    window->resize(1600, 1000); // the whole window in sight
    menus->action("mnuKPICatalogue")->trigger();
    auto *w = child<frmKPICatalogue>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    for (QCheckBox *box : {w->chkKPICatalogue, w->chkKPIDataSpec})
        click(box);
    ASSERT_EQ(w->chkKPIDataSpec->checkState(), Qt::Checked);

    const auto other = holdModel();
    click(w->findChild<QAbstractButton *>("cmdPrint"));
    other->exec("ROLLBACK");

    const QString busy = modelBusyText(session().modelFilePath());
    EXPECT_EQ(msgs.lastText(), "The report was not printed: the model could not be read.\n" + busy);
    EXPECT_FALSE(QFile::exists(pdf));

    // Once the model is free again the same print goes through without a word.
    msgs.clear();
    click(w->findChild<QAbstractButton *>("cmdPrint"));
    EXPECT_TRUE(msgs.seen().isEmpty()) << msgs.lastText().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Every other kind of report window, its sections or its own reading stopped by the held model,
// tells the user that the report was not printed because the model is busy.
TEST_F(ReportFailures, EveryReportWindowSaysWhenTheModelIsBusy)
{
    struct Case
    {
        const char *what;
        std::function<QWidget *()> make;
        std::function<void(QWidget *)> print;
    };
    const auto clickPrint = [](QWidget *w) { click(w->findChild<QAbstractButton *>("cmdPrint")); };
    const std::vector<Case> cases = {
        {"organisation catalogue",
         [] {
             auto *w = new frmDeptCatalogue;
             w->show();
             for (QCheckBox *box : w->boxes())
                 box->setChecked(true);
             return w;
         },
         [](QWidget *w) { static_cast<ReportOptionsWindow *>(w)->print(); }},
        {"objective catalogue",
         [] {
             auto *w = new frmObjCatalogue;
             w->show();
             w->chkCurrentCatalogue->setChecked(true);
             return w;
         },
         [](QWidget *w) { static_cast<frmObjCatalogue *>(w)->print(); }},
        {"department process notes",
         [] {
             auto *w = new frmDeptProcessDescription;
             w->SetData("Production", "Take Customer Order");
             w->show();
             return w;
         },
         [](QWidget *w) { static_cast<frmDeptProcessDescription *>(w)->print(); }},
        {"process link notes",
         [] {
             auto *w = new frmProcessRelShow;
             w->SetData("Take Customer Order", "Plan Production Run");
             w->show();
             return w;
         },
         clickPrint},
        {"organisation link notes",
         [] {
             auto *w = new frmDeptRelShow;
             w->SetData("Customer Service", "Finishing and Assembly");
             w->show();
             return w;
         },
         clickPrint},
        {"process decision",
         [] {
             auto *w = new frmPorcessorShow;
             w->SetData("Take Customer Order", "Kiln or air dry");
             w->show();
             return w;
         },
         clickPrint},
    };
    const QString busy = modelBusyText(session().modelFilePath());
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> window(c.make());
        msgs.clear();
        const auto other = holdModel();
        c.print(window.get());
        other->exec("ROLLBACK");
        ASSERT_EQ(msgs.seen().size(), 1) << c.what;
        EXPECT_TRUE(msgs.lastText().startsWith("The report was not printed: "))
            << c.what << ": " << msgs.lastText().toStdString();
        EXPECT_TRUE(msgs.lastText().endsWith(busy)) << c.what << ": " << msgs.lastText().toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}
