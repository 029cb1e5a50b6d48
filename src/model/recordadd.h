#pragma once

#include "model/readdchecks.h"

#include <QString>

#include <functional>

namespace zerv {

class RecordHandle;

// One new record under its key: the handle it goes through and what the audit trail calls it.
struct NewRecord
{
    RecordHandle &rs;
    QString index;      // the key index the handle adds on
    QString keyField;   // the field that holds the key
    QString key;        // the key as stored (trimmed and cut by the caller)
    QString form;       // the window the audit trail names
    QString auditTable; // the table the audit trail names
    int auditRows = 1;  // "Add" rows written for it
};

// What an add did: the re-add check's answer, and the row the handle stands on (the added row,
// a restored one or a live namesake; 0 when none).
struct AddOutcome
{
    ReAddResult check = ReAddResult::Free;
    qint64 rowId = 0;
};

// Adds the record in one transaction of the writable model. `check` runs first inside it (a
// CheckNew* call, or a refusal that throws DbError); on any answer but Free nothing is added and
// a restore it made is committed. Otherwise the row gets its key, `fill`'s fields and recstate
// "A", the audit rows are written, and the handle is left on the new row. A failed write throws
// DbError and leaves nothing behind.
AddOutcome addRecord(const NewRecord &record, const std::function<ReAddResult()> &check,
                     const std::function<void()> &fill);

// The check for a table that refuses every namesake, live or marked deleted: `refusal` says why
// (empty: free), and a refusal throws DbError with it.
std::function<ReAddResult()> refuseWhen(const std::function<QString()> &refusal);

} // namespace zerv
