/*
 * Reads and writes objectives, their critical success factors and their links to processes,
 * departments and KPIs in the model's database. The objective saves check the name, write through
 * the session's record handles, carry the dates to the process of the same name and add audit rows
 * before one commit. Other methods compose the action plan and target texts from the processes
 * under the objective, or mark related rows "D" instead of removing them. The record handles
 * belong to the session, so a method that moves one changes the current row for its other users as
 * well.
 */
#include "objectives/objectivestore.h"

#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/renamecascades.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/prompt.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QSet>

#include <cmath>
#include <functional>

namespace zerv {

namespace {

// These words name the kind of record in the audit trail, so changing one would set new rows apart
// from those already written.
const QString kObjective = QStringLiteral("Objective");
const QString kProcess = QStringLiteral("Process");
const QString kCrLf = QStringLiteral("\r\n");
// The 17-dash line closes the head of a composed text and each KPI block; the 29-dash line closes
// each process of an action plan.
const QString kShortRule = QString(17, QLatin1Char('-'));
const QString kLongRule = QString(29, QLatin1Char('-'));

// Live as the objective window's lists count it: a record state that holds something but "D".
bool isLive(const QVariant &recstate)
{
    // A null state and a blank one both count as not live, so a row must carry a mark such as "A"
    // or "E" to appear in the lists.
    const QString state = trimSpaces(recstate.toString());
    return recstate.isValid() && !state.isEmpty() && state != QLatin1String("D");
}

// The table name becomes part of the SQL text, since SQL cannot bind an identifier; pass names
// fixed in the code, not typed ones. EXISTS stops at the first row, so a large table costs no more
// than a small one.
bool hasRows(const QString &table)
{
    return session().database().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\")").arg(table)).toBool();
}

// Accepts a stored date, date-time or text. The first ten characters of a text are read as an ISO
// date, so "2024-03-05 08:30:00" gives 5 March 2024. Null or unreadable content gives an invalid
// date, which callers treat as none held.
QDate dateOf(const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate();
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

// Turns an invalid date into a null value, so a cleared date empties its column.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// An absent date and an invalid one both end as null here. Where absent means "leave the field
// alone", the caller must test for it first, as writeValues does when editing.
QVariant dateValue(const std::optional<QDate> &date)
{
    return date ? dateValue(*date) : QVariant();
}

QString dateText(const QVariant &stored)
{
    const QDate d = dateOf(stored);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The comparison is exact: a setting not held counts as off, and so does a spelling other than
// "True".
bool settingOn(const QString &key)
{
    return Settings::value(QStringLiteral("Objective"), key, QStringLiteral("False")) == QLatin1String("True");
}

// The row of a record of that key (trimmed, letter case ignored): a live one before one marked
// deleted, the exact spelling before another; 0 when there is none.
qint64 preferredRow(const QString &table, const QString &field, const QString &key, bool liveOnly = false)
{
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT _rowid_, recstate, \"%2\" FROM \"%1\" WHERE %3 ORDER BY _rowid_")
                                        .arg(table, field, trimmedKeyCondition(quoted(field))),
                                    trimmedKeyParams(trimSpaces(key)));
    qint64 best = 0;
    int bestRank = 4;
    for (const QVariantList &row : rows) {
        const bool deleted = isDeletedMark(row.at(1));
        if (liveOnly && deleted)
            continue;
        // The deleted mark weighs 2 and a differing spelling 1, so ranks run from 0 to 3 and the
        // starting 4 lets the first candidate in. For the key "Sales", row 3 "sales" live ranks 1,
        // row 5 "Sales" deleted ranks 2 and row 8 "Sales" live ranks 0, so row 8 wins. Among equal
        // ranks the lowest row id stays, because a later row must rank strictly lower to replace
        // it.
        const int rank = (deleted ? 2 : 0) + (trimSpaces(row.at(2).toString()) == trimSpaces(key) ? 0 : 1);
        if (rank < bestRank) {
            best = row.at(0).toLongLong();
            bestRank = rank;
        }
    }
    return best;
}

// Fills the row that the caller has opened with addNew or edit; the caller also updates it and
// cancels on failure. In a new row an absent text or date becomes null and an absent flag false,
// while an edit leaves the field as it is. The id and the quadrant are written only when given, in
// a new row too.
void writeValues(RecordHandle &rs, const ObjectiveValues &v, bool adding)
{
    const auto text = [&](const char *field, const std::optional<QString> &value) {
        if (value)
            rs.setValue(field, *value);
        else if (adding)
            rs.setValue(field, QVariant());
    };
    if (v.objectiveId)
        rs.setValue("objectiveid", cutTo(trimSpaces(*v.objectiveId), ObjectiveStore::kIdWidth));
    text("descriptionn", v.description);
    text("action_plan", v.actionPlan);
    text("csf", v.csf);
    // An edit that empties the target stores this sentence in its place. A new objective keeps a
    // blank target as it was given.
    if (v.target && !adding && trimSpaces(*v.target).isEmpty())
        rs.setValue("Target", QStringLiteral("No Action Plan Target Held!"));
    else
        text("Target", v.target);
    if (v.quadrant)
        rs.setValue("quadrant", trimSpaces(*v.quadrant));
    const auto date = [&](const char *field, const std::optional<QDate> &value) {
        if (value || adding)
            rs.setValue(field, dateValue(value));
    };
    date("plannedstart", v.plannedStart);
    date("PlannedEnd", v.plannedEnd);
    date("ActualStart", v.actualStart);
    date("ActualEnd", v.actualEnd);
    const auto flag = [&](const char *field, const std::optional<bool> &value) {
        if (value || adding)
            rs.setValue(field, value.value_or(false));
    };
    flag("ischarterbased", v.charter);
    flag("ismissionbased", v.mission);
    flag("isvisionbased", v.vision);
}

// Whether the values change a date the objective's process takes.
bool changesDates(const ObjectiveValues &v)
{
    // A date counts as changed as soon as it is present, even when the date inside is invalid.
    return v.plannedStart || v.plannedEnd || v.actualStart || v.actualEnd;
}

// The process of the objective's name takes its dates; a date the objective does not hold
// leaves the process's own.
void writeProcessDates(qint64 processRow, const ObjectiveValues &v, bool withActual)
{
    // Works on the session's process handle and leaves it on this row; a row that cannot be
    // reached ends the work quietly. withActual is false for a new objective, whose existing
    // process takes the planned dates and keeps its state. An edit passes true, which adds the
    // actual dates and marks the process "E".
    RecordHandle &rp = session().rsProcess;
    rp.setIndex(QStringLiteral("process_name"));
    if (!rp.goToRow(processRow))
        return;
    rp.setLockEdits(false);
    rp.edit();
    try {
        const auto date = [&](const char *field, const std::optional<QDate> &value) {
            if (value && value->isValid())
                rp.setValue(field, *value);
        };
        date("StartDate", v.plannedStart);
        date("enddate", v.plannedEnd);
        if (withActual) {
            date("actualstartdate", v.actualStart);
            date("actualenddate", v.actualEnd);
            rp.setValue("recstate", QStringLiteral("E"));
        }
        rp.update();
    } catch (...) {
        // The handle is shared, so an edit left open here would still be pending for its next
        // user.
        rp.cancelUpdate();
        throw;
    }
    rp.idle();
}

