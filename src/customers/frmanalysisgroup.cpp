/*
 * Shows, adds, edits, deletes and restores analysis groups on the frame that RecordWindow
 * supplies, with a second tab listing the questions of the group shown. The overrides fill the
 * boxes from the shown row, prepare them for an add or an edit, and hand their contents to
 * AnalysisGroupStore through editOf. While a group is being added, leaving the title or key box
 * looks for a row that already holds the value; if there is one, the add is cancelled and that row
 * is shown. The questions come from a separate review database, read when their tab is opened or a
 * record is displayed with it in front.
 */
#include "customers/frmanalysisgroup.h"

#include "customers/analysisgroupstore.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/recordselect.h"
#include "forms/systemhelpers.h"
#include "forms/windowframe.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kCorvane = QStringLiteral("Corvane");
const QString kNoTitle = QStringLiteral("No Group Title");

bool isNullValue(const QVariant &v)
{
    return v.isNull() || !v.isValid();
}

// Null alone is replaced; an empty string stored in the field is returned empty.
QString textOr(const QVariant &v, const QString &nullText)
{
    return isNullValue(v) ? nullText : v.toString();
}

} // namespace

frmAnalysisGroup::frmAnalysisGroup(QWidget *parent)
    : RecordWindow(session().rsAnalysisGroup, QStringLiteral("frmAnalysisGroup"), parent)
{
    setWindowTitle(QStringLiteral("Travonel Review, Analysis Group"));
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table: Analysis Groups "));
    setOpeningSize(this, 9885, 6495);
    // Wherever it was left, the window opens centred.
    setOpeningPlace(this, OpeningPlace::Centred);
    // showRow sets this same index on the handle before it looks for a row.
    setIndexName(QStringLiteral("analysiskey"));
    setRecordKind(QStringLiteral("analysis group"));
    setAskToSaveOnLeave(false);

    txtAnalysisGroup = makeLineEdit(QStringLiteral("txtAnalysisGroup"), 20);
    cboAnalysisGroupParent = new QComboBox;
    cboAnalysisGroupParent->setObjectName(QStringLiteral("cboAnalysisGroupParent"));
    cboAnalysisGroupParent->setEditable(true);
    sizeByWidestRows(cboAnalysisGroupParent);
    txtAnalysisGroupDescription = makeMemo(QStringLiteral("txtAnalysisGroupDescription"));
    chkIsLegal = makeCheckBox(QStringLiteral("chkIsLegal"), QStringLiteral("Is externally recognised grouping"));
    cboAnalysisGroupType = new QComboBox;
    cboAnalysisGroupType->setObjectName(QStringLiteral("cboAnalysisGroupType"));
    cboAnalysisGroupType->setEditable(true);
    pvnWeight = makeNumberBox(QStringLiteral("pvnWeight"), -1e6, 1e6, 0);
    pvnScoreOffset = makeNumberBox(QStringLiteral("pvnScoreOffset"), -1e6, 1e6, 2);
    txtAnalysisKey = makeLineEdit(QStringLiteral("txtAnalysisKey"), AnalysisGroupStore::KeyWidth);
    txtAnalysisGroupTabOne = makeLineEdit(QStringLiteral("txtAnalysisGroupTabOne"));
    keepReadOnly(txtAnalysisGroupTabOne);
    // The question number must stay in column 0: FillQuestionGrid writes it there and the click
    // handler below reads it from there.
    grdAnalysisGroup = new Grid({QStringLiteral("Q No"), QStringLiteral("Test")});
    grdAnalysisGroup->setObjectName(QStringLiteral("grdAnalysisGroup"));

    auto *groupTab = new QWidget;
    auto *form = new QFormLayout(groupTab);
    form->addRow(QStringLiteral("Business Analysis Grouping"), txtAnalysisGroup);
    form->addRow(QStringLiteral("Parent"), cboAnalysisGroupParent);
    form->addRow(QStringLiteral("Description"), txtAnalysisGroupDescription);
    form->addRow(chkIsLegal);
    form->addRow(QStringLiteral("Type"), cboAnalysisGroupType);
    form->addRow(QStringLiteral("Parent Weighting"), pvnWeight);
    form->addRow(QStringLiteral("Score Offset"), pvnScoreOffset);
    form->addRow(QStringLiteral("Question Key"), txtAnalysisKey);
    auto *questionTab = new QWidget;
    auto *questions = new QVBoxLayout(questionTab);
    auto *heading = new QLabel(QStringLiteral("Business Analysis Grouping"));
    heading->setObjectName(QStringLiteral("Label3"));
    heading->setAlignment(Qt::AlignCenter);
    questions->addWidget(heading);
    questions->addWidget(txtAnalysisGroupTabOne);
    questions->addWidget(grdAnalysisGroup, 1);
    tabAnalysisGroup = new QTabWidget;
    tabAnalysisGroup->setObjectName(QStringLiteral("tabAnalysisGroup"));
    tabAnalysisGroup->addTab(groupTab, QStringLiteral("Analysis Group"));
    tabAnalysisGroup->addTab(questionTab, QStringLiteral("Related Questions"));

    shpDelete = makeDeletedMarker();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabAnalysisGroup, 1);
    auto *row = createButtonRow({"cmdAdd", "cmdSave", "cmdEdit", "cmdCancel", "cmdDelete", "cmdTop", "cmdNext",
                                 "cmdPrevious", "cmdBottom", "cmdLocate", "cmdQuit"});
    row->insertWidget(0, shpDelete);
    row->insertWidget(1, makeButton(QStringLiteral("cmdRestore"), QStringLiteral("Restore"), this));
    // The count already includes the two widgets inserted above, so Report lands ahead of the last
    // two items of the row.
    row->insertWidget(row->count() - 2, makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Report"), this));
    layout->addLayout(row);
    button(QStringLiteral("cmdQuit"))->setText(QStringLiteral("Close"));

    // The result of restoreGroup is dropped here, as it has redrawn the window itself whenever it
    // got as far as the recall.
    connect(button(QStringLiteral("cmdRestore")), &QAbstractButton::clicked, this,
            [this] { runTrapped([this] { restoreGroup(); }); });
    connect(button(QStringLiteral("cmdPrint")), &QAbstractButton::clicked, this, [this] {
        const QString title = trimSpaces(txtAnalysisGroup->text());
        if (handle().recordCount() > 0 && !title.isEmpty() && title != QLatin1String("?"))
            ShowNotCodedMessage();
    });
    // During an add or edit the window is held on the group tab. Setting the index back emits
    // currentChanged a second time, but the tab is then already the current one, so the nested
    // call changes nothing and the recursion ends. Outside editing, opening the questions tab is
    // what loads the grid.
    connect(tabAnalysisGroup, &QTabWidget::currentChanged, this, [this](int tab) {
        if (isEditing()) {
            tabAnalysisGroup->setCurrentIndex(GroupTab);
            return;
        }
        if (tab == QuestionsTab && hasShownRecord())
            runTrapped([this] { FillQuestionGrid(); });
    });
    // A question picked in the grid becomes the selection; the KPI menu has no business here.
    connect(grdAnalysisGroup, &Grid::gridClick, this, [this](int row, int) {
        if (isEditing() || row < 0)
            return;
        // The trimmed text serves the test alone; the selection receives the cell's text as it
        // stands, so " 12 " passes as "12" but is stored with its blanks.
        const QVariant number = grdAnalysisGroup->cell(row, 0);
        const QString text = trimSpaces(number.toString());
        if (!isNullValue(number) && !text.isEmpty() && text != QLatin1String("?"))
            selection().strSelectedRecord = number.toString();
    });
    connect(grdAnalysisGroup, &Grid::printRequest, this, [this](int, int) {
        // Caught here because an exception must not leave a slot and pass through Qt's event loop.
        try {
            grdAnalysisGroup->printWithDialog(trimSpaces(txtAnalysisGroupTabOne->text()), this);
        } catch (const std::exception &) {
        }
    });
    // With these filters a title or key that is already taken is noticed on leaving the box,
    // before the rest of the group has been typed.
    txtAnalysisGroup->installEventFilter(this);
    txtAnalysisKey->installEventFilter(this);
}

