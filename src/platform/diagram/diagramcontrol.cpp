/*
 * Keeps a drawing of symbols and links: a graphics scene paints them, and slot lists, name and
 * number indexes and selection records beside it are kept in step with it. Adding gives an item a
 * sequence number and a slot, indexes it if it is a symbol and widens the content rectangle.
 * Removing empties the slot, flags the item and buries it, and a zero timer deletes it later, so
 * that signal handlers may still hold its pointer; a RemovalHold puts that deletion off. Scene
 * rectangle updates are gathered behind a timer in the same way, and code that needs the rectangle
 * at once calls flushSceneRect() first. Pictures and prints are rendered from the same scene.
 */
#include "platform/diagram/diagramcontrol.h"

#include "platform/diagram/freeplace.h"

#include "platform/diagram/diagramview_p.h"
#include "platform/wholefile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zerv {

namespace {

constexpr qreal ContentMargin = 80; // scroll room around the drawing
constexpr qreal DrawingMargin = 20; // white border of pictures and prints
// The longer side of a picture is held to this: a drawing 16000 wide and 4000 high is scaled by
// 0.5 to 8000 by 2000.
constexpr int PictureMaxPixels = 8000;
constexpr int CompactAfter = 32; // holes in a walk list before it is packed

// Origins are kept within a signed 16-bit number: 40000 becomes 32767.
int clamp16(int value)
{
    return qBound(int(std::numeric_limits<qint16>::min()), value, int(std::numeric_limits<qint16>::max()));
}

} // namespace

DiagramControl::RemovalHold::~RemovalHold()
{
    // Holds may nest, and the last one to end schedules the purge. It has to, since a purge whose
    // timer fired during the hold returned without deleting anything.
    if (--m_control->m_holdDepth == 0)
        m_control->schedulePurge();
}

DiagramControl::DiagramControl(QWidget *parent)
    : QWidget(parent)
    , m_labelFont(DiagramPalette::makeFont(QString(), 8, false, false))
    , m_labelMetrics(m_labelFont)
{
    // No spatial index: a link reaches across the drawing, and the scene's tree files such an item
    // under every cell it crosses, so that building it for a first paint of thousands of links took
    // seconds. A walk over every item finds what lies under the pointer or on the screen in a
    // millisecond or two, and moves need no index kept up to date.
    m_scene = newScene(QGraphicsScene::NoIndex);
    m_view = new DiagramView(this, m_scene, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // Needs m_view, whose visible area and present scene rectangle it reads.
    updateSceneRect();
}

DiagramControl::~DiagramControl()
{
    // Items outlive nothing of ours: cut them loose before the scene deletes them.
    for (DiagramSymbol *symbol : m_symbols) {
        if (symbol)
            symbol->m_control = nullptr;
    }
    for (DiagramLink *link : m_links) {
        if (link)
            link->m_control = nullptr;
    }
    // Detached links here still lie in m_scene. Deleted first, they take themselves out of it;
    // left until the scene is gone, they would be deleted twice.
    for (QGraphicsItem *item : m_removed)
        delete item;
    m_removed.clear();
    // A retired scene deletes the items still in it; clear() has struck those from m_removed, so
    // no item is deleted by both loops.
    for (QGraphicsScene *scene : m_retiredScenes)
        delete scene;
    m_retiredScenes.clear();
    // View and scene are deleted by hand rather than left to QWidget's destructor, which runs
    // after this class's own members are already destroyed.
    delete m_view;
    m_view = nullptr;
    delete m_scene;
    m_scene = nullptr;
}

// --- Palette and options -------------------------------------------------------------------

bool DiagramControl::loadPalette(const QString &path, QString *error)
{
    const bool ok = m_palette.load(path, error);
    // Done whether or not the load succeeded, so that the items match whatever the palette holds
    // by then.
    restyleAll();
    return ok;
}

void DiagramControl::setDiagramPalette(const DiagramPalette &palette)
{
    m_palette = palette;
    restyleAll();
}

void DiagramControl::restyleAll()
{
    // Empty slots left by removed items are null until the list is packed, so each loop over
    // m_symbols or m_links has to test for them.
    for (DiagramSymbol *symbol : m_symbols) {
        if (symbol)
            symbol->setStyle(m_palette.symbolStyle(symbol->className()));
    }
    for (DiagramLink *link : m_links) {
        if (link)
            link->setStyle(m_palette.linkStyle(link->className()));
    }
}

void DiagramControl::setDisplayOption(int option, int value)
{
    // For the grid lines option this value does not last: setGridLines() stores 1 or 0 over it, so
    // that setting 5 reads back as 1.
    m_options.insert(option, value);
    if (option == DiagramGridLinesOption)
        setGridLines(value != 0);
}

int DiagramControl::displayOption(int option) const
{
    if (option == DiagramGridLinesOption)
        return m_gridLines ? 1 : 0;
    // An option that was never set reads as 0.
    return m_options.value(option, 0);
}

void DiagramControl::setIndexedDisplayOption(int option, int index, int value)
{
    m_indexedOptions.insert(qMakePair(option, index), value);
}

int DiagramControl::indexedDisplayOption(int option, int index) const
{
    return m_indexedOptions.value(qMakePair(option, index), 0);
}

void DiagramControl::setGridLines(bool on)
{
    m_gridLines = on;
    m_options.insert(DiagramGridLinesOption, on ? 1 : 0);
    // If the view caches its background, a repaint alone would show the old grid again; the cache
    // has to be dropped first.
    m_view->resetCachedContent();
    m_view->viewport()->update();
}

void DiagramControl::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    // An edit or gesture under way is dropped, not committed, before the flag goes up, so nothing
    // begun while the drawing could be changed is finished afterwards.
    if (readOnly) {
        m_view->cancelEdit();
        m_view->resetGesture();
    }
    m_readOnly = readOnly;
    m_view->viewport()->update();
}

// --- Adding --------------------------------------------------------------------------------

DiagramSymbol *DiagramControl::addSymbol(const DiagramSymbolDef &def)
{
    auto *symbol = new DiagramSymbol(this, def, m_palette.symbolStyle(def.className));
    // The counter is shared by symbols and links and clear() does not restart it, so of two items
    // the one with the lower number was added first.
    symbol->m_sequence = ++m_sequence;
    // The slot is the symbol's position in m_symbols. It lets detachSymbol() empty the entry
    // without a search, and compactSymbols() must renew it whenever entries move.
    symbol->m_slot = qsizetype(m_symbols.size());
    m_symbols.push_back(symbol);
    ++m_symbolCount;
    indexSymbol(symbol);
    m_scene->addItem(symbol);
    growContent(QRectF(symbol->bounds()));
    return symbol;
}

