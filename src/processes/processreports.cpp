/*
 * Produces the text of the process sections and the relationship section of the catalogue report,
 * reading the open model and writing nothing to it. One table pairs each section title with a
 * function from a process name to text; the same table feeds the list of titles and the
 * registration, so the two agree in names and order. When a registered writer runs, it turns the
 * request into process names, then adds a heading and the section's text for each. The
 * relationship section is a writer of its own, because its subject names the two ends of a link
 * instead of one process.
 */
#include "processes/processreports.h"

#include "forms/catalogreport.h"
#include "forms/money.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/texttools.h"
#include "processes/processlookupstore.h"
#include "processes/processstore.h"

#include <functional>

namespace zerv {

namespace {

Database &db()
{
    return session().database();
}

using Field = std::pair<const char *, const char *>; // column, label

const QList<Field> kEntry = {{"catalogueid", "Catalogue ID"},
                             {"dept_title", "Carried Out By"},
                             {"Notes", "Description"},
                             {"objective_name", "Supported Objective"},
                             {"Status", "Status"},
                             {"StartDate", "Start Date"},
                             {"enddate", "End Date"}};
// Built from kEntry at start-up, so it must stay below it: objects in one source file are
// initialised in the order they are defined.
const QList<Field> kComplex = kEntry
                              + QList<Field>{{"parent_process", "Parent Process"},
                                             {"process_type", "Process Type"},
                                             {"drivers", "Drivers"},
                                             {"inputs", "Inputs"},
                                             {"outputs", "Outputs"},
                                             {"series", "Operating Frequency"},
                                             {"cyclecost", "Cycle Cost"},
                                             {"printorder", "Print Order"},
                                             {"webmappath", "On Line Process Map URL"},
                                             {"webcontextpath", "Context Map URL"}};

QString fieldsSection(const QString &name, const QList<Field> &fields)
{
    QList<std::pair<QString, QString>> labelled;
    QStringList columns;
    for (const auto &[column, label] : fields) {
        labelled.append({QString::fromLatin1(column), QString::fromLatin1(label)});
        columns << QString::fromLatin1(column);
    }
    const QString table = QStringLiteral("process");
    QVariantMap row = reportRow(table, QStringLiteral("process_name"), name, columns);
    // The cycle cost the process window shows: worked out from the tasks, the stored one without them.
    if (!row.isEmpty() && row.contains(QStringLiteral("cyclecost"))) {
        // Costing is done just for a row that carries the column, which the simple entry does not
        // ask for.
        if (const std::optional<double> cost = ProcessStore::cycleCost(name))
            row.insert(QStringLiteral("cyclecost"), *cost);
    }
    return reportRowFields(table, row, labelled);
}

// One line per link row of the process: the columns joined by " - ", in the order stored.
QString linkSection(const QString &name, const QString &table, const QStringList &columns)
{
    QStringList lines;
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // callers here pass literals. The process name is bound. A Null state counts as live, since
    // coalesce turns it into an empty text that differs from 'D'.
    const QList<QVariantList> rows = db().rows(QStringLiteral(
                                                   "SELECT %1 FROM \"%2\" WHERE process_name = ? COLLATE NOCASE "
                                                   "AND trim(coalesce(recstate, '')) <> 'D' ORDER BY _rowid_")
                                                   .arg(columns.join(QStringLiteral(", ")), table),
                                               {name});
    for (const QVariantList &row : rows) {
        QStringList parts;
        for (const QVariant &v : row) {
            // Blank values are dropped before joining, so no separator is left hanging: a resource
            // "Fitter" with a blank department prints as "Fitter". A row with nothing but blanks
            // gives no line.
            if (!reportText(v).isEmpty())
                parts << reportText(v);
        }
        if (!parts.isEmpty())
            lines << parts.join(QStringLiteral(" - "));
    }
    return catalogueList(lines);
}

using Body = std::function<QString(const QString &name)>;

const QList<std::pair<QString, Body>> &sections()
{
    static const QList<std::pair<QString, Body>> all = {
        {QStringLiteral("Process Catalogue Entry"), [](const QString &n) { return fieldsSection(n, kEntry); }},
        {QStringLiteral("Complex Process Catalogue Entry"), [](const QString &n) { return fieldsSection(n, kComplex); }},
        {QStringLiteral("Process Resource Report"),
         [](const QString &n) {
             return linkSection(n, QStringLiteral("process_resource"), {"res_desc", "dept_title"});
         }},
        {QStringLiteral("Process Data Collection Report"),
         [](const QString &n) {
             return linkSection(n, QStringLiteral("process_kpi"), {"Name", "measurementnotes"});
         }},
        {QStringLiteral("Process Customer Report"),
         [](const QString &n) {
             return linkSection(n, QStringLiteral("process_customer"), {"customer", "service_delivered"});
         }},
        {QStringLiteral("Process Supplier Report"),
         [](const QString &n) {
             return linkSection(n, QStringLiteral("processsupplier"),
                                {"supplier", "servicedescription", "deliveryperiod"});
         }},
    };
    return all;
}

// The processes a request covers: every live process, or the subject alone when the model holds it.
QStringList processesOf(const CatalogueRequest &request)
{
    if (!request.allRecords) {
        const QString name = trimSpaces(request.subject);
        // The name comes back as the request spells it, trimmed, since the match ignores letter
        // case and the stored spelling is not read. The row's state is not tested here, unlike in
        // the full list below. A blank or unknown subject gives no names, and so an empty section.
        const bool onFile = !name.isEmpty()
                            && db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM process WHERE process_name = ? "
                                                          "COLLATE NOCASE)"),
                                           {name})
                                   .toBool();
        return onFile ? QStringList{name} : QStringList{};
    }
    // A state that is Null or blank keeps a process out as "D" does, so a row needs a mark such as
    // "A" or "E" to be listed.
    QStringList out;
    for (const QVariantList &row : db().rows(
             QStringLiteral("SELECT process_name FROM process WHERE trim(coalesce(recstate, '')) NOT IN ('', 'D') AND "
                            "process_name IS NOT NULL ORDER BY process_name COLLATE NOCASE, _rowid_")))
        out << trimSpaces(row.at(0).toString());
    return out;
}

