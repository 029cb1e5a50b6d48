#include "platform/texttools.h"

namespace zerv {

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The length in code units of the first `characters` characters.
static qsizetype unitsOf(const QString &text, qsizetype characters)
{
    qsizetype units = 0;
    for (qsizetype seen = 0; seen < characters && units < text.size(); ++seen) {
        if (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate())
            units += 2;
        else
            ++units;
    }
    return units;
}

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString cutTo(const QString &text, qsizetype length)
{
    if (length <= 0)
        return QString();
    return text.left(unitsOf(text, length));
}

QString noCaseKey(const QString &text)
{
    QString key = text;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            key[i] = QChar(c + (u'a' - u'A'));
    }
    return key;
}

} // namespace zerv
