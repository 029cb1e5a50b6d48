// The department, process and KPI renames and the save of a renamed objective on a large model,
// each against its floor: one indexed UPDATE per referring field inside one transaction. Prints
// cascade/floor ratios at the end.
#include "../tools/largemodel.h"

#include "callgrindsection.h"
#include "forms/messageprompt.h"
#include "forms/messageseam.h"
#include "model/modelsession.h"
#include "model/renamecascades.h"
#include "objectives/objectivestore.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "printedmessages.h"
#include "processes/processstore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace zerv;

namespace {

// Renames one heavily referenced record to a free name and back, either through the program's own
// rename and save functions or through plain UPDATE statements. A Kind value selects the record,
// the function to call, the fields to update and the profiling label, so both sides of a pair work
// on the same data. Each benchmark opens its own copy of the template before its loop and keeps it
// for all iterations, swapping the two names after each one. RatioReporter collects the times as
// the library reports them, and main prints the ratios after the last run.
struct Fixture
{
    Fixture()
    {
        std::fprintf(stderr, "Writing the large model ...\n");
        hubs = largemodel::makeLargeModel(dir.filePath("template.mdb"));
        // Needs the finished template, since it adds to its tables and uses the process hub's
        // name.
        addObjectives();
    }

    // Objectives for the objective rename: many, and one named like the process hub (its own
    // process), named from every field that refers to an objective.
    void addObjectives()
    {
        // A connection of its own, closed on return, before openCopy() copies the file.
        Database db(dir.filePath("template.mdb"), Database::OpenMode::ReadWrite);
        Database::Transaction transaction(db);
        // These rows do not name the hub; they are the bulk among which the rename has to find its
        // own. The quotes and the ampersand in the names are ordinary text to the bound
        // parameters.
        for (int i = 0; i < 2000; ++i) {
            const QString name = QString("Grow \"Key\" Accounts & Markets, Year %1").arg(i);
            db.exec("INSERT INTO objectives (objective_name, recstate) VALUES (?, '.')", {name});
            db.exec("INSERT INTO objectivecsf (objective_name, CSFTitle) VALUES (?, 'Staff')", {name});
            db.exec("INSERT INTO processobjective (objective_name, process_name) VALUES (?, 'Any')", {name});
        }
        db.exec("INSERT INTO objectives (objective_name, recstate) VALUES (?, '.')", {hubs.process});
        // Default sizes, read only for the number of references to add per table.
        const largemodel::Sizes def;
        for (const char *table : {"process", "dept_objective", "objectivecsf", "processobjective"}) {
            // Only some of these tables have a recstate column, so the column, its placeholder and
            // its value are added or left out together.
            const bool hasState = db.columns(table).contains("recstate");
            // Varies how the name is written: row 0 in upper case, row 1 with blanks around it,
            // the rest exact. Where there is a recstate, rows 9, 19, 29 and so on are marked 'D'
            // and the others '.'.
            for (int i = 0; i < def.hubLinks; ++i) {
                const QString value = i == 0   ? hubs.process.toUpper()
                                      : i == 1 ? "  " + hubs.process + " "
                                               : hubs.process;
                db.exec(QString("INSERT INTO \"%1\" (objective_name%2) VALUES (?%3)")
                            .arg(table, hasState ? ", recstate" : "", hasState ? ", ?" : ""),
                        hasState ? QVariantList{value, i % 10 == 9 ? "D" : "."} : QVariantList{value});
            }
        }
        transaction.commit();
    }

    // A fresh copy of the large model, opened in the session.
    void openCopy(const QString &name)
    {
        // The old copy is closed and removed first, because QFile::copy does not overwrite an
        // existing file.
        session().closeDatabase();
        const QString path = dir.filePath(name + ".mdb");
        QFile::remove(path);
        QFile::copy(dir.filePath("template.mdb"), path);
        session().openDatabase(path);
        session().setEditAllowed(true);
    }

