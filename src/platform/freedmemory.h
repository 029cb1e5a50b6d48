#pragma once

namespace zerv {

class Database;

// Keeps memory the program frees for its next use instead of handing it back to the system at
// once: a save or a drawing over a large model frees a few megabytes, and getting them back
// page by page costs more than the action's own work (on a virtual machine each page costs
// about as much as writing a row). Up to 64 MB of free memory is kept.
void keepFreedMemory();

// Hands back what a finished long action (a report, an export) held and will not need again:
// the pages the connection (when given) cached that no statement holds, now, and the heap's free
// memory once the event loop is back, when what the action's callers held is gone too. Without
// an event loop the heap is trimmed at once.
void giveBackFreedMemory(Database *connection = nullptr);

// Lets the connection's cached pages that no statement holds go, now, for the program's next use:
// what one step of a long action read and the next will not read again.
void releaseCachedPages(Database &connection);

} // namespace zerv
