#include "kpi/kpiregistration.h"

#include "forms/formtext.h"
#include "forms/windowregistry.h"
#include "kpi/frmind.h"

namespace zerv {

void RegisterKpiWindows()
{
    WindowRegistry::registerWindow("frmInd", [] { return new frmInd; });

    // On an error only the mouse pointer is reset.
    WindowRegistry::setMenuCommand("mnuIndDesc", [] {
        try {
            WindowRegistry::openWindow("frmInd");
        } catch (const std::exception &) {
            setDefaultMousePointer();
        }
    });
}

} // namespace zerv
