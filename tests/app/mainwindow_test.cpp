#include "support/sessionfixture.h"

#include "app/exitapplication.h"
#include "app/frmloaderror.h"
#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "app/startup.h"
#include "forms/screensettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

using namespace zerv;
using zerv::test::SessionTest;

TEST(Startup, ThePathComesFromTheCommandLineTheSettingOrTheSample)
{
    const QString sample = "/prog/sample/zerv_SampleandSons.mdb";
    struct Case
    {
        QString commandLine;
        QString stored;
        bool second;
        QString dataPath;
        bool prepare;
        bool remember;
    };
    const QList<Case> cases = {
        {"/m/zerv_Dept.mdb", "/m/zerv_Main.mdb", true, "/m/zerv_Dept.mdb", false, false},
        {"/m/my model.mdb ", "x", true, "/m/my model.mdb ", false, false},
        {"No Default File", "x", true, "No Default File", false, false}, // opens nothing
        {"", "/m/zerv_Main.mdb", false, "/m/zerv_Main.mdb", true, false},
        {"", "No Default File", false, sample, true, true},
        {"", "  No Default File ", false, sample, true, true},
        {"", "", false, "No Default File", true, false}, // prepared with the empty text, nothing opened
        {"  ", "/m/zerv_Main.mdb", false, "/m/zerv_Main.mdb", true, false},
    };
    for (const Case &c : cases) {
        const StartupChoice choice = chooseStartupPath(c.commandLine, c.stored, sample);
        const std::string label = (c.commandLine + "|" + c.stored).toStdString();
        EXPECT_EQ(choice.secondInstance, c.second) << label;
        EXPECT_EQ(choice.dataPath, c.dataPath) << label;
        EXPECT_EQ(choice.prepare, c.prepare) << label;
        EXPECT_EQ(choice.rememberSample, c.remember) << label;
        if (c.prepare) {
            EXPECT_EQ(choice.prepareWith, c.stored.trimmed() == "No Default File" ? sample : c.stored) << label;
        }
    }
}

namespace {

class MainWindowTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Settings::setValue("Show Splash", "Start Up", "False");
        Settings::setValue("Data", "UseAudit", "True");
    }
    // A menu standing for the model menus the menu bar will register.
    QMenu *addModelMenu(frmZervMDI &w)
    {
        QMenu *menu = w.menuBar()->addMenu("&Organisation");
        w.addModelMenu(menu);
        return menu;
    }
    static bool shown(QMenu *menu) { return menu->menuAction()->isVisible() && menu->isEnabled(); }
};

} // namespace

TEST_F(MainWindowTest, TheSampleModelShowsItsHeadAndPathAndTheRunIsAudited)
{
    // A copy of the shipped sample model in this test's program folder (or a stand-in before it is built).
    QString sample;
    if (QFileInfo::exists(test::sampleModelPath())) {
        QDir(folder.path()).mkpath("sample");
        sample = zerv::sampleModelPath();
        ASSERT_TRUE(QFile::copy(test::sampleModelPath(), sample));
        QFile(sample).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    } else {
        sample = newSampleModel("Sample and Sons");
    }
    const QString head
        = scalar(sample, "SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD'").toString().trimmed();
    const int auditRowsBefore = scalar(sample, "SELECT count(*) FROM tblAuditTrail").toInt();
    {
        frmZervMDI w;
        w.buildMenus();
        QMenu *menu = addModelMenu(w);
        w.load(QString());
        EXPECT_FALSE(w.isSecondInstance());
        EXPECT_EQ(w.windowTitle(), "Travonel for " + head);
        EXPECT_EQ(w.statusPanelText(1), "Organisation Status  ");
        EXPECT_EQ(w.statusPanelText(2), "Current Organisation Model: " + sample + " ");
        EXPECT_EQ(w.strDataPath, sample);
        EXPECT_EQ(Settings::value("Data", "datapath"), sample);
        EXPECT_TRUE(shown(menu));
        EXPECT_TRUE(MainMenus::current()->isReachable("mnuDeptDesc"));
        EXPECT_TRUE(session().isWritable());
        EXPECT_EQ(w.mdiArea()->background().color(), QColor(255, 255, 192));
        w.showAsLoaded();
        w.close();
        EXPECT_TRUE(w.exitRoutineRan());
    }
    EXPECT_FALSE(session().isOpen());
    const QString user = GetWindowsUserName().trimmed();
    EXPECT_EQ(scalar(sample, "SELECT loggedin FROM tblCurrentUsers WHERE UserName = ?", {user}).toInt(), 0);
    const QList<QVariantList> audit = Database(sample, Database::OpenMode::ReadOnly)
                                          .rows("SELECT Form, amendmenttype, recordkey, operation FROM tblAuditTrail "
                                                "ORDER BY rowid")
                                          .mid(auditRowsBefore);
    ASSERT_EQ(audit.size(), 2);
    EXPECT_EQ(audit.at(0), (QVariantList{"Travonel for " + head, "Logged on", sample, "Logged on"}));
    EXPECT_EQ(audit.at(1), (QVariantList{"Travonel", "Logged off", sample, "Logged off"}));
    EXPECT_FALSE(QFileInfo::exists(ModelFileLock::lockFilePath(sample))); // compacted, nobody holds it
}

