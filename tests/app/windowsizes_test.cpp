#include "support/nothingcut.h"
#include "support/samplewindowfixture.h"
#include "support/undermouse.h"

#include "forms/analogmeter.h"
#include "forms/menucommands.h"
#include "forms/recordtarget.h"
#include "forms/recordwindow.h"
#include "forms/screensettings.h"
#include "forms/windowframe.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <iostream>

using namespace zerv;

namespace {

// The sample model behind a main window roomy enough for every window and pad.
struct WindowSizes : test::SampleWindowFixture
{
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        window->resize(1600, 1000);
        // Child windows become active only in an active main window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    static QMdiSubWindow *frameOf(QWidget *w) { return qobject_cast<QMdiSubWindow *>(w ? w->parentWidget() : nullptr); }
    // A registered window opened empty as a child window, as its menu command opens it.
    static QMdiSubWindow *openRegistered(const QString &form, QPointer<QWidget> &w)
    {
        w = WindowRegistry::newWindow(form);
        if (!w)
            return nullptr;
        WindowRegistry::showWindow(w);
        QCoreApplication::processEvents();
        return frameOf(w);
    }
    QPoint centred(const QWidget *frame) const
    {
        const QRect room = area->viewport()->rect();
        return {(room.width() - frame->width()) / 2, (room.height() - frame->height()) / 2};
    }
    static void closeFrame(QWidget *w)
    {
        if (QMdiSubWindow *frame = frameOf(w))
            delete frame;
        else
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QSize fromTwips(int width, int height)
{
    return {width / 15, height / 15};
}

} // namespace

// Every registered window, opened empty as a child window: its frame holds at least the size the
// window states, and nothing in it is cut.
TEST_F(WindowSizes, EveryRegisteredWindowOpensAtLeastAtItsSizeWithNothingCut)
{
    const QStringList forms = WindowRegistry::registeredWindows();
    ASSERT_GT(forms.size(), 90);
    for (const QString &form : forms) {
        SCOPED_TRACE(form.toStdString());
        QPointer<QWidget> w;
        QMdiSubWindow *frame = openRegistered(form, w);
        ASSERT_NE(frame, nullptr);
        const QSize stated = openingSize(w);
        if (stated.isValid()) {
            EXPECT_GE(frame->width(), stated.width());
            EXPECT_GE(frame->height(), stated.height());
        }
        test::expectNothingCut(w);
        closeFrame(w);
    }
}

// In a main window of the second copy's size, every window larger than the client area can be
// scrolled to whole: its title bar at the top and its buttons at the bottom.
TEST_F(WindowSizes, AWindowLargerThanTheClientAreaScrollsIntoViewWhole)
{
    window->resize(twipsToPixels(11025), twipsToPixels(7275));
    QCoreApplication::processEvents();
    int larger = 0;
    for (const QString &form : WindowRegistry::registeredWindows()) {
        SCOPED_TRACE(form.toStdString());
        QPointer<QWidget> w;
        QMdiSubWindow *frame = openRegistered(form, w);
        ASSERT_NE(frame, nullptr);
        const QRect room = area->viewport()->rect();
        if (!room.contains(frame->geometry())) {
            ++larger;
            for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                bar->triggerAction(QAbstractSlider::SliderToMinimum);
                QCoreApplication::processEvents();
            }
            EXPECT_GE(frame->y(), 0);
            EXPECT_GE(frame->x(), 0);
            for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                bar->triggerAction(QAbstractSlider::SliderToMaximum);
                QCoreApplication::processEvents();
            }
            EXPECT_LE(frame->geometry().bottom(), area->viewport()->rect().bottom());
            EXPECT_LE(frame->geometry().right(), area->viewport()->rect().right());
        }
        closeFrame(w);
    }
    EXPECT_GT(larger, 10);
}

