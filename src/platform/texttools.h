#pragma once

#include <QString>

namespace zerv {

// Trimming as the stored data knows it: leading and trailing blanks only (tabs and line breaks
// stay), as SQLite's trim() does, so that C++ and SQL agree on which rows hold a name.
QString trimSpaces(const QString &text);
// The same cut without a copy.
QStringView spacesCut(const QString &text);

// The number of characters in text: a surrogate pair counts once, as SQLite's length() counts.
qsizetype characterCount(const QString &text);

// The first `length` characters of text; a character is never split in two.
QString cutTo(const QString &text, qsizetype length);

// Whether text holds half of a character without its other half (a lone UTF-16 surrogate).
bool hasLoneSurrogate(QStringView text);
// text without such halves: they have no encoding, and UTF-8 would carry them as "?".
QString wholeCharacters(const QString &text);

// The form of text that SQLite's NOCASE collation compares: ASCII letters in lower case, every
// other character as it stands. Two texts are equal under NOCASE when these are equal.
QString noCaseKey(const QString &text);
// Appends that form of text to out, for keys made of several fields.
void appendNoCaseKey(QString &out, QStringView text);

// A path for a word-wrapped label: it breaks onto the next line after any folder separator, so a
// long one shows whole.
QString breakablePath(QString text);

} // namespace zerv
