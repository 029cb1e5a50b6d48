/*
 * Shows one committee at a time on three tabs (details, members, associated departments) and turns
 * the user's actions into calls on CommitteeStore. displayRecord fills the boxes and both grids
 * from the shown row, and storeRecord later compares them with what was shown, so a save passes on
 * just what the user changed. Two modes steer the handlers: the record window's add or edit state,
 * and m_gridDelete, in which grid rows can be removed one by one. Both hold off the refresh that
 * otherwise follows a tab change or a return to the window, so nothing typed or selected is lost.
 */
#include "committees/frmcommittee.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/designedlayout.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/modules.h"
#include "forms/popupmenus.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

namespace zerv {

namespace {

// Trims the title for the caption alone; displayRecord puts the stored text into the boxes and the
// store lookups untrimmed.
QString committeeCaption(const QString &title)
{
    return QStringLiteral("Committee Record ") + trimSpaces(title);
}

// Stands in the title boxes for a Null or empty title. Because it is display text and no real
// title, validateRecord refuses it for a new committee and openDocuments treats it as having none.
const QString kNotHeld = QStringLiteral("?");
// Shown for a blank appointment. memberEdits compares cells with this same text, so a cell left at
// "N/A" is not written back as an appointment.
const QString kNoAppointment = QStringLiteral("N/A");
const QString kDateFormat = QStringLiteral("d MMMM yyyy");
// In twips, like the other measures given to the layout.
constexpr int kButtonWidth = 975;
constexpr int kButtonHeight = 375;

QLabel *boldLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Month names are English whatever the system's language: 2024-03-05 gives "5 March 2024". A Null,
// or a value that is no date, gives an empty text.
QString dateText(const QVariant &value)
{
    const QDate date = value.toDate();
    return date.isValid() ? QLocale(QLocale::English).toString(date, kDateFormat) : QString();
}

// Replaces a Null or all-blank appointment with "N/A" and returns any other text as stored, outer
// blanks included: "Chair " stays "Chair ". memberEdits relies on getting the same text here as
// fillMemberGrid put into the cell.
QString appointmentText(const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    return trimSpaces(text).isEmpty() ? kNoAppointment : text;
}

} // namespace

// Builds the pages first, since buildDetailsTab creates the boxes that the colouring, field
// binding and long-text editors below use. The signals are connected last, so adding the tabs does
// not yet run tabChanged.
frmCommittee::frmCommittee(QWidget *parent)
    : RecordWindow(session().rsCommittee, QStringLiteral("frmCommittee"), parent)
{
    setWindowTitle(QStringLiteral("Travonel, Committees"));
    setFixedBorder(this);
    setTableStatus(QStringLiteral("Current Table:  Committees "));
    setOpeningSize(this, 8940, 5820);
    setIndexName(QStringLiteral("committee_title"));
    setRecordKind(QStringLiteral("committee"));
    // Keeps the title last shown, which locateRecord hands to the picker; displayRecord, beginEdit
    // and clearRecord keep it in step.
    strCommitteeStore = kNotHeld;

    // Must exist before the pages are built, because their layouts are given it. The pages have to
    // be added in the order of DetailsTab, MembersTab and DepartmentsTab, as the handlers compare
    // currentIndex() with those values.
    tabCommittee = new QTabWidget;
    tabCommittee->setObjectName(QStringLiteral("tabCommittee"));
    tabCommittee->addTab(buildDetailsTab(), QStringLiteral("Committee Details"));
    txtCommitteeTitleTab1 = makeLineEdit(QStringLiteral("txtCommitteeTitleTab1"));
    // The column order is shared with the row that fillMemberGrid adds and with ColAppointment,
    // ColDate and ColMemberId; a column moved here must move there too.
    grdCommitteeMember = new Grid({"Title", "Forename", "Surname", "Appointment", "Date Appointed", "MemberID"},
                                  {900, 1300, 1300, 1400, 1500, 900});
    grdCommitteeMember->setObjectName(QStringLiteral("grdCommitteeMember"));
    tabCommittee->addTab(buildListTab(QStringLiteral("Label5"), txtCommitteeTitleTab1, grdCommitteeMember, 6735),
                         QStringLiteral("Members"));
    txtCommitteeTitleTab2 = makeLineEdit(QStringLiteral("txtCommitteeTitleTab2"));
    grdCommitteeDept = new Grid({"Dept Title"}, {6400});
    grdCommitteeDept->setObjectName(QStringLiteral("grdCommitteeDept"));
    tabCommittee->addTab(buildListTab(QStringLiteral("Label6"), txtCommitteeTitleTab2, grdCommitteeDept, 6855),
                         QStringLiteral("Associated Departments"));
    for (QLineEdit *box : {txtCommitteeTitleTab1, txtCommitteeTitleTab2})
        keepReadOnly(box);

    // Every control at its designed place; the navigation column and the record commands each
    // within their navy rounded frame, on the design's grey.
    auto *layout = new DesignedLayout(this);
    layout->place(tabCommittee, {0, 120, 7335, 4815});
    const std::pair<const char *, const char *> navigation[] = {{"cmdTop", "&Top"},           {"cmdNext", "&Next"},
                                                                {"cmdPrevious", "&Previous"}, {"cmdBottom", "&Bottom"},
                                                                {"cmdLocate", "&Locate"},     {"cmdPrint", "&Report"},
                                                                {"cmdDocument", "Docs"}};
    // Buttons are 375 high and start every 480, leaving gaps of 105. The seventh starts at 1080 +
    // 6 * 480 = 3960 and ends at 4335, inside the frame that runs from 960 to 4455; another button
    // would need a taller frame.
    int top = 1080;
    for (const auto &[name, caption] : navigation) {
        layout->place(makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this),
                      {7680, top, kButtonWidth, kButtonHeight});
        top += 480;
    }
    layout->place(makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this),
                  {7680, 5160, kButtonWidth, kButtonHeight});
    // Save in Add's place, Cancel in Edit's: each pair on one spot of the window itself.
    const QList<EnhancedButton *> record = createButtons(
        {"cmdRestore", "cmdAdd", "cmdSave", "cmdEdit", "cmdCancel", "cmdDelete"});
    // Matched by position with the names given to createButtons, so both lists must change
    // together. The buttons from 2640 to 4800 + 975 = 5775 lie inside the frame that spans 2520 to
    // 5895; Restore at 240 stands outside it.
    const int lefts[] = {240, 2640, 2640, 3720, 3720, 4800}; // in twips, in the order named
    for (qsizetype i = 0; i < record.size(); ++i)
        layout->place(record.at(i), {lefts[i], 5160, kButtonWidth, kButtonHeight});
    layout->place(button(QStringLiteral("cmdEscape")), {7920, 5280, 495, 135});
    // The marker for a deleted committee. setRestoreState colours it red, or the window's own grey
    // so that it blends in.
    shpDelete = new QFrame;
    shpDelete->setObjectName(QStringLiteral("shpDelete"));
    layout->place(shpDelete, {7320, 5160, 255, 255});
    const QColor navy(0, 0, 0x80);
    layout->place(makeRoundedFrame(QStringLiteral("Shape1"), navy, this), {7560, 960, 1215, 3495});
    layout->place(makeRoundedFrame(QStringLiteral("Shape2"), navy, this), {2520, 5040, 3375, 615});
    // The labels and the check box on the tabs share the grey.
    for (QWidget *page : {tabCommittee->widget(DetailsTab), tabCommittee->widget(MembersTab),
                          tabCommittee->widget(DepartmentsTab), static_cast<QWidget *>(this)})
        setBackColour(page, QColor(0xC0, 0xC0, 0xC0));
    for (QWidget *box : std::initializer_list<QWidget *>{txtCommitteeTitle, txtRemit, txtDescription,
                                                         txtCommitteeTitleTab1, txtCommitteeTitleTab2})
        setForeColour(box, navy);

    // The title box is not bound with these three fields: displayRecord fills it, and the save
    // passes it as an argument of its own, because a changed title means a rename and not just a
    // new column value.
    bindField(txtRemit, CommitteeStore::column("committee_remit"), kNotHeld);
    bindField(txtDescription, CommitteeStore::column("committee_desc"), kNotHeld);
    bindCheck(chkIsMainBoard, CommitteeStore::column("ismainboard"), CheckRule::AnyButFalse);

    // Returns a function rather than a text, so the editor's heading is made from the title in the
    // box at the time it is asked for. Holding the bare pointer is fine as long as callers pass
    // string literals, which live as long as the program.
    const auto editorTitle = [this](const char *what) {
        return [this, what] { return trimSpaces(txtCommitteeTitle->text()) + QLatin1String(what); };
    };
    InstallLongTextBox(
        txtRemit, [this] { return isEditing(); }, editorTitle(" Remit"));
    InstallLongTextBox(
        txtDescription, [this] { return isEditing(); }, editorTitle(" Description"));

    connect(tabCommittee, &QTabWidget::currentChanged, this,
            [this](int index) { runTrapped([this, index] { tabChanged(index); }); });
    connect(grdCommitteeMember, &Grid::gridDoubleClick, this,
            [this](int row, int column) { memberDoubleClicked(row, column); });
    connect(grdCommitteeMember, &Grid::gridKeyPress, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { memberKey(key, modifiers); });
    connect(grdCommitteeMember, &Grid::printRequest, this,
            [this] { printGrid(grdCommitteeMember, trimSpaces(txtCommitteeTitleTab1->text())); });
    connect(grdCommitteeDept, &Grid::gridDoubleClick, this,
            [this](int row, int column) { deptDoubleClicked(row, column); });
    connect(grdCommitteeDept, &Grid::gridKeyPress, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { deptKey(key, modifiers); });
    connect(grdCommitteeDept, &Grid::printRequest, this,
            [this] { printGrid(grdCommitteeDept, trimSpaces(txtCommitteeTitleTab2->text())); });
    connect(this, &RecordWindow::stateChanged, this, [this](State state) {
        // A new committee has no members or departments yet.
        for (int tab : {MembersTab, DepartmentsTab})
            tabCommittee->setTabEnabled(tab, state != State::Add);
        // Appointments and dates take typing while the committee is edited.
        grdCommitteeMember->setEditing(state == State::Edit);
    });
    // Sends an edited date back through setDateCell, so the cell again holds a date and shows it
    // written out. An entry that is no date empties the cell, and memberEdits then reads it as a
    // cleared date.
    connect(grdCommitteeMember, &Grid::cellEdited, this, [this](int row, int column) {
        if (column == ColDate)
            setDateCell(row, grdCommitteeMember->cell(row, ColDate));
    });
}

