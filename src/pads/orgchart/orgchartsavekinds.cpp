// The savers of the kinds of record on the organisation chart: each kind's rows and their places,
// and the links that kind's records hold.

#include "pads/orgchart/orgchartsaverun.h"

#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "platform/readerkeys.h"
#include "platform/texttools.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <unordered_map>

namespace zerv::orgsave {

// --- Departments and the head: each kind of department found by its title, the head by its parent
// word; the purpose layer, and the parents of sub-branches

bool SaveRun::writeDepartmentBox(DeptRow &row, int i, const QString &layer, const QString *parent)
{
    // The return value tells whether the row was written; saveDepartment and saveHead decide on it
    // whether an Edit is audited.
    const ChartSymbol &s = sym(i);
    // placeChanged is tested first because box() may have to query the table for a row's box, so a
    // symbol that has not moved costs no read.
    const bool placed = s.placeChanged && writesPlace(i, m_depts.box(row), boxOf(s), row.placedHere);
    // A null parent means the caller has no say in it, and the stored parent is then left alone by
    // every branch below.
    const bool sameParent = !parent || trimSpaces(row.parent.text()) == *parent;
    // Blanks around a stored layer or parent are not reason enough to write. Once something else
    // must be written, the exact comparisons further down tidy them too: a row holding "Purpose "
    // is left alone while its symbol stays put, and gets "Purpose" when the symbol moves.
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
        // The cached row must follow the table, or a later symbol landing on the same row would be
        // compared with the place it had before this write.
        m_depts.setBox(row, boxOf(s));
        row.placedHere = true;
        return true;
    }
    // Only the fields that change: each indexed one assigned rewrites its index.
    QString sets;
    QVariantList params;
    if (placed) {
        // The place goes first because it is the one clause without a comma before it; the fields
        // that follow add their own.
        sets = QStringLiteral("intent_loc_x = ?, intent_loc_y = ?, intentwide = ?, intentheight = ?");
        params = {s.left, s.top, s.width, s.height};
    }
    // The field name becomes part of the SQL text, so it must be a column name from this code;
    // only the value is bound. Each call adds one placeholder and one parameter, which keeps the
    // two in step.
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
    // The row id has to be the last parameter, since its placeholder stands in the WHERE clause
    // after all the assignments.
    params << row.rowId;
    if (!sets.isEmpty())
        writer().exec(QStringLiteral("UPDATE departments SET %1 WHERE _rowid_ = ?").arg(sets), params);
    if (placed) {
        m_depts.setBox(row, boxOf(s));
        row.placedHere = true;
    }
    // The cached fields change only after the statement, because the comparisons above need the
    // values the table held before it.
    row.layer = layer;
    if (parent)
        row.parent.set(*parent);
    row.recstate = QStringLiteral("E");
    return true;
}

// Inserts the row and at once enters it in m_depts, so that later lookups by title find it without
// reading the table again. Entering it raises the generation, and row pointers noted earlier in
// m_rowOf then give way to a lookup by title. Callers pass a title already cut to length.
qint64 SaveRun::addDepartment(const ChartSymbol &s, const QString &title, const QString &parent, const QString &layer)
{
    addedHere(DepartmentNames, title);
    const qint64 id = insert(QStringLiteral("INSERT INTO departments (dept_title, Parent, intent_loc_x, "
                                            "intent_loc_y, intentwide, intentheight, layer_desc, recstate) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"),
                             {title, parent.isEmpty() ? QVariant() : QVariant(parent), s.left, s.top, s.width, s.height,
                              layer});
    // The table gets NULL for a missing parent while the cached row gets an empty text, so code
    // reading the cache sees no difference between the two.
    m_depts.added(id, title, parent.isEmpty() ? QString() : parent, layer, {s.left, s.top, s.width, s.height});
    return id;
}

