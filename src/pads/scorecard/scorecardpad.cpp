/*
 * Holds what the score card windows share: the drawing control, the buttons around it, and the
 * printing, zooming and closing of the pad. Button clicks go to virtual methods such as
 * addKpiSymbol(), saveDrawing() and clearDrawing(), through which a derived window supplies its
 * own work. The flag m_changed ties the parts together: edits to the drawing set it, a finished
 * save clears it, and settleChanges() consults it before the window may close. The constructor
 * makes the drawing and the quadrant buttons; the output, quit and demonstration buttons exist
 * only once a window calls their make or add methods.
 */
#include "pads/scorecard/scorecardpad.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/scrollpad.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "pads/padshared.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHash>
#include <QPrinter>
#include <QStyle>

#include <limits>

namespace zerv {

ScoreCardPad::ScoreCardPad(const ScoreCardPadSetup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
{
    // The handler runs on later activations and reaches the derived window's labelbtns() through
    // onActivated().
    whenBroughtToFront(this, [this] { onActivated(); });
    setObjectName(setup.name);
    setWindowTitle(setup.title);
    setFixedBorder(this);
    // The drawing has to exist before the scroll pad and the connections below, which all take it.
    m_drawing = new DiagramControl(this);
    m_drawing->setObjectName(setup.drawingName);
    cmdfrmIndOrgZoomIn = padButton("cmdfrmIndOrgZoomIn", "In");
    cmdfrmIndOrgZoomOut = padButton("cmdfrmIndOrgZoomOut", "Out");
    PVMultiBtn1 = makeScrollPad(m_drawing, this);
    const auto quadrantButton = [this, &setup](const char *name, const char *word) {
        return makeButton(QString::fromLatin1(name), QString::fromLatin1(word) + setup.quadrantCaptionTail, this);
    };
    cmdKPIFin = quadrantButton("cmdKPIFin", "Economic");
    cmdKPIEfficient = quadrantButton("cmdKPIEfficient", "Efficient");
    cmdKPIEffective = quadrantButton("cmdKPIEffective", "Effective");
    cmdKPIEvolve = quadrantButton("cmdKPIEvolve", "Evolve");
    cmdSpare1 = padButton("cmdSpare1", "Spare 1");
    cmdSpare2 = padButton("cmdSpare2", "Spare 2");
    cmdKPIText = padButton("cmdKPIText", "Text");

    connect(cmdfrmIndOrgZoomIn, &QPushButton::clicked, this, [this] { zoomButton(true); });
    connect(cmdfrmIndOrgZoomOut, &QPushButton::clicked, this, [this] { zoomButton(false); });
    // The second entry is the symbol class handed to addKpiSymbol(). The spare classes have no
    // space in them, unlike the captions "Spare 1" and "Spare 2".
    const std::pair<EnhancedButton *, QString> adds[] = {{cmdKPIFin, "KPI Economic"},
                                                         {cmdKPIEfficient, "KPI Efficient"},
                                                         {cmdKPIEffective, "KPI Effective"},
                                                         {cmdKPIEvolve, "KPI Evolve"},
                                                         {cmdSpare1, "Spare1"},
                                                         {cmdSpare2, "Spare2"}};
    // The class name is copied into each handler, because the table is gone once the constructor
    // returns.
    for (const auto &[b, cls] : adds)
        connect(b, &QPushButton::clicked, this, [this, cls = cls] { addKpiSymbol(cls); });
    connect(cmdKPIText, &QPushButton::clicked, this, &ScoreCardPad::addTextSymbol);
    connect(m_drawing, &DiagramControl::zoomRequested, this, &ScoreCardPad::zoomRequest);
    connect(m_drawing, &DiagramControl::wheelTurned, this, &ScoreCardPad::wheelTurned);
    // Edits made in the control itself mark the pad as changed here; the methods below that place
    // symbols set the flag on their own.
    watchPadChanges(m_drawing, this, [this] { m_changed = true; });
}

EnhancedButton *ScoreCardPad::padButton(const char *name, const char *caption)
{
    return makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this);
}

QCheckBox *ScoreCardPad::padCheckBox(const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    return box;
}

EnhancedButton *ScoreCardPad::makeDemonstrationButton()
{
    cmdViewMovie = padButton("cmdViewMovie", "");
    cmdViewMovie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(cmdViewMovie, &QPushButton::clicked, this, &ScoreCardPad::viewDemonstration);
    return cmdViewMovie;
}

void ScoreCardPad::addDemonstrationButton(QBoxLayout *row)
{
    row->addWidget(makeDemonstrationButton());
}

void ScoreCardPad::addOutputButtons(QBoxLayout *row)
{
    for (EnhancedButton *b : makeOutputButtons())
        row->addWidget(b);
}

// Makes the four buttons and connects them, but leaves placing them to the caller. Call it once
// per window, as a second call would replace the stored pointers.
QList<EnhancedButton *> ScoreCardPad::makeOutputButtons()
{
    cmdfrmIndOrgClear = padButton("cmdfrmIndOrgClear", "&Clear");
    cmdfrmIndOrgSave = padButton("cmdfrmIndOrgSave", "&Save");
    cmdfrmIndOrgPrint = padButton("cmdfrmIndOrgPrint", "&Print");
    cmdfrmIndOrgClip = padButton("cmdfrmIndOrgClip", "Scr Shot");
    connect(cmdfrmIndOrgClear, &QPushButton::clicked, this, &ScoreCardPad::clearDrawing);
    // The answer of saveDrawing() is not needed here, since the pad stays open either way;
    // settleChanges() is where it counts.
    connect(cmdfrmIndOrgSave, &QPushButton::clicked, this, [this] {
        setHourglassPointer();
        saveDrawing();
        setDefaultMousePointer();
    });
    connect(cmdfrmIndOrgPrint, &QPushButton::clicked, this, &ScoreCardPad::printCommand);
    connect(cmdfrmIndOrgClip, &QPushButton::clicked, this, &ScoreCardPad::screenShot);
    return {cmdfrmIndOrgClear, cmdfrmIndOrgSave, cmdfrmIndOrgPrint, cmdfrmIndOrgClip};
}

EnhancedButton *ScoreCardPad::makeQuitButton(const char *caption)
{
    cmdfrmIndOrgQuit = padButton("cmdfrmIndOrgQuit", caption);
    connect(cmdfrmIndOrgQuit, &QPushButton::clicked, this, &ScoreCardPad::closePad);
    return cmdfrmIndOrgQuit;
}

void ScoreCardPad::addQuitButton(QBoxLayout *box, const char *caption)
{
    box->addWidget(makeQuitButton(caption));
}

// Answers true when there are no quadrants, after relabelling the four main buttons. The spare
// buttons keep their captions.
bool ScoreCardPad::markNoQuadrants()
{
    if (ScoreCardStore::hasPerspectiveRows())
        return false;
    for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve})
        b->setText(QStringLiteral("No Quads"));
    return true;
}

