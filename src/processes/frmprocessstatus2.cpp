/*
 * Fits the general status look-up window to process statuses. The constructor hands
 * StatusLookupWindow its record set, column headings, column widths and the query for the listed
 * processes, then sets the texts and the double click. The three overrides check, write and delete
 * a record through ProcessLookupStore, using the row id the window has on show. No SQL is run
 * here.
 */
#include "processes/frmprocessstatus2.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QLineEdit>

namespace zerv {

namespace {

const QString kBoxTitle = QStringLiteral("DELMOR 32 Bit");

} // namespace

frmProcessStatus2::frmProcessStatus2(QWidget *parent)
    : StatusLookupWindow(session().rsProcessStatus, QStringLiteral("frmProcessStatus2"),
                         {QStringLiteral("Process Name"), QString()}, ProcessLookupStore::StatusWidth,
                         &ProcessLookupStore::statusProcesses, parent)
{
    setWindowTitle(QStringLiteral("Process Status Look Up"));
    setTableStatus(QStringLiteral("Current Table: Process Status "));
    grdStatus->setPrintName(QStringLiteral("process"));
    setDeleteFailedText(QStringLiteral(
        "There was an error deleting displayed Process Status!  If fault persists please contact your Help Desk!"));
    setToolTips();
    // The edit state is passed as a function, so it is read when the box asks for it and not fixed
    // while the window is being built.
    InstallLongTextBox(txtDesc, [this] { return isEditing(); });
    openRowsOn(true, [this](const QString &process) { ShowProcessPopup(process, this); });
}

void frmProcessStatus2::setToolTips()
{
    // Buttons are looked up by object name, so a name here has to match the one the button was
    // made with.
    const auto b = [this](const char *name) -> QWidget * { return button(QString::fromLatin1(name)); };
    AttachBalloonTips({
        {b("cmdTop"), "Left click to move to first\nProcess Status record"},
        {b("cmdNext"), "Left click to move to next\nProcess Status record"},
        {b("cmdPrevious"), "Left click to move to\nprevious Process Status record"},
        {b("cmdBottom"), "Left click to move to\nlast Process Status record"},
        {b("cmdQuit"), "Left click to close this screen"},
        {b("cmdAdd"), "Left click to switch this screen to add a new record mode"},
        {b("cmdEdit"), "Left click to edit displayed record"},
        {b("cmdDelete"), "Left click to delete displayed record"},
        {b("cmdSave"), "Left click to save new or amended data."},
        {b("cmdCancel"), "Left click to cancel current Edit or Add operation"},
        {txtStatus2, "Process Status title, no more than 20 characters"},
        {txtDesc, "Process Status description.\nF7 to spel check in add or edit mode\n"
                  "double left click to show expanded text"},
    });
}

bool frmProcessStatus2::validateRecord(bool adding)
{
    // A new record has no row yet and passes 0. An edit passes its own row id, which lets the
    // check tell the record from the others. An empty answer means there is no objection.
    const QString refusal = ProcessLookupStore::statusRefusal(adding ? 0 : shownRowId(), txtStatus2->text());
    if (refusal.isEmpty())
        return true;
    // The pointer goes back to normal first, because the message box waits for the user.
    setDefaultMousePointer();
    messageBox(kBoxTitle, refusal, MessageButtons::Ok, MessageIcon::Warning, this);
    return false;
}

qint64 frmProcessStatus2::storeRecord(bool adding)
{
    // The "?" a new record starts with is no description.
    const QString desc = trimSpaces(txtDesc->text()) == QLatin1String("?") ? QString() : txtDesc->text();
    // Both paths return the id of the row that now holds the record: the new one after an add, the
    // unchanged one after an edit.
    if (adding)
        return ProcessLookupStore::addStatus(txtStatus2->text(), desc);
    ProcessLookupStore::updateStatus(shownRowId(), txtStatus2->text(), desc, shownRecord());
    return shownRowId();
}

void frmProcessStatus2::removeRecord()
{
    // For good: processes keep the code they carry.
    ProcessLookupStore::deleteStatus(shownRowId());
}

} // namespace zerv
