#include "resources/frmresourceorphan.h"

#include "forms/controls.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "resources/resourcestore.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

Grid *orphanGrid(const QString &name, const QString &title, QWidget *window)
{
    auto *grid = new Grid({QStringLiteral("Resource Title"), QString()});
    grid->setObjectName(name);
    // A click on a title pops up the resource menu; the blank cell does nothing.
    QObject::connect(grid, &Grid::gridClick, grid, [grid, window](int row, int column) {
        const QTableWidgetItem *cell = row >= 0 ? grid->item(row, column) : nullptr;
        if (!cell || trimSpaces(cell->text()).isEmpty())
            return;
        try {
            ShowResourcePopup(cell->text(), window);
        } catch (const std::exception &) {
        }
    });
    QObject::connect(grid, &Grid::printRequest, grid, [grid, title](int, int) {
        if (grid->rows() > 0)
            grid->printWithDialog(title, grid);
    });
    return grid;
}

} // namespace

frmResourceOrphan::frmResourceOrphan(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmResourceOrphan"));
    setWindowTitle(QStringLiteral("Resource Orphans"));
    grdNoResourceProcess = orphanGrid(QStringLiteral("grdNoResourceProcess"), QStringLiteral("Resource Orphans No Processes"), this);
    grdNoResourceScorecard = orphanGrid(QStringLiteral("grdNoResourceScorecard"), QStringLiteral("Resource Orphans No Scorecard"), this);
    tabResource = new QTabWidget;
    tabResource->setObjectName(QStringLiteral("tabResource"));
    tabResource->addTab(grdNoResourceProcess, QStringLiteral("No Processes"));
    tabResource->addTab(grdNoResourceScorecard, QStringLiteral("No Scorecard Entries"));
    auto *quit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"));
    connect(quit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabResource);
    layout->addWidget(quit, 0, Qt::AlignRight);
}

void frmResourceOrphan::fillLists()
{
    grdNoResourceProcess->clearRows();
    grdNoResourceScorecard->clearRows();
    tabResource->setCurrentIndex(0);
    const ResourceOrphans orphans = ResourceStore::orphans();
    for (const QString &title : orphans.noScorecard)
        grdNoResourceScorecard->addRow({title, QStringLiteral(" ")});
    for (const QString &title : orphans.noProcess)
        grdNoResourceProcess->addRow({title, QStringLiteral(" ")});
    m_filled = true;
}

void frmResourceOrphan::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        ApplyScreenSettings(this);
        RestoreFormPosition(this);
        fillLists();
    }
    QWidget::showEvent(event);
}

void frmResourceOrphan::closeEvent(QCloseEvent *event)
{
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

} // namespace zerv
