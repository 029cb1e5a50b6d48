/*
 * Reads and writes the defects, child processes, review dates and measures of processes, and the
 * two type tables, in the session's model. Reads go through session().database(). A writer of the
 * model takes session().writableDatabase(), opens a Transaction, makes its checks and changes, and
 * commits as its last database step, so an early return or a throw leaves without committing.
 * Where the caller passes the values it was showing, they are compared with the stored row before
 * the write. The refusal helpers return a text that is empty when all is well; refuseTitle turns
 * it into a DbError, while expected defect outcomes come back as DefectResult.
 */
#include "processes/processmeasurestore.h"

#include "processes/processstore.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/foundrow.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>

namespace zerv {

namespace {

// Review dates are stored as ISO text; a day's bounds as text let the scan compare without parsing.
QString dayText(const QDate &day)
{
    // For 5 March 2024 this gives "2024-03-05". A stored "2024-03-05T00:00:00" sorts after that
    // and before "2024-03-06", so a range from one day's text up to, but not including, the next
    // day's text holds the whole day.
    return day.toString(Qt::ISODate);
}

// The stored review date's day when it falls at midnight; an invalid date otherwise.
QDate midnightDay(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QDateTime at = QDateTime::fromString(stored.toString().trimmed(), Qt::ISODate);
    // A date with any other time of day counts as no review day, which is why setReviewDate stores
    // midnight.
    if (!at.isValid() || at.time() != QTime(0, 0))
        return {};
    return at.date();
}

// Reads one type table in title order, letter case ignored, with the row id settling ties. The
// title and description stay raw variants, so Null remains distinct from empty and
// refuseTypeChangedSinceShown can compare them with the stored values.
QList<TypeEntry> typeRows(const QString &table, const QString &titleColumn)
{
    QList<TypeEntry> out;
    // Table and column names cannot be bound as SQL parameters, so they are put into the text.
    // Callers pass fixed names, never typed text.
    const QString sql = QStringLiteral(
                            "SELECT _rowid_, \"%2\", type_desc FROM \"%1\" ORDER BY \"%2\" COLLATE NOCASE, _rowid_")
                            .arg(table, titleColumn);
    for (const QVariantList &row : session().database().rows(sql))
        out.append({row.at(0).toLongLong(), row.at(1), row.at(2)});
    return out;
}

// Gives the first reason against a title: empty, refused as a key, or already held. The stored
// argument must already be in the form that will be written, or the duplicate check would test a
// different text from the one saved. A new row passes 0 as rowId.
QString titleRefusal(const QString &table, const QString &titleColumn, qint64 rowId, const QString &stored)
{
    if (stored.isEmpty())
        return QStringLiteral("Please enter a title!");
    if (const QString why = keyRefusal(stored); !why.isEmpty())
        return why;
    if (!keyHolders(table, titleColumn, stored, rowId).isEmpty())
        return QStringLiteral("A record already exists for entered data!");
    return {};
}

// An empty refusal means the title is acceptable and nothing happens.
void refuseTitle(const QString &refusal)
{
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

// A defect is kept by its title within its process: "?", "." and blanks name none. A new or
// changed title is keyed as typed keys are (blanks folded, nothing invisible); the title the row
// holds stays as it is.
DefectEntry checkedDefect(const DefectEntry &entry, const std::optional<QString> &heldTitle = std::nullopt)
{
    // Only outer spaces are ignored here. With "Scratch" loaded, " Scratch " counts as unchanged
    // and takes the check for held names, while "scratch" counts as a new title and takes the full
    // key check.
    if (heldTitle && trimSpaces(entry.title) == trimSpaces(*heldTitle)) {
        refuseTitle(heldNameRefusal(trimSpaces(entry.title)));
        return entry;
    }
    // The entry goes back with its folded title but otherwise as typed; writeDefect and
    // writeOverShown trim the texts when they store them.
    refuseTitle(keyRefusal(trimSpaces(entry.title)));
    DefectEntry typed = entry;
    typed.title = foldKeySpaces(entry.title);
    return typed;
}

// Returns the title exactly as stored, Null included, because callers treat a Null title
// differently from a text. A missing row throws, so a returned value always belongs to an existing
// row.
QVariant typeTitle(const QString &table, const QString &titleColumn, qint64 rowId)
{
    const QList<QVariantList> rows = session().database().rows(QStringLiteral(
                                                                   "SELECT \"%2\" FROM \"%1\" WHERE _rowid_ = ?")
                                                                   .arg(table, titleColumn),
                                                               {rowId});
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The type shown is no longer on file."));
    return rows.first().at(0);
}

// A type row another user changed or removed since the window showed it is not written over.
void refuseTypeChangedSinceShown(const QString &table, const QString &titleColumn, qint64 rowId,
                                 const std::optional<TypeEntry> &shown)
{
    if (!shown)
        return;
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT \"%2\", type_desc FROM \"%1\" WHERE _rowid_ = ?").arg(table, titleColumn), {rowId});
    // A removed row and a shown entry that belongs to another row both count as a conflict.
    // Callers run this inside their write transaction, so the comparison and the write that
    // follows see the same state.
    if (rows.isEmpty() || shown->rowId != rowId || rows.first().at(0) != shown->title
        || rows.first().at(1) != shown->description)
        throwChangedSinceShown();
}

// Writes the title and the description given (none: left as stored) into the type row.
void writeTypeRow(Database &db, const QString &table, const QString &titleColumn, qint64 rowId,
                  const std::optional<QString> &title, const std::optional<QString> &description)
{
    // Each assignment and its value are added together, so the order of the marks matches the
    // parameters, with the row id last for the WHERE. An optional holding an empty text is
    // written; only an absent one leaves the column alone.
    QStringList sets;
    QVariantList params;
    if (title) {
        sets << QStringLiteral("\"%1\" = ?").arg(titleColumn);
        params << *title;
    }
    if (description) {
        sets << QStringLiteral("type_desc = ?");
        params << *description;
    }
    if (sets.isEmpty())
        return;
    params << rowId;
    // The count of changed rows tells whether the row still exists. The throw comes before the
    // caller's commit, so updates the caller already made in the same transaction are not
    // committed either.
    if (db.exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE _rowid_ = ?").arg(table, sets.join(QStringLiteral(", "))),
                params)
        != 1)
        throw DbError(QStringLiteral("The type shown is no longer on file."));
}

