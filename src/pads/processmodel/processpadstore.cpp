/*
 * Answers questions about the open model by running SELECTs on the session's database and turning
 * the rows into plain structs, sets and hashes. A lookup builds its condition with keyMatch(),
 * binds the trimmed value and passes the statement to a reader such as processRows(), which relies
 * on the column order of the SELECT it goes with. Names compared in memory go through keyOf()
 * instead, so the sets and hashes returned must be probed with keys made the same way. Nothing is
 * written and no rows are kept between calls. Where one record per key is picked, a live row is
 * preferred to one marked "D".
 */
#include "pads/processmodel/processpadstore.h"

#include "kpi/kpistatusimage.h"
#include "model/modelsession.h"
#include "pads/orgchart/orgchartstore.h"
#include "platform/asciilower.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/readerkeys.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"

#include <algorithm>

namespace zerv {

namespace {

// Asked of the session at the time of each query, so no reference to a database outlives the call
// that uses it.
Database &model()
{
    return session().database();
}

QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// A field read straight from the statement as Database::rows() would give it.
QString textAt(const RawQuery &q, int column)
{
    return textOf(q.value(column));
}

std::optional<qint64> numberAt(const RawQuery &q, int column)
{
    return storedNumber(q.value(column));
}

// A key field equal, trimmed, to the trimmed value ?n in any letter case, found through the field's
// index: the rule every seek of the pad's rows keeps.
QString keyMatch(const QString &field, int n)
{
    // With n = 2 the placeholder reads ?2, and that is the number the value must be bound to.
    // Callers pass the value through trimSpaces() first, since the condition expects it trimmed.
    return trimmedKeyCondition(field, QStringLiteral("?%1").arg(n));
}

// Names compare as a reader reads them.
QString keyOf(const QString &text)
{
    return readerKey(text);
}

// A name's reader's key from its stored bytes, decoded only past plain ASCII.
void keyOfUtf8(QString &key, QByteArrayView name)
{
    // Resizing to 0 rather than clearing keeps the buffer, so a loop over many ASCII names can
    // reuse it.
    key.resize(0);
    if (!isPrintableAscii(name)) {
        key = readerKey(QString::fromUtf8(name));
        return;
    }
    // Must give the same key as readerKey(), or a name would be missed in a set built with that.
    // The outer spaces go, letters are folded and runs of spaces shrink in place, so "  Sell
    // Goods " gives "sell goods"; truncate() then drops the leftover tail.
    appendNoCaseKeyOfUtf8(key, spacesCut(name));
    key.truncate(keepOneSpacePerRun(reinterpret_cast<char16_t *>(key.data()), key.size()));
}

// Where each kind's rows live: table, name field, key field (decisions), left and top fields, the
// fields the rows are taken by, and the other field a save seeks a row by.
struct ElementTable
{
    const char *table;
    const char *name;
    // Null where the kind has no such field, as with `other` below. elements() then selects NULL
    // in its place, so the columns after it keep their positions.
    const char *key;
    const char *left;
    const char *top;
    const char *byParent; // the field that holds the top process
    bool byDepartment;    // also by dept_title
    const char *other;
};

// Gives the SQL names for a kind, which elements() and place() share so that a row is read and
// described by the same fields.
const ElementTable &tableOf(PadElement kind)
{
    // Indexed by the enum's value, so the rows must stand in the order of PadElement: KPI is 5 and
    // finds the sixth row, process_kpi. A kind added to the enum needs its row at the same
    // position.
    static const ElementTable tables[] = {
        {"process_customer", "customer", nullptr, "coord_x", "coord_y", "parent_process", false, "process_name"},
        {"tblProcessIT", "Title", nullptr, "coord_x", "coord_y", "parent_process", true, "process_name"},
        // Lane owners keep their top in coordx and their left in coordy; each department its own.
        {"tblSwimLaneOwner", "laneowner", nullptr, "coordy", "coordx", "parent_process", false, "dept_title"},
        {"tblProcessStakeholder", "stakeholder_name", nullptr, "coordx", "coordy", "parent_process", false, nullptr},
        {"tblProcessStore", "storetitle", nullptr, "coordx", "coordy", "parent_process", false, nullptr},
        {"process_kpi", "Name", nullptr, "coord_x", "coord_y", "parent_process", false, "process_name"},
        {"tblprocess_or", "or_title", "or_name", "coord_x", "coord_y", "process_name", false, nullptr},
        {"tblDocumentRegister", "DocumentName", nullptr, "coordx", "coordy", "LinkedTo", false, nullptr},
        {"process_resource", "res_desc", nullptr, "coord_x", "coord_y", "parent_process", false, nullptr},
        {"processsupplier", "supplier", nullptr, "coord_x", "coord_y", "parent_process", true, "process_name"},
    };
    return tables[int(kind)];
}

// The master table and name field of the kinds that have one.
std::optional<std::pair<const char *, const char *>> masterOf(PadElement kind)
{
    switch (kind) {
    case PadElement::Customer:
        return std::pair{"customer", "customer"};
    case PadElement::ISIT:
        return std::pair{"tblISIT", "Title"};
    case PadElement::Stakeholder:
        return std::pair{"stakeholder", "stakeholder_name"};
    case PadElement::Store:
        return std::pair{"tblStore", "storetitle"};
    case PadElement::Resource:
        return std::pair{"resources", "res_desc"};
    // A supplier is itself a department, so its master row is looked for among the departments.
    case PadElement::Supplier:
        return std::pair{"departments", "dept_title"};
    // KPI lands here although hasMaster() says yes for it: its master rows are read by kpis(),
    // with the fields for the status picture, and not by liveMasters().
    default:
        return std::nullopt;
    }
}

// Reads by position from a statement that starts with kProcessColumns; a column added or moved
// there must be followed here.
PadProcessRow processRow(const RawQuery &q)
{
    PadProcessRow row;
    row.rowId = q.integer(0);
    row.name = textAt(q, 1);
    row.parent = textAt(q, 2);
    row.dept = textAt(q, 3);
    row.recstate = textAt(q, 4);
    row.level = textAt(q, 5);
    // Kept as the raw value so that a field not set (null) stays distinct from a stored 0;
    // isDecomposed() treats both as no.
    row.decomposed = q.value(6);
    row.milestone = storedFlag(q.value(7));
    return row;
}

// Runs the statement to its end, so parameters have to be bound before the call.
QList<PadProcessRow> processRows(RawQuery &q)
{
    QList<PadProcessRow> out;
    while (q.step())
        out.append(processRow(q));
    return out;
}

// Stops before FROM so that a use can add dept_title as column 4. The state must stay directly
// before the decomposed flag, because walkProcessNames() finds the second from the position of the
// first.
const char kProcessNameColumns[] = "SELECT _rowid_, process_name, recstate, decomposed";
// The row id settles the order of names that are equal without regard to case, so the list comes
// out the same each time.
const char kProcessNameOrder[] = "ORDER BY process_name COLLATE NOCASE, _rowid_";

// The trailing space lets a WHERE or ORDER BY be joined on directly.
const char kProcessColumns[]
    = "SELECT _rowid_, process_name, parent_process, dept_title, recstate, processlevel, decomposed, flagasmilestone "
      "FROM process ";

// Fills the struct by position: columns 0 to 6 have to follow the member order of
// PadDeptProcessRow, with coord_x as left and coord_y as top.
QList<PadDeptProcessRow> deptProcessRows(RawQuery &q)
{
    QList<PadDeptProcessRow> out;
    while (q.step())
        out.append(
            {q.integer(0), textAt(q, 1), textAt(q, 2), textAt(q, 3), textAt(q, 4), numberAt(q, 5), numberAt(q, 6)});
    return out;
}

const char kDeptProcessColumns[]
    = "SELECT _rowid_, dept_title, parent_process, process_name, recstate, coord_x, coord_y FROM dept_process ";

// Both field names are pasted into the SQL and must be column names of process_relations; the
// process alone is bound. The state of a link is not looked at, and a process linked twice is
// listed twice.
QStringList otherEnds(const QString &field, const QString &other, const QString &process)
{
    QStringList out;
    for (const QVariantList &r : model().rows("SELECT " + other + " FROM process_relations WHERE " + keyMatch(field, 1)
                                                  + " ORDER BY " + field + " COLLATE NOCASE, _rowid_",
                                              {trimSpaces(process)}))
        out.append(textOf(r.at(0)));
    return out;
}

} // namespace

// Reads a yes/no field that may be stored as a number or as a word. Null counts as not set.
bool storedFlag(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return true;
        // Text that is no number converts to 0, so "No" and an empty text are false, while "1" and
        // "-1" are true.
        return t.toDouble() != 0;
    }
    return value.toDouble() != 0;
}

