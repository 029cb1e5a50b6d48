#pragma once

#include "forms/recordtarget.h"
#include "processes/processview.h"

class QComboBox;
class QTabWidget;

namespace zerv {

class DateCombo;
class EnhancedButton;
class Grid;
class MemoBox;
class NumberBox;

// The key dates and time budget of one process: its description, planned and actual dates, exit
// rate and its period, lean status and allocated time, beside the time of the parent process (the
// one the process pad shows) and what the parent and the process have devolved to their children.
// Opened from a grid (third value 1), Edit lets the name be changed: Save then renames the process
// through the rename cascade.
class frmProcessKeyDates : public ProcessView, public KeysTarget
{
    Q_OBJECT
public:
    explicit frmProcessKeyDates(QWidget *parent = nullptr);

    void SetData(const QString &process = {}, const QString &deptName = {}, int sentMethod = 0);
    // The opener's values: process, department, method.
    void setKeys(const QStringList &keys) override;
    QString GetData() const { return processName(); }
    void OnHelp(WId) {}
    int sentMethod() const { return m_method; }

    QTabWidget *tabTiming = nullptr;
    MemoBox *txtProcessDesc = nullptr;
    DateCombo *cboStartDate = nullptr;
    DateCombo *cboActualStart = nullptr;
    DateCombo *cboEndDate = nullptr;
    DateCombo *cboActualEnd = nullptr;
    QComboBox *cboSeries = nullptr;
    NumberBox *pvnNoOfTimesInSeries = nullptr;
    QComboBox *cboStatus = nullptr;
    NumberBox *PVNParentMins = nullptr;
    NumberBox *PVNParentHours = nullptr;
    NumberBox *PVNParentDays = nullptr;
    NumberBox *PVNMinutes = nullptr;
    NumberBox *PVNHours = nullptr;
    NumberBox *PVNDays = nullptr;
    NumberBox *pvnParentMinBalance = nullptr;
    NumberBox *pvnParentHoursBalance = nullptr;
    NumberBox *pvnParentDaysBalance = nullptr;
    NumberBox *pvnBalanceMinutes = nullptr;
    NumberBox *pvnBalanceHours = nullptr;
    NumberBox *pvnBalanceDays = nullptr;
    QLineEdit *txtProcessName2 = nullptr;
    Grid *grdChildTime = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdSave2 = nullptr;

protected:
    QString captionPrefix() const override { return QStringLiteral("Travonel, Process Key Dates "); }
    void fillLists() override;
    void loadView() override;
    bool beginEdit() override;
    bool writeView() override;
    void afterSave() override;
    void activated() override;
    void showBrowseButtons() override;
    void showEditButtons() override;

private:
    QWidget *buildTimingsTab();
    QWidget *buildBreakdownTab();
    void setToolTips();
    // The stored process, its devolved total, the parent's time and the children's grid.
    void showTimes();
    void showSeries();
    void report();
    void documents();
    // Upper limits of the own counters while editing, so that their total stays within the time
    // budget (m_budget) or, without one, within a day's units.
    void limitOwnTime();

    int m_method = 0;
    std::optional<double> m_budget; // minutes the process may take within the parent, while editing
    QString m_shownPeriod;          // what the period box showed for a placeholder; empty when it showed the period
    QString m_shownPeriodText;      // what the period box showed
    ShownBoxes m_shownTime;         // the allocated days, hours and minutes as shown
};

} // namespace zerv