// The refusal check and the write both use this form. The cut comes last, so two long titles that
// differ only beyond ObjectiveTypeWidth become the same title and the second one is refused as
// held.
QString storedObjectiveType(const QString &title)
{
    return cutTo(trimSpaces(foldKeySpaces(title)), ProcessMeasureStore::ObjectiveTypeWidth);
}

// Same form as storedObjectiveType but without a cut, so the full length of the title is compared
// and stored.
QString storedProcessType(const QString &title)
{
    return trimSpaces(foldKeySpaces(title));
}

struct ProcessRef
{
    QString name;    // as stored
    QVariant parent; // parent_process as stored
    // A top process has "." or its own name as parent.
    bool isTop() const
    {
        // A Null parent also makes a top process. For a process "Plant", the parents Null, ".",
        // "Plant" and " plant " all give true; an empty text that is not Null gives false.
        const QString p = trimSpaces(parent.toString());
        return parent.isNull() || p == QLatin1String(".") || p.compare(trimSpaces(name), Qt::CaseInsensitive) == 0;
    }
};

// The process of that name, a live row before one marked "D".
std::optional<ProcessRef> findProcess(const QString &name)
{
    // The name is trimmed for the lookup only. The result carries the stored spelling, so what is
    // written into defect rows follows the process table and not the caller's typing.
    const std::optional<ProcessRecord> found = ProcessStore::readProcess(ProcessStore::findProcess(trimSpaces(name)));
    if (!found)
        return std::nullopt;
    return ProcessRef{found->value(QStringLiteral("process_name")).toString(),
                      found->value(QStringLiteral("parent_process"))};
}

// The process's defect whose title reads as title does, the one spelt so first; 0 when none.
qint64 defectRow(const QString &process, const QString &title)
{
    // The process is matched in SQL with letter case ignored, but titles are compared in code,
    // because the match on how a title reads is made by holdersAmong and preferredHolder. Callers
    // test the result with > 0.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT _rowid_, defecttitle FROM tblProcessDefectList WHERE process_name = ? COLLATE NOCASE "
                       "ORDER BY _rowid_"),
        {trimSpaces(process)});
    return preferredHolder(holdersAmong(rows, title), title);
}

