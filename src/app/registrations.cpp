/*
 * Calls the registration functions of the subsystems one after another, so that the main window
 * reaches them through a single call. A registration such as the committees' gives the
 * WindowRegistry a factory for each window name and ties menu items to those names, so the windows
 * are made when they are asked for and not here.
 */
#include "app/registrations.h"
#include "app/commands.h"
#include "app/modelfilewindows.h"
#include "committees/committeeregistration.h"
#include "customers/customerregistration.h"
#include "kpi/kpiregistration.h"
#include "maintenance/maintenanceregistration.h"
#include "objectives/objectiveregistration.h"
#include "objectives/objectivestore.h"
#include "organisation/deptcommands.h"
#include "organisation/deptregistration.h"
#include "pads/orgchart/orgchartregistration.h"
#include "pads/padregistration.h"
#include "pads/processmodel/processmodelregistration.h"
#include "pads/scorecard/scorecardregistration.h"
#include "pads/strategymap/strategymapregistration.h"
#include "processes/frmprocess.h"
#include "processes/lookupregistration.h"
#include "processes/processregistration.h"
#include "resources/resourceregistration.h"

namespace zerv {

void RegisterSubsystemWindows()
{
    RegisterMainCommands();
    RegisterDepartmentCommands();
    RegisterDepartmentWindows();
    RegisterCommitteeCommands();
    RegisterCustomerCommands();
    RegisterKpiCommands();
    RegisterKpiWindows();
    RegisterObjectiveCommands();
    RegisterPadCommands();
    RegisterOrgChartWindows();
    RegisterStrategyMapWindows();
    RegisterProcessModelWindows();
    RegisterScoreCardWindows();
    RegisterProcessCommands();
    RegisterProcessLookupWindows();
    // Passes the objective store's function to the process window as a pointer, which joins the
    // two subsystems at this one place.
    frmProcess::setObjectiveRebuild(&ObjectiveStore::RebuildObjectiveTexts);
    RegisterResourceCommands();
    // Each subsystem registers its windows and wires its menu items here, one call per subsystem.
    RegisterModelFileWindows();
    RegisterMaintenanceWindows();
}

} // namespace zerv
