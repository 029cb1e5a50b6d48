/*
 * Reads from the open model what the information plan draws around a KPI, and writes the plan's
 * symbols and links back to it. Lookups of a single KPI prefer a live row to one marked "D", and
 * rows that cannot be drawn become placeholders or are left out. save() hands its work to
 * saveOnce(), which settles the symbols first and then writes only links whose two ends were
 * settled, all in one transaction. Symbols and links are known by their index in the lists passed
 * in, and the result reports by those indexes.
 */
#include "pads/scorecard/kpiplanstore.h"

#include "forms/quadrantclasses.h"
#include "kpi/kpistatusimage.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "model/seeding.h"
#include "pads/scorecard/scorecardstore.h"
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/foundrow.h"
#include "platform/prompt.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QDir>
#include <QHash>

namespace zerv {

namespace {

// An invalid variant and an SQL NULL both count as no value. Callers test this before toString(),
// which would turn either into an empty string.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A NULL state reads as live and surrounding spaces are ignored: "D " is deleted, while "A", an
// empty text and NULL are not.
bool isDeleted(const QVariant &state)
{
    return trimSpaces(isNull(state) ? QString() : state.toString()) == QLatin1String("D");
}

// A name as the KPIs store it.
QString storedName(const QString &text)
{
    // Trimming comes before the cut, so leading spaces do not use up the width. Names must pass
    // through here for the lookup as well as the write, or an overlong name would be stored cut
    // and then not found again.
    return cutTo(trimSpaces(text), KpiPlanStore::NameWidth);
}

// Expects text that is already trimmed. The last two are the texts relatives() hands out, so a
// placeholder on the plan is never saved as a KPI of that name.
bool isPlaceholder(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed == QLatin1String("?") || trimmed == QLatin1String("No Child Title")
           || trimmed == QLatin1String("No Parent Title");
}

// The KPI row of a name (a live one first): recstate, Name, quadrant; empty when none.
QVariantList kpiRow(Database &db, const QString &name)
{
    // The name is compared without regard to case but is not trimmed here. With the live-first
    // order and LIMIT 1, a deleted row comes back only when no live row has the name.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT recstate, Name, quadrant FROM kpis WHERE Name = ?1 COLLATE NOCASE ORDER BY %1 "
                                 "LIMIT 1")
                      .arg(foundrow::liveFirst()),
                  {name});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

// The department row of a title (a live one first): recstate, forecolour, backcolour.
QVariantList departmentRow(Database &db, const QString &title)
{
    // The state is returned too, so a caller can tell a missing department (empty list) from a
    // deleted one.
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT recstate, forecolour, backcolour FROM departments WHERE dept_title = ?1 COLLATE NOCASE "
                      "ORDER BY %1 LIMIT 1")
                      .arg(foundrow::liveFirst()),
                  {title});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

// The link rows of the KPI at one end, in that end's index order: the far end and the row's state.
QList<QVariantList> linkRows(Database &db, const QString &kpi, bool asParent)
{
    // One query serves both directions: for children the KPI is matched in parent_kpi and the far
    // end read from child_kpi, for parents the other way round.
    const QString near = asParent ? QStringLiteral("parent_kpi") : QStringLiteral("child_kpi");
    const QString far = asParent ? QStringLiteral("child_kpi") : QStringLiteral("parent_kpi");
    const QString title = trimSpaces(kpi);
    QList<QVariantList> out;
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT %1, %2, recstate FROM kpi_link WHERE trim(%1) = ?1 COLLATE NOCASE "
                                 "ORDER BY %1 COLLATE NOCASE, rowid")
                      .arg(near, far),
                  {title});
    // The query matches without regard to case; this second test keeps the exact spelling only.
    // For "Cost", a row holding "Cost " passes and one holding "COST" is dropped.
    for (const QVariantList &r : rows) {
        if (trimSpaces(r.at(0).toString()) == title)
            out.append({r.at(1), r.at(2)});
    }
    return out;
}

