#!/bin/bash
# Times the program's exit on the large model (no compaction due) under a window manager: each
# round starts the program, waits until it stands idle, closes its main window as File › Exit does
# (Alt+F4) and times the key press to the end of the process. Its floor, in the same minutes, turn
# about and timed the same way: tools/exit_floor, a bare Qt main window on the model that, closed,
# makes the exit's writes, the user's row of tblCurrentUsers marked logged off (and with AUDIT=1,
# the audit trail on, the "Logged off" audit row), in one synced transaction, and ends.
#
#   [AUDIT=1] tools/time_exit.sh [build folder] [rounds] [display number]
#   PROFILE="strace -f -T -tt -o /tmp/exit.strace" tools/time_exit.sh ...
#       (a command ending with its output file) also runs it on the program and the floor over
#       each round's exit, its output file named program.<round> or floor.<round>.
#
# Needs Xvfb, openbox, xdotool, python3 and sqlite3. Writes its model and settings in a temporary
# folder.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-7}
DISPLAY_NO=${3:-96}
export DISPLAY=:$DISPLAY_NO
WORK=$(mktemp -d /tmp/time-exit.XXXXXX)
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
if [ -n "${AUDIT:-}" ]; then
    mkdir -p "$HOME/.config/ZERV"
    printf '[Data]\nUseAudit=True\n' >"$HOME/.config/ZERV/ZERV.ini"
    export EXIT_FLOOR_AUDIT=1
fi

# Waits until the process's main thread has stood idle (asleep, not on the disk) for a second.
waitIdle()
{
    python3 - "$1" <<'PY'
import sys, time
pid = sys.argv[1]
def ran():
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0])
def state():
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]
last, lastAt = ran(), time.time()
while True:
    time.sleep(0.01)
    n, t = ran(), time.time()
    if n != last:
        last, lastAt = n, t
    elif t - lastAt > 1.0 and state() == "S":
        break
PY
}

# Seconds from the key press (Alt+F4 through the XTest extension, as xdotool sends it, without
# starting a process) to the end of the process.
pressAndWaitEnd()
{
    python3 - "$1" <<'PY'
import ctypes, os, sys, time
pid = sys.argv[1]
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
display = ctypes.c_void_p(x11.XOpenDisplay(None))
alt = x11.XKeysymToKeycode(display, 0xFFE9)  # Alt_L
f4 = x11.XKeysymToKeycode(display, 0xFFC1)
for code, down in ((alt, 1), (f4, 1), (f4, 0), (alt, 0)):
    xtst.XTestFakeKeyEvent(display, code, down, 0)
start = time.time()
x11.XSync(display, 0)
def ended():
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True
while not ended():
    time.sleep(0.001)
print("%.3f" % (time.time() - start))
PY
}

PERF=""
# exitRound <program> <label>: the seconds its exit took (a profile named with the label).
exitRound()
{
    startProgram "$1" "$MODEL"
    waitIdle "$ZERV"
    if [ -n "${PROFILE:-}" ]; then
        ${PROFILE}."$2" -p "$ZERV" >/dev/null 2>&1 &
        PERF=$!
        sleep 1
    fi
    xdotool windowactivate --sync "$MAIN"
    pressAndWaitEnd "$ZERV"
    wait "$ZERV" 2>/dev/null || true
    if [ -n "$PERF" ]; then
        wait "$PERF" || true
        PERF=""
    fi
}

echo "round  program s  floor s  ratio   (load $(cut -d' ' -f1-3 /proc/loadavg))"
for ((i = 1; i <= ROUNDS; ++i)); do
    if ((i % 2)); then
        p=$(exitRound "$BUILD/bin/zerv" "program.$i")
        f=$(exitRound "$BUILD/tools/exit_floor" "floor.$i")
    else
        f=$(exitRound "$BUILD/tools/exit_floor" "floor.$i")
        p=$(exitRound "$BUILD/bin/zerv" "program.$i")
    fi
    printf '%5d  %9.3f  %7.3f  %5.2f\n' "$i" "$p" "$f" "$(echo "$p / $f" | bc -l)"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
