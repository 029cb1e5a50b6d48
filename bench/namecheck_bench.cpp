// The name check of an add (does another record hold this name?) on the large model, after another
// copy has committed to the same table or to another one: with every name accented against the
// same model with plain ASCII names, the floor. Then the add after another copy's commit that
// changed no name against the same add without that commit, the floor, on either model. Then the
// memory the kept keys of 200,000 accented names hold, and the first look-up and one after another
// copy's commit to another table there.
// Prints median times of runs interleaved between the two models.
//
//   build/bench/namecheck_bench [beside]   ("beside": only the adds beside a commit)
//   BENCH_ITERATIONS=3 bench/callgrind_ratios.py build/bench/namecheck_bench beside
#include "../tools/largemodel.h"
#include "callgrindsection.h"
#include "mediantime.h"

#include "kpi/kpistore.h"
#include "model/keyrules.h"
#include "model/modelsession.h"
#include "organisation/departmentstore.h"
#include "platform/database.h"
#include "platform/readerkeys.h"
#include "platform/settings.h"
#include "processes/processstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <span>

using namespace zerv;

namespace {

int sink = 0;
constexpr int kRuns = 15;

struct Kind
{
    const char *what;
    const char *table;
    const char *field;
    const char *otherTable; // a table another copy commits to
    const char *notes;      // a field of the table that holds no name
};

const Kind kKinds[] = {
    {"process", "process", "process_name", "kpis", "Notes"},
    {"KPI", "kpis", "Name", "process", "aim"},
    {"department", "departments", "dept_title", "process", "dept_desc"},
};

const Kind &kindOf(const char *table)
{
    for (const Kind &k : kKinds) {
        if (qstrcmp(k.table, table) == 0)
            return k;
    }
    return kKinds[0];
}

// Every name of the three tables with its "e"s accented.
void accentNames(const QString &path)
{
    Database db(path, Database::OpenMode::ReadWrite);
    Database::Transaction t(db);
    for (const Kind &k : kKinds)
        db.exec(QString("UPDATE %1 SET %2 = replace(replace(%2, 'e', 'é'), 'a', 'à')").arg(k.table, k.field));
    t.commit();
}

// Another copy's commit: one row of the kind renamed, and back on the next run.
void commitBy(Database &other, const Kind &k, int run)
{
    other.exec(QString("UPDATE %1 SET %2 = ? WHERE _rowid_ = 7").arg(k.table, k.field),
               {run % 2 ? QStringLiteral("Étape sept") : QStringLiteral("Étape huit")});
}

// The check after another copy's commit to table, on the model at path.
double checkAfterCommit(const QString &path, const Kind &k, bool sameTable, bool accented)
{
    session().openDatabase(path);
    Database other(path, Database::OpenMode::ReadWrite);
    const QString typed = accented ? QStringLiteral("Nouvelle étàpe dé trop") : QStringLiteral("Brand New Stage");
    sink += heldKeyRefusal(k.table, k.field, typed, 0).size(); // the kept keys read once
    const double ms = medianMs(
        kRuns, [&](int run) { commitBy(other, sameTable ? k : kindOf(k.otherTable), run); },
        [&](int) { sink += heldKeyRefusal(k.table, k.field, typed, 0).size(); });
    session().closeDatabase();
    return ms;
}

// The add of a record under a new name (its check, its row and its audit row), as its window runs
// it.
void addRecordNamed(const Kind &k, bool accented, int run)
{
    const QString name = (accented ? QStringLiteral("Nouvelle étàpe %1") : QStringLiteral("Brand New Stage %1")).arg(run);
    if (qstrcmp(k.table, "process") == 0) {
        ProcessEdit edit;
        edit.name = name;
        sink += int(ProcessStore::addProcess(edit, "bench"));
    } else if (qstrcmp(k.table, "kpis") == 0) {
        sink += int(KpiStore::addKpi(name, {}, "bench"));
    } else {
        sink += int(DepartmentStore::addDepartment(name, {}, "bench"));
    }
}

// The add after another copy's commit to the same table.
double addAfterCommit(const QString &path, const Kind &k, bool accented)
{
    session().openDatabase(path);
    Database other(path, Database::OpenMode::ReadWrite);
    addRecordNamed(k, accented, 1000); // the kept keys read once
    const double ms = medianMs(
        kRuns, [&](int run) { commitBy(other, k, run); }, [&](int run) { addRecordNamed(k, accented, run); });
    session().closeDatabase();
    return ms;
}

// Pairs of adds a round: each add is a few milliseconds, mostly its sync, and the pairs many
// enough for a steady median on a busy machine; under callgrind, BENCH_ITERATIONS (3 is enough).
constexpr int kRunsBeside = 25;
int runsBeside()
{
    const int n = qEnvironmentVariableIntValue("BENCH_ITERATIONS");
    return n > 0 ? n : kRunsBeside;
}

// Adds, turn about, after another copy's commit that changed no name (a field of the same table
// that holds none, or another table) and without one, the floor: their median times and the names
// their checks read.
struct BesideCommit
{
    double ms = 0;
    double floorMs = 0;
    double names = 0;
    double floorNames = 0;
};

BesideCommit addBesideCommit(const QString &path, const Kind &k, bool accented, bool sameTable)
{
    session().openDatabase(path);
    Database other(path, Database::OpenMode::ReadWrite);
    const ReaderKeys &keys = session().dbModel->readerKeys();
    addRecordNamed(k, accented, 1000); // the kept keys read once
    std::vector<double> times[2], names[2];
    for (int run = 0; run < 2 * runsBeside(); ++run) {
        const bool commit = run % 2 == 0;
        if (commit) {
            const Kind &to = sameTable ? k : kindOf(k.otherTable);
            other.exec(QString("UPDATE %1 SET %2 = ? WHERE _rowid_ = 7").arg(to.table, to.notes),
                       {QStringLiteral("Noted on run %1").arg(run)});
        }
        const qint64 read = keys.readNames();
        const QByteArray label = QString("%1 add beside a commit, %2 names%3")
                                     .arg(k.what, accented ? "accented" : "ASCII", commit ? "" : " floor")
                                     .toUtf8();
        times[commit].push_back(
            timeIt([&] { callgrindSection(label.constData(), [&] { addRecordNamed(k, accented, run); }); }));
        names[commit].push_back(double(keys.readNames() - read));
    }
    session().closeDatabase();
    return {median(times[1]), median(times[0]), median(names[1]), median(names[0])};
}

void bigTable(const QString &path)
{
    Database db(path, Database::OpenMode::Create);
    db.exec("CREATE TABLE names (title TEXT, recstate TEXT)");
    db.exec("CREATE INDEX names_title ON names (title COLLATE NOCASE)");
    db.exec("CREATE TABLE other (title TEXT)");
    Database::Transaction t(db);
    for (int i = 0; i < 200000; ++i)
        db.exec("INSERT INTO names (title, recstate) VALUES (?, '.')", {QString("Dépôt numéro %1 à Zürich").arg(i)});
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large models ...\n");
    const QString ascii = dir.filePath("zerv_Ascii.mdb");
    const QString accented = dir.filePath("zerv_Accented.mdb");
    largemodel::makeLargeModel(ascii);
    QFile::copy(ascii, accented);
    accentNames(accented);

    // "beside": only the adds beside another copy's commit that changed no name.
    const bool besideOnly = argc > 1 && qstrcmp(argv[1], "beside") == 0;
    for (const Kind &k : besideOnly ? std::span<const Kind>() : std::span<const Kind>(kKinds)) {
        for (const bool same : {true, false}) {
            std::vector<double> withAccents, plain;
            for (int round = 0; round < 3; ++round) {
                withAccents.push_back(checkAfterCommit(accented, k, same, true));
                plain.push_back(checkAfterCommit(ascii, k, same, false));
            }
            const double a = median(withAccents);
            const double p = median(plain);
            std::printf("%s name check after another copy's commit to %s: accented %.2f ms, ASCII (floor) %.2f ms, "
                        "ratio %.2f\n",
                        k.what, same ? "the same table" : "another table", a, p, a / p);
        }
    }

    for (const Kind &k : besideOnly ? std::span<const Kind>() : std::span<const Kind>(kKinds)) {
        std::vector<double> withAccents, plain;
        for (int round = 0; round < 3; ++round) {
            // A fresh copy each round: every add writes a row.
            const QString a = dir.filePath(QString("add_accented_%1.mdb").arg(round));
            const QString p = dir.filePath(QString("add_ascii_%1.mdb").arg(round));
            QFile::copy(accented, a);
            QFile::copy(ascii, p);
            withAccents.push_back(addAfterCommit(a, k, true));
            plain.push_back(addAfterCommit(p, k, false));
            QFile::remove(a);
            QFile::remove(p);
        }
        const double a = median(withAccents);
        const double p = median(plain);
        std::printf("%s add after another copy's commit to the same table: accented %.2f ms, ASCII (floor) %.2f ms, "
                    "ratio %.2f\n",
                    k.what, a, p, a / p);
    }

    for (const Kind &k : kKinds) {
        for (const bool same : {true, false}) {
            for (const bool accent : {true, false}) {
                std::vector<BesideCommit> rounds;
                for (int round = 0; round < (runsBeside() < kRunsBeside ? 1 : 3); ++round) {
                    const QString copy = dir.filePath(QString("beside_%1.mdb").arg(round));
                    QFile::copy(accent ? accented : ascii, copy);
                    rounds.push_back(addBesideCommit(copy, k, accent, same));
                    QFile::remove(copy);
                }
                const auto of = [&](double BesideCommit::*field) {
                    std::vector<double> v;
                    for (const BesideCommit &r : rounds)
                        v.push_back(r.*field);
                    return median(v);
                };
                const double ms = of(&BesideCommit::ms), floor = of(&BesideCommit::floorMs);
                std::printf("%s add after another copy's commit that changed no name (%s), %s names: %.2f ms "
                            "(%.0f names read), without the commit (floor) %.2f ms (%.0f names read), ratio %.2f\n",
                            k.what, same ? "another field of the same table" : "another table",
                            accent ? "accented" : "ASCII", ms, of(&BesideCommit::names), floor,
                            of(&BesideCommit::floorNames), ms / floor);
            }
        }
    }

    if (besideOnly)
        return sink < 0;
    const QString big = dir.filePath("names.db");
    bigTable(big);
    Database db(big, Database::OpenMode::ReadWrite);
    Database other(big, Database::OpenMode::ReadWrite);
    // What the heap holds after the first look-up over what it held before: the kept keys.
    const size_t before = mallinfo2().uordblks;
    const double first = timeIt(
        [&] { sink += db.readerKeys().holders("names", "title", readerKey("Dépôt numéro 7 à Zürich")).size(); });
    const double held = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    const double afterOther = medianMs(
        kRuns, [&](int run) { other.exec("INSERT INTO other (title) VALUES (?)", {QString::number(run)}); },
        [&](int) { sink += db.readerKeys().holders("names", "title", readerKey("Dépôt numéro 9 à Zürich")).size(); });
    const double unchanged = medianMs(
        kRuns, [&](int) {},
        [&](int) { sink += db.readerKeys().holders("names", "title", readerKey("Dépôt numéro 9")).size(); });
    std::printf("200,000 accented names: first look-up %.0f ms, kept keys +%.1f MB; a look-up after another copy's "
                "commit to another table %.2f ms, without a commit %.3f ms\n",
                first, held, afterOther, unchanged);
    return sink < 0;
}
