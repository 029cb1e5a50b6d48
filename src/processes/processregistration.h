#pragma once

namespace zerv {

// Wires the Processes menu, the process items of the Reports menu, the process pop-up and the
// process link pop-up of the process pad.
void RegisterProcessCommands();

} // namespace zerv
