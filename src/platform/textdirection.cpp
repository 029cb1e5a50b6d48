/*
 * Wraps right-to-left runs in isolate marks, one line at a time. A cheap scan over character
 * ranges first returns text that cannot need marks. Otherwise the text is split at newlines, and
 * each line is copied out either unchanged or with its runs marked.
 */
#include "platform/textdirection.h"

namespace zerv {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool startsRun(QChar::Direction d)
{
    return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
}

// What may end a run: a right-to-left letter, a number, or a sign that goes with a number (%).
bool endsRun(QChar::Direction d)
{
    return startsRun(d) || d == QChar::DirEN || d == QChar::DirET || d == QChar::DirNSM;
}

QChar::Direction directionAt(QStringView line, qsizetype at)
{
    const QChar c = line.at(at);
    if (c.isHighSurrogate() && at + 1 < line.size() && line.at(at + 1).isLowSurrogate())
        return QChar::direction(QChar::surrogateToUcs4(c, line.at(at + 1)));
    return c.direction();
}

void appendIsolated(QString &out, QStringView line)
{
    bool leftToRight = false;
    bool rightToLeft = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar::Direction d = directionAt(line, i);
        leftToRight |= d == QChar::DirL;
        rightToLeft |= d == QChar::DirR || d == QChar::DirAL;
    }
    // Arabic digits alone do not count as right-to-left here, though they can start a run in a
    // line that has both directions.
    if (!leftToRight || !rightToLeft) {
        out += line;
        return;
    }
    for (qsizetype i = 0; i < line.size();) {
        if (!startsRun(directionAt(line, i))) {
            out += line.at(i++);
            continue;
        }
        // end looks ahead to the next left-to-right letter, while last stays on the final
        // character that may close the run. With capitals as right-to-left letters, "to AB 12, ok"
        // gives i = 3, last = 7 and end = 10: "AB 12" is isolated and ", " stays outside.
        qsizetype end = i;
        qsizetype last = i;
        while (end < line.size() && directionAt(line, end) != QChar::DirL) {
            if (endsRun(directionAt(line, end)))
                last = end;
            ++end;
        }
        // The run's last character whole (a surrogate pair included).
        if (last + 1 < line.size() && line.at(last + 1).isLowSurrogate())
            ++last;
        out += QChar(kFirstStrongIsolate);
        out += line.mid(i, last + 1 - i);
        out += QChar(kPopDirectionalIsolate);
        i = last + 1;
    }
}

} // namespace

QString isolatedByDirection(const QString &text)
{
    bool any = false;
    for (const QChar c : text) {
        // Hebrew, Arabic and the scripts after them to the end of the right-to-left blocks.
        if (c.unicode() >= 0x0590 && c.unicode() <= 0x08FF) {
            any = true;
            break;
        }
        // Any surrogate passes, whatever its direction: a needless pass costs only a copy, since
        // appendIsolated decides for itself.
        if (c.isSurrogate() || (c.unicode() >= 0xFB1D && c.unicode() <= 0xFEFC)) {
            any = true;
            break;
        }
    }
    if (!any)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const QStringView all(text);
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // A length of -1 takes the rest of the text. A closing newline leaves one empty last line,
        // so the newlines come out as they went in.
        appendIsolated(out, all.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        out += QLatin1Char('\n');
        start = end + 1;
    }
    return out;
}

} // namespace zerv
