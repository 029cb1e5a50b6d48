#pragma once

#include "forms/controls.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QWindow;

namespace zerv {

// The text editor: a larger window on a long-text box, for reading it or, while the caller's record
// is being edited, for editing it; F7 checks the spelling, F1 opens the help, Print prints it.
// In edit state the edited text is written back into the box when the editor closes: by Quit, its
// close box, Esc, or when another window of the program becomes active. The box keeps its text
// while the editor is open.
//
//     frmExpandText editor(this);
//     editor.SetData(m_editing, txtDescription);     // optional third argument: the caption
//     editor.exec();
//
// or once per box, at window load: InstallLongTextBox(txtDescription, [this] { return m_editing; });
class frmExpandText : public QDialog
{
    Q_OBJECT

public:
    explicit frmExpandText(QWidget *parent = nullptr);

    // boolEditState: the caller's edit flag; SentText: the source box (a QLineEdit, QPlainTextEdit
    // or QTextEdit); strTextTitle: the caption, trimmed ("Travonel text expansion utility" when none).
    void SetData(bool boolEditState, QWidget *SentText, const std::optional<QString> &strTextTitle = std::nullopt);
    bool editState() const { return m_editState; }

    void printText();
    void showHelp();
    void spellCheck();

    // Opens an editor on the box modally and returns when it has closed.
    static void ExpandTextBox(QWidget *box, bool editState, const std::optional<QString> &title = std::nullopt,
                              QWidget *parent = nullptr);

    QPlainTextEdit *txtSentText = nullptr;
    EnhancedButton *cmdLocate = nullptr;
    EnhancedButton *cmdQuit = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Another window of the program became active: the editor closes (its own dialogs keep it open).
    void focusWindowChanged(QWindow *window);

    QPointer<QWidget> m_source;
    bool m_editState = false;
    bool m_loaded = false;
    bool m_closed = false;
};

// Gives a long-text box the shared text tools: a double-click opens the text editor on it (in edit
// state while isEditing() says so), F7 checks its spelling while editing. title, when given,
// makes the editor's caption. waits false: the editor stays open beside the window instead of
// holding it up, until the user goes back to another window; it then puts the edited text back.
void InstallLongTextBox(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title = nullptr,
                        bool waits = true);
// The double-click alone, for a box whose F7 follows another state than the editor's (or has none).
void InstallTextEditor(QWidget *box, std::function<bool()> isEditing, std::function<QString()> title = nullptr,
                       bool waits = true);

} // namespace zerv
