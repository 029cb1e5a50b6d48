#pragma once

class QVariant;

namespace zerv {

// A record state that marks its row deleted: "D", blanks around it allowed.
bool isDeletedMark(const QVariant &recstate);

// Sets the record state of every row of the model's 25 main tables to ".", except rows marked
// deleted ("D"), which stay marked. All or nothing: false (and the model as it was) when a table
// could not be reset or the model is read-only.
bool ResetRecordStates();

// On the user's Yes, turns every "E" record state of the five main tables into "A". Asks nothing
// and changes nothing while the model is read-only. A row that cannot be written is passed over.
void ResetModelEditFlags();

} // namespace zerv
