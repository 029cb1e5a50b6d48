#include "pads/orgchart/orgchartsave.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "model/namecharacters.h"
#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "pads/orgchart/orgchartdrawing.h"
#include "pads/padshared.h"
#include "platform/asciilower.h"
#include "platform/database.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/keyindex.h"
#include "platform/prompt.h"
#include "platform/roomycache.h"
#include "platform/rowbatch.h"
#include "platform/storedpairs.h"
#include "platform/storedtext.h"
#include "platform/settings.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>

#include <QAnyStringView>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zerv {

namespace {

const QString kHead = QStringLiteral("ORGANISATIONAL HEAD");
const QString kSubBranchLayer = QStringLiteral("Internal Sub Branch");
const QString kNoteDiagram = QStringLiteral("Organisation");
const QString kTitle = QStringLiteral("The Travonel");

QString cut200(const QString &text)
{
    return cutTo(trimSpaces(text), 200);
}

// Texts that repeat across rows (a department's layer word), decoded once each.
class SharedTexts
{
public:
    QString text(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return QString();
        for (const auto &[stored, text] : m_seen) {
            if (stored == bytes)
                return text;
        }
        QString text = QString::fromUtf8(bytes);
        if (m_seen.size() < 16)
            m_seen.emplace_back(bytes.toByteArray(), text);
        return text;
    }

private:
    std::vector<std::pair<QByteArray, QString>> m_seen;
};

bool isDeleted(const QString &recstate)
{
    return spacesCut(recstate) == u"D";
}

qint16 to16(int value)
{
    return qint16(qBound(int(std::numeric_limits<qint16>::min()), value, int(std::numeric_limits<qint16>::max())));
}

// The layer word a department class stores.
QString layerOf(const QString &className)
{
    if (className == OrgClass::Supplier)
        return QStringLiteral("Supplier");
    if (className == OrgClass::SubBranch)
        return kSubBranchLayer;
    if (className == OrgClass::Purpose)
        return QStringLiteral("Purpose");
    if (className == OrgClass::Head)
        return kHead;
    return QStringLiteral("Internal Dept");
}

bool isDepartmentClass(const QString &className)
{
    return className == OrgClass::Department || className == OrgClass::SubBranch || className == OrgClass::Supplier
           || className == OrgClass::Purpose;
}

// Places read as the drawing reads them, so that a row compares with the box the chart drew.
using Box = OrgBox;

Box boxOf(const ChartSymbol &s)
{
    return {s.left, s.top, s.width, s.height};
}

QVariant valueOf(const std::optional<qint64> &n)
{
    return n ? QVariant(*n) : QVariant();
}

// About as many rows as the table holds, found without reading them: its highest row key (rows
// are seldom removed for good), within reason; past that the room grows as rows come.
qsizetype roomFor(Database &db, const QString &table)
{
    const qint64 highest = db.scalar(QStringLiteral("SELECT max(_rowid_) FROM %1").arg(table)).toLongLong();
    return qsizetype(std::clamp<qint64>(highest, 0, qint64(1) << 16));
}

// A stored text decoded when first asked: a save never reads most of the texts of the rows it
// compares. An empty one read as stored stays empty, not null, when the row is written back.
class LazyText
{
public:
    // The text; `likely` is shared rather than decoded when it holds the same text.
    const QString &text(const QString &likely = QString())
    {
        if (!m_decoded) {
            if (m_stored.data() && m_stored.isEmpty())
                m_text = QLatin1String("");
            else if (!likely.isEmpty() && QAnyStringView::equal(QUtf8StringView(m_stored), likely))
                m_text = likely;
            else
                m_text = QString::fromUtf8(m_stored);
            m_decoded = true;
        }
        return m_text;
    }
    void set(const QString &text)
    {
        m_text = text;
        m_decoded = true;
    }
    // Bytes that outlive this.
    void setStored(QByteArrayView stored)
    {
        m_stored = stored;
        m_decoded = false;
    }

private:
    QByteArrayView m_stored;
    QString m_text;
    bool m_decoded = true;
};

// Rows that stay where they are while more are added, made a block at a time.
template <typename Row>
class StableRows
{
public:
    Row &emplace_back()
    {
        if (m_size % kBlock == 0)
            m_blocks.push_back(std::make_unique<Row[]>(kBlock));
        ++m_size;
        return m_blocks.back()[(m_size - 1) % kBlock];
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    size_t size() const { return m_size; }
    template <typename Visit>
    void forEach(Visit &&visit)
    {
        for (size_t i = 0; i < m_size; ++i)
            visit(m_blocks[i / kBlock][i % kBlock]);
    }

private:
    static constexpr size_t kBlock = 128;
    std::vector<std::unique_ptr<Row[]>> m_blocks;
    size_t m_size = 0;
};

struct DeptRow
{
    qint64 rowId = 0;
    LazyText title;
    LazyText parent;
    QString layer;
    QString recstate;
    Box *box = nullptr; // once read, in the save's arena
    QByteArrayView key;     // the title as links match it (NOCASE): spaces at either end cut
    QByteArrayView nameKey; // the title as a reader reads it (NOCASE on a plain title)
    DeptRow *next = nullptr; // the next row of the same name, in row order
    bool placedHere = false; // its box written by this save
};

// Whether a stored parent names the head: spaces at either end cut, letter case ignored.
bool namesHead(QByteArrayView stored, DeptRow &row)
{
    for (const char c : stored) {
        if (uchar(c) >= 0x80)
            return trimSpaces(row.parent.text()).compare(kHead, Qt::CaseInsensitive) == 0;
    }
    const QByteArrayView cut = spacesCut(stored);
    return qstrnicmp(cut.data(), cut.size(), "ORGANISATIONAL HEAD", 19) == 0;
}

// The model's departments of every kind, by title: read once per save straight from the
// statement, with keys made from the stored bytes. A rename re-reads only the rows it rewrote.
// Rows stay put while others come and go, so a row found may be held across later finds.
// Places lie at the far end of a wide row and only a moved symbol's is compared, so they are read
// with the rest only when many symbols moved, and otherwise row by row when asked.
class Departments
{
public:
    explicit Departments(Database &db) : m_db(db) {}

    // Before the first find.
    void readPlacesWithRows(bool with) { m_withPlaces = with; }
    const Box &box(DeptRow &row)
    {
        if (!row.box) {
            RawQuery q(m_db, QStringLiteral("SELECT intent_loc_x, intent_loc_y, intentwide, intentheight FROM "
                                            "departments WHERE _rowid_ = ?"));
            q.bindInteger(1, row.rowId);
            setBox(row, q.step() ? boxAt(q, 0) : Box());
        }
        return *row.box;
    }
    void setBox(DeptRow &row, const Box &box)
    {
        if (row.box)
            *row.box = box;
        else
            row.box = new (m_memory.allocate(sizeof(Box), alignof(Box))) Box(box);
    }

