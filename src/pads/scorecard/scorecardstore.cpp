/*
 * Reads a department's score card from the open model and writes the drawn card back, keeping no
 * state between calls: the database comes from the session. The reads turn nullable columns into
 * plain structs through isNull, textOf and placeOf. A save walks the symbols in one transaction:
 * it checks that the drawn row still stands, carries a rename, then updates the row found or
 * inserts a new one. The row id and place remembered from the drawing let it tell the user's own
 * move from another user's. Taking a KPI off marks its rows "D" and leaves them in the table.
 */
#include "pads/scorecard/scorecardstore.h"

#include "forms/quadrantclasses.h"
#include "kpi/kpistatusimage.h"
#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "model/seeding.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/prompt.h"
#include "platform/texttools.h"

#include <QDir>
#include <QHash>

#include <limits>

namespace zerv {

namespace {

// These words are matched against zervquads.tnname and turned into symbol classes. Their order is
// the order perspectives() returns.
const QStringList kKeyOrder = {"Economic", "Effective", "Efficient", "Evolve", "Spare 1", "Spare 2"};
const char kAuditType[] = "Scorecard";

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// NULL and an empty string both come out empty here, so a caller that must tell them apart has to
// test isNull itself, as perspectives() does for hasTitle.
QString textOf(const QVariant &v)
{
    return isNull(v) ? QString() : v.toString();
}

// A stored place as the drawing takes it: a 16-bit whole number, else none.
bool placeOf(const QVariant &v, int *place)
{
    if (isNull(v))
        return false;
    bool ok = false;
    const qlonglong value = v.toLongLong(&ok);
    // On failure *place keeps its earlier value: 40000 lies above 32767, so it is refused and the
    // caller's default stands.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return false;
    *place = int(value);
    return true;
}

// A card row's place as the drawing reads it (left, top): both places usable, else none.
std::optional<QPoint> storedPlaceOf(const QVariant &coordx, const QVariant &coordy)
{
    int top = 0;
    int left = 0;
    if (!placeOf(coordx, &top) || !placeOf(coordy, &left))
        return std::nullopt;
    // On card rows coordx holds the top and coordy the left, so coordx 120 and coordy 300 give
    // QPoint(300, 120).
    return QPoint(left, top);
}

// With parents true the department is matched as dest_entity and each row's source_entity is
// returned; with false the two columns swap roles.
QList<ScoreCardRelative> relatives(const QString &department, bool parents)
{
    Database &db = session().database();
    const QString title = trimSpaces(department);
    // The department's structure rows in the order of their index, each far end looked up among the
    // departments (a live row first).
    const QString near = parents ? QStringLiteral("dest_entity") : QStringLiteral("source_entity");
    const QString far = parents ? QStringLiteral("source_entity") : QStringLiteral("dest_entity");
    // %1 is the column holding the department, %2 the other end. The NOCASE comparison is narrowed
    // by the plain one on trim(), which respects case, so "sales" does not match "Sales". Layer
    // and record state travel in one column, joined by char(1), so that a single subquery picks
    // both from the same department row.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT s.\"%2\", (SELECT d.layer_desc || char(1) || coalesce(d.recstate, '') FROM departments d "
                      "WHERE d.dept_title = trim(s.\"%2\") COLLATE NOCASE ORDER BY (d.recstate IS NOT NULL AND "
                      "trim(d.recstate) = 'D'), d.rowid LIMIT 1), "
                      "(SELECT count(*) FROM departments d WHERE d.dept_title = trim(s.\"%2\") COLLATE NOCASE) "
                      "FROM tblorganisationstructure s WHERE s.\"%1\" = ?1 COLLATE NOCASE AND trim(s.\"%1\") = ?1 "
                      "ORDER BY s.\"%1\" COLLATE NOCASE, s.rowid")
                      .arg(near, far),
                  {title});
    QList<ScoreCardRelative> out;
    for (const QVariantList &r : rows) {
        // The count is 0 when no department bears the title. The joined text is NULL when
        // layer_desc is NULL, because || with NULL gives NULL.
        if (r.at(2).toInt() == 0 || isNull(r.at(1)))
            continue;
        const QStringList parts = r.at(1).toString().split(QChar(1));
        const QString layer = trimSpaces(parts.value(0));
        const QString state = trimSpaces(parts.value(1));
        // A department without any record state is not taken for a live one.
        if (state.isEmpty() || state == QLatin1String("D"))
            continue;
        // The layer names are compared exactly, and a live department of another layer is left out
        // without notice.
        if (layer == QLatin1String("Internal Dept"))
            out.append({textOf(r.at(0)), parents ? QStringLiteral("Parent Dept") : QStringLiteral("Generic Rectangle")});
        else if (layer == QLatin1String("ORGANISATIONAL HEAD"))
            out.append({textOf(r.at(0)), QStringLiteral("Org Head")});
    }
    return out;
}

