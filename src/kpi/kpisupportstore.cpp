/*
 * Reads and writes the three reference tables that KPIs point to by title rather than by row id.
 * Because the link is the title text, a rename or delete must also rewrite the records that name
 * the old title, inside the same transaction as the change to the entry itself. The write methods
 * share one course: open a transaction, reread the row, check it, carry the title where needed,
 * write, then commit last, so that an exception on the way leaves nothing half done. Box texts
 * reach the tables only after the stored-form functions have turned them into their final values.
 */
#include "kpi/kpisupportstore.h"

#include "forms/fieldbinding.h"
#include "kpi/kpistore.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <functional>

namespace zerv {

namespace {

// The names are spliced into SQL between double quotes, so they have to be the exact table and
// column names; values are bound separately as parameters.
struct TableInfo
{
    QString table;
    QString title;
    QString description;
};

// Periods leave the switch by break and share the final return, which gives the function a result
// on every path.
const TableInfo &info(SupportTable table)
{
    static const TableInfo perspectives{"zervquads", "quadrant_name", "quadrant_desc"};
    static const TableInfo techniques{"techniques", "technique", "Desc"};
    static const TableInfo periods{"series", "series_name", "series_desc"};
    switch (table) {
    case SupportTable::Perspectives:
        return perspectives;
    case SupportTable::Techniques:
        return techniques;
    case SupportTable::Periods:
        break;
    }
    return periods;
}

using kpivalue::isDeletedMark;

// The KPI column that names an entry of the table.
QString kpiColumn(SupportTable table)
{
    // Every value other than Techniques yields "series", so this must not be asked for
    // Perspectives, whose title KPIs hold in "quadrant".
    return table == SupportTable::Techniques ? QStringLiteral("technique") : QStringLiteral("series");
}

// Puts `to` into the column of every row of the table (rows marked "D" too) that names `from`:
// trimmed, letter case ignored, as the titles' index matches them.
void carryTitle(Database &db, const QString &table, const QString &column, const QString &from, const QString &to)
{
    // Only the column side is trimmed in the comparison, so `from` has to arrive trimmed: "
    // Monthly" would never match. The parameters are bound in the order of the question marks, the
    // new title before the old one.
    db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE trim(\"%2\") = ? COLLATE NOCASE").arg(table, column),
            {to, from});
}
// Name, recstate, perspective rows as a list shows them: named, neither "?" nor blank, with a
// record state other than "D".
QList<ListedRecord> listed(const QList<QVariantList> &rows, bool trimName,
                           const std::function<bool(const QVariant &)> &take)
{
    // The rows must carry name, record state and perspective in that order, because they are read
    // by position. The order of the query is kept.
    QList<ListedRecord> out;
    for (const QVariantList &row : rows) {
        const QVariant name = row.at(0);
        const QVariant state = row.at(1);
        // A row without a record state counts as not live here, whereas rowOrder keeps a period
        // whose state is Null.
        if (kpivalue::isNull(name) || kpivalue::isNull(state) || isDeletedMark(state) || !take(row.at(2)))
            continue;
        const QString trimmed = trimSpaces(name.toString());
        if (trimmed.isEmpty() || trimmed == QLatin1String("?"))
            continue;
        // The trimmed name serves the tests above in either case, but it reaches the result only
        // when trimName is set; otherwise the name keeps its stored blanks.
        out.append({trimName ? trimmed : name.toString(), row.at(2)});
    }
    return out;
}

QList<ListedRecord> byPerspective(const QString &table, const QString &nameColumn, const QString &title)
{
    const QString wanted = trimSpaces(title);
    // A blank title lists nothing and spares the query; otherwise it would gather the records
    // whose perspective is an empty text.
    if (wanted.isEmpty())
        return {};
    // The perspective index finds the rows; the title is then compared exactly.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT \"%2\", recstate, quadrant FROM \"%1\" WHERE quadrant = ? COLLATE NOCASE "
                       "ORDER BY quadrant COLLATE NOCASE, _rowid_")
            .arg(table, nameColumn),
        {wanted});
    // For the title "Finance" the query also finds a row holding "finance", and this test drops it
    // again.
    return listed(rows, true, [&](const QVariant &q) { return trimSpaces(q.toString()) == wanted; });
}

