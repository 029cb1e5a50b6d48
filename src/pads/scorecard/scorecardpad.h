#pragma once

#include "pads/scorecard/scorecardstore.h"

#include <QString>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QPrinter;

namespace zerv {

class DiagramControl;
class DiagramSymbol;
class EnhancedButton;

// What sets one card pad apart from the other in the parts they share.
struct ScoreCardPadSetup
{
    QString name;
    QString title;
    QString drawingName;
    QString quadrantCaptionTail{}; // after "Economic", "Efficient", ... on the four quadrant buttons
    QString tableStatus{};         // while the pad is active
    QString saveQuestion{};        // before unsaved changes are lost
    QString demonstrationPage{};
    int zoomSelection = 0; // the control's zoom request is heeded with this many selected
};

// The two card pads, the score card builder and the KPI information plan: a drawing with its zoom
// buttons, scroll pad and quadrant and text buttons, which the pad creates in that order, and the
// Clear, Save, Print, Scr Shot, Quit and demonstration buttons, which it makes on the card's call.
// Each card lays them out among its own controls.
class ScoreCardPad : public QWidget
{
    Q_OBJECT
public:
    DiagramControl *drawing() const { return m_drawing; }
    bool hasUnsavedChanges() const { return m_changed; }
    // A save left part of the drawing unsaved: closing still asks.
    void markUnsaved() { m_changed = true; }

    virtual void labelbtns() = 0;
    virtual void addKpiSymbol(const QString &className) = 0;
    virtual void addTextSymbol() = 0;

    void SelectAllEntities();
    void DeselectAllEntities();
    // Gives the symbol of the text and id its quadrant's picture when the installation draws KPIs
    // with pictures.
    void SetSymbolPicture(qint32 id, const QString &text, const QString &keyWord);
    void zoomButton(bool in);
    void zoomRequest(int code);
    void wheelTurned(int delta, int keyState);
    void toggleGridLines();
    void printCommand();
    void screenShot();
    void viewDemonstration();
    void closePad();
    void onActivated();
    // With unsaved changes asks whether to save them: true when the pad may go on.
    bool settleChanges();

    QWidget *PVMultiBtn1 = nullptr;
    EnhancedButton *cmdfrmIndOrgZoomIn = nullptr;
    EnhancedButton *cmdfrmIndOrgZoomOut = nullptr;
    EnhancedButton *cmdKPIFin = nullptr;
    EnhancedButton *cmdKPIEfficient = nullptr;
    EnhancedButton *cmdKPIEffective = nullptr;
    EnhancedButton *cmdKPIEvolve = nullptr;
    EnhancedButton *cmdSpare1 = nullptr;
    EnhancedButton *cmdSpare2 = nullptr;
    EnhancedButton *cmdKPIText = nullptr;
    EnhancedButton *cmdfrmIndOrgClear = nullptr;
    EnhancedButton *cmdfrmIndOrgSave = nullptr;
    EnhancedButton *cmdfrmIndOrgPrint = nullptr;
    EnhancedButton *cmdfrmIndOrgClip = nullptr;
    EnhancedButton *cmdfrmIndOrgQuit = nullptr;
    EnhancedButton *cmdViewMovie = nullptr;

protected:
    ScoreCardPad(const ScoreCardPadSetup &setup, QWidget *parent);

    // The card's own save, clear and print behind the shared buttons and questions; the save and
    // print answer false when nothing was saved or printed.
    virtual bool saveDrawing() = 0;
    virtual void clearDrawing() = 0;
    virtual bool printDrawing(QPrinter &printer) = 0;

    EnhancedButton *padButton(const char *name, const char *caption);
    // A grey check box as the pads' layer options have.
    QCheckBox *padCheckBox(const char *name, const char *caption);
    // The demonstration button, added to the row or for the card to place.
    void addDemonstrationButton(QBoxLayout *row);
    EnhancedButton *makeDemonstrationButton();
    // Clear, Save, Print and Scr Shot, added to the row in that order.
    void addOutputButtons(QBoxLayout *row);
    // The same four, in that order, for the card to place.
    QList<EnhancedButton *> makeOutputButtons();
    void addQuitButton(QBoxLayout *box, const char *caption);
    EnhancedButton *makeQuitButton(const char *caption);

    // Without quadrant rows in the model the four main quadrant buttons read "No Quads": true then.
    bool markNoQuadrants();
    // Each quadrant with a title captions its button "<title> KPIs".
    void captionQuadrantButtons(const QList<ScoreCardPerspective> &quadrants);
    // The spare buttons show only when their quadrants have titles of their own.
    void showTakenSpareButtons();

    DiagramSymbol *addSymbol(const QString &className, const QString &text, const QString &userName, qint32 id, int top,
                             int left, int width = 80, int height = 80);
    // Adds a symbol from one of the card's add commands, where nothing else stands (see
    // placePadSymbol): a change to save.
    DiagramSymbol *placeSymbol(const QString &className, const QString &text, qint32 id, int top, int left, int width,
                               int height);
    // Adds a blank quadrant symbol of the class and id, 80 by 80: under the one selected symbol (80
    // lower, within the 16 bits of a place), else at the top left, or the nearest free place
    // from there. True when it went under one.
    bool addBlankKpiSymbol(const QString &className, qint32 id);
    // What a right click acts on: the one selected symbol; none for another button.
    DiagramSymbol *rightClickedSymbol(int button) const;
    // After a save: each symbol whose rename the save carried keeps its new name as its own, and
    // nothing is left to save.
    void keepSavedNames(const QList<DiagramSymbol *> &drawn, const QList<int> &renamed);
    void unexpectedError();

    void closeEvent(QCloseEvent *event) override;

    bool m_changed = false;
    // The quadrants the pictures and the key are drawn from.
    QList<ScoreCardPerspective> m_quadrants;

private:
    const ScoreCardPadSetup m_setup;
    DiagramControl *m_drawing = nullptr;
};

} // namespace zerv
