#include "pads/orgchart/orgchartregistration.h"

#include "forms/windowregistry.h"
#include "pads/orgchart/frmzervorg.h"

namespace zerv {

void RegisterOrgChartWindows()
{
    WindowRegistry::registerWindow("frmZervOrg", [] { return new frmZervOrg; });
}

} // namespace zerv