void frmAnalysisGroup::fillLists()
{
    // Cleared first so that a repeated fill does not list the two types twice.
    cboAnalysisGroupType->clear();
    cboAnalysisGroupType->addItems({QStringLiteral("ENABLER"), QStringLiteral("RESULT")});
    tabAnalysisGroup->setCurrentIndex(GroupTab);
}

void frmAnalysisGroup::fillParentList()
{
    // Clearing the list wipes the typed text and the first title added would take its place. The
    // text is therefore kept and put back; without that, an edit would save the first title in the
    // list as the group's parent.
    const QString text = cboAnalysisGroupParent->currentText();
    cboAnalysisGroupParent->clear();
    cboAnalysisGroupParent->addItems(AnalysisGroupStore::titles());
    cboAnalysisGroupParent->setEditText(text);
}

void frmAnalysisGroup::displayRecord()
{
    const RecordValues &row = shownRecord();
    const QVariant title = row.value(QStringLiteral("AnalysisGroup"));
    const QVariant key = row.value(QStringLiteral("analysiskey"));
    QString caption;
    // A Null title and a lone "." both count as untitled, and the caption then repeats the
    // placeholder. Otherwise the caption carries the key: title "Sales" with key "A4" gives the
    // box "Sales" and the window title "Analysis Group Record A4", or "Analysis Group Record ?"
    // when the key is Null.
    if (isNullValue(title) || trimSpaces(title.toString()) == QLatin1String(".")) {
        txtAnalysisGroup->setText(kNoTitle);
        caption = kNoTitle;
    } else {
        txtAnalysisGroup->setText(title.toString());
        caption = textOr(key, QStringLiteral("?"));
    }
    txtAnalysisGroupTabOne->setText(txtAnalysisGroup->text());
    if (tabAnalysisGroup->currentIndex() == QuestionsTab) {
        FillQuestionGrid();
    } else {
        txtAnalysisKey->setText(textOr(key, QStringLiteral(".")));
        cboAnalysisGroupParent->setEditText(
            textOr(row.value(QStringLiteral("analysisgroupparent")), QStringLiteral(".")));
        const QVariant weight = row.value(QStringLiteral("Weight"));
        // A Null weight shows as 1 and a Null offset as 0.15, the same values beginAdd starts
        // with; a stored 0 stays 0. Keep the two places in step.
        pvnWeight->setValue(isNullValue(weight) ? 1 : weight.toDouble());
        const QVariant offset = row.value(QStringLiteral("scoreoffset"));
        pvnScoreOffset->setValue(isNullValue(offset) ? 0.15 : offset.toDouble());
        txtAnalysisGroupDescription->setText(textOr(row.value(QStringLiteral("groupdesc")), QStringLiteral(".")));
        cboAnalysisGroupType->setEditText(textOr(row.value(QStringLiteral("analysisgrouptype")), QStringLiteral(".")));
        const QVariant legal = row.value(QStringLiteral("islegal"));
        chkIsLegal->setChecked(!isNullValue(legal) && legal.toBool());
    }
    // A deleted group is still displayed, told apart by its window title and the marker.
    const bool deleted = row.value(QStringLiteral("recstate")).toString() == QLatin1String("D");
    setWindowTitle(deleted ? QStringLiteral("Anal;ysis Group Record ") + trimSpaces(caption)
                                 + QStringLiteral(" This record is deleted!")
                           : QStringLiteral("Analysis Group Record ") + caption);
    showDeletedState(shpDelete, deleted);
}

