/*
 * Lets a user draw, edit, save and print the score card of one department on a diagram. A
 * department arrives through SetData and is drawn at the first show, or is picked by
 * right-clicking the box the Dept button adds; both ways end in DrawScoreCard, which reads
 * ScoreCardStore and puts down KPIs with status dots, relatives, links, notes and the key. Running
 * ids tie the pieces together: m_deptBoxId finds the department box and m_statusDots leads from a
 * KPI symbol to its dot. SaveScoreCard hands the symbols to the store as a list and applies the
 * answer by position in that list.
 */
#include "pads/scorecard/frmindorg.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/designedlayout.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/quadrantclasses.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/taborder.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "pads/padshared.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QPrinter>
#include <QStyle>

#include <limits>

namespace zerv {

namespace {

const QString kTableStatus = QStringLiteral("Current Table: KPIs (Scorecards) ");
const QString kDeptClass = QStringLiteral("Generic Rectangle");
const QString kTextClass = QStringLiteral("Text Class");
// The text also marks a box with no department chosen: entityClick opens the picker while the box
// still reads this, and the department menu otherwise.
const QString kPlaceholder = QStringLiteral("Department");
// A KPI's status dot stands this far right of its KPI symbol's left.
const QString kStatusDotClass = QStringLiteral("dashboard");
constexpr int kStatusDotOffset = 100;
// With the dot offset of 100 this leaves a gap of 20 between a KPI and its dot; followKpi works
// out the same gap for a wider symbol.
constexpr int kKpiWidth = 80;

// The key's entry of each perspective, in the key's order.
struct KeyEntry
{
    const char *keyWord;
    int top;
    qint32 id;
};
// The entry with the highest id must stay last, since DrawDiagramKey takes kKeyEntries[5].id as
// the end of the range it removes. The tops step by 80, and the symbols are 40 high. keyWord must
// match the store's perspective key words exactly, or the entry is drawn without a caption.
const KeyEntry kKeyEntries[] = {{"Economic", 960, 20000004},   {"Effective", 1040, 20000005},
                                {"Efficient", 1120, 20000006}, {"Evolve", 1200, 20000007},
                                {"Spare 1", 1280, 20000008},   {"Spare 2", 1360, 20000009}};

} // namespace

frmIndOrg::frmIndOrg(QWidget *parent)
    : ScoreCardPad({.name = QStringLiteral("frmIndOrg"),
                    .title = QStringLiteral("Travonel, Score Card Builder"),
                    .drawingName = QStringLiteral("idoIndOrg"),
                    .quadrantCaptionTail = QStringLiteral(" KPI"),
                    .tableStatus = kTableStatus,
                    .saveQuestion = QStringLiteral("Do you want to save the changes to the score card?"),
                    .demonstrationPage = QStringLiteral("/demos/scorecards/designscorecards.htm")},
                   parent)
    , idoIndOrg(drawing())
{
    // The controls come first, since the captions, tool tips and button states below reach into
    // them.
    buildControls();

    // The load.
    ApplyScreenSettings(this);
    for (QWidget *caption : std::initializer_list<QWidget *>{Label2, chkfrmIndOrgGrid, chkRels, chkParent, chkChild})
        fitCaptionToPlace(caption);
    SetToolTips();
    showSwimLaneNotesItem(false);
    session().strCurrentDept = QStringLiteral("Global");
    SetTableStatus(kTableStatus);
    setOpeningSize(this, 11400, 7600);
    setOpeningPlace(this, OpeningPlace::Centred);
    // Id 1 is kept for the department box that load draws; nextId counts up before it returns, so
    // the first id it gives is 2.
    m_runningId = 1;
    chkParent->setChecked(false);
    labelbtns();
    HideCardButtons();
    applyScoreCardPadOptions(idoIndOrg);
    idoIndOrg->setDisplayOption(6, 2);
    // A read-only model is only viewed: nothing moves, is renamed or deleted.
    idoIndOrg->setReadOnly(!session().isWritable());
    setDefaultMousePointer();
}

// Creates the controls particular to this pad, places them along with those that exist already,
// and last connects the signals. Rectangles are left, top, width and height in twips, so the
// drawing, 10200 wide from 0, ends just left of the command column, which begins at 10290.
void frmIndOrg::buildControls()
{
    cmdKPIText->setToolTip(QStringLiteral("Add text to current Scorecard (text is not saved to the database!)"));
    Label2 = new QLabel(QStringLiteral("Model Layer Options"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    chkfrmIndOrgGrid = padCheckBox("chkfrmIndOrgGrid", "Grid Lines");
    chkRels = padCheckBox("chkRels", "Relationships");
    chkParent = padCheckBox("chkParent", "Parent Org Element");
    chkChild = padCheckBox("chkChild", "Child Org Elements");
    // The four options under their heading are one block to the keyboard.
    readTogether({chkfrmIndOrgGrid, chkParent, chkRels, chkChild});
    makeDemonstrationButton();
    // Dept and Clear share one place, one shown at a time; the row from Dept to Scr Shot is framed
    // as designed (Shape5).
    cmdDept = padButton("cmdDept", "&Dept");
    makeOutputButtons();
    cmdDashboard = padButton("cmdDashboard", "Dashboard");
    makeQuitButton("Close");
    // The scroll pad keeps its designed square: its arrows share it however small.
    PVMultiBtn1->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget *arrow : PVMultiBtn1->findChildren<QWidget *>())
        arrow->setMinimumSize(1, 1);

    // The drawing's scroll bars stand from the start: a first symbol placed beyond its edge
    // takes none of the drawing's room.
    idoIndOrg->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    idoIndOrg->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Every control at its designed place. A larger window gives the drawing the room; the
    // command column keeps to its right edge and the rows below the drawing to its bottom edge.
    using L = DesignedLayout;
    auto *layout = new DesignedLayout(this);
    layout->place(idoIndOrg, {0, 0, 10200, 6915}, L::Widens | L::Deepens);
    const std::pair<QWidget *, QRect> column[]
        = {{cmdfrmIndOrgZoomIn, {10290, 120, 510, 375}}, {cmdfrmIndOrgZoomOut, {10290, 600, 510, 360}},
           {PVMultiBtn1, {10845, 240, 495, 495}},        {cmdKPIFin, {10320, 1080, 810, 735}},
           {cmdKPIEfficient, {10320, 1800, 810, 735}},   {cmdKPIEffective, {10320, 2520, 810, 735}},
           {cmdKPIEvolve, {10320, 3360, 810, 735}},      {cmdSpare1, {10320, 4200, 810, 735}},
           {cmdSpare2, {10320, 5040, 810, 735}},         {cmdKPIText, {10320, 5880, 810, 735}}};
    for (const auto &[control, twips] : column)
        layout->place(control, twips, L::KeepsRight);
    const std::pair<QWidget *, QRect> bottom[] = {{Label2, {240, 6960, 2685, 210}},
                                                  {chkfrmIndOrgGrid, {840, 7200, 1095, 195}},
                                                  {chkRels, {840, 7440, 1335, 255}},
                                                  {chkParent, {2160, 7200, 1695, 255}},
                                                  {chkChild, {2160, 7440, 1695, 255}},
                                                  {cmdViewMovie, {120, 7200, 495, 495}},
                                                  {makeRoundedFrame(QStringLiteral("Shape5"),
                                                                    palette().color(QPalette::Dark), this),
                                                   {3945, 7080, 3750, 555}},
                                                  {cmdDept, {4080, 7200, 735, 375}},
                                                  {cmdfrmIndOrgClear, {4035, 7200, 750, 375}},
                                                  {cmdfrmIndOrgSave, {4905, 7200, 750, 375}},
                                                  {cmdfrmIndOrgPrint, {5730, 7200, 750, 375}},
                                                  {cmdfrmIndOrgClip, {6555, 7200, 990, 375}},
                                                  {cmdDashboard, {7920, 7080, 1170, 495}}};
    for (const auto &[control, twips] : bottom)
        layout->place(control, twips, L::KeepsBottom);
    layout->place(cmdfrmIndOrgQuit, {10440, 7440, 750, 375}, L::KeepsRight | L::KeepsBottom);

    connect(chkfrmIndOrgGrid, &QCheckBox::clicked, this, [this] {
        toggleGridLines();
        setDefaultMousePointer();
    });
    connect(cmdDept, &QPushButton::clicked, this, &frmIndOrg::addDepartmentBox);
    connect(cmdDashboard, &QPushButton::clicked, this, &frmIndOrg::dashboard);

    connect(idoIndOrg, &DiagramControl::symbolClicked, this, &frmIndOrg::entityClick);
    connect(idoIndOrg, &DiagramControl::symbolDeleteRequested, this, &frmIndOrg::entityDeleteRequest);
    connect(idoIndOrg, &DiagramControl::symbolMoved, this, &frmIndOrg::followKpi);
    // The two-symbol event: the link takes a running id.
    connect(idoIndOrg, &DiagramControl::linkDrawn, this, [this] { nextId(); });
}

void frmIndOrg::SetToolTips()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString add = QStringLiteral("Highlight a drawing symbol ") + crlf + "then left click here to add " + crlf;
    const QList<std::pair<QWidget *, QString>> tips = {
        {idoIndOrg, QStringLiteral(" To highlight an item, move the system cursor over a symbol and left click ") + crlf
                        + crlf + "To add a new symbol, highlight, then left click on one of" + crlf
                        + "the add symbol buttons on the right hand side of the drawing area." + crlf + crlf
                        + "To rename an item, highlight then double left click." + crlf + crlf
                        + "To view symbol menu options, highlight, then right click." + crlf + crlf
                        + "Items with blank titles will NOT be saved to the model." + crlf},
        {cmdfrmIndOrgQuit, QStringLiteral("Left click to close down the drawing pad.")},
        {cmdKPIFin, add + "an economic indicator."},
        {cmdKPIEffective, add + "an effective indicator."},
        {cmdKPIEfficient, add + "an efficiency indicator."},
        {cmdKPIEvolve, add + "an evolve indicator."},
        {cmdSpare1, add + "an indicator."},
        {cmdSpare2, add + "an indicator."},
        {cmdKPIText, add + "a free text symbol."},
        {cmdfrmIndOrgClip, QStringLiteral("Left click here to screen grab the drawing area.")},
        {cmdDept, QStringLiteral("Left click here select a Department and ") + crlf + "initialise the drawing pad."},
        {cmdfrmIndOrgClear, QStringLiteral("Left click here to reset the drawing area.")},
        {cmdfrmIndOrgPrint, QStringLiteral("Left click here to print the drawing area.")},
        {cmdfrmIndOrgSave, QStringLiteral("Left click here to save the current scorecard.")},
        {cmdViewMovie,
         QStringLiteral("Left click here to view an ") + crlf + "on line demo (requires" + crlf + "internet access)."},
    };
    AttachBalloonTips(tips);
}

// Keeps the department for load, which draws it at the first show, so this has to be called before
// the window is shown. The test is for a null string: an empty but non-null title counts as given
// and is drawn.
void frmIndOrg::SetData(const QString &department, const QString &deptName)
{
    // A missing title leaves the window with an empty card.
    m_dataGiven = !department.isNull();
    m_givenDept = trimSpaces(department);
    m_givenDeptName = trimSpaces(deptName);
}

void frmIndOrg::load()
{
    // showEvent comes again when a hidden window is shown once more; the flag keeps the card from
    // being drawn a second time. It is set before the drawing starts, so a show event that arrives
    // during a message box finds it set too.
    if (m_loaded)
        return;
    m_loaded = true;
    if (!m_dataGiven)
        return;
    // The box takes the current id, 1 on a new window, without nextId. It has to be on the drawing
    // before DrawScoreCard, because structure links look for a symbol bearing the department's
    // title.
    addSymbol(kDeptClass, m_givenDept, m_givenDept, m_runningId, 480, 400, 80, 80);
    m_deptBoxId = m_runningId;
    DrawScoreCard(m_givenDept);
    ShowCardButtons();
    bringCardIntoView();
}

void frmIndOrg::bringCardIntoView()
{
    // The title, the department and its KPIs with their dots; the key below may stay out of sight.
    QRect card;
    for (const DiagramSymbol *s : idoIndOrg->symbols()) {
        if (s->userId() < KeyHeadingId)
            card |= s->bounds();
    }
    if (card.isNull())
        return;
    // The room the drawing shows, its scroll bars standing.
    QGraphicsView *view = idoIndOrg->view();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const QSize room = idoIndOrg->size() - QSize(2 * view->frameWidth() + bar, 2 * view->frameWidth() + bar);
    const auto fits = [&] {
        const qreal f = idoIndOrg->zoomFactor();
        // QRect::right() lies one short of the edge, so left 400 and width 80 give 479 and the + 1
        // restores 480. The extent is measured from 0, not from the card's left, because the view
        // is set to origin 0 below.
        return qMax(0, card.right() + 1) * f <= room.width() && qMax(0, card.bottom() + 1) * f <= room.height();
    };
    // The test of the level ends the loop when the card does not fit even at the smallest zoom.
    while (!fits() && idoIndOrg->zoomLevel() > DiagramControl::MinZoomLevel)
        idoIndOrg->zoomOut();
    idoIndOrg->setHorizontalOrigin(0);
    idoIndOrg->setVerticalOrigin(0);
}

void frmIndOrg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    load();
}

