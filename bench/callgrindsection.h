#pragma once

// Instruction counts for the benchmarks' ratios: under
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no <bench>
// each section's work is instrumented and collected alone and dumped under its label (one dump
// per run), so an action and its floor compare by the instructions they execute, which a busy
// machine does not disturb. bench/callgrind_ratios.py runs a bench so and prints the ratios.
// Outside valgrind a section only runs its work.

#include <valgrind/callgrind.h>

#include <cstdio>
#include <utility>

template<typename Work>
void callgrindSection(const char *label, Work &&work)
{
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    std::forward<Work>(work)();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(label);
}

// One line of a pad benchmark's summary: the action, its time, its floor's and their ratio.
inline void printSummaryLine(const char *action, double ms, double floorMs)
{
    std::printf("%-44s %10.1f ms   floor %10.1f ms   ratio %5.2f\n", action, ms, floorMs, ms / floorMs);
}
