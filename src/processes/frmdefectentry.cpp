/*
 * Drives the two windows in which one defect opportunity of a process is added, or edited, moved
 * to the parent process or deleted. SetData names the row, the first show loads it, and browse and
 * setEntering decide which buttons can be pressed. A save collects the boxes through typed, hands
 * the entry to ProcessMeasureStore inside tryWrite, and tryWrite then raises
 * DefectChanges::written so that open lists can refill. The ShownBoxes members hold what the
 * window last put in the boxes; comparing against them tells typed text from filled text, so they
 * are taken again when the stored row is shown.
 */
#include "processes/frmdefectentry.h"

#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/recordtarget.h"
#include "forms/showmessage.h"
#include "forms/windowframe.h"
#include "forms/windowregistry.h"
#include "model/modelsession.h"
#include "platform/dberror.h"
#include "platform/supportline.h"
#include "platform/texttools.h"
#include "processes/processstore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

const QString kTitle = QStringLiteral("The Travonel");
const QString kPlaceholder = QStringLiteral("?");

void note(QWidget *parent, const QString &text)
{
    messageBox(kTitle, text, MessageButtons::Ok, MessageIcon::Information, parent);
}

} // namespace

// One object for the whole program, made on the first call. Writers emit through it and lists
// connect to it, so neither side has to know the other's windows.
DefectChanges &DefectChanges::hub()
{
    static DefectChanges changes;
    return changes;
}

// cmdAdd stays null here because the two windows give it different captions. Each derived
// constructor has to make it before setEntering runs, which uses it without a test.
DefectEntryWindow::DefectEntryWindow(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    txtDefectTitle = makeLineEdit(QStringLiteral("txtDefectTitle"), TitleWidth);
    txtDefectNotes = makeMemo(QStringLiteral("txtDefectNotes"));
    pvnAnticipatedDefects = makeNumberBox(QStringLiteral("pvnAnticipatedDefects"), 0, 1e12, 2);
    pvnActualDefects = makeNumberBox(QStringLiteral("pvnActualDefects"), 0, 1e12, 2);
    for (QWidget *box : {static_cast<QWidget *>(txtDefectTitle), static_cast<QWidget *>(txtDefectNotes)})
        box->setStyleSheet(QStringLiteral("color: darkblue"));
    txtDefectTitle->installEventFilter(this);
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdQuit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("Close"), this);
    // This handler serves the add window as it stands. The edit window connects a second one to
    // the same button; Qt runs them in the order of connection, so its browse has the last word on
    // which buttons show.
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] { setEntering(false); });
    connect(cmdQuit, &QAbstractButton::clicked, this, [this] { closeChildWindow(this); });
}

// Called from the derived constructors, once their own buttons exist. The stretch goes in just
// ahead of cmdQuit, which pushes Close to the right edge and leaves the other buttons together on
// the left.
void DefectEntryWindow::buildLayout(const QList<QWidget *> &buttons)
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Defect Title"), txtDefectTitle);
    form->addRow(QStringLiteral("Notes"), txtDefectNotes);
    form->addRow(QStringLiteral("Anticipated Defect Rate Over Process Reporting Period"), pvnAnticipatedDefects);
    form->addRow(QStringLiteral("Actual Defect Rate Over Process Reporting Period"), pvnActualDefects);
    auto *row = new QHBoxLayout;
    for (QWidget *button : buttons) {
        if (button == cmdQuit)
            row->addStretch(1);
        row->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(row);
    setStyleSheet(QStringLiteral("DefectEntryWindow { background: lightgrey; }"));
}

// The values are given by position, so their order has to stay that of DefectEntry's fields:
// title, notes, anticipated, actual. The title is not trimmed here; callers trim it where they
// look it up or name it in a message.
DefectEntry DefectEntryWindow::typed() const
{
    return {txtDefectTitle->text(), txtDefectNotes->text(), pvnAnticipatedDefects->value(), pvnActualDefects->value()};
}

void DefectEntryWindow::showEntry(const DefectEntry &entry)
{
    txtDefectTitle->setText(entry.title);
    txtDefectNotes->setText(entry.notes);
    pvnAnticipatedDefects->setValue(entry.anticipated);
    pvnActualDefects->setValue(entry.actual);
}

