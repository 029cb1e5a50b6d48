/*
 * Draws related symbols and links from the model around a chosen symbol, answers clicks on the map
 * with menus, pickers and detail windows, and writes the map back. A right double click puts the
 * symbol's title, place and a new id into the shared pad globals, and the generators then work
 * from that title, so it has to be set before generate runs. Deletions on the chart reach the
 * model through the delete handlers, which boolClearingLinks and deletePermission can hold off.
 * Saving hands symbols and links to StrategyMapStore and then marks on the drawn ones which rows
 * they stand for.
 */
#include "pads/strategymap/strategymapdrawing.h"

#include "forms/formtext.h"
#include "forms/menucommands.h"
#include "forms/messageseam.h"
#include "forms/popupmenus.h"
#include "forms/recordselect.h"
#include "forms/recordtarget.h"
#include "forms/showmessage.h"
#include "forms/windowregistry.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "pads/padshared.h"
#include "platform/dberror.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>
#include <QGuiApplication>
#include <QMetaObject>

#include <limits>

namespace zerv {

namespace {

// Heads the audit rows written here, by the delete handler and the save alike.
const QString kCaption = QStringLiteral("Travonel, Cause and Effect Relationships");
const QString kUnexpected = QStringLiteral(
    "There was an unexpected error, please contact Halvern Software on +44 (0)1632 960777");

// How one generator lays out and joins what it draws.
struct GeneratorDef
{
    // Offset in chart units of the first symbol added from the selected one. The signs also decide
    // to which side the block moves when that place is taken.
    int dx;
    int dy;
    int relStep;        // lgRelCtr's advance per link
    bool mainIsSource;  // the selected symbol is the link's source
    bool resetsChildId; // lgChildID starts at 5,000,000
    bool deselectFirst; // the selection is cleared before a message
    int height;         // of the symbols added
    // Shown for the status EmptyTable; noMatchText is for a table that has rows but none for the
    // selected symbol.
    const char *emptyText;
    const char *noMatchText;
};

// The values stand in the field order of GeneratorDef. Two generators that read the same relation
// from opposite ends need opposite mainIsSource values, so that the link runs the same way
// whichever end it was drawn from; RelationClick picks its window by that direction.
GeneratorDef defOf(MapGenerator g)
{
    const char *indicatorLinks = "There are no Indicator links defined in the current model!";
    const char *scorecard = "There are no scorecard links defined in the current model!";
    const char *resourceLinks = "There are no resource links defined in the current model!";
    const char *orgLinks = "There are no Organisation links defined in the current model!";
    const char *objectiveLinks = "There are no Department Objective links defined in the current model!";
    const char *deptProcess = "There are no Dept Process entries!";
    const char *processResource = "There are no Process Resource entries!";
    const char *processCustomer = "There are no Process Customer links defined in the current model!";
    switch (g) {
    case MapGenerator::ChildKpis:
        return {0,    -320,           5,
                true, false,          true,
                40,   indicatorLinks, "There are no Child Indicators linked to selected Indicator!"};
    case MapGenerator::ParentKpis:
        // Below the KPI, so that its parents do not cover its children.
        return {0,
                320,
                5,
                false,
                false,
                true,
                40,
                indicatorLinks,
                "There are no Parent Indicators linked to selected Indicator!"};
    case MapGenerator::IndicatorDepts:
        // The department is the source here, as it is in DeptIndicators, where the department is
        // the selected symbol.
        return {400,   40,        1,
                false, false,     false,
                40,    scorecard, "There are no Departments linked to selected Performance Indicator!"};
    case MapGenerator::IndicatorProcesses:
        return {400,  -200,      1,
                true, false,     false,
                40,   scorecard, "There are no Processes linked to selected Performance Indicator!"};
    case MapGenerator::IndicatorResources:
        return {0,    320,           1,
                true, false,         false,
                40,   resourceLinks, "There are no Resources linked to selected Performance Indicator!"};
    case MapGenerator::DeptParents:
        // Parents go above and DeptChildren below, and in both the link runs from parent to child:
        // here the far end is the source, there the selected symbol.
        return {0,     -320,     5,
                false, false,    true,
                80,    orgLinks, "There are no Parent Departments linked to selected Department!"};
    case MapGenerator::DeptChildren:
        return {0,    320,      5,
                true, true,     true,
                80,   orgLinks, "There are no Child Organisations linked to selected Department!"};
    case MapGenerator::DeptObjectives:
        return {-400,
                40,
                1,
                false,
                false,
                false,
                40,
                objectiveLinks,
                "There are no Objectives linked to selected Department!"};
    case MapGenerator::DeptIndicators:
        return {400,   40,        1,
                false, false,     false,
                40,    scorecard, "There are no Performance Indicators linked to selected Department!"};
    case MapGenerator::DeptProcesses:
        return {280,   -160,        5,
                false, true,        true,
                80,    deptProcess, "There are no Processes linked to selected Department!"};
    case MapGenerator::ObjectiveDepts:
        return {-400,
                40,
                1,
                false,
                false,
                false,
                40,
                objectiveLinks,
                "There are no Departments linked to selected Objective!"};
    case MapGenerator::ObjectiveProcesses:
        return {0,
                -160,
                5,
                false,
                true,
                true,
                80,
                "There are no Processes defined in the current model!",
                "There are no Processes linked to selected Objective!"};
    case MapGenerator::ProcessIndicators:
        // The one entry with a dy of 0, so its dx of 400 decides that the block moves to the
        // right.
        return {400, 0, 1, false, false, false, 40, scorecard, "There are no Indicators linked to selected Process!"};
    case MapGenerator::ResourceIndicators:
        return {0,     320,           1,
                false, false,         false,
                40,    resourceLinks, "There are no Performance Indicators linked to selected Resource!"};
    case MapGenerator::ProcessDepts:
        return {280,  -160,        5,
                true, true,        true,
                40,   deptProcess, "There are no Departments linked to selected Process!"};
    case MapGenerator::ProcessSuppliers:
        return {280,
                480,
                5,
                false,
                true,
                true,
                40,
                "There are no Process Supplier links defined in the current model!",
                "There are no Suppliers linked to selected Process!"};
    case MapGenerator::ProcessResources:
        return {280,
                -160,
                5,
                false,
                true,
                true,
                40,
                processResource,
                "There are no Resources linked to selected Process!"};
    case MapGenerator::ResourceProcesses:
        return {280,
                -160,
                5,
                true,
                true,
                true,
                40,
                processResource,
                "There are no Processes linked to selected Resource!"};
    case MapGenerator::ProcessCustomers:
        // Shares its offsets with CustomerProcesses; only the direction flag and the last text
        // differ, so the customer is the source in both.
        return {420,
                -160,
                5,
                false,
                true,
                true,
                40,
                processCustomer,
                "There are no Customers linked to selected Process!"};
    case MapGenerator::CustomerProcesses:
        return {420,
                -160,
                5,
                true,
                true,
                true,
                40,
                processCustomer,
                "There are no Processes linked to selected Customer!"};
    }
    // A value without a case gets zeros and null texts.
    return {};
}

// Chart positions are held to the signed 16-bit range, -32768 to 32767. The parameter is qint64 so
// that a sum beyond that range arrives here whole instead of wrapped.
bool fitsShort(qint64 value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// One hook for the whole program, empty until setPicker fills it. Being local to the function, it
// is built at first use and does not depend on the order in which static objects start.
StrategyMapDrawing::Picker &pickerHook()
{
    static StrategyMapDrawing::Picker picker;
    return picker;
}

// An installed hook answers in place of the dialog, so no window opens. Otherwise the dialog runs
// modally and its choice is read after it ends; the callers take an empty string as no choice.
QString pick(const QString &kind, const QString &key, QWidget *window)
{
    if (pickerHook())
        return pickerHook()(kind, key);
    frmRecordSelect picker(window);
    picker.SetData(kind, key);
    picker.exec();
    return picker.GetData();
}

} // namespace

// Keeps both pointers without taking ownership. The control is used throughout without a test, so
// it must be valid for as long as this object is used; the window is the parent of messages and
// pickers.
StrategyMapDrawing::StrategyMapDrawing(DiagramControl *control, QWidget *window)
    : m_control(control)
    , m_window(window)
{
}

// One set of values for all maps in the program: the symbol last double-clicked with the right
// button, on whichever map, is the one the next generator looks for.
StrategyMapDrawing::PadGlobals &StrategyMapDrawing::globals()
{
    static PadGlobals g;
    return g;
}

void StrategyMapDrawing::setPicker(Picker picker)
{
    // Replaces the hook for every map; an empty function brings the dialog back.
    pickerHook() = std::move(picker);
}

// The order differs from that of the diagram key, which lists KPI Effective before KPI Efficient,
// so an index into one must not be used for the other.
const QStringList &StrategyMapDrawing::kpiClasses()
{
    static const QStringList classes{"KPI Economic", "KPI Efficient", "KPI Effective",
                                     "KPI Evolve",   "Spare1",        "Spare2"};
    return classes;
}

void StrategyMapDrawing::showError()
{
    // Restored before the message, so that the box does not appear under a wait cursor. Qt ignores
    // the call when no override cursor is set.
    QGuiApplication::restoreOverrideCursor();
    ShowInfo(kUnexpected, m_window);
}

void StrategyMapDrawing::DeSelectAll()
{
    for (DiagramSymbol *symbol : m_control->selectedSymbols())
        symbol->setSelected(false);
}

void StrategyMapDrawing::SelectAll()
{
    m_control->selectAllSymbols();
}

void StrategyMapDrawing::ResetCurrentEntity()
{
    DeSelectAll();
    // Selects every symbol that bears the title, so two symbols of the same name leave a count of
    // 2 and generate then draws nothing.
    for (DiagramSymbol *symbol : m_control->findSymbolsByTrimmedText(globals().strKPIPadTitle))
        symbol->setSelected(true);
}

void StrategyMapDrawing::RemoveRelationshipsFromDiagram()
{
    if (clearRelationships) {
        // Raised before the first removal, because RelationDeleted would otherwise delete the
        // link's row in the model for a link that is only being hidden.
        boolClearingLinks = true;
        const QString title = trimSpaces(globals().strKPIPadTitle);
        for (DiagramLink *link : m_control->links()) {
            // A link stays when either of its ends bears the pad title. Both sides are compared
            // trimmed, as stored texts may carry padding.
            if (trimSpaces(link->source()->text()) != title && trimSpaces(link->destination()->text()) != title)
                m_control->removeLink(link); // silent: the model keeps the link
        }
    }
    boolClearingLinks = false;
}

qint32 StrategyMapDrawing::FindEntityByTitle(const QString &title) const
{
    const QList<DiagramSymbol *> found = m_control->findSymbolsByTrimmedText(title);
    // With several symbols of one title the last one found counts. 0 means none, which generate
    // takes as the sign to use a new id.
    return found.isEmpty() ? 0 : found.last()->userId();
}

void StrategyMapDrawing::DrawDiagramKey()
{
    // What the key shows when the perspectives cannot be read: four rows without text and, because
    // their names start with "Spare", no spare rows.
    QStringList names{QString(), QString(), QString(), QString(), "Spare", "Spare"};
    try {
        const auto rows = StrategyMapStore::perspectives();
        // Bounded by both lists, so that more than six perspectives do not write past names and
        // fewer leave the defaults in place.
        for (int i = 0; i < rows.size() && i < names.size(); ++i)
            names[i] = rows.at(i).first;
    } catch (const DbError &) {
    }
    struct KeyRow
    {
        QString text;
        QString className;
        int height;
        int width;
        int top;
        int left;
        bool shown;
    };
    // True when the row is to be shown, that is, when the perspective has been given a name of its
    // own. The test is case-sensitive and ignores spaces around the name.
    auto spare = [](const QString &name) { return !trimSpaces(name).startsWith(QLatin1String("Spare")); };
    const QList<KeyRow> rows{
        {"KPI Relatioship Diagram for " + strKeyDept, "Text Class", 40, 400, 40, 40, true},
        {"Diagram Key", "Text Class", 40, 80, 800, 160, true},
        {"Department", "Generic Rectangle", 40, 80, 880, 80, true},
        {names[0], "KPI Economic", 40, 80, 960, 80, true},
        {names[1], "KPI Effective", 40, 80, 1040, 80, true},
        {names[2], "KPI Efficient", 40, 80, 1120, 80, true},
        {names[3], "KPI Evolve", 40, 80, 1200, 80, true},
        {names[4], "Spare1", 40, 80, 1280, 80, spare(names[4])},
        {names[5], "Spare2", 40, 80, 1360, 80, spare(names[5])},
        {"Sponsor Dept", "Parent Dept", 40, 80, 880, 200, true},
        {"User Dept", "Generic RoundRect", 40, 80, 960, 200, true},
        {"Process", "Process", 40, 80, 1040, 200, true},
    };
    // Incremented before use, so the first row gets DiagramTitleKeyUserId + 1. Hidden rows are
    // skipped before the increment and take no id.
    qint32 id = DiagramTitleKeyUserId;
    for (const KeyRow &row : rows) {
        if (!row.shown)
            continue;
        DiagramSymbolDef def;
        def.className = row.className;
        def.text = row.text;
        def.userId = ++id;
        def.left = row.left;
        def.top = row.top;
        def.width = row.width;
        def.height = row.height;
        // A refused symbol ends the key; the rows already added stay.
        if (!m_control->addSymbol(def))
            return;
    }
}

void StrategyMapDrawing::clear()
{
    m_control->clear();
    lgEntCtr = 1;
    // The key went with the chart, so the next KPI that gets its name from the picker draws it
    // again.
    boolKeyDrawn = false;
    changed = false;
}

// Reads the rows related to the pad symbol, finds a free block for them near it, then adds one
// symbol and one link per row. Database failures and places outside the range end in showError; a
// search without rows ends in the generator's own message.
void StrategyMapDrawing::generate(MapGenerator generator)
{
    const GeneratorDef def = defOf(generator);
    if (def.resetsChildId)
        lgChildID = 5000000;
    // Puts the selection on the symbol named in the pad globals, whatever was selected before.
    // Running several generators in a row depends on this.
    ResetCurrentEntity();
    if (m_control->selectedSymbolCount() != 1)
        return;
    DiagramSymbol *main = m_control->selectedSymbol();
    const QString strMainTitle = main->text();
    lgMainID = main->userId();
    // Grid coordinates become chart units, 80 wide and 40 high. With coordX 5, coordY 8 and the
    // offsets 280 and -160, x is 5 * 80 + 280 = 680 and y is 7 * 40 - 160 = 120.
    qint64 x = qint64(main->coordX()) * 80 + def.dx;
    qint64 y = qint64(main->coordY() - 1) * 40 + def.dy;
    // Tested before the narrowing to int below and before the model is read.
    if (!fitsShort(x) || !fitsShort(y)) {
        showError();
        return;
    }
    MapGeneratorRows rows;
    try {
        rows = StrategyMapStore::generatorRows(generator, strMainTitle);
    } catch (const DbError &) {
        showError();
        return;
    }
    if (rows.status != MapGeneratorRows::Found) {
        if (def.deselectFirst)
            DeSelectAll();
        ShowInfo(QString::fromLatin1(rows.status == MapGeneratorRows::EmptyTable ? def.emptyText : def.noMatchText),
                 m_window);
        return;
    }
    // The block of rows of five never covers what the map already shows: as planned when that
    // place is free, else moved on as a whole away from the symbol, past what stands there.
    const qsizetype ends = rows.ends.size();
    // Size of the whole block. Seven rows of height 40 give min(7, 5) * 80 = 400 wide and 80 * (6
    // / 5) + 40 = 120 high: the integer division counts the full steps of 80 between lines, and
    // the last line adds only its own height.
    const QSize block(80 * int(qMin<qsizetype>(ends, 5)), 80 * int((ends - 1) / 5) + def.height);
    // dy is tested before dx, so an entry such as DeptObjectives with -400 and 40 moves downwards,
    // not to the left.
    const Qt::Edge away = def.dy < 0   ? Qt::TopEdge
                          : def.dy > 0 ? Qt::BottomEdge
                          : def.dx < 0 ? Qt::LeftEdge
                                       : Qt::RightEdge;
    const QPoint planned{int(x), int(y)};
    // Away first; where that runs out of room, the other ways round.
    std::optional<QPoint> towards;
    // The first direction that yields a place wins. The preferred one comes up again later in the
    // list, which changes nothing, as it has already failed.
    for (Qt::Edge way : {away, Qt::RightEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::TopEdge}) {
        if (!towards)
            towards = m_control->freePlaceTowards(planned, block, way);
    }
    // When no direction has room, freePlace chooses without regard to the side.
    const QPoint at = towards ? *towards : m_control->freePlace(planned, block);
    x = at.x();
    y = at.y();
    int rowCount = 0;
    for (const MapFarEnd &end : std::as_const(rows.ends)) {
        // A far end already on the map lends its id to the new symbol.
        qint32 id = FindEntityByTitle(end.key);
        // FindEntityByTitle returns 0 for a title not on the map; the new symbol then takes the
        // running number.
        if (id < 1)
            id = lgEntCtr;
        DiagramSymbol *far = nullptr;
        // A row without a class adds no symbol, and far stays null.
        if (!end.className.isEmpty()) {
            DiagramSymbolDef symbol;
            symbol.className = end.className;
            symbol.text = end.key;
            symbol.userName = end.key;
            symbol.userId = id;
            symbol.left = int(x);
            symbol.top = int(y);
            symbol.width = 80;
            symbol.height = def.height;
            far = m_control->addSymbol(symbol);
            // Its record, live as the map draws it, is what the save checks, and so are the other
            // rows it stands for.
            if (far && end.recordLive) {
                far->markDrawnFrom(end.key);
                far->markDrawnFields(end.heldRows);
            }
        }
        x += 80;
        // Advances for each row, also when the symbol borrowed an id, so a number once passed is
        // not given out again by this loop.
        ++lgEntCtr;
        // Moved on before use: from 100 with a step of 5, the links get 105, 110 and so on. The id
        // matters beyond the drawing, as save takes a link with id 0 for one the user drew.
        lgRelCtr += def.relStep;
        DiagramLinkDef link;
        link.className = QStringLiteral("Generic Relation");
        link.text = QStringLiteral(" ");
        link.userName = QString::number(lgRelCtr);
        link.userId = lgRelCtr;
        DiagramLinkEnd mainEnd;
        mainEnd.symbol = main;
        DiagramLinkEnd farEnd;
        // Given by name as well as by pointer, since far is null when the row had no class or the
        // chart refused the symbol.
        farEnd.name = end.key;
        farEnd.symbol = far;
        link.source = def.mainIsSource ? mainEnd : farEnd;
        link.destination = def.mainIsSource ? farEnd : mainEnd;
        // A refused link is passed over; the counters and the position still move on.
        if (DiagramLink *drawn = m_control->addLink(link)) {
            drawn->markDrawnFromRow();
            drawn->markDrawnFields(end.linkHeldRows);
        }
        ++lgChildID;
        // Five symbols make a line. From 680, 120 the fifth stands at 1000, 120; x has then
        // reached 1080, goes back by 400 to 680, and the sixth stands at 680, 200.
        if (++rowCount == 5) {
            rowCount = 0;
            y += 80;
            x -= 400;
        }
        // Checks the place worked out for the next symbol. What has been drawn up to here stays on
        // the map.
        if (!fitsShort(x) || !fitsShort(y)) {
            showError();
            return;
        }
    }
}

// The selected symbol only decides whether its class is accepted. The generators themselves find
// their symbol by the pad title, and each of them selects it again.
void StrategyMapDrawing::showMy(const QStringList &acceptedClasses, const QList<MapGenerator> &generators)
{
    DiagramSymbol *selected = m_control->selectedSymbol();
    if (!selected)
        return;
    if (acceptedClasses.contains(selected->className())) {
        for (MapGenerator g : generators)
            generate(g);
    }
    // Also runs for a class that is not accepted, so the selection is gone either way.
    DeSelectAll();
}

// Adds an unnamed symbol with the id and place held in the pad globals, so a click handler must
// have set the place first. It lands 80 units below that place: a pad y of 280 gives a top of 360.
void StrategyMapDrawing::addSymbol(const QString &className, int width, int height)
{
    PadGlobals &g = globals();
    const qint64 top = qint64(g.intKPIPadY) + 80;
    if (!fitsShort(top))
        return;
    DiagramSymbolDef def;
    def.className = className;
    def.userName = QString::number(g.lgKPIPadID);
    def.userId = g.lgKPIPadID;
    def.left = g.intKPIPadX;
    def.top = int(top);
    def.width = width;
    def.height = height;
    // Only a symbol that was really placed makes the map count as changed.
    if (placePadSymbol(m_control, def))
        changed = true;
}

// --- Events ------------------------------------------------------------------------------------

void StrategyMapDrawing::EntityClick(int code)
{
    // The actions below concern one symbol, so a multiple selection is ignored.
    if (m_control->selectedSymbolCount() != 1)
        return;
    DiagramSymbol *symbol = m_control->selectedSymbol();
    try {
        if (code == DiagramRightDoubleClick) {
            PadGlobals &g = globals();
            // Reserves an id for the symbol the menu may add; addSymbol takes it from lgKPIPadID.
            ++lgEntCtr;
            g.lgKPIPadID = lgEntCtr;
            g.strKPIPadTitle = symbol->text();
            g.intKPIPadX = symbol->left();
            g.intKPIPadY = symbol->top();
            // Has to follow the new title, which decides the links that stay, and come before the
            // menu, whose generators add links to what is left.
            RemoveRelationshipsFromDiagram();
            const QString c = symbol->className();
            // Serves the KPI classes and every other class not named below.
            QString menu = "mnuStrategyKPILinks";
            if (c == QLatin1String("Generic Rectangle") || c == QLatin1String("Supplier"))
                menu = "mnuStrategyDepartmentLinks";
            else if (c == QLatin1String("Objective"))
                menu = "mnuStrategyObjectiveLinks";
            else if (c == QLatin1String("Process"))
                menu = "mnuStrategyProcessLinks";
            else if (c == QLatin1String("Customer"))
                menu = "mnuStrategyCustomerLinks";
            else if (c == QLatin1String("Resource"))
                menu = "mnuStrategyResourceLinks";
            PopupMainMenu(menu, m_window);
            return;
        }
        if (code != DiagramRightButton || !symbol->isSelected())
            return;
        const QString c = symbol->className();
        const QString text = symbol->text();
        const bool empty = trimSpaces(text).isEmpty();
        // Names an empty symbol from the picker; no choice leaves it unnamed.
        auto name = [&](const QString &kind, const QString &key) {
            // The picker runs its own event loop, so the symbol may have left the chart by the
            // time it returns. Hence isOnChart is asked before each later use of it.
            const QString chosen = pick(kind, key, m_window);
            if (!chosen.isEmpty() && symbol->isOnChart()) {
                symbol->setText(chosen);
                changed = true;
            }
            if (symbol->isOnChart())
                symbol->setSelected(false);
        };
        if (kpiClasses().contains(c)) {
            if (!empty) {
                ShowKPIPopup(text, m_window);
                return;
            }
            const QString keyWord = StrategyMapStore::classKeyWord(c);
            const QString chosen = pick("kpis", keyWord, m_window);
            // A cancelled picker leaves the symbol selected here, unlike the name helper, which
            // clears the selection.
            if (chosen.isEmpty() || !symbol->isOnChart())
                return;
            symbol->setText(chosen);
            changed = true;
            if (trimSpaces(Settings::value("Data", "UseKPIBitMaps", "False")) == QLatin1String("True")) {
                // A picture counts only when it is set and is not the blank one in the program's
                // ico folder. Colour and stretching follow only once the graphic has been
                // accepted.
                const QString picture = trimSpaces(StrategyMapStore::perspectivePicture(keyWord));
                const QString blank = QDir(programFolder()).filePath("ico/blank.gif");
                if (!picture.isEmpty() && picture != blank && symbol->setGraphic(picture)) {
                    symbol->setTextColor(0);
                    symbol->setStretchBitmap(true);
                }
            }
            // The first KPI named on an empty map gives the key its heading; later ones leave it
            // alone until clear resets the flag.
            if (!boolKeyDrawn) {
                strKeyDept = chosen;
                DrawDiagramKey();
                boolKeyDrawn = true;
            }
        } else if (c == QLatin1String("Generic RoundRect")) {
            ShowDeptPopup(text, m_window);
        } else if (c == QLatin1String("Generic Rectangle")) {
            empty ? name("departments", "Department") : ShowDeptPopup(text, m_window);
        } else if (c == QLatin1String("Process")) {
            empty ? name("process", "Process") : ShowProcessPopup(text, m_window);
        } else if (c == QLatin1String("Customer")) {
            empty ? name("customer", "customer") : ShowCustomerPopup(text, m_window);
        } else if (c == QLatin1String("Objective")) {
            // A named objective opens its window only when the model has it; otherwise the click
            // does nothing.
            if (empty) {
                name("objective", "objective");
            } else if (StrategyMapStore::hasObjective(text)) {
                openLinkWindow("frmObjective", {trimSpaces(text), QString()});
            }
        } else if (c == QLatin1String("Resource")) {
            empty ? name("resources", "resource") : ShowResourcePopup(text, m_window);
        } else if (c == QLatin1String("Supplier")) {
            // Suppliers are handled as departments: they share the popup here, the menu above and
            // the cascade in EntityDeleteRequest.
            empty ? name("supplier", "supplier") : ShowDeptPopup(text, m_window);
        }
    } catch (const std::exception &) {
        showError();
    }
}

void StrategyMapDrawing::DiagramClick(int code)
{
    if (code != DiagramRightDoubleClick || m_control->selectedSymbolCount() != 0)
        return;
    // A click on the bare chart has no symbol to start from, so the pad gets a fixed place.
    // addSymbol then puts the new symbol at 480, 360.
    globals().intKPIPadX = 480;
    globals().intKPIPadY = 280;
    PopupMainMenu("mnuAddEntity", m_window);
}

void StrategyMapDrawing::openLinkWindow(const QString &formName, const QStringList &arguments)
{
    openDetailWindow(formName, arguments);
}

// Looks up the process's parent, which the link windows need as their first key. found must point
// to a bool; it turns false when there is no such process, or when requireLive is set and the
// process is not live. The returned text is of use only when found is true.
QString StrategyMapDrawing::processParent(const QString &process, bool requireLive, bool *found) const
{
    QString parent;
    bool live = false;
    *found = StrategyMapStore::findProcess(process, &parent, &live) && (live || !requireLive);
    return parent;
}

// Chooses the window by the class of the source and then of the destination, so the same two
// symbols linked the other way round may open another window or none. Pairs without a branch do
// nothing.
void StrategyMapDrawing::RelationClick(int code)
{
    if (code != DiagramRightButton)
        return;
    DiagramLink *link = m_control->selectedLink();
    if (!link)
        return;
    try {
        const QString src = link->source()->text();
        const QString dst = link->destination()->text();
        const QString s = trimSpaces(link->source()->className());
        const QString d = trimSpaces(link->destination()->className());
        bool found = false;
        if (s == QLatin1String("Generic Rectangle")) {
            if (d == QLatin1String("Generic Rectangle") || d == QLatin1String("Objective"))
                openLinkWindow("frmDeptRelShow", {src, dst});
        } else if (s == QLatin1String("Resource")) {
            if (d == QLatin1String("Process")) {
                // With false, a process that is no longer live still opens its link; the customer
                // branch passes true and asks for a live one.
                const QString parent = processParent(dst, false, &found);
                if (found)
                    openLinkWindow("frmResourceTask", {parent, dst, src});
            }
        } else if (s == QLatin1String("Process")) {
            // The arguments are turned round for this window: the department, which is the
            // destination, comes first and the process second.
            if (d == QLatin1String("Generic Rectangle"))
                openLinkWindow("frmDeptProcessDescription", {dst, src});
            else if (d == QLatin1String("Objective"))
                openLinkWindow("frmDeptRelShow", {src, dst});
        } else if (s == QLatin1String("Objective")) {
            openLinkWindow("frmDeptRelShow", {src, dst});
        } else if (s == QLatin1String("Supplier")) {
            if (d == QLatin1String("Process")) {
                // Keyed by the process's own model, as the resource and customer links are.
                const QString parent = processParent(dst, false, &found);
                if (found)
                    openLinkWindow("frmProcessSupplier", {parent, dst, src});
            } else if (d == QLatin1String("Generic Rectangle")) {
                openLinkWindow("frmDeptRelShow", {src, dst});
            }
        } else if (s == QLatin1String("Customer")) {
            // The destination is looked up as a process by its text alone. If no live process has
            // that name, found stays false and nothing opens.
            const QString parent = processParent(dst, true, &found);
            if (found)
                openLinkWindow("frmCustStatus", {parent, dst, src});
        } else if (s.left(3) == QLatin1String("KPI") && d.left(3) == QLatin1String("KPI")) {
            openLinkWindow("frmKPILink", {src, dst});
        }
    } catch (const std::exception &) {
        showError(); // the map stays open
    }
}

// Carries the deletion of a symbol over to its record in the model, by the cascade that fits its
// class. Classes without a cascade, such as the texts of the key, leave the model alone.
void StrategyMapDrawing::EntityDeleteRequest(DiagramSymbol *symbol)
{
    if (boolClearingLinks || !deletePermission)
        return;
    const QString text = trimSpaces(symbol->text());
    // An unnamed symbol stands for no record.
    if (text.isEmpty())
        return;
    const QString c = symbol->className();
    try {
        CascadeResult result;
        if (c == QLatin1String("Supplier") || c == QLatin1String("Generic Rectangle"))
            result = DeleteDepartment(text);
        else if (c == QLatin1String("Resource"))
            result = DeleteResource(text);
        else if (c == QLatin1String("Customer"))
            result = DeleteCustomer(text);
        else if (c == QLatin1String("Process"))
            result = DeleteProcess(text);
        else if (c == QLatin1String("Objective"))
            result = DeleteObjective(text);
        else if (kpiClasses().contains(c))
            result = DeleteKPI(text);
        else
            return;
        // Audited only when the cascade reports that it was carried out.
        if (result == CascadeResult::Done)
            WriteAuditTrail(kCaption, "Strategy Mapping", text, "FlagDel");
    } catch (const std::exception &) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void StrategyMapDrawing::EntityAdded()
{
    ++lgRelCtr;
}

// Removes the model's row for a link deleted on the chart. Links taken off only to tidy the map
// return at the flag, and nothing is removed without the permission and a writable session.
void StrategyMapDrawing::RelationDeleted(DiagramLink *link)
{
    if (boolClearingLinks || !deletePermission || !session().isWritable())
        return;
    try {
        StrategyMapStore::removeLink({link->source()->className(), link->source()->text(),
                                      link->destination()->className(), link->destination()->text()});
    } catch (const std::exception &) {
    }
}

// Collects the map, settles the links that cannot be kept, stores the rest and then updates the
// marks on what was drawn. False means nothing was confirmed as saved: a session that is not
// writable returns without a message, a database error with one.
bool StrategyMapDrawing::save()
{
    if (!session().isWritable())
        return false;
    QList<MapSymbolRow> symbols;
    // Held in a list of its own because the result refers to symbols by index: symbols must get
    // exactly one entry for each of these, in the same order.
    const QList<DiagramSymbol *> drawnSymbols = m_control->symbols();
    for (DiagramSymbol *symbol : drawnSymbols)
        symbols.append({symbol->className(), symbol->text(), symbol->userId(), symbol->drawnFrom(),
                        symbol->drawnFields().toStringList()});
    QList<MapLinkRow> links;
    // Runs in step with links, for the same reason. Of three links with the second unsupported,
    // the third has index 1 in both lists.
    QList<DiagramLink *> savedLinks;
    QList<DiagramLink *> unsupported;
    QStringList notKept;
    for (DiagramLink *link : m_control->links()) {
        const MapLinkRow row{link->source()->className(), link->source()->text(), link->destination()->className(),
                             link->destination()->text(), link->isDrawnFromRow(), link->drawnFields().toStringList()};
        const MapLinkKind kind = StrategyMapStore::linkKind(row.sourceClass, row.destClass);
        if (kind == MapLinkKind::Unsupported) {
            messageBox(kAppTitle,
                       "The link from " + trimSpaces(row.sourceText) + " to " + trimSpaces(row.destText)
                           + " is currently not supported and will be deleted!",
                       MessageButtons::Ok, MessageIcon::Information, m_window);
            // Only noted here and removed after the loop, so that the links are not taken from the
            // chart while they are being gone through. The entry is left out of links and
            // savedLinks alike, which keeps the indexes matched.
            unsupported.append(link);
            continue;
        }
        // A link the user drew (the map's own have ids) that no table holds stays on the map
        // unsaved; the user hears which and why.
        if (kind == MapLinkKind::Ignored && link->userId() == 0) {
            const QString into = trimSpaces(row.destClass);
            const QString why = into == QLatin1String("Objective")  ? QStringLiteral("an objective")
                                : into == QLatin1String("Customer") ? QStringLiteral("a customer")
                                                                    : QStringLiteral("a symbol of this kind");
            notKept << "The link from " + trimSpaces(row.sourceText) + " to " + trimSpaces(row.destText)
                           + " was not saved: the model keeps no link drawn into " + why + ".";
        }
        // Reached by ignored links too: the store receives them as well, and the user's own have
        // already been noted for the message.
        links.append(row);
        savedLinks.append(link);
    }
    // Taken away together: a department may hold thousands of links.
    boolClearingLinks = true;
    // The flag around this call keeps RelationDeleted from looking for rows to delete for these
    // links.
    m_control->removeLinks(unsupported);
    boolClearingLinks = false;
    MapSaveResult result;
    try {
        result = StrategyMapStore::save(symbols, links, processesAreObjectives, departmentsOwnProcesses);
        // The audit setting is read once for all the rows the save added or revived.
        if (!result.changedKeys.isEmpty() && AuditTrailOn()) {
            for (const QString &key : result.changedKeys)
                WriteAuditRow(kCaption, "Strategy Mapping", key, "Add");
        }
    } catch (const DbError &e) {
        QGuiApplication::restoreOverrideCursor();
        messageBox(kAppTitle, "The map could not be saved: " + e.message(), MessageButtons::Ok, MessageIcon::Warning,
                   m_window);
        // Leaves with changed and the drawn marks as they were, so the map still counts as unsaved
        // and the save can be tried again.
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    // What the save wrote stands for its rows now: another user's removal before the next save is
    // told, not undone.
    for (int i : std::as_const(result.heldSymbols))
        drawnSymbols.at(i)->markDrawnFrom(trimSpaces(drawnSymbols.at(i)->text()));
    // A link marked here passes isDrawnFromRow to the store at the next save, just like one a
    // generator drew.
    for (int i : std::as_const(result.heldLinks))
        savedLinks.at(i)->markDrawnFromRow();
    // The keys are indexes into drawnSymbols and the values the rows each symbol now holds; the
    // loop after it does the same for savedLinks.
    for (auto it = result.symbolRows.cbegin(); it != result.symbolRows.cend(); ++it)
        drawnSymbols.at(it.key())->markDrawnFields(it.value());
    for (auto it = result.linkRows.cbegin(); it != result.linkRows.cend(); ++it)
        savedLinks.at(it.key())->markDrawnFields(it.value());
    // Cleared before the messages below, as the map is stored by then whatever they report.
    changed = false;
    if (!result.goneSince.isEmpty())
        messageBox(kAppTitle, goneSinceDrawnText(result.goneSince, QStringLiteral("map")), MessageButtons::Ok,
                   MessageIcon::Information, m_window);
    if (!notKept.isEmpty())
        messageBox(kAppTitle, notKept.join(QStringLiteral("\r\n")), MessageButtons::Ok, MessageIcon::Information,
                   m_window);
    // True also when rows had gone or links were not kept; those cases are told to the user, not
    // to the caller.
    return true;
}

} // namespace zerv
