/*
 * Saves a KPI's own fields, its score card weighting and its data status, and reads what the
 * detail windows show beside the KPI record. KPI fields go through writeKpiFields, which works on
 * the session's shared rsKPIs and needs a transaction opened by its caller; the other tables are
 * reached with SQL. A save compares the stored data with what was shown, writes, adds the audit
 * row and commits last. A refusal may therefore come after some writes, because a throw before the
 * commit undoes them.
 */
#include "kpi/kpidetailstore.h"

#include "kpi/kpistore.h"
#include "model/audittrail.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "platform/database.h"
#include "platform/foundrow.h"
#include "platform/recordhandle.h"
#include "platform/texttools.h"

namespace zerv {

namespace {

// The table name under which both KPI saves enter their audit rows.
const QString kKpis = QStringLiteral("KPIs");

using kpivalue::isDeletedMark;
using kpivalue::isLive;

QString operationWord(KpiDetailSave how)
{
    return how == KpiDetailSave::Added ? QStringLiteral("Add") : QStringLiteral("Edit");
}

// Writes the fields to the KPI of that name inside the caller's transaction.
KpiDetailSave writeKpiFields(const QString &name, const KpiFields &fields, const std::optional<RecordValues> &shown)
{
    // The recstate test and the edit below use rsKPIs where findKpi left it, so a call that moves
    // the recordset must not come in between.
    RecordHandle &rs = session().rsKPIs;
    const qint64 row = KpiStore::findKpi(name);
    // The KPI shown is no longer the one of that name (removed or renamed meanwhile).
    if (shown && row != shown->rowId())
        throwChangedSinceShown();
    if (row != 0 && isDeletedMark(rs.value(QStringLiteral("recstate"))))
        throw DbError(KpiDetailStore::refusalDeleted());
    const QString key = KpiStore::storedName(name, true);
    if (row == 0) {
        if (trimSpaces(name).isEmpty())
            throw DbError(QStringLiteral("There is no KPI to save to."));
        // This check and the next return an empty string when the key may be used, otherwise the
        // reason to show. They run for a new row only, since an edit does not set Name from the
        // key.
        if (const QString why = keyRefusal(key); !why.isEmpty())
            throw DbError(why);
        if (const QString why = heldKeyRefusal(QStringLiteral("kpis"), QStringLiteral("Name"), key, 0); !why.isEmpty())
            throw DbError(why);
    }
    try {
        if (row != 0) {
            // Compared before edit() opens the row, so a refusal comes before any field is set.
            refuseChangedSinceShown(rs, shown);
            rs.edit();
        } else {
            rs.setIndex(QStringLiteral("name"));
            rs.addNew();
            rs.setValue(QStringLiteral("Name"), key);
        }
        for (const auto &[column, value] : fields) {
            // An invalid value means "not changed": an edit keeps what is stored, and a new row
            // gets no value from here for that column.
            if (value.isValid())
                rs.setValue(column, value);
        }
        // Set after the fields, so it wins over a recstate that might be among them.
        rs.setValue(QStringLiteral("recstate"), row != 0 ? QStringLiteral("E") : QStringLiteral("A"));
        rs.update();
    } catch (...) {
        // rsKPIs is shared by the whole session and must not be left with an unfinished edit or
        // add. Throwing again keeps the caller from reaching its commit.
        rs.cancelUpdate();
        throw;
    }
    return row != 0 ? KpiDetailSave::Edited : KpiDetailSave::Added;
}

} // namespace

KpiDetailSave KpiDetailStore::saveKpiFields(const QString &name, const KpiFields &fields, const QString &form,
                                            const std::optional<RecordValues> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const KpiDetailSave how = writeKpiFields(name, fields, shown);
    // Written inside the same transaction, so the change and its audit row are stored together or
    // not at all.
    WriteAuditTrail(form, kKpis, trimSpaces(name), operationWord(how));
    transaction.commit();
    return how;
}

namespace {

// The weighting of a score card entry as the window shows it: a Null is 0.
double weightingNow(Database &db, const QVariant &entry)
{
    // Turns Null into 0 just as weighting() does, so that saveScoreGuide compares like with like.
    const QVariant stored = db.scalar(QStringLiteral("SELECT weighting FROM zerv WHERE _rowid_ = ?"), {entry});
    return kpivalue::isNull(stored) ? 0 : stored.toDouble();
}

} // namespace

KpiDetailSave KpiDetailStore::saveScoreGuide(const QString &name, const KpiFields &fields, const QString &form,
                                             const QString &department, std::optional<double> weighting,
                                             WeightingSave *weightingSaved, const std::optional<RecordValues> &shown,
                                             std::optional<double> weightingShown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    const KpiDetailSave how = writeKpiFields(name, fields, shown);
    WriteAuditTrail(form, kKpis, trimSpaces(name), operationWord(how));
    // A null weightingSaved switches the whole score card part off, even when a weighting is
    // handed over.
    if (weightingSaved) {
        // The inner LIMIT 1 makes the count 0 or 1, which tells an empty table without counting
        // all of it.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM zerv LIMIT 1)")).toInt() == 0) {
            *weightingSaved = WeightingSave::NoScorecards;
        } else {
            // With several matching rows the lowest _rowid_ is taken, in the same order as
            // weighting() reads, so the entry saved is the one that was shown.
            const QVariant entry = db.scalar(QStringLiteral(
                                                 "SELECT _rowid_ FROM zerv WHERE Name = ? COLLATE NOCASE AND "
                                                 "dept_title = ? COLLATE NOCASE ORDER BY _rowid_ LIMIT 1"),
                                             {trimSpaces(name), trimSpaces(department)});
            if (!entry.isValid()) {
                *weightingSaved = WeightingSave::NoEntry;
            } else {
                // weighting() shows 1 when there is no entry. If one with weighting 5 was added
                // since, 5 differs from 1 and the save is refused, the KPI fields written above
                // included.
                if (weightingShown && weightingNow(db, entry) != *weightingShown)
                    throwChangedSinceShown();
                if (weighting)
                    db.exec(QStringLiteral("UPDATE zerv SET weighting = ? WHERE _rowid_ = ?"), {*weighting, entry});
                *weightingSaved = WeightingSave::Saved;
            }
        }
    }
    // Also reached with NoScorecards and NoEntry: the KPI fields are kept although the weighting
    // had nowhere to go.
    transaction.commit();
    return how;
}

