/*
 * Carries out the steps of a delete, recall or purge cascade as single SQL statements over a batch
 * of keys kept in a temporary table. The keys are loaded with setKeys, findOwn then ties each to
 * its record's own row, and holdKeysOfLiveRecords follows it because it compares against those own
 * rows. After that the link steps reach rows through matching, which leaves held keys out, while
 * the own-row steps go by rowid alone. A step whose table or fields are missing, or that has no
 * loaded key, does nothing and reports 0.
 */
#include "model/deletecascades_sql.h"

#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/readerkeys.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace zerv::cascade {

namespace {

// Rows whose field equals a key exactly. The NOCASE index finds the candidates, the second
// comparison keeps only the exact spelling.
QString exactRows(const QString &table, const QString &field)
{
    // CROSS JOIN makes SQLite take the keys as the outer loop, so the table is searched by index
    // once per key instead of being scanned.
    const QString f = "x." + quoted(field);
    return QString("SELECT x.rowid FROM temp.zerv_keys AS k CROSS JOIN %1 AS x "
                   "WHERE k.held IS NULL AND %2 COLLATE NOCASE = k.k AND %2 = k.k")
        .arg(quoted(table), f);
}

// Rows whose field equals a key once both are trimmed. A stored key with trailing blanks falls in
// the key's range (keyRange), so an index range finds it; stored keys with leading blanks all sort
// before "!" and are found by a second, usually empty, range.
QString trimmedRows(const QString &table, const QString &field)
{
    // For key "AB" the first half finds "AB  ", as only trailing blanks are cut there, and the
    // second half finds "  AB".
    const QString f = "x." + quoted(field);
    return QString("SELECT x.rowid FROM temp.zerv_keys AS k CROSS JOIN %1 AS x "
                   "WHERE k.held IS NULL AND %3 AND rtrim(%2) = k.t "
                   "UNION ALL "
                   "SELECT x.rowid FROM %1 AS x "
                   "WHERE %4 AND trim(%2) IN (SELECT t FROM temp.zerv_keys WHERE held IS NULL)")
        .arg(quoted(table), f, keyRange(f, "k.t"), blankFirstRange(f));
}

QStringList withRecstate(const QStringList &fields)
{
    // Steps that write recstate check for it together with the match fields, since an UPDATE
    // naming a missing column would throw.
    return QStringList(fields) << "recstate";
}

} // namespace

QString trimBlanks(const QString &text)
{
    // Only the space character counts, so a tab stays. " A B " gives start 1 and end 4, hence "A
    // B"; text of spaces alone ends with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == ' ')
        ++start;
    while (end > start && text.at(end - 1) == ' ')
        --end;
    return text.mid(start, end - start);
}

Run::Run(Database &db)
    : m_db(db)
{
    // The temporary table belongs to the connection, so a second Run on the same database shares
    // it. Rows of an earlier Run stay until setKeys clears them, and until then m_loaded is 0 and
    // keeps the steps from using them.
    exec(
        "CREATE TEMP TABLE IF NOT EXISTS zerv_keys (i INTEGER NOT NULL, k TEXT NOT NULL, t TEXT NOT NULL, own INTEGER, "
        "held INTEGER)");
}

bool Run::has(const QString &table, const QStringList &fields) const
{
    // The session's handle may stand on another database, as the budget tables do once the finance
    // file is open; such a table counts as absent here.
    RecordHandle *handle = session().byTable(table);
    if (!handle || !handle->isOpen() || handle->database() != &m_db)
        return false;
    for (const QString &f : fields) {
        if (!handle->hasField(f))
            return false;
    }
    return true;
}

int Run::exec(const QString &sql, const QVariantList &params)
{
    try {
        SQLite::Statement &st = m_db.prepare(sql);
        StatementScope scope(st);
        for (int i = 0; i < params.size(); ++i)
            bindVariant(st, i + 1, params.at(i));
        st.exec();
        // The count means something only after INSERT, UPDATE or DELETE; SQLite does not set it
        // for other statements.
        return st.getChanges();
    } catch (const SQLite::Exception &e) {
        throw dbErrorFrom(e, m_db.path());
    }
}

QList<QVariantList> Run::rows(const QString &sql, const QVariantList &params)
{
    return m_db.rows(sql, params);
}

void Run::setKeys(const QStringList &keys, const QList<qint64> &own)
{
    // The previous batch has to be closed before m_keys and m_keyAudit are replaced, or its
    // gathered audit rows would be lost.
    closeKeys({});
    m_keys = keys;
    m_keyAudit = QList<QList<AuditRow>>(keys.size());
    m_loaded = 0;
    exec("DELETE FROM temp.zerv_keys");
    for (int i = 0; i < keys.size(); ++i) {
        const QString trimmed = trimBlanks(keys.at(i));
        if (trimmed.isEmpty())
            continue;
        // i stays the place in keys(), gaps included: {"A", " ", "B"} loads i 0 and 2 and m_loaded
        // becomes 2. A missing or zero own row is stored as NULL, which is what findOwn fills in.
        const qint64 row = i < own.size() ? own.at(i) : 0;
        exec("INSERT INTO temp.zerv_keys (i, k, t, own) VALUES (?, ?, ?, ?)",
             {i, keys.at(i), trimmed, row > 0 ? QVariant(row) : QVariant()});
        ++m_loaded;
    }
}

