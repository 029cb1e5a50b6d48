/*
 * Presents one resource at a time, with its own fields on three tabs and lists of related data on
 * seven more, and writes edits back through the resource store. The constructor builds the boxes
 * and binds them to table fields, which lets the base window show, clear and compare them. Moving
 * to a record runs displayRecord, which also fills the list on the selected tab; choosing another
 * tab while browsing fills that one, so a list is queried only while its tab is selected. Adding
 * and editing lock the list tabs until the window is browsing again. For a save, validateRecord
 * refreshes the depreciation and valuesToSave picks the values that storeRecord hands to the
 * store.
 */
#include "resources/frmresource.h"

#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/money.h"
#include "forms/numberornone.h"
#include "forms/popupmenus.h"
#include "forms/recordlinks.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/taborder.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"
#include "resources/resourcedetailstore.h"
#include "resources/resourcestore.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Both marks can follow the title, always in this order: " Pump " with both flags set gives
// "Resource Profile: Pump Fixed Asset Materiel". The window title is also passed to the store on
// save and delete, so a change of wording here reaches further than the title bar.
QString resourceCaption(const QString &title, bool fixedAsset, bool material)
{
    QString caption = QStringLiteral("Resource Profile: ") + trimSpaces(title);
    if (fixedAsset)
        caption += QStringLiteral(" Fixed Asset");
    if (material)
        caption += QStringLiteral(" Materiel");
    return caption;
}

// The Null text of the part, supplier and lot number boxes alike.
const QString kNoCatalogueNo = QStringLiteral("No Catalogue No Held!");
// The Null text of both bin locations and both supplier boxes.
const QString kNotHeld = QStringLiteral("N/A");
// What a Null count, rate or period shows as; left so, the field stays Null.
const QString kOne = QStringLiteral("1");

// A grid whose heading click sorts by its column.
Grid *makeSortableGrid(const QString &name, const QStringList &headings)
{
    Grid *grid = makeGrid(name, headings);
    // A header reports sectionClicked only while its sections are clickable, and the sorting below
    // hangs on that signal.
    grid->horizontalHeader()->setSectionsClickable(true);
    // The grid is the context object of the connection as well as the captured pointer, so the
    // connection ends with the grid and the pointer cannot outlive it.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid](int column) {
        // A heading other than the last one sorted starts ascending. Clicked again it finds its
        // own indicator ascending, so the result is false and the sort turns descending; a third
        // click finds it descending and turns back to ascending.
        const bool ascending = grid->horizontalHeader()->sortIndicatorSection() != column
                               || grid->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
        grid->sortBy(column, ascending);
        // The indicator is the only memory of the last sort. The next click reads it to choose the
        // direction, so it has to be moved along with each sort.
        grid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    return grid;
}

// Does nothing when the list is too short: for row 0 of an empty list the test is 0 > 0, and the
// grid is left without a chosen cell.
void setCurrentCell(Grid *grid, int row)
{
    if (grid->rows() > row)
        grid->setCurrentCell(row, 0);
}

} // namespace