// Folds "not set" into false; code that must tell the two apart has to look at `decomposed`
// itself.
bool PadProcessRow::isDecomposed() const
{
    return storedFlag(decomposed);
}

std::optional<qint64> PadStoredPlace::value(const QString &field) const
{
    for (const Field &f : fields) {
        // Rows with fewer than four place fields leave the remaining slots with a null name, which
        // are passed over. The name is compared with its case, so "CoordX" does not find
        // "coord_x".
        if (f.name && QLatin1String(f.name) == field)
            return f.value;
    }
    return std::nullopt;
}

// Fills two of the four slots under the table's own column names, since value() is asked by those
// names.
PadStoredPlace PadDeptProcessRow::place() const
{
    return {{{{"coord_x", left}, {"coord_y", top}}}};
}

PadStoredPlace PadLaneRow::place() const
{
    return {{{{"startx", startX}, {"starty", startY}, {"endx", endX}, {"endy", endY}}}};
}

PadStoredPlace PadNoteRow::place() const
{
    return {{{{"coordx", left}, {"coordy", top}, {"TextWidth", width}, {"TextHeight", height}}}};
}

bool ProcessPadStore::hasRows(const QString &table)
{
    // The table test comes first and cuts the expression short, so a model without the table gives
    // false instead of a failing query. EXISTS stops at the first row rather than counting them.
    return model().hasTable(table) && model().scalar("SELECT EXISTS(SELECT 1 FROM \"" + table + "\")").toBool();
}

