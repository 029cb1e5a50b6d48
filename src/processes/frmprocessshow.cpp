/*
 * Shows and edits the details of one process, from its flags and notes to its dates, cost and map
 * addresses. The constructor ties widgets to process columns with bindColumn and m_fields, and
 * loading goes through ProcessView::loadView. Two values get extra handling: the decomposed flag
 * is read separately and only displayed, and the cycle cost is worked out afresh when a process is
 * shown. Once a save is done, the chosen objective may be offered to the session's current
 * department. The model window is opened through session().strCurrentDept and strParentProcess, so
 * these have to be right before the call.
 */
#include "processes/frmprocessshow.h"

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
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("background: lightgrey"));
    return label;
}

// Editable, so the box can show and accept a value that is not among its choices. NoInsert keeps
// typed text out of the list when Enter is pressed, so the choices remain those the store
// supplied.
QComboBox *typingCombo(const QString &name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    sizeByWidestRows(combo);
    return combo;
}

// Changes the choices without changing the value shown. Clearing the combo also empties its edit
// text, and adding items to an empty combo selects the first one, so the old text is kept and put
// back last. A status of "Draft" therefore stays on show even if the new list lacks it.
void refill(QComboBox *combo, const QStringList &items)
{
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(shown);
}

} // namespace

// Builds the widgets, binds them, lays them out and connects them, in that order. txtProcessName,
// cmdEdit, cmdSave and cmdQuit are not created here: they come from ProcessView and are only
// placed in the layout.
frmProcessShow::frmProcessShow(QWidget *parent)
    : ProcessView(QStringLiteral("frmProcessShow"), parent)
{
    setFixedBorder(this);
    setWindowTitle(QStringLiteral("Travonel"));
    txtCatalogueID = makeLineEdit(QStringLiteral("txtCatalogueID"));
    chkMakeLive = makeCheckBox(QStringLiteral("chkMakeLive"), QStringLiteral("Make Live"));
    chkPublishToWeb = makeCheckBox(QStringLiteral("chkPublishToWeb"), QStringLiteral("Publish"));
    chkDecomposed = makeCheckBox(QStringLiteral("chkDecomposed"), QStringLiteral("Decomposed"));
    chkMilestone = makeCheckBox(QStringLiteral("chkMilestone"), QStringLiteral("Milestone"));
    txtProcessDesc = makeMemo(QStringLiteral("txtProcessDesc"));
    PVCCycleCost = new CurrencyBox;
    PVCCycleCost->setObjectName(QStringLiteral("PVCCycleCost"));
    PVCCycleCost->setToolTip(QStringLiteral("caculated as a proportion of combined Resource Capitation"));
    cboStatus = typingCombo(QStringLiteral("cboStatus"));
    cboDeptTitle = typingCombo(QStringLiteral("cboDeptTitle"));
    cboObjectives = typingCombo(QStringLiteral("cboObjectives"));
    cboStartDate = new DateCombo;
    cboStartDate->setObjectName(QStringLiteral("cboStartDate"));
    cboEndDate = new DateCombo;
    cboEndDate->setObjectName(QStringLiteral("cboEndDate"));
    for (DateCombo *box : {cboStartDate, cboEndDate})
        box->setDefaultDate(QDate::currentDate());
    pvnPrintOrder = makeNumberBox(QStringLiteral("pvnPrintOrder"), -1e9, 1e9, 0);
    txtMapPath = makeMemo(QStringLiteral("txtMapPath"));
    txtContextMapPath = makeMemo(QStringLiteral("txtContextMapPath"));
    cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("Print"), this);
    cmdDocument = makeButton(QStringLiteral("cmdDocument"), QStringLiteral("Docs"), this);
    cmdModel = makeButton(QStringLiteral("cmdModel"), QStringLiteral("Model"), this);
    // Decomposed is the pad's to set: shown here, never typed into or saved.
    chkDecomposed->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both settings are needed: the attribute above stops clicks, and NoFocus keeps Tab and the
    // space bar away. The box stays enabled, so it is not greyed out.
    chkDecomposed->setFocusPolicy(Qt::NoFocus);

    bindColumn(txtCatalogueID, {QStringLiteral("catalogueid"), FieldRule::CutTrim, 20}, QStringLiteral("?"));
    // chkDecomposed is left out of these bindings on purpose, as loadView fills it; binding it
    // would make it part of what is saved.
    m_fields.bindCheck(chkPublishToWeb, {QStringLiteral("publishtoweb"), FieldRule::YesNo}, CheckRule::OnlyOne);
    m_fields.bindCheck(chkMilestone, {QStringLiteral("flagasmilestone"), FieldRule::YesNo}, CheckRule::OnlyOne);
    m_fields.bindCheck(chkMakeLive, {QStringLiteral("makelive"), FieldRule::YesNo}, CheckRule::OnlyOne);
    bindColumn(txtProcessDesc, {QStringLiteral("Notes"), FieldRule::AsIs},
               QStringLiteral("No Process Description held!"));
    bindColumn(cboDeptTitle, {QStringLiteral("dept_title"), FieldRule::AsIs}, QStringLiteral("?"));
    // checkDeptObjective compares the box with this exact text to recognise a process without an
    // objective, so the two literals must be changed together.
    bindColumn(cboObjectives, {QStringLiteral("objective_name"), FieldRule::CutTrim, 200},
               QStringLiteral("Supports no objective!"));
    bindColumn(cboStartDate, {QStringLiteral("StartDate"), FieldRule::Date}, {});
    bindColumn(cboEndDate, {QStringLiteral("enddate"), FieldRule::Date}, {});
    // Because the box is bound, the cost that processShown puts into it is what a save writes to
    // this column.
    bindColumn(PVCCycleCost, {QStringLiteral("cyclecost"), FieldRule::Number}, {});
    bindColumn(pvnPrintOrder, {QStringLiteral("printorder"), FieldRule::Number}, {});
    bindColumn(txtContextMapPath, {QStringLiteral("webcontextpath"), FieldRule::AsIs}, QStringLiteral("?"));
    bindColumn(txtMapPath, {QStringLiteral("webmappath"), FieldRule::AsIs}, QStringLiteral("?"));
    bindColumn(cboStatus, {QStringLiteral("Status"), FieldRule::CutTrim, 20}, QStringLiteral("No Status!"));

    // The grid has four columns, mostly with a caption row above each field row. The description
    // covers rows 3 to 5 and columns 0 to 2, which leaves column 3 beside it for the cost, the
    // status caption and the status box. A new row in that stretch means changing the span too.
    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Process Name")), 0, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Catalogue ID")), 0, 3);
    grid->addWidget(txtProcessName, 1, 0, 1, 3);
    grid->addWidget(txtCatalogueID, 1, 3);
    auto *flags = new QHBoxLayout;
    flags->addWidget(caption(QStringLiteral("Process Description")));
    for (QCheckBox *box : {chkMakeLive, chkPublishToWeb, chkDecomposed, chkMilestone})
        flags->addWidget(box);
    grid->addLayout(flags, 2, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Cycle Cost")), 2, 3);
    grid->addWidget(txtProcessDesc, 3, 0, 3, 3);
    grid->addWidget(PVCCycleCost, 3, 3);
    grid->addWidget(caption(QStringLiteral("Status")), 4, 3);
    grid->addWidget(cboStatus, 5, 3);
    grid->addWidget(caption(QStringLiteral("Carried Out By")), 6, 0, 1, 4);
    grid->addWidget(cboDeptTitle, 7, 0, 1, 4);
    grid->addWidget(caption(QStringLiteral("Supported Objective")), 8, 0, 1, 4);
    grid->addWidget(cboObjectives, 9, 0, 1, 4);
    grid->addWidget(caption(QStringLiteral("Start Date")), 10, 0);
    grid->addWidget(caption(QStringLiteral("End Date")), 10, 1);
    grid->addWidget(caption(QStringLiteral("Print Order")), 10, 3);
    grid->addWidget(cboStartDate, 11, 0);
    grid->addWidget(cboEndDate, 11, 1);
    grid->addWidget(pvnPrintOrder, 11, 3);
    grid->addWidget(caption(QStringLiteral("On Line Process Map URL")), 12, 0, 1, 4);
    grid->addWidget(txtMapPath, 13, 0, 1, 4);
    grid->addWidget(caption(QStringLiteral("Context Map URL")), 14, 0, 1, 4);
    grid->addWidget(txtContextMapPath, 15, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b :
         {static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdDocument), static_cast<QWidget *>(cmdModel)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Edit and Save take turns in one place, so the row does not shift when editing starts or
    // ends.
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdSave));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setOpeningSize(this, 7460, 8415);

    // The editing state is passed as a function, not a value, because it changes after
    // construction; a plain bool would stay at what it was here.
    InstallLongTextBox(txtProcessDesc, [this] { return isEditing(); });
    // Mouse events in a scrolling text box arrive at its viewport, not at the box, so the filter
    // is installed there and eventFilter compares against the viewports.
    for (MemoBox *box : {txtMapPath, txtContextMapPath})
        box->viewport()->installEventFilter(this);
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { report(); });
    connect(cmdDocument, &QAbstractButton::clicked, this, [this] { documents(); });
    connect(cmdModel, &QAbstractButton::clicked, this, [this] { model(); });
}

