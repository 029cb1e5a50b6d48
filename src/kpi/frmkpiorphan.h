#pragma once

#include <QWidget>

class QAbstractButton;
class QTabWidget;

namespace zerv {

class Grid;

// The KPI orphan list: the live KPIs without a department scorecard entry, a resource scorecard
// entry, a process link or a parent KPI link, one tab each, built when the window loads. A
// double-click on a KPI pops up the KPI menu; each list prints under its own title.
class frmKPIOrphan : public QWidget
{
    Q_OBJECT
public:
    explicit frmKPIOrphan(QWidget *parent = nullptr);

    QTabWidget *tabKPI = nullptr;
    Grid *grdNoDeptScorecard = nullptr;
    Grid *grdNoResourceScorecard = nullptr;
    Grid *grdNoKPIProcesses = nullptr;
    Grid *grdNoKPILinks = nullptr;
    QAbstractButton *cmdQuit = nullptr;

    // Builds the four lists (the window's load; the first show runs it).
    void load();
    QList<Grid *> grids() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void gridDoubleClicked(Grid *grid, int row, int column);
    bool m_loaded = false;
};

} // namespace zerv