// --- Buttons

void frmIndOrg::labelbtns()
{
    // A failed read must not stop the constructor, so the pad opens without the perspective
    // captions.
    try {
        if (!markNoQuadrants())
            captionQuadrantButtons(ScoreCardStore::perspectives());
    } catch (const std::exception &) {
    }
}

// Switches from choosing a department to working on a card. A read-only model gets Clear, Print
// and the screen grab, while the adding and saving buttons stay as HideCardButtons left them,
// hidden. Dept goes in both cases because Clear stands in the same place.
void frmIndOrg::ShowCardButtons()
{
    if (session().isWritable()) {
        for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve, cmdKPIText,
                                  cmdfrmIndOrgClear, cmdfrmIndOrgSave, cmdfrmIndOrgPrint, cmdfrmIndOrgClip})
            b->setVisible(true);
        cmdDept->setVisible(false);
        const bool dashboard = ModulePresent(ModuleId::SoftMeasures);
        cmdDashboard->setVisible(dashboard);
        cmdDashboard->setEnabled(dashboard);
        showTakenSpareButtons();
    } else {
        cmdDept->setVisible(false);
        for (EnhancedButton *b : {cmdfrmIndOrgClear, cmdfrmIndOrgPrint, cmdfrmIndOrgClip})
            b->setVisible(true);
        cmdDashboard->setVisible(false);
    }
}

