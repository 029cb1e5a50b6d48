#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zerv {

// One step of the export of changes: the rows of one table of the open model, taken in the order
// of its shared record handle's index (then as added), into the table of the same name in the
// export file.
struct ExportStep
{
    enum class Rows {
        Every,
        Changed,          // record state not "." (a row without one is unchanged)
        ChangedTrimmed,   // the same, the record state trimmed first
        ChangedBelowHead, // changed, and not the organisation head unless the head is asked for
        NamedCustomer,    // a customer other than "." and "?" (trimmed) is named
    };

    QString copy; // the copy that the step belongs to, for the messages
    QString table;
    Rows rows = Rows::Every;
    // The key that tells the export's rows apart, as the record handles seek it (letter case
    // ignored): of the rows of one key only the first is exported. Empty: every row taken is.
    QStringList keys;
    bool trimmedKeys = false;
    // Fields that the last row of a key gives, where a later row of a key edits the first.
    QStringList lastOfKey;
    QStringList fields;
    // Fields written from an expression over the source row instead of the field itself.
    QHash<QString, QString> expressions;
    // The index set on the shared handle for the walk (and left there); empty: the one it has.
    QString walkIndex;
};

// The steps of the export in their order: 21 copies, some of two or five tables.
const QList<ExportStep> &exportSteps();

} // namespace zerv
