/*
 * Shows, adds, edits and deletes process records in a window of ten tabs, on top of the record
 * handling in RecordWindow. The constructor builds the tabs and binds boxes to columns;
 * displayRecord then fills the bound boxes, adds the figures that are worked out, and fills the
 * grids of the open tab, while tabChanged does the same for a tab opened later. A save goes
 * through validateRecord, which may refuse, and then storeRecord, which collects the changed
 * values for ProcessStore. Lookups can move the handle on the process table, so code that needs
 * the shown row calls seekShownRecord first.
 */
#include "processes/frmprocess.h"
#include "processes/inventorypicklist.h"

#include "forms/controls.h"
#include "forms/duration.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/money.h"
#include "forms/navigation.h"
#include "forms/numberornone.h"
#include "forms/popupmenus.h"
#include "forms/recordlinks.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/systemhelpers.h"
#include "forms/windowregistry.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/frmdefectentry.h"
#include "processes/processstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kNotHeld = QStringLiteral("Not Held");
const QString kNoComments = QStringLiteral("No comments made");
// These three texts are put in the boxes by displayRecord and recognised again by storeRecord,
// which must not write them to the file as values. Both sides have to use the same constants.
const QString kNoSeries = QStringLiteral("No Series!");
const QString kNoTimeSeries = QStringLiteral("No Time Series!");
const QString kNoStatus = QStringLiteral("No Status!");
const QString kSelect = QStringLiteral("Select");
const QString kProcess = QStringLiteral("Process");
const QString kCaption = QStringLiteral("Travonel, Process Descriptions");
const QString kRecordCaption = QStringLiteral("Process Description ");

