#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordtarget.h"
#include "forms/typedwork.h"

#include <QString>
#include <QWidget>

class QComboBox;

namespace zerv {

class EnhancedButton;
class Grid;
class MemoBox;

// The decision window: one decision of a process model with the symbols that drive it, its
// possible outcomes, the preferred one and its notes. Saving marks the link to the preferred
// outcome "Pref" and the decision's other outgoing links "standard".
class frmPorcessorShow : public QWidget, public KeysTarget, public TypedWork
{
    Q_OBJECT
public:
    explicit frmPorcessorShow(QWidget *parent = nullptr);

    // The decision's process model and name, trimmed; "?" until set. Called before the window shows.
    void SetData(const QString &process, const QString &decision);
    // The process pad's handover: (top process, decision).
    void setKeys(const QStringList &keys) override { SetData(keys.value(0), keys.value(1)); }
    void GetData(const QString &) {}
    void OnHelp() {}

    void loadDecision();
    void editDecision();
    // Writes the decision; false (the window stays in edit mode) when it could not.
    bool saveDecision();
    void printDecision();
    void closeWindow();

    Grid *grdInputs = nullptr;
    Grid *grdOutputs = nullptr;
    QComboBox *cboOutcomes = nullptr;
    MemoBox *txtNotes = nullptr;
    MemoBox *txtInfluencingFactors = nullptr;
    EnhancedButton *cmdfrmPickQuit = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;

    bool isEditing() const { return m_editing; }

    // The work typed here, for the question before any close.
    bool holdsTypedWork() const override { return m_editing; }
    bool saveTypedWork() override { return saveDecision(); }
    void dropTypedWork() override { setEditing(false); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setEditing(bool editing);
    void rememberShown(const RecordValues &row);

    QString strProcess = QStringLiteral("?");
    QString strOr = QStringLiteral("?");
    bool m_editing = false;
    bool m_loaded = false;
    RecordValues m_shownRow; // the decision's row as shown (none when there was none)
    ShownBoxes m_shownBoxes; // what the boxes showed of it
};

// The decision's printed section (catalogue group and section "ProcessOr", subject "process~name").
void RegisterDecisionReport();

} // namespace zerv
