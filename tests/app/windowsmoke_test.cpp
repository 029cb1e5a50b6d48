// The user's path through every window item of the menus: each window opened by its menu command
// (pop-up items by the pop-up the user right-clicks) in the real main window on the sample model.
#include "app/menucoverage.h"
#include "forms/analogmeter.h"
#include "forms/menucommands.h"
#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/recordview.h"
#include "forms/recordwindow.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "model/modelfactory.h"
#include "model/selection.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"
#include "standin_window.h"
#include "support/keyboardwalk.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <optional>

using namespace zerv;
using namespace zerv::test;

namespace {

// What a window shows when it opens, where it is no record window that opens on its first record.
enum class Opens {
    Record,   // a record in its key box (the top line box) while its table has rows
    NoRecord, // nothing to show until the user chooses (pads, report options, lists, model files)
};

// The items whose windows legitimately differ from a record window, and why.
struct Special
{
    QStringList items;
    Opens opens = Opens::NoRecord;
    const char *why = "";
    std::optional<ModuleId> module = std::nullopt; // offered only with this module's library
    QPair<QString, QString> setting = {};          // Data/<key> = "True" the item needs
    bool ownWindow = false;                        // opens beside the main window, not inside it
    bool opensNothing = false;                     // quietly nothing on the sample model
};

const QList<Special> &specials()
{
    static const QList<Special> list = {
        {{"mnuHeirarchy", "mnudeppttscorecard", "mnuProcessPad", "mnuResourceScoreCard", "mnuIndHeir",
          "mnuKPIResourceCard", "mnuKPITech", "mnuStategyMaps", "mnuDeptScoreCard", "mnuProcessModel",
          "mnuParentProcessModel", "mnuResourceIndicators"},
         Opens::NoRecord,
         "pads draw a diagram; there is no record box"},
        {{"mnuOrganisationCatalogue", "mnuCustomerCatalogue", "mnuKPICatalogue", "mnuResourceCatalogue",
          "mnuObjectiveCatalogue", "mnuDeptReports", "mnuResourceReports", "mnuKPIRep"},
         Opens::NoRecord,
         "report windows offer the sections to print"},
        {{"mnuPESTLeague", "mnuSWOTLeagur", "mnuPreferredSupplier", "mnuOrphanOrganisation", "mnuOrphanObjectives",
          "mnuOrgphanPerformanceIndicators", "mnuOrphanProcesses", "mnuOrphanResources", "mnuDeptProcess", "mnuResource",
          "mnuStakeholder", "mnuChildProcess", "mnuProcessDefectOpportunities", "mnuCommitteeKeyPersonnel"},
         Opens::NoRecord,
         "lists show their rows in a grid"},
        {{"mnuProcessReviewForecast", "mnuProcessReview"}, Opens::NoRecord, "the review calendar opens on today"},
        {{"mnuCreateModel", "mnuChangeModel", "mnuMaintainModel", "mnuSnapshot"},
         Opens::NoRecord,
         "model-file windows work on files, not records"},
        {{"mnuKeyPersonnelCatalogue"},
         Opens::NoRecord,
         "offered only with the key personnel module",
         ModuleId::KeyPersonnel},
        {{"mnuDeptStaffList"},
         Opens::NoRecord,
         "offered with the key personnel module, to users who may see staff",
         ModuleId::KeyPersonnel,
         {"EditPlan", "True"}},
        {{"mnuProcessAudit"}, Opens::Record, "opens only with the process audit module", ModuleId::ProcessAudit},
        {{"mnuDeptColour"},
         Opens::Record,
         "the colour window stays beside the main window, above it",
         std::nullopt,
         {},
         true},
        {{"mnuDeptSwimLane"},
         Opens::Record,
         "acts on the swim lane selected on a pad; the sample model has none",
         std::nullopt,
         {},
         false,
         true},
    };
    return list;
}

// The windows whose designs give them a fixed border or take away their minimise and maximise
// buttons; the others keep both.
const QSet<QString> &fixedBorderForms()
{
    static const QSet<QString> forms
        = {"frmNewModel", "frmChangeModel", "frmSnapshot", "frmDeptSWOT", "frmDeptPest", "frmDeptColour", "frmZervOrg",
           "frmKPIOrphan", "frmKPICatalogue", "frmKPIPrint", "frmKPIObj", "frmObjCatalogue", "frmObjective",
           "frmObjectiveOrphan", "frmObjectiveCSF", "frmProcessSupplier", "frmNewDocument", "frmBuildOrgFromKPIs",
           "frmIndOrg", "frmKPIRel", "frmProcessDefectList", "frmProcessFMEA", "frmAddDefect", "frmEditDefect",
           "frmProcessDef", "frmChildProcess", "frmProcessDesc", "frmProcessShow", "frmProcessRelShow",
           "frmProcessReportingFrequecy", "frmSupplierList", "frmProcessOrphan", "frmProcessPrint", "frmDeptSupp",
           "frmResCatalogue", "frmResourcePrint", "frmResourceOrphan", "frmResourceShow", "frmResourceInventory",
           "frmResourceCosts", "frmResourceQualifications", "frmResourceSpecialSkills", "frmResourceTask",
           "frmResourceScoreCard", "frmCustomer", "frmCustomerCatalogue", "frmCustomerPrint", "frmCustomerStatus",
           "frmAnalysisGroup", "frmDeptObjShow", "frmDeptKeyPeopleShow", "frmDeptSwimLaneNotes", "frmDeptOrphan",
           "frmDeptPrint", "frmDeptCatalogue", "frmKeyPersonnelCatalogue", "frmCommittee", "frmCommitteeMember",
           "frmCommitteeMemberShow", "frmCommitteePrint", "frmExportChanges",
           // every pad opens with the close button only
           "frmProcessModel"};
    return forms;
}

// What decorates a window: its frame's flags, or those a window of its own hands the window manager.
Qt::WindowFlags titleBarFlags(QWidget *w)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return frame->windowFlags();
    return w->windowHandle() ? w->windowHandle()->flags() : Qt::WindowFlags();
}

void expectCloseOnly(QWidget *w)
{
    const Qt::WindowFlags flags = titleBarFlags(w);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "without it every button is drawn";
    EXPECT_FALSE(flags
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

const Special *specialFor(const QString &item)
{
    for (const Special &s : specials()) {
        if (s.items.contains(item))
            return &s;
    }
    return nullptr;
}

// The pop-up menu an item belongs to, or empty for an item of the menu bar.
QString popupOf(const QString &item)
{
    QString name = item;
    for (;;) {
        const MenuEntry *entry = nullptr;
        for (const MenuEntry &e : mainMenuTable()) {
            if (name == QLatin1String(e.name))
                entry = &e;
        }
        if (!entry || !entry->parent)
            return {};
        if (QLatin1String(entry->parent) == QLatin1String("mnuWindow"))
            return name;
        name = QString::fromLatin1(entry->parent);
    }
}

// A window as its menu item opened it.
struct OpenedWindow
{
    QString item;
    QWidget *window = nullptr;
    QMdiSubWindow *frame = nullptr; // nullptr for a window of its own
    const Special *special = nullptr;
};

QList<QPushButton *> shownButtons(QWidget *window)
{
    QList<QPushButton *> buttons;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->isVisible() && b->isEnabled())
            buttons.append(b);
    }
    return buttons;
}

