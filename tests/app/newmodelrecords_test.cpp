// The blank records a model made by File › New starts with are named as the user types their titles
// in the windows over them.
#include "model/modelfactory.h"
#include "model/seeding.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

// Renames seeded records through the windows of a newly made model and checks that the typed title
// is what the table then holds. The fixture creates the model file, opens it, allows editing and
// seeds its empty tables. The test then walks a list of cases: it blanks the title column, opens
// the window from its menu, edits and saves by mouse and keyboard, and reads the column back. The
// cases share one database, so titles saved by earlier cases remain for later ones.
struct NewModelRecords : SampleWindowFixture
{
    void openModel() override
    {
        const QString path = folder.filePath("zerv_Sakura.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
        SeedEmptyTables(); // as the model opens
    }
};

// Brings the tab pages that hold the widget forward, as the user clicks their tabs.
void turnTo(QWidget *widget)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is known by a parent stack
    // whose own parent is a tab widget. The climb goes on to the top, so nested tabs are turned
    // too, innermost first.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != w)
            tabs->setCurrentWidget(w);
    }
}

TEST_F(NewModelRecords, EachWindowOverASeededTableNamesItsFirstRecord)
{
    const struct
    {
        const char *item;
        const char *titleBox;
        const char *table;
        const char *column;
        const char *title;
    } cases[] = {
        {"mnuCustomer", "txtCustomer", "customer", "customer", "Straße Team"},
        {"mnuIndDesc", "txtfrmIndKPIName1", "kpis", "Name", "Ausschussquote Straße"},
        {"mnuProcessDesc", "txtProcessName1", "process", "process_name", "工程 Straße"},
        {"mnuDeptSupp", "txtResResDesc", "resources", "res_desc", "مخرطة"},
        // An objective is also its own process: another name than the process's above.
        {"mnuObjectives", "txtObjectiveName", "objectives", "objective_name", "Straße erweitern"},
        {"mnuResourceSupport", "txtResTypeResType", "res_type", "res_type", "Maschinen"},
        {"mnuIndSupp", "txtTechnique", "techniques", "technique", "目視検査"},
        {"mnuIndSupp", "txtSeriesName", "series", "series_name", "Woche"},
        {"mnuProcessTypes", "txtProcessType", "process_type", "process_type", "Fertigung"},
        {"mnuProcessSeries", "txtSeries", "series", "series_name", "Schicht"},
    };
    window->resize(1600, 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The titles hold ß, Chinese characters and Arabic and must be decoded as UTF-8; the table
        // and column names are plain ASCII.
        const QString title = QString::fromUtf8(c.title);
        const QString table = QString::fromLatin1(c.table);
        // Two windows work on the operating frequencies: each meets the row as the model starts.
        session().dbModel->exec(
            QStringLiteral("UPDATE \"%1\" SET \"%2\" = NULL").arg(table, QString::fromLatin1(c.column)));
        msgs.clear();
        QWidget *w = openFromMenu(c.item);
        ASSERT_TRUE(w);
        auto *box = w->findChild<QLineEdit *>(c.titleBox);
        ASSERT_TRUE(box);
        turnTo(box);
        const auto click = [&](const char *name) {
            QAbstractButton *shown = nullptr;
            // Buttons on different pages may share a name. The last visible one is taken, and if
            // none is visible the pointer stays null for the check below.
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>(name))
                shown = b->isVisible() ? b : shown;
            ASSERT_TRUE(shown && shown->isEnabled()) << name;
            clickInWindow(shown->window(), shown->mapTo(shown->window(), shown->rect().center()));
        };
        click("cmdEdit");
        clickInWindow(box->window(), box->mapTo(box->window(), box->rect().center()));
        // Selects the whole text, so that typing replaces it instead of adding to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeCharacters(box, title);
        click("cmdSave");
        EXPECT_EQ(msgs.titledTexts(), QStringList());
        EXPECT_EQ(box->text(), title);
        // Joins the column over all rows, so it equals the title only if the table holds one row:
        // a second, blank row would give "Woche|<null>".
        EXPECT_EQ(session()
                      .dbModel
                      ->scalar(QStringLiteral("SELECT group_concat(coalesce(\"%1\", '<null>'), '|') FROM \"%2\"")
                                   .arg(QString::fromLatin1(c.column), table))
                      .toString(),
                  title);
        area->closeAllSubWindows();
        // Carries out deletions queued by deleteLater now, before the next case opens its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
