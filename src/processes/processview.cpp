/*
 * Shows one process in a window's bound boxes and writes the user's changes back to the same row.
 * Loading turns the record key into m_name, then m_rowId, then the snapshot m_process, from which
 * the boxes are filled. Saving hands that snapshot over with the changed values, so that a row
 * altered meanwhile can be refused, and then reads the row afresh. When the name no longer leads
 * to the row, the save goes through the re-add check instead. Derived windows supply the caption,
 * the lists and the worked-out fields through hooks called during loading and after each
 * redisplay.
 */
#include "processes/processview.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "model/selection.h"
#include "platform/dberror.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace zerv {

ProcessView::ProcessView(const QString &tag, QWidget *parent)
    : RecordView(tag, parent)
{
    setObjectName(tag);
    txtProcessName = makeLineEdit(QStringLiteral("txtProcessName"));
    QFont font = txtProcessName->font();
    font.setBold(true);
    font.setItalic(true);
    txtProcessName->setFont(font);
    // The box is for display; saves and reports take the name from m_name or the shared record
    // handle, so nothing typed here could rename the process.
    keepReadOnly(txtProcessName);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    connect(cmdEdit, &QAbstractButton::clicked, this, [this] { editView(); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { saveView(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { quitView(); });
}

void ProcessView::bindColumn(QWidget *box, const FieldBindingDef &def, const QString &nullText)
{
    m_fields.bind(box, def, nullText);
}

QVariant ProcessView::processValue(const QString &column) const
{
    // Reads the snapshot from the last load or save, not what the boxes hold now; an invalid
    // QVariant comes back while no process is shown.
    return m_process ? m_process->value(column) : QVariant();
}

void ProcessView::loadView()
{
    m_name = recordKey();
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    SetTableStatus(QStringLiteral("Current Table: Process "));
    setWindowTitle(m_name.isEmpty() ? QStringLiteral("Travonel") : captionPrefix() + m_name);
    txtProcessName->setText(m_name);
    if (m_name.isEmpty())
        return;
    try {
        fillLists();
        // A name not on file gives row 0, and that later sends writeView to its add branch under
        // m_name.
        m_rowId = ProcessStore::findProcess(m_name);
        m_process = ProcessStore::readProcess(m_rowId);
        if (m_process) {
            const QVariant name = m_process->value(QStringLiteral("process_name"));
            // A Null name gets the notice, while an empty stored name is shown as an empty box.
            txtProcessName->setText(name.isNull() ? QStringLiteral("No Process Name held!") : name.toString());
            m_fields.show(m_process->fields);
            processShown();
        }
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

bool ProcessView::writeView()
{
    if (m_name.isEmpty())
        return true; // nothing to save to
    const QString caption = windowTitle();
    try {
        // Both tests are needed: a row must have been found on load, and the name must still lead
        // to it. If row 12 was shown but another user has since renamed it, the lookup gives 0 or
        // a different row, and writing to 12 would overwrite a process that no longer bears this
        // name.
        if (m_rowId && ProcessStore::findProcess(m_name) == m_rowId) {
            // Only what the user changed, and only over the process as it was shown.
            ProcessMeasureStore::saveProcessFields(m_rowId, m_fields.changedStoredValues(), caption,
                                                   m_process ? std::optional<RecordValues>(m_process->fields)
                                                             : std::nullopt);
        } else {
            // The process is not (or no longer) on file: it is added under the view's name.
            session().requireWritable();
            // An empty optional ends the save, a row number means a deleted process was brought
            // back, and 0 means the name is free. Writability is tested beforehand because the
            // check itself can restore a row.
            const std::optional<qint64> restored = checkReAdd(m_name);
            if (!restored)
                return false;
            // A restored row gets the full set of stored values, not just the changed ones, and no
            // snapshot is passed to compare it with.
            if (*restored) {
                m_rowId = *restored;
                ProcessMeasureStore::saveProcessFields(m_rowId, m_fields.storedValues(), caption);
            } else {
                m_rowId = ProcessMeasureStore::addProcess(m_name, m_fields.storedValues(), caption);
            }
        }
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The process could not be saved: ") + e.message(), this);
        return false;
    }
    // The reread row becomes the snapshot for the next save. Without it, a second save would hand
    // over the values from before the first one and look like a clash with another user.
    m_process = ProcessStore::readProcess(m_rowId);
    if (m_process) {
        m_fields.show(m_process->fields);
        processShown();
    }
    return true;
}

std::optional<qint64> ProcessView::checkReAdd(const QString &name)
{
    switch (CheckNewProcess(name)) {
    case ReAddResult::InUse:
        ShowInfo(heldKeyRefusal(QStringLiteral("process"), QStringLiteral("process_name"), name, 0), this);
        return std::nullopt;
    case ReAddResult::Failed:
        return std::nullopt;
    case ReAddResult::KeptDeleted:
        ShowInfo(keptDeletedMessage(name), this);
        return std::nullopt;
    case ReAddResult::Restored:
        // CheckNewProcess leaves the shared handle on the restored row, so the row number must be
        // taken before anything else moves rsProcess.
        return session().rsProcess.rowId();
    case ReAddResult::Free:
        break;
    }
    // This is an optional holding 0, which tests as true; callers must test the optional first and
    // the number afterwards.
    return 0;
}

void ProcessView::processReports()
{
    try {
        RecordHandle &rs = session().rsProcess;
        // The shared selection is set first and the module gets its name from there, so both refer
        // to the same process.
        selection().strSelectedProcess = isLiveRow(rs) ? rs.text("process_name") : processName();
        tryRunModule(ModuleId::ProcessReport,
                     {{"DataPath", RefreshDataPath()}, {"ProcessName", selection().strSelectedProcess}},
                     "ShowProcessReports", this);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

QHBoxLayout *ProcessView::editButtonRow(const QList<QWidget *> &tools, QWidget *save)
{
    auto *buttons = new QHBoxLayout;
    for (QWidget *tool : tools)
        buttons->addWidget(tool);
    buttons->addStretch(1);
    // Edit and the caller's save button share one place, and the equal stretches on either side
    // split the spare width. The save button is a parameter, so a window may pass one other than
    // cmdSave.
    buttons->addWidget(sharedButtonPlace(cmdEdit, save));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    return buttons;
}

void ProcessView::processDocuments(const QString &recordKind)
{
    const QString name = trimSpaces(processName());
    if (isEditing() || name.isEmpty() || name == QLatin1String("?"))
        return;
    try {
        if (runModuleCommand(ModuleId::DocumentLibrary,
                             {{"DataPath", trimSpaces(RefreshDataPath())},
                              {"RecordKind", recordKind},
                              {"RecordName", name}},
                             "ShowDocuments", this)
            == ModuleRun::Failed)
            ShowInfo(Support::contactFault(), this);
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
    }
}

void ProcessView::showProcessRow(qint64 rowId)
{
    m_rowId = rowId;
    m_process = ProcessStore::readProcess(m_rowId);
    // If the row can't be read, the boxes keep their contents but the snapshot is empty, so
    // processValue then yields nothing.
    if (m_process) {
        m_fields.show(m_process->fields);
        processShown();
    }
}

void ProcessView::showAgainIfChanged()
{
    try {
        const std::optional<ProcessRecord> now = ProcessStore::readProcess(m_rowId);
        // A row that has vanished is left on screen, and writeView settles what becomes of it. A
        // read error is passed over too, so the view stays as it was shown.
        if (m_rowId && now && (!m_process || now->fields != m_process->fields))
            showProcessRow(m_rowId);
    } catch (const DbError &) {
    }
}

void ProcessView::activated()
{
    // Set again on each activation, since another window may have changed the status text in the
    // meantime.
    SetTableStatus(QStringLiteral("Current Table: Process "));
}

void ProcessView::quitView()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    closeWindow();
}

} // namespace zerv
