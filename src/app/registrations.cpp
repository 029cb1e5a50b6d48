#include "app/commands.h"
#include "app/modelfilewindows.h"
#include "app/registrations.h"
#include "kpi/kpiregistration.h"
#include "organisation/deptregistration.h"

namespace zerv {

void RegisterSubsystemWindows()
{
    RegisterMainCommands();
    RegisterDepartmentWindows();
    RegisterKpiWindows();
    // Each subsystem registers its windows and wires its menu items here, one call per subsystem.
    RegisterModelFileWindows();
}

} // namespace zerv
