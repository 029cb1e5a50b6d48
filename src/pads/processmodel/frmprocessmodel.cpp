/*
 * Runs a drawing pad for one business process and the symbols linked to it. The window is built
 * empty, fills itself on first show, and draws a department box and a Top Process before it loads
 * the stored model around them. The names of that department and process sit in the shared
 * session, which loading, saving and the menus read, so they are set before a model is loaded.
 * Drawing actions change the pad first; a save writes them in one transaction, while deleting a
 * symbol or link goes to the model at once. A counter numbers what is drawn, and 1 stands for an
 * empty pad.
 */
#include "pads/processmodel/frmprocessmodel.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/scrollpad.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "model/selection.h"
#include "objectives/objectivestore.h"
#include "pads/padshared.h"
#include "pads/processmodel/frmprocessselect.h"
#include "pads/processmodel/processpaddeletestore.h"
#include "pads/processmodel/processpadsave.h"
#include "pads/processmodel/processpadsavestore.h"
#include "pads/processmodel/processpadtopstore.h"
#include "pads/strategymap/frmnewdocument.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kTableStatus = QStringLiteral("Current Table: Process (Logical Model) ");
// These three library names decide which buttons SetToolbarByMode shows: a symbol whose library is
// not found is not offered. The stores library also governs the Analyse button, because
// cmdLeanAnalysis runs the Stores module.
const char kStakeholderLibrary[] = "halvernTNStakeholder.dll";
const char kISITLibrary[] = "halverntnisit.dll";
const char kStoresLibrary[] = "halverntnstores.dll";

// Holds the one pointer to the save walks, shared by all pads. It is null until install is called,
// and editAllowed treats null as "no editing". Nothing here deletes the object, so whoever
// installs it must keep it alive while pads are in use.
ProcessPadSaveWalks *&installedWalks()
{
    static ProcessPadSaveWalks *walks = nullptr;
    return walks;
}

// Returns the stored function by reference so that setDepartmentChooser can assign over the
// default. Being a function-local static, a replacement serves all pads from then on, not just the
// one in front.
frmProcessModel::DepartmentChooser &departmentChooser()
{
    static frmProcessModel::DepartmentChooser chooser = [](QWidget *parent) {
        return frmRecordSelect::chooseRecord(QStringLiteral("departments"), QStringLiteral("?"), parent);
    };
    return chooser;
}

frmProcessModel::RecordChooser &recordChooser()
{
    static frmProcessModel::RecordChooser chooser = [](const QString &kind, const QString &key, QWidget *parent) {
        return frmRecordSelect::chooseRecord(kind, key, parent);
    };
    return chooser;
}

// The default runs the picker to its end and reads the choice before the local picker is
// destroyed. An empty result means that nothing was chosen, and both callers then leave the symbol
// as it is.
frmProcessModel::ProcessChooser &processChooser()
{
    static frmProcessModel::ProcessChooser chooser = [](const QString &kind, const QString &dept, bool selectType,
                                                        QWidget *parent) {
        frmProcessSelect picker(parent);
        picker.SetData(kind, dept, selectType);
        picker.exec();
        return picker.chosenProcess();
    };
    return chooser;
}

// The symbol buttons: text, class, height, width, user string ("#": the counter), counter step.
struct SymbolButton
{
    // The object name. It is both the key in m_buttons and the value placeSymbol searches the
    // table for, so it must match the name buildControls gives the button.
    const char *name;
    const char *text;
    QString className;
    int height;
    int width;
    // An empty string leaves the new symbol without a user name, "OR" asks freeDecisionKey for an
    // unused key, and "#" becomes the counter as text.
    const char *userName;
    // Added to the counter before the symbol is numbered. A Decision moves it by 11, so with the
    // counter at 12 the symbol is numbered 23 and its key search starts at "OR23".
    int step;
};

// The texts are more than captions. rightClick and documentClick compare a symbol's text with
// these words ("Resource", "storeage", "New Doc" and so on) to tell an unnamed placeholder from a
// named symbol, so a text changed here must be changed there too. The KPI symbols start with an
// empty text for the same test.
const QList<SymbolButton> &symbolButtons()
{
    static const QList<SymbolButton> buttons = {
        {"cmdProcess2", "Process", ProcessClass::Process, 80, 80, "", 1},
        {"cmdResource", "Resource", ProcessClass::Resource, 40, 80, "", 1},
        {"cmdStakeholder", "New Stakeholder", ProcessClass::Stakeholder, 40, 80, "", 1},
        {"cmdCustomer", "Customer", ProcessClass::Customer, 40, 80, "", 1},
        {"cmdSupplier", "Supplier", ProcessClass::Supplier, 40, 80, "", 1},
        {"cmdGantt", "Decision", ProcessClass::Decision, 40, 40, "OR", 11},
        {"cmdEconomic", "", QStringLiteral("KPI Economic"), 40, 80, "", 1},
        {"cmdEfficient", "", QStringLiteral("KPI Efficient"), 40, 80, "", 1},
        {"cmdEffective", "", QStringLiteral("KPI Effective"), 40, 80, "", 1},
        {"cmdEvolve", "", QStringLiteral("KPI Evolve"), 40, 80, "", 1},
        {"cmdSpare1", "", QStringLiteral("Spare1"), 40, 80, "", 1},
        {"cmdSpare2", "", QStringLiteral("Spare2"), 40, 80, "", 1},
        {"cmdLaneOwner", "laneowner", ProcessClass::LaneOwner, 60, 80, "", 1},
        {"cmdText", "TEXT 80 Chars Max", ProcessClass::Text, 80, 120, "#", 1},
        {"cmdStore", "storeage", ProcessClass::Store, 50, 95, "", 1},
        {"cmdISIT", "New ISIT System", ProcessClass::ISIT, 50, 50, "", 1},
        {"cmdDoc", "New Doc", ProcessClass::Document, 40, 50, "", 1},
    };
    return buttons;
}

// The 24 buttons the start state hides, in order.
const QStringList kStartHidden = {"cmdClear",        "cmdSave",      "cmdPrint",       "cmdClip",     "cmdDashboard",
                                  "cmdLeanAnalysis", "cmdSwimLane",  "cmdLaneOwner",   "cmdProcess2", "cmdResource",
                                  "cmdEconomic",     "cmdEfficient", "cmdEffective",   "cmdEvolve",   "cmdText",
                                  "cmdCustomer",     "cmdGantt",     "cmdSupplier",    "cmdSpare1",   "cmdSpare2",
                                  "cmdISIT",         "cmdDoc",       "cmdStakeholder", "cmdStore"};

} // namespace

ProcessPadSaveWalks *ProcessPadSaveWalks::installed()
{
    return installedWalks();
}

// Installing null puts pads back to read-only, since editAllowed asks for the pointer each time it
// is called. A pad already open changes its buttons when SetToolbarByMode next runs.
void ProcessPadSaveWalks::install(ProcessPadSaveWalks *walks)
{
    installedWalks() = walks;
}

void frmProcessModel::setProcessChooser(ProcessChooser chooser)
{
    processChooser() = std::move(chooser);
}

void frmProcessModel::setDepartmentChooser(DepartmentChooser chooser)
{
    departmentChooser() = std::move(chooser);
}

void frmProcessModel::setRecordChooser(RecordChooser chooser)
{
    recordChooser() = std::move(chooser);
}

// The drawing helper starts with null pointers because the chart and the tree do not exist until
// buildControls has run; it is replaced as the last step. The handler for coming to the front
// waits for m_loaded, so a pad that has not been shown yet does not touch the session or the table
// status.
frmProcessModel::frmProcessModel(QWidget *parent)
    : QWidget(parent)
    , m_drawing(nullptr, nullptr)
{
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            onActivated();
    });
    setObjectName(QStringLiteral("frmProcessModel"));
    setFormTag(this, QStringLiteral("ProcessModel"));
    setWindowTitle(QStringLiteral("Travonel, Process Modelling Pad"));
    setFixedBorder(this);
    setFocusPolicy(Qt::ClickFocus);
    buildControls();
    m_drawing = ProcessModelDrawing(idoProcess, pvtOrg);
}

// Covers a pad that is destroyed without a close event. closeEvent sets m_closed and saves the
// layers itself, so they are not written twice, and a pad that was never loaded does not overwrite
// the stored settings with its unset boxes.
frmProcessModel::~frmProcessModel()
{
    if (m_loaded && !m_closed)
        SaveLayerSettings();
}

QTreeWidget *frmProcessModel::tree() const
{
    return pvtOrg;
}

QString frmProcessModel::ownerText() const
{
    return lblOwner->text();
}

// The save passes this text to the symbol walk as the process level. The box is editable, so it
// can hold words outside the four entries, and it reads "Select" until a level is chosen or
// loaded.
QString frmProcessModel::levelText() const
{
    return cboProcessLevel->currentText();
}

