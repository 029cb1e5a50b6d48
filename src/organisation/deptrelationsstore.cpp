/*
 * Reads and writes what ties a department to objectives, processes, resources, stakeholders, staff
 * and swim lanes. Rows are not erased: a record state of "D" marks them removed, lists leave such
 * rows out, and adopting an objective again revives its link. Reading goes through the session's
 * database, writing through its writable one inside a transaction. Notes and objective lists carry
 * the row as it was shown, and the save methods hand that back so that a row changed in between is
 * refused. Whole-table variants group everything in one read, where the single-department ones
 * query by key.
 */
#include "organisation/deptrelationsstore.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/foundrow.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QSet>

#include <functional>

namespace zerv {

namespace {

// Longest name written into the link rows that pass their names through cutTo.
constexpr int kNameWidth = 200;

// Covers both a QVariant that holds nothing and one that holds a database Null.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A row the lists show: its record state is set and is not "D".
bool isLive(const QVariant &state)
{
    return !isNull(state) && !trimSpaces(state.toString()).isEmpty()
           && trimSpaces(state.toString()) != QLatin1String("D");
}

// Not the opposite of isLive: a row with a Null or blank state is neither live nor deleted. Lists
// go by isLive, while the writing methods go by isDeleted and so treat such a row as an existing
// link.
bool isDeleted(const QVariant &state)
{
    return !isNull(state) && trimSpaces(state.toString()) == QLatin1String("D");
}

QString trimmed(const QVariant &v)
{
    return isNull(v) ? QString() : trimSpaces(v.toString());
}

Database &db()
{
    return session().database();
}

// The rows of one key in index order (letter case ignored by the index), kept only while their
// trimmed key equals the trimmed key sought, as the walks compare.
QList<QVariantList> rowsOf(const QString &table, const QString &keyColumn, const QString &key, const QString &columns)
{
    // The query matches without regard to letter case and the loop then insists on it: for
    // "Sales", a stored " Sales " stays and "SALES" is dropped. The key column is cut off each
    // row, so the first column asked for is at index 0. Table and column names go straight into
    // the SQL text and must be constants; only the key is bound.
    const QString sought = trimSpaces(key);
    QList<QVariantList> out;
    const QList<QVariantList> rows = db().rows(QStringLiteral("SELECT \"%1\", %2 FROM \"%3\" WHERE trim(\"%1\") = ? "
                                                              "COLLATE NOCASE ORDER BY \"%1\" COLLATE NOCASE, _rowid_")
                                                   .arg(keyColumn, columns, table),
                                               {sought});
    for (const QVariantList &row : rows) {
        if (trimmed(row.at(0)) == sought)
            out.append(row.mid(1));
    }
    return out;
}

// The rows of every key of the table in one read, grouped by trimmed key: each group holds what
// rowsOf answers for that key, in the same order.
QHash<QString, QList<QVariantList>> rowsByKey(const QString &table, const QString &keyColumn, const QString &columns)
{
    // Keys that differ in letter case form separate groups, just as rowsOf tells them apart.
    // Sorting by the untrimmed key and then the row id keeps the order inside a group the same as
    // there.
    QHash<QString, QList<QVariantList>> out;
    const QList<QVariantList> rows = db().rows(
        QStringLiteral("SELECT \"%1\", %2 FROM \"%3\" WHERE \"%1\" IS NOT NULL ORDER BY \"%1\" COLLATE NOCASE, _rowid_")
            .arg(keyColumn, columns, table));
    for (const QVariantList &row : rows)
        out[trimmed(row.at(0))].append(row.mid(1));
    return out;
}

// The row key and state of the link of department and name in the table (the live row first).
struct Link
{
    // Stays 0 for no row; writableLink answers 0 in the same sense, and the save methods then
    // insert.
    qint64 rowId = 0;
    QVariant state;
};

// Letter case and surrounding blanks are ignored for both names. With duplicates the live row
// comes first, so a removed one cannot hide it. A removed link is still returned when it is the
// best match, so callers must look at the state before using it.
std::optional<Link> findLink(Database &d, const QString &table, const QString &deptColumn, const QString &department,
                             const QString &nameColumn, const QString &name)
{
    const QList<QVariantList> rows
        = d.rows(QStringLiteral(
                     "SELECT _rowid_, recstate FROM \"%1\" WHERE trim(\"%2\") = ? COLLATE NOCASE AND trim(\"%3\") = ? "
                     "COLLATE NOCASE ORDER BY %4 LIMIT 1")
                     .arg(table, deptColumn, nameColumn, foundrow::liveFirst()),
                 {trimSpaces(department), trimSpaces(name)});
    if (rows.isEmpty())
        return std::nullopt;
    return Link{rows.first().at(0).toLongLong(), rows.first().at(1)};
}

// The live objective of that title: its stored title and perspective.
std::optional<QVariantList> liveObjective(Database &d, const QString &title)
{
    // The columns come back as name, perspective, state, and objectiveRows relies on the
    // perspective being at index 1.
    const QList<QVariantList> rows
        = d.rows(QStringLiteral(
                     "SELECT objective_name, quadrant, recstate FROM objectives WHERE trim(objective_name) = ? "
                     "COLLATE NOCASE ORDER BY %1")
                     .arg(foundrow::liveFirst()),
                 {trimSpaces(title)});
    for (const QVariantList &row : rows) {
        if (isLive(row.at(2)))
            return row;
    }
    return std::nullopt;
}

// Answers the name in the letter case the table holds, or an empty string when there is none. The
// state is not checked: a live row is preferred, but a removed one is answered if it is the only
// match.
QString storedName(const QString &table, const QString &column, const QString &name)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%1\" = ? COLLATE NOCASE "
                                                  "ORDER BY %3 LIMIT 1")
                                       .arg(column, table, foundrow::liveFirst()),
                                   {name});
    return isNull(v) ? QString() : v.toString();
}

