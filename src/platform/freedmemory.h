#pragma once

namespace zerv {

// Keeps memory the program frees for its next use instead of handing it back to the system at
// once: a save or a drawing over a large model frees a few megabytes, and getting them back
// page by page costs more than the action's own work (on a virtual machine each page costs
// about as much as writing a row). Up to 64 MB of free memory is kept.
void keepFreedMemory();

} // namespace zerv
