/*
 * Browses, adds, edits and deletes the rows of one table through the record handle given to the
 * constructor. m_shownRowId and m_shown remember the row on display and its values, and
 * seekShownRecord() brings the handle back to that row before a write or a move, since it may have
 * been moved meanwhile. Button clicks reach the commands through runTrapped(), and the commands
 * change m_state through setState(). Save and the standard delete run in a transaction and stop
 * with a DbError when the shown row cannot be reached. showCurrentRecord() and showNoRecord() then
 * bring display and remembered row into step.
 */
#include "forms/recordwindow.h"

#include "forms/buttonmodes.h"
#include "forms/formtext.h"
#include "forms/navigation.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/textboxtext.h"
#include "forms/typednumber.h"
#include "forms/typedwork.h"
#include "forms/windowframe.h"
#include "forms/windowkeys.h"
#include "model/audittrail.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace zerv {

namespace {

// Thrown by addedRowOf(): the save ends without a write, the window adding still.
struct AddRefused
{};

} // namespace

namespace {

const QString kSaveAmended = QStringLiteral("Do you want to save amended data?");

// Holds only for a table with a recstate field: removeRecord() marks such a row D and leaves it in
// the table. A table without the field has no deleted rows to tell apart.
bool isDeletedRow(const RecordHandle &rs)
{
    return rs.hasField("recstate") && rs.value("recstate").toString() == "D";
}

// A handle without a table, or a field the table does not define, counts as not yes/no;
// bindField() then uses the Flag rule for a check box.
bool isYesNoField(const RecordHandle &rs, const QString &field)
{
    const TableDef *table = rs.table();
    const FieldDef *def = table ? table->field(field) : nullptr;
    return def && def->type == FieldType::YesNo;
}

const QString kRemoved = QStringLiteral("The record shown is no longer in the model: another user has removed it.");

} // namespace

RecordWindow::RecordWindow(RecordHandle &rs, const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_rs(rs)
{
    setFormTag(this, tag);
    if (objectName().isEmpty())
        setObjectName(tag);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape works through the cmdEscape button, so disabling that button also turns the key off.
    connect(escape, &QShortcut::activated, this, [this] {
        QAbstractButton *b = button("cmdEscape");
        if (b && b->isEnabled())
            closeWindow();
    });
    // An activation that comes before the load is dropped here; showEvent() makes up for it.
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            broughtToFront();
    });
}

void RecordWindow::load()
{
    if (m_loaded)
        return;
    // Set before the hooks run, so a load() reached from one of them returns at once.
    m_loaded = true;
    if (!m_tableStatusOnLoad.isNull())
        SetTableStatus(m_tableStatusOnLoad);
    beforeLoad();
    setState(State::Browse);
    if (m_positionPolicy != PositionPolicy::None)
        RestoreFormPosition(this);
    ApplyScreenSettings(this);
    // Comes after beforeLoad(), so buttons created in that hook are found by name and connected
    // too.
    wireButtons();
    try {
        fillLists();
    } catch (const DbError &) {
        // lists the model cannot give stay empty
    }
    setBrowseButtons();
    // Needed although setState() locks the boxes as well: that call returns early when the state
    // already was Browse.
    setBoxesEditable(this, false);
    ownWindowKeys();
    // The index goes first because it decides which row is the first one. When it cannot be set,
    // loading goes on with the handle as it is.
    try {
        if (!m_index.isEmpty())
            m_rs.setIndex(m_index);
    } catch (const DbError &) {
    }
    // Opening shows the first record without the note Top gives.
    showFirstRecord(m_firstRecord == FirstRecord::AsTop ? FirstRecord::AsTopQuietly : m_firstRecord);
    afterLoad();
}