void frmAnalysisGroup::clearRecord()
{
    RecordWindow::clearRecord();
    // Follows the base class's clear so that the "?" stands whatever that leaves in the box.
    txtAnalysisGroupTabOne->setText(QStringLiteral("?"));
}

void frmAnalysisGroup::noRecordToShow()
{
    showDeletedState(shpDelete, false);
}

// Replaces the grid's rows with the questions of the group named in txtAnalysisGroup, so that box
// must be set before the call, as displayRecord does. Rows are cleared after a successful read;
// without a configured database the user gets a message and the grid is not touched.
void frmAnalysisGroup::FillQuestionGrid()
{
    const QString path = AnalysisGroupStore::reviewDatabasePath();
    if (path.isEmpty()) {
        setDefaultMousePointer();
        messageBox(QStringLiteral("The Travonel"),
                   QStringLiteral("Sorry, you do not have a Kestrune database configured, please contact your plan "
                                  "manager for advice!"),
                   MessageButtons::Ok, MessageIcon::Information, this);
        return;
    }
    const auto questions = AnalysisGroupStore::questions(path, txtAnalysisGroup->text());
    if (!questions)
        return; // an unreadable review database leaves the grid as it was
    grdAnalysisGroup->clearRows();
    for (const ReviewQuestion &q : *questions)
        grdAnalysisGroup->addRow({q.number, q.question});
}