QList<QWidget *> DefectEntryWindow::boxes() const
{
    return {txtDefectTitle, txtDefectNotes, pvnAnticipatedDefects, pvnActualDefects};
}

// The boxes take typing in either state; the buttons decide what is written.
void DefectEntryWindow::setEntering(bool entering)
{
    m_entering = entering;
    cmdAdd->setVisible(!entering);
    cmdSave->setVisible(entering);
    cmdCancel->setVisible(entering);
}

// False means the write threw and the user has been told. True means only that nothing was thrown:
// a title already held also comes back as true, so callers test the DefectResult their lambda
// filled in as well.
bool DefectEntryWindow::tryWrite(const std::function<void()> &write)
{
    try {
        write();
    } catch (const DbError &e) {
        setDefaultMousePointer();
        ShowInfo(e.message(), this);
        return false;
    } catch (const std::exception &) {
        setDefaultMousePointer();
        ShowInfo(Support::contactFault(), this);
        return false;
    }
    // Raised after the write has returned, so a list that reads again in its slot finds the new
    // state. Nothing is raised when the write threw.
    emit DefectChanges::hub().written();
    return true;
}

// A title at its limit takes no more typing; the note says why and the notes box takes the focus.
bool DefectEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only typing during an entry is held back. Backspace and the control keys carry no printable
    // text and pass, and so does a key that replaces selected text. With 69 characters one more is
    // let in; with 70 the key is swallowed by returning true. Spaces trimmed from the title do not
    // count.
    if (watched == txtDefectTitle && event->type() == QEvent::KeyPress && m_entering) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Delete && !key->text().isEmpty() && key->text().at(0).isPrint()
            && txtDefectTitle->selectedText().isEmpty()
            && characterCount(trimSpaces(txtDefectTitle->text())) >= TitleWidth) {
            // The figure in this text is written out and has to be changed together with
            // TitleWidth.
            ShowInfo(QStringLiteral("Defect titles can be a maximum of 70 characters!"), this);
            txtDefectNotes->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmAddDefect::frmAddDefect(QWidget *parent)
    : DefectEntryWindow(QStringLiteral("frmAddDefect"), parent)
{
    setFixedBorder(this);
    cmdAdd = makeButton(QStringLiteral("cmdAdd"), QStringLiteral("Add"), this);
    // Save stands in Add's place while a defect is added.
    buildLayout({sharedButtonPlace(cmdAdd, cmdSave), cmdCancel, cmdQuit});
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { add(); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { save(); });
}

void frmAddDefect::SetData(const QString &strProcess)
{
    m_process = trimSpaces(strProcess);
}

// Reads m_process, so SetData has to come before the window is first shown. The boxes are
// remembered last, as the state that add compares with.
void frmAddDefect::load()
{
    m_loaded = true;
    setWindowTitle("Add Defect: " + m_process);
    setEntering(false);
    browse();
    rememberShown();
}

void frmAddDefect::rememberShown()
{
    m_shown.forget();
    for (QWidget *box : boxes())
        m_shown.remember(box);
}

void frmAddDefect::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

// Add only for a process on file and a model that may be changed.
void frmAddDefect::browse()
{
    // setEntering(false) makes Add visible without conditions, so the test on the next line has to
    // follow it.
    setEntering(false);
    cmdAdd->setVisible(session().isWritable() && ProcessStore::findProcess(m_process) > 0);
}

// A new entry: the boxes the user has not typed in since the window last filled them take their
// placeholders; what was typed stays.
void frmAddDefect::add()
{
    m_placeholders.forget();
    if (!m_shown.changed(txtDefectTitle))
        txtDefectTitle->setText(kPlaceholder);
    if (!m_shown.changed(txtDefectNotes)) {
        txtDefectNotes->setText(kPlaceholder);
        m_placeholders.remember(txtDefectNotes);
    }
    // A rate the user filled in before pressing Add is kept; an untouched one starts from 0.
    for (NumberBox *number : {pvnAnticipatedDefects, pvnActualDefects}) {
        if (!m_shown.changed(number))
            number->setValue(0);
    }
    setEntering(true);
}

void frmAddDefect::save()
{
    if (!checkTypedNumbers(this))
        return;
    DefectEntry entry = typed();
    // Notes left on the placeholder are no notes.
    if (!m_placeholders.changed(txtDefectNotes))
        entry.notes.clear();
    DefectResult result = DefectResult::Done;
    if (!tryWrite([&] { result = ProcessMeasureStore::addDefect(m_process, entry); }))
        return;
    if (result == DefectResult::TitleHeld)
        note(this, entry.title + " is already onffile as a defect for " + m_process + "!");
    // Entry ends here for a held title too. Since rememberShown is then not reached, the typed
    // title still differs from the last fill, and the next Add leaves it in its box.
    browse();
    if (result != DefectResult::Done)
        return;
    // The boxes show what was stored (notes left on the placeholder are none).
    try {
        // Read back by the trimmed title. Should this reading fail, the write has already gone
        // through, so nothing is told and the boxes keep the typed values.
        if (const std::optional<DefectEntry> stored = ProcessMeasureStore::readDefect(m_process,
                                                                                      trimSpaces(entry.title)))
            showEntry(*stored);
    } catch (const std::exception &) {
    }
    rememberShown();
}

frmEditDefect::frmEditDefect(QWidget *parent)
    : DefectEntryWindow(QStringLiteral("frmEditDefect"), parent)
{
    setFixedBorder(this);
    cmdFMEA = makeButton(QStringLiteral("cmdFMEA"), QStringLiteral("FMEA"), this);
    cmdElevate = makeButton(QStringLiteral("cmdElevate"), QStringLiteral("Elevate"), this);
    // The base class knows this button as cmdAdd, which lets setEntering swap it with Save; in
    // this window it starts an edit.
    cmdAdd = makeButton(QStringLiteral("cmdAdd"), QStringLiteral("Edit"), this);
    cmdDelete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete"), this);
    // Save stands in Edit's place and Cancel in Delete's while the defect is edited.
    buildLayout(
        {cmdFMEA, cmdElevate, sharedButtonPlace(cmdAdd, cmdSave), sharedButtonPlace(cmdDelete, cmdCancel), cmdQuit});
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(cmdSave, &QAbstractButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QAbstractButton::clicked, this, [this] {
        browse();
        showStored(); // what another user saved meanwhile shows now
    });
    connect(cmdDelete, &QAbstractButton::clicked, this, [this] { remove(); });
    connect(cmdElevate, &QAbstractButton::clicked, this, [this] { elevate(); });
    connect(cmdFMEA, &QAbstractButton::clicked, this, [this] { fmea(); });
}

void frmEditDefect::SetData(const QString &strProcess, const QString &strDefect)
{
    m_process = trimSpaces(strProcess);
    m_defect = trimSpaces(strDefect);
}

void frmEditDefect::load()
{
    m_loaded = true;
    setWindowTitle("Edit Defect: " + m_process);
    browse();
    showStored();
}

// m_shown, the boxes and m_shownBoxes are set together, because toWrite replaces an untouched box
// with the value in m_shown. When no row is found the boxes keep their content and m_shown is
// empty. A read that throws leaves m_shown as it was.
void frmEditDefect::showStored()
{
    try {
        m_shown = ProcessMeasureStore::readDefect(m_process, m_defect);
        if (m_shown)
            showEntry(*m_shown);
        m_shownBoxes.forget();
        for (QWidget *box : boxes())
            m_shownBoxes.remember(box);
    } catch (const std::exception &) {
        ShowInfo(Support::contactFault(), this);
    }
}

void frmEditDefect::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QWidget::showEvent(event);
}

