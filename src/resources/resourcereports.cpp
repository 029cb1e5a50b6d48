/*
 * Builds the resource part of the catalogue report as text. A table of titles and body functions
 * drives it: the registration gives the report one writer for each title, and the name list is
 * read from the same table, so the two cannot drift apart. When a writer runs, it works out which
 * resources the request covers, reads each through ResourceStore and joins a heading, the body and
 * a blank line's worth of spacing. The bodies either print captioned columns or list tasks and
 * indicators.
 */
#include "resources/resourcereports.h"

#include "forms/catalogreport.h"
#include "forms/money.h"
#include "platform/texttools.h"
#include "resources/resourcestore.h"

#include <functional>

namespace zerv {

namespace {

using Labelled = QList<std::pair<const char *, const char *>>; // column, the window's caption

// The values under the captions the resource window gives them, printed by their kind; the cost
// per minute with the places the window shows it with.
QString fields(const ResourceRecord &resource, const Labelled &labelled)
{
    QString out;
    // The lines come out in the order of the list, so reordering a list reorders the printed
    // section.
    for (const auto &[column, caption] : labelled) {
        const QString field = QString::fromLatin1(column);
        const QVariant value = resource.value(field);
        const bool perMinute = field == QLatin1String("costperminute") && value.isValid() && !value.isNull();
        out += reportLine(QString::fromLatin1(caption),
                          perMinute ? moneyText(value.toDouble(), ResourceStore::CostPerMinutePlaces)
                                    : reportField(QStringLiteral("resources"), field, value));
    }
    return out;
}

// The resource window's fields, tab by tab as it shows them.
const Labelled kDescription = {{"res_notes", "Description"}, {"res_type", "Resource Type"}};
// Each pair is a column name and the caption printed for it. The first is used to read the record,
// so it is not free text; the second can be reworded without touching the data.
const Labelled kComplex = {
    {"res_notes", "Description"},
    {"qualifications", "Qualifications/Skill Requirement/Special Attributes"},
    {"parentresource", "Parent Resource (is a component part of)"},
    {"res_type", "Resource Type"},
    {"dofq", "Desc of Qty"},
    {"valueeach", "Value (Ea)"},
    {"residualvalue", "Residual Value"},
    {"depreciation", "Straight Line Depreciation"},
    {"servicelife", "Expected In Service Life (years)"},
    {"usagecapitation", "Capitation or Up Front Cost"},
    {"maintenance", "Yearly Maint Cost"},
    {"daysperweek", "Days Per Week"},
    {"weeksperyear", "Weeks Per Year"},
    {"HoursPerDay", "Hours Per Day"},
    {"costperhour", "Hourly Rate"},
    {"costperminute", "Cost Per Minute"},
    {"israwmaterial", "This Resource is material, not person"},
    {"isfixedasset", "Is Fixed Asset"},
    {"res_partno", "Catalogue No"},
    {"res_supplierno", "Supplier No"},
    {"res_lotno", "Lot No"},
    {"supplier", "Supplier"},
    {"alternatesupplier", "Alternate Supplier"},
    {"binlocationmajor", "Bin Loc Major"},
    {"binlocationminor", "Bin Loc (Minor)"},
    {"currentstocklevel", "Current Stock Level"},
    {"reorderqty", "Re Order Qty"},
    {"reorderweeks", "Re Order Lead Time (weeks)"},
    {"lglength", "Length"},
    {"lgWidth", "Width"},
    {"lgHeight", "Height"},
};

using Body = std::function<QString(const ResourceRecord &resource)>;

const QList<std::pair<QString, Body>> &sections()
{
    // Built on the first call and shared from then on. The order of the entries is the order
    // resourceReportSections returns.
    static const QList<std::pair<QString, Body>> all = {
        {"Resource Description", [](const ResourceRecord &r) { return fields(r, kDescription); }},
        {"Complex Resource Description", [](const ResourceRecord &r) { return fields(r, kComplex); }},
        {"Resource Task Descriptions",
         [](const ResourceRecord &r) {
             QStringList tasks;
             for (const TaskRow &t : ResourceStore::tasks(r).rows) {
                 // A Null department or process arrives from tasks() as "?", so a line can read "?
                 // / Packing".
                 QString item = t.department + QStringLiteral(" / ") + t.process;
                 const QString text = reportText(t.taskText);
                 // Later lines of a longer text are indented by the same four spaces as its first,
                 // so "Lift\nCheck" stays visibly under its task. An empty text adds no line at
                 // all.
                 if (!text.isEmpty())
                     item += QStringLiteral("\n    Resource Task Description: ")
                             + text.split(QLatin1Char('\n')).join(QStringLiteral("\n    "));
                 tasks << item;
             }
             return catalogueList(tasks);
         }},
        {"Resource Monitoring Indicators Descriptions",
         [](const ResourceRecord &r) {
             QStringList kpis;
             // An indicator without a known perspective arrives as "N/A", which gives for example
             // "Uptime (N/A)".
             for (const IndicatorRow &i : ResourceStore::indicators(r.title()))
                 kpis << i.kpi + QStringLiteral(" (") + i.perspective + QLatin1Char(')');
             return catalogueList(kpis);
         }},
    };
    return all;
}

// The resources a request covers: every live resource, or the subject alone when the model holds it.
QList<ResourceRecord> resourcesOf(const CatalogueRequest &request)
{
    QList<ResourceRecord> out;
    // With no live resource, resourceTitles gives one placeholder text instead of an empty list;
    // it goes through the lookup below like a title.
    const QStringList titles = request.allRecords ? ResourceStore::resourceTitles()
                                                  : QStringList{trimSpaces(request.subject)};
    for (const QString &title : titles) {
        // A blank subject covers nothing, so the section comes out empty.
        if (title.isEmpty())
            continue;
        // findResource gives a row key, or 0 for a title not held, and readResource turns it into
        // a record; an empty result is left out. Both use the session's shared handle, so running
        // a report moves it.
        if (const auto resource = ResourceStore::readResource(ResourceStore::findResource(title)))
            out.append(*resource);
    }
    return out;
}

} // namespace

QStringList resourceReportSections()
{
    QStringList out;
    for (const auto &section : sections())
        out << section.first;
    return out;
}

// Meant to run once at start-up, as RegisterResourceCommands does, before a report asks for these
// sections.
void RegisterResourceReportSections()
{
    for (const auto &[title, body] : sections()) {
        // The init-capture gives the writer its own copy of the body: a structured binding cannot
        // be captured by its plain name in C++17, and the loop's names end with the loop.
        CatalogueReport::addWriter(QStringLiteral("Resources"), title, [body = body](const CatalogueRequest &request) {
            QString text;
            // The request is resolved on each run, so a writer sees the resources as they are when
            // the report is printed.
            for (const ResourceRecord &resource : resourcesOf(request))
                text += reportHeading(trimSpaces(resource.title())) + body(resource) + QLatin1Char('\n');
            return text;
        });
    }
}

} // namespace zerv