// The box the record's key shows in: the top line box of the window.
QLineEdit *keyBox(QWidget *window)
{
    QLineEdit *top = nullptr;
    QPoint topAt;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (!box->isVisible() || qobject_cast<QAbstractSpinBox *>(box->parentWidget())
            || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        const QPoint at = box->mapTo(window, QPoint());
        if (!top || at.y() < topAt.y() || (at.y() == topAt.y() && at.x() < topAt.x())) {
            top = box;
            topAt = at;
        }
    }
    return top;
}

bool tableHasLiveRows(const RecordHandle &rs)
{
    if (!rs.isOpen() || !rs.table() || rs.database() == nullptr)
        return false;
    const bool hasState = rs.table()->field("recstate") != nullptr;
    return rs.database()
               ->scalar("SELECT count(*) FROM \"" + rs.table()->name + "\""
                        + (hasState ? " WHERE recstate IS NULL OR recstate <> 'D'" : QString()))
               .toInt()
           > 0;
}

// --- The checks of a window as it opened, before anything is clicked. A further check is one more
// call in checkAsOpened().

void checkShownAndActive(const OpenedWindow &o, QMdiArea *area)
{
    EXPECT_TRUE(o.window->isVisible());
    if (o.frame) {
        EXPECT_TRUE(o.frame->isVisible());
        EXPECT_EQ(area->activeSubWindow(), o.frame);
    } else {
        EXPECT_TRUE(o.window->isWindow());
        EXPECT_EQ(QApplication::activeWindow(), o.window);
    }
}

void checkRecordShown(const OpenedWindow &o)
{
    if (o.special && o.special->opens == Opens::NoRecord)
        return;
    if (auto *record = qobject_cast<RecordWindow *>(o.window)) {
        if (!tableHasLiveRows(record->handle()))
            return;
        EXPECT_TRUE(record->hasShownRecord());
    }
    QLineEdit *key = keyBox(o.window);
    ASSERT_NE(key, nullptr) << "no key box";
    const QString text = key->text().trimmed();
    EXPECT_FALSE(text.isEmpty() || text == QLatin1String("?"))
        << qPrintable(key->objectName()) << " shows \"" << qPrintable(text) << '"';
}

// --- What a window shows fits the box that shows it.

// The room a line edit's frame and margins leave for its text.
int lineEditRoom(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2; // the line edit's own margin each side
}

// Boxes show their value whole (a long text of more than 40 characters may scroll in its box), grid
// columns their heading and widest cell, labels their caption, gauges their scale's values apart and
// diagram symbols their text inside their shape.
QStringList cutContent(QWidget *window)
{
    QStringList cut;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (!box->isVisible() || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        const QString text = box->displayText();
        if (text.isEmpty())
            continue;
        const int need = box->fontMetrics().horizontalAdvance(text);
        const int room = lineEditRoom(box);
        QWidget *named = qobject_cast<QAbstractSpinBox *>(box->parentWidget()) ? box->parentWidget() : box;
        if (need > room && text.size() <= 40)
            cut << QStringLiteral("%1 \"%2\" needs %3 has %4").arg(named->objectName(), text).arg(need).arg(room);
    }
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisible())
            continue;
        const QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
            int need = header->sectionSizeHint(c);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                need = qMax(need, grid->fontMetrics().horizontalAdvance(grid->model()->index(r, c).data().toString())
                                      + margin);
            if (grid->columnWidth(c) < need)
                cut << QStringLiteral("%1 column %2 \"%3\" needs %4 has %5")
                           .arg(grid->objectName())
                           .arg(c)
                           .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(need)
                           .arg(grid->columnWidth(c));
        }
        if (header->length() > grid->viewport()->width() + 1)
            cut << QStringLiteral("%1 columns %2 wide in %3")
                       .arg(grid->objectName())
                       .arg(header->length())
                       .arg(grid->viewport()->width());
    }
    for (AnalogMeter *meter : window->findChildren<AnalogMeter *>()) {
        const QList<QRectF> labels = meter->scaleLabelRects();
        for (int i = 1; meter->isVisible() && i < labels.size(); ++i) {
            if (labels.at(i - 1).intersects(labels.at(i)))
                cut << QStringLiteral("%1 scale values %2 and %3 overlap").arg(meter->objectName()).arg(i - 1).arg(i);
        }
        // Each value stands clear of every tick mark and inside the meter.
        const QList<QLineF> ticks = meter->scaleTicks();
        const auto overTick = [&ticks](const QRectF &value) {
            for (const QLineF &tick : ticks) {
                for (int step = 0; step <= 20; ++step) {
                    if (value.contains(tick.pointAt(step / 20.0)))
                        return true;
                }
            }
            return false;
        };
        for (int i = 0; meter->isVisible() && i < labels.size(); ++i) {
            if (!QRectF(meter->rect()).contains(labels.at(i)))
                cut << QStringLiteral("%1 scale value %2 outside the meter").arg(meter->objectName()).arg(i);
            if (overTick(labels.at(i)))
                cut << QStringLiteral("%1 scale value %2 over a tick").arg(meter->objectName()).arg(i);
        }
    }
    for (DiagramControl *chart : window->findChildren<DiagramControl *>()) {
        for (DiagramSymbol *symbol : chart->symbols()) {
            if (chart->isVisible() && !symbol->textFitsShape())
                cut << QStringLiteral("%1 symbol \"%2\" (%3) %4x%5 cuts its text")
                           .arg(chart->objectName(), symbol->text(), symbol->className())
                           .arg(symbol->width())
                           .arg(symbol->height());
        }
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->width() < label->sizeHint().width() - 1)
            cut << QStringLiteral("label %1 \"%2\" needs %3 has %4")
                       .arg(label->objectName(), label->text())
                       .arg(label->sizeHint().width())
                       .arg(label->width());
    }
    return cut;
}

// Checks the window as it opened, then every page of every tab control as turn turns to it.
void checkEveryPage(QWidget *window, const std::function<void(QTabWidget *, int)> &turn,
                    const std::function<void(QWidget *, const QString &)> &check)
{
    check(window, QString());
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            turn(tabs, i);
            QCoreApplication::processEvents();
            check(tabs->widget(i), "tab " + tabs->tabText(i));
        }
        tabs->setCurrentIndex(shown);
    }
}

void checkContentFits(const OpenedWindow &o)
{
    checkEveryPage(
        o.window, [](QTabWidget *tabs, int i) { tabs->setCurrentIndex(i); },
        [](QWidget *page, const QString &where) { EXPECT_EQ(cutContent(page), QStringList()) << qPrintable(where); });
}

// Brings a tab of a strip that scrolls into sight as the user does, by clicks on the strip's arrows.
void scrollTabIntoSight(QTabBar *bar, int i)
{
    auto *left = bar->findChild<QToolButton *>(QStringLiteral("ScrollLeftButton"));
    auto *right = bar->findChild<QToolButton *>(QStringLiteral("ScrollRightButton"));
    if (!left || !right || !left->isVisible())
        return;
    const int arrows = qMin(left->x(), right->x());
    for (int clicks = 0; clicks < 2 * bar->count(); ++clicks) {
        const QRect tab = bar->tabRect(i);
        QToolButton *arrow = tab.right() >= arrows ? right : tab.left() < 0 ? left : nullptr;
        if (!arrow || !arrow->isEnabled())
            return;
        clickInWindow(bar->window(), arrow->mapTo(bar->window(), arrow->rect().center()));
    }
}

