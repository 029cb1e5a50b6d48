/*
 * Keeps the departments in memory for a save, so that symbols find their rows by title without a
 * query each. Loading reads the table once in row id order, and rows whose titles read alike share
 * a chain reached through a hash index. Adding and renaming update the chains in place and raise a
 * generation number, by which holders of row pointers learn to look again. Boxes may be fetched
 * later, one row at a time. A simpler loader fills a hash by name for the other kinds of record.
 */
#include "pads/orgchart/orgchartsaverows.h"

#include "platform/asciilower.h"
#include "platform/storedtext.h"

#include <algorithm>

namespace zerv::orgsave {

namespace {

// Whether a stored parent names the head: spaces at either end cut, letter case ignored.
bool namesHead(QByteArrayView stored, DeptRow &row)
{
    for (const char c : stored) {
        // Bytes outside ASCII need a comparison by characters, made on the row's own parent text,
        // so the row must be read before this is called.
        if (uchar(c) >= 0x80)
            return trimSpaces(row.parent.text()).compare(kHead, Qt::CaseInsensitive) == 0;
    }
    const QByteArrayView cut = spacesCut(stored);
    // Both lengths count, so "organisational head" matches but "Organisational Head Office" does
    // not.
    return qstrnicmp(cut.data(), cut.size(), "ORGANISATIONAL HEAD", 19) == 0;
}

} // namespace

qsizetype roomFor(Database &db, const QString &table)
{
    const qint64 highest = db.scalar(QStringLiteral("SELECT max(_rowid_) FROM %1").arg(table)).toLongLong();
    // Only a size to reserve, guessed from the highest row id: an empty table gives 0, and an id
    // of 200000 gives 65536, so a few high ids cannot claim much memory.
    return qsizetype(std::clamp<qint64>(highest, 0, qint64(1) << 16));
}

const Box &Departments::box(DeptRow &row)
{
    if (!row.box) {
        RawQuery q(m_db, QStringLiteral("SELECT intent_loc_x, intent_loc_y, intentwide, intentheight FROM "
                                        "departments WHERE _rowid_ = ?"));
        q.bindInteger(1, row.rowId);
        // A row no longer in the table gets an empty box, which is kept so that the query is not
        // repeated.
        setBox(row, q.step() ? boxAt(q, 0) : Box());
    }
    return *row.box;
}

DeptRow *Departments::find(const QString &title)
{
    load();
    readerKeyUtf8(m_lookup, title);
    const qsizetype at = chainOf(m_lookup, keyHash(m_lookup));
    DeptRow *first = at < 0 ? nullptr : m_chains[size_t(at)].first;
    // The chain is in row id order, so the lowest live row wins. With 4 deleted and 7 live the
    // result is 7; with both deleted it is 4, which lets callers see that the record was deleted.
    for (DeptRow *row = first; row; row = row->next) {
        if (!isDeleted(row->recstate))
            return row;
    }
    return first;
}

void Departments::added(qint64 rowId, const QString &title, const QString &parent, const QString &layer, const Box &box)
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
    // The key is a view into these bytes, so they are kept beyond the temporary text.
    link(row, keep(title.toUtf8()));
    // An empty map means it has not been built yet. Adding one row would make it look complete,
    // and renamed() would then miss the others.
    if (!m_byRowId.isEmpty())
        m_byRowId.insert(rowId, &row);
}

void Departments::renamed(const QString &oldTitle, const QString &newTitle)
{
    ++m_generation;
    // The next load reads the whole table anyway.
    if (m_stale || !m_loaded)
        return;
    if (m_byRowId.isEmpty()) {
        m_byRowId.reserve(qsizetype(m_rows.size()));
        m_rows.forEach([this](DeptRow &row) { m_byRowId.insert(row.rowId, &row); });
    }
    // Covers the renamed row, others under either title, and the children now naming the new title
    // as their parent.
    RawQuery q(m_db, columns()
                         + QStringLiteral(" WHERE dept_title = ?1 COLLATE NOCASE OR dept_title = ?2 COLLATE "
                                          "NOCASE OR Parent = ?2 COLLATE NOCASE ORDER BY _rowid_"));
    q.bindText(1, trimSpaces(oldTitle));
    q.bindText(2, trimSpaces(newTitle));
    while (q.step()) {
        DeptRow *row = m_byRowId.value(q.integer(0));
        // Must come before the row is read again, since its chain is found by the old key.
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

void Departments::load()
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
        // The first such row by row id becomes the head; one with a blank or deleted state is
        // passed over.
        if (!m_head && !state.isEmpty() && state != QLatin1String("D") && namesHead(q.bytes(2), row))
            m_head = &row;
    }
    m_loaded = true;
    m_stale = false;
}

void Departments::read(const RawQuery &q, DeptRow &row)
{
    const QByteArrayView title = keep(q.bytes(1));
    row.rowId = q.integer(0);
    row.title.setStored(title);
    row.parent.setStored(keep(q.bytes(2)));
    row.layer = m_layers.text(q.bytes(3));
    row.recstate = recordStateText(q.bytes(4));
    if (q.columnCount() > 5)
        setBox(row, boxAt(q, 5));
    // Linking comes last because it orders the chain by row id.
    link(row, title);
}

void Departments::link(DeptRow &row, QByteArrayView title)
{
    row.key = spacesCut(title);
    row.nameKey = row.key;
    if (!isPrintableAscii(title)) {
        readerKeyUtf8(m_lookup, title);
        row.nameKey = keep(m_lookup);
    } else if (row.key.contains("  ")) {
        // Plain letters: the reader's key is the NOCASE key with each run of blanks one.
        char *folded = static_cast<char *>(m_memory.allocate(size_t(row.key.size()), 1));
        // Folded in a copy, because row.key must keep the title's blanks as stored.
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
    // Keeps the chain ascending: 5 goes between 3 and 9.
    while (*next && (*next)->rowId < row.rowId)
        next = &(*next)->next;
    row.next = *next;
    *next = &row;
}

void Departments::unlink(DeptRow &row)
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

QHash<QString, PlacedRow> loadPlaced(Database &db, const QString &sql)
{
    QHash<QString, PlacedRow> out;
    for (const QVariantList &r : db.rows(sql)) {
        PlacedRow row{r.at(0).toLongLong(),
                      r.at(1).toString(),
                      r.at(2).toString(),
                      {storedNumber(r.at(3)), storedNumber(r.at(4)), storedNumber(r.at(5)), storedNumber(r.at(6))}};
        if (row.name.isNull())
            continue;
        const QString key = readerKey(row.name);
        auto it = out.find(key);
        // The first row of a name stays, unless it is deleted and a later one is live.
        if (it == out.end() || (isDeleted(it->recstate) && !isDeleted(row.recstate)))
            out.insert(key, row);
    }
    return out;
}

} // namespace zerv::orgsave