// clear() would wipe what the box shows, so the text is taken first and put back last, whether or
// not the new list holds it. Signals stay blocked until the end, so nothing connected to the box
// sees the empty state in between. The box has to be editable, as setEditText has no effect on one
// that is not.
void fillCombo(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

// The casts drop any fraction: 2.9 hours would count as 2. Days are read as long long because that
// box goes up to 1e9, while hours and minutes stop at 1e6 and fit an int.
DurationParts partsOf(const NumberBox *days, const NumberBox *hours, const NumberBox *minutes)
{
    DurationParts p;
    p.days = static_cast<long long>(days->value());
    p.hours = static_cast<int>(hours->value());
    p.minutes = static_cast<int>(minutes->value());
    return p;
}

// The reverse of partsOf for display: one stored figure in minutes is split by Duration into the
// three boxes.
void showParts(NumberBox *days, NumberBox *hours, NumberBox *minutes, double storedMinutes)
{
    const DurationParts p = Duration::fromMinutes(storedMinutes);
    days->setValue(double(p.days));
    hours->setValue(p.hours);
    minutes->setValue(p.minutes);
}

QString tip(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

const QString kEditingTail = QStringLiteral("\r\nA spell checker is available in edit mode by pressing F7. \r\n\r\n"
                                            "You can expand the text, full screen, by double left \r\nclicking in the "
                                            "text area. \r\n");

} // namespace

// The order of construction matters. The name boxes come first because the tab builders place
// them, the builders make the widgets that are then bound and made read-only, and the buttons and
// connections come last.
frmProcess::frmProcess(QWidget *parent)
    : RecordWindow(session().rsProcess, QStringLiteral("frmProcess"), parent)
{
    setWindowTitle(kCaption);
    setTableStatus(QStringLiteral("Current Table: Process "));
    setIndexName(QStringLiteral("process_name"));

    // This box stands above the tabs and does not follow the typing on the first tab, so it goes
    // on naming the record as last shown. The report and the printed grids take the process name
    // from it.
    txtProcessName = makeLineEdit(QStringLiteral("txtProcessName"));
    keepReadOnly(txtProcessName);
    // The object names count from 1 and the list from 0: txtProcessName4 is at index 3, which
    // buildNamedPage puts on the HR Tasks tab. The nine boxes serve the first nine tabs; the
    // Inventory tab has none.
    for (int i = 1; i <= 9; ++i) {
        QLineEdit *box = makeLineEdit(QStringLiteral("txtProcessName%1").arg(i), i == 1 ? 199 : 0);
        // The name is changed on the first tab only.
        if (i > 1)
            keepReadOnly(box);
        txtProcessNames.append(box);
    }
    setCancelAudit(kProcess, txtProcessNames.first());
    shpDelete = makeDeletedMarker();

    tabProcess = new QTabWidget;
    tabProcess->setObjectName(QStringLiteral("tabProcess"));
    // The order of the addTab calls gives the tabs their indices, and DefectPerf, HRTasks, Impact,
    // Review and Inventory are compared with those indices further down. A tab that is moved or
    // put in between needs those values changed too.
    tabProcess->addTab(buildDescriptionTab(), QStringLiteral("Description"));
    tabProcess->addTab(buildTimeTab(), QStringLiteral("Time"));
    tabProcess->addTab(buildDefectTab(), QStringLiteral("Defect Perf"));
    grdResource = makeGrid(QStringLiteral("grdResource"),
                           {"Resource Role", "Task", "Parent Process", "Cost", "Days", "Hours", "Minutes"});
    tabProcess->addTab(buildNamedPage(3, {{QString(), grdResource}}), QStringLiteral("HR Tasks"));
    txtDrivers = makeMemo(QStringLiteral("txtDrivers"));
    txtCostOfDoing = makeMemo(QStringLiteral("txtCostOfDoing"));
    txtCostOfNotDoing = makeMemo(QStringLiteral("txtCostOfNotDoing"));
    tabProcess->addTab(buildNamedPage(4, {{"Cost of Doing", txtCostOfDoing},
                                          {"Cost of Not Doing", txtCostOfNotDoing},
                                          {"Other Drivers", txtDrivers}}),
                       QStringLiteral("Impact"));
    txtControls = makeMemo(QStringLiteral("txtControls"));
    tabProcess->addTab(buildNamedPage(5, {{"Control Description", txtControls}}), QStringLiteral("Controls"));
    txtInputs = makeMemo(QStringLiteral("txtInputs"));
    tabProcess->addTab(buildNamedPage(6, {{"Input Description(s)", txtInputs}}), QStringLiteral("Inputs"));
    txtOutputs = makeMemo(QStringLiteral("txtOutputs"));
    tabProcess->addTab(buildNamedPage(7, {{"Output Description(s)", txtOutputs}}), QStringLiteral("Outputs"));
    grdProcessAudit = makeGrid(QStringLiteral("grdProcessAudit"), {"Process Audit Purpose", "Auditor", "Audit Date"});
    tabProcess->addTab(buildNamedPage(8, {{QString(), grdProcessAudit}}), QStringLiteral("Review"));
    tabProcess->addTab(buildInventoryTab(), QStringLiteral("Inventory"));

    // Boxes and their columns, in the order the display fills them.
    const auto bind = [this](QWidget *box, const char *column, const QString &nullText = {}) {
        bindField(box, ProcessStore::column(QString::fromLatin1(column)), nullText);
    };
    bind(txtCatalogueID, "catalogueid", QStringLiteral("?"));
    bind(pvnPrintOrder, "printorder");
    bind(cboDeptTitle, "dept_title", QStringLiteral("No Department Allocated"));
    bindCheck(chkDecomposed, ProcessStore::column("decomposed"), CheckRule::OnlyOne);
    bind(cboProcessType, "process_type", QStringLiteral("No process type allocated!"));
    bind(txtLocation, "Location", QStringLiteral("No Location on record!"));
    bind(txtNotes, "Notes", kNoComments);
    bind(cboParent, "parent_process", QStringLiteral("No Parent process"));
    bind(cboObjectives, "objective_name", QStringLiteral("No Parent process"));
    bind(cboStartDate, "StartDate");
    bind(cboEndDate, "enddate");
    bind(cboActualEnd, "actualenddate");
    bind(cboActualStart, "actualstartdate");
    bind(txtCostOfDoing, "cost_of_doing", kNoComments);
    bind(txtCostOfNotDoing, "cost_of_not_doing", kNoComments);
    bind(txtDrivers, "drivers", kNoComments);
    bind(txtInputs, "inputs", kNoComments);
    bind(txtControls, "Controls", kNoComments);
    bind(txtOutputs, "outputs", kNoComments);
    bind(cboInventoryRefreshPeriod, "inventoryrefreshperiod", kSelect);
    bind(cboProcessLevel, "processlevel", kSelect);
    bind(pvnProcessYield, "processyield");
    bind(pvnachievedProductionRate, "achievedProductionRate");
    bind(pvnDefectsPerMillion, "defectspermillion");
    bind(pvnDefectRate, "processdefectrate");
    for (const auto &[box, column] : {std::pair<QCheckBox *, const char *>{chkMakeLive, "makelive"},
                                      {chkPublishToWeb, "publishtoweb"},
                                      {chkMilestone, "flagasmilestone"},
                                      {chkIsAuditable, "isauditable"},
                                      {chkUseStoreInventory, "usestoreinrequirements"},
                                      {chkUseWIPInventory, "usewipinrequirements"},
                                      {chkUseInTransitInventory, "useintransitinrequirements"}})
        bindCheck(box, ProcessStore::column(QString::fromLatin1(column)), CheckRule::OnlyOne);
    bind(dtAuditDate, "auditdate");
    bind(cboSeries, "productexitrateperiod", kNoSeries);
    bind(cboStatus, "leanstatus", kNoStatus);
    bind(pvnNoOfTimesInSeries, "productexitrate");
    bind(PVCCycleCost, "cyclecost");
    // Shown, never typed into.
    for (QWidget *box :
         std::initializer_list<QWidget *>{PVNParentDays, PVNParentHours, PVNParentMins, pvnBalanceDays, pvnBalanceHours,
                                          pvnBalanceMinutes, pvcGrandTotal, pvcCostPerDefect, pvcInventoryCostPerDefect,
                                          pvcABCCostPerDefect, pvnDefectsPerUnit, pvnDPO, pvnSigMaScore,
                                          pvnUsedCapacity, PVCCycleCost, chkDecomposed, pvnProcessYield,
                                          pvnDefectsPerMillion, pvnDefectRate})
        keepReadOnly(box);

    // The editor takes its text back only while editing; F7 checks while adding too.
    for (MemoBox *box : {txtNotes, txtDrivers, txtCostOfDoing, txtCostOfNotDoing, txtControls, txtInputs, txtOutputs}) {
        InstallTextEditor(box, [this] { return state() == State::Edit; });
        InstallSpellCheckKey(box, [this] { return isEditing(); });
    }

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Process Name")));
    header->addWidget(txtProcessName, 1);
    header->addWidget(shpDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabProcess, 1);
    buildButtons(layout);

    // The filter lets checkTypedName run when the user leaves the name box during an add.
    txtProcessNames.first()->installEventFilter(this);
    // textEdited comes from typing only, not from setText, so the copies set here and the calls to
    // setNameBoxes do not start it again. Indices 1 to 7 follow the typing; the Review tab's box
    // at index 8 keeps its text.
    connect(txtProcessNames.first(), &QLineEdit::textEdited, this, [this](const QString &text) {
        for (int i = 1; i < 8; ++i)
            txtProcessNames.at(i)->setText(text);
    });
    connect(tabProcess, &QTabWidget::currentChanged, this,
            [this](int index) { runTrapped([this, index] { tabChanged(index); }); });
    connect(this, &RecordWindow::recordSaved, this, [this] { runTrapped([this] { afterSave(); }); });
    // A defect written in a defect window shows on the defect tab at once.
    connect(&DefectChanges::hub(), &DefectChanges::written, this, [this] {
        // With another tab open nothing needs doing, because fillTab reads the defects again when
        // the defect tab is opened. Passing this window as context ends the connection with the
        // window, although the hub lives on.
        if (hasShownRecord() && tabProcess->currentIndex() == DefectPerf)
            runTrapped([this] { ComputeSigmaMetrics(); });
    });
    // When the last record has gone there is no message.
    connect(this, &RecordWindow::recordDeleted, this, [this] {
        if (handle().recordCount() > 0)
            messageBox(kAppTitle, QStringLiteral("The selected Process has been deleted"), MessageButtons::Ok,
                       MessageIcon::Critical, this);
    });
    // showModuleButtons hides the Analyse buttons during an add or edit, so they have to be judged
    // again once the window is back in browse.
    connect(this, &RecordWindow::stateChanged, this, [this](State s) {
        if (s == State::Browse)
            showModuleButtons();
    });

    // A defect row opens that defect; below the rows (or in an empty grid) a new one is added.
    grdDefects->setDoubleClickBelowRows(true);
    connect(grdDefects, &Grid::gridDoubleClick, this, [this](int row, int) {
        runTrapped([this, row] {
            if (row == Grid::HeadingRow || !hasShownRecord())
                return;
            const QString name = shownValue("process_name").toString();
            // The heading is ruled out above, so a negative row here means a click below the rows.
            // The first column holds the defect title, which together with the process name is how
            // frmEditDefect finds its row.
            if (row < 0)
                openDetailWindow(QStringLiteral("frmAddDefect"), {name});
            else
                openDetailWindow(QStringLiteral("frmEditDefect"), {name, grdDefects->cellText(row, 0)});
        });
    });
    // Opens the resource menu while browsing only, since a double click during an edit should
    // leave the typed work alone.
    connect(grdResource, &Grid::gridDoubleClick, this, [this](int row, int) {
        if (!isEditing() && row >= 0)
            resourceMenu(row);
    });
    // Ctrl+PageDown is the keyboard's way to the same menu. The current row may be none in an
    // empty grid; resourceMenu turns down a row outside the grid.
    connect(grdResource, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_PageDown && modifiers == Qt::ControlModifier)
            resourceMenu(grdResource->currentRow());
    });
    // Each text follows the process name in the print heading, so a process called Packing prints
    // its defects as "Packing SIGMA Six Efficiency".
    const QList<QPair<Grid *, QString>> prints = {{grdDefects, "SIGMA Six Efficiency"},
                                                  {grdInventory, "Process Inventory"},
                                                  {grdInventoryStore, "Process-Store Inventory"},
                                                  {grdResource, "objective"}};
    for (const auto &[grid, second] : prints) {
        // The copies in the capture list are needed because a structured binding cannot be
        // captured by its name alone before C++20. They also let the lambda outlive the loop.
        connect(grid, &Grid::printRequest, this, [this, grid = grid, second = second] {
            grid->printWithDialog(trimSpaces(txtProcessName->text()) + ' ' + second, this);
        });
        // The defect and resource grids have a second double click handler above. For the defects
        // the two share the clicks out by row: that one returns on the heading, this one acts on
        // nothing else.
        connect(grid, &Grid::gridDoubleClick, this, [grid = grid](int row, int column) {
            if (row == Grid::HeadingRow && grid->rows() > 0)
                grid->sortBy(column);
        });
    }
}

// A widget can sit on one page only, which is why each tab that names the process gets its own
// copy; copy is its index in txtProcessNames. A row with an empty label gives its widget the full
// width, as the grids need.
QWidget *frmProcess::buildNamedPage(int copy, const QList<QPair<QString, QWidget *>> &rows)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Process Name"), txtProcessNames.at(copy));
    for (const auto &[label, widget] : rows) {
        if (label.isEmpty())
            form->addRow(widget);
        else
            form->addRow(label, widget);
    }
    return page;
}