// Every control a user clicks or types into, on every page of the tab controls, is what the mouse
// meets at its centre; each page is turned by a click on its tab.
void checkControlsTakeTheMouse(const OpenedWindow &o)
{
    const auto click = [](QTabWidget *tabs, int i) {
        QTabBar *bar = tabs->tabBar();
        scrollTabIntoSight(bar, i);
        clickInWindow(bar->window(), bar->mapTo(bar->window(), bar->tabRect(i).center()));
        EXPECT_EQ(tabs->currentIndex(), i) << "a click on tab " << qPrintable(tabs->tabText(i));
    };
    checkEveryPage(o.window, click, [](QWidget *page, const QString &where) {
        EXPECT_EQ(controlsCoveredFromTheMouse(page), QStringList()) << qPrintable(where);
    });
}

// A window with a fixed border offers the close button only, and a double click on its title bar
// maximises nothing; any other keeps its minimise and maximise buttons.
void checkTitleBar(const OpenedWindow &o)
{
    if (!fixedBorderForms().contains(o.window->objectName())) {
        EXPECT_TRUE(titleBarFlags(o.window) & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(titleBarFlags(o.window) & Qt::WindowMaximizeButtonHint);
        return;
    }
    expectCloseOnly(o.window);
    if (o.frame) {
        QTest::mouseDClick(o.frame, Qt::LeftButton, {}, QPoint(o.frame->width() / 2, 8));
        EXPECT_FALSE(o.frame->isMaximized());
    }
}

void checkAsOpened(const OpenedWindow &o, QMdiArea *area, const ScriptedMessages &msgs)
{
    checkShownAndActive(o, area);
    checkTitleBar(o);
    checkRecordShown(o);
    EXPECT_EQ(msgs.titledTexts(), QStringList()) << "no box while opening";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The keyboard alone works the window as it opened: Tab reads it from its first box, each access
// key presses its own button (caught before the button acts), never a menu of the main window, and
// a menu of the main window opened by its key and left by Escape gives the keyboard back.
void checkKeyboard(const OpenedWindow &o)
{
    // The window the user types into is the active one (a window of its own closed before may have
    // left the test's screen without one).
    o.window->window()->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(tabOrderFaults(o.window), QStringList());
    EXPECT_EQ(accessKeyFaults(o.window), QStringList());
    if (auto *main = qobject_cast<QMainWindow *>(o.window->window())) {
        EXPECT_EQ(menuLeftFaults(o.window, main->menuBar()), QStringList());
    }
    // Every text box and grid, on every page, is reached by Tab.
    const auto turn = [](QTabWidget *tabs, int i) { tabs->setCurrentIndex(i); };
    checkEveryPage(o.window, turn, [&o](QWidget *, const QString &where) {
        EXPECT_EQ(unreachedBoxes(o.window), QStringList()) << qPrintable(where);
    });
}

// Add and Edit, where offered, pressed by Space with the focus on them: the one that hides itself
// or is disabled leaves the focus in the window on a box to type into, where the window has one
// now, never on down the chain to Close or Quit. Cancel then goes back to browsing.
void checkFocusAfterAButtonHidesItself(const OpenedWindow &o)
{
    for (const char *name : {"Add", "Edit"}) {
        auto *b = o.window->findChild<QPushButton *>("cmd" + QString::fromLatin1(name));
        if (!b || !b->isVisible() || !b->isEnabled() || QString(b->text()).remove('&') != QLatin1String(name))
            continue;
        EXPECT_EQ(focusFaultsAfterPressing(o.window, b), QStringList());
        auto *cancel = o.window->findChild<QPushButton *>("cmdCancel");
        if (cancel && cancel->isVisible() && cancel->isEnabled())
            cancel->click();
        QCoreApplication::processEvents();
    }
}

// --- Driving the opened window.

// Bottom, Top, Add and Cancel, where offered: every button shown before keeps its place while shown.
void checkButtonsStayPut(const OpenedWindow &o)
{
    const auto place = [&o](QWidget *b) {
        const QPoint at = b->mapTo(o.window, QPoint());
        return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(b->width()).arg(b->height());
    };
    QHash<QPushButton *, QString> places;
    for (QPushButton *b : shownButtons(o.window))
        places.insert(b, place(b));
    for (const char *name : {"Bottom", "Top", "Add", "Cancel"}) {
        auto *b = o.window->findChild<QPushButton *>("cmd" + QString::fromLatin1(name));
        // A button of that name with another caption does something else ("New Obj").
        if (!b || !b->isVisible() || !b->isEnabled() || QString(b->text()).remove('&') != QLatin1String(name))
            continue;
        b->click();
        QCoreApplication::processEvents();
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            QPushButton *shown = it.key();
            if (shown->isVisible()) {
                EXPECT_EQ(place(shown), it.value()) << qPrintable(shown->objectName()) << " moved after " << name;
            }
        }
    }
}

QPushButton *closeButton(QWidget *window)
{
    for (QPushButton *b : shownButtons(window)) {
        const QString name = b->objectName();
        if (name.endsWith(QLatin1String("Quit")) || name.endsWith(QLatin1String("Close")))
            return b;
    }
    return nullptr;
}

struct WindowSmoke : SampleWindowFixture, ::testing::WithParamInterface<int>
{
    static constexpr int kShares = 4;

    // The items of this share of the menus' window items.
    QStringList windowItems() const
    {
        QStringList items;
        const QList<MenuCoverageLine> lines = menuCoverage(*menus);
        int i = 0;
        for (const MenuCoverageLine &line : lines) {
            if (line.coverage == WindowRegistry::Coverage::Window && i++ % kShares == GetParam())
                items << line.name;
        }
        return items;
    }

    // Chooses the item as the user does: from the menu bar, or from the pop-up that a right click
    // on a sample record (or, for a committee, on the organisation pad) shows.
    void choose(const QString &item)
    {
        const QString popup = popupOf(item);
        if (popup.isEmpty()) {
            EXPECT_TRUE(menus->isReachable(item));
            menus->action(item)->trigger();
            return;
        }
        setPopupHandler([this, item](QMenu *, QWidget *) { menus->action(item)->trigger(); });
        if (popup == "mnuEntity" || popup == "mnuCommitteePop") {
            // The department and committee pop-ups of the organisation pad.
            QWidget *pad = WindowRegistry::openWindow("frmZervOrg");
            DiagramControl *chart = pad ? pad->findChild<DiagramControl *>("idoOrg") : nullptr;
            ASSERT_NE(chart, nullptr);
            const QString symbol = popup == "mnuEntity" ? "Production" : "Board of Directors";
            const QList<DiagramSymbol *> found = chart->findSymbolsByTrimmedText(symbol);
            ASSERT_FALSE(found.isEmpty());
            found.first()->setSelected(true);
            m_before = area->subWindowList().size();
            if (popup == "mnuEntity")
                ShowDeptPopup(symbol, pad);
            else
                PopupMainMenu(popup, pad);
        } else if (popup == "mnuKPIS") {
            ShowKPIPopup("Customer Satisfaction Score", window.get());
        } else if (popup == "mnuProcessPop") {
            ShowProcessPopup("Make and Deliver Garden Furniture", window.get());
        } else if (popup == "mnuResourcePop") {
            ShowResourcePopup("CNC Router", window.get());
        } else if (popup == "mnuCustomerPop") {
            ShowCustomerPopup("Greenacre Garden Centres", window.get());
        } else if (popup == "mnuProcessLinkS") {
            selection().strLinkSource = "Take Customer Order";
            selection().strLinkDest = "Plan Production Run";
            PopupMainMenu(popup, window.get());
        } else {
            ADD_FAILURE() << "no way to pop up " << qPrintable(popup);
        }
        setPopupHandler({});
    }

    // The window the item opened: the active child window that was not there, or a new window of
    // its own.
    OpenedWindow opened(const QString &item, const QList<QWidget *> &topLevelsBefore)
    {
        OpenedWindow o{item, nullptr, nullptr, specialFor(item)};
        if (o.special && o.special->ownWindow) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && !topLevelsBefore.contains(top))
                    o.window = top;
            }
            return o;
        }
        if (area->subWindowList().size() == m_before + 1) {
            o.frame = area->subWindowList().last();
            o.window = o.frame->widget();
        }
        return o;
    }

    // What was typed while the window was tried is not saved on the way out.
    void closeAll()
    {
        msgs.setDefaultAnswer(AnswerNo);
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        msgs.setDefaultAnswer(AnswerOk);
    }

    int m_before = 0;
};

