#pragma once

#include <QString>

namespace zerv {

// What the right click on a named Top Process found.
enum class NewTopProcess {
    Nothing,  // no name to add ("?", ".", blanks), or nothing may be added
    Added,    // a new process of the model: its model is drawn
    Restored, // a deleted process the user restored: its model is drawn
    Live,     // a live process: its pop-up menu opens
};

// Makes a name typed into the Top Process symbol a process of the model for the department, and
// on the user's word an objective and an objective of the department (each only when missing).
// Names are cut to 200 characters once, before they are sought. Asks through the prompt
// interface before it writes; writes in one transaction and throws with nothing changed.
NewTopProcess AddTopProcessToModel(const QString &text, const QString &dept, const QString &caption);

} // namespace zerv
