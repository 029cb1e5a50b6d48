/*
 * Shows, adds, edits and flags for deletion one objective at a time, with pages for its texts and
 * for the KPIs, departments and processes linked to it. RecordWindow supplies the record cycle and
 * calls the overrides here to load, paint, check and store. An opener calls setRecord before the
 * window loads, since afterLoad decides from those keys whether to browse, show one objective or
 * start a new one. Reads and saves go through ObjectiveStore; validateRecord must run before
 * storeRecord, which uses the offers it collects. The objectives handle belongs to the session and
 * is shared, so the window seeks its own row again before repainting.
 */
#include "objectives/frmobjective.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/recordlinks.h"
#include "forms/showmessage.h"
#include "forms/spellingdialog.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "objectives/objectivecatalogue.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Passed as the record type to the audit trail and to the document links alike, so a change of
// this text reaches both.
const QString kObjective = QStringLiteral("Objective");
const QString kRiskRegister = QStringLiteral("halvernRiskRegister.DLL");
const QString kNoName = QStringLiteral("You MUST enter an objective name!");
// Widths are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so the full
// window is 677 pixels wide and the narrow one 589; the 1320 twips between them are the room of
// the navigation column.
constexpr int kFullWidthTwips = 10155;
constexpr int kNarrowWidthTwips = 8835;

// An empty part gives a blank line: "a", "" and "b" become a, an empty line, then b.
QString lines(const QStringList &parts)
{
    return parts.join(QLatin1Char('\n'));
}

// "?" is the text this window puts up where no objective is named, so it counts as no key, also
// with spaces around it.
bool isAbsentKey(const QString &text)
{
    const QString t = trimSpaces(text);
    return t.isEmpty() || t == QLatin1String("?");
}

} // namespace

