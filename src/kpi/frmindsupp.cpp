/*
 * Builds and runs a three-tab window that browses and edits three support tables, one row at a
 * time. A button click goes through runTrapped to a command method, which changes the mode, the
 * page or the remembered row id, and the display is then redrawn from the store by
 * showCurrentRecord. That redraw also takes the snapshots (m_shown, m_displayed) that saveEntry
 * later compares against, so it must run before the user starts typing in an edit and must not run
 * again until the edit ends. Leaving an add or edit by tab, page label or Quit passes through
 * confirmLeave first.
 */
#include "kpi/frmindsupp.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "kpi/frmind.h"
#include "kpi/kpigridlinks.h"
#include "kpi/kpistore.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zerv {

namespace {

// Asked by confirmLeave: Yes tries to save, No drops what was typed.
const QString kLeaveQuestion = QStringLiteral("Do you want to save amended data?");

void beepTwice()
{
    QApplication::beep();
    QApplication::beep();
}

// Read-only repeat of an entry's title, for the pages behind the details page. The list queries
// read the title back from such a copy, so it has to be filled before they run.
QLineEdit *titleCopy(const QString &name)
{
    QLineEdit *box = makeLineEdit(name);
    keepReadOnly(box);
    return box;
}

Grid *makeListGrid(const QString &name, const QString &second)
{
    auto *grid = new Grid({QStringLiteral("KPI Title"), second}, {3600, 1800});
    grid->setObjectName(name);
    return grid;
}

// Stands in for a perspective's symbol when its record names no picture file.
QString blankPicture()
{
    return QDir(trimSpaces(programFolder())).filePath(QStringLiteral("ico/blank.gif"));
}

} // namespace

frmIndSupp::frmIndSupp(QWidget *parent)
    : QWidget(parent)
{
    // Coming back to the window shows the rows again, but never over an add or edit.
    whenBroughtToFront(this, [this] {
        if (m_loaded && !isEditing())
            runTrapped([this] { showCurrentRecord(); });
    });
    setObjectName(QStringLiteral("frmIndSupp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Travonel, Indicator Support Tables"));
    setFormTag(this, QStringLiteral("frmIndSupp"));

    tabfrmIndSupp = new QTabWidget;
    tabfrmIndSupp->setObjectName(QStringLiteral("tabfrmIndSupp"));
    tabfrmIndSupp->addTab(buildPerspectives(), QStringLiteral("Perspectives"));
    tabfrmIndSupp->addTab(buildTechniques(), QStringLiteral("Monitoring Techniques"));
    tabfrmIndSupp->addTab(buildPeriods(), QStringLiteral("Measurement Periods"));

    auto *buttons = new QHBoxLayout;
    // The keys become object names, and these are how wire() below and the display methods find
    // the buttons again through findChild. Renaming one here means renaming it everywhere it is
    // looked up.
    const QList<std::pair<const char *, const char *>> named = {{"cmdAdd", "&Add"},       {"cmdEdit", "&Edit"},
                                                                {"cmdSave", "&Save"},     {"cmdCancel", "&Cancel"},
                                                                {"cmdDelete", "&Delete"}, {"cmdLocate", "&Locate"},
                                                                {"cmdTop", "&Top"},       {"cmdPrevious", "&Previous"},
                                                                {"cmdNext", "&Next"},     {"cmdBottom", "&Bottom"},
                                                                {"cmdQuit", "&Quit"}};
    QHash<QString, EnhancedButton *> made;
    // All the buttons are made before any is placed, because Add needs Save and Edit needs Cancel,
    // and both of those come later in the list.
    for (const auto &[name, caption] : named)
        made.insert(QString::fromLatin1(name),
                    makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    // Save stands in Add's place and Cancel in Edit's: one of each pair shows at a time.
    for (const auto &[name, caption] : named) {
        const QString role = QString::fromLatin1(name);
        if (role == QLatin1String("cmdAdd"))
            buttons->addWidget(sharedButtonPlace(made.value(role), made.value(QStringLiteral("cmdSave"))));
        else if (role == QLatin1String("cmdEdit"))
            buttons->addWidget(sharedButtonPlace(made.value(role), made.value(QStringLiteral("cmdCancel"))));
        else if (role != QLatin1String("cmdSave") && role != QLatin1String("cmdCancel"))
            buttons->addWidget(made.value(role));
    }
    buttons->addStretch(1);
    auto *escape = new CommandButton3D(QStringLiteral("Close"), this);
    escape->setObjectName(QStringLiteral("cmdEscape"));
    escape->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabfrmIndSupp, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 9000, 6000);

    // Connects a button, found by its object name, to a command. Each handler runs inside
    // runTrapped, so a standard exception ends in a message instead of escaping into Qt's event
    // loop.
    auto wire = [this](const char *name, std::function<void()> handler) {
        auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name));
        connect(b, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { runTrapped(handler); });
    };
    wire("cmdAdd", [this] { addEntry(); });
    wire("cmdEdit", [this] { editEntry(); });
    wire("cmdSave", [this] { saveEntry(); });
    wire("cmdCancel", [this] { cancelEntry(); });
    wire("cmdDelete", [this] { deleteEntry(); });
    wire("cmdLocate", [this] { locateEntry(); });
    wire("cmdTop", [this] { moveFirst(); });
    wire("cmdPrevious", [this] { movePrevious(); });
    wire("cmdNext", [this] { moveNext(); });
    wire("cmdBottom", [this] { moveLast(); });
    wire("cmdQuit", [this] { quit(); });
    connect(escape, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(tabfrmIndSupp, &QTabWidget::currentChanged, this, [this](int tab) {
        // Two cases need no work: a turn made by this class itself, flagged by m_switching, and a
        // turn to the tab already recorded in m_tab.
        if (m_switching || tab == m_tab)
            return;
        // The tab bar has already turned: turn it back while the question is open.
        const int wanted = tab;
        // Turning back is also what makes showTab work. Take a click on tab 2 while m_tab is 0:
        // the bar goes back to 0, showTab(2) sees that 2 differs from the current 0, asks about
        // unsaved work and only then turns to 2. Left at 2, showTab would return at once, with no
        // question and no redraw. The flag stops setCurrentIndex from entering this handler again.
        m_switching = true;
        tabfrmIndSupp->setCurrentIndex(m_tab);
        m_switching = false;
        runTrapped([this, wanted] { showTab(wanted); });
    });
    wireGrids();
    for (QWidget *box : {static_cast<QWidget *>(txtQuadrantDesc), static_cast<QWidget *>(txtTechniqueDesc),
                         static_cast<QWidget *>(txtSeriesDesc)})
        InstallLongTextBox(box, [this] { return isEditing(); });
}

