/*
 * Supplies the look of symbols and links by class name and reads and writes it as JSON. The
 * starting point is a pair of built-in tables; a palette file is laid over them, field by field,
 * so it needs to name only what differs. Loading works on copies and takes them over once the
 * whole file has been read without error. Styles are handed out as shared pointers to constant
 * objects: a change puts a new object in the table, and whoever holds the old one keeps the old
 * look until given the new one. Class names that are not in the tables get a fallback style.
 */
#include "platform/diagram/diagrampalette.h"

#include "platform/textprinter.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace zerv {

namespace {

constexpr const char *FormatName = "travonel-diagram-palette";
// loadJson() refuses a higher number. A file without a version reads as 0 and is accepted.
constexpr int FormatVersion = 1;
constexpr qreal DefaultFontPoints = 9.0;

// The name tables below serve both directions, fromName() when loading and toName() when saving.
// The names are part of the file format: renaming one makes existing files that use it fail to
// load. A new enumerator needs a row here, or it would be saved as an empty name that loading
// rejects.
struct ShapeName
{
    SymbolShape value;
    const char *name;
};
const ShapeName ShapeNames[] = {
    {SymbolShape::Rectangle, "rectangle"}, {SymbolShape::RoundedRectangle, "roundedRectangle"},
    {SymbolShape::Ellipse, "ellipse"},     {SymbolShape::Hexagon, "hexagon"},
    {SymbolShape::Container, "container"}, {SymbolShape::Point, "point"},
    {SymbolShape::TextOnly, "textOnly"},   {SymbolShape::Diamond, "diamond"},
    {SymbolShape::Document, "document"},   {SymbolShape::Cylinder, "cylinder"},
};

struct LineName
{
    LinkLineStyle value;
    const char *name;
};
const LineName LineNames[] = {
    {LinkLineStyle::Solid, "solid"},
    {LinkLineStyle::Dashed, "dashed"},
    {LinkLineStyle::Dotted, "dotted"},
    {LinkLineStyle::Double, "double"},
};

struct ArrowName
{
    LinkArrows value;
    const char *name;
};
const ArrowName ArrowNames[] = {
    {LinkArrows::None, "none"},
    {LinkArrows::End, "end"},
    {LinkArrows::Start, "start"},
    {LinkArrows::Both, "both"},
};

struct PenName
{
    Qt::PenStyle value;
    const char *name;
};
// Only these four of Qt's pen styles can be written and read back.
const PenName PenNames[] = {
    {Qt::SolidLine, "solid"},
    {Qt::DashLine, "dashed"},
    {Qt::DotLine, "dotted"},
    {Qt::NoPen, "none"},
};

// Ignores case, so "Dashed" and "dashed" are the same. On a miss *out keeps its value and the
// caller reports the error.
template<typename Table, typename Value>
bool fromName(const Table &table, const QString &name, Value *out)
{
    for (const auto &entry : table) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            *out = entry.value;
            return true;
        }
    }
    return false;
}

// A value without a row gives an empty string.
template<typename Table, typename Value>
QString toName(const Table &table, Value value)
{
    for (const auto &entry : table) {
        if (entry.value == value)
            return QLatin1String(entry.name);
    }
    return QString();
}

// One row of the built-in symbol table.
struct SymbolRow
{
    const char *className;
    SymbolShape shape;
    QRgb line;
    QRgb fill;
    QRgb text;
    int width;
    int height;
    // From here on the fields have defaults, so a row may stop after the height: it is then not
    // bold and has a solid outline of 1.5.
    bool bold = false;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    qreal lineWidth = 1.5;
};

struct LinkRow
{
    const char *className;
    QRgb line;
    qreal width;
    LinkLineStyle style;
    LinkArrows arrows;
};

// Zero alpha makes the fill fully transparent, and colorName() writes it as "none".
constexpr QRgb NoFill = 0x00000000;

