#pragma once

namespace zerv {

// Registers the customer and analysis-group windows and the customer report sections, and wires
// the customer items of the Processes, Performance Indicators and Reports menus and the customer
// pop-up.
void RegisterCustomerCommands();

} // namespace zerv