// A positive rowId overwrites all six columns of that row, and 0 inserts a new one. Both
// statements list the columns in the same order, so they can share one value list; a column added
// to one has to be added to the other and to values.
void writeDefect(Database &db, qint64 rowId, const QString &process, const QVariant &parent, const DefectEntry &entry)
{
    const QVariantList values = {process,           parent,      trimSpaces(entry.title), trimSpaces(entry.notes),
                                 entry.anticipated, entry.actual};
    if (rowId > 0) {
        db.exec(QStringLiteral("UPDATE tblProcessDefectList SET process_name = ?, parent_process = ?, defecttitle = ?, "
                               "defectnotes = ?, anticipateddefectscore = ?, defectscore = ? WHERE _rowid_ = ?"),
                values + QVariantList{rowId});
    } else {
        db.exec(QStringLiteral("INSERT INTO tblProcessDefectList (process_name, parent_process, defecttitle, "
                               "defectnotes, anticipateddefectscore, defectscore) VALUES (?, ?, ?, ?, ?, ?)"),
                values);
    }
}

// Over the row shown: its process, and the boxes the user changed.
void writeOverShown(Database &db, qint64 rowId, const QString &process, const QVariant &parent,
                    const DefectEntry &entry, const DefectEntry &shown)
{
    // The process and parent are set every time, which is how elevateDefect moves a row to another
    // process. The other columns join only when changed: if just the actual score went from 2 to
    // 3, the update sets process_name, parent_process and defectscore, and another user's text in
    // an unlisted column is not overwritten.
    QStringList sets = {QStringLiteral("process_name = ?"), QStringLiteral("parent_process = ?")};
    QVariantList params = {process, parent};
    // The shown texts are expected trimmed, as readDefect returns them, so the typed texts are
    // trimmed before comparing. Otherwise a stray space alone would count as a change.
    const auto set = [&](bool changed, const char *field, const QVariant &value) {
        if (changed) {
            sets << QStringLiteral("%1 = ?").arg(QLatin1String(field));
            params << value;
        }
    };
    set(trimSpaces(entry.title) != shown.title, "defecttitle", trimSpaces(entry.title));
    set(trimSpaces(entry.notes) != shown.notes, "defectnotes", trimSpaces(entry.notes));
    set(entry.anticipated != shown.anticipated, "anticipateddefectscore", entry.anticipated);
    set(entry.actual != shown.actual, "defectscore", entry.actual);
    params << rowId;
    db.exec(QStringLiteral("UPDATE tblProcessDefectList SET %1 WHERE _rowid_ = ?").arg(sets.join(QStringLiteral(", "))),
            params);
}

} // namespace

// Updates any set of columns of one live process. The field names become part of the SQL text, so
// they must be column names chosen by the program; the values are bound.
void ProcessMeasureStore::saveProcessFields(qint64 rowId, const QList<QPair<QString, QVariant>> &values,
                                            const QString &form, const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QList<QVariantList> rows = db.rows(QStringLiteral(
                                                 "SELECT process_name, recstate FROM process WHERE _rowid_ = ?"),
                                             {rowId});
    if (rows.isEmpty() || trimSpaces(rows.first().at(1).toString()) == QLatin1String("D"))
        throw DbError(QStringLiteral("The process is no longer on file."));
    refuseRowChangedSinceShown(QStringLiteral("process"), rowId, shown);
    QStringList sets;
    QVariantList params;
    for (const auto &[field, value] : values) {
        sets << QStringLiteral("\"%1\" = ?").arg(field);
        params << value;
    }
    // Setting the state here also keeps the statement valid when values is empty, as there is then
    // still one column to set.
    sets << QStringLiteral("recstate = 'E'");
    params << rowId;
    db.exec(QStringLiteral("UPDATE process SET %1 WHERE _rowid_ = ?").arg(sets.join(QStringLiteral(", "))), params);
    // Uses the name read before the update, so if values renames the process, the trail entry
    // carries the old name.
    WriteAuditTrail(form, QStringLiteral("Process"), rows.first().at(0).toString(), QStringLiteral("Edit"));
    transaction.commit();
}

