#pragma once

#include <QString>

namespace zerv {

// What a re-add check found for a name that a window is about to add.
enum class ReAddResult {
    Free,        // no row of that name: the caller may add one
    InUse,       // a live row holds the name: the caller may not add; the handle stands on it
    Restored,    // a row marked "D" held it and the user restored it ("A"); the handle stands on it
    KeptDeleted, // a row marked "D" holds it and the user declined: it stays marked and keeps the
                 // name, so the caller adds nothing, says why and stays in add state
    Failed,      // the name is a placeholder or too long, the check or the restore failed (the
                 // user was told), or the model is read-only and a restore would be needed:
                 // nothing was written, the caller may not add
};

// True when the caller may add a new row under the name: a name is one record's among the live
// rows and those marked deleted.
inline bool mayAdd(ReAddResult result)
{
    return result == ReAddResult::Free;
}

// What the caller tells the user when the restore was declined.
QString keptDeletedMessage(const QString &name);

// Each looks the trimmed name up in the key field of its table's index, as a reader reads names
// (keyHolders): "CAFÉ" finds "Café". A live row wins over rows marked "D"; some checks announce a
// live duplicate. For a row marked "D" the user is asked whether to restore it; a restore sets
// only its recstate to "A" (its links keep their marks). No check writes an audit row.
ReAddResult CheckNewDepartment(const QString &title);
ReAddResult CheckNewISIT(const QString &title);
ReAddResult CheckNewStakeholder(const QString &name);
ReAddResult CheckNewProcess(const QString &name);
ReAddResult CheckNewCommittee(const QString &title);
ReAddResult CheckNewCustomer(const QString &name);
ReAddResult CheckNewKPI(const QString &name);
ReAddResult CheckNewResource(const QString &description);

} // namespace zerv
