/*
 * Adds audit rows through the session's one rsAuditTrail handle, stamping each with the current
 * time, the Windows user name and the machine name. WriteAuditTrail reads the setting and then
 * hands over to WriteAuditRow, which does not look at the setting itself, so code that calls it
 * directly must have asked AuditTrailOn before.
 */
#include "model/audittrail.h"

#include "model/modelsession.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDateTime>

namespace zerv {

namespace {

// Cut to 200 characters first, then trim spaces only: that order is what stored rows show.
QString auditText(const QString &value)
{
    // A value of 200 spaces followed by a word therefore ends up empty, and tabs at either end
    // stay.
    const QString t = cutTo(value, 200);
    int start = 0;
    int end = t.size();
    while (start < end && t.at(start) == ' ')
        ++start;
    while (end > start && t.at(end - 1) == ' ')
        --end;
    return t.mid(start, end - start);
}

} // namespace

bool AuditTrailOn()
{
    return Settings::value("Data", "UseAudit", "False") == "True";
}

void WriteAuditTrail(const QString &formName, const QString &amendmentType, const QString &recordKey,
                     const QString &operation)
{
    if (AuditTrailOn())
        WriteAuditRow(formName, amendmentType, recordKey, operation);
}

void WriteAuditRow(const QString &formName, const QString &amendmentType, const QString &recordKey,
                   const QString &operation)
{
    try {
        RecordHandle &rs = session().rsAuditTrail;
        rs.setLockEdits(false);
        rs.addNew();
        rs.setValue("dateofmodifcation", QDateTime::currentDateTime());
        rs.setValue("Form", auditText(formName));
        rs.setValue("recordkey", auditText(recordKey));
        rs.setValue("amendmenttype", auditText(amendmentType));
        rs.setValue("UserName", auditText(GetWindowsUserName()));
        rs.setValue("computerName", auditText(GetMachineName()));
        rs.setValue("operation", auditText(operation));
        rs.update();
        rs.idle();
    } catch (const DbError &) {
        // Drops the pending new row, so that the next audit row does not start on a shared handle
        // still busy with this one.
        session().rsAuditTrail.cancelUpdate();
    }
}

} // namespace zerv
