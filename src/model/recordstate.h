#pragma once

class QString;
class QVariant;

namespace zerv {

class RecordHandle;

// A record state that marks its row deleted: "D", blanks around it allowed.
bool isDeletedMark(const QVariant &recstate);

// Which rows a store may change.
enum class MarkedRows { Refused, Allowed };

// Puts a store's handle on the row under the index, ready to be changed. DbError naming the record
// (`what`: "customer") when the row is gone (NoCurrentRow), or when it is marked deleted and such rows
// are refused.
void goToRowForChange(RecordHandle &rs, const QString &index, qint64 rowId, const QString &what,
                      MarkedRows marked = MarkedRows::Refused);

// The row of the model table whose key field equals the key (trimmed first; letter case ignored):
// the first live one by row order, else the first marked deleted; 0 when none or while no model is
// open. Leaves the handle under the index, on that row.
qint64 findLiveRowFirst(RecordHandle &rs, const QString &index, const QString &table, const QString &field,
                        const QString &key);

// Sets the record state of every row of the model's 25 main tables to ".", except rows marked
// deleted ("D"), which stay marked. All or nothing: false (and the model as it was) when a table
// could not be reset or the model is read-only.
bool ResetRecordStates();

// On the user's Yes, turns every "E" record state of the five main tables into "A". Asks nothing
// and changes nothing while the model is read-only. A row that cannot be written is passed over.
void ResetModelEditFlags();

} // namespace zerv
