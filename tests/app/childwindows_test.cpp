#include "support/mainwindowfixture.h"

#include "app/frmchangemodel.h"
#include "app/frmloaderror.h"
#include "app/frmnewmodel.h"
#include "app/frmsnapshot.h"
#include "app/frmsplash.h"
#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "app/modelfiles.h"
#include "app/modelfolderpicker.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "modelfiles_fixture.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWindow>

using namespace zerv;

namespace {

// The main window on Alpha Org, with a second model beside it in the folder.
class ChildWindows : public test::MainWindowTest
{
protected:
    void addModels() override { ModelFiles::createModelFile(folder.filePath("zerv_Beta.mdb"), "Beta Org"); }

    void closeAll()
    {
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<QMdiSubWindow *> children() const { return main->mdiArea()->subWindowList(); }
    QWidget *openFromMenu(const QString &item)
    {
        WindowRegistry::runMenuCommand(item);
        const QList<QMdiSubWindow *> list = children();
        return list.isEmpty() ? nullptr : list.last()->widget();
    }
};

} // namespace

TEST_F(ChildWindows, QuitAndCloseCloseTheChildWindow)
{
    for (const char *item : {"mnuCreateModel", "mnuChangeModel", "mnuSnapshot"}) {
        QWidget *window = openFromMenu(item);
        ASSERT_NE(window, nullptr) << item;
        ASSERT_EQ(children().size(), 1) << item;
        QTest::mouseClick(window->findChild<QPushButton *>("cmdQuit"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(children().isEmpty()) << item;
    }
}

// A child window's frame goes with the window: when the window closes itself or is deleted on its
// own; and a frame deleted with the window inside takes the window along.
TEST_F(ChildWindows, TheFrameGoesWithItsWindow)
{
    QMdiArea *area = main->mdiArea();
    const auto open = [area] {
        auto *window = new QWidget;
        QMdiSubWindow *frame = WindowRegistry::addChildWindow(area, window);
        frame->show();
        return std::pair<QPointer<QWidget>, QPointer<QMdiSubWindow>>(window, frame);
    };
    auto [closed, closedFrame] = open();
    closed->close();
    auto [deleted, deletedFrame] = open();
    delete deleted;
    auto [inside, deletedWith] = open();
    delete deletedWith;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closedFrame.isNull());
    EXPECT_TRUE(deletedFrame.isNull());
    EXPECT_TRUE(inside.isNull());
    EXPECT_TRUE(children().isEmpty());
    delete closed;
}

TEST_F(ChildWindows, EveryControlShowsAtTheSizeTheWindowOpensAt)
{
    for (const char *item : {"mnuSnapshot", "mnuCreateModel", "mnuChangeModel"}) {
        QWidget *window = openFromMenu(item);
        ASSERT_NE(window, nullptr) << item;
        QCoreApplication::processEvents();
        EXPECT_EQ(test::controlsOutOfSight(window), QStringList()) << item;
        if (auto *tabs = window->findChild<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QTest::qWait(20);
                EXPECT_EQ(test::controlsOutOfSight(window), QStringList()) << item << " tab " << i;
            }
        }
        closeAll();
    }
}

TEST_F(ChildWindows, FolderTreesShowTheRememberedFolder)
{
    for (const char *item : {"mnuCreateModel", "mnuChangeModel"}) {
        QWidget *window = openFromMenu(item);
        ASSERT_NE(window, nullptr) << item;
        QTreeView *tree = window->findChild<ModelFolderPicker *>()->dirTarget();
        auto *dirs = qobject_cast<QFileSystemModel *>(tree->model());
        EXPECT_EQ(dirs->filePath(tree->currentIndex()), folder.path()) << item;
        // Once the tree has read the folders above it, the remembered folder is in sight.
        QTest::qWait(300);
        QTRY_VERIFY_WITH_TIMEOUT(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())), 5000);
        EXPECT_FALSE(tree->visualRect(tree->currentIndex()).isEmpty()) << item;
        closeAll();
    }
}

