#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs
# them: a report of either stops its test program, so any report fails the run (exit non-zero).
# Leak detection is off: Qt keeps some memory to the end on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DZERV_WARNINGS_AS_ERRORS="${ZERV_WARNINGS_AS_ERRORS:-OFF}" -DZERV_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"${ZERV_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=build-sanitize/sanitize.log
status=0
ctest --test-dir build-sanitize --output-on-failure -j"${ZERV_JOBS:-$(nproc)}" --timeout 900 >"$log" 2>&1 || status=$?
tail -n 3 "$log"
if grep -q -E "runtime error:|ERROR: AddressSanitizer" "$log"; then
    echo "Sanitizer reports (see $log):"
    # Each place once, however many addresses it was met at (head may close the pipe early).
    grep -E "runtime error:|ERROR: AddressSanitizer" "$log" | sed -E 's/0x[0-9a-f]+/0x.../g; s/==[0-9]+==//' \
        | sort | uniq -c | sort -rn | head -n 20 || true
    status=1
fi
exit $status
