/*
 * Shows a month calendar with the review days highlighted, and a list window with the processes
 * reviewed on one day. A click on a day goes through pickDay, which opens the list in browse state
 * or runs assignReviewDate in edit state and then marks the page again. The day travels to the
 * list as text, so SetData has to run before the window is shown, because the first show loads the
 * grid. Dates are read and written through ProcessMeasureStore, while the process itself is found
 * through the shared session().rsProcess handle, which both windows use.
 */
#include "processes/frmprocessreview.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/screensettings.h"
#include "forms/showmessage.h"
#include "forms/tablestatus.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/grid.h"
#include "platform/recordhandle.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace zerv {

namespace {

// Both windows depend on this one format: pickDay writes the day with it and readDay parses it
// back. The capital MM is required, since mm means minutes in Qt.
const QString kDayFormat = QStringLiteral("dd/MM/yyyy");

// Tries the window's own format first and ISO second, so "05/03/2024" is 5 March and "2024-03-05"
// gives the same day. Text that fits neither comes back as an invalid QDate, which the caller
// passes on unchecked.
QDate readDay(const QString &text)
{
    QDate day = QDate::fromString(text, kDayFormat);
    if (!day.isValid())
        day = QDate::fromString(text, Qt::ISODate);
    return day;
}

// The day cells a month page shows: six weeks from the week holding the first of the month.
QPair<QDate, QDate> shownDays(const QCalendarWidget *calendar)
{
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    // Qt numbers the days Monday 1 to Sunday 7, so the difference can be negative. A month
    // starting on Wednesday with weeks starting on Sunday gives 3 - 7 = -4, then + 7 = 3, and the
    // page starts three days before the first.
    int back = first.dayOfWeek() - int(calendar->firstDayOfWeek());
    if (back < 0)
        back += 7;
    const QDate start = first.addDays(-back);
    // Adding 41 reaches the 42nd day, so the pair names the first and last day of six weeks, not
    // an end past the last.
    return {start, start.addDays(41)};
}

} // namespace

// Only builds and connects the widgets; reading the reviews waits for load on the first show.
// cmdEdit and cmdCancel share one place in the button row, which works because setEditing never
// shows both.
frmProcessReview::frmProcessReview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessReview"));
    setFormTag(this, QStringLiteral("frmProcessReview"));
    setWindowTitle(QStringLiteral("Travonel Process Review Calendar"));
    ssmProcessCalendar = new QCalendarWidget;
    ssmProcessCalendar->setObjectName(QStringLiteral("ssmProcessCalendar"));
    // The user cannot page to or pick a day outside this range, so it also bounds the review dates
    // that can be set here.
    ssmProcessCalendar->setDateRange(QDate(1999, 1, 1), QDate(2099, 12, 31));
    ssmProcessCalendar->setGridVisible(true);
    cmdEdit = makeButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sharedButtonPlace(cmdEdit, cmdCancel));
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ssmProcessCalendar, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 11730, 7320);
    setOpeningPlace(this, OpeningPlace::Centred);

    connect(cmdEdit, &QAbstractButton::clicked, this, [this] { setEditing(true); });
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] { setEditing(false); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(ssmProcessCalendar, &QCalendarWidget::clicked, this, [this](QDate day) { pickDay(day); });
    // MarkReviewDays asks only for the days of the shown page, so each page turn has to ask again.
    connect(ssmProcessCalendar, &QCalendarWidget::currentPageChanged, this, [this] { MarkReviewDays(); });
    // This context lets the key work while a child such as the calendar's inner view has the
    // focus. The two null arguments leave out the direct slots, as the activated signal is
    // connected below.
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, nullptr, nullptr,
                              Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, [this] { calendarKey(); });
}

