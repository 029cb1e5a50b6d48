#pragma once

// Set-based building blocks of the delete, recall and purge cascades. Everything here runs inside
// a transaction that the caller holds and throws DbError on any failure.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zerv {

class Database;

namespace cascade {

// How a row's key field is compared with a cascade key. Letter case counts in both.
enum class Match {
    Exact,   // the key as passed against the field as stored
    Trimmed, // both sides without leading and trailing blanks
};

// Which form of the key finds a record's own row (the first row whose key equals it, letter case
// ignored, a row spelt exactly like it preferred).
enum class KeyForm { AsPassed, Trimmed };

struct AuditRow
{
    QString form;
    QString amendmentType;
    QString recordKey;
    QString operation;
};

// Blanks are spaces only, as the stored keys and the audit trail trim them.
QString trimBlanks(const QString &text);

// One cascade's work on one database: the keys it acts on (in the temporary table
// temp.zerv_keys: i the key's place in keys(), k as passed, t trimmed, own = the record's own row
// once found), the tables the file really has, and the audit rows to write once the work is
// committed.
class Run
{
public:
    explicit Run(Database &db);

    Database &db() { return m_db; }

    // Whether this database holds the table (and its fields): a model file may lack a table that
    // the cascade visits, and the budget tables may stand in the finance database.
    bool has(const QString &table, const QStringList &fields = {}) const;

    int exec(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});

    // Loads the keys; blank keys name nothing and are left out of the table, not out of keys().
    // own, when given, holds each key's own row (0 for none known).
    void setKeys(const QStringList &keys, const QList<qint64> &own = {});
    const QStringList &keys() const { return m_keys; }
    int loadedKeys() const { return m_loaded; }

    // Finds each key's own row in table (where not given) by field, a live row before one marked
    // deleted; returns how many were found.
    int findOwn(const QString &table, const QString &field, KeyForm form);
    // Keys that a live row of table other than the key's own row still names (trimmed, letter case
    // counting) are held: the link steps pass them over, so that purging a record marked deleted
    // leaves the links of a live record of that name. Own-row steps still act on them.
    void holdKeysOfLiveRecords(const QString &table, const QString &field);
    bool isHeld(int i);
    // The own row found for the first loaded key (0 for none).
    qint64 firstOwn();
    // Per loaded key in order: (i, key as passed, trimmed key, own row's field or invalid).
    QList<QVariantList> ownRows(const QString &table, const QString &field);
    // Per loaded key in order: (i, key as passed, trimmed key, number of rows of table whose
    // field matches that key).
    QList<QVariantList> counts(const QString &table, const QString &field, Match match);

    // The rows of table whose field (any of fields) matches a key, as an SQL rowid list.
    QString matching(const QString &table, const QStringList &fields, Match match) const;

    int markRows(const QString &table, const QStringList &fields, Match match, const QString &state);
    int recallRows(const QString &table, const QStringList &fields, Match match);
    int deleteRows(const QString &table, const QStringList &fields, Match match);
    int setField(const QString &table, const QStringList &fields, Match match, const QString &field,
                 const QString &value);

    int markOwn(const QString &table, const QString &state);
    int recallOwn(const QString &table);
    int deleteOwn(const QString &table);

    // Audit rows: only gathered while auditing is on. Rows of one key are kept together, and
    // closeKeys() ends each key's rows with ("frmMaintainModel", finalType, key, "FinalDel")
    // (none when finalType is empty); setKeys() closes the previous keys without one.
    bool auditing = false;
    QList<AuditRow> audit;
    void auditKey(int i, const QString &form, const QString &type, const QString &key, const QString &operation);
    void closeKeys(const QString &finalType);

private:
    Database &m_db;
    QStringList m_keys;
    QList<QList<AuditRow>> m_keyAudit;
    int m_loaded = 0;
};

} // namespace cascade
} // namespace zerv
