#pragma once

#include "pads/processmodel/processpadstore.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QGraphicsItem;
class QTreeWidget;

namespace zerv {

class DiagramControl;
class DiagramSymbol;

// The process pad's own key symbols start here; its save walk and layer commands pass them over.
constexpr qint32 ProcessPadKeyUserId = 30000000;

// The eight optional layers of the process pad, in the order their settings are read.
enum class ProcessLayer { Indicators, Stakeholders, Resources, Customers, Suppliers, Text, Docs, IT };
constexpr int ProcessLayerCount = 8;

struct ProcessLayerInfo
{
    ProcessLayer layer;
    const char *box; // the check box
    const char *boxCaption;
    const char *button; // the layer button
    const char *buttonCaption;
    const char *key;     // the setting under "Process"
    QStringList classes; // what switching the layer off removes
};

const QList<ProcessLayerInfo> &processLayers();
const ProcessLayerInfo &processLayer(ProcessLayer layer);

struct ProcessLayers
{
    std::array<bool, ProcessLayerCount> on{};
    bool shown(ProcessLayer layer) const { return on[size_t(layer)]; }
    void setShown(ProcessLayer layer, bool value) { on[size_t(layer)] = value; }
    static ProcessLayers all();
};

// Symbol and link classes of the pad.
namespace ProcessClass {
inline const QString Department = QStringLiteral("Generic Rectangle");
inline const QString TopProcess = QStringLiteral("Top Process");
inline const QString Process = QStringLiteral("Process");
inline const QString OwnedProcess = QStringLiteral("ownedprocess");
inline const QString StartProcess = QStringLiteral("Start Process");
inline const QString Text = QStringLiteral("Text Class");
inline const QString Customer = QStringLiteral("Customer");
inline const QString ISIT = QStringLiteral("isitsystem");
inline const QString LaneOwner = QStringLiteral("laneowner");
inline const QString Stakeholder = QStringLiteral("Stakeholder");
inline const QString Store = QStringLiteral("storeage");
inline const QString Dashboard = QStringLiteral("dashboard");
inline const QString Decision = QStringLiteral("process_or");
inline const QString Document = QStringLiteral("document");
inline const QString Resource = QStringLiteral("Resource");
inline const QString Supplier = QStringLiteral("Supplier");
inline const QString LaneStart = QStringLiteral("lanestart");
inline const QString LaneEnd = QStringLiteral("laneend");
inline const QString Relation = QStringLiteral("Generic Relation");
inline const QString SwimLane = QStringLiteral("swimlane");
inline const QString DoubleLine = QStringLiteral("doubleline");
// The KPI classes in perspective order (Economic, Effective, Efficient, Evolve, Spare 1, Spare 2).
const QStringList &kpiClasses();
} // namespace ProcessClass

// The link class of a stored strand word (trimmed, exact).
QString strandClass(const QString &strand);

// The rows of the model the drawing drew a symbol or a link from, kept on it for the save: each by
// the other name a save seeks it by (the process an element links, the Top Process, a lane
// owner's department; empty where its key names none), with its place fields as stored. A save
// writes such a row only while the model still holds it live, and its place only while the model
// still holds the place drawn: another user's delete, mark or move is kept and told.
// Symbols drawn for one element share them. `other` is kept as drawnKey() makes it.
struct DrawnRow
{
    QString other;
    PadStoredPlace place;
};
using DrawnRows = QList<DrawnRow>;
void markDrawnRows(QGraphicsItem *item, const DrawnRows &rows);
// The item's row sought by that other name.
std::optional<PadStoredPlace> drawnRow(const QGraphicsItem *item, const QString &otherKey);
// The other name of the row the item was drawn from (its own place); none for an item drawn since.
std::optional<QString> drawnOwnRow(const QGraphicsItem *item);
QString drawnKey(const QString &other);
// Whether the row derived from an element symbol (the department's allocation of a resource or a
// customer, a supplier's structure link, a document's list row) was live when the symbol was
// drawn; none for a symbol drawn since. A save adds the row only for a symbol drawn since, and
// writes one drawn live only while the model still holds it so.
void markDrawnDerived(QGraphicsItem *item, bool live);
std::optional<bool> drawnDerived(const QGraphicsItem *item);

// Draws a department's model of a Top Process from the model onto a diagram control and fills the
// model tree. The model is the one of session().strParentProcess for session().strCurrentDept.
// Drawers only add; removals it makes are silent. Reading never writes the model, apart from the
// load's two clean-ups (decisions still titled "Decision", notes without a place), which run only
// while the model may be written.
class ProcessModelDrawing
{
public:
    ProcessModelDrawing(DiagramControl *control, QTreeWidget *tree);

