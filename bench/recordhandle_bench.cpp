// Walks and seeks through the record handle against hand-written prepared statements doing the same.
#include "model/schema.h"
#include "platform/database.h"
#include "platform/recordhandle.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace zerv;

namespace {

// Compares two ways of reading the same table of this many rows: through RecordHandle, and through
// SQLite statements that load each row's six columns into a list. Each way has a full walk in name
// order and a round of single-key lookups. The benchmarks only read, so they share one database,
// which fixture() builds on first use, ahead of the timed loop.
constexpr int kRows = 100000;

// The index called "name" here is the one the handle benchmarks pass to setIndex().
const char kSchema[] = R"(
table process rsProcess
field process_name text(200)
field parent_process text(200)
field process_desc memo
field cost double
field recstate text(1)
index name process_name
)";

struct Fixture
{
    Fixture()
    {
        schema = parseSchema(kSchema);
        db = std::make_unique<Database>(dir.filePath("bench.mdb"), Database::OpenMode::Create);
        const TableDef &t = schema.tables.first();
        db->exec(t.createTableSql());
        // One transaction around the inserts avoids a commit for each row.
        Database::Transaction tx(*db);
        // 7919 shares no factor with 100000, so each key occurs exactly once: row 1 gets 007919,
        // row 13 gets 002947. The largest product, about 792 million, still fits an int.
        for (int i = 0; i < kRows; ++i) {
            // Scattered keys so that index order differs from insertion order.
            const int k = (i * 7919) % kRows;
            db->exec("INSERT INTO process (process_name, parent_process, process_desc, cost, recstate) "
                     "VALUES (?, ?, ?, ?, 'A')",
                     {QString("Process %1").arg(k, 6, 10, QChar('0')), "Top", "A description", i * 1.5});
        }
        tx.commit();
        // Created after the inserts, so that the index is built once over the full table.
        for (const IndexDef &i : t.indexes)
            db->exec(t.createIndexSql(i));
    }

    // Declared first and so destroyed last: the database closes before its folder is removed.
    QTemporaryDir dir;
    SchemaDef schema;
    std::unique_ptr<Database> db;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The lower-case "process" differs from the stored "Process", so a hit depends on comparing
// without case. Multiplying by 31 visits each key once in scattered order.
QString keyOf(int i)
{
    return QString("process %1").arg((i * 31) % kRows, 6, 10, QChar('0'));
}

void BM_HandleWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    RecordHandle rs(f.db.get(), &f.schema.tables.first());
    rs.setIndex("name");
    for (auto _ : state) {
        int n = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.value("process_name"));
            benchmark::DoNotOptimize(rs.value("cost"));
            ++n;
        }
        if (n != kRows)
            state.SkipWithError("walk missed rows");
    }
}

void BM_StatementWalk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Prepared inside the loop, so preparing counts towards each walk.
        SQLite::Statement st(f.db->sql(), "SELECT _rowid_, process_name, parent_process, process_desc, cost, recstate "
                                          "FROM process ORDER BY process_name COLLATE NOCASE, _rowid_");
        int n = 0;
        while (st.executeStep()) {
            QVariantList row;
            for (int c = 0; c < 6; ++c)
                row.append(columnVariant(st, c));
            // Column 0 is the row id, which puts process_name at 1 and cost at 4.
            benchmark::DoNotOptimize(row.at(1));
            benchmark::DoNotOptimize(row.at(4));
            ++n;
        }
        if (n != kRows)
            state.SkipWithError("walk missed rows");
    }
}

void BM_HandleSeek(benchmark::State &state)
{
    Fixture &f = fixture();
    RecordHandle rs(f.db.get(), &f.schema.tables.first());
    rs.setIndex("name");
    for (auto _ : state) {
        // One iteration is kRows seeks; the reported time covers them all.
        for (int i = 0; i < kRows; ++i) {
            rs.seek("=", keyOf(i));
            benchmark::DoNotOptimize(rs.value("cost"));
        }
    }
}

void BM_StatementSeek(benchmark::State &state)
{
    Fixture &f = fixture();
    SQLite::Statement st(f.db->sql(),
                         "SELECT _rowid_, process_name, parent_process, process_desc, cost, recstate FROM process "
                         "WHERE process_name COLLATE NOCASE = ? ORDER BY process_name COLLATE NOCASE, _rowid_ LIMIT 1");
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            // SQLite refuses to bind to a statement that has been stepped and not reset.
            st.reset();
            st.bind(1, keyOf(i).toStdString());
            if (st.executeStep()) {
                QVariantList row;
                for (int c = 0; c < 6; ++c)
                    row.append(columnVariant(st, c));
                benchmark::DoNotOptimize(row.at(4));
            }
        }
        // Ends the last read, so the statement does not stay active after the round.
        st.reset();
    }
}

} // namespace

BENCHMARK(BM_HandleWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandleSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementSeek)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