// Calm, readable colours: a dark outline of the fill's hue, a light fill, near-black text.
const SymbolRow BuiltInSymbols[] = {
    // Organisation
    {"Org Head", SymbolShape::RoundedRectangle, 0xff1f4e79, 0xffd6e4f5, 0xff0b2540, 160, 80, true, Qt::SolidLine, 2.0},
    {"Parent Dept", SymbolShape::RoundedRectangle, 0xff1f4e79, 0xffe3ecf8, 0xff0b2540, 160, 80, true},
    {"Generic Rectangle", SymbolShape::Rectangle, 0xff2f5d8a, 0xffeaf2fb, 0xff102a43, 160, 40},
    {"Generic RoundRect", SymbolShape::RoundedRectangle, 0xff2f5d8a, 0xffeaf2fb, 0xff102a43, 160, 40},
    {"Internal Dept", SymbolShape::Rectangle, 0xff4a7a9c, 0xfff3f8fc, 0xff102a43, 160, 40, false, Qt::DashLine},
    {"Supplier", SymbolShape::Hexagon, 0xff8a4b08, 0xfffcebd5, 0xff3e2102, 160, 40},
    {"Generic Circle", SymbolShape::Ellipse, 0xff2e7d32, 0xffe6f4ea, 0xff123d15, 80, 40},
    {"Stakeholder", SymbolShape::RoundedRectangle, 0xff8e2458, 0xfff9e4ef, 0xff40102a, 80, 40},
    {"Container", SymbolShape::Container, 0xff546e7a, 0xfff5f7f8, 0xff263238, 80, 40, true},
    {"isitsystem", SymbolShape::Rectangle, 0xff37474f, 0xffeceff1, 0xff1c2529, 80, 80},
    {"Text Class", SymbolShape::TextOnly, 0xff616161, NoFill, 0xff212121, 120, 40},
    {"Customer", SymbolShape::Ellipse, 0xff6a3d9a, 0xffefe6f7, 0xff2e1647, 80, 40},
    {"Resource", SymbolShape::Rectangle, 0xff6d4c41, 0xfff3ede9, 0xff3e2723, 80, 40},
    {"Objective", SymbolShape::RoundedRectangle, 0xffad1457, 0xfffce4ec, 0xff4a0724, 80, 40},
    // Processes
    {"Top Process", SymbolShape::RoundedRectangle, 0xff0d47a1, 0xffbbdefb, 0xff06224d, 80, 80, true, Qt::SolidLine, 2.0},
    {"Process", SymbolShape::RoundedRectangle, 0xff1565c0, 0xffe3f2fd, 0xff0a2f5a, 80, 80},
    {"ownedprocess", SymbolShape::RoundedRectangle, 0xff2e7d32, 0xffe8f5e9, 0xff123d15, 80, 80, true},
    {"Start Process", SymbolShape::Ellipse, 0xff2e7d32, 0xffc8e6c9, 0xff123d15, 80, 40, true},
    {"process_or", SymbolShape::Diamond, 0xffe65100, 0xfffff3e0, 0xff4d1b00, 80, 80},
    {"document", SymbolShape::Document, 0xff455a64, 0xffffffff, 0xff263238, 80, 80},
    {"storeage", SymbolShape::Cylinder, 0xff455a64, 0xffe3e8eb, 0xff263238, 80, 40},
    {"laneowner", SymbolShape::Rectangle, 0xff424242, 0xfff5f5f5, 0xff212121, 160, 40, true},
    {"lanestart", SymbolShape::Point, 0xff424242, 0xff9e9e9e, 0xff212121, 20, 20},
    {"laneend", SymbolShape::Point, 0xff424242, 0xff9e9e9e, 0xff212121, 20, 20},
    // Indicators, one hue per perspective
    {"KPI Economic", SymbolShape::RoundedRectangle, 0xff2e7d32, 0xffe8f5e9, 0xff123d15, 80, 80},
    {"KPI Effective", SymbolShape::RoundedRectangle, 0xff1565c0, 0xffe3f2fd, 0xff0a2f5a, 80, 80},
    {"KPI Efficient", SymbolShape::RoundedRectangle, 0xffe65100, 0xfffff3e0, 0xff4d1b00, 80, 80},
    {"KPI Evolve", SymbolShape::RoundedRectangle, 0xff6a1b9a, 0xfff3e5f5, 0xff2f0b45, 80, 80},
    {"Spare1", SymbolShape::RoundedRectangle, 0xff00838f, 0xffe0f7fa, 0xff00363b, 80, 80},
    {"Spare2", SymbolShape::RoundedRectangle, 0xff5d4037, 0xffefebe9, 0xff2b1d19, 80, 80},
    {"dashboard", SymbolShape::Ellipse, 0xff9e9e9e, 0xffffffff, 0xff212121, 20, 20, false, Qt::SolidLine, 1.0},
};