// Creates the boxes as well as placing them, so the constructor must call this before it binds or
// colours them.
QWidget *frmCommittee::buildDetailsTab()
{
    auto *tab = new QWidget;
    auto *layout = new DesignedLayout(tab, tabCommittee);
    txtCommitteeTitle = makeLineEdit(QStringLiteral("txtCommitteeTitle"), kKeyWidth);
    setCancelAudit(QStringLiteral("Committee"), txtCommitteeTitle, true);
    txtRemit = makeMemo(QStringLiteral("txtRemit"));
    txtDescription = makeMemo(QStringLiteral("txtDescription"));
    chkIsMainBoard = makeCheckBox(QStringLiteral("chkIsMainBoard"), QStringLiteral("Is Organisation Main Board"));
    auto *remit = new QLabel(QStringLiteral("Remit"));
    remit->setObjectName(QStringLiteral("Label2"));
    auto *description = new QLabel(QStringLiteral("Description"));
    description->setObjectName(QStringLiteral("Label3"));
    layout->place(boldLabel(QStringLiteral("Label4"), QStringLiteral("Committee Title")), {240, 480, 6735, 255});
    layout->place(txtCommitteeTitle, {240, 720, 6735, 375});
    layout->place(remit, {240, 1200, 3615, 255});
    layout->place(txtRemit, {240, 1440, 6735, 1095});
    layout->place(description, {240, 2640, 3135, 255});
    layout->place(txtDescription, {240, 2880, 6735, 1335});
    layout->place(chkIsMainBoard, {480, 4320, 3135, 255});
    return tab;
}