double KpiDetailStore::weighting(const QString &name, const QString &department)
{
    const QList<QVariantList> rows = session().database().rows(
        QStringLiteral("SELECT weighting FROM zerv WHERE Name = ? COLLATE NOCASE AND dept_title = ? COLLATE NOCASE "
                       "ORDER BY _rowid_ LIMIT 1"),
        {name, department});
    if (rows.isEmpty())
        return 1;
    // A weighting of 0 is a weighting: it stays 0.
    return kpivalue::isNull(rows.first().at(0)) ? 0 : rows.first().at(0).toDouble();
}

namespace {

// The three values must be bound in this order: department, parent process, KPI name.
const QString kStatusKey = QStringLiteral("dept_title = ? COLLATE NOCASE AND parent_process = ? COLLATE NOCASE AND "
                                          "Name = ? COLLATE NOCASE");

} // namespace

std::optional<DataStatus> KpiDetailStore::readDataStatus(const QString &department, const QString &parent,
                                                         const QString &name)
{
    const QList<QVariantList> rows
        = session().database().rows(QStringLiteral(
                                        "SELECT remarks, collect_deliver FROM process_kpi WHERE %1 ORDER BY %2 LIMIT 1")
                                        .arg(kStatusKey, foundrow::liveFirst()),
                                    {department, parent, name});
    if (rows.isEmpty())
        return std::nullopt;
    return DataStatus{rows.first().at(0), rows.first().at(1)};
}