// A program folder deep in the user's folders: the window that names a file in it shows the whole
// path, broken over lines at its folder separators, and nothing else in it is cut.
TEST_F(WindowSizes, ADeepProgramFolderShowsWholeInTheSymbolFileLabel)
{
    const QString deep = folder.filePath(QStringLiteral("Organisation Modelling Tools/Installed Programs Folder/"
                                                        "Release of the Twenty Sixth Year/Travonel Program Files"));
    test::TestProgramFolder program(deep);
    menus->action(QStringLiteral("mnuIndSupp"))->trigger();
    QPointer<QWidget> w = WindowRegistry::openInstance(QStringLiteral("frmIndSupp"));
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    auto *label = w->findChild<QLabel *>(QStringLiteral("lblBitMapPath"));
    ASSERT_TRUE(label && label->isVisible());
    EXPECT_EQ(label->text().remove(QChar(0x200b)),
              QStringLiteral("Current Symbol File:- ") + QDir(deep).filePath(QStringLiteral("ico/blank.gif")));
    EXPECT_LE(label->minimumSizeHint().width(), label->width());
    test::expectNothingCut(w);
    closeFrame(w);
}

// The Departmental Objective List keeps every heading in sight while the user edits.
TEST_F(WindowSizes, DepartmentObjectiveListKeepsItsHeadingsWhileEditing)
{
    QPointer<QWidget> w = openDetailWindow(QStringLiteral("frmDeptObjShow"), {QStringLiteral("Production")});
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    QTest::mouseClick(w->findChild<QAbstractButton *>("cmdEdit"), Qt::LeftButton);
    test::expectNothingCut(w);
    QTest::mouseClick(w->findChild<QAbstractButton *>("cmdCancel"), Qt::LeftButton);
    closeFrame(w);
}

// The list, league and orphan windows on the sample's rows: at least their designed size, every
// column and tab in sight.
TEST_F(WindowSizes, ListWindowsOpenAtTheirSizeShowingTheirColumns)
{
    const struct
    {
        const char *form;
        QStringList keys;
        QSize twips;
    } cases[] = {
        {"frmDeptResShow", {"Production"}, {7890, 3930}},
        {"frmDeptProcess", {"Production"}, {13380, 4230}},
        {"frmDeptStakeholder", {"Production"}, {8000, 3535}},
        {"frmDeptKeyPeopleShow", {"Production"}, {7650, 5205}},
        {"frmSWOTLeague", {}, {8010, 4680}},
        {"frmPESTLeague", {}, {8010, 4680}},
        {"frmDeptOrphan", {}, {7605, 6180}},
        {"frmResourceOrphan", {}, {7575, 6165}},
        {"frmProcessOrphan", {}, {7575, 6165}},
        {"frmSupplierList", {}, {8500, 5000}},
        {"frmProcessDefectList", {"Make and Deliver Garden Furniture"}, {}},
        {"frmCustomerStatus", {}, {7530, 5385}},
        {"frmCommittee", {}, {8940, 5820}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<QWidget> w = openDetailWindow(QString::fromLatin1(c.form), c.keys);
        ASSERT_TRUE(w);
        QCoreApplication::processEvents();
        QMdiSubWindow *frame = frameOf(w);
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(frame->width(), fromTwips(c.twips.width(), c.twips.height()).width());
        EXPECT_GE(frame->height(), fromTwips(c.twips.width(), c.twips.height()).height());
        test::expectNothingCut(w);
        closeFrame(w);
    }
}

// Organisation Orphan Status, opened from its menu item, is as wide as designed, and its six tabs
// show every caption whole in a strip of the window's width, whatever the user's screen font size:
// the captions take a second line and a smaller font of the screen font's family.
TEST_F(WindowSizes, OrganisationOrphanStatusOpensAtItsDesignedWidth)
{
    const QStringList captions = {"No Organisation Parent", "No Organisation Children", "No Objectives",
                                  "No Owned Processes",     "No Operating Processes",   "No Scorecard Entries"};
    for (const char *fontSize : {"8", "10", "11", "16"}) {
        SCOPED_TRACE(fontSize);
        Settings::setValue("ScreenFonts", "FontSize", fontSize);
        menus->showModelMenus();
        menus->action(QStringLiteral("mnuOrphanOrganisation"))->trigger();
        QCoreApplication::processEvents();
        QPointer<QWidget> w = WindowRegistry::openInstance(QStringLiteral("frmDeptOrphan"));
        ASSERT_TRUE(w);
        QMdiSubWindow *frame = frameOf(w);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->size(), fromTwips(7605, 6180));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabDept"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 6);
        QTabBar *bar = tabs->tabBar();
        EXPECT_EQ(bar->font().family(), QStringLiteral("Tahoma"));
        EXPECT_LE(bar->font().pointSize(), QString::fromLatin1(fontSize).toInt());
        EXPECT_GE(bar->font().pointSize(), 6);
        EXPECT_FALSE(bar->findChild<QToolButton *>() && bar->findChild<QToolButton *>()->isVisible())
            << "no scroll arrows";
        const QRect strip(bar->mapTo(tabs, QPoint()), bar->size());
        EXPECT_TRUE(tabs->rect().contains(strip));
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)));
            const QSize text = bar->fontMetrics().size(0, tabs->tabText(i));
            EXPECT_LE(text.width(), bar->tabRect(i).width());
            EXPECT_LE(text.height(), bar->tabRect(i).height());
            EXPECT_EQ(tabs->tabText(i).simplified(), captions.at(i)) << "the caption whole, at most broken at a blank";
        }
        test::expectNothingCut(w);
        // No caption reaches down to the page: the rows just above its border hold no ink.
        const QImage image = tabs->grab().toImage();
        const auto *pages = tabs->findChild<QWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"));
        ASSERT_TRUE(pages);
        const int border = pages->geometry().top();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = bar->tabRect(i).translated(strip.topLeft());
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            for (int y = border - 2; y < border; ++y) {
                for (int x = tab.left() + 3; x < tab.right() - 3; ++x)
                    ASSERT_GT(qGray(image.pixel(x * image.width() / tabs->width(), y * image.height() / tabs->height())),
                              128)
                        << x << "," << y;
            }
        }
        closeFrame(w);
    }
}