// Makes a label that turns the tab in front to the given page. It goes through showPage, so
// clicking it during an add or edit raises the save question.
QLabel *frmIndSupp::pageLink(const QString &caption, int page)
{
    auto *label = new LinkLabel(caption);
    // Captions repeat between tabs ("Indicators ->" stands on all three), so a lookup by this name
    // has to start from one tab's pages to be unambiguous.
    label->setObjectName(caption);
    connect(label, &QLabel::linkActivated, this, [this, page] { runTrapped([this, page] { showPage(page); }); });
    return label;
}

// Pages are added in the order details (0), KPIs (1), objectives (2). The numbers given to
// pageLink and the currentPage() tests in showPerspective rely on that order.
QWidget *frmIndSupp::buildPerspectives()
{
    auto *stack = pages[PerspectivesTab] = new QStackedWidget;
    txtQuadrantName = makeLineEdit(QStringLiteral("txtQuadrantName"), KpiSupportStore::PerspectiveTitleWidth);
    // Sends the title's key presses through eventFilter, where titleKeyPressed checks the length
    // before the box takes the key.
    txtQuadrantName->installEventFilter(this);
    txtQuadrantDesc = makeMemo(QStringLiteral("txtQuadrantDesc"));
    pvBitMap = new QLabel;
    pvBitMap->setObjectName(QStringLiteral("pvBitMap"));
    pvBitMap->setFixedSize(64, 64);
    // A QLabel has no clicked signal, so the mouse press is caught in eventFilter to open the file
    // dialog.
    pvBitMap->installEventFilter(this);
    lblBitMapPath = new QLabel(QStringLiteral("Drawing Pad Bitmap"));
    lblBitMapPath->setObjectName(QStringLiteral("lblBitMapPath"));
    lblBitMapPath->setWordWrap(true);
    auto *details = new QWidget;
    auto *form = new QFormLayout(details);
    form->addRow(QStringLiteral("Perspectives Title"), txtQuadrantName);
    form->addRow(QStringLiteral("Description"), txtQuadrantDesc);
    auto *picture = new QHBoxLayout;
    picture->addWidget(pvBitMap);
    picture->addWidget(lblBitMapPath, 1);
    form->addRow(picture);
    form->addRow(pageLink(QStringLiteral("Indicators ->"), 1));
    stack->addWidget(details);

    txtQuadrantName2 = titleCopy(QStringLiteral("txtQuadrantName2"));
    grdKPI = makeListGrid(QStringLiteral("grdKPI"), QStringLiteral("Perspective"));
    auto *kpis = new QWidget;
    auto *kpiForm = new QFormLayout(kpis);
    kpiForm->addRow(QStringLiteral("Perspectives Title"), txtQuadrantName2);
    kpiForm->addRow(grdKPI);
    auto *links = new QHBoxLayout;
    links->addWidget(pageLink(QStringLiteral("<- Description"), 0));
    links->addStretch(1);
    links->addWidget(pageLink(QStringLiteral("Objectives ->"), 2));
    kpiForm->addRow(links);
    stack->addWidget(kpis);

    txtQuadrantName3 = titleCopy(QStringLiteral("txtQuadrantName3"));
    grdObjective = new Grid({QStringLiteral("Objective"), QStringLiteral("Perspective")}, {3600, 1800});
    grdObjective->setObjectName(QStringLiteral("grdObjective"));
    auto *objectives = new QWidget;
    auto *objectiveForm = new QFormLayout(objectives);
    objectiveForm->addRow(QStringLiteral("Perspectives Title"), txtQuadrantName3);
    objectiveForm->addRow(grdObjective);
    objectiveForm->addRow(pageLink(QStringLiteral("<- Indicators"), 1));
    stack->addWidget(objectives);
    return stack;
}

