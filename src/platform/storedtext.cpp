/*
 * Makes matching keys from stored UTF-8 or from QString, taking a fast path for ASCII and decoding
 * or encoding only when other characters turn up. The NOCASE functions lower ASCII letters alone;
 * the reader's key also closes runs of spaces, and leaves other text to readerKey(). The append
 * forms add to what out holds, while the plain forms empty it first, so a caller can reuse one
 * buffer over many rows.
 */
#include "platform/storedtext.h"

#include "platform/asciilower.h"
#include "platform/texttools.h"

namespace zerv {

QByteArrayView spacesCut(QByteArrayView utf8)
{
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    while (begin < end && utf8[begin] == ' ')
        ++begin;
    while (end > begin && utf8[end - 1] == ' ')
        --end;
    // Text of spaces alone ends with begin equal to end and gives an empty view. Tabs and other
    // blanks stay.
    return utf8.sliced(begin, end - begin);
}

void appendNoCaseKeyUtf8(QByteArray &out, QByteArrayView utf8)
{
    appendNoCaseUtf8(out, spacesCut(utf8));
}

void noCaseKeyUtf8(QByteArray &out, const QString &text)
{
    // Resizing to 0 rather than clearing keeps the buffer for the next key.
    out.resize(0);
    appendNoCaseUtf8(out, spacesCut(text));
}

void appendNoCaseUtf8(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    auto *to = reinterpret_cast<uchar *>(out.data()) + start;
    const char16_t *from = text.utf16();
    // The copy is made on trust while every unit is ORed into seen, so one test at the end covers
    // the whole text.
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        seen |= from[i];
        to[i] = uchar(from[i]);
    }
    // One byte per unit holds only for ASCII. A single "é" (0xE9) lifts seen to 0x80 or more, so
    // the copy is dropped and the text is encoded properly.
    if (seen >= 0x80) {
        out.resize(start);
        appendNoCaseUtf8(out, QByteArrayView(text.toUtf8()));
        return;
    }
    lowerAsciiLetters(to, to, n);
}

// Bytes of 0x80 and up belong to longer characters and pass through unlowered, so the length never
// changes. The view must not point into out, since the resize may move its buffer.
void appendNoCaseUtf8(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype start = out.size();
    out.resize(start + utf8.size());
    auto *to = reinterpret_cast<uchar *>(out.data()) + start;
    lowerAsciiLetters(reinterpret_cast<const uchar *>(utf8.data()), to, utf8.size());
}

QByteArray noCaseKeyUtf8(const QString &text)
{
    QByteArray key;
    noCaseKeyUtf8(key, text);
    return key;
}

namespace {

// Appends the reader's key of printable ASCII text (isPrintableAscii): ASCII letters in lower
// case, one space kept of each run; the caller has cut the blanks at either end. False, with out
// as it was, for any other text. Keys are made by the thousand: one look at each unit tells both
// whether it is plain and whether it holds a run, which is rare.
template<typename Unit>
bool appendAsciiReaderKey(QByteArray &out, const Unit *from, qsizetype n)
{
    bool printable = true;
    bool run = false;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = char16_t(from[i]);
        // The subtraction wraps, so one comparison checks both ends: a space gives 0 and "~" gives
        // 0x5E, which pass, while a tab wraps to 0xFFE9 and fails. A negative char from a UTF-8
        // byte becomes a large unit and fails too.
        printable &= char16_t(c - 0x20) < 0x5F;
        run |= c == u' ' && i > 0 && from[i - 1] == Unit(' ');
    }
    // This comes before out is touched, which lets the callers append the slow key on a false
    // return.
    if (!printable)
        return false;
    const qsizetype start = out.size();
    out.resize(start + n);
    auto *to = reinterpret_cast<uchar *>(out.data()) + start;
    if constexpr (sizeof(Unit) == 1) {
        lowerAsciiLetters(reinterpret_cast<const uchar *>(from), to, n);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            to[i] = uchar(from[i]);
        lowerAsciiLetters(to, to, n);
    }
    // With "a  b" the four units written shrink to three, "a b".
    if (run)
        out.truncate(start + keepOneSpacePerRun(out.data() + start, n));
    return true;
}

} // namespace

void appendReaderKeyUtf8(QByteArray &out, QByteArrayView utf8)
{
    const QByteArrayView cut = spacesCut(utf8);
    if (!appendAsciiReaderKey(out, cut.data(), cut.size()))
        out += readerKey(QString::fromUtf8(utf8)).toUtf8();
}

void appendReaderKeyUtf8(QByteArray &out, const QString &text)
{
    const QStringView cut = spacesCut(text);
    if (!appendAsciiReaderKey(out, cut.utf16(), cut.size()))
        out += readerKey(text).toUtf8();
}

void readerKeyUtf8(QByteArray &out, QByteArrayView utf8)
{
    out.resize(0);
    appendReaderKeyUtf8(out, utf8);
}

void readerKeyUtf8(QByteArray &out, const QString &text)
{
    out.resize(0);
    appendReaderKeyUtf8(out, text);
}

void appendNoCaseKeyOfUtf8(QString &out, QByteArrayView utf8)
{
    const qsizetype start = out.size();
    const qsizetype n = utf8.size();
    out.resize(start + n);
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + start;
    qsizetype ascii = 0;
    // Stops at the first byte of a longer character, so the slice below never splits one: "Zoë"
    // gives two plain letters, then the bytes of "ë" to decode.
    for (; ascii < n && uchar(utf8[ascii]) < 0x80; ++ascii)
        to[ascii] = char16_t(uchar(utf8[ascii]));
    lowerAsciiLetters(to, to, ascii);
    // Room was made for one unit per byte, so the unused tail is cut off before the decoded rest
    // is appended.
    if (ascii < n) {
        // Past plain ASCII: the rest as text.
        out.resize(start + ascii);
        appendNoCaseKey(out, QString::fromUtf8(utf8.sliced(ascii)));
    }
}

QString recordStateText(QByteArrayView bytes)
{
    static const QString added = QStringLiteral("A");
    static const QString deleted = QStringLiteral("D");
    static const QString edited = QStringLiteral("E");
    // The three usual letters return shared strings, which copy without allocating. Empty bytes
    // give a null QString, and other text is decoded as it stands.
    if (bytes.size() == 1) {
        switch (bytes.front()) {
        case 'A':
            return added;
        case 'D':
            return deleted;
        case 'E':
            return edited;
        default:
            break;
        }
    }
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

bool breaksLine(QByteArrayView utf8)
{
    if (utf8.contains('\n'))
        return true;
    // U+2028 is E2 80 A8.
    for (qsizetype at = utf8.indexOf('\xE2'); at >= 0 && at + 2 < utf8.size(); at = utf8.indexOf('\xE2', at + 1)) {
        if (utf8.at(at + 1) == '\x80' && utf8.at(at + 2) == '\xA8')
            return true;
    }
    return false;
}

} // namespace zerv
