#include "model/tidyup.h"

#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/sessiondetail.h"
#include "platform/asciilower.h"
#include "platform/busypointer.h"
#include "platform/database.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QGuiApplication>
#include <QHash>

#include <functional>

namespace zerv {

using detail::trimmedEquals;

namespace {

constexpr char kHeadMarker[] = "ORGANISATIONAL HEAD";

// One step in its own savepoint: a failing step leaves the model as the step found it.
void step(Database &db, const std::function<void()> &work)
{
    try {
        Database::Transaction t(db);
        work();
        t.commit();
    } catch (...) {
    }
}

// The rows a sweep of one placeholder deletes, in index order: from the first row whose key is the
// placeholder itself (as the handle's seek finds it), the rows that follow while their key, spaces
// cut, is still the placeholder. Read straight from the table's index instead of walking the handle.
QList<qint64> placeholderRun(Database &db, const QString &table, const QString &keyField, const QString &placeholder)
{
    QList<qint64> rows;
    RawQuery run(db, QString("SELECT _rowid_, %2 FROM %1 WHERE %2 COLLATE NOCASE >= ? ORDER BY %2 COLLATE NOCASE, "
                             "_rowid_")
                         .arg(quoted(table), quoted(keyField)));
    run.bindText(1, placeholder);
    if (!run.step() || run.value(1).toString().compare(placeholder, Qt::CaseInsensitive) != 0)
        return rows;
    do {
        if (!trimmedEquals(run.value(1), placeholder))
            break;
        rows.append(run.integer(0));
    } while (run.step());
    return rows;
}

// Whether the table holds at least n rows, without counting them all.
bool holdsAtLeast(Database &db, const QString &table, int n)
{
    return db.scalar(QString("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(quoted(table)).arg(n)).toInt()
           >= n;
}

// Deletes rows keyed with the placeholder while the table keeps at least `minimum` rows.
void sweep(Database &db, RecordHandle &rs, const QString &keyField, const QString &placeholder, int minimum)
{
    const QList<qint64> run = placeholderRun(db, rs.tableName(), keyField, placeholder);
    if (run.isEmpty())
        return;
    int count = rs.recordCount();
    for (const qint64 row : run) {
        if (count < minimum)
            break;
        count -= db.exec(QString("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoted(rs.tableName())), {row});
    }
}

void removePlaceholderDepartments(Database &db, RecordHandle &rs)
{
    constexpr int minimum = 3;
    if (!holdsAtLeast(db, rs.tableName(), minimum))
        return;
    step(db, [&] {
        rs.setIndex("title");
        db.exec("DELETE FROM departments WHERE dept_title IS NULL");
    });
    for (const char *placeholder : {".", "?"})
        step(db, [&] { sweep(db, rs, "dept_title", placeholder, minimum); });
    step(db, [&] { rs.moveFirst(); });
}

void removePlaceholderRows(Database &db, ModelSession &s)
{
    removePlaceholderDepartments(db, s.rsDepartments);
    struct Sweep
    {
        RecordHandle *handle;
        const char *index;
        const char *keyField;
        QStringList placeholders;
    };
    const QList<Sweep> sweeps = {
        {&s.rsProcess, "process_name", "process_name", {".", "?"}},
        {&s.rsObjectives, "objective_name", "objective_name", {".", "?"}},
        {&s.rsKPIs, "name", "Name", {".", "?"}},
        {&s.rsZerv, "kpi", "Name", {".", "?"}},
        {&s.rsResources, "description", "res_desc", {"?", "."}},
        {&s.rsCustomer, "customer", "customer", {"."}},
        {&s.rsCommittee, "committee_title", "committee_title", {".", "?"}},
    };
    for (const Sweep &sw : sweeps) {
        for (const QString &placeholder : sw.placeholders) {
            step(db, [&] {
                if (!holdsAtLeast(db, sw.handle->tableName(), 2))
                    return;
                sw.handle->setIndex(sw.index);
                sweep(db, *sw.handle, sw.keyField, placeholder, 2);
            });
        }
    }
}

void removeBrokenOrganisationLinks(Database &db)
{
    // trim() cuts spaces only, and the comparisons heed letter case.
    step(db, [&] {
        db.exec(QString("DELETE FROM tblorganisationstructure WHERE trim(source_entity) IN ('.', '%1') OR "
                        "trim(dest_entity) IN ('.', '%1')")
                    .arg(kHeadMarker));
    });
}

// A member's identifier is its department's document prefix, "/" and its own record number.
// Only identifiers that change are written, and each committee row is rewritten at most once
// from what it held before the tidy-up, so one member's new identifier never passes on to another.
// The department is the one a seek on the title index finds (letter case ignored, a live row
// before one marked deleted, then the first added). The departments are read once into a table of
// titles: seeking one per member costs a large model a noticeable part of its start-up.
void rebuildMemberIdentifiers(Database &db, ModelSession &s)
{
    step(db, [&] {
        RecordHandle &members = s.rsMember;
        RecordHandle &depts = s.rsDepartments;
        if (!holdsAtLeast(db, members.tableName(), 1) || !holdsAtLeast(db, depts.tableName(), 1))
            return;
        depts.setIndex("title");
        struct Change
        {
            qint64 rowId;
            QString newId;
        };
        // A title as the NOCASE collation compares it: ASCII letters folded, nothing else.
        const auto foldTitle = [](QByteArrayView title, QByteArray &key) {
            key.resize(title.size());
            lowerAsciiLetters(reinterpret_cast<const uchar *>(title.data()), reinterpret_cast<uchar *>(key.data()),
                              title.size());
        };
        // Per title the first live department, else the first of any state. A department without
        // a prefix is kept too, so that a live one without a prefix is not passed over.
        struct Dept
        {
            bool live = false;
            bool hasPrefix = false;
            QString prefix;
        };
        QHash<QByteArray, Dept> byTitle;
        QByteArray key;
        bool anyPrefix = false;
        {
            RawQuery walk(db, "SELECT dept_title, docprefix, coalesce(trim(recstate), '') <> 'D' FROM departments "
                              "WHERE dept_title IS NOT NULL ORDER BY _rowid_");
            while (walk.step()) {
                foldTitle(walk.bytes(0), key);
                const bool live = walk.integer(2) != 0;
                auto it = byTitle.find(key);
                if (it == byTitle.end())
                    it = byTitle.insert(key, {});
                else if (it->live || !live)
                    continue;
                it->live = live;
                it->hasPrefix = !walk.isNull(1);
                it->prefix = it->hasPrefix ? trimSpaces(walk.text(1)) : QString();
                anyPrefix = anyPrefix || it->hasPrefix;
            }
        }
        // Without a prefix no identifier can be made.
        if (!anyPrefix)
            return;
        QList<Change> changes;
        QHash<QString, QString> committeeIds; // old identifier -> new, first member wins
        {
            // A member marked deleted ("D" exactly) or without a record state or number is passed over.
            RawQuery walk(db, QString("SELECT _rowid_, rec_id, memberid, dept_title FROM member "
                                      "WHERE dept_title IS NOT NULL AND recstate IS NOT NULL AND recstate <> 'D' "
                                      "AND rec_id IS NOT NULL ORDER BY %1")
                                  .arg(members.walkOrder()));
            while (walk.step()) {
                foldTitle(walk.bytes(3), key);
                const auto found = byTitle.constFind(key);
                if (found == byTitle.constEnd() || !found->hasPrefix)
                    continue;
                const QString newId = found->prefix + "/" + trimSpaces(walk.value(1).toString());
                const QVariant stored = walk.value(2);
                if (stored.isNull() || stored.toString() != newId) {
                    changes.append({walk.integer(0), newId});
                    const QString oldId = stored.isNull() ? QString() : trimSpaces(stored.toString());
                    if (!oldId.isEmpty() && !committeeIds.contains(oldId))
                        committeeIds.insert(oldId, newId);
                }
            }
        }

        RecordHandle &committee = s.rsCommitteeMember;
        if (!committeeIds.isEmpty() && holdsAtLeast(db, committee.tableName(), 1)) {
            committee.setIndex("memberid");
            QList<Change> rows;
            {
                RawQuery walk(db, "SELECT _rowid_, memberid FROM committeemember WHERE memberid IS NOT NULL");
                while (walk.step()) {
                    const QString id = walk.value(1).toString();
                    const auto it = committeeIds.constFind(trimSpaces(id));
                    if (it != committeeIds.constEnd() && id != *it)
                        rows.append({walk.integer(0), *it});
                }
            }
            for (const Change &c : rows)
                db.exec("UPDATE committeemember SET memberid = ?, recstate = 'E' WHERE _rowid_ = ?", {c.newId, c.rowId});
        }
        for (const Change &c : changes)
            db.exec("UPDATE member SET memberid = ?, recstate = 'E' WHERE _rowid_ = ?", {c.newId, c.rowId});
    });
}

void addMissingRows(Database &db, ModelSession &s)
{
    step(db, [&] {
        RecordHandle &rs = s.rsProcessStatus;
        if (rs.recordCount() != 0)
            return;
        for (const char *status : {"VA", "NVA", "NNVA"}) {
            rs.addNew();
            rs.setValue("Status", QString(status));
            rs.update();
        }
    });
    step(db, [&] {
        RecordHandle &rs = s.rsSysConf;
        if (rs.recordCount() != 0)
            return;
        rs.addNew();
        rs.update();
    });
}

} // namespace

void TidyUpModel(const QString &flag, const QDate &today)
{
    ModelSession &s = session();
    if (!s.dbModel || !s.mayWriteFile(s.dbModel->path()))
        return;
    BusyPointer busy;
    Database &db = *s.dbModel;
    try {
        Database::Transaction all(db);
        if (flag == "True")
            removePlaceholderRows(db, s);
        removeBrokenOrganisationLinks(db);
        rebuildMemberIdentifiers(db, s);
        addMissingRows(db, s);
        all.commit();
    } catch (...) {
    }
    // The question comes after the repairs are committed: no write waits on the user.
    if (today.isValid() && today == MonthLastDay(today.month(), today.year())) {
        try {
            ResetModelEditFlags();
        } catch (...) {
        }
    }
}

} // namespace zerv