qint64 ProcessMeasureStore::addProcess(const QString &name, const QList<QPair<QString, QVariant>> &values,
                                       const QString &form)
{
    Database &db = session().writableDatabase();
    // From here on only the folded and trimmed key is used: it is checked, stored and written to
    // the audit trail.
    const QString key = trimSpaces(foldKeySpaces(name));
    if (const QString why = keyRefusal(key); !why.isEmpty())
        throw DbError(why);
    Database::Transaction transaction(db);
    // Inside the write transaction: no other copy adds the name between the check and the row.
    if (const QString why = heldKeyRefusal(QStringLiteral("process"), QStringLiteral("process_name"), key, 0);
        !why.isEmpty())
        throw DbError(why);
    QStringList fields = {QStringLiteral("process_name"), QStringLiteral("recstate")};
    QVariantList params = {key, QStringLiteral("A")};
    for (const auto &[field, value] : values) {
        fields << QStringLiteral("\"%1\"").arg(field);
        params << value;
    }
    // One mark per column: two values with the two fixed fields make four columns, four marks and
    // four parameters. A field added without its parameter would break the insert.
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO process (%1) VALUES (%2)").arg(fields.join(','), marks.join(',')), params);
    // Read straight after the insert, because SQLite's last_insert_rowid() changes with the next
    // insert on the same connection, and the audit entry follows.
    const qint64 row = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    WriteAuditTrail(form, QStringLiteral("Process"), key, QStringLiteral("Add"));
    transaction.commit();
    return row;
}

std::optional<DefectEntry> ProcessMeasureStore::readDefect(const QString &process, const QString &title)
{
    // An unknown defect makes defectRow give 0, which finds no row here, and the result is empty.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT defecttitle, defectnotes, anticipateddefectscore, defectscore FROM tblProcessDefectList "
                       "WHERE _rowid_ = ?"),
        {defectRow(process, title)});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = rows.first();
    // The texts are trimmed and a Null score becomes 0. saveDefect and elevateDefect compare this
    // same form with what the window showed, so a change to the conversion here would make
    // untouched rows look changed.
    return DefectEntry{trimSpaces(row.at(0).toString()), trimSpaces(row.at(1).toString()), row.at(2).toDouble(),
                       row.at(3).toDouble()};
}

// Checks the title as a new one, then looks for a holder within the process before it looks for
// the process itself, so a held title is reported first. Both early returns leave the transaction
// uncommitted.
DefectResult ProcessMeasureStore::addDefect(const QString &process, const DefectEntry &typed)
{
    Database &db = session().writableDatabase();
    const DefectEntry entry = checkedDefect(typed);
    Database::Transaction transaction(db);
    if (defectRow(process, entry.title) > 0)
        return DefectResult::TitleHeld;
    const std::optional<ProcessRef> found = findProcess(process);
    if (!found)
        return DefectResult::ProcessMissing;
    // A top process is stored as its own parent: a defect of "Plant", whose parent is ".", gets
    // parent_process "Plant". A defect of "Welding" under "Plant" keeps the stored parent "Plant".
    // The childDefects query skips rows whose parent equals their own process.
    const QVariant parent = found->isTop() ? QVariant(found->name) : found->parent;
    writeDefect(db, 0, trimSpaces(found->name), parent, entry);
    transaction.commit();
    return DefectResult::Done;
}

