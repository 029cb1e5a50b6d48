#pragma once

#include <QString>
#include <QStringList>

namespace zerv {

// The seven KPI sections of the catalogue report, in the order a print runs them.
QStringList kpiReportSections();
// Adds the KPI section writers to the catalogue report.
void RegisterKpiReportSections();

} // namespace zerv
