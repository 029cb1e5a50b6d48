/*
 * Checks the main menus from the built tree to the commands behind the items. The first tests
 * compare the actions with the menu table and the shortcut list. The next ones change a setting, a
 * library file or a registered state row and then call showModelMenus(), which works out again
 * what is shown and enabled. The last ones trigger items and watch the registry's commands, the
 * child windows and the messages. Test commands replace registered ones by item name, so they can
 * be set after the menus are built.
 */
#include "forms/formtext.h"
#include "forms/modules.h"
#include "menus_fixture.h"
#include "pads/padshared.h"

#include <QApplication>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace zerv;
using zerv::test::MenuFixture;

namespace {

// The items that the ViewStandardScreens setting shows or hides. mnuDeptStakeHolder also stands in
// kModuleItems, because its library has a say too, so the tests below treat it apart from the
// others.
const QStringList kStandardScreenItems = {"mnuCommittees",      "mnuDeptDesc",    "mnuObjectives",
                                          "mnuDeptStakeHolder", "mnuProcessDesc", "mnuProcessReviewForecast",
                                          "mnuCustomer",        "mnuDeptSupp",    "mnuResourceSupport",
                                          "mnuIndDesc",         "mnuIndSupp",     "mnuAnalysisGroup"};

// Every item the module table ties to a library, with the library.
const QList<QPair<QString, QStringList>> kModuleItems = {
    {"halvernTNFinance.dll", {"mnuBudgetBreakdown", "mnuFundingStructure", "mnuBudgetManagement"}},
    {"tnimportdata.dll", {"mnuAppendData"}},
    {"halvernKeyPersonnel.dll",
     {"mnuKeyPersonnel", "mnuKeyPersonnelCatalogue", "mnuDeptStaffList", "mnuStaffAppraisalTools"}},
    {"halvernSoftMeasures.dll", {"mnuDashboard", "mnuIndicatorReportProgramme"}},
    {"TNGroups.dll", {"mnuGroups", "mnuDeptGrooup"}},
    {"halvernABC.dll", {"mnuWorkBreakDown", "mnuProcessABC"}},
    {"halvernTNISIT.dll", {"mnuISIT"}},
    {"halvernTNStakeholder.dll", {"mnuDeptStakeHolder"}},
    {"halvernTNStores.dll", {"mnuStores"}},
    {"ideasdesk.dll", {"mnuConceptModel"}},
};

} // namespace

TEST_F(MenuFixture, TreeHasEveryEntryNamedWithItsCaption)
{
    const auto table = mainMenuTable();
    // Pins the size of the table, so adding or removing an entry means changing this number as
    // well.
    EXPECT_EQ(table.size(), 251u);
    QSet<QString> names;
    for (const MenuEntry &entry : table) {
        const QString name = QString::fromLatin1(entry.name);
        // Actions are looked up by name, so two entries with one name could not be told apart.
        EXPECT_FALSE(names.contains(name)) << entry.name;
        names.insert(name);
        QAction *a = item(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), name);
        // The action must also be found by name from the window itself, and be the same object
        // that the menus hand out.
        EXPECT_EQ(window->findChild<QAction *>(name), a) << entry.name;
        // A caption of a single dash marks a separator; its text is not compared.
        if (QString::fromLatin1(entry.caption) == "-")
            EXPECT_TRUE(a->isSeparator()) << entry.name;
        else
            EXPECT_EQ(a->text(), QString::fromLatin1(entry.caption)) << entry.name;
        EXPECT_EQ(a->isVisible(), !entry.hidden) << entry.name;
        // Reads the kept flag, not isEnabled(), because entries hidden by design would otherwise
        // read as disabled.
        EXPECT_TRUE(enabledFlag(name)) << entry.name;
        EXPECT_FALSE(a->isChecked()) << entry.name;
    }
    // Captions as stored, trailing blanks included.
    EXPECT_EQ(caption("mnuVisionStatement"), "Vision Statement ");
    EXPECT_EQ(caption("mnuCommitteePop"), "Committee Pop Up ");
    // The menu bar in design order.
    QStringList bar;
    for (QAction *a : window->menuBar()->actions())
        bar.append(a->objectName());
    EXPECT_EQ(bar, QStringList({"mnuFile", "mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuMainResource",
                                "mnuIndicatorS", "mnuStrategy", "mnuReport", "mnuTools", "mnuHelp", "mnuWindow"}));
    // Submenus nest as designed, and the pop-up roots sit hidden in the Window menu.
    EXPECT_EQ(menus->menu("mnuProcessStrands")->actions().size(), 13);
    EXPECT_EQ(menus->menu("mnuProcessStrands")->parent(), menus->menu("mnuProcessLinkS"));
    for (const char *root :
         {"mnuEntity", "mnuProcessPop", "mnuResourcePop", "mnuKPIS", "mnuStakeholderPop", "mnuPurposePop",
          "mnuCustomerPop", "mnuCommitteePop", "mnuAddorgEntity", "mnuAddEntity", "mnuStrategyDepartmentLinks",
          "mnuStrategyObjectiveLinks", "mnuStrategyProcessLinks", "mnuStrategyKPILinks", "mnuStrategyCustomerLinks",
          "mnuStrategyResourceLinks", "mnuProcessLinkS"}) {
        // Membership is tested on the direct actions of the Window menu, so a root moved into one
        // of its submenus would fail here.
        EXPECT_TRUE(menus->menu("mnuWindow")->actions().contains(item(root))) << root;
        EXPECT_FALSE(visible(root)) << root;
    }
}

