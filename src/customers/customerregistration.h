#pragma once

namespace zerv {

// Wires the customer items of the Processes, Performance Indicators and Reports menus and the
// customer pop-up.
void RegisterCustomerCommands();

} // namespace zerv
