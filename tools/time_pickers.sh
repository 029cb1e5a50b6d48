#!/bin/bash
# Times the two long pickers in the real program under a window manager, on the model
# make_large_model writes (20,080 processes), from the key to the picker's window showing:
#   Record picker:  Processes > Process Descriptions (Alt+P, R), then Locate (Alt+L)
#   Process picker: the process pad (Ctrl+P), Dept and the first department but one, its Top
#                   Process clicked, then Shift+F10 (the pad's menu key on it)
# Each picker is closed by Escape between rounds. Prints each round, the medians and the load.
# The clicks on the pad are at its places on a 1600x1000 screen with the main window filling it.
#
#   tools/time_pickers.sh [build folder] [rounds] [display number]
#
# Needs Xvfb, openbox and xdotool; the model and the settings are written in a temporary folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-9}
DISPLAY_NO=${3:-18}
export DISPLAY=:$DISPLAY_NO
WORK=$(mktemp -d /tmp/time-pickers.XXXXXX)
export HOME=$WORK/home
mkdir -p "$HOME"
MODEL=$WORK/zerv_Large.mdb
PIDS=()

cleanup()
{
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/underx.sh"
startX
"$BUILD/tools/make_large_model" "$MODEL" >/dev/null
startProgram "$BUILD/bin/zerv" "$MODEL"
xdotool windowmove --sync "$MAIN" 0 0
xdotool windowsize --sync "$MAIN" 1600 980
sleep 1

# Milliseconds from the key (xdotool key ...) to a visible window of that name.
timeKey()
{
    local name=$1
    shift
    local t0 t1
    t0=$(date +%s%N)
    xdotool key "$@"
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do :; done
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

RECORD=()
xdotool key alt+p
sleep 0.5
xdotool key r
sleep 4
for ((i = 0; i < ROUNDS; i++)); do
    RECORD+=("$(timeKey "Record Search" alt+l)")
    echo "record picker: ${RECORD[-1]} ms"
    sleep 1
    xdotool key Escape
    sleep 1.5
done

PROCESS=()
xdotool key ctrl+p
sleep 4
xdotool mousemove 829 727 click 1 # Dept
sleep 3
xdotool key Down
sleep 0.3
xdotool key Down Return
sleep 4
xdotool mousemove 840 470 # the pad zoomed out until its Top Process shows
for _ in 1 2 3; do
    xdotool click 5
    sleep 0.2
done
sleep 1
for ((i = 0; i < ROUNDS; i++)); do
    xdotool mousemove 833 551 click 1 # the Top Process
    sleep 0.5
    PROCESS+=("$(timeKey "^Travonel, Record Search" shift+F10)")
    echo "process picker: ${PROCESS[-1]} ms"
    sleep 1
    xdotool key Escape
    sleep 1.5
done

echo "record picker, median of $ROUNDS: $(printf '%s\n' "${RECORD[@]}" | median) ms"
echo "process picker, median of $ROUNDS: $(printf '%s\n' "${PROCESS[@]}" | median) ms"
echo "load: $(cat /proc/loadavg)"