    // The first live row of the title in row order, else the first; null when none.
    DeptRow *find(const QString &title)
    {
        load();
        readerKeyUtf8(m_lookup, title);
        const qsizetype at = chainOf(m_lookup, keyHash(m_lookup));
        DeptRow *first = at < 0 ? nullptr : m_chains[size_t(at)].first;
        for (DeptRow *row = first; row; row = row->next) {
            if (!isDeleted(row->recstate))
                return row;
        }
        return first;
    }
    DeptRow *head()
    {
        load();
        return m_head;
    }
    void setHead(DeptRow *row) { m_head = row; }
    // A row the save has just added.
    void added(qint64 rowId, const QString &title, const QString &parent, const QString &layer, const Box &box)
    {
        load();
        ++m_generation;
        DeptRow &row = m_rows.emplace_back();
        row.rowId = rowId;
        row.title.set(title);
        row.parent.set(parent);
        row.layer = layer;
        row.recstate = QStringLiteral("A");
        setBox(row, box);
        row.placedHere = true;
        link(row, keep(title.toUtf8()));
        if (!m_byRowId.isEmpty())
            m_byRowId.insert(rowId, &row);
    }
    // After a department rename: the rows holding either title and those whose parent it renamed.
    void renamed(const QString &oldTitle, const QString &newTitle)
    {
        ++m_generation;
        if (m_stale || !m_loaded)
            return;
        if (m_byRowId.isEmpty()) {
            m_byRowId.reserve(qsizetype(m_rows.size()));
            m_rows.forEach([this](DeptRow &row) { m_byRowId.insert(row.rowId, &row); });
        }
        RawQuery q(m_db, columns() + QStringLiteral(" WHERE dept_title = ?1 COLLATE NOCASE OR dept_title = ?2 COLLATE "
                                              "NOCASE OR Parent = ?2 COLLATE NOCASE ORDER BY _rowid_"));
        q.bindText(1, trimSpaces(oldTitle));
        q.bindText(2, trimSpaces(newTitle));
        while (q.step()) {
            DeptRow *row = m_byRowId.value(q.integer(0));
            if (row)
                unlink(*row);
            if (q.isNull(1))
                continue;
            if (!row)
                row = &m_rows.emplace_back();
            read(q, *row);
            m_byRowId.insert(row->rowId, row);
        }
    }
    // A row restored behind the save's back: every row is read again when next asked.
    void markStale()
    {
        m_stale = true;
        ++m_generation;
    }
    // Changes whenever a find may find another row than before.
    int generation() const { return m_generation; }

private:
    QString columns() const
    {
        return m_withPlaces ? QStringLiteral("SELECT _rowid_, dept_title, Parent, layer_desc, recstate, intent_loc_x, "
                                             "intent_loc_y, intentwide, intentheight FROM departments")
                            : QStringLiteral("SELECT _rowid_, dept_title, Parent, layer_desc, recstate FROM departments");
    }
    static Box boxAt(const RawQuery &q, int first)
    {
        const auto numberAt = [&q](int column) -> std::optional<qint64> {
            return q.isNull(column) ? std::nullopt : storedNumber(q.value(column));
        };
        return {numberAt(first), numberAt(first + 1), numberAt(first + 2), numberAt(first + 3)};
    }

    void load()
    {
        if (m_loaded && !m_stale)
            return;
        m_rows.clear();
        m_chains.clear();
        m_index.clear();
        m_byRowId.clear();
        m_head = nullptr;
        const qsizetype rows = roomFor(m_db, QStringLiteral("departments"));
        m_chains.reserve(size_t(rows));
        m_index.reserve(rows);
        RawQuery q(m_db, columns() + QStringLiteral(" ORDER BY _rowid_"));
        while (q.step()) {
            if (q.isNull(1))
                continue;
            DeptRow &row = m_rows.emplace_back();
            read(q, row);
            const QString state = trimSpaces(row.recstate);
            if (!m_head && !state.isEmpty() && state != QLatin1String("D") && namesHead(q.bytes(2), row))
                m_head = &row;
        }
        m_loaded = true;
        m_stale = false;
    }
    // The row the query stands on, read into row and filed under its title.
    void read(const RawQuery &q, DeptRow &row)
    {
        const QByteArrayView title = keep(q.bytes(1));
        row.rowId = q.integer(0);
        row.title.setStored(title);
        row.parent.setStored(keep(q.bytes(2)));
        row.layer = m_layers.text(q.bytes(3));
        row.recstate = recordStateText(q.bytes(4));
        if (q.columnCount() > 5)
            setBox(row, boxAt(q, 5));
        link(row, title);
    }
    // Files the row under the reader's key of its title (kept bytes), in row order among rows of
    // the same key.
    void link(DeptRow &row, QByteArrayView title)
    {
        row.key = spacesCut(title);
        row.nameKey = row.key;
        if (!isPrintableAscii(title)) {
            readerKeyUtf8(m_lookup, title);
            row.nameKey = keep(m_lookup);
        } else if (row.key.contains("  ")) {
            // Plain letters: the reader's key is the NOCASE key with each run of blanks one.
            char *folded = static_cast<char *>(m_memory.allocate(size_t(row.key.size()), 1));
            std::memcpy(folded, row.key.data(), size_t(row.key.size()));
            row.nameKey = QByteArrayView(folded, keepOneSpacePerRun(folded, row.key.size()));
        }
        const quint64 hash = keyHash(row.nameKey);
        qsizetype at = chainOf(row.nameKey, hash);
        if (at < 0) {
            at = qsizetype(m_chains.size());
            m_index.insert(hash, at, [this](qsizetype chain) { return m_chains[size_t(chain)].hash; });
            m_chains.push_back({row.nameKey, hash, nullptr});
        }
        DeptRow **next = &m_chains[size_t(at)].first;
        while (*next && (*next)->rowId < row.rowId)
            next = &(*next)->next;
        row.next = *next;
        *next = &row;
    }
    void unlink(DeptRow &row)
    {
        const qsizetype at = chainOf(row.nameKey, keyHash(row.nameKey));
        if (at < 0)
            return;
        DeptRow **next = &m_chains[size_t(at)].first;
        while (*next && *next != &row)
            next = &(*next)->next;
        if (*next)
            *next = row.next;
        row.next = nullptr;
    }
    // The chain of rows of a reader's key; -1 when none was filed.
    qsizetype chainOf(QByteArrayView nameKey, quint64 hash) const
    {
        return m_index.find(hash, [&](qsizetype at) { return sameNoCase(m_chains[size_t(at)].key, nameKey); });
    }
    // Bytes kept for the save's life; an empty view keeps whether it was null.
    QByteArrayView keep(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return bytes.data() ? QByteArrayView("", 0) : QByteArrayView();
        char *to = static_cast<char *>(m_memory.allocate(size_t(bytes.size()), 1));
        std::memcpy(to, bytes.data(), size_t(bytes.size()));
        return QByteArrayView(to, bytes.size());
    }

    Database &m_db;
    std::pmr::monotonic_buffer_resource m_memory{64 * 1024};
    StableRows<DeptRow> m_rows; // in row order, but for rows a rename brought in
    // The rows of each reader's key, first in row order; one emptied by a rename stays empty.
    struct Chain
    {
        QByteArrayView key;
        quint64 hash = 0;
        DeptRow *first = nullptr;
    };
    std::vector<Chain> m_chains;
    KeyIndex m_index;
    QHash<qint64, DeptRow *> m_byRowId; // made when a rename first needs it
    DeptRow *m_head = nullptr;
    SharedTexts m_layers;
    QByteArray m_lookup;
    bool m_loaded = false;
    bool m_stale = false;
    bool m_withPlaces = true;
    int m_generation = 0;
};

struct PlacedRow
{
    qint64 rowId = 0;
    QString name;
    QString recstate;
    Box box;
    bool placedHere = false; // its box written by this save
};

// One run of the save, inside the caller's transaction.
class SaveRun
{
public:
    // A write of a run that was to lock the file at its first write found another copy writing:
    // nothing was written or asked yet, and the run is made again once the file is free.
    struct WriteLockBusy
    {};

    // lockHeld: the transaction holds the file's write lock already.
    SaveRun(const QList<ChartSymbol> &symbols, const QList<ChartLink> &links, const QString &form, bool isit,
            const ChartSaveProgress &progress, bool lockHeld)
        : m_db(session().writableDatabase()), m_symbols(symbols), m_links(links), m_form(form), m_isit(isit),
          m_progress(progress), m_writing(lockHeld)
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
        const auto moved = std::count_if(symbols.begin(), symbols.end(),
                                         [](const ChartSymbol &s) { return s.placeChanged; });
        m_depts.readPlacesWithRows(moved > 64);
    }

    // What the walk passed over, said once per save when the model holds the rest: the user would
    // otherwise find it gone, or elsewhere, when the chart is drawn again.
    void tellPassedOver()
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

