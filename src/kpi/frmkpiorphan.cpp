/*
 * Fills four grids with the KPI names that KpiStore::orphans returns, one grid to a tab. The
 * constructor makes the grids and sets the members to them, and the fillLists override empties and
 * refills them. Captions, grids and orphan lists are matched by position alone, so a tab that is
 * added or moved must change in the same place in each list.
 */
#include "kpi/frmkpiorphan.h"

#include "forms/popupmenus.h"
#include "kpi/kpistore.h"
#include "platform/grid.h"

namespace zerv {

namespace {

// Tab caption and print title of each list, in tab order.
const std::pair<const char *, const char *> kTabs[] = {
    {"No Department Scorecard Entries", "KPIs no scorecard entries"},
    {"No Resource Scorecard Entries", "KPIs no resoruces corecard entries"},
    {"No Process Links", "KPIs no data collection points"},
    {"No KPI Links", "KPIs no cross perspective links"},
};

} // namespace

frmKPIOrphan::frmKPIOrphan(QWidget *parent)
    : OrphanListWindow(QStringLiteral("frmKPIOrphan"), QStringLiteral("Performance Indicator Orphans"),
                       QStringLiteral("tabKPI"), 7200, 6000, parent)
{
    tabKPI = tabWidget();
    const char *names[] = {"grdNoDeptScorecard", "grdNoResourceScorecard", "grdNoKPIProcesses", "grdNoKPILinks"};
    // Pointers to the members let the loop set them; until it has run, grids() would return null
    // pointers.
    Grid **grids[] = {&grdNoDeptScorecard, &grdNoResourceScorecard, &grdNoKPIProcesses, &grdNoKPILinks};
    for (int i = 0; i < 4; ++i) {
        Grid *grid = *grids[i] = addList(QString::fromLatin1(names[i]), QString::fromLatin1(kTabs[i].first),
                                         QString::fromLatin1(kTabs[i].second), {QStringLiteral("KPI Title"), QString()},
                                         {6000, 300});
        openCellsOn(grid, true, [this](const QString &kpi) { ShowKPIPopup(kpi, this); });
    }
}

QList<Grid *> frmKPIOrphan::grids() const
{
    return {grdNoDeptScorecard, grdNoResourceScorecard, grdNoKPIProcesses, grdNoKPILinks};
}

void frmKPIOrphan::fillLists()
{
    for (Grid *grid : grids())
        grid->clearRows();
    const KpiOrphans orphans = KpiStore::orphans();
    // The index picks both the list and its grid, so TabCount may not exceed the four grids that
    // grids() returns.
    for (int t = 0; t < KpiOrphans::TabCount; ++t) {
        for (const QString &name : orphans.lists[t])
            grids().at(t)->addRow({name, QStringLiteral(" ")});
    }
}

} // namespace zerv