void ScoreCardPad::captionQuadrantButtons(const QList<ScoreCardPerspective> &quadrants)
{
    // Keyed by the quadrants' key words, where the spares are written with a space.
    const QHash<QString, EnhancedButton *> buttons = {{"Economic", cmdKPIFin},        {"Efficient", cmdKPIEfficient},
                                                      {"Effective", cmdKPIEffective}, {"Evolve", cmdKPIEvolve},
                                                      {"Spare 1", cmdSpare1},         {"Spare 2", cmdSpare2}};
    // A title "Safety " becomes the caption "Safety KPIs"; a quadrant without a title leaves its
    // button's caption alone.
    for (const ScoreCardPerspective &p : quadrants) {
        if (p.hasTitle)
            buttons.value(p.keyWord)->setText(trimSpaces(p.title) + QStringLiteral(" KPIs"));
    }
}

// Call this after captionQuadrantButtons(), because it judges by the caption. A spare quadrant
// still titled "Spare 1" reads "Spare 1 KPIs" and its button is hidden; one titled "Safety" is
// shown. The starting caption "Spare 1" lacks the ending and would count as taken.
void ScoreCardPad::showTakenSpareButtons()
{
    cmdSpare1->setVisible(trimSpaces(cmdSpare1->text()) != QLatin1String("Spare 1 KPIs"));
    cmdSpare2->setVisible(trimSpaces(cmdSpare2->text()) != QLatin1String("Spare 2 KPIs"));
}

// Leaves m_changed alone, unlike placeSymbol().
DiagramSymbol *ScoreCardPad::addSymbol(const QString &className, const QString &text, const QString &userName,
                                       qint32 id, int top, int left, int width, int height)
{
    return addPadSymbol(m_drawing, className, text, userName, id, top, left, width, height);
}

bool ScoreCardPad::addBlankKpiSymbol(const QString &className, qint32 id)
{
    int top = 1;
    int left = 1;
    // With exactly one symbol selected the new one goes 80 below its top at the same left: from
    // top 100 to 180. The result is capped at 32767, the largest 16-bit value. With none or
    // several selected it goes to 1, 1.
    const bool below = m_drawing->selectedSymbolCount() == 1;
    if (below) {
        const DiagramSymbol *selected = m_drawing->selectedSymbol();
        left = selected->left();
        top = qMin(selected->top() + 80, int(std::numeric_limits<qint16>::max()));
    }
    DiagramSymbolDef def{className, QString(), QString(), id, left, top, 80, 80};
    if (placePadSymbol(m_drawing, def))
        m_changed = true;
    // Tells the caller where the symbol was meant to go, not whether it was placed.
    return below;
}