TEST_F(MenuFixture, ShortcutsAsDesigned)
{
    const QList<QPair<QString, QKeySequence>> shortcuts = {
        {"mnuCreateModel", QKeySequence("Ctrl+N")},
        {"mnuMaintainModel", QKeySequence("Ctrl+M")},
        {"mnuAuditTrail", QKeySequence("Ctrl+A")},
        {"mnuHeirarchy", QKeySequence("Ctrl+O")},
        {"mnudeppttscorecard", QKeySequence("Ctrl+S")},
        {"mnuDeptDesc", QKeySequence("Ctrl+D")},
        {"mnuObjectives", QKeySequence("Ctrl+T")},
        {"mnuKeyPersonnel", QKeySequence("Ctrl+K")},
        {"mnuProcessPad", QKeySequence("Ctrl+P")},
        {"mnuProcessReviewForecast", QKeySequence("Ctrl+R")},
        {"mnuDeptSupp", QKeySequence("Ctrl+H")},
        {"mnuKPITech", QKeySequence("Ctrl+I")},
        {"mnuIndDesc", QKeySequence("Ctrl+J")},
        {"mnuMainHelp", QKeySequence(Qt::Key_F1)},
        {"mnuEMailTechSupport", QKeySequence(Qt::Key_F12)},
    };
    int withShortcut = 0;
    for (const QString &name : menus->names()) {
        if (!item(name)->shortcut().isEmpty())
            ++withShortcut;
    }
    // Together with the loop below this makes the list complete: 15 items are listed, so a
    // sixteenth item with a shortcut fails here even if the listed ones are right.
    EXPECT_EQ(withShortcut, shortcuts.size());
    for (const auto &[name, keys] : shortcuts)
        EXPECT_EQ(item(name)->shortcut(), keys) << qPrintable(name);

    // Each key, pressed in the main window with every item shown, runs its own item and no other.
    QStringList ran;
    // Recorders take the place of the real commands, so a key press only notes the item's name.
    // The name is copied into each lambda, since the loop variable is gone when the key is
    // pressed.
    for (const auto &[name, keys] : shortcuts)
        WindowRegistry::setMenuCommand(name, [&ran, name = name] { ran.append(name); });
    // The audit trail item needs this setting and the Key Personnel item needs the library file.
    // Without them both stay hidden, and Ctrl+A and Ctrl+K would run nothing.
    Settings::setValue("Data", "ViewAuditTrail", "True");
    addProgramFile("halvernKeyPersonnel.dll");
    menus->showModelMenus();
    window->show();
    window->activateWindow();
    // Shortcuts reach only the active window, so the test stops here if the window does not become
    // active in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto &[name, keys] : shortcuts) {
        ran.clear();
        QTest::keySequence(window.get(), keys);
        // Compares the whole list: a key that runs nothing leaves it empty, and one that runs two
        // items leaves two names. Either way the test fails.
        EXPECT_EQ(ran, QStringList{name}) << qPrintable(keys.toString());
    }
}