// Class names are looked up exactly as spelled here, case included. The double lines use a thinner
// pen because the width applies to each of the two strokes, not to the pair.
const LinkRow BuiltInLinks[] = {
    {"Generic Relation", 0xff37474f, 1.5, LinkLineStyle::Solid, LinkArrows::End},
    {"Internal Rel", 0xff4a7a9c, 1.5, LinkLineStyle::Dashed, LinkArrows::End},
    {"Red Line", 0xffc62828, 1.5, LinkLineStyle::Solid, LinkArrows::End},
    {"Internal Comms", 0xff7b1fa2, 1.5, LinkLineStyle::Dashed, LinkArrows::End},
    {"isitlink", 0xff455a64, 1.5, LinkLineStyle::Dotted, LinkArrows::End},
    {"moneyout", 0xffc62828, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"moneyin", 0xff2e7d32, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"swimlane", 0xff9e9e9e, 1.0, LinkLineStyle::Dashed, LinkArrows::None},
    {"Used By", 0xff00796b, 1.5, LinkLineStyle::Dashed, LinkArrows::End},
    {"Pref Relationship", 0xff1b5e20, 2.5, LinkLineStyle::Solid, LinkArrows::End},
    {"Red Relationship", 0xffc62828, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"Yellow Relationship", 0xfff9a825, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"Green Relationship", 0xff2e7d32, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"Blue Relationship", 0xff1565c0, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"purple", 0xff6a1b9a, 2.0, LinkLineStyle::Solid, LinkArrows::End},
    {"doubleline", 0xff37474f, 1.2, LinkLineStyle::Double, LinkArrows::End},
    {"doublelinered", 0xffc62828, 1.2, LinkLineStyle::Double, LinkArrows::End},
    {"doublelinegreen", 0xff2e7d32, 1.2, LinkLineStyle::Double, LinkArrows::End},
    {"doublelineblue", 0xff1565c0, 1.2, LinkLineStyle::Double, LinkArrows::End},
    {"doublelineyellow", 0xfff9a825, 1.2, LinkLineStyle::Double, LinkArrows::End},
};

// Keeps the alpha byte. The plain QColor constructor for a QRgb would ignore it and turn NoFill
// into solid black.
QColor rgbaColor(QRgb value)
{
    return QColor::fromRgba(value);
}

// The #rrggbb form holds no alpha, so full transparency needs its own word, which readColor()
// turns back into a transparent colour.
QString colorName(const QColor &color)
{
    if (!color.isValid() || color.alpha() == 0)
        return QStringLiteral("none");
    return color.name(QColor::HexRgb);
}

// The readers here share one contract: a missing key succeeds and leaves *out as it was, which is
// how a file inherits values; a bad value fails, sets *error and also leaves *out alone.
bool readColor(const QJsonObject &object, const char *key, QColor *out, QString *error, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    const QString text = value.toString();
    if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        *out = QColor(Qt::transparent);
        return true;
    }
    QColor color = QColor::fromString(text);
    // A number or null reads as an empty text above, so the type is tested here as well as the
    // colour.
    if (!value.isString() || !color.isValid()) {
        *error = QStringLiteral("%1: \"%2\" is not a colour").arg(where, QLatin1String(key));
        return false;
    }
    *out = color;
    return true;
}

