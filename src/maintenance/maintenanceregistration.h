#pragma once

namespace zerv {

// Registers the Maintain Model window, which File, Manage Organisation Files, Maintain Current
// Model opens.
void RegisterMaintenanceWindows();

} // namespace zerv
