/*
 * Checks the text of a box against the dictionary, on F7 through a correction dialog or during
 * typing through red underlines. SpellCheckTextBox opens the dialog, whose start() goes to the
 * first misspelt word; each button then acts on the session's current word and calls advance(),
 * which shows the next one or ends the dialog. The session is given the box's text once, at
 * construction, so a replacement has to be made in both the session and the box to keep their
 * positions in step.
 */
#include "forms/spellingdialog.h"

#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/messageseam.h"
#include "forms/showmessage.h"
#include "forms/textboxtext.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zerv {

namespace {

void reportUnexpectedError(QWidget *parent)
{
    ShowMessage(kAppKey, kAppTitle, Support::contactFault(), StyleInformation, parent);
}

// Watches one box and is its child, so it goes when the box goes. It asks isEditing at each press,
// not when it is installed; an empty function counts as not editing.
class SpellKeyFilter : public QObject
{
public:
    SpellKeyFilter(QWidget *box, std::function<bool()> isEditing)
        : QObject(box)
        , m_isEditing(std::move(isEditing))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F7) {
            if (m_isEditing && m_isEditing()) {
                auto *box = static_cast<QWidget *>(watched);
                SpellCheckTextBox(box, box->window());
            }
            // F7 is used up even when no check runs, so neither the box nor its parents get to see
            // it.
            return true;
        }
        return false;
    }

private:
    std::function<bool()> m_isEditing;
};

// Keeps only a reference to the checker, which must therefore outlive the document this object
// belongs to.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    SpellHighlighter(QTextDocument *document, const SpellChecker &checker)
        : QSyntaxHighlighter(document)
        , m_checker(checker)
    {
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(Qt::red);
    }

protected:
    // Qt hands over one block at a time, so word positions count from the start of that block. The
    // underline is a display format only: the document's text and its own formats stay as they
    // are.
    void highlightBlock(const QString &text) override
    {
        for (const SpellChecker::Word &w : SpellChecker::words(text)) {
            if (!m_checker.isCorrect(w.text))
                setFormat(w.start, w.length, m_format);
        }
    }

private:
    const SpellChecker &m_checker;
    QTextCharFormat m_format;
};

} // namespace

// The box is held by a guarded pointer that turns null if the box is destroyed while the dialog is
// open; the places that write to it or select in it test for that.
SpellingDialog::SpellingDialog(QWidget *textBox, const SpellChecker &checker, QWidget *parent)
    : QDialog(parent)
    , m_box(textBox)
    , m_session(checker, textBoxText(textBox))
{
    setWindowTitle(tr("Spelling"));
    setModal(true);

    txtNotInDictionary = new QLineEdit(this);
    txtNotInDictionary->setReadOnly(true);
    txtChangeTo = new QLineEdit(this);
    lstSuggestions = new QListWidget(this);
    cmdReplace = new QPushButton(tr("&Replace"), this);
    cmdIgnore = new QPushButton(tr("&Ignore"), this);
    cmdIgnoreAll = new QPushButton(tr("Ignore &All"), this);
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdReplace->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0);
    grid->addWidget(txtNotInDictionary, 0, 1);
    grid->addWidget(new QLabel(tr("Change to:"), this), 1, 0);
    grid->addWidget(txtChangeTo, 1, 1);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(lstSuggestions, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdIgnore);
    buttons->addWidget(cmdIgnoreAll);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 0, 2, 3, 1);
    setLayout(grid);

    // A chosen suggestion only fills "Change to", where it can still be edited. replaceWord reads
    // that field and never the list, so a picked word and a typed one take the same path.
    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, &SpellingDialog::replaceWord);
    takeRowsByKeys(lstSuggestions);
    connect(cmdReplace, &QPushButton::clicked, this, &SpellingDialog::replaceWord);
    connect(cmdIgnore, &QPushButton::clicked, this, &SpellingDialog::ignoreWord);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &SpellingDialog::ignoreAllWords);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before exec(), because the constructor leaves the fields empty and the session before
