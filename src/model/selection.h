#pragma once

#include <QString>

namespace zerv {

// What the user last picked: the pop-up menus of the main window and their commands act on these.
// (The pads' working department and parent process live in the model session.)
struct Selection
{
    QString strSelectedDept;    // department of the last department pop-up
    QString strSelectedKPI;     // KPI of the last KPI pop-up, or the KPI a window's grid right-clicked
    QString strSelectedProcess; // process of the last process pop-up, or set by the process commands
    QString strSelectedRecord = QStringLiteral("Global"); // key of the row last picked in a grid
    QString strLinkSource; // end texts of the process link last right-clicked on the process pad
    QString strLinkDest;

    void reset() { *this = Selection(); }
};

// The program's one selection.
Selection &selection();

} // namespace zerv
