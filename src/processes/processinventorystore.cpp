/*
 * Keeps the stock a process holds of each resource, in good, in repair and scrap quantities.
 * stock() reads the lines along with a copy of each row as shown. saveImpact and addImpact write
 * the process row first and then pass its id to saveEntries, which updates or inserts one row for
 * each resource. Both share one transaction, so a refused entry also undoes the change to the
 * process.
 */
#include "processes/processinventorystore.h"

#include "model/modelsession.h"
#include "model/resourcecost.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/fieldvalue.h"
#include "platform/foundrow.h"
#include "platform/texttools.h"
#include "processes/processmeasurestore.h"

namespace zerv {

namespace {

// The stored row of the pair; 0 when none.
qint64 stockRow(const QString &process, const QString &resource)
{
    return session()
        .database()
        .scalar(QStringLiteral("SELECT _rowid_ FROM tblProcessInventory WHERE trim(process_name) = ? COLLATE NOCASE "
                               "AND trim(res_desc) = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                {trimSpaces(process), trimSpaces(resource)})
        .toLongLong();
}

// Opens no transaction of its own and relies on the caller's. An exception at a later entry must
// take the earlier ones back with it.
void saveEntries(Database &db, qint64 processRow, const QList<StockEntry> &entries)
{
    // Name and parent are read from the row just saved, so the stock rows carry what is stored and
    // not what the caller typed.
    const QList<QVariantList> rows = db.rows(QStringLiteral(
                                                 "SELECT process_name, parent_process FROM process WHERE _rowid_ = ?"),
                                             {processRow});
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The process is no longer on file."));
    const QString process = rows.first().at(0).toString();
    const QVariant parent = rows.first().at(1);
    for (const StockEntry &entry : entries) {
        if (trimSpaces(entry.resource).isEmpty())
            continue;
        const QVariantList values = {parent,     process,        cutTo(entry.resource, 200),
                                     entry.good, entry.inRepair, entry.scrap};
        const qint64 row = stockRow(process, entry.resource);
        // Runs before either write. A row changed since the list was shown stops the save here and
        // is not overwritten.
        refuseRowChangedSinceShown(QStringLiteral("tblProcessInventory"), row, entry.shown);
        if (row) {
            QString sets = QStringLiteral("parent_process = ?, process_name = ?, res_desc = ?");
            // The first three values are parent, process and resource, in the same order as the
            // placeholders in sets.
            QVariantList params = values.mid(0, 3);
            const std::pair<const char *, int> quantities[] = {{"goodinventory", entry.good},
                                                               {"inrepairinventory", entry.inRepair},
                                                               {"baddinventory", entry.scrap}};
            for (const auto &[column, quantity] : quantities) {
                // A quantity left as the list showed it is not written back.
                if (entry.shown && entry.shown->value(QLatin1String(column)).toLongLong() == quantity)
                    continue;
                sets += QStringLiteral(", %1 = ?").arg(QLatin1String(column));
                params << quantity;
            }
            db.exec(QStringLiteral("UPDATE tblProcessInventory SET %1 WHERE _rowid_ = ?").arg(sets), params << row);
        } else {
            db.exec(QStringLiteral("INSERT INTO tblProcessInventory (parent_process, process_name, res_desc, "
                                   "goodinventory, inrepairinventory, baddinventory) VALUES (?, ?, ?, ?, ?, ?)"),
                    values);
        }
    }
}

} // namespace

QList<StockLine> ProcessInventoryStore::stock(const QString &process)
{
    QList<StockLine> out;
    if (!session().isOpen())
        return out;
    Database &db = session().database();
    // The inner SELECT picks a single resource row for each stock line, so two resources of one
    // name can't double the line. The "D" test applies to the row picked: the line is left out if
    // that one is marked, or if no resource has the name.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT i.res_desc, r.res_partno, i.goodinventory, i.inrepairinventory, i.baddinventory, "
                      "r.valueeach, i._rowid_ FROM tblProcessInventory i JOIN resources r ON r._rowid_ = "
                      "(SELECT _rowid_ FROM resources WHERE res_desc = i.res_desc COLLATE NOCASE "
                      "ORDER BY %1 LIMIT 1) "
                      "WHERE trim(i.process_name) = ? COLLATE NOCASE AND ifnull(trim(r.recstate), '') <> 'D' "
                      "ORDER BY i.process_name COLLATE NOCASE, i._rowid_")
                      .arg(foundrow::liveFirst()),
                  {trimSpaces(process)});
    for (const QVariantList &row : rows) {
        StockLine line;
        line.resource = row.at(0).toString();
        line.partNo = row.at(1);
        line.good = row.at(2).toLongLong();
        line.inRepair = row.at(3).toLongLong();
        line.scrap = row.at(4).toLongLong();
        // The total counts all three quantities, but the value below counts only the good ones: 10
        // good, 2 in repair and 1 scrap give a total of 13 and the value of 10.
        line.lineTotal = line.good + line.inRepair + line.scrap;
        line.lineValue = ResourceCost::stockLineValue(moneyFromStorage(row.at(5)), double(line.good));
        // The copy lets a later save compare the stored row with what the user saw, and skip
        // quantities that were not altered.
        line.row = rowAsShown(QStringLiteral("tblProcessInventory"), row.at(6).toLongLong());
        out.append(line);
    }
    return out;
}

void ProcessInventoryStore::saveImpact(qint64 rowId, const QList<QPair<QString, QVariant>> &fields,
                                       const QList<StockEntry> &entries, const QString &caption,
                                       const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // The process row comes first: its check against the shown record then runs before any stock
    // is touched, and saveEntries reads the name this leaves in the row.
    ProcessMeasureStore::saveProcessFields(rowId, fields, caption, shown);
    saveEntries(db, rowId, entries);
    transaction.commit();
}

qint64 ProcessInventoryStore::addImpact(const QString &name, const QList<QPair<QString, QVariant>> &fields,
                                        const QList<StockEntry> &entries, const QString &caption)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // The process has to exist before its stock, because saveEntries looks it up by the new row
    // id.
    const qint64 row = ProcessMeasureStore::addProcess(name, fields, caption);
    saveEntries(db, row, entries);
    transaction.commit();
    return row;
}

bool ProcessInventoryStore::hasStock(const QString &process, const QString &resource)
{
    // The session is tested first, so no query is made without an open model; the answer is then
    // false.
    return session().isOpen() && stockRow(process, resource) != 0;
}

void ProcessInventoryStore::deleteStock(const QString &process, const QString &resource)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Removes one row, the one with the lowest id for the pair. When the pair is not on file the
    // id is 0, which matches none of the ids the database hands out, so nothing is deleted.
    db.exec(QStringLiteral("DELETE FROM tblProcessInventory WHERE _rowid_ = ?"), {stockRow(process, resource)});
    transaction.commit();
}

} // namespace zerv
