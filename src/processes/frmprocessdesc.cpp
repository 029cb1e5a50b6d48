/*
 * Lets the user browse, add, edit, delete and find rows of two look-up tables, one tab per table
 * and one row shown at a time. Both tables are held as lists in memory, and the current tab
 * decides which list, index and pair of boxes the shared methods work on. Commands that change
 * data write through ProcessMeasureStore, read both lists again, find the row to stand on and end
 * in displayRecord(). The adding and editing flags mark typed work in progress and are cleared
 * only once the store has taken it, or when the work is dropped.
 */
#include "processes/frmprocessdesc.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/expandtext.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/modules.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "model/selection.h"
#include "platform/dberror.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/frmprocess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Only a null becomes the placeholder; an empty string that is not null is shown empty.
QString shownText(const QVariant &value, const QString &nullText)
{
    return value.isNull() ? nullText : value.toString();
}

} // namespace

// Builds both pages and wires the buttons, but reads no data; the rows come with load(), at the
// latest on first show.
frmProcessDesc::frmProcessDesc(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessDesc"));
    setFormTag(this, QStringLiteral("frmProcessDesc"));
    setWindowTitle(QStringLiteral("Travonel, Process Support Files"));
    setFixedBorder(this);

    auto *processPage = new QWidget;
    auto *processForm = new QFormLayout(processPage);
    processForm->addRow(QStringLiteral("Process Type"),
                        txtProcessType = makeLineEdit(QStringLiteral("txtProcessType")));
    processForm->addRow(QStringLiteral("Description"), txtProcessDesc = makeMemo(QStringLiteral("txtProcessDesc")));
    txtProcessType->setStyleSheet(QStringLiteral("color: red"));
    auto *objectivePage = new QWidget;
    auto *objectiveForm = new QFormLayout(objectivePage);
    objectiveForm->addRow(QStringLiteral("Objective Type"),
                          txtObjectiveType = makeLineEdit(QStringLiteral("txtObjectiveType"),
                                                          ProcessMeasureStore::ObjectiveTypeWidth));
    objectiveForm->addRow(QStringLiteral("Description"), txtTypeDesc = makeMemo(QStringLiteral("txtTypeDesc")));
    txtObjectiveType->setStyleSheet(QStringLiteral("color: darkblue"));
    txtTypeDesc->setStyleSheet(QStringLiteral("color: darkblue"));
    // The lambda reads the flags each time it is called, so the answer follows the window in and
    // out of adding and editing.
    for (MemoBox *box : {txtProcessDesc, txtTypeDesc})
        InstallLongTextBox(box, [this] { return m_adding || m_editing; });
    TabProcess = new QTabWidget;
    TabProcess->setObjectName(QStringLiteral("TabProcess"));
    // The order of these two calls fixes the page numbers: page() returns the tab index, and
    // rows(), position() and the box getters take 0 as process types and anything else as
    // objective types.
    TabProcess->addTab(processPage, QStringLiteral("Process Types"));
    TabProcess->addTab(objectivePage, QStringLiteral("Objective Types"));

    auto button = [this](const char *name, const char *caption) {
        return makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), this);
    };
    cmdAdd = button("cmdAdd", "&Add");
    cmdEdit = button("cmdEdit", "&Edit");
    cmdSave = button("cmdSave", "&Save");
    cmdCancel = button("cmdCancel", "&Cancel");
    cmdDelete = button("cmdDelete", "&Delete");
    cmdTop = button("cmdTop", "&Top");
    cmdNext = button("cmdNext", "&Next");
    cmdPrevious = button("cmdPrevious", "&Previous");
    cmdBottom = button("cmdBottom", "&Bottom");
    cmdLocate = button("cmdLocate", "&Locate");
    cmdPrint = button("cmdPrint", "&Report");
    cmdQuit = button("cmdQuit", "&Quit");
    // Carries the Escape key. It is one pixel in size rather than hidden, because Qt does not fire
    // the shortcut of a hidden button.
    cmdEscape = new CommandButton3D(QString(), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdEscape->setFixedSize(1, 1);

    auto *record = new QHBoxLayout;
    record->addWidget(sharedButtonPlace(cmdAdd, cmdSave));
    record->addWidget(sharedButtonPlace(cmdEdit, cmdCancel));
    record->addWidget(cmdDelete);
    record->addStretch(1);
    record->addWidget(cmdEscape);
    record->addWidget(cmdQuit);
    auto *navigation = new QVBoxLayout;
    for (QWidget *w : {cmdTop, cmdNext, cmdPrevious, cmdBottom, cmdLocate, cmdPrint})
        navigation->addWidget(w);
    navigation->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(TabProcess, 1);
    top->addLayout(navigation);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(record);
    setOpeningSize(this, 9315, 6285);
    // No stored place: the window opens centred every time.
    setOpeningPlace(this, OpeningPlace::Centred);

    // Commands that reach the store go through run(), which turns exceptions into messages. The
    // four moves use only the lists in memory, and report() catches its own failures.
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { run([this] { add(); }); });
    connect(cmdEdit, &QAbstractButton::clicked, this, [this] { run([this] { edit(); }); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { run([this] { save(); }); });
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] { run([this] { cancel(); }); });
    connect(cmdDelete, &QAbstractButton::clicked, this, [this] { run([this] { remove(); }); });
    connect(cmdTop, &QAbstractButton::clicked, this, [this] { move(Move::Top); });
    connect(cmdNext, &QAbstractButton::clicked, this, [this] { move(Move::Next); });
    connect(cmdPrevious, &QAbstractButton::clicked, this, [this] { move(Move::Previous); });
    connect(cmdBottom, &QAbstractButton::clicked, this, [this] { move(Move::Bottom); });
    connect(cmdLocate, &QAbstractButton::clicked, this, [this] { run([this] { locate(); }); });
    connect(cmdPrint, &QAbstractButton::clicked, this, [this] { report(); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { quit(); });
    connect(cmdEscape, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    // While a row is being typed the display is left alone: displayRecord() would bring back the
    // browse buttons and replace m_shownTitle and m_shownDescription, against which save()
    // compares.
    connect(TabProcess, &QTabWidget::currentChanged, this, [this] {
        if (!m_adding && !m_editing)
            displayRecord();
    });
}

int frmProcessDesc::page() const
{
    return TabProcess->currentIndex();
}

// Returns the list itself, not a copy, so the result follows the tab and its contents change with
// each reload().
QList<TypeEntry> &frmProcessDesc::rows()
{
    return page() == 0 ? m_processTypes : m_objectiveTypes;
}

// Each page keeps its own index, so changing tabs and back returns to the same place. The index
// may be past the end after a reload; displayRecord() brings it into range.
int &frmProcessDesc::position()
{
    return page() == 0 ? m_processPos : m_objectivePos;
}

QLineEdit *frmProcessDesc::titleBox() const
{
    return page() == 0 ? txtProcessType : txtObjectiveType;
}

MemoBox *frmProcessDesc::descriptionBox() const
{
    return page() == 0 ? txtProcessDesc : txtTypeDesc;
}

// Starts afresh on the first process type and drops any adding or editing state. m_loaded is set
// first, so a failed read is not tried again by the next showEvent(); the failure itself is silent
// and the window still opens.
void frmProcessDesc::load()
{
    m_loaded = true;
    ApplyScreenSettings(this);
    SetTableStatus(QStringLiteral("Current Table: Process Type "));
    m_adding = m_editing = false;
    try {
        reload();
        m_processPos = m_objectivePos = 0;
        // Without the blocker, a tab change here would call displayRecord() through
        // currentChanged, and then again below.
        const QSignalBlocker blocker(TabProcess);
        TabProcess->setCurrentIndex(0);
        displayRecord();
    } catch (const std::exception &) {
    }
}

// Reads both tables whichever page is shown, and leaves both indexes as they were; callers must
// place them again.
void frmProcessDesc::reload()
{
    m_processTypes = ProcessMeasureStore::processTypes();
    m_objectiveTypes = ProcessMeasureStore::objectiveTypes();
}

// Loads on the first show only, so hiding and showing the window keeps the current row and any
// typing.
void frmProcessDesc::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmProcessDesc::closeEvent(QCloseEvent *event)
{
    event->accept();
}

// Failures of the commands are told in the window's usual words; the entry stays as typed.
void frmProcessDesc::run(const std::function<void()> &action)
{
    // Handlers are tried in order, so the DbError one, which shows the database's own message, has
    // to come before the general one.
    try {
        action();
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
    }
}

void frmProcessDesc::displayRecord()
{
    const bool processPage = page() == 0;
    SetTableStatus(processPage ? QStringLiteral("Current Table: Process Type ")
                               : QStringLiteral("Current Table: Objective Types "));
    for (QWidget *box : {static_cast<QWidget *>(titleBox()), static_cast<QWidget *>(descriptionBox())})
        box->setEnabled(true);
    titleBox()->setReadOnly(true);
    descriptionBox()->setReadOnly(true);
    // The empty list has to return before the range check below, whose upper bound would be -1.
    if (rows().isEmpty()) {
        titleBox()->setText(processPage ? QString() : QStringLiteral("?"));
        descriptionBox()->setText(processPage ? QString() : QStringLiteral("?"));
        browseButtons();
        return;
    }
    // Brings an index left over from a longer list back into range: index 4 with 3 rows left
    // becomes 2.
    position() = qBound(0, position(), int(rows().size()) - 1);
    const TypeEntry &entry = rows().at(position());
    titleBox()->setText(entry.title.isNull()
                            ? (processPage ? QStringLiteral("No Process Type Title") : QStringLiteral("?"))
                            : trimSpaces(entry.title.toString()));
    descriptionBox()->setText(shownText(entry.description, QStringLiteral("No Descriptive Notes On Record")));
    // Taken from the boxes after they are filled, placeholders included, so save() compares box
    // text with box text and sees only what the user typed.
    m_shownTitle = titleBox()->text();
    m_shownDescription = descriptionBox()->text();
    browseButtons();
}

// With no rows, only Add is offered among the record buttons, and that only when the session is
// writable. The hiding has to follow SetBrowseMode(), which sets the buttons for the usual case.
void frmProcessDesc::browseButtons()
{
    SetBrowseMode(this);
    if (!rows().isEmpty())
        return;
    for (QWidget *w : {cmdEdit, cmdSave, cmdCancel, cmdDelete, cmdLocate, cmdTop, cmdPrevious, cmdNext, cmdBottom})
        w->setVisible(false);
    cmdAdd->setVisible(session().isWritable());
}

// Leaves the index alone, so cancel() returns to the row shown before. On the objective page the
// boxes start with "?", which is what gets saved if the user leaves it.
void frmProcessDesc::add()
{
    if (!session().isWritable())
        return;
    m_adding = true;
    m_editing = false;
    m_editRow = 0;
    SetEditMode(this);
    const QString blank = page() == 0 ? QString() : QStringLiteral("?");
    titleBox()->setText(blank);
    descriptionBox()->setText(blank);
    titleBox()->setReadOnly(false);
    descriptionBox()->setReadOnly(false);
    titleBox()->setFocus();
}

void frmProcessDesc::edit()
{
    if (!session().isWritable() || rows().isEmpty())
        return;
    // The edit starts from the row as it stands now, should another user have changed it.
    refreshRows();
    // Has to run before the edit mode is set, since it makes the boxes read-only and brings back
    // the browse buttons. It also renews the texts that save() compares with.
    displayRecord();
    // Checked a second time because the refresh may have found the table emptied.
    if (rows().isEmpty())
        return;
    m_editing = true;
    m_adding = false;
    // The whole row is kept as shown and handed to the store with the change; the row id stays
    // valid even if the list order changes.
    m_editShown = rows().at(position());
    m_editRow = m_editShown->rowId;
    SetEditMode(this);
    titleBox()->setReadOnly(false);
    descriptionBox()->setReadOnly(false);
}

// Reads the lists again and stands on the first row whose trimmed title matches, ignoring case;
// "milling" finds " Milling ". With no match it goes to the first row. The caller passes the title
// already trimmed and then calls displayRecord().
void frmProcessDesc::showTitle(const QString &title)
{
    reload();
    for (int i = 0; i < rows().size(); ++i) {
        if (trimSpaces(rows().at(i).title.toString()).compare(title, Qt::CaseInsensitive) == 0) {
            position() = i;
            return;
        }
    }
    position() = 0;
}

// Writes the typed row, then finds it again and returns to browsing. If the store throws, the
// lines that clear the flags are not reached, so the window stays in its mode with the text as
// typed.
void frmProcessDesc::save()
{
    if (!m_adding && !m_editing)
        return;
    const QString title = titleBox()->text();
    const QString description = descriptionBox()->text();
    QString shown;
    // An edit writes only what the user changed, over the row as it was shown.
    TypeChange change;
    // An unchanged box is left out of the change. A null title shown as "No Process Type Title" is
    // therefore not written to the table as if it were a real title.
    if (m_adding || title != m_shownTitle)
        change.title = title;
    if (m_adding || description != m_shownDescription)
        change.description = description;
    if (!m_adding)
        change.shown = m_editShown;
    if (page() == 0) {
        if (m_adding)
            ProcessMeasureStore::addProcessType(title, description);
        else
            ProcessMeasureStore::updateProcessType(m_editRow, change);
        shown = trimSpaces(title);
        frmProcess::refillTypeLists();
    } else {
        // Row 0 stands for a new row here, matching m_editRow while adding.
        ProcessMeasureStore::saveObjectiveType(m_adding ? 0 : m_editRow, change);
        // The search text is cut to the column width, so that an over-long title can still be
        // matched in showTitle().
        shown = cutTo(trimSpaces(title), ProcessMeasureStore::ObjectiveTypeWidth);
    }
    // A new row's id is not known here, so it is found by title; an edited row is found by its id,
    // which also holds after a rename.
    if (m_adding)
        showTitle(shown);
    else
        refreshRows(m_editRow);
    m_adding = m_editing = false;
    displayRecord();
}

void frmProcessDesc::cancel()
{
    // The flags go first, so the window has left the edit even if the read that follows fails.
    m_adding = m_editing = false;
    // What another user saved meanwhile shows now.
    refreshRows();
    displayRecord();
}

void frmProcessDesc::refreshRows(qint64 rowId)
{
    // The id is noted before reload() replaces the lists, because the same index may then hold
    // another row. An id above 0 from the caller wins; with an empty list the 0 stays and normally
    // matches nothing.
    const qint64 shownRow = rowId > 0 || rows().isEmpty()
                                ? rowId
                                : rows().at(qBound(0, position(), int(rows().size()) - 1)).rowId;
    reload();
    // If the row is gone the index stays as it was, and displayRecord() limits it to the new list.
    for (int i = 0; i < rows().size(); ++i) {
        if (rows().at(i).rowId == shownRow) {
            position() = i;
            return;
        }
    }
}

// Deletes the shown row after a yes, by its id, then goes to the first remaining row. An emptied
// table is handled by displayRecord().
void frmProcessDesc::remove()
{
    if (!session().isWritable() || rows().isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Are you sure you want to delete displayed data?"), this))
        return;
    m_adding = m_editing = false;
    const qint64 row = rows().at(position()).rowId;
    if (page() == 0) {
        ProcessMeasureStore::deleteProcessType(row);
        frmProcess::refillTypeLists();
    } else
        ProcessMeasureStore::deleteObjectiveType(row);
    reload();
    position() = 0;
    displayRecord();
}

// Stops at the ends instead of wrapping: with 3 rows, Next from index 2 stays at 2.
void frmProcessDesc::move(Move where)
{
    if (rows().isEmpty())
        return;
    const int last = int(rows().size()) - 1;
    int &pos = position();
    switch (where) {
    case Move::Top:
        pos = 0;
        break;
    case Move::Previous:
        pos = qMax(0, pos - 1);
        break;
    case Move::Next:
        pos = qMin(last, pos + 1);
        break;
    case Move::Bottom:
        pos = last;
        break;
    }
    displayRecord();
    // Set after displayRecord(), which resets the buttons. The choice follows the command, not the
    // row reached: Bottom hides Next and Bottom, while Next arriving at the last row leaves them
    // shown.
    const bool atTop = where == Move::Top;
    const bool atBottom = where == Move::Bottom;
    cmdTop->setVisible(!atTop);
    cmdPrevious->setVisible(!atTop);
    cmdNext->setVisible(!atBottom);
    cmdBottom->setVisible(!atBottom);
}

void frmProcessDesc::locate()
{
    if (rows().isEmpty())
        return;
    const bool processPage = page() == 0;
    const QString chosen = frmRecordSelect::chooseRecord(processPage ? QStringLiteral("process_type")
                                                                     : QStringLiteral("objectivetype"),
                                                         processPage ? QStringLiteral(" ") : titleBox()->text(), this);
    // A blank choice leaves the current row on display without reading the tables again.
    if (trimSpaces(chosen).isEmpty())
        return;
    showTitle(trimSpaces(chosen));
    displayRecord();
}

void frmProcessDesc::report()
{
    try {
        RecordHandle &rs = session().rsProcess;
        // The report is for the session's current process, not for the type on display. Without a
        // live row the name is empty, and the shared selection is set to the same value.
        selection().strSelectedProcess = isLiveRow(rs) ? rs.text("process_name") : QString();
        tryRunModule(ModuleId::ProcessReport,
                     {{"DataPath", RefreshDataPath()}, {"ProcessName", selection().strSelectedProcess}},
                     "ShowProcessReports", this);
    } catch (const std::exception &) {
    }
    // Reached after success and failure alike, since the catch above lets the code run on.
    setDefaultMousePointer();
}

// Clears the table name in the status and stores the window position before closing; Escape closes
// directly and does neither.
void frmProcessDesc::quit()
{
    SetTableStatus(QStringLiteral("Current Table: "));
    SaveFormPosition(this);
    closeChildWindow(this);
}

} // namespace zerv