// Both limits are allowed values. A number inside a JSON string is refused, not converted.
bool readNumber(const QJsonObject &object, const char *key, double low, double high, double *out, QString *error,
                const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isDouble() || value.toDouble() < low || value.toDouble() > high) {
        *error = QStringLiteral("%1: \"%2\" must be a number from %3 to %4")
                     .arg(where, QLatin1String(key))
                     .arg(low)
                     .arg(high);
        return false;
    }
    *out = value.toDouble();
    return true;
}

// A font sized in points reports a pixel size of -1, so its point size is used directly. Otherwise
// this reverses makeFont(): 12 pixels give 9 points. Since makeFont() rounds to whole pixels, 10
// points become 13 pixels and come back as 9.75, which then stays stable.
qreal fontPoints(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : font.pointSizeF();
}

// The caller fills *style with the values to inherit before the call. On failure some fields may
// already have changed, so the caller must drop the object.
bool readSymbolStyle(const QJsonObject &object, SymbolStyle *style, QString *error, const QString &where)
{
    if (const QJsonValue shape = object.value(QLatin1String("shape")); !shape.isUndefined()) {
        if (!fromName(ShapeNames, shape.toString(), &style->shape)) {
            *error = QStringLiteral("%1: unknown shape \"%2\"").arg(where, shape.toString());
            return false;
        }
    }
    if (!readColor(object, "line", &style->line, error, where) || !readColor(object, "fill", &style->fill, error, where)
        || !readColor(object, "text", &style->text, error, where))
        return false;
    double lineWidth = style->lineWidth;
    if (!readNumber(object, "lineWidth", 0, 20, &lineWidth, error, where))
        return false;
    style->lineWidth = lineWidth;
    if (const QJsonValue pen = object.value(QLatin1String("lineStyle")); !pen.isUndefined()) {
        if (!fromName(PenNames, pen.toString(), &style->lineStyle)) {
            *error = QStringLiteral("%1: unknown line style \"%2\"").arg(where, pen.toString());
            return false;
        }
    }
    // QSize holds whole numbers while readNumber() writes doubles, hence the detour through
    // locals. Fractions are cut off: 80.9 becomes 80.
    double width = style->size.width();
    double height = style->size.height();
    if (!readNumber(object, "width", 0, 32767, &width, error, where)
        || !readNumber(object, "height", 0, 32767, &height, error, where))
        return false;
    style->size = QSize(int(width), int(height));

    // The font is taken apart and built anew, so that a file which changes only "bold" keeps
    // family and size, and the result still has the pixel size and hinting that makeFont() sets.
    QString family = style->font.family();
    double points = fontPoints(style->font);
    bool bold = style->font.bold();
    bool italic = style->font.italic();
    if (const QJsonValue f = object.value(QLatin1String("font")); !f.isUndefined())
        family = f.toString();
    if (!readNumber(object, "fontSize", 4, 72, &points, error, where))
        return false;
    if (const QJsonValue b = object.value(QLatin1String("bold")); !b.isUndefined())
        bold = b.toBool();
    if (const QJsonValue i = object.value(QLatin1String("italic")); !i.isUndefined())
        italic = i.toBool();
    style->font = DiagramPalette::makeFont(family, points, bold, italic);
    return true;
}

