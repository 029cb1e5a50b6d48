#pragma once

namespace zerv {

// Registers the organisation pad (frmZervOrg), the one window the Organisation menu's
// Organisation Modelling Pad opens.
void RegisterOrgChartWindows();

} // namespace zerv
