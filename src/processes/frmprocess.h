#pragma once

#include "forms/recordwindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

namespace zerv {

class CurrencyBox;
class DateCombo;
class Grid;
class MemoBox;
class NumberBox;

// The process record window: one process at a time on ten tabs (description, time, defect
// performance, resource tasks, impact, controls, inputs, outputs, review, inventory). It moves
// through the processes, adds, edits and saves one (a changed name is a checked rename carried
// through the model), deletes the process shown for good with its links, and opens its model,
// supported objectives, defect windows and the optional modules.
class frmProcess : public RecordWindow
{
    Q_OBJECT
public:
    enum Tab { Description, Time, DefectPerf, HRTasks, Impact, Controls, Inputs, Outputs, Review, Inventory };

    explicit frmProcess(QWidget *parent = nullptr);

    // The lists of the combo boxes (other windows refill the type list after changing the types).
    void FillDept();
    void FillParent();
    void filltype();
    // Refills the type list of every open process window (the type look-up changed the types).
    static void refillTypeLists();
    // Kept for the windows that call them; they change nothing.
    void EmptyResourceGrid() {}
    void FillKPIGrid() {}
    void filllocation() {}
    void fillnext() {}
    void fillpreceding() {}
    void OnHelp(const QVariant &) {}

    // The name of the process shown, trimmed; empty when none is shown.
    QString shownName() const;

    QLineEdit *txtProcessName = nullptr;
    QList<QLineEdit *> txtProcessNames; // txtProcessName1 ... txtProcessName9
    QFrame *shpDelete = nullptr;
    QTabWidget *tabProcess = nullptr;
    // Description
    QComboBox *cboDeptTitle = nullptr;
    QComboBox *cboProcessType = nullptr;
    QLineEdit *txtLocation = nullptr;
    MemoBox *txtNotes = nullptr;
    QCheckBox *chkDecomposed = nullptr;
    QLineEdit *txtCatalogueID = nullptr;
    NumberBox *pvnPrintOrder = nullptr;
    QComboBox *cboProcessLevel = nullptr;
    DateCombo *dtAuditDate = nullptr;
    QCheckBox *chkMakeLive = nullptr;
    QCheckBox *chkPublishToWeb = nullptr;
    QCheckBox *chkIsAuditable = nullptr;
    // Time
    QComboBox *cboParent = nullptr;
    QComboBox *cboObjectives = nullptr;
    DateCombo *cboStartDate = nullptr;
    DateCombo *cboEndDate = nullptr;
    DateCombo *cboActualStart = nullptr;
    DateCombo *cboActualEnd = nullptr;
    QComboBox *cboStatus = nullptr;
    QCheckBox *chkMilestone = nullptr;
    CurrencyBox *PVCCycleCost = nullptr;
    NumberBox *PVNDays = nullptr;
    NumberBox *PVNHours = nullptr;
    NumberBox *PVNMinutes = nullptr;
    NumberBox *PVNParentDays = nullptr;
    NumberBox *PVNParentHours = nullptr;
    NumberBox *PVNParentMins = nullptr;
    NumberBox *pvnBalanceDays = nullptr;
    NumberBox *pvnBalanceHours = nullptr;
    NumberBox *pvnBalanceMinutes = nullptr;
    // Defect performance
    QComboBox *cboSeries = nullptr;
    NumberBox *pvnNoOfTimesInSeries = nullptr;
    NumberBox *pvnachievedProductionRate = nullptr;
    NumberBox *pvnProcessYield = nullptr;
    NumberBox *pvnDefectsPerMillion = nullptr;
    NumberBox *pvnDefectRate = nullptr;
    NumberBox *pvnDefectsPerUnit = nullptr;
    NumberBox *pvnDPO = nullptr;
    NumberBox *pvnSigMaScore = nullptr;
    NumberBox *pvnUsedCapacity = nullptr;
    CurrencyBox *pvcGrandTotal = nullptr;
    CurrencyBox *pvcCostPerDefect = nullptr;
    CurrencyBox *pvcInventoryCostPerDefect = nullptr;
    CurrencyBox *pvcABCCostPerDefect = nullptr;
    Grid *grdDefects = nullptr;
    // HR tasks, texts, review, inventory
    Grid *grdResource = nullptr;
    Grid *grdProcessAudit = nullptr;
    MemoBox *txtCostOfDoing = nullptr;
    MemoBox *txtCostOfNotDoing = nullptr;
    MemoBox *txtDrivers = nullptr;
    MemoBox *txtControls = nullptr;
    MemoBox *txtInputs = nullptr;
    MemoBox *txtOutputs = nullptr;
    QComboBox *cboInventoryRefreshPeriod = nullptr;
    QCheckBox *chkUseStoreInventory = nullptr;
    QCheckBox *chkUseWIPInventory = nullptr;
    QCheckBox *chkUseInTransitInventory = nullptr;
    Grid *grdInventory = nullptr;
    Grid *grdInventoryStore = nullptr;

protected:
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    QString deletePrompt() const override;
    void removeRecord() override;
    void recordMoved(Move move) override;
    void locateRecord() override;
    QString saveFailedMessage(const DbError &error) const override;
    QString unexpectedErrorMessage() const override;

    void activated() override;
    void beforeLoad() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDescriptionTab();
    QWidget *buildTimeTab();
    QWidget *buildDefectTab();
    QWidget *buildNamedPage(int copy, const QList<QPair<QString, QWidget *>> &rows);
    QWidget *buildInventoryTab();
    void buildButtons(QVBoxLayout *layout);
    void setToolTips();
    void tabChanged(int index);
    // The filler of the tab on view; tabSelected: the user has just chosen the tab.
    void fillTab(int index, bool tabSelected);
    // The defect grid from the model and the seven measures from it and the two rate boxes as
    // they stand (typed ones while editing).
    void ComputeSigmaMetrics();
    void FillResourceGrid();
    void CheckProcessAuditModule();
    void FillInventoryGrids();
    void showModuleButtons();
    void setNameBoxes(const QString &text, const QString &reviewText);
    // The name box left during an add: a name in use is said at once.
    void checkTypedName();
    void afterSave();

public:
    // The objective subject rebuilds an objective's texts after its process is saved; the
    // program installs it, since subjects don't include one another.
    static void setObjectiveRebuild(std::function<bool(const QString &)> rebuild);

private:
    void openModel();
    void openObjectives();
    void runDocumentModule(bool images);
    void resourceMenu(int row);
    QVariant shownValue(const QString &column) const;
    QList<double> budgetShown() const;

    bool m_checkingName = false;
    QList<double> m_shownBudget; // the days, hours and minutes boxes as shown
};

} // namespace zerv
