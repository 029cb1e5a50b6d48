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
. "$(dirname "$0")/underx.sh"
setUpWork time-exit
MODEL=$WORK/zerv_Large.mdb
startX

"$BUILD/tools/make_large_model" "$MODEL" >/dev/null
if [ -n "${AUDIT:-}" ]; then
    mkdir -p "$HOME/.config/ZERV"
    printf '[Data]\nUseAudit=True\n' >"$HOME/.config/ZERV/ZERV.ini"
    export EXIT_FLOOR_AUDIT=1
fi

# exitRound <program> <label>: the seconds its exit took (a profile named with the label).
exitRound()
{
    startProgram "$1" "$MODEL"
    mainThread idle "$ZERV" 1.0
    profileFrom "$2"
    xdotool windowactivate --sync "$MAIN"
    mainThread press-end "$ZERV" Alt_L F4
    wait "$ZERV" 2>/dev/null || true
    profileTill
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
