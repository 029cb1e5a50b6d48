/*
 * Ties menu items, by name, to what they open: two to windows, and two to commands that start a
 * module with its folders passed as named values. The commands look the folders up when they run,
 * so a setting changed after registration still takes effect.
 */
#include "pads/padregistration.h"

#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/windowregistry.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"

namespace zerv {

void RegisterPadCommands()
{
    using R = WindowRegistry;
    using Kind = WindowRegistry::MenuKind;
    R::setMenuWindow("mnuHeirarchy", "frmZervOrg");
    R::setMenuWindow("mnuStategyMaps", "frmBuildOrgFromKPIs");
    R::setMenuCommand("mnuConceptModel", Kind::Module, [] {
        // Both paths default to the program folder here, and strDataPath is left alone.
        tryRunModule(ModuleId::Concept,
                     {{"ModelFolder", Settings::value("Data", "modelpath", programFolder())},
                      {"DataPath", Settings::value("Data", "datapath", programFolder())}},
                     "ShowConcepts");
    });
    // Here the folders come from RefreshDataPath() and ModelFolder(), not straight from the
    // settings.
    R::setMenuCommand("mnuDecisionConvergence", Kind::Module, [] {
        tryRunModule(ModuleId::StrategyMap, {{"DataPath", RefreshDataPath()}, {"ModelFolder", ModelFolder()}},
                     "ShowStrategyMap");
    });
}

} // namespace zerv
