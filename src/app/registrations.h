#pragma once

namespace zerv {

// Registers the windows, wires the menu items and adds the menu-state rows of every subsystem.
// Called once by the main window before its menus are used; each subsystem adds one call to it.
void RegisterSubsystemWindows();

} // namespace zerv
