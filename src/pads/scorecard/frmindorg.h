#pragma once

#include "forms/recordtarget.h"
#include "pads/scorecard/scorecardpad.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QLabel;
class QPrinter;

namespace zerv {

class DiagramControl;
class DiagramSymbol;
class EnhancedButton;

// The score card builder: one department's KPIs placed by perspective, each with its status dot,
// a key of the perspectives and, on request, the department's parents, children and notes. The
// user places a department, adds and names KPI symbols, moves them and saves the card; deleting a
// KPI symbol takes the KPI off the department's card at once.
class frmIndOrg : public ScoreCardPad, public RecordTarget
{
    Q_OBJECT
public:
    explicit frmIndOrg(QWidget *parent = nullptr);

    // The department whose card the window draws when it is shown (both arguments trimmed; the
    // second is kept only).
    void SetData(const QString &department, const QString &deptName = {});
    void setRecord(const QString &key, const QString &context = {}) override { SetData(key, context); }
    // The first showing: a window given a department places its box and draws its card.
    void load();

    static constexpr qint32 TitleId = 20000001;
    static constexpr qint32 KeyHeadingId = 20000002;
    static constexpr qint32 KeyDepartmentId = 20000003;

    QString cardDepartment() const { return m_cardDept; }
    qint32 runningId() const { return m_runningId; }

    // The window's routines as its commands run them.
    void labelbtns() override;
    void ShowCardButtons();
    void HideCardButtons();
    void DrawScoreCard(const QString &title);
    bool DrawCardKPIs(const QString &title);
    void DrawDiagramKey();
    void DrawParentElements();
    void DrawChildElements();
    void DrawStructureLinks();
    void DrawCardNotes();
    // Saves the card; false when nothing was saved (a failure was reported).
    bool SaveScoreCard();
    void clearCard();
    void addDepartmentBox();
    void addKpiSymbol(const QString &className) override;
    void addTextSymbol() override;
    // Prints on a printer the caller has set up; false (after the message) on failure.
    bool printCard(QPrinter &printer);
    void dashboard();

    // The control's events.
    void entityClick(DiagramSymbol *symbol, int button);
    void entityDeleteRequest(DiagramSymbol *symbol, bool *cancel);

    DiagramControl *const idoIndOrg;
    QLabel *Label2 = nullptr;
    QCheckBox *chkfrmIndOrgGrid = nullptr;
    QCheckBox *chkRels = nullptr;
    QCheckBox *chkParent = nullptr;
    QCheckBox *chkChild = nullptr;
    EnhancedButton *cmdDept = nullptr;
    EnhancedButton *cmdDashboard = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool saveDrawing() override { return SaveScoreCard(); }
    void clearDrawing() override { clearCard(); }
    bool printDrawing(QPrinter &printer) override { return printCard(printer); }

private:
    void buildControls();
    // A card drawn as the window opens shows whole: the drawing zooms out as far as it needs.
    void bringCardIntoView();
    void SetToolTips();
    qint32 nextId();
    // The department box the window added for the card, while it is on the drawing.
    DiagramSymbol *departmentBox() const;
    void drawRelatives(const QList<ScoreCardRelative> &relatives, int firstTop);
    void linkStructure(const QList<ScoreCardRelative> &relatives, bool parents, qint32 *counter);
    void pickDepartment(DiagramSymbol *symbol);
    void pickKpi(DiagramSymbol *symbol, const QString &keyWord);
    // The status dot drawn beside the KPI symbol, while both are on the drawing.
    DiagramSymbol *statusDotOf(const DiagramSymbol *kpi) const;
    void followKpi(DiagramSymbol *kpi);

    QString m_entityName;
    QString m_cardDept;
    QString m_drawnDept; // the card the KPI symbols were drawn from or last saved to
    QString m_givenDept;
    QString m_givenDeptName;
    bool m_dataGiven = false;
    bool m_loaded = false;
    qint32 m_runningId = 1;
    qint32 m_deptBoxId = 0;             // 0: no department box added
    QHash<qint32, qint32> m_statusDots; // the status dot's id by its KPI symbol's
};

} // namespace zerv
