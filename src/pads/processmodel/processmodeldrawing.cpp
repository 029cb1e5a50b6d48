/*
 * Draws a department's process model on a diagram control from the rows ProcessPadStore reads, for
 * the department and top process the session currently names. drawModel runs the drawers in a
 * fixed order, with symbols before the relations that join them, while drawLayer and removeLayer
 * show or hide one layer. The drawers share the running number lngUserID and the control itself,
 * which later steps search for symbols drawn earlier. Symbols and links are also marked with the
 * rows they came from, and the free functions at the top read those marks back so that a save can
 * find the same rows.
 */
#include "pads/processmodel/processmodeldrawing.h"

#include "forms/modules.h"
#include "model/modelsession.h"
#include "pads/processmodel/processpadsave.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>

#include <algorithm>
#include <QTreeWidget>

namespace zerv {

namespace {

// DrawElements asks LibraryPresent for this name before it draws stores; without the library no
// store symbol is drawn and the rest of the model is unaffected.
const char kStoresLibrary[] = "halverntnstores.dll";

// Names compare as a reader reads them.
QString keyOf(const QString &text)
{
    // The maps and sets in this code are filled with keys from here, so a lookup must pass its
    // name through here too; a raw name could miss its entry.
    return readerKey(text);
}

// The catalogue's rows of the processes the placed rows name.
QHash<QString, PadProcessRow> processesNamed(const QList<PadDeptProcessRow> &rows)
{
    // A set, so a process placed by several rows is asked for once in the single catalogue read.
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const PadDeptProcessRow &row : rows)
        keys.insert(keyOf(row.name));
    return ProcessPadStore::processesByKey(keys);
}

// An exact comparison without trimming. DrawKPIs trims the mark of a KPI's catalogue record itself
// before it compares.
bool isDeleted(const QString &recstate)
{
    return recstate == QLatin1String("D");
}

// Where a symbol or link keeps the rows it was drawn from (QGraphicsItem::data).
constexpr int kDrawnRowsKey = 0x5052;
// Kept apart from the drawn rows because it answers another question: whether the derived or
// register row was live when drawn. An item can carry either mark, both or neither.
constexpr int kDrawnDerivedKey = 0x5053;

// The first live placement of each process on the department's own model, by the process's key:
// the row a save of its symbol finds.
QHash<QString, DrawnRows> ownPlacements(const QList<PadDeptProcessRow> &rows, const QString &dept)
{
    // Indexing creates an empty entry for a new key and the first live row fills it; later rows of
    // the same process find it filled and change nothing. The other end is left empty because a
    // placement has none, so drawnRow finds it with an empty key.
    QHash<QString, DrawnRows> out;
    const QString ownDept = keyOf(dept);
    for (const PadDeptProcessRow &row : rows) {
        if (isDeleted(row.recstate) || keyOf(row.dept) != ownDept)
            continue;
        DrawnRows &placement = out[keyOf(row.name)];
        if (placement.isEmpty())
            placement.append({QString(), row.place()});
    }
    return out;
}

// The live rows of each element, by the element's key: what every symbol drawn for it stands for.
QHash<QString, DrawnRows> drawnRowsByElement(PadElement kind, const QList<PadElementRow> &rows)
{
    // Decisions are grouped by their key and other elements by name, and DrawElements must look
    // them up the same way. An element's rows are told apart by their other end, the first live
    // one winning: a customer with rows towards A, B and again A gets two entries, A and B.
    QHash<QString, DrawnRows> out;
    for (const PadElementRow &row : rows) {
        if (isDeleted(row.recstate))
            continue;
        DrawnRows &element = out[keyOf(kind == PadElement::Decision ? row.key : row.name)];
        const QString other = drawnKey(row.other);
        if (std::none_of(element.cbegin(), element.cend(), [&](const DrawnRow &r) { return r.other == other; }))
            element.append({other, ProcessPadStore::place(kind, row)});
    }
    return out;
}

// The element's rows with the one a symbol is drawn from first: the row its own place is.
DrawnRows ownRowFirst(DrawnRows rows, const QString &other)
{
    // Rotating moves the one row to the front and keeps the order of the rest: with rows A, B, C
    // and other C the result is C, A, B. When no row matches, the order stays as it was. Both
    // drawnOwnRow and symbolsByOwnRow rely on the first entry being the symbol's own.
    const QString key = drawnKey(other);
    const auto own = std::find_if(rows.begin(), rows.end(), [&](const DrawnRow &r) { return r.other == key; });
    if (own != rows.end() && own != rows.begin())
        std::rotate(rows.begin(), own, own + 1);
    return rows;
}

// The element symbols drawn from a row towards another end, by their text's key and that end's
// key: a relation of an element drawn twice belongs to the symbol drawn for its other end.
QHash<std::pair<QString, QString>, DiagramSymbol *> symbolsByOwnRow(const DiagramControl &control)
{
    // An element with a single row needs no entry, since its one symbol serves all its relations;
    // DrawRelations then falls back to the symbol it already found. If two symbols share both text
    // and other end, the later one replaces the earlier.
    QHash<std::pair<QString, QString>, DiagramSymbol *> out;
    for (DiagramSymbol *symbol : control.symbols()) {
        const QVariant kept = symbol->data(kDrawnRowsKey);
        if (!kept.isValid())
            continue;
        const DrawnRows rows = kept.value<DrawnRows>();
        if (rows.size() > 1 && !rows.first().other.isEmpty())
            out.insert({keyOf(symbol->text()), rows.first().other}, symbol);
    }
    return out;
}

// Processes these drawers never draw.
bool isStartOrEnd(const QString &name)
{
    // Eleven characters are compared, so "Start Process" is cut to "Start Proce" and matches, and
    // so does a longer name such as "End Process 2". The comparison is case-sensitive.
    const QString first = trimSpaces(name).left(11);
    return first == QLatin1String("Start Proce") || first == QLatin1String("End Process");
}

// How DrawElements draws a kind of element. The values are filled by position and height comes
// before width, so {class, 40, 80, ...} is a symbol 40 high and 80 wide.
struct ElementLook
{
    QString className;
    int height;
    int width;
    // How far lngUserID moves on for each symbol of this kind.
    int step;
    // Used on each axis separately when the row stores no value for it. Decisions take the pad's
    // previous position instead, so their 0 is not used for placing.
    qint64 defaultPlace;
};

// The KPI entry has no class because DrawElements hands KPIs to DrawKPIs before it asks here;
// there the class depends on the KPI's perspective. A kind without a case gets an empty class and
// zero sizes.
ElementLook lookOf(PadElement kind)
{
    switch (kind) {
    case PadElement::Customer:
        return {ProcessClass::Customer, 40, 80, 1, 100};
    case PadElement::ISIT:
        return {ProcessClass::ISIT, 50, 50, 1, 100};
    case PadElement::LaneOwner:
        return {ProcessClass::LaneOwner, 40, 60, 3, 100};
    case PadElement::Stakeholder:
        return {ProcessClass::Stakeholder, 40, 80, 1, 100};
    case PadElement::Store:
        return {ProcessClass::Store, 50, 95, 1, 100};
    case PadElement::KPI:
        return {QString(), 80, 80, 1, 1000};
    case PadElement::Decision:
        return {ProcessClass::Decision, 40, 40, 11, 0};
    case PadElement::Document:
        return {ProcessClass::Document, 40, 50, 11, 1000};
    case PadElement::Resource:
        return {ProcessClass::Resource, 40, 80, 3, 100};
    case PadElement::Supplier:
        return {ProcessClass::Supplier, 40, 80, 1, 100};
    }
    return {};
}

} // namespace

