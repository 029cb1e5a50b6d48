#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/typedwork.h"
#include "processes/processstore.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;

namespace zerv {

class EnhancedButton;
class Grid;
class NumberBox;

// One process's defect opportunities, its children's, its two production rates and period, and
// the seven defect and six-sigma measures. Save stores the rates and measures in the process and,
// when the user wants, appends them to the facts database. The defect grid opens the defect entry
// windows.
class frmProcessDefectList : public QWidget, public RecordTarget, public TypedWork
{
    Q_OBJECT
public:
    explicit frmProcessDefectList(QWidget *parent = nullptr);

    void SetData(const QString &strProcess = QStringLiteral("NA"));
    void setRecord(const QString &key, const QString &) override { SetData(key); }
    void load();
    // Reads the process and its defects and works out the measures.
    void ShowDefectMeasures();
    bool isEditing() const { return m_editing; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_editing; }
    bool saveTypedWork() override
    {
        save();
        return !m_editing;
    }
    void dropTypedWork() override { setEditing(false); }
    // The facts database file in the model folder.
    static QString factsPath();

    QLineEdit *txtProcessName = nullptr;
    Grid *grdDefects = nullptr;
    Grid *grdChildDefects = nullptr;
    NumberBox *pvnachievedProductionRate = nullptr;
    NumberBox *pvnNoOfTimesInSeries = nullptr;
    QComboBox *cboSeries = nullptr;
    NumberBox *pvnDefectRate = nullptr;
    NumberBox *pvnProcessYield = nullptr;
    NumberBox *pvnDefectsPerUnit = nullptr;
    NumberBox *pvnDPO = nullptr;
    NumberBox *pvnDefectsPerMillion = nullptr;
    NumberBox *pvnSigMaScore = nullptr;
    NumberBox *pvnUsedCapacity = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdCancel = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Back on the window: the defects and measures again; an edit in progress keeps its typed boxes.
    void activated();
    void FillSeries();
    void setEditing(bool editing);
    // Both grids from the defect rows the model holds.
    void loadDefects();
    void computeMeasures();
    void save();
    void appendFacts();
    void defectDoubleClicked(int row, int column);

    QString m_process;
    QString m_parent;
    std::optional<RecordValues> m_shown; // the process row as shown
    ShownBoxes m_shownBoxes;             // the rate boxes and period as shown
    SigmaMeasures m_measures;            // the measures shown, unrounded
    bool m_found = false;
    bool m_editing = false;
    bool m_loaded = false;
};

// The FMEA placeholder for one defect opportunity.
class frmProcessFMEA : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmProcessFMEA(QWidget *parent = nullptr);
    void SetData(const QString &strProcess, const QString &strDefect);
    void setRecord(const QString &key, const QString &context) override { SetData(key, context); }

    Grid *grdDefects = nullptr;
    EnhancedButton *cmdQuit = nullptr;
};

} // namespace zerv