// The order of the steps matters. The tab builders create the boxes that the bindings take, the
// button rows create the buttons that the connections look up, and the connections for grids and
// tabs come after the widgets they watch.
frmResource::frmResource(QWidget *parent)
    : RecordWindow(session().rsResources, QStringLiteral("frmResource"), parent)
{
    setWindowTitle(QStringLiteral("Travonel, Resources"));
    setTableStatus(QStringLiteral("Current Table: Resources "));
    setIndexName(QStringLiteral("description"));
    setRecordKind(QStringLiteral("resource"));
    // The window stores its position on closing and takes none on loading.
    setPositionPolicy(PositionPolicy::None);

    // The title box stands above the tabs, in view on each of them, so it is made here and not in
    // a tab builder. It must exist before setCancelAudit, which takes it.
    txtResResDesc = makeLineEdit(QStringLiteral("txtResResDesc"), 200);
    setCancelAudit(QStringLiteral("Resource"), txtResResDesc, true);
    tabfrmDeptSupp = new QTabWidget;
    tabfrmDeptSupp->setObjectName(QStringLiteral("tabfrmDeptSupp"));
    // The order of the addTab calls sets the tab numbers, and these have to agree with the tab
    // constants used in fillSelectedList, tasksChanged and setListTabsEnabled. A tab put in the
    // middle without changing the constants would fill the wrong list and lock the wrong tabs.
    tabfrmDeptSupp->addTab(buildDescriptionTab(), QStringLiteral("Description"));
    tabfrmDeptSupp->addTab(buildCostsTab(), QStringLiteral("Costs"));
    tabfrmDeptSupp->addTab(buildCatalogueTab(), QStringLiteral("Catalogue"));

    // The column positions are relied on elsewhere: the click handler and the methods it calls
    // read department, parent process, process and date from columns 0 to 3. Moving a heading
    // means changing them too.
    grdResourceTaskList = makeSortableGrid(QStringLiteral("grdResourceTaskList"),
                                           {"Department", "Parent Process", "Process", "Effective Date", "Days",
                                            "Hours", "Minutes", "Cost"});
    pvnWorkLoad = makeNumberBox(QStringLiteral("pvnWorkLoad"), -1e9, 1e9, 2);
    pvcWorkLoad = makeCurrencyBox(QStringLiteral("pvcWorkLoad"));
    // Both totals come from the task query in fillSelectedList and have no bound field, so
    // anything typed into them would be saved nowhere.
    keepReadOnly(pvnWorkLoad);
    keepReadOnly(pvcWorkLoad);
    auto *workload = new QWidget;
    auto *workloadRow = new QHBoxLayout(workload);
    workloadRow->addWidget(new QLabel(QStringLiteral("Workload (%)")));
    workloadRow->addWidget(pvnWorkLoad);
    workloadRow->addWidget(pvcWorkLoad);
    tabfrmDeptSupp->addTab(listTab(grdResourceTaskList, "Task List is built up through the process modelling pad",
                                   workload),
                           QStringLiteral("Tasks"));
    grdResourceIndicator = makeSortableGrid(QStringLiteral("grdResourceIndicator"), {"KPI Title", "Perspective"});
    tabfrmDeptSupp->addTab(listTab(grdResourceIndicator, "KPI List is built up through the Resource Scorecard Screen"),
                           QStringLiteral("KPIs"));
    grdDepartments = makeSortableGrid(QStringLiteral("grdDepartments"), {"Department Title"});
    tabfrmDeptSupp->addTab(listTab(grdDepartments,
                                   "Employing Department List is built up through the process modelling pad"),
                           QStringLiteral("Departments"));
    // The click handler takes the department from column 2 and the person's ID from column 3, so
    // these headings must keep their places.
    grdKP = makeSortableGrid(QStringLiteral("grdKP"), {"Forename", "Surname", "Employing Dept", "ID"});
    tabfrmDeptSupp
        ->addTab(listTab(grdKP, "The Staff List is built up by linking Key Personnel Records to Resource definitions"),
                 QStringLiteral("Personnel"));
    grdInventory = makeSortableGrid(QStringLiteral("grdInventory"),
                                    {"Process", "Good", "In Repair", "Scrap", "Line Total", "Line Value"});
    tabfrmDeptSupp->addTab(listTab(grdInventory, "Inventory List is built up through the process modelling pad"),
                           QStringLiteral("In Process Inv"));
    grdIntransit = makeSortableGrid(QStringLiteral("grdIntransit"), {"Sending Process", "Receiving Process", "Good",
                                                                     "In Repair", "Scrap", "Line Total", "Line Value"});
    tabfrmDeptSupp->addTab(listTab(grdIntransit, "In Transit List is built up through the process modelling pad"),
                           QStringLiteral("In Transit Inv."));
    grdStoreInventory = makeSortableGrid(QStringLiteral("grdStoreInventory"),
                                         {"Store Name", "Good", "In Repair", "Scrap", "Line Total", "Line Value"});
    tabfrmDeptSupp->addTab(listTab(grdStoreInventory, "In Store List is built up through the process modelling pad"),
                           QStringLiteral("In Store Inv."));

    // The Null text "?" has a meaning beyond display: openScoreCard and openReports treat a title
    // of "?" as no title. The field is bound for showing and comparing only, as valuesToSave drops
    // it and storeRecord passes the title on its own.
    bindField(txtResResDesc, FieldBindingDef{"res_desc", FieldRule::AsIs}, QStringLiteral("?"));
    bindField(txtResResNotes, FieldBindingDef{"res_notes"}, QStringLiteral("No descriptive notes held!"));
    bindField(txtQualifications, FieldBindingDef{"qualifications"}, QStringLiteral("No qualification details held!"));
    bindField(cboParentResource, FieldBindingDef{"parentresource"}, QStringLiteral("No Parent Resource!"));
    bindField(cmbResType, FieldBindingDef{"res_type"}, QString());
    bindField(txtResDofQ, FieldBindingDef{"dofq"}, QString());
    bindField(curResidualValue, FieldBindingDef{"residualvalue", FieldRule::Number});
    bindField(curCapitation, FieldBindingDef{"usagecapitation", FieldRule::Number});
    bindField(curDepreciation, FieldBindingDef{"depreciation", FieldRule::Number});
    bindField(curValueEach, FieldBindingDef{"valueeach", FieldRule::Number});
    bindField(curMaintenance, FieldBindingDef{"maintenance", FieldRule::Number});
    bindField(PVHour, FieldBindingDef{"costperhour", FieldRule::Number});
    bindField(PVminute, FieldBindingDef{"costperminute", FieldRule::Number});
    bindField(pvnDaysPerWeek, FieldBindingDef{"daysperweek", FieldRule::Number}, kOne);
    bindField(PVNWeeksPerYear, FieldBindingDef{"weeksperyear", FieldRule::Number});
    bindField(pvnHoursPerDay, FieldBindingDef{"HoursPerDay", FieldRule::Number}, kOne);
    bindField(pvnServiceLife, FieldBindingDef{"servicelife", FieldRule::Number}, kOne);
    bindCheck(chkIsRawMaterial, FieldBindingDef{"israwmaterial", FieldRule::YesNo}, CheckRule::AnyButFalse);
    bindCheck(chkIsFixedAsset, FieldBindingDef{"isfixedasset", FieldRule::YesNo}, CheckRule::AnyButFalse);
    // The lengths in these bindings repeat those given to the boxes in buildCatalogueTab, 200 for
    // the numbers and 20 for the bin locations, and should be changed together with them.
    bindField(txtPartNo, FieldBindingDef{"res_partno", FieldRule::CutTrim, 200}, kNoCatalogueNo);
    bindField(txtSupplierNo, FieldBindingDef{"res_supplierno", FieldRule::CutTrim, 200}, kNoCatalogueNo);
    bindField(txtLotNo, FieldBindingDef{"res_lotno", FieldRule::CutTrim, 200}, kNoCatalogueNo);
    bindField(txtBinLocationMajor, FieldBindingDef{"binlocationmajor", FieldRule::CutTrim, 20}, kNotHeld);
    bindField(txtBinLocationMinor, FieldBindingDef{"binlocationminor", FieldRule::CutTrim, 20}, kNotHeld);
    bindField(cboSupplier, FieldBindingDef{"supplier"}, kNotHeld);
    bindField(cboAlternateSupplier, FieldBindingDef{"alternatesupplier"}, kNotHeld);
    bindField(pvnCurrentStockLevel, FieldBindingDef{"currentstocklevel", FieldRule::Number}, kOne);
    bindField(pvnReorderQty, FieldBindingDef{"reorderqty", FieldRule::Number}, kOne);
    bindField(pvnHeight, FieldBindingDef{"lgHeight", FieldRule::Number});
    bindField(pvnWidth, FieldBindingDef{"lgWidth", FieldRule::Number});
    bindField(pvnLength, FieldBindingDef{"lglength", FieldRule::Number});
    bindField(pvnReorderLeadTime, FieldBindingDef{"reorderweeks", FieldRule::Number}, kOne);
    // The hourly and per-minute rates are bound so that they show, but valuesToSave leaves them
    // out, so typing in them must not be possible.
    for (QWidget *box : {static_cast<QWidget *>(PVHour), static_cast<QWidget *>(PVminute)})
        keepReadOnly(box);

    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Resource Name")));
    title->addWidget(txtResResDesc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(tabfrmDeptSupp);
    layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdTop",
                                       "cmdPrevious", "cmdNext", "cmdBottom", "cmdLocate", "cmdQuit"}));
    auto *tools = new QHBoxLayout;
    tools->addStretch(1);
    // The dashboard comes with its module's library; without it the button is not there at all.
    const bool dashboard = LibraryPresent(QString::fromLatin1(moduleInfo(ModuleId::SoftMeasures).library));
    const std::pair<const char *, const char *> toolButtons[] = {{"cmdZerv", "S'card"},
                                                                 {"cmdDashboard", "Dashboard"},
                                                                 {"cmdDocument", "Docs"},
                                                                 {"cmdImage", "Images"},
                                                                 {"cmdReport", "&Report"}};
    // The name is a plain character pointer, so the letters have to be compared with qstrcmp; an
    // == would compare addresses.
    for (const auto &[name, caption] : toolButtons)
        if (dashboard || qstrcmp(name, "cmdDashboard") != 0)
            tools->addWidget(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this));
    layout->addLayout(tools);
    // Buttons are looked up by the names given in the two rows above. A button that is renamed
    // there has to be renamed here, in SetToolTips and in noRecordToShow as well.
    connect(button(QStringLiteral("cmdReport")), &QAbstractButton::clicked, this, [this] { openReports(); });
    connect(button(QStringLiteral("cmdZerv")), &QAbstractButton::clicked, this, [this] { openScoreCard(); });
    // The optional modules end silently when they are not installed.
    const auto shownTitle = [this] { return shownRecord().value(QStringLiteral("res_desc")); };
    connect(button(QStringLiteral("cmdDocument")), &QAbstractButton::clicked, this, [this, shownTitle] {
        // The documents go by the title the record holds, not by the text in the box. Nothing
        // opens while that title may be in the middle of a change, or where the record has none.
        if (isEditing() || RecordLinks::isAbsent(shownTitle()))
            return;
        tryRunModule(ModuleId::DocumentLibrary,
                     {{"DataPath", trimSpaces(RefreshDataPath())},
                      {"RecordKind", "Resource"},
                      {"RecordName", trimSpaces(shownTitle().toString())}},
                     QStringLiteral("ShowDocuments"), this);
    });
    connect(button(QStringLiteral("cmdImage")), &QAbstractButton::clicked, this, [this, shownTitle] {
        if (isEditing() || RecordLinks::isAbsent(shownTitle()))
            return;
        tryRunModule(ModuleId::ImageLibrary,
                     {{"DataPath", trimSpaces(RefreshDataPath())}, {"SubjectName", trimSpaces(shownTitle().toString())}},
                     QStringLiteral("ShowImageCatalogue"), this);
    });
    // Null when the library was not found above and the button was never made; then there is
    // nothing to connect.
    if (QAbstractButton *dash = button(QStringLiteral("cmdDashboard"))) {
        connect(dash, &QAbstractButton::clicked, this, [this] {
            tryRunModule(ModuleId::SoftMeasures,
                         {{"DataPath", RefreshDataPath()},
                          {"ModelFolder", ModelFolder()},
                          {"ResourceTitle", txtResResDesc->text()}},
                         QStringLiteral("ShowResourceDashboard"), this);
        });
    }

    connectListGrids();
    // However an add or edit ends, the return to Browse undoes its locks: the list tabs disabled
    // by beginAdd or beginEdit, and the title box, which is left disabled if the user ended on the
    // Costs or Catalogue tab.
    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        if (state == State::Browse) {
            setListTabsEnabled(true);
            txtResResDesc->setEnabled(true);
        }
    });
    // While browsing, choosing a tab is the moment its list is read. While adding or editing
    // nothing is queried, because the list tabs are locked and the three remaining tabs have no
    // list.
    connect(tabfrmDeptSupp, &QTabWidget::currentChanged, this, [this](int tab) {
        // While adding or editing the title is typed on the Description tab only.
        if (isEditing())
            txtResResDesc->setEnabled(tab == 0);
        else
            runTrapped([this] { fillSelectedList(); });
    });

    // The editor takes typing back into the box only while a resource is edited; F7 checks the
    // spelling while adding too.
    for (QWidget *box : {static_cast<QWidget *>(txtQualifications), static_cast<QWidget *>(txtResResNotes)}) {
        // The state is handed over as a function and not as a value, because it has to be asked
        // when the editor is used. A value taken here would stay as it was when the window was
        // built.
        InstallTextEditor(
            box, [this] { return state() == State::Edit; }, [] { return QString(); });
        InstallSpellCheckKey(box, [this] { return isEditing(); });
    }
    // Lets eventFilter see the title box lose the focus, which is what starts the offer to restore
    // a deleted resource.
    txtResResDesc->installEventFilter(this);
    SetToolTips();
}