TEST_F(MenuFixture, ShortcutRunsItsItemOnlyWhileTheItemCanBeChosen)
{
    int opened = 0;
    WindowRegistry::setMenuCommand("mnuDeptDesc", [&] { ++opened; });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    menus->showModelMenus();
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);

    // Without a model the Organisation menu is hidden: its shortcut does nothing.
    menus->hideModelMenus();
    // The same key as before, now with the menus hidden. The count has to stay at 1, and no
    // message may explain the silence.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(MenuFixture, ModelMenusShownAndHidden)
{
    const QStringList modelMenus = {"mnuKeyDocuments", "mnuDept",   "mnuProcess",
                                    "mnuIndicatorS",   "mnuReport", "mnuWindow"};
    menus->hideModelMenus();
    for (const QString &name : modelMenus) {
        EXPECT_FALSE(visible(name)) << qPrintable(name);
        // Hiding must clear the Enabled flag too, not just the visibility; enabledFlag() tells the
        // two apart.
        EXPECT_FALSE(enabledFlag(name)) << qPrintable(name);
    }
    for (const char *name : {"mnuMainResource", "mnuStategyMaps", "mnuTools"})
        EXPECT_FALSE(visible(name)) << name;
    // File, Decision Support and Help stay usable without a model.
    for (const char *name : {"mnuFile", "mnuCreateModel", "mnuFileOpen", "mnuChangeModel", "mnuMaintainModel",
                             "mnuSystemConfiguration", "mnuReadMeNow", "mnuExit", "mnuStrategy", "mnuConceptModel",
                             "mnuDecisionConvergence", "mnuHelp", "mnuMainHelp"}) {
        EXPECT_TRUE(visible(name) && enabled(name)) << name;
        // isReachable() is asked as well as the item's own state, because an item can be visible
        // in itself while the menu above it is hidden.
        EXPECT_TRUE(menus->isReachable(name)) << name;
    }
    EXPECT_FALSE(menus->isReachable("mnuDeptDesc"));

    menus->showModelMenus();
    for (const QString &name : modelMenus) {
        EXPECT_TRUE(visible(name)) << qPrintable(name);
        EXPECT_TRUE(enabled(name)) << qPrintable(name);
    }
    for (const char *name : {"mnuMainResource", "mnuStategyMaps", "mnuTools", "mnuLanguage", "mnuFileOpen",
                             "mnuMaintainModel", "mnuSystemConfiguration"})
        EXPECT_TRUE(visible(name) && enabled(name)) << name;
    // The same item was out of reach after hideModelMenus(), so this shows that the one call
    // undoes the other.
    EXPECT_TRUE(menus->isReachable("mnuDeptDesc"));
    // Pop-up roots stay hidden; their items can still be chosen when the root pops up.
    EXPECT_FALSE(visible("mnuEntity"));
    EXPECT_TRUE(menus->isReachable("mnuMission"));
}

// The department pop-up offers Swim Lane Notes only while a pad shows a lane: not at start-up.
TEST_F(MenuFixture, SwimLaneNotesStandsOnlyWhileAPadShowsALane)
{
    menus->showModelMenus();
    EXPECT_TRUE(menus->isReachable("mnuDeptProcess"));
    EXPECT_FALSE(visible("mnuDeptSwimLane"));
    EXPECT_FALSE(menus->isReachable("mnuDeptSwimLane"));
    // The call takes only the flag and acts on the menus already built; no further
    // showModelMenus() is needed for the item to change.
    showSwimLaneNotesItem(true);
    EXPECT_TRUE(menus->isReachable("mnuDeptSwimLane"));
    showSwimLaneNotesItem(false);
    EXPECT_FALSE(menus->isReachable("mnuDeptSwimLane"));
}

