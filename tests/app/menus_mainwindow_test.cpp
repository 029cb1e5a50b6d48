#include "support/sessionfixture.h"

#include "app/frmzervmdi.h"
#include "app/menus.h"
#include "forms/popupmenus.h"
#include "forms/windowregistry.h"
#include "model/selection.h"
#include "platform/settings.h"
#include "support/modulesfake.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

using namespace zerv;

namespace {

class MainWindowMenus : public test::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Settings::setValue("Show Splash", "Start Up", "False");
        WindowRegistry::reset();
        selection().reset();
    }
    void TearDown() override
    {
        setPopupHandler({});
        WindowRegistry::reset();
        SessionTest::TearDown();
    }

    // A copy of the shipped sample model in this test's program folder (a stand-in before it is built).
    QString sampleModel()
    {
        if (!QFileInfo::exists(test::sampleModelPath()))
            return newSampleModel("Sample and Sons");
        QDir(folder.path()).mkpath("sample");
        const QString sample = zerv::sampleModelPath();
        EXPECT_TRUE(QFile::copy(test::sampleModelPath(), sample));
        QFile(sample).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return sample;
    }

    // The command items under a menu, its submenus included.
    static QStringList commandItems(MainMenus *menus, const QString &menuName)
    {
        QStringList items;
        for (QAction *a : menus->menu(menuName)->actions()) {
            if (a->isSeparator() || isItemWithoutCommand(a->objectName()))
                continue;
            if (menus->menu(a->objectName()))
                items += commandItems(menus, a->objectName());
            else
                items.append(a->objectName());
        }
        return items;
    }

    test::ScriptedMessages msgs;
};

} // namespace

TEST_F(MainWindowMenus, SampleModelOpensWithTheFullMenuBar)
{
    const QString sample = sampleModel();
    frmZervMDI w;
    w.buildMenus();
    w.load(QString());
    ASSERT_EQ(session().boolModelOpen, -1);
    MainMenus *menus = MainMenus::current();
    ASSERT_NE(menus, nullptr);
    ASSERT_EQ(menus->window(), &w);

    for (const MenuEntry &entry : mainMenuTable())
        EXPECT_EQ(w.findChild<QAction *>(entry.name), menus->action(entry.name)) << entry.name;
    for (const char *name : {"mnuFile", "mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuMainResource", "mnuIndicatorS",
                             "mnuStrategy", "mnuReport", "mnuTools", "mnuHelp", "mnuWindow"})
        EXPECT_TRUE(menus->isReachable(name)) << name;

    // File, Tools, Help and Key Documents are all wired.
    for (const char *menu : {"mnuFile", "mnuTools", "mnuHelp", "mnuKeyDocuments"}) {
        for (const QString &item : commandItems(menus, menu))
            EXPECT_TRUE(WindowRegistry::hasMenuCommand(item)) << qPrintable(item);
    }
    // Every other item has its command (one without would say it is not coded yet).
    QStringList unwired;
    for (const QString &name : menus->names()) {
        QAction *a = menus->action(name);
        if (a->isSeparator() || menus->menu(name) || isItemWithoutCommand(name) || WindowRegistry::hasMenuCommand(name))
            continue;
        unwired.append(name);
        msgs.clear();
        WindowRegistry::runMenuCommand(name);
        ASSERT_EQ(msgs.seen().size(), 1) << qPrintable(name);
        EXPECT_EQ(msgs.seen().first().text, "Sorry this option not coded yet!");
    }
    EXPECT_TRUE(unwired.isEmpty()) << qPrintable(unwired.join(", "));

    // The commands hand on the model the main window opened.
    test::RecordingModules modules;
    modules.installed = {ModuleId::ModelUtilities};
    WindowRegistry::runMenuCommand("mnuViewCurrentModelUsers");
    EXPECT_EQ(modules.calls, QStringList({"model utilities.DataPath=" + sample, "model utilities.ShowCurrentUsers"}));
    EXPECT_EQ(w.strDataPath, sample);

    // A department of the sample model pops up its menu.
    const QString head
        = session().dbModel->scalar("SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD'").toString();
    QStringList popped;
    setPopupHandler([&popped](QMenu *menu, QWidget *) { popped.append(menu->objectName()); });
    ShowDeptPopup(head, &w);
    EXPECT_EQ(popped, QStringList{"mnuEntity"});
    EXPECT_EQ(selection().strSelectedDept, head);

    // Without a model the model menus go; File stays.
    w.hideModelMenus();
    EXPECT_FALSE(menus->isReachable("mnuDeptDesc"));
    EXPECT_TRUE(menus->isReachable("mnuChangeModel"));
}

