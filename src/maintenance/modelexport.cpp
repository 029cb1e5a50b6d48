#include "maintenance/modelexport.h"

#include "model/modelfactory.h"
#include "model/modelsession.h"
#include "model/schema.h"
#include "platform/database.h"
#include "platform/freedmemory.h"
#include "platform/freefilename.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace zerv {

namespace {

constexpr char kHeadMarker[] = "ORGANISATIONAL HEAD";

// Names in the SQL below come from the step table and the files' own table lists, never from data.
// The files the steps read, attached to the export file's own connection: the export is written
// there, so a model that is open read-only can be exported too.
class Sources
{
public:
    explicit Sources(Database &exportDb)
        : m_export(exportDb)
    {
    }

    QString schemaOf(Database *source)
    {
        const auto it = m_schemas.constFind(source);
        if (it != m_schemas.constEnd())
            return *it;
        const QString schema = QString("source%1").arg(m_schemas.size());
        m_export.exec(QString("ATTACH DATABASE ? AS %1").arg(schema), {source->path()});
        m_schemas.insert(source, schema);
        return schema;
    }

private:
    Database &m_export;
    QHash<const Database *, QString> m_schemas;
};

QStringList columnsOf(Database &db, const QString &schema, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : db.rows(QString("PRAGMA %1.table_info(%2)").arg(schema, quoted(table))))
        names.append(row.at(1).toString());
    return names;
}