// The type as the department list shows it.
QString listedStatus(const QVariant &stored)
{
    // Null, blank and "?" all become "N/K", and other text is returned untrimmed.
    // saveDeptObjectives calls this again to tell whether the user changed the type, so list and
    // save must share it.
    const QString status = trimmed(stored);
    return status.isEmpty() || status == QLatin1String("?") ? QStringLiteral("N/K") : stored.toString();
}

// The row of a link now, for the check against the row shown: a row marked "D" is refused first,
// with its own message.
qint64 writableLink(const std::optional<Link> &link, const QString &deletedMessage)
{
    // No link at all is not an error: it gives 0, which tells the caller to insert a new row.
    if (link && isDeleted(link->state))
        throw DbError(deletedMessage);
    return link ? link->rowId : 0;
}

// Offered by objectiveTypes when the model supplies no usable types of its own.
const QStringList &defaultTypes()
{
    static const QStringList types = {"Strategic", "Principal", "Functional"};
    return types;
}

} // namespace

// Gives back the title in its stored spelling, or nothing when no department matches. Only the
// title passed in is trimmed, and the row's state affects the order but not whether it is
// answered.
std::optional<QString> DeptRelationsStore::departmentTitle(const QString &title)
{
    const QVariant v = db().scalar(QStringLiteral(
                                       "SELECT dept_title FROM departments WHERE dept_title = ? COLLATE NOCASE "
                                       "ORDER BY %1 LIMIT 1")
                                       .arg(foundrow::liveFirst()),
                                   {trimSpaces(title)});
    if (isNull(v))
        return std::nullopt;
    return v.toString();
}

QHash<QString, QString> DeptRelationsStore::chartParents()
{
    // Only the head and the internal departments draw the chart's hierarchy from their links.
    QSet<QString> heads;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT dept_title, layer_desc, recstate FROM departments"))) {
        const QString layer = trimmed(row.at(1));
        if (isLive(row.at(2))
            && (layer == QLatin1String("ORGANISATIONAL HEAD") || layer == QLatin1String("Internal Dept")))
            heads.insert(trimmed(row.at(0)));
    }
    QHash<QString, QString> out;
    // The first stored link wins, so each department gets a single parent: with Head to Sales
    // stored before Ops to Sales, Sales goes under Head. A link from a department to itself is
    // skipped, as it would make the department its own parent. Titles are compared with letter
    // case here.
    for (const QVariantList &row : db().rows(QStringLiteral(
             "SELECT source_entity, dest_entity, recstate FROM tblorganisationstructure ORDER BY _rowid_"))) {
        const QString source = trimmed(row.at(0));
        const QString dest = trimmed(row.at(1));
        if (isLive(row.at(2)) && !dest.isEmpty() && source != dest && heads.contains(source) && !out.contains(dest))
            out.insert(dest, source);
    }
    return out;
}

