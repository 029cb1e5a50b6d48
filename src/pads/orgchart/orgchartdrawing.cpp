/*
 * Draws the organisation as symbols and links on a diagram control, and puts single layers and
 * overlays on or takes them off again. DrawOrgChart clears the chart, draws heads and departments
 * with their links, then the layers switched on, and finally the title and key. Within a layer the
 * symbols go before the links, because a link is drawn when both its ends are found on the chart.
 * Department and structure rows are read once per outermost CacheScope, and code that uses them
 * must run inside one. The running counter lgOrgEntCtr supplies the ids, apart from stakeholders,
 * the title and key, and the two overlays drawn for one department.
 */
#include "pads/orgchart/orgchartdrawing.h"

#include "forms/formtext.h"
#include "forms/modules.h"
#include "forms/showmessage.h"
#include "pads/orgchart/orgchartsave.h"
#include "pads/padshared.h"
#include "platform/dberror.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>
#include <QTreeWidget>

#include <limits>

namespace zerv {

namespace {

// This text is looked for in two columns: as a parent it makes the row a head symbol, as a layer
// it makes the row a starting point of the first pass of DrawHierarchyLinks.
const QString kHeadParent = QStringLiteral("ORGANISATIONAL HEAD");
const QString kInternalDept = QStringLiteral("Internal Dept");
const QString kSubBranchLayer = QStringLiteral("Internal Sub Branch");
const QString kPurposeLayer = QStringLiteral("Purpose");
const QString kSupplierLayer = QStringLiteral("Supplier");
// Base of the stakeholder ids. They are counted apart from lgOrgEntCtr, and the first one used is
// 13000001.
constexpr qint32 kStakeholderIds = 13000000;

const char kISITLibrary[] = "halverntnisit.dll";
const char kFinanceLibrary[] = "halvernTNFinance.dll";

// A row counts when its record state is set and is not "D".
bool isLive(const QString &recstate)
{
    const QString state = trimSpaces(recstate);
    return !state.isEmpty() && state != QLatin1String("D");
}

// Not the opposite of isLive: a blank state is neither live nor marked deleted. Informal links and
// money flows are tested with this one, so their rows with a blank state are still drawn.
bool isMarkedDeleted(const QString &recstate)
{
    return trimSpaces(recstate) == QLatin1String("D");
}

QString tightFault(const QString &what)
{
    return QStringLiteral("There was an unexpected error %1, please call ").arg(what) + Support::onPhoneTight();
}

QString spacedFault(const QString &what)
{
    return QStringLiteral("There was an unexpected error %1, please call ").arg(what) + Support::onPhone();
}

void report(const QString &message)
{
    setDefaultMousePointer();
    ShowInfo(message);
}

// Places and sizes are whole numbers; a stored value past the control's range is held at its edge.
int toInt(qint64 value)
{
    // The bounds are compared in 64 bits before the cast, so 3000000000 becomes 2147483647 instead
    // of wrapping to a negative number.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// The place of a symbol: its stored one (the cursor takes it), or the next step of the cursor.
template<typename Cursor>
void place(Cursor &cursor, const std::optional<qint64> &left, const std::optional<qint64> &top)
{
    // Without a stored top the symbol goes 40 right and 80 down from the previous position, and a
    // stored left on its own is not used. After a symbol placed at left 200, top 100, the next
    // unplaced one lands at 240, 180.
    if (!top) {
        cursor.left += 40;
        cursor.top += 80;
        return;
    }
    // A top without a left cannot be placed. The exception leaves the cursor unchanged and is
    // handled by the drawer that called.
    if (!left)
        throw DbError(QStringLiteral("A stored Top has no Left."));
    cursor.left = *left;
    cursor.top = *top;
}

} // namespace

bool OrgLayers::shown(OrgLayer layer) const
{
    switch (layer) {
    case OrgLayer::SubDepts:
        return subDepts;
    case OrgLayer::Purposes:
        return purposes;
    case OrgLayer::Suppliers:
        return suppliers;
    case OrgLayer::Stakeholders:
        return stakeholders;
    case OrgLayer::Committees:
        return committees;
    case OrgLayer::ISIT:
        return isit;
    case OrgLayer::TextNotes:
        return textNotes;
    case OrgLayer::Informal:
        return informal;
    }
    // Reached only by a value that is none of the enumerators; such a layer counts as not shown.
    return false;
}

void OrgLayers::setShown(OrgLayer layer, bool on)
{
    switch (layer) {
    case OrgLayer::SubDepts:
        subDepts = on;
        break;
    case OrgLayer::Purposes:
        purposes = on;
        break;
    case OrgLayer::Suppliers:
        suppliers = on;
        break;
    case OrgLayer::Stakeholders:
        stakeholders = on;
        break;
    case OrgLayer::Committees:
        committees = on;
        break;
    case OrgLayer::ISIT:
        isit = on;
        break;
    case OrgLayer::TextNotes:
        textNotes = on;
        break;
    case OrgLayer::Informal:
        informal = on;
        break;
    }
}

// Keeps the rows of one drawing while it runs, so that each layer does not read them again.
class OrgChartDrawing::CacheScope
{
public:
    explicit CacheScope(OrgChartDrawing &drawing)
        : m_drawing(drawing)
    {
        // Only the outermost scope installs its cache. A drawer called from DrawOrgChart or
        // drawLayer opens its own scope too, finds a cache already set and shares those rows.
        if (!m_drawing.m_cache)
            m_drawing.m_cache = &m_cache;
    }
    ~CacheScope()
    {
        // An inner scope compares unequal here and leaves the pointer alone, so the rows stay
        // available to the outer drawer. References into the cache must not outlive the outermost
        // scope.
        if (m_drawing.m_cache == &m_cache)
            m_drawing.m_cache = nullptr;
    }
    // The scope is recognised by the address of its own m_cache, which a copy would not share.
    CacheScope(const CacheScope &) = delete;
    CacheScope &operator=(const CacheScope &) = delete;

private:
    OrgChartDrawing &m_drawing;
    Cache m_cache;
};

// The tree may be null, and the code that fills or clears it tests for that. The control is used
// without a test and must be there.
OrgChartDrawing::OrgChartDrawing(DiagramControl *control, QTreeWidget *tree)
    : m_control(control)
    , m_tree(tree)
{
}

QString OrgChartDrawing::addingFault()
{
    return tightFault(QStringLiteral("adding data"));
}

// --- Rows

// The callers hold a CacheScope.
const QList<OrgDepartmentRow> &OrgChartDrawing::departments()
{
    // Rows and facts are filled together and stay parallel: entry i of facts describes row i. The
    // layer and parent texts are thus compared once per reading rather than in each drawer.
    if (!m_cache->departments) {
        m_cache->departments = OrgChartStore::departments();
        m_cache->facts.clear();
        m_cache->facts.reserve(size_t(m_cache->departments->size()));
        // as_const keeps the loop from detaching the list, since facts() depends on the addresses
        // of its rows.
        for (const OrgDepartmentRow &row : std::as_const(*m_cache->departments))
            m_cache->facts.push_back({isLive(row.recstate), spacesCut(row.parent) == kHeadParent, layerOf(row.layer)});
    }
    return *m_cache->departments;
}

const OrgChartDrawing::DepartmentFacts &OrgChartDrawing::facts(const OrgDepartmentRow &row) const
{
    // The index comes from the row's address, so the argument must be a reference to an element of
    // the cached list, never a copy. For the third row the subtraction gives 2. This is why the
    // drawers loop by reference and the title sort keeps pointers.
    return m_cache->facts.at(size_t(&row - m_cache->departments->constData()));
}

OrgChartDrawing::Layer OrgChartDrawing::layerOf(const QString &layer)
{
    const QStringView cut = spacesCut(layer);
    // A blank layer is kept apart from an unknown one: None is passed over by the main drawing,
    // whereas Other is drawn there as an ordinary department, just as Internal is.
    if (cut.isEmpty())
        return Layer::None;
    if (cut == kHeadParent)
        return Layer::Head;
    if (cut == kInternalDept)
        return Layer::Internal;
    if (cut == kSubBranchLayer)
        return Layer::SubBranch;
    if (cut == kPurposeLayer)
        return Layer::Purpose;
    if (cut == kSupplierLayer)
        return Layer::Supplier;
    return Layer::Other;
}

const QList<OrgLinkRow> &OrgChartDrawing::structure()
{
    if (!m_cache->structure) {
        m_cache->structure = OrgChartStore::structureLinks();
        const QList<OrgLinkRow> &rows = *m_cache->structure;
        m_cache->structureLive.assign(size_t(rows.size()), false);
        // Both indexes hold row numbers, appended in reading order, so a walk over one name meets
        // its links in the order the store returned them. Deleted rows are indexed as well;
        // whoever walks an index must look at structureLive.
        for (int i = 0; i < rows.size(); ++i) {
            m_cache->structureLive[size_t(i)] = isLive(rows.at(i).recstate);
            m_cache->bySource[trimSpaces(rows.at(i).source)].append(i);
            m_cache->byDest[trimSpaces(rows.at(i).destination)].append(i);
        }
    }
    return *m_cache->structure;
}

const QList<int> &OrgChartDrawing::structureFrom(const QString &trimmedSource)
{
    // A shared empty list lets the method return a reference for a name without links too, and
    // constFind adds no entry for it.
    static const QList<int> none;
    // Makes sure the indexes are filled before they are searched. The caller passes a trimmed
    // name, as the keys are trimmed, and letter case counts.
    structure();
    const auto it = m_cache->bySource.constFind(trimmedSource);
    return it == m_cache->bySource.cend() ? none : *it;
}

const QList<int> &OrgChartDrawing::structureTo(const QString &trimmedDest)
{
    static const QList<int> none;
    structure();
    const auto it = m_cache->byDest.constFind(trimmedDest);
    return it == m_cache->byDest.cend() ? none : *it;
}

// --- Adding

void OrgChartDrawing::raiseCounter(qint64 by)
{
    // The sum is made in 64 bits so that an overflow shows before it is stored. When the exception
    // is thrown the counter still has its old value. The step may be negative, as in removeLinks.
    const qint64 next = qint64(lgOrgEntCtr) + by;
    if (next > std::numeric_limits<qint32>::max() || next < std::numeric_limits<qint32>::min())
        throw DbError(QStringLiteral("The symbol counter has run out."));
    lgOrgEntCtr = qint32(next);
}

DiagramSymbol *OrgChartDrawing::addSymbol(const QString &className, const QString &text, qint32 userId, qint64 left,
                                          qint64 top, qint64 width, qint64 height, const OrgBox &stored)
{
    DiagramSymbolDef def;
    def.className = className;
    def.text = text;
    def.userName = text;
    def.userId = userId;
    // Left and top may be negative, but a negative width or height is raised to 0. The place and
    // size given here are the drawn ones; stored is the box as the row has it, which may lack
    // values the drawer filled in.
    def.left = toInt(left);
    def.top = toInt(top);
    def.width = std::max(0, toInt(width));
    def.height = std::max(0, toInt(height));
    DiagramSymbol *symbol = m_control->addSymbol(def);
    // Turning a refusal into an exception lets the callers use the returned symbol without testing
    // it.
    if (!symbol)
        throw DbError(QStringLiteral("The chart refused a symbol."));
    // A symbol whose place came from the cursor is not marked, which keeps it distinguishable from
    // one drawn at its stored place.
    if (stored.top)
        symbol->markPlaceStored();
    // Receives the row's own box rather than the drawn values, so defaults and cursor steps are
    // not taken for stored data.
    OrgChartSave::markDrawnBox(*symbol, stored);
    return symbol;
}

void OrgChartDrawing::addNamedLink(const QString &className, const QString &userName, qint32 userId,
                                   const QString &source, const QString &destination, qint64 sourceNumber,
                                   qint64 destinationNumber)
{
    DiagramLinkDef def;
    def.className = className;
    def.userName = userName;
    def.userId = userId;
    // Each end is named by a symbol's text together with a number; the number is narrowed to 32
    // bits.
    def.source = {source, qint32(sourceNumber)};
    def.destination = {destination, qint32(destinationNumber)};
    // Unlike a refused symbol, a refused link is no error: there is just nothing to mark.
    if (DiagramLink *link = m_control->addLink(def))
        link->markDrawnFromRow();
}

void OrgChartDrawing::addTreeNode(const QString &text)
{
    if (m_tree)
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
}

void OrgChartDrawing::decorate(DiagramSymbol *symbol, const OrgDepartmentRow &row, bool pictureShown, bool stretch,
                               bool colours)
{
    const QString picture = trimSpaces(row.bitmapPath);
    // The ending is compared with letter case counting, so "logo.bmp" is loaded and "LOGO.BMP" is
    // not.
    if (pictureShown && !row.bitmapPath.isNull() && picture.endsWith(QLatin1String(".bmp"))) {
        // A picture that cannot be read leaves the symbol without one.
        if (symbol->setGraphic(picture))
            symbol->setStretchBitmap(stretch);
    }
    if (!colours)
        return;
    // A missing, zero or negative colour leaves the symbol with the colour the control gave it.
    if (row.foreColour && *row.foreColour > 0)
        symbol->setTextColor(qint32(*row.foreColour));
    if (row.backColour && *row.backColour > 0)
        symbol->setBackColor(qint32(*row.backColour));
}

// --- The chart

bool OrgChartDrawing::DrawOrgChart(const OrgLayers &layers)
{
    // A drawing starts on an empty chart and tree; clearing them never reaches the model.
    m_control->clear();
    ClearDeptTree();
    // Held until the method returns, so the link and layer drawers called further down work on the
    // same rows as the departments drawn here.
    CacheScope scope(*this);
    try {
        const QList<OrgDepartmentRow> &rows = departments();
        // Without department rows the chart stays empty, with no title or key, and no message is
        // shown.
        if (rows.isEmpty())
            return false;
        // This setting governs the pictures of departments without a stored top. Those with one go
        // by their own useWebLogo.
        const bool bitmaps = trimSpaces(Settings::value("Data", "UseBitMaps", "False")) == QLatin1String("True");
        Cursor cursor;
        for (const OrgDepartmentRow &row : rows) {
            const DepartmentFacts &f = facts(row);
            // A row that is not live leaves no gap: it moves neither the cursor nor the counter.
            if (!f.live)
                continue;
            const bool head = f.headParent;
            // No layer, or one of the layers drawn apart.
            const bool layered = f.layer == Layer::None || f.layer == Layer::SubBranch || f.layer == Layer::Purpose
                                 || f.layer == Layer::Supplier;
            // Rows without a stored top. They differ from placed rows in several ways: default
            // height, width test, picture switch and tree entries are each decided separately in
            // the two branches.
            if (!row.top) {
                // The cursor moves before the title is looked at, so a row without a title still
                // uses up one step of 40 by 80.
                place(cursor, row.left, row.top);
                if (row.title.isEmpty())
                    continue;
                // In this branch each titled row enters the tree, including those whose symbol a
                // layer draws later. Among the placed rows only heads do.
                addTreeNode(row.title);
                raiseCounter();
                qint64 width = 160;
                qint64 height = head ? 80 : 40;
                // Rows of a separate layer have taken their cursor step and their counter value by
                // now; the matching layer drawer draws the symbol, if that layer is shown.
                if (!head && layered)
                    continue;
                // The stored height is used only together with a stored width. A row with width
                // 200 and no height is drawn 200 by 40, or 200 by 80 for a head.
                if (row.width) {
                    width = *row.width;
                    height = row.height.value_or(height);
                }
                DiagramSymbol *symbol = addSymbol(head ? OrgClass::Head : OrgClass::Department, row.title, lgOrgEntCtr,
                                                  cursor.left, cursor.top, width, height, row.box());
                decorate(symbol, row, bitmaps, true, true);
                continue;
            }
            if (row.title.isEmpty())
                continue;
            place(cursor, row.left, row.top);
            raiseCounter();
            if (!head && layered)
                continue;
            qint64 width = 160;
            qint64 height = 80;
            // A stored width of 0 or less counts as none here, and the symbol becomes 160 by 80
            // whatever height is stored.
            if (row.width && *row.width > 0) {
                width = *row.width;
                height = row.height.value_or(height);
            }
            DiagramSymbol *symbol = addSymbol(head ? OrgClass::Head : OrgClass::Department, row.title, lgOrgEntCtr,
                                              cursor.left, cursor.top, width, height, row.box());
            if (head)
                addTreeNode(row.title);
            decorate(symbol, row, row.useWebLogo, true, true);
        }
    } catch (const std::exception &) {
        // The symbols added before the failure stay on the chart, but links, layers, title and key
        // are left out.
        report(QStringLiteral("There was an unexpected error, please call ") + Support::onPhoneTight());
        return false;
    }

    // At this moment only heads and departments are on the chart, so links that lead to a separate
    // layer find no symbol and are passed over. The link drawers below run after their own layer's
    // symbols for the same reason.
    DrawHierarchyLinks();
    if (layers.purposes) {
        DrawPurposes();
        DrawPurposeLinks();
    }
    if (layers.suppliers) {
        DrawSuppliers();
        DrawSupplierLinks();
    }
    if (layers.subDepts) {
        DrawSubBranches();
        DrawSubBranchLinks();
    }
    if (layers.stakeholders) {
        DrawStakeholders();
        DrawStakeholderLinks();
    }
    // AddInformal connects symbols that already exist, so its position among the layers decides
    // which names it can find during a full drawing.
    if (layers.informal)
        AddInformal();
    if (layers.committees) {
        DrawCommittees();
        DrawCommitteeLinks();
    }
    if (layers.textNotes)
        DrawTextNotes();
    if (layers.isit) {
        DrawISITSystems();
        DrawISITLinks();
    }
    // Title and key come after the layers, so while those look up the ends of their links no key
    // symbol is on the chart yet.
    DrawTitleAndKey();
    DeselectAllEntities();
    return true;
}

void OrgChartDrawing::DrawTitleAndKey()
{
    std::optional<QString> head;
    // A failed read is treated like a missing head: the title is then drawn without a name and no
    // message appears.
    try {
        head = OrgChartStore::headTitle();
    } catch (const std::exception &) {
    }
    const QString title = head ? QStringLiteral("Travonel, Organisation Chart for ") + trimSpaces(*head)
                               : QStringLiteral("Travonel, Organisation Chart");
    struct KeySymbol
    {
        const QString &className;
        QString text;
        int top;
        int width;
    };
    // The position in this array sets the id, the first entry getting DiagramTitleKeyUserId itself
    // and the ninth that value plus 8. switchLayer counts on there being nine entries, so a change
    // here has to be matched there.
    const KeySymbol key[] = {
        {OrgClass::Head, QStringLiteral("Org Head"), 800, 80},
        {OrgClass::Text, title, 40, 1140},
        {OrgClass::Text, QStringLiteral("Diagram Key"), 720, 80},
        {OrgClass::Department, QStringLiteral("Department"), 880, 80},
        {OrgClass::Supplier, QStringLiteral("External Service Provider"), 960, 80},
        {OrgClass::SubBranch, QStringLiteral("Internal Sub Dept"), 1040, 80},
        {OrgClass::Stakeholder, QStringLiteral("Stakeholder"), 1120, 80},
        {OrgClass::Purpose, QStringLiteral("Purpose"), 1200, 80},
        {OrgClass::Committee, QStringLiteral("Committee"), 1280, 80},
    };
    // Ids from this value upwards mark the title and key. removeClass, symbolsByTrimmedText and
    // FocusOrgHead pass over such symbols, which is how the key survives when a layer of the same
    // class is removed.
    qint32 id = DiagramTitleKeyUserId;
    for (const KeySymbol &k : key) {
        DiagramSymbolDef def;
        def.className = k.className;
        def.text = k.text;
        def.userId = id++;
        def.left = 80;
        def.top = k.top;
        def.width = k.width;
        def.height = 40;
        // Added straight to the control and not through addSymbol, so no counter value is used, no
        // stored box is recorded and a refused symbol is passed over.
        m_control->addSymbol(def);
    }
    setDefaultMousePointer();
}

// --- Hierarchy links

void OrgChartDrawing::linkWalk(const OrgDepartmentRow &dept, qint64 &number, const QString &className,
                               bool blankUserName, bool failuresIgnored)
{
    // Draws the links that start at one department. The caller keeps number, which runs on from
    // one department to the next; the symbols of both ends must have been drawn before.
    const QString key = trimSpaces(dept.title);
    const QList<OrgLinkRow> &links = structure();
    for (int i : structureFrom(key)) {
        const OrgLinkRow &link = links.at(i);
        if (!m_cache->structureLive[size_t(i)])
            continue;
        if (!m_control->symbolExists(link.destination) || !m_control->symbolExists(link.source))
            continue;
        // Stands outside the try below, so a counter that has run out ends the walk even when
        // failures are ignored.
        raiseCounter();
        const QString source = trimSpaces(link.source);
        // Department "Finance" and number 3 give "Finance 3", or " 3" with the leading space when
        // the name is left blank.
        const QString userName = (blankUserName ? QString() : source) + QLatin1Char(' ') + QString::number(number);
        try {
            addNamedLink(className, userName, lgOrgEntCtr, source, trimSpaces(link.destination), number, number);
        } catch (const std::exception &) {
            // An ignored failure costs this one link; its number is still used up, since the
            // increment below runs either way.
            if (!failuresIgnored)
                throw;
        }
        ++number;
    }
}

void OrgChartDrawing::DrawHierarchyLinks()
{
    CacheScope scope(*this);
    try {
        const QList<OrgDepartmentRow> &rows = departments();
        // One number runs through both passes: if the heads draw three links, the first link of
        // the internal departments gets 4.
        qint64 number = 1;
        for (const OrgDepartmentRow &row : rows) {
            // The department's own record state is not tested in this pass. The state of the link
            // and the presence of both symbols decide.
            if (facts(row).layer == Layer::Head)
                linkWalk(row, number, OrgClass::Structure, true, false);
        }
        // The internal departments in title order (only they are sorted).
        QList<const OrgDepartmentRow *> byTitle;
        byTitle.reserve(rows.size());
        for (const OrgDepartmentRow &row : rows) {
            if (!row.title.isNull() && facts(row).live && facts(row).layer == Layer::Internal)
                byTitle.append(&row);
        }
        // Titles that differ only in letter case compare as equal and keep their stored order.
        // Sorting pointers leaves the cached rows where they are, which facts() needs.
        std::stable_sort(byTitle.begin(), byTitle.end(), [](const OrgDepartmentRow *a, const OrgDepartmentRow *b) {
            return QString::compare(a->title, b->title, Qt::CaseInsensitive) < 0;
        });
        // Here a link that cannot be added is passed over, whereas in the pass over the heads it
        // ends the drawing with the message.
        for (const OrgDepartmentRow *row : std::as_const(byTitle))
            linkWalk(*row, number, OrgClass::Structure, true, true);
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

// --- Sub-branch, purpose and supplier layers

void OrgChartDrawing::drawLayerDepartments(Layer layer, const QString &className, bool subBranches)
{
    CacheScope scope(*this);
    // Set for sub-branches only. For the other layer drawn here, the suppliers, it stays false, so
    // any failure ends the walk and is reported.
    bool added = false;
    try {
        Cursor cursor;
        for (const OrgDepartmentRow &row : departments()) {
            if (facts(row).layer != layer)
                continue;
            // A missing title keeps out a sub-branch but not a supplier.
            if ((subBranches && row.title.isNull()) || !facts(row).live)
                continue;
            try {
                // The cursor follows just the rows of this layer, so unplaced symbols step away
                // from the last symbol of the same layer.
                place(cursor, row.left, row.top);
                raiseCounter();
                if (subBranches) {
                    // Drawn at a fixed 160 by 40 even when the row has a size of its own; that
                    // size still goes along in row.box().
                    DiagramSymbol *symbol = addSymbol(className, row.title, lgOrgEntCtr, cursor.left, cursor.top, 160,
                                                      40, row.box());
                    added = true;
                    // The picture is neither stretched nor are the row's colours applied, in
                    // contrast to suppliers.
                    decorate(symbol, row, row.useWebLogo, false, false);
                } else {
                    qint64 width = 160;
                    qint64 height = 40;
                    if (row.width) {
                        width = *row.width;
                        height = row.height.value_or(height);
                    }
                    DiagramSymbol *symbol = addSymbol(className, row.title, lgOrgEntCtr, cursor.left, cursor.top, width,
                                                      height, row.box());
                    decorate(symbol, row, row.useWebLogo, true, true);
                }
            } catch (const std::exception &) {
                // Once a sub-branch is on the chart, the rest of the walk passes over failures.
                if (!added)
                    throw;
            }
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

void OrgChartDrawing::DrawSubBranches()
{
    drawLayerDepartments(Layer::SubBranch, OrgClass::SubBranch, true);
}

void OrgChartDrawing::DrawSuppliers()
{
    drawLayerDepartments(Layer::Supplier, OrgClass::Supplier, false);
}

void OrgChartDrawing::DrawPurposes()
{
    CacheScope scope(*this);
    try {
        // The cursor and the counter follow every live department, whatever its layer.
        Cursor cursor;
        for (const OrgDepartmentRow &row : departments()) {
            // Layer is not tested yet, because rows of other layers must move the cursor and the
            // counter too. If two unplaced departments precede an unplaced purpose, the purpose
            // lands three steps from the starting point: 120 right and 240 down.
            if (row.title.isNull() || !facts(row).live)
                continue;
            place(cursor, row.left, row.top);
            raiseCounter();
            // Purposes have a fixed size of 80 by 40 and take neither picture nor colours from the
            // row.
            if (facts(row).layer == Layer::Purpose)
                addSymbol(OrgClass::Purpose, row.title, lgOrgEntCtr, cursor.left, cursor.top, 80, 40, row.box());
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

void OrgChartDrawing::drawLayerLinks(Layer layer, const QString &className)
{
    CacheScope scope(*this);
    try {
        qint64 number = 1;
        // Puts a gap between the ids given so far and those of the links. It is taken even when no
        // link follows.
        raiseCounter(1000);
        for (const OrgDepartmentRow &row : departments()) {
            // As with the heads, the department's own state is not asked for; a deleted department
            // drops out when no symbol with its name is on the chart.
            if (facts(row).layer == layer)
                linkWalk(row, number, className, false, false);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

void OrgChartDrawing::DrawPurposeLinks()
{
    drawLayerLinks(Layer::Purpose, OrgClass::Structure);
}

void OrgChartDrawing::DrawSupplierLinks()
{
    drawLayerLinks(Layer::Supplier, OrgClass::RedLine);
}

void OrgChartDrawing::DrawSubBranchLinks()
{
    CacheScope scope(*this);
    try {
        // These numbers go into the link's two ends and move only when a link is really drawn. An
        // outgoing link gets 4000000 and 200000, an incoming one after it 4000001 and 200001, and
        // the next link 4000010 and 200008.
        qint64 source = 4000000;
        qint64 dest = 200000;
        raiseCounter(20000);
        const QList<OrgLinkRow> &links = structure();
        // Answers whether the link passed the tests, so that the caller advances the numbers for
        // drawn links only. Each drawn link raises the counter by 10.
        const auto draw = [&](int i) {
            const OrgLinkRow &link = links.at(i);
            if (!m_cache->structureLive[size_t(i)] || !m_control->symbolExists(link.destination)
                || !m_control->symbolExists(link.source))
                return false;
            raiseCounter(10);
            const QString from = trimSpaces(link.source);
            addNamedLink(OrgClass::SubBranchLink, from + QLatin1Char(' ') + QString::number(source), lgOrgEntCtr, from,
                         trimSpaces(link.destination), source, dest);
            return true;
        };
        for (const OrgDepartmentRow &row : departments()) {
            if (row.title.isNull() || facts(row).layer != Layer::SubBranch || !facts(row).live)
                continue;
            const QString key = trimSpaces(row.title);
            for (int i : structureFrom(key)) {
                if (draw(i)) {
                    source += 1;
                    dest += 1;
                }
            }
            // Links leading to the sub-branch are walked as well, since the links from its upper
            // department could not be drawn by DrawHierarchyLinks before this symbol existed.
            for (int i : structureTo(key)) {
                if (draw(i)) {
                    source += 9;
                    dest += 7;
                }
            }
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

// --- Committee, stakeholder, IS/IT and text-note layers

// A committee or stakeholder at the cursor: its stored size when it has a width (the height
// defaults to 40), else 80 by 40, and its own colours.
void OrgChartDrawing::addBoxSymbol(const OrgPlacedRow &row, const Cursor &cursor, const QString &className,
                                   qint32 userId)
{
    qint64 width = 80;
    qint64 height = 40;
    // A width of 0 or less is treated as missing, and then the stored height is not used either.
    if (row.width && *row.width > 0) {
        width = *row.width;
        height = row.height.value_or(height);
    }
    DiagramSymbol *symbol = addSymbol(className, row.text, userId, cursor.left, cursor.top, width, height, row.box());
    if (row.foreColour && *row.foreColour > 0)
        symbol->setTextColor(qint32(*row.foreColour));
    if (row.backColour && *row.backColour > 0)
        symbol->setBackColor(qint32(*row.backColour));
}

void OrgChartDrawing::DrawCommittees()
{
    try {
        Cursor cursor;
        for (const OrgPlacedRow &row : OrgChartStore::committees()) {
            const QString title = trimSpaces(row.text);
            // Rows titled "?" or "." are left out before the cursor moves, so they leave no gap.
            // An empty title that is not null is drawn.
            if (row.text.isNull() || title == QLatin1String("?") || title == QLatin1String(".") || !isLive(row.recstate))
                continue;
            // A row with a top and no left throws here, which ends the layer with the message; the
            // committees already added stay.
            place(cursor, row.left, row.top);
            raiseCounter();
            addBoxSymbol(row, cursor, OrgClass::Committee, lgOrgEntCtr);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(spacedFault(QStringLiteral("adding selected Committee")));
    }
}

void OrgChartDrawing::DrawStakeholders()
{
    try {
        // Unplaced stakeholders go to the cursor, as committees do.
        Cursor cursor;
        // Starts again at each call and does not touch lgOrgEntCtr, so drawing stakeholders leaves
        // the ids of other symbols unaffected.
        qint32 id = kStakeholderIds;
        for (const OrgPlacedRow &row : OrgChartStore::stakeholders()) {
            // Only "." is left out here; a stakeholder called "?" is drawn, unlike a committee of
            // that name.
            if (!isLive(row.recstate) || row.text.isNull() || trimSpaces(row.text) == QLatin1String("."))
                continue;
            place(cursor, row.left, row.top);
            addBoxSymbol(row, cursor, OrgClass::Stakeholder, ++id);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

void OrgChartDrawing::DrawStakeholderLinks()
{
    // Every failure is passed over.
    CacheScope scope(*this);
    qint64 source = 1;
    qint64 dest = 1;
    try {
        // Like the other link drawers this leaves a gap in the ids first. It stands inside the
        // outer try, so a counter that has run out means no links and no message.
        raiseCounter(10700);
        const QList<OrgPlacedRow> stakeholders = OrgChartStore::stakeholders();
        const QList<OrgLinkRow> &links = structure();
        for (const OrgPlacedRow &stakeholder : stakeholders) {
            // Stakeholder rows are not part of the cache and are read anew, whereas the links come
            // from the cached structure rows.
            for (int i : structureFrom(trimSpaces(stakeholder.text))) {
                const OrgLinkRow &link = links.at(i);
                if (!m_cache->structureLive[size_t(i)] || !m_control->symbolExists(link.destination)
                    || !m_control->symbolExists(link.source))
                    continue;
                // The inner try confines a failure to its own link. The two numbers advance
                // regardless, so the pairs run 1 and 1, 8 and 4, 15 and 7 for each link that
                // passed the tests.
                try {
                    raiseCounter(3);
                    const QString from = trimSpaces(link.source);
                    addNamedLink(OrgClass::RedLine, from + QLatin1Char(' ') + QString::number(source), lgOrgEntCtr,
                                 from, trimSpaces(link.destination), source, dest);
                } catch (const std::exception &) {
                }
                source += 7;
                dest += 3;
            }
        }
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void OrgChartDrawing::DrawISITSystems()
{
    try {
        // Without the library the layer is left out silently, which is not treated as a fault.
        if (!LibraryPresent(QString::fromLatin1(kISITLibrary))) {
            setDefaultMousePointer();
            return;
        }
        const QString picture = QDir(trimSpaces(programFolder())).filePath(QStringLiteral("images/comp02.bmp"));
        Cursor cursor;
        for (const OrgPlacedRow &row : OrgChartStore::isitSystems()) {
            const QString title = trimSpaces(row.text);
            if (row.text.isNull() || title == QLatin1String("?") || title == QLatin1String(".") || !isLive(row.recstate))
                continue;
            const bool placed = row.top.has_value();
            place(cursor, row.left, row.top);
            raiseCounter();
            // The size depends on whether a place is stored and not on any stored width: 80 square
            // when placed, 50 square when not.
            const int size = placed ? 80 : 50;
            DiagramSymbol *symbol = addSymbol(OrgClass::ISIT, row.text, lgOrgEntCtr, cursor.left, cursor.top, size,
                                              size, row.box());
            // If the picture cannot be set, the system keeps its plain symbol and the walk goes
            // on.
            if (symbol->setGraphic(picture))
                symbol->setStretchBitmap(true);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(spacedFault(QStringLiteral("adding ISIT symbols")));
    }
}

void OrgChartDrawing::DrawISITLinks()
{
    try {
        // Taken before the table is looked at, so the counter rises by 1000 even when there are no
        // systems to link.
        raiseCounter(1000);
        if (!OrgChartStore::hasRows(QStringLiteral("tblISIT"))) {
            setDefaultMousePointer();
            return;
        }
        const QList<OrgLinkRow> links = OrgChartStore::isitLinks();
        // The IS/IT links are outside the cache, so they get a local index by trimmed source. Row
        // numbers are appended in reading order, and a system without links gets an empty list
        // from value().
        QHash<QString, QList<int>> bySource;
        for (int i = 0; i < links.size(); ++i)
            bySource[trimSpaces(links.at(i).source)].append(i);
        qint64 number = 1;
        for (const OrgPlacedRow &system : OrgChartStore::isitSystems()) {
            for (int i : bySource.value(trimSpaces(system.text))) {
                const OrgLinkRow &link = links.at(i);
                if (!isLive(link.recstate) || !m_control->symbolExists(link.destination)
                    || !m_control->symbolExists(link.source))
                    continue;
                raiseCounter();
                const QString from = trimSpaces(link.source);
                addNamedLink(OrgClass::ISITLink, from + QLatin1Char(' ') + QString::number(number), lgOrgEntCtr, from,
                             trimSpaces(link.destination), number, number);
                // Moves only for links that passed the tests, so the numbers in the link names run
                // without gaps.
                ++number;
            }
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

void OrgChartDrawing::DrawTextNotes()
{
    try {
        Cursor cursor;
        // No record state is tested: each note the store returns is drawn.
        for (const OrgPlacedRow &row : OrgChartStore::textNotes()) {
            const bool placed = row.top.has_value();
            place(cursor, row.left, row.top);
            // A note without text is drawn empty rather than ending the layer.
            const QString text = placed ? row.text : cutTo(row.text, 80);
            raiseCounter();
            qint64 width = 100;
            qint64 height = 80;
            // Any stored width is taken here, even 0; the test for a positive width that
            // committees have does not apply to notes.
            if (row.width) {
                width = *row.width;
                height = row.height.value_or(height);
            }
            addSymbol(OrgClass::Text, text, lgOrgEntCtr, cursor.left, cursor.top, width, height, row.box());
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(addingFault());
    }
}

QHash<QString, DiagramSymbol *> OrgChartDrawing::symbolsByTrimmedText() const
{
    QHash<QString, DiagramSymbol *> result;
    const QList<DiagramSymbol *> symbols = m_control->symbols();
    result.reserve(symbols.size());
    for (DiagramSymbol *symbol : symbols) {
        // Leaves out the title and key, whose texts, such as "Department" or "Committee", could
        // otherwise be taken for the end of a link.
        if (symbol->userId() < DiagramTitleKeyUserId) {
            const QString text = trimSpaces(symbol->text());
            // When several symbols share a text the first in the control's order wins; a plain
            // insert would let the last one replace it.
            if (!result.contains(text))
                result.insert(text, symbol);
        }
    }
    return result;
}

void OrgChartDrawing::DrawCommitteeLinks()
{
    try {
        if (!OrgChartStore::hasRows(QStringLiteral("deptcommittee")))
            return;
        // Built once before the loop, which is enough because the loop adds links and no symbols.
        const QHash<QString, DiagramSymbol *> byText = symbolsByTrimmedText();
        qint64 number = 1;
        for (const OrgLinkRow &row : OrgChartStore::committeeLinks()) {
            if (!isLive(row.recstate) || row.destination.isNull() || trimSpaces(row.source) == QLatin1String("?"))
                continue;
            // Raised before the ends are looked up, so the counter also moves for rows that draw
            // nothing, while number counts drawn links.
            raiseCounter();
            const QString committee = trimSpaces(row.source);
            DiagramSymbol *from = byText.value(committee);
            DiagramSymbol *to = byText.value(trimSpaces(row.destination));
            if (!from || !to)
                continue;
            DiagramLinkDef def;
            def.className = OrgClass::Structure;
            def.userName = committee + QLatin1Char(' ') + QString::number(number);
            def.userId = lgOrgEntCtr;
            // The ends are given as symbols instead of names, so the link goes to exactly the
            // symbol found in the map.
            def.source.symbol = from;
            def.destination.symbol = to;
            if (DiagramLink *link = m_control->addLink(def))
                link->markDrawnFromRow();
            ++number;
        }
    } catch (const std::exception &) {
        report(spacedFault(QStringLiteral("adding data")));
    }
}

// --- Overlays

void OrgChartDrawing::AddInformal()
{
    // Every failure is passed over. Links marked deleted are not drawn.
    QList<OrgLinkRow> rows;
    // If the rows cannot be read nothing is drawn, and the caller gets no sign of it.
    try {
        rows = OrgChartStore::informalLinks();
    } catch (const std::exception &) {
        return;
    }
    qint64 number = 1;
    for (const OrgLinkRow &row : std::as_const(rows)) {
        // The try lies inside the loop so that one bad row costs only its own link.
        try {
            if (row.source.isNull() || trimSpaces(row.source) == QLatin1String("?") || isMarkedDeleted(row.recstate))
                continue;
            // Rows whose ends are not on the chart still use up a counter value, but not a number.
            raiseCounter();
            const QString source = trimSpaces(row.source);
            const QString dest = trimSpaces(row.destination);
            if (row.destination.isNull() || !m_control->symbolExists(source) || !m_control->symbolExists(dest))
                continue;
            addNamedLink(OrgClass::Informal, source + QLatin1Char(' ') + QString::number(number), lgOrgEntCtr, source,
                         dest, number, number);
            ++number;
        } catch (const std::exception &) {
        }
    }
}

void OrgChartDrawing::DrawInternalCommsLinks(const QString &title)
{
    try {
        const QString key = trimSpaces(title);
        const QList<OrgLinkRow> rows = OrgChartStore::informalLinks();
        const QHash<QString, DiagramSymbol *> byText = symbolsByTrimmedText();
        qint64 number = 1;
        // Run twice over the same rows, first for links leaving the department and then for links
        // arriving at it. The number carries on, so after two outgoing links the first incoming
        // one gets 3.
        const auto walk = [&](bool bySource) {
            for (const OrgLinkRow &row : rows) {
                if (trimSpaces(bySource ? row.source : row.destination) != key || isMarkedDeleted(row.recstate))
                    continue;
                // A matching row without one of its ends stops the whole overlay. The links added
                // up to then stay, and the handler below shows no message.
                if (row.source.isNull() || row.destination.isNull())
                    throw DbError(QStringLiteral("An informal link lacks an end."));
                DiagramSymbol *from = byText.value(trimSpaces(row.source));
                DiagramSymbol *to = byText.value(trimSpaces(row.destination));
                // An end that is not on the chart, for instance because its layer is switched off,
                // just drops this link.
                if (!from || !to)
                    continue;
                DiagramLinkDef def;
                def.className = OrgClass::Informal;
                def.userName = trimSpaces(row.source) + QLatin1Char(' ') + QString::number(number);
                def.source.symbol = from;
                def.destination.symbol = to;
                m_control->addLink(def);
                ++number;
            }
        };
        walk(true);
        walk(false);
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void OrgChartDrawing::DrawMoneyFlowLinks(const QString &title)
{
    try {
        // Money flows depend on this library; when it is missing the request ends without a
        // message.
        if (!LibraryPresent(QString::fromLatin1(kFinanceLibrary))) {
            setDefaultMousePointer();
            return;
        }
        const QHash<QString, DiagramSymbol *> byText = symbolsByTrimmedText();
        qint64 number = 1;
        for (const OrgLinkRow &row : OrgChartStore::moneyFlowsFrom(title)) {
            if (isMarkedDeleted(row.recstate))
                continue;
            // Ends the overlay silently at this row; flows drawn before it remain.
            if (row.destination.isNull())
                throw DbError(QStringLiteral("A money flow lacks its receiving department."));
            DiagramSymbol *from = byText.value(trimSpaces(row.source));
            DiagramSymbol *to = byText.value(trimSpaces(row.destination));
            if (!from || !to)
                continue;
            DiagramLinkDef def;
            def.className = OrgClass::MoneyOut;
            def.userName = trimSpaces(row.source) + QLatin1Char(' ') + QString::number(number);
            def.source.symbol = from;
            def.destination.symbol = to;
            if (DiagramLink *link = m_control->addLink(def))
                link->markDrawnFromRow();
            ++number;
        }
    } catch (const std::exception &) {
    }
    setDefaultMousePointer();
}

void OrgChartDrawing::removeLinks(const QStringList &classes)
{
    try {
        // Removes links while walking the control's own first/next sequence, so it relies on that
        // sequence going on correctly after a removal.
        for (DiagramLink *link = m_control->firstLink(); link; link = m_control->nextLink()) {
            if (!classes.contains(trimSpaces(link->className())))
                continue;
            m_control->removeLink(link);
            // Gives back one counter value for each link removed. Removing symbols in removeClass
            // does not do this.
            raiseCounter(-1);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(tightFault(QStringLiteral("deleting data")));
    }
}

void OrgChartDrawing::DeleteInformal()
{
    // Works by class, so it takes off informal links however they got onto the chart: from
    // AddInformal, from DrawInternalCommsLinks or drawn by the user.
    removeLinks({OrgClass::Informal});
}

void OrgChartDrawing::DeleteMoney()
{
    // Both directions are removed, although DrawMoneyFlowLinks adds only the outgoing class.
    removeLinks({OrgClass::MoneyIn, OrgClass::MoneyOut});
}

// --- Removing layers

void OrgChartDrawing::removeClass(const QString &className, const QString &message, bool keepStaffList)
{
    try {
        for (DiagramSymbol *symbol = m_control->firstSymbol(); symbol; symbol = m_control->nextSymbol()) {
            // The key holds a sample symbol of each department and layer class but IS/IT, and the
            // id test keeps those samples in place.
            if (symbol->className() != className || symbol->userId() >= DiagramTitleKeyUserId)
                continue;
            // Compares the first 10 characters of the trimmed text, so "Staff List for Sales"
            // stays and "staff list" is removed.
            if (keepStaffList && trimSpaces(symbol->text()).left(10) == QLatin1String("Staff List"))
                continue;
            m_control->removeSymbol(symbol);
        }
        setDefaultMousePointer();
    } catch (const std::exception &) {
        report(message);
    }
}

void OrgChartDrawing::RemoveSubDepts()
{
    removeClass(OrgClass::SubBranch, addingFault());
}

void OrgChartDrawing::RemovePurposes()
{
    removeClass(OrgClass::Purpose, addingFault());
}

void OrgChartDrawing::RemoveSuppliers()
{
    removeClass(OrgClass::Supplier, tightFault(QStringLiteral("deleting data")));
}

void OrgChartDrawing::RemoveStakeholders()
{
    removeClass(OrgClass::Stakeholder, tightFault(QStringLiteral("deleting data")));
}

void OrgChartDrawing::RemoveCommittees()
{
    removeClass(OrgClass::Committee, addingFault());
}

void OrgChartDrawing::RemoveISITSystems()
{
    removeClass(OrgClass::ISIT, addingFault());
}

void OrgChartDrawing::RemoveTextNotes()
{
    // The last argument keeps the notes that begin with "Staff List" on the chart when the text
    // notes are switched off.
    removeClass(OrgClass::Text, tightFault(QStringLiteral("deleting data")), true);
}

// --- Layer switches

void OrgChartDrawing::drawLayer(OrgLayer layer)
{
    // The symbol and link drawers of a layer read the rows once.
    CacheScope scope(*this);
    switch (layer) {
    case OrgLayer::SubDepts:
        DrawSubBranches();
        DeselectAllEntities();
        DrawSubBranchLinks();
        break;
    case OrgLayer::Purposes:
        DrawPurposes();
        DrawPurposeLinks();
        break;
    case OrgLayer::Suppliers:
        DrawSuppliers();
        DrawSupplierLinks();
        break;
    case OrgLayer::Stakeholders:
        DrawStakeholders();
        DrawStakeholderLinks();
        break;
    case OrgLayer::Committees:
        DrawCommittees();
        DrawCommitteeLinks();
        break;
    case OrgLayer::ISIT:
        DrawISITSystems();
        DrawISITLinks();
        break;
    case OrgLayer::TextNotes:
        DrawTextNotes();
        break;
    case OrgLayer::Informal:
        // The old links go first, since AddInformal does not look at what is already drawn and
        // would add them a second time.
        DeleteInformal();
        AddInformal();
        break;
    }
}

void OrgChartDrawing::switchLayer(OrgLayer layer, bool on)
{
    // The title and the key are nine symbols: a switch acts only on a drawn chart.
    if (m_control->symbolCount() > 9) {
        if (layer == OrgLayer::Informal) {
            // Turned off before informal links are removed and on again afterwards. DeleteInformal
            // and AddInformal catch standard exceptions themselves, so a failure there does not
            // skip the line that turns it back on.
            boolCommsDeleteToModel = 0;
            if (on)
                drawLayer(layer);
            else
                DeleteInformal();
            boolCommsDeleteToModel = -1;
        } else if (layer == OrgLayer::TextNotes) {
            if (on) {
                boolNoteDeleteToModel = -1;
                DrawTextNotes();
            } else {
                // Off only while the notes are taken off the chart; both branches leave it at -1.
                boolNoteDeleteToModel = 0;
                RemoveTextNotes();
                boolNoteDeleteToModel = -1;
            }
        } else if (on) {
            drawLayer(layer);
        } else {
            // Stands at -1 for the length of the removal and goes back to 0 after it. The switch
            // must stay between these two assignments; removeClass reports its failures rather
            // than passing them on, so the reset is reached.
            boolLayerRemoval = -1;
            switch (layer) {
            case OrgLayer::SubDepts:
                RemoveSubDepts();
                break;
            case OrgLayer::Purposes:
                RemovePurposes();
                break;
            case OrgLayer::Suppliers:
                RemoveSuppliers();
                break;
            case OrgLayer::Stakeholders:
                RemoveStakeholders();
                break;
            case OrgLayer::Committees:
                RemoveCommittees();
                break;
            case OrgLayer::ISIT:
                RemoveISITSystems();
                break;
            // Informal and TextNotes have been dealt with above and do not get here.
            default:
                break;
            }
            boolLayerRemoval = 0;
        }
    }
    // Runs even on a chart that was not drawn: the informal layer keeps the selection, the others
    // drop it.
    if (layer == OrgLayer::Informal)
        setDefaultMousePointer();
    else
        DeselectAllEntities();
}

// --- Selection and view

void OrgChartDrawing::DeselectAllEntities()
{
    m_control->deselectAll();
}

void OrgChartDrawing::SelectAllEntities()
{
    m_control->selectAllSymbols();
}

void OrgChartDrawing::FocusOrgHead()
{
    const QList<DiagramSymbol *> symbols = m_control->symbols();
    for (DiagramSymbol *symbol : symbols) {
        if (symbol->userId() >= DiagramTitleKeyUserId || symbol->className() != OrgClass::Head)
            continue;
        // Eight steps are made for each head found, so a chart with two heads is zoomed out
        // sixteen times. After each step the head is brought back into view.
        for (int i = 0; i < 8; ++i) {
            symbol->setSelected(true);
            m_control->zoom(DiagramZoomOut, 5);
            m_control->bringIntoView(symbol);
        }
        DeselectAllEntities();
    }
    DeselectAllEntities();
}

void OrgChartDrawing::ClearDeptTree()
{
    if (m_tree)
        m_tree->clear();
}

void OrgChartDrawing::zoomRequest(int code)
{
    // Does nothing unless exactly one symbol is selected, in contrast to zoomButton, which zooms
    // in any case.
    if (m_control->selectedSymbolCount() != 1)
        return;
    if (code == DiagramZoomRequestIn)
        m_control->zoom(DiagramZoomIn, 5);
    else if (code == DiagramZoomRequestOut)
        m_control->zoom(DiagramZoomOut, 5);
    else
        return;
    // The view follows the selected symbol after the zoom; an unknown code has returned before
    // this point.
    if (DiagramSymbol *symbol = m_control->selectedSymbol())
        m_control->bringIntoView(symbol);
}

void OrgChartDrawing::zoomButton(int direction)
{
    // Counted before zooming, so the decision to follow a symbol rests on the selection as the
    // user left it.
    const int selected = m_control->selectedSymbolCount();
    m_control->zoom(direction, 5);
    if (selected == 1) {
        if (DiagramSymbol *symbol = m_control->selectedSymbol())
            m_control->bringIntoView(symbol);
    }
}

void OrgChartDrawing::wheelTurned(int delta, int keyState)
{
    padWheelTurned(m_control, delta, keyState);
}

void OrgChartDrawing::expandTreeNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    try {
        const QString key = trimSpaces(node->text(0));
        for (const QString &child : OrgChartStore::childrenOf(key)) {
            // A department listed as its own child would otherwise appear beneath itself. Children
            // that are not on the chart, such as those of a hidden layer, are left out of the
            // tree.
            if (child != key && m_control->symbolExists(child))
                node->addChild(new QTreeWidgetItem(QStringList{child}));
        }
    } catch (const std::exception &) {
    }
}

void OrgChartDrawing::focusTreeNode(QTreeWidgetItem *node)
{
    focusPadTreeNode(m_control, node);
}

} // namespace zerv