frmObjective::frmObjective(QWidget *parent)
    : RecordWindow(session().rsObjectives, QStringLiteral("frmObjective"), parent)
{
    setWindowTitle(QStringLiteral("Travonel, Objectives"));
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table: Objectives "));
    setIndexName(QStringLiteral("objective_name"));

    // The title box and its copies are made before the tabs, because the page builders below place
    // them in their layouts.
    txtObjectiveName = makeLineEdit(QStringLiteral("txtObjectiveName"));
    setCancelAudit(kObjective, txtObjectiveName);
    // A widget can sit on one page only, so each further page needs a title box of its own. The
    // names run from 2 to 7 and the list indexes from 0 to 5: txtObjectiveName2 is copy 0 on the
    // Action Plan page, txtObjectiveName7 is copy 5 on the Risks page.
    for (int i = 2; i <= 7; ++i) {
        QLineEdit *copy = makeLineEdit(QStringLiteral("txtObjectiveName%1").arg(i));
        keepReadOnly(copy);
        txtObjectiveNameCopies.append(copy);
    }

    tabObjective = new QTabWidget;
    tabObjective->setObjectName(QStringLiteral("tabObjective"));
    // The order of the addTab calls fixes the tab indexes that the constants from Description to
    // Risks stand for. A page put in between would shift the edit limit in tabChanged and the
    // cases in printTab.
    tabObjective->addTab(buildDescriptionTab(), QStringLiteral("Description"));
    tabObjective->addTab(buildActionPlanTab(), QStringLiteral("Action Plan"));

    txtCSF = makeMemo(QStringLiteral("txtCSF"));
    grdCSF = new Grid({QStringLiteral("Critical Success Factor")}, {7000});
    grdCSF->setObjectName(QStringLiteral("grdCSF"));
    tabObjective->addTab(buildGridTab(1, {txtCSF, grdCSF}), QStringLiteral("CSF's"));

    grdKPI = new Grid({QStringLiteral("KPI"), QStringLiteral("Quadrant")}, {4500, 2500});
    grdKPI->setObjectName(QStringLiteral("grdKPI"));
    tabObjective->addTab(buildGridTab(2, {grdKPI}), QStringLiteral("KPI's"));

    grdDept = new Grid({QStringLiteral("Department Title")}, {7000});
    grdDept->setObjectName(QStringLiteral("grdDept"));
    auto *deptNote = new QLabel(QStringLiteral("Objectives are allocated to departments using the Departments screen "
                                               "or the Organisation Modeling Pad."));
    deptNote->setWordWrap(true);
    tabObjective->addTab(buildGridTab(3, {grdDept, deptNote}), QStringLiteral("Departments"));

    const QStringList dates{QStringLiteral("Start Date"), QStringLiteral("End Date")};
    grdProcess = new Grid(QStringList{QStringLiteral("Primary Process Name")} + dates, {3900, 1500, 1500});
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    grdSecondaryProcess = new Grid(QStringList{QStringLiteral("Secondary Process Name")} + dates, {3900, 1500, 1500});
    grdSecondaryProcess->setObjectName(QStringLiteral("grdSecondaryProcess"));
    tabObjective->addTab(buildGridTab(4, {grdProcess, grdSecondaryProcess}), QStringLiteral("Processes"));

    grdRisks = new Grid({QStringLiteral("Risk Title"), QStringLiteral("Review Date")}, {4500, 2000});
    grdRisks->setObjectName(QStringLiteral("grdRisks"));
    tabObjective->addTab(buildGridTab(5, {grdRisks}), QStringLiteral("Risks"));
    tabObjective->addTab(new QWidget, QStringLiteral("Spare"));

    // Fields shown with their placeholders; a placeholder left alone keeps the field empty.
    bindField(txtObjectiveID, {QStringLiteral("objectiveid"), FieldRule::AsIs}, QStringLiteral("N/A"));
    // boxValues matches these field names again, in lower case. A field bound here but not handled
    // there would be shown and its changes would not reach the store.
    bindField(txtObjectiveDesc, {QStringLiteral("descriptionn"), FieldRule::AsIs},
              QStringLiteral("No Description Held!"));
    bindField(cboObjQuadrant, {QStringLiteral("quadrant"), FieldRule::AsIs}, QStringLiteral("No Quadrant!"));
    bindField(cboObjectiveStartDate, {QStringLiteral("plannedstart"), FieldRule::Date});
    bindField(cboObjectiveEndDate, {QStringLiteral("PlannedEnd"), FieldRule::Date});
    bindField(cboActualStart, {QStringLiteral("ActualStart"), FieldRule::Date});
    bindField(cboActualEnd, {QStringLiteral("ActualEnd"), FieldRule::Date});
    bindCheck(chkCharter, {QStringLiteral("ischarterbased"), FieldRule::YesNo}, CheckRule::AnyButFalse);
    bindCheck(chkMission, {QStringLiteral("ismissionbased"), FieldRule::YesNo}, CheckRule::AnyButFalse);
    bindCheck(chkVision, {QStringLiteral("isvisionbased"), FieldRule::YesNo}, CheckRule::AnyButFalse);
    bindField(txtActionPlan, {QStringLiteral("action_plan"), FieldRule::AsIs}, QStringLiteral("No Action Plan!"));
    bindField(txtTarget, {QStringLiteral("Target"), FieldRule::AsIs}, QStringLiteral("No Action Plan Targets Held!"));
    bindField(txtCSF, {QStringLiteral("csf"), FieldRule::AsIs}, QStringLiteral("No Critical Success Factors Held!"));

    // The record buttons below the tabs, a third of the way along: Save in Add's place, Cancel in
    // Edit's, then Delete; the demonstration at the left. The navigation, Locate, Report and Docs in
    // a column on the right (outside a narrow window's frame), Close under it in the record row.
    m_bottomRow = createButtonRow({"cmdAdd", "cmdSave", "cmdEdit", "cmdCancel", "cmdDelete"});
    // The spare width of the row is shared by stretch factors: 2145 parts of 4905, about 44
    // percent, go to the left of the record buttons and 2760 to the row's last item.
    m_bottomRow->setStretch(m_bottomRow->count() - 1, 2760);
    auto *movie = makeButton(QStringLiteral("cmdViewMovie"), QStringLiteral("Demo"));
    m_bottomRow->insertWidget(0, movie);
    m_bottomRow->insertStretch(1, 2145);
    // Seven buttons share the column: Top lies at 1200 twips and Docs, the last, at 1200 plus 6
    // times 480, which is 4080.
    QList<QWidget *> columnButtons;
    for (const char *name : {"cmdTop", "cmdNext", "cmdPrevious", "cmdBottom", "cmdLocate"})
        columnButtons.append(makeButton(QString::fromLatin1(name), standardCaption(QString::fromLatin1(name))));
    columnButtons.append(makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Report")));
    columnButtons.append(makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs")));
    // Each at its own place, Top's 1200 twips down and every next one 480 below, whichever show.
    m_rightColumn = makeButtonColumn(columnButtons, 1200, 480);

    auto *layout = new QGridLayout(this);
    layout->addWidget(tabObjective, 0, 0);
    layout->addWidget(m_rightColumn, 0, 1);
    layout->addLayout(m_bottomRow, 1, 0);
    layout->addWidget(makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Close"), this), 1, 1);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    setOpeningSize(this, kFullWidthTwips, 6285);

    // Handlers that reach the model are wrapped in runTrapped, because an exception must not leave
    // a slot and run into Qt's event loop.
    connect(button(QStringLiteral("cmdPrint")), &QAbstractButton::clicked, this,
            [this] { runTrapped([this] { printTab(); }); });
    connect(button(QStringLiteral("cmdDocument")), &QAbstractButton::clicked, this,
            [this] { runTrapped([this] { showDocuments(); }); });
    connect(movie, &QAbstractButton::clicked, this, [this] { runTrapped([this] { showDemonstration(); }); });
    // Connected after the pages are added: QTabWidget already reports a change of the current tab
    // when it gets its first page, and tabChanged would then try to show a record in a window
    // still being built.
    connect(tabObjective, &QTabWidget::currentChanged, this,
            [this](int index) { runTrapped([=, this] { tabChanged(index); }); });
    connect(txtObjectiveName, &QLineEdit::textChanged, this, [this] { titleTyped(); });
    // The editor takes its text back only while editing; F7 checks while adding too, not the target.
    for (MemoBox *box : {txtObjectiveDesc, txtActionPlan, txtTarget, txtCSF})
        InstallTextEditor(box, [this] { return state() == State::Edit; });
    for (MemoBox *box : {txtObjectiveDesc, txtActionPlan, txtCSF})
        InstallSpellCheckKey(box, [this] { return isEditing(); });
    wireGrids();
}

// Creates the boxes that the constructor's bindField and bindCheck calls take by pointer, so it
// must run before them. It also places txtObjectiveName, which must exist by then.
QWidget *frmObjective::buildDescriptionTab()
{
    auto *page = new QWidget;
    txtObjectiveID = makeLineEdit(QStringLiteral("txtObjectiveID"));
    // Stored trimmed: blanks typed around the code take no room from it.
    limitTrimmedLength(txtObjectiveID, ObjectiveStore::kIdWidth);
    txtObjectiveDesc = makeMemo(QStringLiteral("txtObjectiveDesc"));
    cboObjQuadrant = new QComboBox;
    cboObjQuadrant->setObjectName(QStringLiteral("cboObjQuadrant"));
    // setEditText works only on an editable box. FillPerspectives relies on it to show a stored
    // perspective that is not in the list, or a notice in place of one.
    cboObjQuadrant->setEditable(true);
    chkCharter = makeCheckBox(QStringLiteral("chkCharter"), QStringLiteral("Charter"));
    chkMission = makeCheckBox(QStringLiteral("chkMission"), QStringLiteral("Mission"));
    chkVision = makeCheckBox(QStringLiteral("chkVision"), QStringLiteral("Vision"));
    chkShared = makeCheckBox(QStringLiteral("chkShared"), QStringLiteral("Shared"));
    keepReadOnly(chkShared);
    const auto date = [](const char *name) {
        return makeOptionalDate(QString::fromLatin1(name), QStringLiteral("not set"));
    };
    cboObjectiveStartDate = date("cboObjectiveStartDate");
    cboObjectiveEndDate = date("cboObjectiveEndDate");
    cboActualStart = date("cboActualStart");
    cboActualEnd = date("cboActualEnd");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Objective Title"), txtObjectiveName);
    form->addRow(QStringLiteral("ID"), txtObjectiveID);
    form->addRow(QStringLiteral("Perspective"), cboObjQuadrant);
    form->addRow(QStringLiteral("Description"), txtObjectiveDesc);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *box : {chkCharter, chkMission, chkVision, chkShared})
        flags->addWidget(box);
    form->addRow(flags);
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Proposed Action Plan Start Date")), 0, 0);
    dates->addWidget(cboObjectiveStartDate, 1, 0);
    dates->addWidget(new QLabel(QStringLiteral("Proposed Action Plan End Date")), 0, 1);
    dates->addWidget(cboObjectiveEndDate, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Actual Action Plan Start Date")), 2, 0);
    dates->addWidget(cboActualStart, 3, 0);
    dates->addWidget(new QLabel(QStringLiteral("Actual Action Plan End Date")), 2, 1);
    dates->addWidget(cboActualEnd, 3, 1);
    form->addRow(dates);
    page->setLayout(form);
    return page;
}

QWidget *frmObjective::buildActionPlanTab()
{
    txtActionPlan = makeMemo(QStringLiteral("txtActionPlan"));
    txtTarget = makeMemo(QStringLiteral("txtTarget"));
    return buildGridTab(0, {new QLabel(QStringLiteral("Action Plan")), txtActionPlan,
                            new QLabel(QStringLiteral("Targets")), txtTarget});
}

// Each copy index may be used for one page only: adding the same title box to a second layout
// would take it away from the first page. The index must lie from 0 to 5.
QWidget *frmObjective::buildGridTab(int copy, const QList<QWidget *> &contents)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *title = new QFormLayout;
    title->addRow(QStringLiteral("Objective Title"), txtObjectiveNameCopies.at(copy));
    layout->addLayout(title);
    for (QWidget *w : contents)
        layout->addWidget(w);
    return page;
}

// The keys are only kept here; afterLoad acts on them. An empty key with the context "Sales" is
// kept as "?" and "Sales", which makes afterLoad start a new objective for that department.
void frmObjective::setRecord(const QString &key, const QString &context)
{
    // An opener that names no objective asks for a new one.
    m_sentObjective = trimSpaces(key).isEmpty() ? QStringLiteral("?") : trimSpaces(key);
    m_sentDept = context.isEmpty() ? QStringLiteral("?") : context;
}

// m_sentObjective has three states: empty when no opener has set a record, "?" for a new
// objective, and otherwise the name of the objective to show. The last one alone gives the narrow
// window.
bool frmObjective::isNarrow() const
{
    return !m_sentObjective.isEmpty() && m_sentObjective != QLatin1String("?");
}

void frmObjective::beforeLoad()
{
    // Emptied here because fillPages, which clears the other grids for each record, leaves this
    // one alone.
    grdRisks->clearRows();
    tabObjective->setCurrentIndex(Description);
}

// Without keys from an opener the window stays at full width on whatever the load has shown. With
// a name it turns narrow and shows that objective; when the name is not found, it keeps what it
// already shows. With "?" it goes straight into adding.
void frmObjective::afterLoad()
{
    setToolTips();
    if (isNarrow()) {
        setNarrow();
        if (ObjectiveStore::findObjective(m_sentObjective))
            showCurrentRecord();
    } else if (m_sentObjective == QLatin1String("?")) {
        // A new objective for the opener's department: Save and Close only.
        addRecord();
        for (const char *name : {"cmdCancel"}) {
            if (QAbstractButton *b = button(QString::fromLatin1(name)))
                b->setVisible(false);
        }
    }
    updateRisksTab();
}

void frmObjective::setNarrow()
{
    setOpeningSize(this, kNarrowWidthTwips, 6285);
    // Report and Docs join the bottom row at its left, Close at its right; the navigation column
    // stays out of the frame.
    const bool shown[] = {button(QStringLiteral("cmdPrint"))->isVisibleTo(this),
                          button(QStringLiteral("cmdDocument"))->isVisibleTo(this),
                          button(QStringLiteral("cmdQuit"))->isVisibleTo(this)};
    // Both buttons go in at index 1, Docs first, so Report ends up before it: Demo, Report, Docs,
    // the stretch, the record buttons, and Close at the end. Moving a widget to another parent
    // hides it in Qt, which is why the visibility was read above, before the move, and is put back
    // below.
    m_bottomRow->insertWidget(1, button(QStringLiteral("cmdDocument")));
    m_bottomRow->insertWidget(1, button(QStringLiteral("cmdPrint")));
    m_bottomRow->addWidget(button(QStringLiteral("cmdQuit")));
    m_rightColumn->hide();
    // A moved button keeps the state the button modes gave it.
    int i = 0;
    // The names must come in the same order as the values in shown, which are taken by position.
    for (const char *name : {"cmdPrint", "cmdDocument", "cmdQuit"})
        button(QString::fromLatin1(name))->setVisible(shown[i++]);
}

void frmObjective::activated()
{
    // Back on this window: its own objective again, unless an add or edit is in progress.
    runTrapped([this] {
        // This runs even during an add or edit; FillPerspectives puts the box's text back, so a
        // perspective the user has typed survives the refill.
        FillPerspectives();
        updateRisksTab();
        if (!isEditing() && hasShownRecord()) {
            // Another window may have moved the shared handle or taken the row away since this
            // window was last active, so the row is sought before it is painted. When it is gone,
            // the window falls back to the first record.
            if (seekShownRecord())
                showCurrentRecord();
            else
                showFirstRecord(FirstRecord::AsTop);
        }
    });
}

// Called after loading, on activation and for each record displayed. It only switches the tab off;
// nothing in this class switches it on again, so once disabled it stays so for the life of the
// window.
void frmObjective::updateRisksTab()
{
    // The risks tab needs the risk register module.
    if (!LibraryPresent(kRiskRegister))
        tabObjective->setTabEnabled(Risks, false);
}

void frmObjective::fillLists()
{
    FillPerspectives();
}

void frmObjective::FillPerspectives()
{
    // clear() empties the edit text, and the first item added to an empty box becomes the current
    // one and would put its own title there. The text is therefore taken first and set again after
    // the refill.
    const QString shown = cboObjQuadrant->currentText();
    cboObjQuadrant->clear();
    try {
        const QStringList titles = ObjectiveStore::perspectiveTitles();
        cboObjQuadrant->addItems(titles);
        // The notice needs an open model whose perspectives table holds no row at all. If rows
        // exist but give no titles, the old text stays.
        if (titles.isEmpty() && session().isOpen()
            && session().dbModel->scalar(QStringLiteral("SELECT count(*) FROM zervquads")).toInt() == 0)
            cboObjQuadrant->setEditText(QStringLiteral("No Perspectives on file!"));
        else
            cboObjQuadrant->setEditText(shown);
    } catch (const DbError &) {
        cboObjQuadrant->setEditText(QStringLiteral("Error loading Perspectives"));
    }
}

// Reads the record as it was loaded, not the title box, so it still gives the stored name while
// the user types a new one. Deleting, linking documents and opening a CSF depend on that. It is
// empty when no name is held.
QString frmObjective::shownName() const
{
    const QVariant name = shownRecord().value(QStringLiteral("objective_name"));
    return name.isValid() ? name.toString() : QString();
}

void frmObjective::displayRecord()
{
    const QVariant name = shownRecord().value(QStringLiteral("objective_name"));
    // A record without a name shows "?" in the boxes, while fillPages below gets an empty text and
    // leaves the grids blank.
    strObjectiveName = name.isValid() ? name.toString() : QStringLiteral("?");
    // The name shows whole, also one stored longer than a typed name may be.
    limitLength(txtObjectiveName, 0);
    // Comes after the limit is lifted, as a limited line edit cuts the text set into it. Setting
    // the text fires titleTyped, which does nothing outside adding and editing, so the copies are
    // set separately below.
    txtObjectiveName->setText(strObjectiveName);
    for (QLineEdit *copy : std::as_const(txtObjectiveNameCopies))
        copy->setText(strObjectiveName);
    fields().show(shownRecord());
    fillPages(name.isValid() ? name.toString() : QString());
    if (QAbstractButton *movie = button(QStringLiteral("cmdViewMovie"))) {
        movie->setVisible(true);
        movie->setEnabled(true);
    }
    updateRisksTab();
}

void frmObjective::fillPages(const QString &name)
{
    // The grids are cleared before the name is tested, so a record without a name does not keep
    // the rows of the one shown before it.
    grdCSF->clearRows();
    grdKPI->clearRows();
    grdDept->clearRows();
    grdProcess->clearRows();
    grdSecondaryProcess->clearRows();
    if (name.isEmpty())
        return;
    for (const QString &title : ObjectiveStore::csfTitles(name))
        grdCSF->addRow({title});
    for (const ObjectiveKpiRow &kpi : ObjectiveStore::kpis(name))
        grdKPI->addRow({kpi.name, kpi.perspective});
    for (const QString &dept : ObjectiveStore::departments(name))
        grdDept->addRow({dept});
    // Read once, so that rows filled around midnight do not show different days.
    const QDate today = QDate::currentDate();
    // A process without a valid start or end date shows today's date in its place: unset dates
    // viewed on 5 March appear as 5 March. This affects the grid alone; nothing is written to the
    // process.
    const auto dateOrToday = [&](const QDate &d) { return d.isValid() ? d : today; };
    for (const ObjectiveProcessRow &p : ObjectiveStore::primaryProcesses(name))
        grdProcess->addRow({p.name, dateOrToday(p.start), dateOrToday(p.end)});
    for (const ObjectiveProcessRow &p : ObjectiveStore::secondaryProcesses(name))
        grdSecondaryProcess->addRow({p.name, dateOrToday(p.start), dateOrToday(p.end)});
}

void frmObjective::clearRecord()
{
    RecordWindow::clearRecord();
    // During an add or edit the name is kept; otherwise "?" marks that no objective is shown.
    strObjectiveName = isEditing() ? strObjectiveName : QStringLiteral("?");
}

void frmObjective::noRecordToShow()
{
    // SetNoRecordsMode: only Add and Close.
    for (const char *name : {"cmdEdit", "cmdSave", "cmdDelete", "cmdCancel", "cmdTop", "cmdNext", "cmdPrevious",
                             "cmdBottom", "cmdLocate"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    // Report and Docs are not touched in either loop. They can still be pressed if visible, and
    // printTab and showDocuments test for an empty table themselves.
    for (const char *name : {"cmdAdd", "cmdQuit"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(true);
    }
}

void frmObjective::beginAdd()
{
    // The title box lies on the Description page, so that page is brought up before the box gets
    // the focus below.
    tabObjective->setCurrentIndex(Description);
    limitLength(txtObjectiveName, ObjectiveStore::kNameWidth);
    // "?" stands for a name not yet given; boxValues likewise reads a "?" in the other text boxes
    // of a new objective as nothing typed.
    txtObjectiveName->setText(QStringLiteral("?"));
    for (QLineEdit *copy : std::as_const(txtObjectiveNameCopies))
        copy->setText(QStringLiteral("?"));
    for (DateCombo *box : {cboObjectiveStartDate, cboObjectiveEndDate, cboActualStart, cboActualEnd})
        box->clearDate();
    txtObjectiveName->setFocus();
    // With the whole text selected, the first key typed replaces the "?".
    txtObjectiveName->selectAll();
}

// The title box still holds the stored name at this point, and its length sets the limit. A name
// of 45 characters gives a limit of 70; a stored name of 82 gives 82, because a limit of 70 would
// cut it and the next save would store the short form.
void frmObjective::beginEdit()
{
    // Only the first three tabs are edited.
    if (tabObjective->currentIndex() > CSFs)
        tabObjective->setCurrentIndex(CSFs);
    // Typing stops at 70 characters; a longer name stored by a pad keeps its length.
    limitLength(txtObjectiveName,
                std::max<int>(ObjectiveStore::kNameWidth, int(characterCount(txtObjectiveName->text()))));
}

void frmObjective::titleTyped()
{
    // displayRecord fires this too when it sets the title, but it fills the copies itself, so only
    // changes made during an add or edit are passed on.
    if (!isEditing())
        return;
    for (int i = 0; i < 5; ++i)
        txtObjectiveNameCopies.at(i)->setText(txtObjectiveName->text());
}

void frmObjective::tabChanged(int index)
{
    // Sending the user back to the CSFs page changes the tab once more and calls this method
    // again, now with an index that passes the test, so it ends there. A click on Departments,
    // index 4, leads to a second call with index 2.
    if (isEditing()) {
        // While adding or editing only the first three tabs can be chosen; nothing is refilled.
        if (index > CSFs)
            tabObjective->setCurrentIndex(CSFs);
        // Going on to the refill below would overwrite what the user has typed and not yet saved.
        return;
    }
    // In browse mode the tab shows the objective as it is stored now.
    if (seekShownRecord())
        showCurrentRecord();
}

// Gathers what the store should write. The name is always handed over; another value is set only
// when its box was changed, and a value left unset tells the store to keep the field. After an
// edit of the target alone, only name and target are set.
ObjectiveValues frmObjective::boxValues() const
{
    ObjectiveValues v;
    v.name = txtObjectiveName->text();
    const bool adding = state() == State::Add;
    // The boxes handed back: a box left as it was shown keeps its field as stored (after Add nothing
    // was shown: every box).
    for (const auto &[field, value] : const_cast<frmObjective *>(this)->fields().changedBoxValues()) {
        // Serves the text fields only; dates and ticks are read from their own controls further
        // down. The "?" rule holds for adding alone: in an edit, a "?" typed into a box is handed
        // on as text.
        const QString text = value.toString();
        // A new objective's "?" (the cleared window) stores nothing.
        const std::optional<QString> typed = adding && trimSpaces(text) == QLatin1String("?")
                                                 ? std::optional<QString>()
                                                 : std::optional<QString>(text);
        // The bindings spell some fields in mixed case, such as PlannedEnd and Target, while the
        // comparisons below are in lower case.
        const QString f = field.toLower();
        if (f == QLatin1String("objectiveid"))
            v.objectiveId = typed;
        else if (f == QLatin1String("descriptionn"))
            v.description = typed;
        else if (f == QLatin1String("quadrant"))
            v.quadrant = typed;
        else if (f == QLatin1String("action_plan"))
            v.actionPlan = typed;
        else if (f == QLatin1String("target"))
            v.target = typed;
        else if (f == QLatin1String("csf"))
            v.csf = typed;
        else if (f == QLatin1String("plannedstart"))
            v.plannedStart = cboObjectiveStartDate->dateOrNull();
        else if (f == QLatin1String("plannedend"))
            v.plannedEnd = cboObjectiveEndDate->dateOrNull();
        else if (f == QLatin1String("actualstart"))
            v.actualStart = cboActualStart->dateOrNull();
        else if (f == QLatin1String("actualend"))
            v.actualEnd = cboActualEnd->dateOrNull();
        else if (f == QLatin1String("ischarterbased"))
            v.charter = chkCharter->checkState() != Qt::Unchecked;
        else if (f == QLatin1String("ismissionbased"))
            v.mission = chkMission->checkState() != Qt::Unchecked;
        else if (f == QLatin1String("isvisionbased"))
            v.vision = chkVision->checkState() != Qt::Unchecked;
    }
    return v;
}

bool frmObjective::validateRecord(bool adding)
{
    // A new objective has no row of its own yet, so 0 is passed in place of a row id. An empty
    // answer means the name is accepted.
    const QString why = ObjectiveStore::nameRefusal(adding ? 0 : shownRowId(), txtObjectiveName->text());
    // An unchanged name is the objective's own, whatever it holds.
    const bool unchanged = !adding && trimSpaces(txtObjectiveName->text()) == trimSpaces(shownName());
    // A refusal is ignored for an unchanged name, so an old objective whose stored name breaks
    // today's rules, say one of 82 characters, can still have its other fields edited. Spaces at
    // either end do not count as a change.
    if (!why.isEmpty() && !unchanged) {
        ShowInfo(why, this);
        return false;
    }
    // Cleared on each attempt, so that offers accepted before an earlier save failed do not carry
    // over to this one.
    m_offers = {};
    if (adding) {
        // The offers come after the name has passed and are kept in m_offers for storeRecord. Both
        // depend on the values about to be saved, and the department offer also on what the opener
        // sent.
        const ObjectiveValues values = boxValues();
        m_offers.addProcess = ObjectiveStore::OfferObjectiveProcess(values);
        m_offers.addDeptLink = ObjectiveStore::OfferDeptObjectiveLink(values, {m_sentObjective, m_sentDept});
    }
    return true;
}

// Returns the row id that afterWrite later reads back: that of the new row after an add, the
// unchanged one after an edit.
qint64 frmObjective::storeRecord(bool adding)
{
    const ObjectiveValues values = boxValues();
    if (adding)
        return ObjectiveStore::SaveNewObjective(values, {m_sentObjective, m_sentDept}, m_offers, auditCaption());
    ObjectiveStore::SaveEditedObjective(shownRowId(), values, windowTitle(), shownRecord());
    return shownRowId();
}

void frmObjective::afterWrite(bool adding, qint64 rowId)
{
    // The row is read back so that the audit entry carries the name as stored, which can differ
    // from the text in the box. The box text is used only when the row cannot be read.
    const auto row = ObjectiveStore::read(rowId);
    WriteAuditTrail(auditCaption(), kObjective, row ? row->name : txtObjectiveName->text(),
                    adding ? QStringLiteral("Add") : QStringLiteral("Edit"));
}

QString frmObjective::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete displayed data?");
}

// The second question is asked only after a yes to the first, since a no ends the expression
// there.
bool frmObjective::confirmDelete()
{
    // The window's question, then the cascade's naming the objective; both before anything is written.
    return RecordWindow::confirmDelete() && ConfirmDeleteObjective(shownName());
}

void frmObjective::removeRecord()
{
    // Both questions are answered (confirmDelete); the cascade marks the objective and its links.
    const QString name = shownName();
    // The answers are already in, so the cascade is told not to ask again. Any result other than
    // Done is thrown, which also keeps the audit entry below from recording a deletion that did
    // not take place.
    if (DeleteObjective(name, Confirm::AlreadyAsked) != CascadeResult::Done)
        throw DbError(QStringLiteral("The objective was not deleted."));
    WriteAuditTrail(windowTitle(), kObjective, name, QStringLiteral("FlagDel"));
}

QString frmObjective::saveFailedMessage(const DbError &error) const
{
    return error.message();
}

QString frmObjective::unexpectedErrorMessage() const
{
    return Support::contactFault();
}

void frmObjective::locateRecord()
{
    // An empty answer means no record was picked, and the window stays as it is.
    if (!pickRecordToLocate(QStringLiteral("objective"), txtObjectiveName->text(), 2).isEmpty())
        showCurrentRecord();
}

void frmObjective::printTab()
{
    RecordHandle &rs = handle();
    // With nothing on file there is no report to print; the window goes through the first-record
    // path instead.
    if (!rs.isOpen() || rs.recordCount() == 0) {
        showFirstRecord(FirstRecord::AsTop);
        return;
    }
    // An add or edit in progress must be settled first. The name is read after this, because a
    // save made here can change it.
    if (!confirmLeave())
        return;
    const QString name = trimSpaces(shownName());
    switch (tabObjective->currentIndex()) {
    case Description:
    case ActionPlan:
    case CSFs:
        // The three text pages share this one report, printed for the shown objective alone.
        PrintObjectiveCatalogueReport(name, false);
        break;
    case KPIs:
        // An empty grid is refused before the print dialog opens. When printWithDialog returns
        // false, printFailed() tells a failure from a cancel, so the message about cancelling
        // appears only when the user backed out.
        if (grdKPI->rows() == 0)
            ShowInfo(QStringLiteral("Report facilities unavailable, no data!"), this);
        else if (!grdKPI->printWithDialog(QStringLiteral("Objective Supporting KPI List ") + name, this)
                 && !grdKPI->printFailed())
            ShowInfo(QStringLiteral("Printing cancelled by user!"), this);
        break;
    case Departments:
        if (grdDept->rows() == 0)
            ShowInfo(QStringLiteral("Report gacilities unavailable, no data!"), this);
        else if (!grdDept->printWithDialog(QStringLiteral("Objective Supporting Dept List ") + name, this)
                 && !grdDept->printFailed())
            ShowInfo(QStringLiteral("Printing cancelled by user!"), this);
        break;
    case Processes:
        ObjectiveTaskListReport(name).printWithDialog(this);
        break;
    // The Risks and Spare pages print nothing.
    default:
        break;
    }
}

void frmObjective::showDocuments()
{
    RecordHandle &rs = handle();
    // Documents are linked under the objective's name, so a stored name must be on show. With an
    // empty table, during an add or edit, or with the name "?", the button does nothing and gives
    // no message.
    if (!rs.isOpen() || rs.recordCount() == 0 || isEditing() || isAbsentKey(shownName()))
        return;
    RefreshDataPath();
    RecordLinks::openDocuments(shownName(), kObjective, Support::contactFault(), StyleInformation, this);
}

void frmObjective::showDemonstration()
{
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the demonstration, the Travonel will need to connect to the internet.  "
                                  "Is this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    tryRunModule(ModuleId::WebPageLauncher, {{"PagePath", QStringLiteral("/demos/objectives/Objectives.htm")}},
                 "OpenPage", this);
    setDefaultMousePointer();
}

void frmObjective::wireGrids()
{
    // Gives a grid two uses of the double click: on the heading it sorts, on a row it calls onRow.
    // The inner functions capture by value, because they run long after this method has returned
    // and a reference to onRow would no longer be valid.
    const auto sortable = [this](Grid *grid, const std::function<void(int)> &onRow) {
        connect(grid, &Grid::gridDoubleClick, this, [=, this](int row, int column) {
            runTrapped([=] {
                if (row == Grid::HeadingRow) {
                    // The direction is kept on the grid, not per column. An unset property reads
                    // as false, so the first double click on a heading sorts ascending and the
                    // next descending, also when it lands on another column.
                    const bool ascending = !grid->property("sortedAscending").toBool();
                    grid->setProperty("sortedAscending", ascending);
                    grid->sortBy(column, ascending);
                } else {
                    onRow(row);
                }
            });
        });
    };
    // Also below the rows and in an empty grid: a new CSF.
    grdCSF->setDoubleClickBelowRows(true);
    connect(grdCSF, &Grid::gridDoubleClick, this, [this](int row, int) { runTrapped([=, this] { openCSF(row); }); });
    sortable(grdKPI, [this](int row) { kpiMenu(row); });
    sortable(grdDept, [this](int row) { departmentMenu(row); });
    sortable(grdProcess, [this](int row) { keyDates(grdProcess, row, false); });
    sortable(grdSecondaryProcess, [this](int row) { keyDates(grdSecondaryProcess, row, false); });
    // Ctrl+PageDown is the keyboard's way to the menu that a double click on a row opens.
    connect(grdKPI, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_PageDown && mods == Qt::ControlModifier)
            runTrapped([this] { kpiMenu(grdKPI->currentRow()); });
    });
    // Any key pressed with Ctrl alone opens the menu here. That test comes first, so Ctrl+Delete
    // shows the menu and only Delete without Ctrl goes on to withdraw the department.
    connect(grdDept, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers mods) {
        if (mods == Qt::ControlModifier)
            runTrapped([this] { departmentMenu(grdDept->currentRow()); });
        else if (key == Qt::Key_Delete)
            runTrapped([this] { withdrawDepartment(grdDept->currentRow()); });
    });
    // The keyboard opens the key dates as a modal window, while a double click opens them beside
    // this one.
    connect(grdProcess, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_PageDown && mods == Qt::ControlModifier)
            runTrapped([this] { keyDates(grdProcess, grdProcess->currentRow(), true); });
    });
    // The headings are functions, not texts, because the title changes with every record shown: it
    // is read when the user asks for the print.
    const QList<std::pair<Grid *, std::function<QString()>>> prints{
        {grdCSF,
         [this] { return trimSpaces(txtObjectiveNameCopies.at(2)->text()) + " Critical Success Factor Listing"; }},
        {grdKPI, [this] { return trimSpaces(txtObjectiveNameCopies.at(2)->text()); }},
        {grdDept, [this] { return trimSpaces(txtObjectiveNameCopies.at(3)->text()); }},
        {grdProcess, [this] { return trimSpaces(txtObjectiveNameCopies.at(4)->text()); }},
        {grdSecondaryProcess, [this] { return trimSpaces(txtObjectiveNameCopies.at(4)->text()); }},
    };
    for (const auto &[grid, heading] : prints) {
        // The names are captured as copies, since the list they come from ends with this method
        // while the connection lasts as long as the grid.
        connect(grid, &Grid::printRequest, this, [this, grid = grid, heading = heading](int, int) {
            runTrapped([=, this] { grid->printWithDialog(heading(), this); });
        });
    }
}

