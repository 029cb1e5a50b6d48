#pragma once

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <span>

class QAction;
class QMainWindow;
class QMenu;

namespace zerv {

// One entry of the main window's menu tree. An entry that is another's parent is a submenu; a
// caption "-" is a separator; "&" marks the access key. Pop-up roots start hidden, and so do items
// that stand only while a pad shows what they act on.
struct MenuEntry
{
    const char *name;     // control name: the object name of its QAction (and QMenu)
    const char *caption;  // as stored, trailing blanks included
    const char *shortcut; // portable key sequence text, or nullptr
    const char *parent;   // nullptr for a menu of the menu bar
    bool hidden;
};

// The whole tree in design order.
std::span<const MenuEntry> mainMenuTable();

// The main window's menu bar built from the table. Every QAction and QMenu carries the entry's name
// as its object name. Choosing a command item runs what the window registry has for it.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    // Builds the tree into the window's menu bar and makes this the program's main menus.
    explicit MainMenus(QMainWindow *window);
    ~MainMenus() override;

    // The main menus in use (nullptr before the main window has built them).
    static MainMenus *current();

    QMainWindow *window() const { return m_window; }
    // The entry's action (for a submenu its menu action); nullptr for an unknown name.
    QAction *action(const QString &name) const;
    // The submenu of that name; nullptr for a command item, a separator or an unknown name.
    QMenu *menu(const QString &name) const;
    QStringList names() const { return m_order; }

    // The menu state of an open model and of none (module MenuChanges). Neither reports anything:
    // an item that cannot be changed is passed over and the other changes still apply.
    void showModelMenus();
    void hideModelMenus();

    // True when the item can be chosen now: it and every menu above it are visible and enabled, up
    // to the menu bar or up to the pop-up root that holds it.
    bool isReachable(const QString &name) const;

private:
    void build();
    void choose(const QString &name);

    QPointer<QMainWindow> m_window;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QString> m_parents;
    QStringList m_popupRoots;
    QStringList m_order;
};

// Items that have no command of their own: choosing them does nothing.
bool isItemWithoutCommand(const QString &name);

// The standard-screens command: saves Data/ViewStandardScreens from the item's caption, then
// reapplies the menu state.
void SwitchStandardScreens();

} // namespace zerv