namespace {

// objectiveRows reads these by position: state at index 3, row id at index 4. A column added in
// the middle would shift them.
const QString kObjectiveLinkColumns = QStringLiteral(
    "objective_name, objective_status, status_order, recstate, _rowid_");

// The objectives a department's rows of dept_objective list; live: the live objective of a title.
QList<DeptObjectiveRow> objectiveRows(const QList<QVariantList> &rows,
                                      const std::function<std::optional<QVariantList>(const QString &)> &live)
{
    // The lookup of an objective is passed in so that one department can query title by title
    // while the whole table uses a map built beforehand, with the same filtering for both.
    QList<DeptObjectiveRow> out;
    for (const QVariantList &row : rows) {
        const QString name = trimmed(row.at(0));
        if (isNull(row.at(0)) || name.isEmpty() || name == QLatin1String("?") || !isLive(row.at(3)))
            continue;
        const std::optional<QVariantList> objective = live(name);
        if (!objective)
            continue; // a link to an objective no longer held stays in the table, unlisted
        // The perspective comes from the objective and the type from the link. The last member
        // keeps the link row's present values, which a later save compares with the table.
        out.append({row.at(0).toString(), objective->at(1).toString(), listedStatus(row.at(1)),
                    isNull(row.at(2)) ? QStringLiteral("?") : row.at(2).toString(),
                    rowAsShown(QStringLiteral("dept_objective"), row.at(4).toLongLong())});
    }
    return out;
}

} // namespace

QList<DeptObjectiveRow> DeptRelationsStore::deptObjectives(const QString &department)
{
    Database &d = db();
    // Runs one query per listed title, which suits a single department; objectivesByDepartment
    // avoids that for all of them.
    return objectiveRows(rowsOf("dept_objective", "dept_title", department, kObjectiveLinkColumns),
                         [&d](const QString &name) { return liveObjective(d, name); });
}

QHash<QString, QList<DeptObjectiveRow>> DeptRelationsStore::objectivesByDepartment()
{
    // Each live objective by its trimmed title, letter case ignored, the first stored winning.
    QHash<QString, QVariantList> live;
    for (const QVariantList &row :
         db().rows(QStringLiteral("SELECT objective_name, quadrant, recstate FROM objectives ORDER BY _rowid_"))) {
        const QString key = noCaseKey(trimmed(row.at(0)));
        if (!isNull(row.at(0)) && isLive(row.at(2)) && !live.contains(key))
            live.insert(key, row);
    }
    QHash<QString, QList<DeptObjectiveRow>> out;
    // Two table reads serve all departments: the live objectives gathered above and the links
    // grouped here. The lookup below then touches only memory.
    const QHash<QString, QList<QVariantList>> groups = rowsByKey("dept_objective", "dept_title", kObjectiveLinkColumns);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QList<DeptObjectiveRow> rows = objectiveRows(it.value(),
                                                     [&live](const QString &name) -> std::optional<QVariantList> {
                                                         const auto found = live.constFind(noCaseKey(name));
                                                         if (found == live.cend())
                                                             return std::nullopt;
                                                         return *found;
                                                     });
        // A department with nothing to list gets no entry, so a missing key means an empty list.
        if (!rows.isEmpty())
            out.insert(it.key(), std::move(rows));
    }
    return out;
}

QList<AvailableObjective> DeptRelationsStore::availableObjectives()
{
    QList<AvailableObjective> out;
    for (const QVariantList &row : db().rows(QStringLiteral("SELECT objective_name, quadrant, recstate FROM objectives "
                                                            "ORDER BY objective_name COLLATE NOCASE, _rowid_"))) {
        if (isNull(row.at(0)) || row.at(0).toString().isEmpty() || !isLive(row.at(2)))
            continue;
        // A blank perspective is shown as "N/K", while the title keeps its stored form, blanks
        // included.
        out.append({row.at(0).toString(), trimmed(row.at(1)).isEmpty() ? QStringLiteral("N/K") : row.at(1).toString()});
    }
    return out;
}

