#pragma once

// Adding a subject area (KPIs, processes, resources, customers, committees ...): follow these four
// steps as they stand; src/organisation (the departments) is the worked example. Nothing outside the
// area's own folders changes except the one registration call in src/app/registrations.cpp.
//
// 1. src/<area>/<area>store.h/.cpp: a plain class, no window and no message box, tested without one.
//      struct KpiRecord : StoredRecord { QString title() const { return trimmedText("kpi_name"); } };
//      class KpiStore {
//      public:
//          static const QList<FieldBindingDef> &columns();             // rule, width, empty value: stated once
//          static const FieldBindingDef &column(const QString &name);  // findColumn: DbError for one it does not write
//          static std::optional<KpiRecord> readKpi(qint64 rowId); // readStoredRecord: leaves rsKPIs on the row
//          static void saveKpi(qint64 rowId, const KpiEdit &edit, const QString &form);
//      };
//    A write calls session().requireWritable(), runs in one Database::Transaction (a savepoint inside
//    the window's), seeks its row with goToRowForChange (model/recordstate.h) and, given the row as
//    shown, refuses another user's change (refuseChangedSinceShown), writes recstate "A"/"E" and the
//    audit row, and throws DbError leaving the model as it was. An add with its re-add check goes
//    through addRecord (model/recordadd.h). Questions and notes go through Prompt::current()
//    (platform/prompt.h). See DepartmentStore.
// 2. src/<area>/frm<Area>.h/.cpp: the windows.
//    - One row at a time with navigation: derive from RecordWindow (below). Build the boxes with
//      makeLineEdit, makeMemo, makeNumberBox, makeCheckBox (forms/controls.h) and createButtonRow, and
//      bind each box to its store column: bindField(box, KpiStore::column("kpi_name"), "No Name held!")
//      (the column's width stops typing). Override storeRecord(adding) to save through the store; the
//      base's transaction is open and the base writes nothing after it. See frmDept.
//    - One part of the one record it is opened for: derive from RecordView (forms/recordview.h):
//      loadView() reads the record through the store by recordKey(), writeView() saves through it.
//      See DeptView and frmDeptColour.
//    - A window shows what it read (shownRecord(), the store's record), never the shared handle's
//      current row. Link buttons: RecordLinks (forms/recordlinks.h). Fault texts: Support
//      (platform/supportline.h). Table panel: SetTableStatus (forms/tablestatus.h).
// 3. src/<area>/<area>registration.h/.cpp: void Register<Area>Windows() calls
//    WindowRegistry::registerWindow for each window, setMenuCommand/setMenuWindow for its menu items and
//    addMenuState for their menu-state rows; an opener hands the record with handRecord(window, key,
//    context) (windows take it through RecordTarget::setRecord). Add the one call to
//    RegisterSubsystemWindows. See deptregistration.cpp.
// 4. tests/<area>/: a small fixture deriving from test::OpenModelFixture (tests/support/modelfixture.h)
//    that adds the rows the tests need; store tests without a window; window tests drive the real
//    widgets (load(), clicks, QTest keys) and answer message boxes through msgs. See tests/organisation.
//
// RecordWindow: the base of every record window (one row of one model table at a time).
//
// A window derives from it, builds its controls, binds them to fields and names its buttons by role;
// the base does the rest: screen settings and stored position on load, the first record shown,
// browse/edit button modes, boxes read-only outside add and edit, the window's own access keys
// (Alt+T Top ... win over the main menus while the window has the focus; hidden or disabled buttons
// take none), the four navigation buttons (stepping over rows marked "D"), Add, Edit, Save, Cancel,
// Delete and Close, "Do you want to save amended data?" when the user leaves a record while editing,
// and one transaction per save or delete.
//
//   class frmCommittee : public RecordWindow
//   {
//   public:
//       explicit frmCommittee(QWidget *parent = nullptr)
//           : RecordWindow(session().rsCommittee, "frmCommittee", parent)
//       {
//           setIndexName("committee_title");                 // navigation order
//           auto *form = new QFormLayout;
//           form->addRow("Title", txtTitle = makeLineEdit("txtTitle"));
//           form->addRow("Remit", txtRemit = makeMemo("txtRemit"));
//           bindField(txtTitle, CommitteeStore::column("committee_title"), "No Title on file");
//           bindField(txtRemit, CommitteeStore::column("committee_remit"), "No remit held!");
//           auto *layout = new QVBoxLayout(this);
//           layout->addLayout(form);
//           layout->addLayout(createButtonRow({"cmdAdd", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete",
//                                              "cmdTop", "cmdPrevious", "cmdNext", "cmdBottom", "cmdQuit"}));
//       }
//   protected:
//       bool validateRecord(bool adding) override;   // messages, checked rename (keyTakenByOther)
//       qint64 storeRecord(bool adding) override;    // CommitteeStore::save...(shownRowId(), ...)
//   };
//   (new frmCommittee)->openIn(mdiArea);     // or just show it: the first show loads it
//
// A window without a store binds with bindField(box, field, nullText, emptyValue, cut) and leaves
// storeRecord to the base (AddNew/Edit on the handle, recstate, the bound fields, Update); afterWrite
// then adds child rows and the audit row in the same transaction.
//
// Buttons are found by objectName, exactly: cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdQuit,
// cmdEscape (hidden; Esc closes the child window in browse state), cmdTop, cmdPrevious, cmdNext,
// cmdBottom, cmdLocate. Make them with createButtonRow() or makeButton() (EnhancedButton: the button
// modes act on that kind). Any other EnhancedButton follows the button-mode table. A button keeps
// its place in its row when a neighbour hides, so a click never lands on the wrong one; in a row
// from createButtonRow Save stands in Add's place (Edit's where there is no Add) and Cancel in
// Edit's, one of each pair shown at a time (sharedButtonPlace for a row built by hand).
// Set-up calls: setIndexName (navigation order), setLookupWindow (look-up browse mode),
// setPositionPolicy (default: restore on load, store on close under the tag), setAskToSaveOnLeave,
// setFirstRecord (how load and the return after a delete show the first record; default as Top).
//
// Hooks (all optional): beforeLoad and afterLoad (the window's own steps of the load; a window never
// starts the load itself), fillLists, displayRecord (default: the bound fields from shownRecord()),
// clearRecord (default: ClearForm), noRecordToShow, beginAdd, beginEdit, editCancelled, validateRecord, storeRecord,
// writeRecord (default store: the bound fields; the handle is in AddNew/Edit), afterWrite,
// removeRecord (default: recstate "D"), deleteOwnWay (a delete with its own question), recordMoved,
// locateRecord (cmdLocate), deletePrompt, saveFailedMessage, deleteFailedMessage, displayFailedMessage,
// cancelFailedMessage, unexpectedErrorMessage, showFailure (how a failure is told).
// A store that adds with its re-add check in one transaction: storeRecord(true) returns
// addedRowOf(Store::add...(...), storedKey), so that the add is the save's own; validateRecord only
// checks. A
// locateRecord through the record picker starts with pickRecordToLocate(list, start).
// The window's own buttons connect through runTrapped() so that a failure becomes the usual message.
//
// The shared handles move under a window: the base keeps the row key and values of the record it
// shows and seeks it again before every write (shownRowId, shownRecord, seekShownRecord); a row
// another user changed since it was shown is not overwritten (the save is refused and says so). A new
// row gets recstate "A", an edited one "E" (where the table has the field); a row marked "D" is
// neither edited nor saved. Nothing is written while the model is read-only (session().isWritable()
// false). A failed save is reported and the window stays in its add or edit state with the typed text
// kept.