// Follows the same contract as readSymbolStyle(): *style comes in with the inherited values and is
// to be dropped on failure.
bool readLinkStyle(const QJsonObject &object, LinkStyle *style, QString *error, const QString &where)
{
    if (!readColor(object, "line", &style->line, error, where))
        return false;
    double width = style->width;
    // Zero is out of range here, unlike for a symbol's outline. A Qt pen of width 0 is a one-pixel
    // line at every zoom.
    if (!readNumber(object, "width", 0.1, 20, &width, error, where))
        return false;
    style->width = width;
    if (const QJsonValue line = object.value(QLatin1String("style")); !line.isUndefined()) {
        if (!fromName(LineNames, line.toString(), &style->style)) {
            *error = QStringLiteral("%1: unknown style \"%2\"").arg(where, line.toString());
            return false;
        }
    }
    if (const QJsonValue arrows = object.value(QLatin1String("arrows")); !arrows.isUndefined()) {
        if (!fromName(ArrowNames, arrows.toString(), &style->arrows)) {
            *error = QStringLiteral("%1: unknown arrows \"%2\"").arg(where, arrows.toString());
            return false;
        }
    }
    return true;
}

} // namespace

// Starts from the application's font, so the QGuiApplication should exist before a palette is
// built. An empty family keeps the application's own. 9 points become 12 pixels; the lower limit
// of 1 is there because Qt does not accept a pixel size of zero.
QFont DiagramPalette::makeFont(const QString &family, qreal points, bool bold, bool italic)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    // Pixels of the drawing at 96 per inch: text keeps its size relative to the symbols on the
    // screen, in pictures and on paper alike.
    font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    // Hinting fits glyphs to the pixel grid and can change their widths with the zoom; without it
    // a text keeps its proportions to its symbol.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Laid out alike on the screen and on paper, where a ligature would not search as it reads.
    return plainLettersFont(font);
}

DiagramPalette::DiagramPalette()
{
    resetToBuiltIn();
}

QStringList DiagramPalette::builtInSymbolClasses()
{
    QStringList names;
    for (const SymbolRow &row : BuiltInSymbols)
        names << QString::fromLatin1(row.className);
    return names;
}

QStringList DiagramPalette::builtInLinkClasses()
{
    QStringList names;
    for (const LinkRow &row : BuiltInLinks)
        names << QString::fromLatin1(row.className);
    return names;
}

// Forgets everything loaded or set before, the source path included. Afterwards both fallbacks are
// non-null, which loadJson() and toJson() rely on when they dereference them.
void DiagramPalette::resetToBuiltIn()
{
    m_symbols.clear();
    m_links.clear();
    m_sourcePath.clear();
    for (const SymbolRow &row : BuiltInSymbols) {
        auto style = std::make_shared<SymbolStyle>();
        style->shape = row.shape;
        style->line = rgbaColor(row.line);
        style->fill = rgbaColor(row.fill);
        style->text = rgbaColor(row.text);
        style->lineWidth = row.lineWidth;
        style->lineStyle = row.lineStyle;
        style->size = QSize(row.width, row.height);
        style->font = makeFont(QString(), DefaultFontPoints, row.bold, false);
        m_symbols.insert(QString::fromLatin1(row.className), style);
    }
    for (const LinkRow &row : BuiltInLinks) {
        auto style = std::make_shared<LinkStyle>();
        style->line = rgbaColor(row.line);
        style->width = row.width;
        style->style = row.style;
        style->arrows = row.arrows;
        m_links.insert(QString::fromLatin1(row.className), style);
    }
    // Shape, colours and size come from the defaults of SymbolStyle itself; only the font has to
    // be set.
    auto fallback = std::make_shared<SymbolStyle>();
    fallback->font = makeFont(QString(), DefaultFontPoints, false, false);
    m_fallbackSymbol = fallback;
    m_fallbackLink = std::make_shared<LinkStyle>();
}

// After any failure the palette is the built-in one, whether the file could not be opened or its
// content was refused. The error text is optional.
bool DiagramPalette::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        resetToBuiltIn();
        if (error)
            *error = QStringLiteral("Cannot read the palette \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    const bool ok = loadJson(file.readAll(), error);
    // Set only now, because loadJson() clears the path through its reset.
    if (ok)
        m_sourcePath = path;
    else if (error)
        *error = QStringLiteral("Palette \"%1\": %2").arg(path, *error);
    return ok;
}