QStringList DeptRelationsStore::objectiveTypes()
{
    QStringList types;
    try {
        for (const QVariantList &row : db().rows(QStringLiteral(
                 "SELECT objectivetype FROM objectivetype ORDER BY objectivetype COLLATE NOCASE, _rowid_"))) {
            const QString type = trimmed(row.at(0));
            if (!type.isEmpty() && type != QLatin1String("?"))
                types.append(type);
        }
    } catch (const DbError &) {
        // A failed read of the table is not passed on: the default types are offered instead, as
        // they are when the table holds only blanks and "?".
        return types + defaultTypes();
    }
    return types.isEmpty() ? defaultTypes() : types;
}

bool DeptRelationsStore::adoptObjective(const QString &department, const QString &objective)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const std::optional<Link> link = findLink(d, "dept_objective", "dept_title", department, "objective_name",
                                              objective);
    // A live link is left untouched and answers false. Nothing has been written at this point, so
    // leaving without a commit loses nothing. A link with a blank state also counts as existing.
    if (link && !isDeleted(link->state))
        return false;
    if (link) {
        // Adopting again an objective removed earlier takes its link up again.
        d.exec(QStringLiteral("UPDATE dept_objective SET recstate = 'A' WHERE _rowid_ = ?"), {link->rowId});
    } else {
        // Type and order stay empty until the department gives them, whatever the file's defaults.
        d.exec(QStringLiteral("INSERT INTO dept_objective (dept_title, objective_name, objective_status, status_order, "
                              "recstate) VALUES (?, ?, NULL, NULL, 'A')"),
               {trimSpaces(department), cutTo(objective, kNameWidth)});
    }
    transaction.commit();
    return true;
}

QStringList DeptRelationsStore::unknownObjectives(const QList<DeptObjectiveEntry> &entries)
{
    Database &d = db();
    QStringList unknown;
    for (const DeptObjectiveEntry &e : entries) {
        const QString title = trimSpaces(e.objective);
        // Blank entries are passed over, as saveDeptObjectives does with them, so an empty line in
        // the list does not count as unknown.
        if (!title.isEmpty() && !liveObjective(d, title))
            unknown.append(title);
    }
    return unknown;
}

void DeptRelationsStore::saveDeptObjectives(const QString &department, const QList<DeptObjectiveEntry> &entries)
{
    Database &d = session().writableDatabase();
    // Checked for the whole list before the first write, so one unknown title refuses everything.
    // The message names the first of them.
    const QStringList unknown = unknownObjectives(entries);
    if (!unknown.isEmpty())
        throw DbError(QStringLiteral("There is no objective titled \"%1\".").arg(unknown.first()));
    const QString dept = trimSpaces(department);
    // All entries are written in one transaction, so a refusal halfway through does not commit the
    // entries before it.
    Database::Transaction transaction(d);
    for (const DeptObjectiveEntry &e : entries) {
        const QString title = trimSpaces(e.objective);
        if (title.isEmpty())
            continue;
        const std::optional<Link> link = findLink(d, "dept_objective", "dept_title", dept, "objective_name", title);
        // Entries that came from the list carry the row they were shown with; a newly typed one
        // has none and skips the check. The check comes before any write to that link.
        if (e.shown)
            refuseRowChangedSinceShown(QStringLiteral("dept_objective"), link ? link->rowId : 0, e.shown);
        // A type left as the list showed it is not written back.
        const bool typed = !e.shown || e.status != listedStatus(e.shown->value(QStringLiteral("objective_status")));
        // A Null here makes the coalesce in the updates keep the stored type. A type stored as
        // Null is shown as "N/K"; if it comes back as "N/K" it was not typed, so Null is bound and
        // the column stays Null. Emptying the box likewise keeps the old type.
        const QVariant status = !typed || trimSpaces(e.status).isEmpty() ? QVariant() : QVariant(e.status);
        if (link && !isDeleted(link->state)) {
            d.exec(QStringLiteral("UPDATE dept_objective SET objective_status = coalesce(?, objective_status), "
                                  "recstate = 'E' WHERE _rowid_ = ?"),
                   {status, link->rowId});
            // The link was already held, so the department adds no holder and the shared mark need
            // not be looked at.
            continue;
        }
        if (link) {
            // A title typed again after its link was removed adopts it again.
            d.exec(QStringLiteral("UPDATE dept_objective SET objective_status = coalesce(?, objective_status), "
                                  "recstate = 'A' WHERE _rowid_ = ?"),
                   {status, link->rowId});
        } else {
            // The order is not named in this insert, so it takes the table's default, where
            // adoptObjective writes Null explicitly.
            d.exec(QStringLiteral("INSERT INTO dept_objective (dept_title, objective_name, objective_status, recstate) "
                                  "VALUES (?, ?, ?, 'A')"),
                   {dept, cutTo(title, kNameWidth), status});
        }
        // Called inside the open transaction and after the write, so that the count includes the
        // link just added.
        markObjectiveShared(title);
    }
    transaction.commit();
}

