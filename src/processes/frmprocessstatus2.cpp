#include "processes/frmprocessstatus2.h"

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
    txtStatus2->setToolTip(QStringLiteral("Process Status title, no more than 20 characters"));
    grdStatus->setPrintName(QStringLiteral("process"));
    InstallLongTextBox(txtDesc, [this] { return isEditing(); });
    openRowsOn(true, [this](const QString &process) { ShowProcessPopup(process, this); });
}

bool frmProcessStatus2::validateRecord(bool adding)
{
    const QString refusal = ProcessLookupStore::statusRefusal(adding ? 0 : shownRowId(), txtStatus2->text());
    if (refusal.isEmpty())
        return true;
    setDefaultMousePointer();
    messageBox(kBoxTitle, refusal, MessageButtons::Ok, MessageIcon::Warning, this);
    return false;
}

qint64 frmProcessStatus2::storeRecord(bool adding)
{
    // The "?" a new record starts with is no description.
    const QString desc = trimSpaces(txtDesc->text()) == QLatin1String("?") ? QString() : txtDesc->text();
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

QString frmProcessStatus2::saveFailedMessage(const DbError &error) const
{
    return QStringLiteral("There was an error saving the process status: ") + error.message();
}

} // namespace zerv
