/*
 * Adds a record and its audit rows as one unit, with the name check inside the same transaction as
 * the write. addRecord runs the caller's check, and only on Free lets fill set the remaining
 * fields before it commits; refuseWhen builds a check for tables that offer no restore.
 */
#include "model/recordadd.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"

namespace zerv {

AddOutcome addRecord(const NewRecord &record, const std::function<ReAddResult()> &check,
                     const std::function<void()> &fill)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = record.rs;
    AddOutcome out;
    // The re-add check's question is asked before the transaction; the add runs again with the answer.
    writeAskingFirst([&] {
        Database::Transaction transaction(db);
        // The body may run twice, so nothing from the first pass may remain.
        out = AddOutcome{};
        out.check = check();
        if (out.check != ReAddResult::Free) {
            if (out.check == ReAddResult::Restored || out.check == ReAddResult::InUse)
                out.rowId = rs.hasCurrentRow() ? rs.rowId() : 0;
            // InUse, KeptDeleted and Failed return without a commit, so the transaction is rolled
            // back.
            if (out.check == ReAddResult::Restored)
                transaction.commit();
            return;
        }
        try {
            rs.setIndex(record.index);
            rs.setLockEdits(false);
            rs.addNew();
            rs.setValue(record.keyField, record.key);
            fill();
            // Set after fill, so the new row is live whatever fill wrote there.
            rs.setValue("recstate", "A");
            rs.update();
            out.rowId = rs.lastModified();
        } catch (...) {
            // Drops the half-filled row from the handle, which outlives this call.
            rs.cancelUpdate();
            throw;
        }
        for (int i = 0; i < record.auditRows; ++i)
            WriteAuditTrail(record.form, record.auditTable, record.key, QStringLiteral("Add"));
        transaction.commit();
    });
    if (out.check == ReAddResult::Free) {
        rs.idle();
        rs.goToRow(out.rowId);
    }
    return out;
}

std::function<ReAddResult()> refuseWhen(const std::function<QString()> &refusal)
{
    return [refusal] {
        if (const QString why = refusal(); !why.isEmpty())
            throw DbError(why);
        return ReAddResult::Free;
    };
}

} // namespace zerv