// Same page order as the perspectives: details (0), KPIs (1), then a page that carries just the
// title copy. showEntry fills the grid when page 1 is in front.
QWidget *frmIndSupp::buildTechniques()
{
    auto *stack = pages[TechniquesTab] = new QStackedWidget;
    txtTechnique = makeLineEdit(QStringLiteral("txtTechnique"), KpiSupportStore::ReferenceTitleWidth);
    txtTechniqueDesc = makeMemo(QStringLiteral("txtTechniqueDesc"));
    auto *details = new QWidget;
    auto *form = new QFormLayout(details);
    form->addRow(QStringLiteral("Technique Title"), txtTechnique);
    form->addRow(QStringLiteral("Description"), txtTechniqueDesc);
    form->addRow(pageLink(QStringLiteral("Indicators ->"), 1));
    stack->addWidget(details);

    txtTechnique2 = titleCopy(QStringLiteral("txtTechnique2"));
    grdTechniqueKPI = makeListGrid(QStringLiteral("grdTechniqueKPI"), QStringLiteral("Quadrant"));
    auto *kpis = new QWidget;
    auto *kpiForm = new QFormLayout(kpis);
    kpiForm->addRow(QStringLiteral("Technique Title"), txtTechnique2);
    kpiForm->addRow(grdTechniqueKPI);
    auto *links = new QHBoxLayout;
    links->addWidget(pageLink(QStringLiteral("<- Description"), 0));
    links->addStretch(1);
    links->addWidget(pageLink(QStringLiteral("Spare ->"), 2));
    kpiForm->addRow(links);
    stack->addWidget(kpis);

    txtTechnique3 = titleCopy(QStringLiteral("txtTechnique3"));
    auto *spare = new QWidget;
    auto *spareForm = new QFormLayout(spare);
    spareForm->addRow(QStringLiteral("Technique Title"), txtTechnique3);
    stack->addWidget(spare);
    return stack;
}

// This tab has two pages, details (0) and KPIs (1), so it needs a single title copy.
QWidget *frmIndSupp::buildPeriods()
{
    auto *stack = pages[PeriodsTab] = new QStackedWidget;
    txtSeriesName = makeLineEdit(QStringLiteral("txtSeriesName"), KpiSupportStore::ReferenceTitleWidth);
    txtSeriesDesc = makeMemo(QStringLiteral("txtSeriesDesc"));
    auto *details = new QWidget;
    auto *form = new QFormLayout(details);
    form->addRow(QStringLiteral("Series/Period Name"), txtSeriesName);
    form->addRow(QStringLiteral("Description"), txtSeriesDesc);
    form->addRow(pageLink(QStringLiteral("Indicators ->"), 1));
    stack->addWidget(details);

    txtSeriesName2 = titleCopy(QStringLiteral("txtSeriesName2"));
    grdSeriesKPI = makeListGrid(QStringLiteral("grdSeriesKPI"), QStringLiteral("Perspective"));
    auto *kpis = new QWidget;
    auto *kpiForm = new QFormLayout(kpis);
    kpiForm->addRow(QStringLiteral("Series/Period Name"), txtSeriesName2);
    kpiForm->addRow(grdSeriesKPI);
    kpiForm->addRow(pageLink(QStringLiteral("<- Description"), 0));
    stack->addWidget(kpis);
    return stack;
}

// Connects clicks, Page Down and print requests of the four grids. It uses the grids and title
// copies directly, so it has to run after the three build methods.
void frmIndSupp::wireGrids()
{
    for (Grid *grid : {grdKPI, grdTechniqueKPI, grdSeriesKPI}) {
        connect(grid, &Grid::gridClick, this,
                [this, grid](int row, int) { runTrapped([=, this] { kpiGridEvent(grid, row); }); });
        connect(grid, &Grid::gridKeyPress, this, [this, grid](int key, Qt::KeyboardModifiers modifiers) {
            // Page Down opens the perspective list's menu; the other lists need Ctrl with it.
            if (key != Qt::Key_PageDown || (grid != grdKPI && modifiers != Qt::ControlModifier))
                return;
            // Unlike a click, which goes through runTrapped, a failure from the keyboard just
            // restores the pointer and shows no message.
            try {
                if (!isEditing())
                    kpiGridEvent(grid, grid->currentRow());
            } catch (const std::exception &) {
                setDefaultMousePointer();
            }
        });
    }
    connect(grdObjective, &Grid::gridClick, this,
            [this](int row, int) { runTrapped([=, this] { objectiveGridEvent(row); }); });
    connect(grdObjective, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key != Qt::Key_PageDown || modifiers != Qt::ControlModifier || isEditing())
            return;
        try {
            objectiveGridEvent(grdObjective->currentRow());
        } catch (const std::exception &) {
            setDefaultMousePointer();
        }
    });
    // Pairs each grid with the title copy on its own page. The text is read when printing starts,
    // so the printout carries the entry shown at that moment.
    const QList<std::pair<Grid *, QLineEdit *>> printed = {{grdKPI, txtQuadrantName2},
                                                           {grdObjective, txtQuadrantName3},
                                                           {grdTechniqueKPI, txtTechnique2},
                                                           {grdSeriesKPI, txtSeriesName2}};
    for (const auto &[grid, title] : printed) {
        connect(grid, &Grid::printRequest, this, [this, grid = grid, title = title] {
            try {
                grid->printWithDialog(trimSpaces(title->text()), this);
            } catch (const std::exception &) {
            }
        });
    }
}