QList<KpiPlanRelative> relatives(const QString &kpi, bool children, bool *found)
{
    Database &db = session().database();
    const QList<QVariantList> rows = linkRows(db, kpi, children);
    // Set before any row is filtered, so it is true even when each link is deleted and the list
    // comes back empty. The caller may pass null.
    if (found)
        *found = !rows.isEmpty();
    QList<KpiPlanRelative> out;
    for (const QVariantList &r : rows) {
        if (isDeleted(r.at(1)) || isNull(r.at(0)))
            continue;
        const QVariantList k = kpiRow(db, r.at(0).toString());
        // A deleted child, or a missing parent, cannot be shown: a placeholder takes its place.
        const bool cannotShow = children ? (!k.isEmpty() && isDeleted(k.at(0))) : k.isEmpty();
        if (cannotShow) {
            const QString text = children ? QStringLiteral("No Child Title") : QStringLiteral("No Parent Title");
            out.append({true, text, QStringLiteral("KPI Evolve")});
            continue;
        }
        // A missing child and a deleted parent end here and are left out. The empty test must stay
        // first, because the others index into the row.
        if (k.isEmpty() || isDeleted(k.at(0)) || isNull(k.at(1)) || isNull(k.at(2)))
            continue;
        // The name is taken from the KPI's own row, so the plan shows the spelling stored there
        // and not the one in the link row.
        out.append({false, k.at(1).toString(), perspectiveSymbolClass(GetPerspectiveKeyWord(k.at(2)))});
    }
    return out;
}

// The key word a KPI symbol class saves under, with the title a new KPI stores (decided: the
// quadrant's title; the key word itself when no quadrant row holds one).
QString newKpiQuadrant(const QString &className)
{
    // A stored title "Finance " gives "Finance"; a blank title or the answer "No" gives way to the
    // key word.
    const QString keyWord = perspectiveOfSymbolClass(className);
    const QString title = trimSpaces(GetQuadrantTitle(keyWord));
    return title.isEmpty() || title == QLatin1String("No") ? keyWord : title;
}

} // namespace

bool KpiPlanStore::hasKpis()
{
    // Rows marked deleted are counted too, so this stays true for a model whose KPIs are all
    // deleted.
    return session().database().scalar(QStringLiteral("SELECT count(*) FROM kpis")).toLongLong() > 0;
}

bool KpiPlanStore::hasKpiLinks()
{
    return session().database().scalar(QStringLiteral("SELECT count(*) FROM kpi_link")).toLongLong() > 0;
}

QList<KpiPlanRelative> KpiPlanStore::children(const QString &kpi, bool *found)
{
    return relatives(kpi, true, found);
}

QList<KpiPlanRelative> KpiPlanStore::parents(const QString &kpi, bool *found)
{
    return relatives(kpi, false, found);
}

std::optional<KpiPlanSponsor> KpiPlanStore::sponsor(const QString &kpi)
{
    Database &db = session().database();
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT dept_title FROM kpis WHERE Name = ?1 COLLATE NOCASE ORDER BY %1 LIMIT 1")
                      .arg(foundrow::liveFirst()),
                  {trimSpaces(kpi)});
    // No KPI row gives no value at all; a KPI without a usable sponsor gives a placeholder text
    // instead, so callers must tell the two apart.
    if (rows.isEmpty())
        return std::nullopt;
    KpiPlanSponsor sponsor;
    const QVariant title = rows.first().at(0);
    // This placeholder ends in an exclamation mark, while the one for a title without a department
    // row does not. Both leave isDepartment false and the colours at 0.
    if (isNull(title)) {
        sponsor.text = QStringLiteral("No Sponsor On Record!");
        return sponsor;
    }
    const QString trimmed = trimSpaces(title.toString());
    const QVariantList d = departmentRow(db, trimmed);
    if (d.isEmpty()) {
        sponsor.text = QStringLiteral("No Sponsor On Record");
        return sponsor;
    }
    sponsor.text = trimmed;
    sponsor.isDepartment = true;
    sponsor.textColour = d.at(1).toLongLong();
    sponsor.backColour = d.at(2).toLongLong();
    return sponsor;
}

