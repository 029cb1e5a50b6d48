#pragma once

namespace zerv {

// Registers the new-model, change-model and snapshot windows, which the File and Tools menus open.
void RegisterModelFileWindows();

} // namespace zerv