void RecordWindow::showEvent(QShowEvent *event)
{
    // Read before load(), which sets m_loaded.
    const bool first = !m_loaded;
    load();
    // Made the active child window before its first show loaded it.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The callback in the constructor did nothing while the window was not loaded, so the
    // activation is carried out here, once.
    if (first && frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
        broughtToFront();
    QWidget::showEvent(event);
}

void RecordWindow::broughtToFront()
{
    showTableStatusOnActivation();
    activated();
}

void RecordWindow::setTableStatus(const QString &onLoad, const QString &onActivation)
{
    m_tableStatusOnLoad = onLoad;
    m_tableStatusOnActivation = onActivation;
}

// Null and empty differ: a null activation text falls back to the load text, while an empty one
// that is not null is shown as it is. With both null the panel is left alone.
QString RecordWindow::tableStatusOnActivation() const
{
    return m_tableStatusOnActivation.isNull() ? m_tableStatusOnLoad : m_tableStatusOnActivation;
}

void RecordWindow::showTableStatusOnActivation()
{
    const QString text = tableStatusOnActivation();
    if (!text.isNull())
        SetTableStatus(text);
}

QString RecordWindow::auditCaption() const
{
    return m_state == State::Add ? captionForNew() : windowTitle();
}

// The two AsTop ways leave the move to the navigation helpers. The remaining way goes straight to
// the first row of the current index, and treats a closed handle, an empty table or a DbError as
// no record.
bool RecordWindow::showFirstRecord(FirstRecord how)
{
    bool found = false;
    if (how == FirstRecord::AsTop) {
        found = MoveToFirstRecord(kAppKey, this, m_rs);
    } else if (how == FirstRecord::AsTopQuietly) {
        found = MoveToFirstRecordQuietly(this, m_rs);
    } else {
        try {
            found = m_rs.isOpen() && m_rs.recordCount() > 0;
            if (found)
                m_rs.moveFirst();
        } catch (const DbError &) {
            found = false;
        }
    }
    if (found)
        showCurrentRecord();
    else
        showNoRecord();
    // The first row whatever its state: the browse buttons again, also after an empty table hid them.
    if (how == FirstRecord::FirstRow)
        setBrowseButtons();
    // Finding a row is not enough for true: showCurrentRecord() may meet no current row and clear
    // the window after all.
    return found && hasShownRecord();
}

void RecordWindow::showNoRecord()
{
    // Row 0 stands for no record. It is set before the hook and the signal, so seekShownRecord()
    // called from either returns false instead of going back to the old row.
    m_shownRowId = 0;
    m_shown = RecordValues();
    clearRecord();
    noRecordToShow();
    emit recordCleared();
}

QMdiSubWindow *RecordWindow::openIn(QMdiArea *area)
{
    QMdiSubWindow *sub = area->addSubWindow(this);
    // The frame owns this widget, so deleting the frame on close deletes the window with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    applyFixedBorder(sub);
    // Loaded before the frame is shown, so the window appears filled; the load() in showEvent()
    // then returns at once.
    load();
    sub->show();
    return sub;
}

// Puts the handle on the shown row under the window's own index, so a following Next or Previous
// runs in that order. False means no record is shown, the row was not found or the read failed.
// m_seekBusy keeps a busy model apart from a vanished row, which is why shownRecordLost() has to
// be called before any other seek.
bool RecordWindow::seekShownRecord()
{
    m_seekBusy = false;
    if (m_shownRowId == 0)
        return false;
    try {
        if (!m_index.isEmpty() && m_rs.index() != m_index)
            m_rs.setIndex(m_index);
        return m_rs.goToRow(m_shownRowId);
    } catch (const DbError &e) {
        m_seekBusy = e.kind() == DbError::Busy;
        return false;
    }
}

DbError RecordWindow::shownRecordLost() const
{
    return m_seekBusy ? DbError(modelBusyText(m_rs.database() ? m_rs.database()->path() : QString()), DbError::Busy)
                      : DbError(kRemoved, DbError::NoCurrentRow);
}

bool RecordWindow::editAllowed() const
{
    return session().isWritable();
}

void RecordWindow::setState(State state)
{
    // An unchanged state emits nothing and leaves the boxes alone.
    if (m_state == state)
        return;
    m_state = state;
    // Boxes take typing only while adding or editing.
    setBoxesEditable(this, state != State::Browse);
    emit stateChanged(state);
}

void RecordWindow::setBrowseButtons()
{
    if (m_lookup)
        SetLookupBrowseMode(this);
    else
        SetBrowseMode(this);
}

bool RecordWindow::addRecord()
{
    if (isEditing() || !editAllowed())
        return false;
    setState(State::Add);
    clearRecord();
    m_fields.forgetShown();
    // Runs after the boxes are cleared, so starting values the window puts in here are not wiped.
    beginAdd();
    SetEditMode(this);
    // A new record is typed from its first box, wherever the focus was when Add was pressed
    // (by its access key, from another control), unless the window's own add chose a box.
    QWidget *focus = focusWidget();
    if (!focus || !typesIntoNow(focus, this)) {
        if (QWidget *first = firstBoxToTypeInto(this))
            first->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool RecordWindow::editRecord()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    // The handle may stand on another row by now. When the row read differs from m_shown, showing
    // it again also renews m_shown, and that is what saveRecord() later compares the row with.
    if (!seekShownRecord()) {
        ShowInfo(shownRecordLost().message(), this);
        return false;
    }
    // Another user changed it since it was shown: edit what is there now.
    if (RecordValues::fromHandle(m_rs) != m_shown)
        showCurrentRecord();
    if (isDeletedRow(m_rs)) {
        ShowInfo(QStringLiteral("This record is marked as deleted. Restore it before you edit it."), this);
        return false;
    }
    setState(State::Edit);
    beginEdit();
    SetEditMode(this);
    return true;
}

bool RecordWindow::saveRecord()
{
    if (!isEditing())
        return false;
    const bool adding = m_state == State::Add;
    if (!editAllowed() || !checkTypedNumbers(this))
        return false;
    qint64 rowId = 0;
    // validateRecord() refuses by its return value, not by an exception. The lambda then returns
    // before a transaction is opened, and the window stays in its edit state.
    bool valid = true;
    try {
        // Its questions are asked before its transaction, each run reading the record afresh.
        writeAskingFirst([&] {
            valid = validateRecord(adding);
            if (!valid)
                return;
            Database *db = m_rs.database();
            if (!db)
                throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
            // Leaving this scope by an exception before commit() rolls back, so storeRecord() and
            // afterWrite() take effect together or not at all.
            Database::Transaction transaction(*db);
            if (!adding) {
                if (!seekShownRecord())
                    throw shownRecordLost();
                // Checked as the save commits, against the fields it wrote.
                refuseChangedSinceShown(m_rs, m_shown);
            }
            rowId = storeRecord(adding);
            afterWrite(adding, rowId);
            transaction.commit();
            m_rs.idle();
        });
        if (!valid)
            return false;
    } catch (const AddRefused &) {
        // Rolled back: the user is told with no lock held.
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        // addedRowOf() fills m_addRefused just before it throws, so a value is present here. The
        // exchange empties it for the next save.
        const std::pair<AddOutcome, QString> refused = *std::exchange(m_addRefused, std::nullopt);
        acceptAddOutcome(refused.first, refused.second, this);
        return false;
    } catch (const DbError &e) {
        // Drops the pending update of the handle. The state stays Add or Edit, so the typed text
        // is still there for another try.
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        showFailure(saveFailedMessage(e));
        return false;
    } catch (const std::exception &e) {
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        // Wrapped in a DbError so that saveFailedMessage() words this failure like the others.
        showFailure(saveFailedMessage(DbError(QString::fromLocal8Bit(e.what()))));
        return false;
    }
    // Taken over before the seek, so an added row becomes the shown one. The row is read back
    // because stored text can differ from typed text, for example when it was cut. recordSaved is
    // emitted even if that seek fails, since the write is already committed.
    m_shownRowId = rowId;
    setState(State::Browse);
    setBrowseButtons();
    if (seekShownRecord())
        showCurrentRecord();
    emit recordSaved(rowId);
    return true;
}

// Where the table has recstate, an add sets A and a change sets E, both ahead of writeRecord(), so
// a window that writes the field itself has the last word. Returns the id of the row written. It
// runs inside the transaction of saveRecord().
qint64 RecordWindow::storeRecord(bool adding)
{
    if (adding) {
        m_rs.setLockEdits(false);
        m_rs.addNew();
        if (m_rs.hasField("recstate"))
            m_rs.setValue("recstate", "A");
    } else {
        // Seeks again rather than relying on where the caller left the handle; edit() must open
        // the shown row and no other.
        if (!seekShownRecord())
            throw shownRecordLost();
        if (isDeletedRow(m_rs))
            throw DbError(QStringLiteral("This record is marked as deleted. Restore it before you change it."));
        m_rs.setLockEdits(false);
        m_rs.edit();
        if (m_rs.hasField("recstate"))
            m_rs.setValue("recstate", "E");
    }
    // Field values have to be set between addNew() or edit() and update(), which stores them.
    writeRecord(adding);
    m_rs.update();
    return m_rs.lastModified();
}

void RecordWindow::cancelEdit()
{
    if (!isEditing())
        return;
    const bool wasAdding = state() == State::Add;
    // The hook runs while the state is still Add or Edit, so it can tell which one is being
    // cancelled.
    editCancelled();
    try {
        // A failure here is swallowed so that the window still returns to Browse.
        m_rs.cancelUpdate();
    } catch (const DbError &) {
    }
    setState(State::Browse);
    setBrowseButtons();
    // Adding leaves m_shownRowId alone, so without m_cancelledAddShowsFirst a cancelled add goes
    // back to the record shown before it.
    if (wasAdding && m_cancelledAddShowsFirst)
        showFirstRecord(FirstRecord::FirstRow);
    else if (seekShownRecord())
        showCurrentRecord();
    else {
        // Gone meanwhile (another copy removed it): nothing of it stays behind a note on the way.
        forgetDeletedRecord();
        // Also reached when an add is cancelled with no record shown before it, because
        // seekShownRecord() is false for row 0.
        showFirstRecord(FirstRecord::AsTop);
    }
}

// A null keyBox switches the audit entry off. With onlyWithRows the entry is also left out while
// the table is empty.
void RecordWindow::setCancelAudit(const QString &amendmentType, QWidget *keyBox, bool onlyWithRows)
{
    m_cancelAuditType = amendmentType;
    m_cancelAuditKey = keyBox;
    m_cancelAuditWithRowsOnly = onlyWithRows;
}

// The Cancel button's way in. Answering No on leaving or closing calls cancelEdit() directly and
// writes no audit entry.
void RecordWindow::cancelByUser()
{
    if (!isEditing())
        return;
    // Written before cancelEdit(), which changes both the state behind auditCaption() and the text
    // in the key box.
    if (m_cancelAuditKey && !(m_cancelAuditWithRowsOnly && m_rs.recordCount() <= 0))
        WriteAuditTrail(auditCaption(), m_cancelAuditType, textBoxText(m_cancelAuditKey), QStringLiteral("OpCancel"));
    cancelEdit();
}

bool RecordWindow::deleteShownRecord()
{
    if (isEditing() || !editAllowed() || !hasShownRecord())
        return false;
    // True means the window has done the whole removal itself: the question, the transaction and
    // the recordDeleted signal below are skipped.
    if (deleteOwnWay()) {
        forgetDeletedRecord();
        positionForNavigation();
        showFirstRecord(m_firstRecord);
        return true;
    }
    if (!confirmDelete())
        return false;
    try {
        Database *db = m_rs.database();
        if (!db)
            throw DbError(QStringLiteral("No model is open."), DbError::NotOpen);
        writeAskingFirst([&] {
            // Sought inside the lambda, so that each run starts from the shown row again.
            if (!seekShownRecord())
                throw shownRecordLost();
            Database::Transaction transaction(*db);
            removeRecord();
            transaction.commit();
            m_rs.idle();
        });
    } catch (const DbError &e) {
        m_rs.cancelUpdate();
        setDefaultMousePointer();
        showFailure(deleteFailedMessage(e));
        return false;
    }
    // Cleared before the signal, so a receiver no longer finds the removed row as the shown one.
    m_shownRowId = 0;
    emit recordDeleted();
    setBrowseButtons();
    forgetDeletedRecord();
    // With no shown row left this just sets the index, whose order then decides which record comes
    // up next.
    positionForNavigation();
    showFirstRecord(m_firstRecord);
    return true;
}

void RecordWindow::forgetDeletedRecord()
{
    // Moving on may stop at a note ("At the first record ..."): meanwhile the window shows nothing
    // of the record it deleted, nor a Restore for it.
    m_shownRowId = 0;
    clearRecord();
}

// Expects the handle on the row to remove and an open transaction. With a recstate field the row
// is marked D and stays in the table, so it can be restored; otherwise it is really deleted.
void RecordWindow::removeRecord()
{
    if (m_rs.hasField("recstate")) {
        m_rs.setLockEdits(false);
        m_rs.edit();
        m_rs.setValue("recstate", "D");
        m_rs.update();
    } else {
        m_rs.deleteCurrent();
    }
}

bool RecordWindow::confirmDelete()
{
    return AskYesNo(deletePrompt(), this);
}

QString RecordWindow::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete displayed data?");
}

QString RecordWindow::saveFailedMessage(const DbError &error) const
{
    // The error text is appended after arg() has run, so a percent sign in it is not taken for a
    // placeholder.
    return QStringLiteral("The %1 could not be saved: ").arg(m_recordKind) + error.message();
}

// Next and Previous count from the row on display, not from wherever the handle was left. If that
// row cannot be reached, at least the window's index is set, so the move follows the window's
// order.
void RecordWindow::positionForNavigation()
{
    if (!seekShownRecord() && !m_index.isEmpty()) {
        try {
            m_rs.setIndex(m_index);
        } catch (const DbError &) {
        }
    }
}

void RecordWindow::moveFirst()
{
    // False means that a save was wanted but did not go through; the window then stays on its
    // record with the edit open.
    if (!confirmLeave())
        return;
    positionForNavigation();
    if (showFirstRecord(FirstRecord::AsTop))
        recordMoved(Move::First);
}

void RecordWindow::moveLast()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    if (!MoveToLastRecord(kAppKey, this, m_rs)) {
        showNoRecord();
        return;
    }
    showCurrentRecord();
    recordMoved(Move::Last);
}

