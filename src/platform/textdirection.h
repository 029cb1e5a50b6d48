#pragma once

#include <QString>

namespace zerv {

// text with each right-to-left run that stands among left-to-right words set apart by direction
// (FSI before it, PDI after it), so that a name set into a sentence or a printed line reads whole:
// its own digits, signs and brackets kept with it, and the sentence around it ordered as written.
// A run starts at a right-to-left letter or an Arabic digit and ends at the last such letter,
// digit, number or sign before the next left-to-right letter. A line without left-to-right
// letters is one right-to-left paragraph already and stays as it is; so does text without
// right-to-left letters, unchanged and uncopied.
QString isolatedByDirection(const QString &text);

} // namespace zerv
