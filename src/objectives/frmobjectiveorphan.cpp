/*
 * Fills two lists of objective orphans from ObjectiveStore and opens the objective window for a
 * double-clicked row. The constructor builds both grids with one lambda, fillLists loads them, and
 * openObjective looks the name up again before it creates a window.
 */
#include "objectives/frmobjectiveorphan.h"

#include "forms/recordtarget.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "objectives/objectivestore.h"
#include "platform/grid.h"
#include "platform/texttools.h"

namespace zerv {

frmObjectiveOrphan::frmObjectiveOrphan(QWidget *parent)
    : OrphanListWindow(QStringLiteral("frmObjectiveOrphan"), QStringLiteral("Objective Orphans"),
                       QStringLiteral("tabObjective"), 7575, 6180, parent)
{
    tabObjective = tabWidget();
    const auto list = [this](const char *name, const QString &caption, const QString &printTitle) {
        Grid *g = addList(QString::fromLatin1(name), caption, printTitle, {QStringLiteral("Objective Title")}, {6735});
        connect(g, &Grid::gridDoubleClick, this, [this, g](int row, int) { openObjective(g, row); });
        return g;
    };
    grdNoDeptObjective = list("grdNoDeptObjective", QStringLiteral("No Departments"),
                              QStringLiteral("Objective Orphans by Organiation Element"));
    grdNoObjectiveProcesses = list("grdNoObjectiveProcesses", QStringLiteral("No Processes"),
                                   QStringLiteral("Objective Process Orphans"));
}

void frmObjectiveOrphan::fillLists()
{
    // Both grids are emptied before the first query, so a failure leaves short or empty lists and
    // no rows of an earlier load.
    grdNoDeptObjective->clearRows();
    grdNoObjectiveProcesses->clearRows();
    try {
        for (const QString &name : ObjectiveStore::objectivesWithoutDepartment())
            grdNoDeptObjective->addRow({name});
        for (const QString &name : ObjectiveStore::objectivesWithoutProcess())
            grdNoObjectiveProcesses->addRow({name});
    } catch (const DbError &) {
        // the lists end where the model failed
    }
}

bool frmObjectiveOrphan::openObjective(Grid *grid, int row)
{
    // A double click can land on the heading or outside the rows, where there is no name to read.
    if (row == Grid::HeadingRow || row < 0 || row >= grid->rows())
        return false;
    const QString name = trimSpaces(grid->cellText(row, 0));
    // The list may be older than the model, so a name that is no longer found opens nothing.
    if (ObjectiveStore::findObjective(name) == 0)
        return false;
    QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmObjective"));
    if (!window)
        return false;
    handRecord(window, name, QString());
    WindowRegistry::showWindow(window);
    return true;
}

} // namespace zerv
