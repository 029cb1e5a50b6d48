// The user's path through every window item of the menus: each window opened by its menu command
// (pop-up items by the pop-up the user right-clicks) in the real main window on the sample model.
#include "app/menucoverage.h"
#include "forms/analogmeter.h"
#include "forms/menucommands.h"
#include "forms/popupmenus.h"
#include "forms/recordtarget.h"
#include "forms/recordview.h"
#include "forms/recordwindow.h"
#include "model/selection.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/recordhandle.h"
#include "standin_window.h"
#include "support/samplewindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTabWidget>

#include <optional>

using namespace zerv;
using namespace zerv::test;

namespace {

// What a window shows when it opens, where it is no record window that opens on its first record.
enum class Opens {
    Record,    // a record in its key box (the top line box) while its table has rows
    NoRecord,  // nothing to show until the user chooses (pads, report options, lists, model files)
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
         Opens::NoRecord, "pads draw a diagram; there is no record box"},
        {{"mnuOrganisationCatalogue", "mnuCustomerCatalogue", "mnuKPICatalogue", "mnuResourceCatalogue",
          "mnuObjectiveCatalogue", "mnuDeptReports", "mnuResourceReports", "mnuKPIRep"},
         Opens::NoRecord, "report windows offer the sections to print"},
        {{"mnuPESTLeague", "mnuSWOTLeagur", "mnuPreferredSupplier", "mnuOrphanOrganisation", "mnuOrphanObjectives",
          "mnuOrgphanPerformanceIndicators", "mnuOrphanProcesses", "mnuOrphanResources", "mnuDeptProcess",
          "mnuResource", "mnuStakeholder", "mnuChildProcess", "mnuProcessDefectOpportunities",
          "mnuCommitteeKeyPersonnel"},
         Opens::NoRecord, "lists show their rows in a grid"},
        {{"mnuProcessReviewForecast", "mnuProcessReview"}, Opens::NoRecord, "the review calendar opens on today"},
        {{"mnuCreateModel", "mnuChangeModel", "mnuMaintainModel", "mnuSnapshot"}, Opens::NoRecord,
         "model-file windows work on files, not records"},
        {{"mnuKeyPersonnelCatalogue"}, Opens::NoRecord, "offered only with the key personnel module",
         ModuleId::KeyPersonnel},
        {{"mnuDeptStaffList"}, Opens::NoRecord, "offered with the key personnel module, to users who may see staff",
         ModuleId::KeyPersonnel, {"EditPlan", "True"}},
        {{"mnuProcessAudit"}, Opens::Record, "opens only with the process audit module", ModuleId::ProcessAudit},
        {{"mnuDeptColour"}, Opens::Record, "the colour window stays beside the main window, above it", std::nullopt,
         {}, true},
        {{"mnuDeptSwimLane"}, Opens::Record, "acts on the swim lane selected on a pad; the sample model has none",
         std::nullopt, {}, false, true},
    };
    return list;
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
    EXPECT_FALSE(text.isEmpty() || text == QLatin1String("?")) << qPrintable(key->objectName()) << " shows \""
                                                               << qPrintable(text) << '"';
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
                need = qMax(need, grid->fontMetrics().horizontalAdvance(
                                      grid->model()->index(r, c).data().toString()) + margin);
            if (grid->columnWidth(c) < need)
                cut << QStringLiteral("%1 column %2 \"%3\" needs %4 has %5")
                           .arg(grid->objectName()).arg(c)
                           .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(need).arg(grid->columnWidth(c));
        }
        if (header->length() > grid->viewport()->width() + 1)
            cut << QStringLiteral("%1 columns %2 wide in %3").arg(grid->objectName()).arg(header->length()).arg(grid->viewport()->width());
    }
    for (AnalogMeter *meter : window->findChildren<AnalogMeter *>()) {
        const QList<QRectF> labels = meter->scaleLabelRects();
        for (int i = 1; meter->isVisible() && i < labels.size(); ++i) {
            if (labels.at(i - 1).intersects(labels.at(i)))
                cut << QStringLiteral("%1 scale values %2 and %3 overlap").arg(meter->objectName()).arg(i - 1).arg(i);
        }
    }
    for (DiagramControl *chart : window->findChildren<DiagramControl *>()) {
        for (DiagramSymbol *symbol : chart->symbols()) {
            if (chart->isVisible() && !symbol->textFitsShape())
                cut << QStringLiteral("%1 symbol \"%2\" (%3) %4x%5 cuts its text")
                           .arg(chart->objectName(), symbol->text(), symbol->className())
                           .arg(symbol->width()).arg(symbol->height());
        }
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->width() < label->sizeHint().width() - 1)
            cut << QStringLiteral("label %1 \"%2\" needs %3 has %4").arg(label->objectName(), label->text())
                       .arg(label->sizeHint().width()).arg(label->width());
    }
    return cut;
}

// Every page of every tab control, each as the user turns to it.
void checkContentFits(const OpenedWindow &o)
{
    EXPECT_EQ(cutContent(o.window), QStringList());
    for (QTabWidget *tabs : o.window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_EQ(cutContent(tabs->widget(i)), QStringList()) << "tab " << qPrintable(tabs->tabText(i));
        }
        tabs->setCurrentIndex(shown);
    }
}

void checkAsOpened(const OpenedWindow &o, QMdiArea *area, const ScriptedMessages &msgs)
{
    checkShownAndActive(o, area);
    checkRecordShown(o);
    EXPECT_EQ(msgs.titledTexts(), QStringList()) << "no box while opening";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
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
            if (shown->isVisible())
                EXPECT_EQ(place(shown), it.value())
                    << qPrintable(shown->objectName()) << " moved after " << name;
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

    void closeAll()
    {
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int m_before = 0;
};

TEST_P(WindowSmoke, EveryWindowItemOpensWorksAndClosesAsTheUserMeetsIt)
{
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
        // Turning to a tab may tell the user what it needs (a module): not what is checked here.
        checkContentFits(o);
        msgs.clear();
        checkButtonsStayPut(o);

        QPointer<QWidget> window = o.window;
        QPushButton *close = closeButton(o.window);
        if (!close) {
            ADD_FAILURE() << "no Close or Quit button";
        } else {
            close->click();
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

using WindowSmokeTable = SampleWindowFixture;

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
    EXPECT_THROW(openDetailWindow("frmOneRecordOnly", {"Make and Deliver Garden Furniture", "Cut and Machine Timber",
                                                       "CNC Router"}),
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