QString findColumn(const QStringList &columns, const QString &field)
{
    for (const QString &c : columns) {
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

bool isTextField(const RecordHandle &handle, const QString &field)
{
    const FieldDef *f = handle.table() ? handle.table()->field(field) : nullptr;
    return f && f->isText();
}

QString rowFilter(ExportStep::Rows rows, bool includeHead)
{
    using R = ExportStep::Rows;
    // A row without a record state counts as unchanged: the comparison with a null is not true.
    switch (rows) {
    case R::Every:
        return {};
    case R::Changed:
        return "\"recstate\" <> '.'";
    case R::ChangedTrimmed:
        return "trim(\"recstate\") <> '.'";
    case R::ChangedBelowHead:
        // The head is the row whose Parent is the marker; a department added on the chart has none.
        return includeHead ? QString("\"recstate\" <> '.'")
                           : QString("\"recstate\" <> '.' AND \"Parent\" IS NOT '%1'").arg(kHeadMarker);
    case R::NamedCustomer:
        return "trim(\"customer\") NOT IN ('.', '?')";
    }
    return {};
}

// The statement that copies the step's rows into the export file; empty when no field is shared.
QString copyStepSql(Database &exportDb, Sources &sources, const ExportStep &step, bool includeHead)
{
    RecordHandle *handle = session().byTable(step.table);
    if (!handle || !handle->isOpen())
        throw DbError(QString("The table \"%1\" of the model is not open.").arg(step.table));
    if (!step.walkIndex.isEmpty())
        handle->setIndex(step.walkIndex);
    const QString schema = sources.schemaOf(handle->database());
    const QStringList sourceColumns = columnsOf(exportDb, schema, step.table);
    if (sourceColumns.isEmpty())
        throw DbError(QString("The model has no table \"%1\".").arg(step.table));
    const QStringList targetColumns = columnsOf(exportDb, "main", step.table);
    if (targetColumns.isEmpty())
        throw DbError(QString("The export file has no table \"%1\".").arg(step.table));

    // A field that either side lacks (an older model) is left out; the row is still written.
    QStringList fields;
    QStringList targets;
    QStringList values;
    for (const QString &field : step.fields) {
        const QString from = findColumn(sourceColumns, field);
        const QString to = findColumn(targetColumns, field);
        if (from.isEmpty() || to.isEmpty())
            continue;
        fields << field;
        targets << quoted(to);
        values << step.expressions.value(field, quoted(from));
    }
    if (targets.isEmpty())
        return {};

    // The statements below are put together from these named parts.
    const QString walkOrder = handle->walkOrder();
    const QString filter = rowFilter(step.rows, includeHead);
    const QString where = filter.isEmpty() ? QString() : " WHERE " + filter;
    const QString sourceTable = schema + '.' + quoted(step.table);
    const QString insertInto = "INSERT INTO main." + quoted(step.table) + " (" + targets.join(", ") + ") ";
    const QString fieldValues = values.join(", ");

    if (step.keys.isEmpty())
        return insertInto + "SELECT " + fieldValues + " FROM " + sourceTable + where + " ORDER BY " + walkOrder;

    // Keys compare as a seek on the export's index does: letter case ignored, null matches null.
    QStringList keyTerms;
    for (const QString &key : step.keys) {
        const QString column = findColumn(sourceColumns, key);
        if (column.isEmpty())
            throw DbError(QString("The table \"%1\" has no field \"%2\".").arg(step.table, key));
        const QString term = step.trimmedKeys ? QString("trim(%1)").arg(quoted(column)) : quoted(column);
        keyTerms << (isTextField(*handle, key) ? term + " COLLATE NOCASE" : term);
    }
    const QString key = keyTerms.join(", ");

    if (walkOrder == "_rowid_" && step.lastOfKey.isEmpty()) {
        // Walked as added: the first row of a key is its lowest row number. Only the row numbers
        // are grouped; the rows themselves are read once, in their own order, and never sorted.
        return insertInto + "SELECT " + fieldValues + " FROM " + sourceTable + " WHERE _rowid_ IN (SELECT "
               + "min(_rowid_) FROM " + sourceTable + where + " GROUP BY " + key + ") ORDER BY _rowid_";
    }

    if (walkOrder == "_rowid_") {
        // The last row of a key is its highest row number: one grouping finds both ends, where
        // windows over the rows would sort them three times.
        QStringList firstAndLastValues;
        for (int i = 0; i < values.size(); ++i) {
            const bool last = step.lastOfKey.contains(fields.at(i), Qt::CaseInsensitive);
            firstAndLastValues << (last ? "(SELECT " + values.at(i) + " FROM " + sourceTable
                                              + " AS lastRow WHERE lastRow._rowid_ = byKey.lastOfKey)"
                                        : values.at(i));
        }
        const QString byKey = "(SELECT min(_rowid_) AS firstOfKey, max(_rowid_) AS lastOfKey FROM " + sourceTable
                              + where + " GROUP BY " + key + ") AS byKey";
        return insertInto + "SELECT " + firstAndLastValues.join(", ") + " FROM " + sourceTable + " JOIN " + byKey
               + " ON " + sourceTable + "._rowid_ = byKey.firstOfKey ORDER BY byKey.firstOfKey";
    }

    // Walked on an index: the first row of a key is the first the walk meets, numbered by a window
    // over the key in the walk's order; the rows come out in the walk's order.
    QStringList windowValues;
    QStringList numberedValues;
    for (int i = 0; i < values.size(); ++i) {
        const bool last = step.lastOfKey.contains(fields.at(i), Qt::CaseInsensitive);
        const QString value = last ? "last_value(" + values.at(i)
                                         + ") OVER (byKey ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)"
                                   : values.at(i);
        windowValues << QString("%1 AS v%2").arg(value).arg(i);
        numberedValues << QString("v%1").arg(i);
    }
    const QString numberedRows = "(SELECT " + windowValues.join(", ") + ", row_number() OVER byKey AS firstOfKey, "
                                 + "row_number() OVER (ORDER BY " + walkOrder + ") AS walked FROM " + sourceTable
                                 + where + " WINDOW byKey AS (PARTITION BY " + key + " ORDER BY " + walkOrder + "))";
    return insertInto + "SELECT " + numberedValues.join(", ") + " FROM " + numberedRows
           + " WHERE firstOfKey = 1 ORDER BY walked";
}

// Attaches every file the steps read to the export file's connection.
void attachSources(Sources &sources, const QList<ExportStep> &steps)
{
    for (const ExportStep &step : steps) {
        RecordHandle *handle = session().byTable(step.table);
        if (handle && handle->isOpen())
            sources.schemaOf(handle->database());
    }
}

void removeFile(const QString &path)
{
    QFile::remove(path + "-journal");
    QFile::remove(path);
}

// The private name an export builds its file under.
QString buildingName(const QString &fileName, int n)
{
    return QString(".%1.exporting%2").arg(fileName).arg(n);
}

// Whether another copy of the program is still writing the partial file: it holds the file's
// write lock, or (a copy that takes none) the database's own lock. A file whose locks cannot be
// asked (one this user may not open) counts as written.
bool isBeingWritten(const QString &path)
{
    if (WriteLock::isHeldOn(path))
        return true;
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("BEGIN EXCLUSIVE");
        db.exec("ROLLBACK");
        return false;
    } catch (const SQLite::Exception &e) {
        // Only a file that holds no database has no engine's lock to ask.
        const int code = e.getErrorCode() & 0xff;
        return code != SQLITE_NOTADB && code != SQLITE_CORRUPT;
    }
}

// Removes what an export of this user killed part-way left in the folder, as his notes name it:
// its partial file and journal. A file another copy is still writing stays, and so does every file
// no note of his names.
void removeAbandonedExports(const QDir &dir)
{
    // Only the export's own names: "." + export file name + ".exporting" + number.
    static const QRegularExpression partial(QStringLiteral(R"(^\.zerv_[\w-]*\.mdb\.exporting\d+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    removeLeftovers(PrivateFiles{ModelExport::notesFolder(),
                                 [](const QString &name) { return partial.match(name).hasMatch(); },
                                 isBeingWritten,
                                 {QStringLiteral("-journal")},
                                 dir.absolutePath()});
}

} // namespace