// The key word each KPI class saves under, as GetQuadrantKey answers it, read once per save.
QHash<QString, QString> keyWordsOfClasses()
{
    // The keys of this hash also serve saveOnce as the list of classes that count as KPI symbols.
    QHash<QString, QString> words;
    for (const QString &word : kKeyOrder) {
        const QString cls = perspectiveSymbolClass(word);
        words.insert(cls, GetQuadrantKey(cls));
    }
    return words;
}

// Whether the department's card holds a live row of the KPI (the row given, when one is) and the
// KPI is live: what a symbol drawn from that row still stands for.
bool drawnRowLive(Database &db, const QString &kpi, const QString &department, qint64 row)
{
    // Names and departments are compared trimmed and without regard to case. A row of 0 switches
    // off the rowid test, so a live card row of the pair is enough.
    return db
        .scalar(QStringLiteral(
                    "SELECT EXISTS (SELECT 1 FROM zerv WHERE trim(Name) = ?1 COLLATE NOCASE "
                    "AND trim(dept_title) = ?2 COLLATE NOCASE AND (recstate IS NULL OR trim(recstate) <> 'D') "
                    "AND (?3 = 0 OR rowid = ?3)) "
                    "AND EXISTS (SELECT 1 FROM kpis WHERE trim(Name) = ?1 COLLATE NOCASE "
                    "AND (recstate IS NULL OR trim(recstate) <> 'D'))"),
                {trimSpaces(kpi), trimSpaces(department), row})
        .toBool();
}

} // namespace

// True means the save may go on with the symbol, whether or not a rename was made; *renamed tells
// the two apart.
bool carryKpiRename(const QString &userName, const QString &text, bool *renamed)
{
    *renamed = false;
    // The comparison respects case, so changing only the case of a letter, "cost" to "Cost", still
    // goes through the cascade.
    if (userName.isEmpty() || userName == text)
        return true;
    const CascadeResult result = RenameKPI(userName, text);
    // Throwing here leaves saveOnce before its commit, so a failed cascade ends the whole save,
    // while a declined one costs only this symbol.
    if (result == CascadeResult::Failed)
        throw DbError(QStringLiteral("The KPI could not be renamed."));
    *renamed = result == CascadeResult::Done;
    return result != CascadeResult::Declined;
}

// Only a restore answers true; other outcomes of the check answer false, and just the kept-deleted
// one shows a message.
bool restoreKpiForSave(const QString &name)
{
    const ReAddResult check = CheckNewKPI(name);
    if (check == ReAddResult::KeptDeleted)
        Prompt::current().tell(QStringLiteral("The Travonel"), keptDeletedMessage(trimSpaces(name)));
    return check == ReAddResult::Restored;
}

