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
# goes). Needs Xvfb, openbox, xdotool, python3 and sqlite3. Writes its model, snapshot and
# settings in a temporary folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-5}
DISPLAY_NO=${3:-96}
export DISPLAY=:$DISPLAY_NO
WORK=$(mktemp -d /tmp/time-rollback.XXXXXX)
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

now() { date +%s.%N; }

. "$(dirname "$0")/underx.sh"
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

# Seconds from the key press to the last moment the program's main thread ran before it stood
# idle (asleep, not waiting on the disk) for half a second.
pressAndWaitIdle()
{
    python3 - "$ZERV" <<'PY'
import subprocess, sys, time
pid = sys.argv[1]
def ran():
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0])
def state():
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]
start = time.time()
subprocess.run(["xdotool", "key", "Return"], check=True)
last, lastAt = ran(), time.time()
while True:
    time.sleep(0.002)
    n, t = ran(), time.time()
    if n != last:
        last, lastAt = n, t
    elif t - lastAt > 0.5 and state() == "S":
        break
print("%.3f" % (lastAt - start))
PY
}

programRound()
{
    click 249 411 # Roll Back
    local question
    question=$(waitForBox)
    sleep 0.3
    local took
    took=$(pressAndWaitIdle)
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

PERF=""
profileFrom()
{
    if [ -n "${PROFILE:-}" ] && (($1 > 1)); then
        ${PROFILE}."$1" -p "$ZERV" >/dev/null 2>&1 &
        PERF=$!
        sleep 0.5
    fi
}
profileTill()
{
    if [ -n "$PERF" ]; then
        kill -INT "$PERF"
        wait "$PERF" || true
        PERF=""
    fi
}

echo "round  program s  floor s  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    if ((i % 2)); then
        profileFrom "$i"
        p=$(programRound)
        profileTill
        f=$(floorRound)
    else
        f=$(floorRound)
        profileFrom "$i"
        p=$(programRound)
        profileTill
    fi
    printf '%5d  %9.2f  %7.2f  %5.2f\n' "$i" "$p" "$f" "$(echo "$p / $f" | bc -l)"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
