#pragma once

#include <QSet>
#include <QString>

#include <functional>

class QObject;
class QPrinter;
class QWidget;

namespace zerv {

class DiagramControl;

// How a chart window sets up its drawing when it opens.

// Display options 3, 7, 2 (to secondOption) and 10, as every chart window but the process pad
// starts with.
void setChartDisplayOptions(DiagramControl *drawing, int secondOption);
// Options 700/1 to 700/3 off, the palette file read from the program folder, no grid lines.
void loadChartPalette(DiagramControl *drawing, const char *paletteFile);

// Prints a chart window's drawing, then restores the pointer. On failure tells why and answers
// false: what stopped the PDF file being written when that is known, else the window's printer
// error (faultText followed by the error number and "!").
bool printChartDrawing(DiagramControl *drawing, QPrinter &printer, const QString &faultText, QWidget *parent = nullptr);
// What a chart window tells when its drawing's PDF file could not be written, and why.
void tellDrawingNotPrinted(const QString &why, QWidget *parent = nullptr);

// What a chart window has not saved: `changed` runs for each move or resize, name typed over, link
// drawn and symbol added through the control by the user. The window calls it itself for the
// symbols its own commands add or name. Close and Clear then ask through settlePadChanges.
// A name typed on the chart has its no-break spaces and tabs made spaces, as a typed key has
// (foldKeySpaces), so that the symbol shows what its save stores.
void watchPadChanges(DiagramControl *drawing, QObject *pad, const std::function<void()> &changed);

// With unsaved changes on a writable model asks the question (Yes, No, Cancel): Yes runs save, No
// drops the changes. True when the window may go on.
bool settlePadChanges(bool &changed, const QString &question, const std::function<bool()> &save, QWidget *parent);

// Texts as a chart window's save lists them to the user: sorted, separated by commas.
QString listedTexts(const QSet<QString> &texts);
// What a chart window's save tells of the drawn records it left unwritten because another user
// renamed, deleted or removed them since the drawing (named as drawn); `drawing` names the chart
// ("score card", "chart" ...).
QString goneSinceDrawnText(const QSet<QString> &names, const QString &drawing);
// What a chart window's save tells of the symbols whose place it left as the model holds it,
// because another user moved them since the drawing.
QString movedSinceDrawnText(const QSet<QString> &names, const QString &drawing);

} // namespace zerv
