/*
 * Rewrites a name in place, so "A,B&C" becomes "A - B and C".
 */
#include "model/namecharacters.h"

namespace zerv {

QString ReplaceSpecialChars(QString &text)
{
    if (!text.contains(u',') && !text.contains(u'&'))
        return text;
    text.replace(',', " - ");
    text.replace('&', " and ");
    return text;
}

} // namespace zerv
