#pragma once

#include "forms/colourchooser.h"
#include "forms/recordwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace zerv {

class Grid;
class MemoBox;
class NumberBox;

// The department record window: one department at a time on eight tabs (mission and description,
// address, SWOT, PEST, chart pictures and box, activity-based costing times, web addresses,
// reporting lines). It moves through the departments, edits and saves one (a changed title is a
// checked rename carried through the model, a changed type turns round its reporting links),
// deletes one for good, and opens the department's documents, mail, web pages, model, optional
// modules and relation windows. It adds no departments: they come from the organisation chart.
class frmDept : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmDept(QWidget *parent = nullptr);

    // The display of the shown department, the blank window and the hidden record buttons.
    void FillDeptRecord() { showCurrentRecord(); }
    void ClearDeptRecord();
    void HideDeptButtons();
    // The Delete button: the department shown is deleted for good, with its links, after the
    // purge's own question; the first department by title is shown after it.
    void deleteDepartment();
    // The title the department had when Edit was pressed.
    QString strOldDeptTitle;

    QLineEdit *txtDeptTitle = nullptr;
    QTabWidget *tabDept = nullptr;
    // Mission and description
    MemoBox *txtfrmDeptShowMission = nullptr;
    MemoBox *txtDeptDesc = nullptr;
    QComboBox *cboOrgLayer = nullptr;
    QCheckBox *chkAssignBenefit = nullptr;
    QCheckBox *chkDeclareBenefit = nullptr;
    QLineEdit *txtDeptModelPath = nullptr;
    // Address
    QLineEdit *txtContact = nullptr;
    QList<QLineEdit *> txtAddress; // txtAddress1 ... txtAddress5
    QLineEdit *txtPostCode = nullptr;
    QLineEdit *txtTelephone = nullptr;
    QLineEdit *txtFAX = nullptr;
    QLineEdit *txtEMail = nullptr;
    QLineEdit *txtVATNo = nullptr;
    QLineEdit *txtRegistrationNo = nullptr;
    QLineEdit *txtSICCode = nullptr;
    // SWOT and PEST
    MemoBox *txtStrengths = nullptr;
    MemoBox *txtWeaknesses = nullptr;
    MemoBox *txtOpportunities = nullptr;
    MemoBox *txtThreats = nullptr;
    NumberBox *pvnStrength = nullptr;
    NumberBox *pvnWeakness = nullptr;
    NumberBox *pvnOpportunity = nullptr;
    NumberBox *pvnThreat = nullptr;
    MemoBox *txtPolitical = nullptr;
    MemoBox *txtEnvironment = nullptr;
    MemoBox *txtSocialTwo = nullptr;
    MemoBox *txtTechnologyTwo = nullptr;
    NumberBox *pvnPolscore = nullptr;
    NumberBox *pvnEconscore = nullptr;
    NumberBox *pvnSocial = nullptr;
    NumberBox *pvnTech = nullptr;
    // Image files
    ColourChooser *ccFore = nullptr;
    ColourChooser *ccBack = nullptr;
    QLineEdit *txtOrgBitMap = nullptr;
    QLabel *PVChart = nullptr;
    QLineEdit *txtLocalLogoPath = nullptr;
    QLabel *PVLocal = nullptr;
    QLineEdit *txtWebLogoPath = nullptr;
    QCheckBox *chkUseLogo = nullptr;
    QLineEdit *txtVorrelURL = nullptr;
    NumberBox *PVNTop = nullptr;
    NumberBox *PVNLeft = nullptr;
    NumberBox *PVNHeight = nullptr;
    NumberBox *PVWidth = nullptr;
    // Activity-based costing, URLs, hierarchy
    Grid *grdabc = nullptr;
    QLineEdit *txtDeptURL = nullptr;
    QLineEdit *txtWorkingDocFolder = nullptr;
    QLineEdit *txtControledDocFolder = nullptr;
    Grid *grdReportsTo = nullptr;
    Grid *grdReporttedTo = nullptr;

    static constexpr int kCostingTab = 5;

protected:
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    bool deleteOwnWay() override;
    void recordMoved(Move move) override;
    void locateRecord() override;
    QString unexpectedErrorMessage() const override;
    void afterLoad() override;

    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildMissionTab();
    QWidget *buildAddressTab();
    QWidget *buildAnalysisTab(const QList<MemoBox *> &texts, const QList<NumberBox *> &scores,
                              const QStringList &labels);
    QWidget *buildImageTab();
    QWidget *buildUrlTab();
    QWidget *buildHierarchyTab();
    void connectLinkButtons();
    void SetToolTips();
    void updateCostingTab();
    void showPicture(QLabel *picture, const QString &caption, const QVariant &path);
    void fillGrids(const QString &title);
    void gridDoubleClicked(Grid *grid, int row, int column);
    void pickPath(QLineEdit *box);
    // A column of the department shown, as it was read; invalid when none is shown.
    QVariant shownValue(const QString &column) const;
    // Binds a box to a department column: its rule, width and empty value from the store.
    void bindColumn(QWidget *box, const QString &column, const QString &nullText);
    void link(const char *name, const std::function<void()> &handler);
    void showDemoButton();
};

} // namespace zerv
