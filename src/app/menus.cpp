/*
 * Builds the main window's menus from the entry table and keeps their state in step with the open
 * model. One pass over the table fills the lookups by name that the other methods work on. A
 * triggered item goes through choose, which asks isReachable before the window registry runs its
 * command. showModelMenus applies its changes as an ordered series in which later steps override
 * earlier ones, drawing on rows from here and from the registry. The most recently built MainMenus
 * is the current one, which SwitchStandardScreens uses.
 */
#include "app/menus.h"

#include "forms/formtext.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/translation.h"
#include "forms/windowregistry.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace zerv {

namespace {

// Returns a reference to the static pointer, so the constructor and destructor can assign through
// it.
MainMenus *&currentMenus()
{
    static MainMenus *menus = nullptr;
    return menus;
}

// Entries without any command besides separators and submenus.
const QSet<QString> &itemsWithoutCommand()
{
    // build leaves these items unconnected, and menuCoverage leaves them out of its lines.
    static const QSet<QString> items{"mnuWindowCascade", "mnuTile", "mnuResourceMRP", "mnuStakeholderPopDesc",
                                     "mnuPurposePopDesc"};
    return items;
}

// The menu-state rows of the items whose subsystems add none of their own, in the order applied.
const QList<MenuStateRow> &centralMenuStates()
{
    // Built once, on first use. Row order matters within a step, and an item may have rows in
    // several steps.
    static const QList<MenuStateRow> rows = [] {
        QList<MenuStateRow> r;
        auto modules = [&r](MenuStateStep step, ModuleId module, const QStringList &items, bool visibleOnly = false) {
            for (const QString &item : items)
                r.append(MenuStateRow::forModule(item, step, module, visibleOnly));
        };
        const auto first = MenuStateStep::ModulesFirst;
        modules(first, ModuleId::Finance, {"mnuBudgetBreakdown", "mnuFundingStructure", "mnuBudgetManagement"});
        modules(first, ModuleId::DataImport, {"mnuAppendData"});
        modules(first, ModuleId::KeyPersonnel,
                {"mnuKeyPersonnel", "mnuKeyPersonnelCatalogue", "mnuDeptStaffList", "mnuStaffAppraisalTools"});
        modules(first, ModuleId::SoftMeasures, {"mnuDashboard", "mnuIndicatorReportProgramme"});
        // The final true makes the row visible-only: the module's absence hides this item but
        // leaves its enabled state alone.
        modules(first, ModuleId::UserStatus, {"mnuAllocatePermission"}, true);
        modules(first, ModuleId::DepartmentGroups, {"mnuGroups", "mnuDeptGrooup"});
        modules(first, ModuleId::ActivityCosting, {"mnuWorkBreakDown", "mnuProcessABC"});
        for (const char *item :
             {"mnuCommittees", "mnuObjectives", "mnuDeptStakeHolder", "mnuProcessDesc", "mnuProcessReviewForecast",
              "mnuCustomer", "mnuDeptSupp", "mnuResourceSupport", "mnuIndDesc", "mnuIndSupp", "mnuAnalysisGroup"})
            r.append(MenuStateRow::standardScreen(QString::fromLatin1(item)));
        const auto second = MenuStateStep::ModulesSecond;
        modules(second, ModuleId::ISIT, {"mnuISIT"});
        // This item is among the standard screens too. The second pass runs after them, so the
        // module decides: without it the item is hidden even when standard screens are shown, and
        // with it the item appears even when they are hidden.
        modules(second, ModuleId::Stakeholder, {"mnuDeptStakeHolder"});
        modules(second, ModuleId::Stores, {"mnuStores"});
        modules(second, ModuleId::Concept, {"mnuConceptModel"});
        return r;
    }();
    return rows;
}

// The central rows, then those the subsystems added, of one step.
QList<MenuStateRow> menuStatesOf(MenuStateStep step)
{
    // Where two rows of one step name the same item, the later wins, so a subsystem's row
    // overrides a central one. The registry is asked at each call, so rows added since the last
    // one count.
    QList<MenuStateRow> rows;
    for (const QList<MenuStateRow> &list : {centralMenuStates(), WindowRegistry::menuStates()}) {
        for (const MenuStateRow &row : list) {
            if (row.step == step)
                rows.append(row);
        }
    }
    return rows;
}

} // namespace

bool isItemWithoutCommand(const QString &name)
{
    return itemsWithoutCommand().contains(name);
}

MainMenus::MainMenus(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
    // Must come first: the lookup of mnuEntity below finds nothing until the tree is built.
    build();
    if (QMenu *entity = menu("mnuEntity"))
        connect(entity, &QMenu::aboutToShow, this, &SyncSelectedDeptWithRow);
    // A later instance takes over both this pointer and the finder.
    currentMenus() = this;
    setMainMenuFinder([this](const QString &name) { return menu(name); });
}

