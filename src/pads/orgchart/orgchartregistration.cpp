#include "pads/orgchart/orgchartregistration.h"

#include "forms/windowregistry.h"
#include "pads/orgchart/frmdeptrelshow.h"
#include "pads/orgchart/frmzervorg.h"

namespace zerv {

void RegisterOrgChartWindows()
{
    WindowRegistry::registerWindow("frmZervOrg", [] { return new frmZervOrg; });
    // A new note pad for each link any pad opens it on.
    WindowRegistry::registerWindow("frmDeptRelShow", [] { return new frmDeptRelShow; });
}

} // namespace zerv
