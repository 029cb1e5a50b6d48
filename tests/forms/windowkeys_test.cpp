#include "forms/windowkeys.h"
#include "support/keyboardwalk.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

QString nameOf(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("nothing");
}

// A main window whose menu bar offers "&Processes" (Alt+P) and "&Tools" (Alt+T), with child windows
// in its workspace.
struct WindowKeysTest : ::testing::Test
{
    void SetUp() override
    {
        ownWindowKeys();
        processes = main.menuBar()->addMenu("&Processes");
        processes->addAction("Process Pad");
        tools = main.menuBar()->addMenu("&Tools");
        tools->addAction("Options");
        main.setCentralWidget(area);
        main.resize(1200, 900);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // Opens a window in the workspace as the program does: shown, then made the active child window.
    QMdiSubWindow *open(QWidget *window, const std::function<void(QWidget *)> &onShow = {})
    {
        if (onShow)
            window->installEventFilter(new ShowHook(window, onShow));
        QMdiSubWindow *frame = area->addSubWindow(window);
        frame->resize(700, 500);
        window->show();
        frame->show();
        area->setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        return frame;
    }

    QPushButton *button(QWidget *window, const QString &name, const QString &caption, QRect at, int *clicks = nullptr)
    {
        auto *b = new QPushButton(caption, window);
        b->setObjectName(name);
        b->setGeometry(at);
        if (clicks)
            QObject::connect(b, &QPushButton::clicked, [clicks] { ++*clicks; });
        return b;
    }

    QLineEdit *box(QWidget *parent, const QString &name, QRect at)
    {
        auto *b = new QLineEdit(parent);
        b->setObjectName(name);
        b->setGeometry(at);
        return b;
    }

    void press(int key, Qt::KeyboardModifiers mods = Qt::AltModifier)
    {
        QTest::keyClick(main.windowHandle(), Qt::Key(key), mods);
    }

    // The window's own load as its show runs it.
    struct ShowHook : QObject
    {
        ShowHook(QObject *parent, std::function<void(QWidget *)> run)
            : QObject(parent)
            , m_run(std::move(run))
        {
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && m_run) {
                auto run = std::move(m_run);
                m_run = nullptr;
                run(static_cast<QWidget *>(watched));
            }
            return false;
        }
        std::function<void(QWidget *)> m_run;
    };

    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMenu *processes = nullptr;
    QMenu *tools = nullptr;
};