// The review calendar opens centred in the workspace, and so does the review list that a click on
// one of its days opens; the colour selector, a window of its own, opens centred on the screen and
// leaves the main window where it stands.
TEST_F(WindowSizes, ReviewWindowsAndTheColourSelectorOpenCentred)
{
    menus->showModelMenus();
    menus->action(QStringLiteral("mnuProcessReviewForecast"))->trigger();
    QCoreApplication::processEvents();
    QWidget *calendar = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
    ASSERT_TRUE(calendar);
    ASSERT_EQ(calendar->objectName(), QStringLiteral("frmProcessReview"));
    EXPECT_EQ(frameOf(calendar)->pos(), centred(frameOf(calendar)));

    auto *days = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->viewport()->rect().center());
    QCoreApplication::processEvents();
    QWidget *list = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->objectName(), QStringLiteral("frmProcessReviewList"));
    EXPECT_EQ(frameOf(list)->pos(), centred(frameOf(list)));

    const QPoint mainPlace = window->pos();
    setPopupHandler([this](QMenu *, QWidget *) { menus->action(QStringLiteral("mnuDeptColour"))->trigger(); });
    ShowDeptPopup(QStringLiteral("Production"), window.get());
    QCoreApplication::processEvents();
    QWidget *colours = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmDeptColour") && w->isVisible())
            colours = w;
    }
    ASSERT_TRUE(colours);
    const QRect screen = colours->screen()->availableGeometry();
    EXPECT_EQ(colours->pos(), QPoint(screen.x() + (screen.width() - colours->width()) / 2,
                                     screen.y() + (screen.height() - colours->height()) / 2));
    EXPECT_EQ(window->pos(), mainPlace);
    colours->close();
}

