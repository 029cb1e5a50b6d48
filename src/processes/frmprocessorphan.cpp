#include "processes/frmprocessorphan.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

frmProcessOrphan::frmProcessOrphan(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessOrphan"));
    setFormTag(this, QStringLiteral("frmProcessOrphan"));
    setWindowTitle(QStringLiteral("Process Orphans"));
    tabProcess = new QTabWidget;
    tabProcess->setObjectName(QStringLiteral("tabProcess"));
    const auto grid = [this](const char *name, const QString &caption, const QString &printTitle) {
        auto *g = new Grid({QStringLiteral("Process Title"), QString()}, {6000, 300});
        g->setObjectName(QString::fromLatin1(name));
        g->setPrintName(QStringLiteral("objective"));
        tabProcess->addTab(g, caption);
        connect(g, &Grid::gridDoubleClick, this, [this, g](int row, int column) { processMenu(g, row, column); });
        connect(g, &Grid::printRequest, this, [this, g, printTitle](int, int) {
            try {
                g->printWithDialog(printTitle, this);
            } catch (const std::exception &) {
            }
        });
        return g;
    };
    grdNoProcessOwningDept = grid("grdNoProcessOwningDept", QStringLiteral("No Owning Dept"),
                                  QStringLiteral("Process no Owner"));
    grdNoPorcessOperatingDept = grid("grdNoPorcessOperatingDept", QStringLiteral("No Operating Depts"),
                                     QStringLiteral("No Process Operatoring Organisation Element"));
    grdNoProcessKPI = grid("grdNoProcessKPI", QStringLiteral("No KPI Links"),
                           QStringLiteral("Process no measureable transation points"));
    grdNoProcessResource = grid("grdNoProcessResource", QStringLiteral("No Resource Links"),
                                QStringLiteral("Process no allocted resources"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabProcess, 1);
    layout->addLayout(buttons);
    resize(twipsToPixels(7575), twipsToPixels(6165));
}

void frmProcessOrphan::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        ApplyScreenSettings(this);
        RestoreFormPosition(this);
        fillLists();
    }
    QWidget::showEvent(event);
}

void frmProcessOrphan::fillLists()
{
    const QList<Grid *> grids = {grdNoProcessOwningDept, grdNoPorcessOperatingDept, grdNoProcessKPI,
                                 grdNoProcessResource};
    for (Grid *g : grids)
        g->clearRows();
    tabProcess->setCurrentIndex(0);
    try {
        const OrphanLists lists = ProcessLookupStore::orphans();
        const QList<const QStringList *> names = {&lists.noOwningDept, &lists.noOperatingDept, &lists.noKpi,
                                                  &lists.noResource};
        for (int i = 0; i < grids.size(); ++i) {
            for (const QString &name : *names.at(i))
                grids.at(i)->addRow({name, QStringLiteral(" ")});
        }
    } catch (const std::exception &) {
    }
}

bool frmProcessOrphan::processMenu(Grid *grid, int row, int column)
{
    if (row < 0 || row >= grid->rows())
        return false;
    const QString name = trimSpaces(grid->cellText(row, column));
    if (name.isEmpty())
        return false;
    try {
        ShowProcessPopup(name, this);
    } catch (const std::exception &) {
    }
    return true;
}

void frmProcessOrphan::closeEvent(QCloseEvent *event)
{
    SaveFormPosition(this);
    event->accept();
}

void frmProcessOrphan::mouseDoubleClickEvent(QMouseEvent *)
{
    closeChildWindow(this);
}

} // namespace zerv
