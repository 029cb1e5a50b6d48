#!/bin/bash
# Times Tools › Snapshot › Roll Back on the large model in the real program under a window
# manager ("Do Not Take Snapshot Before Roll Back" ticked), against its floor in the same minutes,
# turn about: the sqlite3 shell's quick_check of the snapshot and its .restore of it into the
# model, with the program's page cache: the same in-place copy, journalled and synced.
#
#   tools/time_rollback.sh [build folder] [rounds] [display number]
#   PROFILE="perf record -F 999 -g -o /tmp/rollback.perf" tools/time_rollback.sh ...
#       (a command ending with its output file) also runs it on the program over each of its
#       rounds after the first, its output file named with the round's number.
#
# The program's time runs from the Yes to "Do you want to roll back ...?" to the last moment its
# main thread ran before it stood idle for half a second (no window tells the end: the hourglass
# goes; tools/mainthread.py). Needs Xvfb, openbox, xdotool, python3 and sqlite3. Writes its model,
# snapshot and settings in a temporary folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-5}
DISPLAY_NO=${3:-96}
export DISPLAY=:$DISPLAY_NO
. "$(dirname "$0")/underx.sh"
setUpWork time-rollback
MODEL=$WORK/zerv_Large.mdb
startX

"$BUILD/tools/make_large_model" "$MODEL" >/dev/null

startProgram "$BUILD/bin/zerv" "$MODEL"
eval "$(xdotool getwindowgeometry --shell "$MAIN")" # X, Y of the main window's client area
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
visibleBoxes() { xdotool search --onlyvisible --name "^The Travonel$" 2>/dev/null || true; }
waitForBox() { local box=""; while [ -z "$box" ]; do box=$(visibleBoxes | head -1); sleep 0.05; done; echo "$box"; }

xdotool key alt+t Return # Tools › Snapshot
sleep 2
click 249 411 # Take Snapshot: the snapshot, of the model as the program opened it
until ls "$WORK"/snapshots/*.mdb >/dev/null 2>&1; do sleep 0.1; done
sleep 1
SNAPSHOT=$(ls "$WORK"/snapshots/*.mdb)
click 157 117 # the Roll Back tab
sleep 0.5
click 173 149 # the snapshot in the list
sleep 0.3
click 30 382 # Do Not Take Snapshot Before Roll Back
sleep 0.3

programRound()
{
    click 249 411 # Roll Back
    waitForBox >/dev/null
    sleep 0.3
    local took
    took=$(mainThread press-idle "$ZERV" 0.5 Return)
    local left
    left=$(visibleBoxes)
    if [ -n "$left" ]; then
        echo "the roll back asked or told more: $(xdotool getwindowname "$left")" >&2
        exit 1
    fi
    echo "$took"
}

floorRound()
{
    local start
    start=$(now)
    sqlite3 -bail "$MODEL" "PRAGMA cache_size=-32768" "ATTACH '$SNAPSHOT' AS snapshot" \
        "PRAGMA snapshot.cache_size=-32768" "PRAGMA snapshot.quick_check" "DETACH snapshot" \
        ".restore '$SNAPSHOT'" >/dev/null
    echo "$(now) - $start" | bc
}

# Profiles the rounds after the first.
profileRound() { if (($1 > 1)); then profileFrom "$1"; fi; }

echo "round  program s  floor s  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    if ((i % 2)); then
        profileRound "$i"
        p=$(programRound)
        profileTill
        f=$(floorRound)
    else
        f=$(floorRound)
        profileRound "$i"
        p=$(programRound)
        profileTill
    fi
    printf '%5d  %9.2f  %7.2f  %5.2f\n' "$i" "$p" "$f" "$(echo "$p / $f" | bc -l)"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
