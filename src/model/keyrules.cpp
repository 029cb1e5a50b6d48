/*
 * Decides whether a typed name may serve as a record's key and words the message when it may not.
 * One group of checks looks at the name alone: empty, placeholder, invisible characters, width.
 * The other looks for records whose names read the same, through the reader keys of a database or
 * among rows the caller read, and picks the one to name in the message. An empty message means
 * that the check found no objection.
 */
#include "model/keyrules.h"

#include "model/modelsession.h"
#include "model/recordstate.h"
#include "platform/database.h"
#include "platform/texttools.h"

#include <algorithm>

namespace zerv {

bool isPlaceholderKey(const QString &name)
{
    // Folding and trimming come first, so " ? " is a placeholder as well.
    const QString key = trimSpaces(foldKeySpaces(name));
    return key.isEmpty() || key == QLatin1String("?") || key == QLatin1String(".");
}

namespace {

char32_t codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    // An unpaired surrogate is returned as its own code unit.
    return c.unicode();
}

// A joiner stands between two characters of scripts that join or combine (Arabic, Devanagari,
// emoji sequences); beside Latin, Greek or Cyrillic letters and ASCII it only hides.
bool joinsHere(const QString &text, qsizetype at)
{
    // A joiner at either end of the text has nothing to join.
    if (at == 0 || at + 1 >= text.size())
        return false;
    // A character above 0xFFFF takes two units, so the step back must cover both halves or the low
    // one would be judged alone.
    const qsizetype before = at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate() ? at - 2
                                                                                                              : at - 1;
    for (const char32_t c : {codePointAt(text, before), codePointAt(text, at + 1)}) {
        // Testing for format characters also refuses two joiners in a row, since each has the
        // other as its neighbour.
        if (c < 0x80 || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format)
            return false;
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Latin || script == QChar::Script_Greek || script == QChar::Script_Cyrillic)
            return false;
    }
    return true;
}

} // namespace

QString invisibleKeyRefusal(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char32_t c = codePointAt(name, i);
        // Skips the low half of a pair. Joiners fit in one unit, so i still points at the
        // character itself when joinsHere is called.
        if (c > 0xFFFF)
            ++i;
        // These three are control characters by category and must be let through before that test.
        if (c == u'\n' || c == u'\r' || c == u'\t')
            continue;
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control)
            return QStringLiteral("A name cannot hold control characters!");
        if (category == QChar::Other_Format && !((c == 0x200C || c == 0x200D) && joinsHere(name, i)))
            return QStringLiteral("A name cannot hold invisible characters such as zero-width spaces, soft hyphens "
                                  "or text direction marks!");
    }
    return {};
}

QString changedKeyRefusal(const QString &table, const QString &field, qint64 rowId, const QString &key)
{
    const QString why = invisibleKeyRefusal(key);
    // A row id of 0 or less stands for no existing row, so there is no held key to compare and the
    // refusal holds.
    if (why.isEmpty() || rowId <= 0 || !session().isOpen())
        return why;
    const QVariant held
        = session().database().scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE _rowid_ = ?").arg(field, table),
                                      {rowId});
    // If the row is not found the value is invalid and the refusal stands.
    const bool kept = held.isValid() && isSameKey(held.toString(), key);
    return kept ? QString() : why;
}

namespace {

QString refusalOf(const QString &typed, bool lookForInvisible)
{
    const QString name = foldKeySpaces(typed);
    const QString key = trimSpaces(name);
    // isPlaceholderKey is true for an empty key too, so this test has to come first to give its
    // own message.
    if (key.isEmpty())
        return QStringLiteral("A name cannot be empty!");
    if (isPlaceholderKey(key))
        return QStringLiteral("\"%1\" stands for an empty entry and cannot be used as a name!").arg(key);
    if (lookForInvisible) {
        if (const QString why = invisibleKeyRefusal(key); !why.isEmpty())
            return why;
    }
    // Some links keep the name as typed, blanks in front included.
    qsizetype end = name.size();
    // Trailing blanks do not count towards the width but leading ones do: a blank followed by 200
    // letters makes 201 characters and is refused.
    while (end > 0 && name.at(end - 1) == u' ')
        --end;
    if (characterCount(name.left(end)) > kKeyWidth)
        return QStringLiteral("A name cannot be longer than %1 characters!").arg(kKeyWidth);
    return {};
}

} // namespace

