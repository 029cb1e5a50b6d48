/*
 * Registers one factory under each of two window names; each call of a factory builds a new window
 * object.
 */
#include "pads/scorecard/scorecardregistration.h"

#include "forms/windowregistry.h"
#include "pads/scorecard/frmindorg.h"
#include "pads/scorecard/frmkpirel.h"

namespace zerv {

void RegisterScoreCardWindows()
{
    WindowRegistry::registerWindow("frmIndOrg", [] { return new frmIndOrg; });
    WindowRegistry::registerWindow("frmKPIRel", [] { return new frmKPIRel; });
}

} // namespace zerv