SupportEntry entryFrom(qint64 rowId, const QVariantList &row)
{
    // The positions follow the column list of the SELECT in read: title, description, bitmap.
    SupportEntry e;
    e.rowId = rowId;
    e.title = row.value(0);
    e.description = row.value(1);
    e.bitmap = row.value(2);
    return e;
}

SupportEntry requireEntry(SupportTable table, qint64 rowId)
{
    // Turns a missing row into an exception. The write methods call it after opening their
    // transaction, so the entry they check and the row they then change are seen within the same
    // transaction.
    const std::optional<SupportEntry> e = KpiSupportStore::read(table, rowId);
    if (!e)
        throw DbError(QStringLiteral("The record is no longer in the model: another user has removed it."),
                      DbError::NoCurrentRow);
    return *e;
}

// Whether a save with this title box writes a title over held, the title as the file holds it: an
// entry without one takes the box, and an untouched box keeps it (RenamesRecord).
bool retitles(SupportTable table, const QVariant &held, const std::optional<QString> &box)
{
    // The order of the tests matters: without a box there is nothing to dereference, and a Null
    // title is settled before it would be turned into an empty string for RenamesRecord.
    return box
           && (kpivalue::isNull(held)
               || RenamesRecord(held.toString(), *box, KpiSupportStore::storedTitle(table, *box)));
}

} // namespace

QList<qint64> KpiSupportStore::rowOrder(SupportTable table)
{
    // The row id ends each ORDER BY so that equal titles keep a steady order. For periods the test
    // for Null is needed because in SQL a comparison with Null is not true, and such rows would
    // drop out.
    QString sql;
    if (table == SupportTable::Perspectives)
        sql = QStringLiteral("SELECT _rowid_ FROM zervquads ORDER BY _rowid_");
    else if (table == SupportTable::Techniques)
        sql = QStringLiteral("SELECT _rowid_ FROM techniques ORDER BY technique COLLATE NOCASE, _rowid_");
    else // a period marked deleted elsewhere is stepped over
        sql = QStringLiteral("SELECT _rowid_ FROM series WHERE recstate IS NULL OR trim(recstate) <> 'D' "
                             "ORDER BY series_name COLLATE NOCASE, _rowid_");
    QList<qint64> out;
    for (const QVariantList &row : session().database().rows(sql))
        out.append(row.at(0).toLongLong());
    return out;
}

int KpiSupportStore::rowCount(SupportTable table)
{
    // Counts the rows whatever their state, so for periods the number can exceed the length of
    // rowOrder, which leaves out those marked "D".
    return session().database().scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(info(table).table)).toInt();
}

std::optional<SupportEntry> KpiSupportStore::read(SupportTable table, qint64 rowId)
{
    const TableInfo &t = info(table);
    // Only perspectives have a bitmap column to read. Selecting a literal NULL for the others
    // keeps three columns in each result, so entryFrom can serve all tables.
    const QString bitmap = table == SupportTable::Perspectives ? QStringLiteral("bitmappath") : QStringLiteral("NULL");
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral("SELECT \"%2\", \"%3\", %4 FROM \"%1\" WHERE _rowid_ = ?")
                                        .arg(t.table, t.title, t.description, bitmap),
                                    {rowId});
    if (rows.isEmpty())
        return std::nullopt;
    return entryFrom(rowId, rows.first());
}

QString KpiSupportStore::storedTitle(SupportTable table, const QString &box)
{
    // The test comes before trimming, so only a truly empty box gets the placeholder; a box of
    // blanks goes on and ends as an empty text.
    if (box.isEmpty())
        return QStringLiteral("No Title!");
    // Trimming precedes the cut, so leading blanks do not use up the width. As a perspective,
    // "Customer Focus" becomes "Customer F", its first 10 characters; as a technique, with 30
    // allowed, it stays whole.
    const int width = table == SupportTable::Perspectives ? PerspectiveTitleWidth : ReferenceTitleWidth;
    return cutTo(trimSpaces(foldKeySpaces(box)), width);
}

QString KpiSupportStore::storedDescription(const QString &box)
{
    return box.isEmpty() ? QStringLiteral("No Description!") : trimSpaces(box);
}

