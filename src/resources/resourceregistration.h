#pragma once

namespace zerv {

// Wires the Resources menu, the resource score card of the Performance Indicators menu, the
// resource reports and the resource pop-up.
void RegisterResourceCommands();

} // namespace zerv