// The order carries meaning: DrawKPIs gives a KPI of the perspective at position i the class at
// position i, so the list needs an entry for each of the six perspectives.
const QStringList &ProcessClass::kpiClasses()
{
    static const QStringList classes = {"KPI Economic", "KPI Effective", "KPI Efficient",
                                        "KPI Evolve",   "Spare1",        "Spare2"};
    return classes;
}

// Entries must stand in the order of the ProcessLayer values, because processLayer uses the value
// as an index. The last field names the symbol classes removeLayer takes off the pad; Indicators
// includes Dashboard so that the status dots go with their KPIs.
const QList<ProcessLayerInfo> &processLayers()
{
    static const QList<ProcessLayerInfo> layers = {
        {ProcessLayer::Indicators, "chkIndicator", "Indicators", "cmdShowIndicators", "I", "IndOn",
         ProcessClass::kpiClasses() + QStringList{ProcessClass::Dashboard}},
        {ProcessLayer::Stakeholders,
         "chkStakeholder",
         "Stakeholders",
         "cmdShowStakeholder",
         "St",
         "StakeholderOn",
         {ProcessClass::Stakeholder}},
        {ProcessLayer::Resources,
         "chkResource",
         "Resources",
         "cmdShowResource",
         "R",
         "ResourceOn",
         {ProcessClass::Resource}},
        {ProcessLayer::Customers,
         "chkCustomer",
         "Customers",
         "cmdShowCustomer",
         "C",
         "CustomerOn",
         {ProcessClass::Customer}},
        {ProcessLayer::Suppliers,
         "chkSuppliers",
         "Suppliers",
         "cmdShowSupplier",
         "S",
         "SupplierOn",
         {ProcessClass::Supplier}},
        {ProcessLayer::Text, "chkText", "Text", "CmdShowText", "T", "TextOn", {ProcessClass::Text}},
        {ProcessLayer::Docs, "chkDocs", "Docs", "cmdShowDocs", "D", "DocsOn", {ProcessClass::Document}},
        {ProcessLayer::IT, "chkIT", "IT", "cmdShowIT", "IT", "ITOn", {ProcessClass::ISIT}},
    };
    return layers;
}

// Takes the enum value as a position in the list, so a new layer needs its entry at the matching
// place.
const ProcessLayerInfo &processLayer(ProcessLayer layer)
{
    return processLayers().at(int(layer));
}

ProcessLayers ProcessLayers::all()
{
    ProcessLayers layers;
    layers.on.fill(true);
    return layers;
}

// The strand is trimmed but matched case-sensitively: " Red " gives "Red Relationship", while
// "red", an empty strand or an unknown one gives the plain relation class.
QString strandClass(const QString &strand)
{
    static const QHash<QString, QString> classes = {
        {"Pref", "Pref Relationship"},   {"Red", "Red Relationship"},      {"Yellow", "Yellow Relationship"},
        {"Green", "Green Relationship"}, {"Blue", "Blue Relationship"},    {"purple", "purple"},
        {"doubleline", "doubleline"},    {"standard", "Generic Relation"}, {"doublere", "doublelinered"},
        {"doublegr", "doublelinegreen"}, {"doublebl", "doublelineblue"},   {"doubleye", "doublelineyellow"},
    };
    return classes.value(trimSpaces(strand), ProcessClass::Relation);
}

// An empty end stays empty without going through readerKey, because symbolsByOwnRow tests for an
// empty key to recognise rows that lead to no other end.
QString drawnKey(const QString &other)
{
    return other.isEmpty() ? QString() : readerKey(other);
}

// Accepts a null item and an empty list, so the drawers can pass on the result of addSymbol or
// addLink and of a map lookup unchecked. An empty list leaves no mark, which readers see as "not
// drawn from a row".
void markDrawnRows(QGraphicsItem *item, const DrawnRows &rows)
{
    if (item && !rows.isEmpty())
        item->setData(kDrawnRowsKey, QVariant::fromValue(rows));
}

// No value means that the item carries no rows; an empty string means that it has a row, but one
// without another end, such as a process placement. Callers must keep the two apart. The item must
// not be null.
std::optional<QString> drawnOwnRow(const QGraphicsItem *item)
{
    const QVariant kept = item->data(kDrawnRowsKey);
    if (!kept.isValid())
        return std::nullopt;
    const DrawnRows rows = kept.value<DrawnRows>();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().other;
}