void frmObjective::openCSF(int row)
{
    if (!hasShownRecord())
        return;
    // The CSF of the clicked row, or a new one for a double click on no row.
    const QString title = row >= 0 && row < grdCSF->rows() ? grdCSF->cellText(row, 0) : QStringLiteral("?");
    if (title == QLatin1String("?")) {
        // Only a new CSF can be refused. An existing one opens without this test.
        if (const QString why = ObjectiveStore::csfObjectiveRefusal(shownName()); !why.isEmpty()) {
            ShowInfo(why, this);
            return;
        }
    }
    QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmObjectiveCSF"));
    if (!window)
        return;
    // The keys are handed over before the window is shown, so that it knows its objective and CSF
    // when it loads.
    handRecord(window, trimSpaces(shownName()), title);
    WindowRegistry::showWindow(window);
}

namespace {

// Pops up the main window's menu for the record of that key while its handle stands on it; the
// handle goes back to its first row afterwards.
void popupOnRecord(RecordHandle &rs, const QString &index, const QString &key, const QString &menu,
                   const std::function<void()> &select, QWidget *window)
{
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    // The index comes before the seek, which compares the key with the fields of the current
    // index.
    rs.setIndex(index);
    rs.moveFirst();
    rs.seek(QStringLiteral("="), key);
    if (!rs.noMatch()) {
        // The choice is recorded before the menu opens, because the menu's commands act on it. A
        // key that no row has changes no choice and opens no menu.
        select();
        PopupMainMenu(menu, window);
    }
    if (rs.recordCount() > 0)
        rs.moveFirst();
}

} // namespace