// Marks "D" on the rows of table whose field holds the name: compared exactly, or trimmed.
int markRows(Database &db, const QString &table, const QString &field, const QString &name, bool trimmed)
{
    // A model that lacks the table or the column has nothing to mark and gives 0 instead of an SQL
    // error, so the marking walks can go on with the next table.
    if (!db.hasTable(table) || !db.columns(table).contains(field))
        return 0;
    // In trimmed mode a stored " Sales " matches "Sales"; in exact mode it does not. The
    // identifiers go into the SQL text and the name is bound as a parameter.
    const QString where = trimmed ? QStringLiteral("trim(\"%1\") = ?").arg(field)
                                  : QStringLiteral("\"%1\" = ?").arg(field);
    return db.exec(QStringLiteral("UPDATE \"%1\" SET recstate = 'D' WHERE %2").arg(table, where),
                   {trimmed ? trimSpaces(name) : name});
}

// Runs a marking walk in one transaction; the user is told of a failure.
CascadeResult runMarks(const std::function<void(Database &)> &marks)
{
    // A closed or read-only model is declined without a message, while an exception is answered
    // with one and gives Failed. The commit is reached only when the whole walk went through, so
    // the outcome is not a half-marked set.
    ModelSession &s = session();
    if (!s.isOpen() || !s.isWritable())
        return CascadeResult::Declined;
    try {
        Database::Transaction transaction(*s.dbModel);
        marks(*s.dbModel);
        transaction.commit();
    } catch (const std::exception &) {
        Prompt::current().tell(QStringLiteral("The Travonel"), Support::contactFault());
        return CascadeResult::Failed;
    }
    return CascadeResult::Done;
}

// Thrown when a cascade run inside a marking walk failed and has told the user itself.
struct AlreadyTold
{};

// The processes an objective's texts are built from: those whose parent is the objective (the
// sub-processes of its own process, and that process itself), by parent and start date.
QList<QVariantList> planProcesses(const QString &name)
{
    // trim() on the column lets a parent name stored with blanks around it match. processPart
    // takes the columns by position: name 0, start 1, end 2, notes 3. Within a parent, processes
    // without a start date come first, as SQLite sorts nulls lowest.
    return session().database().rows(QStringLiteral("SELECT process_name, StartDate, enddate, Notes FROM process "
                                                    "WHERE trim(parent_process) = ? "
                                                    "ORDER BY parent_process COLLATE NOCASE, StartDate, _rowid_"),
                                     {trimSpaces(name)});
}

// Composes one process of the action plan: a line with name and dates, then notes and resources if
// asked for, then the long rule. A process "Pack" running from 1 to 5 March 2024 begins "Pack
// Start 01/03/2024 End 05/03/2024"; a missing date leaves its place empty.
QString processPart(const QVariantList &p, bool notes, bool resources)
{
    const QString processName = p.at(0).toString();
    QString line = processName + QStringLiteral(" Start ") + dateText(p.at(1)) + QStringLiteral(" End ")
                   + dateText(p.at(2)) + kCrLf + kCrLf;
    if (notes) {
        const QString n = trimSpaces(p.at(3).toString());
        // A null or a single "." stands for no description and is replaced by a dated remark. The
        // date is the day the text is composed, and it stays in the stored plan.
        if (!p.at(3).isValid() || n == QLatin1String("."))
            line += QStringLiteral("No Process Description as at ") + QDate::currentDate().toString("dd/MM/yyyy");
        else
            line += n;
    }
    QString part = trimSpaces(line);
    if (resources) {
        const QList<QVariantList> rows
            = session().database().rows(QStringLiteral(
                                            "SELECT res_desc FROM process_resource WHERE trim(process_name) = ? "
                                            "ORDER BY process_name COLLATE NOCASE, _rowid_"),
                                        {trimSpaces(processName)});
        if (rows.isEmpty()) {
            part += kCrLf + kCrLf + QStringLiteral("No allocated Resources") + kCrLf;
        } else {
            part += kCrLf + kCrLf + QStringLiteral("Allocated Resources") + kCrLf;
            for (const QVariantList &r : rows)
                part += kCrLf + trimSpaces(r.at(0).toString());
        }
    }
    return part + kCrLf + kLongRule + kCrLf;
}

// A line whose column is null is left out, while the data collection process, the heading of the
// values and the closing rule appear in every block.
QString kpiBlock(const QVariantList &k, const QString &linkProcess)
{
    // k: Name, quadrant, Average, upper_tolerance, lower_tolerance, expressed_as, Formula
    const auto held = [&](int i) { return k.at(i).isValid(); };
    const auto t = [&](int i) { return trimSpaces(k.at(i).toString()); };
    const QString indent(14, QLatin1Char(' '));
    QString b;
    if (held(0))
        b += QStringLiteral("Performance Target :- ") + t(0) + kCrLf + kCrLf;
    if (held(1))
        b += QStringLiteral("Target Type :- ") + t(1) + kCrLf + kCrLf;
    b += QStringLiteral("Data Collection Process :- ") + trimSpaces(linkProcess) + kCrLf + kCrLf;
    b += QStringLiteral("Target Values ") + kCrLf + kCrLf;
    // The unit follows the value directly, so an Average of 95 expressed as "%" reads "95%".
    // Without a unit none of the three values is printed, even if they are held.
    if (held(2) && held(5))
        b += indent + QStringLiteral("Mean          :- ") + t(2) + t(5) + kCrLf;
    if (held(3) && held(5))
        b += indent + QStringLiteral("Upper Limit :- ") + t(3) + t(5) + kCrLf;
    if (held(4) && held(5))
        b += indent + QStringLiteral("Lower Limit :- ") + t(4) + t(5) + kCrLf + kCrLf;
    if (held(5))
        b += QStringLiteral("All values expressed as ") + kCrLf + kCrLf + t(5) + kCrLf + kCrLf;
    if (held(6))
        b += QStringLiteral("Method of Calculation :- ") + kCrLf + kCrLf + t(6) + kCrLf + kCrLf;
    return b + kShortRule + kCrLf;
}

// The KPI of that name as a seek finds it, a live row before one marked deleted.
std::optional<QVariantList> kpiNamed(const QVariant &name)
{
    // SQL's = does not match a null, so a link without a KPI name ends here without a query.
    // Callers use the columns by position: kpiBlock reads 0 to 6, and kpis reads the record state
    // at 7.
    if (!name.isValid())
        return std::nullopt;
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT Name, quadrant, Average, upper_tolerance, lower_tolerance, expressed_as, Formula, "
                       "recstate FROM kpis WHERE Name = ? COLLATE NOCASE ORDER BY ")
            + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
        {name});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Shared path of the action plan and target builds. True means that nothing went wrong, which
