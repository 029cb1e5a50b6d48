/*
 * Draws a resource's score card as a diagram of KPI symbols and lets the user add, fill, delete,
 * save and print them. The first show runs load, which either draws the card of the resource given
 * through setRecord or fills the combo to choose from. Both ways fill the two pick lists, draw the
 * stored symbols and then the key. m_shown names the card that is drawn, m_chosen says whether
 * there is one, m_changed drives the save question, and m_lastId numbers the symbols. Symbols with
 * ids from KeyIdBase upward belong to the key and are kept out of saving.
 */
#include "resources/frmresourcescorecard.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/quadrantclasses.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/scrollpad.h"
#include "forms/showmessage.h"
#include "forms/taborder.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagrampalette.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/grid.h"
#include "platform/printdialog.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"
#include "resources/resourcestore.h"
#include "resources/resourceview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kCaption = QStringLiteral("Travonel, Resource Score Card");

// One perspective of the card. The word ties everything together: it is the key into
// m_perspectiveButtons, the value looked up in tnname of zervquads, and what the symbol class is
// derived from. The last two fields are the messages shown when no resource is chosen or the model
// has no KPIs.
struct PerspectiveButton
{
    const char *word;
    const char *name;
    const char *caption;
    const char *noResource;
    const char *noKpis;
};

// In the order the buttons stand and are captioned.
const PerspectiveButton kButtons[] = {
    {"Economic", "cmdKPIFin", "Economic KPI",
     "before building/generating a resource scorecard, please select a resource!",
     "There are no performance indicators in the model!"},
    {"Efficient", "cmdKPIEfficient", "Efficient KPI",
     "Before building/generating a resource scorecard, please select a resource!",
     "There are no Performance Inidcators in the model"},
    {"Effective", "cmdKPIEffective", "Effective KPI",
     "Before building or generating a resource scorecard, please select a resource!",
     "There are no performance indicators in the model, you cannot edit what does not exist!"},
    {"Evolve", "cmdKPIEvolve", "Evolve KPI",
     "Before building/generating a resource scorecard, please select a resource!",
     "There are no performance indicators in the model!"},
    {"Spare 1", "cmdSpare1", "Spare 1",
     "Before building/generating a resource scorecard, please select a resource first!",
     "There are no performance indicators in the model!"},
    {"Spare 2", "cmdSpare2", "Spare 2",
     "Before building/generating a resource scorecard, please select a resource first!",
     "There are no performance indicators in the model!"},
};

// The match is exact, including case; null means the word has no button.
const PerspectiveButton *buttonOf(const QString &word)
{
    for (const PerspectiveButton &b : kButtons) {
        if (word == QLatin1String(b.word))
            return &b;
    }
    return nullptr;
}

// The menu action may sit in another window, so every top-level window is searched. A window
// without it is passed over.
void setSwimLaneNotesShown(bool shown)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *action = top->findChild<QAction *>(QStringLiteral("mnuDeptSwimLane"))) {
            action->setEnabled(shown);
            action->setVisible(shown);
        }
    }
}

// A row out of range or a cell without an item reads as empty text, so callers can test for
// emptiness instead of for null.
QString cell(Grid *grid, int row, int column)
{
    const QTableWidgetItem *item = row >= 0 && row < grid->rows() ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

frmResourceScoreCard::frmResourceScoreCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmResourceScoreCard"));
    setWindowTitle(kCaption);
    setFixedBorder(this);
    buildControls();
}

frmResourceScoreCard::~frmResourceScoreCard() = default;

