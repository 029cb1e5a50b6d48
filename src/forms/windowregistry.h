#pragma once

#include "forms/modules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace zerv {

// When the main menus show an item while a model is open, beyond the state of its menu. The main
// menus apply the rows in three steps, a later step winning for the same item: the module rows of
// the first step, then the standard screens, then the module rows of the second step.
enum class MenuStateStep {
    ModulesFirst,
    StandardScreens, // shown only while the standard screens are; Enabled is left alone
    ModulesSecond,
};

struct MenuStateRow
{
    QString item;
    MenuStateStep step = MenuStateStep::StandardScreens;
    // Module steps: shown and enabled only while the module's library is in the program folder.
    std::optional<ModuleId> module;
    bool visibleOnly = false; // a module row that leaves Enabled alone

    static MenuStateRow standardScreen(const QString &item)
    {
        return {item, MenuStateStep::StandardScreens, std::nullopt, false};
    }
    static MenuStateRow forModule(const QString &item, MenuStateStep step, ModuleId module, bool visibleOnly = false)
    {
        return {item, step, module, visibleOnly};
    }
};

// The windows of the subsystems by their form names ("frmDept"), the command of every item of the
// main window's menus and the menu-state rows of those items. Each subsystem registers its windows,
// wires its menu items and adds its rows once, from its own registration routine, which
// RegisterSubsystemWindows (app) calls; an item nobody has wired shows the "not coded" message.
//
//   WindowRegistry::registerWindow("frmDept", [] { return new DeptWindow; });
//   WindowRegistry::setMenuWindow("mnuDeptDesc", "frmDept");             // open window
//   WindowRegistry::setMenuCommand("mnuKPIDesc", [] { ... newWindow("frmKPITitleShow") ... });
//   WindowRegistry::addMenuState(MenuStateRow::standardScreen("mnuDeptDesc"));
class WindowRegistry
{
public:
    using Factory = std::function<QWidget *()>;
    using Command = std::function<void()>;

    // What a menu item's command does: opens windows, runs a routine of its own, or runs one of
    // the optional modules.
    enum class MenuKind { Window, Command, Module };
    // What the item does today: a command that opens a window not yet registered still waits,
    // as does an item nobody has wired.
    enum class Coverage { Window, Command, Module, Waits };

    static void registerWindow(const QString &formName, Factory factory);
    static bool isRegistered(const QString &formName);
    // The form names of every registered window, sorted.
    static QStringList registeredWindows();

    // The "open window" pattern: the window's one shared instance, created on first use, shown
    // non-modally and brought to the front. An unregistered window shows the "not coded" message
    // and gives nullptr. What the factory throws goes to the caller.
    static QWidget *openWindow(const QString &formName);
    // The shared instance while it is open, else nullptr.
    static QWidget *openInstance(const QString &formName);
    // The "open new window" and "open detail window" patterns: a fresh instance on every call, not
    // yet shown (the caller hands it its data, then calls showWindow). Unregistered: the "not coded"
    // message and nullptr.
    static QWidget *newWindow(const QString &formName);
    // Shows a window non-modally as a child window of the main window.
    static void showWindow(QWidget *window);
    // How showWindow places a window; the main window installs its own. Without one a window is
    // shown on its own.
    static void setWindowHost(std::function<void(QWidget *)> host);
    // Puts a window into the area as a child window (not yet shown) that goes with it: when the
    // window closes itself (its Quit or Close) or is deleted, the child window closes too.
    static QMdiSubWindow *addChildWindow(QMdiArea *area, QWidget *window);

    // Wires a menu item; a later call replaces an earlier one. forms names the windows the command
    // may open (by form name); while one of them is not registered the item counts as waiting.
    static void setMenuCommand(const QString &itemName, MenuKind kind, Command command, const QStringList &forms = {});
    // A command of its own that opens no window.
    static void setMenuCommand(const QString &itemName, Command command);
    // Wires a menu item to the "open window" pattern for that form.
    static void setMenuWindow(const QString &itemName, const QString &formName);
    static bool hasMenuCommand(const QString &itemName);
    static Coverage menuCoverage(const QString &itemName);
    // Runs the item's command; an item without one shows the "not coded" message. Nothing escapes:
    // a command's uncaught error ends that command with the mouse pointer reset.
    static void runMenuCommand(const QString &itemName);

    // Adds a menu-state row; the main menus apply the rows in the order added within each step.
    static void addMenuState(const MenuStateRow &row);
    static QList<MenuStateRow> menuStates();

    // Forgets every registration, wiring and menu-state row and closes the shared instances (tests).
    static void reset();
};

} // namespace zerv