// Refreshes the choices of the three combos. As refill keeps the text on show, a department or
// objective that is no longer offered still stays in its box.
void frmProcessShow::fillLists()
{
    refill(cboStatus, ProcessLookupStore::descriptionStatuses());
    refill(cboObjectives, ProcessLookupStore::descriptionObjectives());
    refill(cboDeptTitle, ProcessLookupStore::descriptionDepartments());
}

void frmProcessShow::processShown()
{
    // The cycle cost as the process window works it out; Save stores it. A process that uses no
    // resource shows the cost it holds.
    const QString name = trimSpaces(shownProcess()->value(QStringLiteral("process_name")).toString());
    // The test asks whether a cost was returned, not whether it is above zero: a worked-out cost
    // of 0 replaces the stored one, while an empty result leaves the box as loaded.
    if (const std::optional<double> cost = ProcessStore::cycleCost(name))
        PVCCycleCost->setValue(*cost);
}

void frmProcessShow::setToolTips()
{
    AttachBalloonTips({
        {cmdSave, "Click here to save amended data."},
        {cmdQuit, "Click here to close this screen."},
        {txtProcessName, "Process catalogue name."},
        {txtProcessDesc, "Process description. \nDouble click to show expanded screen."},
        {PVCCycleCost, "Calaculated cycle cost (if you have ABC module)."},
        {txtMapPath, "URL for one line process map (if you have site Vorrel)."},
        {txtContextMapPath, "URL for one line process context map (if you have site Vorrel)."},
    });
}

