/*
 * Runs the window where KPIs are placed on a drawing, named from the model and shown with their
 * parents, children, sponsor, users and processes. A perspective button puts down a blank symbol;
 * right-clicking it opens the picker, and the first KPI named also brings the title and key. The
 * buttons for related items all go through relatedItems, which needs one selected KPI, works out
 * its place and hands both to the drawing step. Shared running counters number the symbols and
 * links. Marks on what was drawn from the model, or last saved to it, go to KpiPlanStore with each
 * save.
 */
#include "pads/scorecard/frmkpirel.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/quadrantclasses.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "pads/padshared.h"
#include "pads/scorecard/kpiplanstore.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QPrinter>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

namespace zerv {

namespace {

// Used twice: handed to the base pad on construction and set again once the controls exist.
const QString kTableStatus = QStringLiteral("Current Table: KPIs (Information Paths) ");
const QString kTextClass = QStringLiteral("Text Class");
// Parent, child, sponsor and process links share this class; links to user departments have "Used
// By" instead.
const QString kLinkClass = QStringLiteral("Generic Relation");

// Places on the plan are 16-bit: a place beyond that is a failure of the command.
int place(qint64 value)
{
    // Both ends of the range are allowed: -32768 and 32767 pass, 32768 throws. The parameter is
    // 64-bit so that a caller's large product arrives here whole. The exception is caught by
    // relatedItems or entityClick, which report it.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::overflow_error("A place on the plan is out of range.");
    return int(value);
}

// The message has only an Ok button, so the answer is not looked at. Callers pass it as the
// refusal step of relatedItems.
void refuseWith(QWidget *window, const QString &text, MessageIcon icon)
{
    messageBox(kAppTitle, text, MessageButtons::Ok, icon, window);
}

} // namespace

// The base pad makes the drawing, and idoKPIRel is a second name for it. The order in the body
// matters: the controls must exist before they are captioned, hidden or connected.
frmKPIRel::frmKPIRel(QWidget *parent)
    : ScoreCardPad({.name = QStringLiteral("frmKPIRel"),
                    .title = QStringLiteral("Travonel, KPI Information Plan"),
                    .drawingName = QStringLiteral("idoKPIRel"),
                    .tableStatus = kTableStatus,
                    .saveQuestion = QStringLiteral("Do you want to save the changes to the KPI information plan?"),
                    .demonstrationPage = QStringLiteral("/demos/kpilink/kpilink.htm"),
                    .zoomSelection = 1},
                   parent)
    , idoKPIRel(drawing())
{
    buildControls();

    // The load.
    ApplyScreenSettings(this);
    SetTableStatus(kTableStatus);
    setOpeningSize(this, 11400, 7600);
    setOpeningPlace(this, OpeningPlace::Centred);
    letHiddenButtonsGiveWay(this);
    // Captions come first, then the starting set of buttons. ShowStartButtons leaves the two spare
    // buttons alone, so what labelbtns decided about them stands.
    labelbtns();
    ShowStartButtons();
    applyScoreCardPadOptions(idoKPIRel);
    // A read-only model is only viewed: nothing is renamed, linked or deleted by the user.
    idoKPIRel->setReadOnly(!session().isWritable());
}

// Lays out the controls and connects them. Some buttons are made here; the perspective, zoom and
// text buttons are base pad members and are only put in their places.
void frmKPIRel::buildControls()
{
    auto *right = new QVBoxLayout;
    auto *zoom = new QHBoxLayout;
    auto *zoomButtons = new QVBoxLayout;
    zoomButtons->addWidget(cmdfrmIndOrgZoomIn);
    zoomButtons->addWidget(cmdfrmIndOrgZoomOut);
    zoom->addLayout(zoomButtons);
    zoom->addWidget(PVMultiBtn1);
    right->addLayout(zoom);
    for (EnhancedButton *b :
         {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve, cmdSpare1, cmdSpare2, cmdKPIText})
        right->addWidget(b);
    right->addWidget(cmdSponsorDept = padButton("cmdSponsorDept", "&Sponsor"));
    right->addWidget(cmdParentKPI = padButton("cmdParentKPI", "&Parent "));
    right->addWidget(cmdLinkedKPI = padButton("cmdLinkedKPI", "&Children"));
    right->addWidget(cmdUserDept = padButton("cmdUserDept", "&Delivery"));
    right->addWidget(cmdXQuadrant = padButton("cmdXQuadrant", "&Collection"));
    right->addStretch();
    addQuitButton(right, "&Quit");
    for (EnhancedButton *b : {cmdSpare1, cmdSpare2})
        b->setToolTip(QStringLiteral("Add an Evolutionary KPI to current Scorecard"));

    auto *middle = new QHBoxLayout;
    middle->addWidget(idoKPIRel, 1);
    middle->addLayout(right);

    auto *bottom = new QHBoxLayout;
    addDemonstrationButton(bottom);
    cmdViewMovie->setToolTip(QStringLiteral("Click here to view an on line demo.  You will need internet access."));
    bottom->addWidget(chkGridLines = padCheckBox("chkGridLines", "Grid Lines"));
    bottom->addStretch();
    addOutputButtons(bottom);
    bottom->addStretch();

    // Setting this layout on the window makes the window the parent of the widgets in the nested
    // layouts, and the nested layouts belong to it. Nothing made here has to be deleted by hand.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(cmdLinkedKPI, &QPushButton::clicked, this, &frmKPIRel::showChildren);
    connect(cmdParentKPI, &QPushButton::clicked, this, &frmKPIRel::showParents);
    connect(cmdSponsorDept, &QPushButton::clicked, this, &frmKPIRel::showSponsor);
    connect(cmdUserDept, &QPushButton::clicked, this, &frmKPIRel::showUsers);
    connect(cmdXQuadrant, &QPushButton::clicked, this, &frmKPIRel::showProcesses);
    connect(chkGridLines, &QCheckBox::clicked, this, &frmKPIRel::toggleGridLines);

    // The drawing reports clicks with any button; the handlers sort out the right button
    // themselves.
    connect(idoKPIRel, &DiagramControl::symbolClicked, this, &frmKPIRel::entityClick);
    connect(idoKPIRel, &DiagramControl::linkClicked, this, &frmKPIRel::linkClick);
    connect(idoKPIRel, &DiagramControl::linkDeleted, this, &frmKPIRel::linkDeleted);
}

// --- Buttons

void frmKPIRel::labelbtns()
{
    // A failure to read the perspectives is dropped without a message, so the window still opens.
    // The list read here is kept, because DrawDiagramKey later takes its titles from it rather
    // than from the store.
    try {
        m_quadrants = ScoreCardStore::perspectives();
        // With no perspectives to show, the captions and the spare buttons are left as they are.
        if (markNoQuadrants())
            return;
        captionQuadrantButtons(m_quadrants);
        showTakenSpareButtons();
    } catch (const std::exception &) {
    }
}

// The state of an empty plan: KPIs and text can be added, but there is nothing to save, print or
// relate. The spare buttons are in neither this list nor that of ShowDrawingButtons;
// showTakenSpareButtons looks after them.
void frmKPIRel::ShowStartButtons()
{
    for (EnhancedButton *b :
         {cmdfrmIndOrgClear, cmdfrmIndOrgQuit, cmdKPIText, cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve})
        b->setVisible(true);
    for (EnhancedButton *b : {cmdfrmIndOrgSave, cmdfrmIndOrgPrint, cmdfrmIndOrgClip, cmdSponsorDept, cmdUserDept,
                              cmdParentKPI, cmdLinkedKPI, cmdXQuadrant})
        b->setVisible(false);
}

// The state once something is drawn. It hides the four perspective buttons, so a caller that wants
// more KPIs added must show them again afterwards, as addKpiSymbol does.
void frmKPIRel::ShowDrawingButtons()
{
    for (EnhancedButton *b : {cmdfrmIndOrgClear, cmdfrmIndOrgQuit, cmdKPIText, cmdfrmIndOrgPrint, cmdfrmIndOrgClip,
                              cmdSponsorDept, cmdUserDept, cmdParentKPI, cmdLinkedKPI, cmdXQuadrant})
        b->setVisible(true);
    // A read-only model is viewed, never saved.
    cmdfrmIndOrgSave->setVisible(session().isWritable());
    for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve})
        b->setVisible(false);
}

