#pragma once

#include "organisation/deptrelationsstore.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;

// A league table: every live department with its four SWOT or PEST scores, read again each time
// the window becomes active. A double click on a heading sorts that column (each column turning
// its own direction), on a row pops up the department menu; a right double click prints.
class LeagueWindow : public QWidget
{
    Q_OBJECT
public:
    void fillLeague();
    void headingDoubleClick(int column);
    void quit();

    Grid *grdLinks = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    LeagueWindow(League league, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated();
    void refillAfterClick();

    League m_league;
    QList<bool> m_ascending;
    bool m_loaded = false;
    // Brought forward by a click: the list is read again once the click (or double click) is done.
    bool m_refillAfterClick = false;
    QTimer m_clickDone;
};

class frmSWOTLeague : public LeagueWindow
{
    Q_OBJECT
public:
    explicit frmSWOTLeague(QWidget *parent = nullptr)
        : LeagueWindow(League::Swot, parent)
    {
    }
};

class frmPESTLeague : public LeagueWindow
{
    Q_OBJECT
public:
    explicit frmPESTLeague(QWidget *parent = nullptr)
        : LeagueWindow(League::Pest, parent)
    {
    }
};

// The departments not yet tied into the model in six ways, one tab each, built when the window
// opens. A double click on a title pops up the department menu; a right double click prints.
class frmDeptOrphan : public QWidget
{
    Q_OBJECT
public:
    explicit frmDeptOrphan(QWidget *parent = nullptr);
    void buildLists();
    QList<Grid *> grids() const { return m_grids; }

    QTabWidget *tabDept = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QList<Grid *> m_grids;
    bool m_loaded = false;
};

} // namespace zerv
