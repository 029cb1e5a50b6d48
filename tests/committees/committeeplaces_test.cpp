// The committee window as its menu item opens it on the sample: every control at its designed place
// and size, its frames, its grey and its navy text.

#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include "forms/screensettings.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

using namespace zerv;
using namespace zerv::test;

namespace {

using CommitteePlacesTest = SampleWindowFixture;

struct Place
{
    int tab; // -1: on the window itself; else the tab control's page it stands on
    const char *control;
    QRect twips; // from the window's top left, or the tab control's for a page's control
};

TEST_F(CommitteePlacesTest, EveryControlStandsAtItsDesignedPlaceAndSize)
{
    window->resize(1600, 1000);
    QWidget *w = openFromMenu("mnuCommittees");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->objectName(), "frmCommittee");
    auto *tabs = w->findChild<QTabWidget *>("tabCommittee");
    ASSERT_NE(tabs, nullptr);

    const Place places[] = {
        {-1, "tabCommittee", {0, 120, 7335, 4815}},
        {-1, "cmdTop", {7680, 1080, 975, 375}},
        {-1, "cmdNext", {7680, 1560, 975, 375}},
        {-1, "cmdPrevious", {7680, 2040, 975, 375}},
        {-1, "cmdBottom", {7680, 2520, 975, 375}},
        {-1, "cmdLocate", {7680, 3000, 975, 375}},
        {-1, "cmdPrint", {7680, 3480, 975, 375}},
        {-1, "cmdDocument", {7680, 3960, 975, 375}},
        {-1, "cmdQuit", {7680, 5160, 975, 375}},
        {-1, "cmdAdd", {2640, 5160, 975, 375}},
        {-1, "cmdSave", {2640, 5160, 975, 375}},
        {-1, "cmdEdit", {3720, 5160, 975, 375}},
        {-1, "cmdCancel", {3720, 5160, 975, 375}},
        {-1, "cmdDelete", {4800, 5160, 975, 375}},
        {-1, "cmdRestore", {240, 5160, 975, 375}},
        {-1, "shpDelete", {7320, 5160, 255, 255}},
        {-1, "Shape1", {7560, 960, 1215, 3495}},
        {-1, "Shape2", {2520, 5040, 3375, 615}},
        {0, "Label4", {240, 480, 6735, 255}},
        {0, "txtCommitteeTitle", {240, 720, 6735, 375}},
        {0, "Label2", {240, 1200, 3615, 255}},
        {0, "txtRemit", {240, 1440, 6735, 1095}},
        {0, "Label3", {240, 2640, 3135, 255}},
        {0, "txtDescription", {240, 2880, 6735, 1335}},
        {0, "chkIsMainBoard", {480, 4320, 3135, 255}},
        {1, "Label5", {240, 480, 6735, 255}},
        {1, "txtCommitteeTitleTab1", {240, 720, 6735, 375}},
        {1, "grdCommitteeMember", {240, 1320, 6855, 3255}},
        {2, "Label6", {240, 480, 6855, 255}},
        {2, "txtCommitteeTitleTab2", {240, 720, 6855, 375}},
        {2, "grdCommitteeDept", {240, 1320, 6855, 3255}},
    };
    // Each tab as the user opens it, by a click on its caption, and last the first tab again.
    for (int tab : {0, 1, 2, 0}) {
        clickInWindow(window.get(), tabs->tabBar()->mapTo(window.get(), tabs->tabBar()->tabRect(tab).center()));
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->currentIndex(), tab);
        for (const Place &p : places) {
            if (p.tab >= 0 && p.tab != tab)
                continue;
            SCOPED_TRACE(p.control);
            QWidget *control = w->findChild<QWidget *>(p.control);
            ASSERT_NE(control, nullptr);
            QWidget *from = p.tab < 0 ? w : tabs;
            EXPECT_EQ(QRect(control->mapTo(from, QPoint()), control->size()), twipsToPixels(p.twips)) << "tab " << tab;
        }
    }

    // The frames hold their buttons and let the mouse through to them.
    const auto rectOf = [w](const char *name) {
        QWidget *c = w->findChild<QWidget *>(name);
        return QRect(c->mapTo(w, QPoint()), c->size());
    };
    for (const auto &[frame, buttons] :
         {std::pair{"Shape1", QList<const char *>{"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate",
                                                  "cmdPrint", "cmdDocument"}},
          std::pair{"Shape2", QList<const char *>{"cmdAdd", "cmdEdit", "cmdDelete"}}}) {
        for (const char *name : buttons) {
            EXPECT_TRUE(rectOf(frame).contains(rectOf(name))) << frame << " " << name;
            QWidget *b = w->findChild<QWidget *>(name);
            if (b->isVisible()) {
                EXPECT_EQ(w->childAt(rectOf(name).center()), b) << name;
            }
        }
    }
    EXPECT_FALSE(rectOf("Shape2").intersects(rectOf("cmdRestore")));
    EXPECT_FALSE(rectOf("Shape1").intersects(rectOf("cmdQuit")));

    // The design's grey behind the window and its labels; navy text in every text box.
    const QColor grey(0xC0, 0xC0, 0xC0), navy(0, 0, 0x80);
    EXPECT_EQ(w->palette().color(QPalette::Window), grey);
    for (const char *name : {"Label2", "Label3", "Label4", "Label5", "Label6", "chkIsMainBoard"})
        EXPECT_EQ(w->findChild<QWidget *>(name)->palette().color(QPalette::Window), grey) << name;
    for (const char *name :
         {"txtCommitteeTitle", "txtRemit", "txtDescription", "txtCommitteeTitleTab1", "txtCommitteeTitleTab2"})
        EXPECT_EQ(w->findChild<QWidget *>(name)->palette().color(QPalette::Text), navy) << name;
}

} // namespace