// A card row whose name matches no KPI drops out in the join, since the subquery then gives NULL.
// The order by rowid keeps the rows of one department in a stable sequence.
QList<ScoreCardKpi> ScoreCardStore::readCard(const QString &department)
{
    Database &db = session().database();
    const QString title = trimSpaces(department);
    // One read: each card row with the KPI row it names (a live one first).
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT z.Name, z.quadrant, z.coordx, z.coordy, k.recstate, k.currentstatus, k.usemyimages, "
                      "k.upperscoreimage, k.averagescoreimage, k.lowerscoreimage, z.rowid "
                      "FROM zerv z JOIN kpis k ON k.rowid = (SELECT k2.rowid FROM kpis k2 WHERE k2.Name = trim(z.Name) "
                      "COLLATE NOCASE ORDER BY %1 LIMIT 1) "
                      "WHERE z.dept_title = ?1 COLLATE NOCASE AND trim(z.dept_title) = ?1 "
                      "AND (z.recstate IS NULL OR trim(z.recstate) <> 'D') "
                      "ORDER BY z.dept_title COLLATE NOCASE, z.rowid")
                      .arg(foundrow::liveFirst(QStringLiteral("k2"))),
                  {title});
    QList<ScoreCardKpi> card;
    card.reserve(rows.size());
    for (const QVariantList &r : rows) {
        // The join prefers a live KPI row, so a "D" here means that no live row of that name
        // exists.
        if (trimSpaces(textOf(r.at(4))) == QLatin1String("D"))
            continue;
        ScoreCardKpi kpi;
        kpi.name = textOf(r.at(0));
        kpi.keyWord = textOf(r.at(1));
        const bool hasTop = placeOf(r.at(2), &kpi.top);
        const bool hasLeft = placeOf(r.at(3), &kpi.left);
        if (!hasTop)
            kpi.top = 1000;
        if (!hasLeft)
            kpi.left = 1000;
        // A stored 1000 counts as automatic placement too. With coordx 1000 and coordy 200 both
        // flags are true; with coordx 200 and coordy NULL the KPI stands at top 200, left 1000,
        // and placeStored is false.
        kpi.placedAutomatically = !hasTop || !hasLeft || kpi.top == 1000 || kpi.left == 1000;
        kpi.placeStored = hasTop && hasLeft;
        kpi.statusPicture = KpiStatusPicture(r.at(5), r.at(6), r.at(7), r.at(8), r.at(9));
        kpi.rowId = r.at(10).toLongLong();
        card.append(kpi);
    }
    return card;
}

QList<ScoreCardPerspective> ScoreCardStore::perspectives()
{
    Database &db = session().database();
    // Both picture paths are made absolute before they are compared, so a relative and a full
    // spelling of the same file match.
    const QString blank = QDir(trimSpaces(kpiBlankPicture())).absolutePath();
    QList<ScoreCardPerspective> out;
    for (const QString &word : kKeyOrder) {
        ScoreCardPerspective p;
        p.keyWord = word;
        p.symbolClass = perspectiveSymbolClass(word);
        const QList<QVariantList> rows
            = db.rows(QStringLiteral("SELECT quadrant_name, bitmappath FROM zervquads WHERE tnname = ?1 COLLATE NOCASE "
                                     "ORDER BY tnname COLLATE NOCASE, rowid LIMIT 1"),
                      {word});
        if (!rows.isEmpty()) {
            p.title = textOf(rows.first().at(0));
            // A title stored as an empty string still counts as a title; only NULL does not.
            p.hasTitle = !isNull(rows.first().at(0));
            const QString picture = trimSpaces(textOf(rows.first().at(1)));
            if (!picture.isEmpty() && QDir(picture).absolutePath() != blank)
                p.picture = picture;
        }
        // Appended even when the key word has no row, so the result has one entry for each word of
        // kKeyOrder, in that order.
        out.append(p);
    }
    return out;
}

bool ScoreCardStore::hasPerspectiveRows()
{
    return session().database().scalar(QStringLiteral("SELECT count(*) FROM zervquads")).toLongLong() > 0;
}