bool DeptRelationsStore::removeObjective(const QString &department, const QString &objective)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const std::optional<Link> link = findLink(d, "dept_objective", "dept_title", department, "objective_name",
                                              objective);
    if (!link || isDeleted(link->state))
        return false;
    // The row stays in the table marked "D", which is what lets adoptObjective and
    // saveDeptObjectives find it and take it up again. The objective itself and its shared mark
    // are not touched.
    d.exec(QStringLiteral("UPDATE dept_objective SET recstate = 'D' WHERE _rowid_ = ?"), {link->rowId});
    transaction.commit();
    return true;
}

void DeptRelationsStore::markObjectiveShared(const QString &objective)
{
    const QString title = trimSpaces(objective);
    if (title.isEmpty())
        return;
    Database &d = session().writableDatabase();
    // Counts the link rows of this title whatever their state, comparing letter case after the
    // looser query. With "Grow" linked to Sales and to Ops the count is 2 and the objective is
    // marked; with one holder nothing is written, and an existing mark is never taken back here.
    int holders = 0;
    for (const QVariantList &row :
         d.rows(QStringLiteral("SELECT objective_name FROM dept_objective WHERE trim(objective_name) "
                               "= ? COLLATE NOCASE"),
                {title})) {
        if (trimmed(row.at(0)) == title)
            ++holders;
    }
    if (holders >= 2)
        d.exec(QStringLiteral("UPDATE objectives SET shared = -1 WHERE _rowid_ = (SELECT _rowid_ FROM objectives WHERE "
                              "trim(objective_name) = ? COLLATE NOCASE ORDER BY %1 LIMIT 1)")
                   .arg(foundrow::liveFirst()),
               {title});
}

namespace {

// processRows reads these by position, with the state last at index 3.
const QString kProcessColumns = QStringLiteral("process_name, parent_process, StartDate, recstate");

// The processes a department's rows of the process table list.
QList<DeptProcessRow> processRows(const QList<QVariantList> &rows)
{
    QList<DeptProcessRow> out;
    for (const QVariantList &row : rows) {
        const QString name = trimmed(row.at(0));
        if (isNull(row.at(0)) || name.isEmpty() || name == QLatin1String("?") || !isLive(row.at(3)))
            continue;
        QDate start;
        // The text is tried as a date with time and then as a plain date. Null, or text that
        // neither reading accepts, ends as 1 January 1980, so the list always holds a valid date.
        if (!isNull(row.at(2))) {
            const QString text = trimSpaces(row.at(2).toString());
            start = QDateTime::fromString(text, Qt::ISODate).date();
            if (!start.isValid())
                start = QDate::fromString(text, Qt::ISODate);
        }
        out.append({name, isNull(row.at(1)) ? QStringLiteral("N/A") : trimmed(row.at(1)),
                    start.isValid() ? start : QDate(1980, 1, 1)});
    }
    return out;
}

} // namespace

QList<DeptProcessRow> DeptRelationsStore::deptProcesses(const QString &department)
{
    // Lists the processes the department owns in the process table itself; the links with notes
    // are kept in dept_process.
    return processRows(rowsOf("process", "dept_title", department, kProcessColumns));
}

QHash<QString, QList<DeptProcessRow>> DeptRelationsStore::processesByDepartment()
{
    QHash<QString, QList<DeptProcessRow>> out;
    // Uses the same filter as deptProcesses on each group, and departments left with no process
    // get no entry.
    const QHash<QString, QList<QVariantList>> groups = rowsByKey("process", "dept_title", kProcessColumns);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QList<DeptProcessRow> rows = processRows(it.value());
        if (!rows.isEmpty())
            out.insert(it.key(), std::move(rows));
    }
    return out;
}