bool frmResource::eventFilter(QObject *watched, QEvent *event)
{
    // Only the focus moving to another box of this window counts as leaving the title box.
    if (watched == txtResResDesc && event->type() == QEvent::FocusOut) {
        // The cast holds because a FocusOut event is a QFocusEvent. The two reasons excluded below
        // are a switch to another window and a menu or drop-down opening over the box; in both the
        // user may still be typing the title, and a question then would interrupt.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runTrapped([this] { offerRestore(); });
    }
    // The event is only watched, not swallowed. It goes on to the base class, so the line edit
    // still gets its own focus handling.
    return RecordWindow::eventFilter(watched, event);
}

// Has to run after both button rows are made, since each button is looked up by name here. The
// lambda states QWidget * as its result so that the looked-up buttons fit the list of tips.
void frmResource::SetToolTips()
{
    const auto b = [this](const char *name) -> QWidget * { return button(QString::fromLatin1(name)); };
    AttachBalloonTips({
        {b("cmdQuit"), "Left click to close down screen"},
        {b("cmdDelete"), "Left click to delete the current Resource"},
        {b("cmdSave"), "Left click to save the current edit operation"},
        {b("cmdCancel"), "Left click to cancel the current edit operation"},
        {b("cmdAdd"), "Left click to add a new resource profile"},
        {b("cmdEdit"), "To edit the current resuorce record left click here\r\n\r\n"},
        {b("cmdTop"), "Left click to move to the first resource record"},
        {b("cmdNext"), "Left click to move to the next resource record"},
        {b("cmdPrevious"), "Left click to move to the previous resource record"},
        {b("cmdBottom"), "Left click to move to the last resource record"},
        {b("cmdLocate"), "Left click to search the resource list"},
    });
}