void frmEditDefect::browse()
{
    setEntering(false);
    const bool writable = session().isWritable();
    cmdAdd->setVisible(writable && ProcessStore::findProcess(m_process) > 0);
    cmdDelete->setVisible(writable);
    cmdElevate->setVisible(writable);
}

void frmEditDefect::edit()
{
    // The edit starts from the row as it stands, should another user have changed it; what the
    // user has typed already stays.
    const DefectEntry before = typed();
    // These four answers have to be taken before showStored, which refills the boxes and remembers
    // them anew. If the user typed a title and someone else changed the notes, the typed title is
    // put back and the new notes are shown. The title then differs from the remembered one, so
    // toWrite takes it as typed.
    const bool title = m_shownBoxes.changed(txtDefectTitle);
    const bool notes = m_shownBoxes.changed(txtDefectNotes);
    const bool anticipated = m_shownBoxes.changed(pvnAnticipatedDefects);
    const bool actual = m_shownBoxes.changed(pvnActualDefects);
    showStored();
    if (title)
        txtDefectTitle->setText(before.title);
    if (notes)
        txtDefectNotes->setText(before.notes);
    if (anticipated)
        pvnAnticipatedDefects->setValue(before.anticipated);
    if (actual)
        pvnActualDefects->setValue(before.actual);
    m_entering = true;
    setEntering(true);
    // setEntering knows nothing of Delete, whose place Cancel takes while editing.
    cmdDelete->setVisible(false);
}

