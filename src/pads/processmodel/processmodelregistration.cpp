#include "pads/processmodel/processmodelregistration.h"

#include "forms/windowregistry.h"
#include "pads/processmodel/frmprocessmodel.h"

namespace zerv {

void RegisterProcessModelWindows()
{
    WindowRegistry::registerWindow("frmProcessModel", [] { return new frmProcessModel; });
}

} // namespace zerv