void ModelExport::removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    if (dir.exists())
        removeAbandonedExports(dir);
}

QString ModelExport::notesFolder()
{
    return QDir(WholeFile::notesFolder()).filePath(QStringLiteral("exports"));
}

QString ModelExport::exportFolder()
{
    return QDir(trimSpaces(programFolder())).filePath("ExportBU");
}

QString ModelExport::exportFileName(const QString &prefix, const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return "zerv_" + prefix + QString::number(d.day()) + QString::number(d.month()) + QString::number(d.year())
           + QString::number(t.hour()) + QString::number(t.minute()) + ".mdb";
}

QString ModelExport::safePrefix(const QString &prefix)
{
    QString safe;
    for (const QChar c : prefix) {
        if (c.isLetterOrNumber() || c == '_' || c == '-')
            safe += c;
    }
    return safe;
}

QString ModelExport::documentPrefix()
{
    const QString employing = Settings::value("Registration", "EmployingDepartment", "None");
    if (employing == "None")
        return {};
    RecordHandle &rs = session().rsDepartments;
    if (!rs.isOpen() || rs.recordCount() < 1)
        return {};
    rs.setIndex("title");
    rs.moveFirst();
    rs.seek("=", employing);
    if (rs.noMatch())
        return {};
    const QVariant docprefix = rs.value("docprefix");
    if (docprefix.isNull())
        return {};
    const QString trimmed = trimSpaces(docprefix.toString());
    return trimmed == "." ? QString() : safePrefix(trimmed);
}

