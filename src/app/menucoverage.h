#pragma once

#include "forms/windowregistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zerv {

class MainMenus;

// One command item of the main window's menus and pop-ups, and what choosing it does today.
struct MenuCoverageLine
{
    QString name;
    QString caption;
    WindowRegistry::Coverage coverage;
};

// Every item of the menus that has a command (submenus, separators and the items without a
// command left out), in menu order, as the window registry has them wired.
QList<MenuCoverageLine> menuCoverage(const MainMenus &menus);

// "window", "command", "module" or "waits".
QString coverageWord(WindowRegistry::Coverage coverage);

// One line per item (name, caption, word), then "waits N of M".
QStringList menuCoverageReport(const MainMenus &menus);

} // namespace zerv