QList<KpiPlanUser> KpiPlanStore::users(const QString &kpi)
{
    Database &db = session().database();
    const QString title = trimSpaces(kpi);
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT Name, dept_title, recstate FROM zerv WHERE trim(Name) = ?1 COLLATE NOCASE "
                                 "ORDER BY Name COLLATE NOCASE, rowid"),
                  {title});
    QList<KpiPlanUser> out;
    for (const QVariantList &r : rows) {
        // Keeps the exact spelling only, as linkRows() does.
        if (trimSpaces(r.at(0).toString()) != title)
            continue;
        KpiPlanUser user;
        // A taken-off row is still added to the list, so that its place is kept: three rows with
        // the second marked "D" give three entries, the second without a department lookup.
        user.rowTakenOff = isDeleted(r.at(2));
        user.department = isNull(r.at(1)) ? QString() : r.at(1).toString();
        if (!user.rowTakenOff) {
            const QVariantList d = departmentRow(db, user.department);
            // A missing or deleted department leaves drawn false and both colours at 0, but the
            // entry still carries the department's title.
            user.drawn = !d.isEmpty() && !isDeleted(d.at(0));
            if (user.drawn) {
                user.textColour = d.at(1).toLongLong();
                user.backColour = d.at(2).toLongLong();
            }
        }
        out.append(user);
    }
    return out;
}

QStringList KpiPlanStore::processes(const QString &kpi)
{
    // The subquery ties each relation row to a single process row, so several processes of one
    // name do not multiply the result. Two live relations to the same process still list it twice.
    Database &db = session().database();
    const QString title = trimSpaces(kpi);
    // Each relation row with the process it names (a live row first).
    const QList<QVariantList> rows
        = db.rows(QStringLiteral(
                      "SELECT r.source_entity, r.recstate, p.process_name, p.recstate FROM process_relations r "
                      "LEFT JOIN process p ON p.rowid = (SELECT p2.rowid FROM process p2 WHERE p2.process_name = "
                      "r.dest_entity COLLATE NOCASE ORDER BY (p2.recstate IS NOT NULL AND trim(p2.recstate) = 'D'), "
                      "p2.rowid LIMIT 1) "
                      "WHERE trim(r.source_entity) = ?1 COLLATE NOCASE ORDER BY r.source_entity COLLATE NOCASE, "
                      "r.rowid"),
                  {title});
    QStringList out;
    for (const QVariantList &r : rows) {
        // The outer join leaves the process columns NULL when no process has the name; such
        // relations are dropped here together with deleted ones.
        if (trimSpaces(r.at(0).toString()) != title || isDeleted(r.at(1)) || isNull(r.at(2)) || isDeleted(r.at(3)))
            continue;
        out.append(r.at(2).toString());
    }
    return out;
}

QString KpiPlanStore::statusPicture(const QString &kpi)
{
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT currentstatus, usemyimages, upperscoreimage, averagescoreimage, lowerscoreimage "
                       "FROM kpis WHERE Name = ?1 COLLATE NOCASE ORDER BY %1 LIMIT 1")
            .arg(foundrow::liveFirst()),
        {trimSpaces(kpi)});
    if (rows.isEmpty() || isNull(rows.first().at(0)))
        return {};
    const QVariantList &r = rows.first();
    const QString status = r.at(0).toString();
    // The status must match exactly: "red" or "Red " finds no colour and ends in the empty answer.
    // The paths are relative to the program folder.
    static const QHash<QString, QString> colours = {{"Red", "images/red.bmp"},
                                                    {"Amber", "images/amber.bmp"},
                                                    {"Green", "images/green.bmp"}};
    if (colours.contains(status))
        return trimSpaces(QDir(programFolder()).filePath(colours.value(status)));
    // The KPI window stores these: the KPI's own status picture.
    if (status == QLatin1String("Upper") || status == QLatin1String("Mean") || status == QLatin1String("Lower"))
        return KpiStatusPicture(r.at(0), r.at(1), r.at(2), r.at(3), r.at(4));
    return {};
}