    DiagramControl *control() const { return m_control; }

    // The running user id (lngUserID).
    qint32 lngUserID = 1;
    bool boolRemovingLayer = false;
    // The position pair of the decision and document drawers.
    qint64 intXAxis = 0;
    qint64 intYAxis = 0;
    // Symbol picture values (SetProcessBitmaps).
    QString strProcessBitMap;
    QString strProcessOrBitMap;
    QString strCustomerBitMap;
    QString strSupplierBitMap;
    QString strResourceBitMap;
    QString strStakeholderBitMap;
    QString strStretchBitMaps;

    void SetProcessBitmaps();

    // Start symbols and the model.
    void addDepartmentBox(const QString &title, int width = 80, int height = 80);
    void PlaceTopProcess(const QString &name);
    void addStartLink();
    // Runs the drawers of the model (processes first, then the layers that are on, stores,
    // decisions, relations, swim lanes and lane owners) and fills the tree.
    void drawModel(const ProcessLayers &layers);
    void fillTree();

    void DrawProcesses();
    void DrawProcessesByParent();
    void DrawProcessesInDateOrder();
    void DrawElements(PadElement kind);
    void DrawKPIs();
    void DrawRelations();
    void DrawSwimLanes();
    void DrawTextNotes();
    void drawLayer(ProcessLayer layer);

    // Keeps what DrawRelations reads while it lives, for a drawing that runs it twice in one read
    // transaction: the second run reads nothing again.
    class KeptReads
    {
    public:
        explicit KeptReads(ProcessModelDrawing &drawing);
        ~KeptReads();
        KeptReads(const KeptReads &) = delete;
        KeptReads &operator=(const KeptReads &) = delete;

    private:
        ProcessModelDrawing &m_drawing;
        bool m_outer;
    };

    // Takes a layer's symbols (below the key ids) off the pad, silently.
    void removeLayer(ProcessLayer layer);
    void DeselectAllEntities();

    // The department box and Top Process on the pad (below the key ids), first of each.
    DiagramSymbol *departmentBox() const;
    DiagramSymbol *topProcessSymbol() const;

    // Whether a picture setting applies: UseBitMaps (trimmed) "True" and the value not "No".
    bool settingPictureApplies(const QString &value) const;
    void applySettingPicture(DiagramSymbol *symbol, const QString &value) const;
    void applyFixedPicture(DiagramSymbol *symbol, const QString &relativePath, std::optional<bool> stretch) const;
    bool stretchPictures() const;

private:
    // Holds one reading of UseBitMaps while a drawing runs.
    class SettingsScope
    {
    public:
        explicit SettingsScope(ProcessModelDrawing &drawing);
        ~SettingsScope();

    private:
        ProcessModelDrawing &m_drawing;
    };
    bool useBitMaps() const;

    // placeStored: the row holds the place it is drawn at (not one the drawing made up for it),
    // which a save of the symbol left alone keeps.
    DiagramSymbol *addSymbol(const QString &className, const QString &text, const QString &userName, qint32 userId,
                             qint64 left, qint64 top, int width, int height, bool placeStored = false);
    // What DrawRelations reads for one department's model.
    struct RelationReads
    {
        QString dept;
        QString top;
        QList<PadRelationRow> rows;
        QSet<QString> documents; // read only for rows
        bool registerHasRows = false;
        // by linked-to and document (ProcessPadStore::registerKey), read at the first ask
        std::optional<QHash<QString, ProcessPadStore::DocumentRegisterRow>> registerRows;

        std::optional<ProcessPadStore::DocumentRegisterRow> registerRow(const QString &linkedTo,
                                                                        const QString &document);
    };
    // The kept reads while a KeptReads lives, else once.
    RelationReads &relationReads(std::optional<RelationReads> &once);

    QString dept() const;
    QString top() const;

    DiagramControl *m_control;
    QTreeWidget *m_tree;
    std::optional<bool> m_useBitMaps;
    bool m_keepReads = false;
    std::optional<RelationReads> m_relationReads;
};

} // namespace zerv