// The symbol passed as moving is left out, so that a symbol does not block its own place. Links
// and hidden symbols do not block either.
bool DiagramControl::isPlaceFree(const QRect &rect, const DiagramSymbol *moving) const
{
    const QList<QGraphicsItem *> hits = m_scene->items(QRectF(rect), Qt::IntersectsItemBoundingRect);
    for (const QGraphicsItem *item : hits) {
        if (item->type() != DiagramSymbol::Type || !item->isVisible() || item == moving)
            continue;
        // The scene searches by the items' bounding rectangles; the symbol's own bounds() have the
        // last word. Boxes that merely touch do not intersect: one at x 0 with width 10 leaves x
        // 10 free.
        const QRect bounds = static_cast<const DiagramSymbol *>(item)->bounds();
        if (bounds.intersects(rect))
            return false;
    }
    return true;
}

bool DiagramControl::coversSymbol(const QRect &box, const QSet<const DiagramSymbol *> &ignored, const QString &kin) const
{
    // Shrinking the box by the margin on each side means that one no wider or higher than twice
    // CoverMargin is empty here and covers nothing.
    const QRectF near = QRectF(box).adjusted(CoverMargin, CoverMargin, -CoverMargin, -CoverMargin);
    if (near.isEmpty())
        return false;
    for (const QGraphicsItem *item : m_scene->items(near, Qt::IntersectsItemBoundingRect)) {
        if (item->type() != DiagramSymbol::Type || !item->isVisible())
            continue;
        const auto *symbol = static_cast<const DiagramSymbol *>(item);
        // Symbols that share a kin with the box may overlap it. An empty kin is no kin, so symbols
        // without one are not excused by it.
        if (ignored.contains(symbol) || (!kin.isEmpty() && symbol->kin() == kin))
            continue;
        // A box wholly inside a larger one hides as much of it as one laid over it.
        if (boxCovers(symbol->bounds(), box, CoverMargin))
            return true;
    }
    return false;
}

// Adds the symbol at the nearest free place to the wanted one. The definition is taken by value
// because its left and top are replaced on the way.
DiagramSymbol *DiagramControl::placeSymbol(DiagramSymbolDef def)
{
    const QPoint wanted(qMax(def.left, PlaceEdge), qMax(def.top, PlaceEdge));
    const QSize own = m_palette.symbolStyle(def.className)->size;
    // A negative width or height stands for the size in the class's style. It is worked out here
    // for the search alone; def still carries the negative number into addSymbol().
    const QSize size(def.width < 0 ? own.width() : def.width, def.height < 0 ? own.height() : def.height);
    const QPoint at = freePlace(wanted, size);
    def.left = at.x();
    def.top = at.y();
    return addSymbol(def);
}

void DiagramControl::uncover(const QList<DiagramSymbol *> &symbols)
{
    // Moved together they cannot cover one another: only the symbols outside them count, found
    // once over the ground they stand on (not one search of the drawing per symbol moved), in
    // order of their left edges so that each moved symbol looks only at those beside it.
    QSet<const DiagramSymbol *> together;
    // The union of the boxes to be tested. If none of the symbols is on the chart it stays null,
    // intersects nothing, and the function ends with outside empty.
    QRect ground;
    for (const DiagramSymbol *symbol : symbols) {
        together.insert(symbol);
        if (symbol->isOnChart())
            ground |= symbol->bounds();
    }
    std::vector<const DiagramSymbol *> outside;
    int widest = 0;
    for (const DiagramSymbol *symbol : m_symbols) {
        if (!symbol || !symbol->isVisible() || !symbol->bounds().intersects(ground) || together.contains(symbol))
            continue;
        outside.push_back(symbol);
        widest = qMax(widest, symbol->bounds().width());
    }
    if (outside.empty())
        return;
    std::sort(outside.begin(), outside.end(),
              [](const DiagramSymbol *a, const DiagramSymbol *b) { return a->bounds().left() < b->bounds().left(); });
    const auto coversOutside = [&](const DiagramSymbol *symbol) {
        const QRect box = symbol->bounds();
        if (QRectF(box).adjusted(CoverMargin, CoverMargin, -CoverMargin, -CoverMargin).isEmpty())
            return false; // too small to hide another
        const QString kin = symbol->kin();
        // A symbol whose left edge lies more than the widest width before the box cannot reach it.
        // With widest 100 and a box at 500 the search starts at 400, since one at 399 ends at 498
        // at the latest.
        auto it = std::lower_bound(outside.begin(), outside.end(), box.left() - widest,
                                   [](const DiagramSymbol *s, int left) { return s->bounds().left() < left; });
        // The list is sorted by left edge, so the first symbol that begins past the box's right
        // edge ends the search.
        for (; it != outside.end() && (*it)->bounds().left() <= box.right(); ++it) {
            if ((kin.isEmpty() || (*it)->kin() != kin) && boxCovers((*it)->bounds(), box, CoverMargin))
                return true;
        }
        return false;
    };
    for (DiagramSymbol *symbol : symbols) {
        if (!symbol->isOnChart() || !coversOutside(symbol))
            continue;
        // Unlike the test above, freePlace() also counts the other symbols of the batch, wherever
        // they stand by now, so two of them are not sent to the same free spot.
        const QPoint place = freePlace(symbol->bounds().topLeft(), symbol->bounds().size(), symbol);
        symbol->moveTo(place.x(), place.y());
    }
}

// Slides the box in one direction, from blocking symbol to blocking symbol, until it stands free.
// The other coordinate stays as wanted. Gives no place when the box would leave the signed 16-bit
// range.
std::optional<QPoint> DiagramControl::freePlaceTowards(const QPoint &wanted, const QSize &size, Qt::Edge towards) const
{
    // At least 1 by 1: a box of 0 by 0 intersects nothing and would count as free wherever it
    // stood.
    const QSize box(qMax(size.width(), 1), qMax(size.height(), 1));
    constexpr int Low = std::numeric_limits<qint16>::min();
    constexpr int High = std::numeric_limits<qint16>::max();
    QPoint at = wanted;
    for (;;) {
        const QRect rect(at, box);
        if (rect.left() < Low || rect.top() < Low || rect.right() > High || rect.bottom() > High)
            return std::nullopt;
        // Past the farthest of what stands in the way. The symbols are read directly: a block
        // follows a batch of additions the scene's index has not taken in yet.
        bool blocked = false;
        // Starts at the far end of the range, so that the first blocking symbol sets it and later
        // ones can only push it farther.
        int past = towards == Qt::TopEdge || towards == Qt::LeftEdge ? High : Low;
        for (const DiagramSymbol *symbol : m_symbols) {
            if (!symbol || !symbol->isVisible())
                continue;
            const QRect bounds = symbol->bounds();
            if (!bounds.intersects(rect))
                continue;
            blocked = true;
            switch (towards) {
            case Qt::TopEdge:
                past = qMin(past, bounds.top() - box.height());
                break;
            case Qt::BottomEdge:
                // A box at y 100 blocked by a symbol with top 90 and height 50 goes on at y 140. A
                // blocking symbol intersects the box, so each round moves at least one unit and
                // the loop comes to an end.
                past = qMax(past, bounds.top() + bounds.height());
                break;
            case Qt::LeftEdge:
                past = qMin(past, bounds.left() - box.width());
                break;
            case Qt::RightEdge:
                past = qMax(past, bounds.left() + bounds.width());
                break;
            }
        }
        if (!blocked)
            return at;
        if (towards == Qt::TopEdge || towards == Qt::BottomEdge)
            at.setY(past);
        else
            at.setX(past);
    }
}

