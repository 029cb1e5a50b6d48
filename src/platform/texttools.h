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

// A typed key with its blanks made plain spaces: tabs, no-break spaces and Unicode's other
// spaces read as " ", so that they trim as a space does and "Sales" with a no-break space after it
// is "Sales". Stores fold a key before they trim, check and write it.
QString foldKeySpaces(const QString &typed);

// Whether text is printable ASCII only (no tab, no line break): a name whose reader's key
// (readerKey) is its NOCASE form, trimmed, so that SQLite compares it as a reader does. The UTF-8
// form tells it from the stored bytes without decoding them.
bool isPrintableAscii(QStringView text);
bool isPrintableAscii(QByteArrayView utf8);
// Whether text is printable ASCII without two blanks side by side between its first and last
// non-blank: a name whose reader's key is its NOCASE form trimmed, which SQLite's NOCASE index
// finds.
bool isPlainName(QStringView text);
bool isPlainName(QByteArrayView utf8);

// Text as an input method gives it, its full-width forms (digits, letters, signs, separators, the
// ideographic space and the full-width currency signs) as the characters they stand for, one for
// one.
QString narrowForms(QString text);

// A name as a reader reads it, the form two names are one record's in: blanks folded as
// foldKeySpaces folds them, a run of blanks or a line break with the blanks around it read as one
// space, letter case
// folded in every script ("Straße" is "STRASSE"), composed and decomposed accents one, and
// compatibility forms (full-width letters, ligatures) read as the letters they show, tatweel (the
// Arabic stretch, U+0640) left out; spaces at either end cut. Two names are one when their keys are equal. SQLite's NOCASE knows none of this
// beyond ASCII: checks compare these keys themselves.
QString readerKey(const QString &name);
inline bool isSameKey(const QString &a, const QString &b)
{
    return readerKey(a) == readerKey(b);
}

// The form of text that SQLite's NOCASE collation compares: ASCII letters in lower case, every
// other character as it stands. Two texts are equal under NOCASE when these are equal.
QString noCaseKey(const QString &text);
// Appends that form of text to out, for keys made of several fields.
void appendNoCaseKey(QString &out, QStringView text);

// A path for a word-wrapped label: it breaks onto the next line after any folder separator, so a
// long one shows whole.
QString breakablePath(QString text);

} // namespace zerv