// The widgets are made without passing a parent. Adding them to the form gives them to the page,
// and addTab gives the page to tabProcess, which then owns them.
QWidget *frmProcess::buildDescriptionTab()
{
    cboDeptTitle = makeComboBox(QStringLiteral("cboDeptTitle"));
    cboProcessType = makeComboBox(QStringLiteral("cboProcessType"));
    txtLocation = makeLineEdit(QStringLiteral("txtLocation"));
    txtNotes = makeMemo(QStringLiteral("txtNotes"));
    chkDecomposed = makeCheckBox(QStringLiteral("chkDecomposed"), QStringLiteral("Decomposed"));
    txtCatalogueID = makeLineEdit(QStringLiteral("txtCatalogueID"));
    // The range goes below zero, so a step can be put ahead of one numbered 0 without renumbering
    // the others.
    pvnPrintOrder = makeNumberBox(QStringLiteral("pvnPrintOrder"), -1e6, 1e6);
    cboProcessLevel = makeComboBox(QStringLiteral("cboProcessLevel"));
    dtAuditDate = makeOptionalDate(QStringLiteral("dtAuditDate"), QStringLiteral("not set"));
    chkMakeLive = makeCheckBox(QStringLiteral("chkMakeLive"), QStringLiteral("Make Live"));
    chkPublishToWeb = makeCheckBox(QStringLiteral("chkPublishToWeb"), QStringLiteral("Publish"));
    chkIsAuditable = makeCheckBox(QStringLiteral("chkIsAuditable"), QStringLiteral("Is Auditable"));
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Process Name"), txtProcessNames.at(0));
    form->addRow(QStringLiteral("Owned By"), cboDeptTitle);
    form->addRow(QStringLiteral("Process Type"), cboProcessType);
    form->addRow(QStringLiteral("Level"), cboProcessLevel);
    form->addRow(QStringLiteral("Location"), txtLocation);
    form->addRow(QStringLiteral("Notes"), txtNotes);
    form->addRow(QStringLiteral("Catalogue ID"), txtCatalogueID);
    form->addRow(QStringLiteral("Print Order"), pvnPrintOrder);
    form->addRow(QStringLiteral("Process Review Date"), dtAuditDate);
    auto *checks = new QHBoxLayout;
    for (QCheckBox *c : {chkDecomposed, chkIsAuditable, chkMakeLive, chkPublishToWeb})
        checks->addWidget(c);
    form->addRow(checks);
    return page;
}

// Holds three groups of days, hours and minutes: this process's own budget, its parent's, and what
// its sub-processes take. The last two are made read-only in the constructor; the first is what
// storeRecord can write.
QWidget *frmProcess::buildTimeTab()
{
    cboParent = makeComboBox(QStringLiteral("cboParent"));
    cboObjectives = makeComboBox(QStringLiteral("cboObjectives"));
    const auto date = [](const char *name) {
        return makeOptionalDate(QString::fromLatin1(name), QStringLiteral("not set"));
    };
    cboStartDate = date("cboStartDate");
    cboEndDate = date("cboEndDate");
    cboActualStart = date("cboActualStart");
    cboActualEnd = date("cboActualEnd");
    cboStatus = makeComboBox(QStringLiteral("cboStatus"));
    chkMilestone = makeCheckBox(QStringLiteral("chkMilestone"), QStringLiteral("Milestone"));
    PVCCycleCost = makeCurrencyBox(QStringLiteral("PVCCycleCost"));
    // The limits keep hours and minutes within the int that partsOf casts them to. Days go higher
    // and are read as a wider type.
    const auto counter = [](const char *name, double maximum) {
        return makeNumberBox(QString::fromLatin1(name), 0, maximum);
    };
    PVNDays = counter("PVNDays", 1e9);
    PVNHours = counter("PVNHours", 1e6);
    PVNMinutes = counter("PVNMinutes", 1e6);
    PVNParentDays = counter("PVNParentDays", 1e9);
    PVNParentHours = counter("PVNParentHours", 1e6);
    PVNParentMins = counter("PVNParentMins", 1e6);
    pvnBalanceDays = counter("pvnBalanceDays", 1e9);
    pvnBalanceHours = counter("pvnBalanceHours", 1e6);
    pvnBalanceMinutes = counter("pvnBalanceMinutes", 1e6);
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Process Name"), txtProcessNames.at(1));
    form->addRow(QStringLiteral("\"Master Process\""), cboParent);
    form->addRow(QStringLiteral("Main Objective Supported"), cboObjectives);
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Planned Start")), 0, 0);
    dates->addWidget(cboStartDate, 1, 0);
    dates->addWidget(new QLabel(QStringLiteral("Planned End")), 0, 1);
    dates->addWidget(cboEndDate, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Actual Start")), 2, 0);
    dates->addWidget(cboActualStart, 3, 0);
    dates->addWidget(new QLabel(QStringLiteral("Actual End")), 2, 1);
    dates->addWidget(cboActualEnd, 3, 1);
    form->addRow(dates);
    form->addRow(QStringLiteral("Lean Status"), cboStatus);
    form->addRow(chkMilestone);
    form->addRow(QStringLiteral("Cycle Cost"), PVCCycleCost);
    const auto group = [](const QString &caption, NumberBox *d, NumberBox *h, NumberBox *m) {
        auto *box = new QGroupBox(caption);
        auto *row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QStringLiteral("Days")));
        row->addWidget(d);
        row->addWidget(new QLabel(QStringLiteral("Hours")));
        row->addWidget(h);
        row->addWidget(new QLabel(QStringLiteral("Minutes")));
        row->addWidget(m);
        return box;
    };
    form->addRow(group(QStringLiteral("Maximum Duration This Process"), PVNDays, PVNHours, PVNMinutes));
    form->addRow(group(QStringLiteral("Parent Process Time"), PVNParentDays, PVNParentHours, PVNParentMins));
    form->addRow(group(QStringLiteral("Allocated Time to Devolved Processes"), pvnBalanceDays, pvnBalanceHours,
                       pvnBalanceMinutes));
    return page;
}

