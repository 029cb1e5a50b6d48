#include "pads/scorecard/scorecardregistration.h"

#include "forms/windowregistry.h"
#include "pads/scorecard/frmindorg.h"

namespace zerv {

void RegisterScoreCardWindows()
{
    WindowRegistry::registerWindow("frmIndOrg", [] { return new frmIndOrg; });
}

} // namespace zerv