// The flag is read after the base call, so that it belongs to the process just loaded. A missing
// or null value counts as not decomposed, and model() then asks before it opens the model window.
void frmProcessShow::loadView()
{
    setToolTips();
    ProcessView::loadView();
    const QVariant decomposed = processValue(QStringLiteral("decomposed"));
    chkDecomposed->setChecked(decomposed.isValid() && !decomposed.isNull() && decomposed.toBool());
}

// Brings the shown values up to date before the user starts changing them, then locks the name, so
// a process cannot be renamed from this window. It always returns true, so it never refuses an
// edit.
bool frmProcessShow::beginEdit()
{
    showAgainIfChanged();
    txtProcessName->setEnabled(false);
    return true;
}

// Undoes the name lock set by beginEdit. The objective question comes only now, after the save, so
// it is not asked about a choice the user might still change.
void frmProcessShow::afterSave()
{
    txtProcessName->setEnabled(true);
    checkDeptObjective();
}

// The objective as chosen, offered to the department the pad last worked for when that department
// is on file and lacks it.
void frmProcessShow::checkDeptObjective()
{
    // The process is already saved at this point, so a failure below costs only the offer and is
    // passed over without a message.
    try {
        const QString department = trimSpaces(session().strCurrentDept);
        const QString objective = trimSpaces(cboObjectives->currentText());
        // The text test stands first, so the store is not asked at all for a process that supports
        // no objective.
        if (objective == QLatin1String("Supports no objective!")
            || !ProcessLookupStore::offersDeptObjective(department, objective))
            return;
        // Anything other than Yes, including closing the box, leaves the department's list as it
        // is.
        if (messageBox(kAppTitle,
                       objective + QStringLiteral(" is not on the objective list of ") + department
                           + QStringLiteral(".  Do you want to add it?"),
                       MessageButtons::YesNo, MessageIcon::Question, this)
            == AnswerYes)
            ProcessLookupStore::addDeptObjective(department, objective);
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessShow::documents()
{
    processDocuments(QStringLiteral("Process"));
}

// A decomposed process opens at once; for any other the user is asked first, and No leaves the
// session untouched. The department handed over is the session's current one, not the text in
// cboDeptTitle, so the two can differ.
void frmProcessShow::model()
{
    try {
        if (!chkDecomposed->isChecked()
            && !AskYesNo(QStringLiteral("This process has not been modelled, do you want to model it now?"), this))
            return;
        session().strParentProcess = trimSpaces(txtProcessName->text());
        openDetailWindow(QStringLiteral("frmProcessModel"), {session().strCurrentDept, session().strParentProcess});
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// The process report of the optional module; a missing module ends it quietly.
void frmProcessShow::report()
{
    processReports();
}

// A lone "." counts as no address and ends before the question is asked. Otherwise the user must
// agree to go online, and the address is opened without its surrounding spaces.
void frmProcessShow::openMap(MemoBox *box)
{
    const QString address = box->text();
    if (trimSpaces(address) == QLatin1String("."))
        return;
    if (messageBox(kAppTitle,
                   QStringLiteral("To view the on line map, the Travonel will need to connect to the internet.  Is "
                                  "this OK?"),
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    try {
        OpenURL(trimSpaces(address));
    } catch (const std::exception &) {
    }
    // Stands after the catch, so the pointer is restored whether or not the address could be
    // opened; a failure to open it shows no message.
    setDefaultMousePointer();
}

// A double click on either map box opens its address, in browse and edit state alike. Returning
// true consumes the event, so the text box does not also select a word. Everything else goes to
// the base filter and must keep doing so, or ProcessView would lose its own event handling.
bool frmProcessShow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtMapPath->viewport()) {
            openMap(txtMapPath);
            return true;
        }
        if (watched == txtContextMapPath->viewport()) {
            openMap(txtContextMapPath);
            return true;
        }
    }
    return ProcessView::eventFilter(watched, event);
}

} // namespace zerv