QList<DeptResourceRow> DeptRelationsStore::deptResources(const QString &department)
{
    Database &d = db();
    QList<DeptResourceRow> out;
    for (const QVariantList &row :
         rowsOf("process_resource", "dept_title", department, "res_desc, process_name, recstate")) {
        if (!isLive(row.at(2)) || isNull(row.at(0)))
            continue;
        // The link being live is not enough: the resource it names must exist and be live too, so
        // a resource removed from the model drops out of the list while its link row remains. This
        // costs one query per link.
        const QList<QVariantList> resources
            = d.rows(QStringLiteral("SELECT recstate FROM resources WHERE res_desc = ? COLLATE NOCASE "
                                    "ORDER BY %1 LIMIT 1")
                         .arg(foundrow::liveFirst()),
                     {trimSpaces(row.at(0).toString())});
        if (resources.isEmpty() || !isLive(resources.first().at(0)))
            continue;
        out.append(
            {row.at(0).toString(), isNull(row.at(1)) ? QStringLiteral("No Process Details!") : row.at(1).toString()});
    }
    return out;
}

QStringList DeptRelationsStore::deptStakeholders(const QString &department)
{
    QStringList out;
    // A stakeholder belongs to the department through its Parent column, so there is no separate
    // link table to read here.
    for (const QVariantList &row : rowsOf("stakeholder", "Parent", department, "stakeholder_name, recstate")) {
        if (isLive(row.at(1)) && !isNull(row.at(0)))
            out.append(row.at(0).toString());
    }
    return out;
}

QList<QVariantList> DeptRelationsStore::deptStaff(const QString &department)
{
    // A model whose staff table lacks the seniority lists its staff with "." there.
    bool seniority = false;
    // The column is looked for first, because naming one that the table lacks would make the whole
    // query fail. Letter case is ignored, as SQLite does for column names.
    for (const QVariantList &c : db().rows(QStringLiteral("SELECT name FROM pragma_table_info('member')"))) {
        if (c.at(0).toString().compare(QLatin1String("deptseniority"), Qt::CaseInsensitive) == 0)
            seniority = true;
    }
    // NULL stands in for the missing column so that the positions hold: seniority remains at index
    // 5 and the state at index 6 either way.
    const QString columns = QStringLiteral("memberid, Title, forename, surname, telephone, %1, recstate")
                                .arg(seniority ? QStringLiteral("deptseniority") : QStringLiteral("NULL"));
    QList<QVariantList> out;
    for (const QVariantList &row : rowsOf("member", "dept_title", department, columns)) {
        if (!isLive(row.at(6)))
            continue;
        QVariantList cells;
        // Copies the first six columns and leaves out the state. An empty field stays empty; only
        // Null becomes ".".
        for (int c = 0; c < 6; ++c)
            cells.append(isNull(row.at(c)) ? QStringLiteral(".") : trimSpaces(row.at(c).toString()));
        out.append(cells);
    }
    return out;
}

// The name goes to the query as it is given, without trimming, so callers must pass it without
// blanks around it. The same holds for the two lookups below.
QString DeptRelationsStore::processName(const QString &name)
{
    return storedName("process", "process_name", name);
}

QString DeptRelationsStore::resourceName(const QString &name)
{
    return storedName("resources", "res_desc", name);
}

QString DeptRelationsStore::stakeholderName(const QString &name)
{
    return storedName("stakeholder", "stakeholder_name", name);
}

std::optional<LinkNotes> DeptRelationsStore::deptProcessNotes(const QString &department, const QString &process)
{
    Database &d = db();
    const std::optional<Link> link = findLink(d, "dept_process", "dept_title", department, "process_name", process);
    // A missing link and a removed one look the same to the caller. saveDeptProcessNotes tells
    // them apart: it inserts the first and refuses the second.
    if (!link || isDeleted(link->state))
        return std::nullopt;
    const QList<QVariantList> rows
        = d.rows(QStringLiteral("SELECT dept_title, process_name, Notes FROM dept_process WHERE _rowid_ = ?"),
                 {link->rowId});
    const QVariantList &r = rows.first();
    // The notes stay a QVariant so that Null and empty text remain distinct, while the names
    // become "." when Null. The row's values go along for the check on saving.
    return LinkNotes{isNull(r.at(0)) ? QStringLiteral(".") : r.at(0).toString(),
                     isNull(r.at(1)) ? QStringLiteral(".") : r.at(1).toString(), r.at(2),
                     rowAsShown(QStringLiteral("dept_process"), link->rowId)};
}