// When the title typed for a new resource belongs to a deleted one, offers to bring that one back
// instead of adding another. It is reached each time the focus leaves the title box, so the first
// test ends it at once outside Add, for a blank title, or when the model may not be changed.
void frmResource::offerRestore()
{
    if (state() != State::Add || trimSpaces(txtResResDesc->text()).isEmpty() || !editAllowed())
        return;
    // Gives the row id of the deleted resource, or 0 when no deleted resource has this title; the
    // add then goes on without a question.
    const qint64 row = ResourceStore::deletedNamesake(txtResResDesc->text());
    if (!row)
        return;
    const QString question = QStringLiteral("A record already exists for ") + trimSpaces(txtResResDesc->text())
                             + QStringLiteral(" but it has been deleted! Do you want to restore it?");
    if (messageBox(QStringLiteral("Travonel"), question, MessageButtons::YesNo, MessageIcon::Warning, this) != AnswerYes)
        return;
    // If the store does not restore the row, the window stays in Add with what was typed.
    if (!ResourceStore::restoreResource(row))
        return;
    // The add ends on the restored resource.
    cancelEdit();
    // The move comes after cancelEdit, so that the restored resource is shown in a window that is
    // no longer adding. If the row cannot be reached, the window stays where the cancel left it.
    if (handle().goToRow(row))
        showCurrentRecord();
}

// Replaces the base behaviour without calling it, so what is hidden and shown here is the whole
// effect. Quit is not named and therefore keeps its state.
void frmResource::noRecordToShow()
{
    // ShowEmptyTableButtons: Add (when the model may be changed) and Quit; Dashboard as it was.
    for (const char *name : {"cmdSave", "cmdCancel", "cmdDelete", "cmdEdit", "cmdTop", "cmdNext", "cmdPrevious",
                             "cmdBottom", "cmdLocate", "cmdReport", "cmdDocument", "cmdImage", "cmdZerv"}) {
        // The names are tested because a lookup may find no button; cmdAdd below needs no test, as
        // the constructor always asks for it.
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    button(QStringLiteral("cmdAdd"))->setVisible(editAllowed());
}

// The boxes are kept in members so that the constructor can bind them afterwards. Adding them to
// the form layout gives them the tab as parent, and with it their owner.
QWidget *frmResource::buildDescriptionTab()
{
    txtResResNotes = makeMemo(QStringLiteral("txtResResNotes"));
    txtQualifications = makeMemo(QStringLiteral("txtQualifications"));
    cboParentResource = makeComboBox(QStringLiteral("cboParentResource"));
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Description"), txtResResNotes);
    form->addRow(QStringLiteral("Qualifications/Skill Requirement/Special Attributes"), txtQualifications);
    form->addRow(QStringLiteral("Parent Resource (is a component part of)"), cboParentResource);
    return tab;
}

QWidget *frmResource::buildCostsTab()
{
    cmbResType = makeComboBox(QStringLiteral("cmbResType"));
    txtResDofQ = makeLineEdit(QStringLiteral("txtResDofQ"));
    curValueEach = makeCurrencyBox(QStringLiteral("curValueEach"));
    curResidualValue = makeCurrencyBox(QStringLiteral("curResidualValue"));
    curDepreciation = makeCurrencyBox(QStringLiteral("curDepreciation"));
    curCapitation = makeCurrencyBox(QStringLiteral("curCapitation"));
    curMaintenance = makeCurrencyBox(QStringLiteral("curMaintenance"));
    PVHour = makeCurrencyBox(QStringLiteral("PVHour"));
    PVminute = makeCurrencyBox(QStringLiteral("PVminute"));
    // A minute costs a small part of an hour: at 10.00 an hour it is 0.1667, which two decimals
    // would show as 0.17. The number of places is taken from the store's constant so that the box
    // follows it.
    PVminute->setDecimals(ResourceStore::CostPerMinutePlaces);
    // Depreciation may hold no figure at all, which is different from 0: valuesToSave turns no
    // figure into Null and keeps 0 as a number.
    allowNoNumber(curDepreciation);
    pvnServiceLife = makeNumberBox(QStringLiteral("pvnServiceLife"), 0, 1e6, 2);
    // The upper limits keep the availability within a real week, year and day: at most 7 days, 53
    // weeks and 24 hours. Two decimals allow part values such as 2.5 days or 7.5 hours.
    pvnDaysPerWeek = makeNumberBox(QStringLiteral("pvnDaysPerWeek"), 0, 7, 2);
    PVNWeeksPerYear = makeNumberBox(QStringLiteral("PVNWeeksPerYear"), 0, 53, 2);
    pvnHoursPerDay = makeNumberBox(QStringLiteral("pvnHoursPerDay"), 0, 24, 2);
    // This flag does more than describe the resource: openScoreCard opens the score card only when
    // it is ticked, and the window caption shows it as "Materiel".
    chkIsRawMaterial = makeCheckBox(QStringLiteral("chkIsRawMaterial"),
                                    QStringLiteral("This Resource is material, not person"));
    chkIsFixedAsset = makeCheckBox(QStringLiteral("chkIsFixedAsset"), QStringLiteral("Is Fixed Asset"));
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    // These two lists drive both the layout and the tab order further down, so a box added to one
    // of them takes its place in both.
    const QList<QPair<QString, QWidget *>> left = {{"Resource Type", cmbResType},
                                                   {"Desc of Qty", txtResDofQ},
                                                   {"Value (Ea)", curValueEach},
                                                   {"Residual Value", curResidualValue},
                                                   {"Straight Line Depreciation", curDepreciation},
                                                   {"Expected In Service Life (years)", pvnServiceLife},
                                                   {"Capitation or Up Front Cost", curCapitation},
                                                   {"Yearly Maint Cost", curMaintenance}};
    const QList<QPair<QString, QWidget *>> right = {{"Days Per Week", pvnDaysPerWeek},
                                                    {"Weeks Per Year", PVNWeeksPerYear},
                                                    {"Hours Per Day", pvnHoursPerDay},
                                                    {"Hourly Rate", PVHour},
                                                    {"Cost Per Minute", PVminute}};
    for (int i = 0; i < left.size(); ++i) {
        grid->addWidget(new QLabel(left[i].first), i, 0);
        grid->addWidget(left[i].second, i, 1);
    }
    // The heading takes row 0 on the right, so the boxes beneath it start one row lower than the
    // costs. The eight costs fill rows 0 to 7, the five availability boxes rows 1 to 5, and the
    // two check boxes rows 6 and 7. The note at the bottom goes to row 8, counted from the costs
    // alone, so one more availability box would push chkIsFixedAsset onto the row of the note.
    grid->addWidget(new QLabel(QStringLiteral("Availability")), 0, 2, 1, 2);
    for (int i = 0; i < right.size(); ++i) {
        grid->addWidget(new QLabel(right[i].first), i + 1, 2);
        grid->addWidget(right[i].second, i + 1, 3);
    }
    grid->addWidget(chkIsRawMaterial, int(right.size()) + 1, 2, 1, 2);
    grid->addWidget(chkIsFixedAsset, int(right.size()) + 2, 2, 1, 2);
    // Tab goes down the costs, then down the availability beside them, not across the rows.
    QList<QWidget *> costs;
    for (const auto &[label, box] : left)
        costs.append(box);
    QList<QWidget *> availability;
    for (const auto &[label, box] : right)
        availability.append(box);
    availability << chkIsRawMaterial << chkIsFixedAsset;
    readTogether(costs);
    readTogether(availability);
    grid->addWidget(new QLabel(QStringLiteral("All figures based on annual calculation for year")), int(left.size()), 0,
                    1, 4);
    return tab;
}

QWidget *frmResource::buildCatalogueTab()
{
    txtPartNo = makeLineEdit(QStringLiteral("txtPartNo"), 200);
    txtSupplierNo = makeLineEdit(QStringLiteral("txtSupplierNo"), 200);
    txtLotNo = makeLineEdit(QStringLiteral("txtLotNo"), 200);
    // Both supplier boxes start without entries, as do the parent and type boxes on the other
    // tabs. The entries come from the model, and fillLists puts them in.
    cboSupplier = makeComboBox(QStringLiteral("cboSupplier"));
    cboAlternateSupplier = makeComboBox(QStringLiteral("cboAlternateSupplier"));
    txtBinLocationMajor = makeLineEdit(QStringLiteral("txtBinLocationMajor"), 20);
    txtBinLocationMinor = makeLineEdit(QStringLiteral("txtBinLocationMinor"), 20);
    pvnCurrentStockLevel = makeNumberBox(QStringLiteral("pvnCurrentStockLevel"), -1e9, 1e9, 2);
    pvnReorderQty = makeNumberBox(QStringLiteral("pvnReorderQty"), -1e9, 1e9, 2);
    pvnReorderLeadTime = makeNumberBox(QStringLiteral("pvnReorderLeadTime"), -1e9, 1e9, 2);
    pvnLength = makeNumberBox(QStringLiteral("pvnLength"), -1e9, 1e9, 2);
    pvnWidth = makeNumberBox(QStringLiteral("pvnWidth"), -1e9, 1e9, 2);
    pvnHeight = makeNumberBox(QStringLiteral("pvnHeight"), -1e9, 1e9, 2);
    // Quantities held and weeks of lead time: never below none.
    for (NumberBox *box : {pvnCurrentStockLevel, pvnReorderQty, pvnReorderLeadTime})
        box->setAcceptsNegative(false);
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Catalogue No"), txtPartNo);
    form->addRow(QStringLiteral("Supplier No"), txtSupplierNo);
    form->addRow(QStringLiteral("Lot No"), txtLotNo);
    form->addRow(QStringLiteral("Supplier "), cboSupplier);
    form->addRow(QStringLiteral("Alternate Supplier"), cboAlternateSupplier);
    form->addRow(QStringLiteral("Bin Loc Major"), txtBinLocationMajor);
    form->addRow(QStringLiteral("Bin Loc (Minor)"), txtBinLocationMinor);
    form->addRow(QStringLiteral("Current Stock Level"), pvnCurrentStockLevel);
    form->addRow(QStringLiteral("Re Order Qty"), pvnReorderQty);
    form->addRow(QStringLiteral("Re Order Lead Time (weeks)"), pvnReorderLeadTime);
    form->addRow(QStringLiteral("Length"), pvnLength);
    form->addRow(QStringLiteral("Width"), pvnWidth);
    form->addRow(QStringLiteral("Height"), pvnHeight);
    return tab;
}

// The extra widget goes between the list and the note. It may be null, and only the Tasks tab
// passes one, for the workload totals.
QWidget *frmResource::listTab(QWidget *list, const QString &note, QWidget *extra)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(list);
    if (extra)
        layout->addWidget(extra);
    layout->addWidget(new QLabel(note));
    return tab;
}

