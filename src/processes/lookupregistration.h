#pragma once

namespace zerv {

// Registers the process description, link notes, supported objectives and report options windows,
// the frequency and status look-ups, the supplier and orphan lists, and the process sections of the
// catalogue report.
void RegisterProcessLookupWindows();

} // namespace zerv