void frmProcessReview::load()
{
    // Set before the work, so a load that fails is not tried again at each later show; the window
    // still opens with whatever was done by then.
    m_loaded = true;
    try {
        ApplyScreenSettings(this);
        setEditing(false);
        MarkReviewDays();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

void frmProcessReview::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmProcessReview::mouseDoubleClickEvent(QMouseEvent *)
{
    closeChildWindow(this);
}

// The visibility lines follow the mode call so that they have the last word on these three
// buttons. Edit stays hidden when the session is not writable, and as that button is the only way
// into edit state, such a session remains in browse state.
void frmProcessReview::setEditing(bool editing)
{
    m_editing = editing;
    if (editing)
        SetEditMode(this);
    else
        SetBrowseMode(this);
    cmdEdit->setVisible(!editing && session().isWritable());
    cmdCancel->setVisible(editing);
    cmdQuit->setVisible(true);
}

void frmProcessReview::MarkReviewDays()
{
    try {
        const auto [first, last] = shownDays(ssmProcessCalendar);
        QTextCharFormat mark;
        mark.setBackground(QColor(255, 220, 120));
        mark.setFontWeight(QFont::Bold);
        mark.setToolTip(QStringLiteral("Process review"));
        for (const QDate &day : ProcessMeasureStore::reviewDays(first, last)) {
            // Setting a format for a day replaces the one it had, and the set ignores duplicates,
            // so marking the same page repeatedly does no harm. m_marked grows page by page and
            // knows nothing of pages not yet shown.
            ssmProcessCalendar->setDateTextFormat(day, mark);
            m_marked.insert(day);
        }
    } catch (const std::exception &) {
        // the marks stay as they were
    }
}

// In browse state the list gets its day before showWindow, since showing it triggers the load that
// reads the day. In edit state the page is marked again at once, and editing stays on, so several
// days can be assigned in a row.
void frmProcessReview::pickDay(const QDate &day)
{
    try {
        if (!m_editing) {
            auto *list = new frmProcessReviewList;
            list->SetData(day.toString(kDayFormat));
            WindowRegistry::showWindow(list);
            return;
        }
        assignReviewDate(day);
        MarkReviewDays();
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
}

// Works on the selected day and ignores the edit state; only a writable session is required.
// Marking stands outside the try block, so the page is refreshed even when the assignment throws.
void frmProcessReview::calendarKey()
{
    if (!session().isWritable())
        return;
    try {
        assignReviewDate(ssmProcessCalendar->selectedDate());
    } catch (const std::exception &) {
        setDefaultMousePointer();
    }
    MarkReviewDays();
}

void frmProcessReview::assignReviewDate(const QDate &day)
{
    if (!session().isWritable())
        return;
    RecordHandle &rs = session().rsProcess;
    if (rs.recordCount() == 0)
        return;
    frmRecordSelect picker(this);
    picker.SetData(QStringLiteral("process"), QStringLiteral("?"));
    picker.exec();
    // Closed without a choice: no process is proposed.
    if (picker.GetData().isEmpty())
        return;
    // GetData only told whether a choice was made; the process itself is read from the row on
    // which rsProcess now stands.
    const QVariant name = rs.value("process_name");
    if (name.isNull())
        return;
    const QString process = trimSpaces(name.toString());
    if (process == QLatin1String("?") || process == QLatin1String("."))
        return;
    // The row id is taken before the question is asked, so the save addresses this process and
    // does not depend on where the shared handle stands afterwards.
    const qint64 row = rs.rowId();
    // The process as the picker showed it: another user's change meanwhile is refused.
    const RecordValues shown = RecordValues::fromHandle(rs);
    const int answer = messageBox(QStringLiteral("Travonel"),
                                  "Add " + process + " to the review cycle for " + day.toString(kDayFormat),
                                  MessageButtons::YesNo, MessageIcon::Question, this);
    if (answer != AnswerYes)
        return;
    // A database error is shown to the user here. Other exceptions pass up to pickDay or
    // calendarKey, which just restore the mouse pointer.
    try {
        ProcessMeasureStore::setReviewDate(row, day, shown);
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
    }
}

frmProcessReviewList::frmProcessReviewList(QWidget *parent)
    : QWidget(parent)
{
    // Until the first load the status line is left alone; load then sets the same text itself.
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            SetTableStatus(QStringLiteral("Current Table: Department "));
    });
    setObjectName(QStringLiteral("frmProcessReviewList"));
    setFormTag(this, QStringLiteral("frmProcessReviewList"));
    setWindowTitle(QStringLiteral("Travonel"));
    auto *label = new QLabel(QStringLiteral("Processes"));
    label->setObjectName(QStringLiteral("Label2"));
    grdProcess = new Grid({QStringLiteral("Processes"), QStringLiteral("Parent Process"), QStringLiteral("Start date")},
                          {4500, 4500, 3600});
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), this);
    // The button exists for its Escape shortcut. A hidden button's shortcut would not fire, so it
    // is kept visible and shrunk to one pixel.
    cmdEscape = new CommandButton3D(QString(), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdEscape->setFixedSize(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEscape);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(grdProcess, 1);
    layout->addLayout(buttons);
    setOpeningSize(this, 13380, 4230);
    setOpeningPlace(this, OpeningPlace::Centred);

    connect(cmdQuit, &QAbstractButton::clicked, this, [this] {
        SetTableStatus(QStringLiteral("Current Table: "));
        closeChildWindow(this);
    });
    connect(cmdEscape, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
    connect(grdProcess, &Grid::gridDoubleClick, this, &frmProcessReviewList::cellDoubleClicked);
    connect(grdProcess, &Grid::printRequest, this, [this] {
        try {
            grdProcess->printWithDialog("Process Review List for:- " + m_day, this);
        } catch (const std::exception &) {
        }
    });
    connect(grdProcess, &Grid::gridKeyPress, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+Page Down does nothing. The key opens
        // the model of the process in column 0, whereas a double click opens the one in column 1.
        if (key != Qt::Key_PageDown || modifiers != Qt::ControlModifier || grdProcess->currentRow() < 0)
            return;
        try {
            const QString process = grdProcess->cellText(grdProcess->currentRow(), 0);
            if (!trimSpaces(process).isEmpty())
                openModel(process);
        } catch (const std::exception &) {
        }
    });
}

