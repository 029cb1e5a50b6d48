#pragma once

#include "pads/orgchart/orgchartstore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zerv {

class DiagramControl;
class DiagramSymbol;

// A symbol of the organisation chart as the save reads it off the control.
struct ChartSymbol
{
    QString className;
    QString text;     // as shown
    QString userName; // the record key it was drawn under; empty for one added since the drawing
    qint32 userId = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Moved or resized since the chart was drawn or saved, or added since: its place is written.
    // One the user left alone keeps the place the file holds, which another user may have set.
    bool placeChanged = true;
    // The box its row held when the chart was drawn; none for a symbol added since (readChart
    // gives it only where the place changed, as only there is it compared). Its place is written
    // only while the row still holds this box: a row another user moved since keeps theirs.
    std::optional<OrgBox> drawnBox;
};

// A link of the chart: its class and its two ends (indexes into the symbols).
struct ChartLink
{
    QString className;
    int source = -1;
    int destination = -1;
    // Drawn from a row of the model rather than by the user: the save checks that row.
    bool drawn = false;
};

struct ChartSaveResult
{
    // Per symbol: the text once "," and "&" are replaced (what the chart shows after the save).
    QStringList texts;
    // Per symbol: the name of the record it stands for after the save; empty when it stands for
    // none (a placeholder, a note, the title and key, a name the user would not restore).
    QStringList names;
    // The title the organisation head was saved under; empty when the chart has no head.
    QString headName;
    // The new symbols whose names the save refused (told), by their places among the symbols:
    // neither they nor their links were saved, and the chart keeps them (keepUnsaved).
    QList<int> unsaved;
};

// How a long save tells how far it got: report(departments saved, departments on the chart, the
// head among them), first once the save has run afterMs, then now and then.
struct ChartSaveProgress
{
    std::function<void(int done, int total)> report;
    int afterMs = 1000;
    int everyMs = 200;
};

// Writes what the organisation chart shows back into the model of session(): every symbol
// (departments, sub-branches, suppliers, purposes, the head, stakeholders, committees, IS/IT
// systems and text notes with their places), then the structure, informal, sub-branch, IS/IT and
// committee links and the parents of sub-branches. All in one transaction: a failure throws
// DbError and leaves the model as it was. The re-add checks and the rename cascades run inside it
// and ask or tell the user themselves; a new name the user would not have restored is not saved
// and the user is told. What the save passed over (placeholders, records another user renamed or
// removed, places another user gave symbols the user moved too) is told once the model holds the
// rest. A new symbol whose name cannot be a record's key is not saved, nor its links, and the user
// is told which. A row is written only where what it would hold differs from what it holds, and
// the file is locked for writing only once there is something to write: a save of the chart as
// stored writes nothing. Audit rows name `form`. IS/IT systems are saved only with the IS/IT
// module's library (isitLibrary).
class OrgChartSave
{
public:
    static ChartSaveResult save(const QList<ChartSymbol> &symbols, const QList<ChartLink> &links, const QString &form,
                                bool isitLibrary, const ChartSaveProgress &progress = {});

    // What the control shows, in its order: every symbol, and every link whose ends are both
    // among them.
    static void readChart(DiagramControl &control, QList<ChartSymbol> &symbols, QList<ChartLink> &links);
    // After the chart is drawn again from the model: puts back the symbols of `symbols` (as read
    // before the save) that the save left unsaved, where the user drew them, with their links to
    // each other and to the symbols drawn again for the records the other ends stand for. Answers
    // whether it put any back.
    static bool keepUnsaved(DiagramControl &control, const QList<ChartSymbol> &symbols, const QList<ChartLink> &links,
                            const ChartSaveResult &result);
    // Keeps on the symbol the box its row held when the chart drew it, which readChart gives the
    // save (drawnBox).
    static void markDrawnBox(DiagramSymbol &symbol, const OrgBox &box);

    // The text a new symbol of the class carries until the user names it; empty for classes
    // without one.
    static QString placeholderOf(const QString &className);
    // Whether the text is the class's placeholder ("New Text" in any letter case for notes).
    static bool isPlaceholder(const QString &className, const QString &text);
};

} // namespace zerv