void RecordWindow::moveNext()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    // The result of the move is not tested: showCurrentRecord() displays the row the handle ends
    // on, or clears the window when there is none.
    MoveToNextRecord(kAppKey, this, m_rs);
    showCurrentRecord();
    recordMoved(Move::Next);
}

void RecordWindow::movePrevious()
{
    if (!confirmLeave())
        return;
    positionForNavigation();
    MoveToPreviousRecord(kAppKey, this, m_rs);
    showCurrentRecord();
    recordMoved(Move::Previous);
}

// True lets the caller go on. Yes passes on the result of saveRecord(), so a refused save holds
// the caller back, while No cancels the edit first.
bool RecordWindow::confirmLeave()
{
    if (!isEditing() || !m_askOnLeave)
        return true;
    if (AskYesNo(kSaveAmended, this))
        return saveRecord();
    cancelEdit();
    return true;
}

void RecordWindow::closeWindow()
{
    // Closing the frame makes it close this widget in turn, so closeEvent() asks its question in
    // either case.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    // Whatever closes it, typed work is asked about first; Cancel keeps the window and the text.
    if (isEditing()
        && !askBeforeClosing(
            this, [this] { return saveRecord(); }, [this] { cancelEdit(); }, kSaveAmended)) {
        event->ignore();
        return;
    }
    // A window that was never loaded has not had its position restored, so there is nothing worth
    // storing. Policies other than None restore the position, but RestoreAndSave alone writes it
    // back.
    if (m_loaded && m_positionPolicy == PositionPolicy::RestoreAndSave)
        SaveFormPosition(this);
    // The panel names the table of a window that is open; a closed one leaves the bare words.
    SetTableStatus(QStringLiteral("Current Table: "));
    event->accept();
}