// includes a closed model, an unknown name and the user's No; false is returned only after an
// exception. The question comes after the checks, so the user is not asked about a text that could
// not be written. field becomes part of the SQL and must be a column name fixed in the code.
bool buildText(const QString &name, const QString &field, const QString &question, QString (*compose)(const QString &))
{
    try {
        ModelSession &s = session();
        if (!s.isOpen() || !hasRows(QStringLiteral("objectives")))
            return true;
        const qint64 row = preferredRow(QStringLiteral("objectives"), QStringLiteral("objective_name"), name);
        if (row == 0 || !s.isWritable())
            return true;
        if (!Prompt::current().ask(QStringLiteral("The Travonel"), question))
            return true;
        // The texts describe the objective found, as its row spells it.
        const QString text = compose(s.dbModel
                                         ->scalar(QStringLiteral("SELECT objective_name FROM objectives "
                                                                 "WHERE _rowid_ = ?"),
                                                  {row})
                                         .toString());
        // The text is complete before the transaction begins, so a failure while composing leaves
        // the old text in place.
        Database::Transaction transaction(*s.dbModel);
        s.dbModel->exec(QStringLiteral("UPDATE objectives SET \"%1\" = ? WHERE _rowid_ = ?").arg(field), {text, row});
        transaction.commit();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace

QString ObjectiveStore::storedName(const QString &typed)
{
    return ObjectiveNameAsStored(typed);
}

// An empty result means that the name may be used. The checks run on the stored form, so what is
// judged is what would be written. rowId is 0 for a new objective and the edited row otherwise.
// With no model open, the search for other holders of the name is skipped.
QString ObjectiveStore::nameRefusal(qint64 rowId, const QString &typed)
{
    const QString name = storedName(typed);
    if (name.isEmpty() || name == QLatin1String("?"))
        return QStringLiteral("You MUST enter an objective name!");
    if (const QString why = keyRefusal(name); !why.isEmpty())
        return why;
    if (!session().isOpen())
        return {};
    return heldKeyRefusal(QStringLiteral("objectives"), QStringLiteral("objective_name"), name, rowId);
}

// Besides finding the row, this moves the session's objective handle to it. A row marked deleted
// is returned when no live one bears the name. 0 stands for no match, no open model or a row the
// handle cannot reach.
qint64 ObjectiveStore::findObjective(const QString &name)
{
    ModelSession &s = session();
    if (!s.isOpen() || !s.rsObjectives.isOpen())
        return 0;
    RecordHandle &rs = s.rsObjectives;
    rs.setIndex(QStringLiteral("objective_name"));
    const qint64 row = preferredRow(QStringLiteral("objectives"), QStringLiteral("objective_name"), name);
    return row != 0 && rs.goToRow(row) ? row : 0;
}

// Reads by row id with a query of its own, so the shared handle stays where it is. The fields are
// taken by position: a column added to the SELECT belongs at the end, or the numbers below must
// shift with it. The fields kept as variants still tell a null from an empty text.
std::optional<ObjectiveRecord> ObjectiveStore::read(qint64 rowId)
{
    ModelSession &s = session();
    if (!s.isOpen() || rowId <= 0)
        return std::nullopt;
    const QList<QVariantList> rows
        = s.dbModel->rows(QStringLiteral(
                              "SELECT objective_name, objectiveid, descriptionn, action_plan, csf, Target, quadrant, "
                              "plannedstart, PlannedEnd, ActualStart, ActualEnd, ischarterbased, ismissionbased, "
                              "isvisionbased, recstate FROM objectives WHERE _rowid_ = ?"),
                          {rowId});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    ObjectiveRecord o;
    o.rowId = rowId;
    o.name = r.at(0).toString();
    o.objectiveId = r.at(1);
    o.description = r.at(2);
    o.actionPlan = r.at(3);
    o.csf = r.at(4);
    o.target = r.at(5);
    o.quadrant = r.at(6);
    o.plannedStart = dateOf(r.at(7));
    o.plannedEnd = dateOf(r.at(8));
    o.actualStart = dateOf(r.at(9));
    o.actualEnd = dateOf(r.at(10));
    o.charter = r.at(11);
    o.mission = r.at(12);
    o.vision = r.at(13);
    o.recstate = r.at(14).toString();
    return o;
}

namespace {

// The process that bears the objective's name: its row (0 when none) and whether it is live.
std::pair<qint64, bool> ownProcessOf(const QString &name)
{
    // A process marked deleted still returns its row, with false for live. Because the row is not
    // 0, SaveNewObjective adds no second process of that name, and because it is not live, the
    // dates are not written to it.
    const qint64 row = preferredRow(QStringLiteral("process"), QStringLiteral("process_name"), name);
    const bool live = row != 0
                      && !isDeletedMark(
                          session().database().scalar(QStringLiteral("SELECT recstate FROM process WHERE _rowid_ = ?"),
                                                      {row}));
    return {row, live};
}

// The department a window adds an objective for, or empty.
QString openerDepartment(const ObjectiveOpener &opener)
{
    // A link is meant only when the opener asked for a new objective ("?") and names a department.
    // An opener on "Sales" gets an empty answer here, and so does one whose department is "?";
    // then no link is offered or written.
    const QString dept = trimSpaces(opener.department);
    if (trimSpaces(opener.objective) != QLatin1String("?") || dept == QLatin1String("?"))
        return {};
    return dept;
}

// The department's links to the objective: a live one, and the first one marked deleted.
std::pair<bool, qint64> deptLinks(const QString &dept, const QString &name)
{
    // Blanks around the stored names and their letter case are ignored. A live link makes the
    // offer needless, while the first deleted one is kept so that SaveNewObjective can revive it.
    bool live = false;
    qint64 deleted = 0;
    for (const QVariantList &l : session().database().rows(
             QStringLiteral("SELECT _rowid_, recstate FROM dept_objective WHERE trim(dept_title) = ? COLLATE NOCASE "
                            "AND trim(objective_name) = ? COLLATE NOCASE ORDER BY _rowid_"),
             {dept, name})) {
        if (!isDeletedMark(l.at(1)))
            live = true;
        else if (!deleted)
            deleted = l.at(0).toLongLong();
    }
    return {live, deleted};
}

} // namespace

// The user is asked only when no process bears the name, not even a deleted one; otherwise the
// answer is false without a question.
bool ObjectiveStore::OfferObjectiveProcess(const ObjectiveValues &values)
{
    const QString name = storedName(values.name);
    if (ownProcessOf(name).first != 0)
        return false;
    return Prompt::current().ask(QStringLiteral("Travonel"), QStringLiteral("Do you wish to add ") + name
                                                                 + QStringLiteral(" to the process catalogue?"));
}

// False without a question when the opener names no department or the department already has a
// live link. A link marked deleted does not stop the offer.
bool ObjectiveStore::OfferDeptObjectiveLink(const ObjectiveValues &values, const ObjectiveOpener &opener)
{
    const QString name = storedName(values.name);
    const QString dept = openerDepartment(opener);
    if (dept.isEmpty() || deptLinks(dept, name).first)
        return false;
    return Prompt::current().ask(QStringLiteral("The Travonel"), QStringLiteral("Do you want to add ") + name.toUpper()
                                                                     + QStringLiteral(" to the objective list of ")
                                                                     + dept.toUpper() + QStringLiteral("?"));
}

// Asks the user's questions, then hands over to the overload that writes. The name is checked
// first, so nobody answers questions about a name that will be refused, and the questions are over
// before the transaction begins, so it does not wait on an answer.
qint64 ObjectiveStore::SaveNewObjective(const ObjectiveValues &values, const ObjectiveOpener &opener,
                                        const QString &form)
{
    session().writableDatabase();
    if (const QString why = nameRefusal(0, values.name); !why.isEmpty())
        throw DbError(why);
    Offers offers;
    offers.addProcess = OfferObjectiveProcess(values);
    offers.addDeptLink = OfferDeptObjectiveLink(values, opener);
    return SaveNewObjective(values, opener, offers, form);
}

// Asks nothing, so a caller that already holds the answers can come straight here, and the name is
// checked again for such a caller. Objective, process and department link are written before one
// commit, which an exception on the way skips. Returns the row id of the new objective.
qint64 ObjectiveStore::SaveNewObjective(const ObjectiveValues &values, const ObjectiveOpener &opener, Offers offers,
                                        const QString &form)
{
    Database &db = session().writableDatabase();
    if (const QString why = nameRefusal(0, values.name); !why.isEmpty())
        throw DbError(why);
    const QString name = storedName(values.name);
    const auto [ownProcess, ownProcessLive] = ownProcessOf(name);
    // The accepted offer is tested against the process table once more, in case a process of that
    // name has come in since the question.
    const bool addProcess = offers.addProcess && ownProcess == 0;
    const bool processesOnFile = session().rsProcess.recordCount() > 0;
    const QString dept = openerDepartment(opener);
    // Without a department the pair claims a live link, so addLink stays false whatever the offer
    // says.
    const auto [linkLive, deletedLink] = dept.isEmpty() ? std::pair<bool, qint64>{true, 0} : deptLinks(dept, name);
    const bool addLink = offers.addDeptLink && !linkLive;

    RecordHandle &rs = session().rsObjectives;
    Database::Transaction transaction(db);
    qint64 row = 0;
    rs.setIndex(QStringLiteral("objective_name"));
    rs.setLockEdits(false);
    rs.addNew();
    try {
        rs.setValue("objective_name", name);
        writeValues(rs, values, true);
        rs.setValue("recstate", QStringLiteral("A"));
        rs.update();
        // Taken while the handle still knows the row it has just added; the id is needed to return
        // to the row at the end and as the result.
        row = rs.lastModified();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    rs.idle();
    WriteAuditTrail(form, kObjective, name, QStringLiteral("Add"));

    // The two branches exclude each other, since addProcess needs ownProcess to be 0. An existing
    // process takes the planned dates that are valid, whereas a new one takes the actual dates too
    // and stores null where a date is missing.
    if (ownProcessLive) {
        writeProcessDates(ownProcess, values, false);
        WriteAuditTrail(form, kProcess, name, QStringLiteral("Editdates"));
    } else if (addProcess) {
        RecordHandle &rp = session().rsProcess;
        rp.setIndex(QStringLiteral("process_name"));
        rp.setLockEdits(false);
        rp.addNew();
        try {
            // The new process is its own parent and bears its own name as objective, so
            // planProcesses finds it through parent_process and primaryProcesses through
            // objective_name. One cut name goes into the three fields, so that they agree with
            // each other.
            const QString processName = cutTo(name, 200);
            rp.setValue("process_name", processName);
            rp.setValue("parent_process", processName);
            rp.setValue("objective_name", processName);
            rp.setValue("StartDate", dateValue(values.plannedStart));
            rp.setValue("enddate", dateValue(values.plannedEnd));
            rp.setValue("actualstartdate", dateValue(values.actualStart));
            rp.setValue("actualenddate", dateValue(values.actualEnd));
            rp.setValue("recstate", QStringLiteral("A"));
            rp.update();
        } catch (...) {
            rp.cancelUpdate();
            throw;
        }
        rp.idle();
    }
    // No process of the name: the "Process"/"Add" row stands whatever the answer to the offer,
    // as it does for a process added (also into an empty process table).
    if (ownProcess == 0 && (processesOnFile || addProcess))
        WriteAuditTrail(form, kProcess, name, QStringLiteral("Add"));

    if (addLink) {
        // A link withdrawn earlier is brought back to "A", which avoids a second row for the same
        // department and objective.
        if (deletedLink) {
            db.exec(QStringLiteral("UPDATE dept_objective SET recstate = 'A' WHERE _rowid_ = ?"), {deletedLink});
        } else {
            RecordHandle &rd = session().rsDeptObjective;
            rd.setLockEdits(false);
            rd.addNew();
            try {
                rd.setValue("objective_name", name);
                rd.setValue("dept_title", dept);
                rd.setValue("recstate", QStringLiteral("A"));
                rd.update();
            } catch (...) {
                rd.cancelUpdate();
                throw;
            }
            rd.idle();
        }
    }
    transaction.commit();
    // Leaves the shared handle on the new objective, so that it is the current row after the save.
    rs.setIndex(QStringLiteral("objective_name"));
    rs.goToRow(row);
    return row;
}

// The order matters: the row is compared with what the user saw before anything is written, a new
// name is carried through the model next, and the other fields follow under that name. The commit
// comes after the last step, so an exception before it skips it. Present values are written, and
// absent ones leave their fields alone.
void ObjectiveStore::SaveEditedObjective(qint64 rowId, const ObjectiveValues &values, const QString &form,
                                         const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsObjectives;
    const auto goToObjective = [&] {
        goToRowForChange(rs, QStringLiteral("objective_name"), rowId, QStringLiteral("objective"));
    };
    Database::Transaction transaction(db);
    goToObjective();
    refuseChangedSinceShown(rs, shown);
    const QString stored = rs.text("objective_name");
    QString name = stored;
    // Letter case counts; blanks around the name do not, and an unchanged name is never rewritten
    // (a longer one stored by a pad keeps its length and its links).
    if (!IsSameName(titleAsShown(shown, QStringLiteral("objective_name"), stored), values.name)) {
        if (const QString why = nameRefusal(rowId, values.name); !why.isEmpty())
            throw DbError(why);
        name = storedName(values.name);
        // The objective's own process is renamed with it: another process may not hold the name.
        if (!isSameKey(name, stored)) {
            // A respelling that is still the same key skips this test, because the objective's own
            // process would then be found as the holder of the name.
            if (const QString why = heldKeyRefusal(QStringLiteral("process"), QStringLiteral("process_name"), name, 0);
                !why.isEmpty())
                throw DbError(why);
        }
        if (RenameObjective(stored, name) != CascadeResult::Done)
            throw DbError(QStringLiteral("The objective could not be renamed."));
        // The rename may have changed the row or moved the shared handle, so the handle is placed
        // afresh before the edit begins.
        goToObjective();
    }
    rs.setLockEdits(false);
    rs.edit();
    try {
        writeValues(rs, values, false);
        rs.setValue("recstate", QStringLiteral("E"));
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    rs.idle();
    const QString key = trimSpaces(name);
    WriteAuditTrail(form, kObjective, key, QStringLiteral("Edit"));
    // Looked up under the new name, which the rename has settled by now. A process marked deleted
    // is passed over, so its dates and state stay as they were.
    const qint64 process = preferredRow(QStringLiteral("process"), QStringLiteral("process_name"), key, true);
    // The process takes the dates only when one of them changed.
    if (process != 0 && changesDates(values)) {
        writeProcessDates(process, values, true);
        WriteAuditTrail(form, kProcess, key, QStringLiteral("Edit Dates"));
    }
    transaction.commit();
    rs.setIndex(QStringLiteral("objective_name"));
    rs.goToRow(rowId);
}

// Heads the text and appends one part for each process from planProcesses. When process_resource
// has no rows at all, the resources are left out altogether; otherwise, with the setting on, a
// process that has none reads "No allocated Resources".
QString ObjectiveStore::composeActionPlan(const QString &name)
{
    QString text = QStringLiteral("Objective Action Plan ") + kCrLf + kShortRule + kCrLf;
    const bool resourcesHeld = hasRows(QStringLiteral("process_resource"));
    for (const QVariantList &p : planProcesses(name)) {
        const bool notes = settingOn(QStringLiteral("Include Process Notes"));
        const bool resources = resourcesHeld && settingOn(QStringLiteral("Include Resources"));
        text += processPart(p, notes, resources);
    }
    return text;
}

// Yields the heading alone when there are no KPI links or "Include KPIs" is off. A link whose KPI
// is not found is passed over, and the process named in the link appears in the block as the data
// collection process.
QString ObjectiveStore::composeTargets(const QString &name)
{
    QString text = QStringLiteral("Performance Targets ") + kCrLf + kShortRule + kCrLf;
    const bool linksHeld = hasRows(QStringLiteral("process_kpi"));
    for (const QVariantList &p : planProcesses(name)) {
        if (!linksHeld || !settingOn(QStringLiteral("Include KPIs")))
            continue;
        const QList<QVariantList> links
            = session().database().rows(QStringLiteral(
                                            "SELECT process_name, Name FROM process_kpi WHERE trim(process_name) = ? "
                                            "ORDER BY process_name COLLATE NOCASE, _rowid_"),
                                        {trimSpaces(p.at(0).toString())});
        for (const QVariantList &link : links) {
            if (const auto kpi = kpiNamed(link.at(1)))
                text += kCrLf + kpiBlock(*kpi, link.at(0).toString());
        }
    }
    return text;
}

bool ObjectiveStore::BuildObjectiveActionPlan(const QString &name)
{
    return buildText(name, QStringLiteral("action_plan"), QStringLiteral("Overwrite existing Action Plan?"),
                     &ObjectiveStore::composeActionPlan);
}

// True means that the objective was found, not that a text was written: the results of the builds
// are not passed on, and the user may decline each of them.
bool ObjectiveStore::RebuildObjectiveTexts(const QString &name)
{
    if (!findObjective(name))
        return false;
    // An action plan needs "Build Action Plans" at "True" while "Build Through Gantt" is "False".
    // With neither setting held both read "False", so just the targets are built.
    if (Settings::value("Objective", "Build Through Gantt", "False") == QLatin1String("False")
        && Settings::value("Objective", "Build Action Plans", "False") == QLatin1String("True"))
        BuildObjectiveActionPlan(name);
    BuildObjectiveTargets(name);
    return true;
}

bool ObjectiveStore::BuildObjectiveTargets(const QString &name)
{
    return buildText(name, QStringLiteral("Target"), QStringLiteral("Overwrite existing Objective Targets?"),
                     &ObjectiveStore::composeTargets);
}

void ObjectiveStore::NotifyProcessChange(const QString &processName)
{
    Q_UNUSED(processName);
}

// Marks the links "D" and leaves the rows in place. The name may stand in either column, so both
// are walked. It is compared without trimming, so the caller must pass it as the table holds it.
CascadeResult ObjectiveStore::DeleteDeptProcessLinks(const QString &name)
{
    return runMarks([&](Database &db) {
        markRows(db, QStringLiteral("dept_process"), QStringLiteral("process_name"), name, false);
        markRows(db, QStringLiteral("dept_process"), QStringLiteral("parent_process"), name, false);
    });
}

CascadeResult ObjectiveStore::DeleteProcessKPILinks(const QString &name)
{
    return runMarks([&](Database &db) {
        markRows(db, QStringLiteral("process_kpi"), QStringLiteral("process_name"), name, false);
        markRows(db, QStringLiteral("process_kpi"), QStringLiteral("parent_process"), name, false);
    });
}

CascadeResult ObjectiveStore::DeleteProcessResourceLinks(const QString &name)
{
    return runMarks([&](Database &db) {
        markRows(db, QStringLiteral("process_resource"), QStringLiteral("process_name"), name, false);
        markRows(db, QStringLiteral("process_resource"), QStringLiteral("parent_process"), name, false);
    });
}

// A relation can name the process as source, destination or parent. A row that matches in two
// columns is marked twice, to the same effect.
CascadeResult ObjectiveStore::DeleteProcessRelations(const QString &name)
{
    return runMarks([&](Database &db) {
        markRows(db, QStringLiteral("process_relations"), QStringLiteral("source_entity"), name, false);
        markRows(db, QStringLiteral("process_relations"), QStringLiteral("dest_entity"), name, false);
        markRows(db, QStringLiteral("process_relations"), QStringLiteral("parent_process"), name, false);
    });
}

// The process of the objective's name goes first through DeleteProcess; after that the processes
// that name the objective as parent or as objective are marked. Done is returned only after the
// commit, so any failed step gives Failed.
CascadeResult ObjectiveStore::DeleteObjectiveProcesses(const QString &objectiveName)
{
    ModelSession &s = session();
    if (!s.isOpen() || !s.isWritable())
        return CascadeResult::Declined;
    try {
        Database::Transaction transaction(*s.dbModel);
        // An SQL comparison yields 1 when true, so DESC puts the exact spelling ahead, and the
        // name is bound twice for that. With "sales" in row 2 and "Sales" in row 7, the name
        // "Sales" picks row 7.
        const QVariant own
            = s.dbModel->scalar(QStringLiteral("SELECT process_name FROM process WHERE process_name = ? COLLATE NOCASE "
                                               "ORDER BY process_name = ? DESC, _rowid_ LIMIT 1"),
                                {objectiveName, objectiveName});
        // Leaving by this exception skips both the commit and the contact message below, so the
        // user is not told twice.
        if (own.isValid() && DeleteProcess(own.toString()) != CascadeResult::Done)
            throw AlreadyTold{};
        markRows(*s.dbModel, QStringLiteral("process"), QStringLiteral("parent_process"), objectiveName, true);
        markRows(*s.dbModel, QStringLiteral("process"), QStringLiteral("objective_name"), objectiveName, true);
        transaction.commit();
    } catch (const AlreadyTold &) {
        return CascadeResult::Failed;
    } catch (const std::exception &) {
        Prompt::current().tell(QStringLiteral("The Travonel"), Support::contactFault());
        return CascadeResult::Failed;
    }
    return CascadeResult::Done;
}

QStringList ObjectiveStore::perspectiveTitles()
{
    // Titles beginning with "Spare", such as "Spare 1", are left out, as are "?" and null names.
    // The test on the first five characters respects letter case.
    QStringList titles;
    for (const QVariantList &r : session().database().rows(
             QStringLiteral("SELECT quadrant_name FROM zervquads ORDER BY quadrant_name COLLATE NOCASE, _rowid_"))) {
        if (!r.at(0).isValid())
            continue;
        const QString title = trimSpaces(r.at(0).toString());
        if (title.left(5) != QLatin1String("Spare") && title != QLatin1String("?"))
            titles.append(title);
    }
    return titles;
}

// A CSF title as the lists show it; empty when the row names none.
static QString listedCsfTitle(const QVariant &stored)
{
    // A "." stands for no title, just as a null does; both callers drop such rows by testing for
    // an empty result.
    const QString title = trimSpaces(stored.toString());
    return stored.isValid() && title != QLatin1String(".") ? title : QString();
}

// Ordering by row id within the name keeps the factors in the order of their rows, which is also
// the order in which the catalogue prints them.
QStringList ObjectiveStore::csfTitles(const QString &objective)
{
    QStringList titles;
    for (const QVariantList &r :
         session().database().rows(QStringLiteral("SELECT CSFTitle FROM objectivecsf WHERE trim(objective_name) = ? "
                                                  "ORDER BY objective_name COLLATE NOCASE, _rowid_"),
                                   {trimSpaces(objective)})) {
        if (const QString title = listedCsfTitle(r.at(0)); !title.isEmpty())
            titles.append(title);
    }
    return titles;
}

// One query serves the whole catalogue instead of one for each objective. The keys are trimmed
// names, so look up with a trimmed name; an objective without titles has no entry.
QHash<QString, QStringList> ObjectiveStore::csfTitlesByObjective()
{
    QHash<QString, QStringList> out;
    for (const QVariantList &r : session().database().rows(
             QStringLiteral("SELECT objective_name, CSFTitle FROM objectivecsf WHERE objective_name IS NOT NULL "
                            "ORDER BY objective_name COLLATE NOCASE, _rowid_"))) {
        if (const QString title = listedCsfTitle(r.at(1)); !title.isEmpty())
            out[trimSpaces(r.at(0).toString())].append(title);
    }
    return out;
}

// Walks from the objective's processes through their KPI links to the KPIs. A KPI reached through
// two processes is listed once, at the place where it was met first.
QList<ObjectiveKpiRow> ObjectiveStore::kpis(const QString &objective)
{
    QList<ObjectiveKpiRow> result;
    QSet<QString> listed;
    Database &db = session().database();
    const bool perspectivesHeld = hasRows(QStringLiteral("zervquads"));
    const QList<QVariantList> processes = db.rows(QStringLiteral(
                                                      "SELECT process_name FROM process WHERE trim(objective_name) = ? "
                                                      "ORDER BY objective_name COLLATE NOCASE, _rowid_"),
                                                  {trimSpaces(objective)});
    for (const QVariantList &p : processes) {
        const QList<QVariantList> links = db.rows(QStringLiteral(
                                                      "SELECT Name FROM process_kpi WHERE trim(process_name) = ? "
                                                      "ORDER BY process_name COLLATE NOCASE, _rowid_"),
                                                  {trimSpaces(p.at(0).toString())});
        for (const QVariantList &link : links) {
            const auto kpi = kpiNamed(link.at(0));
            if (!kpi || !isLive(kpi->at(7)))
                continue;
            const QString name = kpi->at(0).toString();
            if (listed.contains(name))
                continue;
            listed.insert(name);
            // This text stays when the KPI holds no quadrant, when zervquads has no rows, or when
            // neither lookup below finds a title.
            QString perspective = QStringLiteral("No Quadrant Held");
            if (kpi->at(1).isValid() && perspectivesHeld) {
                // The key word first, then the title the KPI window stores.
                QVariant title = db.scalar(QStringLiteral(
                                               "SELECT quadrant_name FROM zervquads WHERE tnname = ? COLLATE NOCASE "
                                               "ORDER BY _rowid_ LIMIT 1"),
                                           {kpi->at(1)});
                if (!title.isValid())
                    title = db.scalar(QStringLiteral("SELECT quadrant_name FROM zervquads WHERE quadrant_name = ? "
                                                     "COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                                      {kpi->at(1)});
                if (title.isValid())
                    perspective = trimSpaces(title.toString());
            }
            result.append({name, perspective});
        }
    }
    return result;
}

// Unlike the process lists, this compares the objective name as it was passed in, without trimming
// either side. A department with two live links appears once, at the first of them.
QStringList ObjectiveStore::departments(const QString &objective)
{
    QStringList titles;
    for (const QVariantList &r :
         session().database().rows(QStringLiteral(
                                       "SELECT dept_title, recstate FROM dept_objective WHERE objective_name = ? "
                                       "ORDER BY objective_name COLLATE NOCASE, _rowid_"),
                                   {objective})) {
        const QString title = trimSpaces(r.at(0).toString());
        if (!r.at(0).isValid() || title == QLatin1String("?") || title == QLatin1String(".") || !isLive(r.at(1)))
            continue;
        if (!titles.contains(title))
            titles.append(title);
    }
    return titles;
}

QList<ObjectiveProcessRow> ObjectiveStore::primaryProcesses(const QString &objective)
{
    QList<ObjectiveProcessRow> rows;
    for (const QVariantList &r :
         session()
             .database()
             .rows(QStringLiteral("SELECT process_name, StartDate, enddate, recstate FROM process "
                                  "WHERE trim(objective_name) = ? ORDER BY objective_name COLLATE NOCASE, _rowid_"),
                   {trimSpaces(objective)})) {
        // The upper-cased name is cut to 11 characters, the length of both markers: "Start
        // Process" gives "START PROCE" and "End process" gives "END PROCESS". Any name that begins
        // in one of these ways is left out.
        const QString marker = trimSpaces(r.at(0).toString()).toUpper().left(11);
        if (!r.at(0).isValid() || marker == QLatin1String("START PROCE") || marker == QLatin1String("END PROCESS")
            || !isLive(r.at(3)))
            continue;
        rows.append({r.at(0).toString(), dateOf(r.at(1)), dateOf(r.at(2))});
    }
    return rows;
}

// These processes are tied to the objective by processobjective rows, not by their own
// objective_name. Each link is resolved to one process, a live row preferred, and is passed over
// when that process is absent or not live.
QList<ObjectiveProcessRow> ObjectiveStore::secondaryProcesses(const QString &objective)
{
    QList<ObjectiveProcessRow> rows;
    Database &db = session().database();
    for (const QVariantList &link :
         db.rows(QStringLiteral("SELECT process_name FROM processobjective WHERE trim(objective_name) = ? "
                                "ORDER BY objective_name COLLATE NOCASE, _rowid_"),
                 {trimSpaces(objective)})) {
        if (!link.at(0).isValid())
            continue;
        const QList<QVariantList> found = db.rows(QStringLiteral(
                                                      "SELECT process_name, StartDate, enddate, recstate FROM process "
                                                      "WHERE process_name = ? COLLATE NOCASE ORDER BY ")
                                                      + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                                                  {link.at(0)});
        if (found.isEmpty() || !isLive(found.first().at(3)))
            continue;
        const QVariantList &p = found.first();
        rows.append({p.at(0).toString(), dateOf(p.at(1)), dateOf(p.at(2))});
    }
    return rows;
}

// Marks one link row, taking a live one first when the pair has several. False means that the pair
// has no link row at all. The lookup runs before the transaction, so with nothing to withdraw none
// is opened.
bool ObjectiveStore::withdrawDepartment(const QString &department, const QString &objective)
{
    Database &db = session().writableDatabase();
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT _rowid_ FROM dept_objective WHERE dept_title = ? COLLATE NOCASE "
                                 "AND objective_name = ? COLLATE NOCASE ORDER BY ")
                      + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                  {trimSpaces(department), trimSpaces(objective)});
    if (rows.isEmpty())
        return false;
    Database::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE dept_objective SET recstate = 'D' WHERE _rowid_ = ?"), {rows.first().at(0)});
    transaction.commit();
    return true;
}

namespace {

// Applies to the objective name and the title alike, and must equal the 200 that the window uses
// for its title box and in saveCSF.
constexpr int kCsfWidth = 200;

// The second trim is needed because the cut can end on a blank: 199 characters, a space and
// another word are cut to 200 with the space last, and the trim leaves 199. Rows are written and
// looked up with this key, so a change here would part the lookups from the rows already stored.
QString csfKey(const QString &text)
{
    return trimSpaces(cutTo(trimSpaces(foldKeySpaces(text)), kCsfWidth));
}

// A score as the 16-bit field holds it, a half going to the even neighbour.
qint64 csfScore(double value)
{
    if (value < -32768.5 || value > 32767.5)
        throw DbError(QStringLiteral("A score must lie between -32768 and 32767."));
    // nearbyint follows the rounding mode in force, which by default sends a half to the even
    // side: 2.5 becomes 2 and 3.5 becomes 4.
    return qint64(std::nearbyint(value));
}

// csfFrom reads these by position: 0 is the row id, 1 and 2 the keys, 3 to 7 the texts, 8 to 11
// the scores, 12 and 13 the dates. A column put in between must shift the numbers there.
const char *const kCsfColumns = "_rowid_, objective_name, CSFTitle, CSFdescription, financialimpact, "
                                "efficientimpact, effectiveimpact, evolveimpact, economicscore, efficientscore, "
                                "effectivescore, evolvescore, planneddatein, actualdatein";

// The order must match the list of texts in csfFields, which pairs the two by index; moving one
// entry alone would store a text in another column.
const char *const kCsfTexts[] = {"CSFdescription", "financialimpact", "efficientimpact", "effectiveimpact",
                                 "evolveimpact"};
// The index is that of the scores in CsfValues and CsfRecord, and the window lists its number
// boxes in the same order, so pvnfin at 0 goes to economicscore.
const char *const kCsfScores[] = {"economicscore", "efficientscore", "effectivescore", "evolvescore"};

// An empty result becomes nullopt, which callers read as "no such factor"; of several rows the
// first counts. Texts and scores stay variants, so a null remains distinct from an empty text or a
// 0.
std::optional<CsfRecord> csfFrom(const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    CsfRecord c;
    c.rowId = r.at(0).toLongLong();
    c.objective = r.at(1).toString();
    c.title = r.at(2).toString();
    c.notes = r.at(3);
    c.financial = r.at(4);
    c.efficient = r.at(5);
    c.effective = r.at(6);
    c.evolve = r.at(7);
    for (int i = 0; i < 4; ++i)
        c.scores[i] = r.at(8 + i);
    c.plannedIn = dateOf(r.at(12));
    c.actualIn = dateOf(r.at(13));
    return c;
}

// Stores text such as "2024-03-05", which dateOf reads back as an ISO date. An invalid date
// becomes null.
QVariant csfDate(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

// The CSF's texts and scores (the title apart), as given: (column, value).
QList<QPair<QString, QVariant>> csfFields(const CsfValues &v)
{
    // An absent value yields no pair, so its column never reaches the UPDATE. A score out of range
    // makes csfScore throw here, before updateCsf has written anything.
    QList<QPair<QString, QVariant>> out;
    const std::optional<QString> *texts[] = {&v.notes, &v.financial, &v.efficient, &v.effective, &v.evolve};
    for (int i = 0; i < 5; ++i) {
        if (*texts[i])
            out.append({QString::fromLatin1(kCsfTexts[i]), **texts[i]});
    }
    for (int i = 0; i < 4; ++i) {
        if (v.scores[i])
            out.append({QString::fromLatin1(kCsfScores[i]), csfScore(*v.scores[i])});
    }
    return out;
}

} // namespace

// The objective and title asked for are brought to key form and compared without letter case,
// while the stored columns are taken as they stand. If two rows match, the lower row id wins.
std::optional<CsfRecord> ObjectiveStore::findCsf(const QString &objective, const QString &title)
{
    return csfFrom(
        session().database().rows(QStringLiteral("SELECT %1 FROM objectivecsf WHERE objective_name = ? COLLATE NOCASE "
                                                 "AND CSFTitle = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1")
                                      .arg(QLatin1String(kCsfColumns)),
                                  {csfKey(objective), csfKey(title)}));
}

// Works by row id, so a factor that another user has retitled is still found; updateCsf relies on
// that for its comparison.
std::optional<CsfRecord> ObjectiveStore::readCsf(qint64 rowId)
{
    return csfFrom(session().database().rows(QStringLiteral("SELECT %1 FROM objectivecsf WHERE _rowid_ = ?")
                                                 .arg(QLatin1String(kCsfColumns)),
                                             {rowId}));
}

// An empty result means that the title may be used. exceptRow is the row being edited, or 0 for a
// new factor, and keeps a factor from clashing with its own title. The search covers the rows of
// this objective, so another objective may have a factor of the same title.
QString ObjectiveStore::csfTitleRefusal(const QString &objective, const QString &title, qint64 exceptRow)
{
    const QString t = csfKey(title);
    if (isPlaceholderKey(t))
        return QStringLiteral("You MUST enter a critical success factor title!");
    if (const QString why = changedKeyRefusal(QStringLiteral("objectivecsf"), QStringLiteral("CSFTitle"), exceptRow, t);
        !why.isEmpty())
        return why;
    const bool held = !holdersAmong(session().database().rows(QStringLiteral(
                                                                  "SELECT _rowid_, CSFTitle FROM objectivecsf "
                                                                  "WHERE objective_name = ? COLLATE NOCASE "
                                                                  "AND _rowid_ <> ?"),
                                                              {csfKey(objective), exceptRow}),
                                    t)
                           .isEmpty();
    return held ? t + QStringLiteral(" already exists for this objective!") : QString();
}

QString ObjectiveStore::csfObjectiveRefusal(const QString &objective)
{
    if (isPlaceholderKey(csfKey(objective)))
        return QStringLiteral("The objective shown has no title: give it one and save it before adding a critical "
                              "success factor.");
    return QString();
}

// Both refusals are thrown before the transaction begins. The INSERT names no date columns, so
// dates in values are not stored here; they are set by a later edit.
qint64 ObjectiveStore::addCsf(const QString &objective, const CsfValues &values)
{
    Database &db = session().writableDatabase();
    if (const QString why = csfObjectiveRefusal(objective); !why.isEmpty())
        throw DbError(why);
    if (const QString why = csfTitleRefusal(objective, values.title, 0); !why.isEmpty())
        throw DbError(why);
    Database::Transaction transaction(db);
    QVariantList params{csfKey(objective), csfKey(values.title)};
    // The parameters are bound by position, so this order must follow the column list of the
    // INSERT: two keys, five texts, four scores. An absent score goes in as 0.
    for (const std::optional<QString> *text :
         {&values.notes, &values.financial, &values.efficient, &values.effective, &values.evolve})
        params.append(text->value_or(QString()));
    for (const std::optional<double> &score : values.scores)
        params.append(csfScore(score.value_or(0)));
    db.exec(QStringLiteral("INSERT INTO objectivecsf (objective_name, CSFTitle, CSFdescription, financialimpact, "
                           "efficientimpact, effectiveimpact, evolveimpact, economicscore, efficientscore, "
                           "effectivescore, evolvescore) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            params);
    // last_insert_rowid() reports the latest insert on the connection, so it is read before
    // another insert can take its place.
    const qint64 row = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    transaction.commit();
    return row;
}

// Absent values leave their columns alone. shown is the row as the user saw it; without it the
// comparison is skipped and the values are written over whatever is there.
void ObjectiveStore::updateCsf(qint64 rowId, const CsfValues &values, const std::optional<CsfRecord> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Read again inside the transaction, so the comparison and the refusal below judge the row as
    // it is now, not as the window loaded it.
    const std::optional<CsfRecord> now = readCsf(rowId);
    if (!now)
        throw DbError(QStringLiteral("The critical success factor is no longer in the model: another user has "
                                     "removed it."),
                      DbError::NoCurrentRow);
    // A title left as shown keeps a retitle made meanwhile.
    const bool retitled = csfKey(values.title) != (shown ? shown->title : now->title);
    // Refused only where another change touched a field this save writes.
    if (shown) {
        // If the user changed the notes and somebody else a score, both changes stand. If both
        // changed the notes, the save is refused, because writing would silently undo the other
        // change.
        const std::optional<QString> *texts[] = {&values.notes, &values.financial, &values.efficient, &values.effective,
                                                 &values.evolve};
        // Pointers to members in the same order as texts, so that index i compares one and the
        // same field in both records.
        QVariant CsfRecord::*const held[] = {&CsfRecord::notes, &CsfRecord::financial, &CsfRecord::efficient,
                                             &CsfRecord::effective, &CsfRecord::evolve};
        bool touched = now->rowId != shown->rowId || (retitled && now->title != shown->title)
                       || (values.plannedIn && now->plannedIn != shown->plannedIn)
                       || (values.actualIn && now->actualIn != shown->actualIn);
        for (int i = 0; i < 5; ++i)
            touched = touched || (texts[i]->has_value() && (*now).*held[i] != (*shown).*held[i]);
        for (int i = 0; i < 4; ++i)
            touched = touched || (values.scores[i] && now->scores[i] != shown->scores[i]);
        if (touched)
            throwChangedSinceShown();
    }
    if (const QString why = csfTitleRefusal(now->objective, values.title, rowId); !why.isEmpty())
        throw DbError(why);
    QList<QPair<QString, QVariant>> fields = csfFields(values);
    if (retitled && csfKey(values.title) != now->title)
        fields.prepend({QStringLiteral("CSFTitle"), csfKey(values.title)});
    // A date that is present but invalid becomes null through csfDate and clears the column,
    // whereas an absent one is not listed at all and keeps the stored date.
    if (values.plannedIn)
        fields.append({QStringLiteral("planneddatein"), csfDate(*values.plannedIn)});
    if (values.actualIn)
        fields.append({QStringLiteral("actualdatein"), csfDate(*values.actualIn)});
    // When nothing was changed there is nothing to set, and an UPDATE with an empty SET list would
    // be an SQL error.
    if (!fields.isEmpty()) {
        QStringList sets;
        QVariantList params;
        for (const auto &[column, value] : fields) {
            sets << QStringLiteral("\"%1\" = ?").arg(column);
            params << value;
        }
        // The row id goes last among the parameters, because its placeholder in the WHERE stands
        // behind those of the SET list.
        db.exec(QStringLiteral("UPDATE objectivecsf SET %1 WHERE _rowid_ = ?").arg(sets.join(QStringLiteral(", "))),
                params + QVariantList{rowId});
    }
    transaction.commit();
}

// Removes the row itself, where objectives' links and processes are marked "D"; a deleted factor
// cannot be brought back by changing a state. A row id that matches nothing leaves the table
// unchanged.
void ObjectiveStore::deleteCsf(qint64 rowId)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM objectivecsf WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
}

namespace {

// The live objectives, in name order, whose name no row of table holds in field.
QStringList orphans(const QString &table, const QString &field)
{
    Database &db = session().database();
    QStringList names;
    for (const QVariantList &r : db.rows(QStringLiteral(
             "SELECT objective_name, recstate FROM objectives ORDER BY objective_name COLLATE NOCASE, _rowid_"))) {
        const QString name = trimSpaces(r.at(0).toString());
        // Rows that are not live are no orphans, and neither are rows whose name is null or ".",
        // since these stand for no objective.
        if (!isLive(r.at(1)) || !r.at(0).isValid() || name == QLatin1String("."))
            continue;
        // The name is compared as stored, not trimmed, with letter case ignored. A row of the
        // table counts as a link whatever its own record state is.
        const bool linked = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"%1\" WHERE \"%2\" = ? "
                                                     "COLLATE NOCASE)")
                                          .arg(table, field),
                                      {r.at(0)})
                                .toBool();
        if (!linked)
            names.append(name);
    }
    return names;
}

} // namespace

QStringList ObjectiveStore::objectivesWithoutDepartment()
{
    return orphans(QStringLiteral("dept_objective"), QStringLiteral("objective_name"));
}

QStringList ObjectiveStore::objectivesWithoutProcess()
{
    return orphans(QStringLiteral("process"), QStringLiteral("objective_name"));
}

} // namespace zerv
