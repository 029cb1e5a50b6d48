#pragma once

#include "callgrindsection.h"
#include "peakmemory.h"
#include "platform/freedmemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Console reporter that also keeps each benchmark's iteration times, so a run can print
// the ratio of an operation against its floor measured in the same run.
class MeanTimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The mean time of the named benchmark, 0 when it did not run.
    double mean(const std::string &name) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return 0;
        double sum = 0;
        for (double t : it->second)
            sum += t;
        return sum / double(it->second.size());
    }

    // The median over the repetitions of the named benchmark, 0 when it did not run: steadier
    // than the mean on a busy machine.
    double median(const std::string &name) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return 0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    // The summary line of one action: its time against its floor's, and their ratio (medians).
    void printRatio(const char *what, const std::string &name, const std::string &floor) const
    {
        const double a = median(name);
        const double f = median(floor);
        if (a > 0 && f > 0)
            printSummaryLine(what, a, f);
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

// One line of a run's summary: an operation's benchmark against its floor's.
struct RatioLine
{
    const char *what;
    const char *name;
    const char *floor;
};

// Runs the registered benchmarks, then prints each ratio line.
inline void runWithRatios(int *argc, char **argv, std::initializer_list<RatioLine> lines)
{
    zerv::keepFreedMemory(); // as the program runs
    benchmark::Initialize(argc, argv);
    MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const RatioLine &line : lines) {
        reporter.printRatio(line.what, line.name, line.floor);
        peakmemory::printPeakLine(line.what, line.name);
    }
    benchmark::Shutdown();
}

// Times each iteration's call by hand (for UseManualTime), running `before` untimed first. With
// a label, each call is also a callgrind section of that name (see callgrindsection.h).
inline void timed(benchmark::State &state, const std::function<void()> &before, const std::function<void()> &call,
                  const char *label = nullptr)
{
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        if (label)
            callgrindSection(label, call);
        else
            call();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The iterations of a benchmark: its own number, or BENCH_ITERATIONS from the environment (1 for
// a run under callgrind).
inline benchmark::IterationCount iterationsOr(benchmark::IterationCount own)
{
    const char *set = std::getenv("BENCH_ITERATIONS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : own;
}

// A benchmark timed by hand (see timed).
#define TIMED(benchmarked, iterations) \
    BENCHMARK(benchmarked)->UseManualTime()->Iterations(iterationsOr(iterations))->Unit(benchmark::kMillisecond)
// An action and its floor, each timed by hand over the same number of iterations.
#define TIMED_PAIR(action, floor, iterations) \
    TIMED(action, iterations); \
    TIMED(floor, iterations)