// The customer register, the analysis group window and the process support files open centred in
// the workspace from their menus, also after the user has moved and closed them.
TEST_F(WindowSizes, TheCustomerAnalysisGroupAndSupportFileWindowsAlwaysOpenCentred)
{
    menus->showModelMenus();
    for (const char *command : {"mnuCustomer", "mnuAnalysisGroup", "mnuProcessTypes"}) {
        SCOPED_TRACE(command);
        for (int round = 0; round < 2; ++round) {
            menus->action(QString::fromLatin1(command))->trigger();
            QCoreApplication::processEvents();
            QMdiSubWindow *frame = area->activeSubWindow();
            ASSERT_TRUE(frame && frame->widget());
            EXPECT_EQ(frame->pos(), centred(frame)) << frame->widget()->objectName().toStdString();
            frame->move(10, 15);
            frame->widget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

namespace {

// How the test opens a pad and puts a symbol on it with one of the pad's own commands.
struct PadCase
{
    const char *form;
    QSize twips;
    bool centred; // else at the area's top left (the map: with no place stored)
    std::function<QWidget *()> open;
    std::function<void(QWidget *pad, DiagramControl *drawing)> add;
};

QWidget *openPad(const char *form, const QString &key = {}, const QString &context = {})
{
    QWidget *pad = WindowRegistry::newWindow(QString::fromLatin1(form));
    if (pad && !key.isEmpty())
        handRecord(pad, key, context);
    WindowRegistry::showWindow(pad);
    return pad;
}

void click(QWidget *pad, const char *button)
{
    auto *b = pad->findChild<QAbstractButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isVisible()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

void selectFirst(DiagramControl *drawing, const QString &className)
{
    drawing->deselectAll();
    for (DiagramSymbol *s : drawing->symbols()) {
        if (s->className() == className) {
            s->setSelected(true);
            return;
        }
    }
    FAIL() << "no " << className.toStdString() << " on the pad";
}

// The part of the drawing the user sees.
QRectF seen(DiagramControl *drawing)
{
    QGraphicsView *view = drawing->view();
    return view->mapToScene(view->viewport()->rect()).boundingRect();
}

} // namespace

// Each pad opens at its designed size, centred in the main window or at its top left, with nothing cut; a symbol its
// own command adds shows in the drawing although the user had scrolled far away from where it
// lands.
TEST_F(WindowSizes, EveryPadOpensAtItsSizeCentredAndShowsWhatItsCommandsAdd)
{
    const PadCase pads[] = {
        {"frmZervOrg",
         {11400, 7600},
         false,
         [] { return WindowRegistry::openWindow("frmZervOrg"); },
         [](QWidget *pad, DiagramControl *drawing) {
             selectFirst(drawing, "Org Head");
             click(pad, "cmdAddInt");
         }},
        {"frmProcessModel",
         {11400, 8000},
         true,
         [] { return openPad("frmProcessModel", "Production", "Make and Deliver Garden Furniture"); },
         [](QWidget *pad, DiagramControl *drawing) {
             selectFirst(drawing, "Top Process");
             click(pad, "cmdProcess2");
         }},
        {"frmBuildOrgFromKPIs",
         {11400, 7600},
         false,
         [] { return WindowRegistry::openWindow("frmBuildOrgFromKPIs"); },
         [](QWidget *, DiagramControl *) { WindowRegistry::runMenuCommand("mnuStrategyAddEconomic"); }},
        {"frmIndOrg",
         {11400, 7600},
         true,
         [] { return openPad("frmIndOrg"); },
         [](QWidget *pad, DiagramControl *) { click(pad, "cmdDept"); }},
        {"frmKPIRel",
         {11400, 7600},
         true,
         [] { return openPad("frmKPIRel"); },
         [](QWidget *pad, DiagramControl *) { click(pad, "cmdKPIFin"); }},
        {"frmResourceScoreCard",
         {11400, 7600},
         true,
         [] { return openPad("frmResourceScoreCard", "CNC Router"); },
         [](QWidget *pad, DiagramControl *) { click(pad, "cmdKPIFin"); }},
    };
    for (const PadCase &c : pads) {
        SCOPED_TRACE(c.form);
        QPointer<QWidget> pad = c.open();
        ASSERT_TRUE(pad);
        QCoreApplication::processEvents();
        QMdiSubWindow *frame = frameOf(pad);
        ASSERT_NE(frame, nullptr);
        // As large as designed, or as the designed places of its controls need.
        EXPECT_EQ(frame->size(), fromTwips(c.twips.width(), c.twips.height()).expandedTo(frame->minimumSizeHint()));
        EXPECT_EQ(frame->pos(), c.centred ? centred(frame) : QPoint(0, 0));
        test::expectNothingCut(pad);

        auto *drawing = pad->findChild<DiagramControl *>();
        ASSERT_NE(drawing, nullptr);
        // A far symbol makes room to scroll away from the top left, where the commands place.
        drawing->addSymbol({"Text Class", "far", "far", 1, 6000, 6000, 80, 40});
        QCoreApplication::processEvents();
        QGraphicsView *view = drawing->view();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        ASSERT_FALSE(seen(drawing).intersects(QRectF(0, 0, 1200, 1200)));

        const int before = drawing->symbolCount();
        c.add(pad, drawing);
        QCoreApplication::processEvents();
        ASSERT_GT(drawing->symbolCount(), before);
        DiagramSymbol *added = drawing->symbols().last();
        EXPECT_TRUE(seen(drawing).contains(QRectF(added->bounds())))
            << added->className().toStdString() << " at " << added->left() << "," << added->top();
        test::expectNothingCut(pad);

        msgs.answer(AnswerNo); // leave the drawing unsaved
        closeFrame(pad);
        msgs.clear();
    }
}

// The process window's Model button opens the pad on the process: the pad's caption names it once
// the pad is active, and a Save, which draws the pad again, keeps the department box as it was.
TEST_F(WindowSizes, TheModelButtonOpensAPadCaptionedWithItsProcess)
{
    const QString make = QStringLiteral("Make and Deliver Garden Furniture");
    auto *processes = qobject_cast<RecordWindow *>(WindowRegistry::openWindow("frmProcess"));
    ASSERT_NE(processes, nullptr);
    for (int i = 0; i < 40 && processes->shownRecord().value("process_name").toString() != make; ++i)
        processes->moveNext();
    ASSERT_EQ(processes->shownRecord().value("process_name").toString(), make);
    msgs.clear();
    click(processes, "cmdModel");
    QCoreApplication::processEvents();
    QMdiSubWindow *active = area->activeSubWindow();
    ASSERT_NE(active, nullptr);
    QWidget *pad = active->widget();
    ASSERT_EQ(pad->objectName(), "frmProcessModel");
    EXPECT_EQ(pad->windowTitle(), "Process Model : " + make);

    auto *drawing = pad->findChild<DiagramControl *>();
    const auto departmentBox = [drawing] {
        for (DiagramSymbol *s : drawing->symbols()) {
            if (s->className() == "Generic Rectangle" && s->userId() == 0)
                return s->bounds();
        }
        return QRect();
    };
    const QRect before = departmentBox();
    ASSERT_TRUE(before.isValid());
    click(pad, "cmdSave");
    QCoreApplication::processEvents();
    EXPECT_EQ(departmentBox(), before);
    EXPECT_EQ(pad->windowTitle(), "Process Model : " + make);
}

// The map keeps its place: closed where the user moved it, it opens there again at its size.
TEST_F(WindowSizes, TheMapOpensWhereItWasLastClosed)
{
    QPointer<QWidget> map = WindowRegistry::openWindow("frmBuildOrgFromKPIs");
    ASSERT_TRUE(map);
    QCoreApplication::processEvents();
    QMdiSubWindow *frame = frameOf(map);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    frame->move(300, 150);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(map);

    map = WindowRegistry::openWindow("frmBuildOrgFromKPIs");
    ASSERT_TRUE(map);
    QCoreApplication::processEvents();
    frame = frameOf(map);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), QPoint(300, 150));
    EXPECT_EQ(frame->size(), fromTwips(11400, 7600));
}

// Under a taller screen font the map and the organisation pad open at their designed size, the
// controls beside the drawing scrolling instead: the map's last option, reached by Tab, scrolls
// into sight (a read-only model disables it). The organisation pad's command row stands on a
// read-only model where it stands on one that may be changed.
TEST_F(WindowSizes, ThePadsKeepTheirSizeAndPlacesUnderATallerScreenFont)
{
    const QFont original = QApplication::font();
    for (const qreal taller : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(taller);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() + taller);
        QApplication::setFont(font);
        QMap<QString, QRect> commands; // the organisation pad's, on a model that may be changed
        for (const bool writable : {true, false}) {
            SCOPED_TRACE(writable ? "model may be changed" : "read-only model");
            session().setEditAllowed(writable);
            for (const char *item : {"mnuStategyMaps", "mnuHeirarchy"}) {
                SCOPED_TRACE(item);
                QPointer<QWidget> w = openFromMenu(item);
                ASSERT_TRUE(w);
                ASSERT_NE(frameOf(w), nullptr);
                EXPECT_EQ(frameOf(w)->size(), fromTwips(11400, 7600));
                for (const char *name : {"cmdPrint", "cmdQuit"}) {
                    if (auto *b = w->findChild<QWidget *>(name)) {
                        const QRect at(b->mapTo(w, QPoint()), b->size());
                        if (writable)
                            commands.insert(name, at);
                        else
                            EXPECT_EQ(at, commands.value(name)) << name;
                    }
                }
                auto *last = w->findChild<QCheckBox *>("chkDeletePermission");
                if (last && last->isEnabled()) {
                    QTest::mouseClick(w->findChild<QCheckBox *>("chkGridLines"), Qt::LeftButton);
                    for (int i = 0; i < 8 && !last->hasFocus(); ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    ASSERT_TRUE(last->hasFocus());
                    const QWidget *column = last->parentWidget()->parentWidget(); // the column's view
                    EXPECT_TRUE(column->rect().contains(QRect(last->mapTo(column, QPoint()), last->size())));
                }
                closeFrame(w);
            }
        }
    }
    session().setEditAllowed(true);
    QApplication::setFont(original);
}

namespace {

// A taller font for the span of a test: the application's and the screen font the windows give
// their boxes and tab strips, as a desktop whose default sans is taller or larger gives them; put
// back after.
class TallerFont
{
public:
    TallerFont(const QString &family, qreal morePoints, const QString &screenSize)
        : m_application(QApplication::font())
        , m_screenFamily(Settings::value("ScreenFonts", "Font"))
        , m_screenSize(Settings::value("ScreenFonts", "FontSize"))
    {
        QFont font = m_application;
        if (!family.isEmpty())
            font.setFamily(family);
        font.setPointSizeF(m_application.pointSizeF() + morePoints);
        QApplication::setFont(font);
        Settings::setValue("ScreenFonts", "Font", family.isEmpty() ? QStringLiteral("Tahoma") : family);
        Settings::setValue("ScreenFonts", "FontSize", screenSize);
        // The main window takes it now, so the windows opened in it do too.
        QCoreApplication::processEvents();
    }
    ~TallerFont()
    {
        QApplication::setFont(m_application);
        restore("Font", m_screenFamily);
        restore("FontSize", m_screenSize);
        QCoreApplication::processEvents();
    }

private:
    static void restore(const char *key, const QString &value)
    {
        if (value.isEmpty())
            Settings::remove("ScreenFonts", key);
        else
            Settings::setValue("ScreenFonts", key, value);
    }
    QFont m_application;
    QString m_screenFamily;
    QString m_screenSize;
};

bool namedControl(const QWidget *w)
{
    // A tab strip's own scroll arrows overlap each other by Qt's design.
    return w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_")
           && !qobject_cast<const QTabBar *>(w->parentWidget());
}

// What covers a named control of the window as it shows now, one line each: a control its parents
// hide, a tab strip over a control of its page, another named control beside it over more than the
// pixel row or column a design's twips leave (one holding the other is a frame around it), a
// gauge's scale values touching each other or the gauge's edge.
QStringList coveredControls(QWidget *window)
{
    QStringList out = test::controlsOutOfSight(window);
    for (QWidget *parent : window->findChildren<QWidget *>()) {
        if (!parent->isVisible())
            continue;
        QList<QWidget *> siblings;
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (namedControl(w))
                siblings.append(w);
        }
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                const QRect a = siblings.at(i)->geometry();
                const QRect b = siblings.at(j)->geometry();
                const QRect both = a & b;
                if (both.width() > 1 && both.height() > 1 && !a.contains(b) && !b.contains(a))
                    out.append(siblings.at(i)->objectName() + " and " + siblings.at(j)->objectName() + " overlap");
            }
        }
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible() || !tabs->currentWidget())
            continue;
        const QRect strip(tabs->tabBar()->mapTo(tabs, QPoint()), tabs->tabBar()->size());
        for (QWidget *w : tabs->currentWidget()->findChildren<QWidget *>()) {
            if (namedControl(w) && strip.intersects(QRect(w->mapTo(tabs, QPoint()), w->size())))
                out.append(w->objectName() + " under the tab strip of " + tabs->objectName());
        }
    }
    for (AnalogMeter *meter : window->findChildren<AnalogMeter *>()) {
        if (!meter->isVisible())
            continue;
        const QList<QRectF> values = meter->scaleLabelRects();
        if (values.isEmpty())
            out.append(meter->objectName() + " too small to draw");
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!QRectF(meter->rect()).contains(values.at(i)))
                out.append(meter->objectName() + QString(" scale value %1 cut").arg(i));
            for (qsizetype j = i + 1; j < values.size(); ++j) {
                if (values.at(i).intersects(values.at(j)))
                    out.append(meter->objectName() + QString(" scale values %1 and %2 touch").arg(i).arg(j));
            }
        }
    }
    return out;
}

