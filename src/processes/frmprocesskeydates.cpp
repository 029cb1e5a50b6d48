/*
 * Shows and edits a process's dates, exit rate, status and allocated time, next to the time of its
 * parent and children. Description, dates, status and exit rate go through the base class's column
 * bindings, while the period box and the time counters are filled by showSeries and showTimes,
 * which also record what they showed. writeView compares against those records, so both methods
 * must run again after a load or a save. While editing, limitOwnTime narrows the own counters to
 * the budget that beginEdit fetched. m_method decides whether the name can be edited and whether a
 * save may rename the process.
 */
#include "processes/frmprocesskeydates.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/texttools.h"
#include "processes/keydatesstore.h"
#include "processes/processstore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zerv {

namespace {

// Upper bound for counters that should accept whatever is stored; limitOwnTime sets tighter bounds
// during an edit.
constexpr double kNoLimit = 1e9;

// These two texts are placeholders, not periods. showSeries remembers which one it put in the box,
// so that writeView does not store it as a period.
const QString kNoTimeSeries = QStringLiteral("No Time Series!");
const QString kNoSeries = QStringLiteral("No Series!");

// Splits a number of minutes over three counters. The maximum is raised first because a spin box
// clamps what it is given: with a limit of 23 left from an edit, a larger hours value would be cut
// to 23 without notice.
void showParts(NumberBox *days, NumberBox *hours, NumberBox *minutes, double storedMinutes)
{
    const DurationParts p = Duration::fromMinutes(storedMinutes);
    for (NumberBox *box : {days, hours, minutes})
        box->setMaximum(kNoLimit);
    days->setValue(double(p.days));
    hours->setValue(p.hours);
    minutes->setValue(p.minutes);
}

// Joins the lines with CR LF; lineBreak adds one more break after the last line.
QString tipLines(const QStringList &lines, bool lineBreak = false)
{
    return lines.join(QStringLiteral("\r\n")) + (lineBreak ? QStringLiteral("\r\n") : QString());
}

} // namespace

// The order matters: the tab builders create the controls that bindColumn, the signal connections
// and setToolTips then use, so they must run first.
frmProcessKeyDates::frmProcessKeyDates(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessKeyDates"), parent)
{
    setWindowTitle(QStringLiteral("Travonel"));
    limitLength(txtProcessName, 200);
    // This is a second name for the base class's save button, not a second button. Hiding or
    // enabling cmdSave2 therefore acts on cmdSave too.
    cmdSave2 = cmdSave;
    cmdSave2->setObjectName(QStringLiteral("cmdSave2"));
    cmdSave2->setText(QStringLiteral("Save"));
    cmdQuit->setText(QStringLiteral("Close"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("Reports"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);

    tabTiming = new QTabWidget;
    tabTiming->setObjectName(QStringLiteral("tabTiming"));
    tabTiming->addTab(buildTimingsTab(), QStringLiteral("Key Timings"));
    tabTiming->addTab(buildBreakdownTab(), QStringLiteral("Time Breakdown"));
    tabTiming->addTab(new QWidget, QStringLiteral("Transit Time"));

    // The period box and the time counters are left out of these bindings on the load and save
    // path; showSeries, showTimes and writeView handle them by hand.
    bindColumn(txtProcessDesc,
               {QStringLiteral("Notes"), FieldRule::AsIs, 0, QStringLiteral("No Process description held!")},
               QStringLiteral("No Process Description held!"));
    bindColumn(cboStartDate, {QStringLiteral("StartDate"), FieldRule::Date}, {});
    bindColumn(cboEndDate, {QStringLiteral("enddate"), FieldRule::Date}, {});
    bindColumn(cboActualStart, {QStringLiteral("actualstartdate"), FieldRule::Date}, {});
    bindColumn(cboActualEnd, {QStringLiteral("actualenddate"), FieldRule::Date}, {});
    bindColumn(cboStatus, {QStringLiteral("leanstatus"), FieldRule::AsIs, 0, QStringLiteral("NA")},
               QStringLiteral("NA"));
    bindColumn(pvnNoOfTimesInSeries, {QStringLiteral("productexitrate"), FieldRule::Number}, {});
    InstallLongTextBox(txtProcessDesc, [this] { return isEditing(); });

    auto *layout = new QVBoxLayout(this);
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Process Name")));
    name->addWidget(txtProcessName, 1);
    layout->addLayout(name);
    layout->addWidget(tabTiming, 1);
    layout->addLayout(editButtonRow({cmdPrint, cmdDocument}, cmdSave2));
    setOpeningSize(this, 8500, 8535);

    // A change in one counter alters what is left for the other two, so the limits are worked out
    // again. The test keeps values filled in while browsing from narrowing the ranges.
    // limitOwnTime changes maximums and does not push a value down, so it does not set off this
    // signal again.
    for (NumberBox *box : {PVNMinutes, PVNHours, PVNDays})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (isEditing())
                limitOwnTime();
        });
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { processReports(); });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { processDocuments(QStringLiteral("process")); });
    setToolTips();
}

