#pragma once

namespace zerv {

// Registers the cause-and-effect map (frmBuildOrgFromKPIs), its KPI relationship window
// (frmKPILink), the link windows of suppliers and KPIs of a process (frmProcessSupplier,
// frmProcessKPI) and the document library's new document window (frmNewDocument), and wires the main window's map pop-up items to the open map.
void RegisterStrategyMapWindows();

} // namespace zerv
