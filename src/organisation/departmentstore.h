#pragma once

#include "forms/fieldbinding.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zerv {

// The writes of the department windows, on the open model of session(): a department's own
// columns, its rename, the turn of its reporting links when its type changes, its chart box and
// the copy of its contact into the key-personnel table. Every write runs in one transaction (a
// savepoint inside a caller's), honours the read-only setting and writes its audit row; a failure
// throws DbError and leaves the model as it was.

// A department as the store reads it: its row and every column as stored.
struct DepartmentRecord : StoredRecord
{
    // The title, trimmed; empty when it is Null.
    QString title() const { return trimmedText(QStringLiteral("dept_title")); }
};

// A department's values as a window hands them over, in writing order: the column and the box's
// content (text; bool for a check box; number). A column left out keeps its stored value.
using DeptValues = QList<QPair<QString, QVariant>>;

struct DepartmentEdit
{
    // The title to keep or to rename to (the rename cascade carries it through the model);
    // none keeps the title.
    std::optional<QString> title;
    DeptValues values;
    // A changed type (layer_desc) turns round the department's reporting links.
    bool reverseLinksOnTypeChange = false;
    // The row as the window showed it: when another user changed it since, nothing is saved.
    std::optional<RecordValues> shown;
};

// The box of a department on the organisation chart, named after the fields it fills (the chart
// draws intent_loc_x as the Left and intent_loc_y as the Top). A value left unset keeps the stored
// one. With the row as the window showed it, a change another user made since is refused.
struct ChartBox
{
    std::optional<qint32> foreColour;
    std::optional<qint32> backColour;
    std::optional<double> intentLocX; // the Left
    std::optional<double> intentLocY; // the Top
    std::optional<double> intentHeight;
    std::optional<double> intentWide;
    std::optional<QString> layer; // layer_desc
    std::optional<RecordValues> shown = std::nullopt;
};

// A department's contact as the address view copies it into the key-personnel table.
struct ContactCopy
{
    QString contact;
    QStringList address; // up to five lines
    QString postCode;
    QString telephone;
    QString email;
    QString deptTitle;
};

enum class ContactCopyResult { Added, AlreadyHeld, NoContact };

// A process of a department with its allocated and used time as days, hours and minutes.
struct ProcessTimeRow
{
    QString process;
    long long allocDays = 0;
    int allocHours = 0;
    int allocMinutes = 0;
    long long usedDays = 0;
    int usedHours = 0;
    int usedMinutes = 0;
};

class DepartmentStore
{
public:
    // The columns the department windows write, with their rules (widths and empty values once).
    static const QList<FieldBindingDef> &columns();
    // The column's rule; throws DbError for a column the windows do not write.
    static const FieldBindingDef &column(const QString &name);
    // What a box's content is stored as in the column.
    static QVariant storedValue(const QString &column, const QVariant &boxValue);

    // A title as it is stored: its first 200 characters, trimmed.
    static QString storedTitle(const QString &title);
    // Why the department at rowId (0: a department still to be added) cannot take the title: it
    // is empty, or another department holds it (letter case ignored, also one marked deleted).
    // Empty when it can.
    static QString titleRefusal(qint64 rowId, const QString &title);

    // The department at rowId (0: none), read into a record; leaves rsDepartments on its row,
    // index "title". None when there is no such row.
    static std::optional<DepartmentRecord> readDepartment(qint64 rowId);

    // The row of the department of that title (trimmed; letter case ignored), a live one before
    // one marked deleted; 0 when there is none. Leaves rsDepartments on it, index "title".
    static qint64 findDepartment(const QString &title);

    // Saves the department at rowId: a changed title is renamed through the rename cascade after
    // the checks of titleRefusal, the values are written by their columns' rules, a changed type
    // turns round the reporting links when asked, recstate becomes "E" and the audit row is
    // written (form, "Departments", the title, "Edit"; a rename adds "Rename" with both titles).
    // Refuses a row marked deleted. Leaves rsDepartments on the row, index "title".
    static void saveDepartment(qint64 rowId, const DepartmentEdit &edit, const QString &form);
    // Adds a department under the title (checked as titleRefusal does) with the values, recstate
    // "A" and the audit row "Add" (of the amendment type "Departments" unless given); returns its row.
    static qint64 addDepartment(const QString &title, const DeptValues &values, const QString &form,
                                const QString &amendmentType = QString());

    // Turns round every reporting link in which the department is the child (its dest_entity,
    // trimmed, equal to the title, trimmed): the department becomes the parent and the former
    // parent the child. Each such link is turned once. The type is not used. Returns the number
    // of links turned. Part of the caller's transaction; throws DbError.
    static int ReverseDepartmentLinks(const QString &title, const QString &newType);

    // Writes the values given of the chart box (and the layer word) of the department at rowId,
    // recstate "E", audit row "Edit". Refused (DbError Conflict, nothing written) when the row is no
    // longer as box.shown. A box placed or sized over another live department's box goes to the
    // nearest free place, and the user is told: answers that place (intent_loc_x, intent_loc_y),
    // none when it kept its own. saveDepartment places the box it is given so too.
    static std::optional<QPoint> saveChartBox(qint64 rowId, const ChartBox &box, const QString &form);

    // Adds the contact to the key-personnel table unless it is empty or a placeholder, or a key
    // person of that surname exists: texts trimmed then cut to the member columns' widths (the
    // department title to 200), recstate "A", the member id its own record number.
    static ContactCopyResult CopyContactToMember(const ContactCopy &copy, const QString &form);
    // Placeholder texts that name no one.
    static bool isPlaceholderText(const QString &text);

    // The department's decomposed live processes with their times (rows in the index's order).
    static QList<ProcessTimeRow> processTimes(const QString &title);
    // The other ends of the department's live reporting links: the departments it reports to
    // (asChild) or that report to it.
    static QStringList reportingLines(const QString &title, bool asChild);
};

} // namespace zerv
