#pragma once

// The run of one save of the organisation chart, for the save alone. The walk over the symbols and
// the links and what the save tells are orgchartsave.cpp's; the savers of each kind of record, with
// the links that kind holds, are orgchartsavekinds.cpp's; the rows they compare and write are
// orgchartsaverows.h's.

#include "model/readdchecks.h"
#include "model/renamecascades.h"
#include "pads/orgchart/orgchartsaverows.h"
#include "platform/rowbatch.h"
#include "platform/settings.h"
#include "platform/storedpairs.h"

#include <SQLiteCpp/Statement.h>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace zerv {

class RecordHandle;
struct ModelHandles;

namespace orgsave {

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
            const ChartSaveProgress &progress, bool lockHeld);

    ChartSaveResult run();
    // What the walk passed over, said once per save when the model holds the rest: the user would
    // otherwise find it gone, or elsewhere, when the chart is drawn again.
    void tellPassedOver();

private:
    // --- The walk

    const ChartSymbol &sym(int i) const { return m_symbols.at(i); }
    const QString &text(int i) const { return m_result.texts.at(i); }
    // Whether the save looks at the symbol: not the title and key, not one without a name.
    bool walked(int i) const;
    void saveSymbol(int i);
    void saveRecord(int i);
    void saveRelations();
    // One symbol or link walked: the departments saved so far are told to the caller once the
    // save has run for a while, then now and then.
    void step(int renamesMade = 0);

    // The model, for a write: the first takes the file's write lock where the transaction waited
    // for one (a statement that writes nothing takes it, as any write does), and so does anything
    // that may ask the user, so that a run made again asks nothing twice.
    Database &writer();
    qint64 insert(const QString &sql, const QVariantList &params);
    void audit(const QString &type, const QString &key, const QString &operation);
    void writeAudit(const QString &type, const QString &key, const QString &operation);
    static void check(CascadeResult result, const QString &what);
    // Makes the renames held so far, then writes the audit rows held behind them, in order.
    void flushRenames();

    // --- What a symbol stands for, and what is told of it

    // The kinds of record a new symbol may stand for, each keyed by names of its own.
    enum NameKind { DepartmentNames, StakeholderNames, CommitteeNames, SystemNames, NameKinds };
    // A new symbol standing for a record that reads as its text does, spelt so (held): told.
    struct Merge
    {
        QString typed; // trimmed
        QString held;
        bool drawnTwice = false; // the record is one another new symbol of this save brought in
    };
    static QString mergeText(const Merge &m);
    // The symbols whose names the save refused for one reason (a key's refusal, "A name cannot
    // ...!"), named.
    static QString refusedText(const QStringList &names, const QString &why);
    // A record this save added under its name.
    void addedHere(NameKind kind, const QString &name) { m_addedHere[kind].insert(readerKey(name), name); }
    // What a new symbol of the kind stands for, where its text is not to be added as a new
    // record: the symbol is refused (its name cannot be a key; told at the end, the symbol kept
    // on the chart), another new symbol of this save brought in a record of that name, or the
    // check found one (asking about a deleted one first; see checkNew). None: the name is free.
    // A merge into a record spelt otherwise than typed is told, unless the check tells it
    // (checkTellsHeld).
    std::optional<QString> newName(int i, NameKind kind, ReAddResult (*check)(const QString &), RecordHandle &found,
                                   const char *field, bool checkTellsHeld = false);
    // A new name for a record of the kind: whether the chart may add it. The landed checks ask
    // about a deleted record of the name; a declined restore is told here. A record found is
    // named as it is stored ("Café" found for "CAFÉ"): the check leaves its handle on it.
    std::optional<QString> checkNew(ReAddResult result, const QString &name, RecordHandle &found, const char *field);
    void passOverPlaceholder(int i) { m_placeholders.insert(trimSpaces(text(i))); }
    // Whether the save writes the symbol's place (mine, as the row would hold it) over the row's
    // (stored): only for a symbol the user moved, resized or added that stands elsewhere. A row of
    // the drawing (drawnRow) that holds a place other than the one the chart drew, and that this
    // save has not written, was moved by another user since: it keeps their place, and the symbol
    // is told by its drawn name.
    bool writesPlace(int i, const Box &stored, const Box &mine, bool placedHere, bool drawnRow = true);
    // A symbol drawn from a record that is no longer there under its drawn name, unless this save
    // renamed it: another user renamed or removed it since, and it is not added again as new.
    bool goneSince(const ChartSymbol &s);

    // --- Link ends and the stored links they are found among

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
    const StoredPairs::Key &drawnKey(int i);
    bool isCommittee(int i) const { return sym(i).className == OrgClass::Committee; }

    // Stored links of a table, read once per save: every link drawn is then found by its key and
    // written by its row key.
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
    StoredPairs &structure()
    {
        return pairs(m_structure, QStringLiteral("tblorganisationstructure"),
                     QStringLiteral("SELECT _rowid_, source_entity, dest_entity, recstate FROM "
                                    "tblorganisationstructure ORDER BY _rowid_"));
    }
    StoredPairs &informal()
    {
        return pairs(m_informal, QStringLiteral("internalcomms"),
                     QStringLiteral("SELECT _rowid_, source_entity, dest_entity, recstate FROM internalcomms"));
    }
    StoredPairs &isitLinks()
    {
        return pairs(m_isitLinks, QStringLiteral("tblISITRel"),
                     QStringLiteral("SELECT _rowid_, Source, Dest, recstate FROM tblISITRel ORDER BY _rowid_"));
    }
    StoredPairs &committeeLinks()
    {
        return pairs(m_committeeLinks, QStringLiteral("deptcommittee"),
                     QStringLiteral("SELECT _rowid_, committee_title, dept_title, recstate FROM deptcommittee "
                                    "ORDER BY _rowid_"));
    }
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
    // What a stored link met again takes: re-marked "E", or its ends written as this save names
    // them (first, second; none: they stay as stored) with it, only where the row holds otherwise,
    // and once per save.
    enum class LinkWrite { None, Remark, Rewrite };
    static LinkWrite linkWrite(StoredPairs &stored, const StoredPairs::Row &row, const QString *first = nullptr,
                               const QString *second = nullptr);
    // Re-marks a stored link by its row key.
    void remark(const QString &sql, qint64 rowId)
    {
        SQLite::Statement &st = writer().prepare(sql);
        StatementScope scope(st);
        st.bind(1, static_cast<int64_t>(rowId));
        st.exec();
    }

    // Asks for what the check of link k reads first (see StoredPairs::prefetch).
    void prefetchCheck(qsizetype k, int stage);
    // The stored links a link drawn from a row is checked against; none for the money links,
    // which no table holds.
    StoredPairs *checkedIn(const ChartLink &link);
    // Whether a link drawn from a row has lost it: the table it was drawn from no longer holds a
    // live row of its two ends (as this save names them), as another user removed it or marked it
    // deleted. Such a link is reported and nothing is written for it.
    bool checkDrawnLink(qsizetype k);
    bool linkGone(qsizetype k) const { return size_t(k) < m_linkGone.size() && m_linkGone[size_t(k)]; }

    // --- Departments and the head

    void saveDepartment(int i);
    void saveHead(int i);
    // Writes the place and size of a department's symbol i (see writesPlace) and its layer when they
    // changed; true when written.
    bool writeDepartmentBox(DeptRow &row, int i, const QString &layer, const QString *parent = nullptr);
    qint64 addDepartment(const ChartSymbol &s, const QString &title, const QString &parent, const QString &layer);
    void addPurposeLayer();
    // A sub-branch drawn under several parents takes the last one. Each row is written once, at the
    // end and only when it changed: a save that changes nothing rewrites no parent index.
    void saveSubBranchParents();

    // --- Structure and informal links

    void saveStructureLink(int u, int l);
    void addStructureLink(int u, int l, const QString &auditType);
    void remarkStructureLink(qint64 rowId) { m_remarks.add(rowId); }
    // A link that ends at a sub-branch: one stored either way round is kept as stored.
    void saveSubBranchLink(int a, int b);
    // An informal link that exists is left as it is.
    void saveInformalLink(int s, int d);

    // --- Stakeholders, committees, IS/IT systems and text notes

    // The row among placed (read by sql when first asked) that symbol i was drawn from, by its
    // drawn name; null for a new symbol. gone: the save leaves the symbol alone, as its row is
    // marked deleted, or none holds its drawn name since another user renamed or removed it (told).
    PlacedRow *drawnPlaced(int i, std::optional<QHash<QString, PlacedRow>> &placed, const QString &sql, bool &gone);
    void saveStakeholder(int i);
    // How a new record of a kind kept among placed rows (a stakeholder, a committee, an IS/IT
    // system) is found or added.
    struct NewPlaced
    {
        NameKind names;
        ReAddResult (*check)(const QString &);
        RecordHandle ModelHandles::*handle;
        const char *field;
        bool checkTellsHeld; // see newName
        QString add;         // binds the name, then the place (with the size where the box has one)
        QString auditType;
    };
    // New symbol i of the kind: the record its text stands for (newName), else one added under
    // name at the box and filed among placed, and audited as added.
    void saveNewPlaced(int i, const NewPlaced &kind, QHash<QString, PlacedRow> &placed, const QString &name,
                       const Box &box);
    void saveCommittee(int i);
    void saveCommitteeLinks();
    void saveISIT(int i);
    void saveISITLink(int systemEnd, int otherEnd);
    struct NoteRow
    {
        qint64 rowId = 0;
        QString notes;
        Box box;
        bool claimed = false;
    };
    void saveNote(int i);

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
    QSet<QString> m_placeholders;         // texts of the symbols passed over unnamed
    QSet<QString> m_goneSince;            // drawn names whose records another user renamed or removed
    QSet<QString> m_movedSince;           // drawn names of the symbols whose rows another user moved
    std::vector<Merge> m_merges;          // new symbols standing for records that read as they do
    QMap<QString, QStringList> m_refused; // the names of new symbols refused, by the reason told
    // Per kind, the names of the records this save added, by their reader's keys.
    std::array<QHash<QString, QString>, NameKinds> m_addedHere;
    bool m_writing;              // the file's write lock is held
    QSet<QString> m_renamedHere; // keys of the names this save renamed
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

} // namespace orgsave
} // namespace zerv