// Unlike markDrawnRows this takes no null item. False is stored as well as true, since "drawn
// while not live" differs from "never marked".
void markDrawnDerived(QGraphicsItem *item, bool live)
{
    item->setData(kDrawnDerivedKey, live);
}

// Three answers: no value for an item never marked, true when the row was live at drawing time and
// false when it was not.
std::optional<bool> drawnDerived(const QGraphicsItem *item)
{
    const QVariant kept = item->data(kDrawnDerivedKey);
    if (!kept.isValid())
        return std::nullopt;
    return kept.toBool();
}

// The key must already have the form drawnKey gives, as the comparison is exact; a raw name may
// find nothing. No value covers both an unmarked item and one without a row towards that end.
std::optional<PadStoredPlace> drawnRow(const QGraphicsItem *item, const QString &otherKey)
{
    const QVariant kept = item->data(kDrawnRowsKey);
    if (!kept.isValid())
        return std::nullopt;
    const DrawnRows rows = kept.value<DrawnRows>();
    for (const DrawnRow &row : rows) {
        if (row.other == otherKey)
            return row.place;
    }
    return std::nullopt;
}

// The tree may be null, and fillTree then does nothing. The control is used without a check, so it
// must be valid and outlive this object.
ProcessModelDrawing::ProcessModelDrawing(DiagramControl *control, QTreeWidget *tree)
    : m_control(control)
    , m_tree(tree)
{
}

// Read from the session at each call, not kept here, so a change of department shows at once;
// relationReads compares it to notice that its kept rows belong to another model.
QString ProcessModelDrawing::dept() const
{
    return session().strCurrentDept;
}

QString ProcessModelDrawing::top() const
{
    return session().strParentProcess;
}

// --- Pictures

void ProcessModelDrawing::SetProcessBitmaps()
{
    // With the switch off the fields keep the values they had, and useBitMaps is what stops them
    // from being applied. A missing setting reads as "No", which settingPictureApplies treats as
    // no picture.
    if (trimSpaces(Settings::value("Process", "UseBitMaps", "False")) != QLatin1String("True"))
        return;
    strProcessBitMap = Settings::value("Process", "ProcessBitMap", "No");
    strProcessOrBitMap = Settings::value("Process", "ProcessOrBitMap", "No");
    strCustomerBitMap = Settings::value("Process", "ProcessCustomerBitMap", "No");
    strSupplierBitMap = Settings::value("Process", "ProcessSupplierBitMap", "No");
    strResourceBitMap = Settings::value("Process", "ProcessResourceBitMap", "No");
    strStakeholderBitMap = Settings::value("Process", "ProcessStakeholderBitMap", "No");
    strStretchBitMaps = Settings::value("Process", "StretchBitMaps", "False");
}

// Anything but "False" stretches, an empty value included.
bool ProcessModelDrawing::stretchPictures() const
{
    return trimSpaces(strStretchBitMaps) != QLatin1String("False");
}

// Inside a SettingsScope the reading taken at its start is used; outside one, each call reads the
// setting afresh.
bool ProcessModelDrawing::useBitMaps() const
{
    if (m_useBitMaps)
        return *m_useBitMaps;
    return trimSpaces(Settings::value("Process", "UseBitMaps", "False")) == QLatin1String("True");
}

bool ProcessModelDrawing::settingPictureApplies(const QString &value) const
{
    return useBitMaps() && value != QLatin1String("No");
}

ProcessModelDrawing::SettingsScope::SettingsScope(ProcessModelDrawing &drawing)
    : m_drawing(drawing)
{
    // One reading of the picture switch for a whole drawing run.
    m_drawing.m_useBitMaps.reset();
    // The reset above has to come first: useBitMaps returns a held value if there is one, so
    // without it an earlier reading would simply be stored again.
    m_drawing.m_useBitMaps = m_drawing.useBitMaps();
}

ProcessModelDrawing::SettingsScope::~SettingsScope()
{
    m_drawing.m_useBitMaps.reset();
}

// Leaves the symbol's class look alone when pictures are switched off or the setting is "No". A
// null symbol is accepted, so callers need not test the result of addSymbol first.
void ProcessModelDrawing::applySettingPicture(DiagramSymbol *symbol, const QString &value) const
{
    if (!symbol || !settingPictureApplies(value))
        return;
    symbol->setGraphic(trimSpaces(value));
    symbol->setStretchBitmap(stretchPictures());
}

// For pictures that belong to a kind of element and not to a setting: the UseBitMaps switch is not
// asked. The path is taken relative to the program folder, and without an explicit stretch value
// the StretchBitMaps setting decides.
void ProcessModelDrawing::applyFixedPicture(DiagramSymbol *symbol, const QString &relativePath,
                                            std::optional<bool> stretch) const
{
    if (!symbol)
        return;
    // A picture that cannot be read leaves the class's own look.
    symbol->setGraphic(QDir(trimSpaces(programFolder())).filePath(relativePath));
    symbol->setStretchBitmap(stretch.value_or(stretchPictures()));
}

// --- Start symbols

DiagramSymbol *ProcessModelDrawing::addSymbol(const QString &className, const QString &text, const QString &userName,
                                              qint32 userId, qint64 left, qint64 top, int width, int height,
                                              bool placeStored)
{
    // The common way to put a symbol on the pad. The user name is the second string a link end can
    // be found by, so a decision passes its key there and its title as text. The result can be
    // null, and callers that go on to use the symbol test for it.
    DiagramSymbolDef def;
    def.className = className;
    def.text = text;
    def.userName = userName;
    def.userId = userId;
    def.left = int(left);
    def.top = int(top);
    def.width = width;
    def.height = height;
    DiagramSymbol *symbol = m_control->addSymbol(def);
    // Callers pass true when both coordinates came from the stored row; a symbol with even one
    // default coordinate is not marked as having a stored place.
    if (symbol && placeStored)
        symbol->markPlaceStored();
    return symbol;
}

void ProcessModelDrawing::addDepartmentBox(const QString &title, int width, int height)
{
    addSymbol(ProcessClass::Department, title, title, 0, 360, 160, width, height);
}

