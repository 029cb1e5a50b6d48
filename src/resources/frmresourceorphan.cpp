/*
 * Lists resources that lack processes and resources that lack scorecard entries, each kind on its
 * own grid. The constructor sets up the grids and their popup, and fillLists replaces their rows
 * from a single ResourceStore call.
 */
#include "resources/frmresourceorphan.h"

#include "forms/popupmenus.h"
#include "platform/grid.h"
#include "resources/resourcestore.h"

namespace zerv {

frmResourceOrphan::frmResourceOrphan(QWidget *parent)
    : OrphanListWindow(QStringLiteral("frmResourceOrphan"), QStringLiteral("Resource Orphans"),
                       QStringLiteral("tabResource"), 7575, 6165, parent)
{
    tabResource = tabWidget();
    const QStringList columns{QStringLiteral("Resource Title"), QString()};
    grdNoResourceProcess = addList(QStringLiteral("grdNoResourceProcess"), QStringLiteral("No Processes"),
                                   QStringLiteral("Resource Orphans No Processes"), columns, {}, false);
    grdNoResourceScorecard = addList(QStringLiteral("grdNoResourceScorecard"), QStringLiteral("No Scorecard Entries"),
                                     QStringLiteral("Resource Orphans No Scorecard"), columns, {}, false);
    // Both grids share one handler, which passes the resource title it receives to the popup menu.
    for (Grid *grid : {grdNoResourceProcess, grdNoResourceScorecard})
        openCellsOn(grid, false, [this](const QString &resource) { ShowResourcePopup(resource, this); });
}

// Old rows are cleared first so that a refill does not add to them. A title found in both lists
// gets a row on each grid.
void frmResourceOrphan::fillLists()
{
    grdNoResourceProcess->clearRows();
    grdNoResourceScorecard->clearRows();
    const ResourceOrphans orphans = ResourceStore::orphans();
    for (const QString &title : orphans.noScorecard)
        grdNoResourceScorecard->addRow({title, QStringLiteral(" ")});
    for (const QString &title : orphans.noProcess)
        grdNoResourceProcess->addRow({title, QStringLiteral(" ")});
}

} // namespace zerv
