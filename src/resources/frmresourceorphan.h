#pragma once

#include "forms/orphanlistwindow.h"

namespace zerv {

// The resources nothing uses: those no process uses and those on no score card, built when the
// window opens. A click on a title pops up the resource menu; each list prints.
class frmResourceOrphan : public OrphanListWindow
{
    Q_OBJECT
public:
    explicit frmResourceOrphan(QWidget *parent = nullptr);

    QTabWidget *tabResource = nullptr;
    Grid *grdNoResourceProcess = nullptr;
    Grid *grdNoResourceScorecard = nullptr;

    // Fills both lists from the model.
    void fillLists() override;
};

} // namespace zerv
