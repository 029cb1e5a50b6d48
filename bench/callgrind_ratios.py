#!/usr/bin/env python3
"""Runs a benchmark under callgrind and prints each action's instruction count against its floor's.

    bench/callgrind_ratios.py build/bench/orgchart_bench [bench arguments]

The benchmark marks its work with callgrindSection (callgrindsection.h): a section labelled
"X floor" is the floor of the section labelled "X", and one labelled "X floor, <how>" another floor
of it, printed below. Each benchmark runs once (BENCH_ITERATIONS=1);
a label met more than once counts its median.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    env = dict(os.environ, BENCH_ITERATIONS=os.environ.get("BENCH_ITERATIONS", "1"), QT_QPA_PLATFORM="offscreen")
    counts = {}
    with tempfile.TemporaryDirectory(prefix="callgrind_") as folder:
        out = os.path.join(folder, "cg.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
                        "--callgrind-out-file=" + out] + sys.argv[1:], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for name in os.listdir(folder):
            label, total = None, None
            with open(os.path.join(folder, name), errors="replace") as f:
                for line in f:
                    m = re.match(r"desc: Trigger: Client Request: (.*)", line)
                    if m:
                        label = m.group(1).strip()
                    m = re.match(r"(?:summary|totals): (\d+)", line)
                    if m:
                        total = int(m.group(1))
            if label and total is not None:
                counts.setdefault(label, []).append(total)
    print("%-44s %16s %16s %7s" % ("action (instructions)", "action", "floor", "ratio"))
    floors = [label for label in counts if " floor" in label]
    for label in sorted(counts):
        if label in floors:
            continue
        mine = [f for f in floors if f == label + " floor" or f.startswith(label + " floor, ")]
        for name in sorted(mine, key=len):
            a, f = statistics.median(counts[label]), statistics.median(counts[name])
            shown = label if name == label + " floor" else "  " + name[len(label) + len(" floor, "):]
            print("%-44s %16d %16d %7.2f" % (shown, a, f, a / f))


if __name__ == "__main__":
    main()