QList<PadDeptProcessRow> ProcessPadStore::deptProcesses(const QString &dept, const QString &top)
{
    RawQuery q(model(), kDeptProcessColumns + QStringLiteral("WHERE ") + keyMatch("dept_title", 1) + " AND "
                            + keyMatch("parent_process", 2) + " ORDER BY _rowid_");
    q.bindText(1, trimSpaces(dept));
    q.bindText(2, trimSpaces(top));
    return deptProcessRows(q);
}

// Rows of different departments come mixed, in row order; `dept` in each tells which model it
// belongs to.
QList<PadDeptProcessRow> ProcessPadStore::deptProcessesByParent(const QString &top)
{
    RawQuery q(model(),
               kDeptProcessColumns + QStringLiteral("WHERE ") + keyMatch("parent_process", 1) + " ORDER BY _rowid_");
    q.bindText(1, trimSpaces(top));
    return deptProcessRows(q);
}

QList<PadProcessRow> ProcessPadStore::processes()
{
    RawQuery q(model(), kProcessColumns + QStringLiteral("ORDER BY process_name COLLATE NOCASE, _rowid_"));
    return processRows(q);
}

// Hands over one PadProcessName that is refilled for each row, so a callback that wants to keep a
// row must copy it. Without withDept the `dept` stays null and a faster route over the name index
// is taken; both routes must report the same flags.
void ProcessPadStore::walkProcessNames(bool withDept, const std::function<void(const PadProcessName &)> &each)
{
    // `state` is the column of recstate; the decomposed flag is read from the column after it.
    const auto judge = [](PadProcessName &row, const RawQuery &q, int state) {
        row.deleted = textAt(q, state) == QLatin1String("D");
        // The struct is reused from row to row: without the reset, a null flag would show the
        // value of the row before.
        row.decomposed.reset();
        if (!q.isNull(state + 1))
            row.decomposed = storedFlag(q.value(state + 1));
    };
    PadProcessName row;
    if (withDept) {
        RawQuery q(model(), kProcessNameColumns + QStringLiteral(", dept_title FROM process ") + kProcessNameOrder);
        while (q.step()) {
            row.name = textAt(q, 1);
            row.breaksLine = row.name.contains(u'\n') || row.name.contains(QChar::LineSeparator);
            judge(row, q, 2);
            row.dept = textAt(q, 4);
            each(row);
        }
        return;
    }
    // Most processes are live and not decomposed: the others are found by one pass over the table
    // (the states searched apart, through their index), and the names are read off their index alone.
    QHash<qint64, PadProcessName> others;
    // IS NOT 0 is also true for NULL, where <> 0 would drop the row, so processes with no flag set
    // are caught too. A row that meets both halves comes twice, and the second pass just sets the
    // same entry to the same values.
    RawQuery odd(model(), kProcessNameColumns + QStringLiteral(" FROM process WHERE decomposed IS NOT 0 UNION ALL ")
                              + kProcessNameColumns + QStringLiteral(" FROM process WHERE ")
                              + keyRange(QStringLiteral("recstate"), QStringLiteral("'D'"))
                              + QStringLiteral(" AND recstate = 'D'"));
    while (odd.step())
        judge(others[odd.integer(0)], odd, 2);
    RawQuery q(model(), QStringLiteral("SELECT _rowid_, process_name FROM process ") + kProcessNameOrder);
    while (q.step()) {
        // Three outcomes for the flag: a row not in `others` is a plain false, one found there
        // with a null field stays none, and otherwise it has the value judge() read.
        const auto it = others.constFind(q.integer(0));
        row.deleted = it != others.constEnd() && it->deleted;
        row.decomposed = it != others.constEnd() ? it->decomposed : std::optional<bool>(false);
        // The type is asked for before the bytes are read, because in SQLite reading a value in
        // another form may convert it and leave its type undefined.
        const bool text = q.isText(1);
        const QByteArrayView name = q.bytes(1);
        row.breaksLine = breaksLine(name);
        row.name = text ? QString::fromUtf8(name) : q.textOrNull(1);
        each(row);
    }
}

