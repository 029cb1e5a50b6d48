// The resource store's tasks (process_resource) and score card (tblResourceCard).
#include "resources/resourcestore.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <limits>
#include <utility>

namespace zerv {

namespace {

// Appended to the lookups that end in LIMIT 1, so a row marked deleted is picked just when no live
// row matches. Callers must therefore still test the state of the row they get.
const QString kLiveFirst = QStringLiteral("ORDER BY ") + foundrow::liveFirst();

// The state is trimmed, but its letter case counts. A null state reads as empty text, so such a
// row is not deleted; isLive rejects it as well, which leaves it neither deleted nor live.
bool isDeleted(const QVariant &recstate)
{
    return trimSpaces(recstate.toString()) == QLatin1String("D");
}

bool isLive(const QVariant &recstate)
{
    return recstate.isValid() && !recstate.isNull() && !isDeleted(recstate);
}

// Dereferences the session's database without a test, so callers check session().isOpen() first.
Database &model()
{
    return *session().dbModel;
}

// A whole number as a 32-bit field takes it (nearest, halves to even).
qint32 whole(double value, const char *what)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double n = std::nearbyint(value);
    // The finite test comes first because NaN compares false with both limits and would slip
    // through; casting such a value, or one out of range, to an integer is undefined.
    if (!std::isfinite(n) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("The %1 is too large to be stored.").arg(QLatin1String(what)));
    return qint32(n);
}

// Throws instead of letting the cast wrap: 40000 would otherwise be stored as -25536. In saveCard
// the exception leaves before the commit, so one symbol too far out fails the whole save.
qint16 coordinate(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw DbError(QStringLiteral("A symbol lies too far out on the card to be saved."));
    return qint16(value);
}

// A card row's place as the card draws it (left, top); none for a row without a left, which is
// not drawn.
std::optional<QPoint> cardPlaceOf(const QVariant &coordx, const QVariant &coordy)
{
    if (coordy.isNull())
        return std::nullopt;
    // The axes are crossed: coordx is the distance from the top and coordy from the left. A row
    // with coordx 30 and coordy 120 gives QPoint(120, 30). A null coordx converts to 0, the top
    // edge.
    return QPoint(coordy.toInt(), coordx.toInt());
}

// The live KPI of that name (trimmed; letter case ignored): its name and perspective as stored.
std::optional<CardPick> liveKpi(const QVariant &name)
{
    if (name.isNull())
        return std::nullopt;
    // The KPI's first row decides: if it is not live, or has no perspective, the result is empty
    // and no further row of that name is tried.
    const QList<QVariantList> rows
        = model().rows(QStringLiteral("SELECT Name, quadrant, recstate FROM kpis WHERE Name = ? COLLATE NOCASE ")
                           + kLiveFirst + QStringLiteral(" LIMIT 1"),
                       {trimSpaces(name.toString())});
    if (rows.isEmpty() || !isLive(rows.first().at(2)) || rows.first().at(1).isNull())
        return std::nullopt;
    return CardPick{rows.first().at(0).toString(), rows.first().at(1).toString()};
}

} // namespace

// Tasks -------------------------------------------------------------------------------------------

bool ResourceStore::hasTaskRows()
{
    return session().isOpen()
           && model().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM process_resource)")).toBool();
}

// The result may be a row marked deleted. saveTask depends on that: it then refuses the save
// instead of adding a second row under the same key. The names are bound as given, so the caller
// does the trimming.
qint64 ResourceStore::findTask(const QString &topProcess, const QString &process, const QString &resource)
{
    if (!session().isOpen())
        return 0;
    const QVariant row
        = model().scalar(QStringLiteral("SELECT _rowid_ FROM process_resource WHERE parent_process = ? COLLATE NOCASE "
                                        "AND process_name = ? COLLATE NOCASE AND res_desc = ? COLLATE NOCASE ")
                             + kLiveFirst + QStringLiteral(" LIMIT 1"),
                         {topProcess, process, resource});
    return row.isValid() && !row.isNull() ? row.toLongLong() : 0;
}

std::optional<TaskRecord> ResourceStore::readTask(qint64 rowId)
{
    // This is the session's shared handle, and the read moves it to another index and row. Code
    // that goes on using the handle has to seek its own row again, as saveTask does before it
    // edits.
    RecordHandle &rs = session().rsProcessResource;
    if (rowId <= 0 || !session().isOpen() || !rs.isOpen())
        return std::nullopt;
    rs.setIndex(QStringLiteral("parent_process_resource"));
    if (!rs.goToRow(rowId))
        return std::nullopt;
    return TaskRecord{rowId, RecordValues::fromHandle(rs)};
}