// Makes the controls first and wires them last. The connections look buttons up in m_buttons by
// name, so a button must be added to its layout above before it can be connected below.
void frmProcessModel::buildControls()
{
    idoProcess = new DiagramControl(this);
    idoProcess->setObjectName(QStringLiteral("idoProcess"));
    pvtOrg = makePadTree(this);

    const auto button = [this](const QString &name, const QString &caption) {
        return addPadButton(m_buttons, name, caption, this);
    };

    // Top: zoom and the Before and After lists, one over the other so that each has the pad's
    // width for a long process name in the screen font.
    auto *topRow = new QGridLayout;
    topRow->setVerticalSpacing(2);
    topRow->addWidget(button("cmdZoomIn", "In"), 0, 0);
    topRow->addWidget(button("cmdZoomOut", "Out"), 1, 0);
    auto *before = new QLabel(QStringLiteral("Before"), this);
    before->setObjectName(QStringLiteral("Label1"));
    cboHappensBefore = new QComboBox(this);
    cboHappensBefore->setObjectName(QStringLiteral("cboHappensBefore"));
    sizeByWidestRows(cboHappensBefore);
    cboHappensBefore->setMinimumWidth(twipsToPixels(3855));
    auto *after = new QLabel(QStringLiteral("After"), this);
    after->setObjectName(QStringLiteral("Label3"));
    cboComesAfter = new QComboBox(this);
    cboComesAfter->setObjectName(QStringLiteral("cboComesAfter"));
    sizeByWidestRows(cboComesAfter);
    cboComesAfter->setMinimumWidth(twipsToPixels(3495));
    auto *level = new QLabel(QStringLiteral("Level"), this);
    cboProcessLevel = new QComboBox(this);
    cboProcessLevel->setObjectName(QStringLiteral("cboProcessLevel"));
    // Being editable, the box can show a stored level that is not among its entries: LoadModel
    // sets the text from the process row, and a list that is not editable would ignore a text it
    // lacks.
    cboProcessLevel->setEditable(true);
    topRow->addWidget(before, 0, 1);
    topRow->addWidget(cboHappensBefore, 0, 2);
    topRow->addWidget(after, 1, 1);
    topRow->addWidget(cboComesAfter, 1, 2);
    topRow->setColumnStretch(2, 1);

    // Right-hand column, the pad's whole height: the scroll pad, the symbol buttons and Close.
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    PVMultiBtn1 = makeScrollPad(idoProcess, this);
    // The arrows are children of the scroll pad and receive their own key presses, so the filter
    // goes on each of them. eventFilter recognises them by object names that begin with
    // "PVMultiBtn1".
    for (QWidget *arrow : PVMultiBtn1->findChildren<QWidget *>())
        arrow->installEventFilter(this);
    right->addWidget(PVMultiBtn1);
    for (const auto &[name, caption] : {std::pair{"cmdProcess2", "&Process"},
                                        {"cmdResource", "&Resource"},
                                        {"cmdStakeholder", "Stakeholder"},
                                        {"cmdCustomer", "Customer"},
                                        {"cmdSupplier", "Supplier"},
                                        {"cmdStore", "Store"},
                                        {"cmdEconomic", "Economic"},
                                        {"cmdEfficient", "Efficient"},
                                        {"cmdEffective", "Effective"},
                                        {"cmdEvolve", "Evolve"},
                                        {"cmdSpare1", "Spare 1"},
                                        {"cmdSpare2", "Spare 2"},
                                        {"cmdISIT", ""},
                                        {"cmdDoc", "Doc"}})
        right->addWidget(button(name, caption));
    m_buttons.value("cmdISIT")->setIcon(QIcon(QDir(programFolder()).filePath("images/comp02.bmp")));
    m_buttons.value("cmdDoc")->setIcon(QIcon(QDir(programFolder()).filePath("images/docicon.bmp")));
    right->addStretch();
    right->addWidget(button("cmdQuit", "Close"));

    auto *middle = new QHBoxLayout;
    middle->addWidget(pvtOrg);
    middle->addWidget(idoProcess, 1);

    // Bottom: the drawing buttons, the layers and the commands.
    auto *drawingButtons = new QGridLayout;
    drawingButtons->addWidget(button("cmdText", "Text"), 0, 0);
    drawingButtons->addWidget(button("cmdGantt", "Decision"), 0, 1);
    drawingButtons->addWidget(button("cmdSwimLane", "Swim Lane"), 1, 1);
    drawingButtons->addWidget(button("cmdLaneOwner", "Lane Owner"), 2, 1);
    EnhancedButton *movie = button("cmdViewMovie", "");
    movie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    drawingButtons->addWidget(movie, 2, 0);

    auto *layers = new QGridLayout;
    auto *layerLabel = new QLabel(QStringLiteral("Model Layer Options"), this);
    layerLabel->setObjectName(QStringLiteral("Label2"));
    layers->addWidget(layerLabel, 0, 0, 1, 4);
    // The layer buttons in their two rows of four (C R I S / T D IT St); the boxes hold the state.
    const ProcessLayer order[] = {ProcessLayer::Customers, ProcessLayer::Resources,   ProcessLayer::Indicators,
                                  ProcessLayer::Suppliers, ProcessLayer::Text,        ProcessLayer::Docs,
                                  ProcessLayer::IT,        ProcessLayer::Stakeholders};
    int cell = 0;
    for (ProcessLayer layer : order) {
        const ProcessLayerInfo &info = processLayer(layer);
        auto *box = new QCheckBox(QString::fromLatin1(info.boxCaption), this);
        box->setObjectName(QString::fromLatin1(info.box));
        box->hide(); // worked through the layer buttons only
        m_boxes.insert(layer, box);
        EnhancedButton *show = makeButton(QString::fromLatin1(info.button), QString::fromLatin1(info.buttonCaption),
                                          this);
        show->setFixedSize(twipsToPixels(270) + 12, twipsToPixels(255) + 6);
        m_layerButtons.insert(layer, show);
        // Row 0 holds the heading. The sixth layer, Docs, has cell 5, which gives row 1 + 5 / 4 =
        // 2 and column 5 % 4 = 1.
        layers->addWidget(show, 1 + cell / 4, cell % 4);
        ++cell;
        // The drawing hangs on the box's toggled signal, not on the layer button. Setting a box
        // from code, as the settings, a clear or a save do, therefore also reaches onLayerBox, but
        // just when the state really changes.
        connect(box, &QCheckBox::toggled, this, [this, layer](bool on) { onLayerBox(layer, on); });
        connect(show, &QPushButton::clicked, this, [this, layer] { toggleLayer(layer); });
    }

    auto *commands = new QHBoxLayout;
    for (const auto &[name, caption] : {std::pair{"cmdDept", "&Dept"},
                                        {"cmdClear", "&Clear"},
                                        {"cmdSave", "&Save"},
                                        {"cmdPrint", "&Print"},
                                        {"cmdClip", "Scr Shot"},
                                        {"cmdDashboard", "Dashboard"},
                                        {"cmdLeanAnalysis", "Analyse"}})
        commands->addWidget(button(name, caption));
    lblOwner = new QLabel(QStringLiteral("This Process is Owned By:"), this);
    lblOwner->setObjectName(QStringLiteral("lblOwner"));

    // The drawing buttons over the layers at the left; the owner and level over the commands, so
    // the pad's designed width holds them all.
    auto *tools = new QVBoxLayout;
    tools->addLayout(drawingButtons);
    tools->addLayout(layers);
    auto *owner = new QHBoxLayout;
    owner->addWidget(lblOwner);
    owner->addStretch();
    owner->addWidget(level);
    owner->addWidget(cboProcessLevel);
    auto *ownerAndCommands = new QVBoxLayout;
    ownerAndCommands->addLayout(owner);
    ownerAndCommands->addStretch();
    ownerAndCommands->addLayout(commands);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(tools);
    bottom->addLayout(ownerAndCommands, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(middle, 1);
    left->addLayout(bottom);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addLayout(body, 1);

    for (const SymbolButton &b : symbolButtons()) {
        const QString name = QString::fromLatin1(b.name);
        connect(m_buttons.value(name), &QPushButton::clicked, this, [this, name] { placeSymbol(name); });
    }
    connect(m_buttons.value("cmdDept"), &QPushButton::clicked, this, &frmProcessModel::cmdDept);
    connect(m_buttons.value("cmdSwimLane"), &QPushButton::clicked, this, &frmProcessModel::cmdSwimLane);
    connect(m_buttons.value("cmdSave"), &QPushButton::clicked, this, &frmProcessModel::cmdSave);
    connect(m_buttons.value("cmdClear"), &QPushButton::clicked, this, &frmProcessModel::cmdClear);
    connect(m_buttons.value("cmdPrint"), &QPushButton::clicked, this, &frmProcessModel::printCommand);
    connect(m_buttons.value("cmdClip"), &QPushButton::clicked, this, &frmProcessModel::screenShot);
    connect(m_buttons.value("cmdZoomIn"), &QPushButton::clicked, this, &frmProcessModel::zoomIn);
    connect(m_buttons.value("cmdZoomOut"), &QPushButton::clicked, this, &frmProcessModel::zoomOut);
    connect(m_buttons.value("cmdQuit"), &QPushButton::clicked, this, &frmProcessModel::closePad);
    connect(m_buttons.value("cmdDashboard"), &QPushButton::clicked, this, &frmProcessModel::cmdDashboard);
    connect(m_buttons.value("cmdLeanAnalysis"), &QPushButton::clicked, this, &frmProcessModel::cmdLeanAnalysis);
    connect(m_buttons.value("cmdViewMovie"), &QPushButton::clicked, this, &frmProcessModel::viewDemonstration);
    connect(cboHappensBefore, &QComboBox::activated, this, [this](int i) { chooseListEntry(cboHappensBefore, i); });
    connect(cboComesAfter, &QComboBox::activated, this, [this](int i) { chooseListEntry(cboComesAfter, i); });
    // Each symbolAdded signal moves the counter on, on top of the steps the methods take
    // themselves. Code that needs the number of a new symbol must therefore read the counter
    // before adding it or ask the symbol.
    connect(idoProcess, &DiagramControl::symbolAdded, this, [this] { ++m_drawing.lngUserID; });
    connect(idoProcess, &DiagramControl::symbolClicked, this, &frmProcessModel::symbolClicked);
    connect(idoProcess, &DiagramControl::linkClicked, this, &frmProcessModel::linkClicked);
    // The request comes with a cancel flag that entityDeleteRequest can set to keep the symbol.
    // The link signal below has no such flag, so linkDeleted can report a failure but not prevent
    // the removal.
    connect(idoProcess, &DiagramControl::symbolDeleteRequested, this, &frmProcessModel::entityDeleteRequest);
    connect(idoProcess, &DiagramControl::linkDeleted, this, &frmProcessModel::linkDeleted);
    connect(idoProcess, &DiagramControl::wheelTurned, this, &frmProcessModel::wheelTurned);
    // m_changed is what settleChanges goes by when it decides whether to offer a save. Code that
    // changes the drawing itself, such as placeSymbol and nameFromPicker, also sets it directly.
    watchPadChanges(idoProcess, this, [this] { m_changed = true; });
    // A left double click lists the names under the tree node, and a double click with another
    // button finds the node's symbol on the chart.
    connect(pvtOrg, &PadTree::nodeDoubleClicked, this, [this](QTreeWidgetItem *node, Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            fillTreeNode(node);
        else
            findTreeNode(node);
    });
}

// Controls are found by object name, letter case included, so the names here must follow those
// given in buildControls and in the layer table. Load calls this just when the tool tip setting
// reads "True".
void frmProcessModel::SetToolTips()
{
    const QString crlf = QStringLiteral("\r\n");
    // Joins a fixed first line with two more. With a as the second line, the process button reads
    // "Highlight a drawing symbol," then "then left click here to" then "add a new process
    // symbol.".
    const auto threeLines = [&](const QString &second, const QString &third) {
        return QStringLiteral("Highlight a drawing symbol,") + crlf + second + crlf + third;
    };
    const QString a = QStringLiteral("then left click here to");
    const QString b = QStringLiteral("then left click here to add");
    const QStringList padLines = {
        "To create a new process do the following: ",
        "1.  Click on Dept and select organisation element.",
        "2.  Double left click on TOP PROCESS symbol and enter process name.",
        "3.  Left click on selected Dept symbol to activate drawing pad buttons.",
        " ",
        "To view an existing process model do the following ",
        "1.   Click on Dept and select organisation element. ",
        "2.   Highlight Top process by left clicking, then right click ",
        "3.   Select required process or objective from catalogue by double clicking ",
        " ",
        "To add new model elements do the following:",
        "1.   Select an existing symbol and highlight by single left clicking ",
        "2.   Left click on one of the symbol buttons on the right hand side of the pad. ",
        "3.   Double left click on the new symbol and change the title. ",
        "4.   Add additional symbols, repeating steps one to three ",
        "5.   Finally, click Save. ",
    };
    QString padText;
    for (const QString &line : padLines)
        padText += line + crlf;
    const QString treeText = padTreeNotesTip();
    const auto w = [this](const char *name) { return findChild<QWidget *>(QString::fromLatin1(name)); };
    const QList<std::pair<QWidget *, QString>> tips = {
        {w("cmdDept"), "Department selection button"},
        {idoProcess, padText},
        {w("cmdClip"), "Left click to take a screen shot"},
        {w("cmdClear"), "Left click to reset drawing pad"},
        {w("cmdSave"), "Left click to save data"},
        {w("cmdPrint"), "Left click to print diagram"},
        {w("cmdProcess2"), threeLines(a, "add a new process symbol.")},
        {w("cmdCustomer"), threeLines(a, "add a new customer symbol.")},
        {w("cmdSupplier"), threeLines(a, "add a new Supplier symbol.")},
        {w("cmdEconomic"), threeLines(a, "add a new Economic KPI symbol.")},
        {w("cmdEfficient"), threeLines(a, "add a new Efficiency KPI symbol.")},
        {w("cmdEffective"), threeLines(a, "add a new Effective KPI symbol.")},
        {w("cmdGantt"), threeLines(b, "an OR symbol.")},
        {w("cmdEvolve"), threeLines(b, "a new Evolve KPI symbol.")},
        {w("cmdText"), threeLines(b, "a new Text symbol.")},
        {w("cmdQuit"), "Left click here to close down process."},
        {w("cmdResource"), "Highlight a drawing symbol, then left click here to add a new Resource symbol."},
        {w("cmdZoomIn"), "Left click here to zoom in."},
        {w("cmdZoomOut"), "Left click here to Zoom out."},
        {w("cmdShowSupplier"), "Left click here to include/exclude Supplier symbols."},
        {w("cmdShowIT"), "Left click here to include/exclude IS/IT system symbols."},
        {w("cmdShowCustomer"), "Left click here to include/exclude Customer symbols."},
        {w("cmdShowDocs"), "Left click here to include/exclude Document symbols."},
        {w("CmdShowText"), "Left click here to include/exclude Free Form Text symbols."},
        {w("cmdShowResource"), "Left click here to include/exclude Resource symbols."},
        {w("cmdShowIndicators"), "Left click here to include/exclude Performance Indicator symbols."},
        {w("cmdViewMovie"), "Left click here to view a demonstration movie (requires web access)."},
        {pvtOrg, treeText},
    };
    AttachBalloonTips(tips);
}

// --- Entry and life cycle

void frmProcessModel::setRecord(const QString &key, const QString &context)
{
    // A null context means that no process was given, while an empty but not null one is passed on
    // as a process with an empty name. The key is always passed as a department, so this entry
    // makes Load draw a model.
    SetData(key, context.isNull() ? std::nullopt : std::optional<QString>(context));
}

// Call it before the pad is first shown, because Load reads these fields once. Without a
// department the pad opens empty even if a process is given, and without a process an earlier
// start process stays in place.
void frmProcessModel::SetData(const std::optional<QString> &department, const std::optional<QString> &process)
{
    if (department) {
        strStartDept = trimSpaces(*department);
        strLoadOnOpen = QStringLiteral("YES");
    } else {
        strLoadOnOpen = QStringLiteral("NO");
    }
    if (process)
        strStartProcess = trimSpaces(*process);
}

// Runs from each show event, and m_loaded lets just the first one through. The order matters: the
// counter is set to 1 before the layer settings so that ticking the boxes draws nothing, and the
// settings, bitmaps and palette come before ShowModel, which draws with them.
void frmProcessModel::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_drawing.lngUserID = 1;
    boolNamesChanged = false;
    SetTableStatus(kTableStatus);
    ApplyScreenSettings(this);
    cboProcessLevel->clear();
    cboProcessLevel->addItems({"Select", "Process", "Procedure", "Activity"});
    cboProcessLevel->setCurrentText(QStringLiteral("Select"));
    // The stored text must be exactly "True". With no stored value the default also gives the
    // tips.
    if (Settings::value("Data", "UseToolTips", "True") == QLatin1String("True"))
        SetToolTips();
    setMenuSwimLaneShown(false);
    m_drawing.SetProcessBitmaps();
    setOpeningSize(this, 11400, 8000);
    setOpeningPlace(this, OpeningPlace::Centred);
    letHiddenButtonsGiveWay(this);
    LoadLayerSettings();
    SetPerspectiveCaptions();
    loadChartPalette(idoProcess, DiagramPalette::MainFileName);
    ShowStartButtons();
    cboHappensBefore->clear();
    cboComesAfter->clear();
    boolFillingLists = false;
    centreWindow(this);
    // Set by SetData when a department was given. Otherwise the pad stays in its start state and
    // waits for the Dept button.
    if (strLoadOnOpen == QLatin1String("YES"))
        ShowModel();
    // The area may have made the frame active while the pad was being shown.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && frame->windowState() & Qt::WindowActive)
        onActivated();
}

