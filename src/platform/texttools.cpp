#include "platform/texttools.h"

#include "platform/asciilower.h"

#include <algorithm>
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

namespace {

bool isFoldedBlank(QChar c)
{
    return c == u'\t' || (c != u' ' && c.category() == QChar::Separator_Space);
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Unicode's full case folding: Qt folds one character to one, and the letters folding to more
// than one are read so by the normalisations around it (a ligature, a letter with an iota
// below) except the sharp s.
QString foldCase(const QString &text)
{
    QString folded = text.toCaseFolded();
    if (folded.contains(QChar(0x00DF)))
        folded.replace(QChar(0x00DF), QLatin1String("ss"));
    return folded;
}

} // namespace

bool isPrintableAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

bool isPrintableAscii(QByteArrayView utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x7F; });
}

QString foldKeySpaces(const QString &typed)
{
    qsizetype i = 0;
    while (i < typed.size() && !isFoldedBlank(typed.at(i)))
        ++i;
    if (i == typed.size())
        return typed;
    QString folded = typed;
    for (; i < folded.size(); ++i) {
        if (isFoldedBlank(folded.at(i)))
            folded[i] = u' ';
    }
    return folded;
}

namespace {

// Whether text, trimmed, holds two blanks side by side.
template<typename Text>
bool hasBlankRun(const Text &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (text[i] == ' ' && text[i - 1] == ' ')
            return true;
    }
    return false;
}

// Each run of spaces as one space.
void oneSpacePerRun(QString &text)
{
    text.truncate(keepOneSpacePerRun(reinterpret_cast<char16_t *>(text.data()), text.size()));
}

} // namespace

bool isPlainName(QStringView text)
{
    return isPrintableAscii(text) && !hasBlankRun(text);
}

bool isPlainName(QByteArrayView utf8)
{
    return isPrintableAscii(utf8) && !hasBlankRun(utf8);
}

QString narrowForms(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u == 0xFFE0 || u == 0xFFE1)
            c = QChar(char16_t(u - 0xFFE0 + 0xA2)); // ¢ £
        else if (u == 0xFFE5)
            c = QChar(0x00A5); // ¥
        else if (u == 0xFFE6)
            c = QChar(0x20A9); // ₩
    }
    return text;
}

QString readerKey(const QString &name)
{
    // Most names: plain ASCII, where NOCASE's form is the reader's once runs of blanks are one.
    // Keys are made by the thousand: one look at each character tells both.
    const QStringView cut = spacesCut(name);
    const char16_t *from = cut.utf16();
    bool printable = true;
    bool run = false;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const char16_t c = from[i];
        printable &= char16_t(c - 0x20) < 0x5F;
        run |= c == u' ' && i > 0 && from[i - 1] == u' ';
    }
    if (printable) {
        QString key(cut.size(), Qt::Uninitialized);
        char16_t *to = reinterpret_cast<char16_t *>(key.data());
        lowerAsciiLetters(from, to, cut.size());
        if (run)
            key.truncate(keepOneSpacePerRun(to, key.size()));
        return key;
    }
    const qsizetype n = name.size();
    // Blanks as spaces, and a run of line breaks with the blanks around it as one space.
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name.at(i);
        if (!isLineBreak(c.unicode())) {
            text.append(isFoldedBlank(c) ? QChar(u' ') : c);
            continue;
        }
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
        while (i + 1 < n
               && (isLineBreak(name.at(i + 1).unicode()) || isFoldedBlank(name.at(i + 1)) || name.at(i + 1) == u' '))
            ++i;
        text.append(u' ');
    }
    // Tatweel only stretches a word where it is written: the word reads the same without it.
    text.remove(QChar(0x0640));
    // Caseless matching of compatibility forms, as Unicode defines it: decomposed, folded,
    // decomposed with the compatibility forms, folded again and composed.
    if (!isPrintableAscii(text)) {
        text = foldCase(text.normalized(QString::NormalizationForm_D));
        text = foldCase(text.normalized(QString::NormalizationForm_KD)).normalized(QString::NormalizationForm_KC);
    } else {
        text = noCaseKey(text);
    }
    // A run of blanks reads as one, as the eye takes it.
    oneSpacePerRun(text);
    return trimSpaces(text);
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