// Alt and a letter of the window's buttons presses the button, not the main menu with that letter,
// also for a button made after the window opened; a letter no button offers opens the menu or, with
// no menu either, types nothing; a hidden button's letter is the menu's again; two buttons offering
// one letter take the focus in turn, pressing neither.
TEST_F(WindowKeysTest, TheWindowsButtonsTakeTheirLettersBeforeTheMenus)
{
    auto *window = new QWidget;
    int print = 0, dept = 0, graph = 0, run = 0, report = 0;
    QLineEdit *notes = box(window, "txtNotes", {10, 10, 300, 24});
    button(window, "cmdPrint", "&Print", {10, 400, 80, 24}, &print);
    button(window, "cmdDept", "&Dept", {100, 400, 80, 24}, &dept);
    QPushButton *runButton = button(window, "cmdRun", "&Run", {190, 400, 80, 24}, &run);
    QPushButton *reportButton = button(window, "cmdReport", "&Report", {280, 400, 80, 24}, &report);
    open(window);
    QPushButton *later = button(window, "cmdGraph", "&Graph", {370, 400, 80, 24}, &graph);
    later->show();
    notes->setFocus();

    press(Qt::Key_P);
    press(Qt::Key_D);
    press(Qt::Key_G);
    EXPECT_EQ(print, 1);
    EXPECT_EQ(dept, 1);
    EXPECT_EQ(graph, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    notes->setFocus();
    press(Qt::Key_Q);
    EXPECT_EQ(notes->text(), QString());
    press(Qt::Key_T);
    EXPECT_EQ(QApplication::activePopupWidget(), tools);
    tools->close();

    notes->setFocus();
    press(Qt::Key_R);
    EXPECT_EQ(QApplication::focusWidget(), runButton);
    press(Qt::Key_R);
    EXPECT_EQ(QApplication::focusWidget(), reportButton);
    EXPECT_EQ(run + report, 0);

    window->findChild<QPushButton *>("cmdPrint")->hide();
    press(Qt::Key_P);
    EXPECT_EQ(QApplication::activePopupWidget(), processes);
    processes->close();
    EXPECT_EQ(print, 1);
}

// Tab reads a window top to bottom, then left to right, a frame's and a tab page's controls
// together where the frame stands, whatever order they were made in; the window opens on its first
// box, and Shift+Tab walks back.
TEST_F(WindowKeysTest, TabReadsTheWindowFromItsFirstBox)
{
    auto *window = new QWidget;
    // Made bottom up, right to left.
    button(window, "cmdQuit", "Quit", {300, 420, 80, 24});
    button(window, "cmdAdd", "Add", {10, 420, 80, 24});
    auto *tabs = new QTabWidget(window);
    tabs->setObjectName("tabPages");
    tabs->setGeometry(10, 200, 400, 200);
    auto *second = new QWidget;
    box(second, "txtSecondPage", {10, 10, 100, 24});
    auto *first = new QWidget;
    box(first, "txtFirstPageRight", {200, 10, 100, 24});
    box(first, "txtFirstPageLeft", {10, 12, 100, 24}); // one row with its neighbour, two pixels lower
    tabs->addTab(first, "First");
    tabs->addTab(second, "Second");
    auto *frame = new QGroupBox("Contact", window);
    frame->setObjectName("fraContact");
    frame->setGeometry(350, 10, 300, 150);
    box(frame, "txtPhone", {10, 60, 200, 24});
    box(frame, "txtMail", {10, 30, 200, 24});
    box(window, "txtAddress", {10, 80, 300, 24});
    box(window, "txtTitle", {10, 10, 300, 24});
    open(window);

    const QStringList order = {"txtTitle",         "txtMail",           "txtPhone", "txtAddress", "qt_tabwidget_tabbar",
                               "txtFirstPageLeft", "txtFirstPageRight", "cmdAdd",   "cmdQuit"};
    QStringList walked{nameOf(QApplication::focusWidget())};
    for (qsizetype i = 1; i <= order.size(); ++i) {
        press(Qt::Key_Tab, Qt::NoModifier);
        walked << nameOf(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, order + QStringList{"txtTitle"});
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "cmdQuit");

    // The other page's controls once it shows.
    tabs->setCurrentIndex(1);
    window->findChild<QWidget *>("txtAddress")->setFocus();
    press(Qt::Key_Tab, Qt::NoModifier);
    press(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(nameOf(QApplication::focusWidget()), "txtSecondPage");
}

// Where the window's load puts the focus it stays; where the load disables the first box for a
// moment, or leaves it where Tab does not reach, the window opens on the first box Tab reaches.
TEST_F(WindowKeysTest, TheLoadsFocusWinsOverTheFirstBox)
{
    struct Case
    {
        const char *load;
        std::function<void(QWidget *)> onShow;
        const char *focus;
    };
    const Case cases[] = {
        {"puts the focus in the second box", [](QWidget *w) { w->findChild<QWidget *>("txtSecond")->setFocus(); },
         "txtSecond"},
        {"disables the first box while it fills it",
         [](QWidget *w) {
             QWidget *first = w->findChild<QWidget *>("txtFirst");
             first->setEnabled(false);
             first->setEnabled(true);
         },
         "txtFirst"},
        {"makes the first box read-only",
         [](QWidget *w) { w->findChild<QWidget *>("txtFirst")->setFocusPolicy(Qt::NoFocus); }, "txtSecond"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.load);
        auto *window = new QWidget;
        button(window, "cmdQuit", "Quit", {10, 200, 80, 24});
        box(window, "txtFirst", {10, 10, 200, 24});
        box(window, "txtSecond", {10, 50, 200, 24});
        QMdiSubWindow *frame = open(window, c.onShow);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), c.focus);
        delete frame;
    }
}

