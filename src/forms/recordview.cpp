/*
 * Takes a window that shows one record through loading, browsing, editing and leaving. setRecord()
 * stores the key and belongs before the first show, since load() runs loadView() once. editView()
 * sets m_editing and opens the boxes; saveView() writes through writeView() and ends the edit when
 * that returns true. Deactivation, confirmLeave() and closing each test m_editing and
 * leaveQuestion() before they ask.
 */
#include "forms/recordview.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/fieldbinding.h"
#include "forms/formtext.h"
#include "forms/showmessage.h"
#include "forms/typedwork.h"
#include "forms/windowframe.h"
#include "forms/windowkeys.h"
#include "model/modelsession.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QShortcut>

namespace zerv {

RecordView::RecordView(const QString &tag, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(tag);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // The button is looked up when the key is pressed: a view without cmdEscape, or with it
    // disabled, ignores Escape.
    connect(escape, &QShortcut::activated, this, [this] {
        auto *b = findChild<QAbstractButton *>(QStringLiteral("cmdEscape"));
        if (b && b->isEnabled())
            closeWindow();
    });
    whenBroughtToFront(this, [this] {
        if (m_loaded)
            activated();
    });
}

void RecordView::setRecord(const QString &key, const QString &context)
{
    m_key = trimSpaces(key);
    m_context = trimSpaces(context);
}

void RecordView::load()
{
    if (m_loaded)
        return;
    // Set before loadView(), so a show or load() reached from inside the hook does not start a
    // second load.
    m_loaded = true;
    loadView();
    // Uses m_editing rather than false: a loadView() that has already begun the edit keeps its
    // boxes typeable.
    if (m_readOnlyOutsideEdit)
        setBoxesEditable(this, m_editing);
    ownWindowKeys();
}

bool RecordView::editView()
{
    if (m_editing || !session().isWritable())
        return false;
    // Asked while m_editing is still false, so a refusal leaves boxes and buttons as they were.
    if (!beginEdit())
        return false;
    m_editing = true;
    if (m_readOnlyOutsideEdit)
        setBoxesEditable(this, true);
    showEditButtons();
    return true;
}

bool RecordView::saveView()
{
    if (!m_editing || !checkTypedNumbers(this))
        return false;
    bool written = false;
    try {
        // Its questions are asked before its transaction, each run reading the record afresh.
        writeAskingFirst([&] { written = writeView(); });
    } catch (const DbError &e) {
        ShowInfo(e.message(), this);
        return false;
    }
    if (!written)
        return false;
    // Ends the edit before afterSave(), so that hook already finds isEditing() false.
    finishEdit();
    afterSave();
    return true;
}

void RecordView::finishEdit()
{
    m_editing = false;
    if (m_readOnlyOutsideEdit)
        setBoxesEditable(this, false);
    showBrowseButtons();
}

void RecordView::showBrowseButtons()
{
    SetBrowseMode(this);
}

void RecordView::showEditButtons()
{
    SetEditMode(this);
}

QString RecordView::leaveQuestion() const
{
    return QStringLiteral("Do you want to save amended data?");
}

CommandButton3D *RecordView::makeEscapeButton()
{
    auto *escape = new CommandButton3D(QStringLiteral("Close"), this);
    escape->setObjectName(QStringLiteral("cmdEscape"));
    escape->hide();
    connect(escape, &QPushButton::clicked, this, [this] { closeWindow(); });
    return escape;
}

void RecordView::closeWindow()
{
    closeChildWindow(this);
}

bool RecordView::askToSave()
{
    // The question box itself deactivates this window; the flag keeps deactivated() from asking a
    // second time meanwhile.
    m_asking = true;
    const bool yes = AskYesNo(leaveQuestion(), this);
    m_asking = false;
    return yes;
}

bool RecordView::confirmLeave()
{
    if (!m_editing || leaveQuestion().isEmpty())
        return true;
    // Yes passes on the result of saveView(), so a refused save holds the caller back.
    return askToSave() ? saveView() : true;
}

void RecordView::deactivated()
{
    // A box of the view's own (a question, the text editor) takes the focus without leaving it.
    if (!m_editing || m_asking || leaveQuestion().isEmpty() || !asksWhenLeft() || QApplication::activeModalWidget())
        return;
    if (askToSave())
        saveView();
}

void RecordView::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        load();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Acts on the loss of the active state alone; maximising or restoring an
                        // active frame passes by.
                        if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                            deactivated();
                    });
        }
    }
    QWidget::showEvent(event);
}

bool RecordView::event(QEvent *event)
{
    // Comes when the whole top-level window loses activation; a switch between child windows is
    // caught by the connection made in showEvent().
    if (event->type() == QEvent::WindowDeactivate)
        deactivated();
    return QWidget::event(event);
}

void RecordView::closeEvent(QCloseEvent *event)
{
    // Whatever closes it, typed work is asked about first; Cancel keeps the view and the text.
    if (m_editing && !leaveQuestion().isEmpty()
        && !askBeforeClosing(
            this, [this] { return saveView(); }, [] {}, leaveQuestion())) {
        // An ignored close also stops WA_DeleteOnClose from deleting the view.
        event->ignore();
        return;
    }
    // Answered No: the edit ends with the window, so its frame going away asks nothing again.
    m_editing = false;
    event->accept();
}

} // namespace zerv