#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "model/recordadd.h"
#include "platform/dberror.h"

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QMdiArea;
class QMdiSubWindow;
class QAbstractButton;

namespace zerv {

class RecordHandle;

// What a window makes of a store's add (its re-add check, the row and the audit row in one
// transaction): true when a row was added or restored; a declined restore is told (key: the key as
// stored) and the window stays adding with what was typed.
bool acceptAddOutcome(const AddOutcome &added, const QString &key, QWidget *window);

class RecordWindow : public QWidget
{
    Q_OBJECT
public:
    enum class State { Browse, Add, Edit };
    // How load (and the return after a delete) shows the first record: as Top does (rows marked "D"
    // stepped over, the first-record note, Top and Previous hidden; the load gives no note), or the
    // first row by the index whatever its state, without a note, in browse mode.
    enum class FirstRecord { AsTop, AsTopQuietly, FirstRow };
    // The navigation commands, for recordMoved().
    enum class Move { First, Previous, Next, Last };
    // Whether the window takes its stored position on load, and stores it on close.
    enum class PositionPolicy { None, Restore, RestoreAndSave };

    // tag: the key of the stored position (and the window's object name when it has none yet).
    RecordWindow(RecordHandle &rs, const QString &tag, QWidget *parent = nullptr);

    // The load: position, screen settings, buttons wired, lists filled, browse mode, first record
    // (shown without the first-record note). The first show runs it; it runs once, so a caller that
    // loads before showing (a test, openIn()) does not load again at the show.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Adds the window to the MDI area (deleted on close), loads and shows it.
    QMdiSubWindow *openIn(QMdiArea *area);

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }
    RecordHandle &handle() const { return m_rs; }
    QString indexName() const { return m_index; }