void frmProcessModel::showEvent(QShowEvent *event)
{
    Load();
    QWidget::showEvent(event);
}

// Several windows share one session, so the pad that comes to the front writes its own department
// and process back from its symbols. Without this, a menu or a save would work with the names of
// the pad used before.
void frmProcessModel::onActivated()
{
    boolFillingLists = false;
    setMenuSwimLaneShown(false);
    m_drawing.SetProcessBitmaps();
    SetTableStatus(kTableStatus);
    bool deptFound = false;
    bool topFound = false;
    for (DiagramSymbol *s : idoProcess->symbols()) {
        // Symbols numbered from ProcessPadKeyUserId upwards are not part of the model. Here, in
        // saveModel and in entityDeleteRequest they are passed over, so model symbols must keep
        // their numbers below it.
        if (s->userId() >= ProcessPadKeyUserId)
            continue;
        // Until both are met, a later department box or Top Process stands for the pad.
        if (s->className() == ProcessClass::Department) {
            session().strCurrentDept = trimSpaces(s->text());
            deptFound = true;
        } else if (s->className() == ProcessClass::TopProcess) {
            session().strParentProcess = trimSpaces(s->text());
            setWindowTitle(QStringLiteral("Process Model : ") + session().strParentProcess);
            topFound = true;
        }
        if (deptFound && topFound)
            break;
    }
}

// settleChanges returns false when the close must not go on, for instance after a save that
// failed, and the pad then stays open with its drawing.
void frmProcessModel::closePad()
{
    if (!settleChanges())
        return;
    SetTableStatus(QStringLiteral("Current Table: "));
    closePadWindow(this);
}

// Also covers a window closed by other means than the Close button. Ignoring the event keeps the
// window open. m_closed makes the question and the final steps run once, even if a second close
// event arrives.
void frmProcessModel::closeEvent(QCloseEvent *event)
{
    if (!m_closed && !settleChanges()) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        SaveLayerSettings();
        // The session must not keep naming this pad's model once it is gone, so both names go back
        // to "Global". A pad that comes to the front later sets its own names again in
        // onActivated.
        session().strParentProcess = QStringLiteral("Global");
        session().strCurrentDept = QStringLiteral("Global");
        setMenuSwimLaneShown(false);
    }
    QWidget::closeEvent(event);
}

void frmProcessModel::focusInEvent(QFocusEvent *event)
{
    setMenuSwimLaneShown(true);
    QWidget::focusInEvent(event);
}

void frmProcessModel::focusOutEvent(QFocusEvent *event)
{
    setMenuSwimLaneShown(true);
    QWidget::focusOutEvent(event);
}

