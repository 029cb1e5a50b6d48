/*
 * Makes the resource windows known by name and ties the menu and pop-up commands to them.
 * RegisterResourceCommands is the entry point; the functions above it are handlers it hands over,
 * and they run later, when a command is chosen. The handlers that act on one resource read it from
 * the shared handle session().rsResources, so what they open depends on the row that handle stands
 * on at that moment. A handler that finds no usable resource returns without opening anything.
 */
#include "resources/resourceregistration.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"
#include "resources/frmdeptsupp.h"
#include "resources/frmresource.h"
#include "resources/frmresourcecosts.h"
#include "resources/frmresourceinventory.h"
#include "resources/frmresourceorphan.h"
#include "resources/frmresourceprint.h"
#include "resources/frmresourcequalifications.h"
#include "resources/frmresourcescorecard.h"
#include "resources/frmresourceshow.h"
#include "resources/frmresourceskills.h"
#include "resources/frmresourcetask.h"
#include "resources/resourcereports.h"

#include <QWidget>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

const QString kScoreCardFault = QStringLiteral(
    "There was an error loading Resource Score Card Screen!  If fault persists please contact Halvern Software (+44 "
    "(0)1632 960778)");

// The resource on whose row the pop-up left rsResources, as stored; a null text when the handle
// stands on no live row or the description is Null.
QString currentResource()
{
    RecordHandle &rs = session().rsResources;
    // The row is tested before its description is read, so a handle standing on no live row gives
    // the null text that callers take as "no resource".
    if (!isLiveRow(rs))
        return QString();
    const QVariant description = rs.value("res_desc");
    return description.isNull() ? QString() : description.toString();
}

// A guarded resource window: only for a live row with a description; errors end it quietly.
void resourceWindow(const QString &item, const QString &form)
{
    // The form name is captured by value because the handler runs after this call has returned and
    // its parameters are gone.
    R::setMenuCommand(item, Kind::Window,
                      [form] {
                          try {
                              // Read when the command runs, not when it is registered, so the
                              // window follows the row the pop-up was opened on.
                              const QString resource = currentResource();
                              // The test is for a null text, not an empty one, and the title is
                              // passed on as stored, without trimming.
                              if (!resource.isNull())
                                  openDetailWindow(form, {resource, "Records"});
                          } catch (const std::exception &) {
                          }
                      },
                      {form});
}

// Shared by two menu items: the Resources menu passes true and needs at least one resource, the
// Performance Indicators menu passes false and opens the window without that test.
void resourceScoreCard(bool needsResources)
{
    try {
        RecordHandle &rs = session().rsResources;
        // The handle is asked whether it is open first, so a closed one is not asked for its
        // count.
        if (needsResources && (!rs.isOpen() || rs.recordCount() <= 0)) {
            tellUser(kAppTitle, "You cannot view resource scorecards until you have created Resource Definitions!",
                     MessageIcon::Information);
            return;
        }
        R::openWindow("frmResourceScoreCard");
    } catch (const std::exception &) {
        tellUser("Travonel", kScoreCardFault, MessageIcon::Information);
    }
}

// The resource window, on the first resource; when its shared instance cannot be had, a window of
// its own instead.
void resources()
{
    setDefaultMousePointer();
    try {
        RecordHandle &rs = session().rsResources;
        // An empty set is not moved, as it has no first row; the window is opened all the same.
        if (rs.recordCount() > 0)
            rs.moveFirst();
        R::openWindow("frmResource");
    } catch (const std::exception &) {
        // The second attempt has its own try, so a failure here too still reaches the pointer
        // reset at the end.
        try {
            if (QWidget *window = R::newWindow("frmResource"))
                R::showWindow(window);
        } catch (const std::exception &) {
        }
    }
    setDefaultMousePointer();
}

// Asks for more than the other pop-up windows do: the set must be open, hold rows and stand on one
// of them, and the title must not be the placeholder "?".
void resourceReports()
{
    try {
        RecordHandle &rs = session().rsResources;
        if (!rs.isOpen() || rs.recordCount() <= 0 || rs.bof() || rs.eof())
            return;
        const QString resource = currentResource();
        // Trimmed for this comparison only: " ? " is refused just as "?" is, while an accepted
        // title goes to the window as stored.
        if (resource.isNull() || trimSpaces(resource) == QLatin1String("?"))
            return;
        openDetailWindow("frmResourcePrint", {resource});
    } catch (const std::exception &) {
    }
}