// Prepares the boxes for a new group, whose parent starts as "." and cannot be chosen until the
// group is stored.
void frmAnalysisGroup::beginAdd()
{
    tabAnalysisGroup->setCurrentIndex(GroupTab);
    // Another copy of the program on the model is only warned about.
    if (session().sharedWithOtherCopies()) {
        setDefaultMousePointer();
        messageBox(QStringLiteral("Corvaner"),
                   QStringLiteral("Someone else is using the current report file, please make sure you are the only "
                                  "user at the moment!"),
                   MessageButtons::Ok, MessageIcon::Critical, this);
    }
    fillParentList();
    // Must come after fillParentList, which puts back the text of the group shown before.
    cboAnalysisGroupParent->setEditText(QStringLiteral("."));
    cboAnalysisGroupParent->setEnabled(false);
    pvnWeight->setValue(1);
    pvnScoreOffset->setValue(0.15);
    showDeletedState(shpDelete, false);
    txtAnalysisGroup->setFocus();
}

// Opens the shown group for editing. The parent box is enabled again because an earlier add may
// have left it disabled, and its list is refilled so that it offers the current titles.
void frmAnalysisGroup::beginEdit()
{
    tabAnalysisGroup->setCurrentIndex(GroupTab);
    fillParentList();
    cboAnalysisGroupParent->setEnabled(true);
    // Editing never changes a group's title or key.
    txtAnalysisGroup->setReadOnly(true);
    txtAnalysisKey->setReadOnly(true);
}

namespace {

// Collects the boxes for both the add and the edit, untrimmed. Parent and type are the text in the
// box, which may be a word that is not in the list; a disabled parent box is read like an enabled
// one, so a new group gets its ".".
AnalysisGroupEdit editOf(const frmAnalysisGroup &w)
{
    AnalysisGroupEdit edit;
    edit.title = w.txtAnalysisGroup->text();
    edit.key = w.txtAnalysisKey->text();
    edit.description = w.txtAnalysisGroupDescription->text();
    edit.parent = w.cboAnalysisGroupParent->currentText();
    edit.type = w.cboAnalysisGroupType->currentText();
    edit.isLegal = w.chkIsLegal->isChecked();
    edit.weight = w.pvnWeight->value();
    edit.scoreOffset = w.pvnScoreOffset->value();
    return edit;
}

} // namespace

// Asks the store whether a new title may be used; an empty answer means yes, and other text is the
// reason shown to the user. An edit passes unasked because beginEdit has locked the title.
bool frmAnalysisGroup::validateRecord(bool adding)
{
    if (!adding)
        return true;
    const QString why = AnalysisGroupStore::titleRefusal(txtAnalysisGroup->text());
    if (why.isEmpty())
        return true;
    messageBox(kCorvane, why, MessageButtons::Ok, MessageIcon::Information, this);
    return false;
}

// Writes the boxes and returns the row the group is stored in: the new row for an add, the shown
// row for an edit.
qint64 frmAnalysisGroup::storeRecord(bool adding)
{
    // Ends the disabling done by beginAdd. It stands after validateRecord's refusal but ahead of
    // the write, so a throw from the store finds the box enabled.
    cboAnalysisGroupParent->setEnabled(true);
    if (adding) {
        const qint64 row = AnalysisGroupStore::addGroup(editOf(*this));
        return row;
    }
    AnalysisGroupStore::saveGroup(shownRowId(), editOf(*this), shownRecord());
    return shownRowId();
}

// Asks, runs the cascade and writes the audit row. It returns true on each path, also when the
// user answers No or the cascade is not done, so the result does not tell whether a group was
// deleted. The cascade gets the title from the stored row because the box may hold the "No Group
// Title" placeholder.
bool frmAnalysisGroup::deleteOwnWay()
{
    // One question for the delete; the cascade is told it has been asked.
    const QString title = shownRecord().value(QStringLiteral("AnalysisGroup")).toString();
    if (messageBox(kCorvane,
                   QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtAnalysisGroup->text()) + "?",
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return true;
    // Read before the cascade, so the audit row carries the window title the user saw when
    // confirming.
    const QString caption = windowTitle();
    // The audit row depends on the cascade reporting Done; other results leave no "FlagDel"
    // behind.
    if (DeleteAnalysisGroup(title, Confirm::AlreadyAsked) == CascadeResult::Done)
        WriteAuditTrail(caption, QStringLiteral("analysisgroup"), txtAnalysisGroup->text(), QStringLiteral("FlagDel"));
    setDefaultMousePointer();
    return true;
}

// Recalls the shown group and returns whether that was done; it refuses during an add or edit,
// when editing is not allowed, or with no record shown. Row, titles and caption are taken before
// the recall, so the audit row and the return to the row rest on what was on screen when the
// button was pressed.
bool frmAnalysisGroup::restoreGroup()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    const qint64 row = shownRowId();
    const QString title = shownRecord().value(QStringLiteral("AnalysisGroup")).toString();
    const QString caption = windowTitle();
    const QString shownTitle = txtAnalysisGroup->text();
    const bool done = RecallAnalysisGroup(title) == CascadeResult::Done;
    if (done)
        WriteAuditTrail(caption, QStringLiteral("Analysis Group"), shownTitle, QStringLiteral("Restore"));
    // Runs after a failed recall too, so the window again shows what the model holds.
    showRow(row);
    setDefaultMousePointer();
    return done;
}