// Goes once through the whole catalogue and compares keys in memory, so the cost depends on the
// size of the table and hardly on the number of keys. A key with no process is simply absent from
// the result.
QHash<QString, PadProcessRow> ProcessPadStore::processesByKey(const QSet<QString> &keys)
{
    QHash<QString, PadProcessRow> out;
    if (keys.isEmpty())
        return out;
    RawQuery q(model(), kProcessColumns + QStringLiteral("ORDER BY process_name COLLATE NOCASE, _rowid_"));
    QString key;
    while (q.step()) {
        // Most of the catalogue is not asked for: its rows are passed over without decoding them.
        keyOfUtf8(key, q.bytes(1));
        if (!keys.contains(key))
            continue;
        // Spellings of one key that differ in inner spaces sort apart, so its rows need not arrive
        // in row order; that is why the row ids go to replaces() as well as the two states. A full
        // row is decoded only once it is known to be kept.
        const auto it = out.constFind(key);
        // One record per key: the live row wins (rows come in row order within a name).
        if (it == out.constEnd()
            || foundrow::replaces(trimSpaces(it->recstate) == QLatin1String("D"), it->rowId,
                                  spacesCut(q.bytes(4)) == QByteArrayView("D"), q.integer(0)))
            out.insert(key, processRow(q));
    }
    return out;
}

// A row marked "D" is still returned when no live one has the name, so a caller that needs a live
// process must look at recstate.
std::optional<PadProcessRow> ProcessPadStore::process(const QString &name)
{
    // One record per key: a live row wins over one marked "D".
    RawQuery q(model(), kProcessColumns + QStringLiteral("WHERE ") + keyMatch("process_name", 1) + " ORDER BY "
                            + foundrow::liveFirst() + " LIMIT 1");
    q.bindText(1, trimSpaces(name));
    if (!q.step())
        return std::nullopt;
    return processRow(q);
}

