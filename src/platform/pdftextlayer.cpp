/*
 * Mends the text layer of a PDF file, so that glyphs whose character maps name a radical, ligature
 * or presentation form read as the ordinary characters. The file is mapped into memory, its
 * cross-reference tables are followed from the newest to the oldest, and the ToUnicode maps found
 * through them are parsed and, where needed, written anew. The new maps go behind the old end of
 * the file as an incremental update under their old object numbers, so the existing bytes stay as
 * they are. A structure the parsers do not take in leaves its map, or the whole file, unchanged.
 */
#include "platform/pdftextlayer.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>

#include <algorithm>
#include <optional>

namespace zerv {

namespace {

// The ideograph each radical of the supplement block is drawn as by the fonts that draw both alike
// (the Kangxi radicals say theirs by their compatibility mapping).
struct Radical
{
    char32_t radical;
    char32_t ideograph;
};
// Must stay in ascending order of radical, since readingOf() searches it by halving. A radical
// that is not listed has no reading and stays as it is.
constexpr Radical kSupplementRadicals[] = {
    {0x2E82, 0x4E5B},  {0x2E83, 0x4E5A},  {0x2E85, 0x4EBB},  {0x2E87, 0x20628}, {0x2E89, 0x5202},  {0x2E8B, 0x353E},
    {0x2E8D, 0x2D544}, {0x2E8E, 0x5140},  {0x2E8F, 0x5C23},  {0x2E90, 0x5C22},  {0x2E92, 0x5DF3},  {0x2E93, 0x5E7A},
    {0x2E94, 0x5F51},  {0x2E95, 0x5F50},  {0x2E96, 0x5FC4},  {0x2E98, 0x624C},  {0x2E99, 0x6535},  {0x2E9B, 0x65E1},
    {0x2E9E, 0x6B7A},  {0x2E9F, 0x6BCD},  {0x2EA0, 0x6C11},  {0x2EA1, 0x6C35},  {0x2EA3, 0x706C},  {0x2EA4, 0x722B},
    {0x2EA6, 0x4E2C},  {0x2EA8, 0x72AD},  {0x2EA9, 0x248E9}, {0x2EAB, 0x7F52},  {0x2EAD, 0x793B},  {0x2EAE, 0x25AD7},
    {0x2EAF, 0x7CF9},  {0x2EB0, 0x7E9F},  {0x2EB1, 0x7F53},  {0x2EB2, 0x7F52},  {0x2EB3, 0x34C1},  {0x2EB9, 0x8002},
    {0x2EBA, 0x8080},  {0x2EBD, 0x26951}, {0x2EBE, 0x8279},  {0x2EBF, 0x8279},  {0x2EC1, 0x864E},  {0x2EC2, 0x8864},
    {0x2EC3, 0x8980},  {0x2EC4, 0x897F},  {0x2EC5, 0x89C1},  {0x2EC6, 0x89D2},  {0x2EC7, 0x278B2}, {0x2EC8, 0x8BA0},
    {0x2EC9, 0x8D1D},  {0x2ECA, 0x27FB7}, {0x2ECB, 0x8F66},  {0x2ECC, 0x8FB6},  {0x2ECD, 0x8FB6},  {0x2ECE, 0x8FB6},
    {0x2ED0, 0x9485},  {0x2ED1, 0x9577},  {0x2ED2, 0x9578},  {0x2ED3, 0x957F},  {0x2ED4, 0x95E8},  {0x2ED5, 0x28E0F},
    {0x2ED6, 0x961D},  {0x2ED8, 0x9752},  {0x2ED9, 0x97E6},  {0x2EDA, 0x9875},  {0x2EDB, 0x98CE},  {0x2EDC, 0x98DE},
    {0x2EDD, 0x98DF},  {0x2EDE, 0x2967F}, {0x2EDF, 0x98E0},  {0x2EE0, 0x9963},  {0x2EE1, 0x29810}, {0x2EE2, 0x9A6C},
    {0x2EE3, 0x9AA8},  {0x2EE4, 0x9B3C},  {0x2EE5, 0x9C7C},  {0x2EE6, 0x9E1F},  {0x2EE7, 0x5364},  {0x2EE8, 0x9EA6},
    {0x2EE9, 0x9EC4},  {0x2EEA, 0x9EFE},  {0x2EEB, 0x6589},  {0x2EEC, 0x9F50},  {0x2EED, 0x6B6F},  {0x2EEE, 0x9F7F},
    {0x2EEF, 0x7ADC},  {0x2EF0, 0x9F99},  {0x2EF1, 0x9F9C},  {0x2EF2, 0x4E80},  {0x2EF3, 0x9F9F},
};

// Goes through UCS-4 because some ideographs, such as U+20628, lie beyond 16 bits and take two
// QChars.
QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The file's objects as its cross-reference tables place them, the newest first.
struct Layout
{
    QMap<int, qsizetype> objects; // number: offset
    // Where the newest table starts; the update names it as its /Prev.
    qsizetype xref = -1;
    // Taken from the trailer along with root and info, and written unchanged into the update,
    // which replaces objects but adds no numbers.
    int size = 0;
    QByteArray root;
    QByteArray info;
};

// The part of text from at, of length bytes (to the end when negative), within it.
QByteArrayView part(QByteArrayView text, qsizetype at, qsizetype length = -1)
{
    // Clamping lets callers pass an offset read from the file: one past the end gives an empty
    // view, on which their startsWith() tests fail.
    at = qBound<qsizetype>(0, at, text.size());
    const qsizetype rest = text.size() - at;
    return text.sliced(at, length < 0 ? rest : std::min(length, rest));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

qsizetype skipBlanks(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    return at;
}

// The whole number at at (after blanks), and where it ends.
std::optional<qint64> numberAt(QByteArrayView text, qsizetype &at)
{
    at = skipBlanks(text, at);
    const qsizetype start = at;
    while (at < text.size() && text.at(at) >= '0' && text.at(at) <= '9')
        ++at;
    // Fifteen digits fit a qint64 with room to spare, so the conversion cannot overflow. On
    // failure at has still moved past the blanks and digits.
    if (at == start || at - start > 15)
        return std::nullopt;
    return part(text, start, at - start).toLongLong();
}

// The value of key in a dictionary's text: a number, or "n g R".
QByteArray valueOf(QByteArrayView dictionary, QByteArrayView key)
{
    qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return {};
    at += key.size();
    const qsizetype start = skipBlanks(dictionary, at);
    // The value runs to the next "/" or ">": in "/Root 5 0 R /Info 6 0 R" the key "/Root" gives "5
    // 0 R". A value that is itself a name would come out empty.
    qsizetype end = start;
    while (end < dictionary.size() && dictionary.at(end) != '/' && dictionary.at(end) != '>')
        ++end;
    return part(dictionary, start, end - start).trimmed().toByteArray();
}

// Reads one table and its trailer, then goes on to the older one that /Prev names. False at any
// depth makes layoutOf() give up the whole file, so a half-filled layout is never used.
bool readXref(QByteArrayView pdf, qsizetype at, Layout &layout, int depth)
{
    // The depth limit also ends a chain of /Prev offsets that runs in a circle. An offset that
    // leads to anything but a plain "xref" table, such as a cross-reference stream, fails here.
    if (depth > 8 || at < 0 || !part(pdf, at).startsWith("xref"))
        return false;
    at += 4;
    for (;;) {
        at = skipBlanks(pdf, at);
        if (part(pdf, at).startsWith("trailer"))
            break;
        const auto first = numberAt(pdf, at);
        const auto count = numberAt(pdf, at);
        if (!first || !count)
            return false;
        at = skipBlanks(pdf, at);
        // An entry takes 20 bytes: ten digits of offset, a blank, five of generation, a blank,
        // then at index 17 "n" for an object in use, and a two-byte line end.
        for (qint64 i = 0; i < *count; ++i, at += 20) {
            if (at + 20 > pdf.size())
                return false;
            const QByteArrayView entry = part(pdf, at, 20);
            // Newer tables are read first, so a number already present has its current offset and
            // must not be replaced by an older one.
            if (entry.at(17) == 'n' && !layout.objects.contains(int(*first + i)))
                layout.objects.insert(int(*first + i), part(entry, 0, 10).toLongLong());
        }
    }
    const qsizetype open = pdf.indexOf("<<", at);
    const qsizetype close = pdf.indexOf(">>", open);
    if (open < 0 || close < 0)
        return false;
    const QByteArrayView trailer = part(pdf, open, close - open);
    // Older trailers come later in the chain and must not overwrite what a newer one gave.
    if (layout.root.isEmpty()) {
        layout.size = valueOf(trailer, "/Size").toInt();
        layout.root = valueOf(trailer, "/Root");
        layout.info = valueOf(trailer, "/Info");
    }
    const QByteArray prior = valueOf(trailer, "/Prev");
    return prior.isEmpty() || readXref(pdf, prior.toLongLong(), layout, depth + 1);
}

std::optional<Layout> layoutOf(QByteArrayView pdf)
{
    // An updated file has several of these marks; the last belongs to the newest table.
    const qsizetype mark = pdf.lastIndexOf("startxref");
    if (mark < 0)
        return std::nullopt;
    qsizetype at = mark + 9;
    const auto xref = numberAt(pdf, at);
    Layout layout;
    if (!xref || !readXref(pdf, *xref, layout, 0) || layout.root.isEmpty() || layout.size <= 0)
        return std::nullopt;
    layout.xref = *xref;
    return layout;
}

// The body of object number (between "obj" and "endobj").
std::optional<QByteArrayView> objectAt(QByteArrayView pdf, const Layout &layout, int number)
{
    const qsizetype at = layout.objects.value(number, -1);
    const QByteArray head = QByteArray::number(number) + " 0 obj";
    // The offset counts only if the object's own header stands there; with generation 0 spelled
    // out, objects of other generations are not found.
    if (at < 0 || !part(pdf, at).startsWith(head))
        return std::nullopt;
    const qsizetype start = at + head.size();
    const qsizetype end = pdf.indexOf("endobj", start);
    if (end < 0)
        return std::nullopt;
    return part(pdf, start, end - start);
}

// The data of an uncompressed stream object.
std::optional<QByteArrayView> streamOf(QByteArrayView pdf, const Layout &layout, int number)
{
    const auto object = objectAt(pdf, layout, number);
    if (!object)
        return std::nullopt;
    const qsizetype open = object->indexOf("<<");
    const qsizetype keyword = object->indexOf("stream");
    if (open < 0 || keyword < open)
        return std::nullopt;
    const QByteArrayView dictionary = part(*object, open, keyword - open);
    // There is no decompression here, so a filtered stream is left out and its map stays as it is.
    if (dictionary.contains("/Filter"))
        return std::nullopt;
    QByteArray length = valueOf(dictionary, "/Length");
    // The length may be kept in an object of its own: "13 0 R" means that the body of object 13 is
    // the number.
    if (length.endsWith(" R")) {
        const auto held = objectAt(pdf, layout, length.split(' ').value(0).toInt());
        if (!held)
            return std::nullopt;
        length = held->trimmed().toByteArray();
    }
    bool ok = false;
    const qsizetype bytes = length.toLongLong(&ok);
    qsizetype start = keyword + 6;
    // The data starts after the line end that follows the keyword, either CR LF or a single LF.
    if (start < object->size() && object->at(start) == '\r')
        ++start;
    if (start < object->size() && object->at(start) == '\n')
        ++start;
    if (!ok || bytes < 0 || start + bytes > object->size())
        return std::nullopt;
    return part(*object, start, bytes);
}

// Four digits for each UTF-16 unit, as utf16Of() reads them back; U+20628 becomes "D841DE28".
QByteArray hex(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// A character map's hexadecimal strings and brackets, in order.
QList<QByteArrayView> tokensOf(QByteArrayView text)
{
    // Strings are kept without their angle brackets, while "[" and "]" stay as tokens so that
    // namesOf() can tell a list from a single string. Counts and operators are skipped. The tokens
    // are views into the text given and live no longer than it.
    QList<QByteArrayView> tokens;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c == '[' || c == ']') {
            tokens.append(part(text, at, 1));
        } else if (c == '<') {
            const qsizetype end = text.indexOf('>', at);
            if (end < 0)
                break;
            tokens.append(part(text, at + 1, end - at - 1));
            at = end;
        }
    }
    return tokens;
}

QString utf16Of(QByteArrayView hexText)
{
    QString out;
    // Digits left over after the last group of four are dropped, so a shorter string gives empty
    // text.
    for (qsizetype at = 0; at + 4 <= hexText.size(); at += 4)
        out.append(QChar(char16_t(part(hexText, at, 4).toUInt(nullptr, 16))));
    return out;
}

// The glyphs a ToUnicode map names, with their text, or nothing where it is not read whole.
std::optional<QMap<uint, QString>> namesOf(QByteArrayView cmap)
{
    // mendedMap() writes the map's body from this result alone, so an entry passed over would be
    // lost from the file. That is why a block that does not parse makes the whole result empty.
    QMap<uint, QString> names;
    for (const char *kind : {"bfchar", "bfrange"}) {
        // The third letter tells the kinds apart: bfchar blocks hold pairs of glyph and text,
        // bfrange blocks hold low, high and text.
        const bool ranges = kind[2] == 'r';
        const QByteArray begin = QByteArray("begin") + kind;
        const QByteArray end = QByteArray("end") + kind;
        for (qsizetype at = cmap.indexOf(begin); at >= 0; at = cmap.indexOf(begin, at)) {
            at += begin.size();
            const qsizetype stop = cmap.indexOf(end, at);
            if (stop < 0)
                return std::nullopt;
            const QList<QByteArrayView> t = tokensOf(part(cmap, at, stop - at));
            for (qsizetype i = 0; i < t.size();) {
                if (!ranges) {
                    if (i + 1 >= t.size())
                        return std::nullopt;
                    names.insert(t.at(i).toUInt(nullptr, 16), utf16Of(t.at(i + 1)));
                    i += 2;
                    continue;
                }
                if (i + 2 >= t.size())
                    return std::nullopt;
                const uint low = t.at(i).toUInt(nullptr, 16);
                const uint high = t.at(i + 1).toUInt(nullptr, 16);
                // Keeps a damaged range from filling the map: it may span 65536 glyphs at most.
                if (high < low || high - low > 0xFFFF)
                    return std::nullopt;
                if (t.at(i + 2) == "[") {
                    i += 3;
                    // The list gives one string per glyph, so <0010> <0012> needs exactly three;
                    // fewer fail inside the loop, more at the bracket check after it.
                    for (uint g = low; g <= high; ++g, ++i) {
                        if (i >= t.size() || t.at(i) == "]")
                            return std::nullopt;
                        names.insert(g, utf16Of(t.at(i)));
                    }
                    if (i >= t.size() || t.at(i) != "]")
                        return std::nullopt;
                    ++i;
                } else {
                    QString text = utf16Of(t.at(i + 2));
                    if (text.isEmpty())
                        return std::nullopt;
                    // The last unit goes up by one per glyph: <0020> <0022> <0041> names 0x20 "A",
                    // 0x21 "B" and 0x22 "C". An empty text has no last unit to raise, hence the
                    // check before.
                    for (uint g = low; g <= high; ++g) {
                        names.insert(g, text);
                        text.back() = QChar(char16_t(text.back().unicode() + 1));
                    }
                    i += 3;
                }
            }
            at = stop;
        }
    }
    return names;
}

// The map with each glyph named by what it reads as; empty when none needs it.
QByteArray mendedMap(QByteArrayView cmap)
{
    auto names = namesOf(cmap);
    if (!names)
        return {};
    bool mended = false;
    for (auto it = names->begin(); it != names->end(); ++it) {
        const QList<uint> chars = it.value().toUcs4();
        // Glyphs that stand for several characters keep their text. The reading put in may itself
        // be longer than one, as "fi" is for U+FB01.
        if (chars.size() != 1)
            continue;
        const QString reading = readingOf(chars.first());
        if (!reading.isEmpty()) {
            it.value() = reading;
            mended = true;
        }
    }
    // The map's head and foot stay; its body is written again, a glyph a line.
    const qsizetype chars = cmap.indexOf("beginbf");
    const qsizetype foot = cmap.indexOf("endcmap");
    if (!mended || chars < 0 || foot < chars)
        return {};
    // The count stands before "beginbfchar" on the same line, so the head is cut at the start of
    // that line, or the old count would remain in front of the new one.
    const qsizetype body = part(cmap, 0, chars).lastIndexOf('\n') + 1;
    QByteArray out = part(cmap, 0, body).toByteArray();
    for (auto it = names->cbegin(); it != names->cend();) {
        QByteArray block;
        int count = 0;
        // A block of a character map may hold 100 entries at most, so 250 glyphs become blocks of
        // 100, 100 and 50. Ranges are written out glyph by glyph.
        for (; it != names->cend() && count < 100; ++it, ++count) {
            block += '<' + QByteArray::number(it.key(), 16).rightJustified(4, '0').toUpper() + "> <" + hex(it.value())
                     + ">\n";
        }
        out += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    out += part(cmap, foot);
    return out;
}

} // namespace

// Empty means that the character already reads as itself. The supplement radicals are answered
// from the table alone, the other drawn forms by compatibility normalization.
QString readingOf(char32_t c)
{
    if (c >= 0x2E80 && c <= 0x2EFF) {
        const auto *end = std::end(kSupplementRadicals);
        const auto *it = std::lower_bound(std::begin(kSupplementRadicals), end, c,
                                          [](const Radical &r, char32_t v) { return r.radical < v; });
        return it != end && it->radical == c ? character(it->ideograph) : QString();
    }
    // Normalization is held to these blocks because it would also change characters that are meant
    // as they are, such as a superscript two into a plain "2".
    const bool drawnForm = (c >= 0x2F00 && c <= 0x2FDF)     // Kangxi radicals
                           || (c >= 0xFB00 && c <= 0xFDFF)  // ligatures; Hebrew and Arabic forms
                           || (c >= 0xFE70 && c <= 0xFEFE); // Arabic forms
    if (!drawnForm)
        return {};
    QString reading = character(c).normalized(QString::NormalizationForm_KC);
    // A mark's isolated form decomposes after a blank it never had.
    if (reading.size() > 1 && reading.front() == QLatin1Char(' '))
        reading.remove(0, 1);
    return reading == character(c) ? QString() : reading;
}

bool mendPdfTextLayer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    // An empty file cannot be mapped and has nothing to mend, so it counts as done; a mapping that
    // fails for any other file is an error.
    if (!mapped)
        return size == 0;
    const QByteArrayView pdf(reinterpret_cast<const char *>(mapped), size);
    QByteArray update;
    QList<std::pair<int, qsizetype>> placed;
    // A file whose layout is not read leaves update empty, and the result is true with nothing
    // written.
    if (const auto layout = layoutOf(pdf)) {
        QList<int> maps;
        static const QByteArray key("/ToUnicode ");
        for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at)) {
            at += key.size();
            const auto number = numberAt(pdf, at);
            // Several fonts may share one map, which must be written once.
            if (number && !maps.contains(int(*number)))
                maps.append(int(*number));
        }
        // Ascending numbers put the sections of the new table in order as well.
        std::sort(maps.begin(), maps.end());
        for (int number : std::as_const(maps)) {
            const auto stream = streamOf(pdf, *layout, number);
            const QByteArray mended = stream ? mendedMap(*stream) : QByteArray();
            if (mended.isEmpty())
                continue;
            // The offset is taken before the object is added: in a file of 5000 bytes the first
            // goes to 5000 and, if it takes 300, the next to 5300.
            placed.append({number, size + update.size()});
            // Under its old number the new object takes the place of the old one, so the fonts'
            // references need no change. The line break before "endstream" is not part of /Length.
            update += QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(mended.size())
                      + " >>\nstream\n" + mended + "\nendstream\nendobj\n";
        }
        if (!placed.isEmpty()) {
            const qsizetype xref = size + update.size();
            update += "xref\n";
            // Each object gets a section of its own, "number 1", as the numbers need not follow
            // one another. The padded offset and the text after it make up the 20 bytes that
            // readXref() steps by.
            for (const auto &[number, at] : std::as_const(placed))
                update += QByteArray::number(number) + " 1\n" + QByteArray::number(at).rightJustified(10, '0')
                          + " 00000 n \n";
            update += "trailer\n<<\n/Size " + QByteArray::number(layout->size) + "\n/Root " + layout->root;
            if (!layout->info.isEmpty())
                update += "\n/Info " + layout->info;
            // /Prev links to the former newest table, through which the objects not replaced here
            // are still found.
            update += "\n/Prev " + QByteArray::number(layout->xref) + "\n>>\nstartxref\n" + QByteArray::number(xref)
                      + "\n%%EOF\n";
        }
    }
    // The views into the file end here; update holds its own copy of what is written.
    file.unmap(mapped);
    if (update.isEmpty())
        return true;
    // The flush brings out a write error, such as a full disk, while it can still be returned.
    return file.seek(size) && file.write(update) == update.size() && file.flush();
}

} // namespace zerv