// Builds the first tab on a grid of six columns, used as two halves of three. The controls get the
// page as their parent when they are added to the grid, and the members keep plain pointers to
// them.
QWidget *frmProcessKeyDates::buildTimingsTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    txtProcessDesc = makeMemo(QStringLiteral("txtProcessDesc"));
    // A date not on file shows as none (not as today), and is saved as none unless one is given.
    const auto date = [](const char *name) {
        return makeOptionalDate(QString::fromLatin1(name), QStringLiteral("not set"));
    };
    cboStartDate = date("cboStartDate");
    cboEndDate = date("cboEndDate");
    cboActualStart = date("cboActualStart");
    cboActualEnd = date("cboActualEnd");
    cboSeries = new QComboBox;
    cboSeries->setObjectName(QStringLiteral("cboSeries"));
    cboSeries->setEditable(true);
    cboStatus = new QComboBox;
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->setEditable(true);
    pvnNoOfTimesInSeries = makeNumberBox(QStringLiteral("pvnNoOfTimesInSeries"), 0, kNoLimit);
    const auto counter = [](const char *objectName) {
        return makeNumberBox(QString::fromLatin1(objectName), 0, kNoLimit);
    };
    PVNParentMins = counter("PVNParentMins");
    PVNParentHours = counter("PVNParentHours");
    PVNParentDays = counter("PVNParentDays");
    PVNMinutes = counter("PVNMinutes");
    PVNHours = counter("PVNHours");
    PVNDays = counter("PVNDays");
    pvnParentMinBalance = counter("pvnParentMinBalance");
    pvnParentHoursBalance = counter("pvnParentHoursBalance");
    pvnParentDaysBalance = counter("pvnParentDaysBalance");
    pvnBalanceMinutes = counter("pvnBalanceMinutes");
    pvnBalanceHours = counter("pvnBalanceHours");
    pvnBalanceDays = counter("pvnBalanceDays");

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Process Description")), row++, 0, 1, 6);
    grid->addWidget(txtProcessDesc, row++, 0, 1, 6);
    const QList<QPair<QString, QWidget *>> pairs = {{QStringLiteral("Planned Start Date"), cboStartDate},
                                                    {QStringLiteral("Actual Start Date"), cboActualStart},
                                                    {QStringLiteral("Planned End Date"), cboEndDate},
                                                    {QStringLiteral("Actual End Date"), cboActualEnd},
                                                    {QStringLiteral("Process Exit Rate Period"), cboSeries},
                                                    {QStringLiteral("Exit Rate"), pvnNoOfTimesInSeries},
                                                    {QStringLiteral("Lean Status"), cboStatus}};
    // Pairs fill the grid from left to right, two to a row. For i = 3, the row is one below the
    // first and the column is 3, so the label sits in column 3 and its control spans columns 4 and
    // 5.
    for (int i = 0; i < pairs.size(); ++i) {
        const int r = row + i / 2;
        const int c = (i % 2) * 3;
        grid->addWidget(new QLabel(pairs.at(i).first), r, c);
        grid->addWidget(pairs.at(i).second, r, c + 1, 1, 2);
    }
    // Rounds up so that an odd last pair still takes a row: seven pairs use (7 + 1) / 2 = 4 rows,
    // which moves row from 2 to 6.
    row += int(pairs.size() + 1) / 2;
    // The order inside a group must be minutes, hours, days, since the loop below pairs the
    // counters with the unit labels by position.
    const QList<QPair<QString, QList<NumberBox *>>> groups
        = {{QStringLiteral("Parent Process Time"), {PVNParentMins, PVNParentHours, PVNParentDays}},
           {QStringLiteral("Maximum Duration This Process"), {PVNMinutes, PVNHours, PVNDays}},
           {QStringLiteral("Parent Time Allocated"), {pvnParentMinBalance, pvnParentHoursBalance, pvnParentDaysBalance}},
           {QStringLiteral("Devolved Processes Allocated Time "), {pvnBalanceMinutes, pvnBalanceHours, pvnBalanceDays}}};
    // Each counter under its unit: they read minutes, hours, days from left to right.
    const QStringList units = {QStringLiteral("Minutes"), QStringLiteral("Hours"), QStringLiteral("Days")};
    // A group takes three rows: title, units, counters. With row at 6, groups 0 and 1 start at row
    // 6 and groups 2 and 3 at row 9, in columns 0 and 3.
    for (int g = 0; g < groups.size(); ++g) {
        const int r = row + (g / 2) * 3;
        const int c = (g % 2) * 3;
        grid->addWidget(new QLabel(groups.at(g).first), r, c, 1, 3);
        for (int i = 0; i < 3; ++i) {
            NumberBox *counter = groups.at(g).second.at(i);
            auto *unit = new QLabel(units.at(i));
            // The label's name is derived from its counter, for example PVNHoursUnit.
            unit->setObjectName(counter->objectName() + QStringLiteral("Unit"));
            unit->setBuddy(counter);
            grid->addWidget(unit, r + 1, c + i);
            grid->addWidget(counter, r + 2, c + i);
        }
    }
    // Row 1 holds the description box, so spare height goes there and not between the counters.
    grid->setRowStretch(1, 1);
    return page;
}