// A process row with a null state still gives its duration, since isDeleted is tested here and not
// isLive. A duration that is null, 0, negative or not numeric gives none.
std::optional<double> ResourceStore::processDuration(const QString &process)
{
    if (!session().isOpen())
        return std::nullopt;
    const QList<QVariantList> rows
        = model().rows(QStringLiteral(
                           "SELECT originaltime, recstate FROM process WHERE process_name = ? COLLATE NOCASE ")
                           + kLiveFirst + QStringLiteral(" LIMIT 1"),
                       {process});
    if (rows.isEmpty() || isDeleted(rows.first().at(1)) || rows.first().at(0).isNull()
        || rows.first().at(0).toDouble() <= 0)
        return std::nullopt;
    return rows.first().at(0).toDouble();
}

// The order matters: the task is looked up and checked, its figures are settled, the resource row
// is marked or added, the cost is worked out, and the task row is written last. A throw at any
// step skips the commit, which takes the resource row and its audit row back too.
qint64 ResourceStore::saveTask(const TaskKeys &keys, const TaskEdit &edit, const QString &currentDept,
                               const QString &form)
{
    Database &db = session().writableDatabase();
    const QString resource = trimSpaces(keys.resource);
    // Refused before the transaction opens, so a name that may not be held touches nothing.
    if (const QString why = heldNameRefusal(resource); !why.isEmpty())
        throw DbError(why);
    Database::Transaction transaction(db);
    // 0 means that the task is to be added. The value stays unchanged until the row is written,
    // because several later steps choose between adding and editing by it.
    qint64 row = findTask(keys.topProcess, keys.process, resource);
    refuseRowChangedSinceShown(QStringLiteral("process_resource"), row, edit.shown);
    // A figure left out is the task's own, for its cost.
    const std::optional<TaskRecord> held = readTask(row);
    // The cost needs both figures even when the window hands over one. If just a count of 3 is
    // given and the task holds 45 minutes, the cost is worked out from 45 and 3, while of the two
    // figures only the count is written.
    const auto figure = [&](const std::optional<double> &given, const char *field) {
        return given ? *given : (held ? held->value(QLatin1String(field)).toDouble() : 0.0);
    };
    // Rounded before the cost is worked out, so that the stored cost agrees with the stored
    // figures: 12.5 minutes count and are stored as 12.
    const qint32 minutes = whole(figure(edit.allocatedMinutes, "AllocatedTime"), "allocated time");
    const qint32 count = whole(figure(edit.count, "numberthisprocess"), "number of resources");

    // The resource row: the key, never the title box, names it.
    RecordHandle &rr = session().rsResources;
    // When the handle counts no records the whole block is skipped, so no resource is added or
    // audited, and the task is saved all the same.
    if (rr.recordCount() > 0) {
        // This row belongs to the resources table and hides the task's row inside the block. The
        // outer one still decides below between adding and editing the task.
        const qint64 row = findResource(resource);
        rr.setIndex(QStringLiteral("description"));
        if (row == 0) {
            rr.addNew();
            rr.setValue("res_desc", cutTo(resource, 200));
            rr.setValue("recstate", "A");
            rr.update();
            WriteAuditTrail(form, QStringLiteral("Resource"), resource, QStringLiteral("Add"));
        } else if (rr.goToRow(row) && !isDeleted(rr.value("recstate"))) {
            // A resource marked deleted does not get here: its state stays, no audit row is
            // written, and the save goes on to the task.
            rr.edit();
            rr.setValue("recstate", "E");
            rr.update();
            WriteAuditTrail(form, QStringLiteral("Resource"), resource, QStringLiteral("Edit"));
        }
    }

    // Worked out after the resource step, so a resource added just above is already in the table.
    const std::optional<TaskCost> cost = taskCost(resource, minutes, count);
    RecordHandle &rs = session().rsProcessResource;
    rs.setIndex(QStringLiteral("parent_process_resource"));
    if (row > 0) {
        // Sought again because the reads above may have left the shared handle elsewhere.
        if (!rs.goToRow(row))
            throw DbError(QStringLiteral("The task is no longer in the model."), DbError::NoCurrentRow);
        // This refusal comes after the resource row was marked edited; since the transaction is
        // not committed, that mark does not last.
        if (isDeleted(rs.value("recstate")))
            throw DbError(QStringLiteral("This task has been deleted from its process model."));
        rs.edit();
    } else {
        QString dept = trimSpaces(currentDept);
        // If the top process has no row with a department, the new task is stored under "Global"
        // itself.
        if (dept == QLatin1String("Global")) {
            const QVariant top = db.scalar(QStringLiteral("SELECT dept_title FROM process WHERE process_name = ? "
                                                          "COLLATE NOCASE AND dept_title IS NOT NULL ")
                                               + kLiveFirst + QStringLiteral(" LIMIT 1"),
                                           {keys.topProcess});
            if (top.isValid() && !top.isNull())
                dept = trimSpaces(top.toString());
        }
        rs.addNew();
        rs.setValue("parent_process", keys.topProcess);
        rs.setValue("res_desc", resource);
        rs.setValue("process_name", keys.process);
        rs.setValue("dept_title", dept);
        // Starting coordinates for a new row; an edited task keeps the ones it has.
        rs.setValue("coord_x", 100);
        rs.setValue("coord_y", 100);
    }
    try {
        // On a new row each field is written, given or not, so it starts with empty text or 0. On
        // an existing row a field left out is not touched: an edit that gives just sla leaves
        // role_detail as it was.
        const auto set = [&](const char *field, const auto &given, const QVariant &value) {
            if (given || row == 0)
                rs.setValue(QLatin1String(field), value);
        };
        set("role_detail", edit.roleDetail, edit.roleDetail.value_or(QString()));
        set("sla", edit.sla, edit.sla.value_or(QString()));
        set("numberthisprocess", edit.count, count);
        set("AllocatedTime", edit.allocatedMinutes, minutes);
        // Written whenever there is a cost, even if neither figure was given, so saving just a
        // text also brings the stored cost up to date with the resource. Without a cost the field
        // keeps what it holds.
        if (cost)
            rs.setValue("processresourcecost", cost->total);
        rs.setValue("recstate", row > 0 ? "E" : "A");
        rs.update();
    } catch (...) {
        // Drops the pending edit or new row from the shared handle, so that the next user of the
        // handle does not meet it half filled.
        rs.cancelUpdate();
        throw;
    }
    // The new row's key is known only after update(), and the state above had to be chosen while
    // row was still 0.
    if (row == 0)
        row = rs.lastModified();
    transaction.commit();
    return row;
}