// Two boxes here are for typing, the planned and the achieved production rate, besides the period.
// The measures around them are results that ComputeSigmaMetrics writes.
QWidget *frmProcess::buildDefectTab()
{
    cboSeries = makeComboBox(QStringLiteral("cboSeries"));
    const auto measure = [](const char *name) { return makeNumberBox(QString::fromLatin1(name), -1e12, 1e12, 2); };
    pvnNoOfTimesInSeries = measure("pvnNoOfTimesInSeries");
    pvnachievedProductionRate = measure("pvnachievedProductionRate");
    // How many times the process runs: never below none.
    pvnNoOfTimesInSeries->setAcceptsNegative(false);
    pvnachievedProductionRate->setAcceptsNegative(false);
    pvnProcessYield = measure("pvnProcessYield");
    pvnDefectsPerMillion = measure("pvnDefectsPerMillion");
    pvnDefectRate = measure("pvnDefectRate");
    allowNoNumber(pvnProcessYield); // no yield without achieved output
    pvnDefectsPerUnit = measure("pvnDefectsPerUnit");
    // Defects per unit and per opportunity are often far below one. With the two places set by
    // measure, a figure of 0.0004 would read as 0.00.
    pvnDefectsPerUnit->showPlacesNeeded();
    pvnDPO = measure("pvnDPO");
    pvnDPO->showPlacesNeeded();
    pvnSigMaScore = measure("pvnSigMaScore");
    pvnSigMaScore->setDecimals(3);
    // A process can be without a sigma score. This pairs with setNumberOrNone in
    // ComputeSigmaMetrics, which passes on a missing score instead of a 0 that would look like a
    // result.
    allowNoNumber(pvnSigMaScore);
    pvnUsedCapacity = measure("pvnUsedCapacity");
    pvcGrandTotal = makeCurrencyBox(QStringLiteral("pvcGrandTotal"));
    pvcCostPerDefect = makeCurrencyBox(QStringLiteral("pvcCostPerDefect"));
    pvcInventoryCostPerDefect = makeCurrencyBox(QStringLiteral("pvcInventoryCostPerDefect"));
    pvcABCCostPerDefect = makeCurrencyBox(QStringLiteral("pvcABCCostPerDefect"));
    grdDefects = makeGrid(QStringLiteral("grdDefects"), {"Defect Opportunities", "Anticipated Rate", "Actual Rate"});
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Process Name")), 0, 0);
    grid->addWidget(txtProcessNames.at(2), 0, 1, 1, 3);
    grid->addWidget(grdDefects, 1, 0, 1, 4);
    const QList<QPair<QString, QWidget *>> left = {{"Process Exit Period", cboSeries},
                                                   {"Planned Production Rate", pvnNoOfTimesInSeries},
                                                   {"Achieved Production Rate", pvnachievedProductionRate},
                                                   {"Running %", pvnUsedCapacity},
                                                   {"Process Defect Rate", pvnDefectRate},
                                                   {"Defects Per Unit", pvnDefectsPerUnit},
                                                   {"Defects Per Opportunity", pvnDPO}};
    const QList<QPair<QString, QWidget *>> right = {{"Process Yield", pvnProcessYield},
                                                    {"Defects Per Million", pvnDefectsPerMillion},
                                                    {"SIGMA 6 Rating", pvnSigMaScore},
                                                    {"Total Cost Op Cost", pvcGrandTotal},
                                                    {"Cyclic Cost Per Defect", pvcCostPerDefect},
                                                    {"Cyclic Inventory Cost Per Defect", pvcInventoryCostPerDefect},
                                                    {"Activity (Work) Cost Per Defect", pvcABCCostPerDefect}};
    // One loop serves both lists, so they have to be of equal length; a longer left list would
    // index past the end of the right one. Rows start at 2, below the process name and the grid:
    // the first pair, Process Exit Period and Process Yield, is in row 2 and the seventh in row 8.
    for (int i = 0; i < left.size(); ++i) {
        grid->addWidget(new QLabel(left.at(i).first), 2 + i, 0);
        grid->addWidget(left.at(i).second, 2 + i, 1);
        grid->addWidget(new QLabel(right.at(i).first), 2 + i, 2);
        grid->addWidget(right.at(i).second, 2 + i, 3);
    }
    return page;
}

QWidget *frmProcess::buildInventoryTab()
{
    cboInventoryRefreshPeriod = makeComboBox(QStringLiteral("cboInventoryRefreshPeriod"));
    chkUseStoreInventory = makeCheckBox(QStringLiteral("chkUseStoreInventory"), QStringLiteral("Use Store Inventory"));
    chkUseWIPInventory = makeCheckBox(QStringLiteral("chkUseWIPInventory"), QStringLiteral("Use WIP Inventory"));
    chkUseInTransitInventory = makeCheckBox(QStringLiteral("chkUseInTransitInventory"),
                                            QStringLiteral("Use In-Transit Inventory"));
    // FillInventoryGrids adds its rows by position, so the headings of this grid and of the next
    // one have to keep the order of the values given there: seven here, ten for the store.
    grdInventory = makeGrid(QStringLiteral("grdInventory"),
                            {"Res Desc", "Part No", "Good", "In Repair", "Scrap", "Line Total", "Value"});
    grdInventoryStore = makeGrid(QStringLiteral("grdInventoryStore"),
                                 {"Drawn From", "Delivered to", "Res Desc", "Route", "Line Value", "Good", "In Repair",
                                  "Bad", "Status", "Line Total"});
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Inventory Refresh Period"), cboInventoryRefreshPeriod);
    auto *checks = new QHBoxLayout;
    for (QCheckBox *c : {chkUseStoreInventory, chkUseWIPInventory, chkUseInTransitInventory})
        checks->addWidget(c);
    form->addRow(checks);
    form->addRow(grdInventory);
    form->addRow(grdInventoryStore);
    return page;
}

// Buttons are found later by their object names through button(), here as well as in
// showModuleButtons and setToolTips. A renamed button has to be renamed in those places too.
void frmProcess::buildButtons(QVBoxLayout *layout)
{
    layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop",
                                       "cmdPrevious", "cmdNext", "cmdBottom", "cmdLocate", "cmdQuit"}));
    button(QStringLiteral("cmdQuit"))->setText(QStringLiteral("Close "));
    auto *tools = new QHBoxLayout;
    tools->addStretch(1);
    const std::pair<const char *, const char *> toolButtons[] = {{"cmdModel", "Model"},
                                                                 {"cmdSupportedObjectives", "Objective"},
                                                                 {"cmdReport", "&Report"},
                                                                 {"cmdDocument", "Docs"},
                                                                 {"cmdImage", "Images"},
                                                                 {"cmdLeanAnalysis", "Analyse"},
                                                                 {"cmdAnalyse2", "Analyse"},
                                                                 {"cmdDashboard", "Dashboard"}};
    for (const auto &[name, caption] : toolButtons)
        tools->addWidget(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    layout->addLayout(tools);

    // The handler is copied into the lambda, because the reference ends when on returns while the
    // click comes later. Each handler runs inside runTrapped.
    const auto on = [this](const char *name, const std::function<void()> &handler) {
        connect(button(QString::fromLatin1(name)), &QAbstractButton::clicked, this,
                [this, handler] { runTrapped(handler); });
    };
    on("cmdModel", [this] { openModel(); });
    on("cmdSupportedObjectives", [this] { openObjectives(); });
    // The optional modules. Report is always offered, so without its module it says so.
    on("cmdReport", [this] {
        tryRunModule(ModuleId::ProcessReport,
                     {{"DataPath", RefreshDataPath()}, {"ProcessName", txtProcessName->text()}},
                     QStringLiteral("ShowProcessReports"), this);
        setDefaultMousePointer();
    });
    on("cmdDocument", [this] { runDocumentModule(false); });
    on("cmdImage", [this] { runDocumentModule(true); });
    // Shared by the two Analyse buttons. The test on the stored flag repeats the one in
    // showModuleButtons, so that nothing runs for a missing record or a process that is not
    // decomposed. The data path is asked for at the click, not when the button is made.
    const auto analyse = [this] {
        const QVariant name = shownValue("process_name");
        if (RecordLinks::isAbsent(name) || !shownValue("decomposed").toBool())
            return;
        tryRunModule(ModuleId::Stores, {{"DataPath", RefreshDataPath()}, {"ProcessName", name.toString()}},
                     QStringLiteral("AnalyseProcess"), this);
        setDefaultMousePointer();
    };
    on("cmdLeanAnalysis", analyse);
    on("cmdAnalyse2", analyse);
    // Without a shown record shownValue gives an invalid value, so the department and process
    // names are then passed as empty strings.
    on("cmdDashboard", [this] {
        tryRunModule(ModuleId::SoftMeasures,
                     {{"DataPath", RefreshDataPath()},
                      {"ModelFolder", ModelFolder()},
                      {"DepartmentTitle", shownValue("dept_title").toString()},
                      {"ProcessName", shownValue("process_name").toString()}},
                     QStringLiteral("ShowProcessDashboard"), this);
    });
}

void frmProcess::beforeLoad()
{
    // The conversion table the six-sigma measures look up.
    if (session().isWritable())
        ProcessStore::FillSigmaConversion();
    setToolTips();
    {
        // The window opens on its first tab. With the signal let through, tabChanged would run
        // before the first record has been shown.
        const QSignalBlocker block(tabProcess);
        tabProcess->setCurrentIndex(Description);
    }
    grdDefects->clearRows();
    grdResource->clearRows();
}

void frmProcess::activated()
{
    // Back on this window: its own process again, unless an add or edit is in progress.
    runTrapped([this] {
        // Showing a record refills the boxes, so this is done while browsing only; during an add
        // or edit it would overwrite what has been typed.
        if (!isEditing()) {
            // Another window may have moved the process handle meanwhile, so it is put back on the
            // shown row first. If that row can no longer be found, the window falls back to the
            // first record.
            if (hasShownRecord() && seekShownRecord())
                showCurrentRecord();
            else
                showFirstRecord(FirstRecord::AsTop);
        } else if (state() == State::Edit && tabProcess->currentIndex() == DefectPerf) {
            // Back from a defect window while editing on the defect tab: the defects now held and
            // the measures from the rates as typed; the typed boxes stay.
            ComputeSigmaMetrics();
        }
    });
}

