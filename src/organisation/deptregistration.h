#pragma once

namespace zerv {

// Registers the department windows, wires the Organisation menu's Department Descriptions and the
// department pop-up's Mission Statement, SWOT, P,E,S,T and Colours, and adds their menu-state rows.
void RegisterDepartmentWindows();

} // namespace zerv