// Tries the wanted place, then the nearest free one on the screen, then the nearest anywhere. If
// nothing is free the wanted place comes back although it is taken, so callers must not rely on
// the result being free.
QPoint DiagramControl::freePlace(const QPoint &wanted, const QSize &size, const DiagramSymbol *moving) const
{
    const QSize box(qMax(size.width(), 1), qMax(size.height(), 1));
    if (isPlaceFree(QRect(wanted, box), moving))
        return wanted;
    const auto isFree = [&](const QRect &place) { return isPlaceFree(place, moving); };
    // Looked for first in the part of the drawing on the screen.
    const QRect visible = m_view->mapToScene(m_view->viewport()->rect()).boundingRect().toAlignedRect();
    // A box larger than the visible part could not be placed inside it, so that search is skipped.
    if (visible.width() >= box.width() && visible.height() >= box.height()) {
        if (const std::optional<QPoint> place = nearestFreePlace(wanted, box, PlaceEdge, isFree, visible))
            return *place;
    }
    return nearestFreePlace(wanted, box, PlaceEdge, isFree).value_or(wanted);
}

DiagramSymbol *DiagramControl::resolveLinkEnd(const QString &name, qint32 number, DiagramEndMatch match) const
{
    // Among the symbols with the number, one whose text or user name also matches wins; failing
    // that, the first of them is taken. With 7 on "A" and "B", in that order, the name "C" gives
    // "A". A number no symbol has falls through to the search by name.
    if (match == DiagramEndMatch::ByUserId) {
        const auto it = m_byUserId.constFind(number);
        if (it != m_byUserId.constEnd() && !it->isEmpty()) {
            DiagramSymbol *first = nullptr;
            // Ordinary symbols are tried before titles and keys, but a title or key whose name
            // matches still beats an ordinary symbol that shares the number alone.
            for (bool titleKey : {false, true}) {
                for (DiagramSymbol *symbol : *it) {
                    if (symbol->isTitleOrKey() != titleKey)
                        continue;
                    if (symbol->text() == name || symbol->userName() == name)
                        return symbol;
                    if (!first)
                        first = symbol;
                }
            }
            return first;
        }
    }
    // An empty name names no symbol (blank symbols are not link ends by name).
    if (name.isEmpty())
        return nullptr;
    // The order is text, then user name among ordinary symbols, and the same again among titles
    // and keys.
    for (bool titleKey : {false, true}) {
        if (DiagramSymbol *symbol = findFirst(m_byText, name, titleKey))
            return symbol;
        if (DiagramSymbol *symbol = findFirst(m_byUserName, name, titleKey))
            return symbol;
    }
    return nullptr;
}

DiagramLink *DiagramControl::addLink(const DiagramLinkDef &def)
{
    // A symbol given directly wins over name and number, which are then not looked at.
    DiagramSymbol *source = def.source.symbol ? def.source.symbol
                                              : resolveLinkEnd(def.source.name, def.source.number, def.match);
    DiagramSymbol *destination = def.destination.symbol
                                     ? def.destination.symbol
                                     : resolveLinkEnd(def.destination.name, def.destination.number, def.match);
    // An end that was not found makes no link, and neither does a symbol joined to itself.
    if (!source || !destination || source == destination)
        return nullptr;
    // A symbol passed by pointer may have been removed or belong to another control; a link to it
    // would be left with an end this drawing does not keep.
    if (!source->isOnChart() || !destination->isOnChart() || source->m_control != this || destination->m_control != this)
        return nullptr;
    // The same ends, direction and class give back the link already there, so callers cannot take
    // the result for a new one. The opposite direction or another class makes a link of its own.
    for (DiagramLink *existing : std::as_const(source->m_links)) {
        if (existing->m_source == source && existing->m_destination == destination
            && existing->m_className == def.className)
            return existing;
    }

    auto *link = new DiagramLink(this, def, source, destination, m_palette.linkStyle(def.className));
    link->m_sequence = ++m_sequence;
    link->m_slot = qsizetype(m_links.size());
    m_links.push_back(link);
    ++m_linkCount;
    // The link goes into the lists of both ends, which is why either list is enough to find the
    // links between two symbols.
    source->m_links.append(link);
    destination->m_links.append(link);
    m_scene->addItem(link);
    // Its siblings between the same two symbols move aside to make room.
    for (DiagramLink *other : std::as_const(source->m_links)) {
        // Every link here has the source at one end, so a destination at the other end, whichever
        // way the link points, makes it a sibling. The new link is among them.
        if (other->m_destination == destination || other->m_source == destination)
            other->updateGeometry();
    }
    return link;
}

// --- Finding -------------------------------------------------------------------------------

DiagramSymbol *DiagramControl::findFirst(const SymbolIndex &index, const QString &key, bool titleKey) const
{
    const auto it = index.constFind(key);
    if (it == index.constEnd())
        return nullptr;
    // The lists keep the order of adding, so of several symbols with the same key the oldest is
    // found.
    for (DiagramSymbol *symbol : *it) {
        if (symbol->isTitleOrKey() == titleKey)
            return symbol;
    }
    return nullptr;
}

DiagramSymbol *DiagramControl::findSymbol(const QString &name, qint32 userId, DiagramFindMode mode) const
{
    // Number and name together come first; a symbol that has the number but neither its text nor
    // its user name equal to the name is passed over.
    const auto it = m_byUserId.constFind(userId);
    if (it != m_byUserId.constEnd()) {
        for (DiagramSymbol *symbol : *it) {
            if (symbol->text() == name || symbol->userName() == name)
                return symbol;
        }
    }
    // In any other mode a failed search by number and name ends with nothing.
    if (mode == DiagramFindMode::IdThenNameOnly) {
        DiagramSymbol *byText = findFirst(m_byText, name, false);
        DiagramSymbol *byUser = findFirst(m_byUserName, name, false);
        if (!byText)
            byText = findFirst(m_byText, name, true);
        if (!byUser)
            byUser = findFirst(m_byUserName, name, true);
        // Text and user name have each fallen back to titles and keys on their own, and now age
        // alone decides. A title added third with this user name wins over an ordinary symbol
        // added fifth with this text.
        if (byText && byUser)
            return byText->m_sequence < byUser->m_sequence ? byText : byUser;
        return byText ? byText : byUser;
    }
    return nullptr;
}

void DiagramControl::setDeferRightClick(bool on)
{
    m_deferRightClick = on;
    // With deferring switched off, a right click still waiting must not be delivered later.
    if (!on)
        m_view->dropPendingRightClick();
}

