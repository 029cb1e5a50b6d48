#pragma once

#include <QString>

namespace zerv {

// Sets the line style ("strand") of the process link last right-clicked on the process pad
// (strLinkSource to strLinkDest in the model of strParentProcess) to the style word, adding the
// link's row when the model has none yet (the row, found or added, is marked "A"), and tells the
// user that the pad shows it after the model is saved. Writes nothing while the model is
// read-only; any failure ends it quietly with the mouse pointer reset.
void SetProcessLinkStyle(const QString &styleWord);

} // namespace zerv
