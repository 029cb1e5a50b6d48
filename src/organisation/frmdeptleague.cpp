/*
 * Two kinds of window list departments and pop up a department's menu on a double click.
 * LeagueWindow fills one grid with SWOT or PEST scores, on first show and again whenever it is
 * brought to the front; if a mouse button is down at that moment, the reading waits until the
 * click is over, so rows don't change under the pointer. That wait is shared between activated,
 * eventFilter, the m_clickDone timer and refillAfterClick through the flag m_refillAfterClick.
 * frmDeptOrphan fills six grids from a single read when it is first shown, matching grids to lists
 * by position.
 */
#include "organisation/frmdeptleague.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "platform/grid.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace zerv {

namespace {

// The wording that sets the two leagues apart; everything else in LeagueWindow is common to both.
// The form name serves as object name and as the tag under which the window's place is kept, so
// the two must differ.
struct LeagueText
{
    const char *form;
    const char *caption;
    QStringList headings;
    const char *tipLine;
    const char *printTitle;
};

// The texts are built on the first call and live until the program ends, so callers may keep the
// reference. The four score headings must stand in the order in which leagueRows delivers its
// columns.
const LeagueText &leagueText(League league)
{
    static const LeagueText swot{"frmSWOTLeague",
                                 "SWOT League Table",
                                 {"Department", "Strengths", "Weaknesses", "Opportunities", "Threats"},
                                 "Organisation SWOT League Table ",
                                 "Orgaisation SWOT Analysis"};
    static const LeagueText pest{"frmPESTLeague",
                                 "PEST League Table",
                                 {"Department", "Political", "Economic", "Social", "Technological"},
                                 "Organisation PEST League Table ",
                                 "Orgaisation PEST Analysis"};
    return league == League::Swot ? swot : pest;
}

// A failing menu is passed over in silence, and the mouse pointer is put back whether the menu
// worked or not.
void popupFor(const QString &title, QWidget *window)
{
    try {
        ShowDeptPopup(title, window);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace

// m_ascending holds one direction for each of the five columns, so a sixth column would need a
// sixth entry before it could be sorted. All start as false and are turned before use, which makes
// the first double click on a heading sort ascending.
LeagueWindow::LeagueWindow(League league, QWidget *parent)
    : QWidget(parent)
    , m_league(league)
    , m_ascending(5, false)
{
    whenBroughtToFront(this, [this] {
        // Until showEvent has loaded the window, being brought forward does nothing: the first
        // reading belongs to showEvent.
        if (m_loaded)
            activated();
    });
    const LeagueText &text = leagueText(league);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(text.form));
    // Each league keeps its place under its own name.
    setFormTag(this, QString::fromLatin1(text.form));
    setWindowTitle(QString::fromLatin1(text.caption));
    setOpeningSize(this, 8010, 4680);
    auto *layout = new QVBoxLayout(this);
    grdLinks = new Grid(text.headings, {4980, 1500, 1500, 1500, 1500}, this);
    grdLinks->setObjectName(QStringLiteral("grdLinks"));
    grdLinks->setPrintName(QStringLiteral("cm"));
    // Department the wide column, the four scores alike, as the window was drawn.
    grdLinks->setColumnsShareTheWidth(true);
    layout->addWidget(grdLinks, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    row->addWidget(cmdQuit);
    layout->addLayout(row);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { quit(); });
    // The two branches place the pending reading differently. A heading needs it before the sort,
    // because fillLeague would throw the new order away; a row needs it after the menu, because
    // the row number belongs to the list as clicked. The closing call does nothing if the reading
    // has already taken place.
    connect(grdLinks, &Grid::gridDoubleClick, this, [this](int r, int column) {
        if (r == Grid::HeadingRow) {
            // The order chosen is of the list as read now.
            refillAfterClick();
            if (grdLinks->rows() > 0)
                headingDoubleClick(column);
        } else if (r >= 0 && grdLinks->rows() > 0) {
            // The department of the row that was under the mouse, whatever the list reads next.
            popupFor(grdLinks->cellText(r, 0), this);
        }
        refillAfterClick();
    });
    m_clickDone.setSingleShot(true);
    connect(&m_clickDone, &QTimer::timeout, this, [this] { refillAfterClick(); });
    connect(grdLinks, &Grid::printRequest, this, [this] {
        try {
            grdLinks->printWithDialog(QString::fromLatin1(leagueText(m_league).printTitle), this);
        } catch (const std::exception &) {
        }
    });
}

// Replaces the rows with a fresh reading. The grid is emptied first, so after a failed read no old
// scores are left looking current.
void LeagueWindow::fillLeague()
{
    // Read again, the rows are in title order: no heading's order stays marked.
    grdLinks->clearSortMark();
    grdLinks->clearRows();
    try {
        grdLinks->setRows(DeptRelationsStore::leagueRows(m_league));
    } catch (const std::exception &) {
        // The rows read so far stay; nothing is said.
    }
    if (grdLinks->rows() > 0)
        grdLinks->setCurrentCell(0, 0);
    setDefaultMousePointer();
}

void LeagueWindow::headingDoubleClick(int column)
{
    if (column < 0 || column >= m_ascending.size())
        return;
    // The direction is remembered per column and survives a new reading. Sorting column 1 twice
    // gives ascending, then descending; column 2 still starts with ascending.
    m_ascending[column] = !m_ascending[column];
    grdLinks->sortBy(column, m_ascending[column]);
}

void LeagueWindow::quit()
{
    // The place is saved while the window still exists: closing it leads to its deletion through
    // WA_DeleteOnClose.
    SaveFormPosition(this);
    closeChildWindow(this);
}

void LeagueWindow::activated()
{
    // A click that brings the window forward acts on the rows it was made on: read again under
    // it, the list would put another department under the mouse.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Several activations can come during one click; only the first sets the flag and installs
        // the filter. The filter sits on the application because the press and release go to the
        // grid or another child, not to this window.
        if (!m_refillAfterClick) {
            m_refillAfterClick = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    fillLeague();
}

// Ends the wait and reads the list, at most once per wait. It can be reached from the timer and
// from the double click handler, and whichever comes second finds the flag cleared and returns.
// Timer and filter are stopped before the reading, so neither can start another.
void LeagueWindow::refillAfterClick()
{
    if (!m_refillAfterClick)
        return;
    m_refillAfterClick = false;
    m_clickDone.stop();
    qApp->removeEventFilter(this);
    fillLeague();
}

// Watches the whole application's mouse events while a reading is pending. A release starts the
// timer; a second press within the double click time stops it, and the next release starts it
// afresh. With an interval of 400 ms, a single click leads to the reading 400 ms after the button
// came up. The events themselves are passed on unchanged.
bool LeagueWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The click is done once the time for a second click has passed after the button came up.
    if (m_refillAfterClick) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_clickDone.stop();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_clickDone.start(QApplication::doubleClickInterval());
    }
    return QWidget::eventFilter(watched, event);
}

void LeagueWindow::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        // Set before the work, so a later show, such as after hiding, does not load again, and so
        // that activations count from here on.
        m_loaded = true;
        RestoreFormPosition(this);
        ApplyScreenSettings(this);
        fillLeague();
        const QString breaks = QStringLiteral("\r\n\r\n");
        AttachBalloonTips({{grdLinks, QString::fromLatin1(leagueText(m_league).tipLine) + breaks
                                          + "To print list double right click anywhere in the table" + breaks
                                          + "To Sort in score order, double click on column heading." + breaks
                                          + "To view menu options double left click on Department title." + breaks
                                          + "To resize, left click and drag from bottom right hand corner." + breaks},
                           {cmdQuit, QStringLiteral("Left click to close down screen")}});
    }
    QWidget::showEvent(event);
}

