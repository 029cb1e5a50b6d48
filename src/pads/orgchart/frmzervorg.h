#pragma once

#include "organisation/orgpadoverlays.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/padshared.h"

#include <QHash>
#include <QMap>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPrinter;
class QToolButton;

namespace zerv {

class DiagramControl;
class DiagramLink;
class DiagramSymbol;
class EnhancedButton;

// The organisation pad: the model's organisation drawn as a chart with its layers, a department
// tree, the layer switches (remembered in the settings), zoom, scrolling, print and screen shot.
// While the model may be edited the user adds, links, renames and moves symbols and saves the
// chart into the model in one go; deletes reach the model at once, after their question.
class frmZervOrg : public QWidget, public OrgPadOverlays
{
    Q_OBJECT
public:
    explicit frmZervOrg(QWidget *parent = nullptr);
    ~frmZervOrg() override;

    DiagramControl *chart() const { return idoOrg; }
    OrgChartDrawing &drawing() { return m_drawing; }
    QTreeWidget *tree() const { return pvtOrg; }
    QString savedDeptIndex() const { return strSavedDeptIndex; }

    // The overlays, as the department menu calls them.
    void AddInformal() { m_drawing.AddInformal(); }
    void DeleteInformal() override { m_drawing.DeleteInformal(); }
    void DeleteMoney() override { m_drawing.DeleteMoney(); }
    void DrawInternalCommsLinks(const QString &title) override { m_drawing.DrawInternalCommsLinks(title); }
    void DrawMoneyFlowLinks(const QString &title) override { m_drawing.DrawMoneyFlowLinks(title); }
    void OnHelp();

    // The commands behind the buttons.
    void DrawOrgChart();
    void clearChart();
    void screenShot();
    // Prints the chart on a printer the caller has set up; false (after the message) on failure.
    bool printChart(QPrinter &printer);
    void printCommand();
    void closePad();
    void viewDemonstration();
    void onActivated();

    void HideEditTools();
    void ShowEditTools();
    void LoadLayerSwitches();
    void SaveLayerSwitches();
    // A show button's click: turns its layer over and stores the switch.
    void toggleLayer(OrgLayer layer);

    // Editing.
    // An add button's command (cmdAddInt ... cmdISIT): a new symbol below the one highlighted.
    void addBelow(const QString &buttonName);
    void addTextNote();
    // The class of the links the user draws next.
    void setLinkMode(const QString &className);
    void showLinkMode();
    // Saves the chart and draws it again; false when nothing was saved (a failure is reported and
    // the chart stays as drawn).
    bool saveChart();
    bool hasUnsavedChanges() const { return m_changed; }
    // With unsaved changes asks whether to save them: true when the pad may go on.
    bool settleChanges();
    // The control's events.
    void entityClick(DiagramSymbol *symbol, int button);
    void relationClick(DiagramLink *link, int button);
    void entityDeleteRequest(DiagramSymbol *symbol, bool *cancel);
    void relationDeleted(DiagramLink *link);
    // The assistance note of an add button.
    static QString assistanceNote(const QString &buttonName);

    EnhancedButton *button(const QString &name) const { return m_buttons.value(name); }
    QCheckBox *layerBox(OrgLayer layer) const { return m_boxes.value(layer); }
    EnhancedButton *showButton(OrgLayer layer) const { return m_showButtons.value(layer); }
    OrgLayers shownLayers() const;

    // How the Print button sets up its printer (a print dialog); tests put a PDF file in its place.
    using PrinterChooser = std::function<bool(QPrinter &, QWidget *)>;
    static void setPrinterChooser(PrinterChooser chooser);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void SetToolTips();
    void onLayerBox(OrgLayer layer, bool on);
    void setMenuSwimLaneShown(bool shown);
    void pickName(DiagramSymbol *symbol, const QString &kind);

    DiagramControl *idoOrg = nullptr;
    PadTree *pvtOrg = nullptr;
    QWidget *PVMultiBtn1 = nullptr;
    QLabel *Label2 = nullptr;
    QHash<QString, EnhancedButton *> m_buttons;
    QMap<OrgLayer, QCheckBox *> m_boxes;
    QMap<OrgLayer, EnhancedButton *> m_showButtons;
    OrgChartDrawing m_drawing;
    QString strSavedDeptIndex;
    bool m_saved = false;
    bool m_changed = false; // additions, moves, renames or links not yet saved
};

} // namespace zerv