    // The record on screen: its row key, 0 when none is shown, and its values as they were read.
    qint64 shownRowId() const { return m_shownRowId; }
    const RecordValues &shownRecord() const { return m_shown; }
    bool hasShownRecord() const { return m_shownRowId != 0; }
    // Puts the handle back on the shown record (index as set); false when it no longer exists, or
    // when the model was too busy to tell (shownRecordLost says which).
    bool seekShownRecord();
    // Why the last seekShownRecord failed: the model busy, or the record removed by another user.
    DbError shownRecordLost() const;

    // The commands behind the buttons (menus and tests may call them too). Each returns whether it acted.
    bool addRecord();
    bool editRecord();
    bool saveRecord();
    void cancelEdit();
    bool deleteShownRecord();
    // Cancel as the user chooses it: the window's "OpCancel" audit row (setCancelAudit), then cancelEdit().
    void cancelByUser();
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // Closes the window (its MDI frame too), asking first while editing.
    void closeWindow();
    // While editing: asks "Do you want to save amended data?"; Yes saves, No drops the edit.
    // False when the user must stay (the save failed).
    bool confirmLeave();

    // The button of that role name, or null.
    QAbstractButton *button(const QString &name) const;

    // The caption audit rows name the window by: while adding, the caption the window will show for
    // the record being added (captionForNew), not that of the record shown before the Add.
    QString auditCaption() const;
    // The table panel texts the window writes on load and on activation (null: none).
    QString tableStatusOnLoad() const { return m_tableStatusOnLoad; }
    QString tableStatusOnActivation() const;

signals:
    void recordShown();
    void recordCleared();
    void recordSaved(qint64 rowId);
    void recordDeleted();
    void stateChanged(zerv::RecordWindow::State state);

protected:
    // Set-up, from the subclass's constructor.
    void setIndexName(const QString &index) { m_index = index; }
    void setLookupWindow(bool lookup) { m_lookup = lookup; }
    void setPositionPolicy(PositionPolicy policy) { m_positionPolicy = policy; }
    void setAskToSaveOnLeave(bool ask) { m_askOnLeave = ask; }
    void setFirstRecord(FirstRecord how) { m_firstRecord = how; }
    // What the default saveFailedMessage calls the record ("The customer could not be saved: ...").
    void setRecordKind(const QString &kind) { m_recordKind = kind; }
    // The audit row of the user's Cancel while adding or editing: the caption, the amendment type,
    // the key box's text and "OpCancel"; onlyWithRows: not while the table is empty.
    void setCancelAudit(const QString &amendmentType, QWidget *keyBox, bool onlyWithRows = false);
    // The table panel of the main window's status bar: onLoad as the window loads, onActivation
    // (onLoad when null) each time it becomes the active window.
    void setTableStatus(const QString &onLoad, const QString &onActivation = QString());
    // A cancelled Add shows the first row of the index instead of the record shown before it.
    void setCancelledAddShowsFirst(bool first) { m_cancelledAddShowsFirst = first; }
    // EnhancedButtons for the role names with their usual captions (or the window's own, by name:
    // its design's "&Quit" for Close), left to right, plus the hidden cmdEscape; the layout ends
    // with a stretch.
    QHBoxLayout *createButtonRow(const QStringList &names, const QHash<QString, QString> &captions = {});
    // The same buttons, in the order named, for a window that places them itself.
    QList<EnhancedButton *> createButtons(const QStringList &names, const QHash<QString, QString> &captions = {});
    static QString standardCaption(const QString &name);

