#pragma once

#include "platform/database.h"
#include "support/testsupport.h"

namespace zerv::test {

// What a save that may only mark records may not change: every row of every table but the user
// list and the audit trail, with the record states left out. Compare two of them with dumpChanges.
inline QStringList rowsAndKeys(Database &db)
{
    return dumpModel(db, {"tblCurrentUsers", "tblAuditTrail"}, {"recstate"});
}

} // namespace zerv::test
