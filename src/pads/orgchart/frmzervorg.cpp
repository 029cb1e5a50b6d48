/*
 * Runs the organisation chart pad: it builds the controls, draws the chart from the model through
 * m_drawing, and lets the user add, link, delete and save symbols. New symbols and links stay on
 * the chart, with m_changed set, until saveChart writes them and redraws from the model; deletions
 * act on the model as they happen. Clearing and closing first go through settleChanges, which
 * offers that save. The layer check boxes decide what is drawn and are kept in the settings
 * between openings. In a read-only model the editing buttons are hidden again after each drawing.
 */
#include "pads/orgchart/frmzervorg.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/longaction.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/scrollingcolumn.h"
#include "forms/scrollpad.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "forms/taborder.h"
#include "forms/windowframe.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "pads/orgchart/orgchartdelete.h"
#include "pads/orgchart/orgchartsave.h"
#include "pads/padshared.h"
#include "platform/dberror.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include <limits>
#include <optional>

namespace zerv {

namespace {

const QString kTableStatus = QStringLiteral("Current Table: Departments (Organisation Model) ");
const char kISITLibrary[] = "halverntnisit.dll";
const char kStakeholderLibrary[] = "halvernTNStakeholder.dll";

// One row ties a layer to its check box, its button and its settings key; building, loading and
// saving the switches all walk the same table. The position of a row also sets its cell in the
// grid and its place in the Tab order.
struct LayerSwitch
{
    OrgLayer layer;
    const char *box;
    const char *caption;
    const char *button;
    const char *buttonCaption;
    const char *key; // the setting; nullptr: not read at opening
};

// In the order LoadLayerSwitches reads them.
const LayerSwitch kSwitches[] = {
    {OrgLayer::Stakeholders, "chkStakeholder", "Stakeholder", "cmdShowStakeholders", "st", "ShowStakeholders"},
    {OrgLayer::Informal, "chkIntComms", "Int Comms", "cmdShowInternalComms", "", "ShowInternalComms"},
    {OrgLayer::Suppliers, "chkZervOrgGrid", "Suppliers", "cndShowSuppliers", "", "ShowGrid"},
    {OrgLayer::SubDepts, "chkSubDept", "Sub Dept", "BtnEnh1", "sd", "ShowSubDept"},
    {OrgLayer::Purposes, "chkPurpose", "Purpose", "cmdShowPurpose", "", "ShowPurpose"},
    {OrgLayer::Committees, "chkCommittee", "Committee", "cmdShowCommittee", "", "ShowCommittee"},
    {OrgLayer::ISIT, "chkIT", "IT", "btnShowIT", "IT", "ShowIT"},
    {OrgLayer::TextNotes, "chkText", "Text", "cmdShowText", "", "Text"},
};

// A layer without a row gets the first row, so the reference returned is valid in every case.
const LayerSwitch &switchOf(OrgLayer layer)
{
    for (const LayerSwitch &s : kSwitches) {
        if (s.layer == layer)
            return s;
    }
    return kSwitches[0];
}

// The buttons HideEditTools hides and ShowEditTools shows; those after the first five are the
// editing buttons, kept hidden while the chart cannot be edited.
const QStringList kEditTools = {"cmdClear",     "cmdPrint",        "cmdClip",    "cmdZoomIn",
                                "cmdZoomOut",   "cmdSave",         "cmdAddInt",  "cmdAddExt",
                                "cmdAddLat",    "cmdAddHeirarchy", "cmdAddText", "cmdAddInformal",
                                "cmdCommittee", "cmdStakeholder",  "cmdPurpose", "cmdISIT"};

// The add buttons: the class and placeholder of the symbol each adds, its size, the counter's step
// and the pieces of its assistance note.
struct AddMember
{
    const char *button;
    // A reference, not a copy: the string named in a row must live as long as the table.
    const QString &className;
    const char *text;
    int width;
    int height;
    // Added to lgOrgEntCtr before the symbol is placed, and the sum becomes the symbol's user id.
    // With the counter at 5, a new Dept gets 6 and a new Sub Dept gets 105.
    int step;
    const char *opening;
    const char *buttonLine;
    const char *closing;
};

// The button name is the key of each row: buildControls connects the buttons by it, and addBelow
// and assistanceNote find their row by it. A new kind of symbol needs a row here and a button of
// the same name.
const AddMember kAddMembers[] = {
    {"cmdAddInt", OrgClass::Department, "New Dept (Internal)", 80, 80, 1,
     "To addd a new Department or Organisation Element you must first ", "activate the <Dept> button. ",
     "A new Department symbol will be displayed below the highlighted one. "},
    {"cmdAddExt", OrgClass::Supplier, "New Dept (External)", 80, 40, 1,
     "To addd a new Service Provider or Supplier you must first ", "activate the <Supplier> button. ",
     "A new standard Supplier symbol will be displayed below the highlighted one. "},
    {"cmdAddLat", OrgClass::SubBranch, "New Dept (Internal Sub Branch)", 160, 40, 100,
     "To addd a new Internal Sub Department you must first ", "activate the <Sub Dept> button. ",
     "A new standard Internal Sub Department symbol will be displayed below the highlighted one. "},
    {"cmdStakeholder", OrgClass::Stakeholder, "New Stakeholder", 80, 40, 1, "To addd a new Stakeholder you must first ",
     "activate the <Stakeholder> button. ", "A new Stakeholder symbol will be displayed below the highlighted one. "},
    {"cmdPurpose", OrgClass::Purpose, "New Dept (Purpose)", 80, 40, 1,
     "To addd a new What If or Purpose symbol you must first ", "activate the <Purpose> button. ",
     "A new Purpose symbol will be displayed below the highlighted one. "},
    {"cmdCommittee", OrgClass::Committee, "New Committee", 80, 40, 1, "To addd a new Committee you must first ",
     "activate the <Committee> button. ", "A new Committee symbol will be displayed below the highlighted one. "},
    {"cmdISIT", OrgClass::ISIT, "New ISIT System", 120, 80, 1, "To addd a new IS/IT System you must first ",
     "activate the <IS/IT System> button. ", "A new IS/IT symbol will be displayed below the highlighted one. "},
};

// A column of the pad's buttons within its outline.
class OutlineFrame : public QWidget
{
public:
    OutlineFrame(const QString &name, const QColor &border, QWidget *parent)
        : QWidget(parent)
        , m_border(border)
    {
        setObjectName(name);
        markAsFrame(this);
        auto *inner = new QVBoxLayout(this);
        // The margin keeps the buttons clear of the outline, which paintEvent draws on this same
        // widget.
        inner->setContentsMargins(4, 4, 4, 4);
        inner->setSpacing(2);
    }
    // The cast holds because the constructor installs a QVBoxLayout; giving the frame another kind
    // of layout would break it.
    QVBoxLayout *column() const { return static_cast<QVBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *) override { drawRoundedOutline(this, m_border); }

private:
    QColor m_border;
};

// Null for a name that has no row, which both callers test before using the result.
const AddMember *addMember(const QString &button)
{
    for (const AddMember &m : kAddMembers) {
        if (button == QLatin1String(m.button))
            return &m;
    }
    return nullptr;
}

// The classes for which a right click opens the department pop-up. Committees, stakeholders and
// IS/IT systems have their own branches in entityClick.
bool isDepartmentSymbol(const QString &className)
{
    return className == OrgClass::Department || className == OrgClass::Supplier || className == OrgClass::SubBranch
           || className == OrgClass::Purpose || className == OrgClass::Head;
}

} // namespace

frmZervOrg::frmZervOrg(QWidget *parent)
    : QWidget(parent)
    , m_drawing(nullptr)
{
    setObjectName(QStringLiteral("frmZervOrg"));
    setFormTag(this, QStringLiteral("OrgChart"));
    setWindowTitle(QStringLiteral("Travonel, Organisation Pad"));
    setFixedBorder(this);
    whenBroughtToFront(this, [this] { onActivated(); });
    buildControls();
    // The drawing works on the chart and the tree, which exist only after buildControls, so it
    // replaces the empty one made in the initialiser list. The lambdas connected earlier capture
    // this pad and read m_drawing when they run, so they reach the new one.
    m_drawing = OrgChartDrawing(idoOrg, pvtOrg);

    // The load.
    ApplyScreenSettings(this);
    SetToolTips();
    m_drawing.lgOrgEntCtr = 1;
    RecordHandle &rs = session().rsDepartments;
    // The record handle belongs to the session and is shared, so its index is remembered here and
    // put back by closePad. A closed handle leaves an empty string.
    strSavedDeptIndex = rs.isOpen() ? rs.index() : QString();
    SetTableStatus(kTableStatus);
    // These flags hold -1 for yes and 0 for no. While they are nonzero, deleting an informal link
    // or a text note on the chart also changes the model; see relationDeleted and
    // entityDeleteRequest.
    m_drawing.boolCommsDeleteToModel = -1;
    m_drawing.boolNoteDeleteToModel = -1;
    // The tools start hidden and come back through DrawOrgChart, which shows them when the drawing
    // succeeds.
    HideEditTools();
    session().strParentProcess = QStringLiteral("Global");
    setMenuSwimLaneShown(false);
    setOpeningSize(this, 11400, 7600);
    setOpeningPlace(this, OpeningPlace::TopLeft);
    setBackColour(this, QColor(0xC0, 0xC0, 0xC0));

    idoOrg->clear();
    m_boxes.value(OrgLayer::Purposes)->setChecked(false);
    setChartDisplayOptions(idoOrg, 1);
    loadChartPalette(idoOrg, DiagramPalette::MainFileName);
    // A read-only model is only viewed.
    idoOrg->setReadOnly(!session().isWritable());
    // Cleared before the switches are loaded, because a check box that changes there runs
    // onLayerBox, and so switchLayer, while the chart has not been drawn yet.
    m_drawing.boolLayerRemoval = 0;
    LoadLayerSwitches();
    // A layer button's caption shows whole beside its state colour, in the user's screen font.
    for (EnhancedButton *show : std::as_const(m_showButtons))
        show->setFixedWidth(qMax(show->width(), show->minimumSizeHint().width()));
    // Has to follow LoadLayerSwitches: the layers to draw are read from the check boxes.
    DrawOrgChart();
    m_drawing.DeselectAllEntities();
    if (!session().isWritable())
        HideEditTools();
    m_drawing.FocusOrgHead();
    m_drawing.DeselectAllEntities();
}

// The check boxes are child widgets, which the QWidget destructor deletes after this body, so
// their states can still be read here.
frmZervOrg::~frmZervOrg()
{
    // A pad that goes without its Close still stores its switches.
    if (!m_saved)
        SaveLayerSwitches();
}

void frmZervOrg::buildControls()
{
    idoOrg = new DiagramControl(this);
    idoOrg->setObjectName(QStringLiteral("idoOrg"));
    pvtOrg = makePadTree(this);

    // Files each button in m_buttons under its name. Later code looks buttons up by that name, and
    // an unknown name yields a null pointer, so a renamed button must be renamed in the tables and
    // connections too.
    const auto button = [this](const QString &name, const QString &caption) {
        return addPadButton(m_buttons, name, caption, this);
    };

    // Right-hand column: zoom, scroll pad, add and link buttons, the zoom, add and link buttons
    // each within their outline.
    auto *right = new QVBoxLayout;
    auto *zoom = new OutlineFrame(QStringLiteral("shpZoom"), palette().color(QPalette::Dark), this);
    auto *adds = new OutlineFrame(QStringLiteral("shpAdd"), QColor(0x80, 0, 0), this);
    auto *links = new OutlineFrame(QStringLiteral("shpLinks"), QColor(0xFF, 0, 0), this);
    for (const auto &[name, caption] : {std::pair{"cmdZoomIn", "In"}, {"cmdZoomOut", "Out"}}) {
        EnhancedButton *b = button(name, caption);
        // The designed width is a minimum: a caption that needs more room in the user's font
        // widens the button.
        b->setFixedWidth(qMax(twipsToPixels(495), b->minimumSizeHint().width()));
        zoom->column()->addWidget(b);
    }
    PVMultiBtn1 = makeScrollPad(idoOrg, this);
    // The scroll pad brings its own buttons, so the pad's event filter is installed on them here;
    // through it F1 on one of them reaches OnHelp.
    for (QToolButton *b : PVMultiBtn1->findChildren<QToolButton *>())
        b->installEventFilter(this);
    // The zoom buttons stand beside the scroll pad, as designed: stacked, the column would be too
    // tall for the pad's height under a usual screen font, and would scroll.
    auto *zoomRow = new QHBoxLayout;
    zoomRow->setSpacing(2);
    zoomRow->addWidget(zoom, 0, Qt::AlignTop);
    zoomRow->addWidget(PVMultiBtn1, 0, Qt::AlignTop);
    right->addLayout(zoomRow);
    for (const auto &[name, caption] : {std::pair{"cmdAddInt", "&Dept"},
                                        {"cmdAddExt", "Supplier"},
                                        {"cmdAddLat", "Sub Dept"},
                                        {"cmdStakeholder", "Stakeholder"},
                                        {"cmdPurpose", "Purpose"},
                                        {"cmdCommittee", "Committee"}})
        adds->column()->addWidget(button(name, caption));
    right->addWidget(adds);
    for (const auto &[name, caption] : {std::pair{"cmdAddHeirarchy", "Std Link"}, {"cmdAddInformal", "Inf Link"}})
        links->column()->addWidget(button(name, caption));
    right->addWidget(links);
    for (const auto &[name, caption] : {std::pair{"cmdAddText", "Text"}, {"cmdISIT", ""}})
        right->addWidget(button(name, caption));
    m_buttons.value("cmdISIT")->setIcon(QIcon(QDir(programFolder()).filePath("images/comp02.bmp")));
    // Hidden, the Stakeholder and IS/IT buttons (their module missing) and Text leave no gap, so
    // that the pad keeps its designed height.
    for (const char *name : {"cmdStakeholder", "cmdAddText", "cmdISIT"}) {
        QSizePolicy policy = m_buttons.value(name)->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        m_buttons.value(name)->setSizePolicy(policy);
    }
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(pvtOrg);
    middle->addWidget(idoOrg, 1);
    // Too short for its buttons under a taller screen font, the column scrolls: the pad keeps its
    // size, and its command row its place whichever buttons show.
    middle->addWidget(new ScrollingColumn(right, this));

    // Bottom: the demonstration and the layer switches (two to a row) under the tree, the command
    // row under the drawing and Close at the right, under the add buttons.
    auto *layers = new QGridLayout;
    Label2 = new QLabel(QStringLiteral("Model Layer Options"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setAlignment(Qt::AlignCenter);
    layers->addWidget(Label2, 0, 0, 1, 2);
    layers->setVerticalSpacing(2);
    int column = 0;
    for (const LayerSwitch &s : kSwitches) {
        auto *box = new QCheckBox(QString::fromLatin1(s.caption), this);
        box->setObjectName(QString::fromLatin1(s.box));
        m_boxes.insert(s.layer, box);
        EnhancedButton *show = makeButton(QString::fromLatin1(s.button), QString::fromLatin1(s.buttonCaption), this);
        // As high as designed, so that four rows of switches fit under the tree.
        show->setFixedSize(twipsToPixels(255) + 6, twipsToPixels(255) + 2);
        m_showButtons.insert(s.layer, show);
        auto *cell = new QHBoxLayout;
        cell->addWidget(show);
        cell->addWidget(box);
        // The variable counts switches, not grid columns. Row 0 holds the heading and two switches
        // share a row, so the fifth switch, counted 4, lands in row 1 + 4 / 2 = 3, column 0.
        layers->addLayout(cell, 1 + column / 2, column % 2);
        ++column;
        // Connected to toggled and not to clicked, so a change made in code, as in toggleLayer,
        // clearChart or LoadLayerSwitches, switches the layer just as a click on the box does.
        connect(box, &QCheckBox::toggled, this, [this, layer = s.layer](bool on) { onLayerBox(layer, on); });
        connect(show, &QPushButton::clicked, this, [this, layer = s.layer] { toggleLayer(layer); });
    }
    // The IS/IT layer is worked from its button alone. The hidden box still holds the state that
    // shownLayers and SaveLayerSwitches read.
    m_boxes.value(OrgLayer::ISIT)->hide();
    // The switches under their heading are one block: Tab goes through them before the commands.
    QList<QWidget *> block;
    // Lists button and box of each switch in table order, the order in which they stand on screen,
    // for readTogether.
    for (const LayerSwitch &s : kSwitches)
        block << m_showButtons.value(s.layer) << m_boxes.value(s.layer);
    readTogether(block);

    auto *bottom = new QHBoxLayout;
    EnhancedButton *movie = button("cmdViewMovie", "");
    movie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bottom->addWidget(movie);
    bottom->addLayout(layers);
    QList<PadCommandRow::Place> places;
    for (const auto &[name, caption, x] : {std::tuple{"cmdDraw", "Draw", 3480},
                                           {"cmdClear", "Clear", 4440},
                                           {"cmdSave", "&Save", 5400},
                                           {"cmdPrint", "&Print", 6345},
                                           {"cmdClip", "Scr Shot", 7290},
                                           {"cmdQuit", "Close", 10560}})
        places.append({button(name, caption), twipsToPixels(x)});
    // When the layer switches take more room than designed, the first five move along together;
    // Close stands under the add buttons.
    auto *commands = new PadCommandRow(this, places, twipsToPixels(11610 - 10560));
    commands->setObjectName(QStringLiteral("shpCommands"));
    // The row stands level with the first row of switches, under their heading.
    auto *commandArea = new QVBoxLayout;
    commandArea->addSpacing(twipsToPixels(6960 - 6600) - 4);
    commandArea->addWidget(commands);
    commandArea->addStretch();
    bottom->addLayout(commandArea, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_buttons.value("cmdDraw"), &QPushButton::clicked, this, &frmZervOrg::DrawOrgChart);
    connect(m_buttons.value("cmdClear"), &QPushButton::clicked, this, &frmZervOrg::clearChart);
    connect(m_buttons.value("cmdClip"), &QPushButton::clicked, this, &frmZervOrg::screenShot);
    connect(m_buttons.value("cmdPrint"), &QPushButton::clicked, this, &frmZervOrg::printCommand);
    connect(m_buttons.value("cmdQuit"), &QPushButton::clicked, this, &frmZervOrg::closePad);
    connect(m_buttons.value("cmdViewMovie"), &QPushButton::clicked, this, &frmZervOrg::viewDemonstration);
    connect(m_buttons.value("cmdZoomIn"), &QPushButton::clicked, this, [this] { m_drawing.zoomButton(DiagramZoomIn); });
    connect(m_buttons.value("cmdZoomOut"), &QPushButton::clicked, this,
            [this] { m_drawing.zoomButton(DiagramZoomOut); });
    connect(idoOrg, &DiagramControl::zoomRequested, this, [this](int code) { m_drawing.zoomRequest(code); });
    connect(idoOrg, &DiagramControl::wheelTurned, this,
            [this](int delta, int keyState) { m_drawing.wheelTurned(delta, keyState); });
    // The counter moves on by one for each symbol the control reports as added, besides the step
    // that addBelow or addTextNote takes itself.
    connect(idoOrg, &DiagramControl::symbolAdded, this, [this] { ++m_drawing.lgOrgEntCtr; });
    // An add button ends the drawing of links a link button began.
    for (const AddMember &m : kAddMembers)
        connect(m_buttons.value(QString::fromLatin1(m.button)), &QPushButton::clicked, this,
                [this, name = QString::fromLatin1(m.button)] {
                    idoOrg->setLinkDrawing(false);
                    addBelow(name);
                });
    connect(m_buttons.value("cmdAddText"), &QPushButton::clicked, this, [this] {
        idoOrg->setLinkDrawing(false);
        addTextNote();
    });
    connect(m_buttons.value("cmdAddHeirarchy"), &QPushButton::clicked, this,
            [this] { setLinkMode(OrgClass::Structure); });
    connect(m_buttons.value("cmdAddInformal"), &QPushButton::clicked, this, [this] { setLinkMode(OrgClass::Informal); });
    // The link button in force stays down while its links are drawn.
    for (const char *name : {"cmdAddHeirarchy", "cmdAddInformal"})
        m_buttons.value(name)->setCheckable(true);
    // Covers the ways drawing ends without a link button, such as an add button or Escape: the
    // control reports the change and the button that was down comes up.
    connect(idoOrg, &DiagramControl::linkDrawingChanged, this, &frmZervOrg::showLinkMode);
    connect(m_buttons.value("cmdSave"), &QPushButton::clicked, this, &frmZervOrg::saveChart);
    connect(idoOrg, &DiagramControl::symbolClicked, this, &frmZervOrg::entityClick);
    connect(idoOrg, &DiagramControl::linkClicked, this, &frmZervOrg::relationClick);
    connect(idoOrg, &DiagramControl::symbolDeleteRequested, this, &frmZervOrg::entityDeleteRequest);
    connect(idoOrg, &DiagramControl::linkDeleted, this, &frmZervOrg::relationDeleted);
    // The watcher sets the same flag that the add methods set by hand. DrawOrgChart clears it, and
    // settleChanges decides by it whether there is something to ask.
    watchPadChanges(idoOrg, this, [this] { m_changed = true; });
    // A double-click with the left button expands the node; with another button it focuses the
    // node instead.
    connect(pvtOrg, &PadTree::nodeDoubleClicked, this, [this](QTreeWidgetItem *node, Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            m_drawing.expandTreeNode(node);
        else
            m_drawing.focusTreeNode(node);
    });
}

void frmZervOrg::SetToolTips()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString chartTip = QStringLiteral(
                                 "To highlight an item, move the system cursor over a symbol and left click ")
                             + crlf + crlf + "To add a new symbol, highlight, then left click on one of" + crlf
                             + "the add symbol buttons on the right hand side of the drawing area." + crlf + crlf
                             + "To rename an item, highlight then double left click." + crlf + crlf
                             + "To view symbol menu options, highlight, then right click." + crlf;
    const QString treeTip = padTreeNotesTip();
    QList<std::pair<QWidget *, QString>> tips{{idoOrg, chartTip}};
    // Paired with widgets by object name, so both the pad's buttons and the layer buttons made
    // from kSwitches can stand in one list.
    const std::pair<const char *, const char *> buttons[] = {
        {"cmdQuit", "Left click to close down screen"},
        {"cmdPrint", "Left click to print diagram"},
        {"cmdClear", "Left click to clear drawing area."},
        {"cmdDraw", "Left click to draw organisation structure."},
        {"cmdSave", "Left click to save diagram."},
        {"cmdClip", "Left click to use screen capture utility."},
        {"cmdZoomIn", "Left click to Zoom In."},
        {"cmdZoomOut", "Left click to Zoom Out."},
        {"cmdViewMovie", "Left click to view on line demo."},
        {"BtnEnh1", "Left click to toggle sub department symbols."},
        {"cmdShowStakeholders", "Left click to toggle stakeholder symbols."},
        {"cmdShowInternalComms", "Left click to toggle informal/internal communication links."},
        {"cmdShowCommittee", "Left click to toggle committee symbols."},
        {"cmdShowPurpose", "Left click to toggle purpose symbols."},
        {"cndShowSuppliers", "Left click to toggle Supplier symbols."},
        {"cmdShowText", "Left click to toggle text symbols."},
        {"cmdAddInt", "Left click to insert new Dept below highlighted symbol."},
        {"cmdAddExt", "Left click to insert new Supplier below highlighted symbol."},
        {"cmdAddLat", "Left click to insert new Sub Dept below highlighted symbol."},
        {"cmdStakeholder", "Left click to insert new Stakeholder below highlighted symbol."},
        {"cmdPurpose", "Left click to insert new Purpose below highlighted symbol."},
        {"cmdCommittee", "Left click to insert new Committee below highlighted symbol."},
        {"cmdAddText", "Left click to insert new text box below highlighted symbol."},
        {"cmdAddHeirarchy", "Left click to toggle standard links."},
        {"cmdAddInformal", "Left click to toggle informal links."},
        {"cmdISIT", "Left click to add an IS/IT System symbol."},
    };
    // findChild gives null for a name no child carries, so each name here must match the object
    // name set in buildControls.
    for (const auto &[name, tip] : buttons)
        tips.append({findChild<QWidget *>(QString::fromLatin1(name)), QString::fromLatin1(tip)});
    tips.append({pvtOrg, treeTip});
    AttachBalloonTips(tips);
}

// --- Button states

void frmZervOrg::HideEditTools()
{
    // The zoom buttons stay in view because looking closer changes nothing; every other tool in
    // the list goes.
    for (const QString &name : kEditTools)
        m_buttons.value(name)->setVisible(name == "cmdZoomIn" || name == "cmdZoomOut");
    // Read-only, the pad keeps printing and the screen shot, which the loop has just hidden, and
    // loses Draw. Draw is not in kEditTools, so ShowEditTools does not bring it back.
    if (!session().isWritable()) {
        m_buttons.value("cmdDraw")->setVisible(false);
        m_buttons.value("cmdPrint")->setVisible(true);
        m_buttons.value("cmdClip")->setVisible(true);
    }
}

// Does not ask whether the model is writable; DrawOrgChart calls HideEditTools afterwards for a
// read-only one.
void frmZervOrg::ShowEditTools()
{
    for (const QString &name : kEditTools)
        m_buttons.value(name)->setVisible(true);
    // The loop has shown every tool, so the two that depend on a library are corrected after it.
    // In the other order the loop would show them again.
    m_buttons.value("cmdISIT")->setVisible(LibraryPresent(QString::fromLatin1(kISITLibrary)));
    const bool stakeholders = LibraryPresent(QString::fromLatin1(kStakeholderLibrary));
    m_buttons.value("cmdStakeholder")->setEnabled(stakeholders);
    m_buttons.value("cmdStakeholder")->setVisible(stakeholders);
}

// --- Drawing and the commands

OrgLayers frmZervOrg::shownLayers() const
{
    // Built afresh from the check boxes at each drawing, the hidden IS/IT box included, so no
    // second copy of the layer state has to be kept in step.
    OrgLayers layers;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        layers.setShown(it.key(), it.value()->isChecked());
    return layers;
}

void frmZervOrg::DrawOrgChart()
{
    // When the drawing reports failure the tools stay as they were: hidden at opening, or shown
    // from an earlier drawing.
    if (m_drawing.DrawOrgChart(shownLayers()))
        ShowEditTools();
    if (!session().isWritable())
        HideEditTools();
    // Comes last so that changes the control reports while the chart is being drawn do not count
    // as the user's.
    m_changed = false;
}

void frmZervOrg::clearChart()
{
    // False means that the chart must stay, so nothing has been touched up to this point.
    if (!settleChanges())
        return;
    m_changed = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Unticking a box runs onLayerBox, so these layers are switched off through m_drawing before
    // the rest of the chart is cleared.
    for (OrgLayer layer : {OrgLayer::Stakeholders, OrgLayer::Informal, OrgLayer::Suppliers, OrgLayer::SubDepts,
                           OrgLayer::Purposes, OrgLayer::Committees})
        m_boxes.value(layer)->setChecked(false);
    idoOrg->clear();
    m_drawing.ClearDeptTree();
    // The title and key are chart symbols too and went with the clearing, so they are drawn again.
    // The counter then restarts at 1, as at opening.
    m_drawing.DrawTitleAndKey();
    m_drawing.lgOrgEntCtr = 1;
    QApplication::restoreOverrideCursor();
    setDefaultMousePointer();
}

void frmZervOrg::screenShot()
{
    // While the flag is set, entityDeleteRequest returns before it reaches the model, so a symbol
    // removed during the capture keeps its record.
    copyPadDrawing(idoOrg, [this](bool capturing) { m_drawing.boolCapturing = capturing ? -1 : 0; });
}

bool frmZervOrg::printChart(QPrinter &printer)
{
    return printChartDrawing(idoOrg, printer,
                             QStringLiteral(
                                 "There was an unexpected printer error, please E Mail us with a fault quoting "));
}

void frmZervOrg::printCommand()
{
    // runPadPrint supplies the printer and calls back into printChart, which draws on whichever
    // printer it is given.
    runPadPrint(this, [this](QPrinter &printer) { return printChart(printer); });
}

void frmZervOrg::setPrinterChooser(PrinterChooser chooser)
{
    setPadPrinterChooser(std::move(chooser));
}

void frmZervOrg::closePad()
{
    if (!settleChanges())
        return;
    // Whatever the answer was, the question has been settled. With the flag cleared, closeEvent
    // does not put it a second time when the window closes.
    m_changed = false;
    SetTableStatus(QStringLiteral("Current Table: "));
    RecordHandle &rs = session().rsDepartments;
    if (rs.isOpen()) {
        try {
            // Puts back the index the shared handle had when the pad opened. A failure here is
            // passed over so that it cannot keep the pad from closing.
            rs.setIndex(strSavedDeptIndex);
        } catch (const std::exception &) {
        }
    }
    SaveFormPosition(this);
    closePadWindow(this);
}

void frmZervOrg::viewDemonstration()
{
    viewPadDemonstration(QStringLiteral("/demos/orgmodel/Organisation%20Modelling.htm"));
}

void frmZervOrg::OnHelp()
{
    openPadHelp(QStringLiteral("TNMainHelp.chm"));
}

void frmZervOrg::onActivated()
{
    SetTableStatus(kTableStatus);
    // Coming to the front restores the normal deletion flags. entityClick sets
    // boolCommsDeleteToModel to 0 before it opens the pop-up for a department, and this is where
    // link deletions begin to reach the model again.
    m_drawing.boolLayerRemoval = 0;
    m_drawing.boolCommsDeleteToModel = -1;
    m_drawing.boolNoteDeleteToModel = -1;
}

// --- Layer switches

void frmZervOrg::onLayerBox(OrgLayer layer, bool on)
{
    m_drawing.switchLayer(layer, on);
}

// Changing the box switches the layer through its toggled signal, so this method adds just the
// button's colour and the stored setting. The setting is written at once, while a click on the box
// itself is stored when the pad closes.
void frmZervOrg::toggleLayer(OrgLayer layer)
{
    QCheckBox *box = m_boxes.value(layer);
    const bool on = !box->isChecked();
    box->setChecked(on);
    m_showButtons.value(layer)->setStateColour(on ? 0 : 255);
    Settings::setValue("Data", QString::fromLatin1(switchOf(layer).key), on ? "True" : "False");
}

void frmZervOrg::LoadLayerSwitches()
{
    m_boxes.value(OrgLayer::ISIT)->hide();
    const auto load = [this](const LayerSwitch &s) {
        // A missing setting counts as "True", so a layer that was never stored opens shown. The
        // comparison is exact after trimming: a stored "yes" leaves informal links on and switches
        // any other layer off.
        const QString value = trimSpaces(Settings::value("Data", QString::fromLatin1(s.key), "True"));
        // Informal links stay on unless switched off in so many words.
        const bool on = s.layer == OrgLayer::Informal ? value != QLatin1String("False")
                                                      : value == QLatin1String("True");
        m_boxes.value(s.layer)->setChecked(on);
        m_showButtons.value(s.layer)->setStateColour(on ? 0 : 255);
    };
    for (const LayerSwitch &s : kSwitches) {
        // IS/IT depends on its library and is treated below; the text layer is not read at
        // opening, so its box keeps the unticked state it was built with.
        if (s.layer != OrgLayer::ISIT && s.layer != OrgLayer::TextNotes)
            load(s);
    }
    // Without the library the IS/IT setting is not read. The box then stays unticked as built, and
    // shownLayers does not ask for the layer.
    const bool isit = LibraryPresent(QString::fromLatin1(kISITLibrary));
    m_showButtons.value(OrgLayer::ISIT)->setVisible(isit);
    if (isit)
        load(switchOf(OrgLayer::ISIT));
}

void frmZervOrg::SaveLayerSwitches()
{
    for (const LayerSwitch &s : kSwitches) {
        if (s.layer != OrgLayer::TextNotes)
            Settings::setValue("Data", QString::fromLatin1(s.key),
                               m_boxes.value(s.layer)->isChecked() ? "True" : "False");
    }
    // Tells the destructor that the switches are stored, so a pad closed in the normal way does
    // not write them twice.
    m_saved = true;
}

void frmZervOrg::setMenuSwimLaneShown(bool shown)
{
    showSwimLaneNotesItem(shown);
}

// --- Events

void frmZervOrg::closeEvent(QCloseEvent *event)
{
    // Ignoring the event is what keeps the window open when the changes were not settled, for
    // example after a save that failed. The switches are stored after this point, when the close
    // is certain to go on.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    m_changed = false;
    SaveLayerSwitches();
    QWidget::closeEvent(event);
}

bool frmZervOrg::eventFilter(QObject *watched, QEvent *event)
{
    // F1 on a button opens the pad's help.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && qobject_cast<QAbstractButton *>(watched)) {
        OnHelp();
        // True ends the handling here, so the button does not see the key as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zerv

namespace zerv {

// --- Editing

QString frmZervOrg::assistanceNote(const QString &buttonName)
{
    const AddMember *m = addMember(buttonName);
    if (!m)
        return QString();
    const QString crlf = QStringLiteral("\r\n");
    QString note;
    // The Dept note begins directly with its own text; the other notes are headed by the guide's
    // title and an empty line.
    if (buttonName != QLatin1String("cmdAddInt"))
        note = QStringLiteral("Travonel User Guide") + crlf + crlf;
    return note + QString::fromLatin1(m->opening)
           + QStringLiteral("highlight an existing organisation element.  To highlight, click once ")
           + QStringLiteral("on an organisation element, you will see 6 black dots and a red line.  Then ")
           + QString::fromLatin1(m->buttonLine) + crlf + QString::fromLatin1(m->closing) + crlf;
}

// Places a new symbol of the button's kind below the one highlighted. The counter moves on before
// the highlight is checked, so a click that ends in the assistance note has still used up a
// number: from 7, a Dept click without a highlight leaves the counter at 8.
void frmZervOrg::addBelow(const QString &buttonName)
{
    const AddMember *m = addMember(buttonName);
    if (!m)
        return;
    // Added in 64 bits, because the sum could overflow the 32-bit counter. From 2147483600 a Sub
    // Dept step gives 2147483700, above the limit of 2147483647, and the method returns with the
    // counter unchanged.
    const qint64 next = qint64(m_drawing.lgOrgEntCtr) + m->step;
    if (next > std::numeric_limits<qint32>::max()) {
        setDefaultMousePointer();
        return;
    }
    m_drawing.lgOrgEntCtr = qint32(next);
    // Several highlighted symbols are refused like none, since the place of the new symbol is
    // taken from a single one.
    if (idoOrg->selectedSymbolCount() != 1) {
        timedMessageBox(QStringLiteral("User assistance note"), assistanceNote(buttonName), 4000,
                        MessageIcon::Information, this);
        return;
    }
    DiagramSymbol *highlighted = idoOrg->selectedSymbol();
    // Same left edge, 80 further down, which is the lower edge of a symbol 80 high. The largest
    // result accepted is 32767, so a highlighted symbol at 32688, giving 32768, adds nothing.
    const int top = highlighted->top() + 80;
    // Places pass to the chart as 16-bit numbers.
    if (top > std::numeric_limits<qint16>::max()) {
        setDefaultMousePointer();
        return;
    }
    DiagramSymbolDef def;
    def.className = m->className;
    def.text = QString::fromLatin1(m->text);
    def.userId = m_drawing.lgOrgEntCtr;
    def.left = highlighted->left();
    def.top = top;
    def.width = m->width;
    def.height = m->height;
    // Null when the symbol was not placed; the chart is then not marked as changed.
    DiagramSymbol *added = placePadSymbol(idoOrg, def);
    if (!added)
        return;
    m_changed = true;
    if (m->className == OrgClass::ISIT) {
        // The picture is set on the symbol after it is placed, not through the definition, so it
        // has to come after the null check.
        added->setGraphic(QDir(programFolder()).filePath(QStringLiteral("images/comp02.bmp")));
        added->setStretchBitmap(true);
    }
}

void frmZervOrg::addTextNote()
{
    // Testing for the exact maximum is enough, as the counter moves by just one here.
    if (m_drawing.lgOrgEntCtr == std::numeric_limits<qint32>::max()) {
        ShowInfo(QStringLiteral("There was an unexpected error saving data, please call ") + Support::onPhoneTight(),
                 this);
        return;
    }
    ++m_drawing.lgOrgEntCtr;
    // Unlike the other add buttons this one needs no highlight: without exactly one highlighted
    // symbol the note goes to the upper left corner.
    int left = 1;
    int top = 1;
    if (idoOrg->selectedSymbolCount() == 1) {
        DiagramSymbol *highlighted = idoOrg->selectedSymbol();
        left = highlighted->left();
        top = highlighted->top() + 80;
    }
    DiagramSymbolDef def;
    def.className = OrgClass::Text;
    def.text = QStringLiteral("New Text");
    def.userId = m_drawing.lgOrgEntCtr;
    def.left = left;
    def.top = top;
    def.width = 240;
    def.height = 120;
    // The flag follows a successful placement, so a refused note does not lead to a question about
    // saving.
    if (placePadSymbol(idoOrg, def))
        m_changed = true;
}

void frmZervOrg::setLinkMode(const QString &className)
{
    // The class is set before drawing is switched on, so that showLinkMode, which may run on that
    // change, already reads the new kind.
    idoOrg->setUserLinkClass(className);
    // A drag from one symbol onto another now draws that kind of link, until another add button
    // or Escape on the drawing.
    idoOrg->setLinkDrawing(true);
    // Needed besides the signal. Clicking a button that is already down unchecks it, and going
    // from one link kind to the other leaves drawing on, so neither need be reported as a change.
    // This call sets both buttons from the control's real state.
    showLinkMode();
}

void frmZervOrg::showLinkMode()
{
    const bool drawing = idoOrg->linkDrawing();
    const QString linkClass = idoOrg->userLinkClass();
    // With drawing off, both buttons come up whatever class the control still remembers. With
    // drawing on, the class decides which one is down.
    m_buttons.value("cmdAddHeirarchy")->setChecked(drawing && linkClass == OrgClass::Structure);
    m_buttons.value("cmdAddInformal")->setChecked(drawing && linkClass == OrgClass::Informal);
}

// Reads the chart, writes it to the model and draws it again from what was stored. False means
// nothing was saved, and settleChanges passes that answer on to its callers.
bool frmZervOrg::saveChart()
{
    if (!session().isWritable())
        return false;
    QList<ChartSymbol> symbols;
    QList<ChartLink> links;
    // The two lists outlive the save on purpose: after the redraw keepUnsaved compares them with
    // the result to find what has to go back on the chart.
    OrgChartSave::readChart(*idoOrg, symbols, links);
    ChartSaveResult result;
    // A long save (a first save renames every title holding "," or "&") counts the departments
    // saved, in the status bar and in the progress window, until the chart is drawn again.
    std::optional<LongAction> action(std::in_place, QStringLiteral("Saving the chart"), this);
    ChartSaveProgress progress;
    // Captures the progress window by reference, which holds because the window is declared first
    // and so outlives this callback.
    progress.report = [&action](int done, int total) {
        const QString text = QStringLiteral("Saving the chart: %1 of %2 departments").arg(done).arg(total);
        SetTableStatus(text);
        action->progress(done, total, text);
    };
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = OrgChartSave::save(symbols, links, windowTitle(), LibraryPresent(QString::fromLatin1(kISITLibrary)),
                                    progress);
        // Override cursors stack in Qt, so the one set above is taken off once here on success and
        // once in the handler on failure.
        QApplication::restoreOverrideCursor();
        SetTableStatus(kTableStatus);
    } catch (const std::exception &e) {
        // Nothing was written: the chart stays as the user drew it. What the model said (busy, a
        // full disk ...) is told as every other save tells it.
        QApplication::restoreOverrideCursor();
        SetTableStatus(kTableStatus);
        setDefaultMousePointer();
        // Ends the progress window before the message appears. On success it lives until the
        // method returns and so covers the redraw as well.
        action.reset();
        // A database error carries a reason worth showing to the user; any other exception gets
        // the general support text.
        ShowInfo(dynamic_cast<const DbError *>(&e)
                     ? QStringLiteral("The chart could not be saved: ") + failureReason(e)
                     : QStringLiteral("There was an unexpected error saving data, please call ")
                           + Support::onPhoneTight(),
                 this);
        return false;
    }
    // Written only when it changed: each write syncs the settings file, a wait on every save.
    if (!result.headName.isEmpty() && Settings::value("Org head", "Name") != result.headName)
        Settings::setValue("Org head", "Name", result.headName);
    // The order matters from here on. DrawOrgChart clears m_changed, so keepUnsaved has to follow
    // it: called earlier, its symbols would be drawn over and the mark for unsaved work lost.
    m_drawing.ClearDeptTree();
    SetMainCaption();
    DrawOrgChart();
    // What the save refused stays as the user drew it, still to be saved.
    if (OrgChartSave::keepUnsaved(*idoOrg, symbols, links, result))
        m_changed = true;
    return true;
}

// True when the caller may go on. clearChart, closePad and closeEvent each stop on false, leaving
// the chart as it is.
bool frmZervOrg::settleChanges()
{
    return settlePadChanges(
        m_changed, QStringLiteral("Do you want to save the changes to the chart?"), [this] { return saveChart(); },
        this);
}

// --- The control's events

void frmZervOrg::pickName(DiagramSymbol *symbol, const QString &kind)
{
    // No choice keeps the placeholder.
    const QString chosen = frmRecordSelect::chooseRecord(kind, QString(), this);
    // The symbol is checked after the dialog, because it may have left the chart while the choice
    // was open.
    if (chosen.isEmpty() || !symbol->isOnChart())
        return;
    symbol->setText(trimSpaces(chosen));
    m_changed = true;
    if (kind == QLatin1String("stakeholder"))
        symbol->setSelected(false);
}

void frmZervOrg::entityClick(DiagramSymbol *, int button)
{
    // Acts on the highlighted symbol, not on the one the signal passes, so exactly one must be
    // highlighted.
    if (button != DiagramRightButton || idoOrg->selectedSymbolCount() != 1)
        return;
    DiagramSymbol *symbol = idoOrg->selectedSymbol();
    if (!symbol || !symbol->isSelected())
        return;
    // User ids from this value up belong to the title and key, which stand for no record and have
    // no menu.
    if (symbol->userId() >= DiagramTitleKeyUserId) {
        ShowInfo(QStringLiteral("Selection options are not avaiable at this time!"), this);
        return;
    }
    const QString className = symbol->className();
    const QString text = trimSpaces(symbol->text());
    const bool placeholder = OrgChartSave::isPlaceholder(className, text);
    try {
        if (isDepartmentSymbol(className)) {
            // A department symbol that still has its placeholder names no department, so there is
            // nothing to open. The head is exempt and opens the pop-up with whatever text it
            // shows.
            if (placeholder && className != OrgClass::Head)
                return;
            if (className == OrgClass::Department)
                m_drawing.boolCommsDeleteToModel = 0;
            ShowDeptPopup(text, this);
        } else if (className == OrgClass::Committee) {
            // A committee, stakeholder or IS/IT symbol with its placeholder first gets a name from
            // the existing records; once it has one, the same click opens its menu or module.
            if (placeholder)
                pickName(symbol, QStringLiteral("committee"));
            else
                PopupMainMenu(QStringLiteral("mnuCommitteePop"), this);
        } else if (className == OrgClass::Stakeholder) {
            if (placeholder)
                pickName(symbol, QStringLiteral("stakeholder"));
            else
                tryRunModule(ModuleId::Stakeholder,
                             {{"DataPath", RefreshDataPath()}, {"StakeholderName", symbol->text()}}, "ShowStakeholder",
                             this);
        } else if (className == OrgClass::ISIT) {
            if (placeholder)
                pickName(symbol, QStringLiteral("isit"));
            else
                tryRunModule(ModuleId::ISIT, {{"DataPath", strDataPath()}, {"SystemTitle", text}}, "ShowSystem", this);
        }
    } catch (const std::exception &) {
        ShowInfo(QStringLiteral("There was an error displaying menu options, if this fault persists please call ")
                     + Support::onPhone(),
                 this);
    }
    setDefaultMousePointer();
}

void frmZervOrg::relationClick(DiagramLink *link, int button)
{
    if (button != DiagramRightButton)
        return;
    try {
        // A link without both ends is sent through the same catch as any other failure: no window
        // opens and the pointer is reset.
        if (!link || !link->source() || !link->destination())
            throw std::runtime_error("No link is selected.");
        const QString className = link->className();
        const QString source = link->source()->text();
        const QString destination = link->destination()->text();
        // The link's class picks the window: IS/IT links and money flows go to their modules, and
        // every other class opens the notes of the pair.
        if (trimSpaces(className) == OrgClass::ISITLink) {
            tryRunModule(ModuleId::ISIT,
                         {{"DataPath", RefreshDataPath()},
                          {"SourceTitle", trimSpaces(source)},
                          {"DestinationTitle", trimSpaces(destination)}},
                         "ShowLink", this);
        } else if (className == OrgClass::MoneyIn || className == OrgClass::MoneyOut) {
            tryRunModule(ModuleId::Finance,
                         {{"DataPath", strDataPath()},
                          {"ModelFolder", Settings::value("Data", "modelpath", trimSpaces(programFolder()))},
                          {"DonatingDepartment", source},
                          {"ReceivingDepartment", destination}},
                         "ShowMoneyFlow", this);
        } else {
            // The order of the names counts: the notes window takes the source first and the
            // destination second, and reads its row under that pair.
            openDetailWindow(QStringLiteral("frmDeptRelShow"), {source, destination});
        }
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// Decides what happens to the record when the user deletes a symbol. Setting *cancel keeps the
// symbol on the chart. Each return that leaves it alone lets the symbol go, and apart from the
// text note branch does so without touching the model. An exception sets it, so a failed deletion
// keeps the symbol.
void frmZervOrg::entityDeleteRequest(DiagramSymbol *symbol, bool *cancel)
{
    try {
        // Nothing reaches the model when more than one symbol is selected, during a screen
        // capture, or when departments holds no more than one row.
        if (idoOrg->selectedSymbolCount() != 1 || m_drawing.boolCapturing
            || session().database().scalar(QStringLiteral("SELECT count(*) FROM departments")).toLongLong() <= 1)
            return;
        setDefaultMousePointer();
        // While a layer is being taken off the drawing its symbols go but their records must stay,
        // so this return comes before any deletion.
        if (m_drawing.boolLayerRemoval)
            return;
        const QString className = symbol->className();
        // The record a symbol stands for is the one it was drawn from.
        const QString record = symbol->userName();
        if (className == OrgClass::Text) {
            // A note is found by its stored title together with its place on the chart. One that
            // was never stored, or still shows its placeholder, has no record to delete.
            if (m_drawing.boolNoteDeleteToModel && !record.isEmpty()
                && !OrgChartSave::isPlaceholder(className, symbol->text()))
                OrgChartDelete::deleteNote(record, symbol->left(), symbol->top());
            return;
        }
        if (className == OrgClass::Head) {
            messageBox(kAppTitle, QStringLiteral("You CANNOT Delete the Organisatio Head"), MessageButtons::Ok,
                       MessageIcon::None, this);
            *cancel = true;
            return;
        }
        // A symbol not drawn from the model (new, or the title and key) only leaves the chart.
        if (record.isEmpty() || symbol->userId() >= DiagramTitleKeyUserId)
            return;
        // Starts as Declined, and the class then picks the deletion. Departments, suppliers and
        // sub branches are purged, committees, stakeholders and IS/IT systems have their own
        // calls, and what remains, such as a purpose, goes to DeleteDepartment. Nothing but Done
        // lets the symbol leave the chart.
        CascadeResult result = CascadeResult::Declined;
        if (className == OrgClass::Department || className == OrgClass::Supplier || className == OrgClass::SubBranch)
            result = PurgeDepartment(record);
        else if (className == OrgClass::Committee)
            result = PurgeCommittee(record);
        else if (className == OrgClass::Stakeholder)
            result = PurgeStakeholder(record);
        else if (className == OrgClass::ISIT)
            result = DeleteISIT(record);
        else
            result = DeleteDepartment(record);
        // Answered No (or refused), the record stays and so does its symbol.
        if (result != CascadeResult::Done)
            *cancel = true;
    } catch (const std::exception &) {
        *cancel = true;
    }
    setDefaultMousePointer();
}

// Carries a deleted link over to the model. Unlike entityDeleteRequest it has no way to cancel:
// the link has already gone from the chart, so a failure can just be reported.
void frmZervOrg::relationDeleted(DiagramLink *link)
{
    try {
        DiagramSymbol *from = link->source();
        DiagramSymbol *to = link->destination();
        // Only links between symbols drawn from the model name stored records.
        if (!from || !to || from->userName().isEmpty() || to->userName().isEmpty()
            || from->userId() >= DiagramTitleKeyUserId || to->userId() >= DiagramTitleKeyUserId)
            return;
        // The stored names are used, not the texts shown, since a symbol may have been renamed on
        // the chart after it was drawn.
        const QString source = from->userName();
        const QString destination = to->userName();
        const QString className = link->className();
        if (className == OrgClass::Informal) {
            // With the flag at 0 the link leaves the chart and the model stays as it is. The
            // counter moves on only when at least one row was marked.
            if (m_drawing.boolCommsDeleteToModel
                && OrgChartDelete::markInformalLink(source, destination, windowTitle()) > 0)
                ++m_drawing.lgOrgEntCtr;
        } else if (className == OrgClass::MoneyIn || className == OrgClass::MoneyOut) {
            DeleteMoneyFlow(source, destination);
        } else if (className == OrgClass::ISITLink) {
            DeleteISITLink(source, destination);
        } else {
            // A standard link with a committee at one end has committee rows to mark as well, and
            // the committee is passed first whichever way the link runs: "Board" to "Sales" and
            // "Sales" to "Board" both mark Board, Sales. The structure rows are marked after that
            // in either case, in the link's own direction.
            if (className == OrgClass::Structure) {
                if (from->className() == OrgClass::Committee)
                    OrgChartDelete::markCommitteeLinks(source, destination);
                else if (to->className() == OrgClass::Committee)
                    OrgChartDelete::markCommitteeLinks(destination, source);
            }
            OrgChartDelete::markStructureLinks(source, destination, windowTitle());
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("There was an error deleting selected relationship!  Please contact ")
                     + Support::onPhone(),
                 this);
    }
    setDefaultMousePointer();
}

} // namespace zerv
