/*
 * Turns the symbols and links read off an organisation chart into rows of the model, and puts back
 * on the redrawn chart what could not be saved. readChart supplies flat lists whose links point at
 * symbols by index; save hands them to a SaveRun inside a transaction, and keepUnsaved uses the
 * same lists and the result after the redraw. A SaveRun saves symbols before links, because links
 * are stored under the names the symbols ended up with. Department renames and their audit rows
 * are held and run in batches. Messages about skipped items gather in members and are shown after
 * the commit.
 */
#include "pads/orgchart/orgchartsave.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "pads/orgchart/orgchartsaverun.h"
#include "pads/padshared.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/prompt.h"
#include "platform/roomycache.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace zerv {

namespace orgsave {

// The lists in m_result, m_ends and m_rowOf run parallel to the symbols, so one index serves them
// all. A name starts empty, meaning the symbol stands for no record yet. lockHeld says that the
// transaction already owns the write lock, which makes writer() skip its probe.
SaveRun::SaveRun(const QList<ChartSymbol> &symbols, const QList<ChartLink> &links, const QString &form, bool isit,
                 const ChartSaveProgress &progress, bool lockHeld)
    : m_db(session().writableDatabase())
    , m_symbols(symbols)
    , m_links(links)
    , m_form(form)
    , m_isit(isit)
    , m_progress(progress)
    , m_writing(lockHeld)
{
    m_result.texts.reserve(symbols.size());
    m_result.names.reserve(symbols.size());
    for (const ChartSymbol &s : symbols) {
        QString text = s.text;
        m_result.texts.append(ReplaceSpecialChars(text));
        m_result.names.append(QString());
    }
    m_ends.resize(size_t(symbols.size()));
    m_rowOf.resize(size_t(symbols.size()));
    // The choice turns on symbols whose place changed, not on all symbols: 64 changed places pass
    // false, 65 pass true.
    const auto moved = std::count_if(symbols.begin(), symbols.end(),
                                     [](const ChartSymbol &s) { return s.placeChanged; });
    m_depts.readPlacesWithRows(moved > 64);
}

// Called by save() once the transaction is committed, so no message box keeps the file locked and
// nothing is told of an attempt that was given up.
void SaveRun::tellPassedOver()
{
    if (!m_placeholders.isEmpty())
        Prompt::current().tell(kTitle, placeholdersNotSavedText(listedTexts(m_placeholders)));
    if (!m_goneSince.isEmpty())
        Prompt::current().tell(kTitle, goneSinceDrawnText(m_goneSince, QStringLiteral("chart"))
                                           + QStringLiteral(" The chart now shows the model as it is."));
    if (!m_movedSince.isEmpty())
        Prompt::current().tell(kTitle, movedSinceDrawnText(m_movedSince, QStringLiteral("chart")));
    for (const Merge &m : m_merges)
        Prompt::current().tell(kTitle, mergeText(m));
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        Prompt::current().tell(kTitle, refusedText(it.value(), it.key()));
}

// The order matters. A held rename fills its entry in m_result.names only when flushed, so
// flushRenames() must come after the last symbol and before the links, which skip ends without a
// name.
ChartSaveResult SaveRun::run()
{
    m_clock.start();
    for (int i = 0; i < m_symbols.size(); ++i) {
        // The texts of symbols some way on are asked for while this one is saved.
        if (i + 8 < m_symbols.size()) {
            __builtin_prefetch(m_result.texts.at(i + 8).constData());
            __builtin_prefetch(sym(i + 8).userName.constData());
        }
        saveSymbol(i);
        step();
    }
    flushRenames();
    saveRelations();
    saveSubBranchParents();
    saveCommitteeLinks();
    return m_result;
}

// Whatever is about to write, or to ask the user something that may lead to a write, goes through
// here first. The first call takes the write lock; later ones just return the database. A busy
// file becomes WriteLockBusy, on which save() starts again, while other database errors pass
// through as they are.
Database &SaveRun::writer()
{
    if (!m_writing) {
        try {
            // The condition matches no row, but SQLite still has to take the write lock to run the
            // statement, so a busy file shows itself before any data is changed.
            m_db.exec(QStringLiteral("DELETE FROM departments WHERE 0"));
        } catch (const DbError &e) {
            if (e.kind() == DbError::Busy)
                throw WriteLockBusy();
            throw;
        }
        m_writing = true;
    }
    return m_db;
}

// The names are compared exactly, so a difference in letter case alone is spelled out. Typed
// "sales" against held "Sales", drawn twice, gives: sales is drawn twice on this chart, also as
// "Sales".
QString SaveRun::mergeText(const Merge &m)
{
    if (m.drawnTwice) {
        if (m.typed == m.held)
            return QStringLiteral("%1 is drawn twice on this chart: both symbols stand for it.").arg(m.typed);
        return QStringLiteral("%1 is drawn twice on this chart, also as \"%2\": both symbols stand for \"%2\".")
            .arg(m.typed, m.held);
    }
    if (m.typed == m.held)
        return QStringLiteral("%1 already exists in your model: the new symbol stands for it.").arg(m.typed);
    return QStringLiteral("%1 already exists in your model as \"%2\": the new symbol stands for it.")
        .arg(m.typed, m.held);
}

// The reason arrives as a sentence of its own and is fitted into the middle of another: "Too
// long!" would become "too long".
QString SaveRun::refusedText(const QStringList &names, const QString &why)
{
    QString reason = why;
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toLower();
    if (reason.endsWith(QLatin1Char('!')))
        reason.chop(1);
    // The set drops repeats, so two symbols refused under the same name get the singular sentence.
    QSet<QString> listed(names.cbegin(), names.cend());
    if (listed.size() == 1)
        return QStringLiteral("%1 was not saved: %2. It stays on the chart, unsaved, with its links: name it "
                              "again and save.")
            .arg(*listed.cbegin(), reason);
    return QStringLiteral("%1 were not saved: %2. They stay on the chart, unsaved, with their links: name them "
                          "again and save.")
        .arg(listedTexts(listed), reason);
}

// Three kinds of answer: nullopt when the name is free for a new record, a name when the symbol is
// to stand for a record that exists, and an empty string when the symbol is to stand for none. The
// tests run from the cheapest to the one that may ask the user.
std::optional<QString> SaveRun::newName(int i, NameKind kind, ReAddResult (*check)(const QString &),
                                        RecordHandle &found, const char *field, bool checkTellsHeld)
{
    const QString &t = text(i);
    // The symbol's index goes into unsaved, from which keepUnsaved() later restores it. Names are
    // grouped by reason, so tellPassedOver() shows one message per reason.
    if (const QString why = keyRefusal(t); !why.isEmpty()) {
        m_refused[why].append(trimSpaces(t));
        m_result.unsaved.append(i);
        return QString();
    }
    // Names added earlier in this save are looked up before the model is asked. Otherwise a second
    // new symbol with the same name would be reported as a record that had already existed, not as
    // one drawn twice.
    if (const auto it = m_addedHere[kind].constFind(readerKey(t)); it != m_addedHere[kind].cend()) {
        m_merges.push_back({trimSpaces(t), *it, true});
        return *it;
    }
    // Taking the lock before the question means a busy file is found while nothing has been asked,
    // so the second attempt does not put the same question to the user again.
    writer(); // the check may ask, and restore
    const ReAddResult result = check(t);
    const std::optional<QString> taken = checkNew(result, t, found, field);
    // Nothing is noted when the text equals the stored name exactly, or when the check itself
    // tells the user of a name in use. A restored record under another spelling is still noted.
    if (taken && !taken->isEmpty() && t != *taken && !(checkTellsHeld && result == ReAddResult::InUse))
        m_merges.push_back({trimSpaces(t), *taken, false});
    return taken;
}

std::optional<QString> SaveRun::checkNew(ReAddResult result, const QString &name, RecordHandle &found, const char *field)
{
    // The stored spelling wins over the typed one, so that links and later lookups use the
    // record's own name. The typed name serves only when no record is open or its field is blank.
    const auto held = [&] {
        const QString stored = found.isOpen() ? trimSpaces(found.text(QLatin1String(field))) : QString();
        return stored.isEmpty() ? trimSpaces(name) : stored;
    };
    switch (result) {
    case ReAddResult::Free:
        return std::nullopt;
    case ReAddResult::InUse:
        return held();
    case ReAddResult::Restored:
        // The restore changed the model behind m_depts, so what it has read can no longer be
        // relied on.
        m_depts.markStale();
        return held();
    case ReAddResult::KeptDeleted:
        Prompt::current().tell(QStringLiteral("The Travonel"), keptDeletedMessage(name));
        return QString();
    case ReAddResult::Failed:
        return QString();
    }
    return QString();
}

// Protects a place that another user set. Say the row was drawn at left 100, another user moved it
// to 300 and this user dragged it to 200: the stored box differs from both, so the row keeps 300
// and the user is told. Had the row still held 100, 200 would be written. If it already holds 200,
// nothing is written or told.
bool SaveRun::writesPlace(int i, const Box &stored, const Box &mine, bool placedHere, bool drawnRow)
{
    const ChartSymbol &s = sym(i);
    if (!s.placeChanged || stored == mine)
        return false;
    if (drawnRow && !placedHere && s.drawnBox && stored.top && stored != *s.drawnBox) {
        const QString drawn = trimSpaces(s.userName);
        m_movedSince.insert(s.className == OrgClass::Text ? QLatin1Char('"') + drawn + QLatin1Char('"') : drawn);
        return false;
    }
    return true;
}

// A symbol without a drawn name is new, and a drawn name that this save renamed is missing by its
// own doing. Neither counts as removed by someone else; any other name is noted for
// tellPassedOver().
bool SaveRun::goneSince(const ChartSymbol &s)
{
    if (s.userName.isEmpty() || m_renamedHere.contains(readerKey(s.userName)))
        return false;
    m_goneSince.insert(trimSpaces(s.userName));
    return true;
}

// With the default settings the first report comes after 1000 ms and later ones at least 200 ms
// apart. A call that brings finished renames skips the one-in-sixteen test but still obeys these
// times.
void SaveRun::step(int renamesMade)
{
    // The clock is read every few steps: a step is a microsecond or two.
    if (!m_progress.report || (++m_steps % 16 && !renamesMade))
        return;
    if (m_clock.elapsed() < m_progress.afterMs
        || (m_lastReport >= 0 && m_clock.elapsed() - m_lastReport < m_progress.everyMs))
        return;
    m_lastReport = m_clock.elapsed();
    if (m_deptsTotal < 0) {
        // Counted when first told: a short save never is.
        m_deptsTotal = 0;
        for (int i = 0; i < m_symbols.size(); ++i) {
            if (walked(i) && (isDepartmentClass(sym(i).className) || sym(i).className == OrgClass::Head))
                ++m_deptsTotal;
        }
    }
    // Held renames have been walked but not made, so they are taken off and the finished ones
    // added back. With 50 walked, 30 held and 10 of those made, 30 are reported.
    m_progress.report(m_deptsWalked - int(m_pending.size()) + renamesMade, m_deptsTotal);
}

// Runs the held renames as one batch and then settles each by its position, so m_pending must be
// in the order in which m_renames was filled. A failed rename throws and ends the whole save.
void SaveRun::flushRenames()
{
    if (m_pending.empty())
        return;
    writer();
    const std::vector<CascadeResult> results = m_renames.run([this](int made) { step(made); });
    std::vector<PendingRename> pending;
    // Emptied only after the batch has run, because step() subtracts the size of m_pending while
    // the renames are being made.
    pending.swap(m_pending);
    std::vector<HeldAudit> held;
    held.swap(m_heldAudits);
    for (size_t k = 0; k < pending.size(); ++k) {
        PendingRename &p = pending[k];
        check(results[k], p.oldName);
        if (results[k] != CascadeResult::Done)
            continue;
        p.name = cut200(p.newName);
        p.changed = true;
        // Tells goneSince() that the old name vanished through this save.
        m_renamedHere.insert(readerKey(p.oldName));
        // The keys cached for this symbol may have been made from its earlier name, so they are
        // dropped and made again when next needed.
        m_ends[size_t(p.symbol)] = End();
        m_depts.renamed(p.oldName, p.newName);
        m_result.names[p.symbol] = p.name;
    }
    // An entry with rename -1 is an ordinary row that waited its turn. Any other value is an index
    // into the batch, and its "Edit" row is written only if that rename was carried out.
    for (const HeldAudit &a : held) {
        if (a.rename < 0)
            writeAudit(a.type, a.key, a.operation);
        else if (pending[size_t(a.rename)].changed)
            writeAudit(pending[size_t(a.rename)].auditType, pending[size_t(a.rename)].name, QStringLiteral("Edit"));
    }
}

void SaveRun::audit(const QString &type, const QString &key, const QString &operation)
{
    // Rows written while renames are held wait behind them, to keep their order.
    if (!m_pending.empty())
        m_heldAudits.push_back({type, key, operation, -1});
    else
        writeAudit(type, key, operation);
}

void SaveRun::writeAudit(const QString &type, const QString &key, const QString &operation)
{
    // The setting is read once per save, not once per row.
    if (m_audit) {
        writer();
        WriteAuditTrail(m_form, type, key, operation);
    }
}

// The row id belongs to the connection's latest insert, so it has to be read before anything else
// is inserted.
qint64 SaveRun::insert(const QString &sql, const QVariantList &params)
{
    writer().exec(sql, params);
    return m_db.sql().getLastInsertRowid();
}

// Throwing leaves run() before the commit. The reason can be picked up here because save() keeps a
// RenameFailuresToldByCaller alive for the whole run.
void SaveRun::check(CascadeResult result, const QString &what)
{
    if (result == CascadeResult::Failed) {
        const QString why = RenameFailuresToldByCaller::reason();
        throw DbError(why.isEmpty() ? QStringLiteral("The rename of %1 failed.").arg(what) : why);
    }
}

// Decides which symbols take part in the save and in the progress count. Text that is blank or
// just "?" once trimmed is passed over, and its name stays empty, so its links are skipped too.
bool SaveRun::walked(int i) const
{
    if (sym(i).userId >= 20000000)
        return false;
    const QString t = trimSpaces(text(i));
    return !t.isEmpty() && t != QLatin1String("?");
}

void SaveRun::saveSymbol(int i)
{
    if (!walked(i))
        return;
    saveRecord(i);
    // The end's keys are made while its names are at hand: the links read them by the
    // thousand, in another order.
    if (!m_result.names.at(i).isEmpty()) {
        end(i);
        drawnKey(i);
    }
}

void SaveRun::saveRecord(int i)
{
    const ChartSymbol &s = sym(i);
    // Departments return before the flush, so neighbouring ones share a batch. With departments A
    // and B followed by a committee, the renames of A and B run together just before the committee
    // is saved; a later department C waits for the next flush.
    if (isDepartmentClass(s.className)) {
        saveDepartment(i);
        return;
    }
    // Other records are checked against departments by name.
    flushRenames();
    if (s.className == OrgClass::Head)
        saveHead(i);
    else if (s.className == OrgClass::Stakeholder)
        saveStakeholder(i);
    else if (s.className == OrgClass::Committee)
        saveCommittee(i);
    else if (s.className == OrgClass::ISIT)
        saveISIT(i);
    else if (s.className == OrgClass::Text)
        saveNote(i);
}

// The key of the name the symbol was drawn under. A separate key is made only if that name differs
// from the present one; otherwise drawnBytes stays null and the end's own key is returned.
// drawnMade makes the comparison happen once, until flushRenames() resets the entry.
const StoredPairs::Key &SaveRun::drawnKey(int i)
{
    End &e = m_ends[size_t(i)];
    if (!e.drawnMade) {
        const QString &drawn = sym(i).userName;
        if (!drawn.isEmpty() && drawn != endName(i)) {
            noCaseKeyUtf8(e.drawnBytes, drawn);
            e.drawn = StoredPairs::keyOf(e.drawnBytes);
        }
        e.drawnMade = true;
    }
    return e.drawnBytes.isNull() ? end(i).key : e.drawn;
}

// Affects speed only. The conditions mirror those of checkDrawnLink(), so just the lookups that
// will really be made are asked for.
void SaveRun::prefetchCheck(qsizetype k, int stage)
{
    if (k >= m_links.size())
        return;
    const ChartLink &link = m_links.at(k);
    if (!link.drawn || endName(link.source).isEmpty() || endName(link.destination).isEmpty())
        return;
    if (StoredPairs *pairs = checkedIn(link))
        pairs->prefetch(key(link.source), key(link.destination), stage);
}

// The link's class is tested before its ends, so an informal link to a committee is looked for
// among the informal links. Money links have no table here and are therefore never reported as
// gone.
StoredPairs *SaveRun::checkedIn(const ChartLink &link)
{
    if (link.className == OrgClass::MoneyIn || link.className == OrgClass::MoneyOut)
        return nullptr;
    if (link.className == OrgClass::Informal)
        return &informal();
    if (link.className == OrgClass::ISITLink)
        return &isitLinks();
    if (sym(link.source).className == OrgClass::Committee || sym(link.destination).className == OrgClass::Committee)
        return &committeeLinks();
    return &structure();
}

// Answers true when the link was drawn from a row and no live row holds it any more. Links the
// user drew and links with a nameless end answer false, as there is no row to compare with.
bool SaveRun::checkDrawnLink(qsizetype k)
{
    const ChartLink &link = m_links.at(k);
    const int s = link.source;
    const int d = link.destination;
    StoredPairs *table = link.drawn && !endName(s).isEmpty() && !endName(d).isEmpty() ? checkedIn(link) : nullptr;
    if (!table)
        return false;
    // Under the names the ends now have, or those they were drawn with: not every table a
    // rename carries names the ends. Ends that kept their drawn names are looked up once.
    const StoredPairs::Key &drawnS = drawnKey(s);
    const StoredPairs::Key &drawnD = drawnKey(d);
    const bool renamedEnd = drawnS.bytes != key(s).bytes || drawnD.bytes != key(d).bytes;
    // What is found under the ends' names is kept for the save of the link.
    Lookups &found = m_foundAt[size_t(k)];
    // Tries the present names first, then the drawn ones, then both again with the ends swapped if
    // eitherWay is set. A structure link drawn from A to B is thus found in a live row stored as B
    // to A. A place can be kept for a row that is not live, so liveness is tested separately.
    const auto held = [&](StoredPairs &pairs, bool eitherWay) {
        const auto liveAt = [&pairs](const StoredPairs::Key &a, const StoredPairs::Key &b) {
            const StoredPairs::Row *row = pairs.find(a, b);
            return row && row->live;
        };
        found.table = &pairs;
        found.forward = pairs.placeOf(key(s), key(d));
        if (found.forward >= 0 && pairs.rowAt(found.forward).live)
            return true;
        if (renamedEnd && liveAt(drawnS, drawnD))
            return true;
        if (!eitherWay)
            return false;
        found.backward = pairs.placeOf(key(d), key(s));
        if (found.backward >= 0 && pairs.rowAt(found.backward).live)
            return true;
        return renamedEnd && liveAt(drawnD, drawnS);
    };
    // Structure links are kept either way round.
    const bool live = held(*table, table == &structure());
    if (!live)
        m_goneSince.insert(QStringLiteral("the link from %1 to %2").arg(trimSpaces(endName(s)), trimSpaces(endName(d))));
    return !live;
}

void SaveRun::saveRelations()
{
    if (m_links.isEmpty())
        return;
    m_linkGone.reserve(size_t(m_links.size()));
    m_foundAt.resize(size_t(m_links.size()));
    // Thousands of lookups land all over the stored pairs: each is asked for some links ahead.
    constexpr qsizetype ahead = 8;
    // All drawn links are checked before any link is written. In a single pass, a row written for
    // one link could make another link, whose own row was removed, look as if it were still there.
    for (qsizetype k = 0; k < m_links.size(); ++k) {
        prefetchCheck(k + 3 * ahead, 0);
        prefetchCheck(k + 2 * ahead, 1);
        prefetchCheck(k + ahead, 2);
        m_linkGone.push_back(checkDrawnLink(k));
    }
    for (qsizetype k = 0; k < m_links.size(); ++k) {
        const ChartLink &link = m_links.at(k);
        step();
        const int s = link.source;
        const int d = link.destination;
        if (endName(s).isEmpty() || endName(d).isEmpty() || linkGone(k))
            continue;
        m_linkAt = k;
        const QString &sc = sym(s).className;
        const QString &dc = sym(d).className;
        if (link.className == OrgClass::Informal) {
            saveInformalLink(s, d);
            continue;
        }
        if (link.className == OrgClass::MoneyIn || link.className == OrgClass::MoneyOut)
            continue;
        // The order of the arguments depends on the destination's class. A link from department A
        // to department B is saved as (A, B), but from A to supplier B as (B, A). saveISITLink()
        // gets the system first whichever way the link was drawn.
        const bool fromSystem = sc == OrgClass::ISIT;
        if (dc == OrgClass::Department) {
            if (fromSystem) {
                saveISITLink(s, d);
                saveStructureLink(d, s);
            } else {
                saveStructureLink(s, d);
            }
        } else if (dc == OrgClass::Supplier || dc == OrgClass::Purpose || dc == OrgClass::Stakeholder) {
            if (fromSystem)
                saveISITLink(s, d);
            else
                saveStructureLink(d, s);
        } else if (dc == OrgClass::SubBranch) {
            if (fromSystem)
                saveISITLink(s, d);
            else
                saveSubBranchLink(s, d);
        } else if (dc == OrgClass::ISIT) {
            saveStructureLink(d, s);
            saveISITLink(d, s);
        } else {
            saveStructureLink(s, d);
        }
    }
    m_linkAt = -1;
    if (!m_remarks.isEmpty()) {
        writer();
        m_remarks.flush();
    }
}

// Picks what a stored row needs: nothing if this save already wrote it, a rewrite if its ends
// differ, otherwise a remark unless the row is marked edited. The row is marked as written here,
// before the write, so the caller must carry out the answer. Passing null for first skips the
// comparison of ends; when first is given, second must be too.
SaveRun::LinkWrite SaveRun::linkWrite(StoredPairs &stored, const StoredPairs::Row &row, const QString *first,
                                      const QString *second)
{
    if (row.writtenHere)
        return LinkWrite::None;
    const LinkWrite write = first && !row.sameEnds(*first, *second) ? LinkWrite::Rewrite
                            : row.edited                            ? LinkWrite::None
                                                                    : LinkWrite::Remark;
    if (write != LinkWrite::None)
        stored.markWritten(row);
    return write;
}

} // namespace orgsave

