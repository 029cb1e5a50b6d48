/*
 * Reads the organisation model's tables into plain row structs, and reads and saves the notes of a
 * single informal link. A chart read builds its SQL, runs it on the session's database and copies
 * the columns by position, so a SELECT list and the code that reads it must keep the same order.
 * Link tables pass through linkRows and placed symbols through placedRows, while departments and
 * childrenOf read their own columns. Rows marked deleted are mostly handed on with their recstate
 * for the caller to judge. For notes, the record that read returned goes back into save, which
 * checks it before writing.
 */
#include "pads/orgchart/orgchartstore.h"

#include "forms/fieldbinding.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <cmath>

namespace zerv {

namespace {

QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

bool flagOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
               || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || t.toDouble() != 0;
    }
    return value.toDouble() != 0;
}

// Read straight from the statement: a drawing reads thousands of these.
QList<OrgLinkRow> linkRows(Database &db, const QString &sql, const QString &param = QString())
{
    QList<OrgLinkRow> result;
    RawQuery q(db, sql);
    // A null param means the statement has no placeholder. An empty but non-null text is still
    // bound, and is then compared as an empty text.
    if (!param.isNull())
        q.bindText(1, param);
    while (q.step())
        result.append({q.value(0).toLongLong(), q.textOrNull(1), q.textOrNull(2), q.textOrNull(3)});
    return result;
}

// Columns: row key, text, recstate, left, top, width, height, fore colour, back colour.
QList<OrgPlacedRow> placedRows(Database &db, const QString &sql)
{
    QList<OrgPlacedRow> result;
    const QList<QVariantList> rows = db.rows(sql);
    result.reserve(rows.size());
    // Tables that lack one of the nine columns select NULL in its place, which arrives here as a
    // null text or an empty number.
    for (const QVariantList &r : rows) {
        OrgPlacedRow row;
        row.rowId = r.at(0).toLongLong();
        row.text = textOf(r.at(1));
        row.recstate = textOf(r.at(2));
        row.left = storedNumber(r.at(3));
        row.top = storedNumber(r.at(4));
        row.width = storedNumber(r.at(5));
        row.height = storedNumber(r.at(6));
        row.foreColour = storedNumber(r.at(7));
        row.backColour = storedNumber(r.at(8));
        result.append(row);
    }
    return result;
}

} // namespace

std::optional<qint64> storedNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The limit lies just below 2^53 (about 9.007e15), up to which a double holds whole numbers
    // exactly, and it keeps llround well inside the range of qint64. Text that is no number,
    // infinity and NaN also end here.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    // Rounds to the nearest whole number, halves away from zero: 12.5 gives 13 and -12.5 gives
    // -13.
    return qint64(std::llround(number));
}

Database &OrgChartStore::model()
{
    return session().database();
}

QList<OrgDepartmentRow> OrgChartStore::departments()
{
    RawQuery q(model(),
               QStringLiteral(
                   "SELECT _rowid_, dept_title, Parent, layer_desc, recstate, intent_loc_x, intent_loc_y, intentwide, "
                   "intentheight, bitmappath, useweblogo, forecolour, backcolour FROM departments ORDER BY _rowid_"));
    QList<OrgDepartmentRow> result;
    // The indexes 0 to 12 follow the SELECT list above; a column added in the middle of it shifts
    // all those after it.
    while (q.step()) {
        OrgDepartmentRow d;
        d.rowId = q.value(0).toLongLong();
        d.title = q.textOrNull(1);
        d.parent = q.textOrNull(2);
        d.layer = q.textOrNull(3);
        d.recstate = q.textOrNull(4);
        d.left = storedNumber(q.value(5));
        d.top = storedNumber(q.value(6));
        d.width = storedNumber(q.value(7));
        d.height = storedNumber(q.value(8));
        d.bitmapPath = q.textOrNull(9);
        d.useWebLogo = flagOf(q.value(10));
        d.foreColour = storedNumber(q.value(11));
        d.backColour = storedNumber(q.value(12));
        result.append(std::move(d));
    }
    return result;
}

