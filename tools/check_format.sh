#!/usr/bin/env bash
# Checks C++ files against the house style (.clang-format): the files named, else every tracked
# source and header. Prints the files that differ and exits non-zero when any does; changes nothing.
# tools/check_format.sh --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then
    fix=1
    shift
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0
if [ "$fix" = 1 ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
status=0
for f in "${files[@]}"; do
    if ! clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "Not in the house style: $f (tools/check_format.sh --fix $f)"
        status=1
    fi
done
exit $status