MainMenus::~MainMenus()
{
    // Clears the pointer and the finder only while they are still this object's. If a second
    // MainMenus was built before the first is destroyed, the second stays in use. Without the
    // reset the finder would keep a dangling this.
    if (currentMenus() == this) {
        currentMenus() = nullptr;
        setMainMenuFinder({});
    }
}

MainMenus *MainMenus::current()
{
    return currentMenus();
}

void MainMenus::build()
{
    // Collected in a pass of its own, because an entry is a submenu only by being named as a
    // parent, which happens further down the table.
    QSet<QString> parents;
    for (const MenuEntry &entry : mainMenuTable()) {
        if (entry.parent)
            parents.insert(QString::fromLatin1(entry.parent));
    }

    QMenuBar *bar = m_window->menuBar();
    for (const MenuEntry &entry : mainMenuTable()) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromLatin1(entry.caption);
        // Finds the parent only if its entry came earlier, so the table must list each submenu
        // before its children. The assertion checks this in debug builds only.
        QMenu *parentMenu = entry.parent ? m_menus.value(QString::fromLatin1(entry.parent)) : nullptr;
        Q_ASSERT(!entry.parent || parentMenu);

        QAction *action = nullptr;
        if (parents.contains(name)) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            // Separators and command items need a parent; only submenus can stand directly on the
            // menu bar.
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu->addAction(caption);
            if (entry.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
            if (!isItemWithoutCommand(name))
                connect(action, &QAction::triggered, this, [this, name] { choose(name); });
        }
        action->setObjectName(name);
        // Each hidden entry is recorded as a root, be it a menu or a single item, and isReachable
        // stops climbing there.
        if (entry.hidden) {
            action->setVisible(false);
            m_popupRoots.append(name);
        }
        // Menu bar entries get no record here; the empty name that a lookup then returns ends the
        // climb in isReachable.
        if (entry.parent)
            m_parents.insert(name, QString::fromLatin1(entry.parent));
        m_actions.insert(name, action);
        // Keeps the table order for names(), since a QHash has none.
        m_order.append(name);
    }
}

QAction *MainMenus::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *MainMenus::menu(const QString &name) const
{
    return m_menus.value(name);
}

// Tests the item itself, then climbs through m_parents one menu at a time. An item that is itself
// a recorded root needs only its own test, as the loop is never entered.
bool MainMenus::isReachable(const QString &name) const
{
    QAction *item = action(name);
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    // A pop-up menu is shown by its window, whatever the state of the menus around it.
    for (QString above = name; !m_popupRoots.contains(above);) {
        above = m_parents.value(above);
        if (above.isEmpty())
            return true;
        // The root's own visibility is not tested, because roots start hidden.
        if (m_popupRoots.contains(above))
            return true;
        QAction *menuAction = action(above);
        if (!menuAction->isVisible() || !menuAction->isEnabled())
            return false;
    }
    return true;
}

void MainMenus::choose(const QString &name)
{
    // A shortcut reaches an item also while its menu is hidden or greyed out; the user could not
    // choose it there, so neither does the key.
    if (!isReachable(name))
        return;
    WindowRegistry::runMenuCommand(name);
}

