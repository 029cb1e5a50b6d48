#include "pads/orgchart/orgchartdelete.h"

#include "model/audittrail.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

// Marks the rows "D" and answers how many were live.
int markRows(Database &db, const QString &table, const QList<QVariantList> &rows)
{
    int marked = 0;
    for (const QVariantList &row : rows) {
        if (trimSpaces(row.at(1).toString()) == QLatin1String("D"))
            continue;
        db.exec(QStringLiteral("UPDATE \"%1\" SET recstate = 'D' WHERE _rowid_ = ?").arg(table), {row.at(0)});
        ++marked;
    }
    return marked;
}

} // namespace

int OrgChartDelete::markInformalLink(const QString &source, const QString &destination, const QString &form)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT _rowid_, recstate FROM internalcomms WHERE trim(source_entity) = ? AND "
                       "trim(dest_entity) = ? AND coalesce(trim(recstate), '') <> 'D' ORDER BY _rowid_ LIMIT 1"),
        {trimSpaces(source), trimSpaces(destination)});
    const int marked = markRows(db, QStringLiteral("internalcomms"), rows);
    if (marked)
        WriteAuditTrail(form, QStringLiteral("InternalComms"), source + QLatin1Char(' ') + destination,
                        QStringLiteral("FlagDel"));
    transaction.commit();
    return marked;
}

int OrgChartDelete::markStructureLinks(const QString &upper, const QString &lower, const QString &form)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT _rowid_, recstate FROM tblorganisationstructure WHERE trim(source_entity) = ? AND "
                       "trim(dest_entity) = ? ORDER BY _rowid_"),
        {trimSpaces(upper), trimSpaces(lower)});
    const int marked = markRows(db, QStringLiteral("tblorganisationstructure"), rows);
    for (int i = 0; i < marked; ++i)
        WriteAuditTrail(form, QStringLiteral("Org Structure"), trimSpaces(upper) + QLatin1Char(' ') + trimSpaces(lower),
                        QStringLiteral("FlagDel"));
    transaction.commit();
    return marked;
}

int OrgChartDelete::markCommitteeLinks(const QString &committee, const QString &department)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT _rowid_, recstate FROM deptcommittee WHERE trim(committee_title) = ? AND "
                       "trim(dept_title) = ? ORDER BY _rowid_"),
        {trimSpaces(committee), trimSpaces(department)});
    const int marked = markRows(db, QStringLiteral("deptcommittee"), rows);
    transaction.commit();
    return marked;
}

int OrgChartDelete::deleteNote(const QString &drawnText, int left, int top)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT _rowid_, coordx, coordy FROM diagramnotes WHERE trim(diagram) = 'Organisation' AND "
                       "trim(Notes) = ? ORDER BY _rowid_"),
        {trimSpaces(drawnText)});
    QVariant target;
    for (const QVariantList &row : rows) {
        if (row.at(1).isValid() && row.at(2).isValid() && row.at(1).toLongLong() == left
            && row.at(2).toLongLong() == top) {
            target = row.at(0);
            break;
        }
    }
    if (!target.isValid() && rows.size() == 1)
        target = rows.first().at(0);
    int removed = 0;
    if (target.isValid())
        removed = db.exec(QStringLiteral("DELETE FROM diagramnotes WHERE _rowid_ = ?"), {target});
    transaction.commit();
    return removed;
}

} // namespace zerv
