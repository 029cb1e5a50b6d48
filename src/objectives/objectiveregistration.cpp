/*
 * Registers a factory for each of the four objective windows, adds the catalogue writer, and ties
 * three menu items to their windows by name.
 */
#include "objectives/objectiveregistration.h"

#include "forms/windowregistry.h"
#include "objectives/frmobjcatalogue.h"
#include "objectives/frmobjective.h"
#include "objectives/frmobjectivecsf.h"
#include "objectives/frmobjectiveorphan.h"
#include "objectives/objectivecatalogue.h"

namespace zerv {

void RegisterObjectiveCommands()
{
    // The menu's window, and fresh windows for the openers that hand one an objective.
    WindowRegistry::registerWindow("frmObjective", [] { return new frmObjective; });
    WindowRegistry::registerWindow("frmObjectiveCSF", [] { return new frmObjectiveCSF; });
    WindowRegistry::registerWindow("frmObjectiveOrphan", [] { return new frmObjectiveOrphan; });
    WindowRegistry::registerWindow("frmObjCatalogue", [] { return new frmObjCatalogue; });
    RegisterObjectiveCatalogue();
    // The window names must be spelled as in the registrations above. frmObjectiveCSF has no menu
    // item here, as it needs an objective handed to it first.
    WindowRegistry::setMenuWindow("mnuObjectives", "frmObjective");
    WindowRegistry::setMenuWindow("mnuObjectiveCatalogue", "frmObjCatalogue");
    WindowRegistry::setMenuWindow("mnuOrphanObjectives", "frmObjectiveOrphan");
}

} // namespace zerv
