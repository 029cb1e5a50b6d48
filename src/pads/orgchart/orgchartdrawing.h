#pragma once

#include "forms/scrollpad.h"
#include "pads/orgchart/orgchartstore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zerv {

class DiagramControl;
class DiagramSymbol;

// The optional layers of the organisation chart.
enum class OrgLayer { SubDepts, Purposes, Suppliers, Stakeholders, Committees, ISIT, TextNotes, Informal };

struct OrgLayers
{
    bool subDepts = false;
    bool purposes = false;
    bool suppliers = false;
    bool stakeholders = false;
    bool committees = false;
    bool isit = false;
    bool textNotes = false;
    bool informal = false;

    // Every layer shown.
    static OrgLayers every()
    {
        OrgLayers l;
        l.subDepts = l.purposes = l.suppliers = l.stakeholders = l.committees = l.isit = l.textNotes = l.informal = true;
        return l;
    }
    bool shown(OrgLayer layer) const;
    void setShown(OrgLayer layer, bool on);
};

// Symbol and link classes of the chart.
namespace OrgClass {
inline const QString Head = QStringLiteral("Org Head");
inline const QString Department = QStringLiteral("Generic Rectangle");
inline const QString SubBranch = QStringLiteral("Internal Dept");
inline const QString Supplier = QStringLiteral("Supplier");
inline const QString Purpose = QStringLiteral("Generic Circle");
inline const QString Stakeholder = QStringLiteral("Stakeholder");
inline const QString Committee = QStringLiteral("Container");
inline const QString ISIT = QStringLiteral("isitsystem");
inline const QString Text = QStringLiteral("Text Class");
inline const QString Structure = QStringLiteral("Generic Relation");
inline const QString SubBranchLink = QStringLiteral("Internal Rel");
inline const QString RedLine = QStringLiteral("Red Line");
inline const QString Informal = QStringLiteral("Internal Comms");
inline const QString ISITLink = QStringLiteral("isitlink");
inline const QString MoneyOut = QStringLiteral("moneyout");
inline const QString MoneyIn = QStringLiteral("moneyin");
} // namespace OrgClass

// What the mouse wheel does on the chart: as on every pad.
using OrgWheelStep = PadWheelStep;

// Draws the organisation chart from the model onto a diagram control and a department tree, lays
// the overlays over it, switches its layers and moves about it. Reads the model, never writes it:
// every removal it makes on the control is silent. Each drawer handles its own failure (the
// message through ShowMessage) and returns normally.
class OrgChartDrawing
{
public:
    explicit OrgChartDrawing(DiagramControl *control, QTreeWidget *tree = nullptr);

    DiagramControl *control() const { return m_control; }
    QTreeWidget *tree() const { return m_tree; }

    // The running user id of what the pad draws and adds (lgOrgEntCtr).
    qint32 lgOrgEntCtr = 1;
    // The pad's flags (True -1, False 0): which removals may reach the model, and the capture.
    int boolLayerRemoval = 0;
    int boolCommsDeleteToModel = -1;
    int boolNoteDeleteToModel = -1;
    int boolCapturing = 0;

    // Clears the chart and the tree (silently), then draws the head, the departments, the
    // hierarchy links, the layers that are on, the title and the key. False when the model holds
    // no department or the drawing stopped on a failure (the pad's editing buttons then stay hidden).
    bool DrawOrgChart(const OrgLayers &layers);
    void DrawTitleAndKey();
    void DrawHierarchyLinks();
    void DrawSubBranches();
    void DrawSubBranchLinks();
    void DrawPurposes();
    void DrawPurposeLinks();
    void DrawSuppliers();
    void DrawSupplierLinks();
    void DrawStakeholders();
    void DrawStakeholderLinks();
    void DrawCommittees();
    void DrawCommitteeLinks();
    void DrawTextNotes();
    void DrawISITSystems();
    void DrawISITLinks();

    // The overlays.
    void AddInformal();
    void DeleteInformal();
    void DrawInternalCommsLinks(const QString &title);
    void DeleteMoney();
    void DrawMoneyFlowLinks(const QString &title);

    // Takes a layer's symbols off the chart (the title and key stay).
    void RemoveSubDepts();
    void RemovePurposes();
    void RemoveSuppliers();
    void RemoveStakeholders();
    void RemoveCommittees();
    void RemoveISITSystems();
    void RemoveTextNotes();

