#include "kpi/kpireports.h"

#include "forms/catalogreport.h"
#include "kpi/kpistore.h"
#include "platform/texttools.h"

#include <functional>

namespace zerv {

namespace {

QString fields(const KpiRecord &kpi, const QList<std::pair<const char *, const char *>> &labels)
{
    QString out;
    for (const auto &[label, column] : labels)
        out += reportLine(QString::fromLatin1(label), reportField(QStringLiteral("kpis"), QString::fromLatin1(column),
                                                                  kpi.value(QString::fromLatin1(column))));
    return out;
}

QString linkedNames(const QList<LinkedKpi> &kpis)
{
    QStringList names;
    for (const LinkedKpi &k : kpis)
        names << k.name + QStringLiteral(" (") + k.perspective + QLatin1Char(')');
    return catalogueList(names);
}

using Body = std::function<QString(const KpiRecord &kpi)>;

const QList<std::pair<QString, Body>> &sections()
{
    static const QList<std::pair<QString, Body>> all = {
        {"KPI Description",
         [](const KpiRecord &k) {
             return fields(k, {{"Sponsor Department", "dept_title"}, {"Scorecard Perspective", "quadrant"},
                               {"Lead/Lag", "Type"}, {"Description/Aim", "aim"}, {"Effective Date", "effect_date"},
                               {"End Date", "end_date"}, {"Current Status", "currentstatus"}});
         }},
        {"KPI Data Delivery", [](const KpiRecord &k) { return catalogueList(KpiStore::scorecardDepartments(k.name())); }},
        {"KPI Monitored Resources", [](const KpiRecord &k) { return catalogueList(KpiStore::resourceScorecards(k.name())); }},
        {"KPI Information Specification",
         [](const KpiRecord &k) {
             return fields(k, {{"Method of Calculation", "Formula"}, {"Target", "Average"}, {"Best Case", "upper_tolerance"},
                               {"Worst Case", "lower_tolerance"}, {"Expressed As", "expressed_as"},
                               {"Measurement Technique", "technique"}, {"Measurement Period", "series"},
                               {"Analysis Group", "AnalysisGroup"}, {"Anticipated Minimum", "anticipatedminimum"},
                               {"Anticipated Maximum", "anticipatedmaximum"}});
         }},
        {"KPI Data Collection", [](const KpiRecord &k) { return catalogueList(KpiStore::collectionProcesses(k.name())); }},
        {"KPI Cross Perspective Links",
         [](const KpiRecord &k) {
             return reportHeading(QStringLiteral("  Parent KPIs:")) + linkedNames(KpiStore::parentKpis(k.name()))
                    + reportHeading(QStringLiteral("  Child KPIs:")) + linkedNames(KpiStore::childKpis(k.name()));
         }},
        {"KPI Supported Objectives", [](const KpiRecord &k) { return catalogueList(KpiStore::supportedObjectives(k.name())); }},
    };
    return all;
}

// The KPIs a request covers: every live KPI, or the subject alone when the model holds it.
QList<KpiRecord> kpisOf(const CatalogueRequest &request)
{
    QList<KpiRecord> out;
    const QStringList names = request.allRecords ? KpiStore::liveKpiNames() : QStringList{trimSpaces(request.subject)};
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (const auto kpi = KpiStore::readKpi(KpiStore::findKpi(name)))
            out.append(*kpi);
    }
    return out;
}

} // namespace

QStringList kpiReportSections()
{
    QStringList out;
    for (const auto &section : sections())
        out << section.first;
    return out;
}

void RegisterKpiReportSections()
{
    for (const auto &[title, body] : sections()) {
        CatalogueReport::addWriter(QStringLiteral("KPI"), title, [body](const CatalogueRequest &request) {
            QString text;
            for (const KpiRecord &kpi : kpisOf(request))
                text += reportHeading(trimSpaces(kpi.name())) + body(kpi) + QLatin1Char('\n');
            return text;
        });
    }
}

} // namespace zerv
