#pragma once

#include "forms/recordwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class CurrencyBox;
class Grid;
class MemoBox;
class NumberBox;

// The resource record window: one resource at a time on ten tabs (description, costs, catalogue,
// then its tasks, KPIs, employing departments, staff and the three stock lists). It adds, edits,
// renames (links follow) and deletes resources through the resource store.
class frmResource : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmResource(QWidget *parent = nullptr);

    enum Tab { Description, Costs, Catalogue, Tasks, Kpis, Departments, Personnel, InProcess, InTransit, InStore };

    QLineEdit *txtResResDesc = nullptr;
    QTabWidget *tabfrmDeptSupp = nullptr;
    MemoBox *txtResResNotes = nullptr;
    MemoBox *txtQualifications = nullptr;
    QComboBox *cboParentResource = nullptr;
    QComboBox *cmbResType = nullptr;
    QLineEdit *txtResDofQ = nullptr;
    CurrencyBox *curValueEach = nullptr;
    CurrencyBox *curResidualValue = nullptr;
    CurrencyBox *curDepreciation = nullptr;
    CurrencyBox *curCapitation = nullptr;
    CurrencyBox *curMaintenance = nullptr;
    CurrencyBox *PVHour = nullptr;
    CurrencyBox *PVminute = nullptr;
    NumberBox *pvnServiceLife = nullptr;
    NumberBox *pvnDaysPerWeek = nullptr;
    NumberBox *PVNWeeksPerYear = nullptr;
    NumberBox *pvnHoursPerDay = nullptr;
    QCheckBox *chkIsRawMaterial = nullptr;
    QCheckBox *chkIsFixedAsset = nullptr;
    QLineEdit *txtPartNo = nullptr;
    QLineEdit *txtSupplierNo = nullptr;
    QLineEdit *txtLotNo = nullptr;
    QComboBox *cboSupplier = nullptr;
    QComboBox *cboAlternateSupplier = nullptr;
    QLineEdit *txtBinLocationMajor = nullptr;
    QLineEdit *txtBinLocationMinor = nullptr;
    NumberBox *pvnCurrentStockLevel = nullptr;
    NumberBox *pvnReorderQty = nullptr;
    NumberBox *pvnReorderLeadTime = nullptr;
    NumberBox *pvnLength = nullptr;
    NumberBox *pvnWidth = nullptr;
    NumberBox *pvnHeight = nullptr;
    Grid *grdResourceTaskList = nullptr;
    CurrencyBox *pvcWorkLoad = nullptr;
    NumberBox *pvnWorkLoad = nullptr;
    Grid *grdResourceIndicator = nullptr;
    Grid *grdDepartments = nullptr;
    Grid *grdKP = nullptr;
    Grid *grdInventory = nullptr;
    Grid *grdIntransit = nullptr;
    Grid *grdStoreInventory = nullptr;

    // Puts the straight-line depreciation of the shown figures into curDepreciation.
    void ComputeDepreciation();
    std::optional<double> workedOutDepreciation() const;
    // A task was saved elsewhere: the task list shows it now (not while this window is editing).
    void tasksChanged();
    // Every open resource window's tasksChanged.
    static void tellTasksChanged();

protected:
    QString captionForNew() const override;
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    QString deletePrompt() const override;
    void locateRecord() override;
    void noRecordToShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void activated() override;

private:
    QWidget *buildDescriptionTab();
    QWidget *buildCostsTab();
    QWidget *buildCatalogueTab();
    QWidget *listTab(QWidget *list, const QString &note, QWidget *extra = nullptr);
    void fillSelectedList();
    void connectListGrids();
    // Pops up the department menu for the department of that title, when there is one.
    void popupDepartment(const QString &title);
    void setListTabsEnabled(bool enabled);
    // The task row's process pad (its department's model of its top process) and tasking window.
    void openProcessModel(int row);
    void openTask(int row);
    // The report chooser for the resource shown.
    void openReports();
    // The score card of the resource shown, when it is flagged as measurable.
    void openScoreCard();
    QList<QPair<QString, QVariant>> valuesToSave() const;
    void SetToolTips();
    // Leaving the title box while adding: the title of a resource marked deleted offers to restore it.
    void offerRestore();
};

} // namespace zerv
