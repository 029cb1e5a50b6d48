#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>

#include <array>

namespace zerv {

// A text's width reckoned as the sum of its characters' advances in a font: kerning and shaping
// move it only a little, and it costs a look-up a character instead of a layout, so that many
// rows can be compared and only the few that may be the widest measured as Qt measures them.
class RoughTextWidth
{
public:
    explicit RoughTextWidth(const QFont &font = QFont())
        : m_font(font)
        , m_metrics(font)
    {
        for (int c = 0; c < 256; ++c)
            m_latin[size_t(c)] = m_metrics.horizontalAdvance(QChar(c));
    }

    const QFont &font() const { return m_font; }

    qreal of(QStringView text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 256) {
                width += m_latin[u];
                continue;
            }
            auto it = m_others.constFind(u);
            if (it == m_others.cend())
                it = m_others.insert(u, m_metrics.horizontalAdvance(c));
            width += *it;
        }
        return width;
    }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_latin{};
    QHash<char16_t, qreal> m_others;
};

} // namespace zerv