// The reset comes first, so nothing from an earlier file shows through. It also means that a
// failed load leaves the built-in palette, not the one in use before the call.
bool DiagramPalette::loadJson(const QByteArray &json, QString *error)
{
    resetToBuiltIn();
    QString reason;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = document.object();
    // The first reason found stands, and each later stage runs only while there is none. The order
    // matters: the format is judged only once the text has parsed, the version only once the
    // format fits.
    if (parseError.error != QJsonParseError::NoError)
        reason = parseError.errorString();
    else if (!document.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(FormatName))
        reason = QStringLiteral("not a diagram palette");
    else if (root.value(QLatin1String("version")).toInt() > FormatVersion)
        reason = QStringLiteral("version %1 is newer than this program reads")
                     .arg(root.value(QLatin1String("version")).toInt());

    // Everything is read into copies first: a broken file changes nothing.
    QHash<QString, std::shared_ptr<const SymbolStyle>> symbols = m_symbols;
    // Copying the tables is cheap: the hash shares its data until it is changed, and its entries
    // are pointers to constant styles.
    QHash<QString, std::shared_ptr<const LinkStyle>> links = m_links;
    SymbolStyle fallbackSymbol = *m_fallbackSymbol;
    LinkStyle fallbackLink = *m_fallbackLink;
    if (reason.isEmpty()) {
        // A missing section reads as an empty object and changes nothing. The defaults come before
        // the classes because new classes start from them. Built-in classes do not: with a default
        // "fontSize" of 12, "Process" stays at 9 points, while an unknown class gets 12.
        const QJsonObject defaults = root.value(QLatin1String("defaults")).toObject();
        if (!readSymbolStyle(defaults.value(QLatin1String("symbol")).toObject(), &fallbackSymbol, &reason,
                             QStringLiteral("default symbol"))
            || !readLinkStyle(defaults.value(QLatin1String("link")).toObject(), &fallbackLink, &reason,
                              QStringLiteral("default link"))) {
            // reason set
        }
    }
    if (reason.isEmpty()) {
        const QJsonObject list = root.value(QLatin1String("symbols")).toObject();
        for (auto it = list.begin(); it != list.end() && reason.isEmpty(); ++it) {
            if (!it.value().isObject()) {
                reason = QStringLiteral("symbol class \"%1\" is not an object").arg(it.key());
                break;
            }
            // A copy, so the shared style in the table stays untouched. A file with only "width":
            // 120 for "Process" gives 120 by 80, with the built-in colours and font.
            SymbolStyle style = symbols.contains(it.key()) ? *symbols.value(it.key()) : fallbackSymbol;
            if (readSymbolStyle(it.value().toObject(), &style, &reason,
                                QStringLiteral("symbol class \"%1\"").arg(it.key())))
                symbols.insert(it.key(), std::make_shared<SymbolStyle>(style));
        }
    }
    if (reason.isEmpty()) {
        const QJsonObject list = root.value(QLatin1String("links")).toObject();
        for (auto it = list.begin(); it != list.end() && reason.isEmpty(); ++it) {
            if (!it.value().isObject()) {
                reason = QStringLiteral("link class \"%1\" is not an object").arg(it.key());
                break;
            }
            // Same rule as for symbols: a known class is amended, a new one starts from the
            // default link.
            LinkStyle style = links.contains(it.key()) ? *links.value(it.key()) : fallbackLink;
            if (readLinkStyle(it.value().toObject(), &style, &reason, QStringLiteral("link class \"%1\"").arg(it.key())))
                links.insert(it.key(), std::make_shared<LinkStyle>(style));
        }
    }
    // Returning here drops all copies, including classes that were read correctly before the bad
    // one.
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // Nothing below can fail, so symbols, links and fallbacks change together.
    m_symbols = symbols;
    m_links = links;
    m_fallbackSymbol = std::make_shared<SymbolStyle>(fallbackSymbol);
    m_fallbackLink = std::make_shared<LinkStyle>(fallbackLink);
    return true;
}

