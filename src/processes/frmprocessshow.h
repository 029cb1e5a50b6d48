#pragma once

#include "processes/processview.h"

class QCheckBox;
class QComboBox;

namespace zerv {

class CurrencyBox;
class DateCombo;
class EnhancedButton;
class MemoBox;
class NumberBox;

// A process's description record: name, description, catalogue id, flags, status, department,
// supported objective, dates, print order, cycle cost and map addresses. After a save it offers the
// objective to the current department's objective list.
class frmProcessShow : public ProcessView
{
    Q_OBJECT
public:
    explicit frmProcessShow(QWidget *parent = nullptr);
    // The process and the opener's mode word (kept, no effect).
    void SetData(const QString &process = {}, const QString &mode = {}) { setRecord(process, mode); }
    QString GetData() const { return {}; }
    void OnHelp(WId) {}

    QLineEdit *txtCatalogueID = nullptr;
    QCheckBox *chkMakeLive = nullptr;
    QCheckBox *chkPublishToWeb = nullptr;
    QCheckBox *chkDecomposed = nullptr;
    QCheckBox *chkMilestone = nullptr;
    MemoBox *txtProcessDesc = nullptr;
    CurrencyBox *PVCCycleCost = nullptr;
    QComboBox *cboStatus = nullptr;
    QComboBox *cboDeptTitle = nullptr;
    QComboBox *cboObjectives = nullptr;
    DateCombo *cboStartDate = nullptr;
    DateCombo *cboEndDate = nullptr;
    NumberBox *pvnPrintOrder = nullptr;
    MemoBox *txtMapPath = nullptr;
    MemoBox *txtContextMapPath = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdModel = nullptr;

    // The buttons' commands (tests call them too).
    void documents();
    void model();
    void report();
    // Asks to open a map address (not ".") in the browser.
    void openMap(MemoBox *box);

protected:
    QString captionPrefix() const override { return QStringLiteral("Travonel, Process Details:- "); }
    void fillLists() override;
    void processShown() override;
    void loadView() override;
    bool beginEdit() override;
    void afterSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setToolTips();
    void checkDeptObjective();
};

} // namespace zerv