// Finds the row by the title it was loaded with, not by the typed one, so the title can be
// changed. With shown given, only changed columns are written; without it, or when the loaded row
// is gone, writeDefect writes the full entry.
DefectResult ProcessMeasureStore::saveDefect(const QString &process, const QString &loadedTitle,
                                             const DefectEntry &typed, const std::optional<DefectEntry> &shown)
{
    Database &db = session().writableDatabase();
    const DefectEntry entry = checkedDefect(typed, loadedTitle);
    Database::Transaction transaction(db);
    const std::optional<ProcessRef> found = findProcess(process);
    if (!found)
        return DefectResult::ProcessMissing;
    const qint64 loaded = defectRow(process, loadedTitle);
    // Compares all of the row's shown values at once. The test is skipped when the loaded title no
    // longer finds a row, and the save then goes on to the full write.
    if (shown && loaded > 0 && readDefect(process, loadedTitle) != shown)
        throwChangedSinceShown();
    // A title that still finds the loaded row itself is allowed. When the loaded row is gone,
    // loaded is 0, so any holder of the new title blocks the save.
    const qint64 holder = defectRow(process, entry.title);
    if (holder > 0 && holder != loaded)
        return DefectResult::TitleHeld;
    // With loaded at 0, writeDefect inserts the defect as a new row.
    if (!shown || loaded <= 0) {
        writeDefect(db, loaded, trimSpaces(found->name), found->parent, entry);
        transaction.commit();
        return DefectResult::Done;
    }
    writeOverShown(db, loaded, trimSpaces(found->name), found->parent, entry, *shown);
    transaction.commit();
    return DefectResult::Done;
}

bool ProcessMeasureStore::deleteDefect(const QString &process, const QString &title)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const qint64 row = defectRow(process, title);
    // Returning here commits nothing; the caller learns that there was no such defect.
    if (row <= 0)
        return false;
    db.exec(QStringLiteral("DELETE FROM tblProcessDefectList WHERE _rowid_ = ?"), {row});
    transaction.commit();
    return true;
}

// Moves a defect one level up by rewriting the process and parent of its row. With "Welding" under
// "Assembly" under "Plant", a defect of "Welding" becomes one of "Assembly" with the parent
// "Plant". The row keeps its id, so nothing is copied or deleted.
DefectResult ProcessMeasureStore::elevateDefect(const QString &process, const DefectEntry &entry,
                                                const std::optional<DefectEntry> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const std::optional<ProcessRef> found = findProcess(process);
    if (!found)
        return DefectResult::ProcessMissing;
    // A top process has nowhere to move the defect. This has to come before the parent lookup,
    // since its parent may be its own name and would find the process itself.
    if (found->isTop())
        return DefectResult::NoParent;
    const std::optional<ProcessRef> parent = findProcess(found->parent.toString());
    if (!parent)
        return DefectResult::NoParent;
    const qint64 row = defectRow(process, entry.title);
    if (row <= 0)
        return DefectResult::DefectMissing;
    // Titles must stay unique within a process, so the move stops if the parent already has this
    // one.
    if (defectRow(parent->name, entry.title) > 0)
        return DefectResult::TitleHeld;
    if (!shown) {
        writeDefect(db, row, parent->name, parent->parent, entry);
        transaction.commit();
        return DefectResult::Done;
    }
    // The comparison looks the defect up by the title that was shown, so a title typed over it
    // since does not by itself count as another user's change.
    if (readDefect(process, shown->title) != shown)
        throwChangedSinceShown();
    writeOverShown(db, row, parent->name, parent->parent, entry, *shown);
    transaction.commit();
    return DefectResult::Done;
}

// Lists defects recorded under other processes that name this one as parent. The parent is
// compared on its trimmed text with letter case counting, unlike the process lookup in defectRow.
QList<ChildDefectRow> ProcessMeasureStore::childDefects(const QString &process)
{
    QList<ChildDefectRow> out;
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral(
            "SELECT defecttitle, anticipateddefectscore, defectscore, process_name FROM tblProcessDefectList "
            "WHERE trim(parent_process) = ? AND coalesce(parent_process, '') <> coalesce(process_name, '') "
            "ORDER BY parent_process COLLATE NOCASE, _rowid_"),
        {trimSpaces(process)});
    // Only a Null title becomes "NA"; an empty one stays empty. The scores are passed on raw, so
    // the caller can still tell Null from 0.
    for (const QVariantList &row : rows)
        out.append({row.at(0).isNull() ? QStringLiteral("NA") : row.at(0).toString(), row.at(1), row.at(2),
                    row.at(3).toString()});
    return out;
}

