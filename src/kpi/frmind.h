#pragma once

#include "forms/recordwindow.h"
#include "kpi/kpistore.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace zerv {

class AnalogMeter;
class ColourChooser;
class DateCombo;
class Grid;
class MemoBox;
class NumberBox;

// The KPI record window: one KPI at a time on six tabs (description, information definition, risk
// analysis and links, supported objectives, scoring guide, gauge configuration). It moves through
// the KPIs, adds, edits (a changed title is a checked rename carried through the model), saves
// every field it holds, flags the KPI shown deleted with its links, and shows where the KPI is
// linked: parent and child KPIs, department scorecards, collecting processes and the objectives of
// those processes, each grid leading to the main window's pop-up menus.
class frmInd : public RecordWindow
{
    Q_OBJECT
public:
    explicit frmInd(QWidget *parent = nullptr);

    // The lists other windows refresh after changing their tables: rebuilt from the model, the
    // texts the boxes show stay (also during an add or edit).
    void FillDept();
    void fillquadrant();
    void FillTechnique();
    void FillSeries();

    enum Tab { DescriptionTab, InformationTab, RiskTab, ObjectivesTab, ScoringTab, GaugeTab };

    QTabWidget *tabfrmInd = nullptr;
    // The KPI's name on each tab; only the first is typed into.
    QLineEdit *txtfrmIndKPIName1 = nullptr;
    QLineEdit *txtfrmIndKPIName2 = nullptr;
    QLineEdit *txtfrmIndKPIName3 = nullptr;
    QLineEdit *txtfrmIndKPIName4 = nullptr;
    QLineEdit *txtfrmIndKPIName5 = nullptr;
    QLineEdit *txtfrmIndKPIName6 = nullptr;
    // Indicator Description
    DateCombo *cboEffectiveDate = nullptr;
    DateCombo *cboEndDate = nullptr;
    QComboBox *cmbfrmIndDeptTitle = nullptr;
    QComboBox *cmbfrmIndQuadrant = nullptr;
    QComboBox *cboType = nullptr;
    MemoBox *txtfrmIndAim = nullptr;
    QCheckBox *chkEFQM = nullptr;
    QCheckBox *chkInternal = nullptr;
    QCheckBox *chkBenchmarked = nullptr;
    QCheckBox *chkCustomer = nullptr;
    QCheckBox *chkPeople = nullptr;
    QCheckBox *chkSociety = nullptr;
    QLabel *picCurrentStatus = nullptr;
    AnalogMeter *rdgIndicator = nullptr;
    // Information Definition
    MemoBox *txtIndFormula = nullptr;
    QLineEdit *txtfrmIndAverage = nullptr;
    QLineEdit *txtfrmIndUpperTolerance = nullptr;
    QLineEdit *txtfrmIndLowerTolerance = nullptr;
    QLineEdit *txtfrmIndExpressedAs = nullptr;
    QComboBox *cmbfrmIndTechnique = nullptr;
    QComboBox *cmbfrmIndSeries = nullptr;
    QComboBox *cboAnalysisGroup = nullptr;
    QCheckBox *chkfrmIndThreshold = nullptr;
    QCheckBox *chkRecordInstance = nullptr;
    QCheckBox *chkRecordScore = nullptr;
    QLineEdit *txtAnticipatedMinimum = nullptr;
    QLineEdit *txtAnticipatedMaximum = nullptr;
    // Risk Analysis and Links
    MemoBox *txtfrmIndBadnessCheck = nullptr;
    Grid *grdChildKPI = nullptr;  // the parents
    Grid *grdKPIParent = nullptr; // the children
    Grid *grdInformationDelivery = nullptr;
    Grid *grdInformationCollection = nullptr;
    // Supported Objectives
    Grid *grdObjective = nullptr;
    // Scoring Guide
    DateCombo *cboNextReportDate = nullptr;
    MemoBox *txtScoreInstructions = nullptr;
    QComboBox *cboCurrentStatus = nullptr;
    // Gauge Configuration
    NumberBox *pvnMeanStart = nullptr;
    NumberBox *pvnUpperStart = nullptr;
    NumberBox *pvnUpperMeanStart = nullptr;
    NumberBox *pvnUpperUpperStart = nullptr;
    NumberBox *pvnLowerMeanStart = nullptr;
    NumberBox *pvnLowerUpperStart = nullptr;
    NumberBox *pvnUpperTrigger = nullptr;
    NumberBox *pvnLowerTrigger = nullptr;
    ColourChooser *colMin = nullptr;
    ColourChooser *colMax = nullptr;
    ColourChooser *colAverage = nullptr;
    AnalogMeter *rdgUpper = nullptr;
    AnalogMeter *rdgLower = nullptr;
    QCheckBox *chkPublicScore = nullptr;
    QCheckBox *chkThisIsATopLevelIndicator = nullptr;
    QLineEdit *txtUpperImage = nullptr;
    QLineEdit *txtAverageImage = nullptr;
    QLineEdit *txtLowerImage = nullptr;
    QCheckBox *chkUseMyImages = nullptr;
    // Outside the tabs
    QFrame *shpDelete = nullptr;
    QLabel *pvBitMap = nullptr;

    static constexpr int TitleLimit = 70;

protected:
    QString captionForNew() const override;
    void fillLists() override;
    void displayRecord() override;
    void clearRecord() override;
    void noRecordToShow() override;
    void beginAdd() override;
    void beginEdit() override;
    bool validateRecord(bool adding) override;
    qint64 storeRecord(bool adding) override;
    void removeRecord() override;
    void recordMoved(Move move) override;
    void locateRecord() override;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A box the window shows and saves itself (dates, numbers, colours, the record-as pair): what
    // it showed for a Null field, so that an untouched one keeps the Null.
    struct Shown
    {
        QString field;
        QWidget *box = nullptr;
        QVariant value;
    };

    QWidget *buildDescriptionTab();
    QWidget *buildInformationTab();
    QWidget *buildRiskTab();
    QWidget *buildObjectivesTab();
    QWidget *buildScoringTab();
    QWidget *buildGaugeTab();
    void bindBoxes();
    void wireGrids();
    void wireCommands();
    void ShowScreenTips();

    void FillAnalysisGroups();
    void ClearLists();
    void fillEditLists();
    void ClearMainTab();
    void SetEmptyTableMode();
    void SetMeasureButtons();
    void showMeters();
    void FillGrids(const QString &name);
    void setTitleBoxes(const QString &text, bool editing);
    void paintPerspective(quint32 colour);
    QVariant manualValue(const QWidget *box) const;
    void rememberShown();
    KpiValues collectValues(bool adding);

    void kpiGridEvent(Grid *grid, int row);
    void objectiveGridEvent(int row);
    void collectionGridEvent(int row);
    void deliveryGridEvent(int row, bool doubleClick);
    void printGrid(Grid *grid, QLineEdit *titleBox);
    void openReport();
    void openDocuments();
    void runMeasure(const QString &method);

public:
    // The window came back to the front, or stopped being the active child window of the main window.
    void activated() override;
    void deactivated();

private:
    QString strKPIStore;
    QList<Shown> m_shown;
    bool m_asking = false;
    bool m_subWindowWatched = false;
    // The child window of the program active last, another program's turns aside.
    QPointer<QMdiSubWindow> m_lastActive;
};

} // namespace zerv
