#pragma once

namespace zerv {

// The KPI windows in the window registry and the menu items that open them.
void RegisterKpiWindows();

} // namespace zerv
