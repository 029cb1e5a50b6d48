#pragma once

#include <QDate>
#include <QString>

namespace zerv {

// Repairs the open model in place: placeholder rows ("." and "?") go (only when flag is exactly
// "True"), organisation links to a placeholder or the head marker go, committee member
// identifiers are rebuilt from their department's prefix, the process status codes and the
// configuration row are added when missing, and on the last day of a month the user is offered
// the reset of the model's edit flags. A failing step is skipped; nothing is reported.
void TidyUpModel(const QString &flag, const QDate &today = QDate::currentDate());

} // namespace zerv