// Score card ----------------------------------------------------------------------------------------

QStringList ResourceStore::measurableResources()
{
    QStringList out;
    if (!session().isOpen())
        return out;
    // What makes a resource measurable here is a nonzero israwmaterial; a null one drops out,
    // because a comparison with null is not true in SQL. The titles are returned as stored,
    // without trimming.
    for (const QVariantList &r : model().rows(QStringLiteral(
             "SELECT res_desc FROM resources WHERE res_desc IS NOT NULL AND trim(res_desc) NOT IN ('', '.') "
             "AND recstate IS NOT NULL AND trim(recstate) <> 'D' AND israwmaterial <> 0 "
             "ORDER BY res_desc COLLATE NOCASE, _rowid_")))
        out << r.at(0).toString();
    return out;
}

bool ResourceStore::hasCardRows(const QString &resource)
{
    const QString t = trimSpaces(resource);
    // The two conditions on res_desc work together: the first ignores letter case, the second
    // compares exactly, so "Press" does not find "PRESS". Rows marked deleted count too.
    return session().isOpen()
           && model()
                  .scalar(QStringLiteral(
                              "SELECT EXISTS (SELECT 1 FROM tblResourceCard WHERE res_desc = ? COLLATE NOCASE "
                              "AND trim(res_desc) = ?)"),
                          {t, t})
                  .toBool();
}

