#include "kpi/kpireports.h"

#include "forms/catalogreport.h"
#include "kpi/kpistore.h"
#include "platform/texttools.h"

#include <functional>
#include <optional>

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

// Where the sections read a KPI's links: the link tables read once for a catalogue, each KPI's own
// rows for a report on one.
class Links
{
public:
    explicit Links(KpiCatalogueLinks *all)
        : m_all(all)
    {}
    QStringList scorecardDepartments(const QString &name)
    {
        return m_all ? m_all->scorecardDepartments(name) : KpiStore::scorecardDepartments(name);
    }
    QStringList resourceScorecards(const QString &name)
    {
        return m_all ? m_all->resourceScorecards(name) : KpiStore::resourceScorecards(name);
    }
    QStringList collectionProcesses(const QString &name)
    {
        return m_all ? m_all->collectionProcesses(name) : KpiStore::collectionProcesses(name);
    }
    QStringList supportedObjectives(const QString &name)
    {
        return m_all ? m_all->supportedObjectives(name) : KpiStore::supportedObjectives(name);
    }
    QList<LinkedKpi> parentKpis(const QString &name)
    {
        return m_all ? m_all->parentKpis(name) : KpiStore::parentKpis(name);
    }
    QList<LinkedKpi> childKpis(const QString &name)
    {
        return m_all ? m_all->childKpis(name) : KpiStore::childKpis(name);
    }

private:
    KpiCatalogueLinks *m_all;
};

using Body = std::function<QString(const KpiRecord &kpi, Links &links)>;
using Fields = QList<std::pair<const char *, const char *>>; // label, column

struct Section
{
    QString title;
    // The KPI's fields the section prints, each on its labelled line.
    Fields fields;
    // What it prints besides.
    Body body;
};

const QList<Section> &sections()
{
    static const QList<Section> all = {
        {"KPI Description",
         {{"Sponsor Department", "dept_title"}, {"Scorecard Perspective", "quadrant"}, {"Lead/Lag", "Type"},
          {"Description/Aim", "aim"}, {"Effective Date", "effect_date"}, {"End Date", "end_date"},
          {"Current Status", "currentstatus"}},
         {}},
        {"KPI Data Delivery", {}, [](const KpiRecord &k, Links &l) { return catalogueList(l.scorecardDepartments(k.name())); }},
        {"KPI Monitored Resources", {}, [](const KpiRecord &k, Links &l) { return catalogueList(l.resourceScorecards(k.name())); }},
        {"KPI Information Specification",
         {{"Method of Calculation", "Formula"}, {"Target", "Average"}, {"Best Case", "upper_tolerance"},
          {"Worst Case", "lower_tolerance"}, {"Expressed As", "expressed_as"}, {"Measurement Technique", "technique"},
          {"Measurement Period", "series"}, {"Analysis Group", "AnalysisGroup"},
          {"Anticipated Minimum", "anticipatedminimum"}, {"Anticipated Maximum", "anticipatedmaximum"}},
         {}},
        {"KPI Data Collection", {}, [](const KpiRecord &k, Links &l) { return catalogueList(l.collectionProcesses(k.name())); }},
        {"KPI Cross Perspective Links", {},
         [](const KpiRecord &k, Links &l) {
             return reportHeading(QStringLiteral("  Parent KPIs:")) + linkedNames(l.parentKpis(k.name()))
                    + reportHeading(QStringLiteral("  Child KPIs:")) + linkedNames(l.childKpis(k.name()));
         }},
        {"KPI Supported Objectives", {}, [](const KpiRecord &k, Links &l) { return catalogueList(l.supportedObjectives(k.name())); }},
    };
    return all;
}

// Every live KPI with the fields of every section, and their links: read once for all the sections
// of one print.
struct Catalogue
{
    static QStringList columns()
    {
        QStringList out{QStringLiteral("Name")};
        for (const Section &section : sections()) {
            for (const auto &[label, column] : section.fields)
                out << QString::fromLatin1(column);
        }
        return out;
    }
    QList<KpiRecord> kpis = KpiStore::liveKpis(columns());
    KpiCatalogueLinks links;
};

// The subject alone, when the model holds it.
QList<KpiRecord> subjectOf(const CatalogueRequest &request)
{
    QList<KpiRecord> out;
    const QString name = trimSpaces(request.subject);
    if (name.isEmpty())
        return out;
    if (const auto kpi = KpiStore::readKpi(KpiStore::findKpi(name)))
        out.append(*kpi);
    return out;
}

} // namespace

QStringList kpiReportSections()
{
    QStringList out;
    for (const Section &section : sections())
        out << section.title;
    return out;
}

void RegisterKpiReportSections()
{
    for (const Section &section : sections()) {
        CatalogueReport::addWriter(QStringLiteral("KPI"), section.title, [section](const CatalogueRequest &request) {
            std::optional<Catalogue> own;
            Catalogue *all = nullptr;
            if (request.allRecords) {
                CatalogueReportJob *job = CatalogueReportJob::current();
                all = job ? &job->shared<Catalogue>(QStringLiteral("KPI")) : &own.emplace();
            }
            const QList<KpiRecord> kpis = all ? all->kpis : subjectOf(request);
            Links links(all ? &all->links : nullptr);
            QString text;
            for (const KpiRecord &kpi : kpis) {
                text += reportHeading(trimSpaces(kpi.name()));
                if (!section.fields.isEmpty())
                    text += fields(kpi, section.fields);
                if (section.body)
                    text += section.body(kpi, links);
                text += QLatin1Char('\n');
            }
            return text;
        });
    }
}

} // namespace zerv
