#pragma once

#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagrampalette.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/diagram/diagramtypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QGraphicsScene;
class QGraphicsView;
class QPrinter;

namespace zerv {

class DiagramView;

// The diagram control every pad draws on: symbols and links of palette classes on a scrollable,
// zoomable view, with the user's gestures (selection, rubber band, move, resize, in-place text
// edit, link drawing, Delete key) and the events the pads handle.
//
// Changes made by code raise no event unless a call says so; events are raised synchronously for
// what the user does. Walks (firstSymbol/nextSymbol, firstLink/nextLink) run in insertion order
// and go on correctly when the current item is removed.
class DiagramControl : public QWidget
{
    Q_OBJECT

public:
    explicit DiagramControl(QWidget *parent = nullptr);
    ~DiagramControl() override;

    // --- Palette and start-up options
    // Loads the palette file; a missing or broken file leaves the built-in look (false, *error).
    bool loadPalette(const QString &path, QString *error = nullptr);
    void setDiagramPalette(const DiagramPalette &palette);
    const DiagramPalette &diagramPalette() const { return m_palette; }
    // Numbered display options as the pads set them; only DiagramGridLinesOption shows.
    void setDisplayOption(int option, int value);
    int displayOption(int option) const;
    void setIndexedDisplayOption(int option, int index, int value);
    int indexedDisplayOption(int option, int index) const;
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }

    // --- Read-only mode: no move, resize, rename, link drawing or delete by the user.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The class given to the links the user draws next (default "Generic Relation").
    void setUserLinkClass(const QString &className) { m_userLinkClass = className; }
    QString userLinkClass() const { return m_userLinkClass; }
    // Link drawing, as a pad's link button begins it: while on, a drag from a symbol onto another
    // draws a link (not only with Shift or from the symbol's edge) instead of moving it. Escape on
    // the drawing ends it; the pad ends it when another of its add buttons is pressed. Off by
    // default.
    void setLinkDrawing(bool on);
    bool linkDrawing() const { return m_linkDrawing; }
    // When set, a double-click on the empty background adds a symbol of this class and raises
    // symbolAdded(); empty (the default) turns that off.
    void setUserSymbolClass(const QString &className) { m_userSymbolClass = className; }
    QString userSymbolClass() const { return m_userSymbolClass; }
    // Whether a symbol's links raise linkDeleted() when the symbol is deleted (off by default).
    void setLinkEventsOnSymbolDelete(bool on) { m_linkEventsOnSymbolDelete = on; }
    bool linkEventsOnSymbolDelete() const { return m_linkEventsOnSymbolDelete; }

    // When set, a right press raises its click code 2 only once the double-click interval has
    // passed without a second press, so that a right double-click raises code 3 alone (a pad that
    // pops up a menu on code 2 would otherwise swallow the second click). Selection still follows
    // the press at once. Off by default.
    void setDeferRightClick(bool on);
    bool deferRightClick() const { return m_deferRightClick; }