// The number goes up once for the symbol and again for the link, because addStartLink uses
// lngUserID as it stands. The department box must already be on the pad, as the link starts from
// the first symbol the control lists.
void ProcessModelDrawing::PlaceTopProcess(const QString &name)
{
    ++lngUserID;
    addSymbol(ProcessClass::TopProcess, name, name, lngUserID, 360, 360, 80, 80);
    ++lngUserID;
    addStartLink();
}

void ProcessModelDrawing::addStartLink()
{
    // Joins the first and the last symbol listed, which are the department box and the top process
    // only if nothing else was added before or between them. With fewer than two symbols the link
    // would have no second end, so nothing is added.
    const QList<DiagramSymbol *> all = m_control->symbols();
    if (all.size() < 2)
        return;
    DiagramLinkDef def;
    def.className = ProcessClass::Relation;
    def.userName = QStringLiteral("1st Relation");
    def.userId = lngUserID;
    def.source.symbol = all.first();
    def.destination.symbol = all.last();
    m_control->addLink(def);
}

// Symbols numbered from ProcessPadKeyUserId upwards are passed over even if their class matches,
// so one of those is not taken for the model's own box. Returns null when there is none.
DiagramSymbol *ProcessModelDrawing::departmentBox() const
{
    for (DiagramSymbol *s : m_control->symbols()) {
        if (s->userId() < ProcessPadKeyUserId && s->className() == ProcessClass::Department)
            return s;
    }
    return nullptr;
}

DiagramSymbol *ProcessModelDrawing::topProcessSymbol() const
{
    for (DiagramSymbol *s : m_control->symbols()) {
        if (s->userId() < ProcessPadKeyUserId && s->className() == ProcessClass::TopProcess)
            return s;
    }
    return nullptr;
}

// Clearing deletes the old items, and the new ones belong to the tree or to the root item through
// their constructor, so nothing here has to delete them.
void ProcessModelDrawing::fillTree()
{
    if (!m_tree)
        return;
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, {top()});
    for (const char *category : {"Processes", "Resources", "Stakeholders", "Customers", "KPIs", "Documents"})
        new QTreeWidgetItem(root, {QString::fromLatin1(category)});
    root->setExpanded(true);
}

// --- The model

void ProcessModelDrawing::drawModel(const ProcessLayers &layers)
{
    // Held for the whole run, so all the drawers see the same picture switch even if the setting
    // changes meanwhile.
    const SettingsScope settings(*this);
    // Catches what derives from std::exception and drops it without a report; symbols the failed
    // drawer had already added stay on the pad.
    const auto step = [](auto &&drawer) {
        // A drawer that fails leaves the later drawers to run.
        try {
            drawer();
        } catch (const std::exception &) {
        }
    };
    // Comes first, so the processes are on the pad before any element and take the lowest numbers
    // of the run.
    step([this] { DrawProcesses(); });
    if (layers.shown(ProcessLayer::Resources))
        step([this] { DrawElements(PadElement::Resource); });
    if (layers.shown(ProcessLayer::Indicators))
        step([this] { DrawKPIs(); });
    if (layers.shown(ProcessLayer::Customers))
        step([this] { DrawElements(PadElement::Customer); });
    if (layers.shown(ProcessLayer::Suppliers))
        step([this] { DrawElements(PadElement::Supplier); });
    if (layers.shown(ProcessLayer::Stakeholders))
        step([this] { DrawElements(PadElement::Stakeholder); });
    if (layers.shown(ProcessLayer::IT))
        step([this] { DrawElements(PadElement::ISIT); });
    if (layers.shown(ProcessLayer::Docs))
        step([this] { DrawElements(PadElement::Document); });
    if (layers.shown(ProcessLayer::Text))
        step([this] { DrawTextNotes(); });
    // Stores, decisions, relations and lanes belong to no layer and are drawn whatever the layers
    // say.
    step([this] { DrawElements(PadElement::Store); });
    step([this] { DrawElements(PadElement::Decision); });
    // Has to follow the elements: a relation looks its ends up among the symbols already on the
    // pad and is passed over when one is missing. A hidden layer therefore loses its relations
    // too.
    step([this] { DrawRelations(); });
    step([this] { DrawSwimLanes(); });
    step([this] { DrawElements(PadElement::LaneOwner); });
}

// The first of three ways to lay out the processes. If the department has no rows here, or none of
// them can be drawn, DrawProcessesByParent takes over, and that in turn falls back to
// DrawProcessesInDateOrder when it finds no rows.
void ProcessModelDrawing::DrawProcesses()
{
    const QList<PadDeptProcessRow> rows = ProcessPadStore::deptProcesses(dept(), top());
    if (rows.isEmpty()) {
        DrawProcessesByParent();
        return;
    }
    const QHash<QString, PadProcessRow> processes = processesNamed(rows);
    const QHash<QString, DrawnRows> placements = ownPlacements(rows, dept());
    const QString parent = trimSpaces(top());
    const bool useBitMaps = settingPictureApplies(strProcessBitMap);
    qint64 left = 200;
    bool drawn = false;
    for (const PadDeptProcessRow &row : rows) {
        if (isDeleted(row.recstate))
            continue;
        const QString name = row.name;
        if (trimSpaces(name) == parent)
            continue;
        // Counted before the remaining checks, so a row skipped below still uses up a number and
        // the numbers on the pad can have gaps.
        ++lngUserID;
        if (trimSpaces(name) == trimSpaces(row.parent) || isStartOrEnd(name))
            continue;
        // A row naming a process the catalogue lacks is left alone: drawing never writes.
        const auto process = processes.constFind(keyOf(name));
        if (process == processes.constEnd() || isDeleted(process->recstate))
            continue;
        // A row without a stored left goes 120 to the right of the previous one. Starting from
        // 200, a first row without a value stands at 320; after a row stored at 500 the next such
        // row stands at 620.
        left = row.left.value_or(left + 120);
        const qint64 topPlace = row.top.value_or(200);
        // The class shows whether the process record belongs to the current department or is
        // borrowed from another; the two names are compared exactly.
        const QString cls = process->dept == dept() ? ProcessClass::OwnedProcess : ProcessClass::Process;
        DiagramSymbol *symbol = addSymbol(cls, name, name, lngUserID, left, topPlace, 80, 80,
                                          row.left.has_value() && row.top.has_value());
        if (!symbol)
            continue;
        // Its record and its placement are live: the save checks they are still there.
        symbol->markDrawnFrom(name);
        // The mark is the process's first live placement in this department, which need not be the
        // row being drawn. Without one the lookup gives an empty list and the symbol stays
        // unmarked.
        markDrawnRows(symbol, placements.value(keyOf(name)));
        drawn = true;
        if (useBitMaps)
            applySettingPicture(symbol, strProcessBitMap);
        if (process->milestone) {
            symbol->setTextOrientation(1);
            symbol->setTextColor(255);
        } else {
            symbol->setTextOrientation(0);
        }
        if (process->isDecomposed())
            symbol->setFrame(4);
    }
    // Rows were found but each was skipped, for instance because all were deleted or unknown to
    // the catalogue; without this the pad would show no processes.
    if (!drawn)
        DrawProcessesByParent();
}