// Builds the second tab. The column order must match the values showTimes passes to addRow: title,
// days, hours, minutes. The name box here is a read-only copy that loadView fills.
QWidget *frmProcessKeyDates::buildBreakdownTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    txtProcessName2 = makeLineEdit(QStringLiteral("txtProcessName2"));
    keepReadOnly(txtProcessName2);
    grdChildTime = new Grid(
        {QStringLiteral("ProcessTitle"), QStringLiteral("Days"), QStringLiteral("Hours"), QStringLiteral("Mins")});
    grdChildTime->setObjectName(QStringLiteral("grdChildTime"));
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Process Name")));
    name->addWidget(txtProcessName2, 1);
    layout->addLayout(name);
    layout->addWidget(grdChildTime, 1);
    return page;
}

// Needs the controls of both the base class and the tabs to exist, so the constructor calls it
// last.
void frmProcessKeyDates::setToolTips()
{
    const QString hours = QStringLiteral("This counter displays the number of hours");
    const QString minutes = QStringLiteral("This counter displays the number of minutes");
    const QString days = QStringLiteral("This counter displays the number of days");
    AttachBalloonTips({
        {cmdQuit, QStringLiteral("Left click to move to close this screen")},
        {cmdEdit, QStringLiteral("Left click to edit this process")},
        {cmdSave2, QStringLiteral("Left click to move to save amendments")},
        {cmdPrint, QStringLiteral("Left click to gain access to reports associated with this screen")},
        {cmdDocument, QStringLiteral("Left click to move to acces associated documents")},
        {txtProcessName, QStringLiteral("Current Process title")},
        {txtProcessDesc,
         tipLines({"Proces description.", "This is editable in this screen.", "Double click to expand text."})},
        {cboSeries,
         tipLines({"Use this drop down menu to select", "the frequecy this process occurs.", "",
                   "You can add more frequencies by ", "using the Series option under the", "process main menu."})},
        {cboStartDate, tipLines({"Use this drop down to select the planned", "date this process comes into use."})},
        {cboEndDate, tipLines({"Use this drop down to select the planned", "date this process closes down."})},
        {cboActualStart, tipLines({"Use this drop down to select the actual", "date this process comes into use."})},
        {cboActualEnd, tipLines({"Use this drop down to select the actual", "date this process closes down."})},
        {pvnNoOfTimesInSeries, tipLines({"Use this counter to describe how many times",
                                         "this process is operated in the reporting", "frequency."},
                                        true)},
        {PVNParentMins, tipLines({"This counter displays the no of minutes", "allocated for the operation of the parent",
                                  "process as a whole.  Not editable here! "},
                                 true)},
        {PVNParentHours, tipLines({"This counter displays the no of hours", "allocated for the operation of the parent",
                                   "process as a whole.  Not editable here! "},
                                  true)},
        {PVNParentDays, tipLines({"This counter displays the no of days", "allocated for the operation of the parent",
                                  "process as a whole.  Not editable here! "},
                                 true)},
        {pvnParentMinBalance, tipLines({minutes, "allocated from the parent to child processes"}, true)},
        {pvnParentHoursBalance, tipLines({hours, "allocated from the parent to child processes"}, true)},
        {pvnParentDaysBalance, tipLines({days, "allocated from the parent to child processes"}, true)},
        {PVNMinutes, tipLines({minutes, "allocated to this process"}, true)},
        {PVNHours, tipLines({hours, "allocated to this process"}, true)},
        {PVNDays, tipLines({days, "allocated to this process"}, true)},
        {pvnBalanceMinutes, tipLines({minutes, "allocated to child processes of this process"}, true)},
        {pvnBalanceDays, tipLines({days, "allocated to child processes of this process"}, true)},
        {pvnBalanceHours, tipLines({hours, "allocated to child processses of this process"}, true)},
    });
}

