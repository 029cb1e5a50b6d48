/*
 * Shows and edits what one resource does in one process, found by three keys: top process, process
 * and resource. loadView prepares the window and calls ShowTask, which fills the boxes, works out
 * the costs and then remembers the row and the boxes as shown. writeView collects only what
 * differs from that memory, saves it, announces the change and calls ShowTask again. The stored
 * minutes are kept beside the day, hour and minute boxes, because both the costs and the
 * conversion back to minutes use them.
 */
#include "resources/frmresourcetask.h"

#include "forms/controls.h"
#include "forms/duration.h"
#include "forms/expandtext.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/money.h"
#include "forms/showmessage.h"
#include "model/modelsession.h"
#include "platform/texttools.h"
#include "resources/frmresource.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace zerv {

namespace {

const QString kCaption = QStringLiteral("Travonel, Resource Tasking");

// Lets a caller pass fewer than three keys: a list of just "Weld " gives "Weld", "?" and "?". A
// key that is present but blank is trimmed and does not become "?".
QString keyText(const QStringList &keys, int i)
{
    return i < keys.size() ? trimSpaces(keys.at(i)) : QStringLiteral("?");
}

// Takes the boxes as days, hours, minutes, while timeGroup in the constructor takes minutes first.
// All are NumberBox pointers, so the compiler does not notice a mix-up.
void showParts(const DurationParts &parts, NumberBox *days, NumberBox *hours, NumberBox *minutes)
{
    days->setValue(double(parts.days));
    hours->setValue(parts.hours);
    minutes->setValue(parts.minutes);
}

// Absent and Null values both become an empty text, so a caller need not tell them apart.
QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

frmResourceTask::frmResourceTask(QWidget *parent)
    : ResourceView(QStringLiteral("frmResourceTask"), kCaption, QSize(6480, 8280), QStringLiteral("Close"),
                   QStringLiteral("process"), parent)
{
    txtMasterProcess = makeLineEdit(QStringLiteral("txtMasterProcess"));
    txtProcess = makeLineEdit(QStringLiteral("txtProcess"));
    keepReadOnly(txtMasterProcess);
    keepReadOnly(txtProcess);
    txtResourceTask = makeMemo(QStringLiteral("txtResourceTask"));
    QFont bold = txtResourceTask->font();
    bold.setBold(true);
    txtResourceTask->setFont(bold);
    txtResourceTask->setStyleSheet(QStringLiteral("color: blue"));
    txtSLA = makeMemo(QStringLiteral("txtSLA"));
    // One recipe for the seven number boxes, differing only in name and in whether the user may
    // type.
    const auto number = [](const char *name, bool readOnly) {
        NumberBox *box = makeNumberBox(QString::fromLatin1(name), 0, 2147483647.0);
        if (readOnly)
            keepReadOnly(box);
        return box;
    };
    // The process's own duration is only displayed here. The balance boxes and the resource count
    // below stay editable and are the numbers writeView looks at.
    PVNMinutes = number("PVNMinutes", true);
    PVNHours = number("PVNHours", true);
    PVNDays = number("PVNDays", true);
    pvnBalanceMinutes = number("pvnBalanceMinutes", false);
    pvnBalanceHours = number("pvnBalanceHours", false);
    pvnBalanceDays = number("pvnBalanceDays", false);
    pvnResourceCount = number("pvnResourceCount", false);
    pvcEmploymentCost = new CurrencyBox;
    pvcEmploymentCost->setObjectName(QStringLiteral("pvcEmploymentCost"));
    PVCTotalResourceCost = new CurrencyBox;
    PVCTotalResourceCost->setObjectName(QStringLiteral("PVCTotalResourceCost"));
    // Both costs are results of ShowTask and are not part of the edit that writeView sends, so
    // typing in them is shut off.
    keepReadOnly(pvcEmploymentCost);
    keepReadOnly(PVCTotalResourceCost);

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    auto *titles = new QFormLayout;
    titles->addRow(QStringLiteral("Top Process"), txtMasterProcess);
    titles->addRow(QStringLiteral("Process"), txtProcess);
    titles->addRow(QStringLiteral("Resource Task Description"), txtResourceTask);
    titles->addRow(QStringLiteral("Service Level Agreement"), txtSLA);
    layout->addLayout(titles);
    // The time boxes take columns 0 to 2, labels in row 0 and boxes in row 1. The counter then
    // stands at 3, where the extra box goes if there is one; the first group passes null and ends
    // at three columns.
    const auto timeGroup = [](const QString &caption, NumberBox *mins, NumberBox *hours, NumberBox *days,
                              NumberBox *extra) {
        auto *group = new QGroupBox(caption);
        auto *grid = new QGridLayout(group);
        int column = 0;
        for (auto [label, box] : {std::pair{"Mins", mins}, std::pair{"Hours", hours}, std::pair{"Days", days}}) {
            grid->addWidget(new QLabel(QString::fromLatin1(label)), 0, column);
            grid->addWidget(box, 1, column++);
        }
        if (extra) {
            grid->addWidget(new QLabel(QStringLiteral("Res Qty")), 0, column);
            grid->addWidget(extra, 1, column);
        }
        return group;
    };
    layout->addWidget(
        timeGroup(QStringLiteral("Maximum Duration This Process"), PVNMinutes, PVNHours, PVNDays, nullptr));
    layout->addWidget(timeGroup(QStringLiteral("Allocated Time to Complete Task"), pvnBalanceMinutes, pvnBalanceHours,
                                pvnBalanceDays, pvnResourceCount));
    auto *costs = new QFormLayout;
    costs->addRow(QStringLiteral("Activity Cost Single Resource"), pvcEmploymentCost);
    costs->addRow(QStringLiteral("Activity Cost Total"), PVCTotalResourceCost);
    layout->addLayout(costs);
    buildFrame(body);

    // Both memo boxes ask for the edit state through a function, so the answer is the one that
    // holds at that moment.
    InstallLongTextBox(txtResourceTask, [this] { return isEditing(); });
    InstallLongTextBox(txtSLA, [this] { return isEditing(); });
}

// Fills the members in the order top process, process, resource, so callers must pass the keys in
// that order.
void frmResourceTask::setKeys(const QStringList &keys)
{
    m_keys = {keyText(keys, 0), keyText(keys, 1), keyText(keys, 2)};
}

// A single key names the resource only. The two process keys become "?", replacing those of an
// earlier setKeys call, so the window does not mix a new resource with an old process.
void frmResourceTask::setRecord(const QString &key, const QString &context)
{
    RecordView::setRecord(key, context);
    setKeys({QStringLiteral("?"), QStringLiteral("?"), key});
}

void frmResourceTask::setToolTips()
{
    const QString nl = QStringLiteral("\r\n");
    AttachBalloonTips({
        {cmdQuit, "Left click to move to close this screen"},
        {cmdEdit, "Left click to edit this process"},
        {cmdSave, "Left click to move to save amendments"},
        {cmdPrint, "Left click to gain access to reports associated with this screen"},
        {cmdDocument, "Left click to move to acces associated documents"},
        {txtProcess, "Current Process title"},
        {txtMasterProcess, "Current Master or Parent Process title"},
        {txtResTitle,
         "Current Resource Title" + nl + "This is editable in this screen." + nl + "Double click to expand text."},
        {txtResourceTask,
         "Detailed Resources Task description" + nl + "for the selected process resource relation." + nl + nl},
        {txtSLA, "Resource Service level Agreement for" + nl + "delegated tasks in selected process."},
        {PVNMinutes, "This counter displays the no of minutes" + nl + "allocated for the selected resource" + nl
                         + "process as a whole." + nl},
        {PVNHours, "This counter displays the no of hours" + nl + "allocated for the operation of the parent" + nl
                       + "process as a whole.  Not editable here! " + nl},
        {PVNDays, "This counter displays the no of days" + nl + "allocated for the operation of the parent" + nl
                      + "process as a whole.  Not editable here! " + nl},
        {pvnBalanceMinutes,
         "This counter displays the number of minutes" + nl + "allocated for the resource to complete task" + nl},
        {pvnBalanceHours,
         "This counter displays the number of hours" + nl + "allocated for the resource to complete task" + nl},
        {pvnBalanceDays,
         "This counter displays the number of days" + nl + "allocated for the resource to complete task" + nl},
        {pvnResourceCount, "This counter displays the number of resources" + nl + "allocated to this task" + nl},
        {pvcEmploymentCost,
         "This field displays the calculated cost of" + nl + "employing a single resource on this task" + nl},
        {PVCTotalResourceCost,
         "This field displays the total cost of" + nl + "employing allocated resources on this task" + nl},
    });
}

// The order matters: the currency symbol is set before amounts appear, and the titles come from
// the keys, so they stand even when no task is found. ShowTask comes last because it remembers the
// boxes as the user first sees them.
void frmResourceTask::loadView()
{
    openBrowsing();
    setToolTips();
    try {
        const QString symbol = currencySymbol();
        for (CurrencyBox *box : {pvcEmploymentCost, PVCTotalResourceCost})
            box->setSymbol(symbol);
        // Without task rows ShowTask returns before it fills a box, so the placeholders have to be
        // put in here.
        if (!ResourceStore::hasTaskRows())
            clearTask();
        txtResTitle->setText(m_keys.resource);
        txtMasterProcess->setText(m_keys.topProcess);
        txtProcess->setText(m_keys.process);
        ShowTask();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Texts become "?" and numbers 0. The three title boxes are left alone, as they show the keys and
// not the task.
void frmResourceTask::clearTask()
{
    for (MemoBox *box : {txtResourceTask, txtSLA})
        box->setText(QStringLiteral("?"));
    for (NumberBox *box :
         {PVNMinutes, PVNHours, PVNDays, pvnBalanceMinutes, pvnBalanceHours, pvnBalanceDays, pvnResourceCount})
        box->setValue(0);
    pvcEmploymentCost->setValue(0);
    PVCTotalResourceCost->setValue(0);
}

// Drops the old memory first, then looks up the row by its keys, fills the boxes, works out the
// costs and remembers the result. The memory is set anew only near the end, so a read that fails
// halfway leaves m_shownTask unset.
void frmResourceTask::ShowTask()
{
    // A save compares with the task shown; without one every box is handed over.
    m_shownTask.reset();
    m_boxes.forget();
    try {
        if (!ResourceStore::hasTaskRows()) {
            m_shownTask = RecordValues();
            return;
        }
        // findTask turns the keys into a row id and readTask turns that id into a record, or into
        // nothing when there is no such task.
        const std::optional<TaskRecord> task = ResourceStore::readTask(
            ResourceStore::findTask(m_keys.topProcess, m_keys.process, m_keys.resource));
        if (!task) {
            // Without a task there is no stored time, and writeView must not work from the minutes
            // of the task shown before.
            m_storedMinutes.reset();
            txtSLA->setText(QStringLiteral("No Service Level Agreement Recorded"));
            txtResourceTask->setText(QStringLiteral("No Detailed task description held"));
            // An empty record means the task was looked for and not found, which differs from the
            // unset state of a failed read.
            m_shownTask = RecordValues();
            setDefaultMousePointer();
            return;
        }
        // A task added on a pad may hold no texts yet: shown empty.
        txtSLA->setText(textOf(task->value("sla")));
        txtResourceTask->setText(textOf(task->value("role_detail")));
        const QVariant allocated = task->value("AllocatedTime");
        // A Null time is kept as no value, not as 0, so the cost calculation below is skipped
        // instead of working with zero minutes.
        if (allocated.isValid() && !allocated.isNull()) {
            m_storedMinutes = allocated.toDouble();
            showParts(Duration::fromMinutes(*m_storedMinutes), pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes);
        } else {
            m_storedMinutes.reset();
        }
        const QVariant count = task->value("numberthisprocess");
        // A Null count shows as 0. This has to come before the costs, which take the count back
        // out of the box.
        pvnResourceCount->setValue(count.isNull() ? 0 : count.toDouble());
        if (const auto longest = ResourceStore::processDuration(m_keys.process))
            showParts(Duration::fromMinutes(*longest), PVNDays, PVNHours, PVNMinutes);
        // Costs follow the stored allocation, not what is being typed; a new time or count shows
        // in them after the save, when this method runs again.
        if (m_storedMinutes) {
            if (const auto cost = ResourceStore::taskCost(m_keys.resource, *m_storedMinutes,
                                                          pvnResourceCount->value())) {
                pvcEmploymentCost->setValue(cost->single);
                PVCTotalResourceCost->setValue(cost->total);
            }
        }
        m_shownTask = task->fields;
        // Done last, once the boxes are filled. Remembered any earlier, boxes filled here would
        // look like changes made by the user.
        forEachControl(this, [this](QWidget *box) { m_boxes.remember(box); });
    } catch (const std::exception &) {
        showFailure();
    }
    setDefaultMousePointer();
}

// Builds an edit that holds only changed fields, so untouched columns are not handed over. It
// answers false when the store refuses, with the typed contents still in the boxes.
bool frmResourceTask::writeView()
{
    DurationParts parts;
    // nearbyint returns the nearest whole number and, in the default rounding mode, takes halves
    // to the even one: 2.5 gives 2 and 3.5 gives 4.
    parts.days = static_cast<long long>(std::nearbyint(pvnBalanceDays->value()));
    parts.hours = int(std::nearbyint(pvnBalanceHours->value()));
    parts.minutes = int(std::nearbyint(pvnBalanceMinutes->value()));
    // Only what the user changed.
    TaskEdit edit;
    edit.roleDetail = m_boxes.changedText(txtResourceTask);
    edit.sla = m_boxes.changedText(txtSLA);
    // The three boxes make up one stored figure, so a change in any of them sends the whole time.
    // With only the hours altered, days and minutes are still read from their boxes and counted
    // in. When no time was stored, NaN is passed in place of the old minutes.
    if (m_boxes.changed(pvnBalanceDays) || m_boxes.changed(pvnBalanceHours) || m_boxes.changed(pvnBalanceMinutes))
        edit.allocatedMinutes = std::nearbyint(
            Duration::toMinutes(parts, QStringLiteral("Standard"), m_storedMinutes.value_or(qQNaN())));
    if (m_boxes.changed(pvnResourceCount))
        edit.count = pvnResourceCount->value();
    // Carries the row as it was shown, so the save has something to compare the stored row with.
    edit.shown = m_shownTask;
    try {
        ResourceStore::saveTask(m_keys, edit, session().strCurrentDept, windowTitle());
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The task could not be saved: ") + e.message(), this);
        return false;
    }
    // Sent only after the save has gone through; the error path above returns before it.
    frmResource::tellTasksChanged();
    // Reads the saved row back, which renews the remembered row and boxes and brings the costs in
    // line with the new time and count.
    ShowTask();
    return true;
}

} // namespace zerv
