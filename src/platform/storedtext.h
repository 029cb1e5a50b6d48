#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zerv {

// Text read straight from stored UTF-8 (RawQuery::bytes), for walks over thousands of rows.

// Stored text with blanks at either end cut, as trimSpaces cuts them.
QByteArrayView spacesCut(QByteArrayView utf8);

// The key two text fields match under as the model's NOCASE indexes match them (spaces at either
// end cut, ASCII letters in lower case), in UTF-8: made straight from stored bytes, without
// decoding them.
void appendNoCaseKeyUtf8(QByteArray &out, QByteArrayView utf8);
// The key of text, in UTF-8; plain ASCII text is keyed without a UTF-8 copy first.
QByteArray noCaseKeyUtf8(const QString &text);
void noCaseKeyUtf8(QByteArray &out, const QString &text);
// Text or stored bytes as the NOCASE indexes compare them with nothing cut (ASCII letters in
// lower case), in UTF-8, appended to out.
void appendNoCaseUtf8(QByteArray &out, QStringView text);
void appendNoCaseUtf8(QByteArray &out, QByteArrayView utf8);

// A name's reader's key (readerKey) in UTF-8 into out, made straight from the stored bytes for a
// plain name (isPlainName), whose key is its NOCASE key.
void readerKeyUtf8(QByteArray &out, QByteArrayView utf8);
void readerKeyUtf8(QByteArray &out, const QString &text);
// The same appended to out, for keys made of several fields.
void appendReaderKeyUtf8(QByteArray &out, QByteArrayView utf8);
void appendReaderKeyUtf8(QByteArray &out, const QString &text);

// appendNoCaseKey of the decoded text (no spaces cut), decoding only past plain ASCII.
void appendNoCaseKeyOfUtf8(QString &out, QByteArrayView utf8);

// Whether stored text breaks its line where a list shows it: a line feed, or U+2028.
bool breaksLine(QByteArrayView utf8);

// A stored record state: the usual letters shared rather than made per row.
QString recordStateText(QByteArrayView bytes);

} // namespace zerv
