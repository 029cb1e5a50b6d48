#include "app/commands.h"
#include "app/modelfilewindows.h"
#include "app/registrations.h"
#include "maintenance/maintenanceregistration.h"
#include "organisation/deptregistration.h"

namespace zerv {

void RegisterSubsystemWindows()
{
    RegisterMainCommands();
    RegisterDepartmentWindows();
    // Each subsystem registers its windows and wires its menu items here, one call per subsystem.
    RegisterModelFileWindows();
    RegisterMaintenanceWindows();
}

} // namespace zerv