// Shared by the members and departments pages. The given width applies to the label and the title
// box; the grid is 6855 wide on both.
QWidget *frmCommittee::buildListTab(const QString &labelName, QLineEdit *title, Grid *grid, int widthTwips)
{
    auto *tab = new QWidget;
    auto *layout = new DesignedLayout(tab, tabCommittee);
    layout->place(boldLabel(labelName, QStringLiteral("Committee Title")), {240, 480, widthTwips, 255});
    layout->place(title, {240, 720, widthTwips, 375});
    layout->place(grid, {240, 1320, 6855, 3255});
    // A heading double click sorts the departments, not the members.
    grid->horizontalHeader()->setSectionsClickable(false);
    return tab;
}

void frmCommittee::beforeLoad()
{
    tabCommittee->setCurrentIndex(DetailsTab);
}

// The rewiring waits until the window has loaded: disconnect drops just the connections that exist
// at that time, and one made later would run beside the command for the tab.
void frmCommittee::afterLoad()
{
    wireTabButtons();
}

void frmCommittee::wireTabButtons()
{
    // The buttons that act by tab replace the record window's own wiring.
    const std::pair<const char *, void (frmCommittee::*)()> commands[] = {
        {"cmdAdd", &frmCommittee::addByTab},
        {"cmdDelete", &frmCommittee::deleteByTab},
        {"cmdCancel", &frmCommittee::cancelByTab},
        {"cmdPrint", &frmCommittee::reportByTab},
        {"cmdRestore", &frmCommittee::restoreCommittee},
        {"cmdDocument", &frmCommittee::openDocuments},
    };
    for (const auto &[name, command] : commands) {
        QAbstractButton *b = button(QString::fromLatin1(name));
        if (!b)
            continue;
        // Without this a click would run the record window's handler as well as the one connected
        // below, for example two different deletes.
        disconnect(b, &QAbstractButton::clicked, this, nullptr);
        // The "command = command" capture makes a copy, as a structured binding cannot be captured
        // plainly in C++17 and the loop variable is gone by the time of the click.
        connect(b, &QAbstractButton::clicked, this,
                [this, command = command] { runTrapped([this, command] { (this->*command)(); }); });
    }
}