// More lenient than DrawProcesses: a name the catalogue lacks is still drawn, but without
// markDrawnFrom, as there is no record for a save to look for. The date-order fallback runs when
// there are no rows at all, not when all of them are skipped.
void ProcessModelDrawing::DrawProcessesByParent()
{
    const QList<PadDeptProcessRow> rows = ProcessPadStore::deptProcessesByParent(top());
    if (rows.isEmpty()) {
        DrawProcessesInDateOrder();
        return;
    }
    const QHash<QString, PadProcessRow> processes = processesNamed(rows);
    // Only a placement on the department's own model is the one its save writes.
    const QHash<QString, DrawnRows> placements = ownPlacements(rows, dept());
    const QString parent = trimSpaces(top());
    qint64 left = 200;
    for (const PadDeptProcessRow &row : rows) {
        const QString name = row.name;
        if (trimSpaces(name) == parent)
            continue;
        ++lngUserID;
        if (trimSpaces(name) == trimSpaces(row.parent) || isStartOrEnd(name))
            continue;
        // Rows and processes marked "D" stay off the pad, or the next save would revive them.
        if (isDeleted(row.recstate))
            continue;
        const auto process = processes.constFind(keyOf(name));
        if (process != processes.constEnd() && isDeleted(process->recstate))
            continue;
        left = row.left.value_or(left + 120);
        DiagramSymbol *symbol = addSymbol(ProcessClass::Process, name, name, lngUserID, left, row.top.value_or(200), 80,
                                          80, row.left.has_value() && row.top.has_value());
        if (symbol && process != processes.constEnd())
            symbol->markDrawnFrom(name);
        markDrawnRows(symbol, placements.value(keyOf(name)));
        applySettingPicture(symbol, strProcessBitMap);
    }
}

void ProcessModelDrawing::DrawProcessesInDateOrder()
{
    // The row starts below the Start symbol, never beyond the drawing's edge, where the save would
    // pass over what it lays out.
    qint64 topPlace = DiagramControl::PlaceEdge;
    qint64 left = DiagramControl::PlaceEdge;
    // The loop does not stop at the first match, so with several Start symbols the last one listed
    // sets the place.
    for (DiagramSymbol *s : m_control->symbols()) {
        if (s->className() == ProcessClass::StartProcess) {
            topPlace = qMax<qint64>(s->top() + 120, DiagramControl::PlaceEdge);
            left = qMax<qint64>(s->left(), DiagramControl::PlaceEdge);
        }
    }
    const QString parent = trimSpaces(top());
    for (const PadProcessRow &row : ProcessPadStore::childrenInDateOrder(top())) {
        if (row.name.isNull() || trimSpaces(row.name) == QLatin1String("?") || trimSpaces(row.name) == parent
            || isStartOrEnd(row.name) || isDeleted(row.recstate))
            continue;
        ++lngUserID;
        if (DiagramSymbol *symbol = addSymbol(ProcessClass::Process, row.name, row.name, lngUserID, left, topPlace, 80,
                                              80))
            symbol->markDrawnFrom(row.name);
        left += 120;
    }
    // Moves back four steps of 120 from the end of the row. Six processes starting at 360 leave
    // left at 1080, so the note stands at 600 and 80 lower than the row; after a short row the
    // edge is the limit.
    left = qMax<qint64>(left - 480, DiagramControl::PlaceEdge);
    ++lngUserID;
    topPlace += 80;
    // This note is a hint and no stored row: it gets neither markDrawnFrom nor drawn rows, unlike
    // the notes DrawTextNotes adds.
    addSymbol(ProcessClass::Text, QStringLiteral("KPI Insertion not completed, Process elements placed in date order"),
              QStringLiteral("NoModelling"), lngUserID, left, topPlace, 240, 80);
}

