#pragma once

#include "forms/fieldbinding.h"
#include "resources/resourcestore.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zerv {

// The reads and writes of the resource detail windows (description, inventory, costs,
// qualifications, special skills): each shows columns of one resource's row, found by its title,
// and saves them to that row only. Every write runs in one transaction, honours the read-only
// setting and writes its audit row; a failure throws DbError and leaves the model as it was.

// A detail window's column: how its box's content is stored, what the box shows for a Null and
// what a box holding only "." is stored as (empty: no such rule).
struct DetailColumn
{
    FieldBindingDef def;
    QString nullText;
    QString dotText;
};

enum class DetailWindow { Description, Inventory, Costs, Qualifications, SpecialSkills };

// What a save did to the resource row.
enum class DetailSave { Nothing, Added, Edited };

// The values a save writes: to an existing row and an added row alike, and those for one path only.
// A column left out keeps its stored value (Null on an added row).
struct DetailValues
{
    ResourceValues both;
    ResourceValues addOnly;
    ResourceValues editOnly;
    // The row's available minutes a year and its costs per hour and minute are worked out again
    // from the figures it then holds.
    bool derivedCosts = false;
};

// A resource's availability: the days it works a week and the hours a day.
struct Availability
{
    double days = 1;
    double hours = 1;
};

// The link of a resource with the process model the pad last worked on: the process_resource row
// of the department, the top process and the resource.
struct SkillsKeys
{
    QString department;
    QString parentProcess;
    QString resource;
};

struct SkillsRecord
{
    qint64 rowId = 0;
    QVariant roleDetail;
    QVariant specialSkills;
};

class ResourceDetailStore
{
public:
    // The window's bound columns in the order they are shown (special skills has none: its texts
    // belong to the link row).
    static const QList<DetailColumn> &columns(DetailWindow window);
    // What the box's content is stored as in the window's column.
    static QVariant storedValue(DetailWindow window, const QString &column, const QVariant &boxValue);
    // The columns with their stored values, from the boxes' (column, content) pairs.
    static ResourceValues storedValues(DetailWindow window, const ResourceValues &boxes);

    static bool hasResources();
    // The resource of the title (trimmed), a live one first.
    static std::optional<ResourceRecord> findResource(const QString &title);

    // Saves the resource row of the title in one transaction: nothing when the model holds no
    // resource; a title not held is added ("A", audit "Add"); a held one is written ("E", audit
    // "Edit"). A resource marked deleted is refused, so is a placeholder title ("?", "."). Given
    // the row as the window showed it, a row another user changed (or removed) since is refused.
    static DetailSave saveResource(const QString &title, const DetailValues &values, const QString &form,
                                   const std::optional<RecordValues> &shown = std::nullopt);

    // Pick lists: resource types (every record state, index order) with the window's text for
    // none; the titles of the supplier departments (every record state, "." left out) or "No
    // Suppliers on file!".
    static QStringList resourceTypes(const QString &noneText);
    static QStringList supplierTitles();

    // The costs window's availability: the resource's days a week and hours a day (1 for one not
    // stored), and what the window saves of it on either path: the two figures, with the available
    // minutes a year and the costs that follow from them.
    static Availability availability(const ResourceRecord &resource);
    static DetailValues availabilityValues(const Availability &shown);

    // Special skills. Refused while no process model is open ("Global" keys): the why, else empty.
    static QString skillsRefusal(const SkillsKeys &keys);
    // The link row of the keys: a live one first, the model's own row of the resource (no process)
    // before its task rows.
    static std::optional<SkillsRecord> readSkills(const SkillsKeys &keys);
    // Saves the resource row (as saveResource, no values) and the link row, adding it at 100, 100
    // when there is none, in one transaction. An invalid text keeps its field (Null on a new row).
    static DetailSave saveSkills(const SkillsKeys &keys, const QVariant &roleDetail, const QVariant &specialSkills,
                                 const QString &form);
};

} // namespace zerv