QList<CardSymbol> ResourceStore::cardSymbols(const QString &resource)
{
    QList<CardSymbol> out;
    if (!session().isOpen())
        return out;
    const QString t = trimSpaces(resource);
    // A symbol at left 0 or less is drawn too: every placed row comes back.
    const QList<QVariantList> rows
        = model().rows(QStringLiteral(
                           "SELECT c.Name, c.quadrant, c.coordx, c.coordy, c._rowid_ FROM tblResourceCard c "
                           "WHERE c.res_desc = ? COLLATE NOCASE AND trim(c.res_desc) = ? AND c.Name IS NOT NULL "
                           "AND c.coordy IS NOT NULL AND c.recstate IS NOT NULL AND trim(c.recstate) <> 'D' "
                           "AND EXISTS (SELECT 1 FROM kpis k WHERE k.Name = trim(c.Name) COLLATE NOCASE "
                           "AND k.recstate IS NOT NULL AND trim(k.recstate) <> 'D') ORDER BY c._rowid_"),
                       {t, t});
    for (const QVariantList &r : rows) {
        // The query demands a coordy, so the place is present and the fallback point is not used.
        const QPoint place = cardPlaceOf(r.at(2), r.at(3)).value_or(QPoint());
        // The struct takes top before left, while QPoint holds left first, hence y() before x().
        // drawnName, drawnPlace and moved keep their defaults; unless the caller fills in
        // drawnName, saveCard treats the symbol as newly placed.
        CardSymbol symbol{r.at(0).toString(), r.at(1).isNull() ? QString() : r.at(1).toString(), place.y(), place.x()};
        symbol.drawnRow = r.at(4).toLongLong();
        out.append(symbol);
    }
    return out;
}

namespace {

// The live KPIs reached from the resource's task rows: through the task's field (process_name or
// dept_title) to the link table's rows of that key, once per link.
QList<CardPick> kpisThroughTasks(const QString &resource, const QString &taskField, const QString &linkTable,
                                 const QString &linkField)
{
    QList<CardPick> out;
    const QString t = trimSpaces(resource);
    // The placeholder title "?" has no KPIs, even if task rows carry it.
    if (t == QLatin1String("?") || !session().isOpen())
        return out;
    Database &db = model();
    // The field name is put into the text because SQL cannot bind an identifier; the callers pass
    // fixed names. Task states are not tested, and rows are not merged: two tasks whose processes
    // share a KPI return that KPI twice.
    const QList<QVariantList> tasks
        = db.rows(QStringLiteral(
                      "SELECT %1 FROM process_resource WHERE res_desc = ? COLLATE NOCASE AND trim(res_desc) = ? "
                      "AND %1 IS NOT NULL ORDER BY _rowid_")
                      .arg(taskField),
                  {t, t});
    for (const QVariantList &task : tasks) {
        const QString key = trimSpaces(task.at(0).toString());
        for (const QVariantList &link :
             db.rows(QStringLiteral("SELECT Name FROM %1 WHERE %2 = ? COLLATE NOCASE AND trim(%2) = ? ORDER BY _rowid_")
                         .arg(linkTable, linkField),
                     {key, key})) {
            // Name and perspective come from the KPI's own row, not from the link. A link to a KPI
            // that is deleted or unknown is passed over.
            if (const auto kpi = liveKpi(link.at(0)))
                out.append(*kpi);
        }
    }
    return out;
}

} // namespace

QList<CardPick> ResourceStore::kpisByProcess(const QString &resource)
{
    return kpisThroughTasks(resource, QStringLiteral("process_name"), QStringLiteral("process_kpi"),
                            QStringLiteral("process_name"));
}

QList<CardPick> ResourceStore::kpisByDepartment(const QString &resource)
{
    return kpisThroughTasks(resource, QStringLiteral("dept_title"), QStringLiteral("zerv"),
                            QStringLiteral("dept_title"));
}