TEST_P(WindowSmoke, EveryWindowItemOpensWorksAndClosesAsTheUserMeetsIt)
{
    window->resize(1600, 1000); // room for the largest window: what the mouse meets lies in sight
    const QStringList items = windowItems();
    ASSERT_FALSE(items.isEmpty());
    for (const QString &item : items) {
        SCOPED_TRACE(qPrintable(item));
        const Special *special = specialFor(item);
        std::optional<TestProgramFolder> program;
        if (special && special->module) {
            program.emplace(folder.filePath("program"));
            program->addFile(QString::fromLatin1(moduleInfo(*special->module).library));
        }
        if (special && !special->setting.first.isEmpty())
            Settings::setValue("Data", special->setting.first, special->setting.second);
        menus->showModelMenus();
        msgs.clear();
        m_before = area->subWindowList().size();
        const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
        choose(item);
        QCoreApplication::processEvents();

        const OpenedWindow o = opened(item, topLevels);
        if (special && special->opensNothing) {
            EXPECT_EQ(o.window, nullptr) << special->why;
            EXPECT_EQ(msgs.titledTexts(), QStringList()) << special->why;
            closeAll();
            continue;
        }
        if (!o.window) {
            ADD_FAILURE() << "no window opened; boxes: " << qPrintable(msgs.titledTexts().join("; "));
            closeAll();
            continue;
        }
        checkAsOpened(o, area, msgs);
        checkKeyboard(o);
        msgs.clear();
        checkFocusAfterAButtonHidesItself(o);
        // Turning to a tab may tell the user what it needs (a module): not what is checked here.
        checkContentFits(o);
        checkControlsTakeTheMouse(o);
        msgs.clear();
        checkButtonsStayPut(o);

        QPointer<QWidget> window = o.window;
        QPushButton *close = closeButton(o.window);
        if (!close) {
            ADD_FAILURE() << "no Close or Quit button";
        } else {
            msgs.setDefaultAnswer(AnswerNo); // nothing typed while it was tried is saved
            close->click();
            msgs.setDefaultAnswer(AnswerOk);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "Close leaves the window open";
            EXPECT_EQ(area->subWindowList().size(), m_before) << "Close leaves the frame behind";
        }
        if (window && o.special && o.special->ownWindow)
            delete window;
        closeAll();
        if (special && !special->setting.first.isEmpty())
            Settings::setValue("Data", special->setting.first, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, WindowSmoke, ::testing::Range(0, WindowSmoke::kShares));

// The module a button hands its record to: by its caption wherever it stands, or by its window.
QString moduleOfButton(const QString &form, QPushButton *button)
{
    static const QHash<QString, QString> byCaption = {{"Docs", "document library"},
                                                      {"Doc Lib", "document library"},
                                                      {"Images", "image library"},
                                                      {"Dash", "soft measures"},
                                                      {"Finance", "finance"}};
    static const QHash<QString, QString> byWindow = {{"frmDept.cmdReport", "process report"},
                                                     {"frmProcess.cmdReport", "process report"},
                                                     {"frmProcessDesc.cmdPrint", "process report"},
                                                     {"frmProcessShow.cmdPrint", "process report"},
                                                     {"frmProcessInput.cmdPrint", "process report"},
                                                     {"frmProcessKeyDates.cmdPrint", "process report"},
                                                     {"frmProcessObjective.cmdPrint", "process report"}};
    const QString caption = QString(button->text()).remove('&').trimmed();
    return byCaption.value(caption, byWindow.value(form + '.' + button->objectName()));
}

// Every button of the windows the menus open that hands its record to a module says, without the
// module, that the module is not installed: never a fault report, never nothing.
TEST_P(WindowSmoke, ModuleButtonsSayTheirModuleIsNotInstalled)
{
    window->resize(1600, 1000);
    int pressed = 0;
    for (const QString &item : windowItems()) {
        const Special *special = specialFor(item);
        if (special && (special->module || special->opensNothing || !special->setting.first.isEmpty()))
            continue;
        SCOPED_TRACE(qPrintable(item));
        menus->showModelMenus();
        m_before = area->subWindowList().size();
        const QList<QWidget *> topLevels = QApplication::topLevelWidgets();
        choose(item);
        QCoreApplication::processEvents();
        const OpenedWindow o = opened(item, topLevels);
        if (!o.window) {
            closeAll();
            continue;
        }
        for (QPushButton *button : shownButtons(o.window)) {
            const QString module = moduleOfButton(o.window->objectName(), button);
            if (module.isEmpty())
                continue;
            SCOPED_TRACE(qPrintable(button->objectName()));
            msgs.clear();
            QWidget *top = button->window();
            clickInWindow(top, button->mapTo(top, button->rect().center()));
            QCoreApplication::processEvents();
            EXPECT_EQ(msgs.titledTexts(), QStringList{"The Travonel: The " + module + " module is not installed."});
            ++pressed;
        }
        if (o.special && o.special->ownWindow)
            delete o.window;
        closeAll();
    }
    EXPECT_GT(pressed, 0);
}

// The mouse check meets what the user meets: a frame laid over a button, and over a box that lets
// the mouse through only while its record is browsed; with the frame beneath them both take the
// click, which reaches neither button nor box.
TEST(UnderTheMouse, FindsTheControlsAFrameCovers)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton("Go", &window);
    button->setObjectName("cmdGo");
    button->setGeometry(10, 10, 80, 30);
    auto *box = new QCheckBox("Tick", &window);
    box->setObjectName("chkTick");
    box->setGeometry(10, 50, 80, 30);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *cover = new QFrame(&window);
    cover->setObjectName("fraCover");
    cover->setGeometry(0, 0, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool clicked = false;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    const QStringList covered = controlsCoveredFromTheMouse(&window);
    ASSERT_EQ(covered.size(), 2) << qPrintable(covered.join("; "));
    EXPECT_TRUE(covered.at(0).contains("fraCover") && covered.at(1).contains("fraCover"));
    cover->lower();
    EXPECT_EQ(controlsCoveredFromTheMouse(&window), QStringList());
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A new, empty model behind the main window.
struct EmptyModelWindows : SampleWindowFixture
{
    void openModel() override
    {
        const QString path = folder.filePath("zerv_Empty.mdb");
        ModelFactory::createModel(path);
        session().openDatabase(path);
        session().setEditAllowed(true);
    }
    int checkEachMenuWindow(const std::function<void(const OpenedWindow &)> &check);
};

// Opens each window of the menu bar that opens by itself on the new model, runs check on it and
// closes it again; how many were checked.
int EmptyModelWindows::checkEachMenuWindow(const std::function<void(const OpenedWindow &)> &check)
{
    window->resize(1600, 1000);
    int checked = 0;
    for (const MenuCoverageLine &line : menuCoverage(*menus)) {
        const Special *special = specialFor(line.name);
        if (line.coverage != WindowRegistry::Coverage::Window || !popupOf(line.name).isEmpty()
            || (special && (special->module || special->ownWindow || !special->setting.first.isEmpty())))
            continue;
        SCOPED_TRACE(qPrintable(line.name));
        menus->showModelMenus();
        const int before = area->subWindowList().size();
        menus->action(line.name)->trigger();
        QCoreApplication::processEvents();
        if (area->subWindowList().size() == before + 1) {
            QMdiSubWindow *frame = area->subWindowList().last();
            check({line.name, frame->widget(), frame, special});
            ++checked;
        }
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return checked;
}

// On a new, empty model too, every window of the menu bar that opens takes the mouse at each of its
// controls, on every tab.
TEST_F(EmptyModelWindows, EveryControlTakesTheMouse)
{
    EXPECT_GE(checkEachMenuWindow(checkControlsTakeTheMouse), 40); // all but a pad that needs a resource to show
}

// On a new, empty model too, every window of the menu bar that opens is worked by the keyboard alone:
// Tab reads it from its first box and each access key presses its own button.
TEST_F(EmptyModelWindows, EveryWindowWorksByTheKeyboard)
{
    EXPECT_GE(checkEachMenuWindow(checkKeyboard), 40);
}

using WindowSmokeTable = SampleWindowFixture;

namespace {

// --- Where the buttons stand, against the windows' designs.

// A button's designed place: left and top in twips.
struct DesignedPlace
{
    const char *button;
    int left;
    int top;
};

struct DesignedWindow
{
    const char *form;
    QList<DesignedPlace> places;
    bool exact = false; // a window of fixed size: each button at its place itself
};

// The windows whose designs give their buttons' places. Buttons given one place share it, one shown
// at a time; buttons given one top stand in one row and buttons given one left in one column, in the
// design's order.
const QList<DesignedWindow> &designedWindows()
{
    static const QList<DesignedWindow> list = {
        {"frmObjective",
         {{"cmdTop", 8880, 1200},
          {"cmdNext", 8880, 1680},
          {"cmdPrevious", 8880, 2160},
          {"cmdBottom", 8880, 2640},
          {"cmdLocate", 8880, 3120},
          {"cmdPrint", 8880, 3600},
          {"cmdDocument", 8880, 4080},
          {"cmdQuit", 8880, 5640},
          {"cmdAdd", 2760, 5640},
          {"cmdSave", 2760, 5640},
          {"cmdEdit", 3840, 5640},
          {"cmdCancel", 3840, 5640},
          {"cmdDelete", 4920, 5640}}},
        {"frmObjectiveCSF",
         {{"cmdAdd", 1680, 5280},
          {"cmdSave", 1680, 5280},
          {"cmdEdit", 2760, 5280},
          {"cmdCancel", 2760, 5280},
          {"cmdDelete", 3840, 5280},
          {"cmdQuit", 5400, 5280}}},
        {"frmCommittee",
         {{"cmdTop", 7680, 1080},
          {"cmdNext", 7680, 1560},
          {"cmdPrevious", 7680, 2040},
          {"cmdBottom", 7680, 2520},
          {"cmdLocate", 7680, 3000},
          {"cmdQuit", 7680, 5160},
          {"cmdAdd", 2640, 5160},
          {"cmdSave", 2640, 5160},
          {"cmdEdit", 3720, 5160},
          {"cmdCancel", 3720, 5160},
          {"cmdDelete", 4800, 5160},
          {"cmdRestore", 240, 5160}}},
        {"frmDeptObjShow",
         {{"cmdTop", 120, 4920},
          {"cmdAdd", 3960, 4920},
          {"cmdSave", 3960, 4920},
          {"cmdEdit", 5160, 4920},
          {"cmdCancel", 5160, 4920},
          {"cmdQuit", 8520, 4920}}},
        {"frmZervOrg",
         {{"cmdDraw", 3480, 6960},
          {"cmdClear", 4440, 6960},
          {"cmdSave", 5400, 6960},
          {"cmdPrint", 6345, 6960},
          {"cmdClip", 7290, 6960},
          {"cmdQuit", 10560, 6960}}},
        {"frmProcessShow",
         {{"cmdPrint", 120, 6600},
          {"cmdDocument", 720, 6600},
          {"cmdModel", 1320, 6600},
          {"cmdEdit", 3600, 6600},
          {"cmdSave", 3600, 6600},
          {"cmdQuit", 6960, 6600}}},
        {"frmExportChanges", {{"cmdReset", 120, 3000}, {"cmdAdd", 3735, 3000}, {"cmdQuit", 7320, 3000}}, true},
        {"frmCustomerStatus",
         {{"cmdTop", 6480, 1680},
          {"cmdNext", 6480, 2160},
          {"cmdPrevious", 6480, 2640},
          {"cmdBottom", 6480, 3120},
          {"cmdAdd", 1560, 4800},
          {"cmdSave", 1560, 4800},
          {"cmdEdit", 2640, 4800},
          {"cmdCancel", 2640, 4800},
          {"cmdDelete", 3720, 4800},
          {"cmdQuit", 6360, 4800}},
         true},
    };
    return list;
}

// The windows whose designs put two buttons on one spot without giving places: each pair shares
// one place.
const QList<std::pair<const char *, QList<QPair<QString, QString>>>> &sharedSpots()
{
    static const QPair<QString, QString> addSave{"cmdAdd", "cmdSave"}, editCancel{"cmdEdit", "cmdCancel"},
        editSave{"cmdEdit", "cmdSave"};
    static const QList<std::pair<const char *, QList<QPair<QString, QString>>>> list = {
        {"frmAnalysisGroup", {addSave, editCancel}},
        {"frmCustomer", {addSave, editCancel}},
        {"frmCustomerStatus", {addSave, editCancel}},
        {"frmDeptSupp", {addSave, editCancel}},
        {"frmInd", {addSave, editCancel}},
        {"frmIndSupp", {addSave, editCancel}},
        {"frmProcess", {addSave, editCancel}},
        {"frmProcessDesc", {addSave, editCancel}},
        {"frmProcessReportingFrequecy", {addSave, editCancel}},
        {"frmProcessStatus2", {addSave, editCancel}},
        {"frmResource", {addSave, editCancel}},
        {"frmDept", {editSave}},
        {"frmProcessDefectList", {editSave}},
        {"frmProcessReview", {editCancel}},
        {"frmProcessKeyDates", {{"cmdEdit", "cmdSave2"}}},
        {"frmEditDefect", {{"cmdAdd", "cmdSave"}, {"cmdDelete", "cmdCancel"}}},
    };
    return list;
}

// The views with Edit and Save on one spot.
const QStringList &editSaveViews()
{
    static const QStringList list = {"frmCommitteeDescShow",
                                     "frmCommitteeShow",
                                     "frmCustDescription",
                                     "frmCustShow",
                                     "frmCustStatus",
                                     "frmDeptAddress",
                                     "frmDeptColour",
                                     "frmDeptPest",
                                     "frmDeptProcessDescription",
                                     "frmDeptRelShow",
                                     "frmDeptSWOT",
                                     "frmDeptShow",
                                     "frmDeptSwimLaneNotes",
                                     "frmKPIDataStatus",
                                     "frmKPILink",
                                     "frmKPIMethod",
                                     "frmKPIScoreGuide",
                                     "frmKPITitleShow",
                                     "frmKPIValidation",
                                     "frmPorcessorShow",
                                     "frmProcessAudit",
                                     "frmProcessDef",
                                     "frmProcessInput",
                                     "frmProcessKPI",
                                     "frmProcessObjective",
                                     "frmProcessRelShow",
                                     "frmProcessSupplier",
                                     "frmResourceCosts",
                                     "frmResourceInventory",
                                     "frmResourceQualifications",
                                     "frmResourceShow",
                                     "frmResourceSpecialSkills",
                                     "frmResourceTask"};
    return list;
}

// Where a button stands in its window, shown or not (a hidden button keeps its place).
QRect placeIn(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QAbstractButton *>(name);
    if (!b)
        return {};
    return QRect(b->mapTo(window, QPoint()), b->size());
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QWidget *openForPlaces(const QString &form)
{
    QWidget *w = WindowRegistry::newWindow(form);
    WindowRegistry::showWindow(w);
    QCoreApplication::processEvents();
    return w;
}

void closeForPlaces(QWidget *w)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        delete frame;
    else
        delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each button stands where its window's design puts it: one place shared by two buttons is one
// place on the screen; a designed row or column is a row or column in the same order; a fixed
// window has its buttons at their places themselves.
TEST_F(WindowSmokeTable, ButtonsStandWhereTheDesignPutsThem)
{
    window->resize(1600, 1000);
    constexpr int kSlack = 2; // pixels: rounding of twips and of the style's frames
    for (const DesignedWindow &d : designedWindows()) {
        SCOPED_TRACE(d.form);
        QWidget *w = openForPlaces(QString::fromLatin1(d.form));
        ASSERT_NE(w, nullptr);
        QHash<QString, QRect> at;
        for (const DesignedPlace &p : d.places) {
            at.insert(p.button, placeIn(w, p.button));
            ASSERT_TRUE(at.value(p.button).isValid()) << p.button;
        }
        for (const DesignedPlace &a : d.places) {
            const QRect ra = at.value(a.button);
            if (d.exact) {
                EXPECT_NEAR(ra.x(), twipsToPixels(a.left), kSlack) << a.button;
                EXPECT_NEAR(ra.y(), twipsToPixels(a.top), kSlack) << a.button;
            }
            for (const DesignedPlace &b : d.places) {
                const QRect rb = at.value(b.button);
                const std::string pair = std::string(a.button) + " and " + b.button + ": " + qPrintable(describe(ra))
                                         + " and " + qPrintable(describe(rb));
                if (a.left == b.left && a.top == b.top) {
                    EXPECT_EQ(ra, rb) << pair;
                    continue;
                }
                if (a.top == b.top) {
                    EXPECT_NEAR(ra.y(), rb.y(), kSlack) << "one row: " << pair;
                    if (a.left < b.left) {
                        EXPECT_LT(ra.right(), rb.left()) << "in order: " << pair;
                    }
                }
                if (a.left == b.left) {
                    EXPECT_NEAR(ra.x(), rb.x(), kSlack) << "one column: " << pair;
                    if (a.top < b.top) {
                        EXPECT_LT(ra.bottom(), rb.top()) << "in order: " << pair;
                    }
                }
            }
        }
        closeForPlaces(w);
    }
}

// The navigation column of the objective and committee windows, opened from their menus: each
// button stands at its designed top, on the first record (Top and Previous hidden), on the last
// (Next and Bottom hidden) and in between (all shown).
TEST_F(WindowSmokeTable, NavigationButtonsKeepTheirOwnPlaces)
{
    window->resize(1600, 1000);
    const QStringList column = {"cmdTop",    "cmdNext",  "cmdPrevious", "cmdBottom",
                                "cmdLocate", "cmdPrint", "cmdDocument"};
    for (const auto &[item, form, firstTop] :
         {std::tuple{"mnuObjectives", "frmObjective", 1200}, std::tuple{"mnuCommittees", "frmCommittee", 1080}}) {
        SCOPED_TRACE(form);
        QWidget *w = openFromMenu(item);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), QString::fromLatin1(form));
        const int top = firstTop; // a lambda takes a variable, not a binding
        const auto expectPlaces = [&](const char *after) {
            for (int i = 0; i < column.size(); ++i) {
                const QRect at = placeIn(w, column.at(i));
                EXPECT_NEAR(at.y(), twipsToPixels(top + 480 * i), 1) << qPrintable(column.at(i)) << " " << after;
                EXPECT_EQ(at.x(), placeIn(w, column.first()).x()) << qPrintable(column.at(i)) << " " << after;
            }
        };
        const auto click = [&](const char *name) {
            auto *b = w->findChild<QPushButton *>(name);
            ASSERT_TRUE(b && b->isVisible()) << name;
            clickInWindow(window.get(), b->mapTo(window.get(), b->rect().center()));
            QCoreApplication::processEvents();
        };
        EXPECT_FALSE(w->findChild<QPushButton *>("cmdTop")->isVisible()) << "opens on the first record";
        expectPlaces("on the first record");
        click("cmdBottom");
        EXPECT_FALSE(w->findChild<QPushButton *>("cmdNext")->isVisible());
        expectPlaces("after Bottom");
        click("cmdPrevious");
        EXPECT_TRUE(w->findChild<QPushButton *>("cmdTop")->isVisible());
        expectPlaces("after Previous");
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The status look-ups, opened from their menu items: Delete asks in a plain box titled "DELMOR 32
// Bit" with the warning icon, and No keeps the status.
TEST_F(WindowSmokeTable, StatusLookUpsAskBeforeDeletingInTheirOwnBox)
{
    window->resize(1600, 1000);
    for (const auto &[item, form, table] : {std::tuple{"mnuCustomerStatus", "frmCustomerStatus", "tblCustomerStatus"},
                                            std::tuple{"mnuProcessStatus", "frmProcessStatus2", "tblProcessStatus"}}) {
        SCOPED_TRACE(form);
        const QString count = QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table);
        const int rows = session().dbModel->scalar(count).toInt();
        QWidget *w = openFromMenu(item);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), QString::fromLatin1(form));
        const QString shown = w->findChild<QLineEdit *>("txtStatus2")->text().trimmed();
        msgs.clear();
        msgs.answer(AnswerNo);
        auto *remove = w->findChild<QPushButton *>("cmdDelete");
        clickInWindow(window.get(), remove->mapTo(window.get(), remove->rect().center()));
        ASSERT_EQ(msgs.seen().size(), 1);
        const SeenMessage &asked = msgs.seen().first();
        EXPECT_EQ(asked.title, "DELMOR 32 Bit");
        EXPECT_EQ(asked.text, "Are you sure you want to delete " + shown + " data?");
        EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
        EXPECT_EQ(asked.icon, MessageIcon::Warning);
        EXPECT_EQ(session().dbModel->scalar(count).toInt(), rows);
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Customer Status Look Up at its designed size: the design's grey behind it and its labels, and the
// rounded frame at its place round Add (Save), Edit (Cancel) and Delete.
TEST_F(WindowSmokeTable, CustomerStatusLookUpIsGreyWithItsFrameRoundTheRecordCommands)
{
    window->resize(1600, 1000);
    QWidget *w = openFromMenu("mnuCustomerStatus");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->objectName(), "frmCustomerStatus");
    const QColor grey(0xC0, 0xC0, 0xC0);
    EXPECT_TRUE(w->autoFillBackground());
    EXPECT_EQ(w->palette().color(QPalette::Window), grey);
    for (QLabel *label : w->findChildren<QLabel *>()) {
        EXPECT_EQ(label->palette().color(QPalette::Window), grey) << qPrintable(label->objectName());
        EXPECT_FALSE(label->autoFillBackground()) << qPrintable(label->objectName());
    }
    QWidget *shape = w->findChild<QWidget *>("Shape2");
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_EQ(shape->geometry(),
              QRect(twipsToPixels(1440), twipsToPixels(4680), twipsToPixels(3375), twipsToPixels(615)));
    for (const char *name : {"cmdAdd", "cmdSave", "cmdEdit", "cmdCancel", "cmdDelete"})
        EXPECT_TRUE(shape->geometry().contains(placeIn(w, name))) << name;
    EXPECT_FALSE(shape->geometry().intersects(placeIn(w, "cmdQuit")));
    // Only a drawing: each command takes the click at its centre.
    for (const char *name : {"cmdAdd", "cmdEdit", "cmdDelete"})
        EXPECT_EQ(w->childAt(placeIn(w, name).center()), w->findChild<QWidget *>(name)) << name;
}

// Two buttons the design puts on one spot share it, whatever the window.
TEST_F(WindowSmokeTable, PairsOnOneSpotShareIt)
{
    window->resize(1600, 1000);
    QList<std::pair<QString, QList<QPair<QString, QString>>>> windows;
    for (const auto &[form, pairs] : sharedSpots())
        windows.append({QString::fromLatin1(form), pairs});
    for (const QString &form : editSaveViews())
        windows.append({form, {{"cmdEdit", "cmdSave"}}});
    for (const auto &[form, pairs] : windows) {
        SCOPED_TRACE(qPrintable(form));
        QWidget *w = openForPlaces(form);
        ASSERT_NE(w, nullptr);
        for (const auto &[first, second] : pairs) {
            const QRect a = placeIn(w, first);
            ASSERT_TRUE(a.isValid()) << qPrintable(first);
            EXPECT_EQ(a, placeIn(w, second)) << qPrintable(first + " and " + second);
        }
        closeForPlaces(w);
    }
}

// Maintain Current Model is the size of its design with a fixed border: no pale strip beside it,
// no minimise or maximise button, and the report, option and orphan windows the same.
TEST_F(WindowSmokeTable, FixedWindowsHaveNoMinimiseOrMaximise)
{
    window->resize(1600, 1000);
    QWidget *maintain = openForPlaces("frmExportChanges");
    ASSERT_NE(maintain, nullptr);
    EXPECT_EQ(maintain->size(), QSize(twipsToPixels(8445), twipsToPixels(3615)));
    auto *frame = qobject_cast<QMdiSubWindow *>(maintain->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->contentsRect().size(), maintain->size()) << "a strip of frame beside the window";
    closeForPlaces(maintain);
    for (const char *form : {"frmExportChanges", "frmKPIPrint", "frmKPICatalogue", "frmKPIOrphan", "frmDeptOrphan",
                             "frmProcessOrphan", "frmResourceOrphan", "frmObjectiveOrphan", "frmDeptPrint",
                             "frmProcessPrint", "frmCustomerPrint", "frmCommitteePrint", "frmResourcePrint",
                             "frmObjCatalogue", "frmObjective", "frmObjectiveCSF", "frmProcessDesc"}) {
        SCOPED_TRACE(form);
        QWidget *w = openForPlaces(QString::fromLatin1(form));
        ASSERT_NE(w, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
        // A double click on the title bar maximises only a frame with a maximise button.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(sub->width() / 2, 8),
                          sub->mapToGlobal(QPointF(sub->width() / 2, 8)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(sub, &click);
        EXPECT_FALSE(sub->isMaximized());
        closeForPlaces(w);
    }
}

// Maintain Current Model, opened by its menu command: every option ticks where the user clicks it,
// on its box and on its caption, and stands inside its group's frame; a Commit clicked after
// ticking Export data exports.
TEST_F(WindowSmokeTable, MaintainModelOptionsTickWhereTheUserClicksThem)
{
    window->resize(1600, 1000);
    const TestProgramFolder program(folder.filePath("program")); // the export goes beside the program
    msgs.setDefaultAnswer(AnswerYes);
    QWidget *maintain = openFromMenu("mnuMaintainModel");
    ASSERT_NE(maintain, nullptr);
    ASSERT_EQ(maintain->objectName(), "frmExportChanges");
    const QList<std::pair<const char *, QStringList>> groups = {{"Shape1", {"chkExportData", "chkIncludeHead"}},
                                                                {"Shape2",
                                                                 {"chkDeleteRecords", "chkRecalRecords",
                                                                  "chkResetFlags", "chkAudit", "chkCompact"}}};
    for (const auto &[frameName, boxes] : groups) {
        auto *frame = maintain->findChild<QWidget *>(frameName);
        ASSERT_NE(frame, nullptr);
        for (const QString &name : boxes) {
            SCOPED_TRACE(qPrintable(name));
            auto *box = maintain->findChild<QCheckBox *>(name);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(frame->geometry().adjusted(1, 1, -1, -1).contains(box->geometry())) << "out of " << frameName;
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            const QPoint text(caption.left() + box->fontMetrics().horizontalAdvance(box->text()) / 2,
                              caption.center().y());
            bool ticked = false;
            for (const QPoint &point : {mark.center(), text}) {
                const QPoint at = box->mapTo(window.get(), point);
                EXPECT_EQ(window->childAt(at), box) << "at " << at.x() << "," << at.y();
                clickInWindow(window.get(), at);
                ticked = !ticked;
                EXPECT_EQ(box->isChecked(), ticked) << "a click at " << at.x() << "," << at.y();
            }
        }
    }
    const auto click = [this, maintain](const char *name) {
        auto *control = maintain->findChild<QWidget *>(name);
        clickInWindow(window.get(), control->mapTo(window.get(), control->rect().center()));
    };
    click("chkExportData");
    click("cmdAdd");
    const QString file = Settings::value("Data", "MostRecentExport");
    EXPECT_TRUE(file.startsWith(program.path()) && QFile::exists(file)) << qPrintable(file);
    EXPECT_EQ(msgs.lastText(), "Your exported data has been stored in: " + file);
}

// The link and decision windows that the pads open with the keys of what was clicked take those
// keys as the registered windows they are (the pads' own tests use stand-ins).
TEST_F(WindowSmokeTable, PadLinkWindowsTakeTheirKeys)
{
    for (const char *form : {"frmCustStatus", "frmResourceTask", "frmProcessKPI", "frmProcessSupplier", "frmKPILink",
                             "frmPorcessorShow"}) {
        std::unique_ptr<QWidget> w(WindowRegistry::newWindow(form));
        EXPECT_NE(dynamic_cast<KeysTarget *>(w.get()), nullptr) << form;
    }
    for (const char *form : {"frmDeptRelShow", "frmDeptProcessDescription", "frmObjective"}) {
        std::unique_ptr<QWidget> w(WindowRegistry::newWindow(form));
        EXPECT_NE(dynamic_cast<RecordTarget *>(w.get()), nullptr) << form;
    }
}

// A window that takes one record and its context is never handed two of three keys: the opener
// refuses, and no window shows a record it was not opened on.
TEST_F(WindowSmokeTable, AWindowTakingOneRecordRefusesMoreKeys)
{
    QStringList log;
    WindowRegistry::registerWindow("frmOneRecordOnly", [&log] { return new StandInWindow("frmOneRecordOnly", &log); });
    const int before = area->subWindowList().size();
    EXPECT_THROW(openDetailWindow("frmOneRecordOnly",
                                  {"Make and Deliver Garden Furniture", "Cut and Machine Timber", "CNC Router"}),
                 std::runtime_error);
    EXPECT_EQ(area->subWindowList().size(), before);
    EXPECT_NE(openDetailWindow("frmOneRecordOnly", {"CNC Router", "Records"}), nullptr);
    EXPECT_EQ(log, QStringList{"frmOneRecordOnly(CNC Router, Records)"});
    EXPECT_EQ(area->subWindowList().size(), before + 1);
    WindowRegistry::registerWindow("frmOneRecordOnly", {});
}

// The table of special items names window items only, each once.
TEST_F(WindowSmokeTable, NamesWindowItemsOnlyEachOnce)
{
    QStringList windows;
    for (const MenuCoverageLine &line : menuCoverage(*menus)) {
        if (line.coverage == WindowRegistry::Coverage::Window)
            windows << line.name;
    }
    QStringList seen;
    for (const Special &special : specials()) {
        for (const QString &item : special.items) {
            EXPECT_TRUE(windows.contains(item)) << qPrintable(item);
            EXPECT_FALSE(seen.contains(item)) << qPrintable(item);
            seen << item;
        }
    }
}

} // namespace

// The windows with a fixed border, each opened by its menu item as the user does, are checked by
// the walk through the menus above (checkTitleBar); these are the ones opened elsewhere too.
struct FixedBorderByMenu : WindowSmoke
{};

// Every window, however it is opened (a button, a pad's click), has a fixed border exactly where
// its design gives one.
TEST_F(WindowSmokeTable, EveryWindowHasTheBorderItsDesignGives)
{
    QStringList registered;
    for (const QString &form : WindowRegistry::registeredWindows()) {
        std::unique_ptr<QWidget> w(WindowRegistry::newWindow(form));
        ASSERT_NE(w, nullptr) << qPrintable(form);
        EXPECT_EQ(hasFixedBorder(w.get()), fixedBorderForms().contains(form)) << qPrintable(form);
        registered << form;
    }
    for (const QString &form : fixedBorderForms())
        EXPECT_TRUE(registered.contains(form)) << qPrintable(form) << " is no window";
}

// The record picker that Locate opens is a dialog of its own with the close button only.
TEST_F(FixedBorderByMenu, RecordPickerShowsOnlyTheCloseButton)
{
    menus->showModelMenus();
    m_before = area->subWindowList().size();
    choose("mnuCommittees");
    QCoreApplication::processEvents();
    const OpenedWindow o = opened("mnuCommittees", {});
    ASSERT_NE(o.window, nullptr);
    auto *locate = o.window->findChild<QPushButton *>("cmdLocate");
    ASSERT_TRUE(locate && locate->isVisible());
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        QWidget *picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        seen = picker->objectName() == QLatin1String("frmRecordSelect");
        expectCloseOnly(picker);
        picker->close();
    });
    QTest::mouseClick(locate, Qt::LeftButton);
    EXPECT_TRUE(seen);
    closeAll();
}

// Every window that offers Save and Cancel shows them where the command they stand in for was:
// Save in Add's place (Edit's where there is no Add), Cancel in Edit's (Delete's where there is no
// Edit), so a click never lands on the wrong one. Found from the buttons each window has, not a list.
TEST_F(WindowSmokeTable, SaveAndCancelStandInThePlaceTheyTake)
{
    window->resize(1600, 1000);
    // The windows whose designs give Save another spot: the spot it takes there.
    const QHash<QString, QString> saveTakes = {{"frmDept", "cmdEdit"}, {"frmProcessDefectList", "cmdEdit"}};
    int checked = 0;
    for (const QString &form : WindowRegistry::registeredWindows()) {
        SCOPED_TRACE(qPrintable(form));
        std::unique_ptr<QWidget> probe(WindowRegistry::newWindow(form));
        if (!probe)
            continue;
        const auto has = [&probe](const char *name) { return probe->findChild<QAbstractButton *>(name) != nullptr; };
        QList<QPair<QString, QString>> pairs;
        QString saveSpot;
        if (has("cmdSave")) {
            saveSpot = saveTakes.value(form, has("cmdAdd") ? "cmdAdd" : "cmdEdit");
            if (probe->findChild<QAbstractButton *>(saveSpot))
                pairs.append(qMakePair(saveSpot, QStringLiteral("cmdSave")));
        }
        // Save and Cancel show together: Cancel takes Edit's place only where Save has not.
        if (has("cmdCancel") && saveSpot != QLatin1String("cmdEdit") && (has("cmdEdit") || has("cmdDelete")))
            pairs.append(
                qMakePair(QString::fromLatin1(has("cmdEdit") ? "cmdEdit" : "cmdDelete"), QStringLiteral("cmdCancel")));
        probe.reset();
        if (pairs.isEmpty())
            continue;
        QWidget *w = openForPlaces(form);
        ASSERT_NE(w, nullptr);
        for (const auto &[first, second] : pairs) {
            const QRect a = placeIn(w, first);
            const QRect b = placeIn(w, second);
            EXPECT_EQ(a, b) << qPrintable(first + " and " + second + ": " + describe(a) + " and " + describe(b));
            ++checked;
        }
        closeForPlaces(w);
    }
    EXPECT_GT(checked, 40);
}
