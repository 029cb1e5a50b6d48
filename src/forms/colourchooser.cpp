/*
 * Holds one optional colour and shows it as a swatch beside its hex name. setColour and
 * clearColour load a value from code and reset the changed flag without a signal, while a click
 * runs choose, which sets the flag and emits colourChosen. Each updates the fields before
 * paintSwatch, which draws from them.
 */
#include "forms/colourchooser.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace zerv {

ColourChooser::ColourChooser(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMinimumWidth(120);
    connect(this, &QToolButton::clicked, this, &ColourChooser::choose);
    paintSwatch();
}

QColor ColourChooser::toColor(qint32 colour)
{
    // Red is the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
    // 255.
    const quint32 c = quint32(colour);
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

qint32 ColourChooser::fromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

void ColourChooser::setColour(qint32 colour)
{
    m_colour = colour;
    m_hasColour = true;
    m_changed = false;
    paintSwatch();
}

void ColourChooser::clearColour()
{
    m_colour = 0;
    m_hasColour = false;
    m_changed = false;
    paintSwatch();
}

void ColourChooser::choose()
{
    const QColor chosen = QColorDialog::getColor(m_hasColour ? toColor(m_colour) : QColor(Qt::white), this);
    // A cancelled dialog returns an invalid colour: the old state stays and no signal goes out.
    if (!chosen.isValid())
        return;
    m_colour = fromColor(chosen);
    m_hasColour = true;
    m_changed = true;
    paintSwatch();
    emit colourChosen(m_colour);
}

void ColourChooser::paintSwatch()
{
    QPixmap swatch(24, 16);
    swatch.fill(m_hasColour ? toColor(m_colour) : QColor(Qt::transparent));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    p.end();
    setIcon(QIcon(swatch));
    setText(m_hasColour ? toColor(m_colour).name() : QStringLiteral("Default"));
}

} // namespace zerv