// The link rows of a table: two end columns and the record state, in the order given.
QList<OrgLinkRow> OrgChartStore::links(const QString &table, const QString &source, const QString &dest,
                                       const QString &order)
{
    // Table and column names cannot be bound as parameters, so they are put into the text, in
    // quotes; the order goes in bare because it may be a whole list of terms. The callers pass
    // fixed names only. Giving arg() all four at once replaces them in one pass, so a percent sign
    // within one is not expanded again.
    return linkRows(model(), QStringLiteral("SELECT _rowid_, \"%2\", \"%3\", recstate FROM \"%1\" ORDER BY %4")
                                 .arg(table, source, dest, order));
}

QList<OrgLinkRow> OrgChartStore::structureLinks()
{
    return links("tblorganisationstructure", "source_entity", "dest_entity", "_rowid_");
}

QList<OrgLinkRow> OrgChartStore::informalLinks()
{
    return links("internalcomms", "source_entity", "dest_entity",
                 "source_entity COLLATE NOCASE, dest_entity COLLATE NOCASE, _rowid_");
}

QList<OrgLinkRow> OrgChartStore::committeeLinks()
{
    return links("deptcommittee", "committee_title", "dept_title",
                 "committee_title COLLATE NOCASE, dept_title COLLATE NOCASE, _rowid_");
}

QList<OrgLinkRow> OrgChartStore::isitLinks()
{
    return links("tblISITRel", "Source", "Dest", "_rowid_");
}

// Both sides of the comparison are trimmed, so a flow stored as "Sales " is still found for the
// title "Sales".
QList<OrgLinkRow> OrgChartStore::moneyFlowsFrom(const QString &title)
{
    // The budget handle stands on the finance database while that is open.
    RecordHandle &rs = session().rsOrgBudget;
    Database &db = rs.isOpen() && rs.database() ? *rs.database() : model();
    return linkRows(db,
                    QStringLiteral("SELECT _rowid_, donating, receiving, recstate FROM tblOrgBudget "
                                   "WHERE trim(donating) = ? ORDER BY _rowid_"),
                    trimSpaces(title));
}

// Stakeholders and committees share their place, size and colour columns.
QList<OrgPlacedRow> OrgChartStore::boxes(const QString &table, const QString &name)
{
    // The name column serves twice: as the text of the row and as its sort key, with the row id
    // settling equal names.
    return placedRows(model(),
                      QStringLiteral("SELECT _rowid_, \"%2\", recstate, coord_x, coord_y, intWidth, intHeight, "
                                     "forecolour, backcolour FROM \"%1\" ORDER BY \"%2\" COLLATE NOCASE, "
                                     "_rowid_")
                          .arg(table, name));
}

QList<OrgPlacedRow> OrgChartStore::stakeholders()
{
    return boxes("stakeholder", "stakeholder_name");
}

QList<OrgPlacedRow> OrgChartStore::committees()
{
    return boxes("committee", "committee_title");
}

QList<OrgPlacedRow> OrgChartStore::isitSystems()
{
    // The four NULLs fill the places of width, height and the two colours, so that placedRows
    // finds its nine columns; those fields come out empty.
    return placedRows(model(), QStringLiteral("SELECT _rowid_, Title, recstate, coordx, coordy, NULL, NULL, NULL, NULL "
                                              "FROM tblISIT ORDER BY Title COLLATE NOCASE, _rowid_"));
}

QList<OrgPlacedRow> OrgChartStore::textNotes()
{
    // The diagram's name is compared exactly (the column has no collation of its own).
    return placedRows(model(), QStringLiteral("SELECT _rowid_, Notes, NULL, coordx, coordy, TextWidth, TextHeight, "
                                              "NULL, NULL FROM diagramnotes WHERE trim(diagram) = 'Organisation' "
                                              "ORDER BY diagram COLLATE NOCASE, _rowid_"));
}