using orgsave::SaveRun;

// The box travels as a QVariant, and readChart() takes it out as an OrgBox. Both sides must use
// the same type, since QVariant yields a default value when it cannot convert.
void OrgChartSave::markDrawnBox(DiagramSymbol &symbol, const OrgBox &box)
{
    symbol.markDrawnFields(QVariant::fromValue(box));
}

void OrgChartSave::readChart(DiagramControl &control, QList<ChartSymbol> &symbols, QList<ChartLink> &links)
{
    symbols.clear();
    links.clear();
    // Symbols and links made one by one lie apart in memory: each is asked for some items ahead
    // of reading it, so that thousands of reads do not each wait their turn.
    constexpr qsizetype ahead = 8;
    const QList<DiagramSymbol *> all = control.symbols();
    // Lets a link's end be turned into an index without searching the list. Slots may exceed the
    // number of symbols: with three symbols, one in slot 5 grows the table to six entries, and
    // unused ones hold -1.
    std::vector<int> indexAt; // by the symbol's slot in the control
    symbols.reserve(all.size());
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (k + 2 * ahead < all.size())
            all[k + 2 * ahead]->prefetchFields();
        if (k + ahead < all.size())
            all[k + ahead]->prefetchTexts();
        const DiagramSymbol *s = all[k];
        const size_t slot = size_t(s->slot());
        if (slot >= indexAt.size())
            indexAt.resize(std::max(slot + 1, size_t(all.size())), -1);
        indexAt[slot] = int(k);
        const bool moved = s->placeChanged();
        const QVariant &drawn = s->drawnFields();
        symbols.append({s->classNameRef(), s->textRef(), s->userNameRef(), s->userId(), s->left(), s->top(), s->width(),
                        s->height(), moved,
                        moved && drawn.isValid() ? std::optional<OrgBox>(drawn.value<OrgBox>()) : std::nullopt});
    }
    // An end not among the symbols read (or a slot another symbol took since) reads as none.
    const auto indexOf = [&](const DiagramSymbol *s) {
        const size_t slot = s ? size_t(s->slot()) : indexAt.size();
        const int at = slot < indexAt.size() ? indexAt[slot] : -1;
        return at >= 0 && all[at] == s ? at : -1;
    };
    const QList<DiagramLink *> drawnLinks = control.links();
    links.reserve(drawnLinks.size());
    for (qsizetype k = 0; k < drawnLinks.size(); ++k) {
        if (k + ahead < drawnLinks.size())
            drawnLinks[k + ahead]->prefetchFields();
        const DiagramLink *l = drawnLinks[k];
        const int source = indexOf(l->source());
        const int destination = indexOf(l->destination());
        // Dropping links with an unknown end here lets the save use both indexes without checking
        // them.
        if (source >= 0 && destination >= 0)
            links.append({l->classNameRef(), source, destination, l->isDrawnFromRow()});
    }
}