// No value in notes means they were not edited: an existing row then only has its state set to
// "E". A value that is itself Null does overwrite the notes with Null.
void DeptRelationsStore::saveDeptProcessNotes(const QString &department, const QString &process,
                                              const std::optional<QVariant> &notes,
                                              const std::optional<RecordValues> &shown)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const std::optional<Link> link = findLink(d, "dept_process", "dept_title", department, "process_name", process);
    // The order matters: a removed link is refused with its own message before the comparison with
    // the row shown. Both stand inside the transaction and ahead of the write.
    const qint64 row
        = writableLink(link, QStringLiteral("The link between %1 and %2 has been deleted.").arg(department, process));
    refuseRowChangedSinceShown(QStringLiteral("dept_process"), row, shown);
    if (row > 0 && notes)
        d.exec(QStringLiteral("UPDATE dept_process SET Notes = ?, recstate = 'E' WHERE _rowid_ = ?"), {*notes, row});
    else if (row > 0)
        d.exec(QStringLiteral("UPDATE dept_process SET recstate = 'E' WHERE _rowid_ = ?"), {row});
    else
        d.exec(QStringLiteral(
                   "INSERT INTO dept_process (dept_title, process_name, Notes, recstate) VALUES (?, ?, ?, 'A')"),
               {cutTo(trimSpaces(department), kNameWidth), cutTo(trimSpaces(process), kNameWidth),
                notes.value_or(QVariant())});
    transaction.commit();
}

std::optional<LinkNotes> DeptRelationsStore::swimLaneNotes(const QString &department, const QString &process)
{
    Database &d = db();
    // The process goes in the place findLink calls the department, and the other way round. Both
    // pairs are matched in the same way, so only column and value have to belong together.
    const std::optional<Link> lane = findLink(d, "tblSwimLaneOwner", "parent_process", process, "dept_title",
                                              department);
    if (!lane || isDeleted(lane->state))
        return std::nullopt;
    // The names are the ones asked for, trimmed, not the stored spellings that deptProcessNotes
    // returns.
    return LinkNotes{trimSpaces(department), trimSpaces(process),
                     d.scalar(QStringLiteral("SELECT swimlanenotes FROM tblSwimLaneOwner WHERE _rowid_ = ?"),
                              {lane->rowId}),
                     rowAsShown(QStringLiteral("tblSwimLaneOwner"), lane->rowId)};
}

// Follows the steps of saveDeptProcessNotes on the swim lane table: find, refuse a removed row,
// refuse a changed one, then update or insert, and commit last.
void DeptRelationsStore::saveSwimLaneNotes(const QString &department, const QString &process,
                                           const std::optional<QVariant> &notes,
                                           const std::optional<RecordValues> &shown)
{
    Database &d = session().writableDatabase();
    Database::Transaction transaction(d);
    const std::optional<Link> lane = findLink(d, "tblSwimLaneOwner", "parent_process", process, "dept_title",
                                              department);
    const qint64 row
        = writableLink(lane, QStringLiteral("The swim lane of %1 in %2 has been deleted.").arg(department, process));
    refuseRowChangedSinceShown(QStringLiteral("tblSwimLaneOwner"), row, shown);
    if (row > 0 && notes)
        d.exec(QStringLiteral("UPDATE tblSwimLaneOwner SET swimlanenotes = ?, recstate = 'E' WHERE _rowid_ = ?"),
               {*notes, row});
    else if (row > 0)
        d.exec(QStringLiteral("UPDATE tblSwimLaneOwner SET recstate = 'E' WHERE _rowid_ = ?"), {row});
    else
        d.exec(QStringLiteral("INSERT INTO tblSwimLaneOwner (parent_process, dept_title, swimlanenotes, recstate) "
                              "VALUES (?, ?, ?, 'A')"),
               {trimSpaces(process), trimSpaces(department), notes.value_or(QVariant())});
    transaction.commit();
}