// The tab controls within `root` that stand on no other tab control's page.
QList<QTabWidget *> outerTabControls(QWidget *root)
{
    QList<QTabWidget *> out;
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        QWidget *p = tabs->parentWidget();
        while (p != root && !qobject_cast<QTabWidget *>(p))
            p = p->parentWidget();
        if (p == root && tabs->isVisible())
            out.append(tabs);
    }
    return out;
}

// Opens every page of the tab control as the user does, by a click on its caption (or the arrow
// keys where the strip scrolls it out of sight), and within each the pages of the tab controls on
// it; `check` runs on every page reached so, named by its captions.
void onEveryPage(QWidget *topLevel, QTabWidget *tabs, const QString &path,
                 const std::function<void(const QString &page)> &check)
{
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i))
            continue;
        if (bar->rect().contains(bar->tabRect(i))) {
            test::clickInWindow(topLevel, bar->mapTo(topLevel, bar->tabRect(i).center()));
        } else {
            test::clickInWindow(topLevel, bar->mapTo(topLevel, bar->tabRect(bar->currentIndex()).center()));
            for (int n = 0; n < tabs->count() && tabs->currentIndex() != i; ++n)
                QTest::keyClick(bar, i > tabs->currentIndex() ? Qt::Key_Right : Qt::Key_Left);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->currentIndex(), i) << tabs->tabText(i).toStdString();
        const QString page = path + " › " + tabs->tabText(i).simplified();
        const QList<QTabWidget *> inner = outerTabControls(tabs->currentWidget());
        if (inner.isEmpty())
            check(page);
        for (QTabWidget *t : inner)
            onEveryPage(topLevel, t, page, check);
    }
}

} // namespace