void frmResourceScoreCard::buildControls()
{
    cboResource = new QComboBox(this);
    cboResource->setObjectName(QStringLiteral("cboResource"));
    cboResource->setEditable(true);
    sizeByWidestRows(cboResource);
    idoResourceCard = new DiagramControl(this);
    idoResourceCard->setObjectName(QStringLiteral("idoResourceCard"));
    grdIndicatorByProcess = new Grid({QStringLiteral("Indicators By Process"), QStringLiteral("Quadrant")});
    grdIndicatorByProcess->setObjectName(QStringLiteral("grdIndicatorByProcess"));
    grdIndicatorByDept = new Grid({QStringLiteral("Indicators by Dept"), QStringLiteral("Quadrant")});
    grdIndicatorByDept->setObjectName(QStringLiteral("grdIndicatorByDept"));

    auto *right = new QVBoxLayout;
    cmdZoomIn = makeButton(QStringLiteral("cmdZoomIn"), QStringLiteral("In"), this);
    cmdZoomOut = makeButton(QStringLiteral("cmdZoomOut"), QStringLiteral("Out"), this);
    right->addWidget(cmdZoomIn);
    right->addWidget(cmdZoomOut);
    QWidget *pad = makeScrollPad(idoResourceCard, this);
    right->addWidget(pad);
    // The clicked handler captures its own copy of the word, because it runs long after the loop
    // has ended. The named button pointers below are filled from the map, so their keys must match
    // the words in kButtons.
    for (const PerspectiveButton &p : kButtons) {
        EnhancedButton *b = makeButton(QString::fromLatin1(p.name), QString::fromLatin1(p.caption), this);
        m_perspectiveButtons.insert(QString::fromLatin1(p.word), b);
        right->addWidget(b);
        const QString word = QString::fromLatin1(p.word);
        connect(b, &QPushButton::clicked, this, [this, word] { addEmptySymbol(word); });
    }
    cmdKPIFin = m_perspectiveButtons.value("Economic");
    cmdKPIEfficient = m_perspectiveButtons.value("Efficient");
    cmdKPIEffective = m_perspectiveButtons.value("Effective");
    cmdKPIEvolve = m_perspectiveButtons.value("Evolve");
    cmdSpare1 = m_perspectiveButtons.value("Spare 1");
    cmdSpare2 = m_perspectiveButtons.value("Spare 2");
    cmdKPIFin->setToolTip(QStringLiteral("Add an Econimic KPI to current scorecard."));
    cmdKPIEffective->setToolTip(QStringLiteral("Add an Effective KPI to current scorecard"));
    cmdKPIEfficient->setToolTip(QStringLiteral("Add an efficiency KPI to current Scorecard "));
    cmdKPIEvolve->setToolTip(QStringLiteral("Add an Evolutionary KPI to current Scorecard"));
    right->addStretch(1);
    cmdClear = makeButton(QStringLiteral("cmdClear"), QStringLiteral("&Clear"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    for (QPushButton *b : {cmdClear, cmdSave, cmdPrint, cmdQuit})
        right->addWidget(b);
    cmdDashboard = makeButton(QStringLiteral("cmdDashboard"), QStringLiteral("Dashboard"), this);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Resources"), this));
    top->addWidget(cboResource, 3);
    auto *lists = new QVBoxLayout;
    lists->addWidget(grdIndicatorByProcess);
    lists->addWidget(grdIndicatorByDept);
    // The two lists, one over the other, are read together before the buttons beside them.
    readTogether({grdIndicatorByProcess, grdIndicatorByDept});
    auto *middle = new QHBoxLayout;
    middle->addWidget(idoResourceCard, 3);
    middle->addLayout(lists, 2);
    middle->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdDashboard);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    connect(cboResource, &QComboBox::activated, this, [this](int index) {
        // The box the question opens takes the focus from the combo's text, which then activates
        // the item it names: that choice waits for this one's answer and goes.
        if (m_asking)
            return;
        const QString resource = cboResource->itemText(index);
        // While the question is open the combo names the card drawn, which a Yes saves.
        showResource(m_shown);
        // Stays set until the handler returns by whatever path, so an activation raised while the
        // question is open is dropped by the test at the top.
        const QScopedValueRollback asking(m_asking, true);
        // If the user stays with the card, the combo already names it and nothing has to be put
        // back.
        if (settleChanges())
            chooseResource(resource);
    });
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] {
        idoResourceCard->zoom(DiagramZoomIn, 5);
        // Zooming can push the selected symbol out of sight, so a single selection is brought back
        // into view.
        if (idoResourceCard->selectedSymbolCount() == 1)
            idoResourceCard->selectedSymbol()->bringIntoView();
    });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] {
        idoResourceCard->zoom(DiagramZoomOut, 5);
        if (idoResourceCard->selectedSymbolCount() == 1)
            idoResourceCard->selectedSymbol()->bringIntoView();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearCard(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveCard(); });
    // Edits made on the diagram itself reach the save question through this flag; the KPI methods
    // of this window also set it themselves.
    watchPadChanges(idoResourceCard, this, [this] { m_changed = true; });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printCard(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { closeChildWindow(this); });
    connect(cmdDashboard, &QPushButton::clicked, this, [this] {
        tryRunModule(ModuleId::SoftMeasures,
                     {{"DataPath", RefreshDataPath()},
                      {"ModelFolder", ModelFolder()},
                      {"ResourceTitle", cboResource->currentText()}},
                     QStringLiteral("ShowResourceDashboard"), this);
    });
    for (Grid *list : {grdIndicatorByProcess, grdIndicatorByDept}) {
        connect(list, &Grid::gridDoubleClick, this, [this, list](int row, int) { pickRow(list, row); });
        // A right double-click: the KPI's menu.
        connect(list, &Grid::printRequest, this, [this, list](int row, int) {
            const QString kpi = trimSpaces(cell(list, row, 0));
            if (!kpi.isEmpty()) {
                // An error while showing the menu is swallowed here so that it does not leave the
                // Qt slot.
                try {
                    ShowKPIPopup(kpi, this);
                } catch (const std::exception &) {
                }
            }
        });
    }
    connect(idoResourceCard, &DiagramControl::symbolClicked, this, [this](DiagramSymbol *symbol, int button) {
        if (button == DiagramRightButton)
            symbolRightClicked(symbol);
    });
    connect(idoResourceCard, &DiagramControl::symbolDeleteRequested, this,
            [this](DiagramSymbol *symbol, bool *) { symbolDeleteRequested(symbol); });
    connect(idoResourceCard, &DiagramControl::wheelTurned, this, &frmResourceScoreCard::wheelTurned);
    connect(idoResourceCard, &DiagramControl::zoomRequested, this, [this](int code) {
        idoResourceCard->zoom(code == DiagramZoomRequestIn ? DiagramZoomIn : DiagramZoomOut, 5);
    });
}

