/*
 * Ties the name "frmExportChanges" to a function that creates the window without a parent.
 */
#include "maintenance/maintenanceregistration.h"

#include "forms/windowregistry.h"
#include "maintenance/frmexportchanges.h"

namespace zerv {

void RegisterMaintenanceWindows()
{
    WindowRegistry::registerWindow("frmExportChanges", [] { return new frmExportChanges; });
}

} // namespace zerv
