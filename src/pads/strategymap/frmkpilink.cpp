/*
 * Shows and edits the two notes on the link between a parent and a child KPI, on top of
 * LinkNotesWindow. SetData must supply the keys before loadLink, which fills the boxes and hands
 * the row as read to the base class. writeLink then sends the changed texts together with the
 * shown row. Printing and documents use the parent KPI alone.
 */
#include "pads/strategymap/frmkpilink.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/recordlinks.h"
#include "forms/recordtarget.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowregistry.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QVBoxLayout>

namespace zerv {

frmKPILink::frmKPILink(QWidget *parent)
    : LinkNotesWindow(QStringLiteral("frmKPILink"), QStringLiteral("Travonel KPI Relationship"), parent)
{
    txtKPIParent = makeLineEdit("txtKPIParent");
    txtKPIChild = makeLineEdit("txtKPIChild");
    txtRemarks = makeMemo("txtRemarks");
    txtDataSummary = makeMemo("txtDataSummary");
    layOut({{QStringLiteral("Parent KPI"), txtKPIParent},
            {QStringLiteral("Child KPI"), txtKPIChild},
            {QStringLiteral("Relationship Notes"), txtRemarks},
            {QStringLiteral("Data Summary"), txtDataSummary}});
}

void frmKPILink::SetData(const QString &parentKpi, const QString &childKpi)
{
    // Trimmed once here, so loading and saving use identical keys. An empty key stays empty; only
    // an omitted one becomes "?".
    strParent = trimSpaces(parentKpi);
    strChild = trimSpaces(childKpi);
}

void frmKPILink::loadLink()
{
    beginLoad();
    txtKPIParent->setText(strParent);
    txtKPIChild->setText(strChild);
    KpiLinkNotes notes;
    // After a failed read the message is shown and loading carries on with default notes, so the
    // window still opens.
    try {
        notes = StrategyMapStore::kpiLinkNotes(strParent, strChild);
    } catch (const DbError &e) {
        messageBox(kAppTitle, "The link could not be read: " + e.message(), MessageButtons::Ok, MessageIcon::Warning,
                   this);
    }
    // A link without a record shows "?" in both boxes, which sets it apart from a record whose
    // notes are empty.
    txtRemarks->setText(notes.found ? notes.remarks : QStringLiteral("?"));
    txtDataSummary->setText(notes.found ? notes.dataSummary : QStringLiteral("?"));
    rememberShown(notes.row);
}

void frmKPILink::writeLink()
{
    // The keys come from the members and not from the text boxes, so typing in the KPI boxes does
    // not redirect the save.
    StrategyMapStore::saveKpiLinkNotes(strParent, strChild, changedText(txtRemarks), changedText(txtDataSummary),
                                       shownRow());
}

void frmKPILink::printLink()
{
    try {
        QWidget *window = WindowRegistry::newWindow("frmKPIPrint");
        if (!window)
            return;
        // The record is handed over before the window is shown, so that it opens with its KPI
        // known.
        handRecord(window, strParent);
        WindowRegistry::showWindow(window);
    } catch (const std::exception &) {
    }
}

void frmKPILink::showDocuments()
{
    const QString key = trimSpaces(strParent);
    // "?" is what SetData leaves when no parent was given, so there is nothing to look up.
    if (key.isEmpty() || key == QLatin1String("?") || key == QLatin1String("."))
        return;
    RecordLinks::openDocuments(key, "KPI",
                               "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777",
                               StyleInformation, this);
}

void frmKPILink::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Closing comes last, so nothing in the handler touches the window afterwards.
    closeWindow();
}

} // namespace zerv