void RecordWindow::showCurrentRecord()
{
    try {
        if (m_rs.hasCurrentRow()) {
            // Values and row id are remembered before displayRecord(). If the display fails half
            // way, the window already counts this row as the shown one, but recordShown is not
            // emitted.
            m_shown = RecordValues::fromHandle(m_rs);
            m_shownRowId = m_shown.rowId();
            displayRecord();
            emit recordShown();
            return;
        }
    } catch (const DbError &) {
        // the display ends where it failed; what is shown stays
        setDefaultMousePointer();
        // A window that returns an empty message here keeps the failure silent.
        if (const QString text = displayFailedMessage(); !text.isEmpty())
            showFailure(text);
        return;
    }
    showNoRecord();
}

void RecordWindow::clearRecord()
{
    ClearForm(this);
}

QAbstractButton *RecordWindow::button(const QString &name) const
{
    return findChild<QAbstractButton *>(name);
}

void RecordWindow::wireButtons()
{
    // A second round of connections would run each command twice for one click.
    if (m_wired)
        return;
    m_wired = true;
    const std::pair<const char *, void (RecordWindow::*)()> voidCommands[] = {
        {"cmdCancel", &RecordWindow::cancelByUser},   {"cmdTop", &RecordWindow::moveFirst},
        {"cmdPrevious", &RecordWindow::movePrevious}, {"cmdNext", &RecordWindow::moveNext},
        {"cmdBottom", &RecordWindow::moveLast},       {"cmdQuit", &RecordWindow::closeWindow},
        {"cmdEscape", &RecordWindow::closeWindow},    {"cmdLocate", &RecordWindow::locateRecord},
    };
    for (const auto &[name, command] : voidCommands) {
        // A window needs just the buttons it uses; missing names are skipped. The lambda writes
        // command = command because a structured binding cannot be captured by name before C++20.
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this, command = command] {
                const bool cancel = command == &RecordWindow::cancelByUser;
                runTrapped([this, command] { (this->*command)(); },
                           cancel ? cancelFailedMessage() : unexpectedErrorMessage());
            });
    }
    // The bool results serve callers in code; a click drops them.
    const std::pair<const char *, bool (RecordWindow::*)()> boolCommands[] = {
        {"cmdAdd", &RecordWindow::addRecord},
        {"cmdEdit", &RecordWindow::editRecord},
        {"cmdSave", &RecordWindow::saveRecord},
        {"cmdDelete", &RecordWindow::deleteShownRecord},
    };
    for (const auto &[name, command] : boolCommands) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this,
                    [this, command = command] { runTrapped([this, command] { (this->*command)(); }); });
    }
}

