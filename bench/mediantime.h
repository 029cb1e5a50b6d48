#pragma once

// The median wall time of a piece of work over several runs, for benchmarks that print the ratio of
// an operation against its floor measured in the same run.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The median time of work(i) in milliseconds, with prepare(i) run untimed before each run.
inline double medianMs(int runs, const std::function<void(int)> &prepare, const std::function<void(int)> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare(i);
        QElapsedTimer t;
        t.start();
        work(i);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double medianMs(int runs, const std::function<void()> &work)
{
    return medianMs(runs, {}, [&](int) { work(); });
}

// The median of some times.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// One run in milliseconds, started from an idle event loop as a user's command is.
inline double timeIt(const std::function<void()> &run)
{
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}