void frmObjective::kpiMenu(int row)
{
    // The row comes from a double click or from the grid's current row, so it is checked here for
    // both ways in.
    if (row < 0 || row >= grdKPI->rows())
        return;
    const QString name = grdKPI->cellText(row, 0);
    if (isAbsentKey(name))
        return;
    popupOnRecord(
        session().rsKPIs, QStringLiteral("name"), name, QStringLiteral("mnuKPIS"),
        [&] { selection().strSelectedKPI = name; }, this);
}

void frmObjective::departmentMenu(int row)
{
    if (row < 0 || row >= grdDept->rows())
        return;
    const QString title = grdDept->cellText(row, 0);
    // The title goes to the session's strCurrentDept, not to the shared selection as a KPI's name
    // does, so using this menu changes the session's current department.
    popupOnRecord(
        session().rsDepartments, QStringLiteral("title"), title, QStringLiteral("mnuEntity"),
        [&] { session().strCurrentDept = title; }, this);
}

void frmObjective::withdrawDepartment(int row)
{
    // The right to edit is tested before the question, so a user without it is not asked about a
    // change that cannot be made.
    if (row < 0 || row >= grdDept->rows() || !editAllowed())
        return;
    if (!AskYesNo(QStringLiteral("Are you sure you want to delete selected data?"), this))
        return;
    // The row leaves the grid only when the store reports the link withdrawn, which keeps the list
    // in step with the model. The objective and the department themselves stay.
    if (ObjectiveStore::withdrawDepartment(grdDept->cellText(row, 0), shownName()))
        grdDept->removeRow(row);
}