void RecordWindow::runTrapped(const std::function<void()> &handler)
{
    runTrapped(handler, unexpectedErrorMessage());
}

// Qt does not support exceptions leaving a slot, so whatever derives from std::exception ends here
// with the given message.
void RecordWindow::runTrapped(const std::function<void()> &handler, const QString &failure)
{
    try {
        handler();
    } catch (const std::exception &) {
        setDefaultMousePointer();
        showFailure(failure);
    }
}

void RecordWindow::showFailure(const QString &text)
{
    ShowInfo(text, this);
}

QString RecordWindow::unexpectedErrorMessage() const
{
    return Support::contactFault();
}

// The & marks the access key. A name missing from the table loses its cmd prefix, so cmdRestore
// gives Restore; a name without the prefix is returned whole.
QString RecordWindow::standardCaption(const QString &name)
{
    static const QHash<QString, QString> captions = {
        {"cmdAdd", "&Add"},       {"cmdEdit", "&Edit"},     {"cmdSave", "&Save"},         {"cmdCancel", "&Cancel"},
        {"cmdDelete", "&Delete"}, {"cmdTop", "&Top"},       {"cmdPrevious", "&Previous"}, {"cmdNext", "&Next"},
        {"cmdBottom", "&Bottom"}, {"cmdLocate", "&Locate"}, {"cmdQuit", "Close"},         {"cmdReport", "&Report"},
        {"cmdPrint", "&Print"},   {"cmdEMail", "Mail"},     {"cmdDocument", "Docs"},
    };
    const auto it = captions.constFind(name);
    if (it != captions.constEnd())
        return *it;
    return name.startsWith("cmd") ? name.mid(3) : name;
}

