/*
 * Reads and changes recstate, the field that marks a row as deleted ("D"), edited ("E") or live
 * ("A"). goToRowForChange and findLiveRowFirst put a handle on one row and leave it there for the
 * caller. The two resets instead go through whole tables of the open model, each inside one
 * transaction: ResetRecordStates gives up at the first table it cannot update, while
 * ResetModelEditFlags passes over what it cannot write and commits the rest.
 */
#include "model/recordstate.h"

#include "model/modelsession.h"
#include "model/sessiondetail.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QVariant>

namespace zerv {

bool isDeletedMark(const QVariant &recstate)
{
    return trimSpaces(recstate.toString()) == QLatin1String("D");
}

void goToRowForChange(RecordHandle &rs, const QString &index, qint64 rowId, const QString &what, MarkedRows marked)
{
    rs.setIndex(index);
    // A rowId of 0, which findLiveRowFirst returns for no match, is refused in the same way as a
    // row that has gone.
    if (rowId <= 0 || !rs.goToRow(rowId))
        throw DbError(QStringLiteral("The %1 is no longer in the model: another user has removed it.").arg(what),
                      DbError::NoCurrentRow);
    if (marked == MarkedRows::Refused && isDeletedMark(rs.value("recstate")))
        throw DbError(QStringLiteral("This %1 is marked as deleted. Restore it before you change it.").arg(what));
}

qint64 findLiveRowFirst(RecordHandle &rs, const QString &index, const QString &table, const QString &field,
                        const QString &key)
{
    ModelSession &s = session();
    if (!s.isOpen() || !rs.isOpen())
        return 0;
    rs.setIndex(index);
    // NOCASE folds only the letters A to Z, so "SALES" finds "Sales" but "CAFÉ" does not find
    // "Café".
    const QList<QVariantList> rows
        = s.dbModel->rows(QStringLiteral(
                              "SELECT _rowid_, recstate FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE ORDER BY _rowid_")
                              .arg(table, field),
                          {trimSpaces(key)});
    if (rows.isEmpty())
        return 0;
    // The first row is the fallback: with rows 3 (D), 7 (A) and 9 (A) the result is 7, with all
    // three marked it is 3.
    qint64 row = rows.first().at(0).toLongLong();
    for (const QVariantList &r : rows) {
        if (!isDeletedMark(r.at(1))) {
            row = r.at(0).toLongLong();
            break;
        }
    }
    return rs.goToRow(row) ? row : 0;
}

bool ResetRecordStates()
{
    // Each table with the index its handle is put on when it has rows; nullptr keeps the index the
    // handle has.
    static const QList<std::pair<const char *, const char *>> tables = {
        {"departments", "title"},
        {"process", "process_name"},
        {"process_resource", nullptr},
        {"process_relations", nullptr},
        {"process_customer", nullptr},
        {"process_kpi", nullptr},
        {"processsupplier", nullptr},
        {"resources", "description"},
        {"kpis", "name"},
        {"objectives", "objective_name"},
        {"stakeholder", "stakeholder_name"},
        {"customer", "customer"},
        {"committee", nullptr},
        {"member", nullptr},
        {"zerv", nullptr},
        {"tblorganisationstructure", nullptr},
        {"dept_objective", nullptr},
        {"dept_process", nullptr},
        {"dept_customer", nullptr},
        {"dept_resource", nullptr},
        {"kpi_link", nullptr},
        {"committeemember", nullptr},
        {"tblDocumentRegister", nullptr},
        {"tblPhotoAlbum", nullptr},
        {"analysisgroup", nullptr},
    };
    ModelSession &s = session();
    if (!s.dbModel || !s.isWritable())
        return false;
    try {
        // Without the commit its destructor rolls back, so a missing handle or a failed update at
        // a late table also undoes the earlier ones.
        Database::Transaction t(*s.dbModel);
        QList<RecordHandle *> walked;
        for (const auto &[table, index] : tables) {
            RecordHandle *rs = s.byTable(table);
            if (!rs)
                throw DbError(QString("No handle for \"%1\".").arg(table));
            if (rs->recordCount() == 0)
                continue;
            if (index)
                rs->setIndex(index);
            // Rows marked deleted stay marked: a reset is no undelete.
            s.dbModel->exec(
                QString("UPDATE \"%1\" SET recstate = '.' WHERE recstate IS NOT '.' AND recstate IS NOT 'D'").arg(table));
            // Tables without rows are not noted, so the moveFirst calls below run only on handles
            // that have a row to stand on.
            walked.append(rs);
        }
        t.commit();
        for (RecordHandle *rs : walked)
            rs->moveFirst();
        return true;
    } catch (...) {
        return false;
    }
}

void ResetModelEditFlags()
{
    ModelSession &s = session();
    if (!s.isWritable() || !s.dbModel)
        return;
    // Asked before the transaction begins, so no lock is held while the user decides.
    if (!Prompt::current().ask("The Travonel", "Do you want to reset the model edit flags?"))
        return;
    Database::Transaction t(*s.dbModel);
    for (RecordHandle *rs : {&s.rsDepartments, &s.rsKPIs, &s.rsProcess, &s.rsResources, &s.rsObjectives}) {
        try {
            if (rs->recordCount() == 0)
                continue;
            rs->moveFirst();
            while (!rs->eof()) {
                try {
                    if (detail::trimmedEquals(rs->value("recstate"), "E")) {
                        rs->edit();
                        rs->setValue("recstate", "A");
                        rs->update();
                    }
                } catch (...) {
                    // Drops the pending edit so that the walk can go on to the next row.
                    rs->cancelUpdate();
                }
                rs->moveNext();
            }
            rs->moveFirst();
        } catch (...) {
        }
    }
    t.commit();
}

} // namespace zerv