// A department that is not found and a NULL colour both come back as 0, which callers read as none
// chosen.
QPair<qint64, qint64> ScoreCardStore::departmentColours(const QString &title)
{
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT forecolour, backcolour FROM departments WHERE dept_title = ?1 COLLATE NOCASE "
                       "ORDER BY %1 LIMIT 1")
            .arg(foundrow::liveFirst()),
        {trimSpaces(title)});
    if (rows.isEmpty())
        return {0, 0};
    return {rows.first().at(0).toLongLong(), rows.first().at(1).toLongLong()};
}

// Departments marked deleted are counted as well.
bool ScoreCardStore::hasDepartments()
{
    return session().database().scalar(QStringLiteral("SELECT count(*) FROM departments")).toLongLong() > 0;
}

QList<ScoreCardRelative> ScoreCardStore::parents(const QString &department)
{
    return relatives(department, true);
}

QList<ScoreCardRelative> ScoreCardStore::children(const QString &department)
{
    return relatives(department, false);
}

QList<ScoreCardNote> ScoreCardStore::notes(const QString &department)
{
    const QString title = trimSpaces(department);
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT Notes, coordx, coordy FROM diagramnotes WHERE diagram = ?1 COLLATE NOCASE "
                       "AND trim(diagram) = ?1 ORDER BY diagram COLLATE NOCASE, rowid"),
        {title});
    QList<ScoreCardNote> out;
    for (const QVariantList &r : rows) {
        // Notes hold their place the other way round from card rows: here coordx is the left and
        // coordy the top.
        ScoreCardNote note;
        // A note without text or without a place a 16-bit number holds is passed over.
        note.drawn = !isNull(r.at(0)) && placeOf(r.at(1), &note.left) && placeOf(r.at(2), &note.top);
        note.text = textOf(r.at(0));
        // Notes that are not drawn are appended too, so the running ids of those after them do not
        // shift.
        out.append(note);
    }
    return out;
}

// The result is assigned anew by each run rather than added to, so symbol numbers from an earlier
// run do not linger.
ScoreCardSaveResult ScoreCardStore::save(const QString &department, const QList<ScoreCardSymbol> &symbols,
                                         const QString &formName)
{
    ScoreCardSaveResult result;
    // Its questions are asked before its transaction: each run reads the model afresh.
    writeAskingFirst([&] { result = saveOnce(department, symbols, formName); });
    return result;
}