// Tests the title as it would be stored, not as typed. The perspectives "Customer Focus" and
// "Customer Future" are both cut to "Customer F", so the second is refused as a duplicate although
// the typed texts differ.
QString KpiSupportStore::titleRefusal(SupportTable table, qint64 rowId, const QString &box)
{
    const TableInfo &t = info(table);
    const QString wanted = storedTitle(table, box);
    // "?" and "." stand for a title a delete took away; blanks name nothing.
    if (const QString why = keyRefusal(wanted); !why.isEmpty())
        return why;
    return keyHolders(t.table, t.title, wanted, rowId).isEmpty() ? QString() : refusalDuplicate();
}

void KpiSupportStore::savePerspective(qint64 rowId, const std::optional<QString> &titleBox,
                                      const std::optional<QString> &descriptionBox,
                                      const std::optional<QString> &bitmapPath,
                                      const std::optional<SupportEntry> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const SupportEntry entry = requireEntry(SupportTable::Perspectives, rowId);
    // The comparison covers row id, title, description and bitmap, so a change to any one of them
    // stops the save, even one to a field this save would not write.
    if (shown && entry != *shown)
        throwChangedSinceShown();
    // The refusal is asked only when the title is really to be written, so an entry whose stored
    // title would be refused today can still have its description or bitmap saved.
    if (retitles(SupportTable::Perspectives, entry.title, titleBox)) {
        if (const QString why = titleRefusal(SupportTable::Perspectives, rowId, *titleBox); !why.isEmpty())
            throw DbError(why);
        const QString title = storedTitle(SupportTable::Perspectives, *titleBox);
        // KPIs and objectives name the perspective by its title: a new title goes with it.
        if (!kpivalue::isNull(entry.title) && entry.title.toString() != title) {
            const QString old = trimSpaces(entry.title.toString());
            // An entry with a blank old title has no records to carry. Without this test the
            // update would match every row whose perspective is blank and give it the new title.
            if (!old.isEmpty()) {
                for (const char *table : {"objectives", "kpis"})
                    carryTitle(db, QLatin1String(table), QStringLiteral("quadrant"), old, title);
            }
        }
        db.exec(QStringLiteral("UPDATE zervquads SET quadrant_name = ? WHERE _rowid_ = ?"), {title, rowId});
    }
    // A missing box and an empty one differ: the first leaves the description alone, the second
    // stores "No Description!".
    if (descriptionBox)
        db.exec(QStringLiteral("UPDATE zervquads SET quadrant_desc = ? WHERE _rowid_ = ?"),
                {storedDescription(*descriptionBox), rowId});
    // The path has no placeholder, so an emptied box stores an empty text.
    if (bitmapPath)
        db.exec(QStringLiteral("UPDATE zervquads SET bitmappath = ? WHERE _rowid_ = ?"),
                {trimSpaces(*bitmapPath), rowId});
    transaction.commit();
}