// sentMethod 0 keeps the name locked during an edit; another value lets it be changed and makes
// writeView pass the old name to the store for a rename.
void frmProcessKeyDates::SetData(const QString &process, const QString &deptName, int sentMethod)
{
    setRecord(process, deptName);
    m_method = sentMethod;
}

// QStringList::value gives an empty string for a missing position, and toInt gives 0 for text that
// is not a number. A short list therefore opens the window with the name locked, while " 1 " is
// read as 1.
void frmProcessKeyDates::setKeys(const QStringList &keys)
{
    SetData(keys.value(0), keys.value(1), keys.value(2).trimmed().toInt());
}

void frmProcessKeyDates::fillLists()
{
    // Keeps the text over the refill, since clearing empties the box and the first item added
    // would become the current one. Text that is not in the list survives too.
    const auto fill = [](QComboBox *box, const QStringList &items) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(items);
        box->setEditText(text);
    };
    fill(cboSeries, KeyDatesStore::seriesList());
    fill(cboStatus, KeyDatesStore::statusList());
}

// The base class goes first, because showSeries and showTimes read the record it provides through
// shownProcess() and do nothing without one.
void frmProcessKeyDates::loadView()
{
    ProcessView::loadView();
    showBrowseButtons();
    tabTiming->setCurrentIndex(0);
    if (!processName().isEmpty())
        setWindowTitle(captionPrefix() + processName());
    txtProcessName2->setText(processName());
    showSeries();
    showTimes();
}

// Chooses between the stored period and a placeholder. A null series wins over the period: with
// series null and period "Week" the box shows "No Time Series!". With a series present, a null
// period or "." gives "No Series!".
void frmProcessKeyDates::showSeries()
{
    m_shownPeriod.clear();
    const std::optional<ProcessRecord> &row = shownProcess();
    if (!row)
        return;
    const QVariant series = row->value(QStringLiteral("series"));
    const QVariant period = row->value(QStringLiteral("productexitrateperiod"));
    if (series.isNull())
        m_shownPeriod = kNoTimeSeries;
    else if (period.isNull() || trimSpaces(period.toString()) == QLatin1String("."))
        m_shownPeriod = kNoSeries;
    // An empty m_shownPeriod means that the box shows the real period; otherwise it holds the
    // placeholder on display.
    cboSeries->setEditText(m_shownPeriod.isEmpty() ? trimSpaces(period.toString()) : m_shownPeriod);
    // Read back from the box, so that writeView later compares like with like and an untouched box
    // counts as unchanged.
    m_shownPeriodText = cboSeries->currentText();
}

