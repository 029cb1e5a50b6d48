#pragma once

#include <QString>

class QWidget;

namespace zerv {

// The text boxes the shared text tools work on: QLineEdit, QPlainTextEdit and QTextEdit.
// Positions are character offsets into the box's plain text.
bool isTextBox(const QWidget *box);
QString textBoxText(const QWidget *box);
bool textBoxReadOnly(const QWidget *box);

// Replaces the box's whole text as a user's paste would: the box's undo and change
// notifications (textEdited / textChanged) run.
void replaceTextBoxText(QWidget *box, const QString &text);
// Replaces the characters [start, start + length) in the same way.
void replaceTextBoxRange(QWidget *box, int start, int length, const QString &text);
// Selects [start, start + length) so that the user sees the word being discussed.
void selectTextBoxRange(QWidget *box, int start, int length);

} // namespace zerv
