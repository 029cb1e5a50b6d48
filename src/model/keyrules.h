#pragma once

#include <QString>
#include <QVariant>

namespace zerv {

// The widest key a record may have: the link fields that repeat it hold 200 characters.
inline constexpr int kKeyWidth = 200;

// "?", "." and names of blanks only stand for an empty entry (the tidy-up removes rows keyed so):
// they are never a record's key.
bool isPlaceholderKey(const QString &name);

// A typed key with its blanks made plain spaces: tabs, no-break spaces and Unicode's other
// spaces read as " ", so that they trim as a space does and "Sales" with a no-break space after it
// is "Sales". Stores fold a key before they trim, check and write it.
QString foldKeySpaces(const QString &typed);

// Why name holds a character that cannot be seen: a zero-width space, a soft hyphen, a text
// direction control or another format or control character, with which two keys that read the
// same would name two records. Line breaks stay (a pad's box may have two lines), and so does a
// joiner between two letters of a script that joins them (Arabic, the Indian scripts, emoji).
// Empty when it holds none.
QString invisibleKeyRefusal(const QString &name);

// invisibleKeyRefusal for the key that row rowId of table is to hold in field; the key the row
// holds already (compared trimmed, in any case) is never refused: existing rows stay as they are.
// Table and field are the program's own names.
QString changedKeyRefusal(const QString &table, const QString &field, qint64 rowId, const QString &key);

// Why name cannot be a record's key (a placeholder, an invisible character, or longer than
// kKeyWidth characters up to its last non-blank, as links that keep leading blanks store it);
// empty when it can. Blanks are folded first, as foldKeySpaces does.
QString keyRefusal(const QString &name);
// keyRefusal for a name that is to find a record the model holds (a link's end), not to make or
// rename one: invisible characters an older file's key holds are not refused.
QString heldNameRefusal(const QString &name);

// Another record of table holding key in field (compared trimmed, in any case), live or marked
// deleted: the message that refuses the key, or empty (also while no model is open). Table and
// field are the program's own names, never typed ones.
QString heldKeyRefusal(const QString &table, const QString &field, const QString &key, qint64 exceptRow);

// The SQL condition that field holds a key trimmed, in any letter case (trim(field) = key COLLATE
// NOCASE), written so that the field's index finds the rows rather than a walk over the table. It
// takes two parameters, ?1 and ?2: trimmedKeyParams(key).
QString trimmedKeyCondition(const QString &field);
QVariantList trimmedKeyParams(const QString &trimmedKey);

} // namespace zerv