void ProcessModelDrawing::DrawElements(PadElement kind)
{
    if (kind == PadElement::KPI) {
        DrawKPIs();
        return;
    }
    if (kind == PadElement::Store && !LibraryPresent(QString::fromLatin1(kStoresLibrary)))
        return;
    const ElementLook look = lookOf(kind);
    // Added once per call and before the rows are read, so the number moves on even when the model
    // has no resources.
    if (kind == PadElement::Resource)
        lngUserID += 77;
    const QList<PadElementRow> rows = ProcessPadStore::elements(kind, dept(), top());
    if (rows.isEmpty())
        return;
    // For a kind with a master list, a row whose name has no live master is skipped below. Kinds
    // without one are drawn from their rows alone.
    const bool checked = ProcessPadStore::hasMaster(kind);
    const QHash<QString, QString> masters = checked ? ProcessPadStore::liveMasters(kind) : QHash<QString, QString>();
    const QHash<QString, DrawnRows> drawnRows = drawnRowsByElement(kind, rows);
    const QSet<QString> derived = ProcessPadStore::liveDerived(kind, dept());
    for (const PadElementRow &row : rows) {
        QString text = row.name;
        if (kind == PadElement::Decision) {
            // A decision never named on the pad is drawn as it is: showing never writes.
            const QString title = trimSpaces(row.name);
            if (title.isEmpty() || isDeleted(row.recstate))
                continue;
            text = title;
        } else {
            if (trimSpaces(row.name).isEmpty() || isDeleted(row.recstate))
                continue;
            if (kind == PadElement::Customer
                && (trimSpaces(row.name) == QLatin1String(".") || trimSpaces(row.name) == QLatin1String("?")))
                continue;
        }
        if (checked) {
            const auto master = masters.constFind(keyOf(row.name));
            if (master == masters.constEnd())
                continue;
            // A customer is shown under the name its master record holds, while the row's own name
            // still serves for the lookups of drawn and derived rows.
            if (kind == PadElement::Customer)
                text = *master;
        }
        // A resource gets one symbol however many rows name it. The test goes by the text on the
        // pad, so any symbol already showing that text also keeps it from being drawn.
        if (kind == PadElement::Resource && m_control->symbolExists(text))
            continue;
        lngUserID += look.step;
        qint64 left = row.left.value_or(look.defaultPlace);
        qint64 topPlace = row.top.value_or(look.defaultPlace);
        // After a decision at 300, 400, one that stores just a top of 500 is drawn at 300, 500.
        // Documents write the same two fields, so in drawModel a first decision without a place
        // lands on the last document's position.
        if (kind == PadElement::Decision || kind == PadElement::Document) {
            // Decisions keep the pad's previous position on an axis without a stored value.
            intXAxis = row.left.value_or(kind == PadElement::Decision ? intXAxis : look.defaultPlace);
            intYAxis = row.top.value_or(kind == PadElement::Decision ? intYAxis : look.defaultPlace);
            left = intXAxis;
            topPlace = intYAxis;
        }
        // Relations name a decision by its key, so the key has to be the user name for the link
        // end to be found; the title alone would not match.
        const QString userName = kind == PadElement::Decision ? row.key : text;
        DiagramSymbol *symbol = addSymbol(look.className, text, userName, lngUserID, left, topPlace, look.width,
                                          look.height, row.left.has_value() && row.top.has_value());
        if (!symbol)
            continue;
        // What the save checks is still there: the element's live record (a decision's title as
        // drawn) and its rows on the model.
        if (checked || kind == PadElement::Decision)
            symbol->markDrawnFrom(text);
        // Two symbols of one element (a customer of two sub-processes) never push each other aside.
        symbol->setKin(look.className + QLatin1Char('/') + userName);
        markDrawnRows(symbol, ownRowFirst(drawnRows.value(keyOf(kind == PadElement::Decision ? row.key : row.name)),
                                          row.other));
        // False is recorded too, so that a save can tell a derived row that was not live at
        // drawing time from a kind that has none.
        if (ProcessPadStore::hasDerived(kind))
            markDrawnDerived(symbol, derived.contains(keyOf(row.name)));
        // Pictures chosen in the settings for some kinds, fixed ones for IS/IT and documents;
        // stores and lane owners fall to the default and keep the look of their class.
        switch (kind) {
        case PadElement::Customer:
            applySettingPicture(symbol, strCustomerBitMap);
            break;
        case PadElement::Stakeholder:
            applySettingPicture(symbol, strStakeholderBitMap);
            break;
        case PadElement::Decision:
            applySettingPicture(symbol, strProcessOrBitMap);
            break;
        case PadElement::Resource:
            applySettingPicture(symbol, strResourceBitMap);
            break;
        case PadElement::Supplier:
            applySettingPicture(symbol, strSupplierBitMap);
            break;
        case PadElement::ISIT:
            applyFixedPicture(symbol, QStringLiteral("images/comp02.bmp"), std::nullopt);
            break;
        case PadElement::Document:
            applyFixedPicture(symbol, QStringLiteral("images/docicon.bmp"), std::nullopt);
            break;
        default:
            break;
        }
    }
}

void ProcessModelDrawing::DrawKPIs()
{
    const QList<PadElementRow> rows = ProcessPadStore::elements(PadElement::KPI, dept(), top());
    if (rows.isEmpty())
        return;
    // At most the first six are taken, one for each entry of kpiClasses; the position in this list
    // picks the class.
    const QList<std::pair<QString, QString>> perspectives = ProcessPadStore::perspectives().mid(0, 6);
    // Without the six perspectives no KPI can be placed.
    if (perspectives.size() < 6)
        return;
    const QHash<QString, PadKpiRow> kpis = ProcessPadStore::kpis();
    const QHash<QString, DrawnRows> drawnRows = drawnRowsByElement(PadElement::KPI, rows);
    // Two passes, so a match on the stored key of any perspective wins over a match on a title. A
    // quadrant that matches neither gives an empty class, and the KPI is skipped.
    const auto classOf = [&](const QString &quadrant) -> QString {
        const QString q = trimSpaces(quadrant);
        for (int i = 0; i < perspectives.size(); ++i) {
            if (trimSpaces(perspectives.at(i).first) == q)
                return ProcessClass::kpiClasses().at(i);
        }
        // A perspective stored by its title.
        for (int i = 0; i < perspectives.size(); ++i) {
            // The empty test keeps a KPI without a quadrant from matching a perspective that has
            // no title.
            if (!q.isEmpty() && trimSpaces(perspectives.at(i).second) == q)
                return ProcessClass::kpiClasses().at(i);
        }
        return {};
    };
    for (const PadElementRow &row : rows) {
        if (isDeleted(row.recstate))
            continue;
        const auto kpi = kpis.constFind(keyOf(row.name));
        if (kpi == kpis.constEnd() || trimSpaces(kpi->recstate) == QLatin1String("D"))
            continue;
        const QString cls = classOf(kpi->quadrant);
        if (cls.isEmpty())
            continue;
        // A KPI and its dot take numbers seven apart: from 10 the first KPI gets 11 and its dot
        // 18, the next KPI 19 and its dot 26.
        ++lngUserID;
        const qint64 left = row.left.value_or(1000);
        const qint64 topPlace = row.top.value_or(1000);
        // The KPI's status dot, and a second symbol of the KPI, never push it aside.
        const QString kin = cls + QLatin1Char('/') + row.name;
        if (DiagramSymbol *symbol = addSymbol(cls, row.name, row.name, lngUserID, left, topPlace, 80, 80,
                                              row.left.has_value() && row.top.has_value())) {
            symbol->markDrawnFrom(row.name);
            markDrawnRows(symbol, ownRowFirst(drawnRows.value(keyOf(row.name)), row.other));
            symbol->setKin(kin);
        }
        lngUserID += 7;
        // The dot starts 100 right of the KPI's left edge, which leaves 20 beside the 80 wide
        // symbol. Its user name is the KPI's with an R added, so the two can be told apart, and
        // its picture is stretched to the dot's size whatever the setting says.
        if (DiagramSymbol *dot = addSymbol(ProcessClass::Dashboard, QStringLiteral("."), row.name + QLatin1Char('R'),
                                           lngUserID, left + 100, topPlace, 20, 20)) {
            dot->setKin(kin);
            dot->setGraphic(kpi->statusPicture);
            dot->setStretchBitmap(true);
        }
    }
}