// Order matters throughout: mnuAuditTrail, for example, is shown in step 5 and hidden again in
// step 6 unless its setting is "True". Each run sets the states afresh, so it can be repeated
// after a setting changes.
void MainMenus::showModelMenus()
{
    LibraryScope modules;
    auto setVisible = [this](const QStringList &names, bool visible) {
        for (const QString &name : names) {
            if (QAction *item = action(name))
                item->setVisible(visible);
        }
    };
    auto setEnabled = [this](const QStringList &names, bool enabled) {
        for (const QString &name : names) {
            if (QAction *item = action(name))
                item->setEnabled(enabled);
        }
    };
    auto setCaption = [this](const QString &name, const QString &caption) {
        if (QAction *item = action(name))
            item->setText(caption);
    };
    auto applyModules = [&](MenuStateStep step) {
        for (const MenuStateRow &row : menuStatesOf(step)) {
            // A row without a module counts as absent, so its item is hidden.
            const bool present = row.module && ModulePresent(*row.module);
            setVisible({row.item}, present);
            if (!row.visibleOnly)
                setEnabled({row.item}, present);
            // Finance brings the Tools menu back if an earlier row hid it; a later row can still
            // hide it.
            if (present && row.module == ModuleId::Finance) {
                setEnabled({"mnuTools"}, true);
                setVisible({"mnuTools"}, true);
            }
        }
    };
    QStringList standardScreenItems;
    for (const MenuStateRow &row : menuStatesOf(MenuStateStep::StandardScreens))
        standardScreenItems.append(row.item);

    // 1. Captions in the user's language variant, before the captions set below.
    try {
        // A failure is swallowed so that the steps below still run.
        TranslateFormCaptions(m_window);
    } catch (...) {
    }
    // 2, 3. The model menus; File, Decision Support and Help are never changed.
    setEnabled({"mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuIndicatorS", "mnuReport", "mnuWindow"}, true);
    // mnuMainResource and mnuStategyMaps are only shown, not enabled; hideModelMenus likewise
    // never disables them. mnuTools is enabled in step 7.
    setVisible({"mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuIndicatorS", "mnuMainResource", "mnuStategyMaps",
                "mnuTools", "mnuReport", "mnuWindow"},
               true);
    // 4. The referral captions.
    setCaption("mnuKeyDocOne", Settings::value("Referals", "Charter", "Organisation Charter"));
    setCaption("mnuVisionStatement", Settings::value("Referals", "Vision", "Vision Statement"));
    setCaption("mnuMissionStatement", Settings::value("Referals", "Mission", "Mission Statement"));
    // 5. Model files and maintenance.
    const QStringList fileItems{"mnuWindow",
                                "mnuFileOpen",
                                "mnuMaintainModel",
                                "mnuAuditTrail",
                                "mnuDataImportandExport",
                                "mnuSystemConfiguration"};
    setVisible(fileItems, true);
    setEnabled(fileItems, true);
    // 6. The audit trail only when the setting says exactly "True".
    const bool auditTrail = Settings::value("Data", "ViewAuditTrail", "False") == QLatin1String("True");
    // One setting governs both items. The comparison is case-sensitive, so "true" hides and
    // disables them.
    setVisible({"mnuAuditTrail", "mnuDataImportandExport"}, auditTrail);
    setEnabled({"mnuAuditTrail", "mnuDataImportandExport"}, auditTrail);
    // 7.
    setVisible({"mnuTools", "mnuLanguage"}, true);
    setEnabled({"mnuTools", "mnuLanguage"}, true);
    // 8.
    applyModules(MenuStateStep::ModulesFirst);
    // 9. Standard screens: only the exact value "False" hides them. Never changes Enabled.
    if (Settings::value("Data", "ViewStandardScreens", "True") == QLatin1String("False")) {
        // The caption names what choosing the item will do next. SwitchStandardScreens compares it
        // with this exact text, so the two must change together.
        setCaption("mnuStandardScreens", "Show Standard Screens");
        setVisible(standardScreenItems, false);
        // Comes after the list is hidden, so these two stay visible even if a row names them. It
        // also undoes step 8 hiding mnuGroups when its module is absent, though the item stays
        // disabled.
        setVisible({"mnuProcessStatus", "mnuGroups"}, true);
    } else {
        setCaption("mnuStandardScreens", "Hide Standard Screens");
        setVisible(standardScreenItems, true);
        setVisible({"mnuProcessStatus", "mnuGroups"}, true);
    }
    // 10.
    applyModules(MenuStateStep::ModulesSecond);
}

// Leaves captions and the other file items of step 5 as they are; showModelMenus restores what is
// changed here.
void MainMenus::hideModelMenus()
{
    for (const char *name : {"mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuIndicatorS", "mnuReport", "mnuWindow"}) {
        if (QAction *item = action(name))
            item->setEnabled(false);
    }
    // Three more menus than above: these are hidden but keep their enabled state. Their shortcuts
    // still do nothing, since isReachable also tests visibility.
    for (const char *name : {"mnuKeyDocuments", "mnuDept", "mnuProcess", "mnuIndicatorS", "mnuMainResource",
                             "mnuStategyMaps", "mnuTools", "mnuReport", "mnuWindow"}) {
        if (QAction *item = action(name))
            item->setVisible(false);
    }
}

void SwitchStandardScreens()
{
    MainMenus *menus = MainMenus::current();
    if (!menus)
        return;
    try {
        QAction *item = menus->action("mnuStandardScreens");
        // The caption serves as the current state: "Show Standard Screens" saves "True", after
        // which step 9 sets the "Hide" caption. A missing item or other caption saves "False".
        // Trimming lets a caption with stored blanks match.
        const bool show = item && trimSpaces(item->text()) == QLatin1String("Show Standard Screens");
        // Saved before the menus are reapplied, because showModelMenus reads this setting. If
        // saving throws, the menus stay as they were.
        Settings::setValue("Data", "ViewStandardScreens", show ? "True" : "False");
        menus->showModelMenus();
    } catch (...) {
    }
}

} // namespace zerv
