/*
 * Connects menu items to the windows and modules they open, and window names to the code that
 * creates each window. The two halves meet only through the window name, which is plain text on
 * both sides, so a name changed in one place must be changed in the other. The pop-up's commands
 * take their KPI from the shared selection when they run, so whatever opens the pop-up must set
 * the selection first.
 */
#include "kpi/kpiregistration.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/windowregistry.h"
#include "kpi/frmind.h"
#include "kpi/frmindsupp.h"
#include "kpi/frmkpiorphan.h"
#include "kpi/frmkpiprint.h"
#include "kpi/kpidetailwindows.h"
#include "kpi/kpireports.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QWidget>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

// A KPI window for the KPI last right-clicked, its name in both arguments.
void kpiWindow(const QString &item, const QString &form)
{
    R::setMenuCommand(item, Kind::Window,
                      [form] {
                          // Read when the command runs, not when it is registered, so each click
                          // gets the KPI selected at that time. The copy also keeps the name for
                          // the message below.
                          const QString kpi = selection().strSelectedKPI;
                          try {
                              openDetailWindow(form, {kpi, kpi});
                          } catch (const std::exception &) {
                              // A failure ends here in a message, so a standard exception does not
                              // leave the menu command.
                              messageBox("Travonel",
                                         "There was an error collating data for " + trimSpaces(kpi) + " Please call "
                                             + Support::onPhone(),
                                         MessageButtons::Ok, MessageIcon::Information);
                          }
                      },
                      {form});
}

// Runs one method of the module for the selected KPI and the current department, both read at the
// time of the call.
void softMeasures(const QString &method)
{
    tryRunModule(ModuleId::SoftMeasures,
                 {{"DataPath", RefreshDataPath()},
                  {"ModelFolder", ModelFolder()},
                  {"KPIName", selection().strSelectedKPI},
                  {"DepartmentTitle", session().strCurrentDept}},
                 method);
}

} // namespace

void RegisterKpiCommands()
{
    // Organisation and Performance Indicators menus
    R::setMenuWindow("mnudeppttscorecard", "frmIndOrg");
    // Two menu items lead to the same organisation window.
    R::setMenuWindow("mnuIndHeir", "frmIndOrg");
    R::setMenuWindow("mnuKPITech", "frmKPIRel");
    R::setMenuWindow("mnuIndDesc", "frmInd");
    R::setMenuCommand("mnuIndicatorReportProgramme", Kind::Module, [] {
        tryRunModule(ModuleId::SoftMeasures, {{"DataPath", RefreshDataPath()}, {"ModelFolder", ModelFolder()}},
                     "ShowReportProgramme");
    });
    R::setMenuWindow("mnuIndSupp", "frmIndSupp");

    // Reports menu
    R::setMenuWindow("mnuKPICatalogue", "frmKPICatalogue");
    R::setMenuWindow("mnuOrgphanPerformanceIndicators", "frmKPIOrphan");

    // KPI pop-up
    kpiWindow("mnuKPIDesc", "frmKPITitleShow");
    kpiWindow("mnuKPIMethod", "frmKPIMethod");
    kpiWindow("mnuKPIValidation", "frmKPIValidation");
    kpiWindow("mnuKPIObjectives", "frmKPIObj");
    kpiWindow("mnuScoreGuide", "frmKPIScoreGuide");
    // These two run a module instead of opening a window, so they do not pass through the error
    // message in kpiWindow.
    R::setMenuCommand("mnuRecordScores", Kind::Module, [] { softMeasures("RecordInternalScores"); });
    R::setMenuCommand("mnuControlChart", Kind::Module, [] { softMeasures("ShowInternalStatus"); });
    kpiWindow("mnuKPIRep", "frmKPIPrint");
}

void RegisterKpiWindows()
{
    // Each factory makes a new window every time it is called.
    WindowRegistry::registerWindow("frmInd", [] { return new frmInd; });
    WindowRegistry::registerWindow("frmKPIOrphan", [] { return new frmKPIOrphan; });
    WindowRegistry::registerWindow("frmKPICatalogue", [] { return new frmKPICatalogue; });
    WindowRegistry::registerWindow("frmKPIPrint", [] { return new frmKPIPrint; });
    WindowRegistry::registerWindow("frmIndSupp", [] { return new frmIndSupp; });
    WindowRegistry::registerWindow("frmKPIMethod", [] { return new frmKPIMethod; });
    WindowRegistry::registerWindow("frmKPIValidation", [] { return new frmKPIValidation; });
    // One window under two names.
    WindowRegistry::registerWindow("frmKPIScoreGuide", [] { return new KpiScoreGuide("frmKPIScoreGuide"); });
    // The name given to the constructor is all that tells the two registrations apart.
    WindowRegistry::registerWindow("frmKPITitleShow", [] { return new KpiScoreGuide("frmKPITitleShow"); });
    // Its one opener, on the process pad, is never called.
    WindowRegistry::registerWindow("frmKPIDataStatus", [] { return new frmKPIDataStatus; });
    WindowRegistry::registerWindow("frmKPIObj", [] { return new frmKPIObj; });
    // The KPI sections of the catalogue report are added here too, so one call sets up both.
    RegisterKpiReportSections();
}

} // namespace zerv
