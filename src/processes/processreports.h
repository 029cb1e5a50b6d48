#pragma once

#include <QStringList>

namespace zerv {

// The catalogue report's process sections (group "Main Process Simple", in the order the report
// options offer them) and its process link section ("Organisation Structure", "Organisation
// Relationship", subject "source~dest").
QStringList processReportSections();
void RegisterProcessReportSections();

} // namespace zerv