    // Field bindings: a text box, combo box, check box, number, currency or date box shows the field;
    // a null field shows nullText, and a box left showing nullText keeps the field null on save.
    // An empty text box saves emptyValue; cut > 0 cuts the text (then trims) and stops typing there.
    // A check box stores 1/0, or true/false in a yes/no field.
    void bindField(QWidget *control, const QString &field, const QString &nullText = {},
                   const QVariant &emptyValue = {}, int cut = 0, bool trim = true);
    // The same with the field's rule given whole (a store's column list): shown as stored.
    FieldBinding &bindField(QWidget *control, const FieldBindingDef &def, const QString &nullText = {});
    void bindCheck(QWidget *checkBox, const FieldBindingDef &def, CheckRule rule);
    FieldBindings &fields() { return m_fields; }
    // Puts the bound fields into the handle (in AddNew/Edit), by their rules.
    void writeBoundFields();

    // Shows the first record (as set by setFirstRecord, or as Top does), or clears the window when
    // there is none; false then.
    bool showFirstRecord(FirstRecord how);

    // Whether another row than the shown one holds the key under the index (letter case ignored,
    // as the seeks find keys); moves the handle.
    bool keyTakenByOther(const QString &index, const QVariant &key);

    // For storeRecord(true) of a window whose store adds with its re-add check: the row the add
    // made or restored, as acceptAddOutcome() judges it. Else the save writes nothing and the
    // window stays adding with what was typed, told why once the save's transaction is over.
    qint64 addedRowOf(const AddOutcome &added, const QString &key);

    // Paints the deleted marker (controls.h) and offers cmdRestore, where the window has one, only for
    // a record marked deleted while the model may be changed.
    void showDeletedState(QWidget *marker, bool deleted);

    // cmdLocate through the record picker over `list`, opened at `start`: nothing opens while the
    // handle has fewer than minRows rows. The user's choice is returned (the handle stands on it);
    // when nothing is chosen the shown record is shown again and the text is empty.
    QString pickRecordToLocate(const QString &list, const QString &start, int minRows = 1);

