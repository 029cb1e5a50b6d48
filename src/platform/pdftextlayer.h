#pragma once

#include <QString>

namespace zerv {

// What a glyph named by c reads as where c is only the form a font draws another character with:
// a Kangxi radical its ideograph (⼯ for 工), an Arabic letter's joined form the letter, a ligature
// its letters. Empty where c reads as it is.
QString readingOf(char32_t c);

// The PDF writer names each glyph by the lowest character the font draws with it, so that a kanji
// sharing its glyph with a radical searches as the radical. Names each such glyph of a PDF file
// the program wrote by what it reads as, in an update appended to the file. False when the file
// could not be read or the update not written; a file laid out otherwise than expected is left as
// it is.
bool mendPdfTextLayer(const QString &path);

} // namespace zerv
