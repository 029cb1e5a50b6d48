/*
 * Opens a larger editor on a text box that belongs to another window. SetData copies the box's
 * text in, and done writes it back; Quit, Esc, the close box and a change of active window all end
 * in done, where m_closed lets the saving run once. The two install functions put an event filter
 * on a box, so that a double-click builds an editor, either run modally or shown beside the window
 * and deleted when it closes.
 */
#include "forms/expandtext.h"

#include "forms/buttonmodes.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/spellingdialog.h"
#include "forms/textboxtext.h"
#include "forms/windowframe.h"
#include "platform/systeminfo.h"
#include "platform/textprinter.h"
#include "platform/texttools.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace zerv {

namespace {

// Opens the editor on a double-click in a long-text box.
class ExpandOnDoubleClick : public QObject
{
public:
    // The box is the filter's parent and deletes it, so a plain pointer to the box is enough.
    ExpandOnDoubleClick(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title, bool waits)
        : QObject(box)
        , m_box(box)
        , m_isEditing(std::move(isEditing))
        , m_title(std::move(title))
        , m_waits(waits)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        std::optional<QString> title;
        // Without a title function the title stays unset and SetData uses its default caption; a
        // function that returns empty text gives an empty caption instead.
        if (m_title)
            title = m_title();
        // Asked at each double-click, not at installation; the answer then holds for as long as
        // that editor is open.
        const bool editing = m_isEditing && m_isEditing();
        if (m_waits) {
            frmExpandText::ExpandTextBox(m_box, editing, title, m_box->window());
        } else {
            // show() returns at once, so this editor has to live on the heap; done() on a dialog
            // with WA_DeleteOnClose deletes it.
            auto *editor = new frmExpandText(m_box->window());
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->setModal(false);
            editor->SetData(editing, m_box, title);
            editor->show();
        }
        // Swallowed, so the box does not also select the word under the mouse.
        return true;
    }

private:
    QWidget *m_box;
    std::function<bool()> m_isEditing;
    std::function<QString()> m_title;
    bool m_waits;
};

} // namespace

frmExpandText::frmExpandText(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmExpandText");
    setFormTag(this, "frmExpandText");
    setFixedBorder(this);
    resize(6585 / 15, 5715 / 15);

    txtSentText = new QPlainTextEdit(this);
    txtSentText->setObjectName("txtSentText");
    txtSentText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    followTextDirection(txtSentText);
    QPalette palette = txtSentText->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    txtSentText->setPalette(palette);

    cmdLocate = makeButton("cmdLocate", "&Print", this);
    cmdQuit = makeButton("cmdQuit", "&Quit", this);
    for (QPushButton *button : {cmdLocate, cmdQuit}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        button->setAutoDefault(false);
        button->setFixedSize(975 / 15, 375 / 15);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdLocate);
    buttons->addStretch();
    buttons->addWidget(cmdQuit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(txtSentText, 1);
    layout->addLayout(buttons);

    // Quit accepts and Esc rejects, but done() writes the text back without looking at the result,
    // so there is no way out that drops the edits.
    connect(cmdQuit, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdLocate, &QPushButton::clicked, this, &frmExpandText::printText);
    for (QWidget *w :
         {static_cast<QWidget *>(txtSentText), static_cast<QWidget *>(cmdLocate), static_cast<QWidget *>(cmdQuit)})
        w->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmExpandText::focusWindowChanged);
}

void frmExpandText::focusWindowChanged(QWindow *window)
{
    // No window of the program active (another program has the focus): the editor stays.
    if (!window || m_closed || !isVisible())
        return;
    // A message box over the spelling dialog over this editor reaches the editor's own window at
    // the third step, so the editor stays open.
    const QWindow *own = windowHandle();
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == own)
            return; // the editor itself, or one of its dialogs (spelling, print, messages)
    }
    // Closed once the activation is over, as if by Quit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This runs later, when Quit may already have closed the editor. As `this` is the
            // context object, the call is dropped once the editor is deleted.
            if (!m_closed)
                accept();
        },
        Qt::QueuedConnection);
}

void frmExpandText::SetData(bool boolEditState, QWidget *SentText, const std::optional<QString> &strTextTitle)
{
    // Once per editor: a later SetData changes the box and the text but leaves the window where it
    // is. done() saves a position only when this has run.
    if (!m_loaded) {
        m_loaded = true;
        RestoreFormPosition(this);
        SetBrowseMode(this);
        ApplyScreenSettings(this);
    }
    // Held in a QPointer: if the box is destroyed while the editor is open, this turns null and
    // done() writes nothing.
    m_source = SentText;
    m_editState = boolEditState;
    txtSentText->setPlainText(textBoxText(SentText));
    setWindowTitle(strTextTitle ? trimSpaces(*strTextTitle) : QStringLiteral("Travonel text expansion utility"));
    // What is typed here reaches the box only in edit state, so in browse state nothing may be typed.
    txtSentText->setReadOnly(!m_editState);
}

void frmExpandText::done(int result)
{
    // Set before the saving and before QDialog::done hides the window, so the change of focus that
    // follows finds the editor closed and asks for no second close.
    if (!m_closed) {
        m_closed = true;
        if (m_loaded)
            SaveFormPosition(this);
        // Written straight into the box: the clipboard is left alone, and the box never goes empty.
        if (m_editState && m_source) {
            // Compared with what the box holds now; an equal text is not written, so merely
            // looking does not touch the box.
            const QString edited = txtSentText->toPlainText();
            if (edited != textBoxText(m_source))
                replaceTextBoxText(m_source, edited);
        }
    }
    QDialog::done(result);
}

bool frmExpandText::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1) {
            showHelp();
            return true;
        }
        if (key == Qt::Key_F7 && watched == txtSentText) {
            spellCheck();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmExpandText::spellCheck()
{
    // In any state: in browse state the corrections stay in the editor.
    SpellCheckTextBox(txtSentText, this);
}

void frmExpandText::showHelp()
{
    const QString path = QDir(programFolder()).filePath("help/tnappraisal.chm");
    // Without the help file F1 does nothing, though the key press is still used up.
    if (FileExists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void frmExpandText::printText()
{
    // Prints what stands in the editor, including edits that the box does not have yet.
    TextPrinter(trimSpaces(windowTitle()), trimSpaces(txtSentText->toPlainText())).printWithDialog(this);
}

void frmExpandText::ExpandTextBox(QWidget *box, bool editState, const std::optional<QString> &title, QWidget *parent)
{
    if (!box || !isTextBox(box))
        return;
    frmExpandText editor(parent);
    editor.SetData(editState, box, title);
    // Returns after done() has run, so the caller finds the edited text already in the box.
    editor.exec();
}

void InstallTextEditor(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title, bool waits)
{
    if (!box || !isTextBox(box))
        return;
    // Scrolling boxes take their mouse events in the viewport.
    QWidget *mouseTarget = box;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        mouseTarget = area->viewport();
    // Installed twice on one box, the later filter runs first and, by returning true, keeps the
    // earlier one from opening a second editor.
    mouseTarget->installEventFilter(new ExpandOnDoubleClick(box, std::move(isEditing), std::move(title), waits));
}

void InstallLongTextBox(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title, bool waits)
{
    if (!box || !isTextBox(box))
        return;
    // isEditing is copied here because the next call still needs it; only that last use may move
    // it.
    InstallTextEditor(box, isEditing, std::move(title), waits);
    InstallSpellCheckKey(box, std::move(isEditing));
}

} // namespace zerv