QList<DiagramSymbol *> DiagramControl::findSymbolsByTrimmedText(const QString &text) const
{
    QList<DiagramSymbol *> found;
    const auto it = m_byTrimmedText.constFind(text.trimmed());
    if (it == m_byTrimmedText.constEnd())
        return found;
    for (DiagramSymbol *symbol : *it) {
        // Titles and keys are left out, although symbolExists() counts them.
        if (!symbol->isTitleOrKey())
            found.append(symbol);
    }
    return found;
}

bool DiagramControl::symbolExists(const QString &text) const
{
    const auto it = m_byText.constFind(text);
    // Compares the exact text: blanks at either end make a different key here.
    return it != m_byText.constEnd() && !it->isEmpty();
}

void DiagramControl::indexSymbol(DiagramSymbol *symbol)
{
    // Newest symbol: appending keeps each list in insertion order.
    m_byText[symbol->m_text].append(symbol);
    m_byTrimmedText[symbol->m_text.trimmed()].append(symbol);
    m_byUserName[symbol->m_userName].append(symbol);
    m_byUserId[symbol->m_userId].append(symbol);
}

void DiagramControl::unindexSymbol(DiagramSymbol *symbol)
{
    auto drop = [symbol](auto &index, const auto &key) {
        auto it = index.find(key);
        if (it == index.end())
            return;
        it->removeOne(symbol);
        // A list that has run empty goes with its key, so that names no longer used do not pile up
        // in the index.
        if (it->isEmpty())
            index.erase(it);
    };
    // The keys are worked out from the symbol's present fields. They must be the ones it was filed
    // under, so each change of text or user name has to go through the symbol...Changing()
    // methods, or a stale pointer stays behind.
    drop(m_byText, symbol->m_text);
    drop(m_byTrimmedText, symbol->m_text.trimmed());
    drop(m_byUserName, symbol->m_userName);
    drop(m_byUserId, symbol->m_userId);
}

void DiagramControl::moveInIndex(SymbolIndex &index, DiagramSymbol *symbol, const QString &from, const QString &to)
{
    auto it = index.find(from);
    if (it != index.end()) {
        it->removeOne(symbol);
        if (it->isEmpty())
            index.erase(it);
    }
    // Looked up only after the removal, because adding a key may rehash the table and make the
    // iterator above invalid.
    QList<DiagramSymbol *> &list = index[to];
    // Placed by sequence number rather than appended, to keep the oldest first. A symbol numbered
    // 5 that takes a name held by 2 and 9 goes between them.
    const auto at = std::lower_bound(list.begin(), list.end(), symbol,
                                     [](const DiagramSymbol *a, const DiagramSymbol *b) {
                                         return a->m_sequence < b->m_sequence;
                                     });
    list.insert(at, symbol);
}

void DiagramControl::symbolTextChanging(DiagramSymbol *symbol, const QString &oldText, const QString &newText)
{
    // The old text is passed in rather than read from the symbol, so the move does not depend on
    // whether the field has been changed yet.
    moveInIndex(m_byText, symbol, oldText, newText);
    moveInIndex(m_byTrimmedText, symbol, oldText.trimmed(), newText.trimmed());
}

void DiagramControl::symbolUserNameChanging(DiagramSymbol *symbol, const QString &oldName, const QString &newName)
{
    moveInIndex(m_byUserName, symbol, oldName, newName);
}

// --- Walks ---------------------------------------------------------------------------------

DiagramSymbol *DiagramControl::firstSymbol()
{
    // The control has one place marker for symbols, so a second walk started inside the first
    // takes it over. Code that needs nested walks can use the list from symbols().
    m_symbolWalk = 0;
    return nextSymbol();
}

DiagramSymbol *DiagramControl::nextSymbol()
{
    while (m_symbolWalk < m_symbols.size()) {
        // The marker moves past the symbol before it is handed out, so the caller may remove that
        // symbol and go on. Symbols added meanwhile go to the end of the list and are still met.
        if (DiagramSymbol *symbol = m_symbols[m_symbolWalk++])
            return symbol;
    }
    return nullptr;
}

DiagramLink *DiagramControl::firstLink()
{
    // Links have a marker of their own, so a walk over links can run inside one over symbols.
    m_linkWalk = 0;
    return nextLink();
}

DiagramLink *DiagramControl::nextLink()
{
    while (m_linkWalk < m_links.size()) {
        if (DiagramLink *link = m_links[m_linkWalk++])
            return link;
    }
    return nullptr;
}

QList<DiagramSymbol *> DiagramControl::symbols() const
{
    QList<DiagramSymbol *> list;
    list.reserve(m_symbolCount);
    for (DiagramSymbol *symbol : m_symbols) {
        if (symbol)
            list.append(symbol);
    }
    return list;
}

QList<DiagramLink *> DiagramControl::links() const
{
    QList<DiagramLink *> list;
    list.reserve(m_linkCount);
    for (DiagramLink *link : m_links) {
        if (link)
            list.append(link);
    }
    return list;
}

void DiagramControl::compactSymbols()
{
    // Packs the list; the walk keeps its place among the symbols still there.
    size_t write = 0;
    size_t walk = m_symbols.size();
    for (size_t read = 0; read < m_symbols.size(); ++read) {
        if (read == m_symbolWalk)
            walk = write;
        // With A, two holes, B and C in the list and the walk about to give B at index 3, packing
        // leaves A, B, C and the walk at index 1.
        if (DiagramSymbol *symbol = m_symbols[read]) {
            symbol->m_slot = qsizetype(write);
            m_symbols[write++] = symbol;
        }
    }
    // A walk that had reached the end stays at the end, where it still meets symbols added later.
    if (m_symbolWalk >= m_symbols.size())
        walk = write;
    m_symbols.resize(write);
    m_symbolWalk = walk;
    m_symbolHoles = 0;
}

void DiagramControl::compactLinks()
{
    // Works as compactSymbols() does, with the links' own marker, slots and hole count.
    size_t write = 0;
    size_t walk = m_links.size();
    for (size_t read = 0; read < m_links.size(); ++read) {
        if (read == m_linkWalk)
            walk = write;
        if (DiagramLink *link = m_links[read]) {
            link->m_slot = qsizetype(write);
            m_links[write++] = link;
        }
    }
    if (m_linkWalk >= m_links.size())
        walk = write;
    m_links.resize(write);
    m_linkWalk = walk;
    m_linkHoles = 0;
}

// --- Removing ------------------------------------------------------------------------------