// Returning true ends the key press here, so the button does not handle F1 as well. All other
// events, and F1 on other watched objects, go to the base class.
bool frmProcessModel::eventFilter(QObject *watched, QEvent *event)
{
    // F1 on the process and zoom buttons opens the pad's help.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        const QString name = watched->objectName();
        if (name == QLatin1String("cmdProcess2") || name == QLatin1String("cmdZoomIn")
            || name == QLatin1String("cmdZoomOut") || name.startsWith(QLatin1String("PVMultiBtn1"))) {
            OnHelp();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmProcessModel::OnHelp()
{
    openPadHelp(QStringLiteral("processmodel.chm"));
}

// The call names no pad, so the last caller decides whether the item shows. That is why the pad
// sets it again when it is activated, loaded, clicked or closed.
void frmProcessModel::setMenuSwimLaneShown(bool shown)
{
    showSwimLaneNotesItem(shown);
}

// --- Loading

void frmProcessModel::addStoredDepartmentBox(const PadDepartmentRow &dept)
{
    // The stored width decides whether the stored size is used at all. A row of width 120 without
    // a height gives 120 by 80, while a row with a height but no width gives the plain 80 by 80.
    int width = 80;
    int height = 80;
    if (dept.width) {
        width = int(*dept.width);
        height = int(dept.height.value_or(80));
    }
    m_drawing.addDepartmentBox(dept.title, width, height);
    // The new box is looked up again by its title and the current counter in order to colour it,
    // so the counter must not be moved by hand between these two calls.
    if (DiagramSymbol *box = idoProcess->findSymbol(dept.title, m_drawing.lngUserID, DiagramFindMode::IdThenNameOnly)) {
        // A missing, zero or negative colour leaves the box in the colour it was made with.
        if (dept.foreColour && *dept.foreColour > 0)
            box->setTextColor(qint32(*dept.foreColour));
        if (dept.backColour && *dept.backColour > 0)
            box->setBackColor(qint32(*dept.backColour));
    }
}

// Draws the model of strStartDept and strStartProcess on a pad that must be empty, because it adds
// a new department box and Top Process each time. The callers clear the chart first, or call it on
// the first show.
void frmProcessModel::ShowModel()
{
    // The counter moves on before the department box, the Top Process and the start link, so that
    // each is drawn under a number of its own.
    ++m_drawing.lngUserID;
    // The department's box as the department chose it, also when the pad draws the model again
    // after a save.
    std::optional<PadDepartmentRow> dept;
    // A failed read is treated like a department that is not stored: the box is drawn in its plain
    // form and the model still loads.
    try {
        dept = ProcessPadStore::department(strStartDept);
    } catch (const std::exception &) {
    }
    if (dept) {
        // The box carries the name the pad was opened with, not the spelling found in the row, so
        // that it agrees with the session's department set just below.
        dept->title = strStartDept;
        addStoredDepartmentBox(*dept);
    } else {
        m_drawing.addDepartmentBox(strStartDept);
    }
    session().strCurrentDept = strStartDept;
    ++m_drawing.lngUserID;
    DiagramSymbolDef top;
    top.className = ProcessClass::TopProcess;
    top.text = strStartProcess;
    // The user name holds the process under its present stored name. saveModel later compares it
    // with the text, and a difference between the two is what makes a rename.
    top.userName = strStartProcess;
    top.userId = m_drawing.lngUserID;
    top.left = 360;
    top.top = 360;
    top.width = 80;
    top.height = 80;
    idoProcess->addSymbol(top);
    // LoadModel takes the process from the session and not from strStartProcess, so this must be
    // set before that call.
    session().strParentProcess = strStartProcess;
    ++m_drawing.lngUserID;
    m_drawing.addStartLink();
    // The drawing reads hundreds of rows: one read transaction locks and checks the file once. A
    // start without a Top Process is told so first, without it. The relations drawn again below
    // are those the load read.
    std::optional<Database::ReadScope> reading;
    std::optional<ProcessModelDrawing::KeptReads> kept;
    const QString start = trimSpaces(strStartProcess);
    // This is the same test LoadModel makes before it shows its message. Leaving the read scope
    // out in that case means no lock is held while the message box waits for an answer.
    if (session().dbModel && !start.isEmpty() && start != QLatin1String(".")) {
        reading.emplace(*session().dbModel);
        // Declared after the read scope and so destroyed before it: the kept rows are let go while
        // the transaction they were read in is still open.
        kept.emplace(m_drawing);
    }
    LoadModel();
    try {
        m_drawing.DrawRelations();
        FillHappensBefore();
        FillComesAfter();
    } catch (const std::exception &) {
    }
}

// Loads the session's process around a department box and Top Process already on the chart. A
// failure while the names and the tree are prepared ends the load, but a failed owner row or list
// is passed over and the drawing goes on. The list flag stays up during the work so that
// chooseListEntry ignores the boxes.
void frmProcessModel::LoadModel()
{
    ModelSession &s = session();
    boolFillingLists = true;
    try {
        pvtOrg->clear();
        m_drawing.SetProcessBitmaps();
        cboHappensBefore->clear();
        cboComesAfter->clear();
        setMenuSwimLaneShown(true);
        const QString parent = trimSpaces(s.strParentProcess);
        // A name of "." or nothing but spaces counts as no process. The pad then goes back to its
        // start state and opens the department picker at once.
        if (parent == QLatin1String(".") || parent.isEmpty()) {
            setDefaultMousePointer();
            messageBox(kAppTitle,
                       QStringLiteral("You have not selected or created a Top Process!  The drawing pad will now clear "
                                      "and return you to your start state!  If this is the first time you have "
                                      "created a process map, do not right click on Top Process"),
                       MessageButtons::Ok, MessageIcon::Critical);
            idoProcess->clear();
            ShowStartButtons();
            boolFillingLists = false;
            cmdDept();
            return;
        }
        for (DiagramSymbol *symbol : idoProcess->symbols()) {
            if (symbol->className() == ProcessClass::Department) {
                s.strCurrentDept = trimSpaces(symbol->text());
            } else if (symbol->className() == ProcessClass::TopProcess) {
                // A "?" in the session means that the name is to be taken from the symbol. In any
                // other case the session leads and the symbol is given its name.
                if (s.strParentProcess == QLatin1String("?")) {
                    s.strParentProcess = trimSpaces(symbol->text());
                    setWindowTitle(QStringLiteral("Process Model: ") + s.strParentProcess);
                } else {
                    symbol->setText(s.strParentProcess);
                }
            }
        }
        m_drawing.fillTree();
        for (DiagramSymbol *symbol : idoProcess->symbols()) {
            if (symbol->className() == ProcessClass::Department)
                symbol->setText(s.strCurrentDept);
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
        boolFillingLists = false;
        return;
    }

    try {
        if (const std::optional<PadProcessRow> row = ProcessPadStore::process(s.strParentProcess)) {
            lblOwner->setText(QStringLiteral("This process is owned by: \r\n\r\n") + trimSpaces(row->dept));
            // A process stored without a level leaves the box as it was.
            if (!row->level.isNull())
                cboProcessLevel->setCurrentText(trimSpaces(row->level));
        }
    } catch (const std::exception &) {
    }
    // The layers are read from the boxes at this moment, so switched-off layers are left out from
    // the start and not drawn and then removed.
    m_drawing.drawModel(shownLayers());
    try {
        FillHappensBefore();
    } catch (const std::exception &) {
    }
    try {
        FillComesAfter();
    } catch (const std::exception &) {
    }
    boolFillingLists = true;
    cboHappensBefore->setCurrentText(QStringLiteral("Before ") + trimSpaces(s.strParentProcess));
    cboComesAfter->setCurrentText(QStringLiteral("After ") + trimSpaces(s.strParentProcess));
    SetToolbarByMode();
    m_drawing.DeselectAllEntities();
    setDefaultMousePointer();
    boolFillingLists = false;
    // Cleared last, so that changes marked while the stored model was being drawn do not lead to a
    // question about saving it.
    m_changed = false;
}

// The hidden boxes are the one record of which layers are on; the coloured layer buttons merely
// mirror them.
ProcessLayers frmProcessModel::shownLayers() const
{
    ProcessLayers layers;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        layers.setShown(it.key(), it.value()->isChecked());
    return layers;
}

// --- Toolbar

void frmProcessModel::showButtons(const QStringList &names, bool shown)
{
    // The map returns a null pointer for a name it does not hold, and this line would then fail.
    // Lists passed in may contain just names that buildControls has created.
    for (const QString &name : names)
        m_buttons.value(name)->setVisible(shown);
}

// Leaves Dept as the way into a model. symbolClicked also relies on this state: it reads a hidden
// cmdProcess2 as "no model loaded yet".
void frmProcessModel::ShowStartButtons()
{
    m_buttons.value("cmdDept")->setVisible(true);
    showButtons(kStartHidden, false);
}

// Asked afresh each time, because both parts can change while a pad is open: the model may become
// read-only, and the save walks may be installed or taken away.
bool frmProcessModel::editAllowed() const
{
    return session().isWritable() && ProcessPadSaveWalks::installed() != nullptr;
}

// Sets the buttons for a loaded model. Without editing it shows a small group, hides Dept and
// leaves the rest as they were, so it counts on ShowStartButtons having hidden them earlier.
void frmProcessModel::SetToolbarByMode()
{
    idoProcess->setReadOnly(!editAllowed());
    if (!editAllowed()) {
        showButtons({"cmdGantt", "cmdPrint", "cmdClip", "cmdClear", "cmdDoc"}, true);
        m_buttons.value("cmdDept")->setVisible(false);
        return;
    }
    m_buttons.value("cmdDept")->setVisible(false);
    showButtons({"cmdClear", "cmdSave", "cmdPrint", "cmdClip", "cmdSwimLane", "cmdLaneOwner"}, true);
    // cmdSwimLane disables its own button after placing a lane. saveModel ends with this method,
    // and that is what makes the button usable for the next lane.
    m_buttons.value("cmdSwimLane")->setEnabled(true);
    m_buttons.value("cmdLaneOwner")->setEnabled(true);
    showButtons({"cmdProcess2", "cmdResource", "cmdEconomic", "cmdEfficient", "cmdEffective", "cmdEvolve", "cmdText",
                 "cmdCustomer", "cmdGantt"},
                true);
    const bool stakeholders = LibraryPresent(QString::fromLatin1(kStakeholderLibrary));
    m_buttons.value("cmdStakeholder")->setVisible(stakeholders);
    m_buttons.value("cmdStakeholder")->setEnabled(stakeholders);
    m_buttons.value("cmdISIT")->setVisible(LibraryPresent(QString::fromLatin1(kISITLibrary)));
    const bool stores = LibraryPresent(QString::fromLatin1(kStoresLibrary));
    m_buttons.value("cmdStore")->setVisible(stores);
    m_buttons.value("cmdLeanAnalysis")->setVisible(stores);
    m_buttons.value("cmdSupplier")->setVisible(true);
    // The caption tells whether the spare perspective has been given a name.
    // SetPerspectiveCaptions adds " KPIs" to the title, so a title still reading "Spare 1" gives
    // "Spare 1 KPIs" and hides the button, while "Safety" gives "Safety KPIs" and shows it.
    m_buttons.value("cmdSpare1")
        ->setVisible(trimSpaces(m_buttons.value("cmdSpare1")->text()) != QLatin1String("Spare 1 KPIs"));
    m_buttons.value("cmdSpare2")
        ->setVisible(trimSpaces(m_buttons.value("cmdSpare2")->text()) != QLatin1String("Spare 2 KPIs"));
    m_buttons.value("cmdDoc")->setVisible(true);
    const bool dashboard = ModulePresent(ModuleId::SoftMeasures);
    m_buttons.value("cmdDashboard")->setVisible(dashboard);
    m_buttons.value("cmdDashboard")->setEnabled(dashboard);
}

// Used after a department has been picked for an unnamed box by right click. Clear is left in view
// as the way to start over.
void frmProcessModel::HideDrawingButtons()
{
    m_buttons.value("cmdDept")->setVisible(false);
    m_buttons.value("cmdClear")->setVisible(true);
    showButtons({"cmdSave", "cmdPrint", "cmdClip", "cmdProcess2", "cmdResource", "cmdEconomic", "cmdEfficient",
                 "cmdEffective", "cmdEvolve", "cmdText"},
                false);
}

// A failed read keeps the built-in captions, and an empty table marks the four main buttons "No
// Quads". Just the captions change: the class of a symbol placed by these buttons comes from the
// symbol table and does not follow the title.
void frmProcessModel::SetPerspectiveCaptions()
{
    QList<std::pair<QString, QString>> perspectives;
    try {
        perspectives = ProcessPadStore::perspectives();
    } catch (const std::exception &) {
        return;
    }
    if (perspectives.isEmpty()) {
        for (const char *name : {"cmdEconomic", "cmdEfficient", "cmdEffective", "cmdEvolve"})
            m_buttons.value(QString::fromLatin1(name))->setText(QStringLiteral("No Quads"));
        return;
    }
    const std::pair<const char *, const char *> keys[] = {{"cmdEconomic", "Economic"},   {"cmdEfficient", "Efficient"},
                                                          {"cmdEffective", "Effective"}, {"cmdEvolve", "Evolve"},
                                                          {"cmdSpare1", "Spare 1"},      {"cmdSpare2", "Spare 2"}};
    for (const auto &[button, key] : keys) {
        for (const auto &[tnname, title] : perspectives) {
            // Keys are matched without regard to case, and the first match ends the search. If its
            // title is empty the old caption stays, even when a later row has the same key.
            if (tnname.compare(QLatin1String(key), Qt::CaseInsensitive) != 0)
                continue;
            if (!title.isEmpty())
                m_buttons.value(QString::fromLatin1(button))->setText(trimSpaces(title) + QStringLiteral(" KPIs"));
            break;
        }
    }
}

// --- Layers

void frmProcessModel::LoadLayerSettings()
{
    // A layer without a stored setting is on, and a stored text other than "True" is off. Setting
    // a box can raise its toggled signal, which is harmless here because Load has put the counter
    // at 1 and onLayerBox then draws nothing.
    for (const ProcessLayerInfo &info : processLayers()) {
        const bool on = Settings::value("Process", QString::fromLatin1(info.key), "True") == QLatin1String("True");
        m_boxes.value(info.layer)->setChecked(on);
        m_layerButtons.value(info.layer)->setStateColour(on ? 0 : 255);
    }
}

void frmProcessModel::SaveLayerSettings()
{
    for (const ProcessLayerInfo &info : processLayers())
        Settings::setValue("Process", QString::fromLatin1(info.key),
                           m_boxes.value(info.layer)->isChecked() ? "True" : "False");
}

// Follows a change of a layer's box. With the counter at 1 the pad is empty and there is nothing
// to draw into, so a layer can be switched on before a model exists and takes effect when the
// model is drawn.
void frmProcessModel::onLayerBox(ProcessLayer layer, bool on)
{
    try {
        if (!on)
            m_drawing.removeLayer(layer);
        else if (m_drawing.lngUserID > 1)
            m_drawing.drawLayer(layer);
        m_drawing.DeselectAllEntities();
    } catch (const std::exception &) {
        // While this flag is up, entityDeleteRequest and linkDeleted let removals pass without
        // touching the model. If an error left it raised, the user's own deletes would vanish from
        // the pad but stay in the database, so it is lowered here.
        m_drawing.boolRemovingLayer = false;
    }
    setDefaultMousePointer();
}

// Colours the button and sets the box; the box's signal then does the drawing. The Text layer is
// also stored under a second setting right away, while the per-layer settings wait until the pad
// closes.
void frmProcessModel::toggleLayer(ProcessLayer layer)
{
    QCheckBox *box = m_boxes.value(layer);
    const bool on = !box->isChecked();
    m_layerButtons.value(layer)->setStateColour(on ? 0 : 255);
    box->setChecked(on);
    if (layer == ProcessLayer::Text)
        Settings::setValue("Data", "ShowProcessText", on ? "True" : "False");
}

// --- Before and After

void frmProcessModel::fillList(QComboBox *box, const QString &prefix, const QStringList &others)
{
    // The earlier state of the flag is put back on each way out, exceptions included. LoadModel
    // calls this with the flag already up and needs it to stay up afterwards.
    const bool filling = boolFillingLists;
    boolFillingLists = true;
    const auto restore = qScopeGuard([&] { boolFillingLists = filling; });
    box->clear();
    // Entry 0 names the model on show, such as "Before Invoicing", and chooseListEntry relies on
    // this by ignoring index 0. The entries after it are bare process names that can be loaded as
    // they stand.
    box->addItem(prefix + trimSpaces(session().strParentProcess));
    box->setCurrentIndex(0);
    for (const QString &name : others) {
        // Each linked name is looked up again, so that a name without a process row, or one marked
        // as deleted, is not offered as a model to open.
        const std::optional<PadProcessRow> row = ProcessPadStore::process(name);
        if (row && row->recstate != QLatin1String("D"))
            box->addItem(trimSpaces(row->name));
    }
    setDefaultMousePointer();
}

void frmProcessModel::FillHappensBefore()
{
    fillList(cboHappensBefore, QStringLiteral("Before "), ProcessPadStore::linkedTo(session().strParentProcess));
}

void frmProcessModel::FillComesAfter()
{
    fillList(cboComesAfter, QStringLiteral("After "), ProcessPadStore::linkedFrom(session().strParentProcess));
}

// Moves the pad to a neighbouring process. The index test comes before the question, so choosing
// the heading entry asks nothing.
void frmProcessModel::chooseListEntry(QComboBox *box, int index)
{
    // The first entry names the model shown: choosing it changes nothing.
    if (boolFillingLists || index <= 0)
        return;
    const QString name = box->itemText(index);
    if (messageBox(kAppTitle,
                   QStringLiteral("Do you want to view the model of ") + trimSpaces(name) + QStringLiteral("?"),
                   MessageButtons::YesNo, MessageIcon::Question)
        != AnswerYes)
        return;
    try {
        // The chart must be empty before ShowModel adds its two starting symbols. The session
        // still names the shown department after the clear, so the department is taken from there
        // for the new start.
        idoProcess->clear();
        // The model of that process for the department the pad shows.
        strStartDept = session().strCurrentDept;
        strStartProcess = name;
        session().strParentProcess = name;
        ShowModel();
        boolFillingLists = false;
    } catch (const std::exception &) {
    }
}

// --- Symbol buttons

bool frmProcessModel::placeBySelection(int below, int &left, int &top, int fallbackLeft, int fallbackTop) const
{
    // Exactly one selected symbol serves as the anchor: the new symbol gets its left edge and a
    // top moved down by below. From an anchor at 360, 360 with 80 this gives 360, 440. With none
    // or several selected, the fallback position is used and false is returned.
    if (idoProcess->selectedSymbolCount() == 1) {
        DiagramSymbol *selected = idoProcess->selectedSymbol();
        left = selected->left();
        top = selected->top() + below;
        return true;
    }
    left = fallbackLeft;
    top = fallbackTop;
    return false;
}

// Decisions are told apart by this key and not by their text. Keys stored for the Top Process and
// keys on the chart are gathered in lower case, and the counter moves on until one is free: with
// "or23" taken and the counter at 23, the result is "OR24". If the stored keys cannot be read,
// just those on the chart are checked.
QString frmProcessModel::freeDecisionKey()
{
    // The key must be new for the Top Process, in the model and on the pad.
    QSet<QString> used;
    try {
        used = ProcessPadStore::decisionKeys(session().strParentProcess);
    } catch (const std::exception &) {
    }
    for (DiagramSymbol *s : idoProcess->symbols()) {
        if (s->className() == ProcessClass::Decision)
            used.insert(trimSpaces(s->userName()).toLower());
    }
    QString key = QStringLiteral("OR") + QString::number(m_drawing.lngUserID);
    while (used.contains(key.toLower())) {
        ++m_drawing.lngUserID;
        key = QStringLiteral("OR") + QString::number(m_drawing.lngUserID);
    }
    return key;
}

// Places one new symbol, with size, text and class from the table, and gives it its picture. The
// symbol exists on the pad alone until the model is saved. An unknown button name does nothing.
void frmProcessModel::placeSymbol(const QString &buttonName)
{
    const SymbolButton *button = nullptr;
    for (const SymbolButton &b : symbolButtons()) {
        if (buttonName == QLatin1String(b.name))
            button = &b;
    }
    if (!button)
        return;
    try {
        m_drawing.lngUserID += button->step;
        int left = 1;
        int top = 1;
        // Text boxes are put 160 below the anchor and other symbols 80, so with an anchor at top
        // 200 a text lands at 360 and a resource at 280.
        const bool below = placeBySelection(buttonName == QLatin1String("cmdText") ? 160 : 80, left, top, 1, 1);
        const bool fixedPicture = button->className == ProcessClass::Store || button->className == ProcessClass::ISIT
                                  || button->className == ProcessClass::Document;
        // Store, IS/IT and document symbols need a single selected symbol to stand under. Without
        // one nothing is placed, though the counter has already moved; a gap in the numbers does
        // no harm.
        if (fixedPicture && !below)
            return;
        QString userName = QString::fromLatin1(button->userName);
        if (userName == QLatin1String("OR"))
            userName = freeDecisionKey();
        else if (userName == QLatin1String("#"))
            userName = QString::number(m_drawing.lngUserID);
        DiagramSymbolDef def;
        def.className = button->className;
        def.text = QString::fromLatin1(button->text);
        def.userName = userName;
        def.userId = m_drawing.lngUserID;
        def.left = left;
        def.top = top;
        def.width = button->width;
        def.height = button->height;
        DiagramSymbol *symbol = placePadSymbol(idoProcess, def);
        // A null result means that no symbol was placed. It is tested before m_changed is set, so
        // such a click does not lead to a question about saving.
        if (!symbol)
            return;
        m_changed = true;
        const QString &cls = button->className;
        // Three classes have a picture of their own in the program's images folder. The others
        // below use the picture chosen in the settings, which SetProcessBitmaps put into the
        // drawing helper. Classes not listed, such as the KPIs and the lane owner, stay without
        // one.
        if (cls == ProcessClass::Store)
            m_drawing.applyFixedPicture(symbol, QStringLiteral("images/store.bmp"), std::nullopt);
        else if (cls == ProcessClass::ISIT)
            m_drawing.applyFixedPicture(symbol, QStringLiteral("images/comp02.bmp"), std::nullopt);
        else if (cls == ProcessClass::Document)
            m_drawing.applyFixedPicture(symbol, QStringLiteral("images/docicon.bmp"), false);
        else if (cls == ProcessClass::Process)
            m_drawing.applySettingPicture(symbol, m_drawing.strProcessBitMap);
        else if (cls == ProcessClass::Resource)
            m_drawing.applySettingPicture(symbol, m_drawing.strResourceBitMap);
        else if (cls == ProcessClass::Stakeholder)
            m_drawing.applySettingPicture(symbol, m_drawing.strStakeholderBitMap);
        else if (cls == ProcessClass::Customer)
            m_drawing.applySettingPicture(symbol, m_drawing.strCustomerBitMap);
        else if (cls == ProcessClass::Supplier)
            m_drawing.applySettingPicture(symbol, m_drawing.strSupplierBitMap);
        else if (cls == ProcessClass::Decision) {
            m_drawing.applySettingPicture(symbol, m_drawing.strProcessOrBitMap);
            if (!below && m_drawing.settingPictureApplies(m_drawing.strProcessOrBitMap))
                symbol->setStretchBitmap(false);
        }
    } catch (const std::exception &) {
    }
}

// Starts a new drawing with a department box and an unnamed Top Process. No model is loaded yet:
// that follows when the user names or picks the Top Process and symbolClicked or rightClick acts
// on it.
void frmProcessModel::cmdDept()
{
    try {
        const QString chosen = departmentChooser()(this);
        // A picker closed without a choice changes nothing.
        if (chosen.isEmpty())
            return;
        const std::optional<PadDepartmentRow> dept = ProcessPadStore::department(chosen);
        // A chosen name that has no department row leaves the pad, the session and the buttons
        // untouched.
        if (!dept)
            return;
        session().strCurrentDept = dept->title;
        ++m_drawing.lngUserID;
        addStoredDepartmentBox(*dept);
        m_drawing.PlaceTopProcess(QStringLiteral("Top Process"));
        m_buttons.value("cmdDept")->setVisible(false);
        m_buttons.value("cmdClear")->setVisible(true);
        boolFillingLists = false;
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessModel::cmdSwimLane()
{
    // A lane consists of two small end points and a link between them. They exist on the pad alone
    // until the next save, which is why the button is switched off and the user is told to save
    // before adding another.
    ProcessModelDrawing &d = m_drawing;
    ++d.lngUserID;
    int left = 100;
    int top = 100;
    placeBySelection(80, left, top, 100, 100);
    QString startName = QString::number(d.lngUserID) + QStringLiteral("lanestart");
    try {
        // With no lanes stored at all, the first start name is "1lanestart". Otherwise the
        // counter's name is tried first: with the counter at 14 that is "14lanestart", and if this
        // process already has it, "2lanestart", "3lanestart" and so on. The name must be free
        // because linkDeleted finds a lane's rows by it.
        if (!ProcessPadStore::hasRows(QStringLiteral("tblSwimLane"))) {
            startName = QStringLiteral("1lanestart");
        } else {
            const QSet<QString> used = ProcessPadStore::laneStartNames(session().strParentProcess);
            int n = 1;
            while (used.contains(startName.toLower()))
                startName = QString::number(++n) + QStringLiteral("lanestart");
        }
    } catch (const std::exception &) {
    }
    const auto point = [&](const QString &cls, const QString &userName, int pointLeft) {
        DiagramSymbolDef def;
        def.className = cls;
        def.userName = userName;
        def.userId = d.lngUserID;
        def.left = pointLeft;
        def.top = top;
        def.width = 20;
        def.height = 20;
        return idoProcess->placeSymbol(def);
    };
    DiagramSymbol *start = point(ProcessClass::LaneStart, startName, left);
    // The end point takes the height at which the start was really placed, and its left edge is
    // measured from there too, so the lane begins level and 40 long.
    top = start->top();
    // Moves the counter well past the start point, and again after the end point, so that start,
    // end and link each have a number of their own.
    d.lngUserID += 3;
    DiagramSymbol *end = point(ProcessClass::LaneEnd, QString::number(d.lngUserID) + QStringLiteral("laneend"),
                               start->left() + 40);
    d.lngUserID += 3;
    DiagramLinkDef link;
    link.className = ProcessClass::SwimLane;
    link.userName = QString::number(d.lngUserID) + QStringLiteral("swimlane");
    link.userId = d.lngUserID;
    link.source.symbol = start;
    link.destination.symbol = end;
    idoProcess->addLink(link);
    m_changed = true;
    idoProcess->bringIntoView(end);
    m_buttons.value("cmdSwimLane")->setEnabled(false);
    setDefaultMousePointer();
    messageBox(kAppTitle,
               QStringLiteral("You must position your swim lane, and then save the model before you can add another "
                              "lane!"),
               MessageButtons::Ok, MessageIcon::Information);
}

// --- Clicks on the pad

void frmProcessModel::symbolClicked(DiagramSymbol *symbol, int button)
{
    // A right click acts on the one selected symbol. A left click loads a model just in the start
    // state: two symbols on the pad, the Process button still hidden, and a Top Process whose text
    // is neither blank nor the placeholder. On a loaded model a left click merely resets the lane
    // and the menu item.
    ModelSession &s = session();
    // Dropped at each click, so a lane chosen earlier cannot stay in force. rightClick sets it
    // again for a named lane owner.
    s.strSelectedSwimLane.clear();
    RefreshDataPath();
    setMenuSwimLaneShown(false);
    try {
        if (button == DiagramRightButton) {
            if (idoProcess->selectedSymbolCount() != 1)
                return;
            DiagramSymbol *selected = idoProcess->selectedSymbol();
            if (selected && selected->isSelected())
                rightClick(selected);
        } else if (button == DiagramLeftButton && symbol && idoProcess->symbolCount() == 2
                   && idoProcess->selectedSymbolCount() == 1 && m_buttons.value("cmdProcess2")->isHidden()
                   && symbol->className() == ProcessClass::TopProcess && !trimSpaces(symbol->text()).isEmpty()
                   && symbol->text() != QLatin1String("Top Process")) {
            s.strParentProcess = symbol->text();
            LoadModel();
            setWindowTitle(QStringLiteral("Process Model: ") + trimSpaces(s.strParentProcess));
        }
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// Gives a placeholder symbol the name of a picked record. Just the text changes; the user name
// stays as it was, so the symbol can still be found under the name it was placed with.
void frmProcessModel::nameFromPicker(DiagramSymbol *symbol, const QString &kind, const QString &key)
{
    // A picker closed without a choice leaves the placeholder.
    const QString chosen = trimSpaces(recordChooser()(kind, key, this));
    // The symbol may have been taken off the chart while the picker was open, so this is checked
    // before it is changed.
    if (chosen.isEmpty() || !symbol->isOnChart())
        return;
    symbol->setText(chosen);
    symbol->setSelected(false);
    m_changed = true;
}

// Chooses by class, then by text: a symbol that still has its placeholder text gets a picker to
// name it, and a named one gets its menu, window or module. Most comparisons use the text as it
// stands, so a placeholder with added spaces counts as a name.
void frmProcessModel::rightClick(DiagramSymbol *symbol)
{
    ModelSession &s = session();
    const QString cls = symbol->className();
    const QString text = symbol->text();
    const QString trimmed = trimSpaces(text);
    // The position in the KPI class list, or -1 for other classes. The same position picks the
    // perspective's key below, so the order of that string list must stay in step with kpiClasses.
    const int kpi = ProcessClass::kpiClasses().indexOf(cls);
    if (cls == ProcessClass::Department) {
        if (text == QLatin1String("Department")) {
            const QString chosen = trimSpaces(recordChooser()(QStringLiteral("departments"), QString(), this));
            if (chosen.isEmpty())
                return;
            s.strCurrentDept = chosen;
            symbol->setSelected(false);
            HideDrawingButtons();
        } else {
            ShowDeptPopup(text, this);
        }
    } else if (cls == ProcessClass::Document) {
        documentClick(symbol);
    } else if (cls == ProcessClass::ISIT) {
        if (text == QLatin1String("New ISIT System"))
            nameFromPicker(symbol, QStringLiteral("isit"), QStringLiteral("?"));
        else
            tryRunModule(ModuleId::ISIT, {{"DataPath", RefreshDataPath()}, {"SystemTitle", trimmed}}, "ShowSystem",
                         this);
    } else if (kpi >= 0) {
        static const QStringList perspectives = {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"};
        if (trimmed.isEmpty())
            nameFromPicker(symbol, QStringLiteral("kpis"), perspectives.at(kpi));
        else
            ShowKPIPopup(text, this);
    } else if (cls == ProcessClass::LaneOwner) {
        if (text == QLatin1String("laneowner")) {
            nameFromPicker(symbol, QStringLiteral("departments"), QString());
        } else {
            setMenuSwimLaneShown(true);
            // Must be set before the menu opens, because the department menu is also used for
            // other symbols and this tells that a lane owner was clicked.
            s.strSelectedSwimLane = text;
            ShowDeptPopup(text, this);
        }
    } else if (cls == ProcessClass::Resource) {
        if (text == QLatin1String("Resource"))
            nameFromPicker(symbol, QStringLiteral("resources"), s.strCurrentDept);
        else
            ShowResourcePopup(text, this);
    } else if (cls == ProcessClass::Stakeholder) {
        if (text == QLatin1String("New Stakeholder"))
            nameFromPicker(symbol, QStringLiteral("stakeholder"), QString());
        else if (trimmed != QLatin1String("New Stakeholder"))
            tryRunModule(ModuleId::Stakeholder, {{"DataPath", RefreshDataPath()}, {"StakeholderName", text}},
                         "ShowStakeholder", this);
    } else if (cls == ProcessClass::OwnedProcess || cls == ProcessClass::Process) {
        if (text == QLatin1String("Process"))
            pickProcess(symbol);
        else
            ShowProcessPopup(text, this);
    } else if (cls == ProcessClass::TopProcess) {
        if (text == QLatin1String("Top Process"))
            pickTopProcess(symbol);
        else
            addTopProcess(symbol);
    } else if (cls == ProcessClass::Decision) {
        // The window is given the Top Process and the decision's key, since the text alone would
        // not single out one decision.
        if (trimmed != QLatin1String("Decision"))
            openDetailWindow(QStringLiteral("frmPorcessorShow"), {s.strParentProcess, symbol->userName()});
    } else if (cls == ProcessClass::Store) {
        if (text == QLatin1String("storeage"))
            nameFromPicker(symbol, QStringLiteral("Store"), QStringLiteral("?"));
        else if (LibraryPresent(QString::fromLatin1(kStoresLibrary)))
            tryRunModule(ModuleId::Stores, {{"StoreTitle", text}, {"DataPath", RefreshDataPath()}}, "ShowStore", this);
        else
            tellModuleNotInstalled(ModuleId::Stores, this);
    } else if (cls == ProcessClass::Customer) {
        if (text == QLatin1String("Customer"))
            nameFromPicker(symbol, QStringLiteral("customer"), s.strParentProcess);
        else
            customerClick(text);
    } else if (cls == ProcessClass::Supplier) {
        if (text == QLatin1String("Supplier"))
            nameFromPicker(symbol, QStringLiteral("supplier"), s.strCurrentDept);
        else
            ShowDeptPopup(text, this);
    } else if (cls == QLatin1String("Generic RoundRect")) {
        // The department menu over the pad as it stands: no department is sought or set.
        PopupMainMenu(QStringLiteral("mnuEntity"), this);
    } else if (cls == QLatin1String("Parent Dept")) {
        ShowDeptPopup(text, this);
    }
}

void frmProcessModel::pickProcess(DiagramSymbol *symbol)
{
    // The pick names the symbol; the model shown stays the Top Process's.
    ModelSession &s = session();
    const QString top = s.strParentProcess;
    const QString chosen = processChooser()(QStringLiteral("process"), s.strCurrentDept, true, this);
    // The picker works with the same session and may leave another process there. The name is put
    // back before the result is looked at, so a cancelled pick restores it too.
    s.strParentProcess = top;
    if (chosen.isEmpty() || !symbol->isOnChart())
        return;
    symbol->setText(chosen);
    symbol->setSelected(false);
    m_changed = true;
}

// Replaces the placeholder with a new Top Process symbol that carries the chosen name, then loads
// its model. An empty choice or "?" changes nothing.
void frmProcessModel::pickTopProcess(DiagramSymbol *symbol)
{
    ModelSession &s = session();
    const QString chosen = trimSpaces(processChooser()(QStringLiteral("process2"), s.strCurrentDept, false, this));
    if (chosen.isEmpty() || chosen == QLatin1String("?"))
        return;
    s.strParentProcess = chosen;
    symbol->setSelected(false);
    // While the flag is up, entityDeleteRequest knows that this removal is not the user's: it
    // shows no message, offers no save and does not empty the pad.
    boolReplacingTopProcess = true;
    idoProcess->removeSymbol(symbol);
    boolReplacingTopProcess = false;
    m_drawing.DeselectAllEntities();
    m_drawing.PlaceTopProcess(chosen);
    LoadModel();
    setWindowTitle(QStringLiteral("Process Model: ") + trimSpaces(s.strParentProcess));
}

// What follows depends on the outcome: a process that is already live gets its menu, "Nothing"
// leaves the pad as it is, and the remaining outcomes load the model. If adding fails, the message
// is shown and the session keeps its process.
void frmProcessModel::addTopProcess(DiagramSymbol *symbol)
{
    ModelSession &s = session();
    const QString text = symbol->text();
    NewTopProcess added = NewTopProcess::Nothing;
    try {
        added = AddTopProcessToModel(text, s.strCurrentDept, windowTitle());
    } catch (const std::exception &e) {
        setDefaultMousePointer();
        messageBox(kAppTitle,
                   QStringLiteral("The process could not be added to the model: ") + QString::fromUtf8(e.what()),
                   MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    if (added == NewTopProcess::Live) {
        ShowProcessPopup(text, this);
    } else if (added != NewTopProcess::Nothing) {
        // The name is trimmed and cut to the length the save store uses, so that LoadModel looks
        // for the process under the name that fits its row and not under a longer text from the
        // symbol.
        s.strParentProcess = cutTo(trimSpaces(text), ProcessPadSaveStore::ProcessNameLength);
        LoadModel();
    }
}

void frmProcessModel::documentClick(DiagramSymbol *symbol)
{
    const QString text = symbol->text();
    const QString trimmed = trimSpaces(text);
    // A "." counts as unnamed, as does "New Doc". A named document is shown in the library,
    // provided the library has rows; without any, the click does nothing.
    const bool placeholder = trimmed == QLatin1String("New Doc") || trimmed == QLatin1String(".");
    const bool library = ProcessPadStore::hasRows(QStringLiteral("tblDocumentList"));
    const auto showInLibrary = [&] {
        const QString path = trimSpaces(RefreshDataPath());
        // "No Default File" stands for no model file, in which case the module is not started.
        if (path != QLatin1String("No Default File"))
            tryRunModule(ModuleId::DocumentLibrary, {{"DataPath", path}, {"DocumentName", text}}, "ShowDocument", this);
    };
    if (!placeholder) {
        if (library)
            showInLibrary();
        return;
    }
    const bool add = messageBox(kAppTitle,
                                QStringLiteral("Do you want to add a new document to the library?  Click 'Yes' to add "
                                               "or 'No' to look in the library"),
                                MessageButtons::YesNo, MessageIcon::Question)
                     == AnswerYes;
    if (!add) {
        // Answering No opens the picker. Yes opens the library module when the document list is
        // empty, and the new document window when it has rows.
        nameFromPicker(symbol, QStringLiteral("document"), QStringLiteral("?"));
    } else if (!library) {
        showInLibrary();
    } else if (auto *window = qobject_cast<frmNewDocument *>(
                   WindowRegistry::newWindow(QStringLiteral("frmNewDocument")))) {
        window->exec();
        // The name is read before the window is deleted. The window came from the registry as a
        // plain pointer and is released here, after its dialog has ended.
        const QString name = trimSpaces(window->documentModel());
        delete window;
        if (symbol->isOnChart()) {
            symbol->setText(name);
            m_changed = true;
        }
    }
}

void frmProcessModel::customerClick(const QString &text)
{
    RecordHandle &customers = session().rsCustomer;
    // The menu works on a stored customer, so one that exists just on the drawing is answered with
    // a request to save first. An empty table is caught before the record set is moved.
    if (customers.recordCount() <= 0) {
        ShowInfo(QStringLiteral("Please save the process model before atmepting to edit model attributes!"), this);
        return;
    }
    // The index must be chosen before the seek, which compares the text with that index's key.
    // noMatch is meaningful just after the seek.
    customers.setIndex("customer");
    customers.moveFirst();
    customers.seek("=", QVariant(text));
    if (customers.noMatch()) {
        ShowInfo(QStringLiteral("Please save the process model before attempting to edit model attributes!"), this);
        return;
    }
    PopupMainMenu(QStringLiteral("mnuCustomerPop"), this);
}

// --- Links

void frmProcessModel::openLinkWindow(const QString &formName, const QString &process, const QString &element)
{
    // The argument order is fixed: the Top Process, then the process end of the link, then the
    // other end. linkClicked swaps the ends to fit, whichever way the link was drawn.
    openDetailWindow(formName, {session().strParentProcess, process, element});
}

void frmProcessModel::showLinkMenu(DiagramLink *link)
{
    // A decision's end is named by its key.
    const auto endName = [](DiagramSymbol *end) {
        return end->className() == ProcessClass::Decision ? end->userName() : end->text();
    };
    // The link menu takes the two ends from the shared selection, so they are stored before it
    // opens. Both ends must exist; linkClicked has checked this.
    selection().strLinkSource = endName(link->source());
    selection().strLinkDest = endName(link->destination());
    PopupMainMenu(QStringLiteral("mnuProcessLinkS"), this);
}

// Opens the window that fits the kinds of the two ends, and the source decides first. A resource
// "Forklift" linked to a process "Load van" opens frmResourceTask with "Load van", "Forklift", and
// the same link drawn the other way round passes them in the same order. Pairs that match no case
// get the link menu.
void frmProcessModel::linkClicked(DiagramLink *link, int button)
{
    if (button != DiagramRightButton || !link || !link->source() || !link->destination())
        return;
    try {
        const QString source = link->source()->text();
        const QString dest = link->destination()->text();
        // The classes of the ends, by the names the symbols were drawn with.
        QString sourceClass;
        QString destClass;
        // An end's class is found by comparing its present text with the user names on the chart.
        // If the text was changed since it was drawn and no symbol bears it as a user name, the
        // class stays empty and the case falls through. With equal names the last symbol counts.
        if (idoProcess->symbolExists(source)) {
            for (DiagramSymbol *s : idoProcess->symbols()) {
                const QString name = trimSpaces(s->userName());
                if (name == trimSpaces(source))
                    sourceClass = s->className();
                if (name == trimSpaces(dest))
                    destClass = s->className();
            }
        }
        const auto documents = [&] {
            const QString path = trimSpaces(RefreshDataPath());
            if (path == QLatin1String("No Default File"))
                return;
            tryRunModule(ModuleId::DocumentLibrary,
                         {{"DataPath", path},
                          {"DepartmentTitle", session().strCurrentDept},
                          {"ProcessName", session().strParentProcess},
                          {"SourceName", source},
                          {"DestinationName", dest}},
                         "ShowLinkDocuments", this);
        };
        // Takes the first four KPI classes. The spare ones are not treated as KPI sources here and
        // go on to the tests below.
        const bool kpi = ProcessClass::kpiClasses().mid(0, 4).contains(sourceClass);
        if (sourceClass == ProcessClass::Document)
            documents();
        else if (sourceClass == ProcessClass::Customer)
            openLinkWindow(QStringLiteral("frmCustStatus"), dest, source);
        else if (kpi)
            openLinkWindow(QStringLiteral("frmProcessKPI"), dest, source);
        else if (sourceClass == ProcessClass::Supplier)
            openLinkWindow(QStringLiteral("frmProcessSupplier"), dest, source);
        else if (sourceClass == ProcessClass::Resource)
            openLinkWindow(QStringLiteral("frmResourceTask"), dest, source);
        else if (sourceClass == ProcessClass::ISIT)
            tryRunModule(ModuleId::ISIT,
                         {{"DataPath", strDataPath()}, {"DestinationTitle", dest}, {"SourceTitle", source}}, "ShowLink",
                         this);
        else if (sourceClass == ProcessClass::Store)
            showLinkMenu(link);
        else if (destClass == ProcessClass::Document)
            documents();
        else if (destClass == ProcessClass::Customer)
            openLinkWindow(QStringLiteral("frmCustStatus"), source, dest);
        else if (destClass == ProcessClass::Resource)
            openLinkWindow(QStringLiteral("frmResourceTask"), source, dest);
        else
            showLinkMenu(link);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

// --- Deletes

void frmProcessModel::emptyPad()
{
    // The change mark is dropped because the callers have already settled it, and the counter goes
    // to 1 so that layer boxes set afterwards draw nothing.
    m_changed = false;
    m_drawing.lngUserID = 1;
    idoProcess->clear();
    ShowStartButtons();
}

// Decides whether a symbol may leave the pad, and removes its rows from the model first. Setting
// cancel keeps the symbol. Removals made while a layer is being hidden pass straight through,
// because the model keeps what the layer showed.
void frmProcessModel::entityDeleteRequest(DiagramSymbol *symbol, bool *cancel)
{
    if (m_drawing.boolRemovingLayer || !symbol) {
        setDefaultMousePointer();
        return;
    }
    // The symbol must be the single selected one. A delete that covers several symbols is refused
    // for each of them, so that one key press cannot take many records out of the model.
    if (idoProcess->selectedSymbolCount() != 1 || idoProcess->selectedSymbol() != symbol) {
        *cancel = true;
        setDefaultMousePointer();
        if (!boolReplacingTopProcess)
            messageBox(kAppTitle, QStringLiteral("You cannot delete multiple drawing elements!"), MessageButtons::Ok,
                       MessageIcon::Information);
        m_drawing.DeselectAllEntities();
        return;
    }
    const QString cls = symbol->className();
    if (cls == ProcessClass::Department || cls == ProcessClass::TopProcess) {
        // The pad starts again from its Dept button; the model keeps everything.
        if (boolReplacingTopProcess)
            return;
        // The whole drawing goes with these two symbols, so unsaved work is settled first. If that
        // does not succeed, the symbol stays.
        if (!settleChanges()) {
            *cancel = true;
            return;
        }
        emptyPad();
        return;
    }
    if (symbol->userId() >= ProcessPadKeyUserId)
        return;
    try {
        ProcessPadDeleteStore store;
        store.setCaption(windowTitle());
        // The rows are found by the name the symbol was drawn or placed with, not by a text edited
        // since. When the store answers Keep, the symbol stays along with its rows.
        if (store.deleteSymbol(cls, symbol->userName()) == PadDeleteOutcome::Keep)
            *cancel = true;
    } catch (const std::exception &e) {
        // Nothing of the delete stays: the symbol stays with its rows.
        *cancel = true;
        setDefaultMousePointer();
        messageBox(kAppTitle,
                   QStringLiteral("The symbol could not be deleted from the model: ") + QString::fromUtf8(e.what()),
                   MessageButtons::Ok, MessageIcon::Critical);
    }
    setDefaultMousePointer();
}

// The signal offers no way to cancel, so if the rows cannot be deleted the user is told, but the
// line is not put back here. A lane is identified by its start point alone, other links by both
// ends.
void frmProcessModel::linkDeleted(DiagramLink *link)
{
    if (m_drawing.boolRemovingLayer || !link || !link->source() || !link->destination())
        return;
    try {
        ProcessPadDeleteStore store;
        store.setCaption(windowTitle());
        const QString top = session().strParentProcess;
        // The rows were written under the names the ends were drawn with.
        if (link->className() == ProcessClass::SwimLane)
            store.DeleteSwimLane(top, link->source()->userName());
        else
            store.DeleteLinkRelations(top, link->source()->userName(), link->destination()->userName());
    } catch (const std::exception &e) {
        setDefaultMousePointer();
        messageBox(kAppTitle,
                   QStringLiteral("The link could not be deleted from the model: ") + QString::fromUtf8(e.what()),
                   MessageButtons::Ok, MessageIcon::Critical);
    }
    setDefaultMousePointer();
}

// --- The tree, the wheel and the save question

void frmProcessModel::fillTreeNode(QTreeWidgetItem *node)
{
    // The node's own text is the category asked for. The names are read in full before the first
    // child is added, so a failed read leaves the node as it was.
    if (!node)
        return;
    try {
        const QString category = node->text(0);
        for (const QString &name : ProcessPadStore::treeChildren(category, session().strParentProcess))
            node->addChild(new QTreeWidgetItem(QStringList{name}));
        node->setExpanded(true);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void frmProcessModel::findTreeNode(QTreeWidgetItem *node)
{
    focusPadTreeNode(idoProcess, node);
}

void frmProcessModel::wheelTurned(int delta, int keyState)
{
    padWheelTurned(idoProcess, delta, keyState);
}

// True means that the caller may go on and drop the drawing. Close, Clear and deleting the
// department or Top Process ask here first, and saveModel's result tells whether the changes were
// really stored.
bool frmProcessModel::settleChanges()
{
    // Without editing (a read-only model or no save) there is nothing to ask about.
    if (!editAllowed())
        return true;
    return settlePadChanges(
        m_changed, QStringLiteral("Do you want to save the changes to the model?"), [this] { return saveModel(); },
        this);
}

// --- Commands

bool frmProcessModel::saveTransaction(const QList<std::pair<QString, QString>> &departmentRename,
                                      const QList<std::pair<QString, QString>> &processRename)
{
    // Writes the whole model in one transaction and must be called with the session already naming
    // the department and process to save. The renames come first, so that the later steps find
    // existing rows under the new names. An exception on the way leaves before the commit, and
    // nothing is kept.
    ModelSession &s = session();
    ProcessPadSaveWalks *walks = ProcessPadSaveWalks::installed();
    if (!walks)
        return false;
    Database &db = s.writableDatabase();
    Database::Transaction transaction(db);
    // A rename the cascade declines saves the model under the old name.
    for (const auto &[old, now] : departmentRename) {
        // The walks read the name from the session, so putting the old one back makes the rest of
        // the save write to the existing row and not to a second one.
        if (RenameDepartment(old, now) != CascadeResult::Done)
            s.strCurrentDept = old;
    }
    for (const auto &[old, now] : processRename) {
        if (RenameProcess(old, now) != CascadeResult::Done)
            s.strParentProcess = old;
    }
    // The department a model names is added when the model lacks it.
    if (!ProcessPadStore::department(s.strCurrentDept) && mayAdd(CheckNewDepartment(s.strCurrentDept))) {
        // A new department is placed under the first stored organisational head. If there is none
        // its parent is an empty text, not null.
        const QVariant head = db.scalar("SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD' "
                                        "COLLATE NOCASE ORDER BY _rowid_ LIMIT 1");
        db.exec("INSERT INTO departments (dept_title, Parent, recstate) VALUES (?, ?, 'A')",
                {s.strCurrentDept, head.isNull() ? QString() : head.toString()});
    }
    // A true result tells that names were changed while the symbols were saved, which makes
    // saveModel draw the pad again.
    if (walks->SaveModelSymbols(*idoProcess, levelText()))
        boolNamesChanged = true;
    walks->SaveModelRelations(*idoProcess);
    walks->OfferProcessOwnership();
    transaction.commit();
    return true;
}

void frmProcessModel::cmdSave()
{
    saveModel();
}

// Reads the names off the drawing, refuses what cannot be saved, runs the transaction and draws
// the stored result again. It returns true just when the transaction has committed; an empty pad,
// a refused name or an error gives false, which keeps a pending close from going on.
bool frmProcessModel::saveModel()
{
    ModelSession &s = session();
    bool saved = false;
    if (idoProcess->symbolCount() > 0) {
        // The department box and the named Top Process settle what is saved. Renames run only from
        // a real old name, after the checks, inside the save.
        QList<std::pair<QString, QString>> departmentRename;
        QList<std::pair<QString, QString>> processRename;
        // A symbol that was still a placeholder has no stored row to rename, so an empty user
        // name, "Top Process" and "Department" do not count as old names.
        const auto realOld = [](const QString &old) {
            return !old.isEmpty() && old != QLatin1String("Top Process") && old != QLatin1String("Department");
        };
        for (DiagramSymbol *symbol : idoProcess->symbols()) {
            if (symbol->userId() >= ProcessPadKeyUserId)
                continue;
            QString text = trimSpaces(symbol->text());
            const QString old = trimSpaces(symbol->userName());
            if (symbol->className() == ProcessClass::Department) {
                // Cleared for each department box met, so the last one decides both the name and
                // the rename. A box drawn as "Sales" and now reading "Sales North" gives the pair
                // Sales, Sales North; an unchanged one gives none.
                departmentRename.clear();
                if (realOld(old) && old != text)
                    departmentRename.append({old, text});
                s.strCurrentDept = text;
            } else if (symbol->className() == ProcessClass::TopProcess
                       && symbol->text() != QLatin1String("Top Process")) {
                // Saved as the walk cleans it, so that a name holding "," or "&" is carried as a
                // rename, as it is for every other process.
                text = trimSpaces(ReplaceSpecialChars(text));
                processRename.clear();
                if (realOld(old) && old != text)
                    processRename.append({old, text});
                s.strParentProcess = text;
            }
        }
        if (trimSpaces(s.strParentProcess).isEmpty()) {
            ShowInfo(QStringLiteral("You MUST select a TOP Process before generating a process model!"));
        } else if (trimSpaces(s.strCurrentDept) == QLatin1String("Department")) {
            ShowInfo(QStringLiteral("You MUST select a Department before generating a process model!"));
        } else {
            if (trimSpaces(s.strCurrentDept) == QLatin1String("General Dept")) {
                ShowInfo(QStringLiteral(
                    "The term GENERAL DEPT is a Travonel protected phrase, this data will not be saved!"));
            } else {
                // The transaction changes the session when a rename is declined, and its body may
                // be run more than once. These copies let each run, and the error path, start from
                // the names read off the pad.
                const QString dept = s.strCurrentDept;
                const QString top = s.strParentProcess;
                const bool namesChanged = boolNamesChanged;
                try {
                    // Its questions are asked before its transaction: each run starts from the pad.
                    writeAskingFirst([&] {
                        s.strCurrentDept = dept;
                        s.strParentProcess = top;
                        boolNamesChanged = namesChanged;
                        saved = saveTransaction(departmentRename, processRename);
                    });
                } catch (const std::exception &e) {
                    // Nothing of the save stays; the drawing is kept for another try.
                    s.strCurrentDept = dept;
                    s.strParentProcess = top;
                    boolNamesChanged = false;
                    setDefaultMousePointer();
                    messageBox(kAppTitle,
                               QStringLiteral("The process model could not be saved: ") + QString::fromUtf8(e.what()),
                               MessageButtons::Ok, MessageIcon::Critical);
                    SetToolbarByMode();
                    return false;
                }
                if (saved) {
                    // Drawing again gives the symbols their stored names as user names. If the old
                    // ones stayed, the next save would take the same rename for a new one.
                    idoProcess->clear();
                    strStartDept = s.strCurrentDept;
                    strStartProcess = s.strParentProcess;
                    ShowModel();
                }
            }
            if (boolNamesChanged) {
                // The counter goes to 1 before the boxes are ticked, so that they draw nothing on
                // the cleared chart. ShowModel then draws all layers in one pass, with resources,
                // indicators and customers switched on.
                m_drawing.lngUserID = 1;
                idoProcess->clear();
                for (ProcessLayer layer : {ProcessLayer::Resources, ProcessLayer::Indicators, ProcessLayer::Customers})
                    m_boxes.value(layer)->setChecked(true);
                strStartDept = s.strCurrentDept;
                strStartProcess = s.strParentProcess;
                ShowModel();
                boolNamesChanged = false;
            }
            // The objective texts follow the committed model.
            try {
                // The action plan is built here just when it is switched on and not left to the
                // Gantt setting. An error in this block does not undo the model, which has been
                // committed by now.
                if (Settings::value("Objective", "Build Through Gantt", "False") == QLatin1String("False")
                    && Settings::value("Objective", "Build Action Plans", "False") == QLatin1String("True") && saved)
                    ObjectiveStore::BuildObjectiveActionPlan(s.strParentProcess);
                if (saved)
                    ObjectiveStore::BuildObjectiveTargets(s.strParentProcess);
                ObjectiveStore::NotifyProcessChange(s.strParentProcess);
            } catch (const std::exception &) {
            }
        }
    }
    SetToolbarByMode();
    setDefaultMousePointer();
    return saved;
}

// Returns the pad to its start state without touching the stored model, once unsaved changes have
// been settled.
void frmProcessModel::cmdClear()
{
    if (!settleChanges())
        return;
    m_changed = false;
    m_drawing.lngUserID = 1;
    cboComesAfter->clear();
    cboHappensBefore->clear();
    idoProcess->clear();
    // Runs after the counter is back at 1, so ticking the boxes draws nothing. These four layers
    // are on for the next model; the others keep the state the user gave them.
    for (ProcessLayer layer :
         {ProcessLayer::Resources, ProcessLayer::Indicators, ProcessLayer::Customers, ProcessLayer::Suppliers})
        m_boxes.value(layer)->setChecked(true);
    ShowStartButtons();
}

// Draws to a printer given from outside and returns whether that worked. printCommand supplies the
// printer through the shared print routine.
bool frmProcessModel::printPad(QPrinter &printer)
{
    return printChartDrawing(
        idoProcess, printer,
        QStringLiteral("There was an unexpected printer error, please E Mail us with a fault quoting error code: "));
}

void frmProcessModel::printCommand()
{
    runPadPrint(this, [this](QPrinter &printer) { return printPad(printer); });
}

void frmProcessModel::screenShot()
{
    // No screen capture module ships: the whole drawing goes to the clipboard.
    idoProcess->copyPictureToClipboard();
}

void frmProcessModel::zoomIn()
{
    // Zooming in can push the selected symbol out of view, so a single selection is brought back
    // into sight. Zooming out needs no such step.
    idoProcess->zoom(DiagramZoomIn, 5);
    if (idoProcess->selectedSymbolCount() == 1)
        idoProcess->bringIntoView(idoProcess->selectedSymbol());
}

void frmProcessModel::zoomOut()
{
    idoProcess->zoom(DiagramZoomOut, 5);
}

// The module receives what it needs as named values, taken from the session at the moment of the
// click, so it opens on the model of the pad in front.
void frmProcessModel::cmdDashboard()
{
    const QString folder = Settings::value("Data", "modelpath", "No Default File");
    tryRunModule(ModuleId::SoftMeasures,
                 {{"DataPath", RefreshDataPath()},
                  {"ModelFolder", folder},
                  {"DepartmentTitle", session().strCurrentDept},
                  {"ProcessName", session().strParentProcess}},
                 "ShowDashboard", this);
}

void frmProcessModel::cmdLeanAnalysis()
{
    tryRunModule(ModuleId::Stores, {{"DataPath", RefreshDataPath()}, {"ProcessName", session().strParentProcess}},
                 "AnalyseProcess", this);
    setDefaultMousePointer();
}

void frmProcessModel::viewDemonstration()
{
    viewPadDemonstration(QStringLiteral("/demos/processes/processmodel.htm"));
}

} // namespace zerv