// A menu of the main window opened by its Alt key and left without a choice, by Escape or by a
// click elsewhere, hands the keyboard back to the control that had it: the window's Alt keys press
// its buttons again and the menu bar is left alone.
TEST_F(WindowKeysTest, LeavingAMenuGivesTheKeyboardBack)
{
    struct Case
    {
        const char *leave;
        std::function<void(QWidget *window)> leaveMenu;
    };
    const Case cases[] = {
        {"Escape", [](QWidget *) { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); }},
        {"a click on the window's background",
         [this](QWidget *window) {
             QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, window->mapTo(&main, QPoint(500, 300)));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leave);
        auto *window = new QWidget;
        int next = 0;
        QLineEdit *notes = box(window, "txtNotes", {10, 10, 300, 24});
        button(window, "cmdNext", "&Next", {10, 400, 80, 24}, &next);
        QMdiSubWindow *frame = open(window);
        notes->setFocus();
        press(Qt::Key_T);
        ASSERT_EQ(QApplication::activePopupWidget(), tools);
        c.leaveMenu(window);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), "txtNotes");
        EXPECT_EQ(keyWindowOf(QApplication::focusWidget()), window);
        EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
        press(Qt::Key_N);
        EXPECT_EQ(next, 1);
        press(Qt::Key_P);
        EXPECT_EQ(QApplication::activePopupWidget(), processes) << "a letter no button offers opens its menu";
        processes->close();
        QCoreApplication::processEvents();
        delete frame;
    }
}

// A focused button that hides or disables itself hands the focus to the first box the user types
// into now, not on down the chain to Close; where the window's own code puts the focus it stays.
TEST_F(WindowKeysTest, AButtonThatVanishesHandsTheFocusToTheFirstBox)
{
    struct Case
    {
        const char *press;
        std::function<void(QWidget *add, QWidget *notes)> vanish;
        const char *focus;
    };
    const Case cases[] = {
        {"Add hides itself", [](QWidget *add, QWidget *) { add->hide(); }, "txtTitle"},
        {"Add disables itself", [](QWidget *add, QWidget *) { add->setEnabled(false); }, "txtTitle"},
        {"Add hides itself and puts the focus in the notes",
         [](QWidget *add, QWidget *notes) {
             add->hide();
             notes->setFocus();
         },
         "txtNotes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press);
        auto *window = new QWidget;
        auto *title = box(window, "txtTitle", {10, 10, 300, 24});
        auto *notes = box(window, "txtNotes", {10, 50, 300, 24});
        title->setReadOnly(true);
        notes->setReadOnly(true);
        QPushButton *add = button(window, "cmdAdd", "&Add", {10, 400, 80, 24});
        QPushButton *save = button(window, "cmdSave", "&Save", {100, 400, 80, 24});
        save->hide();
        int closes = 0;
        button(window, "cmdClose", "&Close", {300, 400, 80, 24}, &closes);
        QObject::connect(add, &QPushButton::clicked, window, [=] {
            // The add mode: the boxes take typing, Save shows where Add stood.
            c.vanish(add, notes);
            title->setReadOnly(false);
            notes->setReadOnly(false);
            save->show();
        });
        QMdiSubWindow *frame = open(window);
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(nameOf(QApplication::focusWidget()), c.focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(closes, 0);
        delete frame;
    }
}

// The check of the keyboard finds a window that Tab walks against reading order.
TEST(KeyboardWalk, FindsAWindowOutOfReadingOrder)
{
    QWidget window; // one of the toolkit's own windows: the program leaves its order alone
    window.resize(300, 200);
    auto *lower = new QLineEdit(&window);
    lower->setObjectName("txtLower");
    lower->setGeometry(10, 100, 200, 24);
    auto *upper = new QLineEdit(&window);
    upper->setObjectName("txtUpper");
    upper->setGeometry(10, 10, 200, 24);
    auto *go = new QPushButton("Go", &window);
    go->setObjectName("cmdGo");
    go->setGeometry(10, 150, 80, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    go->setFocus();
    const QStringList faults = tabOrderFaults(&window);
    ASSERT_EQ(faults.size(), 2) << qPrintable(faults.join("; "));
    EXPECT_TRUE(faults.at(0).startsWith("Tab steps back against reading order")) << qPrintable(faults.at(0));
    EXPECT_TRUE(faults.at(1).contains("focus on cmdGo (QPushButton), not on txtUpper")) << qPrintable(faults.at(1));
}

} // namespace