int Run::findOwn(const QString &table, const QString &field, KeyForm form)
{
    if (m_loaded == 0 || !has(table, {field}))
        return 0;
    const QString key = form == KeyForm::AsPassed ? "zerv_keys.k" : "zerv_keys.t";
    const QString f = "x." + quoted(field);
    // The row spelt exactly like the key, a live one before one marked deleted (an older file may
    // hold both); else one that differs in letter case only, live first.
    const bool states = has(table, {"recstate"});
    // The coalesce matters: with a NULL recstate the bare comparison would be NULL and the row
    // would not count as live.
    const QString live = " AND coalesce(x.recstate, '') <> 'D'";
    const QString exact = QString("(SELECT min(x.rowid) FROM %1 AS x WHERE %2 COLLATE NOCASE = %3 AND %2 = %3%4), ");
    const QString anyCase = QString("(SELECT min(x.rowid) FROM %1 AS x WHERE %2 COLLATE NOCASE = %3%4)");
    // The first non-NULL value wins, and min() gives NULL when nothing matches, so the searches
    // are tried in order after any own row already known. For key "Pump" with row 3 "PUMP" live
    // and row 5 "Pump" marked deleted, row 5 is taken: exact spelling outranks being live.
    exec("UPDATE temp.zerv_keys SET own = coalesce(own, "
         + (states ? exact.arg(quoted(table), f, key, live) : QString()) + exact.arg(quoted(table), f, key, QString())
         + (states ? anyCase.arg(quoted(table), f, key, live) + ", " : QString())
         + anyCase.arg(quoted(table), f, key, QString()) + ")");
    return m_db.scalar("SELECT count(*) FROM temp.zerv_keys WHERE own IS NOT NULL").toInt();
}

void Run::holdKeysOfLiveRecords(const QString &table, const QString &field)
{
    if (m_loaded == 0 || !has(table, {field, "recstate"}))
        return;
    const QString f = "x." + quoted(field);
    // IS NOT also works while own is NULL: any live row of that name then holds the key, where <>
    // would match none. The two EXISTS search the two index ranges that trimmedRows uses.
    exec(QString("UPDATE temp.zerv_keys SET held = 1 WHERE EXISTS (SELECT 1 FROM %1 AS x "
                 "WHERE %3 "
                 "AND trim(%2) = zerv_keys.t AND coalesce(x.recstate, '') <> 'D' AND x.rowid IS NOT zerv_keys.own) "
                 "OR EXISTS (SELECT 1 FROM %1 AS x WHERE %4 "
                 "AND trim(%2) = zerv_keys.t AND coalesce(x.recstate, '') <> 'D' AND x.rowid IS NOT zerv_keys.own)")
             .arg(quoted(table), f, keyRange(f, "zerv_keys.t"), blankFirstRange(f)));
}

bool Run::isHeld(int i)
{
    // A blank key has no row in the table and so is never held.
    return m_db.scalar("SELECT count(*) FROM temp.zerv_keys WHERE i = ? AND held IS NOT NULL", {i}).toInt() > 0;
}

qint64 Run::firstOwn()
{
    if (m_loaded == 0)
        return 0;
    // Rowid order is the order of loading. A first key without an own row gives NULL, which
    // converts to 0.
    return m_db.scalar("SELECT own FROM temp.zerv_keys ORDER BY rowid LIMIT 1").toLongLong();
}

QList<QVariantList> Run::ownRows(const QString &table, const QString &field)
{
    if (m_loaded == 0)
        return {};
    // A missing field still yields one row per loaded key, so the caller can read the result the
    // same way in both cases.
    if (!has(table, {field}))
        return rows("SELECT i, k, t, NULL FROM temp.zerv_keys ORDER BY rowid");
    return rows(QString("SELECT k.i, k.k, k.t, x.%2 FROM temp.zerv_keys AS k LEFT JOIN %1 AS x ON x.rowid = k.own "
                        "ORDER BY k.rowid")
                    .arg(quoted(table), quoted(field)));
}