// StartDate is sorted as stored, and SQLite puts nulls first, so children without a start lead the
// list, in row order among themselves. Rows marked "D" are included.
QList<PadProcessRow> ProcessPadStore::childrenInDateOrder(const QString &top)
{
    RawQuery q(model(), kProcessColumns + QStringLiteral("WHERE ") + keyMatch("parent_process", 1)
                            + " ORDER BY StartDate, _rowid_");
    q.bindText(1, trimSpaces(top));
    return processRows(q);
}

QList<PadElementRow> ProcessPadStore::elements(PadElement kind, const QString &dept, const QString &top)
{
    // For a lane owner the finished statement reads: SELECT _rowid_, laneowner, NULL, recstate,
    // coordy, coordx, dept_title FROM tblSwimLaneOwner. Whatever the kind, left is column 4 and
    // top column 5, which is what lets one loop read them all.
    const ElementTable &t = tableOf(kind);
    QString where = QStringLiteral("WHERE ") + keyMatch(QString::fromLatin1(t.byParent), 1);
    if (t.byDepartment)
        where += QStringLiteral(" AND ") + keyMatch(QStringLiteral("dept_title"), 2);
    const QString key = t.key ? QString::fromLatin1(t.key) : QStringLiteral("NULL");
    const QString other = t.other ? QString::fromLatin1(t.other) : QStringLiteral("NULL");
    RawQuery q(model(), QStringLiteral("SELECT _rowid_, %1, %2, recstate, %3, %4, %5 FROM %6 %7 ORDER BY _rowid_")
                            .arg(QString::fromLatin1(t.name), key, QString::fromLatin1(t.left),
                                 QString::fromLatin1(t.top), other, QString::fromLatin1(t.table), where));
    q.bindText(1, trimSpaces(top));
    // The statement has a ?2 only for kinds taken by department; for the others `dept` has no
    // effect.
    if (t.byDepartment)
        q.bindText(2, trimSpaces(dept));
    QList<PadElementRow> out;
    while (q.step())
        out.append({q.integer(0), textAt(q, 1), t.key ? textAt(q, 2) : QString(), textAt(q, 3), numberAt(q, 4),
                    numberAt(q, 5), t.other ? textAt(q, 6) : QString()});
    return out;
}

PadStoredPlace ProcessPadStore::place(PadElement kind, const PadElementRow &row)
{
    const ElementTable &t = tableOf(kind);
    // The names are string literals from the static table, so the place may outlive the row it was
    // made from. For a lane owner the left value goes under coordy.
    return {{{{t.left, row.left}, {t.top, row.top}}}};
}

bool ProcessPadStore::hasMaster(PadElement kind)
{
    return masterOf(kind).has_value() || kind == PadElement::KPI;
}

QHash<QString, QString> ProcessPadStore::liveMasters(PadElement kind)
{
    QHash<QString, QString> out;
    const auto master = masterOf(kind);
    if (!master)
        return out;
    // A comparison with NULL is not true in SQL, so without the IS NULL test rows that have no
    // state would be lost; here they count as live.
    RawQuery q(model(), QStringLiteral("SELECT %1 FROM %2 WHERE recstate IS NULL OR recstate <> 'D'")
                            .arg(QString::fromLatin1(master->second), QString::fromLatin1(master->first)));
    while (q.step()) {
        const QString name = textAt(q, 0);
        // If two live rows share a key, the one read later replaces the earlier.
        out.insert(keyOf(name), name);
    }
    return out;
}

// Must name the same kinds as the switch in liveDerived(). An empty set from there can mean either
// that nothing is live or that the kind has no such check, and this tells which.
bool ProcessPadStore::hasDerived(PadElement kind)
{
    return kind == PadElement::Resource || kind == PadElement::Customer || kind == PadElement::Supplier
           || kind == PadElement::Document;
}

