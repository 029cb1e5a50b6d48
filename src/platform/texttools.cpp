#include "platform/texttools.h"

#include "platform/asciilower.h"

#include <cstring>

namespace zerv {

QStringView spacesCut(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return QStringView(text).sliced(begin, end - begin);
}

QString trimSpaces(const QString &text)
{
    // Most texts have nothing to cut: they are shared, not copied.
    const QStringView cut = spacesCut(text);
    return cut.size() == text.size() ? text : cut.toString();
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

bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isLowSurrogate() || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
            return true;
        ++i;
    }
    return false;
}

QString wholeCharacters(const QString &text)
{
    if (!hasLoneSurrogate(text))
        return text;
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate()) {
            whole.append(c);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole.append(c);
            whole.append(text.at(++i));
        }
    }
    return whole;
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
    const qsizetype n = text.size();
    out.resize(start + n);
    lowerAsciiLetters(text.utf16(), reinterpret_cast<char16_t *>(out.data()) + start, n);
}

QString breakablePath(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\u200b"));
    return text;
}

} // namespace zerv
