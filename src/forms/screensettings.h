#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace zerv {

// Window sizes and stored positions are in twips; the screen works in pixels.
inline constexpr int kTwipsPerPixel = 15;
inline int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}
inline int twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}
inline QRect twipsToPixels(const QRect &twips)
{
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

// Gives the window's controls the user's screen font (ScreenFonts/Font and FontSize), the currency
// symbol (Data/CurrencySymbol), the date range of its date boxes, and translated captions
// (buttons, check boxes and labels only when Registration/UseLanguageExtension is "True"; tab
// captions and grid headings always pass through TranslateCaption). Never fails.
void ApplyScreenSettings(QWidget *window);

// The window's tag: the key under which its position is stored ("HalvernApp"/FormPosition/<tag>).
// Windows with equal tags share one stored position.
void setFormTag(QWidget *window, const QString &tag);
QString formTag(const QWidget *window);

// Moves the window to its stored place (left,top in twips), to 10,10 when none is stored, or to the
// centre when the stored value is malformed or lies beyond the screen; the size is never changed.
// An MDI child is placed inside its MDI area.
void RestoreFormPosition(QWidget *window);
// Stores "left,top,width,height" in twips under the window's tag.
void SaveFormPosition(QWidget *window);

// The font size the setting asks for: 0 when the value is no positive whole number (the designed
// size stays), 11 for a value above 16.
int screenFontSize(const QString &setting);

} // namespace zerv