QSet<QString> ProcessPadStore::liveDerived(PadElement kind, const QString &dept)
{
    QString sql;
    bool byDept = true; // the document list is the model's, not a department's
    switch (kind) {
    case PadElement::Resource:
        sql = QStringLiteral("SELECT res_desc FROM dept_resource WHERE %1 AND ").arg(keyMatch("dept_title", 1));
        break;
    case PadElement::Customer:
        sql = QStringLiteral("SELECT customer FROM dept_customer WHERE %1 AND ").arg(keyMatch("dept_title", 1));
        break;
    case PadElement::Supplier:
        // The department stands at the receiving end of the link and the supplier at its source,
        // hence the match on dest_entity.
        sql = QStringLiteral("SELECT source_entity FROM tblorganisationstructure WHERE %1 AND ")
                  .arg(keyMatch("dest_entity", 1));
        break;
    case PadElement::Document:
        sql = QStringLiteral("SELECT DocumentName FROM tblDocumentList WHERE ");
        byDept = false;
        break;
    default:
        return {};
    }
    QSet<QString> out;
    // Each text above ends in "WHERE " or "AND ", so the deleted test completes it. The document
    // query has no placeholder, and so nothing is bound for it.
    RawQuery q(model(), sql + QStringLiteral("NOT ") + QLatin1String(foundrow::kMarkedDeleted));
    if (byDept)
        q.bindText(1, trimSpaces(dept));
    while (q.step())
        out.insert(keyOf(textAt(q, 0)));
    return out;
}

QHash<QString, PadKpiRow> ProcessPadStore::kpis()
{
    QHash<QString, PadKpiRow> out;
    RawQuery q(model(),
               QStringLiteral("SELECT Name, recstate, quadrant, currentstatus, usemyimages, "
                              "upperscoreimage, averagescoreimage, lowerscoreimage FROM kpis ORDER BY _rowid_"));
    while (q.step()) {
        // Kept as the raw value because it serves twice: as the text shown and as the input that
        // picks the status picture.
        const QVariant status = q.value(3);
        PadKpiRow row{textAt(q, 0), textAt(q, 1), textAt(q, 2), textOf(status),
                      KpiStatusPicture(status, q.value(4), q.value(5), q.value(6), q.value(7))};
        const QString key = keyOf(row.name);
        // The query runs in row order, so the two states are enough here and no row ids are
        // passed, unlike in processesByKey().
        const auto it = out.constFind(key);
        // One record per key: a live row wins over one marked "D" (rows come in row order).
        if (it == out.constEnd()
            || foundrow::replaces(trimSpaces(it->recstate) == QLatin1String("D"),
                                  trimSpaces(row.recstate) == QLatin1String("D")))
            out.insert(key, row);
    }
    return out;
}

QList<std::pair<QString, QString>> ProcessPadStore::perspectives()
{
    QList<std::pair<QString, QString>> out;
    for (const QVariantList &r :
         model().rows("SELECT tnname, quadrant_name FROM zervquads ORDER BY tnname COLLATE NOCASE, _rowid_"))
        out.append({textOf(r.at(0)), textOf(r.at(1))});
    return out;
}

QList<PadRelationRow> ProcessPadStore::relations(const QString &top)
{
    // Read straight from the statement: a large model's process holds thousands.
    QList<PadRelationRow> out;
    RawQuery q(model(), "SELECT _rowid_, parent_process, source_entity, dest_entity, recstate, strandcolour "
                        "FROM process_relations WHERE "
                            + keyMatch("parent_process", 1) + " ORDER BY _rowid_");
    q.bindText(1, trimSpaces(top));
    // The parent is the same for nearly every row: kept, not decoded again.
    QByteArray parentBytes;
    QString parent;
    bool first = true;
    while (q.step()) {
        // Without `first`, an empty parent in the first row would equal the still empty buffer and
        // its text would not be read.
        if (first || q.bytes(1) != parentBytes) {
            // Copied, because SQLite's column bytes last only until the next step, and they are
            // compared with the row after.
            parentBytes = q.bytes(1).toByteArray();
            parent = q.text(1);
            first = false;
        }
        out.append({q.integer(0), parent, q.text(2), q.text(3), recordStateText(q.bytes(4)), q.text(5)});
    }
    return out;
}

QSet<QString> ProcessPadStore::documentNames()
{
    QSet<QString> out;
    // Takes in every row whatever its state; liveDerived() for documents is the one that leaves
    // out those marked deleted.
    for (const QVariantList &r : model().rows("SELECT DocumentName FROM tblDocumentList"))
        out.insert(keyOf(textOf(r.at(0))));
    return out;
}