void frmProcess::closeEvent(QCloseEvent *event)
{
    RecordWindow::closeEvent(event);
    // The base class may refuse to close, so the session is changed only after the event has been
    // accepted. openModel is what sets strParentProcess to a process.
    if (event->isAccepted())
        session().strParentProcess = QStringLiteral("Global");
}

// The invalid QVariant given without a record turns into an empty string or false, which lets
// callers convert the result without asking first whether a record is shown.
QVariant frmProcess::shownValue(const QString &column) const
{
    return hasShownRecord() ? shownRecord().value(column) : QVariant();
}

// Taken from the record and not from the name box. While a rename is being typed this is still the
// old name, the one under which the defects and tasks are held, and validateRecord compares the
// new name with it.
QString frmProcess::shownName() const
{
    return trimSpaces(shownValue("process_name").toString());
}

// Refills the choices and not the record: fillCombo keeps the text in each box, so this does not
// disturb a value that is shown or typed.
void frmProcess::fillLists()
{
    FillDept();
    FillParent();
    filltype();
    fillCombo(cboObjectives, ProcessStore::objectiveList());
    fillCombo(cboSeries, ProcessStore::seriesList());
    fillCombo(cboStatus, ProcessStore::statusList());
}

void frmProcess::FillDept()
{
    fillCombo(cboDeptTitle, ProcessStore::departmentList());
}

void frmProcess::FillParent()
{
    fillCombo(cboParent, ProcessStore::parentList());
    fillCombo(cboProcessLevel, ProcessStore::levelList());
}

void frmProcess::filltype()
{
    fillCombo(cboProcessType, ProcessStore::typeList());
}

// Goes through the widgets of the whole application, so that other open process windows offer a
// changed list of types too. Text already in their boxes stays.
void frmProcess::refillTypeLists()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *window = qobject_cast<frmProcess *>(widget))
            window->filltype();
    }
}

// Sets the heading box and the first eight copies to one text. The Review tab's copy is given
// apart, because its text for a missing name is spelled differently and beginAdd wants it left as
// it is.
void frmProcess::setNameBoxes(const QString &text, const QString &reviewText)
{
    txtProcessName->setText(text);
    for (int i = 0; i < 8; ++i)
        txtProcessNames.at(i)->setText(text);
    txtProcessNames.at(8)->setText(reviewText);
}

// Fills the window from the shown record in steps that build on each other. The base class fills
// the bound boxes first; the steps after it replace texts and figures that the binding alone would
// show differently.
void frmProcess::displayRecord()
{
    // Emptied before anything is read, so that the previous process's inventory and costs do not
    // stay beside the new name. The inventory comes back only if its tab is open.
    grdInventory->clearRows();
    for (CurrencyBox *box : {pvcInventoryCostPerDefect, pvcCostPerDefect, pvcABCCostPerDefect, pvcGrandTotal})
        box->setValue(0);
    RecordWindow::displayRecord();
    const RecordValues &row = shownRecord();
    const QVariant stored = row.value("process_name");
    const QString name = stored.isNull() ? kNotHeld : stored.toString();
    setNameBoxes(name, stored.isNull() ? QStringLiteral("not Held") : name);

    // No reporting series, or "." for no period; the period shown is the one Save stores.
    if (row.isNull("series"))
        cboSeries->setEditText(kNoTimeSeries);
    else if (trimSpaces(row.value("productexitrateperiod").toString()) == QLatin1String("."))
        cboSeries->setEditText(kNoSeries);
    // The binding has just put the stored "." in the box. The user sees a text instead, and
    // storeRecord skips that text, so the "." in the file stays as it is.
    if (trimSpaces(row.value("leanstatus").toString()) == QLatin1String("."))
        cboStatus->setEditText(kNoStatus);

    // These four costs are not bound to a column, so they are copied by hand and are not among the
    // values a save collects. A null cost is shown as 0.
    const QList<QPair<CurrencyBox *, const char *>> costs = {{pvcGrandTotal, "processoperatingcost"},
                                                             {pvcCostPerDefect, "processcostperdefect"},
                                                             {pvcInventoryCostPerDefect,
                                                              "processinventorycostperdefect"},
                                                             {pvcABCCostPerDefect, "processworkcostperdefect"}};
    for (const auto &[box, field] : costs)
        box->setValue(row.value(QString::fromLatin1(field)).toDouble());

    // The three budgets: the parent's, what the sub-processes take, and the process's own.
    const QString key = trimSpaces(name);
    showParts(PVNParentDays, PVNParentHours, PVNParentMins, ProcessStore::GetProcessOriginalTime(stored.toString()));
    showParts(pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes, SumChildProcessTimes(key));
    // The two lookups above may leave the process handle on another row. It is put back so that an
    // edit, move or delete that follows starts from the process shown.
    seekShownRecord();
    showParts(PVNDays, PVNHours, PVNMinutes, row.value("originaltime").toDouble());
    // Taken after the three boxes are filled, as the figures storeRecord compares with. The
    // comparison is between box values and not with the stored minutes, so a part of a minute that
    // the split into days, hours and minutes loses is not mistaken for a change.
    m_shownBudget = budgetShown();

    // The cycle cost is worked out from the resource costs for display; Save stores it. A process
    // that uses no resource shows the cost it holds.
    if (const std::optional<double> cost = ProcessStore::cycleCost(key))
        PVCCycleCost->setValue(*cost);

    // Only the open tab has its grids filled; the others wait until they are opened. Passing false
    // keeps the message about a missing audit module from coming up with each record.
    fillTab(tabProcess->currentIndex(), false);

    const bool deleted = trimSpaces(row.value("recstate").toString()) == QLatin1String("D");
    // The title is more than decoration: saveProcess and the audit row of a deletion are given
    // windowTitle() as it stands, and storeRecord builds the same wording for a new process.
    setWindowTitle(kRecordCaption + key + (deleted ? QStringLiteral(":  This record is deleted!!") : QString()));
    paintDeletedMarker(shpDelete, deleted);
    showModuleButtons();
    setDefaultMousePointer();
}

void frmProcess::showModuleButtons()
{
    // Analyse needs the stores and lean analysis module and a decomposed process; the dashboard
    // its own module.
    const bool stores = ModulePresent(ModuleId::Stores);
    // This is the stored flag, which is false when no record is shown, so the Analyse buttons are
    // hidden in an empty window as well.
    const bool decomposed = shownValue("decomposed").toBool();
    const bool browse = !isEditing();
    button(QStringLiteral("cmdLeanAnalysis"))->setVisible(browse && stores && decomposed);
    button(QStringLiteral("cmdAnalyse2"))->setVisible(browse && stores && decomposed);
    // Unlike the Analyse buttons, the dashboard depends on its module alone and stays available
    // during an edit.
    const bool dashboard = ModulePresent(ModuleId::SoftMeasures);
    QAbstractButton *dash = button(QStringLiteral("cmdDashboard"));
    dash->setVisible(dashboard);
    dash->setEnabled(dashboard);
}

// Fills what a tab shows from other tables. Tabs that hold bound boxes only need nothing here, as
// displayRecord has already filled them. tabSelected is true when the user opened the tab and
// false when a record is shown again under it.
void frmProcess::fillTab(int index, bool tabSelected)
{
    switch (index) {
    case DefectPerf:
        ComputeSigmaMetrics();
        break;
    case HRTasks:
        FillResourceGrid();
        break;
    case Review:
        // The missing module is told once per visit to the tab: showing the record again (after
        // the message box itself, on activation or a move) says nothing more.
        if (tabSelected)
            CheckProcessAuditModule();
        else
            grdProcessAudit->clearRows();
        break;
    case Inventory:
        FillInventoryGrids();
        break;
    default:
        break;
    }
}