void DiagramControl::detachLink(DiagramLink *link, SymbolLists lists)
{
    if (link->isSelected())
        link->setSelected(false);
    // The entry is emptied, not erased, so that the slots of the other links and the place of a
    // walk stay right.
    m_links[size_t(link->m_slot)] = nullptr;
    --m_linkCount;
    ++m_linkHoles;
    DiagramSymbol *source = link->m_source;
    DiagramSymbol *destination = link->m_destination;
    // With SymbolLists::Leave both ends still list the removed link. The caller must then clean
    // their lists and lay out the remaining links itself, as removeLinks() does.
    if (lists == SymbolLists::Update) {
        source->m_links.removeOne(link);
        destination->m_links.removeOne(link);
    }
    // Hidden now, out of the scene when the purge deletes it: the scene's index takes a
    // deleted item out at once, whereas removeItem() searches its index for it.
    link->hide();
    link->m_removed = true;
    if (m_lastClickedLink == link)
        m_lastClickedLink = nullptr;
    // Comes after the link has left the lists, so that it is no longer one of the links laid out
    // again.
    if (lists == SymbolLists::Update)
        relayoutBetween(source, destination);
    bury(link);
    // Packs only when holes are also more than half the list: 33 holes in 65 entries are packed,
    // in 66 they are not. The cost of packing is thus spread over many removals.
    if (m_linkHoles > CompactAfter && m_linkHoles * 2 > int(m_links.size()))
        compactLinks();
}

// The links left between two symbols move back into place.
void DiagramControl::relayoutBetween(DiagramSymbol *source, DiagramSymbol *destination)
{
    // One list will do, as a link between the two is in the lists of both ends.
    for (DiagramLink *other : std::as_const(source->m_links)) {
        if (other->m_destination == destination || other->m_source == destination)
            other->updateGeometry();
    }
}

// Takes one symbol out of the lists, the indexes and the scene. Its links must be detached
// beforehand: they are not looked at here, and one left over would point to a symbol the purge
// deletes.
void DiagramControl::detachSymbol(DiagramSymbol *symbol)
{
    m_view->forgetSymbol(symbol);
    if (symbol->isSelected())
        symbol->setSelected(false);
    m_symbols[size_t(symbol->m_slot)] = nullptr;
    --m_symbolCount;
    ++m_symbolHoles;
    unindexSymbol(symbol);
    // The scene gives up ownership here, and from bury() on m_removed owns the symbol.
    m_scene->removeItem(symbol);
    symbol->m_removed = true;
    if (m_lastSelected == symbol)
        m_lastSelected = nullptr;
    if (m_linkTarget == symbol)
        m_linkTarget = nullptr;
    bury(symbol);
    if (m_symbolHoles > CompactAfter && m_symbolHoles * 2 > int(m_symbols.size()))
        compactSymbols();
}

bool DiagramControl::removeLink(DiagramLink *link, DiagramNotify notify)
{
    // The flag is what makes a second removal harmless as long as the purge has not run; after
    // that the pointer itself is dead.
    if (!link || link->m_removed || link->m_control != this)
        return false;
    // Keeps the link alive while the signal is handled, even if a handler runs an event loop in
    // which the purge timer fires.
    RemovalHold hold(this);
    detachLink(link);
    if (notify == DiagramNotify::Events)
        emit linkDeleted(link);
    return true;
}

int DiagramControl::removeLinks(const QList<DiagramLink *> &links)
{
    // A batch without events. Each symbol's list is cleaned once at the end, instead of being
    // searched for every link taken away.
    RemovalHold hold(this);
    QList<DiagramLink *> taken;
    QSet<DiagramSymbol *> ends;
    for (DiagramLink *link : links) {
        // A link named twice is skipped the second time, since the first pass has flagged it, so
        // the count returned is of links really removed.
        if (!link || link->m_removed || link->m_control != this)
            continue;
        detachLink(link, SymbolLists::Leave);
        ends.insert(link->m_source);
        ends.insert(link->m_destination);
        taken.append(link);
    }
    // All lists must be cleaned before any link is laid out again, or removed links would still be
    // counted among the siblings.
    for (DiagramSymbol *symbol : std::as_const(ends))
        symbol->m_links.removeIf([](const DiagramLink *link) { return link->m_removed; });
    for (DiagramLink *link : std::as_const(taken))
        relayoutBetween(link->m_source, link->m_destination);
    return int(taken.size());
}

bool DiagramControl::removeSymbol(DiagramSymbol *symbol, DiagramNotify notify)
{
    if (!symbol || symbol->m_removed || symbol->m_control != this)
        return false;
    RemovalHold hold(this);
    const bool events = notify == DiagramNotify::Events;
    if (events) {
        bool cancel = false;
        emit symbolDeleteRequested(symbol, &cancel);
        // Tested before cancel: when the handler has removed the symbol itself, the removal has
        // happened whatever it answered.
        if (symbol->m_removed) // the handler took it away itself
            return true;
        if (cancel)
            return false;
    }
    // A copy, because detachLink() takes each link out of the symbol's own list during the loop.
    const QList<DiagramLink *> links = symbol->m_links;
    for (DiagramLink *link : links) {
        // A handler of linkDeleted may have removed further links of this copy, or the symbol
        // itself, which is why the symbol is tested again after the loop.
        if (link->m_removed)
            continue;
        detachLink(link);
        if (events && m_linkEventsOnSymbolDelete)
            emit linkDeleted(link);
    }
    if (!symbol->m_removed)
        detachSymbol(symbol);
    return true;
}

void DiagramControl::clear()
{
    m_view->forgetAll();
    m_scene->clearSelection();
    // Items are flagged, not deleted, so that a pointer still held by a running handler can be
    // tested until the purge. No signal is emitted for them from here.
    for (DiagramLink *link : m_links) {
        if (link)
            link->m_removed = true;
    }
    for (DiagramSymbol *symbol : m_symbols) {
        if (!symbol)
            continue;
        symbol->m_links.clear();
        symbol->m_removed = true;
    }
    // What was taken away but still lies in the scene goes with it.
    std::erase_if(m_removed, [this](const QGraphicsItem *item) { return item->scene() == m_scene; });
    // Has to follow the line above, which compares with m_scene; from here on m_scene is the new
    // scene. Symbols detached earlier lie in no scene and stay in m_removed for the purge.
    retireScene();
    m_symbols.clear();
    m_links.clear();
    m_symbolCount = m_linkCount = 0;
    m_symbolHoles = m_linkHoles = 0;
    // A walk under way starts over with the new contents, as its old place means nothing in an
    // empty list.
    m_symbolWalk = m_linkWalk = 0;
    m_byText.clear();
    m_byTrimmedText.clear();
    m_byUserName.clear();
    m_byUserId.clear();
    m_selectedSymbolCount = 0;
    m_lastSelected = nullptr;
    m_lastClickedLink = nullptr;
    m_linkTarget = nullptr;
    // growContent() only ever widens this, so the room taken by the old drawing has to be given
    // back here.
    m_content = QRectF();
    m_originRoom = QRectF();
    schedulePurge();
    scheduleSceneRect();
}

void DiagramControl::bury(QGraphicsItem *item)
{
    // From here on m_removed owns the item until purgeRemoved() deletes it.
    m_removed.push_back(item);
    schedulePurge();
}

