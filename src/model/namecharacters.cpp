#include "model/namecharacters.h"

namespace zerv {

QString ReplaceSpecialChars(QString &text)
{
    text.replace(',', " - ");
    text.replace('&', " and ");
    return text;
}

} // namespace zerv