    // --- Adding. No event is raised.
    DiagramSymbol *addSymbol(const DiagramSymbolDef &def);
    // Adds a link between the two resolved ends and answers it. Answers the link already there
    // for the same ends and class, and nullptr (nothing added) when an end is missing or both
    // ends are one symbol.
    DiagramLink *addLink(const DiagramLinkDef &def);
    // Where a new symbol of the size can stand: `wanted` when no symbol covers any of it, else the
    // nearest free place, looked for first in the part of the drawing on the screen. Never left of
    // or above `wanted` and PlaceEdge, whichever is the smaller.
    // With `moving`, that symbol itself does not count.
    QPoint freePlace(const QPoint &wanted, const QSize &size, const DiagramSymbol *moving = nullptr) const;
    // Whether no symbol covers any of the rectangle (`moving` as for freePlace).
    bool isPlaceFree(const QRect &rect, const DiagramSymbol *moving = nullptr) const;
    // The nearest place from `wanted` towards the edge given where a rectangle of the size covers no
    // symbol, each step passing what stood in the way; none within the 16 bits of a place.
    std::optional<QPoint> freePlaceTowards(const QPoint &wanted, const QSize &size, Qt::Edge towards) const;
    // The user's moves, resizes and additions keep a symbol's left and top at least this: the
    // drawing starts here, and the pads' saves pass over what lies left of it.
    static constexpr int PlaceEdge = 1;
    // How far two boxes may overlap each way before one covers the other: symbols may touch.
    static constexpr int CoverMargin = 4;
    // Whether a symbol with this box would cover another: their boxes overlap by more than
    // CoverMargin both ways, also where one holds the other whole. The symbols ignored do not count,
    // nor do those of the kin given (when not empty).
    bool coversSymbol(const QRect &box, const QSet<const DiagramSymbol *> &ignored = {},
                      const QString &kin = QString()) const;
    // Adds the symbol where it covers nothing: its own place (at the edge at least) when no symbol
    // stands there, else the nearest free place (freePlace). A width or height below 0 takes the
    // palette's size for the class. No event is raised.
    DiagramSymbol *placeSymbol(DiagramSymbolDef def);
    // Each of the symbols that covers another goes on to the nearest free place; they do not count
    // against each other (symbols moved together keep their places towards one another), nor does
    // a symbol's kin count against it.
    void uncover(const QList<DiagramSymbol *> &symbols);

    // The symbol a link end names (see DiagramEndMatch); title and key symbols only when no
    // other symbol matches.
    DiagramSymbol *resolveLinkEnd(const QString &name, qint32 number,
                                  DiagramEndMatch match = DiagramEndMatch::ByName) const;

    // --- Finding
    DiagramSymbol *findSymbol(const QString &name, qint32 userId,
                              DiagramFindMode mode = DiagramFindMode::IdAndName) const;
    bool symbolExists(const QString &text) const;
    // Every symbol whose Text, trimmed, equals text trimmed, in insertion order; never a title or
    // key symbol.
    QList<DiagramSymbol *> findSymbolsByTrimmedText(const QString &text) const;

    // --- Counts and walks
    int symbolCount() const { return m_symbolCount; }
    int linkCount() const { return m_linkCount; }
    DiagramSymbol *firstSymbol();
    DiagramSymbol *nextSymbol();
    DiagramLink *firstLink();
    DiagramLink *nextLink();
    // Snapshots in insertion order.
    QList<DiagramSymbol *> symbols() const;
    QList<DiagramLink *> links() const;

    // --- Removing. Silent by default; with DiagramNotify::Events a symbol raises its delete
    // request (a cancel keeps it; answers false) and a link raises linkDeleted(), as the user's
    // Delete key would.
    bool removeSymbol(DiagramSymbol *symbol, DiagramNotify notify = DiagramNotify::Silent);
    bool removeLink(DiagramLink *link, DiagramNotify notify = DiagramNotify::Silent);
    // Silently, as removeLink() removes each; each symbol's list of links is packed once however
    // many of its links go. Answers how many went.
    int removeLinks(const QList<DiagramLink *> &links);
    // Every symbol and link goes; never raises an event.
    void clear();

    // --- Selection
    int selectedSymbolCount() const { return m_selectedSymbolCount; }
    // The selected symbol; the most recently selected one when several are.
    DiagramSymbol *selectedSymbol() const;
    QList<DiagramSymbol *> selectedSymbols() const;
    // The link the user last clicked (or code last selected) while it is on the chart.
    DiagramLink *selectedLink() const;
    void selectAllSymbols();
    void deselectAll();

    // --- View
    // One step per call: DiagramZoomIn (1) or DiagramZoomOut (2); the step size argument of the
    // pads is accepted and not used. Bounded at MinZoomLevel..MaxZoomLevel.
    void zoom(int direction, int step = 1);
    void zoomIn() { zoom(DiagramZoomIn); }
    void zoomOut() { zoom(DiagramZoomOut); }
    int zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(int level);
    qreal zoomFactor() const;
    static constexpr int MinZoomLevel = -16;
    static constexpr int MaxZoomLevel = 12;
    static constexpr qreal ZoomStepFactor = 1.2;

