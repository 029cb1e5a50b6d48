/*
 * Finds a record by its key and pops up the matching main window menu. The Show routines follow
 * one path: check the count, seekKey, isLive, then PopupMainMenu. They differ in how they answer a
 * missing record and in what they write to the selection. The menu comes from the installed finder
 * and is shown by the installed handler, or by QMenu::exec when there is none. The seek moves the
 * session's shared handle, so the menu's commands find it on the chosen row.
 */
#include "forms/popupmenus.h"

#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/menupoint.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QMenu>

namespace zerv {

namespace {

std::function<void(QMenu *, QWidget *)> &popupHandler()
{
    // Built on first use and empty until set, so it can be reached during start-up whatever the
    // order of other statics.
    static std::function<void(QMenu *, QWidget *)> handler;
    return handler;
}

std::function<QMenu *(const QString &)> &menuFinder()
{
    static std::function<QMenu *(const QString &)> finder;
    return finder;
}

// A row marked "D", or with no record state at all, is not live; an empty state is.
bool isLive(const RecordHandle &handle)
{
    const QVariant state = handle.value("recstate");
    return state.isValid() && !state.isNull() && state.toString() != QLatin1String("D");
}

// Sets the index, moves first and seeks the key as given; true when a row was found.
bool seekKey(RecordHandle &handle, const QString &index, const QString &key)
{
    // The former index and row are not put back when the key is missing, so a failed lookup still
    // moves the shared handle.
    handle.setIndex(index);
    handle.moveFirst();
    handle.seek("=", key);
    return !handle.noMatch();
}

void popupMessage(const QString &text, MessageIcon icon, QWidget *window)
{
    messageBox("Travonel", text, MessageButtons::Ok, icon, window);
}

} // namespace

QMenu *FindMainMenu(const QString &menuName)
{
    return menuFinder() ? menuFinder()(menuName) : nullptr;
}

void PopupMainMenu(const QString &menuName, QWidget *window)
{
    // An empty std::function tests false; calling it without this test would throw
    // std::bad_function_call.
    QMenu *menu = menuFinder() ? menuFinder()(menuName) : nullptr;
    if (!menu)
        return;
    if (popupHandler()) {
        // The real pop-up announces itself before it shows; so does the stand-in.
        emit menu->aboutToShow();
        popupHandler()(menu, window);
        return;
    }
    // exec runs its own event loop until the menu closes, so the selection must be complete before
    // this call.
    menu->exec(popupMenuPoint());
}

void SyncSelectedDeptWithRow()
{
    RecordHandle &departments = session().rsDepartments;
    // Stays empty unless a title is read, so a closed handle, no current row and a read that
    // throws all clear the selection.
    QString title;
    try {
        if (departments.isOpen() && departments.hasCurrentRow())
            title = departments.text("dept_title");
    } catch (...) {
    }
    selection().strSelectedDept = title;
}

void ShowDeptPopup(const QString &key, QWidget *window)
{
    RecordHandle &departments = session().rsDepartments;
    if (departments.recordCount() <= 0) {
        popupMessage("Please save the process model to the database before interrogating it!", MessageIcon::Information,
                     window);
        return;
    }
    if (!seekKey(departments, "title", key)) {
        popupMessage("Please save your model to the database before interrogating it!", MessageIcon::Information,
                     window);
        return;
    }
    // A row that is found but not live ends without a message, unlike a missing one.
    if (!isLive(departments))
        return;
    // Read from the row, as in SyncSelectedDeptWithRow, so both store the same text. The KPI and
    // process routines store key as given.
    selection().strSelectedDept = departments.text("dept_title");
    PopupMainMenu("mnuEntity", window);
}

void ShowKPIPopup(const QString &key, QWidget *window)
{
    RecordHandle &kpis = session().rsKPIs;
    // The seek is skipped for an empty table; that case and a missing key both fall through to the
    // message at the end.
    if (kpis.recordCount() > 0 && seekKey(kpis, "name", key)) {
        if (!isLive(kpis))
            return;
        selection().strSelectedKPI = key;
        PopupMainMenu("mnuKPIS", window);
        return;
    }
    // Only the message trims the key: " Sales " is sought with its blanks but named as "Sales".
    popupMessage(trimSpaces(key) + " is not in the database, please save this scorecard!", MessageIcon::Information,
                 window);
}

void ShowProcessPopup(const QString &key, QWidget *window)
{
    RecordHandle &processes = session().rsProcess;
    if (processes.recordCount() > 0 && seekKey(processes, "process_name", key)) {
        if (!isLive(processes))
            return;
        selection().strSelectedProcess = key;
        PopupMainMenu("mnuProcessPop", window);
        return;
    }
    popupMessage("Please save your model to the database before interrogating it!", MessageIcon::Warning, window);
}

void ShowResourcePopup(const QString &key, QWidget *window)
{
    RecordHandle &resources = session().rsResources;
    // An empty table ends silently, while a key missing from a filled one is announced.
    if (resources.recordCount() <= 0)
        return;
    if (!seekKey(resources, "description", key)) {
        popupMessage("No data available for selected Resource!", MessageIcon::Information, window);
        return;
    }
    // Nothing is written to selection() here; the row on which rsResources now stands marks the
    // record.
    if (isLive(resources))
        PopupMainMenu("mnuResourcePop", window);
}

void ShowCustomerPopup(const QString &key, QWidget *window)
{
    RecordHandle &customers = session().rsCustomer;
    if (customers.recordCount() <= 0)
        return;
    if (!seekKey(customers, "customer", key)) {
        popupMessage("No data available for selected Customer!", MessageIcon::Information, window);
        return;
    }
    // As for resources, the customer is marked only by the handle's row, which must not move
    // before the menu opens.
    if (isLive(customers))
        PopupMainMenu("mnuCustomerPop", window);
}

void setPopupHandler(std::function<void(QMenu *, QWidget *)> handler)
{
    popupHandler() = std::move(handler);
}

void setMainMenuFinder(std::function<QMenu *(const QString &)> finder)
{
    // Serves both FindMainMenu and PopupMainMenu, so whatever the finder captures must stay valid
    // until another replaces it.
    menuFinder() = std::move(finder);
}

} // namespace zerv