namespace {

// The button whose place a button of the row takes, shown while the other hides: Save takes Add's
// place (Edit's in a row without Add) and Cancel Edit's, unless Save stands there.
QString placeTakenFrom(const QString &name, const QStringList &names)
{
    // With Add, Edit, Save and Cancel in the row, Save takes Add's place and Cancel takes Edit's.
    // With Edit, Save and Cancel, Save takes Edit's place and Cancel keeps one of its own.
    const auto has = [&names](const char *other) { return names.contains(QLatin1String(other)); };
    if (name == QLatin1String("cmdSave"))
        return has("cmdAdd") ? QStringLiteral("cmdAdd") : has("cmdEdit") ? QStringLiteral("cmdEdit") : QString();
    if (name == QLatin1String("cmdCancel") && has("cmdEdit") && (has("cmdAdd") || !has("cmdSave")))
        return QStringLiteral("cmdEdit");
    return {};
}

} // namespace

// The buttons come back in the order of names, which createButtonRow() relies on when it pairs
// them by position. A hidden cmdEscape is added when there is none, so that the Escape key has a
// button to act through.
QList<EnhancedButton *> RecordWindow::createButtons(const QStringList &names, const QHash<QString, QString> &captions)
{
    QList<EnhancedButton *> made;
    for (const QString &name : names)
        made.append(makeButton(name, captions.value(name, standardCaption(name)), this));
    if (!button("cmdEscape")) {
        auto *escape = new CommandButton3D(QStringLiteral("Close"), this);
        escape->setObjectName(QStringLiteral("cmdEscape"));
        escape->hide();
    }
    return made;
}