// Finds the department by the title the symbol was drawn with, writes its place and layer, then
// queues a rename if the text was changed. A symbol without a row becomes a new department, unless
// it still shows its placeholder text. The parent is not touched here: sub-branches get theirs in
// saveSubBranchParents, and the head in saveHead.
void SaveRun::saveDepartment(int i)
{
    ++m_deptsWalked;
    const ChartSymbol &s = sym(i);
    const QString &t = text(i);
    const QString layer = layerOf(s.className);
    const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
    const QString auditType = s.className == OrgClass::SubBranch ? QStringLiteral("Department")
                                                                 : QStringLiteral("Departments");
    // A queued rename that involves this title must be made first, or the lookup below would
    // search titles that are about to change.
    if (m_renames.touches(s.userName))
        flushRenames();
    DeptRow *row = s.userName.isEmpty() ? nullptr : m_depts.find(s.userName);
    // find() prefers a live row, so a deleted one here means that no live department has the
    // title. goneSince then decides whether the symbol's record has disappeared; if not, a missing
    // row leads on to the adding of a new one.
    if ((!row || isDeleted(row->recstate)) && goneSince(s))
        return;
    if (row) {
        // A record marked deleted since the drawing is neither moved nor revived.
        if (isDeleted(row->recstate))
            return;
        // Another kind of internal department keeps its own layer word.
        QString keep = layer;
        // Only a symbol of the plain department class keeps the stored word. A row stored as
        // "Region" stays "Region", while one stored as "Supplier", as the head or with no layer
        // takes the word layerOf gives, because the symbol shows it has changed kind.
        if (s.className == OrgClass::Department) {
            const QString stored = trimSpaces(row->layer);
            if (!stored.isEmpty() && stored != QLatin1String("Supplier") && stored != kSubBranchLayer
                && stored != QLatin1String("Purpose") && stored != kHead)
                keep = stored;
        }
        bool changed = writeDepartmentBox(*row, i, keep);
        // The generation is noted with the pointer so that saveSubBranchParents can tell whether
        // departments were added or renamed in the meantime, and look the row up again if so.
        m_rowOf[size_t(i)] = {row, m_depts.generation()};
        QString name = trimSpaces(row->title.text(s.userName));
        // Links name the department by its title: its key is the row's.
        m_ends[size_t(i)].rowKey = row->key;
        // The rename needs a real text that differs from the drawn name, and differs by more than
        // what IsSameName treats as the same name.
        if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
            // Made with the renames of the departments walked next, unless they could meet.
            if (!m_renames.canTake(s.userName, t))
                flushRenames();
            m_renames.add(s.userName, t);
            // The rename is only queued here, so the entry carries what is needed to finish later:
            // the symbol, both names, the audit type, the present name and whether the place or
            // layer was already written.
            m_pending.push_back({i, s.userName, t, auditType, name, changed});
            // The audit is held as a blank entry with the index of the rename just queued, which
            // keeps its place among the other audits. The index is read after the push, so the
            // first entry in an empty queue gets 0.
            m_heldAudits.push_back({{}, {}, {}, int(m_pending.size() - 1)});
        } else {
            if (changed)
                audit(auditType, name, QStringLiteral("Edit"));
        }
        // A queued rename has not been made yet, so the name recorded at this point is the one the
        // row still has.
        m_result.names[i] = name;
    } else if (!placeholder) {
        flushRenames(); // the check reads departments by title
        // A value in the result means that the text cannot be added as a new department, and the
        // symbol takes the returned name instead. No value means the title is free.
        const std::optional<QString> taken = newName(i, DepartmentNames, CheckNewDepartment, session().rsDepartments,
                                                     "dept_title");
        if (taken) {
            m_result.names[i] = *taken;
        } else {
            // The row, the audit and the result all use this one cut title, so a later lookup by
            // the recorded name meets what was stored.
            const QString title = cut200(t);
            addDepartment(s, title, QString(), layer);
            audit(auditType, title, QStringLiteral("Add"));
            m_result.names[i] = title;
        }
    } else {
        passOverPlaceholder(i);
    }
    // This is reached for a placeholder symbol too, but not for one whose record is gone, since
    // those return earlier.
    if (s.className == OrgClass::Purpose)
        addPurposeLayer();
}