QList<QVariantList> Run::counts(const QString &table, const QString &field, Match match)
{
    if (m_loaded == 0)
        return {};
    if (!has(table, {field}))
        return rows("SELECT i, k, t, 0 FROM temp.zerv_keys ORDER BY rowid");
    const QString f = "x." + quoted(field);
    const QString t = quoted(table);
    QString count;
    if (match == Match::Exact) {
        count = QString("(SELECT count(*) FROM %1 AS x WHERE %2 COLLATE NOCASE = k.k AND %2 = k.k)").arg(t, f);
    } else {
        // No row is counted twice: the trimmed key starts with a non-blank, so a value with
        // leading blanks fails the rtrim comparison and only the second count takes it. Held keys
        // are counted here too, unlike in matching.
        count = QString("(SELECT count(*) FROM %1 AS x WHERE %3 AND rtrim(%2) = k.t) + "
                        "(SELECT count(*) FROM %1 AS x WHERE %4 AND trim(%2) = k.t)")
                    .arg(t, f, keyRange(f, "k.t"), blankFirstRange(f));
    }
    return rows(QString("SELECT k.i, k.k, k.t, %1 FROM temp.zerv_keys AS k ORDER BY k.rowid").arg(count));
}

void Run::auditKey(int i, const QString &form, const QString &type, const QString &key, const QString &operation)
{
    if (auditing && i >= 0 && i < m_keyAudit.size())
        m_keyAudit[i].append({form, type, key, operation});
}

void Run::closeKeys(const QString &finalType)
{
    if (auditing) {
        for (int i = 0; i < m_keyAudit.size(); ++i) {
            // Rows gathered in any order during the cascade come out grouped by key, in the order
            // of keys().
            audit.append(m_keyAudit.at(i));
            if (!finalType.isEmpty())
                audit.append({"frmMaintainModel", finalType, m_keys.at(i), "FinalDel"});
        }
    }
    // Emptying the lists keeps a later close from writing the same rows again; a second call with
    // a finalType would still add its closing rows.
    m_keyAudit = QList<QList<AuditRow>>(m_keys.size());
}

QString Run::matching(const QString &table, const QStringList &fields, Match match) const
{
    QStringList parts;
    for (const QString &f : fields)
        parts.append(match == Match::Exact ? exactRows(table, f) : trimmedRows(table, f));
    // A row that matches through two fields or two keys is listed twice, which does no harm inside
    // IN (...) but rules the list out for counting.
    return parts.join(" UNION ALL ");
}

int Run::markRows(const QString &table, const QStringList &fields, Match match, const QString &state)
{
    // All the fields must exist; if one is missing the whole table is passed over, not just that
    // field.
    if (m_loaded == 0 || !has(table, withRecstate(fields)))
        return 0;
    return exec(QString("UPDATE %1 SET recstate = ? WHERE rowid IN (%2)")
                    .arg(quoted(table), matching(table, fields, match)),
                {state});
}

int Run::recallRows(const QString &table, const QStringList &fields, Match match)
{
    if (m_loaded == 0 || !has(table, withRecstate(fields)))
        return 0;
    // Rows in any other state keep it, and the returned count covers only rows really recalled.
    return exec(QString("UPDATE %1 SET recstate = '.' WHERE recstate = 'D' AND rowid IN (%2)")
                    .arg(quoted(table), matching(table, fields, match)));
}

int Run::deleteRows(const QString &table, const QStringList &fields, Match match)
{
    if (m_loaded == 0 || !has(table, fields))
        return 0;
    // Rows go whatever their recstate, so a table without that field can be purged too.
    return exec(QString("DELETE FROM %1 WHERE rowid IN (%2)").arg(quoted(table), matching(table, fields, match)));
}

int Run::setField(const QString &table, const QStringList &fields, Match match, const QString &field,
                  const QString &value)
{
    if (m_loaded == 0 || !has(table, QStringList(fields) << field))
        return 0;
    // When field is also one of the match fields, later steps with the same keys no longer find
    // these rows, unless the new value matches a key as well.
    return exec(QString("UPDATE %1 SET %2 = ? WHERE rowid IN (%3)")
                    .arg(quoted(table), quoted(field), matching(table, fields, match)),
                {value});
}

int Run::markOwn(const QString &table, const QString &state)
{
    if (m_loaded == 0 || !has(table, {"recstate"}))
        return 0;
    // own holds bare rowids, so table must be the one findOwn searched; in another table the same
    // numbers would name unrelated rows.
    return exec(QString(
                    "UPDATE %1 SET recstate = ? WHERE rowid IN (SELECT own FROM temp.zerv_keys WHERE own IS NOT NULL)")
                    .arg(quoted(table)),
                {state});
}

int Run::recallOwn(const QString &table)
{
    if (m_loaded == 0 || !has(table, {"recstate"}))
        return 0;
    return exec(QString("UPDATE %1 SET recstate = '.' WHERE recstate = 'D' "
                        "AND rowid IN (SELECT own FROM temp.zerv_keys WHERE own IS NOT NULL)")
                    .arg(quoted(table)));
}

int Run::deleteOwn(const QString &table)
{
    if (m_loaded == 0 || !has(table))
        return 0;
    // own keeps the removed rowids afterwards, so anything needed from the own rows, through
    // ownRows for instance, has to be read before this.
    return exec(QString("DELETE FROM %1 WHERE rowid IN (SELECT own FROM temp.zerv_keys WHERE own IS NOT NULL)")
                    .arg(quoted(table)));
}

} // namespace zerv::cascade
