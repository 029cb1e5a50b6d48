#pragma once

namespace zerv {

// Wires the objective items of the Organisation and Reports menus.
void RegisterObjectiveCommands();

} // namespace zerv