TEST_F(MainWindowTest, WithNothingToOpenTheLoadErrorWindowShowsAndTheProgramGoesOn)
{
    Settings::setValue("Data", "datapath", folder.filePath("zerv_Missing.mdb"));
    test::ScriptedMessages msgs;
    frmZervMDI w;
    w.buildMenus();
    QMenu *menu = addModelMenu(w);
    w.load(QString());
    EXPECT_EQ(session().boolModelOpen, 0);
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    auto *error = w.findChild<frmLoadError *>("frmLoadError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->windowTitle(), "Load database error");
    // A fixed border: the close button only.
    const Qt::WindowFlags flags = w.mdiArea()->subWindowList().first()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(error->warningText().startsWith("There has been an unexpected problem opening models.\n\n"));
    EXPECT_FALSE(shown(menu));
    EXPECT_EQ(w.windowTitle(), "Travonel");

    // Coming back to the window or clicking its background shows no model menus without a model.
    w.showAsLoaded();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(shown(menu));
    ASSERT_NE(MainMenus::current(), nullptr);
    EXPECT_FALSE(MainMenus::current()->isReachable("mnuDeptDesc"));
    EXPECT_TRUE(MainMenus::current()->isReachable("mnuExit"));

    w.close();
    EXPECT_TRUE(w.exitRoutineRan());
}

TEST_F(MainWindowTest, AnEmptyRememberedPathOpensNothingAndSaysSo)
{
    Settings::setValue("Data", "datapath", "");
    test::ScriptedMessages msgs;
    frmZervMDI w;
    QMenu *menu = addModelMenu(w);
    w.load(QString());
    EXPECT_EQ(w.strDataPath, "No Default File");
    EXPECT_FALSE(session().isOpen());
    EXPECT_FALSE(shown(menu));
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().at(0).title, "Travonel");
    EXPECT_EQ(msgs.seen().at(0).text,
              "No recently opened models!  Please select a model using the Model management utility!");
}

TEST_F(MainWindowTest, ASecondCopyOpensTheNamedModelInANormalWindow)
{
    const QString path = newModel("zerv_Dept.mdb", "Dept Ltd");
    Settings::setValue("Data", "datapath", "/remembered/zerv_Main.mdb");
    Settings::setValue("Data", "ReadOnly", "false");
    Settings::setValue("Spell", "As You Type", "TRUE");
    frmZervMDI w;
    w.load(path);
    w.showAsLoaded();
    EXPECT_TRUE(w.isSecondInstance());
    EXPECT_EQ(w.size(), QSize(735, 485));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.windowTitle(), "Travonel for Dept Ltd");
    EXPECT_EQ(Settings::value("Data", "datapath"), "/remembered/zerv_Main.mdb");
    EXPECT_FALSE(session().isWritable());
    EXPECT_EQ(session().boolSpellAsYouType, 0);
    w.close();
}

// The second copy's window shows its whole menu bar: no menu hides behind the overflow mark.
TEST_F(MainWindowTest, ASecondCopyShowsItsWholeMenuBar)
{
    const QString path = newModel("zerv_Dept.mdb", "Dept Ltd");
    frmZervMDI w;
    w.buildMenus();
    w.load(path);
    w.showAsLoaded();
    QCoreApplication::processEvents();
    EXPECT_GE(w.width(), twipsToPixels(11025));
    EXPECT_EQ(w.height(), twipsToPixels(7275));
    EXPECT_GE(w.menuBar()->width(), w.menuBar()->sizeHint().width());
    auto *overflow = w.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    w.close();
}

// In the second copy's window a long model path and a table name both stay in their own panels:
// the path is shortened, never laid over the table's panel.
TEST_F(MainWindowTest, ALongModelPathIsShortenedBesideTheTablePanel)
{
    const QString deep = QString(60, QLatin1Char('f'));
    QDir(folder.path()).mkpath(deep);
    const QString path = newModel(deep + "/zerv_Dept.mdb", "Dept Ltd");
    frmZervMDI w;
    w.buildMenus();
    w.load(path);
    w.showAsLoaded();
    w.setTableStatusText("Current Table: Departments (Organisation Model) ");
    QCoreApplication::processEvents();
    const auto *model = w.findChild<QWidget *>("stMDIPanel2");
    const auto *table = w.findChild<QWidget *>("stMDIPanel3");
    ASSERT_TRUE(model && table);
    EXPECT_LE(model->geometry().right(), table->geometry().left());
    EXPECT_LE(table->geometry().right(), w.statusBar()->width());
    EXPECT_GE(table->width(), table->sizeHint().width());
    EXPECT_EQ(model->toolTip(), w.statusPanelText(2)); // the whole path stays to be read
    w.close();
}