QString OrgChartSave::placeholderOf(const QString &className)
{
    if (className == OrgClass::Department || className == OrgClass::Head)
        return QStringLiteral("New Dept (Internal)");
    if (className == OrgClass::Supplier)
        return QStringLiteral("New Dept (External)");
    if (className == OrgClass::SubBranch)
        return QStringLiteral("New Dept (Internal Sub Branch)");
    if (className == OrgClass::Purpose)
        return QStringLiteral("New Dept (Purpose)");
    if (className == OrgClass::Stakeholder)
        return QStringLiteral("New Stakeholder");
    if (className == OrgClass::Committee)
        return QStringLiteral("New Committee");
    if (className == OrgClass::ISIT)
        return QStringLiteral("New ISIT System");
    if (className == OrgClass::Text)
        return QStringLiteral("New Text");
    return QString();
}

bool OrgChartSave::isPlaceholder(const QString &className, const QString &text)
{
    const QString placeholder = placeholderOf(className);
    // Without this test, blank text would match the empty placeholder of a class that has none.
    if (placeholder.isEmpty())
        return false;
    // For notes "new text" still counts as the placeholder, while "new stakeholder" on a
    // stakeholder is taken as a real name.
    if (className == OrgClass::Text)
        return trimSpaces(text).compare(placeholder, Qt::CaseInsensitive) == 0;
    return trimSpaces(text) == placeholder;
}

