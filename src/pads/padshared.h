#pragma once

#include "forms/chartsetup.h"
#include "platform/diagram/diagramtypes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTreeWidget>

#include <functional>

class QPrinter;
class QWidget;

namespace zerv {

class DiagramControl;
class DiagramSymbol;
class EnhancedButton;
class PadTree;

// What the pads share besides the diagram control: their Print and demonstration commands.

// How a pad's Print sets up its printer (a print dialog); tests put a PDF file in its place.
using PadPrinterChooser = std::function<bool(QPrinter &, QWidget *)>;
void setPadPrinterChooser(PadPrinterChooser chooser);
bool choosePadPrinter(QPrinter &printer, QWidget *parent);

// The start-up options of the score card builder and the information plan: the numbered display
// options, the program's palette and no grid lines.
void applyScoreCardPadOptions(DiagramControl *drawing);

// Adds a symbol of the class, text, user string and user id at top, left, width by height.
DiagramSymbol *addPadSymbol(DiagramControl *drawing, const QString &className, const QString &text,
                            const QString &userName, qint32 id, int top, int left, int width, int height);

// Adds a symbol from one of a pad's add commands where nothing else stands: at its own place when
// that is free, else at the nearest free place on the screen; never left of or above the drawing's
// edge, where the saves pass over what stands. Brings it into view.
DiagramSymbol *placePadSymbol(DiagramControl *drawing, const DiagramSymbolDef &def);

// Texts as a pad's save lists them to the user: sorted, separated by commas.
QString listedTexts(const QSet<QString> &texts);
// What a pad's save tells of the symbols it passed over for still showing their placeholder texts
// (listed, as the user sees them).
QString placeholdersNotSavedText(const QString &listed);

// A pad's zoom buttons: one step; zooming in brings the one selected symbol into view.
void padZoomButton(DiagramControl *drawing, bool in);
// The control's zoom request (in or out one step), heeded only while exactly `selected` symbols
// are selected.
void padZoomRequest(DiagramControl *drawing, int code, int selected);

// Closes a pad: its child window when it has one, else the pad itself.
void closePadWindow(QWidget *pad);

// A pad's Print: asks for the printer, prints through `print` when one is chosen, then restores the
// pointer.
void runPadPrint(QWidget *pad, const std::function<bool(QPrinter &)> &print);

// A pad's Scr Shot (no screen capture module ships): selects every symbol, then puts the whole
// drawing onto the clipboard; `capturing` hears true just before the copy and false after it.
void copyPadDrawing(DiagramControl *drawing, const std::function<void(bool)> &capturing = {});

// A pad's button: made with its name and caption, kept under its name, its keys watched by the pad
// (F1 opens the pad's help).
EnhancedButton *addPadButton(QHash<QString, EnhancedButton *> &buttons, const QString &name, const QString &caption,
                             QWidget *pad);

// The tree beside a pad's drawing, "pvtOrg".
PadTree *makePadTree(QWidget *pad);

// Opens the help file of the name in the program's help folder, when it is there.
void openPadHelp(const QString &fileName);

// Prints the drawing; on failure shows the pad's printer error (its text followed by the error
// number and "!") and answers false.
bool printPadDrawing(DiagramControl *drawing, QPrinter &printer, const QString &faultText);

// The on-line demonstration of a pad: asks before it connects, then opens the page (a path on the
// maker's site, whose host is the installation's setting) through the web page launcher, or the
// desktop when the launcher is missing.
void viewPadDemonstration(const QString &pagePath);

// Shows or hides the main window's "Swim Lane Notes" item, which the pads switch as they open,
// activate and close.
void showSwimLaneNotesItem(bool shown);

// The balloon text of the pads' tree.
QString padTreeNotesTip();

// The tree beside a pad: double clicks of the left and of the right button on a node.
class PadTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PadTree(QWidget *parent = nullptr);

signals:
    void nodeDoubleClicked(QTreeWidgetItem *node, Qt::MouseButton button);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The tree's find: clears the drawing's selection, then selects every symbol drawn from the node's
// name (its user name, trimmed).
void focusPadTreeNode(DiagramControl *drawing, QTreeWidgetItem *node);

} // namespace zerv
