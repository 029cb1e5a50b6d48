#pragma once

#include <QVariant>

class QWidget;

namespace zerv {

// What a name listed in a grid of the KPI windows leads to. A cell names something when it holds a
// value that, trimmed, is neither empty nor "?"; otherwise nothing happens and false comes back.

// A new objective window for the objective named in the cell, shown.
bool openObjectiveFromCell(const QVariant &cell);
// The main window's KPI menu for the KPI named in the cell (the current selection), over the window.
bool popupKpiMenuFromCell(const QVariant &cell, QWidget *window);

} // namespace zerv
