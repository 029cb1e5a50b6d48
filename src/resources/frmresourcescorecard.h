#pragma once

#include "forms/recordtarget.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace zerv {

class DiagramControl;
class DiagramSymbol;
class EnhancedButton;
class Grid;

// The score card of one resource: the KPIs placed on it, one symbol each in its perspective's
// class, and a key naming the resource and the four main perspectives. Beside it two pick lists
// offer the KPIs the resource meets in its processes and its departments' cards. Opened for a
// resource (setRecord) it shows that one only; opened without, the user chooses one. Nothing drawn
// reaches the model before Save, so Quit, Clear and another resource ask first about unsaved
// additions, moves and names; a symbol deleted on the card marks its saved row deleted.
class frmResourceScoreCard : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmResourceScoreCard(QWidget *parent = nullptr);
    ~frmResourceScoreCard() override;

    void setRecord(const QString &key, const QString &context = {}) override;
    void load();

    // Key symbols carry ids from here up; no walk over KPI symbols takes them.
    static constexpr qint32 KeyIdBase = 30000000;

    QComboBox *cboResource = nullptr;
    DiagramControl *idoResourceCard = nullptr;
    Grid *grdIndicatorByProcess = nullptr;
    Grid *grdIndicatorByDept = nullptr;
    EnhancedButton *cmdKPIFin = nullptr;
    EnhancedButton *cmdKPIEfficient = nullptr;
    EnhancedButton *cmdKPIEffective = nullptr;
    EnhancedButton *cmdKPIEvolve = nullptr;
    EnhancedButton *cmdSpare1 = nullptr;
    EnhancedButton *cmdSpare2 = nullptr;
    EnhancedButton *cmdClear = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdPrint = nullptr;
    EnhancedButton *cmdQuit = nullptr;
    EnhancedButton *cmdDashboard = nullptr;
    EnhancedButton *cmdZoomIn = nullptr;
    EnhancedButton *cmdZoomOut = nullptr;

    bool resourceChosen() const { return m_chosen; }
    qint32 lastSymbolId() const { return m_lastId; }

    // Chooses the resource in the combo and draws its card.
    void chooseResource(const QString &resource);
    // Adds the KPI's symbol in the perspective of that key word, unless the card shows it already.
    void AddKPISymbol(const QString &kpi, const QString &keyWord);
    // Picks the list's row: a KPI of a known perspective goes onto the card and leaves the list.
    void pickRow(Grid *list, int row);
    // An add button: an empty symbol of the button's perspective.
    void addEmptySymbol(const QString &keyWord);
    // Names an empty symbol after a KPI chosen in the picker, or pops up the KPI menu of a named one.
    void symbolRightClicked(DiagramSymbol *symbol);
    // Answers whether the card was saved.
    bool saveCard();
    void clearCard();
    void wheelTurned(int delta, int keyState);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void FillResourceCombo();
    void FillIndicatorGrids(const QString &resource);
    void DrawResourceCard(const QString &resource);
    void DrawCardKey();
    void labelbtns();
    // Whether KPI symbols show their perspective's picture (Data/UseKPIBitMaps); a drawing asks once.
    static bool picturesOn();
    void ApplyPerspectivePicture(qint32 id, const QString &name, const QString &keyWord, bool pictures);
    void symbolDeleteRequested(DiagramSymbol *symbol);
    void printCard();
    // Where a new symbol goes: below the one selected symbol, else at 200, 200.
    QPoint newSymbolPlace() const;
    EnhancedButton *perspectiveButton(const QString &keyWord) const;
    // Asks about unsaved changes; true when the card may be closed, cleared or redrawn.
    bool settleChanges();
    // Sets the combo to the resource, its item and its text.
    void showResource(const QString &resource);

    QString m_given;
    QString m_shown; // the resource whose card is drawn
    bool m_dataGiven = false;
    bool m_chosen = false;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_asking = false; // the question before another resource is open
    qint32 m_lastId = 1;
    QHash<QString, EnhancedButton *> m_perspectiveButtons;
};

} // namespace zerv
