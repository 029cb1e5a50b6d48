/*
 * Ties window names to functions that build the windows, so that the registry can create them by
 * name without its callers including their headers. One call registers the whole group together
 * with the report sections.
 */
#include "processes/lookupregistration.h"

#include "forms/windowregistry.h"
#include "processes/frmprocessobjective.h"
#include "processes/frmprocessorphan.h"
#include "processes/frmprocessprint.h"
#include "processes/frmprocessrelshow.h"
#include "processes/frmprocessreportingfrequecy.h"
#include "processes/frmprocessshow.h"
#include "processes/frmprocessstatus2.h"
#include "processes/frmsupplierlist.h"
#include "processes/processreports.h"

namespace zerv {

void RegisterProcessLookupWindows()
{
    using R = WindowRegistry;
    // Each function builds a new window without a parent when it is called; registering it builds
    // nothing. The string is the key for the look-up and matches the class name, odd spellings
    // included.
    R::registerWindow("frmProcessShow", [] { return new frmProcessShow; });
    R::registerWindow("frmProcessRelShow", [] { return new frmProcessRelShow; });
    R::registerWindow("frmProcessObjective", [] { return new frmProcessObjective; });
    R::registerWindow("frmProcessReportingFrequecy", [] { return new frmProcessReportingFrequecy; });
    R::registerWindow("frmProcessStatus2", [] { return new frmProcessStatus2; });
    R::registerWindow("frmSupplierList", [] { return new frmSupplierList; });
    R::registerWindow("frmProcessOrphan", [] { return new frmProcessOrphan; });
    R::registerWindow("frmProcessPrint", [] { return new frmProcessPrint; });
    RegisterProcessReportSections();
}

} // namespace zerv
