#pragma once

#include <QStringList>

namespace zerv {

// The four resource sections of the catalogue report, in the order a print runs them.
QStringList resourceReportSections();
// Adds the resource section writers to the catalogue report.
void RegisterResourceReportSections();

} // namespace zerv