TEST_F(MainWindowTest, KeyDocumentItemsFollowTheSettings)
{
    frmZervMDI w;
    QMenu *menu = w.menuBar()->addMenu("Key Documents");
    for (const char *name : {"mnuKeyDocOne", "mnuKeyDocTwo", "mnuKeyDocThree", "mnuKeyDocFour", "mnuKeyDocFive",
                             "mnuVisionStatement", "mnuMissionStatement"})
        menu->addAction(name)->setObjectName(name);
    Settings::setValue("KeyDocuments", "Five", " ? ");
    Settings::setValue("KeyDocuments", "Six", "No Key Doc Six");
    Settings::setValue("KeyDocuments", "Seven", "Quality Manual");
    Settings::setValue("Referals", "Vision", "?");
    w.SetKeyDocumentCaptions();
    auto item = [&](const char *name) { return w.findChild<QAction *>(name); };
    EXPECT_FALSE(item("mnuKeyDocTwo")->isVisible()); // nothing stored: the empty slot
    EXPECT_EQ(item("mnuKeyDocThree")->text(), "No Key Doc Five");
    EXPECT_FALSE(item("mnuKeyDocThree")->isVisible());
    EXPECT_FALSE(item("mnuKeyDocThree")->isEnabled());
    EXPECT_FALSE(item("mnuKeyDocFour")->isVisible());
    EXPECT_EQ(item("mnuKeyDocFive")->text(), "Quality Manual");
    EXPECT_TRUE(item("mnuKeyDocFive")->isVisible());
    EXPECT_TRUE(item("mnuKeyDocFive")->isEnabled());
    EXPECT_EQ(item("mnuVisionStatement")->text(), "?");
    EXPECT_EQ(item("mnuKeyDocOne")->text(), "Organisation Charter");
}

// The exit compacts the model it closes once a tenth of its pages are free, and leaves it otherwise.
TEST_F(MainWindowTest, TheExitRoutineCompactsOnlyWhenATenthOfTheFileIsFree)
{
    const QString path = newModel("zerv_Freed.mdb");
    const auto freePages = [&] { return scalar(path, "PRAGMA freelist_count").toLongLong(); };
    const auto pages = [&] { return scalar(path, "PRAGMA page_count").toLongLong(); };
    {
        Database db(path, Database::OpenMode::ReadWrite);
        Database::Transaction t(db);
        for (int i = 0; i < 3000; ++i)
            db.exec("INSERT INTO departments (dept_title, dept_desc) VALUES (?, ?)",
                    {QString("D%1").arg(i), QString(400, 'x')});
        t.commit();
        db.exec(
            "DELETE FROM departments WHERE _rowid_ IN (SELECT _rowid_ FROM departments ORDER BY _rowid_ LIMIT 200)");
    }
    ASSERT_GT(freePages(), 0);
    ASSERT_LT(freePages() * 10, pages());
    OpenModel(path);
    ASSERT_EQ(session().boolModelOpen, -1);
    ExitApplication();
    EXPECT_GT(freePages(), 0);

    Database(path, Database::OpenMode::ReadWrite).exec("DELETE FROM departments WHERE dept_title LIKE 'D1%'");
    ASSERT_GE(freePages() * 10, pages());
    OpenModel(path);
    ASSERT_EQ(session().boolModelOpen, -1);
    ExitApplication();
    EXPECT_EQ(freePages(), 0);
}

TEST_F(MainWindowTest, TheExitRoutineTidiesOnlyAsTheSettingSays)
{
    const QString path = newModel("zerv_Exit.mdb");
    struct Case
    {
        const char *tidyUp;
        int linksLeft;
        int placeholdersLeft;
    };
    for (const Case &c : {Case{"False", 1, 1}, Case{" true ", 0, 1}, Case{"True", 0, 0}}) {
        OpenModel(path);
        ASSERT_EQ(session().boolModelOpen, -1);
        session().dbModel->exec("INSERT INTO tblorganisationstructure (source_entity, dest_entity) VALUES ('.', 'A')");
        session().dbModel->exec("INSERT INTO kpis (Name) VALUES ('.'), ('Sales')");
        Settings::setValue("Data", "Tidy Up", c.tidyUp);
        ExitApplication();
        EXPECT_FALSE(session().isOpen());
        EXPECT_EQ(session().boolModelOpen, 0);
        EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblorganisationstructure").toInt(), c.linksLeft) << c.tidyUp;
        EXPECT_EQ(scalar(path, "SELECT count(*) FROM kpis WHERE Name = '.'").toInt(), c.placeholdersLeft) << c.tidyUp;
        Database(path, Database::OpenMode::ReadWrite).exec("DELETE FROM tblorganisationstructure");
        Database(path, Database::OpenMode::ReadWrite).exec("DELETE FROM kpis");
    }
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblAuditTrail WHERE operation = 'Logged off'").toInt(), 3);
    ExitApplication(); // nothing open: every step passes quietly
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM tblAuditTrail").toInt(), 3);
}
