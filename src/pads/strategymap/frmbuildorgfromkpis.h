#pragma once

#include "pads/strategymap/strategymapdrawing.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPrinter;
class QPushButton;

namespace zerv {

class DiagramControl;

// The cause-and-effect map: a pad on which the user places KPIs, departments, suppliers,
// objectives, processes, resources and customers, has the model's links around any of them drawn,
// draws links of its own and saves the drawing into the model. One instance at most.
class frmBuildOrgFromKPIs : public QWidget
{
    Q_OBJECT
public:
    explicit frmBuildOrgFromKPIs(QWidget *parent = nullptr);
    ~frmBuildOrgFromKPIs() override;

    DiagramControl *map() const { return idoKPIRel; }
    StrategyMapDrawing &drawing() { return m_drawing; }
    QCheckBox *box(const QString &name) const;
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }

    // The commands behind the buttons.
    // Clear and Quit ask first about what is not saved.
    void clearMap();
    bool saveMap();
    // With unsaved changes asks whether to save them: true when the map may go on.
    bool settleChanges();
    bool hasUnsavedChanges() const { return m_drawing.changed; }
    void printCommand();
    bool printMap(QPrinter &printer);
    void clip();
    void closeMap();
    void zoomIn();
    void zoomOut();
    void viewDemonstration();
    void wheelTurned(int delta, int keyState);
    void onActivated();

    // The map's pop-up groups of the main window act on the open map.
    static frmBuildOrgFromKPIs *openMap();

    using PrinterChooser = std::function<bool(QPrinter &, QWidget *)>;
    static void setPrinterChooser(PrinterChooser chooser);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void SetToolTips();
    void SetSpareMenus();
    void syncOptions();

    DiagramControl *idoKPIRel = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QCheckBox *> m_boxes;
    StrategyMapDrawing m_drawing;
};

} // namespace zerv