QGraphicsScene *DiagramControl::newScene(QGraphicsScene::ItemIndexMethod indexMethod)
{
    auto *scene = new QGraphicsScene(this);
    scene->setItemIndexMethod(indexMethod);
    return scene;
}

// Taking items out of a scene one by one costs time that grows with the square of their number
// (each leaves two lists, which close up behind it); a scene deleted whole lets each go from the
// front of its lists at no cost. So the drawing stays in its scene, which the view gives up for
// a fresh one, and goes with it at the purge.
void DiagramControl::retireScene()
{
    QGraphicsScene *old = m_scene;
    // The new scene takes over the index method, so the choice made in the constructor outlasts
    // each clear().
    m_scene = newScene(old->itemIndexMethod());
    QScrollBar *across = m_view->horizontalScrollBar();
    QScrollBar *down = m_view->verticalScrollBar();
    // Read before the scenes are exchanged and put back afterwards, so that the view stays where
    // it was scrolled to.
    const int x = across->value();
    const int y = down->value();
    m_view->setScene(m_scene);
    across->setValue(x);
    down->setValue(y);
    // An empty scene holds no item anyone could still point to, so it need not wait for the purge.
    if (old->items().isEmpty())
        delete old;
    else
        m_retiredScenes.push_back(old);
}

void DiagramControl::schedulePurge()
{
    // One timer serves any number of removals made before it fires.
    if (m_purgeScheduled || (m_removed.empty() && m_retiredScenes.empty()))
        return;
    m_purgeScheduled = true;
    // Fires once control is back in the event loop, when the code that removed the items has
    // normally returned.
    QTimer::singleShot(0, this, &DiagramControl::purgeRemoved);
}

void DiagramControl::purgeRemoved()
{
    m_purgeScheduled = false;
    if (m_holdDepth > 0)
        return; // the hold schedules it again when it ends
    // The list is swapped out and the flag lowered before anything is deleted, so an item buried
    // during the deletions goes into a fresh list and gets a purge of its own.
    std::vector<QGraphicsItem *> removed;
    removed.swap(m_removed);
    for (QGraphicsItem *item : removed)
        delete item;
    std::vector<QGraphicsScene *> scenes;
    scenes.swap(m_retiredScenes);
    for (QGraphicsScene *scene : scenes)
        delete scene;
}

// --- Selection -----------------------------------------------------------------------------

void DiagramControl::symbolSelectionChanged(DiagramSymbol *symbol, bool selected)
{
    if (selected) {
        ++m_selectedSymbolCount;
        // Symbols and links draw stamps from the same clock; the highest stamp marks the latest
        // selection.
        symbol->m_selectStamp = ++m_selectClock;
        m_lastSelected = symbol;
    } else {
        --m_selectedSymbolCount;
        if (m_lastSelected == symbol)
            m_lastSelected = nullptr;
    }
}

void DiagramControl::linkSelectionChanged(DiagramLink *link, bool selected)
{
    // Deselecting does not forget the link, so selectedLink() goes on giving the last one selected
    // until it is removed, another is selected or the drawing is cleared.
    if (selected) {
        link->m_selectStamp = ++m_selectClock;
        m_lastClickedLink = link;
    }
}

DiagramSymbol *DiagramControl::selectedSymbol() const
{
    if (m_selectedSymbolCount <= 0)
        return nullptr;
    // The remembered symbol is the quick answer. Once it is deselected, the highest stamp among
    // those still selected decides: after A, B and C are selected and C is dropped, B is found.
    if (m_lastSelected && m_lastSelected->isSelected() && !m_lastSelected->m_removed)
        return m_lastSelected;
    DiagramSymbol *latest = nullptr;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() != DiagramSymbol::Type)
            continue;
        auto *symbol = static_cast<DiagramSymbol *>(item);
        if (!latest || symbol->m_selectStamp > latest->m_selectStamp)
            latest = symbol;
    }
    m_lastSelected = latest;
    return latest;
}

QList<DiagramSymbol *> DiagramControl::selectedSymbols() const
{
    QList<DiagramSymbol *> list;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() == DiagramSymbol::Type)
            list.append(static_cast<DiagramSymbol *>(item));
    }
    // The scene gives its selected items in no particular order; sorting by sequence gives the
    // order in which they were added.
    std::sort(list.begin(), list.end(),
              [](const DiagramSymbol *a, const DiagramSymbol *b) { return a->m_sequence < b->m_sequence; });
    return list;
}

DiagramLink *DiagramControl::selectedLink() const
{
    return m_lastClickedLink && !m_lastClickedLink->m_removed ? m_lastClickedLink : nullptr;
}

void DiagramControl::selectAllSymbols()
{
    for (DiagramSymbol *symbol : m_symbols) {
        if (symbol)
            symbol->setSelected(true);
    }
}

void DiagramControl::deselectAll()
{
    m_scene->clearSelection();
}

// --- User actions --------------------------------------------------------------------------

void DiagramControl::deleteSelection()
{
    // Guards the user's action alone: removeLink() and removeSymbol() do not test for read-only,
    // so program code can still remove items.
    if (m_readOnly)
        return;
    // One hold over the whole batch, because the lists below keep pointers to items that a handler
    // may remove before their turn.
    RemovalHold hold(this);
    QList<DiagramLink *> links;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() == DiagramLink::Type)
            links.append(static_cast<DiagramLink *>(item));
    }
    std::sort(links.begin(), links.end(),
              [](const DiagramLink *a, const DiagramLink *b) { return a->m_sequence < b->m_sequence; });
    for (DiagramLink *link : std::as_const(links)) {
        if (!link->m_removed && link->isSelected())
            removeLink(link, DiagramNotify::Events);
    }
    // Gathered only after the links are gone, as the handlers of linkDeleted may have changed the
    // selection.
    const QList<DiagramSymbol *> symbols = selectedSymbols();
    for (DiagramSymbol *symbol : symbols) {
        // Each request comes while its symbol is still on the chart and selected; a handler
        // may have changed the rest of the selection meanwhile.
        if (!symbol->m_removed && symbol->isSelected())
            removeSymbol(symbol, DiagramNotify::Events);
    }
}

DiagramLink *DiagramControl::userDrawLink(DiagramSymbol *source, DiagramSymbol *destination)
{
    if (m_readOnly || !source || !destination || source == destination || source->m_removed || destination->m_removed)
        return nullptr;
    // addLink() would hand back the existing link as if it were new, and linkDrawn would be
    // emitted for it; the test here prevents that.
    for (DiagramLink *existing : std::as_const(source->m_links)) {
        if (existing->m_source == source && existing->m_destination == destination
            && existing->m_className == m_userLinkClass)
            return nullptr; // already drawn: nothing new, no event
    }
    DiagramLinkDef def;
    def.className = m_userLinkClass;
    def.source.symbol = source;
    def.destination.symbol = destination;
    DiagramLink *link = addLink(def);
    if (link) {
        // The link stays valid through the handlers. One that removes it leaves the caller with a
        // flagged link, which lives until the purge.
        RemovalHold hold(this);
        emit linkDrawn(link);
    }
    return link;
}

