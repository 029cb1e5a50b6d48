/*
 * Shows and saves the notes on the link between one KPI and one process, on top of the shared
 * LinkNotesWindow. The three keys from SetData pick the link for both loadLink and writeLink, and
 * the row remembered at loading goes back to the store with the changed notes.
 */
#include "pads/strategymap/frmprocesskpi.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordlinks.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/systemhelpers.h"
#include "model/modelsession.h"
#include "pads/strategymap/strategymapstore.h"
#include "platform/dberror.h"
#include "platform/texttools.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zerv {

frmProcessKPI::frmProcessKPI(QWidget *parent)
    : LinkNotesWindow(QStringLiteral("frmProcessKPI"), QStringLiteral("Process KPI Relationship"), parent)
{
    txtKPI = makeLineEdit("txtKPI");
    txtProcess = makeLineEdit("txtProcess");
    txtRemarks = makeMemo("txtRemarks");
    layOut({{QStringLiteral("KPI Title"), txtKPI},
            {QStringLiteral("Process Title"), txtProcess},
            {QStringLiteral("Relationship Notes"), txtRemarks}});
}

// Stores the keys without touching the boxes, which follow at the next loadLink(). A blank key
// becomes empty and not "?", as the default covers only a missing argument.
void frmProcessKPI::SetData(const QString &topProcess, const QString &process, const QString &kpi)
{
    strTopProcess = trimSpaces(topProcess);
    strProcess = trimSpaces(process);
    strKPI = trimSpaces(kpi);
}

void frmProcessKPI::loadLink()
{
    beginLoad();
    txtKPI->setText(strKPI);
    txtProcess->setText(strProcess);
    bool found = false;
    // If the read throws, the notes stay "?" and the row stays empty.
    QString notes = QStringLiteral("?");
    RecordValues row;
    try {
        notes = StrategyMapStore::processKpiNotes(strTopProcess, strProcess, strKPI, &found, &row);
    } catch (const DbError &) {
        setDefaultMousePointer();
    }
    txtRemarks->setText(notes);
    // Comes after the notes are in their box, as later changes are measured from that text.
    rememberShown(row);
}

// A DbError is not caught here and passes to the caller.
void frmProcessKPI::writeLink()
{
    StrategyMapStore::saveProcessKpiNotes(strTopProcess, strProcess, strKPI, session().strCurrentDept,
                                          changedText(txtRemarks), shownRow());
}

void frmProcessKPI::showDocuments()
{
    // Only for a KPI on file.
    const QString key = trimSpaces(strKPI);
    // The key tests come first, so the store is not asked about an empty or "?" key.
    if (key.isEmpty() || key == QLatin1String("?") || !StrategyMapStore::hasKpi(key))
        return;
    RecordLinks::openDocuments(key, "KPI",
                               "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777",
                               StyleInformation, this);
}

void frmProcessKPI::printLink()
{
    try {
        // The report is chosen by process name alone; the parent process and the KPI are not
        // passed.
        tryRunModule(ModuleId::ProcessReport, {{"DataPath", RecordLinks::dataPath()}, {"ProcessName", strProcess}},
                     "ShowProcessReports", this);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace zerv
