/*
 * Carries deletions made on the chart into the database. The link methods share one helper, which
 * finds the live rows of a name pair and sets their recstate to "D", so the rows themselves stay
 * in the table. A note has no such mark and its row is removed outright. Select and change run
 * inside one transaction, and the number returned is 0 when nothing matched.
 */
#include "pads/orgchart/orgchartdelete.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

// Marks "D" the live rows of the table whose two key fields, trimmed, are a and b (the first one
// only when firstOnly); answers how many, each followed by its audit row when an amendment type
// is given.
int markPair(const QString &table, const QString &first, const QString &second, const QString &a, const QString &b,
             bool firstOnly, const QString &form = {}, const QString &auditType = {})
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // A null or blank recstate counts as live here, because coalesce turns it into '' before the
    // comparison. The lowest _rowid_ comes first, so with firstOnly the earliest of several
    // duplicate rows is the one marked.
    const QList<QVariantList> rows = db.rows(QStringLiteral(
                                                 "SELECT _rowid_ FROM \"%1\" WHERE trim(%2) = ? AND trim(%3) = ? AND "
                                                 "coalesce(trim(recstate), '') <> 'D' ORDER BY _rowid_%4")
                                                 .arg(table, first, second,
                                                      firstOnly ? QStringLiteral(" LIMIT 1") : QString()),
                                             {trimSpaces(a), trimSpaces(b)});
    for (const QVariantList &row : rows) {
        // The update goes by _rowid_, so it touches exactly the rows selected above even where
        // several rows hold the same two names.
        db.exec(QStringLiteral("UPDATE \"%1\" SET recstate = 'D' WHERE _rowid_ = ?").arg(table), {row.at(0)});
        if (!auditType.isEmpty())
            WriteAuditTrail(form, auditType, trimSpaces(a) + QLatin1Char(' ') + trimSpaces(b),
                            QStringLiteral("FlagDel"));
    }
    transaction.commit();
    return int(rows.size());
}

} // namespace

int OrgChartDelete::markInformalLink(const QString &source, const QString &destination, const QString &form)
{
    return markPair(QStringLiteral("internalcomms"), QStringLiteral("source_entity"), QStringLiteral("dest_entity"),
                    source, destination, true, form, QStringLiteral("InternalComms"));
}

int OrgChartDelete::markStructureLinks(const QString &upper, const QString &lower, const QString &form)
{
    return markPair(QStringLiteral("tblorganisationstructure"), QStringLiteral("source_entity"),
                    QStringLiteral("dest_entity"), upper, lower, false, form, QStringLiteral("Org Structure"));
}

int OrgChartDelete::markCommitteeLinks(const QString &committee, const QString &department)
{
    // No form and no audit type are passed, so markPair writes no audit row for committee links.
    return markPair(QStringLiteral("deptcommittee"), QStringLiteral("committee_title"), QStringLiteral("dept_title"),
                    committee, department, false);
}

int OrgChartDelete::deleteNote(const QString &drawnText, int left, int top)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT _rowid_, coordx, coordy FROM diagramnotes WHERE trim(diagram) = 'Organisation' AND "
                      "trim(Notes) = ? ORDER BY _rowid_"),
                  {trimSpaces(drawnText)});
    QVariant target;
    // Both stored coordinates must equal the drawn place; a row that lacks either one can be
    // reached through the fallback below.
    for (const QVariantList &row : rows) {
        if (row.at(1).isValid() && row.at(2).isValid() && row.at(1).toLongLong() == left
            && row.at(2).toLongLong() == top) {
            target = row.at(0);
            break;
        }
    }
    // With two notes of the same text and neither at the given place, target stays invalid,
    // nothing is deleted and the answer is 0.
    if (!target.isValid() && rows.size() == 1)
        target = rows.first().at(0);
    int removed = 0;
    if (target.isValid())
        removed = db.exec(QStringLiteral("DELETE FROM diagramnotes WHERE _rowid_ = ?"), {target});
    transaction.commit();
    return removed;
}

} // namespace zerv