// The head is found through m_depts.head(), which goes by the parent word and not by the title, so
// it is found even if its title was changed elsewhere. Unlike a department's, its rename is made
// at once and not queued.
void SaveRun::saveHead(int i)
{
    ++m_deptsWalked;
    const ChartSymbol &s = sym(i);
    const QString t = text(i);
    const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
    DeptRow *row = m_depts.head();
    QString name;
    if (row) {
        // The head word is passed as both layer and parent, because the parent is what marks a row
        // as the head when the departments are loaded.
        bool changed = writeDepartmentBox(*row, i, kHead, &kHead);
        name = trimSpaces(row->title.text(s.userName));
        // A symbol with no drawn name falls back on the stored title, so that typing a title over
        // it renames the existing head and does not add a second one.
        const QString oldName = s.userName.isEmpty() ? row->title.text() : s.userName;
        if (!placeholder && t != oldName && !IsSameName(oldName, t)) {
            // Asking for the writer before the cascade makes sure the write lock is held when the
            // rename starts.
            writer();
            const CascadeResult r = RenameDepartment(oldName, t);
            check(r, oldName);
            // Only a finished cascade changes the reported name; with any other result the head
            // keeps its old title in the audit and in the results.
            if (r == CascadeResult::Done) {
                name = cut200(t);
                changed = true;
                m_renamedHere.insert(readerKey(oldName));
                // The cascade changes rows behind the cache, among them departments naming this
                // one as their parent, so the cached rows concerned are read again.
                m_depts.renamed(oldName, t);
            }
        }
        if (changed)
            audit(QStringLiteral("Departments"), name, QStringLiteral("Edit"));
    } else if (!placeholder) {
        const std::optional<QString> taken = newName(i, DepartmentNames, CheckNewDepartment, session().rsDepartments,
                                                     "dept_title");
        // There are three outcomes: no value adds a new head, a name makes the existing department
        // of that name the head, and an empty text does neither and leaves this symbol without a
        // name.
        if (!taken) {
            name = cut200(t);
            addDepartment(s, name, kHead, kHead);
            audit(QStringLiteral("Departments"), name, QStringLiteral("Add"));
        } else if (!taken->isEmpty()) {
            // The department of that name becomes the head.
            if (DeptRow *other = m_depts.find(*taken)) {
                // The other department takes the symbol's place and the head's layer and parent,
                // but keeps its own title, which then becomes the name of the symbol.
                writeDepartmentBox(*other, i, kHead, &kHead);
                m_depts.setHead(other);
                name = trimSpaces(other->title.text());
            }
        }
    } else {
        passOverPlaceholder(i);
    }
    m_result.names[i] = name;
    // headName is left as it was when this symbol ended up with no name.
    if (!name.isEmpty())
        m_result.headName = name;
}

// Makes sure that org_layers has a Purpose entry once a purpose is on the chart.
void SaveRun::addPurposeLayer()
{
    if (m_purposeLayer)
        return;
    // Set before the queries, so the table is looked at once in a run however many purposes are
    // drawn, whether or not the entry is found.
    m_purposeLayer = true;
    const bool empty = m_db.scalar(QStringLiteral("SELECT count(*) FROM org_layers")).toLongLong() == 0;
    // An empty table makes the second query needless. Letter case is ignored, so an entry stored
    // as "PURPOSE" counts and no second one is added.
    if (!empty
        && m_db.scalar(QStringLiteral("SELECT count(*) FROM org_layers WHERE layer_title = 'Purpose' COLLATE NOCASE"))
                   .toLongLong()
               > 0)
        return;
    writer().exec(QStringLiteral("INSERT INTO org_layers (layer_title, layer_desc) VALUES ('Purpose', '?')"));
    audit(empty ? QStringLiteral("Org_layer") : QStringLiteral("Org Layer"), QStringLiteral("Purpose"),
          QStringLiteral("Add"));
}

