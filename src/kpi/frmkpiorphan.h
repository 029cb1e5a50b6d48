#pragma once

#include "forms/orphanlistwindow.h"

namespace zerv {

class Grid;

// The KPI orphan list: the live KPIs without a department scorecard entry, a resource scorecard
// entry, a process link or a parent KPI link, one tab each, built when the window loads. A
// double-click on a KPI pops up the KPI menu; each list prints under its own title.
class frmKPIOrphan : public OrphanListWindow
{
    Q_OBJECT
public:
    explicit frmKPIOrphan(QWidget *parent = nullptr);

    QTabWidget *tabKPI = nullptr;
    Grid *grdNoDeptScorecard = nullptr;
    Grid *grdNoResourceScorecard = nullptr;
    Grid *grdNoKPIProcesses = nullptr;
    Grid *grdNoKPILinks = nullptr;

    QList<Grid *> grids() const;

protected:
    void fillLists() override;
};

} // namespace zerv