void frmIndOrg::HideCardButtons()
{
    for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve, cmdKPIText, cmdfrmIndOrgClear,
                              cmdfrmIndOrgSave, cmdfrmIndOrgPrint, cmdfrmIndOrgClip, cmdSpare1, cmdSpare2, cmdDashboard})
        b->setVisible(false);
    cmdDept->setVisible(true);
}

// --- Drawing

qint32 frmIndOrg::nextId()
{
    // Ids stay below TitleKeyIdBase, the bound from which entityDeleteRequest leaves the store
    // alone. With a base of 100 the last id given would be 99, and further calls would repeat it.
    // The first test keeps the addition in the second from overflowing.
    if (m_runningId < std::numeric_limits<qint32>::max() && m_runningId + 1 < ScoreCardStore::TitleKeyIdBase)
        ++m_runningId;
    return m_runningId;
}

DiagramSymbol *frmIndOrg::departmentBox() const
{
    // No box has been drawn yet, or the card was cleared. Past this, id and class must both match,
    // so the box is found even after its text has changed; a deleted box gives nullptr as well.
    if (m_deptBoxId == 0)
        return nullptr;
    for (DiagramSymbol *s : idoIndOrg->symbols()) {
        if (s->userId() == m_deptBoxId && s->className() == kDeptClass)
            return s;
    }
    return nullptr;
}

