#pragma once

// A model for the delete cascade tests: a key linked from every table field that any delete,
// recall or purge cascade visits, in three spellings (as is, with blanks around it, in capitals),
// beside the same links for a key no test touches.

#include "support/testsupport.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>

namespace zerv {
class Database;
}

namespace zerv::test {

// Every table of the model: rowid -> column -> value.
using Snapshot = QMap<QString, QMap<qint64, QVariantMap>>;

// What a cascade does to the rows that name the key through one field.
struct Effect
{
    enum Rows { Own, Exact, Trimmed }; // own/exact: the key as is; trimmed: also " key "
    QString link;                      // "table.field"
    Rows rows;
    QString change; // "D", "." (recall: only a "D" row), "-" (row deleted), "field=value"
};

class CascadeModel
{
public:
    // The links of every cascade, as "table.field".
    static const QStringList &links();

    explicit CascadeModel(const QString &key);
    ~CascadeModel();

    Database &db();
    QString key() const { return m_key; }

    // Adds a row (recstate "A" where the table has one, unless given) and returns its rowid.
    qint64 add(const QString &table, const QVariantMap &values);
    // The rows that name the key through link in the spellings that rows takes.
    QList<qint64> rowsOf(const QString &link, Effect::Rows rows) const;

    Snapshot snapshot();
    // Applies effects to an expected snapshot.
    void apply(Snapshot &expected, const QList<Effect> &effects) const;
    // Expected result of the recall of all deleted records.
    static void applyRecallAll(Snapshot &expected);

    static QString diff(const Snapshot &expected, const Snapshot &actual);

    TestFolder folder;

private:
    QString m_key;
    QHash<QString, QList<qint64>> m_rows; // link -> rows (as is, blanks, capitals)
};

} // namespace zerv::test
