#pragma once

namespace zerv {

// Wires the Performance Indicators menu, the score card items of the Organisation menu, the KPI
// reports and the KPI pop-up.
void RegisterKpiCommands();

// Registers the KPI windows.
void RegisterKpiWindows();

} // namespace zerv