KpiPlanSaveResult KpiPlanStore::save(const QList<KpiPlanSymbol> &symbols, const QList<KpiPlanLink> &links)
{
    // Each run replaces the whole result and does not add to it, so indexes from an earlier run
    // cannot mix with those of the last one.
    KpiPlanSaveResult result;
    // Its questions are asked before its transaction: each run reads the model afresh.
    writeAskingFirst([&] { result = saveOnce(symbols, links); });
    return result;
}

KpiPlanSaveResult KpiPlanStore::saveOnce(const QList<KpiPlanSymbol> &symbols, const QList<KpiPlanLink> &links)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    KpiPlanSaveResult result;
    QList<bool> saved(symbols.size(), false); // a KPI symbol whose name the model now holds

    for (int i = 0; i < symbols.size(); ++i) {
        const KpiPlanSymbol &s = symbols.at(i);
        const QString name = storedName(s.text);
        // A symbol passed over here goes into neither held nor unsaved. Its entry in saved stays
        // false, so its links are not written either.
        if (s.userId >= TitleKeyIdBase || isPlaceholder(name) || perspectiveOfSymbolClass(s.className).isEmpty())
            continue;
        // Drawn from a KPI and still standing for it (named as drawn, or renamed from there on the
        // plan): that KPI, live, or nothing is written.
        const QString drawn = storedName(s.drawnFrom);
        // With drawnFrom and userName "Cost" and the text "Unit Cost", the row of "Cost" must
        // still be live. If userName is "Price" instead, the symbol no longer stands for the drawn
        // KPI and this check is skipped.
        const QString from = s.userName.isEmpty() ? name : storedName(s.userName);
        if (!drawn.isEmpty() && noCaseKey(drawn) == noCaseKey(from)) {
            const QVariantList row = kpiRow(db, drawn);
            if (row.isEmpty() || isDeleted(row.at(0))) {
                result.goneSince.insert(drawn);
                result.unsaved.append(i);
                result.gone.append(i);
                continue;
            }
        }
        bool renamed = false;
        // Runs before the lookup of the new name below, so that a KPI renamed in the model is
        // found there and not inserted a second time. A false answer leaves the symbol, and with
        // it its links, unsaved.
        if (!carryKpiRename(s.userName, s.text, &renamed)) {
            result.unsaved.append(i);
            continue;
        }
        if (renamed)
            result.renamed.append(i);
        const QVariantList kpi = kpiRow(db, name);
        if (kpi.isEmpty()) {
            // Only a name about to be inserted is put to this test; one the model already holds is
            // not. The user is told the reason and the loop goes on with the next symbol.
            const QString refusal = keyRefusal(name);
            if (!refusal.isEmpty()) {
                Prompt::current().tell(QStringLiteral("The Travonel"), refusal);
                result.unsaved.append(i);
                continue;
            }
            db.exec(QStringLiteral("INSERT INTO kpis (Name, quadrant, recstate) VALUES (?1, ?2, 'A')"),
                    {name, newKpiQuadrant(s.className)});
        } else if (isDeleted(kpi.at(0))) {
            // The name exists only as a deleted row. It has to be restored, not inserted again; if
            // that is declined, the symbol stays unsaved.
            if (!restoreKpiForSave(name)) {
                result.unsaved.append(i);
                continue;
            }
        }
        // Reached only when the model holds a live KPI of this name, which is what the link pass
        // below relies on.
        saved[i] = true;
        result.held.append(i);
    }

    // Finds the row for one direction only: a link from "A" to "B" is not found as "B" to "A". A
    // live duplicate is preferred to a deleted one.
    const auto linkRow = [&db](const QString &parent, const QString &child) {
        const QList<QVariantList> rows
            = db.rows(QStringLiteral("SELECT rowid, recstate FROM kpi_link WHERE parent_kpi = ?1 COLLATE NOCASE AND "
                                     "child_kpi = ?2 COLLATE NOCASE ORDER BY %1 LIMIT 1")
                          .arg(foundrow::liveFirst()),
                      {parent, child});
        return rows.isEmpty() ? QVariantList() : rows.first();
    };
    for (int k = 0; k < links.size(); ++k) {
        const KpiPlanLink &link = links.at(k);
        // value() answers false for an index outside the list, so a link whose end is still -1 is
        // skipped as well.
        if (!saved.value(link.source) || !saved.value(link.destination))
            continue;
        const QString parent = storedName(symbols.at(link.source).text);
        const QString child = storedName(symbols.at(link.destination).text);
        QVariantList row = linkRow(parent, child);
        if (link.drawn && (row.isEmpty() || isDeleted(row.at(1)))) {
            // Drawn from a row another user removed or marked deleted since: under the names the
            // ends were drawn with too, where a rename did not carry it.
            const QString drawnParent = storedName(symbols.at(link.source).drawnFrom);
            const QString drawnChild = storedName(symbols.at(link.destination).drawnFrom);
            // If a link drawn from "A" to "B" now ends at "C", the row may still be stored under
            // "A" and "B". When that row is live the link counts as held and nothing is written. A
            // symbol without a drawn name rules this lookup out.
            const QVariantList drawnRow = drawnParent.isEmpty() || drawnChild.isEmpty()
                                              ? QVariantList()
                                              : linkRow(drawnParent, drawnChild);
            if (drawnRow.isEmpty() || isDeleted(drawnRow.at(1))) {
                result.goneSince.insert(QStringLiteral("the link from %1 to %2").arg(parent, child));
                continue;
            }
            result.linksHeld.append(k);
            continue;
        }
        // Gets here for a link the user drew, or a drawn one whose row is live. No row means an
        // insert and a deleted row is set back to "A", while a live row is left as it is, so
        // saving twice adds no duplicates.
        result.linksHeld.append(k);
        const QList<QVariantList> rows = row.isEmpty() ? QList<QVariantList>() : QList<QVariantList>{row};
        if (rows.isEmpty())
            db.exec(QStringLiteral("INSERT INTO kpi_link (parent_kpi, child_kpi, recstate) VALUES (?1, ?2, 'A')"),
                    {parent, child});
        else if (isDeleted(rows.first().at(1)))
            db.exec(QStringLiteral("UPDATE kpi_link SET recstate = 'A' WHERE rowid = ?1"), {rows.first().at(0)});
    }
    // Symbols and links become permanent together; an exception before this point leaves the model
    // as it was.
    transaction.commit();
    return result;
}

bool KpiPlanStore::flagLinkDeleted(const QString &sourceClass, const QString &sourceText, const QString &destText)
{
    if (perspectiveOfSymbolClass(sourceClass).isEmpty())
        return false;
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // The inner query picks one row, live first, so at most one is marked per call. The outer
    // condition keeps a row already marked "D" from being counted, and its NULL test is needed
    // because a comparison with NULL is not true in SQL. The names are trimmed and cut as the save
    // stores them.
    const int flagged
        = db.exec(QStringLiteral(
                      "UPDATE kpi_link SET recstate = 'D' WHERE rowid = (SELECT rowid FROM kpi_link WHERE "
                      "parent_kpi = ?1 COLLATE NOCASE AND child_kpi = ?2 COLLATE NOCASE ORDER BY %1 LIMIT 1) "
                      "AND (recstate IS NULL OR trim(recstate) <> 'D')")
                      .arg(foundrow::liveFirst()),
                  {storedName(sourceText), storedName(destText)});
    transaction.commit();
    return flagged > 0;
}

} // namespace zerv