// Common guard for the handlers: a standard exception restores the mouse pointer, which the failed
// work may have left changed, and shows the support message. saveEntry and deleteEntry catch
// DbError themselves, so the store's own message is shown for those.
void frmIndSupp::runTrapped(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
    }
}

void frmIndSupp::load()
{
    // Set first, so that a show event arriving during or after an explicit load() does not load a
    // second time.
    m_loaded = true;
    RestoreFormPosition(this);
    ApplyScreenSettings(this);
    m_mode = Mode::Browse;
    m_tab = PerspectivesTab;
    // Silences the currentChanged handler, since rows and pages are not prepared yet; the redraw
    // comes at the end, once they are.
    m_switching = true;
    tabfrmIndSupp->setCurrentIndex(PerspectivesTab);
    m_switching = false;
    for (int tab = 0; tab < 3; ++tab) {
        pages[tab]->setCurrentIndex(0);
        const QList<qint64> order = KpiSupportStore::rowOrder(table(tab));
        // 0 means "no row" throughout this class: showCurrentRecord then reads nothing, and edit
        // and delete refuse to start.
        m_row[tab] = order.isEmpty() ? 0 : order.first();
    }
    setBrowse();
    showCurrentRecord();
}

void frmIndSupp::showEvent(QShowEvent *event)
{
    // Loading waits for the first show and happens once; later shows keep the tab, page and rows
    // as they were.
    if (!m_loaded) {
        load();
    }
    QWidget::showEvent(event);
}