TEST_F(MenuFixture, NoModuleLibraryHidesTheirItems)
{
    menus->showModelMenus();
    for (const auto &[library, items] : kModuleItems) {
        for (const QString &name : items) {
            // This item stays visible without its library and is only greyed out, so it is checked
            // on its own below.
            if (name == "mnuGroups")
                continue;
            EXPECT_FALSE(visible(name)) << qPrintable(name);
            EXPECT_FALSE(enabledFlag(name)) << qPrintable(name);
        }
    }
    EXPECT_FALSE(visible("mnuAllocatePermission"));
    // Merge Departments is always shown, greyed out without its library.
    EXPECT_TRUE(visible("mnuGroups"));
    EXPECT_FALSE(enabled("mnuGroups"));
    // Items no step touches keep their design state.
    for (const char *name : {"mnuStakeholderRADCII", "mnuStakeholderImpact", "mnuStakeholderInfluence",
                             "mnuDecisionConvergence", "mnuFinance", "mnuBudgetOverlay"})
        EXPECT_TRUE(visible(name) && enabled(name)) << name;
}

TEST_F(MenuFixture, ModuleLibraryShowsItsItemsWhateverTheLetterCase)
{
    // Each library is tried alone. For tnimportdata.dll the folder holds only TNIMPORTDATA.DLL,
    // and mnuAppendData must then be visible and enabled.
    for (const auto &[library, items] : kModuleItems) {
        SCOPED_TRACE(qPrintable(library));
        // Empties the folder first, so that a library left from the previous round cannot be what
        // shows an item in this one.
        QDir(programDir()).removeRecursively();
        QDir().mkpath(programDir());
        addProgramFile(library.toUpper());
        menus->showModelMenus();
        for (const QString &name : items) {
            EXPECT_TRUE(visible(name)) << qPrintable(name);
            EXPECT_TRUE(enabled(name)) << qPrintable(name);
        }
    }
    // The user status library shows its item and leaves its Enabled flag alone.
    QDir(programDir()).removeRecursively();
    QDir().mkpath(programDir());
    // Cleared beforehand, so that a pass which set the flag along with the visibility would be
    // noticed below.
    item("mnuAllocatePermission")->setEnabled(false);
    addProgramFile("halverntnuserconfig.dll");
    menus->showModelMenus();
    EXPECT_TRUE(visible("mnuAllocatePermission"));
    EXPECT_FALSE(enabled("mnuAllocatePermission"));
    // A folder of that name is no library.
    QDir(programDir()).removeRecursively();
    // Creates a directory with the library's name. The item must stay hidden, so finding the name
    // alone is not enough; it has to be a file.
    QDir(programDir()).mkpath("ideasdesk.dll");
    menus->showModelMenus();
    EXPECT_FALSE(visible("mnuConceptModel"));
}

TEST_F(MenuFixture, AuditTrailOnlyForExactlyTrue)
{
    // Unlike the library names, the setting is compared with its letter case: "True" shows the two
    // items, while "true", "TRUE" and an empty value hide them and clear their flags.
    for (const auto &[value, shown] :
         QList<QPair<QString, bool>>{{"True", true}, {"true", false}, {"TRUE", false}, {"", false}}) {
        Settings::setValue("Data", "ViewAuditTrail", value);
        menus->showModelMenus();
        for (const char *name : {"mnuAuditTrail", "mnuDataImportandExport"}) {
            EXPECT_EQ(visible(name), shown) << name << " " << qPrintable(value);
            EXPECT_EQ(enabledFlag(name), shown) << name << " " << qPrintable(value);
        }
    }
    // A setting that is absent altogether counts like any value other than "True".
    Settings::remove("Data", "ViewAuditTrail");
    menus->showModelMenus();
    EXPECT_FALSE(visible("mnuAuditTrail"));
}

