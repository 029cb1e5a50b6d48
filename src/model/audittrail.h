#pragma once

#include <QString>

namespace zerv {

// Appends one row to the model's audit trail when the setting Data/UseAudit is exactly "True".
// Never fails towards its caller: a lost audit row never undoes the change it describes.
void WriteAuditTrail(const QString &formName, const QString &amendmentType, const QString &recordKey,
                     const QString &operation);

// Whether changes are audited now (Data/UseAudit is exactly "True"). A save writing many rows asks
// once and then calls WriteAuditRow for each, sparing a settings read per row.
bool AuditTrailOn();
void WriteAuditRow(const QString &formName, const QString &amendmentType, const QString &recordKey,
                   const QString &operation);

} // namespace zerv