// Back from another child window (the member selection): what it changed shows.
void frmCommittee::activated()
{
    runTrapped([this] { refreshAfterActivation(); });
}

void frmCommittee::refreshAfterActivation()
{
    // What other windows changed shows on return; an add, edit or delete in progress is kept.
    if (isEditing() || m_gridDelete)
        return;
    // When the shown row can't be found again, the display stays as it was.
    if (seekShownRecord())
        showCurrentRecord();
}

// Display ----------------------------------------------------------------------------------------

QString frmCommittee::captionForNew() const
{
    // Uses the title in its stored form, so the caption matches what the add will write: of 230
    // typed characters it names the first 200, trimmed.
    return committeeCaption(CommitteeStore::storedTitle(txtCommitteeTitle->text()));
}

void frmCommittee::displayRecord()
{
    RecordWindow::displayRecord();
    const RecordValues &row = shownRecord();
    const QVariant title = row.value("committee_title");
    // The test before the question mark is the whole "or": Null and "" both become "?", while a
    // title of blanks is shown as it stands.
    const QString text = title.isNull() || title.toString().isEmpty() ? kNotHeld : title.toString();
    strCommitteeStore = text;
    txtCommitteeTitle->setText(text);
    txtCommitteeTitleTab1->setText(text);
    txtCommitteeTitleTab2->setText(text);
    const bool deleted = shownDeleted();
    setWindowTitle(committeeCaption(text) + (deleted ? QStringLiteral(" This record is deleted!") : QString()));
    fillMemberGrid(text);
    fillDeptGrid(text);
    setRestoreState(deleted);
}

// The marker follows the deleted state alone, but the Restore button also depends on the edit
// state, m_gridDelete and the right to edit. It must therefore run again whenever one of these
// changes, even if the record is the same.
void frmCommittee::setRestoreState(bool deleted)
{
    if (QAbstractButton *restore = button(QStringLiteral("cmdRestore"))) {
        const bool offered = deleted && !isEditing() && !m_gridDelete && editAllowed();
        restore->setVisible(offered);
        restore->setEnabled(offered);
    }
    shpDelete->setProperty("deleted", deleted);
    shpDelete->setStyleSheet(deleted ? QStringLiteral("background-color: #ff0000; border: 1px solid #ff0000;")
                                     : QStringLiteral("background-color: #c0c0c0; border: 1px solid #c0c0c0;"));
}

// m_shownMembers is the baseline for memberEdits and has to be replaced together with the rows, or
// unchanged cells would look edited. The date is left out of addRow because setDateCell gives the
// cell a value and a separate text.
void frmCommittee::fillMemberGrid(const QString &title)
{
    grdCommitteeMember->clearRows();
    m_shownMembers = CommitteeStore::members(title);
    for (const CommitteeMemberRow &m : std::as_const(m_shownMembers)) {
        const int row = grdCommitteeMember->addRow(
            {m.title, m.forename, m.surname, appointmentText(m.appointment), QVariant(), m.memberId});
        setDateCell(row, m.appointmentDate);
    }
}

// Serves both the filling of the grid and an edited cell. memberEdits reads the date back from the
// cell, so the written-out text must stay display only; it is set after the value so that it
// decides what shows.
void frmCommittee::setDateCell(int row, const QVariant &value)
{
    // The cell holds the date itself (the date editor starts from it) and shows it written out;
    // a membership without a date shows none.
    const QDate date = value.toDate();
    grdCommitteeMember->setCell(row, ColDate, date.isValid() ? QVariant(date) : QVariant());
    if (QTableWidgetItem *item = grdCommitteeMember->item(row, ColDate))
        item->setData(Qt::DisplayRole, dateText(date));
}

void frmCommittee::fillDeptGrid(const QString &title)
{
    grdCommitteeDept->clearRows();
    for (const QString &dept : CommitteeStore::departments(title))
        grdCommitteeDept->addRow({dept});
    if (grdCommitteeDept->rows() > 0)
        grdCommitteeDept->setCurrentCell(0, 0);
    // Selects a row in the other grid too, so fillMemberGrid must have run before, as it does in
    // displayRecord. The key handlers work on the current row and do nothing without one.
    if (grdCommitteeMember->rows() > 0)
        grdCommitteeMember->setCurrentCell(0, 0);
}

void frmCommittee::clearRecord()
{
    RecordWindow::clearRecord();
    // Nothing shown: the caption names no committee either.
    setWindowTitle(QStringLiteral("Travonel, Committees"));
    // The old memberships must not stay behind as a baseline for a committee that is no longer
    // shown.
    m_shownMembers.clear();
    strCommitteeStore = kNotHeld;
    setRestoreState(false);
}

