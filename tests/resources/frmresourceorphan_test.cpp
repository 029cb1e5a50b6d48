/*
 * Checks the window listing resources that lack a process or a scorecard link, by reading its two
 * grids, clicking cells and double-clicking the window. The menu lookup and the popup are replaced
 * by local functions, so a click can be observed without a real menu opening.
 */
#include "resourcefixture.h"

#include "forms/popupmenus.h"
#include "platform/grid.h"
#include "resources/frmresourceorphan.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace zerv;
using namespace zerv::test;

namespace {

using OrphanWindowTest = ResourceFixture;

// Collects column 0 of each row, the column holding the titles, in grid order.
QStringList titles(Grid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->item(r, 0)->text();
    return out;
}

TEST_F(OrphanWindowTest, ListsOnOpeningAndPopsUpTheResourceMenuForATitle)
{
    frmResourceOrphan w;
    w.show();
    EXPECT_EQ(titles(w.grdNoResourceProcess), QStringList{"Joiner"});
    EXPECT_EQ(titles(w.grdNoResourceScorecard), (QStringList{"Joiner", "Lathe Tool"}));

    QMenu menu;
    menu.setObjectName("mnuResourcePop");
    setMainMenuFinder([&menu](const QString &name) { return name == "mnuResourcePop" ? &menu : nullptr; });
    QStringList popped;
    // Records the menu's name instead of showing it, so the list stays empty until a click really
    // asks for a popup.
    setPopupHandler([&popped](QMenu *m, QWidget *) { popped << m->objectName(); });
    emit w.grdNoResourceScorecard->gridClick(1, 1); // the blank cell
    EXPECT_TRUE(popped.isEmpty());
    emit w.grdNoResourceScorecard->gridClick(1, 0);
    EXPECT_EQ(popped, QStringList{"mnuResourcePop"});
    // The click also leaves the session's resource record on the clicked title; row 1 is the
    // second one listed above.
    EXPECT_EQ(session().rsResources.text("res_desc"), "Lathe Tool");
    // Both functions hold references to locals of this test, so they must be cleared before those
    // go out of scope.
    setPopupHandler({});
    setMainMenuFinder({});
}

} // namespace

namespace {

TEST_F(OrphanWindowTest, ADoubleClickOnTheWindowItselfClosesIt)
{
    auto *w = new frmResourceOrphan;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null when the window is deleted, so the checks below never touch a dead object.
    QPointer<frmResourceOrphan> alive(w);
    w->show();
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(1, 1));
    // Delete-on-close only posts the deletion, and no event loop runs here to carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    // Does nothing if the window is already gone, and frees it if the close failed.
    delete alive.data();
}

} // namespace
