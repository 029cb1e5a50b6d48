#include "model/tidyup.h"

#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/sessiondetail.h"
#include "platform/systeminfo.h"
#include "platform/texttools.h"

#include <QGuiApplication>
#include <QHash>

#include <functional>

namespace zerv {

using detail::trimmedEquals;

namespace {

constexpr char kHeadMarker[] = "ORGANISATIONAL HEAD";

class BusyCursor
{
public:
    BusyCursor()
        : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_active;
};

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

// Puts rs on the first row in index order whose key is the placeholder, rows marked deleted
// included (an "=" seek would prefer a live one).
bool seekFirstOf(RecordHandle &rs, const QString &keyField, const QString &placeholder)
{
    rs.seek(">=", placeholder);
    return !rs.noMatch() && !rs.eof() && rs.text(keyField).compare(placeholder, Qt::CaseInsensitive) == 0;
}

// Deletes rows keyed with the placeholder while the table keeps at least `minimum` rows.
void sweep(RecordHandle &rs, const QString &index, const QString &keyField, const QString &placeholder,
           int minimum)
{
    if (rs.recordCount() < minimum)
        return;
    rs.setIndex(index);
    rs.moveFirst();
    if (!seekFirstOf(rs, keyField, placeholder))
        return;
    while (!rs.eof() && trimmedEquals(rs.value(keyField), placeholder)) {
        if (rs.recordCount() >= minimum)
            rs.deleteCurrent();
        rs.moveNext();
    }
}

void removePlaceholderDepartments(Database &db, RecordHandle &rs)
{
    constexpr int minimum = 3;
    if (rs.recordCount() < minimum)
        return;
    step(db, [&] {
        rs.setIndex("title");
        rs.moveFirst();
        while (!rs.eof()) {
            if (rs.value("dept_title").isNull())
                rs.deleteCurrent();
            rs.moveNext();
        }
    });
    for (const char *placeholder : {".", "?"}) {
        step(db, [&] {
            rs.setIndex("title");
            rs.moveFirst();
            if (!seekFirstOf(rs, "dept_title", placeholder))
                return;
            while (!rs.eof() && trimmedEquals(rs.value("dept_title"), placeholder)) {
                if (rs.recordCount() >= minimum)
                    rs.deleteCurrent();
                rs.moveNext();
            }
        });
    }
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
        for (const QString &placeholder : sw.placeholders)
            step(db, [&] { sweep(*sw.handle, sw.index, sw.keyField, placeholder, 2); });
    }
}

void removeBrokenOrganisationLinks(Database &db, RecordHandle &rs)
{
    step(db, [&] {
        if (rs.recordCount() < 1)
            return;
        rs.moveFirst();
        while (!rs.eof()) {
            const QVariant source = rs.value("source_entity");
            const QVariant dest = rs.value("dest_entity");
            if (trimmedEquals(source, ".") || trimmedEquals(dest, ".") || trimmedEquals(source, kHeadMarker)
                || trimmedEquals(dest, kHeadMarker))
                rs.deleteCurrent();
            rs.moveNext();
        }
    });
}

// A member's identifier is its department's document prefix, "/" and its own record number.
// Only identifiers that change are written, and each committee row is rewritten at most once
// from what it held before the tidy-up, so one member's new identifier never passes on to another.
void rebuildMemberIdentifiers(Database &db, ModelSession &s)
{
    step(db, [&] {
        RecordHandle &members = s.rsMember;
        RecordHandle &depts = s.rsDepartments;
        if (members.recordCount() < 1 || depts.recordCount() < 1)
            return;
        struct Change
        {
            qint64 rowId;
            QString newId;
        };
        QList<Change> changes;
        QHash<QString, QString> committeeIds; // old identifier -> new, first member wins
        depts.setIndex("title");
        members.moveFirst();
        while (!members.eof()) {
            const QVariant state = members.value("recstate");
            const QVariant deptTitle = members.value("dept_title");
            const QVariant recId = members.value("rec_id");
            if (!state.isNull() && state.toString() != "D" && !deptTitle.isNull() && !recId.isNull()) {
                depts.seek("=", deptTitle);
                const QVariant prefix = depts.noMatch() ? QVariant() : depts.value("docprefix");
                if (!depts.noMatch() && !prefix.isNull()) {
                    const QString newId = trimSpaces(prefix.toString()) + "/" + trimSpaces(recId.toString());
                    const QVariant stored = members.value("memberid");
                    if (stored.isNull() || stored.toString() != newId) {
                        changes.append({members.rowId(), newId});
                        const QString oldId = stored.isNull() ? QString() : trimSpaces(stored.toString());
                        if (!oldId.isEmpty() && !committeeIds.contains(oldId))
                            committeeIds.insert(oldId, newId);
                    }
                }
            }
            members.moveNext();
        }

        RecordHandle &committee = s.rsCommitteeMember;
        if (!committeeIds.isEmpty() && committee.recordCount() > 0) {
            committee.setIndex("memberid");
            QList<std::pair<qint64, QString>> rows;
            committee.moveFirst();
            while (!committee.eof()) {
                const QVariant id = committee.value("memberid");
                if (!id.isNull()) {
                    const auto it = committeeIds.constFind(trimSpaces(id.toString()));
                    if (it != committeeIds.constEnd() && id.toString() != *it)
                        rows.append({committee.rowId(), *it});
                }
                committee.moveNext();
            }
            for (const auto &[rowId, newId] : rows) {
                if (!committee.goToRow(rowId))
                    continue;
                committee.edit();
                committee.setValue("memberid", newId);
                committee.setValue("recstate", "E");
                committee.update();
            }
        }
        for (const Change &c : changes) {
            if (!members.goToRow(c.rowId))
                continue;
            members.edit();
            members.setValue("memberid", c.newId);
            members.setValue("recstate", "E");
            members.update();
        }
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
    if (!s.dbModel)
        return;
    BusyCursor busy;
    Database &db = *s.dbModel;
    try {
        Database::Transaction all(db);
        if (flag == "True")
            removePlaceholderRows(db, s);
        removeBrokenOrganisationLinks(db, s.rsOrganisationStructure);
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