// Renews the choices of the four drop-downs from the model without changing what the boxes read. A
// failure is told to the user and then passed on to the caller.
void frmResource::fillLists()
{
    const auto refill = [](QComboBox *box, const QStringList &items) {
        // The text has to be kept and put back. Clearing the box empties it, and adding items to
        // an empty combo box selects the first of them, so a resource would seem to have the first
        // supplier in the list. Setting it as edit text also keeps a value that is no longer among
        // the items.
        const QString text = box->currentText();
        box->clear();
        box->addItems(items);
        box->setEditText(text);
    };
    try {
        // Read once for the two supplier boxes. Each list is read before its box is cleared, so a
        // read that fails leaves that box and the ones after it as they were.
        const QStringList suppliers = ResourceDetailStore::supplierTitles();
        refill(cboSupplier, suppliers);
        refill(cboAlternateSupplier, suppliers);
        refill(cboParentResource, ResourceStore::parentResourceTitles());
        refill(cmbResType, ResourceStore::resourceTypes());
    } catch (const DbError &e) {
        // A list the model cannot give is said once, with the engine's error number when it gave one.
        setDefaultMousePointer();
        // With code 0 no message is given here, but the error still goes on to the caller.
        if (e.code() != 0)
            messageBox(QStringLiteral("The Travonel"),
                       QStringLiteral("There was an unexpected error, please report this fault quoting error code %1!")
                           .arg(e.code()),
                       MessageButtons::Ok, MessageIcon::Information, this);
        // A bare throw passes on the original exception with its type and code.
        throw;
    }
}

// Reads the boxes, because a resource being added has no stored record yet. For an existing one
// displayRecord builds the same caption from the record.
QString frmResource::captionForNew() const
{
    return resourceCaption(txtResResDesc->text(), chkIsFixedAsset->isChecked(), chkIsRawMaterial->isChecked());
}

