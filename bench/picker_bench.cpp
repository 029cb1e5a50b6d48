// The two long pickers on the model make_large_model writes (20,080 processes), each from an idle
// event loop to its list's first paint, against its floor in the same run, turn about:
//   Record picker: what Processes > Process Descriptions > Locate opens (frmRecordSelect listing
//                the processes), built, filled and shown
//   Process picker: the process pad's process search (frmProcessSelect: top processes, child
//                processes and objectives), built, filled and shown
//   Floor of each: one SELECT of the process names in NOCASE order, their texts put into a bare
//                bold QListWidget of the picker's size with uniform item sizes, shown and painted;
//                the process picker's floor also reads, in one pass over the table, the rows its
//                flag keeps off the list of child processes (there is no index on the flag), the
//                least a split by it needs; the names-only floor is printed beside it
// Prints the medians of several runs (wall and processor time) and one summary line per picker;
// the machine's load goes with the figures. Through bench/callgrind_ratios.py it counts the
// instructions of each picker and its floor on the last run (give it two).
//
//   build/bench/picker_bench [runs]
//   QT_QPA_PLATFORM=xcb DISPLAY=:<n> build/bench/picker_bench [runs]   (on an X server)
#include "../tools/largemodel.h"
#include "callgrindsection.h"
#include "firstpaint.h"

#include "forms/recordselect.h"
#include "model/modelsession.h"
#include "pads/processmodel/frmprocessselect.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace zerv;

namespace {

double cpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    }
};

// One run of work from an idle event loop, counted under callgrind when labelled.
void timeRun(Times &times, const char *label, const std::function<void()> &work)
{
    QCoreApplication::processEvents();
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuNowMs();
    if (label)
        callgrindSection(label, work);
    else
        work();
    times.wall.push_back(wall.nsecsElapsed() / 1e6);
    times.cpu.push_back(cpuNowMs() - cpu);
}

int listed = 0;

// Locate's picker over the processes.
void recordPicker()
{
    // Locate counts the rows before it opens the picker.
    listed += session().rsProcess.recordCount() > 0 ? 0 : 1;
    auto picker = std::make_unique<frmRecordSelect>();
    picker->SetData(QStringLiteral("process"));
    showUntilPainted(picker.get(), picker->listfrmRecordSelect->viewport());
    listed += picker->listfrmRecordSelect->count();
}

// The process pad's picker.
void processPicker()
{
    auto picker = std::make_unique<frmProcessSelect>();
    picker->SetData(QStringLiteral("process"), QStringLiteral("Department 0"));
    showUntilPainted(picker.get(), picker->listParentProcess->viewport());
    listed += picker->listParentProcess->count() + picker->listChildProcess->count();
}

// The least a list of the process names needs: their one ordered read and a bare list laid out
// once; withFlags, the rows not decomposed told apart first.
void floorList(QSize size, bool withFlags = false)
{
    QSet<qint64> decomposed;
    if (withFlags) {
        RawQuery flags(session().database(), QStringLiteral("SELECT _rowid_ FROM process WHERE decomposed IS NOT 0"));
        while (flags.step())
            decomposed.insert(flags.integer(0));
    }
    QStringList names;
    RawQuery q(session().database(),
               QStringLiteral("SELECT process_name FROM process ORDER BY process_name COLLATE NOCASE"));
    while (q.step())
        names.append(q.text(0));
    auto list = std::make_unique<QListWidget>();
    QFont bold = list->font();
    bold.setBold(true);
    list->setFont(bold);
    list->setUniformItemSizes(true);
    list->addItems(names);
    list->resize(size);
    showUntilPainted(list.get(), list->viewport());
    listed += list->count();
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a display is asked for (QT_QPA_PLATFORM=xcb under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QTemporaryDir dir;
    Settings::useFolder(dir.path()); // never the user's settings
    std::fprintf(stderr, "Writing the large model ...\n");
    const QString path = dir.filePath("large.mdb");
    largemodel::makeLargeModel(path);
    session().openDatabase(path);
    session().setEditAllowed(true);
    std::printf("processes: %d\n", session().database().scalar("SELECT count(*) FROM process").toInt());

    // The lists' sizes as the pickers show them.
    QSize recordList, processList;
    {
        frmRecordSelect picker;
        picker.SetData(QStringLiteral("process"));
        showUntilPainted(&picker, picker.listfrmRecordSelect->viewport());
        recordList = picker.listfrmRecordSelect->size();
        frmProcessSelect pad;
        pad.SetData(QStringLiteral("process"), QStringLiteral("Department 0"));
        showUntilPainted(&pad, pad.listParentProcess->viewport());
        processList = pad.listParentProcess->size();
    }

    Times record, recordFloor, process, processFloor, processNamesFloor;
    for (int run = 0; run < runs; ++run) {
        const bool counted = run == runs - 1;
        timeRun(record, counted ? "Record picker" : nullptr, recordPicker);
        timeRun(recordFloor, counted ? "Record picker floor" : nullptr, [&] { floorList(recordList); });
        timeRun(process, counted ? "Process picker" : nullptr, processPicker);
        timeRun(processFloor, counted ? "Process picker floor" : nullptr, [&] { floorList(processList, true); });
        timeRun(processNamesFloor, counted ? "Process picker floor, names only" : nullptr,
                [&] { floorList(processList); });
    }

    const auto line = [](const char *what, const Times &t, const Times &f) {
        const double wall = Times::median(t.wall), floorWall = Times::median(f.wall);
        const double cpu = Times::median(t.cpu), floorCpu = Times::median(f.cpu);
        std::printf("%-16s %8.1f ms (cpu %8.1f)   floor %8.1f ms (cpu %8.1f)   ratio %5.2f (cpu %5.2f)\n", what, wall,
                    cpu, floorWall, floorCpu, wall / floorWall, cpu / floorCpu);
    };
    std::printf("medians of %d runs, turn about\n", runs);
    line("Record picker", record, recordFloor);
    line("Process picker", process, processFloor);
    line("  names only", process, processNamesFloor);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load: %s", load.readAll().constData());
    session().closeDatabase();
    return listed < 0;
}
