#pragma once

#include "platform/readerkeys.h"
#include "platform/texttools.h"

#include <QString>
#include <QVariant>

namespace zerv {

class Database;

// The widest key a record may have: the link fields that repeat it hold 200 characters.
inline constexpr int kKeyWidth = 200;

// "?", "." and names of blanks only stand for an empty entry (the tidy-up removes rows keyed so):
// they are never a record's key.
bool isPlaceholderKey(const QString &name);

// Why name holds a character that cannot be seen: a zero-width space, a soft hyphen, a text
// direction control or another format or control character, with which two keys that read the
// same would name two records. Line breaks stay (a pad's box may have two lines), and so does a
// joiner between two letters of a script that joins them (Arabic, the Indian scripts, emoji).
// Empty when it holds none.
QString invisibleKeyRefusal(const QString &name);

// invisibleKeyRefusal for the key that row rowId of table is to hold in field; the key the row
// holds already (read as a reader reads it) is never refused: existing rows stay as they are.
// Table and field are the program's own names.
QString changedKeyRefusal(const QString &table, const QString &field, qint64 rowId, const QString &key);

// Why name cannot be a record's key (a placeholder, an invisible character, or longer than
// kKeyWidth characters up to its last non-blank, as links that keep leading blanks store it);
// empty when it can. Blanks are folded first, as foldKeySpaces does.
QString keyRefusal(const QString &name);
// keyRefusal for a name that is to find a record the model holds (a link's end), not to make or
// rename one: invisible characters an older file's key holds are not refused.
QString heldNameRefusal(const QString &name);

// The records of table, other than exceptRow, whose field holds a name that reads as key reads
// (readerKey: letter case of any script, accents composed or not, full-width forms, a line break
// for a blank), live or marked deleted, in row order; none while no model is open. Names an older
// file holds take part as they are stored. Table and field are the program's own names.
QList<NameHolder> keyHolders(const QString &table, const QString &field, const QString &key, qint64 exceptRow = 0);
// The same in another of the model's databases (a side file, a record handle's own).
QList<NameHolder> keyHolders(Database &db, const QString &table, const QString &field, const QString &key,
                             qint64 exceptRow = 0);

// Of rows the caller read (row id, name, and a record state where there is one), those whose names
// read as key reads, in the rows' order: for keys held within a scope (a process's defects).
QList<NameHolder> holdersAmong(const QList<QVariantList> &rows, const QString &key);
// The row of the first holder spelt as key is (both trimmed), else of the first; 0 when none.
qint64 preferredHolder(const QList<NameHolder> &holders, const QString &key);

// The message that refuses key when these records hold it (a live one before those marked
// deleted, of those the one spelt as key), naming the record's own spelling where it is spelt
// otherwise; empty when there are none.
QString heldByRefusal(const QList<NameHolder> &holders, const QString &key);
// "<key> already exists in your model!", with ' as "<held>"' where the record holding it is spelt
// otherwise (both trimmed); deleted says it is marked deleted.
QString alreadyExistsText(const QString &key, const QString &held, bool deleted = false);

// Another record of table holding key in field (as keyHolders finds it), live or marked deleted:
// the message that refuses the key, or empty (also while no model is open). Table and field are
// the program's own names, never typed ones.
QString heldKeyRefusal(const QString &table, const QString &field, const QString &key, qint64 exceptRow);

} // namespace zerv
