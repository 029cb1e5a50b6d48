#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// The perspectives as the score cards draw them: six fixed key words ("Economic" ... "Spare 2"),
// each drawn in its own symbol class ("KPI Economic" ... "Spare2").

// The symbol class of a key word; empty for any other word.
QString perspectiveSymbolClass(const QString &keyWord);
// The key word of a symbol class; empty for any other class.
QString perspectiveOfSymbolClass(const QString &symbolClass);

// The key word of a KPI's stored perspective: kpis.quadrant holds the perspective's title (older
// files its key word), so the key word is tried first, then the title (trimmed, letter case
// ignored). Empty when no perspective has it. Throws DbError.
QString GetPerspectiveKeyWord(const QVariant &quadrant);

} // namespace zerv
