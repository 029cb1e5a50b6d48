#pragma once

#include <QString>

class QWidget;

namespace zerv {

class RecordHandle;

// Record navigation over a window's record handle, in the order of the index the caller has set.
// While the setting Data/SeeDeletedRecords is exactly "False" (its default) rows whose recstate is
// "D" are stepped over; any other value shows them. The routines show or hide the window's
// cmdTop, cmdPrevious, cmdNext and cmdBottom and tell the user when an end is reached
// ("At the first record in the selected table" / "At the last record in the selected table").
// The title argument is accepted for the callers' sake; the notes always carry "The Travonel".
// None of them throws.

// True when the table has a row to show; the handle then stands on the first one (with its note).
bool MoveToFirstRecord(const QString &appKey, QWidget *window, RecordHandle &rs,
                       const QString &title = QStringLiteral("System Message"));
// The same without the note: how a window shows its first record when it opens.
bool MoveToFirstRecordQuietly(QWidget *window, RecordHandle &rs);
// True when the table has a row to show; the handle then stands on the last one (no note).
bool MoveToLastRecord(const QString &appKey, QWidget *window, RecordHandle &rs,
                      const QString &title = QStringLiteral("System Message"));
// True after a move, also on an empty table (nothing done); false only when an error stopped it.
bool MoveToNextRecord(const QString &appKey, QWidget *window, RecordHandle &rs,
                      const QString &title = QStringLiteral("System Message"));
bool MoveToPreviousRecord(const QString &appKey, QWidget *window, RecordHandle &rs,
                          const QString &title = QStringLiteral("System Message"));

// Whether rows marked "D" are stepped over now.
bool deletedRecordsHidden();

// Blanks every data control of the window: text boxes "?", check boxes unchecked, combo boxes "?"
// (the item "?" added once) then their first item, grids emptied, currency and number boxes 0, date
// boxes today.
void ClearForm(QWidget *window);

} // namespace zerv
