#pragma once

#include "forms/orphanlistwindow.h"

namespace zerv {

// The objectives not tied into the organisation: those no department has adopted and those no
// process serves, listed once when the window loads. A double click opens the objective window
// on the objective; a double click with the right button prints the list.
class frmObjectiveOrphan : public OrphanListWindow
{
    Q_OBJECT
public:
    explicit frmObjectiveOrphan(QWidget *parent = nullptr);

    QTabWidget *tabObjective = nullptr;
    Grid *grdNoDeptObjective = nullptr;
    Grid *grdNoObjectiveProcesses = nullptr;

    // Opens the objective window on the objective of the grid's row; false when there is none.
    bool openObjective(Grid *grid, int row);

protected:
    void fillLists() override;
};

} // namespace zerv
