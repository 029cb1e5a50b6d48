#include "objectives/frmobjectiveorphan.h"

#include "forms/controls.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "objectives/objectivestore.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

frmObjectiveOrphan::frmObjectiveOrphan(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmObjectiveOrphan"));
    setWindowTitle(QStringLiteral("Objective Orphans"));
    tabObjective = new QTabWidget;
    tabObjective->setObjectName(QStringLiteral("tabObjective"));
    const auto grid = [this](const char *name, const QString &caption, const QString &printTitle) {
        auto *g = new Grid({QStringLiteral("Objective Title")}, {6735});
        g->setObjectName(QString::fromLatin1(name));
        tabObjective->addTab(g, caption);
        connect(g, &Grid::gridDoubleClick, this, [this, g](int row, int) { openObjective(g, row); });
        connect(g, &Grid::printRequest, this, [this, g, printTitle](int, int) { g->printWithDialog(printTitle, this); });
        return g;
    };
    grdNoDeptObjective = grid("grdNoDeptObjective", QStringLiteral("No Departments"),
                              QStringLiteral("Objective Orphans by Organiation Element"));
    grdNoObjectiveProcesses = grid("grdNoObjectiveProcesses", QStringLiteral("No Processes"),
                                   QStringLiteral("Objective Process Orphans"));
    auto *quit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"));
    connect(quit, &QAbstractButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabObjective, 1);
    layout->addLayout(buttons);
    resize(7575 / 15, 6180 / 15);
}

void frmObjectiveOrphan::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        ApplyScreenSettings(this);
        RestoreFormPosition(this);
        fillLists();
    }
    QWidget::showEvent(event);
}

void frmObjectiveOrphan::fillLists()
{
    grdNoDeptObjective->clearRows();
    grdNoObjectiveProcesses->clearRows();
    tabObjective->setCurrentIndex(0);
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
    if (row == Grid::HeadingRow || row < 0 || row >= grid->rows())
        return false;
    const QString name = trimSpaces(grid->cellText(row, 0));
    if (ObjectiveStore::findObjective(name) == 0)
        return false;
    QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmObjective"));
    if (!window)
        return false;
    handRecord(window, name, QString());
    WindowRegistry::showWindow(window);
    return true;
}

void frmObjectiveOrphan::closeEvent(QCloseEvent *event)
{
    SaveFormPosition(this);
    event->accept();
}

void frmObjectiveOrphan::mouseDoubleClickEvent(QMouseEvent *)
{
    close();
}

} // namespace zerv
