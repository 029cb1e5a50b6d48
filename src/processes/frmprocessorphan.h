#pragma once

#include "forms/orphanlistwindow.h"

namespace zerv {

// The live processes lacking an owning department, an operating department, a KPI or a resource,
// one list per tab, built once when the window loads. A double click on a name pops up the process
// menu; a double click with the right button prints the list.
class frmProcessOrphan : public OrphanListWindow
{
    Q_OBJECT
public:
    explicit frmProcessOrphan(QWidget *parent = nullptr);
    void OnHelp(WId) {}

    QTabWidget *tabProcess = nullptr;
    Grid *grdNoProcessOwningDept = nullptr;
    Grid *grdNoPorcessOperatingDept = nullptr;
    Grid *grdNoProcessKPI = nullptr;
    Grid *grdNoProcessResource = nullptr;

    // The process menu for the cell's text; false for the heading, a blank cell or no row.
    bool processMenu(Grid *grid, int row, int column);

protected:
    void fillLists() override;
};

} // namespace zerv