// Only a change of tab brings this on, so an edit begun on the defect tab stays there. Opening the
// defect or HR tab while editing sends the user to Impact; that change calls this method once
// more, and with Impact as the index it goes through without another switch.
void frmProcess::tabChanged(int index)
{
    if (isEditing()) {
        // The grids filled from other tables are not shown while a process is added or edited.
        if (index == DefectPerf || index == HRTasks)
            tabProcess->setCurrentIndex(Impact);
    } else if (hasShownRecord()) {
        if (index != Inventory)
            setBrowseButtons();
        fillTab(index, true);
    }
    showModuleButtons();
}

// Lists the defects held under the shown name and works the measures out from them and from the
// two production rates as they stand in the boxes, typed or stored. The results go into the boxes,
// some of them bound, which is why validateRecord calls this just before an edited record is
// stored.
void frmProcess::ComputeSigmaMetrics()
{
    grdDefects->clearRows();
    const QList<DefectRow> defects = ProcessStore::defects(shownName());
    for (const DefectRow &d : defects)
        grdDefects->addRow({d.title, d.anticipated, d.score});
    // The arguments go by position: the scores, the achieved rate, the planned rate, then the
    // conversion table that beforeLoad fills in a writable model. The two rates are both plain
    // numbers, so the compiler would not notice if they were swapped.
    const SigmaMeasures m = ProcessStore::ComputeSigmaMetrics(ProcessStore::scoresOf(defects),
                                                              pvnachievedProductionRate->value(),
                                                              pvnNoOfTimesInSeries->value(),
                                                              ProcessStore::sigmaConversion());
    pvnDefectRate->setValue(m.defectRate);
    // Yield and sigma can be missing and are then shown as no number. The other measures are plain
    // figures.
    setNumberOrNone(pvnProcessYield, m.yield);
    pvnDefectsPerUnit->setValue(m.defectsPerUnit);
    pvnDPO->setValue(m.defectsPerOpportunity);
    pvnDefectsPerMillion->setValue(m.defectsPerMillion);
    setNumberOrNone(pvnSigMaScore, m.sigma);
    pvnUsedCapacity->setValue(m.runningPercent);
    if (grdDefects->rows() > 0)
        grdDefects->setCurrentCell(0, 0);
    setDefaultMousePointer();
}

// Used only to compare one state of the boxes with another. Both sides come from this method, so
// the order of the three values has no meaning beyond being the same each time.
QList<double> frmProcess::budgetShown() const
{
    return {PVNDays->value(), PVNHours->value(), PVNMinutes->value()};
}

// The values follow the order of the headings given to makeGrid in the constructor. resourceMenu
// reads the resource back from the first column, so that one in particular has to stay first.
void frmProcess::FillResourceGrid()
{
    grdResource->clearRows();
    for (const ResourceTaskRow &t : ProcessStore::resourceTasks(shownName()))
        grdResource->addRow({t.resource, t.task, t.parent, moneyText(t.cost), t.days, t.hours, t.minutes});
}

void frmProcess::CheckProcessAuditModule()
{
    grdProcessAudit->clearRows();
    setDefaultMousePointer();
    if (!ModulePresent(ModuleId::ProcessAudit))
        ShowInfo(QStringLiteral("You do not have the Travonel Process Audit library installed, please call ")
                     + Support::onPhone(),
                 this);
}

// The two grids are looked up by different names: the first by the process itself, the second by
// its parent process. Processes with the same parent therefore show the same store deliveries.
void frmProcess::FillInventoryGrids()
{
    grdInventory->clearRows();
    for (const ProcessInventoryRow &l : ProcessStore::inventory(shownName()))
        grdInventory->addRow({l.resource, l.partNo, l.good, l.inRepair, l.scrap, l.lineTotal, moneyText(l.value)});
    FillInventoryPickList(grdInventory);
    if (grdInventory->rows() > 0)
        grdInventory->setCurrentCell(0, 0);
    grdInventoryStore->clearRows();
    for (const StoreDeliveryRow &d : ProcessStore::storeDeliveries(shownValue("parent_process").toString()))
        grdInventoryStore->addRow({d.source, d.dest, d.resource, d.route, moneyText(d.lineValue), d.good, d.inRepair,
                                   d.bad, d.status, d.lineTotal});
    if (grdInventoryStore->rows() > 0)
        grdInventoryStore->setCurrentCell(0, 0);
    setDefaultMousePointer();
}

void frmProcess::clearRecord()
{
    RecordWindow::clearRecord();
    // The duration boxes are not bound to a column, so the base class leaves them alone and they
    // would keep the previous process's budget.
    for (NumberBox *box : {PVNHours, PVNDays, PVNMinutes})
        box->setValue(0);
    // Nothing achieved yet: no yield.
    setNumberOrNone(pvnProcessYield, std::nullopt);
}

void frmProcess::noRecordToShow()
{
    // No process to show: the placeholders of an empty table (the Review tab's name box is left alone).
    for (int i = 0; i < 8; ++i)
        txtProcessNames.at(i)->setText(kNotHeld);
    // These texts repeat the ones given to bind in the constructor for a null column. A text
    // changed there belongs here too, or an empty table would read differently from an empty
    // field.
    cboDeptTitle->setEditText(QStringLiteral("No Department Allocated"));
    chkDecomposed->setChecked(false);
    cboProcessType->setEditText(QStringLiteral("No process type allocated!"));
    txtLocation->setText(QStringLiteral("No Location on record!"));
    txtNotes->setText(kNoComments);
    cboParent->setEditText(QStringLiteral("No Parent process"));
    for (NumberBox *box : {PVNHours, PVNDays, PVNMinutes})
        box->setValue(0);
    for (MemoBox *box : {txtCostOfDoing, txtCostOfNotDoing, txtDrivers, txtInputs, txtControls, txtOutputs})
        box->setText(kNoComments);
    grdInventory->clearRows();
    setWindowTitle(kCaption);
}

void frmProcess::beginAdd()
{
    {
        // The name can be typed on the first tab only, so an add starts there. The signal is
        // blocked because nothing is to be filled for this change of tab.
        const QSignalBlocker block(tabProcess);
        tabProcess->setCurrentIndex(Description);
    }
    // The Review tab's box is handed its own text, which leaves it unchanged.
    setNameBoxes(QStringLiteral("?"), txtProcessNames.at(8)->text());
    // The window stands for the new record now, not for the one shown before.
    setWindowTitle(kCaption);
    txtProcessNames.first()->setFocus();
    // With the "?" selected, the first key typed replaces it.
    txtProcessNames.first()->selectAll();
}

void frmProcess::beginEdit()
{
    // Editing starts on the tab shown: on the defect tab the two production rates are typed there.
    QLineEdit *name = txtProcessNames.first();
    // The limit is 199 characters or the length the name already has, whichever is more. A stored
    // name of 120 characters may grow to 199, while one of 230 keeps a limit of 230 and is not cut
    // just by being opened for editing.
    limitLength(name, std::max<int>(199, int(characterCount(name->text()))));
}

// The check runs beside the normal handling: the event is always passed on to the base class, so
// the focus moves as usual.
bool frmProcess::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtProcessNames.first() && event->type() == QEvent::FocusOut && state() == State::Add)
        runTrapped([this] { checkTypedName(); });
    return RecordWindow::eventFilter(watched, event);
}

