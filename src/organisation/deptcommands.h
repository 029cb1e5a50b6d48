#pragma once

namespace zerv {

// Wires the Organisation menu's module, personnel and stakeholder items, the organisation reports
// and catalogues, and the department pop-up's items that the department windows do not wire.
void RegisterDepartmentCommands();

} // namespace zerv