DiagramSymbol *ScoreCardPad::placeSymbol(const QString &className, const QString &text, qint32 id, int top, int left,
                                         int width, int height)
{
    // The definition takes left before top, the reverse of this method's parameters. A null answer
    // means nothing was placed, and then the pad does not count as changed.
    DiagramSymbol *symbol = placePadSymbol(m_drawing, {className, text, QString(), id, left, top, width, height});
    if (symbol)
        m_changed = true;
    return symbol;
}

DiagramSymbol *ScoreCardPad::rightClickedSymbol(int button) const
{
    // Any other button, or a selection of none or several, gives null, so callers can use the
    // answer as the test for showing a menu or dialog.
    if (button != DiagramRightButton || m_drawing->selectedSymbolCount() != 1)
        return nullptr;
    DiagramSymbol *symbol = m_drawing->selectedSymbol();
    return symbol && symbol->isSelected() ? symbol : nullptr;
}

void ScoreCardPad::keepSavedNames(const QList<DiagramSymbol *> &drawn, const QList<int> &renamed)
{
    // The indexes come from the save's result, so drawn must be in the same order as the symbols
    // that were saved. Setting the user name to the text makes the next save see no rename.
    for (int i : renamed)
        drawn.at(i)->setUserName(drawn.at(i)->text());
    // Cleared after the loop, so that a change reported while the names were being set does not
    // leave the pad marked as unsaved.
    m_changed = false;
    setDefaultMousePointer();
}

void ScoreCardPad::unexpectedError()
{
    // The pointer goes back first, because a failed command may have left the hourglass showing
    // behind the message.
    setDefaultMousePointer();
    ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, this);
}

void ScoreCardPad::SelectAllEntities()
{
    m_drawing->selectAllSymbols();
}

void ScoreCardPad::DeselectAllEntities()
{
    m_drawing->deselectAll();
}

void ScoreCardPad::SetSymbolPicture(qint32 id, const QString &text, const QString &keyWord)
{
    // Pictures are used only when the setting is "True"; a missing setting counts as "False" and
    // the symbol stays plain.
    if (trimSpaces(Settings::value("Data", "UseKPIBitMaps", "False")) != QLatin1String("True"))
        return;
    for (const ScoreCardPerspective &p : std::as_const(m_quadrants)) {
        // Only a quadrant with this key word and a picture applies, so an empty m_quadrants
        // changes nothing. The symbol is looked up by both text and id.
        if (p.keyWord != keyWord || p.picture.isEmpty())
            continue;
        if (DiagramSymbol *symbol = m_drawing->findSymbol(text, id)) {
            symbol->setGraphic(p.picture);
            symbol->setTextColor(0);
            symbol->setStretchBitmap(true);
        }
    }
}

void ScoreCardPad::zoomButton(bool in)
{
    padZoomButton(m_drawing, in);
}

void ScoreCardPad::zoomRequest(int code)
{
    padZoomRequest(m_drawing, code, m_setup.zoomSelection);
}

void ScoreCardPad::wheelTurned(int delta, int keyState)
{
    padWheelTurned(m_drawing, delta, keyState);
}

void ScoreCardPad::toggleGridLines()
{
    m_drawing->setGridLines(!m_drawing->gridLines());
}

void ScoreCardPad::printCommand()
{
    runPadPrint(this, [this](QPrinter &printer) { return printDrawing(printer); });
}

void ScoreCardPad::screenShot()
{
    copyPadDrawing(m_drawing);
}

void ScoreCardPad::viewDemonstration()
{
    viewPadDemonstration(m_setup.demonstrationPage);
}

// False means the pad must stay open. The save question and the derived window's saveDrawing() are
// passed along for the case that there are changes.
bool ScoreCardPad::settleChanges()
{
    return settlePadChanges(
        m_changed, m_setup.saveQuestion, [this] { return saveDrawing(); }, this);
}

void ScoreCardPad::closePad()
{
    if (!settleChanges())
        return;
    // Cleared before the window closes, so that closeEvent() finds nothing left to settle and the
    // user is not asked twice.
    m_changed = false;
    SetTableStatus(QStringLiteral("Current Table: "));
    closePadWindow(this);
}

// Runs each time the window comes to the front, so the captions are read again after work in other
// windows.
void ScoreCardPad::onActivated()
{
    SetTableStatus(m_setup.tableStatus);
    labelbtns();
}

void ScoreCardPad::closeEvent(QCloseEvent *event)
{
    // Covers closing by the window frame, which does not pass through closePad(). Ignoring the
    // event keeps the window and its drawing open.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    m_changed = false;
    QWidget::closeEvent(event);
}

} // namespace zerv
