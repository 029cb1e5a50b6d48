#pragma once

namespace zerv {

// Wires the Organisation menu's Committees and the committee pop-up of the organisation pad.
void RegisterCommitteeCommands();

} // namespace zerv
