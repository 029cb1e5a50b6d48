#pragma once

#include <QStringList>

namespace zerv {

class Database;

// Marks the user of this copy as logged on / off in the model's current-users list (one row per
// user name, never deleted). Throw DbError when the list cannot be written.
void LogOnCurrentUser();
void LogOffCurrentUser();

// The users, other than this user on this computer, whom a model's current-users list shows logged
// on ("name on machine"). Throws DbError.
QStringList otherUsersLoggedOn(Database &model);
// The same read from a model file at once, without waiting for a copy that is writing it: empty
// when it cannot be read now.
QStringList otherUsersLoggedOnNow(const QString &modelFile);

} // namespace zerv
