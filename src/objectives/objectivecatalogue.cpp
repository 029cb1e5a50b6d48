#include "objectives/objectivecatalogue.h"

#include "forms/catalogreport.h"
#include "forms/formtext.h"
#include "forms/translation.h"
#include "model/modelsession.h"
#include "objectives/objectivestore.h"
#include "platform/database.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

QString caption(const char *text)
{
    return TranslateReportText(kAppKey, QString::fromLatin1(text));
}

QString entry(const ObjectiveRecord &o)
{
    const auto part = [](const QString &heading, const QVariant &value) {
        return heading + QLatin1Char('\n') + reportText(value) + QStringLiteral("\n\n");
    };
    return part(caption("Objective Description"), o.description)
           + part(caption("Start Date"), reportDate(o.plannedStart)) + part(caption("End Date"), reportDate(o.plannedEnd))
           + part(caption("Action Plan"), o.actionPlan) + part(caption("Critical Success Factors"), o.csf)
           + part(caption("Objective Targets"), o.target);
}

} // namespace

QString ObjectiveCatalogueText(const QString &subject, bool allRecords)
{
    ModelSession &s = session();
    if (!s.isOpen())
        return {};
    QString text;
    const QList<QVariantList> rows = s.dbModel->rows(QStringLiteral(
        "SELECT _rowid_, objective_name, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE, _rowid_"));
    for (const QVariantList &row : rows) {
        const QString name = trimSpaces(row.at(1).toString());
        if (allRecords ? trimSpaces(row.at(2).toString()) == QLatin1String("D")
                       : name.compare(trimSpaces(subject), Qt::CaseInsensitive) != 0)
            continue;
        if (const auto o = ObjectiveStore::read(row.at(0).toLongLong()))
            text += caption("Objective Title") + QStringLiteral(": ") + name + QStringLiteral("\n\n") + entry(*o);
        if (!allRecords)
            break;
    }
    return text;
}

void RegisterObjectiveCatalogue()
{
    CatalogueReport::addWriter(QStringLiteral("Main Objective"), QStringLiteral("Main Objective"),
                               [](const CatalogueRequest &r) { return ObjectiveCatalogueText(r.subject, r.allRecords); });
}

void PrintObjectiveCatalogueReport(const QString &subject, bool allRecords)
{
    CatalogueReport report;
    report.setModelPath(session().strModelPath);
    report.setSubject(subject);
    report.setReportGroup(QStringLiteral("Main Objective"));
    report.setSectionTitle(QStringLiteral("Main Objective"));
    report.setScope(allRecords);
    report.run();
}

TextPrinter ObjectiveTaskListReport(const QString &objective)
{
    TextPrinter report;
    report.setTitle(QStringLiteral("Objective Task List ") + trimSpaces(objective));
    QString text;
    for (const ObjectiveProcessRow &p : ObjectiveStore::primaryProcesses(objective))
        text += p.name + QStringLiteral("  ") + reportDate(p.start) + QStringLiteral(" - ") + reportDate(p.end) + '\n';
    report.addSection(QString(), text);
    return report;
}

} // namespace zerv
