#pragma once

#include "platform/textprinter.h"

#include <QString>

namespace zerv {

// The objective catalogue (report group and section "Main Objective") of the catalogue report
// service: for the subject alone or for every live objective in name order (a row without a name
// is none), each under its title with its description, dates, action plan, critical success
// factors (the objective's text and each factor of the CSF table) and targets, headed by the
// report captions in the user's language.
QString ObjectiveCatalogueText(const QString &subject, bool allRecords);
// Adds the section writer to the catalogue report service.
void RegisterObjectiveCatalogue();
// Runs the service for the catalogue: its six calls, the scope all or the subject alone.
void PrintObjectiveCatalogueReport(const QString &subject, bool allRecords);

// The task list of an objective: its live processes with their dates.
TextPrinter ObjectiveTaskListReport(const QString &objective);

} // namespace zerv