// its first word.
bool SpellingDialog::start()
{
    advance();
    return m_session.atWord();
}

QStringList SpellingDialog::currentSuggestions() const
{
    QStringList result;
    for (int i = 0; i < lstSuggestions->count(); ++i)
        result.append(lstSuggestions->item(i)->text());
    return result;
}

void SpellingDialog::replaceWord()
{
    if (!m_session.atWord())
        return;
    // Place and length are read before the replacement, as the box still holds the old word there
    // while the session moves on.
    const int start = m_session.start();
    const int length = m_session.length();
    const QString with = txtChangeTo->text();
    const int before = m_session.corrections();
    m_session.replace(with);
    // A higher count shows that the session took the replacement. Only then is the box written, so
    // the box, the session and the reported number agree.
    if (m_session.corrections() != before && m_box)
        replaceTextBoxRange(m_box, start, length, with);
    advance();
}

void SpellingDialog::ignoreWord()
{
    m_session.ignore();
    advance();
}

void SpellingDialog::ignoreAllWords()
{
    m_session.ignoreAll();
    advance();
}

// Also runs from start(), before the dialog is on screen. There is nothing to close then, so only
// the result is set; accept() would also send the dialog's finished signals.
void SpellingDialog::advance()
{
    if (m_session.next())
        showCurrent();
    else if (isVisible())
        accept();
    else
        setResult(QDialog::Accepted);
}

void SpellingDialog::showCurrent()
{
    txtNotInDictionary->setText(m_session.word());
    lstSuggestions->clear();
    // Selecting row 0 fills "Change to" through the list's signal. Without suggestions no row gets
    // selected, so the misspelt word itself is put there to be edited.
    lstSuggestions->addItems(m_session.suggestions());
    if (lstSuggestions->count() > 0)
        lstSuggestions->setCurrentRow(0);
    else
        txtChangeTo->setText(m_session.word());
    if (m_box)
        selectTextBoxRange(m_box, m_session.start(), m_session.length());
}

int SpellCheckTextBox(QWidget *textBox, QWidget *parent)
{
    if (!textBox || !isTextBox(textBox))
        return 0;
    // Blank boxes are turned away before the dictionary is looked at, so F7 in an empty box never
    // reports a missing one.
    const QString trimmed = trimSpaces(textBoxText(textBox));
    if (trimmed.isEmpty() || trimmed == "?")
        return 0;
    SpellChecker &checker = SpellChecker::instance();
    if (!checker.isAvailable()) {
        reportUnexpectedError(parent);
        return 0;
    }
    SpellingDialog dialog(textBox, checker, parent);
    // A box without misspelt words opens no dialog and, with no corrections, gives no closing
    // message either.
    if (dialog.start())
        dialog.exec();
    // Read however the dialog ended: after two replacements and then Close, both stay in the box
    // and the message says 2.
    const int corrections = dialog.corrections();
    if (corrections > 0)
        messageBox("Travonel", QString("Spell check complete! %1 errors were corrected!").arg(corrections),
                   MessageButtons::Ok, MessageIcon::Information, parent);
    return corrections;
}

void InstallSpellCheckKey(QWidget *textBox, std::function<bool()> isEditing)
{
    if (textBox)
        textBox->installEventFilter(new SpellKeyFilter(textBox, std::move(isEditing)));
}

bool InstallSpellAsYouType(QWidget *textBox)
{
    QTextDocument *document = nullptr;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        document = plain->document();
    else if (auto *rich = qobject_cast<QTextEdit *>(textBox))
        document = rich->document();
    const SpellChecker &checker = SpellChecker::instance();
    if (!document || !checker.isAvailable())
        return false;
    // The highlighter is a child of the document. It is found here on a second call, which adds no
    // other one and still returns true, and it is deleted with the document.
    if (!document->findChild<SpellHighlighter *>())
        new SpellHighlighter(document, checker);
    return true;
}

} // namespace zerv