void frmCommittee::noRecordToShow()
{
    // No committee: Add and Close, on the details tab.
    setWindowTitle(QStringLiteral("Travonel, Committees"));
    tabCommittee->setCurrentIndex(DetailsTab);
    for (const char *name : {"cmdTop", "cmdNext", "cmdLocate", "cmdPrevious", "cmdBottom", "cmdPrint", "cmdEdit",
                             "cmdCancel", "cmdDelete", "cmdSave", "cmdRestore"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    if (QAbstractButton *add = button(QStringLiteral("cmdAdd")))
        add->setVisible(editAllowed());
}

// Checks for a shown record first, so it is false when the window is empty. The state is trimmed
// before the comparison: "D " counts as deleted, "d" does not.
bool frmCommittee::shownDeleted() const
{
    return hasShownRecord() && trimSpaces(shownRecord().value("recstate").toString()) == QLatin1String("D");
}

// The kind of move plays no part here, so restoreCommittee and locateRecord can pass Move::First
// just to bring the Restore button and the marker up to date.
void frmCommittee::recordMoved(Move)
{
    setRestoreState(shownDeleted());
}

void frmCommittee::tabChanged(int)
{
    // A delete state belongs to the window: on the other grid's tab its rows go as well.
    if (m_gridDelete)
        return;
    // Outside an edit a change of tab rereads the record, so the newly opened page is current.
    // During an add or edit that would overwrite what was typed.
    if (!isEditing() && seekShownRecord())
        showCurrentRecord();
}

// Add, edit, save ----------------------------------------------------------------------------------

void frmCommittee::addByTab()
{
    if (m_gridDelete || isEditing())
        return;
    // Add means a new committee on the details tab and a new member on the members tab, where the
    // selection window gets the shown title; on the departments tab it does nothing. Members
    // chosen there appear through refreshAfterActivation on return.
    switch (tabCommittee->currentIndex()) {
    case DetailsTab:
        addRecord();
        break;
    case MembersTab:
        if (hasShownRecord())
            openDetailWindow(QStringLiteral("frmCommitteeMember"), {txtCommitteeTitleTab1->text()});
        break;
    default:
        break;
    }
}

// The window has to be on the details tab because the other two are disabled during an add. Their
// title boxes get "?" so that they don't go on naming the committee shown before.
void frmCommittee::beginAdd()
{
    tabCommittee->setCurrentIndex(DetailsTab);
    for (QLineEdit *box : {txtCommitteeTitleTab1, txtCommitteeTitleTab2})
        box->setText(kNotHeld);
    txtCommitteeTitle->setFocus();
}

void frmCommittee::beginEdit()
{
    strCommitteeStore = shownRecord().value("committee_title").toString();
    // The roles are read anew at the start of each edit, so a role added meanwhile is offered.
    // Setting the editors does not yet allow typing; that comes from setEditing in the
    // stateChanged handler.
    grdCommitteeMember->setColumnEditor(ColAppointment, Grid::Editor::Choice, CommitteeStore::roles());
    grdCommitteeMember->setColumnEditor(ColDate, Grid::Editor::Date);
}

bool frmCommittee::validateRecord(bool adding)
{
    const QString title = txtCommitteeTitle->text();
    if (adding) {
        // The add is the save's (storeRecord): only a title is asked for here.
        if (trimSpaces(title).isEmpty() || trimSpaces(title) == kNotHeld) {
            ShowInfo(QStringLiteral("A committee must have a title!"), this);
            return false;
        }
        return true;
    }
    // Compares stored forms, so blanks typed around the title are no change. A change of letter
    // case is one: "Audit" to "AUDIT" goes on to titleRefusal, which gets the row's own id so that
    // the committee does not count as its own namesake.
    const QString wanted = CommitteeStore::storedTitle(title);
    if (wanted == trimSpaces(shownRecord().value("committee_title").toString()))
        return true;
    const QString why = CommitteeStore::titleRefusal(shownRowId(), wanted);
    if (why.isEmpty())
        return true;
    ShowInfo(why, this);
    return false;
}

// The cast is needed because fields() can't be called on a const object. The title is not among
// these values; detailsChanged and storeRecord deal with it separately.
CommitteeValues frmCommittee::detailValues() const
{
    // A box left as it was shown keeps its stored value (after Add nothing was shown: every box).
    return const_cast<frmCommittee *>(this)->fields().changedBoxValues();
}

// Lets storeRecord notice details typed before the user went to another tab. The title is compared
// in the same way as in validateRecord, so both agree on what a change is.
bool frmCommittee::detailsChanged() const
{
    const RecordValues &row = shownRecord();
    return CommitteeStore::storedTitle(txtCommitteeTitle->text()) != trimSpaces(row.value("committee_title").toString())
           || !detailValues().isEmpty();
}

// Returns an edit for each row with a member id, also when nothing in it changed; the unset values
// then tell saveMembers to keep what is stored. Example: a Null appointment shows as "N/A"; left
// alone it stays unset, while choosing "Chair" passes on "Chair". The shown row goes along so that
// the store can detect another user's change.
QList<CommitteeMemberEdit> frmCommittee::memberEdits() const
{
    QList<CommitteeMemberEdit> edits;
    for (int row = 0; row < grdCommitteeMember->rows(); ++row) {
        CommitteeMemberEdit edit;
        edit.memberId = grdCommitteeMember->cellText(row, ColMemberId);
        if (trimSpaces(edit.memberId).isEmpty())
            continue;
        const CommitteeMemberRow *shown = nullptr;
        for (const CommitteeMemberRow &m : m_shownMembers) {
            if (m.memberId == edit.memberId)
                shown = &m;
        }
        if (shown)
            edit.shown = shown->row;
        const QString appointment = grdCommitteeMember->cellText(row, ColAppointment);
        // Compared with the displayed text and not the stored value, since a stored Null would
        // otherwise differ from its "N/A" and be written.
        if (!shown || appointment != appointmentText(shown->appointment))
            edit.appointment = appointment;
        // A date is stored only when the user set one.
        const QDate date = grdCommitteeMember->cell(row, ColDate).toDate();
        // Two missing dates are both invalid and compare equal, so an empty cell left empty stays
        // unset. A date that was removed gives a set but Null value, which clears the stored one;
        // leaving edit.appointmentDate unset would keep it.
        if (!shown || date != shown->appointmentDate.toDate())
            edit.appointmentDate = date.isValid() ? QVariant(date) : QVariant();
        edits << edit;
    }
    return edits;
}

qint64 frmCommittee::storeRecord(bool adding)
{
    // The re-add check, the row and its audit row are the save's; a refused title keeps the window
    // adding with what was typed.
    if (adding)
        return addedRowOf(CommitteeStore::addCommittee(txtCommitteeTitle->text(), detailValues(), auditCaption()),
                          CommitteeStore::storedTitle(txtCommitteeTitle->text()));
    // An appointment or date still in its editor is taken first.
    grdCommitteeMember->setEditing(false);
    // The tab showing decides what Save writes; what was typed on the details tab is saved too.
    const bool details = tabCommittee->currentIndex() == DetailsTab || detailsChanged();
    const bool members = tabCommittee->currentIndex() == MembersTab;
    const QString oldTitle = shownRecord().value("committee_title").toString();
    // Saved before the members, because a rename moves the memberships to the new title. The shown
    // row is passed so that the store can refuse the save if another user changed the committee
    // meanwhile.
    if (details)
        CommitteeStore::saveCommittee(shownRowId(), txtCommitteeTitle->text(), detailValues(), windowTitle(),
                                      shownRecord());
    if (members && grdCommitteeMember->rows() > 0) {
        // Looks the title up again by row id, which a rename does not change: after "Audit" became
        // "Audit Board" the memberships are found under the new title. The old title is the
        // fallback if the row can't be read.
        const auto record = CommitteeStore::readCommittee(shownRowId());
        CommitteeStore::saveMembers(record ? record->value("committee_title").toString() : oldTitle, memberEdits(),
                                    windowTitle());
    }
    return shownRowId();
}

QString frmCommittee::unexpectedErrorMessage() const
{
    return Support::reportFault();
}

// Delete, cancel, restore ----------------------------------------------------------------------------

void frmCommittee::deleteByTab()
{
    if (isEditing() || m_gridDelete)
        return;
    if (tabCommittee->currentIndex() == DetailsTab) {
        deleteShownRecord();
        return;
    }
    Grid *grid = tabCommittee->currentIndex() == MembersTab ? grdCommitteeMember : grdCommitteeDept;
    if (grid->rows() == 0 || !editAllowed())
        return;
    // From here a double click or the Delete key removes grid rows, until Cancel reaches
    // endGridDelete. The flag must be set before setRestoreState below, which reads it to hide
    // Restore.
    m_gridDelete = true;
    SetEditMode(this);
    // Comes after SetEditMode so that its result is what shows. There is nothing to save in this
    // mode: each removal is written to the store at once, and Cancel ends the mode without
    // bringing rows back.
    for (const char *name : {"cmdSave", "cmdAdd", "cmdEdit"}) {
        if (QAbstractButton *b = button(QString::fromLatin1(name)))
            b->setVisible(false);
    }
    setRestoreState(shownDeleted());
}

QString frmCommittee::deletePrompt() const
{
    return QStringLiteral("Are you sure you want to delete ") + trimSpaces(txtCommitteeTitle->text())
           + QStringLiteral("?");
}

// The row stays in the table marked "D", so the window can go on showing it and offer Restore.
void frmCommittee::removeRecord()
{
    CommitteeStore::flagCommitteeDeleted(shownRowId(), windowTitle());
}

void frmCommittee::endGridDelete()
{
    // Cleared before the record is shown again, because setRestoreState takes the flag into
    // account. If the shown row is gone, the window falls back to the first record.
    m_gridDelete = false;
    setBrowseButtons();
    if (seekShownRecord())
        showCurrentRecord();
    else
        showFirstRecord(FirstRecord::AsTop);
}

void frmCommittee::cancelByTab()
{
    // Grid deletion is a mode of this window and not an edit of the record, so it is ended here
    // and never reaches cancelByUser.
    if (m_gridDelete) {
        endGridDelete();
        return;
    }
    cancelByUser();
}

void frmCommittee::restoreCommittee()
{
    if (isEditing() || m_gridDelete || !hasShownRecord())
        return;
    // The returned result is not needed: whether the restore was done, declined or refused with a
    // message, the row is read again below and the display follows its actual state.
    try {
        CommitteeStore::restoreCommittee(shownRowId(), windowTitle());
    } catch (const DbError &e) {
        ShowInfo(e.message(), this);
    }
    if (seekShownRecord())
        showCurrentRecord();
    setBrowseButtons();
    recordMoved(Move::First);
}

// Locate, report, documents ----------------------------------------------------------------------------

void frmCommittee::locateRecord()
{
    const QString chosen = pickRecordToLocate(QStringLiteral("committee"), strCommitteeStore, 2);
    if (chosen.isEmpty())
        return;
    // The handle may have moved since the picker left it (the window's activation shows its record
    // again): the chosen committee is sought by its title.
    if (!CommitteeStore::findCommittee(chosen)) {
        // The chosen committee no longer exists, so the handle goes back to the one that was on
        // display.
        if (seekShownRecord())
            showCurrentRecord();
        return;
    }
    showCurrentRecord();
    setBrowseButtons();
    recordMoved(Move::First);
}

// The details and members tabs share one report window; the departments tab prints its own grid.
// Nothing happens during an edit or grid deletion, or while the table is empty.
void frmCommittee::reportByTab()
{
    if (CommitteeStore::committeeCount() == 0 || isEditing() || m_gridDelete)
        return;
    if (tabCommittee->currentIndex() != DepartmentsTab) {
        openDetailWindow(QStringLiteral("frmCommitteePrint"), {txtCommitteeTitle->text()});
        return;
    }
    if (grdCommitteeDept->rows() == 0) {
        ShowInfo(QStringLiteral("Report not availbe for an empty list!"), this);
        return;
    }
    grdCommitteeDept->setPrintName(QStringLiteral("cttedept"));
    if (!grdCommitteeDept->printWithDialog(QStringLiteral(" Committee Associated Dept List ")
                                               + trimSpaces(txtCommitteeTitleTab2->text()),
                                           this))
        ShowInfo(QStringLiteral("Report printing cancelled by user!"), this);
}

// Answers the grids' own print request. An empty grid is passed over without the message that
// reportByTab shows.
void frmCommittee::printGrid(Grid *grid, const QString &heading)
{
    try {
        grid->setPrintName(grid == grdCommitteeMember ? QStringLiteral("cm") : QStringLiteral("committee"));
        if (grid->rows() > 0)
            grid->printWithDialog(heading, this);
    } catch (const std::exception &) {
    }
}

void frmCommittee::openDocuments()
{
    if (CommitteeStore::committeeCount() == 0 || isEditing() || !hasShownRecord())
        return;
    // Takes the title from the record and not from the box, so the documents are looked up under
    // the stored name.
    const QString title = trimSpaces(shownRecord().value("committee_title").toString());
    if (title.isEmpty() || title == kNotHeld)
        return;
    if (runModuleCommand(ModuleId::DocumentLibrary,
                         {{"DataPath", trimSpaces(RefreshDataPath())},
                          {"RecordKind", "Committee"},
                          {"RecordName", title}},
                         QStringLiteral("ShowDocuments"), this)
        == ModuleRun::Failed)
        ShowInfo(unexpectedErrorMessage(), this);
}

// The grids ------------------------------------------------------------------------------------------

void frmCommittee::memberDoubleClicked(int row, int)
{
    if (row < 0 || row >= grdCommitteeMember->rows())
        return; // the heading row has no meaning here
    if (m_gridDelete) {
        runTrapped([this,
                    row] { removeMemberRow(row, QStringLiteral("Are you sure you want to delete the selected data?")); },
                   QStringLiteral("There has been an unexpected error, please report this problem to ")
                       + Support::onPhone() + QLatin1Char('!'));
        return;
    }
    // During an edit a double click opens nothing, as the appointment and date cells take typing
    // then.
    if (!isEditing())
        openKeyPersonnel(row);
}

void frmCommittee::memberKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The grid reports a negative row when no cell is current. Control with Page Down is the
    // keyboard's form of the double click; the modifiers must match exactly, so adding Shift does
    // nothing.
    const int row = grdCommitteeMember->currentRow();
    if (row < 0 || row >= grdCommitteeMember->rows())
        return;
    if (key == Qt::Key_Delete && m_gridDelete)
        runTrapped([this, row] {
            removeMemberRow(row, QStringLiteral("Are you sure you want to delete the selected data!"));
        });
    else if (key == Qt::Key_PageDown && modifiers == Qt::ControlModifier && !isEditing() && !m_gridDelete)
        openKeyPersonnel(row);
}

// The grid row goes only after the store has marked the membership deleted; if it found no live
// one, the row stays. The row number is still right after the question because m_gridDelete blocks
// the refresh on activation.
void frmCommittee::removeMemberRow(int row, const QString &question)
{
    if (!AskYesNo(question, this))
        return;
    const QString id = grdCommitteeMember->cellText(row, ColMemberId);
    if (CommitteeStore::removeMember(txtCommitteeTitleTab1->text(), id, windowTitle()))
        grdCommitteeMember->removeRow(row);
}

void frmCommittee::openKeyPersonnel(int row)
{
    // Without the personnel right a double click does nothing.
    if (!personnelRightOrTell(false))
        return;
    const QString id = grdCommitteeMember->cellText(row, ColMemberId);
    if (trimSpaces(id).isEmpty())
        return;
    try {
        showPersonnelRecord(id, this);
    } catch (const std::exception &) {
        // The failure may come while the busy pointer is showing, so the pointer is reset before
        // the message.
        setDefaultMousePointer();
        ShowInfo(QStringLiteral("There was an error displaying selected data, please report this to ")
                     + Support::onPhone() + QLatin1Char('!'),
                 this);
    }
}

void frmCommittee::deptDoubleClicked(int row, int column)
{
    if (row == Grid::HeadingRow) {
        QHeaderView *header = grdCommitteeDept->horizontalHeader();
        // The header's sort indicator serves as the memory of the last sort: a column already
        // sorted ascending turns descending, and every other case sorts ascending. It must be set
        // after each sort, or the next double click would not reverse the order.
        const bool ascending = header->sortIndicatorSection() != column
                               || header->sortIndicatorOrder() == Qt::DescendingOrder;
        grdCommitteeDept->sortBy(column, ascending);
        header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    if (row < 0 || row >= grdCommitteeDept->rows())
        return;
    const QString failure = QStringLiteral(
                                "There was an unexpected error building Committee screen, please report this fault to ")
                            + Support::onPhone() + QLatin1Char('!');
    if (m_gridDelete) {
        runTrapped([this, row] { removeDeptRow(row); }, failure);
        return;
    }
    if (!isEditing())
        runTrapped([this, row] { popupDepartment(row); }, failure);
}

void frmCommittee::deptKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = grdCommitteeDept->currentRow();
    if (row < 0 || row >= grdCommitteeDept->rows())
        return;
    if (key == Qt::Key_Delete && m_gridDelete) {
        runTrapped([this, row] {
            if (AskYesNo(QStringLiteral("Are you sure you want to delete the selected data!"), this))
                removeDeptRow(row);
        });
    } else if (key == Qt::Key_PageDown && modifiers == Qt::ControlModifier && !isEditing() && !m_gridDelete) {
        runTrapped([this, row] { popupDepartment(row); });
    }
}

void frmCommittee::removeDeptRow(int row)
{
    const QString dept = grdCommitteeDept->cellText(row, 0);
    if (CommitteeStore::removeDepartmentLink(txtCommitteeTitleTab2->text(), dept, windowTitle())) {
        grdCommitteeDept->removeRow(row);
        // Makes the first remaining row current, so that the Delete key has a row to work on for
        // the next removal.
        if (grdCommitteeDept->rows() > 0)
            grdCommitteeDept->setCurrentCell(0, 0);
    }
}

void frmCommittee::popupDepartment(int row)
{
    RecordHandle &rs = session().rsDepartments;
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    const QString dept = grdCommitteeDept->cellText(row, 0);
    // The seek runs on the current index, so the title index is chosen first. The handle is the
    // session's own, which means its index and position change for its other users too.
    rs.setIndex(QStringLiteral("title"));
    rs.seek("=", dept);
    if (rs.noMatch())
        return;
    // Set only once the department was found, so a missing one leaves the session's current
    // department alone. It has to be in place before the menu opens, because the menu's commands
    // act on the selected department.
    session().strCurrentDept = trimSpaces(dept);
    SyncSelectedDeptWithRow();
    PopupMainMenu(QStringLiteral("mnuEntity"), this);
}

} // namespace zerv