void frmResource::displayRecord()
{
    // The base class fills the bound boxes first; the texts set below replace some of what it has
    // put there, so the order cannot be turned round.
    RecordWindow::displayRecord();
    const RecordValues &row = shownRecord();
    // The binding supplies this text for Null. An empty string is not Null, and would leave the
    // box blank without this test; the qualifications are treated the same way.
    if (row.value("res_notes").toString().isEmpty())
        txtResResNotes->setText(QStringLiteral("No descriptive notes held!"));
    if (row.value("qualifications").toString().isEmpty())
        txtQualifications->setText(QStringLiteral("No qualification details held!"));
    // A stored parent of "." means that the resource has no parent, so the dot is shown as words.
    if (trimSpaces(row.value("parentresource").toString()) == QLatin1String("."))
        cboParentResource->setEditText(QStringLiteral("No Parent Resource!"));
    // Records the replaced texts as what was shown. Otherwise a box reading "No Parent Resource!"
    // would differ from its record, count as changed, and have that sentence saved as the parent.
    for (QWidget *box : {static_cast<QWidget *>(txtResResNotes), static_cast<QWidget *>(txtQualifications),
                         static_cast<QWidget *>(cboParentResource)})
        fields().noteShown(box);
    // This can put a figure in the box that differs from the stored one, without noting it as
    // shown. It may then count as changed although nobody typed it, and valuesToSave has to sort
    // that out.
    ComputeDepreciation();

    const QVariant title = row.value("res_desc");
    if (!title.isNull()) {
        setWindowTitle(resourceCaption(title.toString(),
                                       !row.isNull("isfixedasset") && row.value("isfixedasset").toBool(),
                                       !row.isNull("israwmaterial") && row.value("israwmaterial").toBool()));
    }
    // Only the selected tab is refilled for the new resource. The other lists keep their earlier
    // rows out of sight until their tab is chosen, and are then read afresh.
    fillSelectedList();
}

void frmResource::clearRecord()
{
    RecordWindow::clearRecord();
    // The grids and the two workload totals have no bound field, so the base class does not know
    // them and they have to be emptied here.
    for (Grid *grid : {grdResourceTaskList, grdResourceIndicator, grdDepartments, grdKP, grdInventory, grdIntransit,
                       grdStoreInventory})
        grid->clearRows();
    pvnWorkLoad->setValue(0);
    pvcWorkLoad->setValue(0);
}

// Clears and refills the list of the selected tab from the store. It is the single place where the
// lists are filled, reached from displayRecord, from a change of tab and from tasksChanged.
void frmResource::fillSelectedList()
{
    if (!hasShownRecord())
        return;
    // Tasks and stock are looked up with the whole record, the other lists with its title alone.
    // Both come from the record as shown, never from the title box, so typing that is not saved
    // cannot change which rows are found.
    ResourceRecord resource;
    resource.rowId = shownRowId();
    resource.fields = shownRecord();
    const QString title = resource.title();
    switch (tabfrmDeptSupp->currentIndex()) {
    case Tasks: {
        // Emptied before the query, so that a read that fails leaves an empty list and not the
        // tasks of the resource shown before.
        grdResourceTaskList->clearRows();
        const TaskList tasks = ResourceStore::tasks(resource);
        for (const TaskRow &t : tasks.rows)
            grdResourceTaskList->addRow({t.department, t.parentProcess, t.process, t.effectiveDate, t.days, t.hours,
                                         t.minutes, moneyText(t.cost)});
        pvcWorkLoad->setValue(tasks.totalCost);
        pvnWorkLoad->setValue(tasks.workload);
        setCurrentCell(grdResourceTaskList, 0);
        break;
    }
    case Kpis:
        grdResourceIndicator->clearRows();
        for (const IndicatorRow &r : ResourceStore::indicators(title))
            grdResourceIndicator->addRow({r.kpi, r.perspective});
        setCurrentCell(grdResourceIndicator, 0);
        break;
    case Departments:
        grdDepartments->clearRows();
        for (const QString &dept : ResourceStore::departments(title))
            grdDepartments->addRow({dept});
        setCurrentCell(grdDepartments, 0);
        break;
    case Personnel:
        grdKP->clearRows();
        for (const StaffRow &s : ResourceStore::staff(title))
            grdKP->addRow({s.forename, s.surname, s.department, s.memberId});
        break;
    case InProcess:
    case InTransit:
    case InStore: {
        // The three stock lists differ only in grid and kind of inventory, so they share one
        // branch, and the tab picks both.
        const int tab = tabfrmDeptSupp->currentIndex();
        Grid *grid = tab == InProcess ? grdInventory : tab == InTransit ? grdIntransit : grdStoreInventory;
        const InventoryKind kind = tab == InProcess   ? InventoryKind::InProcess
                                   : tab == InTransit ? InventoryKind::InTransit
                                                      : InventoryKind::InStore;
        grid->clearRows();
        for (const InventoryRow &r : ResourceStore::inventory(kind, resource)) {
            // The names of the holders come first and five figures follow. One holder makes six
            // cells, as the in-process and in-store headings have; a sender and a receiver make
            // seven, as the in-transit headings have. A change in the number of holders would
            // shift the figures under the wrong headings.
            QVariantList cells;
            for (const QString &holder : r.holders)
                cells << holder;
            cells << r.good << r.inRepair << r.scrap << r.lineTotal << moneyText(r.lineValue);
            grid->addRow(cells);
        }
        setCurrentCell(grid, 0);
        break;
    }
    // Description, Costs and Catalogue have no list to fill.
    default:
        break;
    }
}

namespace {

// Gives an empty string for a row below 0, as with a heading click or no current row, and for a
// cell without an item. Callers can therefore pass on the row they were given and test only the
// text.
QString cellText(Grid *grid, int row, int column)
{
    const QTableWidgetItem *cell = row >= 0 ? grid->item(row, column) : nullptr;
    return cell ? cell->text() : QString();
}

} // namespace

// Opens the department menu with the session's department record standing on the given title. The
// index and position of that shared handle stay changed afterwards. An empty title, a closed or
// empty table, or a title that is not found ends without a menu.
void frmResource::popupDepartment(const QString &title)
{
    if (title.isEmpty())
        return;
    RecordHandle &rs = session().rsDepartments;
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    // The index is chosen before the seek, because the title is to be looked up in it; the handle
    // may have been left on another index.
    rs.setIndex(QStringLiteral("title"));
    rs.seek(QStringLiteral("="), title);
    if (!rs.noMatch())
        PopupMainMenu(QStringLiteral("mnuEntity"), this);
}

