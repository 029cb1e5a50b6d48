#pragma once

namespace zerv {

// Ends the work with the model as the program closes: the optional tidy-up, the "Logged off"
// audit row, the user logged off and the model closed, then the model compacted when no other
// copy holds it. Never fails; runs whether or not a model is open.
void ExitApplication();

} // namespace zerv
