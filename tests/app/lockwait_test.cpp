// Change Current Model while another running copy of the program holds that model alone, as a
// roll back does: the open waits behind a window that says why, and never opens the model writable
// without its lock.

#include "support/mainwindowfixture.h"

#include "app/exitapplication.h"
#include "app/frmchangemodel.h"
#include "app/menus.h"
#include "forms/lockwaitwindow.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/modelfilelock.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace zerv;

namespace {

class LockWaitTest : public test::MainWindowTest
{
protected:
    void addModels() override
    {
        modelB = folder.filePath("zerv_Beta.mdb");
        ModelFiles::createModelFile(modelB, "Beta Org");
        Database db(modelB, Database::OpenMode::ReadWrite);
        db.exec("INSERT INTO tblCurrentUsers (UserName, currentmachine, loggedin) VALUES ('anna', 'pc3', -1)");
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WindowLockWait::installForProgram();
    }
    void TearDown() override
    {
        WindowLockWait::setWindowObserver({});
        LockWait::install(nullptr);
        MainWindowTest::TearDown();
    }
    frmChangeModel *openChangeModel()
    {
        MainMenus::current()->action("mnuChangeModel")->trigger();
        const QList<QMdiSubWindow *> list = main->mdiArea()->subWindowList();
        return list.isEmpty() ? nullptr : qobject_cast<frmChangeModel *>(list.last()->widget());
    }
    // Types the model's name into Change Current Model and clicks Load.
    void changeModelTo(const QString &fileName)
    {
        frmChangeModel *w = openChangeModel();
        ASSERT_NE(w, nullptr);
        w->txtTarget->clear();
        QTest::keyClicks(w->txtTarget, fileName);
        QTest::mouseClick(w->cmdCreate, Qt::LeftButton);
        main->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString modelPanel() const { return main->statusPanelText(2); }

    QString modelB;
};

} // namespace

// The other copy is a second process that holds Beta alone until it is killed. Cancel keeps the
// model that was open; Open Read-Only opens Beta read-only and says so, and it stays read-only
// when the other copy is done; left to wait, the window goes by itself once the other copy has
// ended, and Beta opens writable with its lock, so that a roll back elsewhere is refused.
TEST_F(LockWaitTest, ChangeModelWaitsBehindAWindowWhileAnotherCopyHoldsTheModelAlone)
{
    enum class Choice { Cancel, ReadOnly, Wait };
    const struct
    {
        const char *name;
        Choice choice;
        bool opensBeta;
        bool writable;
        const char *told;
    } cases[] = {
        {"Cancel", Choice::Cancel, false, true, nullptr},
        {"Open Read-Only", Choice::ReadOnly, true, false, "is opened read-only, as you chose"},
        {"waiting", Choice::Wait, true, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (session().modelFilePath() != modelA)
            changeModelTo("zerv_Alpha.mdb");
        ASSERT_EQ(session().modelFilePath(), modelA);
        ASSERT_TRUE(session().isWritable());

        std::unique_ptr<QProcess> otherCopy = test::startHaltedWriter({"alone", Settings::folder(), modelB});
        ASSERT_TRUE(otherCopy);
        QString why;
        bool alphaStillOpen = false;
        WindowLockWait::setWindowObserver([&](frmLockWait *window) {
            why = window->lblWhy->text();
            alphaStillOpen = session().modelFilePath() == modelA && session().isWritable();
            switch (c.choice) {
            case Choice::Cancel:
                QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
                break;
            case Choice::ReadOnly:
                QTest::mouseClick(window->cmdReadOnly, Qt::LeftButton);
                break;
            case Choice::Wait:
                otherCopy->kill();
                otherCopy->waitForFinished(10000);
                break;
            }
        });
        msgs.clear();
        changeModelTo("zerv_Beta.mdb");

        EXPECT_TRUE(why.startsWith("The model " + modelB
                                   + " is being rolled back or compacted by another copy of "
                                     "the program (the list of current users names anna on pc3)"))
            << why.toStdString();
        EXPECT_TRUE(alphaStillOpen) << "nothing closes while the window waits";
        EXPECT_EQ(session().modelFilePath(), c.opensBeta ? modelB : modelA);
        EXPECT_EQ(session().isWritable(), c.writable);
        EXPECT_EQ(session().holdsFileLock(), c.writable) << "never writable without the lock";
        EXPECT_EQ(modelPanel().contains("(read-only)"), !c.writable) << modelPanel().toStdString();
        if (c.told) {
            EXPECT_TRUE(msgs.titledTexts().join('\n').contains(c.told)) << msgs.titledTexts().join('\n').toStdString();
        }
        if (c.opensBeta && c.writable) {
            ModelFileLock rollingBack;
            ASSERT_TRUE(rollingBack.acquire(modelB, ModelFileLock::Mode::Shared));
            EXPECT_FALSE(rollingBack.holdAlone()) << "this copy now counts as a holder";
        }
        otherCopy->kill();
        otherCopy->waitForFinished(10000);
        if (!c.writable && c.opensBeta) {
            EXPECT_FALSE(session().isWritable()) << "read-only until it is opened again";
        }
    }
}

// The program started on the model it had open last while another copy holds it alone (here another
// lock of this process, as the lock tests do): the start asks once, though it both prepares and
// opens the model; Cancel leaves the program without a model, says so and keeps the model as the
// one to open next; the File menu's Change Current Model opens it once the other copy is done.
TEST_F(LockWaitTest, AStartGivenUpLeavesNoModelOpenAndSaysSo)
{
    main->mdiArea()->closeAllSubWindows();
    main.reset();
    closeOpenModel();
    Settings::setValue("Data", "datapath", modelB);
    ModelFileLock otherCopy;
    ASSERT_TRUE(otherCopy.acquire(modelB, ModelFileLock::Mode::Shared));
    ASSERT_TRUE(otherCopy.holdAlone());
    int windows = 0;
    WindowLockWait::setWindowObserver([&](frmLockWait *window) {
        ++windows;
        QTest::keyClick(window, Qt::Key_Escape);
    });
    msgs.clear();
    main = std::make_unique<frmZervMDI>();
    main->buildMenus();
    main->load(QString());
    EXPECT_EQ(windows, 1) << "asked once";
    EXPECT_FALSE(session().isOpen());
    EXPECT_EQ(session().boolModelOpen, 0);
    EXPECT_TRUE(msgs.lastText().startsWith("The model " + modelB
                                           + " has not been opened: another copy of the "
                                             "program holds it alone"))
        << msgs.lastText().toStdString();
    EXPECT_EQ(Settings::value("Data", "datapath"), modelB);
    EXPECT_TRUE(MainMenus::current()->isReachable("mnuChangeModel"));

    otherCopy.release();
    main->showAsLoaded();
    changeModelTo("zerv_Beta.mdb");
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(session().modelFilePath(), modelB);
    EXPECT_TRUE(session().isWritable());
}

// Beta was opened read-only while another copy held it alone: that copy's exit writes nothing to
// it, neither the tidy-up nor the compaction it would otherwise earn; opened writable again, the
// next exit compacts it.
TEST_F(LockWaitTest, ACopyThatOpenedTheModelReadOnlyLeavesItsFileAsItWasAtExit)
{
    {
        Database db(modelB, Database::OpenMode::ReadWrite);
        Database::Transaction t(db);
        for (int i = 0; i < 2000; ++i)
            db.exec("INSERT INTO kpis (Name, recstate) VALUES (?, 'A')", {QString("KPI %1 ").arg(i).repeated(10)});
        t.commit();
        db.exec("DELETE FROM kpis");
        db.exec("INSERT INTO kpis (Name) VALUES ('.')");
    }
    Settings::setValue("Data", "Tidy Up", "True");

    std::unique_ptr<QProcess> otherCopy = test::startHaltedWriter({"alone", Settings::folder(), modelB});
    ASSERT_TRUE(otherCopy);
    WindowLockWait::setWindowObserver(
        [](frmLockWait *window) { QTest::mouseClick(window->cmdReadOnly, Qt::LeftButton); });
    changeModelTo("zerv_Beta.mdb");
    ASSERT_EQ(session().modelFilePath(), modelB);
    ASSERT_FALSE(session().isWritable());
    otherCopy->kill();
    otherCopy->waitForFinished(10000);

    const QByteArray before = test::fileBytes(modelB);
    ExitApplication();
    EXPECT_FALSE(session().isOpen());
    EXPECT_TRUE(test::fileBytes(modelB) == before) << "the read-only copy wrote to the model at exit";
    EXPECT_FALSE(QFileInfo::exists(modelB + "-journal"));

    WindowLockWait::setWindowObserver({});
    changeModelTo("zerv_Beta.mdb");
    ASSERT_TRUE(session().isWritable());
    ExitApplication();
    EXPECT_LT(QFileInfo(modelB).size(), before.size()) << "opened writable again, it is compacted at exit";
}

namespace {

// Message boxes answered as scripted; what runs before each is shown first.
struct HookedMessages : test::ScriptedMessages
{
    int show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons,
             MessageIcon icon) override
    {
        if (beforeShow)
            beforeShow(text);
        return ScriptedMessages::show(parent, title, text, buttons, icon);
    }
    std::function<void(const QString &)> beforeShow;
};

} // namespace

// Another program keeps the model busy in an SQLite transaction of its own (a second process), at
// the start, at Change Current Model and when File > New loads the model it made: the open waits
// behind the window, which says so; left to wait, the model opens writable with its lock once the
// program lets it go; Open Read-Only opens it read-only while the program still writes; Cancel
// opens nothing, and the open model stays. A program that keeps even readers out (an exclusive
// transaction) leaves nothing to read: the window offers no Open Read-Only and says why.
TEST_F(LockWaitTest, AModelAnotherProgramKeepsBusyIsWaitedForBehindTheWindow)
{
    enum class Route { StartUp, ChangeModel, NewModel };
    enum class Choice { Wait, ReadOnly, Cancel };
    const char *routeNames[] = {"start-up", "change model", "new model"};
    const char *choiceNames[] = {"wait", "read-only", "cancel"};
    int made = 0;
    // The fixture's boxes are back once these go, whatever came of the test.
    const auto restore = qScopeGuard([this] { MessageSeam::install(&msgs); });
    HookedMessages messages;
    for (Route route : {Route::StartUp, Route::ChangeModel, Route::NewModel}) {
        for (Choice choice : {Choice::Wait, Choice::ReadOnly, Choice::Cancel}) {
            SCOPED_TRACE(std::string(routeNames[int(route)]) + ", " + choiceNames[int(choice)]);
            if (session().modelFilePath() != modelA) {
                closeOpenModel();
                OpenModel(modelA);
            }
            ASSERT_TRUE(session().isWritable());
            const QString name = QString("Busy%1").arg(++made);
            const QString target = route == Route::NewModel ? folder.filePath("zerv_" + name + ".mdb") : modelB;
            const QStringList holderArgs = {"busy", Settings::folder(), target,
                                            choice == Choice::ReadOnly ? "immediate" : "exclusive"};
            std::unique_ptr<QProcess> otherProgram;
            if (route != Route::NewModel) {
                otherProgram = test::startHaltedWriter(holderArgs);
                ASSERT_TRUE(otherProgram);
            }
            int windows = 0;
            QString why;
            bool readOnlyOffered = false;
            WindowLockWait::setWindowObserver([&](frmLockWait *window) {
                ++windows;
                why = window->lblWhy->text();
                readOnlyOffered = window->cmdReadOnly->isVisible();
                if (choice == Choice::Wait) {
                    otherProgram->kill();
                    otherProgram->waitForFinished(10000);
                } else {
                    QTest::mouseClick(choice == Choice::ReadOnly ? window->cmdReadOnly : window->cmdCancel,
                                      Qt::LeftButton);
                }
            });
            messages.clear();
            messages.beforeShow = [&](const QString &text) {
                if (text.startsWith("Congratulations"))
                    otherProgram = test::startHaltedWriter(holderArgs);
            };
            switch (route) {
            case Route::StartUp:
                main->mdiArea()->closeAllSubWindows();
                main.reset();
                closeOpenModel();
                Settings::setValue("Data", "datapath", modelB);
                main = std::make_unique<frmZervMDI>();
                main->buildMenus();
                main->load(QString());
                main->showAsLoaded();
                break;
            case Route::ChangeModel:
                changeModelTo("zerv_Beta.mdb");
                break;
            case Route::NewModel:
                ModelFileCommands::createNewModel(name + " Org", name, folder.path(), true, main.get());
                break;
            }
            ASSERT_TRUE(otherProgram);
            EXPECT_EQ(windows, 1);
            EXPECT_TRUE(why.startsWith("The model " + target
                                       + " is busy: another program, not a copy of this one, "
                                         "is using it"))
                << why.toStdString();
            const bool exclusive = choice != Choice::ReadOnly;
            EXPECT_EQ(readOnlyOffered, !exclusive);
            EXPECT_EQ(why.contains("It keeps the file locked so that it cannot even be read now, so it cannot be "
                                   "opened read-only either."),
                      exclusive)
                << why.toStdString();
            EXPECT_EQ(why.contains("Open Read-Only"), !exclusive) << why.toStdString();
            const QString told = messages.titledTexts().join('\n');
            switch (choice) {
            case Choice::Wait:
                EXPECT_EQ(session().modelFilePath(), target);
                EXPECT_TRUE(session().isWritable());
                EXPECT_TRUE(session().holdsFileLock());
                break;
            case Choice::ReadOnly:
                EXPECT_EQ(session().modelFilePath(), target);
                EXPECT_FALSE(session().isWritable());
                EXPECT_TRUE(told.contains("is opened read-only, as you chose while another program was using it"))
                    << told.toStdString();
                break;
            case Choice::Cancel:
                if (route == Route::StartUp) {
                    EXPECT_FALSE(session().isOpen());
                    EXPECT_TRUE(told.contains("The model " + target
                                              + " has not been opened: another program is "
                                                "using it."))
                        << told.toStdString();
                } else {
                    EXPECT_EQ(session().modelFilePath(), modelA) << "the open model stays";
                    EXPECT_TRUE(session().isWritable());
                }
                break;
            }
            otherProgram->kill();
            otherProgram->waitForFinished(10000);
        }
    }

    // Without a lock file to ask, nobody can tell whether that program is a copy of this one.
    const QString lockFile = ModelFileLock::lockFilePath(modelB);
    ASSERT_TRUE(QFile::link(folder.filePath("gone/zerv_Beta.ldb"), lockFile));
    std::unique_ptr<QProcess> otherProgram = test::startHaltedWriter({"busy", Settings::folder(), modelB, "exclusive"});
    ASSERT_TRUE(otherProgram);
    QString why;
    WindowLockWait::setWindowObserver([&](frmLockWait *window) {
        why = window->lblWhy->text();
        QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    });
    changeModelTo("zerv_Beta.mdb");
    EXPECT_TRUE(why.startsWith("The model " + modelB
                               + " is busy: another program is using it and keeps it from "
                                 "being opened. It cannot be told whether that is another copy of this program: its "
                                 "lock file "
                               + lockFile + " cannot be used"))
        << why.toStdString();
    EXPECT_EQ(session().modelFilePath(), modelA);
    otherProgram->kill();
    otherProgram->waitForFinished(10000);
    QFile::remove(lockFile);
}