QString ProcessPadStore::registerKey(const QString &linkedTo, const QString &document)
{
    // The line break keeps the two names apart: "a b" with "c" and "a" with "b c" would otherwise
    // run together into similar keys. Look rows up with this function rather than joining the
    // names by hand.
    return keyOf(linkedTo) + QLatin1Char('\n') + keyOf(document);
}

QHash<QString, ProcessPadStore::DocumentRegisterRow> ProcessPadStore::documentRegisterRows(const QString &dept,
                                                                                           const QString &top)
{
    QHash<QString, DocumentRegisterRow> out;
    // No order is asked for, so the row ids are handed to replaces() below along with the states.
    RawQuery q(model(), QStringLiteral("SELECT _rowid_, LinkedTo, DocumentName, isamended, recstate, coordx, coordy "
                                       "FROM tblDocumentRegister WHERE ")
                            + keyMatch("dept_title", 1) + " AND " + keyMatch("parent_process", 2));
    q.bindText(1, trimSpaces(dept));
    q.bindText(2, trimSpaces(top));
    while (q.step()) {
        DocumentRegisterRow row;
        row.rowId = q.integer(0);
        row.amended = storedFlag(q.value(3));
        // A null state differs from "D", so such a row counts as live.
        row.live = trimSpaces(textAt(q, 4)) != QLatin1String("D");
        row.place = {{{{"coordx", numberAt(q, 5)}, {"coordy", numberAt(q, 6)}}}};
        const QString key = registerKey(textAt(q, 1), textAt(q, 2));
        const auto it = out.constFind(key);
        if (it == out.constEnd() || foundrow::replaces(!it->live, it->rowId, !row.live, row.rowId))
            out.insert(key, row);
    }
    return out;
}

QList<PadLaneRow> ProcessPadStore::lanes(const QString &top)
{
    QList<PadLaneRow> out;
    // The state is trimmed here, whereas processRow() and deptProcessRows() keep it as stored.
    // Lanes marked "D" are returned too, for the caller to sort out.
    for (const QVariantList &r : model().rows("SELECT _rowid_, lanestartname, laneendname, startx, starty, endx, endy, "
                                              "recstate FROM tblSwimLane WHERE "
                                                  + keyMatch("parent_process", 1) + " ORDER BY _rowid_",
                                              {trimSpaces(top)}))
        out.append({r.at(0).toLongLong(), textOf(r.at(1)), textOf(r.at(2)), storedNumber(r.at(3)),
                    storedNumber(r.at(4)), storedNumber(r.at(5)), storedNumber(r.at(6)), trimSpaces(textOf(r.at(7)))});
    return out;
}

QList<PadNoteRow> ProcessPadStore::notes(const QString &top)
{
    QList<PadNoteRow> out;
    // Notes are tied to their model by the field `diagram`, not by parent_process as lanes are.
    for (const QVariantList &r : model().rows("SELECT _rowid_, Notes, coordx, coordy, TextWidth, TextHeight "
                                              "FROM diagramnotes WHERE "
                                                  + keyMatch("diagram", 1) + " ORDER BY _rowid_",
                                              {trimSpaces(top)}))
        out.append({r.at(0).toLongLong(), textOf(r.at(1)), storedNumber(r.at(2)), storedNumber(r.at(3)),
                    storedNumber(r.at(4)), storedNumber(r.at(5))});
    return out;
}

// For a link from A to B, linkedFrom(A) lists B and linkedTo(B) lists A.
QStringList ProcessPadStore::linkedFrom(const QString &process)
{
    return otherEnds("source_entity", "dest_entity", process);
}

QStringList ProcessPadStore::linkedTo(const QString &process)
{
    return otherEnds("dest_entity", "source_entity", process);
}

// The lanes' state is not read, so a start name is in the set even if its lane is marked "D".
QSet<QString> ProcessPadStore::laneStartNames(const QString &top)
{
    QSet<QString> out;
    for (const QVariantList &r :
         model().rows("SELECT lanestartname FROM tblSwimLane WHERE " + keyMatch("parent_process", 1), {trimSpaces(top)}))
        out.insert(keyOf(textOf(r.at(0))));
    return out;
}