QHBoxLayout *RecordWindow::createButtonRow(const QStringList &names, const QHash<QString, QString> &captions)
{
    QHash<QString, EnhancedButton *> made;
    const QList<EnhancedButton *> buttons = createButtons(names, captions);
    for (qsizetype i = 0; i < names.size(); ++i)
        made.insert(names.at(i), buttons.at(i));
    auto *row = new QHBoxLayout;
    for (const QString &name : names) {
        // A button that takes another's place is laid out together with it, not by itself. Add,
        // Edit, Save, Cancel and Delete thus fill three places: Add with Save, Edit with Cancel,
        // and Delete.
        if (!placeTakenFrom(name, names).isEmpty())
            continue;
        // One sharer is enough, since Save takes Edit's place only in a row without Add, and there
        // Cancel does not.
        QString sharer;
        for (const QString &other : names) {
            if (placeTakenFrom(other, names) == name)
                sharer = other;
        }
        row->addWidget(sharer.isEmpty() ? static_cast<QWidget *>(made.value(name))
                                        : sharedButtonPlace(made.value(name), made.value(sharer)));
    }
    row->addStretch(1);
    return row;
}

// Chooses the rule for storing the field from the kind of control. A null control is ignored, so
// no binding is made for it.
void RecordWindow::bindField(QWidget *control, const QString &field, const QString &nullText,
                             const QVariant &emptyValue, int cut, bool trim)
{
    if (!control)
        return;
    FieldBindingDef def{field, FieldRule::AsIs, cut, emptyValue};
    switch (controlKind(control)) {
    case ControlKind::CheckBox:
        def.rule = isYesNoField(m_rs, field) ? FieldRule::YesNo : FieldRule::Flag;
        break;
    case ControlKind::CurrencyBox:
    case ControlKind::NumberBox:
        def.rule = FieldRule::Number;
        break;
    case ControlKind::DateCombo:
        def.rule = FieldRule::Date;
        break;
    default:
        // A cut length wins over trim: cut 50 gives CutTrim even with trim false, cut 0 with trim
        // true gives Trim, and neither gives AsIs.
        def.rule = cut > 0 ? FieldRule::CutTrim : trim ? FieldRule::Trim : FieldRule::AsIs;
        break;
    }
    bindField(control, def, nullText).trimShown = trim;
}

