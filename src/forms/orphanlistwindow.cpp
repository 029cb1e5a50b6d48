/*
 * Builds a tabbed window of grids that a derived class completes. The derived constructor passes
 * its names and size down and adds grids with addList; the contents come later, when the first
 * showEvent runs load, which calls the derived fillLists. Clicks wired by openCellsOn pass through
 * openCell, which gives the cell's text to a callback. m_loaded joins both ends of the window's
 * life: it keeps later shows from filling again and lets closeEvent store a position only after
 * load has run.
 */
#include "forms/orphanlistwindow.h"

#include "forms/controls.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/grid.h"
#include "platform/texttools.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

OrphanListWindow::OrphanListWindow(const QString &formName, const QString &caption, const QString &tabs, int width,
                                   int height, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(formName);
    setFormTag(this, formName);
    setWindowTitle(caption);
    setFixedBorder(this);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(tabs);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    // Both sizes must be above zero: 6000 by 0 leaves the whole size to the layout.
    if (width > 0 && height > 0)
        setOpeningSize(this, width, height);
}

Grid *OrphanListWindow::addList(const QString &name, const QString &tabCaption, const QString &printTitle,
                                const QStringList &columns, const QList<int> &widths, bool printEmpty)
{
    auto *grid = new Grid(columns, widths);
    grid->setObjectName(name);
    m_tabs->addTab(grid, tabCaption);
    connect(grid, &Grid::printRequest, this, [this, grid, printTitle, printEmpty](int, int) {
        // Counted when the request arrives, so the test sees the rows as they are then, not as
        // they were in addList.
        if (!printEmpty && grid->rows() == 0)
            return;
        try {
            grid->printWithDialog(printTitle, this);
        } catch (const std::exception &) {
            // a print that fails ends quietly
        }
    });
    return grid;
}

bool OrphanListWindow::openCell(Grid *grid, int row, int column, const std::function<void(const QString &)> &open)
{
    if (row == Grid::HeadingRow || row < 0 || row >= grid->rows())
        return false;
    const QString text = trimSpaces(grid->cellText(row, column));
    if (text.isEmpty())
        return false;
    try {
        open(text);
    } catch (const std::exception &) {
    }
    // Still true when open threw: the result says that the cell had text, not that something
    // opened.
    return true;
}

void OrphanListWindow::openCellsOn(Grid *grid, bool doubleClick, const std::function<void(const QString &)> &open)
{
    // The handler keeps its own copy of open, so whatever open captures by reference must live as
    // long as the connection.
    const auto handler = [this, grid, open](int row, int column) { openCell(grid, row, column, open); };
    if (doubleClick)
        connect(grid, &Grid::gridDoubleClick, this, handler);
    else
        connect(grid, &Grid::gridClick, this, handler);
}

void OrphanListWindow::load()
{
    // Set before the work, so a show event that arrives during the fill does not start a second
    // one. A direct call to load does fill again, as only showEvent tests the flag.
    m_loaded = true;
    ApplyScreenSettings(this);
    RestoreFormPosition(this);
    m_tabs->setCurrentIndex(0);
    fillLists();
}

void OrphanListWindow::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void OrphanListWindow::closeEvent(QCloseEvent *event)
{
    if (m_loaded)
        SaveFormPosition(this);
    event->accept();
}

void OrphanListWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    closeChildWindow(this);
}

} // namespace zerv