ChartSaveResult OrgChartSave::save(const QList<ChartSymbol> &symbols, const QList<ChartLink> &links,
                                   const QString &form, bool isitLibrary, const ChartSaveProgress &progress)
{
    Database &db = session().writableDatabase();
    // A first save may rewrite most of the model (every cleaned title in every table naming it).
    RoomyCache cache(db);
    // A rename that fails fails the whole save, which its caller tells once.
    const RenameFailuresToldByCaller told;
    ChartSaveResult result;
    // Its questions are asked before its transaction: each run reads the model afresh. The file is
    // locked for writing once the save has something to write, so that a save of the chart as
    // stored keeps no other copy waiting; should another copy be writing just then, the save is
    // made again, waiting its turn for the lock from the start.
    writeAskingFirst([&] {
        // The second round runs only after WriteLockBusy. It starts with the lock held, so
        // writer() cannot throw that again, and the round ends by returning or by another
        // exception.
        for (const Database::TransactionLock lock :
             {Database::TransactionLock::AtFirstWrite, Database::TransactionLock::Immediate}) {
            Database::Transaction transaction(db, lock);
            // Each attempt gets its own SaveRun, so names, merges and refusals gathered by an
            // abandoned one are not carried over.
            SaveRun run(symbols, links, form, isitLibrary, progress, lock == Database::TransactionLock::Immediate);
            try {
                result = run.run();
            } catch (const SaveRun::WriteLockBusy &) {
                continue; // nothing written, nothing asked
            } catch (const SQLite::Exception &e) {
                // Written straight through a statement: said as every other write says it.
                throw dbErrorFrom(e, db.path());
            }
            transaction.commit();
            run.tellPassedOver();
            return;
        }
        Q_UNREACHABLE();
    });
    return result;
}