// Draws one department's card. The title is kept three times: m_cardDept may later take the box's
// text at a save, m_drawnDept remembers which card the rows came from, and m_entityName is what
// relatives, links and notes are read by. Relatives come before links, which join symbols already
// on the drawing.
void frmIndOrg::DrawScoreCard(const QString &title)
{
    m_cardDept = title;
    m_drawnDept = title;
    m_entityName = title;
    setHourglassPointer();
    try {
        // DrawDiagramKey takes its captions from this list, so it is read before the key is drawn.
        m_quadrants = ScoreCardStore::perspectives();
        // The KPI, relative, link and note steps catch their own exceptions and report them, so a
        // failure there does not close the window through the catch below.
        DrawCardKPIs(title);
        if (chkParent->isChecked())
            DrawParentElements();
        if (chkChild->isChecked())
            DrawChildElements();
        if (chkRels->isChecked())
            DrawStructureLinks();
        DrawCardNotes();
        session().strCurrentDept = title;
        DrawDiagramKey();
    } catch (const std::exception &) {
        unexpectedError();
        closePadWindow(this);
        return;
    }
    setDefaultMousePointer();
    setWindowTitle(QStringLiteral("Zerv for ") + trimSpaces(title));
}

// Puts down the KPIs of the card with their status dots and remembers the pairing. A KPI at left
// 400 covers 400 to 480 and has its dot at 500.
bool frmIndOrg::DrawCardKPIs(const QString &title)
{
    try {
        bool note = false;
        for (const ScoreCardKpi &kpi : ScoreCardStore::readCard(title)) {
            note = note || kpi.placedAutomatically;
            const qint32 id = nextId();
            const QString cls = perspectiveSymbolClass(kpi.keyWord);
            if (!cls.isEmpty()) {
                DiagramSymbol *drawn = addSymbol(cls, kpi.name, kpi.name, id, kpi.top, kpi.left, kKpiWidth, 40);
                if (drawn) {
                    // Records the stored name and row behind the symbol; SaveScoreCard passes them
                    // back to the store as long as the card is still the one drawn.
                    drawn->markDrawnFrom(kpi.name);
                    drawn->markDrawnRow(kpi.rowId);
                    // Its dot and a second symbol of the KPI never push it aside.
                    drawn->setKin(trimSpaces(kpi.name));
                    if (kpi.placeStored)
                        drawn->markPlaceStored();
                }
            }
            SetSymbolPicture(id, kpi.name, kpi.keyWord);
            // statusDotOf rebuilds this name from the KPI symbol's user name, so the R suffix must
            // be the same in both: a KPI Sales has the dot SalesR.
            const QString dotName = kpi.name + QStringLiteral("R");
            DiagramSymbol *dot = addSymbol(kStatusDotClass, QStringLiteral("."), dotName, nextId(), kpi.top,
                                           kpi.left + kStatusDotOffset, 20, 20);
            if (dot) {
                dot->setKin(trimSpaces(kpi.name));
                dot->setGraphic(trimSpaces(kpi.statusPicture));
                dot->setStretchBitmap(true);
                m_statusDots.insert(id, dot->userId());
            }
        }
        if (note) {
            setDefaultMousePointer();
            messageBox(kAppTitle,
                       QStringLiteral("New Performance Indicators have been automatically added to this scorecard.  "
                                      "They wil be found by scrolling down the page!"),
                       MessageButtons::Ok, MessageIcon::Information, this);
        }
        return true;
    } catch (const std::exception &) {
        unexpectedError();
        return false;
    }
}

