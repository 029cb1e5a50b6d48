#pragma once

#include <QString>

namespace zerv {

class DiagramControl;

// The walks that store the process pad's drawing in the model: every symbol's rows, then the links
// between them, then the ownership question. The code that saves process models installs them;
// until it does, the pad does not offer Save and behaves as on a read-only model.
//
// The walks run inside the save's transaction, on the department and Top Process the save has
// settled in session().strCurrentDept and strParentProcess; whatever they throw rolls the whole
// save back.
class ProcessPadSaveWalks
{
public:
    virtual ~ProcessPadSaveWalks() = default;
    // Answers true when it carried a changed symbol text into the model as a rename. The level is
    // the text of the pad's Level box, stored on the Top Process.
    virtual bool SaveModelSymbols(DiagramControl &pad, const QString &level) = 0;
    virtual void SaveModelRelations(DiagramControl &pad) = 0;
    virtual void OfferProcessOwnership() = 0;

    static ProcessPadSaveWalks *installed();
    // Does not take ownership; nullptr takes the walks away.
    static void install(ProcessPadSaveWalks *walks);
};

} // namespace zerv
