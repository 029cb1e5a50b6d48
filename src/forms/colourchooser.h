#pragma once

#include <QToolButton>

namespace zerv {

// A colour chooser: a swatch button that opens the colour dialog. It may hold no colour (the
// chart's default), which it shows as "Default".
class ColourChooser : public QToolButton
{
    Q_OBJECT
public:
    explicit ColourChooser(QWidget *parent = nullptr);

    bool hasColour() const { return m_hasColour; }
    // 0x00BBGGRR, as the model stores colours.
    qint32 colour() const { return m_colour; }
    void setColour(qint32 colour);
    void clearColour();
    // Whether the user chose a colour since the last setColour/clearColour.
    bool changed() const { return m_changed; }

    static QColor toColor(qint32 colour);
    static qint32 fromColor(const QColor &color);

signals:
    void colourChosen(qint32 colour);

private:
    void choose();
    void paintSwatch();

    qint32 m_colour = 0;
    bool m_hasColour = false;
    bool m_changed = false;
};

} // namespace zerv