bool frmIndSupp::eventFilter(QObject *watched, QEvent *event)
{
    // Each press on the picture is consumed, but the file dialog opens just in Edit mode on the
    // perspectives tab.
    if (watched == pvBitMap && event->type() == QEvent::MouseButtonPress) {
        if (m_mode == Mode::Edit && currentTab() == PerspectivesTab)
            pickBitmap();
        return true;
    }
    // The length check applies during an edit; at other times keys pass on to the box untouched.
    if (watched == txtQuadrantName && event->type() == QEvent::KeyPress && isEditing())
        return titleKeyPressed(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

// Works out what the title would become if this key were let through, and measures that. Returns
// true to swallow the key, false to let the box handle it normally. With a limit of 10, typing "x"
// after "Customers" gives 10 characters and passes; a further "y" would give 11, so the message
// appears, the box is set to "Customersx" and the key is consumed.
bool frmIndSupp::titleKeyPressed(QKeyEvent *event)
{
    // A title is at most 10 characters: typing or pasting beyond that is told, not dropped silently.
    if (event->key() == Qt::Key_Delete)
        return false;
    // A paste key brings no printable text of its own, so the clipboard is measured instead.
    const bool paste = event->matches(QKeySequence::Paste);
    const QString typed = paste ? QGuiApplication::clipboard()->text() : event->text();
    // Keys that insert nothing, such as arrows, Backspace or Enter, go straight to the box, as do
    // combinations with modifiers other than Shift. Paste is exempt because it normally carries
    // Ctrl.
    if (typed.isEmpty() || (!paste && (!typed.at(0).isPrint() || (event->modifiers() & ~Qt::ShiftModifier))))
        return false;
    QString text = txtQuadrantName->text();
    // Typing replaces a selection, so the selected part is taken out of the copy first. The box
    // itself is unchanged here, which is why its selection can still be asked for the insert
    // position below.
    if (txtQuadrantName->hasSelectedText())
        text.remove(txtQuadrantName->selectionStart(), txtQuadrantName->selectedText().size());
    text.insert(txtQuadrantName->hasSelectedText() ? txtQuadrantName->selectionStart()
                                                   : txtQuadrantName->cursorPosition(),
                typed);
    const QString trimmed = trimSpaces(text);
    if (characterCount(trimmed) <= KpiSupportStore::PerspectiveTitleWidth)
        return false;
    ShowMessage(kAppKey, kAppTitle, QStringLiteral("Perspective titles can be a maximum of 10 characters!"),
                StyleInformation, this);
    // setText also clears the selection and puts the cursor at the end of the box.
    txtQuadrantName->setText(cutTo(trimmed, KpiSupportStore::PerspectiveTitleWidth));
    return true;
}

int frmIndSupp::currentTab() const
{
    return tabfrmIndSupp->currentIndex();
}

int frmIndSupp::currentPage() const
{
    return pages[currentTab()]->currentIndex();
}

// Maps a tab index to its store table; any index other than the first two gives Periods.
SupportTable frmIndSupp::table(int tab) const
{
    return tab == PerspectivesTab ? SupportTable::Perspectives
           : tab == TechniquesTab ? SupportTable::Techniques
                                  : SupportTable::Periods;
}

// Display ----------------------------------------------------------------------------------------

void frmIndSupp::showCurrentRecord()
{
    // Everything below works on the tab in front. The other tabs keep their remembered rows and
    // are redrawn when they are turned to.
    const int tab = currentTab();
    // Add, Edit and Delete come back after the empty-table state, while the model may be changed.
    for (const char *name : {"cmdAdd", "cmdDelete", "cmdEdit"}) {
        if (auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name)))
            b->setVisible(!isEditing() && session().isWritable());
    }
    const QList<qint64> order = KpiSupportStore::rowOrder(table(tab));
    // The remembered row may have been deleted, here or elsewhere, or may be 0 after deleteEntry.
    // The first row then takes its place, or 0 when the table is empty.
    if (!order.contains(m_row[tab]))
        m_row[tab] = order.isEmpty() ? 0 : order.first();
    const std::optional<SupportEntry> entry = m_row[tab] ? KpiSupportStore::read(table(tab), m_row[tab]) : std::nullopt;
    // Kept as the state the user was looking at; saveEntry hands it to the store along with the
    // changes.
    m_shown[tab] = entry;
    if (tab == PerspectivesTab)
        showPerspective(entry);
    else
        showEntry(tab, entry);
    // What the boxes show now, placeholders included: a save leaves alone what the user did not touch.
    m_displayed.clear();
    for (QWidget *box : {static_cast<QWidget *>(txtQuadrantName), static_cast<QWidget *>(txtQuadrantDesc),
                         static_cast<QWidget *>(txtTechnique), static_cast<QWidget *>(txtTechniqueDesc),
                         static_cast<QWidget *>(txtSeriesName), static_cast<QWidget *>(txtSeriesDesc)})
        m_displayed.insert(box, boxText(box));
    // While editing with an entry on show, the position buttons are left alone here, as setEdit
    // arranges the buttons for that mode.
    if (!entry)
        setEmptyTableButtons();
    else if (!isEditing())
        setPositionButtons(order, m_row[tab]);
    setBoxesEditable(this, isEditing());
    // Has to come last: the steps above may have shown Add or Delete, for instance
    // setEmptyTableButtons on an empty table, and perspectives allow neither. Edit needs a
    // writable model, an entry on show and browse mode.
    if (tab == PerspectivesTab) {
        findChild<QAbstractButton *>(QStringLiteral("cmdAdd"))->setVisible(false);
        findChild<QAbstractButton *>(QStringLiteral("cmdDelete"))->setVisible(false);
        auto *edit = findChild<QAbstractButton *>(QStringLiteral("cmdEdit"));
        const bool allowed = session().isWritable() && entry && !isEditing();
        edit->setVisible(allowed);
        edit->setEnabled(allowed);
    }
}

void frmIndSupp::showPerspective(const std::optional<SupportEntry> &entry)
{
    SetTableStatus(QStringLiteral("Current Table: Indicatos Quadrants "));
    // Each redraw starts again from the blank picture and forgets any earlier pick. A later save
    // therefore passes a path on only if setBitmapPath was called after this point.
    m_bitmapPath = blankPicture();
    m_bitmapChosen = false;
    if (!entry) {
        txtQuadrantName->setText(QStringLiteral("No Quadrant titles on file"));
        txtQuadrantDesc->setText(QStringLiteral("No desciptive notes held"));
        txtQuadrantName2->clear();
        txtQuadrantName3->clear();
        grdKPI->clearRows();
        grdObjective->clearRows();
    } else {
        const QString title = entry->title.toString();
        for (QLineEdit *box : {txtQuadrantName, txtQuadrantName2, txtQuadrantName3})
            box->setText(title);
        // A null description and an empty one get different placeholders, told apart by the
        // exclamation mark. Neither is written back by an untouched save, because edited()
        // compares with the displayed text.
        txtQuadrantDesc->setText(kpivalue::isNull(entry->description)      ? QStringLiteral("No description held")
                                 : entry->description.toString().isEmpty() ? QStringLiteral("No description held!")
                                                                           : entry->description.toString());
        // A list is queried only when its page is in front, so whoever turns the page must redraw
        // afterwards, as showPage does. The KPIs are looked up by the title, taken from the copy
        // filled just above.
        if (currentPage() == 1) {
            grdKPI->clearRows();
            for (const ListedRecord &kpi : KpiSupportStore::perspectiveKpis(txtQuadrantName2->text()))
                grdKPI->addRow({kpi.name, txtQuadrantName2->text()});
            if (grdKPI->rows() > 0)
                grdKPI->setCurrentCell(0, 0);
        } else if (currentPage() == 2) {
            grdObjective->clearRows();
            for (const ListedRecord &objective : KpiSupportStore::perspectiveObjectives(txtQuadrantName2->text()))
                grdObjective->addRow({objective.name, txtQuadrantName2->text()});
            if (grdObjective->rows() > 0)
                grdObjective->setCurrentCell(0, 0);
        }
        const QString stored = trimSpaces(entry->bitmap.toString());
        // Null, blank and a lone "." all count as no picture and leave the blank one in place.
        if (!kpivalue::isNull(entry->bitmap) && stored != QLatin1String(".") && !stored.isEmpty())
            m_bitmapPath = entry->bitmap.toString();
    }
    const QPixmap picture(m_bitmapPath);
    if (!picture.isNull())
        pvBitMap->setPixmap(picture.scaled(pvBitMap->size(), Qt::KeepAspectRatio));
    lblBitMapPath->setText(QStringLiteral("Current Symbol File:- ") + breakablePath(trimSpaces(m_bitmapPath)));
}

