#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace zerv {

enum class SymbolShape {
    Rectangle,
    RoundedRectangle,
    Ellipse,
    Hexagon,
    Container, // a frame with a title band (committees)
    Point,     // a small dot (swim-lane points)
    TextOnly,  // no outline, no fill
    Diamond,   // decisions
    Document,  // a sheet with a wavy foot
    Cylinder,  // stores
};

enum class LinkLineStyle { Solid, Dashed, Dotted, Double };

enum class LinkArrows { None, End, Start, Both };

struct SymbolStyle
{
    SymbolShape shape = SymbolShape::Rectangle;
    QColor line = QColor(0x2f, 0x5d, 0x8a);
    qreal lineWidth = 1.5;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    QColor fill = QColor(0xea, 0xf2, 0xfb);
    QColor text = QColor(0x10, 0x2a, 0x43);
    QFont font; // pixel-sized, so that it scales with the drawing on every device
    QSize size = QSize(160, 40);
};

struct LinkStyle
{
    QColor line = QColor(0x37, 0x47, 0x4f);
    qreal width = 1.5;
    LinkLineStyle style = LinkLineStyle::Solid;
    LinkArrows arrows = LinkArrows::End;
};

// The look of every symbol and link class. Our own file format (JSON) replaces the old binary
// palettes; every class the pads name has a built-in look, so a missing or broken file still
// draws a clean chart. Styles are shared, immutable once built.
class DiagramPalette
{
public:
    // File names in the program folder.
    static constexpr const char *MainFileName = "zerv.palette.json";
    static constexpr const char *MapFileName = "zerv2.palette.json";

    DiagramPalette(); // the built-in palette

    static QStringList builtInSymbolClasses();
    static QStringList builtInLinkClasses();

    // Replaces this palette by the file's classes laid over the built-in ones. On failure the
    // palette is the built-in one and the reason is in *error.
    bool load(const QString &path, QString *error = nullptr);
    bool loadJson(const QByteArray &json, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;
    QJsonObject toJson() const;

    bool hasSymbolClass(const QString &className) const { return m_symbols.contains(className); }
    bool hasLinkClass(const QString &className) const { return m_links.contains(className); }
    QStringList symbolClasses() const { return m_symbols.keys(); }
    QStringList linkClasses() const { return m_links.keys(); }

    // The class's look, or the fallback look for a class the palette does not know.
    std::shared_ptr<const SymbolStyle> symbolStyle(const QString &className) const;
    std::shared_ptr<const LinkStyle> linkStyle(const QString &className) const;

    void setSymbolStyle(const QString &className, const SymbolStyle &style);
    void setLinkStyle(const QString &className, const LinkStyle &style);

    QString sourcePath() const { return m_sourcePath; }

    static QFont makeFont(const QString &family, qreal points, bool bold, bool italic);

private:
    void resetToBuiltIn();

    QHash<QString, std::shared_ptr<const SymbolStyle>> m_symbols;
    QHash<QString, std::shared_ptr<const LinkStyle>> m_links;
    std::shared_ptr<const SymbolStyle> m_fallbackSymbol;
    std::shared_ptr<const LinkStyle> m_fallbackLink;
    QString m_sourcePath;
};

} // namespace zerv