void frmIndOrg::DrawDiagramKey()
{
    // A redraw brings a key of its own: the one drawn before goes.
    for (DiagramSymbol *s : idoIndOrg->symbols()) {
        if (s->userId() >= TitleId && s->userId() <= kKeyEntries[5].id)
            idoIndOrg->removeSymbol(s);
    }
    addSymbol(kTextClass, QStringLiteral(" Score Card for ") + m_cardDept, QString(), TitleId, 40, 40, 400, 40);
    addSymbol(kTextClass, QStringLiteral("Diagram Key"), QString(), KeyHeadingId, 800, 80, 80, 40);
    addSymbol(kDeptClass, kPlaceholder, QString(), KeyDepartmentId, 880, 80, 80, 40);
    // A key word with no perspective in m_quadrants gives an entry with an empty caption; its
    // symbol is still asked for, at its usual place.
    for (const KeyEntry &entry : kKeyEntries) {
        const QString word = QString::fromLatin1(entry.keyWord);
        QString title;
        for (const ScoreCardPerspective &p : std::as_const(m_quadrants)) {
            if (p.keyWord == word)
                title = p.title;
        }
        addSymbol(perspectiveSymbolClass(word), title, QString(), entry.id, entry.top, 80, 80, 40);
        SetSymbolPicture(entry.id, title, word);
    }
}

// Lays relatives out in rows of five, 80 apart, with 160 from one row to the next. The first row
// starts at left 320 and later ones at 240: with firstTop 120, the first five stand at 320, 400,
// 480, 560 and 640, and the sixth at top 280, left 240.
void frmIndOrg::drawRelatives(const QList<ScoreCardRelative> &relatives, int firstTop)
{
    int top = firstTop;
    int left = 320;
    int placed = 0;
    for (const ScoreCardRelative &r : relatives) {
        addSymbol(r.className, r.title, r.title, nextId(), top, left, 80, 80);
        left += 80;
        if (++placed == 5) {
            placed = 0;
            left = 240;
            top += 160;
        }
    }
}

void frmIndOrg::DrawParentElements()
{
    try {
        // Starting at 120 puts parents above a department box at top 480; two rows fit, at 120 and
        // 280, before a third at 440 reaches the box's height.
        drawRelatives(ScoreCardStore::parents(m_entityName), 120);
    } catch (const std::exception &) {
        unexpectedError();
    }
}

void frmIndOrg::DrawChildElements()
{
    try {
        // Starting at 920 puts children below the box, whose lower edge is at 560.
        drawRelatives(ScoreCardStore::children(m_entityName), 920);
    } catch (const std::exception &) {
        unexpectedError();
    }
}