QString keyRefusal(const QString &name)
{
    return refusalOf(name, true);
}

QString heldNameRefusal(const QString &name)
{
    return refusalOf(name, false);
}

QList<NameHolder> keyHolders(const QString &table, const QString &field, const QString &key, qint64 exceptRow)
{
    if (!session().isOpen())
        return {};
    return keyHolders(session().database(), table, field, key, exceptRow);
}

QList<NameHolder> keyHolders(Database &db, const QString &table, const QString &field, const QString &key,
                             qint64 exceptRow)
{
    QList<NameHolder> holders = db.readerKeys().holders(table, field, readerKey(key));
    // Leaving out the record's own row lets it keep its name or change only the spelling.
    holders.removeIf([exceptRow](const NameHolder &h) { return h.row == exceptRow; });
    return holders;
}

QList<NameHolder> holdersAmong(const QList<QVariantList> &rows, const QString &key)
{
    const QString wanted = readerKey(key);
    QList<NameHolder> out;
    for (const QVariantList &row : rows) {
        // A row whose name is NULL holds no key. value() also accepts rows shorter than three
        // columns, so the state may be left out.
        if (row.value(1).isNull() || readerKey(row.at(1).toString()) != wanted)
            continue;
        out.append({row.at(0).toLongLong(), row.at(1).toString(), row.value(2).toString()});
    }
    return out;
}

qint64 preferredHolder(const QList<NameHolder> &holders, const QString &key)
{
    // With holders "PUMP" and "Pump" and key " Pump ", the second is chosen; for "pump" no
    // spelling fits and the first is returned.
    const QString spelt = trimSpaces(key);
    for (const NameHolder &h : holders) {
        if (trimSpaces(h.text) == spelt)
            return h.row;
    }
    return holders.isEmpty() ? 0 : holders.first().row;
}

QString heldKeyRefusal(const QString &table, const QString &field, const QString &key, qint64 exceptRow)
{
    return heldByRefusal(keyHolders(table, field, key, exceptRow), key);
}

QString alreadyExistsText(const QString &key, const QString &held, bool deleted)
{
    const QString typed = trimSpaces(key);
    const QString spelt = trimSpaces(held);
    // For key "pump" held as "Pump" by a deleted record the text is: pump already exists in your
    // model as "Pump", a deleted record! With equal spelling it ends in: as a deleted record!
    QString text = typed + QStringLiteral(" already exists in your model");
    // The user looks for the record under the spelling it holds, as the chart tells it.
    if (!spelt.isEmpty() && spelt != typed)
        text += QStringLiteral(" as \"%1\"").arg(spelt) + (deleted ? QStringLiteral(", a deleted record") : QString());
    else if (deleted)
        text += QStringLiteral(" as a deleted record");
    return text + QLatin1Char('!');
}

QString heldByRefusal(const QList<NameHolder> &holders, const QString &key)
{
    if (holders.isEmpty())
        return {};
    QList<NameHolder> live = holders;
    live.removeIf([](const NameHolder &h) { return isDeletedMark(h.state); });
    // Deleted records are named only when no live one holds the key, so live.isEmpty() below also
    // tells whether the named record is deleted.
    const QList<NameHolder> &named = live.isEmpty() ? holders : live;
    const qint64 row = preferredHolder(named, key);
    // The search always succeeds: named is not empty here and row was taken from it.
    const auto held = std::find_if(named.cbegin(), named.cend(), [row](const NameHolder &h) { return h.row == row; });
    return alreadyExistsText(key, held->text, live.isEmpty());
}

} // namespace zerv