bool OrgChartSave::keepUnsaved(DiagramControl &control, const QList<ChartSymbol> &symbols,
                               const QList<ChartLink> &links, const ChartSaveResult &result)
{
    if (result.unsaved.isEmpty())
        return false;
    std::vector<DiagramSymbol *> kept(size_t(symbols.size()), nullptr);
    for (const int i : result.unsaved) {
        const ChartSymbol &s = symbols.at(i);
        DiagramSymbolDef def;
        def.className = s.className;
        // The text goes back as the user typed it, not in the cleaned form held in result.texts.
        def.text = s.text;
        def.userId = s.userId;
        def.left = s.left;
        def.top = s.top;
        def.width = s.width;
        def.height = s.height;
        kept[size_t(i)] = control.addSymbol(def);
    }
    // The other ends as drawn again: the symbols showing the names of the records they stand for.
    QHash<QString, DiagramSymbol *> drawn;
    for (DiagramSymbol *s : control.symbols()) {
        // Only symbols drawn under a record's name can be the other end of a link. Should two show
        // the same text, the later one is used.
        if (s->userId() < DiagramTitleKeyUserId && !s->userName().isEmpty())
            drawn.insert(trimSpaces(s->text()), s);
    }
    const auto endOf = [&](int i) -> DiagramSymbol * {
        if (kept[size_t(i)])
            return kept[size_t(i)];
        const QString name = result.names.value(i);
        return name.isEmpty() ? nullptr : drawn.value(trimSpaces(name));
    };
    for (const ChartLink &link : links) {
        // A link between two saved symbols is left to the redraw; adding it here would draw it
        // twice.
        if (!kept[size_t(link.source)] && !kept[size_t(link.destination)])
            continue;
        DiagramLinkDef def;
        def.className = link.className;
        def.source.symbol = endOf(link.source);
        def.destination.symbol = endOf(link.destination);
        // An end that stands for no record, or whose record is not on the new chart, is null, and
        // the link is dropped.
        if (def.source.symbol && def.destination.symbol)
            control.addLink(def);
    }
    return true;
}

} // namespace zerv
