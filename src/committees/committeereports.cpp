/*
 * Writes the committee sections of the catalogue report as plain text. Each registered writer
 * looks up the committee named in the request, reads its record and its members or departments
 * through CommitteeStore, and returns the finished text. A request whose committee is not found
 * gives an empty text.
 */
#include "committees/committeereports.h"

#include "committees/committeestore.h"
#include "forms/catalogreport.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

QString textOr(const QVariant &value, const QString &none)
{
    const QString text = reportText(value);
    return text.isEmpty() ? none : text;
}

// The committee a request names, when the model holds it.
std::optional<CommitteeRecord> subjectOf(const CatalogueRequest &request)
{
    // A blank subject is no committee. Otherwise findCommittee ignores letter case and prefers a
    // live row, but falls back to one marked deleted.
    const QString title = trimSpaces(request.subject);
    if (title.isEmpty())
        return std::nullopt;
    return CommitteeStore::readCommittee(CommitteeStore::findCommittee(title));
}

QString details(const CommitteeRecord &c)
{
    QString out = reportHeading(c.title());
    out += QStringLiteral("  Remit: ") + textOr(c.value("committee_remit"), QStringLiteral("No Remit Statement held!"))
           + QLatin1Char('\n');
    out += QStringLiteral("  Description: ") + textOr(c.value("committee_desc"), QStringLiteral("No Description held!"))
           + QLatin1Char('\n');
    const QVariant board = c.value("ismainboard");
    // A flag never filled in counts as main board: null and 1 both give "Yes", and only a stored 0
    // gives "No".
    const bool mainBoard = board.isNull() || board.toInt() != 0;
    out += QStringLiteral("  Organisation Main Board: ") + (mainBoard ? QStringLiteral("Yes") : QStringLiteral("No"))
           + QLatin1Char('\n');
    out += reportHeading(QStringLiteral("  Associated Departments:"))
           + catalogueList(CommitteeStore::departments(c.title()));
    return out;
}

QString membership(const CommitteeRecord &c)
{
    QStringList lines;
    for (const CommitteeMemberRow &m : CommitteeStore::members(c.title())) {
        // A member whose person is not found and who has no appointment reads "N/K N/K N/K, N/A".
        // The date is added only when there is one.
        QString line = m.title + QLatin1Char(' ') + m.forename + QLatin1Char(' ') + m.surname + QStringLiteral(", ")
                       + textOr(m.appointment, QStringLiteral("N/A"));
        const QString date = reportDate(m.appointmentDate);
        if (!date.isEmpty())
            line += QStringLiteral(", appointed ") + date;
        lines << line;
    }
    return reportHeading(c.title()) + catalogueList(lines);
}

} // namespace

void RegisterCommitteeReportSections()
{
    CatalogueReport::addWriter(
        QStringLiteral("Committee"), QStringLiteral("Committee"),
        [](const CatalogueRequest &request) {
            const auto c = subjectOf(request);
            return c ? details(*c) : QString();
        },
        QStringLiteral("Committee Details"));
    CatalogueReport::addWriter(
        QStringLiteral("Committee"), QStringLiteral("Committee Members"),
        [](const CatalogueRequest &request) {
            const auto c = subjectOf(request);
            return c ? membership(*c) : QString();
        },
        QStringLiteral("Committee Membership List"));
}

} // namespace zerv
