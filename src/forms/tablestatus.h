#pragma once

#include <QString>

namespace zerv {

// Writes the table panel (the third) of the main window's status bar; nothing without a main window.
void SetTableStatus(const QString &text);

} // namespace zerv
