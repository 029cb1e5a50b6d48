/*
 * Makes the department windows known by name and ties menu items to them. Each window name is
 * registered with a function that creates it, and the menu commands later ask the registry for a
 * window by that same name, so the two spellings must agree. The pop-up's commands work on the row
 * where the session's rsDepartments stands: they read its title, hand it to the new window and
 * then show the window. Failures inside these commands end in a warning box instead of leaving the
 * menu handler.
 */
#include "organisation/deptregistration.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/recordtarget.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "organisation/deptreports.h"
#include "organisation/frmdept.h"
#include "organisation/frmdeptcolour.h"
#include "organisation/frmdeptleague.h"
#include "organisation/frmdeptlists.h"
#include "organisation/frmdeptnotes.h"
#include "organisation/frmdeptobjshow.h"
#include "organisation/frmdeptprint.h"
#include "organisation/frmdeptviews.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

// The pointer is put back before the box opens, since the box waits for the user.
void warn(const QString &text)
{
    setDefaultMousePointer();
    messageBox(QStringLiteral("Travonel"), text, MessageButtons::Ok, MessageIcon::Warning);
}

// The title of the department on whose row rsDepartments stands; throws when it stands on none.
QString currentTitle()
{
    // Both conditions are tested before the title is read, so a closed handle and one without a
    // row give the same DbError. Inside openView and the colour command that error becomes the
    // item's own warning.
    RecordHandle &rs = session().rsDepartments;
    if (!rs.isOpen() || !rs.hasCurrentRow())
        throw DbError(QStringLiteral("No department is selected."), DbError::NoCurrentRow);
    return rs.text("dept_title");
}

// A new view for the department, given its data and shown; a failure shows the item's text.
// Without a live department under the pop-up nothing opens and nothing is said.
void openView(const QString &form, const std::function<void(QWidget *, const QString &)> &setData,
              const QString &failure)
{
    if (!isLiveRow(session().rsDepartments))
        return;
    try {
        const QString title = currentTitle();
        // A name the registry answers with null ends the command without a message; only an
        // exception reaches the warning.
        QWidget *window = WindowRegistry::newWindow(form);
        if (!window)
            return;
        // The data goes in before the window is shown, so it never appears without its department.
        // If handing it over throws, the window is not shown.
        setData(window, title);
        WindowRegistry::showWindow(window);
    } catch (const std::exception &) {
        warn(failure);
    }
}

// Matches the setData signature of openView, for the windows that take the department title both
// as the record and as the second text.
void setTwice(QWidget *window, const QString &title)
{
    handRecord(window, title, title);
}

} // namespace

