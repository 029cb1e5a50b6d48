#include "kpi/frmkpiorphan.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "kpi/kpistore.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Tab caption and print title of each list, in tab order.
const std::pair<const char *, const char *> kTabs[] = {
    {"No Department Scorecard Entries", "KPIs no scorecard entries"},
    {"No Resource Scorecard Entries", "KPIs no resoruces corecard entries"},
    {"No Process Links", "KPIs no data collection points"},
    {"No KPI Links", "KPIs no cross perspective links"},
};

} // namespace

frmKPIOrphan::frmKPIOrphan(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmKPIOrphan"));
    setFormTag(this, QStringLiteral("frmKPIOrphan"));
    setWindowTitle(QStringLiteral("Performance Indicator Orphans"));
    tabKPI = new QTabWidget;
    tabKPI->setObjectName(QStringLiteral("tabKPI"));
    const char *names[] = {"grdNoDeptScorecard", "grdNoResourceScorecard", "grdNoKPIProcesses", "grdNoKPILinks"};
    Grid **grids[] = {&grdNoDeptScorecard, &grdNoResourceScorecard, &grdNoKPIProcesses, &grdNoKPILinks};
    for (int i = 0; i < 4; ++i) {
        Grid *grid = *grids[i] = new Grid({QStringLiteral("KPI Title"), QString()}, {6000, 300});
        grid->setObjectName(QString::fromLatin1(names[i]));
        tabKPI->addTab(grid, QString::fromLatin1(kTabs[i].first));
        const QString title = QString::fromLatin1(kTabs[i].second);
        connect(grid, &Grid::gridDoubleClick, this, [this, grid](int row, int column) { gridDoubleClicked(grid, row, column); });
        connect(grid, &Grid::printRequest, this, [this, grid, title] {
            try {
                grid->printWithDialog(title, this);
            } catch (const std::exception &) {
                // a print that fails ends quietly
            }
        });
    }
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabKPI, 1);
    layout->addLayout(buttons);
    resize(twipsToPixels(7200), twipsToPixels(6000));
}

QList<Grid *> frmKPIOrphan::grids() const
{
    return {grdNoDeptScorecard, grdNoResourceScorecard, grdNoKPIProcesses, grdNoKPILinks};
}

void frmKPIOrphan::load()
{
    m_loaded = true;
    ApplyScreenSettings(this);
    RestoreFormPosition(this);
    for (Grid *grid : grids())
        grid->clearRows();
    tabKPI->setCurrentIndex(0);
    const KpiOrphans orphans = KpiStore::orphans();
    for (int t = 0; t < KpiOrphans::TabCount; ++t) {
        for (const QString &name : orphans.lists[t])
            grids().at(t)->addRow({name, QStringLiteral(" ")});
    }
}

void frmKPIOrphan::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmKPIOrphan::closeEvent(QCloseEvent *event)
{
    if (m_loaded)
        SaveFormPosition(this);
    event->accept();
}

void frmKPIOrphan::mouseDoubleClickEvent(QMouseEvent *)
{
    closeChildWindow(this);
}

void frmKPIOrphan::gridDoubleClicked(Grid *grid, int row, int column)
{
    if (row == Grid::HeadingRow || row < 0)
        return;
    const QString text = trimSpaces(grid->cellText(row, column));
    if (text.isEmpty())
        return;
    try {
        ShowKPIPopup(text, this);
    } catch (const std::exception &) {
    }
}

} // namespace zerv
