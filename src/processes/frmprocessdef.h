#pragma once

#include "processes/processinventorystore.h"
#include "processes/processview.h"

class QTabWidget;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;

// A process's impact: its controls and the cost of doing and of not doing it, and the stock of
// resources it holds (good, in repair, scrap) with the line totals and values.
class frmProcessDef : public ProcessView
{
    Q_OBJECT
public:
    enum Column { ResDesc, PartNo, Good, InRepair, Scrap, LineTotal, LineValue };

    explicit frmProcessDef(QWidget *parent = nullptr);
    void SetData(const QString &process = {}, const QString &deptName = {}) { setRecord(process, deptName); }
    QString GetData() const { return {}; }
    void OnHelp(WId) {}

    // Appends an empty stock line while editing.
    void addStockLine();
    // Deletes the stored line of the grid row after asking; the window then shows the model again.
    void deleteStockLine(int row);

    QTabWidget *tabImpact = nullptr;
    MemoBox *txtControls = nullptr;
    MemoBox *txtCostOfDoing = nullptr;
    MemoBox *txtCostOfNotDoing = nullptr;
    Grid *grdInventory = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdDocument = nullptr;
    EnhancedButton *cmdLeanAnalysis = nullptr;

protected:
    QString captionPrefix() const override { return QStringLiteral("Travonel, Process Impact:- "); }
    void loadView() override;
    bool beginEdit() override;
    bool writeView() override;
    void afterSave() override;
    void showBrowseButtons() override;

private:
    void FillInventoryGrid();
    void showLeanButton();
    void leanAnalysis();
    void print();

    QList<StockLine> m_shownStock; // the stock lines as listed
};

} // namespace zerv