QString ModelExport::exportChanges(const QString &folder, const QString &fileName, bool includeHead,
                                   const QList<ExportStep> &steps)
{
    if (!session().isOpen())
        throw ExportError({}, "No model is open.");
    // The new file's pages and the rows read for it are not needed once it is written.
    const auto giveBack = qScopeGuard([] { giveBackFreedMemory(); });
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw ExportError({}, QString("The folder \"%1\" could not be created.").arg(folder));

    removeAbandonedExports(dir);
    // Built under a private name: a file carries an export's name only once it is complete. The
    // name is taken with its lock held until the end, the mark that this copy is still writing it;
    // the lock goes only after the database has let go of the file.
    WriteNote note(notesFolder());
    WriteLock writing;
    int n = 0;
    const QString building = note.makeLocked(writing, [&] { return dir.filePath(buildingName(fileName, ++n)); });
    if (building.isEmpty())
        throw ExportError({}, QString("The export file could not be made in \"%1\": %2.").arg(folder, writing.error()));
    QString copy;
    QString stage;
    try {
        Database exportDb(building, Database::OpenMode::Create);
        // Nobody reads the private file before it is whole, and one that fails or is cut short is
        // thrown away: it is synced once, when complete, and not at each spill and commit.
        exportDb.exec("PRAGMA synchronous=OFF");
        Sources sources(exportDb);
        attachSources(sources, steps);
        exportDb.exec("BEGIN");
        try {
            // The indexes come after the rows: each is then built in one sorted pass.
            ModelFactory::createTables(exportDb, modelSchema());
            for (const ExportStep &step : steps) {
                copy = step.copy;
                const QString sql = copyStepSql(exportDb, sources, step, includeHead);
                if (!sql.isEmpty())
                    exportDb.exec(sql);
            }
            copy.clear();
            stage = QStringLiteral("building the indexes of the export file");
            ModelFactory::createIndexes(exportDb, modelSchema());
            stage = QStringLiteral("saving the export file");
            exportDb.exec("COMMIT");
        } catch (...) {
            try {
                exportDb.exec("ROLLBACK");
            } catch (...) {
            }
            throw;
        }
    } catch (const DbError &e) {
        removeFile(building);
        // The disk that is full is the export file's, whose private name the user never sees.
        const bool full = (e.code() & 0xff) == SQLITE_FULL;
        throw ExportError(copy, full ? diskFullText(dir.filePath(fileName)) : e.message(), stage);
    } catch (const std::exception &e) {
        removeFile(building);
        throw ExportError(copy, QString::fromUtf8(e.what()), stage);
    }

    // The walk left the KPIs on their name order, first row, as the windows expect after an export.
    try {
        RecordHandle &kpis = session().rsKPIs;
        if (kpis.isOpen() && kpis.recordCount() > 0)
            kpis.moveFirst();
    } catch (const DbError &) {
    }

    // On the disk, once, before it takes its name: the name never stands for less than the whole.
    if (::fsync(writing.descriptor()) != 0) {
        const int error = errno;
        removeFile(building);
        const QString why = error == ENOSPC ? diskFullText(dir.filePath(fileName))
                                            : QString::fromLocal8Bit(std::strerror(error));
        throw ExportError({}, why, QStringLiteral("saving the export file"));
    }
    const QString path = renameToFreeName(building, folder, fileName);
    if (path.isEmpty()) {
        removeFile(building);
        throw ExportError({}, QString("The export file could not be saved in \"%1\".").arg(folder),
                          QStringLiteral("saving the export file"));
    }
    syncFolder(folder);
    return path;
}

QStringList ModelExport::copyStatements(bool includeHead, const QList<ExportStep> &steps)
{
    if (!session().isOpen())
        throw ExportError({}, "No model is open.");
    Database plan(QStringLiteral(":memory:"), Database::OpenMode::Create);
    ModelFactory::createTables(plan, modelSchema());
    Sources sources(plan);
    attachSources(sources, steps);
    QStringList statements;
    for (const QVariantList &row : plan.rows("PRAGMA database_list")) {
        const QString schema = row.at(1).toString();
        if (schema != QLatin1String("main") && schema != QLatin1String("temp"))
            statements << QString("ATTACH DATABASE '%1' AS %2").arg(row.at(2).toString().replace('\'', "''"), schema);
    }
    for (const ExportStep &step : steps) {
        const QString sql = copyStepSql(plan, sources, step, includeHead);
        if (!sql.isEmpty())
            statements << sql;
    }
    return statements;
}

} // namespace zerv