KpiDetailSave KpiDetailStore::saveDataStatus(const QString &department, const QString &parent, const QString &name,
                                             const QVariant &remarks, std::optional<bool> delivery, const QString &form,
                                             const std::optional<DataStatus> &shown)
{
    Database &db = session().writableDatabase();
    Database::Transaction transaction(db);
    // Refused only where another change touched a field this save writes.
    if (shown) {
        // Read inside the transaction. A status that was shown but is gone counts as changed; a
        // remark changed by someone else does not stop a save that sets only the delivery choice.
        const std::optional<DataStatus> now = readDataStatus(department, parent, name);
        if (!now || (remarks.isValid() && now->remarks != shown->remarks)
            || (delivery && now->collectDeliver != shown->collectDeliver))
            throwChangedSinceShown();
    }
    const QList<QVariantList> rows
        = db.rows(QStringLiteral("SELECT _rowid_, recstate FROM process_kpi WHERE %1 ORDER BY _rowid_").arg(kStatusKey),
                  {department, parent, name});
    QList<qint64> live;
    for (const QVariantList &row : rows) {
        if (!isDeletedMark(row.at(1)))
            live.append(row.at(0).toLongLong());
    }
    // Rows exist but each is marked deleted, so the save stops instead of adding a second row
    // under the same key. With no rows at all it goes on to the insert.
    if (!rows.isEmpty() && live.isEmpty())
        throw DbError(QStringLiteral("This data status is marked as deleted. Restore it before you change it."));
    const QString auditKey = department + QLatin1Char(' ') + name;
    if (live.isEmpty()) {
        db.exec(QStringLiteral("INSERT INTO process_kpi (dept_title, parent_process, Name, remarks, collect_deliver, "
                               "recstate) VALUES (?, ?, ?, ?, ?, 'A')"),
                {department, parent, name, remarks.isValid() ? remarks : QVariant(), delivery.value_or(true)});
        WriteAuditTrail(form, QStringLiteral("Process KPI"), auditKey, QStringLiteral("Add"));
        transaction.commit();
        return KpiDetailSave::Added;
    }
    for (qint64 row : live) {
        if (remarks.isValid())
            db.exec(QStringLiteral("UPDATE process_kpi SET remarks = ? WHERE _rowid_ = ?"), {remarks, row});
        if (delivery)
            db.exec(QStringLiteral("UPDATE process_kpi SET collect_deliver = ? WHERE _rowid_ = ?"), {*delivery, row});
        // Runs even when neither value was handed over, so each live row is marked edited and gets
        // its audit row.
        db.exec(QStringLiteral("UPDATE process_kpi SET recstate = 'E' WHERE _rowid_ = ?"), {row});
        WriteAuditTrail(form, QStringLiteral("Process KPI"), auditKey, QStringLiteral("Edit"));
    }
    transaction.commit();
    return KpiDetailSave::Edited;
}

QStringList KpiDetailStore::scorecardObjectives(const QString &name)
{
    Database &db = session().database();
    const QString kpi = trimSpaces(name);
    QStringList out;
    if (kpi.isEmpty())
        return out;
    const QList<QVariantList> cards = db.rows(QStringLiteral(
                                                  "SELECT dept_title FROM zerv WHERE trim(Name) = ? ORDER BY _rowid_"),
                                              {kpi});
    // Remembers each objective already looked up. Two departments that both link "Growth" cause
    // one query, yet the name is put out twice.
    QHash<QString, QVariantList> objectives; // by name: objective_name, recstate
    for (const QVariantList &card : cards) {
        if (kpivalue::isNull(card.at(0)))
            continue;
        const QList<QVariantList> links = db.rows(
            QStringLiteral(
                "SELECT objective_name, recstate FROM dept_objective WHERE trim(dept_title) = ? ORDER BY _rowid_"),
            {card.at(0).toString()});
        for (const QVariantList &link : links) {
            if (!isLive(link.at(1)) || kpivalue::isNull(link.at(0)))
                continue;
            const QString key = link.at(0).toString();
            auto it = objectives.constFind(key);
            if (it == objectives.constEnd()) {
                const QList<QVariantList> found = db.rows(
                    QStringLiteral(
                        "SELECT objective_name, recstate FROM objectives WHERE objective_name = ? COLLATE NOCASE "
                        "ORDER BY ")
                        + foundrow::liveFirst() + QStringLiteral(" LIMIT 1"),
                    {key});
                // An empty list is stored when no objective has the name, so a link that leads
                // nowhere is looked up once and then skipped.
                it = objectives.insert(key, found.isEmpty() ? QVariantList() : found.first());
            }
            // The name comes from the objectives table, so its spelling is used where the link
            // differs in letter case.
            if (!it->isEmpty() && isLive(it->at(1)) && !kpivalue::isNull(it->at(0)))
                out.append(it->at(0).toString());
        }
    }
    return out;
}

QStringList KpiDetailStore::allKpiNames()
{
    QStringList out;
    for (const QVariantList &row :
         session().database().rows(QStringLiteral("SELECT Name FROM kpis ORDER BY Name COLLATE NOCASE, _rowid_"))) {
        if (!kpivalue::isNull(row.at(0)))
            out.append(row.at(0).toString());
    }
    // Keeps the result from being empty, so callers must be ready for a notice in place of a KPI
    // name.
    if (out.isEmpty())
        out.append(QStringLiteral("No KPIs on record"));
    return out;
}

} // namespace zerv
