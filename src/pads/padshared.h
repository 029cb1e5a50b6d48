#pragma once

#include "forms/chartsetup.h"
#include "forms/roughtextwidth.h"
#include "platform/diagram/diagramtypes.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QColor;
class QPrinter;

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

// The on-line demonstration of a pad: asks before it connects, then opens the page (a path on the
// maker's site, whose host is the installation's setting) through the web page launcher, or the
// desktop when the launcher is missing.
void viewPadDemonstration(const QString &pagePath);

// Shows or hides the main window's "Swim Lane Notes" item, which the pads switch as they open,
// activate and close.
void showSwimLaneNotesItem(bool shown);

// The balloon text of the pads' tree.
QString padTreeNotesTip();

// A row of a pad's command buttons. Each keeps its own place, counted in pixels from the pad's left
// edge, whichever of the others are hidden; a button that shares the place before it (shown one at
// a time) stands there too. When the controls beside the row take more room than designed (a wider
// screen font), the buttons move along together, keeping their spacing. With a right margin, the
// last button (Close) stands at its place, or that distance from the right edge of a widened pad,
// never past the row's end. The row draws its outline: round the whole row, or round its buttons.
class PadCommandRow : public QWidget
{
public:
    struct Place
    {
        QWidget *button;
        int x;         // from the pad's left edge
        int width = 0; // at least; 0 for the pads' usual 855 twips
        bool sharesPrevious = false;
    };
    enum class Outline { Row, Buttons };

    PadCommandRow(QWidget *pad, const QList<Place> &places, int rightMargin, Outline outline = Outline::Row,
                  int margin = 4);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(); }
    void moveEvent(QMoveEvent *) override { arrange(); }
    void paintEvent(QPaintEvent *) override;

private:
    // Where the buttons stand in a row `rowWidth` wide that starts at `origin` on a pad `padWidth`
    // wide; a button never overlaps the one before it.
    QList<int> positions(int origin, int padWidth, int rowWidth) const;
    // The designed place of the button furthest left.
    int leftmost() const;
    void arrange();

    QWidget *m_pad;
    QList<Place> m_places;
    int m_rightMargin;
    Outline m_outline;
    int m_margin;
};

// The tree beside a pad: double clicks of the left and of the right button on a node; by the keys,
// Return, Enter or Space on the current node as the left, with Shift as the right. A frame shows
// while it has the focus.
class PadTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PadTree(QWidget *parent = nullptr);

    // The width of the widest row shown, every row counted: Qt measures the rows near the screen,
    // up to a thousand, each by a full text layout, and more than once as a pad first shows.
    int sizeHintForColumn(int column) const override;
    void doItemsLayout() override;

signals:
    void nodeDoubleClicked(QTreeWidgetItem *node, Qt::MouseButton button);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qreal roughWidth(const QString &text) const;
    int widestRow(int column) const;

    // The last width worked out, until the rows change.
    struct Widest
    {
        int column = -1;
        int width = 0;
        QFont font;
        int indentation = 0;
    };
    mutable std::optional<Widest> m_widest;

    // Widths of single characters in the tree's font.
    mutable std::optional<RoughTextWidth> m_rough;
};

// The tree's find: clears the drawing's selection, then selects every symbol drawn from the node's
// name (its user name, trimmed).
void focusPadTreeNode(DiagramControl *drawing, QTreeWidgetItem *node);

} // namespace zerv