DiagramSymbol *DiagramControl::userAddSymbol(const QPointF &scenePos)
{
    if (m_readOnly || m_userSymbolClass.isEmpty())
        return nullptr;
    const QSize size = m_palette.symbolStyle(m_userSymbolClass)->size;
    DiagramSymbolDef def;
    def.className = m_userSymbolClass;
    // The symbol is centred on the point, but not nearer to the origin than PlaceEdge. For a size
    // of 80 by 40, the point (100, 50) asks for left 60 and top 30, if PlaceEdge allows.
    def.left = qMax(PlaceEdge, qRound(scenePos.x() - size.width() / 2.0));
    def.top = qMax(PlaceEdge, qRound(scenePos.y() - size.height() / 2.0));
    DiagramSymbol *symbol = placeSymbol(def);
    RemovalHold hold(this);
    m_scene->clearSelection();
    symbol->setSelected(true);
    emit symbolAdded(symbol);
    // A handler may have removed the new symbol; the hold keeps it readable for this test, and the
    // caller then gets null.
    return symbol->isOnChart() ? symbol : nullptr;
}

void DiagramControl::setLinkDrawing(bool on)
{
    if (on == m_linkDrawing)
        return;
    m_linkDrawing = on;
    emit linkDrawingChanged(on);
}

void DiagramControl::setLinkTarget(DiagramSymbol *symbol)
{
    if (symbol == m_linkTarget)
        return;
    // A former target that has been removed is no longer on the chart, so there is nothing of it
    // to repaint.
    if (m_linkTarget && !m_linkTarget->m_removed) {
        m_linkTarget->marginChanging();
        m_linkTarget->update();
    }
    m_linkTarget = symbol;
    if (m_linkTarget) {
        m_linkTarget->marginChanging();
        m_linkTarget->update();
    }
}

// --- Items' bookkeeping --------------------------------------------------------------------

void DiagramControl::symbolGeometryChanged(DiagramSymbol *symbol)
{
    // The content does not shrink when a symbol moves back inwards; the room it reached stays
    // until clear().
    growContent(QRectF(symbol->bounds()));
}

QPixmap DiagramControl::loadPicture(const QString &path)
{
    // Kept by path and not emptied by clear(), so a file that changes on disk after its first
    // reading still shows the old picture.
    const auto it = m_pictures.constFind(path);
    if (it != m_pictures.constEnd())
        return *it;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that cannot be read is remembered too: pads ask for the same picture per symbol.
    const QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    m_pictures.insert(path, pixmap);
    return pixmap;
}

qreal DiagramControl::scenePerPixel() const
{
    // At a zoom factor of 2 one screen pixel covers 0.5 scene units.
    return 1.0 / zoomFactor();
}

// --- View ----------------------------------------------------------------------------------

qreal DiagramControl::zoomFactor() const
{
    // Level 0 is a factor of 1, and each level up or down multiplies or divides by ZoomStepFactor.
    return std::pow(ZoomStepFactor, m_zoomLevel);
}

void DiagramControl::zoom(int direction, int step)
{
    // One call moves one level, whatever step says; a direction that is neither in nor out does
    // nothing.
    Q_UNUSED(step)
    if (direction == DiagramZoomIn)
        setZoomLevel(m_zoomLevel + 1);
    else if (direction == DiagramZoomOut)
        setZoomLevel(m_zoomLevel - 1);
}

void DiagramControl::setZoomLevel(int level)
{
    level = qBound(MinZoomLevel, level, MaxZoomLevel);
    if (level == m_zoomLevel)
        return;
    m_view->commitEdit();
    flushSceneRect();
    // Selected symbols draw their handles in screen pixels: their bounds change with the zoom.
    const QList<DiagramSymbol *> selected = selectedSymbols();
    // Must come before m_zoomLevel changes, because scenePerPixel() reads it: afterwards the
    // bounds would already be worked out for the new zoom.
    for (DiagramSymbol *symbol : selected)
        symbol->marginChanging();
    m_zoomLevel = level;
    const qreal factor = zoomFactor();
    m_view->setTransform(QTransform::fromScale(factor, factor));
    updateSceneRect();
}

void DiagramControl::growContent(const QRectF &rect)
{
    if (m_content.isNull()) {
        m_content = rect;
    } else if (!m_content.contains(rect)) {
        m_content |= rect;
    } else {
        // A symbol moved within the ground already covered changes nothing, so no update is
        // scheduled.
        return;
    }
    scheduleSceneRect();
}

void DiagramControl::scheduleSceneRect()
{
    if (m_sceneRectPending)
        return;
    // The flag gathers a run of additions into one update. If flushSceneRect() runs before the
    // timer, the flag is down by then and the timer finds nothing to do.
    m_sceneRectPending = true;
    QTimer::singleShot(0, this, &DiagramControl::flushSceneRect);
}

void DiagramControl::flushSceneRect()
{
    if (m_sceneRectPending)
        updateSceneRect();
}

void DiagramControl::updateSceneRect()
{
    m_sceneRectPending = false;
    // The drawing starts at its origin, which the view shows at its top left; only what is drawn
    // left of or above it (or an origin set there) widens it that way.
    QRectF rect = QRectF(0, 0, 1, 1);
    if (!m_content.isNull())
        rect |= m_content;
    // Right and bottom get the margin in any case, left and top only where the drawing passes
    // zero. Content from -50 to 300 across and 0 to 200 down gives -130 to 380 and 0 to 280.
    rect.adjust(rect.left() < 0 ? -ContentMargin : 0, rect.top() < 0 ? -ContentMargin : 0, ContentMargin, ContentMargin);
    if (!m_originRoom.isNull())
        rect |= m_originRoom;
    // What is on the screen stays reachable right and below, so that a new rect never makes the
    // view jump there; a view zoomed out past the drawing's start does not widen it.
    const QRectF visible = m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
    if (m_view->sceneRect().isValid() && visible.isValid()) {
        QRectF kept = visible.intersected(m_view->sceneRect());
        // Cut at the new rectangle's left and top, so that the visible part can widen it to the
        // right and downwards only.
        kept.setLeft(qMax(kept.left(), rect.left()));
        kept.setTop(qMax(kept.top(), rect.top()));
        if (kept.isValid())
            rect |= kept;
    }
    if (rect != m_view->sceneRect())
        m_view->setSceneRect(rect);
}

int DiagramControl::origin(Qt::Orientation orientation) const
{
    const_cast<DiagramControl *>(this)->flushSceneRect();
    const bool horizontal = orientation == Qt::Horizontal;
    const OriginMemo &memo = horizontal ? m_originX : m_originY;
    const QScrollBar *bar = horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    // Gives back the very number that was set, as long as neither scroll bar nor zoom has moved.
    // Read from the view it could differ: at a factor of 0.5 an origin of 101 scrolls to pixel 51,
    // which maps back to 102.
    if (memo.valid && memo.scroll == bar->value() && memo.zoom == m_zoomLevel)
        return memo.value;
    const QPointF topLeft = m_view->mapToScene(QPoint(0, 0));
    return clamp16(qRound(horizontal ? topLeft.x() : topLeft.y()));
}