    // Scroll origins: the drawing's point at the view's top-left corner, whole units, 16-bit.
    int horizontalOrigin() const;
    int verticalOrigin() const;
    void setHorizontalOrigin(int x);
    void setVerticalOrigin(int y);
    void redraw();
    void bringIntoView(DiagramSymbol *symbol);

    // --- Output
    // The whole drawing fitted to one page (shrunk to fit, never enlarged past its own size).
    // Answers DiagramPrintOk or a DiagramPrintResult error number; why then says what stopped a
    // PDF file being written (empty when the printer gave no reason).
    int print(QPrinter &printer, QString *why = nullptr);
    // The whole drawing at its own size on white (shrunk when it would pass 8000 pixels).
    QImage picture() const;
    void copyPictureToClipboard() const;
    // Paints the whole drawing fitted into target (no selection marks, no grid).
    void renderDrawing(QPainter *painter, const QRectF &target) const;
    QRectF drawingRect() const;

    QGraphicsView *view() const;
    QGraphicsScene *scene() const;

signals:
    void symbolClicked(zerv::DiagramSymbol *symbol, int button);
    void linkClicked(zerv::DiagramLink *link, int button);
    void backgroundClicked(int button);
    void symbolMoved(zerv::DiagramSymbol *symbol);
    // Raised while the symbol is still on the chart and selected; set *cancel to keep it.
    void symbolDeleteRequested(zerv::DiagramSymbol *symbol, bool *cancel);
    // Raised once the link has left the chart; its ends are still readable.
    void linkDeleted(zerv::DiagramLink *link);
    // Only for symbols the user makes through the control itself.
    void symbolAdded(zerv::DiagramSymbol *symbol);
    // The user drew this link from one symbol onto another (the two-symbol event).
    void linkDrawn(zerv::DiagramLink *link);
    void symbolTextEdited(zerv::DiagramSymbol *symbol);
    void zoomRequested(int code); // DiagramZoomRequestIn / DiagramZoomRequestOut
    void wheelTurned(int delta, int keyState);
    void linkDrawingChanged(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class DiagramSymbol;
    friend class DiagramLink;
    friend class DiagramView;

    using SymbolIndex = QHash<QString, QList<DiagramSymbol *>>;

    // Bookkeeping called by the items.
    void symbolTextChanging(DiagramSymbol *symbol, const QString &oldText, const QString &newText);
    void symbolUserNameChanging(DiagramSymbol *symbol, const QString &oldName, const QString &newName);
    static void moveInIndex(SymbolIndex &index, DiagramSymbol *symbol, const QString &from, const QString &to);
    void symbolSelectionChanged(DiagramSymbol *symbol, bool selected);
    void linkSelectionChanged(DiagramLink *link, bool selected);
    void symbolGeometryChanged(DiagramSymbol *symbol);
    QPixmap loadPicture(const QString &path);
    bool isRendering() const { return m_rendering; }
    const QFont &labelFont() const { return m_labelFont; }
    const QFontMetricsF &labelMetrics() const { return m_labelMetrics; }
    qreal scenePerPixel() const;
    DiagramSymbol *linkTarget() const { return m_linkTarget; }
    void setLinkTarget(DiagramSymbol *symbol);

    // User actions, called by the view.
    void deleteSelection();
    bool userDeleteSymbol(DiagramSymbol *symbol, bool requireSelected);
    void userDeleteLink(DiagramLink *link);
    DiagramLink *userDrawLink(DiagramSymbol *source, DiagramSymbol *destination);
    DiagramSymbol *userAddSymbol(const QPointF &scenePos);
    void setLastClickedLink(DiagramLink *link) { m_lastClickedLink = link; }

    DiagramSymbol *findFirst(const SymbolIndex &index, const QString &key, bool titleKey) const;
    void indexSymbol(DiagramSymbol *symbol);
    void unindexSymbol(DiagramSymbol *symbol);
    enum class SymbolLists { Update, Leave };
    void detachLink(DiagramLink *link, SymbolLists lists = SymbolLists::Update);
    static void relayoutBetween(DiagramSymbol *source, DiagramSymbol *destination);
    void detachSymbol(DiagramSymbol *symbol);
    void bury(QGraphicsItem *item);
    QGraphicsScene *newScene(QGraphicsScene::ItemIndexMethod indexMethod);
    void retireScene();
    void schedulePurge();
    void purgeRemoved();
    void restyleAll();
    void compactSymbols();
    void compactLinks();
    void growContent(const QRectF &rect);
    void updateSceneRect();
    void flushSceneRect();
    void scheduleSceneRect();
    void setOrigin(Qt::Orientation orientation, int value);
    int origin(Qt::Orientation orientation) const;

    DiagramPalette m_palette;
    QGraphicsScene *m_scene = nullptr;
    DiagramView *m_view = nullptr;

    std::vector<DiagramSymbol *> m_symbols; // insertion order; nullptr where one was removed
    std::vector<DiagramLink *> m_links;
    int m_symbolCount = 0;
    int m_linkCount = 0;
    int m_symbolHoles = 0;
    int m_linkHoles = 0;
    size_t m_symbolWalk = 0; // where nextSymbol() looks next
    size_t m_linkWalk = 0;
    quint64 m_sequence = 0;
    quint64 m_selectClock = 0;

    SymbolIndex m_byText;
    SymbolIndex m_byTrimmedText;
    SymbolIndex m_byUserName;
    QHash<qint32, QList<DiagramSymbol *>> m_byUserId;

    int m_selectedSymbolCount = 0;
    mutable DiagramSymbol *m_lastSelected = nullptr;
    DiagramLink *m_lastClickedLink = nullptr;
    DiagramSymbol *m_linkTarget = nullptr;

    // Items off the chart, deleted at the next turn of the event loop, so that a pointer a pad or
    // an event handler still holds stays readable meanwhile.
    std::vector<QGraphicsItem *> m_removed;
    // Scenes a clear took off the view with the whole drawing in them, deleted at the same time.
    std::vector<QGraphicsScene *> m_retiredScenes;
    bool m_purgeScheduled = false;
    int m_holdDepth = 0; // events being raised: nothing removed is deleted meanwhile

    // Held while an event is raised (a handler may run a modal loop).
    class RemovalHold
    {
    public:
        explicit RemovalHold(DiagramControl *control)
            : m_control(control)
        {
            ++m_control->m_holdDepth;
        }
        ~RemovalHold();
        RemovalHold(const RemovalHold &) = delete;
        RemovalHold &operator=(const RemovalHold &) = delete;

    private:
        DiagramControl *m_control;
    };

    QHash<QString, QPixmap> m_pictures;
    QFont m_labelFont;
    QFontMetricsF m_labelMetrics;
    QMap<int, int> m_options;
    QMap<QPair<int, int>, int> m_indexedOptions;
    QString m_userLinkClass = QStringLiteral("Generic Relation");
    QString m_userSymbolClass;
    bool m_gridLines = false;
    bool m_readOnly = false;
    bool m_linkEventsOnSymbolDelete = false;
    bool m_deferRightClick = false;
    bool m_linkDrawing = false;
    bool m_rendering = false;
    int m_zoomLevel = 0;

    QRectF m_content; // grows with what is drawn; reset by clear()
    bool m_sceneRectPending = false;
    // An origin set by code reads back exactly while the view has not moved since.
    struct OriginMemo
    {
        int value = 0;
        int scroll = 0;
        int zoom = 0;
        bool valid = false;
    };
    OriginMemo m_originX;
    OriginMemo m_originY;
    QRectF m_originRoom; // room the last origin set needs in the scene rect
};

} // namespace zerv