// Has to be called before the first show, because load reads these fields once. An empty key still
// counts as given: the window then opens without a card and with the combo disabled.
void frmResourceScoreCard::setRecord(const QString &key, const QString &)
{
    m_given = trimSpaces(key);
    m_dataGiven = true;
}

void frmResourceScoreCard::showEvent(QShowEvent *event)
{
    // Show events come again whenever the window is hidden and shown, and a second load would draw
    // the card over the existing one.
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmResourceScoreCard::load()
{
    // Set before the work starts, so that a show event arriving during the load does not start it
    // again.
    m_loaded = true;
    ApplyScreenSettings(this);
    session().strParentProcess = QStringLiteral("Global");
    selection().strSelectedKPI = QStringLiteral("Global");
    setSwimLaneNotesShown(false);
    // Ids are counted up before use, so the first symbol of a card gets id 2.
    m_lastId = 1;
    m_chosen = false;
    setOpeningSize(this, 11400, 7600);
    setOpeningPlace(this, OpeningPlace::Centred);
    letHiddenButtonsGiveWay(this);
    setChartDisplayOptions(idoResourceCard, 0);
    loadChartPalette(idoResourceCard, DiagramPalette::MapFileName);
    grdIndicatorByProcess->clearRows();
    grdIndicatorByDept->clearRows();
    labelbtns();
    // The Dashboard needs the soft measures library.
    const bool dashboard = LibraryPresent(QStringLiteral("halvernSoftMeasures.dll"));
    cmdDashboard->setVisible(dashboard);
    cmdDashboard->setEnabled(dashboard);
    cmdSave->setVisible(session().isWritable());
    // Stays disabled when the window was opened for a given resource; it is enabled below where
    // the user is to choose.
    cboResource->setEnabled(false);
    if (m_dataGiven) {
        if (!m_given.isEmpty()) {
            setWindowTitle(QStringLiteral("Travonel, Resource Scorecard ") + m_given);
            cboResource->clear();
            // The heading of the card is read from the combo's text, so the text has to be set
            // before DrawCardKey runs.
            cboResource->setEditText(m_given);
            m_shown = m_given;
            m_chosen = true;
            // An error leaves the window open with whatever was drawn up to then.
            try {
                FillIndicatorGrids(m_given);
                DrawResourceCard(m_given);
                DrawCardKey();
            } catch (const std::exception &) {
                setDefaultMousePointer();
            }
            idoResourceCard->zoom(DiagramZoomOut, 25);
        } else {
            setWindowTitle(QStringLiteral("Travonel, Resource Scorecard"));
            cboResource->setEditText(m_given);
        }
    } else {
        FillResourceCombo();
        cboResource->setEnabled(true);
        cboResource->setEditText(QString());
    }
    idoResourceCard->deselectAll();
}

// A false result means the caller must stop and leave the card as it is; closing, clearing and
// choosing another resource all go through here first. Saving runs through saveCard, whose own
// false covers a failed save.
bool frmResourceScoreCard::settleChanges()
{
    return settlePadChanges(
        m_changed, QStringLiteral("Do you want to save the changes to the resource score card?"),
        [this] { return saveCard(); }, this);
}

void frmResourceScoreCard::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with its changes.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    // The question has been settled, so a further close event must not ask it again.
    m_changed = false;
    session().strParentProcess = QStringLiteral("Global");
    selection().strSelectedKPI = QStringLiteral("Global");
    QWidget::closeEvent(event);
}