// Works in two passes: the card's rows are read into memory first, then each symbol is matched
// against them and written. A symbol drawn from a row must find that row again; others reuse the
// KPI's row on the card or add one. The memory copies are updated along the way, so later symbols
// see what earlier ones wrote.
int ResourceStore::saveCard(const QString &resource, const QList<CardSymbol> &symbols, const QString &form,
                            CardSaveReport *report)
{
    Database &db = session().writableDatabase();
    const QString res = trimSpaces(resource);
    if (res.isEmpty())
        throw DbError(QStringLiteral("No resource is chosen for the card."));
    const bool audit = AuditTrailOn();
    int saved = 0;
    // Filled locally and handed over after the commit, so a save that throws leaves the caller's
    // report untouched.
    CardSaveReport told;
    told.held.reserve(symbols.size());
    Database::Transaction transaction(db);
    // The card's rows whose KPI is in the model, read once; of a KPI's rows, the first live one, else
    // the first deleted one. A symbol already on the card is placed again by its row key; only one
    // new to the card looks its KPI up and adds a row.
    struct CardRow
    {
        qint64 rowId;
        bool deleted;
        bool edited;                 // already "E"
        std::optional<QPoint> place; // as the card draws it
    };
    QHash<QString, CardRow> onCard;
    // Every row by its key, with its KPI's NOCASE name: a symbol drawn from a row keeps to it.
    QHash<qint64, std::pair<QString, CardRow>> byRow;
    {
        RawQuery q(db, QStringLiteral("SELECT c._rowid_, c.Name, c.recstate IS NOT NULL AND trim(c.recstate) = 'D', "
                                      "c.recstate IS 'E', c.coordx, c.coordy FROM tblResourceCard c "
                                      "WHERE c.res_desc = ? COLLATE NOCASE "
                                      "AND c.Name IS NOT NULL "
                                      "AND EXISTS (SELECT 1 FROM kpis k WHERE k.Name = c.Name COLLATE NOCASE)"));
        q.bindText(1, res);
        while (q.step()) {
            const CardRow row{q.integer(0), q.integer(2) != 0, q.integer(3) != 0, cardPlaceOf(q.value(4), q.value(5))};
            QString key = noCaseKey(QString::fromUtf8(q.bytes(1)));
            // The key is copied here because the insert into onCard below may move it away.
            byRow.insert(row.rowId, {key, row});
            // The pair compares deleted before rowId, and false sorts before true. Of the rows 4
            // (deleted), 9 and 12 (both live), row 9 is kept.
            if (const auto kept = onCard.find(key); kept == onCard.end())
                onCard.insert(std::move(key), row);
            else if (std::pair(row.deleted, row.rowId) < std::pair(kept->deleted, kept->rowId))
                *kept = row;
        }
    }
    // Placed again by a statement prepared once, thousands of times on a large card; a row already
    // "E" keeps its state, and the state's index is left alone.
    SQLite::Statement &placed = db.prepare(
        QStringLiteral("UPDATE tblResourceCard SET coordx = ?, coordy = ? WHERE _rowid_ = ?"));
    SQLite::Statement &marked = db.prepare(
        QStringLiteral("UPDATE tblResourceCard SET coordx = ?, coordy = ?, recstate = 'E' WHERE _rowid_ = ?"));
    // The bindings follow the crossed axes, top into coordx and left into coordy. An SQLiteCpp
    // exception is turned into a DbError, the type by which the store reports failures.
    const auto placeAgain = [&db](SQLite::Statement &update, qint16 top, qint16 left, qint64 rowId) {
        try {
            StatementScope scope(update);
            update.bind(1, top);
            update.bind(2, left);
            update.bind(3, static_cast<int64_t>(rowId));
            update.exec();
        } catch (const SQLite::Exception &e) {
            throw dbErrorFrom(e, db.path());
        }
    };
    // The places this card drew each row at: a row holding one of them was not moved by another
    // user, whichever of its symbols it was drawn for; nor was a row this save wrote.
    QHash<qint64, QList<QPoint>> drawnPlaces;
    // Collected before the first write, because a row may be shared by several symbols. If one was
    // drawn at (10, 10) and another at (50, 50), finding the row at either place does not count as
    // another user's move.
    for (const CardSymbol &symbol : symbols) {
        if (symbol.drawnRow != 0 && symbol.drawnPlace)
            drawnPlaces[symbol.drawnRow].append(*symbol.drawnPlace);
    }
    QSet<qint64> written;
    for (const CardSymbol &symbol : symbols) {
        // Appended before any continue, so held has one entry per symbol and size() - 1 is the
        // index of the current one throughout the loop.
        told.held.append(false);
        const QString name = trimSpaces(symbol.name);
        if (name.isEmpty())
            continue;
        const QString key = noCaseKey(name);
        const auto row = onCard.find(key);
        // Drawn from a row and still naming it: that row, live, or nothing is written.
        const QString drawn = trimSpaces(symbol.drawnName);
        // A symbol that now names another KPI than the one it was drawn for fails this test and is
        // handled as newly placed under its new name.
        if (!drawn.isEmpty() && noCaseKey(drawn) == key) {
            CardRow *own = row == onCard.end() ? nullptr : &*row;
            if (symbol.drawnRow != 0) {
                const auto it = byRow.find(symbol.drawnRow);
                // The row key alone is not enough: if the row has since been given another KPI's
                // name, the symbol counts as gone and that row is left alone.
                own = it != byRow.end() && it->first == key ? &it->second : nullptr;
            }
            if (!own || own->deleted) {
                told.goneSince.insert(drawn);
                told.gone.append(int(told.held.size()) - 1);
                continue;
            }
            // Set before the test for a move: an unmoved symbol is held by its row, although
            // nothing is written, audited or counted for it.
            told.held.last() = true;
            told.heldRows.insert(int(told.held.size()) - 1, own->rowId);
            if (!symbol.moved)
                continue;
            // The row holds a place the card never drew it at: another user moved it, and it keeps theirs.
            if (own->place && own->place != symbol.drawnPlace && !written.contains(own->rowId)
                && !drawnPlaces.value(own->rowId).contains(*own->place)) {
                // Example: a symbol was drawn at (100, 40) and its row now holds (160, 40), which
                // no symbol of that row was drawn at and this save did not write. The row keeps
                // (160, 40), and held stays true because it does hold the symbol.
                told.movedSince.insert(drawn);
                told.placesKept.insert(int(told.held.size()) - 1, *own->place);
                continue;
            }
            placeAgain(own->edited ? placed : marked, coordinate(symbol.top), coordinate(symbol.left), own->rowId);
            own->edited = true;
            // onCard and byRow hold separate copies of a row, and the place in this copy is not
            // updated. This set is what keeps a second symbol of the row from taking our own write
            // for another user's move.
            written.insert(own->rowId);
        } else {
            const qint16 top = coordinate(symbol.top);
            const qint16 left = coordinate(symbol.left);
            if (row != onCard.end()) {
                // A row marked deleted is not "E", so it gets the statement that sets the state
                // and becomes live again. Neither statement touches quadrant, so the row keeps its
                // perspective.
                placeAgain(row->edited ? placed : marked, top, left, row->rowId);
                *row = {row->rowId, false, true, QPoint(left, top)};
                written.insert(row->rowId);
                told.heldRows.insert(int(told.held.size()) - 1, row->rowId);
            } else {
                // A KPI marked deleted is accepted here too; just a name without any row in kpis
                // is reported.
                if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kpis WHERE Name = ? COLLATE NOCASE)"),
                               {name})
                         .toBool()) {
                    told.noKpi.insert(name);
                    continue;
                }
                db.exec(QStringLiteral(
                            "INSERT INTO tblResourceCard (Name, res_desc, coordx, coordy, quadrant, recstate) "
                            "VALUES (?, ?, ?, ?, ?, 'A')"),
                        {cutTo(name, 255), cutTo(res, 255), top, left, symbol.keyWord});
                // Read straight after the insert: a later insert on the same connection, such as
                // an audit row, would replace the value.
                const qint64 added = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
                // Entered at once, so a second new symbol of the same KPI moves this row instead
                // of adding another, and the last place wins. The row is "A", hence edited is
                // false.
                onCard.insert(key, {added, false, false, QPoint(left, top)});
                written.insert(added);
                told.heldRows.insert(int(told.held.size()) - 1, added);
            }
            told.held.last() = true;
        }
        // Reached just by symbols that were written; each continue above skips both the audit row
        // and the count.
        if (audit)
            WriteAuditRow(form, QStringLiteral("Resource Scorecard"), res + ' ' + name, QStringLiteral("Add"));
        ++saved;
    }
    transaction.commit();
    if (report)
        *report = std::move(told);
    return saved;
}

