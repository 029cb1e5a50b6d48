#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

    // One line: the operation's mean time against its floor's, and their ratio.
    void printRatio(const char *what, const std::string &name, const std::string &floor) const
    {
        const double a = mean(name);
        const double f = mean(floor);
        if (a > 0 && f > 0)
            std::printf("%-28s %9.1f ms, floor %9.1f ms, ratio %.2f\n", what, a, f, a / f);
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
    benchmark::Initialize(argc, argv);
    MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const RatioLine &line : lines)
        reporter.printRatio(line.what, line.name, line.floor);
    benchmark::Shutdown();
}

// Times each iteration's call by hand (for UseManualTime), running `before` untimed first.
inline void timed(benchmark::State &state, const std::function<void()> &before, const std::function<void()> &call)
{
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
