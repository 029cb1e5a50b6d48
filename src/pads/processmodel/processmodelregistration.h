#pragma once

namespace zerv {

// Registers the process modelling pad window.
void RegisterProcessModelWindows();

} // namespace zerv
