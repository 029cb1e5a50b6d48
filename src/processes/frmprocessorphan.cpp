/*
 * Lists processes that lack some link, one grid for each of four kinds, on the tabs of an
 * OrphanListWindow. The constructor builds the grids through one shared lambda, fillLists fills
 * them from a single ProcessLookupStore read, and a double click goes through processMenu to the
 * process popup.
 */
#include "processes/frmprocessorphan.h"

#include "forms/popupmenus.h"
#include "platform/grid.h"
#include "processes/processlookupstore.h"

namespace zerv {

frmProcessOrphan::frmProcessOrphan(QWidget *parent)
    : OrphanListWindow(QStringLiteral("frmProcessOrphan"), QStringLiteral("Process Orphans"),
                       QStringLiteral("tabProcess"), 7575, 6165, parent)
{
    tabProcess = tabWidget();
    // The inner handler captures the grid pointer by value, so each grid reports its own clicks
    // after the lambda has returned.
    const auto list = [this](const char *name, const QString &caption, const QString &printTitle) {
        Grid *g = addList(QString::fromLatin1(name), caption, printTitle, {QStringLiteral("Process Title"), QString()},
                          {6000, 300});
        g->setPrintName(QStringLiteral("objective"));
        connect(g, &Grid::gridDoubleClick, this, [this, g](int row, int column) { processMenu(g, row, column); });
        return g;
    };
    grdNoProcessOwningDept = list("grdNoProcessOwningDept", QStringLiteral("No Owning Dept"),
                                  QStringLiteral("Process no Owner"));
    grdNoPorcessOperatingDept = list("grdNoPorcessOperatingDept", QStringLiteral("No Operating Depts"),
                                     QStringLiteral("No Process Operatoring Organisation Element"));
    grdNoProcessKPI = list("grdNoProcessKPI", QStringLiteral("No KPI Links"),
                           QStringLiteral("Process no measureable transation points"));
    grdNoProcessResource = list("grdNoProcessResource", QStringLiteral("No Resource Links"),
                                QStringLiteral("Process no allocted resources"));
}

void frmProcessOrphan::fillLists()
{
    const QList<Grid *> grids = {grdNoProcessOwningDept, grdNoPorcessOperatingDept, grdNoProcessKPI,
                                 grdNoProcessResource};
    // Clearing comes before the read, so a failure in the store leaves the lists empty and not
    // showing old names.
    for (Grid *g : grids)
        g->clearRows();
    try {
        const ProcessOrphanLists lists = ProcessLookupStore::orphans();
        // The two lists are paired by position and must keep the same order and length. At i = 2,
        // for example, the names in noKpi go to grdNoProcessKPI; a swapped entry would put names
        // under the wrong tab.
        const QList<const QStringList *> names = {&lists.noOwningDept, &lists.noOperatingDept, &lists.noKpi,
                                                  &lists.noResource};
        for (int i = 0; i < grids.size(); ++i) {
            for (const QString &name : *names.at(i))
                grids.at(i)->addRow({name, QStringLiteral(" ")});
        }
    } catch (const std::exception &) {
    }
}

bool frmProcessOrphan::processMenu(Grid *grid, int row, int column)
{
    // openCell decides whether the cell holds a usable name, and the popup is opened from the
    // callback with that name.
    return openCell(grid, row, column, [this](const QString &name) { ShowProcessPopup(name, this); });
}

} // namespace zerv
