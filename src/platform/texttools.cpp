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
    if (text.size() <= length)
        return text; // fewer code units than the limit: fewer characters too
    return text.left(unitsOf(text, length));
}

QString noCaseKey(const QString &text)
{
    QString key;
    appendNoCaseKey(key, text);
    return key;
}

void appendNoCaseKey(QString &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    QChar *to = out.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *to++ = u >= u'A' && u <= u'Z' ? QChar(char16_t(u + (u'a' - u'A'))) : c;
    }
}

} // namespace zerv
