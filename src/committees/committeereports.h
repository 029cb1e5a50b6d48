#pragma once

namespace zerv {

// Adds the catalogue report's group "Committee": its sections "Committee" (title, remit,
// description, main-board flag, departments) and "Committee Members" (members with their
// appointments).
void RegisterCommitteeReportSections();

} // namespace zerv