// Fills the counters and the children's grid from the shown record. A null stored time converts to
// 0 and shows as zeros.
void frmProcessKeyDates::showTimes()
{
    const std::optional<ProcessRecord> &row = shownProcess();
    if (!row)
        return;
    const QString name = row->value(QStringLiteral("process_name")).toString();
    showParts(PVNDays, PVNHours, PVNMinutes, row->value(QStringLiteral("originaltime")).toDouble());
    // The counters are remembered after they are filled, as the starting point for the changed()
    // tests in writeView. Remembering them earlier would make the load itself look like an edit by
    // the user.
    m_shownTime.forget();
    for (NumberBox *box : {PVNDays, PVNHours, PVNMinutes})
        m_shownTime.remember(box);
    showParts(pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes, KeyDatesStore::devolvedMinutes(name));

    // The parent is the process the pad shows; its own process is not its parent.
    const QString parent = session().strParentProcess;
    if (parent != name) {
        // Without a time for the parent, both the parent's time and its allocated time show as 0,
        // and the devolved total is not looked up.
        const std::optional<double> parentTime = KeyDatesStore::processMinutes(parent);
        showParts(PVNParentDays, PVNParentHours, PVNParentMins, parentTime.value_or(0));
        showParts(pvnParentDaysBalance, pvnParentHoursBalance, pvnParentMinBalance,
                  parentTime ? KeyDatesStore::devolvedMinutes(parent) : 0.0);
    }

    grdChildTime->clearRows();
    for (const ProcessRecord &child : ProcessStore::childProcesses(name)) {
        const QString title = child.value(QStringLiteral("process_name")).toString();
        const QString state = trimSpaces(child.value(QStringLiteral("recstate")).toString());
        // A child row bearing the process's own name is left out, as are rows in state "D", which
        // writeView also treats as no longer live.
        if (trimSpaces(title) == trimSpaces(name) || state == QLatin1String("D"))
            continue;
        const DurationParts p = Duration::fromMinutes(child.value(QStringLiteral("originaltime")).toDouble());
        grdChildTime->addRow({title, double(p.days), p.hours, p.minutes});
    }
    ProcessStore::findProcess(name); // rsProcess back on the window's process
}

// Prepares an edit in a fixed order: refresh the record, refill the counters, fetch the budget,
// then limit the counters. showTimes lifts the maximums through showParts, so limitOwnTime has to
// come after it.
bool frmProcessKeyDates::beginEdit()
{
    // The edit starts from the process as it stands, should another user have changed it.
    showAgainIfChanged();
    showSeries();
    showTimes();
    // With method 0 the name box is both disabled and read-only; afterSave enables it again but
    // leaves it read-only.
    txtProcessName->setEnabled(m_method != 0);
    txtProcessName->setReadOnly(m_method == 0);
    // The parent is the process the pad shows; a process is not its own parent.
    const QString name = shownProcess() ? shownProcess()->value(QStringLiteral("process_name")).toString() : QString();
    const QString parent = session().strParentProcess;
    // An empty budget means there is no limit from a parent, which differs from a budget of 0,
    // where nothing may be added.
    m_budget = parent != name ? KeyDatesStore::timeBudget(name, parent) : std::nullopt;
    limitOwnTime();
    // The parent's figures and the devolved totals are derived from other processes, so during an
    // edit just the three own counters can be changed.
    for (NumberBox *box : {PVNParentMins, PVNParentHours, PVNParentDays, pvnParentMinBalance, pvnParentHoursBalance,
                           pvnParentDaysBalance, pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes})
        box->setEnabled(false);
    for (NumberBox *box : {PVNMinutes, PVNHours, PVNDays})
        box->setEnabled(true);
    return true;
}