void DiagramControl::setOrigin(Qt::Orientation orientation, int value)
{
    value = clamp16(value);
    m_view->commitEdit();
    flushSceneRect();
    const bool horizontal = orientation == Qt::Horizontal;
    const qreal scale = zoomFactor();
    // The viewport's size in scene units: 800 pixels at a factor of 2 show 400 units.
    const QSizeF seen = QSizeF(m_view->viewport()->size()) / scale;
    const QPointF topLeft = m_view->mapToScene(QPoint(0, 0));
    // One axis changes and the other keeps what the view shows now.
    const QPointF wanted = horizontal ? QPointF(value, topLeft.y()) : QPointF(topLeft.x(), value);
    // The scene rect must reach from the new origin across a whole view, or the view would clamp.
    m_originRoom = QRectF(wanted, seen).adjusted(-2, -2, 4, 4);
    // Must run before the scroll bar is set, as it widens the bar's range; a value outside the
    // range would be clamped.
    updateSceneRect();
    QScrollBar *bar = horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    bar->setValue(qRound(value * scale));
    OriginMemo &memo = horizontal ? m_originX : m_originY;
    memo.value = value;
    // Read back from the bar, not taken from the value asked for, since the bar may have clamped
    // it and origin() compares with what the bar really holds.
    memo.scroll = bar->value();
    memo.zoom = m_zoomLevel;
    memo.valid = true;
}

int DiagramControl::horizontalOrigin() const
{
    return origin(Qt::Horizontal);
}

int DiagramControl::verticalOrigin() const
{
    return origin(Qt::Vertical);
}

void DiagramControl::setHorizontalOrigin(int x)
{
    setOrigin(Qt::Horizontal, x);
}

void DiagramControl::setVerticalOrigin(int y)
{
    setOrigin(Qt::Vertical, y);
}

void DiagramControl::redraw()
{
    flushSceneRect();
    m_view->viewport()->update();
}

void DiagramControl::bringIntoView(DiagramSymbol *symbol)
{
    if (!symbol || symbol->m_removed || symbol->m_control != this)
        return;
    // The view scrolls only within its scene rectangle, so a symbol just added has to be taken
    // into it first.
    flushSceneRect();
    m_view->ensureVisible(QRectF(symbol->bounds()), 40, 40);
}

void DiagramControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleSceneRect();
}

void DiagramControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Settles a pending rectangle as the control appears, without waiting for the timer.
    flushSceneRect();
}

QGraphicsView *DiagramControl::view() const
{
    return m_view;
}

QGraphicsScene *DiagramControl::scene() const
{
    return m_scene;
}

// --- Output --------------------------------------------------------------------------------

QRectF DiagramControl::drawingRect() const
{
    // Worked out afresh from the items present, unlike m_content, which may still include ground
    // that symbols have left.
    QRectF rect;
    for (DiagramSymbol *symbol : m_symbols) {
        if (symbol)
            rect |= QRectF(symbol->bounds()).adjusted(-2, -2, 2, 2);
    }
    for (DiagramLink *link : m_links) {
        if (link)
            rect |= link->boundingRect();
    }
    // With no items the result stays null and gets no margin, so that callers can tell an empty
    // drawing by isEmpty().
    if (rect.isNull())
        return QRectF();
    return rect.adjusted(-DrawingMargin, -DrawingMargin, DrawingMargin, DrawingMargin);
}

void DiagramControl::renderDrawing(QPainter *painter, const QRectF &target) const
{
    const QRectF source = drawingRect();
    if (source.isEmpty())
        return;
    auto *self = const_cast<DiagramControl *>(this);
    self->m_rendering = true;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A target of other proportions than the drawing does not stretch it.
    m_scene->render(painter, target, source, Qt::KeepAspectRatio);
    painter->restore();
    self->m_rendering = false;
}

int DiagramControl::print(QPrinter &printer, QString *why)
{
    if (!printer.isValid())
        return DiagramPrintInvalidPrinter;
    // Text still being typed goes into the symbol first and so appears in print.
    m_view->commitEdit();
    const QRectF source = drawingRect();
    if (!source.isEmpty()) {
        // Set before the painter begins, as the page size read below depends on it. A drawing as
        // wide as it is high is printed upright.
        printer.setPageOrientation(source.width() > source.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    int result = DiagramPrintOk;
    // Tells a job that never reached the painting from one that failed afterwards: the first is
    // reported as not started, the second as failed, unless the painting has set a result of its
    // own.
    bool began = false;
    // A PDF file appears only whole, never over a good one cut short.
    const bool printed = printWhole(
        printer,
        [&] {
            began = true;
            QPainter painter;
            if (!painter.begin(&printer)) {
                result = DiagramPrintCannotStart;
                return false;
            }
            // An empty drawing still begins and ends the painter, so it prints as a blank page and
            // not as an error.
            if (!source.isEmpty()) {
                const QRectF page(0, 0, printer.width(), printer.height());
                // Shrunk to fit the page; never blown up past its size on the screen.
                const qreal natural = printer.resolution() / 96.0;
                // A scene unit counts as 1/96 inch, so 600 dots per inch give a natural scale of
                // 6.25. A drawing 1000 wide on a page 4800 wide is held to 4.8, if its height fits
                // at that scale.
                const qreal scale = qMin(natural, qMin(page.width() / source.width(), page.height() / source.height()));
                const QSizeF size = source.size() * scale;
                // Centred across the page and set against its top.
                const QRectF target(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(),
                                    size.height());
                renderDrawing(&painter, target);
            }
            // Some failures show only when the output is finished, so the end of painting is
            // tested as well as its start.
            if (!painter.end()) {
                result = DiagramPrintFailed;
                return false;
            }
            return true;
        },
        why);
    // The file could not be made beside the chosen one, or not moved into place.
    if (!printed && result == DiagramPrintOk)
        result = began ? DiagramPrintFailed : DiagramPrintCannotStart;
    return result;
}

QImage DiagramControl::picture() const
{
    QRectF source = drawingRect();
    // An empty drawing gives a small white picture, so that callers have an image to work with
    // instead of a null one.
    if (source.isEmpty()) {
        QImage blank(100, 100, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    qreal scale = 1.0;
    const qreal longest = qMax(source.width(), source.height());
    if (longest > PictureMaxPixels)
        scale = PictureMaxPixels / longest;
    // Rounded up, so that the narrow side of a long drawing scaled down does not fall to zero
    // pixels, which would make a null image.
    QImage image(qCeil(source.width() * scale), qCeil(source.height() * scale), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the drawing does not cover all of them.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderDrawing(&painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

void DiagramControl::copyPictureToClipboard() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture());
}

} // namespace zerv