// In this table process_name holds the top process, just as tableOf() has it for decisions. The
// state is not considered here either.
QSet<QString> ProcessPadStore::decisionKeys(const QString &top)
{
    QSet<QString> out;
    for (const QVariantList &r :
         model().rows("SELECT or_name FROM tblprocess_or WHERE " + keyMatch("process_name", 1), {trimSpaces(top)}))
        out.insert(keyOf(textOf(r.at(0))));
    return out;
}

// A department marked "D" is returned if no live row has the title, and the result carries no
// state to show it.
std::optional<PadDepartmentRow> ProcessPadStore::department(const QString &title)
{
    const QList<QVariantList> rows
        = model().rows("SELECT dept_title, intentwide, intentheight, forecolour, backcolour FROM departments WHERE "
                           + keyMatch("dept_title", 1) + " ORDER BY " + foundrow::liveFirst() + " LIMIT 1",
                       {trimSpaces(title)});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    return PadDepartmentRow{textOf(r.at(0)), storedNumber(r.at(1)), storedNumber(r.at(2)), storedNumber(r.at(3)),
                            storedNumber(r.at(4))};
}

// Builds one query from the category's line in the table: the link rows of the top process,
// narrowed by an EXISTS on the master table where there is one.
QStringList ProcessPadStore::treeChildren(const QString &category, const QString &top)
{
    struct Category
    {
        // The link table, its field for the top process and its name field, then the master table
        // and its name field; the last two are null when there is no master to check.
        const char *text, *table, *key, *name, *master, *masterKey;
    };
    static const Category categories[] = {
        {"Customers", "process_customer", "parent_process", "customer", "customer", "customer"},
        {"Documents", "tblDocumentList", "LinkedTo", "DocumentName", nullptr, nullptr},
        {"KPIs", "process_kpi", "parent_process", "Name", "kpis", "Name"},
        {"Stakeholders", "tblProcessStakeholder", "parent_process", "stakeholder_name", "stakeholder",
         "stakeholder_name"},
        {"Processes", "process", "parent_process", "process_name", nullptr, nullptr},
        {"Resources", "process_resource", "parent_process", "res_desc", "resources", "res_desc"},
    };
    const Category *c = nullptr;
    for (const Category &each : categories) {
        if (category == QLatin1String(each.text))
            c = &each;
    }
    if (!c)
        return {};
    const QString table = QString::fromLatin1(c->table);
    const QString name = QString::fromLatin1(c->name);
    // A row without a state is left out here, although liveMasters() takes one as live. The
    // category is bound as ?2 and compared with its case, so under "Resources" a row named
    // "Resources" is dropped but "resources" is kept.
    QString sql = "SELECT l." + name + " FROM " + table + " l WHERE " + keyMatch("l." + QString::fromLatin1(c->key), 1)
                  + " AND l.recstate IS NOT NULL AND trim(l.recstate) <> 'D' AND l." + name + " IS NOT NULL AND trim(l."
                  + name + ") NOT IN ('.', ?2)";
    if (c->master) {
        const QString masterKey = QString::fromLatin1(c->masterKey);
        // The prefixes matter: link and master often name the field alike, and a bare "customer"
        // inside the EXISTS would mean the master's own field, so the test would compare it with
        // itself. A link "acme " finds the master "ACME".
        sql += " AND EXISTS (SELECT 1 FROM " + QString::fromLatin1(c->master) + " m WHERE trim(m." + masterKey
               + ") = trim(l." + name + ") COLLATE NOCASE AND m.recstate IS NOT NULL AND trim(m.recstate) <> 'D')";
    }
    sql += " ORDER BY l._rowid_";
    QStringList names;
    // The list is bound by position, so the top process must come first as ?1 and the category
    // second as ?2.
    for (const QVariantList &r : model().rows(sql, {trimSpaces(top), trimSpaces(category)}))
        names.append(r.at(0).toString());
    return names;
}

} // namespace zerv