TEST_F(MainWindowMenus, SampleModelCommandsFromTheRealMenus)
{
    sampleModel();
    frmZervMDI w;
    w.buildMenus();
    w.load(QString());
    ASSERT_EQ(session().boolModelOpen, -1);
    MainMenus *menus = MainMenus::current();
    ASSERT_NE(menus, nullptr);
    const auto texts = [this] { return msgs.titledTexts(); };

    // A stakeholder view without its module, chosen from the menu bar.
    menus->action("mnuStakeholderImpact")->trigger();
    EXPECT_EQ(texts(), QStringList{"The Travonel: The stakeholder module is not installed."});
    // Key Personnel stays out of reach without its library: choosing it does nothing.
    msgs.clear();
    menus->action("mnuKeyPersonnel")->trigger();
    EXPECT_TRUE(msgs.seen().isEmpty());

    // The head department's pop-up: QA refuses a user without the access code.
    const QString head
        = session().dbModel->scalar("SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD'").toString();
    setPopupHandler([menus](QMenu *, QWidget *) { menus->action("mnuQA")->trigger(); });
    msgs.clear();
    ShowDeptPopup(head, &w);
    EXPECT_EQ(texts(), QStringList{"The Travonel: You do not have accesss to this facility!"});
    EXPECT_EQ(Settings::value("Data", "PassedDept", "unset"), "unset");
}

// Without its module an item the user can reach says that the module is not installed: none ends
// without a word or with a fault report (the others are hidden while their module is missing).
TEST_F(MainWindowMenus, ReachableModuleItemsSayWhyTheyDoNothing)
{
    sampleModel();
    frmZervMDI w;
    w.buildMenus();
    w.load(QString());
    ASSERT_EQ(session().boolModelOpen, -1);
    MainMenus *menus = MainMenus::current();
    ASSERT_NE(menus, nullptr);
    test::RecordingModules modules;
    Database &db = *session().dbModel;
    selection().strSelectedDept = db.scalar("SELECT dept_title FROM departments ORDER BY _rowid_ LIMIT 1").toString();
    selection().strSelectedKPI = db.scalar("SELECT Name FROM kpis ORDER BY _rowid_ LIMIT 1").toString();
    selection().strSelectedProcess = db.scalar("SELECT process_name FROM process ORDER BY _rowid_ LIMIT 1").toString();
    setPopupHandler([](QMenu *, QWidget *) {});
    Settings::setValue("Data", "EditPlan", "True"); // the right Address and Contact Details asks for
    // QA is offered only to its registered user: the refusal comes before the module.
    const QStringList refused = {"mnuQA"};
    const QRegularExpression notInstalled("^The Travonel: The [a-zA-Z/ -]+ module is not installed\\.$");

    QStringList silent;
    int told = 0;
    for (const QString &name : menus->names()) {
        if (WindowRegistry::menuCoverage(name) != WindowRegistry::Coverage::Module || !menus->isReachable(name))
            continue;
        msgs.clear();
        WindowRegistry::runMenuCommand(name);
        if (msgs.seen().isEmpty())
            silent.append(name);
        if (refused.contains(name))
            continue;
        ++told;
        EXPECT_EQ(msgs.seen().size(), 1) << qPrintable(name);
        EXPECT_TRUE(notInstalled.match(msgs.titledTexts().value(0)).hasMatch())
            << qPrintable(name) << ": " << qPrintable(msgs.titledTexts().join("; "));
    }
    EXPECT_GT(told, 20);
    EXPECT_EQ(silent, QStringList()) << "these end without a word when their module is missing";
    Settings::setValue("Data", "EditPlan", QString());
    EXPECT_TRUE(modules.calls.isEmpty());
}