    ChartSaveResult run()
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

private:
    void passOverPlaceholder(int i) { m_placeholders.insert(trimSpaces(text(i))); }

    // The model, for a write: the first takes the file's write lock where the transaction waited
    // for one (a statement that writes nothing takes it, as any write does), and so does anything
    // that may ask the user, so that a run made again asks nothing twice.
    Database &writer()
    {
        if (!m_writing) {
            try {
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

    // The kinds of record a new symbol may stand for, each keyed by names of its own.
    enum NameKind { DepartmentNames, StakeholderNames, CommitteeNames, SystemNames, NameKinds };

    // A new symbol standing for a record that reads as its text does, spelt so (held): told.
    struct Merge
    {
        QString typed;  // trimmed
        QString held;
        bool drawnTwice = false; // the record is one another new symbol of this save brought in
    };
    static QString mergeText(const Merge &m)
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
    // The symbols whose names the save refused for one reason (a key's refusal, "A name cannot
    // ...!"), named.
    static QString refusedText(const QStringList &names, const QString &why)
    {
        QString reason = why;
        if (!reason.isEmpty())
            reason[0] = reason.at(0).toLower();
        if (reason.endsWith(QLatin1Char('!')))
            reason.chop(1);
        QSet<QString> listed(names.cbegin(), names.cend());
        if (listed.size() == 1)
            return QStringLiteral("%1 was not saved: %2. It stays on the chart, unsaved, with its links: name it "
                                  "again and save.")
                .arg(*listed.cbegin(), reason);
        return QStringLiteral("%1 were not saved: %2. They stay on the chart, unsaved, with their links: name them "
                              "again and save.")
            .arg(listedTexts(listed), reason);
    }
    // A record this save added under its name.
    void addedHere(NameKind kind, const QString &name) { m_addedHere[kind].insert(readerKey(name), name); }

    // What a new symbol of the kind stands for, where its text is not to be added as a new
    // record: the symbol is refused (its name cannot be a key; told at the end, the symbol kept
    // on the chart), another new symbol of this save brought in a record of that name, or the
    // check found one (asking about a deleted one first; see checkNew). None: the name is free.
    // A merge into a record spelt otherwise than typed is told, unless the check tells it
    // (checkTellsHeld).
    std::optional<QString> newName(int i, NameKind kind, ReAddResult (*check)(const QString &), RecordHandle &found,
                                   const char *field, bool checkTellsHeld = false)
    {
        const QString &t = text(i);
        if (const QString why = keyRefusal(t); !why.isEmpty()) {
            m_refused[why].append(trimSpaces(t));
            m_result.unsaved.append(i);
            return QString();
        }
        if (const auto it = m_addedHere[kind].constFind(readerKey(t)); it != m_addedHere[kind].cend()) {
            m_merges.push_back({trimSpaces(t), *it, true});
            return *it;
        }
        writer(); // the check may ask, and restore
        const ReAddResult result = check(t);
        const std::optional<QString> taken = checkNew(result, t, found, field);
        if (taken && !taken->isEmpty() && t != *taken && !(checkTellsHeld && result == ReAddResult::InUse))
            m_merges.push_back({trimSpaces(t), *taken, false});
        return taken;
    }
    // Whether the save writes the symbol's place (mine, as the row would hold it) over the row's
    // (stored): only for a symbol the user moved, resized or added that stands elsewhere. A row of
    // the drawing (drawnRow) that holds a place other than the one the chart drew, and that this
    // save has not written, was moved by another user since: it keeps their place, and the symbol
    // is told by its drawn name.
    bool writesPlace(int i, const Box &stored, const Box &mine, bool placedHere, bool drawnRow = true)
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
    // A symbol drawn from a record that is no longer there under its drawn name, unless this save
    // renamed it: another user renamed or removed it since, and it is not added again as new.
    bool goneSince(const ChartSymbol &s)
    {
        if (s.userName.isEmpty() || m_renamedHere.contains(readerKey(s.userName)))
            return false;
        m_goneSince.insert(trimSpaces(s.userName));
        return true;
    }

    // One symbol or link walked: the departments saved so far are told to the caller once the
    // save has run for a while, then now and then.
    void step(int renamesMade = 0)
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
        m_progress.report(m_deptsWalked - int(m_pending.size()) + renamesMade, m_deptsTotal);
    }

    // Makes the renames held so far, then writes the audit rows held behind them, in order.
    void flushRenames()
    {
        if (m_pending.empty())
            return;
        writer();
        const std::vector<CascadeResult> results = m_renames.run([this](int made) { step(made); });
        std::vector<PendingRename> pending;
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
            m_renamedHere.insert(readerKey(p.oldName));
            m_ends[size_t(p.symbol)] = End();
            m_depts.renamed(p.oldName, p.newName);
            m_result.names[p.symbol] = p.name;
        }
        for (const HeldAudit &a : held) {
            if (a.rename < 0)
                writeAudit(a.type, a.key, a.operation);
            else if (pending[size_t(a.rename)].changed)
                writeAudit(pending[size_t(a.rename)].auditType, pending[size_t(a.rename)].name, QStringLiteral("Edit"));
        }
    }

    const ChartSymbol &sym(int i) const { return m_symbols.at(i); }
    const QString &text(int i) const { return m_result.texts.at(i); }
    void audit(const QString &type, const QString &key, const QString &operation)
    {
        // Rows written while renames are held wait behind them, to keep their order.
        if (!m_pending.empty())
            m_heldAudits.push_back({type, key, operation, -1});
        else
            writeAudit(type, key, operation);
    }
    void writeAudit(const QString &type, const QString &key, const QString &operation)
    {
        // The setting is read once per save, not once per row.
        if (m_audit) {
            writer();
            WriteAuditTrail(m_form, type, key, operation);
        }
    }
    qint64 insert(const QString &sql, const QVariantList &params)
    {
        writer().exec(sql, params);
        return m_db.sql().getLastInsertRowid();
    }
    static void check(CascadeResult result, const QString &what)
    {
        if (result == CascadeResult::Failed) {
            const QString why = RenameFailuresToldByCaller::reason();
            throw DbError(why.isEmpty() ? QStringLiteral("The rename of %1 failed.").arg(what) : why);
        }
    }

    // --- Symbols

    // Whether the save looks at the symbol: not the title and key, not one without a name.
    bool walked(int i) const
    {
        if (sym(i).userId >= 20000000)
            return false;
        const QString t = trimSpaces(text(i));
        return !t.isEmpty() && t != QLatin1String("?");
    }

    void saveSymbol(int i)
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
    void saveRecord(int i)
    {
        const ChartSymbol &s = sym(i);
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

    // Writes the place and size of a department's symbol i (see writesPlace) and its layer when they
    // changed; true when written.
    bool writeDepartmentBox(DeptRow &row, int i, const QString &layer, const QString *parent = nullptr)
    {
        const ChartSymbol &s = sym(i);
        const bool placed = s.placeChanged && writesPlace(i, m_depts.box(row), boxOf(s), row.placedHere);
        const bool sameParent = !parent || trimSpaces(row.parent.text()) == *parent;
        if (!placed && trimSpaces(row.layer) == layer && sameParent)
            return false;
        // A move alone, the common case: one prepared statement bound with plain numbers.
        if (placed && row.layer == layer && (!parent || row.parent.text() == *parent)
            && row.recstate == QLatin1String("E")) {
            static const QString sql = QStringLiteral("UPDATE departments SET intent_loc_x = ?, intent_loc_y = ?, "
                                                      "intentwide = ?, intentheight = ? WHERE _rowid_ = ?");
            SQLite::Statement &st = writer().prepare(sql);
            StatementScope scope(st);
            st.bind(1, s.left);
            st.bind(2, s.top);
            st.bind(3, s.width);
            st.bind(4, s.height);
            st.bind(5, static_cast<int64_t>(row.rowId));
            st.exec();
            m_depts.setBox(row, boxOf(s));
            row.placedHere = true;
            return true;
        }
        // Only the fields that change: each indexed one assigned rewrites its index.
        QString sets;
        QVariantList params;
        if (placed) {
            sets = QStringLiteral("intent_loc_x = ?, intent_loc_y = ?, intentwide = ?, intentheight = ?");
            params = {s.left, s.top, s.width, s.height};
        }
        const auto set = [&](const char *field, const QVariant &value) {
            sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(field) + QStringLiteral(" = ?");
            params << value;
        };
        if (row.layer != layer)
            set("layer_desc", layer);
        if (parent && row.parent.text() != *parent)
            set("Parent", *parent);
        if (row.recstate != QLatin1String("E"))
            set("recstate", QStringLiteral("E"));
        params << row.rowId;
        if (!sets.isEmpty())
            writer().exec(QStringLiteral("UPDATE departments SET %1 WHERE _rowid_ = ?").arg(sets), params);
        if (placed) {
            m_depts.setBox(row, boxOf(s));
            row.placedHere = true;
        }
        row.layer = layer;
        if (parent)
            row.parent.set(*parent);
        row.recstate = QStringLiteral("E");
        return true;
    }

    qint64 addDepartment(const ChartSymbol &s, const QString &title, const QString &parent, const QString &layer)
    {
        addedHere(DepartmentNames, title);
        const qint64 id = insert(QStringLiteral("INSERT INTO departments (dept_title, Parent, intent_loc_x, "
                                                "intent_loc_y, intentwide, intentheight, layer_desc, recstate) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"),
                                 {title, parent.isEmpty() ? QVariant() : QVariant(parent), s.left, s.top, s.width,
                                  s.height, layer});
        m_depts.added(id, title, parent.isEmpty() ? QString() : parent, layer, {s.left, s.top, s.width, s.height});
        return id;
    }

    // A new name for a record of the kind: whether the chart may add it. The landed checks ask
    // about a deleted record of the name; a declined restore is told here. A record found is
    // named as it is stored ("Café" found for "CAFÉ"): the check leaves its handle on it.
    std::optional<QString> checkNew(ReAddResult result, const QString &name, RecordHandle &found, const char *field)
    {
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

    void saveDepartment(int i)
    {
        ++m_deptsWalked;
        const ChartSymbol &s = sym(i);
        const QString &t = text(i);
        const QString layer = layerOf(s.className);
        const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
        const QString auditType =
            s.className == OrgClass::SubBranch ? QStringLiteral("Department") : QStringLiteral("Departments");
        if (m_renames.touches(s.userName))
            flushRenames();
        DeptRow *row = s.userName.isEmpty() ? nullptr : m_depts.find(s.userName);
        if ((!row || isDeleted(row->recstate)) && goneSince(s))
            return;
        if (row) {
            // A record marked deleted since the drawing is neither moved nor revived.
            if (isDeleted(row->recstate))
                return;
            // Another kind of internal department keeps its own layer word.
            QString keep = layer;
            if (s.className == OrgClass::Department) {
                const QString stored = trimSpaces(row->layer);
                if (!stored.isEmpty() && stored != QLatin1String("Supplier") && stored != kSubBranchLayer
                    && stored != QLatin1String("Purpose") && stored != kHead)
                    keep = stored;
            }
            bool changed = writeDepartmentBox(*row, i, keep);
            m_rowOf[size_t(i)] = {row, m_depts.generation()};
            QString name = trimSpaces(row->title.text(s.userName));
            // Links name the department by its title: its key is the row's.
            m_ends[size_t(i)].rowKey = row->key;
            if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
                // Made with the renames of the departments walked next, unless they could meet.
                if (!m_renames.canTake(s.userName, t))
                    flushRenames();
                m_renames.add(s.userName, t);
                m_pending.push_back({i, s.userName, t, auditType, name, changed});
                m_heldAudits.push_back({{}, {}, {}, int(m_pending.size() - 1)});
            } else {
                if (changed)
                    audit(auditType, name, QStringLiteral("Edit"));
            }
            m_result.names[i] = name;
        } else if (!placeholder) {
            flushRenames(); // the check reads departments by title
            const std::optional<QString> taken =
                newName(i, DepartmentNames, CheckNewDepartment, session().rsDepartments, "dept_title");
            if (taken) {
                m_result.names[i] = *taken;
            } else {
                const QString title = cut200(t);
                addDepartment(s, title, QString(), layer);
                audit(auditType, title, QStringLiteral("Add"));
                m_result.names[i] = title;
            }
        } else {
            passOverPlaceholder(i);
        }
        if (s.className == OrgClass::Purpose)
            addPurposeLayer();
    }

    void saveHead(int i)
    {
        ++m_deptsWalked;
        const ChartSymbol &s = sym(i);
        const QString t = text(i);
        const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
        DeptRow *row = m_depts.head();
        QString name;
        if (row) {
            bool changed = writeDepartmentBox(*row, i, kHead, &kHead);
            name = trimSpaces(row->title.text(s.userName));
            const QString oldName = s.userName.isEmpty() ? row->title.text() : s.userName;
            if (!placeholder && t != oldName && !IsSameName(oldName, t)) {
                writer();
                const CascadeResult r = RenameDepartment(oldName, t);
                check(r, oldName);
                if (r == CascadeResult::Done) {
                    name = cut200(t);
                    changed = true;
                    m_renamedHere.insert(readerKey(oldName));
                    m_depts.renamed(oldName, t);
                }
            }
            if (changed)
                audit(QStringLiteral("Departments"), name, QStringLiteral("Edit"));
        } else if (!placeholder) {
            const std::optional<QString> taken =
                newName(i, DepartmentNames, CheckNewDepartment, session().rsDepartments, "dept_title");
            if (!taken) {
                name = cut200(t);
                addDepartment(s, name, kHead, kHead);
                audit(QStringLiteral("Departments"), name, QStringLiteral("Add"));
            } else if (!taken->isEmpty()) {
                // The department of that name becomes the head.
                if (DeptRow *other = m_depts.find(*taken)) {
                    writeDepartmentBox(*other, i, kHead, &kHead);
                    m_depts.setHead(other);
                    name = trimSpaces(other->title.text());
                }
            }
        } else {
            passOverPlaceholder(i);
        }
        m_result.names[i] = name;
        if (!name.isEmpty())
            m_result.headName = name;
    }

    void addPurposeLayer()
    {
        if (m_purposeLayer)
            return;
        m_purposeLayer = true;
        const bool empty = m_db.scalar(QStringLiteral("SELECT count(*) FROM org_layers")).toLongLong() == 0;
        if (!empty
            && m_db.scalar(QStringLiteral("SELECT count(*) FROM org_layers WHERE layer_title = 'Purpose' COLLATE NOCASE"))
                       .toLongLong()
                   > 0)
            return;
        writer().exec(QStringLiteral("INSERT INTO org_layers (layer_title, layer_desc) VALUES ('Purpose', '?')"));
        audit(empty ? QStringLiteral("Org_layer") : QStringLiteral("Org Layer"), QStringLiteral("Purpose"),
              QStringLiteral("Add"));
    }

    // Stakeholders, committees and IS/IT systems by name as a reader reads it, so that a typed name
    // finds the record it reads as: a live row wins over a deleted one.
    QHash<QString, PlacedRow> loadPlaced(const QString &sql)
    {
        QHash<QString, PlacedRow> out;
        for (const QVariantList &r : m_db.rows(sql)) {
            PlacedRow row{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(),
                          {storedNumber(r.at(3)), storedNumber(r.at(4)), storedNumber(r.at(5)), storedNumber(r.at(6))}};
            if (row.name.isNull())
                continue;
            const QString key = readerKey(row.name);
            auto it = out.find(key);
            if (it == out.end() || (isDeleted(it->recstate) && !isDeleted(row.recstate)))
                out.insert(key, row);
        }
        return out;
    }

    void saveStakeholder(int i)
    {
        const ChartSymbol &s = sym(i);
        const QString t = text(i);
        if (OrgChartSave::isPlaceholder(s.className, t)) {
            passOverPlaceholder(i);
            return;
        }
        if (!m_stakeholders)
            m_stakeholders = loadPlaced(QStringLiteral("SELECT _rowid_, stakeholder_name, recstate, coord_x, "
                                                       "coord_y, intWidth, intHeight FROM stakeholder"));
        if (!s.userName.isEmpty()) {
            const auto drawn = m_stakeholders->constFind(readerKey(s.userName));
            if ((drawn == m_stakeholders->cend() || isDeleted(drawn->recstate)) && goneSince(s))
                return;
        }
        const QString key = readerKey(t);
        auto it = m_stakeholders->find(key);
        if (it != m_stakeholders->end() && !isDeleted(it->recstate)) {
            // A new symbol found so stands for that stakeholder.
            if (s.userName.isEmpty()) {
                const bool twice = m_addedHere[StakeholderNames].contains(key);
                if (twice || t != trimSpaces(it->name))
                    m_merges.push_back({trimSpaces(t), trimSpaces(it->name), twice});
            }
            // Found by its text: the drawn box is the row's only while the symbol keeps its drawn name.
            if (writesPlace(i, it->box, boxOf(s), it->placedHere, key == readerKey(s.userName))) {
                writer().exec(QStringLiteral("UPDATE stakeholder SET coord_x = ?, coord_y = ?, intWidth = ?, "
                                             "intHeight = ?, recstate = 'E' WHERE _rowid_ = ?"),
                              {s.left, s.top, s.width, s.height, it->rowId});
                it->box = boxOf(s);
                it->placedHere = true;
                audit(QStringLiteral("Stakeholder"), t, QStringLiteral("Edit"));
            }
            m_result.names[i] = trimSpaces(it->name);
            return;
        }
        const std::optional<QString> taken = newName(i, StakeholderNames, CheckNewStakeholder, session().rsStakeholder,
                                                     "stakeholder_name", true);
        if (taken) {
            m_result.names[i] = *taken;
            return;
        }
        const QString name = trimSpaces(t);
        addedHere(StakeholderNames, name);
        const qint64 id = insert(QStringLiteral("INSERT INTO stakeholder (stakeholder_name, coord_x, coord_y, "
                                                "intWidth, intHeight, recstate) VALUES (?, ?, ?, ?, ?, 'A')"),
                                 {name, s.left, s.top, s.width, s.height});
        m_stakeholders->insert(readerKey(name), {id, name, QStringLiteral("A"), boxOf(s), true});
        audit(QStringLiteral("Stakeholders"), name, QStringLiteral("Add"));
        m_result.names[i] = name;
    }

    void saveCommittee(int i)
    {
        const ChartSymbol &s = sym(i);
        const QString t = text(i);
        const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
        if (!m_committees)
            m_committees = loadPlaced(QStringLiteral("SELECT _rowid_, committee_title, recstate, coord_x, coord_y, "
                                                     "intWidth, intHeight FROM committee"));
        auto it = s.userName.isEmpty() ? m_committees->end() : m_committees->find(readerKey(s.userName));
        if ((it == m_committees->end() || isDeleted(it->recstate)) && goneSince(s))
            return;
        if (it != m_committees->end()) {
            if (isDeleted(it->recstate))
                return;
            bool changed = false;
            if (writesPlace(i, it->box, boxOf(s), it->placedHere)) {
                writer().exec(QStringLiteral("UPDATE committee SET coord_x = ?, coord_y = ?, intWidth = ?, "
                                             "intHeight = ?, recstate = 'E' WHERE _rowid_ = ?"),
                              {s.left, s.top, s.width, s.height, it->rowId});
                it->box = boxOf(s);
                it->placedHere = true;
                changed = true;
            }
            QString name = trimSpaces(it->name);
            if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
                writer();
                const CascadeResult r = RenameCommittee(s.userName, t);
                check(r, s.userName);
                if (r == CascadeResult::Done) {
                    name = trimSpaces(t);
                    changed = true;
                    m_renamedHere.insert(readerKey(s.userName));
                    m_committees.reset();
                }
            }
            if (changed)
                audit(QStringLiteral("Committees"), name, QStringLiteral("Edit"));
            m_result.names[i] = name;
            return;
        }
        if (placeholder) {
            passOverPlaceholder(i);
            return;
        }
        const std::optional<QString> taken =
            newName(i, CommitteeNames, CheckNewCommittee, session().rsCommittee, "committee_title", true);
        if (taken) {
            m_result.names[i] = *taken;
            return;
        }
        const QString name = cut200(t);
        addedHere(CommitteeNames, name);
        const qint64 id = insert(QStringLiteral("INSERT INTO committee (committee_title, coord_x, coord_y, intWidth, "
                                                "intHeight, recstate) VALUES (?, ?, ?, ?, ?, 'A')"),
                                 {name, s.left, s.top, s.width, s.height});
        m_committees->insert(readerKey(name), {id, name, QStringLiteral("A"), boxOf(s), true});
        audit(QStringLiteral("Committees"), name, QStringLiteral("Add"));
        m_result.names[i] = name;
    }

    void saveISIT(int i)
    {
        const ChartSymbol &s = sym(i);
        const QString t = text(i);
        if (!m_isit) {
            // Without the module the systems stay as stored; a drawn one still names its record.
            m_result.names[i] = trimSpaces(s.userName);
            return;
        }
        const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
        if (!m_systems)
            m_systems = loadPlaced(QStringLiteral("SELECT _rowid_, Title, recstate, coordx, coordy, NULL, NULL "
                                                  "FROM tblISIT"));
        auto it = s.userName.isEmpty() ? m_systems->end() : m_systems->find(readerKey(s.userName));
        if ((it == m_systems->end() || isDeleted(it->recstate)) && goneSince(s))
            return;
        if (it != m_systems->end()) {
            if (isDeleted(it->recstate))
                return;
            QString name = trimSpaces(it->name);
            bool renamed = false;
            if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
                const auto other = m_systems->constFind(readerKey(t));
                if (other != m_systems->cend() && other->rowId != it->rowId) {
                    Prompt::current().tell(QStringLiteral("The Travonel"),
                                           alreadyExistsText(t, other->name));
                } else {
                    name = trimSpaces(t);
                    renamed = true;
                }
            }
            // A system's place alone is stored.
            const bool moved = writesPlace(i, it->box, Box{s.left, s.top, it->box.width, it->box.height},
                                           it->placedHere);
            if (renamed || moved) {
                writer().exec(QStringLiteral("UPDATE tblISIT SET Title = ?, coordx = ?, coordy = ?, recstate = 'E' "
                                             "WHERE _rowid_ = ?"),
                              {name, moved ? QVariant(s.left) : valueOf(it->box.left),
                               moved ? QVariant(s.top) : valueOf(it->box.top), it->rowId});
                audit(QStringLiteral("ISIT System"), name, QStringLiteral("Edit"));
            }
            if (renamed) {
                check(RenameISIT(s.userName, t), s.userName); // its row is written above: the lock is held
                m_renamedHere.insert(readerKey(s.userName));
                m_systems.reset();
            } else if (moved) {
                it->box.left = s.left;
                it->box.top = s.top;
                it->placedHere = true;
            }
            m_result.names[i] = name;
            return;
        }
        if (placeholder) {
            passOverPlaceholder(i);
            return;
        }
        const std::optional<QString> taken = newName(i, SystemNames, CheckNewISIT, session().rsISIT, "Title");
        if (taken) {
            m_result.names[i] = *taken;
            return;
        }
        const QString name = trimSpaces(t);
        addedHere(SystemNames, name);
        const qint64 id = insert(QStringLiteral("INSERT INTO tblISIT (Title, coordx, coordy, recstate) "
                                                "VALUES (?, ?, ?, 'A')"),
                                 {name, s.left, s.top});
        m_systems->insert(readerKey(name), {id, name, QStringLiteral("A"), {s.left, s.top, {}, {}}, true});
        audit(QStringLiteral("ISIT"), name, QStringLiteral("Add"));
        m_result.names[i] = name;
    }

