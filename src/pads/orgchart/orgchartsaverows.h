#pragma once

// The rows the organisation chart's save compares with what the chart shows and writes back, read
// once per save: the departments of every kind by title, and the stakeholders, committees and
// IS/IT systems by name. For the save alone (orgchartsave.cpp and orgchartsavekinds.cpp).

#include "pads/orgchart/orgchartdrawing.h"
#include "pads/orgchart/orgchartsave.h"
#include "pads/orgchart/orgchartstore.h"
#include "platform/database.h"
#include "platform/keyindex.h"
#include "platform/storedtext.h"
#include "platform/texttools.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>

#include <cstring>
#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace zerv::orgsave {

inline const QString kHead = QStringLiteral("ORGANISATIONAL HEAD");
inline const QString kSubBranchLayer = QStringLiteral("Internal Sub Branch");
inline const QString kNoteDiagram = QStringLiteral("Organisation");
inline const QString kTitle = QStringLiteral("The Travonel");

inline QString cut200(const QString &text)
{
    return cutTo(trimSpaces(text), 200);
}

inline bool isDeleted(const QString &recstate)
{
    return spacesCut(recstate) == u"D";
}

inline qint16 to16(int value)
{
    return qint16(qBound(int(std::numeric_limits<qint16>::min()), value, int(std::numeric_limits<qint16>::max())));
}

// The layer word a department class stores.
inline QString layerOf(const QString &className)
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

inline bool isDepartmentClass(const QString &className)
{
    return className == OrgClass::Department || className == OrgClass::SubBranch || className == OrgClass::Supplier
           || className == OrgClass::Purpose;
}

// Places read as the drawing reads them, so that a row compares with the box the chart drew.
using Box = OrgBox;

inline Box boxOf(const ChartSymbol &s)
{
    return {s.left, s.top, s.width, s.height};
}

inline QVariant valueOf(const std::optional<qint64> &n)
{
    return n ? QVariant(*n) : QVariant();
}

// About as many rows as the table holds, found without reading them: its highest row key (rows
// are seldom removed for good), within reason; past that the room grows as rows come.
qsizetype roomFor(Database &db, const QString &table);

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
template<typename Row>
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
    template<typename Visit>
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
    Box *box = nullptr;      // once read, in the save's arena
    QByteArrayView key;      // the title as links match it (NOCASE): spaces at either end cut
    QByteArrayView nameKey;  // the title as a reader reads it (NOCASE on a plain title)
    DeptRow *next = nullptr; // the next row of the same name, in row order
    bool placedHere = false; // its box written by this save
};

// The model's departments of every kind, by title: read once per save straight from the
// statement, with keys made from the stored bytes. A rename re-reads only the rows it rewrote.
// Rows stay put while others come and go, so a row found may be held across later finds.
// Places lie at the far end of a wide row and only a moved symbol's is compared, so they are read
// with the rest only when many symbols moved, and otherwise row by row when asked.
class Departments
{
public:
    explicit Departments(Database &db)
        : m_db(db)
    {
    }

    // Before the first find.
    void readPlacesWithRows(bool with) { m_withPlaces = with; }
    const Box &box(DeptRow &row);
    void setBox(DeptRow &row, const Box &box)
    {
        if (row.box)
            *row.box = box;
        else
            row.box = new (m_memory.allocate(sizeof(Box), alignof(Box))) Box(box);
    }

    // The first live row of the title in row order, else the first; null when none.
    DeptRow *find(const QString &title);
    DeptRow *head()
    {
        load();
        return m_head;
    }
    void setHead(DeptRow *row) { m_head = row; }
    // A row the save has just added.
    void added(qint64 rowId, const QString &title, const QString &parent, const QString &layer, const Box &box);
    // After a department rename: the rows holding either title and those whose parent it renamed.
    void renamed(const QString &oldTitle, const QString &newTitle);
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
        return m_withPlaces
                   ? QStringLiteral("SELECT _rowid_, dept_title, Parent, layer_desc, recstate, intent_loc_x, "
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

    void load();
    // The row the query stands on, read into row and filed under its title.
    void read(const RawQuery &q, DeptRow &row);
    // Files the row under the reader's key of its title (kept bytes), in row order among rows of
    // the same key.
    void link(DeptRow &row, QByteArrayView title);
    void unlink(DeptRow &row);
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

// Stakeholders, committees and IS/IT systems by name as a reader reads it, so that a typed name
// finds the record it reads as: a live row wins over a deleted one. The query gives the row key,
// the name, the record state and the four fields of the place.
QHash<QString, PlacedRow> loadPlaced(Database &db, const QString &sql);

} // namespace zerv::orgsave