    QTemporaryDir dir;
    largemodel::Hubs hubs;
};

// Built by the first benchmark's openCopy() call, which comes before the timed loop.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The order is that of the rows in sectionOf(), which uses the value as an index; a new kind needs
// its row at the same place.
enum Kind { Department, Process, KPI, Objective, ProcessSave };

// The callgrind section of a kind's rename, and of its floor.
const char *sectionOf(Kind kind, bool floor)
{
    static const char *const names[][2] = {{"Department rename", "Department rename floor"},
                                           {"Process rename", "Process rename floor"},
                                           {"KPI rename", "KPI rename floor"},
                                           {"Objective rename save", "Objective rename save floor"},
                                           {"Process rename save", "Process rename save floor"}};
    return names[kind][floor ? 1 : 0];
}

// Objective and ProcessSave both fall through to the process hub. That works for objectives
// because addObjectives() stores one under the same name.
QString hubName(Kind kind)
{
    const largemodel::Hubs &h = fixture().hubs;
    return kind == Department ? h.department : kind == KPI ? h.kpi : h.process;
}

// The fields that name an objective, and those that name its own process.
const QList<largemodel::Reference> &objectiveReferences()
{
    // The process fields are appended because the renamed objective shares its name with a
    // process, whose references the floor updates too.
    static const QList<largemodel::Reference> refs = QList<largemodel::Reference>{
        {"objectives", "objective_name"}, {"process", "objective_name"}, {"dept_objective", "objective_name"},
        {"objectivecsf", "objective_name"}, {"processobjective", "objective_name"},
    } + largemodel::processReferences();
    return refs;
}

const QList<largemodel::Reference> &referencesOf(Kind kind)
{
    return kind == Department                       ? largemodel::departmentReferences()
           : kind == Process || kind == ProcessSave ? largemodel::processReferences()
           : kind == KPI                            ? largemodel::kpiReferences()
                                                    : objectiveReferences();
}

// The objective window's save of the objective under a new name.
CascadeResult saveObjective(const QString &from, const QString &to)
{
    // Exceptions become Failed, so that BM_Cascade reports an error for this benchmark and the
    // others can still run. The objective is looked up again on each call, as its name changes
    // with every iteration.
    try {
        ObjectiveValues values;
        values.name = to;
        ObjectiveStore::SaveEditedObjective(ObjectiveStore::findObjective(from), values, "Bench");
        return CascadeResult::Done;
    } catch (const std::exception &) {
        return CascadeResult::Failed;
    }
}

// The process window's save of the process under a new name.
CascadeResult saveProcess(const QString &from, const QString &to)
{
    // Follows the same pattern as saveObjective(): a fresh lookup by the current name, and failure
    // as a result instead of an exception.
    try {
        ProcessEdit edit;
        edit.name = to;
        ProcessStore::saveProcess(ProcessStore::findProcess(from), edit, "Bench");
        return CascadeResult::Done;
    } catch (const std::exception &) {
        return CascadeResult::Failed;
    }
}

CascadeResult cascade(Kind kind, const QString &from, const QString &to)
{
    // Handled first, because the last branch of the expression below takes whatever is left to
    // saveObjective().
    if (kind == ProcessSave)
        return saveProcess(from, to);
    return kind == Department ? RenameDepartment(from, to)
           : kind == Process  ? RenameProcess(from, to)
           : kind == KPI      ? RenameKPI(from, to)
                              : saveObjective(from, to);
}

// Each run renames the hub back and forth between its own name and a free one.
void BM_Cascade(benchmark::State &state, Kind kind)
{
    // The library may call this function several times to settle the iteration count; each call
    // starts again from an unrenamed copy.
    fixture().openCopy("cascade");
    QString from = hubName(kind);
    QString to = "Renamed & \"Moved\", O'Neil's Unit";
    for (auto _ : state) {
        // Set outside the lambda, which hands the outcome back through this variable.
        CascadeResult result = CascadeResult::Failed;
        callgrindSection(sectionOf(kind, false), [&] { result = cascade(kind, from, to); });
        if (result != CascadeResult::Done) {
            state.SkipWithError("the rename was not done");
            break;
        }
        // After the first iteration the record bears the new name, so the next one renames it
        // back. Without the swap the second iteration would look for a name that is gone.
        std::swap(from, to);
    }
    session().closeDatabase();
}

void BM_Floor(benchmark::State &state, Kind kind)
{
    fixture().openCopy("floor");
    // Valid from openCopy() until closeDatabase(), so it must be taken between the two.
    Database &db = *session().dbModel;
    QStringList statements;
    // Built before the loop to keep the string work out of the timing. The reference
    // process/objective_name gives UPDATE "process" SET "objective_name" = ? WHERE
    // "objective_name" = ? COLLATE NOCASE.
    for (const largemodel::Reference &ref : referencesOf(kind))
        statements.append(
            QString("UPDATE \"%1\" SET \"%2\" = ? WHERE \"%2\" = ? COLLATE NOCASE").arg(ref.table, ref.field));
    QString from = hubName(kind);
    QString to = "Renamed & \"Moved\", O'Neil's Unit";
    for (auto _ : state) {
        callgrindSection(sectionOf(kind, true), [&] {
            // Opened and committed inside the section, so the floor bears the cost of a commit as
            // well.
            Database::Transaction transaction(db);
            for (const QString &sql : statements)
                db.exec(sql, {to, from});
            transaction.commit();
        });
        std::swap(from, to);
    }
    session().closeDatabase();
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Aggregates are reported when the benchmarks run with repetitions. Their mean is
            // stored with a count of 1, so that dividing by the count leaves it unchanged.
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (mean)
                m_means[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), 1};
            // Runs that ended in an error are left out, as their times would distort the mean.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Sums &sums = m_times[run.run_name.str()];
                sums.real += run.GetAdjustedRealTime();
                sums.cpu += run.GetAdjustedCPUTime();
                ++sums.count;
            }
        }
        // Keeps the usual console table, which this override would otherwise suppress.
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios()
    {
        std::printf("\nCascade against its floor (means over the runs; the real time includes the commit's "
                    "writes to disk):\n");
        // Replaces the sums of the single repetitions under the same name, so they are not counted
        // twice.
        for (const auto &[name, sums] : m_means)
            m_times[name] = sums; // with repetitions, their means
        // These must equal the case names registered below, as in "BM_Cascade/Department".
        for (const char *kind : {"Department", "Process", "KPI", "Objective", "ProcessSave"}) {
            const auto c = m_times.find(std::string("BM_Cascade/") + kind);
            const auto f = m_times.find(std::string("BM_Floor/") + kind);
            // A side is missing when it was filtered out on the command line or failed; such a
            // pair is skipped.
            if (c == m_times.end() || f == m_times.end())
                continue;
            const Sums &cs = c->second;
            const Sums &fs = f->second;
            std::printf("  %-11s real: cascade %8.3f ms, floor %8.3f ms, ratio %.2f   "
                        "cpu: cascade %8.3f ms, floor %8.3f ms, ratio %.2f\n",
                        kind, cs.real / cs.count, fs.real / fs.count, (cs.real / cs.count) / (fs.real / fs.count),
                        cs.cpu / cs.count, fs.cpu / fs.count, (cs.cpu / cs.count) / (fs.cpu / fs.count));
        }
    }

private:
    // An entry is stored with a count of at least 1, so the divisions in printRatios() have no
    // zero count. The times are per iteration, in the unit set at registration, which has to stay
    // milliseconds to match the printed text.
    struct Sums
    {
        double real = 0;
        double cpu = 0;
        int count = 0;
    };
    std::map<std::string, Sums> m_times;
    std::map<std::string, Sums> m_means;
};

} // namespace

// The first Department is the case name in the report, the second the Kind value passed to the
// function.
BENCHMARK_CAPTURE(BM_Cascade, Department, Department)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, Department, Department)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, Process, Process)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, Process, Process)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, KPI, KPI)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, KPI, KPI)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, Objective, Objective)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, Objective, Objective)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cascade, ProcessSave, ProcessSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Floor, ProcessSave, ProcessSave)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    Settings::useFolder(settings.path()); // never the user's settings
    PrintedMessages boxes;
    // Installed before the benchmarks run, since the first of them already calls a cascade.
    MessageSeam::install(&boxes);
    MessagePrompt::installForProgram(); // the cascades ask and tell through the seam
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The message object is a local of main, so the seam must let go of it before main returns.
    MessageSeam::install(nullptr);
    session().closeDatabase();
    return 0;
}
