#!/usr/bin/env bash
# Configures and builds into build/. Optimised without debug info by default: debug info makes
# the build folder several times larger. ZERV_BUILD_TYPE=RelWithDebInfo (or Debug) for debugging.
set -euo pipefail
cd "$(dirname "$0")/.."
type="${ZERV_BUILD_TYPE:-Release}"
# ZERV_WARNINGS_AS_ERRORS=ON (as CI sets it) stops the build at any warning.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZERV_WARNINGS_AS_ERRORS="${ZERV_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build build -j"${ZERV_JOBS:-$(nproc)}"