// Writes the measures into the first live row of that name. An absent yield is stored as Null,
// whereas an absent achieved rate, planned rate or period leaves the stored value in place.
bool ProcessMeasureStore::saveDefectMeasures(const QString &process, const DefectMeasuresSave &save)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // The coalesce makes a Null recstate count as live; without it the comparison with 'D' would
    // give Null and drop the row.
    const qint64 row = db.scalar(QStringLiteral("SELECT _rowid_ FROM process WHERE process_name = ? COLLATE NOCASE "
                                                "AND coalesce(trim(recstate), '') <> 'D' ORDER BY _rowid_ LIMIT 1"),
                                 {trimSpaces(process)})
                           .toLongLong();
    if (row <= 0) {
        // A caller that was showing the process gets a conflict when it has gone; one that passed
        // no shown values just gets false.
        if (save.shown)
            throwChangedSinceShown();
        return false;
    }
    refuseRowChangedSinceShown(QStringLiteral("process"), row, save.shown);
    db.exec(QStringLiteral("UPDATE process SET defectspermillion = ?, processdefectrate = ?, processyield = ?, "
                           "recstate = 'E' WHERE _rowid_ = ?"),
            {save.defectsPerMillion, save.defectRate, save.yield ? QVariant(*save.yield) : QVariant(), row});
    if (save.achieved)
        db.exec(QStringLiteral("UPDATE process SET achievedProductionRate = ? WHERE _rowid_ = ?"),
                {*save.achieved, row});
    if (save.planned)
        db.exec(QStringLiteral("UPDATE process SET productexitrate = ? WHERE _rowid_ = ?"), {*save.planned, row});
    if (save.period)
        db.exec(QStringLiteral("UPDATE process SET productexitrateperiod = ? WHERE _rowid_ = ?"),
                {trimSpaces(*save.period), row});
    transaction.commit();
    return true;
}

// Adds one row to the facts table of the database at path. That is a separate connection, opened
// here and closed on return, so the insert is not part of any transaction on the session's model.
void ProcessMeasureStore::appendProcessFact(const QString &path, const ProcessFact &fact)
{
    Database facts(path, Database::OpenMode::ReadWrite);
    // The running percentage fills both cyclicefficiency and usedcapacity. Missing sigma and yield
    // are stored as Null, and the stamp is today at midnight. The columns and the values have to
    // stay in the same order, 14 of each.
    const int written
        = facts.exec(QStringLiteral(
                         "INSERT INTO tblProcessFacts (process_name, parent_process, exitrate, defectspermillion, "
                         "achievedProductionRate, defectrate, cyclicefficiency, sigmarate, processyield, "
                         "defectopprtunitycount, defectsperopportuniy, defectsperunit, usedcapacity, datestamp) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {fact.process, fact.parent, fact.exitRate, fact.defectsPerMillion, fact.achieved, fact.defectRate,
                      fact.runningPercent, fact.sigma ? QVariant(*fact.sigma) : QVariant(),
                      fact.yield ? QVariant(*fact.yield) : QVariant(), fact.defectCount, fact.defectsPerOpportunity,
                      fact.defectsPerUnit, fact.runningPercent, QDateTime(QDate::currentDate(), QTime(0, 0))});
    if (written != 1)
        throw DbError(QStringLiteral("The facts row was not written."));
}

QStringList ProcessMeasureStore::childProcesses(const QString &process)
{
    QStringList out;
    const QString sent = trimSpaces(process);
    Database &db = session().database();
    // The live row is preferred, so getting one marked "D" here means the name has no live row,
    // and a deleted process lists no children.
    const QList<QVariantList> found
        = db.rows(QStringLiteral("SELECT recstate FROM process WHERE process_name = ? COLLATE NOCASE ORDER BY ")
                      + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                  {sent});
    if (found.isEmpty() || trimSpaces(found.first().at(0).toString()) == QLatin1String("D"))
        return out;
    // The name is bound twice: once to match the parent and once to leave out the process itself,
    // since a top process may name itself as parent. Children come in row order with their names
    // as stored.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT process_name FROM process WHERE trim(parent_process) = ? AND process_name IS NOT NULL "
                      "AND trim(process_name) <> '?' AND process_name <> ? "
                      "AND coalesce(trim(recstate), '') <> 'D' ORDER BY _rowid_"),
                  {sent, sent});
    for (const QVariantList &row : rows)
        out.append(row.at(0).toString());
    return out;
}