// Joins the department to relatives already drawn, from parent to department and from department
// to child. Both runs share the counter, so that link names do not repeat: if the parents use
// 1000001 and 1000002, the first child link is named 1000003.
void frmIndOrg::linkStructure(const QList<ScoreCardRelative> &relatives, bool parents, qint32 *counter)
{
    const QList<DiagramSymbol *> departments = idoIndOrg->findSymbolsByTrimmedText(m_entityName);
    if (departments.isEmpty())
        return;
    for (const ScoreCardRelative &r : relatives) {
        // The last symbol bearing the title is the far end; a row without one draws no link.
        const QList<DiagramSymbol *> far = idoIndOrg->findSymbolsByTrimmedText(r.title);
        if (far.isEmpty())
            continue;
        // Counts links drawn, not relatives read, so a skipped relative leaves no gap in the
        // names.
        ++*counter;
        DiagramLinkDef def;
        def.className = QStringLiteral("Generic Relation");
        def.text = QStringLiteral(" ");
        def.userName = QString::number(*counter);
        def.userId = nextId();
        def.source.symbol = parents ? far.last() : departments.last();
        def.destination.symbol = parents ? departments.last() : far.last();
        idoIndOrg->addLink(def);
    }
}

void frmIndOrg::DrawStructureLinks()
{
    try {
        qint32 counter = 1000000;
        // The boxes are tested again here because links are wanted just for the kinds of relative
        // that DrawScoreCard has put on the drawing.
        if (chkParent->isChecked())
            linkStructure(ScoreCardStore::parents(m_entityName), true, &counter);
        if (chkChild->isChecked())
            linkStructure(ScoreCardStore::children(m_entityName), false, &counter);
    } catch (const std::exception &) {
        unexpectedError();
    }
}

void frmIndOrg::DrawCardNotes()
{
    try {
        for (const ScoreCardNote &note : ScoreCardStore::notes(m_entityName)) {
            // The id is taken before the test, so a note that is not drawn still uses one up.
            const qint32 id = nextId();
            if (note.drawn)
                addSymbol(kTextClass, note.text, QString::number(id), id, note.top, note.left, 120, 120);
        }
    } catch (const std::exception &) {
        unexpectedError();
    }
}

// --- Saving, clearing and deleting

bool frmIndOrg::SaveScoreCard()
{
    // Writes the card and then brings the drawing into line with what the store reports. A
    // read-only model or a failed save returns false; a save that had to leave something out still
    // returns true and says so in the message.
    if (!session().isWritable())
        return false;
    // The box's present text decides which card is written; without a box the title last drawn or
    // saved is used.
    if (DiagramSymbol *box = departmentBox())
        m_cardDept = box->text();
    // The store's answers are positions in this list, so it is taken once and used unchanged to
    // the end, also while symbols are removed from the drawing.
    const QList<DiagramSymbol *> drawn = idoIndOrg->symbols();
    // The rows the symbols were drawn from belong to the card drawn: a department box retitled
    // since makes them new rows of another card.
    const bool sameCard = noCaseKey(trimSpaces(m_cardDept)) == noCaseKey(trimSpaces(m_drawnDept));
    QList<ScoreCardSymbol> symbols;
    symbols.reserve(drawn.size());
    for (DiagramSymbol *s : drawn)
        symbols.append({s->className(), s->text(), s->userName(), s->userId(), s->top(), s->left(), s->placeChanged(),
                        sameCard ? s->drawnFrom() : QString(), s->storedTopLeft(), sameCard ? s->drawnRow() : 0});
    ScoreCardSaveResult result;
    try {
        result = ScoreCardStore::save(m_cardDept, symbols, windowTitle());
    } catch (const std::exception &) {
        unexpectedError();
        return false;
    }
    keepSavedNames(drawn, result.renamed);
    // A place another user gave is shown, with the status dot beside it, and the model now holds
    // what the next save compares with.
    for (auto kept = result.placesKept.cbegin(); kept != result.placesKept.cend(); ++kept) {
        drawn.at(kept.key())->moveTo(kept->x(), kept->y());
        followKpi(drawn.at(kept.key()));
    }
    // Runs after the moves above, so the place recorded is the one the store gave. Symbols in
    // unsaved are passed over and not marked as stored.
    for (int i = 0; i < drawn.size(); ++i) {
        if (!result.unsaved.contains(i))
            drawn.at(i)->markPlaceStored();
    }
    for (int i : std::as_const(result.held)) {
        drawn.at(i)->markDrawnFrom(trimSpaces(drawn.at(i)->text()));
        drawn.at(i)->markDrawnRow(result.heldRows.value(i));
    }
    // What another user took away leaves the card as a redraw would leave it, with its status dot.
    for (int i : std::as_const(result.gone)) {
        // The dot goes first: finding it needs the KPI symbol's id and user name.
        if (DiagramSymbol *dot = statusDotOf(drawn.at(i)))
            idoIndOrg->removeSymbol(dot);
        idoIndOrg->removeSymbol(drawn.at(i));
    }
    // From here on the drawn rows belong to the card just saved, which may bear another title than
    // the one drawn.
    m_drawnDept = m_cardDept;
    // Saved but for what was left: said in the one note.
    QStringList left;
    if (!result.goneSince.isEmpty())
        left << goneSinceDrawnText(result.goneSince, QStringLiteral("score card"));
    if (!result.movedSince.isEmpty())
        left << movedSinceDrawnText(result.movedSince, QStringLiteral("score card"));
    messageBox(kAppTitle,
               left.isEmpty() ? QStringLiteral("Scorecard saved successfully!")
                              : QStringLiteral("Scorecard saved. ") + left.join(QLatin1Char(' ')),
               MessageButtons::Ok, MessageIcon::Information, this);
    return true;
}