    // Hooks.
    // The window's own steps of the load: beforeLoad first (the table panel, the first tab),
    // afterLoad once the first record is shown (what the opener sent).
    virtual void beforeLoad() {}
    virtual void afterLoad() {}
    virtual void fillLists() {}
    // Shows shownRecord(); default: the bound fields.
    virtual void displayRecord() { m_fields.show(m_shown); }
    virtual void clearRecord();
    virtual void noRecordToShow() {}
    virtual void beginAdd() {}
    virtual void beginEdit() {}
    // Cancel was chosen while adding or editing; the typed values are still in the boxes.
    virtual void editCancelled() {}
    virtual bool validateRecord(bool adding)
    {
        Q_UNUSED(adding);
        return true;
    }
    // Writes the record inside the save's transaction and returns its row. Default: AddNew or Edit
    // on the handle, recstate "A" or "E", writeRecord, Update. A window over a store saves through
    // the store here instead; the base then writes nothing more.
    virtual qint64 storeRecord(bool adding);
    // The handle is in AddNew/Edit; default: the bound fields.
    virtual void writeRecord(bool adding)
    {
        Q_UNUSED(adding);
        writeBoundFields();
    }
    virtual void afterWrite(bool adding, qint64 rowId)
    {
        Q_UNUSED(adding);
        Q_UNUSED(rowId);
    }
    virtual void removeRecord();
    // A delete that asks its own question and keeps its own transaction (a purge cascade) runs here
    // and returns true; the base then neither asks nor removes, and shows the first record after it.
    virtual bool deleteOwnWay() { return false; }
    // The window came back to the front (its frame activated by the user, the window above it
    // closed), once loaded; the table panel is written first. A refresh here keeps an add or edit in
    // progress and the text typed.
    virtual void activated() {}
    // After Top, Previous, Next or Bottom has shown a record.
    virtual void recordMoved(Move move) { Q_UNUSED(move); }
    virtual void locateRecord() {}
    virtual QString deletePrompt() const;
    // Delete's questions, all asked before anything is written; default: deletePrompt() answered Yes.
    virtual bool confirmDelete();
    // The caption the window shows once the record being added is saved, from what is typed.
    virtual QString captionForNew() const { return windowTitle(); }
    virtual QString saveFailedMessage(const DbError &error) const;
    virtual QString deleteFailedMessage(const DbError &error) const { return error.message(); }
    // Told when a record cannot be shown; empty: the display ends quietly where it failed.
    virtual QString displayFailedMessage() const { return {}; }
    virtual QString cancelFailedMessage() const { return unexpectedErrorMessage(); }
    // How the window tells the user of a failure; default: the usual information box.
    virtual void showFailure(const QString &text);

    // Runs an event handler of the window: a failure resets the mouse pointer and shows
    // unexpectedErrorMessage(); nothing escapes into the event loop. The record buttons run this way.
    void runTrapped(const std::function<void()> &handler);
    void runTrapped(const std::function<void()> &handler, const QString &failure);
    virtual QString unexpectedErrorMessage() const;

    // Shows the handle's current row (or clears the window when it stands on none).
    void showCurrentRecord();
    void setBrowseButtons();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool editAllowed() const;

private:
    void setState(State state);
    void wireButtons();
    void positionForNavigation();
    void forgetDeletedRecord();
    void showNoRecord();
    void showTableStatusOnActivation();
    void broughtToFront();

    RecordHandle &m_rs;
    bool m_seekBusy = false;
    QString m_index;
    State m_state = State::Browse;
    qint64 m_shownRowId = 0;
    std::optional<std::pair<AddOutcome, QString>> m_addRefused; // by storeRecord(true), with its key
    QString m_recordKind = QStringLiteral("record");
    QString m_tableStatusOnLoad;
    QString m_tableStatusOnActivation;
    QString m_cancelAuditType;
    QWidget *m_cancelAuditKey = nullptr;
    bool m_cancelAuditWithRowsOnly = false;
    bool m_cancelledAddShowsFirst = false;
    RecordValues m_shown; // the shown row as it was read, also to notice another user's change
    bool m_lookup = false;
    bool m_askOnLeave = true;
    bool m_loaded = false;
    bool m_wired = false;
    PositionPolicy m_positionPolicy = PositionPolicy::RestoreAndSave;
    FirstRecord m_firstRecord = FirstRecord::AsTop;
    FieldBindings m_fields;
};

} // namespace zerv