    // A layer switched on draws it, off removes it; on a chart of nine symbols or fewer (none drawn,
    // or only the title and key) nothing is drawn or removed.
    void switchLayer(OrgLayer layer, bool on);
    // Draws a layer's symbols and links.
    void drawLayer(OrgLayer layer);

    void DeselectAllEntities();
    void SelectAllEntities();
    // Zooms out eight steps on every organisational head and brings it into view.
    void FocusOrgHead();
    // Removes every node of the tree.
    void ClearDeptTree();

    // Navigation.
    // The zoom keys: one step about the one selected symbol; nothing otherwise.
    void zoomRequest(int code);
    // The zoom buttons: one step, keeping the one selected symbol in view.
    void zoomButton(int direction);
    static OrgWheelStep wheelStep(int delta, int keyState) { return padWheelStep(delta, keyState); }
    void wheelTurned(int delta, int keyState);
    // Tree double-clicks: the left one lists the node's drawn children under it, the right one
    // selects the symbols drawn for the node's department.
    void expandTreeNode(QTreeWidgetItem *node);
    void focusTreeNode(QTreeWidgetItem *node);

    // Messages of the drawers.
    static QString addingFault();

private:
    struct Cursor
    {
        qint64 left = 60;
        qint64 top = 120;
    };
    // A department's layer, blanks cut.
    enum class Layer : quint8 { None, Head, Internal, SubBranch, Purpose, Supplier, Other };
    // What the drawers ask of each department row, worked out once as the rows are read: the
    // drawers pass over the rows a dozen times, and the texts lie all over the memory.
    struct DepartmentFacts
    {
        bool live = false;       // its record state is set and is not "D"
        bool headParent = false; // its parent is the organisational head's mark
        Layer layer = Layer::None;
    };
    // The rows of one drawing, read once while DrawOrgChart runs.
    struct Cache
    {
        std::optional<QList<OrgDepartmentRow>> departments;
        std::vector<DepartmentFacts> facts; // one per department row
        std::optional<QList<OrgLinkRow>> structure;
        std::vector<bool> structureLive;     // per structure link: its record state is set and not "D"
        QHash<QString, QList<int>> bySource; // trimmed source -> rows of structure
        QHash<QString, QList<int>> byDest;
    };
    class CacheScope;

    const QList<OrgDepartmentRow> &departments();
    // The facts of a row of departments().
    const DepartmentFacts &facts(const OrgDepartmentRow &row) const;
    static Layer layerOf(const QString &layer);
    const QList<OrgLinkRow> &structure();
    const QList<int> &structureFrom(const QString &trimmedSource);
    const QList<int> &structureTo(const QString &trimmedDest);

    void raiseCounter(qint64 by = 1);
    // stored: the box the symbol's row holds. With a top the row holds the place the symbol is
    // drawn at (not one the drawing made up for it), which a save of the symbol left alone keeps;
    // the save compares the row with the box before it writes a moved symbol's place.
    DiagramSymbol *addSymbol(const QString &className, const QString &text, qint32 userId, qint64 left, qint64 top,
                             qint64 width, qint64 height, const OrgBox &stored);
    void addNamedLink(const QString &className, const QString &userName, qint32 userId, const QString &source,
                      const QString &destination, qint64 sourceNumber, qint64 destinationNumber);
    void addTreeNode(const QString &text);
    void decorate(DiagramSymbol *symbol, const OrgDepartmentRow &row, bool pictureShown, bool stretch, bool colours);
    void addBoxSymbol(const OrgPlacedRow &row, const Cursor &cursor, const QString &className, qint32 userId);
    void linkWalk(const OrgDepartmentRow &dept, qint64 &number, const QString &className, bool blankUserName,
                  bool failuresIgnored);
    void drawLayerDepartments(Layer layer, const QString &className, bool subBranches);
    void drawLayerLinks(Layer layer, const QString &className);
    // Symbols below the title and key by their trimmed text (the first in the control's order wins).
    QHash<QString, DiagramSymbol *> symbolsByTrimmedText() const;
    void removeClass(const QString &className, const QString &message, bool keepStaffList = false);
    void removeLinks(const QStringList &classes);

    DiagramControl *m_control;
    QTreeWidget *m_tree;
    Cache *m_cache = nullptr;
};

} // namespace zerv