FieldBinding &RecordWindow::bindField(QWidget *control, const FieldBindingDef &def, const QString &nullText)
{
    return m_fields.bind(control, def, nullText);
}

void RecordWindow::bindCheck(QWidget *checkBox, const FieldBindingDef &def, CheckRule rule)
{
    m_fields.bindCheck(checkBox, def, rule);
}

// Belongs in the write step, after addNew() or edit() has opened the row. The values are gathered
// in full before the first is set, so a failure while gathering sets none.
void RecordWindow::writeBoundFields()
{
    const QList<QPair<QString, QVariant>> values = m_fields.storedValues();
    for (const auto &[field, value] : values)
        m_rs.setValue(field, value);
}

// True requires a free or restored key and a row id other than 0. Only a key held by a deleted
// record brings up a message; the other refusals return false silently.
bool acceptAddOutcome(const AddOutcome &added, const QString &key, QWidget *window)
{
    switch (added.check) {
    case ReAddResult::Free:
    case ReAddResult::Restored:
        return added.rowId != 0;
    case ReAddResult::KeptDeleted:
        ShowInfo(keptDeletedMessage(key), window);
        return false;
    default:
        return false;
    }
}

// For use within the write step of saveRecord(), which catches AddRefused. Throwing gets out of
// the transaction before its commit, and the outcome is kept in m_addRefused so that the message
// can wait until the rollback is done.
qint64 RecordWindow::addedRowOf(const AddOutcome &added, const QString &key)
{
    if ((added.check == ReAddResult::Free || added.check == ReAddResult::Restored) && added.rowId != 0)
        return added.rowId;
    m_addRefused = {added, key};
    throw AddRefused{};
}

void RecordWindow::showDeletedState(QWidget *marker, bool deleted)
{
    paintDeletedMarker(marker, deleted);
    if (QAbstractButton *restore = button(QStringLiteral("cmdRestore"))) {
        // Restore is offered only for a deleted record in a model that may be changed.
        restore->setVisible(deleted && editAllowed());
        restore->setEnabled(deleted && editAllowed());
    }
}

QString RecordWindow::pickRecordToLocate(const QString &list, const QString &start, int minRows)
{
    if (!m_rs.isOpen() || m_rs.recordCount() < minRows)
        return {};
    const QString chosen = frmRecordSelect::chooseRecord(list, start, this);
    // Tested trimmed, so blanks count as no choice, but returned just as picked.
    if (!trimSpaces(chosen).isEmpty())
        return chosen;
    // Without a choice the handle is put back on the shown row and the record is read again.
    if (seekShownRecord())
        showCurrentRecord();
    return {};
}

// Tells whether a row other than the shown one holds the key; while adding, any match counts. It
// changes the index and moves the handle, so the shown row must be sought again before it is
// written, as saveRecord() and storeRecord() do.
bool RecordWindow::keyTakenByOther(const QString &index, const QVariant &key)
{
    m_rs.setIndex(index);
    m_rs.seek("=", key);
    if (m_rs.noMatch())
        return false;
    const QString wanted = key.toString();
    // Only the first column of the index is compared. Without a table or index definition the name
    // stays empty and the first match alone decides.
    const QString field = m_rs.table() && m_rs.table()->index(index) ? m_rs.table()->index(index)->columns.first()
                                                                     : QString();
    while (!m_rs.eof()) {
        if (!field.isEmpty() && m_rs.text(field).compare(wanted, Qt::CaseInsensitive) != 0)
            break;
        // The match found first may be the shown record itself. If rows 7 and 12 both hold the key
        // and 7 is being edited, the seek lands on 7, the loop moves on to 12 and returns true.
        // With 7 alone, the next row has another key or the table ends, and the result is false.
        if (m_state == State::Add || m_rs.rowId() != m_shownRowId)
            return true;
        if (field.isEmpty())
            break;
        m_rs.moveNext();
    }
    return false;
}

} // namespace zerv