QList<QVariantList> DeptRelationsStore::leagueRows(League league)
{
    // Four scores are chosen in either case, so they fall at indexes 2 to 5 after the title and
    // the state. The loop below depends on that.
    const QString scores = league == League::Swot
                               ? QStringLiteral("strengthscore, weaknessscore, opportunityscore, threatscore")
                               : QStringLiteral("polscore, econscore, socialscore, techscore");
    QList<QVariantList> out;
    for (QVariantList row : db().rows(QStringLiteral("SELECT dept_title, recstate, %1 FROM departments "
                                                     "ORDER BY dept_title COLLATE NOCASE, _rowid_")
                                          .arg(scores))) {
        if (!isLive(row.at(1)) || isNull(row.at(0)) || trimmed(row.at(0)) == QLatin1String("."))
            continue;
        QVariantList cells{trimmed(row.at(0))};
        // A score never given counts as 0, so each row has the title and four values to rank by.
        for (int c = 2; c < 6; ++c)
            cells.append(isNull(row.at(c)) ? QVariant(0) : row.at(c));
        out.append(cells);
    }
    return out;
}

OrphanLists DeptRelationsStore::orphanLists()
{
    Database &d = db();
    OrphanLists out;
    // A department whose title is not found in the column goes on the list. Sales that appears as
    // a source but never as a destination lands in noParent. The pointers lead into the result
    // declared above.
    struct Check
    {
        const char *table;
        const char *column;
        QStringList *list;
    };
    // In the order the checks run.
    const Check checks[] = {{"tblorganisationstructure", "dest_entity", &out.noParent},
                            {"tblorganisationstructure", "source_entity", &out.noChildren},
                            {"dept_objective", "dept_title", &out.noObjective},
                            {"zerv", "dept_title", &out.noScorecard},
                            {"dept_process", "dept_title", &out.noOperatingProcesses},
                            {"process", "dept_title", &out.noOwnedProcesses}};
    try {
        // One prepared indexed lookup per live department and table searched; a link marked "D"
        // still counts.
        QList<SQLite::Statement *> lookups;
        // The lookups are added in the order of the checks, since the loop below uses one index
        // for both.
        for (const Check &c : checks)
            lookups.append(&d.prepare(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? COLLATE NOCASE LIMIT 1")
                                          .arg(QLatin1String(c.table), QLatin1String(c.column))));
        SQLite::Statement &departments = d.prepare(
            QStringLiteral("SELECT dept_title, recstate FROM departments ORDER BY dept_title COLLATE NOCASE, _rowid_"));
        while (departments.executeStep()) {
            const SQLite::Column title = departments.getColumn(0);
            const SQLite::Column state = departments.getColumn(1);
            // A Null title or state is tested before the text is read; such rows are left out, as
            // are the title "." and departments marked "D".
            if (title.isNull() || state.isNull())
                continue;
            const QString text = QString::fromStdString(title.getString());
            if (text == QLatin1String(".")
                || trimSpaces(QString::fromStdString(state.getString())) == QLatin1String("D"))
                continue;
            const QString key = trimSpaces(text);
            // Converted once per department and used for all the lookups.
            const std::string bound = key.toStdString();
            for (int c = 0; c < lookups.size(); ++c) {
                SQLite::Statement &lookup = *lookups.at(c);
                // SQLite refuses to bind to a statement that has been stepped and not reset, so
                // the reset from the previous department's search has to come first.
                lookup.reset();
                lookup.bind(1, bound);
                // A step that yields a row means a link exists; no row puts the department on this
                // check's list. A department can therefore stand on several lists, or on none.
                if (!lookup.executeStep())
                    checks[c].list->append(key);
            }
        }
        // A statement left standing on a row keeps its read of the database open, so the outer
        // query and the lookups are all reset before returning.
        departments.reset();
        for (SQLite::Statement *lookup : lookups)
            lookup->reset();
    } catch (const SQLite::Exception &e) {
        // The statements are stepped directly here, so the library's own exception is turned into
        // the DbError used elsewhere in this class.
        throw DbError(QString::fromUtf8(e.what()));
    }
    return out;
}

} // namespace zerv