void frmProcessReviewList::SetData(const QString &day, const QString &)
{
    m_day = trimSpaces(day);
}

void frmProcessReviewList::load()
{
    m_loaded = true;
    SetBrowseMode(this);
    ApplyScreenSettings(this);
    SetTableStatus(QStringLiteral("Current Table: Department "));
    setWindowTitle(m_day.isEmpty() ? QStringLiteral("Travonel") : "Travonel, Process Review List :- " + m_day);
    // FillReviewList only appends rows, so the grid has to be emptied first.
    grdProcess->clearRows();
    FillReviewList();
}

void frmProcessReviewList::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmProcessReviewList::FillReviewList()
{
    try {
        const QDate day = readDay(m_day);
        for (const ReviewListRow &row : ProcessMeasureStore::reviewList(day))
            grdProcess->addRow({row.process, row.parent, row.start.toString(QStringLiteral("dddd, MMMM d, yyyy"))});
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
        // Rows added before the failure are dropped, so a partial list is never left on show; the
        // empty-grid branch below then applies.
        grdProcess->clearRows();
    }
    if (grdProcess->rows() == 0) {
        grdProcess->setToolTip(QStringLiteral("No data matches search criteria!"));
        return;
    }
    grdProcess->setCurrentCell(0, 0);
    grdProcess->setToolTip(QStringLiteral("Double Right Click to print list. Left mouse click on Parent Process to "
                                          "show model. Left mouse click on Process to display pop up menu"));
}

// Column 0 opens the popup menu, column 1 opens the parent's model, and the date column does
// nothing. Trimming serves only the blank test; the cell text is passed on as it stands.
void frmProcessReviewList::cellDoubleClicked(int row, int column)
{
    if (row < 0 || row >= grdProcess->rows())
        return;
    const QString text = grdProcess->cellText(row, column);
    if (trimSpaces(text).isEmpty())
        return;
    try {
        if (column == 0)
            ShowProcessPopup(text, this);
        else if (column == 1)
            openModel(text);
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
    }
}

// Looks up the department by seeking the name on the process_name index, which must be selected
// before the seek, and falls back to "General Dept" when no process matches. It moves the shared
// rsProcess handle and overwrites both session values, which are then handed to the model window.
void frmProcessReviewList::openModel(const QString &process)
{
    session().strParentProcess = process;
    RecordHandle &rs = session().rsProcess;
    rs.setIndex("process_name");
    rs.moveFirst();
    rs.seek("=", process);
    session().strCurrentDept = rs.noMatch() ? QStringLiteral("General Dept") : trimSpaces(rs.text("dept_title"));
    openDetailWindow(QStringLiteral("frmProcessModel"), {session().strCurrentDept, session().strParentProcess});
}

} // namespace zerv