// Serves both techniques and periods by first choosing the boxes and grid of the tab, then running
// the same steps on them. The tab passed in must be the one in front, because currentPage() is
// asked for the list.
void frmIndSupp::showEntry(int tab, const std::optional<SupportEntry> &entry)
{
    const bool techniques = tab == TechniquesTab;
    SetTableStatus(techniques ? QStringLiteral("Current Table: Indicator Measurement Techniques ")
                              : QStringLiteral("Current Table: Indicator Measurement Periods "));
    QLineEdit *title = techniques ? txtTechnique : txtSeriesName;
    MemoBox *description = techniques ? txtTechniqueDesc : txtSeriesDesc;
    // The first copy sits on the KPI page and supplies the title for the query below, so the list
    // must not be empty and its order matters.
    QList<QLineEdit *> copies = techniques ? QList<QLineEdit *>{txtTechnique2, txtTechnique3}
                                           : QList<QLineEdit *>{txtSeriesName2};
    Grid *grid = techniques ? grdTechniqueKPI : grdSeriesKPI;
    if (!entry) {
        const QString empty = techniques ? QString() : QStringLiteral("?");
        title->setText(empty);
        description->setText(empty);
        for (QLineEdit *copy : copies)
            copy->clear();
        grid->clearRows();
        return;
    }
    // A null title shows as "?". If the user leaves it alone, edited() reports no change and the
    // "?" is not passed to the store.
    const QString shown = kpivalue::isNull(entry->title) ? QStringLiteral("?") : entry->title.toString();
    title->setText(shown);
    for (QLineEdit *copy : copies)
        copy->setText(shown);
    if (techniques)
        description->setText(kpivalue::isNull(entry->description) || entry->description.toString().isEmpty()
                                 ? QStringLiteral("No descriptive notes held")
                                 : entry->description.toString());
    else
        description->setText(entry->description.toString());
    if (currentPage() == 1) {
        grid->clearRows();
        for (const ListedRecord &kpi : KpiSupportStore::entryKpis(table(tab), copies.first()->text()))
            grid->addRow({kpi.name, kpi.perspective});
        if (grid->rows() > 0)
            grid->setCurrentCell(0, 0);
    }
}

