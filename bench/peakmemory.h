#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

// Resident memory of this process, read from the kernel: what it holds now and the most it held
// since the last reset. A long action's peak is the most it held over what was held just before.
namespace peakmemory {

inline long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    }
    return 0;
}

// The largest peak seen per benchmark, in MB over what was held before the action.
inline std::map<std::string, double> &peaks()
{
    static std::map<std::string, double> kept;
    return kept;
}

// Measures one run of an action: made just before it, ended (record) just after.
class Measure
{
public:
    Measure()
        : m_before(statusKiB("VmRSS"))
    {
        // Writing 5 resets the peak (VmHWM) to what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
    }

    void record(const std::string &benchmark) const
    {
        const double mb = double(std::max(0L, statusKiB("VmHWM") - m_before)) / 1024.0;
        double &kept = peaks()[benchmark];
        kept = std::max(kept, mb);
    }

private:
    long m_before;
};

// The line printed after an action's summary line, when its peak was measured.
inline void printPeakLine(const char *action, const std::string &benchmark)
{
    const auto it = peaks().find(benchmark);
    if (it != peaks().end())
        std::printf("%s, peak memory  +%.0f MB\n", action, it->second);
}

} // namespace peakmemory
