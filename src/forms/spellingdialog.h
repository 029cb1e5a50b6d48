#pragma once

#include "platform/spelling.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zerv {

// The correction dialog: walks the misspelt words of a text box, offers the dictionary's
// suggestions and writes each replacement into the box in place.
class SpellingDialog : public QDialog
{
    Q_OBJECT

public:
    SpellingDialog(QWidget *textBox, const SpellChecker &checker, QWidget *parent = nullptr);

    // Finds the first misspelt word; false when the box has none (the dialog need not be shown).
    bool start();
    int corrections() const { return m_session.corrections(); }
    QString currentWord() const { return m_session.word(); }
    QStringList currentSuggestions() const;

    QLineEdit *txtNotInDictionary = nullptr;
    QLineEdit *txtChangeTo = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdIgnore = nullptr;
    QPushButton *cmdIgnoreAll = nullptr;
    QPushButton *cmdClose = nullptr;

public slots:
    void replaceWord();
    void ignoreWord();
    void ignoreAllWords();

private:
    void advance();
    void showCurrent();

    QPointer<QWidget> m_box;
    SpellingSession m_session;
};

// The F7 check of a text box as every window runs it: nothing for an empty box or the placeholder
// "?"; otherwise the correction dialog over the box and, when anything was corrected,
// "Spell check complete! <n> errors were corrected!". Returns the number of corrections.
int SpellCheckTextBox(QWidget *textBox, QWidget *parent = nullptr);

// F7 (with or without Shift, Ctrl or Alt) in the box runs SpellCheckTextBox while isEditing()
// is true; in any other state the key does nothing.
void InstallSpellCheckKey(QWidget *textBox, std::function<bool()> isEditing);

// Checking as one types (the setting "As You Type" of section Spell): underlines the misspelt words
// of a multi-line box (QPlainTextEdit or QTextEdit) as they are typed. False for other boxes, or
// when no dictionary could be loaded.
bool InstallSpellAsYouType(QWidget *textBox);

} // namespace zerv