// Works in two passes: the first applies every sub-branch link to the cached rows, the second
// writes each changed row once. If a branch has several links, the last one decides. A row under A
// with links to B and then to A ends where it began, and is not written if its layer and state
// were already right.
void SaveRun::saveSubBranchParents()
{
    // What the row held before its first link touched it, against which the second pass measures
    // the net change.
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
        // The link's direction matters: its source has to be the sub-branch, and its destination
        // is then the parent.
        if (spacesCut(link.className) != OrgClass::SubBranchLink
            || spacesCut(sym(link.source).className) != OrgClass::SubBranch)
            continue;
        const QString branch = endName(link.source);
        const QString parent = endName(link.destination);
        if (branch.isEmpty() || parent.isEmpty())
            continue;
        // The noted pointer is used only while the generation still matches; otherwise the row is
        // found again by the branch's title.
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
        // A row whose parent is the head word keeps it, because that word is what makes it the
        // head; a link must not replace it with a department's title.
        const QString newParent = m_parentKey == headKey ? trimSpaces(row->parent.text()) : cut200(parent);
        if (trimSpaces(row->parent.text()) == newParent && trimSpaces(row->layer) == kSubBranchLayer)
            continue;
        // The size is taken before the push, so it is the index the new entry will have. For a row
        // met before, emplace changes nothing and gives back the earlier index, and its first
        // snapshot stays as it was.
        const auto [it, added] = at.emplace(row, touched.size());
        if (added)
            touched.push_back({row, row->parent.text(), row->layer, row->recstate, branch});
        else
            touched[it->second].branch = branch;
        // From here until the second pass the cached row is ahead of the table, so that pass has
        // to run for the change to be stored.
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
            // When the layer and state were already right, only the parent can differ, and the
            // other fields need not be assigned.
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
        // The audit names the branch as its last applied link did, one entry for a row however
        // many links it had.
        audit(QStringLiteral("Department"), before.branch, QStringLiteral("Edit"));
    }
}

// --- Structure and informal links: between departments of every kind, the head, stakeholders and
// committees

void SaveRun::addStructureLink(int u, int l, const QString &auditType)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblorganisationstructure (source_entity, dest_entity, "
                                            "recstate) VALUES (?, ?, 'A')"),
                             {end(u).cut, end(l).cut});
    // The new row is entered in the cached pairs so that a second link between the same two ends
    // in this save finds it and adds nothing.
    structure().add(key(u), key(l), id, end(u).cut, end(l).cut);
    audit(auditType, endName(u), QStringLiteral("Add"));
}