void frmIndOrg::clearCard()
{
    if (!settleChanges())
        return;
    idoIndOrg->clear();
    for (QCheckBox *b : {chkParent, chkChild, chkRels})
        b->setChecked(false);
    // The ids start over, so the old box id and dot pairs must go with them; a pair left behind
    // could lead a new KPI to an unrelated symbol of the next card.
    m_runningId = 1;
    m_deptBoxId = 0;
    m_statusDots.clear();
    m_changed = false;
    HideCardButtons();
}

DiagramSymbol *frmIndOrg::statusDotOf(const DiagramSymbol *kpi) const
{
    const auto found = m_statusDots.constFind(kpi->userId());
    if (found == m_statusDots.cend())
        return nullptr;
    DiagramSymbol *dot = idoIndOrg->resolveLinkEnd(kpi->userName() + QStringLiteral("R"), *found,
                                                   DiagramEndMatch::ByUserId);
    // The id and class are checked again on the symbol found, so that a different symbol is not
    // moved or removed as the dot.
    return dot && dot->userId() == *found && dot->className() == kStatusDotClass ? dot : nullptr;
}

void frmIndOrg::followKpi(DiagramSymbol *kpi)
{
    // The dot keeps its place beside its KPI, where it is drawn again from the KPI's stored place;
    // beside a KPI made wider, as far from its right edge.
    DiagramSymbol *dot = statusDotOf(kpi);
    if (!dot || dot->isSelected())
        return;
    // The larger of two places counts. At left 400 and right edge 480 both give 500; widened to a
    // right edge of 520 the second gives 520 + 100 - 80 = 540, again 20 clear of the KPI. A KPI
    // narrower than 80 keeps its dot at left + 100.
    dot->moveTo(qMax(kpi->left() + kStatusDotOffset, kpi->right() + kStatusDotOffset - kKpiWidth), kpi->top());
    idoIndOrg->uncover({dot});
}