    struct NoteRow
    {
        qint64 rowId = 0;
        QString notes;
        Box box;
        bool claimed = false;
    };

    void saveNote(int i)
    {
        const ChartSymbol &s = sym(i);
        const QString t = text(i);
        if (OrgChartSave::isPlaceholder(s.className, t)) {
            passOverPlaceholder(i);
            return;
        }
        if (!m_notes) {
            m_notes.emplace();
            for (const QVariantList &r : m_db.rows(QStringLiteral(
                     "SELECT _rowid_, Notes, coordx, coordy, TextWidth, TextHeight FROM diagramnotes "
                     "WHERE trim(diagram) = ? ORDER BY _rowid_"),
                                                   {kNoteDiagram}))
                m_notes->append({r.at(0).toLongLong(), r.at(1).toString(),
                                  {storedNumber(r.at(2)), storedNumber(r.at(3)), storedNumber(r.at(4)),
                                   storedNumber(r.at(5))}});
        }
        const QString notes = cutTo(trimSpaces(t), 80);
        const qint16 width = to16(s.width);
        const qint16 height = to16(s.height);
        // The note the symbol was drawn from, found by its drawn text (a note drawn without a place
        // shows its first 80 characters); one another user changed or removed since is not added again.
        if (!s.userName.isEmpty()) {
            const QString drawn = trimSpaces(s.userName);
            bool found = false;
            for (NoteRow &row : *m_notes) {
                if (row.claimed
                    || (trimSpaces(row.notes) != drawn && trimSpaces(cutTo(row.notes, 80)) != drawn))
                    continue;
                found = true;
                row.claimed = true;
                const Box mine{s.left, s.top, width, height};
                const Box box = writesPlace(i, row.box, mine, false) ? mine : row.box;
                if (row.notes != notes || row.box.left != box.left || row.box.top != box.top
                    || row.box.width != box.width || row.box.height != box.height) {
                    writer().exec(QStringLiteral("UPDATE diagramnotes SET Notes = ?, coordx = ?, coordy = ?, "
                                                 "TextWidth = ?, TextHeight = ? WHERE _rowid_ = ?"),
                                  {notes, valueOf(box.left), valueOf(box.top), valueOf(box.width), valueOf(box.height),
                                   row.rowId});
                    audit(QStringLiteral("DiagramNotes"), t, QStringLiteral("Edit"));
                }
                break;
            }
            if (!found)
                m_goneSince.insert(QLatin1Char('"') + drawn + QLatin1Char('"'));
            return;
        }
        const qint64 id = insert(QStringLiteral("INSERT INTO diagramnotes (diagram, Notes, coordx, coordy, TextWidth, "
                                                "TextHeight) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {kNoteDiagram, notes, s.left, s.top, width, height});
        m_notes->append({id, notes, {s.left, s.top, width, height}, true});
        audit(QStringLiteral("Diagram Notes"), t, QStringLiteral("Add"));
    }

    // --- Links

    // The name a link end stands for; empty for a note, a placeholder or a symbol not saved.
    const QString &endName(int i) const
    {
        static const QString none;
        if (i < 0 || i >= m_symbols.size() || sym(i).className == OrgClass::Text)
            return none;
        return m_result.names.at(i);
    }
    // A link end's name as links store it and its key: made once per symbol, not once per link.
    struct End
    {
        QString cut;
        QByteArrayView rowKey; // the department row's own key, when it stands for one
        QByteArray madeKey;
        StoredPairs::Key key;
        bool made = false;
        QByteArray drawnBytes; // null while the end keeps its drawn name
        StoredPairs::Key drawn;
        bool drawnMade = false;
    };
    const End &end(int i)
    {
        End &e = m_ends[size_t(i)];
        if (!e.made) {
            e.cut = cut200(endName(i));
            QByteArrayView bytes = e.rowKey;
            if (bytes.isNull()) {
                noCaseKeyUtf8(e.madeKey, endName(i));
                bytes = e.madeKey;
            }
            e.key = StoredPairs::keyOf(bytes);
            e.made = true;
        }
        return e;
    }
    const StoredPairs::Key &key(int i) { return end(i).key; }
    // The key of the name a link end was drawn under (its name now when drawn under none), made
    // once per symbol: the end's own key while it keeps that name.
    const StoredPairs::Key &drawnKey(int i)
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
    // Stored links of a table, read once per save.
    StoredPairs &pairs(std::optional<StoredPairs> &pairs, const QString &table, const QString &sql)
    {
        if (!pairs) {
            pairs.emplace();
            // Room made once for every row: thousands are filed.
            const qsizetype rows = roomFor(m_db, table);
            RawQuery q(m_db, sql);
            pairs->load(q, rows);
        }
        return *pairs;
    }
    // Re-marks a stored link by its row key.
    void remark(const QString &sql, qint64 rowId)
    {
        SQLite::Statement &st = writer().prepare(sql);
        StatementScope scope(st);
        st.bind(1, static_cast<int64_t>(rowId));
        st.exec();
    }
    void remarkStructureLink(qint64 rowId) { m_remarks.add(rowId); }

    // What a stored link met again takes: re-marked "E", or its ends written as this save names
    // them (first, second; none: they stay as stored) with it, only where the row holds otherwise,
    // and once per save.
    enum class LinkWrite { None, Remark, Rewrite };
    static LinkWrite linkWrite(StoredPairs &stored, const StoredPairs::Row &row, const QString *first = nullptr,
                               const QString *second = nullptr)
    {
        if (row.writtenHere)
            return LinkWrite::None;
        const LinkWrite write = first && !row.sameEnds(*first, *second) ? LinkWrite::Rewrite
                                : row.edited                             ? LinkWrite::None
                                                                         : LinkWrite::Remark;
        if (write != LinkWrite::None)
            stored.markWritten(row);
        return write;
    }
    bool isCommittee(int i) const { return sym(i).className == OrgClass::Committee; }

    // The stored row from u to l in pairs: as the check of the link being saved found it under
    // the ends' names while nothing has been added to pairs since, else looked up.
    const StoredPairs::Row *rowIn(StoredPairs &pairs, int u, int l)
    {
        if (m_linkAt >= 0) {
            const ChartLink &link = m_links.at(m_linkAt);
            const Lookups &found = m_foundAt[size_t(m_linkAt)];
            qsizetype place = Lookups::kUnknown;
            if (found.table == &pairs && u == link.source && l == link.destination)
                place = found.forward;
            else if (found.table == &pairs && u == link.destination && l == link.source)
                place = found.backward;
            if (place >= 0)
                return &pairs.rowAt(place);
            if (place == Lookups::kNone && !pairs.hasAdded())
                return nullptr;
        }
        return pairs.find(key(u), key(l));
    }

    // Asks for what the check of link k reads first (see StoredPairs::prefetch).
    void prefetchCheck(qsizetype k, int stage)
    {
        if (k >= m_links.size())
            return;
        const ChartLink &link = m_links.at(k);
        if (!link.drawn || endName(link.source).isEmpty() || endName(link.destination).isEmpty())
            return;
        if (StoredPairs *pairs = checkedIn(link))
            pairs->prefetch(key(link.source), key(link.destination), stage);
    }

    // The stored links a link drawn from a row is checked against; none for the money links,
    // which no table holds.
    StoredPairs *checkedIn(const ChartLink &link)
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

    // Whether a link drawn from a row has lost it: the table it was drawn from no longer holds a
    // live row of its two ends (as this save names them), as another user removed it or marked it
    // deleted. Such a link is reported and nothing is written for it.
    bool checkDrawnLink(qsizetype k)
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

    bool linkGone(qsizetype k) const { return size_t(k) < m_linkGone.size() && m_linkGone[size_t(k)]; }

    void saveRelations()
    {
        if (m_links.isEmpty())
            return;
        m_linkGone.reserve(size_t(m_links.size()));
        m_foundAt.resize(size_t(m_links.size()));
        // Thousands of lookups land all over the stored pairs: each is asked for some links ahead.
        constexpr qsizetype ahead = 8;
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

    // The stored links, read once: every link drawn is then found by its key and written by its
    // row key.
    StoredPairs &structure()
    {
        return pairs(m_structure, QStringLiteral("tblorganisationstructure"), QStringLiteral("SELECT _rowid_, source_entity, dest_entity, recstate FROM "
                                                 "tblorganisationstructure ORDER BY _rowid_"));
    }
    StoredPairs &informal()
    {
        return pairs(m_informal, QStringLiteral("internalcomms"),
                     QStringLiteral("SELECT _rowid_, source_entity, dest_entity, recstate FROM internalcomms"));
    }
    StoredPairs &isitLinks()
    {
        return pairs(m_isitLinks, QStringLiteral("tblISITRel"), QStringLiteral("SELECT _rowid_, Source, Dest, recstate FROM tblISITRel "
                                                 "ORDER BY _rowid_"));
    }
    StoredPairs &committeeLinks()
    {
        return pairs(m_committeeLinks, QStringLiteral("deptcommittee"), QStringLiteral("SELECT _rowid_, committee_title, dept_title, recstate FROM "
                                                      "deptcommittee ORDER BY _rowid_"));
    }
    void addStructureLink(int u, int l, const QString &auditType)
    {
        const qint64 id = insert(QStringLiteral("INSERT INTO tblorganisationstructure (source_entity, dest_entity, "
                                                "recstate) VALUES (?, ?, 'A')"),
                                 {end(u).cut, end(l).cut});
        structure().add(key(u), key(l), id, end(u).cut, end(l).cut);
        audit(auditType, endName(u), QStringLiteral("Add"));
    }

    // An informal link that exists is left as it is.
    void saveInformalLink(int s, int d)
    {
        StoredPairs &stored = informal();
        if (rowIn(stored, s, d))
            return;
        const qint64 id = insert(QStringLiteral("INSERT INTO internalcomms (source_entity, dest_entity, recstate) "
                                                "VALUES (?, ?, 'A')"),
                                 {end(s).cut, end(d).cut});
        stored.add(key(s), key(d), id, end(s).cut, end(d).cut);
        audit(QStringLiteral("InternalComms"), endName(s), QStringLiteral("Add"));
    }

    void saveStructureLink(int u, int l)
    {
        StoredPairs &stored = structure();
        const StoredPairs::Row *row = rowIn(stored, u, l);
        // A link drawn from a row that the save turns round (its upper end a supplier, a purpose or
        // a stakeholder) is found as the row holds it; and a committee's links are drawn from the
        // committee, whichever way round the user drew one.
        const bool turned = m_linkAt >= 0 && m_links.at(m_linkAt).drawn && m_links.at(m_linkAt).source == l
                            && m_links.at(m_linkAt).destination == u;
        if (!row && (turned || isCommittee(u) || isCommittee(l))) {
            if ((row = rowIn(stored, l, u)))
                std::swap(u, l);
        }
        if (!row) {
            addStructureLink(u, l,
                             stored.isEmpty() ? QStringLiteral("OrganisationStructure")
                                              : QStringLiteral("Organisation Structure"));
            return;
        }
        switch (linkWrite(stored, *row, &end(u).cut, &end(l).cut)) {
        case LinkWrite::None:
            return;
        case LinkWrite::Remark:
            remarkStructureLink(row->rowId);
            break;
        case LinkWrite::Rewrite:
            writer().exec(QStringLiteral("UPDATE tblorganisationstructure SET source_entity = ?, dest_entity = ?, "
                                         "recstate = 'E' WHERE _rowid_ = ?"),
                          {end(u).cut, end(l).cut, row->rowId});
            break;
        }
        audit(QStringLiteral("Organisation Structure"), endName(u), QStringLiteral("Add"));
    }

    // A link that ends at a sub-branch: one stored either way round is kept as stored.
    void saveSubBranchLink(int a, int b)
    {
        StoredPairs &stored = structure();
        const StoredPairs::Row *row = rowIn(stored, a, b);
        if (!row)
            row = rowIn(stored, b, a);
        if (row) {
            if (linkWrite(stored, *row) == LinkWrite::Remark)
                remarkStructureLink(row->rowId);
            return;
        }
        addStructureLink(a, b, QStringLiteral("Organisation Structure"));
    }

    void saveISITLink(int systemEnd, int otherEnd)
    {
        StoredPairs &stored = isitLinks();
        const QString system = trimSpaces(endName(systemEnd));
        const QString other = trimSpaces(endName(otherEnd));
        const StoredPairs::Row *row = rowIn(stored, systemEnd, otherEnd);
        if (!row) {
            const qint64 id = insert(QStringLiteral("INSERT INTO tblISITRel (Source, Dest, recstate) "
                                                    "VALUES (?, ?, 'A')"),
                                     {system, other});
            stored.add(key(systemEnd), key(otherEnd), id, system, other);
            return;
        }
        switch (linkWrite(stored, *row, &system, &other)) {
        case LinkWrite::None:
            break;
        case LinkWrite::Remark:
            remark(QStringLiteral("UPDATE tblISITRel SET recstate = 'E' WHERE _rowid_ = ?"), row->rowId);
            break;
        case LinkWrite::Rewrite:
            writer().exec(QStringLiteral("UPDATE tblISITRel SET Source = ?, Dest = ?, recstate = 'E' WHERE _rowid_ = ?"),
                          {system, other, row->rowId});
            break;
        }
    }

    // A sub-branch drawn under several parents takes the last one. Each row is written once, at the
    // end and only when it changed: a save that changes nothing rewrites no parent index.
    void saveSubBranchParents()
    {
        struct Before
        {
            DeptRow *row;
            QString parent;
            QString layer;
            QString recstate;
            QString branch;
        };
        std::vector<Before> touched;
        std::unordered_map<const DeptRow *, size_t> at;
        for (qsizetype k = 0; k < m_links.size(); ++k) {
            const ChartLink &link = m_links.at(k);
            if (linkGone(k))
                continue;
            if (spacesCut(link.className) != OrgClass::SubBranchLink
                || spacesCut(sym(link.source).className) != OrgClass::SubBranch)
                continue;
            const QString branch = endName(link.source);
            const QString parent = endName(link.destination);
            if (branch.isEmpty() || parent.isEmpty())
                continue;
            const auto &[saved, generation] = m_rowOf[size_t(link.source)];
            DeptRow *row = saved && generation == m_depts.generation() ? saved : m_depts.find(branch);
            if (!row || isDeleted(row->recstate))
                continue;
            static const QByteArray headKey = [] {
                QByteArray key;
                readerKeyUtf8(key, kHead);
                return key;
            }();
            readerKeyUtf8(m_parentKey, row->parent.text());
            const QString newParent = m_parentKey == headKey ? trimSpaces(row->parent.text()) : cut200(parent);
            if (trimSpaces(row->parent.text()) == newParent && trimSpaces(row->layer) == kSubBranchLayer)
                continue;
            const auto [it, added] = at.emplace(row, touched.size());
            if (added)
                touched.push_back({row, row->parent.text(), row->layer, row->recstate, branch});
            else
                touched[it->second].branch = branch;
            row->parent.set(newParent);
            row->layer = kSubBranchLayer;
            row->recstate = QStringLiteral("E");
        }
        for (const Before &before : touched) {
            DeptRow &row = *before.row;
            if (row.parent.text() == before.parent && row.layer == before.layer && row.recstate == before.recstate)
                continue;
            // Only the fields that change: each one assigned rewrites its index.
            if (before.layer == kSubBranchLayer && before.recstate == QLatin1String("E")) {
                static const QString sql = QStringLiteral("UPDATE departments SET Parent = ? WHERE _rowid_ = ?");
                SQLite::Statement &st = writer().prepare(sql);
                StatementScope scope(st);
                bindVariant(st, 1, row.parent.text());
                st.bind(2, static_cast<int64_t>(row.rowId));
                st.exec();
            } else
                writer().exec(QStringLiteral("UPDATE departments SET Parent = ?, layer_desc = ?, recstate = 'E' "
                                             "WHERE _rowid_ = ?"),
                              {row.parent.text(), kSubBranchLayer, row.rowId});
            audit(QStringLiteral("Department"), before.branch, QStringLiteral("Edit"));
        }
    }

    void saveCommitteeLinks()
    {
        for (qsizetype k = 0; k < m_links.size(); ++k) {
            const ChartLink &link = m_links.at(k);
            if (spacesCut(link.className) != OrgClass::Structure || linkGone(k))
                continue;
            const QStringView sc = spacesCut(sym(link.source).className);
            const QStringView dc = spacesCut(sym(link.destination).className);
            const QString &s = endName(link.source);
            const QString &d = endName(link.destination);
            if (s.isEmpty() || d.isEmpty())
                continue;
            int committee = -1;
            int dept = -1;
            bool editExisting = false;
            if (sc == OrgClass::Committee && dc == OrgClass::Department) {
                committee = link.source;
                dept = link.destination;
                editExisting = true;
            } else if (sc == OrgClass::Department && dc == OrgClass::Committee) {
                committee = link.destination;
                dept = link.source;
            } else if (sc == OrgClass::Committee && dc == OrgClass::Head) {
                committee = link.source;
                dept = link.destination;
            } else if (sc == OrgClass::Head && dc == OrgClass::Committee) {
                committee = link.destination;
                dept = link.source;
            } else {
                continue;
            }
            StoredPairs *stored = &committeeLinks();
            const QString auditKey = trimSpaces(d) + QLatin1Char(' ') + trimSpaces(s);
            const StoredPairs::Row *row = stored->find(key(committee), key(dept));
            if (!row) {
                const qint64 id = insert(QStringLiteral("INSERT INTO deptcommittee (committee_title, dept_title, "
                                                        "recstate) VALUES (?, ?, 'A')"),
                                         {end(committee).cut, end(dept).cut});
                stored->add(key(committee), key(dept), id, end(committee).cut, end(dept).cut);
                audit(QStringLiteral("Dept Committee"), auditKey, QStringLiteral("Add"));
            } else if (editExisting) {
                const LinkWrite write = linkWrite(*stored, *row, &end(committee).cut, &end(dept).cut);
                if (write == LinkWrite::None)
                    continue;
                if (write == LinkWrite::Remark)
                    writer().exec(QStringLiteral("UPDATE deptcommittee SET recstate = 'E' WHERE _rowid_ = ?"),
                                  {row->rowId});
                else
                    writer().exec(QStringLiteral("UPDATE deptcommittee SET committee_title = ?, dept_title = ?, "
                                                 "recstate = 'E' WHERE _rowid_ = ?"),
                                  {end(committee).cut, end(dept).cut, row->rowId});
                audit(QStringLiteral("Dept Committee"), auditKey, QStringLiteral("Add"));
            }
        }
    }

    Database &m_db;
    const QList<ChartSymbol> &m_symbols;
    const QList<ChartLink> &m_links;
    QString m_form;
    bool m_isit;
    ChartSaveResult m_result;

    Departments m_depts{m_db};
    bool m_purposeLayer = false;
    std::optional<QHash<QString, PlacedRow>> m_stakeholders;
    std::optional<QHash<QString, PlacedRow>> m_committees;
    std::optional<QHash<QString, PlacedRow>> m_systems;
    std::optional<QList<NoteRow>> m_notes;
    std::optional<StoredPairs> m_structure;
    std::optional<StoredPairs> m_informal;
    std::optional<StoredPairs> m_isitLinks;
    std::optional<StoredPairs> m_committeeLinks;
    std::vector<bool> m_linkGone; // per link, once the symbols are saved
    // Per link, where its check found its row each way round under the ends' names, and in which
    // table.
    struct Lookups
    {
        static constexpr qsizetype kUnknown = -2;
        static constexpr qsizetype kNone = -1;
        const StoredPairs *table = nullptr;
        qsizetype forward = kUnknown;
        qsizetype backward = kUnknown;
    };
    std::vector<Lookups> m_foundAt;
    qsizetype m_linkAt = -1; // the link being saved
    std::vector<End> m_ends; // per symbol
    // Per symbol, the department row it was saved to, while finds would find the same.
    std::vector<std::pair<DeptRow *, int>> m_rowOf;
    QByteArray m_parentKey;
    bool m_audit = Settings::value("Data", "UseAudit", "False") == QLatin1String("True");
    // Re-marked structure links, written by one statement.
    RowBatch m_remarks{m_db, QStringLiteral("UPDATE tblorganisationstructure SET recstate = 'E' "
                                            "WHERE _rowid_ IN (SELECT value FROM json_each(?))")};
    ChartSaveProgress m_progress;
    QElapsedTimer m_clock;
    int m_deptsWalked = 0;
    int m_deptsTotal = -1; // until first told
    int m_steps = 0;
    QSet<QString> m_placeholders; // texts of the symbols passed over unnamed
    QSet<QString> m_goneSince;    // drawn names whose records another user renamed or removed
    QSet<QString> m_movedSince;   // drawn names of the symbols whose rows another user moved
    std::vector<Merge> m_merges; // new symbols standing for records that read as they do
    QMap<QString, QStringList> m_refused; // the names of new symbols refused, by the reason told
    // Per kind, the names of the records this save added, by their reader's keys.
    std::array<QHash<QString, QString>, NameKinds> m_addedHere;
    bool m_writing; // the file's write lock is held
    QSet<QString> m_renamedHere;  // keys of the names this save renamed
    qint64 m_lastReport = -1;
    // Department renames held to be made together, with the audit rows written behind them.
    struct PendingRename
    {
        int symbol = -1;
        QString oldName;
        QString newName;
        QString auditType;
        QString name; // the record's name after the save
        bool changed = false;
    };
    struct HeldAudit
    {
        QString type;
        QString key;
        QString operation;
        int rename = -1; // the rename whose audit row this is, when it is one
    };
    DepartmentRenames m_renames;
    std::vector<PendingRename> m_pending;
    std::vector<HeldAudit> m_heldAudits;
};

} // namespace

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
        symbols.append({s->classNameRef(), s->textRef(), s->userNameRef(), s->userId(), s->left(), s->top(),
                        s->width(), s->height(), moved,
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
    if (placeholder.isEmpty())
        return false;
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
    // The file is locked for writing once the save has something to write, so that a save of the
    // chart as stored keeps no other copy waiting; should another copy be writing just then, the
    // save is made again, waiting its turn for the lock from the start.
    for (const Database::TransactionLock lock :
         {Database::TransactionLock::AtFirstWrite, Database::TransactionLock::Immediate}) {
        Database::Transaction transaction(db, lock);
        SaveRun run(symbols, links, form, isitLibrary, progress, lock == Database::TransactionLock::Immediate);
        ChartSaveResult result;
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
        return result;
    }
    Q_UNREACHABLE();
    return {};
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
        if (!kept[size_t(link.source)] && !kept[size_t(link.destination)])
            continue;
        DiagramLinkDef def;
        def.className = link.className;
        def.source.symbol = endOf(link.source);
        def.destination.symbol = endOf(link.destination);
        if (def.source.symbol && def.destination.symbol)
            control.addLink(def);
    }
    return true;
}

} // namespace zerv
