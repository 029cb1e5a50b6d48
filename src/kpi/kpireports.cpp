#include "kpi/kpireports.h"

#include "forms/catalogreport.h"
#include "kpi/kpistore.h"
#include "model/schema.h"
#include "platform/tabledef.h"
#include "platform/texttools.h"

#include <functional>
#include <optional>

namespace zerv {

namespace {

// A section's field: its label and column, and the column as the model's schema defines it.
struct PrintedField
{
    QString label;
    QString column;
    const FieldDef *def = nullptr;
};

QList<PrintedField> printedFields(const QList<std::pair<const char *, const char *>> &labels)
{
    const TableDef *kpis = modelSchema().table(QStringLiteral("kpis"));
    QList<PrintedField> out;
    for (const auto &[label, column] : labels) {
        const QString name = QString::fromLatin1(column);
        out.append({QString::fromLatin1(label), name, kpis ? kpis->field(name) : nullptr});
    }
    return out;
}

QString fields(const KpiRecord &kpi, const QList<PrintedField> &printed)
{
    QString out;
    for (const PrintedField &f : printed)
        out += reportLine(f.label, reportField(f.def, kpi.value(f.column)));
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
    {
    }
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

// name: the KPI's name as stored.
using Body = std::function<QString(const QString &name, Links &links)>;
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
         {{"Sponsor Department", "dept_title"},
          {"Scorecard Perspective", "quadrant"},
          {"Lead/Lag", "Type"},
          {"Description/Aim", "aim"},
          {"Effective Date", "effect_date"},
          {"End Date", "end_date"},
          {"Current Status", "currentstatus"}},
         {}},
        {"KPI Data Delivery",
         {},
         [](const QString &name, Links &l) { return catalogueList(l.scorecardDepartments(name)); }},
        {"KPI Monitored Resources",
         {},
         [](const QString &name, Links &l) { return catalogueList(l.resourceScorecards(name)); }},
        {"KPI Information Specification",
         {{"Method of Calculation", "Formula"},
          {"Target", "Average"},
          {"Best Case", "upper_tolerance"},
          {"Worst Case", "lower_tolerance"},
          {"Expressed As", "expressed_as"},
          {"Measurement Technique", "technique"},
          {"Measurement Period", "series"},
          {"Analysis Group", "AnalysisGroup"},
          {"Anticipated Minimum", "anticipatedminimum"},
          {"Anticipated Maximum", "anticipatedmaximum"}},
         {}},
        {"KPI Data Collection",
         {},
         [](const QString &name, Links &l) { return catalogueList(l.collectionProcesses(name)); }},
        {"KPI Cross Perspective Links",
         {},
         [](const QString &name, Links &l) {
             return reportHeading(QStringLiteral("  Parent KPIs:")) + linkedNames(l.parentKpis(name))
                    + reportHeading(QStringLiteral("  Child KPIs:")) + linkedNames(l.childKpis(name));
         }},
        {"KPI Supported Objectives",
         {},
         [](const QString &name, Links &l) { return catalogueList(l.supportedObjectives(name)); }},
    };
    return all;
}

// A KPI as a section prints it: its name as stored, and the lines of the section's fields.
struct PrintedKpi
{
    QString name;
    QString fieldLines;
};

PrintedKpi printedKpi(const KpiRecord &kpi, const QList<PrintedField> &printed)
{
    return {kpi.name(), printed.isEmpty() ? QString() : fields(kpi, printed)};
}

// The KPIs' columns the sections print.
QStringList columnsOf(const QList<Section> &printing)
{
    QStringList out{QStringLiteral("Name")};
    for (const Section &section : printing) {
        for (const auto &[label, column] : section.fields)
            out << QString::fromLatin1(column);
    }
    return out;
}

// Every live KPI as each section prints it: read from the model once for all the sections of one
// print, and held as the lines they print, not as the records read (a record holds many times what
// it prints). Each section takes its own, so that what it alone prints is let go once it is made.
class CatalogueKpis
{
public:
    CatalogueKpis() { read(sections()); }
    QList<PrintedKpi> take(const Section &section)
    {
        // A section made twice in one print reads the model again.
        if (!m_bySection.contains(section.title))
            read({section});
        return m_bySection.take(section.title);
    }

private:
    void read(const QList<Section> &printing)
    {
        for (const Section &section : printing)
            m_bySection.insert(section.title, {});
        QList<std::pair<QList<PrintedKpi> *, QList<PrintedField>>> printed;
        for (const Section &section : printing)
            printed.append({&m_bySection[section.title], printedFields(section.fields)});
        KpiStore::forEachLiveKpi(columnsOf(printing), [&](const KpiRecord &kpi) {
            for (const auto &[kpis, fields] : std::as_const(printed))
                kpis->append(printedKpi(kpi, fields));
        });
    }

    QHash<QString, QList<PrintedKpi>> m_bySection;
};

QList<PrintedKpi> catalogueKpis(const Section &section)
{
    CatalogueReportJob *job = CatalogueReportJob::current();
    return job ? job->shared<CatalogueKpis>().take(section) : CatalogueKpis().take(section);
}

// The subject alone, when the model holds it.
std::optional<KpiRecord> subjectOf(const CatalogueRequest &request)
{
    const QString name = trimSpaces(request.subject);
    if (name.isEmpty())
        return std::nullopt;
    return KpiStore::readKpi(KpiStore::findKpi(name));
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
            QList<PrintedKpi> kpis;
            if (request.allRecords)
                kpis = catalogueKpis(section);
            else if (const std::optional<KpiRecord> kpi = subjectOf(request))
                kpis.append(printedKpi(*kpi, printedFields(section.fields)));
            // The links the section lists, read at once for every KPI and let go when it is made.
            std::optional<KpiCatalogueLinks> all;
            if (request.allRecords && section.body)
                all.emplace();
            Links links(all ? &*all : nullptr);
            QString text;
            for (const PrintedKpi &kpi : kpis) {
                text += reportHeading(trimSpaces(kpi.name));
                text += kpi.fieldLines;
                if (section.body)
                    text += section.body(kpi.name, links);
                text += QLatin1Char('\n');
            }
            return text;
        });
    }
}

} // namespace zerv