// Looks for the link as given, then turned round where that is allowed, and adds a row only if
// neither is stored.
void SaveRun::saveStructureLink(int u, int l)
{
    StoredPairs &stored = structure();
    // The order given is tried first, so a row that already stands this way round wins over a
    // reversed one.
    const StoredPairs::Row *row = rowIn(stored, u, l);
    // A link drawn from a row that the save turns round (its upper end a supplier, a purpose or
    // a stakeholder) is found as the row holds it; and a committee's links are drawn from the
    // committee, whichever way round the user drew one.
    const bool turned = m_linkAt >= 0 && m_links.at(m_linkAt).drawn && m_links.at(m_linkAt).source == l
                        && m_links.at(m_linkAt).destination == u;
    // For other links a reversed row does not count as the same link, and the pair is added in its
    // own right.
    if (!row && (turned || isCommittee(u) || isCommittee(l))) {
        // The ends are swapped together with the match, so a rewrite keeps the row's own
        // direction. For a link drawn from department D to committee C with a row stored as C to
        // D, u becomes C and l becomes D.
        if ((row = rowIn(stored, l, u)))
            std::swap(u, l);
    }
    if (!row) {
        // The first link in an empty table is audited under a different type, so emptiness has to
        // be asked before the row is added.
        addStructureLink(u, l,
                         stored.isEmpty() ? QStringLiteral("OrganisationStructure")
                                          : QStringLiteral("Organisation Structure"));
        return;
    }
    // linkWrite compares the row with the names wanted: None leaves it, Remark sets its state
    // without touching the names, and Rewrite stores both names as well.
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

void SaveRun::saveSubBranchLink(int a, int b)
{
    // A stored row counts in either direction, and its names stay as they are: linkWrite is given
    // none to compare, so at most the state is written. Such a write is not audited here.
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

void SaveRun::saveInformalLink(int s, int d)
{
    // Direction counts: a link from s to d does not stand for one from d to s, which gets a row of
    // its own. A stored link is left untouched.
    StoredPairs &stored = informal();
    if (rowIn(stored, s, d))
        return;
    const qint64 id = insert(QStringLiteral("INSERT INTO internalcomms (source_entity, dest_entity, recstate) "
                                            "VALUES (?, ?, 'A')"),
                             {end(s).cut, end(d).cut});
    stored.add(key(s), key(d), id, end(s).cut, end(d).cut);
    audit(QStringLiteral("InternalComms"), endName(s), QStringLiteral("Add"));
}

// --- Stakeholders: found by their text

void SaveRun::saveStakeholder(int i)
{
    // A stakeholder is found by its present text, so changing the text never renames a record: the
    // symbol either comes to stand for another stakeholder or adds a new one.
    const ChartSymbol &s = sym(i);
    const QString t = text(i);
    if (OrgChartSave::isPlaceholder(s.className, t)) {
        passOverPlaceholder(i);
        return;
    }
    if (!m_stakeholders)
        m_stakeholders = loadPlaced(m_db, QStringLiteral("SELECT _rowid_, stakeholder_name, recstate, coord_x, "
                                                         "coord_y, intWidth, intHeight FROM stakeholder"));
    // The drawn name serves only to notice that the symbol's record has gone; the row to write is
    // looked up by the text below.
    if (!s.userName.isEmpty()) {
        const auto drawn = m_stakeholders->constFind(readerKey(s.userName));
        if ((drawn == m_stakeholders->cend() || isDeleted(drawn->recstate)) && goneSince(s))
            return;
    }
    const QString key = readerKey(t);
    auto it = m_stakeholders->find(key);
    // A deleted row under this name is not revived here; control goes on to the adding of a new
    // one.
    if (it != m_stakeholders->end() && !isDeleted(it->recstate)) {
        // A new symbol found so stands for that stakeholder.
        if (s.userName.isEmpty()) {
            // True when an earlier symbol of this same save added the name, so that two new
            // symbols end up as one stakeholder.
            const bool twice = m_addedHere[StakeholderNames].contains(key);
            // A match is worth reporting if the name was drawn twice or is spelt otherwise than
            // stored, such as "CITY council" typed for "City Council"; an exact match with an
            // older record passes silently.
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
        // The stored spelling is recorded, not the typed one, so the symbol carries the name of
        // the record it stands for.
        m_result.names[i] = trimSpaces(it->name);
        return;
    }
    static const NewPlaced stakeholder{StakeholderNames,
                                       CheckNewStakeholder,
                                       &ModelHandles::rsStakeholder,
                                       "stakeholder_name",
                                       true,
                                       QStringLiteral("INSERT INTO stakeholder (stakeholder_name, coord_x, coord_y, "
                                                      "intWidth, intHeight, recstate) VALUES (?, ?, ?, ?, ?, 'A')"),
                                       QStringLiteral("Stakeholders")};
    saveNewPlaced(i, stakeholder, *m_stakeholders, trimSpaces(t), boxOf(s));
}

// The common way of adding stakeholders, committees and systems; what differs between them comes
// in the NewPlaced. The caller must have loaded the cached rows, since the new one is entered
// there.
void SaveRun::saveNewPlaced(int i, const NewPlaced &kind, QHash<QString, PlacedRow> &placed, const QString &name,
                            const Box &box)
{
    const std::optional<QString> taken = newName(i, kind.names, kind.check, session().*kind.handle, kind.field,
                                                 kind.checkTellsHeld);
    if (taken) {
        m_result.names[i] = *taken;
        return;
    }
    addedHere(kind.names, name);
    QVariantList values{name, valueOf(box.left), valueOf(box.top)};
    // The values must match the placeholders of the kind's INSERT. Systems are passed without a
    // width and bind three values; stakeholders and committees bind five.
    if (box.width)
        values << valueOf(box.width) << valueOf(box.height);
    const qint64 id = insert(kind.add, values);
    // Inserting under the key replaces a deleted row cached there, so later symbols find the live
    // one. The last value marks the place as written by this save.
    placed.insert(readerKey(name), {id, name, QStringLiteral("A"), box, true});
    audit(kind.auditType, name, QStringLiteral("Add"));
    m_result.names[i] = name;
}

// Gives three outcomes: gone set means skip the symbol, a pointer means edit that row, and null
// without gone means treat the symbol as new. The pointer leads into the cached hash, so it is
// good only until the hash is reset or gains a row.
PlacedRow *SaveRun::drawnPlaced(int i, std::optional<QHash<QString, PlacedRow>> &placed, const QString &sql, bool &gone)
{
    const ChartSymbol &s = sym(i);
    if (!placed)
        placed = loadPlaced(m_db, sql);
    const auto it = s.userName.isEmpty() ? placed->end() : placed->find(readerKey(s.userName));
    const bool found = it != placed->end();
    const bool deleted = found && isDeleted(it->recstate);
    // A deleted row ends as gone whatever goneSince answers, but goneSince is still called for it
    // first. A missing row is gone only if goneSince says so.
    gone = ((!found || deleted) && goneSince(s)) || deleted;
    return found ? &*it : nullptr;
}

// --- Committees, and their links to departments

void SaveRun::saveCommittee(int i)
{
    // A committee is found by its drawn name, so changed text is a rename, made at once through
    // RenameCommittee.
    const ChartSymbol &s = sym(i);
    const QString t = text(i);
    const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
    bool gone = false;
    PlacedRow *it = drawnPlaced(i, m_committees,
                                QStringLiteral("SELECT _rowid_, committee_title, recstate, coord_x, coord_y, intWidth, "
                                               "intHeight FROM committee"),
                                gone);
    if (gone)
        return;
    if (it) {
        bool changed = false;
        if (writesPlace(i, it->box, boxOf(s), it->placedHere)) {
            writer().exec(QStringLiteral("UPDATE committee SET coord_x = ?, coord_y = ?, intWidth = ?, "
                                         "intHeight = ?, recstate = 'E' WHERE _rowid_ = ?"),
                          {s.left, s.top, s.width, s.height, it->rowId});
            it->box = boxOf(s);
            it->placedHere = true;
            changed = true;
        }
        // Copied out of the row because a rename drops the cached rows below, after which the
        // pointer may no longer be used.
        QString name = trimSpaces(it->name);
        if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
            writer();
            const CascadeResult r = RenameCommittee(s.userName, t);
            check(r, s.userName);
            if (r == CascadeResult::Done) {
                name = trimSpaces(t);
                changed = true;
                m_renamedHere.insert(readerKey(s.userName));
                // The cascade has changed titles in the table, so the cache is dropped and the
                // next committee symbol loads it again.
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
    static const NewPlaced committee{CommitteeNames,
                                     CheckNewCommittee,
                                     &ModelHandles::rsCommittee,
                                     "committee_title",
                                     true,
                                     QStringLiteral("INSERT INTO committee (committee_title, coord_x, coord_y, "
                                                    "intWidth, intHeight, recstate) VALUES (?, ?, ?, ?, ?, 'A')"),
                                     QStringLiteral("Committees")};
    // The cached rows are present here: drawnPlaced loaded them, and the branch that resets them
    // has already returned.
    saveNewPlaced(i, committee, *m_committees, cut200(t), boxOf(s));
}

void SaveRun::saveCommitteeLinks()
{
    // Runs over all drawn links and keeps a deptcommittee row for each structure link between a
    // committee and a department or the head, whichever end it was drawn from.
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
        // Set only for a link drawn from a committee to a department. The other three cases add a
        // missing row but leave a stored one as it is.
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
        // Built from the link as drawn, destination first: a link from committee Audit to
        // department Sales gives "Sales Audit", and one drawn the other way gives "Audit Sales".
        const QString auditKey = trimSpaces(d) + QLatin1Char(' ') + trimSpaces(s);
        // The pair is always looked up committee first, so both ways of drawing a link meet the
        // same row.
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
                writer().exec(QStringLiteral("UPDATE deptcommittee SET recstate = 'E' WHERE _rowid_ = ?"), {row->rowId});
            else
                writer().exec(QStringLiteral("UPDATE deptcommittee SET committee_title = ?, dept_title = ?, "
                                             "recstate = 'E' WHERE _rowid_ = ?"),
                              {end(committee).cut, end(dept).cut, row->rowId});
            audit(QStringLiteral("Dept Committee"), auditKey, QStringLiteral("Add"));
        }
    }
}

// --- IS/IT systems, with the IS/IT module only, and their links

void SaveRun::saveISIT(int i)
{
    const ChartSymbol &s = sym(i);
    const QString t = text(i);
    if (!m_isit) {
        // Without the module the systems stay as stored; a drawn one still names its record.
        m_result.names[i] = trimSpaces(s.userName);
        return;
    }
    const bool placeholder = OrgChartSave::isPlaceholder(s.className, t);
    bool gone = false;
    // Systems have no stored size; the two NULLs fill the last two of the seven columns that
    // loadPlaced reads.
    PlacedRow *it = drawnPlaced(i, m_systems,
                                QStringLiteral(
                                    "SELECT _rowid_, Title, recstate, coordx, coordy, NULL, NULL FROM tblISIT"),
                                gone);
    if (gone)
        return;
    if (it) {
        QString name = trimSpaces(it->name);
        bool renamed = false;
        if (!placeholder && t != s.userName && !IsSameName(s.userName, t)) {
            const auto other = m_systems->constFind(readerKey(t));
            // A text that belongs to another system is refused with a message and the old name
            // kept, though a move of the same symbol is still stored. The row ids are compared
            // because the text may lead back to this very row.
            if (other != m_systems->cend() && other->rowId != it->rowId) {
                writer(); // told once: a run made again would tell it again
                Prompt::current().tell(QStringLiteral("The Travonel"), alreadyExistsText(t, other->name));
            } else {
                name = trimSpaces(t);
                renamed = true;
            }
        }
        // A system's place alone is stored.
        const bool moved = writesPlace(i, it->box, Box{s.left, s.top, it->box.width, it->box.height}, it->placedHere);
        // One statement serves a rename, a move or both. For a rename alone the cached place is
        // bound again, so the stored one does not change.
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
            // The cached rows are keyed by the old title, so they are dropped. The row pointer
            // goes with them, which is why the cached place is updated only when there was no
            // rename.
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
    // A system's place alone is stored.
    static const NewPlaced system{SystemNames,
                                  CheckNewISIT,
                                  &ModelHandles::rsISIT,
                                  "Title",
                                  false,
                                  QStringLiteral("INSERT INTO tblISIT (Title, coordx, coordy, recstate) "
                                                 "VALUES (?, ?, ?, 'A')"),
                                  QStringLiteral("ISIT")};
    saveNewPlaced(i, system, *m_systems, trimSpaces(t), {s.left, s.top, {}, {}});
}

void SaveRun::saveISITLink(int systemEnd, int otherEnd)
{
    // Links of systems are stored with trimmed names, not with the cut ones other links use, and
    // keep the direction in which they are given. Nothing is audited here.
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

// --- Text notes of the organisation chart: found by their drawn text

void SaveRun::saveNote(int i)
{
    // Notes have no name of their own, so the row is sought by the text the symbol was drawn with,
    // and each row can be taken by one symbol only.
    const ChartSymbol &s = sym(i);
    const QString t = text(i);
    if (OrgChartSave::isPlaceholder(s.className, t)) {
        passOverPlaceholder(i);
        return;
    }
    // Loaded once in a run, in row id order, so that of several notes with the same text the
    // oldest row id is taken first.
    if (!m_notes) {
        m_notes.emplace();
        for (const QVariantList &r :
             m_db.rows(QStringLiteral("SELECT _rowid_, Notes, coordx, coordy, TextWidth, TextHeight FROM diagramnotes "
                                      "WHERE trim(diagram) = ? ORDER BY _rowid_"),
                       {kNoteDiagram}))
            m_notes->append(
                {r.at(0).toLongLong(),
                 r.at(1).toString(),
                 {storedNumber(r.at(2)), storedNumber(r.at(3)), storedNumber(r.at(4)), storedNumber(r.at(5))}});
    }
    // The stored text is at most 80 characters, so a longer one is compared and written in its cut
    // form.
    const QString notes = cutTo(trimSpaces(t), 80);
    const qint16 width = to16(s.width);
    const qint16 height = to16(s.height);
    // The note the symbol was drawn from, found by its drawn text (a note drawn without a place
    // shows its first 80 characters); one another user changed or removed since is not added again.
    if (!s.userName.isEmpty()) {
        const QString drawn = trimSpaces(s.userName);
        bool found = false;
        for (NoteRow &row : *m_notes) {
            // Claimed rows are passed over so that two symbols with the same text take different
            // rows: with two notes reading "Draft", the first symbol takes the lower row id and
            // the second the next.
            if (row.claimed || (trimSpaces(row.notes) != drawn && trimSpaces(cutTo(row.notes, 80)) != drawn))
                continue;
            found = true;
            row.claimed = true;
            const Box mine{s.left, s.top, width, height};
            // If the place is not to be written, the row's own box is used, so a change of text
            // alone writes the stored place back unchanged.
            const Box box = writesPlace(i, row.box, mine, false) ? mine : row.box;
            if (row.notes != notes || row.box.left != box.left || row.box.top != box.top || row.box.width != box.width
                || row.box.height != box.height) {
                writer().exec(QStringLiteral("UPDATE diagramnotes SET Notes = ?, coordx = ?, coordy = ?, "
                                             "TextWidth = ?, TextHeight = ? WHERE _rowid_ = ?"),
                              {notes, valueOf(box.left), valueOf(box.top), valueOf(box.width), valueOf(box.height),
                               row.rowId});
                audit(QStringLiteral("DiagramNotes"), t, QStringLiteral("Edit"));
            }
            break;
        }
        // The missing note is recorded by its drawn text in quotes, having no other name to be
        // told by.
        if (!found)
            m_goneSince.insert(QLatin1Char('"') + drawn + QLatin1Char('"'));
        return;
    }
    const qint64 id = insert(QStringLiteral("INSERT INTO diagramnotes (diagram, Notes, coordx, coordy, TextWidth, "
                                            "TextHeight) VALUES (?, ?, ?, ?, ?, ?)"),
                             {kNoteDiagram, notes, s.left, s.top, width, height});
    // Entered as already claimed, so a later symbol drawn with the same text cannot take this new
    // row for its own.
    m_notes->append({id, notes, {s.left, s.top, width, height}, true});
    audit(QStringLiteral("Diagram Notes"), t, QStringLiteral("Add"));
}

} // namespace zerv::orgsave
