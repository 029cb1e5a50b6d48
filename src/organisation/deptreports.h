#pragma once

namespace zerv {

// Adds the department sections to the catalogue report: "Organisation" (Header, Objective,
// ProcessOP, Process, Indicator), "PEST", "SWOT", "Objective" (the objective catalogue), "Profile"
// (Personnel Record, Dept Person Record) and "Dept Process" (Link: the notes of the link of the
// subject department to the request's detail, the process). Labels go through the report-text
// translation.
void RegisterDeptReportSections();

} // namespace zerv
