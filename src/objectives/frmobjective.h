#pragma once

#include "forms/recordtarget.h"
#include "forms/recordwindow.h"
#include "objectives/objectivestore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;

// The objective record window: one objective at a time on eight tabs (description, action plan
// and target, critical success factors, KPIs, departments, processes, risks, spare). It moves
// through the objectives, adds one (offering its process and, for a department, the link), edits
// one (a changed name is a checked rename carried through the model), marks one deleted, prints
// what the tab in front shows and opens the objective's documents.
//
// Opened from the menu it shows every objective. An opener may hand it an objective (setRecord):
// the window then shows that objective in a narrower frame; "?" with a department opens it for a
// new objective of that department.
class frmObjective : public RecordWindow, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmObjective(QWidget *parent = nullptr);

    // The opener's objective and department ("?" for either when not given).
    void setRecord(const QString &key, const QString &context = {}) override;
    QString sentObjective() const { return m_sentObjective; }
    bool isNarrow() const;

    // The name on record of the objective shown ("?" when it has none).
    QString strObjectiveName;

    // The tabs, by index.
    enum Tab { Description, ActionPlan, CSFs, KPIs, Departments, Processes, Risks, Spare };

    QTabWidget *tabObjective = nullptr;
    QLineEdit *txtObjectiveName = nullptr;
    QList<QLineEdit *> txtObjectiveNameCopies; // txtObjectiveName2 ... txtObjectiveName7
    QLineEdit *txtObjectiveID = nullptr;
    MemoBox *txtObjectiveDesc = nullptr;
    QComboBox *cboObjQuadrant = nullptr;
    QCheckBox *chkCharter = nullptr;
    QCheckBox *chkMission = nullptr;
    QCheckBox *chkVision = nullptr;
    QCheckBox *chkShared = nullptr;
    DateCombo *cboObjectiveStartDate = nullptr;
    DateCombo *cboObjectiveEndDate = nullptr;
    DateCombo *cboActualStart = nullptr;
    DateCombo *cboActualEnd = nullptr;
    MemoBox *txtActionPlan = nullptr;
    MemoBox *txtTarget = nullptr;
    MemoBox *txtCSF = nullptr;
    Grid *grdCSF = nullptr;
    Grid *grdKPI = nullptr;
    Grid *grdDept = nullptr;
    Grid *grdProcess = nullptr;
    Grid *grdSecondaryProcess = nullptr;
    Grid *grdRisks = nullptr;

    // The grids' actions (double click on a row, Ctrl+Page Down, Delete), for menus and tests.
    void openCSF(int row);
    void kpiMenu(int row);
    void departmentMenu(int row);
    void withdrawDepartment(int row);
    void keyDates(Grid *grid, int row, bool modal);
    // The Report button: what the tab in front shows.
    void printTab();

protected:
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void afterWrite(bool adding, qint64 rowId) override;
    void removeRecord() override;
    void locateRecord() override;
    QString deletePrompt() const override;
    bool confirmDelete() override;
    QString saveFailedMessage(const DbError &error) const override;
    QString unexpectedErrorMessage() const override;

    void beforeLoad() override;
    void afterLoad() override;
    void activated() override;

private:
    QWidget *buildDescriptionTab();
    QWidget *buildActionPlanTab();
    QWidget *buildGridTab(int copy, const QList<QWidget *> &contents);
    void wireGrids();
    void setToolTips();
    void FillPerspectives();
    void fillPages(const QString &name);
    void tabChanged(int index);
    void titleTyped();
    void updateRisksTab();
    void setNarrow();
    void showDocuments();
    void showDemonstration();
    ObjectiveValues boxValues() const;
    QString shownName() const;

    QString m_sentObjective; // empty: the menu's window
    QString m_sentDept;
    ObjectiveStore::Offers m_offers;
    QWidget *m_rightColumn = nullptr;
    QHBoxLayout *m_bottomRow = nullptr;
};

} // namespace zerv
