#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace zerv {

// The rows the process modelling pad draws and lists, read from the open model of session(). Texts
// are kept as stored (a null text is a null QString); numbers are empty when the field is null or
// holds no number. Keys are compared trimmed and exactly. A failure throws DbError.

// A row's place fields as stored, by field name (none where a field holds no number): what a save
// compares with the file before it writes a place over it.
struct PadStoredPlace
{
    struct Field
    {
        const char *name = nullptr;
        std::optional<qint64> value;
    };
    std::array<Field, 4> fields{};
    // The value stored in the field; none also for a field the row does not place by.
    std::optional<qint64> value(const QString &field) const;
};

// A child process placed on a department's model (dept_process).
struct PadDeptProcessRow
{
    qint64 rowId = 0;
    QString dept;
    QString parent;
    QString name;
    QString recstate;
    std::optional<qint64> left; // coord_x
    std::optional<qint64> top;  // coord_y
    PadStoredPlace place() const;
};

// A process of the catalogue.
struct PadProcessRow
{
    qint64 rowId = 0;
    QString name;
    QString parent;
    QString dept;
    QString recstate;
    QString level;
    QVariant decomposed; // null when not set
    bool milestone = false;
    bool isDecomposed() const;
};

// A process as the pad's process picker lists it.
struct PadProcessName
{
    QString name;
    QString dept;                   // read only when asked for
    bool deleted = false;           // recstate "D"
    std::optional<bool> decomposed; // none when not set
    bool breaksLine = false;        // the name holds a line break
};

// The element kinds drawn beside the processes.
enum class PadElement { Customer, ISIT, LaneOwner, Stakeholder, Store, KPI, Decision, Document, Resource, Supplier };

// A link row of an element kind: its name (for a decision its title), its key (a decision's
// or_name) and its place on the model.
struct PadElementRow
{
    qint64 rowId = 0;
    QString name;
    QString key;
    QString recstate;
    std::optional<qint64> left;
    std::optional<qint64> top;
    // The other name a save seeks the row by besides the element's: the process it links (a lane
    // owner's department); empty for the kinds placed once on the model.
    QString other;
};

struct PadRelationRow
{
    qint64 rowId = 0;
    QString parent;
    QString source;
    QString dest;
    QString recstate;
    QString strand;
};

struct PadLaneRow
{
    qint64 rowId = 0;
    QString startName;
    QString endName;
    std::optional<qint64> startX, startY, endX, endY; // x: the point's top, y: its left
    QString recstate;
    PadStoredPlace place() const;
};

struct PadNoteRow
{
    qint64 rowId = 0;
    QString notes;
    std::optional<qint64> left; // coordx
    std::optional<qint64> top;  // coordy
    std::optional<qint64> width;
    std::optional<qint64> height;
    PadStoredPlace place() const;
};

// A KPI's master row as the pad reads it.
struct PadKpiRow
{
    QString name;
    QString recstate;
    QString quadrant;
    QString currentStatus;
    QString statusPicture; // the picture of its status dot
};

// A department as the Dept button draws it.
struct PadDepartmentRow
{
    QString title;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> foreColour;
    std::optional<qint64> backColour;
};

class ProcessPadStore
{
public:
    static bool hasRows(const QString &table);

    // dept_process rows of the department's model of the top process, in key order.
    static QList<PadDeptProcessRow> deptProcesses(const QString &dept, const QString &top);
    // dept_process rows of every department's model of the top process.
    static QList<PadDeptProcessRow> deptProcessesByParent(const QString &top);
    // Every process, in name order.
    static QList<PadProcessRow> processes();
    // The same as the process picker lists them, each handed to `each` in turn: only the fields it
    // shows and picks by.
    static void walkProcessNames(bool withDept, const std::function<void(const PadProcessName &)> &each);
    // The processes whose lower-cased trimmed names are among keys, by that key; of rows with one
    // key the first in name order wins, unless it is marked "D" and a later one is not.
    static QHash<QString, PadProcessRow> processesByKey(const QSet<QString> &keys);
    // The process of that name (trimmed; a live row wins).
    static std::optional<PadProcessRow> process(const QString &name);
    // The top process's children from the catalogue in the order of their start.
    static QList<PadProcessRow> childrenInDateOrder(const QString &top);

    // The link rows of one element kind for the model (IS/IT systems and suppliers: of the
    // department's model only).
    static QList<PadElementRow> elements(PadElement kind, const QString &dept, const QString &top);
    // A link row's place as stored.
    static PadStoredPlace place(PadElement kind, const PadElementRow &row);
    // The master check of a kind: the master rows not marked "D", their names as stored by the
    // lower-cased trimmed name. Kinds without a master give an empty table.
    static QHash<QString, QString> liveMasters(PadElement kind);
    static bool hasMaster(PadElement kind);
    // The elements of a kind whose row derived for the department (its allocation of a resource or
    // a customer, a supplier's structure link to it; a document's list row) is live, by the
    // lower-cased trimmed name. Other kinds give an empty set.
    static QSet<QString> liveDerived(PadElement kind, const QString &dept);
    static bool hasDerived(PadElement kind);
    // KPIs by their lower-cased trimmed name (a live row wins).
    static QHash<QString, PadKpiRow> kpis();
    // The perspectives' key words and titles in key-word order.
    static QList<std::pair<QString, QString>> perspectives();

    static QList<PadRelationRow> relations(const QString &top);
    // Registered document names, lower-cased and trimmed.
    static QSet<QString> documentNames();
    // The register rows of the department's model of the Top Process, by linked-to and document
    // (registerKey): the row each key finds.
    struct DocumentRegisterRow
    {
        bool amended = false; // isamended
        bool live = false;
        PadStoredPlace place;
        qint64 rowId = 0;
    };
    static QHash<QString, DocumentRegisterRow> documentRegisterRows(const QString &dept, const QString &top);
    static QString registerKey(const QString &linkedTo, const QString &document);
    static QList<PadLaneRow> lanes(const QString &top);
    static QList<PadNoteRow> notes(const QString &top);

    // The processes at the other end of the links that leave (after) or reach (before) the
    // process, over every model, as stored; the caller checks the process.
    static QStringList linkedFrom(const QString &process);
    static QStringList linkedTo(const QString &process);

    // The lane start names of the top process, lower-cased and trimmed.
    static QSet<QString> laneStartNames(const QString &top);
    // The decision keys (or_name) of the top process, lower-cased and trimmed.
    static QSet<QString> decisionKeys(const QString &top);

    static std::optional<PadDepartmentRow> department(const QString &title);

    // The names a category of the model tree ("Processes", "Resources", "Stakeholders",
    // "Customers", "KPIs", "Documents", compared exactly) lists for the Top Process, as stored and
    // in the link table's order: rows not marked "D" (and with a state), named, not ".", whose
    // thing is live in its own table, and not named like the category. Another text lists nothing.
    static QStringList treeChildren(const QString &category, const QString &top);
};

// Whether a stored flag is set (yes/no fields as numbers or words).
bool storedFlag(const QVariant &value);

} // namespace zerv
