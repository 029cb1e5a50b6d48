#pragma once

namespace zerv {

// Registers the department windows and wires the Organisation menu's Department Descriptions and
// the department pop-up's Mission Statement, SWOT, P,E,S,T and Colours.
void RegisterDepartmentWindows();

} // namespace zerv