DefectEntry frmEditDefect::toWrite() const
{
    DefectEntry entry = typed();
    // A box left alone hands back the row's own value (a figure the box rounds is not rewritten).
    if (m_shown) {
        if (!m_shownBoxes.changed(txtDefectTitle))
            entry.title = m_shown->title;
        if (!m_shownBoxes.changed(txtDefectNotes))
            entry.notes = m_shown->notes;
        if (!m_shownBoxes.changed(pvnAnticipatedDefects))
            entry.anticipated = m_shown->anticipated;
        if (!m_shownBoxes.changed(pvnActualDefects))
            entry.actual = m_shown->actual;
    }
    return entry;
}

void frmEditDefect::save()
{
    if (!checkTypedNumbers(this))
        return;
    const DefectEntry entry = toWrite();
    DefectResult result = DefectResult::Done;
    if (!tryWrite([&] { result = ProcessMeasureStore::saveDefect(m_process, m_defect, entry, m_shown); }))
        return;
    if (result == DefectResult::TitleHeld) {
        note(this, trimSpaces(entry.title) + " is already onffile as a defect for " + m_process + "!");
        return; // stays in entry with the typed text
    }
    browse();
    if (result == DefectResult::Done) {
        // The row now goes by its new title, so m_defect has to follow before showStored looks the
        // row up by it.
        m_defect = trimSpaces(entry.title);
        showStored();
    }
}

void frmEditDefect::remove()
{
    if (!AskYesNo(QStringLiteral("Are you sure you want to delete displayed data?"), this))
        return;
    // A failed delete leaves the window open. After a good one tryWrite has raised the signal
    // before the window closes.
    if (tryWrite([this] { ProcessMeasureStore::deleteDefect(m_process, m_defect); }))
        closeChildWindow(this);
}

void frmEditDefect::elevate()
{
    if (messageBox(kTitle,
                   "Are you sure you want to move this defect opportunity to the " + m_process + " parent process?",
                   MessageButtons::YesNo, MessageIcon::Question, this)
        != AnswerYes)
        return;
    // Elevate works outside an edit too, and what has been typed but not saved goes along with the
    // move.
    const DefectEntry entry = toWrite();
    DefectResult result = DefectResult::Done;
    if (!tryWrite([&] { result = ProcessMeasureStore::elevateDefect(m_process, entry, m_shown); }))
        return;
    if (result == DefectResult::TitleHeld) {
        note(this, "The parent process already holds the defect " + trimSpaces(entry.title) + "!");
        return;
    }
    if (result == DefectResult::Done)
        closeChildWindow(this);
}

void frmEditDefect::fmea()
{
    try {
        if (QWidget *window = WindowRegistry::newWindow(QStringLiteral("frmProcessFMEA"))) {
            // The record is handed over before the window is shown, the order that the windows in
            // this file also need, since they load on their first show.
            if (auto *target = dynamic_cast<RecordTarget *>(window))
                target->setRecord(m_process, m_defect);
            WindowRegistry::showWindow(window);
        }
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

} // namespace zerv
