#pragma once

#include "pads/strategymap/strategymapstore.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace zerv {

class DiagramControl;
class DiagramLink;
class DiagramSymbol;

// The cause-and-effect map's work on its diagram control, without the window: the window state,
// the "Show My" generators, the click, delete and link events, the add-symbol commands and the save.
class StrategyMapDrawing
{
public:
    StrategyMapDrawing(DiagramControl *control, QWidget *window);

    // The map's current symbol as the main window's add commands read it; they outlive the window.
    struct PadGlobals
    {
        int intKPIPadX = 480;
        int intKPIPadY = 280;
        qint32 lgKPIPadID = 0;
        QString strKPIPadTitle;
    };
    static PadGlobals &globals();

    // Window state.
    qint32 lgEntCtr = 1;
    qint32 lgMainID = 1000000;
    qint32 lgChildID = 1500000;
    qint32 lgRelCtr = 2000000;
    QString strKeyDept;
    bool boolKeyDrawn = false;
    bool boolClearingLinks = false;
    // Symbols added or named, moves, renames and links drawn since the last save or clear.
    bool changed = false;

    // The window's option boxes.
    bool clearRelationships = false;      // chkClearRels
    bool deletePermission = false;        // chkDeletePermission
    bool processesAreObjectives = false;  // chkObjectives
    bool departmentsOwnProcesses = false; // chkProcessdept

    void DeSelectAll();
    void SelectAll();
    void ResetCurrentEntity();
    void RemoveRelationshipsFromDiagram();
    // The user id of the last symbol whose trimmed text is the trimmed title; 0 when none. The
    // map's title and key never answer.
    qint32 FindEntityByTitle(const QString &title) const;
    void DrawDiagramKey();
    void clear();

    // Runs one generator on the selected symbol.
    void generate(MapGenerator generator);
    // A "Show My" item: runs the generators when the selected symbol's class is accepted, then
    // clears the selection.
    void showMy(const QStringList &acceptedClasses, const QList<MapGenerator> &generators);
    // An add-symbol item: a new empty symbol at the current placement point, or the nearest free
    // place from there.
    void addSymbol(const QString &className, int width, int height);

    // The control's events.
    void EntityClick(int code);
    void DiagramClick(int code);
    void RelationClick(int code);
    void EntityDeleteRequest(DiagramSymbol *symbol);
    void EntityAdded();
    void RelationDeleted(DiagramLink *link);

    // Writes the map into the model; unsupported links are reported and leave the drawing, links
    // the user drew that the model keeps no row for are reported and stay. True when it was
    // written.
    bool save();

    // How a symbol is named from the model: the picker's choice for (kind, key), empty for none.
    using Picker = std::function<QString(const QString &kind, const QString &key)>;
    static void setPicker(Picker picker);

    static const QStringList &kpiClasses();

private:
    void showError();
    void openLinkWindow(const QString &formName, const QStringList &arguments);
    QString processParent(const QString &process, bool requireLive, bool *found) const;

    DiagramControl *m_control;
    QWidget *m_window;
};

} // namespace zerv
