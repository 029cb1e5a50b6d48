/*
 * Puts the cause-and-effect diagram in a window and passes what the user does there to m_drawing,
 * which holds the options, the changed flag and the saving. Clicks, additions and deletions arrive
 * as signals of the diagram control, while the buttons call the public commands directly. Commands
 * that would drop unsaved work go through settleChanges first and stop when it returns false. The
 * constructor builds the controls before the drawing, because the drawing needs the finished
 * diagram control.
 */
#include "pads/strategymap/frmbuildorgfromkpis.h"

#include "forms/chartsetup.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/scrollingcolumn.h"
#include "forms/systemhelpers.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "pads/padshared.h"
#include "platform/dberror.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/printdialog.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace zerv {

namespace {

const QString kTableStatus = QStringLiteral("Current Table: KPIs (Information Paths) ");

// The chooser lives in a function-local static, so all windows share it. It is returned by
// reference so that setPrinterChooser can replace it; a replacement lasts until the next one, not
// just for one window.
frmBuildOrgFromKPIs::PrinterChooser &printerChooser()
{
    static frmBuildOrgFromKPIs::PrinterChooser chooser = [](QPrinter &printer, QWidget *parent) {
        return execPrintDialog(printer, parent);
    };
    return chooser;
}

// The name serves as object name and as key in m_boxes, where the constructor and syncOptions look
// boxes up by literal. A name changed here alone would make those lookups return null.
struct BoxDef
{
    const char *name;
    const char *caption;
};

const BoxDef kBoxes[] = {
    {"chkGridLines", "Grid Lines"},
    {"chkObjectives", "Processes are Objectives"},
    {"chkProcessdept", "Departments take ownership of linked  processes"},
    {"chkClearRels", "Clear Existing Relationships on \"Show My Links\""},
    {"chkDeletePermission", "On Delete, Delete Selected Object from Model"},
};

// Takes 64 bits so that a sum of an int and a scroll step reaches the test without overflowing;
// -32768 and 32767 still pass.
bool fitsShort(qint64 value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

} // namespace

frmBuildOrgFromKPIs::frmBuildOrgFromKPIs(QWidget *parent)
    : QWidget(parent)
    , m_drawing(nullptr, nullptr)
{
    whenBroughtToFront(this, [this] { onActivated(); });
    setObjectName(QStringLiteral("frmBuildOrgFromKPIs"));
    setFormTag(this, QStringLiteral("frmBuildOrgFromKPIs"));
    setWindowTitle(QStringLiteral("Travonel, Cause and Effect Relationships"));
    setFixedBorder(this);
    buildControls();
    // The member began with null pointers because the diagram control did not exist yet. The
    // signal handlers reach m_drawing through this, so they see the new drawing. Assignment
    // replaces the whole object, so its flags and counters may only be set after this line.
    m_drawing = StrategyMapDrawing(idoKPIRel, this);

    // The load. Its stored place is taken once the map stands in the main window.
    ApplyScreenSettings(this);
    SetToolTips();
    m_drawing.boolClearingLinks = false;
    SetSpareMenus();
    m_drawing.boolKeyDrawn = false;
    // These go to the globals of the drawing class, not to this window's drawing, so opening the
    // window sets them again.
    StrategyMapDrawing::globals().intKPIPadX = 480;
    StrategyMapDrawing::globals().intKPIPadY = 280;
    SetTableStatus(kTableStatus);
    setOpeningSize(this, 11400, 7600);
    setOpeningPlace(this, OpeningPlace::StoredPlace);
    letHiddenButtonsGiveWay(this);
    m_drawing.lgEntCtr = 1;
    setChartDisplayOptions(idoKPIRel, 1);
    loadChartPalette(idoKPIRel, DiagramPalette::MapFileName);
    m_drawing.lgMainID = 1000000;
    m_drawing.lgChildID = 1500000;
    m_drawing.lgRelCtr = 2000000;

    // Without write access the Save button disappears and the option to delete from the model
    // cannot be changed. Both lookups need buildControls to have run.
    const bool writable = session().isWritable();
    m_buttons.value("cmdfrmIndOrgSave")->setVisible(writable);
    m_boxes.value("chkDeletePermission")->setEnabled(writable);
}

frmBuildOrgFromKPIs::~frmBuildOrgFromKPIs() = default;

QCheckBox *frmBuildOrgFromKPIs::box(const QString &name) const
{
    // An unknown name gives null, which the caller must test for.
    return m_boxes.value(name);
}

// The widgets come first, then the layouts, then the connections, since the connections find their
// buttons by name in m_buttons.
void frmBuildOrgFromKPIs::buildControls()
{
    idoKPIRel = new DiagramControl(this);
    idoKPIRel->setObjectName(QStringLiteral("idoKPIRel"));
    // Half the design size, so that the window can shrink below it. At 15 twips to the pixel, 9765
    // by 7170 twips are 651 by 478 pixels, which halve to 325 by 239.
    idoKPIRel->setMinimumSize(twipsToPixels(9765) / 2, twipsToPixels(7170) / 2);
    // A right double-click is the map's second gesture: the right click waits for it.
    idoKPIRel->setDeferRightClick(true);

    // Registers each button under its object name as it is made; the connections, the tool tips
    // and button() all depend on that entry.
    const auto button = [this](const QString &name, const QString &caption) {
        EnhancedButton *b = makeButton(name, caption, this);
        m_buttons.insert(name, b);
        return b;
    };

    auto *right = new QVBoxLayout;
    right->addWidget(button("cmdfrmIndOrgZoomIn", "Zoom In"));
    right->addWidget(button("cmdfrmIndOrgZoomOut", "Zoom Out"));
    for (const BoxDef &def : kBoxes) {
        // The options' captions wrap in their narrow column beside the drawing.
        auto *box = new WrappingCheckBox(QString::fromLatin1(def.caption), this);
        box->setObjectName(QString::fromLatin1(def.name));
        m_boxes.insert(box->objectName(), box);
        right->addWidget(box);
        // The grid box feeds no option of the drawing, so it is left out here and gets its own
        // connection below.
        if (box->objectName() != QLatin1String("chkGridLines"))
            connect(box, &QCheckBox::toggled, this, [this] { syncOptions(); });
    }
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(idoKPIRel, 1);
    // Too short for its options under a taller screen font, the column scrolls: the map keeps its size.
    middle->addWidget(new ScrollingColumn(right, this));

    auto *bottom = new QHBoxLayout;
    EnhancedButton *movie = button("cmdViewMovie", "");
    movie->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bottom->addWidget(movie);
    bottom->addStretch();
    // The list order is the order on screen, and the stretch on either side keeps these four in
    // the middle.
    for (const auto &[name, caption] : {std::pair{"cmdfrmIndOrgClear", "Clear"},
                                        {"cmdfrmIndOrgSave", "&Save"},
                                        {"cmdfrmIndOrgPrint", "&Print"},
                                        {"cmdfrmIndOrgClip", "Clip"}})
        bottom->addWidget(button(name, caption));
    bottom->addStretch();
    bottom->addWidget(button("cmdfrmIndOrgQuit", "&Quit"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_buttons.value("cmdfrmIndOrgZoomIn"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::zoomIn);
    connect(m_buttons.value("cmdfrmIndOrgZoomOut"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::zoomOut);
    connect(m_buttons.value("cmdfrmIndOrgClear"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::clearMap);
    connect(m_buttons.value("cmdfrmIndOrgSave"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::saveMap);
    connect(m_buttons.value("cmdfrmIndOrgPrint"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::printCommand);
    connect(m_buttons.value("cmdfrmIndOrgClip"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::clip);
    connect(m_buttons.value("cmdfrmIndOrgQuit"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::closeMap);
    connect(m_buttons.value("cmdViewMovie"), &QPushButton::clicked, this, &frmBuildOrgFromKPIs::viewDemonstration);
    // The grid follows the control's own switch, not the box.
    connect(m_boxes.value("chkGridLines"), &QCheckBox::clicked, this,
            [this] { idoKPIRel->setGridLines(!idoKPIRel->gridLines()); });

    connect(idoKPIRel, &DiagramControl::symbolClicked, this,
            [this](DiagramSymbol *, int code) { m_drawing.EntityClick(code); });
    connect(idoKPIRel, &DiagramControl::linkClicked, this,
            [this](DiagramLink *, int code) { m_drawing.RelationClick(code); });
    connect(idoKPIRel, &DiagramControl::backgroundClicked, this, [this](int code) { m_drawing.DiagramClick(code); });
    // The bool pointer is left untouched, so whatever answer the control put there stands.
    connect(idoKPIRel, &DiagramControl::symbolDeleteRequested, this,
            [this](DiagramSymbol *symbol, bool *) { m_drawing.EntityDeleteRequest(symbol); });
    connect(idoKPIRel, &DiagramControl::symbolAdded, this, [this] { m_drawing.EntityAdded(); });
    connect(idoKPIRel, &DiagramControl::linkDeleted, this,
            [this](DiagramLink *link) { m_drawing.RelationDeleted(link); });
    connect(idoKPIRel, &DiagramControl::wheelTurned, this, &frmBuildOrgFromKPIs::wheelTurned);
    // Raises the flag that settleChanges and hasUnsavedChanges read.
    watchPadChanges(idoKPIRel, this, [this] { m_drawing.changed = true; });
    // Any code other than DiagramZoomRequestIn zooms out.
    connect(idoKPIRel, &DiagramControl::zoomRequested, this,
            [this](int code) { code == DiagramZoomRequestIn ? zoomIn() : zoomOut(); });
}

// Copies all four options whichever box was toggled, so the drawing works from plain flags and
// never needs the widgets. A new option needs a line here as well as an entry in kBoxes.
void frmBuildOrgFromKPIs::syncOptions()
{
    m_drawing.clearRelationships = m_boxes.value("chkClearRels")->isChecked();
    m_drawing.deletePermission = m_boxes.value("chkDeletePermission")->isChecked();
    m_drawing.processesAreObjectives = m_boxes.value("chkObjectives")->isChecked();
    m_drawing.departmentsOwnProcesses = m_boxes.value("chkProcessdept")->isChecked();
}

void frmBuildOrgFromKPIs::SetToolTips()
{
    // The comparison is exact: a stored "true" or "1" turns the tips off, while a missing setting
    // leaves them on.
    if (Settings::value("Data", "UseToolTips", "True") != QLatin1String("True"))
        return;
    const QString crlf = QStringLiteral("\r\n");
    idoKPIRel->setToolTip(QStringLiteral("To highlight an item, move the system cursor over a symbol and left click ")
                          + crlf + crlf + "To add a new symbol, highlight, then left click on one of" + crlf
                          + "the add symbol buttons on the right hand side of the drawing area." + crlf + crlf
                          + "To rename an item, highlight then double left click." + crlf + crlf
                          + "To view symbol menu options, highlight, then right click." + crlf + crlf
                          + "To view the symbol's link menu, or the add symbol menu on an empty area, "
                            "double right click."
                          + crlf);
    const std::pair<const char *, const char *> tips[] = {
        {"cmdfrmIndOrgZoomIn", "Left click to Zoom In."},
        {"cmdfrmIndOrgZoomOut", "Left click to Zoom Out."},
        {"cmdfrmIndOrgClear", "Left click to clear drawing area."},
        {"cmdfrmIndOrgSave", "Left click to save diagram."},
        {"cmdfrmIndOrgPrint", "Left click to print diagram"},
        {"cmdfrmIndOrgClip", "Left click to use screen capture utility."},
        {"cmdfrmIndOrgQuit", "Left click to close down screen"},
        {"cmdViewMovie", "Left click to view on line demo."},
    };
    // Every name in the table must be a button made in buildControls, because the result of the
    // lookup is used without a test.
    for (const auto &[name, tip] : tips)
        m_buttons.value(QString::fromLatin1(name))->setToolTip(QString::fromLatin1(tip));
}

// Gives the two spare entries of the add menu the titles of their perspectives, or hides them. It
// does this once, while the window is being built.
void frmBuildOrgFromKPIs::SetSpareMenus()
{
    QMenu *menu = FindMainMenu("mnuAddEntity");
    if (!menu)
        return;
    QList<QPair<QString, QString>> rows;
    // A failed read leaves the list empty, so both entries end up hidden and the window still
    // opens.
    try {
        rows = StrategyMapStore::perspectives();
    } catch (const DbError &) {
    }
    // The two object names do not follow one pattern, so each is spelled out beside its key word.
    for (const auto &[item, keyWord] :
         {std::pair{"mnuStrategySpare1", "Spare 1"}, {"mnuStrategyAddSpare2", "Spare 2"}}) {
        QAction *action = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String(item))
                action = a;
        }
        if (!action)
            continue;
        QString title;
        bool found = false;
        for (const auto &row : rows) {
            // Ignores case and padding in the key word, and the first match wins, even if its
            // title turns out to be blank.
            if (!found && trimSpaces(row.second).compare(QLatin1String(keyWord), Qt::CaseInsensitive) == 0) {
                title = trimSpaces(row.first);
                found = true;
            }
        }
        // A title that still starts with "Spare" counts as not named. "Growth" under the key word
        // "Spare 1" shows as "Growth KPIs", whereas the title "Spare 1" hides the entry.
        const bool shown = found && !title.startsWith(QLatin1String("Spare"));
        action->setVisible(shown);
        action->setEnabled(shown);
        if (shown)
            action->setText(title + " KPIs");
    }
}

frmBuildOrgFromKPIs *frmBuildOrgFromKPIs::openMap()
{
    // Null when the registered window is not of this class, so callers must test the result.
    return qobject_cast<frmBuildOrgFromKPIs *>(WindowRegistry::openInstance("frmBuildOrgFromKPIs"));
}

void frmBuildOrgFromKPIs::clearMap()
{
    if (!settleChanges())
        return;
    m_drawing.clear();
}

bool frmBuildOrgFromKPIs::saveMap()
{
    // Qt stacks override cursors, so this one needs exactly the one restore after the save.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = m_drawing.save();
    QApplication::restoreOverrideCursor();
    return saved;
}

bool frmBuildOrgFromKPIs::settleChanges()
{
    // The result of saveMap goes back to the helper, which can thus tell a failed save from a good
    // one.
    return settlePadChanges(
        m_drawing.changed, QStringLiteral("Do you want to save the changes to the map?"), [this] { return saveMap(); },
        this);
}

bool frmBuildOrgFromKPIs::printMap(QPrinter &printer)
{
    return printChartDrawing(idoKPIRel, printer,
                             QStringLiteral("There was an unexpected printer error, please E Mail using "
                                            "support@travonel.example with a fault quoting error code: "),
                             this);
}

void frmBuildOrgFromKPIs::printCommand()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(trimSpaces(windowTitle()));
    // Cancelling the dialog skips the printing, but the mouse pointer is reset either way.
    if (printerChooser()(printer, this))
        printMap(printer);
    setDefaultMousePointer();
}

void frmBuildOrgFromKPIs::setPrinterChooser(PrinterChooser chooser)
{
    // The function must not be empty: calling an empty std::function at the next print would
    // throw.
    printerChooser() = std::move(chooser);
}

void frmBuildOrgFromKPIs::clip()
{
    // No screen capture module ships: every symbol is selected and the drawing's picture copied.
    m_drawing.SelectAll();
    // Copies after the selection is made, and all symbols stay selected afterwards.
    idoKPIRel->copyPictureToClipboard();
}

void frmBuildOrgFromKPIs::closeMap()
{
    if (!settleChanges())
        return;
    SetTableStatus(QStringLiteral("Current Table: "));
    // In the main window the frame is what has to close. QMdiSubWindow passes the close on to this
    // widget, so closeEvent still runs and can still refuse.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void frmBuildOrgFromKPIs::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar does not pass through closeMap, so the question has to be asked
    // here too. Ignoring the event keeps the window open, and the position is stored only once the
    // close goes ahead.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    SaveFormPosition(this);
    QWidget::closeEvent(event);
}

void frmBuildOrgFromKPIs::onActivated()
{
    // Another window may have put its own table in the status line meanwhile.
    SetTableStatus(kTableStatus);
}

void frmBuildOrgFromKPIs::zoomIn()
{
    idoKPIRel->zoom(DiagramZoomIn, 5);
    // Zooming in can push the selected symbol out of sight. With none or several selected there is
    // no single target, so the view stays where it is.
    if (idoKPIRel->selectedSymbolCount() == 1)
        idoKPIRel->bringIntoView(idoKPIRel->selectedSymbol());
}

void frmBuildOrgFromKPIs::zoomOut()
{
    idoKPIRel->zoom(DiagramZoomOut, 5);
}

void frmBuildOrgFromKPIs::wheelTurned(int delta, int keyState)
{
    // One notch towards the user arrives as -120.
    const bool towards = delta == -120;
    // Shift is tested as a bit but Ctrl further down by equality, so Shift with Ctrl scrolls only
    // vertically, and Ctrl alone skips this chain and scrolls sideways.
    if (keyState & DiagramShiftKey) {
        const qint64 y = qint64(idoKPIRel->verticalOrigin()) + (towards ? 100 : -100);
        // A step that would leave the 16-bit range is dropped, not clamped: from 32700 a notch
        // towards the user would give 32800, so the origin stays at 32700.
        if (!fitsShort(y))
            return;
        idoKPIRel->setVerticalOrigin(int(y));
        idoKPIRel->redraw();
    } else if (keyState == 0) {
        towards ? zoomOut() : zoomIn();
        // zoomIn has already done this; it is repeated for zoomOut, which does not do it by
        // itself.
        if (idoKPIRel->selectedSymbolCount() == 1)
            idoKPIRel->bringIntoView(idoKPIRel->selectedSymbol());
    }
    if (keyState == DiagramCtrlKey) {
        // The sign is the reverse of the vertical case: from 300, a notch towards the user gives
        // 200 here but 400 there.
        const qint64 x = qint64(idoKPIRel->horizontalOrigin()) + (towards ? -100 : 100);
        if (!fitsShort(x))
            return;
        idoKPIRel->setHorizontalOrigin(int(x));
        idoKPIRel->redraw();
    }
}

void frmBuildOrgFromKPIs::viewDemonstration()
{
    // Any answer other than Yes, including a dismissed box, leaves without connecting.
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  Is "
                                  "this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    const QString host = Settings::value("Data", "DemoHost", "www.travonel.example");
    // The path brings its own leading slash, so the stored host should not end in one.
    const QString page = host + QStringLiteral("/Demos/stratmap/stratmap.htm");
    try {
        RunModule(ModuleId::WebPageLauncher, {{"Host", host}, {"PagePath", page}}, "OpenPage");
    } catch (const std::exception &) {
        // When the launcher module throws, the same page is opened directly instead.
        OpenURL(page);
        setDefaultMousePointer();
    }
}

} // namespace zerv