void resourceImages()
{
    const QString resource = currentResource();
    if (resource.isNull())
        return;
    // The module gets its subject by name, not by row, and both arguments are trimmed before they
    // are handed over.
    tryRunModule(ModuleId::ImageLibrary,
                 {{"DataPath", trimSpaces(RefreshDataPath())}, {"SubjectName", trimSpaces(resource)}}, "ShowImages");
}

} // namespace

// Registers the window factories first, then the commands that open them. The name strings are the
// only link between the two, so a window renamed here must be renamed in its commands and handlers
// as well.
void RegisterResourceCommands()
{
    // A factory makes its window only when it is called; nothing is built at registration.
    R::registerWindow("frmResource", [] { return new frmResource; });
    R::registerWindow("frmDeptSupp", [] { return new frmDeptSupp; });
    R::registerWindow("frmResourceOrphan", [] { return new frmResourceOrphan; });
    R::registerWindow("frmResCatalogue", [] { return new frmResCatalogue; });
    R::registerWindow("frmResourcePrint", [] { return new frmResourcePrint; });
    R::registerWindow("frmResourceTask", [] { return new frmResourceTask; });
    R::registerWindow("frmResourceScoreCard", [] { return new frmResourceScoreCard; });
    R::registerWindow("frmResourceShow", [] { return new frmResourceShow; });
    R::registerWindow("frmResourceInventory", [] { return new frmResourceInventory; });
    R::registerWindow("frmResourceCosts", [] { return new frmResourceCosts; });
    R::registerWindow("frmResourceQualifications", [] { return new frmResourceQualifications; });
    R::registerWindow("frmResourceSpecialSkills", [] { return new frmResourceSpecialSkills; });
    RegisterResourceReportSections();

    // Resources menu
    R::setMenuCommand("mnuResourceScoreCard", Kind::Window, [] { resourceScoreCard(true); }, {"frmResourceScoreCard"});
    // The item names do not follow the windows: mnuDeptSupp opens frmResource through resources(),
    // while frmDeptSupp belongs to mnuResourceSupport below.
    R::setMenuCommand("mnuDeptSupp", Kind::Window, resources, {"frmResource"});
    setMenuWindowOrTell("mnuResourceSupport", "frmDeptSupp",
                        "There was an error loading Resource Screen!  If fault persists please contact Halvern "
                        "Software (+44 (0)1632 960778)",
                        MessageIcon::Information);
    // A module command, so no window name is given with it; the pointer is reset once the call has
    // returned.
    R::setMenuCommand("mnuStores", Kind::Module, [] {
        tryRunModule(ModuleId::Stores, {{"DataPath", RefreshDataPath()}}, "ShowStores");
        setDefaultMousePointer();
    });

    // Performance Indicators and Reports menus
    R::setMenuCommand("mnuKPIResourceCard", Kind::Window, [] { resourceScoreCard(false); }, {"frmResourceScoreCard"});
    R::setMenuWindow("mnuResourceCatalogue", "frmResCatalogue");
    R::setMenuWindow("mnuOrphanResources", "frmResourceOrphan");

    // Resource pop-up
    resourceWindow("mnuResDescPop", "frmResourceShow");
    resourceWindow("mnuResourceCosts", "frmResourceCosts");
    resourceWindow("mnuResourceQualifications", "frmResourceQualifications");
    resourceWindow("mnuResourceSpecialSkills", "frmResourceSpecialSkills");
    // Opens the same window as the two score card commands above, but for the resource of the
    // current row, which is passed as its argument.
    resourceWindow("mnuResourceIndicators", "frmResourceScoreCard");
    resourceWindow("mnuInventoryInformation", "frmResourceInventory");
    R::setMenuCommand("mnuResourceReports", Kind::Window, resourceReports, {"frmResourcePrint"});
    R::setMenuCommand("mnuResourceImages", Kind::Module, resourceImages);
}

} // namespace zerv
