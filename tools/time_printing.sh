#!/bin/bash
# Times the printed catalogues and the organisation pad's first paint against their floors in the
# same minutes, the machine's load before and after, then counts their instructions under
# callgrind (steady on a busy machine): the organisation catalogue to PDF, with every section, the
# KPI catalogue with every section, each beside the same lines drawn in the same fonts into a bare
# QPdfWriter; the pad's first paint beside a bare scene of the same items and texts in the
# symbols' fonts.
#
#   tools/time_printing.sh [build folder] [repetitions]
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
REPS=${2:-5}
export QT_QPA_PLATFORM=offscreen
cd "$(dirname "$0")/.."

echo "load before: $(cat /proc/loadavg)"
"$BUILD/bench/report_bench" --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "ratio|peak"
"$BUILD/bench/firstopen_bench" "$REPS" 2>/dev/null | grep -E "medians|ratio"
echo "load after: $(cat /proc/loadavg)"
python3 bench/callgrind_ratios.py "$BUILD/bench/firstopen_bench" 2
python3 bench/callgrind_ratios.py "$BUILD/bench/report_bench" --benchmark_filter='BM_ToPdf|BM_Floor|BM_Every|BM_Kpi'
