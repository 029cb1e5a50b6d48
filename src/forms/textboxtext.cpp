/*
 * Reads, replaces and selects text in three kinds of box through one set of calls. A QLineEdit is
 * edited through its own selection, while the two document boxes share one path: a cursor is built
 * on the document, edits it, and is then given to the box so that caret and selection follow. A
 * widget of another kind reads as empty and is left alone by the edits.
 */
#include "forms/textboxtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace zerv {

namespace {

QTextDocument *documentOf(const QWidget *box)
{
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->document();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->document();
    return nullptr;
}

QTextCursor rangeCursor(QTextDocument *doc, int start, int length)
{
    QTextCursor cursor(doc);
    // characterCount includes the document's closing paragraph mark, so the last position is one
    // less. With "abc" the count is 4 and end is 3; start 2 and length 5 then select from 2 to 3.
    const int end = qMax(0, doc->characterCount() - 1);
    cursor.setPosition(qBound(0, start, end));
    cursor.setPosition(qBound(0, start + length, end), QTextCursor::KeepAnchor);
    return cursor;
}

void setBoxCursor(QWidget *box, const QTextCursor &cursor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setTextCursor(cursor);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setTextCursor(cursor);
}

} // namespace

bool isTextBox(const QWidget *box)
{
    return qobject_cast<const QLineEdit *>(box) || documentOf(box);
}

QString textBoxText(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return {};
}

bool textBoxReadOnly(const QWidget *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->isReadOnly();
    // A widget that is no text box counts as read-only.
    return true;
}

void replaceTextBoxText(QWidget *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        // Inserting over the selection keeps the undo history, which setText would clear.
        line->selectAll();
        line->insert(text);
        return;
    }
    if (QTextDocument *doc = documentOf(box)) {
        QTextCursor cursor(doc);
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        setBoxCursor(box, cursor);
    }
}

void replaceTextBoxRange(QWidget *box, int start, int length, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        // Start and length go to the line unclamped, unlike in rangeCursor, so start must lie
        // inside its text.
        line->setSelection(start, length);
        line->insert(text);
        return;
    }
    if (QTextDocument *doc = documentOf(box)) {
        QTextCursor cursor = rangeCursor(doc, start, length);
        cursor.insertText(text);
        setBoxCursor(box, cursor);
    }
}

void selectTextBoxRange(QWidget *box, int start, int length)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setSelection(start, length);
        return;
    }
    if (QTextDocument *doc = documentOf(box))
        setBoxCursor(box, rangeCursor(doc, start, length));
}

} // namespace zerv