// --- Drawing

DiagramLink *frmKPIRel::addLink(DiagramSymbol *source, DiagramSymbol *destination, const QString &destinationName,
                                const QString &className, const QString &userName, qint32 id)
{
    DiagramLinkDef link;
    link.className = className;
    link.text = QStringLiteral(" ");
    link.userName = userName;
    link.userId = id;
    link.source.symbol = source;
    // A far end not added here is the symbol bearing its name; none: no link.
    link.destination.symbol = destination;
    link.destination.name = destinationName;
    return idoKPIRel->addLink(link);
}

void frmKPIRel::addKpiSymbol(const QString &className)
{
    // A model without KPIs has nothing to name a symbol from, so no symbol is placed and no
    // message shown. A failed check is reported.
    try {
        if (!KpiPlanStore::hasKpis())
            return;
    } catch (const std::exception &) {
        unexpectedError();
        return;
    }
    // The number is taken before the symbol is placed, so that it differs from the last one handed
    // out.
    ++lgEntCtr;
    const bool below = addBlankKpiSymbol(className, lgEntCtr);
    // The Economic symbol's dot comes with its KPI, as the others' do; its ids stay reserved.
    if (below && className == QLatin1String("KPI Economic"))
        lgEntCtr += 3;
    DeselectAllEntities();
    ShowDrawingButtons();
    // ShowDrawingButtons has just hidden these four. They must come back after that call, or only
    // one KPI could be added to the plan.
    for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve})
        b->setVisible(true);
    setDefaultMousePointer();
}

