#pragma once

namespace zerv {

// The score card builder: its window, which the menus open as their shared instance and the
// department pop-up as a new one per department; the KPI information plan, one shared window.
void RegisterScoreCardWindows();

} // namespace zerv
