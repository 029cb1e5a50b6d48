#pragma once

#include "pads/scorecard/scorecardpad.h"

#include <QString>

#include <functional>

class QCheckBox;
class QPrinter;

namespace zerv {

class DiagramControl;
class DiagramLink;
class DiagramSymbol;
class EnhancedButton;

// The KPI information plan: starts empty; the user places KPI symbols by quadrant, names them
// through the record picker (status dot, quadrant picture and, the first time, the key), draws
// a chosen KPI's children, parents, sponsor, using departments and processes around it, and saves
// new KPIs and the links drawn between KPIs. Removing a link marks its row at once.
class frmKPIRel : public ScoreCardPad
{
    Q_OBJECT
public:
    explicit frmKPIRel(QWidget *parent = nullptr);

    static constexpr qint32 KeyFirstId = 20000001;

    qint32 entityCounter() const { return lgEntCtr; }
    bool keyDrawn() const { return boolKeyDrawn; }

    // The window's routines as its commands run them.
    void labelbtns() override;
    void ShowStartButtons();
    void ShowDrawingButtons();
    void DrawDiagramKey();
    void addKpiSymbol(const QString &className) override;
    void addTextSymbol() override;

    // The related-item commands on the one selected KPI symbol.
    void showChildren();
    void showParents();
    void showSponsor();
    void showUsers();
    void showProcesses();

    // Saves the drawing; false when nothing was saved (a failure was reported, or read-only).
    bool SaveKPIs();
    void clearPlan();
    // Prints on a printer the caller has set up; false (after the message) on failure.
    bool printPlan(QPrinter &printer);

    // The control's events.
    void entityClick(DiagramSymbol *symbol, int button);
    void linkClick(DiagramLink *link, int button);
    void linkDeleted(DiagramLink *link);

    DiagramControl *const idoKPIRel;
    EnhancedButton *cmdSponsorDept = nullptr;
    EnhancedButton *cmdParentKPI = nullptr;
    EnhancedButton *cmdLinkedKPI = nullptr;
    EnhancedButton *cmdUserDept = nullptr;
    EnhancedButton *cmdXQuadrant = nullptr;
    QCheckBox *chkGridLines = nullptr;

protected:
    bool saveDrawing() override { return SaveKPIs(); }
    void clearDrawing() override { clearPlan(); }
    bool printDrawing(QPrinter &printer) override { return printPlan(printer); }

private:
    void buildControls();
    DiagramLink *addLink(DiagramSymbol *source, DiagramSymbol *destination, const QString &destinationName,
                         const QString &className, const QString &userName, qint32 id);
    // The one selected symbol when it is a KPI symbol; after refuse() for one of another class.
    DiagramSymbol *selectedKpi(const std::function<void()> &refuse);
    // Runs a related-item command's own work on the selected KPI (X0, Y0 from its grid place),
    // then clears the selection; a failure is reported and leaves what was added.
    void relatedItems(const std::function<void()> &refuse,
                      const std::function<void(DiagramSymbol *kpi, int x0, int y0)> &work);
    void drawRelatives(DiagramSymbol *kpi, int x0, int y0, bool children);
    void nameKpi(DiagramSymbol *symbol, const QString &keyWord);

    // Counters and flags of the drawing.
    qint32 lgEntCtr = 1;
    qint32 lgMainID = 1000000;
    qint32 lgChildID = 1500000;
    qint32 LgKPIRelID = 2000000;
    bool boolKeyDrawn = false;
    QString strKeyDept;
    QString strEntityName;
};

} // namespace zerv