// Row id 0 takes the insert path and returns early; any other id goes through the checks first and
// then updates only what was handed in. The returned id is the new row's or the one passed.
qint64 KpiSupportStore::saveEntry(SupportTable table, qint64 rowId, const std::optional<QString> &titleBox,
                                  const std::optional<QString> &descriptionBox,
                                  const std::optional<SupportEntry> &shown)
{
    // An assertion is checked in debug builds only, so callers must keep the rule themselves:
    // kpiColumn and the INSERT statements below know just techniques and periods.
    Q_ASSERT(table != SupportTable::Perspectives);
    const TableInfo &t = info(table);
    const bool periods = table == SupportTable::Periods;
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    if (rowId != 0) {
        const SupportEntry entry = requireEntry(table, rowId);
        if (shown && entry != *shown)
            throwChangedSinceShown();
        // SupportEntry does not carry the record state, so it takes a query of its own. Techniques
        // are inserted and read without one and skip this test.
        if (periods
            && isDeletedMark(db.scalar(QStringLiteral("SELECT recstate FROM series WHERE _rowid_ = ?"), {rowId})))
            throw DbError(QStringLiteral("This period is marked as deleted. Restore it before you change it."));
    }
    // A missing title box is treated as an empty one and passes through the same refusal as a
    // typed title. Row id 0 tells titleRefusal that no row holds the title yet.
    if (rowId == 0) {
        const QString title = titleBox.value_or(QString());
        if (const QString why = titleRefusal(table, 0, title); !why.isEmpty())
            throw DbError(why);
        db.exec(periods ? QStringLiteral("INSERT INTO series (series_name, series_desc, recstate) VALUES (?, ?, 'A')")
                        : QStringLiteral("INSERT INTO techniques (technique, \"Desc\") VALUES (?, ?)"),
                {storedTitle(table, title), storedDescription(descriptionBox.value_or(QString()))});
        // SQLite keeps this id for the connection and replaces it at the next insert, so it is
        // read directly after the INSERT.
        rowId = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        transaction.commit();
        return rowId;
    }
    // The title is fetched only when a box was given; otherwise retitles returns false before it
    // looks at the value.
    const QVariant old
        = titleBox
              ? db.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE _rowid_ = ?").arg(t.title, t.table), {rowId})
              : QVariant();
    // Works as in savePerspective, blank old titles included, but only KPIs are updated, because
    // objectives are not linked to techniques or periods here.
    if (retitles(table, old, titleBox)) {
        if (const QString why = titleRefusal(table, rowId, *titleBox); !why.isEmpty())
            throw DbError(why);
        const QString title = storedTitle(table, *titleBox);
        // The KPIs name the entry by its title: a new title goes with it.
        if (!kpivalue::isNull(old) && old.toString() != title && !trimSpaces(old.toString()).isEmpty())
            carryTitle(db, QStringLiteral("kpis"), kpiColumn(table), trimSpaces(old.toString()), title);
        db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE _rowid_ = ?").arg(t.table, t.title), {title, rowId});
    }
    if (descriptionBox)
        db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE _rowid_ = ?").arg(t.table, t.description),
                {storedDescription(*descriptionBox), rowId});
    // Applies to every save of an existing period, also when both boxes were left out, and turns a
    // state of "A" into "E" as well.
    if (periods)
        db.exec(QStringLiteral("UPDATE series SET recstate = 'E' WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
    return rowId;
}

// The entry is read before anything is removed, since its title is what finds the KPIs to change.
// Both updates are committed together, so no KPI is left naming a row that has gone.
void KpiSupportStore::deleteEntry(SupportTable table, qint64 rowId)
{
    Q_ASSERT(table != SupportTable::Perspectives);
    const TableInfo &t = info(table);
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const SupportEntry entry = requireEntry(table, rowId);
    // With a Null title there is no text by which a KPI could name the entry, so only the row is
    // removed.
    if (!kpivalue::isNull(entry.title))
        carryTitle(db, QStringLiteral("kpis"), kpiColumn(table), trimSpaces(entry.title.toString()),
                   QStringLiteral("?"));
    // The row is physically removed, not marked "D" as a deleted period may be elsewhere.
    db.exec(QStringLiteral("DELETE FROM \"%1\" WHERE _rowid_ = ?").arg(t.table), {rowId});
    transaction.commit();
}

QList<ListedRecord> KpiSupportStore::perspectiveKpis(const QString &title)
{
    return byPerspective(QStringLiteral("kpis"), QStringLiteral("Name"), title);
}

QList<ListedRecord> KpiSupportStore::perspectiveObjectives(const QString &title)
{
    return byPerspective(QStringLiteral("objectives"), QStringLiteral("objective_name"), title);
}

QList<ListedRecord> KpiSupportStore::entryKpis(SupportTable table, const QString &title)
{
    // Letter case ignored, as the titles' index compares them; blanks count.
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT Name, recstate, quadrant FROM kpis WHERE \"%1\" = ? COLLATE NOCASE "
                                        "ORDER BY Name COLLATE NOCASE, _rowid_")
                                        .arg(kpiColumn(table)),
                                    {title});
    // The query has already picked the rows by title, so the filter accepts them all and only the
    // tests on name and state remain. Names are not trimmed here, unlike in the perspective lists.
    QList<ListedRecord> out = listed(rows, false, [](const QVariant &) { return true; });
    // Only a Null perspective is replaced; an empty text stays as stored.
    for (ListedRecord &r : out) {
        if (kpivalue::isNull(r.perspective))
            r.perspective = QStringLiteral("?");
    }
    return out;
}

} // namespace zerv