// With no rows there is nothing to move to, find or change, so just Add is left, and that only for
// a writable model. showCurrentRecord hides it again for perspectives.
void frmIndSupp::setEmptyTableButtons()
{
    for (const char *name : {"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate", "cmdEdit", "cmdDelete",
                             "cmdSave", "cmdCancel"}) {
        if (auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    if (auto *add = findChild<QAbstractButton *>(QStringLiteral("cmdAdd")))
        add->setVisible(session().isWritable());
}

// Hides the moves that would lead nowhere. For the order 4, 7, 9 with row 4 shown, Top and
// Previous go and Next and Bottom stay; with a single row all four are hidden.
void frmIndSupp::setPositionButtons(const QList<qint64> &order, qint64 row)
{
    const bool first = !order.isEmpty() && order.first() == row;
    const bool last = !order.isEmpty() && order.last() == row;
    for (const char *name : {"cmdTop", "cmdPrevious"})
        findChild<QAbstractButton *>(QString::fromLatin1(name))->setVisible(!first);
    for (const char *name : {"cmdNext", "cmdBottom"})
        findChild<QAbstractButton *>(QString::fromLatin1(name))->setVisible(!last);
}

void frmIndSupp::setBrowse()
{
    SetBrowseMode(this);
}

void frmIndSupp::setEdit()
{
    SetEditMode(this);
}

// Commands ---------------------------------------------------------------------------------------

bool frmIndSupp::addEntry()
{
    const int tab = currentTab();
    if (tab == PerspectivesTab) {
        m_mode = Mode::Browse;
        ShowInfo(QStringLiteral("You cannot add perspective records!"), this);
        setBrowse();
        showCurrentRecord();
        return false;
    }
    if (!session().isWritable() || isEditing())
        return false;
    // The page switch that belongs to Add is no change of page.
    pages[tab]->setCurrentIndex(0);
    m_mode = Mode::Add;
    // m_row is left as it was, so a cancelled add returns to the row shown before.
    m_modeTab = tab;
    QLineEdit *title = tab == TechniquesTab ? txtTechnique : txtSeriesName;
    MemoBox *description = tab == TechniquesTab ? txtTechniqueDesc : txtSeriesDesc;
    title->setText(QStringLiteral("?"));
    description->setText(QStringLiteral("?"));
    setEdit();
    setBoxesEditable(this, true);
    title->setFocus();
    // Selecting the "?" lets the first key typed replace it.
    title->selectAll();
    return true;
}

bool frmIndSupp::editEntry()
{
    const int tab = currentTab();
    // A row id of 0 means the table had no entry to edit.
    if (!session().isWritable() || isEditing() || m_row[tab] == 0)
        return false;
    // The mode is set before the redraw, so showCurrentRecord keeps the browse buttons hidden.
    // From here on showPage would raise the save question, hence the direct page turn below.
    m_mode = Mode::Edit;
    m_modeTab = tab;
    pages[tab]->setCurrentIndex(0);
    // Reads the row afresh, so m_shown and m_displayed hold its state at the start of the edit and
    // not that of an earlier display.
    showCurrentRecord();
    setEdit();
    setBoxesEditable(this, true);
    return true;
}

bool frmIndSupp::saveEntry()
{
    if (!isEditing())
        return false;
    // The tab recorded when the add or edit began decides which table is written.
    const int tab = m_modeTab;
    // The "?" that Add puts into the boxes stands for nothing typed.
    auto typed = [this](const QString &text) {
        return m_mode == Mode::Add && text == QLatin1String("?") ? QString() : text;
    };
    try {
        if (tab == PerspectivesTab) {
            // Each value is optional: one that is absent stands for a field the user did not
            // change. The picture path counts as changed only after a pick in this edit.
            KpiSupportStore::savePerspective(m_row[tab], edited(txtQuadrantName), edited(txtQuadrantDesc),
                                             m_bitmapChosen ? std::optional<QString>(m_bitmapPath) : std::nullopt,
                                             m_shown[tab]);
        } else {
            QLineEdit *title = tab == TechniquesTab ? txtTechnique : txtSeriesName;
            MemoBox *description = tab == TechniquesTab ? txtTechniqueDesc : txtSeriesDesc;
            if (m_mode == Mode::Add)
                m_row[tab] = KpiSupportStore::saveEntry(table(tab), 0, typed(title->text()), typed(description->text()));
            else
                KpiSupportStore::saveEntry(table(tab), m_row[tab], edited(title), edited(description), m_shown[tab]);
        }
    } catch (const DbError &e) {
        // After a refusal the mode and the typed text stay as they are, so the user can correct
        // and retry. The false result also makes confirmLeave hold the user on this tab or page.
        setDefaultMousePointer();
        if (e.message() == KpiSupportStore::refusalDuplicate())
            beepTwice();
        ShowInfo(e.message(), this);
        return false;
    }
    // Must precede the redraw, which reads the mode to decide on buttons and on whether boxes can
    // be typed in.
    m_mode = Mode::Browse;
    refreshKpiWindowLists(tab);
    setBrowse();
    showCurrentRecord();
    return true;
}

QString frmIndSupp::boxText(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    // Whatever is not a QLineEdit is taken to be a MemoBox without a check, so no other kind of
    // widget may be passed.
    return static_cast<const MemoBox *>(box)->text();
}

std::optional<QString> frmIndSupp::edited(const QWidget *box) const
{
    const QString text = boxText(box);
    // Typing something and then restoring the old text counts as untouched. A box without a
    // snapshot is reported as edited.
    if (m_displayed.contains(box) && m_displayed.value(box) == text)
        return std::nullopt;
    return text;
}

// Reading the row again overwrites the typed text and drops a picked picture, so nothing else
// needs undoing.
void frmIndSupp::cancelEntry()
{
    m_mode = Mode::Browse;
    setBrowse();
    showCurrentRecord();
}

bool frmIndSupp::deleteEntry()
{
    const int tab = currentTab();
    if (tab == PerspectivesTab) {
        beepTwice();
        ShowInfo(QStringLiteral("You cannot delete perspective records"), this);
        setBrowse();
        showCurrentRecord();
        return false;
    }
    if (!session().isWritable() || isEditing() || m_row[tab] == 0)
        return false;
    if (!AskYesNo(QStringLiteral("Are you sure you want to delete displayed data?"), this))
        return false;
    try {
        KpiSupportStore::deleteEntry(table(tab), m_row[tab]);
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    }
    refreshKpiWindowLists(tab);
    // Clearing the id makes the redraw fall back to the first remaining row, or to the empty
    // state.
    m_row[tab] = 0;
    setBrowse();
    showCurrentRecord();
    return true;
}

void frmIndSupp::locateEntry()
{
    const int tab = currentTab();
    if (tab == PerspectivesTab) {
        beepTwice();
        ShowInfo(QStringLiteral("There is no Locate facility for Perspectives!"), this);
        return;
    }
    // With fewer than two rows there is nothing to choose between.
    if (isEditing() || KpiSupportStore::rowOrder(table(tab)).size() < 2)
        return;
    const bool techniques = tab == TechniquesTab;
    const QString chosen = frmRecordSelect::chooseRecord(techniques ? QStringLiteral("technique")
                                                                    : QStringLiteral("series"),
                                                         (techniques ? txtTechnique : txtSeriesName)->text(), this);
    if (!chosen.isEmpty()) {
        RecordHandle &rs = techniques ? session().rsTechniques : session().rsSeries;
        // The returned text only tells whether a choice was made; the row itself comes from where
        // the session's record handle now stands.
        if (rs.hasCurrentRow())
            m_row[tab] = rs.rowId();
    }
    showCurrentRecord();
}

// Steps of -2 and 2 are codes for first and last; -1 and 1 move by one row and stop at the ends.
// For the order 4, 7, 9 with row 7 shown, a step of 1 gives index 2, row 9; another gives 3,
// clamped back to 2.
void frmIndSupp::moveTo(int step)
{
    const int tab = currentTab();
    const QList<qint64> order = KpiSupportStore::rowOrder(table(tab));
    if (order.isEmpty() || isEditing())
        return;
    int at = order.indexOf(m_row[tab]);
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = order.size() - 1;
    else
        at = std::clamp(at < 0 ? 0 : at + step, 0, int(order.size()) - 1);
    m_row[tab] = order.at(at);
    showCurrentRecord();
}

void frmIndSupp::moveFirst()
{
    moveTo(-2);
}

void frmIndSupp::movePrevious()
{
    moveTo(-1);
}

void frmIndSupp::moveNext()
{
    moveTo(1);
}

void frmIndSupp::moveLast()
{
    moveTo(2);
}

// Returns whether the caller may go on. Yes depends on saveEntry succeeding; No ends the add or
// edit but leaves the typed text in the boxes, so a caller that stays open has to redraw.
bool frmIndSupp::confirmLeave()
{
    if (!isEditing())
        return true;
    if (AskYesNo(kLeaveQuestion, this))
        return saveEntry();
    m_mode = Mode::Browse;
    setBrowse();
    return true;
}

bool frmIndSupp::showTab(int tab)
{
    if (tab == currentTab())
        return true;
    if (!confirmLeave())
        return false;
    // The question is settled by now, so the handler is kept out of this turn, and m_tab is
    // brought into line with the bar straight after.
    m_switching = true;
    tabfrmIndSupp->setCurrentIndex(tab);
    m_switching = false;
    m_tab = tab;
    setBrowse();
    showCurrentRecord();
    return true;
}

bool frmIndSupp::showPage(int page)
{
    const int tab = currentTab();
    if (page == pages[tab]->currentIndex())
        return true;
    if (!confirmLeave())
        return false;
    // Turned before the redraw, because showCurrentRecord fills the list of whichever page is in
    // front.
    pages[tab]->setCurrentIndex(page);
    setBrowse();
    showCurrentRecord();
    return true;
}

void frmIndSupp::quit()
{
    // Asked before anything is saved or closed. Answering No sets browse mode, so holdsTypedWork()
    // is false by the time the window closes.
    if (isEditing() && !confirmLeave())
        return;
    SetTableStatus(QStringLiteral("Current Table: "));
    SaveFormPosition(this);
    // Keep this last: the window has WA_DeleteOnClose set, so its members should not be used after
    // closing.
    closeChildWindow(this);
}

// Shows the picture and marks it as chosen, but stores nothing; the path reaches the table with
// the next successful save, and a cancel discards it.
void frmIndSupp::setBitmapPath(const QString &path)
{
    m_bitmapPath = path;
    m_bitmapChosen = true;
    const QPixmap picture(path);
    if (!picture.isNull())
        pvBitMap->setPixmap(picture.scaled(pvBitMap->size(), Qt::KeepAspectRatio));
}

void frmIndSupp::pickBitmap()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), programFolder(), QStringLiteral("BMP (*.bmp)"));
    // An empty name means the dialog was cancelled, and the present picture stays.
    if (!file.isEmpty())
        setBitmapPath(file);
}

// Called after a save or delete, so that an open KPI window offers the current titles of the table
// that changed.
void frmIndSupp::refreshKpiWindowLists(int tab)
{
    // Only an open KPI window is refilled.
    auto *kpiWindow = qobject_cast<frmInd *>(WindowRegistry::openInstance(QStringLiteral("frmInd")));
    if (!kpiWindow)
        return;
    if (tab == PerspectivesTab)
        kpiWindow->fillquadrant();
    else if (tab == TechniquesTab)
        kpiWindow->FillTechnique();
    else
        kpiWindow->FillSeries();
}

void frmIndSupp::kpiGridEvent(Grid *grid, int row)
{
    // The row can be negative when it comes from currentRow() with no cell selected. The KPI is
    // identified by the title in column 0, so that column has to stay first in these grids.
    if (!isEditing() && row >= 0)
        popupKpiMenuFromCell(grid->cell(row, 0), this);
}

// Follows the same rules as kpiGridEvent, with the objective's name in column 0 as the key.
void frmIndSupp::objectiveGridEvent(int row)
{
    if (!isEditing() && row >= 0)
        openObjectiveFromCell(grdObjective->cell(row, 0));
}

} // namespace zerv