// Saves over the live record, or adds the process again when its record is gone. It returns false
// when a rename fails, the re-add check gives no answer or the database reports an error, and true
// once the window shows the saved row.
bool frmProcessKeyDates::writeView()
{
    const std::optional<ProcessRecord> &shown = shownProcess();
    // The key is the stored name, not the text in the box, because in rename mode the user may
    // have changed that text.
    const QString key = shown ? trimSpaces(shown->value(QStringLiteral("process_name")).toString()) : processName();
    if (key.isEmpty())
        return true; // nothing to save to
    const QString caption = windowTitle();
    KeyDatesSave save;
    // Text in the name box counts just in rename mode; otherwise the process keeps its stored
    // name.
    save.name = m_method != 0 ? txtProcessName->text() : key;
    // The objective of the name takes the four dates as the window shows them.
    for (const FieldBinding &b : m_fields.all()) {
        if (b.def.rule == FieldRule::Date)
            save.dates.append({b.def.field, storedValue(b.def, boxContent(b.control))});
    }
    // The casts drop fractions, so 2.9 hours would count as 2.
    save.allocated.days = static_cast<long long>(PVNDays->value());
    save.allocated.hours = static_cast<int>(PVNHours->value());
    save.allocated.minutes = static_cast<int>(PVNMinutes->value());
    // NaN stands for "no stored time", which keeps a null apart from a stored time of 0.
    const QVariant stored = shown ? shown->value(QStringLiteral("originaltime")) : QVariant();
    const double allocatedMinutes = Duration::toMinutes(save.allocated, QStringLiteral("Standard"),
                                                        stored.isNull() ? qQNaN() : stored.toDouble());
    qint64 row = processRow();
    try {
        // The row is read again at the moment of saving, since the process may have been deleted
        // after it was shown. A missing row and a row in state "D" both lead to the re-add branch.
        const std::optional<ProcessRecord> current = ProcessStore::readProcess(row);
        const bool live = current
                          && trimSpaces(current->value(QStringLiteral("recstate")).toString()) != QLatin1String("D");
        if (live) {
            // Over the process as it was shown, and only what the user changed.
            save.fields = m_fields.changedStoredValues();
            // The time is handed over when at least one counter differs from what was shown;
            // otherwise allocatedMinutes is left unset.
            if (m_shownTime.changed(PVNDays) || m_shownTime.changed(PVNHours) || m_shownTime.changed(PVNMinutes))
                save.allocatedMinutes = allocatedMinutes;
            // An untouched placeholder equals the remembered text, so "No Series!" is not saved as
            // a period.
            if (cboSeries->currentText() != m_shownPeriodText)
                save.period = cboSeries->currentText();
            if (shown)
                save.shown = shown->fields;
            save.devolvedMinutes = KeyDatesStore::devolvedMinutes(key);
            // The old name goes along whenever the window is in rename mode, even if the text was
            // not altered.
            const std::optional<QString> renameFrom = m_method != 0 ? std::optional<QString>(key) : std::nullopt;
            if (!KeyDatesStore::saveProcess(row, save, caption, renameFrom))
                return false; // the rename was refused or failed: the user was told; the edit stays
        } else {
            // The process is gone: it is added under the name after the re-add check, with all
            // the window shows.
            save.fields = m_fields.storedValues();
            save.allocatedMinutes = allocatedMinutes;
            // Here an unchanged real period must be saved too, so the test is against the
            // placeholder alone. "Week" is kept, an untouched "No Series!" is dropped, and a
            // period typed over "No Series!" is kept.
            if (m_shownPeriod.isEmpty() || cboSeries->currentText() != m_shownPeriod)
                save.period = cboSeries->currentText();
            session().requireWritable();
            // There are three outcomes: no value stops the save and keeps the edit, a row number
            // means saving over that row, and 0 means adding a new one.
            const std::optional<qint64> restored = checkReAdd(save.name);
            if (!restored)
                return false;
            if (*restored) {
                row = *restored;
                KeyDatesStore::saveProcess(row, save, caption);
            } else {
                row = KeyDatesStore::addProcess(save, caption);
            }
        }
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("The process could not be saved: ") + e.message(), this);
        return false;
    }
    // The row may differ from the one the edit began with, after a re-add, so the window moves to
    // it before the name and caption are read from the record.
    showProcessRow(row);
    if (const std::optional<ProcessRecord> &now = shownProcess()) {
        const QString name = trimSpaces(now->value(QStringLiteral("process_name")).toString());
        txtProcessName->setText(now->value(QStringLiteral("process_name")).toString());
        setWindowTitle(captionPrefix() + name);
    }
    // Filling these again makes the saved values the new starting point; otherwise the next save
    // would compare with the old ones.
    showSeries();
    showTimes();
    return true;
}

