#pragma once

#include "platform/textprinter.h"

#include <QString>

namespace zerv {

// The objective catalogue (report group "Main Objective"): for the subject alone or for every live
// objective in name order, each under its title with its description, dates, action plan,
// critical success factors and targets, headed by the report captions in the user's language.
// Printed through TextPrinter; the catalogue report service of the report windows can take it over.
TextPrinter ObjectiveCatalogueReport(const QString &subject, bool allRecords);

// The task list of an objective: its live processes with their dates.
TextPrinter ObjectiveTaskListReport(const QString &objective);

} // namespace zerv
