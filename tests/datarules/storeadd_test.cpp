// One live record per key, kept by every store's add whoever calls it: no placeholder or blank
// key, nothing beside a deleted namesake whose restore was declined, and a title cut at its width
// never splits a character.

#include "datarulesfixture.h"

#include "committees/committeestore.h"
#include "customers/analysisgroupstore.h"
#include "customers/customerstore.h"
#include "kpi/kpidetailstore.h"
#include "kpi/kpistore.h"
#include "kpi/kpisupportstore.h"
#include "objectives/objectivestore.h"
#include "organisation/departmentstore.h"
#include "processes/processinventorystore.h"
#include "processes/processlookupstore.h"
#include "processes/processmeasurestore.h"
#include "processes/processstore.h"
#include "resources/resourcedetailstore.h"
#include "resources/resourcestore.h"

#include <functional>

using namespace zerv;
using namespace zerv::test;

namespace {

// A store's add of a record under a title (a refusal may throw, tell, or return an outcome).
struct AddCase
{
    std::string name;
    QString table, keyColumn;
    int width = 0;              // the characters the key keeps
    bool hasRecordState = true; // a namesake can be marked deleted
    std::function<void(const QString &title)> add;
    // The key as the store keeps it (status words are upper case).
    std::function<QString(const QString &)> stored = [](const QString &t) { return t; };
    // What else a row needs to be one of those the add compares with (a defect's process).
    QVariantMap scope = {};
};

void PrintTo(const AddCase &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<AddCase> addCases()
{
    const auto upper = [](const QString &t) { return t.toUpper(); };
    std::vector<AddCase> cases = {
        {"Department", "departments", "dept_title", 200, true,
         [](const QString &t) { DepartmentStore::addDepartment(t, {}, "f"); }},
        {"Kpi", "kpis", "Name", 100, true, [](const QString &t) { KpiStore::addKpi(t, {}, "f"); }},
        {"KpiDetailWindow", "kpis", "Name", 100, true,
         [](const QString &t) {
             KpiDetailStore::saveKpiFields(t, {{"aim", "New"}}, "f");
         }},
        {"Objective", "objectives", "objective_name", 70, true,
         [](const QString &t) {
             ObjectiveValues v;
             v.name = t;
             ObjectiveStore::SaveNewObjective(v, {t, "?"}, ObjectiveStore::Offers{}, "f");
         }},
        {"ObjectiveCsf",
         "objectivecsf",
         "CSFTitle",
         200,
         false,
         [](const QString &t) {
             CsfValues v;
             v.title = t;
             ObjectiveStore::addCsf("Grow", v);
         },
         [](const QString &t) { return t; },
         {{"objective_name", "Grow"}}},
        {"Process", "process", "process_name", 200, true,
         [](const QString &t) {
             ProcessEdit e;
             e.name = t;
             ProcessStore::addProcess(e, "f");
         }},
        {"ProcessDetailWindow", "process", "process_name", 200, true,
         [](const QString &t) { ProcessMeasureStore::addProcess(t, {}, "f"); }},
        {"ProcessImpactWindow", "process", "process_name", 200, true,
         [](const QString &t) { ProcessInventoryStore::addImpact(t, {}, {}, "f"); }},
        {"Resource", "resources", "res_desc", 200, true,
         [](const QString &t) { ResourceStore::addResource(t, {}, "f"); }},
        {"ResourceDetailWindow", "resources", "res_desc", 200, true,
         [](const QString &t) { ResourceDetailStore::saveResource(t, {}, "f"); }},
        {"Customer", "customer", "customer", 70, true, [](const QString &t) { CustomerStore::addCustomer(t, {}, "f"); }},
        {"Committee", "committee", "committee_title", 200, true,
         [](const QString &t) { CommitteeStore::addCommittee(t, {}, "f"); }},
        {"AnalysisGroup", "analysisgroup", "AnalysisGroup", 50, true,
         [](const QString &t) {
             AnalysisGroupEdit e;
             e.title = t;
             AnalysisGroupStore::addGroup(e);
         }},
        {"Technique", "techniques", "technique", 30, false,
         [](const QString &t) { KpiSupportStore::saveEntry(SupportTable::Techniques, 0, t, "d"); }},
        {"Period", "series", "series_name", 30, true,
         [](const QString &t) { KpiSupportStore::saveEntry(SupportTable::Periods, 0, t, "d"); }},
        {"ProcessType", "process_type", "process_type", 0, false,
         [](const QString &t) { ProcessMeasureStore::addProcessType(t, "d"); }},
        {"ObjectiveType", "objectivetype", "objectivetype", 50, false,
         [](const QString &t) { ProcessMeasureStore::saveObjectiveType(0, t, "d"); }},
        {"Frequency", "series", "series_name", ProcessLookupStore::SeriesNameWidth, true,
         [](const QString &t) {
             SeriesEdit e;
             e.name = t;
             ProcessLookupStore::addSeries(e);
         }},
        {"ProcessStatusWord", "tblProcessStatus", "Status", ProcessLookupStore::StatusWidth, true,
         [](const QString &t) { ProcessLookupStore::addStatus(t, "d"); }, upper},
        {"CustomerStatusWord", "tblCustomerStatus", "Status", CustomerStore::StatusWidth, true,
         [](const QString &t) { CustomerStore::addStatus(t, "d"); }, upper},
        {"Defect",
         "tblProcessDefectList",
         "defecttitle",
         0,
         false,
         [](const QString &t) {
             ProcessMeasureStore::addDefect("Pack", {t, "n", 0, 0});
         },
         [](const QString &t) { return t; },
         {{"process_name", "Pack"}}},
    };
    return cases;
}

struct StoreAdds : DataRulesFixture, ::testing::WithParamInterface<AddCase>
{
    // Runs the add; a refusal is the store's to make, by any of its ways.
    void tryAdd(const QString &title)
    {
        try {
            GetParam().add(title);
        } catch (const DbError &) {
        }
    }
    int keysLike(const QString &where, const QVariantList &params = {})
    {
        const AddCase &c = GetParam();
        return count("SELECT count(*) FROM \"" + c.table + "\" WHERE " + where.arg('"' + c.keyColumn + '"'), params);
    }
};

TEST_P(StoreAdds, NoPlaceholderOrBlankKey)
{
    for (const QString &title : {QString("?"), QString("."), QString("   "), QString(" ? "), QString("")}) {
        tryAdd(title);
        EXPECT_EQ(keysLike("%1 IS NULL OR trim(%1) IN ('', '?', '.')"), 0) << '"' << title.toStdString() << '"';
    }
}

// The tables whose rows can be marked deleted.
struct StoreAddsBesideDeleted : StoreAdds
{};

TEST_P(StoreAddsBesideDeleted, ADeclinedRestoreAddsNothing)
{
    const AddCase &c = GetParam();
    const QString gone = c.stored("Gone");
    add(c.table, {{c.keyColumn, gone}, {"recstate", "D"}});
    msgs.setDefaultAnswer(AnswerNo); // the restore, if offered, is declined
    for (const QString &title : {QString("Gone"), QString(" gone ")})
        tryAdd(title);
    EXPECT_EQ(keysLike("trim(%1) = ? COLLATE NOCASE", {gone}), 1);
    EXPECT_EQ(keysLike("trim(%1) = ? COLLATE NOCASE AND recstate = 'D'", {gone}), 1);
}

TEST_P(StoreAdds, ATitleEndingInAnEmojiAtTheWidthIsKeptWhole)
{
    const AddCase &c = GetParam();
    const int width = c.width > 0 ? c.width : 70;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString title = QString(width - 1, QLatin1Char('7')) + emoji;
    tryAdd(title);
    EXPECT_EQ(keysLike("%1 = ?", {c.stored(title)}), 1);
    EXPECT_EQ(keysLike("instr(%1, '?') > 0"), 0);
}

// A key that reads the same as one held is that key: blanks that look like spaces fold to spaces
// and trim, and characters that cannot be seen are refused.
TEST_P(StoreAdds, KeysThatOnlyLookTheSameAreOneKey)
{
    const AddCase &c = GetParam();
    tryAdd("Probe");
    ASSERT_EQ(keysLike("%1 = ?", {c.stored("Probe")}), 1);
    const int rows = count("SELECT count(*) FROM \"" + c.table + "\"");
    for (const QString &lookalike :
         {QString("Probe\u200B"), QString("Probe\u00A0"), QString("Probe\t"), QString("\u00A0Probe"),
          QString("\u200BProbe"), QString("\u202EProbe"), QString("Pro\u00ADbe"), QString("\u2066Probe\u2069"),
          QString("Probe\u200E"), QString("\uFEFFProbe"), QString("Pro\u200Dbe"), QString("Probe\u0007")}) {
        msgs.clear();
        tryAdd(lookalike);
        EXPECT_EQ(count("SELECT count(*) FROM \"" + c.table + "\""), rows) << hexOf(lookalike);
    }
    // Blanks inside a new key are spaces; a joiner between letters of a joining script stays.
    tryAdd("New\u00A0Key\tTwo");
    EXPECT_EQ(keysLike("%1 = ?", {c.stored("New Key Two")}), 1);
    const QString persian = QString::fromUtf8("\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87");
    tryAdd(persian);
    EXPECT_EQ(keysLike("%1 = ?", {c.stored(persian)}), 1);
}

// Names a reader reads as one: each look-alike of "Café Beta" (é one character) held while the
// plain name is typed and the other way round, and a no-break space an older file holds.
struct LookAlike
{
    QString held;
    QString typed;
};

QList<LookAlike> lookAlikes()
{
    QList<LookAlike> out;
    for (const QString &alike : cafeBetaLookAlikes())
        out << LookAlike{kCafeBeta, alike} << LookAlike{alike, kCafeBeta};
    out << LookAlike{"Sales\u00A0", "Sales"};
    return out;
}

// A name that reads as one held, live or marked deleted, adds no second record.
TEST_P(StoreAdds, ALookAlikeOfAHeldNameAddsNothing)
{
    const AddCase &c = GetParam();
    msgs.setDefaultAnswer(AnswerNo); // a restore, if offered, is declined
    for (const LookAlike &l : lookAlikes()) {
        for (const char *state : {".", "D"}) {
            if (!c.hasRecordState && QLatin1String(state) == QLatin1String("D"))
                continue;
            QVariantMap row = c.scope;
            row.insert(c.keyColumn, c.stored(l.held));
            if (c.hasRecordState)
                row.insert("recstate", state);
            const qint64 held = add(c.table, row);
            const int rows = count("SELECT count(*) FROM \"" + c.table + "\"");
            msgs.clear();
            tryAdd(l.typed);
            EXPECT_EQ(count("SELECT count(*) FROM \"" + c.table + "\""), rows)
                << hexOf(l.held) << " held (" << state << "), " << hexOf(l.typed) << " typed";
            EXPECT_EQ(valueOf(c.table, held, c.keyColumn).toString(), c.stored(l.held)) << hexOf(l.held);
            db().exec("DELETE FROM \"" + c.table + "\" WHERE _rowid_ >= ?", {held});
        }
    }
}

std::vector<AddCase> markedCases()
{
    std::vector<AddCase> out;
    for (const AddCase &c : addCases()) {
        if (c.hasRecordState)
            out.push_back(c);
    }
    return out;
}

const auto caseName = [](const ::testing::TestParamInfo<AddCase> &info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Stores, StoreAdds, ::testing::ValuesIn(addCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Stores, StoreAddsBesideDeleted, ::testing::ValuesIn(markedCases()), caseName);

} // namespace
