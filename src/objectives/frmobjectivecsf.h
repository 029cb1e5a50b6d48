#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/typedwork.h"
#include "objectives/objectivestore.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QTabWidget;

namespace zerv {

class DateCombo;
class MemoBox;
class NumberBox;

// The critical success factor editor: one CSF of one objective, with its overview, an impact text
// and a score for each perspective, and its planned and actual dates. Opened from the objective
// window's CSF grid for a CSF, or with "?" for a new one.
class frmObjectiveCSF : public QWidget, public RecordTarget, public TypedWork
{
    Q_OBJECT
public:
    enum class State { Browse, Add, Edit };

    explicit frmObjectiveCSF(QWidget *parent = nullptr);

    // key: the objective; context: the CSF's title ("?" for a new one).
    void setRecord(const QString &key, const QString &context = {}) override;
    State state() const { return m_state; }
    QString heldTitle() const { return m_title; }

    // The buttons' commands; each returns whether it acted.
    bool addCSF();
    bool editCSF();
    bool saveCSF();
    void cancelCSF();
    bool deleteCSF();

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_state != State::Browse; }
    bool saveTypedWork() override { return saveCSF(); }
    void dropTypedWork() override { cancelCSF(); }

    QLineEdit *txtObjectiveName = nullptr;
    QLineEdit *txtCSFTitle = nullptr;
    QTabWidget *tabCSF = nullptr;
    MemoBox *txtCSFNotes = nullptr;
    MemoBox *txtFinancialImpact = nullptr;
    MemoBox *txtEfficientImpact = nullptr;
    MemoBox *txtEffectiveImpact = nullptr;
    MemoBox *txtEvolveImpact = nullptr;
    NumberBox *pvnfin = nullptr;
    NumberBox *pvnEfficienty = nullptr;
    NumberBox *pvnEffective = nullptr;
    NumberBox *pvnEvolve = nullptr;
    DateCombo *dtPlannedIn = nullptr;
    DateCombo *dtActualIn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowCSFRecord();
    void setState(State state);
    void clearBoxes(const QString &impactText);
    CsfValues boxValues() const;
    QAbstractButton *button(const char *name) const;

    QString m_objective;
    QString m_title;
    // The CSF as last shown, and what its boxes showed: a save hands back only what was changed.
    std::optional<CsfRecord> m_shownCsf;
    ShownBoxes m_boxes;
    State m_state = State::Browse;
    bool m_loaded = false;
};

} // namespace zerv
