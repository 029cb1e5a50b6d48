/*
 * Makes the process modelling pad openable by its window name and installs the save walks' store,
 * static so its address stays valid.
 */
#include "pads/processmodel/processmodelregistration.h"

#include "forms/windowregistry.h"
#include "pads/processmodel/frmprocessmodel.h"
#include "pads/processmodel/processpadsavestore.h"

namespace zerv {

void RegisterProcessModelWindows()
{
    WindowRegistry::registerWindow("frmProcessModel", [] { return new frmProcessModel; });
    static ProcessPadSaveStore walks;
    ProcessPadSaveWalks::install(&walks);
}

} // namespace zerv
