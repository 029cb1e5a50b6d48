#include "resources/resourcereports.h"

#include "forms/catalogreport.h"
#include "resources/resourcestore.h"
#include "platform/texttools.h"

#include <functional>

namespace zerv {

namespace {

QString shown(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("-");
    return value.toString();
}

QString fields(const ResourceRecord &resource, const QStringList &columns)
{
    QString out;
    for (const QString &column : columns)
        out += QStringLiteral("  %1: %2\n").arg(column, shown(resource.value(column)));
    return out;
}

using Body = std::function<QString(const ResourceRecord &resource)>;

const QList<std::pair<QString, Body>> &sections()
{
    static const QList<std::pair<QString, Body>> all = {
        {"Resource Description", [](const ResourceRecord &r) { return fields(r, {"res_type"}); }},
        {"Complex Resource Description",
         [](const ResourceRecord &r) {
             QStringList columns;
             for (const FieldSpec &spec : ResourceStore::columns())
                 if (spec.field != QLatin1String("res_desc"))
                     columns << spec.field;
             return fields(r, columns);
         }},
        {"Resource Task Descriptions",
         [](const ResourceRecord &r) {
             QStringList tasks;
             for (const TaskRow &t : ResourceStore::tasks(r).rows)
                 tasks << t.department + QStringLiteral(" / ") + t.process;
             return catalogueList(tasks);
         }},
        {"Resource Monitoring Indicators Descriptions",
         [](const ResourceRecord &r) {
             QStringList kpis;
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
    const QStringList titles = request.allRecords ? ResourceStore::resourceTitles()
                                                  : QStringList{trimSpaces(request.subject)};
    for (const QString &title : titles) {
        if (title.isEmpty())
            continue;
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

void RegisterResourceReportSections()
{
    for (const auto &[title, body] : sections()) {
        CatalogueReport::addWriter(QStringLiteral("Resources"), title, [body](const CatalogueRequest &request) {
            QString text;
            for (const ResourceRecord &resource : resourcesOf(request))
                text += trimSpaces(resource.title()) + QLatin1Char('\n') + body(resource) + QLatin1Char('\n');
            return text;
        });
    }
}

} // namespace zerv
