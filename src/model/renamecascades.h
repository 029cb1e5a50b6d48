#pragma once

#include "model/cascaderesult.h"

#include <QSet>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace zerv {

// Carry a renamed key into every table that refers to it, on the open model of session().
//
// Each cascade runs in one transaction: it rewrites every row that holds the old name (its
// trimmed value equal to the trimmed old name, letter case counting; the committee compares
// exactly), rows marked "D" included, or, on failure, nothing at all and the user is told.
//   Done      the rename was made (also when no row held the old name, and when the new name
//             is the old one: then nothing is written at all).
//   Declined  nothing was written: the new name is empty, a placeholder ("?", "."), longer than
//             a key may be, or already held by another record (live or deleted, under a name
//             that reads as the new one does, keyHolders; the user is told), or the model is
//             read-only.
//   Failed    the database refused a step; nothing was written and the user was told.
// A record with no name yet (blank or Null, as the rows a new model starts with) takes the new name
// with nothing carried: its handle's current row when that is untitled, else the table's only
// untitled row (Declined when neither tells it). A batch of department renames still declines it.
// No cascade writes audit rows: callers write theirs for Done only. No cascade gives other
// window events a turn, and none turns a row marked "D" into a live one.
//
// After Done the renamed record's handle stands on its index for the key ("title", "name" ...)
// on the renamed row; other handles keep their index and re-read their row.

// A department: made as DepartmentRenames makes a batch of one, in a savepoint of its own inside a
// caller's transaction.
CascadeResult RenameDepartment(const QString &oldTitle, const QString &newTitle);
CascadeResult RenameProcess(const QString &oldName, const QString &newName);
// An objective: its row and every row that names it take the new name trimmed and cut to its
// first 70 characters; its own process (the process bearing the objective's name) is renamed
// with it through RenameProcess's cascade, in the same transaction. Another objective or another
// process holding the new name refuses the rename.
CascadeResult RenameObjective(const QString &oldName, const QString &newName);
// An objective's name as its row stores it: trimmed, then its first 70 characters.
QString ObjectiveNameAsStored(const QString &name);
CascadeResult RenameKPI(const QString &oldName, const QString &newName);
CascadeResult RenameResource(const QString &oldName, const QString &newName);
CascadeResult RenameCommittee(const QString &oldTitle, const QString &newTitle);
// An IS/IT system whose caller has written its new title: the acronym follows it, and so do the rows
// that name the system by its title (its links on the charts and pads, its places on process models).
CascadeResult RenameISIT(const QString &oldAcronym, const QString &newAcronym);
CascadeResult RenameCustomer(const QString &oldName, const QString &newName);
// A store: its row, its stock rows, its places on process models and its process links. A title
// another store holds (in the store list or placed on a model) refuses the rename.
CascadeResult RenameStore(const QString &oldTitle, const QString &newTitle);
// A lane owner of one department's model of a Top Process: only that row takes the new name;
// a name another lane owner of the same model holds refuses the rename.
CascadeResult RenameLaneOwner(const QString &topProcess, const QString &dept, const QString &oldName,
                              const QString &newName);

// While one lives, a rename that fails says nothing of it: its caller, which makes the renames part
// of a larger save, tells that save's failure once. Refusals are still told.
class RenameFailuresToldByCaller
{
public:
    RenameFailuresToldByCaller();
    ~RenameFailuresToldByCaller();
    // Why the last rename that failed meanwhile failed, in words for the user (the model busy, the
    // disk full ...); empty when none failed.
    static QString reason();
    RenameFailuresToldByCaller(const RenameFailuresToldByCaller &) = delete;
    RenameFailuresToldByCaller &operator=(const RenameFailuresToldByCaller &) = delete;
};

// Department renames made together, for a save that renames many departments at once. A rename
// joins only while neither of its names (read as a reader reads them, readerKey) is one the batch
// renames from or to already: the renames then cannot see each other's rows, and making them together
// writes what RenameDepartment, called for each in the order added, would write. They are made with
// one statement per table and field, in one transaction; inside a caller's transaction they take no
// savepoint of their own, and on a failure the caller rolls back.
class DepartmentRenames
{
public:
    bool isEmpty() const { return m_renames.empty(); }
    int size() const { return int(m_renames.size()); }
    // Whether the batch renames from or to the name.
    bool touches(const QString &name) const;
    bool canTake(const QString &oldTitle, const QString &newTitle) const
    {
        return !touches(oldTitle) && !touches(newTitle);
    }
    void add(const QString &oldTitle, const QString &newTitle);
    // Makes the renames and empties the batch: their results, in the order added, as
    // RenameDepartment answers them; refusals are told in that order. A failure is told once and
    // writes none of them: each rename that was to be written answers Failed, as does each one not
    // tried after it. done(renames made so far) is called as the work goes on.
    std::vector<CascadeResult> run(const std::function<void(int done)> &done = {});

    // Tests: a batch of fewer renames than this makes each alone, through RenameDepartment; the
    // renames made together go in parts of firstPart renames at first.
    static int togetherFrom();
    static void setTogetherFrom(int renames, int firstPart = 200);

private:
    std::vector<std::pair<QString, QString>> m_renames;
    QSet<QString> m_keys;
};

// True when a rename from oldName, as the record holds it, to newName changes nothing: newName is
// oldName as it stands, or what it would be stored as (its blanks folded as foldKeySpaces folds
// them) is, both with spaces at either end cut. The cascades then write nothing and answer Done.
// Another letter case, a composed accent or a space for a no-break one is a rename of the same
// record: it writes the new name.
bool IsSameName(const QString &oldName, const QString &newName);

// Whether a save renames the record holding held when its title box holds box, which the store
// keeps as stored: the box was changed (IsSameName) and keeps other text than held, trimmed. An
// untouched box showing what a file from before holds ("Sales" and a no-break space) renames
// nothing; "Sales" typed over it renames the record to "Sales".
bool RenamesRecord(const QString &held, const QString &box, const QString &stored);

} // namespace zerv