void frmKPIRel::addTextSymbol()
{
    placeSymbol(kTextClass, QStringLiteral("TEXT"), 0, 1, 1, 80, 40);
}

void frmKPIRel::DrawDiagramKey()
{
    // A quadrant without a row: empty, or "Spare" for the spare ones, which then stay out.
    QHash<QString, QString> titles;
    // Only perspectives that have a title are entered, and a later row with the same key word
    // replaces an earlier one. The others give an empty title below.
    for (const ScoreCardPerspective &p : std::as_const(m_quadrants)) {
        if (p.hasTitle)
            titles.insert(p.keyWord, p.title);
    }
    // Keeps a title the user gave and otherwise puts in "Spare", which the test in the loop below
    // recognises and leaves out of the key.
    titles.insert(QStringLiteral("Spare 1"), titles.value(QStringLiteral("Spare 1"), QStringLiteral("Spare")));
    titles.insert(QStringLiteral("Spare 2"), titles.value(QStringLiteral("Spare 2"), QStringLiteral("Spare")));
    struct Entry
    {
        QString text;
        QString className;
        int top;
        int left;
        int width;
    };
    // Each entry is text, class, top, left and width; the height is 40 for all. The heading takes
    // strKeyDept, which nameKpi sets to the first KPI named.
    QList<Entry> entries = {
        {QStringLiteral("KPI Relatioship Diagram for ") + strKeyDept, kTextClass, 40, 40, 400},
        {QStringLiteral("Diagram Key"), kTextClass, 800, 160, 80},
        {QStringLiteral("Department"), QStringLiteral("Generic Rectangle"), 880, 80, 80},
    };
    const char *const keyWords[] = {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"};
    int top = 960;
    for (const char *word : keyWords) {
        const QString keyWord = QString::fromLatin1(word);
        const QString title = titles.value(keyWord);
        // A spare quadrant the user has not taken up keeps its own name and stays out of the key.
        if (!keyWord.startsWith(QLatin1String("Spare")) || !trimSpaces(title).startsWith(QLatin1String("Spare")))
            entries.append({title, perspectiveSymbolClass(keyWord), top, 80, 80});
        // Moves on even when a spare is left out, so each perspective has a fixed row: Economic at
        // 960, Evolve at 1200, Spare 1 at 1280 and Spare 2 at 1360.
        top += 80;
    }
    entries.append({QStringLiteral("Sponsor Dept"), QStringLiteral("Parent Dept"), 880, 200, 80});
    entries.append({QStringLiteral("User Dept"), QStringLiteral("Generic RoundRect"), 1040, 200, 80});
    entries.append({QStringLiteral("Process"), QStringLiteral("Process"), 1200, 200, 80});
    // The title stands clear of the KPI symbols already drawn: it moves right past any it would cover.
    Entry &title = entries.first();
    // The reference to the first entry is taken after the last append, since an append may move
    // the list's storage. The rectangle, whose name hides the place function here, stays fixed
    // during one pass, so passes repeat until none finds an overlap. A KPI in the way with its
    // right edge at 200 moves the title from 40 to 220, and every symbol is then tested against
    // the new place.
    for (bool moved = true; moved;) {
        moved = false;
        const QRect place(title.left, title.top, title.width, 40);
        for (DiagramSymbol *s : idoKPIRel->symbols()) {
            if (!s->isTitleOrKey() && s->bounds().intersects(place)) {
                title.left = s->right() + 20;
                moved = true;
            }
        }
    }
    // Numbers run without gaps in list order, so the entries after a spare that was left out get
    // lower ids than they would otherwise have.
    qint32 id = KeyFirstId;
    for (const Entry &e : std::as_const(entries))
        addSymbol(e.className, e.text, QString(), id++, e.top, e.left, e.width, 40);
}

// --- Related items

DiagramSymbol *frmKPIRel::selectedKpi(const std::function<void()> &refuse)
{
    if (idoKPIRel->selectedSymbolCount() != 1)
        return nullptr;
    DiagramSymbol *symbol = idoKPIRel->selectedSymbol();
    if (!symbol)
        return nullptr;
    if (perspectiveOfSymbolClass(symbol->className()).isEmpty()) {
        setDefaultMousePointer();
        refuse();
        DeselectAllEntities();
        return nullptr;
    }
    return symbol;
}

// The common frame of the related-item buttons. The work step receives the KPI with its left and
// top, and may throw: a failure is reported here, and what was drawn before it stays on the plan.
// The selection is cleared only after success.
void frmKPIRel::relatedItems(const std::function<void()> &refuse,
                             const std::function<void(DiagramSymbol *, int, int)> &work)
{
    DiagramSymbol *kpi = selectedKpi(refuse);
    if (!kpi)
        return;
    try {
        lgMainID = kpi->userId();
        // Turns the grid cell into plan units, 80 across and 40 down, one row up. Cell 5, 11 gives
        // 400, 400. The 64-bit factors let place see the true product: column 410 gives 32800 and
        // is refused.
        work(kpi, place(80LL * kpi->coordX()), place(40LL * (kpi->coordY() - 1)));
    } catch (const std::exception &) {
        unexpectedError();
        return;
    }
    DeselectAllEntities();
}

// Draws one row of the model after another, parents above the KPI and children below it, with a
// link for each. A KPI already on the plan is not drawn twice; it only gets the link. Links always
// run from parent to child, whichever side was asked for.
void frmKPIRel::drawRelatives(DiagramSymbol *kpi, int x0, int y0, bool children)
{
    if (!KpiPlanStore::hasKpiLinks()) {
        ShowInfo(children ? QStringLiteral("There are no indicator links defined in the current model!")
                          : QStringLiteral("There are no KPI links defined in the current model!"),
                 this);
        return;
    }
    bool found = false;
    const QString title = kpi->text();
    const QList<KpiPlanRelative> relatives = children ? KpiPlanStore::children(title, &found)
                                                      : KpiPlanStore::parents(title, &found);
    if (!found) {
        ShowInfo(children ? QStringLiteral("There are no CHILD links for selected Indicator!")
                          : QStringLiteral("There are no PARENT links for selected Indicator!"),
                 this);
        return;
    }
    int x = x0;
    // With the KPI at top 400, children start at 640 and parents at 240.
    int y = place(children ? y0 + 240 : y0 - 160);
    int inRow = 0;
    // Each link stands for its row, each KPI drawn for its KPI.
    const auto fromRow = [](DiagramLink *link) {
        if (link)
            link->markDrawnFromRow();
    };
    for (const KpiPlanRelative &r : relatives) {
        if (r.placeholder) {
            // In a row of its own, above the parents or below the children, moving the rest on.
            y = place(children ? y + 240 : y - 240);
            DiagramSymbol *p = addSymbol(r.symbolClass, r.name, r.name, lgChildID, y, x);
            ++lgChildID;
            ++lgEntCtr;
            const QString id = QString::number(lgEntCtr);
            fromRow(children ? addLink(kpi, p, r.name, kLinkClass, id, lgEntCtr)
                             : addLink(p, kpi, title, kLinkClass, id, lgEntCtr));
            continue;
        }
        // Children move x both before and after the symbol, parents only after it. From 400,
        // children stand at 480, 640 and 800, parents at 400, 480 and 560. A KPI that is already
        // drawn still uses up its place.
        if (children)
            x = place(x + 80);
        DiagramSymbol *s = nullptr;
        if (!idoKPIRel->symbolExists(r.name) && !r.symbolClass.isEmpty())
            s = addSymbol(r.symbolClass, r.name, r.name, lgChildID, y, x);
        // Records which KPI the symbol was drawn for; SaveKPIs hands this to the store beside the
        // symbol's present text.
        if (s)
            s->markDrawnFrom(r.name);
        x = place(x + 80);
        ++lgEntCtr;
        const QString id = QString::number(lgEntCtr);
        if (children) {
            fromRow(addLink(kpi, s, r.name, kLinkClass, id, lgEntCtr));
        } else {
            // The parent is the source: an existing symbol of that name, else the one just added.
            DiagramSymbol *parent = s;
            // addLink looks up only the destination by name, so the source has to be found here.
            // Of several symbols with that text the first is taken; with none, the row gets no
            // link.
            if (!parent) {
                const QList<DiagramSymbol *> named = idoKPIRel->findSymbolsByTrimmedText(r.name);
                parent = named.isEmpty() ? nullptr : named.first();
            }
            if (parent)
                fromRow(addLink(parent, kpi, title, kLinkClass, id, lgEntCtr));
        }
        ++lgChildID;
        // Starts a new row after five. Parents from left 400 end at 720 with x at 800, so the next
        // row begins at 480, 80 lower. Placeholder rows are not counted.
        if (++inRow == 5) {
            y = place(y + 80);
            x = place(x - 320);
            inRow = 0;
        }
    }
}

void frmKPIRel::showChildren()
{
    relatedItems(
        [this] {
            refuseWith(this, QStringLiteral("You can only show KPI Links using this drawing pad!"),
                       MessageIcon::Information);
        },
        [this](DiagramSymbol *kpi, int x0, int y0) { drawRelatives(kpi, x0, y0, true); });
}

void frmKPIRel::showParents()
{
    // Parents are numbered from a range of their own, set before the selection is checked.
    lgChildID = 5000000;
    relatedItems([this] { ShowInfo(QStringLiteral("You can only show KPI links using this modelling pad!"), this); },
                 [this](DiagramSymbol *kpi, int x0, int y0) { drawRelatives(kpi, x0, y0, false); });
}

void frmKPIRel::showSponsor()
{
    relatedItems(
        [this] {
            refuseWith(this, QStringLiteral("You can only show sponsors for KPI symbols using this drawing pad!"),
                       MessageIcon::None);
        },
        [this](DiagramSymbol *kpi, int x0, int y0) {
            // A KPI without a sponsor adds nothing and gives no message.
            const std::optional<KpiPlanSponsor> sponsor = KpiPlanStore::sponsor(kpi->text());
            if (!sponsor)
                return;
            ++lgChildID;
            DiagramSymbol *s = addSymbol(QStringLiteral("Generic Rectangle"), sponsor->text, QString::number(lgChildID),
                                         lgChildID, y0, place(x0 - 240));
            // Only a sponsor that is a department brings colours, and a colour of zero or less
            // leaves the symbol's own.
            if (s && sponsor->isDepartment) {
                if (sponsor->textColour > 0)
                    s->setTextColor(qint32(sponsor->textColour));
                if (sponsor->backColour > 0)
                    s->setBackColor(qint32(sponsor->backColour));
            }
            ++LgKPIRelID;
            addLink(kpi, s, sponsor->text, kLinkClass,
                    trimSpaces(kpi->text()) + trimSpaces(sponsor->text) + QStringLiteral("?"), LgKPIRelID);
        });
}

void frmKPIRel::showUsers()
{
    relatedItems(
        [this] {
            refuseWith(this, QStringLiteral("You can only show KPI Links using this modelling pad!"),
                       MessageIcon::Information);
        },
        [this](DiagramSymbol *kpi, int x0, int y0) {
            int x = x0;
            int y = y0;
            int column = 1;
            // Users run down a column 320 right of the KPI. With the KPI at top 400 the first four
            // stand at 400, 480, 560 and 640, and the fifth starts the next column at 240. A row
            // taken off gets no symbol or link but still moves y on, leaving a gap.
            for (const KpiPlanUser &u : KpiPlanStore::users(kpi->text())) {
                if (!u.rowTakenOff) {
                    DiagramSymbol *s = nullptr;
                    // A user that is not to be drawn still gets a link; with no symbol to hand
                    // over, addLink looks for one bearing the department's name.
                    if (u.drawn) {
                        ++lgChildID;
                        s = addSymbol(QStringLiteral("Generic RoundRect"), u.department, QString::number(lgChildID),
                                      lgChildID, y, place(x + 320));
                        if (s && u.textColour > 0)
                            s->setTextColor(qint32(u.textColour));
                        if (s && u.backColour > 0)
                            s->setBackColor(qint32(u.backColour));
                    }
                    ++LgKPIRelID;
                    addLink(kpi, s, u.department, QStringLiteral("Used By"),
                            trimSpaces(kpi->text()) + trimSpaces(u.department), LgKPIRelID);
                    ++column;
                }
                // Columns of four, each further one 160 right and 160 higher.
                if (column == 5) {
                    x = place(x + 160);
                    y = place(y - 400);
                    column = 1;
                } else {
                    y = place(y + 80);
                }
            }
        });
}

void frmKPIRel::showProcesses()
{
    lgChildID = 100000;
    ++lgEntCtr;
    relatedItems(
        [this] {
            refuseWith(this, QStringLiteral("You can only show KPI Links using this modelling pad!"),
                       MessageIcon::Information);
        },
        [this](DiagramSymbol *kpi, int x0, int y0) {
            // Starts 440 left of the KPI so that the row spreads to both sides, or at 240 when
            // that would fall below 80. A KPI at 800 gives 360 and a first process at 440; one at
            // 500 gives 60, so 240 is used and the first stands at 320.
            int x = x0 - 440 < 80 ? 240 : x0 - 440;
            int y = place(y0 + 240);
            int inRow = 0;
            for (const QString &process : KpiPlanStore::processes(kpi->text())) {
                // Symbol and link each take a number from the same counter, two apart. From 11,
                // the first process gets 13 and its link 15, the next 17 and 19.
                lgEntCtr += 2;
                lgChildID += 2;
                x = place(x + 80);
                DiagramSymbol *s = addSymbol(QStringLiteral("Process"), process, process, lgEntCtr, y, x);
                lgEntCtr += 2;
                addLink(kpi, s, process, kLinkClass, QString::number(lgEntCtr) + trimSpaces(process), lgEntCtr);
                if (++inRow == 5) {
                    y = place(y + 80);
                    x = place(x - 320);
                    inRow = 0;
                }
            }
        });
}

// --- Saving, clearing and link removal

bool frmKPIRel::SaveKPIs()
{
    if (!session().isWritable())
        return false;
    // The result names symbols and links by their position in these two lists, so they are taken
    // once and used to the end instead of being read again from the drawing.
    const QList<DiagramSymbol *> drawn = idoKPIRel->symbols();
    QHash<const DiagramSymbol *, int> index;
    QList<KpiPlanSymbol> symbols;
    symbols.reserve(drawn.size());
    for (DiagramSymbol *s : drawn) {
        index.insert(s, int(symbols.size()));
        symbols.append({s->className(), s->text(), s->userName(), s->userId(), s->drawnFrom()});
    }
    // Link ends are given as positions in the symbol list, with -1 for an end that is not in it.
    const QList<DiagramLink *> drawnLinks = idoKPIRel->links();
    QList<KpiPlanLink> links;
    for (const DiagramLink *l : drawnLinks)
        links.append({index.value(l->source(), -1), index.value(l->destination(), -1), l->isDrawnFromRow()});
    KpiPlanSaveResult result;
    try {
        result = KpiPlanStore::save(symbols, links);
    } catch (const std::exception &) {
        unexpectedError();
        return false;
    }
    // Goes before the marks below, which are taken from each symbol's text as it then stands.
    keepSavedNames(drawn, result.renamed);
    // What the model now holds is what the next save checks against.
    for (int i : std::as_const(result.held))
        drawn.at(i)->markDrawnFrom(trimSpaces(drawn.at(i)->text()));
    for (int k : std::as_const(result.linksHeld))
        drawnLinks.at(k)->markDrawnFromRow();
    // What another user took away leaves the plan as a redraw would leave it (nor is it printed).
    for (int i : std::as_const(result.gone))
        idoKPIRel->removeSymbol(drawn.at(i));
    // What was left unsaved is still to save: closing asks.
    if (!result.unsaved.isEmpty() || !result.goneSince.isEmpty())
        markUnsaved();
    if (!result.goneSince.isEmpty())
        ShowInfo(goneSinceDrawnText(result.goneSince, QStringLiteral("KPI information plan")), this);
    return true;
}

// Stops with the plan untouched when settleChanges does not agree. Otherwise the key flag is reset
// too, so that the next KPI named draws a new title and key.
void frmKPIRel::clearPlan()
{
    if (!settleChanges())
        return;
    lgEntCtr = 1;
    // Clearing raises no link event: no link row is marked.
    idoKPIRel->clear();
    boolKeyDrawn = false;
    m_changed = false;
    ShowStartButtons();
}

// Passes a link's removal on to the model by the source's class and both texts. A link lacking an
// end, or a read-only model, changes nothing there, and a failure is dropped without a message.
void frmKPIRel::linkDeleted(DiagramLink *link)
{
    try {
        if (!link || !session().isWritable() || !link->source() || !link->destination())
            return;
        KpiPlanStore::flagLinkDeleted(link->source()->className(), link->source()->text(), link->destination()->text());
    } catch (const std::exception &) {
    }
}

// --- Right-click

void frmKPIRel::nameKpi(DiagramSymbol *symbol, const QString &keyWord)
{
    // Closed without a choice: the symbol stays blank and nothing is drawn.
    const QString chosen = frmRecordSelect::chooseRecord(QStringLiteral("kpis"), keyWord, this);
    if (chosen.isEmpty())
        return;
    // The picker offers KPIs the model holds: naming leaves nothing to save.
    symbol->setText(chosen);
    symbol->markDrawnFrom(chosen);
    strEntityName = chosen;
    SetSymbolPicture(symbol->userId(), chosen, keyWord);
    if (!keyWord.startsWith(QLatin1String("Spare"))) {
        // The numbers are taken whether or not there is a picture to show, so a KPI without a
        // status only leaves a gap in the ids.
        lgEntCtr += 3;
        const QString picture = KpiPlanStore::statusPicture(chosen);
        // The dot is 20 by 20 and stands 100 beyond the symbol's right edge: an edge at 480 puts
        // it at 580. An edge beyond 32667 makes place throw.
        if (!picture.isEmpty()) {
            DiagramSymbol *dot = addSymbol(QStringLiteral("dashboard"), QStringLiteral("."),
                                           chosen + QStringLiteral("RR"), lgEntCtr, symbol->top(),
                                           place(qint64(symbol->right()) + 100), 20, 20);
            if (dot) {
                dot->setGraphic(picture);
                dot->setStretchBitmap(true);
            }
        }
    }
    // strKeyDept must be set before the key is drawn, because the heading is built from it. Later
    // namings leave title and key alone.
    if (!boolKeyDrawn) {
        strKeyDept = chosen;
        DrawDiagramKey();
        boolKeyDrawn = true;
    }
}

// Works on the symbol rightClickedSymbol gives for the button, not on the one passed in. A KPI
// with only blanks for text is named; one with a name gets its menu, as do departments and
// processes. Other classes do nothing.
void frmKPIRel::entityClick(DiagramSymbol *, int button)
{
    DiagramSymbol *symbol = rightClickedSymbol(button);
    if (!symbol)
        return;
    try {
        const QString cls = symbol->className();
        const QString keyWord = perspectiveOfSymbolClass(cls);
        if (!keyWord.isEmpty()) {
            if (trimSpaces(symbol->text()).isEmpty())
                nameKpi(symbol, keyWord);
            else
                ShowKPIPopup(symbol->text(), this);
        } else if (cls == QLatin1String("Generic RoundRect") || cls == QLatin1String("Generic Rectangle")
                   || cls == QLatin1String("Parent Dept")) {
            ShowDeptPopup(symbol->text(), this);
        } else if (cls == QLatin1String("Process")) {
            ShowProcessPopup(symbol->text(), this);
        }
    } catch (const std::exception &) {
        unexpectedError();
    }
    setDefaultMousePointer();
}

// Opens the details of the selected link. From a KPI only a link to another KPI has a window, so
// links to a sponsor, user or process open nothing. A link whose source class does not start with
// "KPI" goes to the department relation window.
void frmKPIRel::linkClick(DiagramLink *, int button)
{
    if (button != DiagramRightButton)
        return;
    // A failure is reported and the program goes on.
    try {
        const DiagramLink *link = idoKPIRel->selectedLink();
        if (!link || !link->source() || !link->destination())
            return;
        const QString source = link->source()->text();
        const QString destination = link->destination()->text();
        if (link->source()->className().left(3) == QLatin1String("KPI")) {
            if (link->destination()->className().left(3) != QLatin1String("KPI"))
                return;
            openDetailWindow(QStringLiteral("frmKPILink"), {source, destination});
        } else {
            openDetailWindow(QStringLiteral("frmDeptRelShow"), {source, destination});
        }
    } catch (const std::exception &) {
        unexpectedError();
    }
}

// --- View and output

bool frmKPIRel::printPlan(QPrinter &printer)
{
    return printChartDrawing(idoKPIRel, printer,
                             QStringLiteral("There was an unexpected printer error, please E Mail us with a fault "
                                            "quoting error code: "));
}

} // namespace zerv