// Under a taller font (a desktop whose default sans is a CJK or a taller Latin face, or a larger
// size) no named control of a window with tab controls is covered, on any page as the user opens
// it: not by a tab strip, not by another control beyond the pixel a design's twips may leave, and a
// gauge's scale values stand apart inside it.
TEST_F(WindowSizes, NoControlIsCoveredUnderATallerFont)
{
    const struct
    {
        const char *item;
        const char *form;
    } windows[] = {
        {"mnuCommittees", "frmCommittee"},
        {"mnuIndDesc", "frmInd"},
        {"mnuDeptDesc", "frmDept"},
        {"mnuObjectives", "frmObjective"},
        {"mnuProcessDesc", "frmProcess"},
        {"mnuDeptSupp", "frmResource"},
        {"mnuAnalysisGroup", "frmAnalysisGroup"},
        {"mnuIndSupp", "frmIndSupp"},
        {"mnuResourceSupport", "frmDeptSupp"},
        {"mnuOrgphanPerformanceIndicators", "frmKPIOrphan"},
    };
    const struct
    {
        const char *family; // the ordinary one when empty
        qreal morePoints;
        const char *screenSize;
    } fonts[] = {{"Noto Sans CJK JP", 0, "11"}, {"Nimbus Sans", 0, "11"}, {"", 3, "14"}};
    const int ordinaryHeight = QFontMetrics(QFont("Tahoma", 11)).height();
    for (const auto &f : fonts) {
        SCOPED_TRACE(std::string(f.family) + " +" + std::to_string(int(f.morePoints)) + " screen " + f.screenSize);
        if (*f.family && !QFontInfo(QFont(f.family)).family().startsWith(QLatin1String(f.family))) {
            std::cout << f.family << " is not installed: its case is left out\n";
            continue;
        }
        TallerFont taller(QString::fromLatin1(f.family), f.morePoints, QString::fromLatin1(f.screenSize));
        QFont screen(*f.family ? f.family : "Tahoma");
        screen.setPointSize(QString::fromLatin1(f.screenSize).toInt());
        ASSERT_GT(QFontMetrics(screen).height(), ordinaryHeight) << "a taller screen font";
        for (const auto &c : windows) {
            SCOPED_TRACE(c.form);
            QPointer<QWidget> w = openFromMenu(c.item);
            ASSERT_TRUE(w);
            ASSERT_EQ(w->objectName(), QString::fromLatin1(c.form));
            for (QTabWidget *tabs : outerTabControls(w)) {
                onEveryPage(window.get(), tabs, tabs->objectName(), [&](const QString &page) {
                    EXPECT_EQ(coveredControls(w), QStringList()) << page.toStdString();
                });
            }
            closeFrame(w);
        }
    }
}
