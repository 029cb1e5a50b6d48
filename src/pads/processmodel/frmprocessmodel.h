#pragma once

#include "forms/recordtarget.h"
#include "pads/processmodel/processmodeldrawing.h"

#include <QHash>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zerv {

class DiagramControl;
class DiagramLink;
class DiagramSymbol;
class EnhancedButton;
class PadTree;

// The process modelling pad: one department's model of one Top Process drawn from the model with
// its eight layers (remembered in the settings), the symbol buttons that place new symbols at the
// selection, the Before and After lists, zoom, print, screen shot and Clear. Opened empty (only
// the Dept button) or handed a department and a Top Process before it is shown.
class frmProcessModel : public QWidget, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmProcessModel(QWidget *parent = nullptr);
    ~frmProcessModel() override;

    // SetData: the department (key) and the Top Process (context).
    void setRecord(const QString &key, const QString &context = {}) override;
    void SetData(const std::optional<QString> &department, const std::optional<QString> &process);

    // The window's load; the first show runs it when the opener has not.
    void Load();
    void onActivated();

    DiagramControl *pad() const { return idoProcess; }
    ProcessModelDrawing &drawing() { return m_drawing; }
    QTreeWidget *tree() const;
    EnhancedButton *button(const QString &name) const { return m_buttons.value(name); }
    QCheckBox *layerBox(ProcessLayer layer) const { return m_boxes.value(layer); }
    EnhancedButton *layerButton(ProcessLayer layer) const { return m_layerButtons.value(layer); }
    QComboBox *happensBefore() const { return cboHappensBefore; }
    QComboBox *comesAfter() const { return cboComesAfter; }
    QString ownerText() const;
    QString levelText() const;

    // Loading.
    void ShowModel();
    void LoadModel();
    void ShowStartButtons();
    void SetToolbarByMode();
    void HideDrawingButtons();
    void LoadLayerSettings();
    void SaveLayerSettings();
    void SetPerspectiveCaptions();
    void FillHappensBefore();
    void FillComesAfter();
    // The user chose the entry of the Before (or After) list.
    void chooseListEntry(QComboBox *box, int index);
    // A layer button's click.
    void toggleLayer(ProcessLayer layer);
    // Whether the pad offers editing: the model may be written and the save walks are installed.
    bool editAllowed() const;

    // The buttons.
    void cmdDept();
    // The department's box at its stored size and colours.
    void addStoredDepartmentBox(const PadDepartmentRow &dept);
    void placeSymbol(const QString &buttonName);
    void cmdSwimLane();
    void cmdSave();
    void cmdClear();
    void printCommand();
    bool printPad(QPrinter &printer);
    void screenShot();
    void zoomIn();
    void zoomOut();
    void closePad();
    void cmdDashboard();
    void cmdLeanAnalysis();
    void viewDemonstration();
    void OnHelp();

    // The pad's click: a right click on the one selected symbol names a placeholder through its
    // picker, or opens what a named symbol stands for (its pop-up menu, window or module); a left
    // click on a named Top Process alone with its department box loads its model.
    void symbolClicked(DiagramSymbol *symbol, int button);
    // A right click on a link: the window of the link of an element, or the link menu.
    void linkClicked(DiagramLink *link, int button);
    // The user deletes a symbol: vetoed unless it is the one selected; its record leaves the model
    // shown after the class's questions (a No keeps it on the pad). The department box and the
    // Top Process empty the pad and leave the model alone.
    void entityDeleteRequest(DiagramSymbol *symbol, bool *cancel);
    // The user deleted a link: its rows of the model shown go.
    void linkDeleted(DiagramLink *link);
    // The tree: a category node lists what the model holds of its kind; picking a node selects
    // the symbols drawn from that name.
    void fillTreeNode(QTreeWidgetItem *node);
    void findTreeNode(QTreeWidgetItem *node);
    void wheelTurned(int delta, int keyState);

    // Additions, moves, renames and links not yet saved.
    bool hasUnsavedChanges() const { return m_changed; }
    // With unsaved changes asks whether to save them: true when the pad may go on.
    bool settleChanges();

    // How the pad picks a process (the picker's kind, the department, its select flag): the name
    // picked, empty when none was.
    using ProcessChooser = std::function<QString(const QString &, const QString &, bool, QWidget *)>;
    static void setProcessChooser(ProcessChooser chooser);

    // How the Dept button picks a department: the chosen title, empty when none was chosen.
    using DepartmentChooser = std::function<QString(QWidget *)>;
    static void setDepartmentChooser(DepartmentChooser chooser);

    // How a right click names a symbol (the record picker's kind and key): the chosen text, empty
    // when none was chosen.
    using RecordChooser = std::function<QString(const QString &, const QString &, QWidget *)>;
    static void setRecordChooser(RecordChooser chooser);

    QString strStartDept;
    QString strStartProcess;
    QString strLoadOnOpen;
    bool boolFillingLists = false;
    bool boolNamesChanged = false;
    bool boolReplacingTopProcess = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The pad itself taking or losing the focus (a click on its background) offers the Swim Lane
    // Notes item again.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void buildControls();
    void SetToolTips();
    void onLayerBox(ProcessLayer layer, bool on);
    void setMenuSwimLaneShown(bool shown);
    void showButtons(const QStringList &names, bool shown);
    ProcessLayers shownLayers() const;
    void fillList(QComboBox *box, const QString &prefix, const QStringList &others);
    // The place of a new symbol by the selection: below the one selected symbol, else the fallback.
    bool placeBySelection(int below, int &left, int &top, int fallbackLeft, int fallbackTop) const;
    QString freeDecisionKey();
    bool saveTransaction(const QList<std::pair<QString, QString>> &departmentRename,
                         const QList<std::pair<QString, QString>> &processRename);
    // Save; true when the model took the pad.
    bool saveModel();
    void rightClick(DiagramSymbol *symbol);
    void nameFromPicker(DiagramSymbol *symbol, const QString &kind, const QString &key);
    void pickProcess(DiagramSymbol *symbol);
    void pickTopProcess(DiagramSymbol *symbol);
    void addTopProcess(DiagramSymbol *symbol);
    void documentClick(DiagramSymbol *symbol);
    void customerClick(const QString &text);
    void openLinkWindow(const QString &formName, const QString &process, const QString &element);
    void showLinkMenu(DiagramLink *link);
    // Empties the pad after its department box or Top Process was deleted.
    void emptyPad();

    DiagramControl *idoProcess = nullptr;
    PadTree *pvtOrg = nullptr;
    QWidget *PVMultiBtn1 = nullptr;
    QLabel *lblOwner = nullptr;
    QComboBox *cboProcessLevel = nullptr;
    QComboBox *cboHappensBefore = nullptr;
    QComboBox *cboComesAfter = nullptr;
    QHash<QString, EnhancedButton *> m_buttons;
    QMap<ProcessLayer, QCheckBox *> m_boxes;
    QMap<ProcessLayer, EnhancedButton *> m_layerButtons;
    ProcessModelDrawing m_drawing;
    bool m_loaded = false;
    bool m_closed = false;
    bool m_changed = false; // additions, moves, renames or links not yet saved
};

} // namespace zerv
