/*
 * Builds the text of the organisation report sections and registers a writer for each with
 * CatalogueReport. A department section is put together in two stages: a Prepare runs once per
 * request and fetches or sets up what is needed, then the Body it returns is called for each
 * department title and gives that department's text. Sections on planned objectives, staff and a
 * single department-process link use plain writers outside that scheme. Rows come from
 * DeptRelationsStore, from the report row helpers or from direct queries on the open session's
 * database, and they are read when a report runs, not at registration.
 */
#include "organisation/deptreports.h"

#include "forms/catalogreport.h"
#include "forms/formtext.h"
#include "forms/translation.h"
#include "model/modelsession.h"
#include "organisation/deptrelationsstore.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <memory>

namespace zerv {

namespace {

QString label(const QString &text)
{
    return TranslateReportText(kAppKey, text);
}

QString line(const QString &text, const QString &value)
{
    return reportLine(label(text), value);
}

// Taken when the value is a QVariant, such as stored notes. reportText turns it into a string
// first, so the inner call resolves to the QString overload and does not recurse.
QString line(const QString &text, const QVariant &value)
{
    return line(text, reportText(value));
}

// The departments a request covers: every live one for a catalogue, else the subject's own.
QStringList departments(const CatalogueRequest &r)
{
    // For a single department the stored title replaces the subject as typed, so headings and
    // later lookups use the stored spelling. A subject that no department holds gives an empty
    // list, and the section then prints nothing.
    if (!r.allRecords) {
        const std::optional<QString> title = DeptRelationsStore::departmentTitle(r.subject);
        return title ? QStringList{*title} : QStringList{};
    }
    // Only column 0, the title, is used from the league rows; the scores are ignored. The
    // catalogue therefore prints departments in the title order that leagueRows returns.
    QStringList out;
    for (const QVariantList &row : DeptRelationsStore::leagueRows(League::Swot))
        out.append(row.at(0).toString());
    return out;
}

using Body = std::function<QString(const QString &department)>;
// Reads what a section needs for a request (once, however many departments it covers) and answers
// the section's body for one department.
using Prepare = std::function<Body(const CatalogueRequest &request)>;

// A section over the departments of the request, each under its title.
CatalogueReport::Writer perDepartment(Prepare prepare)
{
    // The returned writer is kept and run later, so it holds its own copy of prepare. Each run
    // calls prepare again, so nothing read for one report is carried over to the next.
    return [prepare](const CatalogueRequest &r) {
        const QStringList titles = departments(r);
        const Body body = prepare(r);
        QString out;
        // The heading is added only once the body has produced text, so a department with nothing
        // to show leaves no bare heading in a catalogue. A body must return an empty string, not a
        // blank line, to be left out.
        for (const QString &title : titles) {
            const QString text = body(title);
            if (!text.isEmpty())
                out += reportHeading(label(QStringLiteral("Department")) + QStringLiteral(": ") + title) + text
                       + QLatin1Char('\n');
        }
        return out;
    };
}

// Adapts a section that has nothing to fetch in advance: the Prepare ignores the request and hands
// back the same body. The compiler tells the two overloads apart by the lambda's parameter, a
// title here and a CatalogueRequest above.
CatalogueReport::Writer perDepartment(Body body)
{
    return perDepartment([body](const CatalogueRequest &) { return body; });
}

// A section listing rows of each department: read one department's alone for a report on it, or
// every department's in one read for the catalogue.
template<typename Row>
Prepare eachOrAll(QList<Row> (*one)(const QString &), QHash<QString, QList<Row>> (*all)(),
                  std::function<QString(const Row &)> item)
{
    // The body outlives this call, since perDepartment runs it after prepare has returned.
    // Everything it needs is therefore captured by value; a reference to a local such as list
    // would dangle.
    return [=](const CatalogueRequest &r) -> Body {
        const auto list = [item](const QList<Row> &rows) {
            QStringList items;
            for (const Row &row : rows)
                items << item(row);
            return catalogueList(items);
        };
        if (!r.allRecords)
            return [list, one](const QString &title) { return list(one(title)); };
        // all() runs in the capture, once when the body is made, and not for each title. The hash
        // is keyed by trimmed title, so the lookup must trim too. A department without an entry
        // gets an empty list.
        return [list, rows = all()](const QString &title) { return list(rows.value(trimSpaces(title))); };
    };
}

// Returns the trimmed names from a query that must select the name first and the record state
// second. Rows with a null state, a state of "D" or a blank name are dropped. For example,
// ("Billing ", "A"), ("Old", "D"), ("Audit", null) gives just "Billing". Query order is kept and
// duplicates are not merged.
QStringList column(const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &row : session().database().rows(sql, params)) {
        if (row.at(1).isValid() && !row.at(1).isNull() && trimSpaces(row.at(1).toString()) != QLatin1String("D")
            && !trimSpaces(row.at(0).toString()).isEmpty())
            out.append(trimSpaces(row.at(0).toString()));
    }
    return out;
}

// Completes a department's row before it prints.
using RowFill = std::function<void(const QString &department, QVariantMap &row)>;

// The department's fields under their translated labels: its row read alone for a report on it,
// every department's in one read for the catalogue. fillFor, once per request, gives what
// completes each row.
Prepare labelledFields(const QList<std::pair<const char *, const char *>> &parts, std::function<RowFill()> fillFor = {})
{
    // parts holds bare character pointers and is copied into a closure that lives as long as the
    // writer, so the strings must be literals or otherwise outlast it.
    return [parts, fillFor](const CatalogueRequest &r) -> Body {
        QList<std::pair<QString, QString>> fields;
        QStringList columns;
        // Each part is given as label then column, while reportRowFields is handed column then
        // label, so the pair is swapped here. The plain column list built alongside is what the
        // row reads ask for.
        for (const auto &[text, column] : parts) {
            fields.append({QString::fromLatin1(column), label(QString::fromLatin1(text))});
            columns << QString::fromLatin1(column);
        }
        const QString table = QStringLiteral("departments");
        const QString key = QStringLiteral("dept_title");
        // Calling fillFor here, outside print, means that whatever it loads is read once per
        // request, however many departments follow.
        const RowFill fill = fillFor ? fillFor() : RowFill();
        // The row is taken by value because fill may change it. An empty row is not filled,
        // otherwise a lone inserted value would make a department without a row look as if it had
        // one.
        const auto print = [table, fields, fill](const QString &title, QVariantMap row) {
            if (fill && !row.isEmpty())
                fill(title, row);
            return reportRowFields(table, row, fields);
        };
        if (!r.allRecords)
            return [=](const QString &title) { return print(title, reportRow(table, key, title, columns)); };
        // The body is stored in a std::function, which may be copied; the shared pointer lets all
        // copies use the one set of rows already read.
        const auto rows = std::make_shared<const ReportRows>(table, key, columns);
        return [rows, print](const QString &title) { return print(title, rows->row(title)); };
    };
}

// A department drawn under another on the chart while its row names no parent (the chart keeps
// the hierarchy in its links) prints the parent the chart shows.
RowFill chartParentFill()
{
    // The chart's parents are loaded once, when the fill is made, and then looked up by trimmed
    // title. A parent already in the row wins, and a department absent from the hash keeps its
    // empty one. The "Parent" key must match the column name in the Header section exactly, as
    // QVariantMap keys are case-sensitive.
    return [parents = DeptRelationsStore::chartParents()](const QString &title, QVariantMap &row) {
        const QString parent = QStringLiteral("Parent");
        if (!trimSpaces(reportText(row.value(parent))).isEmpty())
            return;
        const auto found = parents.constFind(trimSpaces(title));
        if (found != parents.cend())
            row.insert(parent, *found);
    };
}

// Lists staff one per line, either by surname with the department on the line, or grouped under
// department headings. The result covers all departments in both cases.
QString staffProfiles(bool byDepartment)
{
    // Grouping relies on this order: a heading is printed whenever the department changes from the
    // previous row, so members of one department must arrive together. The row id appended in the
    // query keeps people with equal names in a stable order.
    const QString order = byDepartment ? QStringLiteral(
                              "dept_title COLLATE NOCASE, surname COLLATE NOCASE, forename COLLATE NOCASE")
                                       : QStringLiteral("surname COLLATE NOCASE, forename COLLATE NOCASE");
    QString out;
    QString lastDept;
    for (const QVariantList &m : session().database().rows(
             QStringLiteral(
                 "SELECT Title, forename, surname, dept_title, telephone, recstate FROM member ORDER BY %1, _rowid_")
                 .arg(order))) {
        // Skipping comes before the heading check, so a department whose members are all removed
        // or have no record state gets no heading.
        const QString state = trimSpaces(m.at(5).toString());
        if (m.at(5).isNull() || state == QLatin1String("D"))
            continue;
        // lastDept starts empty, so members whose department text is empty, which sort first, are
        // listed without a heading.
        if (byDepartment && reportText(m.at(3)) != lastDept) {
            lastDept = reportText(m.at(3));
            out += reportHeading(label(QStringLiteral("Department")) + QStringLiteral(": ") + lastDept);
        }
        // Title, forename and surname are joined only where present, so a missing forename leaves
        // no double space.
        QStringList name;
        for (int c = 0; c < 3; ++c) {
            if (!reportText(m.at(c)).isEmpty())
                name << reportText(m.at(c));
        }
        out += QStringLiteral("  ") + name.join(QLatin1Char(' '));
        if (!byDepartment && !reportText(m.at(3)).isEmpty())
            out += QStringLiteral(", ") + reportText(m.at(3));
        if (!reportText(m.at(4)).isEmpty())
            out += QStringLiteral(", ") + label(QStringLiteral("Telephone")) + QStringLiteral(" ")
                   + reportText(m.at(4));
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

// Adds the writers to CatalogueReport. No model data is read here, because the reads sit inside
// closures that run with a request.
void RegisterDeptReportSections()
{
    const QString org = QStringLiteral("Organisation");
    // chartParentFill is passed as a function, not called, so the chart is read afresh for each
    // request. Several columns print under labels unlike their names, such as objective_id as the
    // mission statement, so check the pairs before changing either side.
    CatalogueReport::addWriter(org, "Header",
                               perDepartment(labelledFields({{"Parent Department (if applicable)", "Parent"},
                                                             {"Contact", "Contact"},
                                                             {"Telephone", "telephone"},
                                                             {"FAX", "fax"},
                                                             {"E Mail", "e_mail"},
                                                             {"Mission Statement", "objective_id"},
                                                             {"Vision", "purpose"},
                                                             {"Budget", "budget"},
                                                             {"Supporting Notes", "dept_desc"}},
                                                            chartParentFill)),
                               "Description and Mission");
    // The row type is written out because the compiler cannot deduce it from a lambda passed as a
    // std::function. The two store functions must list the same rows, or a department would read
    // differently alone and in the catalogue.
    CatalogueReport::addWriter(org, "Objective",
                               perDepartment(eachOrAll<DeptObjectiveRow>(DeptRelationsStore::deptObjectives,
                                                                         DeptRelationsStore::objectivesByDepartment,
                                                                         [](const DeptObjectiveRow &o) {
                                                                             return o.objective + QStringLiteral(" (")
                                                                                    + label("Objective Status")
                                                                                    + QStringLiteral(": ") + o.status
                                                                                    + QLatin1Char(')');
                                                                         })),
                               "Objective Catalogue");
    // Uses the simple body form, so the query runs once per department even in a catalogue. These
    // are the processes linked to the department in dept_process, unlike the owned ones from
    // deptProcesses in the next section.
    CatalogueReport::addWriter(
        org, "ProcessOP", perDepartment([](const QString &title) {
            return catalogueList(
                column(QStringLiteral("SELECT process_name, recstate FROM dept_process WHERE dept_title = ? "
                                      "COLLATE NOCASE ORDER BY process_name COLLATE NOCASE"),
                       {title}));
        }),
        "Process Catalogue (Operated)");
    CatalogueReport::addWriter(org, "Process",
                               perDepartment(eachOrAll<DeptProcessRow>(DeptRelationsStore::deptProcesses,
                                                                       DeptRelationsStore::processesByDepartment,
                                                                       [](const DeptProcessRow &p) {
                                                                           return p.process + QStringLiteral(" (")
                                                                                  + label(
                                                                                      "Parent process (if applicable)")
                                                                                  + QStringLiteral(": ") + p.parent
                                                                                  + QLatin1Char(')');
                                                                       })),
                               "Process Catalogue (Owned)");
    CatalogueReport::addWriter(org, "Indicator", perDepartment([](const QString &title) {
                                   return catalogueList(
                                       column(QStringLiteral(
                                                  "SELECT Name, recstate FROM kpis WHERE dept_title = ? COLLATE NOCASE "
                                                  "ORDER BY Name COLLATE NOCASE"),
                                              {title}));
                               }),
                               "Indicators");
    CatalogueReport::addWriter("PEST", "PEST",
                               perDepartment(labelledFields({{"Political Assessment", "political"},
                                                             {"Economic Assessment", "environment"},
                                                             {"Social Assessment", "social"},
                                                             {"Technological Assessment", "technological"}})),
                               "PEST Analysis");
    CatalogueReport::addWriter("SWOT", "SWOT",
                               perDepartment(labelledFields({{"Strengths", "strengths"},
                                                             {"Weaknesses", "weaknesses"},
                                                             {"Opportunites", "opportunities"},
                                                             {"Threats", "threats"}})),
                               "SWOT Analysis");
    // The request is ignored: the objectives offered for adoption are listed whole, whatever the
    // subject, with no department headings.
    CatalogueReport::addWriter(
        "Objective", "Objective",
        [](const CatalogueRequest &) {
            QString out;
            for (const AvailableObjective &o : DeptRelationsStore::availableObjectives())
                out += QStringLiteral("  ") + o.objective + QStringLiteral(" (") + o.quadrant + QStringLiteral(")\n");
            return out;
        },
        "Planned Objectives");
    CatalogueReport::addWriter(
        "Profile", "Personnel Record", [](const CatalogueRequest &) { return staffProfiles(false); },
        "Profile by Surname");
    CatalogueReport::addWriter(
        "Profile", "Dept Person Record", [](const CatalogueRequest &) { return staffProfiles(true); },
        "Profile by Surname in Department");
    // Here the request's subject is the department and its detail the process. Without a live link
    // between them the section is empty.
    CatalogueReport::addWriter(
        "Dept Process", "Link",
        [](const CatalogueRequest &r) {
            const std::optional<LinkNotes> link = DeptRelationsStore::deptProcessNotes(r.subject, r.detail);
            if (!link)
                return QString();
            return line("Department", link->department) + line("Process Title", link->process)
                   + line("Comments", link->notes);
        },
        "Department Process Relationship");
}

} // namespace zerv
