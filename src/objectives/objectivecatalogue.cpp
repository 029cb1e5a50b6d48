/*
 * Composes the objective catalogue as one text and registers it with the catalogue report service.
 * RegisterObjectiveCatalogue adds a writer that calls ObjectiveCatalogueText, and
 * PrintObjectiveCatalogueReport runs a report under the same group and section names. For each
 * objective chosen, entry puts the parts together and takes the critical success factors from
 * successFactors. The task list of one objective is a separate report built directly on a
 * TextPrinter.
 */
#include "objectives/objectivecatalogue.h"

#include "forms/catalogreport.h"
#include "forms/formtext.h"
#include "forms/translation.h"
#include "model/keyrules.h"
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

// The CSF editor keeps 1 January 1901 for a date never set.
QString csfDate(const QDate &date)
{
    return date.isValid() && date != QDate(1901, 1, 1) ? reportDate(date) : QString();
}

// The objective's critical success factors: its text, then each factor of the CSF table with its
// overview and dates.
QString successFactors(const ObjectiveRecord &o, const QString &name, const QStringList &titles)
{
    QString out = reportText(o.csf);
    for (const QString &title : titles) {
        const std::optional<CsfRecord> csf = ObjectiveStore::findCsf(name, title);
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        // csfTitles matches objective names with their blanks trimmed, while findCsf compares the
        // stored name as it stands. A title listed but not found is still printed, without
        // overview or dates.
        if (!csf) {
            out += title;
            continue;
        }
        const QString overview = reportText(csf->notes);
        const QString planned = csfDate(csf->plannedIn);
        const QString actual = csfDate(csf->actualIn);
        // A factor with dates heads them.
        out += planned.isEmpty() && actual.isEmpty() ? title : TextPrinter::headingLine(title);
        if (!overview.isEmpty())
            out += QStringLiteral(": ") + overview;
        if (!planned.isEmpty())
            out += QStringLiteral("\n  Planned Date In: ") + planned;
        if (!actual.isEmpty())
            out += QStringLiteral("\n  Actual Date In: ") + actual;
    }
    return out;
}

// Each part keeps its heading even when its value is empty, and a blank line closes it.
QString entry(const ObjectiveRecord &o, const QString &name, const QStringList &csfTitles)
{
    const auto part = [](const QString &heading, const QString &value) {
        return reportHeading(heading) + value + QStringLiteral("\n\n");
    };
    return part(caption("Objective Description"), reportText(o.description))
           + part(caption("Start Date"), reportDate(o.plannedStart))
           + part(caption("End Date"), reportDate(o.plannedEnd))
           + part(caption("Action Plan"), reportText(o.actionPlan))
           + part(caption("Critical Success Factors"), successFactors(o, name, csfTitles))
           + part(caption("Objective Targets"), reportText(o.target));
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
    // The catalogue reads every objective's CSFs at once.
    const QHash<QString, QStringList> csfs = allRecords ? ObjectiveStore::csfTitlesByObjective()
                                                        : QHash<QString, QStringList>();
    for (const QVariantList &row : rows) {
        const QString name = trimSpaces(row.at(1).toString());
        // A row without a name (the one a new model is seeded with) is no objective.
        if (isPlaceholderKey(name))
            continue;
        // In the whole catalogue the rows marked "D" are left out. For a single subject the name
        // alone decides, letter case ignored, and the record state is not looked at.
        if (allRecords ? trimSpaces(row.at(2).toString()) == QLatin1String("D")
                       : name.compare(trimSpaces(subject), Qt::CaseInsensitive) != 0)
            continue;
        if (const auto o = ObjectiveStore::read(row.at(0).toLongLong()))
            text += reportHeading(caption("Objective Title") + QStringLiteral(": ") + name) + QLatin1Char('\n')
                    + entry(*o, name, allRecords ? csfs.value(name) : ObjectiveStore::csfTitles(name));
        // One objective was asked for, so the first row of that name ends the search.
        if (!allRecords)
            break;
    }
    return text;
}

// PrintObjectiveCatalogueReport names the same group and section, so a change to these strings
// must be made there too.
void RegisterObjectiveCatalogue()
{
    CatalogueReport::addWriter(
        QStringLiteral("Main Objective"), QStringLiteral("Main Objective"),
        [](const CatalogueRequest &r) { return ObjectiveCatalogueText(r.subject, r.allRecords); },
        QStringLiteral("Objective Details"));
}

void PrintObjectiveCatalogueReport(const QString &subject, bool allRecords)
{
    CatalogueReport report;
    report.setModelPath(session().strModelPath);
    report.setSubject(subject);
    report.setReportGroup(QStringLiteral("Main Objective"));
    report.setSectionTitle(QStringLiteral("Main Objective"));
    report.setScope(allRecords);
    report.setReportTitle(allRecords ? QStringLiteral("Objective Catalogue")
                                     : QStringLiteral("Objective Report: ") + trimSpaces(subject));
    report.run();
}

// Takes its rows from primaryProcesses, which leaves out the start and end markers. An objective
// without processes yields a titled report whose section is empty.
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