// Changing the model closes the windows that show the old one's records; one that keeps unsaved
// work stops the change.
TEST_F(ChildWindows, ChangingTheModelClosesTheChildWindowsFirst)
{
    WindowRegistry::registerWindow("frmRecord", [] { return new QWidget; });
    QPointer<QWidget> record = WindowRegistry::openWindow("frmRecord");
    auto *change = qobject_cast<frmChangeModel *>(openFromMenu("mnuChangeModel"));
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(children().size(), 2);
    change->txtTarget->setText("zerv_Beta.mdb");
    QTest::mouseClick(change->cmdCreate, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(session().modelFilePath(), folder.filePath("zerv_Beta.mdb"));
    EXPECT_TRUE(record.isNull() || !record->isVisible());
    ASSERT_EQ(children().size(), 1);
    EXPECT_EQ(children().first()->widget(), change);
}

TEST_F(ChildWindows, CreatingAModelClosesTheChildWindowsFirst)
{
    WindowRegistry::registerWindow("frmRecord", [] { return new QWidget; });
    auto *create = qobject_cast<frmNewModel *>(openFromMenu("mnuCreateModel"));
    ASSERT_NE(create, nullptr);
    QPointer<QWidget> record = WindowRegistry::openWindow("frmRecord");
    create->txtNewTitle->setText("Gamma Org");
    create->txtTarget->setText("Gamma");
    QTest::mouseClick(create->cmdCreate, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(session().modelFilePath(), folder.filePath("zerv_Gamma.mdb"));
    EXPECT_TRUE(record.isNull() || !record->isVisible());
    // The new model open, the window that made it closes too.
    EXPECT_TRUE(children().isEmpty());
}

TEST_F(ChildWindows, AChildWindowThatKeepsItsWorkStopsTheChange)
{
    WindowRegistry::registerWindow("frmStubborn", [] { return new test::StubbornWindow; });
    QPointer<QWidget> stubborn = WindowRegistry::openWindow("frmStubborn");
    auto *change = qobject_cast<frmChangeModel *>(openFromMenu("mnuChangeModel"));
    change->txtTarget->setText("zerv_Beta.mdb");
    QTest::mouseClick(change->cmdCreate, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), "Please close the other windows before changing the model.");
    EXPECT_EQ(session().modelFilePath(), modelA);
    EXPECT_TRUE(stubborn && stubborn->isVisible());
    EXPECT_EQ(children().size(), 2);
    delete stubborn->parentWidget();
}

// The about panel shown at start-up stays above the main window opening maximised, and shows its
// whole title.
TEST_F(ChildWindows, TheAboutPanelStaysInFrontAndShowsItsTitle)
{
    frmAbout *panel = ShowSplashScreen(main.get(), true);
    ASSERT_NE(panel, nullptr);
    main->showAsLoaded();
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    EXPECT_EQ(panel->parentWidget(), main.get());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->width(), titleBarWidth(panel));
    EXPECT_EQ(test::controlsOutOfSight(panel), QStringList());
    panel->close();
}

// Help > About opens the panel with a fixed border: close only in its title bar, and a size the
// user cannot change.
TEST_F(ChildWindows, TheAboutPanelHasAFixedBorderWithCloseOnly)
{
    MainMenus::current()->action("mnuAbout")->trigger();
    QCoreApplication::processEvents();
    QPointer<frmAbout> panel = main->findChild<frmAbout *>();
    ASSERT_FALSE(panel.isNull());
    ASSERT_TRUE(panel->isVisible());
    const Qt::WindowFlags flags = panel->windowHandle()->flags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "without it every button is drawn";
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize());
    EXPECT_EQ(panel->size(), panel->minimumSize());
    EXPECT_GE(panel->width(), titleBarWidth(panel));
    EXPECT_EQ(test::controlsOutOfSight(panel), QStringList());
    panel->close();
}

// The panel stands in the middle of the main window, also once the main window has taken its
// size after the panel showed (its frame's middle on the main window's, whatever size the font
// gives it), is as tall as its lines, and Return closes it.
TEST_F(ChildWindows, TheAboutPanelIsCentredAndReturnClosesIt)
{
    main->resize(640, 480);
    QPointer<frmAbout> panel = ShowSplashScreen(main.get(), true);
    ASSERT_FALSE(panel.isNull());
    main->showAsLoaded();
    main->setGeometry(40, 30, 1200, 800);
    QCoreApplication::processEvents();
    const QPoint offCentre = panel->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();
    EXPECT_EQ(panel->height(), panel->sizeHint().height());
    EXPECT_FALSE(panel->findChild<QLabel *>("imgLogo")->isVisible()) << "no logo file, no empty band";

    QTest::keyClick(panel->findChild<QLabel *>("lblAppPath"), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull() || !panel->isVisible());
}