// Serves both process grids. The modal form holds the user in the key-dates window until it is
// closed; the other leaves this window usable meanwhile.
void frmObjective::keyDates(Grid *grid, int row, bool modal)
{
    if (row < 0 || row >= grid->rows())
        return;
    // The key-dates window of the process, opened to rename it (the third value 1).
    const QStringList keys{grid->cellText(row, 0), QString(), QStringLiteral("1")};
    if (modal)
        openDetailWindowModal(QStringLiteral("frmProcessKeyDates"), keys);
    else
        openDetailWindow(QStringLiteral("frmProcessKeyDates"), keys);
}

void frmObjective::setToolTips()
{
    const auto b = [this](const char *name) -> QWidget * { return button(QString::fromLatin1(name)); };
    // Shared by the tips of the four memo boxes. It ends in a line break and the lists appended to
    // it begin with an empty part, so lines() adds a second break and a blank line separates the
    // two texts.
    const QString spell = QStringLiteral(
        "During add and edit phases, you can use the F7 key to spell check  \ncontent  \n\n"
        "If you want to see the text in a bigger screen, double left click \n"
        "anywhere in the text area. \n");
    AttachBalloonTips({
        {grdDept, lines({"This grid is for observational use only.  It is a listing of those ",
                         "organisation elements that have been directly allocated this ",
                         "objective in its objective list.  Objectives are allocated to ",
                         "the departments using either the Departments screen, or the ",
                         "organisation modelling pad.  You can double right click on any ",
                         "department listed in this grid to view related child screen ", "menu options."})},
        {b("cmdTop"), "Left click to move to first objective record"},
        {b("cmdNext"), "Left click to move to the next objective record"},
        {b("cmdPrevious"), "Left click to move to previous objective record"},
        {b("cmdBottom"), "Left click to move to last objective record"},
        {b("cmdAdd"), "Left click create a new objective record"},
        {b("cmdEdit"), lines({"Left click to edit the current ojective record",
                              "Be aware, you can only edit data in the first three tabs."})},
        {b("cmdSave"), "Left click to move to save objective amendments"},
        {b("cmdCancel"), "Left click to cancel current add or edit operation"},
        {b("cmdLocate"), "Left click to activate objective search facility"},
        {b("cmdPrint"), "Left click to load report generator"},
        {b("cmdDocument"), "Left click to link documents to current objective record"},
        {txtObjectiveName, lines({"Objective names or titles should be no more than 70 characters.  Only ",
                                  "the first 70 characters will be saved in any event. Make ",
                                  "objective titles short and to the point and as an order.  Try ",
                                  "to include some form of (typically time based) constraint.", ""})},
        {grdProcess, lines({"This grid is for observational use only.  It is a listing of those ",
                            "processes that have been directly allocated to the ",
                            "objective using the process screen or process modelling pad. ",
                            "You can left click on any process title listed in this grid ",
                            "to view related child screen menu options. ", "", ""})},
        {grdKPI,
         lines({"This grid is for observational use only.  It is a listing of those ",
                "KPIs that have been indirectly allocated to the ", "objective by means of the Scorecard design pad. ",
                "You can left click on any KPI title listed in this grid ",
                "to view related child screen menu options. ", "", ""})},
        {b("cmdDelete"), lines({"Left click here to delete the current objective record. ",
                                "From the model.  Please note that records are only ",
                                "marked for deletion and must be finally deleted using ",
                                "model administration facilities operated by a model ", "manager "})},
        {txtObjectiveDesc, "Use this screen element to record a detailed objective description. \n\n" + spell},
        {txtActionPlan, "Use this screen element to record an objective action plan. \n\n" + spell
                            + lines({"", "During the Save process, you will be asked if you want an ",
                                     "action plan generated for you. A generated plan will comprise ",
                                     "of resource descriptions process descriptions and KPI data ",
                                     "drawn from linked process maps."})},
        {txtTarget, "Use this screen element to record an objective Target. \n\n" + spell
                        + lines({"", "Use this field to describe the conditions by which the objective ",
                                 "can be determined to have been accomplished.  Be aware that objective ",
                                 "are not the same as Key Performance Indicators, targets describe a ",
                                 "desireable end state, kpis are used to monitor progress towards. ",
                                 "the desired end state.", ""})},
        {txtCSF, "Use this screen element to record an objective Critical Success Factors in text form. \n\n" + spell
                     + lines({"", "Use this field to describe external and internal influences ",
                              "that may impact on the organisations ability to reach the desired ",
                              "target or end state. ", ""})},
        {grdCSF, lines({"This grid gives you the means to link individual significant CSFs to an objective.", "",
                        "To add a CSF double left click on any empty space in the grid in either display add",
                        "or edit mode", "", "To display a CSF double left click on any CSF title", "",
                        "To print the grid list, double right click anywhere on the CSF grid ", ""})},
    });
}

} // namespace zerv