std::optional<QString> OrgChartStore::headTitle()
{
    const QList<QVariantList> rows = model().rows(QStringLiteral(
        "SELECT dept_title FROM departments WHERE Parent = 'ORGANISATIONAL HEAD' COLLATE NOCASE ORDER BY _rowid_ "
        "LIMIT 1"));
    // An empty result and a null title differ: no matching row gives nullopt, while a row whose
    // title is null gives a null QString inside a filled optional.
    if (rows.isEmpty())
        return std::nullopt;
    return textOf(rows.first().at(0));
}

bool OrgChartStore::hasRows(const QString &table)
{
    // EXISTS stops at the first row it finds, so the cost does not grow with the table.
    return model().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(table)).toInt() != 0;
}

QList<QString> OrgChartStore::childrenOf(const QString &parent)
{
    const QList<QVariantList> rows
        = model().rows(QStringLiteral(
                           "SELECT dest_entity, recstate FROM tblorganisationstructure WHERE trim(source_entity) = ? "
                           "ORDER BY source_entity COLLATE NOCASE, _rowid_"),
                       {trimSpaces(parent)});
    QList<QString> result;
    for (const QVariantList &r : rows) {
        // Rows marked D and rows without a destination are passed over. Repeated destinations are
        // kept, so a child linked twice is listed twice.
        if (trimSpaces(textOf(r.at(1))) == QLatin1String("D") || r.at(0).isNull() || !r.at(0).isValid())
            continue;
        result.append(trimSpaces(r.at(0).toString()));
    }
    return result;
}

namespace {

// The pair's row: a live one before one marked deleted; 0 when there is none.
qint64 pairRow(Database &db, const QString &source, const QString &destination)
{
    // The first sort term is 0 for a live row and 1 for one marked D, so with row 5 marked D and
    // row 9 marked E the answer is 9. The coalesce makes a null recstate count as live. Names are
    // matched without regard to letter case, but are not trimmed.
    return db
        .scalar(QStringLiteral("SELECT _rowid_ FROM internalcomms WHERE source_entity = ? COLLATE NOCASE AND "
                               "dest_entity = ? COLLATE NOCASE ORDER BY (coalesce(trim(recstate), '') = 'D'), "
                               "_rowid_ LIMIT 1"),
                {source, destination})
        .toLongLong();
}

} // namespace

RecordValues InformalLinkNotesStore::read(const QString &source, const QString &destination)
{
    return rowAsShown(QStringLiteral("internalcomms"), pairRow(session().database(), source, destination));
}

void InformalLinkNotesStore::save(const QString &source, const QString &destination, const RecordValues &shown,
                                  const std::optional<QVariant> &notes)
{
    Database &db = session().writableDatabase();
    // Opened before the row is looked up, so that the lookup, the check and the write belong to
    // one transaction.
    Database::Transaction transaction(db);
    const qint64 row = pairRow(db, source, destination);
    // This returns nothing, so a refusal can only leave by an exception, which skips both the
    // write and the commit. It must stay ahead of the updates.
    refuseRowChangedSinceShown(QStringLiteral("internalcomms"), row, shown);
    // Notes that are given but hold null still overwrite the field here; only an absent optional
    // leaves the stored notes alone. Either update sets recstate to E, also on a row that was
    // marked D.
    if (row > 0 && notes) {
        db.exec(QStringLiteral("UPDATE internalcomms SET Notes = ?, recstate = 'E' WHERE _rowid_ = ?"), {*notes, row});
    } else if (row > 0) {
        // With no new notes, only the mark changes.
        db.exec(QStringLiteral("UPDATE internalcomms SET recstate = 'E' WHERE _rowid_ = ?"), {row});
    } else if (notes && notes->isValid()) {
        db.exec(QStringLiteral("INSERT INTO internalcomms (source_entity, dest_entity, Notes, recstate) "
                               "VALUES (?, ?, ?, 'A')"),
                {source, destination, *notes});
    }
    transaction.commit();
}

} // namespace zerv
