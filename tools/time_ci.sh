#!/usr/bin/env bash
# Times CI's parts (.ci/run) on a clean clone of the committed tree: fresh build folders and no
# compiler cache, as a CI machine starts. ZERV_JOBS (default: one per core) is how many jobs the
# builds and test runs take; the figures say it, the machine's cores and its load before and after.
#
#     tools/time_ci.sh [folder to clone into, default a new temporary one]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
into="${1:-$(mktemp -d)}"
git clone -q --no-hardlinks "$repo" "$into/tree"
cd "$into/tree"
echo "cores: $(nproc), jobs: ${ZERV_JOBS:-$(nproc)}, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
status=0
CCACHE_DISABLE=1 .ci/run >"$into/ci.log" 2>&1 || status=$?
grep -E "^ci: |tests passed|tests failed|clang, syntax only" "$into/ci.log" || true
echo "whole run: $((SECONDS - start)) s, exit $status, load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "log: $into/ci.log; clone: $into/tree"
exit "$status"