// Displays the row with that id under the window's own index. An id of 0 stands for no row; that,
// or a row that cannot be reached, falls back to the first record.
void frmAnalysisGroup::showRow(qint64 rowId)
{
    RecordHandle &rs = handle();
    rs.setIndex(indexName());
    if (rowId > 0 && rs.goToRow(rowId))
        showCurrentRecord();
    else
        showFirstRecord(FirstRecord::AsTop);
}

// Looks for the typed title among the stored groups during an add. True means the add has been
// given up and the window now shows the group holding the title; false means nothing was changed.
// An empty title or "?" is not looked up, so passing through an unfilled box raises no message.
bool frmAnalysisGroup::checkTitleTaken()
{
    if (state() != State::Add)
        return false;
    const QString title = trimSpaces(txtAnalysisGroup->text());
    if (title.isEmpty() || title == QLatin1String("?"))
        return false;
    const qint64 row = AnalysisGroupStore::titleHolder(title);
    if (!row)
        return false;
    setDefaultMousePointer();
    messageBox(kCorvane, QStringLiteral("A record already exists for ") + title + QLatin1Char('!'), MessageButtons::Ok,
               MessageIcon::Information, this);
    // The add has to end before the other row is shown, or that group would be displayed in a
    // window still in the Add state. What was typed for the new group is dropped.
    cancelEdit();
    showRow(row);
    return true;
}

// The counterpart of checkTitleTaken for the question key, with the same meaning of its result.
// The message also names the group: key "A4" held by "Sales" ends in "The associated group is:-
// Sales."
bool frmAnalysisGroup::checkKeyTaken()
{
    if (state() != State::Add)
        return false;
    const QString key = trimSpaces(txtAnalysisKey->text());
    if (key.isEmpty() || key == QLatin1String("?"))
        return false;
    const qint64 row = AnalysisGroupStore::keyHolder(key);
    if (!row)
        return false;
    // May come back empty when the row cannot be read; the message then has a blank where the
    // group's title would be.
    const auto group = AnalysisGroupStore::readGroup(row);
    setDefaultMousePointer();
    messageBox(kCorvane,
               QStringLiteral("A record already exists for analysis key ") + key
                   + QStringLiteral("!  The associated group is:- ")
                   + trimSpaces(group ? group->value(QStringLiteral("AnalysisGroup")).toString() : QString())
                   + QLatin1Char('.'),
               MessageButtons::Ok, MessageIcon::Information, this);
    cancelEdit();
    showRow(row);
    return true;
}

// Runs the taken checks when focus leaves the title or key box during an add. The message box they
// open takes the focus itself and can cause another FocusOut while the first is still being
// handled; m_checking keeps that one from starting a second check.
bool frmAnalysisGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_checking && state() == State::Add) {
        m_checking = true;
        try {
            if (watched == txtAnalysisGroup)
                checkTitleTaken();
            else if (watched == txtAnalysisKey)
                checkKeyTaken();
        } catch (const std::exception &) {
        }
        // Placed after the catch so that a failed look-up does not switch the checks off for the
        // rest of the window's life.
        m_checking = false;
    }
    // The event is passed on in each case, so the box still does its own focus-out work.
    return RecordWindow::eventFilter(watched, event);
}

// Lets the user pick a group, starting from the title shown. The choice is read from where the
// window's handle stands afterwards, not from a return value; with no current row the id is 0 and
// showRow goes to the first record.
void frmAnalysisGroup::locateRecord()
{
    RecordHandle &rs = handle();
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    frmRecordSelect::chooseRecord(QStringLiteral("Analysis"), txtAnalysisGroup->text(), this);
    const qint64 row = rs.hasCurrentRow() ? rs.rowId() : 0;
    showRow(row);
}

} // namespace zerv
