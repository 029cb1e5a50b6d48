#pragma once

namespace zerv {

// Marks the user of this copy as logged on / off in the model's current-users list (one row per
// user name, never deleted). Throw DbError when the list cannot be written.
void LogOnCurrentUser();
void LogOffCurrentUser();

} // namespace zerv
