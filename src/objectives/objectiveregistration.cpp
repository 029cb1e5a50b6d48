#include "objectives/objectiveregistration.h"

#include "forms/windowregistry.h"

namespace zerv {

void RegisterObjectiveCommands()
{
    WindowRegistry::setMenuWindow("mnuObjectives", "frmObjective");
    WindowRegistry::setMenuWindow("mnuObjectiveCatalogue", "frmObjCatalogue");
    WindowRegistry::setMenuWindow("mnuOrphanObjectives", "frmObjectiveOrphan");
}

} // namespace zerv