void frmResource::connectListGrids()
{
    // Each handler ends quietly on a failure.
    const auto quietly = [](const std::function<void()> &handler) {
        // The handler runs before quietly returns, so the lambdas below may capture the local
        // variables of their slot by reference.
        try {
            handler();
        } catch (const std::exception &) {
        }
        // Reached after a failure as well as a success, so a busy pointer set by the handler does
        // not stay on.
        setDefaultMousePointer();
    };
    // A heading click needs no test of its own here: cellText gives an empty string for a row
    // below 0, and popupDepartment returns on an empty title.
    connect(grdDepartments, &Grid::gridClick, this, [this, quietly](int row, int) {
        if (!isEditing())
            quietly([&] { popupDepartment(cellText(grdDepartments, row, 0)); });
    });
    connect(grdKP, &Grid::gridClick, this, [this, quietly](int row, int column) {
        if (row < 0)
            return; // a heading click sorts
        // The department column opens the department menu before the personnel right is checked,
        // so that right is asked for only when a person's record is wanted.
        if (column == 2) {
            quietly([&] { popupDepartment(cellText(grdKP, row, 2)); });
            return;
        }
        // The person's record through the key personnel module, with the right to see it.
        if (!personnelRightOrTell())
            return;
        // The person is looked up by the ID in column 3, since two members of staff can share a
        // name.
        if (grdKP->rows() > 0)
            quietly([&] { showPersonnelRecord(cellText(grdKP, grdKP->currentRow(), 3), this); });
    });
    connect(grdResourceIndicator, &Grid::gridClick, this, [this, quietly](int row, int) {
        const QString kpi = cellText(grdResourceIndicator, row, 0);
        if (!kpi.isEmpty())
            quietly([&] { ShowKPIPopup(kpi, this); });
    });
    // The keyboard's way to the department menu. The mask keeps Ctrl and Shift and the result must
    // be Ctrl alone, so Ctrl+Page Down opens the menu and Ctrl+Shift+Page Down does not; other
    // modifiers are ignored.
    connect(grdDepartments, &Grid::gridKeyPress, this, [this, quietly](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_PageDown && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier
            && !isEditing())
            quietly([&] { popupDepartment(cellText(grdDepartments, grdDepartments->currentRow(), 0)); });
    });
    // The column decides what opens: the department, the process model, the task, or a chart for
    // the effective date when the planning module is installed. A click on a later column does
    // nothing.
    connect(grdResourceTaskList, &Grid::gridClick, this, [this, quietly](int row, int column) {
        if (row < 0)
            return;
        const QString department = cellText(grdResourceTaskList, row, 0);
        if (column == 0 && !department.isEmpty())
            quietly([&] { ShowDeptPopup(department, this); });
        else if (column == 1)
            quietly([&] { openProcessModel(row); });
        else if (column == 2)
            quietly([&] { openTask(row); });
        else if (column == 3 && ModulePresent(ModuleId::TimePlanning))
            quietly([&] {
                tryRunModule(ModuleId::TimePlanning,
                             {{"DataPath", RefreshDataPath()},
                              {"SubjectDate", grdResourceTaskList->cell(row, 3)},
                              {"SubjectKind", QStringLiteral("Process")}},
                             QStringLiteral("ShowChart"), this);
            });
    });
    // An empty list is not sent to the printer. The title of the resource goes along, so that the
    // printout can be told from that of another resource.
    connect(grdResourceIndicator, &Grid::printRequest, this, [this, quietly](int, int) {
        if (grdResourceIndicator->rows() > 0)
            quietly([&] {
                grdResourceIndicator->printWithDialog(trimSpaces(txtResResDesc->text()) + " Indicator List", this);
            });
    });
    connect(grdResourceTaskList, &Grid::printRequest, this, [this, quietly](int, int) {
        if (grdResourceTaskList->rows() > 0)
            quietly([&] { grdResourceTaskList->printWithDialog(trimSpaces(txtResResDesc->text()), this); });
    });
}

void frmResource::openProcessModel(int row)
{
    const QString parent = cellText(grdResourceTaskList, row, 1);
    if (parent.isEmpty())
        return;
    // The session's parent process and department are set before the window opens, besides being
    // passed to it. They are not put back afterwards, so they keep naming the row last opened.
    session().strParentProcess = parent;
    session().strCurrentDept = cellText(grdResourceTaskList, row, 0);
    openDetailWindow(QStringLiteral("frmProcessModel"), {session().strCurrentDept, parent});
}

void frmResource::openTask(int row)
{
    const QString parent = cellText(grdResourceTaskList, row, 1);
    const QString process = cellText(grdResourceTaskList, row, 2);
    const QString resource = trimSpaces(txtResResDesc->text());
    // A model without task rows ends here without a word. Where there are rows but none fits, the
    // user is told below.
    if (!ResourceStore::hasTaskRows())
        return;
    // The grid holds the tasks as they were when it was filled, so the row clicked may have gone
    // since then. The task is therefore looked up again before its window opens.
    if (!ResourceStore::findTask(parent, process, resource)) {
        ShowInfo(QStringLiteral("No data matches search criteria!"), this);
        return;
    }
    openDetailWindow(QStringLiteral("frmResourceTask"), {trimSpaces(parent), process, resource});
}

// Relies on the list tabs standing side by side, from Tasks to InStore. Description, Costs and
// Catalogue lie outside the loop and stay open for typing.
void frmResource::setListTabsEnabled(bool enabled)
{
    for (int i = Tasks; i <= InStore; ++i)
        tabfrmDeptSupp->setTabEnabled(i, enabled);
}

// Works from the boxes as they read now, typed changes included, and not from the stored record.
// The result is empty when the store cannot work out a figure, and both ComputeDepreciation and
// valuesToSave depend on that.
std::optional<double> frmResource::workedOutDepreciation() const
{
    return ResourceStore::depreciation(curValueEach->value(), curResidualValue->value(), pvnServiceLife->value());
}

void frmResource::ComputeDepreciation()
{
    // Where it cannot be worked out, the box keeps what it holds (stored or typed).
    if (const std::optional<double> worked = workedOutDepreciation())
        curDepreciation->setValue(*worked);
}

// Only a visible task list needs refilling. With another tab in front, choosing Tasks reads the
// list anyway, and while adding or editing the list tabs are locked.
void frmResource::tasksChanged()
{
    if (!isEditing() && tabfrmDeptSupp->currentIndex() == Tasks)
        fillSelectedList();
}

