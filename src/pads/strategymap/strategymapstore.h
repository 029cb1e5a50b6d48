#pragma once

#include "forms/fieldbinding.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zerv {

// The "Show My" generators of the cause-and-effect map: each walks one link table from the
// selected record and draws its far ends.
enum class MapGenerator {
    ChildKpis,
    ParentKpis,
    IndicatorDepts,
    IndicatorProcesses,
    IndicatorResources,
    DeptParents,
    DeptChildren,
    DeptObjectives,
    DeptIndicators,
    DeptProcesses,
    ObjectiveDepts,
    ObjectiveProcesses,
    ProcessIndicators,
    ResourceIndicators,
    ProcessDepts,
    ProcessSuppliers,
    ProcessResources,
    ResourceProcesses,
    ProcessCustomers,
    CustomerProcesses,
};

// One live link row of a generator: the far end's text and the class of the symbol drawn for it.
// An empty class draws no symbol, but the row keeps its place and its link is still asked for.
struct MapFarEnd
{
    QString key;
    QString className;
    // The model holds a live record of the far end under the key, in the table of its class.
    bool recordLive = false;
    // The other rows the symbol and its link stand for, live at the drawing (a process's objective,
    // the process whose objective or department the link sets), as heldRows of MapSymbolRow and
    // MapLinkRow.
    QStringList heldRows = {};
    QStringList linkHeldRows = {};
};

struct MapGeneratorRows
{
    enum Status { EmptyTable, NoMatch, Found };
    Status status = EmptyTable;
    QList<MapFarEnd> ends; // rows that leave no trace are left out
};

// A symbol and a link of the map as the save reads them.
struct MapSymbolRow
{
    QString className;
    QString text;
    qint32 userId = 0;
    // The name of the record the map drew the symbol for, live then; empty for one the user added.
    QString drawnFrom{};
    // The other rows its writer finds or adds for it (a process's objective) that were live at the
    // drawing or that this user's last save wrote or found: one another user removed or marked "D"
    // since is left and told. Keys as the save gives them back (MapSaveResult::symbolRows).
    QStringList heldRows = {};
};

struct MapLinkRow
{
    QString sourceClass;
    QString sourceText;
    QString destClass;
    QString destText;
    bool drawn = false; // drawn from a row of the model, rather than by the user
    // The rows its writer sets besides its own (the processes whose objective or department it
    // sets), as heldRows of MapSymbolRow.
    QStringList heldRows = {};
};

// What the save does with a link, by the classes of its ends.
enum class MapLinkKind { Written, Unsupported, Ignored };

// What a save added or revived, for the audit trail.
struct MapSaveResult
{
    QStringList changedKeys;
    // What another user renamed, deleted or removed since the map drew it, by the drawn names:
    // nothing is written for it, nor for a link to such a symbol.
    QSet<QString> goneSince;
    // The symbols and links (by their place in the lists saved) whose record or row the model now
    // holds live: from here on they stand for it, as if drawn from it.
    QSet<int> heldSymbols;
    QSet<int> heldLinks;
    // The other rows each symbol and link written now stands for (their heldRows from here on).
    QHash<int, QStringList> symbolRows;
    QHash<int, QStringList> linkRows;
};

// The notes of one KPI-to-KPI link.
struct KpiLinkNotes
{
    bool found = false;
    QString remarks;     // "." for a null field
    QString dataSummary; // "." for a null field
    RecordValues row;    // the link row as read (none when not found)
};

// What a supplier link of a process says ("?" for a null field).
struct SupplierLinkNotes
{
    bool found = false;
    QString serviceDescription = QStringLiteral("?");
    QString deliveryDescription = QStringLiteral("?");
    QString deliveryPeriod = QStringLiteral("?");
    QStringList address{"?", "?", "?", "?", "?"};
    RecordValues row; // the link row as read (none when not found)
};

// What the supplier link window saves: a field left out keeps what the link holds ("?" on a new
// link). With `shown` (the row as the window read it), a link another user added or changed since
// is refused.
struct SupplierLinkSave
{
    std::optional<QString> serviceDescription;
    std::optional<QString> deliveryDescription;
    std::optional<QString> deliveryPeriod;
    QList<std::optional<QString>> address; // the five lines, in order
    std::optional<RecordValues> shown;
};

// The model side of the cause-and-effect map, on the open model of session(). Reads never write;
// the save writes in one transaction. A failure throws DbError.
class StrategyMapStore
{
public:
    static constexpr int ObjectiveNameWidth = 70;
    static constexpr int RecordNameWidth = 200;