// While one of these lives, successive DrawRelations calls share one set of reads, which helps
// when several layers are drawn in a row. The previous state is remembered so that guards can
// nest.
ProcessModelDrawing::KeptReads::KeptReads(ProcessModelDrawing &drawing)
    : m_drawing(drawing)
    , m_outer(drawing.m_keepReads)
{
    m_drawing.m_keepReads = true;
}

ProcessModelDrawing::KeptReads::~KeptReads()
{
    // An inner guard only puts the flag back; the outermost one drops the kept rows, so a later
    // drawing reads the store again.
    m_drawing.m_keepReads = m_outer;
    if (!m_outer)
        m_drawing.m_relationReads.reset();
}

// The result lives either in the member or in the caller's own variable, so that variable must
// outlive the reference returned.
ProcessModelDrawing::RelationReads &ProcessModelDrawing::relationReads(std::optional<RelationReads> &once)
{
    std::optional<RelationReads> &reads = m_keepReads ? m_relationReads : once;
    // Kept reads are good for one department and top process; if the session has moved to another
    // model they are thrown away and read anew.
    if (!reads || reads->dept != dept() || reads->top != top()) {
        reads.reset();
        RelationReads fresh;
        fresh.dept = dept();
        fresh.top = top();
        fresh.rows = ProcessPadStore::relations(fresh.top);
        // Document names and the register matter to relations alone, so a model without relations
        // saves both reads.
        if (!fresh.rows.isEmpty()) {
            fresh.documents = ProcessPadStore::documentNames();
            fresh.registerHasRows = ProcessPadStore::hasRows(QStringLiteral("tblDocumentRegister"));
        }
        // Stored once everything has been read. If a read throws, the slot is left empty and not
        // half filled, and the next call starts over.
        reads = std::move(fresh);
    }
    return *reads;
}

std::optional<ProcessPadStore::DocumentRegisterRow> ProcessModelDrawing::RelationReads::registerRow(
    const QString &linkedTo, const QString &document)
{
    // Read at the first document link and kept, so a model without such links does not read the
    // register rows, and later links search the map already in memory.
    if (!registerRows)
        registerRows = ProcessPadStore::documentRegisterRows(dept, top);
    const auto it = registerRows->constFind(ProcessPadStore::registerKey(linkedTo, document));
    if (it == registerRows->cend())
        return std::nullopt;
    return *it;
}

void ProcessModelDrawing::DrawRelations()
{
    // Both end numbers start again at 50000 on each run. A plain relation adds 1 and 2, a
    // document's link 2 and 2: a plain one first gets 50001 and 50002, a document's link after it
    // 50003 and 50004.
    qint64 sourceEnd = 50000;
    qint64 destEnd = 50000;
    std::optional<RelationReads> once;
    RelationReads &reads = relationReads(once);
    std::optional<QHash<std::pair<QString, QString>, DiagramSymbol *>> twins;
    // The symbol drawn from the end's row towards the other end, where its element is drawn more
    // than once.
    const auto ownEnd = [&](DiagramSymbol *end, const QString &other) {
        if (!end || !end->data(kDrawnRowsKey).isValid())
            return end;
        // Built at the first end that needs it and then reused. That holds because the loop adds
        // links but no symbols.
        if (!twins)
            twins = symbolsByOwnRow(*m_control);
        // Where the element is drawn once, or no symbol was drawn towards that other end, the
        // symbol first found is used.
        return twins->value({keyOf(end->text()), drawnKey(other)}, end);
    };
    for (const PadRelationRow &row : std::as_const(reads.rows)) {
        if (isDeleted(row.recstate))
            continue;
        const QString source = trimSpaces(row.source);
        const QString dest = trimSpaces(row.dest);
        // Compared after trimming, so a relation of an element with itself draws no link.
        if (source == dest)
            continue;
        DiagramLinkDef def;
        // A document's link: its register row towards the other end, live as drawn.
        std::optional<ProcessPadStore::DocumentRegisterRow> registerRow;
        // The source decides the branch: only a relation that starts at a document uses the
        // register. With an empty register such a link is left out altogether.
        if (reads.documents.contains(keyOf(source))) {
            if (!reads.registerHasRows)
                continue;
            registerRow = reads.registerRow(row.dest, row.source);
            lngUserID += 4;
            sourceEnd += 2;
            destEnd += 2;
            def.className = registerRow && registerRow->amended ? ProcessClass::DoubleLine : ProcessClass::Relation;
            def.userName = row.source + QString::number(sourceEnd) + QString::number(lngUserID);
            // Here the control is given names to match and no symbols, so neither end is checked
            // in this loop, unlike the branch below.
            def.match = DiagramEndMatch::ByName;
            def.source.name = source;
            def.destination.name = dest;
        } else {
            // Ends are found by text, then by user string (decisions are stored by their key).
            def.source.symbol = ownEnd(m_control->resolveLinkEnd(source, 0), dest);
            def.destination.symbol = ownEnd(m_control->resolveLinkEnd(dest, 0), source);
            // An end can be missing because its layer is hidden or its row was skipped. The
            // numbers have not moved yet, so a skipped relation leaves no gap.
            if (!def.source.symbol || !def.destination.symbol)
                continue;
            ++lngUserID;
            sourceEnd += 1;
            destEnd += 2;
            def.className = strandClass(row.strand);
            def.userName = row.source + QString::number(sourceEnd);
        }
        def.userId = lngUserID;
        def.source.number = qint32(sourceEnd);
        def.destination.number = qint32(destEnd);
        if (DiagramLink *link = m_control->addLink(def)) {
            link->markDrawnFromRow();
            // Three outcomes: a live register row is kept with its place, one marked deleted
            // leaves the mark false, and a link without a register row gets no mark of either
            // kind.
            if (registerRow && registerRow->live)
                markDrawnRows(link, {{QString(), registerRow->place}});
            else if (registerRow)
                markDrawnDerived(link, false); // marked deleted when drawn: a save leaves it so
        }
    }
}