// A pad link's notes, status, transit time and stock; a department link's notes.
QString relationship(const CatalogueRequest &request)
{
    // The first tilde parts the two ends: "Stores~Packing" gives "Stores" and "Packing", and a
    // second tilde would stay in the destination. A subject without one gives empty text.
    const qsizetype tilde = request.subject.indexOf(QLatin1Char('~'));
    if (tilde < 0)
        return {};
    const QString source = trimSpaces(request.subject.left(tilde));
    const QString dest = trimSpaces(request.subject.mid(tilde + 1));
    QString out;
    // The link on the process pad is tried first. The department link is looked up just when there
    // is none, so a pair held in both places is reported from the pad.
    if (const std::optional<ProcessLinkNotes> link = ProcessLookupStore::readLink(source, dest)) {
        out += reportHeading(source + QStringLiteral(" to ") + dest);
        out += reportLine(QStringLiteral("Notes"), reportText(link->notes))
               + reportLine(QStringLiteral("Status"), reportText(link->status));
        // Null parts convert to 0 here, so a link without a transit time prints zeros instead of
        // gaps.
        out += QStringLiteral("  Transit Time: %1 days, %2 hours, %3 minutes (%4 minutes in all)\n")
                   .arg(link->days.toDouble())
                   .arg(link->hours.toDouble())
                   .arg(link->minutes.toDouble())
                   .arg(link->total.toDouble());
        QStringList stock;
        for (const TransitLine &line : ProcessLookupStore::transitLines(source, dest))
            stock << QStringLiteral("%1: good %2, in repair %3, scrap %4, value %5")
                         .arg(trimSpaces(line.resource))
                         .arg(line.good)
                         .arg(line.inRepair)
                         .arg(line.scrap)
                         .arg(moneyText(line.lineValue));
        out += reportHeading(QStringLiteral("  Stock in Transit:")) + catalogueList(stock);
        return out;
    }
    // One row stands for the pair even if several match; the order clause decides which.
    const QList<QVariantList> comms
        = db().rows(QStringLiteral(
                        "SELECT Notes FROM internalcomms WHERE source_entity = ? COLLATE NOCASE AND dest_entity = ? "
                        "COLLATE NOCASE ORDER BY ")
                        + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                    {source, dest});
    if (!comms.isEmpty())
        out = reportHeading(source + QStringLiteral(" to ") + dest)
              + reportLine(QStringLiteral("Notes"), reportText(comms.first().at(0)));
    return out;
}

} // namespace

QStringList processReportSections()
{
    QStringList out;
    for (const auto &section : sections())
        out << section.first;
    return out;
}

void RegisterProcessReportSections()
{
    // The lambda takes its own copy of the body by naming it anew, because a structured binding
    // cannot be captured directly before C++20.
    for (const auto &[title, body] : sections()) {
        CatalogueReport::addWriter(QStringLiteral("Main Process Simple"), title,
                                   [body = body](const CatalogueRequest &request) {
                                       // Each process gets its heading even when the body comes
                                       // back empty. With no process found the text is empty.
                                       QString text;
                                       for (const QString &name : processesOf(request))
                                           text += reportHeading(name) + body(name) + QLatin1Char('\n');
                                       return text;
                                   });
    }
    CatalogueReport::addWriter(QStringLiteral("Organisation Structure"), QStringLiteral("Organisation Relationship"),
                               relationship);
}

} // namespace zerv