bool ResourceStore::flagCardSymbol(const QString &resource, const QString &kpi, const QString &form)
{
    Database &db = session().writableDatabase();
    const QString res = trimSpaces(resource);
    const QString name = trimSpaces(kpi);
    if (res.isEmpty() || name.isEmpty())
        return false;
    Database::Transaction transaction(db);
    // One row is marked per call, a live one first. If the KPI has only rows already marked
    // deleted, one of them is marked again, audited, and the result is true.
    const QVariant row = db.scalar(QStringLiteral("SELECT _rowid_ FROM tblResourceCard WHERE Name = ? COLLATE NOCASE "
                                                  "AND res_desc = ? COLLATE NOCASE ")
                                       + kLiveFirst + QStringLiteral(" LIMIT 1"),
                                   {name, res});
    // Leaves without a commit; nothing has been written at this point.
    if (!row.isValid() || row.isNull())
        return false;
    db.exec(QStringLiteral("UPDATE tblResourceCard SET recstate = 'D' WHERE _rowid_ = ?"), {row});
    // Written before the commit, so that the mark and its audit row are stored together or not at
    // all.
    WriteAuditTrail(form, QStringLiteral("Resource Scorecard"), res + ' ' + name, QStringLiteral("FlagDel"));
    transaction.commit();
    return true;
}

} // namespace zerv