// The numbers in the result are positions in symbols, so the caller must keep that list unchanged
// to read them. Nothing is kept in the model unless the commit at the end is reached.
ScoreCardSaveResult ScoreCardStore::saveOnce(const QString &department, const QList<ScoreCardSymbol> &symbols,
                                             const QString &formName)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const QHash<QString, QString> keyWords = keyWordsOfClasses();
    const QString deptKey = trimSpaces(department);
    ScoreCardSaveResult result;
    // The places this drawing drew each row at: a row holding one of them was not moved by another
    // user, whichever of its symbols it was drawn for.
    QHash<qint64, QList<QPoint>> drawnPlaces;
    for (const ScoreCardSymbol &s : symbols) {
        if (s.drawnRow != 0 && s.drawnPlace)
            drawnPlaces[s.drawnRow].append(*s.drawnPlace);
    }
    QSet<qint64> written; // rows this save wrote: a later symbol of the same row takes them as they are
    for (int i = 0; i < symbols.size(); ++i) {
        const ScoreCardSymbol &s = symbols.at(i);
        const QString name = trimSpaces(s.text);
        // Symbols passed over here or for the key word "No" appear in none of the result's lists,
        // not even in unsaved.
        if (s.userId >= TitleKeyIdBase || name.isEmpty() || !keyWords.contains(s.className))
            continue;
        const QString keyWord = keyWords.value(s.className);
        if (trimSpaces(keyWord) == QLatin1String("No"))
            continue;
        // Drawn from a row and still standing for it (named as drawn, or renamed from there on the
        // card): that row and its KPI, live, or nothing is written.
        const QString drawn = trimSpaces(s.drawnFrom);
        // The name the symbol had before any edit on the card. Drawn from "Cost" with user string
        // "Cost" and text "Costs", it is "Cost", so the symbol still belongs to its row.
        const QString from = s.userName.isEmpty() ? name : trimSpaces(s.userName);
        const bool drawnRow = !drawn.isEmpty() && noCaseKey(drawn) == noCaseKey(from);
        // This has to come before the rename: the row is looked up under its drawn name, which a
        // carried rename replaces.
        if (drawnRow && !drawnRowLive(db, drawn, department, s.drawnRow)) {
            result.goneSince.insert(drawn);
            result.gone.append(i);
            result.unsaved.append(i);
            continue;
        }
        bool renamed = false;
        if (!carryKpiRename(s.userName, s.text, &renamed)) {
            result.unsaved.append(i);
            continue;
        }
        if (renamed)
            result.renamed.append(i);
        // Already on the card (in any state): it moves there; a row that already says so is not rewritten.
        // A symbol drawn from a row keeps to that row.
        QList<QVariantList> onCard;
        if (drawnRow && s.drawnRow != 0)
            onCard = db.rows(QStringLiteral(
                                 "SELECT rowid, quadrant, recstate, coordx, coordy FROM zerv WHERE rowid = ?1"),
                             {s.drawnRow});
        // The lookup by name serves symbols placed since the drawing. A row marked "D" is found
        // when no live one exists, and the update below turns it to "E", so the KPI returns on its
        // old row instead of getting a second one.
        if (onCard.isEmpty())
            onCard = db.rows(
                QStringLiteral(
                    "SELECT rowid, quadrant, recstate, coordx, coordy FROM zerv WHERE Name = ?1 COLLATE NOCASE "
                    "AND dept_title = ?2 COLLATE NOCASE ORDER BY %1 LIMIT 1")
                    .arg(foundrow::liveFirst()),
                {name, department});
        if (!onCard.isEmpty()) {
            const QVariantList &row = onCard.first();
            const qint64 rowId = row.at(0).toLongLong();
            // A symbol the user did not move counts as being in its place whatever the row holds,
            // so the stored coordinates are left alone.
            bool samePlace = !s.placeChanged
                             || (!isNull(row.at(3)) && row.at(3).toLongLong() == s.top && !isNull(row.at(4))
                                 && row.at(4).toLongLong() == s.left);
            // The row of the drawing holds a place the card never drew it at: another user moved it.
            const std::optional<QPoint> stored = storedPlaceOf(row.at(3), row.at(4));
            // Say row 7 was drawn at left 300, top 120 and the user dragged it to 100, 120. If it
            // still holds 300, 120, the user's place is written; if it now holds 500, 120,
            // somebody else moved it, and that place is kept and reported.
            const bool drawnThere = stored && (stored == s.drawnPlace || drawnPlaces.value(rowId).contains(*stored));
            if (!samePlace && drawnRow && stored && !drawnThere && !written.contains(rowId)) {
                result.movedSince.insert(drawn);
                result.placesKept.insert(i, *stored);
                samePlace = true;
            }
            // A row in state "A" counts as changed, so the first save after the one that added it
            // rewrites it to "E".
            const bool unchanged = textOf(row.at(1)) == keyWord && textOf(row.at(2)) == QLatin1String("E") && samePlace;
            // The coordinates stay out of this statement so that a place set by another user, or
            // left empty, survives a change of quadrant or state.
            if (!unchanged && samePlace)
                db.exec(QStringLiteral("UPDATE zerv SET quadrant = ?2, recstate = 'E' WHERE rowid = ?1"),
                        {row.at(0), keyWord});
            else if (!unchanged)
                db.exec(QStringLiteral("UPDATE zerv SET quadrant = ?2, recstate = 'E', coordx = ?3, coordy = ?4 "
                                       "WHERE rowid = ?1"),
                        {row.at(0), keyWord, s.top, s.left});
            // Without this mark a second symbol of the same row would take the place just written
            // for another user's move and refuse its own.
            if (!unchanged)
                written.insert(rowId);
            result.held.append(i);
            // Filled for rows that needed no update as well, because the model holds them all the
            // same.
            result.heldRows.insert(i, rowId);
            continue;
        }
        const QList<QVariantList> kpi
            = db.rows(QStringLiteral("SELECT recstate FROM kpis WHERE Name = ?1 COLLATE NOCASE ORDER BY %1 LIMIT 1")
                          .arg(foundrow::liveFirst()),
                      {name});
        const bool newKpi = kpi.isEmpty();
        // Only a name new to kpis is tested against the key rules; an existing KPI keeps its name.
        // A refusal skips this symbol and the rest of the save goes on.
        if (newKpi && !keyRefusal(name).isEmpty()) {
            Prompt::current().tell(QStringLiteral("The Travonel"), keyRefusal(name));
            result.unsaved.append(i);
            continue;
        }
        if (!newKpi && trimSpaces(textOf(kpi.first().at(0))) == QLatin1String("D")) {
            // Restoring the KPI puts it on the card.
            if (!restoreKpiForSave(s.text)) {
                // Skipping before the insert keeps a KPI that stays deleted from gaining a new
                // card row.
                result.unsaved.append(i);
                continue;
            }
        }
        db.exec(QStringLiteral("INSERT INTO zerv (Name, dept_title, quadrant, quad_no, recstate, coordx, coordy) "
                               "VALUES (?1, ?2, ?3, '1', 'A', ?4, ?5)"),
                {name, department, keyWord, s.top, s.left});
        // Must be read straight after the insert: a later insert on the connection, such as the
        // kpis row below, would change the value.
        const qint64 added = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        written.insert(added);
        WriteAuditTrail(formName, kAuditType, name + ' ' + deptKey, QStringLiteral("Add"));
        result.held.append(i);
        result.heldRows.insert(i, added);
        if (!newKpi)
            continue;
        // The card row above stores the quadrant's key word, while the kpis row stores the title
        // that GetQuadrantTitle gives for it.
        db.exec(QStringLiteral("INSERT INTO kpis (Name, dept_title, quadrant, aim, kpi_parent, xlinkfinance, "
                               "xlinkeffective, xlinkefficient, xlinkevolve, recstate) "
                               "VALUES (?1, ?2, ?3, 'No aim on record', '?', '?', '?', '?', '?', 'A')"),
                {name, department, GetQuadrantTitle(keyWord)});
        WriteAuditTrail(formName, kAuditType, name, QStringLiteral("Add"));
    }
    transaction.commit();
    return result;
}

// Only card rows are marked; the KPI's own row in kpis is not touched. A blank name or a pair
// without live rows answers 0.
int ScoreCardStore::takeOff(const QString &kpi, const QString &department, const QString &formName)
{
    const QString name = trimSpaces(kpi);
    const QString dept = trimSpaces(department);
    if (name.isEmpty())
        return 0;
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Unlike the lookup in saveOnce, this one respects case in both name and department, and it
    // can return several rows of the same pair.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT rowid FROM zerv WHERE Name = ?1 COLLATE NOCASE AND trim(Name) = ?1 "
                                 "AND trim(dept_title) = ?2 "
                                 "AND (recstate IS NULL OR trim(recstate) <> 'D') ORDER BY rowid"),
                  {name, dept});
    for (const QVariantList &r : rows) {
        // Each row gets its own audit entry, inside the same transaction as its mark, so the two
        // are kept or dropped together.
        db.exec(QStringLiteral("UPDATE zerv SET recstate = 'D' WHERE rowid = ?1"), {r.at(0)});
        WriteAuditTrail(formName, kAuditType, name + ' ' + dept, QStringLiteral("FlagDel"));
    }
    transaction.commit();
    return int(rows.size());
}

} // namespace zerv
