#pragma once

namespace zerv {

// Wires the organisation pad's item of the Organisation menu and the Decision Support menu.
void RegisterPadCommands();

} // namespace zerv