// The combo is cleared again on an error, so the user sees an empty list and not a partly filled
// one.
void frmResourceScoreCard::FillResourceCombo()
{
    cboResource->clear();
    try {
        if (session().rsResources.recordCount() == 0) {
            cboResource->addItem(QStringLiteral("No resources on file!"));
            return;
        }
        cboResource->addItems(ResourceStore::measurableResources());
    } catch (const std::exception &) {
        setDefaultMousePointer();
        cboResource->clear();
    }
}

// The search is for the whole text with case respected, so two resources that differ in case alone
// are kept apart. An empty name, or one not in the list, changes just the text and leaves the
// current item alone.
void frmResourceScoreCard::showResource(const QString &resource)
{
    // The item too, so that the combo's text never differs from its current item.
    const int index = resource.isEmpty()
                          ? -1
                          : cboResource->findText(resource, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // The item is set before the text, because changing the current item of an editable combo
    // overwrites its text.
    if (index >= 0)
        cboResource->setCurrentIndex(index);
    cboResource->setEditText(resource);
}

// Replaces the drawn card without asking, so unsaved changes must have been settled before the
// call.
void frmResourceScoreCard::chooseResource(const QString &resource)
{
    m_chosen = true;
    m_changed = false;
    idoResourceCard->clear();
    // The numbering can start over because the diagram has just been emptied; otherwise ids would
    // repeat.
    m_lastId = 1;
    // Must come before DrawCardKey, which takes the name in the card's heading from the combo.
    showResource(resource);
    m_shown = resource;
    try {
        FillIndicatorGrids(resource);
        DrawResourceCard(resource);
        DrawCardKey();
        idoResourceCard->deselectAll();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Both lists are emptied first, so an error never leaves the KPIs of the previous resource
// standing. Errors from the store are reported here and not passed on, so the caller goes on to
// draw the card.
void frmResourceScoreCard::FillIndicatorGrids(const QString &resource)
{
    grdIndicatorByProcess->clearRows();
    grdIndicatorByDept->clearRows();
    try {
        for (const CardPick &p : ResourceStore::kpisByProcess(resource))
            grdIndicatorByProcess->addRow({p.name, p.quadrant});
        for (const CardPick &p : ResourceStore::kpisByDepartment(resource))
            grdIndicatorByDept->addRow({p.name, p.quadrant});
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, ResourceView::unexpectedError(), StyleInformation, this);
    }
}

// Adds a symbol for each stored row with a known perspective. Ids follow the rows: starting from
// m_lastId 1, rows of Economic, an unknown word and Evolve give ids 2 and 4, with 3 skipped. A
// resource without rows draws nothing, and the caller still adds the key.
void frmResourceScoreCard::DrawResourceCard(const QString &resource)
{
    try {
        if (!ResourceStore::hasCardRows(resource))
            return;
        const bool pictures = picturesOn();
        DiagramSymbol *first = nullptr;
        for (const CardSymbol &row : ResourceStore::cardSymbols(resource)) {
            ++m_lastId;
            // A perspective the card does not know draws nothing, yet its id is spent.
            const QString symbolClass = perspectiveSymbolClass(row.keyWord);
            if (symbolClass.isEmpty())
                continue;
            DiagramSymbol *drawn = idoResourceCard->addSymbol(
                {symbolClass, trimSpaces(row.name), row.name, m_lastId, row.left, row.top, 80, 80});
            if (drawn) {
                // These marks hold the stored place, name and row of the symbol. saveCard passes
                // them to the store, which needs them to tell a moved or renamed symbol from an
                // untouched one.
                drawn->markPlaceStored();
                drawn->markDrawnFrom(row.name);
                drawn->markDrawnRow(row.drawnRow);
            }
            if (!first)
                first = drawn;
            ApplyPerspectivePicture(m_lastId, row.name, row.keyWord, pictures);
        }
        // The card opens showing its first KPI whole, once the window has its size.
        if (first) {
            // The call runs later from the event loop, when the diagram or the symbol may be gone.
            // The guarded pointer covers the first case, and looking the symbol up by id instead
            // of keeping its pointer covers the second.
            QPointer<DiagramControl> card = idoResourceCard;
            const qint32 id = first->userId();
            QTimer::singleShot(0, this, [card, id] {
                if (!card)
                    return;
                for (DiagramSymbol *s : card->symbols()) {
                    if (s->userId() == id) {
                        card->bringIntoView(s);
                        return;
                    }
                }
            });
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, ResourceView::unexpectedError(), StyleInformation, this);
    }
}

void frmResourceScoreCard::DrawCardKey()
{
    // The titles of the first four perspectives in key-word order; fewer leave theirs empty.
    QStringList titles;
    if (session().isOpen()) {
        for (const QVariantList &r : session().dbModel->rows(
                 QStringLiteral("SELECT quadrant_name FROM zervquads ORDER BY tnname COLLATE NOCASE, _rowid_ LIMIT 4")))
            titles << (r.at(0).isNull() ? QString() : r.at(0).toString());
    }
    // Padding to four keeps titles.at(i) in range in the legend loop, also when no model is open.
    while (titles.size() < 4)
        titles << QString();
    // Ids counted from KeyIdBase mark the text and legend symbols as not being KPIs; the duplicate
    // check, the save and the delete handler all test for this.
    const auto key = [this](const QString &cls, const QString &text, qint32 id, int top, int left, int width) {
        idoResourceCard->addSymbol({cls, text, QString(), id, left, top, width, 40});
    };
    key(QStringLiteral("Text Class"), QStringLiteral("Score Card for ") + cboResource->currentText(), KeyIdBase + 1, 40,
        40, 400);
    key(QStringLiteral("Text Class"), QStringLiteral("Diagram Key"), KeyIdBase + 2, 800, 80, 80);
    // The classes stand in the alphabetical order of their words, Economic, Effective, Efficient,
    // Evolve, which is how the query sorts. Changing one order without the other would put titles
    // beside the wrong symbols.
    const char *legend[] = {"KPI Economic", "KPI Effective", "KPI Efficient", "KPI Evolve"};
    // The four entries take ids KeyIdBase + 3 to KeyIdBase + 6 and stand 80 apart, at tops 960,
    // 1040, 1120 and 1200.
    for (int i = 0; i < 4; ++i)
        key(QString::fromLatin1(legend[i]), titles.at(i), KeyIdBase + 3 + i, 960 + 80 * i, 80, 80);
}

// Captions the buttons with the model's own quadrant titles: a title of "Money" for Economic gives
// "Money KPIs". A word with no title keeps its caption. New symbols take their labels from these
// captions, so this also decides how they are named.
void frmResourceScoreCard::labelbtns()
{
    try {
        Database *db = session().isOpen() ? session().dbModel.get() : nullptr;
        // With no model open or no quadrants stored, the four main buttons say so and the method
        // ends before the spare buttons are considered.
        if (!db || !db->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM zervquads)")).toBool()) {
            for (EnhancedButton *b : {cmdKPIFin, cmdKPIEfficient, cmdKPIEffective, cmdKPIEvolve})
                b->setText(QStringLiteral("No Quads"));
            return;
        }
        for (const PerspectiveButton &p : kButtons) {
            const QVariant title = db->scalar(QStringLiteral("SELECT quadrant_name FROM zervquads WHERE tnname = ? "
                                                             "COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                                              {QString::fromLatin1(p.word)});
            if (title.isValid() && !title.isNull())
                m_perspectiveButtons.value(QString::fromLatin1(p.word))->setText(trimSpaces(title.toString()) + " KPIs");
        }
    } catch (const std::exception &) {
    }
    // A spare whose title in the model is still its default name, "Spare 1" or "Spare 2", is
    // hidden; one with a title of its own is shown.
    cmdSpare1->setVisible(trimSpaces(cmdSpare1->text()) != QLatin1String("Spare 1 KPIs"));
    cmdSpare2->setVisible(trimSpaces(cmdSpare2->text()) != QLatin1String("Spare 2 KPIs"));
}

// The setting counts as on for the exact text "True" alone; when it is missing, pictures are off.
bool frmResourceScoreCard::picturesOn()
{
    return trimSpaces(Settings::value("Data", "UseKPIBitMaps", QStringLiteral("False"))) == QLatin1String("True");
}

// Puts the quadrant's picture on a symbol already in the diagram, found by name and id. The
// picture is decoration: with pictures off, no path stored, or an error on the way, the symbol
// keeps its plain look and the caller is not told.
void frmResourceScoreCard::ApplyPerspectivePicture(qint32 id, const QString &name, const QString &keyWord, bool pictures)
{
    try {
        if (!pictures)
            return;
        const QVariant path = session().dbModel->scalar(
            QStringLiteral("SELECT bitmappath FROM zervquads WHERE tnname = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
            {keyWord});
        if (!path.isValid() || path.isNull())
            return;
        const QString picture = trimSpaces(path.toString());
        // The blank image in the program folder stands for having no picture, so it is not
        // applied.
        if (picture == QDir(trimSpaces(programFolder())).filePath(QStringLiteral("ico/blank.gif")))
            return;
        if (DiagramSymbol *s = idoResourceCard->findSymbol(name, id)) {
            s->setGraphic(picture);
            s->setTextColor(0);
            s->setStretchBitmap(true);
        }
    } catch (const std::exception &) {
    }
}

// A new symbol goes right below the one selected symbol. Symbols are 80 high, so a selection at
// left 200, top 200 gives 200, 280. With none or several selected, the fixed place is used.
QPoint frmResourceScoreCard::newSymbolPlace() const
{
    if (idoResourceCard->selectedSymbolCount() == 1) {
        const DiagramSymbol *s = idoResourceCard->selectedSymbol();
        return {s->left(), s->top() + 80};
    }
    return {200, 200};
}

// Gives null for a word without a button, and the callers use the result directly, so the word
// must be one from kButtons.
EnhancedButton *frmResourceScoreCard::perspectiveButton(const QString &keyWord) const
{
    return m_perspectiveButtons.value(keyWord);
}

// Adds a KPI picked from a list. A KPI already on the card is left as it is, with names compared
// after trimming and with case respected. Symbols of the key are left out of that comparison,
// since their text may happen to equal a KPI's name.
void frmResourceScoreCard::AddKPISymbol(const QString &kpi, const QString &keyWord)
{
    const QString name = trimSpaces(kpi);
    for (DiagramSymbol *s : idoResourceCard->symbols()) {
        if (s->userId() < KeyIdBase && trimSpaces(s->text()) == name)
            return;
    }
    const QString symbolClass = perspectiveSymbolClass(keyWord);
    if (symbolClass.isEmpty())
        return;
    const QPoint place = newSymbolPlace();
    ++m_lastId;
    // With the button captioned "Money KPIs" and m_lastId 7, the label reads "New Money KPIs 7";
    // the id keeps labels on one card distinct.
    const QString label = trimSpaces(QStringLiteral("New ") + perspectiveButton(keyWord)->text()) + ' '
                          + QString::number(m_lastId);
    idoResourceCard->bringIntoView(
        idoResourceCard->placeSymbol({symbolClass, name, label, m_lastId, place.x(), place.y(), 80, 80}));
    m_changed = true;
    ApplyPerspectivePicture(m_lastId, label, keyWord, picturesOn());
}

void frmResourceScoreCard::pickRow(Grid *list, int row)
{
    // Picks wait for a chosen resource: a card saved without one would name none.
    if (!m_chosen || row < 0 || row >= list->rows())
        return;
    try {
        // The list shows the quadrant's name, while symbol classes go by key word, so the name is
        // translated first. A quadrant without a symbol class leaves both the card and the list
        // unchanged.
        const QString word = GetPerspectiveKeyWord(cell(list, row, 1));
        if (perspectiveSymbolClass(word).isEmpty())
            return;
        AddKPISymbol(cell(list, row, 0), word);
        // The row goes from the list also when AddKPISymbol found the KPI already on the card.
        list->removeRow(row);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Places a symbol with no KPI in it yet. The user fills it by right-clicking, and until then
// saveCard passes over it because its text is empty.
void frmResourceScoreCard::addEmptySymbol(const QString &keyWord)
{
    const PerspectiveButton *b = buttonOf(keyWord);
    if (!b)
        return;
    if (!m_chosen) {
        ShowInfo(QString::fromLatin1(b->noResource), this);
    } else if (session().rsKPIs.recordCount() == 0) {
        ShowInfo(QString::fromLatin1(b->noKpis), this);
    } else {
        const QPoint place = newSymbolPlace();
        ++m_lastId;
        const QString label = trimSpaces(QStringLiteral("New ") + perspectiveButton(keyWord)->text()) + ' '
                              + QString::number(m_lastId);
        idoResourceCard->bringIntoView(idoResourceCard->placeSymbol(
            {perspectiveSymbolClass(keyWord), QString(), label, m_lastId, place.x(), place.y(), 80, 80}));
        m_changed = true;
    }
    setDefaultMousePointer();
}

// Does one of two things, depending on the symbol's text: a symbol with a KPI opens that KPI's
// menu, and an empty one opens the chooser for KPIs of its perspective. Cancelling the chooser
// leaves the symbol empty and the card unchanged.
void frmResourceScoreCard::symbolRightClicked(DiagramSymbol *symbol)
{
    if (idoResourceCard->selectedSymbolCount() != 1)
        return;
    DiagramSymbol *selected = idoResourceCard->selectedSymbol();
    // A click on some other symbol than the selected one is ignored, so the menu and the chooser
    // act on the symbol the user sees marked.
    if (!selected || !selected->isSelected() || (symbol && symbol != selected))
        return;
    const QString word = perspectiveOfSymbolClass(selected->className());
    if (word.isEmpty())
        return;
    try {
        if (!trimSpaces(selected->text()).isEmpty()) {
            ShowKPIPopup(selected->text(), this);
            return;
        }
        const QString chosen = frmRecordSelect::chooseRecord(QStringLiteral("kpis"), word, this);
        if (trimSpaces(chosen).isEmpty())
            return;
        selected->setText(chosen);
        m_changed = true;
        ApplyPerspectivePicture(selected->userId(), chosen, word, picturesOn());
        selected->setSelected(false);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Collects the KPI symbols, has the store save them, and then brings the diagram in line with what
// the store reports. False means nothing was taken over from a save: no card was chosen or the
// database refused.
bool frmResourceScoreCard::saveCard()
{
    // The card drawn, whatever the combo's text reads now.
    const QString resource = trimSpaces(m_shown);
    if (!m_chosen || resource.isEmpty()) {
        ShowInfo(QStringLiteral("Before building/generating a resource scorecard, please select a resource!"), this);
        return false;
    }
    QList<CardSymbol> symbols;
    // Runs parallel to symbols: the report names symbols by their index in that list, and walked
    // turns the index back into the drawn symbol. Both must therefore be appended to together,
    // after the same tests.
    QList<DiagramSymbol *> walked;
    for (DiagramSymbol *s : idoResourceCard->symbols()) {
        const QString word = perspectiveOfSymbolClass(s->className());
        // Leaves out the key, symbols still waiting for a KPI, and classes that belong to no
        // perspective.
        if (s->userId() >= KeyIdBase || trimSpaces(s->text()).isEmpty() || word.isEmpty())
            continue;
        symbols.append({s->text(), word, s->top(), s->left(), s->drawnFrom(), s->placeChanged(), s->storedTopLeft(),
                        s->drawnRow()});
        walked.append(s);
    }
    CardSaveReport report;
    try {
        ResourceStore::saveCard(resource, symbols, windowTitle(), &report);
    } catch (const DbError &e) {
        // The marks and m_changed are not touched on this path, so the user can try the save
        // again.
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The score card could not be saved: ") + e.message(), this);
        return false;
    }
    // A place another user gave is shown, and the model now holds what the next save checks against.
    for (auto kept = report.placesKept.cbegin(); kept != report.placesKept.cend(); ++kept)
        walked.at(kept.key())->moveTo(kept->x(), kept->y());
    // Symbols the store holds get a new baseline for the next save. This follows the moves above,
    // so a place taken over from the model is marked as stored where the symbol now stands.
    for (int i = 0; i < walked.size() && i < report.held.size(); ++i) {
        if (report.held.at(i)) {
            walked.at(i)->markDrawnFrom(trimSpaces(walked.at(i)->text()));
            walked.at(i)->markPlaceStored();
            walked.at(i)->markDrawnRow(report.heldRows.value(i));
        }
    }
    // What another user took away leaves the card as a redraw would leave it.
    for (int i : std::as_const(report.gone))
        idoResourceCard->removeSymbol(walked.at(i));
    // A save that left the user's work unsaved (a KPI gone or unknown, a move another user's place
    // overrode) leaves it to save: closing asks.
    m_changed = !report.goneSince.isEmpty() || !report.noKpi.isEmpty() || !report.movedSince.isEmpty();
    setDefaultMousePointer();
    // What the save left is said in one note.
    QStringList left;
    if (!report.goneSince.isEmpty())
        left << goneSinceDrawnText(report.goneSince, QStringLiteral("score card"));
    if (!report.noKpi.isEmpty())
        left << QStringLiteral("The model holds no performance indicator named %1: not saved.")
                    .arg(listedTexts(report.noKpi));
    if (!report.movedSince.isEmpty())
        left << movedSinceDrawnText(report.movedSince, QStringLiteral("score card"));
    if (!left.isEmpty())
        ShowInfo(left.join(QLatin1Char(' ')), this);
    // The result is true even if parts were left unsaved; m_changed carries what remains.
    return true;
}

void frmResourceScoreCard::symbolDeleteRequested(DiagramSymbol *symbol)
{
    // The symbol deleted, and only a KPI's: its saved row is marked deleted.
    if (!symbol || !session().isWritable() || symbol->userId() >= KeyIdBase
        || perspectiveOfSymbolClass(symbol->className()).isEmpty() || trimSpaces(symbol->text()).isEmpty())
        return;
    try {
        // The row is flagged at once and does not wait for the next save. It goes by m_shown, the
        // card drawn, and not by the combo's text.
        ResourceStore::flagCardSymbol(m_shown, symbol->text(), windowTitle());
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Returns the window to having no card chosen; the stored card is not touched. The pick lists keep
// their rows, but pickRow ignores them until a resource is chosen again.
void frmResourceScoreCard::clearCard()
{
    if (!settleChanges())
        return;
    m_changed = false;
    m_shown.clear();
    idoResourceCard->clear();
    m_chosen = false;
    cboResource->setEditText(QString());
    m_lastId = 1;
}

void frmResourceScoreCard::wheelTurned(int delta, int keyState)
{
    padWheelTurned(idoResourceCard, delta, keyState);
}

void frmResourceScoreCard::printCard()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(trimSpaces(windowTitle()));
    // Cancelling the dialog prints nothing.
    if (!execPrintDialog(printer, this))
        return;
    printChartDrawing(idoResourceCard, printer,
                      QStringLiteral(
                          "There was an unexpected printer error, please E Mail us with a fault quoting error code: "));
}

} // namespace zerv