// Each entry only stores a way to make the window; the lambda creates a new one when it is run.
// The commands below find their windows under these names, so a name changed here must be changed
// there too.
void RegisterDepartmentWindows()
{
    WindowRegistry::registerWindow("frmDept", [] { return new frmDept; });
    WindowRegistry::registerWindow("frmDeptShow", [] { return new frmDeptShow; });
    WindowRegistry::registerWindow("frmDeptSWOT", [] { return new frmDeptSWOT; });
    WindowRegistry::registerWindow("frmDeptPest", [] { return new frmDeptPest; });
    WindowRegistry::registerWindow("frmDeptAddress", [] { return new frmDeptAddress; });
    WindowRegistry::registerWindow("frmDeptColour", [] { return new frmDeptColour; });
    WindowRegistry::registerWindow("frmDeptObjShow", [] { return new frmDeptObjShow; });
    WindowRegistry::registerWindow("frmDeptProcess", [] { return new frmDeptProcess; });
    WindowRegistry::registerWindow("frmDeptResShow", [] { return new frmDeptResShow; });
    WindowRegistry::registerWindow("frmDeptStakeholder", [] { return new frmDeptStakeholder; });
    WindowRegistry::registerWindow("frmDeptKeyPeopleShow", [] { return new frmDeptKeyPeopleShow; });
    WindowRegistry::registerWindow("frmDeptProcessDescription", [] { return new frmDeptProcessDescription; });
    WindowRegistry::registerWindow("frmDeptSwimLaneNotes", [] { return new frmDeptSwimLaneNotes; });
    WindowRegistry::registerWindow("frmSWOTLeague", [] { return new frmSWOTLeague; });
    WindowRegistry::registerWindow("frmPESTLeague", [] { return new frmPESTLeague; });
    WindowRegistry::registerWindow("frmDeptOrphan", [] { return new frmDeptOrphan; });
    WindowRegistry::registerWindow("frmDeptPrint", [] { return new frmDeptPrint; });
    WindowRegistry::registerWindow("frmDeptCatalogue", [] { return new frmDeptCatalogue; });
    WindowRegistry::registerWindow("frmKeyPersonnelCatalogue", [] { return new frmKeyPersonnelCatalogue; });
    RegisterDeptReportSections();
    WindowRegistry::addMenuState(MenuStateRow::standardScreen("mnuDeptDesc"));

    constexpr auto Window = WindowRegistry::MenuKind::Window;
    // This item needs no current department, so it goes through openWindow and skips the live row
    // check and the title that the pop-up items depend on.
    WindowRegistry::setMenuCommand("mnuDeptDesc", Window,
                                   [] {
                                       try {
                                           WindowRegistry::openWindow("frmDept");
                                       } catch (const std::exception &) {
                                           warn("There was an error loading frmDept!  If fault persists please contact "
                                                + Support::onLocalPhone() + "!");
                                       }
                                   },
                                   {"frmDept"});
    WindowRegistry::setMenuCommand(
        "mnuMission", Window,
        [] {
            // A model without this setting counts as "True" and lets the window open. The
            // comparison is exact, so any other text, even "true", brings up the message and stops
            // before a window is made.
            if (Settings::value("Mission", "All", "True") != QLatin1String("True")) {
                messageBox(QStringLiteral("Travonel"),
                           QStringLiteral(
                               "Your model does not allow each department to have a separate Mission/Vision!"),
                           MessageButtons::Ok, MessageIcon::Information);
                return;
            }
            // The second text is the fixed word "Records" here, where the SWOT and PEST windows
            // get the title again. That is why this item has its own lambda instead of setTwice.
            openView(
                "frmDeptShow",
                [](QWidget *w, const QString &title) { handRecord(w, title, QStringLiteral("Records")); },
                "There was an error in mnuMission!  If fault persists pleasse contact your help Desk!");
        },
        {"frmDeptShow"});
    // openView does the live row check, the creation and the error handling; the item adds only
    // the form name, how the data is handed over and the warning text.
    WindowRegistry::setMenuCommand("mnuSWOT", Window,
                                   [] {
                                       openView(
                                           "frmDeptSWOT", setTwice,
                                           "There was an error loading frmDeptSWOT!  If fault persists please contact "
                                               + Support::bracketed() + "!");
                                   },
                                   {"frmDeptSWOT"});
    WindowRegistry::setMenuCommand("mnuPEST", Window,
                                   [] {
                                       openView(
                                           "frmDeptPest", setTwice,
                                           "There was an error loading frmDeptPest!  If fault persists please contact "
                                               + Support::bracketed() + "!");
                                   },
                                   {"frmDeptPest"});
    // Does the steps of openView by itself, because it differs in two of them: the title is
    // trimmed before it is handed over, and the window is shown directly instead of through
    // WindowRegistry::showWindow.
    WindowRegistry::setMenuCommand(
        "mnuDeptColour", Window,
        [] {
            // The same silent exit as in openView: without a live department the item does
            // nothing.
            if (!isLiveRow(session().rsDepartments))
                return;
            try {
                const QString title = trimSpaces(currentTitle());
                auto *window = WindowRegistry::newWindow("frmDeptColour");
                if (!window)
                    return;
                // Handed over before show(), so the window opens with its department already
                // known.
                handRecord(window, title);
                // A window of its own beside the main window, kept above it.
                window->show();
                // show() alone need not put the window in front or give it the keyboard, so both
                // are asked for once it is visible.
                window->raise();
                window->activateWindow();
            } catch (const std::exception &) {
                warn("There was an error loading frmDeptColour!  If fault persists please contact "
                     + Support::onLocalPhone() + "!");
            }
        },
        {"frmDeptColour"});
}

} // namespace zerv
