// A rename through a record window's store keeps one record per name as a reader reads it: a name
// that reads as another record's is refused, one that reads as the record's own renames it.

#include "datarulesfixture.h"

#include "committees/committeestore.h"
#include "customers/customerstore.h"
#include "kpi/kpistore.h"
#include "kpi/kpisupportstore.h"
#include "objectives/objectivestore.h"
#include "organisation/departmentstore.h"
#include "processes/processstore.h"
#include "resources/resourcestore.h"

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

// A store's save of the record at a row with its title box as typed.
struct RenameCase
{
    std::string name;
    QString table, keyColumn;
    std::function<void(qint64 row, const QString &title)> rename;
};

void PrintTo(const RenameCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<RenameCase> renameCases()
{
    return {
        {"Department", "departments", "dept_title",
         [](qint64 row, const QString &t) {
             DepartmentEdit e;
             e.title = t;
             DepartmentStore::saveDepartment(row, e, "f");
         }},
        {"Kpi", "kpis", "Name", [](qint64 row, const QString &t) { KpiStore::saveKpi(row, t, {}, "f"); }},
        {"Objective", "objectives", "objective_name",
         [](qint64 row, const QString &t) {
             ObjectiveValues v;
             v.name = t;
             ObjectiveStore::SaveEditedObjective(row, v, "f");
         }},
        {"Process", "process", "process_name",
         [](qint64 row, const QString &t) {
             ProcessEdit e;
             e.name = t;
             ProcessStore::saveProcess(row, e, "f");
         }},
        {"Resource", "resources", "res_desc",
         [](qint64 row, const QString &t) { ResourceStore::saveResource(row, t, {}, "f"); }},
        {"Customer", "customer", "customer",
         [](qint64 row, const QString &t) { CustomerStore::saveCustomer(row, t, {}, "f"); }},
        {"Committee", "committee", "committee_title",
         [](qint64 row, const QString &t) { CommitteeStore::saveCommittee(row, t, {}, "f"); }},
        {"Technique", "techniques", "technique",
         [](qint64 row, const QString &t) {
             KpiSupportStore::saveEntry(SupportTable::Techniques, row, t, std::nullopt);
         }},
        {"Period", "series", "series_name",
         [](qint64 row, const QString &t) { KpiSupportStore::saveEntry(SupportTable::Periods, row, t, std::nullopt); }},
    };
}

struct StoreRenames : DataRulesFixture, ::testing::WithParamInterface<RenameCase>
{
    qint64 addRecord(const QString &title)
    {
        const RenameCase &c = GetParam();
        QVariantMap row{{c.keyColumn, title}};
        if (db().columns(c.table).contains("recstate"))
            row.insert("recstate", ".");
        return add(c.table, row);
    }
    void tryRename(qint64 row, const QString &title)
    {
        try {
            GetParam().rename(row, title);
        } catch (const DbError &) {
        }
    }
    // The key as the file holds it, read through a connection of its own.
    QByteArray heldBytes(qint64 row)
    {
        Database file(path, Database::OpenMode::ReadOnly);
        const RenameCase &c = GetParam();
        return file.scalar("SELECT \"" + c.keyColumn + "\" FROM \"" + c.table + "\" WHERE _rowid_ = ?", {row})
            .toString()
            .toUtf8();
    }
};

// Another record holding a name that reads as the new one (either way round) refuses the rename.
TEST_P(StoreRenames, ALookAlikeOfAnotherRecordsNameIsRefused)
{
    QList<QPair<QString, QString>> cases; // held by another, typed
    for (const QString &alike : cafeBetaLookAlikes())
        cases << qMakePair(kCafeBeta, alike) << qMakePair(alike, kCafeBeta);
    cases << qMakePair(QString("Depot\u00A0"), QString("Depot"));
    for (const auto &[held, typed] : cases) {
        const qint64 other = addRecord(held);
        const qint64 mine = addRecord("Mine");
        tryRename(mine, typed);
        EXPECT_EQ(heldBytes(mine), QByteArray("Mine")) << hexOf(held) << " held, " << hexOf(typed) << " typed";
        EXPECT_EQ(heldBytes(other), held.toUtf8());
        db().exec("DELETE FROM \"" + GetParam().table + "\" WHERE _rowid_ IN (?, ?)", {other, mine});
    }
}

// A name that reads as the record's own is a rename of it, written as typed; an untouched box
// leaves the name as the file holds it.
TEST_P(StoreRenames, ItsOwnNameRetypedIsWrittenAndAnUntouchedOneIsKept)
{
    struct Case
    {
        QString held, typed, written;
    };
    const QList<Case> cases = {
        {"Depot\u00A0", "Depot", "Depot"},
        {"Depot\u00A0", "Depot\u00A0", "Depot\u00A0"},
        {kCafeBeta, "CAF\u00C9 BETA", "CAF\u00C9 BETA"},
        {"Cafe\u0301 Beta", kCafeBeta, kCafeBeta},
        {"Caf\u00E9\r\nBeta", "Caf\u00E9\r\nBeta", "Caf\u00E9\r\nBeta"},
    };
    for (const Case &c : cases) {
        const qint64 row = addRecord(c.held);
        msgs.clear();
        tryRename(row, c.typed);
        EXPECT_EQ(heldBytes(row).toHex(), c.written.toUtf8().toHex())
            << hexOf(c.held) << " renamed to " << hexOf(c.typed) << "\n"
            << msgs.titledTexts().join('\n').toStdString();
        db().exec("DELETE FROM \"" + GetParam().table + "\" WHERE _rowid_ = ?", {row});
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreRenames, ::testing::ValuesIn(renameCases()),
                         [](const ::testing::TestParamInfo<RenameCase> &info) { return info.param.name; });

} // namespace