// Writes every class in full, also those equal to the built-in ones, so the file keeps its look
// even if the built-in tables change later.
QJsonObject DiagramPalette::toJson() const
{
    // The keys must be those readSymbolStyle() looks for. It takes a missing key as "inherit", so
    // a misspelt one would be lost without an error.
    auto symbolJson = [](const SymbolStyle &style) {
        QJsonObject o;
        o.insert("shape", toName(ShapeNames, style.shape));
        o.insert("line", colorName(style.line));
        o.insert("lineWidth", style.lineWidth);
        o.insert("lineStyle", toName(PenNames, style.lineStyle));
        o.insert("fill", colorName(style.fill));
        o.insert("text", colorName(style.text));
        // The application's own family is written as an empty name. Loaded where the application
        // uses another font, the palette then follows that font.
        o.insert("font", style.font.family() == QGuiApplication::font().family() ? QString() : style.font.family());
        o.insert("fontSize", fontPoints(style.font));
        o.insert("bold", style.font.bold());
        o.insert("italic", style.font.italic());
        o.insert("width", style.size.width());
        o.insert("height", style.size.height());
        return o;
    };
    // Counterpart of readLinkStyle(). For a link "width" is the thickness of the line, for a
    // symbol it is the width of the shape, whose outline is "lineWidth".
    auto linkJson = [](const LinkStyle &style) {
        QJsonObject o;
        o.insert("line", colorName(style.line));
        o.insert("width", style.width);
        o.insert("style", toName(LineNames, style.style));
        o.insert("arrows", toName(ArrowNames, style.arrows));
        return o;
    };
    QJsonObject root;
    root.insert("format", QLatin1String(FormatName));
    root.insert("version", FormatVersion);
    QJsonObject defaults;
    defaults.insert("symbol", symbolJson(*m_fallbackSymbol));
    defaults.insert("link", linkJson(*m_fallbackLink));
    root.insert("defaults", defaults);
    QJsonObject symbols;
    // The hash has no fixed order, but QJsonObject sorts its keys, so saving the same palette
    // twice gives the same text.
    for (auto it = m_symbols.begin(); it != m_symbols.end(); ++it)
        symbols.insert(it.key(), symbolJson(*it.value()));
    root.insert("symbols", symbols);
    QJsonObject links;
    for (auto it = m_links.begin(); it != m_links.end(); ++it)
        links.insert(it.key(), linkJson(*it.value()));
    root.insert("links", links);
    return root;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed save
// leaves an existing palette as it was. The source path does not change.
bool DiagramPalette::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    // A failed write is caught here too, since QSaveFile remembers it and then refuses to commit.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Never null: a class without an entry gets the fallback. The caller shares ownership, so the
// style outlives a reset or a new load.
std::shared_ptr<const SymbolStyle> DiagramPalette::symbolStyle(const QString &className) const
{
    return m_symbols.value(className, m_fallbackSymbol);
}

std::shared_ptr<const LinkStyle> DiagramPalette::linkStyle(const QString &className) const
{
    return m_links.value(className, m_fallbackLink);
}

// Replaces the entry instead of changing the object, so symbols that hold the earlier style are
// not affected until they are given the new one.
void DiagramPalette::setSymbolStyle(const QString &className, const SymbolStyle &style)
{
    m_symbols.insert(className, std::make_shared<SymbolStyle>(style));
}

// Links already drawn keep their pointer; the new style reaches them through
// DiagramLink::setStyle(), which also recomputes their geometry.
void DiagramPalette::setLinkStyle(const QString &className, const LinkStyle &style)
{
    m_links.insert(className, std::make_shared<LinkStyle>(style));
}

} // namespace zerv