// --- orphans ---------------------------------------------------------------------------------

frmDeptOrphan::frmDeptOrphan(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDeptOrphan"));
    setFormTag(this, QStringLiteral("frmDeptOrphan"));
    setWindowTitle(QStringLiteral("Organisation Orphan Status"));
    setFixedBorder(this);
    setOpeningSize(this, 7605, 6180);
    auto *layout = new QVBoxLayout(this);
    tabDept = new QTabWidget(this);
    tabDept->setObjectName(QStringLiteral("tabDept"));
    // Caption, grid name and print heading of each tab. The order is a contract with buildLists,
    // which fills the grids by index: a tab added or moved here needs the same change in the array
    // there.
    const std::tuple<const char *, const char *, const char *> tabs[]
        = {{"No Organisation Parent", "grdDeptNoParent", "Organisation No Parent"},
           {"No Organisation Children", "grdDeptNoChildren", "Organisation No Children"},
           {"No Objectives", "grdDeptNoObjective", "Ogranisation No Objectives"},
           {"No Owned Processes", "grdDeptNoOwnedProcesses", "Organisation No Owned Processes"},
           {"No Operating Processes", "grdDeptNoOperatingProcesses", "Organisation No Operated Processes"},
           {"No Scorecard Entries", "grdDeptNoScorecard", "Organisation No Scorecard"}};
    for (const auto &[caption, name, printTitle] : tabs) {
        auto *grid = new Grid({"Dept Title"}, {6000}, tabDept);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setPrintName(QStringLiteral("objective"));
        tabDept->addTab(grid, QString::fromLatin1(caption));
        m_grids.append(grid);
        const QString title = QString::fromLatin1(printTitle);
        connect(grid, &Grid::gridDoubleClick, this, [this, grid](int r, int) {
            // Headings, places below the last row and blank titles have no department to show a
            // menu for.
            if (r < 0 || r >= grid->rows() || trimSpaces(grid->cellText(r, 0)).isEmpty())
                return;
            popupFor(trimSpaces(grid->cellText(r, 0)), this);
        });
        connect(grid, &Grid::printRequest, this, [this, grid, title] {
            try {
                grid->printWithDialog(title, this);
            } catch (const std::exception &) {
            }
        });
    }
    layout->addWidget(tabDept, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    row->addWidget(cmdQuit);
    layout->addLayout(row);
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

// Empties all grids and fills them again from one reading. Clearing first means that a failed read
// leaves blank tabs under the message, not the lists of an earlier call.
void frmDeptOrphan::buildLists()
{
    tabDept->setCurrentIndex(0);
    for (Grid *grid : std::as_const(m_grids))
        grid->clearRows();
    try {
        const OrphanLists lists = DeptRelationsStore::orphanLists();
        // Same order as the tabs in the constructor. The entries point into lists, which therefore
        // has to outlive the loop.
        const QStringList *in[] = {&lists.noParent,         &lists.noChildren,           &lists.noObjective,
                                   &lists.noOwnedProcesses, &lists.noOperatingProcesses, &lists.noScorecard};
        for (int i = 0; i < m_grids.size(); ++i) {
            QList<QVariantList> rows;
            // The grid wants rows of cells, so two titles become two rows of one cell each.
            for (const QString &title : *in[i])
                rows.append({title});
            m_grids.at(i)->setRows(rows);
        }
    } catch (const std::exception &) {
        // A failing read is reported; the window stays open with what it could show.
        setDefaultMousePointer();
        ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, this);
    }
    setDefaultMousePointer();
}

void frmDeptOrphan::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        ApplyScreenSettings(this);
        // Six tabs in the screen font don't fit the window's designed width in one row: the
        // captions take two lines and a smaller font rather than widening the window.
        fitTabCaptions(tabDept);
        RestoreFormPosition(this);
        buildLists();
    }
    QWidget::showEvent(event);
}

void frmDeptOrphan::closeEvent(QCloseEvent *event)
{
    // Saved here and not in the Quit handler, so that closing by the title bar keeps the place as
    // well.
    SaveFormPosition(this);
    event->accept();
}

// A double click that no child widget has used, such as one on the bare margin, closes the window.
// The close comes last, so nothing touches the window after it.
void frmDeptOrphan::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    closeChildWindow(this);
}

} // namespace zerv
