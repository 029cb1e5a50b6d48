/*
 * Reads and writes analysis groups through the session's shared rsAnalysisGroup handle and through
 * plain queries on the same database. Text from the window passes through the small helpers first,
 * so checks and writes work on the same cut and trimmed form. A new group is checked, given a key
 * and written with its sub-groups in one transaction, while an edit first finds its row again and
 * tests it. Both writes leave the shared handle on the group's row. The review questions come from
 * a separate database that is opened just for that read.
 */
#include "customers/analysisgroupstore.h"

#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/recordhandle.h"
#include "platform/settings.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QSet>

namespace zerv {

namespace {

// The largest number that fits in KeyWidth characters. With a higher limit, key 1000 would be
// stored whole by addGroup but cut to 100 by the next saveGroup.
constexpr int kLastKey = 999;

// Folding and trimming come first, so a title of blanks or a "?" with blanks around it also counts
// as no title.
bool isPlaceholderTitle(const QString &title)
{
    const QString t = trimSpaces(foldKeySpaces(title));
    return t.isEmpty() || t == QLatin1String("?") || t == QLatin1String(".");
}

// Trimmed twice for a reason: the first trim keeps outer blanks from using up the 50 characters,
// the second removes a blank that the cut may leave at the end. A title whose 50th character is a
// space is stored with 49.
QString storedTitle(const QString &title)
{
    return trimSpaces(cutTo(trimSpaces(foldKeySpaces(title)), AnalysisGroupStore::TitleWidth));
}

// An edited key is trimmed before the cut, so " 12 " gives "12" and not a piece with blanks in it.
QString storedKey(const QString &key)
{
    return cutTo(trimSpaces(key), AnalysisGroupStore::KeyWidth);
}

// Sets the columns that a group, its sub-groups and an edit have in common. The caller must
// already have called addNew() or edit() on the handle and must call update() afterwards. Title,
// weight, offset and recstate stay with the caller because they differ from case to case.
void writeCommon(RecordHandle &rs, const AnalysisGroupEdit &edit, const QString &key)
{
    rs.setValue("analysiskey", key);
    rs.setValue("groupdesc", trimSpaces(edit.description));
    rs.setValue("analysisgroupparent", trimSpaces(edit.parent));
    rs.setValue("analysisgrouptype", trimSpaces(edit.type));
    rs.setValue("islegal", edit.isLegal);
}

} // namespace

// Moves the shared handle to the row as a side effect. A row number of zero or less, a closed
// model or a row that is gone all give an empty result instead of an error.
std::optional<AnalysisGroupRecord> AnalysisGroupStore::readGroup(qint64 rowId)
{
    RecordHandle &rs = session().rsAnalysisGroup;
    if (rowId <= 0 || !session().isOpen() || !rs.isOpen() || !rs.goToRow(rowId))
        return std::nullopt;
    AnalysisGroupRecord record;
    record.rowId = rowId;
    record.fields = RecordValues::fromHandle(rs);
    return record;
}

// Collects the trimmed keys in a set and counts upwards, so gaps are used again: with 1, 2 and 4
// taken, the result is "3".
std::optional<QString> AnalysisGroupStore::nextFreeKey()
{
    Database &db = session().database();
    QSet<QString> taken;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT analysiskey FROM analysisgroup WHERE analysiskey IS NOT NULL")))
        taken.insert(trimSpaces(r.at(0).toString()));
    for (int key = 1; key <= kLastKey; ++key) {
        if (!taken.contains(QString::number(key)))
            return QString::number(key);
    }
    return std::nullopt;
}

qint64 AnalysisGroupStore::titleHolder(const QString &title)
{
    return preferredHolder(keyHolders(QStringLiteral("analysisgroup"), QStringLiteral("AnalysisGroup"), title), title);
}

// Without a match the scalar result converts to 0, which callers can read as "no row". The sort
// order makes the choice repeatable when several rows share a key.
qint64 AnalysisGroupStore::keyHolder(const QString &key)
{
    return session()
        .database()
        .scalar(QStringLiteral("SELECT _rowid_ FROM analysisgroup WHERE trim(analysiskey) = ? COLLATE NOCASE "
                               "ORDER BY analysiskey COLLATE NOCASE, _rowid_ LIMIT 1"),
                {trimSpaces(key)})
        .toLongLong();
}

QStringList AnalysisGroupStore::titles()
{
    QStringList out;
    for (const QVariantList &r : session().database().rows(
             QStringLiteral("SELECT AnalysisGroup FROM analysisgroup WHERE AnalysisGroup IS NOT NULL "
                            "ORDER BY AnalysisGroup COLLATE NOCASE, _rowid_")))
        out << r.at(0).toString();
    return out;
}

QStringList AnalysisGroupStore::subGroupLetters(const QString &type)
{
    if (trimSpaces(type) == QLatin1String("ENABLER"))
        return {"a", "b", "c", "d", "e"};
    return {"a", "b"};
}

// Tests the form that would be stored, not the typed one, since two long titles can become equal
// once cut. An empty result means the title may be used.
QString AnalysisGroupStore::titleRefusal(const QString &title)
{
    if (isPlaceholderTitle(title))
        return QStringLiteral("An analysis group must have a title!");
    if (const QString why = invisibleKeyRefusal(storedTitle(title)); !why.isEmpty())
        return why;
    if (titleHolder(storedTitle(title)) != 0)
        return QStringLiteral("A record already exists for ") + trimSpaces(title) + QLatin1Char('!');
    return {};
}

// Title and key are settled before the transaction starts, so a refusal leaves no pending record.
// The weight is rounded to a whole number, for example 1.5 to 2.
qint64 AnalysisGroupStore::addGroup(const AnalysisGroupEdit &edit)
{
    Database &db = session().writableDatabase();
    if (const QString why = titleRefusal(edit.title); !why.isEmpty())
        throw DbError(why);
    const std::optional<QString> key = nextFreeKey();
    if (!key)
        throw DbError(QStringLiteral("Every analysis key from 1 to 999 is in use: no further group can be added."));
    const QString title = storedTitle(edit.title);
    RecordHandle &rs = session().rsAnalysisGroup;
    Database::Transaction transaction(db);
    qint64 groupRow = 0;
    try {
        rs.setLockEdits(false);
        rs.addNew();
        rs.setValue("AnalysisGroup", title);
        writeCommon(rs, edit, *key);
        rs.setValue("Weight", qRound(edit.weight));
        // The score offset keeps its decimals, as an edit stores it.
        rs.setValue("scoreoffset", edit.scoreOffset);
        rs.setValue("recstate", "A");
        rs.update();
        // Read before the sub-groups are added, because their updates would make lastModified()
        // name a sub-group instead.
        groupRow = rs.lastModified();
        for (const QString &letter : subGroupLetters(edit.type)) {
            rs.addNew();
            // For the title "Leadership", key 7 and type "ENABLER" this gives "Leadership 7a" to
            // "Leadership 7e". The sub-groups share the key of their group.
            rs.setValue("AnalysisGroup", title + QLatin1Char(' ') + *key + letter);
            writeCommon(rs, edit, *key);
            // Must follow writeCommon, which has just set the parent of the main group; a
            // sub-group hangs under the new group itself.
            rs.setValue("analysisgroupparent", title);
            // No weight and no offset of their own: shown as 1 and 0.15, never as 0.
            rs.setValue("Weight", QVariant());
            rs.setValue("scoreoffset", QVariant());
            rs.setValue("recstate", "A");
            rs.update();
        }
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    transaction.commit();
    rs.idle();
    rs.goToRow(groupRow);
    return groupRow;
}

// The tests run inside the transaction on the row as it is now, before edit() begins.
void AnalysisGroupStore::saveGroup(qint64 rowId, const AnalysisGroupEdit &edit, const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    RecordHandle &rs = session().rsAnalysisGroup;
    Database::Transaction transaction(db);
    try {
        if (rowId <= 0 || !rs.goToRow(rowId))
            throw DbError(QStringLiteral("The analysis group is no longer in the model: another user has removed it."),
                          DbError::NoCurrentRow);
        refuseChangedSinceShown(rs, shown);
        if (trimSpaces(rs.text("recstate")) == QLatin1String("D"))
            throw DbError(QStringLiteral("This analysis group is marked as deleted. Restore it before you change it."));
        // Looks at the title in the row, not at edit.title, because an edit does not write the
        // title.
        if (isPlaceholderTitle(rs.text("AnalysisGroup")))
            throw DbError(QStringLiteral("An analysis group without a title cannot be saved."));
        rs.setLockEdits(false);
        rs.edit();
        writeCommon(rs, edit, storedKey(edit.key));
        rs.setValue("Weight", qRound(edit.weight));
        rs.setValue("scoreoffset", edit.scoreOffset);
        rs.setValue("recstate", "E");
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
    transaction.commit();
    rs.idle();
    rs.goToRow(rowId);
}

// "?" is the default asked for when the setting is missing, so it is turned into an empty path
// here.
QString AnalysisGroupStore::reviewDatabasePath()
{
    const QString path = trimSpaces(Settings::applicationValue(QStringLiteral("Kestrune"), QStringLiteral("Data"),
                                                               QStringLiteral("datapath"), QStringLiteral("?")));
    return path == QLatin1String("?") ? QString() : path;
}

// An empty list means the file was read and holds no question for the title, which differs from no
// result at all.
std::optional<QList<ReviewQuestion>> AnalysisGroupStore::questions(const QString &reviewPath, const QString &title)
{
    if (reviewPath.isEmpty() || !FileExists(reviewPath))
        return std::nullopt;
    try {
        Database review(reviewPath, Database::OpenMode::ReadOnly);
        const QString group = trimSpaces(title);
        QList<ReviewQuestion> out;
        for (const QVariantList &r :
             review.rows(QStringLiteral(
                             "SELECT efqmgroup, q_no, question FROM tblQuestionBank "
                             "WHERE trim(efqmgroup) = ? COLLATE NOCASE ORDER BY efqmgroup COLLATE NOCASE, _rowid_"),
                         {group})) {
            // The query ignores letter case, but only rows whose trimmed group matches the title
            // exactly are kept.
            if (trimSpaces(r.at(0).toString()) == group)
                out.append({r.at(1), r.at(2)});
        }
        return out;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace zerv