TEST_F(MenuFixture, StandardScreensFollowTheSetting)
{
    // Lower case on purpose: "false" does not switch the screens off. They stay visible and the
    // caption offers to hide them; the later tests hide them with "False".
    Settings::setValue("Data", "ViewStandardScreens", "false");
    menus->showModelMenus();
    EXPECT_EQ(caption("mnuStandardScreens"), "Hide Standard Screens");
    for (const QString &name : kStandardScreenItems) {
        // No library file is present in this test, so the stakeholder item is left out of the
        // check.
        if (name != "mnuDeptStakeHolder") {
            EXPECT_TRUE(visible(name)) << qPrintable(name);
        }
    }

    // Choosing the item switches the screens off, then on again.
    choose("mnuStandardScreens");
    // One choice stores the new value and also applies it: the caption and the items below have
    // changed without a call to showModelMenus().
    EXPECT_EQ(Settings::value("Data", "ViewStandardScreens"), "False");
    EXPECT_EQ(caption("mnuStandardScreens"), "Show Standard Screens");
    for (const QString &name : kStandardScreenItems) {
        EXPECT_FALSE(visible(name)) << qPrintable(name);
        // Hiding the standard screens leaves their Enabled flags alone.
        EXPECT_TRUE(enabledFlag(name) || name == "mnuDeptStakeHolder") << qPrintable(name);
    }
    // These two are not in the standard list, so switching the screens off must leave them
    // visible.
    EXPECT_TRUE(visible("mnuProcessStatus"));
    EXPECT_TRUE(visible("mnuGroups"));

    choose("mnuStandardScreens");
    // The value written back is "True", not the "false" the test began with; both show the
    // screens.
    EXPECT_EQ(Settings::value("Data", "ViewStandardScreens"), "True");
    EXPECT_EQ(caption("mnuStandardScreens"), "Hide Standard Screens");
    EXPECT_TRUE(visible("mnuIndDesc"));
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(MenuFixture, StakeholderLibraryWinsOverHiddenStandardScreens)
{
    Settings::setValue("Data", "ViewStandardScreens", "False");
    addProgramFile("halvernTNStakeholder.dll");
    menus->showModelMenus();
    // The item is under both rules, and the library decides. mnuDeptDesc, under the setting alone,
    // stays hidden in the same pass.
    EXPECT_TRUE(visible("mnuDeptStakeHolder"));
    EXPECT_TRUE(enabled("mnuDeptStakeHolder"));
    EXPECT_FALSE(visible("mnuDeptDesc"));
}

// A subsystem adds the state of its own items from its registration; the main menus apply it.
TEST_F(MenuFixture, RegisteredMenuStatesApply)
{
    // The rows are added after the menus were built, so showModelMenus() has to read them when it
    // runs. Three items get different mixes: the setting alone, the setting with a module in the
    // second step, and the setting with a module in the first step.
    WindowRegistry::addMenuState(MenuStateRow::standardScreen("mnuHeirarchy"));
    WindowRegistry::addMenuState(
        MenuStateRow::forModule("mnuProcessSeries", MenuStateStep::ModulesSecond, ModuleId::ISIT));
    WindowRegistry::addMenuState(
        MenuStateRow::forModule("mnuLeagueTables", MenuStateStep::ModulesFirst, ModuleId::Stores));
    // The second module step wins over the standard screens; the first does not.
    WindowRegistry::addMenuState(MenuStateRow::standardScreen("mnuLeagueTables"));
    WindowRegistry::addMenuState(MenuStateRow::standardScreen("mnuProcessSeries"));
    Settings::setValue("Data", "ViewStandardScreens", "False");
    menus->showModelMenus();
    EXPECT_FALSE(visible("mnuHeirarchy"));
    // The setting touches only visibility, so the flag survives here, while mnuProcessSeries below
    // loses its flag to the missing module.
    EXPECT_TRUE(enabledFlag("mnuHeirarchy"));
    EXPECT_FALSE(visible("mnuProcessSeries"));
    EXPECT_FALSE(enabledFlag("mnuProcessSeries"));
    EXPECT_FALSE(visible("mnuLeagueTables"));

    // Only the ISIT library is added. The Stores library stays absent, which is what makes the
    // mnuLeagueTables result below telling.
    addProgramFile("halvernTNISIT.dll");
    Settings::setValue("Data", "ViewStandardScreens", "True");
    menus->showModelMenus();
    EXPECT_TRUE(visible("mnuHeirarchy"));
    EXPECT_TRUE(visible("mnuProcessSeries"));
    EXPECT_TRUE(enabled("mnuProcessSeries"));
    // Shows the order of the steps. The first module step finds no Stores library, hides the item
    // and clears its flag; the standard screens step then shows it again but does not touch the
    // flag. The item ends up visible and disabled.
    EXPECT_TRUE(visible("mnuLeagueTables"));
    EXPECT_FALSE(enabledFlag("mnuLeagueTables"));
}

TEST_F(MenuFixture, ReferralCaptionsFromTheSettings)
{
    Settings::setValue("Referals", "Charter", "Our Charter");
    // A question mark is an ordinary value here: it becomes the caption as it stands and does not
    // fall back to the stored one.
    Settings::setValue("Referals", "Vision", "?");
    menus->showModelMenus();
    EXPECT_EQ(caption("mnuKeyDocOne"), "Our Charter");
    EXPECT_EQ(caption("mnuVisionStatement"), "?");
    // No setting is written for this item, so its caption reads as usual.
    EXPECT_EQ(caption("mnuMissionStatement"), "Mission Statement");
}

TEST_F(MenuFixture, UnwiredItemShowsNotCodedAndItemsWithoutCommandDoNothing)
{
    // Applied before the registry is emptied, because the rows registered by the subsystems would
    // be gone afterwards.
    menus->showModelMenus();
    // An item nobody has wired: the registrations are forgotten for the moment.
    WindowRegistry::reset();
    // The command is looked up when the item is chosen, not when the menu is built; that is why
    // emptying the registry in between has an effect.
    choose("mnuCommittees");
    // Puts the registrations back before the second half, so the silence checked there is not owed
    // to an empty registry.
    RegisterSubsystemWindows();
    ASSERT_EQ(msgs.seen().size(), 1);
    EXPECT_EQ(msgs.seen().first().title, "General System Message");
    EXPECT_EQ(msgs.seen().first().text, "Sorry this option not coded yet!");

    msgs.clear();
    for (const char *name :
         {"mnuWindowCascade", "mnuTile", "mnuResourceMRP", "mnuStakeholderPopDesc", "mnuPurposePopDesc"})
        choose(name);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(MenuFixture, RegisteredWindowOpensOnceAsChildWindow)
{
    int made = 0;
    // Counts how often a window is really made, which tells a reused window from a new one that
    // looks the same.
    WindowRegistry::registerWindow("frmDept", [&] {
        ++made;
        auto *w = new QWidget;
        w->setObjectName("frmDept");
        return w;
    });
    WindowRegistry::setMenuWindow("mnuDeptDesc", "frmDept");
    // The host decides where a new window goes; here it is wrapped in a subwindow of the central
    // area, as the checks below expect.
    WindowRegistry::setWindowHost([this](QWidget *w) { mdiArea()->addSubWindow(w)->show(); });
    menus->showModelMenus();

    choose("mnuDeptDesc");
    // The second choice must find the window still open: made stays at 1 and the area holds a
    // single subwindow.
    choose("mnuDeptDesc");
    EXPECT_EQ(made, 1);
    ASSERT_EQ(mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(mdiArea()->subWindowList().first()->widget(), WindowRegistry::openInstance("frmDept"));

    // Once closed, the next choice loads a fresh window.
    mdiArea()->subWindowList().first()->close();
    // Closing the subwindow only schedules its deletion. No event loop runs here to carry it out,
    // so the deferred deletes are sent by hand; until then the old window would still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::openInstance("frmDept"), nullptr);
    choose("mnuDeptDesc");
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(msgs.seen().isEmpty());
}

TEST_F(MenuFixture, FailingCommandEndsQuietly)
{
    // The command fails after it has set the hourglass, so the cleanup has to come from whoever
    // runs the command. The exception must also be caught there, as Qt does not support throwing
    // through a signal.
    WindowRegistry::setMenuCommand("mnuDeptDesc", [] {
        setHourglassPointer();
        throw std::runtime_error("broken");
    });
    int ran = 0;
    WindowRegistry::setMenuCommand("mnuObjectives", [&ran] { ++ran; });
    menus->showModelMenus();
    choose("mnuDeptDesc");
    // The failure is not reported to the user: no message box appears, and choose() returns
    // normally.
    EXPECT_TRUE(msgs.seen().isEmpty());
    // The error ends that command only: the pointer is back and the next command runs.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A different item is chosen after the failure, to show that the error left nothing behind
    // that blocks later commands.
    choose("mnuObjectives");
    EXPECT_EQ(ran, 1);
}