    static MapGeneratorRows generatorRows(MapGenerator generator, const QString &mainTitle);

    // The perspective key word of a stored quadrant: the key word itself (trimmed, exact), else the
    // key word of the perspective whose title it is; empty when it is neither.
    static QString perspectiveKeyWord(const QString &quadrant);
    // The symbol class of a KPI of that quadrant ("KPI Economic" ... "Spare2"); empty: none.
    static QString kpiClass(const QString &quadrant);
    static bool isKpiClass(const QString &className);
    // "KPI Economic" gives "Economic", "Spare1" gives "Spare 1"; empty for other classes.
    static QString classKeyWord(const QString &className);
    // The perspectives' titles and key words (quadrant_name, tnname) in key-word index order.
    static QList<QPair<QString, QString>> perspectives();

    // The process row of a name (letter case ignored, a live row first): its parent process and
    // whether it is live; false when there is none.
    static bool findProcess(const QString &name, QString *parentProcess, bool *live);
    static bool hasObjective(const QString &name);
    static bool hasKpi(const QString &name);
    // The picture file of a perspective (by key word); empty when none.
    static QString perspectivePicture(const QString &keyWord);

    // The link-removal routines: marks the row a deleted link stood for ("D"; an objective-to-
    // process link clears the process's objective). Answers whether a row was written.
    static bool removeLink(const MapLinkRow &link);

    // The KPI relationship window's row: sought by (parent, child) as given.
    static KpiLinkNotes kpiLinkNotes(const QString &parent, const QString &child);
    // Writes the notes given (trimmed) of the link, a note left out keeping what the link holds; a
    // missing row is added ("A"), a found one gets "E". Keys that name no KPI ("?", ".", empty) are
    // refused (DbError); so is, with `shown` (the row as read), a link another user added or
    // changed since (Conflict). Answers the state written.
    static QString saveKpiLinkNotes(const QString &parent, const QString &child, const std::optional<QString> &remarks,
                                    const std::optional<QString> &dataSummary,
                                    const std::optional<RecordValues> &shown = std::nullopt);

    // The supplier link window's row, sought by (parent process, process, supplier).
    static SupplierLinkNotes supplierLink(const QString &topProcess, const QString &process, const QString &supplier);
    // Writes the link's notes given (address lines trimmed and cut to 30); a missing row is added
    // ("A") under the department given, a found one gets "E". Keys that name nothing are refused;
    // so is a link changed since save.shown (Conflict).
    static QString saveSupplierLink(const QString &topProcess, const QString &process, const QString &supplier,
                                    const QString &department, const SupplierLinkSave &save);
    // The process KPI link window's notes ("?" for a null field), sought by (parent process,
    // process, KPI); found answers whether a row holds them, row (when given) gets the row as read.
    static QString processKpiNotes(const QString &topProcess, const QString &process, const QString &kpi, bool *found,
                                   RecordValues *row = nullptr);
    // Writes the notes (a new row "A" with the department given, trimmed; a found row "E", as typed;
    // none: a found row keeps its notes). Keys that name nothing are refused; so is, with `shown`,
    // a link another user added or changed since (Conflict).
    static QString saveProcessKpiNotes(const QString &topProcess, const QString &process, const QString &kpi,
                                       const QString &department, const std::optional<QString> &remarks,
                                       const std::optional<RecordValues> &shown = std::nullopt);
    // Registers a document in the library unless its name is there already (answers false then).
    // Names that name nothing ("", ".", "New Doc") are refused (DbError).
    static bool registerDocument(const QString &name, const QString &path, const QString &webPath,
                                 const QString &synopsis, const QString &linkedTo, const QString &linkedBy);
    // The delivery periods: series names in index order, without null, "." and "?".
    static QStringList deliveryPeriods();
    // A department's mail and web addresses (null: an invalid QVariant); false when there is none.
    static bool departmentAddresses(const QString &title, QVariant *mail, QVariant *web);

    static MapLinkKind linkKind(const QString &sourceClass, const QString &destClass);
    // Writes the symbols' records, then the supported links' rows. Recall steps of records marked
    // deleted may ask the user. A symbol or link the map drew from the model is checked against
    // its record or row first: one no longer live as drawn is not written (goneSince). On a
    // failure nothing is written (DbError).
    static MapSaveResult save(const QList<MapSymbolRow> &symbols, const QList<MapLinkRow> &links,
                              bool processesAreObjectives, bool departmentsOwnProcesses);
};

} // namespace zerv