// Tells the user early, on leaving the name box, that a name is taken or belongs to a deleted
// process. It is a convenience before the save; validateRecord checks the name again whatever
// happens here.
void frmProcess::checkTypedName()
{
    if (m_checkingName || state() != State::Add)
        return;
    const QString typed = ProcessStore::storedName(txtProcessNames.first()->text());
    // An empty name or the placeholder is left for validateRecord to refuse, and with no processes
    // on file there is nothing to clash with.
    if (typed.isEmpty() || isPlaceholderKey(typed) || handle().recordCount() == 0)
        return;
    // A message box takes the focus, and that can bring another FocusOut and call this method
    // while it is still running. The scope guard clears the flag on each way out, including the
    // early returns and an exception.
    m_checkingName = true;
    const auto done = qScopeGuard([this] { m_checkingName = false; });
    // findProcess gives 0 when the name is not held. A row that cannot be read afterwards is
    // treated the same way and the add simply goes on.
    const qint64 row = ProcessStore::findProcess(typed);
    const auto holder = row ? ProcessStore::readProcess(row) : std::nullopt;
    if (!holder)
        return;
    if (!holder->isDeleted()) {
        // The name is another process's: the add goes on, for another name.
        ShowInfo(alreadyExistsText(typed, holder->name()), this);
        return;
    }
    if (messageBox(kAppTitle, typed + QStringLiteral(" is already on the model, do you want to restore it?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    ProcessStore::restoreProcess(row);
    // The add has to end before the restored process can be shown. The name is then looked up once
    // more, because showCurrentRecord shows the row the handle stands on and cancelling may have
    // moved it.
    cancelEdit();
    if (ProcessStore::findProcess(typed))
        showCurrentRecord();
}

// Returning false stops the save. A new name goes through the tests in order: missing or
// placeholder, refused as a key, then held already. The last comes at the end because
// CheckNewProcess can bring a deleted process back, which should not happen for a name that is
// refused anyway.
bool frmProcess::validateRecord(bool adding)
{
    QLineEdit *box = txtProcessNames.first();
    QString name = box->text();
    ReplaceSpecialChars(name);
    // The cleaned name has to go back into the box, because storeRecord reads the name from there
    // and not from this method.
    box->setText(name);
    const QString stored = ProcessStore::storedName(name);
    if (adding) {
        if (stored.isEmpty() || isPlaceholderKey(stored)) {
            ShowInfo(QStringLiteral("Please enter a name for the process!"), this);
            return false;
        }
        if (const QString why = keyRefusal(name); !why.isEmpty()) {
            ShowInfo(why, this);
            return false;
        }
        switch (CheckNewProcess(stored)) {
        case ReAddResult::Free:
            return true;
        case ReAddResult::InUse:
            ShowInfo(heldKeyRefusal(QStringLiteral("process"), QStringLiteral("process_name"), stored, 0), this);
            return false;
        // False although nothing went wrong: there is no new row to store once the old one has
        // been brought back.
        case ReAddResult::Restored:
            // The process of that name is back: it is shown instead of a new one.
            cancelEdit();
            if (ProcessStore::findProcess(stored))
                showCurrentRecord();
            return false;
        case ReAddResult::KeptDeleted:
            ShowInfo(keptDeletedMessage(stored), this);
            return false;
        case ReAddResult::Failed:
            return false;
        }
        // Reached only by a result the switch does not name; such a result refuses the save.
        return false;
    }
    // The name is tested for an existing process only when it changes, so a record can be saved
    // under the name it already has.
    if (RenamesRecord(shownName(), name, stored)) {
        if (const QString why = ProcessStore::nameRefusal(shownRowId(), name); !why.isEmpty()) {
            ShowInfo(why, this);
            return false;
        }
    }
    // The measures stored are those of the defects the model holds and the rates as typed.
    ComputeSigmaMetrics();
    return true;
}

// Collects what is to be written and leaves the writing to ProcessStore. The result is the id of
// the row: the new one after an add, the one already shown after an edit. validateRecord has to
// run first, since the name is taken from the box as that method left it.
qint64 frmProcess::storeRecord(bool adding)
{
    ProcessEdit edit;
    edit.name = txtProcessNames.first()->text();
    // A box left as it was shown keeps its stored value (after Add nothing was shown: every box).
    for (const auto &[field, value] : fields().changedBoxValues()) {
        // "No Series!" (the box's text for none, which its binding reads as no value) is the exit
        // period of none, which the file holds as ".".
        const bool period = field == QLatin1String("productexitrateperiod");
        // Choosing "No Series!" reads as no value through the binding, so the box's text is tested
        // instead. The entry is written as "." and the loop goes on, past the test below that
        // would otherwise look at the same field.
        if (period && trimSpaces(cboSeries->currentText()) == kNoSeries) {
            edit.values.append({field, QStringLiteral(".")});
            continue;
        }
        // A period shown for no series, or a status for ".", keeps what is stored.
        if ((period && (value.toString() == kNoSeries || value.toString() == kNoTimeSeries))
            || (field == QLatin1String("leanstatus") && value.toString() == kNoStatus))
            continue;
        edit.values.append({field, value});
    }
    // For an edit the budget is set only when one of the three boxes differs from m_shownBudget.
    // Otherwise it is left out of the edit and no rounded figure is handed on.
    if (adding || budgetShown() != m_shownBudget)
        edit.budget = partsOf(PVNDays, PVNHours, PVNMinutes);
    if (adding) {
        edit.balance = partsOf(pvnBalanceDays, pvnBalanceHours, pvnBalanceMinutes);
        // The audit rows name the window as it shows the new process once saved.
        return ProcessStore::addProcess(edit, kRecordCaption + trimSpaces(ProcessStore::storedName(edit.name)));
    }
    edit.shown = shownRecord();
    ProcessStore::saveProcess(shownRowId(), edit, windowTitle());
    return shownRowId();
}

namespace {
// Kept inside a function so that it exists before its first use, whichever source file asks first.
// It stays empty until setObjectiveRebuild is called, and afterSave tests for that.
std::function<bool(const QString &)> &objectiveRebuild()
{
    static std::function<bool(const QString &)> rebuild;
    return rebuild;
}
} // namespace

// Lets other code supply the step that rebuilds an objective, so this window does not depend on
// it. The function given replaces the earlier one and serves all process windows.
void frmProcess::setObjectiveRebuild(std::function<bool(const QString &)> rebuild)
{
    objectiveRebuild() = std::move(rebuild);
}

// Runs once a record has been saved. The parent list is filled again because a new or renamed
// process belongs in it.
void frmProcess::afterSave()
{
    FillParent();
    // The objective of the process's name: its texts are rebuilt when the user agrees.
    if (objectiveRebuild() && objectiveRebuild()(shownName()) && seekShownRecord())
        showCurrentRecord();
}

QString frmProcess::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete displayed data?");
}

// The name comes from the record, so a changed name box cannot lead to another process being
// purged. The audit row is written last, and only when the purge is done; the exception skips it
// otherwise.
void frmProcess::removeRecord()
{
    // The process shown goes for good with its links, whatever the name box holds.
    const QString name = shownValue("process_name").toString();
    if (PurgeProcess(name) != CascadeResult::Done)
        throw DbError(QStringLiteral("The process was not deleted."));
    WriteAuditTrail(windowTitle(), kProcess, trimSpaces(name), QStringLiteral("FlagDel"));
}

void frmProcess::recordMoved(Move move)
{
    // Bottom returns the buttons to browse mode.
    if (move == Move::Last)
        setBrowseButtons();
    // Whether Analyse is offered depends on the record, so it is judged again after each move.
    showModuleButtons();
}

void frmProcess::locateRecord()
{
    const QString chosen = pickRecordToLocate(QStringLiteral("process"), {});
    if (chosen.isEmpty())
        return;
    // If the chosen process is not found, the second half of the test puts the handle back on the
    // row shown before, and that one is displayed again. With no choice made the window stays as
    // it is.
    if (ProcessStore::findProcess(chosen) || seekShownRecord())
        showCurrentRecord();
}

// A database error brings its own text, which is passed on unchanged. Other errors get the general
// support text from unexpectedErrorMessage.
QString frmProcess::saveFailedMessage(const DbError &error) const
{
    return error.message();
}

QString frmProcess::unexpectedErrorMessage() const
{
    return Support::contactFault();
}

// Hands the process and its department to the modelling window, both as arguments and through the
// session. A process without a department, or one not yet decomposed, goes under "General".
void frmProcess::openModel()
{
    if (!hasShownRecord())
        return;
    ModelSession &s = session();
    const QString name = shownValue("process_name").toString();
    if (chkDecomposed->isChecked()) {
        const QVariant dept = shownValue("dept_title");
        s.strParentProcess = name;
        s.strCurrentDept = RecordLinks::isAbsent(dept) ? QStringLiteral("General") : dept.toString();
    } else {
        // Answering No returns before the session is touched, so its parent process and department
        // stay as they were.
        if (!AskYesNo(QStringLiteral("The selected process has not been decomposed, do you want to do that now?"), this))
            return;
        s.strParentProcess = name;
        s.strCurrentDept = QStringLiteral("General");
    }
    if (QWidget *pad = openDetailWindow(QStringLiteral("frmProcessModel"), {s.strCurrentDept, s.strParentProcess}))
        WindowRegistry::showWindow(pad);
}

void frmProcess::openObjectives()
{
    const QVariant name = shownValue("process_name");
    if (!RecordLinks::isAbsent(name)) {
        if (QWidget *w = openDetailWindow(QStringLiteral("frmProcessObjective"), {name.toString()}))
            WindowRegistry::showWindow(w);
    }
    setDefaultMousePointer();
}

// One method for both libraries; images picks the module, its arguments and its command. It does
// nothing during an add or edit, in an empty table, or for a record still named "?", since
// documents and images are linked by the process name.
void frmProcess::runDocumentModule(bool images)
{
    const QString name = shownName();
    if (isEditing() || handle().recordCount() == 0 || name.isEmpty() || name == QLatin1String("?"))
        return;
    const QString path = trimSpaces(RefreshDataPath());
    const ModuleRun run = images
                              ? runModuleCommand(ModuleId::ImageLibrary, {{"DataPath", path}, {"SubjectName", name}},
                                                 QStringLiteral("ShowImages"), this)
                              : runModuleCommand(ModuleId::DocumentLibrary,
                                                 {{"DataPath", path}, {"RecordKind", kProcess}, {"RecordName", name}},
                                                 QStringLiteral("ShowDocuments"), this);
    // Only a failed run is told here; other outcomes pass without a message from this method.
    if (run == ModuleRun::Failed)
        ShowInfo(QStringLiteral("There was an unexpected error, please call ") + Support::onPhone(), this);
}

// The grid's signals call this directly and not through runTrapped, so it catches exceptions
// itself; one that escaped from a slot would go on into Qt's event handling.
void frmProcess::resourceMenu(int row)
{
    try {
        // The keyboard handler passes the current row unchecked, so the range is tested here.
        if (row < 0 || row >= grdResource->rows())
            return;
        const QString resource = grdResource->cellText(row, 0);
        if (!resource.isEmpty())
            ShowResourcePopup(resource, this);
        setDefaultMousePointer();
    } catch (const std::exception &) {
        ShowInfo(QStringLiteral("There was an unexpected error, please call ") + Support::onPhone(), this);
    }
}

// Needs the buttons and boxes to exist, which holds because beforeLoad calls it on a window
// already built.
void frmProcess::setToolTips()
{
    const QString nl = QStringLiteral("\r\n");
    // Adds the lines about F7 and the full-screen editor. They belong only on the seven memo boxes
    // for which the constructor installs both; a memo added there should use this helper as well,
    // and other widgets use tip or a plain text.
    const auto box = [&](const QStringList &lines) { return tip(lines) + nl + kEditingTail; };
    AttachBalloonTips({
        {button("cmdTop"), "Left click to move to first process record"},
        {button("cmdNext"), "Left click to move to the next process record"},
        {button("cmdPrevious"), "Left click to move to previous process record"},
        {button("cmdBottom"), "Left click to move to last process record"},
        {button("cmdAdd"), "Left click create a new process record"},
        {button("cmdEdit"), tip({"Left click to edit the current process record",
                                 "Be aware, you can only edit data in the first three tabs."})},
        {button("cmdSave"), "Left click to save process amendments"},
        {button("cmdCancel"), "Left click to cancel current add or edit operation"},
        {button("cmdLocate"), "Left click to activate process search facility"},
        {button("cmdReport"), "Left click to load report generator"},
        {button("cmdDocument"), "Left click to link documents to current process record"},
        {txtLocation, "Use this box to describe the location where the process is carried out."},
        {txtCatalogueID, "Use this box to describe the Process catalogue ID. "},
        {dtAuditDate, "Use drop down to later the process Audit and Review date. "},
        {pvnPrintOrder,
         tip({"Use this screen element position this process step in the ",
              "related parent process, or departmental process and procedures ", "manual. ", "",
              "Left click the up and down arrows to increment/decrement. ", "",
              "The lower the number, the nearer to the front of the manual this ", "process will be displayed. ", ""})},
        {grdResource,
         tip({"This grid is used for observational purposes, it list all ",
              "resource definitions that have been linked to the current ", "process using the process modelling pad. ",
              "", "Double left or right click to view the related resource ",
              "drop down menu which will give you the means to drill down ", "to the detailed resource definition. ",
              ""})},
        {grdDefects, tip({"This grid is used for observational purposes, it list all ",
                          "Defect definitions that have been linked to the current ", "process. ", "",
                          "Double left or right click to view the related Defect Details. ", "", "screen", ""})},
        {txtCostOfNotDoing,
         box({"Use this text box to describe the impact on the organisation ",
              "if this process IS NOT completed satisfactorily. A negative ", "impact statement if you like. "})},
        {txtCostOfDoing,
         box({"Use this text box to describe the impact on the organisation ",
              "if this process IS completed satisfactorily. A positive ", "impact statement if you like. "})},
        {txtControls,
         box({"Use this text box to describe any internal or external ",
              "controls (government legislation for example) ", "that this process needs to comply with. "})},
        {txtDrivers,
         box({"Use this text box to describe any internal or external ",
              "drivers (smooth delivery of goods to customers for example) ", "that this process contributes to. "})},
        {txtInputs, box({"Use this text box to describe any internal or external ",
                         "inputs (paper authorisatio, or resources for example) ",
                         "that this process requires in order to be completed. "})},
        {txtOutputs, box({"Use this text box to describe any deliverables ",
                          "(goods, services, part completed products for example) ",
                          "produced as a result of completing this process. "})},
        {txtNotes, box({"Use this text box to describe the general purpose and aim ", "of the current process "})},
        {txtProcessNames.first(),
         tip({"Use this text box to enter short process title. ", " ", "",
              "The first field on each tabe will display the short title ", "",
              "the short title will also be listed other parts of the TN that display process lists. ", ""})},
        {PVNDays,
         tip({"This counter displays the number of days", "allocated to this process.  Not editable here!", ""})},
        {PVNHours,
         tip({"This counter displays the number of hours", "allocated to this process. Not editable here!", ""})},
        {PVNMinutes,
         tip({"This counter displays the number of minutes", "allocated to this process. Not editable here!", ""})},
        {grdInventory,
         tip({"This grid displays the details of processes that ", "have been modelled or decomposed that have stock ",
              "items being used during execution or operation.", "",
              "Double left click to view the process drop down menu.", "Double right click to print the grid contents",
              "", "Double left click on field titles to reorder", "", ""})},
        {grdInventoryStore,
         tip({"This grid displays the details of processes that ", "have been modelled or decomposed that have stock ",
              "items held in store ready for use.", "", "Double left click to view the process drop down menu.",
              "Double right click to print the grid contents", "", "Double left click on field titles to reorder", "",
              ""})},
    });
}

} // namespace zerv
