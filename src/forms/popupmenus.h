#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace zerv {

// Pop-up menus on the current selection. Each routine checks that the record exists and is not
// marked deleted, leaves its shared record handle on the row, makes it the current selection and
// pops up the main window's menu for that kind at the mouse. It returns after the menu has closed
// and the chosen command has run. key is the text the caller shows, used as given; window is the
// caller. A closed record handle throws DbError to the caller.
void ShowDeptPopup(const QString &key, QWidget *window);     // rsDepartments "title", mnuEntity
void ShowKPIPopup(const QString &key, QWidget *window);      // rsKPIs "name", mnuKPIS
void ShowProcessPopup(const QString &key, QWidget *window);  // rsProcess "process_name", mnuProcessPop
void ShowResourcePopup(const QString &key, QWidget *window); // rsResources "description", mnuResourcePop
void ShowCustomerPopup(const QString &key, QWidget *window); // rsCustomer "customer", mnuCustomerPop

// Pops up one of the main window's menus (by its name) at the mouse, synchronously. Windows that
// show a pop-up menu themselves set the selection first, as the routines above do.
void PopupMainMenu(const QString &menuName, QWidget *window);
// One of the main window's menus by its name; nullptr when there is none (or no main window).
QMenu *FindMainMenu(const QString &menuName);

// The one department every item of the department pop-up works on. Whenever mnuEntity shows,
// strSelectedDept is set to the department on whose row rsDepartments stands (cleared when it
// stands on none), so the items that read strSelectedDept and those that read the current row agree.
void SyncSelectedDeptWithRow();

// How the main window's menus are found by name; the main window installs it (none: no menu pops up).
void setMainMenuFinder(std::function<QMenu *(const QString &menuName)> finder);

// Replaces how a menu pops up (tests): the handler runs instead of the menu, synchronously.
// An empty function restores the real pop-up.
void setPopupHandler(std::function<void(QMenu *menu, QWidget *window)> handler);

} // namespace zerv