// With a budget of 600, 2 hours and 30 minutes taken and a day of 8 hours, 450 minutes are left.
// Hours may grow by floor(450 / 60) = 7 to 9, minutes reach their cap of 59, and days stay at 0,
// since 450 does not fill 480.
void frmProcessKeyDates::limitOwnTime()
{
    // Infinity marks the case without a budget, where the caps of 59, 23 and 366 apply alone.
    double minutesLeft = qInf();
    if (m_budget) {
        // A day counts as Duration::dayHours() hours, so this sum must use the same day length as
        // the limit on PVNDays below.
        const double taken = PVNDays->value() * Duration::dayHours() * 60 + PVNHours->value() * 60
                             + PVNMinutes->value();
        minutesLeft = *m_budget - taken;
    }
    // Each counter may grow by what is left, in its own unit, up to a day's worth of it.
    const auto limit = [minutesLeft](NumberBox *box, double unitMinutes, double most) {
        const double grow = std::isinf(minutesLeft) ? most : std::floor(minutesLeft / unitMinutes);
        // The maximum is not set below the current value, because the spin box would then cut that
        // value. With a budget of 100 and 150 taken, the counters keep their values and can just
        // go down.
        box->setMaximum(qMax(box->value(), qMin(most, box->value() + grow)));
    };
    limit(PVNMinutes, 1, 59);
    limit(PVNHours, 60, 23);
    limit(PVNDays, Duration::dayHours() * 60, 366);
}

// Undoes the enabling and disabling done by beginEdit, so a counter added to one list belongs in
// the other as well.
void frmProcessKeyDates::afterSave()
{
    txtProcessName->setEnabled(true);
    txtProcessName->setReadOnly(true);
    for (NumberBox *box :
         {PVNParentMins, PVNParentHours, PVNParentDays, PVNMinutes, PVNHours, PVNDays, pvnParentMinBalance,
          pvnParentHoursBalance, pvnParentDaysBalance, pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes})
        box->setEnabled(true);
}

// Row 0 means there is no stored process to read again. Refilling during an edit would overwrite
// the user's input and reset what writeView compares with.
void frmProcessKeyDates::activated()
{
    ProcessView::activated();
    // The stored process again, but never over an edit in progress.
    if (isEditing() || processRow() == 0)
        return;
    showProcessRow(processRow());
    showSeries();
    showTimes();
}

// The general browse mode is applied first, and the calls after it adjust single buttons for this
// window; the reverse order could let SetBrowseMode override them.
void frmProcessKeyDates::showBrowseButtons()
{
    SetBrowseMode(this);
    cmdSave2->hide();
    cmdPrint->show();
    cmdDocument->show();
}

// The same order applies here: general mode first, then the exceptions. Reports is hidden during
// an edit, while Docs and Close stay within reach.
void frmProcessKeyDates::showEditButtons()
{
    SetEditMode(this);
    cmdEdit->hide();
    cmdPrint->hide();
    cmdSave2->show();
    cmdSave2->setEnabled(true);
    cmdDocument->show();
    cmdQuit->show();
}

} // namespace zerv