void ProcessModelDrawing::DrawSwimLanes()
{
    for (const PadLaneRow &lane : ProcessPadStore::lanes(top())) {
        // A lane without its places cannot be drawn.
        if (!lane.startX || !lane.startY || !lane.endX || !lane.endY)
            continue;
        // Each lane uses three numbers, 3 apart: from 10 its start gets 13, its end 16 and the
        // link 19.
        lngUserID += 3;
        // The stored Y goes in as left and the stored X as top, for both ends of the lane: startX
        // 100 and startY 40 put the symbol at left 40, top 100. Code that reads the places back
        // has to keep the same exchange.
        DiagramSymbol *start = addSymbol(ProcessClass::LaneStart, lane.startName, lane.startName, lngUserID,
                                         *lane.startY, *lane.startX, 20, 20, true);
        lngUserID += 3;
        // The end symbol shows the start's name as its text; its own name is the user name.
        DiagramSymbol *end = addSymbol(ProcessClass::LaneEnd, lane.startName, lane.endName, lngUserID, *lane.endY,
                                       *lane.endX, 20, 20, true);
        lngUserID += 3;
        DiagramLinkDef def;
        def.className = ProcessClass::SwimLane;
        def.userName = QString::number(lngUserID) + trimSpaces(lane.startName);
        def.userId = lngUserID;
        def.source.symbol = start;
        def.destination.symbol = end;
        DiagramLink *link = m_control->addLink(def);
        // A lane marked deleted is drawn, and saved, as it always was.
        if (!isDeleted(lane.recstate))
            markDrawnRows(link, {{QString(), lane.place()}});
    }
}

void ProcessModelDrawing::DrawTextNotes()
{
    for (const PadNoteRow &note : ProcessPadStore::notes(top())) {
        // A note without a place, or left of the pad's edge, is drawn at the edge: showing never
        // writes.
        const qint64 left = std::max<qint64>(note.left.value_or(0), 0);
        lngUserID += 3;
        // A note saved without a size (empty, or the field's 0) is 80 by 80.
        const bool sized = note.width.value_or(0) > 0;
        const int width = sized ? int(*note.width) : 80;
        const int height = sized && note.height.value_or(0) > 0 ? int(*note.height) : 80;
        // The note is its stored text: saves and deletes find its row by it, an edited note too.
        const bool placed = note.left.value_or(-1) >= 0 && note.top.has_value();
        // The pad shows at most 80 characters of the trimmed text, but the user name carries the
        // whole note. A note moved to the edge, or without a top, is not marked as having a stored
        // place.
        DiagramSymbol *symbol = addSymbol(ProcessClass::Text, cutTo(trimSpaces(note.notes), 80), note.notes, lngUserID,
                                          left, note.top.value_or(0), width, height, placed);
        if (symbol) {
            symbol->markDrawnFrom(note.notes);
            markDrawnRows(symbol, {{QString(), note.place()}});
        }
    }
}

// Adds one layer to a model already on the pad. The relations follow because the new symbols may
// be the ends that were missing before; DrawRelations goes through all rows of the model, not just
// this layer's. Text returns early and draws no relations.
void ProcessModelDrawing::drawLayer(ProcessLayer layer)
{
    const SettingsScope settings(*this);
    switch (layer) {
    case ProcessLayer::Indicators:
        DrawKPIs();
        break;
    case ProcessLayer::Stakeholders:
        DrawElements(PadElement::Stakeholder);
        break;
    case ProcessLayer::Resources:
        DrawElements(PadElement::Resource);
        break;
    case ProcessLayer::Customers:
        DrawElements(PadElement::Customer);
        break;
    case ProcessLayer::Suppliers:
        DrawElements(PadElement::Supplier);
        break;
    case ProcessLayer::Text:
        DrawTextNotes();
        return;
    case ProcessLayer::Docs:
        DrawElements(PadElement::Document);
        break;
    case ProcessLayer::IT:
        DrawElements(PadElement::ISIT);
        break;
    }
    DrawRelations();
}

void ProcessModelDrawing::removeLayer(ProcessLayer layer)
{
    const QStringList &classes = processLayer(layer).classes;
    // Up just for the removals, so code that runs while a symbol goes can tell that a layer is
    // being hidden.
    boolRemovingLayer = true;
    for (DiagramSymbol *s : m_control->symbols()) {
        // A class can also occur on symbols numbered from ProcessPadKeyUserId upwards; those do
        // not belong to the drawn model and stay.
        if (s->userId() < ProcessPadKeyUserId && classes.contains(s->className()))
            m_control->removeSymbol(s);
    }
    boolRemovingLayer = false;
}

void ProcessModelDrawing::DeselectAllEntities()
{
    m_control->deselectAll();
}

} // namespace zerv
