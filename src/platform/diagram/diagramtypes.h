#pragma once

#include <QColor>
#include <QString>

namespace zerv {

class DiagramSymbol;

// Symbols with user ids from here up are a pad's own title and key: drawn like the others, never
// saved by the pads and never taken as a link end while another symbol matches.
constexpr qint32 DiagramTitleKeyUserId = 20000000;

// Mouse codes of the click events.
enum DiagramButton {
    DiagramLeftButton = 1,
    DiagramRightButton = 2,
    DiagramRightDoubleClick = 3, // the cause-and-effect map's second gesture
};

// Codes of zoom() and of the zoomRequested() event.
enum DiagramZoom {
    DiagramZoomIn = 1,
    DiagramZoomOut = 2,
    DiagramZoomRequestIn = 3,  // "+" key
    DiagramZoomRequestOut = 4, // "-" key
};

// Key state bits of wheelTurned().
enum DiagramKeyState { DiagramShiftKey = 1, DiagramCtrlKey = 2, DiagramAltKey = 4 };

// The display option that switches the background grid lines; the other numbers are kept only.
constexpr int DiagramGridLinesOption = 4;

// Whether a removal by code raises the events a user's delete would.
enum class DiagramNotify { Silent, Events };

// How addLink() finds a link end.
enum class DiagramEndMatch {
    ByName,   // Text, then UserName (first in insertion order); the number is ignored
    ByUserId, // the symbol whose UserID is the number; by name when none bears it
};

// How findSymbol() matches.
enum class DiagramFindMode {
    IdAndName,      // UserID equal and Text or UserName equal
    IdThenNameOnly, // as above, else the first symbol whose Text or UserName is the name
};

// print() results.
enum DiagramPrintResult {
    DiagramPrintOk = 0,
    DiagramPrintInvalidPrinter = 1, // no printer, or a file name that cannot be written
    DiagramPrintCannotStart = 2,    // the printer refused to begin
    DiagramPrintFailed = 3,         // the page could not be finished
};

// A symbol to add. A negative width or height takes the class's size from the palette.
struct DiagramSymbolDef
{
    QString className;
    QString text;
    QString userName{};
    qint32 userId = 0;
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
};

// One end of a link to add: a name and a number (see DiagramEndMatch), or the symbol itself.
struct DiagramLinkEnd
{
    QString name;
    qint32 number = 0;
    DiagramSymbol *symbol = nullptr; // when set, name and number are not looked at
};

struct DiagramLinkDef
{
    QString className;
    QString text;
    QString userName;
    qint32 userId = 0;
    DiagramLinkEnd source;
    DiagramLinkEnd destination;
    DiagramEndMatch match = DiagramEndMatch::ByName;
};

// Colour numbers as the model stores them: 0x00BBGGRR.
inline QColor colorFromNumber(qint32 number)
{
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

inline qint32 numberFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace zerv
