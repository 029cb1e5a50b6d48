// The department pop-up of the lists acts on the department it was opened on, whatever window
// showed a department before: the pop-up is opened and its item chosen with the mouse.
#include "organisation/frmdeptprint.h"
#include "platform/grid.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace zerv;
using namespace zerv::test;

namespace {

struct DeptPopupFromLists : SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        window->resize(1600, 1000);
        // The working department as the program's start leaves it.
        session().strCurrentDept = QStringLiteral("Global");
    }

    void closeAll()
    {
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Double-clicks the row of the window's grid that names the department and, once the pop-up
    // shows, clicks its item (or leaves it by Escape when item is empty).
    void popupOn(QWidget *list, const char *gridName, const QString &department, const char *item)
    {
        auto *grid = list->findChild<Grid *>(gridName);
        ASSERT_NE(grid, nullptr);
        int row = -1;
        for (int r = 0; r < grid->rows(); ++r) {
            if (grid->cellText(r, 0).trimmed() == department)
                row = r;
        }
        ASSERT_GE(row, 0) << qPrintable(department) << " not listed";
        bool shown = false;
        QTimer::singleShot(0, grid, [this, item, &shown] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = menu->objectName() == QLatin1String("mnuEntity");
            if (!item) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            QAction *action = menus->action(item);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown) << "no department pop-up over " << qPrintable(department);
    }
};

// Reports, like Mission Statement, opens on the double-clicked department: on a fresh start, after
// the department record showed another department, and after another list's pop-up on another one.
TEST_F(DeptPopupFromLists, ReportsOpensOnTheDepartmentThePopupWasOpenedOn)
{
    struct Case
    {
        const char *before;
        std::function<void()> earlier;
        const char *league;
        QString department;
    };
    const Case cases[] = {
        {"a fresh start", [] {}, "mnuPESTLeague", "Production"},
        {"the department record showed its first department",
         [this] {
             QWidget *record = openFromMenu("mnuDeptDesc");
             ASSERT_NE(record, nullptr);
             ASSERT_EQ(record->windowTitle(), "Department Record: Brightfix Hardware Supplies");
             closeAll();
         },
         "mnuSWOTLeagur", "Production"},
        {"the supplier list's pop-up on a supplier",
         [this] {
             QWidget *suppliers = openFromMenu("mnuPreferredSupplier");
             ASSERT_NE(suppliers, nullptr);
             popupOn(suppliers, "grdSupplier", "Oakwood Timber Merchants", nullptr);
             closeAll();
         },
         "mnuPESTLeague", "Sales and Marketing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        c.earlier();
        QWidget *league = openFromMenu(c.league);
        ASSERT_NE(league, nullptr);
        for (const char *item : {"mnuDeptReports", "mnuMission"}) {
            SCOPED_TRACE(item);
            msgs.clear();
            const int before = area->subWindowList().size();
            popupOn(league, "grdLinks", c.department, item);
            EXPECT_EQ(msgs.titledTexts(), QStringList());
            if (area->subWindowList().size() != before + 1) {
                ADD_FAILURE() << "no window opened";
                continue;
            }
            QWidget *opened = area->subWindowList().last()->widget();
            if (auto *report = qobject_cast<frmDeptPrint *>(opened))
                EXPECT_EQ(report->keptTitle(), c.department);
            else
                EXPECT_TRUE(opened->windowTitle().contains(c.department)) << qPrintable(opened->windowTitle());
            area->subWindowList().last()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(league->parentWidget()));
        }
        closeAll();
    }
}

} // namespace