QSet<QDate> ProcessMeasureStore::reviewDays(const QDate &first, const QDate &last)
{
    QSet<QDate> days;
    // An invalid or reversed range gives an empty set, not an error.
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    // The upper bound is the day after last. For March 2024 the bounds are "2024-03-01" and
    // "2024-04-01", so "2024-03-31T00:00:00" is still found, which a test against "2024-03-31"
    // would miss.
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT DISTINCT auditdate FROM process WHERE auditdate >= ? AND auditdate < ?"),
        {dayText(first), dayText(last.addDays(1))});
    for (const QVariantList &row : rows) {
        const QDate day = midnightDay(row.at(0));
        // The text range only narrows the scan; the parsed date decides.
        if (day.isValid() && day >= first && day <= last)
            days.insert(day);
    }
    return days;
}

// Lists the processes to review on one day, using the same midnight rule as reviewDays, so a day
// in that set has at least one matching row before the name checks here.
QList<ReviewListRow> ProcessMeasureStore::reviewList(const QDate &day)
{
    QList<ReviewListRow> out;
    if (!day.isValid())
        throw DbError(QStringLiteral("The day is not a date."));
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT process_name, parent_process, StartDate, auditdate FROM process "
                                        "WHERE auditdate >= ? AND auditdate < ? ORDER BY _rowid_"),
                                    {dayText(day), dayText(day.addDays(1))});
    for (const QVariantList &row : rows) {
        if (midnightDay(row.at(3)) != day || row.at(0).isNull())
            continue;
        const QString name = trimSpaces(row.at(0).toString());
        if (name.isEmpty() || name == QLatin1String("?"))
            continue;
        ReviewListRow entry;
        entry.process = name;
        entry.parent = row.at(1).isNull() ? QStringLiteral("N/A") : trimSpaces(row.at(1).toString());
        entry.start = row.at(2).isNull() ? QDateTime(QDate(1980, 1, 1), QTime(0, 0))
                                         : QDateTime::fromString(row.at(2).toString().trimmed(), Qt::ISODate);
        out.append(entry);
    }
    // In name order, letter case ignored, as the name index lists them; the few rows of one day are
    // sorted here rather than walking the whole index.
    std::stable_sort(out.begin(), out.end(), [](const ReviewListRow &a, const ReviewListRow &b) {
        return a.process.compare(b.process, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Changes the review date alone and leaves recstate as it is.
void ProcessMeasureStore::setReviewDate(qint64 processRow, const QDate &day, const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    refuseRowChangedSinceShown(QStringLiteral("process"), processRow, shown);
    // No row changed means that the process row has gone.
    if (db.exec(QStringLiteral("UPDATE process SET auditdate = ? WHERE _rowid_ = ?"),
                {QDateTime(day, QTime(0, 0)), processRow})
        != 1)
        throw DbError(QStringLiteral("The process is no longer on file."));
    transaction.commit();
}

QList<TypeEntry> ProcessMeasureStore::processTypes()
{
    return typeRows(QStringLiteral("process_type"), QStringLiteral("process_type"));
}

QList<TypeEntry> ProcessMeasureStore::objectiveTypes()
{
    return typeRows(QStringLiteral("objectivetype"), QStringLiteral("objectivetype"));
}

QString ProcessMeasureStore::processTypeRefusal(qint64 rowId, const QString &title)
{
    return titleRefusal(QStringLiteral("process_type"), QStringLiteral("process_type"), rowId, storedProcessType(title));
}

QString ProcessMeasureStore::objectiveTypeRefusal(qint64 rowId, const QString &title)
{
    return titleRefusal(QStringLiteral("objectivetype"), QStringLiteral("objectivetype"), rowId,
                        storedObjectiveType(title));
}

// The title is checked and stored through the same storedProcessType form.
qint64 ProcessMeasureStore::addProcessType(const QString &title, const QString &description)
{
    Database &db = session().writableDatabase();
    refuseTitle(processTypeRefusal(0, title));
    // A description of spaces only is replaced by the standard blank one; any other is stored as
    // typed, outer spaces included.
    const QString notes = trimSpaces(description).isEmpty() ? blankDescription() : description;
    Database::Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO process_type (process_type, type_desc) VALUES (?, ?)"),
            {storedProcessType(title), notes});
    const qint64 row = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    transaction.commit();
    return row;
}

// An absent title skips the title check and leaves the column as stored, so a change of
// description alone cannot be refused over an old title. Only the type row is written; processes
// that name the old title are not touched.
void ProcessMeasureStore::updateProcessType(qint64 rowId, const TypeChange &change)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    refuseTypeChangedSinceShown(QStringLiteral("process_type"), QStringLiteral("process_type"), rowId, change.shown);
    std::optional<QString> title;
    if (change.title) {
        refuseTitle(processTypeRefusal(rowId, *change.title));
        title = storedProcessType(*change.title);
    }
    writeTypeRow(db, QStringLiteral("process_type"), QStringLiteral("process_type"), rowId, title, change.description);
    transaction.commit();
}

// The title has to be read before the row is deleted, because the processes refer to the type by
// its text. Those holding it, compared trimmed with letter case counting, get "?" in the same
// transaction.
void ProcessMeasureStore::deleteProcessType(qint64 rowId)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QVariant title = typeTitle(QStringLiteral("process_type"), QStringLiteral("process_type"), rowId);
    // A Null title would turn into an empty text and match processes whose type is blank, so it
    // updates none.
    if (!title.isNull())
        db.exec(QStringLiteral("UPDATE process SET process_type = '?' WHERE trim(process_type) = ?"),
                {trimSpaces(title.toString())});
    db.exec(QStringLiteral("DELETE FROM process_type WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
}

// A rowId of 0 or less adds a type and returns its new id; otherwise the row is updated and the
// same id comes back. A new title is carried into the dept_objective rows that name the old one.
qint64 ProcessMeasureStore::saveObjectiveType(qint64 rowId, const TypeChange &change)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    if (rowId <= 0) {
        // A missing title becomes an empty text, which the refusal check then rejects, so no type
        // is added without one.
        const QString title = change.title.value_or(QString());
        refuseTitle(objectiveTypeRefusal(0, title));
        db.exec(QStringLiteral("INSERT INTO objectivetype (objectivetype, type_desc) VALUES (?, ?)"),
                {storedObjectiveType(title), change.description.value_or(QString())});
        const qint64 row = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        transaction.commit();
        return row;
    }
    refuseTypeChangedSinceShown(QStringLiteral("objectivetype"), QStringLiteral("objectivetype"), rowId, change.shown);
    std::optional<QString> title;
    if (change.title) {
        refuseTitle(objectiveTypeRefusal(rowId, *change.title));
        title = storedObjectiveType(*change.title);
        // Read before writeTypeRow replaces it, as the old text is the only link to the
        // objectives.
        const QVariant old = typeTitle(QStringLiteral("objectivetype"), QStringLiteral("objectivetype"), rowId);
        // A Null old title counts as "?", so objectives holding "?" take the new title.
        const QString oldTitle = old.isNull() ? QStringLiteral("?") : trimSpaces(old.toString());
        // Letter case counts, so going from "quality" to "Quality" also updates the objectives,
        // while saving an unchanged title leaves them alone.
        if (oldTitle != *title)
            db.exec(QStringLiteral("UPDATE dept_objective SET objective_status = ? WHERE trim(objective_status) = ?"),
                    {*title, oldTitle});
    }
    writeTypeRow(db, QStringLiteral("objectivetype"), QStringLiteral("objectivetype"), rowId, title, change.description);
    transaction.commit();
    return rowId;
}

// Follows deleteProcessType, with the objectives' objective_status as the referring column: rows
// naming the type get "?" before it is deleted, and a Null title changes none of them.
void ProcessMeasureStore::deleteObjectiveType(qint64 rowId)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QVariant title = typeTitle(QStringLiteral("objectivetype"), QStringLiteral("objectivetype"), rowId);
    if (!title.isNull())
        db.exec(QStringLiteral("UPDATE dept_objective SET objective_status = '?' WHERE trim(objective_status) = ?"),
                {trimSpaces(title.toString())});
    db.exec(QStringLiteral("DELETE FROM objectivetype WHERE _rowid_ = ?"), {rowId});
    transaction.commit();
}

} // namespace zerv
