/*
 * Acts on a name picked in a KPI grid: a cell that names nothing is refused, and any other opens a
 * window or a menu for that name.
 */
#include "kpi/kpigridlinks.h"

#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/windowregistry.h"
#include "kpi/kpistore.h"
#include "model/selection.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

bool namesSomething(const QVariant &cell)
{
    const QString name = trimSpaces(cell.toString());
    return !kpivalue::isNull(cell) && !name.isEmpty() && name != QLatin1String("?");
}

} // namespace

bool openObjectiveFromCell(const QVariant &cell)
{
    if (!namesSomething(cell))
        return false;
    QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmObjective"));
    if (!window)
        return false;
    // The window gets its record before it is shown, with the cell's text untrimmed.
    handRecord(window, cell.toString(), QString());
    WindowRegistry::showWindow(window);
    return true;
}

bool popupKpiMenuFromCell(const QVariant &cell, QWidget *window)
{
    if (!namesSomething(cell))
        return false;
    // Set before the menu opens, because the menu's commands take their KPI from the selection.
    selection().strSelectedKPI = cell.toString();
    PopupMainMenu(QStringLiteral("mnuKPIS"), window);
    return true;
}

} // namespace zerv