void frmResource::tellTasksChanged()
{
    // Goes through the widgets of the whole application, so a caller needs no pointer to a window
    // and several open resource windows are reached alike. The cast gives null for other kinds of
    // widget, which are passed over.
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *window = qobject_cast<frmResource *>(w))
            window->tasksChanged();
    }
}

void frmResource::activated()
{
    // Back from a tasking window or a pad: the task list as the model now holds it.
    tasksChanged();
}

void frmResource::beginAdd()
{
    // The move to Description comes before the locking. A tab widget whose current tab is disabled
    // picks another by itself, and the title can be typed only while Description is in front.
    tabfrmDeptSupp->setCurrentIndex(Description);
    setListTabsEnabled(false);
}

void frmResource::beginEdit()
{
    // Same order as in beginAdd, for the same reason.
    tabfrmDeptSupp->setCurrentIndex(Description);
    setListTabsEnabled(false);
}

// Builds the list of fields to write in three steps: take the boxes that changed, give check boxes
// and number boxes properly typed values, then remove the fields that must not be written from
// here.
QList<QPair<QString, QVariant>> frmResource::valuesToSave() const
{
    // A box left as it was shown keeps its stored value (after Add nothing was shown: every box).
    // A flag is stored as ticked or not; a figure cleared to none stores Null.
    QList<QPair<QString, QVariant>> values = const_cast<frmResource *>(this)->fields().changedBoxValues();
    // This loop only replaces the values of fields already in the list. A box that did not change
    // finds no pair with its field name and adds none.
    for (const FieldBinding &b : const_cast<frmResource *>(this)->fields().all()) {
        QVariant box;
        // Other kinds of control, such as line edits, memos and drop-downs, reach the else branch
        // and keep the value that changedBoxValues gave them.
        if (auto *check = qobject_cast<QCheckBox *>(b.control))
            box = check->isChecked();
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(b.control))
            box = numberOrNone(spin) ? QVariant(spin->value()) : QVariant();
        else
            continue;
        for (auto &pair : values) {
            if (pair.first == b.def.field)
                pair.second = box;
        }
    }
    // The derived costs are the store's; the depreciation follows a change of what it is worked out from.
    const auto has = [&values](const char *field) {
        // Tells whether a field is in the list, which during an edit means that its box was
        // changed.
        return std::any_of(values.cbegin(), values.cend(),
                           [field](const auto &p) { return p.first == QLatin1String(field); });
    };
    // A figure worked out on display is not written unless its inputs changed; one that cannot be
    // worked out is what the user typed or the file held.
    const bool depreciates = state() == State::Add || has("valueeach") || has("residualvalue") || has("servicelife")
                             || !workedOutDepreciation();
    // Suppose only the notes of a resource are edited and its depreciation can be worked out: none
    // of the three inputs is in the list, so depreciates is false and the stored depreciation
    // stays. If the service life is changed as well, the new figure is written with it. The title
    // is removed because storeRecord passes it separately.
    values.removeIf([depreciates](const QPair<QString, QVariant> &p) {
        return p.first == QLatin1String("costperhour") || p.first == QLatin1String("costperminute")
               || p.first == QLatin1String("res_desc") || (!depreciates && p.first == QLatin1String("depreciation"));
    });
    return values;
}

bool frmResource::validateRecord(bool adding)
{
    Q_UNUSED(adding);
    // Refuses nothing and only brings the depreciation up to date with what was typed. Typing a
    // new value or service life does not do so by itself, and without this step the old figure
    // would be saved beside the new inputs.
    ComputeDepreciation();
    return true;
}

qint64 frmResource::storeRecord(bool adding)
{
    // The re-add check, the row and its audit row are the save's; a refused title keeps the window
    // adding with what was typed.
    if (adding)
        return addedRowOf(ResourceStore::addResource(txtResResDesc->text(), valuesToSave(), auditCaption()),
                          ResourceStore::storedTitle(txtResResDesc->text()));
    // An edit keeps its row, so the same id goes back. The record as shown is passed too, which
    // gives the store the earlier values beside the new ones.
    ResourceStore::saveResource(shownRowId(), txtResResDesc->text(), valuesToSave(), windowTitle(), shownRecord());
    return shownRowId();
}

QString frmResource::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete selected resource?");
}

void frmResource::removeRecord()
{
    // The resource shown goes, whatever the title box reads.
    ResourceStore::purgeResource(shownRowId(), windowTitle());
}

void frmResource::locateRecord()
{
    // An empty answer means that nothing was picked, and the window stays on its resource.
    if (!pickRecordToLocate(QStringLiteral("resources"), txtResResDesc->text()).isEmpty())
        showCurrentRecord();
}

// Opens the score card of the shown resource. Failures are swallowed, so a click may end with
// nothing to see.
void frmResource::openScoreCard()
{
    try {
        const QString title = trimSpaces(txtResResDesc->text());
        // Ends without a message when there are no resources, while adding or editing, and when
        // the title is Null, blank or "?".
        if (session().rsResources.recordCount() <= 0 || isEditing()
            || shownRecord().value(QStringLiteral("res_desc")).isNull() || title.isEmpty()
            || title == QLatin1String("?"))
            return;
        // The box can be trusted to match the record here, because adding and editing were ruled
        // out above.
        if (chkIsRawMaterial->isChecked())
            openDetailWindow(QStringLiteral("frmResourceScoreCard"), {title, QStringLiteral("Resource")});
        else
            ShowInfo(QStringLiteral("This resource is not flagged as measureable!"), this);
    } catch (const std::exception &) {
    }
}

// Unlike openScoreCard, this says why it will not open: a Null title and a title of "?" each have
// their own message.
void frmResource::openReports()
{
    const QVariant title = shownRecord().value(QStringLiteral("res_desc"));
    if (title.isNull()) {
        ShowInfo(QStringLiteral("The selected resource is not properly described, please enter a Resource Title"), this);
        return;
    }
    // A record can hold "?" as its actual title, the same text the box shows for Null, so it is
    // taken as no description.
    if (trimSpaces(title.toString()) == QLatin1String("?")) {
        ShowInfo(QStringLiteral("The selected resource is not properly described!"), this);
        return;
    }
    runTrapped([this] { openDetailWindow(QStringLiteral("frmResourcePrint"), {txtResResDesc->text()}); });
}

} // namespace zerv