void frmIndOrg::entityDeleteRequest(DiagramSymbol *symbol, bool *)
{
    // The symbol leaves the drawing whatever happens here, and its status dot with it; a KPI symbol
    // takes its KPI off the card.
    if (DiagramSymbol *dot = symbol ? statusDotOf(symbol) : nullptr)
        idoIndOrg->removeSymbol(dot);
    try {
        // Key entries share the KPI classes, so the id test is what keeps the deletion of one from
        // reaching the store. Symbols whose class stands for no perspective, such as free texts,
        // drop out at the last test.
        if (!symbol || !session().isWritable() || symbol->userId() >= ScoreCardStore::TitleKeyIdBase
            || perspectiveOfSymbolClass(symbol->className()).isEmpty())
            return;
        // The department comes from the box on the drawing; with the box gone, the stored card is
        // left alone.
        const DiagramSymbol *box = departmentBox();
        if (!box)
            return;
        // The KPI the symbol was drawn for, also when it was renamed since.
        const QString kpi = symbol->userName().isEmpty() ? symbol->text() : symbol->userName();
        // This goes to the store at once, without waiting for a save.
        ScoreCardStore::takeOff(kpi, box->text(), windowTitle());
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// --- Adding

void frmIndOrg::addDepartmentBox()
{
    try {
        if (!ScoreCardStore::hasDepartments())
            return;
        const qint32 id = nextId();
        // The box only chooses the card to draw: nothing to save yet.
        placePadSymbol(idoIndOrg, {kDeptClass, kPlaceholder, QString(), id, 480, 480, 80, 80});
        // Makes departmentBox find this box. ShowCardButtons then hides Dept, so the button cannot
        // add a second box before a clear.
        m_deptBoxId = id;
        ShowCardButtons();
    } catch (const std::exception &) {
        unexpectedError();
    }
}

void frmIndOrg::addKpiSymbol(const QString &className)
{
    addBlankKpiSymbol(className, nextId());
    setDefaultMousePointer();
}

void frmIndOrg::addTextSymbol()
{
    placeSymbol(kTextClass, QStringLiteral("TEXT"), nextId(), 1, 1, 120, 120);
    setDefaultMousePointer();
}

// --- Right-click

void frmIndOrg::pickDepartment(DiagramSymbol *symbol)
{
    // Closed without a choice: the box keeps its text and nothing is drawn.
    const QString chosen = frmRecordSelect::chooseRecord(QStringLiteral("departments"), QString(), this);
    if (chosen.isEmpty())
        return;
    // The text has to be set before the card is drawn, since structure links find the box by its
    // title.
    symbol->setText(chosen);
    // First is the text colour, second the background; zero or less keeps the colour the symbol
    // has.
    const QPair<qint64, qint64> colours = ScoreCardStore::departmentColours(chosen);
    if (colours.first > 0)
        symbol->setTextColor(qint32(colours.first));
    if (colours.second > 0)
        symbol->setBackColor(qint32(colours.second));
    if (symbol->text() != kPlaceholder) {
        DrawScoreCard(symbol->text());
        DeselectAllEntities();
    }
    symbol->setSelected(false);
}

void frmIndOrg::pickKpi(DiagramSymbol *symbol, const QString &keyWord)
{
    const QString chosen = frmRecordSelect::chooseRecord(QStringLiteral("kpis"), keyWord, this);
    if (chosen.isEmpty())
        return;
    symbol->setText(chosen);
    // DrawCardKPIs sets kin from the trimmed name too, so a picked KPI and a drawn symbol of the
    // same name are kin.
    symbol->setKin(trimSpaces(chosen));
    symbol->setSelected(false);
    m_changed = true;
}

void frmIndOrg::entityClick(DiagramSymbol *, int button)
{
    DiagramSymbol *symbol = rightClickedSymbol(button);
    if (!symbol) {
        setDefaultMousePointer();
        return;
    }
    try {
        const QString cls = symbol->className();
        const QString keyWord = perspectiveOfSymbolClass(cls);
        if (cls == kDeptClass) {
            if (symbol->text() == kPlaceholder)
                pickDepartment(symbol);
            else
                ShowDeptPopup(m_cardDept, this);
        } else if (!keyWord.isEmpty()) {
            const QString title = trimSpaces(symbol->text());
            if (!title.isEmpty()) {
                ShowKPIPopup(title, this);
            } else {
                if (cls == QLatin1String("KPI Economic"))
                    selection().strSelectedKPI = title;
                pickKpi(symbol, keyWord);
            }
        } else if (cls == QLatin1String("Generic RoundRect") || cls == QLatin1String("Parent Dept")
                   || cls == QLatin1String("Org Head")) {
            // Here the menu is for the title on the symbol itself, whereas the department box
            // passes m_cardDept.
            ShowDeptPopup(symbol->text(), this);
        }
    } catch (const std::exception &) {
        unexpectedError();
    }
    setDefaultMousePointer();
}

// --- View and output

bool frmIndOrg::printCard(QPrinter &printer)
{
    QString why;
    // A failed print may give a reason, which is shown; without one the general error message
    // takes its place.
    if (idoIndOrg->print(printer, &why) == DiagramPrintOk)
        return true;
    setDefaultMousePointer();
    if (why.isEmpty())
        unexpectedError();
    else
        tellDrawingNotPrinted(why, this);
    return false;
}

void frmIndOrg::dashboard()
{
    // The open model's own path stays as it is: the module is only told the setting.
    const QString modelFolder = Settings::value("Data", "modelpath", "No Default File");
    const QString modelPath = Settings::value("Data", "datapath", "No Default File");
    // The department passed is m_cardDept, the title last drawn or saved, not a box text changed
    // since.
    tryRunModule(ModuleId::SoftMeasures,
                 {{"DataPath", modelPath}, {"ModelFolder", modelFolder}, {"DepartmentTitle", m_cardDept}},
                 "ShowDashboard", this);
    setDefaultMousePointer();
}

} // namespace zerv
