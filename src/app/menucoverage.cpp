/*
 * Reports which commands of the menus do something when chosen. menuCoverage walks the names in
 * table order and asks the window registry about each command; menuCoverageReport turns those
 * lines into padded text and counts the waiting ones. Nothing is stored, so each call reflects the
 * menus and registry as they then stand.
 */
#include "app/menucoverage.h"

#include "app/menus.h"

#include <QAction>

namespace zerv {

QList<MenuCoverageLine> menuCoverage(const MainMenus &menus)
{
    QList<MenuCoverageLine> lines;
    for (const QString &name : menus.names()) {
        const QAction *item = menus.action(name);
        // The null test comes first because the later ones use the item.
        if (!item || menus.menu(name) || item->isSeparator() || isItemWithoutCommand(name))
            continue;
        lines.append({name, item->text(), WindowRegistry::menuCoverage(name)});
    }
    return lines;
}

QString coverageWord(WindowRegistry::Coverage coverage)
{
    switch (coverage) {
    case WindowRegistry::Coverage::Window:
        return QStringLiteral("window");
    case WindowRegistry::Coverage::Command:
        return QStringLiteral("command");
    case WindowRegistry::Coverage::Module:
        return QStringLiteral("module");
    case WindowRegistry::Coverage::Waits:
        break;
    }
    // Reached for Waits and for a value outside the enumerators.
    return QStringLiteral("waits");
}

QStringList menuCoverageReport(const MainMenus &menus)
{
    QStringList report;
    int waiting = 0;
    const QList<MenuCoverageLine> lines = menuCoverage(menus);
    for (const MenuCoverageLine &line : lines) {
        if (line.coverage == WindowRegistry::Coverage::Waits)
            ++waiting;
        // Negative widths pad on the right; longer texts are not cut.
        report.append(QStringLiteral("%1  %2  %3")
                          .arg(line.name, -40)
                          .arg(QLatin1Char('"') + line.caption + QLatin1Char('"'), -50)
                          .arg(coverageWord(line.coverage)));
    }
    report.append(QStringLiteral("waits %1 of %2").arg(waiting).arg(lines.size()));
    return report;
}

} // namespace zerv
